// zelvane app-run's custody commands against a storage service served from
// a folder: download into the cache and the copy served again while the
// item is unchanged, failure, purge and a new download into the same file,
// cancellation through the operations stack and abort; the copies compared
// with cmp and the bundle zip read by Python's zipfile.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <sys/stat.h>
#include <sys/time.h>

namespace app_run_custody_test {

// Unlike the scripts' prelude in the copy tests, run() here registers no service. Each script has
// to do so itself, early on, because the returned log starts at the first "remote: " line. Several
// runs on one object share the home folder and whatever it holds by then.
struct CustodyRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";

    // The two files have 9 and 8 bytes, the sizes that the cache's listings and its total of 17
    // are checked against.
    CustodyRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        serve("Budget.xls", "budget v1");
        // The spaces and the ampersand test how names travel through paths; a script has to quote
        // this one.
        serve("Q1 & Q2.xls", "quarters");
    }
    // A served file dated 14 November 2023, 22:13:20 UTC.
    void serve(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(home + "/served");
        // The name may climb out of the folder: "../Documents/x" lands in Documents, provided that
        // folder exists already.
        const std::string path = home + "/served/" + name;
        // The stream has to be closed before the date is set, since bytes flushed later would give
        // the file a new modification time. As an unnamed object it closes at the end of this
        // line.
        std::ofstream(path, std::ios::binary) << bytes;
        // Access and modification time, in that order. A fixed value lets the expected logs name
        // it as "modified 1700000000".
        struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        ::utimes(path.c_str(), times);
    }
    // The script's log from the first custody line, the random part of the
    // cache's file names as XXXXXX.
    std::string run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << "set-system-version 6.1\nlaunch\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        // A failed check does not end the function, so the code below still has to handle a log
        // without the marker.
        EXPECT_EQ(0, r.status) << r.err;
        const size_t start = r.out.find("remote: ");
        EXPECT_NE(std::string::npos, start) << r.out;
        // The pattern wants exactly six letters or digits between a dot and ".xls".
        // "Budget.Ab12Cd.xls" is masked, while the type name com.microsoft.excel.xls stays as it
        // is, since "excel" has only five.
        return std::regex_replace(r.out.substr(start == std::string::npos ? 0 : start),
                                  std::regex(R"(\.[A-Za-z0-9]{6}\.xls)"), ".XXXXXX.xls");
    }
};

// Relative to home, which is also how the log prints it; tests that open the files put home in
// front.
const char* const kCache = "Library/Application Support/Zelvane/CachedFiles";

// Follows one item through the cache: fetched, served again from the copy, purged, fetched again.
// A second item takes the injected failure, because the first, already cached, might not ask the
// service at all.
TEST(AppRunCustody, DownloadsIntoTheCacheAndServesTheCopy)
{
    CustodyRun app;
    const std::string out = app.run("remote dav served\n"
                                    "download dav /Budget.xls\n"
                                    "download dav /Budget.xls\n"
                                    "cache list\n"
                                    "fail dav NSURLErrorDomain -1009\n"
                                    "download dav \"/Q1 & Q2.xls\"\n"
                                    "fail dav off\n"
                                    "download dav \"/Q1 & Q2.xls\"\n"
                                    "cache size\n"
                                    "cache purge\n"
                                    "cache list\n"
                                    "download dav /Budget.xls\n"
                                    "download dav /Missing.xls\n"
                                    "kill\n");
    // A std::string, because the + between two literals or pointers would not compile.
    const std::string cache = kCache;
    // A download that goes to the service logs an operation and "will begin"; the second one of
    // Budget.xls has neither. The sizes add up to 9 + 8 = 17. The purge takes the copies but not
    // the entries, which turn from "copy 9" to "no copy", and so the next download of Budget.xls
    // runs an operation again. A missing item is reported without any operation.
    EXPECT_EQ("remote: dav served from served\n"
              "download: operation 1 DownloadFileOperation\n"
              "download: will begin\n"
              "download: downloaded /Budget.xls to " + cache + "/Budget.XXXXXX.xls\n"
              // unchanged: the copy at once
              "download: downloaded /Budget.xls to " + cache + "/Budget.XXXXXX.xls\n"
              "cache: 1 entries\n"
              "  dav /Budget.xls Budget.XXXXXX.xls created yes modified 1700000000 size 9 copy 9\n"
              "fail: NSURLErrorDomain -1009\n"
              "download: operation 1 DownloadFileOperation\n"
              "download: will begin\n"
              "download: failed /Q1 & Q2.xls NSURLErrorDomain -1009\n"
              "fail: off\n"
              "download: operation 1 DownloadFileOperation\n"
              "download: will begin\n"
              "download: downloaded /Q1 & Q2.xls to " + cache + "/Q1 & Q2.XXXXXX.xls\n"
              "cache: size 17\n"
              "cache: purge YES, size 0\n"
              "cache: 2 entries\n"
              "  dav /Budget.xls Budget.XXXXXX.xls created yes modified 1700000000 size 9 no copy\n"
              "  dav /Q1 & Q2.xls Q1 & Q2.XXXXXX.xls created yes modified 1700000000 size 8 no copy\n"
              "download: operation 1 DownloadFileOperation\n"
              "download: will begin\n"
              "download: downloaded /Budget.xls to " + cache + "/Budget.XXXXXX.xls\n"
              "download: no item /Missing.xls NSPOSIXErrorDomain 2\n"
              "process: killed\n",
              out);
    // The copy is the served file's bytes.
    std::string copy;
    // The random part of the name is not known, so the file is found by its start. If there is
    // none, copy stays empty and cmp below fails.
    for (const auto& e : std::filesystem::directory_iterator(app.home + "/" + kCache))
        if (e.path().filename().string().rfind("Budget.", 0) == 0)
            copy = e.path().string();
    const HostResult same = runProgram("/usr/bin/cmp", {app.home + "/served/Budget.xls", copy});
    EXPECT_EQ(0, same.status) << same.out;
}

