// The phone screen's layout: the slide area between the navigation bar
// and the bottom (the toolbar inside it) in portrait, the slide alone in
// landscape; the keyboard shrinking the slide area by animation, the
// edit-mode entry and exit with their timers, and the turns of the screen.
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"

#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/gui/phone/rOza_PointView.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

bool phoneLandscape(pf::InterfaceOrientation o)
{
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

// The keyboard's end frame and animation duration from a notification.
bool keyboardEndFrame(const pf::Notification& n, pg::Rect& frame, double& duration)
{
    // Zeroed before anything can fail, so a caller that ignores the result, as
    // keyboardWillBeHidden does, still reads a usable duration. A notification with a duration but
    // no end frame fills the duration and returns false, with frame left as it was.
    duration = 0;
    if (n.userInfo.kind() != pf::Value::Kind::Dictionary)
        return false;
    const pf::Value& d = n.userInfo[pf::KeyboardAnimationDurationUserInfoKey];
    if (d.kind() == pf::Value::Kind::Real || d.kind() == pf::Value::Kind::Integer)
        duration = std::max(0.0, d.toReal());
    const pf::Value& end = n.userInfo[pf::KeyboardFrameEndUserInfoKey];
    if (end.isNull())
        return false;
    frame = pf::rectValue(end);
    return true;
}

} // namespace

// Height left for the slide area once the bar and a keyboard of the given height are taken off,
// floored at zero. With a view 460 high, a 44-point bar and a 216-point keyboard it gives 460 - 44
// - 216 = 200; pass 0 for the height without a keyboard.
double rOza_PrezmoViewController::calcPointViewHeight(double keyboardHeight) const
{
    // The screen's view already lies below the status bar.
    double h = const_cast<rOza_PrezmoViewController*>(this)->view().bounds().h;
    // A hidden bar still counts while m_navigationBarWillBeShown is set, which lasts from the
    // start of a turn to portrait until didRotateFromInterfaceOrientation. Without that, a height
    // computed in mid-turn would be too large by the bar that is about to appear.
    if (m_navigationBar && (!m_navigationBar->isHidden() || m_navigationBarWillBeShown))
        h -= m_navigationBar->frame().h;
    return std::max(0.0, h - keyboardHeight);
}

// The resting frame for the status bar's present orientation. Unlike calcPointViewHeight it takes
// off the bar's height in portrait even when the bar is hidden, and it takes no account of the
// keyboard.
pg::Rect rOza_PrezmoViewController::calcDesiredPointViewFrame() const
{
    const pg::Rect b = const_cast<rOza_PrezmoViewController*>(this)->view().bounds();
    if (phoneLandscape(pf::Application::shared().statusBarOrientation()))
        return pg::Rect{0, 0, b.w, b.h};
    const double n = m_navigationBar ? m_navigationBar->frame().h : 0;
    return pg::Rect{0, n, b.w, std::max(0.0, b.h - n)};
}

pg::Rect rOza_PrezmoViewController::calcRectForFullScreen() const
{
    pf::View& v = const_cast<rOza_PrezmoViewController*>(this)->view();
    pf::Window* window = v.window();
    if (!window)
        return v.bounds();
    // Converting the window's bounds into the view's own coordinates swaps width and height when
    // the view is turned a quarter. Only that size is wanted, so the origin is dropped afterwards.
    pg::Rect r = v.convertRectFromView(window->bounds(), window);
    r.x = r.y = 0;
    return r;
}

// The rectangle passed in is ignored. The answer comes from the frame the slide area will rest in,
// moved to the origin so that it is in the slide area's own coordinates; without a slide area it
// is empty.
pg::Rect rOza_PrezmoViewController::leaveSlideShowRect(const pg::Rect&) const
{
    if (!m_pointView)
        return pg::Rect{};
    const pg::Rect f = calcDesiredPointViewFrame();
    return m_pointView->slideShowLeaveRect(pg::Rect{0, 0, f.w, f.h});
}

bool rOza_PrezmoViewController::isUserInteractionInProgress() const
{
    // The flag goes up when an edit-mode animation is started or expected, and zoomingDidBounce
    // takes it down. A path that sets it must therefore lead to zoomingDidBounce, or the screen
    // goes on reporting an interaction.
    return m_isEditModeAppearanceAnimationInProgress || PrezmoViewController::isUserInteractionInProgress();
}

