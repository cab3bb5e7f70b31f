#include "engines/richtext/ZV_RichTextTable.h"

#include <algorithm>
#include <vector>

#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iRichTextLayoutSegmentVisitor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

namespace {

// The farthest below its paragraph a shape can make its cell grow: the
// height of Word's largest page (22 inches), as tall as a row can be set.
const int32_t kMaxShapeDrop = 31680;

// Widths of the model are 16-bit: a cell's span is taken as such.
int span16(int32_t left, int32_t right)
{
    return static_cast<int16_t>(static_cast<uint16_t>(right - left));
}

// Continuous layout: the room kept between the text's left edge and a
// top-level table's left border.
constexpr int kContinuousRoom = 20;

// Page layout: placement by alignment and by a floating table's position.
bool paged(const ZV_RichTextLayoutContext& context)
{
    return context.isPaginatorOn();
}

// Only the main text is cut into pages (headers and footers are not).
bool paginating(const ZV_RichTextLayoutContext& context)
{
    return context.isPaginatorOn() && context.storyKind() == ZV_RichTextLayoutContext::kMainTextStory;
}

bool drawsLine(const ZV_Border& border)
{
    return border.style != 0 && border.style != 253;
}

// Twips from a cell's top to its text: its top padding and the room of the
// line drawn along its top (the cell's own, else its row's, as drawn: a
// double line's two lines and the gap between them), which takes room in
// the row as in LibreOffice's and Word's tables.
int cellTopInset(const ZV_RichTextTableCell& cell, const ZV_TableCellProps& p)
{
    ZV_Border top = p.borders.top;
    if (top.style == 0)
        if (const ZV_RichTextTableRow* row = cell.row())
            if (std::shared_ptr<const ZV_TableRowProps> rowProps = row->GetRowProps())
                top = rowProps->borders.top;
    const int line = drawsLine(top) ? std::max(0, std::min(top.thickness(), 2000)) : 0;
    return std::max<int>(0, p.topPadding.width) + line;
}

// Twips from a cell's last text to its foot: its bottom padding and the
// room of the line drawn along its foot (the cell's own, else its row's).
int cellBottomInset(const ZV_RichTextTableCell& cell, const ZV_TableCellProps& p)
{
    ZV_Border bottom = p.borders.bottom;
    if (bottom.style == 0)
        if (const ZV_RichTextTableRow* row = cell.row())
            if (std::shared_ptr<const ZV_TableRowProps> rowProps = row->GetRowProps())
                bottom = rowProps->borders.bottom;
    const int line = drawsLine(bottom) ? std::max(0, std::min(bottom.thickness(), 2000)) : 0;
    return std::max<int>(0, p.bottomPadding.width) + line;
}

} // namespace

// ---------------------------------------------------------------- table

ZV_RichTextTable::ZV_RichTextTable(int relativeBegin, ZV_RichTextLayoutSegment* parent, int x, int y, uint16_t level)
    : ZV_RichTextLayoutSegment(relativeBegin, parent, x, y), m_level(level)
{
}

void ZV_RichTextTable::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTable(*this);
}

bool ZV_RichTextTable::addChild(const Ptr& row)
{
    if (!ZV_RichTextLayoutSegment::addChild(row))
        return false;
    if (!row->IsHidden())
        m_width = std::max(m_width, row->width());
    // Below the rows before, or where it moved down to begin a column.
    m_height = static_cast<unsigned>(std::max<int64_t>(m_height, row->y()) + row->height());
    return true;
}

ZV_RichTextTableRow* ZV_RichTextTable::GetRow(unsigned index) const
{
    for (const Ptr& child : m_children)
        if (ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableRow>())
            if (row->rowIndex() == index)
                return row;
    return nullptr;
}

ZV_RichTextTableRow* ZV_RichTextTable::GetHeaderRow() const
{
    if (m_headerRow)
        return ZV_RichTextLayoutSegmentTypeCast(m_headerRow.get()).get<ZV_RichTextTableRow>();
    if (m_children.empty())
        return nullptr;
    ZV_RichTextTableRow* first = ZV_RichTextLayoutSegmentTypeCast(m_children.front().get()).get<ZV_RichTextTableRow>();
    return first && first->IsHeaderRow() ? first : nullptr;
}

