#include "engines/richtext/ZV_RichTextLeafRectangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/engine/Utf8.h"

#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

namespace {

bool isLetter(unsigned short c)
{
    return c >= 0x100 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<unsigned short> textAt(ZV_iRichTextProvider& provider, int position, int count)
{
    std::vector<unsigned short> text(static_cast<size_t>(std::max(count, 0)));
    const int copied = count > 0 ? provider.CopyText(position, text.data(), count) : 0;
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

} // namespace

ZV_RichTextLeafRectangle::ZV_RichTextLeafRectangle(int relativeBegin, ZV_RichTextLayoutSegment* line, int x, int y)
    : ZV_RichTextLayoutSegment(relativeBegin, line, x, y), m_ascent(0), m_descent(0), m_baselineOffset(0)
{
}

ZV_RichTextLine* ZV_RichTextLeafRectangle::line() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).line;
}

int ZV_RichTextLeafRectangle::twipsOf(double pixels) const
{
    // The mapper scales both directions alike.
    const double v = pixels * (m_context->HorizontalPixelsToTwips(1000, false) / 1000.0);
    return v > 0 && v < 1e9 ? static_cast<int>(std::lround(v)) : 0;
}

void ZV_RichTextLeafRectangle::setTextMetrics(const ZV_Font& font)
{
    // Heights are kept to the twip from the font's unrounded metrics: in
    // whole pixels of a 72-dpi view a 12 pt line of Liberation Serif would
    // be 280 twips instead of 276 and an 11 pt one 260 instead of 253, so
    // that pages would hold other lines than the document's own layout.
    // Widths likewise (setTextMetrics with text).
    m_height = static_cast<unsigned>(twipsOf(font.ExactLineHeight()));
    m_ascent = twipsOf(font.ExactAscent());
    m_descent = twipsOf(font.ExactDescent());
    m_baselineOffset = m_context->VerticalPixelsToTwips(font.BaselineOffset(), false);
}

void ZV_RichTextLeafRectangle::setTextMetrics(const ZV_Font& font, const unsigned short* text, int count)
{
    setTextMetrics(font);
    m_width = static_cast<unsigned>(twipsOf(font.ExactWidth(text, count)));
}

void ZV_RichTextLeafRectangle::getTextMetrics(unsigned& height, unsigned& ascent) const
{
    height = m_height;
    ascent = static_cast<unsigned>(m_ascent);
}

void ZV_RichTextLeafRectangle::close()
{
    const ZV_RichTextLine* owner = line();
    m_y = m_baselineOffset + (owner ? owner->ascent() : m_ascent) - m_ascent;
}

Point<kLayoutSpace> ZV_RichTextLeafRectangle::AbsBaseLinePoint() const
{
    const ZV_RichTextLine* owner = line();
    return Point<kLayoutSpace>(TopLeftAbsX(),
                               owner ? owner->TopLeftAbsY() + owner->ascent() - m_raise : TopLeftAbsY() - m_raise);
}

std::shared_ptr<const ZV_CharFormat> ZV_RichTextLeafRectangle::GetFormat() const
{
    return GetFormat(GetAbsBegCharPos());
}

std::shared_ptr<const ZV_CharFormat> ZV_RichTextLeafRectangle::GetFormat(int position) const
{
    return m_context->GetCharFormat(position);
}

bool ZV_RichTextLeafRectangle::isRightToLeft() const
{
    const unsigned short c = GetCharAtAbsPos(GetAbsBegCharPos());
    return (c >= 0x0622 && c <= 0x064A) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x05D0 && c <= 0x05EA) ||
           (c >= 0x05F0 && c <= 0x05F4);
}

