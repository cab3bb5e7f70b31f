/*
 * Maps one page between two spaces: the layout flow, a single running y in which a page's columns
 * are stacked one below another, and the paginated space, in which they stand side by side. The
 * position queries build the list of column sets with columnAreas, the page's own set first and
 * then those beginColumns appended, and most pick the set and column for a y with locate. Footnote
 * room shortens the columns, either for the whole page or column by column, and so changes what
 * layoutCapacity lets AppendSegment count as content. A set stores its start and drop when it is
 * added, so the height of the set above has to be settled before beginColumns runs. SetPageNumber
 * reads the number of the page before, so pages are numbered in order.
 */
#include "engines/richtext/ZV_RichTextPage.h"

#include <algorithm>
#include <string>

#include "engines/richtext/ZV_NumberConverter.h"
#include "engines/richtext/ZV_RichTextLayoutSegment.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace RTEngine {

// The index is the paginator's page_count at this moment, and getPrevPage looks up index - 1 from
// it, so a page has to be built before it is added to the paginator.
ZV_RichTextPage::ZV_RichTextPage(ZV_RichTextPaginator* paginator, int firstCharPos, int paginatedTop, int layoutTop,
                                 unsigned section)
    : m_paginator(paginator), m_layoutTop(layoutTop), m_paginatedTop(paginatedTop), m_contentHeight(0), m_closed(0),
      m_pageIndex(paginator ? paginator->page_count() : 0), m_section(section), m_firstCharPos(firstCharPos),
      m_pageType(0), m_lastParagraphTop(-1), m_lastParagraphPos(-1), m_pageNumber(0)
{
    // Provisional: index 0 counts as page 1 and is given 0, index 1 is given 1. SetPageNumber
    // derives the same two values again from the number once that is known.
    m_pageType = (m_pageIndex & 1) ? 1 : 0;
    // The value 2 marks a page with none before it, and SetPageNumber leaves it alone.
    if (!getPrevPage())
        m_pageType = 2;
}

// The RefCount base is built afresh, so the copy does not take over the references held on the
// source. The members are listed by hand: one added to the class must be added here too, or copies
// lose it.
ZV_RichTextPage::ZV_RichTextPage(const ZV_RichTextPage& other)
    : ORX::RefCount(), m_paginator(other.m_paginator), m_properties(other.m_properties),
      m_layoutTop(other.m_layoutTop), m_paginatedTop(other.m_paginatedTop), m_contentHeight(other.m_contentHeight),
      m_closed(other.m_closed), m_pageIndex(other.m_pageIndex), m_section(other.m_section),
      m_firstCharPos(other.m_firstCharPos), m_pageType(other.m_pageType), m_lastParagraphTop(other.m_lastParagraphTop),
      m_lastParagraphPos(other.m_lastParagraphPos), m_pageNumber(other.m_pageNumber),
      m_footnoteRoom(other.m_footnoteRoom), m_footnotesUpTo(other.m_footnotesUpTo),
      m_columnRooms(other.m_columnRooms), m_columnNotesUpTo(other.m_columnNotesUpTo),
      m_columnCarried(other.m_columnCarried), m_columnFrom(other.m_columnFrom), m_openedColumns(other.m_openedColumns),
      m_carried(other.m_carried), m_continuedFrom(other.m_continuedFrom), m_areas(other.m_areas),
      m_wraps(other.m_wraps),
      m_ownHeight(other.m_ownHeight), m_endnotesNote(other.m_endnotesNote), m_endnotesFrom(other.m_endnotesFrom),
      m_notesOnly(other.m_notesOnly), m_notesAcross(other.m_notesAcross)
{
}

ORX::Smart_ptr<ZV_RichTextPage> ZV_RichTextPage::getNextPage() const
{
    return m_paginator ? m_paginator->getPage(m_pageIndex + 1) : ORX::Smart_ptr<ZV_RichTextPage>();
}

