// zelvane app-run's root sources screen on the home screen, driven as a
// finger does: the sections with no account, the first account made
// through the new-account dialog (its section, then its row), edit mode in
// and out, the last account deleted (its row, then its section), drags
// within the accounts and into the next section with the stored order
// read back by archive-dump, the mail-attachments account created,
// opened, edited and deleted after the confirmation (the folder emptied,
// what a link inside it named kept; cancelling keeps every byte), pictures
// of the screen in both modes, and 200 accounts with long names and a
// service icon that does not decode under the sanitizers.
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace app_run_sources_test {

namespace fs = std::filesystem;

struct SourcesRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string attachments = home + "/Library/Application Support/Zelvane/Attachments";
    std::string log;

    SourcesRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        fs::create_directories(home);
        fs::create_directories(out);
    }

    std::string python(const std::string& script)
    {
        const std::string path = dir.path + "/check.py";
        std::ofstream(path) << script;
        const HostResult r = runProgram(ZV_PYTHON, {path});
        return r.out + r.err;
    }

    // The service "box" (member and password), its icon at /icons/box.png.
    void services()
    {
        ASSERT_EQ(python("import plistlib\n"
                         "plistlib.dump([dict(serviceID='box', name='Svc box', desiredPosition=0, "
                         "serviceActions=['preview'], requiredCredentials=['member', 'password'], "
                         "iconInfo={'path': '/icons/box.png'})], open('" +
                         home + "/list.plist', 'wb'))\n"),
                  "");
    }

    // The log from the end of the launch on, without the touches' lines,
    // the launch's, the viewers' and the window's; IDs as "ID".
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--out", out, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        log.clear();
        bool started = false;
        for (std::string line; std::getline(lines, line);)
        {
            if (!started)
            {
                started = line == "launch: complete";
                continue;
            }
            if (line.rfind("touch: ", 0) == 0 || line.rfind("launch: ", 0) == 0 || line.rfind("viewer: ", 0) == 0 ||
                line.rfind("window: ", 0) == 0 || line.rfind("wifi server: ", 0) == 0 ||
                line.rfind("  toolbar ", 0) == 0 || line.rfind("  status bar ", 0) == 0 ||
                line.rfind("home: status bar", 0) == 0)
                continue;
            log += line + "\n";
        }
        log = std::regex_replace(log, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"), "ID");
        return r;
    }

    // Each group of lines in order, anywhere after the one before.
    void expectInOrder(std::initializer_list<const char*> wanted)
    {
        size_t at = 0;
        for (const char* want : wanted)
        {
            const size_t found = log.find(want, at);
            EXPECT_NE(found, std::string::npos) << "missing (in order):\n" << want << "\nin:\n" << log;
            if (found != std::string::npos)
                at = found + std::string(want).size();
        }
    }

    void compare(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const std::string ours = out + "/" + name + ".png";
            const std::string reference =
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/sources-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                fs::copy_file(ours, reference, fs::copy_options::overwrite_existing);
                continue;
            }
            const HostResult same = runImageDiff({ours, reference});
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

const char* const kLaunch = "network wifi 10.0.0.5\nserver answer services list.plist\nlaunch\ntick 1\n";

} // namespace app_run_sources_test

