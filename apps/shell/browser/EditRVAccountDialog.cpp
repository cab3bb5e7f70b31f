/*
 * Runs the modal flow that adds or edits a storage account: an optional service chooser shown as a
 * child, then an account editor presented modally over it. The factory methods only record what is
 * known (nothing, a service id, or an account), and viewDidLoad and viewDidAppear pick the first
 * step from that. The editor reports back through editRVAccountWillEndWihtAcceptance, which either
 * returns to the chooser or copies the result and ends the dialog. Every ending goes through
 * dismissDialogWithAcceptance, which tells the delegate; nothing is stored here.
 */
#include "apps/shell/browser/EditRVAccountDialog.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfResponder.h"

#include <cstring>

namespace {

constexpr double kDialogWidth = 320;
constexpr double kDialogHeight = 460;
constexpr double kDialogBarHeight = 44;

} // namespace

EditRVAccountDialog::EditRVAccountDialog() : pf::ViewController("EditRVAccountDialog") {}

// The chooser and the editor are given a pointer to this dialog as their delegate and may outlive
// it through other references, so both pointers are cleared. The cast yields null when no chooser
// was ever shown.
EditRVAccountDialog::~EditRVAccountDialog()
{
    if (auto* chooser = dynamic_cast<ChooseStorageServiceViewController*>(m_currentController.get()))
        chooser->setDelegate(nullptr);
    if (m_editor)
        m_editor->setDelegate(nullptr);
}

pf::Ref<EditRVAccountDialog> EditRVAccountDialog::initToCreateNewAccount()
{
    return pf::make<EditRVAccountDialog>();
}

// An empty id behaves like initToCreateNewAccount, because viewDidLoad then shows the chooser. An
// id the catalogue doesn't know falls back to the chooser in viewDidAppear.
pf::Ref<EditRVAccountDialog> EditRVAccountDialog::initToCreateNewAccountWithServiceID(const std::string& serviceID)
{
    pf::Ref<EditRVAccountDialog> dialog = pf::make<EditRVAccountDialog>();
    dialog->m_selectedStorageServiceID = serviceID;
    return dialog;
}

pf::Ref<EditRVAccountDialog> EditRVAccountDialog::initToEditAccount(const RVRemoteRepositoryAccount& account)
{
    pf::Ref<EditRVAccountDialog> dialog = pf::make<EditRVAccountDialog>();
    // The dialog works on its own copy, so the caller's account is not changed by the edit.
    dialog->m_account = std::make_unique<RVRemoteRepositoryAccount>(account);
    dialog->m_isNewAccount = false;
    dialog->m_selectedStorageServiceID = account.storageServiceID();
    return dialog;
}

pf::NavigationBar& EditRVAccountDialog::navBar()
{
    // Called for its effect: m_navBar is created in loadView and is null until the view has been
    // loaded.
    view();
    return *m_navBar;
}

void EditRVAccountDialog::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, kDialogWidth, kDialogHeight});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(screens::groupedBackground());
    view->setClipsToBounds(true);
    m_navBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, kDialogWidth, kDialogBarHeight});
    m_navBar->setAutoresizingMask(pf::FlexibleWidth);
    view->addSubview(m_navBar);
    setView(view);
}

void EditRVAccountDialog::viewDidLoad()
{
    const pf::Ref<pf::Object> self = shared_from_this();
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(screens::text(u"Add Account"));
    m_cancelButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Cancel, self,
                                                 [](pf::Object& t, pf::BarButtonItem&) {
                                                     static_cast<EditRVAccountDialog&>(t).cancelDialog();
                                                 });
    // This button has no action and stays disabled, as saving is done by the editor's own Save
    // button.
    m_saveButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Save, self, nullptr);
    m_saveButton->setEnabled(false);
    item->setLeftBarButtonItem(m_cancelButton);
    item->setRightBarButtonItem(m_saveButton);
    m_navBar->pushNavigationItem(item, false);
    // Choosing starts here; an editor needs the dialog on screen first.
    if (m_isNewAccount && m_selectedStorageServiceID.empty())
        presentServiceChooserAnimated(false);
}