ORX::Smart_ptr<ZV_RichTextPage> ZV_RichTextPage::getPrevPage() const
{
    // The first page has no predecessor, and the test keeps index - 1 from being formed for it.
    return m_paginator && m_pageIndex > 0 ? m_paginator->getPage(m_pageIndex - 1) : ORX::Smart_ptr<ZV_RichTextPage>();
}

Rectangle<kLayoutSpace> ZV_RichTextPage::GetMainTextDrawAreaRectangle() const
{
    return Rectangle<kLayoutSpace>(m_properties.GetMainTextDrawAreaRectangle()).shift(0, m_layoutTop);
}

// Only the page-wide room comes off here. Where notes stand in columns, addFootnoteRoom leaves
// m_footnoteRoom alone and columnAreas takes each column's room off its own height.
int ZV_RichTextPage::GetMainTextDrawAreaHeight() const
{
    return m_properties.GetMainTextDrawAreaRectangle().Height() - m_footnoteRoom;
}

int ZV_RichTextPage::footnoteLimit() const
{
    // The text keeps a fifth of the page inside its margins, the header
    // and footer counted in where they stand (from their distances to the
    // page's edge).
    const int full = m_properties.GetMainTextDrawAreaRectangle().Height();
    // With a page height of 15840, margins of 1440 and 12960 of main text, the inside is 12960 and
    // the limit 12960 - 2592 = 10368. With a header and a footer at a distance of 720 the inside
    // grows to 14400 and the limit falls to 10080.
    const ZV_PageLayout& layout = m_properties.pageLayout;
    const int64_t top = layout.headerHeight > 0 ? int64_t(layout.headerDistance) : int64_t(m_properties.topMargin);
    const int64_t bottom =
        layout.footerHeight > 0 ? int64_t(layout.footerDistance) : int64_t(m_properties.bottomMargin);
    const int64_t inside = std::max<int64_t>(full, int64_t(m_properties.PageHeight()) - top - bottom);
    return static_cast<int>(std::max<int64_t>(0, full - inside / 5));
}

// Column 0 shares the page-wide list, so slot 0 of m_columnCarried is never read. A column without
// an entry gets the static empty list, which keeps the returned reference valid. A reference to a
// column's list lasts only until continueNoteInColumn grows the vector.
const std::vector<int>& ZV_RichTextPage::carriedNotes(int k) const
{
    static const std::vector<int> none;
    if (k <= 0)
        return m_carried;
    return k < int(m_columnCarried.size()) ? m_columnCarried[size_t(k)] : none;
}

int ZV_RichTextPage::continuedFrom(int k) const
{
    if (k <= 0)
        return m_continuedFrom;
    return k < int(m_columnFrom.size()) ? m_columnFrom[size_t(k)] : 0;
}

// Records for column k the notes carried into it and where they go on. Column 0 is handed to
// continueNote, matching the way carriedNotes and continuedFrom read it.
void ZV_RichTextPage::continueNoteInColumn(int k, const std::vector<int>& carried, int from)
{
    if (k <= 0)
    {
        continueNote(carried, from);
        return;
    }
    // Both vectors grow together, so testing one size covers both. For k = 2 on empty vectors,
    // slots 0 and 1 become an empty list and 0, which is also what the readers return for a
    // missing column.
    if (m_columnCarried.size() <= size_t(k))
    {
        m_columnCarried.resize(size_t(k) + 1);
        m_columnFrom.resize(size_t(k) + 1, 0);
    }
    m_columnCarried[size_t(k)] = carried;
    m_columnFrom[size_t(k)] = from;
}

// Only ever lowers the room: 800 kept and 500 given leaves 500, 800 kept and 900 given leaves 800,
// and a negative value gives 0. A column with no recorded room is left without one.
void ZV_RichTextPage::narrowFootnoteRoom(int k, int room)
{
    int* kept = !notesInColumns() ? &m_footnoteRoom
                : k >= 0 && k < int(m_columnRooms.size()) ? &m_columnRooms[size_t(k)]
                                                          : nullptr;
    if (kept)
        *kept = std::max(0, std::min(*kept, room));
}

