/*
 * Builds a table as a controller's view and joins the two: the controller owns the table, and the
 * table asks it for rows and cells through weak references. Subclasses override the row methods,
 * and makeTableView for another kind of table.
 */
#include "platform/controllers/PfTableViewController.h"

namespace pf {

TableViewController::TableViewController(TableView::Style style) : m_style(style) {}

TableViewController::~TableViewController() = default;

TableView& TableViewController::tableView()
{
    // Loads the view if need be. The cast is right as long as loadView gave a TableView, so a
    // subclass that replaces loadView must give one too.
    return static_cast<TableView&>(view());
}

Ref<TableView> TableViewController::makeTableView(TableView::Style style)
{
    return make<TableView>(style);
}

void TableViewController::loadView()
{
    Ref<TableView> table = makeTableView(m_style);
    table->setFrame(applicationFrame());
    table->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
    // Weak, since the controller holds the table through setView: strong references here would
    // form a cycle that frees neither.
    table->setDataSource(Weak<TableViewDataSource>(Ref<TableViewDataSource>(self)));
    table->setTableDelegate(Weak<TableViewDelegate>(Ref<TableViewDelegate>(self)));
    setView(table);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    TableView& t = tableView();
    if (m_clears)
        if (std::optional<IndexPath> p = t.indexPathForSelectedRow())
            t.deselectRowAtIndexPath(*p, animated);
}

int TableViewController::tableViewNumberOfRowsInSection(TableView&, int)
{
    return 0;
}

Ref<TableViewCell> TableViewController::tableViewCellForRowAtIndexPath(TableView&, const IndexPath&)
{
    return TableViewCell::create(TableViewCell::Style::Default, "cell");
}

} // namespace pf
