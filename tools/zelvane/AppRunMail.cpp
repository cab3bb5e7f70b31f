/*
 * Runs the script commands that act on the mail compose dialog, its people picker and completion
 * list, and the address book. AppRunMail::command claims a mail line only when its second word is
 * in a fixed list, and otherwise returns false with that word still unread, so another handler can
 * take it. The server, compose and wait commands come before the dialog is looked up, because they
 * can run without one. The remaining ones reach it through the navigation's mailer, and mostly tap
 * the middle of a view through pf::Driver. A bad line ends in line.error, and the code after such
 * a call counts on it not returning.
 */
#include "tools/zelvane/AppRunMail.h"

#include "apps/mail/compose/AutoCompleteViewController.h"
#include "apps/mail/compose/EmailAddressToken.h"
#include "apps/mail/compose/EmailAddressView.h"
#include "apps/mail/compose/EmailMessageView.h"
#include "apps/mail/compose/EmailMessageViewController.h"
#include "apps/mail/compose/EmailSubjectView.h"
#include "apps/mail/compose/FromAddressView.h"
#include "apps/mail/compose/SendMailDialog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controllers/PfAddressBook.h"
#include "platform/controllers/PfPeoplePicker.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTextView.h"
#include "platform/store/PfPaths.h"
#include "platform/ui/PfWindow.h"
#include "apps/shell/attachments/AttachmentsListViewController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "tools/zelvane/UiScriptLine.h"

#include <poll.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace zelvane {

namespace {

// The running flag is tested first, so the delegate is not asked for a navigation before the
// launch.
RootNavigationController& mailNavigation(ScriptLine& line, bool running)
{
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("mail needs a running application (launch first)");
    return *nav;
}

// The navigation's mailer, else the one of the file list or the
// attachments list on top, sending their picked files.
Mailer* shownMailer(RootNavigationController& nav)
{
    if (Mailer* mailer = nav.currentMailer())
        return mailer;
    // The cast gives null for another kind of screen as well as for no screen, so the search just
    // goes on to the next kind.
    if (auto* list = dynamic_cast<FileListViewController*>(nav.topViewController()))
        return list->mailer();
    if (auto* attachments = dynamic_cast<AttachmentsListViewController*>(nav.topViewController()))
        return attachments->mailer().get();
    // Null is a normal answer: shownSendDialog turns it into an error, while the wait command
    // takes it as nothing being sent.
    return nullptr;
}

// Follows the chain from navigation to mailer to composer. No mailer, no current dialog and a
// dialog of another kind all end in the same error.
SendMailDialog& shownSendDialog(ScriptLine& line, bool running)
{
    RootNavigationController& nav = mailNavigation(line, running);
    Mailer* mailer = shownMailer(nav);
    auto* composer = mailer ? dynamic_cast<SendMailComposer*>(mailer->currentSendDialog().get()) : nullptr;
    if (!composer)
        line.error("no send-mail dialog is open (mail compose first)");
    return *composer->dialog();
}

// Taps the middle of a view, as a finger would.
void mailTapView(pf::View& view)
{
    const pg::Rect b = view.bounds();
    // The bounds are in the view's own coordinates, so the middle is converted to the window's and
    // then moved by the window's place on the screen. For bounds 0 0 80 44 in a view at 200 20 of
    // a window placed at 0 10, the middle 40 22 becomes 240 42 and the tap lands at 240 52.
    const pg::Point inWindow = view.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    pf::Window* window = view.window();
    const pg::Point onScreen = window ? pg::Point{inWindow.x + window->frame().x, inWindow.y + window->frame().y}
                                      : inWindow;
    pf::Driver::tap(onScreen, 1);
}

// The choice gives the position of the word in its list, so the order to, cc, bcc must match the
// tests on 0 and 1 below.
EmailAddressView& mailRecipientField(ScriptLine& line, EmailMessageViewController& m)
{
    const int which = line.choice("field", {"to", "cc", "bcc"});
    EmailAddressView* v = which == 0 ? m.toEmailAddressView() : which == 1 ? m.ccEmailAddressView() : m.bccEmailAddressView();
    if (!v)
        line.error("the compose screen has no such field");
    return *v;
}

// An empty list prints as none, so the log line never ends without a value.
std::string mailJoinedForLog(const std::vector<std::u16string>& list)
{
    std::string out;
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + scriptQuoted(list[i]);
    return out.empty() ? "none" : out;
}

// The order is x, y, width, height.
std::string mailFrameText(const pg::Rect& r)
{
    return scriptNumber(r.x) + " " + scriptNumber(r.y) + " " + scriptNumber(r.w) + " " + scriptNumber(r.h);
}

// Gives the table of the screen now on top of a navigation controller, or null when either cast
// fails.
pf::TableView* mailTopTable(pf::ViewController* c)
{
    auto* nav = dynamic_cast<pf::NavigationController*>(c);
    auto* top = nav ? dynamic_cast<pf::TableViewController*>(nav->topViewController()) : nullptr;
    return top ? &top->tableView() : nullptr;
}

// Works on section 0 only and checks just the upper end, so callers pass a row that is not
// negative. With 3 rows, row 2 is the last one taken.
void mailTapRow(ScriptLine& line, pf::TableView& table, int row)
{
    if (row >= table.numberOfRowsInSection(0))
        line.error("the list has " + std::to_string(table.numberOfRowsInSection(0)) + " rows");
    const pf::IndexPath path{0, row};
    // A cell can be tapped only once its row is on the screen, so the table scrolls without
    // animation and the main loop settles before the cell is asked for.
    table.scrollToRowAtIndexPath(path, pf::TableViewScrollPosition::None, false);
    pf::Driver::runUntilIdle();
    pf::TableViewCell* cell = table.cellForRowAtIndexPath(path);
    if (!cell)
        line.error("row " + std::to_string(row) + " is not shown");
    mailTapView(*cell);
    pf::Driver::runUntilIdle();
}

} // namespace

