#include "engines/richtext/ZV_RichTextLayout.h"

#include <algorithm>

#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtilsTree.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_SectionProperties.h"

namespace ORX {
namespace RTEngine {

namespace {

ZV_RichTextLeafRectangle* layoutLeaf(ZV_RichTextLayoutSegment* segment)
{
    return segment && segment->isLeaf() ? static_cast<ZV_RichTextLeafRectangle*>(segment) : nullptr;
}

} // namespace

ZV_RichTextLayout::ZV_RichTextLayout(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                                     ZV_RichTextPaginator& paginator,
                                     const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                     const ORX::Smart_ptr<ZV_FontFactory>& fonts, TextStoryEnum story)
    : m_paginator(&paginator), m_paginated(0), m_provider(&provider),
      m_context(ZV_RichTextLayoutContext::create(adapter, provider, mapper, fonts, paginator, story)),
      m_workingSet(new ZV_RichTextDocWorkingSet(m_context)), m_laidOutLength(-1), m_segmentsLaidOut(0), m_editPending(false),
      m_editStart(0), m_editEnd(0)
{
}

ZV_RichTextLayout::~ZV_RichTextLayout()
{
    m_workingSet->reset();
}

int ZV_RichTextLayout::LayoutScreen(unsigned position, unsigned widthInPixels, unsigned heightInPixels)
{
    m_workingSet->LayoutScreen(static_cast<int>(position), widthInPixels, heightInPixels);
    return m_context->VerticalTwipsToPixels(m_workingSet->VerticalOffsetByDocPos(position), true);
}

ORX::Smart_ptr<ZV_RichTextPage> ZV_RichTextLayout::LayoutPageMainText(const ZV_RichTextPage& page, bool initialise)
{
    return m_workingSet->LayoutPageMainText(page, initialise);
}

int ZV_RichTextLayout::paginateTableParagraphs(int& position, int end, int y)
{
    while (position < end && m_workingSet->isInTable(position))
    {
        const int begin = m_provider->GetParagraphStartPos(position);
        ORX::Smart_ptr<ZV_RichTextParagraph> paragraph(new ZV_RichTextParagraph(begin, m_workingSet.get(), 0, y));
        paragraph->Layout(m_workingSet->layoutWidth(), false);
        y = paragraph->y() + static_cast<int>(paragraph->height());
        position = std::max(position + 1, begin + paragraph->length());
    }
    return y;
}

std::vector<int> ZV_RichTextLayout::sectionStarts(int length) const
{
    std::vector<int> starts;
    ZV_DomAdapter& adapter = m_context->adapter();
    for (int p = 0; p < length;)
    {
        starts.push_back(p);
        const int sectionLength = adapter.GetSectionLength(p);
        if (sectionLength <= 0)
            break;
        p += sectionLength;
    }
    return starts;
}

namespace {

int movedBy(int pos, const int oldEnd, int delta)
{
    return pos >= oldEnd ? pos + delta : pos;
}

// A page's state from the last layout, its offsets after the change moved by
// delta and its heights in the layout by dy.
ZV_RichTextPage::State movedBy(ZV_RichTextPage::State state, int oldEnd, int delta, int dy)
{
    state.firstCharPos = movedBy(state.firstCharPos, oldEnd, delta);
    state.footnotesUpTo = movedBy(state.footnotesUpTo, oldEnd, delta);
    if (state.lastParagraphPos >= 0)
        state.lastParagraphPos = movedBy(state.lastParagraphPos, oldEnd, delta);
    for (ZV_WrapArea& area : state.wraps)
        area.position = movedBy(area.position, oldEnd, delta);
    state.layoutTop += dy;
    if (state.lastParagraphTop >= 0)
        state.lastParagraphTop += dy;
    return state;
}

} // namespace

bool ZV_RichTextLayout::startResume(int length, Resume& resume, int& p, int& y, int& sectionStart)
{
    // Listings want every line and segment.
    if (!m_editPending || m_laidOutLength < 0 || m_checkpoints.empty() || m_segmentSink ||
        m_paginator->hasLineSink() || !m_paginator->isOn())
        return false;
    // Columns begun or balanced on a page are laid out whole again.
    for (const ORX::Smart_ptr<ZV_RichTextPage>& page : m_oldPages)
        if (page->hasColumnAreas())
            return false;
    const int delta = length - m_laidOutLength;
    const int start = std::min(m_editStart, length);
    const int end = std::min(length, std::max(m_editEnd, start + std::max(delta, 0)));
    const int oldEnd = end - delta;
    if (oldEnd < start)
        return false;
    // The same sections, those after the change moved with it.
    const std::vector<int> sections = sectionStarts(length);
    if (sections.size() != m_sectionStarts.size())
        return false;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const int before = m_sectionStarts[i];
        if ((before > start && before < oldEnd) || sections[i] != movedBy(before, oldEnd, delta))
            return false;
    }
    // The last checkpoint at or before start, and one more before it: the
    // segment before the changed one ends where it did.
    std::vector<Checkpoint>::const_iterator at =
        std::upper_bound(m_checkpoints.cbegin(), m_checkpoints.cend(), start,
                         [](int pos, const Checkpoint& c) { return pos < c.pos; });
    if (at == m_checkpoints.cbegin())
        return false;
    --at;
    if (at != m_checkpoints.cbegin())
        --at;
    const Checkpoint& c = *at;
    if (c.pages > static_cast<int>(m_oldPages.size()) || c.tableOffsets > static_cast<int>(m_oldTableOffsets.size()))
        return false;

