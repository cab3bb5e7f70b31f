#include "apps/presentation/clipboard/PZParaFormatConvertor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "apps/kit/text/ClipRichTextBase.h"
#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptParaProperty.h"

namespace ORX {
namespace PZ_App {

namespace {

const size_t kParaFontNameLimit = 255;
// Tab stops a pasted paragraph takes at most: more than any ruler holds.
const size_t kParaTabLimit = 64;

int16_t paraShort(int64_t value)
{
    return int16_t(std::max<int64_t>(-32768, std::min<int64_t>(32767, value)));
}

uint32_t paraRgb(const CsColour& colour)
{
    return (uint32_t(colour.red & 0xFF) << 16) | (uint32_t(colour.green & 0xFF) << 8) | uint32_t(colour.blue & 0xFF);
}

CsString paraEngineName(const std::u16string& name)
{
    CsString out;
    for (size_t i = 0; i < name.size() && i < kParaFontNameLimit; ++i)
        out.append(static_cast<unsigned short>(name[i]));
    return out;
}

// A decimal integer at the start of the text (sign allowed), 0 without one.
int64_t paraNumber(const std::u16string& text)
{
    std::string ascii;
    for (char16_t c : text.substr(0, 24))
        ascii += c < 0x80 ? char(c) : '?';
    return std::strtoll(ascii.c_str(), nullptr, 10);
}

} // namespace

int32_t PZParaFormatConvertor::convertPptPointsToTwips(int32_t value)
{
    const int64_t twips = int64_t(value) * 20 / 8;
    return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, twips)));
}

int32_t PZParaFormatConvertor::convertTwipsToPptPoints(int32_t value)
{
    // To the nearest unit: a value copied in twips (2.5 of them a unit,
    // truncated) comes back as it was, 93 as 93, not 92.
    const int64_t eighths = int64_t(value) * 8;
    return int32_t(eighths >= 0 ? (eighths + 10) / 20 : (eighths - 10) / 20);
}