void EditRVAccountDialog::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        if (ZelvaneAppWindowController* wc = app->windowController())
            wc->hideToolbarAnimated(true);
    // The first step may start only once. After a cancelled editor the chosen service id is still
    // set, so a further appearance would open the editor again instead of leaving the user at the
    // chooser.
    if (m_started)
        return;
    m_started = true;
    // With neither an account nor a service id both branches are skipped, since viewDidLoad has
    // already put the chooser in place.
    if (!m_isNewAccount && m_account)
        presentEditorForAccount(*m_account, false);
    else if (!m_selectedStorageServiceID.empty())
    {
        pf::Ref<RVStorageService> service =
            RVStorageServicesCatalogue::sharedStorageServices().storageServiceForID(m_selectedStorageServiceID);
        if (service)
            presentNewAccountEditorForStorageService(service, true);
        else
            presentServiceChooserAnimated(false);
    }
}

// Names the chooser alone: the editor is presented modally and is not a child, and a controller
// sliding out is no longer current.
std::vector<pf::ViewController*> EditRVAccountDialog::visibleChildren() const
{
    if (m_currentController)
        return {m_currentController.get()};
    return {};
}

void EditRVAccountDialog::presentServiceChooserAnimated(bool animated)
{
    if (m_saveButton)
        m_saveButton->setEnabled(false);
    pf::Ref<ChooseStorageServiceViewController> chooser = pf::make<ChooseStorageServiceViewController>();
    chooser->setDelegate(this);
    presentViewController(chooser, animated);
}

// Replaces the child below the bar, sliding the old one out to the left and the new one in from
// the right when animated. With a 320 by 460 view and a 44 high bar, the content is 320 by 416 at
// y 44, and the slide runs from x 320 to 0 and from 0 to -320.
void EditRVAccountDialog::presentViewController(const pf::Ref<pf::ViewController>& controller, bool animated)
{
    const pg::Rect B = view().bounds();
    const pg::Rect N = m_navBar->frame();
    const pg::Rect content{B.x, N.y + N.h, B.w, B.h - N.h};
    const pg::Rect left{content.x - B.w, content.y, content.w, content.h};
    const pg::Rect right{B.x + B.w, content.y, content.w, content.h};
    // The dialog's own appearance tells a child shown before it appears.
    const bool tell = isAppeared();
    const pf::Ref<pf::ViewController> old = m_currentController;
    m_currentController = controller;
    controller->setParent(this);
    if (old)
    {
        if (tell)
            old->beginAppearanceTransition(false, animated);
        // Captures by value: the reference keeps the old controller alive until the slide ends,
        // and the saved flag keeps begin and end calls paired even if the dialog's own appearance
        // changes meanwhile.
        auto finishOld = [old, tell] {
            if (tell)
                old->endAppearanceTransition();
            old->view().removeFromSuperview();
            old->setParent(nullptr);
        };
        if (animated)
            pf::View::animate(0.3, [old, left] { old->view().setFrame(left); },
                              [finishOld](bool) { finishOld(); });
        else
            finishOld();
    }
    pf::View& v = controller->view();
    v.setFrame(animated ? right : content);
    v.setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    if (tell)
        controller->beginAppearanceTransition(true, animated);
    // Goes beneath the bar so that the bar stays on top during the slide.
    view().insertSubviewBelow(controller->viewRef(), m_navBar.get());
    auto finishNew = [controller, tell] {
        if (tell)
            controller->endAppearanceTransition();
    };
    if (animated)
        pf::View::animate(0.3, [controller, content] { controller->view().setFrame(content); },
                          [finishNew](bool) { finishNew(); });
    else
        finishNew();
}

void EditRVAccountDialog::storageServiceChooserSelectedStorageService(ChooseStorageServiceViewController&,
                                                                      const pf::Ref<RVStorageService>& service)
{
    if (!service)
        return;
    // The chooser remains the current child behind the editor, which is how a later cancel knows
    // there is something to return to.
    m_selectedStorageServiceID = service->serviceID();
    presentNewAccountEditorForStorageService(service, true);
}

