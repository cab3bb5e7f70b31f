#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"

namespace pf {
class Button;
class Label;
} // namespace pf

class UITokenTableViewCell;

// What a token cell tells its screen; every method optional (responds
// answers which ones the delegate has).
class UITokenTableViewCellDelegate
{
public:
    virtual ~UITokenTableViewCellDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void tokenCellSizeDidChange(UITokenTableViewCell& cell) { (void)cell; }
    // Before the field's text becomes a token (the text is in the cell's
    // uiTextField).
    virtual bool isTockenCellTextValid(UITokenTableViewCell& cell)
    {
        (void)cell;
        return true;
    }
    virtual void textDidAdded(UITokenTableViewCell& cell) { (void)cell; }
    virtual void textDidRemoved(UITokenTableViewCell& cell) { (void)cell; }
    // The visible field's text as it will be after an edit.
    virtual void tokenCellValidateNewText(UITokenTableViewCell& cell, const std::u16string& text)
    {
        (void)cell, (void)text;
    }
};

// A table row of short entries (e-mail addresses): after the label every
// entry is a token button, and a text field behind them takes the next one.
// Return makes the field's text a token, a tap selects a token and the
// delete key then removes it. Tokens flow left to right and wrap; the cell
// computes its own height and tells its delegate when it changed. The cell
// is its field's delegate. Main thread.
class UITokenTableViewCell : public pf::TableViewCell, public pf::TextFieldDelegate
{
public:
    static constexpr size_t kNone = size_t(-1);
    // Put into the hidden field while a token is selected, so that the
    // keyboard's delete key still reaches it.
    static const char16_t* const WorkTextFieldHiddenString; // "String for deleting"

    explicit UITokenTableViewCell(const std::string& reuseIdentifier);
    ~UITokenTableViewCell() override;
    const char* className() const override { return "UITokenTableViewCell"; }
    // A cell of the layout (the label "label" on the left, the field after
    // it), its field's delegate connected.
    static pf::Ref<UITokenTableViewCell> create(const std::string& reuseIdentifier);

    const pf::Ref<pf::Label>& uiLabel() const { return m_uiLabel; }
    const pf::Ref<pf::TextField>& uiTextField() const { return m_uiTextField; }
    // Not retained: the screen owns the table that owns the cell.
    void setDelegate(const pf::Weak<UITokenTableViewCellDelegate>& delegate) { m_delegate = delegate; }
    const std::vector<pf::Ref<pf::Button>>& uiButtonsArray() const { return m_buttons; }
    const std::vector<std::u16string>& textArray() const { return m_texts; }
    size_t countButtons() const { return m_buttons.size(); }
    size_t currentButton() const { return m_currentButton; }
    size_t selectedButton() const { return m_selectedButton; }

    void setSelected(bool selected, bool animated) override { pf::TableViewCell::setSelected(selected, animated); }
    // Replaces every token by one per text; the delegate is not told and
    // the field is not touched.
    void setNewTextArray(const std::vector<std::u16string>& texts);
    // Appends one token (the caller asks for layout).
    void addNewButtonWithTitle(const std::u16string& title);
    // Pending text becomes a token (when the delegate accepts it) and the
    // field lets go of the keyboard: false when the text was refused.
    bool commitTextField();
    void clearTextField();
    bool becomeFirstResponder() override;
    void buttonTouchedAction(pf::Button& button);

    bool textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location, size_t length,
                                                                 const std::u16string& replacement) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

    void layoutSubviews() override;
    // Lays the tokens out from an index, then the field; the cell's frame
    // with its new height.
    pg::Rect layoutSubviewsFromIndex(size_t index);
    static void recalcViewFrame(pg::Rect& frame, const pg::Rect& previous, const pg::Rect& bounds);

private:
    template <class F> void tell(const char* selector, F f);
    void requestLayout();

    pf::Ref<pf::Label> m_uiLabel;
    pf::Ref<pf::TextField> m_uiTextField;
    pf::Weak<UITokenTableViewCellDelegate> m_delegate;
    std::vector<pf::Ref<pf::Button>> m_buttons;
    std::vector<std::u16string> m_texts;
    size_t m_currentButton = kNone;
    size_t m_selectedButton = kNone;
};
