/*
 * Arranges slide, filmstrip and toolbar on the phone's screen. One set of methods computes
 * rectangles and the toolbar's height, another decides whether the strip fits beside the slide,
 * and layoutSubviews applies both: strip first, then scroll view, then toolbar. The screen's
 * current orientation governs the room left for the slide, while the status bar's orientation
 * governs where strip and toolbar are placed. During a slide show this layout is suspended and the
 * strip fades in and out instead.
 */
#include "apps/presentation/gui/phone/rOza_PointView.h"

#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/phone/rOza_FilmstripView.h"
#include "apps/presentation/gui/phone/rOza_SlideView.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>
#include <cmath>

namespace {

bool isLandscapeOrientation(int o)
{
    return o == int(pf::InterfaceOrientation::LandscapeLeft) || o == int(pf::InterfaceOrientation::LandscapeRight);
}

} // namespace

void rOza_PointView::setToolbar(Toolbar* toolbar)
{
    m_toolbar = toolbar;
}

rOza_PrezmoViewController* rOza_PointView::rOzaViewController() const
{
    // Null when the outlet is empty or holds another kind of screen, so callers test the result.
    return dynamic_cast<rOza_PrezmoViewController*>(viewControllerOutlet());
}

bool rOza_PointView::screenLandscape() const
{
    const PrezmoViewController* screen = viewControllerOutlet();
    return screen ? isLandscapeOrientation(screen->currentOrientation()) : landscape();
}

bool rOza_PointView::statusBarLandscape() const
{
    return isLandscapeOrientation(int(pf::Application::shared().statusBarOrientation()));
}

pf::Ref<SlideView> rOza_PointView::createSlideViewWithRect(const pg::Rect& r)
{
    pf::Ref<rOza_SlideView> view = pf::make<rOza_SlideView>();
    view->initWithFrame(r);
    return view;
}

pf::Ref<FilmstripView> rOza_PointView::createFilmstripViewWithDelegate(const pf::Weak<FilmstripProtocol>& delegate)
{
    pf::Ref<rOza_FilmstripView> view = pf::make<rOza_FilmstripView>();
    view->initWithFrame(pg::Rect{}, delegate);
    return view;
}

// -- The toolbar ----------------------------------------------------------------------------

void rOza_PointView::viewDidLoad()
{
    // The base class goes first; subviews it adds afterwards would lie over the toolbar.
    PointView::viewDidLoad();
    if (m_toolbar)
        bringSubviewToFront(m_toolbar);
}

void rOza_PointView::leaveSlideShowAnimationFinished()
{
    PointView::leaveSlideShowAnimationFinished();
    // Only a direct child can be brought to the front, hence the test of the superview.
    if (m_toolbar && m_toolbar->superview() == this)
        bringSubviewToFront(m_toolbar);
}

void rOza_PointView::layoutSubviews()
{
    if (isSlideShow())
        return;
    pf::View::layoutSubviews();
    const bool loaded = viewControllerOutlet() && viewControllerOutlet()->controller();
    // The strip follows the room the slide leaves it; while the device
    // turns it stays away until the turn has ended.
    const bool turning = viewControllerOutlet() && viewControllerOutlet()->rotationInProgress();
    if (FilmstripView* strip = filmstripView())
        if (loaded && !filmstripHidden())
        {
            // Showing waits for the end of a turn, hiding does not. A strip that fits but is still
            // hidden during a turn only gets its new frame; didRotateFromInterfaceOrientation then
            // asks for another layout, in which it can appear.
            const bool fits = canShowFilmstrip();
            if (fits && strip->filmstripHidden() && !turning)
                showFilmstripAnimated(false);
            else if (!fits && !strip->filmstripHidden())
                PointView::hideFilmstripAnimated(false, false);
            else if (fits)
                strip->setFrame(calcFilmstripRect());
        }
    // Comes after the strip, because the scroll view's rectangle depends on whether the strip is
    // hidden.
    if (loaded && slideScrollView())
        layoutScrollView();
    if (m_toolbar)
        m_toolbar->relayout();
}

void rOza_PointView::didRotateFromInterfaceOrientation()
{
    PointView::didRotateFromInterfaceOrientation();
    setNeedsLayout();
}

void rOza_PointView::prepareSlideShowMode()
{
    if (FilmstripView* strip = filmstripView())
        bringSubviewToFront(strip);
    PointView::prepareSlideShowMode();
}

