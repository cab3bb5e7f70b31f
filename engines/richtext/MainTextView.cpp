/*
 * Shows the main text of a document, either as one scrolling text (screen layout) or as separate
 * pages (print layout). Layout coordinates pass through the paginator into paginated space and
 * from there through m_transformation into view pixels; input points go the other way. The update
 * methods drop what a change made stale, lay the text out again near the change and then place the
 * cursor and its caret. In screen layout the scrolling code grows and trims the working set so
 * that it covers the view, while in print layout pages are laid out when they are drawn or looked
 * up. Drawing hands the working set to a SegmentDrawVisitor; the leaf Draw methods rely on
 * m_pageIndex, m_transformation and the selection being set beforehand.
 */
#include "engines/richtext/MainTextView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engines/richtext/DocumentView.h"
#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/SegmentDrawVisitor.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/transformation_guard.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace RTEngine {

namespace {

// At most this many characters of one leaf are drawn.
const unsigned kMaxLeafText = 300;

// Gives null both for a null segment and for one that is not a leaf, so a lookup's result can go
// straight in and needs one test afterwards.
ZV_RichTextLeafRectangle* asLeaf(ZV_RichTextLayoutSegment* segment)
{
    return segment && segment->isLeaf() ? static_cast<ZV_RichTextLeafRectangle*>(segment) : nullptr;
}

} // namespace

// A negative document length counts as 0. The edit helper is built on *m_layout, so the base class
// must have made the layout by then. A pending target of -1 means that no scroll waits for the
// next DrawNormal.
MainTextView::MainTextView(DocumentView& owner, ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                           ZV_RichTextPaginator& paginator, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                           const ORX::Smart_ptr<ZV_FontFactory>& fonts)
    : DocSubComponentView(owner, adapter, provider, paginator, mapper, fonts, ZV_RichTextLayoutContext::kMainTextStory),
      m_selection(provider, static_cast<unsigned>(std::max(0, provider.GetDocumentLength()))),
      m_editHelper(*m_layout, m_selection), m_pendingTarget(-1), m_pageIndex(0), m_editMode(0)
{
    m_selection.setLayout(m_layout);
}

MainTextView::~MainTextView() {}

bool MainTextView::isPrintLayout() const
{
    return m_owner.IsPrintLayout();
}

// --- geometry -------------------------------------------------------------

Point<kViewSpace> MainTextView::convertToView(const Point<kLayoutSpace>& p) const
{
    // The paginator first places the point among the pages, then the transformation applies scale
    // and offsets. The pixel gaps between pages are not part of the result: DocPosToXyPos_MainText
    // and drawCaret add them on their own.
    return m_transformation.convertTwipsToScreen(m_layout->paginator().convertToPaginated(p));
}

Rectangle<kViewSpace> MainTextView::convertToView(const Rectangle<kLayoutSpace>& r) const
{
    return m_transformation.convertTwipsToScreen(m_layout->paginator().convertToPaginated(r));
}

Point<kViewSpace> MainTextView::convertToView(const Point<kPaginatedSpace>& p) const
{
    return m_transformation.convertTwipsToScreen(p);
}

Point<kPaginatedSpace> MainTextView::convertToPaginated(const Point<kViewSpace>& p) const
{
    return m_transformation.convertScreenToTwips<kPaginatedSpace>(p);
}

int MainTextView::convertYToView(int y) const
{
    // The x of 0 is a filler, as the paginator and the transformation work on whole points.
    return convertToView(Point<kLayoutSpace>(0, y)).y;
}

int MainTextView::convertViewToY(int y) const
{
    // The reverse of convertYToView: view pixels to paginated twips, then through the paginator
    // back to an absolute layout y.
    return m_layout->paginator().convertToAbs(convertToPaginated(Point<kViewSpace>(0, y))).y;
}

Rectangle<kViewSpace> MainTextView::leafViewRect(const ZV_RichTextLayoutSegment& leaf, bool inTable) const
{
    return segmentViewRect(leaf, inTable);
}

// Tests a strip one pixel high that reaches as far to each side as the tables can scroll. The
// casts are there because the scroll limit getters are not const.
bool MainTextView::tableInBand(int y) const
{
    return DoesAnyTableIntersectRect(Rectangle<kViewSpace>(-const_cast<MainTextView*>(this)->getTableScrollLimitLeft(),
                                                           y, const_cast<MainTextView*>(this)->getTableScrollLimitRight(),
                                                           y + 1));
}

// Looks at outermost tables among the working set's children, so a table that is not laid out at
// the moment is not found. The table's rectangle is taken without m_tableOffset.
bool MainTextView::DoesAnyTableIntersectRect(const Rectangle<kViewSpace>& r) const
{
    for (const ZV_RichTextLayoutSegment::Ptr& child : m_layout->workingSet().children())
    {
        ZV_RichTextTable* table = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTable>();
        if (!table || table->nestingLevel() != 1)
            continue;
        const Rectangle<kViewSpace> t = convertToView(table->AbsBoundingBox());
        // Touching edges count as meeting: a table whose bottom is at 100 meets a rectangle whose
        // top is at 100.
        if (t.left <= r.right && r.left <= t.right && t.top <= r.bottom && r.top <= t.bottom)
            return true;
    }
    return false;
}

// The page holding pos laid out (print layout), so that its leaves can be
// found.
static void layoutPageOf(ZV_RichTextLayout& layout, unsigned pos)
{
    // Nothing to do when the paginator is off or the position is already in the working set.
    // Otherwise the page's layout takes the working set over, so segment pointers fetched before
    // this call must not be used after it.
    ZV_RichTextPaginator& paginator = layout.paginator();
    if (!paginator.isOn() || layout.workingSet().contains_pos(static_cast<int>(pos)))
        return;
    ORX::Smart_ptr<ZV_RichTextPage> page = paginator.FindPageByDocPos(pos);
    if (page)
        layout.LayoutPageMainText(*page, true);
}

// Returns the character position nearest to a view point by the layout's own lookup. In print
// layout this can lay out another page, which changes the working set.
int MainTextView::XyPosToDocPos_MainText(const Point<kViewSpace>& point)
{
    Point<kViewSpace> p = point;
    // Tables are shown moved by m_tableOffset, so the shift is taken off again before the point is
    // looked up in the unshifted layout.
    if (tableInBand(p.y))
        p.x -= m_tableOffset;
    if (!isPrintLayout())
        return static_cast<int>(m_layout->getCharPos(convertToPaginated(p)));
    ZV_RichTextPaginator& paginator = m_layout->paginator();
    const Point<kPaginatedSpace> q = paginator.convertToPaginated(p, m_transformation);
    ORX::Smart_ptr<ZV_RichTextPage> page = paginator.FindPage(q);
    // A point on no page goes to the first page when it lies above the text and to the last page
    // otherwise.
    if (!page && paginator.page_count() > 0)
        page = q.y < 0 ? paginator.getPage(0) : paginator.getLastPage();
    if (page)
    {
        const Point<kLayoutSpace> abs = page->convertPaginatedToAbs(q);
        const ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
        // The page is laid out when the point falls outside the laid-out range. The bottom itself
        // is outside: with a range of 0 to 5000, y 4999 uses the present layout and y 5000 asks
        // for a new one.
        if (set.children().empty() || abs.y < set.top() || abs.y >= set.bottom())
            m_layout->LayoutPageMainText(*page, true);
    }
    return static_cast<int>(m_layout->getCharPos(q));
}

// Gives the view position of a character, with table offset and page gaps included. The page is
// laid out first, since the point is read from laid-out leaves. The result is true in each case.
bool MainTextView::DocPosToXyPos_MainText(unsigned pos, Point<kViewSpace>& out)
{
    layoutPageOf(*m_layout, pos);
    const Point<kPaginatedSpace> p = m_layout->getPointAtCharPos(pos, false, true);
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    out.x = context.HorizontalTwipsToPixels(p.x + m_transformation.twipsOffsetX, false) +
            m_transformation.screenOffsetX;
    if (IsCharPosInTable(pos))
        out.x += m_tableOffset;
    out.y = context.VerticalTwipsToPixels(p.y + m_transformation.twipsOffsetY, false) + m_transformation.screenOffsetY;
    // Page gaps are a pixel distance and so are added after scaling, one more than
    // getGapsBetweenPages counts: where it gives 2, the point moves down by three gaps.
    if (isPrintLayout())
        out.y += ZV_RichTextPaginator::kPageGap * (m_layout->paginator().getGapsBetweenPages(p) + 1);
    return true;
}