// Decides which storage holds the note room: the per-column vectors when this is true, the
// page-wide members otherwise. Reading and writing both ask it, so m_notesAcross must not change
// once room has been recorded.
bool ZV_RichTextPage::notesInColumns() const
{
    return m_properties.ColumnCount() > 1 && !m_notesAcross;
}

// Where notes run across the page, every k gets the same page-wide room. Otherwise a column that
// has had no notes yet counts as 0.
int ZV_RichTextPage::columnRoom(int k) const
{
    if (!notesInColumns())
        return m_footnoteRoom;
    return k >= 0 && k < int(m_columnRooms.size()) ? m_columnRooms[size_t(k)] : 0;
}

int ZV_RichTextPage::columnNotesUpTo(int k) const
{
    if (!notesInColumns())
        return m_footnotesUpTo;
    return k >= 0 && k < int(m_columnNotesUpTo.size()) ? m_columnNotesUpTo[size_t(k)] : 0;
}

// Adds room for notes to what is already kept, bounded twice: by footnoteLimit and by what the
// text (used) leaves of the full height. With full 10000, limit 7600, 1000 kept, 1500 more and
// 8000 used, 2500 is wanted and 2000 is kept. The second bound can also shrink room kept earlier,
// when used has grown. The sums are in 64 bits so that large values do not overflow.
void ZV_RichTextPage::addFootnoteRoom(int room, int used, int upTo, int column)
{
    const int full = m_properties.GetMainTextDrawAreaRectangle().Height();
    if (notesInColumns())
    {
        // A column outside the range goes to the nearest one: with two columns, 5 becomes 1 and -1
        // becomes 0.
        const size_t k = static_cast<size_t>(std::max(0, std::min(column, m_properties.ColumnCount() - 1)));
        if (m_columnRooms.size() <= k)
        {
            m_columnRooms.resize(k + 1, 0);
            m_columnNotesUpTo.resize(k + 1, 0);
        }
        const int64_t wanted = std::min<int64_t>(int64_t(m_columnRooms[k]) + std::max(0, room), footnoteLimit());
        m_columnRooms[k] =
            static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(wanted, int64_t(full) - std::max(0, used))));
        m_columnNotesUpTo[k] = std::max(m_columnNotesUpTo[k], upTo);
        // The page-wide mark follows the furthest column, so it holds the maximum in both modes.
        m_footnotesUpTo = std::max(m_footnotesUpTo, upTo);
        return;
    }
    const int64_t wanted = std::min<int64_t>(int64_t(m_footnoteRoom) + std::max(0, room), footnoteLimit());
    m_footnoteRoom = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(wanted, int64_t(full) - std::max(0, used))));
    m_footnotesUpTo = std::max(m_footnotesUpTo, upTo);
}

Rectangle<kPaginatedSpace> ZV_RichTextPage::GetPaginatedRectangle() const
{
    return Rectangle<kPaginatedSpace>(m_properties.GetPageRectangle()).shift(0, m_paginatedTop);
}

// The content height counts stacked columns, so with several it can exceed the page. The minimum
// keeps the bottom within one main text height.
Rectangle<kPaginatedSpace> ZV_RichTextPage::GetTextRectangle() const
{
    Rectangle<kPaginatedSpace> r = GetPaginatedRectangle();
    return Rectangle<kPaginatedSpace>(r.left, r.top, r.right,
                                      m_paginatedTop + std::min(m_contentHeight, GetMainTextDrawAreaHeight()));
}

namespace {

// The columns' lefts and widths where they are given or run right to left.
void shapeColumns(ZV_RichTextPage::ColumnArea& a, const ZV_PageProperties& columns)
{
    // Both lists stay empty for equal columns running left to right, for which the set's one width
    // and gap are enough. Otherwise they hold one entry for each column, indexed alike.
    a.lefts.clear();
    a.widths.clear();
    if (!columns.HasColumnWidths() && !columns.columnsRightToLeft)
        return;
    for (int k = 0; k < a.count; ++k)
    {
        a.lefts.push_back(columns.ColumnLeft(k));
        a.widths.push_back(columns.ColumnWidth(k));
    }
}

} // namespace

