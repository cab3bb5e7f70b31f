#include "engines/richtext/ZV_RichTextLine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_SoftLineBreaker.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

namespace {

const int kMaxMeasured = 300;

ZV_RichTextLeafRectangle* asLeaf(const ZV_RichTextLayoutSegment::Ptr& segment)
{
    return static_cast<ZV_RichTextLeafRectangle*>(segment.get());
}

// The marks that end a paragraph or a table cell.
bool endsParagraphOrCell(unsigned short c)
{
    return c == 0x0D || c == 0x2029 || c == 0x07;
}

} // namespace

ZV_RichTextLine::ZV_RichTextLine(int relativeBegin, ZV_RichTextLayoutSegment* paragraph, int x, int y)
    : ZV_RichTextLayoutSegment(relativeBegin, paragraph, x, y), m_ascent(0)
{
}

void ZV_RichTextLine::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitLine(*this);
}

ZV_RichTextParagraph* ZV_RichTextLine::paragraph() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).paragraph;
}

bool ZV_RichTextLine::addChild(const Ptr& leaf)
{
    if (!ZV_RichTextLayoutSegment::addChild(leaf))
        return false;
    if (leaf->IsHidden() || !leaf->isLeaf())
        return true;
    const ZV_RichTextLeafRectangle* l = asLeaf(leaf);
    m_width += l->width();
    // Signed: a raised leaf's ascent may exceed its height.
    const int descent = std::max({0, static_cast<int>(m_height) - m_ascent, static_cast<int>(l->height()) - l->ascent()});
    m_ascent = std::max(m_ascent, l->ascent());
    m_height = static_cast<unsigned>(m_ascent + descent);
    return true;
}

unsigned ZV_RichTextLine::MultipleSpacingAmount(unsigned amount, int denominator)
{
    if (denominator <= 0)
        return amount;
    const unsigned single = static_cast<unsigned>(denominator);
    return amount == 0 ? single : std::max(amount, single / 2);
}

bool ZV_RichTextLine::IsFirstLineInParagraph() const
{
    return m_parent && m_parent->children().size() + static_cast<size_t>(m_waitingBefore) == 0;
}

bool ZV_RichTextLine::IsSecondLineInParagraph() const
{
    return m_parent && m_parent->children().size() + static_cast<size_t>(m_waitingBefore) == 1;
}

bool ZV_RichTextLine::IsFirstCharInParagraphBreak() const
{
    const int start = m_parent ? m_parent->GetAbsBegCharPos() : GetAbsBegCharPos();
    return m_context->provider().GetCharAtPos(start) == 0x0C && !IsInTable();
}

bool ZV_RichTextLine::IsFormattingMark(unsigned short ch)
{
    return ch == 0x0000 || ch == 0x001F || ch == 0x0A00 || ch == 0xF0B7;
}

void ZV_RichTextLine::FillFormattingMarksPosVector(std::vector<int>& marks, int count) const
{
    std::vector<unsigned short> text(static_cast<size_t>(std::max(count, 0)));
    const int copied = count > 0 ? m_context->provider().CopyText(GetAbsBegCharPos(), text.data(), count) : 0;
    for (int i = 0; i < copied; ++i)
        if (IsFormattingMark(text[static_cast<size_t>(i)]))
            marks.push_back(i);
}

int ZV_RichTextLine::GetLeafRectangMaxLengh(const std::vector<int>& marks, int count, int offset)
{
    for (int mark : marks)
    {
        if (mark == offset)
            return 1;
        if (mark > offset)
            return mark - offset;
    }
    return count;
}

int ZV_RichTextLine::GetLineIndent(int position) const
{
    const float scale = m_context->GetIndentAndTabScaleFactor(position);
    const int start = m_parent ? m_parent->GetAbsBegCharPos() : GetAbsBegCharPos();
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(start);
    int indent = static_cast<int>(static_cast<float>(format->leadingIndent) * scale);
    // After a page break that begins the paragraph, the text's first line
    // is indented as a first line (and carries the paragraph's bullet).
    if (IsFirstLineInParagraph() || (IsSecondLineInParagraph() && IsFirstCharInParagraphBreak()))
        indent += static_cast<int>(static_cast<float>(format->firstLineIndent) * scale);
    const int maximum = m_context->getMaxDefaultIndentInTwips();
    return indent != 0 && indent > maximum ? maximum : indent;
}