unsigned ZV_RichTextTable::GetDrawAreaWidthAvailInParent() const
{
    for (ZV_RichTextLayoutSegment* s = m_parent; s; s = s->parent())
    {
        const ZV_RichTextLayoutSegmentTypeCast cast(s);
        if (cast.tableCell || cast.workingSet)
            return s->DrawAreaWidth();
    }
    return m_context ? m_context->getDrawAreaWidth() : 0;
}

bool ZV_RichTextTable::keptRowsLeavePage(int offset, unsigned index, int limit, int& height)
{
    height = 0;
    ZV_iRichTextProvider& provider = m_context->provider();
    ZV_RichTextPaginator& paginator = m_context->paginator();
    const int docLen = provider.GetDocumentLength();
    const int begin = GetAbsBegCharPos();
    auto kept = [&](int position) {
        std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(position);
        return format && format->keepWithNext;
    };
    ZV_RichTextPaginator::Lookahead saved = paginator.beginLookahead();
    bool leaves = false;
    // A chain is followed for as many rows as a page holds at most.
    for (int rows = 0; rows < 200 && begin + offset < docLen; ++rows)
    {
        const int pos = begin + offset;
        if (!provider.IsParaInTable(pos) || provider.GetTableNestingLevel(pos) != m_level)
            break;
        ORX::Smart_ptr<ZV_RichTextTableRow> row(
            new ZV_RichTextTableRow(offset, index, this, 0, static_cast<int>(m_height) + height));
        const int length = row->Layout(false);
        if (length < 1)
            break;
        height += static_cast<int>(row->height());
        if (paginator.pageCount() > saved.pages || (paginator.hasLastPage() && paginator.getLastPage()->closed()))
            leaves = true;
        // A chain taller than a page splits all the same: no need to see
        // its end.
        if (height > limit)
            break;
        offset += length;
        ++index;
        if (!kept(pos))
            break;
    }
    paginator.endLookahead(saved);
    return leaves;
}

int ZV_RichTextTable::Layout(bool firstOnly)
{
    if (!m_context)
        return 0;
    ZV_iRichTextProvider& provider = m_context->provider();
    ZV_RichTextPaginator& paginator = m_context->paginator();
    const int docLen = provider.GetDocumentLength();
    const int begin = GetAbsBegCharPos();
    int offset = 0;
    unsigned index = 0;
    bool previousKept = false;
    while (begin + offset < docLen)
    {
        const int pos = begin + offset;
        if (!provider.IsParaInTable(pos) || provider.GetTableNestingLevel(pos) < m_level)
            break;
        if (paginating(*m_context) && !firstOnly && m_level == 1)
        {
            // The first of rows kept with the next: the chain begins the next
            // page when it would not end on this one (and fits on a page).
            std::shared_ptr<ZV_ParagraphFormat> format = m_context->GetParagraphFormat(pos);
            const bool keeps = format && format->keepWithNext;
            if (keeps && !previousKept)
            {
                ZV_RichTextPaginator::PagePtr last = paginator.getLastPage();
                const int top = TopLeftAbsY() + static_cast<int>(m_height);
                int height = 0;
                if (last && !last->closed() && top > last->layoutTop() &&
                    keptRowsLeavePage(offset, index, last->GetMainTextDrawAreaHeight(), height) &&
                    height <= last->GetMainTextDrawAreaHeight())
                    paginator.CloseLastPage();
            }
            previousKept = keeps;
        }
        ORX::Smart_ptr<ZV_RichTextTableRow> row(
            new ZV_RichTextTableRow(offset, index, this, 0, static_cast<int>(m_height)));
        // A row of nothing ends the table (and is released here).
        if (row->Layout(firstOnly) < 1)
            break;
        if (paginating(*m_context) && !firstOnly)
        {
            ZV_RichTextPaginator::PagePtr end =
                paginator.FindPage(Point<kLayoutSpace>(row->BottomRightAbsX(), row->BottomRightAbsY()), true);
            ZV_RichTextPaginator::PagePtr start =
                paginator.FindPage(Point<kLayoutSpace>(row->TopLeftAbsX(), row->TopLeftAbsY()), false);
            // Rows that may split are cut between pages line by line (the
            // lines of each cell were placed on their pages already); a row
            // that may not split and reaches the next page begins that page.
            if (start && end && start->pageIndex() + 1 == end->pageIndex() && !row->CanSplitRow())
            {
                const bool atTop = row->BottomRightAbsY() - start->layoutTop() >= start->GetMainTextDrawAreaHeight();
                ZV_RichTextTableRow* header = GetHeaderRow();
                const int headerHeight =
                    !header || row->IsHeaderRow() ? 0 : static_cast<int>(header->height());
                start->SetPageEnd(*row, atTop);
                end->SetPageBegin(*row, *start, headerHeight, atTop);
            }
        }
        addChild(row);
        offset += row->length();
        if (firstOnly)
            break;
        ++index;
    }
    m_length = offset;
    // The line along the last row's foot takes room below it, as the
    // lines along the rows' tops take room in them: what follows the
    // table begins below that line.
    if (!firstOnly)
    {
        const int below = bottomLineWidth();
        if (below > 0)
        {
            m_height += static_cast<unsigned>(below);
            if (paginating(*m_context))
                paginator.UpdatePageForSegHt(*this);
        }
    }
    close();
    Finalize();
    return m_length;
}

