// zelvane app-run's file list screen, driven as a finger does: the rows of
// a local folder and of a storage service served from a folder (folders
// and files mixed in name order, ignoring case), the toolbar's enabling
// rules from the fresh screen on, opening (a remote file re-read first,
// nothing while a refresh runs), re-read and contents failures, details,
// adding folders through the placeholder row (a taken name, a case-only
// difference, a slash, cancelling, a name that appears on the service
// meanwhile), the folder deleted or replaced on disk while shown and
// while hidden; the order checked against Python's, the folder's other
// entries and a file of the typed name checked on disk, pictures against
// committed references, and large or odd folders under the sanitizers.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace app_run_file_list_test {

struct FileListRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string log;

    FileListRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        setenv("TZ", "UTC", 1);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(out);
    }

    // Runs the script and keeps its log without the launch's lines, the
    // Wi-Fi server's, the toolbar's, the touches' and the writes' (the
    // scripts' own set-up).
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--out", out, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        std::string line;
        const std::regex dropped(R"(^(viewer: (rOza|Image)|launch: |storage services|repositories|window: shown|process: start|wifi server: |touch: |toolbar: |home: status bar|write: |disk touch ))");
        log.clear();
        while (std::getline(lines, line))
        {
            if (std::regex_search(line, dropped))
                continue;
            log += std::regex_replace(line, std::regex(R"(\.[A-Za-z0-9]{6}\.(xls|txt|png))"), ".XXXXXX.$1") + "\n";
        }
        return r;
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream in(home + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Each picture against its committed reference.
    void compare(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const std::string ours = out + "/" + name + ".png";
            const std::string reference =
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/filelist-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                std::filesystem::copy_file(ours, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            const HostResult same = runImageDiff({ours, reference});
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }
};

// The lines of the log that begin with the prefix, in order.
std::vector<std::string> linesStarting(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> found;
    std::stringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// A storage service's folder: every button disabled until the first
// listing is in; a remote file re-read before it opens (a failed re-read
// opens nothing); a tap while a refresh runs does nothing; a failed
// listing keeps the rows and disables the toolbar. A local folder: folders
// and files mixed in name order ignoring case, a file of a kind without a
// viewer opened in the web-based preview, a local file opened at once, details from the detail
// button; an empty folder enables New Document and Add Folder only.
TEST(AppRunFileList, ListsOpeningRefreshAndToolbar)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Served/Reports/Budget.xls "remote budget"
write Served/Reports/Photo.png "png1"
write Served/Reports/notes.txt "n"
disk touch Served/Reports/Budget.xls 86400
disk touch Served/Reports/Photo.png 172800
disk touch Served/Reports/notes.txt 90000
write Documents/Mixed/b.doc "bb"
write Documents/Mixed/A.txt "a"
write Documents/Mixed/Notes/x.txt "x"
write Documents/Mixed/zeta.bin "z"
disk touch Documents/Mixed/b.doc 86400
disk touch Documents/Mixed/A.txt 86400
disk touch Documents/Mixed/Notes 86400
disk touch Documents/Mixed/zeta.bin 86400
delay Box 1
list Box /Reports
tick 0.5
screen
tick 1
screen
delay Box 0
fail Box RVRepositoryErrorDomain 7 1
row 0 0
tick 1
press "OK"
tick 1
delay Box 2 begun
refresh
row 0 1
tick 3
delay Box 0
fail Box RVRepositoryErrorDomain 9 1
refresh
tick 1
screen
press "OK"
tick 1
row 0 1
tick 1
close
tick 1
back
tick 1
list local /Mixed
tick 1
screen
row 0 3
tick 1
close
tick 1
row 0 2
tick 1
back
tick 1
row 0 0
tick 1
close
tick 1
accessory 1
tick 1
back
tick 1
disk mkdir Documents/Empty
list local /Empty
tick 1
screen
print log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
remote: Box served from Served
delay: 1 s
push FileListViewController
screen FileListViewController "Reports"
  refreshed=0 adding=0
  toolbar 1=off 0=off 3=off 2=off 4=off
  right button file transfers
list: Box /Reports, 3 items
  0 Budget.xls com.microsoft.excel.xls
  1 notes.txt public.plain-text
  2 Photo.png public.png
screen FileListViewController "Reports"
  refreshed=1 adding=0
  row 0 "Budget.xls" "January 2, 1970 at 12:00\u202FAM" "13 bytes" accessory=detail mark=none grey=0
  row 1 "notes.txt" "January 2, 1970 at 1:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  row 2 "Photo.png" "January 3, 1970 at 12:00\u202FAM" "4 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
delay: 0 s
fail: RVRepositoryErrorDomain 7, 1 time
alert: "Injected failure" "" buttons "OK"
press: "OK"
delay: 2 s, begun at once
list: Box /Reports, 3 items
  0 Budget.xls com.microsoft.excel.xls
  1 notes.txt public.plain-text
  2 Photo.png public.png
delay: 0 s
fail: RVRepositoryErrorDomain 9, 1 time
list: Box /Reports failed, RVRepositoryErrorDomain 9
alert: "Contents Unavailable" "The contents of the directory could not be retrieved. Please check the network connection and account settings." buttons "OK"
screen FileListViewController "Reports"
  refreshed=0 adding=0
  row 0 "Budget.xls" "January 2, 1970 at 12:00\u202FAM" "13 bytes" accessory=detail mark=none grey=0
  row 1 "notes.txt" "January 2, 1970 at 1:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  row 2 "Photo.png" "January 3, 1970 at 12:00\u202FAM" "4 bytes" accessory=detail mark=none grey=0
  toolbar 1=off 0=off 3=off 2=off 4=off
  right button file transfers
press: "OK"
progress "Downloading..." 0 cancel=1
present rOza_ScribentViewController public.plain-text Library/Application Support/Zelvane/CachedFiles/notes.XXXXXX.txt
progress-hide
viewer: slid in
slide-out
viewer: torn down
viewer: slid out
list: resigns top /Reports
pop FileListViewController
push FileListViewController
list: local /Mixed, 4 items
  0 A.txt public.plain-text
  1 b.doc com.microsoft.word.doc
  2 Notes/
  3 zeta.bin 
screen FileListViewController "Mixed"
  refreshed=1 adding=0
  row 0 "A.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  row 1 "b.doc" "January 2, 1970 at 12:00\u202FAM" "2 bytes" accessory=detail mark=none grey=0
  row 2 "Notes" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  row 3 "zeta.bin" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
present WebBasedPreviewController - Documents/Mixed/zeta.bin
viewer: slid in
slide-out
viewer: torn down
viewer: slid out
list: resigns top /Mixed
push FileListViewController
list: local /Mixed/Notes, 1 items
  0 x.txt public.plain-text
list: resigns top /Mixed/Notes
pop FileListViewController
list: local /Mixed, 4 items
  0 A.txt public.plain-text
  1 b.doc com.microsoft.word.doc
  2 Notes/
  3 zeta.bin 
present rOza_ScribentViewController public.plain-text Documents/Mixed/A.txt
viewer: slid in
slide-out
viewer: torn down
viewer: slid out
list: resigns top /Mixed
push FileDetailsViewController
pop FileDetailsViewController
list: local /Mixed, 4 items
  0 A.txt public.plain-text
  1 b.doc com.microsoft.word.doc
  2 Notes/
  3 zeta.bin 
disk mkdir Documents/Empty
list: resigns top /Mixed
push FileListViewController
list: local /Empty, 0 items
screen FileListViewController "Empty"
  refreshed=1 adding=0
  toolbar 1=on 0=on 3=off 2=off 4=off
  right button file transfers
recorded: status bar style 2, idle timer enabled, network indicator hidden
recorded: sounds none
process: ended with the script
)");
}

