// The password validation over a scripted document: the alerts it shows,
// in order, with their texts and buttons, the answers (buttons, the Done
// key, the application going to the background) and the outcome.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVDocument.h"
#include "apps/kit/document/ZVDocumentPasswordPrompt.h"
#include "apps/kit/document/ZVDocumentPasswordValidator.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace password_validation_test {

// A document whose protection is scripted by its public fields: the filter hooks are answered from
// them, so the file's content never matters, and each check sees the password given last.
class FlowDocument : public ZVDocument
{
public:
    bool encrypted = false;
    std::u16string password = u"secret";
    bool modifyProtected = false;
    bool filter = false;
    std::u16string given;
    bool gotPassword = false;
    // Closed here rather than left to the base destructor, because during that one virtual calls
    // no longer reach the overrides of this class.
    ~FlowDocument() override { CloseFile(); }

protected:
    void DocumentCreateFilter(const std::string&) override { filter = true; }
    void DocumentReleaseFilter() override { filter = false; }
    // Returns 1 while the document stays locked and 0 once it can be read. With the password
    // "secret" it gives 1 before any password, 1 after "nope" and 0 after "secret". The
    // gotPassword test matters when the password is empty: given starts out empty too, so
    // comparing the two alone would unlock the document before anyone was asked. The modify flag
    // is reported either way.
    int DocumentFilterCheckRestrictions(FILE**, bool& modify, bool&) override
    {
        modify = modifyProtected;
        return encrypted && (!gotPassword || given != password) ? 1 : 0;
    }
    bool DocumentFilterCreated() override { return filter; }
    void FilterSetOpenPassword(const std::u16string& p) override
    {
        given = p;
        gotPassword = true;
    }
    // No password ever grants writing, so the table expects read-only and the notice even after
    // the right open password.
    bool FilterModifyAllowed(const std::u16string&) override { return false; }
};

// Counts completions instead of setting a flag, so that a second one would fail the test. The
// validator's answer is copied while it reports.
struct Listener : ZVDocumentPasswordValidatorDelegate
{
    int completions = 0;
    bool openAllowed = false;
    void documentPasswordValidationDidComplete(ZVDocumentPasswordValidator& v) override
    {
        ++completions;
        openAllowed = v.openAllowed();
    }
    // The alerts the validation announced (for the shell's log), each with
    // whether it was still hidden then.
    std::vector<std::string> told;
    void documentPasswordValidationShowsAlert(ZVDocumentPasswordValidator&, ZVAlertView& alert) override;
};

// Narrows each unit to one char, which is right only for ASCII, as all the texts here are. A line
// feed becomes a backslash and an n, so an alert stays on one line in the expected strings and in
// failure output.
std::string utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c == u'\n' ? std::string("\\n") : std::string(1, char(c));
    return out;
}

// Builds the line in the same form as run() does, since both lists are compared with the same
// expected alerts. The suffix for an alert already visible appears in no expected string, so
// announcing too late fails the comparison.
void Listener::documentPasswordValidationShowsAlert(ZVDocumentPasswordValidator&, ZVAlertView& alert)
{
    std::string line = utf8(alert.context()) + " \"" + utf8(alert.title()) + "\" \"" + utf8(alert.message()) + "\"";
    for (int i = 0; i < alert.numberOfButtons(); ++i)
        line += " " + utf8(alert.buttonTitleAtIndex(i));
    told.push_back(line + (alert.isVisible() ? " (shown already)" : ""));
}