// -- Toolbar and toolbox -------------------------------------------------------------------

namespace {

// The toolbar's popups open in the screen's view; while the toolbox comes
// and goes the slide area follows, the filmstrip goes with the toolbox
// and comes back after it where it fits, and "Done" follows the toolbox.
class PhoneToolbarHost : public ToolbarDelegate
{
public:
    explicit PhoneToolbarHost(rOza_PrezmoViewController& screen) : m_screen(screen) {}
    pf::View* view() override { return &m_screen.view(); }
    // Lists the six steps overridden below. The comparison is exact, colons included, so a step
    // that gains or loses its argument needs its string changed too.
    bool responds(const char* selector) const override
    {
        static const char* const kSteps[] = {"switchToToolboxPhase1WillStart:", "switchToToolboxPhase2Animation",
                                             "switchToToolboxPhase2Finished",  "switchToToolbarPhase1WillStart:",
                                             "switchToToolbarPhase2Animation", "switchToToolbarPhase2Finished"};
        for (const char* step : kSteps)
            if (std::strcmp(step, selector) == 0)
                return true;
        return false;
    }
    void switchToToolboxPhase1WillStart(const pg::Rect&) override
    {
        // Each step does nothing during a turn, because the rotation methods place the slide area
        // and toolbar themselves. Here the filmstrip goes before the layout, so that the slide is
        // laid out without it.
        if (m_screen.rotationInProgress())
            return;
        if (PointView* point = m_screen.pointViewOutlet())
        {
            point->hideFilmstripAnimated(false, false);
            point->layoutScrollView();
        }
    }
    void switchToToolboxPhase2Animation() override { layout(); }
    void switchToToolboxPhase2Finished() override
    {
        if (!m_screen.rotationInProgress())
            m_screen.showDoneButton();
    }
    void switchToToolbarPhase1WillStart(const pg::Rect&) override { layout(); }
    void switchToToolbarPhase2Animation() override
    {
        PointView* point = m_screen.pointViewOutlet();
        if (m_screen.rotationInProgress() || !point)
            return;
        // Asked at this step rather than remembered from when the toolbox opened, as the zoom or
        // the room may have changed since. The layout comes after, so it counts the filmstrip if
        // that was shown.
        if (point->canShowFilmstrip())
            point->showFilmstripAnimated(false);
        point->layoutScrollView();
    }
    void switchToToolbarPhase2Finished() override
    {
        if (!m_screen.rotationInProgress())
            m_screen.hideDoneButton();
    }

private:
    void layout()
    {
        if (!m_screen.rotationInProgress())
            if (PointView* point = m_screen.pointViewOutlet())
                point->layoutScrollView();
    }
    // A plain reference back to the owner: the screen keeps this host in m_phoneToolbarHost.
    rOza_PrezmoViewController& m_screen;
};

} // namespace

// Turns the navigation bar into the header of a full-size toolbox page and keeps the old title and
// right button style for toolboxHideFullSizeItem. Calls are meant to alternate with that method,
// since each one here saves whatever title is showing at the time.
void rOza_PrezmoViewController::toolboxShowFullSizeItem(const std::u16string& title)
{
    if (!m_navigationBar)
        return;
    m_navigationBar->setTintColor(pf::Color{0, 0, 0, 1});
    pf::NavigationItem* top = m_navigationBar->topItem();
    if (!top)
        return;
    m_oldNavigationTitle = top->title();
    top->setTitle(title);
    top->setHidesBackButton(true, false);
    if (const pf::Ref<pf::BarButtonItem>& right = top->rightBarButtonItem())
    {
        // Kept as an int so that -1 can mean that no style is saved; the hiding method applies the
        // value only when it is 0 or more and then sets it back to -1.
        m_oldDoneButtonStyle = int(right->style());
        right->setStyle(pf::BarButtonItem::Style::Done);
    }
    // The bar makes its buttons anew for its items.
    m_navigationBar->setItems(m_navigationBar->items(), false);
    // The slide area follows the toolbox's new height.
    if (m_pointView && !rotationInProgress())
        m_pointView->layoutScrollView();
}