// Builds the list anew at each call from the current state, so a change of footnote room shows at
// once in the page's own set. The list is never empty, so callers may use back() and index 0
// without a test.
std::vector<ZV_RichTextPage::ColumnArea> ZV_RichTextPage::columnAreas() const
{
    ColumnArea own;
    own.from = m_layoutTop;
    own.count = m_properties.ColumnCount();
    own.gap = m_properties.columnGap;
    own.width = m_properties.ColumnWidth();
    // A negative m_ownHeight means that setLastColumnsHeight has not fixed the height, and the set
    // fills the main text.
    own.height = m_ownHeight >= 0 ? m_ownHeight : std::max(0, GetMainTextDrawAreaHeight());
    own.lines = m_properties.columnLines;
    shapeColumns(own, m_properties);
    // Columns differ in height only while their notes take room: a height of 10000 with rooms 0
    // and 1500 gives 10000 and 8500. A height fixed by setLastColumnsHeight is used as it is.
    if (notesInColumns() && !m_columnRooms.empty() && m_ownHeight < 0)
        for (int k = 0; k < own.count; ++k)
            own.heights.push_back(std::max(0, own.height - columnRoom(k)));
    std::vector<ColumnArea> out(1, own);
    out.insert(out.end(), m_areas.begin(), m_areas.end());
    return out;
}

namespace {

// The set holding layout y and the column in it (inclusive: a y on a
// boundary goes with what ends there).
void locate(const std::vector<ZV_RichTextPage::ColumnArea>& areas, int y, bool inclusive, size_t& area, int& column)
{
    // The last set starting at or above y wins, which relies on the sets being in order of their
    // start. A y above them all falls to the page's own set.
    area = 0;
    for (size_t i = 1; i < areas.size(); ++i)
        if (inclusive ? y > areas[i].from : y >= areas[i].from)
            area = i;
    const ZV_RichTextPage::ColumnArea& a = areas[area];
    column = 0;
    // Column 0 is the answer for a single column, and the height test keeps the division below
    // from dividing by zero.
    if (a.count <= 1 || a.height <= 0)
        return;
    // With columns 1000 high, a distance of 1000 is the top of column 1. Inclusive, it becomes 999
    // and stays in column 0, as the bottom edge of a segment needs.
    int64_t d = int64_t(y) - a.from;
    if (inclusive && d > 0)
        --d;
    if (d <= 0)
        return;
    if (a.heights.empty())
    {
        // Anything below the last column still belongs to it: with three columns 1000 high, a
        // distance of 5000 gives column 2, not 5.
        column = static_cast<int>(std::min<int64_t>(d / a.height, a.count - 1));
        return;
    }
    // Uneven heights allow no division, so the columns are walked by their tops.
    while (column + 1 < a.count && d >= a.offset(column + 1))
        ++column;
}

int columnLeft(const ZV_RichTextPage::ColumnArea& a, int k)
{
    return a.left(k);
}

} // namespace

// The depth of flow the page can hold, measured from its layout top to the end of the last set's
// stacked columns: two columns 1000 high hold 2000. The cap leaves room to add another value of
// the same size without overflowing an int.
int ZV_RichTextPage::layoutCapacity() const
{
    const std::vector<ColumnArea> areas = columnAreas();
    const ColumnArea& last = areas.back();
    return static_cast<int>(
        std::min<int64_t>(int64_t(last.from) - m_layoutTop + last.offset(last.count), 0x3FFFFFFF));
}

int ZV_RichTextPage::columnAt(int y, bool inclusive) const
{
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    int column = 0;
    locate(areas, y, inclusive, area, column);
    // Columns are numbered through the whole page: after a set of one column, the second column of
    // the next set is number 2, counting from 0.
    for (size_t i = 0; i < area; ++i)
        column += areas[i].count;
    return column;
}