int ZV_RichTextTable::bottomLineWidth() const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        const ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(it->get()).get<ZV_RichTextTableRow>();
        if (!row || row->height() == 0)
            continue;
        std::shared_ptr<const ZV_TableRowProps> rowProps = row->GetRowProps();
        int widest = 0;
        for (const Ptr& child : row->children())
        {
            const ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableCell>();
            std::shared_ptr<const ZV_TableCellProps> p = cell ? cell->GetCellProps() : nullptr;
            if (!p)
                continue;
            ZV_Border bottom = p->borders.bottom;
            if (bottom.style == 0 && rowProps)
                bottom = rowProps->borders.bottom;
            if (drawsLine(bottom))
                widest = std::max(widest, std::max(0, std::min(bottom.thickness(), 2000)));
        }
        return widest;
    }
    return 0;
}

void ZV_RichTextTable::AdjustRelXs_PageLayoutMode()
{
    const int remembered = m_x;
    for (const Ptr& child : m_children)
    {
        ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableRow>();
        if (!row)
            continue;
        row->AdjustRelXs_PageLayoutMode();
        if (row->relativeBegin() == 0 && row->x() != 0)
            m_x += row->x();
    }
    for (const Ptr& child : m_children)
        m_x = std::min(m_x, child->x());
    for (const Ptr& child : m_children)
        child->setX(child->x() + remembered - m_x);
}

void ZV_RichTextTable::close()
{
    if (!m_context)
        return;
    const bool pageLayout = paged(*m_context);
    // Both layouts place the cells at their edges, measured from the text's
    // left edge as the page's margin is: a table's indent (python-docx's is
    // to its first cell's text, the cell's edge its left margin before it)
    // sets the cells' text under the body text's in the editor as on pages.
    const int start = m_x;
    AdjustRelXs_PageLayoutMode();
    const int avail = static_cast<int>(GetDrawAreaWidthAvailInParent());
    const int width = static_cast<int>(m_width);
    int extra = 0;
    int over = 0;
    const bool tooWide = avail <= width;
    if (!tooWide)
        extra = avail - width;
    else
        over = width - avail;
    // Fresh from the provider: the cache may hold another level's record.
    ZV_TableRowProps props;
    m_context->provider().GetTableRowProps(GetAbsBegCharPos(), m_level, props);
    int firstRightPadding = 0;
    if (!m_children.empty() && !m_children.front()->children().empty())
    {
        const ZV_RichTextTableCell* cell =
            ZV_RichTextLayoutSegmentTypeCast(m_children.front()->children().front().get()).get<ZV_RichTextTableCell>();
        if (cell)
            firstRightPadding = cell->GetProperties()->rightPadding.width;
    }
    const bool rtl = props.rightToLeft;
    const bool atRight = (rtl && !pageLayout) || (rtl && pageLayout && props.alignment == 0) ||
                         (!rtl && pageLayout && props.alignment == 2);
    if (atRight)
    {
        const int b = !pageLayout && rtl && drawsLine(props.borders.right) ? 4 * props.borders.right.width : 0;
        m_x = (tooWide ? firstRightPadding - over : extra + firstRightPadding) - b;
    }
    else if (props.alignment == 1 && pageLayout)
        m_x = tooWide ? -(over / 2) : extra / 2;
    else if (!pageLayout && m_level == 1 && m_x < start + kContinuousRoom)
    {
        // The continuous view shows nothing left of the text's edge and
        // scrolls a left-to-right table only leftward: a table whose first
        // cell's edge (its left border) stands left of the room the view
        // keeps (a python-docx table's cell margin before the text's edge)
        // moves right to that room, so its left line stays in view. An
        // indented table keeps its place.
        m_x = start + kContinuousRoom;
    }
}

