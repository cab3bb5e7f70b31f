// The presentation screen's side of the slide show: starting it (at once,
// or once the keyboard has gone), full-screen mode while it runs, autosave
// stopped for its length and started afresh after it, the filmstrip shown
// over it on request; and the slide area's height following the keyboard,
// and rotations passed on to the point view and the show.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/slideshow/ExternalMonitor.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

// -- Starting and ending --------------------------------------------------------------------

void PrezmoViewController::startSlideShow()
{
    if (!ExternalMonitor::isAvailable())
        startSlideShowOnScreen(0);
}

pf::Ref<SlideShowViewController> PrezmoViewController::createSlideShowController()
{
    pf::Ref<SlideShowViewController> show = pf::make<SlideShowViewController>();
    show->initWithViewControllerAndView(this, m_pointView.get());
    return show;
}

void PrezmoViewController::startSlideShowOnScreen(uint32_t screenIndex)
{
    if (!m_controller || !m_pointView || m_controller->GetSlidesCount() < 1)
        return;
    // The show passes hidden slides by: from a hidden slide it begins at the
    // next one shown (the last one shown when none follows); a presentation
    // whose every slide is hidden has nothing to show, like an empty one.
    const int selected = std::max(0, m_controller->GetSelectedSlideIndex());
    int first = m_controller->GetShownSlideIndex(selected, 1);
    if (first < 0)
        first = m_controller->GetShownSlideIndex(selected, -1);
    if (first < 0)
    {
        tellEdit("slide show has no slide to show: every slide is hidden");
        return;
    }
    m_pointView->setAnimationEnabled(false);
    m_slideShowScreenIndex = -1;
    disableAutoSave();
    bool deferred = false;
    if (m_keyboardHeight > 0)
    {
        // Text editing ends below, the keyboard goes, and its going starts
        // the show.
        m_pointView->setAnimationEnabled(true);
        m_slideShowScreenIndex = screenIndex;
        deferred = true;
        tellEdit("slide show waits for the keyboard");
    }
    m_pointView->finishTextEditing();
    if (m_pointView->slideScrollView())
        m_pointView->layoutScrollView();
    if (deferred || m_slideShowViewController)
        return;
    // Selected once the slide view has settled: its layout selects the slide
    // it scrolled to.
    if (first != m_controller->GetSelectedSlideIndex())
        selectSlide(first);
    resignFirstResponder();
    m_slideShowViewController = createSlideShowController();
    m_pointView->prepareSlideShowMode();
    tellEdit("slide show starts on screen " + std::to_string(screenIndex));
    m_slideShowViewController->startSlideShowOnScreen(screenIndex);
}

pg::Rect PrezmoViewController::calcRectForFullScreen() const
{
    // The screen's bounds run across while the interface lies turned.
    const pg::Rect s = pf::Screen::main().bounds();
    const int o = currentOrientation();
    if ((o == 3 || o == 4) != (s.w > s.h))
        return pg::Rect{0, 0, s.h, s.w};
    return pg::Rect{0, 0, s.w, s.h};
}

void PrezmoViewController::onStartSlideShow()
{
    enterFullScreenMode();
    if (m_pointView)
    {
        m_pointView->prepareSlideShowMode();
        m_pointView->willEnterSlideShowMode();
    }
}

void PrezmoViewController::slideShowStarted()
{
    if (m_pointView)
        m_pointView->didEnterSlideShowMode();
}

pg::Rect PrezmoViewController::leaveSlideShowRect(const pg::Rect& r) const
{
    (void)r;
    if (!m_pointView)
        return pg::Rect{};
    const pg::Rect f = m_editLayout.pointView;
    return m_pointView->slideShowLeaveRect(pg::Rect{0, 0, f.w, f.h});
}

void PrezmoViewController::onStopSlideShow()
{
    m_slideShowScreenIndex = -1;
    if (m_pointView)
    {
        m_pointView->setAnimationEnabled(false);
        m_pointView->leaveSlideShowMode();
    }
    leaveFullScreenMode();
    enableAutoSave();
    tellEdit("slide show ends");
    m_slideShowViewController.reset();
    // A running show counts as an interaction: the toolbars come back.
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification);
}

void PrezmoViewController::stopSlideShow()
{
    if (m_slideShowViewController)
        m_slideShowViewController->stopSlideShow();
}

// -- Full screen ----------------------------------------------------------------------------

