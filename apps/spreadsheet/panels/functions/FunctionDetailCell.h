#pragma once
#include "platform/controls/PfTableView.h"

namespace pf {
class Label;
class TextView;
}

// A row of the function details: a bold caption and below it the body text
// in a text view that neither edits nor scrolls. The row is as high as both
// texts wrapped in 270 points, plus 20.
class FunctionDetailCell : public pf::TableViewCell
{
public:
    FunctionDetailCell(const pg::Rect& frame, const std::string& reuseIdentifier);
    static pf::Ref<FunctionDetailCell> create(const pg::Rect& frame, const std::string& reuseIdentifier);
    const char* className() const override { return "FunctionDetailCell"; }

    pf::Label& nameLabel() const { return *m_nameLabel; }
    pf::TextView& descriptionTextView() const { return *m_descriptionTextView; }
    double calculateHeight() const;
    void layoutSubviews() override;

private:
    double captionHeight() const;
    double bodyHeight() const;

    pf::Ref<pf::Label> m_nameLabel;
    pf::Ref<pf::TextView> m_descriptionTextView;
};
