/*
 * Keeps a window of laid-out paragraphs and top-level tables, as child segments in document order,
 * and extends or shortens it at either end. Init starts the window with one segment, ScrollDown
 * and ScrollUp add the neighbours of the last and first ones, and Trim takes one off. LayoutScreen
 * fills the window for a view, LayoutPageMainText for one page with the paginator's help, and
 * LayoutPageHeaderFooter with a whole header or footer. These share m_height, which must change by
 * exactly what is added or removed, and the two cached table widths, which are dropped whenever
 * the window changes.
 */
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"

#include "engines/richtext/ZV_SectionProperties.h"

#include <algorithm>

#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtilsTree.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

// A null context is accepted: the paginator and provider stay null, and the methods that need them
// test for that. A table width of -1 means not yet measured.
ZV_RichTextDocWorkingSet::ZV_RichTextDocWorkingSet(const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context)
    : ZV_RichTextLayoutSegment(0, context, 0, 0), m_paginator(context ? &context->paginator() : nullptr),
      m_provider(context ? &context->provider() : nullptr), m_widthInPixels(0), m_heightInPixels(0),
      m_layoutWidth(0), m_layoutHeight(0), m_maxTableWidthToRight(-1), m_maxTableWidthToLeft(-1)
{
}

void ZV_RichTextDocWorkingSet::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitDocWorkingSet(*this);
}

void ZV_RichTextDocWorkingSet::setLayoutSize(unsigned width, unsigned height)
{
    // The width also goes to the context, as the draw area that tables are fitted to.
    m_layoutWidth = width;
    m_layoutHeight = height;
    if (m_context)
        m_context->setDrawAreaWidth(width);
}

void ZV_RichTextDocWorkingSet::resetLayoutSize()
{
    if (!m_context)
        return;
    const int width = m_context->HorizontalPixelsToTwips(static_cast<int>(m_widthInPixels), true);
    const int height = m_context->VerticalPixelsToTwips(static_cast<int>(m_heightInPixels), true);
    // Negative results are cut to 0 before the cast, which would otherwise turn them into huge
    // sizes.
    setLayoutSize(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));
}

bool ZV_RichTextDocWorkingSet::isInTable(int position) const
{
    return m_provider && m_provider->IsParaInTable(position);
}

int ZV_RichTextDocWorkingSet::findLayoutStartingPos(int position) const
{
    if (!m_provider)
        return 0;
    if (!isInTable(position))
        return m_provider->GetParagraphStartPos(position);
    // Back over the table's paragraphs to the paragraph before it.
    int p = position;
    // The walk goes back one paragraph at a time. If a paragraph of length 10 at 0 stands before a
    // table, position 25 in the table leads back to it and gives 10, the table's first position. A
    // table that opens the document gives 0. Tables with no paragraph between them count as one
    // here.
    while (p >= 0)
    {
        const int start = m_provider->GetParagraphStartPos(p);
        if (!isInTable(start))
            return start + m_provider->GetParagraphLength(start);
        if (start <= 0)
            break;
        p = start - 1;
    }
    return 0;
}

