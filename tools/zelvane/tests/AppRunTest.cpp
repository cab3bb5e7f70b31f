// zelvane app-run: the suite's launch, URLs, alerts, the passcode screen, the
// manual server settings and the window, driven by scripts whose whole log
// is compared; the pictures of the home window and the lock screen against
// the committed references.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app_run_test {

// Hands the path back so that a call can stand inside an argument list, as in AppRun::run. An
// existing file is replaced. The folder must exist already, since the stream creates the file and
// not its parents; the part file test makes its folders first for this reason.
std::string writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is returned to a caller that opens it at once.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file that is missing or can't be opened gives an empty string, the same as an empty file.
// ManualServerSettings counts on this to tell whether an error file was made.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Part of every expected launch, whichever version or server it has. The logs are compared as
// text, so the order of these lines matters as much as their content: a viewer registered in
// another place fails the tests that include launch().
const char* const kViewers =
    "viewer: rOza_TabulorViewController for com.microsoft.excel.xls\n"
    "viewer: rOza_TabulorViewController for org.openxmlformats.spreadsheetml.sheet\n"
    "viewer: rOza_ScribentViewController for com.microsoft.word.doc\n"
    "viewer: rOza_ScribentViewController for org.openxmlformats.wordprocessingml.document\n"
    "viewer: rOza_ScribentViewController for public.plain-text\n"
    "viewer: rOza_PrezmoViewController for com.microsoft.powerpoint.ppt\n"
    "viewer: rOza_PrezmoViewController for com.microsoft.powerpoint.plugin\n"
    "viewer: rOza_PrezmoViewController for org.openxmlformats.presentationml.presentation\n"
    "viewer: rOza_PrezmoViewController for org.openxmlformats.presentationml.slideshow\n"
    "viewer: ImageViewerController for public.jpeg\n"
    "viewer: ImageViewerController for com.compuserve.gif\n"
    "viewer: ImageViewerController for public.png\n"
    "viewer: ImageViewerController for public.tiff\n"
    "viewer: ImageViewerController for com.microsoft.bmp\n"
    "viewer: ImageViewerController for com.microsoft.ico\n";

// The launch up to the version check, in the order of its steps.
std::string launch(bool firstRun, const std::string& version, const std::string& server = "default")
{
    // The word "default" stands for the standard server line; any other value goes in as it is, so
    // it must bring its own line end. The version is the end of a line: "new version 1.0" gives
    // "launch: settings version 1, new version 1.0". A first run adds one line between the toolbar
    // and the viewers.
    return std::string("process: start\n"
                       "launch: temporary folder cleaned\n"
                       "launch: status bar style 2\n"
                       "launch: bundles StowboxRes SharedRes RVServerConnectRes ZelvaneRes\n") +
           (server == "default" ? "launch: server settings default, https://storage.zelvane.invalid\n" : server) +
           "storage services: catalogue of 0 services\n"
           "repositories: local\n"
           "launch: settings version 1, " +
           version + "\n" + "toolbar: shown\n" + (firstRun ? "launch: first run\n" : "") + kViewers + "window: shown\n";
}

// Kept out of launch() because other lines can come before it: the system version line, the alert
// for an old system, or the whole passcode exchange.
const char* const kComplete = "launch: complete\n";
// Transfers are off until the user turns them on: the server is made, not
// started.
const char* const kServer = "launch: idle timer enabled\n"
                            "wifi server: serving Documents\n";

// One application root for one test. The home folder outlives a kill inside a script, so a later
// launch finds the defaults and documents of the earlier one; a test that needs a fresh start
// makes a new AppRun.
struct AppRun
{
    // Must stay the first member: home and out are built from its path, and members are
    // initialised in the order of their declaration.
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";

    // Replaces any value already set, so the text in the pictures is drawn with the fonts of the
    // test data and not with those of the machine. It has to be in place before a host runs.
    AppRun() { setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1); }

    // The script lies beside the home folder, not in it, so it never shows in a listing of the
    // application's files. Its name is part of the host's error messages, which
    // BadLinesEndWithOneLine compares as "s.txt:2: ...".
    HostResult run(const std::string& script, const std::string& name = "s.txt")
    {
        return runHost({"app-run", writeFile(dir.path + "/" + name, script), "--home", home, "--out", out, "--stand-in-viewers"});
    }
};

