/*
 * Runs a modal progress panel with a status line, a bar or spinner and a cancel button, shown or
 * dismissed at once or after a delay. Setters write straight to the views, loading them if needed,
 * and then log the dialog's state if it is showing and its line has changed. Delays use two
 * one-shot timers, and an actual show or dismiss stops both, so whichever happens first cancels
 * what was pending. Dismissing also forgets the cancel delegate and selector, so each operation
 * has to set them again.
 */
#include "apps/shell/navigation/ProgressAlertController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfLayer.h"

#include <cmath>

namespace {

// Hands out the slot by reference, so that resetShared can empty it and a later call can fill it
// again.
pf::Ref<ProgressAlertController>& progressSharedSlot()
{
    static pf::Ref<ProgressAlertController> shared;
    return shared;
}

// Without a resource bundle the key itself is shown, so the button still reads "Cancel".
std::u16string progressText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

// The cancel button's background: a light rounded body with a grey rim,
// 13 x 30 points, stretched between caps of 6.
pf::ImageRef progressButtonStretchImage()
{
    // Drawn once and kept. A failed drawing leaves this null, so the next call tries again.
    static pf::ImageRef image;
    if (image)
        return image;
    if (!pf::ImageContext::begin(pf::Size{13, 30}, false, 2))
        return nullptr;
    if (pg::Context* c = pg::currentContext())
    {
        // The half-point inset keeps the one-point rim inside the picture: a line centred on x =
        // 0.5 covers 0 to 1, and one on 12.5 covers 12 to 13.
        const pg::Rect r{0.5, 0.5, 12, 29};
        // With a radius of 5 the corners end 5.5 points in, within the caps of 6, so stretching
        // leaves them round. Across, 13 - 6 - 6 leaves one column to stretch.
        const double k = 5;
        // Starts just past the top left corner. Each arc call also draws the straight edge leading
        // to its corner, so no separate lines are needed.
        c->moveTo(r.x + k, r.y);
        c->addArcToPoint(r.x + r.w, r.y, r.x + r.w, r.y + r.h, k);
        c->addArcToPoint(r.x + r.w, r.y + r.h, r.x, r.y + r.h, k);
        c->addArcToPoint(r.x, r.y + r.h, r.x, r.y, k);
        c->addArcToPoint(r.x, r.y, r.x + r.w, r.y, k);
        c->closePath();
        c->setFillColor(pg::Rgba{0.93, 0.93, 0.93, 1});
        c->setStrokeColor(pg::Rgba{0.55, 0.55, 0.55, 1});
        c->setLineWidth(1);
        c->drawPath(pg::DrawMode::FillStroke);
    }
    pf::ImageRef drawn = pf::ImageContext::imageFromCurrentContext();
    // Balances the begin above, and comes after the picture is taken because that reads the
    // current context.
    pf::ImageContext::end();
    image = drawn ? drawn->stretchableImage(6, 6) : nullptr;
    return image;
}

} // namespace

ProgressAlertController::ProgressAlertController() : ZVModalAlertController("ProgressAlert") {}

ProgressAlertController::~ProgressAlertController()
{
    stopTimers();
}

ProgressAlertController& ProgressAlertController::sharedProgressController()
{
    pf::Ref<ProgressAlertController>& shared = progressSharedSlot();
    if (!shared)
        shared = pf::make<ProgressAlertController>();
    return *shared;
}

// Lets a caller ask whether the controller exists without creating it, which
// sharedProgressController would do.
bool ProgressAlertController::hasSharedProgressController()
{
    return progressSharedSlot() != nullptr;
}

void ProgressAlertController::resetShared()
{
    // The slot is emptied before anything is ended, so code run by the teardown does not find the
    // old controller there. The local reference keeps it alive until the function returns.
    pf::Ref<ProgressAlertController> old = std::move(progressSharedSlot());
    progressSharedSlot().reset();
    if (!old)
        return;
    // Ends what runs: the timers, and the animations whose completions
    // hold the controller.
    // The shade's first: the end of its fade-in starts the panel's reveal.
    old->stopTimers();
    if (old->blankingWindow())
    {
        old->blankingWindow()->layer().removeAllAnimations();
        old->blankingWindow()->setHidden(true);
    }
    // Asking first avoids building the whole panel only to clear its animations.
    if (old->isViewLoaded())
        old->view().layer().removeAllAnimations();
}

