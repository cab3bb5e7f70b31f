#include "apps/presentation/gui/slideshow/SelectSourceController.h"

#include "apps/presentation/gui/slideshow/ExternalMonitor.h"
#include "apps/presentation/gui/slideshow/SlideShowText.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"

SelectSourceController::SelectSourceController() = default;

SelectSourceController::~SelectSourceController()
{
    if (m_tableViewController)
    {
        m_tableViewController->tableView().setDataSource(pf::Weak<pf::TableViewDataSource>());
        m_tableViewController->tableView().setTableDelegate(pf::Weak<pf::TableViewDelegate>());
    }
}

void SelectSourceController::initWithDelegate(SelectSourceControllerProtocol* delegate)
{
    m_delegate = delegate;
    pf::Ref<SelectSourceController> self = std::static_pointer_cast<SelectSourceController>(shared_from_this());
    m_tableViewController = pf::make<pf::TableViewController>(pf::TableView::Style::Grouped);
    pf::TableView& table = m_tableViewController->tableView();
    table.setDataSource(pf::Weak<pf::TableViewDataSource>(std::static_pointer_cast<pf::TableViewDataSource>(self)));
    table.setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::static_pointer_cast<pf::TableViewDelegate>(self)));
    m_navigationController = pf::make<pf::NavigationController>(m_tableViewController);
    m_navigationController->navigationBar().setTintColor(pf::Color{0, 0, 0, 1});
    pf::NavigationItem& item = m_tableViewController->navigationItem();
    item.setLeftBarButtonItem(pf::make<pf::BarButtonItem>(
        pf::BarButtonItem::SystemItem::Cancel, self,
        [](pf::Object& target, pf::BarButtonItem&) { static_cast<SelectSourceController&>(target).cancel(); }));
    m_tableViewController->setTitle(slide_show_text::localized(u"Select Source"));
}

void SelectSourceController::start()
{
    if (m_delegate && m_navigationController)
        m_delegate->startModal(*m_navigationController);
}

void SelectSourceController::cancel()
{
    if (m_delegate)
        m_delegate->cancelModal();
}

int SelectSourceController::numberOfSectionsInTableView(pf::TableView&)
{
    return 1;
}

int SelectSourceController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return ExternalMonitor::totalAvailable();
}

int SelectSourceController::tableViewSectionForSectionIndexTitleAtIndex(pf::TableView&, const std::u16string&, int)
{
    return 0;
}

std::u16string SelectSourceController::rowTitle(int row, int count)
{
    if (row == 0)
        return slide_show_text::localized(u"Main Screen");
    if (count == 2 && row == 1)
        return slide_show_text::localized(u"External Monitor");
    if (count >= 3 && row >= 1)
        return slide_show_text::localized(u"External Monitor #%d", {row});
    return std::u16string();
}

pf::Ref<pf::TableViewCell> SelectSourceController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                 const pf::IndexPath& p)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "Cell");
    const int n = ExternalMonitor::totalAvailable();
    const std::u16string title = rowTitle(p.row, n);
    // Any other row keeps the text it came with.
    if (p.row == 0 || (n >= 2 && p.row >= 1))
        cell->textLabel().setText(title);
    return cell;
}

void SelectSourceController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    cancel();
    if (m_delegate)
        m_delegate->startOnMonitor(uint32_t(p.row));
}