void ZV_RichTextTable::Finalize()
{
    for (const Ptr& child : m_children)
        if (ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableRow>())
            row->Finalize();
}

// ---------------------------------------------------------------- row

ZV_RichTextTableRow::ZV_RichTextTableRow(int relativeBegin, unsigned rowIndex, ZV_RichTextLayoutSegment* table, int x,
                                         int y)
    : ZV_RichTextLayoutSegment(relativeBegin, table, x, y), m_rowIndex(rowIndex), m_split(0)
{
    if (!m_context)
        return;
    std::shared_ptr<const ZV_TableRowProps> props = GetProperties();
    m_height = props->rowHeight;
    m_length = m_context->provider().GetRowLength(GetAbsBegCharPos(), static_cast<uint16_t>(nestingLevel()));
    if (!paged(*m_context))
        return;
    if (props->horizontalPositionDescriptor == 2)
    {
        ZV_RichTextPaginator::PagePtr last = m_context->paginator().getLastPage();
        const int margin = last ? static_cast<int>(last->pageProperties().leftMargin) : 0;
        if (props->absoluteHorizontalPosition != margin)
            m_x += props->absoluteHorizontalPosition - margin;
    }
    else
        m_x += props->absoluteHorizontalPosition;
}

ZV_RichTextTableRow::ZV_RichTextTableRow(int relativeBegin, ZV_RichTextLayoutSegment* table, int x, int y)
    : ZV_RichTextLayoutSegment(relativeBegin, table, x, y), m_rowIndex(0), m_split(0)
{
}

void ZV_RichTextTableRow::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTableRow(*this);
}

ZV_RichTextTable* ZV_RichTextTableRow::table() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTable>();
}

int ZV_RichTextTableRow::nestingLevel() const
{
    const ZV_RichTextTable* t = table();
    return t ? t->nestingLevel() : 1;
}

std::shared_ptr<const ZV_TableRowProps> ZV_RichTextTableRow::GetProperties() const
{
    return m_context->GetTableRowProps(GetAbsBegCharPos(), nestingLevel());
}

bool ZV_RichTextTableRow::IsHeaderRow() const
{
    return m_context && GetProperties()->headerRow;
}

ZV_RichTextTableRow* ZV_RichTextTableRow::GetHeaderRow() const
{
    const ZV_RichTextTable* t = table();
    return t ? t->GetHeaderRow() : nullptr;
}

bool ZV_RichTextTableRow::addChild(const Ptr& cell)
{
    if (!ZV_RichTextLayoutSegment::addChild(cell))
        return false;
    m_width += cell->width();
    return true;
}

ZV_RichTextTableCell* ZV_RichTextTableRow::GetCell(int x) const
{
    if (m_children.empty())
        return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->x() <= x)
            return ZV_RichTextLayoutSegmentTypeCast(it->get()).get<ZV_RichTextTableCell>();
    return ZV_RichTextLayoutSegmentTypeCast(m_children.front().get()).get<ZV_RichTextTableCell>();
}

bool ZV_RichTextTableRow::CanSplitRow() const
{
    return !GetProperties()->cannotSplit;
}

int ZV_RichTextTableRow::Layout(bool firstOnly)
{
    if (!m_context)
        return 0;
    ZV_RichTextPaginator& paginator = m_context->paginator();
    const bool pageLayout = paginating(*m_context);
    if (pageLayout)
    {
        std::shared_ptr<const ZV_TableRowProps> props = GetProperties();
        // A row of exact height moves to the next page whole when it does
        // not fit; one with a minimum height that may split breaks across
        // the pages where its text does, as LibreOffice breaks it.
        const bool setHeight = props->rowHeightRule == 0 || (props->rowHeightRule == 2 && !CanSplitRow());
        if (setHeight && paginator.IsNewPageNeeded(*this))
            LeaveColumn();
        else if (!firstOnly)
            MarkIfNewPageNeeded();
    }
    const int docLen = m_context->provider().GetDocumentLength();
    const int begin = GetAbsBegCharPos();
    for (int offset = 0; offset < m_length && begin + offset < docLen;)
    {
        ORX::Smart_ptr<ZV_RichTextTableCell> cell(
            new ZV_RichTextTableCell(offset, this, static_cast<int>(m_width), 0));
        if (!cell->Layout(firstOnly))
            break;
        addChild(cell);
        if (firstOnly || cell->length() < 1)
            break;
        offset += cell->length();
    }
    m_probedLines.clear();
    SetVertDimensions();
    if (pageLayout)
        paginator.UpdatePageForSegHt(*this);
    return m_length;
}