void rOza_PrezmoViewController::toolboxHideFullSizeItem()
{
    if (!m_navigationBar)
        return;
    m_navigationBar->setTintColor(pf::Color{0.965f, 0.588f, 0.212f, 1});
    pf::NavigationItem* top = m_navigationBar->topItem();
    if (!top)
        return;
    // Title and style are put back only if they were saved, and the saved values are then cleared.
    // A second hide in a row therefore leaves the title and button style alone and just repeats
    // the tint, the back button and the layout.
    if (m_oldNavigationTitle)
        top->setTitle(*m_oldNavigationTitle);
    m_oldNavigationTitle.reset();
    top->setHidesBackButton(false, false);
    if (const pf::Ref<pf::BarButtonItem>& right = top->rightBarButtonItem())
        if (m_oldDoneButtonStyle >= 0)
            right->setStyle(pf::BarButtonItem::Style(m_oldDoneButtonStyle));
    m_oldDoneButtonStyle = -1;
    m_navigationBar->setItems(m_navigationBar->items(), false);
    // The slide area follows the toolbox's new height.
    if (m_pointView && !rotationInProgress())
        m_pointView->layoutScrollView();
}

void rOza_PrezmoViewController::makePhoneToolbarHost()
{
    if (!m_toolbar)
        return;
    // The toolbar is given a raw pointer, so this member is what keeps the host alive for as long
    // as the toolbar may call it.
    m_phoneToolbarHost = std::make_shared<PhoneToolbarHost>(*this);
    m_toolbar->setDelegate(m_phoneToolbarHost.get());
}

// -- The keyboard ---------------------------------------------------------------------------

void rOza_PrezmoViewController::keyboardWillBeShown(const pf::Notification& n)
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (shouldIgnoreKeyboardEvents() || !documentLoaded() || (slide && slide->editView() && slide->editView()->magnifierShowingIsStarting()))
        return;
    // The state goes 1 (coming), 2 (up), 3 (going) and 0 (gone) through the four keyboard
    // handlers. zoomingDidBounce brings the filmstrip back only at 0, so each handler sets the
    // state before anything that can end in that call.
    m_phoneKeyboardState = 1;
    setKeyboardState(1);
    m_isEditModeAppearanceAnimationInProgress = true;
    pg::Rect end;
    double duration = 0;
    if (keyboardEndFrame(n, end, duration) && end.h > 0 && m_pointView)
    {
        pf::Window* window = m_pointView->window();
        // The end frame is taken through the window into the slide area's own coordinates, because
        // the height must be measured the way the slide area is turned. For a slide area turned a
        // quarter, a frame 162 wide and 480 high becomes one 162 high.
        const pg::Rect k = window ? m_pointView->convertRectFromView(window->convertRectFromView(end, nullptr), window) : end;
        // Set before enterToEditModeAnimated, which reads it to choose between a jump and an
        // animated frame. The height that keyboardHeight() reports is a separate value, set only
        // in keyboardWasShown when the keyboard has arrived.
        m_futureKeyboardHeight = k.h;
        showDoneButton();
        // Touch moves are ignored while the slide moves under the finger; keyboardWasShown turns
        // them on again.
        if (slide && slide->editView())
            slide->editView()->setIgnoreTouchesMoved(true);
        pg::Rect r = m_pointView->frame();
        r.h = calcPointViewHeight(m_futureKeyboardHeight);
        enterToEditModeAnimated(duration, r, !rotationInProgress());
    }
    // textEditingWillStart has usually left an entering timer pending. If it fired now it would
    // run the entry again with calcPointViewHeight(0), growing the slide area back behind the
    // keyboard.
    cancelEditModeTimer();
    PrezmoViewController::keyboardWillBeShown(n);
}

