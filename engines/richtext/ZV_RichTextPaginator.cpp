#include "engines/richtext/ZV_RichTextPaginator.h"

#include <algorithm>

#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_Transformation.h"

namespace ORX {
namespace RTEngine {

ZV_RichTextPaginator::ZV_RichTextPaginator(const ZV_DomAdapter& adapter, const HeaderFooterHeights* view)
    : m_adapter(adapter), m_printLayout(0), m_view(view), m_useDefault(0), m_pushedLine(nullptr), m_pushedPos(-1), m_pushes(0)
{
    m_defaultProperties.InitializePageSetup(1440, 1440, 1800, 1800, ZV_PageProperties::kPortrait);
}

ZV_RichTextPaginator::~ZV_RichTextPaginator() {}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::getPage(int index) const
{
    if (!isOn() || index < 0 || index >= page_count())
        return PagePtr();
    return m_pages[static_cast<size_t>(index)];
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::getLastPage() const
{
    if (!isOn() || m_pages.empty())
        return PagePtr();
    return m_pages.back();
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::FindPageByDocPos(unsigned position) const
{
    const int length = m_adapter.GetDocumentLength();
    if (length <= 0 || position >= static_cast<unsigned>(length))
        return PagePtr();
    for (size_t i = m_pages.size(); i-- > 0;)
        if (m_pages[i]->firstCharPos() <= static_cast<int>(position))
            return m_pages[i];
    return PagePtr();
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::FindPage(const Point<kLayoutSpace>& p, bool inclusive) const
{
    if (m_pages.empty())
        return PagePtr();
    const ZV_RichTextPage& last = *m_pages.back();
    const int64_t y = p.y;
    const int64_t mainEnd = int64_t(last.layoutTop()) + last.layoutCapacity();
    if ((last.closed() && y > int64_t(last.layoutTop()) + last.contentHeight()) || y > mainEnd)
        return PagePtr();
    if (!inclusive && y == mainEnd)
        return PagePtr();
    return m_pages[static_cast<size_t>(FindPageOfAbsPoint(0, page_count() - 1, p, p.y, inclusive))];
}

// The pages' bands follow each other without gaps, so the page is the first
// whose band ends after y (at y too when inclusive: a y on a boundary then
// belongs to the page above). A y above the first page gives the first page.
int ZV_RichTextPaginator::FindPageOfAbsPoint(int low, int high, const Point<kLayoutSpace>&, int y,
                                             bool inclusive) const
{
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        const ZV_RichTextPage& page = *m_pages[static_cast<size_t>(mid)];
        const int64_t end = int64_t(page.layoutTop()) + page.contentHeight();
        const bool withinOrAbove = inclusive ? y <= end : y < end;
        if (withinOrAbove)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::FindPage(const Point<kPaginatedSpace>& p) const
{
    for (const PagePtr& page : m_pages)
        if (p.isInside(page->GetPaginatedRectangle()))
            return page;
    return PagePtr();
}

int ZV_RichTextPaginator::viewToPaginatedY(int y, int gaps, const ZV_Transformation& t) const
{
    return t.toTwipsY(y - kPageGap * gaps);
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::FindPage(const Point<kViewSpace>& p,
                                                            const ZV_Transformation& t) const
{
    if (m_pages.empty())
        return PagePtr();
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        const int y = viewToPaginatedY(p.y, static_cast<int>(i) + 1, t);
        const int top = m_pages[i]->paginatedTop();
        if (y >= top)
            continue;
        // A point in the gap above a page (8 pixels) belongs to that page.
        const int gap = t.mapper() ? t.mapper()->VerticalPixelsToTwips(kPageGap, false) : kPageGap;
        if (top - y < gap || i == 0)
            return m_pages[i];
        return m_pages[i - 1];
    }
    return m_pages.back();
}

ZV_PageProperties ZV_RichTextPaginator::getPageProperties(int position) const
{
    if (m_useDefault)
        return m_defaultProperties;
    ZV_SectionProperties section;
    m_adapter.GetSectionProperties(position, section);
    return section.pageProperties;
}

void ZV_RichTextPaginator::fitHeaderAndFooter(ZV_RichTextPage& page) const
{
    ZV_PageProperties& props = page.pageProperties();
    const int header = m_view ? std::max(0, m_view->GetHeaderHeight(page.section(), page.headerFooterPageType())) : 0;
    const int footer = m_view ? std::max(0, m_view->GetFooterHeight(page.section(), page.headerFooterPageType())) : 0;
    ZV_PageLayout& layout = props.pageLayout;
    // A page without a header (or footer) keeps its margin: the header's
    // distance from the edge pushes the main text only below a header.
    const int64_t headerNeed = header > 0 ? int64_t(header) + layout.headerDistance : 0;
    const int64_t footerNeed = footer > 0 ? int64_t(footer) + layout.footerDistance : 0;
    // An exact margin is not pushed: its header or footer keeps its height
    // and is drawn over the text.
    if (headerNeed > props.topMargin && !props.topMarginExact)
        props.topMargin = static_cast<uint32_t>(std::min<int64_t>(headerNeed, 0x7FFFFFFF));
    if (footerNeed > props.bottomMargin && !props.bottomMarginExact)
        props.bottomMargin = static_cast<uint32_t>(std::min<int64_t>(footerNeed, 0x7FFFFFFF));
    props.AdjustMarginsForMainText();
    const int64_t headerRoom = props.topMarginExact
                                   ? int64_t(header)
                                   : std::max<int64_t>(0, int64_t(props.topMargin) - layout.headerDistance);
    const int64_t footerRoom = props.bottomMarginExact
                                   ? int64_t(footer)
                                   : std::max<int64_t>(0, int64_t(props.bottomMargin) - layout.footerDistance);
    layout.headerHeight = static_cast<uint32_t>(std::min<int64_t>(header, headerRoom));
    layout.footerHeight = static_cast<uint32_t>(std::min<int64_t>(footer, footerRoom));
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::makePage(const ZV_RichTextLayoutSegment& line, int paginatedTop,
                                                            int layoutTop) const
{
    const int first = line.GetAbsBegCharPos();
    const unsigned section = static_cast<unsigned>(std::max(0, m_adapter.GetSectionNumber(first)));
    PagePtr page(new ZV_RichTextPage(const_cast<ZV_RichTextPaginator*>(this), first, paginatedTop, layoutTop, section));
    // A page that begins a new section takes the type of a first page.
    PagePtr previous = page->getPrevPage();
    if (previous && previous->section() != section)
        page->setHeaderFooterPageType(2);
    page->pageProperties() = getPageProperties(first);
    page->setNotesAcross(m_notesAcross);
    return page;
}

ZV_RichTextPaginator::PagePtr ZV_RichTextPaginator::CreateNewPage(const ZV_RichTextLayoutSegment& line)
{
    int layoutTop = 0;
    int paginatedTop = 0;
    if (!m_pages.empty())
    {
        const ZV_RichTextPage& last = *m_pages.back();
        layoutTop = last.layoutTop() + last.contentHeight();
        paginatedTop = last.paginatedTop() + last.GetPaginatedRectangle().Height();
    }
    PagePtr page = makePage(line, paginatedTop, layoutTop);
    // A page laid out again (to draw it) that the pass before it reached
    // keeps the columns its section balanced and began on it.
    const size_t index = m_pages.size();
    // So do the shapes its text flows round, those anchored further down
    // it too.
    const bool again = m_replaying && index < m_savedPages.size() && m_savedPages[index]->layoutTop() == layoutTop &&
                       m_savedPages[index]->firstCharPos() == page->firstCharPos();
    if (again)
    {
        page->takeColumnsOf(*m_savedPages[index]);
        page->takeWrapsOf(*m_savedPages[index]);
    }
    ZV_SectionProperties section;
    m_adapter.GetSectionProperties(line.GetAbsBegCharPos(), section);
    page->SetPageNumber(section.sectionBreak);
    fitHeaderAndFooter(*page);
    if (!again)
    {
        // The text flows round the shapes of its header and footer, and
        // round those fixed on it that a paragraph further down anchors.
        std::vector<ZV_WrapArea> areas;
        if (m_view)
            m_view->GetHeaderFooterWrapAreas(*page, areas);
        const auto preset = m_presetWraps.find(static_cast<int>(index));
        if (preset != m_presetWraps.end())
            areas.insert(areas.end(), preset->second.begin(), preset->second.end());
        page->addWrapAreas(areas);
    }
    if (!m_pages.empty() && line.context())
        continueFootnotes(*m_pages.back(), *page, *line.context());
    return page;
}

int ZV_RichTextPaginator::GetMainTextDrawAreaHeight(const ZV_RichTextLine& line) const
{
    if (!m_pages.empty() && !m_pages.back()->closed())
    {
        PagePtr page = FindPage(Point<kLayoutSpace>(line.TopLeftAbsX(), line.BottomRightAbsY()), true);
        return (page ? page : m_pages.back())->GetMainTextDrawAreaHeight();
    }
    PagePtr page = makePage(line, 0, 0);
    fitHeaderAndFooter(*page);
    return page->GetMainTextDrawAreaHeight();
}

std::vector<ZV_Footnote> ZV_RichTextPaginator::PageFootnotes(const ZV_RichTextPage& page, int end,
                                                              const ZV_RichTextLayoutContext& context, int column)
{
    std::vector<ZV_Footnote> notes;
    if (context.storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
        return notes;
    // The notes carried from the page before, in their order there (its
    // footnotes above its endnotes), then the page's own; under columns,
    // the carried ones under the first and each column's own under it: those
    // referenced after the columns before it counted theirs, up to where it
    // counted its own.
    int begin = page.firstCharPos();
    if (page.notesInColumns())
    {
        for (int k = 0; k < column; ++k)
            begin = std::max(begin, page.columnNotesUpTo(k));
        end = std::min(end, page.columnNotesUpTo(column));
    }
    const std::vector<int>& carried = page.notesInColumns() ? page.carriedNotes(column) : page.carriedNotes();
    ZV_NotesMemo& memo = context.notesMemo();
    if (!carried.empty() && (!memo.kept || memo.positions != carried))
    {
        memo.notes.clear();
        for (const int position : carried)
            context.provider().GetFootnotesIn(position, position + 1, memo.notes);
        memo.positions = carried;
        memo.sorted = carried;
        std::sort(memo.sorted.begin(), memo.sorted.end());
        memo.kept = true;
    }
    if (!carried.empty())
        notes = memo.notes;
    std::vector<ZV_Footnote> own;
    if (end > begin)
        context.provider().GetFootnotesIn(begin, end, own);
    for (ZV_Footnote& note : own)
        if (carried.empty() || !std::binary_search(memo.sorted.begin(), memo.sorted.end(), note.position))
            notes.push_back(std::move(note));
    // Notes numbered again on each page show the number of their
    // reference's page (a carried note that of the page before).
    for (ZV_Footnote& note : notes)
    {
        if (note.number.empty())
            continue;
        const PagePtr at = context.paginator().FindPageByDocPos(static_cast<unsigned>(note.position));
        ZV_CharFormat format;
        if (context.provider().NumberNoteOnPage(note.position, at ? at->firstCharPos() : 0, format))
            note.number.assign(format.mark, format.mark + std::min<int>(format.markLength, ZV_CharFormat::kMarkUnits));
    }
    return notes;
}

int ZV_RichTextPaginator::NoteColumn(const ZV_RichTextPage& page, int y)
{
    if (!page.notesInColumns())
        return 0;
    return std::min(page.columnAt(y, false), page.pageProperties().ColumnCount() - 1);
}

int ZV_RichTextPaginator::NoteWidth(const ZV_RichTextPage& page, int column)
{
    if (!page.notesInColumns())
        return page.pageProperties().GetMainTextDrawAreaRectangle().Width();
    return page.columnAreas().front().widthOf(column);
}

void ZV_RichTextPaginator::continueFootnotes(const ZV_RichTextPage& previous, ZV_RichTextPage& page,
                                             const ZV_RichTextLayoutContext& context) const
{
    if (!context.fontFactory() || !context.mapper())
        return;
    // The notes the page before holds, and where its room ends them: under
    // each of its columns, or across it.
    const int columns = previous.notesInColumns() ? previous.pageProperties().ColumnCount() : 1;
    const int width = NoteWidth(page, 0);
    std::vector<int> carried;
    ZV_Footnote last;
    int from = -1;
    int64_t rest = kFootnoteSeparatorRoom;
    for (int k = 0; k < columns; ++k)
    {
        const int room = previous.columnRoom(k);
        // What a column had no room for went on under the next, if the text
        // reached it.
        if (room <= kFootnoteSeparatorRoom || (columns > 1 && k + 1 < previous.openedColumns()))
            continue;
        const std::vector<ZV_Footnote> notes = PageFootnotes(previous, previous.footnotesUpTo(), context, k);
        const int skip = previous.continuedFrom(k);
        const FootnoteCut cut =
            CutFootnotes(notes, skip, room - kFootnoteSeparatorRoom, NoteWidth(previous, k), context);
        // A page that showed nothing of the note it continues (a line of it
        // taller than the room) passes it on no further.
        if (cut.index < 0 ||
            (cut.index == 0 && !previous.carriedNotes(k).empty() && cut.shown <= skip))
            continue;
        // The rest stands at this page's foot first, below a separator.
        for (size_t i = static_cast<size_t>(cut.index); i < notes.size(); ++i)
        {
            const std::vector<int> bottoms = FootnoteLineBottoms(notes[i], width, context);
            const int shown = i == static_cast<size_t>(cut.index) && from < 0 ? cut.shown : 0;
            rest += std::max(0, (bottoms.empty() ? 0 : bottoms.back()) - shown);
            carried.push_back(notes[i].position);
        }
        if (from < 0)
            from = cut.shown;
        last = notes.back();
    }
    if (carried.empty())
        return;
    // The last note's space after takes no room at the foot.
    rest -= std::min<int64_t>(rest - kFootnoteSeparatorRoom, FootnoteTrail(last, width, context));
    page.continueNote(carried, from);
    page.addFootnoteRoom(static_cast<int>(std::min<int64_t>(rest, 0x3FFFFFFF)), 0, previous.footnotesUpTo());
    fitFullFootnoteRoom(page, 0, context);
}

void ZV_RichTextPaginator::fitFullFootnoteRoom(ZV_RichTextPage& page, int column,
                                               const ZV_RichTextLayoutContext& context)
{
    const int room = page.columnRoom(column);
    if (room < page.footnoteLimit() || room <= kFootnoteSeparatorRoom || !context.fontFactory() || !context.mapper())
        return;
    // A room the notes fill to its limit keeps what their whole lines take:
    // the text has the rest.
    const std::vector<ZV_Footnote> notes = PageFootnotes(page, page.footnotesUpTo(), context, column);
    const FootnoteCut cut = CutFootnotes(notes, page.continuedFrom(column), room - kFootnoteSeparatorRoom,
                                         NoteWidth(page, column), context);
    if (cut.index >= 0)
        page.narrowFootnoteRoom(column, kFootnoteSeparatorRoom + cut.used);
}

void ZV_RichTextPaginator::openColumnsTo(ZV_RichTextPage& page, int column, const ZV_RichTextLayoutContext& context)
{
    const int count = page.pageProperties().ColumnCount();
    if (!page.notesInColumns() || !context.fontFactory() || !context.mapper() ||
        context.storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
        return;
    for (int k = page.openedColumns(); k <= column && k < count; ++k)
    {
        page.setOpenedColumns(k + 1);
        // The notes the column before shows in part or not at all go on at
        // the foot of this one, before its own.
        const int room = page.columnRoom(k - 1);
        if (room <= kFootnoteSeparatorRoom)
            continue;
        const std::vector<ZV_Footnote> notes = PageFootnotes(page, page.footnotesUpTo(), context, k - 1);
        const int skip = page.continuedFrom(k - 1);
        const FootnoteCut cut =
            CutFootnotes(notes, skip, room - kFootnoteSeparatorRoom, NoteWidth(page, k - 1), context);
        if (cut.index < 0 || (cut.index == 0 && !page.carriedNotes(k - 1).empty() && cut.shown <= skip))
            continue;
        const int width = NoteWidth(page, k);
        int64_t rest = kFootnoteSeparatorRoom;
        std::vector<int> carried;
        for (size_t i = static_cast<size_t>(cut.index); i < notes.size(); ++i)
        {
            const std::vector<int> bottoms = FootnoteLineBottoms(notes[i], width, context);
            rest += std::max(0, (bottoms.empty() ? 0 : bottoms.back()) -
                                    (i == static_cast<size_t>(cut.index) ? cut.shown : 0));
            carried.push_back(notes[i].position);
        }
        // The last note's space after takes no room at the foot.
        rest -= std::min<int64_t>(rest - kFootnoteSeparatorRoom, FootnoteTrail(notes.back(), width, context));
        page.continueNoteInColumn(k, carried, cut.shown);
        page.addFootnoteRoom(static_cast<int>(std::min<int64_t>(rest, 0x3FFFFFFF)), 0, page.footnotesUpTo(), k);
        fitFullFootnoteRoom(page, k, context);
    }
}

int ZV_RichTextPaginator::FootnoteRoom(const ZV_RichTextLine& line, const ZV_RichTextPage& page, int* firstLine) const
{
    const ZV_RichTextLayoutContext* context = line.context().get();
    if (!context)
        return 0;
    const int first = line.GetAbsBegCharPos();
    return FootnoteRoomFor(*context, first, first + line.length(), page, NoteColumn(page, line.TopLeftAbsY()),
                           firstLine);
}

int ZV_RichTextPaginator::FootnoteRoomAhead(const ZV_RichTextLayoutContext& context, int begin, int end, int y) const
{
    if (m_pages.empty() || m_pages.back()->closed())
        return 0;
    return FootnoteRoomFor(context, begin, end, *m_pages.back(), NoteColumn(*m_pages.back(), y));
}

int ZV_RichTextPaginator::FootnoteRoomFor(const ZV_RichTextLayoutContext& main, int first, int end,
                                          const ZV_RichTextPage& page, int column, int* firstLine) const
{
    const ZV_RichTextLayoutContext* context = &main;
    if (context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory || !context->fontFactory() ||
        !context->mapper())
        return 0;
    // A line laid out again on its page (after an edit, or to draw it) has
    // its notes counted already.
    std::vector<ZV_Footnote> notes;
    context->provider().GetFootnotesIn(std::max(first, page.footnotesUpTo()), end, notes);
    if (notes.empty())
        return 0;
    const int width = NoteWidth(page, column);
    // The notes' room ends with the last one's last line: below the notes
    // the page holds already, their last one's space after stands before
    // these.
    int64_t room = kFootnoteSeparatorRoom;
    if (page.columnRoom(column) > 0)
    {
        const std::vector<ZV_Footnote> before = PageFootnotes(page, page.footnotesUpTo(), *context, column);
        room = before.empty() ? 0 : FootnoteTrail(before.back(), NoteWidth(page, column), *context);
    }
    if (firstLine)
    {
        const std::vector<int> bottoms = FootnoteLineBottoms(notes.front(), width, *context);
        *firstLine = static_cast<int>(room) + (bottoms.empty() ? 0 : bottoms.front());
    }
    for (const ZV_Footnote& note : notes)
        room += FootnoteHeight(note, width, *context);
    room -= FootnoteTrail(notes.back(), width, *context);
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(0, room), 0x3FFFFFFF));
}

namespace {

// Whether the text from begin to end (exclusive) ends with a column break,
// or with one and the mark of the paragraph it ends.
bool columnBreakBefore(const ZV_RichTextLine& line, int begin, int end)
{
    if (end <= begin || end <= 0)
        return false;
    const unsigned short last = line.GetCharAtAbsPos(end - 1);
    return last == 0x0E ||
           ((last == 0x2029 || last == 0x0D) && end - 2 >= begin && line.GetCharAtAbsPos(end - 2) == 0x0E);
}

} // namespace

bool ZV_RichTextPaginator::Paginate(ZV_RichTextLine& line, int& shift)
{
    shift = 0;
    const int top = line.TopLeftAbsY();
    const int bottom = line.BottomRightAbsY();
    const int first = line.GetAbsBegCharPos();
    if (m_pushedLine != &line || m_pushedPos != first)
    {
        m_pushedLine = &line;
        m_pushedPos = first;
        m_pushes = 0;
    }
    const bool mayPush = m_pushes < kMaxPushes;
    PagePtr page;
    bool onNewPage = false;
    // A paragraph that holds nothing but a section's break ends the page it
    // follows, whatever room is left there: it never makes a page of its own
    // (LibreOffice drops such a paragraph).
    // A hidden line (of a paragraph all hidden) takes no room and goes there
    // too.
    if (!m_pages.empty() && !m_pages.back()->closed() &&
        (line.hidden() ||
         (line.length() == 1 && line.IsFirstLineInParagraph() && !line.IsInTable() &&
          line.GetCharAtAbsPos(first) == 0x0C && (!line.parent() || line.parent()->GetAbsBegCharPos() == first) &&
          m_adapter.GetSectionNumber(first) != m_adapter.GetSectionNumber(first + 1))))
        page = m_pages.back();
    else if (m_pages.empty() || m_pages.back()->closed())
    {
        page = CreateNewPage(line);
        onNewPage = true;
    }
    else
    {
        page = FindPage(Point<kLayoutSpace>(line.TopLeftAbsX(), bottom), true);
        // A line no taller than nothing where a closed page ends and the open
        // last page begins belongs to the last page, after the text there:
        // found on the page before, its text was drawn on neither.
        if (page && page != m_pages.back() && page->closed() && top >= m_pages.back()->layoutTop())
            page = m_pages.back();
        if (page)
        {
            if (top < page->layoutTop() && mayPush)
            {
                shift = page->layoutTop() - top;
                if (PagePtr previous = page->getPrevPage())
                    previous->PadPage();
                else if (page->pageIndex() > 0)
                    m_pages[static_cast<size_t>(page->pageIndex() - 1)]->PadPage();
                ++m_pushes;
                return true;
            }
            // The text after a column break begins the next column (a break
            // in the page's last column closed the page).
            if (top >= page->layoutTop() && mayPush && followsColumnBreak(line))
            {
                const int end = page->columnEnd(top, false);
                if (top > page->columnTop(top) && top < end)
                {
                    shift = end - top;
                    if (end >= page->layoutTop() + page->layoutCapacity())
                        page->PadPage();
                    ++m_pushes;
                    return true;
                }
            }
            // A line across the foot of a column goes to the top of the next.
            const int columnEnd = page->columnEnd(top, false);
            if (top >= page->layoutTop() && bottom > columnEnd && top < columnEnd && mayPush)
            {
                shift = columnEnd - top;
                ++m_pushes;
                return true;
            }
        }
        else
        {
            ZV_RichTextPage& last = *m_pages.back();
            const int limit = last.layoutTop() + last.layoutCapacity();
            if (top >= limit)
            {
                page = CreateNewPage(line);
                onNewPage = true;
            }
            else if (mayPush)
            {
                shift = limit - top;
                last.PadPage();
                ++m_pushes;
                return true;
            }
            else
                page = m_pages.back();
        }
    }
    // A line that begins a column of the page's own takes there the notes
    // the column before had no room for.
    if (page->notesInColumns() && line.context())
        openColumnsTo(*page, NoteColumn(*page, top), *line.context());
    // The line's footnotes go at the foot of its page: a line that would
    // then reach into them goes to the next page with its notes, unless it
    // is the page's first.
    // Under columns of the page's own the notes stand at the foot of their
    // reference's column: the column ends above them, a line that would
    // reach into them goes to the next column.
    int firstNoteLine = 0;
    if (const int notes = FootnoteRoom(line, *page, &firstNoteLine))
    {
        const bool inColumns = page->notesInColumns();
        const int column = NoteColumn(*page, top);
        const int columnTop = inColumns ? page->columnTop(top) : page->layoutTop();
        // Notes too long for any page stay with their reference, continued
        // on the next page, when their first line fits below it.
        const int limit = inColumns ? page->columnEnd(top, false) : page->layoutTop() + page->GetMainTextDrawAreaHeight();
        // So do notes whose first line a room already full leaves no place
        // for: they go on after the notes before them.
        const int most = page->footnoteLimit();
        const bool split = (int64_t(notes) + (bottom - top) > most && bottom <= limit - firstNoteLine) ||
                           (page->columnRoom(column) > 0 && int64_t(page->columnRoom(column)) + firstNoteLine > most);
        if (!onNewPage && mayPush && page == m_pages.back() && bottom > limit - notes && top > columnTop &&
            top < limit && !split)
        {
            shift = limit - top;
            if (limit >= page->layoutTop() + page->layoutCapacity())
                page->PadPage();
            ++m_pushes;
            return true;
        }
        page->addFootnoteRoom(notes, bottom - columnTop, first + line.length(), column);
        fitFullFootnoteRoom(*page, column, *line.context());
    }
    // Where the paragraph begins, for a later page that begins inside it and
    // is laid out again from there: the paragraph's own top, below the space
    // after the paragraph before it and that paragraph's last line spacing
    // (the bottom of the text so far lies above those, and a paragraph laid
    // out from there would end higher than it did, its line at the page's
    // end falling back onto the page before and drawn on neither). The page
    // break that begins a paragraph (taking no room) stands at its own top.
    if (!onNewPage && line.IsFirstLineInParagraph() && !line.IsInTable())
        page->startParagraph(first, line.hidden() && line.length() == 1 &&
                                            (line.GetCharAtAbsPos(first) == 0x0C || line.GetCharAtAbsPos(first) == 0x0E)
                                        ? line.TopLeftAbsY()
                                        : line.TopLeftAbsY() - line.y());
    page->AppendSegment(line);
    const int length = line.length();
    // A page break ends the line, or stands before the paragraph's mark
    // that stays on its line.
    int pageBreak = first + length - 1;
    if (length > 1 && line.GetCharAtAbsPos(pageBreak - 1) == 0x0C &&
        (line.GetCharAtAbsPos(pageBreak) == 0x0D || line.GetCharAtAbsPos(pageBreak) == 0x2029))
        --pageBreak;
    if (length > 0 && line.GetCharAtAbsPos(pageBreak) == 0x0C && !line.IsInTable() &&
        m_adapter.GetSectionNumber(pageBreak) == m_adapter.GetSectionNumber(pageBreak + 1))
        page->setClosed(true);
    // A column break in the page's last column (its only one, on a page of
    // one column) ends the page, as LibreOffice lays out Word's files.
    if (length > 0 && columnBreakBefore(line, first, first + length) && !line.IsInTable() &&
        page->columnEnd(top, false) >= page->layoutTop() + page->layoutCapacity())
        page->setClosed(true);
    if (onNewPage)
        m_pages.push_back(page);
    if (m_lineSink)
        m_lineSink(line, *page);
    return false;
}

bool ZV_RichTextPaginator::followsColumnBreak(const ZV_RichTextLine& line) const
{
    const int first = line.GetAbsBegCharPos();
    return !line.IsInTable() && columnBreakBefore(line, 0, first) && !line.context()->provider().IsParaInTable(first - 1);
}

bool ZV_RichTextPaginator::PushToNextPage(const ZV_RichTextLine& line, int& shift)
{
    shift = 0;
    if (m_pages.empty() || m_pages.back()->closed())
        return false;
    ZV_RichTextPage& last = *m_pages.back();
    const int top = line.TopLeftAbsY();
    // To the next column, or the next page from the last column.
    const int limit = last.columnEnd(top, false);
    if (top <= last.layoutTop() || line.BottomRightAbsY() > limit || top == limit - last.GetMainTextDrawAreaHeight())
        return false;
    shift = limit - top;
    if (limit >= last.layoutTop() + last.layoutCapacity())
        last.PadPage();
    return true;
}

ZV_RichTextPaginator::Lookahead ZV_RichTextPaginator::beginLookahead()
{
    Lookahead saved;
    saved.pages = m_pages.size();
    if (!m_pages.empty())
    {
        const ZV_RichTextPage::State s = m_pages.back()->state();
        saved.areas = s.areas;
        saved.wraps = s.wraps;
        saved.ownHeight = s.ownHeight;
        saved.layoutTop = s.layoutTop;
        saved.contentHeight = s.contentHeight;
        saved.firstCharPos = s.firstCharPos;
        saved.lastParagraphTop = s.lastParagraphTop;
        saved.lastParagraphPos = s.lastParagraphPos;
        saved.closed = s.closed;
        saved.footnoteRoom = s.footnoteRoom;
        saved.footnotesUpTo = s.footnotesUpTo;
    }
    saved.pushedLine = m_pushedLine;
    saved.pushedPos = m_pushedPos;
    saved.pushes = m_pushes;
    saved.sink = std::move(m_lineSink);
    m_lineSink = LineSink();
    ++m_lookaheads;
    return saved;
}

void ZV_RichTextPaginator::endLookahead(Lookahead& saved)
{
    if (m_pages.size() > saved.pages)
        m_pages.resize(saved.pages);
    if (!m_pages.empty() && m_pages.size() == saved.pages)
    {
        ZV_RichTextPage::State s;
        s.areas = saved.areas;
        s.wraps = saved.wraps;
        s.ownHeight = saved.ownHeight;
        s.layoutTop = saved.layoutTop;
        s.contentHeight = saved.contentHeight;
        s.firstCharPos = saved.firstCharPos;
        s.lastParagraphTop = saved.lastParagraphTop;
        s.lastParagraphPos = saved.lastParagraphPos;
        s.closed = saved.closed;
        s.footnoteRoom = saved.footnoteRoom;
        s.footnotesUpTo = saved.footnotesUpTo;
        m_pages.back()->setState(s);
    }
    m_pushedLine = saved.pushedLine;
    m_pushedPos = saved.pushedPos;
    m_pushes = saved.pushes;
    m_lineSink = std::move(saved.sink);
    m_lookaheads = std::max(0, m_lookaheads - 1);
}

void ZV_RichTextPaginator::askRelay(int page, const std::vector<ZV_WrapArea>& areas)
{
    if (m_lookaheads > 0 || m_replaying || page < 0 || m_relaid.count(page) || areas.empty())
        return;
    std::vector<ZV_WrapArea>& preset = m_presetWraps[page];
    for (const ZV_WrapArea& area : areas)
        if (std::find(preset.begin(), preset.end(), area) == preset.end())
            preset.push_back(area);
    if (m_relay < 0 || page < m_relay)
        m_relay = page;
}

int ZV_RichTextPaginator::takeRelay()
{
    const int page = m_relay;
    m_relay = -1;
    if (page >= 0)
        m_relaid.insert(page);
    return page;
}

void ZV_RichTextPaginator::newPass()
{
    m_presetWraps.clear();
    m_relaid.clear();
    m_relay = -1;
}

int ZV_RichTextPaginator::RoomBelow(int bottom) const
{
    if (m_pages.empty() || m_pages.back()->closed())
        return -1;
    const ZV_RichTextPage& last = *m_pages.back();
    return last.columnEnd(bottom, true) - bottom;
}

bool ZV_RichTextPaginator::IsNewPageNeeded(const ZV_RichTextLayoutSegment& segment) const
{
    if (m_pages.empty() || m_pages.back()->closed())
        return true;
    const ZV_RichTextPage& last = *m_pages.back();
    return last.columnEnd(segment.TopLeftAbsY(), false) < segment.BottomRightAbsY();
}

int ZV_RichTextPaginator::ShiftToNextColumn(int top) const
{
    if (m_pages.empty() || m_pages.back()->closed())
        return 0;
    const ZV_RichTextPage& last = *m_pages.back();
    const int end = last.columnEnd(top, false);
    if (top < last.layoutTop() || top <= last.columnTop(top) || end <= top ||
        end >= last.layoutTop() + last.layoutCapacity())
        return 0;
    return end - top;
}

bool ZV_RichTextPaginator::UpdatePageForSegHt(const ZV_RichTextLayoutSegment& segment)
{
    if (m_pages.empty())
        return false;
    ZV_RichTextPage& last = *m_pages.back();
    if (segment.BottomRightAbsY() >= last.layoutTop() + last.layoutCapacity())
        return false;
    last.AppendSegment(segment);
    return true;
}

bool ZV_RichTextPaginator::WillBeFirstInPage(const ZV_RichTextLayoutSegment& line, int height) const
{
    const int top = line.TopLeftAbsY();
    PagePtr page = FindPage(Point<kLayoutSpace>(line.TopLeftAbsX(), top), false);
    if (!page || (top >= page->layoutTop() && top < page->layoutTop() + height))
        return true;
    // The top of a later column of the page counts as a page's top: a
    // table going on there repeats its header rows, as LibreOffice lays it
    // out.
    if (top < page->layoutTop() || top >= page->layoutTop() + page->layoutCapacity())
        return false;
    const int column = page->columnTop(top);
    return column > page->layoutTop() && top >= column && top < column + height;
}

void ZV_RichTextPaginator::start_paragraph(int position)
{
    if (m_pages.empty())
        return;
    ZV_RichTextPage& last = *m_pages.back();
    last.startParagraph(position, last.layoutTop() + last.contentHeight());
}

void ZV_RichTextPaginator::CloseLastPage()
{
    if (!m_pages.empty())
        m_pages.back()->setClosed(true);
}

void ZV_RichTextPaginator::PlaceEndnotePages(const ZV_RichTextLayoutContext& context)
{
    while (!m_pages.empty() && (m_pages.back()->isEndnotesPage() || m_pages.back()->notesOnly()))
        m_pages.pop_back();
    if (m_pages.empty() || !context.fontFactory() || !context.mapper())
        return;
    // The notes the last page of text has no room for go on at the foot of
    // pages of their own, of its size and margins.
    const int length = std::max(0, m_adapter.GetDocumentLength());
    for (int pages = 0; pages < kMaxNotePages; ++pages)
    {
        const ZV_RichTextPage& before = *m_pages.back();
        PagePtr page(new ZV_RichTextPage(this, length, before.paginatedTop() + before.GetPaginatedRectangle().Height(),
                                         before.layoutTop() + before.contentHeight(), before.section()));
        page->pageProperties() = before.pageProperties();
        page->setNotesAcross(before.pageProperties().ColumnCount() > 1 && !before.notesInColumns());
        page->SetPageNumber();
        page->setClosed(true);
        page->setNotesOnly();
        continueFootnotes(before, *page, context);
        if (page->carriedNotes().empty())
            break;
        m_pages.push_back(page);
    }
    std::vector<ZV_Footnote> notes;
    context.provider().GetEndnotes(notes);
    if (notes.empty())
        return;
    const ZV_RichTextPage& last = *m_pages.back();
    ZV_PageProperties properties = last.pageProperties();
    // The endnotes' page: the last page's size with margins of 2 cm all
    // round, no header or footer and one column, as LibreOffice gives a
    // .docx's endnotes.
    properties.topMargin = properties.bottomMargin = properties.leftMargin = properties.rightMargin = kEndnotePageMargin;
    properties.pageLayout.headerDistance = properties.pageLayout.footerDistance = 0;
    properties.columnCount = 1;
    properties.columnWidths.clear();
    properties.columnGaps.clear();
    properties.pageBorders = ZV_BorderSet();
    properties.AdjustMarginsForMainText();
    const Rectangle<kPageSpace> main = properties.GetMainTextDrawAreaRectangle();
    const int layoutTop = last.layoutTop() + last.contentHeight();
    int used = 0;
    PagePtr page;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        // The note laid out as it is drawn: its own paragraphs where it has
        // them, line by line.
        const std::vector<int> bottoms = FootnoteLineBottoms(notes[i], main.Width(), context);
        int above = 0;
        for (const int bottom : bottoms)
        {
            const int height = std::max(0, bottom - above);
            // A new page where the line does not fit below the last (a
            // page holds one line at least).
            if (!page || (used > 0 && used + height > main.Height()))
            {
                const ZV_RichTextPage& before = *m_pages.back();
                const int top = before.paginatedTop() + before.GetPaginatedRectangle().Height();
                page = PagePtr(new ZV_RichTextPage(this, length, top, layoutTop, before.section()));
                page->pageProperties() = properties;
                page->SetPageNumber();
                page->setClosed(true);
                page->setEndnotesFrom(static_cast<int>(i), above);
                m_pages.push_back(page);
                used = 0;
            }
            used += height;
            above = std::max(above, bottom);
        }
    }
}

void ZV_RichTextPaginator::save_pages()
{
    m_savedPages = m_pages;
    m_replaying = true;
}

void ZV_RichTextPaginator::restore_pages(int count, int contentHeight)
{
    const size_t n = static_cast<size_t>(std::max(0, std::min(count, static_cast<int>(m_savedPages.size()))));
    m_pages.assign(m_savedPages.begin(), m_savedPages.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < m_savedPages.size())
    {
        PagePtr copy(new ZV_RichTextPage(*m_savedPages[n]));
        if (contentHeight >= 0)
        {
            copy->setContentHeight(contentHeight);
            copy->setClosed(false);
        }
        m_pages.push_back(copy);
    }
    m_pushedLine = nullptr;
}

void ZV_RichTextPaginator::restore_pages()
{
    m_pages = m_savedPages;
    m_replaying = false;
    m_pushedLine = nullptr;
}

void ZV_RichTextPaginator::setPages(const std::vector<PagePtr>& pages)
{
    m_pages = pages;
    m_pushedLine = nullptr;
    m_pushes = 0;
}

void ZV_RichTextPaginator::reset()
{
    m_pages.clear();
    m_pushedLine = nullptr;
    m_pushes = 0;
}

Point<kPaginatedSpace> ZV_RichTextPaginator::convertToPaginated(const Point<kLayoutSpace>& p) const
{
    if (!isOn())
        return Point<kPaginatedSpace>(p.x, p.y);
    PagePtr page = FindPage(p, true);
    return page ? page->convertAbsToPaginated(p, true) : Point<kPaginatedSpace>();
}

Rectangle<kPaginatedSpace> ZV_RichTextPaginator::convertToPaginated(const Rectangle<kLayoutSpace>& r) const
{
    if (!isOn())
        return Rectangle<kPaginatedSpace>(r);
    PagePtr top = FindPage(r.TopLeft(), false);
    PagePtr bottom = FindPage(r.BottomRight(), true);
    if (!top)
        top = bottom;
    if (!bottom)
        bottom = top;
    if (!top)
        return Rectangle<kPaginatedSpace>();
    const Point<kPaginatedSpace> a = top->convertAbsToPaginated(r.TopLeft());
    const Point<kPaginatedSpace> b = bottom->convertAbsToPaginated(r.BottomRight(), true);
    if (top == bottom && top->columnAt(r.top, false) == top->columnAt(r.bottom, true))
        return Rectangle<kPaginatedSpace>(a, b);
    // A box across columns: what covers its parts, each column as wide as
    // the box.
    const int width = r.Width();
    Rectangle<kPaginatedSpace> out(std::min(a.x, b.x - width), a.y, std::max(b.x, a.x + width), b.y);
    if (top == bottom)
    {
        // The parts in each column between.
        for (const std::pair<int, int>& band : top->columnBands())
        {
            const int from = std::max(r.top, band.first);
            const int to = std::min(r.bottom, band.second);
            if (to <= from)
                continue;
            out.top = std::min(out.top, top->convertAbsToPaginated(Point<kLayoutSpace>(r.left, from)).y);
            out.bottom = std::max(out.bottom, top->convertAbsToPaginated(Point<kLayoutSpace>(r.left, to), true).y);
        }
    }
    return out;
}

Point<kLayoutSpace> ZV_RichTextPaginator::convertToAbs(const Point<kPaginatedSpace>& p) const
{
    if (!isOn())
        return Point<kLayoutSpace>(p.x, p.y);
    PagePtr page = FindPage(p);
    return page ? page->convertPaginatedToAbs(p) : Point<kLayoutSpace>();
}

Rectangle<kPaginatedSpace> ZV_RichTextPaginator::PageSequenceBoundingBoxNoGaps(int n) const
{
    const int count = std::max(0, std::min(n, page_count()));
    int width = 0;
    int64_t height = 0;
    for (int i = 0; i < count; ++i)
    {
        const Rectangle<kPaginatedSpace> r = m_pages[static_cast<size_t>(i)]->GetPaginatedRectangle();
        width = std::max(width, r.Width());
        height += r.Height();
    }
    return Rectangle<kPaginatedSpace>(0, 0, width, static_cast<int>(std::min<int64_t>(height, 0x7FFFFFFF)));
}

int ZV_RichTextPaginator::getGapsBetweenPages(const Point<kPaginatedSpace>& p) const
{
    PagePtr page = FindPage(p);
    return page ? page->pageIndex() : 0;
}

Point<kViewSpace> ZV_RichTextPaginator::convertToView(const Point<kPaginatedSpace>& p,
                                                      const ZV_Transformation& t) const
{
    if (!isOn() || m_pages.empty() || !t.mapper())
        return t.convertTwipsToScreen(p);
    // A point outside every page goes with the nearest page.
    PagePtr page = FindPage(p);
    if (!page)
        page = p.y < m_pages.front()->paginatedTop() ? m_pages.front() : m_pages.back();
    const ZV_iTwipsPixelsMapper& mapper = *t.mapper();
    const int top = page->paginatedTop();
    const int y = mapper.VerticalTwipsToPixels(t.twipsOffsetY + top, false) + t.screenOffsetY +
                  kPageGap * (page->pageIndex() + 1) + mapper.VerticalTwipsToPixels(p.y - top, false);
    return Point<kViewSpace>(0, y);
}

Point<kPaginatedSpace> ZV_RichTextPaginator::convertToPaginated(const Point<kViewSpace>& p,
                                                               const ZV_Transformation& t) const
{
    const int x = t.toTwipsX(p.x);
    if (!isOn())
        return Point<kPaginatedSpace>(x, t.toTwipsY(p.y));
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        const Point<kPaginatedSpace> candidate(x, viewToPaginatedY(p.y, static_cast<int>(i) + 1, t));
        if (candidate.isInside(m_pages[i]->GetPaginatedRectangle()))
            return candidate;
    }
    return Point<kPaginatedSpace>(x, viewToPaginatedY(p.y, page_count(), t));
}

} // namespace RTEngine
} // namespace ORX