namespace app_run_sources_test {

// No account and no mail-attachments account: the local documents alone.
// Edit mode swaps them for "Add Account"; the first account made through
// the dialog inserts its section at the top, then its row, and leaves edit
// mode; its editor opens from its row in edit mode and a cancel stores
// nothing; deleting the last account deletes its row, then its section.
TEST(AppRunSources, SectionsEditModeFirstAndLastAccount)
{
    SourcesRun app;
    app.services();
    const HostResult r = app.run(std::string(kLaunch) +
                                 "screen\n"
                                 "nav-button right\ntick 1\nscreen\n"
                                 "nav-button right\ntick 1\nscreen\n"
                                 "nav-button right\ntick 1\n"
                                 "row 0 0\ntick 1\nrow 0 0\ntick 1\n"
                                 "field 0 0\ntype \"kim\"\nfield 0 1\ntype \"Secret-Pass-77\"\n"
                                 "server answer signin T\nnav-button right\ntick 1\n"
                                 "screen\nsnapshot normal\n"
                                 "nav-button right\ntick 1\nscreen\nsnapshot editing\n"
                                 "row 0 0\ntick 1\nscreen\nnav-button left\ntick 1\n"
                                 "row-insert 1 0\ntick 1\n"
                                 "row-delete 0 0\ntick 1\nscreen\n"
                                 "nav-button right\ntick 1\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"screen WelcomeScreenViewController \"Zelvane Office\"\n"
                       "  sources at 0,0 320x372\n  right button \"Edit\"\n"
                       "  section 0 LocalRepository\n    \"On Zelvane Phone\" >\n",
                       // Into edit mode: the local documents out, "Add Account" in.
                       "table delete-rows 0.0\ntable delete-sections 0\ntable insert-section 0\n"
                       "table insert-rows 0.0\nsources: editing on\n",
                       "  right button \"Done\"\n  section 0 AccountManagement\n    \"Add Account\" [insert]\n",
                       "table delete-rows 0.0\ntable delete-sections 0\ntable insert-section 0\n"
                       "table insert-rows 0.0\ntoolbar: shown\nsources: editing off\n",
                       "  right button \"Edit\"\n  section 0 LocalRepository\n    \"On Zelvane Phone\" >\n",
                       // The first account: its section at the top, then its row.
                       "present EditRVAccountDialog\nchooser: box\n",
                       "account dialog accepted\nrepo added 1 ID\ntable insert-section 0\ntable insert-rows 0.0\n"
                       "sources: account added kim Files\n",
                       "sources: editing off\n",
                       "  section 0 Repositories\n    \"kim Files\" (no icon) >\n"
                       "  section 1 LocalRepository\n    \"On Zelvane Phone\" >\n",
                       "  section 0 Repositories\n    \"kim Files\" (no icon) [delete] [move]\n"
                       "  section 1 AccountManagement\n    \"Add Account\" [insert]\n",
                       // Its editor, cancelled: nothing stored.
                       "present EditRVAccountController\n",
                       "screen EditRVAccountController \"Svc box\"",
                       "    \"Description\" = \"kim Files\"",
                       "sources: account editing cancelled\n",
                       // The last account deleted: its row, then its section.
                       "sources: account deleted kim Files\nrepo removed 1 ID\ntable delete-rows 0.0\n"
                       "table delete-sections 0\n",
                       "  section 0 AccountManagement\n    \"Add Account\" [insert]\n",
                       "sources: editing off\n", "  section 0 LocalRepository\n    \"On Zelvane Phone\" >\n"});
    // The insert control of "Add Account" commits nothing.
    const size_t inserted = app.log.find("sources: account editing cancelled\n");
    EXPECT_EQ(app.log.find("present", inserted), std::string::npos) << app.log;
    app.compare({"normal", "editing"});
}

