#pragma once
#include "platform/controls/PfTableView.h"

// The parameter table: a touch below or between its rows (on no row) sends
// the cancel action, which closes the open choice wheel.
class NumberFormatSelCancelView : public pf::TableView
{
public:
    NumberFormatSelCancelView() : pf::TableView(Style::Grouped) {}
    const char* className() const override { return "NumberFormatSelCancelView"; }
    void setCancelAction(const pf::Action& a) { m_cancelAction = a; }
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;

private:
    pf::Action m_cancelAction;
};