unsigned ZV_RichTextLine::CalculateLineLength(unsigned width, unsigned first, int maximum, bool& forced,
                                              std::vector<unsigned short>* copied)
{
    if (copied)
        return calculateLineLength(width, first, maximum, forced, *copied);
    std::vector<unsigned short> text;
    return calculateLineLength(width, first, maximum, forced, text);
}

unsigned ZV_RichTextLine::calculateLineLength(unsigned width, unsigned first, int maximum, bool& forced,
                                              std::vector<unsigned short>& text)
{
    // Widths are kept unrounded while the line fills: whole pixels per run
    // would let a line of several runs run past its width by a pixel a run.
    const double twipsPerPixel = m_context->HorizontalPixelsToTwips(1000, false) / 1000.0;
    double pixels = twipsPerPixel > 0 ? static_cast<double>(width) / twipsPerPixel : 0.0;
    // The text is read kMaxMeasured units at a time, the next part only
    // when all read so far fits: deleted or hidden text takes no room, so
    // a line can hold more characters than one part.
    text.clear();
    uint32_t count = 0;
    bool ended = maximum <= 0;
    // A page break in a table cell ends no line (it is hidden there).
    const bool inTable = IsInTable();
    auto markStaysOnBreak = [&]() {
        const std::shared_ptr<ZV_ParagraphFormat> format =
            m_context->GetParagraphFormat(m_parent ? m_parent->GetAbsBegCharPos() : static_cast<int>(first));
        return format && format->markStaysOnPageBreakLine;
    };
    auto readMore = [&]() {
        if (ended || static_cast<int64_t>(count) >= maximum)
            return false;
        const int wanted = static_cast<int>(std::min<int64_t>(int64_t(maximum) - count, kMaxMeasured));
        const uint32_t at = count;
        text.resize(at + static_cast<size_t>(wanted));
        const int got = std::min(
            wanted, std::max(0, m_context->provider().CopyText(static_cast<int>(first + at), text.data() + at, wanted)));
        text.resize(at + static_cast<size_t>(got));
        if (got < wanted)
            ended = true;
        if (got == 0)
            return false;
        count = at + static_cast<uint32_t>(got);
        for (uint32_t from = at, afterBreak = 0;
             from < count && ZV_SpCharUtil::IsHardLineBreakerPresent(text.data() + from, count - from, afterBreak);
             from += afterBreak)
        {
            // A paragraph mark before the paragraph's end is a deleted one
            // the paragraph was joined over (the provider's final view): it
            // ends no line.
            const unsigned short mark = text[from + afterBreak - 1];
            if (mark == 0x2029 && static_cast<int64_t>(from + afterBreak) < maximum)
                continue;
            if (!inTable || (mark != 0x0C && mark != 0x0E))
            {
                count = from + afterBreak;
                // The mark of a paragraph that a column break ends stays on
                // the break's line: the next paragraph begins the next
                // column, as LibreOffice lays it out.
                // So does the mark after a page break where the document
                // keeps it there: the next paragraph begins the next page.
                if ((mark == 0x0E || (mark == 0x0C && markStaysOnBreak())) && int64_t(count) + 1 == maximum &&
                    count < text.size() && endsParagraphOrCell(text[count]))
                    ++count;
                ended = true;
                break;
            }
        }
        return true;
    };
    readMore();

    uint32_t total = 0;
    bool afterPartial = false;
    int position = static_cast<int>(first);
    // The inserted symbols on the line and the characters drawn for them:
    // lines break around what is drawn ("160°C" stays whole), not around
    // the character that stands for it in the text.
    std::vector<std::pair<uint32_t, unsigned short>> symbols;
    // Text measured after a tab continues a line that already holds the
    // text before the tab: the line may end right after the tab, so a word
    // that does not fit there moves whole to the next line, as one at the
    // start of a line only is cut.
    const bool continues = static_cast<int>(first) > GetAbsBegCharPos();
    // A first character wider than the line goes on it alone, and the mark
    // that ends its paragraph or cell right after it hangs past it there,
    // as after any text (a "+" in a narrow cell is one line, not two).
    // After a tab nothing is forced: spaces and the closing mark hang past
    // the end, anything else waits for the next line.
    auto alone = [&]() -> unsigned {
        if (continues)
        {
            uint32_t hanging = 0;
            while (hanging < count && text[hanging] == 0x20)
                ++hanging;
            if (hanging < count && endsParagraphOrCell(text[hanging]))
                ++hanging;
            return hanging;
        }
        forced = true;
        if (count < 2)
            readMore();
        return count >= 2 && endsParagraphOrCell(text[1]) ? 2u : 1u;
    };
    while (total < count || readMore())
    {
        int runLength = 0;
        std::shared_ptr<const ZV_CharFormat> format = m_context->GetCharFormat(position, runLength);
        // A run of no characters counts as one, so that the line advances.
        const uint32_t run = static_cast<uint32_t>(std::max(1, runLength));
        const uint32_t take = std::min(run, count - total);
        if (format->hidden)
        {
            // Hidden characters take no room on the line.
            total += take;
            position += static_cast<int>(take);
            continue;
        }
        // A check box or an inserted symbol: as wide as its leaf lays it
        // out (the box's room, the symbol's glyph), not as its character.
        unsigned short symbol[ZV_CharFormat::kMarkUnits];
        const int symbolLength = ZV_RichTextLeafRectangle::symbolUnits(*format, symbol);
        if (take == 1 && (format->checkBox != 0 || symbolLength > 0))
        {
            double drawn = 0;
            if (format->checkBox != 0)
                drawn = twipsPerPixel > 0 ? format->fontSpec.size * 13 / 10 / twipsPerPixel : 0.0;
            else if (m_context->fontFactory())
                if (ORX::Smart_ptr<ZV_Font> glyph =
                        m_context->fontFactory()->getFont(format->fontSpec, symbol, symbolLength))
                    drawn = glyph->ExactWidth(symbol, symbolLength);
            if (drawn > pixels)
            {
                if (position == static_cast<int>(first))
                    return alone();
                break;
            }
            pixels -= drawn;
            if (symbolLength == 1 && format->checkBox == 0)
                symbols.emplace_back(total, format->symbol == 0x2011 ? 0x2011 : symbol[0]);
            ++total;
            ++position;
            afterPartial = false;
            continue;
        }
        const unsigned short* piece = text.data() + total;
        ORX::Smart_ptr<ZV_Font> font = m_context->fontFactory()
                                           ? m_context->fontFactory()->getFont(format->fontSpec, piece,
                                                                               static_cast<int>(take))
                                           : ORX::Smart_ptr<ZV_Font>();
        double remaining = 0;
        const uint32_t fit =
            font ? static_cast<uint32_t>(
                       std::max(0, font->ExactTextCount(piece, static_cast<int>(take), pixels, remaining)))
                 : take;
        if (fit == 0 && position == static_cast<int>(first))
            return alone();
        const uint32_t contribution = std::min(take, fit);
        total += contribution;
        // A word that fits with the spaces after it not fitting: the spaces
        // hang past the end of the line, as word processors let them, and
        // the word stays on this line.
        if (contribution > 0 && contribution < take && piece[contribution] == 0x20 && !afterPartial)
        {
            while (total < count && text[total] == 0x20)
                ++total;
            break;
        }
        if (contribution == 0)
            break;
        // What follows a run that fitted only partly is measured on its own.
        afterPartial = contribution < take;
        if (font)
            pixels -= font->ExactWidth(piece, static_cast<int>(contribution));
        position += static_cast<int>(contribution);
    }
    // The mark that ends the paragraph or the cell goes on the line of the
    // text before it, hanging past the end as spaces do: it never wraps to
    // a line of its own, nor takes the last word with it.
    if (total != count && total > 0 && endsParagraphOrCell(text[total]))
        ++total;
    if (total != count && total > 0)
    {
        const unsigned short last = text[total - 1];
        ZV_EnglishLineBreaker breaker;
        if (!breaker.IsSoftLineBreak(last) && !ZV_SpCharUtil::IsHardLineBreak(last))
        {
            std::vector<unsigned short> drawn;
            if (!symbols.empty())
            {
                drawn.assign(text.begin(), text.begin() + total);
                for (const std::pair<uint32_t, unsigned short>& sym : symbols)
                    if (sym.first < total)
                        drawn[sym.first] = sym.second;
            }
            const uint32_t at = breaker.BreakLine(symbols.empty() ? text.data() : drawn.data(), total);
            // No break inside the text: after a tab the line ends at the
            // tab; at the line's start the word is cut where the width ends.
            if (at != 0 || continues)
                total = at;
        }
    }
    forced = false;
    return total;
}

