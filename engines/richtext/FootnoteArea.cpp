/*
 * Measures, cuts and draws footnotes. A formatted note is laid out as a small rich-text document
 * over its own stretch of a story, a plain one by breaking its text into lines in one font; both
 * come down to ascending line bottoms in twips. The bottoms, the space after the last paragraph
 * and the line starts are kept in the notes memo of the main layout context, so that asking again
 * costs no new layout. CutFootnotes uses the bottoms to find where a page's notes must break.
 */
#include "engines/richtext/FootnoteArea.h"

#include <algorithm>
#include <cmath>

#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"
#include "engines/richtext/transformation_guard.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace RTEngine {

namespace {

// A note longer than this many lines never fits a page: the rest is not
// laid out (a page cuts it off anyway).
const size_t kMaxNoteLines = 200;

} // namespace

// Breaks a plain note into lines, each kept as a begin and end offset into out.shown. Widths are
// compared in pixels, as the font measures them, while the results are in twips. Without a font
// the result has no lines.
FootnoteLines LayOutFootnote(const ZV_Footnote& note, int width, ZV_FontFactory& fonts,
                             const ZV_iTwipsPixelsMapper& mapper)
{
    FootnoteLines out;
    ZV_FontSpec noteFace;
    noteFace.typeface = note.font.typeface;
    noteFace.size = kFootnoteFontSize;
    ORX::Smart_ptr<ZV_Font> font = fonts.getFont(noteFace);
    if (!font)
        return out;
    // Asking for 1000 pixels and dividing keeps the fraction of a twip that a whole-number answer
    // for one pixel would lose.
    const double twipsPerPixel = mapper.HorizontalPixelsToTwips(1000, false) / 1000.0;
    const auto twips = [twipsPerPixel](double pixels) {
        const double v = pixels * twipsPerPixel;
        // Negative, huge and NaN values all become 0.
        return v > 0 && v < 1e9 ? static_cast<int>(std::lround(v)) : 0;
    };
    // At least 1, so that the line bottoms worked out from it keep rising.
    out.lineHeight = std::max(1, twips(font->ExactLineHeight()));
    out.ascent = twips(font->ExactAscent());
    out.number = note.number;
    double numberPixels = 0;
    if (!note.number.empty())
    {
        // The number is measured in the size it is shown in, since its width shortens the first
        // line.
        ZV_FontSpec small = noteFace;
        if (note.raised)
            small.size = kFootnoteFontSize * kFootnoteRaisedSize / 100;
        ORX::Smart_ptr<ZV_Font> numberFont = note.raised ? fonts.getFont(small) : font;
        if (numberFont)
            numberPixels = numberFont->ExactWidth(note.number.data(), static_cast<int>(note.number.size()));
        out.numberWidth = twips(numberPixels);
    }
    out.shown = note.text;
    const std::basic_string<unsigned short>& s = out.shown;
    const double full = std::max(1, width) / twipsPerPixel;
    // Just the first line shares its width with the number; room goes back to full once that line
    // is stored.
    double room = std::max(1.0, full - numberPixels);
    size_t begin = 0;
    // One turn a paragraph. An empty paragraph still gets an empty line, but a closing 0x0D adds
    // none: with 0x0D after the a and again before the b, "a", "", "b" give the lines (0,1), (2,2)
    // and (3,4).
    while (begin < s.size() && out.lines.size() < kMaxNoteLines)
    {
        size_t end = s.find(static_cast<unsigned short>(0x0D), begin);
        if (end == std::basic_string<unsigned short>::npos)
            end = s.size();
        // The paragraph's lines: as many words as fit, a word wider than the
        // whole width cut where the width ends.
        size_t at = begin;
        do
        {
            size_t fit = at;
            for (size_t next = at; next < end;)
            {
                size_t word = s.find(static_cast<unsigned short>(0x20), next);
                word = word == std::basic_string<unsigned short>::npos || word > end ? end : word;
                // Measured from the start of the line, not word by word, so the spaces between the
                // words count too.
                if (font->ExactWidth(s.data() + at, static_cast<int>(word - at)) > room)
                    break;
                fit = word;
                next = word + 1;
            }
            // Not even one word fits, which can also happen on the first line because of the
            // number. Taking at least one unit moves the loop on even when the room is narrower
            // than a letter.
            if (fit == at && at < end)
            {
                double left = 0;
                const int n = font->ExactTextCount(s.data() + at, static_cast<int>(end - at), room, left);
                fit = at + static_cast<size_t>(std::max(1, std::min(n, static_cast<int>(end - at))));
            }
            out.lines.emplace_back(at, fit);
            room = full;
            at = fit;
            // The spaces at a break belong to neither line, and those that end a paragraph make no
            // line of their own.
            while (at < end && s[at] == 0x20)
                ++at;
        } while (at < end && out.lines.size() < kMaxNoteLines);
        begin = end + 1;
    }
    return out;
}