// Both results stay 0 when no leaf is found at the position.
void MainTextView::GetTextMetricsAtChar(unsigned pos, unsigned& lineHeight, unsigned& ascent)
{
    lineHeight = 0;
    ascent = 0;
    layoutPageOf(*m_layout, pos);
    if (ZV_RichTextLeafRectangle* leaf = asLeaf(m_layout->findRectangleAtCharPos(pos)))
        leaf->getTextMetrics(lineHeight, ascent);
}

// Although it reads like a plain query, it can lay out the page of pos in print layout. The table
// offset is added when the unshifted point touches a table.
bool MainTextView::IsCharPosInView(unsigned pos)
{
    layoutPageOf(*m_layout, pos);
    Point<kViewSpace> p = convertToView(m_layout->getPointAtCharPos(pos, true, false));
    if (DoesAnyTableIntersectRect(Rectangle<kViewSpace>(p.x, p.y, p.x + 1, p.y + 1)))
        p.x += m_tableOffset;
    return p.isInside(view_rect());
}

// The box starts at 0,0 and holds no scroll offset; canScrollVert and validScrollFactor add the
// offset themselves. The gaps are added in pixels after the scaling, so they keep their size at
// any zoom: with countGaps at 2 the height grows by three gaps.
Rectangle<kViewSpace> MainTextView::PageSequenceBoundingBox(int index) const
{
    const ZV_RichTextPaginator& paginator = m_layout->paginator();
    const Rectangle<kPaginatedSpace> box = paginator.PageSequenceBoundingBoxNoGaps(index);
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    const int width = context.HorizontalTwipsToPixels(box.Width(), false);
    const int height = context.VerticalTwipsToPixels(box.Height(), false) +
                       ZV_RichTextPaginator::kPageGap * paginator.countGaps(index) + ZV_RichTextPaginator::kPageGap;
    return Rectangle<kViewSpace>(0, 0, width, height);
}

// The flag after is handed to getPointAtCharPos to choose the side; ScrollToCursor asks for both
// and compares each with the matching edge of the view.
int MainTextView::GetXOfCharAtCursor(bool after)
{
    const unsigned c = selection().cursor;
    layoutPageOf(*m_layout, c);
    int x = convertToView(m_layout->getPointAtCharPos(c, after, false)).x;
    if (IsCursorInTable())
        x += m_tableOffset;
    return x;
}

bool MainTextView::IsCharPosInTable(unsigned pos) const
{
    return m_layout->workingSet().isInTable(static_cast<int>(pos));
}

bool MainTextView::IsCursorInTable()
{
    return IsCharPosInTable(selection().cursor);
}

// Both ends count as inside the visible range.
bool MainTextView::IsCursorInCurrentLayout()
{
    const int c = static_cast<int>(selection().cursor);
    return m_owner.FirstVisibleChar() <= c && c <= m_owner.LastVisibleChar();
}

// Works out where the cursor goes after n characters were inserted at pos: behind them, or back to
// pos when their end has landed in another table cell. The test looks at the last inserted
// character, one before the result, because the position after it may already belong to the next
// cell.
unsigned MainTextView::GetCursorPosUponRangeIns(unsigned pos, unsigned n) const
{
    unsigned result = pos + n;
    if (result == 0)
        return 0;
    const int c = static_cast<int>(result) - 1;
    if (!IsCharPosInTable(static_cast<unsigned>(c)))
        return result;
    // The cursor stays in the cell where the insertion began: the end of
    // the insertion must lie in a cell of the same level and length within
    // that cell's reach.
    const int level = m_provider.GetTableNestingLevel(c);
    // The insertion began at another table depth than the one it ended in, so the cursor does not
    // follow it.
    if (m_provider.GetTableNestingLevel(static_cast<int>(pos)) != level)
        return pos;
    const int cell = m_provider.GetCellLength(static_cast<int>(pos), static_cast<uint16_t>(level));
    // With pos 10 and n 5 the last character is 14, a distance of 4. If the cells at 10 and at 14
    // both have length 8, the cursor goes to 15; if the cell at 14 has another length, or the cell
    // is no longer than 4, it stays at 10.
    if (c - static_cast<int>(pos) < cell && m_provider.GetCellLength(c, static_cast<uint16_t>(level)) == cell)
        return result;
    return pos;
}

// --- selection ------------------------------------------------------------

bool MainTextView::isSelected(int pos) const
{
    // The test for a negative position must come before the cast, which would turn it into a huge
    // unsigned one.
    const ZV_CursorSelection& s = selection();
    return !s.IsCollapsed() && pos >= 0 && s.Contains(static_cast<unsigned>(pos));
}

void MainTextView::MoveCursorToCharPos(unsigned pos, bool extend, bool scroll)
{
    m_selection.MoveCursorToCharPos(pos, extend);
    if (scroll)
        ScrollToCursor();
}

// Scrolls to the cursor in edit mode alone, unlike MoveCursorToCharPos, where the caller decides.
void MainTextView::SetSelection(unsigned anchor, unsigned cursor)
{
    m_selection.SetSelection(anchor, cursor);
    if (IsEditMode())
        ScrollToCursor();
}

// The edit mode doubles as the caret's visible state. A call that asks for the present state does
// nothing, so the device's caret is not cancelled twice in a row.
void MainTextView::SetCursorVisible(ZV_iDevice& device, bool visible)
{
    if ((m_editMode != 0) == visible)
        return;
    m_editMode = visible ? 1 : 0;
    if (visible)
        updateOnScreenCursorPosition();
    else
        device.CancelCursor();
}

// The selection is told the new length here. The update methods that move the cursor call this
// first, directly or through Layout, so that the move is measured against the document as it now
// is.
void MainTextView::updateDocSize()
{
    m_selection.setDocSize(static_cast<unsigned>(std::max(0, m_provider.GetDocumentLength())));
}

// --- layout and notifications -----------------------------------------------

void MainTextView::Layout(unsigned pos, unsigned, unsigned)
{
    m_lineCounts.clear();
    ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    if (isPrintLayout())
    {
        // Pages are laid out when drawn; the page list must cover the
        // document again first.
        m_layout->PaginateFast();
        // The emptied working set holds no position, so the next lookup or page drawing lays its
        // page out again instead of using lines from before the change.
        set.reset();
    }
    else if (set.contains_pos(static_cast<int>(pos)))
    {
        // The position is in the present window, so the window is laid out again where it stands
        // and then cut back to what the current scroll offset shows. A position outside the window
        // starts a new screen at pos instead.
        set.LayoutScreen();
        trim_bottom(m_transformation.screenOffsetY);
    }
    else
        m_layout->LayoutScreen(pos, static_cast<unsigned>(std::max(0, ViewWidth())),
                               static_cast<unsigned>(std::max(0, ViewHeight())));
    updateDocSize();
    // While a scroll target is pending the caret is left alone; DrawNormal lays out the target
    // first and then places it.
    if (m_pendingTarget < 0 && IsEditMode())
        updateOnScreenCursorPosition();
}

// Positions past the end of the document are taken as its end.
static unsigned clampPos(const ZV_iRichTextProvider& provider, unsigned pos)
{
    return std::min(pos, static_cast<unsigned>(std::max(0, provider.GetDocumentLength())));
}

// Drops both the cached data and the layout itself, then lays out from the document's start. The
// caret is refreshed if its position falls inside the new window.
void MainTextView::Update_ReformatAll()
{
    m_lineCounts.clear();
    m_layout->invalidate_cache();
    m_layout->invalidate();
    Layout(0);
    updateCursorPositionIfInLayout();
}

// Lays everything out anew and scrolls so that pos stands in the middle of the view, as far as the
// scroll limits allow.
void MainTextView::Update_ScaleFactorChanged(unsigned pos)
{
    m_lineCounts.clear();
    pos = clampPos(m_provider, pos);
    // With the vertical offset at 0, the y found for pos below is its distance from the unscrolled
    // origin, and the scroll after it can start from there.
    m_transformation.screenOffsetY = 0;
    m_layout->invalidate_cache();
    m_layout->invalidate();
    Layout(pos);
    Point<kViewSpace> p;
    DocPosToXyPos_MainText(pos, p);
    // In a view 600 pixels high, a position at y 1000 asks for a scroll of 300 - 1000 = -700,
    // which brings it to y 300.
    ScrollView(0, ViewHeight() / 2 - p.y);
}

void MainTextView::Update_DrawAreaChanged()
{
    m_lineCounts.clear();
    // The position in the middle of the view has to be read before the old layout is dropped,
    // because it is found through that layout. A negative answer becomes 0.
    const int pos = XyPosToDocPos_MainText(Point<kViewSpace>(ViewWidth() / 2, ViewHeight() / 2));
    Update_ScaleFactorChanged(static_cast<unsigned>(std::max(0, pos)));
}