bool AppRunMail::command(const std::string& cmd, ScriptLine& line, bool running)
{
    // This command does not look at the running flag, so people can be added before the launch.
    if (cmd == "contacts")
    {
        line.choice("contacts command", {"add"});
        const std::u16string name = line.text();
        pf::AddressBook::Person person;
        // The last space divides the names: "A B C" gives the first name "A B" and the last name
        // "C". A name without a space is all first name.
        const size_t space = name.rfind(u' ');
        person.firstName = space == std::u16string::npos ? name : name.substr(0, space);
        person.lastName = space == std::u16string::npos ? std::u16string() : name.substr(space + 1);
        // The loop may run zero times, so a person without an address is accepted and reported
        // with 0 addresses.
        while (line.more())
        {
            const std::string word = line.words[line.pos][0] == '"' ? shell_text::utf8(line.text()) : line.next("address");
            pf::AddressBook::EmailValue e;
            // The last colon starts a label only when no @ follows it. So a@b:work gives the
            // address a@b with the label work, while x:y@z stays whole as an address.
            const size_t colon = word.rfind(':');
            if (colon != std::string::npos && word.find('@', colon) == std::string::npos)
            {
                e.value = shell_text::utf16(word.substr(0, colon));
                e.label = pf::AddressBook::labelFromName(shell_text::utf16(word.substr(colon + 1)));
            }
            else
                e.value = shell_text::utf16(word);
            person.emails.push_back(e);
        }
        pf::AddressBook book;
        book.addPerson(person);
        if (!book.save())
            line.error("cannot write the address book");
        m_say("contacts: added " + scriptQuoted(name) + " with " + std::to_string(person.emails.size()) +
              (person.emails.size() == 1 ? " address" : " addresses"));
        return true;
    }
    if (cmd != "mail" || !line.more())
        return false;
    // Must agree with the branches below: a word listed here without a branch would do nothing and
    // still count as handled. The words ok, fail and cancel are absent because AppRunNavigation
    // reads them after mail.
    static const char* const kOurs[] = {"server", "compose", "field", "tap", "token", "contact", "picker", "pick", "show", "wait"};
    // A reference into the line's own words, so these must stay in place while the branches
    // compare it.
    const std::string& sub = line.words[line.pos];
    bool ours = false;
    for (const char* w : kOurs)
        ours = ours || sub == w;
    if (!ours)
        return false;
    // The word is consumed only now that the command is known to be ours.
    line.next("mail command");
    if (sub == "server")
    {
        const std::string url = line.next("server URL");
        const size_t sep = url.find("://");
        std::string host = sep == std::string::npos ? std::string() : url.substr(sep + 3);
        // Slashes at the end are dropped before the check, so relay:8080/ passes as relay:8080,
        // while relay/x still holds a slash and is refused.
        while (!host.empty() && host.back() == '/')
            host.pop_back();
        // An empty scheme, an empty host, and a path, query, fragment, user name or space in the
        // host are all refused, as the server is built from scheme and host alone.
        if (sep == std::string::npos || sep == 0 || host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
            line.error("mail server " + url + ": not SCHEME://HOST[:PORT]");
        RVServer::setDefaultRVServer(pf::make<RVServer>(shell_text::utf16(host), shell_text::utf16(url.substr(0, sep))));
        m_say("mail: server " + url);
        return true;
    }
    if (sub == "compose")
    {
        RootNavigationController& nav = mailNavigation(line, running);
        std::vector<MailerItem> items;
        while (line.more())
        {
            const std::string relative =
                line.words[line.pos][0] == '"' ? shell_text::utf8(line.text()) : line.next("file");
            // The test for two dots looks at the whole text, so a name like a..b is refused too.
            if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
                line.error("'" + relative + "': give a path inside Documents");
            const std::string path = pf::Paths::documents() + "/" + relative;
            char resolved[PATH_MAX];
            struct stat st;
            // Both calls must succeed, so a missing document stops the command before anything is
            // handed to the navigation. realpath also fills in the absolute path with links
            // resolved.
            if (::stat(path.c_str(), &st) != 0 || !::realpath(path.c_str(), resolved))
                line.error("no document " + relative);
            MailerItem item;
            item.absolutePath = item.contentPath = resolved;
            // For notes/a.txt the name is a.txt and the URI /notes/a.txt. Without a slash rfind
            // gives npos, and adding 1 wraps to 0, which keeps the whole name.
            item.fileName = shell_text::utf16(relative.substr(relative.rfind('/') + 1));
            item.itemURI = "/" + relative;
            items.push_back(item);
        }
        if (items.empty())
            line.error("mail compose needs at least one document");
        m_say(std::string("mail compose: ") + (nav.mailItems(items) ? "YES" : "NO"));
        pf::Driver::runUntilIdle();
        return true;
    }
    if (sub == "wait")
    {
        RootNavigationController& nav = mailNavigation(line, running);
        // The mailer is looked up anew on each call, since it may be gone once the mailing has
        // ended. No mailer counts as not sending.
        auto sending = [&nav] {
            Mailer* mailer = shownMailer(nav);
            return mailer && mailer->isSending();
        };
        // Bounded by turns: the relay answers on the socket while the
        // clock moves on in small steps.
        for (int i = 0; i < 30000 && sending(); ++i)
        {
            pf::Driver::runUntilIdle();
            ::poll(nullptr, 0, 2);
            // At most 30000 turns of 2 ms each make about a minute of real waiting, while the
            // driver's clock moves by only 3.0 in all.
            pf::Driver::advance(0.0001);
        }
        pf::Driver::runUntilIdle();
        // Running out of turns is reported in the output and is not an error, so the script goes
        // on.
        m_say(std::string("mail wait: ") + (sending() ? "still sending" : "done"));
        return true;
    }
    // Every command from here on needs an open send-mail dialog.
    SendMailDialog& dialog = shownSendDialog(line, running);
    EmailMessageViewController& m = dialog.messageController();
    if (sub == "field")
    {
        const int which = line.choice("field", {"to", "cc", "bcc", "from", "subject", "message"});
        pf::View* v = nullptr;
        switch (which)
        {
        case 0: v = m.toEmailAddressView(); break;
        case 1: v = m.ccEmailAddressView(); break;
        case 2: v = m.bccEmailAddressView(); break;
        case 3: v = m.fromEmailAddressView(); break;
        case 4: v = m.subjectView(); break;
        default: v = m.mailMessageView(); break;
        }
        // The tap goes to a point on the screen, so a hidden field is refused rather than tapped
        // at the place it would take.
        if (!v || v->isHidden())
            line.error("that field is not shown");
        mailTapView(*v);
    }
    else if (sub == "tap")
    {
        const int which = line.choice("button", {"send", "cancel"});
        pf::NavigationBar* bar = dialog.navBar();
        // Send sits on the right of the bar and cancel on the left. A missing bar gives the same
        // error as a missing button.
        pf::View* button = bar ? (which == 0 ? bar->rightView() : bar->leftView()) : nullptr;
        if (!button)
            line.error("the dialog's bar has no such button");
        mailTapView(*button);
    }
    else if (sub == "token")
    {
        EmailAddressView& field = mailRecipientField(line, m);
        const int n = line.integer("token number", 0, 1000000);
        // Tokens count from 0, so a field with 2 tokens takes 0 and 1.
        if (size_t(n) >= field.addressTokens().size())
            line.error("the field has " + std::to_string(field.addressTokens().size()) + " tokens");
        mailTapView(*field.addressTokens()[size_t(n)]);
    }
    else if (sub == "contact")
    {
        EmailAddressView& field = mailRecipientField(line, m);
        if (field.addContactButton().isHidden())
            line.error("the contact button shows only while the field is active");
        mailTapView(field.addContactButton());
        // Moves the clock on, so that timed work started by the tap can run before the next script
        // line.
        pf::Driver::advance(0.5);
    }
    else if (sub == "picker")
    {
        pf::PeoplePicker* picker = m.peoplePicker();
        if (!picker)
            line.error("no people picker is open");
        // Cancel calls the picker directly, while a row is really tapped.
        if (line.accept("cancel"))
            picker->cancelled();
        else
        {
            // The table is asked for on each command, so a second picker line acts on whatever
            // list has come on top since the first.
            pf::TableView* table = mailTopTable(picker);
            if (!table)
                line.error("the picker shows no list");
            mailTapRow(line, *table, line.integer("row", 0, 1000000));
            pf::Driver::advance(0.5);
        }
    }
    else if (sub == "pick")
    {
        AutoCompleteViewController& list = dialog.autoCompleteView();
        // The list controller belongs to the dialog even while it is not on the screen, so its
        // being presented is tested before a row is tapped.
        if (!list.hasBeenPresented())
            line.error("no completion list is shown");
        mailTapRow(line, list.tableView(), line.integer("row", 0, 1000000));
    }
    else if (sub == "show")
    {
        // These lines give the message's own values, and the field lines further down give what
        // the views show. Nothing is tapped here.
        m_say("mail: to " + mailJoinedForLog(m.toAddresses()));
        m_say("mail: cc " + mailJoinedForLog(m.ccAddresses()));
        m_say("mail: bcc " + mailJoinedForLog(m.bccAddresses()));
        m_say("mail: from " + scriptQuoted(m.fromAddress()) + ", subject " + scriptQuoted(m.subject()) +
              ", attachment " + scriptQuoted(m.attachmentName()));
        if (EmailMessageView* v = m.messageView())
            m_say(std::string("mail: cc and bcc ") + (v->ccAndbccCollapsed() ? "collapsed" : "expanded"));
        for (EmailAddressView* f : {m.toEmailAddressView(), m.ccEmailAddressView(), m.bccEmailAddressView()})
        {
            std::string tokens;
            // Each token brings its own leading space, and a star after the name marks a token
            // drawn as selected.
            for (const auto& t : f->addressTokens())
                tokens += " " + scriptQuoted(t->displayName()) + (t->drawSelected() ? "*" : "");
            // The parts active, focused and placeholder are printed only when true, so their
            // absence is the negative answer.
            m_say("mail: field " + f->identifier() + (f->active() ? " active" : "") + " frame " +
                  mailFrameText(f->frame()) + ", summary " + scriptQuoted(f->inactiveLabel().text()) + ", tokens" +
                  (tokens.empty() ? std::string(" none") : tokens) + ", entry " +
                  (f->emailEntryField().isHidden() ? "hidden" : "shown") +
                  (f->emailEntryField().isFirstResponder() ? " focused" : ""));
        }
        if (FromAddressView* from = m.fromEmailAddressView())
            m_say(std::string("mail: field from") + (from->isPlaceholder() ? " placeholder" : "") +
                  (from->entryField().isFirstResponder() ? " focused" : ""));
        if (pf::ScrollView* s = dialog.scrollView())
            m_say("mail: scroll view " + mailFrameText(static_cast<pf::View&>(*s).frame()));
        AutoCompleteViewController& list = dialog.autoCompleteView();
        if (list.hasBeenPresented())
        {
            m_say("mail: completions " + mailFrameText(list.view().frame()));
            for (const auto& item : list.autocompleteItems())
                m_say("  " + scriptQuoted(item->name()) + " " + scriptQuoted(item->email()) + " " +
                      shell_text::utf8(item->emailLabel()));
        }
        else
            m_say("mail: completions hidden");
    }
    return true;
}

} // namespace zelvane