bool rOza_PointView::shouldAutoscrollSlideContent() const
{
    // A missing toolbar counts as state 1, which allows scrolling. States 2 and 5, which forbid
    // it, also count as no height in calcToolbarHeight.
    const int state = m_toolbar ? m_toolbar->toolbarState() : 1;
    return state != 2 && state != 5;
}

double rOza_PointView::calcToolbarHeight() const
{
    // The result is the height the slide loses to the toolbar, not the bar's own height: in
    // landscape it is 0 even while the bar is visible.
    if (!m_toolbar || screenLandscape())
        return 0;
    const int state = m_toolbar->toolbarState();
    if (state == 2 || state == 5)
        return 0;
    // The keyboard's coming height is asked for, so the toolbar's room is given up before the
    // keyboard has arrived. The small threshold treats rounding residue as zero.
    if (const rOza_PrezmoViewController* screen = rOzaViewController())
        if (screen->futureKeyboardHeight() > 0.001)
            return 0;
    // A full-size page is measured by its full rectangle, since the current frame need not have
    // that height.
    if (m_toolbar->isToolboxMode() && m_toolbar->isFullSizeItemDisplayed() && state != 8)
        return m_toolbar->getFullRect().h;
    return m_toolbar->frame().h;
}

void rOza_PointView::showToolbar(bool force, const pg::Rect& r)
{
    const PrezmoViewController* screen = viewControllerOutlet();
    // force overrides the rotation and slide show tests, but not a missing toolbar.
    if (!m_toolbar || (!force && screen && (screen->rotationInProgress() || screen->slideShowMode())))
        return;
    if (!statusBarLandscape())
    {
        // Docked to the bottom of r: a height of 460 and a bar of 44 put it at y 416.
        const double h = m_toolbar->frame().h;
        m_toolbar->setFrame(pg::Rect{0, r.h - h, r.w, h});
    }
    else
    {
        // Beside the filmstrip, as a move of the strip places it.
        resizeToolbar();
    }
    m_toolbar->setHidden(false);
    m_toolbar->relayout();
    if (m_toolbar->superview() == this)
        bringSubviewToFront(m_toolbar);
}

void rOza_PointView::showToolbar(bool show)
{
    if (show)
        showToolbar(true, frame());
    else
        hideToolbar();
}

void rOza_PointView::hideToolbar()
{
    if (!m_toolbar)
        return;
    // The toolbox is closed before the bar is hidden, so the bar is not left in toolbox mode for
    // the next time it is shown.
    if (m_toolbar->toolboxIsShowing() || m_toolbar->isToolboxMode())
        m_toolbar->hideToolbox(false);
    m_toolbar->setHidden(true);
}

void rOza_PointView::removeToolbarFromVisibleArea()
{
    if (!m_toolbar)
        return;
    // The longer side plus the bar's height lies below the view in both orientations: for 320 by
    // 480 and a bar of 44, y is 524. The bar is moved, not hidden.
    const pg::Rect f = frame(), t = m_toolbar->frame();
    m_toolbar->setFrame(pg::Rect{t.x, std::max(f.w, f.h) + t.h, t.w, t.h});
}

void rOza_PointView::resizeToolbar()
{
    if (!m_toolbar || !statusBarLandscape())
        return;
    const FilmstripView* strip = filmstripView();
    // The bar takes what lies right of the strip: a strip from 0 to 90 in a width of 480 leaves it
    // x 90 and width 390. Its y and height stay as they were.
    const double right = strip ? strip->frame().x + strip->frame().w : 0;
    const pg::Rect t = m_toolbar->frame();
    m_toolbar->setFrame(pg::Rect{right, t.y, std::max(0.0, bounds().w - right), t.h});
    m_toolbar->relayout();
}

// -- The filmstrip --------------------------------------------------------------------------