unsigned ZV_RichTextLine::Layout(unsigned width, int paragraphLength)
{
    const int first = GetAbsBegCharPos();
    m_laidWidth = static_cast<int>(width);
    m_width = static_cast<unsigned>(std::max({0, GetLineIndent(first), m_wrapLeft}));
    if (Ptr bullet = ZV_RichTextLeafRectangleFactory::createBullet(0, *this, static_cast<int>(m_width), 0))
    {
        asLeaf(bullet)->Layout(0, width, false);
        addChild(bullet);
    }
    const int r = paragraphLength - m_relativeBegin;
    bool forced = false;
    if (width < m_width)
    {
        m_width = width / 2;
        forced = true;
    }
    std::vector<unsigned short> text;
    int remaining =
        static_cast<int>(CalculateLineLength(width - m_width, static_cast<unsigned>(first), r, forced, &text));
    std::vector<int> marks;
    // The marks among the characters the line takes, from the text read to
    // measure it (read again only when the line took more than was read).
    if (remaining <= static_cast<int>(text.size()))
    {
        // Marks are below U+0020 or one of two others: the text is passed
        // over up to the next such unit.
        const uint32_t taken = static_cast<uint32_t>(remaining);
        for (uint32_t i = ZV_SpCharUtil::FindControlOr(text.data(), taken, 0x0A00, 0xF0B7); i < taken;
             i += 1 + ZV_SpCharUtil::FindControlOr(text.data() + i + 1, taken - i - 1, 0x0A00, 0xF0B7))
            if (IsFormattingMark(text[i]))
                marks.push_back(static_cast<int>(i));
    }
    else
        FillFormattingMarksPosVector(marks, remaining);

    // A justified line has a leaf per word, its spaces included, so that
    // the room left can go between the words.
    const int paragraphStart = m_parent ? m_parent->GetAbsBegCharPos() : first;
    std::shared_ptr<ZV_ParagraphFormat> paragraphFormat = m_context->GetParagraphFormat(paragraphStart);
    const bool justified =
        paragraphFormat->alignment == ZV_ParagraphFormat::kAlignJustify && !paragraphFormat->rightToLeft;

    int offset = 0;
    bool placedAny = false;
    // Whether a leaf that shows has gone on the line.
    bool shown = false;
    while (remaining > 0)
    {
        // The leaf's first character, from the text read to measure the line.
        const unsigned short c = static_cast<size_t>(offset) < text.size()
                                     ? text[static_cast<size_t>(offset)]
                                     : m_context->provider().GetCharAtPos(first + offset);
        Ptr leaf = ZV_RichTextLeafRectangleFactory::createLeaf(offset, *this, static_cast<int>(m_width), 0, c);
        ZV_RichTextLeafRectangle* l = asLeaf(leaf);
        int maximum = marks.empty() ? remaining : GetLeafRectangMaxLengh(marks, remaining, offset);
        if (justified)
        {
            // The word from offset and the spaces after it.
            size_t end = static_cast<size_t>(offset);
            const size_t known = std::min(text.size(), static_cast<size_t>(offset + maximum));
            while (end < known && text[end] != 0x20)
                ++end;
            while (end < known && text[end] == 0x20)
                ++end;
            if (end < known && end > static_cast<size_t>(offset))
                maximum = static_cast<int>(end) - offset;
        }
        const unsigned room = width > m_width ? width - m_width : 0;
        int placed = static_cast<int>(l->Layout(static_cast<unsigned>(maximum), room, false));
        if (placed == 0 && !placedAny)
            placed = static_cast<int>(l->Layout(static_cast<unsigned>(maximum), room, true));
        if (placed == 0 || placed > remaining)
            break;
        // Trailing spaces may hang past the end: the leaf's width without
        // them matters only when the whole leaf does not fit (measuring
        // them again costs a copy of the text and a look-up of its font).
        const bool endMark = placed == 1 && endsParagraphOrCell(c);
        const bool overflows = m_width + l->width() > width;
        if (!forced && overflows && !(endMark && placedAny) &&
            m_width + l->width() - l->TrailingSpaceWidth() > width)
            break;
        // The mark ending a paragraph or a cell after text on its line adds
        // its width but not its height: a mark set larger than the text
        // makes the line no taller, as LibreOffice lays it out. A mark
        // past the end hangs there and adds no width either.
        if (endMark && shown && !leaf->IsHidden())
        {
            ZV_RichTextLayoutSegment::addChild(leaf);
            if (!overflows)
                m_width += l->width();
        }
        else if (!(placed == 1 && IsFormattingMark(c)))
        {
            addChild(leaf);
            shown = shown || (!leaf->IsHidden() && leaf->height() > 0);
        }
        placedAny = true;
        remaining -= placed;
        offset += placed;
        // What fits after a tab depends on the tab's width: measure again,
        // from the tab on, within what is left of the paragraph.
        if (placed == 1 && c == 0x09 && width >= m_width)
            remaining = static_cast<int>(
                CalculateLineLength(width - m_width, static_cast<unsigned>(first + offset), r - offset, forced));
    }
    if (offset == 0 && r > 0)
    {
        // Nothing fitted even forced: one character goes on the line anyway,
        // so that the rest of the paragraph is still laid out.
        Ptr leaf = ZV_RichTextLeafRectangleFactory::createLeaf(0, *this, static_cast<int>(m_width), 0);
        if (asLeaf(leaf)->Layout(1, width, true) > 0)
            addChild(leaf);
        offset = 1;
    }
    m_length = offset;
    // A cell's last line that shows nothing (its text and mark a tracked
    // deletion) keeps the height of its mark: a cell is never empty of
    // lines, as LibreOffice lays it out.
    const ZV_RichTextTableCell* cell =
        m_parent ? ZV_RichTextLayoutSegmentTypeCast(m_parent->parent()).get<ZV_RichTextTableCell>() : nullptr;
    if (m_height == 0 && cell && offset == r && m_parent->relativeBegin() + paragraphLength == cell->length() &&
        !m_children.empty() && m_children.back()->isLeaf() && m_children.back()->length() == 1 &&
        endsParagraphOrCell(m_context->provider().GetCharAtPos(m_children.back()->GetAbsBegCharPos())))
    {
        const ZV_RichTextLeafRectangle* mark = asLeaf(m_children.back());
        m_ascent = mark->ascent();
        m_height = mark->height();
    }
    // Spaces and tabs add nothing to the height of a paragraph's first line
    // when it shows other text or a picture (a run of spaces set larger than
    // the words around it, or before a picture, leaves the line as tall as
    // the rest), as LibreOffice lays out Word's documents; a first line of
    // nothing but spaces and tabs keeps their height, and on the lines after
    // the first (wrapped or after a manual line break) spaces and tabs count
    // as the text does. Marks ending the line count as neither.
    enum class Part { None, Blank, Content };
    const auto partOf = [this](const Ptr& leaf) {
        if (leaf->IsHidden() || !leaf->isLeaf() || leaf->length() <= 0)
            return Part::None;
        const ZV_RichTextLayoutSegmentTypeCast kind(leaf.get());
        if (kind.tabRectangle)
            return Part::Blank;
        if (!kind.lineRectangle)
            return Part::Content;
        bool blank = true;
        bool mark = leaf->length() == 1;
        for (int k = 0; k < leaf->length() && (blank || mark); ++k)
        {
            const unsigned short u = m_context->provider().GetCharAtPos(leaf->GetAbsBegCharPos() + k);
            blank = blank && u == 0x20;
            mark = mark && endsParagraphOrCell(u);
        }
        return mark ? Part::None : (blank ? Part::Blank : Part::Content);
    };
    bool blanks = false;
    bool content = false;
    for (const Ptr& leaf : m_children)
    {
        const Part part = partOf(leaf);
        blanks = blanks || part == Part::Blank;
        content = content || (part == Part::Content && leaf->height() > 0);
    }
    const bool firstLine = IsFirstLineInParagraph() || (IsSecondLineInParagraph() && IsFirstCharInParagraphBreak());
    if (blanks && content && firstLine)
    {
        m_ascent = 0;
        m_height = 0;
        for (const Ptr& leaf : m_children)
        {
            if (partOf(leaf) != Part::Content)
                continue;
            const ZV_RichTextLeafRectangle* l = asLeaf(leaf);
            const int descent =
                std::max({0, static_cast<int>(m_height) - m_ascent, static_cast<int>(l->height()) - l->ascent()});
            m_ascent = std::max(m_ascent, l->ascent());
            m_height = static_cast<unsigned>(m_ascent + descent);
        }
    }
    // A line of nothing but pictures and the marks that end it is as tall
    // as its pictures, as LibreOffice lays it out: the depth of the mark's
    // font below the baseline adds nothing.
    bool pictures = false;
    bool others = false;
    unsigned tallest = 0;
    for (const Ptr& leaf : m_children)
    {
        if (leaf->IsHidden() || !leaf->isLeaf())
            continue;
        if (ZV_RichTextLayoutSegmentTypeCast(leaf.get()).pictureRectangle)
        {
            pictures = true;
            tallest = std::max(tallest, leaf->height());
            continue;
        }
        for (int k = 0; k < leaf->length() && !others; ++k)
        {
            const unsigned short u = m_context->provider().GetCharAtPos(leaf->GetAbsBegCharPos() + k);
            others = !(u == 0x2029 || u == 0x0D || u == 0x0B || u == 0x2028 || u == 0x07);
        }
        if (others)
            break;
    }
    if (pictures && !others && tallest > 0)
    {
        m_ascent = static_cast<int>(tallest);
        m_height = tallest;
    }
    // Every line of a justified paragraph but its last is spread, and but
    // one ended by a manual break unless the document spreads those too.
    m_justified = false;
    if (justified && offset < r && offset > 0)
    {
        const unsigned short last = static_cast<size_t>(offset) <= text.size()
                                        ? text[static_cast<size_t>(offset - 1)]
                                        : m_context->provider().GetCharAtPos(first + offset - 1);
        const bool broken = last == 0x2028 || last == 0x0B || last == 0x0C || last == 0x0E || last == 0x2029;
        m_justified = !broken || (last != 0x2029 && paragraphFormat->justifyLinesEndingInBreak);
        // Nothing shown after the line but the paragraph's mark (the rest a
        // tracked deletion or hidden text): it is the last line shown, not
        // spread.
        if (m_justified && hiddenToParagraphEnd(first + offset, first + r - 1))
            m_justified = false;
    }
    // An exactly spaced line is as tall as its spacing, its baseline four
    // fifths of the way down, as LibreOffice sets Word's exact spacing (the
    // room the text does not take lies above it).
    if (paragraphFormat->lineSpacingMethod == ZV_ParagraphFormat::kSpacingExactly && paragraphFormat->lineSpacing > 0 &&
        m_height > 0)
    {
        m_height = paragraphFormat->lineSpacing;
        m_ascent = static_cast<int>(paragraphFormat->lineSpacing) * 4 / 5;
    }
    // A line lower than its at-least spacing is raised to it with the room
    // above its text, as LibreOffice and Word set it: the baseline moves
    // down by what is added (a 10-point line spaced at least 15 points sat
    // 3.5 points high, the room below it).
    else if (paragraphFormat->lineSpacingMethod == ZV_ParagraphFormat::kSpacingAtLeast && m_height > 0 &&
             paragraphFormat->lineSpacing > m_height)
    {
        m_ascent += static_cast<int>(paragraphFormat->lineSpacing - m_height);
        m_height = paragraphFormat->lineSpacing;
    }
    // A line spaced at less than a single line is as low as its spacing
    // makes it, as LibreOffice sets Word's lines: the first of a paragraph
    // with its baseline four fifths of the way down, as exactly spaced
    // lines, a later one with its text's depth kept below the baseline (the
    // room taken from above it). A half-spaced 10-point line after a
    // 16-point one sat 2.4 points high.
    else if (paragraphFormat->lineSpacingMethod == ZV_ParagraphFormat::kSpacingMultiple && m_height > 0)
    {
        const int denominator = m_context->provider().MultipleSpacingDenominator();
        const unsigned amount = MultipleSpacingAmount(paragraphFormat->lineSpacing, denominator);
        if (denominator > 0 && amount < static_cast<unsigned>(denominator))
        {
            const unsigned shrunk = std::max(1u, m_height * amount / static_cast<unsigned>(denominator));
            if (IsFirstLineInParagraph())
                m_ascent = static_cast<int>(shrunk) * 4 / 5;
            else
                m_ascent -= static_cast<int>(m_height - shrunk);
            m_height = shrunk;
        }
    }
    close(width);
    return static_cast<unsigned>(offset);
}