// Three accounts: a drag within the accounts and one into the next
// section (landing at the end of the accounts); the rows, the list and the
// stored order agree (archive-dump's positions), and each row in edit mode
// opens the editor of the account it shows; an account edited and saved
// keeps its row, renamed; the order survives a relaunch.
TEST(AppRunSources, DragsKeepRowsListAndStoredOrderTogether)
{
    SourcesRun app;
    app.services();
    const HostResult r = app.run(std::string(kLaunch) +
                                 "account add box \"Alpha\" member=a password=p\n"
                                 "account add box \"Bravo\" member=b password=p\n"
                                 "account add box \"Charlie\" member=c password=p\n"
                                 "nav-button right\ntick 1\n"
                                 "row-move 0 0 0 1\ntick 1\nscreen\n"
                                 "row-move 0 0 1 0\ntick 1\nscreen\n"
                                 "row 0 1\ntick 1\nscreen\naccounts cancel\ntick 1\n"
                                 // Edited and saved: the row keeps its place, renamed.
                                 "row 0 1\ntick 1\nfield 0 2\ntype \"2\"\nserver answer signin T\n"
                                 "nav-button right\ntick 1\nscreen\n"
                                 "repos\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"sources: account moved 0 to 1\nrepo moved 1 2\n",
                       "  section 0 Repositories\n    \"Bravo\" (no icon) [delete] [move]\n"
                       "    \"Alpha\" (no icon) [delete] [move]\n    \"Charlie\" (no icon) [delete] [move]\n",
                       "sources: account moved 0 to 2\nrepo moved 1 3\n",
                       "  section 0 Repositories\n    \"Alpha\" (no icon) [delete] [move]\n"
                       "    \"Charlie\" (no icon) [delete] [move]\n    \"Bravo\" (no icon) [delete] [move]\n"
                       "  section 1 AccountManagement\n",
                       "present EditRVAccountController\n", "    \"Description\" = \"Charlie\"",
                       "sources: account editing cancelled\n", "present EditRVAccountController\n",
                       "validate ok\n", "sources: account saved Charlie2\n",
                       "  section 0 Repositories\n    \"Alpha\" (no icon) [delete] [move]\n"
                       "    \"Charlie2\" (no icon) [delete] [move]\n    \"Bravo\" (no icon) [delete] [move]\n",
                       "repos 4\n", "  1 ID \"Alpha\"\n", "  2 ID \"Charlie2\"\n", "  3 ID \"Bravo\"\n"});
    // The defaults hold the same order in the accounts' positions.
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string path = app.dir.path + "/dump.txt";
    std::ofstream(path) << dump.out;
    EXPECT_EQ(app.python("import re\n"
                         "text = open('" + path + "').read()\n"
                         "found = re.findall(r'\"RVAccountDescriptionKey\" string \"(\\w+)\"|"
                         "\"RVAccountOrderingIndexKey\" (?:integer|int) (\\d+)', text)\n"
                         "names, order = [], []\n"
                         "for name, index in found:\n"
                         "    (names.append(name) if name else order.append(int(index)))\n"
                         "print(' '.join(n for _, n in sorted(zip(order, names))))\n"),
              "Alpha Charlie2 Bravo\n")
        << dump.out;
    // Chosen outside edit mode, an account whose root the service does not
    // give: the alert, and the home screen stays.
    const HostResult again = app.run("launch\ntick 1\nscreen\nrow 0 0\ntick 1\npress \"OK\"\ntick 1\nscreen\n");
    ASSERT_EQ(again.status, 0) << again.err;
    app.expectInOrder({"  section 0 Repositories\n    \"Alpha\" (no icon) >\n    \"Charlie2\" (no icon) >\n"
                       "    \"Bravo\" (no icon) >\n",
                       "alert: \"Validation failed\" \"The account settings for this service were not recognized by "
                       "the server.  Please check the account settings and try again.\" buttons \"OK\"\n",
                       "screen WelcomeScreenViewController"});
    EXPECT_EQ(app.log.find("push "), std::string::npos) << app.log;
}

// The mail-attachments account: made, its row comes between the accounts
// and the local documents; outside edit mode it opens the attachments
// list, in edit mode its editor; deleting it asks first: Cancel keeps
// every attachment as it was, Delete empties the folder (which stays), a
// file that a link inside named stays where it is, and the row goes.
TEST(AppRunSources, AttachmentsAccountCreatedOpenedAndDeleted)
{
    SourcesRun app;
    app.services();
    const HostResult first = app.run(std::string(kLaunch) + "account add box \"Alpha\" member=a password=p\n" +
                                     "attachments-account create\ntick 1\nattachments-account done\ntick 2\n"
                                     "screen\nrow 1 0\ntick 1\n");
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    app.expectInOrder({"present EditAttachmentsAccountController\n", "table insert-section 1\ntable insert-rows 1.0\n",
                       "sources: attachments account saved\n",
                       "  section 0 Repositories\n    \"Alpha\" (no icon) >\n"
                       "  section 1 EmailAttachments\n    \"E-mail Attachments\" >\n"
                       "  section 2 LocalRepository\n",
                       "push AttachmentsListViewController\n"});

    // Attachments received meanwhile, one of them a link to a file outside.
    fs::create_directories(app.attachments + "/Mail 1");
    std::ofstream(app.attachments + "/Report.doc") << "report bytes";
    std::ofstream(app.attachments + "/Mail 1/Budget.xls") << "budget bytes";
    std::ofstream(app.home + "/Outside.txt") << "outside bytes";
    fs::create_symlink(app.home + "/Outside.txt", app.attachments + "/Linked.txt");
    fs::create_directories(app.dir.path + "/before/Mail 1");
    fs::copy_file(app.attachments + "/Report.doc", app.dir.path + "/before/Report.doc");
    fs::copy_file(app.attachments + "/Mail 1/Budget.xls", app.dir.path + "/before/Mail 1/Budget.xls");
    const HostResult second = app.run("launch\ntick 1\nnav-button right\ntick 1\nscreen\n"
                                      "row 1 0\ntick 1\nattachments-account cancel\ntick 1\n"
                                      "row-delete 1 0\ntick 1\npress \"Cancel\"\ntick 1\nscreen\n");
    ASSERT_EQ(second.status, 0) << second.err << second.out;
    app.expectInOrder({"  section 1 EmailAttachments\n    \"E-mail Attachments\" [delete]\n",
                       "present EditAttachmentsAccountController\n",
                       "sources: attachments account editing cancelled\n",
                       "sheet \"Delete this account and its received attachments?\" \"Delete\" \"Cancel\"\n",
                       "sources: attachments account kept\n", "  section 1 EmailAttachments\n"});
    EXPECT_EQ(app.read(app.attachments + "/Report.doc"), "report bytes");
    EXPECT_EQ(app.read(app.attachments + "/Mail 1/Budget.xls"), "budget bytes");
    EXPECT_TRUE(fs::is_symlink(app.attachments + "/Linked.txt"));
    for (const char* kept : {"/Report.doc", "/Mail 1/Budget.xls"})
        EXPECT_EQ(runProgram("/usr/bin/cmp", {app.attachments + kept, app.dir.path + "/before" + kept}).status, 0)
            << kept;

    const HostResult third = app.run("launch\ntick 1\nnav-button right\ntick 1\n"
                                     "row-delete 1 0\ntick 1\npress \"Delete\"\ntick 1\nscreen\n"
                                     "nav-button right\ntick 1\nscreen\n");
    ASSERT_EQ(third.status, 0) << third.err << third.out;
    app.expectInOrder({"sources: attachments account deleted\n",
                       "  section 0 Repositories\n    \"Alpha\" (no icon) [delete] [move]\n"
                       "  section 1 AccountManagement\n",
                       "  section 0 Repositories\n    \"Alpha\" (no icon) >\n  section 1 LocalRepository\n"});
    EXPECT_EQ(app.log.find("EmailAttachments"), std::string::npos) << app.log;
    const HostResult listed = runProgram("/bin/ls", {"-A", app.attachments});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "");
    const HostResult outside = runProgram("/usr/bin/stat", {"-c", "%s", app.home + "/Outside.txt"});
    EXPECT_EQ(outside.status, 0);
    EXPECT_EQ(outside.out, "13\n");
    EXPECT_EQ(app.read(app.home + "/Outside.txt"), "outside bytes");
    // Gone from the defaults: the next launch lists no attachments row.
    const HostResult fourth = app.run("launch\ntick 1\nscreen\n");
    ASSERT_EQ(fourth.status, 0) << fourth.err;
    EXPECT_EQ(app.log.find("EmailAttachments"), std::string::npos) << app.log;
}