int ZV_RichTextLeafRectangle::symbolUnits(const ZV_CharFormat& format, unsigned short* units)
{
    if (format.markLength > 0)
    {
        const int n = std::min<int>(format.markLength, ZV_CharFormat::kMarkUnits);
        std::copy(format.mark, format.mark + n, units);
        return n;
    }
    uint32_t c = format.symbol;
    if (c == 0 || c > 0x10FFFF)
        return 0;
    // A non-breaking hyphen is drawn as the hyphen, which every face has
    // (few have U+2011), as LibreOffice draws it; lines still do not break
    // at it.
    if (c == 0x2011)
        c = '-';
    if (c <= 0xFFFF)
    {
        units[0] = static_cast<unsigned short>(c);
        return 1;
    }
    units[0] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

std::string ZV_RichTextLeafRectangle::drawnText(const unsigned short* text, unsigned length,
                                                const ZV_CharFormat& format)
{
    static const unsigned short kBoxes[2] = {0x2610, 0x2612};
    if (format.checkBox != 0)
        return ORX::ToUtf8(&kBoxes[format.checkBox == 2 ? 1 : 0], 1);
    unsigned short drawn[ZV_CharFormat::kMarkUnits];
    if (const int n = symbolUnits(format, drawn))
        return ORX::ToUtf8(drawn, static_cast<unsigned>(n));
    return ORX::ToUtf8Shown(text, length);
}

ORX::Smart_ptr<ZV_Font> ZV_RichTextLeafRectangle::fontFor(const unsigned short* text, int count) const
{
    if (!m_context->fontFactory())
        return ORX::Smart_ptr<ZV_Font>();
    return m_context->fontFactory()->getFont(GetFormat()->fontSpec, text, count);
}

bool ZV_RichTextLeafRectangle::GetCharPosition(unsigned& index, unsigned x) const
{
    if (x >= m_width)
        return false;
    const bool rtl = isRightToLeft();
    // Over the number drawn before the text: its first character.
    if (!rtl && m_before && x <= m_before)
    {
        index = 0;
        return true;
    }
    if (!rtl)
        x -= m_before;
    if (x == 0)
    {
        index = 0;
        return true;
    }
    const std::vector<unsigned short> text = textAt(m_context->provider(), GetAbsBegCharPos(), m_length);
    const int count = static_cast<int>(text.size());
    ORX::Smart_ptr<ZV_Font> font = fontFor(text.data(), count);
    index = count > 0 ? static_cast<unsigned>(count - 1) : 0;
    for (int i = 1; font && i < count; ++i)
    {
        int w = m_context->HorizontalPixelsToTwips(font->MeasureText(text.data(), i), false);
        if (rtl)
            w = static_cast<int>(m_width) - w;
        const int ix = static_cast<int>(x);
        if (rtl ? ix >= w : ix <= w)
        {
            index = static_cast<unsigned>(ix == w ? i : i - 1);
            break;
        }
    }
    return true;
}

unsigned ZV_RichTextLeafRectangle::TrailingSpaceWidth() const
{
    if (!ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLeafRectangle*>(this)).lineRectangle || hidden() ||
        m_length <= 0)
        return 0;
    const std::vector<unsigned short> text = textAt(m_context->provider(), GetAbsBegCharPos(), m_length);
    int kept = static_cast<int>(text.size());
    while (kept > 0 && text[static_cast<size_t>(kept - 1)] == 0x20)
        --kept;
    if (kept == static_cast<int>(text.size()))
        return 0;
    ORX::Smart_ptr<ZV_Font> font = fontFor(text.data(), static_cast<int>(text.size()));
    if (!font)
        return 0;
    // (Past the room of a number drawn before the text.)
    const unsigned without = static_cast<unsigned>(std::max(0, twipsOf(font->ExactWidth(text.data(), kept)))) + m_before;
    return m_width > without ? m_width - without : 0;
}

bool ZV_RichTextLeafRectangle::GetScreenPosition(unsigned index, unsigned& x) const
{
    if (index > static_cast<unsigned>(std::max(m_length, 0)))
        return false;
    unsigned w = 0;
    if (index == static_cast<unsigned>(m_length))
        w = m_width;
    else if (index > 0)
    {
        const std::vector<unsigned short> text =
            textAt(m_context->provider(), GetAbsBegCharPos(), static_cast<int>(index));
        if (text.size() < index)
            return false;
        ORX::Smart_ptr<ZV_Font> font = fontFor(text.data(), static_cast<int>(index));
        if (font)
            w = static_cast<unsigned>(std::max(
                0, m_context->HorizontalPixelsToTwips(font->MeasureText(text.data(), static_cast<int>(index)), false)));
        // After the number drawn before the text.
        if (!isRightToLeft())
            w = std::min(w + m_before, m_width);
    }
    x = isRightToLeft() ? m_width - std::min(w, m_width) : w;
    return true;
}

