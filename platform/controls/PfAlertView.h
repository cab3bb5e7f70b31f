#pragma once
#include <string>
#include <vector>

#include "platform/ui/PfOrientation.h"
#include "platform/ui/PfView.h"

namespace pf {

class AlertView;
class ActionSheet;
class Button;
class Label;
class Window;

class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    virtual void alertViewCancel(AlertView& alert) { (void)alert; }
    virtual void willPresentAlertView(AlertView& alert) { (void)alert; }
    virtual void didPresentAlertView(AlertView& alert) { (void)alert; }
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    // Whether the delegate implements the call of that selector
    // ("alertView:clickedButtonAtIndex:"), for callers that send a call only
    // to a delegate that implements it.
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
};

class ActionSheetDelegate
{
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
    virtual void actionSheetCancel(ActionSheet& sheet) { (void)sheet; }
    virtual void willPresentActionSheet(ActionSheet& sheet) { (void)sheet; }
    virtual void didPresentActionSheet(ActionSheet& sheet) { (void)sheet; }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, int index) { (void)sheet, (void)index; }
    // As AlertViewDelegate::responds ("actionSheet:clickedButtonAtIndex:").
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
};

// What alerts and action sheets share: a title, buttons by index (cancel
// and destructive ones marked), a window of their own above the others
// with a dimming backdrop, appearing and going in 0.2 s. Subclasses add
// subviews and place them in layoutSubviews after the base's.
class ModalPanel : public View
{
public:
    static constexpr double kDuration = 0.2;
    static constexpr double kButtonHeight = 44;
    ModalPanel();
    ~ModalPanel() override;

    const std::u16string& title() const { return m_title; }
    void setTitle(const std::u16string& t);
    // The new button's index.
    int addButtonWithTitle(const std::u16string& title);
    std::u16string buttonTitleAtIndex(int index) const;
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // -1: none.
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int i);
    bool isVisible() const { return m_visible; }
    // The button views, made when the panel is first shown.
    const std::vector<Ref<Button>>& buttons() const { return m_buttons; }
    // Calls will- and did-dismiss (after 0.2 s when animated), not clicked.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // For subclasses: goes without any delegate call.
    void dismissWithoutDelegateCall(bool animated);
    // Escape and Return tap the cancel button. A shown panel stands above
    // every window, the keyboard's included, and takes the keys unless a
    // responder inside it is first.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    bool canBecomeFirstResponder() const override { return m_visible; }

protected:
    // The window the panel shows in; the panel is centred or at the bottom
    // by the subclass's layout.
    void present();
    void click(int index);
    virtual void notifyWillPresent() = 0;
    virtual void notifyDidPresent() = 0;
    virtual void notifyClicked(int index) = 0;
    virtual void notifyWillDismiss(int index) = 0;
    virtual void notifyDidDismiss(int index) = 0;
    virtual void styleButton(Button& button, int index);
    void makeButtons();
    void drawPanel(const Color& fill);

    std::u16string m_title;
    std::vector<std::u16string> m_buttonTitles;
    std::vector<Ref<Button>> m_buttons;
    int m_cancelIndex = -1;
    // The panel's size of screen: the interface's area, turned with it.
    Size areaSize() const;

    Ref<Window> m_window;
    // Turned as the interface is; holds the backdrop and the panel.
    Ref<View> m_turned;
    Ref<View> m_backdrop;
    bool m_visible = false;
    bool m_dismissing = false;
    // Shown, its did-present still to come.
    bool m_appearing = false;

private:
    void finishDismiss(int index, bool notify);
    void beginDismiss(bool notify);
    void turnTo(InterfaceOrientation o);
};

// A message with a title and buttons, 284 wide in the middle of the
// screen: two buttons side by side, others stacked. Its height leaves room
// for the message's trailing line breaks.
class AlertView : public ModalPanel
{
public:
    static constexpr double kWidth = 284;
    AlertView(const std::u16string& title, const std::u16string& message, const Weak<AlertViewDelegate>& delegate,
              const std::u16string& cancelTitle, const std::vector<std::u16string>& otherTitles);
    AlertView();
    const char* className() const override { return "AlertView"; }
    const std::u16string& message() const { return m_message; }
    void setMessage(const std::u16string& m);
    void setDelegate(const Weak<AlertViewDelegate>& d) { m_delegate = d; }
    const Weak<AlertViewDelegate>& delegate() const { return m_delegate; }
    int firstOtherButtonIndex() const;
    void show();
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    Label& titleLabel() const { return *m_titleLabel; }
    Label& messageLabel() const { return *m_messageLabel; }
    // The height of the title and message block, and where the buttons start.
    double buttonsTop() const { return m_buttonsTop; }

protected:
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;

private:
    double heightForWidth();
    std::u16string m_message;
    Weak<AlertViewDelegate> m_delegate;
    Ref<Label> m_titleLabel;
    Ref<Label> m_messageLabel;
    double m_buttonsTop = 0;
    double m_messageHeight = 0;
};

// Buttons rising from the bottom of a view, the whole width of the screen,
// stacked; the destructive one on red.
class ActionSheet : public ModalPanel
{
public:
    ActionSheet(const std::u16string& title, const Weak<ActionSheetDelegate>& delegate,
                const std::u16string& cancelTitle, const std::u16string& destructiveTitle,
                const std::vector<std::u16string>& otherTitles);
    const char* className() const override { return "ActionSheet"; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int i);
    int firstOtherButtonIndex() const;
    void setDelegate(const Weak<ActionSheetDelegate>& d) { m_delegate = d; }
    const Weak<ActionSheetDelegate>& delegate() const { return m_delegate; }
    void showInView(View* view);
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

protected:
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;
    void styleButton(Button& button, int index) override;

private:
    double sheetHeight() const;
    Weak<ActionSheetDelegate> m_delegate;
    int m_destructiveIndex = -1;
    Ref<Label> m_titleLabel;
};

} // namespace pf
