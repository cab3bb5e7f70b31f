/*
 * Builds the address editor's views in code, serves them as a one-row table and runs the save as a
 * chain of mailbox replies. onSave checks the tokens and sends the registration; the reply is
 * compared with the stored list and either starts a second request, which blocks the dropped
 * addresses, or finishes at once. completeEditing then writes the settings and starts a timer that
 * tells the owner. m_saving spans that whole chain, and m_deleteAddressesInProgress tells the
 * shared error callback which of the two requests failed. The views exist only once the view is
 * loaded, so entry points that need them call view() first.
 */
#include "apps/shell/attachments/EditAttachmentsAccountController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/attachments/AttachmentsAlerts.h"
#include "apps/kit/drawing/TbAdditions.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/NavBarVisibilityController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/utils/gui/UILabelledView.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfFont.h"

#include <algorithm>

namespace {

constexpr double kAccountEditorWidth = 320;
constexpr double kAccountEditorHeight = 460;
constexpr double kAccountEditorBarHeight = 44;
constexpr double kAccountEditorFooterHeight = 90;

// The English wording is itself the lookup key, so editing a literal passed here changes which
// entry is looked up.
std::u16string editorText(const char16_t* key)
{
    return documentSourcesText(key);
}

} // namespace

// The mailbox gets a bare pointer to this object, which the destructor has to take back. The views
// and buttons stay null until the view is loaded.
EditAttachmentsAccountController::EditAttachmentsAccountController(const pf::Ref<AttachmentsAccountPrefs>& prefs,
                                                                   EditAttachmentsAccountDelegate* delegate)
    : m_prefs(prefs), m_delegate(delegate)
{
    m_mailbox = pf::make<RVMailboxRepository>(&RVServer::defaultRVServer(), this);
}

EditAttachmentsAccountController::~EditAttachmentsAccountController()
{
    // The delegate is cleared before the cancel, so nothing the cancel sets off can call back into
    // an object that is being destroyed.
    if (m_mailbox)
    {
        m_mailbox->setDelegate(nullptr);
        m_mailbox->cancel();
    }
    if (m_pause)
        m_pause->invalidate();
    if (m_alert && m_alert->isVisible())
        m_alert->dismissWithClickedButtonIndex(0, false);
}

bool EditAttachmentsAccountController::isValidAddress(const std::u16string& text)
{
    return tb_additions::isValidEmail(text);
}

// Loading the view first is what makes the dereference valid: loadView creates the cell. The two
// accessors below rely on the same step, and the Save button is made later still, in viewDidLoad.
UITokenTableViewCell& EditAttachmentsAccountController::emailsTokenTableViewCell()
{
    view();
    return *m_tokenCell;
}

pf::BarButtonItem& EditAttachmentsAccountController::saveButton()
{
    view();
    return *m_saveButton;
}

pf::NavigationBar& EditAttachmentsAccountController::navigationBar()
{
    view();
    return *m_navigationBar;
}

// Creates the views and leaves their wiring to viewDidLoad. The sizes are starting values that the
// autoresizing masks stretch; the table begins with 460 - 44 = 416 points of height under the bar.
void EditAttachmentsAccountController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, kAccountEditorWidth, kAccountEditorHeight});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(screens::groupedBackground());
    m_navigationBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, kAccountEditorWidth, kAccountEditorBarHeight});
    m_navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_tableView->setFrame(pg::Rect{0, kAccountEditorBarHeight, kAccountEditorWidth, kAccountEditorHeight - kAccountEditorBarHeight});
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    view->addSubview(m_navigationBar);

    m_tokenCell = UITokenTableViewCell::create("EmailsTokenCell");
    m_labelledView = pf::View::create<UILabelledView>(pg::Rect{0, 0, kAccountEditorWidth, kAccountEditorFooterHeight});
    // The label starts 280 by 78 points inside the 320 by 90 footer. fitFooterToHelpText later
    // reads the 40 points of side margin back from these two frames, so changing them here changes
    // the wrapping width there.
    pf::Ref<pf::Label> label = pf::View::create<pf::Label>(pg::Rect{20, 6, kAccountEditorWidth - 40, kAccountEditorFooterHeight - 12});
    label->setFont(pf::Font::systemFontOfSize(14));
    label->setNumberOfLines(0);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(pf::Color::clear());
    label->setAutoresizingMask(pf::FlexibleWidth);
    m_labelledView->addSubview(label);
    m_labelledView->setUiLabel(label);

    // The 40% black cover is made here but not added to the view; onSave adds it on top of
    // everything and hideProgressView takes it out again.
    m_progressView = pf::View::create(pg::Rect{0, 0, kAccountEditorWidth, kAccountEditorHeight});
    m_progressView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_progressView->setBackgroundColor(pf::Color{0, 0, 0, 0.4});
    m_progressView->setHidden(true);

    m_navBarController = pf::make<NavBarVisibilityController>();
    m_navBarController->parentView = view;
    m_navBarController->navBar = m_navigationBar;
    m_navBarController->contentView = m_tableView;
    setView(view);
}