// Cached formats are dropped, but the layout is not invalidated as a whole as it is in
// Update_ReformatAll; the new layout starts from the first changed position.
void MainTextView::Update_FormatChanged(unsigned begin, unsigned)
{
    forgetLineCountsFrom(begin);
    m_layout->invalidate_cache();
    Layout(clampPos(m_provider, begin));
    updateCursorPositionIfInLayout();
}

void MainTextView::Update_RangeRemoved(unsigned pos, unsigned)
{
    forgetLineCountsFrom(pos);
    pos = clampPos(m_provider, pos);
    m_layout->invalidateText(pos, pos + 1);
    // The selection must know the shorter length before the cursor is moved to pos.
    updateDocSize();
    MoveCursorToCharPos(pos, false, true);
    Layout(pos);
    // The scroll made with the cursor move above still went by the old lines, so it is repeated
    // once the new layout stands.
    ScrollToCursor();
}

void MainTextView::Update_CharRemoved(bool forward)
{
    forgetLineCountsFrom(selection().cursor);
    // The character removed lies next to the selection, on either side.
    const ZV_CursorSelection& s = selection();
    const unsigned lower = s.Lower();
    // For a caret at 5 this invalidates 4 to 6, which covers a removal on either side. At position
    // 0 the lower end stays 0 instead of wrapping round.
    m_layout->invalidateText(lower > 0 ? lower - 1 : 0, s.Upper() + 1);
    updateDocSize();
    // The anchor is read before the cursor moves, since the step below changes the selection.
    unsigned start = selection().anchor;
    if (!forward)
    {
        // When the character before the cursor was removed, the cursor moves and the layout starts
        // one position earlier: an anchor of 5 gives a start of 4. After a forward removal both
        // stay.
        m_selection.MoveCursorByChar(0);
        start = start > 0 ? start - 1 : 0;
    }
    Layout(clampPos(m_provider, start));
    ScrollToCursor();
}

void MainTextView::Update_RangeInserted(unsigned pos, unsigned length, unsigned advance)
{
    forgetLineCountsFrom(pos);
    pos = clampPos(m_provider, pos);
    // Events give the inserted length as either count.
    const unsigned span = std::max(length, advance);
    // With pos 10, length 3 and advance 5 the range is 10 to 16. Near the top of the unsigned
    // range the end is held at 0xFFFFFFFF, as the sum would wrap to a small number.
    m_layout->invalidateText(pos, span < 0xFFFFFFFEu - pos ? pos + span + 1 : 0xFFFFFFFFu);
    Layout(pos);
    // The move follows Layout, which has told the selection the new length and laid out the lines
    // the scroll is measured by. The cursor goes by advance, not by the larger of the two counts.
    MoveCursorToCharPos(clampPos(m_provider, GetCursorPosUponRangeIns(pos, advance)), false, true);
}

// Several ranges may have changed at once, so the caches go as a whole and layout starts at 0. The
// second list is not used.
void MainTextView::Update_RangeCollnInserted(const std::vector<ZV_CursorSelection>& inserted,
                                             const std::vector<ZV_CursorSelection>&)
{
    m_lineCounts.clear();
    m_layout->invalidate_cache();
    Layout(0);
    // The cursor goes to the far end of the last inserted range, whichever way that range runs.
    if (!inserted.empty())
        MoveCursorToCharPos(clampPos(m_provider, std::max(inserted.back().anchor, inserted.back().cursor)), false,
                            true);
}

// --- scrolling ------------------------------------------------------------

Point<kViewSpace> MainTextView::ScrollView(int dx, int dy)
{
    // The vertical step is limited and may come back smaller or different; the horizontal one is
    // applied and returned as given. The caret's points are refreshed after the working set may
    // have moved.
    const int applied = SafeVertScroll(dy);
    m_transformation.screenOffsetX += dx;
    updateCursorPositionIfInLayout();
    return Point<kViewSpace>(dx, applied);
}

// Returns the step really taken, which can differ from dy. canScrollVert may already move the
// working set while it tries the target out.
int MainTextView::SafeVertScroll(int dy)
{
    const int allowed = canScrollVert(dy);
    Scroll(m_transformation.screenOffsetY + allowed);
    return allowed;
}

void MainTextView::SetHScroll(bool printLayout, int x)
{
    // In print layout x is the wanted offset itself, so it is turned into a step from the present
    // one.
    if (printLayout)
    {
        ScrollView(x - m_transformation.screenOffsetX, 0);
        return;
    }
    // The span's left end moves the tables right by the left limit; its
    // right end left by the right limit.
    const int64_t left = getTableScrollLimitLeft();
    // With limits of 100 to the left and 300 to the right, x 0 gives an offset of 100, x -100
    // gives 0 and x -400 gives -300; a smaller x stays at -300 and a positive one at 100. The sums
    // are 64 bits wide so that a large x cannot overflow.
    const int64_t at = std::min(left, int64_t(x) + left);
    m_tableOffset = static_cast<int>(std::max<int64_t>(-int64_t(getTableScrollLimitRight()), at));
}

// Resets the horizontal offset at once but merely notes the vertical target, which the next
// DrawNormal lays out and clears.
void MainTextView::ScrollToDocPos(unsigned pos)
{
    m_transformation.screenOffsetX = 0;
    const int length = m_provider.GetDocumentLength();
    // The target is the last character at most: in a document of 100 characters, 500 becomes 99.
    // An empty document gives 0, and positions beyond the int range are cut before the cast.
    m_pendingTarget = std::min(static_cast<int>(std::min<unsigned>(pos, 0x7FFFFFFF)), std::max(length - 1, 0));
}

void MainTextView::layoutScreenAt(unsigned pos)
{
    const int y = m_layout->LayoutScreen(pos, static_cast<unsigned>(std::max(0, ViewWidth())),
                                         static_cast<unsigned>(std::max(0, ViewHeight())));
    // LayoutScreen returns the y to be shown at the top. The step is chosen so that the new offset
    // comes to -y: with y 800 and an offset of -300 it is -500. The scroll limits may still change
    // it.
    SafeVertScroll(-y - m_transformation.screenOffsetY);
}

// Tells what the window lacks if the offset were y: -1 for lines above, 1 for lines below, 0 when
// the view is covered or nothing is laid out. In a view 600 high, a window from 50 to 700 gives -1
// and one from -20 to 500 gives 1. The guard restores the real offset on return.
int MainTextView::isScrollingNeeded(int y)
{
    transformation_guard guard(m_transformation);
    m_transformation.screenOffsetY = y;
    const ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    if (set.children().empty())
        return 0;
    if (convertYToView(set.top()) > 0)
        return -1;
    if (convertYToView(set.bottom()) < ViewHeight())
        return 1;
    return 0;
}

// Drops paragraphs from the top of the window that would lie wholly above the view at offset y.
// One whose lower edge just touches the view's top stays.
void MainTextView::trim_top(int y)
{
    transformation_guard guard(m_transformation);
    m_transformation.screenOffsetY = y;
    ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    // The loop also has to end when Trim refuses, or it would test the same paragraph for ever.
    while (!set.children().empty() && convertYToView(set.top() + set.top_height()) < 0)
        if (!set.Trim(true))
            break;
}

// The counterpart of trim_top: drops paragraphs from the end of the window whose upper edge lies
// at or below the view's lower edge at offset y.
void MainTextView::trim_bottom(int y)
{
    transformation_guard guard(m_transformation);
    m_transformation.screenOffsetY = y;
    ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    while (!set.children().empty() && convertYToView(set.bottom() - set.bottom_height()) >= ViewHeight())
        if (!set.Trim(false))
            break;
}

// Sets the vertical offset to y without checking that y is a sensible target; SafeVertScroll does
// that first. In screen layout the window is moved along so that it covers the view at y, while
// print layout changes nothing but the offset.
void MainTextView::Scroll(int y)
{
    if (!isPrintLayout())
    {
        ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
        // However far the target, the window grows by at most the screens
        // the distance asks for, plus 2.
        const int height = std::max(1, ViewHeight());
        // The difference is taken in 64 bits, as two far-apart offsets could overflow an int.
        const long long distance = std::llabs(static_cast<long long>(y) - m_transformation.screenOffsetY);
        long long steps = 0;
        // For a view 600 high and a distance of 1500 this is 2 + 2 = 4 screens; the loop below
        // ends once 5 * 600 = 3000 pixels have been added.
        const long long maxScreens = distance / height + 2;
        int grownHeight = 0;
        for (;;)
        {
            const int need = isScrollingNeeded(y);
            if (need == 0)
                break;
            // A paragraph all hidden adds no height but is passed over.
            const size_t count = set.children().size();
            const int added = need > 0 ? set.ScrollDown() : set.ScrollUp();
            // Progress is judged by the number of children, not by height. If none was added, the
            // document's start or end has been reached.
            if (set.children().size() == count)
                break;
            // Growing at one end is paired with trimming at the other, so that a long scroll does
            // not keep each paragraph it passes.
            if (need > 0)
                trim_top(y);
            else
                trim_bottom(y);
            grownHeight += m_layout->context()->VerticalTwipsToPixels(added, false);
            // The count of steps bounds the loop where paragraphs add no height, since the pixel
            // limit would then not be reached.
            if (grownHeight >= (maxScreens + 1) * height || ++steps > 100000)
                break;
        }
    }
    m_transformation.screenOffsetY = y;
}