// Three launches on one home folder cover the three ways a version can be met: first run with 1.0,
// a new version 1.1 over the old data, then 1.1 again. Only the first prints the first run line,
// as PerformFirstRunOps is stored as NO by then.
TEST(AppRun, FirstLaunchSamplesAndRelaunch)
{
    AppRun app;
    const HostResult r = app.run("set-system-version 6.1.0\nlaunch\nls Documents\ndefaults\nkill\n"
                                 "set-version 1.1\nlaunch\nkill\nlaunch\nprint log\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // "system version: 6.1.0" is the echo of the script's command, while "launch: system version
    // 6.1.0" comes from the launch itself. Both are expected, the second once for each launch.
    EXPECT_EQ(r.out, "system version: 6.1.0\n" + launch(true, "new version 1.0") +
                         "launch: system version 6.1.0\n" + kComplete + kServer +
                         "ls Documents: 2 entries\n"
                         "  Budget.xls 5632\n"
                         "  Welcome.txt 134\n"
                         "defaults: 12 keys\n"
                         // The older account store read once (its two
                         // defaults registered) and the accounts' flags.
                         "  AccountPreferencesHaveBeenMigrated = YES\n"
                         "  Accounts = <array of 0>\n"
                         "  Accounts_NextSerialNumber = 1001\n"
                         // Transfers off from the first launch on, written
                         // to the file; the user name's default registered.
                         "  FileTransfers_Enabled = NO\n"
                         "  FileTransfers_Username = \"Zelvane\"\n"
                         "  LastSettingsVersionKey = 1\n"
                         "  NewPresentationFileFormatPreferencesKey = \"com.microsoft.powerpoint.ppt\"\n"
                         "  NewWordFileFormatPreferencesKey = \"com.microsoft.word.doc\"\n"
                         "  NewXlsFileFormatPreferencesKey = \"com.microsoft.excel.xls\"\n"
                         "  PerformFirstRunOps = NO\n"
                         "  RemoteRepositoriesManager.StorageServicesPersistentRetainCountInitialized = YES\n"
                         "  ZVLastAppVersionKey = \"1.0\"\n"
                         "process: killed\n"
                         "bundle version: 1.1\n" +
                         launch(false, "new version 1.1") + "launch: system version 6.1.0\n" + kComplete + kServer +
                         "process: killed\n" + launch(false, "same version 1.1") + "launch: system version 6.1.0\n" +
                         kComplete + kServer +
                         "recorded: status bar style 2, idle timer enabled, network indicator hidden\n"
                         "recorded: sounds none\n"
                         "process: ended with the script\n");
    // The samples are the bundle's bytes.
    for (const char* name : {"Budget.xls", "Welcome.txt"})
    {
        // The listing above proves only names and sizes. cmp ends with 0 only for equal bytes, and
        // it runs after all three launches, so it also shows that the later ones left the samples
        // alone.
        const HostResult same =
            runProgram("/usr/bin/cmp", {ZV_SOURCE_DIR "/apps/shell/resources/ZelvaneRes.bundle/doc/" + std::string(name),
                                        app.home + "/Documents/" + name});
        EXPECT_EQ(same.status, 0) << name << same.out;
    }
}

// The part files a killed download or copy left among the documents go at
// the launch, and so does the part folder of a folder copy the Wi-Fi server
// was making when the application was killed, with all it holds (a link in
// it goes as a link, its target stays). A user's own dot files and folders,
// a part file its writer (another process) still holds, and a part folder
// held so with its contents, stay.
TEST(AppRun, LaunchRemovesThePartFilesThatNoWriterHolds)
{
    AppRun app;
    const std::string docs = app.home + "/Documents";
    // The names cover a download with and without a document name in it, a copy, and upload
    // folders, at the top and in nested folders. For the uploads it is the folder that bears the
    // mark; the files inside have plain names and must go with it.
    const std::vector<std::string> stale = {"/.zv-download-report.Ab12Cd.doc", "/Sub/.zv-download-0123456789abcdef",
                                            "/Sub/Deeper/.zv-copy-6f1c2a", "/.zv-upload-left/a.txt",
                                            "/.zv-upload-left/Deep/b.txt", "/Sub/.zv-upload-left2/c.txt"};
    // Near misses of the names above. ".zv-downloads.txt" and ".zv-uploads" go on with an "s"
    // where a part name has a "-", and ".report.Ab12Cd.doc" has the ending of a part file without
    // its prefix. The two "held" names do match and are spared only by their locks.
    const std::vector<std::string> kept = {"/.notes", "/Sub/.report.Ab12Cd.doc", "/Sub/.zv-downloads.txt",
                                           "/Sub/.zv-download-held", "/Sub/.zv-upload-held/Deep/d.txt",
                                           "/.zv-uploads/e.txt", "/Outside.txt"};
    // Makes the parents too, Documents among them, so the application finds its documents folder
    // there before its first launch.
    for (const char* folder : {"/Sub/Deeper", "/.zv-upload-left/Deep", "/Sub/.zv-upload-left2",
                               "/Sub/.zv-upload-held/Deep", "/.zv-uploads"})
        std::filesystem::create_directories(docs + folder);
    for (const std::string& name : stale)
        writeFile(docs + name, "partial");
    for (const std::string& name : kept)
        writeFile(docs + name, "kept");
    // If the clean-up followed links, it would reach Outside.txt through this one; that file is in
    // the kept list, so the loss would show there.
    ASSERT_EQ(0, ::symlink((docs + "/Outside.txt").c_str(), (docs + "/.zv-upload-left/Deep/link").c_str()));
    // The lock belongs to this open file, so an attempt to lock the same file through another open
    // fails while it is held. O_CLOEXEC keeps the descriptor out of programs started from here.
    const int held = ::open((docs + "/Sub/.zv-download-held").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX));
    // Only the folder is locked, not Deep/d.txt inside it, so that file stays only if the clean-up
    // leaves a held folder alone as a whole.
    const int heldFolder = ::open((docs + "/Sub/.zv-upload-held").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(heldFolder, 0);
    ASSERT_EQ(0, ::flock(heldFolder, LOCK_EX));
    // Both locks must be held for the whole of this run; they are given up only after the host has
    // returned.
    const HostResult r = app.run("set-system-version 6.1\nlaunch\n");
    ::close(held);
    ::close(heldFolder);
    // Stands after the closes because a failed ASSERT leaves the test at once and would skip them.
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(docs + name)) << name;
    // The emptied folders have to go as well, not just the files listed as stale. symlink_status
    // looks at the name itself and doesn't follow a link.
    for (const char* folder : {"/.zv-upload-left", "/Sub/.zv-upload-left2"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(docs + folder))) << folder;
    for (const std::string& name : kept)
        EXPECT_EQ("kept", readFile(docs + name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(docs + "/Sub"));
}

TEST(AppRun, SamplesNeverReplaceAFileAndTheTemporaryFolderIsCleaned)
{
    AppRun app;
    // Both files are written before the launch, so the launch meets them as leftovers of an
    // earlier time. "mine" has 4 bytes against the sample's 134, so the listed size tells whose
    // file it is; Budget.xls isn't there and must still be copied.
    const HostResult r = app.run("write Documents/Welcome.txt \"mine\"\n"
                                 "write \"Library/Application Support/Zelvane/TemporaryFiles/old.tmp\" \"x\"\n"
                                 "set-system-version 6.1\nlaunch\nls Documents\n"
                                 "ls \"Library/Application Support/Zelvane/TemporaryFiles\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ls Documents: 2 entries\n  Budget.xls 5632\n  Welcome.txt 4\n"), std::string::npos) << r.out;
    // Removed with its content; the next request for it makes it again.
    EXPECT_NE(r.out.find("TemporaryFiles: no folder\n"), std::string::npos) << r.out;
}