void EditAttachmentsAccountController::viewDidLoad()
{
    // One object in two forms: the buttons take it as a plain pf::Object target, which their
    // handlers cast back, while the typed pointer converts to the delegate interfaces below.
    const pf::Ref<pf::Object> self = shared_from_this();
    auto me = std::static_pointer_cast<EditAttachmentsAccountController>(self);
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(std::u16string());
    m_cancelButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Cancel, self,
                                                 [](pf::Object& t, pf::BarButtonItem&) {
                                                     static_cast<EditAttachmentsAccountController&>(t).onCancel(nullptr);
                                                 });
    m_saveButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Save, self,
                                               [](pf::Object& t, pf::BarButtonItem&) {
                                                   static_cast<EditAttachmentsAccountController&>(t).onSave(nullptr);
                                               });
    item->setLeftBarButtonItem(m_cancelButton);
    item->setRightBarButtonItem(m_saveButton);
    // The item has to be on the bar before any switch to the own bar, because setEditorTitle and
    // setPrompt write to topItem() and skip the bar when there is none.
    m_navigationBar->pushNavigationItem(item, false);

    // The cell gets a weak reference, as the table does below, so neither keeps the editor alive
    // through a cycle.
    m_tokenCell->setDelegate(pf::Weak<UITokenTableViewCellDelegate>(std::shared_ptr<UITokenTableViewCellDelegate>(me)));
    setHidesModalControls(true);
    setEditorTitle(editorText(u"Attachments"));
    setPrompt(editorText(u"Enter e-mails list for attachments"));
    m_saveButton->setEnabled(m_tokenCell->countButtons() > 0);
    m_labelledView->setBackgroundColor(screens::groupedBackground());
    m_labelledView->setAlpha(1.0);
    m_labelledView->uiLabel()->setText(editorText(
        u"Enter each e-mail address you access from your iPhone. Press return after each e-mail address.  After you "
        u"select save, check each e-mail address for further instructions."));
    fitFooterToHelpText();
    // The caption in front of the address tokens, as wide as its text.
    pf::Label& caption = *m_tokenCell->uiLabel();
    caption.setText(editorText(u"E-mails:"));
    pg::Rect captionFrame = caption.frame();
    captionFrame.w = caption.sizeThatFits(pf::Size{0, 0}).w;
    caption.setFrame(captionFrame);
    // The table is connected last, when the cell and the footer are filled in, since the reload
    // can ask for both.
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(me)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(me)));
    m_tableView->reloadData();
}

void EditAttachmentsAccountController::viewDidAppear(bool)
{
    // This runs at each appearance and not just the first, so the stored list is handed to the
    // cell every time. With no settings or an empty list, the cell and the Save button stay as
    // they are.
    if (m_prefs && !m_prefs->emailsList().empty())
    {
        m_tokenCell->setNewTextArray(m_prefs->emailsList());
        m_saveButton->setEnabled(true);
    }
}

void EditAttachmentsAccountController::viewWillDisappear(bool)
{
    if (m_tokenCell)
        m_tokenCell->setDelegate(pf::Weak<UITokenTableViewCellDelegate>());
}