// A name no file or folder can take says why, in an alert, both as a new
// folder's name and as a Save As name (a name starting with ".", one of 256
// bytes, one of spaces); the list makes nothing, and a valid name then goes
// through.
TEST(AppRunFileList, InvalidNamesSayWhy)
{
    FileListRun app;
    const std::string tooLong(256, 'n');
    HostResult r = app.run(R"(set-system-version 6.1
launch
list local /
tick 1
add-folder ".hidden"
tick 1
press "OK"
tick 1
nav-button right
tick 1
add-folder ")" + tooLong + R"("
tick 1
press "OK"
tick 1
nav-button right
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = app.log;
    r = app.run(R"(write Outside/Plan.xls "outside plan"
launch
url "file://)" + app.home + R"(/Outside/Plan.xls"
tick 1
viewer edit
close
press "Save"
tick 1
save-as local / "   "
tick 1
press "OK"
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    log += app.log;
    for (const char* alert :
         {R"(alert: "File names cannot start with "." nor contain the "/" or ":" characters." "" buttons "OK")",
          R"(alert: "File names can be at most 255 bytes long; this one has 256." "" buttons "OK")",
          R"(alert: "File names need at least one character that is not a space." "" buttons "OK")"})
        EXPECT_NE(log.find(alert), std::string::npos) << alert << "\n" << log;
    EXPECT_EQ(log.find("list: added"), std::string::npos) << log;
    EXPECT_EQ(log.find("save: completed"), std::string::npos) << log;
}

// Adding folders: an exact name refused with the alert (the name stays
// typed), a name that differs only in case made, a slash typed inserts
// nothing (vibration), an empty name left by going back cancels, a typed
// name cancelled with Cancel; on a service a name that appeared there after
// the listing fails with the taken name and leaves the file as it was.
TEST(AppRunFileList, AddingFolders)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Work/Report.txt "report"
write Documents/Work/Old/keep.txt "k"
disk touch Documents/Work/Report.txt 86400
disk touch Documents/Work/Old 86400
list local /Work
tick 1
add-folder "Report.txt"
tick 1
press "OK"
tick 1
screen
nav-button right
tick 1
add-folder "report.txt"
disk touch Documents/Work/report.txt 86400
tick 1
add-folder
type "a/b"
key Return
tick 1
disk touch Documents/Work/ab 86400
add-folder
back
tick 1
list local /Work
tick 1
add-folder
type "Plans"
nav-button right
tick 1
screen
remote Box Served
write Served/In/a.txt "a"
disk touch Served/In/a.txt 86400
list Box /In
tick 1
write Served/In/Late.txt "late file"
add-folder "Late.txt"
tick 1
press "Dismiss"
tick 1
screen
ls Served/In
print log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
push FileListViewController
list: local /Work, 2 items
  0 Old/
  1 Report.txt public.plain-text
alert: "The name "Report.txt" is already taken. Please choose a different name." "" buttons "OK"
press: "OK"
screen FileListViewController "Work"
  refreshed=1 adding=1
  row 0 editing "Report.txt" enabled=1 first=1
  row 1 "Old" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  row 2 "Report.txt" "January 2, 1970 at 12:00\u202FAM" "6 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button "Cancel"
list: add cancelled
list: added report.txt
flash 2 x2
list: local /Work, 3 items
  0 Old/
  1 Report.txt public.plain-text
  2 report.txt/
list: added ab
flash 0 x2
list: local /Work, 4 items
  0 ab/
  1 Old/
  2 Report.txt public.plain-text
  3 report.txt/
list: resigns top /Work
list: add cancelled
pop FileListViewController
push FileListViewController
list: local /Work, 4 items
  0 ab/
  1 Old/
  2 Report.txt public.plain-text
  3 report.txt/
list: add cancelled
screen FileListViewController "Work"
  refreshed=1 adding=0
  row 0 "ab" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  row 1 "Old" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  row 2 "Report.txt" "January 2, 1970 at 12:00\u202FAM" "6 bytes" accessory=detail mark=none grey=0
  row 3 "report.txt" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
remote: Box served from Served
list: resigns top /Work
push FileListViewController
list: Box /In, 1 items
  0 a.txt public.plain-text
list: add cancelled
alert: "Add Folder Error" "The name "Late.txt" is already taken. Please choose a different name." buttons "Dismiss"
press: "Dismiss"
alert answered: 0
screen FileListViewController "In"
  refreshed=1 adding=0
  row 0 "a.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
ls Served/In: 2 entries
  Late.txt 9
  a.txt 1
recorded: status bar style 2, idle timer enabled, network indicator hidden
recorded: sounds 4095 4095
process: ended with the script
)");
    EXPECT_EQ(app.read("Served/In/Late.txt"), "late file");
    struct stat st;
    EXPECT_EQ(::stat((app.home + "/Documents/Work/report.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(::stat((app.home + "/Documents/Work/Plans").c_str(), &st), -1);
}

// After a folder is added (typed and committed, or cancelled) the list's
// Back button is on the bar again and a tap on it goes back, on the phone
// and on the tablet.
TEST(AppRunFileList, BackButtonReturnsAfterAddingAFolder)
{
    for (const char* device : {"phone", "tablet"})
    {
        FileListRun app;
        const std::string path = app.dir.path + "/s.txt";
        std::ofstream(path) << "launch\nwrite Documents/Work/a.txt \"a\"\nlist local /Work\ntick 1\n"
                               "add-folder \"New\"\ntick 1\nnav-button left\ntick 1\n"
                               "list local /Work\ntick 1\nadd-folder\nnav-button right\ntick 1\n"
                               "nav-button left\ntick 1\n";
        const HostResult r = runHost({"app-run", path, "--home", app.home, "--out", app.out, "--stand-in-viewers",
                                      "--device", device});
        ASSERT_EQ(r.status, 0) << device << "\n" << r.out << r.err;
        size_t pops = 0;
        for (size_t at = r.out.find("pop FileListViewController"); at != std::string::npos;
             at = r.out.find("pop FileListViewController", at + 1))
            ++pops;
        EXPECT_EQ(pops, 2u) << device << "\n" << r.out;
        EXPECT_NE(r.out.find("list: added New"), std::string::npos) << device << "\n" << r.out;
    }
}

// The folder on disk: deleted while shown, the list closes at once;
// deleted under the details screen, it closes when it is shown again;
// moved away and replaced by a file, a refresh fails with the alert and
// keeps the rows.
TEST(AppRunFileList, FolderDeletedOrReplacedOnDisk)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Gone/a.txt "a"
write Documents/Hidden/b.txt "b"
write Documents/Swap/c.txt "c"
disk touch Documents/Swap/c.txt 86400
list local /Gone
tick 1
disk rm Documents/Gone
tick 1
screen
list local /Hidden
tick 1
details 0
tick 1
disk rm Documents/Hidden
tick 1
back
tick 1
tick 1
screen
list local /Swap
tick 1
disk mv Documents/Swap Documents/Swapped
write Documents/Swap "now a file"
tick 1
refresh
tick 1
screen
print log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
push FileListViewController
list: local /Gone, 1 items
  0 a.txt public.plain-text
disk rm Documents/Gone
close-list /Gone
list: resigns top /Gone
pop FileListViewController
screen WelcomeScreenViewController "Zelvane Office"
  toolbar shown: _ 0 _ 1 _ 2 _ 3 _
  status bar hidden at 0,372 320x30 "File Transfers are disabled"
  sources at 0,0 320x372
  right button "Edit"
  section 0 LocalRepository
    "On Zelvane Phone" >
push FileListViewController
list: local /Hidden, 1 items
  0 b.txt public.plain-text
list: resigns top /Hidden
push FileDetailsViewController
disk rm Documents/Hidden
pop FileDetailsViewController
close-list /Hidden
list: resigns top /Hidden
pop FileListViewController
screen WelcomeScreenViewController "Zelvane Office"
  toolbar shown: _ 0 _ 1 _ 2 _ 3 _
  status bar hidden at 0,372 320x30 "File Transfers are disabled"
  sources at 0,0 320x372
  right button "Edit"
  section 0 LocalRepository
    "On Zelvane Phone" >
push FileListViewController
list: local /Swap, 1 items
  0 c.txt public.plain-text
disk mv Documents/Swap Documents/Swapped
list: local /Swap failed, NSPOSIXErrorDomain 20
alert: "Contents Unavailable" "The contents of the directory could not be retrieved. Please check the network connection and account settings." buttons "OK"
screen FileListViewController "Swap"
  refreshed=0 adding=0
  row 0 "c.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  toolbar 1=off 0=off 3=off 2=off 4=off
  right button file transfers
recorded: status bar style 2, idle timer enabled, network indicator hidden
recorded: sounds none
process: ended with the script
)");
}

// The rows' order is Python's sorted(os.listdir()) by the decomposed,
// case-folded name (full case folding: "ß" as "ss"), ties by the decomposed
// name, then by the name itself: a name in either Unicode form stands where
// the same name in the other form does ("é" beside "E", not after "Z").
TEST(AppRunFileList, OrderIsPythonsCaseFoldedSort)
{
    ZV_REQUIRE_TOOL("python3");
    FileListRun app;
    const HostResult r = app.run(R"(launch
write Documents/Case/b.doc "b"
write Documents/Case/A.txt "a"
write Documents/Case/a.txt "a"
write Documents/Case/Notes/x.txt "x"
write Documents/Case/SS.txt "s"
write Documents/Case/ß.txt "s"
write Documents/Case/é.txt "e"
write Documents/Case/E.txt "e"
write Documents/Case/_under "u"
write Documents/Case/Zed "z"
write Documents/Case/zed2 "z"
write Documents/Case/zeD "z"
write Documents/Case/École.txt "nfc"
write Documents/Case/f.txt "f"
)"
                                 // The same kind of names decomposed: "Eco" and
                                 // "ecu" with a combining acute accent.
                                 "write Documents/Case/E\xcc\x81" "co.txt \"nfd\"\n"
                                 "write Documents/Case/e\xcc\x81" "cu.txt \"nfd\"\n"
                                 R"(list local /Case
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string ours;
    bool inList = false;
    std::stringstream lines(app.log);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("list: local /Case, ", 0) == 0)
        {
            inList = true;
            continue;
        }
        if (!inList || line.rfind("  ", 0) != 0)
        {
            inList = false;
            continue;
        }
        // "  N NAME[/| UTI]": the name without its row number and type.
        std::string rest = line.substr(line.find(' ', 2) + 1);
        if (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        else
            rest = rest.substr(0, rest.rfind(' '));
        ours += rest + "\n";
    }
    const HostResult python =
        runProgram(ZV_PYTHON, {"-c",
                               "import os, sys, unicodedata\n"
                               "def nfd(n): return unicodedata.normalize('NFD', n)\n"
                               "for n in sorted(os.listdir(sys.argv[1]), key=lambda n: (nfd(nfd(n).casefold()), nfd(n), n)):\n"
                               "    print(n)\n",
                               app.home + "/Documents/Case"});
    ASSERT_EQ(python.status, 0) << python.err;
    EXPECT_EQ(ours, python.out);
    EXPECT_EQ(linesStarting(app.log, "list: local /Case, ").size(), 1u);
}

