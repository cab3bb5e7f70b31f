#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/controls/PfTableView.h"
#include "platform/controls/PfTextField.h"

namespace pf {
class Label;
}

// A table row of a label and a text field whose label narrows (with a
// smaller font) so that the field's text fits, and whose Return key asks a
// target of the screen's whether editing ends. The cell is its field's
// delegate. create builds the row's layout and wakes it (adjusting on); a
// screen that wants the label left alone turns adjusting off afterwards.
class UILabelledTextTableViewCell : public pf::TableViewCell, public pf::TextFieldDelegate
{
public:
    // The target's answer for the cell: true ends editing; nothing (no
    // answer object) counts as false.
    using ReturnAction = std::function<std::optional<bool>(pf::Object& target, UILabelledTextTableViewCell& cell)>;

    explicit UILabelledTextTableViewCell(const std::string& reuseIdentifier);
    ~UILabelledTextTableViewCell() override;
    const char* className() const override { return "UILabelledTextTableViewCell"; }
    static pf::Ref<UILabelledTextTableViewCell> create(const std::string& reuseIdentifier);

    const pf::Ref<pf::Label>& uiLabel() const { return m_uiLabel; }
    void setUiLabel(const pf::Ref<pf::Label>& label) { m_uiLabel = label; }
    const pf::Ref<pf::TextField>& uiTextField() const { return m_uiTextField; }
    void setUiTextField(const pf::Ref<pf::TextField>& field) { m_uiTextField = field; }
    // Not retained.
    pf::Ref<pf::Object> targetID() const { return m_target.lock(); }
    void setTargetID(const pf::Ref<pf::Object>& target) { m_target = target; }
    const ReturnAction& textFieldShouldReturnAction() const { return m_action; }
    void setTextFieldShouldReturnAction(ReturnAction action) { m_action = std::move(action); }
    bool adjustingEnabled() const { return m_adjustingEnabled; }
    void setAdjustingEnabled(bool enabled) { m_adjustingEnabled = enabled; }

    void awakeFromNib();
    void layoutSubviews() override;
    // While adjusting: the shared label width rule over the content view's
    // width; the field's frame stays.
    void adjustWidth();
    // Empties both texts and removes every target of the field.
    void prepareForReuse() override;
    bool textFieldShouldReturn(pf::TextField& field) override;

private:
    pf::Ref<pf::Label> m_uiLabel;
    pf::Ref<pf::TextField> m_uiTextField;
    pf::Weak<pf::Object> m_target;
    ReturnAction m_action;
    bool m_adjustingEnabled = false;
};