void EditAttachmentsAccountController::setHidesModalControls(bool hides)
{
    // The load must come before the flag is set. viewDidLoad calls this method with true, so a
    // caller passing false on an unloaded editor would otherwise have its choice overwritten.
    view();
    m_hidesModalControls = hides;
    if (hides)
    {
        m_navBarController->hideNavBarAnimated(false);
        // Only Save moves to the navigation item; Cancel stays on the own bar, which is hidden in
        // this mode.
        navigationItem().setRightBarButtonItem(m_saveButton);
    }
    else
        m_navBarController->showNavBarAnimated(false);
    // The title and prompt set so far move to the bar now shown.
    setEditorTitle(title());
    setPrompt(m_prompt);
}

void EditAttachmentsAccountController::fitFooterToHelpText()
{
    // The footer grows to hold the whole help text at the width the grouped
    // table gives it (10 points in from each side), never less than its
    // laid-out height.
    pf::Label& help = *m_labelledView->uiLabel();
    // With a 320 point table, the margins are 320 - 280 = 40 and the text is measured at 320 - 20
    // - 40 = 260 points. Text 100 points high gives a footer of 6 + 100 + 6 = 112; short text
    // keeps the label at 78 and the footer at 90.
    pg::Rect footer = m_labelledView->frame();
    const double tableWidth = m_tableView ? m_tableView->bounds().w : footer.w;
    const double margins = footer.w - help.frame().w;
    // The floor of 1 keeps the measuring width positive while the table has little or no width.
    const double width = std::max(1.0, tableWidth - 20 - margins);
    pg::Rect helpFrame = help.frame();
    helpFrame.h = std::max(kAccountEditorFooterHeight - 12, help.sizeThatFits(pf::Size{width, 0}).h);
    help.setFrame(helpFrame);
    footer.h = helpFrame.y + helpFrame.h + 6;
    m_labelledView->setFrame(footer);
}

void EditAttachmentsAccountController::setEditorTitle(const std::u16string& title)
{
    if (m_hidesModalControls)
        navigationItem().setTitle(title);
    else if (m_navigationBar && m_navigationBar->topItem())
    {
        m_navigationBar->topItem()->setTitle(title);
        m_navigationBar->topItemChanged();
    }
    // The title is stored whichever bar shows it, because setHidesModalControls reads title() back
    // to fill the other one.
    setTitle(title);
}

void EditAttachmentsAccountController::setPrompt(const std::u16string& prompt)
{
    // Remembered even when no bar can take it yet, so that setHidesModalControls can apply it
    // again after a switch.
    m_prompt = prompt;
    if (m_hidesModalControls)
        navigationItem().setPrompt(prompt);
    else if (m_navigationBar && m_navigationBar->topItem())
    {
        m_navigationBar->topItem()->setPrompt(prompt);
        m_navigationBar->topItemChanged();
        // The own bar grows to show the prompt above its buttons; the table
        // moves down under it.
        pg::Rect bar = m_navigationBar->frame();
        const double height = m_navigationBar->sizeThatFits(pf::Size{bar.w, 0}).h;
        if (bar.h != height)
        {
            bar.h = height;
            m_navigationBar->setFrame(bar);
            m_navBarController->showNavBarAnimated(false);
        }
    }
}

void EditAttachmentsAccountController::setBarItemsEnabled(bool enabled)
{
    // The buttons are made in viewDidLoad and may still be null here.
    if (m_cancelButton)
        m_cancelButton->setEnabled(enabled);
    if (m_saveButton)
        m_saveButton->setEnabled(enabled);
}

void EditAttachmentsAccountController::hideProgressView()
{
    if (!m_progressView)
        return;
    m_progressView->setHidden(true);
    m_progressView->removeFromSuperview();
}

void EditAttachmentsAccountController::showAlert(const char16_t* title, const char16_t* message)
{
    // Both strings are lookup keys. The empty delegate means that no one is told of the answer,
    // and m_alert keeps the alert so that the destructor can dismiss it if it is still up.
    m_alert = pf::make<ZVAlertView>(editorText(title), editorText(message), pf::Weak<pf::AlertViewDelegate>(),
                                    editorText(u"OK"), std::vector<std::u16string>());
    showAttachmentsAlert(*m_alert);
}

void EditAttachmentsAccountController::showInvalidAddressAlert()
{
    showAlert(u"Valid emails required", u"A valid email address must be entered to the field.");
}

// -- Saving ---------------------------------------------------------------------------