// Two ways to give up a download, then the bundle zip. Both leave the item's entry in the cache
// without a copy.
TEST(AppRunCustody, CancelThroughTheOperationsStackAbortAndBundleZip)
{
    // Python is needed only at the end, to read the zip, but is asked for before any work is done.
    ZV_REQUIRE_TOOL("python3");
    CustodyRun app;
    // Cancel and abort both come at once, within the service's two seconds. Each tick 3 then runs
    // past that delay, so an answer that still got through would add a line to the log. There is
    // no kill, so the process ends with the script and its last line differs from the test above.
    const std::string out = app.run("remote dav served\n"
                                    "delay dav 2\n"
                                    "download dav /Budget.xls\n"
                                    "download cancel\n"
                                    "tick 3\n"
                                    "download dav /Budget.xls\n"
                                    "download abort\n"
                                    "tick 3\n"
                                    "cache list\n"
                                    "write Bundle/Report.pages/a.xml \"<a/>\"\n"
                                    "write Bundle/Report.pages/Data/b.png \"png\"\n"
                                    "cache zip Bundle/Report.pages\n"
                                    "cache zip Bundle/Missing.pages\n");
    // Cancelling goes through the operations and logs "cancel completed"; aborting logs its own
    // line alone. No "downloaded" line follows either tick. The entry knows the size of 9 from the
    // item, not from a file, hence "no copy".
    EXPECT_EQ("remote: dav served from served\n"
              "delay: 2 s\n"
              // the delayed service says nothing before it has waited
              "download: operation 1 DownloadFileOperation\n"
              "download: cancelled\n"
              "operation: cancel completed\n"
              "download: operation 1 DownloadFileOperation\n"
              "download: aborted\n"
              "cache: 1 entries\n"
              "  dav /Budget.xls Budget.XXXXXX.xls created yes modified 1700000000 size 9 no copy\n"
              "write: Bundle/Report.pages/a.xml 4 bytes\n"
              "write: Bundle/Report.pages/Data/b.png 3 bytes\n"
              "cache: zip Report.pages.zip copied to Bundle/Report.pages.zip\n"
              "cache: zip failed\n"
              "process: ended with the script\n",
              out);
    // Kept beside home and not in it, so that the test's own output never mixes with the app's
    // files.
    const std::string listing = app.dir.path + "/zip.txt";
    // ASSERT, since the listing read below exists only if Python could open the zip. The names are
    // sorted there, so the order in which the zip was filled does not matter.
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c",
                                     "import sys, zipfile\n"
                                     "for i in sorted(zipfile.ZipFile(sys.argv[1]).infolist(), key=lambda i: i.filename):\n"
                                     "    print(i.filename, i.date_time)\n",
                                     app.home + "/Bundle/Report.pages.zip"},
                                    listing));
    // Both files were written during this run, yet the entries carry one fixed time: the zip does
    // not take over the files' dates. "Data" sorts before "a.xml" because capitals come first.
    EXPECT_EQ("Report.pages/Data/b.png (2010, 8, 28, 1, 1, 0)\nReport.pages/a.xml (2010, 8, 28, 1, 1, 0)\n",
              zvtest::readFile(listing));
}