// After add-folder the folder exists and nothing else in the folder
// changed (ls -la before and after, the folder's own line and the new
// folder's left out).
TEST(AppRunFileList, AddedFolderLeavesTheRestAsItWas)
{
    FileListRun app;
    HostResult r = app.run("launch\nwrite Documents/Keep/x.txt \"x\"\nwrite Documents/Keep/Sub/y.txt \"y\"\n"
                           "write Documents/Keep/z.doc \"zz\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = app.home + "/Documents/Keep";
    auto listing = [&] {
        const HostResult ls = runProgram("/bin/ls", {"-la", "--time-style=full-iso", folder});
        std::string kept;
        std::stringstream lines(ls.out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("total ", 0) == 0 || std::regex_search(line, std::regex(R"( (\.|New)$)")))
                continue;
            kept += line + "\n";
        }
        return kept;
    };
    const std::string before = listing();
    r = app.run("launch\nlist local /Keep\ntick 1\nadd-folder \"New\"\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(app.log.find("list: added New\n"), std::string::npos) << app.log;
    struct stat st;
    ASSERT_EQ(::stat((folder + "/New").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(app.read("Documents/Keep/z.doc"), "zz");
}

// Pictures of a listed folder, of the adding state and of an empty folder.
TEST(AppRunFileList, PicturesOfTheList)
{
    ZV_REQUIRE_TOOL("python3");
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Shown/Letter.doc "letter"
write Documents/Shown/Numbers.xls "numbers"
write Documents/Shown/Slides.ppt "slides"
write Documents/Shown/photo.png "png"
write Documents/Shown/Notes/x.txt "x"
disk touch Documents/Shown/Letter.doc 86400
disk touch Documents/Shown/Numbers.xls 90000
disk touch Documents/Shown/Slides.ppt 172800
disk touch Documents/Shown/photo.png 180000
disk touch Documents/Shown/Notes 200000
disk mkdir Documents/Nothing
list local /Shown
tick 1
snapshot listed
add-folder
type "Plans"
tick 1
snapshot adding
nav-button right
tick 1
back
tick 1
list local /Nothing
tick 1
snapshot empty
)");
    ASSERT_EQ(r.status, 0) << r.err;
    app.compare({"listed", "adding", "empty"});
}

// A folder of 10,000 items, names of 255 bytes and of bytes that are no
// UTF-8 from a service: listed, added to and shown without a fault.
TEST(AppRunFileList, LargeAndOddFolders)
{
    FileListRun app;
    const std::string big = app.home + "/Documents/Big";
    std::filesystem::create_directories(big);
    for (int i = 0; i < 10000; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/f%05d.txt", i);
        std::ofstream(big + name) << "x";
    }
    const std::string odd = app.home + "/Served/Odd";
    std::filesystem::create_directories(odd);
    std::ofstream(odd + "/" + std::string(251, 'a') + ".txt") << "long";
    std::ofstream(odd + "/bad\xff\xfe.txt") << "bad";
    std::ofstream(odd + "/fine.txt") << "fine";
    const HostResult r = app.run(R"(launch
list local /Big
tick 1
add-folder "zz"
tick 1
back
tick 1
remote Box Served
list Box /Odd
tick 1
screen
row 0 0
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesStarting(app.log, "list: local /Big, 10000 items").size(), 1u) << app.log.substr(0, 2000);
    EXPECT_EQ(linesStarting(app.log, "list: added zz").size(), 1u);
    EXPECT_EQ(linesStarting(app.log, "list: local /Big, 10001 items").size(), 1u);
    const std::vector<std::string> listed = linesStarting(app.log, "list: Box /Odd, ");
    ASSERT_EQ(listed.size(), 1u) << app.log.substr(app.log.size() > 3000 ? app.log.size() - 3000 : 0);
    EXPECT_EQ(linesStarting(app.log, "  row ").size(), size_t(std::stoi(listed[0].substr(16))));
}

// A file renamed on the details screen: its row flashes three times at
// its new place when the list shows again; the list of another folder
// flashes nothing.
TEST(AppRunFileList, RenameFlashesTheRowWhenShownAgain)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Ren/alpha.txt "a"
write Documents/Ren/beta.txt "b"
write Documents/Ren/gamma.txt "c"
write Documents/Other/x.txt "x"
disk touch Documents/Ren/alpha.txt 86400
disk touch Documents/Ren/beta.txt 86400
disk touch Documents/Ren/gamma.txt 86400
list local /Ren
tick 1
details 0
tick 1
rename "zulu.txt"
tick 1
back
tick 1
list local /Other
tick 1
details 0
tick 1
rename "y.txt"
tick 1
back
tick 1
back
tick 1
screen
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
push FileListViewController
list: local /Ren, 3 items
  0 alpha.txt public.plain-text
  1 beta.txt public.plain-text
  2 gamma.txt public.plain-text
list: resigns top /Ren
push FileDetailsViewController
details: rename alpha.txt to zulu.txt in /Ren
rename ok zulu.txt
list: local /Ren, 3 items
  0 beta.txt public.plain-text
  1 gamma.txt public.plain-text
  2 zulu.txt public.plain-text
pop FileDetailsViewController
list: local /Ren, 3 items
  0 beta.txt public.plain-text
  1 gamma.txt public.plain-text
  2 zulu.txt public.plain-text
flash 2 x3
list: resigns top /Ren
push FileListViewController
list: local /Other, 1 items
  0 x.txt public.plain-text
list: resigns top /Other
push FileDetailsViewController
details: rename x.txt to y.txt in /Other
rename ok y.txt
list: local /Other, 1 items
  0 y.txt public.plain-text
pop FileDetailsViewController
list: local /Other, 1 items
  0 y.txt public.plain-text
flash 0 x3
list: resigns top /Other
pop FileListViewController
list: local /Ren, 3 items
  0 beta.txt public.plain-text
  1 gamma.txt public.plain-text
  2 zulu.txt public.plain-text
screen FileListViewController "Ren"
  refreshed=1 adding=0
  row 0 "beta.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  row 1 "gamma.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  row 2 "zulu.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
process: ended with the script
)");
}