bool ZV_RichTextLine::hiddenToParagraphEnd(int from, int end) const
{
    for (int at = from; at < end;)
    {
        int run = 0;
        std::shared_ptr<const ZV_CharFormat> format = m_context->GetCharFormat(at, run);
        if (!format)
            return false;
        run = std::max(std::min(run, end - at), 1);
        // Spaces shown among the hidden text draw nothing either.
        if (!format->hidden)
            for (int k = 0; k < run; ++k)
                if (m_context->provider().GetCharAtPos(at + k) != 0x20)
                    return false;
        at += run;
    }
    return true;
}

void ZV_RichTextLine::justify(unsigned width)
{
    // The last leaf that shows; its trailing spaces hang past the end.
    size_t lastShown = m_children.size();
    for (size_t i = m_children.size(); i-- > 0;)
        if (!m_children[i]->IsHidden() && m_children[i]->isLeaf())
        {
            lastShown = i;
            break;
        }
    if (lastShown == m_children.size())
        return;
    const unsigned trailing = asLeaf(m_children[lastShown])->TrailingSpaceWidth();
    const int used = static_cast<int>(m_width) - static_cast<int>(trailing);
    const int slack = static_cast<int>(width) - used;
    if (slack <= 0)
        return;
    // The gaps: words ended by a space, after the last tab.
    size_t from = 0;
    for (size_t i = 0; i < lastShown; ++i)
        if (ZV_RichTextLayoutSegmentTypeCast(m_children[i].get()).tabRectangle)
            from = i + 1;
    std::vector<size_t> gaps;
    ZV_iRichTextProvider& provider = m_context->provider();
    const int first = GetAbsBegCharPos();
    for (size_t i = from; i < lastShown; ++i)
    {
        const Ptr& leaf = m_children[i];
        if (leaf->IsHidden() || !ZV_RichTextLayoutSegmentTypeCast(leaf.get()).lineRectangle || leaf->length() <= 0)
            continue;
        if (provider.GetCharAtPos(first + leaf->relativeBegin() + leaf->length() - 1) == 0x20)
            gaps.push_back(i);
    }
    if (gaps.empty())
        return;
    const long long n = static_cast<long long>(gaps.size());
    int shift = 0;
    size_t g = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->setX(m_children[i]->x() + shift);
        if (g < gaps.size() && gaps[g] == i)
        {
            const int share = static_cast<int>(slack * static_cast<long long>(g + 1) / n - slack * static_cast<long long>(g) / n);
            asLeaf(m_children[i])->widen(static_cast<unsigned>(share));
            shift += share;
            ++g;
        }
    }
    m_width += static_cast<unsigned>(shift);
}

