#include "apps/presentation/clipboard/PZCharFormatConvertor.h"

#include <algorithm>

#include "apps/kit/text/ClipRichTextBase.h"
#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharRun.h"

namespace ORX {
namespace PZ_App {

namespace {

// Font names of the clipboard are outside data: longer than any face name
// a presentation stores, they are cut.
const size_t kCharFontNameLimit = 255;

uint32_t charRgb(const CsColour& colour)
{
    return (uint32_t(colour.red & 0xFF) << 16) | (uint32_t(colour.green & 0xFF) << 8) | uint32_t(colour.blue & 0xFF);
}

CsString charEngineName(const std::u16string& name)
{
    CsString out;
    for (size_t i = 0; i < name.size() && i < kCharFontNameLimit; ++i)
        out.append(static_cast<unsigned short>(name[i]));
    return out;
}

} // namespace

pf::Ref<ClipCharFormat> PZCharFormatConvertor::createWithCharProps(const PptCharProperty* property,
                                                                   PZEngine::ZV_PPT_RichText* text, uint32_t start,
                                                                   uint32_t length)
{
    pf::Ref<ClipCharFormat> format = pf::make<ClipCharFormat>();
    format->setStartPos(start);
    format->setNumChars(length);
    format->setHasValidProps(true);
    if (!property)
        return format;
    const PptCharProperty& p = *property;
    const auto styled = [&](uint16_t bit) { return (p.m_style & bit) != 0; };
    format->set_bold(styled(PptCharProperty::Bold));
    format->set_italic(styled(PptCharProperty::Italic));
    format->set_underline(styled(PptCharProperty::Underline));
    format->set_strike(styled(PptCharProperty::Extended));
    format->set_hidden(false);
    format->set_subscriptOverridden(false);
    format->set_subscript(0);
    format->set_height((p.m_attributeMask & PptCharProperty::SizeDefined) ? uint32_t(int16_t(p.m_size)) * 20u : 240u);
    uint32_t colour = 0;
    if (p.m_attributeMask & PptCharProperty::ColourDefined)
        colour = p.m_colour.m_index == PptColor::Explicit || !text
                     ? charRgb(p.m_colour.m_colour)
                     : charRgb(text->GetSchemableColor(uint32_t(p.m_colour.m_index)));
    format->set_color(colour);
    format->set_highlighted(false);
    format->set_highlightColor(0);
    const CsString name = text && int16_t(p.m_font) >= 0 ? text->GetFontName(p.m_font) : CsString();
    if (name.m_ulCount > 0)
    {
        format->set_fontNameOverridden(true);
        format->set_fontName(std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount));
    }
    else
    {
        format->set_fontNameOverridden(false);
        format->set_fontName(std::u16string());
    }
    format->set_shadowed(styled(PptCharProperty::Shadowed));
    format->set_condensed(styled(PptCharProperty::Condensed));
    format->set_embossed(styled(PptCharProperty::Embossed));
    format->set_resetNumbering(styled(PptCharProperty::ResetNumbering));
    format->set_resetNumbering1(styled(PptCharProperty::EnablingNumbering1));
    format->set_resetNumbering2(styled(PptCharProperty::EnablingNumbering2));
    format->set_charMapping(p.m_symbolFont);
    format->set_fontOffset(p.m_position);
    format->set_asianOrComplexFont(p.m_eastAsianFont != 0);
    if (p.m_styleMask & 0xFC00)
    {
        format->set_bulletIndexOverridden(true);
        format->set_bulletIndex(uint32_t(p.m_style >> 10));
    }
    return format;
}

void PZCharFormatConvertor::UpdateChars(PptCharRun* run, const PZEngine::Prezmo_DOM* dom,
                                        PZEngine::ZV_PPT_RichText* destination, const ClipCharFormat* format)
{
    if (!run || !format || !format->hasValidProps())
        return;
    PptCharProperty& p = run->m_properties;
    run->m_length = format->NumChars();
    p.m_styleMask = 0;
    p.m_attributeMask = 0;
    p.m_style = 0;
    // Bold and italic left off are inherited; underline and strike-through
    // are explicit either way.
    if (format->bold())
        p.setBold(true);
    if (format->italic())
        p.setItalic(true);
    p.setUnderline(format->underline());
    p.setExtended(format->strike());
    p.m_size = uint16_t(std::min<uint32_t>(format->height() / 20, 4000));
    p.m_attributeMask |= PptCharProperty::SizeDefined;
    p.m_colour.m_colour = CsColour(format->color());
    p.m_colour.m_index = PptColor::Explicit;
    p.m_attributeMask |= PptCharProperty::ColourDefined;
    if (format->fontNameOverridden() && format->fontName())
    {
        const CsString name = charEngineName(*format->fontName());
        int32_t index = dom ? dom->GetPresentation().FontTable().GetFontIndex(name) : -1;
        if (index < 0 && destination && name.m_ulCount > 0)
            index = destination->AddFont(name);
        // A font that cannot be added is left to the style.
        if (index >= 0 && index <= 0x7FFF)
        {
            p.m_font = uint16_t(index);
            p.m_ansiFont = uint16_t(index);
            p.m_attributeMask |= PptCharProperty::FontDefined | PptCharProperty::AnsiFontDefined;
        }
    }
    p.setShadowed(format->shadowed());
    p.setCondensed(format->condensed());
    p.setEmbossed(format->embossed());
    p.setResetNumbering(format->resetNumbering());
    p.setEnablingNumbering1(format->resetNumbering1());
    p.setEnablingNumbering2(format->resetNumbering2());
    p.m_symbolFont = uint16_t(format->charMapping());
    p.m_attributeMask |= PptCharProperty::SymbolFontDefined;
    p.m_position = int16_t(std::max(-32768, std::min(32767, format->fontOffset())));
    p.m_attributeMask |= PptCharProperty::PositionDefined;
    p.m_eastAsianFont = format->asianOrComplexFont() ? 1 : 0;
    p.m_attributeMask |= PptCharProperty::EastAsianFontDefined;
    if (format->bulletIndexOverridden())
    {
        const uint16_t bits = uint16_t((format->bulletIndex() & 0x3F) << 10);
        p.m_style = uint16_t(p.m_style | bits);
        p.m_styleMask = uint16_t(p.m_styleMask | bits);
    }
}

} // namespace PZ_App
} // namespace ORX
