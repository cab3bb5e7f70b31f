/*
 * Shows one page at a time above a row of tabs, and at times a full-size item over both. A tab
 * change runs through segmentedControlChanged, which derives the toolbar's height from the page's
 * content height, fades the page in and drops the old one when the fade ends. A full-size item
 * goes through displayFullSizeItem, exitFullSizeMode and exitFullSizeModeAnimationFinished, and
 * m_fullSizeItem being set is what marks that mode from the first step to the last. The toolbar
 * and the delegate are told along the way; the toolbar is held weakly, the delegate as a raw
 * pointer.
 */
#include "apps/kit/toolbox/ToolboxMainView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "platform/controls/PfBars.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

namespace {

// The system font size the tab titles are measured in.
const double kSystemFontSize = 14;

// False for a null delegate as well, so callers pass m_delegate unchecked and may call through it
// once this returns true.
bool responds(ToolboxDelegateProtocol* d, const char* selector)
{
    return d && d->responds(selector);
}

} // namespace

pf::Ref<ToolboxMainView> ToolboxMainView::create(const std::vector<pf::Ref<pf::View>>& items)
{
    pf::Ref<ToolboxMainView> v = pf::View::create<ToolboxMainView>(pg::Rect{});
    v->m_items = items;
    v->setClipsToBounds(false);
    v->setAutoresizesSubviews(false);
    v->setIdentifier("toolbox");
    std::vector<std::u16string> titles;
    // Every entry yields one title, an empty one if the view is no toolbox item, so that tab index
    // and index in m_items stay the same. segmentedControlChanged relies on that.
    for (const pf::Ref<pf::View>& page : items)
        if (ToolboxItemProtocol* item = itemOf(page.get()))
        {
            item->setDelegate(v.get());
            titles.push_back(item->title());
        }
        else
            titles.push_back(std::u16string());
    v->m_segmentedControl = pf::make<pf::SegmentedControl>(titles);
    v->m_segmentedControl->setSegmentedControlStyle(pf::SegmentedControl::Style::Bar);
    v->m_segmentedControl->setTintColor(pf::Color{0.51, 0.51, 0.51, 1});
    v->m_segmentedControl->setIdentifier("toolbox tabs");
    v->m_segmentedControl->addTarget(v, "segmentedControlChanged",
                                     [](pf::Object& t, pf::Control&, pf::Event*) {
                                         static_cast<ToolboxMainView&>(t).segmentedControlChanged();
                                     },
                                     pf::ControlEventValueChanged);
    v->addSubview(v->m_segmentedControl);
    return v;
}

ToolboxMainView::~ToolboxMainView()
{
    // The pages are shared and can outlive the toolbox, and an item may keep its toolbox as a raw
    // pointer, as ToolboxFontPicker does. Clearing it here keeps such an item from calling a
    // destroyed toolbox.
    for (const pf::Ref<pf::View>& page : m_items)
        if (ToolboxItemProtocol* item = itemOf(page.get()))
            item->setDelegate(nullptr);
    if (ToolboxItemProtocol* item = itemOf(m_fullSizeItem.get()))
        item->setDelegate(nullptr);
}

void ToolboxMainView::setToolbar(Toolbar* toolbar)
{
    m_toolbar = toolbar ? toolbar->weak_from_this() : pf::Weak<pf::Object>();
}

Toolbar* ToolboxMainView::toolbar() const
{
    pf::Ref<pf::Object> t = m_toolbar.lock();
    // The cast holds because setToolbar is the one place that stores into m_toolbar, and it takes
    // a Toolbar. Null once the toolbar is gone.
    return t ? static_cast<Toolbar*>(t.get()) : nullptr;
}

int ToolboxMainView::selectedIndex() const
{
    return m_segmentedControl->selectedSegmentIndex();
}

void ToolboxMainView::setSelectedIndex(int index)
{
    m_segmentedControl->setSelectedSegmentIndex(index);
    segmentedControlChanged();
}

pg::Rect ToolboxMainView::fullRect() const
{
    return m_fullSizeItem ? m_fullSizeItem->frame() : pg::Rect{};
}

void ToolboxMainView::documentSelectionChanged()
{
    // While a full-size item is open the page beneath it is still current, so both are refreshed
    // and the page is up to date when the item closes.
    ToolboxItemProtocol* full = itemOf(m_fullSizeItem.get());
    if (full && full->responds("documentSelectionChanged"))
        full->documentSelectionChanged();
    ToolboxItemProtocol* page = itemOf(m_current);
    if (page && page->responds("documentSelectionChanged"))
        page->documentSelectionChanged();
}