    std::vector<ORX::Smart_ptr<ZV_RichTextPage>> pages(m_oldPages.begin(), m_oldPages.begin() + c.pages);
    for (int k = std::max(0, c.pages - 2); k < c.pages; ++k)
    {
        ORX::Smart_ptr<ZV_RichTextPage> copy(new ZV_RichTextPage(*pages[static_cast<size_t>(k)]));
        copy->setState(k == c.pages - 1 ? c.last : c.previous);
        pages[static_cast<size_t>(k)] = copy;
    }
    m_paginator->setPages(pages);
    m_workingSet->setTableOffsets(std::vector<std::pair<int, int>>(
        m_oldTableOffsets.begin(), m_oldTableOffsets.begin() + c.tableOffsets));
    p = c.pos;
    y = c.y;
    sectionStart = c.sectionStart;
    resume.delta = delta;
    resume.end = end;
    resume.oldEnd = oldEnd;
    resume.checkpoints.swap(m_checkpoints);
    m_checkpoints.assign(resume.checkpoints.cbegin(), at);
    m_sectionStarts = sections;
    return true;
}

void ZV_RichTextLayout::recordCheckpoint(int p, int y, int sectionStart)
{
    Checkpoint c;
    c.pos = p;
    c.y = y;
    c.sectionStart = sectionStart;
    const std::vector<ORX::Smart_ptr<ZV_RichTextPage>>& pages = m_paginator->pages();
    c.pages = static_cast<int>(pages.size());
    c.tableOffsets = static_cast<int>(m_workingSet->tableOffsets().size());
    if (!pages.empty())
        c.last = pages.back()->state();
    if (pages.size() > 1)
        c.previous = pages[pages.size() - 2]->state();
    m_checkpoints.push_back(c);
}

bool ZV_RichTextLayout::joinLastLayout(const Resume& resume, int p, int y, int sectionStart)
{
    const int oldPos = p - resume.delta;
    std::vector<Checkpoint>::const_iterator at =
        std::lower_bound(resume.checkpoints.cbegin(), resume.checkpoints.cend(), oldPos,
                         [](const Checkpoint& c, int pos) { return c.pos < pos; });
    if (at == resume.checkpoints.cend() || at->pos != oldPos)
        return false;
    const Checkpoint& c = *at;
    const std::vector<ORX::Smart_ptr<ZV_RichTextPage>>& pages = m_paginator->pages();
    const int count = static_cast<int>(pages.size());
    const int oldEnd = resume.oldEnd;
    const int delta = resume.delta;
    if (c.pages != count || movedBy(c.sectionStart, oldEnd, delta) != sectionStart ||
        c.tableOffsets != static_cast<int>(m_workingSet->tableOffsets().size()) ||
        count > static_cast<int>(m_oldPages.size()) ||
        c.tableOffsets > static_cast<int>(m_oldTableOffsets.size()))
        return false;
    // The same place on the same page: the whole layout below may lie
    // higher or lower by dy (a page began after more or less text before).
    // Only the last page still changes while the layout goes on below its
    // top; the pages before it are final.
    int dy = 0;
    if (count > 0)
    {
        const ZV_RichTextPage::State last = pages.back()->state();
        dy = last.layoutTop - c.last.layoutTop;
        if (y < last.layoutTop || c.y < c.last.layoutTop || movedBy(c.last, oldEnd, delta, dy) != last)
            return false;
    }
    if (y != c.y + dy)
        return false;

    std::vector<ORX::Smart_ptr<ZV_RichTextPage>> joined(pages.begin(), pages.begin() + std::max(0, count - 1));
    const ZV_RichTextPage::State previous = count > 1 ? joined.back()->state() : ZV_RichTextPage::State();
    for (size_t k = joined.size(); k < m_oldPages.size(); ++k)
    {
        ORX::Smart_ptr<ZV_RichTextPage> copy(new ZV_RichTextPage(*m_oldPages[k]));
        copy->setState(movedBy(copy->state(), oldEnd, delta, dy));
        joined.push_back(copy);
    }
    m_paginator->setPages(joined);
    std::vector<std::pair<int, int>> offsets = m_workingSet->tableOffsets();
    for (size_t k = static_cast<size_t>(c.tableOffsets); k < m_oldTableOffsets.size(); ++k)
        offsets.push_back(std::make_pair(movedBy(m_oldTableOffsets[k].first, oldEnd, delta),
                                         m_oldTableOffsets[k].second + dy));
    m_workingSet->setTableOffsets(offsets);
    for (std::vector<Checkpoint>::const_iterator it = at; it != resume.checkpoints.cend(); ++it)
    {
        Checkpoint moved = *it;
        moved.pos = movedBy(moved.pos, oldEnd, delta);
        moved.y += dy;
        moved.sectionStart = movedBy(moved.sectionStart, oldEnd, delta);
        moved.last = movedBy(moved.last, oldEnd, delta, dy);
        // The page before the joining one is this layout's own.
        moved.previous = moved.pages == count ? previous : movedBy(moved.previous, oldEnd, delta, dy);
        m_checkpoints.push_back(moved);
    }
    return true;
}

void ZV_RichTextLayout::PaginateFast()
{
    if (m_paginated)
        return;
    const int length = m_provider->GetDocumentLength();
    Resume resume;
    int p = 0;
    int y = 0;
    int sectionStart = 0;
    m_paginator->newPass();
    const bool resuming = startResume(length, resume, p, y, sectionStart);
    m_editPending = false;
    if (!resuming)
    {
        m_paginator->reset();
        m_workingSet->clearTableOffsets();
        m_checkpoints.clear();
        m_sectionStarts = sectionStarts(length);
    }
    // A layout taken up again is inside its section already.
    bool inSection = resuming;
    m_segmentsLaidOut = 0;
    ZV_DomAdapter& adapter = m_context->adapter();
    bool joined = false;
    while (p < length && !joined)
    {
        if (!inSection)
            sectionStart = p;
        const int sectionLength = adapter.GetSectionLength(sectionStart);
        const int sectionEnd = sectionLength > 0 ? std::min(length, sectionStart + sectionLength) : length;
        ZV_SectionProperties section;
        adapter.GetSectionProperties(sectionStart, section);
        // A section that does not run on (continuous) begins on a page of its
        // own: its page size and margins may differ from the last page's.
        if (!inSection && p > 0 && section.sectionBreak != ZV_SectionProperties::kContinuous)
            m_paginator->CloseLastPage();
        const bool fresh = !inSection;
        inSection = false;
        const Rectangle<kPageSpace> main = section.pageProperties.GetMainTextDrawAreaRectangle();
        // Lines are as wide as a column of the section.
        m_workingSet->setLayoutSize(static_cast<unsigned>(std::max(0, section.pageProperties.ColumnWidth())),
                                    static_cast<unsigned>(std::max(0, main.Height())));
        const int columns = section.pageProperties.ColumnCount();
        // Columns that a continuous section follows on their page stand in
        // the page's text as a band of their own: their notes go across the
        // page, as LibreOffice lays them out; otherwise under each column.
        {
            ZV_SectionProperties after;
            if (sectionEnd < length)
                adapter.GetSectionProperties(sectionEnd, after);
            m_paginator->setNotesAcrossColumns(columns > 1 && sectionEnd < length &&
                                               after.sectionBreak == ZV_SectionProperties::kContinuous);
        }
        ORX::Smart_ptr<ZV_RichTextPage> open = m_paginator->getLastPage();
        if (fresh && p > 0 && open && !open->closed())
        {
            // A continuous section of other columns on the open page: its
            // own set of columns from where it begins.
            const ZV_RichTextPage::ColumnArea last = open->columnAreas().back();
            ZV_RichTextPage::ColumnArea wanted;
            wanted.count = columns;
            const ZV_PageProperties& shape = section.pageProperties;
            for (int k = 0; (shape.HasColumnWidths() || shape.columnsRightToLeft) && k < columns; ++k)
            {
                wanted.lefts.push_back(shape.ColumnLeft(k));
                wanted.widths.push_back(shape.ColumnWidth(k));
            }
            if (last.count != columns || (columns > 1 && last.gap != shape.columnGap) || last.widths != wanted.widths ||
                last.lefts != wanted.lefts)
                y = open->beginColumns(y, section.pageProperties, m_balancedBelow);
        }
        m_balancedBelow = 0;
        // Columns followed by a continuous section are balanced on the page
        // where their section ends: as high as the least height that holds
        // the section there (tried ahead, nothing told of it).
        if (fresh && !resuming && columns > 1 && sectionEnd < length)
        {
            ZV_SectionProperties next;
            adapter.GetSectionProperties(sectionEnd, next);
            if (next.sectionBreak == ZV_SectionProperties::kContinuous)
                layOutBalancedSection(p, y, sectionStart, sectionEnd);
        }
        if (layOutSection(p, y, sectionStart, sectionEnd, resuming ? &resume : nullptr))
            joined = true;
    }
    m_paginator->PlaceEndnotePages(*m_context);
    m_oldPages.clear();
    m_oldTableOffsets.clear();
    m_laidOutLength = length;
    m_paginated = 1;
}

bool ZV_RichTextLayout::layOutSection(int& p, int& y, int sectionStart, int sectionEnd, const Resume* resume,
                                      size_t pageLimit)
{
    while (p < sectionEnd && m_paginator->pageCount() <= pageLimit)
    {
        if (resume && p >= resume->end && joinLastLayout(*resume, p, y, sectionStart))
            return true;
        recordCheckpoint(p, y, sectionStart);
        ++m_segmentsLaidOut;
        const bool inTable = m_workingSet->isInTable(p);
        if (inTable)
        {
            ORX::Smart_ptr<ZV_RichTextPage> last = m_paginator->getLastPage();
            m_workingSet->pushTableOffset(p, last ? last->layoutTop() + last->contentHeight() : y);
        }
        ZV_RichTextLayoutSegment::Ptr segment = m_workingSet->LayoutParaOrTable(p, y);
        if (segment && segment->length() > 0)
        {
            const ZV_RichTextParagraph* paragraph =
                ZV_RichTextLayoutSegmentTypeCast(segment.get()).get<ZV_RichTextParagraph>();
            // A paragraph that takes no room (hidden, or holding only its
            // section's end) leaves the space after the one before it the
            // section's last.
            if (!paragraph || segment->height() > 0)
                m_lastSpaceBelow = paragraph ? std::max(0, paragraph->spaceBelow()) : 0;
            y = segment->y() + static_cast<int>(segment->height());
            p = segment->GetAbsBegCharPos() + segment->length();
            if (m_segmentSink)
                m_segmentSink(*segment);
            segment->reset();
            relayPage(p, y, sectionStart);
            continue;
        }
        if (inTable)
            y = paginateTableParagraphs(p, sectionEnd, y);
        else
            ++p;
        relayPage(p, y, sectionStart);
    }
    return false;
}

bool ZV_RichTextLayout::relayPage(int& p, int& y, int sectionStart)
{
    const int page = m_paginator->takeRelay();
    if (page < 0)
        return false;
    // The last segment begun before the page was made: it is laid out again
    // from there, the pages as they were then (those its state changed
    // since, copies in that state).
    size_t k = m_checkpoints.size();
    while (k > 0 && m_checkpoints[k - 1].pages > page)
        --k;
    if (k == 0)
        return false;
    const Checkpoint c = m_checkpoints[k - 1];
    const std::vector<ORX::Smart_ptr<ZV_RichTextPage>>& now = m_paginator->pages();
    if (c.sectionStart != sectionStart || c.pages > static_cast<int>(now.size()) ||
        c.tableOffsets > static_cast<int>(m_workingSet->tableOffsets().size()))
        return false;
    // Columns begun or balanced on a page are not laid out again.
    for (size_t i = static_cast<size_t>(std::max(0, c.pages - 2)); i < now.size(); ++i)
        if (now[i]->hasColumnAreas())
            return false;
    std::vector<ORX::Smart_ptr<ZV_RichTextPage>> pages(now.begin(), now.begin() + c.pages);
    for (int i = std::max(0, c.pages - 2); i < c.pages; ++i)
    {
        ORX::Smart_ptr<ZV_RichTextPage> copy(new ZV_RichTextPage(*pages[static_cast<size_t>(i)]));
        copy->setState(i == c.pages - 1 ? c.last : c.previous);
        pages[static_cast<size_t>(i)] = copy;
    }
    m_paginator->setPages(pages);
    std::vector<std::pair<int, int>> offsets = m_workingSet->tableOffsets();
    offsets.resize(static_cast<size_t>(c.tableOffsets));
    m_workingSet->setTableOffsets(offsets);
    m_checkpoints.resize(k - 1);
    p = c.pos;
    y = c.y;
    m_paginator->rewound(p);
    return true;
}

void ZV_RichTextLayout::layOutBalancedSection(int& p, int& y, int sectionStart, int sectionEnd)
{
    ORX::Smart_ptr<ZV_RichTextPage> open = m_paginator->getLastPage();
    if (open && !open->closed() && balanceColumns(p, y, sectionStart, sectionEnd))
        return;
    // Page by page: once the section begins a page, the rest of it is tried
    // there.
    while (p < sectionEnd)
    {
        const size_t pages = m_paginator->pageCount();
        layOutSection(p, y, sectionStart, sectionEnd, nullptr, pages);
        if (p >= sectionEnd || m_paginator->pageCount() <= pages)
            return;
        open = m_paginator->getLastPage();
        if (open && !open->closed() && balanceColumns(p, y, sectionStart, sectionEnd))
            return;
    }
}

bool ZV_RichTextLayout::balanceColumns(int p, int y, int sectionStart, int sectionEnd)
{
    m_balancedBelow = 0;
    ORX::Smart_ptr<ZV_RichTextPage> page = m_paginator->getLastPage();
    if (!page)
        return false;
    const ZV_RichTextPage::ColumnArea area = page->columnAreas().back();
    if (area.count <= 1 || area.height <= 0)
        return false;
    // What the set holds already (the part of a paragraph begun on the page
    // before) stands at the top of its first column: no lower height.
    const int held = std::max(0, y - area.from);
    if (held > area.height)
        return false;
    // The section's last paragraph's space after stands below the tallest
    // column, whichever it is, as LibreOffice lays out balanced columns: it
    // takes no room in the last column.
    int below = 0;
    // Where the section ends with its columns height high; -1 when it does
    // not end in them on this page.
    auto trial = [&](int height) {
        ZV_RichTextPaginator::Lookahead saved = m_paginator->beginLookahead();
        SegmentSink sink = std::move(m_segmentSink);
        m_segmentSink = SegmentSink();
        const size_t checkpoints = m_checkpoints.size();
        const std::vector<std::pair<int, int>> offsets = m_workingSet->tableOffsets();
        page->setLastColumnsHeight(height);
        int tp = p;
        int ty = y;
        // A trial ends once the section leaves the page.
        m_lastSpaceBelow = 0;
        layOutSection(tp, ty, sectionStart, sectionEnd, nullptr, saved.pages);
        below = m_lastSpaceBelow;
        const bool fits = m_paginator->pageCount() == saved.pages && m_paginator->getLastPage() == page &&
                          !page->closed() && ty - below <= area.from + area.count * height;
        m_paginator->endLookahead(saved);
        m_segmentSink = std::move(sink);
        m_checkpoints.resize(checkpoints);
        m_workingSet->setTableOffsets(offsets);
        return fits ? ty : -1;
    };
    if (trial(area.height) < 0)
        return false;
    int low = std::max(1, held);
    int high = area.height;
    // Each step halves the range: about 20 for a page of 20 inches.
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        if (trial(mid) >= 0)
            high = mid;
        else
            low = mid + 1;
    }
    page->setLastColumnsHeight(high);
    m_balancedBelow = below;
    return true;
}

