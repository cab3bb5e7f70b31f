#pragma once
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

namespace pf {

// A controller whose view is a table it serves: it is the table's data
// source and delegate (no rows until a subclass gives some). The table's
// selection is cleared as it appears (a list coming back after a detail
// screen), unless told otherwise.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    explicit TableViewController(TableView::Style style = TableView::Style::Plain);
    ~TableViewController() override;
    const char* className() const override { return "TableViewController"; }
    TableView& tableView();
    void loadView() override;
    bool clearsSelectionOnViewWillAppear() const { return m_clears; }
    void setClearsSelectionOnViewWillAppear(bool c) { m_clears = c; }
    void viewWillAppear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView& t, int section) override;
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) override;

protected:
    // The table loadView makes: a plain TableView unless a subclass makes
    // its own kind.
    virtual Ref<TableView> makeTableView(TableView::Style style);

private:
    TableView::Style m_style;
    bool m_clears = true;
};

} // namespace pf
