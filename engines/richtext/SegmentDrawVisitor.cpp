/*
 * Walks a layout tree and paints what falls within a visible rectangle. Containers pass the
 * visitor on to their children, while leaves are handed to the view if some part of them shows.
 * Backgrounds go down before the children and borders after them, so the order of calls within a
 * visit decides what covers what. Table cells and repeated header rows go on with a new visitor
 * whose visible rectangle is narrowed to their own area, so nested content is clipped step by
 * step. Repeated headers also rely on a vertical offset kept in the view, which is set around
 * their drawing.
 */
#include "engines/richtext/SegmentDrawVisitor.h"

#include "engines/richtext/DocSubComponentView.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iDevice.h"

namespace ORX {
namespace RTEngine {

SegmentDrawVisitor::SegmentDrawVisitor(ZV_iDevice& device, DocSubComponentView& view, bool pages,
                                       const Rectangle<kViewSpace>& visible, bool inTable)
    : m_device(device), m_view(view), m_visible(visible), m_inTable(inTable), m_pages(pages)
{
}

// Only the direct parent's hidden state is looked at here; deeper content of a hidden container is
// not reached, since the container's own visit stops first.
Rectangle<kViewSpace> SegmentDrawVisitor::visible_rect(const ZV_RichTextLayoutSegment& segment) const
{
    if ((segment.parent() && segment.parent()->IsHidden()) || segment.IsHidden() || segment.hidden())
        return Rectangle<kViewSpace>();
    return m_view.segmentViewRect(segment, segment.IsInTable()).commonRectangle(m_visible);
}

// A segment without width or height counts as not visible even when it lies inside the visible
// rectangle, which is why visitParagraph treats framed and empty paragraphs apart.
bool SegmentDrawVisitor::isVisible(const ZV_RichTextLayoutSegment& segment) const
{
    const Rectangle<kViewSpace> r = visible_rect(segment);
    return r.Width() != 0 && r.Height() != 0;
}

void SegmentDrawVisitor::visitContainer(ZV_RichTextLayoutSegment& segment)
{
    if (!isVisible(segment))
        return;
    // The children may be dropped while drawn (a window grown by a leaf):
    // walk a copy.
    const ZV_RichTextLayoutSegment::Children children = segment.children();
    for (const ZV_RichTextLayoutSegment::Ptr& child : children)
        child->visit(*this);
}

void SegmentDrawVisitor::visitDocWorkingSet(ZV_RichTextDocWorkingSet& segment)
{
    visitContainer(segment);
}

void SegmentDrawVisitor::visitLine(ZV_RichTextLine& segment)
{
    visitContainer(segment);
}

void SegmentDrawVisitor::visitTable(ZV_RichTextTable& segment)
{
    visitContainer(segment);
}

void SegmentDrawVisitor::visitParagraph(ZV_RichTextParagraph& segment)
{
    std::shared_ptr<ZV_ParagraphFormat> format = segment.context()->GetParagraphFormat(segment.GetAbsBegCharPos());
    const bool bordered = format && format->borders.any();
    const bool shaded = format && format->shaded;
    // A framed paragraph takes no room: its lines say whether they show.
    const bool framed = segment.height() == 0 && !segment.children().empty() && !segment.IsHidden() &&
                        !segment.hidden() && !(segment.parent() && segment.parent()->IsHidden());
    // A framed paragraph is entered without a test of its own rectangle, because its zero height
    // would fail isVisible and its lines would be lost.
    if (framed || isVisible(segment))
    {
        if (shaded)
            m_view.DrawParagraphShading(m_device, segment, *format, m_visible, m_inTable);
        const ZV_RichTextLayoutSegment::Children children = segment.children();
        for (const ZV_RichTextLayoutSegment::Ptr& child : children)
            child->visit(*this);
    }
    else if (!(bordered || shaded) || (segment.parent() && segment.parent()->IsHidden()) || segment.IsHidden() ||
             segment.hidden())
        return;
    else
    {
        // An empty paragraph has no width but may carry borders (the rule
        // under a header) or shading (a band of colour): it is drawn when it
        // lies within the visible rows.
        const Rectangle<kViewSpace> r = m_view.segmentViewRect(segment, segment.IsInTable());
        // Only the rows are compared, as the width may be zero. Touching an edge is enough: with
        // visible rows 0 to 500, a paragraph whose top is at 500 is still drawn and one at 501 is
        // not.
        if (r.bottom < m_visible.top || r.top > m_visible.bottom)
            return;
        if (shaded)
            m_view.DrawParagraphShading(m_device, segment, *format, m_visible, m_inTable);
    }
    if (bordered)
        m_view.DrawParagraphBorders(m_device, segment, *format, m_visible, m_inTable);
}

void SegmentDrawVisitor::visitLineRectangle(ZV_RichTextLineRectangle& segment)
{
    if (isVisible(segment))
        m_view.Draw(m_device, segment, m_inTable);
}

void SegmentDrawVisitor::visitTabRectangle(ZV_RichTextTabRectangle& segment)
{
    if (isVisible(segment))
        m_view.Draw(m_device, segment, m_inTable);
}

void SegmentDrawVisitor::visitBulletRectangle(ZV_RichTextBulletRectangle& segment)
{
    if (isVisible(segment))
        m_view.Draw(m_device, segment, m_inTable);
}

void SegmentDrawVisitor::visitPictureRectangle(ZV_RichTextPictureRectangle& segment)
{
    if (!isVisible(segment))
        return;
    // A floating picture is drawn by its anchor, not in its line.
    std::shared_ptr<const ZV_PictureProperties> picture =
        segment.context()->GetPictureProperties(segment.GetAbsBegCharPos());
    // Leaving here also skips the borders below. A picture without properties is still drawn, but
    // gets no borders.
    if (picture && picture->floating)
        return;
    m_view.Draw(m_device, segment, m_inTable);
    if (picture)
        m_view.DrawBorders(m_device, segment, picture->borders, m_visible, m_inTable);
}

// The colour is written in either case; the result tells whether it is to be used.
bool SegmentDrawVisitor::GetCurrentShadingColor(const ZV_TableCellProps& cell, ZV_Color& color)
{
    color = cell.shadingColor;
    return cell.hasShading;
}

// Works in two steps whose order matters: the row's sides come first, and the gridline replaces
// only what is still without a line. A cell side of style 0 over a row side of style 1 ends as the
// row's; if the row has 0 too, it becomes the gridline, or stays 0 when the paginator is on.
void SegmentDrawVisitor::updateCellBorder(ZV_BorderSet& borders, const ZV_RichTextTableCell& cell) const
{
    const ZV_RichTextTableRow* row = cell.row();
    std::shared_ptr<const ZV_TableRowProps> rowProps = row ? row->GetRowProps() : nullptr;
    if (rowProps)
    {
        if (borders.top.style == 0)
            borders.top = rowProps->borders.top;
        if (borders.left.style == 0)
            borders.left = rowProps->borders.left;
        if (borders.bottom.style == 0)
            borders.bottom = rowProps->borders.bottom;
        if (borders.right.style == 0)
            borders.right = rowProps->borders.right;
    }
    if (m_view.layout().paginator().isOn())
        return;
    const ZV_RichTextPaginator::ZV_PageGraphics& g = m_view.pageGraphics();
    const ZV_Border grid(g.borderWidth, g.borderStyle, g.borderColor);
    // Style 253 counts as set in the step above, so the row's side does not replace it, but here
    // it gives way to the gridline as style 0 does.
    for (ZV_Border* side : {&borders.top, &borders.right, &borders.bottom, &borders.left})
        if (side->style == 0 || side->style == 253)
            *side = grid;
}

void SegmentDrawVisitor::visitTableCell(ZV_RichTextTableCell& segment)
{
    if (!isVisible(segment))
        return;
    std::shared_ptr<const ZV_TableCellProps> props = segment.GetCellProps();
    ZV_BorderSet borders;
    if (props)
    {
        ZV_Color shading;
        if (GetCurrentShadingColor(*props, shading))
            m_view.DrawShading(m_device, segment, shading, m_visible, true);
        borders = props->borders;
    }
    // Runs without cell properties as well: the default border set is then filled from the row and
    // the gridline.
    updateCellBorder(borders, segment);
    const ZV_RichTextLayoutSegment::Children children = segment.children();
    for (const ZV_RichTextLayoutSegment::Ptr& child : children)
    {
        // The vertical offset is added in layout space, before the conversion, and the table's
        // horizontal offset in view space, after it. Without the vertical one, a cell of a
        // repeated header would clip its content to the place of the original row.
        const Rectangle<kViewSpace> area =
            m_view.convertToView(segment.GetAbsTextRect(*child).shift(0, m_view.verticalDrawingOffset()))
                .shift(m_view.getTableHorizontalOffset(), 0)
                .commonRectangle(m_visible);
        SegmentDrawVisitor inner(m_device, m_view, m_pages, area, true);
        child->visit(inner);
    }
    // Borders come after the content and are clipped to the whole visible rectangle, not to the
    // area of one child.
    m_view.DrawBorders(m_device, segment, borders, m_visible, true);
}

void SegmentDrawVisitor::visitTableRow(ZV_RichTextTableRow& segment)
{
    if (!isVisible(segment))
        return;
    const ZV_RichTextLayoutSegment::Children children = segment.children();
    for (const ZV_RichTextLayoutSegment::Ptr& child : children)
        child->visit(*this);
    ZV_RichTextTable* table = segment.table();
    // Repeats are drawn as part of the row that carries them, so they appear only when that row
    // itself is visible.
    if (!segment.repeatsHeader() || !table || !table->GetHeaderRow())
        return;
    const int b = table->TopLeftAbsY();
    for (const Rectangle<kLayoutSpace>& place : segment.repeatPlaces())
    {
        const Rectangle<kViewSpace> area =
            m_view.convertToView(place).shift(m_view.getTableHorizontalOffset(), 0).commonRectangle(m_visible);
        // The place is cleared first, so that the header is not painted over what was drawn there
        // before.
        m_device.EraseBox(area);
        // The offset moves the table's top to the place's top: with the table at 100 and the place
        // at 1500 it is 1400, and a cell laid out at 120 is clipped at 1520.
        m_view.setVerticalDrawingOffset(place.top - b);
        SegmentDrawVisitor inner(m_device, m_view, m_pages, area, true);
        table->GetHeaderRow()->visit(inner);
        // The view outlives this visitor, so the offset goes back to 0; otherwise the rows that
        // follow would be drawn displaced.
        m_view.setVerticalDrawingOffset(0);
    }
}

} // namespace RTEngine
} // namespace ORX
