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

// One application root with the folders of a mailbox beside it. Tests put files into box, start an
// RvStandIn on it and call run() one or more times. Attachments, store and defaults carry over
// from run to run because home stays the same. The members after dir build their paths from it, so
// dir must come first.
struct AttachmentsRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    // The files the mailbox offers. It changes during a test: a finished download deletes the
    // server copy here, and tests write new files into it between runs.
    std::string box = dir.path + "/box";
    // The mailbox writes here: requests.log, with the requests it got, and the mails handed to its
    // relay.
    std::string mails = dir.path + "/mails";
    std::string attachments = home + "/Library/Application Support/Zelvane/Attachments";
    std::string store = home + "/Library/Application Support/Zelvane/EmailAttachmentsCache.sqlite3";
    // The filtered log of the latest run. The HostResult that run() returns has the same output
    // unfiltered.
    std::string out;

    // The folders have to exist before a test writes its files or starts the mailbox on them.
    AttachmentsRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        fs::create_directories(home);
        fs::create_directories(box);
        fs::create_directories(mails);
    }
    // Runs the script as it stands, with no lines put before it, so callers begin theirs with
    // start(). The status isn't checked here; each test asserts it and prints both streams when it
    // is wrong.
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        std::string line;
        // Lines that begin this way are dropped so that the wanted ones become neighbours: the
        // tests look for texts of several lines, which would not be found with a touch or network
        // line in between. Of the window lines only "window: shown" goes.
        const std::regex dropped(R"(^(viewer: |launch: |touch: |storage services|repositories|window: shown|process: |wifi server: |toolbar: |home: status bar|system version|network: ))");
        // Cleared first, so a search can't be satisfied by a line of an earlier run.
        out.clear();
        while (std::getline(lines, line))
            if (!std::regex_search(line, dropped))
                out += line + "\n";
        return r;
    }
    // Replaces the whole file and closes it before returning, so the mailbox or the next run sees
    // all the bytes. Binary mode keeps them unchanged.
    void write(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    // A file that can't be opened reads as an empty string, so comparing with expected bytes also
    // checks that the file exists.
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

// 5000 bytes in a fixed pattern: 11, 48, 85 and so on, modulo 256. As 37 is odd, each stretch of
// 256 bytes holds every byte value once, including zero, newline and those above 127, so a copy
// that treats the data as text or stops at a zero would differ.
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
    // A second copy outside the mailbox, to compare with later: the one in box is deleted once it
    // has been downloaded.
    app.write(app.dir.path + "/Budget.xls", aBinaryFile());
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // A tap is followed by two waits, and the request log checked below has two requests for it,
    // the get and the delete. The screen is printed before and after, so row 0 is seen first as a
    // server row and then as a device row.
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
    // The progress is expected to reach 100 while the dialog still offers its Cancel.
    EXPECT_NE(app.out.find("progress \"Downloading...\" 100 cancel=1\n"), std::string::npos) << app.out;
    // The viewer is given the file in the attachments folder, with its path relative to the root,
    // and only after the download is reported complete.
    EXPECT_NE(app.out.find("attachments: downloaded Budget.xls\n"
                           "present rOza_TabulorViewController com.microsoft.excel.xls "
                           "Library/Application Support/Zelvane/Attachments/Budget.xls\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("  0 device \"Budget.xls\""), std::string::npos) << app.out;
    // The size is shown in units of 1024 bytes: 5000 / 1024 is 4.88, which is shown as 4.9 KB. The
    // list itself gives the plain byte count.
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
    // The exact log shows one request of each kind, with the delete after the get. The slashes of
    // an attachment's URI are escaped in the query, while the address in the list request isn't
    // escaped.
    EXPECT_EQ(app.read(app.mails + "/requests.log"),
              "GET /explorer/list?uri=mbox://127.0.0.1\n"
              "GET /explorer/get?uri=mbox:%2F%2Fmail%2FBudget.xls\n"
              "GET /explorer/delete?uri=mbox:%2F%2Fmail%2FBudget.xls\n");
    // The store as another program reads it, under the record's names.
    const HostResult rows = runProgram("/usr/bin/sqlite3", {app.store, "SELECT fileName, isLocal, size, mailID, mimeTypeString, "
                                                                       "owner, author, subject, uri FROM AttachmentsListItem "
                                                                       "ORDER BY fileName"});
    // Only the downloaded file has isLocal 1. The sizes are the bytes put into the mailbox: 5000,
    // 12 for "report bytes" and 1. The capitals come first because sqlite3 orders text by its
    // bytes by default. The URI is stored with plain slashes, though the request escaped them.
    EXPECT_EQ(rows.out, "Budget.xls|1|5000|7|application/octet-stream|me|a@example.org|Subject Budget.xls|mbox://mail/Budget.xls\n"
                        "Report.doc|0|12|7|application/octet-stream|me|a@example.org|Subject Report.doc|mbox://mail/Report.doc\n"
                        "notes.txt|0|1|7|application/octet-stream|me|a@example.org|Subject notes.txt|mbox://mail/notes.txt\n");

    // The mailbox no longer has Budget.xls, so its row can come only from the store, while the
    // other two are listed again by the server.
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
    // One JSON value to a line. The first two names hold path separators, and the second also
    // gives its size as a string. The third has an empty name and wrong types throughout. The last
    // two lines are no objects at all and must not become rows.
    std::string listing =
        "{\"name\": \"../x\", \"uri\": \"mbox://mail/evil.txt\", \"type\": \"text/plain\", \"size\": 10, "
        "\"created\": \"2012-01-01T10:00:00Z\"}\n"
        "{\"name\": \"a/b\", \"uri\": \"mbox://mail/slash.txt\", \"type\": \"text/plain\", \"size\": \"11\", "
        "\"created\": \"2011-01-01T10:00:00Z\"}\n"
        "{\"name\": \"\", \"uri\": 5, \"type\": [1], \"size\": {\"a\": 1}, \"part\": \"x\", \"author\": false}\n"
        "[1, 2, 3]\n"
        "\"text\"\n";
    // These entries have no type and no date, and their URI names a file that isn't in the
    // mailbox. They are there for their number; the script taps none of them.
    for (int i = 0; i < 10000; ++i)
        listing += "{\"name\": \"f" + std::to_string(i) + ".txt\", \"uri\": \"mbox://mail/none\", \"size\": 1}\n";
    app.write(app.dir.path + "/listing.txt", listing);
    // The listing comes from the file given here, while the bytes of a download still come from
    // box. That is how an entry called "../x" can deliver the content of evil.txt.
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails, "--mailbox-list", app.dir.path + "/listing.txt"});
    // Row 0 is downloaded and left with back, so its file is there when row 1 arrives under the
    // same plain name. Row 1 is cancelled at the question, and row 2 is left to fail.
    const HostResult r = app.run(app.start(standIn) +
                                 "attachments\ntick 1\nattachments wait\n"
                                 "attachments row 0\nattachments wait\nattachments wait\ntick 1\nback\ntick 1\n"
                                 "attachments row 1\ntick 1\npress \"Cancel\"\ntick 1\n"
                                 "attachments row 2\nattachments wait\ntick 1\n");
    // Output in failure messages is cut to 4000 characters, since the log may carry a line for
    // each of the ten thousand rows.
    ASSERT_EQ(r.status, 0) << r.err << r.out.substr(0, 4000);
    // The three objects with odd members plus the 10000 small ones; the array and the bare string
    // aren't counted.
    EXPECT_NE(app.out.find("attachments: 10003 listed\n"), std::string::npos) << app.out.substr(0, 4000);
    // The name "../x" isn't used at all: the file gets a plain name, with an extension that fits
    // its text/plain type.
    EXPECT_EQ(app.read(app.attachments + "/Attachment.txt"), "evil bytes");
    // "a/b" is stored as the same plain name: the duplicate question comes,
    // and Cancel keeps the first file.
    const size_t question = app.out.find("alert: \"Duplicate File Name\" \"The file Attachment.txt already exists in "
                                         "the Attachments folder. Do you want to replace this file?\"");
    EXPECT_NE(question, std::string::npos) << app.out.substr(app.out.rfind("attachments: row"));
    // The entry without a name or a text URI: the mailbox's error, no file.
    EXPECT_NE(app.out.find("alert: \"Error\" ", question), std::string::npos)
        << app.out.substr(app.out.rfind("attachments: row"));
    // The place "../x" would have led to from the attachments folder. The next check does the same
    // for "a/b", which would have needed a folder called a.
    EXPECT_FALSE(fs::exists(app.home + "/Library/Application Support/Zelvane/x"));
    EXPECT_FALSE(fs::exists(app.attachments + "/a"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(app.attachments))
        names.push_back(e.path().filename().string());
    // Exactly one file: the cancelled row and the failed one left nothing behind, not even a
    // partial download.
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
    // What follows each download: two waits for the requests and a tick for the screen to settle.
    const std::string get = "attachments wait\nattachments wait\ntick 1\n";
    // The first run only prepares the ground: both files are downloaded and opened, which empties
    // the mailbox.
    HostResult r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\n" + "attachments row 0\n" +
                           get + "attachments row 1\n" + get);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The names are offered again with new content of the same length, 5 bytes, so the sizes in
    // the list can't tell old from new. The reads of the files further down do that.
    app.write(app.box + "/a.txt", "new a");
    app.write(app.box + "/b.txt", "new b");
    app.write(app.box + "/c.txt", "c");
    // The last opened attachment comes back at the relaunch: closed first.
    r = app.run(app.start(standIn) + "tick 1\nclose\ntick 1\nattachments\ntick 1\nattachments wait\nscreen\n"
                                     "attachments toolbar download\ntick 1\nattachments select 0 2 3 4\nscreen\n"
                                     "attachments commit\ntick 1\npress \"Replace\"\n" + get +
                "tick 1\npress \"Skip\"\ntick 1\n" + get + "screen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Row 0 is picked too, but it is already downloaded and stays unselectable. Of the picks 0, 2,
    // 3 and 4 only the last three count, which gives the "of 3 files" in the progress texts.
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
    // The skipped b.txt keeps its place in the count, so the last file is the third of 3 and not
    // the second of 2.
    EXPECT_NE(app.out.find("progress \"Downloading 3 of 3 files\""), std::string::npos) << app.out;
    EXPECT_EQ(app.read(app.attachments + "/a.txt"), "new a");
    EXPECT_EQ(app.read(app.attachments + "/b.txt"), "old b");
    EXPECT_EQ(app.read(app.attachments + "/c.txt"), "c");
    // Skipping must leave the server copy alone, or the new b.txt would be lost on both sides. The
    // replaced a.txt was fetched, so its server copy goes.
    EXPECT_TRUE(fs::exists(app.box + "/b.txt"));
    EXPECT_FALSE(fs::exists(app.box + "/a.txt"));
    // From the last screen to the end of the log. Of the five rows before, the old a.txt at 0 is
    // gone and the others keep their order: row 1 stays on the device, row 2 is now the downloaded
    // a.txt, row 3 is the skipped server copy and row 4 is the downloaded c.txt.
    const size_t last = app.out.rfind("screen AttachmentsListViewController");
    EXPECT_EQ(app.out.substr(last), "screen AttachmentsListViewController \"Attachments\" mode 0\n"
                                    "  0 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
                                    "  1 device \"a.txt\" \"a@example.org\" \"Subject a.txt\" 5\n"
                                    "  2 server \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
                                    "  3 device \"c.txt\" \"a@example.org\" \"Subject c.txt\" 1\n");

    // The picks count in the list as it stands after this relaunch, not in the screen above.
    // Judged by what is gone afterwards, rows 1 and 3 are the downloaded a.txt and the mailbox's
    // b.txt, so one deletion covers both kinds of row.
    r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\n"
                                     "attachments toolbar delete\ntick 1\nattachments select 1 3\nattachments commit\ntick 1\n"
                                     "press \"Delete\"\n" + get + "screen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("sheet \"Delete 2 items\" \"Delete\" \"Cancel\"\n"), std::string::npos) << app.out;
    EXPECT_FALSE(fs::exists(app.attachments + "/a.txt"));
    // Deleting the server row removes the file from the mailbox, while the downloaded file of the
    // same name stays, as the next check shows.
    EXPECT_FALSE(fs::exists(app.box + "/b.txt"));
    EXPECT_EQ(app.read(app.attachments + "/b.txt"), "old b");
    EXPECT_EQ(app.out.substr(app.out.rfind("screen AttachmentsListViewController")),
              "screen AttachmentsListViewController \"Attachments\" mode 0\n"
              "  0 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 5\n"
              "  1 device \"c.txt\" \"a@example.org\" \"Subject c.txt\" 1\n");
}