// Shows the note's stretch of the story as a text of its own. The mark is kept relative to the
// start: start 100, end 140 and mark 102 give length 40 and mark 2. A mark outside the stretch
// becomes 0xFFFFFFFF, which GetCharRun takes as none.
FootnoteTextProvider::FootnoteTextProvider(const ZV_Footnote& note)
    : SC_RichTextProvider(*note.document, note.story), m_start(note.start),
      m_length(note.end > note.start ? note.end - note.start : 0),
      m_mark(note.mark >= note.start && note.mark < note.end ? note.mark - note.start : 0xFFFFFFFFu),
      m_number(note.number), m_raised(note.raised)
{
    if (note.pictures)
        SetPictureAccess(note.pictures);
    // A window past the story's end reads as no text.
    if (uint64_t(m_start) + m_length > Document().GetStory(Story()).GetDocText().GetNumChars())
        m_length = 0;
}

uint32_t FootnoteTextProvider::GetText(uint32_t& start) const
{
    start = m_start;
    return m_length;
}

// Splits the base class's runs so that the mark stands in a run of its own. With the mark at 2 and
// a base run of 10 from 0, position 0 gives 2 and position 2 gives 1; from 3 on the base run is
// returned as it is.
int FootnoteTextProvider::GetCharRun(int pos, ZV_CharFormat& format) const
{
    int length = SC_RichTextProvider::GetCharRun(pos, format);
    if (m_mark >= m_length || pos < 0)
        return length;
    const uint32_t at = static_cast<uint32_t>(pos);
    if (at == m_mark)
    {
        // The mark in its own formatting, showing the reference's number.
        format.markLength = static_cast<uint8_t>(std::min<size_t>(m_number.size(), ZV_CharFormat::kMarkUnits));
        std::copy(m_number.begin(), m_number.begin() + format.markLength, format.mark);
        format.hidden = format.markLength == 0;
        // A number the document's notes show raised (a .docx's, as
        // LibreOffice draws it whatever its run says) is a superscript's.
        if (m_raised && format.raise == 0)
        {
            // The full size is read before it is reduced, because the raise is a share of the full
            // size.
            const int32_t full = static_cast<int32_t>(format.fontSpec.size);
            format.fontSpec.style.SetPrintPosition(static_cast<FontPrintPosition>(1));
            format.fontSpec.size = static_cast<uint32_t>(std::max(1, full * kFootnoteRaisedSize / 100));
            format.raise = full * kFootnoteRaisedBy / 100;
        }
        return 1;
    }
    if (at < m_mark && length > 0 && uint64_t(at) + static_cast<uint32_t>(length) > m_mark)
        length = static_cast<int>(m_mark - at);
    return length;
}

namespace {

// The rich-text layout of a note's paragraphs, width twips wide.
struct NoteLayout
{
    NoteLayout(const ZV_Footnote& note, const ZV_RichTextLayoutContext& main)
        : provider(note), layout(main.adapter(), provider, main.paginator(), main.mapper(), main.fontFactory(),
                                 ZV_RichTextLayoutContext::kHeaderFooterStory)
    {
    }
    // Must stand before layout, which is built on it and has to be destroyed first.
    FootnoteTextProvider provider;
    ZV_RichTextLayout layout;
};

// Lays the note's paragraphs out in width twips, visits every line, those
// of table cells' too, in the order they stand in the layout, with the
// layout's height (twips), then hands the layout and its height to done
// before it goes; returns the height.
template <typename Visit, typename Done>
int visitLines(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main, Visit visit, Done done)
{
    // The layout lives just for this call, so visit and done must not keep pointers to its
    // segments.
    NoteLayout laid(note, main);
    laid.layout.workingSet().LayoutPageHeaderFooter(static_cast<unsigned>(std::max(1, width)));
    const int height = std::max(0, static_cast<int>(laid.layout.workingSet().height()));
    // A stack takes the place of recursion. Children are pushed last to first, so they come off in
    // layout order, and a line is visited without going into its children.
    std::vector<const ZV_RichTextLayoutSegment*> open(1, &laid.layout.workingSet());
    while (!open.empty())
    {
        const ZV_RichTextLayoutSegment* segment = open.back();
        open.pop_back();
        if (segment != &laid.layout.workingSet() &&
            ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(segment)).get<ZV_RichTextLine>())
        {
            visit(*segment, height);
            continue;
        }
        for (auto it = segment->children().rbegin(); it != segment->children().rend(); ++it)
            open.push_back(it->get());
    }
    done(laid.layout, height);
    return height;
}

} // namespace