bool ToolboxMainView::fillableSelectionAvailable()
{
    return responds(m_delegate, "fillableSelectionAvailable") && m_delegate->fillableSelectionAvailable();
}

bool ToolboxMainView::textableSelectionAvailable()
{
    return responds(m_delegate, "textableSelectionAvailable") && m_delegate->textableSelectionAvailable();
}

bool ToolboxMainView::isLandscape()
{
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

double ToolboxMainView::segmentedMargin()
{
    return isLandscape() ? 11 : 7;
}

// Divides the control's width by the ratio of each title to the narrowest one. With titles 40, 60
// and 100 wide and a control of 303, the ratios 1, 1.5 and 2.5 add up to 5, one unit is 60.6, the
// first two tabs get 60 and 90 after truncation, and the last takes the remaining 153. Giving the
// rest to the last tab keeps the sum equal to the control's width.
void ToolboxMainView::adjustTitles()
{
    const int n = m_segmentedControl->numberOfSegments();
    if (n == 0)
        return;
    const pf::Font font = pf::Font::systemFontOfSize(kSystemFontSize);
    std::vector<double> widths;
    for (int i = 0; i < n; ++i)
        widths.push_back(pf::TextDrawing::width(m_segmentedControl->titleForSegmentAtIndex(i), font));
    const double least = *std::min_element(widths.begin(), widths.end());
    if (!(least > 0))
        return; // an empty title: the tabs share the width equally
    double sum = 0;
    for (double w : widths)
        sum += w / least;
    const double total = m_segmentedControl->bounds().w;
    const double unit = total / sum;
    double used = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double w = std::trunc(widths[size_t(i)] / least * unit);
        m_segmentedControl->setWidthForSegmentAtIndex(w, i);
        used += w;
    }
    m_segmentedControl->setWidthForSegmentAtIndex(std::max(0.0, total - used), n - 1);
}

void ToolboxMainView::layoutSubviews()
{
    // m_fullSizeItem is set for the whole time the item is shown or sliding, so tabs and page keep
    // their frames until exitFullSizeModeAnimationFinished asks for layout again.
    if (m_fullSizeItem)
        return;
    const pg::Rect b = bounds();
    const double m = segmentedMargin();
    const double t = m_segmentedControl->controlHeight();
    m_segmentedControl->setFrame(pg::Rect{m, b.h - t - m, b.w - 2 * m, t});
    // Reverses the height sum in segmentedControlChanged, so the two must change together. For a
    // toolbox 200 high with tabs 30 high and margin 7, the tabs start at 163 and the page gets 163
    // - 7 - 26 = 130; there, 130 + 30 + 14 + 26 gives 200 again.
    if (m_current)
        m_current->setFrame(pg::Rect{14, 12, b.w - 28, (b.h - t - m) - m - 26});
    // Has to follow setFrame on the control, because the tab widths are computed from its bounds.
    adjustTitles();
    setNeedsDisplay();
}

