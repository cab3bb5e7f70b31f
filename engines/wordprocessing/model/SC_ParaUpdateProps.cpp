/*
 * Carries a paragraph formatting change as values plus flag bits, and writes it onto paragraph
 * properties later. The setters store a value and raise its flag, and ApplyTo passes the flagged
 * values to the matching setters of SC_ParagraphProperties. A policy's ModifyUpdateProps takes one
 * paragraph and the update and returns the update meant for that paragraph, leaving its input
 * unchanged for the next one.
 */
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"

namespace ORX {
namespace SCEngine {

SC_ParaUpdateProps::SC_ParaUpdateProps()
    : m_flags(0), m_justification(0), m_styleIndex(0), m_listIndex(0), m_listLevel(0), m_spaceBefore(0),
      m_spaceAfter(0), m_lineSpacingMethod(0), m_lineSpacingAmount(0), m_innerTableCell(0), m_leadingIndent(0),
      m_firstLineLeadingIndent(0)
{
}

// The flag marks the change, not the value, so setting 0 still overwrites the paragraph's
// justification with 0.
void SC_ParaUpdateProps::SetJustification(Justification_t justification)
{
    m_justification = justification;
    m_flags |= kJustification;
}

void SC_ParaUpdateProps::SetStyleIndex(uint32_t index)
{
    m_styleIndex = index;
    m_flags |= kStyleIndex;
}

void SC_ParaUpdateProps::SetListFormatOverrideIndex(uint16_t index)
{
    m_listIndex = index;
    m_flags |= kListIndex;
}

void SC_ParaUpdateProps::SetListLevel(uint8_t level)
{
    m_listLevel = level;
    m_flags |= kListLevel;
}

void SC_ParaUpdateProps::SetSpaceBefore(uint32_t twips)
{
    m_spaceBefore = twips;
    m_flags |= kSpaceBefore;
}

void SC_ParaUpdateProps::SetSpaceAfter(uint32_t twips)
{
    m_spaceAfter = twips;
    m_flags |= kSpaceAfter;
}

// Method and amount share one flag because they are applied as a pair. Method 0 is a change too:
// ApplyTo then clears the paragraph's line spacing.
void SC_ParaUpdateProps::SetLineSpacing(LineSpacingMethod_t method, int16_t amount)
{
    m_lineSpacingMethod = method;
    m_lineSpacingAmount = amount;
    m_flags |= kLineSpacing;
}

void SC_ParaUpdateProps::SetInnerTableCell(bool value)
{
    m_innerTableCell = value ? 1 : 0;
    m_flags |= kInnerTableCell;
}

void SC_ParaUpdateProps::SetLeadingIndent(int32_t twips)
{
    m_leadingIndent = twips;
    m_flags |= kLeadingIndent;
}

void SC_ParaUpdateProps::SetFirstLineLeadingIndent(int32_t twips)
{
    m_firstLineLeadingIndent = twips;
    m_flags |= kFirstLineLeadingIndent;
}

// Keeps a reference to the caller's object, not a copy, so edits made to it before ApplyTo take
// effect. A null pointer withdraws the settings.
void SC_ParaUpdateProps::SetSettings(const ORX::Smart_ptr<SC_ParagraphProperties>& settings)
{
    m_settings = settings;
    if (settings)
        m_flags |= kSettings;
    else
        m_flags &= ~uint32_t(kSettings);
}

void SC_ParaUpdateProps::ClearListProps()
{
    m_flags &= ~uint32_t(kListIndex | kListLevel);
    m_listIndex = 0;
    m_listLevel = 0;
}

void SC_ParaUpdateProps::ApplyTo(SC_ParagraphProperties& p) const
{
    // The settings go first because they replace the style, indents, spacing and list; applied
    // later, they would wipe out the single attributes below.
    if (Has(kSettings) && m_settings)
        p.ReplaceStylableSettings(*m_settings);
    if (Has(kJustification))
        p.SetJustification(m_justification);
    if (Has(kStyleIndex))
        p.SetBaseStyleIndex(m_styleIndex);
    if (Has(kListIndex))
        p.SetListFormatOverrideIndex(m_listIndex);
    // Written after the index, since SetListFormatOverrideIndex turns a level of 9 or more into 0.
    if (Has(kListLevel))
        p.SetListLevel(m_listLevel);
    if (Has(kSpaceBefore))
        p.SetSpaceBefore(m_spaceBefore);
    if (Has(kSpaceAfter))
        p.SetSpaceAfter(m_spaceAfter);
    if (Has(kLineSpacing))
        p.SetLineSpacing(m_lineSpacingMethod, m_lineSpacingAmount);
    if (Has(kInnerTableCell))
        p.SetInnerTableCell(m_innerTableCell != 0);
    if (Has(kLeadingIndent))
        p.SetLeadingIndent(m_leadingIndent);
    if (Has(kFirstLineLeadingIndent))
        p.SetFirstLineLeadingIndent(m_firstLineLeadingIndent);
}

SC_ParaUpdateProps SC_ParaUpdatePolicy_UpdateAll::ModifyUpdateProps(const SC_Paragraph&,
                                                                    const SC_ParaUpdateProps& update) const
{
    return update;
}

SC_ParaUpdatePolicy_SmartListUpdate::SC_ParaUpdatePolicy_SmartListUpdate(const SC_ParagraphRange& range)
    : m_singleParagraph(true)
{
    // An empty range counts as a single paragraph; testing for the end first keeps ++ off the end
    // iterator.
    SC_BaseRunList::iterator it = range.first;
    if (it != range.second && ++it != range.second)
        m_singleParagraph = false;
}

SC_ParaUpdateProps SC_ParaUpdatePolicy_SmartListUpdate::ModifyUpdateProps(const SC_Paragraph& paragraph,
                                                                          const SC_ParaUpdateProps& update) const
{
    // A count of 0 or 1 is treated as an empty paragraph. In a range of several, flags 0x5
    // (justification and list index) become 0x1 for it, so it is still justified.
    if (m_singleParagraph || paragraph.NumChars() > 1)
        return update;
    SC_ParaUpdateProps copy(update);
    copy.ClearListProps();
    return copy;
}

} // namespace SCEngine
} // namespace ORX
