#pragma once
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class NavigationController;
}
class CacheSettingsController;
class CacheSizePickerViewController;

// The file-cache screen: the size setting (a row that opens the size
// picker) and the space in use, over a clear button that asks first.
class CacheSettingsDialog : public pf::ViewController, public pf::TableViewDataSource, public pf::TableViewDelegate
{
public:
    CacheSettingsDialog();
    const char* className() const override { return "CacheSettingsDialog"; }
    // Makes the screen, remembers the navigation and pushes the screen.
    static pf::Ref<CacheSettingsDialog> pushCacheSettingsDialogOnNavController(pf::NavigationController& nav);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }

    int numberOfSectionsInTableView(pf::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 2; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // The clear button's action.
    void clearCache();

    pf::TableView& settingsTable() const { return *m_table; }
    pf::View& clearCacheView() const { return *m_clearView; }
    CacheSettingsController& cacheSettings() const { return *m_cacheSettings; }
    const pf::Ref<CacheSizePickerViewController>& cacheSizePickerController() const { return m_picker; }

private:
    pf::Ref<pf::TableView> m_table;
    pf::Ref<pf::View> m_clearView;
    pf::Ref<CacheSettingsController> m_cacheSettings;
    pf::Ref<CacheSizePickerViewController> m_picker;
    pf::Weak<pf::NavigationController> m_navController;
};