void rOza_PrezmoViewController::keyboardWasShown(const pf::Notification& n)
{
    if (shouldIgnoreKeyboardEvents() || !documentLoaded())
        return;
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (slide && slide->editView() && slide->editView()->magnifierShowingIsStarting())
        return;
    pg::Rect end;
    double duration = 0;
    if (keyboardEndFrame(n, end, duration) && m_pointView)
    {
        pf::Window* window = m_pointView->window();
        const pg::Rect k = window ? m_pointView->convertRectFromView(window->convertRectFromView(end, nullptr), window) : end;
        setKeyboardHeight(std::max(0.0, k.h));
        m_pointView->showClipboardUIIfNeeded();
    }
    if (slide && slide->editView())
        slide->editView()->setIgnoreTouchesMoved(false);
    pf::Application& app = pf::Application::shared();
    // Ends a block on touches that was begun elsewhere. The check keeps the begin and end calls
    // balanced when none is in force.
    if (app.isIgnoringInteractionEvents())
        app.endIgnoringInteractionEvents();
    m_phoneKeyboardState = 2;
    setKeyboardState(2);
    // The entering animation calls this on completion as well. Whichever call comes first clears
    // the flag and does the work, and the other returns at once. The state is already 2, so the
    // filmstrip stays hidden.
    zoomingDidBounce();
}

void rOza_PrezmoViewController::keyboardWillBeHidden(const pf::Notification& n)
{
    if (shouldIgnoreKeyboardEvents() || !documentLoaded() || !m_pointView)
        return;
    SlideView* slide = m_pointView->slideView();
    if (slide && slide->editView() && slide->editView()->magnifierShowingIsStarting())
        return;
    m_phoneKeyboardState = 3;
    setKeyboardState(3);
    m_isEditModeAppearanceAnimationInProgress = true;
    m_futureKeyboardHeight = 0;
    pg::Rect end;
    double duration = 0;
    // The result can be ignored: without a duration this stays 0, and leaveEditModeAnimated raises
    // it to kEditModeAnimationDuration.
    keyboardEndFrame(n, end, duration);
    pg::Rect r = m_pointView->frame();
    // The slide area grows back only if a keyboard height had been recorded; otherwise its present
    // frame is kept. The test has to come before the height is cleared below.
    if (keyboardHeight() > 0)
    {
        r.h = calcPointViewHeight(0);
        hideDoneButton();
    }
    // The slide area laid out during the leave must not leave room for a
    // keyboard that is going: it would centre the slide 22 points high.
    setKeyboardHeight(0);
    // Without a turn the leave is animated at once. During a turn with no text being edited it is
    // put off: the flag makes willAnimateRotationToInterfaceOrientationDuration restore the state
    // once the slide area has its new frame. During a turn with text still edited, the leave runs
    // now towards the frame of the new orientation.
    if (!rotationInProgress())
        leaveEditModeAnimated(duration, r);
    else if (!(slide && slide->textEditing()))
    {
        m_shouldRestoreEditStateOnRotation = true;
        m_pointView->hideFilmstripAnimated(false, true);
    }
    else
    {
        // The rectangle of the orientation the turn goes to.
        const pg::Rect w = m_pointView->window() ? m_pointView->window()->frame() : view().bounds();
        const double n = m_navigationBar ? m_navigationBar->frame().h : 0;
        const pf::InterfaceOrientation to = m_rotationTarget;
        // The window's frame is read as upright, so landscape swaps its sides: 320 x 480 gives {0,
        // 0, 480, 320}. In portrait the status bar must come off too, as the window lies under it;
        // with 20 for the status bar and 44 for the navigation bar the result is {0, 44, 320,
        // 416}.
        const pg::Rect target = phoneLandscape(to) ? pg::Rect{0, 0, w.h, w.w}
                                                   : pg::Rect{0, n, w.w, std::max(0.0, w.h - m_statusBarHeight - n)};
        leaveEditModeAnimated(duration, target);
    }
    // The leave has been dealt with above, so a leaving timer set by textEditingWillFinish must
    // not run it a second time.
    cancelEditModeTimer();
}

void rOza_PrezmoViewController::keyboardDidHidden(const pf::Notification& n)
{
    if (shouldIgnoreKeyboardEvents() || !documentLoaded())
        return;
    m_phoneKeyboardState = 0;
    zoomingDidBounce();
    PrezmoViewController::keyboardDidHidden(n);
}

// -- Edit-mode appearance -------------------------------------------------------------------