void EditAttachmentsAccountController::onSave(pf::Object*)
{
    view();
    // Set until registration fails or the closing pause runs out, so a second Save during a
    // request or during the pause does nothing.
    if (m_saving)
        return;
    // Text still in the field has to become a token before the list is read; if the cell refuses
    // it, the save ends here.
    if (!m_tokenCell->commitTextField())
        return;
    const std::vector<std::u16string> addresses = m_tokenCell->textArray();
    // Every address is checked here again: tokens set from the stored list
    // never passed the field's check.
    for (const std::u16string& a : addresses)
        if (!isValidAddress(a))
        {
            showInvalidAddressAlert();
            return;
        }
    // State changes start only after the last early return, so a refused save leaves the editor
    // usable. This flag is cleared so that an error is taken as a failed registration.
    m_deleteAddressesInProgress = false;
    m_saving = true;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(editorText(u"Sending registration request..."));
    progress.setIsIndeterminate(true);
    progress.showAfterDelay(0.2);
    setBarItemsEnabled(false);
    m_progressView->setHidden(false);
    view().addSubview(m_progressView);
    // Only the number of addresses goes to the log, not the addresses themselves.
    ShellLog::line("attachments: register " + std::to_string(addresses.size()) +
                   (addresses.size() == 1 ? " address" : " addresses"));
    // Holds the editor for the length of the call, in case a callback made during it releases the
    // last other reference.
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_mailbox->registerMailAddresses(addresses);
}

// Works out which stored addresses are no longer tokens. With a and b stored and the tokens b and
// c, b and c have just been registered and a is blocked next. The settings must still hold the old
// list here, which is why completeEditing alone replaces it. The comparison is exact, so a
// respelled address counts as removed.
void EditAttachmentsAccountController::mailboxAddressesRegistered(RVMailboxRepository&,
                                                                  const std::vector<std::u16string>&)
{
    ProgressAlertController::sharedProgressController().dismiss();
    const std::vector<std::u16string>& tokens = m_tokenCell->textArray();
    std::vector<std::u16string> removed;
    if (m_prefs)
        for (const std::u16string& a : m_prefs->emailsList())
            if (std::find(tokens.begin(), tokens.end(), a) == tokens.end())
                removed.push_back(a);
    if (removed.empty())
    {
        completeEditing();
        return;
    }
    // Set before the request goes out, so that an error from it already finds the flag.
    m_deleteAddressesInProgress = true;
    ShellLog::line("attachments: block " + std::to_string(removed.size()) +
                   (removed.size() == 1 ? " address" : " addresses"));
    m_mailbox->blockMailAddresses(removed);
}

void EditAttachmentsAccountController::mailboxAddressesBlocked(RVMailboxRepository&, const std::vector<std::u16string>&)
{
    ProgressAlertController::sharedProgressController().dismiss();
    completeEditing();
}

void EditAttachmentsAccountController::mailboxErrorOccured(RVMailboxRepository&, const ZVError&)
{
    ProgressAlertController::sharedProgressController().dismiss();
    if (m_deleteAddressesInProgress)
    {
        // The new list stands even when the removed addresses stay open.
        completeEditing();
        return;
    }
    // A failed registration returns to editing: the settings are untouched, the tokens remain, and
    // clearing m_saving lets the user try again.
    m_saving = false;
    hideProgressView();
    setBarItemsEnabled(true);
    showAlert(u"Registration Failed",
              u"A server error prevented your email accounts from being registered. Please try again later");
    m_tokenCell->becomeFirstResponder();
}

// Ends the save after registration with nothing removed, after blocking, or after a failed
// blocking; complete() also comes here without any request, hence the view() call. Buttons
// disabled by onSave stay disabled through the pause.
void EditAttachmentsAccountController::completeEditing()
{
    view();
    m_deleteAddressesInProgress = false;
    hideProgressView();
    setPrompt(editorText(u"Account verified"));
    if (m_prefs)
        m_prefs->setEmailsList(m_tokenCell->textArray());
    ShellLog::line("attachments: account verified");
    // A repeated call restarts the pause, so the owner is not told once for each call.
    if (m_pause)
        m_pause->invalidate();
    // The timer holds the editor weakly: if the owner has let go of it during the pause, the
    // callback returns without telling anyone.
    const pf::Weak<pf::Object> weak = shared_from_this();
    m_pause = pf::Timer::scheduled(kVerifiedPause, false, [weak](pf::Timer&) {
        pf::Ref<pf::Object> self = weak.lock();
        if (!self)
            return;
        auto& me = static_cast<EditAttachmentsAccountController&>(*self);
        // The state is reset before the owner is told, since the owner may dismiss the editor from
        // within that call. The locked reference keeps the object alive until the callback ends.
        me.m_pause.reset();
        me.m_saving = false;
        if (me.m_delegate)
            me.m_delegate->editAttachmentsAccountButtonClicked(me, true);
    });
}

