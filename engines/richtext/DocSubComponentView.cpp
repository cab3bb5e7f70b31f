#include "engines/richtext/DocSubComponentView.h"

#include <algorithm>
#include <cmath>

#include "engines/richtext/DocumentView.h"
#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_PictureBase.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/ZV_iRichTextProvider.h"
#include "engines/wordprocessing/model/SC_Runs.h"

namespace ORX {
namespace RTEngine {

DocSubComponentView::DocSubComponentView(DocumentView& owner, ZV_DomAdapter& adapter,
                                         ZV_iRichTextProvider& provider, ZV_RichTextPaginator& paginator,
                                         const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                         const ORX::Smart_ptr<ZV_FontFactory>& fonts,
                                         ZV_RichTextLayout::TextStoryEnum story)
    : m_transformation(mapper), m_layout(new ZV_RichTextLayout(adapter, provider, paginator, mapper, fonts, story)),
      m_provider(provider), m_tableOffset(0), m_verticalOffset(0), m_owner(owner), m_adapter(adapter)
{
}

DocSubComponentView::~DocSubComponentView()
{
    delete m_layout;
}

const Rectangle<kViewSpace>& DocSubComponentView::view_rect() const
{
    return m_owner.view_rect();
}

int DocSubComponentView::getTableScrollLimitLeft()
{
    const int pixels = m_layout->context()->HorizontalTwipsToPixels(m_layout->getMaxTableWidthToLeft(), false);
    return std::max(0, pixels + 10 - ViewWidth());
}

int DocSubComponentView::getTableScrollLimitRight()
{
    const int pixels = m_layout->context()->HorizontalTwipsToPixels(m_layout->getMaxTableWidthToRight(), false);
    return std::max(0, pixels + 10 - ViewWidth());
}

bool DocSubComponentView::IsPointInAvailView(const Point<kViewSpace>& p, const Rectangle<kViewSpace>& avail)
{
    return avail.top <= p.y && p.y <= avail.bottom;
}

Rectangle<kViewSpace> DocSubComponentView::GetBorderedRectInAvailView(const Rectangle<kViewSpace>& r,
                                                                      const Rectangle<kViewSpace>& avail)
{
    Rectangle<kViewSpace> out = r;
    if (out.top < avail.top)
        out.top = avail.top;
    if (out.bottom > avail.bottom)
        out.bottom = avail.bottom;
    if (out.bottom < out.top)
        out.bottom = out.top;
    return out;
}

Rectangle<kViewSpace> DocSubComponentView::segmentViewRect(const ZV_RichTextLayoutSegment& segment,
                                                           bool inTable) const
{
    Rectangle<kViewSpace> r = convertToView(segment.AbsBoundingBox().shift(0, m_verticalOffset));
    if (inTable)
        r = r.shift(m_tableOffset, 0);
    return r;
}

std::vector<Rectangle<kViewSpace>> DocSubComponentView::segmentViewRectsByPage(const ZV_RichTextLayoutSegment& segment,
                                                                             bool inTable) const
{
    const ZV_RichTextTableCell* cell =
        ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(&segment)).get<ZV_RichTextTableCell>();
    return boxViewRectsByPage(segment.AbsBoundingBox(), inTable, cell);
}

namespace {

// Where the part of cell's row between top and bottom (layout space, lines
// moved down by offset) ends: the lowest text bottom of each of the row's
// cells there (a line's, or below a paragraph's last line, other than the
// cell's last, its space after), below it that cell's bottom padding and
// line; 0 when no line stands there. A row whose minimum height reaches
// past the part fills it to bottom.
int rowPartEnd(const ZV_RichTextTableCell& cell, int top, int bottom, int offset)
{
    const ZV_RichTextTableRow* row = cell.row();
    if (!row)
        return 0;
    // A row of a minimum height not reached there fills the part.
    std::shared_ptr<const ZV_TableRowProps> props = row->GetRowProps();
    if (props && props->rowHeightRule == 2 &&
        int64_t(row->AbsBoundingBox().top) + offset + props->rowHeight >= bottom)
        return bottom;
    int64_t end = 0;
    for (const ZV_RichTextLayoutSegment::Ptr& child : row->children())
    {
        const ZV_RichTextTableCell* each = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableCell>();
        if (!each)
            continue;
        int64_t lowest = 0;
        std::vector<const ZV_RichTextLayoutSegment*> open(1, each);
        while (!open.empty())
        {
            const ZV_RichTextLayoutSegment* segment = open.back();
            open.pop_back();
            if (ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(segment))
                    .get<ZV_RichTextLine>())
            {
                const Rectangle<kLayoutSpace> line = segment->AbsBoundingBox().shift(0, offset);
                if (line.top < top || line.bottom > bottom || line.bottom <= line.top)
                    continue;
                int64_t below = line.bottom;
                const ZV_RichTextLayoutSegment* paragraph = segment->parent();
                if (paragraph && !paragraph->children().empty() && paragraph->children().back().get() == segment &&
                    paragraph->parent() && paragraph->parent()->children().back().get() != paragraph)
                    below = std::max<int64_t>(
                        below, std::min(bottom, paragraph->AbsBoundingBox().shift(0, offset).bottom));
                lowest = std::max(lowest, below);
                continue;
            }
            for (const ZV_RichTextLayoutSegment::Ptr& inner : segment->children())
                open.push_back(inner.get());
        }
        if (lowest > 0)
            end = std::max<int64_t>(end, lowest + each->bottomInset());
    }
    return static_cast<int>(std::min<int64_t>(end, bottom));
}

} // namespace

