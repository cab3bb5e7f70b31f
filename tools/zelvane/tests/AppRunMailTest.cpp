// zelvane app-run's mail: the send-mail dialog opened by the root
// navigation for documents of Documents, addresses typed into the token
// fields, completions from the address book, the people picker, Cc and Bcc
// folding, the alerts of the address checks and what the relay stand-in
// receives; whole logs (the launch's lines left out).
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace app_run_mail_test {

// Drives the app-run command through whole scripts of mail steps and compares the log, the error
// text and the mail received with exact expectations. A test builds one MailRun, which sets up a
// home folder in a temporary directory, and passes a script to run, which writes it to a file,
// runs the program on it and keeps a filtered log in out. The unfiltered result comes back to the
// caller, who judges status and error text from it and the dialog's behaviour from out. Scripts
// share a common opening that launches the application before the first mail step, since mail
// steps are refused without it.
struct MailRun
{
    // Declared before home, whose initializer reads dir.path; members are initialized in the order
    // of declaration, so swapping the two would read a path not yet built.
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    // The filtered log of the latest run only; the untouched text stays in the result that run
    // returns.
    std::string out;

    MailRun()
    {
        // Sets the variable in the test process itself and replaces a value already there, so it
        // stays set for later tests of the same process.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(home);
    }
    // The log without the launch's lines, the Wi-Fi server's, the toolbar's
    // and the windows'.
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the program starts to read it.
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        std::string line;
        // The caret ties each alternative to the start of a line, so a mail line that merely
        // mentions a viewer is kept. A new kind of log line that begins with one of these words
        // would vanish from the comparisons without a failure.
        const std::regex dropped(R"(^(viewer: |launch: |storage services|repositories|window: shown|process: start|wifi server: |toolbar: |home: status bar|system version))");
        // Needed because one MailRun may run several scripts, as BadLines does; without it the
        // logs would pile up.
        out.clear();
        while (std::getline(lines, line))
            if (!std::regex_search(line, dropped))
                out += line + "\n";
        return r;
    }
    // Takes the path as given, not relative to home. A file that can't be opened gives an empty
    // string, so a mail that never arrived shows up as a failed search in the caller.
    std::string read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

const char* const kStart = "set-system-version 6.1\n"
                           "launch\n"
                           "write Documents/Report.txt \"hello\"\n"
                           "contacts add \"Jane Doe\" jane@work.example:work jane@home.example:home\n"
                           "contacts add \"Jo Smith\" jo@x.example\n";

// A mail composed and sent: a completion chosen, an address typed, a
// token selected and removed by Delete, the sender typed (Cc and Bcc come
// out, then fold away again at the subject); the stand-in receives the
// fields.
TEST(AppRunMail, ComposedWithCompletionsAndSentToTheRelay)
{
    MailRun app;
    std::filesystem::create_directories(app.dir.path + "/mails");
    // Has to be alive before the script runs, since its address goes into the script, and it stays
    // so until the test ends, which covers the send.
    RvStandIn standIn({"--mail-dir", app.dir.path + "/mails"});
    const HostResult r = app.run(std::string(kStart) + "mail server " + standIn.base() + "\n" +
                                 "mail compose Report.txt\n"
                                 "tick 1\n"
                                 "type \"ja\"\n"
                                 "mail show\n"
                                 "mail pick 1\n"
                                 "type \"bob@x.example\"\n"
                                 "key Return\n"
                                 "type \"wrong@x.example\"\n"
                                 "key Return\n"
                                 "key Backspace\n"
                                 "mail show\n"
                                 "key Backspace\n"
                                 "mail field from\n"
                                 "tick 1\n"
                                 "mail show\n"
                                 "type \"me@x.example\"\n"
                                 "mail field subject\n"
                                 "tick 1\n"
                                 "mail show\n"
                                 "mail tap send\n"
                                 "mail wait\n"
                                 "tick 1\n"
                                 "defaults kEmailViewFromAddressPreferenceKey\n");
    ASSERT_EQ(0, r.status) << r.out << r.err;
    std::string log = app.out;
    for (size_t at = log.find(standIn.base()); at != std::string::npos; at = log.find(standIn.base()))
        log.replace(at, standIn.base().size(), "SERVER");
    // Lines with tokens parted by spaces report a change, those with commas come from "mail show".
    // The star marks the selected token. Collapsed, Cc and Bcc share one position under To (38);
    // expanded, Bcc moves to 76. With completions out the scroll view is 30 high and the list
    // starts at 44 + 30 = 74, ending at 244, where the 200-high scroll view also ends.
    EXPECT_EQ(log, R"LOG(write: Documents/Report.txt 5 bytes
contacts: added "Jane Doe" with 2 addresses
contacts: added "Jo Smith" with 1 address
mail: server SERVER
mail compose: YES
mail: dialog shown
mail: to none
mail: cc none
mail: bcc none
mail: from "", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc collapsed
mail: field to active frame 0 0 320 38, summary "", tokens none, entry shown focused
mail: field cc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field from placeholder
mail: scroll view 0 44 320 30
mail: completions 0 74 320 170
  "Jane Doe" "jane@work.example" work
  "Jane Doe" "jane@home.example" home
mail: to "jane@home.example"
mail: to "jane@home.example" "bob@x.example"
mail: to "jane@home.example" "bob@x.example" "wrong@x.example"
mail: to "jane@home.example", "bob@x.example", "wrong@x.example"
mail: cc none
mail: bcc none
mail: from "", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc collapsed
mail: field to active frame 0 0 320 108, summary "", tokens "jane@home.example" "bob@x.example" "wrong@x.example"*, entry hidden focused
mail: field cc frame 0 108 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 108 320 38, summary "", tokens none, entry hidden
mail: field from placeholder
mail: scroll view 0 44 320 200
mail: completions hidden
mail: to "jane@home.example" "bob@x.example"
mail: to "jane@home.example", "bob@x.example"
mail: cc none
mail: bcc none
mail: from "", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc expanded
mail: field to frame 0 0 320 38, summary "jane@home.example and 1 more...", tokens "jane@home.example" "bob@x.example", entry hidden
mail: field cc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 76 320 38, summary "", tokens none, entry hidden
mail: field from focused
mail: scroll view 0 44 320 200
mail: completions hidden
touch: single tap on TextField
mail: to "jane@home.example", "bob@x.example"
mail: cc none
mail: bcc none
mail: from "me@x.example", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc collapsed
mail: field to frame 0 0 320 38, summary "jane@home.example and 1 more...", tokens "jane@home.example" "bob@x.example", entry hidden
mail: field cc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field from placeholder
mail: scroll view 0 44 320 200
mail: completions hidden
mail send to="jane@home.example;bob@x.example" cc="" bcc="" from="me@x.example" subject="File - Report.txt"
progress "Mailing Report.txt" 0 cancel=1
progress-hide
sound MailSentSound
mail wait: done
touch: single tap on Button
defaults kEmailViewFromAddressPreferenceKey = "me@x.example"
process: ended with the script
)LOG") << log;
    const std::string json = app.read(app.dir.path + "/mails/mail-1.json");
    EXPECT_NE(std::string::npos, json.find("\"to\": \"jane@home.example;bob@x.example\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"from\": \"me@x.example\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"keyok\": true")) << json;
}

// The address checks: a missing To (the focus goes to To after OK), a
// missing sender (to From), an invalid Bcc address; the people picker's
// second address; Cancel closes the dialog.
TEST(AppRunMail, AlertsPeoplePickerAndCancel)
{
    MailRun app;
    // Picker row 0 chooses Jane Doe and row 1 then her second address. The sender is typed without
    // a "mail field from" line, so the text lands there only if the alert's OK moved the focus.
    // The last "mail show" is meant to fail, as proof that Cancel closed the dialog.
    const HostResult r = app.run(std::string(kStart) +
                                 "mail compose Report.txt\n"
                                 "tick 1\n"
                                 "mail tap send\n"
                                 "tick 1\n"
                                 "press \"OK\"\n"
                                 "tick 1\n"
                                 "mail contact to\n"
                                 "tick 1\n"
                                 "mail picker 0\n"
                                 "tick 1\n"
                                 "mail picker 1\n"
                                 "tick 1\n"
                                 "mail tap send\n"
                                 "tick 1\n"
                                 "press \"OK\"\n"
                                 "tick 1\n"
                                 "mail show\n"
                                 "type \"me@x.example\"\n"
                                 "mail field bcc\n"
                                 "tick 1\n"
                                 "type \"not-an-address\"\n"
                                 "key Return\n"
                                 "mail tap send\n"
                                 "tick 1\n"
                                 "press \"OK\"\n"
                                 "tick 1\n"
                                 "mail show\n"
                                 "mail tap cancel\n"
                                 "tick 1\n"
                                 "mail show\n");
    EXPECT_NE(0, r.status);
    // The first send lacks both To and sender, yet only the To alert appears, so the checks run in
    // that order. A malformed address still becomes a token on Return and is refused only at
    // sending. After that alert no field is focused and the scroll view reaches 44 + 416 = 460
    // instead of 244.
    EXPECT_EQ(app.out, R"LOG(write: Documents/Report.txt 5 bytes
contacts: added "Jane Doe" with 2 addresses
contacts: added "Jo Smith" with 1 address
mail compose: YES
mail: dialog shown
alert: "To Address Required" "A valid email address must be entered in the To field." buttons "OK"
touch: single tap on Button
press: "OK"
touch: single tap on Button
touch: single tap on Button
touch: single tap on View
mail: to "jane@home.example"
mail: dialog shown
touch: single tap on View
alert: "From Address Required" "A valid email address must be entered in the From field." buttons "OK"
touch: single tap on Button
press: "OK"
touch: single tap on Button
mail: to "jane@home.example"
mail: cc none
mail: bcc none
mail: from "", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc expanded
mail: field to frame 0 0 320 38, summary "jane@home.example", tokens "jane@home.example", entry hidden
mail: field cc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 76 320 38, summary "", tokens none, entry hidden
mail: field from focused
mail: scroll view 0 44 320 200
mail: completions hidden
touch: single tap on EmailAddressView
mail: bcc "not-an-address"
alert: "Invalid Address" ""not-an-address" is not a valid email address. Please correct the address and try again." buttons "OK"
touch: single tap on Button
press: "OK"
touch: single tap on Button
mail: to "jane@home.example"
mail: cc none
mail: bcc "not-an-address"
mail: from "me@x.example", subject "File - Report.txt", attachment "Report.txt"
mail: cc and bcc expanded
mail: field to frame 0 0 320 38, summary "jane@home.example", tokens "jane@home.example", entry hidden
mail: field cc frame 0 38 320 38, summary "", tokens none, entry hidden
mail: field bcc frame 0 76 320 38, summary "not-an-address", tokens "not-an-address", entry hidden
mail: field from
mail: scroll view 0 44 320 416
mail: completions hidden
mail cancel
touch: single tap on Button
process: ended with the script
)LOG") << app.out;
    // Pins the failure to the intended line: five lines of the common opening plus the thirtieth
    // of this script make 35. Adding or removing a step changes the number.
    EXPECT_NE(std::string::npos, r.err.find("s.txt:35: no send-mail dialog is open (mail compose first)")) << r.err;
}

// Cc and Bcc out, the dialog scrolled down by a drag, the message tapped:
// the fields fold away and move the message up; the typed text's line is
// within the scroll view's visible part.
TEST(AppRunMail, TypedMessageShowsAfterTheFieldsFold)
{
    MailRun app;
    // Focusing the sender brings Cc and Bcc out, and the drag from 230 up to 60 scrolls the
    // content by hand before the message is tapped. Without that scroll the case of a stale scroll
    // position would not arise.
    const HostResult r = app.run(std::string(kStart) +
                                 "mail compose Report.txt\ntick 1\nmail field from\ntick 1\n"
                                 "drag 160 230 160 60\ntick 2\nmail field message\ntick 1\n"
                                 "type \"Hello\"\ntick 1\nprint tree\n");
    ASSERT_EQ(0, r.status) << r.out << r.err;
    // The matches point into app.out, so it must not be changed or run again until the numbers
    // below are read.
    std::smatch scroll, message;
    // Captures the scroll view's height and its vertical scroll origin.
    ASSERT_TRUE(std::regex_search(app.out, scroll,
                                  std::regex(R"(ScrollView compose frame 0 44 320 (\d+) origin 0 ([\d.]+) )")))
        << app.out;
    // A dot doesn't match a line break, so the frame and "Hello" must be on the same line of the
    // tree.
    ASSERT_TRUE(std::regex_search(app.out, message, std::regex(R"(TextView message frame 0 ([\d.]+) 320 \d+ .*"Hello")")))
        << app.out;
    // Together they give the visible band in content coordinates, from top to top + height.
    const double height = std::stod(scroll[1]), top = std::stod(scroll[2]);
    // The first line of the message, below the text view's 8-point margin.
    const double line = std::stod(message[1]) + 8;
    EXPECT_GE(line, top) << app.out;
    // Counts 18 points for the line of text. For example, a text view at 200 has its line from 208
    // to 226, which fits a band from 30 to 230 but not one from 30 to 220.
    EXPECT_LE(line + 18, top + height) << app.out;
}

// Scripts with a wrong mail line end with status 2 and a message naming the script's line and the
// reason.
TEST(AppRunMail, BadLines)
{
    // Shared by the cases: each run overwrites the script file, while the home folder carries
    // over.
    MailRun app;
    struct Case
    {
        const char* script;
        // Begins at the script's file name, because the directory before it is a temporary one.
        const char* message;
    } cases[] = {
        {"launch\nmail compose ../etc/passwd\n", "s.txt:2: '../etc/passwd': give a path inside Documents"},
        {"launch\nmail compose Missing.doc\n", "s.txt:2: no document Missing.doc"},
        {"launch\nmail show\n", "s.txt:2: no send-mail dialog is open (mail compose first)"},
        {"mail compose A.doc\n", "s.txt:1: mail needs a running application (launch first)"},
        {"launch\nmail server ftp:/x\n", "s.txt:2: mail server ftp:/x: not SCHEME://HOST[:PORT]"},
    };
    for (const Case& c : cases)
    {
        const HostResult r = app.run(c.script);
        EXPECT_EQ(2, r.status) << c.script;
        // Position 0 means the error text starts with the program's name, not just that it
        // contains it.
        EXPECT_EQ(0u, r.err.find("zelvane: ")) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
    }
}

} // namespace app_run_mail_test
