#pragma once
// Converts a graphic frame holding a table into a table provider: one
// rectangle per cell with its insets, anchoring and fill (own, else the
// table style's), one line per border segment (own border, else the
// style's), the rows' heights and the dimensions, all in master units.
// Tables are read as they come: a row short of cells reads the missing
// positions as empty cells, spans below 1 count as 1 and stop at the grid's
// edge, a continuation mark with nothing before it reads as an ordinary
// cell.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/TableInfoProviders.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"

namespace ORX {
namespace PZX_Engine {
class PZX_CommonSlide;
class PZX_LineProps;
class PZX_ShapeBase;
class PZX_Table;
class PZX_TableCell;
}
namespace PZX_Engine_Conv {

class PptFontInfoProviderBuilder;
class PptMasterTextStyleInfoProviderImpl;

// The grid of a table as the conversion reads it: every position has a
// cell (a missing one empty), spans within the grid and at least 1, and
// continuation marks only where something can be continued.
class PptTableGrid
{
public:
    struct Position
    {
        const PZX_Engine::PZX_TableCell* cell = nullptr;
        int32_t gridSpan = 1;
        int32_t rowSpan = 1;
        bool hMerge = false;
        bool vMerge = false;
    };

    // inGroup: a table inside a group keeps its lengths in EMU, the group's
    // child coordinates.
    explicit PptTableGrid(const PZX_Engine::PZX_Table& table, bool inGroup = false);

    uint32_t Rows() const { return m_rows; }
    uint32_t Columns() const { return m_columns; }
    const Position& At(uint32_t row, uint32_t column) const { return m_positions[size_t(row) * m_columns + column]; }
    // A length of the file in the table's units (master units on a page,
    // EMU inside a group), kept to 32 bits.
    int32_t Length(int64_t emu) const;
    bool InGroup() const { return m_inGroup; }
    // The row and column heights and widths in the table's units, each
    // converted on its own and kept to 32 bits.
    const std::vector<int32_t>& RowHeights() const { return m_heights; }
    const std::vector<int32_t>& ColumnWidths() const { return m_widths; }

    // The column where the merged area through (row, column) starts
    // (leftwards over horizontal continuations), and the row (upwards over
    // vertical ones); never before 0.
    uint32_t StartMergingCol(uint32_t row, uint32_t column) const;
    uint32_t StartMergingRow(uint32_t row, uint32_t column) const;
    // Whether the vertical segment of column line c in row r, or the
    // horizontal one of row line r in column c, lies inside a merged cell.
    bool IsMergedH(uint32_t c, uint32_t r) const;
    bool IsMergedV(uint32_t r, uint32_t c) const;
    // Whether two positions belong to one merged cell.
    bool SameMergedArea(uint32_t r1, uint32_t c1, uint32_t r2, uint32_t c2) const;

private:
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    bool m_inGroup = false;
    std::vector<Position> m_positions;
    std::vector<int32_t> m_heights;
    std::vector<int32_t> m_widths;
};

// The border segments of a table: which line each takes (the cells' own
// borders, else the table style's by cell masks) and where it lies (half
// its width before the row or column line).
class PptTableBorders
{
public:
    static boost::shared_ptr<PZX_Engine::PZX_LineProps> GetHBorder(const PptTableGrid& grid,
                                                                  const PZX_Engine::PZX_TableCellPropsRetriever& style,
                                                                  uint32_t r, uint32_t c);
    static boost::shared_ptr<PZX_Engine::PZX_LineProps> GetVBorder(const PptTableGrid& grid,
                                                                  const PZX_Engine::PZX_TableCellPropsRetriever& style,
                                                                  uint32_t c, uint32_t r);
    // Appends the (R + 1) x C horizontal and (C + 1) x R vertical segments,
    // nil shapes inside merged cells.
    static void CreateRowLines(const PptTableGrid& grid, const PZX_Engine::PZX_TableCellPropsRetriever& style,
                               const CsRect<int32_t>& bounds, PptTableInfoProviderImpl& table);
    static void CreateColLines(const PptTableGrid& grid, const PZX_Engine::PZX_TableCellPropsRetriever& style,
                               const CsRect<int32_t>& bounds, PptTableInfoProviderImpl& table);
    // A line shape from p1 to p2 (type 20), flipped where p2 lies before p1.
    static PptLineInfoProviderPtr CreateLineShape(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A shape with no bounds and no type, standing for nothing.
    static PptLineInfoProviderPtr CreateNilShape();
};

class PptTableConverter
{
public:
    // A graphic frame whose first graphic object is a table.
    static bool CanHandleShape(const PZX_Engine::PZX_ShapeBase& shape);
    // The table provider of such a frame (null for any other shape); inside
    // a group in the group's child coordinates (EMU).
    // With a font builder, each cell's text body becomes the cell's text
    // (typefaces numbered by the builder), completed by the table style's
    // text; without one cells keep no text.
    static boost::shared_ptr<PptTableInfoProviderImpl> Convert(const PZX_Engine::PZX_ShapeBase& shape,
                                                               const PZX_Engine::PZX_CommonSlide& slide,
                                                               bool inGroup = false,
                                                               PptFontInfoProviderBuilder* fontBuilder = nullptr);
    // The same with a table and its frame's bounds given (master units, or
    // EMU inside a group); the theme's schemes resolve the table style
    // (either may be null).
    static boost::shared_ptr<PptTableInfoProviderImpl> Convert(const PZX_Engine::PZX_Table& table,
                                                               const CsRect<int32_t>& bounds,
                                                               const PZX_Engine::PZX_CommonSlide* slide,
                                                               bool inGroup = false,
                                                               PptFontInfoProviderBuilder* fontBuilder = nullptr);
    // What a table style's text gives fills what each of the five levels
    // leaves unset: bold and italic (on is true, off and def false), the
    // colour, the latin font's typeface (numbered by the builder).
    static void ApplyStyleText(const PZX_Engine::PZX_TableCellPropsRetriever::TextProp& style,
                               PptMasterTextStyleInfoProviderImpl& levels, PptFontInfoProviderBuilder& fontBuilder);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