std::vector<Rectangle<kViewSpace>> DocSubComponentView::boxViewRectsByPage(const Rectangle<kLayoutSpace>& laidOut,
                                                                         bool inTable,
                                                                         const ZV_RichTextTableCell* cell) const
{
    const Rectangle<kLayoutSpace> box = laidOut.shift(0, m_verticalOffset);
    auto whole = [&]() {
        Rectangle<kViewSpace> r = convertToView(box);
        return inTable ? r.shift(m_tableOffset, 0) : r;
    };
    std::vector<Rectangle<kViewSpace>> out;
    const ZV_RichTextPaginator& paginator = m_layout->paginator();
    ZV_RichTextPaginator::PagePtr first, last;
    if (paginator.isOn() && m_layout->context()->storyKind() == ZV_RichTextLayoutContext::kMainTextStory &&
        box.Height() > 0)
    {
        first = paginator.FindPage(Point<kLayoutSpace>(box.left, box.top), false);
        last = paginator.FindPage(Point<kLayoutSpace>(box.left, box.bottom), true);
    }
    if (!first || !last || last->pageIndex() < first->pageIndex() ||
        (last == first && first->columnAt(box.top, false) == first->columnAt(box.bottom, true)))
    {
        out.push_back(whole());
        return out;
    }
    // Each page shows the part of the box within its band, each column
    // the part within its own.
    for (int i = first->pageIndex(); i <= last->pageIndex(); ++i)
    {
        ZV_RichTextPaginator::PagePtr page = paginator.getPage(i);
        if (!page)
            continue;
        for (const std::pair<int, int>& band : page->columnBands())
        {
            const int columnTop = band.first;
            const int columnBottom = band.second;
            const int top = std::max(box.top, columnTop);
            int bottom = std::min(std::min(box.bottom, columnBottom), page->layoutTop() + page->contentHeight());
            if (bottom <= top)
                continue;
            // A part of a split row the row goes on from.
            if (cell && box.bottom > bottom)
            {
                const int end = rowPartEnd(*cell, top, bottom, m_verticalOffset);
                if (end > top)
                    bottom = end;
            }
            // Converted through this page: a band's ends belong to it.
            const Rectangle<kPaginatedSpace> onPage(
                page->convertAbsToPaginated(Point<kLayoutSpace>(box.left, top)),
                page->convertAbsToPaginated(Point<kLayoutSpace>(box.right, bottom), true));
            Rectangle<kViewSpace> r = m_transformation.convertTwipsToScreen(onPage);
            if (inTable)
                r = r.shift(m_tableOffset, 0);
            out.push_back(r);
        }
    }
    if (out.empty())
        out.push_back(whole());
    return out;
}

void DocSubComponentView::Draw(ZV_iDevice& device, ZV_RichTextBulletRectangle& leaf, bool inTable)
{
    std::shared_ptr<ZV_ParagraphFormat> format = leaf.context()->GetParagraphFormat(leaf.GetAbsBegCharPos());
    if (!format || !format->bullet)
        return;
    const Point<kLayoutSpace> base = leaf.AbsBaseLinePoint();
    Point<kViewSpace> p = convertToView(Point<kLayoutSpace>(base.x + leaf.getBulletOffset(), base.y + m_verticalOffset));
    if (inTable)
        p.x += m_tableOffset;
    device.DrawBullet(*format->bullet, p);
}

void DocSubComponentView::DrawShading(ZV_iDevice& device, const ZV_RichTextLayoutSegment& segment,
                                      const ZV_Color& color, const Rectangle<kViewSpace>& avail, bool inTable)
{
    for (const Rectangle<kViewSpace>& r : segmentViewRectsByPage(segment, inTable))
        device.DrawShade(GetBorderedRectInAvailView(r, avail), color);
}