int ZV_RichTextPage::columnEnd(int y, bool inclusive) const
{
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    int column = 0;
    locate(areas, y, inclusive, area, column);
    // A set's last column runs to the page's foot when it is the page's last.
    if (area + 1 == areas.size() || column + 1 < areas[area].count)
        return static_cast<int>(
            std::min<int64_t>(int64_t(areas[area].from) + areas[area].offset(column + 1), 0x3FFFFFFF));
    // The next set's start counts here, not this column's full height: a single column keeps its
    // full height in the list even when a new set begins part of the way down it.
    return areas[area + 1].from;
}

int ZV_RichTextPage::columnTop(int y) const
{
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    int column = 0;
    locate(areas, y, false, area, column);
    return static_cast<int>(std::min<int64_t>(int64_t(areas[area].from) + areas[area].offset(column), 0x3FFFFFFF));
}

// One top and bottom for each column, in the same order as columnAt numbers them, so its result
// can index this list.
std::vector<std::pair<int, int>> ZV_RichTextPage::columnBands() const
{
    const std::vector<ColumnArea> areas = columnAreas();
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < areas.size(); ++i)
        for (int k = 0; k < areas[i].count; ++k)
        {
            const int top = static_cast<int>(areas[i].from + areas[i].offset(k));
            const bool last = k + 1 == areas[i].count;
            out.push_back(std::make_pair(top, !last ? top + areas[i].heightOf(k)
                                              : i + 1 < areas.size() ? areas[i + 1].from
                                                                     : m_layoutTop + layoutCapacity()));
        }
    return out;
}

int ZV_RichTextPage::columnWidthAt(int y) const
{
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    int k = 0;
    // Not inclusive: a y on a boundary gets the width of the column that begins there, the one the
    // next line will stand in.
    locate(areas, y, false, area, k);
    return areas[area].widthOf(k);
}

// Starts a new column set at or below from and returns its actual start, which can lie lower than
// asked; the flow must go on from the returned value. Example with layout top 0 and main text
// 10000: a set of two columns 3000 high ends at 6000 in the flow, so a from of 5500 becomes 6000.
// With 200 asked below, the drop is 6000 - 3000 - 200 = 2800, the new set stands 3200 down the
// page, and 6800 remains for it.
int ZV_RichTextPage::beginColumns(int from, const ZV_PageProperties& columns, int below)
{
    const int count = columns.ColumnCount();
    const int gap = count > 1 ? columns.columnGap : 0;
    const std::vector<ColumnArea> areas = columnAreas();
    const ColumnArea& last = areas.back();
    ColumnArea a;
    a.count = count;
    a.gap = gap;
    // Below the last set: past all of its columns when it has several, its
    // paginated top below the tallest of them.
    int tallest = 0;
    for (int k = 0; k < last.count; ++k)
        tallest = std::max(tallest, last.heightOf(k));
    a.from = std::max(from, last.count > 1 ? static_cast<int>(last.from + last.offset(last.count)) : from);
    // The room asked for below them, less what the flow took past their
    // end already (a last paragraph's space after).
    const int64_t past = std::max<int64_t>(0, int64_t(from) - last.from - last.offset(last.count));
    const int extra = last.count > 1 ? static_cast<int>(std::max<int64_t>(0, std::min(below, 0x3FFFFFFF) - past)) : 0;
    // The drop is how far the flow has run ahead of the place on the page, because stacked columns
    // take more flow than height. It adds up from set to set, and convertAbsToPaginated subtracts
    // it.
    a.drop = last.drop + (last.count > 1 ? static_cast<int>(last.offset(last.count)) - tallest - extra : 0);
    const int main = std::max(0, GetMainTextDrawAreaHeight());
    const int used = a.from - a.drop - m_layoutTop;
    a.height = std::max(0, main - used);
    // The columns' widths as the section's on this page's main text.
    ZV_PageProperties shape = m_properties;
    // Only the column fields are replaced. The page size and margins stay those of this page, so
    // the widths fit its main text even if the given properties belong to a differently sized
    // page.
    shape.columnCount = columns.columnCount;
    shape.columnGap = columns.columnGap;
    shape.columnWidths = columns.columnWidths;
    shape.columnGaps = columns.columnGaps;
    shape.columnsRightToLeft = columns.columnsRightToLeft;
    a.count = shape.ColumnCount();
    a.width = shape.ColumnWidth();
    a.lines = columns.columnLines;
    shapeColumns(a, shape);
    m_areas.push_back(a);
    return a.from;
}

