/*
 * Lays one story part out in its own layout space and paints it into an area of a page. The layout
 * must have run first: drawing, the height and the wrap areas read the working set it fills. To
 * draw, the shared transformation is moved so that the part's origin falls in the area, and the
 * visitor then calls the Draw overloads, which turn layout positions into view ones through that
 * moved transformation. The page's index is kept in a member for them too, since page-number
 * fields need it.
 */
#include "engines/richtext/HeaderFooterView.h"

#include <algorithm>

#include "engines/richtext/SegmentDrawVisitor.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/transformation_guard.h"

namespace ORX {
namespace RTEngine {

namespace {

// At most this many characters of a leaf are drawn in one call.
const unsigned kMaxHeaderLeafText = 300;

// True for units that end or separate text and have nothing to paint. The tab (0x09) is not among
// them: tabs have a Draw overload of their own.
bool isMark(unsigned short u)
{
    return u == 0x2029 || u == 0x2028 || u == 0x0D || u == 0x0B || u == 0x0C || u == 0x07 || u == 0x0A;
}

} // namespace

HeaderFooterView::HeaderFooterView(DocumentView& owner, ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                                   ZV_RichTextPaginator& paginator,
                                   const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                   const ORX::Smart_ptr<ZV_FontFactory>& fonts, unsigned sectionIndex)
    : DocSubComponentView(owner, adapter, provider, paginator, mapper, fonts,
                          ZV_RichTextLayoutContext::kHeaderFooterStory),
      m_sectionNumber(sectionIndex + 1), m_pageIndex(0)
{
}

int HeaderFooterView::GetWrapWidth() const
{
    // The headers story may list more sections than the main text has: those
    // take the last section's page.
    const int length = m_adapter.GetDocumentLength();
    // The last character's 0-based section plus one is the count: with 2 for the last character
    // there are 3 sections, and a view numbered 5 reads section 3. An empty document is asked
    // about position 0, and a negative answer counts as 0, so the number looked up is at least 1.
    const unsigned sections = static_cast<unsigned>(std::max(0, m_adapter.GetSectionNumber(std::max(0, length - 1)))) + 1;
    ZV_SectionProperties properties;
    m_adapter.GetSectionPropertiesFromNum(std::min(m_sectionNumber, sections), properties);
    // Margins wider than the page give 0, not a negative width, which the cast to unsigned in
    // LayoutPageHeaderFooter would turn into a huge one.
    return std::max(0, properties.pageProperties.GetMainTextDrawAreaRectangle().Width());
}

void HeaderFooterView::LayoutPageHeaderFooter()
{
    m_layout->workingSet().LayoutPageHeaderFooter(static_cast<unsigned>(GetWrapWidth()));
}

int HeaderFooterView::FormattedDocumentHeight() const
{
    return static_cast<int>(m_layout->workingSet().height());
}

Point<kViewSpace> HeaderFooterView::convertToView(const Point<kLayoutSpace>& p) const
{
    return m_transformation.convertTwipsToScreen(p);
}

Rectangle<kViewSpace> HeaderFooterView::convertToView(const Rectangle<kLayoutSpace>& r) const
{
    // Both corners are converted rather than a corner and a size, so rectangles that share an edge
    // in twips share it in pixels too.
    return Rectangle<kViewSpace>(convertToView(r.TopLeft()), convertToView(r.BottomRight()));
}

void HeaderFooterView::DrawHeaderFooterText(ZV_iDevice& device, const ZV_RichTextPage& page,
                                            const Rectangle<kPageSpace>& area, int skip, bool whole)
{
    m_pageIndex = page.pageIndex();
    // The transformation before the shift, kept for the anchored pictures, which are placed on the
    // page and not in the part's layout space.
    const ZV_Transformation outer = m_transformation;
    transformation_guard guard(m_transformation);
    // Worked out before the offsets change: area is in page space, and after the shift its
    // position would be counted twice.
    Rectangle<kViewSpace> visible = m_transformation.convertTwipsToScreen(area).commonRectangle(view_rect());
    // One pixel goes at the top and at the bottom: 100 to 140 becomes 101 to 139. A height of 2 or
    // less stays, as nothing would be left of it.
    if (whole && visible.Height() > 2)
        visible = Rectangle<kViewSpace>(visible.left, visible.top + 1, visible.right, visible.bottom - 1);
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    // Layout point (0, 0) falls on the area's top-left corner.
    m_transformation.screenOffsetX += context.HorizontalTwipsToPixels(area.left, false);
    // With area.top 1000 and skip 240 the layout's origin goes to 760, so that its line at 240
    // stands at the area's top.
    m_transformation.screenOffsetY += context.VerticalTwipsToPixels(area.top - skip, false);
    if (visible.Width() == 0 || visible.Height() == 0)
        return;
    // The part's anchored pictures come with it on every page that shows it.
    std::vector<ZV_ShapeAnchor> anchors;
    m_provider.GetShapeAnchors(anchors);
    const int length = m_provider.GetDocumentLength();
    // The pictures are drawn in two passes, told apart by the last argument, with the text painted
    // between them; changing the order changes what covers what.
    DrawAnchoredPictures(device, page, outer, anchors, 0, length, true);
    SegmentDrawVisitor visitor(device, *this, true, visible, true);
    m_layout->DrawFast(visitor);
    DrawAnchoredPictures(device, page, outer, anchors, 0, length, false);
}

void HeaderFooterView::WrapAreasOn(const ZV_RichTextPage& page, const Rectangle<kPageSpace>& area,
                                   std::vector<ZV_WrapArea>& out) const
{
    std::vector<ZV_ShapeAnchor> anchors;
    m_provider.GetShapeAnchors(anchors);
    const Rectangle<kPageSpace> margins = page.pageProperties().GetMainTextDrawAreaRectangle();
    for (ZV_ShapeAnchor anchor : anchors)
    {
        if (anchor.wrap == ZV_ShapeAnchor::kWrapNone)
            continue;
        // Where the part's drawing places it (DrawAnchoredPictures).
        alignOnPage(anchor, page, int64_t(margins.right) - margins.left, int64_t(margins.bottom) - margins.top);
        // Page space starts at the page's corner, so a shape placed from the page counts from 0
        // and the others start from the main text's margins, until the anchor's own character or
        // line replaces that below.
        int64_t x = anchor.horizontal == ZV_ShapeAnchor::kPage ? 0 : margins.left;
        int64_t y = anchor.vertical == ZV_ShapeAnchor::kPage ? 0 : margins.top;
        const bool atLine = anchor.vertical != ZV_ShapeAnchor::kMargin && anchor.vertical != ZV_ShapeAnchor::kPage;
        ZV_RichTextLayoutSegment* leaf = m_layout->workingSet().findByCharPos(anchor.position).get();
        if (leaf && anchor.horizontal == ZV_ShapeAnchor::kCharacterOrLine)
        {
            // The leaf's left edge plus the way to the anchor's character: for a leaf that begins
            // at 40 and an anchor at 43, the width of 3 characters is added. At offset 0 the edge
            // itself is right.
            int at = leaf->TopLeftAbsX();
            unsigned into = 0;
            const int offset = anchor.position - leaf->GetAbsBegCharPos();
            if (leaf->isLeaf() && offset > 0 &&
                static_cast<ZV_RichTextLeafRectangle*>(leaf)->GetScreenPosition(static_cast<unsigned>(offset), into))
                at += static_cast<int>(into);
            x = int64_t(area.left) + at;
        }
        if (atLine)
        {
            // The part's paragraph (or line) where the area shows it.
            y = area.top;
            // A leaf's parent is its line and the line's parent the paragraph. Without a leaf at
            // the anchor's position the shape counts from the area's top.
            ZV_RichTextLayoutSegment* around = leaf ? leaf->parent() : nullptr;
            if (around && anchor.vertical == ZV_ShapeAnchor::kColumnOrParagraph)
                around = around->parent();
            if (around)
            {
                y += around->TopLeftAbsY();
                if (anchor.alignDown)
                    alignSide(anchor.top, anchor.bottom, around->AbsBoundingBox().Height(), anchor.alignDown);
            }
        }
        ZV_WrapArea wrap;
        if (!ZV_WrapArea::Of(anchor, x + anchor.left, y + anchor.top, x + anchor.right, y + anchor.bottom, wrap))
            continue;
        wrap.position = -1;
        wrap.fixed = true;
        out.push_back(wrap);
    }
}

void HeaderFooterView::Draw(ZV_iDevice& device, ZV_RichTextLineRectangle& leaf, bool)
{
    const int length = std::max(0, leaf.length());
    if (length == 0)
        return;
    unsigned short text[kMaxHeaderLeafText];
    // Page-number fields show the number of the page being drawn, whole
    // also where it is longer than the field's text as stored (page 10 of a
    // field that holds "1"): the leaf's own text is read up to its length.
    const int copied =
        static_cast<int>(leaf.CopyText(text, kMaxHeaderLeafText, static_cast<unsigned>(std::max(0, m_pageIndex))));
    std::shared_ptr<const ZV_CharFormat> format = leaf.GetFormat();
    if (!format || copied == 0 || format->hidden || std::all_of(text, text + copied, isMark))
        return;
    // A paragraph's mark after the number of a field without a result
    // that ends it is not drawn.
    int shown = copied;
    // Ends with at least one unit left, since text made of marks alone has returned above: "12"
    // with a closing 0x0D shows 2 units.
    while (shown > 0 && isMark(text[shown - 1]))
        --shown;
    const Rectangle<kViewSpace> r = segmentViewRect(leaf, false);
    const ZV_RichTextLayoutSegment* line = leaf.parent();
    // Bottom and height come from the whole line, so that leaves of different sizes on it are
    // given the same line box; a leaf without a line uses its own.
    const Rectangle<kViewSpace> lineRect = line ? segmentViewRect(*line, false) : r;
    const Point<kLayoutSpace> base = leaf.AbsBaseLinePoint();
    const int baseline = convertToView(base).y;
    const bool rtl = leaf.isRightToLeft();
    // Right-to-left text starts from the leaf's right edge.
    device.DrawText(text, static_cast<unsigned>(shown), rtl, *format, rtl ? r.right : r.left, r.right, baseline,
                    lineRect.bottom, lineRect.Height(), true, false, false);
}

void HeaderFooterView::Draw(ZV_iDevice& device, ZV_RichTextTabRectangle& leaf, bool)
{
    std::shared_ptr<const ZV_CharFormat> format = leaf.GetFormat();
    if (!format)
        return;
    const Rectangle<kViewSpace> r = segmentViewRect(leaf, false);
    const ZV_RichTextLayoutSegment* line = leaf.parent();
    const Rectangle<kViewSpace> lineRect = line ? segmentViewRect(*line, false) : r;
    const int baseline = convertToView(leaf.AbsBaseLinePoint()).y;
    const bool rtl = leaf.isRightToLeft();
    device.DrawTab(rtl, *format, rtl ? r.right : r.left, r.Width(), baseline, lineRect.bottom, lineRect.Height(),
                   false);
    // The leader runs from the left edge in both directions of text. A hidden tab still goes to
    // DrawTab but gets no leader.
    if (leaf.leader() != 0 && !format->hidden)
        device.DrawTabLeader(leaf.leader(), *format, r.left, r.Width(), baseline, lineRect.bottom);
}

void HeaderFooterView::Draw(ZV_iDevice& device, ZV_RichTextPictureRectangle& leaf, bool)
{
    const Rectangle<kViewSpace> r = segmentViewRect(leaf, false);
    const ZV_RichTextLayoutContext& context = *m_layout->context();
    const int width = context.HorizontalTwipsToPixels(static_cast<int>(leaf.width()), false);
    const int height = context.VerticalTwipsToPixels(leaf.pictureHeight(), false);
    const Rectangle<kViewSpace> target(r.TopLeft(), width, height);
    Rectangle<kViewSpace> crop = target;
    // For a cropped picture this is the size of the whole picture, while target keeps the size
    // shown; both start at the same corner.
    if (leaf.isCropped())
        crop = Rectangle<kViewSpace>(r.TopLeft(),
                                     context.HorizontalTwipsToPixels(static_cast<int>(leaf.uncroppedWidth()), false),
                                     context.VerticalTwipsToPixels(static_cast<int>(leaf.uncroppedHeight()), false));
    ORX::Smart_ptr<ZV_iDeviceBitmap> bitmap =
        m_layout->context()->GetDeviceBitmap(device, leaf.GetAbsBegCharPos(), target, crop);
    // Only the corner is passed here, as the sizes went into getting the bitmap. Without a bitmap
    // the picture is left out and the rest of the part is still drawn.
    if (bitmap)
        device.DrawDeviceBitmap(*bitmap, target.TopLeft(), false);
}

} // namespace RTEngine
} // namespace ORX
