#include "engines/richtext/ZV_RichTextParagraph.h"

#include <algorithm>

#include "engines/richtext/DocSubComponentView.h"
#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_WrapArea.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

void ZV_RichTextParagraph::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitParagraph(*this);
}

bool ZV_RichTextParagraph::addChild(const Ptr& line)
{
    if (!ZV_RichTextLayoutSegment::addChild(line))
        return false;
    if (!line->IsHidden())
        m_width = std::max(m_width, line->width());
    return true;
}

unsigned ZV_RichTextParagraph::spaceToNextLine(const ZV_RichTextLine& line) const
{
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(GetAbsBegCharPos());
    const unsigned h = line.height();
    const unsigned amount = format->lineSpacing;
    switch (format->lineSpacingMethod)
    {
    case ZV_ParagraphFormat::kSpacingExactly:
        return amount;
    case ZV_ParagraphFormat::kSpacingAtLeast:
        return std::max(h, amount);
    case ZV_ParagraphFormat::kSpacingMultiple:
    {
        // A line spaced at less than a single line is already as low as
        // its spacing makes it (ZV_RichTextLine::Layout).
        const int denominator = m_context->provider().MultipleSpacingDenominator();
        const unsigned multiple = ZV_RichTextLine::MultipleSpacingAmount(amount, denominator);
        return denominator > 0 && multiple > static_cast<unsigned>(denominator)
                   ? h * multiple / static_cast<unsigned>(denominator)
                   : h;
    }
    default:
        return h;
    }
}

ZV_RichTextParagraph::Ahead ZV_RichTextParagraph::layOutAhead(const ZV_RichTextLine& line, int next,
                                                              unsigned width, int count)
{
    Ahead ahead;
    int at = next;
    int y = line.y() + static_cast<int>(spaceToNextLine(line));
    while (ahead.lines < count && at < m_length)
    {
        ORX::Smart_ptr<ZV_RichTextLine> probe(new ZV_RichTextLine(at, this, 0, y));
        probe->setLinesWaitingBefore(ahead.lines + 1);
        unsigned n = probe->Layout(width, m_length);
        if (n == 0)
            break;
        // On a page of shapes the text flows round, the line holds what
        // the room beside them holds, or stands below them, as it will be
        // laid out (the paragraph's own height and spacing kept as they
        // are).
        if (flowsRoundShapes())
        {
            const unsigned height = m_height;
            const int shared = m_sharedAbove;
            m_sharedAbove = 0;
            std::vector<std::pair<int, int>> spans;
            flowLineRound(probe, at, static_cast<int>(width), m_length, n, spans, ahead.lines + 1);
            m_height = height;
            m_sharedAbove = shared;
            ahead.height += probe->y() - y;
            y = probe->y();
        }
        ++ahead.lines;
        const int step = static_cast<int>(spaceToNextLine(*probe));
        ahead.height += step;
        y += step;
        at += static_cast<int>(n);
    }
    ahead.ends = at >= m_length;
    if (ahead.lines > 0)
        ahead.notes = m_context->paginator().FootnoteRoomAhead(*m_context, GetAbsBegCharPos() + next,
                                                               GetAbsBegCharPos() + at, line.TopLeftAbsY());
    return ahead;
}

int ZV_RichTextParagraph::roomForNext(int step, int& table, int pageHeight) const
{
    table = -1;
    ZV_iRichTextProvider& provider = m_context->provider();
    const int documentLength = provider.GetDocumentLength();
    int position = GetAbsBegCharPos() + m_length;
    int room = 0;
    // A chain of kept paragraphs is followed to its end, or until it is
    // taller than a page (it splits then all the same): a chain of empty
    // paragraphs kept with a heading moves on with it whole.
    constexpr int kMaxLinks = 64;
    for (int link = 0; link < kMaxLinks && room <= pageHeight && position < documentLength; ++link)
    {
        std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(position);
        const int length = provider.GetParagraphLength(position);
        if (!format || length <= 0)
            break;
        if (provider.IsParaInTable(position))
        {
            table = position;
            return room;
        }
        // The next paragraph's first line, laid out alone at the column's
        // width: whether it holds the whole paragraph; with the space before
        // the layout gives it (none beside a paragraph of its style that
        // asks for none, only what exceeds the space after above it where
        // the larger of the two stands between them).
        ORX::Smart_ptr<ZV_RichTextParagraph> probe(
            new ZV_RichTextParagraph(relativeBegin() + (position - GetAbsBegCharPos()), m_parent, 0, 0));
        probe->Layout(m_columnWidth, true);
        room += probe->m_spaceBefore;
        // The format again: laying out the probe may have put it out of the
        // caches.
        format = m_context->GetParagraphFormat(position);
        if (!format)
            break;
        const ZV_RichTextLine* first =
            probe->children().empty() ? nullptr
                                      : ZV_RichTextLayoutSegmentTypeCast(probe->children().front().get())
                                            .get<ZV_RichTextLine>();
        const int height = first ? static_cast<int>(probe->spaceToNextLine(*first)) : step;
        room += height;
        const bool oneLine = !first || first->length() >= length;
        if (!format->keepWithNext || !oneLine)
        {
            if (format->widowControl && !oneLine)
                room += height;
            break;
        }
        room += spaceAfterTaken(*format, position, length);
        position += length;
    }
    return room;
}

bool ZV_RichTextParagraph::keepsWithNext(const ZV_RichTextLine& line, int next, unsigned width, int room, int step)
{
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(GetAbsBegCharPos());
    if (!format->keepWithNext && !format->keepTogether)
        return false;
    // The rest of the paragraph, to the first line that no longer fits (or
    // all of it, kept with the next).
    ZV_RichTextPaginator& paginator = m_context->paginator();
    ZV_RichTextPaginator::PagePtr page = paginator.getLastPage();
    if (!page)
        return false;
    const int pageHeight = paginator.RoomBelow(page->layoutTop());
    const Ahead rest = layOutAhead(line, next, width, 400);
    const int restHeight = rest.height;
    const bool fits = restHeight <= room;
    // A paragraph taller than a page splits all the same.
    if (!rest.ends || static_cast<int>(line.height()) + restHeight > pageHeight)
        return false;
    if (format->keepTogether && !fits)
        return true;
    if (!format->keepWithNext || !fits)
        return false;
    // The paragraphs kept with the next, and a table that follows them: its
    // first row, or the rows kept with the next that begin it, laid out
    // ahead where the table would begin.
    int table = -1;
    const int after = spaceAfterTaken(*format, GetAbsBegCharPos(), m_length) + roomForNext(step, table, pageHeight);
    ZV_iRichTextProvider& provider = m_context->provider();
    if (table >= 0 && provider.GetTableNestingLevel(table) == 1)
    {
        const int below = restHeight + step + after;
        ORX::Smart_ptr<ZV_RichTextTable> probe(new ZV_RichTextTable(
            relativeBegin() + (table - GetAbsBegCharPos()), m_parent, 0, m_y + line.y() + below, 1));
        int rows = 0;
        return probe->keptRowsLeavePage(0, 0, pageHeight, rows) && below + rows <= pageHeight;
    }
    if (table >= 0)
        return restHeight + after + step > room && static_cast<int>(line.height()) + restHeight + after + step <= pageHeight;
    return restHeight + after > room &&
           static_cast<int>(line.height()) + restHeight + after <= pageHeight;
}