unsigned ZV_RichTextDocWorkingSet::paragraphWidth(int position) const
{
    // On pages a paragraph is as wide as a column of its section (a page
    // may hold sections of other columns).
    if (!m_paginator || !m_paginator->isOn() || !m_context ||
        m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
        return m_layoutWidth;
    ZV_SectionProperties section;
    // A count of 0 serves as a marker: if it is still 0 after the call, no section was filled in
    // and the layout width is used.
    section.pageProperties.columnCount = 0;
    m_context->adapter().GetSectionProperties(position, section);
    if (section.pageProperties.columnCount == 0)
        return m_layoutWidth;
    return static_cast<unsigned>(std::max(0, section.pageProperties.ColumnWidth()));
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextDocWorkingSet::LayoutParaOrTable(int position, int y)
{
    ++m_laidOutCount;
    // The position may lie anywhere inside the paragraph or table, since layout starts from its
    // beginning. The new segment is only returned; it joins the window when the caller passes it
    // to grow.
    const int begin = findLayoutStartingPos(position);
    const bool inTable = isInTable(position);
    Ptr segment;
    if (m_layouter)
        segment = m_layouter(*this, begin, y, inTable);
    else if (!inTable)
    {
        ORX::Smart_ptr<ZV_RichTextParagraph> paragraph(new ZV_RichTextParagraph(begin, this, 0, y));
        paragraph->Layout(paragraphWidth(begin), false);
        segment = paragraph;
    }
    else
    {
        // A table is fitted to the column it stands in, as a paragraph is:
        // a page redrawn from its start is laid out at its own section's
        // width, which a section of other columns begun on it does not
        // share.
        if (m_context)
            m_context->setDrawAreaWidth(paragraphWidth(begin));
        ORX::Smart_ptr<ZV_RichTextTable> table(new ZV_RichTextTable(begin, this, 0, y, 1));
        // A table of nothing is not a segment of the window.
        if (table->Layout(false) > 0)
            segment = table;
    }
    // Page layout can place the same table at a new height, so its recorded offset, where there is
    // one, is brought up to date.
    if (segment && inTable && m_paginator && m_paginator->isOn())
        refreshTableOffset(position, y);
    return segment;
}

int ZV_RichTextDocWorkingSet::grow(const Ptr& segment, int y, bool front)
{
    insertChild(front ? m_children.begin() : m_children.end(), segment);
    // At the end, growth is measured from the old bottom y, so a gap above the segment counts too:
    // a bottom of 1000 and a segment of 300 placed at 1200 give 500. At the front the caller sets
    // the segment flush against the first one, so its height is enough.
    const int growth = front ? static_cast<int>(segment->height()) : segment->y() + static_cast<int>(segment->height()) - y;
    m_height = static_cast<unsigned>(static_cast<int>(m_height) + growth);
    // The new segment may be a wider table, so both cached widths are marked as unknown.
    m_maxTableWidthToLeft = -1;
    m_maxTableWidthToRight = -1;
    return growth;
}

int ZV_RichTextDocWorkingSet::Init(int position, int y)
{
    reset();
    Ptr segment = LayoutParaOrTable(position, y);
    // A segment of no height (or covering nothing) is not kept, but for a
    // framed paragraph, whose lines stand over what follows.
    if (!segment || (segment->height() == 0 && segment->children().empty()) || segment->length() <= 0)
        return 0;
    // The result is the height added, so 0 can mean that nothing was kept. Callers that must know
    // look at the children.
    return grow(segment, y, false);
}

int ZV_RichTextDocWorkingSet::ScrollDown(int position, int y)
{
    if (!m_provider || position < 0 || position >= m_provider->GetDocumentLength())
        return 0;
    // The original y is kept for grow, so that any skip made below is counted in the window's
    // height.
    const int after = y;
    // A section that begins a set of columns on the open page begins where
    // the pagination began that set: below all the columns before it (a
    // page drawn again lays its segments one below the other, and the
    // shorter of balanced columns ends above that).
    if (m_paginator && m_paginator->isOn() && m_context && position > 0 && m_paginator->hasLastPage() &&
        m_context->adapter().GetSectionNumber(position - 1) != m_context->adapter().GetSectionNumber(position))
    {
        const ORX::Smart_ptr<ZV_RichTextPage> open = m_paginator->getLastPage();
        int from = -1;
        // Finds the nearest column area that starts at or below y. With y at 3000 and areas from 0
        // and 4200, the segment goes to 4200. A start beyond the open page's capacity is ignored.
        for (const ZV_RichTextPage::ColumnArea& area : open ? open->columnAreas() : std::vector<ZV_RichTextPage::ColumnArea>())
            if (area.from >= y && (from < 0 || area.from < from))
                from = area.from;
        if (open && from > y && from < open->layoutTop() + open->layoutCapacity())
            y = from;
    }
    Ptr segment = LayoutParaOrTable(position, y);
    // A segment covering nothing would never let the window advance.
    if (!segment || segment->length() <= 0)
        return 0;
    // A segment of no height is kept here if it covers text, because the next call starts from its
    // end. The result is then 0 although the window did advance.
    return grow(segment, after, false);
}

int ZV_RichTextDocWorkingSet::ScrollDown()
{
    if (m_children.empty())
        return 0;
    const Ptr& last = m_children.back();
    // Goes on from the last segment's end in both text and height, so the window must already hold
    // a segment.
    return ScrollDown(last->GetAbsBegCharPos() + last->length(), last->y() + static_cast<int>(last->height()));
}

int ZV_RichTextDocWorkingSet::ScrollUp()
{
    if (m_children.empty())
        return 0;
    const int first = m_children.front()->GetAbsBegCharPos();
    if (first <= 0)
        return 0;
    // The height is known only after layout, so the segment is laid out at 0 and then moved to end
    // where the first one begins. Its y can become negative: above a first segment at 0, one of
    // 300 goes to -300.
    Ptr segment = LayoutParaOrTable(first - 1, 0);
    if (!segment || segment->length() <= 0)
        return 0;
    segment->setY(m_children.front()->y() - static_cast<int>(segment->height()));
    return grow(segment, 0, true);
}

bool ZV_RichTextDocWorkingSet::Trim(bool fromTop)
{
    m_maxTableWidthToLeft = -1;
    m_maxTableWidthToRight = -1;
    // The last remaining segment is never removed, so a window in use keeps a place to grow from.
    if (m_children.size() < 2)
        return false;
    int shrink;
    if (fromTop)
    {
        Ptr removed = removeChild(m_children.begin());
        // The distance between the two tops takes in any gap after the removed segment, matching
        // how grow counted it. The segments that stay keep their y.
        shrink = m_children.front()->y() - removed->y();
    }
    else
    {
        Ptr removed = removeChild(m_children.end() - 1);
        const Ptr& last = m_children.back();
        shrink = removed->y() + static_cast<int>(removed->height()) - last->y() - static_cast<int>(last->height());
    }
    m_height = static_cast<unsigned>(static_cast<int>(m_height) - shrink);
    return true;
}

void ZV_RichTextDocWorkingSet::ScrollToDocPos(int position)
{
    if (position < 0 || m_children.empty() || !m_provider)
        return;
    // The window grows towards the position one segment at a time and nothing is trimmed at the
    // other end. A pass that adds no child ends the loop, as it would otherwise repeat forever.
    while (position < start_pos())
    {
        const size_t count = m_children.size();
        ScrollUp();
        if (m_children.size() == count)
            break;
    }
    while (position >= end_pos() && position < m_provider->GetDocumentLength())
    {
        const size_t count = m_children.size();
        ScrollDown();
        if (m_children.size() == count)
            break;
    }
}

void ZV_RichTextDocWorkingSet::LayoutScreen(int position, unsigned widthInPixels, unsigned heightInPixels)
{
    m_widthInPixels = widthInPixels;
    m_heightInPixels = heightInPixels;
    resetLayoutSize();
    int below = Init(position, 0);
    while (below < static_cast<int>(m_layoutHeight))
    {
        const size_t count = m_children.size();
        below += ScrollDown();
        // Tested by the number of children and not by the height added, since a hidden paragraph
        // adds 0 and must not end the loop.
        if (m_children.size() == count)
            break;
    }
    int above = 0;
    while (above < static_cast<int>(m_layoutHeight))
    {
        const size_t count = m_children.size();
        above += ScrollUp();
        if (m_children.size() == count)
            break;
    }
    // Once the document's start is reached, the segments are stacked again from the top, 20 lower
    // if a table comes first. Otherwise the segment at the requested position stays at 0 and those
    // above it have negative y.
    if (!m_children.empty() && start_pos() == 0)
        ZV_LayoutUtils::ajustHeight(m_children, isInTable(0) ? 20 : 0);
}

void ZV_RichTextDocWorkingSet::LayoutScreen()
{
    if (m_children.empty())
        return;
    // The old extent and top are read before Init, which starts a new window at 0. The text is
    // then laid out again from the same start to at least the old height, and moved back to the
    // old top.
    const int keep = static_cast<int>(std::max(m_height, m_layoutHeight));
    const int firstY = m_children.front()->y();
    resetLayoutSize();
    int total = Init(start_pos(), 0);
    while (total < keep)
    {
        const size_t count = m_children.size();
        total += ScrollDown();
        if (m_children.size() == count)
            break;
    }
    ZV_LayoutUtils::ajustHeight(m_children, firstY);
}

ORX::Smart_ptr<ZV_RichTextPage> ZV_RichTextDocWorkingSet::LayoutPageMainText(const ZV_RichTextPage& page,
                                                                             bool initialise)
{
    if (!m_paginator)
        return ORX::Smart_ptr<ZV_RichTextPage>();
    ZV_RichTextPaginator& paginator = *m_paginator;
    // A page can begin in the middle of a paragraph or table, so layout starts on the page where
    // that one begins and runs forward to the page asked for.
    const int begin = findLayoutStartingPos(page.firstCharPos());
    ORX::Smart_ptr<ZV_RichTextPage> start = paginator.FindPageByDocPos(static_cast<unsigned>(std::max(begin, 0)));
    int index = start ? start->pageIndex() : page.pageIndex();
    if (index > page.pageIndex())
        index = page.pageIndex();
    // A copy of the list is walked, because the paginator's own pages are replaced while the loop
    // runs.
    const std::vector<ORX::Smart_ptr<ZV_RichTextPage>> pages = paginator.pages();
    int y = 0;
    bool saved = false;
    for (bool first = true; index <= page.pageIndex() && index < static_cast<int>(pages.size()); ++index)
    {
        const ZV_RichTextPage& current = *pages[static_cast<size_t>(index)];
        // The width is set again for each page passed, since pages may have columns of different
        // widths.
        setLayoutSize(static_cast<unsigned>(std::max(0, current.pageProperties().ColumnWidth())),
                      static_cast<unsigned>(std::max(0, current.contentHeight())));
        if (first)
        {
            first = false;
            y = current.layoutTop();
            if (index < page.pageIndex())
            {
                // When starting on an earlier page, layout resumes at the height where the segment
                // stood: a table's recorded offset if there is one, or else the top of that page's
                // last paragraph.
                const std::pair<int, int> offset = findTableOffset(begin);
                if (isInTable(begin) && offset.first >= 0)
                    y = offset.first;
                else if (current.lastParagraphTop() >= 0)
                    y = current.lastParagraphTop();
            }
            paginator.save_pages();
            saved = true;
            // The paginator goes back to this page and builds its pages again as segments are laid
            // out. save_pages must come first, so that the full list can be put back after the
            // loop.
            paginator.restore_pages(index, current.contentHeight());
            if (initialise)
                y += Init(begin, y);
        }
        // y runs on from page to page, so a page's end is its own top plus its content height, and
        // a segment that crosses it already fills part of the next page.
        const int end = current.layoutTop() + current.contentHeight();
        // A paragraph all hidden adds no height but is passed over.
        while (y < end)
        {
            const size_t count = m_children.size();
            const int growth = ScrollDown();
            if (m_children.size() == count)
                break;
            y += growth;
        }
    }
    // The real page list again (the pass above ran against a copy).
    if (saved)
        paginator.restore_pages();
    // Fetched after the real list is back, so the page returned belongs to that list and not to
    // the working copy.
    return paginator.getPage(page.pageIndex() + 1);
}

void ZV_RichTextDocWorkingSet::LayoutPageHeaderFooter(unsigned width)
{
    if (!m_context || !m_provider || m_context->storyKind() != ZV_RichTextLayoutContext::kHeaderFooterStory ||
        m_provider->GetDocumentLength() == 0)
        return;
    setLayoutSize(width, kHeaderFooterHeightLimit);
    Init(0, 0);
    // Each step adds one paragraph or table: the walk ends with the text.
    for (size_t count = 0; count != m_children.size();)
    {
        // If Init kept nothing, the count is 0 from the start and the loop is not entered.
        count = m_children.size();
        ScrollDown();
    }
}

void ZV_RichTextDocWorkingSet::visit_all(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    for (const Ptr& child : m_children)
        child->visit(visitor);
}

int ZV_RichTextDocWorkingSet::start_pos() const
{
    return m_children.empty() ? 0 : m_children.front()->GetAbsBegCharPos();
}

int ZV_RichTextDocWorkingSet::end_pos() const
{
    // The end is the first position after the window, as contains_pos and ScrollToDocPos expect.
    return m_children.empty() ? 0 : m_children.back()->GetAbsBegCharPos() + m_children.back()->length();
}

bool ZV_RichTextDocWorkingSet::contains_pos(int position) const
{
    return !m_children.empty() && start_pos() <= position && position < end_pos();
}

int ZV_RichTextDocWorkingSet::top() const
{
    return m_children.empty() ? 0 : m_children.front()->y();
}

int ZV_RichTextDocWorkingSet::bottom() const
{
    // Relies on m_height including the gaps between segments, as grow and Trim take care to count
    // them.
    return m_children.empty() ? 0 : m_children.front()->y() + static_cast<int>(m_height);
}

int ZV_RichTextDocWorkingSet::top_height() const
{
    return m_children.empty() ? 0 : static_cast<int>(m_children.front()->height());
}

int ZV_RichTextDocWorkingSet::bottom_height() const
{
    return m_children.empty() ? 0 : static_cast<int>(m_children.back()->height());
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextDocWorkingSet::findByCharPos(int position) const
{
    for (const Ptr& child : m_children)
        if (Ptr found = ZV_RichTextLayoutSegment::findByCharPos(*child, position))
            return found;
    return Ptr();
}

int ZV_RichTextDocWorkingSet::VerticalOffsetByDocPos(unsigned position) const
{
    if (position == 0)
        return 0;
    const int p = static_cast<int>(position);
    for (const Ptr& child : m_children)
    {
        // containsAbsPos gives 0 when the position lies inside the segment, so any other value
        // means it is elsewhere.
        if (child->containsAbsPos(p) != 0)
            continue;
        const ZV_RichTextLayoutSegment* deepest = child.get();
        for (bool descended = true; descended;)
        {
            // Goes down one level at a time until no child holds the position, and the deepest
            // segment found gives the offset. A position outside the window gives 0, the same as
            // position 0.
            descended = false;
            for (const Ptr& inner : deepest->children())
                if (inner->containsAbsPos(p) == 0)
                {
                    deepest = inner.get();
                    descended = true;
                    break;
                }
        }
        return deepest->TopLeftAbsY();
    }
    return 0;
}

void ZV_RichTextDocWorkingSet::updateMaxTableWidth()
{
    // Both start at 0 and not at -1, so a window without tables also counts as measured.
    m_maxTableWidthToLeft = 0;
    m_maxTableWidthToRight = 0;
    for (const Ptr& child : m_children)
    {
        const int begin = child->GetAbsBegCharPos();
        if (!isInTable(begin) || child->children().empty() || !m_context)
            continue;
        const int width = static_cast<int>(child->width());
        // The row at the table's start decides its direction, and the width raises only the
        // maximum for that side.
        int& maximum =
            m_context->GetTableRowProps(begin, 1)->rightToLeft ? m_maxTableWidthToLeft : m_maxTableWidthToRight;
        maximum = std::max(maximum, width);
    }
}

int ZV_RichTextDocWorkingSet::getMaxTableWidthToLeft()
{
    if (m_maxTableWidthToLeft == -1)
        updateMaxTableWidth();
    return m_maxTableWidthToLeft;
}

int ZV_RichTextDocWorkingSet::getMaxTableWidthToRight()
{
    if (m_maxTableWidthToRight == -1)
        updateMaxTableWidth();
    return m_maxTableWidthToRight;
}

void ZV_RichTextDocWorkingSet::pushTableOffset(int position, int y)
{
    // Added at the end without sorting, so positions must be pushed in ascending order: both
    // lookups below stop at the first larger one.
    m_tableOffsets.push_back(std::make_pair(position, y));
}

std::pair<int, int> ZV_RichTextDocWorkingSet::findTableOffset(int position) const
{
    int index = 0;
    for (; index < static_cast<int>(m_tableOffsets.size()); ++index)
    {
        const std::pair<int, int>& entry = m_tableOffsets[static_cast<size_t>(index)];
        if (entry.first == position)
            return std::make_pair(entry.second, index);
        if (entry.first > position)
            break;
    }
    // Not found: -1 with the index where the position would belong. With entries at 10, 50 and 90,
    // position 60 gives -1 and 2, while 50 gives its y and 1.
    return std::make_pair(-1, index);
}

void ZV_RichTextDocWorkingSet::refreshTableOffset(int position, int y)
{
    for (std::pair<int, int>& entry : m_tableOffsets)
    {
        if (entry.first == position)
        {
            entry.second = y;
            return;
        }
        // Only an existing entry is changed; a position that was never pushed is left out of the
        // list.
        if (entry.first > position)
            return;
    }
}

} // namespace RTEngine
} // namespace ORX
