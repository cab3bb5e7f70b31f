// zelvane app-run's attachments list against the web service's stand-in
// mailbox: a listing of three, one downloaded and opened (its bytes those
// the mailbox served, its record marked in the store, the server copy
// gone), the list after a relaunch, the details' rows, the account editor's
// requests, and hostile listings that write nothing outside the folder.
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

namespace app_run_attachments_test {

namespace fs = std::filesystem;

struct AttachmentsRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string box = dir.path + "/box";
    std::string mails = dir.path + "/mails";
    std::string attachments = home + "/Library/Application Support/Zelvane/Attachments";
    std::string store = home + "/Library/Application Support/Zelvane/EmailAttachmentsCache.sqlite3";
    std::string out;

    AttachmentsRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        fs::create_directories(home);
        fs::create_directories(box);
        fs::create_directories(mails);
    }
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        std::string line;
        const std::regex dropped(R"(^(viewer: |launch: |storage services|repositories|window: shown|process: |wifi server: |toolbar: |home: status bar|system version|network: ))");
        out.clear();
        while (std::getline(lines, line))
            if (!std::regex_search(line, dropped))
                out += line + "\n";
        return r;
    }
    void write(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    std::string read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string start(const RvStandIn& standIn) const
    {
        return "launch\nmail server " + standIn.base() + "\nnetwork wifi\n";
    }
};

std::string aBinaryFile()
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += char((i * 37 + 11) & 0xff);
    return bytes;
}

// Three listed; the tapped one downloaded (5000 bytes: past the mailbox's
// hold-back) and opened; the server copy deleted; after a relaunch the
// listing and the downloaded record make the three rows again.
TEST(AppRunAttachments, ListedDownloadedOpenedAndListedAgain)
{
    AttachmentsRun app;
    app.write(app.box + "/Budget.xls", aBinaryFile());
    app.write(app.box + "/Report.doc", "report bytes");
    app.write(app.box + "/notes.txt", "n");
    app.write(app.dir.path + "/Budget.xls", aBinaryFile());
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    HostResult r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\nscreen\n"
                                                "attachments row 0\nattachments wait\nattachments wait\ntick 1\n"
                                                "screen\nattachments details 0\ntick 1\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("push AttachmentsListViewController\n"
                           "attachments: list requested\n"
                           "attachments: 3 listed\n"
                           "attachments: row 0 server Budget.xls\n"
                           "attachments: row 1 server Report.doc\n"
                           "attachments: row 2 server notes.txt\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("  0 server \"Budget.xls\" \"a@example.org\" \"Subject Budget.xls\" 5000\n"), std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: download Budget.xls\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("progress \"Downloading...\" 100 cancel=1\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("attachments: downloaded Budget.xls\n"
                           "present rOza_TabulorViewController com.microsoft.excel.xls "
                           "Library/Application Support/Zelvane/Attachments/Budget.xls\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("  0 device \"Budget.xls\""), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("screen AttachmentDetailsViewController \"Details\"\n"
                           "  Owner \"a@example.org\"\n"
                           "  Subject \"Subject Budget.xls\"\n"
                           "  Name \"Budget.xls\"\n"
                           "  Size \"4.9 KB\"\n"),
              std::string::npos)
        << app.out;
    // The bytes as served; the server copy gone; no private file left.
    EXPECT_EQ(runProgram("/usr/bin/cmp", {app.attachments + "/Budget.xls", app.dir.path + "/Budget.xls"}).status, 0);
    EXPECT_FALSE(fs::exists(app.box + "/Budget.xls"));
    for (const auto& e : fs::directory_iterator(app.attachments))
        EXPECT_EQ(e.path().filename().string().rfind(".zv-", 0), std::string::npos) << e.path();
    EXPECT_EQ(app.read(app.mails + "/requests.log"),
              "GET /explorer/list?uri=mbox://127.0.0.1\n"
              "GET /explorer/get?uri=mbox:%2F%2Fmail%2FBudget.xls\n"
              "GET /explorer/delete?uri=mbox:%2F%2Fmail%2FBudget.xls\n");
    // The store as another program reads it, under the record's names.
    const HostResult rows = runProgram("/usr/bin/sqlite3", {app.store, "SELECT fileName, isLocal, size, mailID, mimeTypeString, "
                                                                       "owner, author, subject, uri FROM AttachmentsListItem "
                                                                       "ORDER BY fileName"});
    EXPECT_EQ(rows.out, "Budget.xls|1|5000|7|application/octet-stream|me|a@example.org|Subject Budget.xls|mbox://mail/Budget.xls\n"
                        "Report.doc|0|12|7|application/octet-stream|me|a@example.org|Subject Report.doc|mbox://mail/Report.doc\n"
                        "notes.txt|0|1|7|application/octet-stream|me|a@example.org|Subject notes.txt|mbox://mail/notes.txt\n");

    r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("screen AttachmentsListViewController \"Attachments\" mode 0\n"
                           "  0 device \"Budget.xls\" \"a@example.org\" \"Subject Budget.xls\" 5000\n"
                           "  1 server \"Report.doc\"",
                           0),
              std::string::npos)
        << app.out;
}