// Shortens the last set, for instance to even out its columns; zero or less is ignored. Sets added
// later have stored their start and drop already, so this has to come before beginColumns. An
// added set can only get lower, while the page's own is bounded by the main text height.
void ZV_RichTextPage::setLastColumnsHeight(int height)
{
    if (height <= 0)
        return;
    if (!m_areas.empty())
        m_areas.back().height = std::min(height, m_areas.back().height);
    else
        m_ownHeight = std::min(height, std::max(0, GetMainTextDrawAreaHeight()));
}

void ZV_RichTextPage::AppendSegment(const ZV_RichTextLayoutSegment& segment)
{
    const int h = segment.BottomRightAbsY() - m_layoutTop;
    const int capacity = layoutCapacity();
    // The second test matters when the capacity has shrunk since: with 900 of content, a capacity
    // of 800 and a segment ending at 850, the height is brought down to 800.
    if (h > m_contentHeight || h > capacity)
        m_contentHeight = std::min(h, capacity);
}

void ZV_RichTextPage::PadPage()
{
    // Filling the page to its capacity puts its end, the layout top plus the content height, where
    // a following page's flow can begin.
    m_contentHeight = layoutCapacity();
}

// Pulls this page's start up to where the previous page's content ends, for example from 10000 to
// 9400. It never moves the start down, and then changes nothing else either. The previous page's
// content height must be final before the call.
void ZV_RichTextPage::SetPageBegin(const ZV_RichTextLayoutSegment& segment, const ZV_RichTextPage& previous, int,
                                   bool atSegment)
{
    const int t = previous.m_layoutTop + previous.m_contentHeight;
    if (t >= m_layoutTop)
        return;
    m_layoutTop = t;
    if (atSegment)
    {
        m_firstCharPos = segment.GetAbsBegCharPos();
        m_contentHeight = static_cast<int>(segment.height());
    }
    else
    {
        // The segment stays on the previous page, so this one begins with the character after it
        // and has no content yet.
        m_firstCharPos = segment.GetAbsBegCharPos() + segment.length();
        m_contentHeight = 0;
    }
}

// Only ever shortens the page: at the segment's top when it moves to the next page, at its bottom
// when it is the last to stay. An end beyond the capacity or the present content is ignored.
void ZV_RichTextPage::SetPageEnd(const ZV_RichTextLayoutSegment& segment, bool atTop)
{
    const int e = (atTop ? segment.TopLeftAbsY() : segment.BottomRightAbsY()) - m_layoutTop;
    if (e <= layoutCapacity() && e < m_contentHeight)
        m_contentHeight = e;
}

// With two columns 3000 high, a y of 3500 lands 500 below the main text's top in the second
// column. The bottom of a segment ending at 3000 needs inclusive, or it would land at the top of
// the second column instead of the foot of the first.
Point<kPaginatedSpace> ZV_RichTextPage::convertAbsToPaginated(const Point<kLayoutSpace>& p, bool inclusive) const
{
    const Rectangle<kPageSpace> main = m_properties.GetMainTextDrawAreaRectangle();
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    int k = 0;
    locate(areas, p.y, inclusive, area, k);
    const ColumnArea& a = areas[area];
    return Point<kPaginatedSpace>(p.x + main.left + columnLeft(a, k),
                                  static_cast<int>(p.y - a.drop - m_layoutTop - a.offset(k) + m_paginatedTop + main.top));
}

