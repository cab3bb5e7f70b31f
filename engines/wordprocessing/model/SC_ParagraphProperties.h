#pragma once
#include <cstddef>
#include <cstdint>

#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdParagraphProperties;

namespace ORX {
namespace SCEngine {

// 0 left, 1 centred, 2 right, 3 justified; 4 to 8 further Word codes.
typedef uint32_t Justification_t;
// 0 not set, 1 exactly, 2 at least, 3 multiple of single lines (240ths).
typedef uint32_t LineSpacingMethod_t;

// The engine's view of a Word paragraph property set, plus the .docx
// conditional-formatting string of a paragraph in a table. Values live in the
// Word set with their overridden flags; lengths are twips. Shared through
// ORX::Smart_ptr.
class SC_ParagraphProperties : public ORX::RefCount
{
public:
    SC_ParagraphProperties();
    SC_ParagraphProperties(WrdParagraphProperties* properties, bool owns);
    // A deep copy of the Word set, owned, and the cnfStyle.
    SC_ParagraphProperties(const SC_ParagraphProperties& other);
    SC_ParagraphProperties& operator=(const SC_ParagraphProperties&) = delete;
    ~SC_ParagraphProperties();

    SC_ParagraphProperties* Clone() const;
    WrdParagraphProperties* getVeltrixObject() { return m_properties; }
    const WrdParagraphProperties* getVeltrixObject() const { return m_properties; }
    // Equal Word sets (values and flags) and equal cnfStyle.
    bool operator==(const SC_ParagraphProperties& other) const;
    bool operator!=(const SC_ParagraphProperties& other) const { return !(*this == other); }
    // A hash of the Word set's values, which operator== compares: equal
    // properties hash alike.
    size_t KeyHash() const;
    bool doRevisionsExist() const;
    const ORX::zvstring& GetCnfStyle() const { return m_cnfStyle; }
    void SetCnfStyle(const ORX::zvstring& cnfStyle) { m_cnfStyle = cnfStyle; }
    // The properties element as a .docx file held it, for what the engine
    // does not model; copied and compared with the rest.
    const SC_KeptXml& GetKeptXml() const { return m_keptXml; }
    void SetKeptXml(const SC_KeptXml& kept) { m_keptXml = kept; }

    // The settings a paragraph takes from outside its table and revision
    // state (style index, list, indents, spacing, borders, tabs...) become
    // those the other set makes; the table membership and revision mark
    // stay, the cnfStyle and kept .docx element too.
    void ReplaceStylableSettings(const SC_ParagraphProperties& other);

    uint32_t GetBaseStyleIndex() const;
    bool BaseStyleIndexOverridden() const;
    void SetBaseStyleIndex(uint32_t index);
    void ClearBaseStyleIndex();

    Justification_t GetJustification() const;
    bool JustificationOverridden() const;
    // 1 to 8 are stored as they are, anything else as 0.
    void SetJustification(Justification_t justification);
    void ClearJustification();

    // The indents read 0 unless overridden (left and right as stored).
    int32_t GetLeadingIndent() const;
    bool IsLeadingIndentOverridden() const;
    void SetLeadingIndent(int32_t twips);
    int32_t GetFirstLineLeadingIndent() const;
    bool IsFirstLineLeadingIndentOverridden() const;
    void SetFirstLineLeadingIndent(int32_t twips);
    int32_t GetTrailingIndent() const;
    bool IsTrailingIndentOverridden() const;
    int32_t GetLeftIndent() const;
    bool IsLeftIndentOverridden() const;
    int32_t GetRightIndent() const;
    bool IsRightIndentOverridden() const;

    uint32_t GetSpaceBefore() const;
    bool IsSpaceBeforeOverridden() const;
    void SetSpaceBefore(uint32_t twips);
    // An explicit zero: stays overridden, so the style's spacing is hidden.
    void ClearSpaceBefore();
    uint32_t GetSpaceAfter() const;
    bool IsSpaceAfterOverridden() const;
    void SetSpaceAfter(uint32_t twips);
    void ClearSpaceAfter();

    LineSpacingMethod_t LineSpacingMethod() const;
    // The absolute amount; 0 when not set.
    uint32_t GetLineSpacing() const;
    bool IsLineSpacingOverridden() const;
    void SetLineSpacing(LineSpacingMethod_t method, int16_t amount);
    // Keeps the method (at least when none is set; 0 then clears).
    void SetLineSpacing(int16_t amount);
    void SetLineSpacingMethod(LineSpacingMethod_t method);
    void ClearLineSpacing();
    void ClearLineSpacingAmount();

    // In a list: the index is overridden and neither 0 nor 2047.
    bool IsInList() const;
    uint32_t GetListFormatOverrideIndex() const;
    // Also puts a paragraph without a level (9 or more) at level 0.
    void SetListFormatOverrideIndex(uint32_t index);
    void ClearListFormatOverrideIndex();
    uint32_t GetListLevel() const;
    void SetListLevel(uint32_t level);
    void ClearListLevel();
    static bool IsValidListLevel(uint32_t level) { return level < 9; }
    static uint8_t IncrementListLevel(uint32_t level);
    static uint8_t DecrementListLevel(uint32_t level);
    bool CanIncrementListLevel() const;
    bool CanDecrementListLevel() const;

    bool IsInTable() const;
    void SetParagraphInTable(bool inTable);
    uint32_t GetTableNestingLevel() const;
    void SetNestingLevel(uint32_t level);
    bool GetTableTrailerParagraph() const;
    void SetTableTrailerParagraph(bool value);
    bool GetInnerTableCell() const;
    void SetInnerTableCell(bool value);
    void SetInnerTableTrailerParagraph(bool value);

    bool GetPageBreakBefore() const;
    bool IsPageBreakBeforeOverridden() const;
    bool GetBiDi() const;
    bool IsBiDiOverridden() const;
    void SetBiDi(uint16_t value);

    int16_t GetNumberOfTabStopsAdded() const;
    int16_t GetTabPositionAdded(int16_t index) const;
    bool IsTabStopsOverridden() const;

private:
    WrdParagraphProperties* m_properties;
    bool m_owns;
    ORX::zvstring m_cnfStyle;
    SC_KeptXml m_keptXml;
};

} // namespace SCEngine
} // namespace ORX