// The viewer-state attribute as getfattr shows it ("none" when absent).
std::string getfattr(const std::string& dir, const std::string& path)
{
    const std::string log = dir + "/getfattr.txt";
    // --only-values prints the bare value with no name or line end, so callers can compare it
    // directly, and --absolute-names keeps getfattr from remarking on the leading slash.
    const int status = zvtest::runCommand(
        {"/usr/bin/getfattr", "--absolute-names", "--only-values", "-n",
         "user.ZVExtendedFileAttribute_ViewerSaveData", path},
        log);
    // A missing file fails in the same way as a missing attribute, so "none" proves something only
    // where the file is known to exist.
    return status == 0 ? zvtest::readFile(log) : "none";
}

// Three runs on one home: edit and kill, rebuild and release, rebuild and save. The restore
// information and the autosave file left by one run are the input of the next, so the runs can't
// be reordered or tried singly.
TEST(AppRunCustody, WardenOfALocalDocument)
{
    ZV_REQUIRE_TOOL("getfattr");
    CustodyRun app;
    // The edit goes to the autosave file only, and the script ends in a kill, with neither a save
    // nor a release before it.
    std::string out = app.run("remote dav served\n"
                              "write Documents/Budget.xls \"local budget\"\n"
                              "warden open local /Budget.xls\n"
                              "warden paths\n"
                              "warden write-save \"edited budget\"\n"
                              "warden state \"zoom 1.2\"\n"
                              "warden restore-info\n"
                              "kill\n");
    const std::string autoSave = "Library/Application Support/Zelvane/AutoSave";
    // 12 and 13 bytes are the lengths of "local budget" and "edited budget". For a local document
    // there is nothing to download and the document's lock is held. The restore information has
    // four keys, without one for a cache file.
    EXPECT_EQ("remote: dav served from served\n"
              "write: Documents/Budget.xls 12 bytes\n"
              "warden: open /Budget.xls com.microsoft.excel.xls, lock held, download no, state none\n"
              "warden: local Documents/Budget.xls\n"
              "warden: save " + autoSave + "/Budget.XXXXXX.xls\n"
              "warden: web view Documents/Budget.xls\n"
              "warden: wrote 13 bytes to " + autoSave + "/Budget.XXXXXX.xls\n"
              "warden: state \"zoom 1.2\"\n"
              "warden: restore information, 4 keys\n"
              "  DocWardenRestoreKey_RepositoryID = \"LocalDocumentsRepositoryApplicationID\"\n"
              "  DocWardenRestore_RepositoryItemURI = \"/Budget.xls\"\n"
              "  DocWardenRestore_SaveFileName = \"Budget.XXXXXX.xls\"\n"
              "  kDocWardenRestore_IsNewDocumentWarden = NO\n"
              "process: killed\n",
              out);
    std::string save;
    // The folder is expected to hold one file; its path is kept for the later runs, which must go
    // on using that same file.
    for (const auto& e : std::filesystem::directory_iterator(app.home + "/" + autoSave))
        save = e.path().string();
    // The process ended while the warden held state: the autosave file
    // carries it.
    EXPECT_EQ("zoom 1.2", getfattr(app.dir.path, save));
    // The state belongs to the autosave file alone, and the user's own document must stay free of
    // it.
    EXPECT_EQ("none", getfattr(app.dir.path, app.home + "/Documents/Budget.xls"));

    // Relaunched: rebuilt from the restore information; state set again,
    // then released: the attribute goes, the autosave file stays.
    out = app.run("remote dav served\n"
                  "warden rebuild\n"
                  "warden paths\n"
                  "warden state \"zoom 2\"\n"
                  "warden release\n"
                  "warden url Documents/Missing.xls\n");
    // The save path now ends in "(exists)", because the rebuilt warden took up the file that the
    // first run wrote instead of starting a new one. A url to a file that is not there gives no
    // warden and leaves the process running.
    EXPECT_EQ("remote: dav served from served\n"
              "warden: rebuilt /Budget.xls com.microsoft.excel.xls, lock held, download no, state none\n"
              "warden: local Documents/Budget.xls\n"
              "warden: save " + autoSave + "/Budget.XXXXXX.xls (exists)\n"
              "warden: web view Documents/Budget.xls\n"
              "warden: state \"zoom 2\"\n"
              "warden: released\n"
              "warden: url gave no warden\n"
              "process: ended with the script\n",
              out);
    // Read together with the next check: the contents are still there, so "none" here means a
    // removed attribute and not a removed file.
    EXPECT_EQ("none", getfattr(app.dir.path, save));
    EXPECT_EQ("edited budget", zvtest::readFile(save));

    // Rebuilt once more and saved: the autosave file is stored over the
    // document and goes.
    out = app.run("remote dav served\n"
                  "warden rebuild\n"
                  "warden save\n");
    // The save needs no new edit in this run; what it stores was written two runs earlier.
    EXPECT_EQ("remote: dav served from served\n"
              "warden: rebuilt /Budget.xls com.microsoft.excel.xls, lock held, download no, state none\n"
              "warden: save as com.microsoft.excel.xls\n"
              "warden saved /Budget.xls\n"
              "process: ended with the script\n",
              out);
    EXPECT_EQ("edited budget", zvtest::readFile(app.home + "/Documents/Budget.xls"));
    EXPECT_FALSE(std::filesystem::exists(save));
}

