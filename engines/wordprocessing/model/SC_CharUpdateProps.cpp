/*
 * Collects a partial change of character attributes, combines it with others and writes it to a
 * property set. Each value has a bit in m_flags, and the two are written together, so the methods
 * that combine, compare or apply test the bit before they use the value. Values enter from a
 * property set or through the setters, Merge lays a later change over an earlier one, and ApplyTo
 * carries the result out. A new attribute needs a line in the copying constructor, Merge,
 * operator== and ApplyTo alike; one left out is dropped there without an error.
 */
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"

namespace ORX {
namespace SCEngine {

// No flag is raised, so these starting values are placeholders: a new record changes nothing when
// it is merged or applied.
SC_CharUpdateProps::SC_CharUpdateProps()
    : m_flags(0), m_bold(0), m_italic(0), m_underline(0), m_hidden(0), m_strikethrough(0), m_superSubscript(0),
      m_fontHeight(0), m_fontTableIndex(0), m_styleIndex(0), m_highlighted(0), m_highlight(255), m_specialChar(0),
      m_dataOffset(0xFFFFFFFFu)
{
}

// The default constructor runs first, so an attribute that is not overridden keeps its placeholder
// and a clear flag. What has no flag here, such as double strikethrough, right-to-left, revision
// marks or kept XML, is not carried.
SC_CharUpdateProps::SC_CharUpdateProps(const SC_CharacterProperties& p) : SC_CharUpdateProps()
{
    if (p.BoldOverridden())
        SetBold(p.GetBold());
    if (p.ItalicOverridden())
        SetItalic(p.GetItalic());
    // The source tells only whether there is an underline, so a double one arrives as 1 and is
    // applied as a single one.
    if (p.UnderlinedOverridden())
        SetUnderline(p.GetUnderlined() ? 1 : 0);
    if (p.StrikethroughOverridden())
        SetStrikethrough(p.GetStrikethrough());
    if (p.SuperSubscriptOverridden())
        SetSuperSubscript(p.GetSuperSubscript());
    if (p.FontHeightOverridden())
        SetFontHeight(p.GetFontHeight());
    if (p.FontTableIndexOverridden())
        SetFontTableIndex(p.GetFontTableIndex());
    // The style index has no setter, so its value and flag are written by hand, here and in Merge.
    if (p.StyleIndexOverridden())
    {
        m_styleIndex = p.GetStyleIndex();
        m_flags |= kStyleIndex;
    }
    // This also holds for a colour stored only as a Word 97 index; it is then carried as the
    // converted full colour.
    if (p.FontColorOverridden())
        SetFontColor(p.GetFontColor());
    if (p.HighlightedOverridden())
        SetHighlighted(p.GetHighlighted());
    if (p.HighlightOverridden())
        SetHighlight(p.GetHighlight());
    if (p.HiddenOverridden())
        SetHidden(p.GetHidden());
    if (p.SpecialCharOverridden())
        SetSpecialChar(static_cast<uint16_t>(p.GetSpecialChar()));
    if (p.OffsetToPictureDataOverridden())
        SetDataOffset(p.GetOffsetToPictureData());
}

void SC_CharUpdateProps::SetBold(PropsModifier_t value)
{
    m_bold = value;
    m_flags |= kBold;
}

void SC_CharUpdateProps::SetItalic(PropsModifier_t value)
{
    m_italic = value;
    m_flags |= kItalic;
}

void SC_CharUpdateProps::SetStrikethrough(PropsModifier_t value)
{
    m_strikethrough = value;
    m_flags |= kStrikethrough;
}

// Not a full toggle: SetUnderlined gives a single line for 1 alone, so 128 or 129 stored here is
// applied as no underline.
void SC_CharUpdateProps::SetUnderline(PropsModifier_t value)
{
    m_underline = value;
    m_flags |= kUnderline;
}

void SC_CharUpdateProps::SetSuperSubscript(superSubscript_t value)
{
    m_superSubscript = value;
    m_flags |= kSuperSubscript;
}

// Kept to the twip here and cut to half-points only by ApplyTo: 245 stays 245 in this record but
// reads 240 from the properties.
void SC_CharUpdateProps::SetFontHeight(uint32_t twips)
{
    m_fontHeight = twips;
    m_flags |= kFontHeight;
}

void SC_CharUpdateProps::SetFontTableIndex(uint32_t index)
{
    m_fontTableIndex = index;
    m_flags |= kFontTableIndex;
}

void SC_CharUpdateProps::SetFontColor(const SC_Color& color)
{
    m_fontColor = color;
    m_flags |= kFontColor;
}

// Separate from the highlight colour: neither setter touches the other's value or flag.
void SC_CharUpdateProps::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted ? 1 : 0;
    m_flags |= kHighlighted;
}

void SC_CharUpdateProps::SetHighlight(wrd97Colors_t color)
{
    m_highlight = color;
    m_flags |= kHighlight;
}

void SC_CharUpdateProps::SetHidden(PropsModifier_t value)
{
    m_hidden = value;
    m_flags |= kHidden;
}

void SC_CharUpdateProps::SetSpecialChar(uint16_t value)
{
    m_specialChar = value;
    m_flags |= kSpecialChar;
}

// Stops carrying the attribute, which differs from carrying a 0: ApplyTo then leaves the target's
// special character as it is.
void SC_CharUpdateProps::ResetSpecialChar()
{
    m_specialChar = 0;
    m_flags &= ~uint32_t(kSpecialChar);
}

void SC_CharUpdateProps::SetDataOffset(uint32_t offset)
{
    m_dataOffset = offset;
    m_flags |= kDataOffset;
}

void SC_CharUpdateProps::ResetDataOffset()
{
    m_dataOffset = 0xFFFFFFFFu;
    m_flags &= ~uint32_t(kDataOffset);
}

// Where both records carry an attribute the other one wins, so the later change is the argument.
// Bold 1 and height 240 merged with bold 0 and italic 1 give bold 0, italic 1 and height 240. No
// flag is ever cleared.
void SC_CharUpdateProps::Merge(const SC_CharUpdateProps& o)
{
    if (o.Has(kBold))
        SetBold(o.m_bold);
    if (o.Has(kItalic))
        SetItalic(o.m_italic);
    if (o.Has(kStrikethrough))
        SetStrikethrough(o.m_strikethrough);
    if (o.Has(kUnderline))
        SetUnderline(o.m_underline);
    if (o.Has(kSuperSubscript))
        SetSuperSubscript(o.m_superSubscript);
    if (o.Has(kFontHeight))
        SetFontHeight(o.m_fontHeight);
    if (o.Has(kFontTableIndex))
        SetFontTableIndex(o.m_fontTableIndex);
    if (o.Has(kStyleIndex))
    {
        m_styleIndex = o.m_styleIndex;
        m_flags |= kStyleIndex;
    }
    if (o.Has(kFontColor))
        SetFontColor(o.m_fontColor);
    if (o.Has(kHighlighted))
        SetHighlighted(o.m_highlighted != 0);
    if (o.Has(kHighlight))
        SetHighlight(o.m_highlight);
    if (o.Has(kHidden))
        SetHidden(o.m_hidden);
    if (o.Has(kSpecialChar))
        SetSpecialChar(o.m_specialChar);
    if (o.Has(kDataOffset))
        SetDataOffset(o.m_dataOffset);
}

bool SC_CharUpdateProps::operator==(const SC_CharUpdateProps& o) const
{
    // Past this test both flag sets are the same, so asking Has on this side alone is enough
    // below.
    if (m_flags != o.m_flags)
        return false;
    return (!Has(kBold) || m_bold == o.m_bold) && (!Has(kItalic) || m_italic == o.m_italic) &&
           (!Has(kStrikethrough) || m_strikethrough == o.m_strikethrough) &&
           (!Has(kUnderline) || m_underline == o.m_underline) &&
           (!Has(kSuperSubscript) || m_superSubscript == o.m_superSubscript) &&
           (!Has(kFontHeight) || m_fontHeight == o.m_fontHeight) &&
           (!Has(kFontTableIndex) || m_fontTableIndex == o.m_fontTableIndex) &&
           (!Has(kStyleIndex) || m_styleIndex == o.m_styleIndex) &&
           (!Has(kFontColor) || m_fontColor == o.m_fontColor) &&
           (!Has(kHighlighted) || m_highlighted == o.m_highlighted) &&
           (!Has(kHighlight) || m_highlight == o.m_highlight) && (!Has(kHidden) || m_hidden == o.m_hidden) &&
           (!Has(kSpecialChar) || m_specialChar == o.m_specialChar) &&
           (!Has(kDataOffset) || m_dataOffset == o.m_dataOffset);
}

// An attribute without its flag is left untouched on the target, while a carried 0 is written, so
// bold can be switched off as well as on.
void SC_CharUpdateProps::ApplyTo(SC_CharacterProperties& p) const
{
    if (Has(kBold))
        p.SetBold(m_bold);
    if (Has(kItalic))
        p.SetItalic(m_italic);
    if (Has(kUnderline))
        p.SetUnderlined(m_underline);
    if (Has(kHidden))
        p.SetHidden(m_hidden);
    if (Has(kStrikethrough))
        p.SetStrikethrough(m_strikethrough);
    if (Has(kSuperSubscript))
        p.SetSuperSubscript(m_superSubscript);
    if (Has(kFontHeight))
        p.SetFontHeight(m_fontHeight);
    if (Has(kFontTableIndex))
        p.SetFontTableIndex(m_fontTableIndex);
    if (Has(kStyleIndex))
        p.SetStyleIndex(m_styleIndex);
    if (Has(kFontColor))
        p.SetFontColor(m_fontColor);
    if (Has(kHighlighted))
        p.SetHighlighted(m_highlighted != 0);
    if (Has(kHighlight))
        p.SetHighlight(m_highlight);
    if (Has(kSpecialChar))
        p.SetSpecialChar(m_specialChar);
    if (Has(kDataOffset))
        p.SetOffsetToPictureData(m_dataOffset);
}

ORX::Smart_ptr<SC_CharacterProperties> SC_CharUpdateProps::ToCharacterProperties() const
{
    ORX::Smart_ptr<SC_CharacterProperties> properties(new SC_CharacterProperties());
    ApplyTo(*properties);
    return properties;
}

} // namespace SCEngine
} // namespace ORX