void DocSubComponentView::DrawBorders(ZV_iDevice& device, const ZV_RichTextLayoutSegment& segment,
                                      const ZV_iBorderSet& borders, const Rectangle<kViewSpace>& avail, bool inTable)
{
    for (const Rectangle<kViewSpace>& r : segmentViewRectsByPage(segment, inTable))
    {
        const Point<kViewSpace> topLeft(r.left, r.top);
        const Point<kViewSpace> topRight(r.right, r.top);
        const Point<kViewSpace> bottomRight(r.right, r.bottom);
        const Point<kViewSpace> bottomLeft(r.left, r.bottom);
        auto drawn = [](const ZV_Border& b) { return b.style != 0 && b.style != 253; };
        const ZV_Border top = borders.GetBorder_Top();
        if (drawn(top) && IsPointInAvailView(topLeft, avail))
            device.DrawBorder(topLeft, topRight, top, ZV_iDevice::kBorderTop);
        const ZV_Border right = borders.GetBorder_Right();
        if (drawn(right))
            device.DrawBorder(topRight, bottomRight, right, ZV_iDevice::kBorderRight);
        const ZV_Border bottom = borders.GetBorder_Bottom();
        if (drawn(bottom) && IsPointInAvailView(bottomRight, avail))
            device.DrawBorder(bottomRight, bottomLeft, bottom, ZV_iDevice::kBorderBottom);
        const ZV_Border left = borders.GetBorder_Left();
        if (drawn(left))
            device.DrawBorder(bottomLeft, topLeft, left, ZV_iDevice::kBorderLeft);
    }
}

Rectangle<kLayoutSpace> DocSubComponentView::paragraphBox(const ZV_RichTextParagraph& paragraph,
                                                          const ZV_ParagraphFormat& format)
{
    const ZV_BorderSet& b = format.borders;
    Rectangle<kLayoutSpace> whole = paragraph.AbsBoundingBox();
    // A frame that takes no room stands over its lines' height.
    if (paragraph.height() == 0 && paragraph.frameHeight() > 0)
        whole.bottom = whole.top + paragraph.frameHeight();
    // The lines' room: the paragraph starts at the column's left edge.
    const int lineWidth = paragraph.lineWidth() >= 0 ? paragraph.lineWidth() : whole.Width();
    Rectangle<kLayoutSpace> box = whole;
    box.left = whole.left + format.leadingIndent - (b.left.drawn() ? b.left.space + b.left.thickness() / 2 : 0);
    box.right = whole.left + lineWidth + (b.right.drawn() ? b.right.space + b.right.thickness() / 2 : 0);
    // The space the layout put before and after the text stands outside
    // the box. A paragraph that shares its borders with the one before or
    // after has no line there: its sides run on through its spacing.
    const bool bordered = b.any();
    if (paragraph.borderAbove() > 0)
        box.top = whole.top + paragraph.spaceAbove() + b.top.thickness() / 2;
    else if (!bordered)
        box.top = whole.top + paragraph.spaceAbove();
    if (paragraph.borderBelow() > 0)
        box.bottom = whole.bottom - paragraph.spaceBelow() - b.bottom.thickness() / 2;
    else if (!bordered)
        box.bottom = whole.bottom - paragraph.spaceBelow();
    return box;
}

void DocSubComponentView::DrawParagraphShading(ZV_iDevice& device, const ZV_RichTextParagraph& paragraph,
                                               const ZV_ParagraphFormat& format, const Rectangle<kViewSpace>& avail,
                                               bool inTable)
{
    const Rectangle<kLayoutSpace> box = paragraphBox(paragraph, format);
    if (box.bottom <= box.top || box.right <= box.left)
        return;
    for (const Rectangle<kViewSpace>& r : boxViewRectsByPage(box, inTable))
        device.DrawShade(GetBorderedRectInAvailView(r, avail), format.shadingColor);
}

void DocSubComponentView::DrawParagraphBorders(ZV_iDevice& device, const ZV_RichTextParagraph& paragraph,
                                               const ZV_ParagraphFormat& format, const Rectangle<kViewSpace>& avail,
                                               bool inTable)
{
    const ZV_BorderSet& b = format.borders;
    const Rectangle<kLayoutSpace> box = paragraphBox(paragraph, format);
    if (box.bottom < box.top || box.right < box.left)
        return;
    for (const Rectangle<kViewSpace>& r : boxViewRectsByPage(box, inTable))
    {
        const Point<kViewSpace> topLeft(r.left, r.top);
        const Point<kViewSpace> topRight(r.right, r.top);
        const Point<kViewSpace> bottomRight(r.right, r.bottom);
        const Point<kViewSpace> bottomLeft(r.left, r.bottom);
        if (paragraph.borderAbove() > 0 && IsPointInAvailView(topLeft, avail))
            device.DrawBorder(topLeft, topRight, b.top, ZV_iDevice::kBorderTop);
        if (b.right.drawn())
            device.DrawBorder(topRight, bottomRight, b.right, ZV_iDevice::kBorderRight);
        if (paragraph.borderBelow() > 0 && IsPointInAvailView(bottomRight, avail))
            device.DrawBorder(bottomRight, bottomLeft, b.bottom, ZV_iDevice::kBorderBottom);
        if (b.left.drawn())
            device.DrawBorder(bottomLeft, topLeft, b.left, ZV_iDevice::kBorderLeft);
    }
}