void ZV_RichTextLine::close(unsigned width)
{
    for (const Ptr& leaf : m_children)
        asLeaf(leaf)->close();
    if (m_justified)
    {
        justify(width);
        m_x = 0;
        return;
    }
    const int slack = static_cast<int>(width) - static_cast<int>(m_width);
    if (slack <= 0)
        return;
    const int start = m_parent ? m_parent->GetAbsBegCharPos() : GetAbsBegCharPos();
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(start);
    const int used = static_cast<int>(m_width);
    if (format->rightToLeft)
    {
        // Mirrored within the room the line has: beside a shape on its
        // left (wrapLeft past its indent) the text keeps right of the
        // shape, where mirrored about the line's start it ran over it.
        const int beside =
            m_wrapLeft > 0 ? std::max(0, m_wrapLeft - std::max(0, GetLineIndent(GetAbsBegCharPos()))) : 0;
        for (const Ptr& leaf : m_children)
            leaf->setX(beside + used - static_cast<int>(leaf->width()) - leaf->x());
        m_x = format->alignment == ZV_ParagraphFormat::kAlignLeft ? slack
              : format->alignment == ZV_ParagraphFormat::kAlignCentre ? slack / 2
                                                                     : 0;
    }
    else
        m_x = format->alignment == ZV_ParagraphFormat::kAlignRight ? slack
              : format->alignment == ZV_ParagraphFormat::kAlignCentre ? slack / 2
                                                                     : 0;
    m_width = static_cast<unsigned>(used + m_x);
}

bool ZV_RichTextLine::GetCharPosition(unsigned& offset, unsigned x) const
{
    if (x >= m_width)
    {
        offset = static_cast<unsigned>(m_length);
        return false;
    }
    for (const Ptr& leaf : m_children)
    {
        const int dx = static_cast<int>(x) - leaf->x();
        if (dx >= 0 && dx < static_cast<int>(leaf->width()))
        {
            unsigned index = 0;
            asLeaf(leaf)->GetCharPosition(index, static_cast<unsigned>(dx));
            offset = index + static_cast<unsigned>(leaf->relativeBegin());
            break;
        }
    }
    return true;
}

} // namespace RTEngine
} // namespace ORX