void ToolboxMainView::segmentedControlChanged()
{
    // Holds the toolbox alive to the end of the method, since the toolbar and delegate calls below
    // could release the last other reference to it.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    const int index = selectedIndex();
    // A negative index, or one past the last page, leaves the current page as it is.
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    m_old = m_current;
    pf::Ref<pf::View> page = m_items[size_t(index)];
    m_current = page.get();
    // The page may still be attached, either because its own tab was chosen again or because its
    // fade-out from a quick switch has not finished.
    if (page->superview() != this)
        addSubview(page);
    Toolbar* host = toolbar();
    if (host)
        host->toolboxPageChanged();
    ToolboxItemProtocol* item = itemOf(page.get());
    const double m = segmentedMargin();
    const double h = (item ? item->contentHeightForOrientation(true) : 0) + m_segmentedControl->controlHeight() + 2 * m + 26;
    pg::Rect frame{0, 0, 0, h};
    if (host)
    {
        // Keeps the bottom edge in place: a toolbar at y 400 with height 80 ends at 480, so a new
        // height of 200 puts its top at 280.
        const pg::Rect tf = host->frame();
        frame = pg::Rect{0, tf.y + tf.h - h, host->bounds().w, h};
    }
    if (responds(m_delegate, "toolboxControlWillChange:"))
        m_delegate->toolboxControlWillChange(frame);
    // With no earlier page, or the same page again, there is nothing to fade from, so the size is
    // applied directly and the method ends here.
    if (!m_old || m_old == m_current)
    {
        if (host)
        {
            // The smallest rectangle of whole points holding the frame.
            const double x0 = std::floor(frame.x), y0 = std::floor(frame.y);
            host->setFrame(pg::Rect{x0, y0, std::ceil(frame.x + frame.w) - x0, std::ceil(frame.y + frame.h) - y0});
        }
        setNeedsLayout();
        return;
    }
    // The page stays invisible while it takes over the selection's state and the toolbar is
    // resized, so its stale content does not show.
    page->setAlpha(0);
    bringSubviewToFront(page.get());
    if (item && item->responds("documentSelectionChanged"))
        item->documentSelectionChanged();
    if (host)
        host->setFrame(frame);
    setNeedsLayout();
    // The old page vanishes at once; only the new one is animated, from half opacity to full.
    m_old->setAlpha(0);
    page->setAlpha(0.5);
    // The completion block holds the old page strongly, so it can still be removed, but the
    // toolbox weakly, so a running fade does not prolong its life.
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::Ref<pf::View> old = std::static_pointer_cast<pf::View>(m_old->shared_from_this());
    pf::View::animate(0.3, 0, pf::View::AnimationOptionCurveEaseOut, [page] { page->setAlpha(1); },
                      [weak, old](bool) {
                          pf::Ref<pf::Object> o = weak.lock();
                          if (!o)
                              return;
                          auto& self = static_cast<ToolboxMainView&>(*o);
                          // A quick switch from page A to B and back makes A current again before
                          // the first fade ends. That fade's block must then leave A in place, and
                          // must not clear m_old, which by now is B.
                          if (old.get() != self.m_current)
                              old->removeFromSuperview();
                          if (self.m_old == old.get())
                              self.m_old = nullptr;
                          if (responds(self.m_delegate, "toolboxControlDidChange"))
                              self.m_delegate->toolboxControlDidChange();
                      });
}

void ToolboxMainView::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    GuiUtilities::CGContextDrawHorizontalGradient(*c, r, pg::Rgba{0.824, 0.824, 0.824, 1}, pg::Rgba{0.678, 0.678, 0.678, 1});
    drawTopSeparatorInRect(*c, bounds());
    const double w = bounds().w;
    // The groove lies 12 points below the page's bottom edge in either orientation, equal to the
    // gap above the page: with the tabs at 163 and margin 7 the page ends at 142 and the line is
    // at 154.
    const double y = m_segmentedControl->frame().y - segmentedMargin() - 2;
    c->save();
    c->setLineWidth(1);
    c->setStrokeColor(pg::Rgba{0.639, 0.639, 0.639, 1});
    c->beginPath();
    c->moveTo(0, y);
    c->lineTo(w, y);
    c->strokePath();
    c->setStrokeColor(pg::Rgba{0.8, 0.8, 0.8, 1});
    c->beginPath();
    c->moveTo(0, y + 1);
    c->lineTo(w, y + 1);
    c->strokePath();
    c->restore();
}

// Takes only x and width from rect; the two lines always lie at the top of the context's
// coordinates. The half-point offsets centre each 1-point line on its own row, dark on the first
// and light on the second.
void ToolboxMainView::drawTopSeparatorInRect(pg::Context& c, const pg::Rect& rect)
{
    c.save();
    c.setShouldAntialias(false);
    c.setLineWidth(1);
    c.setStrokeColor(pg::Rgba{0.416, 0.416, 0.416, 1});
    c.beginPath();
    c.moveTo(rect.x, 0.5);
    c.lineTo(rect.x + rect.w, 0.5);
    c.strokePath();
    c.setStrokeColor(pg::Rgba{0.957, 0.957, 0.957, 1});
    c.beginPath();
    c.moveTo(rect.x, 1.5);
    c.lineTo(rect.x + rect.w, 1.5);
    c.strokePath();
    c.restore();
}

// An item taller than the toolbox sticks out above it: at height 260 in a toolbox 200 high it
// starts at y -60. Without this test, touches in those upper 60 points would count as outside.
bool ToolboxMainView::pointInside(pg::Point p) const
{
    if (pf::View::pointInside(p))
        return true;
    if (!m_fullSizeItem)
        return false;
    return m_fullSizeItem->pointInside(m_fullSizeItem->convertPointFromView(p, this));
}