void ZV_RichTextTableRow::LeaveColumn()
{
    ZV_RichTextPaginator& paginator = m_context->paginator();
    // To the top of the page's next column, as a line goes there.
    if (const int shift = paginator.ShiftToNextColumn(TopLeftAbsY()))
    {
        m_y += shift;
        return;
    }
    // A row already at the top of its page stays there (and overflows it)
    // rather than leaving an empty page behind.
    ZV_RichTextPaginator::PagePtr last = paginator.getLastPage();
    if (last && TopLeftAbsY() > last->layoutTop())
        paginator.CloseLastPage();
}

void ZV_RichTextTableRow::MarkIfNewPageNeeded()
{
    ZV_RichTextPaginator& paginator = m_context->paginator();
    m_probedLines.clear();
    for (int offset = 0; offset < m_length;)
    {
        ORX::Smart_ptr<ZV_RichTextTableCell> probe(
            new ZV_RichTextTableCell(offset, this, static_cast<int>(m_width), 0));
        probe->Layout(true);
        if (paginator.IsNewPageNeeded(*probe))
        {
            // The row moves to the next column or page: what was laid out
            // for this one is not kept.
            m_probedLines.clear();
            LeaveColumn();
            return;
        }
        keepProbedLine(*probe);
        if (probe->length() < 1)
            return;
        offset += probe->length();
    }
}

void ZV_RichTextTableRow::keepProbedLine(const ZV_RichTextTableCell& probe)
{
    // A line of text, tabs and bullets comes out the same wherever it is
    // laid out; a picture's room depends on the page it lands on.
    if (probe.children().empty())
        return;
    const ZV_RichTextParagraph* paragraph =
        ZV_RichTextLayoutSegmentTypeCast(probe.children().front().get()).get<ZV_RichTextParagraph>();
    if (!paragraph || paragraph->children().size() != 1 || paragraph->lineWidth() < 0)
        return;
    const Ptr& line = paragraph->children().front();
    if (!ZV_RichTextLayoutSegmentTypeCast(line.get()).get<ZV_RichTextLine>())
        return;
    for (const Ptr& leaf : line->children())
        if (ZV_RichTextLayoutSegmentTypeCast(leaf.get()).pictureRectangle)
            return;
    m_probedLines.push_back(ProbedLine{paragraph->GetAbsBegCharPos(), paragraph->lineWidth(), line});
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextTableRow::takeProbedLine(int position, int width)
{
    for (ProbedLine& probed : m_probedLines)
        if (probed.position == position && probed.line)
        {
            Ptr line;
            if (probed.width == width)
                line = probed.line;
            probed.line.release();
            return line;
        }
    return Ptr();
}

void ZV_RichTextTableRow::SetVertDimensions()
{
    std::shared_ptr<const ZV_TableRowProps> props = GetProperties();
    if (props->rowHeightRule != 0)
        for (const Ptr& child : m_children)
            if (const ZV_RichTextTableCell* cell =
                    ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableCell>())
                m_height = std::max(m_height, cell->GetMinHeightNeeded());
    if (paged(*m_context) && m_split && (props->rowHeightRule == 0 || props->rowHeightRule == 2) &&
        !m_places.empty())
    {
        const int64_t repeated = int64_t(m_places.size()) * m_places.front().Height();
        const int64_t rest = int64_t(m_height) - repeated;
        if (rest < int64_t(props->rowHeight))
            m_height += static_cast<unsigned>(int64_t(props->rowHeight) - rest);
    }
}

void ZV_RichTextTableRow::AppendHeaderRow(const Point<kLayoutSpace>& a, const Point<kLayoutSpace>& b)
{
    m_split = 1;
    const Rectangle<kLayoutSpace> place(a, b);
    // Every cell of a row crossing onto a page asks for the same copy; cells
    // split at different pages ask in any order, so each place counts once.
    if (std::find(m_places.begin(), m_places.end(), place) != m_places.end())
        return;
    if (!CanSplitRow())
        ReformatYPosOfAddedChildren(b.y - a.y);
    m_places.push_back(place);
}

void ZV_RichTextTableRow::ReformatYPosOfAddedChildren(int dy)
{
    for (const Ptr& cell : m_children)
        for (const Ptr& child : cell->children())
            child->setY(child->y() + dy);
}

unsigned ZV_RichTextTableRow::AbsBoundingBoxHeight() const
{
    unsigned h = m_height;
    for (const Ptr& cell : m_children)
        h = std::max(h, cell->height());
    return h;
}

Rectangle<kLayoutSpace> ZV_RichTextTableRow::AbsBoundingBox() const
{
    return Rectangle<kLayoutSpace>(Point<kLayoutSpace>(TopLeftAbsX(), TopLeftAbsY()), static_cast<int>(m_width),
                                   static_cast<int>(AbsBoundingBoxHeight()));
}

void ZV_RichTextTableRow::Finalize()
{
    std::shared_ptr<const ZV_TableRowProps> props = m_context ? GetProperties() : nullptr;
    for (const Ptr& child : m_children)
    {
        ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableCell>();
        if (!cell)
            continue;
        cell->Finalize();
        if (props && props->rightToLeft)
            cell->setX(static_cast<int>(m_width) - static_cast<int>(cell->width()) - cell->x());
    }
}

void ZV_RichTextTableRow::AdjustRelXs_PageLayoutMode()
{
    if (m_children.empty())
        return;
    const int first = m_children.front()->x();
    if (first == 0)
        return;
    m_x += first;
    for (const Ptr& cell : m_children)
        cell->setX(cell->x() - first);
}

// ---------------------------------------------------------------- cell

ZV_RichTextTableCell::ZV_RichTextTableCell(int relativeBegin, ZV_RichTextLayoutSegment* row, int x, int y)
    : ZV_RichTextLayoutSegment(relativeBegin, row, x, y), m_mergedAbove(nullptr), m_shapesBottom(0)
{
    if (!m_context)
        return;
    m_length = m_context->provider().GetCellLength(GetAbsBegCharPos(), static_cast<uint16_t>(nestingLevel()));
    m_x = GetProperties()->leftEdge;
}

void ZV_RichTextTableCell::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTableCell(*this);
}

