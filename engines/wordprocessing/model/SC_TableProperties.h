#pragma once
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdTableCellDescriptor;
class WrdTableProperties;

namespace ORX {
namespace SCEngine {

class SC_TableCellDescriptor;

// 0 automatic, 1 fiftieths of a percent, 2 twips.
typedef uint32_t RowWidthUnitEnum;
// 0 exactly, 1 automatic, 2 at least.
typedef uint32_t RowHtDescEnum;
// 0 left, 1 centred, 2 right.
typedef uint32_t TableAlignmentEnum;

// The properties of a table row: the Word row set (with one cell descriptor
// per cell) and the values only the .docx filter uses (column grid, grid
// columns skipped before and after the row, table look, cnfStyle). Shared
// through ORX::Smart_ptr; lengths are twips.
class SC_TableProperties : public ORX::RefCount
{
public:
    // The column widths of the table's grid as read from .docx.
    struct Grid : public ORX::RefCount
    {
        std::vector<uint32_t> widths;
    };

    // What a row read from .docx holds beyond the model, written back with
    // it: the table's w:tblPr, the row's w:trPr and the table's w:tblGrid as
    // read; the other children of the table and the row (bookmarks, w:tblPrEx,
    // ...) in `around`, each at the place given in `places` (kBeforeRow,
    // kAfterRow, the index of the cell it precedes, or for a content control
    // around rows kWrapsRows - N on its first of N rows, kWrapped on the
    // others); and the number of the table the row was read in (0: none),
    // so that adjacent tables stay apart.
    struct KeptXml
    {
        enum : int32_t { kBeforeRow = -1, kAfterRow = -2, kWrapped = -3, kWrapsRows = -1000 };
        SC_KeptXml tablePr, rowPr, grid, around;
        std::vector<int32_t> places;
        uint32_t table = 0;
        bool operator==(const KeptXml& o) const
        {
            return table == o.table && places == o.places && tablePr == o.tablePr && rowPr == o.rowPr &&
                   grid == o.grid && around == o.around;
        }
    };

    // Table look bits.
    enum Look : uint32_t
    {
        kLookFirstRow = 0x20,
        kLookLastRow = 0x40,
        kLookFirstColumn = 0x80,
        kLookLastColumn = 0x100,
        kLookNoRowBands = 0x200,
        kLookNoColumnBands = 0x400
    };

    // A new Word row set with the engine's default borders and padding, owned.
    SC_TableProperties();
    SC_TableProperties(WrdTableProperties* properties, bool owns);
    // A deep copy of the Word set, owned, sharing the grid.
    SC_TableProperties(const SC_TableProperties& other);
    SC_TableProperties& operator=(const SC_TableProperties&) = delete;
    ~SC_TableProperties();

    SC_TableProperties* Clone() const;
    void Reset();
    void SetDefaultProps();
    bool operator==(const SC_TableProperties& other) const;
    // A hash of the members operator== compares first (the table's number,
    // the grid counts, the look) and of the cells' count and positions:
    // equal properties hash alike.
    size_t KeyHash() const;
    bool operator!=(const SC_TableProperties& other) const { return !(*this == other); }
    bool doRevisionsExist() const;
    WrdTableProperties* getVeltrixObject() { return m_properties; }
    const WrdTableProperties* getVeltrixObject() const { return m_properties; }
    static uint32_t getSchemaTableLook(const WrdTableProperties& properties);

    uint32_t GetBaseStyleIndex() const;
    bool BaseStyleIndexOverridden() const;
    void SetBaseStyleIndex(uint32_t index);
    // The absolute height; the rule from the sign of the stored value.
    RowHtDescEnum getRowHeight(uint32_t& height) const;
    bool isRowHeightOverridden() const;
    void setRowHeight(RowHtDescEnum rule, uint32_t height);
    int16_t getPreferredTableWidth() const;
    bool isPreferredTableWidthOverridden() const;
    void setPreferredTableWidth(int16_t width);
    RowWidthUnitEnum GetWidthUnit() const;
    void SetWidthUnit(RowWidthUnitEnum unit);
    bool getTableHeader() const;
    bool isTableHeaderOverridden() const;
    void setTableHeader(bool header);
    uint16_t getNumCellsInRow() const;
    int16_t getLeftPositionOfCell(uint8_t cell) const;
    int16_t getRightPositionOfCell(uint8_t cell) const;
    void setCellPosition(uint8_t boundary, int16_t position);
    int32_t getHorPosDesc() const;
    int32_t getAbsHorizontalPos() const;

    int16_t GetDefaultTableLeftCellPadding() const;
    int16_t GetDefaultTableTopCellPadding() const;
    int16_t GetDefaultTableRightCellPadding() const;
    int16_t GetDefaultTableBottomCellPadding() const;
    bool isDefaultTableLeftCellPaddingOverridden() const;
    bool isDefaultTableTopCellPaddingOverridden() const;
    bool isDefaultTableRightCellPaddingOverridden() const;
    bool isDefaultTableBottomCellPaddingOverridden() const;
    void SetDefaultTableLeftCellPadding(int16_t padding);
    void SetDefaultTableTopCellPadding(int16_t padding);
    void SetDefaultTableRightCellPadding(int16_t padding);
    void SetDefaultTableBottomCellPadding(int16_t padding);
    RowWidthUnitEnum GetDefaultTableLeftCellPaddingUnit() const;
    RowWidthUnitEnum GetDefaultTableTopCellPaddingUnit() const;
    RowWidthUnitEnum GetDefaultTableRightCellPaddingUnit() const;
    RowWidthUnitEnum GetDefaultTableBottomCellPaddingUnit() const;
    void SetDefaultTableLeftCellPaddingUnit(RowWidthUnitEnum unit);
    void SetDefaultTableTopCellPaddingUnit(RowWidthUnitEnum unit);
    void SetDefaultTableRightCellPaddingUnit(RowWidthUnitEnum unit);
    void SetDefaultTableBottomCellPaddingUnit(RowWidthUnitEnum unit);

