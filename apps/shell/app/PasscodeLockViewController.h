#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/controllers/PfViewController.h"
#include "platform/ui/PfView.h"

namespace pf {
class Label;
class NavigationBar;
class TextField;
} // namespace pf

// What the passcode screen asks of its owner.
class PasscodeLockDelegate
{
public:
    virtual ~PasscodeLockDelegate() = default;
    // Whether the screen may close with this entry (no answer: yes).
    virtual bool passcodeLockShouldClose(const std::u16string& text)
    {
        (void)text;
        return true;
    }
    virtual void passcodeLockDidCancel() {}
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
};

// One digit box of the passcode screen: a filled dot while selected.
class PasscodeCharView : public pf::View
{
public:
    const char* className() const override { return "PasscodeCharView"; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool s) { m_selected = s; }
    void drawRect(const pg::Rect& r) override;

private:
    bool m_selected = false;
};

// The four-digit passcode screen: in unlock mode one entry that the
// delegate accepts or refuses; in set mode the code twice, the second row
// one screen width to the right. The fourth digit acts at once; a refused
// or mismatched entry vibrates and shakes the row.
class PasscodeLockViewController : public pf::ViewController
{
public:
    static constexpr double kShakeStep = 0.05;
    static constexpr double kSlideBackDelay = 0.3;

    PasscodeLockViewController();
    const char* className() const override { return "PasscodeLockViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    // The hidden field takes the keys once the screen is on a window.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setTitleText(const std::u16string& title) { m_titleText = title; }
    const std::u16string& titleText() const { return m_titleText; }
    void setDelegate(const pf::Weak<PasscodeLockDelegate>& d) { m_delegate = d; }
    bool verifyPasscode() const { return m_verifyPasscode; }
    void setVerifyPasscode(bool v) { m_verifyPasscode = v; }
    bool isConfirming() const { return m_isConfirming; }

    void cancel();
    void valueDidChange();
    pf::TextField& passcodeTextField() const { return *m_passcodeTextField; }
    const std::array<pf::Ref<PasscodeCharView>, 8>& passcodeChars() const { return m_passcodeChars; }
    pf::Label& enterLabel() const { return *m_enterLabel; }
    // Offsets of the shake still to play.
    const std::vector<double>& badPasscodeAnimationsRemaining() const { return m_shake; }

private:
    void animateBadPasscode();
    void shakeStep(unsigned shake);
    void animatePasscode(bool toReentry);
    // Sets the labels and boxes where the row's place and the shake put them.
    void placeRow();
    void dismiss();

    pf::Weak<PasscodeLockDelegate> m_delegate;
    bool m_verifyPasscode = false;
    bool m_isConfirming = false;
    std::u16string m_titleText;
    std::u16string m_enteredPasscode;
    std::vector<double> m_shake;
    // The row's place is kept once, as offsets from where the layout put
    // each view: the slide (0, or one screen width left for the re-entry
    // row) and the shake played so far. Every move sets the views from
    // them, so moves that overlap never add up to a shifted row.
    double m_slideOffset = 0;
    double m_shakeOffset = 0;
    // Counts the shakes begun: the steps and the slide back of an earlier
    // one, cut short by a new one, stop.
    unsigned m_shakeCount = 0;
    std::array<double, 10> m_homeX{};
    pf::Ref<pf::TextField> m_passcodeTextField;
    pf::Ref<pf::NavigationBar> m_navBar;
    pf::Ref<pf::Label> m_enterLabel;
    pf::Ref<pf::Label> m_reenterLabel;
    std::array<pf::Ref<PasscodeCharView>, 8> m_passcodeChars;
};
