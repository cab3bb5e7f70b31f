/*
 * Shows one document either as a stack of pages or as continuous text, and owns the views of the
 * main text, headers and footers. Pagination rebuilds the header and footer views, lays them out,
 * and then breaks the main text into pages. In print layout, drawing first settles a pending
 * scroll, then finds the page at the top of the view and paints pages downwards from it, each with
 * its sheet, borders, header, footer and text. The main view's transformation is the shared scroll
 * state: page drawing shifts it under a guard, and header and footer views take a copy of it.
 */
#include "engines/richtext/DocumentView.h"

#include <algorithm>
#include <climits>

#include "engines/richtext/FooterTextView.h"
#include "engines/richtext/HeaderTextView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_iRichTextProvider.h"
#include "engines/richtext/ZV_iRichTextProviderSelector.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/transformation_guard.h"

namespace ORX {
namespace RTEngine {

namespace {

// Keeps only the size of the area and puts it at the origin, so an area from (100, 50) to (500,
// 350) becomes (0, 0, 400, 300). A negative size still gives ordered edges: a width of -30 yields
// left -30 and right 0.
Rectangle<kViewSpace> viewRectOf(const Rectangle<kViewSpace>& area)
{
    const int w = area.Width();
    const int h = area.Height();
    return Rectangle<kViewSpace>(std::min(w, 0), std::min(h, 0), std::max(w, 0), std::max(h, 0));
}

} // namespace

DocumentView::DocumentView(ZV_DomAdapter& adapter, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                           const ORX::Smart_ptr<ZV_FontFactory>& fonts, const Rectangle<kViewSpace>& area)
    : m_adapter(adapter), m_viewRect(area), m_printLayout(0), m_paginator(adapter, this), m_mainText(nullptr),
      m_mapper(mapper), m_fonts(fonts)
{
    // The main view is created last, once the paginator, mapper and fonts it is given exist. The
    // adapter goes in twice, as the DOM adapter and as the provider of the main story's text.
    m_window.setDrawArea(area);
    m_mainText = new MainTextView(*this, adapter, adapter, m_paginator, mapper, fonts);
}

DocumentView::~DocumentView()
{
    // The views were given references to the paginator, a member of this object, so they go here,
    // before the members are destroyed.
    delete m_mainText;
    m_manager.Clear();
}

void DocumentView::SetDrawingArea(const Rectangle<kViewSpace>& area)
{
    // The view rectangle starts at the origin, while the window keeps the area as the caller gave
    // it; Draw clips to the latter. Nothing is paginated again here.
    m_viewRect = viewRectOf(area);
    m_window.setDrawArea(area);
}

void DocumentView::SetPrintLayoutMode(bool on)
{
    m_printLayout = on ? 1 : 0;
    // The paginator must know the new mode before paginate() runs, or the text would be laid out
    // for the old one.
    m_paginator.setOn(on);
    paginate();
}

void DocumentView::paginate()
{
    CreateHeaderFooterViews();
    // Headers and footers come before the main text so that their heights and wrap areas are
    // current when the body is split into pages.
    m_manager.LayoutHeaders();
    m_manager.LayoutFooters();
    m_mainText->layout().PaginateFast();
}

void DocumentView::CreateHeaderFooterViews()
{
    // The views are rebuilt from nothing on each pagination, so a pointer to a header or footer
    // view must not be kept across paginate().
    m_manager.Clear();
    m_headerFooterWraps = false;
    auto hasWraps = [this](ZV_iRichTextProvider& provider) {
        // Once one provider has a shape that text flows round, the flag stays set; without this
        // return, a later provider with no such shape would reset it.
        if (m_headerFooterWraps)
            return;
        std::vector<ZV_ShapeAnchor> anchors;
        provider.GetShapeAnchors(anchors);
        m_headerFooterWraps = std::any_of(anchors.begin(), anchors.end(), [](const ZV_ShapeAnchor& a) {
            return a.wrap != ZV_ShapeAnchor::kWrapNone;
        });
    };
    ZV_iRichTextProviderSelector& selector = m_adapter.RichTextProviderSelector();
    const unsigned sections = selector.GetNumberOfSectionsForHeadersAndFooters();
    typedef ZV_iRichTextHeadersFootersProviderSelector Selector;
    const Selector::PageType types[] = {Selector::kOddPage, Selector::kEvenPage, Selector::kFirstPage};
    // A view only for a part with text: the others take no room.
    for (unsigned section = 0; section < sections; ++section)
        for (Selector::PageType type : types)
        {
            // The view is filed under the section and page type asked for, not under used and
            // usedSection, which are not read after the call. Sections served by the same provider
            // therefore still get a view each.
            Selector::PageType used = type;
            unsigned usedSection = section;
            ZV_iRichTextProvider* provider = selector.GetHeaderProvider(type, section, used, usedSection);
            if (provider && provider->GetDocumentLength() > 0)
            {
                m_manager.AddHeaderView(section, type,
                                        new HeaderTextView(*this, m_adapter, *provider, m_paginator, m_mapper,
                                                           m_fonts, section));
                hasWraps(*provider);
            }
        }
    for (unsigned section = 0; section < sections; ++section)
        for (Selector::PageType type : types)
        {
            Selector::PageType used = type;
            unsigned usedSection = section;
            ZV_iRichTextProvider* provider = selector.GetFooterProvider(type, section, used, usedSection);
            if (provider && provider->GetDocumentLength() > 0)
            {
                m_manager.AddFooterView(section, type,
                                        new FooterTextView(*this, m_adapter, *provider, m_paginator, m_mapper,
                                                           m_fonts, section));
                hasWraps(*provider);
            }
        }
}

int DocumentView::GetHeaderTextHeight(unsigned section, int pageType) const
{
    // A part without text has no view, so its height is 0.
    HeaderFooterView* view = m_manager.GetHeaderView(section, pageType);
    return view ? view->FormattedDocumentHeight() : 0;
}

int DocumentView::GetFooterTextHeight(unsigned section, int pageType) const
{
    HeaderFooterView* view = m_manager.GetFooterView(section, pageType);
    return view ? view->FormattedDocumentHeight() : 0;
}

void DocumentView::GetHeaderFooterWrapAreas(const ZV_RichTextPage& page, std::vector<ZV_WrapArea>& out) const
{
    if (const HeaderFooterView* header = m_manager.GetHeaderView(page.section(), page.headerFooterPageType()))
        header->WrapAreasOn(page, page.pageProperties().GetHeaderTextDrawAreaRectangle(), out);
    if (const HeaderFooterView* footer = m_manager.GetFooterView(page.section(), page.headerFooterPageType()))
        footer->WrapAreasOn(page, page.pageProperties().GetFooterTextDrawAreaRectangle(), out);
}

void DocumentView::SetScaleFactor(float scale)
{
    // The old scale has to be read before the mapper changes, because the table offset is
    // converted from the old scale to the new one. Both are passed as whole percentages, so 1.5
    // becomes 150.
    const float old = GetScaleFactor();
    m_mainText->UpdateScaleOfTableHorizontalOffset(static_cast<int>(old * 100), static_cast<int>(scale * 100));
    // In print layout the mapper holds the scale times the page view factor, and GetScaleFactor
    // divides it out again. With a factor of 0.8, a scale of 1.5 is stored as 1.2 and still
    // reported as 1.5.
    m_mapper->SetScaleFactor(IsPrintLayout() ? scale * m_graphics.pageViewFactor : scale);
    m_mainText->setDocumentRect(m_mainText->PageSequenceBoundingBox(kAllPages));
    if (m_mainText->IsEditMode())
        m_mainText->ScrollToCursor();
}

float DocumentView::GetScaleFactor() const
{
    const float scale = m_mapper->GetScaleFactor();
    return IsPrintLayout() ? scale / m_graphics.pageViewFactor : scale;
}

void DocumentView::GetHScrollSpanAndFocus(int& span, int& focus)
{
    MainTextView& main = *m_mainText;
    if (IsPrintLayout())
    {
        // Pages scroll sideways through the transformation, so the focus is the distance it has
        // moved.
        span = main.PageSequenceBoundingBox(kAllPages).Width();
        focus = std::abs(main.transformation().screenOffsetX);
        return;
    }
    const int left = main.getTableScrollLimitLeft();
    const int right = main.getTableScrollLimitRight();
    // Without pages only tables scroll sideways. When none is in view, the span equals the view's
    // width, which leaves nothing to scroll.
    if (!main.DoesAnyTableIntersectRect(m_viewRect))
    {
        span = ViewWidth();
        focus = 0;
        return;
    }
    // The table offset counts to the right, the focus from the leftmost position. With a view of
    // 400, limits of 20 left and 100 right and an offset of -30, the span is 520 and the focus 50.
    span = ViewWidth() + right + left;
    focus = left - main.getTableHorizontalOffset();
}

ORX::Smart_ptr<ZV_RichTextPage> DocumentView::CurrentPage() const
{
    // The probe lies slightly below the view's top edge. The result may be null, in which case
    // DrawPages starts at page 0.
    return m_paginator.FindPage(Point<kViewSpace>(0, 8), m_mainText->transformation());
}

int DocumentView::FirstVisibleChar()
{
    return m_mainText->XyPosToDocPos_MainText(Point<kViewSpace>(0, 0));
}

int DocumentView::LastVisibleChar()
{
    return m_mainText->XyPosToDocPos_MainText(Point<kViewSpace>(ViewWidth(), ViewHeight()));
}

void DocumentView::Draw(ZV_iDevice& device)
{
    // Pages scroll through the transformation, so a table offset left from the continuous view
    // must not shift their tables as well.
    if (IsPrintLayout())
        m_mainText->SetHScroll(0);
    m_window.bind(&device);
    device.setClipRect(m_window.drawArea());
    if (IsPrintLayout())
        DrawPages(m_window);
    else
        m_mainText->DrawNormal(m_window);
    device.InvalidateResourceCache();
    // The device belongs to the caller and is bound only for the length of this call.
    m_window.bind(nullptr);
}

int DocumentView::maxPagesPerDraw() const
{
    int smallest = INT_MAX;
    for (const ZV_RichTextPaginator::PagePtr& page : m_paginator.pages())
        smallest = std::min(smallest, page->GetPaginatedRectangle().Height());
    const int pixels = smallest == INT_MAX ? 0 : m_mainText->layout().context()->VerticalTwipsToPixels(smallest, false);
    // The 2 allows for pages cut off at the top and bottom: a view of 1000 pixels with a smallest
    // page of 400 gives 2 + 2 = 4. Without pages the divisor is 1, not 0.
    return ViewHeight() / std::max(1, pixels) + 2;
}

void DocumentView::DrawPages(ZV_iDevice& device)
{
    // This may paginate again and move the scroll position, so it precedes the search for the
    // current page. It also precedes the guard, so the new position outlasts this draw.
    scroll_to_pos();
    ORX::Smart_ptr<ZV_RichTextPage> current = CurrentPage();
    const int first = current ? current->pageIndex() : 0;
    transformation_guard guard(m_mainText->transformation());
    device.DrawShade(m_viewRect, m_graphics.deskColor);
    const int limit = maxPagesPerDraw();
    int drawn = 0;
    for (int i = first; i < m_paginator.page_count() && i - first < limit; ++i)
    {
        // Pages out of view are passed over until one is drawn; after that, the first one out of
        // view ends the loop. Layout is requested until a page has been drawn. The limit counts
        // pages tried, not pages drawn.
        if (DrawPage(device, i, drawn == 0))
            ++drawn;
        else if (drawn > 0)
            break;
    }
}

bool DocumentView::DrawPage(ZV_iDevice& device, int index, bool layoutIt)
{
    ORX::Smart_ptr<ZV_RichTextPage> page = m_paginator.getPage(index);
    if (!page)
        return false;
    MainTextView& main = *m_mainText;
    // The shifts below are added to the scroll position, so each page relies on the guard to put
    // it back before the next.
    transformation_guard guard(main.transformation());
    ZV_Transformation& t = main.transformation();
    t.screenOffsetX += GetNormalizeOffsetX(*page);
    const int before = main.layout().context()->VerticalTwipsToPixels(
        m_paginator.PageSequenceBoundingBoxNoGaps(index).Height(), false);
    // One gap lies above the first page, besides those countGaps reports. If before is 1600 and
    // countGaps gives 2, the page moves down by 1600 pixels and three gaps.
    t.screenOffsetY += before + ZV_RichTextPaginator::kPageGap * m_paginator.countGaps(index) +
                       ZV_RichTextPaginator::kPageGap;
    main.setDocumentRect(main.PageSequenceBoundingBox(kAllPages));
    // The sheet also serves as the visibility test: when it lies outside the view, borders,
    // header, footer and text are skipped.
    if (!DrawPageDesign(device, *page))
        return false;
    DrawPageBorder(device, *page, true);
    // The header and footer lie below the main text: their shapes and
    // pictures, wherever on the page they are placed, never hide it.
    // The endnotes' page has no header or footer.
    if (!page->isEndnotesPage())
    {
        DrawHeader(device, *page);
        DrawFooter(device, *page);
    }
    main.DrawPageMainText(device, *page, layoutIt);
    DrawPageBorder(device, *page, false);
    return true;
}

void DocumentView::DrawPageBorder(ZV_iDevice& device, const ZV_RichTextPage& page, bool behindText)
{
    const ZV_PageProperties& properties = page.pageProperties();
    const ZV_BorderSet& b = properties.pageBorders;
    // DrawPage calls this before and after the page's contents, and the border is drawn only in
    // the call that matches its setting.
    if (!b.any() || properties.pageBorderBehind != behindText)
        return;
    if (properties.pageBorderPages != ZV_PageProperties::kBorderAllPages)
    {
        ORX::Smart_ptr<ZV_RichTextPage> previous = page.getPrevPage();
        const bool first = !previous || previous->section() != page.section();
        // First means the first page of its section. With kBorderFirstPage only that page passes;
        // with the remaining setting, that page is left out and the section's others pass.
        if (first != (properties.pageBorderPages == ZV_PageProperties::kBorderFirstPage))
            return;
    }
    const Rectangle<kViewSpace> r =
        m_mainText->transformation().convertTwipsToScreen(properties.GetPageBorderRectangle());
    // The sides run clockwise round the page, so the bottom goes from right to left and the left
    // side upwards.
    const Point<kViewSpace> topLeft(r.left, r.top);
    const Point<kViewSpace> topRight(r.right, r.top);
    const Point<kViewSpace> bottomRight(r.right, r.bottom);
    const Point<kViewSpace> bottomLeft(r.left, r.bottom);
    if (b.top.drawn())
        device.DrawBorder(topLeft, topRight, b.top, ZV_iDevice::kBorderTop);
    if (b.right.drawn())
        device.DrawBorder(topRight, bottomRight, b.right, ZV_iDevice::kBorderRight);
    if (b.bottom.drawn())
        device.DrawBorder(bottomRight, bottomLeft, b.bottom, ZV_iDevice::kBorderBottom);
    if (b.left.drawn())
        device.DrawBorder(bottomLeft, topLeft, b.left, ZV_iDevice::kBorderLeft);
}

bool DocumentView::DrawPageDesign(ZV_iDevice& device, const ZV_RichTextPage& page)
{
    const Rectangle<kViewSpace> r =
        m_mainText->transformation().convertTwipsToScreen(page.pageProperties().GetPageRectangle());
    // The shadow is painted first; the page then covers all of it but a strip along the right and
    // bottom edges.
    device.DrawShade(r.shift(5, 5), m_graphics.pageShadowColor);
    // The document's background colour, where it shows one, over the whole
    // page.
    const int32_t background = page.pageProperties().background;
    // A negative value means no background of its own. Otherwise the casts keep one byte each:
    // 0x3366CC splits into 0x33, 0x66 and 0xCC.
    device.DrawShade(r, background < 0 ? m_graphics.pageColor
                                       : ZV_Color(static_cast<uint8_t>(background >> 16),
                                                  static_cast<uint8_t>(background >> 8),
                                                  static_cast<uint8_t>(background)));
    // Touching edges count as visible. The shadow is not taken into account.
    return r.bottom >= m_viewRect.top && r.top <= m_viewRect.bottom && r.left <= m_viewRect.right &&
           r.right >= m_viewRect.left;
}

// Gives the amount to add to the horizontal scroll offset, not the new offset itself.
int DocumentView::GetNormalizeOffsetX(const ZV_RichTextPage& page) const
{
    const ZV_Transformation& t = m_mainText->transformation();
    const Rectangle<kPageSpace> pageRect = page.pageProperties().GetPageRectangle();
    const int width = m_mainText->layout().context()->HorizontalTwipsToPixels(pageRect.Width(), false);
    const int half = (ViewWidth() - width) / 2;
    // A page that fits is centred whatever the scroll: in a view of 1000, a page of 600 with
    // offset -50 gets 250, which makes the offset 200.
    if (half >= 0)
        return half - t.screenOffsetX;
    const Rectangle<kViewSpace> screen = t.convertTwipsToScreen(pageRect);
    // A wider page may not leave a gap at either side. In a view from 0 to 500, a page at -400 to
    // 400 moves right by 100, one at 30 to 830 moves left by 30, and one at -100 to 700 stays.
    const int d = m_viewRect.right - screen.right;
    if (d > 0)
        return d;
    return std::min(m_viewRect.left - screen.left, 0);
}

void DocumentView::DrawHeader(ZV_iDevice& device, const ZV_RichTextPage& page)
{
    HeaderFooterView* view = m_manager.GetHeaderView(page.section(), page.headerFooterPageType());
    if (!view)
        return;
    // DrawPage has already shifted the main transformation to this page, so the copy must be taken
    // anew for each page.
    view->transformation() = m_mainText->transformation();
    view->DrawPage(device, static_cast<unsigned>(page.pageIndex()));
}

void DocumentView::DrawFooter(ZV_iDevice& device, const ZV_RichTextPage& page)
{
    HeaderFooterView* view = m_manager.GetFooterView(page.section(), page.headerFooterPageType());
    if (!view)
        return;
    view->transformation() = m_mainText->transformation();
    view->DrawPage(device, static_cast<unsigned>(page.pageIndex()));
}

void DocumentView::scroll_to_pos()
{
    MainTextView& main = *m_mainText;
    const int target = main.pendingScrollTarget();
    if (target < 0)
        return;
    // Cleared before the work starts, so a request is tried once even if its page is not found.
    main.setPendingScrollTarget(-1);
    paginate();
    ORX::Smart_ptr<ZV_RichTextPage> page = m_paginator.FindPageByDocPos(static_cast<unsigned>(target));
    if (!page)
        return;
    // The page is laid out first so that the working set searched next holds its leaves.
    main.layout().LayoutPageMainText(*page, true);
    ZV_RichTextLayoutSegment* leaf = main.layout().workingSet().findByCharPos(target).get();
    int y = 0;
    if (leaf)
    {
        const int twips = page->GetMainTextDrawAreaRectangle().top - page->layoutTop() +
                          page->GetTextRectangle().top + leaf->TopLeftAbsY() - page->layoutTop();
        // Gaps are in pixels and are added after the conversion, so they do not grow with the
        // zoom. They are counted as in DrawPage, which keeps the target and the drawn page in
        // step.
        y = main.layout().context()->VerticalTwipsToPixels(twips, false) +
            ZV_RichTextPaginator::kPageGap * m_paginator.countGaps(page->pageIndex()) + ZV_RichTextPaginator::kPageGap;
    }
    main.transformation().screenOffsetX = 0;
    // Scrolling down moves the content up, hence the minus: a depth of 1200 gives -1200. If no
    // leaf holds the target, y is still 0 and the view goes to the document's start.
    main.transformation().screenOffsetY = -y;
}

} // namespace RTEngine
} // namespace ORX