void EditRVAccountDialog::startingEditor(const pf::Ref<EditRVAccountController>& editor, bool animated)
{
    // Recorded before presenting, because the end callback accepts only the editor held here.
    m_editor = editor;
    editor->setDelegate(this);
    presentModalViewController(editor, animated);
}

void EditRVAccountDialog::presentNewAccountEditorForStorageService(const pf::Ref<RVStorageService>& service,
                                                                   bool animated)
{
    // One editor at a time: a second choice made while one is up is ignored.
    if (m_editor || modalViewController())
        return;
    startingEditor(EditRVAccountController::initToEditNewAccountForService(service), animated);
}

void EditRVAccountDialog::presentEditorForAccount(const RVRemoteRepositoryAccount& account, bool animated)
{
    pf::Ref<RVStorageService> service =
        RVStorageServicesCatalogue::sharedStorageServices().storageServiceForID(account.storageServiceID());
    // A missing service ends the dialog unaccepted, while an editor or modal already showing just
    // makes the call do nothing.
    if (!service || m_editor || modalViewController())
    {
        // No editor without the account's service: the dialog ends.
        if (!service)
            dismissDialogWithAcceptance(false, true);
        return;
    }
    startingEditor(EditRVAccountController::initToEditAccount(account, service), animated);
}

bool EditRVAccountDialog::responds(const char* selector) const
{
    // Names are compared exactly, "wiht" included; dismissDialogWithAcceptance asks its own
    // delegate with the same spelling, so both sides must change together.
    return std::strcmp(selector, "storageServiceChooser:selectedStorageService:") == 0 ||
           std::strcmp(selector, "dismissDialogWithAcceptance:animated:") == 0 ||
           std::strcmp(selector, "editRVAccountWillEnd:wihtAcceptance:animated:") == 0;
}

void EditRVAccountDialog::editRVAccountWillEndWihtAcceptance(pf::ViewController& editor, bool accepted, bool)
{
    // The delegate told further down may drop the last reference to the dialog, so it holds itself
    // until the method returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (&editor != m_editor.get())
        return;
    // Keeps the editor alive after m_editor is reset, since its account is still read below.
    // Clearing m_editor first also lets the chooser open a new editor.
    const pf::Ref<EditRVAccountController> ended = m_editor;
    ended->setDelegate(nullptr);
    m_editor.reset();
    if (!accepted)
    {
        // An existing account or a known service has no chooser to go back
        // to: the dialog ends with the editor.
        const bool ends = !m_currentController;
        dismissModalViewController(!ends);
        if (ends)
            dismissDialogWithAcceptance(false, true);
        return;
    }
    // Copied because the pointer refers to an account owned by the editor, which may go once this
    // method returns.
    if (const RVRemoteRepositoryAccount* account = ended->account())
        m_account = std::make_unique<RVRemoteRepositoryAccount>(*account);
    m_isNewAccount = ended->isNewAccount();
    dismissModalViewController(false);
    dismissDialogWithAcceptance(true, true);
}

// Logs the outcome and tells the delegate, but does not take the dialog off screen itself. Without
// a delegate that responds, only the log line results.
void EditRVAccountDialog::dismissDialogWithAcceptance(bool accepted, bool animated)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    ShellLog::line(std::string("account dialog ") + (accepted ? "accepted" : "cancelled"));
    if (m_delegate && m_delegate->responds("editRVAccountWillEnd:wihtAcceptance:animated:"))
        m_delegate->editRVAccountWillEndWihtAcceptance(*this, accepted, animated);
}

void EditRVAccountDialog::cancelDialog()
{
    // Ends typing before the delegate hears of the cancel, and only for a field inside this
    // dialog. Checking isViewLoaded first avoids loading the view merely to compare.
    if (auto* field = dynamic_cast<pf::TextField*>(pf::Responder::firstResponder()))
        if (isViewLoaded() && field->isDescendantOfView(&view()))
            field->resignFirstResponder();
    dismissDialogWithAcceptance(false, true);
}