// A plain note is measured directly and bypasses the memo; a formatted one goes through its line
// bottoms.
int FootnoteHeight(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main)
{
    if (!main.fontFactory() || !main.mapper())
        return 0;
    if (!note.formatted())
        return LayOutFootnote(note, width, *main.fontFactory(), *main.mapper()).height();
    // The last line bottom is the layout's height, as kept.
    const std::vector<int> bottoms = FootnoteLineBottoms(note, width, main);
    return bottoms.empty() ? 0 : bottoms.back();
}

namespace {

std::vector<int> layOutLineBottoms(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main,
                                   int& trail);

// The note's key in the memo, laid out once for its line bottoms and trail.
ZV_NotesMemo::Key memoKey(const ZV_Footnote& note, int width)
{
    // The width is part of the key because a note breaks into different lines at each width.
    return ZV_NotesMemo::Key{note.position, note.endnote, width, note.document, note.story,
                             note.start, note.end, note.text.size()};
}

// One layout yields both the bottoms and the trail. They are stored together, so finding the
// bottoms means that the trail is there too.
void layOutIntoMemo(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main)
{
    ZV_NotesMemo& memo = main.notesMemo();
    const ZV_NotesMemo::Key key = memoKey(note, width);
    if (memo.bottoms.count(key))
        return;
    int trail = 0;
    std::vector<int> bottoms = layOutLineBottoms(note, width, main, trail);
    memo.bottoms.emplace(key, std::move(bottoms));
    memo.trails[key] = trail;
}

} // namespace

// The bottoms rise from the note's top and the last one is its whole height. Without fonts or a
// mapper the result is empty and nothing is stored in the memo.
std::vector<int> FootnoteLineBottoms(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main)
{
    if (!main.fontFactory() || !main.mapper())
        return std::vector<int>();
    layOutIntoMemo(note, width, main);
    return main.notesMemo().bottoms[memoKey(note, width)];
}

// The part of the note's height that is space after its last paragraph; 0 for a plain note.
int FootnoteTrail(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main)
{
    if (!main.fontFactory() || !main.mapper())
        return 0;
    layOutIntoMemo(note, width, main);
    return main.notesMemo().trails[memoKey(note, width)];
}

namespace {

std::vector<int> layOutLineBottoms(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main,
                                   int& trail)
{
    std::vector<int> bottoms;
    trail = 0;
    if (!note.formatted())
    {
        const FootnoteLines lines = LayOutFootnote(note, width, *main.fontFactory(), *main.mapper());
        // Three lines of 240 give 240, 480 and 720. The product is taken in 64 bits and capped, so
        // it cannot overflow an int.
        for (size_t i = 1; i <= lines.lines.size(); ++i)
            bottoms.push_back(static_cast<int>(std::min<int64_t>(int64_t(lines.lineHeight) * int64_t(i), 0x3FFFFFFF)));
        return bottoms;
    }
    // Every line's bottom, those of table cells' too, in the order they
    // stand.
    const int height = visitLines(
        note, width, main,
        [&](const ZV_RichTextLayoutSegment& segment, int whole) {
            bottoms.push_back(std::min(whole, segment.AbsBoundingBox().bottom));
        },
        [&](const ZV_RichTextLayout& layout, int whole) {
            // Cells side by side are visited one after the other, so their bottoms can come out of
            // order or twice.
            std::sort(bottoms.begin(), bottoms.end());
            bottoms.erase(std::unique(bottoms.begin(), bottoms.end()), bottoms.end());
            // The space after the last paragraph, where the note ends with
            // one (a table's foot below its last line is no such space).
            const ZV_RichTextLayoutSegment::Children& top = layout.workingSet().children();
            if (!bottoms.empty() && bottoms.back() < whole && !top.empty() &&
                ZV_RichTextLayoutSegmentTypeCast(top.back().get()).get<ZV_RichTextParagraph>())
            {
                const ZV_RichTextLayoutSegment& last = *top.back();
                const std::shared_ptr<ZV_ParagraphFormat> format =
                    layout.context()->GetParagraphFormat(last.GetAbsBegCharPos());
                // Limited to what is really left below the last line: with a height of 1000 and a
                // last bottom of 880, a space after of 200 gives 120 and one of 100 gives 100.
                // This has to run before the height itself is added to the bottoms.
                if (format)
                    trail = std::max(0, std::min(whole - bottoms.back(), static_cast<int>(format->spaceAfter)));
            }
        });
    // Makes the last bottom the full height, which the callers rely on. A layout without lines
    // gets its height as the one entry.
    if (bottoms.empty() || bottoms.back() < height)
        bottoms.push_back(height);
    return bottoms;
}

} // namespace