// Returns the offset nearest to target that leaves no empty space beyond the text where this can
// be helped. In screen layout it scrolls on trial to find out, and the working set keeps what that
// trial laid out.
int MainTextView::validScrollFactor(int target)
{
    if (isPrintLayout())
    {
        const Rectangle<kViewSpace> box = PageSequenceBoundingBox(DocumentView::kAllPages);
        if (target + box.top > 0)
            return -box.top;
        // How far the shifted page box reaches below the view. For a box 2000 high, a view from 0
        // to 600 and a target of -1500 this is -100, so the answer becomes -1400 and the last page
        // ends at the view's lower edge.
        const int f = box.bottom + view_rect().top + target - view_rect().bottom;
        if (f < 0)
            return target - f;
        return target;
    }
    ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    // A fully laid out document shorter than the view does not scroll; it stays at the top.
    if (m_layout->isEntireDoc() && convertYToView(set.bottom()) - convertYToView(set.top()) < ViewHeight())
        return 0;
    transformation_guard guard(m_transformation);
    // The guard takes back the offset after this trial but not the lines gained, and the checks
    // below need those lines: the window's ends now show whether text exists around the target.
    Scroll(target);
    const int t = set.top();
    const int b = set.bottom();
    const int r = convertViewToY(target);
    const int u = convertViewToY(view_rect().top) - r;
    const int o = convertViewToY(view_rect().bottom);
    if (u >= t && b >= o - r)
        return target;
    // The text starts below the view's top. If the window begins at 0 and the view's top would
    // fall at -200, the offset drops by the pixels of 200 twips, which brings the first line to
    // the top.
    if (u < t)
        return convertYToView(r - (t - u));
    // The text ends above the view's bottom, so the offset grows by the missing height and the
    // last line comes down to the lower edge.
    return convertYToView(r - (b + r - o));
}

// Gives the step to apply for a wanted step of dy. A positive step moves the text down the view, a
// negative one moves it up.
int MainTextView::canScrollVert(int dy)
{
    const int target = m_transformation.screenOffsetY + dy;
    if (isPrintLayout())
    {
        const Rectangle<kViewSpace> box =
            PageSequenceBoundingBox(DocumentView::kAllPages).shift(m_transformation.screenOffsetX, target);
        const bool gapBelow = view_rect().bottom - box.bottom > 0;
        const bool gapAbove = view_rect().top - box.top < 0;
        // A step that makes an existing gap smaller is allowed in full: moving down while there is
        // room below the pages, or up while there is room above them.
        if ((dy > 0 && gapBelow) || (dy < 0 && gapAbove))
            return dy;
        // A step that leaves a gap on just one side, and does not head towards closing it, is
        // refused as a whole.
        if (gapBelow != gapAbove)
            return 0;
    }
    return validScrollFactor(target) - m_transformation.screenOffsetY;
}

void MainTextView::ScrollToCursor()
{
    // The caret's points are refreshed first, since the vertical distance below is measured from
    // m_caretBottom.
    updateOnScreenCursorPosition();
    const unsigned cursor = selection().cursor;
    layoutPageOf(*m_layout, cursor);
    ZV_RichTextLayoutSegment* r = m_layout->findRectangleAtCharPos(cursor);
    if (!r)
        return;
    // The caret's bottom: below the view it comes up to the view's bottom,
    // above it down so that its line shows whole at the top.
    const int c = convertToView(m_caretBottom).y;
    const int d = m_layout->context()->VerticalTwipsToPixels(static_cast<int>(r->height()), false);
    const Rectangle<kViewSpace>& view = view_rect();
    int dy = 0;
    // In a view from 0 to 600, a caret bottom at 650 gives -50. With a bottom at 10 and a height
    // of 20 the other branch gives 20 - 10 = 10, so the caret's bottom comes to 20 and its top to
    // 0.
    if (view.bottom < c)
        dy = view.bottom - c;
    else if (view.top >= c - d)
        dy = d - c - view.top;
    if (dy != 0)
        ScrollView(0, dy);

    // The sideways part moves m_tableOffset and leaves the screen offset alone. It is read after
    // the vertical scroll.
    const int e = GetXOfCharAtCursor(true);
    const int f = GetXOfCharAtCursor(false);
    int h = 0;
    if (view.right < e)
        h = view.right - e;
    else if (view.left >= f)
        h = view.left - f;
    if (h == 0)
        return;
    const int left = getTableScrollLimitLeft();
    const int right = getTableScrollLimitRight();
    const int limit = h > 0 ? left : right;
    // The way left to the scroll limit on the side of the move once h has been applied.
    const int extra = std::abs(std::abs(m_tableOffset + h) - limit);
    // With offset 0, a view 600 wide and h at -20, a right limit of 300 leaves 280, so the tables
    // go straight to -300. A limit of 1000 leaves 980, more than a view, so the step becomes -20 -
    // 300 = -320. Stepping past the bare need saves a scroll at each typed character.
    if (ViewWidth() < extra)
        h += h > 0 ? ViewWidth() / 2 : -(ViewWidth() / 2);
    else
        h += h > 0 ? extra : -extra;
    m_tableOffset += h;
    // Holds the offset between -right and left, on the side the move was heading for.
    if (h > 0)
        m_tableOffset = std::min(m_tableOffset, left);
    else
        m_tableOffset = std::max(m_tableOffset, -right);
}

void MainTextView::UpdateScaleOfTableHorizontalOffset(int oldScale, int newScale)
{
    // An offset of 0 and print layout need no change, and below this line just a shrinking scale
    // has an effect.
    if (oldScale == newScale || m_tableOffset == 0 || isPrintLayout())
        return;
    const int x = m_tableOffset - ViewWidth() + getTableScrollLimitRight();
    if (oldScale > newScale && x < 0)
        m_tableOffset = std::min(m_tableOffset - x, getTableScrollLimitLeft());
}

// --- caret ----------------------------------------------------------------

void MainTextView::storeCursorPosition(unsigned pos, bool after)
{
    // With after set, the caret is hung on the character before pos and stands at that character's
    // far edge. At position 0 there is none, so pos itself is used.
    const unsigned at = after && pos > 0 ? pos - 1 : pos;
    ZV_RichTextLayoutSegment* leaf = m_layout->findRectangleAtCharPos(at);
    // Without a leaf both points keep their former values. Otherwise top and bottom come from the
    // same leaf, so they belong together.
    if (!leaf)
        return;
    m_caretTop = m_layout->getPointAtCharPos(*leaf, at, after, true);
    m_caretBottom = m_layout->getPointAtCharPos(*leaf, at, after, false);
}

// Chooses which neighbour gives the caret its place and height, and stores it as two points in
// paginated space without page gaps.
void MainTextView::updateOnScreenCursorPosition()
{
    const unsigned c = selection().cursor;
    layoutPageOf(*m_layout, c);
    if (c == 0)
    {
        storeCursorPosition(0, false);
        return;
    }
    // First choice is the far edge of the character before the cursor, so that the caret takes
    // that character's height.
    storeCursorPosition(c, true);
    ZV_RichTextLayoutSegment* before = m_layout->findRectanglePriorToCharPos(c);
    // This holds while the leaf before the cursor is not the first of its parent and does not
    // itself begin at the cursor. Otherwise the caret is placed again, at the near edge of the
    // character at c.
    if (before && before->relativeBegin() != 0 && before->GetAbsBegCharPos() != static_cast<int>(c))
        return;
    storeCursorPosition(c, false);
    ZV_RichTextLayoutSegment* at = m_layout->findRectangleAtCharPos(c);
    ZV_RichTextLine* line = at ? ZV_RichTextLayoutSegmentTypeCast(at->parent()).line : nullptr;
    if (!before || !line)
        return;
    const int baseline = m_layout->paginator()
                             .convertToPaginated(Point<kLayoutSpace>(0, line->TopLeftAbsY() + line->ascent()))
                             .y;
    // The lower edge of the leaf before the cursor, measured within the line of the character at
    // c. For a line at 1000 with an ascent of 200 and a leaf at y 20 with height 260, the baseline
    // is 1200 and the bottom 1200 - (200 - 20 - 260) = 1280, which is 1000 + 20 + 260.
    const int bottom = baseline - (line->ascent() - before->y() - static_cast<int>(before->height()));
    const int delta = bottom - m_caretBottom.y;
    m_caretBottom.y = bottom;
    // The top moves by the same amount as the bottom, so the caret keeps its height.
    m_caretTop.y += delta;
}

