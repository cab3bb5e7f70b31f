/*
 * Drives the account dialogs, the help browser and a token-entry screen from script commands, and
 * prints what those screens show as lines of text. command() parses one command, finds the topmost
 * modal controller, acts on it mostly through simulated taps and keys, and runs the main loop
 * until idle so that the next command meets a settled screen. Impl keeps what must last between
 * commands: the output function, the open account dialog, whose delegate it is, and the token
 * screen. settle() waits for account checks still in flight, innerController() looks inside the
 * dialog, and printScreen() describes a controller. processEnded() lets go of both screens when
 * the application's process ends.
 */
#include "tools/zelvane/AppRunAccountScreens.h"

#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/ChooseStorageServiceViewController.h"
#include "apps/shell/browser/EditRVAccountController.h"
#include "apps/shell/browser/EditRVAccountDialog.h"
#include "apps/shell/browser/EmbeddedHelpController.h"
#include "apps/shell/browser/StorageServiceTableViewCell.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/screens/ShellTableCells.h"
#include "apps/shell/utils/gui/UIButtonView.h"
#include "apps/shell/utils/gui/UITokenTableViewCell.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/AppRunScreens.h"
#include "tools/zelvane/UiScriptLine.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace zelvane {

namespace {

std::string accountScreensRect(const pg::Rect& r)
{
    // Rounds to hundredths before formatting, so layout noise does not change the printed lines:
    // 12.346 becomes 1234.6, then 1235, then 12.35.
    auto n = [](double v) { return scriptNumber(std::round(v * 100) / 100); };
    return n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
}

// Follows the chain of modal controllers from the root to the last one, which is the one a user
// could touch. Callers use the result without a null check, so line.error() must not return here;
// the same holds for the other checks in this file that are followed by a dereference.
pf::ViewController* accountScreensTop(ScriptLine& line, bool running)
{
    RootNavigationController* root = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!root)
        line.error("the screens need a running application (launch first)");
    pf::ViewController* c = root;
    while (c->modalViewController())
        c = c->modalViewController();
    return c;
}

} // namespace