void DocSubComponentView::DrawAnchoredPictures(ZV_iDevice& device, const ZV_RichTextPage& page,
                                               const ZV_Transformation& outer,
                                               const std::vector<ZV_ShapeAnchor>& anchors, int first, int end,
                                               bool behindText, bool paged)
{
    if (anchors.empty())
        return;
    const Rectangle<kPageSpace> margins = page.pageProperties().GetMainTextDrawAreaRectangle();
    for (const ZV_ShapeAnchor& given : anchors)
    {
        if (given.behindText != behindText || given.position < first || given.position >= end)
            continue;
        ZV_ShapeAnchor anchor = given;
        // Aligned in the page or its margin: the area is the page's own
        // (across, the column is the margin's unless a table cell holds it).
        if (alignOnPage(anchor, page, int64_t(margins.right) - margins.left, int64_t(margins.bottom) - margins.top))
            anchor.alignDown = 0;
        if (!paged)
            placeWithoutPage(anchor, margins.left);
        // The origin the anchor measures from, in page space; a
        // character's, line's or paragraph's place is where the page shows
        // it (the margin when it is not laid out).
        const int x = anchor.horizontal == ZV_ShapeAnchor::kPage ? 0 : margins.left;
        const int y = anchor.vertical == ZV_ShapeAnchor::kPage ? 0 : margins.top;
        int dx = 0;
        int dy = 0;
        // A shape anchored in a table cell keeps to the page across.
        bool keepOnPage = false;
        // Without pages: in a table the shape moves with the table's
        // sideways scroll, elsewhere it keeps within the view's width.
        bool inCell = false;
        const bool atLine = anchor.vertical != ZV_ShapeAnchor::kMargin && anchor.vertical != ZV_ShapeAnchor::kPage;
        ZV_RichTextLayoutSegment* leaf = nullptr;
        if (!paged || atLine || anchor.horizontal == ZV_ShapeAnchor::kCharacterOrLine ||
            anchor.horizontal == ZV_ShapeAnchor::kColumnOrParagraph)
            leaf = m_layout->workingSet().findByCharPos(anchor.position).get();
        // The view without pages shows only what is laid out, its shapes
        // by their anchors.
        if (!paged && !leaf)
            continue;
        if (leaf)
        {
            ZV_RichTextLayoutSegment* paragraph = leaf->parent();
            while (paragraph && !ZV_RichTextLayoutSegmentTypeCast(paragraph).get<ZV_RichTextParagraph>())
                paragraph = paragraph->parent();
            inCell = paragraph && paragraph->parent() &&
                     ZV_RichTextLayoutSegmentTypeCast(paragraph->parent()).get<ZV_RichTextTableCell>();
            // In a table cell the column a shape measures from is the
            // cell's text (the cell grew to hold it), as LibreOffice
            // places the pictures Word lays out in their cells.
            if (anchor.horizontal == ZV_ShapeAnchor::kColumnOrParagraph && inCell)
            {
                dx = convertToView(Point<kLayoutSpace>(paragraph->TopLeftAbsX(), 0)).x - outer.toScreenX(x);
                keepOnPage = paged;
                if (anchor.alignAcross)
                {
                    const int32_t width = anchor.right - anchor.left;
                    anchor.left = 0;
                    anchor.right = width;
                    alignSide(anchor.left, anchor.right, paragraph->AbsBoundingBox().Width(), anchor.alignAcross);
                }
            }
            if (anchor.horizontal == ZV_ShapeAnchor::kCharacterOrLine)
            {
                int at = leaf->TopLeftAbsX();
                unsigned into = 0;
                const int offset = anchor.position - leaf->GetAbsBegCharPos();
                if (leaf->isLeaf() && offset > 0 &&
                    static_cast<ZV_RichTextLeafRectangle*>(leaf)->GetScreenPosition(static_cast<unsigned>(offset),
                                                                                   into))
                    at += static_cast<int>(into);
                dx = convertToView(Point<kLayoutSpace>(at, 0)).x - outer.toScreenX(x);
            }
            ZV_RichTextLayoutSegment* around =
                anchor.vertical == ZV_ShapeAnchor::kColumnOrParagraph ? paragraph : leaf->parent();
            if (around && atLine)
            {
                dy = convertToView(around->AbsBoundingBox()).top - outer.toScreenY(y);
                // Aligned in its paragraph or line.
                if (anchor.alignDown)
                    alignSide(anchor.top, anchor.bottom, around->AbsBoundingBox().Height(), anchor.alignDown);
            }
        }
        const int64_t left = int64_t(x) + anchor.left, right = int64_t(x) + anchor.right;
        const int64_t top = int64_t(y) + anchor.top, bottom = int64_t(y) + anchor.bottom;
        Rectangle<kViewSpace> target =
            Rectangle<kViewSpace>(outer.toScreenX(static_cast<int>(left)), outer.toScreenY(static_cast<int>(top)),
                                  outer.toScreenX(static_cast<int>(right)), outer.toScreenY(static_cast<int>(bottom)))
                .shift(dx, dy);
        // A drawn line may have no height or no width; nothing else may.
        if (target.Width() <= 0 && target.Height() <= 0)
            continue;
        if (!paged && inCell)
        {
            target = target.shift(m_tableOffset, 0);
            dx += m_tableOffset;
        }
        else if (!paged)
        {
            // Past the view's right edge it comes back in, never past
            // its left edge.
            const Rectangle<kViewSpace>& view = view_rect();
            int shift = 0;
            if (target.right > view.right)
                shift = view.right - target.right;
            if (target.left + shift < view.left)
                shift = view.left - target.left;
            target = target.shift(shift, 0);
            dx += shift;
        }
        // Placed from its paragraph or line, a shape stays on the page
        // down the page: one that would reach below the page's foot ends
        // there, as LibreOffice and Word keep it (never above the page's
        // top for that).
        if (paged && atLine && leaf)
        {
            const int pageTop = outer.toScreenY(0);
            const int pageBottom = outer.toScreenY(static_cast<int>(page.pageProperties().PageHeight()));
            int shift = 0;
            if (target.bottom > pageBottom)
                shift = pageBottom - target.bottom;
            if (target.top + shift < pageTop)
                shift = pageTop - target.top;
            target = target.shift(0, shift);
            dy += shift;
        }
        if (keepOnPage)
        {
            const int pageRight = outer.toScreenX(static_cast<int>(page.pageProperties().PageWidth()));
            if (target.right > pageRight)
                target = target.shift(pageRight - target.right, 0);
            if (target.left < outer.toScreenX(0))
                target = target.shift(outer.toScreenX(0) - target.left, 0);
        }
        double crop[4] = {0, 0, 0, 0};
        ZV_PictureBase* picture = m_provider.CreateShapePicture(anchor, crop);
        double units[2];
        if (picture && picture->drawingSize(units[0], units[1]))
            DrawShapeDrawing(device, *picture, target);
        else if (picture && (target.Width() <= 0 || target.Height() <= 0))
            m_provider.DeletePicture(picture);
        else if (picture)
        {
            // A package's picture fills its outline's inside, as LibreOffice
            // draws it.
            const int inset = anchor.textDocument || anchor.lineOutside ? 0 : outlineWidth(outer, anchor, target);
            DrawShapePicture(device, *picture,
                             Rectangle<kViewSpace>(target.left + inset, target.top + inset, target.right - inset,
                                                   target.bottom - inset),
                             crop);
            if (!anchor.textDocument)
                DrawPictureOutline(device, outer, anchor, target);
        }
        // A text box's text over its shape.
        if (anchor.textDocument)
            DrawTextBox(device, page, outer, anchor, left, top, right, bottom, dx, dy);
    }
}

