#pragma once
#include <memory>
#include <string>

#include "apps/shell/browser/ChooseStorageServiceViewController.h"
#include "apps/shell/browser/EditRVAccountController.h"
#include "platform/controllers/PfViewController.h"

namespace pf {
class BarButtonItem;
class NavigationBar;
} // namespace pf

// The new-account dialog (layout "EditRVAccountDialog"): the service chooser
// inside itself, then the account editor for the chosen service over it.
// Cancelling the editor returns to the chooser; cancelling the dialog, or
// the chooser's network-error alert, ends it without an account. Its own
// Save stays disabled: an account is accepted in the editor. It can also
// start at the editor, for a known service or an existing account.
class EditRVAccountDialog : public pf::ViewController,
                            public ChooseStorageServiceDelegate,
                            public EditRVAccountProtocol,
                            public EditRVAccountDelegate
{
public:
    static pf::Ref<EditRVAccountDialog> initToCreateNewAccount();
    static pf::Ref<EditRVAccountDialog> initToCreateNewAccountWithServiceID(const std::string& serviceID);
    static pf::Ref<EditRVAccountDialog> initToEditAccount(const RVRemoteRepositoryAccount& account);
    EditRVAccountDialog();
    ~EditRVAccountDialog() override;
    const char* className() const override { return "EditRVAccountDialog"; }

    void setDelegate(EditRVAccountDelegate* delegate) { m_delegate = delegate; }
    const RVRemoteRepositoryAccount* account() const override { return m_account.get(); }
    bool isNewAccount() const override { return m_isNewAccount; }
    const std::string& selectedStorageServiceID() const { return m_selectedStorageServiceID; }
    pf::ViewController* currentController() const { return m_currentController.get(); }
    pf::NavigationBar& navBar();
    pf::BarButtonItem& saveButton() const { return *m_saveButton; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::vector<pf::ViewController*> visibleChildren() const override;

    void presentServiceChooserAnimated(bool animated);
    void presentNewAccountEditorForStorageService(const pf::Ref<RVStorageService>& service, bool animated);
    void presentEditorForAccount(const RVRemoteRepositoryAccount& account, bool animated);
    // Slides the controller's view in from the right over the content area
    // (the one shown before slides out to the left).
    void presentViewController(const pf::Ref<pf::ViewController>& controller, bool animated);
    void cancelDialog();

    bool responds(const char* selector) const override;
    void storageServiceChooserSelectedStorageService(ChooseStorageServiceViewController& chooser,
                                                     const pf::Ref<RVStorageService>& service) override;
    void dismissDialogWithAcceptance(bool accepted, bool animated) override;
    void editRVAccountWillEndWihtAcceptance(pf::ViewController& editor, bool accepted, bool animated) override;

private:
    void startingEditor(const pf::Ref<EditRVAccountController>& editor, bool animated);

    EditRVAccountDelegate* m_delegate = nullptr;
    bool m_isNewAccount = true;
    std::unique_ptr<RVRemoteRepositoryAccount> m_account;
    std::string m_selectedStorageServiceID;
    pf::Ref<pf::NavigationBar> m_navBar;
    pf::Ref<pf::BarButtonItem> m_saveButton;
    pf::Ref<pf::BarButtonItem> m_cancelButton;
    pf::Ref<pf::ViewController> m_currentController;
    pf::Ref<EditRVAccountController> m_editor;
    bool m_started = false;
};