ZV_RichTextTableRow* ZV_RichTextTableCell::row() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableRow>();
}

int ZV_RichTextTableCell::nestingLevel() const
{
    const ZV_RichTextTableRow* r = row();
    return r ? r->nestingLevel() : 1;
}

std::shared_ptr<const ZV_TableCellProps> ZV_RichTextTableCell::GetProperties() const
{
    return m_context->GetTableCellProps(GetAbsBegCharPos(), nestingLevel());
}

unsigned ZV_RichTextTableCell::DrawAreaWidth() const
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    const int w = span16(p->leftEdge, p->rightEdge) - p->leftPadding.width - p->rightPadding.width;
    return static_cast<unsigned>(std::max(w, 0));
}

bool ZV_RichTextTableCell::addChild(const Ptr& child)
{
    if (!ZV_RichTextLayoutSegment::addChild(child))
        return false;
    // A paragraph pushed to the next page moved down: the cell reaches its
    // bottom, not only the sum of the heights.
    const int64_t bottom = int64_t(child->y()) + child->height();
    m_height = static_cast<unsigned>(std::max<int64_t>(int64_t(m_height) + child->height(), bottom));
    return true;
}

bool ZV_RichTextTableCell::Layout(bool firstOnly)
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    m_width = static_cast<unsigned>(std::max(0, p->rightEdge - p->leftEdge));
    if (firstOnly)
        return LayoutContents(true);
    if (p->verticallyMerged && !(p->firstInMergedSet && p->lastInMergedSet))
    {
        bool result = true;
        if (p->lastInMergedSet && !p->firstInMergedSet)
            if (ZV_RichTextTableCell* visible = GetVisibleCellAbove())
            {
                // Only the first cell of the merge waits for its last one:
                // any other cell above (a damaged file's merge without a
                // first) was laid out in its own row already.
                std::shared_ptr<const ZV_TableCellProps> q = visible->GetProperties();
                if (q && q->verticallyMerged && q->firstInMergedSet && !q->lastInMergedSet)
                    result = visible->LayoutContents(false);
            }
        if (p->firstInMergedSet)
            return result;
        if (!result)
            return false;
    }
    return LayoutContents(false);
}