void ProgressAlertController::loadView()
{
    // What the "ProgressAlert" interface holds: the panel with its status
    // line, bar, spinner and cancel button.
    auto panel = pf::View::create<ZVModalAlertPanel>(pg::Rect{0, 0, kWidth, kHeight});
    m_statusLabel = pf::View::create<pf::Label>(pg::Rect{16, 14, kWidth - 32, 22});
    m_statusLabel->setFont(pf::Font::boldSystemFontOfSize(16));
    m_statusLabel->setTextColor(pf::Color::white(1));
    m_statusLabel->setBackgroundColor(pf::Color::clear());
    m_statusLabel->setTextAlignment(pf::TextAlignment::Center);
    m_progressBar = pf::make<pf::ProgressView>(pf::ProgressView::Style::Default);
    m_progressBar->setFrame(pg::Rect{20, 52, kWidth - 40, 9});
    m_activityIndicator = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
    // The spinner (40 to 77 down) overlaps the bar (52 to 61). That works because
    // setIsIndeterminate hides one whenever it shows the other.
    m_activityIndicator->setFrame(pg::Rect{(kWidth - 37) / 2, 40, 37, 37});
    m_cancelButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    m_cancelButton->setFrame(pg::Rect{(kWidth - 120) / 2, kHeight - 46, 120, 32});
    m_cancelButton->setTitle(progressText(u"Cancel"), pf::ControlStateNormal);
    m_cancelButton->setTitleColor(pf::Color::white(0.1), pf::ControlStateNormal);
    m_cancelButton->titleLabel().setFont(pf::Font::boldSystemFontOfSize(15));
    m_cancelButton->setBackgroundImage(progressButtonStretchImage(), pf::ControlStateNormal);
    m_cancelButton->setOpaque(false);
    m_cancelButton->setAlpha(0.9);
    // shared_from_this needs the controller to be owned by a shared reference already, so the view
    // cannot be loaded from the constructor.
    m_cancelButton->addTarget(shared_from_this(), "cancelCurrentOperation:",
                              [](pf::Object& target, pf::Control& sender, pf::Event*) {
                                  static_cast<ProgressAlertController&>(target).cancelCurrentOperation(&sender);
                              },
                              pf::ControlEventTouchUpInside);
    for (const pf::Ref<pf::View>& v : {pf::Ref<pf::View>(m_statusLabel), pf::Ref<pf::View>(m_progressBar),
                                      pf::Ref<pf::View>(m_activityIndicator), pf::Ref<pf::View>(m_cancelButton)})
        panel->addSubview(v);
    // Must come before setIsIndeterminate below, which calls view() and would otherwise find no
    // view set.
    setView(panel);
    // The alerts' charcoal panel; the cancel button shows once it has a
    // delegate and an action; the spinner to begin with.
    panel->setPanelColor(pf::Color{0.2, 0.2, 0.2, 1});
    m_cancelButton->setHidden(true);
    setIsIndeterminate(true);
}

// Like the three accessors after it, loads the view first, since the member is null until loadView
// has run.
pf::Label& ProgressAlertController::statusLabel()
{
    view();
    return *m_statusLabel;
}

pf::ProgressView& ProgressAlertController::progressBar()
{
    view();
    return *m_progressBar;
}

pf::ActivityIndicatorView& ProgressAlertController::activityIndicator()
{
    view();
    return *m_activityIndicator;
}

pf::Button& ProgressAlertController::cancelButton()
{
    view();
    return *m_cancelButton;
}

void ProgressAlertController::logState()
{
    // One line for what the shown dialog says, when that changed.
    if (!m_showing)
        return;
    // At a progress of 0.427 the number is 43, giving a line such as: progress "Loading" 43
    // cancel=1. Changes that round to the same percentage give the same line and are not logged
    // again.
    const std::string line =
        "progress \"" + shell_text::utf8(m_statusLabel->text()) + "\" " +
        (m_indeterminate ? std::string("spin") : std::to_string(int(std::lround(m_progressBar->progress() * 100)))) +
        " cancel=" + (m_cancelButton->isHidden() ? "0" : "1");
    if (line == m_loggedState)
        return;
    m_loggedState = line;
    ShellLog::line(line);
}

void ProgressAlertController::setIsIndeterminate(bool indeterminate)
{
    // Loading comes first because loadView itself selects the spinner; a first call with false
    // then replaces that choice instead of being overwritten by it.
    view();
    pf::View* shown = nullptr;
    if (indeterminate)
    {
        m_progressBar->setHidden(true);
        m_activityIndicator->setAlpha(0);
        m_activityIndicator->setHidden(false);
        m_activityIndicator->startAnimating();
        shown = m_activityIndicator.get();
    }
    else
    {
        m_activityIndicator->stopAnimating();
        m_activityIndicator->setHidden(true);
        m_progressBar->setAlpha(0);
        m_progressBar->setHidden(false);
        shown = m_progressBar.get();
    }
    // Only the control being shown fades in, from the alpha of 0 set above; the other has vanished
    // at once. Repeating the current mode plays the fade again.
    pf::View::beginAnimations("Show progress control", nullptr);
    shown->setAlpha(1);
    pf::View::commitAnimations();
    m_indeterminate = indeterminate;
    logState();
}