bool ToolboxMainView::displayFullSizeItem(const pf::Ref<pf::View>& item)
{
    // One item at a time: the call is refused while another is open or still sliding out.
    if (m_fullSizeItem || !item)
        return false;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (Toolbar* host = toolbar())
        host->displayFullSizeModeWillStart();
    m_fullSizeItem = item;
    ToolboxItemProtocol* full = itemOf(item.get());
    if (full)
        full->setDelegate(this);
    const pg::Rect b = bounds();
    const double h = full ? full->contentHeightForOrientation(!isLandscape()) : 0;
    // Starts just below the toolbox's bottom edge; the animation moves it up until its bottom
    // meets that edge. The delegate is given the final frame, not this one.
    item->setFrame(pg::Rect{0, b.h, b.w, h});
    addSubview(item);
    bringSubviewToFront(item.get());
    if (responds(m_delegate, "toolboxShowFullSizeItemWillStart:"))
        m_delegate->toolboxShowFullSizeItemWillStart(pg::Rect{0, b.h - h, b.w, h});
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::View::animate(0.25, 0, pf::View::AnimationOptionCurveEaseInOut,
                      [this, item, b, h] {
                          item->setFrame(pg::Rect{0, b.h - h, b.w, h});
                          if (m_delegate)
                              m_delegate->toolboxShowFullSizeItem(*item);
                      },
                      [weak](bool) {
                          pf::Ref<pf::Object> o = weak.lock();
                          if (!o)
                              return;
                          auto& self = static_cast<ToolboxMainView&>(*o);
                          if (Toolbar* host = self.toolbar())
                              host->displayFullSizeModeAnimationFinished();
                          if (responds(self.m_delegate, "toolboxShowFullSizeItemDidFinish"))
                              self.m_delegate->toolboxShowFullSizeItemDidFinish();
                      });
    // Fills the item from the present selection right away instead of waiting for the next change.
    if (full)
        full->documentSelectionChanged();
    return true;
}

void ToolboxMainView::exitFullSizeMode(bool animated)
{
    if (!m_fullSizeItem)
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (Toolbar* host = toolbar())
        host->exitFullSizeModeWillStart();
    ToolboxItemProtocol* full = itemOf(m_fullSizeItem.get());
    // Cut off before the slide starts, so the item can no longer reach the toolbox while it is
    // leaving.
    if (full)
        full->setDelegate(nullptr);
    // The bottom edge of the screen, in the coordinates of the toolbox's
    // superview (the toolbar, whose bounds the toolbox covers).
    double target = bounds().h;
    if (pf::Window* w = window())
    {
        const pg::Rect wb = superview() ? superview()->convertRectFromView(w->bounds(), w) : w->bounds();
        target = wb.y + wb.h;
    }
    if (responds(m_delegate, "toolboxHideFullSizeItemWillStart"))
        m_delegate->toolboxHideFullSizeItemWillStart();
    pf::Ref<pf::View> item = m_fullSizeItem;
    // full points into the object that item owns, so capturing item as well keeps it valid for as
    // long as the block exists.
    auto move = [this, item, full, target] {
        pg::Rect f = item->frame();
        f.y = target;
        item->setFrame(f);
        if (full)
            full->fullSizeItemWillHide();
        if (m_delegate)
            m_delegate->toolboxHideFullSizeItem();
    };
    // Without animation the same move and the same clean-up run before the method returns, so
    // callers see the mode already ended.
    if (!animated)
    {
        move();
        exitFullSizeModeAnimationFinished();
        return;
    }
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::View::animate(0.25, 0, pf::View::AnimationOptionCurveEaseInOut, move, [weak](bool) {
        if (pf::Ref<pf::Object> o = weak.lock())
            static_cast<ToolboxMainView&>(*o).exitFullSizeModeAnimationFinished();
    });
}

void ToolboxMainView::exitFullSizeModeAnimationFinished()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_fullSizeItem)
    {
        m_fullSizeItem->removeFromSuperview();
        m_fullSizeItem = nullptr;
        // Layout waited while the item was open: a size the toolbox took
        // meanwhile (a rotation) reaches the tabs and the page now.
        setNeedsLayout();
    }
    // Told only after m_fullSizeItem is cleared, so a page that asks fullSizeMode() or opens
    // another item from here finds the mode over.
    ToolboxItemProtocol* page = itemOf(m_current);
    if (page && page->responds("fullSizeItemHidden"))
        page->fullSizeItemHidden();
    if (Toolbar* host = toolbar())
        host->exitFullSizeModeAnimationFinished();
    if (responds(m_delegate, "toolboxHideFullSizeItemDidFinish"))
        m_delegate->toolboxHideFullSizeItemDidFinish();
}