pf::Ref<ClipParaFormat> PZParaFormatConvertor::createWithParaProps(const PptParaProperty* property, uint32_t level,
                                                                   const PZEngine::Prezmo_DOM* dom, uint32_t start,
                                                                   uint32_t length)
{
    pf::Ref<ClipParaFormat> format = pf::make<ClipParaFormat>();
    format->setStartPos(start);
    format->setNumChars(length);
    if (!property)
        return format;
    const PptParaProperty& p = *property;
    const auto has = [&](uint32_t bit) { return (p.m_mask & bit) != 0; };
    format->set_justificationOverridden(has(PptParaProperty::AlignmentDefined));
    format->set_justification(p.m_alignment >= 0 && p.m_alignment <= 2 ? uint32_t(p.m_alignment) : 4u);
    const bool bulleted = (p.m_bulletFlags & 0x1) != 0;
    format->set_listFormatOverridenIndex(bulleted ? 2 : 0);
    format->set_spaceBeforeOverridden(has(PptParaProperty::SpaceBeforeDefined));
    format->set_spaceBefore(convertPptPointsToTwips(std::abs(int32_t(p.m_spaceBefore))));
    format->set_spaceAfterOverridden(has(PptParaProperty::SpaceAfterDefined));
    format->set_spaceAfter(convertPptPointsToTwips(std::abs(int32_t(p.m_spaceAfter))));
    format->set_lineSpacingOverridden(has(PptParaProperty::LineSpacingDefined));
    if (has(PptParaProperty::LineSpacingDefined))
    {
        format->set_lineSpacingMethod(3);
        format->set_lineSpacing(convertPptPointsToTwips(p.m_lineSpacing));
    }
    format->set_innerTableCell(false);
    format->set_leadingIndentOverridden(has(PptParaProperty::LeftMarginDefined));
    format->set_leadingIndent(convertPptPointsToTwips(p.m_leftMargin));
    format->set_firstLineLeadingIndentOverridden(has(PptParaProperty::IndentDefined));
    format->set_firstLineLeadingIndent(convertPptPointsToTwips(int32_t(p.m_indent) - p.m_leftMargin));
    if (bulleted)
        format->set_listLevel(level);
    format->set_bulletFontOverridden(false);
    if ((p.m_bulletFlags & 0x2) && dom)
    {
        const CsString name = dom->GetPresentation().FontTable().GetFontName(p.m_bulletFont);
        format->set_bulletFontOverridden(true);
        format->set_bulletFont(std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount));
    }
    format->set_bulletColorOverridden(false);
    if (p.m_bulletFlags & 0x4)
    {
        format->set_bulletColorOverridden(true);
        format->set_bulletColor(paraRgb(p.m_bulletColour.m_colour));
    }
    format->set_bulletSizeOverridden(false);
    if (p.m_bulletFlags & 0x8)
    {
        format->set_bulletSizeOverridden(true);
        format->set_bulletSize(uint32_t(int16_t(p.m_bulletSize)));
    }
    format->set_bulletChar(std::u16string(1, char16_t(p.m_bulletChar)));
    format->set_defaultTabSize(uint32_t(int16_t(p.m_defaultTab)));
    format->set_fontAlign(uint32_t(p.m_fontAlignment));
    format->set_charWrap(has(PptParaProperty::CharWrapDefined));
    format->set_wordWrap(has(PptParaProperty::WordWrapDefined));
    format->set_overflow(has(PptParaProperty::OverflowDefined));
    std::u16string tabs;
    for (uint32_t i = 0; i < p.getTabCount() && i < 0x7FFF; ++i)
        if (const PptTab* tab = p.getTab(int16_t(i)))
        {
            char text[32];
            std::snprintf(text, sizeof text, "%s%d-%d", tabs.empty() ? "" : " ", int(int16_t(tab->m_position)),
                          int(uint16_t(tab->m_type)));
            tabs.append(text, text + std::char_traits<char>::length(text));
        }
    format->set_tabStops(tabs);
    format->set_textDirection(p.m_textDirection != 0);
    format->set_bulletBlip(has(0x800000));
    format->set_bulletSchemeOverridden(has(0x2000000));
    format->set_bulletScheme(false);
    return format;
}

