#pragma once
#include <functional>
#include <string>

#include "platform/controls/PfTableView.h"

namespace pf {
class Button;
class Label;
class TextField;
class TextView;
class TextFieldDelegate;
}

// A header row of a table-built composer: a grey label and a one-line field
// (or, for the message, a text view without the label), with the
// contact-add button in address rows while their field is edited.
class MailTableCell : public pf::TableViewCell
{
public:
    // initWithStyle:reuseIdentifier:useTextView:addressField: the cell with
    // its parts in place.
    static pf::Ref<MailTableCell> create(pf::TableViewCell::Style style, const std::string& reuseIdentifier,
                                         bool useTextView = false, bool addressField = false);
    MailTableCell(pf::TableViewCell::Style style, const std::string& reuseIdentifier, bool useTextView = false,
                  bool addressField = false);
    const char* className() const override { return "MailTableCell"; }

    // The delegate of the field (not retained) and the target of the
    // button's contactButtonPressed:.
    void setDelegate(const pf::Ref<pf::Object>& delegate,
                     std::function<void(pf::Object&, MailTableCell&)> contactButtonPressed = nullptr);
    std::u16string getLabel() const;
    void setLabel(const std::u16string& label);
    std::u16string getField() const;
    void setField(const std::u16string& text);
    int getTag() const;
    void setTag(int tag);
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isTextView() const { return m_isTextView; }
    bool isAddressField() const { return m_isAddressField; }
    void prepareForReuse() override;
    void layoutSubviews() override;

    pf::Label& titleLabel() const { return *m_lblTitle; }
    pf::TextField* inputField() const { return m_txtInput.get(); }
    pf::TextView* inputTextView() const { return m_txtView.get(); }
    pf::Button* contactButton() const { return m_imgButton.get(); }

private:
    pf::Ref<pf::Label> m_lblTitle;
    pf::Ref<pf::TextField> m_txtInput;
    pf::Ref<pf::TextView> m_txtView;
    pf::Ref<pf::Button> m_imgButton;
    bool m_isTextView = false;
    bool m_isAddressField = false;
    bool m_enabled = true;
};