pg::Rect rOza_PointView::calcFilmstripRect() const
{
    const pg::Rect b = bounds();
    const double s = filmstripSize();
    if (!statusBarLandscape())
    {
        // In portrait the strip sits on top of the toolbar: height 460, strip 70 and bar 44 give y
        // 346.
        double below = m_toolbar ? m_toolbar->frame().h : 0;
        if (isSlideShow())
        {
            // The show's panel takes the toolbar's place.
            below = 0;
            // Without a show, its view or its controls, the strip goes right down to the bottom
            // edge.
            if (SlideShowViewController* show = viewControllerOutlet()->slideShowViewController())
                if (SlideShowView* view = show->mainSlideShowView())
                    if (view->controlsView())
                        below = view->controlsView()->frame().h;
        }
        return pg::Rect{b.x, b.h - s - below, b.w, s};
    }
    pg::Rect r{b.x, b.y, s, b.h};
    if (isSlideShow())
    {
        // The smaller side is the bar's thickness whichever way its frame is turned: 480 by 20 and
        // 20 by 480 both give 20.
        const pg::Rect bar = pf::Application::shared().statusBarFrame();
        const double d = std::min(bar.w, bar.h);
        r.y += d;
        r.h = std::max(0.0, r.h - d);
    }
    return r;
}

pg::Rect rOza_PointView::calcScrollViewRect(const pg::Rect& r, bool force) const
{
    const FilmstripView* strip = filmstripView();
    const bool hidden = !strip || filmstripHidden() || strip->filmstripHidden();
    double l = 0, b = 0;
    // The conditional picks the variable to assign: l in landscape, b in portrait, while the other
    // stays 0. force reserves the room even though the strip is hidden.
    if (!hidden || force)
        (screenLandscape() ? l : b) = filmstripSize();
    // In portrait, 320 by 460 with a strip of 70 and a bar of 44 leaves 320 by 346.
    return pg::Rect{l, 0, std::max(0.0, r.w - l), std::max(0.0, r.h - b - calcToolbarHeight())};
}

pg::Rect rOza_PointView::calcSlideAreaFrame(const pg::Rect& f, double keyboardHeight) const
{
    if (!viewControllerOutlet() || !viewControllerOutlet()->controller())
        return pg::Rect{};
    pg::Rect r = f;
    if (keyboardHeight > 0)
        r.h = std::max(0.0, r.h - calcToolbarHeight());
    return PointView::calcSlideAreaFrame(r, keyboardHeight);
}

void rOza_PointView::layoutScrollView()
{
    pf::ScrollView* scroll = slideScrollView();
    if (!scroll)
        return;
    const PrezmoViewController* screen = viewControllerOutlet();
    // While the device turns to landscape the strip is kept hidden, but its room is reserved
    // already, so the slide need not shift again when the strip appears.
    const bool force = screen && screen->rotationInProgress() && screenLandscape() && canShowFilmstrip();
    const pg::Rect old = static_cast<pf::View*>(scroll)->frame();
    const pg::Rect now = calcScrollViewRect(frame(), force);
    // Stops here on an unchanged frame, so scrollViewFrameChanged is told only of real changes and
    // not of each layout pass.
    if (old.x == now.x && old.y == now.y && old.w == now.w && old.h == now.h)
        return;
    scroll->setFrame(now);
    scrollViewFrameChanged(old, now);
}

bool rOza_PointView::canShowFilmstripForSlideSize(pf::Size slide) const
{
    const rOza_PrezmoViewController* screen = rOzaViewController();
    // Without auto-hide the strip counts as fitting whatever the slide's size.
    if (!screen || !screen->enableFilmstripAutoHide())
        return true;
    if (screen->isShapeFormattingMode() || (slideView() && slideView()->textEditing()))
        return false;
    const double s = filmstripSize();
    const pg::Rect f = frame();
    if (!screenLandscape())
    {
        // In portrait only the height matters: a strip of 70 and a toolbar of 44 in a height of
        // 460 admit a slide up to 346 high. In landscape only the width is compared.
        const double room = s + calcToolbarHeight();
        return room > 0 && slide.h <= f.h - room;
    }
    return s > 0 && slide.w <= f.w - s;
}

bool rOza_PointView::canShowFilmstrip() const
{
    // Measured with the base class's rectangle, because the override here already subtracts a
    // visible strip. The answer would then depend on whether the strip is showing, and could flip
    // from one layout to the next.
    const pg::Rect a = calcSlideAreaFrame(PointView::calcScrollViewRect(frame()), 0);
    return canShowFilmstripForSlideSize(pf::Size{a.w, a.h});
}

bool rOza_PointView::canShowFilmstripAtZoom(float zoom) const
{
    const SlideView* slide = slideView();
    pf::ScrollView* scroll = slideScrollView();
    // The zoom test also refuses NaN and keeps the division below away from zero.
    if (!slide || !scroll || !(zoom > 0))
        return canShowFilmstrip();
    const pg::Rect a = slide->convertRectToView(slide->slideArea(), scroll);
    // Scales the slide's present size by the limited zoom over the given one: 4 limited to 3 gives
    // 0.75.
    const double k = double(getLimitedZoomMultiplier(zoom, true)) / zoom;
    return canShowFilmstripForSlideSize(pf::Size{a.w * k, a.h * k});
}

