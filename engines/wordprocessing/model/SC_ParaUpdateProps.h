#pragma once
#include <cstdint>
#include <utility>

#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"

namespace ORX {
namespace SCEngine {

// A paragraph formatting change: each attribute is carried only when its
// flag is set.
class SC_ParaUpdateProps
{
public:
    enum Flags : uint32_t
    {
        kJustification = 0x1,
        kStyleIndex = 0x2,
        kListIndex = 0x4,
        kListLevel = 0x8,
        kSpaceBefore = 0x10,
        kSpaceAfter = 0x20,
        kLineSpacing = 0x40,
        kInnerTableCell = 0x80,
        kLeadingIndent = 0x100,
        kFirstLineLeadingIndent = 0x200,
        kSettings = 0x400
    };

    SC_ParaUpdateProps();

    uint32_t GetFlags() const { return m_flags; }
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

    void SetJustification(Justification_t justification);
    void SetStyleIndex(uint32_t index);
    void SetListFormatOverrideIndex(uint16_t index);
    void SetListLevel(uint8_t level);
    void SetSpaceBefore(uint32_t twips);
    void SetSpaceAfter(uint32_t twips);
    void SetLineSpacing(LineSpacingMethod_t method, int16_t amount);
    void SetInnerTableCell(bool value);
    void SetLeadingIndent(int32_t twips);
    void SetFirstLineLeadingIndent(int32_t twips);
    // Every setting a paragraph takes from outside its table and revision
    // state: the paragraph's own are replaced by those the set makes (a
    // pasted paragraph's formatting whole). Applied before the others.
    void SetSettings(const ORX::Smart_ptr<SC_ParagraphProperties>& settings);
    // Drops the list index and level.
    void ClearListProps();

    Justification_t GetJustification() const { return m_justification; }
    uint32_t GetStyleIndex() const { return m_styleIndex; }
    uint16_t ListFormatOverrideIndex() const { return m_listIndex; }
    uint8_t GetListLevel() const { return m_listLevel; }
    uint32_t GetSpaceBefore() const { return m_spaceBefore; }
    uint32_t GetSpaceAfter() const { return m_spaceAfter; }
    LineSpacingMethod_t GetLineSpacingMethod() const { return m_lineSpacingMethod; }
    int16_t GetLineSpacingAmount() const { return m_lineSpacingAmount; }
    bool GetInnerTableCell() const { return m_innerTableCell != 0; }
    int32_t GetLeadingIndent() const { return m_leadingIndent; }
    int32_t GetFirstLineLeadingIndent() const { return m_firstLineLeadingIndent; }
    const ORX::Smart_ptr<SC_ParagraphProperties>& GetSettings() const { return m_settings; }

    // Sets each carried attribute on properties in bit order, so that a list
    // index is applied before a list level.
    void ApplyTo(SC_ParagraphProperties& properties) const;

private:
    uint32_t m_flags;
    Justification_t m_justification;
    uint32_t m_styleIndex;
    uint16_t m_listIndex;
    uint8_t m_listLevel;
    uint32_t m_spaceBefore;
    uint32_t m_spaceAfter;
    LineSpacingMethod_t m_lineSpacingMethod;
    int16_t m_lineSpacingAmount;
    uint8_t m_innerTableCell;
    int32_t m_leadingIndent;
    int32_t m_firstLineLeadingIndent;
    ORX::Smart_ptr<SC_ParagraphProperties> m_settings;
};

// The paragraphs a change covers: [first, second) of the story's paragraph list.
typedef std::pair<SC_BaseRunList::iterator, SC_BaseRunList::iterator> SC_ParagraphRange;

// Decides, paragraph by paragraph, what part of a change applies.
class SC_ParaUpdatePolicy
{
public:
    virtual ~SC_ParaUpdatePolicy() {}
    virtual SC_ParaUpdateProps ModifyUpdateProps(const SC_Paragraph& paragraph,
                                                 const SC_ParaUpdateProps& update) const = 0;
};

class SC_ParaUpdatePolicy_UpdateAll : public SC_ParaUpdatePolicy
{
public:
    explicit SC_ParaUpdatePolicy_UpdateAll(const SC_ParagraphRange& range) : m_range(range) {}
    SC_ParaUpdateProps ModifyUpdateProps(const SC_Paragraph& paragraph,
                                         const SC_ParaUpdateProps& update) const override;

private:
    SC_ParagraphRange m_range;
};

// A list applied to several paragraphs leaves their empty paragraphs out.
class SC_ParaUpdatePolicy_SmartListUpdate : public SC_ParaUpdatePolicy
{
public:
    explicit SC_ParaUpdatePolicy_SmartListUpdate(const SC_ParagraphRange& range);
    SC_ParaUpdateProps ModifyUpdateProps(const SC_Paragraph& paragraph,
                                         const SC_ParaUpdateProps& update) const override;

private:
    bool m_singleParagraph;
};

} // namespace SCEngine
} // namespace ORX
