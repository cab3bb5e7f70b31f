#pragma once
// A converted table that finishes itself once the presentation is loaded:
// its rows grow to their cells' text, cells and border lines move and
// resize with them, and the background, cells and lines are attached as
// children, runs of equal neighbouring segments joined into one line.
// Until then they wait, owned, in the table's post-construction data.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/objects/ContainingObject.h"

class EshRectAtom;
class EshStroke;
class PptContainer;

namespace ORX {
namespace PZX_Engine_Conv {

class PZ_PostconstructionTableData
{
public:
    struct CellData
    {
        // Null for a position a merged cell covers.
        std::unique_ptr<PZEngine::PZ_Object> object;
        int32_t rowSpan = 1;
        bool vMerge = false;
    };

    virtual ~PZ_PostconstructionTableData() = default;

    uint32_t columns = 0;
    uint32_t rows = 0;
    // R x C, row by row.
    std::vector<CellData> cells;
    // (R + 1) x C and (C + 1) x R, null for nil segments.
    std::vector<std::unique_ptr<PZEngine::PZ_Object>> rowLines;
    std::vector<std::unique_ptr<PZEngine::PZ_Object>> colLines;
    // Master units, as the file gives them.
    std::vector<int32_t> defRowHeights;
    std::unique_ptr<PZEngine::PZ_Object> background;
};

class PZ_PostconstructableTable : public PZEngine::Table, public PZEngine::Postconstructable
{
public:
    // The height an object's text needs, in master units (0 without text).
    typedef std::function<int32_t(PZEngine::PZ_Object&)> Measure;

    PZ_PostconstructableTable(PptContainer& container, const boost::shared_ptr<PZ_PostconstructionTableData>& data);

    // Measures every cell's text with the slide's renderer, then Complete.
    void Postconstruct(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZEngine::PZ_PptRenderer& renderer,
                       PZEngine::PZ_Slide& slide) override;
    // Rows grown to what measure gives, cells and lines moved, everything
    // attached; once only (later calls do nothing).
    void Complete(const Measure& measure);
    // Complete at the file's row heights: for tables no pass reaches.
    void CompleteAtFileHeights();

    const std::vector<int32_t>& RowHeights() const { return m_rowHeights; }
    const PZ_PostconstructionTableData& Data() const { return *m_data; }

    // Fourteen stroke properties, each absent from both or equal in both.
    static bool IsEqual(const EshStroke& a, const EshStroke& b);
    // The object's client anchor, null for none.
    static EshRectAtom* GetClientAnchor(PZEngine::PZ_Object& object);

private:
    int32_t CalcRowHeight(uint32_t r, const Measure& measure) const;
    void UpdateRow(uint32_t r, int32_t offset);
    void AppendLines(std::vector<std::unique_ptr<PZEngine::PZ_Object>>& lines, uint32_t count, uint32_t length,
                     bool horizontal);

    boost::shared_ptr<PZ_PostconstructionTableData> m_data;
    std::vector<int32_t> m_rowHeights;
    bool m_done = false;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
