/*
 * Ties alerts and action sheets to the application's state through notification observers, and
 * draws the panel look. An alert's show either goes straight to the base class or parks the object
 * in a reference to itself until the activation handler performs it. m_didShow links the paths:
 * both ways of showing set it, each dismissal here clears it, and the background handler answers
 * only while it is set. The sheet keeps no such flag and asks isVisible instead. The handlers
 * capture a bare this, so the destructors have to remove them.
 */
#include "apps/kit/alerts/ZVAlertView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"

#include <cmath>

ZVAlertView::ZVAlertView(const std::u16string& title, const std::u16string& message,
                         const pf::Weak<pf::AlertViewDelegate>& delegate, const std::u16string& cancelTitle,
                         const std::vector<std::u16string>& otherTitles)
    : pf::AlertView(title, message, delegate, cancelTitle, {})
{
    // The base class gets an empty list and these buttons follow its cancel button: Cancel, One
    // and Two get the indexes 0, 1 and 2.
    for (const std::u16string& t : otherTitles)
        addButtonWithTitle(t);
    observe();
}

void ZVAlertView::observe()
{
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    // The last argument is the key the destructor passes to removeObserver; both registrations
    // share it, so one call ends them.
    centre.addObserver(pf::ApplicationDidEnterBackgroundNotification, nullptr,
                       [this](const pf::Notification&) { applicationDidEnterBackground(); }, this);
    centre.addObserver(pf::ApplicationDidBecomeActiveNotification, nullptr,
                       [this](const pf::Notification&) { applicationDidBecomeActive(); }, this);
}

ZVAlertView::~ZVAlertView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVAlertView::show()
{
    if (pf::Application::shared().applicationState() != pf::Application::State::Active)
    {
        // A caller may drop its reference right after show, so the alert holds itself. A second
        // call while waiting sets the same two fields again, and one activation still gives one
        // show.
        m_pending = weak_from_this().lock();
        m_needShowOnActive = true;
        return;
    }
    m_didShow = true;
    pf::AlertView::show();
}

void ZVAlertView::applicationDidBecomeActive()
{
    if (!m_needShowOnActive)
        return;
    // Moving the self-reference into a local breaks the cycle, yet keeps the alert alive until
    // this method returns.
    pf::Ref<pf::Object> keep = std::move(m_pending);
    m_needShowOnActive = false;
    m_didShow = true;
    pf::AlertView::show();
}

void ZVAlertView::applicationDidEnterBackground()
{
    const int index = cancelButtonIndex();
    if (!m_didShow)
        return;
    // A delegate call may release the last outside reference to the alert or to the delegate; the
    // two locals hold both until the final call is made.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    pf::Ref<pf::AlertViewDelegate> d = delegate().lock();
    if (d && d->responds("alertView:clickedButtonAtIndex:"))
        d->alertViewClickedButtonAtIndex(*this, index);
    if (d && d->responds("alertView:willDismissWithButtonIndex:"))
        d->alertViewWillDismissWithButtonIndex(*this, index);
    // The plain dismissal calls nobody, so each call above and below
    // arrives once.
    m_didShow = false;
    dismissWithoutDelegateCall(false);
    if (d && d->responds("alertView:didDismissWithButtonIndex:"))
        d->alertViewDidDismissWithButtonIndex(*this, index);
}

void ZVAlertView::dismissWithClickedButtonIndex(int index, bool animated)
{
    m_didShow = false;
    pf::AlertView::dismissWithClickedButtonIndex(index, animated);
}

void ZVAlertView::notifyWillDismiss(int index)
{
    // A button's dismissal too: the alert is no longer on screen.
    m_didShow = false;
    pf::AlertView::notifyWillDismiss(index);
}

