#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdTableCellDescriptor;

namespace ORX {
namespace SCEngine {

// The unit of a cell width or padding: 0 automatic, 1 fiftieths of a
// percent, 2 twips.
typedef uint32_t UnitEnum;
// 0 top, 1 centre, 2 bottom.
typedef uint32_t VerticalAlignment;
// 0 horizontal, 1 vertical, 2 vertical from bottom to top.
typedef uint32_t VerticalTextFlow;

// One cell of a table row: wraps the row set's Word cell descriptor, with the
// cell's position in its row and the .docx conditional-formatting string.
// Shared through ORX::Smart_ptr; deletes the Word descriptor only when it owns it.
class SC_TableCellDescriptor : public ORX::RefCount
{
public:
    SC_TableCellDescriptor(WrdTableCellDescriptor* descriptor, uint8_t cellIndex, bool owns);
    ~SC_TableCellDescriptor();
    SC_TableCellDescriptor(const SC_TableCellDescriptor&) = delete;
    SC_TableCellDescriptor& operator=(const SC_TableCellDescriptor&) = delete;

    // An owning wrapper over a copy of the Word descriptor, with the same
    // cell index and cnfStyle.
    SC_TableCellDescriptor* Clone() const;
    // The Word descriptor back to its defaults.
    void Reset();

    WrdTableCellDescriptor* getVeltrixObject() const { return m_descriptor; }
    uint8_t GetCellIndexInRow() const { return m_cellIndex; }
    bool OwnsDescriptor() const { return m_owns; }
    const ORX::zvstring& GetCnfStyle() const { return m_cnfStyle; }
    void SetCnfStyle(const ORX::zvstring& cnfStyle) { m_cnfStyle = cnfStyle; }
    // The cell's w:tcPr as a .docx gave it, written back with the cell.
    const SC_KeptXml& GetKeptXml() const { return m_keptXml; }
    void SetKeptXml(const SC_KeptXml& kept) { m_keptXml = kept; }
    // A cell read from a .docx: the preferred width its grid columns gave it
    // (-1: not read from a .docx), which is written as a width of its own
    // only once it changed.
    int32_t GetGridWidth() const { return m_gridWidth; }
    void SetGridWidth(int32_t width) { m_gridWidth = width; }
    // The grid columns the cell covered as read (-1: not read from a
    // .docx), against which its span is counted on save.
    int32_t GetReadSpan() const { return m_readSpan; }
    void SetReadSpan(int32_t span) { m_readSpan = span; }
    // For a cell read going on with a vertical merge: whether the row above
    // had a merged cell over it then (-1: not read so). One that had loses
    // its merge's start when edits take that cell away.
    int32_t GetMergeAboveRead() const { return m_mergeAboveRead; }
    void SetMergeAboveRead(int32_t read) { m_mergeAboveRead = read; }

    uint16_t GetPreferredCellWidth() const;
    bool isPreferredCellWidthOverridden() const;
    void SetPreferredCellWidth(uint16_t width);
    UnitEnum GetWidthUnit() const;
    void SetWidthUnit(UnitEnum unit);

    int16_t GetLeftPadding() const;
    int16_t GetTopPadding() const;
    int16_t GetBottomPadding() const;
    int16_t GetRightPadding() const;
    bool isLeftPaddingOverridden() const;
    bool isTopPaddingOverridden() const;
    bool isBottomPaddingOverridden() const;
    bool isRightPaddingOverridden() const;
    void SetLeftPadding(int16_t padding);
    void SetTopPadding(int16_t padding);
    void SetBottomPadding(int16_t padding);
    void SetRightPadding(int16_t padding);
    UnitEnum GetLeftPaddingUnit() const;
    UnitEnum GetTopPaddingUnit() const;
    UnitEnum GetBottomPaddingUnit() const;
    UnitEnum GetRightPaddingUnit() const;
    void SetLeftPaddingUnit(UnitEnum unit);
    void SetTopPaddingUnit(UnitEnum unit);
    void SetBottomPaddingUnit(UnitEnum unit);
    void SetRightPaddingUnit(UnitEnum unit);

    bool GetIsVerticallyMergedCell() const;
    void SetIsVerticallyMergedCell(bool value);
    bool GetIsFirstInSetOfVerticallyMergedCells() const;
    void SetIsFirstInSetOfVerticallyMergedCells(bool value);
    VerticalAlignment GetVerticalAlignment() const;
    bool isVerticalAlignmentOverridden() const;
    void SetVerticalAlignment(VerticalAlignment alignment);
    VerticalTextFlow GetVerticalTextFlow() const;
    bool isVerticalTextFlowtOverridden() const;
    void SetVerticalTextFlow(VerticalTextFlow flow);
    bool IsFontRotated() const;
    void SetFontRotated(bool value);
    bool GetFitText() const;
    bool isFitTextOverridden() const;
    void SetFitText(bool value);
    bool GetNoWrap() const;
    bool isNoWrapOverridden() const;
    void SetNoWrap(bool value);

    int32_t GetShadingPattern() const;
    SC_Color GetShadingFGColor() const;
    SC_Color GetShadingBGColor() const;
    SC_Color GetShadingDominantColor() const;
    bool IsShadingOverridden() const;
    void SetShadingPattern(int32_t pattern);
    void SetShadingFGColor(const SC_Color& color);
    void SetShadingBGColor(const SC_Color& color);

    ORX::Smart_ptr<SC_Border> GetBorder_Top() const;
    ORX::Smart_ptr<SC_Border> GetBorder_Left() const;
    ORX::Smart_ptr<SC_Border> GetBorder_Bottom() const;
    ORX::Smart_ptr<SC_Border> GetBorder_Right() const;
    bool isTopBorderOverridden() const;
    bool isLeftBorderOverridden() const;
    bool isBottomBorderOverridden() const;
    bool isRightBorderOverridden() const;
    void SetBorder_Top(const ORX::Smart_ptr<SC_Border>& border);
    void SetBorder_Left(const ORX::Smart_ptr<SC_Border>& border);
    void SetBorder_Bottom(const ORX::Smart_ptr<SC_Border>& border);
    void SetBorder_Right(const ORX::Smart_ptr<SC_Border>& border);

private:
    WrdTableCellDescriptor* m_descriptor;
    uint8_t m_cellIndex;
    bool m_owns;
    ORX::zvstring m_cnfStyle;
    SC_KeptXml m_keptXml;
    int32_t m_gridWidth = -1;
    int32_t m_readSpan = -1;
    int32_t m_mergeAboveRead = -1;
};

} // namespace SCEngine
} // namespace ORX
