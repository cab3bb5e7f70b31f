#include "apps/shell/browser/ChooseStorageServiceViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/browser/StorageServiceTableViewCell.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/storage-client/model/RVStorageService.h"

#include <cstring>

const char* const ChooseStorageServiceViewController::kCellReuseID = "StorageServiceCellResuseID";

ChooseStorageServiceViewController::ChooseStorageServiceViewController()
    : pf::ViewController("ChooseStorageServiceView"), m_catalogue(&RVStorageServicesCatalogue::sharedStorageServices())
{
    m_catalogueAlive = m_catalogue->shared_from_this();
}

ChooseStorageServiceViewController::~ChooseStorageServiceViewController()
{
    stopObserving();
    if (m_updateProgressAlert && ProgressAlertController::hasSharedProgressController())
        m_updateProgressAlert->dismiss();
}

void ChooseStorageServiceViewController::stopObserving()
{
    if (m_observing && m_catalogueAlive.lock())
    {
        m_catalogue->removeUpdateObserver(this);
        m_catalogue->removeKeyValueObserver(this);
    }
    m_observing = false;
}

pf::TableView& ChooseStorageServiceViewController::tableView()
{
    view();
    return *m_tableView;
}

void ChooseStorageServiceViewController::loadView()
{
    // The layout "ChooseStorageServiceView": one plain table.
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    m_tableView->setFrame(pg::Rect{0, 0, 320, 416});
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView->setRowHeight(kRowHeight);
    setView(m_tableView);
}

void ChooseStorageServiceViewController::viewDidLoad()
{
    auto self = std::static_pointer_cast<ChooseStorageServiceViewController>(shared_from_this());
    m_storageServices = m_catalogue->storageServices();
    m_catalogue->addKeyValueObserver(this);
    m_catalogue->addUpdateObserver(this);
    m_observing = true;
    if (m_catalogue->asyncUpdateIsRunning())
        storageServicesUpdateStarted();
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_tableView->reloadData();
}

void ChooseStorageServiceViewController::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    checkServicesAvailability(true);
}

pf::Ref<pf::TableViewCell> ChooseStorageServiceViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                              const pf::IndexPath& p)
{
    if (p.row < 0 || size_t(p.row) >= m_storageServices.size())
        return pf::TableViewCell::create(pf::TableViewCell::Style::Default, kCellReuseID);
    const pf::Ref<RVStorageService>& service = m_storageServices[size_t(p.row)];
    pf::Ref<StorageServiceTableViewCell> cell =
        std::dynamic_pointer_cast<StorageServiceTableViewCell>(t.dequeueReusableCellWithIdentifier(kCellReuseID));
    if (cell)
        cell->setStorageService(service);
    else
        cell = StorageServiceTableViewCell::initForStorageService(service, pf::TableViewCell::Style::Default,
                                                                  kCellReuseID);
    return cell;
}

void ChooseStorageServiceViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    if (p.row < 0 || size_t(p.row) >= m_storageServices.size())
        return;
    const pf::Ref<RVStorageService> service = m_storageServices[size_t(p.row)];
    ShellLog::line("chooser: " + service->serviceID());
    if (m_delegate && m_delegate->responds("storageServiceChooser:selectedStorageService:"))
        m_delegate->storageServiceChooserSelectedStorageService(*this, service);
}

void ChooseStorageServiceViewController::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    if (prior || object != static_cast<const ZVKeyValueSubject*>(m_catalogue) ||
        std::strcmp(keyPath, RVStorageServicesCatalogueStorageServicesKeyPath) != 0)
        return;
    m_storageServices = m_catalogue->storageServices();
    if (m_tableView)
        m_tableView->reloadData();
}

void ChooseStorageServiceViewController::checkServicesAvailability(bool mayRefresh)
{
    if (!m_storageServices.empty())
        return;
    if (mayRefresh && (m_catalogue->asyncUpdateIsRunning() || m_catalogue->updateStorageServicesAsync()))
        return;
    if (m_alert)
        return;
    auto self = std::static_pointer_cast<ChooseStorageServiceViewController>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(std::u16string(),
                                       screens::text(u"Network error has occurred. Please try again later."),
                                       pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                       screens::text(u"OK"), std::vector<std::u16string>());
    m_alert = alert;
    screens::logPanel(*alert, std::u16string(), screens::text(u"Network error has occurred. Please try again later."),
                      false);
    alert->show();
}

void ChooseStorageServiceViewController::storageServicesUpdateStarted()
{
    // The catalogue runs one refresh at a time: one dialog.
    if (m_updateProgressAlert)
        return;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    m_updateProgressAlert = &progress;
    progress.setIsIndeterminate(true);
    progress.setStatusMessage(screens::text(u"Checking for New Account Types"));
    progress.setCancelDelegate(m_catalogue->shared_from_this());
    progress.setCancelSelector(
        [](pf::Object& catalogue) { static_cast<RVStorageServicesCatalogue&>(catalogue).cancelStorageServiceUpdate(); });
    progress.showAfterDelay(0.2);
}

void ChooseStorageServiceViewController::updateEnded()
{
    if (m_updateProgressAlert)
        m_updateProgressAlert->dismiss();
    m_updateProgressAlert = nullptr;
    checkServicesAvailability(false);
}

void ChooseStorageServiceViewController::alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int)
{
    if (&alert != m_alert.get())
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_alert.reset();
    if (m_delegate && m_delegate->responds("dismissDialogWithAcceptance:animated:"))
        m_delegate->dismissDialogWithAcceptance(false, true);
}

bool ChooseStorageServiceViewController::responds(const char* selector) const
{
    return std::strcmp(selector, "alertView:didDismissWithButtonIndex:") == 0;
}