// Listings the mailbox should never send: names that are paths or empty,
// members of the wrong types, ten thousand entries. Nothing is written
// outside the attachments folder, and the run ends normally.
TEST(AppRunAttachments, HostileListingsStayInTheFolder)
{
    AttachmentsRun app;
    app.write(app.box + "/evil.txt", "evil bytes");
    app.write(app.box + "/slash.txt", "slash bytes");
    std::string listing =
        "{\"name\": \"../x\", \"uri\": \"mbox://mail/evil.txt\", \"type\": \"text/plain\", \"size\": 10, "
        "\"created\": \"2012-01-01T10:00:00Z\"}\n"
        "{\"name\": \"a/b\", \"uri\": \"mbox://mail/slash.txt\", \"type\": \"text/plain\", \"size\": \"11\", "
        "\"created\": \"2011-01-01T10:00:00Z\"}\n"
        "{\"name\": \"\", \"uri\": 5, \"type\": [1], \"size\": {\"a\": 1}, \"part\": \"x\", \"author\": false}\n"
        "[1, 2, 3]\n"
        "\"text\"\n";
    for (int i = 0; i < 10000; ++i)
        listing += "{\"name\": \"f" + std::to_string(i) + ".txt\", \"uri\": \"mbox://mail/none\", \"size\": 1}\n";
    app.write(app.dir.path + "/listing.txt", listing);
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails, "--mailbox-list", app.dir.path + "/listing.txt"});
    const HostResult r = app.run(app.start(standIn) +
                                 "attachments\ntick 1\nattachments wait\n"
                                 "attachments row 0\nattachments wait\nattachments wait\ntick 1\nback\ntick 1\n"
                                 "attachments row 1\ntick 1\npress \"Cancel\"\ntick 1\n"
                                 "attachments row 2\nattachments wait\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out.substr(0, 4000);
    EXPECT_NE(app.out.find("attachments: 10003 listed\n"), std::string::npos) << app.out.substr(0, 4000);
    EXPECT_EQ(app.read(app.attachments + "/Attachment.txt"), "evil bytes");
    // "a/b" is stored as the same plain name: the duplicate question comes,
    // and Cancel keeps the first file.
    const size_t question = app.out.find("alert: \"Duplicate File Name\" \"The file Attachment.txt already exists in "
                                         "the Attachments folder. Do you want to replace this file?\"");
    EXPECT_NE(question, std::string::npos) << app.out.substr(app.out.rfind("attachments: row"));
    // The entry without a name or a text URI: the mailbox's error, no file.
    EXPECT_NE(app.out.find("alert: \"Error\" ", question), std::string::npos)
        << app.out.substr(app.out.rfind("attachments: row"));
    EXPECT_FALSE(fs::exists(app.home + "/Library/Application Support/Zelvane/x"));
    EXPECT_FALSE(fs::exists(app.attachments + "/a"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(app.attachments))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Attachment.txt"});
}


// A batch download over two names already downloaded: Replace takes the
// new bytes, Skip keeps the old file and the server copy; then two rows
// deleted after the confirmation, their files with them.
TEST(AppRunAttachments, BatchDownloadWithDuplicatesThenDeleteTwo)
{
    AttachmentsRun app;
    app.write(app.box + "/a.txt", "old a");
    app.write(app.box + "/b.txt", "old b");
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    const std::string get = "attachments wait\nattachments wait\ntick 1\n";
    HostResult r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\n" + "attachments row 0\n" +
                           get + "attachments row 1\n" + get);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.write(app.box + "/a.txt", "new a");
    app.write(app.box + "/b.txt", "new b");
    app.write(app.box + "/c.txt", "c");
    r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\nscreen\n"
                                     "attachments toolbar download\nattachments select 0 2 3 4\nscreen\n"
                                     "attachments commit\ntick 1\npress \"Replace\"\n" + get +
                "tick 1\npress \"Skip\"\ntick 1\n" + get + "screen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("  0 device \"a.txt\" \"a@example.org\" \"Subject a.txt\" 5 [unselectable]\n"
                           "  1 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5 [unselectable]\n"
                           "  2 server \"a.txt\" \"a@example.org\" \"Subject a.txt\" 5 [selected]\n"
                           "  3 server \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5 [selected]\n"
                           "  4 server \"c.txt\" \"a@example.org\" \"Subject c.txt\" 1 [selected]\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("alert: \"Duplicate File Name\" \"The file a.txt already exists in the Attachments folder. "
                           "Do you want to replace this file?\" buttons \"Skip\" \"Replace\"\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("progress \"Downloading 1 of 3 files\""), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("progress \"Downloading 3 of 3 files\""), std::string::npos) << app.out;
    EXPECT_EQ(app.read(app.attachments + "/a.txt"), "new a");
    EXPECT_EQ(app.read(app.attachments + "/b.txt"), "old b");
    EXPECT_EQ(app.read(app.attachments + "/c.txt"), "c");
    EXPECT_TRUE(fs::exists(app.box + "/b.txt"));
    EXPECT_FALSE(fs::exists(app.box + "/a.txt"));
    const size_t last = app.out.rfind("screen AttachmentsListViewController");
    EXPECT_EQ(app.out.substr(last), "screen AttachmentsListViewController \"Attachments\" mode 0\n"
                                    "  0 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
                                    "  1 device \"a.txt\" \"a@example.org\" \"Subject a.txt\" 5\n"
                                    "  2 server \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
                                    "  3 device \"c.txt\" \"a@example.org\" \"Subject c.txt\" 1\n");

    r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\n"
                                     "attachments toolbar delete\nattachments select 1 3\nattachments commit\ntick 1\n"
                                     "press \"Delete\"\n" + get + "screen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("sheet \"Delete 2 items\" \"Delete\" \"Cancel\"\n"), std::string::npos) << app.out;
    EXPECT_FALSE(fs::exists(app.attachments + "/a.txt"));
    EXPECT_FALSE(fs::exists(app.box + "/b.txt"));
    EXPECT_EQ(app.read(app.attachments + "/b.txt"), "old b");
    EXPECT_EQ(app.out.substr(app.out.rfind("screen AttachmentsListViewController")),
              "screen AttachmentsListViewController \"Attachments\" mode 0\n"
              "  0 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
              "  1 device \"c.txt\" \"a@example.org\" \"Subject c.txt\" 1\n");
}


