#pragma once
#include <string>

#include "apps/shell/app/PasscodeLockViewController.h"
#include "apps/shell/screens/KeptTableCells.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class Label;
class NavigationController;
} // namespace pf

extern const char16_t* const kNewSpreadsheetFileFormatPreferencesKey; // "NewXlsFileFormatPreferencesKey"
extern const char16_t* const kNewTextDocumentFileFormatPreferencesKey; // "NewWordFileFormatPreferencesKey"

// The application's settings: the file cache and the keep-awake switch,
// the format of new documents, the passcode lock, and the name and version
// of the suite under them. Presented in its own navigation controller.
class SettingsDialogController : public pf::ViewController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate,
                                 public PasscodeLockDelegate
{
public:
    SettingsDialogController();
    const char* className() const override { return "SettingsDialogController"; }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    int numberOfSectionsInTableView(pf::TableView&) override { return 3; }
    int tableViewNumberOfRowsInSection(pf::TableView&, int section) override;
    std::u16string tableViewTitleForHeaderInSection(pf::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(pf::TableView&, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // The nib's actions.
    void disableSleepStatusChanged();
    void passcodeStatusChanged();
    void learnAboutPocketry();
    void changeFileTransferSettings();
    void changeCacheSettings();
    void selectNewFileFormatForIndexPath(const pf::IndexPath& p);
    void closeView();

    bool passcodeLockShouldClose(const std::u16string& text) override;
    // A change that could not be stored: the alert that says so (the
    // screen shows what is stored).
    void settingNotSaved();
    void passcodeNotSaved(const char16_t* title, const char16_t* message);
    void passcodeLockDidCancel() override;
    bool responds(const char* selector) const override
    {
        return std::string(selector) == "passcodeLockShouldClose:" || std::string(selector) == "passcodeLockDidCancel";
    }

    pf::Ref<pf::TableViewCell> newFileMSOffice2004FormatTableViewCell(pf::TableView& t);
    pf::Ref<pf::TableViewCell> newFileMSOffice2007FormatTableViewCell(pf::TableView& t);
    LabelledTextTableCell& cacheSettingsTableViewCell();
    LabelledTextTableCell& fileTransfersTableViewCell();
    // The height the header's text needs in 17-point bold within the
    // table's width less 38, wrapping words.
    double headerTextHeightInSection(int section);
    // "%@/%@" (usage/limit) from a mebibyte used, else the limit.
    static std::u16string cacheSummaryText();

    pf::TableView& settingsTable() const { return *m_table; }
    pf::View& versionInfoView() const { return *m_versionInfoView; }
    pf::Label& version() const { return *m_version; }
    pf::Label& build() const { return *m_build; }
    pf::Label* serverNameLabel() const { return m_serverName.get(); }
    LabelledSwitchTableCell& disableSleepTableViewCell() const { return *m_disableSleepCell; }
    LabelledSwitchTableCell& passcodeLockTableViewCell() const { return *m_passcodeCell; }
    bool revertPasscodeStatus() const { return m_revertPasscodeStatus; }

private:
    pf::Ref<pf::TableView> m_table;
    pf::Ref<pf::View> m_versionInfoView;
    pf::Ref<pf::Label> m_version;
    pf::Ref<pf::Label> m_build;
    pf::Ref<pf::Label> m_serverName;
    pf::Ref<pf::View> m_learnAboutPocketryView;
    pf::Ref<KeptTextTableCell> m_cacheCell;
    pf::Ref<KeptTextTableCell> m_fileTransfersCell;
    pf::Ref<KeptSwitchTableCell> m_disableSleepCell;
    pf::Ref<KeptSwitchTableCell> m_passcodeCell;
    bool m_revertPasscodeStatus = false;
};