// A tapped attachment whose name meets a downloaded one only without
// regard to letter case or Unicode form: the question names the file there,
// and Replace leaves the new file alone in its place (one file, one row).
TEST(AppRunAttachments, ReplaceTakesTheFileTheQuestionNamed)
{
    const struct
    {
        // The name downloaded first, which the question has to show.
        const char* kept;
        // The name offered afterwards. In the second pair the bytes C3 A9 are one precomposed
        // letter, and CC 81 is an accent that follows a plain e, so both names look the same but
        // differ as bytes.
        const char* arriving;
    } cases[] = {
        {"report.txt", "REPORT.txt"},
        {"Caf\xC3\xA9.txt", "Cafe\xCC\x81.txt"},
    };
    // Each pair gets its own root and mailbox, so the file left by the first can't take part in
    // the second.
    for (const auto& c : cases)
    {
        AttachmentsRun app;
        app.write(app.box + "/" + c.kept, "old");
        RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
        const std::string get = "attachments wait\nattachments wait\ntick 1\n";
        HostResult r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\nattachments row 0\n" + get);
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        app.write(app.box + "/" + c.arriving, "new!");
        // The attachment opened last is closed first. The downloaded file is row 0 of the new
        // list, so the arriving one is row 1.
        r = app.run(app.start(standIn) + "tick 1\nclose\ntick 1\nattachments\ntick 1\nattachments wait\n"
                                         "attachments row 1\ntick 1\npress \"Replace\"\n" + get +
                    "close\ntick 1\nscreen\n");
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        EXPECT_NE(app.out.find(std::string("alert: \"Duplicate File Name\" \"The file ") + c.kept +
                               " already exists in the Attachments folder."),
                  std::string::npos)
            << app.out;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(app.attachments))
            names.push_back(e.path().filename().string());
        // Some file systems would hold both names side by side, so a single entry shows that the
        // old file was really removed. It has the arriving spelling, not the old one.
        EXPECT_EQ(names, std::vector<std::string>{c.arriving}) << c.arriving;
        EXPECT_EQ(app.read(app.attachments + "/" + c.arriving), "new!");
        const std::string last = app.out.substr(app.out.rfind("screen AttachmentsListViewController"));
        // Two line ends from the last screen on: its title and a single row. A record left over
        // from the replaced file would make a third.
        EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 2) << last;
        EXPECT_NE(last.find(" device \""), std::string::npos) << last;
    }
}