// The stand-in of the screen that keeps e-mail addresses: one row of
// tokens under a bar. An entry is accepted when it holds no space.
class TokenCellScreen : public pf::ViewController,
                        public pf::TableViewDataSource,
                        public pf::TableViewDelegate,
                        public UITokenTableViewCellDelegate
{
public:
    explicit TokenCellScreen(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    const char* className() const override { return "TokenCellScreen"; }
    // The sizes are fixed and add up: a bar of 44 points and a table of 416 fill the 460 of the
    // view. A change to one needs the matching change to the other.
    void loadView() override
    {
        pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
        view->setBackgroundColor(pf::Color::white(1));
        m_bar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, 320, 44});
        m_bar->pushNavigationItem(pf::make<pf::NavigationItem>(u"Addresses"), false);
        view->addSubview(m_bar);
        m_table = pf::make<pf::TableView>(pf::TableView::Style::Plain);
        m_table->setFrame(pg::Rect{0, 44, 320, 416});
        view->addSubview(m_table);
        setView(view);
    }
    void viewDidLoad() override
    {
        // shared_from_this() works only once a shared pointer owns the screen, so this wiring
        // cannot move into the constructor. The cell and the table get weak references to the
        // screen: it owns both, and strong ones would form a cycle that keeps all three alive.
        auto self = std::static_pointer_cast<TokenCellScreen>(shared_from_this());
        m_cell = UITokenTableViewCell::create("TokenCell");
        m_cell->uiLabel()->setText(u"To:");
        m_cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        m_cell->setDelegate(pf::Weak<UITokenTableViewCellDelegate>(std::shared_ptr<UITokenTableViewCellDelegate>(self)));
        m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
        m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
        // Comes last, because loading rows asks this screen for m_cell and its height, and both
        // must exist by then.
        m_table->reloadData();
    }
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 1; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        // The one cell is handed out on every request instead of a new or reused one. The tokens
        // live in it, so they survive each reloadData().
        return m_cell;
    }
    double tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        // The row follows the cell's own frame, which is why a reload is enough to make the table
        // take a height the cell has given itself.
        return m_cell->frame().h;
    }
    bool responds(const char* selector) const override
    {
        // The names are compared as exact strings, so they must keep this spelling,
        // "isTockenCellTextValid:" included. A further optional callback would need its name added
        // here to be reported as supported.
        for (const char* s : {"tokenCellSizeDidChange:", "isTockenCellTextValid:", "textDidAdded:", "textDidRemoved:"})
            if (std::strcmp(selector, s) == 0)
                return true;
        return false;
    }
    void tokenCellSizeDidChange(UITokenTableViewCell& cell) override
    {
        m_say("cell-height " + scriptNumber(cell.frame().h));
        // The row takes the cell's new height on the next turn.
        pf::Weak<TokenCellScreen> weak = std::static_pointer_cast<TokenCellScreen>(shared_from_this());
        // The task holds only a weak reference: if the screen is gone before the next turn, the
        // reload is dropped and the screen is not kept alive for it.
        pf::RunLoop::main().performAfter(0, [weak] {
            if (auto me = weak.lock())
                me->m_table->reloadData();
        });
    }
    bool isTockenCellTextValid(UITokenTableViewCell& cell) override
    {
        const std::u16string& text = cell.uiTextField()->text();
        // Empty text is refused as well as text with a space: "a@b" passes, "a b" and "" do not.
        // Only a refusal is printed here; an accepted entry is reported by textDidAdded().
        const bool valid = !text.empty() && text.find(u' ') == std::u16string::npos;
        if (!valid)
            m_say("tokens refused " + scriptQuoted(text));
        return valid;
    }
    void textDidAdded(UITokenTableViewCell& cell) override
    {
        // Takes the last entry of the array as the new token, so the cell must have appended it
        // before it makes this call.
        m_say("tokens added " + scriptQuoted(cell.textArray().back()));
    }
    void textDidRemoved(UITokenTableViewCell& cell) override
    {
        m_say("tokens removed, " + std::to_string(cell.countButtons()) + " left");
    }
    UITokenTableViewCell& cell() { return *m_cell; }

private:
    std::function<void(const std::string&)> m_say;
    pf::Ref<pf::NavigationBar> m_bar;
    pf::Ref<pf::TableView> m_table;
    pf::Ref<UITokenTableViewCell> m_cell;
};

// State that lasts from one command to the next, and the delegate that receives the account
// dialog's outcome. A set `dialog` means that an account dialog is open, and openDialog() refuses
// a second one until it is reset.
struct AppRunAccountScreens::Impl : pf::Object, EditRVAccountDelegate
{
    std::function<void(const std::string&)> say;
    pf::Ref<EditRVAccountDialog> dialog;
    pf::Ref<TokenCellScreen> tokens;

    bool responds(const char* selector) const override
    {
        return std::strcmp(selector, "editRVAccountWillEnd:wihtAcceptance:animated:") == 0;
    }

    // What the document sources screen does with the dialog's outcome.
    void editRVAccountWillEndWihtAcceptance(pf::ViewController& ended, bool accepted, bool animated) override
    {
        auto* d = dynamic_cast<EditRVAccountDialog*>(&ended);
        // An outcome from any controller but the dialog opened here is ignored, so a late report
        // from an earlier dialog cannot change accounts or close the current one.
        if (!d || d != dialog.get())
            return;
        // Keeps the dialog alive to the end of this method: dismissing it and resetting `dialog`
        // may drop the other references, while d is still in use.
        const pf::Ref<EditRVAccountDialog> keep = dialog;
        const RVRemoteRepositoryAccount* account = d->account();
        RepositoriesManager* repositories = RepositoriesManager::sharedIfMade();
        if (accepted && account && repositories)
        {
            RemoteRepositoriesManager& remote = repositories->remoteRepositoriesManager();
            RVRemoteRepository* existing = remote.repositoryForID(account->repositoryID());
            // An edited account whose repository is no longer there is added again instead of
            // being lost. Otherwise the existing repository takes the new account and the list is
            // saved.
            if (d->isNewAccount() || !existing)
            {
                RVRemoteRepository& added = remote.createRepositoryForAccount(*account);
                // Printed positions count from 1, as the index of "accounts edit" does, so a
                // number read from this line can be used in that command.
                say("accounts: added " + std::to_string(remote.indexOfRepository(&added) + 1) + " " +
                    added.repositoryID());
            }
            else
            {
                existing->setAccount(*account);
                remote.saveRepositories();
                say("accounts: saved " + std::to_string(remote.indexOfRepository(existing) + 1) + " " +
                    existing->repositoryID());
            }
        }
        else
            say("accounts: no account");
        // The delegate goes before the dismissal, so that closing the dialog cannot report an
        // outcome a second time.
        d->setDelegate(nullptr);
        if (pf::ViewController* presenter = d->presentingViewController())
            presenter->dismissModalViewController(animated);
        dialog.reset();
    }