// A save to a service is sent at most three times for error -1021 and once for -1009. Afterwards
// come a copy under a new name, a cancelled and an aborted save, and a document that never had an
// item.
TEST(AppRunCustody, WardenOfARemoteDocumentSavesWithRetries)
{
    CustodyRun app;
    // Each failure is used up by the saves that follow it: two and then a success, three and a
    // failure, one and a failure. So save-in needs no "fail dav off" before it. Both tick 3 lines
    // outlast the two second delay, and the delay is back at 0 before the new document, whose save
    // is followed by no tick.
    const std::string out = app.run("remote dav served\n"
                                    "warden open dav /Budget.xls\n"
                                    "warden write-save \"budget v2\"\n"
                                    "fail dav NSURLErrorDomain -1021 2\n"
                                    "warden save\n"
                                    "cache list\n"
                                    "warden write-save \"budget v3\"\n"
                                    "fail dav NSURLErrorDomain -1021 3\n"
                                    "warden save\n"
                                    "fail dav NSURLErrorDomain -1009 1\n"
                                    "warden save\n"
                                    "warden save-in dav / \"Copy of Budget.xls\"\n"
                                    "warden write-save \"again\"\n"
                                    "delay dav 2\n"
                                    "warden save\n"
                                    "warden cancel\n"
                                    "tick 3\n"
                                    "warden save\n"
                                    "warden abort\n"
                                    "tick 3\n"
                                    "delay dav 0\n"
                                    "warden new com.microsoft.excel.xls dav /\n"
                                    "warden paths\n"
                                    "warden restore-info\n"
                                    "warden write-save \"fresh\"\n"
                                    "warden save-in dav / \"Fresh.xls\"\n"
                                    "warden state none\n");
    const std::string cache = kCache;
    // A successful save drops the cached copy, hence "0 entries", as it no longer matches the
    // item. The cancelled save reports save-cancelled while the aborted one reports nothing but
    // the command's own line. A new document has no local file until it is saved; its restore
    // information names the folder "/" in place of an item and adds the type, which makes five
    // keys.
    EXPECT_EQ("remote: dav served from served\n"
              "warden: open /Budget.xls com.microsoft.excel.xls, lock none, download needed, state none\n"
              "warden will-begin-download\n"
              "warden downloaded " + cache + "/Budget.XXXXXX.xls\n"
              "warden: wrote 9 bytes to Library/Application Support/Zelvane/AutoSave/Budget.XXXXXX.xls\n"
              "fail: NSURLErrorDomain -1021, 2 times\n"
              "warden: save as com.microsoft.excel.xls\n"
              // sent three times: the third goes through
              "warden saved /Budget.xls\n"
              "cache: 0 entries\n"
              "warden: wrote 9 bytes to Library/Application Support/Zelvane/AutoSave/Budget.XXXXXX.xls\n"
              "fail: NSURLErrorDomain -1021, 3 times\n"
              "warden: save as com.microsoft.excel.xls\n"
              "warden save-failed NSURLErrorDomain -1021\n"
              "fail: NSURLErrorDomain -1009, 1 time\n"
              "warden: save as com.microsoft.excel.xls\n"
              // not retried
              "warden save-failed NSURLErrorDomain -1009\n"
              "warden: save as com.microsoft.excel.xls into /\n"
              "warden saved /Copy of Budget.xls\n"
              "warden: wrote 5 bytes to Library/Application Support/Zelvane/AutoSave/Budget.XXXXXX.xls\n"
              "delay: 2 s\n"
              "warden: save as com.microsoft.excel.xls\n"
              "warden save-cancelled\n"
              "warden: save as com.microsoft.excel.xls\n"
              "warden: aborted\n"
              "delay: 0 s\n"
              "warden: new Untitled.xls com.microsoft.excel.xls in /, lock none, download no, state none\n"
              "warden: local none\n"
              "warden: save Library/Application Support/Zelvane/AutoSave/Untitled.XXXXXX.xls\n"
              "warden: web view none\n"
              "warden: restore information, 5 keys\n"
              "  DocWardenRestoreKey_RepositoryID = \"dav\"\n"
              "  DocWardenRestore_NewDocumentUTI = \"com.microsoft.excel.xls\"\n"
              "  DocWardenRestore_RepositoryItemURI = \"/\"\n"
              "  DocWardenRestore_SaveFileName = \"Untitled.XXXXXX.xls\"\n"
              "  kDocWardenRestore_IsNewDocumentWarden = YES\n"
              "warden: wrote 5 bytes to Library/Application Support/Zelvane/AutoSave/Untitled.XXXXXX.xls\n"
              "warden: save as com.microsoft.excel.xls into /\n"
              "warden saved /Fresh.xls\n"
              "warden: state none\n"
              "process: ended with the script\n",
              out);
    // The first save is the only one that reached this item: "budget v3" failed twice under this
    // name, and "again" was cancelled and then aborted.
    EXPECT_EQ("budget v2", zvtest::readFile(app.home + "/served/Budget.xls"));
    // The failed saves kept the autosave file; its bytes went to the copy.
    EXPECT_EQ("budget v3", zvtest::readFile(app.home + "/served/Copy of Budget.xls"));
    // The bytes came from the Untitled autosave file; the name was given only by save-in.
    EXPECT_EQ("fresh", zvtest::readFile(app.home + "/served/Fresh.xls"));
}