// Copy to a local folder through the chooser: Cancel brings the toolbar
// back half a second later with the picks kept; then the three picked
// attachments go to Documents/Dest. The duplicate check finds names in
// either Unicode form: "Café.txt" kept precomposed among the attachments
// meets "Café.txt" kept decomposed at the destination (Replace: the old
// file's place takes the new bytes), and a decomposed "Résumé.txt" meets a
// precomposed one (Skip: both stay). The moved attachments leave the list.
TEST(AppRunAttachments, CopyToALocalFolderInEitherNameForm)
{
    AttachmentsRun app;
    // The same name in two byte forms: é as C3 A9, or as a plain e followed by the combining
    // accent CC 81. Below, the mailbox and the destination each get one form of each name, crossed
    // over.
    const std::string cafeComposed = "Caf\xC3\xA9.txt", cafeDecomposed = "Cafe\xCC\x81.txt";
    const std::string resumeComposed = "R\xC3\xA9sum\xC3\xA9.txt", resumeDecomposed = "Re\xCC\x81sume\xCC\x81.txt";
    app.write(app.box + "/" + cafeComposed, "cafe new");
    app.write(app.box + "/" + resumeDecomposed, "resume new");
    app.write(app.box + "/plain.xls", aBinaryFile());
    // The reference for cmp at the end, since the download deletes the mailbox's copy.
    app.write(app.dir.path + "/plain.xls", aBinaryFile());
    const std::string dest = app.home + "/Documents/Dest";
    fs::create_directories(dest);
    app.write(dest + "/" + cafeDecomposed, "cafe old!");
    app.write(dest + "/" + resumeComposed, "resume old");
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // The script downloads all three, picks them for a copy and cancels the chooser. It then
    // prints the toolbar at 0.4 and at 0.6 seconds, on either side of the half second. The second
    // commit comes without a new selection, so it works only if the picks were kept. The local
    // folder /Dest is Documents/Dest in the root.
    const HostResult r = app.run(app.start(standIn) +
                                 "attachments\ntick 1\nattachments wait\n"
                                 "attachments toolbar download\ntick 1\nattachments select 0 1 2\nattachments commit\n"
                                 "attachments wait\nattachments wait\nattachments wait\ntick 1\n"
                                 "attachments toolbar copy\ntick 1\nattachments select 0 1 2\nattachments commit\ntick 1\n"
                                 "chooser cancel\ntick 0.4\nattachments toolbar\ntick 0.2\nattachments toolbar\n"
                                 "attachments commit\ntick 1\nchoose-folder local /Dest\nchooser choose\ntick 1\n"
                                 "press \"Replace\"\ntick 1\npress \"Skip\"\ntick 1\nscreen\nattachments toolbar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("attachments: choose a folder for 3 items\n"
                           "chooser: cancel\n"),
              std::string::npos)
        << app.out;
    // The first line is from 0.4 seconds and the second from 0.6. The 3 in both shows that the
    // cancel didn't touch the picks.
    EXPECT_NE(app.out.find("toolbar hidden \"Move (3)\" enabled\n"
                           "toolbar shown \"Move (3)\" enabled\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: move 3 items to local /Dest\n"), std::string::npos) << app.out;
    // The %s is filled in by replace() in the loop below, once for each name.
    const std::string question = "alert: \"Duplicate File Name\" \"The file %s already exists in the Dest folder. Do "
                                 "you want to replace this file?\" buttons \"Skip\" \"Replace\"\n";
    // The question must name the file as it is spelled at the destination, not as the attachment
    // is spelled.
    for (const std::string& existing : {cafeDecomposed, resumeComposed})
    {
        std::string line = question;
        line.replace(line.find("%s"), 2, existing);
        EXPECT_NE(app.out.find(line), std::string::npos) << existing << "\n" << app.out;
    }
    // The log gives the attachment's own precomposed name, although the bytes end up under the
    // destination's decomposed one.
    EXPECT_NE(app.out.find("attachments: moved " + cafeComposed + "\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("attachments: moved plain.xls\n"), std::string::npos) << app.out;
    // Replace took the old file's place; Skip left both files as they were.
    EXPECT_EQ(app.read(dest + "/" + cafeDecomposed), "cafe new");
    // Had the move created the file under its own spelling, a file system that tells the two forms
    // apart would now show two files.
    EXPECT_FALSE(fs::exists(dest + "/" + cafeComposed));
    EXPECT_EQ(app.read(dest + "/" + resumeComposed), "resume old");
    EXPECT_FALSE(fs::exists(dest + "/" + resumeDecomposed));
    // The skipped attachment isn't moved: its bytes are still in the attachments folder, so
    // nothing is lost by choosing Skip.
    EXPECT_EQ(app.read(app.attachments + "/" + resumeDecomposed), "resume new");
    EXPECT_EQ(runProgram("/usr/bin/cmp", {dest + "/plain.xls", app.dir.path + "/plain.xls"}).status, 0);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(app.attachments))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{resumeDecomposed});
    EXPECT_EQ(app.out.substr(app.out.rfind("screen AttachmentsListViewController")),
              "screen AttachmentsListViewController \"Attachments\" mode 0\n"
              "  0 device \"Re\\u0301sume\\u0301.txt\" \"a@example.org\" \"Subject Re\\u0301sume\\u0301.txt\" 10\n"
              "toolbar shown refresh=1 send=1 copy=1 download=1 delete=1\n");
}