void rOza_PrezmoViewController::cancelEditModeTimer()
{
    if (m_editModeVisualEffectTimer)
        m_editModeVisualEffectTimer->invalidate();
    // An empty field means that no timer is pending. textEditingWillStart and
    // textEditingWillFinish test it before scheduling, and the fired handlers compare it with
    // their own timer, so it has to be cleared along with the invalidation.
    m_editModeVisualEffectTimer.reset();
}

// Starts the one-shot timer that enters or leaves edit mode when no keyboard handler does so
// first. It overwrites the field without invalidating an earlier timer, so callers check that the
// field is empty. The weak reference lets the screen go away while the timer waits.
void rOza_PrezmoViewController::scheduleEditModeTimer(bool entering)
{
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    m_editModeVisualEffectTimer = pf::Timer::scheduled(kEditModeTimerDelay, false, [weak, entering](pf::Timer& t) {
        if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
        {
            if (entering)
                self->editModeEnteringTimerFired(t);
            else
                self->editModeLeavingTimerFired(t);
        }
    });
    tellEdit(std::string("edit mode ") + (entering ? "entering" : "leaving") + " timer scheduled");
}

void rOza_PrezmoViewController::textEditingWillStart()
{
    // The phone's "Done" follows the keyboard and the toolbox.
    tellTextEditingStarts();
    // Saved before the entry zooms or resizes anything, as this is the state that
    // restoreEditModeStateIfNeeded returns to when editing ends.
    if (m_pointView)
        m_pointView->saveEditModeState();
    if (!m_editModeVisualEffectTimer)
        scheduleEditModeTimer(true);
}

void rOza_PrezmoViewController::textEditingWillFinish()
{
    tellTextEditingFinishes();
    // A turn takes over the restoring, so only the flag is left for it. In a slide show, or once
    // zooming has started, no leave is wanted and a pending timer is dropped. In the remaining
    // case the timer gives keyboardWillBeHidden the chance to act first.
    if (rotationInProgress())
    {
        cancelEditModeTimer();
        m_shouldRestoreEditStateOnRotation = true;
    }
    else if (slideShowScreenIndex() != -1 || (m_pointView && m_pointView->zoomingStarted()))
        cancelEditModeTimer();
    else if (!m_editModeVisualEffectTimer)
        scheduleEditModeTimer(false);
}

void rOza_PrezmoViewController::editModeEnteringTimerFired(pf::Timer& timer)
{
    // A keyboard handler that took over cleared the field.
    if (m_editModeVisualEffectTimer.get() != &timer)
        return;
    m_editModeVisualEffectTimer.reset();
    tellEdit("edit mode entering timer fired");
    if (!m_pointView)
        return;
    m_isEditModeAppearanceAnimationInProgress = true;
    pg::Rect r = m_pointView->frame();
    // No keyboard has taken over by now, so the slide area gets the full height below the bar.
    r.h = calcPointViewHeight(0);
    enterToEditModeAnimated(kEditModeAnimationDuration, r);
}

void rOza_PrezmoViewController::editModeLeavingTimerFired(pf::Timer& timer)
{
    if (m_editModeVisualEffectTimer.get() != &timer)
        return;
    m_editModeVisualEffectTimer.reset();
    tellEdit("edit mode leaving timer fired");
    // If zooming began while the timer was waiting, the leave is dropped, so that restoring the
    // old state does not work against the zoom.
    if (!m_pointView || m_pointView->zoomingStarted())
        return;
    m_isEditModeAppearanceAnimationInProgress = true;
    pg::Rect r = m_pointView->frame();
    r.h = calcPointViewHeight(0);
    leaveEditModeAnimated(kEditModeAnimationDuration, r);
}