bool DocSubComponentView::alignOnPage(ZV_ShapeAnchor& anchor, const ZV_RichTextPage& page, int64_t marginsWidth,
                                      int64_t marginsHeight)
{
    if (anchor.alignAcross && anchor.horizontal != ZV_ShapeAnchor::kCharacterOrLine)
        alignSide(anchor.left, anchor.right,
                  anchor.horizontal == ZV_ShapeAnchor::kPage ? int64_t(page.pageProperties().PageWidth()) : marginsWidth,
                  anchor.alignAcross);
    if (!anchor.alignDown || (anchor.vertical != ZV_ShapeAnchor::kPage && anchor.vertical != ZV_ShapeAnchor::kMargin))
        return false;
    alignSide(anchor.top, anchor.bottom,
              anchor.vertical == ZV_ShapeAnchor::kPage ? int64_t(page.pageProperties().PageHeight()) : marginsHeight,
              anchor.alignDown);
    return true;
}

void DocSubComponentView::alignSide(int32_t& low, int32_t& high, int64_t extent, int32_t align)
{
    const int64_t size = int64_t(high) - low;
    int64_t at = low;
    // Inside and outside stand at the start, on either axis and every page,
    // as LibreOffice places them.
    if (align == ORX::SCEngine::kShapeAlignStart || align == ORX::SCEngine::kShapeAlignInside ||
        align == ORX::SCEngine::kShapeAlignOutside)
        at = 0;
    else if (align == ORX::SCEngine::kShapeAlignCenter)
        at = (extent - size) / 2;
    else if (align == ORX::SCEngine::kShapeAlignEnd)
        at = extent - size;
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::max<int64_t>(-0x3FFFFFFF, std::min<int64_t>(v, 0x3FFFFFFF)));
    };
    low = clamp(at);
    high = clamp(at + size);
}