bool ZV_RichTextTableCell::LayoutContents(bool firstOnly)
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    if (p->verticallyMerged && !p->firstInMergedSet)
    {
        setHidden(true);
        SetMergedNeighborAbove();
    }
    // Laid out again (the first cell of a merge waits): start afresh.
    releaseChildren();
    m_shapesBottom = 0;
    const int left = p->leftPadding.width;
    m_height = static_cast<unsigned>(cellTopInset(*this, *p));
    const int avail = std::max(0, span16(p->leftEdge, p->rightEdge) - p->rightPadding.width - left);
    ZV_iRichTextProvider& provider = m_context->provider();
    const int docLen = provider.GetDocumentLength();
    const int begin = GetAbsBegCharPos();
    const int level = nestingLevel();
    int offset = 0;
    while (offset < m_length && begin + offset < docLen)
    {
        Ptr child;
        int length = 0;
        if (provider.GetTableNestingLevel(begin + offset) > level)
        {
            ORX::Smart_ptr<ZV_RichTextTable> table(new ZV_RichTextTable(offset, this, left, static_cast<int>(m_height),
                                                                        static_cast<uint16_t>(level + 1)));
            length = table->Layout(firstOnly);
            child = table;
        }
        else
        {
            const int top = static_cast<int>(m_height);
            ORX::Smart_ptr<ZV_RichTextParagraph> paragraph(new ZV_RichTextParagraph(offset, this, left, top));
            length = static_cast<int>(paragraph->Layout(static_cast<unsigned>(avail), firstOnly));
            child = paragraph;
            if (length > 0)
                m_shapesBottom = std::max(m_shapesBottom, anchoredShapesBottom(offset, length, top));
        }
        if (length < 1)
            break;
        addChild(child);
        offset += length;
        if (firstOnly)
            break;
    }
    m_height = static_cast<unsigned>(std::max<int64_t>(m_height, m_shapesBottom));
    m_height += static_cast<unsigned>(std::max<int>(0, p->bottomPadding.width));
    return offset == m_length;
}

int64_t ZV_RichTextTableCell::anchoredShapesBottom(int offset, int length, int y) const
{
    if (!m_context)
        return 0;
    const int begin = GetAbsBegCharPos() + offset;
    ZV_iRichTextProvider& provider = m_context->provider();
    // A shape is anchored at a drawn-object character (0x08): a paragraph
    // without one holds none, and the anchors are not looked up for it.
    bool marked = false;
    unsigned short text[256];
    for (int at = 0; at < length && !marked;)
    {
        const int copied = provider.CopyText(begin + at, text, std::min(length - at, 256));
        if (copied < 1)
            break;
        marked = std::find(text, text + copied, static_cast<unsigned short>(0x08)) != text + copied;
        at += copied;
    }
    if (!marked)
        return 0;
    std::vector<ZV_ShapeAnchor> anchors;
    provider.GetShapeAnchorsIn(begin, begin + length, anchors);
    int64_t bottom = 0;
    for (const ZV_ShapeAnchor& anchor : anchors)
        if (anchor.vertical == ZV_ShapeAnchor::kColumnOrParagraph)
            bottom = std::max<int64_t>(bottom, int64_t(y) + std::min<int32_t>(anchor.bottom, kMaxShapeDrop));
    return bottom;
}

int ZV_RichTextTableCell::topInset() const
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    return p ? cellTopInset(*this, *p) : 0;
}

int ZV_RichTextTableCell::bottomInset() const
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    return p ? cellBottomInset(*this, *p) : 0;
}

unsigned ZV_RichTextTableCell::GetVisibleTextHeight() const
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    if (p->verticallyMerged && !p->firstInMergedSet)
        return m_mergedAbove ? m_mergedAbove->GetVisibleTextHeight() : 0;
    unsigned sum = 0;
    int64_t bottom = m_shapesBottom;
    for (const Ptr& child : m_children)
    {
        sum += child->height();
        bottom = std::max(bottom, int64_t(child->y()) + child->height());
    }
    const int64_t extent = bottom - cellTopInset(*this, *p);
    return static_cast<unsigned>(std::max<int64_t>(sum, extent));
}

unsigned ZV_RichTextTableCell::GetSumOfHtsOfRowsAboveInThisMergedSet() const
{
    if (!m_mergedAbove)
        return 0;
    const ZV_RichTextTableRow* above = m_mergedAbove->row();
    return m_mergedAbove->GetSumOfHtsOfRowsAboveInThisMergedSet() + (above ? above->height() : 0);
}

