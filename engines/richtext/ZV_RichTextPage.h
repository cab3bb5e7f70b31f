#pragma once
#include <cstdint>
#include <vector>

#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_PageProperties.h"
#include "engines/richtext/ZV_WrapArea.h"
#include "foundation/engine/Smart_ptr.h"

class CsString;

namespace ORX {
namespace RTEngine {

class ZV_RichTextLayoutSegment;
class ZV_RichTextPaginator;

// One page of the paginated main text: a band of the continuous layout
// column (from its layout top, as high as its content) placed at its
// paginated top, with the page properties of its section. A page of several
// columns holds one column's height of the band per column, side by side:
// column k shows the band from the columns' layout top + k heights. A
// continuous section of other columns begins a new set of columns where it
// begins on the page, below the last; a set balanced at its section's end
// is as high as its tallest column.
class ZV_RichTextPage : public ORX::RefCount
{
public:
    // What pagination changes on a page after making it: saved and put back
    // when a layout resumes after an edit.
    // A set of columns: from its layout top on, count columns of a height,
    // each width wide and gap apart; its paginated y is its layout y less
    // drop (and less the heights of the columns before column k). A column
    // of the page's own set stands shorter by the room its footnotes take at
    // its foot (heights, where given).
    struct ColumnArea
    {
        int from = 0;
        int count = 1;
        int gap = 0;
        int width = 0;
        int height = 0;
        int drop = 0;
        // Whether a line stands down the middle of each gap.
        bool lines = false;
        // Each column's left edge and width (of columns of given widths).
        std::vector<int> lefts, widths;
        // Each column's height where they differ.
        std::vector<int> heights;
        int left(int k) const { return k < int(lefts.size()) ? lefts[size_t(k)] : k * (width + gap); }
        int widthOf(int k) const { return k < int(widths.size()) ? widths[size_t(k)] : width; }
        int heightOf(int k) const { return k >= 0 && k < int(heights.size()) ? heights[size_t(k)] : height; }
        // The layout height of the columns before column k.
        int64_t offset(int k) const
        {
            if (heights.empty())
                return int64_t(k) * height;
            int64_t sum = 0;
            for (int j = 0; j < k; ++j)
                sum += heightOf(j);
            return sum;
        }
        bool operator==(const ColumnArea& o) const
        {
            return from == o.from && count == o.count && gap == o.gap && width == o.width && height == o.height &&
                   drop == o.drop && lines == o.lines && lefts == o.lefts && widths == o.widths &&
                   heights == o.heights;
        }
    };

    struct State
    {
        // The sets of columns after the page's own (its section's).
        std::vector<ColumnArea> areas;
        // The page's own columns' height when balanced; -1: the main text's.
        int ownHeight = -1;
        int layoutTop = 0;
        int contentHeight = 0;
        int firstCharPos = 0;
        int lastParagraphTop = -1;
        int lastParagraphPos = -1;
        uint8_t closed = 0;
        int footnoteRoom = 0;
        int footnotesUpTo = 0;
        std::vector<int> columnRooms, columnNotesUpTo;
        std::vector<std::vector<int>> columnCarried;
        std::vector<int> columnFrom;
        int openedColumns = 1;
        std::vector<ZV_WrapArea> wraps;
        bool operator==(const State& o) const
        {
            return wraps == o.wraps && areas == o.areas && ownHeight == o.ownHeight && layoutTop == o.layoutTop && contentHeight == o.contentHeight &&
                   firstCharPos == o.firstCharPos &&
                   lastParagraphTop == o.lastParagraphTop && lastParagraphPos == o.lastParagraphPos &&
                   closed == o.closed && footnoteRoom == o.footnoteRoom && footnotesUpTo == o.footnotesUpTo &&
                   columnRooms == o.columnRooms && columnNotesUpTo == o.columnNotesUpTo &&
                   columnCarried == o.columnCarried && columnFrom == o.columnFrom &&
                   openedColumns == o.openedColumns;
        }
        bool operator!=(const State& o) const { return !(*this == o); }
    };

    ZV_RichTextPage(ZV_RichTextPaginator* paginator, int firstCharPos, int paginatedTop, int layoutTop,
                    unsigned section);
    // Every member but the reference count.
    ZV_RichTextPage(const ZV_RichTextPage& other);
    ZV_RichTextPage& operator=(const ZV_RichTextPage&) = delete;

    ORX::Smart_ptr<ZV_RichTextPage> getNextPage() const;
    ORX::Smart_ptr<ZV_RichTextPage> getPrevPage() const;