    void openDialog(ScriptLine& line, bool running, const pf::Ref<EditRVAccountDialog>& d)
    {
        pf::ViewController* top = accountScreensTop(line, running);
        if (dialog)
            line.error("the account dialog is open");
        // The delegate and `dialog` are set before the dialog is presented, so an outcome that
        // arrives at any time from then on is recognised as this dialog's. If presenting fails,
        // `dialog` is reset, which leaves a later command free to open another.
        d->setDelegate(this);
        dialog = d;
        if (!top->presentModalViewController(d, true))
        {
            dialog.reset();
            line.error("the dialog cannot be shown over " + std::string(top->className()));
        }
    }

    EmbeddedHelpController& help(ScriptLine& line, bool running)
    {
        auto* h = dynamic_cast<EmbeddedHelpController*>(accountScreensTop(line, running));
        if (!h)
            line.error("the help browser is not on top");
        return *h;
    }

    TokenCellScreen& tokenScreen(ScriptLine& line, bool running)
    {
        // The screen is reused only while it is presented. Once dismissed, it is replaced by a new
        // one, which starts without tokens.
        if (tokens && tokens->presentingViewController())
            return *tokens;
        pf::ViewController* top = accountScreensTop(line, running);
        tokens = pf::make<TokenCellScreen>(say);
        if (!top->presentModalViewController(tokens, false))
            line.error("the token screen cannot be shown over " + std::string(top->className()));
        // Lets the presentation finish before the caller uses the screen: the cell is made in
        // viewDidLoad(), and cell() dereferences it unchecked.
        pf::Driver::runUntilIdle();
        return *tokens;
    }
};

AppRunAccountScreens::AppRunAccountScreens(std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->say = std::move(say);
}

// Defined here, where Impl is a complete type, because destroying it needs its full definition.
AppRunAccountScreens::~AppRunAccountScreens() = default;

void AppRunAccountScreens::processEnded()
{
    // The dialog may outlive this reference if something else still holds it, so its delegate is
    // cleared first and it cannot call back into Impl afterwards.
    if (m_impl->dialog)
        m_impl->dialog->setDelegate(nullptr);
    m_impl->dialog.reset();
    m_impl->tokens.reset();
}