int ZV_RichTextLeafRectangle::countSameLanguageChars(const unsigned short* text, int count)
{
    // Text below U+0100 is all of one language: every letter there has the
    // high byte 0.
    if (count <= 0)
        return count;
    if (ZV_SpCharUtil::CountBelow0100(text, static_cast<uint32_t>(count)) == static_cast<uint32_t>(count))
        return count;
    int first = -1;
    for (int i = 0; i < count; ++i)
    {
        if (!isLetter(text[i]))
            continue;
        if (first < 0)
            first = text[i] >> 8;
        else if ((text[i] >> 8) != first)
            return i;
    }
    return count;
}

void ZV_RichTextLineRectangle::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitLineRectangle(*this);
}

// The number a page-number field shows on the page (kind 1) or the page
// count (kind 2), in the page's number format; empty without the page.
static void fieldNumber(const ZV_RichTextLayoutContext& context, int kind, unsigned pageIndex, CsString& number)
{
    ZV_RichTextPaginator::PagePtr page = context.paginator().getPage(static_cast<int>(pageIndex));
    if (!page)
        return;
    if (kind == 1)
        page->GetPageNumberString(number);
    else if (kind == 2)
        page->ConvertNumberToString(static_cast<uint32_t>(context.paginator().page_count()), number);
}

void ZV_RichTextLineRectangle::NumberBefore(unsigned pageIndex, CsString& number) const
{
    if (!m_context || m_length <= 0)
        return;
    if (const int kind = m_context->provider().GetEmptyResultCommand(GetAbsBegCharPos()))
        fieldNumber(*m_context, kind, pageIndex, number);
}

unsigned ZV_RichTextLineRectangle::CopyText(unsigned short* destination, unsigned maximum, unsigned pageIndex) const
{
    if (!m_context || !destination || m_length <= 0 || maximum == 0)
        return 0;
    ZV_iRichTextProvider& provider = m_context->provider();
    const int begin = GetAbsBegCharPos();
    // A field without a result that stands here shows its number first.
    unsigned prefix = 0;
    CsString number;
    NumberBefore(pageIndex, number);
    if (number.m_ulCount > 0)
    {
        prefix = std::min<unsigned>(static_cast<unsigned>(number.m_ulCount), maximum);
        std::copy(number.m_pBuffer, number.m_pBuffer + prefix, destination);
        destination += prefix;
        maximum -= prefix;
        if (maximum == 0)
            return prefix;
    }
    const int wanted = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(m_length), maximum));
    const int copied = std::max(0, std::min(provider.CopyText(begin, destination, wanted), wanted));
    const int commands = provider.GetCommandsCount(begin, copied);
    if (commands <= 0)
        return prefix + static_cast<unsigned>(copied);
    ZV_RichTextPaginator::PagePtr page = m_context->paginator().getPage(static_cast<int>(pageIndex));
    unsigned written = static_cast<unsigned>(copied);
    int position = begin;
    for (int i = 0; i < commands && page; ++i)
    {
        const int at = provider.GetFirstCommandPosAfterTextOffset(position);
        if (at < begin || at >= begin + copied)
            break;
        ZV_FieldsCommand command;
        provider.GetCommandData(at, command);
        CsString number;
        if (command.kind == 1)
            page->GetPageNumberString(number);
        else if (command.kind == 2)
            page->ConvertNumberToString(static_cast<uint32_t>(m_context->paginator().page_count()), number);
        else
        {
            position = at + 1;
            continue;
        }
        // The field's number replaces what the leaf holds.
        std::fill(destination, destination + copied, 0);
        written = std::min<unsigned>(static_cast<unsigned>(number.m_ulCount), maximum);
        std::copy(number.m_pBuffer, number.m_pBuffer + written, destination);
        position = at + 1;
    }
    return prefix + written;
}