    // The main-text rectangle of the page properties, moved down by the
    // layout top (layout space).
    Rectangle<kLayoutSpace> GetMainTextDrawAreaRectangle() const;
    // The height the main text may fill: the rectangle's, less the room
    // kept at its foot for the footnotes referenced on the page.
    int GetMainTextDrawAreaHeight() const;
    // The room kept for footnotes (twips, at the foot of the main-text
    // rectangle) and the position up to which the page's references were
    // counted in it.
    int footnoteRoom() const { return m_footnoteRoom; }
    int footnotesUpTo() const { return m_footnotesUpTo; }
    // Adds room for footnotes referenced before upTo, never so much that
    // the used height of main text no longer fits above it. On a page of
    // several columns of its own the room is the column's (its notes stand
    // at its foot, as wide as it, the column that much shorter) and used is
    // the height the column holds.
    void addFootnoteRoom(int room, int used, int upTo, int column = 0);
    // The most room notes take on the page: its main-text height less a
    // fifth of the page inside its margins, so that its text keeps that
    // however long the notes (as LibreOffice lays them out; the rest goes
    // on at the next page's foot).
    int footnoteLimit() const;
    // Makes the room of column k (the page's, without notesInColumns) room
    // high, no higher than it was: what the notes of a full room show of
    // their lines, whole.
    void narrowFootnoteRoom(int k, int room);
    // Whether the page's notes stand under their columns: its own set has
    // several columns (a balanced set keeps its one height) and they are
    // not kept across (setNotesAcross).
    bool notesInColumns() const;
    void setNotesAcross(bool across) { m_notesAcross = across; }
    // The room kept at the foot of column k of the page's own set and the
    // position up to which its references were counted (0 where it has
    // none); the page's room on a page without notesInColumns.
    int columnRoom(int k) const;
    int columnNotesUpTo(int k) const;
    // A note that an earlier page began and this one continues: its
    // reference's position (-1: none) and how much of its layout (twips)
    // the earlier pages showed. carried: the references' positions of the
    // notes that stand here before the page's own, in order: that note
    // first, then those the page before had no room for (footnotes and
    // endnotes in the order they stood there).
    int continuedNote() const { return m_carried.empty() ? -1 : m_carried.front(); }
    int continuedFrom() const { return m_continuedFrom; }
    const std::vector<int>& carriedNotes() const { return m_carried; }
    // Under columns: the notes the column before had no room for, standing
    // at the foot of column k first (k 0: those of the page before), and
    // how much of the first the column before showed.
    const std::vector<int>& carriedNotes(int k) const;
    int continuedFrom(int k) const;
    void continueNoteInColumn(int k, const std::vector<int>& carried, int from);
    // The columns of the page's own set the text has reached (their notes
    // carried on from the column before).
    int openedColumns() const { return m_openedColumns; }
    void setOpenedColumns(int count) { m_openedColumns = count; }
    void continueNote(const std::vector<int>& carried, int from)
    {
        m_carried = carried;
        m_continuedFrom = from;
    }
    // The page in paginated space.
    Rectangle<kPaginatedSpace> GetPaginatedRectangle() const;
    // The page with its bottom at paginated top + content height.
    Rectangle<kPaginatedSpace> GetTextRectangle() const;

    // The content grows to cover the segment, never past the main-text height.
    void AppendSegment(const ZV_RichTextLayoutSegment& segment);
    void PadPage();
    void SetPageBegin(const ZV_RichTextLayoutSegment& segment, const ZV_RichTextPage& previous, int, bool atSegment);
    void SetPageEnd(const ZV_RichTextLayoutSegment& segment, bool atTop);

    // The sets of columns: the page's own first, then those begun on it.
    std::vector<ColumnArea> columnAreas() const;
    // The layout height the page holds: one column's height per column.
    int layoutCapacity() const;
    // The column holding layout y (on the boundary of two: the one above
    // when inclusive), counted over all sets, and the layout y where that
    // column ends.
    int columnAt(int y, bool inclusive) const;
    int columnEnd(int y, bool inclusive) const;
    // The layout y where the column holding layout y begins.
    int columnTop(int y) const;
    // The layout bands of the columns, top and end, in order.
    std::vector<std::pair<int, int>> columnBands() const;
    // Begins a set of count columns gap apart at layout y from, below the
    // columns so far (their tallest, when they are more than one: the
    // layout y below which the flow goes on, from or later, is returned),
    // below more under the tallest of them.
    int beginColumns(int from, const ZV_PageProperties& columns, int below = 0);
    // The width of the column a line at layout y goes in.
    int columnWidthAt(int y) const;
    // The last set's columns made height high (a balanced set).
    void setLastColumnsHeight(int height);
    // The sets of columns begun on other and its own columns' balanced
    // height.
    void takeColumnsOf(const ZV_RichTextPage& other)
    {
        m_areas = other.m_areas;
        m_ownHeight = other.m_ownHeight;
    }
    bool hasColumnAreas() const { return !m_areas.empty() || m_ownHeight >= 0; }

