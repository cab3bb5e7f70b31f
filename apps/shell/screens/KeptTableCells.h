#pragma once
// The settings screens' own cells: made once per screen and shown in the
// same row every time, so that a reload must not wipe them. Going off the
// table only clears the selection, never the label, the value or the
// actions.
#include "apps/shell/screens/ShellTableCells.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"

// Puts a cell's content view into the cell and its standard parts into the
// content view when a cell made without its factory lacks them (once).
inline void attachCellParts(pf::TableViewCell& cell)
{
    pf::View& content = cell.contentView();
    if (!content.superview())
        cell.addSubview(std::static_pointer_cast<pf::View>(content.shared_from_this()));
    for (pf::View* part : {static_cast<pf::View*>(&cell.imageView()), static_cast<pf::View*>(&cell.textLabel())})
        if (!part->superview())
            content.insertSubviewAtIndex(std::static_pointer_cast<pf::View>(part->shared_from_this()), 0);
}

class KeptSwitchTableCell : public LabelledSwitchTableCell
{
public:
    static pf::Ref<KeptSwitchTableCell> make()
    {
        auto cell = pf::make<KeptSwitchTableCell>();
        attachCellParts(*cell);
        return cell;
    }
    const char* className() const override { return "LabelledSwitchTableCell"; }
    void prepareForReuse() override { pf::TableViewCell::prepareForReuse(); }
};

class KeptTextTableCell : public LabelledTextTableCell
{
public:
    static pf::Ref<KeptTextTableCell> make()
    {
        auto cell = pf::make<KeptTextTableCell>();
        attachCellParts(*cell);
        return cell;
    }
    const char* className() const override { return "LabelledTextTableCell"; }
    void prepareForReuse() override { pf::TableViewCell::prepareForReuse(); }
};