unsigned ZV_RichTextLineRectangle::Layout(unsigned maximum, unsigned, bool)
{
    m_before = 0;
    const int position = GetAbsBegCharPos();
    int length = std::min(static_cast<int>(std::min(maximum, 300u)), std::max(1, m_context->GetCharRunLength(position)));
    // At most 300 units: read into the stack, as every leaf of every line
    // reads its text.
    unsigned short text[300];
    const int copied =
        length > 0 ? std::max(0, std::min(m_context->provider().CopyText(position, text, length), length)) : 0;
    length = countSameLanguageChars(text, copied);
    uint32_t special = 0;
    if (ZV_SpCharUtil::GetFirstSpecialCharPresent(text, static_cast<uint32_t>(length), special))
        length = special == 0 ? 1 : static_cast<int>(special);
    if (length <= 0)
        return 0;
    // An inserted symbol is measured as the character drawn for it.
    unsigned short symbol[ZV_CharFormat::kMarkUnits];
    const int symbolLength = ZV_RichTextLeafRectangle::symbolUnits(*GetFormat(), symbol);
    if (symbolLength > 0)
    {
        // The face lends the glyph: its line gap (OpenSymbol's is large)
        // adds nothing to the line, whose gap is its text's.
        if (ORX::Smart_ptr<ZV_Font> font = fontFor(symbol, symbolLength))
        {
            setTextMetrics(*font, symbol, symbolLength);
            m_height = static_cast<unsigned>(std::max(0, m_ascent + m_descent));
        }
    }
    else if (ORX::Smart_ptr<ZV_Font> font = fontFor(text, length))
    {
        setTextMetrics(*font, text, length);
        // Small capitals take the line of their run's own size, as
        // LibreOffice lays them out.
        const ZV_CharFormat& format = *GetFormat();
        if (format.lineSize > format.fontSpec.size && m_context->fontFactory())
        {
            ZV_FontSpec lineFont = format.fontSpec;
            lineFont.size = format.lineSize;
            if (ORX::Smart_ptr<ZV_Font> full = m_context->fontFactory()->getFont(lineFont, text, length))
            {
                const unsigned width = m_width;
                setTextMetrics(*full);
                m_width = width;
            }
        }
    }
    // Raised text reaches higher above the line's baseline and less far
    // below it (lowered text the other way): the line makes room for it.
    m_raise = GetFormat()->raise;
    if (m_raise != 0)
    {
        m_ascent += m_raise;
        m_descent -= m_raise;
    }
    // A form field's check box: a square somewhat larger than the font's
    // size, with a little room on either side.
    if (GetFormat()->checkBox != 0)
        m_width = GetFormat()->fontSpec.size * 13 / 10;
    // The number of a field without a result standing here takes its room
    // before the leaf's text: that of the first page's number (a page
    // count's as the pages stand), as the leaf is laid out once for all
    // the pages it shows on.
    if (!GetFormat()->hidden)
        if (const int kind = m_context->provider().GetEmptyResultCommand(position))
        {
            CsString number;
            fieldNumber(*m_context, kind, 0, number);
            if (number.m_ulCount == 0)
                number.append(static_cast<unsigned short>('1'));
            const int units = static_cast<int>(std::min<uint32_t>(number.m_ulCount, 16));
            if (ORX::Smart_ptr<ZV_Font> font = fontFor(number.m_pBuffer, units))
            {
                const unsigned own = m_width;
                const int ascent = m_ascent, descent = m_descent;
                setTextMetrics(*font, number.m_pBuffer, units);
                m_before = m_width;
                m_width += own;
                m_ascent = std::max(m_ascent, ascent);
                m_descent = std::max(m_descent, descent);
            }
        }
    // Characters kept in the text but not shown (field codes of headers):
    // the leaf covers them with no width and takes no part in the line.
    if (GetFormat()->hidden)
    {
        m_width = 0;
        setHidden(true);
    }
    m_length = length;
    return static_cast<unsigned>(length);
}

void ZV_RichTextTabRectangle::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTabRectangle(*this);
}

int ZV_RichTextTabRectangle::getDefaultTabWidth() const
{
    return m_context->adapter().GetDefaultTabWidth();
}

int ZV_RichTextTabRectangle::getCurrentTabWidth() const
{
    int leader = 0;
    return tabWidth(leader);
}