void DocSubComponentView::placeWithoutPage(ZV_ShapeAnchor& anchor, int marginLeft)
{
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::max<int64_t>(-0x3FFFFFFF, std::min<int64_t>(v, 0x3FFFFFFF)));
    };
    if (anchor.vertical == ZV_ShapeAnchor::kMargin || anchor.vertical == ZV_ShapeAnchor::kPage)
    {
        anchor.bottom = clamp(int64_t(anchor.bottom) - anchor.top);
        anchor.top = 0;
        anchor.vertical = ZV_ShapeAnchor::kColumnOrParagraph;
    }
    if (anchor.horizontal == ZV_ShapeAnchor::kPage)
    {
        anchor.left = clamp(int64_t(anchor.left) - marginLeft);
        anchor.right = clamp(int64_t(anchor.right) - marginLeft);
        anchor.horizontal = ZV_ShapeAnchor::kMargin;
    }
}

void DocSubComponentView::DrawShapePicture(ZV_iDevice& device, ZV_PictureBase& picture,
                                           const Rectangle<kViewSpace>& target, const double crop[4])
{
    // The whole picture placed so that its uncropped part falls on the
    // target; crops that leave nothing, or reach past a whole side
    // either way, draw it whole.
    Rectangle<kViewSpace> whole = target;
    const double across = 1.0 - crop[0] - crop[2];
    const double down = 1.0 - crop[1] - crop[3];
    const bool sane = std::all_of(crop, crop + 4, [](double c) { return c >= -1.0 && c <= 1.0; });
    if (sane && across > 0.001 && down > 0.001 && (crop[0] != 0 || crop[1] != 0 || crop[2] != 0 || crop[3] != 0))
    {
        const double w = target.Width() / across;
        const double h = target.Height() / down;
        if (w < 1e6 && h < 1e6)
            whole = Rectangle<kViewSpace>(Point<kViewSpace>(static_cast<int>(target.left - crop[0] * w),
                                                            static_cast<int>(target.top - crop[1] * h)),
                                          static_cast<int>(w), static_cast<int>(h));
    }
    ORX::Smart_ptr<ZV_iDeviceBitmap> bitmap(device.makeDeviceBitmap(target, whole, picture));
    m_provider.DeletePicture(&picture);
    if (bitmap)
        device.DrawDeviceBitmap(*bitmap, target.TopLeft(), false);
}

void DocSubComponentView::DrawShapeDrawing(ZV_iDevice& device, ZV_PictureBase& picture,
                                           const Rectangle<kViewSpace>& target)
{
    // The shape's outline reaches past its edges by half its width: the
    // bitmap takes a margin round the shape (a line without height or
    // width gets a pixel of it).
    const int kMargin = 8;
    const Rectangle<kViewSpace> shape(target.left, target.top, std::max(target.right, target.left + 1),
                                      std::max(target.bottom, target.top + 1));
    // A turned shape reaches as far as its box turned about its centre
    // (a quarter turn's box is stored turned: the rest of its turn).
    double turn = std::fmod(picture.turn(), 180.0);
    if (turn < 0)
        turn += 180.0;
    if (turn >= 45 && turn < 135)
        turn -= 90;
    const double w = shape.Width(), h = shape.Height(), a = turn * 3.14159265358979323846 / 180.0;
    const int wider = static_cast<int>(std::ceil((std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)) - w) / 2));
    const int taller = static_cast<int>(std::ceil((std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)) - h) / 2));
    const int across = kMargin + std::max(0, std::min(wider, 4096)), down = kMargin + std::max(0, std::min(taller, 4096));
    const Rectangle<kViewSpace> grown(shape.left - across, shape.top - down, shape.right + across,
                                      shape.bottom + down);
    ORX::Smart_ptr<ZV_iDeviceBitmap> bitmap(device.makeDeviceBitmap(grown, shape, picture));
    m_provider.DeletePicture(&picture);
    if (bitmap)
        device.DrawDeviceBitmap(*bitmap, grown.TopLeft(), false);
}