TEST(AppRun, SystemVersionCheck)
{
    // The numbers must be compared as numbers: as text, "10.0" would sort before "3.0" and be
    // refused. A version without a minor part is accepted or refused by its major part alone, as
    // "6" and "2" show, and a text without a number fails.
    struct Case
    {
        const char* version;
        bool passes;
    } cases[] = {{"2.2.1", false}, {"3.0", true}, {"10.0", true}, {"6", true}, {"2", false}, {"abc", false}};
    for (const Case& c : cases)
    {
        AppRun app;
        const std::string set = *c.version ? std::string("set-system-version ") + c.version + "\n" : "";
        // Quit is pressed only where the alert is expected. With no alert shown, press is a script
        // error and the run would end with status 2.
        const HostResult r = app.run(set + "launch\ntick 1\n" + (c.passes ? "" : "press \"Quit\"\n") + "print log\n");
        ASSERT_EQ(r.status, 0) << c.version << r.err;
        const std::string alert = "alert: \"Unsupported System Version\" \"Zelvane requires iPhone OS version 3.0 or "
                                  "higher\" buttons \"Quit\"\n";
        // On a passing version the complete line follows the version line directly, which leaves
        // no room for an alert between them.
        if (c.passes)
            EXPECT_NE(r.out.find("launch: system version " + std::string(c.version) + "\n" + kComplete), std::string::npos)
                << c.version << r.out;
        else // The launch goes on while the alert shows; Quit ends the process.
            EXPECT_NE(r.out.find("window: shown\n" + alert + kComplete + kServer +
                                 "press: \"Quit\"\nalert answered: 0\nprocess: end 0\nprocess: ended, status 0\n"),
                      std::string::npos)
                << c.version << r.out;
    }
}

