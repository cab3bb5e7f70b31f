#pragma once
// The base of the sheet view: the pixel geometry of the active worksheet
// (where every row and column starts), the conversion of the engine's twips
// into sheet pixels (1/160 inch), the geometry answers of everything that
// draws or hit-tests the grid, the grid's colour table and the two zoom
// factors.
//
// Position tables: entry 0 is 0 and each further entry adds the height of
// the row above it minus one, so neighbouring rows share their boundary
// line; a row of 0 pixels adds nothing. Past the last entry rows are
// extrapolated at the default size minus one each.
#include "platform/ui/PfColor.h"
#include "platform/ui/PfView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
class TCellRange;
struct TCellRef;
} // namespace TB_Engine
namespace TB_App {
class TabulorModel;
}
} // namespace ORX

class BaseSheetView : public pf::View
{
public:
    static constexpr int kMaxRow = 65535;
    static constexpr int kMaxCol = 255;

    BaseSheetView();
    ~BaseSheetView() override;
    const char* className() const override { return "BaseSheetView"; }

    // t x logPixelsY / 1440, truncated (t / 9 at 160 pixels an inch).
    uint16_t TwipsToPixels(uint16_t twips) const;

    // Absolute edges (sheet pixels from the top of row 0 or the left of
    // column 0), extrapolated past the tables.
    uint32_t RowPos(int row) const;
    uint32_t ColPos(int col) const;
    // The same relative to the origin of r.
    float GetRowPosition(int row, const pg::Rect& r) const;
    float GetColPosition(int col, const pg::Rect& r) const;
    pg::Rect GetCellRect(const ORX::TB_Engine::TCellRef& cell, const pg::Rect& r) const;
    // From the range's top-left cell to its bottom-right one, relative to
    // r's origin; a whole-row range ends at the left edge of its last column
    // and a whole-column range at the top edge of its last row.
    pg::Rect GetCellsRect(const ORX::TB_Engine::TCellRange& range, const pg::Rect& r) const;
    // The cells r covers, a cell whose far edge lies on r's near edge
    // included; never past column 255 or row 65,535.
    ORX::TB_Engine::TCellRange CalcVisibleRange(const pg::Rect& r) const;
    // The merged areas of the sheet (two cells or more, inside the sheet's
    // bounds, rows and columns in order) that meet the range.
    static std::vector<ORX::TB_Engine::TCellRange> MergedAreas(const ORX::TB_Engine::ISpreadSheet* sheet,
                                                               const ORX::TB_Engine::TCellRange& range);
    // The merged area holding the cell, or the cell itself.
    // The range grown until every merged area it meets lies wholly inside.
    static ORX::TB_Engine::TCellRange CoverMergedAreas(const ORX::TB_Engine::ISpreadSheet* sheet,
                                                       const ORX::TB_Engine::TCellRange& range);
    static ORX::TB_Engine::TCellRange MergedAreaAt(const ORX::TB_Engine::ISpreadSheet* sheet,
                                                   const ORX::TB_Engine::TCellRef& cell);
    // One cell, or exactly one merged area (which acts as one cell).
    static bool IsOneCell(const ORX::TB_Engine::ISpreadSheet* sheet, const ORX::TB_Engine::TCellRange& range);

    // Null above 22 or for an entry not filled.
    const pf::Color* GetColor(unsigned index) const;
    void SetColor(unsigned index, const pf::Color& color);
    void ClearColors();

    float zoomRate() const { return m_zoomRate; }
    void setZoomRate(float z) { m_zoomRate = z; }
    float zoomRateFloat() const { return m_zoomRateFloat; }
    void setZoomRateFloat(float z) { m_zoomRateFloat = z; }

    // The spreadsheet model; a bare base view has none (a failed assertion).
    virtual ORX::TB_App::TabulorModel* model() const;
    // The extent (sheet pixels from FrozenOrigin) of the active sheet's
    // frozen columns (w) and rows (h), which stay in view while the rest
    // scrolls; 0 where none are frozen.
    virtual pf::Size FrozenSize() const { return pf::Size{}; }
    // Where the frozen block starts on the sheet (sheet pixels): the left
    // edge of its first column, the top edge of its first row; a pane
    // frozen while the sheet was scrolled starts at the view's first row
    // and column then, not at A1.
    virtual pg::Point FrozenOrigin() const { return pg::Point{}; }
    // A range's rectangle as the grid shows it (relative to the scrolled
    // stretch r, as GetCellsRect): a part in the frozen rows or columns
    // where they stay, the rest scrolled; clip is where it may be drawn (a
    // range wholly in scrolled lines stays out of the frozen ones).
    pg::Rect GetShownCellsRect(const ORX::TB_Engine::TCellRange& range, const pg::Rect& r, pg::Rect* clip) const;

    std::vector<uint32_t> rowPosition;
    std::vector<uint32_t> colPosition;
    uint16_t defaultRowSize = 0;
    uint16_t defaultColSize = 0;
    uint16_t logPixelsY = 160;
    // The workbook's first font (its name and height in twips): the text of
    // drawn shapes and charts.
    std::string defaultFontName;
    uint16_t defaultFontTwips = 200;

private:
    std::vector<std::unique_ptr<pf::Color>> colors;
    float m_zoomRate = 0.85f;
    float m_zoomRateFloat = 0.85f;
};