// Draws from the stored m_caretTop, so updateOnScreenCursorPosition must have run since the cursor
// last moved. Size comes from the leaf before the cursor; without such a leaf no caret is sent to
// the device.
void MainTextView::drawCaret(ZV_iDevice& device, bool printGaps)
{
    const unsigned c = selection().cursor;
    ZV_RichTextLeafRectangle* r = asLeaf(m_layout->findRectanglePriorToCharPos(c));
    if (!r)
        return;
    Point<kViewSpace> p = convertToView(m_caretTop);
    if (IsCursorInTable())
        p.x += m_tableOffset;
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    // The caret is as high as the font's ascent and descent together. What the leaf has beyond
    // that is taken off the top: a height of 300 with 200 + 60 raises it by 40 twips.
    int top = p.y - context.VerticalTwipsToPixels(static_cast<int>(r->height()) - r->ascent() - r->descent(), false);
    if (printGaps && isPrintLayout())
        top += ZV_RichTextPaginator::kPageGap * (m_layout->paginator().getGapsBetweenPages(m_caretTop) + 1);
    const int height = context.VerticalTwipsToPixels(r->ascent() + r->descent(), false);
    device.DisplayCursor(p.x, top, static_cast<unsigned>(std::max(0, height)));
}

void MainTextView::updateCursorPositionIfInLayout()
{
    if (!IsEditMode())
        return;
    const int c = static_cast<int>(selection().cursor);
    // A caret outside the laid-out range has no leaf to be measured by, so its old points stay.
    // The end position counts as inside.
    const ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    if (c >= set.start_pos() && c <= set.end_pos())
        updateOnScreenCursorPosition();
}

// Moves the caret on the device without drawing text. Unlike the call in DrawNormal it asks for
// page gaps, as it also serves print layout.
void MainTextView::updateCursorPositionNoRedraw(ZV_iDevice& device)
{
    updateOnScreenCursorPosition();
    drawCaret(device, true);
}

// --- drawing ----------------------------------------------------------------

void MainTextView::DrawNormal(ZV_iDevice& device)
{
    // A target left by ScrollToDocPos is laid out before anything is drawn. It is cleared last, so
    // later draws keep the offset reached here.
    if (m_pendingTarget >= 0)
    {
        layoutScreenAt(static_cast<unsigned>(m_pendingTarget));
        if (IsEditMode())
            updateOnScreenCursorPosition();
        m_pendingTarget = -1;
    }
    // The order makes the layers: shapes behind the text, the text, shapes in front of it, and the
    // caret on top.
    DrawShapesWithoutPages(device, true);
    SegmentDrawVisitor visitor(device, *this, false, view_rect(), false);
    m_layout->DrawFast(visitor);
    DrawShapesWithoutPages(device, false);
    if (IsEditMode())
        drawCaret(device, false);
}

void MainTextView::DrawShapesWithoutPages(ZV_iDevice& device, bool behindText)
{
    std::vector<ZV_ShapeAnchor> anchors;
    m_provider.GetShapeAnchors(anchors);
    const ZV_RichTextDocWorkingSet& set = m_layout->workingSet();
    for (const ZV_ShapeAnchor& anchor : anchors)
    {
        // Anchors outside the laid-out window are passed over, since their text has no place to
        // measure from.
        if (anchor.behindText != behindText || !set.contains_pos(anchor.position))
            continue;
        // The anchor's section gives the margin the shape measures from
        // (the text's left edge in this view) and the page its text box's
        // fields show.
        ZV_SectionProperties section;
        m_adapter.GetSectionProperties(anchor.position, section);
        ZV_RichTextPage page(nullptr, anchor.position, 0, 0,
                             static_cast<unsigned>(std::max(0, m_adapter.GetSectionNumber(anchor.position))));
        page.pageProperties() = section.pageProperties;
        ZV_Transformation outer = m_transformation;
        // With a left margin of 1440 twips the offset goes down by 1440, so a shape placed 1440
        // from the page's edge stands at the text's left edge.
        outer.twipsOffsetX -= section.pageProperties.GetMainTextDrawAreaRectangle().left;
        // The single anchor is passed with a range of one position, so that each shape is drawn
        // with its own section's margin.
        DrawAnchoredPictures(device, page, outer, std::vector<ZV_ShapeAnchor>(1, anchor), anchor.position,
                             anchor.position + 1, behindText, false);
    }
}

void MainTextView::DrawPageMainText(ZV_iDevice& device, const ZV_RichTextPage& page, bool layoutIt)
{
    // The leaf Draw method reads this for page fields, so it must be set before the visitor runs.
    m_pageIndex = page.pageIndex();
    // Kept from before the shift below, because shapes and formatted notes are placed from the
    // page and apply their own shift. The guard undoes the shift when the method returns, by
    // whichever way.
    const ZV_Transformation outer = m_transformation;
    transformation_guard guard(m_transformation);
    const Rectangle<kPaginatedSpace> text = page.GetTextRectangle();
    m_transformation.twipsOffsetX -= text.left;
    m_transformation.twipsOffsetY -= text.top;
    // The main-text area of the page (its margins left out), where the
    // page's lines lie.
    const Rectangle<kPageSpace> main = page.pageProperties().GetMainTextDrawAreaRectangle();
    const Rectangle<kPaginatedSpace> area(text.left + main.left, text.top + main.top, text.left + main.right,
                                          text.top + main.bottom);
    if (page.isEndnotesPage())
    {
        DrawPageEndnotes(device, page, outer, area);
        return;
    }
    // A page that holds nothing but footnotes has no text of its own, so the range for its notes
    // ends where it begins.
    if (page.notesOnly())
    {
        DrawPageFootnotes(device, page, outer, area, page.firstCharPos());
        return;
    }
    const Rectangle<kViewSpace> visible = m_transformation.convertTwipsToScreen(area).commonRectangle(view_rect());
    // A page out of view is left before any layout is done, which keeps scrolling through many
    // pages cheap.
    if (visible.Width() == 0 || visible.Height() == 0)
        return;
    // Counting the lines of the pages before lays them out in its place.
    bool laidOut = false;
    const int firstLineNumber = FirstLineNumber(page, laidOut);
    // Layout is forced when the caller asks, when counting earlier pages has replaced this page's
    // lines, or when the working set is empty.
    m_layout->LayoutPageMainText(page, layoutIt || laidOut || m_layout->workingSet().children().empty());
    std::vector<ZV_ShapeAnchor> anchors;
    m_provider.GetShapeAnchors(anchors);
    // The characters of the page: up to the next page's first.
    ORX::Smart_ptr<ZV_RichTextPage> next = page.getNextPage();
    // On the last page the range runs to the document's end.
    const int end = next ? next->firstCharPos() : m_provider.GetDocumentLength();
    DrawAnchoredPictures(device, page, outer, anchors, page.firstCharPos(), end, true);
    SegmentDrawVisitor visitor(device, *this, isPrintLayout(), visible, false);
    m_layout->DrawFast(visitor);
    DrawAnchoredPictures(device, page, outer, anchors, page.firstCharPos(), end, false);
    DrawColumnLines(device, page, area);
    if (firstLineNumber > 0)
        DrawLineNumbers(device, page, area, firstLineNumber);
    // The same end bounds the footnotes, so the page shows the notes its own characters refer to.
    DrawPageFootnotes(device, page, outer, area, end);
}

void MainTextView::forgetLineCountsFrom(unsigned pos)
{
    // The page before the change's may take lines back from it too.
    const ORX::Smart_ptr<ZV_RichTextPage> page = m_layout->paginator().FindPageByDocPos(pos > 0 ? pos - 1 : 0);
    // For a change on the page with index 4, the counts of pages 3 and up go. On page 0 this gives
    // -1, which erases everything, as does the case where no page is found.
    const int from = page ? page->pageIndex() - 1 : 0;
    m_lineCounts.erase(m_lineCounts.lower_bound(from), m_lineCounts.end());
}