// 200 accounts with names of 1,000 characters and a service icon that
// does not decode (its cached file damaged between launches): the rows
// lay out within the screen and scroll, the last one is reached and opens
// its editor, and nothing is reported by the sanitizers.
TEST(AppRunSources, ManyLongAccountsAndABrokenIcon)
{
    SourcesRun app;
    app.services();
    ASSERT_EQ(app.python("from PIL import Image\nImage.new('RGB', (32, 32), (200, 40, 40)).save('" + app.home +
                         "/icon.png')\n"),
              "");
    std::string script = "server answer image /icons/box.png icon.png\n" + std::string(kLaunch);
    const std::string longName(1000, 'n');
    for (int i = 0; i < 200; ++i)
        script += "account add box \"" + std::to_string(i) + longName + "\" member=m" + std::to_string(i) +
                  " password=p\n";
    const HostResult first = app.run(script + "tick 1\nscreen\n");
    ASSERT_EQ(first.status, 0) << first.err.substr(0, 4000);
    // The service's icon shows on its accounts' rows.
    EXPECT_NE(app.log.find("\n    \"0nnn"), std::string::npos);
    EXPECT_EQ(app.log.find("(no icon)"), std::string::npos) << app.log.substr(0, 2000);
    int damaged = 0;
    for (const auto& e : fs::recursive_directory_iterator(app.home + "/Library/Caches"))
        if (e.is_regular_file() && e.path().extension() == ".png")
        {
            std::ofstream(e.path(), std::ios::trunc) << "\x89PNG\r\n\x1a\n not a picture at all";
            ++damaged;
        }
    ASSERT_GE(damaged, 1);
    const HostResult r = app.run("launch\ntick 1\nscreen\nnav-button right\ntick 1\nrow 0 199\ntick 1\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 4000) << r.out.substr(0, 4000);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err.substr(0, 4000);
    EXPECT_NE(app.log.find("\n    \"199nnn"), std::string::npos);
    app.expectInOrder({"  section 0 Repositories\n    \"0nnn", "(no icon)", "present EditRVAccountController\n",
                       "screen EditRVAccountController \"Svc box\""});
}

} // namespace app_run_sources_test