void rOza_PointView::hideOrShowFilmstripIfNeeded(float zoom)
{
    const rOza_PrezmoViewController* screen = rOzaViewController();
    FilmstripView* strip = filmstripView();
    pf::ScrollView* scroll = slideScrollView();
    if (!screen || !strip || !scroll || !screen->enableFilmstripAutoHide() || (slideView() && slideView()->textEditing()))
        return;
    const bool hidden = strip->filmstripHidden();
    const bool allowed = canShowFilmstripAtZoom(zoom);
    if (hidden && allowed)
        showFilmstripAnimated(true);
    else if (!hidden && !allowed)
        hideFilmstripAnimated(true, false);
    else
        return;
    // The slide stays where it was on the screen.
    const pg::Rect old = static_cast<pf::View*>(scroll)->frame();
    const pg::Rect now = calcScrollViewRect(frame());
    scroll->setFrame(now);
    // The offset moves as far as the scroll view's origin: when a strip of 90 appears in
    // landscape, x goes from 0 to 90 and the offset grows by 90. It is read after setFrame, so an
    // adjustment made there is included.
    const pg::Point o = scroll->contentOffset();
    scroll->setContentOffset(pg::Point{o.x + (now.x - old.x), o.y + (now.y - old.y)}, false);
}

void rOza_PointView::loadStateWithCoder(pf::Coder& coder)
{
    PointView::loadStateWithCoder(coder);
    // The restored state may have the strip showing where the slide leaves no room for it.
    if (!canShowFilmstrip())
        hideFilmstripAnimated(false, false);
}

void rOza_PointView::hideFilmstripAnimated(bool animated, bool withDeviceRotation, float hideDelay)
{
    if (isSlideShow() && animated)
    {
        hideFilmstripInSlideShow(withDeviceRotation, hideDelay);
        return;
    }
    PointView::hideFilmstripAnimated(animated, withDeviceRotation, hideDelay);
}

void rOza_PointView::showFilmstripAnimated(bool animated)
{
    if (isSlideShow() && animated)
    {
        showFilmstripInSlideShow();
        return;
    }
    // While the editing state is still to be restored after a turn, the request to show the strip
    // is dropped.
    if (const rOza_PrezmoViewController* screen = rOzaViewController())
        if (screen->shouldRestoreEditStateOnRotation())
            return;
    PointView::showFilmstripAnimated(animated);
}

void rOza_PointView::hideFilmstripInSlideShow(bool withDeviceRotation, float hideDelay)
{
    FilmstripView* strip = filmstripView();
    if (!strip)
        return;
    // The strip is kept alive until the fade is over, whereas the point view is held weakly and
    // may be gone by then.
    pf::Ref<FilmstripView> keep = std::static_pointer_cast<FilmstripView>(strip->shared_from_this());
    pf::Weak<rOza_PointView> weak = std::static_pointer_cast<rOza_PointView>(shared_from_this());
    pf::View::animate(
        0.3, 0, pf::View::AnimationOptionCurveEaseOut, [keep] { keep->setAlpha(0); },
        [weak, keep, withDeviceRotation, hideDelay](bool) {
            // The real hiding happens only after the fade, through the base class without
            // animation. Alpha returns to 1 in either case; otherwise a later showing without a
            // fade would leave the strip invisible.
            if (pf::Ref<rOza_PointView> self = weak.lock())
                self->PointView::hideFilmstripAnimated(false, withDeviceRotation, hideDelay);
            keep->setAlpha(1);
        });
}

void rOza_PointView::showFilmstripInSlideShow()
{
    FilmstripView* strip = filmstripView();
    if (!strip)
        return;
    // Made transparent before it is shown, so the strip does not flash at full strength ahead of
    // the fade.
    strip->setAlpha(0);
    PointView::showFilmstripAnimated(false);
    pf::Ref<FilmstripView> keep = std::static_pointer_cast<FilmstripView>(strip->shared_from_this());
    pf::View::animate(0.3, 0, pf::View::AnimationOptionCurveEaseOut, [keep] { keep->setAlpha(1); }, nullptr);
}
