// The compose screen and the send-mail dialog: the lists and the fields'
// events, Cc and Bcc folding, the remembered sender, the people picker's
// chosen address, the address checks and their alerts, what the delegate
// receives, the completion list and the scroll view around the keyboard,
// and pictures of the dialog against committed references.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/mail/compose/AutoCompleteViewController.h"
#include "apps/mail/compose/ContactCell.h"
#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/mail/compose/EmailAddressToken.h"
#include "apps/mail/compose/EmailMessageView.h"
#include "apps/mail/compose/EmailMessageViewController.h"
#include "apps/mail/compose/EmailSubjectView.h"
#include "apps/mail/compose/FromAddressView.h"
#include "apps/mail/compose/MailData.h"
#include "apps/mail/compose/SendMailDialog.h"
#include "apps/mail/tests/ComposeTestSupport.h"
#include "platform/controllers/PfAddressBook.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTextView.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <cstdlib>

namespace send_mail_dialog_test {

// What the dialog hands on.
class Recipient : public EmailViewControllerDelegate
{
public:
    // The strings are kept in the order of the parameters, so a test that compares a whole entry
    // lists the sender second, ahead of Cc and Bcc. True tells the dialog that the mail was taken;
    // nothing here closes the dialog.
    bool mailSendTo(const std::u16string& to, const std::u16string& from, const std::u16string& cc,
                    const std::u16string& bcc, const std::u16string& subject, const std::u16string& message) override
    {
        sent.push_back({to, from, cc, bcc, subject, message});
        return true;
    }
    // Counts the request and leaves the dialog up, so closing it falls to the test or to TearDown.
    void mailCancelled() override { ++cancelled; }
    std::vector<std::vector<std::u16string>> sent;
    int cancelled = 0;
};

// A test calls open() itself, which leaves it room to add people, save contacts or change the
// screen first. Touches go through pf::Driver, and settle() lets animations and layout finish
// before anything is measured.
class SendMailDialogTest : public ComposeTest
{
public:
    // May be called again after a dismissal: a new composer replaces the old one and shares
    // nothing with it but the book, the recipient and the services. It returns void because
    // ASSERT_TRUE needs that.
    void open()
    {
        composer = pf::make<SendMailComposer>();
        composer->setDelegate(&recipient);
        composer->setMessageSubject(u"File - Report.doc");
        composer->setAttachmentName(u"Report.doc");
        composer->dialog()->setAddressBook(book);
        // With no presenter given, the dialog becomes the modal controller of the window's root,
        // which TheDelegateGetsJoinedListsAndEmptyStrings checks.
        composer->presentOn(nullptr);
        settle(1);
        ASSERT_TRUE(composer->dialog()->isViewLoaded());
    }
    void TearDown() override
    {
        // A test that never calls open(), such as ContactCellLayout, has no composer.
        if (composer)
            composer->dismissDialog();
        // The dismissal runs to its end while the composer still exists; the base class takes down
        // the window and services after that.
        settle(1);
        composer.reset();
        ComposeTest::TearDown();
    }
    SendMailDialog& dialog() { return *composer->dialog(); }
    EmailMessageViewController& screen() { return dialog().messageController(); }
    pf::View& scroll() { return static_cast<pf::View&>(*dialog().scrollView()); }
    void tapField(pf::View& v)
    {
        pf::Driver::tap(middle(v), 1);
        settle(0.5);
    }
    // Return turns the typed text into a token. Text sent without it stays in the entry field as
    // an address still being typed.
    void typeAddress(const std::u16string& text)
    {
        pf::Driver::text(text);
        pf::Driver::key("Return", 0);
    }
    // The shown alert's title, or "" (and presses its only button).
    std::u16string answerAlert()
    {
        auto* alert = dynamic_cast<ZVAlertView*>(dialog().lastAlert());
        // The dialog can still hold an alert that was answered earlier, so visibility decides.
        // SendChecksInOrder relies on this when a mail goes through after two cases that raised
        // alerts.
        if (!alert || !alert->isVisible())
            return std::u16string();
        // Read before the tap, which closes the alert.
        const std::u16string title = alert->title();
        pf::Button& ok = *alert->buttons().at(0);
        const pg::Point p = middle(ok);
        pf::Window* w = ok.window();
        // The button's middle is a point in the alert's own window; adding that window's origin
        // gives the screen point the driver taps.
        pf::Driver::tap(pg::Point{p.x + w->frame().x, p.y + w->frame().y}, 1);
        settle(1);
        return title;
    }