Point<kLayoutSpace> ZV_RichTextPage::convertPaginatedToAbs(const Point<kPaginatedSpace>& p) const
{
    const Rectangle<kPageSpace> main = m_properties.GetMainTextDrawAreaRectangle();
    const int x = p.x - GetPaginatedRectangle().left - main.left;
    // A point above or below the main text is brought to its nearest edge, so each point yields a
    // position in the flow.
    const int dy = std::max(0, std::min(p.y - m_paginatedTop - main.top, main.Height()));
    // The set whose band holds y, then the column under x: a point in a gap
    // goes to the nearer column.
    const std::vector<ColumnArea> areas = columnAreas();
    size_t area = 0;
    for (size_t i = 1; i < areas.size(); ++i)
        if (dy >= areas[i].from - areas[i].drop - m_layoutTop)
            area = i;
    const ColumnArea& a = areas[area];
    // The column nearest x (in either order of the columns).
    int k = 0;
    int64_t nearest = -1;
    for (int c = 0; c < std::max(1, a.count); ++c)
    {
        const int64_t left = columnLeft(a, c), right = left + a.widthOf(c);
        const int64_t away = x < left ? left - x : x > right ? x - right : 0;
        // The strict comparison leaves a point equally far from two columns with the one of lower
        // index.
        if (nearest < 0 || away < nearest)
        {
            nearest = away;
            k = c;
        }
    }
    // Layout x starts from 0 in each column, so the column's left comes off, and a point beside
    // the text is held to the column's width.
    const int dx = std::max(0, std::min(x - columnLeft(a, k), a.widthOf(k)));
    // Within the column's height (the last column of the last set runs on).
    int64_t down = int64_t(dy) + a.drop + m_layoutTop + a.offset(k);
    // Without this bound, a point under a short column would run on into the next one in the flow.
    // With columns 3000 high and the next set 3200 down, a point at 3100 in column 0 becomes 2999;
    // the -1 keeps it above the boundary, which belongs to column 1.
    if (a.count > 1 && (area + 1 < areas.size() || (!a.heights.empty() && k + 1 < a.count)))
        down = std::min<int64_t>(down, a.from + a.offset(k + 1) - 1);
    return Point<kLayoutSpace>(dx, static_cast<int>(std::min<int64_t>(down, 0x3FFFFFFF)));
}

// Takes by value what laying out text changes, so that setState can go back to it. The notes
// carried into column 0, the page number and the properties are not part of it and survive a
// restore unchanged.
ZV_RichTextPage::State ZV_RichTextPage::state() const
{
    State s;
    s.layoutTop = m_layoutTop;
    s.contentHeight = m_contentHeight;
    s.firstCharPos = m_firstCharPos;
    s.lastParagraphTop = m_lastParagraphTop;
    s.lastParagraphPos = m_lastParagraphPos;
    s.closed = m_closed;
    s.footnoteRoom = m_footnoteRoom;
    s.footnotesUpTo = m_footnotesUpTo;
    s.columnRooms = m_columnRooms;
    s.columnNotesUpTo = m_columnNotesUpTo;
    s.columnCarried = m_columnCarried;
    s.columnFrom = m_columnFrom;
    s.openedColumns = m_openedColumns;
    s.areas = m_areas;
    s.ownHeight = m_ownHeight;
    s.wraps = m_wraps;
    return s;
}

// The counterpart of state: a field added to one must be added to the other, or a restored page
// mixes old and new values.
void ZV_RichTextPage::setState(const State& s)
{
    m_layoutTop = s.layoutTop;
    m_contentHeight = s.contentHeight;
    m_firstCharPos = s.firstCharPos;
    m_lastParagraphTop = s.lastParagraphTop;
    m_lastParagraphPos = s.lastParagraphPos;
    m_closed = s.closed;
    m_footnoteRoom = s.footnoteRoom;
    m_footnotesUpTo = s.footnotesUpTo;
    m_columnRooms = s.columnRooms;
    m_columnNotesUpTo = s.columnNotesUpTo;
    m_columnCarried = s.columnCarried;
    m_columnFrom = s.columnFrom;
    m_openedColumns = s.openedColumns;
    m_areas = s.areas;
    m_ownHeight = s.ownHeight;
    m_wraps = s.wraps;
}