// Rebuilds a warden from good information, from information whose item has gone, and from broken
// information. The parts build on each other: the second needs the autosave file of the first, and
// the broken cases rely on /Budget.xls being gone from the service.
TEST(AppRunCustody, WardenRebuiltFromRestoreInformation)
{
    // Python writes the broken archives in the last parts of the test.
    ZV_REQUIRE_TOOL("python3");
    CustodyRun app;
    // Kill and launch stand in one script here, so one log covers both lives of the app. The
    // service has to be registered again after the second launch, before the rebuild asks for it.
    std::string out = app.run("remote dav served\n"
                              "warden open dav /Budget.xls\n"
                              "warden restore-info\n"
                              "kill\n"
                              "launch\n"
                              "remote dav served\n"
                              "warden rebuild\n"
                              "warden paths\n"
                              "warden write-save \"edited\"\n"
                              "warden restore-info\n"
                              "kill\n");
    const std::string cache = kCache;
    // "download no" shows that the copy fetched before the kill was found again through its
    // recorded name.
    EXPECT_NE(std::string::npos,
              out.find("warden: rebuilt /Budget.xls com.microsoft.excel.xls, lock none, download no, state none\n"
                       "warden: local " + cache + "/Budget.XXXXXX.xls\n"))
        << out;
    // The key is there because this document came from a service; a local one has no cache file to
    // record.
    EXPECT_NE(std::string::npos, out.find("  DocWardenRestore_CacheFileName = \"Budget.XXXXXX.xls\"\n")) << out;

    // The item is gone: the autosave file is rescued into Documents, beside
    // a file of its name.
    std::filesystem::remove(app.home + "/served/Budget.xls");
    std::string saveName;
    const std::string autoSave = app.home + "/Library/Application Support/Zelvane/AutoSave";
    // The real name is read from disk, since the log shows it masked.
    for (const auto& e : std::filesystem::directory_iterator(autoSave))
        saveName = e.path().filename().string();
    // "Budget." has 7 characters, the random part 6 and ".xls" 4, 17 in all. The cut at 13 below
    // depends on this, so a different length ends the test here.
    ASSERT_EQ(17u, saveName.size()) << saveName;
    // Takes the autosave file's own name in Documents, so that the rescue has to find another one.
    app.serve("../Documents/" + saveName, "in the way");
    // The first 13 characters are the name without its ending: "Budget.Ab12Cd.xls" gives
    // "Budget.Ab12Cd(autosave 1).xls".
    const std::string rescued = saveName.substr(0, 13) + "(autosave 1).xls";
    out = app.run("remote dav served\n"
                  "warden rebuild\n"
                  "press \"OK\"\n");
    EXPECT_NE(std::string::npos, out.find("alert: \"Could Not Restore Document\" \"The application quit while trying "
                                          "to return to a document you were editing. That document has been saved on "
                                          "your device into a file named "))
        << out;
    // The rebuild returns without a warden while the alert is still up; it does not wait for the
    // press.
    EXPECT_NE(std::string::npos, out.find("warden: rebuild gave no warden\npress: \"OK\"\n")) << out;
    // run() leaves this name unmasked, because "(autosave 1)" stands between the six characters
    // and ".xls". That is why the real name can be compared.
    EXPECT_NE(std::string::npos, out.find("named " + rescued + ".\" buttons \"OK\"\n")) << out;
    EXPECT_EQ("edited", zvtest::readFile(app.home + "/Documents/" + rescued));
    // The rescue must not replace a file that was there before it.
    EXPECT_EQ("in the way", zvtest::readFile(app.home + "/Documents/" + saveName));

    // Malformed restore information: wrong types, 1 MB strings, names that
    // would leave their folder. Nothing is written outside the folders.
    const std::string seeds = ZV_SOURCE_DIR "/fuzz";
    // Each entry is Python source, pasted as the argument of archive() below, so it can use that
    // script's key names and build long strings: 'B' * (1 << 20) is 1,048,576 characters. The last
    // entry is a list where a dictionary belongs.
    const char* const cases[] = {
        "{NEW: 'yes', REPO: 7, URI: ['/'], SAVE: b'name', CACHE: 1.5}",
        "{NEW: False, REPO: 'dav', URI: '/Budget.xls', SAVE: '../x', CACHE: 'a/b'}",
        "{NEW: False, REPO: 'local', URI: '/../etc/passwd', SAVE: '', CACHE: '..'}",
        "{NEW: True, REPO: 'B' * (1 << 20), URI: 'C' * (1 << 20), UTI: 'D' * (1 << 20), SAVE: 'E' * (1 << 20)}",
        "['local', '/Kept.xls']",
    };
    for (const char* c : cases)
    {
        // Adds the case's text to each failure message in this pass, as the checks themselves look
        // alike.
        SCOPED_TRACE(c);
        // Replaces the restore information in home, so the next rebuild starts from this case and
        // not from what an earlier run left. If Python fails, the old file would be tested
        // instead, hence ASSERT.
        ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c",
                                         "import sys\nsys.path.insert(0, sys.argv[1])\n"
                                         "from make_restore_info_seeds import *\n"
                                         "open(sys.argv[2], 'wb').write(archive(" + std::string(c) + "))\n",
                                         seeds, app.home + "/restore-info.zva"}));
        out = app.run("remote dav served\nwarden rebuild\n");
        // A refusal must also leave the process ending normally, since run() checks the exit
        // status. Only the first 300 characters are printed, because a log might repeat the very
        // long strings.
        EXPECT_NE(std::string::npos, out.find("warden: rebuild gave no warden\n")) << out.substr(0, 300);
        // Where '../x' would lead from the AutoSave folder: one level up and into Zelvane.
        EXPECT_FALSE(std::filesystem::exists(app.home + "/Library/Application Support/Zelvane/x"));
        // The name 'a/b' would need a folder a inside the cache.
        EXPECT_FALSE(std::filesystem::exists(app.home + "/Library/Application Support/Zelvane/CachedFiles/a"));
    }
    // A repository that exists with bad names: custody without the names.
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c",
                                     "import sys\nsys.path.insert(0, sys.argv[1])\n"
                                     "from make_restore_info_seeds import *\n"
                                     "open(sys.argv[2], 'wb').write(archive({NEW: False, REPO: 'dav', URI: "
                                     "'/Copy.xls', SAVE: '../x', CACHE: 'a/b'}))\n",
                                     seeds, app.home + "/restore-info.zva"}));
    // The item has to exist before the run. That is the difference from the second case above,
    // which has the same bad names but an item already removed from the service.
    app.serve("Copy.xls", "copy");
    out = app.run("remote dav served\nwarden rebuild\n");
    // The bad cache name is dropped and not followed, so there is no copy to take up, and the
    // warden downloads the item afresh.
    EXPECT_NE(std::string::npos, out.find("warden: rebuilt /Copy.xls com.microsoft.excel.xls, lock none, download "
                                          "needed, state none\nwarden will-begin-download\n"))
        << out;
}