int ZV_RichTextTabRectangle::tabWidth(int& leader) const
{
    leader = 0;
    const ZV_RichTextLine* owner = line();
    const int x = owner ? static_cast<int>(owner->pen()) : 0;
    const int start = owner ? owner->GetAbsBegCharPos() : GetAbsBegCharPos();
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(start);
    const int stop = format->getNextTabStop(static_cast<int16_t>(std::min(x, 32767)));
    // A hanging indent (the paragraph's leading indent, past the pen on its
    // first line) is a stop before any later one, as in both formats.
    const int hanging = format->leadingIndent;
    if (hanging > x && (stop < 0 || hanging < stop))
        return hanging - x;
    if (stop >= 0)
    {
        const std::vector<int16_t>& stops = format->tabStops;
        const size_t index = static_cast<size_t>(std::find(stops.begin(), stops.end(), stop) - stops.begin());
        const int32_t alignment = format->tabAlignment(index);
        leader = format->tabLeader(index);
        // 1 centred, 2 right; a decimal stop is taken as a right one.
        if (alignment == 1 || alignment == 2 || alignment == 3)
        {
            const int after = followingWidth();
            return std::max(0, stop - x - (alignment == 1 ? after / 2 : after));
        }
        return stop - x;
    }
    const int step = getDefaultTabWidth() > 0 ? getDefaultTabWidth() : 720;
    return step - x % step;
}

int ZV_RichTextTabRectangle::followingWidth() const
{
    const int first = GetAbsBegCharPos() + 1;
    unsigned short text[300];
    const int copied = std::max(0, std::min(m_context->provider().CopyText(first, text, 300), 300));
    int end = 0;
    while (end < copied && text[end] != 0x09 && !ZV_SpCharUtil::IsHardLineBreak(text[end]))
        ++end;
    double pixels = 0;
    int twips = 0;
    for (int at = 0; at < end;)
    {
        int length = 0;
        std::shared_ptr<const ZV_CharFormat> format = m_context->GetCharFormat(first + at, length);
        const int take = std::max(1, std::min(length, end - at));
        if (format && !format->hidden)
        {
            if (text[at] == 0x01 && length == 1)
            {
                // A picture: its size on the page.
                std::shared_ptr<const ZV_PictureProperties> picture = m_context->GetPictureProperties(first + at);
                if (picture && !picture->floating)
                    twips += picture->getFinalWidthInTwips();
            }
            else if (m_context->fontFactory())
                if (ORX::Smart_ptr<ZV_Font> font = m_context->fontFactory()->getFont(format->fontSpec, text + at, take))
                    pixels += font->ExactWidth(text + at, take);
        }
        at += take;
    }
    return twips + twipsOf(pixels);
}

unsigned ZV_RichTextTabRectangle::Layout(unsigned, unsigned, bool)
{
    m_length = 1;
    const unsigned short tab = 0x09;
    static const unsigned short spaces[2] = {0x20, 0x20};
    ORX::Smart_ptr<ZV_Font> font = fontFor(&tab, 1);
    if (m_context->isPaginatorOn())
    {
        if (font)
            setTextMetrics(*font);
        m_width = static_cast<unsigned>(std::max(0, tabWidth(m_leader)));
    }
    else if (font)
        setTextMetrics(*font, spaces, 2);
    return 1;
}

void ZV_RichTextBulletRectangle::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitBulletRectangle(*this);
}