    // A y on the boundary of two columns goes to the one above when
    // inclusive (the bottom of what ends there).
    Point<kPaginatedSpace> convertAbsToPaginated(const Point<kLayoutSpace>& p, bool inclusive = false) const;
    Point<kLayoutSpace> convertPaginatedToAbs(const Point<kPaginatedSpace>& p) const;

    // The previous page's number + 1 (1 for the first page), or the section's
    // starting number where numbering restarts.
    // Numbers the page after the one before it, or from its section's
    // restart. sectionBreak is how the page's section begins (3 on an even
    // page, 4 on an odd one, as ZV_SectionProperties keeps it).
    void SetPageNumber(int sectionBreak = 2);
    void GetPageNumberString(CsString& out) const;
    void ConvertNumberToString(uint32_t number, CsString& out) const;

    ZV_PageProperties& pageProperties() { return m_properties; }
    const ZV_PageProperties& pageProperties() const { return m_properties; }
    int layoutTop() const { return m_layoutTop; }
    void setLayoutTop(int top) { m_layoutTop = top; }
    int paginatedTop() const { return m_paginatedTop; }
    int contentHeight() const { return m_contentHeight; }
    void setContentHeight(int height) { m_contentHeight = height; }
    bool closed() const { return m_closed != 0; }
    void setClosed(bool closed) { m_closed = closed ? 1 : 0; }
    int pageIndex() const { return m_pageIndex; }
    unsigned section() const { return m_section; }
    int firstCharPos() const { return m_firstCharPos; }
    void setFirstCharPos(int pos) { m_firstCharPos = pos; }
    int headerFooterPageType() const { return m_pageType; }
    void setHeaderFooterPageType(int type) { m_pageType = type; }
    int lastParagraphTop() const { return m_lastParagraphTop; }
    int lastParagraphPos() const { return m_lastParagraphPos; }
    void startParagraph(int position, int top)
    {
        m_lastParagraphPos = position;
        m_lastParagraphTop = top;
    }
    uint32_t pageNumber() const { return m_pageNumber; }
    // A page of endnotes after the main text (it holds no main text): the
    // note (an index into the provider's GetEndnotes) it begins with and how
    // far into that note's layout (twips, at one of its line bottoms: what
    // the pages before showed); -1 on a page of main text.
    bool isEndnotesPage() const { return m_endnotesNote >= 0; }
    int endnotesNote() const { return m_endnotesNote; }
    int endnotesFrom() const { return m_endnotesFrom; }
    void setEndnotesFrom(int note, int from)
    {
        m_endnotesNote = note;
        m_endnotesFrom = from;
    }
    // The shapes the page's text flows round, in the order their
    // paragraphs placed them.
    const std::vector<ZV_WrapArea>& wrapAreas() const { return m_wraps; }
    // Puts the areas of the shapes anchored from first to end (a
    // paragraph's) in place of those it held for them.
    void placeWrapAreas(int first, int end, const std::vector<ZV_WrapArea>& areas);
    // Puts the frame of the framed paragraph before position in place of
    // the one held there (none: takes it away); false when nothing changed.
    bool placeFrameArea(int position, const ZV_WrapArea* area);
    // Adds areas placed from elsewhere (its header's and footer's, or
    // fixed ones known before its paragraphs place them).
    void addWrapAreas(const std::vector<ZV_WrapArea>& areas) { m_wraps.insert(m_wraps.end(), areas.begin(), areas.end()); }
    // The areas of the page other was (laid out again to draw it).
    void takeWrapsOf(const ZV_RichTextPage& other) { m_wraps = other.m_wraps; }
    // A page after the main text's last that holds only the notes its last
    // page had no room for, at its foot.
    bool notesOnly() const { return m_notesOnly; }
    void setNotesOnly() { m_notesOnly = true; }
    State state() const;
    void setState(const State& state);

private:
    ZV_RichTextPaginator* m_paginator;
    ZV_PageProperties m_properties;
    int m_layoutTop;
    int m_paginatedTop;
    int m_contentHeight;
    uint8_t m_closed;
    int m_pageIndex;
    unsigned m_section;
    int m_firstCharPos;
    int m_pageType;
    int m_lastParagraphTop;
    int m_lastParagraphPos;
    uint32_t m_pageNumber;
    int m_footnoteRoom = 0;
    int m_footnotesUpTo = 0;
    std::vector<int> m_columnRooms;
    std::vector<int> m_columnNotesUpTo;
    std::vector<std::vector<int>> m_columnCarried;
    std::vector<int> m_columnFrom;
    int m_openedColumns = 1;
    std::vector<int> m_carried;
    int m_continuedFrom = 0;
    std::vector<ColumnArea> m_areas;
    std::vector<ZV_WrapArea> m_wraps;
    int m_ownHeight = -1;
    int m_endnotesNote = -1;
    int m_endnotesFrom = 0;
    bool m_notesOnly = false;
    bool m_notesAcross = false;
};

} // namespace RTEngine
} // namespace ORX