class PasswordValidation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        // mkdtemp writes the final name into the string's own buffer, so dir is taken from it only
        // after the call succeeded.
        std::string tmpl = zvtest::tempPattern("zvflow");
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        std::ofstream(dir + "/doc") << "x";
    }
    // The order matters: the window goes first, then settle() runs what is still pending while the
    // virtual clock is installed, and only then is the clock taken out. It is a member of the
    // fixture and must not stay installed after its destruction.
    void TearDown() override
    {
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        settle();
        pf::Clock::install(nullptr);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // Advances the virtual clock by 10 steps of 0.5, five seconds in all, without waiting for real
    // time. Work started in one round can thus finish in a later one, and the last run handles
    // what the final step made due.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            clock.advance(0.5);
        }
        pf::RunLoop::main().runUntilIdle();
    }
    // Returns the first visible alert in window order, or null when none is left, which is what
    // ends the loop in run().
    static ZVAlertView* shownAlert()
    {
        // A panel lies in the turned view of its window.
        for (pf::Window* w : pf::Window::windows())
            if (!w->isHidden())
                for (const auto& turned : w->subviews())
                    for (const auto& v : turned->subviews())
                        if (auto* a = dynamic_cast<ZVAlertView*>(v.get()))
                            if (a->isVisible())
                                return a;
        return nullptr;
    }
    // Runs the validation answering each alert from the script: a text is
    // typed into the prompt and the Done key pressed ("" too); "cancel"
    // taps Cancel; "button N" taps that button; "background" sends the
    // application to the background. Returns the alerts seen.
    std::vector<std::string> run(FlowDocument& doc, std::vector<std::string> answers, Listener& listener)
    {
        std::vector<std::string> seen;
        // The listener belongs to the caller, so the reference gets a deleter that does nothing.
        // The validator must therefore be released before the listener and the document go away.
        validator = pf::make<ZVDocumentPasswordValidator>(&doc, pf::Ref<Listener>(&listener, [](Listener*) {}));
        validator->startValidation();
        settle();
        size_t next = 0;
        while (ZVAlertView* alert = shownAlert())
        {
            std::string line = utf8(alert->context()) + " \"" + utf8(alert->title()) + "\" \"" +
                               utf8(alert->message()) + "\"";
            for (int i = 0; i < alert->numberOfButtons(); ++i)
                line += " " + utf8(alert->buttonTitleAtIndex(i));
            seen.push_back(line);
            // The alert is recorded before this check, so one that the script did not foresee
            // still shows up in the comparison. The limit of 20 stops a validation that keeps
            // asking again.
            if (next >= answers.size() || seen.size() > 20)
                break;
            const std::string answer = answers[next++];
            // Null for the plain alerts. A text answer does nothing on those, so the same alert is
            // recorded again in the next pass and the lists differ.
            auto* prompt = dynamic_cast<ZVDocumentPasswordPrompt*>(alert);
            // Cancel is button 0 on both the prompt and the wrong password alert. For the others
            // the index follows the seven characters of "button ", so "button 1" on the wrong
            // password alert taps Retry.
            if (answer == "cancel")
                alert->buttons()[0]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
            else if (answer.rfind("button ", 0) == 0)
                alert->buttons()[std::stoi(answer.substr(7))]->sendActionsForControlEvents(
                    pf::ControlEventTouchUpInside);
            else if (answer == "background")
                pf::Application::shared().enterBackground();
            else if (prompt)
            {
                EXPECT_TRUE(prompt->secureTextField()->isFirstResponder()) << "the field takes the keys";
                prompt->setSecureText(std::u16string(answer.begin(), answer.end()));
                // Takes the path of the keyboard's Done key, not a tap on the Done button.
                prompt->textFieldShouldReturn(*prompt->secureTextField());
            }
            settle();
        }
        return seen;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<ZVDocumentPasswordValidator> validator;
    std::string dir;
};

// The expected lines have the form made in run(): context, quoted title, quoted message, then the
// button titles in index order.
const std::string kPrompt = "DocumentOpenPasswordAlertViewContext \"Restricted\" \"Access to open the file is "
                            "encrypted.  Enter password to open file.\\n\\n\" Cancel Done";
const std::string kWrong =
    "IncorrectDocumentOpenPasswordAlertViewContext \"Restricted\" \"The password is incorrect. Please try again.\" "
    "Cancel Retry";
const std::string kNotice = "DocumentModifySaveAsAlertViewContext \"Restricted\" \"Write access to the file is "
                            "restricted.  To save your edits, select Save As option.\" OK";