TEST(AppRunCustody, DownloadsFromAStandInAccount)
{
    CustodyRun app;
    std::filesystem::create_directories(app.dir.path + "/acct");
    // The content is all one letter, so it is the length that tells a cut-off copy from a whole
    // one.
    std::ofstream(app.dir.path + "/acct/Sales.xls", std::ios::binary) << std::string(40000, 's');
    std::ofstream(app.home + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((app.home + "/account").c_str(), 0600);
    // Kept for the last part, where its mode is set explicitly so that the result does not depend
    // on the umask.
    std::ofstream(app.home + "/open") << "service=files\n";
    // Lives until the end of the test, because both runs below use its base address. The --files
    // argument ties the account's files to the folder acct.
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--files",
                       "me@files.example=" + app.dir.path + "/acct"});
    const std::string out = app.run("remote box " + standIn.base() + " account\n"
                                    "download box /Sales.xls\n"
                                    "download box /Missing.xls\n"
                                    "kill\n");
    // Position 0 means that the log has to begin with these lines, and that a download from an
    // account takes the same steps as one from a folder.
    EXPECT_EQ(0u, out.find("remote: box is the account of files at " + standIn.base() + "\n"
                           "download: operation 1 DownloadFileOperation\n"
                           "download: will begin\n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("download: downloaded /Sales.xls to " + std::string(kCache) +
                                          "/Sales.XXXXXX.xls\n"))
        << out;
    // The error comes from the account's service, so its domain and code differ from the
    // NSPOSIXErrorDomain 2 that a folder gives for a missing item.
    EXPECT_NE(std::string::npos, out.find("download: no item /Missing.xls RVServerConnectErrorDomain 19\n")) << out;
    // The address from the account file must not turn up anywhere in the log.
    EXPECT_EQ(std::string::npos, out.find("me@files.example"));
    bool copied = false;
    // The cached name has a random part, so every file in the folder is compared until one
    // matches; after that || skips the remaining calls.
    for (const auto& e : std::filesystem::directory_iterator(app.home + "/" + kCache))
        copied = copied || zvtest::runCommand({"/usr/bin/cmp", e.path().string(), app.dir.path + "/acct/Sales.xls"}) == 0;
    EXPECT_TRUE(copied);

    // An account file others may read is refused.
    ::chmod((app.home + "/open").c_str(), 0644);
    // Run by hand and not through run(), which expects exit status 0 and a "remote: " line, and
    // this run should give neither. The two opening commands are therefore repeated here.
    const std::string path = app.dir.path + "/s2.txt";
    std::ofstream(path) << "set-system-version 6.1\nlaunch\nremote box " + standIn.base() + " open\n";
    const HostResult r = runHost({"app-run", path, "--home", app.home, "--stand-in-viewers"});
    EXPECT_NE(0, r.status);
    // Both streams are searched, so the check does not depend on which of them carries the
    // message.
    EXPECT_NE(std::string::npos, (r.out + r.err).find("open: the account file must have mode 0600")) << r.out << r.err;
}

} // namespace app_run_custody_test
