#pragma once
// The shell's settings cells, each made from its prototype: a label cell, a
// labelled switch, a labelled text field and a labelled long text. The
// factories take a cell from the table's reuse queue under the class's
// identifier when there is one, else a new prototype, and reset it.
#include <string>

#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"

namespace pf {
class Switch;
class TextView;
} // namespace pf

extern const char* const kLabelTableCellReuseID;         // "LabelTableCell"
extern const char* const kLabelledSwitchTableCellReuseID; // "LabelledSwitchTableCell"
extern const char* const kLabelledTextTableCellReuseID;  // "LabelledTextTableCell"
extern const char* const kLongTextTableCellReuseID;      // "LongTextTableCell"

// A new cell of the prototype with the key ("labelCell",
// "labelledSwitchCell", "labelledTextCell", "longTextCell") on each call;
// null for another key.
pf::Ref<pf::TableViewCell> PrototypeTableCellWithLabel(const std::string& key);

class LabelTableCell : public pf::TableViewCell
{
public:
    explicit LabelTableCell(const std::string& reuseIdentifier = kLabelTableCellReuseID);
    const char* className() const override { return "LabelTableCell"; }
    static pf::Ref<LabelTableCell> labelTableCellForTableView(pf::TableView& table);
    pf::Label& labelView() const { return *m_labelView; }
    std::u16string label() const;
    virtual void setLabel(const std::u16string& text);
    const pf::Ref<pf::Object>& userInfo() const { return m_userInfo; }
    void setUserInfo(const pf::Ref<pf::Object>& info) { m_userInfo = info; }
    void prepareForReuse() override;

protected:
    pf::Ref<pf::Label> m_labelView;
    pf::Ref<pf::Object> m_userInfo;
};

class LabelledSwitchTableCell : public LabelTableCell
{
public:
    LabelledSwitchTableCell();
    const char* className() const override { return "LabelledSwitchTableCell"; }
    static pf::Ref<LabelledSwitchTableCell> labelledSwitchTableCellForTableView(pf::TableView& table);
    pf::Switch& switchView() const { return *m_switchView; }
    bool on() const;
    void setOn(bool on);
    // Also removes every target-action of the switch.
    void prepareForReuse() override;

private:
    pf::Ref<pf::Switch> m_switchView;
};

// The label's width follows its text and the field's text: see adjustWidth.
class LabelledTextTableCell : public LabelTableCell, public pf::TextFieldDelegate
{
public:
    static constexpr double kLabelFontSize = 17;
    LabelledTextTableCell();
    const char* className() const override { return "LabelledTextTableCell"; }
    static pf::Ref<LabelledTextTableCell> labelledTextTableCellForTableView(pf::TableView& table);
    pf::TextField& textField() const { return *m_textField; }
    void setLabel(const std::u16string& text) override;
    std::u16string text() const;
    void setText(const std::u16string& text);
    bool secure() const;
    void setSecure(bool secure);
    bool adjustingEnabled() const { return m_adjusting; }
    void setAdjustingEnabled(bool a) { m_adjusting = a; }
    // While adjusting: with L and T the whole-point widths of the label's
    // and the field's texts and A the whole-point content width less 40,
    // the label is L + 10 wide when A >= L + T + 10, else A - T - 10 (not
    // below 0) with its font shrinking to fit.
    void adjustWidth();
    void layoutSubviews() override;
    // Also empties the standard text label, turns secure entry off and
    // removes every target-action of the field.
    void prepareForReuse() override;
    bool textFieldShouldReturn(pf::TextField& field) override;

private:
    pf::Ref<pf::TextField> m_textField;
    bool m_adjusting = true;
};

class LongTextTableCell : public LabelTableCell
{
public:
    LongTextTableCell();
    const char* className() const override { return "LongTextTableCell"; }
    static pf::Ref<LongTextTableCell> longTextTableCellForTableView(pf::TableView& table);
    pf::TextView& textView() const { return *m_textView; }
    std::u16string text() const;
    void setText(const std::u16string& text);
    // Clears the text view's delegate and the user info.
    void prepareForReuse() override;

private:
    pf::Ref<pf::TextView> m_textView;
};