void EditAttachmentsAccountController::onCancel(pf::Object*)
{
    // The owner may drop the editor inside the delegate call, so a reference is held until this
    // method returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (m_tokenCell)
    {
        // The field is emptied before it gives up focus, so no half-typed address is left for the
        // cell to check. The settings are not touched.
        m_tokenCell->clearTextField();
        m_tokenCell->resignFirstResponder();
    }
    if (m_delegate)
        m_delegate->editAttachmentsAccountButtonClicked(*this, false);
}

// -- The table ------------------------------------------------------------------------

int EditAttachmentsAccountController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return section == 0 ? 1 : 0;
}

pf::Ref<pf::TableViewCell> EditAttachmentsAccountController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                          const pf::IndexPath&)
{
    // The same cell is returned every time instead of a reused one, because it holds the tokens
    // and they must survive a reload.
    return m_tokenCell;
}

double EditAttachmentsAccountController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&)
{
    // The height is the cell's own current one, which is why tokenCellSizeDidChange has to reload
    // the table.
    return m_tokenCell->frame().h;
}

pf::Ref<pf::View> EditAttachmentsAccountController::tableViewViewForFooterInSection(pf::TableView&, int)
{
    return m_labelledView;
}

double EditAttachmentsAccountController::tableViewHeightForFooterInSection(pf::TableView&, int)
{
    // Fitted again on each request, because the table's width can differ from the one seen in
    // viewDidLoad.
    fitFooterToHelpText();
    return m_labelledView->frame().h;
}

std::optional<pf::IndexPath> EditAttachmentsAccountController::tableViewWillSelectRowAtIndexPath(pf::TableView&,
                                                                                               const pf::IndexPath&)
{
    // A tap on the row starts typing, and returning no path keeps the row from being selected.
    m_tokenCell->becomeFirstResponder();
    return std::nullopt;
}

// -- The token cell -------------------------------------------------------------------

bool EditAttachmentsAccountController::responds(const char*) const
{
    // Answers yes for any name, so a cell that asks first goes on to call the methods below.
    return true;
}

// Checks the text now in the field, not a token. A refusal also raises the alert, so this is not a
// silent test.
bool EditAttachmentsAccountController::isTockenCellTextValid(UITokenTableViewCell& cell)
{
    const std::u16string text = cell.uiTextField()->text();
    if (isValidAddress(text))
        return true;
    showInvalidAddressAlert();
    return false;
}

void EditAttachmentsAccountController::tokenCellValidateNewText(UITokenTableViewCell& cell, const std::u16string& text)
{
    // A valid address still being typed is enough to enable Save, since onSave commits it as a
    // token. With no tokens, an unfinished address leaves Save off; with one token, Save stays on
    // whatever is typed.
    m_saveButton->setEnabled(cell.countButtons() > 0 || isValidAddress(text));
}

void EditAttachmentsAccountController::textDidAdded(UITokenTableViewCell& cell)
{
    m_saveButton->setEnabled(cell.countButtons() > 0);
}

void EditAttachmentsAccountController::textDidRemoved(UITokenTableViewCell& cell)
{
    // Removing the last token turns Save off, so an existing list cannot be emptied this way and
    // then saved.
    m_saveButton->setEnabled(cell.countButtons() > 0);
}

void EditAttachmentsAccountController::tokenCellSizeDidChange(UITokenTableViewCell&)
{
    // The reload comes first so that the table has the new row height before it scrolls; aligning
    // the row's bottom keeps the end of a growing cell in view.
    m_tableView->reloadData();
    m_tableView->scrollToRowAtIndexPath(pf::IndexPath{0, 0}, pf::TableViewScrollPosition::Bottom, true);
}