// The result points into the working set, so the page must be laid out beforehand and the pointers
// hold just until the next layout.
std::vector<const ZV_RichTextLine*> MainTextView::numberedLines(const ZV_RichTextPage& page) const
{
    std::vector<const ZV_RichTextLine*> out;
    ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (!context)
        return out;
    // The main text's paragraphs, not a table's; the lines of each that
    // stand on this page.
    for (const ZV_RichTextLayoutSegment::Ptr& top : m_layout->workingSet().children())
    {
        const ZV_RichTextParagraph* paragraph = ZV_RichTextLayoutSegmentTypeCast(top.get()).paragraph;
        // Tables give no paragraph here and drop out along with paragraphs that switch numbering
        // off.
        if (!paragraph || context->GetParagraphFormat(paragraph->GetAbsBegCharPos())->noLineNumbers)
            continue;
        for (const ZV_RichTextLayoutSegment::Ptr& child : paragraph->children())
        {
            const ZV_RichTextLine* line = ZV_RichTextLayoutSegmentTypeCast(child.get()).line;
            if (!line || line->length() <= 0)
                continue;
            const ORX::Smart_ptr<ZV_RichTextPage> at = m_layout->paginator().FindPage(
                Point<kLayoutSpace>(line->TopLeftAbsX(), line->TopLeftAbsY()), false);
            // A paragraph may run across pages, so each line is checked by itself. Pages are
            // compared by identity: the paginator must hand out the very object that was passed
            // in.
            if (at.get() == &page)
                out.push_back(line);
        }
    }
    return out;
}

// Returns the number of the page's first numbered line, or 0 when the page has no numbering.
// laidOut is set when earlier pages had to be laid out, which tells the caller that the working
// set no longer holds this page.
int MainTextView::FirstLineNumber(const ZV_RichTextPage& page, bool& laidOut)
{
    const ZV_PageProperties& properties = page.pageProperties();
    if (properties.lineNumbersEvery == 0 || !m_layout->context())
        return 0;
    // The stored start counts from zero, so 0 gives 1. It is capped at 0x7FFF before one is added.
    const int start = static_cast<int>(std::min<uint32_t>(properties.lineNumbersStart, 0x7FFF)) + 1;
    // For other restart values each page begins at the start number, and no earlier page need be
    // counted.
    if (properties.lineNumbersRestart != 1 && properties.lineNumbersRestart != 2)
        return start;
    // The pages the numbering runs on through: back to the section's first
    // (restarting at each section) or the document's.
    std::vector<ORX::Smart_ptr<ZV_RichTextPage>> before;
    for (ORX::Smart_ptr<ZV_RichTextPage> p = page.getPrevPage(); p; p = p->getPrevPage())
    {
        if (properties.lineNumbersRestart == 1 && p->section() != page.section())
            break;
        // An unnumbered page ends the run, so numbering begins afresh after it.
        if (p->pageProperties().lineNumbersEvery == 0)
            break;
        before.push_back(p);
    }
    int64_t number = start;
    // Walks from the earliest page forwards and adds up their lines: a start of 1 after pages of
    // 40 and 38 lines gives 79.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
    {
        const ZV_RichTextPage& p = **it;
        if (p.isEndnotesPage() || p.notesOnly())
            continue;
        auto kept = m_lineCounts.find(p.pageIndex());
        if (kept == m_lineCounts.end())
        {
            // A page is laid out here just when its count is not kept. The count must be taken at
            // once, as the next page's layout replaces the lines.
            m_layout->LayoutPageMainText(p, true);
            laidOut = true;
            kept = m_lineCounts.emplace(p.pageIndex(), static_cast<int>(numberedLines(p).size())).first;
        }
        number += kept->second;
    }
    return static_cast<int>(std::min<int64_t>(number, 0x7FFFFFFF));
}

void MainTextView::DrawLineNumbers(ZV_iDevice& device, const ZV_RichTextPage& page,
                                   const Rectangle<kPaginatedSpace>& main, int first)
{
    ZV_RichTextLayoutContext* context = m_layout->context().get();
    const ZV_PageProperties& properties = page.pageProperties();
    if (!context || !context->fontFactory() || properties.lineNumbersEvery == 0)
        return;
    // A quarter of an inch from the text where no distance is given.
    const int distance = properties.lineNumbersDistance > 0 ? std::min(properties.lineNumbersDistance, 31680) : 360;
    const std::vector<const ZV_RichTextLine*> lines = numberedLines(page);
    // Keeping this page's count spares FirstLineNumber from laying the page out again for the
    // pages after it.
    m_lineCounts[page.pageIndex()] = static_cast<int>(lines.size());
    int64_t number = first;
    for (const ZV_RichTextLine* line : lines)
    {
        const int64_t n = number++;
        // Unshown lines still count: with a step of 5 and a first number of 1, the fifth and the
        // tenth line carry 5 and 10.
        if (n % properties.lineNumbersEvery != 0)
            continue;
        // In the face and size of the line's first character, plain.
        const std::shared_ptr<const ZV_CharFormat> run = context->GetCharFormat(line->GetAbsBegCharPos());
        ZV_CharFormat format;
        if (run)
        {
            format.fontSpec.typeface = run->fontSpec.typeface;
            format.fontSpec.size = run->fontSpec.size;
        }
        const ORX::Smart_ptr<ZV_Font> font = context->fontFactory()->getFont(format.fontSpec);
        if (!font)
            continue;
        CsString text;
        text.append(std::to_string(n).c_str());
        const double width = font->ExactWidth(text.m_pBuffer, static_cast<int>(text.m_ulCount));
        // Changes the line's y from the running layout to this page by taking off where the page
        // starts in it. The sums are 64 bits wide and are limited before they become ints.
        const int64_t top = int64_t(main.top) + line->TopLeftAbsY() - page.layoutTop();
        const int64_t baseline = top + line->ascent();
        const int64_t bottom = top + line->height();
        const int right = static_cast<int>(std::max<int64_t>(INT32_MIN / 2, int64_t(main.left) - distance));
        const Point<kViewSpace> end = m_transformation.convertTwipsToScreen(
            Point<kPaginatedSpace>(right, static_cast<int>(std::min<int64_t>(baseline, INT32_MAX / 2))));
        const Point<kViewSpace> below = m_transformation.convertTwipsToScreen(
            Point<kPaginatedSpace>(right, static_cast<int>(std::min<int64_t>(bottom, INT32_MAX / 2))));
        const Point<kViewSpace> above = m_transformation.convertTwipsToScreen(
            Point<kPaginatedSpace>(right, static_cast<int>(std::min<int64_t>(top, INT32_MAX / 2))));
        // Numbers are set flush right against the distance from the text: a width of 14.6 rounds
        // to 15, so with the end at 90 the text starts at 75.
        const int left = end.x - static_cast<int>(std::lround(width));
        device.DrawText(text.m_pBuffer, text.m_ulCount, false, format, left, end.x, end.y, below.y, below.y - above.y,
                        true, false, false);
    }
}

void MainTextView::DrawColumnLines(ZV_iDevice& device, const ZV_RichTextPage& page,
                                   const Rectangle<kPaginatedSpace>& main)
{
    // Half a point wide, at least a pixel.
    const int width = 10;
    for (const ZV_RichTextPage::ColumnArea& a : page.columnAreas())
    {
        if (!a.lines || a.count <= 1 || a.height <= 0)
            continue;
        // Like the line numbers, the area's start is moved from the running layout to the page,
        // less the area's drop. The end is held at the bottom margin, and an area that begins
        // above the text area is skipped.
        const int64_t top = int64_t(main.top) + a.from - a.drop - page.layoutTop();
        const int64_t bottom = std::min<int64_t>(top + a.height, main.bottom);
        if (bottom <= top || top < main.top)
            continue;
        // One line fewer than there are columns: three columns give k 0 and 1.
        for (int k = 0; k + 1 < a.count; ++k)
        {
            // The gap between columns k and k + 1, on either side of k.
            const int64_t gapLeft =
                std::min(int64_t(a.left(k)) + a.widthOf(k), int64_t(a.left(k + 1)) + a.widthOf(k + 1));
            // Taking the smaller right edge and the larger left edge works whichever column stands
            // first. Columns at 0 and 4700, both 4000 wide, give a gap from 4000 to 4700 and a
            // line centred on 4350, from 4345 to 4355, in either order.
            const int64_t gapRight = std::max(a.left(k), a.left(k + 1));
            const int64_t middle = int64_t(main.left) + (gapLeft + gapRight) / 2;
            const Rectangle<kPaginatedSpace> line(static_cast<int>(middle - width / 2), static_cast<int>(top),
                                                  static_cast<int>(middle - width / 2 + width),
                                                  static_cast<int>(bottom));
            Rectangle<kViewSpace> drawn = m_transformation.convertTwipsToScreen(line);
            // At a small scale the line could round to no width at all, so it gets one pixel.
            if (drawn.Width() < 1)
                drawn = Rectangle<kViewSpace>(drawn.left, drawn.top, drawn.left + 1, drawn.bottom);
            device.DrawShade(drawn, ZV_Color(0, 0, 0));
        }
    }
}