void rOza_PrezmoViewController::enterToEditModeAnimated(double duration, const pg::Rect& r, bool zoomIn)
{
    if (!m_pointView)
        return;
    // With no time to spend and no keyboard coming, the frame is set before the animation and
    // jumps into place. A duration of 0 with a keyboard of 216 points still animates the frame,
    // over at least kEditModeAnimationDuration.
    const bool now = duration < 0.01 && m_futureKeyboardHeight < 0.01;
    if (now)
        m_pointView->setFrame(r);
    pf::Ref<PointView> point = m_pointView;
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    pf::View::animate(
        std::max(duration, kEditModeAnimationDuration), 0, pf::View::AnimationOptionBeginFromCurrentState,
        [this, point, r, now, zoomIn] {
            // The order matters: the filmstrip gives up its room, the frame changes, the layout
            // follows, and only then is the zoom worked out, since it depends on the area the
            // slide finally has.
            point->hideFilmstripAnimated(false, false);
            if (!now)
                point->setFrame(r);
            point->layoutScrollView();
            // During a turn, a zoom that was changed in edit mode is kept: multiplying by 1
            // applies the same factor to the new layout. Otherwise the slide zooms to the selected
            // shape, passing false because this block is already inside an animation.
            if (!zoomIn && point->editModeZoomWasChanged())
                point->multiplyZoom(1.0f);
            else
                zoomToSelectedShape(false);
        },
        [weak](bool) {
            if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                self->zoomingDidBounce();
        });
    tellEdit("edit mode entering animation");
}

void rOza_PrezmoViewController::leaveEditModeAnimated(double duration, const pg::Rect& r)
{
    if (!m_pointView)
        return;
    pf::Ref<PointView> point = m_pointView;
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    pf::View::animate(
        std::max(duration, kEditModeAnimationDuration), 0, pf::View::AnimationOptionBeginFromCurrentState,
        [point, r] {
            // The frame comes first, so that the saved zoom and position are restored into the
            // area they will be shown in.
            point->setFrame(r);
            point->restoreEditModeStateIfNeeded();
        },
        [weak](bool) {
            if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                self->zoomingDidBounce();
        });
    tellEdit("edit mode leaving animation");
}

void rOza_PrezmoViewController::zoomToSelectedShape(bool animated)
{
    if (!m_pointView)
        return;
    // The plain form starts no animation and leaves the flag alone, for callers that animate
    // already. The animated form sets the flag itself, so that its completion gets through
    // zoomingDidBounce.
    if (!animated)
    {
        m_pointView->zoomToSelectedShape();
        return;
    }
    m_isEditModeAppearanceAnimationInProgress = true;
    pf::Ref<PointView> point = m_pointView;
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    pf::View::animate(
        kEditModeAnimationDuration, 0, pf::View::AnimationOptionBeginFromCurrentState,
        [point] { point->zoomToSelectedShape(); },
        [weak](bool) {
            if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                self->zoomingDidBounce();
        });
}

// The common end of the edit-mode animations, reached from their completions, from the keyboard
// handlers and from a turn. The filmstrip returns only outside a show, with no restore pending,
// with the keyboard gone, with no text being edited and where it fits.
void rOza_PrezmoViewController::zoomingDidBounce()
{
    if (!m_isEditModeAppearanceAnimationInProgress)
        return;
    // Cleared before anything is called or posted, so that a nested or later call returns at once.
    m_isEditModeAppearanceAnimationInProgress = false;
    if (m_pointView)
        m_pointView->zoomingDidBounce();
    // Once the slide no longer edits text and fits, the filmstrip comes back.
    if (rOza_PointView* point = phonePointView())
        if (!slideShowMode() && !m_shouldRestoreEditStateOnRotation && point->canShowFilmstrip() &&
            point->filmstripView() && point->filmstripView()->filmstripHidden() && m_phoneKeyboardState == 0 &&
            !(point->slideView() && point->slideView()->textEditing()))
        {
            point->showFilmstripAnimated(false);
            point->layoutScrollView();
        }
    // Sent last: an observer that asks isUserInteractionInProgress now no longer gets true on
    // account of this animation.
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification);
}

// -- Rotation -------------------------------------------------------------------------------
// The platform turns the screen's view and places it in the interface
// area; the screen moves its bars, toolbar and slide area itself.

