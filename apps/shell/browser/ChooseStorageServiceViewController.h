#pragma once
#include <vector>

#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"

class ChooseStorageServiceViewController;
class ProgressAlertController;
class RVStorageService;

// What the chooser tells the new-account dialog (both optional).
class ChooseStorageServiceDelegate
{
public:
    virtual ~ChooseStorageServiceDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void storageServiceChooserSelectedStorageService(ChooseStorageServiceViewController& chooser,
                                                             const pf::Ref<RVStorageService>& service)
    {
        (void)chooser, (void)service;
    }
    virtual void dismissDialogWithAcceptance(bool accepted, bool animated) { (void)accepted, (void)animated; }
};

// The first step of adding an account: a row per storage service of the
// catalogue (its banner, or its name until the banner comes), the choice
// handed to the delegate. With no service known it refreshes the catalogue
// behind the progress dialog (shown after 0.2 s), and ends with the alert
// "Network error has occurred. Please try again later." when still none is
// known; its "OK" closes the dialog. Main thread.
class ChooseStorageServiceViewController : public pf::ViewController,
                                           public pf::TableViewDataSource,
                                           public pf::TableViewDelegate,
                                           public pf::AlertViewDelegate,
                                           public ZVKeyValueObserver,
                                           public RVStorageServicesUpdateObserver
{
public:
    static constexpr double kRowHeight = 64;
    static const char* const kCellReuseID; // "StorageServiceCellResuseID"

    ChooseStorageServiceViewController();
    ~ChooseStorageServiceViewController() override;
    const char* className() const override { return "ChooseStorageServiceViewController"; }

    void setDelegate(ChooseStorageServiceDelegate* delegate) { m_delegate = delegate; }
    pf::TableView& tableView();
    const std::vector<pf::Ref<RVStorageService>>& storageServices() const { return m_storageServices; }
    ProgressAlertController* updateProgressAlert() const { return m_updateProgressAlert; }
    pf::AlertView* shownAlert() const { return m_alert.get(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void checkServicesAvailability(bool mayRefresh);

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return int(m_storageServices.size()); }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;
    void storageServicesUpdateStarted() override;
    void storageServicesUpdateSucceeded() override { updateEnded(); }
    void storageServicesUpdateFailed(const ZVError&) override { updateEnded(); }
    void storageServicesUpdateCancelled() override { updateEnded(); }

    void alertViewDidDismissWithButtonIndex(pf::AlertView& alert, int index) override;
    bool responds(const char* selector) const override;

private:
    void updateEnded();
    void stopObserving();

    ChooseStorageServiceDelegate* m_delegate = nullptr;
    RVStorageServicesCatalogue* m_catalogue;
    pf::Weak<pf::Object> m_catalogueAlive;
    pf::Ref<pf::TableView> m_tableView;
    std::vector<pf::Ref<RVStorageService>> m_storageServices;
    ProgressAlertController* m_updateProgressAlert = nullptr;
    pf::Ref<pf::AlertView> m_alert;
    bool m_observing = false;
};
