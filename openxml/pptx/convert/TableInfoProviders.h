#pragma once
// A converted table in .ppt terms: a shape provider (id, bounds, colour map)
// whose content is already flattened into shapes: one rectangle per grid
// position (a nil shape where a merged cell covers the position) and one
// line per border segment (a nil shape inside a merged cell). Row lines run
// r x C + c for row line r (0 the top edge, R the bottom edge) and grid
// column c; column lines c x R + r. Nil shapes keep that arithmetic valid:
// they have no bounds and no shape type, and no object is made of them.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/ShapeInfoProviders.h"

namespace ORX {
namespace PZX_Engine_Conv {

// One grid position: the shape of the cell starting there (nil for a
// position a merged cell covers), its spans and its continuation marks.
class PptCellInfoProviderImpl : public PZX_Base
{
public:
    PptCellInfoProviderImpl(const boost::shared_ptr<PptShapeInfoProviderImpl>& shape, int32_t gridSpan,
                            int32_t rowSpan, bool hMerge, bool vMerge)
        : m_shape(shape), m_gridSpan(gridSpan), m_rowSpan(rowSpan), m_hMerge(hMerge), m_vMerge(vMerge)
    {
    }

    const boost::shared_ptr<PptShapeInfoProviderImpl>& GetShapeInfoProvider() const { return m_shape; }
    int32_t GetGridSpan() const { return m_gridSpan; }
    int32_t GetRowSpan() const { return m_rowSpan; }
    bool IsHMerge() const { return m_hMerge; }
    bool IsVMerge() const { return m_vMerge; }
    // A copy holding a copy of the shape.
    boost::shared_ptr<PptCellInfoProviderImpl> Clone() const;

private:
    boost::shared_ptr<PptShapeInfoProviderImpl> m_shape;
    int32_t m_gridSpan;
    int32_t m_rowSpan;
    bool m_hMerge;
    bool m_vMerge;
};

typedef boost::shared_ptr<PptCellInfoProviderImpl> PptCellInfoProviderPtr;
typedef boost::shared_ptr<PptShapeInfoProviderImpl> PptLineInfoProviderPtr;

class PptTableInfoProviderImpl : public PptShapeInfoProviderBaseImpl
{
public:
    PptTableInfoProviderImpl() = default;
    // A deep copy: no cell, line or background is shared with other.
    PptTableInfoProviderImpl(const PptTableInfoProviderImpl& other);
    PptTableInfoProviderImpl& operator=(const PptTableInfoProviderImpl&) = delete;

    boost::shared_ptr<PptShapeInfoProviderBaseImpl> Clone(bool copyText) const override;
    // The table's id, then one id for every cell, every row line and every
    // column line in order, nil shapes included: 1 + R x C + (R + 1) x C +
    // (C + 1) x R ids for R rows and C columns.
    void SetId(PptShapeIdGenerator& generator) override;
    // The cells' and lines' shapes with the master flag off.
    void Postprocess(const ShapePostprocessParam& param) override;
    // The table's colour map into every cell and line.
    void UpdateChildrenColorMap() override;
    // Cell text takes the master's other-text style.
    int32_t GetTextTypeIndex() const override { return TextTypeIndex_other; }

    // Columns and rows.
    uint32_t GetColumnCount() const { return m_columns; }
    uint32_t GetRowCount() const { return m_rows; }
    void SetDimensions(uint32_t rows, uint32_t columns)
    {
        m_rows = rows;
        m_columns = columns;
    }

    const std::vector<PptCellInfoProviderPtr>& Cells() const { return m_cells; }
    std::vector<PptCellInfoProviderPtr>& Cells() { return m_cells; }
    const std::vector<PptLineInfoProviderPtr>& RowLines() const { return m_rowLines; }
    std::vector<PptLineInfoProviderPtr>& RowLines() { return m_rowLines; }
    const std::vector<PptLineInfoProviderPtr>& ColLines() const { return m_colLines; }
    std::vector<PptLineInfoProviderPtr>& ColLines() { return m_colLines; }
    // The rows' heights in master units as the file gives them.
    const std::vector<int32_t>& DefRowHeights() const { return m_defRowHeights; }
    std::vector<int32_t>& DefRowHeights() { return m_defRowHeights; }
    // Drawn behind the cells; null for none (a converted table has none).
    const boost::shared_ptr<PptShapeInfoProviderImpl>& GetBackground() const { return m_background; }
    void SetBackground(const boost::shared_ptr<PptShapeInfoProviderImpl>& background) { m_background = background; }

private:
    std::vector<PptCellInfoProviderPtr> m_cells;
    std::vector<PptLineInfoProviderPtr> m_rowLines;
    std::vector<PptLineInfoProviderPtr> m_colLines;
    uint32_t m_columns = 0;
    uint32_t m_rows = 0;
    std::vector<int32_t> m_defRowHeights;
    boost::shared_ptr<PptShapeInfoProviderImpl> m_background;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