// Pairs each line's first character, as a position in the story, with the line's bottom, sorted by
// bottom. Unlike the bottoms, lines that end at the same depth all stay, in layout order. A plain
// note gives an empty list.
std::vector<std::pair<uint32_t, int>> FootnoteLineStarts(const ZV_Footnote& note, int width,
                                                         const ZV_RichTextLayoutContext& main)
{
    std::vector<std::pair<uint32_t, int>> lines;
    if (!note.formatted() || !main.fontFactory() || !main.mapper())
        return lines;
    ZV_NotesMemo& memo = main.notesMemo();
    const ZV_NotesMemo::Key key = memoKey(note, width);
    const auto found = memo.starts.find(key);
    if (found != memo.starts.end())
        return found->second;
    visitLines(
        note, width, main,
        [&](const ZV_RichTextLayoutSegment& segment, int height) {
            const uint32_t at = static_cast<uint32_t>(std::max(0, segment.GetAbsBegCharPos()));
            lines.emplace_back(static_cast<uint32_t>(std::min<uint64_t>(uint64_t(note.start) + at, note.end)),
                               std::min(height, segment.AbsBoundingBox().bottom));
        },
        [](const ZV_RichTextLayout&, int) {});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::pair<uint32_t, int>& a, const std::pair<uint32_t, int>& b) {
                         return a.second < b.second;
                     });
    memo.starts.emplace(key, lines);
    return lines;
}

// Finds the first note that does not fit into room; skip is the depth of the first note to leave
// out. With room 800, no trails and two notes with bottoms 240 and 480, the first leaves 320, and
// the second is cut at index 1 with shown 240 and used 720.
FootnoteCut CutFootnotes(const std::vector<ZV_Footnote>& notes, int skip, int room, int width,
                         const ZV_RichTextLayoutContext& main)
{
    FootnoteCut cut;
    int64_t left = std::max(0, room);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const std::vector<int> bottoms = FootnoteLineBottoms(notes[i], width, main);
        const int from = i == 0 ? std::max(0, skip) : 0;
        const int height = bottoms.empty() ? 0 : bottoms.back();
        // Whole when its lines fit: its space after may end past the room
        // (the notes after it then have none).
        if (height - FootnoteTrail(notes[i], width, main) - from <= left)
        {
            // The full height is taken off, trail included, so left can fall below 0: a note of
            // 520 with a trail of 40 fits a room of 500 and leaves -20. The sum at the end then
            // counts 500 as used.
            left -= std::max(0, height - from);
            continue;
        }
        cut.index = static_cast<int>(i);
        cut.shown = from;
        // The bottoms rise, so the last match is the deepest line that fits. shown counts from the
        // note's top: with 240 skipped and 240 left, bottoms of 240, 480 and 720 give 480. When no
        // line fits it stays at the skipped depth.
        for (const int bottom : bottoms)
            if (bottom > from && bottom - from <= left)
                cut.shown = bottom;
        left -= cut.shown - from;
        break;
    }
    cut.used = static_cast<int>(std::max<int64_t>(0, room) - std::max<int64_t>(0, left));
    return cut;
}

FootnoteTextView::FootnoteTextView(DocumentView& owner, ZV_DomAdapter& adapter, FootnoteTextProvider& provider,
                                   ZV_RichTextPaginator& paginator,
                                   const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                   const ORX::Smart_ptr<ZV_FontFactory>& fonts, int width)
    : HeaderFooterView(owner, adapter, provider, paginator, mapper, fonts, 0), m_width(std::max(1, width))
{
}

// Uses the width given at construction, which is at least 1.
void FootnoteTextView::LayoutPageHeaderFooter()
{
    m_layout->workingSet().LayoutPageHeaderFooter(static_cast<unsigned>(m_width));
}

void FootnoteTextView::DrawNote(ZV_iDevice& device, const ZV_RichTextPage& page, const Rectangle<kPageSpace>& area,
                                int skip)
{
    // Laid out on the first draw; later draws reuse the segments as long as there are some.
    if (m_layout->workingSet().children().empty())
        LayoutPageHeaderFooter();
    DrawHeaderFooterText(device, page, area, skip, true);
}

} // namespace RTEngine
} // namespace ORX