// The account made in its editor: the addresses registered with the
// mailbox, then stored in the defaults; edited with one removed and one
// added: one register of the new list, one block of the removed address.
TEST(AppRunAttachments, AccountEditorRegistersAndBlocks)
{
    AttachmentsRun app;
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    HostResult r = app.run(app.start(standIn) + "attachments-account create\ntick 1\n"
                                                "attachments account a@example.org b@example.org\ntick 2\n"
                                                "nav-button right\ntick 1\nrow 0 0\ntick 1\n"
                                                "attachments account a@example.org c@example.org\ntick 2\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("attachments: register 2 addresses\nattachments: account verified\n"), std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: register 2 addresses\nattachments: block 1 address\n"
                           "attachments: account verified\n"),
              std::string::npos)
        << app.out;
    const std::string log = app.read(app.mails + "/requests.log");
    EXPECT_NE(log.find("/login/a@example.org,b@example.org?uri=mbox://"), std::string::npos) << log;
    EXPECT_NE(log.find("/account/block/"), std::string::npos) << log;
    EXPECT_NE(log.find("/login/b@example.org?uri=mbox://"), std::string::npos) << log;
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const size_t key = dump.out.find("AttachmentsAccountEmailsListKey");
    ASSERT_NE(key, std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("a@example.org", key), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("c@example.org", key), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("b@example.org"), std::string::npos) << dump.out;
}


// Pictures of the list (a device row in full, server rows faded; then
// picking rows for a download) and of the details, against references of
// apps/shell/attachments/tests/data/snapshots (ZV_UPDATE_SNAPSHOTS=1
// writes them).
TEST(AppRunAttachments, PicturesOfTheListAndTheDetails)
{
    AttachmentsRun app;
    app.write(app.box + "/Budget.xls", aBinaryFile());
    app.write(app.box + "/Report.doc", "report bytes");
    app.write(app.box + "/notes.txt", "n");
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    const std::string out = app.dir.path + "/out";
    fs::create_directories(out);
    const std::string path = app.dir.path + "/s.txt";
    std::ofstream(path) << app.start(standIn)
                        << "attachments\ntick 1\nattachments wait\nattachments row 1\nattachments wait\n"
                           "attachments wait\ntick 1\nclose\ntick 1\nsnapshot attachments-list\n"
                           "attachments toolbar download\nattachments select 0\ntick 1\n"
                           "snapshot attachments-picking\nattachments mode none\ntick 1\n"
                           "attachments details 1\ntick 1\nsnapshot attachments-details\n";
    const HostResult r = runHost({"app-run", path, "--home", app.home, "--out", out, "--stand-in-viewers"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    for (const char* name : {"attachments-list", "attachments-picking", "attachments-details"})
    {
        const std::string ours = out + "/" + name + ".png";
        const std::string reference = std::string(ZV_SOURCE_DIR) + "/apps/shell/attachments/tests/data/snapshots/" + name + ".png";
        ASSERT_TRUE(fs::exists(ours)) << name;
        if (update && std::string(update) == "1")
        {
            fs::create_directories(fs::path(reference).parent_path());
            fs::copy_file(ours, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const HostResult same = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/imgdiff", ours, reference});
        EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
    }
}

} // namespace app_run_attachments_test