void ZV_RichTextLayout::invalidate()
{
    m_workingSet->reset();
}

void ZV_RichTextLayout::invalidate_cache()
{
    m_paginated = 0;
    m_paginator->reset();
    m_context->invalidate_cache();
    m_laidOutLength = -1;
    m_editPending = false;
    m_checkpoints.clear();
    m_oldPages.clear();
    m_oldTableOffsets.clear();
}

void ZV_RichTextLayout::invalidateText(unsigned start, unsigned end)
{
    if (!m_paginated || m_editPending || m_laidOutLength < 0)
    {
        invalidate_cache();
        return;
    }
    m_editPending = true;
    m_editStart = static_cast<int>(std::min<unsigned>(start, 0x7FFFFFFF));
    m_editEnd = static_cast<int>(std::min<unsigned>(std::max(start, end), 0x7FFFFFFF));
    // Until the layout resumes, the view sees no pages, as after
    // invalidate_cache; what it lays out meanwhile is not kept.
    m_oldPages = m_paginator->pages();
    m_oldTableOffsets = m_workingSet->tableOffsets();
    m_paginated = 0;
    m_paginator->reset();
    m_context->invalidate_cache();
}

bool ZV_RichTextLayout::isEntireDoc() const
{
    return m_workingSet->start_pos() == 0 && m_workingSet->end_pos() == m_provider->GetDocumentLength();
}