namespace {

// Gives a view the place of a rectangle of its superview, its sides
// swapped when it is turned a quarter (its bounds then run across).
void coverRect(pf::View& view, const pg::Rect& r)
{
    const pg::Affine t = view.transform();
    const bool across = std::fabs(t.a) < 1e-9 && std::fabs(t.d) < 1e-9;
    const pg::Rect b = view.bounds();
    view.setBounds(pg::Rect{b.x, b.y, across ? r.h : r.w, across ? r.w : r.h});
    view.setCenter(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
}

// The window's bounds in the view's superview.
pg::Rect windowInSuperview(pf::View& view)
{
    pf::Window* window = view.window();
    if (!window)
        return view.frame();
    pf::View* parent = view.superview();
    return parent ? parent->convertRectFromView(window->bounds(), window) : window->bounds();
}

} // namespace

void PrezmoViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                           double seconds)
{
    if (slideShowMode())
    {
        // The turn places the screen's view below the status bar: the show
        // keeps the whole window, or a strip of the edit screen's bar
        // would show along its edge.
        coverRect(view(), windowInSuperview(view()));
        const pg::Rect b = view().bounds();
        if (m_pointView)
            m_pointView->setFrame(pg::Rect{0, 0, b.w, b.h});
    }
    ZVViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
}

void PrezmoViewController::enterFullScreenMode()
{
    if (m_fullScreen || !m_pointView)
        return;
    pf::Application& app = pf::Application::shared();
    // The view's place by its bounds and centre: its frame means nothing
    // while it is turned.
    m_editLayout.viewBounds = view().bounds();
    m_editLayout.viewCenter = view().center();
    m_editLayout.navigationBar = m_navigationBar ? m_navigationBar->frame() : pg::Rect{};
    m_editLayout.toolbar = m_toolbar ? m_toolbar->frame() : pg::Rect{};
    m_editLayout.pointView = m_pointView->frame();
    m_editLayout.statusBarHidden = app.isStatusBarHidden();
    m_editLayout.orientation = currentOrientation();
    m_fullScreen = true;
    app.setStatusBarHidden(true, false);
    if (!view().window())
        return;
    // The screen's view over the whole window, the slide area over all of
    // it, the bars just outside its top and bottom edges.
    coverRect(view(), windowInSuperview(view()));
    const pg::Rect inView = view().bounds();
    m_pointView->setFrame(pg::Rect{0, 0, inView.w, inView.h});
    if (m_navigationBar)
    {
        const pg::Rect n = m_navigationBar->frame();
        m_navigationBar->setFrame(pg::Rect{n.x, -n.h, n.w, n.h});
    }
    if (m_toolbar)
    {
        const pg::Rect t = m_toolbar->frame();
        m_toolbar->setFrame(pg::Rect{t.x, inView.h, t.w, t.h});
    }
}

void PrezmoViewController::leaveFullScreenMode()
{
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    pf::Application& app = pf::Application::shared();
    app.setStatusBarHidden(m_editLayout.statusBarHidden, false);
    if (m_editLayout.orientation == currentOrientation())
    {
        // The edit screen comes back as it was.
        view().setBounds(m_editLayout.viewBounds);
        view().setCenter(m_editLayout.viewCenter);
        if (m_navigationBar)
            m_navigationBar->setFrame(m_editLayout.navigationBar);
        if (m_toolbar)
            m_toolbar->setFrame(m_editLayout.toolbar);
        if (m_pointView)
            m_pointView->setFrame(m_editLayout.pointView);
        return;
    }
    // Turned meanwhile: the edit screen is laid out for the orientation
    // now.
    layoutTurnedEditScreen();
}

void PrezmoViewController::layoutTurnedEditScreen()
{
    // The show kept the whole window; the screen's view goes back to the
    // turned interface's place (below the status bar when it shows), the
    // bars to its top and bottom and the slide area between them.
    if (pf::Window* window = view().window())
    {
        const pg::Rect area =
            pf::Application::shared().isStatusBarHidden()
                ? window->bounds()
                : window->convertRectFromView(
                      pf::ViewController::interfaceArea(pf::InterfaceOrientation(currentOrientation())), nullptr);
        pf::View* parent = view().superview();
        coverRect(view(), parent ? parent->convertRectFromView(area, window) : area);
    }
    const pg::Rect b = view().bounds();
    const double n = m_navigationBar ? m_navigationBar->frame().h : 0;
    const double t = m_toolbar ? m_toolbar->frame().h : 0;
    if (m_navigationBar)
        m_navigationBar->setFrame(pg::Rect{0, 0, b.w, n});
    if (m_toolbar)
        m_toolbar->setFrame(pg::Rect{0, b.h - t, b.w, t});
    if (m_pointView)
        m_pointView->setFrame(pg::Rect{0, n, b.w, std::max(0.0, b.h - n - t)});
}

