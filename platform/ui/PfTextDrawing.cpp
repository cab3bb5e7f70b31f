/*
 * Breaks UTF-16 text into lines for a font and a width, shortens lines that are too wide, and
 * measures or draws the result. layout is the centre: it splits the text at line feeds, shapes a
 * paragraph into a Shaped, has wrap cut it into pieces and passes them through truncated; measure
 * and draw both work from its lines. Pieces are [begin, end) offsets in UTF-16 units, and their
 * widths are differences of prefix sums, so trying many cuts needs no new shaping. Finished
 * strings are measured by the font face instead. The break iterator, one per thread, is the state
 * kept between calls.
 */
#include "platform/ui/PfTextDrawing.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace pf {

namespace {

const char16_t kEllipsis = u'\u2026';

// One paragraph shaped once: widths of its pieces by summed advances.
struct Shaped
{
    // A reference, not a copy: the string must outlive the Shaped, so callers keep the paragraph
    // in a variable of their own.
    const std::u16string& text;
    std::vector<double> prefix; // advances summed up to each unit
    Shaped(const std::u16string& t, const Font& font) : text(t), prefix(t.size() + 1, 0)
    {
        pg::Font::Shaping shaping;
        if (font.face() && !t.empty())
            font.face()->shape(reinterpret_cast<const uint16_t*>(t.data()), t.size(), shaping);
        // Units without an advance count as 0 wide, so a font with no face gives a paragraph of
        // width 0 and prefix still has size + 1 entries.
        for (size_t i = 0; i < t.size(); ++i)
            prefix[i + 1] = prefix[i] + (i < shaping.advances.size() ? shaping.advances[i] : 0);
    }
    double width(size_t a, size_t b) const
    {
        // Ends past the text are clamped and an empty or reversed range is 0 wide, so callers need
        // not check their offsets first.
        b = std::min(b, text.size());
        return b > a ? prefix[b] - prefix[a] : 0;
    }
};

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

bool isTrail(char16_t c)
{
    // The low half of a surrogate pair: a cut just before it would split one character in two.
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The end of a piece without its trailing spaces.
size_t trimEnd(const std::u16string& t, size_t a, size_t b)
{
    while (b > a && isSpace(t[b - 1]))
        --b;
    return b;
}

// Line break opportunities of a paragraph (positions after which a line may
// end), from ICU.
std::vector<size_t> breakOpportunities(const std::u16string& t)
{
    std::vector<size_t> out;
    UErrorCode status = U_ZERO_ERROR;
    // Made at the first call on a thread and used again after that. If that creation failed, the
    // pointer stays null and paragraphs on this thread get their end as the sole break.
    thread_local std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (!it || U_FAILURE(status))
    {
        out.push_back(t.size());
        return out;
    }
    // Aliases the characters of t without copying them, so the iterator may use this text only
    // while t lives.
    icu::UnicodeString text(false, t.data(), int32_t(t.size()));
    it->setText(text);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        out.push_back(size_t(p));
    it->setText(icu::UnicodeString()); // drop the alias of t
    // wrap relies on the last break being the end of the text: without it the tail would have no
    // position to end at.
    if (out.empty() || out.back() != t.size())
        out.push_back(t.size());
    return out;
}

// The longest prefix of [a, b) that fits (at least one character).
size_t fitCharacters(const Shaped& s, size_t a, size_t b, double width)
{
    size_t end = a;
    double w = 0;
    while (end < b)
    {
        size_t next = end + 1;
        while (next < b && isTrail(s.text[next]))
            ++next;
        // Adds up character by character. With advances of 10 and a width of 25, two characters
        // make 20, the third makes 30 and the piece ends after two.
        w += s.width(end, next);
        // The first character is taken even when it is too wide. wrap needs this: a piece of no
        // length would keep its loop from ever ending.
        if (w > width && end > a)
            break;
        end = next;
    }
    return end;
}

// Wrapped lines of one paragraph as [begin, end) pieces.
std::vector<std::pair<size_t, size_t>> wrap(const Shaped& s, double width, bool words)
{
    std::vector<std::pair<size_t, size_t>> lines;
    const std::u16string& t = s.text;
    if (t.empty())
    {
        // An empty paragraph still takes a line, so blank lines keep their height.
        lines.emplace_back(0, 0);
        return lines;
    }
    std::vector<size_t> breaks;
    if (words)
        breaks = breakOpportunities(t);
    size_t start = 0;
    size_t bi = 0;
    while (start < t.size())
    {
        size_t end = start;
        if (words)
        {
            // Breaks at or before the start are used up. They are in ascending order, so bi never
            // has to go back.
            while (bi < breaks.size() && breaks[bi] <= start)
                ++bi;
            size_t k = bi;
            // Trailing spaces are left out of the comparison but stay in the piece, so a space may
            // hang past the width without pushing its word to the next line.
            while (k < breaks.size() && s.width(start, trimEnd(t, start, breaks[k])) <= width)
                end = breaks[k++];
            if (end == start) // a word wider than the line
                end = fitCharacters(s, start, k < breaks.size() ? breaks[k] : t.size(), width);
        }
        else
            end = fitCharacters(s, start, t.size(), width);
        lines.emplace_back(start, end);
        start = end;
    }
    return lines;
}

} // namespace

std::vector<std::pair<size_t, size_t>> TextDrawing::wrapParagraph(const std::u16string& paragraph, const Font& font,
                                                                  double width)
{
    const Shaped s(paragraph, font);
    // An infinite width becomes a huge finite one, so nothing wraps; zero, negative and NaN widths
    // become 0, which puts one character on a line as long as the advances are positive.
    return wrap(s, std::isfinite(width) && width > 0 ? width : (width > 0 ? 1e300 : 0), true);
}

double TextDrawing::width(const std::u16string& text, const Font& font)
{
    if (!font.face() || text.empty())
        return 0;
    return font.face()->measure(reinterpret_cast<const uint16_t*>(text.data()), text.size());
}

namespace {

// The piece [a, b) truncated in the mode to fit the width with an ellipsis.
std::u16string truncated(const Shaped& s, size_t a, size_t b, double width, LineBreakMode mode,
                         const std::function<double()>& ellipsis)
{
    const std::u16string& t = s.text;
    b = trimEnd(t, a, b);
    // The modes without an ellipsis leave here even when the piece is too wide: clipping is done
    // in draw, and wrapping has already happened.
    if (s.width(a, b) <= width || mode == LineBreakMode::Clip || mode == LineBreakMode::WordWrap ||
        mode == LineBreakMode::CharacterWrap)
        return t.substr(a, b - a);
    // Negative when the ellipsis alone is wider than the line. No cut fits then, and the three
    // modes below all end with the bare ellipsis.
    const double room = width - ellipsis();
    const std::u16string ell(1, kEllipsis);
    // Keeps a cut from falling inside a surrogate pair; the two ends of the piece always count as
    // allowed.
    auto boundary = [&](size_t p) { return p <= a || p >= b || !isTrail(t[p]); };
    if (mode == LineBreakMode::TruncateTail)
    {
        size_t end = b;
        // Spaces before the cut are neither measured nor kept. With advances of 10 and a room of
        // 65, "Hello world" fails at "Hello w" (70) but passes at "Hello ", trimmed to 50, and
        // gives "Hello…".
        while (end > a && (!boundary(end) || s.width(a, trimEnd(t, a, end)) > room))
            --end;
        return t.substr(a, trimEnd(t, a, end) - a) + ell;
    }
    if (mode == LineBreakMode::TruncateHead)
    {
        size_t begin = a;
        while (begin < b && (!boundary(begin) || s.width(begin, b) > room))
            ++begin;
        return ell + t.substr(begin, b - begin);
    }
    // Middle: as many characters as fit, the start keeping the extra one.
    for (size_t n = b - a; n-- > 0;)
    {
        // n is the number of units kept. For 10 units 10 wide and a room of 65, n = 7 keeps 4 + 3
        // (70, too wide) and n = 6 keeps 3 + 3 (60), which is taken.
        size_t left = a + (n + 1) / 2, right = b - n / 2;
        // Both cuts move outwards from the gap's middle, so a surrogate pair at a cut is dropped
        // whole.
        while (!boundary(left) && left > a)
            --left;
        while (!boundary(right) && right < b)
            ++right;
        if (s.width(a, left) + s.width(right, b) <= room)
            return t.substr(a, left - a) + ell + t.substr(right, b - right);
    }
    return ell;
}

} // namespace

std::vector<TextDrawing::Line> TextDrawing::layout(const std::u16string& text, const Font& font, double width,
                                                   LineBreakMode mode, int maxLines)
{
    std::vector<Line> out;
    // Written as a negation so that NaN becomes 0 too.
    if (!(width > 0))
        width = 0;
    const bool wraps = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap;
    // The ellipsis is measured only for a line that is cut (most fit).
    double ellipsisWidth = -1;
    const std::function<double()> ellipsis = [&] {
        // -1 marks a width not yet measured; the result is kept for the later lines of this call.
        if (ellipsisWidth < 0)
            ellipsisWidth = TextDrawing::width(std::u16string(1, kEllipsis), font);
        return ellipsisWidth;
    };
    size_t start = 0;
    // The comparison includes the end: empty text gives one empty line, and "a\n" gives "a" and an
    // empty line.
    while (start <= text.size())
    {
        size_t nl = text.find(u'\n', start);
        if (nl == std::u16string::npos)
            nl = text.size();
        const std::u16string para = text.substr(start, nl - start);
        const Shaped s(para, font);
        const bool last = nl >= text.size();
        std::vector<std::pair<size_t, size_t>> pieces;
        // A single line in a clipping or truncating mode takes the whole paragraph. With more
        // lines allowed, these modes wrap by words like WordWrap.
        if (!wraps && maxLines == 1)
            pieces.emplace_back(0, para.size());
        else
            pieces = wrap(s, std::isfinite(width) ? width : 1e300, mode != LineBreakMode::CharacterWrap);
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            // True when the line about to be added is the last one allowed; with maxLines 0 it
            // never is.
            const bool limitReached = maxLines > 0 && int(out.size()) + 1 == maxLines;
            const bool moreFollow = i + 1 < pieces.size() || !last;
            if (limitReached && moreFollow)
            {
                // The last line allowed holds the rest of the paragraph.
                Line line;
                line.text = truncated(s, pieces[i].first, para.size(), width, mode, ellipsis);
                // Wrapping modes show no ellipsis: their last line keeps just its own piece, and
                // the rest of the text is dropped.
                if (wraps)
                    line.text = para.substr(pieces[i].first, trimEnd(para, pieces[i].first, pieces[i].second) -
                                                                 pieces[i].first);
                line.width = TextDrawing::width(line.text, font);
                out.push_back(line);
                return out;
            }
            Line line;
            line.text = truncated(s, pieces[i].first, pieces[i].second, width, mode, ellipsis);
            // Measured anew because the final string may hold an ellipsis, which the paragraph's
            // prefix sums don't cover.
            line.width = TextDrawing::width(line.text, font);
            out.push_back(line);
        }
        if (last)
            break;
        start = nl + 1;
    }
    return out;
}