// Cancelling adds: a placeholder row scrolled out of sight with its name
// field empty cancels the add, and the row goes half a second after the
// list scrolled back to the top; the shell's cancel of the current
// operation ends the add and then runs its finish block. A listing that
// arrives while a name is typed is dropped (the list is refreshed all the
// same) and the folder is read again as the add ends, before the user's
// refresh: the new file shows.
TEST(AppRunFileList, CancellingAddsAndAnswersWhileTyping)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Many/f01.txt "x"
write Documents/Many/f02.txt "x"
write Documents/Many/f03.txt "x"
write Documents/Many/f04.txt "x"
write Documents/Many/f05.txt "x"
write Documents/Many/f06.txt "x"
write Documents/Many/f07.txt "x"
write Documents/Many/f08.txt "x"
write Documents/Many/f09.txt "x"
write Documents/Many/f10.txt "x"
write Documents/Many/f11.txt "x"
write Documents/Many/f12.txt "x"
write Documents/Many/f13.txt "x"
write Documents/Many/f14.txt "x"
write Documents/Many/f15.txt "x"
write Documents/Many/f16.txt "x"
write Documents/Many/f17.txt "x"
write Documents/Many/f18.txt "x"
write Documents/Many/f19.txt "x"
write Documents/Many/f20.txt "x"
write Documents/Drop/a.txt "a"
disk touch Documents/Drop/a.txt 86400
list local /Many
tick 1
add-folder
drag 160 250 160 70
defaults Marker1
tick 0.3
defaults Marker2
tick 0.3
back
tick 1
list local /Drop
tick 1
add-folder
write Documents/Drop/new.txt "n"
tick 1
screen
operation cancel
tick 1
refresh
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
push FileListViewController
list: local /Many, 20 items
  0 f01.txt public.plain-text
  1 f02.txt public.plain-text
  2 f03.txt public.plain-text
  3 f04.txt public.plain-text
  4 f05.txt public.plain-text
  5 f06.txt public.plain-text
  6 f07.txt public.plain-text
  7 f08.txt public.plain-text
  8 f09.txt public.plain-text
  9 f10.txt public.plain-text
  10 f11.txt public.plain-text
  11 f12.txt public.plain-text
  12 f13.txt public.plain-text
  13 f14.txt public.plain-text
  14 f15.txt public.plain-text
  15 f16.txt public.plain-text
  16 f17.txt public.plain-text
  17 f18.txt public.plain-text
  18 f19.txt public.plain-text
  19 f20.txt public.plain-text