void AppRunAccountScreens::settle()
{
    // The stand-in of the service answers a check at once; a wall-clock
    // bound only guards against a check that never ends.
    const auto start = std::chrono::steady_clock::now();
    while (EditRVAccountController::validationsInFlight() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    {
        // The short sleep gives worker threads time to finish a check, and the main loop then runs
        // what they posted. After 60 seconds the wait ends without an error, so a caller cannot
        // take the return as proof that every check is done.
        pf::Thread::sleepFor(0.001);
        pf::Driver::runUntilIdle();
    }
}

// Gives the controller inside an account dialog, or the dialog itself while it has none. Any other
// controller, or null, comes back unchanged.
pf::ViewController* AppRunAccountScreens::innerController(pf::ViewController* controller)
{
    if (auto* d = dynamic_cast<EditRVAccountDialog*>(controller))
        if (d->currentController())
            return d->currentController();
    return controller;
}

// Tries the known controller types in turn and prints the first that matches. True means that the
// screen was described; false means that nothing was printed and the caller has to deal with the
// controller itself.
bool AppRunAccountScreens::printScreen(pf::ViewController& c, const std::function<void(const std::string&)>& say)
{
    if (auto* d = dynamic_cast<EditRVAccountDialog*>(&c))
    {
        say("screen EditRVAccountDialog \"Add Account\", save " +
            std::string(d->saveButton().isEnabled() ? "enabled" : "disabled"));
        auto* chooser = dynamic_cast<ChooseStorageServiceViewController*>(d->currentController());
        // Only the list of services is detailed under the dialog. With any other inner controller
        // the one line above is all; that controller can be printed by itself through
        // innerController().
        if (!chooser)
            return true;
        pf::TableView& table = chooser->tableView();
        say("  services " + std::to_string(chooser->storageServices().size()));
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
        {
            auto* cell = dynamic_cast<StorageServiceTableViewCell*>(table.cellForRowAtIndexPath(pf::IndexPath{0, r}));
            // Row r is taken to be service r, so the table must show the services in the order of
            // storageServices(), with no extra rows in the section. A row without a live cell
            // still prints its service, marked "(not shown)".
            const pf::Ref<RVStorageService>& s = chooser->storageServices()[size_t(r)];
            std::string shown = "(not shown)";
            if (cell)
                shown = cell->bannerImageView() ? "banner at " + accountScreensRect(cell->bannerImageView()->frame())
                                                : "name " + scriptQuoted(cell->textLabel().text());
            say("    " + s->serviceID() + " " + shown);
        }
        return true;
    }
    if (auto* e = dynamic_cast<EditRVAccountController*>(&c))
    {
        say("screen EditRVAccountController " + scriptQuoted(e->titleLabel()) + ", cancel " +
            (e->cancelButton().isEnabled() ? "enabled" : "disabled") + ", save " +
            (e->saveButton().isEnabled() ? "enabled" : "disabled") + (e->isValidating() ? ", checking" : ""));
        pf::TableView& table = e->settingsTable();
        for (int r = 0; r < table.numberOfRowsInSection(0); ++r)
        {
            // A table may have no cell for a row out of view, so each row is scrolled in and laid
            // out before it is read. Printing therefore moves the table's scroll position.
            table.scrollToRowAtIndexPath(pf::IndexPath{0, r}, pf::TableViewScrollPosition::None, false);
            pf::Driver::runUntilIdle();
            auto* cell = dynamic_cast<LabelledTextTableCell*>(table.cellForRowAtIndexPath(pf::IndexPath{0, r}));
            if (!cell)
            {
                say("    ?");
                continue;
            }
            const pf::TextField& f = cell->textField();
            std::string s = "    " + scriptQuoted(cell->label()) + " = ";
            // For a secure field only whether it holds text is printed, never the text, so
            // passwords stay out of the script's output.
            if (cell->secure())
                s += f.text().empty() ? "(secure, empty)" : "(secure, set)";
            else
                s += scriptQuoted(f.text());
            if (!f.isEnabled())
                s += " disabled";
            if (!f.placeholder().empty())
                s += " placeholder " + scriptQuoted(f.placeholder());
            say(s);
        }
        if (UIButtonView* footer = e->learnMoreFooter())
            if (footer->superview() && footer->uiButton() && !footer->uiButton()->isHidden())
            {
                // The address is read from the footer's last subview with an unchecked cast, so
                // that subview must be a label. A view of another type added after it would break
                // this.
                const auto& address = static_cast<pf::Label&>(*footer->subviews().back());
                say("    footer " + scriptQuoted(footer->uiButton()->titleForState(pf::ControlStateNormal)) + " " +
                    scriptQuoted(address.text()));
            }
        return true;
    }
    if (auto* h = dynamic_cast<EmbeddedHelpController*>(&c))
    {
        say("screen EmbeddedHelpController page " + (h->shownPage().empty() ? std::string("-") : h->shownPage()) +
            ", back " + (h->backButton().isEnabled() ? "enabled" : "disabled") + ", forward " +
            (h->forwardButton().isEnabled() ? "enabled" : "disabled") +
            (h->progressView() && h->progressView()->superview() ? ", loading" : ""));
        return true;
    }
    if (auto* t = dynamic_cast<TokenCellScreen*>(&c))
    {
        say("screen TokenCellScreen, cell-height " + scriptNumber(t->cell().frame().h));
        return true;
    }
    return false;
}

bool AppRunAccountScreens::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd == "accounts")
    {
        // The result is the position of the word in this list: add 0, edit 1, cancel 2, learn-more
        // 3. The branches below test these numbers, and cancel is the final else, so reordering
        // the list means changing them too.
        const int what = line.choice("accounts command", {"add", "edit", "cancel", "learn-more"});
        if (what == 0)
            m_impl->openDialog(line, running, EditRVAccountDialog::initToCreateNewAccount());
        else if (what == 1)
        {
            RepositoriesManager* repositories = running ? RepositoriesManager::sharedIfMade() : nullptr;
            // Checked before the index is read, since with no accounts the allowed range would be
            // 1 to 0.
            if (!repositories || repositories->remoteRepositoriesManager().repositoryCount() == 0)
                line.error("there is no account");
            RemoteRepositoriesManager& remote = repositories->remoteRepositoriesManager();
            // The script counts accounts from 1 and the manager from 0: with three accounts, 1 to
            // 3 are accepted, and 2 reads repositoryAtIndex(1).
            const int index = line.integer("account index", 1, int(remote.repositoryCount()));
            RVRemoteRepositoryAccount account = remote.repositoryAtIndex(size_t(index - 1)).account();
            m_impl->openDialog(line, running, EditRVAccountDialog::initToEditAccount(account));
            if (account.credentials())
            {
                RVCredentials c = *account.credentials();
                account.setCredentials(std::nullopt);
                for (auto& e : c)
                    shell_text::wipe(e.second);
            }
        }
        else if (what == 3)
        {
            auto* editor = dynamic_cast<EditRVAccountController*>(accountScreensTop(line, running));
            UIButtonView* footer = editor ? editor->learnMoreFooter() : nullptr;
            // A footer that exists may still be out of the window or have its button hidden. Both
            // count as not shown, because a tap stands for what a user could do.
            if (!footer || !footer->window() || !footer->uiButton() || footer->uiButton()->isHidden())
                line.error("no learn-more button is shown");
            AppRunScreens::tapView(line, *footer->uiButton());
        }
        else
        {
            // Called only for its check that the application is running; the controller it returns
            // is not needed.
            accountScreensTop(line, running);
            OperationsStack& stack = OperationsStack::defaultStack();
            if (!stack.isOperationInProgress())
                line.error("no operation runs");
            // The callback captures a copy of the output function instead of this object, so it
            // stays valid however late the cancellation is reported.
            auto say = m_impl->say;
            stack.cancelCurrentOperation([say] { say("accounts: operation cancelled"); });
        }
    }
    else if (cmd == "help-link")
    {
        EmbeddedHelpController& h = m_impl->help(line, running);
        const std::u16string url = line.text();
        const pf::WebPage* page = h.webView().page();
        if (page)
            for (const pf::WebRun& run : page->runs)
                if (run.link == url)
                {
                    // Run rectangles are in page coordinates, while the tap is given in those of
                    // the visible view, so the scroll offset is subtracted from the run's centre.
                    // A run at 20,500 of 100x20 on a page scrolled down by 300 is tapped at
                    // 70,210. If several runs carry the link, the first is tapped.
                    const pg::Point o = h.webView().contentOffset();
                    AppRunScreens::tapView(line, h.webView(),
                                      pg::Point{run.rect.x + run.rect.w / 2 - o.x, run.rect.y + run.rect.h / 2 - o.y});
                    pf::Driver::runUntilIdle();
                    return true;
                }
        // Reached when no run matches and also when no page is loaded.
        line.error("the shown page has no link " + scriptQuoted(url));
    }
    else if (cmd == "help")
    {
        // "back" is consumed by accept(), while "forward" is only looked at and is consumed below.
        // Any other word is left in place for the topic branch, so these two words cannot be used
        // as the start of a topic.
        if (line.accept("back") || (line.more() && line.words[line.pos] == "forward"))
        {
            // Tells the two cases apart by the word just before the position, which is "back" only
            // if accept() has consumed it.
            const bool back = line.pos > 0 && line.words[line.pos - 1] == "back";
            if (!back)
                line.next("direction");
            EmbeddedHelpController& h = m_impl->help(line, running);
            pf::BarButtonItem& item = back ? h.backButton() : h.forwardButton();
            pf::View* v = nullptr;
            // The back and forward buttons are bar items, not views, so the toolbar that lays them
            // out is asked for the view to tap.
            for (const auto& sub : h.view().subviews())
                if (auto* bar = dynamic_cast<pf::Toolbar*>(sub.get()))
                    v = bar->viewForItem(&item);
            if (!v)
                line.error("the help browser's button is not shown");
            AppRunScreens::tapView(line, *v);
        }
        else
        {
            const std::u16string topic = line.more() ? line.text() : std::u16string();
            if (!running)
                line.error("help needs a running application (launch first)");
            ZelvaneAppDelegate::appDelegate()->learnAboutZelvane(
                *pf::ViewController::rootViewController(*pf::Window::keyWindow()), topic);
        }
    }
    else if (cmd == "tokens")
    {
        const int what = line.choice("tokens command", {"add", "tap", "delete", "list"});
        // Shows the token screen if it is not up yet, so each tokens command, "list" included, can
        // be the first one.
        TokenCellScreen& screen = m_impl->tokenScreen(line, running);
        UITokenTableViewCell& cell = screen.cell();
        if (what == 0)
        {
            const std::u16string text = line.text();
            // A hidden field is treated as not ready even when it has the focus, so the cell is
            // asked to take the focus again before anything is typed.
            if (!cell.uiTextField()->isFirstResponder() || cell.uiTextField()->isHidden())
                cell.becomeFirstResponder();
            for (size_t i = 0; i < text.size();)
            {
                // Types one character at a time, as a keyboard would, and keeps a UTF-16 surrogate
                // pair together. For "a" followed by an emoji, three units in all, it sends one
                // unit and then two. A high surrogate at the very end is sent alone.
                const size_t n = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() ? 2 : 1;
                pf::Driver::text(text.substr(i, n));
                i += n;
            }
            pf::Driver::key("Return", 0);
        }
        else if (what == 1)
        {
            if (cell.countButtons() == 0)
                line.error("there is no token");
            // Tokens count from 0, as "tokens list" prints them, unlike accounts. The check above
            // keeps the upper bound from becoming -1.
            const int n = line.integer("token", 0, int(cell.countButtons()) - 1);
            AppRunScreens::tapView(line, *cell.uiButtonsArray()[size_t(n)]);
        }
        else if (what == 2)
            pf::Driver::key("Backspace", 0);
        else
        {
            m_impl->say("tokens " + std::to_string(cell.countButtons()) + ", cell-height " +
                        scriptNumber(cell.frame().h));
            for (size_t i = 0; i < cell.countButtons(); ++i)
                m_impl->say("  " + std::to_string(i) + " " + scriptQuoted(cell.textArray()[i]) + " at " +
                            accountScreensRect(cell.uiButtonsArray()[i]->frame()) +
                            (cell.selectedButton() == i ? " selected" : ""));
            m_impl->say("  field at " + accountScreensRect(cell.uiTextField()->frame()) +
                        (cell.uiTextField()->isHidden() ? " hidden" : "") + " " +
                        (cell.uiTextField()->text() == UITokenTableViewCell::WorkTextFieldHiddenString
                             ? std::string("(deleting)")
                             : scriptQuoted(cell.uiTextField()->text())));
        }
    }
    else
        return false;
    // Every recognised command ends here, or runs the loop itself before returning early, so its
    // effects are settled when the next line is read. An unknown command returns false before this
    // point.
    pf::Driver::runUntilIdle();
    return true;
}

} // namespace zelvane