void DocSubComponentView::DrawTextBoxLook(ZV_iDevice& device, const ZV_Transformation& outer,
                                          const ZV_ShapeAnchor& anchor, const Rectangle<kViewSpace>& box)
{
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    auto colour = [](int32_t rgb) { return ZV_Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
    if (anchor.fill >= 0)
        device.DrawShade(box, colour(anchor.fill));
    if (anchor.line < 0)
        return;
    // The outline's width in pixels (at least one, as the thinnest line is
    // drawn), centred on the shape's edges; 635 EMUs a twip.
    const int64_t twips = std::min<int64_t>(anchor.lineWidth / 635, 0x7FFFFF);
    const int width = std::max(1, outer.toScreenX(static_cast<int>(twips)) - outer.toScreenX(0));
    if (width >= box.Width() || width >= box.Height())
    {
        device.DrawShade(box, colour(anchor.line));
        return;
    }
    const int before = width / 2;
    const ZV_Color line = colour(anchor.line);
    const int l = box.left - before, t = box.top - before, r = box.right - before, b = box.bottom - before;
    device.DrawShade(Rectangle<kViewSpace>(l, t, r + width, t + width), line);
    device.DrawShade(Rectangle<kViewSpace>(l, b, r + width, b + width), line);
    device.DrawShade(Rectangle<kViewSpace>(l, t, l + width, b + width), line);
    device.DrawShade(Rectangle<kViewSpace>(r, t, r + width, b + width), line);
}

int DocSubComponentView::outlineWidth(const ZV_Transformation& outer, const ZV_ShapeAnchor& anchor,
                                      const Rectangle<kViewSpace>& box)
{
    if (anchor.line < 0 || box.Width() <= 0 || box.Height() <= 0)
        return 0;
    // At least a pixel wide, at most half the box; 635 EMUs a twip.
    const int64_t twips = std::min<int64_t>(std::max(anchor.lineWidth, 0) / 635, 0x7FFFFF);
    return std::min(std::max(1, outer.toScreenX(static_cast<int>(twips)) - outer.toScreenX(0)),
                    std::min(box.Width(), box.Height()) / 2);
}

void DocSubComponentView::DrawPictureOutline(ZV_iDevice& device, const ZV_Transformation& outer,
                                             const ZV_ShapeAnchor& anchor, const Rectangle<kViewSpace>& box)
{
    // Inside the picture's edges or round them, as LibreOffice draws a
    // package's and a .doc's.
    const int width = outlineWidth(outer, anchor, box);
    if (width <= 0)
        return;
    const ZV_Color line((anchor.line >> 16) & 0xFF, (anchor.line >> 8) & 0xFF, anchor.line & 0xFF);
    const int out = anchor.lineOutside ? width : 0;
    const int l = box.left - out, t = box.top - out, r = box.right + out, b = box.bottom + out;
    device.DrawShade(Rectangle<kViewSpace>(l, t, r, t + width), line);
    device.DrawShade(Rectangle<kViewSpace>(l, b - width, r, b), line);
    device.DrawShade(Rectangle<kViewSpace>(l, t, l + width, b), line);
    device.DrawShade(Rectangle<kViewSpace>(r - width, t, r, b), line);
}

void DocSubComponentView::DrawTextBox(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                                      const ZV_ShapeAnchor& anchor, int64_t left, int64_t top, int64_t right,
                                      int64_t bottom, int dx, int dy)
{
    const ZV_RichTextLayoutContext* context = m_layout->context().get();
    if (!context || !context->fontFactory() || !context->mapper())
        return;
    // Text turned a quarter either way is laid out across the box's
    // height, in the box turned back about its centre (its insets turned
    // with it), and drawn turned; such a box keeps its size.
    const int turn = anchor.textTurn == 1 || anchor.textTurn == 3 ? anchor.textTurn : 0;
    int64_t frame[4] = {left, top, right, bottom};
    int32_t insets[4] = {anchor.textInsets[0], anchor.textInsets[1], anchor.textInsets[2], anchor.textInsets[3]};
    if (turn)
    {
        const int64_t cx2 = left + right, cy2 = top + bottom, w = right - left, h = bottom - top;
        frame[0] = (cx2 - h) / 2;
        frame[1] = (cy2 - w) / 2;
        frame[2] = frame[0] + h;
        frame[3] = frame[1] + w;
        // Turned up, the layout's left is the box's bottom; turned down,
        // its top.
        for (int side = 0; side < 4; ++side)
            insets[side] = anchor.textInsets[(side + (turn == 3 ? 3 : 1)) % 4];
    }
    // The text's room inside the shape's edges, twips on the page; insets
    // that leave no width leave the text undrawn.
    const int64_t textLeft = frame[0] + insets[0], textRight = frame[2] - insets[2];
    const int64_t textTop = frame[1] + insets[1], textBottom = frame[3] - insets[3];
    if (textRight <= textLeft || textRight - textLeft > 0x3FFFFFFF || textTop < -0x3FFFFFFF ||
        textTop > 0x3FFFFFFF)
        return;
    ZV_Footnote text;
    text.document = anchor.textDocument;
    text.pictures = anchor.textPictures;
    text.start = anchor.textStart;
    text.end = anchor.textEnd;
    // A box of a chain goes on from where the boxes before it stopped: each
    // holds the lines that fit whole in its room, at its own width.
    for (const std::pair<int32_t, int32_t>& room : anchor.flowsFrom)
    {
        if (!text.formatted())
            break;
        const std::vector<std::pair<uint32_t, int>> lines =
            FootnoteLineStarts(text, std::max(1, room.first), *context);
        uint32_t next = text.end;
        for (const std::pair<uint32_t, int>& line : lines)
            if (line.second > room.second)
            {
                next = std::max(text.start, line.first);
                break;
            }
        text.start = next;
    }
    const int width = static_cast<int>(textRight - textLeft);
    const int64_t room = std::max<int64_t>(0, textBottom - textTop);
    // A box that grows with its text holds all of it; one whose text goes
    // on into another shows the lines that fit whole inside it; any other
    // keeps its size and cuts its text at the bottom of its insets.
    int64_t height = room;
    int64_t shown = 0;
    bool cut = false;
    if (text.formatted())
    {
        const std::vector<int> bottoms = FootnoteLineBottoms(text, width, *context);
        const int64_t whole = bottoms.empty() ? 0 : bottoms.back();
        if (anchor.growsWithText && !turn)
            height = shown = std::max(room, whole);
        else if (anchor.goesOn)
        {
            for (const int line : bottoms)
                if (line <= room)
                    shown = line;
        }
        else
        {
            shown = std::min(whole, room);
            cut = whole > room;
        }
    }
    DrawTextBoxLook(device, outer, anchor,
                    Rectangle<kViewSpace>(outer.toScreenX(static_cast<int>(left)),
                                          outer.toScreenY(static_cast<int>(top)),
                                          outer.toScreenX(static_cast<int>(right)),
                                          outer.toScreenY(static_cast<int>(std::min<int64_t>(
                                              turn ? bottom : std::max(bottom, textTop + height + anchor.textInsets[3]),
                                              0x3FFFFFFF))))
                        .shift(dx, dy));
    if (shown <= 0)
        return;
    // Text that leaves room below it stands where the box anchors it: in
    // the middle of its room or at the bottom (a turned box's down its
    // turned layout, so across the box as drawn).
    const int64_t spare = cut || anchor.goesOn ? 0 : std::max<int64_t>(0, height - shown);
    const int64_t drop = anchor.textAnchor == 1 ? spare / 2 : anchor.textAnchor == 2 ? spare : 0;
    FootnoteTextProvider provider(text);
    FootnoteTextView view(m_owner, m_adapter, provider, m_layout->paginator(), context->mapper(),
                          context->fontFactory(), width);
    // The transformation of the page, moved as far as the shape's anchor
    // moved it.
    view.transformation() = outer;
    view.transformation().screenOffsetX += dx;
    view.transformation().screenOffsetY += dy;
    view.LayoutPageHeaderFooter();
    if (turn)
        device.BeginTurn(Point<kViewSpace>((outer.toScreenX(static_cast<int>(left)) +
                                            outer.toScreenX(static_cast<int>(right))) / 2 + dx,
                                           (outer.toScreenY(static_cast<int>(top)) +
                                            outer.toScreenY(static_cast<int>(bottom))) / 2 + dy),
                         turn);
    if (cut)
        device.BeginClip(Rectangle<kViewSpace>(outer.toScreenX(static_cast<int>(frame[0])),
                                               outer.toScreenY(static_cast<int>(frame[1])),
                                               outer.toScreenX(static_cast<int>(frame[2])),
                                               outer.toScreenY(static_cast<int>(textBottom)))
                             .shift(dx, dy));
    view.DrawNote(device, page,
                  Rectangle<kPageSpace>(static_cast<int>(textLeft), static_cast<int>(textTop + drop),
                                        static_cast<int>(textRight),
                                        static_cast<int>(std::min<int64_t>(textTop + drop + shown, 0x3FFFFFFF))),
                  0);
    if (cut)
        device.EndClip();
    if (turn)
        device.EndTurn();
}

} // namespace RTEngine
} // namespace ORX
