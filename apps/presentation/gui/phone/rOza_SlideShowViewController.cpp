#include "apps/presentation/gui/phone/rOza_SlideShowViewController.h"

#include "apps/presentation/gui/phone/rOza_SlideShowView.h"
#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>

namespace {

bool phoneShowLandscape(pf::InterfaceOrientation o)
{
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

// The status bar's thickness, whichever way it lies.
double phoneStatusBarThickness()
{
    const pg::Rect bar = pf::Application::shared().statusBarFrame();
    return std::max(0.0, std::min(bar.w, bar.h));
}

} // namespace

pf::Ref<SlideShowView> rOza_SlideShowViewController::createMainSlideShowView()
{
    return rOza_SlideShowView::create(viewController());
}

pg::Rect rOza_SlideShowViewController::fullRect() const
{
    pg::Rect r = SlideShowViewController::fullRect();
    const double strip = phoneStatusBarThickness();
    if (strip > 0)
    {
        r.y += strip;
        r.h = std::max(0.0, r.h - strip);
    }
    return r;
}

pg::Rect rOza_SlideShowViewController::calcViewRect(const pg::Rect& r) const
{
    pg::Rect room = r;
    SlideShowView* device = mainSlideShowView();
    if (device && device->controlsView())
    {
        const SlideShowControlsView& panel = *device->controlsView();
        if (phoneShowLandscape(pf::Application::shared().statusBarOrientation()))
            room.w = std::max(0.0, room.w - panel.getFrameForOrientation(true).w);
        else
            room.h = std::max(0.0, room.h - panel.getFrameForOrientation(false).h);
    }
    return SlideShowViewController::calcViewRect(room);
}

pg::Rect rOza_SlideShowViewController::openingRect(const pg::Rect& f) const
{
    // f is the whole screen, which the view the show lies on covers once the
    // screen has gone full screen.
    pg::Rect r = f;
    // Only a show that did reach its external screen brings the status bar;
    // one that fell back to the device (the screen gone) has the full screen.
    if (m_statusBarComes && screenIndex() != 0)
    {
        const pg::Rect bar =
            pf::Application::statusBarFrameForOrientation(pf::Application::shared().statusBarOrientation());
        const double strip = std::max(0.0, std::min(bar.w, bar.h));
        r.y += strip;
        r.h = std::max(0.0, r.h - strip);
    }
    return calcViewRect(r);
}

void rOza_SlideShowViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double)
{
    SlideShowView* device = mainSlideShowView();
    if (!device)
        return;
    // The phone turns its own view: the panel goes at once and the slide
    // takes its place for the coming orientation without an animation.
    device->showControlsPanelAnimated(false, false);
    pg::Rect r = calcViewRect(fullRect());
    if (phoneShowLandscape(o) != phoneShowLandscape(pf::Application::shared().statusBarOrientation()))
    {
        const double m = phoneStatusBarThickness();
        const pg::Rect f = fullRect();
        r = calcViewRect(pg::Rect{0, 0, f.h + m, f.w - m});
    }
    if (backgroundView() && backgroundView()->superview())
        backgroundView()->setFrame(backgroundView()->superview()->bounds());
    device->setFrame(r);
    device->setNeedsLayout();
}

void rOza_SlideShowViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation)
{
    // The background covers the whole turned view, the status bar's strip
    // included; the slide takes what the strip and the panel leave.
    if (backgroundView() && backgroundView()->superview())
        backgroundView()->setFrame(backgroundView()->superview()->bounds());
    SlideShowView* device = mainSlideShowView();
    if (!device)
        return;
    device->setFrame(calcViewRect(fullRect()));
    device->setNeedsLayout();
    device->showControlsPanelAnimated(true, true);
    device->setNeedsDisplay();
    showFilmstripAnimated(filmstripVisible(), true);
}

void rOza_SlideShowViewController::startSlideShowOnScreen(uint32_t index)
{
    m_statusBarComes = index != 0;
    SlideShowViewController::startSlideShowOnScreen(index);
    m_statusBarComes = false;
    // The screen the show runs on, not the one asked for: the show stays on
    // the device when the external screen went before it started.
    if (screenIndex() == 0)
        return;
    pf::Application& app = pf::Application::shared();
    app.setStatusBarHidden(false, true);
    app.setStatusBarStyle(pf::Application::StatusBarStyle::BlackOpaque, true);
}

void rOza_SlideShowViewController::stopSlideShow()
{
    // A refused stop (the show still starting, or already stopping) leaves
    // the status bar as the running show has it.
    const bool stops = showAnimationDidFinished() && !stopping();
    SlideShowViewController::stopSlideShow();
    if (!stops)
        return;
    pf::Application& app = pf::Application::shared();
    app.setStatusBarHidden(true, true);
    app.setStatusBarStyle(pf::Application::StatusBarStyle::BlackOpaque);
}

void rOza_SlideShowViewController::stopSlideShowAnimation()
{
    SlideShowViewController::stopSlideShowAnimation();
    showFilmstripAnimatedWithHideDelay(false, false, ShowHideAnimationDuration / 2);
}
