#pragma once
// The footnotes at the foot of a page: each note whose reference stands in
// the page's main text, below a short separator line, its paragraphs laid
// out and drawn as the document's other paragraphs are, its own mark drawn
// as its number (a note whose paragraphs the document does not keep: its
// text in a 10-point font of the reference's typeface, the number raised in
// a smaller size where the document's notes show it so). The page keeps
// their room at the foot of its main-text area; a note stands on the page of
// its reference, whole where it fits on a page, else from there on: the
// lines the page has no room for continue at the next page's foot, before
// that page's own notes.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engines/richtext/HeaderFooterView.h"
#include "engines/richtext/SC_RichTextProvider.h"
#include "engines/richtext/ZV_Formats.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
class SC_PictureAccessorSet;
}
namespace RTEngine {

class ZV_FontFactory;
class ZV_RichTextLayoutContext;
class ZV_iTwipsPixelsMapper;

// A footnote whose reference stands in the text.
struct ZV_Footnote
{
    // The reference's character.
    int position = 0;
    // Its number as the reference draws it (empty for a note that has a mark
    // of its own) and its text, paragraphs ended by 0x0D.
    std::basic_string<unsigned short> number;
    std::basic_string<unsigned short> text;
    // The reference's typeface at the notes' size.
    ZV_FontSpec font;
    // Whether the number stands raised.
    bool raised = false;
    // Whether the note is an endnote (at a page's foot after its footnotes,
    // or on the endnotes' own page).
    bool endnote = false;
    // The note's own paragraphs, where the document keeps them: positions
    // start to end of story of document, the note's mark at mark (none: at
    // end or after). Without a document the note is drawn from text.
    ORX::SCEngine::Scribent_DOM* document = nullptr;
    int story = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t mark = 0xFFFFFFFFu;
    // The picture access its pictures are read through: that of the
    // document the reference stands in, whose file holds them (null: the
    // note's document's own).
    ORX::SCEngine::SC_PictureAccessorSet* pictures = nullptr;
    bool formatted() const { return document && end > start; }
};

// A note's own paragraphs as the rich-text layout sees them: the window of
// its story, the note's mark drawn as its number.
class FootnoteTextProvider : public SC_RichTextProvider
{
public:
    explicit FootnoteTextProvider(const ZV_Footnote& note);
    int GetCharRun(int pos, ZV_CharFormat& format) const override;
    // Notes inside a note are not drawn at the page's foot.
    void GetFootnotesIn(int, int, std::vector<ZV_Footnote>&) const override {}

protected:
    uint32_t GetText(uint32_t& start) const override;

private:
    uint32_t m_start;
    uint32_t m_length;
    // The mark's position in the window (none: m_length or more).
    uint32_t m_mark;
    std::basic_string<unsigned short> m_number;
    bool m_raised;
};

// The height (twips) the note takes at the page's foot in width twips: its
// paragraphs laid out as the document's are, from the main text's layout
// context (a note without its paragraphs: its lines of text at 10 points).
int FootnoteHeight(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main);

// The bottoms of the note's lines, twips below its top, in order (the last
// is its whole height), laid out as FootnoteHeight lays it out.
std::vector<int> FootnoteLineBottoms(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main);

// The space below the note's last paragraph, twips (within the last of its
// FootnoteLineBottoms): between two notes it stands, below the last note a
// page shows it takes no room, the notes ending at the page's foot with
// their last line.
int FootnoteTrail(const ZV_Footnote& note, int width, const ZV_RichTextLayoutContext& main);

// The lines of a note's paragraphs laid out in width twips as
// FootnoteLineBottoms lays them out, in the order they stand: the position
// in the note's story where each begins and its bottom, twips below the
// note's top (a note without its paragraphs has none). Kept in the layout
// context's memo, as the bottoms are.
std::vector<std::pair<uint32_t, int>> FootnoteLineStarts(const ZV_Footnote& note, int width,
                                                         const ZV_RichTextLayoutContext& main);

// What a layout context keeps of the notes until its caches are dropped:
// the notes the page before carried onto a page, by their references'
// positions (in their order, and sorted), as it last gave them; and the
// bottoms of each note's lines laid out at a width, with the space below
// its last paragraph.
struct ZV_NotesMemo
{
    bool kept = false;
    std::vector<int> positions;
    std::vector<int> sorted;
    std::vector<ZV_Footnote> notes;
    struct Key
    {
        int position;
        bool endnote;
        int width;
        const void* document;
        int story;
        uint32_t start;
        uint32_t end;
        size_t text;
        bool operator<(const Key& o) const
        {
            return std::tie(position, endnote, width, document, story, start, end, text) <
                   std::tie(o.position, o.endnote, o.width, o.document, o.story, o.start, o.end, o.text);
        }
    };
    std::map<Key, std::vector<int>> bottoms;
    std::map<Key, int> trails;
    // The starts and bottoms of the lines, as FootnoteLineStarts gives them.
    std::map<Key, std::vector<std::pair<uint32_t, int>>> starts;
};

// Where notes standing one under the other in room twips stop: the first
// note not shown whole (index -1: all are) and how far into its layout the
// page shows it (twips, at one of its line bottoms; skip or less: nothing of
// it). The first note's first skip twips were shown on earlier pages. A
// note fits whole when its lines do: the space below the last one shown
// may reach past the room.
struct FootnoteCut
{
    int index = -1;
    int shown = 0;
    // The height of what the room shows of the notes, twips (no more than
    // the room).
    int used = 0;
};
FootnoteCut CutFootnotes(const std::vector<ZV_Footnote>& notes, int skip, int room, int width,
                         const ZV_RichTextLayoutContext& main);

// Draws one note's paragraphs, laid out as the document's other paragraphs
// are, at the page's foot.
class FootnoteTextView : public HeaderFooterView
{
public:
    FootnoteTextView(DocumentView& owner, ZV_DomAdapter& adapter, FootnoteTextProvider& provider,
                     ZV_RichTextPaginator& paginator, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                     const ORX::Smart_ptr<ZV_FontFactory>& fonts, int width);
    void LayoutPageHeaderFooter() override;
    bool DrawPage(ZV_iDevice&, unsigned) override { return false; }
    // Draws the note's layout from skip twips on into area (page space, its
    // top where that part begins) of page, with the transformation of the
    // page; lines outside the area are left out.
    void DrawNote(ZV_iDevice& device, const ZV_RichTextPage& page, const Rectangle<kPageSpace>& area, int skip);

private:
    int m_width;
};

// The notes' font size, twips.
const int kFootnoteFontSize = 200;
// Above the first note of a page: a space, the separator line and a space.
const int kFootnoteSpaceAbove = 57;
const int kFootnoteSeparatorThickness = 10;
const int kFootnoteSpaceBelow = 57;
const int kFootnoteSeparatorRoom = kFootnoteSpaceAbove + kFootnoteSeparatorThickness + kFootnoteSpaceBelow;
// The margins of the endnotes' page, all round: 2 cm.
const uint32_t kEndnotePageMargin = 1134;
// The separator's length: a quarter of the main text's width.
const int kFootnoteSeparatorShare = 4;

// A raised number's size and how far its baseline stands above the line's,
// as a percentage of the notes' size: a superscript's.
const int kFootnoteRaisedSize = 58;
const int kFootnoteRaisedBy = 37;

// A note's lines as laid out in a width: the units of its text each line
// holds (the first line after the number, numberWidth twips wide), and the
// line height and ascent (twips).
struct FootnoteLines
{
    std::basic_string<unsigned short> number;
    int numberWidth = 0;
    std::basic_string<unsigned short> shown;
    std::vector<std::pair<size_t, size_t>> lines;
    int lineHeight = 0;
    int ascent = 0;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// Lays the note out in width twips with the fonts at the mapper's scale.
FootnoteLines LayOutFootnote(const ZV_Footnote& note, int width, ZV_FontFactory& fonts,
                             const ZV_iTwipsPixelsMapper& mapper);

} // namespace RTEngine
} // namespace ORX