// Replaces the areas anchored from first up to but not including end, so laying the same text out
// again does not double them. Areas of frames are kept, since placeFrameArea looks after those.
void ZV_RichTextPage::placeWrapAreas(int first, int end, const std::vector<ZV_WrapArea>& areas)
{
    m_wraps.erase(std::remove_if(m_wraps.begin(), m_wraps.end(),
                                 [&](const ZV_WrapArea& a) {
                                     return !a.frame && a.position >= first && a.position < end;
                                 }),
                  m_wraps.end());
    m_wraps.insert(m_wraps.end(), areas.begin(), areas.end());
}

// Sets, replaces or, with a null area, removes the frame's area at position, and returns whether
// the list changed. The area passed must not point into m_wraps, because the erase moves elements
// before it is copied.
bool ZV_RichTextPage::placeFrameArea(int position, const ZV_WrapArea* area)
{
    const auto held = std::find_if(m_wraps.begin(), m_wraps.end(),
                                   [&](const ZV_WrapArea& a) { return a.frame && a.position == position; });
    if (held == m_wraps.end() && !area)
        return false;
    if (held != m_wraps.end() && area && *held == *area)
        return false;
    if (held != m_wraps.end())
        m_wraps.erase(held);
    if (area)
        m_wraps.push_back(*area);
    return true;
}

void ZV_RichTextPage::SetPageNumber(int sectionBreak)
{
    ORX::Smart_ptr<ZV_RichTextPage> previous = getPrevPage();
    m_pageNumber = previous ? previous->m_pageNumber + 1 : 1;
    const bool beginsSection = !previous || previous->m_section != m_section;
    const bool onParity = sectionBreak == 3 || sectionBreak == 4;
    // A restart takes precedence over the parity rule and sets the number even where its parity
    // does not suit the break.
    if (beginsSection && m_properties.restartNumbering)
        m_pageNumber = m_properties.startingPageNumber;
    else if (beginsSection && previous && onParity && (m_pageNumber % 2 == 0) == (sectionBreak == 4))
    {
        // A section that begins on an odd (or an even) page where the next
        // number is even (odd) takes the number after it: the blank page
        // between is not drawn, as LibreOffice lays out Word documents.
        ++m_pageNumber;
    }
    // Pages take odd and even headers by their numbers (a skipped number
    // stands for a blank page, as a restart does where its parity differs
    // from the page's place).
    if (m_pageType != 2)
        m_pageType = (m_pageNumber % 2 == 1) ? 0 : 1;
}

void ZV_RichTextPage::GetPageNumberString(CsString& out) const
{
    ConvertNumberToString(m_pageNumber, out);
}

void ZV_RichTextPage::ConvertNumberToString(uint32_t number, CsString& out) const
{
    switch (m_properties.numberFormat)
    {
    case ZV_PageProperties::kUpperRoman:
    case ZV_PageProperties::kLowerRoman:
        ORX::RTUtils::ZV_NumberConverter::ToRoman(number, out, m_properties.numberFormat == ZV_PageProperties::kUpperRoman);
        break;
    case ZV_PageProperties::kUpperLetter:
    case ZV_PageProperties::kLowerLetter:
        ORX::RTUtils::ZV_NumberConverter::ToLetter(number, out,
                                                   m_properties.numberFormat == ZV_PageProperties::kUpperLetter);
        break;
    default:
    {
        // The digits are appended, so whatever the string held before has to go first.
        out.clear();
        const std::string digits = std::to_string(number);
        out.append(digits.c_str());
        break;
    }
    }
}

} // namespace RTEngine
} // namespace ORX