// Upload to a storage service's folder: a failed upload shows the alert
// and keeps the copy mode with both attachments picked; committed again,
// the same name there is asked about (Replace); both files arrive with the
// bytes the mailbox served, and the attachments stay in the list, no
// longer picked.
TEST(AppRunAttachments, UploadToAServiceKeepsTheAttachments)
{
    AttachmentsRun app;
    app.write(app.box + "/a.xls", aBinaryFile());
    app.write(app.box + "/b.txt", "beta bytes");
    app.write(app.dir.path + "/a.xls", aBinaryFile());
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // The script's "remote Box Served" makes this folder the storage of a service called Box, so
    // /Inbox there is Served/Inbox here and the uploads can be read straight from the disk.
    fs::create_directories(app.home + "/Served/Inbox");
    app.write(app.home + "/Served/Inbox/b.txt", "old b");
    // The fail line makes two operations on Box fail. With the name lookup among them, the first
    // attempt asks nothing about b.txt and goes on to the failing upload. By the second attempt
    // both failures are used up, so the lookup works and the question appears.
    const HostResult r = app.run(app.start(standIn) +
                                 "remote Box Served\nattachments\ntick 1\nattachments wait\n"
                                 "attachments toolbar download\ntick 1\nattachments select 0 1\nattachments commit\n"
                                 "attachments wait\nattachments wait\ntick 1\n"
                                 "attachments toolbar copy\ntick 1\nattachments select 1 0\nattachments commit\ntick 1\n"
                                 // The name lookup and the first upload fail.
                                 "choose-folder Box /Inbox\nfail Box ZelvaneTest 7 2\nchooser choose\ntick 3\n"
                                 "press \"OK\"\ntick 1\nscreen\nattachments commit\ntick 1\n"
                                 "choose-folder Box /Inbox\nchooser choose\ntick 1\npress \"Replace\"\ntick 3\n"
                                 "screen\nattachments toolbar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("attachments: upload failed ZelvaneTest 7\n"
                           "progress-hide\n"
                           "alert: \"Error Copying Files\" \"An error occurred while copying files.\" buttons \"OK\"\n"),
              std::string::npos)
        << app.out;
    // Mode 1 with both rows still picked, which is what lets the script commit again without a new
    // selection. The rows stand in list order, although they were picked as 1, 0.
    EXPECT_NE(app.out.find("screen AttachmentsListViewController \"Attachments\" mode 1\n"
                           "  0 device \"a.xls\" \"a@example.org\" \"Subject a.xls\" 5000 [selected]\n"
                           "  1 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 10 [selected]\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: upload 2 items to Box /Inbox\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("alert: \"Duplicate File Name\" \"The file b.txt already exists in the Inbox folder. Do "
                           "you want to replace this file?\" buttons \"Skip\" \"Replace\"\n"),
              std::string::npos)
        << app.out;
    // The dialog follows the uploads, with its cancel.
    const size_t replacing = app.out.find("attachments: upload b.txt replacing\n");
    // Each search starts where the one before ended, so finding all three proves their order. If
    // one isn't found, the later ones come back as npos too, because a search from npos finds
    // nothing.
    const size_t first = app.out.find("progress \"Uploading 1 of 2 files\" 0 cancel=1\n", replacing);
    const size_t second = app.out.find("progress \"Uploading 2 of 2 files\" 0 cancel=1\n", first);
    EXPECT_NE(replacing, std::string::npos) << app.out;
    EXPECT_NE(first, std::string::npos) << app.out;
    EXPECT_NE(second, std::string::npos) << app.out;
    // b.txt goes up before a.xls: that is the order of the picks, 1 then 0, and not the order of
    // the list.
    EXPECT_NE(app.out.find("attachments: uploaded b.txt\nattachments: upload a.xls\n", first), std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: uploaded a.xls\n", second), std::string::npos) << app.out;
    EXPECT_EQ(app.read(app.home + "/Served/Inbox/b.txt"), "beta bytes");
    EXPECT_EQ(runProgram("/usr/bin/cmp", {app.home + "/Served/Inbox/a.xls", app.dir.path + "/a.xls"}).status, 0);
    EXPECT_TRUE(fs::exists(app.attachments + "/a.xls"));
    EXPECT_TRUE(fs::exists(app.attachments + "/b.txt"));
    // An upload leaves the attachments where they are, unlike the move to a local folder. Mode 0
    // and rows without [selected] show that the picking has ended.
    EXPECT_EQ(app.out.substr(app.out.rfind("screen AttachmentsListViewController")),
              "screen AttachmentsListViewController \"Attachments\" mode 0\n"
              "  0 device \"a.xls\" \"a@example.org\" \"Subject a.xls\" 5000\n"
              "  1 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 10\n"
              "toolbar shown refresh=1 send=1 copy=1 download=1 delete=1\n");
}