void MainTextView::DrawPageFootnotes(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                                     const Rectangle<kPaginatedSpace>& main, int end)
{
    const ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (!context || !context->fontFactory() || !context->mapper())
        return;
    // Across the page, or under each of its own columns at the column's
    // width (the notes its text references).
    if (!page.notesInColumns())
    {
        DrawFootnoteRoom(device, page, outer, ZV_RichTextPaginator::PageFootnotes(page, end, *context),
                         page.footnoteRoom(), page.continuedFrom(), main.left, main.right, main.bottom);
        return;
    }
    // Notes in columns need at least one column area on the page; the first one sets the columns
    // for the notes.
    const ZV_RichTextPage::ColumnArea own = page.columnAreas().front();
    // Each column has its own notes, its own room and its own point where a note from before goes
    // on.
    for (int k = 0; k < own.count; ++k)
    {
        const int left = main.left + own.left(k);
        DrawFootnoteRoom(device, page, outer, ZV_RichTextPaginator::PageFootnotes(page, end, *context, k),
                         page.columnRoom(k), page.continuedFrom(k), left, left + own.widthOf(k),
                         main.bottom);
    }
}

// Draws the separator and the notes in a strip of height footnoteRoom that ends at bottom. Nothing
// is drawn without room, notes or width.
void MainTextView::DrawFootnoteRoom(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                                    const std::vector<ZV_Footnote>& notes, int footnoteRoom, int continuedFrom,
                                    int left, int right, int bottom)
{
    const ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (footnoteRoom <= 0 || notes.empty() || right <= left)
        return;
    // A note an earlier page began comes first, from where that page ended
    // it; the last the room holds only in part ends at one of its lines.
    const int width = right - left;
    // The separator's share is taken off before the notes are cut to fit. A negative cut.index
    // means that they all fit; otherwise it names the last note shown, and cut.shown says how far
    // into it this page goes.
    const FootnoteCut cut = CutFootnotes(notes, continuedFrom, footnoteRoom - kFootnoteSeparatorRoom, width, *context);
    // The notes stand from the top of their room down; the lines of one
    // that does not fit above the bottom margin are left out from there.
    const Rectangle<kPaginatedSpace> room(left, bottom - footnoteRoom, right, bottom);
    const Rectangle<kViewSpace> shown = m_transformation.convertTwipsToScreen(room).commonRectangle(view_rect());
    if (shown.Width() == 0 || shown.Height() == 0)
        return;
    // Notes that go on to the next page end at the page's foot, what their
    // lines leave of the room above them and their separator.
    int y = room.top + kFootnoteSpaceAbove +
            (cut.index >= 0 ? std::max(0, footnoteRoom - kFootnoteSeparatorRoom - cut.used) : 0);
    // The separator covers a fraction of the width, from the left edge, and is at least one pixel
    // high after scaling.
    const Rectangle<kPaginatedSpace> line(room.left, y, room.left + width / kFootnoteSeparatorShare,
                                          y + kFootnoteSeparatorThickness);
    Rectangle<kViewSpace> drawn = m_transformation.convertTwipsToScreen(line);
    if (drawn.Height() < 1)
        drawn = Rectangle<kViewSpace>(drawn.left, drawn.top, drawn.right, drawn.top + 1);
    device.DrawShade(drawn, ZV_Color(0, 0, 0));
    y += kFootnoteSeparatorThickness + kFootnoteSpaceBelow;
    for (size_t index = 0; index < notes.size(); ++index)
    {
        if (cut.index >= 0 && index > static_cast<size_t>(cut.index))
            break;
        // The part of the note's layout this page shows.
        const int skip = index == 0 ? std::max(0, continuedFrom) : 0;
        // The large value stands for no limit and is used for notes shown to their end.
        const int upTo = cut.index == static_cast<int>(index) ? cut.shown : 0x3FFFFFFF;
        // Stops when the room is used up or when the note has nothing left to show between skip
        // and upTo.
        if (y >= room.bottom || upTo <= skip)
            break;
        y = DrawNote(device, page, outer, notes[index], skip, upTo, room.left, room.right, y, room.bottom);
    }
}