namespace {

// The view's place over a rectangle of its window (the whole window when
// none is given), whatever turn it has.
void coverWindow(pf::View& v, const std::optional<pg::Rect>& part = std::nullopt)
{
    pf::Window* window = v.window();
    pf::View* parent = v.superview();
    if (!window)
        return;
    const pg::Rect r = part ? *part : window->bounds();
    const pg::Rect w = parent ? parent->convertRectFromView(r, window) : r;
    const pg::Affine t = v.transform();
    // A quarter turn has a cosine of 0 in both a and d; the small tolerance allows for rounding.
    const bool across = std::fabs(t.a) < 1e-9 && std::fabs(t.d) < 1e-9;
    const pg::Rect b = v.bounds();
    // Bounds are in the view's own turned coordinates and the centre in the parent's, so only the
    // bounds swap sides. For a window of 320 x 480 and a quarter turn they become 480 x 320 around
    // the centre (160, 240). The frame is not set directly, as it is unreliable on a transformed
    // view.
    v.setBounds(pg::Rect{b.x, b.y, across ? w.h : w.w, across ? w.w : w.h});
    v.setCenter(pg::Point{w.x + w.w / 2, w.y + w.h / 2});
}

} // namespace

void rOza_PrezmoViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    // Remembered for keyboardWillBeHidden, which may arrive in mid-turn and needs the orientation
    // being turned to.
    m_rotationTarget = o;
    m_navigationBarWillBeShown = !phoneLandscape(o);
    const pf::InterfaceOrientation now = pf::Application::shared().statusBarOrientation();
    if (!slideShowMode() && !phoneLandscape(now) && m_navigationBar)
    {
        const pg::Rect n = m_navigationBar->frame();
        // Leaving portrait, the bar is parked just above the view, at y = -44 for a height of 44.
        // didRotateFromInterfaceOrientation slides it in from the same place.
        m_navigationBar->setFrame(pg::Rect{n.x, -n.h, n.w, n.h});
    }
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if ((slide && slide->textEditing()) || (m_toolbar && m_toolbar->isToolboxMode()))
        hideDoneButton();
    tellEdit(std::string("rotation to ") + (phoneLandscape(o) ? "landscape" : "portrait") + " starts");
    PrezmoViewController::willRotateToInterfaceOrientationDuration(o, seconds);
}

void rOza_PrezmoViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                                double seconds)
{
    if (m_toolbar)
        m_toolbar->closeMenus();
    if (m_pointView)
        m_pointView->hideClipboardUI();
    rOza_PointView* point = phonePointView();
    if (slideShowMode())
    {
        // The base keeps the show over the whole window.
        PrezmoViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
        return;
    }
    const pf::InterfaceOrientation from = pf::Application::shared().statusBarOrientation();
    if (!phoneLandscape(o))
    {
        pf::Application::shared().setStatusBarHidden(false, true);
        const pg::Rect b = view().bounds();
        // The bar is not back yet, but its height is already reserved, so the slide area does not
        // have to move when the bar slides in after the turn.
        const double n = m_navigationBar ? m_navigationBar->frame().h : 0;
        if (m_pointView)
            m_pointView->setFrame(pg::Rect{0, n, b.w, std::max(0.0, b.h - n)});
    }
    else if (phoneLandscape(from))
    {
        // Landscape left and right: the turn alone; the view keeps the
        // whole window.
        tellEdit("rotation flips landscape");
        coverWindow(view());
    }
    else
    {
        pf::Application::shared().setStatusBarHidden(true, true);
        if (m_navigationBar)
            m_navigationBar->setHidden(true);
        // The view must cover the window before its bounds are read below, since this call changes
        // them.
        coverWindow(view());
        const pg::Rect b = view().bounds();
        if (point)
            point->removeToolbarFromVisibleArea();
        if (m_pointView)
            m_pointView->setFrame(pg::Rect{0, 0, b.w, b.h});
    }
    if (m_shouldRestoreEditStateOnRotation && m_pointView)
    {
        // Set only to let zoomingDidBounce through, as it returns at once without this flag. The
        // restore flag is cleared before that call because it would hold back the filmstrip.
        m_isEditModeAppearanceAnimationInProgress = true;
        m_pointView->restoreEditModeStateIfNeeded();
        m_shouldRestoreEditStateOnRotation = false;
        zoomingDidBounce();
        tellEdit("edit state restored after the turn");
    }
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if ((slide && slide->textEditing()) || (m_toolbar && m_toolbar->isToolboxMode()))
        hideDoneButton();
    PrezmoViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
}