// An empty mailbox leaves only Refresh enabled. Sending: only downloaded
// rows can be picked; the mail form gets the picked attachments, the relay
// receives them, the mode ends and the sent sound plays, at every success,
// made a system sound only at the first.
TEST(AppRunAttachments, SendPickedAttachments)
{
    AttachmentsRun app;
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // Run once before any file is put in the mailbox, so no row of either kind exists when the
    // toolbar is printed.
    HostResult r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\nattachments toolbar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("toolbar shown refresh=1 send=0 copy=0 download=0 delete=0\n"), std::string::npos)
        << app.out;

    app.write(app.box + "/a.txt", "alpha attachment");
    app.write(app.box + "/b.txt", "beta attachment");
    app.write(app.box + "/c.txt", "gamma attachment");
    // Fills in the mail form: a recipient ended by Return, then the sender in the from field, then
    // send and a wait for the relay.
    const std::string mail = "tick 1\ntype \"jane@home.example\"\nkey Return\nmail field from\ntick 1\n"
                             "type \"me@x.example\"\nmail tap send\nmail wait\ntick 1\n";
    // The sender is kept from the first mail.
    const std::string again = "tick 1\ntype \"jane@home.example\"\nkey Return\nmail tap send\nmail wait\ntick 1\n";
    // Two of the three files are downloaded, and c.txt is left on the server. The selection 2 0 1
    // tries c.txt first, to show that it can't be picked. The second mail takes one attachment and
    // leaves out the sender.
    r = app.run(app.start(standIn) + "attachments\ntick 1\nattachments wait\n"
                                     "attachments toolbar download\ntick 1\nattachments select 0 1\nattachments commit\n"
                                     "attachments wait\nattachments wait\ntick 1\n"
                                     "attachments toolbar send\ntick 1\nattachments select 2 0 1\nscreen\n"
                                     "attachments commit\n" + mail +
                "screen\nattachments toolbar\nattachments toolbar send\ntick 1\nattachments select 1\n"
                "attachments commit\n" + again + "attachments toolbar\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Three rows were tapped, but the button counts 2, because the server row is unselectable in
    // this mode. The sizes are those of the texts written above: 16, 15 and 16 bytes.
    EXPECT_NE(app.out.find("toolbar shown \"Send (2)\" enabled\n"
                           "screen AttachmentsListViewController \"Attachments\" mode 4\n"
                           "  0 device \"a.txt\" \"a@example.org\" \"Subject a.txt\" 16 [selected]\n"
                           "  1 device \"b.txt\" \"a@example.org\" \"Subject b.txt\" 15 [selected]\n"
                           "  2 server \"c.txt\" \"a@example.org\" \"Subject c.txt\" 16 [unselectable]\n"),
              std::string::npos)
        << app.out;
    EXPECT_NE(app.out.find("attachments: send 2 items\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("attachments: send 1 items\n"), std::string::npos) << app.out;
    // Two mails are sent, so the sound has to be found again after its first place. The
    // registration, in contrast, must be found once and not a second time.
    const size_t first = app.out.find("sound MailSentSound\n");
    ASSERT_NE(first, std::string::npos) << app.out;
    EXPECT_NE(app.out.find("sound MailSentSound\n", first + 1), std::string::npos) << app.out;
    const size_t made = app.out.find("attachments: sound MailSentSound registered\n");
    EXPECT_NE(made, std::string::npos) << app.out;
    EXPECT_EQ(app.out.find("attachments: sound MailSentSound registered\n", made + 1), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("screen AttachmentsListViewController \"Attachments\" mode 0\n"), std::string::npos)
        << app.out;
    EXPECT_EQ(app.out.substr(app.out.rfind("toolbar ")), "toolbar shown refresh=1 send=1 copy=1 download=1 delete=1\n");
    // The relay received the attachments' bytes.
    std::string received;
    // Gathers everything the relay wrote into one string. requests.log is left out because its
    // download requests name a.txt and b.txt as well, so the checks below would pass without any
    // mail.
    for (const auto& entry : fs::recursive_directory_iterator(app.mails))
        if (entry.is_regular_file() && entry.path().filename() != "requests.log")
            received += app.read(entry.path().string());
    EXPECT_NE(received.find("a.txt"), std::string::npos);
    EXPECT_NE(received.find("b.txt"), std::string::npos);
}

// The account made in its editor: the addresses registered with the
// mailbox, then stored in the defaults; edited with one removed and one
// added: one register of the new list, one block of the removed address.
// The editor as a person uses it: the row tapped, an address typed and
// Return (a token), then the bar's Save, which the token has enabled.
TEST(AppRunAttachments, AccountEditorSavesWhatIsTyped)
{
    AttachmentsRun app;
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // The taps are points on the screen: the first is on the address row, the second on Save in
    // the bar. Return has to come before Save, since it turns the typed text into the address
    // token that enables the button.
    const HostResult r = app.run(app.start(standIn) + "attachments-account create\ntick 1\ntap 160 125\ntick 1\n"
                                                      "type \"bob@x.example\"\nkey Return\ntick 1\n"
                                                      "tap 289 72\nattachments wait\ntick 2\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("attachments: register 1 address\n"), std::string::npos) << app.out;
    EXPECT_NE(app.out.find("sources: attachments account saved\n"), std::string::npos) << app.out;
    const std::string log = app.read(app.mails + "/requests.log");
    // The typed address must reach the mailbox unchanged, as the last part of the login path right
    // before the query.
    EXPECT_NE(log.find("/login/bob@x.example?uri=mbox://"), std::string::npos) << log;
}

TEST(AppRunAttachments, AccountEditorRegistersAndBlocks)
{
    AttachmentsRun app;
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // The editor is used twice in one run: first for a and b, then, opened again from the list of
    // sources, for a and c. The second save has to work out the difference from the stored list: c
    // is new, b is gone and a stays.
    HostResult r = app.run(app.start(standIn) + "attachments-account create\ntick 1\n"
                                                "attachments account a@example.org b@example.org\ntick 2\n"
                                                "nav-button right\ntick 1\nrow 0 0\ntick 1\n"
                                                "attachments account a@example.org c@example.org\ntick 2\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(app.out.find("attachments: register 2 addresses\nattachments: account verified\n"), std::string::npos)
        << app.out;
    // The second save registers the whole new list, a and c, and not just the added address. The
    // removed b is blocked, and the account counts as verified only after both.
    EXPECT_NE(app.out.find("attachments: register 2 addresses\nattachments: block 1 address\n"
                           "attachments: account verified\n"),
              std::string::npos)
        << app.out;
    const std::string log = app.read(app.mails + "/requests.log");
    EXPECT_NE(log.find("/login/a@example.org,b@example.org?uri=mbox://"), std::string::npos) << log;
    EXPECT_NE(log.find("/account/block/"), std::string::npos) << log;
    // A request for b alone. The earlier registration of a and b can't match, because there b
    // follows a comma and not "/login/".
    EXPECT_NE(log.find("/login/b@example.org?uri=mbox://"), std::string::npos) << log;
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const size_t key = dump.out.find("AttachmentsAccountEmailsListKey");
    ASSERT_NE(key, std::string::npos) << dump.out;
    // The search starts at the key, so an address elsewhere in the dump doesn't count. For b the
    // search below covers the whole dump, as it may not remain anywhere.
    EXPECT_NE(dump.out.find("a@example.org", key), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("c@example.org", key), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("b@example.org"), std::string::npos) << dump.out;
}


// Pictures of the account editor (its bar's title and prompt, the address
// caption, the whole help text), of the list (a device row in full, server
// rows faded; then picking rows for a download) and of the details, against references of
// apps/shell/attachments/tests/data/snapshots (ZV_UPDATE_SNAPSHOTS=1
// writes them).
TEST(AppRunAttachments, PicturesOfTheListAndTheDetails)
{
    AttachmentsRun app;
    app.write(app.box + "/Budget.xls", aBinaryFile());
    app.write(app.box + "/Report.doc", "report bytes");
    app.write(app.box + "/notes.txt", "n");
    RvStandIn standIn({"--mailbox", app.box, "--mail-dir", app.mails});
    // The snapshots are written here, outside the root. The test calls runHost itself, because
    // run() doesn't pass the --out option.
    const std::string out = app.dir.path + "/out";
    fs::create_directories(out);
    const std::string path = app.dir.path + "/s.txt";
    // Each snapshot line names its picture, and the loop below uses the same four names. The
    // account editor is cancelled before the list opens. Row 1 is downloaded and closed again to
    // give the list its device row, and the details are those of that row. Picking mode is left
    // before the details open.
    std::ofstream(path) << app.start(standIn)
                        << "attachments-account create\ntick 1\nsnapshot attachments-editor\n"
                           "attachments-account cancel\ntick 1\n"
                           "attachments\ntick 1\nattachments wait\nattachments row 1\nattachments wait\n"
                           "attachments wait\ntick 1\nclose\ntick 1\nsnapshot attachments-list\n"
                           "attachments toolbar download\nattachments select 0\ntick 1\n"
                           "snapshot attachments-picking\nattachments mode none\ntick 1\n"
                           "attachments details 1\ntick 1\nsnapshot attachments-details\n";
    const HostResult r = runHost({"app-run", path, "--home", app.home, "--out", out, "--stand-in-viewers"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    for (const char* name : {"attachments-editor", "attachments-list", "attachments-picking", "attachments-details"})
    {
        const std::string ours = out + "/" + name + ".png";
        const std::string reference = std::string(ZV_SOURCE_DIR) + "/apps/shell/attachments/tests/data/snapshots/" + name + ".png";
        // Stops at the first picture that wasn't made, before it is copied or compared.
        ASSERT_TRUE(fs::exists(ours)) << name;
        if (update && std::string(update) == "1")
        {
            // In update mode the new picture becomes the reference and the comparison is skipped.
            // The folder may not exist yet, and overwrite_existing is needed because copy_file
            // otherwise fails when the reference is already there.
            fs::create_directories(fs::path(reference).parent_path());
            fs::copy_file(ours, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const HostResult same = runImageDiff({ours, reference});
        EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
    }
}

} // namespace app_run_attachments_test