void PZParaFormatConvertor::UpdateProps(PptParaRun* run, const PZEngine::Prezmo_DOM* dom, const ClipParaFormat* format,
                                        PZEngine::ZV_PPT_RichText* destination)
{
    if (!run || !format)
        return;
    PptParaProperty& p = run->m_properties;
    run->m_length = format->NumChars();
    if (format->justificationOverridden())
    {
        const uint32_t j = format->justification();
        p.m_alignment = j <= 2 ? int32_t(j) : 4;
        p.m_mask |= PptParaProperty::AlignmentDefined;
    }
    if (format->spaceBeforeOverridden())
    {
        p.m_spaceBefore = paraShort(-int64_t(convertTwipsToPptPoints(format->spaceBefore())));
        p.m_mask |= PptParaProperty::SpaceBeforeDefined;
    }
    if (format->spaceAfterOverridden())
    {
        p.m_spaceAfter = paraShort(-int64_t(convertTwipsToPptPoints(format->spaceAfter())));
        p.m_mask |= PptParaProperty::SpaceAfterDefined;
    }
    if (format->lineSpacingOverridden())
    {
        p.m_lineSpacing = paraShort(convertTwipsToPptPoints(format->lineSpacing()));
        p.m_mask |= PptParaProperty::LineSpacingDefined;
    }
    if (format->leadingIndentOverridden())
    {
        p.m_leftMargin = paraShort(convertTwipsToPptPoints(format->leadingIndent()));
        p.m_mask |= PptParaProperty::LeftMarginDefined;
    }
    if (format->firstLineLeadingIndentOverridden())
    {
        const int64_t twips = int64_t(format->leadingIndent()) + format->firstLineLeadingIndent();
        p.m_indent = paraShort(convertTwipsToPptPoints(int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, twips)))));
        p.m_mask |= PptParaProperty::IndentDefined;
    }
    if (format->bulletFontOverridden() && format->bulletFont())
    {
        // A bullet font the presentation lacks is added (never an index of
        // -1 with the flag set); without a text to add it through the
        // bullet's font stays with the style.
        const CsString name = paraEngineName(*format->bulletFont());
        int32_t index = dom ? dom->GetPresentation().FontTable().GetFontIndex(name) : -1;
        if (index < 0 && destination && name.m_ulCount > 0)
            index = destination->AddFont(name);
        if (index >= 0 && index <= 0x7FFF)
        {
            p.m_bulletFont = uint16_t(index);
            p.m_bulletFlags = uint16_t(p.m_bulletFlags | 0x2);
            p.m_mask |= PptParaProperty::BulletHasFont | PptParaProperty::BulletFontDefined;
        }
    }
    if (format->bulletColorOverridden())
    {
        p.m_bulletColour.m_colour = CsColour(format->bulletColor());
        p.m_bulletColour.m_index = PptColor::Explicit;
        p.m_bulletFlags = uint16_t(p.m_bulletFlags | 0x4);
        p.m_mask |= PptParaProperty::BulletHasColour | PptParaProperty::BulletColourDefined;
    }
    if (format->bulletSizeOverridden())
    {
        p.m_bulletSize = uint16_t(paraShort(format->bulletSize()));
        p.m_bulletFlags = uint16_t(p.m_bulletFlags | 0x8);
        p.m_mask |= PptParaProperty::BulletHasSize | PptParaProperty::BulletSizeDefined;
    }
    if (format->bulletChar())
    {
        const std::u16string& c = *format->bulletChar();
        if (c.size() == 1 && c[0] == 0)
            p.m_mask &= ~uint32_t(PptParaProperty::BulletCharDefined);
        else
        {
            p.m_bulletChar = c.size() == 1 ? uint16_t(c[0]) : 0x2022;
            p.m_mask |= PptParaProperty::BulletCharDefined;
        }
    }
    const auto flag = [&](bool on, uint32_t bit) {
        if (on)
            p.m_mask |= bit;
        else
            p.m_mask &= ~bit;
    };
    flag(format->bulletBlip(), 0x800000);
    flag(format->bulletSchemeOverridden(), 0x2000000);
    if (format->listFormatOverridenIndex() != 0)
        p.m_bulletFlags = uint16_t(p.m_bulletFlags | 0x1);
    else
        p.m_bulletFlags = uint16_t(p.m_bulletFlags & ~0x1);
    p.m_mask |= PptParaProperty::HasBullet;
    p.m_defaultTab = paraShort(int32_t(format->defaultTabSize()));
    p.m_mask |= PptParaProperty::DefaultTabDefined;
    p.m_fontAlignment = int32_t(format->fontAlign());
    p.m_mask |= PptParaProperty::FontAlignmentDefined;
    flag(format->charWrap(), PptParaProperty::CharWrapDefined);
    flag(format->wordWrap(), PptParaProperty::WordWrapDefined);
    flag(format->overflow(), PptParaProperty::OverflowDefined);
    if (format->tabStops() && !format->tabStops()->empty())
    {
        const std::u16string& text = *format->tabStops();
        size_t at = 0;
        for (size_t count = 0; at <= text.size() && count < kParaTabLimit; ++count)
        {
            const size_t space = std::min(text.find(u' ', at), text.size());
            const std::u16string piece = text.substr(at, space - at);
            const size_t dash = piece.find(u'-', piece.empty() || piece[0] != u'-' ? 0 : 1);
            const uint16_t position = uint16_t(paraNumber(piece.substr(0, dash)));
            const int16_t type = dash == std::u16string::npos ? 0 : int16_t(uint16_t(paraNumber(piece.substr(dash + 1))));
            p.addTab(PptTab(type, position));
            p.m_mask |= PptParaProperty::TabStopsDefined;
            at = space + 1;
        }
    }
    p.m_textDirection = format->textDirection() ? 1 : 0;
    p.m_mask |= PptParaProperty::TextDirectionDefined;
}

} // namespace PZ_App
} // namespace ORX
