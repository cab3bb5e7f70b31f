#pragma once
#include "platform/controls/PfTableView.h"

namespace pf {
class ImageView;
class Label;
}

// A row of the format-type list: the type's name, a checkmark on the chosen
// type and a grey text on its right (none set by the chooser). Selecting the
// row draws no highlight.
class NumberFormatTableCell : public pf::TableViewCell
{
public:
    explicit NumberFormatTableCell(const std::string& reuseIdentifier = std::string());
    static pf::Ref<NumberFormatTableCell> create(const std::string& reuseIdentifier);
    const char* className() const override { return "NumberFormatTableCell"; }
    std::string describeState() const override;

    int index() const { return m_index; }
    void setIndex(int i) { m_index = i; }
    bool checked() const { return m_checked; }
    void setChecked(bool c);
    void SetRightText(const std::u16string& text);
    std::u16string RightText() const;

    void setSelected(bool, bool = false) override {}
    void setHighlighted(bool, bool = false) override {}
    void layoutSubviews() override;

private:
    int m_index = 0;
    bool m_checked = false;
    pf::Ref<pf::ImageView> m_checkmark;
    pf::Ref<pf::Label> m_rightLabel;
};