unsigned ZV_RichTextTableCell::GetMinHeightNeeded() const
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    const int64_t paddings = int64_t(cellTopInset(*this, *p)) + std::max<int>(0, p->bottomPadding.width);
    int64_t h = 0;
    if (p->verticallyMerged && !(p->firstInMergedSet && p->lastInMergedSet))
    {
        if (p->lastInMergedSet)
            h = std::max<int64_t>(0, int64_t(GetVisibleTextHeight()) - GetSumOfHtsOfRowsAboveInThisMergedSet());
    }
    else
        h = GetVisibleTextHeight();
    return static_cast<unsigned>(paddings + h);
}

ZV_RichTextTableCell* ZV_RichTextTableCell::neighbour(int step) const
{
    const ZV_RichTextTableRow* r = row();
    const ZV_RichTextTable* t = r ? r->table() : nullptr;
    if (!t || (step < 0 && r->rowIndex() == 0))
        return nullptr;
    const ZV_RichTextTableRow* other = t->GetRow(r->rowIndex() + static_cast<unsigned>(step));
    return other ? other->GetCell(m_x) : nullptr;
}

ZV_RichTextTableCell* ZV_RichTextTableCell::GetNeighborAbove() const
{
    return neighbour(-1);
}

ZV_RichTextTableCell* ZV_RichTextTableCell::GetNeighborBelow() const
{
    return neighbour(1);
}

ZV_RichTextTableCell* ZV_RichTextTableCell::GetVisibleCellAbove() const
{
    ZV_RichTextTableCell* c = GetNeighborAbove();
    // Each step goes one row up: the walk ends.
    while (c && (c->hidden() || (c->row() && c->row()->hidden())))
        c = c->GetNeighborAbove();
    return c;
}

ZV_RichTextTableCell* ZV_RichTextTableCell::GetVisibleCellBelow() const
{
    ZV_RichTextTableCell* c = GetNeighborBelow();
    while (c && (c->hidden() || (c->row() && c->row()->hidden())))
        c = c->GetNeighborBelow();
    return c;
}

void ZV_RichTextTableCell::SetMergedNeighborAbove()
{
    ZV_RichTextTableCell* above = GetNeighborAbove();
    m_mergedAbove = above && above->x() == m_x ? above : nullptr;
}

void ZV_RichTextTableCell::UpdateHeightOfVisibleCellInMergedSet(unsigned height)
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    if (p->firstInMergedSet || !m_mergedAbove)
        m_height += height;
    else
        m_mergedAbove->UpdateHeightOfVisibleCellInMergedSet(height);
}

bool ZV_RichTextTableCell::GetAbsTextRect(Rectangle<kLayoutSpace>& rect) const
{
    if (m_children.empty())
        return false;
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    const ZV_RichTextLayoutSegment& first = *m_children.front();
    const int w = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(m_width) - p->rightPadding.width -
                                                             p->leftPadding.width));
    const int h = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(m_height) - p->bottomPadding.width -
                                                             cellTopInset(*this, *p)));
    rect = Rectangle<kLayoutSpace>(Point<kLayoutSpace>(first.TopLeftAbsX(), first.TopLeftAbsY()), w, h);
    return true;
}

void ZV_RichTextTableCell::Finalize()
{
    std::shared_ptr<const ZV_TableCellProps> p = GetProperties();
    const ZV_RichTextTableRow* r = row();
    const unsigned rowHeight = r ? r->height() : m_height;
    if (p->verticallyMerged && !p->firstInMergedSet)
        UpdateHeightOfVisibleCellInMergedSet(rowHeight);
    m_height = rowHeight;
    // Vertical alignment of an unmerged cell: the free space goes above
    // (bottom) or is shared (centre).
    if (p->verticallyMerged || p->verticalAlignment == 0 || m_children.empty())
        return;
    const int64_t used = int64_t(GetVisibleTextHeight()) + cellTopInset(*this, *p) + std::max<int>(0, p->bottomPadding.width);
    const int64_t free = int64_t(m_height) - used;
    if (free <= 0)
        return;
    const int dy = static_cast<int>(p->verticalAlignment == 1 ? free / 2 : free);
    for (const Ptr& child : m_children)
        child->setY(child->y() + dy);
}

} // namespace RTEngine
} // namespace ORX