// -- The filmstrip during a show ------------------------------------------------------------

bool PrezmoViewController::filmstripContainsPointOfView(pg::Point p, const pf::View& from) const
{
    if (!m_pointView || !m_pointView->filmstripView())
        return false;
    return m_pointView->filmstripContainsPoint(from.convertPointToView(p, m_pointView.get()));
}

void PrezmoViewController::filmstripScrollToSelection(bool animated)
{
    if (m_pointView)
        m_pointView->filmstripScrollToSelection(animated);
}

void PrezmoViewController::showFilmstripWithAnimationWithHideDelay(bool show, bool animated, float delay)
{
    if (!m_pointView)
        return;
    if (show)
    {
        // Over the show's background and slide.
        if (FilmstripView* strip = m_pointView->filmstripView())
            m_pointView->bringSubviewToFront(strip);
        m_pointView->showFilmstripAnimated(animated);
    }
    else
        m_pointView->hideFilmstripAnimated(animated, false, delay);
}

double PrezmoViewController::filmstripSize() const
{
    return m_pointView ? m_pointView->filmstripSize() : 0;
}

// -- The keyboard ---------------------------------------------------------------------------

void PrezmoViewController::keyboardWasShown(const pf::Notification& n)
{
    if (m_shouldIgnoreKeyboardEvents)
        return;
    const pf::Value& end =
        n.userInfo.kind() == pf::Value::Kind::Dictionary ? n.userInfo[pf::KeyboardFrameEndUserInfoKey] : pf::Value();
    if (!end.isNull() && m_pointView)
    {
        // Screen coordinates into the point view.
        pg::Rect keys = pf::rectValue(end);
        if (pf::Window* window = m_pointView->window())
            keys = m_pointView->convertRectFromView(window->convertRectFromView(keys, nullptr), window);
        // The part of the slide area the keyboard covers (the toolbar below
        // the slide area lies under it too).
        const double full = m_pointView->frame().h + m_keyboardHeight;
        const double h = std::isfinite(keys.y) && keys.h > 0 ? std::min(full, std::max(0.0, full - keys.y)) : 0;
        // The strip along the bottom would come up over the slide: it
        // waits behind the keyboard until it goes.
        if (h > 0 && !m_pointView->landscape() && !m_pointView->filmstripHidden() && m_pointView->filmstripView())
        {
            m_filmstripHiddenForKeyboard = true;
            m_pointView->setFilmstripHidden(true);
            m_pointView->hideFilmstripAnimated(false, false);
        }
        pg::Rect f = m_pointView->frame();
        f.h = std::max(0.0, f.h - (h - m_keyboardHeight));
        m_pointView->setFrame(f);
        m_keyboardHeight = h;
    }
}

void PrezmoViewController::keyboardWillBeHidden(const pf::Notification&)
{
    if (m_shouldIgnoreKeyboardEvents)
        return;
    if (m_pointView && m_keyboardHeight > 0)
    {
        pg::Rect f = m_pointView->frame();
        f.h += m_keyboardHeight;
        m_pointView->setFrame(f);
    }
    m_keyboardHeight = 0;
    if (m_filmstripHiddenForKeyboard && m_pointView)
    {
        m_filmstripHiddenForKeyboard = false;
        m_pointView->setFilmstripHidden(false);
        if (!slideShowMode())
            m_pointView->showFilmstripAnimated(false);
    }
}

void PrezmoViewController::keyboardDidHidden(const pf::Notification&)
{
    if (m_shouldIgnoreKeyboardEvents)
        return;
    if (!m_slideShowViewController && m_slideShowScreenIndex != -1 && m_pointView)
    {
        const uint32_t index = uint32_t(m_slideShowScreenIndex);
        m_slideShowViewController = createSlideShowController();
        m_pointView->prepareSlideShowMode();
        tellEdit("slide show starts on screen " + std::to_string(index));
        m_slideShowViewController->startSlideShowOnScreen(index);
        m_slideShowScreenIndex = -1;
    }
}