unsigned ZV_RichTextBulletRectangle::Layout(unsigned, unsigned, bool)
{
    const int position = GetAbsBegCharPos();
    const float scale = m_context->GetIndentAndTabScaleFactor(position);
    ORX::Smart_ptr<ZV_Bullet> bullet = m_context->GetParagraphFormat(position)->bullet;
    if (!bullet)
        bullet = ORX::Smart_ptr<ZV_Bullet>(new ZV_Bullet());
    const int count = static_cast<int>(bullet->text.m_ulCount);
    const unsigned short none = 0;
    const unsigned short* text = count ? bullet->text.m_pBuffer : &none;
    if (m_context->fontFactory())
        if (ORX::Smart_ptr<ZV_Font> font = m_context->fontFactory()->getFont(bullet->fontSpec, text, count))
        {
            setTextMetrics(*font, text, count);
            // The line is as tall as its text: a bullet drawn from another
            // face (a symbol's) does not open it up.
            int length = 0;
            std::shared_ptr<const ZV_CharFormat> first = m_context->GetCharFormat(position, length);
            if (first && !first->hidden)
                if (ORX::Smart_ptr<ZV_Font> own = m_context->fontFactory()->getFont(first->fontSpec))
                {
                    // Above and below the baseline alike.
                    const int ascent = twipsOf(own->ExactAscent());
                    const int below = twipsOf(own->ExactLineHeight()) - ascent;
                    const int bulletBelow = static_cast<int>(m_height) - m_ascent;
                    m_ascent = std::min(m_ascent, ascent);
                    m_descent = std::min(m_descent, twipsOf(own->ExactDescent()));
                    m_height = static_cast<unsigned>(std::max(0, m_ascent + std::min(below, bulletBelow)));
                }
        }
    m_textWidth = m_width;
    m_width = static_cast<unsigned>(static_cast<float>(m_textWidth) + scale * static_cast<float>(bullet->gap));
    if (bullet->follow == ZV_Bullet::kFollowNothing)
        m_width = m_textWidth;
    else if (bullet->follow == ZV_Bullet::kFollowSpace && m_context->fontFactory())
    {
        const unsigned short space = 0x20;
        if (ORX::Smart_ptr<ZV_Font> font = m_context->fontFactory()->getFont(bullet->fontSpec, &space, 1))
            m_width = m_textWidth + static_cast<unsigned>(twipsOf(font->ExactWidth(&space, 1)));
    }
    else if (bullet->follow == ZV_Bullet::kFollowTab)
    {
        // The text begins at the first tab stop past the bullet; a hanging
        // indent (the paragraph's leading indent past the first line's
        // start) is one, and the default stops follow the paragraph's own.
        const ZV_RichTextLine* owner = line();
        std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(position);
        const int start = owner ? owner->GetLineIndent(position) : 0;
        const int end = start + static_cast<int>(m_textWidth);
        int stop = format->getNextTabStop(static_cast<int16_t>(std::max(-32768, std::min(end, 32767))));
        if (stop >= 0)
            stop = static_cast<int>(static_cast<float>(stop) * scale);
        const int hanging = static_cast<int>(static_cast<float>(format->leadingIndent) * scale);
        if (hanging > end && (stop < 0 || hanging < stop))
            stop = hanging;
        if (stop < 0)
        {
            const int step = std::max(1, static_cast<int>(static_cast<float>(
                                             m_context->adapter().GetDefaultTabWidth() > 0 ? m_context->adapter().GetDefaultTabWidth() : 720) * scale));
            stop = (std::max(0, end) / step + 1) * step;
        }
        m_width = static_cast<unsigned>(std::max(end, stop) - start);
    }
    m_length = 0;
    return 0;
}

int ZV_RichTextBulletRectangle::getBulletOffset() const
{
    const bool rtl = m_context->GetParagraphFormat(GetAbsBegCharPos())->rightToLeft != 0;
    return rtl ? static_cast<int>(m_width) - static_cast<int>(m_textWidth) : 0;
}

void ZV_RichTextPictureRectangle::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitPictureRectangle(*this);
}

bool ZV_RichTextPictureRectangle::isCropped() const
{
    if (m_left == m_right && m_top == m_bottom)
        return false;
    return !(m_right == m_left + static_cast<int>(m_uncroppedWidth) &&
             m_bottom == m_top + static_cast<int>(m_uncroppedHeight));
}

