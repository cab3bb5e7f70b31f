#pragma once
#include <functional>
#include <string>

#include "apps/shell/navigation/ZVModalAlertController.h"

namespace pf {
class ActivityIndicatorView;
class Button;
class Label;
class ProgressView;
class Timer;
} // namespace pf

// The action a progress dialog's cancel button performs on its delegate.
using ProgressCancelSelector = std::function<void(pf::Object& delegate)>;

// What the viewers and the shell report long operations through.
class ProgressDialogProtocol
{
public:
    virtual ~ProgressDialogProtocol() = default;
    virtual bool isShowing() const = 0;
    virtual void setIsIndeterminate(bool indeterminate) = 0;
    virtual bool isIndeterminate() const = 0;
    virtual void setStatusMessage(const std::u16string& message) = 0;
    virtual std::u16string statusMessage() = 0;
    // 0 to 1.
    virtual void setPercentComplete(double fraction) = 0;
    virtual double percentComplete() = 0;
    // Not retained.
    virtual void setCancelDelegate(const pf::Ref<pf::Object>& delegate) = 0;
    virtual pf::Ref<pf::Object> cancelDelegate() const = 0;
    virtual void setCancelSelector(ProgressCancelSelector selector) = 0;
    virtual const ProgressCancelSelector& cancelSelector() const = 0;
    virtual void dismiss() = 0;
    virtual void show() = 0;
};

// A cancel delegate of the shell's screens.
class ProgressCancelDelegate
{
public:
    virtual ~ProgressCancelDelegate() = default;
    virtual void progressDialogWantsCancel() = 0;
};

// The application's one progress dialog: a status line over a bar or a
// spinner and a cancel button that shows only while a delegate and its
// action are set, on the modal alert panel. It shows and hides at once or
// after a delay; a pending delayed show or dismiss is moved by a later ask
// rather than doubled, and a direct show or dismiss cancels both.
class ProgressAlertController : public ZVModalAlertController, public ProgressDialogProtocol
{
public:
    ProgressAlertController();
    ~ProgressAlertController() override;
    const char* className() const override { return "ProgressAlertController"; }
    // Made on first use; kept until the process ends (resetShared).
    static ProgressAlertController& sharedProgressController();
    static bool hasSharedProgressController();
    static void resetShared();

    void loadView() override;

    bool isShowing() const override { return m_showing; }
    void setIsIndeterminate(bool indeterminate) override;
    bool isIndeterminate() const override { return m_indeterminate; }
    void setStatusMessage(const std::u16string& message) override;
    std::u16string statusMessage() override;
    void setPercentComplete(double fraction) override;
    double percentComplete() override;
    void setCancelDelegate(const pf::Ref<pf::Object>& delegate) override;
    pf::Ref<pf::Object> cancelDelegate() const override { return m_cancelDelegate.lock(); }
    void setCancelSelector(ProgressCancelSelector selector) override;
    const ProgressCancelSelector& cancelSelector() const override { return m_cancelSelector; }
    void dismiss() override;
    void show() override;

    void showAfterDelay(double seconds);
    void dismissAfterDelay(double seconds);
    void showTimerFired(pf::Timer& timer);
    void dismissTimerFired(pf::Timer& timer);
    // The cancel button's action.
    void cancelCurrentOperation(pf::Object* sender);

    pf::Label& statusLabel();
    pf::ProgressView& progressBar();
    pf::ActivityIndicatorView& activityIndicator();
    pf::Button& cancelButton();
    bool hasPendingShow() const { return m_showTimer != nullptr; }
    bool hasPendingDismiss() const { return m_hideTimer != nullptr; }

    // The panel's size.
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 132;

private:
    void updateCancelButton();
    void stopTimers();
    void logState();
    std::string m_loggedState;
    pf::Ref<pf::Label> m_statusLabel;
    pf::Ref<pf::ProgressView> m_progressBar;
    pf::Ref<pf::ActivityIndicatorView> m_activityIndicator;
    pf::Ref<pf::Button> m_cancelButton;
    pf::Weak<pf::Object> m_cancelDelegate;
    ProgressCancelSelector m_cancelSelector;
    pf::Ref<pf::Timer> m_showTimer;
    pf::Ref<pf::Timer> m_hideTimer;
    bool m_indeterminate = false;
    bool m_showing = false;
};
