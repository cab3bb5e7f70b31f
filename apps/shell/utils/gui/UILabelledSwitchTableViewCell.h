#pragma once
#include <string>

#include "platform/controls/PfTableView.h"

namespace pf {
class Label;
class Switch;
} // namespace pf

// A table row of a label and a switch. create builds the row's layout (the
// label on the left, the switch at the right edge) and wakes it; the
// screen reads and sets the texts and the switch itself.
class UILabelledSwitchTableViewCell : public pf::TableViewCell
{
public:
    explicit UILabelledSwitchTableViewCell(const std::string& reuseIdentifier);
    ~UILabelledSwitchTableViewCell() override;
    const char* className() const override { return "UILabelledSwitchTableViewCell"; }
    // A cell of the layout, awake.
    static pf::Ref<UILabelledSwitchTableViewCell> create(const std::string& reuseIdentifier);

    const pf::Ref<pf::Label>& uiLabel() const { return m_uiLabel; }
    void setUiLabel(const pf::Ref<pf::Label>& label) { m_uiLabel = label; }
    const pf::Ref<pf::Switch>& uiSwitch() const { return m_uiSwitch; }
    void setUiSwitch(const pf::Ref<pf::Switch>& s) { m_uiSwitch = s; }

    // The label follows the row's width only.
    void awakeFromNib();
    // Empties the label and removes every target of the switch; the
    // switch's state stays.
    void prepareForReuse() override;

private:
    pf::Ref<pf::Label> m_uiLabel;
    pf::Ref<pf::Switch> m_uiSwitch;
};