void ZV_RichTextLayout::DrawFast(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    m_workingSet->visit_all(visitor);
}

int ZV_RichTextLayout::getMaxTableWidthToLeft()
{
    return m_workingSet->getMaxTableWidthToLeft();
}

int ZV_RichTextLayout::getMaxTableWidthToRight()
{
    return m_workingSet->getMaxTableWidthToRight();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectangleAtCharPos(unsigned position)
{
    m_workingSet->ScrollToDocPos(static_cast<int>(position));
    return m_workingSet->findByCharPos(static_cast<int>(position)).get();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectanglePriorToCharPos(unsigned position)
{
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(position);
    if (!leaf || position == 0 || leaf->GetAbsBegCharPos() != static_cast<int>(position))
        return leaf;
    ZV_RichTextLayoutSegment* before = findRectangleAtCharPos(position - 1);
    return before && before->parent() == leaf->parent() ? before : leaf;
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findPreviousLine(const ZV_RichTextLayoutSegment& line)
{
    const int p = line.GetAbsBegCharPos() - 1;
    if (p <= 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(static_cast<unsigned>(p));
    return leaf ? leaf->parent() : nullptr;
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findNextLine(const ZV_RichTextLayoutSegment& line)
{
    const int p = line.GetAbsBegCharPos() + line.length();
    if (p <= 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(static_cast<unsigned>(p));
    return leaf ? leaf->parent() : nullptr;
}

Point<kPaginatedSpace> ZV_RichTextLayout::getPointAtCharPos(const ZV_RichTextLayoutSegment& segment,
                                                           unsigned position, bool after, bool top) const
{
    Point<kPaginatedSpace> p =
        m_paginator->convertToPaginated(Point<kLayoutSpace>(segment.TopLeftAbsX(), segment.BottomRightAbsY()));
    const ZV_RichTextLeafRectangle* leaf = segment.isLeaf() ? static_cast<const ZV_RichTextLeafRectangle*>(&segment)
                                                            : nullptr;
    // The next offset after the leaf's last character does not exist: the
    // full width then.
    unsigned x = segment.width();
    const int offset = static_cast<int>(position) - segment.GetAbsBegCharPos() + (after ? 1 : 0);
    unsigned screen = 0;
    if (leaf && offset >= 0 && !(after && offset >= segment.length()) &&
        leaf->GetScreenPosition(static_cast<unsigned>(offset), screen))
        x = screen;
    p.x += static_cast<int>(x);
    if (top)
        p.y -= static_cast<int>(segment.height());
    return p;
}

Point<kPaginatedSpace> ZV_RichTextLayout::getPointAtCharPos(unsigned position, bool after, bool top)
{
    ZV_RichTextLayoutSegment* leaf = findRectangleAtCharPos(position);
    return leaf ? getPointAtCharPos(*leaf, position, after, top) : Point<kPaginatedSpace>();
}

ZV_RichTextLayoutSegment* ZV_RichTextLayout::findRectangleByPaginatedPoint(const Point<kPaginatedSpace>& p) const
{
    const Point<kLayoutSpace> abs = m_paginator->convertToAbs(p);
    return ZV_LayoutUtils::findLeafByAbsPoint(m_workingSet->children(), abs.x, abs.y);
}

unsigned ZV_RichTextLayout::getCharPos(const Point<kPaginatedSpace>& p) const
{
    ZV_RichTextLeafRectangle* leaf = layoutLeaf(findRectangleByPaginatedPoint(p));
    if (!leaf)
        return 0;
    const int begin = leaf->GetAbsBegCharPos();
    const Point<kLayoutSpace> abs = m_paginator->convertToAbs(p);
    const int dx = abs.x - leaf->TopLeftAbsX();
    if (dx < 0)
        return static_cast<unsigned>(begin);
    unsigned offset = 0;
    if (leaf->GetCharPosition(offset, static_cast<unsigned>(dx)))
        return static_cast<unsigned>(begin + static_cast<int>(offset));
    return static_cast<unsigned>(begin + std::max(0, leaf->length() - 1));
}

} // namespace RTEngine
} // namespace ORX
