#pragma once
// The formula bar: the strip above the sheet that shows the active cell's
// editing text and lets the user edit it, insert functions and cell
// references, cancel, and see a hint bubble with the signature of a
// function just inserted. It keeps the text it was given (the starting
// text), the selections before and after the first change, grows while
// editing to at most a 71-point text view, and saves and restores its state
// with the screen. The screen controller is its events delegate and decides
// what is written into the cell.
#include "platform/controls/PfTextView.h"

#include <string>

namespace pf {
class Button;
class Coder;
} // namespace pf
class FormulaBar;
class FormulaTextView;
class HintView;

// What the formula bar tells the screen controller. The bar sends each
// event only through the selector set for it (a null selector sends
// nothing).
class FormulaBarEventsDelegate
{
public:
    virtual ~FormulaBarEventsDelegate() = default;
    virtual void formulaBarFunctionButtonPressed() {}
    // Cancel on an unchanged text; answers whether it answered with an
    // object (the bar then empties its text view).
    virtual bool formulaBarCancelButtonPressed(FormulaBar& bar)
    {
        (void)bar;
        return false;
    }
    virtual void formulaBarEditStateChanged() {}
    virtual void formulaBarDidResignFirstResponder() {}
    // Before the phone bar takes the focus: 1 yes, 0 no, -1 no answer.
    virtual int formulaBarEditWillStart() { return -1; }
};

class FormulaBar : public pf::View, public pf::TextViewDelegate
{
public:
    using Selector = void (FormulaBarEventsDelegate::*)();
    using CancelSelector = bool (FormulaBarEventsDelegate::*)(FormulaBar&);

    static constexpr double kLineHeight = 34;
    static constexpr double kMaxTextHeight = 72;
    static constexpr double kGrownTextHeight = 71;

    static const char* const kFormulaBarInEditStateKey;
    static const char* const kFormulaBarText;
    static const char* const kFormulaBarSavedText;
    static const char* const kFormulaBarCursorPosition;
    static const char* const kFormulaBarSavedSelection;

    FormulaBar();
    ~FormulaBar() override;
    const char* className() const override { return "FormulaBar"; }
    // Adds the buttons and the text view (made by a subclass, or given by
    // the screen's layout); clears the backgrounds and brings the superview
    // to the front. Runs once the bar is held.
    virtual void setupSubviews();
    // The parts a screen's layout gives the large-screen bar.
    void setParts(const pf::Ref<FormulaTextView>& text, const pf::Ref<pf::Button>& function,
                  const pf::Ref<pf::Button>& cancel, double formulaViewMargin, double minHeight);

    void setText(const std::u16string& text);
    std::u16string getText() const;
    bool getIsEmpty() const;
    bool getIsChanged() const;
    bool getIsFunction() const;
    bool getIsEditing() const;
    void setAllowFx(bool allow);
    void setAllowEdit(bool allow);
    bool allowFx() const { return m_allowFx; }
    bool allowEdit() const { return m_allowEdit; }
    void addTextAtCursor(const std::u16string& text, bool isFunction);
    void applyAutocorrect();
    bool becomeFirstResponder() override;
    // The bar takes the keyboard through its text view.
    bool canBecomeFirstResponder() const override { return m_formulaView != nullptr; }
    bool resignFirstResponder() override;
    void hideHint();
    void cancelButtonPressed();
    void functionButtonPressed();

    void setEventsDelegate(FormulaBarEventsDelegate* d) { m_eventsDelegate = d; }
    FormulaBarEventsDelegate* eventsDelegate() const { return m_eventsDelegate; }
    void setFunctionButtonSelector(Selector s) { m_functionButtonSelector = s; }
    void setCancelButtonSelector(CancelSelector s) { m_cancelButtonSelector = s; }
    void setEditStateSelector(Selector s) { m_editStateSelector = s; }
    void setResignFirstResponderSelector(Selector s) { m_resignFirstResponderSelector = s; }
    // The usual wiring: the delegate with its four standard answers.
    void connectEventsDelegate(FormulaBarEventsDelegate* d);

    pf::TextViewRange initialSelectedRange() const { return m_initialSelectedRange; }
    void setInitialSelectedRange(pf::TextViewRange r);
    pf::TextViewRange savedSelectedRange() const { return m_savedSelectedRange; }
    void setSavedSelectedRange(pf::TextViewRange r);
    bool restoreCursorPosition() const { return m_restoreCursorPosition; }
    void setRestoreCursorPosition(bool r) { m_restoreCursorPosition = r; }
    const std::u16string& formulaText() const { return m_formulaText; }

    void saveStateWithCoder(pf::Coder& coder) const;
    void loadStateWithCoder(pf::Coder& coder);

    // Growth while editing, and back to one line.
    void updateFormulaViewFrame();
    void setInitFrameState();
    void showHintWithText(const std::u16string& text, const pg::Rect& rect);
    void formulaViewDidResignFirstResponder() {}

    FormulaTextView* formulaView() const { return m_formulaView.get(); }
    pf::Button* functionButton() const { return m_functionButton.get(); }
    pf::Button* cancelButton() const { return m_cancelButton.get(); }
    HintView* hint() const { return m_hint.lock().get(); }
    double formulaViewMargin() const { return m_formulaViewMargin; }
    double formulaBarMinHeight() const { return m_formulaBarMinHeight; }

    void drawRect(const pg::Rect& r) override;

    void textViewDidBeginEditing(pf::TextView& v) override;
    void textViewDidEndEditing(pf::TextView& v) override;
    void textViewDidChange(pf::TextView& v) override;
    void textViewDidChangeSelection(pf::TextView& v) override;
    void scrollViewDidScroll(pf::ScrollView& v) override;

protected:
    void send(Selector s);

    pf::Ref<FormulaTextView> m_formulaView;
    pf::Ref<pf::Button> m_cancelButton;
    pf::Ref<pf::Button> m_functionButton;
    pf::Weak<HintView> m_hint;
    std::u16string m_formulaText;
    FormulaBarEventsDelegate* m_eventsDelegate = nullptr;
    Selector m_functionButtonSelector = nullptr;
    CancelSelector m_cancelButtonSelector = nullptr;
    Selector m_editStateSelector = nullptr;
    Selector m_resignFirstResponderSelector = nullptr;
    pf::TextViewRange m_savedSelectedRange;
    pf::TextViewRange m_initialSelectedRange;
    bool m_restoreCursorPosition = false;
    double m_formulaViewMargin = 0;
    double m_formulaBarMinHeight = kLineHeight;
    bool m_allowEdit = true;
    bool m_allowFx = true;
};
