#pragma once
#include <functional>
#include <string>

#include "apps/shell/screens/KeptTableCells.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class BarButtonItem;
class Label;
class NavigationBar;
} // namespace pf

// A labelled text cell whose return key asks an action (given the cell)
// whether the field may let go of the keyboard.
class ReturnActionTextTableCell : public KeptTextTableCell
{
public:
    using ReturnAction = std::function<bool(ReturnActionTextTableCell&)>;
    const char* className() const override { return "ReturnActionTextTableCell"; }
    void setReturnAction(ReturnAction action) { m_action = std::move(action); }
    // Without an action: no.
    bool textFieldShouldReturn(pf::TextField& field) override;
    // A label of a fixed width (0: as the cell lays it out).
    void setFixedLabelWidth(double width) { m_labelWidth = width; setNeedsLayout(); }
    void layoutSubviews() override;

private:
    ReturnAction m_action;
    double m_labelWidth = 0;
};

// The Wi-Fi transfer settings screen: the master switch with the address
// (or what is missing) under it, and while transfers are on the
// authentication switch with the user name and password rows. Done stays
// disabled while authentication is on and a field is empty. Everything
// goes through the server's receptionist.
class FileTransferSettingsController : public pf::ViewController,
                                       public pf::TableViewDataSource,
                                       public pf::TableViewDelegate,
                                       public pf::AlertViewDelegate
{
public:
    FileTransferSettingsController();
    ~FileTransferSettingsController() override;
    const char* className() const override { return "FileTransferSettingsController"; }
    // Makes the screen and presents it modally over the controller.
    static pf::Ref<FileTransferSettingsController> showFileTransferSettings(pf::ViewController& presenting);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }

    // The footer of the master switch.
    static std::u16string addressInformationString();

    int numberOfSectionsInTableView(pf::TableView&) override;
    int tableViewNumberOfRowsInSection(pf::TableView&, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForFooterInSection(pf::TableView&, int section) override;
    pf::Ref<pf::View> tableViewViewForFooterInSection(pf::TableView&, int section) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        return std::nullopt;
    }

    // The nib's actions.
    void fileTransferSwitchToggled();
    void authenticationSwitchToggled();
    void changeUsername();
    void changePassword();
    void authenticationInfoChanged();
    void dismissFileTransfers();
    void showFileTransfersHelp();
    bool loginTextFieldShouldReturn(ReturnActionTextTableCell& cell);
    bool passwordTextFieldShouldReturn(ReturnActionTextTableCell& cell);

    // Yes when Done may be enabled: the credentials are hidden or both
    // fields hold text; with focus, an empty field takes the focus.
    bool isAuthenticationInfoInvalid(bool focusEmptyField);
    static bool isAuthenticationCellValid(LabelledTextTableCell& cell, bool becomeFirstResponderIfInvalid);
    void authenticationSectionShowing(bool show);
    void usernameAndPasswordShowing(bool show);

    bool sectionShowing() const { return m_authenticationSectionShowing; }
    bool credentialsShowing() const { return m_usernameAndPasswordShowing; }
    bool needHideKeyboard() const { return m_needHideKeyboard; }
    pf::TableView& settingsTable() const { return *m_table; }
    pf::BarButtonItem& doneButton() const { return *m_doneButton; }
    pf::Label& footerLabel() const { return *m_footerLabel; }
    LabelledSwitchTableCell& fileTransferMasterSwitchCell() const { return *m_masterCell; }
    LabelledSwitchTableCell& fileTransferAuthenticationSwitchCell() const { return *m_authCell; }
    ReturnActionTextTableCell& fileTransferLoginCell() const { return *m_loginCell; }
    ReturnActionTextTableCell& fileTransferPasswordCell() const { return *m_passwordCell; }
    pf::AlertView* shownAlert() const { return m_alert.get(); }

    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;

private:
    void endEditing();
    void refreshFooter();
    void refreshDone(bool focus);
    void showAlert(const std::u16string& title, const std::u16string& message);
    // A change of a switch or of the user name that could not be stored.
    void settingNotKept();
    void keyboardDidShow(const pf::Notification& n);
    void keyboardWillHide();

    pf::Ref<pf::NavigationBar> m_navBar;
    pf::Ref<pf::TableView> m_table;
    pf::Ref<pf::BarButtonItem> m_doneButton;
    pf::Ref<pf::View> m_aboutView;
    pf::Ref<pf::View> m_footer;
    pf::Ref<pf::Label> m_footerLabel;
    pf::Ref<KeptSwitchTableCell> m_masterCell;
    pf::Ref<KeptSwitchTableCell> m_authCell;
    pf::Ref<ReturnActionTextTableCell> m_loginCell;
    pf::Ref<ReturnActionTextTableCell> m_passwordCell;
    pf::Ref<pf::AlertView> m_alert;
    pf::NotificationCenter::TokenRef m_networkToken;
    pf::NotificationCenter::TokenRef m_keyboardShowToken;
    pf::NotificationCenter::TokenRef m_keyboardHideToken;
    bool m_authenticationSectionShowing = false;
    bool m_usernameAndPasswordShowing = false;
    bool m_needHideKeyboard = false;
};