bool ZV_RichTextParagraph::keepsLinesTogether(const ZV_RichTextLine& line, int offset, unsigned placed,
                                              unsigned width, int before, bool startedHere)
{
    const int length = m_length;
    int next = offset + static_cast<int>(placed);
    if (line.IsInTable())
        return false;
    const int room = m_context->paginator().RoomBelow(line.BottomRightAbsY());
    if (room < 0)
        return false;
    const int step = static_cast<int>(spaceToNextLine(line));
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(GetAbsBegCharPos());
    if (startedHere && before == 0 && (format->keepWithNext || format->keepTogether) &&
        keepsWithNext(line, next, width, room, step))
        return true;
    if (!format->widowControl || next >= length)
        return false;
    // A line fits below with the notes it references at the page's foot:
    // where the rest of the paragraph references any, the next line is laid
    // out ahead to learn which.
    std::vector<ZV_Footnote> notes;
    if (room >= step)
        m_context->provider().GetFootnotesIn(GetAbsBegCharPos() + next, GetAbsBegCharPos() + length, notes);
    const int nextNotes = notes.empty() ? 0 : layOutAhead(line, next, width, 1).notes;
    if (room >= step + nextNotes)
    {
        // The next line fits too: only a first line whose paragraph ends at
        // the third line, which does not fit, moves on (two lines here and
        // one there would leave the last alone).
        if (before != 0 || !startedHere)
            return false;
        const int twoNotes = notes.empty() || room >= 2 * step + nextNotes ? 0 : layOutAhead(line, next, width, 2).notes;
        return room < 2 * step + twoNotes && !layOutAhead(line, next, width, 1).ends &&
               layOutAhead(line, next, width, 2).ends;
    }
    // This is the page's last line of the paragraph: its first line alone,
    // or all but the last.
    if (before == 0)
        return startedHere;
    return layOutAhead(line, next, width, 1).ends && before >= (startedHere ? 2 : 1);
}