void ProgressAlertController::setStatusMessage(const std::u16string& message)
{
    statusLabel().setText(message);
    logState();
}

std::u16string ProgressAlertController::statusMessage()
{
    return statusLabel().text();
}

// Takes a fraction, so 0.5 is logged as 50. It does not switch modes: until
// setIsIndeterminate(false) the bar stays hidden and the log says "spin".
void ProgressAlertController::setPercentComplete(double fraction)
{
    progressBar().setProgress(fraction);
    logState();
}

double ProgressAlertController::percentComplete()
{
    return progressBar().progress();
}

// The button shows only while the delegate is alive and a selector is set, so the two may be set
// in either order. Before the view is loaded there is no button, and show() applies the state
// later.
void ProgressAlertController::updateCancelButton()
{
    if (m_cancelButton)
        m_cancelButton->setHidden(!(m_cancelDelegate.lock() && m_cancelSelector));
    if (m_cancelButton)
        logState();
}

// The delegate is held weakly, so the caller has to keep it alive for cancelling to work.
void ProgressAlertController::setCancelDelegate(const pf::Ref<pf::Object>& delegate)
{
    m_cancelDelegate = delegate;
    updateCancelButton();
}

void ProgressAlertController::setCancelSelector(ProgressCancelSelector selector)
{
    m_cancelSelector = std::move(selector);
    updateCancelButton();
}

void ProgressAlertController::cancelCurrentOperation(pf::Object*)
{
    // Checked again because the delegate may have gone since the button was shown. The strong
    // reference keeps it alive during the call. Closing the panel is left to the action.
    pf::Ref<pf::Object> delegate = m_cancelDelegate.lock();
    if (delegate && m_cancelSelector)
    {
        // The action may clear the selector (a dismiss): call a copy.
        ProgressCancelSelector selector = m_cancelSelector;
        selector(*delegate);
    }
}

void ProgressAlertController::stopTimers()
{
    if (m_showTimer)
        m_showTimer->invalidate();
    if (m_hideTimer)
        m_hideTimer->invalidate();
    m_showTimer.reset();
    m_hideTimer.reset();
}

void ProgressAlertController::show()
{
    // Comes before the check for a visible panel, so show() also calls off a pending delayed
    // dismissal and keeps the panel up.
    stopTimers();
    if (m_showing)
        return;
    view();
    updateCancelButton();
    ZVModalAlertController::show();
    // Set before logState, which writes nothing while this is false.
    m_showing = true;
    logState();
}

void ProgressAlertController::dismiss()
{
    stopTimers();
    ZVModalAlertController::dismiss();
    if (m_showing)
        ShellLog::line("progress-hide");
    // Forgotten so that the next show logs its first line even if the dialog says the same as
    // before.
    m_loggedState.clear();
    m_showing = false;
    m_cancelDelegate.reset();
    m_cancelSelector = nullptr;
    updateCancelButton();
}

void ProgressAlertController::showAfterDelay(double seconds)
{
    if (m_showing)
        return;
    if (m_showTimer)
    {
        // A repeated call moves the waiting timer instead of adding one: 2 seconds asked at 0 and
        // again at 1 fires at 3.
        m_showTimer->setFireDate(pf::Clock::current().now() + seconds);
        return;
    }
    // The controller owns the timer, so a strong reference in the callback would form a cycle and
    // keep both alive.
    pf::Weak<ProgressAlertController> weak = std::static_pointer_cast<ProgressAlertController>(shared_from_this());
    m_showTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer& t) {
        if (auto self = weak.lock())
            self->showTimerFired(t);
    });
}

// Works whether or not the panel is visible. With a show due in 2 seconds and a dismissal in 1,
// the dismissal fires first and stops the show timer, so the panel never appears.
void ProgressAlertController::dismissAfterDelay(double seconds)
{
    if (m_hideTimer)
    {
        m_hideTimer->setFireDate(pf::Clock::current().now() + seconds);
        return;
    }
    pf::Weak<ProgressAlertController> weak = std::static_pointer_cast<ProgressAlertController>(shared_from_this());
    m_hideTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer& t) {
        if (auto self = weak.lock())
            self->dismissTimerFired(t);
    });
}

void ProgressAlertController::showTimerFired(pf::Timer& timer)
{
    // Only the timer that fired is released, in case the member already holds another one.
    if (m_showTimer.get() == &timer)
    {
        m_showTimer->invalidate();
        m_showTimer.reset();
    }
    // This also stops a waiting hide timer, so a dismissal scheduled before the panel appeared is
    // dropped here.
    show();
}

void ProgressAlertController::dismissTimerFired(pf::Timer& timer)
{
    if (m_hideTimer.get() == &timer)
    {
        m_hideTimer->invalidate();
        m_hideTimer.reset();
    }
    dismiss();
}
