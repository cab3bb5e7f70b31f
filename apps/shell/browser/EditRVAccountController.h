#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class BarButtonItem;
class Label;
class NavigationBar;
class TextField;
} // namespace pf
class LabelledTextTableCell;
class RemoteRepositoriesManager;
class RVStorageService;
class UIButtonView;

// What the account editor and the new-account dialog answer.
class EditRVAccountProtocol
{
public:
    virtual ~EditRVAccountProtocol() = default;
    virtual const RVRemoteRepositoryAccount* account() const = 0;
    virtual bool isNewAccount() const = 0;
};

// Told when an editor or a dialog ends, accepted or not.
class EditRVAccountDelegate
{
public:
    virtual ~EditRVAccountDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void editRVAccountWillEndWihtAcceptance(pf::ViewController& editor, bool accepted, bool animated)
    {
        (void)editor, (void)accepted, (void)animated;
    }
};

// Credential ids and learn-more keys of a storage service.
extern const char* const Credentials_MemberName;        // "member"
extern const char* const Credentials_EmailAddress;      // "email"
extern const char* const Credentials_MemberEmailName;   // "member|email"
extern const char* const Credentials_Password;          // "password"
extern const char* const Credentials_OptionalPassword;  // "password.optional"
extern const char16_t* const LearnMore_Label;           // "label"
extern const char16_t* const LearnMore_URL;             // "href"

// The account editor (layout "EditRVAccountView"): one field per credential
// the service requires, in its order, and the description; secure fields
// for the secret ones. Save checks that everything is filled, then signs in
// with the account on a worker thread before it accepts ("Validation
// failed" offers to edit or to save anyway). Secrets typed here stay in the
// secure fields until Save copies them into the account; the fields are
// emptied when the editor goes. Cancel, or the operations stack's cancel
// ("CancelAccountEditingOperation"), ends without acceptance. The editor
// stores nothing: its delegate does. Main thread, but the check.
class EditRVAccountController : public pf::ViewController,
                                public EditRVAccountProtocol,
                                public pf::TableViewDataSource,
                                public pf::TableViewDelegate,
                                public pf::AlertViewDelegate
{
public:
    using Validator = std::function<bool(const RVRemoteRepositoryAccount& account, ZVError* error)>;
    static const char16_t* const kCancelOperationTag; // "CancelAccountEditingOperation"
    // The longest learn-more address shown in full beside its button.
    static constexpr size_t kShownAddressLength = 120;

    // A new account of the service.
    static pf::Ref<EditRVAccountController> initToEditNewAccountForService(const pf::Ref<RVStorageService>& service);
    // A copy of the account, for its service (required).
    static pf::Ref<EditRVAccountController> initToEditAccount(const RVRemoteRepositoryAccount& account,
                                                              const pf::Ref<RVStorageService>& service);
    explicit EditRVAccountController(const pf::Ref<RVStorageService>& service);
    ~EditRVAccountController() override;
    const char* className() const override { return "EditRVAccountController"; }

    void setDelegate(EditRVAccountDelegate* delegate) { m_delegate = delegate; }
    // The check Save runs (the remote repositories manager's by default).
    void setValidator(Validator validator) { m_validator = std::move(validator); }

    const RVRemoteRepositoryAccount* account() const override { return m_account.get(); }
    bool isNewAccount() const override { return m_isNewAccount; }
    bool canEditUsername() const { return m_canEditUsername; }
    bool createSyntheticDescription() const { return m_createSyntheticDescription; }
    bool isDialogCancelled() const { return m_isDialogCancelled; }
    bool isValidating() const { return m_validating; }
    const std::vector<std::string>& settingsBeingEdited() const { return m_settingsBeingEdited; }
    const std::u16string& titleLabel() const { return m_titleLabel; }
    // Both empty when the service offers no (http or https) learn-more page.
    const std::u16string& learnMoreLabel() const { return m_learnMoreLabel; }
    const std::u16string& learnMoreURL() const { return m_learnMoreURL; }
    bool learnMoreLinkVisible() const { return m_learnMoreLinkVisible; }
    void setLearnMoreLinkVisible(bool visible);

    pf::TableView& settingsTable();
    pf::NavigationBar& navBar();
    pf::BarButtonItem& saveButton() const { return *m_saveButton; }
    pf::BarButtonItem& cancelButton() const { return *m_cancelButton; }
    pf::View& progressView() const { return *m_progressView; }
    UIButtonView* learnMoreFooter() const { return m_learnMoreFooter.get(); }
    pf::AlertView* shownAlert() const { return m_alert.get(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void acceptDialog();
    void cancelDialog();
    void learnMore();
    void dismissDialogWithAcceptance(bool accepted);
    void cancelAccountEditingOperation(const std::function<void()>& completion);
    void credentialsAttributeChanged(pf::TextField& field);
    void credentialsAttributeFinishedEditing(pf::TextField& field);

    int tableViewNumberOfRowsInSection(pf::TableView&, int) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForFooterInSection(pf::TableView&, int section) override;
    pf::Ref<pf::View> tableViewViewForFooterInSection(pf::TableView&, int section) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;
    bool responds(const char* selector) const override;

    // Validations whose answer has not reached the main thread yet, in
    // every editor (the script runner waits for them).
    static int validationsInFlight() { return s_inFlight.load(); }

private:
    void endEditing();
    void setButtonsEnabled(bool enabled);
    void validationFinished(bool filled, bool valid, const ZVError& error);
    void showAlert(const pf::Ref<pf::AlertView>& alert, const std::u16string& title, const std::u16string& message);
    LabelledTextTableCell* visibleCell(int row);
    void wipeSecrets();

    static std::atomic<int> s_inFlight;

    pf::Ref<RVStorageService> m_service;
    RemoteRepositoriesManager* m_remoteRepositoriesManager = nullptr;
    Validator m_validator;
    EditRVAccountDelegate* m_delegate = nullptr;
    pf::Ref<pf::NavigationBar> m_navBar;
    pf::Ref<pf::TableView> m_settingsTable;
    pf::Ref<pf::BarButtonItem> m_saveButton;
    pf::Ref<pf::BarButtonItem> m_cancelButton;
    pf::Ref<pf::View> m_progressView;
    pf::Ref<UIButtonView> m_learnMoreFooter;
    pf::Ref<pf::AlertView> m_alert;
    std::u16string m_titleLabel;
    std::u16string m_learnMoreLabel;
    std::u16string m_learnMoreURL;
    std::vector<std::string> m_settingsBeingEdited;
    RVCredentials m_settingsValues;
    std::unique_ptr<RVRemoteRepositoryAccount> m_account;
    std::string m_selectedStorageServiceID;
    bool m_isNewAccount = true;
    bool m_canEditUsername = true;
    bool m_createSyntheticDescription = true;
    bool m_learnMoreLinkVisible = true;
    std::atomic<bool> m_isDialogCancelled{false};
    bool m_validating = false;
    bool m_operationRegistered = false;
};