bool ZV_RichTextParagraph::PaginateLine(ZV_RichTextLine& line, bool toNextPage)
{
    if (m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
        return false;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(GetAbsBegCharPos());
    const bool first = m_children.empty();
    // A line of a table row that begins a page gets the table's header row
    // repeated above it.
    if (ZV_RichTextTableRow* row = tableRow())
        if (paginator.WillBeFirstInPage(line, static_cast<int>(GetHederRowHeight())))
            MakeRoomInParaForHdrRows(*row, line);
    // Page break before: a new page, unless this is the very start (no page yet).
    if (first && format->pageBreakBeforeOverridden && format->pageBreakBefore && paginator.hasLastPage())
        paginator.CloseLastPage();
    // A paragraph with space before that the text's flow carries to a new
    // page begins at its top: without its space before, as Word and
    // LibreOffice lay out Word documents (after a page break it keeps it),
    // and without the space after the last page's text, as the page's own
    // layout lays it out (beginsPageByFlow).
    const int before = m_spaceBefore;
    const bool spaced = first && before > 0 && !tableRow() && line.y() >= before &&
                        static_cast<int>(m_height) >= before;
    if (spaced && paginator.hasLastPage())
    {
        ZV_RichTextPaginator::PagePtr open = paginator.getLastPage();
        const int limit = open->layoutTop() + open->layoutCapacity();
        if (!open->closed() && line.TopLeftAbsY() - before >= limit)
        {
            line.setY(line.y() - before);
            m_height = static_cast<unsigned>(static_cast<int>(m_height) - before);
            m_spaceAbove = 0;
            m_y += limit - line.TopLeftAbsY();
            open->PadPage();
        }
    }
    int shift = 0;
    const bool pushed = (toNextPage && paginator.PushToNextPage(line, shift)) || paginator.Paginate(line, shift);
    if (shift)
    {
        if (first)
        {
            m_y += line.y() + shift;
            if (pushed && spaced && line.y() >= before)
            {
                line.setY(line.y() - before);
                m_height = static_cast<unsigned>(static_cast<int>(m_height) - before);
                m_spaceAbove = 0;
            }
        }
        else
        {
            m_height = static_cast<unsigned>(static_cast<int>(m_height) + shift);
            line.setY(line.y() + shift);
        }
    }
    if (!pushed)
        continueCellBelowItsTop(line);
    return pushed;
}

ZV_RichTextTableCell* ZV_RichTextParagraph::splitCell() const
{
    if (m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory || !m_context->isPaginatorOn())
        return nullptr;
    ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableCell>();
    const ZV_RichTextTableRow* row = cell ? cell->row() : nullptr;
    if (!row || !row->CanSplitRow() || row->GetRowProps()->rowHeightRule == 0)
        return nullptr;
    // The cell's first line decides for the whole row, which moves on
    // whole when it does not fit.
    if (m_children.empty() && GetAbsBegCharPos() == cell->GetAbsBegCharPos())
        return nullptr;
    return cell;
}

bool ZV_RichTextParagraph::leavesNoRoomInCell(const ZV_RichTextLine& line, int after) const
{
    const ZV_RichTextTableCell* cell = splitCell();
    if (!cell)
        return false;
    // The part of a row a column or page ends holds, below a line, the
    // cell's bottom padding and line, and below a paragraph's last line its
    // space after when more of the cell follows, as LibreOffice splits
    // rows: a line without that room goes on in the next column or page.
    // (The cell's last paragraph ends the cell there: its space after may
    // reach past the foot.)
    if (GetAbsBegCharPos() + m_length >= cell->GetAbsBegCharPos() + cell->length())
        after = 0;
    const int room = m_context->paginator().RoomBelow(line.BottomRightAbsY());
    return room >= 0 && room < cell->bottomInset() + std::max(0, after);
}

void ZV_RichTextParagraph::continueCellBelowItsTop(ZV_RichTextLine& line)
{
    const ZV_RichTextTableCell* cell = splitCell();
    if (!cell)
        return;
    const int inset = cell->topInset();
    ZV_RichTextPaginator& paginator = m_context->paginator();
    if (inset <= 0 || !paginator.hasLastPage())
        return;
    ZV_RichTextPaginator::PagePtr page = paginator.getLastPage();
    const int top = line.TopLeftAbsY();
    if (!page || page->closed() || top < page->layoutTop() || top >= page->layoutTop() + page->layoutCapacity())
        return;
    // A line that the row goes on with at the top of a column or page
    // stands below the cell's top padding and line there, as at the row's
    // own top (under the copy of a header row that stands there).
    int from = page->columnTop(top);
    for (const Rectangle<kLayoutSpace>& copy : cell->row()->repeatPlaces())
        if (copy.top == from)
            from = copy.bottom;
    if (top < from || top >= from + inset)
        return;
    const int dy = from + inset - top;
    if (m_children.empty())
        m_y += dy;
    else
    {
        m_height = static_cast<unsigned>(static_cast<int>(m_height) + dy);
        line.setY(line.y() + dy);
    }
}

bool ZV_RichTextParagraph::beginsPageByFlow(const ZV_ParagraphFormat& format) const
{
    if (format.spaceBefore == 0 || format.inTable || !m_context->isPaginatorOn() ||
        m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory || tableRow() ||
        (format.pageBreakBeforeOverridden && format.pageBreakBefore))
        return false;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    if (!paginator.hasLastPage())
        return false;
    ZV_RichTextPaginator::PagePtr page = paginator.getLastPage();
    ZV_RichTextPaginator::PagePtr previous = page->getPrevPage();
    return !page->closed() && previous && !previous->closed() && page->layoutTop() == TopLeftAbsY() &&
           page->firstCharPos() == GetAbsBegCharPos();
}

bool ZV_RichTextParagraph::sameStyleAs(const ZV_ParagraphFormat& format, int position,
                                       const ZV_ParagraphFormat& other, int otherPosition) const
{
    if (format.baseStyleIndex != other.baseStyleIndex || format.inTable != other.inTable)
        return false;
    if (!format.inTable)
        return true;
    // In a table, only within the cell this paragraph is laid out in, at
    // one nesting level.
    const ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableCell>();
    if (!cell)
        return false;
    const int begin = cell->GetAbsBegCharPos();
    const int end = begin + cell->length();
    ZV_iRichTextProvider& provider = m_context->provider();
    return otherPosition >= begin && otherPosition < end && position >= begin && position < end &&
           provider.GetTableNestingLevel(position) == provider.GetTableNestingLevel(otherPosition);
}

int ZV_RichTextParagraph::spaceAfterTaken(const ZV_ParagraphFormat& format, int position, int length) const
{
    const int after = static_cast<int>(format.spaceAfter);
    if (!format.contextualSpacing || after <= 0 || length <= 0)
        return after;
    const int next = position + length;
    if (next >= m_context->provider().GetDocumentLength())
        return after;
    const std::shared_ptr<ZV_ParagraphFormat> following = m_context->GetParagraphFormat(next);
    return following && sameStyleAs(format, position, *following, next) ? 0 : after;
}

int ZV_RichTextParagraph::spaceBeforeTaken(const ZV_ParagraphFormat& format, int* shared) const
{
    if (shared)
        *shared = 0;
    int before = static_cast<int>(format.spaceBefore);
    const int first = GetAbsBegCharPos();
    // Below a paragraph of its own style that asks for it too, a paragraph
    // that asks for it takes no space before (below one that does not, it
    // keeps it, as LibreOffice lays out Word's files).
    if (before > 0 && first > 0 && format.contextualSpacing)
    {
        const int previousFirst = m_context->provider().GetParagraphStartPos(first - 1);
        const std::shared_ptr<ZV_ParagraphFormat> previous = m_context->GetParagraphFormat(first - 1);
        if (previous && previous->contextualSpacing && sameStyleAs(format, first, *previous, previousFirst))
            before = 0;
    }
    // (Without a space before the result is none, but shared still learns
    // the space after above it.)
    if ((before <= 0 && !shared) || before < 0 || format.addsParagraphSpacing || format.inTable || tableRow() ||
        first <= 0 ||
        (format.pageBreakBeforeOverridden && format.pageBreakBefore))
        return before;
    ZV_iRichTextProvider& provider = m_context->provider();
    // A break between them (a page or column break ending the paragraph
    // before, one beginning this one, a new section) keeps the spaces apart.
    const unsigned short opening = provider.GetCharAtPos(first);
    if (opening == 0x0C || opening == 0x0E || provider.IsParaInTable(first - 1) ||
        m_context->adapter().GetSectionNumber(first - 1) != m_context->adapter().GetSectionNumber(first))
        return before;
    if (first >= 2)
    {
        const unsigned short closing = provider.GetCharAtPos(first - 2);
        if (closing == 0x0C || closing == 0x0E)
            return before;
    }
    const std::shared_ptr<ZV_ParagraphFormat> previous = m_context->GetParagraphFormat(first - 1);
    if (!previous || previous->inTable)
        return before;
    // After the frame it flows round, which takes no room, its own space
    // alone.
    if (previous->framed && previous->frameWidth > 0 &&
        m_context->storyKind() == ZV_RichTextLayoutContext::kMainTextStory &&
        !(format.framed && format.frameWidth == previous->frameWidth && format.frameShift == previous->frameShift &&
          format.frameOffset == previous->frameOffset))
    {
        if (shared)
            *shared = before;
        return before;
    }
    const int previousFirst = provider.GetParagraphStartPos(first - 1);
    const int after = spaceAfterTaken(*previous, previousFirst, first - previousFirst);
    if (shared)
        *shared = std::max(before, after);
    return std::max(0, before - after);
}

bool ZV_RichTextParagraph::IsParaInTable(int offset, const ZV_RichTextLayoutSegment& segment,
                                         ZV_iRichTextProvider& provider)
{
    return provider.IsParaInTable(segment.GetAbsBegCharPos() + offset);
}

ZV_RichTextTableRow* ZV_RichTextParagraph::tableRow() const
{
    const ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableCell>();
    return cell ? cell->row() : nullptr;
}

unsigned ZV_RichTextParagraph::GetHederRowHeight() const
{
    const ZV_RichTextTableRow* row = tableRow();
    const ZV_RichTextTableRow* header = row ? row->GetHeaderRow() : nullptr;
    return header ? header->height() : 0;
}

void ZV_RichTextParagraph::MakeRoomInParaForHdrRows(ZV_RichTextTableRow& row, ZV_RichTextLine& line)
{
    // The tables around a nested table repeat their header rows first.
    if (ZV_RichTextTable* table = row.table())
        if (ZV_RichTextTableCell* outerCell = ZV_RichTextLayoutSegmentTypeCast(table->parent()).get<ZV_RichTextTableCell>())
            if (ZV_RichTextTableRow* outer = outerCell->row())
                MakeRoomInParaForHdrRows(*outer, line);
    const ZV_RichTextTableRow* header = row.GetHeaderRow();
    // The header row itself, and a row of the table's first row, repeat nothing.
    if (!header || header == &row)
        return;
    const int h = static_cast<int>(header->height());
    const int w = static_cast<int>(header->width());
    if (h <= 0)
        return;
    const int x = header->TopLeftAbsX();
    int y = line.TopLeftAbsY();
    const ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableCell>();
    if (cell && m_children.empty() && GetAbsBegCharPos() == cell->GetAbsBegCharPos())
    {
        // A row that begins the page: the copy goes at the page's top, above
        // the cell's top padding (a new page begins where the last one's
        // content ends).
        ZV_RichTextPaginator& paginator = m_context->paginator();
        ZV_RichTextPaginator::PagePtr last = paginator.getLastPage();
        int pageTop = y;
        if (!last || last->closed())
            pageTop = last ? last->layoutTop() + last->contentHeight() : y;
        else if (ZV_RichTextPaginator::PagePtr page = paginator.FindPage(Point<kLayoutSpace>(line.TopLeftAbsX(), y), false))
            pageTop = y >= page->layoutTop() && y < page->layoutTop() + page->layoutCapacity() ? page->columnTop(y)
                                                                                              : page->layoutTop();
        y = std::max(row.TopLeftAbsY(), std::min(pageTop, y));
    }
    if (!row.CanSplitRow())
    {
        // A row kept whole gets the copy at its top; what this paragraph
        // already holds moves below the copy.
        y = row.TopLeftAbsY();
        for (const Ptr& placed : m_children)
            placed->setY(placed->y() + h);
    }
    row.AppendHeaderRow(Point<kLayoutSpace>(x, y), Point<kLayoutSpace>(x + w, y + h));
    m_height = static_cast<unsigned>(static_cast<int>(m_height) + h);
    line.setY(line.y() + h);
}

void ZV_RichTextParagraph::dropSpaceCarriedIntoColumn(int first)
{
    if (m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory || first <= 0 || tableRow())
        return;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    if (!paginator.hasLastPage())
        return;
    const ZV_RichTextPaginator::PagePtr page = paginator.getLastPage();
    const int top = TopLeftAbsY();
    if (!page || page->closed() || top <= page->layoutTop() || top >= page->layoutTop() + page->layoutCapacity())
        return;
    const int column = page->columnTop(top);
    if (column <= page->layoutTop() || top <= column)
        return;
    ZV_iRichTextProvider& provider = m_context->provider();
    if (provider.IsParaInTable(first - 1))
        return;
    const std::shared_ptr<ZV_ParagraphFormat> previous = m_context->GetParagraphFormat(first - 1);
    if (!previous)
        return;
    const int previousFirst = provider.GetParagraphStartPos(first - 1);
    // The paragraph before ended in the column before, and only its space
    // after reached into this one: that space ends with its column, as
    // Word and LibreOffice lay out columns, and this paragraph begins at
    // the column's top.
    if (top - column <= spaceAfterTaken(*previous, previousFirst, first - previousFirst))
        m_y -= top - column;
}

bool ZV_RichTextParagraph::holdsOnlyItsSectionsEnd(int first) const
{
    if (m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory || first <= 0)
        return false;
    ZV_iRichTextProvider& provider = m_context->provider();
    ZV_DomAdapter& adapter = m_context->adapter();
    const unsigned short mark = provider.GetCharAtPos(first);
    if ((mark != 0x2029 && mark != 0x0D && mark != 0x0C) || first + 1 >= provider.GetDocumentLength() ||
        provider.IsParaInTable(first))
        return false;
    const int section = adapter.GetSectionNumber(first);
    if (adapter.GetSectionNumber(first + 1) == section)
        return false;
    // A paragraph of its section before it, passing over tables' (a long
    // table is walked so far only).
    int at = first;
    for (int steps = 0; at > 0 && steps < 4096; ++steps)
    {
        if (adapter.GetSectionNumber(at - 1) != section)
            return false;
        if (!provider.IsParaInTable(at - 1))
            return true;
        const int before = provider.GetParagraphStartPos(at - 1);
        if (before >= at)
            return false;
        at = before;
    }
    return false;
}

bool ZV_RichTextParagraph::allVanished(int first, int length, bool orDeleted) const
{
    for (int at = first; at < first + length;)
    {
        int run = 0;
        std::shared_ptr<const ZV_CharFormat> format = m_context->GetCharFormat(at, run);
        if (!format || !(format->vanished || (orDeleted && format->deleted)))
            return false;
        at += std::max(run, 1);
    }
    return true;
}

void ZV_RichTextParagraph::layOutCollapsed(unsigned width, int length, bool paged)
{
    m_borderAbove = 0;
    m_borderBelow = 0;
    for (int offset = 0; offset < length;)
    {
        ORX::Smart_ptr<ZV_RichTextLine> line(new ZV_RichTextLine(offset, this, 0, 0));
        const unsigned placed = line->Layout(width, length);
        if (placed == 0)
            break;
        line->SetOnScreenHeight(0);
        line->setHidden(true);
        if (paged)
            PaginateLine(*line);
        addChild(line);
        offset += static_cast<int>(placed);
    }
    m_height = 0;
}

int ZV_RichTextParagraph::columnAvailable(const ZV_RichTextLine& line, int available, unsigned width, int y) const
{
    if (!m_context->isPaginatorOn() || m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory ||
        tableRow())
        return available;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    const ZV_RichTextPaginator::PagePtr open = paginator.hasLastPage() ? paginator.getLastPage() : nullptr;
    if (!open || open->closed())
        return available;
    const int column = open->columnWidthAt(y == kLineTop ? line.TopLeftAbsY() : y);
    // Columns of one width: the width the paragraph was laid out at.
    if (column <= 0 || column == static_cast<int>(width))
        return available;
    return std::max(90, available + column - static_cast<int>(width));
}

namespace {

// A layout y on page, and a layout x at layout y, in page space.
int pageYOf(const ZV_RichTextPage& page, int y)
{
    return page.convertAbsToPaginated(Point<kLayoutSpace>(0, y)).y - page.paginatedTop();
}

int pageXOf(const ZV_RichTextPage& page, int x, int y)
{
    return page.convertAbsToPaginated(Point<kLayoutSpace>(x, y)).x - page.GetPaginatedRectangle().left;
}

// The open last page when layout y lies within it, else null.
ZV_RichTextPaginator::PagePtr openPageAt(ZV_RichTextPaginator& paginator, int y)
{
    if (!paginator.hasLastPage())
        return ZV_RichTextPaginator::PagePtr();
    ZV_RichTextPaginator::PagePtr page = paginator.getLastPage();
    if (!page || page->closed() || y < page->layoutTop() || y >= page->layoutTop() + page->layoutCapacity())
        return ZV_RichTextPaginator::PagePtr();
    return page;
}

} // namespace

bool ZV_RichTextParagraph::flowsRoundShapes() const
{
    if (m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
        return false;
    // In a table cell: round the shapes anchored in the cell up to here.
    const int cell = cellBegin();
    if (cell >= 0)
        return m_context->hasWrapAnchorsIn(cell, GetAbsBegCharPos() + std::max(1, m_length));
    if (tableRow())
        return false;
    if (m_context->hasWrapAnchors())
        return true;
    if (!m_context->isPaginatorOn())
        return false;
    // Round header's and footer's shapes, or round a frame on the page.
    ZV_RichTextPaginator& paginator = m_context->paginator();
    if (paginator.hasHeaderFooterWraps())
        return true;
    if (!paginator.hasLastPage() || !paginator.getLastPage() || paginator.getLastPage()->closed())
        return false;
    const std::vector<ZV_WrapArea>& areas = paginator.getLastPage()->wrapAreas();
    return std::any_of(areas.begin(), areas.end(), [](const ZV_WrapArea& a) { return a.frame; });
}

void ZV_RichTextParagraph::placeFrame(const ZV_ParagraphFormat& format)
{
    if (!m_context->isPaginatorOn() || m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory ||
        format.inTable || m_length <= 0)
        return;
    const int end = GetAbsBegCharPos() + m_length;
    ZV_RichTextPaginator::PagePtr page = openPageAt(m_context->paginator(), TopLeftAbsY());
    if (!page)
        return;
    if (!format.framed || format.frameWidth <= 0)
    {
        page->placeFrameArea(end, nullptr);
        return;
    }
    // Paragraphs of one frame stand one below the other: the text after
    // the last of them flows round it.
    const std::shared_ptr<ZV_ParagraphFormat> next =
        end < m_context->provider().GetDocumentLength() ? m_context->GetParagraphFormat(end) : nullptr;
    if (next && next->framed && !next->inTable && next->frameWidth == format.frameWidth &&
        next->frameShift == format.frameShift && next->frameOffset == format.frameOffset)
    {
        page->placeFrameArea(end, nullptr);
        return;
    }
    ZV_WrapArea area;
    area.position = end;
    area.frame = true;
    const int top = pageYOf(*page, std::max(TopLeftAbsY(), page->layoutTop()));
    const int left = pageXOf(*page, TopLeftAbsX(), TopLeftAbsY());
    area.left = left - format.frameSpace;
    area.right = left + format.frameWidth + format.frameSpace;
    area.top = top;
    // Its space after stands below it outside the frame.
    area.bottom = top + static_cast<int>(m_height) - std::max(0, m_spaceBelow);
    area.topAndBottom = !format.frameBeside;
    if (area.bottom <= area.top)
    {
        page->placeFrameArea(end, nullptr);
        return;
    }
    page->placeFrameArea(end, &area);
    // It takes no room: the text after it begins beside it, where it
    // begins, its lines (and its borders and shading) standing over that
    // text.
    m_frameHeight = static_cast<int>(m_height);
    m_height = 0;
}

int ZV_RichTextParagraph::cellBegin() const
{
    const ZV_RichTextLayoutSegment* parent = this->parent();
    if (!parent || !ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(parent))
                        .get<ZV_RichTextTableCell>())
        return -1;
    return parent->GetAbsBegCharPos();
}

bool ZV_RichTextParagraph::placeOwnShapes(const ZV_RichTextLine& line)
{
    const int first = GetAbsBegCharPos();
    const int end = first + m_length;
    std::vector<ZV_ShapeAnchor> anchors;
    m_context->WrapAnchorsIn(first, end, anchors);
    if (anchors.empty())
        return false;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    ZV_RichTextPaginator::PagePtr page = openPageAt(paginator, line.TopLeftAbsY());
    if (!page)
        return false;
    // Measured as the page draws them: from the page's edge or its margins,
    // or from where the paragraph and its first line stand (the paragraph's
    // top no higher than the page's).
    const Rectangle<kPageSpace> margins = page->pageProperties().GetMainTextDrawAreaRectangle();
    const int paragraphTop = pageYOf(*page, std::max(TopLeftAbsY(), page->layoutTop()));
    const int lineTop = pageYOf(*page, line.TopLeftAbsY());
    const int left = pageXOf(*page, TopLeftAbsX(), line.TopLeftAbsY());
    // In a table cell the column a shape measures from is the cell's text.
    const int cell = cellBegin();
    std::vector<ZV_WrapArea> areas;
    for (ZV_ShapeAnchor anchor : anchors)
    {
        const bool inColumn = cell >= 0 && anchor.horizontal == ZV_ShapeAnchor::kColumnOrParagraph;
        if (inColumn && anchor.alignAcross)
        {
            const int32_t width = anchor.right - anchor.left;
            anchor.left = 0;
            anchor.right = width;
            DocSubComponentView::alignSide(anchor.left, anchor.right, m_columnWidth, anchor.alignAcross);
        }
        // Placed by alignment in the page or its margins, as drawn.
        else if (anchor.alignAcross && anchor.horizontal != ZV_ShapeAnchor::kCharacterOrLine)
            DocSubComponentView::alignSide(anchor.left, anchor.right,
                                           anchor.horizontal == ZV_ShapeAnchor::kPage
                                               ? int64_t(page->pageProperties().PageWidth())
                                               : int64_t(margins.right) - margins.left,
                                           anchor.alignAcross);
        if (anchor.alignDown &&
            (anchor.vertical == ZV_ShapeAnchor::kPage || anchor.vertical == ZV_ShapeAnchor::kMargin))
            DocSubComponentView::alignSide(anchor.top, anchor.bottom,
                                           anchor.vertical == ZV_ShapeAnchor::kPage
                                               ? int64_t(page->pageProperties().PageHeight())
                                               : int64_t(margins.bottom) - margins.top,
                                           anchor.alignDown);
        const int64_t x = anchor.horizontal == ZV_ShapeAnchor::kPage                   ? 0
                          : anchor.horizontal == ZV_ShapeAnchor::kCharacterOrLine || inColumn ? left
                                                                                       : margins.left;
        const int64_t y = anchor.vertical == ZV_ShapeAnchor::kPage                 ? 0
                          : anchor.vertical == ZV_ShapeAnchor::kMargin             ? margins.top
                          : anchor.vertical == ZV_ShapeAnchor::kColumnOrParagraph ? paragraphTop
                                                                                   : lineTop;
        // A text box that grows to hold its text reaches as far down as the
        // page draws it.
        int64_t bottom = y + anchor.bottom;
        const int64_t textWidth = int64_t(anchor.right) - anchor.textInsets[2] - anchor.left - anchor.textInsets[0];
        if (anchor.textDocument && anchor.growsWithText && anchor.flowsFrom.empty() && textWidth > 0 &&
            textWidth <= 0x3FFFFFFF && anchor.textEnd > anchor.textStart)
        {
            ZV_Footnote text;
            text.document = anchor.textDocument;
            text.pictures = anchor.textPictures;
            text.start = anchor.textStart;
            text.end = anchor.textEnd;
            const std::vector<int> bottoms = FootnoteLineBottoms(text, static_cast<int>(textWidth), *m_context);
            if (!bottoms.empty())
                bottom = std::max<int64_t>(bottom, y + anchor.top + anchor.textInsets[1] + bottoms.back() +
                                                       anchor.textInsets[3]);
        }
        ZV_WrapArea area;
        if (ZV_WrapArea::Of(anchor, x + anchor.left, y + anchor.top, x + anchor.right, bottom, area))
        {
            area.cell = cell;
            areas.push_back(area);
        }
    }
    std::vector<ZV_WrapArea> before;
    for (const ZV_WrapArea& a : page->wrapAreas())
        if (!a.frame && a.position >= first && a.position < end)
            before.push_back(a);
    if (before == areas)
        return false;
    page->placeWrapAreas(first, end, areas);
    // Shapes fixed on the page above this line reach lines of the
    // paragraphs before it there: the page is laid out again with them.
    std::vector<ZV_WrapArea> above;
    if (line.TopLeftAbsY() > page->layoutTop())
        for (const ZV_WrapArea& a : areas)
            if (a.fixed && a.cell < 0 && a.top < lineTop && a.bottom > margins.top && a.left < margins.right &&
                a.right > margins.left)
                above.push_back(a);
    if (!above.empty())
        paginator.askRelay(page->pageIndex(), above);
    return true;
}

bool ZV_RichTextParagraph::holdsWholeWords(const ZV_RichTextLine& line, int offset, int length) const
{
    // Forced past its width: a word wider than the room (spaces that end
    // it may hang past).
    int hanging = 0;
    if (const Ptr last = line.lastRect())
        if (last->isLeaf())
            hanging = static_cast<int>(static_cast<const ZV_RichTextLeafRectangle&>(*last).TrailingSpaceWidth());
    if (line.laidWidth() >= 0 && static_cast<int>(line.width()) - hanging > line.laidWidth())
        return false;
    const int end = offset + line.length();
    if (line.length() <= 0 || end >= length)
        return line.length() > 0;
    const int first = GetAbsBegCharPos();
    const unsigned short last = line.GetCharAtAbsPos(first + end - 1);
    const unsigned short next = line.GetCharAtAbsPos(first + end);
    switch (last)
    {
    case 0x20:
    case 0x09:
    case 0x2D:
    case 0xAD:
    case 0x200B:
    case 0x2028:
    case 0x0B:
    case 0x0C:
    case 0x0E:
    case 0x2029:
    case 0x0D:
    case 0x07:
        return true;
    default:
        return next == 0x20;
    }
}

bool ZV_RichTextParagraph::flowLineRound(ORX::Smart_ptr<ZV_RichTextLine>& line, int offset, int laidAt, int length,
                                         unsigned& placed, std::vector<std::pair<int, int>>& spans, int waiting)
{
    ZV_RichTextPaginator& paginator = m_context->paginator();
    const int end = GetAbsBegCharPos() + m_length;
    bool moved = false;
    // Moves the line down by dy, laid out again at its full width. The
    // paragraph's first line takes below the shapes the space that stands
    // above it as one (the larger of its space before and the space after
    // the paragraph before), as LibreOffice lays out a .docx.
    auto moveDown = [&](int dy) {
        const bool firstShown = std::none_of(m_children.begin(), m_children.end(),
                                             [](const Ptr& placedLine) { return !placedLine->hidden(); });
        if (firstShown && !moved)
            dy += m_sharedAbove;
        m_height = static_cast<unsigned>(static_cast<int>(m_height) + dy);
        ORX::Smart_ptr<ZV_RichTextLine> again(new ZV_RichTextLine(offset, this, 0, line->y() + dy));
        again->setLinesWaitingBefore(waiting);
        placed = again->Layout(static_cast<unsigned>(laidAt), length);
        line = again;
        moved = true;
    };
    // Each round moves the line down past a shape or lays it out narrower;
    // a line grown taller by that is looked at again.
    for (int round = 0; round < 8; ++round)
    {
        spans.clear();
        const int top = line->TopLeftAbsY();
        ZV_RichTextPaginator::PagePtr page = openPageAt(paginator, top);
        std::vector<std::pair<int, int>> room;
        int x = 0;
        int y = 0;
        int below = 0;
        bool narrowed = false;
        if (page && !page->wrapAreas().empty())
        {
            y = pageYOf(*page, top);
            x = pageXOf(*page, TopLeftAbsX(), top);
            const int down = ZV_WrapArea::Place(page->wrapAreas(), end, y, y + static_cast<int>(line->height()), x,
                                                x + laidAt, room, &below, cellBegin());
            if (down > y)
            {
                // No room beside the shapes: the line goes below them.
                moveDown(down - y);
                continue;
            }
            narrowed = !(room.size() == 1 && room.front() == std::make_pair(x, x + laidAt));
        }
        const unsigned height = line->height();
        if (!narrowed)
        {
            if (line->wrapLeft() == 0 && line->laidWidth() == laidAt)
                return moved;
            ORX::Smart_ptr<ZV_RichTextLine> again(new ZV_RichTextLine(offset, this, 0, line->y()));
            again->setLinesWaitingBefore(waiting);
            const unsigned n = again->Layout(static_cast<unsigned>(laidAt), length);
            if (n == 0)
                return moved;
            line = again;
            placed = n;
            if (line->height() <= height)
                return moved;
            continue;
        }
        // The first piece of room that holds the line's text in whole
        // words; in none, the line goes below the shapes beside it.
        size_t k = 0;
        ORX::Smart_ptr<ZV_RichTextLine> fitted;
        unsigned n = 0;
        for (; k < room.size(); ++k)
        {
            const int left = room[k].first - x;
            const int right = room[k].second - x;
            if (line->wrapLeft() == left && line->laidWidth() == right)
            {
                if (holdsWholeWords(*line, offset, length))
                {
                    fitted = line;
                    n = placed;
                    break;
                }
                continue;
            }
            ORX::Smart_ptr<ZV_RichTextLine> again(new ZV_RichTextLine(offset, this, 0, line->y()));
            again->setLinesWaitingBefore(waiting);
            again->setWrapLeft(left);
            n = again->Layout(static_cast<unsigned>(std::max(left + 1, right)), length);
            if (n > 0 && holdsWholeWords(*again, offset, length))
            {
                fitted = again;
                break;
            }
        }
        if (!fitted)
        {
            moveDown(below - y);
            continue;
        }
        for (size_t j = k + 1; j < room.size(); ++j)
            spans.emplace_back(room[j].first - x, room[j].second - x);
        line = fitted;
        placed = n;
        if (line->height() <= height)
            return moved;
    }
    return moved;
}

unsigned ZV_RichTextParagraph::layOutPieces(const ZV_RichTextLine& line, int offset, int length,
                                            const std::vector<std::pair<int, int>>& spans, std::vector<Ptr>& pieces)
{
    unsigned taken = 0;
    int at = offset + line.length();
    for (const std::pair<int, int>& span : spans)
    {
        if (at >= length)
            break;
        // A line ended by a break, or by its paragraph, goes on no further.
        const unsigned short last = line.GetCharAtAbsPos(GetAbsBegCharPos() + at - 1);
        if (last == 0x2028 || last == 0x0B || last == 0x0C || last == 0x0E || last == 0x2029 || last == 0x0D ||
            last == 0x07)
            break;
        ORX::Smart_ptr<ZV_RichTextLine> piece(new ZV_RichTextLine(at, this, 0, line.y()));
        piece->setWrapLeft(span.first);
        const unsigned n = piece->Layout(static_cast<unsigned>(std::max(span.first + 1, span.second)), length);
        // Room too narrow for the next word stays empty.
        if (n == 0 || !holdsWholeWords(*piece, at, length))
            continue;
        if (m_context->isPaginatorOn())
            for (int k = 0; k < 3 && PaginateLine(*piece); ++k)
            {
            }
        pieces.push_back(piece);
        taken += n;
        at += static_cast<int>(n);
    }
    return taken;
}

unsigned ZV_RichTextParagraph::Layout(unsigned width, bool firstLineOnly)
{
    const int first = GetAbsBegCharPos();
    ZV_iRichTextProvider& provider = m_context->provider();
    const int length = provider.GetParagraphLength(first);
    m_length = length;
    m_spaceBefore = 0;
    m_sharedAbove = 0;
    m_spaceAbove = 0;
    m_spaceBelow = 0;
    m_frameHeight = 0;
    std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(first);
    const float scale = m_context->GetIndentAndTabScaleFactor(first);
    const int savedLeft = format->leftIndent;
    const int savedLeading = format->leadingIndent;
    // A main-text frame stands where its position puts it.
    const int shift = format->framed && m_context->storyKind() == ZV_RichTextLayoutContext::kMainTextStory
                          ? format->frameShift
                          : 0;
    setX(x() + shift - m_frameShift);
    m_frameShift = shift;
    // The lines run from the leading indent to the width less the trailing
    // indent (a negative one reaches into the margin).
    int available = static_cast<int>(static_cast<float>(width) - static_cast<float>(format->trailingIndent) * scale);
    const int leading = static_cast<int>(static_cast<float>(format->leadingIndent) * scale);
    if (available - std::max(0, leading) <= 89)
    {
        // Too narrow: the lines get 90 twips.
        available = std::max(90, available);
        format->leftIndent = available - 90;
        format->leadingIndent = available - 90;
    }
    const bool paged = m_context->isPaginatorOn();
    if (paged && !firstLineOnly && !format->inTable)
        dropSpaceCarriedIntoColumn(first);
    m_lineWidth = available;
    m_columnWidth = width;
    // A paragraph whose text is all hidden (an empty one: whose mark is) is
    // not there on the page, as LibreOffice lays it out: its lines take no
    // room, nor its spacing or borders.
    // In a table cell, a paragraph of text all hidden goes too (a row of
    // such cells takes no room), but the mark of an empty one stays.
    // So does one deleted with its mark, outside tables (a cell keeps its
    // last line).
    if (!firstLineOnly && length > 0 &&
        (format->inTable ? length > 1 && allVanished(first, length - 1)
                         : allVanished(first, std::max(1, length - 1)) || allVanished(first, length, true)))
    {
        layOutCollapsed(static_cast<unsigned>(available), length, paged);
        format->leftIndent = savedLeft;
        format->leadingIndent = savedLeading;
        return static_cast<unsigned>(length);
    }
    // An empty paragraph whose mark ends its section, after a paragraph of
    // the section, is there only to hold the section's end: a .docx keeps
    // a section's properties in a paragraph's mark, and LibreOffice's writer
    // and python-docx add such a paragraph after the section's text. It
    // takes no room, as LibreOffice reads .doc and .docx files; the first
    // paragraph of its section stays (the section holds nothing else).
    if (!firstLineOnly && length == 1 && !format->inTable && holdsOnlyItsSectionsEnd(first))
    {
        layOutCollapsed(static_cast<unsigned>(available), length, paged);
        format->leftIndent = savedLeft;
        format->leadingIndent = savedLeading;
        return static_cast<unsigned>(length);
    }
    // A page or column break that begins the paragraph breaks before it, as
    // Word and LibreOffice lay it out: the break takes no room at the foot
    // of the page or column it ends, and the paragraph's text begins the
    // next one with its space before. A section's break (a section begins
    // after it) is left to the paginator, and so is a page break alone
    // before a mark that stays on its line.
    int leadingBreak = 0;
    const unsigned short opening = length > 1 ? provider.GetCharAtPos(first) : 0;
    if (!firstLineOnly && paged && !format->inTable && length > 1 &&
        !(length == 2 && opening == 0x0C && format->markStaysOnPageBreakLine) &&
        !(format->pageBreakBeforeOverridden && format->pageBreakBefore) &&
        m_context->storyKind() == ZV_RichTextLayoutContext::kMainTextStory && (opening == 0x0C || opening == 0x0E) &&
        !provider.IsParaInTable(first) && m_context->adapter().GetSectionNumber(first) == m_context->adapter().GetSectionNumber(first + 1) &&
        m_context->paginator().hasLastPage() && !m_context->paginator().getLastPage()->closed())
    {
        ORX::Smart_ptr<ZV_RichTextLine> mark(new ZV_RichTextLine(0, this, 0, 0));
        if (mark->Layout(static_cast<unsigned>(available), 1) == 1)
        {
            mark->SetOnScreenHeight(0);
            mark->setHidden(true);
            PaginateLine(*mark);
            addChild(mark);
            leadingBreak = 1;
        }
    }
    // (What stands above the text as one space matters only to a line that
    // moves below a shape; it is looked for only where shapes are.)
    m_spaceBefore = spaceBeforeTaken(*format, !firstLineOnly && paged && flowsRoundShapes() ? &m_sharedAbove : nullptr);
    // The format again: looking at the paragraph before may have put it out
    // of the caches.
    format = m_context->GetParagraphFormat(first);
    if (!beginsPageByFlow(*format))
    {
        m_spaceAbove = m_spaceBefore;
        m_height += static_cast<unsigned>(m_spaceBefore);
    }
    m_borderAbove = 0;
    m_borderBelow = 0;
    if (format->borders.any())
    {
        // Paragraphs of the same borders and indents share one box.
        auto sameBox = [&](int position) {
            if (position < 0)
                return false;
            std::shared_ptr<ZV_ParagraphFormat> other = m_context->GetParagraphFormat(position);
            return other && other->borders == format->borders && other->leadingIndent == format->leadingIndent &&
                   other->leftIndent == format->leftIndent && other->rightIndent == format->rightIndent &&
                   other->inTable == format->inTable;
        };
        const ZV_BorderSet borders = format->borders;
        if (borders.top.drawn() && !sameBox(first - 1))
            m_borderAbove = borders.top.thickness() + borders.top.space;
        if (borders.bottom.drawn() && !(length > 0 && provider.GetParagraphLength(first + length) > 0 &&
                                        sameBox(first + length)))
            m_borderBelow = borders.bottom.thickness() + borders.bottom.space;
        // The format again: looking at the neighbours may have put it out
        // of the caches.
        format = m_context->GetParagraphFormat(first);
    }
    m_height += static_cast<unsigned>(m_borderAbove);
    // The first line of a cell's first paragraph may have been laid out
    // already, while its row looked whether it fits on the page: the same
    // line at the same width.
    ORX::Smart_ptr<ZV_RichTextLine> probed;
    if (!firstLineOnly)
        if (ZV_RichTextTableRow* row = tableRow())
            probed = ZV_RichTextLayoutSegmentTypeCast(row->takeProbedLine(first, available).get()).get<ZV_RichTextLine>();
    // The page the paragraph's last placed line went to, and how many of
    // its lines are there.
    const ZV_RichTextPage* pageOfLines = nullptr;
    int linesOnPage = 0;
    // The lines laid out beside a line's first piece (a line split round
    // a shape), which count with it.
    int pieces = 0;
    int offset = leadingBreak;
    // Lines on pages flow round the shapes their text does.
    const bool flows = !firstLineOnly && paged && flowsRoundShapes();
    while (offset < length)
    {
        // The text after a page break inside the paragraph (its mark alone
        // after a break ending it) begins the next page with the
        // paragraph's space before, as LibreOffice lays it out: it splits
        // the paragraph at the break, the part after it a paragraph of the
        // same properties (the same style: no space where the paragraph
        // drops it between paragraphs of its style).
        if (offset > leadingBreak && !firstLineOnly && paged && !format->inTable && format->spaceBefore > 0 &&
            !format->contextualSpacing && m_context->storyKind() == ZV_RichTextLayoutContext::kMainTextStory &&
            provider.GetCharAtPos(first + offset - 1) == 0x0C && !provider.IsParaInTable(first) &&
            m_context->paginator().hasLastPage() && m_context->paginator().getLastPage()->closed())
            m_height += static_cast<unsigned>(format->spaceBefore);
        ORX::Smart_ptr<ZV_RichTextLine> line;
        unsigned placed = 0;
        int laidAt = available;
        // The further pieces of room beside shapes the line goes on in.
        std::vector<std::pair<int, int>> spans;
        if (offset == 0 && probed && probed->y() == static_cast<int>(m_height))
        {
            line = probed;
            adoptPending(*line);
            placed = static_cast<unsigned>(line->length());
            // The row measured it at the full width: beside the shapes its
            // page holds already (laid out again to draw it) it holds less.
            if (flows && placed > 0)
                flowLineRound(line, offset, laidAt, length, placed, spans);
        }
        else
        {
            line = ORX::Smart_ptr<ZV_RichTextLine>(new ZV_RichTextLine(offset, this, 0, static_cast<int>(m_height)));
            laidAt = columnAvailable(*line, available, width);
            placed = line->Layout(static_cast<unsigned>(laidAt), length);
            if (flows && placed > 0)
                flowLineRound(line, offset, laidAt, length, placed, spans);
        }
        if (placed == 0)
            break;
        if (!firstLineOnly && paged)
        {
            ZV_RichTextPaginator& paginator = m_context->paginator();
            const ZV_RichTextPage* open = paginator.hasLastPage() ? paginator.getLastPage().get() : nullptr;
            const int before = open && open == pageOfLines ? linesOnPage : 0;
            bool toNextPage = (format->widowControl || format->keepWithNext || format->keepTogether) &&
                              m_context->storyKind() == ZV_RichTextLayoutContext::kMainTextStory &&
                              keepsLinesTogether(*line, offset, placed, static_cast<unsigned>(available), before,
                                                 before == static_cast<int>(m_children.size()) - leadingBreak - pieces);
            if (!toNextPage)
                toNextPage = leavesNoRoomInCell(
                    *line, offset + static_cast<int>(placed) >= length ? spaceAfterTaken(*format, first, length) : 0);
            // A line that shapes move down is placed again (a few times
            // at most). One that begins a page flows round the shapes the
            // page has from the start (its header's) once it is made.
            const bool pageless = flows && !openPageAt(paginator, line->TopLeftAbsY());
            for (int pass = 0;; ++pass)
            {
                const int laidTop = line->TopLeftAbsY();
                bool relaid = false;
                while (PaginateLine(*line, toNextPage))
                {
                    toNextPage = false;
                    // Moved into a column of another width: laid out again at
                    // that width, where it now begins (once).
                    const int w = columnAvailable(*line, available, width);
                    if (!relaid && w != laidAt)
                    {
                        relaid = true;
                        ORX::Smart_ptr<ZV_RichTextLine> again(new ZV_RichTextLine(offset, this, 0, line->y()));
                        const unsigned n = again->Layout(static_cast<unsigned>(w), length);
                        if (n > 0)
                        {
                            line = again;
                            placed = n;
                            laidAt = w;
                        }
                    }
                }
                if (!flows || pass >= 3)
                    break;
                // The paragraph's first line, placed, places the shapes
                // anchored in it; the line flows round them and those its
                // page holds where it now stands.
                const bool changed = pass == 0 && offset == leadingBreak && placeOwnShapes(*line);
                if (!changed && line->TopLeftAbsY() == laidTop && !(pass == 0 && pageless))
                    break;
                // A line laid out anew (narrower, or lower) is placed again:
                // the pages take it in place of the one placed before.
                const ZV_RichTextLine* was = line.get();
                flowLineRound(line, offset, laidAt, length, placed, spans);
                if (line.get() == was)
                    break;
                toNextPage = false;
            }
            const ZV_RichTextPage* now = paginator.hasLastPage() ? paginator.getLastPage().get() : nullptr;
            if (now != pageOfLines)
            {
                pageOfLines = now;
                linesOnPage = 0;
            }
            ++linesOnPage;
        }
        addChild(line);
        if (firstLineOnly)
        {
            m_height += line->height();
            format->leftIndent = savedLeft;
            format->leadingIndent = savedLeading;
            return static_cast<unsigned>(length);
        }
        // The text goes on beside the shapes, at the line's height.
        unsigned step = spaceToNextLine(*line);
        if (!spans.empty())
        {
            std::vector<Ptr> more;
            placed += layOutPieces(*line, offset, length, spans, more);
            for (const Ptr& piece : more)
            {
                addChild(piece);
                ++pieces;
                step = std::max(step, spaceToNextLine(static_cast<const ZV_RichTextLine&>(*piece)));
            }
        }
        m_height += step;
        offset += static_cast<int>(placed);
    }
    m_height += static_cast<unsigned>(m_borderBelow);
    m_spaceBelow = spaceAfterTaken(*format, first, length);
    m_height += static_cast<unsigned>(m_spaceBelow);
    // A framed paragraph of a header or footer stands over the text after
    // it (the page number beside a footer's text) and takes no room.
    if (format->framed && m_context->storyKind() != ZV_RichTextLayoutContext::kMainTextStory)
    {
        for (const Ptr& line : m_children)
            line->setY(line->y() - m_spaceBefore + format->frameOffset);
        m_height = 0;
    }
    else if (!firstLineOnly && paged)
        placeFrame(*format);
    format->leftIndent = savedLeft;
    format->leadingIndent = savedLeading;
    return static_cast<unsigned>(std::max(length, 0));
}

} // namespace RTEngine
} // namespace ORX