void MainTextView::DrawPageEndnotes(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                                    const Rectangle<kPaginatedSpace>& main)
{
    const ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (!context || !context->fontFactory() || !context->mapper())
        return;
    const Rectangle<kViewSpace> shown = m_transformation.convertTwipsToScreen(main).commonRectangle(view_rect());
    if (shown.Width() == 0 || shown.Height() == 0)
        return;
    std::vector<ZV_Footnote> all;
    m_provider.GetEndnotes(all);
    const size_t first = static_cast<size_t>(std::max(0, page.endnotesNote()));
    // A page whose first endnote no longer exists in the list draws nothing.
    if (first >= all.size())
        return;
    // From the note and the part of it the page begins with, down to its
    // bottom margin, cut where the pages were: the next page goes on from
    // the first line left out.
    const std::vector<ZV_Footnote> notes(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    // cut.index counts from the page's first note, not from the document's, because the list was
    // shortened above. The whole text area is available, as no separator is drawn here.
    const FootnoteCut cut = CutFootnotes(notes, page.endnotesFrom(), main.Height(), main.Width(), *context);
    int y = main.top;
    for (size_t index = 0; index < notes.size(); ++index)
    {
        if (cut.index >= 0 && index > static_cast<size_t>(cut.index))
            break;
        const int skip = index == 0 ? page.endnotesFrom() : 0;
        const int upTo = cut.index == static_cast<int>(index) ? cut.shown : 0x3FFFFFFF;
        if (y >= main.bottom || upTo <= skip)
            break;
        y = DrawNote(device, page, outer, notes[index], skip, upTo, main.left, main.right, y, main.bottom);
    }
}

// Draws the part of a note between skip and upTo, both measured from the note's top, and returns
// the y below it for the next note. When nothing can be laid out, y comes back unchanged.
int MainTextView::DrawNote(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                           const ZV_Footnote& note, int skip, int upTo, int left, int right, int y, int bottom)
{
    const ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (!context || !context->fontFactory() || !context->mapper() || right <= left)
        return y;
    if (note.formatted())
    {
        // The note's own paragraphs, laid out as the main text's are.
        const Rectangle<kPaginatedSpace> text = page.GetTextRectangle();
        // The provider is declared before the view that reads from it, so it is destroyed after
        // it.
        FootnoteTextProvider provider(note);
        FootnoteTextView view(m_owner, m_adapter, provider, m_layout->paginator(), context->mapper(),
                              context->fontFactory(), right - left);
        // The view gets the unshifted transformation, and the rectangle below is therefore given
        // relative to the page. Layout must come next, as the height asked for after it is the
        // result of that layout.
        view.transformation() = outer;
        view.LayoutPageHeaderFooter();
        // A note 900 high with upTo 600 and skip 200 shows 400, and y moves on by 400.
        const int shown = std::max(0, std::min(view.FormattedDocumentHeight(), upTo) - skip);
        view.DrawNote(device, page,
                      Rectangle<kPageSpace>(left - text.left, y - text.top, right - text.left,
                                            std::min(bottom, y + shown) - text.top),
                      skip);
        return y + shown;
    }
    // A note without its paragraphs: its text's lines at 10 points, the
    // number before the first; whole lines, those skip holds drawn on an
    // earlier page, those below upTo going on to the next.
    const FootnoteLines lines = LayOutFootnote(note, right - left, *context->fontFactory(), *context->mapper());
    if (lines.lineHeight <= 0)
        return y;
    ZV_CharFormat format;
    format.fontSpec.typeface = note.font.typeface;
    format.fontSpec.size = kFootnoteFontSize;
    // Turns both distances into whole lines: at a line height of 240, skip 500 gives 2 and upTo
    // 1000 gives 4, so the lines with index 2 and 3 are drawn.
    const size_t from = static_cast<size_t>(std::max(0, skip) / lines.lineHeight);
    const size_t to = std::min(lines.lines.size(), static_cast<size_t>(std::max(0, upTo) / lines.lineHeight));
    for (size_t k = from; k < to; ++k)
    {
        const std::pair<size_t, size_t>& piece = lines.lines[k];
        // Counted from the note's own first line, so a note continued from an earlier page does
        // not repeat its number.
        const bool first = k == 0;
        if (y + lines.lineHeight > bottom)
            break;
        // The first line holds the number, then the text after it.
        const int textLeft = left + (first ? lines.numberWidth : 0);
        const Point<kViewSpace> at = m_transformation.convertTwipsToScreen(Point<kPaginatedSpace>(textLeft, y));
        const Point<kViewSpace> base =
            m_transformation.convertTwipsToScreen(Point<kPaginatedSpace>(textLeft, y + lines.ascent));
        const Point<kViewSpace> below =
            m_transformation.convertTwipsToScreen(Point<kPaginatedSpace>(right, y + lines.lineHeight));
        if (first && !lines.number.empty())
        {
            ZV_CharFormat number = format;
            int raise = 0;
            // A raised number is drawn smaller and with its baseline moved up, both as percentages
            // of the note's font size.
            if (note.raised)
            {
                number.fontSpec.size = kFootnoteFontSize * kFootnoteRaisedSize / 100;
                raise = kFootnoteFontSize * kFootnoteRaisedBy / 100;
            }
            const Point<kViewSpace> numberAt =
                m_transformation.convertTwipsToScreen(Point<kPaginatedSpace>(left, y + lines.ascent - raise));
            device.DrawText(lines.number.data(), static_cast<unsigned>(lines.number.size()), false, number, numberAt.x,
                            at.x, numberAt.y, below.y, below.y - at.y, true, false, false);
        }
        // The pair holds the start and the end of the line's characters. An empty line draws
        // nothing but still takes its height.
        if (piece.second > piece.first)
            device.DrawText(lines.shown.data() + piece.first, static_cast<unsigned>(piece.second - piece.first), false,
                            format, at.x, below.x, base.y, below.y, below.y - at.y, true, false, false);
        y += lines.lineHeight;
    }
    return y;
}


// Draws a text leaf, with any page number field before it, in pieces split where the selection
// begins and ends.
void MainTextView::Draw(ZV_iDevice& device, ZV_RichTextLineRectangle& leaf, bool inTable)
{
    const int length = std::max(0, leaf.length());
    if (length == 0)
        return;
    const unsigned count = std::min<unsigned>(static_cast<unsigned>(length), kMaxLeafText);
    unsigned short text[kMaxLeafText];
    const int begin = leaf.GetAbsBegCharPos();
    // The number of characters copied is held between 0 and the buffer's size, as it is used as an
    // index below.
    const int copied = std::max(0, std::min<int>(m_provider.CopyText(begin, text, static_cast<int>(count)),
                                                 static_cast<int>(count)));
    std::shared_ptr<const ZV_CharFormat> format = leaf.GetFormat();
    if (!format || copied == 0 || format->hidden)
        return;
    // A page field without a result just before the leaf: the number of
    // the page drawn, in the room the leaf's layout gave it.
    CsString number;
    leaf.NumberBefore(static_cast<unsigned>(std::max(0, m_pageIndex)), number);
    // Paragraph, line, page and cell marks are not shown.
    const bool marksOnly = std::all_of(text, text + copied, [](unsigned short u) {
        return u == 0x2029 || u == 0x2028 || u == 0x0D || u == 0x0B || u == 0x0C || u == 0x07 || u == 0x0A;
    });
    if (marksOnly && number.m_ulCount == 0)
        return;
    const Rectangle<kViewSpace> r = leafViewRect(leaf, inTable);
    const ZV_RichTextLayoutSegment* line = leaf.parent();
    // The line's rectangle gives bottom and height for the whole line, so pieces of different font
    // sizes share the same vertical extent. A leaf without a parent uses its own.
    const Rectangle<kViewSpace> lineRect = line ? segmentViewRect(*line, inTable) : r;
    const Point<kLayoutSpace> base = leaf.AbsBaseLinePoint();
    const int baseline = convertToView(Point<kLayoutSpace>(base.x, base.y + m_verticalOffset)).y;
    const bool rtl = leaf.isRightToLeft();
    // Right-to-left text starts at the right edge, and x then moves left by each piece's width.
    int x = rtl ? r.right : r.left;
    if (number.m_ulCount > 0)
    {
        // marksOnly is passed as the flag for the last piece, since no text follows the number in
        // that case.
        const int w = device.DrawText(number.m_pBuffer, static_cast<unsigned>(number.m_ulCount), rtl, *format, x,
                                      r.right, baseline, lineRect.bottom, lineRect.Height(), marksOnly,
                                      isSelected(begin), false);
        x += rtl ? -w : w;
        if (marksOnly)
            return;
    }
    // The pieces between selection boundaries inside the leaf.
    std::vector<int> cuts{0, copied};
    const ZV_CursorSelection& s = selection();
    if (!s.IsCollapsed())
        for (unsigned b : {s.Lower(), s.Upper()})
        {
            // For a leaf that begins at 100 with 10 characters and a selection from 103 to 107,
            // the cuts become 0, 3, 7 and 10. A boundary at either end of the leaf or outside it
            // adds no cut, so no piece is empty.
            const int off = static_cast<int>(b) - begin;
            if (off > 0 && off < copied)
                cuts.push_back(off);
        }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
    {
        const int a = cuts[i];
        const int b = cuts[i + 1];
        // No selection boundary lies inside a piece, so its first character answers for the rest.
        const bool selected = isSelected(begin + a);
        // The flag for the last piece is true when the cut after this one is the final entry.
        const int w = device.DrawText(text + a, static_cast<unsigned>(b - a), rtl, *format, x, r.right, baseline,
                                      lineRect.bottom, lineRect.Height(), i + 2 == cuts.size(), selected, false);
        x += rtl ? -w : w;
    }
}

void MainTextView::Draw(ZV_iDevice& device, ZV_RichTextTabRectangle& leaf, bool inTable)
{
    std::shared_ptr<const ZV_CharFormat> format = leaf.GetFormat();
    if (!format)
        return;
    const Rectangle<kViewSpace> r = leafViewRect(leaf, inTable);
    const ZV_RichTextLayoutSegment* line = leaf.parent();
    const Rectangle<kViewSpace> lineRect = line ? segmentViewRect(*line, inTable) : r;
    const Point<kLayoutSpace> base = leaf.AbsBaseLinePoint();
    const int baseline = convertToView(Point<kLayoutSpace>(base.x, base.y + m_verticalOffset)).y;
    const bool rtl = leaf.isRightToLeft();
    device.DrawTab(rtl, *format, rtl ? r.right : r.left, r.Width(), baseline, lineRect.bottom, lineRect.Height(),
                   isSelected(leaf.GetAbsBegCharPos()));
    // The leader is drawn as a second step over the same width, and not for hidden text or where
    // the tab has none.
    if (leaf.leader() != 0 && !format->hidden)
        device.DrawTabLeader(leaf.leader(), *format, r.left, r.Width(), baseline, lineRect.bottom);
}

void MainTextView::Draw(ZV_iDevice& device, ZV_RichTextPictureRectangle& leaf, bool inTable)
{
    const Rectangle<kViewSpace> r = leafViewRect(leaf, inTable);
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    const int width = context.HorizontalTwipsToPixels(static_cast<int>(leaf.width()), false);
    const int height = context.VerticalTwipsToPixels(leaf.pictureHeight(), false);
    // The target starts at the leaf's corner but takes its size from the picture, whose height is
    // asked for separately from the leaf's.
    const Rectangle<kViewSpace> target(r.TopLeft(), width, height);
    Rectangle<kViewSpace> crop = target;
    if (leaf.isCropped())
    {
        // The whole picture, placed so that its visible part falls on the
        // target.
        const Rectangle<kLayoutSpace> cut = leaf.crop();
        // A cut of 300 twips on the left puts the whole picture's origin 300 twips, in pixels,
        // left of the target, so that the first visible column falls on the target's edge.
        const Point<kViewSpace> origin(r.left - context.HorizontalTwipsToPixels(cut.left, false),
                                       r.top - context.VerticalTwipsToPixels(cut.top, false));
        crop = Rectangle<kViewSpace>(origin,
                                     context.HorizontalTwipsToPixels(static_cast<int>(leaf.uncroppedWidth()), false),
                                     context.VerticalTwipsToPixels(static_cast<int>(leaf.uncroppedHeight()), false));
    }
    ORX::Smart_ptr<ZV_iDeviceBitmap> bitmap =
        m_layout->context()->GetDeviceBitmap(device, leaf.GetAbsBegCharPos(), target, crop);
    // When no bitmap could be had for the position, nothing is drawn in its place.
    if (bitmap)
        device.DrawDeviceBitmap(*bitmap, target.TopLeft(), isSelected(leaf.GetAbsBegCharPos()));
}

} // namespace RTEngine
} // namespace ORX