defaults Marker1 = null
defaults Marker2 = null
list: add cancelled
list: resigns top /Many
pop FileListViewController
push FileListViewController
list: local /Drop, 1 items
  0 a.txt public.plain-text
screen FileListViewController "Drop"
  refreshed=1 adding=1
  row 0 editing "" enabled=1 first=1
  row 1 "a.txt" "January 2, 1970 at 12:00\u202FAM" "1 bytes" accessory=detail mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button "Cancel"
list: add cancelled
operation: cancel completed
list: local /Drop, 2 items
  0 a.txt public.plain-text
  1 new.txt public.plain-text
list: local /Drop, 2 items
  0 a.txt public.plain-text
  1 new.txt public.plain-text
process: ended with the script
)");
}

// A file that arrives while a new folder's name is typed shows once the
// add ends, whichever way it ends: the Cancel button, or a name taken
// (the folder made); the list follows the folder without a refresh of
// the user's.
TEST(AppRunFileList, FileArrivingDuringAnAddShowsWhenItEnds)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Drop/a.txt "a"
list local /Drop
tick 1
add-folder
write Documents/Drop/during.txt "d"
tick 1
nav-button right
tick 1
screen
add-folder
write Documents/Drop/later.txt "l"
tick 1
type "New"
key Return
tick 1
ls Documents/Drop
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t cancelled = app.log.find("list: add cancelled\n");
    ASSERT_NE(cancelled, std::string::npos) << app.log;
    EXPECT_NE(app.log.find("list: local /Drop, 2 items\n  0 a.txt public.plain-text\n  1 during.txt public.plain-text\n",
                           cancelled),
              std::string::npos)
        << app.log;
    EXPECT_NE(app.log.find("  row 1 \"during.txt\"", cancelled), std::string::npos) << app.log;
    const size_t added = app.log.find("list: added New\n");
    ASSERT_NE(added, std::string::npos) << app.log;
    EXPECT_NE(app.log.find("list: local /Drop, 4 items\n  0 a.txt public.plain-text\n  1 during.txt public.plain-text\n"
                           "  2 later.txt public.plain-text\n  3 New/\n",
                           added),
              std::string::npos)
        << app.log;
}

// The shown folder renamed on disk: the navigation goes back to the list
// of its parent folder, which lists the new name.
TEST(AppRunFileList, RenamedFolderReturnsToItsParentsList)
{
    FileListRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Trip/Day1/a.txt "a"
disk touch Documents/Trip/Day1 86400
list local /Trip
tick 1
row 0 0
tick 1
disk mv Documents/Trip/Day1 Documents/Trip/Day2
tick 1
screen
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"(system version: 6.1
push FileListViewController
list: local /Trip, 1 items
  0 Day1/
list: resigns top /Trip
push FileListViewController
list: local /Trip/Day1, 1 items
  0 a.txt public.plain-text
disk mv Documents/Trip/Day1 Documents/Trip/Day2
close-list /Trip/Day1 (renamed)
list: resigns top /Trip/Day1
list: local /Trip, 1 items
  0 Day2/
list: local /Trip, 1 items
  0 Day2/
screen FileListViewController "Trip"
  refreshed=1 adding=0
  row 0 "Day2" "January 2, 1970 at 12:00\u202FAM" "" accessory=disclosure mark=none grey=0
  toolbar 1=on 0=on 3=on 2=on 4=on
  right button file transfers
process: ended with the script
)");
}

} // namespace app_run_file_list_test