Size TextDrawing::measure(const std::u16string& text, const Font& font, double width, LineBreakMode mode,
                          int maxLines)
{
    const std::vector<Line> lines = layout(text, font, width, mode, maxLines);
    Size s;
    for (const Line& l : lines)
        s.w = std::max(s.w, l.width);
    s.h = lines.size() * font.lineHeight();
    return s;
}

Size TextDrawing::draw(pg::Context& context, const std::u16string& text, const pg::Rect& r, const Font& font,
                       const Color& color, LineBreakMode mode, TextAlignment alignment, int maxLines)
{
    const double lineHeight = font.lineHeight();
    if (font.isNull() || !(lineHeight > 0))
        return Size{};
    if (std::isfinite(r.h) && r.h > 0)
    {
        // The small addition keeps rounding from losing a line when the height is a whole number
        // of lines. At a line height of 20, a height of 50 gives 2 lines and a height of 10 still
        // gives 1.
        const int fit = std::max(1, int(std::floor(r.h / lineHeight + 1e-9)));
        maxLines = maxLines > 0 ? std::min(maxLines, fit) : fit;
    }
    const std::vector<Line> lines = layout(text, font, r.w, mode, maxLines);
    Size used;
    double baseline = r.y + font.ascender();
    // The save and restore pair keeps the clip set for Clip from reaching later drawing.
    context.save();
    if (mode == LineBreakMode::Clip)
        context.clipToRect(r);
    for (const Line& l : lines)
    {
        double x = r.x;
        if (alignment == TextAlignment::Center)
            x += (r.w - l.width) / 2;
        else if (alignment == TextAlignment::Right)
            x += r.w - l.width;
        context.drawText(*font.face(), reinterpret_cast<const uint16_t*>(l.text.data()), l.text.size(), x, baseline,
                         color.rgba());
        baseline += lineHeight;
        used.w = std::max(used.w, l.width);
    }
    context.restore();
    used.h = lines.size() * lineHeight;
    return used;
}

double TextDrawing::fittingFontSize(const std::u16string& text, const Font& font, double width, double minSize)
{
    double size = font.pointSize();
    if (!(minSize > 0) || minSize > size)
        return size;
    // This width at the current size is both the test for no change and the base for the estimate
    // below.
    const double full = TextDrawing::width(text, font);
    if (full <= width)
        return size;
    // Advances scale with the size: start at the largest whole size the
    // scaled width allows, then step down until a measured line fits.
    double s = std::ceil(size) - 1;
    // At size 17, a text 200 wide in a width of 150 scales to 12.75, so the search starts at 13.
    // The extra 1 allows for advances that don't scale exactly.
    if (full > 0)
        s = std::min(s, std::floor(size * width / full) + 1);
    for (; s >= minSize; s -= 1)
        if (TextDrawing::width(text, font.withSize(s)) <= width)
            return s;
    return minSize;
}

} // namespace pf
