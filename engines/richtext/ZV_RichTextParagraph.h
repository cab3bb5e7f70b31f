#pragma once
#include <utility>
#include <vector>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextLine;
class ZV_RichTextTableRow;
class ZV_RichTextTableCell;
class ZV_iRichTextProvider;
class ZV_ParagraphFormat;

// One paragraph laid out into lines.
class ZV_RichTextParagraph : public ZV_RichTextLayoutSegment
{
public:
    using ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment;

    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    bool addChild(const Ptr& line) override;

    // Lays the paragraph out at width; returns its length.
    unsigned Layout(unsigned width, bool firstLineOnly);
    Ptr lastLine() const { return m_children.empty() ? Ptr() : m_children.back(); }
    unsigned spaceToNextLine(const ZV_RichTextLine& line) const;
    // Places line on the pages; true when it was pushed (call again). With
    // toNextPage, a line that fits goes to the next page all the same.
    bool PaginateLine(ZV_RichTextLine& line, bool toNextPage = false);
    // The room for a line at layout y (its top by default) on the pages:
    // available, for the paragraph's width, changed by as much as the
    // column there is wider or narrower.
    static const int kLineTop = -0x40000000;
    int columnAvailable(const ZV_RichTextLine& line, int available, unsigned width, int y = kLineTop) const;
    // Widow and orphan control: whether line, which fits on the page, goes
    // on to the next one so that neither the paragraph's first line nor its
    // last stands alone on a page. offset and placed are the line's start
    // and length in the paragraph, before the count of the paragraph's
    // lines already on this page, startedHere whether all of them are.
    bool keepsLinesTogether(const ZV_RichTextLine& line, int offset, unsigned placed, unsigned width, int before,
                            bool startedHere);
    // The height of the header row of the table holding this paragraph's
    // row; 0 outside a table row or when the table has no header row.
    unsigned GetHederRowHeight() const;
    // Repeats the header rows of row's table (and of the tables around it)
    // above line, which begins a page: the row records where each copy
    // goes and the line moves down below it.
    void MakeRoomInParaForHdrRows(ZV_RichTextTableRow& row, ZV_RichTextLine& line);
    // The cell of a row that may split over columns and pages holding this
    // paragraph, when the line to be laid out next is not the cell's first
    // (which decides for the whole row); else null.
    ZV_RichTextTableCell* splitCell() const;
    // Whether line, which fits in its column, leaves too little room below
    // it for the foot of its cell's part there (after: the paragraph's
    // space below it when it is the paragraph's last line; it counts where
    // more of the cell follows).
    bool leavesNoRoomInCell(const ZV_RichTextLine& line, int after) const;
    // Moves line, placed at the top of a column or page that its cell goes
    // on in, below the cell's top padding and line.
    void continueCellBelowItsTop(ZV_RichTextLine& line);
    // Moves the paragraph at first up to the top of its column where it
    // stands there only below the space after of the paragraph before,
    // which ended in the column before.
    void dropSpaceCarriedIntoColumn(int first);
    // Whether the paragraph at first, empty, is its section's last and holds
    // only the section's end, below a paragraph of its section outside
    // tables: it takes no room.
    bool holdsOnlyItsSectionsEnd(int first) const;
    // Whether the paragraph at segment's first position + offset is in a table.
    static bool IsParaInTable(int offset, const ZV_RichTextLayoutSegment& segment, ZV_iRichTextProvider& provider);
    // The row of the cell holding this paragraph, or null.
    ZV_RichTextTableRow* tableRow() const;
    // The width its lines were laid out at by the last Layout (-1 before).
    int lineWidth() const { return m_lineWidth; }
    // The room the paragraph's top and bottom borders take (line and
    // distance from the text): 0 for a side without a border, or one shared
    // with the paragraph before or after (the same borders and indents).
    int borderAbove() const { return m_borderAbove; }
    int borderBelow() const { return m_borderBelow; }
    // The space the last Layout put above the paragraph's text (none at a
    // page top the flow began) and below it: what stands outside its
    // borders and shading.
    int spaceAbove() const { return m_spaceAbove; }
    int spaceBelow() const { return m_spaceBelow; }
    // A main-text frame that takes no room: the height its lines, borders
    // and spacing stand over (0 for any other paragraph).
    int frameHeight() const { return m_frameHeight; }

private:
    // Text flowing round shapes, on the main text's pages: whether any
    // shape asks for it.
    bool flowsRoundShapes() const;
    // The first position of the table cell holding the paragraph; -1
    // outside tables.
    int cellBegin() const;
    // Places the areas of the shapes anchored in the paragraph on the page
    // its first line (line, placed) stands on, measured from the
    // paragraph's and the line's places there; true when they changed.
    bool placeOwnShapes(const ZV_RichTextLine& line);
    // A main-text paragraph in a frame of a width of its own, the last of
    // its frame: its frame goes on its page for the text after it to flow
    // round, and it takes no room. For any other, a frame its place held
    // goes.
    void placeFrame(const ZV_ParagraphFormat& format);
    // Lays line (of offset in the paragraph, at most laidAt wide) out again
    // in the room the shapes on the open page leave it at its place, or
    // below them where they leave none (the paragraph grows by the move);
    // placed is what it then holds and spans (line space, left to right)
    // the further pieces of room beside the shapes its text goes on in.
    // True when it moved down. waiting: the lines laid out ahead before it
    // (ZV_RichTextLine::setLinesWaitingBefore).
    bool flowLineRound(ORX::Smart_ptr<ZV_RichTextLine>& line, int offset, int laidAt, int length, unsigned& placed,
                       std::vector<std::pair<int, int>>& spans, int waiting = 0);
    // Whether line (of offset in the paragraph of length length) ends where
    // its text may break (or with the paragraph) and within its width: no
    // word cut or overflowing for want of room.
    bool holdsWholeWords(const ZV_RichTextLine& line, int offset, int length) const;
    // The lines of the pieces of room after line (at the same height),
    // laid out and placed; the characters they hold.
    unsigned layOutPieces(const ZV_RichTextLine& line, int offset, int length,
                          const std::vector<std::pair<int, int>>& spans, std::vector<Ptr>& pieces);
    // The lines after line (which ends at next), laid out ahead, at most
    // count of them: how many, the room they take and whether the
    // paragraph ends with them.
    struct Ahead
    {
        int lines = 0;
        int height = 0;
        bool ends = false;
        // The room the notes the lines reference would add at the page's
        // foot.
        int notes = 0;
    };
    Ahead layOutAhead(const ZV_RichTextLine& line, int next, unsigned width, int count);
    // Whether every character of [first, first + length) is hidden by its
    // formatting (or, with orDeleted, a tracked deletion).
    bool allVanished(int first, int length, bool orDeleted = false) const;
    // Whether the paragraph begins a page that the text's flow (not a break)
    // began: it takes no space before there.
    bool beginsPageByFlow(const ZV_ParagraphFormat& format) const;
    // The space the paragraph takes before its text: its space before, less
    // the space after the paragraph before it where the document takes the
    // larger of the two rather than their sum (outside tables, between
    // paragraphs of one section with no break between them).
    // shared (when given) gets the larger of the two where that is taken
    // (else 0): the room that stands above the text as one space.
    int spaceBeforeTaken(const ZV_ParagraphFormat& format, int* shared = nullptr) const;
    // Whether the paragraphs of format (at position) and other (at
    // otherPosition, the one just before or after it) have the same style
    // and stand in the same flow of text (both outside tables, or in one
    // cell): where a paragraph's format asks for it, no space of its own
    // stands between them.
    bool sameStyleAs(const ZV_ParagraphFormat& format, int position, const ZV_ParagraphFormat& other,
                     int otherPosition) const;
    // The space after the paragraph at position (of length length and
    // format format): none where it drops its spacing next to a paragraph
    // of its own style that follows it.
    int spaceAfterTaken(const ZV_ParagraphFormat& format, int position, int length) const;
    // Lays out the lines of a paragraph of hidden text with no height, on the
    // page the text before it ended on.
    void layOutCollapsed(unsigned width, int length, bool paged);
    // The room the paragraphs after this one need on its page when it keeps
    // with the next: the first line of each kept with its next, then the
    // first lines (two under widow control) of the one that ends the chain;
    // when a table ends it, the room up to the table and its position in
    // table (else -1). A chain taller than pageHeight is followed no
    // further: it cannot move on whole.
    int roomForNext(int step, int& table, int pageHeight) const;
    // Keep with next and keep together, for the paragraph's first line.
    bool keepsWithNext(const ZV_RichTextLine& line, int next, unsigned width, int room, int step);

    int m_lineWidth = -1;
    // The width Layout was given (the column's).
    unsigned m_columnWidth = 0;
    // How far across the paragraph's frame moved it (twips).
    int m_frameShift = 0;
    int m_frameHeight = 0;
    int m_borderAbove = 0;
    int m_borderBelow = 0;
    // The space above the text where only the larger of the space after the
    // paragraph before and this one's before stands (0 where both add up).
    int m_sharedAbove = 0;
    // What Layout took of the space before (spaceBeforeTaken).
    int m_spaceBefore = 0;
    int m_spaceAbove = 0;
    int m_spaceBelow = 0;
};

} // namespace RTEngine
} // namespace ORX