// Puts the screen straight into the resting layout of the present orientation, without animation
// and without the rotation callbacks.
void rOza_PrezmoViewController::layoutTurnedEditScreen()
{
    // As a turn to the orientation now leaves the screen: the slide alone
    // in landscape; in portrait the status bar, the navigation bar and the
    // slide area with the toolbar at its bottom.
    pf::Application& app = pf::Application::shared();
    const pf::InterfaceOrientation o = app.statusBarOrientation();
    rOza_PointView* point = phonePointView();
    if (phoneLandscape(o))
    {
        app.setStatusBarHidden(true, false);
        if (m_navigationBar)
            m_navigationBar->setHidden(true);
        coverWindow(view());
        if (point)
            point->removeToolbarFromVisibleArea();
        const pg::Rect b = view().bounds();
        if (m_pointView)
            m_pointView->setFrame(pg::Rect{0, 0, b.w, b.h});
        if (point)
            point->hideToolbar();
    }
    else
    {
        app.setStatusBarHidden(false, false);
        if (pf::Window* window = view().window())
            coverWindow(view(), window->convertRectFromView(pf::ViewController::interfaceArea(o), nullptr));
        const pg::Rect b = view().bounds();
        const double n = m_navigationBar ? m_navigationBar->frame().h : 0;
        if (m_navigationBar)
        {
            m_navigationBar->setFrame(pg::Rect{0, 0, b.w, n});
            m_navigationBar->setHidden(false);
        }
        const pg::Rect r{0, n, b.w, std::max(0.0, b.h - n)};
        if (m_pointView)
            m_pointView->setFrame(r);
        // Forced, because the unforced call does nothing while the screen is turning or in a show.
        if (point)
            point->showToolbar(true, r);
    }
    if (m_toolbar)
        m_toolbar->relayout();
}

void rOza_PrezmoViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    // The turn is over, so from here calcPointViewHeight goes by whether the bar is really
    // visible.
    m_navigationBarWillBeShown = false;
    rOza_PointView* point = phonePointView();
    if (slideShowMode())
    {
        if (m_pointView)
            m_pointView->hideFilmstripAnimated(false, true);
        if (m_navigationBar)
            m_navigationBar->setHidden(phoneLandscape(o));
    }
    else if (!phoneLandscape(o))
    {
        const pg::Rect b = view().bounds();
        if (m_navigationBar)
        {
            const pg::Rect n = m_navigationBar->frame();
            // Placed above the view at its new width before it is unhidden, so that the animation
            // below only has to slide it down.
            m_navigationBar->setFrame(pg::Rect{0, -n.h, b.w, n.h});
            m_navigationBar->setHidden(false);
        }
        if (m_pointView)
            m_pointView->hideFilmstripAnimated(false, true);
        pf::Ref<pf::NavigationBar> bar = m_navigationBar;
        pf::Ref<PointView> pv = m_pointView;
        pf::View::animate(kBarsAnimationDuration, [bar, pv, point, b] {
            const double n = bar ? bar->frame().h : 0;
            if (bar)
                bar->setFrame(pg::Rect{0, 0, b.w, n});
            // Built from the bar's height, not its position, so the slide area ends exactly under
            // the bar: {0, 44, 320, 416} for a view of 320 x 460.
            const pg::Rect r{0, n, b.w, std::max(0.0, b.h - n)};
            if (pv)
                pv->setFrame(r);
            if (point)
                point->showToolbar(true, r);
        });
    }
    else
    {
        if (m_pointView)
            m_pointView->hideFilmstripAnimated(false, true);
        pf::View::animate(kBarsAnimationDuration, [point] {
            if (point)
                point->hideToolbar();
        });
    }
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // Brings back the button that was hidden for the turn if text is still being edited.
    if (slide && slide->textEditing())
        showDoneButton();
    PrezmoViewController::didRotateFromInterfaceOrientation(from);
    // Comes after the base class has finished its part, so that the toolbar arranges its contents
    // for the final sizes.
    if (m_toolbar)
        m_toolbar->relayout();
}