unsigned ZV_RichTextPictureRectangle::Layout(unsigned, unsigned width, bool force)
{
    unsigned length = 1;
    const int oldHeight = static_cast<int>(m_height);
    const int oldAscent = m_ascent;
    const int position = GetAbsBegCharPos();
    std::shared_ptr<const ZV_PictureProperties> props = m_context->GetPictureProperties(position);
    if (props->floating)
    {
        // Drawn at its place on the page: nothing in the line.
        m_width = 0;
        m_height = 0;
        m_ascent = 0;
        m_descent = 0;
        m_left = m_top = m_right = m_bottom = 0;
        m_uncroppedWidth = m_uncroppedHeight = 0;
        m_length = 1;
        return 1;
    }
    int w = props->getFinalWidthInTwips();
    int h = props->getFinalHeightInTwips();
    props->getCropping(m_left, m_top, m_right, m_bottom);
    int uw = props->getUncroppedWidthInTwips();
    int uh = props->getUncroppedHeightInTwips();
    const bool cropped = props->isCropped();
    const bool paged = m_context->isPaginatorOn();
    // A picture is laid out at its size on the page in both layouts, as the
    // text beside it is: it grows and shrinks with the text when the view
    // zooms (fixed pixels would keep it one size at every zoom).

    // The room left on the page.
    const ZV_RichTextLine* owner = line();
    const int usable = owner ? m_context->paginator().GetMainTextDrawAreaHeight(*owner) - owner->y() - 6 : 0x3FFFFFFF;
    const int room = usable;
    if (room < h)
    {
        if (!force)
            length = 0;
        else
            h = std::max(1, room);
    }
    const int leading = owner ? m_context->GetParagraphFormat(owner->GetAbsBegCharPos())->leadingIndent : 0;
    const int available = static_cast<int>(width) - leading - 1;
    if (length && static_cast<unsigned>(available) < static_cast<unsigned>(w))
    {
        if (!force)
            length = 0;
        else if (paged)
            w = std::max(1, available);
        else
        {
            // Scaled as a whole to the width, never below 1 twip.
            const double f = static_cast<double>(width) / static_cast<double>(w);
            auto scale = [f](int v) { return static_cast<int>(0.5 + v * f); };
            w = std::max(1, scale(w));
            h = std::max(1, scale(h));
            if (cropped)
            {
                const Rectangle<kLayoutSpace> r(scale(m_left), scale(m_top), scale(m_right), scale(m_bottom));
                m_left = r.left;
                m_top = r.top;
                m_right = r.right;
                m_bottom = r.bottom;
                uw = scale(uw);
                uh = scale(uh);
            }
        }
    }
    m_width = static_cast<unsigned>(std::max(1, w));
    const int height = std::max(1, h) + 6 + (oldHeight - oldAscent);
    m_height = static_cast<unsigned>(height);
    m_ascent = height;
    m_descent = 0;
    m_uncroppedWidth = static_cast<unsigned>(std::max(0, uw));
    m_uncroppedHeight = static_cast<unsigned>(std::max(0, uh));
    m_length = static_cast<int>(length);
    return length;
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextLeafRectangleFactory::createLeaf(int offset, ZV_RichTextLine& line, int x,
                                                                         int y)
{
    return createLeaf(offset, line, x, y, line.context()->provider().GetCharAtPos(line.GetAbsBegCharPos() + offset));
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextLeafRectangleFactory::createLeaf(int offset, ZV_RichTextLine& line, int x,
                                                                         int y, unsigned short c)
{
    ZV_RichTextLayoutContext& context = *line.context();
    const int position = line.GetAbsBegCharPos() + offset;
    // A placeholder of kept content may stand for a shape in its line,
    // which the provider gives as a picture's character.
    if (c == 0x8709)
        c = context.provider().GetCharAtPos(position);
    // A picture formatted hidden (how Word keeps the pictures of picture
    // bullets) is a hidden character: it takes no room and draws nothing.
    if (c == 0x01 && context.GetCharRunLength(position) == 1)
    {
        const std::shared_ptr<const ZV_CharFormat> format = context.GetCharFormat(position);
        if (!format || !format->hidden)
            return ZV_RichTextLayoutSegment::Ptr(new ZV_RichTextPictureRectangle(offset, &line, x, y));
    }
    if (c == 0x09)
        return ZV_RichTextLayoutSegment::Ptr(new ZV_RichTextTabRectangle(offset, &line, x, y));
    return ZV_RichTextLayoutSegment::Ptr(new ZV_RichTextLineRectangle(offset, &line, x, y));
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextLeafRectangleFactory::createBullet(int offset, ZV_RichTextLine& line, int x,
                                                                           int y)
{
    const bool pageBreak = line.IsFirstCharInParagraphBreak();
    if (!((line.IsFirstLineInParagraph() && !pageBreak) || (line.IsSecondLineInParagraph() && pageBreak)))
        return ZV_RichTextLayoutSegment::Ptr();
    ZV_RichTextLayoutSegment* paragraph = line.parent();
    const int start = paragraph ? paragraph->GetAbsBegCharPos() : line.GetAbsBegCharPos();
    if (!line.context()->GetParagraphFormat(start)->hasBullet)
        return ZV_RichTextLayoutSegment::Ptr();
    return ZV_RichTextLayoutSegment::Ptr(new ZV_RichTextBulletRectangle(offset, &line, x, y));
}

} // namespace RTEngine
} // namespace ORX