TEST(AppRun, URLsAndTheConflictAlert)
{
    AppRun app;
    // The answers in the log are the places of the buttons counted from 0: Resume gives 0 and Open
    // gives 1.
    const std::string conflict =
        "alert: \"File not saved\" \"You have a previous file open.  Opening a new file will cause unsaved changes to be "
        "lost.  Would you like to Resume with the previous file or Open the new file?\" buttons \"Resume\" \"Open\"\n";
    const std::string h = "file://" + app.home;
    // Files outside the documents folder are copied into its Inbox first.
    const HostResult r = app.run("set-system-version 6.1\n"
                                 "write Outside/Third.png \"png\"\nwrite Outside/Notes.txt \"notes\"\n"
                                 "launch \"" + h + "/Documents/Budget.xls\"\ntick 1\n"
                                 "url \"" + h + "/Documents/Welcome.txt\"\n"
                                 "url \"" + h + "/Outside/Third.png\"\n"
                                 "press \"Resume\"\n"
                                 "url \"" + h + "/Outside/Third.png\"\n"
                                 "press \"Open\"\ntick 1\nkill\n"
                                 // A launch with a recorded document reopens it first;
                                 // the URL then meets the alert.
                                 "launch\ntick 1\nurl \"" + h + "/Outside/Notes.txt\"\npress \"Open\"\ntick 1\n"
                                 "ls Documents/Inbox\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = "system version: 6.1\nwrite: Outside/Third.png 3 bytes\nwrite: Outside/Notes.txt 5 bytes\n" +
                             launch(true, "new version 1.0") + "launch: system version 6.1\n" + kComplete + kServer;
    // Budget.xls opens at once, as nothing else is open. Welcome.txt raises the alert, and
    // Third.png is dropped while it shows; Resume then discards Welcome.txt, which is never
    // opened. Third.png sent again raises the alert anew, and Open copies it to the Inbox and
    // replaces the viewer. After the kill the recorded Third.png comes back first, with its viewer
    // between the server line and the idle timer line, so kServer doesn't fit there.
    EXPECT_EQ(r.out, head +
                         "url: " + h + "/Documents/Budget.xls\n"
                         "open: " + h + "/Documents/Budget.xls\n"
                         "present rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls\n"
                         "viewer: slid in\n"
                         "url: " + h + "/Documents/Welcome.txt\n" +
                         conflict +
                         "url: " + h + "/Outside/Third.png\n"
                         "url: dropped, an alert is shown\n"
                         "press: \"Resume\"\n"
                         "alert answered: 0\n"
                         "url: " + h + "/Outside/Third.png\n" +
                         conflict +
                         "press: \"Open\"\n"
                         "alert answered: 1\n"
                         "open: " + h + "/Outside/Third.png\n"
                         "open: copied into Documents/Inbox/Third.png\n"
                         "viewer: torn down\n"
                         "present ImageViewerController public.png Documents/Inbox/Third.png\n"
                         // The tap on the alert's button, published 0.2 s on.
                         "touch: single tap on Button\n"
                         "viewer: slid in\n"
                         "process: killed\n" +
                         launch(false, "same version 1.0") + "launch: system version 6.1\n" + kComplete +
                         "restore reopen\n"
                         "wifi server: serving Documents\n"
                         "present ImageViewerController public.png Documents/Inbox/Third.png\n"
                         "launch: idle timer enabled\n"
                         "viewer: slid in\n"
                         "url: " + h + "/Outside/Notes.txt\n" +
                         conflict +
                         "press: \"Open\"\n"
                         "alert answered: 1\n"
                         "open: " + h + "/Outside/Notes.txt\n"
                         "open: copied into Documents/Inbox/Notes.txt\n"
                         "viewer: torn down\n"
                         "present rOza_ScribentViewController public.plain-text Documents/Inbox/Notes.txt\n"
                         "touch: single tap on Button\n"
                         "viewer: slid in\n"
                         "ls Documents/Inbox: 2 entries\n"
                         "  Notes.txt 5\n"
                         "  Third.png 3\n"
                         "process: ended with the script\n");
    // The file outside was copied, not moved: the original still has its content.
    EXPECT_EQ(readFile(app.home + "/Outside/Third.png"), "png");
}

TEST(AppRun, PasscodeScreenHoldsTheURLUntilTheRightCode)
{
    AppRun app;
    // The code is set in the first process and asked for only by the next launches. The second is
    // given a URL, then a wrong code and the right one; the third is left through the Cancel
    // button at 284, 42.
    const HostResult r = app.run("set-system-version 6.1\nlaunch\npasscode \"2468\"\nkill\n"
                                 "launch \"file://" + app.home + "/Documents/Budget.xls\"\n"
                                 "type \"1357\"\ntick 1\n"
                                 "type \"2468\"\ntick 1\nprint log\n"
                                 "kill\nlaunch\ntap 284 42\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Ends without kComplete, because the launch stops at the passcode screen.
    const std::string gate = launch(false, "same version 1.0") + "launch: system version 6.1\npasscode: screen shown\n";
    // The complete line and the opening of the document come only after "accepted"; the wrong code
    // brings neither. In the third launch Cancel ends the process with status 0, and the complete
    // line never appears.
    EXPECT_NE(r.out.find("passcode: set\nprocess: killed\n" + gate +
                         "url: file://" + app.home + "/Documents/Budget.xls\n"
                         "url: waits behind the passcode screen\n"
                         "passcode: 1 digits\npasscode: 2 digits\npasscode: 3 digits\npasscode: 4 digits\n"
                         "passcode: wrong, shake\n"
                         "passcode: 1 digits\npasscode: 2 digits\npasscode: 3 digits\npasscode: 4 digits\n"
                         "passcode: accepted\n" +
                         kComplete +
                         "open: file://" + app.home + "/Documents/Budget.xls\n"
                         // The custody's lock starts the Wi-Fi server first.
                         "wifi server: serving Documents\n"
                         "present rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls\n"
                         "launch: idle timer enabled\n"
                         "passcode: screen closes\n"
                         "viewer: slid in\n"
                         "recorded: status bar style 2, idle timer enabled, network indicator hidden\n"
                         "recorded: sounds 4095\n"
                         "process: killed\n" +
                         gate + "passcode: cancel\nprocess: end 0\npasscode: screen closes\nprocess: ended, status 0\n"),
              std::string::npos)
        << r.out;
    // Neither the defaults nor the secret store hold the code.
    for (const char* file : {"/Library/Preferences/defaults.zva", "/Library/Keychain/items.zvk"})
        EXPECT_EQ(readFile(app.home + file).find("2468"), std::string::npos) << file;
}

TEST(AppRun, ManualServerSettings)
{
    // The digest line computed by Python's hashlib from the pass phrase.
    const HostResult digest = runProgram(
        ZV_PYTHON, {"-c", "import hashlib; print(hashlib.md5(b'Zelvane: manual storage server setup').hexdigest()"
                          ".upper(), end='')"});
    // An MD5 value is 32 hexadecimal digits, so this also stops the test when Python didn't run.
    // The digits are in upper case and end without a newline, ready to be put in a line of the
    // settings.
    ASSERT_EQ(digest.out.size(), 32u) << digest.err;
    const std::string file = "Documents/Zelvane/Private/ServerSettings.txt";
    // The text is written as it must stand between quotes in a script, so line ends and quotes
    // carry one more level of escapes than the file will have. The line is used only when no error
    // file is expected. The valid row shows that a title may come before the digest and that
    // scheme and server join into the address. The others are refused: no digest, a setting above
    // the digest, a missing semicolon after the password, and an empty file.
    struct Case
    {
        const char* name;
        std::string text;
        std::string line;
        bool errorFile;
    } cases[] = {
        {"valid", "Storage settings\\n" + digest.out +
                      "\\nserver = files.example.org;\\nscheme = http;\\nlogin = \\\"me\\\";\\npassword = \\\"Secret-42\\\";\\n",
         "launch: server settings manual, http://files.example.org\n", false},
        {"no digest", "server = a;\\n", "", true},
        {"digest last", "password = \\\"Secret-42\\\";\\n" + digest.out, "", true},
        {"syntax", digest.out + "\\npassword = \\\"Secret-42\\\"\\nserver = x;\\n", "", true},
        {"empty", "", "", true},
    };
    for (const Case& c : cases)
    {
        // A new home folder for each row, so an error file from one row can't be taken for the
        // next one's.
        AppRun app;
        const HostResult r = app.run("set-system-version 6.1\nwrite " + file + " \"" + c.text +
                                     "\"\nlaunch\nls Documents/Zelvane/Private\n");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        // A refused file doesn't stop the launch: it names the error file, then goes on with the
        // default server.
        const std::string refused = "launch: server settings refused, " + file + ".zverror.txt\n";
        const std::string server = c.errorFile ? refused + "launch: server settings default, https://storage.zelvane.invalid\n"
                                               : c.line;
        // Tied to the lines on both sides, so nothing more than the expected server lines may be
        // printed between them.
        EXPECT_NE(r.out.find("ZelvaneRes\n" + server + "storage services"), std::string::npos) << c.name << r.out;
        EXPECT_EQ(r.out.find("Secret-42"), std::string::npos) << c.name;
        // Reads as empty when there is no such file, so a refused row needs an error file with
        // some text in it, and the valid row must leave none. Neither this text nor the log may
        // repeat the password.
        const std::string error = readFile(app.home + "/" + file + ".zverror.txt");
        EXPECT_EQ(!error.empty(), c.errorFile) << c.name;
        EXPECT_EQ(error.find("Secret-42"), std::string::npos) << c.name;
    }
}

TEST(AppRun, TouchesStatusBarBackgroundAndHelp)
{
    AppRun app;
    // The four taps give two lines in the log, one single and one double tap. The status bar
    // growing from 20 to 40 takes 20 from the navigation view, 416 to 396. Help is asked for once
    // without a network, which shows the page from the bundle, and once with Wi-Fi, which goes to
    // the web address.
    const HostResult r = app.run("set-system-version 6.1\nlaunch\n"
                                 "tap 100 300\ntick 0.5\n"
                                 "tap 100 300 count 2\ntick 0.5\n"
                                 "tap 160 42 count 2\ntick 0.5\n"
                                 "tap 160 300 count 2\ntick 0.5\n"
                                 "status-bar 40\nstatus-bar 20\n"
                                 "app background\napp foreground\n"
                                 "network none\nhelp\ntick 1\nkill\nlaunch\nnetwork wifi 192.168.1.20\nhelp\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = "system version: 6.1\n" + launch(true, "new version 1.0") + "launch: system version 6.1\n" +
                             kComplete + kServer;
    // An ASSERT, since the text after the head is cut out by length and would be meaningless if
    // the head were different.
    ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << r.out;
    std::string rest = r.out.substr(head.size());
    // The help address of the local page ends with the bundle's file.
    const size_t local = rest.find("help: file://");
    ASSERT_NE(local, std::string::npos) << rest;
    const size_t end = rest.find('\n', local);
    const std::string page = "/StowboxRes.bundle/hlp/about.html";
    // Checked before the replacement below, which swaps the whole address for a fixed word because
    // its front part depends on where the bundle lies.
    EXPECT_EQ(rest.substr(end - page.size(), page.size()), page) << rest;
    rest.replace(local, end - local, "help: LOCAL");
    // The web address holds values that differ between runs, so they are taken from the output
    // itself: first what stands between "&uid=" and "&mac=", where 5 is the length of "&uid=",
    // then everything from "&mac=" to the end of the line. That makes the comparison blind to this
    // tail.
    EXPECT_EQ(rest, "touch: single tap on TableView\n"
                    "touch: double tap on the navigation bar\n"
                    // The home screen does not ask to go to the root: nothing.
                    "status bar: height 40\n"
                    "navigation: height 396\n"
                    // The in-call bar gone, the view grows back.
                    "status bar: height 20\n"
                    "navigation: height 416\n"
                    "network: status 0\n"
                    "help: LOCAL\n"
                    "help page about\n"
                    "process: killed\n" +
                    launch(false, "same version 1.0") + "launch: system version 6.1\n" + kComplete + kServer +
                    "network: status 2\n"
                    "help: http://help.zelvane.invalid/iphone_inapp/user_guide?app=zelvane_1.0&uid=" +
                        rest.substr(rest.find("&uid=") + 5, rest.find("&mac=") - rest.find("&uid=") - 5) +
                        rest.substr(rest.find("&mac="), rest.find("\n", rest.find("&mac=")) - rest.find("&mac=")) +
                        "\nhelp page embeddedHelpLoadError\nprocess: ended with the script\n");
    // Model, locale and system version lie in the tail that the comparison above takes over
    // unchecked, so they are looked for here. The line end after "6.1" makes the system version
    // the last parameter.
    EXPECT_NE(rest.find("&model=Zelvane&locale="), std::string::npos) << rest;
    EXPECT_NE(rest.find("&os=6.1\n"), std::string::npos) << rest;
}

TEST(AppRun, KeepAwakeAndTransfersFromTheDefaults)
{
    AppRun app;
    // Both processes share one home folder, so the second set of defaults replaces the first. The
    // background and foreground events come in the first process, where transfers are off.
    const HostResult r = app.run("set-system-version 6.1\n"
                                 "set-default DisableSleepPreferenceKey yes\n"
                                 "set-default FileTransfers_Enabled no\n"
                                 "launch\napp background\napp foreground\nprint log\nkill\n"
                                 "set-default DisableSleepPreferenceKey no\n"
                                 "set-default FileTransfers_Enabled yes\n"
                                 "launch\nprint log\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The counterpart of kServer for a device kept awake. The recorded line has to follow it
    // directly, so going to the background and back may print nothing.
    const std::string quiet = "launch: idle timer disabled\nwifi server: serving Documents\n";
    // Transfers off: the server never starts, in the foreground neither.
    EXPECT_NE(r.out.find(std::string(kComplete) + quiet +
                         "recorded: status bar style 2, idle timer disabled, network indicator hidden\n"),
              std::string::npos)
        << r.out;
    // Transfers on: the server starts and the home screen's status bar
    // slides in.
    // The harness's server listens on a free port.
    const std::string out = std::regex_replace(r.out, std::regex("wifi server: start, port [0-9]+"),
                                               "wifi server: start, port PORT");
    EXPECT_NE(out.find(std::string(kComplete) + kServer + "wifi server: start, port PORT\nhome: status bar shown\n" +
                         "recorded: status bar style 2, idle timer enabled, network indicator hidden\n"),
              std::string::npos)
        << r.out;
    // Searched over both processes: going to the background with a server that was never started
    // must not report a stop.
    EXPECT_EQ(r.out.find("wifi server: stop"), std::string::npos) << r.out;
}

TEST(AppRun, PicturesOfTheHomeWindowAndTheLockScreen)
{
    AppRun app;
    // "12" fills two of the four places. "99" completes the wrong code 1299, and the short tick of
    // 0.1 catches the screen while it shakes. The kill and new launch are needed because setting a
    // passcode doesn't bring up the lock screen in the running process.
    const HostResult r = app.run("set-system-version 6.1\nlaunch\ntick 1\nsnapshot home\npasscode \"1234\"\nkill\nlaunch\n"
                                 "type \"12\"\nsnapshot lock-two-digits\ntype \"99\"\ntick 0.1\nsnapshot lock-shake\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"home", "lock-two-digits", "lock-shake"})
    {
        const std::string ours = app.out + "/" + name + ".png";
        const std::string reference = std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/app-" + name + ".png";
        // With the value 1 the run writes the references anew from its own pictures and compares
        // nothing, so a second run without it is needed to test them. Any other value compares as
        // usual.
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            std::ofstream(reference, std::ios::binary) << readFile(ours);
            continue;
        }
        const HostResult same = runImageDiff({ours, reference});
        EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
    }
}

TEST(AppRun, BadLinesEndWithOneLine)
{
    struct Case
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"launch\nfly\n", "s.txt:2: unknown command 'fly'"},
        {"kill\n", "s.txt:1: kill needs a running application (launch first)"},
        {"launch\nlaunch\n", "s.txt:2: the application is running (kill it first)"},
        {"press \"OK\"\n", "s.txt:1: press needs a running application (launch first)"},
        {"set-system-version 6\nlaunch\npress \"OK\"\n", "s.txt:3: no alert or sheet is shown"},
        {"set-system-version 2\nlaunch\npress \"OK\"\n", "s.txt:3: the shown panel has no button \"OK\""},
        {"write ../x \"a\"\n", "s.txt:1: '../x': give a path inside the application root"},
        {"write /etc/x \"a\"\n", "s.txt:1: '/etc/x': give a path inside the application root"},
        {"ls a/../../b\n", "s.txt:1: 'a/../../b': give a path inside the application root"},
        {"network cable\n", "s.txt:1: network wifi [ADDRESS], lan or none, not 'cable'"},
        {"launch\nsnapshot a/b\n", "s.txt:2: snapshot names are letters, digits, '-' and '_'"},
        {"launch\nkill now\n", "s.txt:2: unexpected 'now' at the end of the line"},
        {"app sleep\n", "s.txt:1: bad application event 'sleep' (resign, background, foreground, active, terminate, memory)"},
        {"passcode \"1\"\n", "s.txt:1: passcode needs a running application (launch first)"},
        {"launch\nstatus-bar 500\n", "s.txt:2: height out of range '500'"},
        {"set-default K maybe\n", "s.txt:1: set-default takes yes, no, a whole number or a text, not 'maybe'"},
        {"launch\ntouch up 0 10 10\n", "s.txt:2: finger 0 is not down"},
        {"launch\ntouch down 0 10 10\ntouch down 0 10 10\n", "s.txt:3: finger 0 is already down"},
        {"launch\nsheet state\n", "s.txt:2: no spreadsheet is open"},
        {"sheet state\n", "s.txt:1: sheet needs a running application (launch first)"},
    };
    for (const Case& c : cases)
    {
        AppRun app;
        const HostResult r = app.run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        // Other text may come first on the error stream, so the comparison starts at the last
        // "zelvane: ", or takes everything if there is none. The message must then be the last
        // thing printed, with a single line end.
        const std::string last = r.err.substr(r.err.rfind("zelvane: ") == std::string::npos ? 0 : r.err.rfind("zelvane: "));
        EXPECT_EQ(last, std::string("zelvane: ") + app.dir.path + "/" + c.error + "\n") << c.script << r.err;
    }
    // Faults of the command line itself, with no script given or one that doesn't exist, end with
    // the same status 2 as a bad line in a script.
    AppRun app;
    EXPECT_EQ(runHost({"app-run"}).status, 2);
    EXPECT_EQ(runHost({"app-run", app.dir.path + "/missing.txt"}).status, 2);
}

} // namespace app_run_test