ZVActionSheet::ZVActionSheet(const std::u16string& title, const pf::Weak<pf::ActionSheetDelegate>& delegate,
                             const std::u16string& cancelTitle, const std::u16string& destructiveTitle,
                             const std::vector<std::u16string>& otherTitles)
    : pf::ActionSheet(title, delegate, std::u16string(), destructiveTitle, {})
{
    for (const std::u16string& t : otherTitles)
        addButtonWithTitle(t);
    // Added after the others to come last: Delete, Copy, Move and Cancel get 0 to 3. An empty
    // title adds no button and leaves the cancel index at -1.
    if (!cancelTitle.empty())
        setCancelButtonIndex(addButtonWithTitle(cancelTitle));
    pf::NotificationCenter::defaultCenter().addObserver(
        pf::ApplicationDidEnterBackgroundNotification, nullptr,
        [this](const pf::Notification&) { appDidDidEnterBackground(); }, this);
}

ZVActionSheet::~ZVActionSheet()
{
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZVActionSheet::appDidDidEnterBackground()
{
    // Only a sheet on screen is answered: one dismissed earlier and still
    // held by its owner is not clicked again.
    if (!isVisible())
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    const int index = cancelButtonIndex();
    pf::Ref<pf::ActionSheetDelegate> d = delegate().lock();
    if (d && d->responds("actionSheet:clickedButtonAtIndex:"))
        d->actionSheetClickedButtonAtIndex(*this, index);
    // The dismissal itself reports "will" and "did" to the delegate, so only the click is sent by
    // hand above.
    dismissWithClickedButtonIndex(index, false);
}

void ZVModalAlertPanel::drawRect(const pg::Rect&)
{
    if (pg::Context* c = pg::currentContext())
        drawPanel(*c, bounds(), panelColor());
}

void ZVModalAlertPanel::drawPanel(pg::Context& c, const pg::Rect& b, const pf::Color* colour)
{
    // The view is not opaque: the margin outside the inset body has to be cleared for the window
    // to show through.
    c.clearRect(b);
    const pg::Rect r{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
    c.save();
    c.setAlpha(0.9);
    if (colour)
    {
        c.beginPath();
        GuiUtilities::CGContextAddRoundedRect(c, r, 9, 9);
        c.setFillColor(colour->rgba());
        c.fillPath();
    }
    // This inner state holds the two clips of the gloss. Its restore drops them before the border
    // is stroked, which would otherwise be cut to the gloss area.
    c.save();
    c.beginPath();
    GuiUtilities::CGContextAddRoundedRect(c, r, 9, 9);
    c.clip();
    const double minX = r.x, minY = r.y, maxX = r.x + r.w, midX = r.x + r.w / 2;
    // A circle 10 deep over the half width h: for bounds 284 wide, h is 140 and the radius 985, so
    // it passes 17 below the top at the sides and 27 in the middle. Twice the radius less twice h
    // is (h - 10) squared / 10, never negative, so the clamp below matters only for rounding.
    const double h = r.w / 2, radius = (h * h / 10 + 10) / 2;
    const double a = std::acos(std::max(-1.0, std::min(1.0, h / radius))) * 180 / 3.14159265358979323846;
    c.beginPath();
    c.moveTo(minX, minY);
    c.lineTo(minX, minY + 17);
    c.addArc(midX, minY + 27 - radius, radius, (270 - a) * 3.14159265358979323846 / 180,
             (270 + a) * 3.14159265358979323846 / 180, true);
    c.lineTo(maxX, minY + 17);
    c.lineTo(maxX, minY);
    c.closePath();
    c.clip();
    c.drawLinearGradient(pg::Gradient(pg::Rgba{1, 1, 1, 0.6}, pg::Rgba{1, 1, 1, 0.17}), pg::Point{0, 0},
                         pg::Point{0, 27}, true, true);
    c.restore();
    c.beginPath();
    GuiUtilities::CGContextAddRoundedRect(c, r, 9, 9);
    c.setStrokeColor(pg::Rgba{1, 1, 1, 1});
    c.setLineWidth(2);
    c.strokePath();
    c.restore();
}