    // The path names no file, so the completion list knows just the people a test adds to this
    // book. The people picker reads another one, saved under the test's folder.
    std::shared_ptr<pf::AddressBook> book = std::make_shared<pf::AddressBook>("/nonexistent/contacts.plist");
    pf::Ref<SendMailComposer> composer;
    Recipient recipient;
};

TEST_F(SendMailDialogTest, StartsCollapsedWithFocusInToAndTheSubjectShown)
{
    open();
    EXPECT_TRUE(screen().messageView()->ccAndbccCollapsed());
    EXPECT_TRUE(screen().fromEmailAddressView()->isPlaceholder());
    EXPECT_TRUE(screen().toEmailAddressView()->emailEntryField().isFirstResponder());
    EXPECT_EQ(u"File - Report.doc", screen().subjectView()->enteredSubject());
    EXPECT_EQ(u"Report.doc", screen().attachmentNameLabel()->text());
    // The keyboard's top bounds the scroll view.
    ASSERT_TRUE(pf::Keyboard::shared().isVisible());
    // The keyboard's frame is in screen coordinates. Taking off the window's origin and then the
    // dialog view's place in the window gives the keyboard's top as the dialog sees it.
    const double keyboardTop = pf::Keyboard::shared().frame().y - dialog().view().window()->frame().y -
                               dialog().view().convertPointToView(pg::Point{0, 0}, nullptr).y;
    // The 44 is the navigation bar above the scroll view: a keyboard top at 244 would leave a
    // height of 200.
    EXPECT_DOUBLE_EQ(keyboardTop - 44, scroll().frame().h);
    // The stack: Cc and Bcc under the From line, the rest below it.
    const pg::Rect to = screen().toEmailAddressView()->frame(), from = screen().fromEmailAddressView()->frame();
    EXPECT_DOUBLE_EQ(to.y + to.h, from.y);
    EXPECT_DOUBLE_EQ(from.y, screen().ccEmailAddressView()->frame().y);
    EXPECT_DOUBLE_EQ(from.y + from.h, screen().subjectView()->frame().y);
}

// On the tablet the dialog is a form sheet: the compose screen takes the
// sheet's width, and the scroll view ends at the keyboard's top.
TEST_F(SendMailDialogTest, TabletFormSheet)
{
    // The screen, the window and a new root take the tablet's size before open(), so the dialog is
    // presented into the final geometry. The root member is assigned in the same call and so stays
    // the window's real root.
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    window->setFrame(pg::Rect{0, 0, 768, 1024});
    pf::ViewController::setRootViewController(*window, root = pf::make<pf::ViewController>());
    settle();
    open();
    EXPECT_EQ(540, dialog().view().bounds().w);
    EXPECT_EQ(540, scroll().bounds().w);
    for (pf::View* v : std::initializer_list<pf::View*>{screen().toEmailAddressView(), screen().fromEmailAddressView(),
                                                       screen().subjectView()})
        EXPECT_EQ(540, v->frame().w);
    typeAddress(u"first.person@example.org");
    typeAddress(u"second.person@example.org");
    settle();
    // Two tokens fit on the sheet's first line.
    EXPECT_EQ(4, screen().toEmailAddressView()->addressTokens()[1]->frame().y);
    const pg::Rect kb = pf::Keyboard::shared().frame();
    // The window was placed at the origin above, so unlike in the phone test its frame needs no
    // subtracting.
    const double top = dialog().view().convertPointToView(pg::Point{0, 0}, nullptr).y;
    EXPECT_DOUBLE_EQ(kb.y - top - 44, scroll().frame().h);
}

TEST_F(SendMailDialogTest, CcListsAreMadeAndAppendedAndFoldingFollowsThem)
{
    open();
    // From active: Cc and Bcc come out.
    tapField(*screen().fromEmailAddressView());
    EXPECT_FALSE(screen().messageView()->ccAndbccCollapsed());
    EXPECT_FALSE(screen().fromEmailAddressView()->isPlaceholder());
    // From to Subject with both lists empty: folded away (animated: hidden
    // at the end).
    tapField(*screen().subjectView());
    EXPECT_TRUE(screen().messageView()->ccAndbccCollapsed());
    EXPECT_TRUE(screen().ccEmailAddressView()->isHidden());
    // With one Cc address they stay.
    tapField(*screen().fromEmailAddressView());
    tapField(*screen().ccEmailAddressView());
    typeAddress(u"c1@x.org");
    EXPECT_EQ((std::vector<std::u16string>{u"c1@x.org"}), screen().ccAddresses());
    typeAddress(u"c2@x.org");
    EXPECT_EQ((std::vector<std::u16string>{u"c1@x.org", u"c2@x.org"}), screen().ccAddresses());
    // The same From to Subject path that folded the empty lists is walked again, so the addresses
    // are the one difference that can keep Cc and Bcc out.
    tapField(*screen().fromEmailAddressView());
    tapField(*screen().subjectView());
    EXPECT_FALSE(screen().messageView()->ccAndbccCollapsed());
    // Removing the selected token by Delete.
    tapField(*screen().ccEmailAddressView());
    // The entry field is empty, so the first Backspace selects the last token and the second
    // removes it, leaving the first address.
    pf::Driver::key("Backspace", 0);
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ((std::vector<std::u16string>{u"c1@x.org"}), screen().ccAddresses());
}

// The message tapped far down the expanded fields: Cc and Bcc fold away and
// the message moves up past the visible part; what is typed shows, since
// the caret's line is scrolled into view.
TEST_F(SendMailDialogTest, TypedMessageLineStaysInView)
{
    open();
    tapField(*screen().fromEmailAddressView());
    ASSERT_FALSE(screen().messageView()->ccAndbccCollapsed());
    pf::ScrollView& sv = *dialog().scrollView();
    // The visible part is taken in window coordinates, before any scrolling. It serves as the
    // fixed limit for the caret below, however far the content moves.
    const pg::Rect visible = scroll().convertRectToView(scroll().bounds(), nullptr);
    // The furthest offset that still fills the view: content 500 high in a visible 200 gives 300.
    // The fold then shortens the content while it is scrolled this far down.
    sv.setContentOffset(pg::Point{0, sv.contentSize().h - visible.h}, false);
    settle(0.5);
    pf::TextView& body = *screen().mailMessageView();
    tapField(body);
    ASSERT_TRUE(body.isFirstResponder());
    ASSERT_TRUE(screen().messageView()->ccAndbccCollapsed());
    // The texts add up in the message, so the caret goes further down with each round; the run of
    // line feeds in the last one pushes it well past the earlier lines.
    for (const char16_t* typed : {u"Hello", u"\nsecond line", u"\n\n\n\n\n\n\n\n\nlast"})
    {
        pf::Driver::text(typed);
        settle(0.5);
        pg::Rect caret;
        ASSERT_TRUE(body.caretRect(caret));
        // The caret is converted to window coordinates to be comparable with the visible part.
        // Both its top and its bottom must lie inside, so a half-hidden line fails too.
        const pg::Rect shown = body.convertRectToView(caret, nullptr);
        EXPECT_GE(shown.y, visible.y) << shown.y;
        EXPECT_LE(shown.y + shown.h, visible.y + visible.h) << shown.y;
    }
}

TEST_F(SendMailDialogTest, SenderIsRememberedForTheNextScreen)
{
    open();
    tapField(*screen().fromEmailAddressView());
    pf::Driver::text(u"me@x.org");
    // Return commits the sender, and the preference is expected at once, before the dialog closes
    // or any mail is sent.
    pf::Driver::key("Return", 0);
    EXPECT_EQ(u"me@x.org", screen().fromAddress());
    EXPECT_EQ(u"me@x.org", services->defaults.stringForKey(EmailMessageViewController::kFromAddressPreferenceKey));
    composer->dismissDialog();
    settle(1);
    // This makes a new composer with new fields, so the sender found below can come from nothing
    // but what was stored outside the first screen.
    open();
    EXPECT_EQ(u"me@x.org", screen().fromAddress());
    EXPECT_EQ(u"me@x.org", screen().fromEmailAddressView()->placeholderAddressLabel().text());
}

TEST_F(SendMailDialogTest, PeoplePickerAddsTheChosenAddress)
{
    pf::AddressBook::Person jane;
    jane.firstName = u"Jane";
    jane.lastName = u"Doe";
    jane.emails = {{u"jane@work.example", pf::AddressBook::kWorkLabel, 0},
                   {u"jane@home.example", pf::AddressBook::kHomeLabel, 1}};
    // The picker loads its people from this file, so it has to be saved before the picker opens.
    // The fixture's book stays empty, and the one person found below proves which book is used.
    pf::AddressBook saved(folder + "/Library/AddressBook/contacts.plist");
    saved.addPerson(jane);
    ASSERT_TRUE(saved.save());
    open();
    pf::Driver::tap(middle(screen().toEmailAddressView()->addContactButton()), 1);
    settle(1);
    pf::PeoplePicker* picker = screen().peoplePicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(1u, picker->addressBook()->people().size());
    // Choosing goes in two steps because this person has two addresses: first the person, then an
    // index into the emails. Index 1 is the home address, which tells the choice apart from a
    // default to the first.
    picker->personChosen(picker->addressBook()->people()[0]);
    settle(1);
    picker->addressChosen(picker->addressBook()->people()[0], 1);
    settle(1);
    EXPECT_EQ((std::vector<std::u16string>{u"jane@home.example"}), screen().toAddresses());
    // After the choice the screen must let go of the picker, the dialog must have no modal
    // controller, and the key must be empty, so that a later pick starts afresh.
    EXPECT_EQ(nullptr, screen().peoplePicker());
    EXPECT_EQ(nullptr, dialog().modalViewController());
    EXPECT_EQ("", screen().peoplePickerAddressKey());
}

// One row of SendChecksInOrder: what the fields hold and what Send must answer. An empty reported
// string skips the check of the alert's text.
struct CheckCase
{
    const char* name;
    std::vector<std::u16string> to, cc, bcc;
    std::u16string from;
    std::u16string alert;       // "" when the mail goes
    std::u16string reported;    // the address named by "Invalid Address"
};

TEST_F(SendMailDialogTest, SendChecksInOrder)
{
    // A row with two bad addresses names the one that must be reported: the bad To wins over the
    // bad Bcc, and so does the bad Cc. One @ with something on either side is enough for an
    // address; no dot is asked for.
    const CheckCase cases[] = {
        {"no To", {}, {}, {}, u"me@x.org", u"To Address Required", u""},
        {"no From", {u"a@b"}, {}, {}, u"", u"From Address Required", u""},
        {"no dot needed", {u"a@b"}, {}, {}, u"me@x.org", u"", u""},
        {"second @", {u"a@b@c"}, {}, {}, u"me@x.org", u"Invalid Address", u"a@b@c"},
        {"nothing before", {u"@b.org"}, {}, {}, u"me@x.org", u"Invalid Address", u"@b.org"},
        {"nothing after", {u"a@"}, {}, {}, u"me@x.org", u"Invalid Address", u"a@"},
        {"To before Bcc", {u"ok@x.org", u"bad-to"}, {}, {u"bad-bcc"}, u"me@x.org", u"Invalid Address", u"bad-to"},
        {"Cc before Bcc", {u"ok@x.org"}, {u"bad-cc"}, {u"bad-bcc"}, u"me@x.org", u"Invalid Address", u"bad-cc"},
        {"the sender last", {u"ok@x.org"}, {}, {}, u"me", u"Invalid Address", u"me"},
        {"a line feed", {u"a@b.org\nBcc: x@y.z"}, {}, {}, u"me@x.org", u"Invalid Address", u"a@b.org\nBcc: x@y.z"},
    };
    open();
    for (const CheckCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One dialog serves all the rows, so the records of the row before are dropped and all
        // four address fields are set again, to empty where the row has nothing.
        recipient.sent.clear();
        services->log.clear();
        screen().setToAddresses(c.to);
        screen().setCcAddresses(c.cc);
        screen().setBccAddresses(c.bcc);
        screen().setFromAddress(c.from);
        dialog().sendMail();
        settle();
        if (c.alert.empty())
        {
            EXPECT_EQ(1u, recipient.sent.size());
            // An empty title means that no alert is up.
            EXPECT_EQ(u"", answerAlert());
            continue;
        }
        EXPECT_TRUE(recipient.sent.empty());
        if (!c.reported.empty())
        {
            // answerAlert() gives the title alone, so the message with the quoted address is
            // looked for in the services' log.
            EXPECT_NE(std::string::npos,
                      services->log.find("\"" + mail_text::utf8(c.reported) +
                                         "\" is not a valid email address. Please correct the address and try again."))
                << services->log;
        }
        // Comes last because it closes the alert, so the next row starts without one.
        EXPECT_EQ(c.alert, answerAlert());
    }
}

TEST_F(SendMailDialogTest, AfterOkTheMissingFieldHasTheFocus)
{
    open();
    screen().setFromAddress(u"me@x.org");
    // The focus is put on the subject first; otherwise To could still hold it from the opening,
    // and the check after the alert would prove nothing.
    tapField(*screen().subjectView());
    dialog().sendMail();
    settle();
    EXPECT_EQ(u"To Address Required", answerAlert());
    EXPECT_TRUE(screen().toEmailAddressView()->emailEntryField().isFirstResponder());
    // The invalid-address alert moves the focus nowhere.
    screen().setToAddresses({u"bad"});
    tapField(*screen().subjectView());
    dialog().sendMail();
    settle();
    EXPECT_EQ(u"Invalid Address", answerAlert());
    // Sending took the focus off the subject, and this alert hands it to no field. The user has to
    // tap the wrong address.
    EXPECT_EQ(nullptr, pf::Responder::firstResponder());
}

TEST_F(SendMailDialogTest, FromFocusAfterTheMissingSenderAlert)
{
    open();
    screen().setToAddresses({u"a@b.org"});
    dialog().sendMail();
    settle();
    EXPECT_EQ(u"From Address Required", answerAlert());
    EXPECT_TRUE(screen().fromEmailAddressView()->entryField().isFirstResponder());
    // Focus given by the alert unfolds Cc and Bcc just as a tap on the From line does.
    EXPECT_FALSE(screen().messageView()->ccAndbccCollapsed());
}

TEST_F(SendMailDialogTest, TheDelegateGetsJoinedListsAndEmptyStrings)
{
    open();
    // The address being typed is taken by Send.
    typeAddress(u"a@b.org");
    // No Return follows, so this address is still plain text in the entry field when Send is
    // tapped; it must arrive as the second one in the list.
    pf::Driver::text(u"c@d.org");
    screen().setFromAddress(u"me@x.org");
    screen().setMessage(u"Hello");
    pf::Driver::tap(middle(*dialog().navBar()->rightView()), 1);
    settle();
    ASSERT_EQ(1u, recipient.sent.size());
    // The lists are joined by semicolons without spaces, and an empty list arrives as an empty
    // string.
    EXPECT_EQ((std::vector<std::u16string>{u"a@b.org;c@d.org", u"me@x.org", u"", u"", u"File - Report.doc", u"Hello"}),
              recipient.sent[0]);
    EXPECT_NE(std::string::npos,
              services->log.find("mail send to=\"a@b.org;c@d.org\" cc=\"\" bcc=\"\" from=\"me@x.org\" "
                                 "subject=\"File - Report.doc\""))
        << services->log;
    // The dialog stays until its delegate closes it; Cancel asks it to.
    EXPECT_EQ(composer->dialog().get(), root->modalViewController());
    pf::Driver::tap(middle(*dialog().navBar()->leftView()), 1);
    EXPECT_EQ(1, recipient.cancelled);
}

TEST_F(SendMailDialogTest, CompletionsShrinkTheScrollViewAndFillToTheKeyboard)
{
    pf::AddressBook::Person jane, john, nomail;
    jane.firstName = u"Jane", jane.lastName = u"Doe";
    jane.emails = {{u"jane@work.example", pf::AddressBook::kWorkLabel, 0},
                   {u"jane@other.example", u"custom", 1}};
    john.firstName = u"Jo", john.lastName = u"Smith";
    john.emails = {{u"jo@x.example", u"", 0}};
    // This name matches the typed letter too but has no email and so gives no row: two addresses
    // of the first person and one of the second make the three items.
    nomail.firstName = u"Joan";
    book->addPerson(jane);
    book->addPerson(john);
    book->addPerson(nomail);
    open();
    // The height without the list, measured before typing; the list's bottom and both later
    // restorations are compared with it.
    const double restored = scroll().frame().h;
    pf::Driver::text(u"j");
    settle();
    AutoCompleteViewController& list = dialog().autoCompleteView();
    ASSERT_TRUE(list.hasBeenPresented());
    EXPECT_EQ(30, scroll().frame().h);
    const pg::Rect l = list.view().frame();
    EXPECT_DOUBLE_EQ(scroll().frame().y + 30, l.y);
    // The list takes what the scroll view gave up: with a restored height of 200 it is 170 high
    // and starts 30 below the scroll view's top.
    EXPECT_DOUBLE_EQ(scroll().frame().y + restored, l.y + l.h) << "down to the keyboard";
    ASSERT_EQ(3u, list.autocompleteItems().size());
    EXPECT_EQ(u"jane@work.example", list.autocompleteItems()[0]->email());
    EXPECT_EQ(u"work", list.autocompleteItems()[0]->emailLabel());
    // A custom label and an empty one both show as "other"; the work label keeps its own name.
    EXPECT_EQ(u"other", list.autocompleteItems()[1]->emailLabel());
    EXPECT_EQ(u"Jo Smith", list.autocompleteItems()[2]->name());
    EXPECT_EQ(u"other", list.autocompleteItems()[2]->emailLabel());
    // No match: hidden, the scroll view back.
    pf::Driver::text(u"x");
    settle();
    EXPECT_FALSE(list.hasBeenPresented());
    EXPECT_EQ(restored, scroll().frame().h);
    // Takes back the x, so the single letter matches again and the list returns with the same
    // rows.
    pf::Driver::key("Backspace", 0);
    settle();
    ASSERT_TRUE(list.hasBeenPresented());
    // Choosing a row adds its address and leaves no row selected.
    pf::TableViewCell* cell = list.tableView().cellForRowAtIndexPath(pf::IndexPath{0, 1});
    ASSERT_TRUE(cell);
    EXPECT_EQ(u"jane@other.example", static_cast<ContactCell*>(cell)->emailLabel().text());
    pf::Driver::tap(middle(*cell), 1);
    settle(1);
    // The chosen address replaces the typed letter, which must not end up as an address of its
    // own.
    EXPECT_EQ((std::vector<std::u16string>{u"jane@other.example"}), screen().toAddresses());
    EXPECT_FALSE(list.tableView().indexPathForSelectedRow());
    EXPECT_FALSE(list.hasBeenPresented());
    EXPECT_EQ(restored, scroll().frame().h);
}

TEST_F(SendMailDialogTest, ContactCellLayout)
{
    auto cell = ContactCell::create(pf::make<ContactItem>(u"Jane Doe", u"jane@x.org", u"home"));
    cell->setFrame(pg::Rect{0, 0, 320, 44});
    // The cell is in no window, so its layout is run here by hand before frames are read.
    cell->layoutIfNeeded();
    const double nameHeight = cell->nameLabel().frame().h;
    EXPECT_EQ(2, cell->nameLabel().frame().x);
    EXPECT_EQ(316, cell->nameLabel().frame().w);
    EXPECT_EQ(nameHeight + 4, cell->emailTypeLabel().frame().y);
    EXPECT_EQ(40, cell->emailTypeLabel().frame().w);
    EXPECT_EQ(57, cell->emailLabel().frame().x);
    // The name label leaves 2 on either side of the 320. The email label starts at 57 and is 261
    // wide, so it ends at 318 with the same margin.
    EXPECT_EQ(320 - 59, cell->emailLabel().frame().w);
    EXPECT_EQ(u"home", cell->emailTypeLabel().text());
}

TEST(MailDataTest, RowsCollapseAndTags)
{
    MailData data(u"me@x.org", u"Hi", u"/d/R.doc");
    ASSERT_EQ(6u, data.headerCount());
    // Cc and Bcc are the two hidden rows, and the From row stands for all three with its joined
    // title.
    EXPECT_EQ(4u, data.visibleHeaderCount());
    EXPECT_EQ(u"CC/Bcc, From:", data.getFromHeader().dataType());
    EXPECT_FALSE(data.getFromHeader().enabled());
    EXPECT_EQ(u"me@x.org", data.getFromHeader().dataValue());
    // Tags count from 1 where indexes count from 0: tag 6 is the last of the six rows, tag 2 is Cc
    // at index 1, and tag 5 is the row at index 4.
    EXPECT_EQ(u"{/d/R.doc}", *data.getDataForTag(6));
    EXPECT_EQ(u"Subject:", data.getVisibleHeaderAtIndex(2)->dataType());
    data.expand();
    EXPECT_EQ(6u, data.visibleHeaderCount());
    EXPECT_EQ(u"From:", data.getFromHeader().dataType());
    EXPECT_TRUE(data.getFromHeader().enabled());
    data.updateDataForField(u"a@b", u"CC:");
    EXPECT_EQ(u"a@b", *data.getDataForTag(2));
    data.setDataForTag(u"x", 5);
    EXPECT_EQ(u"x", data.getHeaderAtIndex(4)->dataValue());
    // An unknown tag gives an empty result and an index one past the last visible row gives null;
    // neither throws.
    EXPECT_FALSE(data.getDataForTag(42));
    EXPECT_EQ(nullptr, data.getVisibleHeaderAtIndex(6));
    data.collapse();
    EXPECT_EQ(u"CC/Bcc, From:", data.getFromHeader().dataType());
    EXPECT_TRUE(data.getHeaderAtIndex(1)->hidden());
}

// The dialog's pictures: empty; three To tokens wrapped; the completion
// list; the "Invalid Address" alert. ZV_UPDATE_SNAPSHOTS=1 rewrites them.
TEST_F(SendMailDialogTest, Pictures)
{
    pf::AddressBook::Person jane;
    jane.firstName = u"Jane", jane.lastName = u"Doe";
    jane.emails = {{u"jane@work.example", pf::AddressBook::kWorkLabel, 0},
                   {u"jane@home.example", pf::AddressBook::kHomeLabel, 1}};
    book->addPerson(jane);
    open();
    // Lets the screen settle, rewrites the reference if asked, then compares a fresh snapshot with
    // it. The snapshot is returned so that the caller can look at single pixels.
    auto check = [this](const char* name) -> pg::ImageRef {
        settle(1);
        const std::string reference = std::string(ZV_SOURCE_DIR "/apps/mail/tests/data/snapshots/") + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        // Any value but 1 leaves the references alone. After a rewrite the comparison still runs,
        // against the file just written.
        if (update && std::string(update) == "1")
        {
            EXPECT_TRUE(pf::Driver::savePng(reference, 1));
        }
        pg::ImageRef got = pf::Driver::snapshot(1);
        pg::ImageRef want = pf::test::readPng(reference);
        if (!want)
        {
            // A missing reference counts as a failure. ADD_FAILURE is used because the lambda
            // returns a value, which the ASSERT macros do not allow.
            ADD_FAILURE() << "no reference " << reference;
            return got;
        }
        const pf::test::ImageDifference d = pf::test::compareImages(*got, *want, 40);
        if (!pf::test::withinLimits(d, pf::test::CompareLimits()))
        {
            // The differing picture goes to the build directory, away from the committed
            // references, to be looked at beside them.
            pf::Driver::savePng(std::string(ZV_BINARY_DIR "/") + name + ".actual.png", 1);
            ADD_FAILURE() << name << " differs from " << reference;
        }
        return got;
    };
    pg::ImageRef empty = check("dialog-empty");
    // The To field's bottom line, grey 0.7, below the status bar and the bar.
    const pg::Rect to = screen().toEmailAddressView()->frame();
    // The last pixel row of the field: 20 for the status bar, 44 for the bar, then the field's
    // bottom less one. A field at 0 with a height of 43 gives row 106.
    const int lineY = int(20 + 44 + to.y + to.h - 1);
    // Grey 0.7 is 0.7 × 255 = 178.5, so the tolerance takes either rounding, 178 or 179. The
    // lowest byte will do, since a grey has equal channels.
    EXPECT_NEAR(178.5, double(empty->pixel(160, lineY) & 0xFF), 1.0);
    EXPECT_EQ(0xFFFFFFFFu, empty->pixel(160, lineY - 2));
    typeAddress(u"first.person@example.org");
    typeAddress(u"second.person@example.org");
    typeAddress(u"third.person@example.org");
    check("dialog-three-tokens");
    EXPECT_EQ(74, screen().toEmailAddressView()->addressTokens()[2]->frame().y);
    pf::Driver::text(u"ja");
    check("dialog-completions");
    // Deletes the two letters typed for the completions, which Send would otherwise take as one
    // more To address.
    for (int i = 0; i < 2; ++i)
        pf::Driver::key("Backspace", 0);
    screen().setFromAddress(u"me@x.org");
    screen().setBccAddresses({u"not-an-address"});
    dialog().sendMail();
    // The picture has to be taken while the alert is up; the next line closes it.
    check("dialog-invalid-address");
    EXPECT_EQ(u"Invalid Address", answerAlert());
}

} // namespace send_mail_dialog_test