    uint16_t getDefaultTableCellSpacing() const;
    uint16_t getDefaultTableLeftCellSpacing() const;
    uint16_t getDefaultTableRightCellSpacing() const;
    // All four sides overridden with one value.
    bool isDefaultTableCellSpacingOverridden() const;
    void setDefaultTableCellSpacing(uint16_t spacing);
    RowWidthUnitEnum getDefaultTableCellSpacingUnit() const;
    void setDefaultTableCellSpacingUnit(RowWidthUnitEnum unit);

    int16_t getWidthIndent() const;
    bool isWidthIndentOverridden() const;
    void setWidthIndent(int16_t indent);
    RowWidthUnitEnum GetWidthIndentUnit() const;
    void SetWidthIndentUnit(RowWidthUnitEnum unit);
    TableAlignmentEnum getTableAlignment() const;
    bool isTableAlignmentOverridden() const;
    void setTableAlignment(TableAlignmentEnum alignment);
    uint8_t getBiDirectional() const;
    bool isBiDirectionalOverridden() const;
    void setBiDirectional(uint8_t value);
    bool isAutoFit() const;
    bool isDoNotWrapText() const;
    uint8_t getCantSplit() const;
    // Sets both forms of the flag, as Word writes a row kept whole.
    void setCantSplit(uint8_t value);
    SC_Color getShadingColor() const;
    bool isShadingOverridden() const;
    void setShadingColor(const SC_Color& color);

    ORX::Smart_ptr<SC_Border> getBorder_Top() const;
    ORX::Smart_ptr<SC_Border> getBorder_Left() const;
    ORX::Smart_ptr<SC_Border> getBorder_Bottom() const;
    ORX::Smart_ptr<SC_Border> getBorder_Right() const;
    ORX::Smart_ptr<SC_Border> getBorder_InsideH() const;
    ORX::Smart_ptr<SC_Border> getBorder_InsideV() const;
    bool isBorder_TopOverridden() const;
    bool isBorder_BottomOverridden() const;
    bool isBorder_RightOverridden() const;
    bool isBorder_InsideHOverridden() const;
    bool isBorder_InsideVOverridden() const;
    void setBorder_Top(const ORX::Smart_ptr<SC_Border>& border);
    void setBorder_Left(const ORX::Smart_ptr<SC_Border>& border);
    void setBorder_Bottom(const ORX::Smart_ptr<SC_Border>& border);
    void setBorder_Right(const ORX::Smart_ptr<SC_Border>& border);
    void setBorder_InsideH(const ORX::Smart_ptr<SC_Border>& border);
    void setBorder_InsideV(const ORX::Smart_ptr<SC_Border>& border);

    // A non-owning wrapper over the descriptor of a cell; asking past the
    // last cell appends cells up to it.
    ORX::Smart_ptr<SC_TableCellDescriptor> getTableCellDescriptorPtr(uint8_t cell);
    WrdTableCellDescriptor& getTableCellPropsReference(uint8_t cell);

    const ORX::Smart_ptr<Grid>& getGrid() const { return m_grid; }
    void setGrid(const ORX::Smart_ptr<Grid>& grid) { m_grid = grid; }
    uint32_t getGridBefore() const { return m_gridBefore; }
    void setGridBefore(uint32_t n) { m_gridBefore = n; }
    uint32_t getGridAfter() const { return m_gridAfter; }
    void setGridAfter(uint32_t n) { m_gridAfter = n; }
    uint32_t getTblLook() const { return m_tblLook; }
    // Writes the four look bits into the Word set's look specifier (keeping
    // its other bits); nothing when the value is the current one.
    void setTblLook(uint32_t look);
    const ORX::zvstring& getCnfStyle() const { return m_cnfStyle; }
    void setCnfStyle(const ORX::zvstring& cnfStyle) { m_cnfStyle = cnfStyle; }
    // The edges a package's row exceptions (w:tblPrEx) give the row borders
    // of its own on: its cells take the row's top (bottom) border there, as
    // a first (last) row's, wherever the row stands.
    enum Edge : uint8_t { kEdgeTop = 1, kEdgeBottom = 2 };
    uint8_t OwnEdges() const { return m_ownEdges; }
    void SetOwnEdges(uint8_t edges) { m_ownEdges = edges; }

    const KeptXml& GetKeptXml() const { return m_kept; }
    KeptXml& KeptXmlToChange() { return m_kept; }

private:
    WrdTableProperties* m_properties;
    bool m_owns;
    ORX::Smart_ptr<Grid> m_grid;
    uint32_t m_gridBefore;
    uint32_t m_gridAfter;
    ORX::zvstring m_cnfStyle;
    uint32_t m_tblLook;
    KeptXml m_kept;
    uint8_t m_ownEdges = 0;
};

} // namespace SCEngine
} // namespace ORX