// Runs each case with a new document and listener. In "wrong, retry, right", "nope" brings the
// wrong password alert, "button 1" the prompt again, "secret" the notice, and "button 0" closes it
// and ends the validation.
TEST_F(PasswordValidation, Flows)
{
    struct Case
    {
        const char* name;
        bool encrypted;
        bool modify;
        std::u16string password;
        // Paired by position with the alerts: each answer is given to the alert of the same index.
        std::vector<std::string> answers;
        std::vector<std::string> alerts;
        // Going to the background counts as a refusal on the prompt and on the wrong password
        // alert, but not on the notice, where opening is already settled.
        bool openAllowed;
        bool readOnly;
    } cases[] = {
        {"unprotected", false, false, u"secret", {}, {}, true, false},
        {"right at once", true, false, u"secret", {"secret", "button 0"}, {kPrompt, kNotice}, true, true},
        {"wrong, retry, right",
         true,
         false,
         u"secret",
         {"nope", "button 1", "secret", "button 0"},
         {kPrompt, kWrong, kPrompt, kNotice},
         true,
         true},
        {"empty by the Done key", true, false, u"", {"", "button 0"}, {kPrompt, kNotice}, true, true},
        {"cancel on the prompt", true, false, u"secret", {"cancel"}, {kPrompt}, false, false},
        {"cancel after a wrong one", true, false, u"secret", {"x", "cancel"}, {kPrompt, kWrong}, false, false},
        {"modify password only", false, true, u"", {"button 0"}, {kNotice}, true, true},
        {"background on the prompt", true, false, u"secret", {"background"}, {kPrompt}, false, false},
        {"background on the wrong one", true, false, u"s", {"x", "background"}, {kPrompt, kWrong}, false,
         false},
        {"background on the notice", false, true, u"", {"background"}, {kNotice}, true, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // A background case leaves the application in the background, which must not carry over
        // into the next case.
        pf::Application::shared().reset();
        FlowDocument doc;
        doc.encrypted = k.encrypted;
        doc.modifyProtected = k.modify;
        doc.password = k.password;
        ASSERT_TRUE(doc.OpenFile(dir + "/doc"));
        Listener listener;
        EXPECT_EQ(run(doc, k.answers, listener), k.alerts);
        // Every alert, the prompt among them, is told before it shows, so
        // that the shell logs it as it logs every other alert.
        EXPECT_EQ(listener.told, k.alerts);
        // Exactly one completion is due, however many alerts were shown and whichever way the
        // validation ended.
        EXPECT_EQ(listener.completions, 1);
        EXPECT_EQ(listener.openAllowed, k.openAllowed);
        EXPECT_EQ(doc.readOnly(), k.readOnly);
        // The validator refers to the document and the listener, both local to this pass, so it is
        // released before they are destroyed.
        validator.reset();
    }
}

TEST_F(PasswordValidation, PromptFieldFollowsPresentationAndKeyboard)
{
    auto prompt = ZVDocumentPasswordPrompt::create(u"T", u"M\n\n", pf::Weak<pf::AlertViewDelegate>(), u"Cancel",
                                                   u"Done");
    EXPECT_EQ(prompt->secureTextField()->frame().w, 260);
    EXPECT_TRUE(prompt->secureTextField()->isSecureTextEntry());
    prompt->show();
    settle();
    const pg::Rect f = prompt->secureTextField()->frame();
    EXPECT_EQ(f.x, 12);
    // Measured from the bottom edge, so the field moves with the height that the message gives the
    // prompt.
    EXPECT_EQ(f.y, prompt->bounds().h - 28 - 64);
    EXPECT_TRUE(prompt->secureTextField()->isFirstResponder());
    ASSERT_TRUE(pf::Keyboard::shared().isVisible());
    // Centred in what the keyboard and the status bar leave.
    pf::View* parent = prompt->superview();
    const double bar = pf::Application::shared().statusBarFrame().h;
    // One point is kept free below the status bar, and none when there is no bar. With a bar of
    // 20, a keyboard of 216 and a height of 480, the centre is 21 + (480 - 216 - 21) / 2 = 142.5.
    const double expected = bar + (bar > 0 ? 1 : 0);
    const double keyboard = pf::Keyboard::shared().frame().h;
    EXPECT_DOUBLE_EQ(prompt->center().y,
                     parent->bounds().y + expected + (parent->bounds().h - keyboard - expected) / 2);
    prompt->dismissWithClickedButtonIndex(0, false);
    settle();
    EXPECT_FALSE(prompt->secureTextField()->isFirstResponder());

    // The interface turned to landscape: the prompt turns with it, and with
    // less room above the keyboard than its height its top stays below the
    // status bar (it kept its portrait frame, and then its top was cut).
    pf::Application::shared().setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    auto turned = ZVDocumentPasswordPrompt::create(u"T", u"M\n\n", pf::Weak<pf::AlertViewDelegate>(), u"Cancel",
                                                   u"Done");
    turned->show();
    settle();
    ASSERT_TRUE(turned->superview());
    // The screen is 320 by 480, so the parent's width of 480 shows that it was turned to
    // landscape.
    EXPECT_EQ(turned->superview()->bounds().w, 480);
    EXPECT_EQ(pf::Keyboard::shared().frame().w, 162); // along the screen's right edge
    const pg::Rect onScreen = turned->convertRectToView(turned->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(onScreen.h, 284); // turned
    // The room left is 320 - 162 - 21 = 137 high. Plain centring would push the top of a taller
    // prompt above 21, so the top has to be held there. The small tolerance allows for rounding.
    EXPECT_GE(turned->frame().y, 21 - 1e-9);
    turned->dismissWithClickedButtonIndex(0, false);
    settle();
}

} // namespace password_validation_test
