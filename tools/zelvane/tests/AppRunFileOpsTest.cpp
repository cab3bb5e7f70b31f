// zelvane app-run's file management, driven as a finger does: the details
// screen's rename in the documents folder and on a storage service served
// from a folder (a case-only change, "/" refused as typed, the extension
// question and its three answers, a name refused at Return, a name taken,
// the same name, a file the Wi-Fi server holds locked, a 300-character
// name, a top-level remote item checked in the root, a service failing, a
// name that appears between the check and the rename, an item removed from
// disk meanwhile); the files checked on disk byte for byte, pictures
// against committed references.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace app_run_file_ops_test {

struct FileOpsRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string log;

    FileOpsRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        setenv("TZ", "UTC", 1);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(out);
    }

    // Runs the script and keeps its log without the launch's lines, the
    // Wi-Fi server's, the toolbar's, the touches' and the writes' (the
    // scripts' own set-up); a creation date is the time of the run.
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
            // An account's identifier is new in every run.
            line = std::regex_replace(line, std::regex(R"([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})"),
                                      "ID");
            log += std::regex_replace(line, std::regex(R"(^  created ".*"$)"), "  created *") + "\n";
        }
        return r;
    }

    // The storage services list the stand-in server answers with: one
    // service, "box", of two credentials; the writer's exit status.
    int writeServiceList() const
    {
        return runProgram(ZV_PYTHON, {"-c", "import plistlib\n"
                                            "plistlib.dump([dict(serviceID='box', name='Svc box', desiredPosition=0, "
                                            "serviceActions=['preview'], requiredCredentials=['member', 'password'], "
                                            "iconInfo={'path': '/icons/box.png'})], open('" +
                                                home + "/list.plist', 'wb'))\n"})
            .status;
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
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/fileops-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                std::filesystem::copy_file(ours, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            // The creation date's value is the time of the run.
            const HostResult same = runImageDiff({ours, reference, "--mask", "85,214,320,258"});
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }
};

// Renaming in the documents folder: a case-only change renames without
// the question; "/" never reaches the field; a changed extension asks
// first (Cancel goes on editing the typed name, Keep puts the old
// extension back, Use takes the new one, an empty one too); ":" and a
// name of 256 bytes are refused at Return with the alert that says why, the
// typed name kept for more editing; a taken name and the same name rename
// nothing; a file that the Wi-Fi server holds locked is not renamed. The
// list behind shows the new names; the bytes stay the same.
TEST(AppRunFileOps, DetailsRenameInDocuments)
{
    FileOpsRun app;
    const std::string longName(256, 'n');
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Ren/report.doc "report bytes"
write Documents/Ren/notes.txt "notes"
write Documents/Ren/taken.txt "t"
disk touch Documents/Ren/report.doc 86400
disk touch Documents/Ren/notes.txt 86400
disk touch Documents/Ren/taken.txt 86400
list local /Ren
tick 1
details 1
tick 1
screen
snapshot details
rename "Report.doc"
tick 1
back
tick 1
details 0
tick 1
rename "no/tes.TXT"
tick 1
screen
rename "memo"
tick 1
snapshot question
press "Cancel"
tick 1
screen
key Return
tick 1
press "Keep .TXT"
tick 1
rename "notes"
tick 1
press "Use ."
tick 1
screen
rename ":x.txt"
tick 1
press "OK"
tick 1
screen
key Return
tick 1
press "OK"
tick 1
rename ")" + longName + R"("
tick 1
press "OK"
tick 1
rename "taken.txt"
tick 1
press "Use .txt"
tick 1
press "OK"
tick 1
rename "notes"
tick 1
lock-file Documents/Ren/notes
rename "free.txt"
tick 1
press "Use .txt"
tick 1
press "OK"
tick 1
screen
ls Documents/Ren
back
tick 1
print log
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
push FileListViewController
list: local /Ren, 3 items
  0 notes.txt public.plain-text
  1 report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
list: resigns top /Ren
push FileDetailsViewController
screen FileDetailsViewController "report.doc"
  name "report.doc"
  size "12 bytes"
  kind "Microsoft Word 97-2003 document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
snapshot: details
details: rename report.doc to Report.doc in /Ren
rename ok Report.doc
list: local /Ren, 3 items
  0 notes.txt public.plain-text
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
pop FileDetailsViewController
list: local /Ren, 3 items
  0 notes.txt public.plain-text
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
flash 1 x3
list: resigns top /Ren
push FileDetailsViewController
details: rename notes.txt to notes.TXT in /Ren
rename ok notes.TXT
list: local /Ren, 3 items
  0 notes.TXT public.plain-text
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
screen FileDetailsViewController "notes.TXT"
  name "notes.TXT"
  size "5 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
alert: "Change extension from ".TXT" to "."?" "Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?" buttons "Cancel" "Keep .TXT" "Use ."
snapshot: question
press: "Cancel"
screen FileDetailsViewController "notes.TXT"
  name "memo"
  size "5 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled editing "memo", rename button enabled
  right button "Cancel", back hidden
alert: "Change extension from ".TXT" to "."?" "Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?" buttons "Cancel" "Keep .TXT" "Use ."
press: "Keep .TXT"
details: rename notes.TXT to memo.TXT in /Ren
rename ok memo.TXT
list: local /Ren, 3 items
  0 memo.TXT public.plain-text
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
alert: "Change extension from ".TXT" to "."?" "Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?" buttons "Cancel" "Keep .TXT" "Use ."
press: "Use ."
details: rename memo.TXT to notes in /Ren
rename ok notes
list: local /Ren, 3 items
  0 notes 
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
screen FileDetailsViewController "notes"
  name "notes"
  size "5 bytes"
  kind ""
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
alert: "Rename Error" "File names cannot start with "." nor contain the "/" or ":" characters." buttons "OK"
press: "OK"
screen FileDetailsViewController "notes"
  name ":x.txt"
  size "5 bytes"
  kind ""
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled editing ":x.txt", rename button enabled
  right button "Cancel", back hidden
alert: "Rename Error" "File names cannot start with "." nor contain the "/" or ":" characters." buttons "OK"
press: "OK"
alert: "Rename Error" "File names can be at most 255 bytes long; this one has 256." buttons "OK"
press: "OK"
alert: "Change extension from "." to ".txt"?" "Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?" buttons "Cancel" "Keep ." "Use .txt"
press: "Use .txt"
details: rename notes to taken.txt in /Ren
alert: "Rename Error" "The name "taken.txt" is already taken. Please choose a different name." buttons "OK"
press: "OK"
lock-file: Documents/Ren/notes
alert: "Change extension from "." to ".txt"?" "Changing the extension of a file can prevent it from being previewed properly.  Change the extension on this file?" buttons "Cancel" "Keep ." "Use .txt"
press: "Use .txt"
alert: "File Is Locked" "This file is currently locked.  Please make sure that it is not open on another device or computer." buttons "OK"
press: "OK"
screen FileDetailsViewController "notes"
  name "free.txt"
  size "5 bytes"
  kind ""
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
ls Documents/Ren: 3 entries
  Report.doc 12
  notes 5
  taken.txt 1
pop FileDetailsViewController
list: local /Ren, 3 items
  0 notes 
  1 Report.doc com.microsoft.word.doc
  2 taken.txt public.plain-text
recorded: status bar style 2, idle timer enabled, network indicator hidden
recorded: sounds 4095 4095 4095 4095
process: ended with the script
)log");
    EXPECT_EQ(app.read("Documents/Ren/Report.doc"), "report bytes");
    EXPECT_EQ(app.read("Documents/Ren/notes"), "notes");
    EXPECT_EQ(app.read("Documents/Ren/taken.txt"), "t");
    EXPECT_FALSE(std::filesystem::exists(app.home + "/Documents/Ren/free.txt"));
    app.compare({"details", "question"});
}

// After a rename the details' rows are the renamed item's: a new
// extension shows the new kind at once, none shows no kind; the size
// stays.
TEST(AppRunFileOps, DetailsRowsFollowTheRename)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Kind/a.txt "aaaa"
list local /Kind
tick 1
details 0
tick 1
rename "a.doc"
tick 1
press "Use .doc"
tick 1
screen
rename "a"
tick 1
press "Use ."
tick 1
screen
rename "a.XLS"
tick 1
press "Use .XLS"
tick 1
screen
)");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> kinds;
    std::stringstream lines(app.log);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("  kind ", 0) == 0 || line.rfind("  size ", 0) == 0)
            kinds.push_back(line);
    EXPECT_EQ(kinds, (std::vector<std::string>{"  size \"4 bytes\"", "  kind \"Microsoft Word 97-2003 document\"",
                                               "  size \"4 bytes\"", "  kind \"\"", "  size \"4 bytes\"",
                                               "  kind \"Microsoft Excel 97-2003 workbook\""}))
        << app.log;
}

// A storage service: a top-level item's name is checked in the root; a
// failing service shows its error and keeps the name; a name that appears
// on the service after the check is not replaced (both files keep their
// bytes); an item removed meanwhile gives the service's alert.
TEST(AppRunFileOps, DetailsRenameOnAService)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Served/Top.txt "top"
write Served/Docs/a.txt "aaa"
disk touch Served/Top.txt 86400
disk touch Served/Docs/a.txt 86400
list Box /
tick 1
details 1
tick 1
rename "b.txt"
tick 1
fail Box RVRepositoryErrorDomain 7 1
rename "c.txt"
tick 1
press "OK"
tick 1
screen
delay Box 1
rename "race.txt"
tick 2.5
write Served/race.txt "other"
tick 2
press "OK"
tick 1
screen
ls Served
delay Box 0
back
tick 1
list Box /Docs
tick 1
details 0
tick 1
disk rm Served/Docs/a.txt
rename "gone.txt"
tick 1
press "OK"
tick 1
screen
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
remote: Box served from Served
push FileListViewController
list: Box /, 2 items
  0 Docs/
  1 Top.txt public.plain-text
list: resigns top /
push FileDetailsViewController
details: rename Top.txt to b.txt in /
rename ok b.txt
fail: RVRepositoryErrorDomain 7, 1 time
details: rename b.txt to c.txt in /
rename failed RVRepositoryErrorDomain 7
alert: "Injected failure" "" buttons "OK"
press: "OK"
screen FileDetailsViewController "b.txt"
  name "b.txt"
  size "3 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
delay: 1 s
details: rename b.txt to race.txt in /
progress "Renaming..." spin cancel=0
progress-hide
rename failed RVServerConnectErrorDomain -1
alert: "Rename Error" "The name "race.txt" is already taken. Please choose a different name." buttons "OK"
press: "OK"
screen FileDetailsViewController "b.txt"
  name "b.txt"
  size "3 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
ls Served: 3 entries
  Docs/
  b.txt 3
  race.txt 5
delay: 0 s
pop FileDetailsViewController
list: Box /, 3 items
  0 b.txt public.plain-text
  1 Docs/
  2 race.txt public.plain-text
flash 0 x3
list: resigns top /
push FileListViewController
list: Box /Docs, 1 items
  0 a.txt public.plain-text
list: resigns top /Docs
push FileDetailsViewController
disk rm Served/Docs/a.txt
details: rename a.txt to gone.txt in /Docs
rename failed RVServerConnectErrorDomain -1
alert: "Rename Error" "The item being renamed, "a.txt", is missing." buttons "OK"
press: "OK"
screen FileDetailsViewController "a.txt"
  name "a.txt"
  size "3 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
process: ended with the script
)log");
    EXPECT_EQ(app.read("Served/b.txt"), "top");
    EXPECT_EQ(app.read("Served/race.txt"), "other");
}

// Deleting picked items in the documents folder: entering the mode
// clears the picks, the button shows the count, the sheet names it; a
// folder that holds a link to a file outside goes with the link alone (the
// outside file stays); a file the Wi-Fi server holds locked stops the
// queue there, the files before it leave the list; the operations stack's
// cancel while picking leaves the mode before its finish block runs.
// The last rows of a long folder deleted while the list shows its end: the
// list comes back to its new end (the rows before them fill the screen), no
// empty space under the last row.
TEST(AppRunFileOps, DeletingTheLastRowsLeavesNoEmptySpace)
{
    FileOpsRun app;
    std::string script = "launch\n";
    for (int i = 0; i < 30; ++i)
        script += "write Documents/End/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt \"x\"\n";
    script += "list local /End\ntick 1\n";
    for (int i = 0; i < 8; ++i)
        script += "drag 160 400 160 60\ntick 2\n";
    script += "print tree\nmulti delete\ntick 1\nmulti pick 27 28 29\ncommit\ntick 1\npress \"Delete\"\ntick 2\n"
              "print tree\nls Documents/End\n";
    const HostResult r = app.run(script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // 30 rows of 52 points in a list 372 high, at its end; then 27.
    const size_t before = r.out.find("TableView frame 0 0 320 372 origin 0 1188 content 320 1560\n");
    ASSERT_NE(before, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TableView frame 0 0 320 372 origin 0 1032 content 320 1404\n", before), std::string::npos)
        << r.out.substr(before);
    EXPECT_NE(r.out.find("ls Documents/End: 27 entries\n"), std::string::npos) << r.out;
}

TEST(AppRunFileOps, MultiSelectDeleteInDocuments)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Del/a.txt "a"
write Documents/Del/b.txt "b"
write Documents/Del/c.txt "c"
write Documents/Del/d.txt "d"
write Documents/Del/Sub/x.txt "x"
write Outside/keep.txt "keep"
disk link Documents/Del/Sub/out ../../../Outside/keep.txt
disk touch Documents/Del/a.txt 86400
disk touch Documents/Del/b.txt 86400
disk touch Documents/Del/c.txt 86400
disk touch Documents/Del/d.txt 86400
disk touch Documents/Del/Sub 86400
list local /Del
tick 1
multi delete
tick 1
multi pick 0
multi pick 1 4
multi pick 1
commit
tick 1
snapshot sheet
press "Delete"
tick 1
ls Documents/Del
ls Outside
multi delete
tick 1
multi pick 0 1 2
lock-file Documents/Del/c.txt
commit
tick 1
press "Delete"
tick 1
press "OK"
tick 1
multi copy
tick 1
multi pick 0
stack cancel
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
disk link Documents/Del/Sub/out
push FileListViewController
list: local /Del, 5 items
  0 a.txt public.plain-text
  1 b.txt public.plain-text
  2 c.txt public.plain-text
  3 d.txt public.plain-text
  4 Sub/
list: multi delete
toolbar "Delete" disabled
toolbar "Delete (1)" enabled
toolbar "Delete (3)" enabled
toolbar "Delete (2)" enabled
sheet "Delete 2 items" "Delete" "Cancel"
snapshot: sheet
press: "Delete"
deleted a.txt
deleted Sub
list: multi off
list: local /Del, 3 items
  0 b.txt public.plain-text
  1 c.txt public.plain-text
  2 d.txt public.plain-text
list: local /Del, 3 items
  0 b.txt public.plain-text
  1 c.txt public.plain-text
  2 d.txt public.plain-text
ls Documents/Del: 3 entries
  b.txt 1
  c.txt 1
  d.txt 1
ls Outside: 1 entries
  keep.txt 4
list: multi delete
toolbar "Delete" disabled
toolbar "Delete (3)" enabled
lock-file: Documents/Del/c.txt
sheet "Delete 3 items" "Delete" "Cancel"
press: "Delete"
deleted b.txt
delete stopped locked c.txt
list: multi off
alert: "File Is Locked" "This file is currently locked.  Please make sure that it is not open on another device or computer." buttons "OK"
list: local /Del, 2 items
  0 c.txt public.plain-text
  1 d.txt public.plain-text
press: "OK"
list: multi copy
toolbar "Move" disabled
toolbar "Move (1)" enabled
stack: cancel EnterMultiselectModeOperation
list: multi off
stack: cancel finished
process: ended with the script
)log");
    struct stat st;
    EXPECT_EQ(::stat((app.home + "/Outside/keep.txt").c_str(), &st), 0);
    EXPECT_EQ(app.read("Outside/keep.txt"), "keep");
    EXPECT_FALSE(std::filesystem::exists(app.home + "/Documents/Del/Sub"));
    EXPECT_FALSE(std::filesystem::is_symlink(app.home + "/Documents/Del/Sub/out"));
    EXPECT_EQ(app.read("Documents/Del/c.txt"), "c");
    EXPECT_EQ(app.read("Documents/Del/d.txt"), "d");
    app.compare({"sheet"});
}

// On a service: folders are never picked to send; the Delete button is
// disabled again when the last pick goes; a failing service stops the
// delete with its alert and keeps every item; the stack's cancel with the
// confirmation open closes it and leaves the mode.
TEST(AppRunFileOps, MultiSelectDeleteOnAService)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Served/R/one.txt "1"
write Served/R/two.txt "2"
write Served/R/F/in.txt "i"
disk touch Served/R/one.txt 86400
disk touch Served/R/two.txt 86400
disk touch Served/R/F 86400
list Box /R
tick 1
multi send
tick 1
multi pick 0 1
multi pick 2
stack cancel
tick 1
multi delete
tick 1
multi pick 0
snapshot delete-toolbar
commit
tick 1
press "Cancel"
tick 1
multi pick 0
multi pick 1 2
fail Box RVRepositoryErrorDomain 7 1
commit
tick 1
press "Delete"
tick 1
press "OK"
tick 1
ls Served/R
multi delete
tick 1
multi pick 1
commit
tick 1
stack cancel
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
remote: Box served from Served
push FileListViewController
list: Box /R, 3 items
  0 F/
  1 one.txt public.plain-text
  2 two.txt public.plain-text
list: multi send
toolbar "Send" disabled
toolbar "Send (1)" enabled
toolbar "Send (2)" enabled
stack: cancel EnterMultiselectModeOperation
list: multi off
stack: cancel finished
list: multi delete
toolbar "Delete" disabled
toolbar "Delete (1)" enabled
snapshot: delete-toolbar
sheet "Delete 1 item" "Delete" "Cancel"
press: "Cancel"
toolbar "Delete" disabled
toolbar "Delete (2)" enabled
fail: RVRepositoryErrorDomain 7, 1 time
sheet "Delete 2 items" "Delete" "Cancel"
press: "Delete"
list: delete failed, RVRepositoryErrorDomain 7
list: multi off
alert: "Error Deleting Files" "An error occurred while deleting files." buttons "OK"
press: "OK"
ls Served/R: 3 entries
  F/
  one.txt 1
  two.txt 1
list: multi delete
toolbar "Delete" disabled
toolbar "Delete (1)" enabled
sheet "Delete 1 item" "Delete" "Cancel"
stack: cancel EnterMultiselectModeOperation
list: multi off
stack: cancel finished
process: ended with the script
)log");
    EXPECT_EQ(app.read("Served/R/one.txt"), "1");
    EXPECT_EQ(app.read("Served/R/two.txt"), "2");
    app.compare({"delete-toolbar"});
}

// Copy or move through the folder chooser: Cancel leaves the list picking
// with its picks; the folder of the picks cannot be chosen (the bare
// "Choose"), a long title is cut to 10 characters, a folder made in the
// chooser opens there;
// within the documents the picks move, from a service they are copied
// (the service's accounts greyed at the chooser's root); the files at the
// destination have the sources' bytes.
TEST(AppRunFileOps, CopyOrMoveThroughTheChooser)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Documents/Src/a.txt "alpha"
write Documents/Src/b.txt "beta"
write Documents/Dest/old.txt "o"
write Served/Inbox/x.txt "remote x"
disk touch Documents/Src/a.txt 86400
disk touch Documents/Src/b.txt 86400
disk touch Documents/Dest/old.txt 86400
disk touch Served/Inbox/x.txt 86400
list local /Src
tick 1
multi copy
tick 1
multi pick 0 1
commit
tick 1
chooser cancel
tick 1
multi pick 0
commit
tick 1
choose-folder local /Src
choose-folder local /Dest
tick 1
snapshot chooser-folder
chooser add-folder "A Very Long Folder"
tick 1
choose-folder local "/Dest/A Very Long Folder"
choose-folder local /Dest
chooser choose
tick 3
ls Documents/Dest
ls Documents/Src
back
tick 1
list Box /Inbox
tick 1
multi copy
tick 1
multi pick 0
commit
tick 1
snapshot chooser-root
choose-folder local /Dest
chooser choose
tick 3
ls Documents/Dest
ls Served/Inbox
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
remote: Box served from Served
push FileListViewController
list: local /Src, 2 items
  0 a.txt public.plain-text
  1 b.txt public.plain-text
list: multi copy
toolbar "Move" disabled
toolbar "Move (2)" enabled
list: choose a folder for 2 items
chooser: cancel
chooser choose "Choose" enabled=0 add-folder=0
  source "On Zelvane Phone" selectable=1
toolbar "Move (1)" enabled
list: choose a folder for 1 items
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Src/
  3 Welcome.txt public.plain-text
chooser: open /Src
list: local /Src, 2 items
  0 a.txt public.plain-text
  1 b.txt public.plain-text
chooser choose "Choose" enabled=0 add-folder=1
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Src/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 1 items
  0 old.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
snapshot: chooser-folder
list: added A Very Long Folder
flash 0 x2
list: local /Dest, 2 items
  0 A Very Long Folder/
  1 old.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Src/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 2 items
  0 A Very Long Folder/
  1 old.txt public.plain-text
chooser: open /Dest/A Very Long Folder
list: local /Dest/A Very Long Folder, 0 items
chooser choose "Choose \"A Very Lon...\"" enabled=1 add-folder=1
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Src/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 2 items
  0 A Very Long Folder/
  1 old.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
chooser: chose /Dest
progress "Preparing Copy Operation..." 0 cancel=1
progress "Moving File" 0 cancel=1
copied b.txt
progress "Moving File" 100 cancel=1
progress-hide
list: multi off
list: copy finished
list: local /Src, 1 items
  0 a.txt public.plain-text
list: local /Dest, 3 items
  0 A Very Long Folder/
  1 b.txt public.plain-text
  2 old.txt public.plain-text
list: local /Src, 1 items
  0 a.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
ls Documents/Dest: 3 entries
  A Very Long Folder/
  b.txt 4
  old.txt 1
ls Documents/Src: 1 entries
  a.txt 5
list: resigns top /Src
pop FileListViewController
push FileListViewController
list: Box /Inbox, 1 items
  0 x.txt public.plain-text
list: multi copy
toolbar "Download" disabled
toolbar "Download (1)" enabled
list: choose a folder for 1 items
snapshot: chooser-root
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Src/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 3 items
  0 A Very Long Folder/
  1 b.txt public.plain-text
  2 old.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
chooser: chose /Dest
progress "Preparing Copy Operation..." 0 cancel=1
progress "Downloading File" 0 cancel=1
copied x.txt
progress "Downloading File" 100 cancel=1
list: local /Dest, 4 items
  0 A Very Long Folder/
  1 b.txt public.plain-text
  2 old.txt public.plain-text
  3 x.txt public.plain-text
progress-hide
list: multi off
list: copy finished
list: local /Dest, 4 items
  0 A Very Long Folder/
  1 b.txt public.plain-text
  2 old.txt public.plain-text
  3 x.txt public.plain-text
list: Box /Inbox, 1 items
  0 x.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
ls Documents/Dest: 4 entries
  A Very Long Folder/
  b.txt 4
  old.txt 1
  x.txt 8
ls Served/Inbox: 1 entries
  x.txt 8
process: ended with the script
)log");
    EXPECT_EQ(app.read("Documents/Dest/b.txt"), "beta");
    EXPECT_FALSE(std::filesystem::exists(app.home + "/Documents/Src/b.txt"));
    EXPECT_EQ(app.read("Documents/Src/a.txt"), "alpha");
    EXPECT_EQ(app.read("Documents/Dest/x.txt"), "remote x");
    EXPECT_EQ(app.read("Served/Inbox/x.txt"), "remote x");
    EXPECT_TRUE(std::filesystem::is_directory(app.home + "/Documents/Dest/A Very Long Folder"));
    app.compare({"chooser-folder", "chooser-root"});
}

// Sending picked files: folders are not picked; Send opens the mail form
// with the files; the relay's stand-in receives them, the mode ends and
// the sent sound plays; the operations stack's cancel while the form is
// open ends the send stage first, then the picking.
TEST(AppRunFileOps, SendPickedFiles)
{
    FileOpsRun app;
    std::filesystem::create_directories(app.dir.path + "/mails");
    RvStandIn standIn({"--mail-dir", app.dir.path + "/mails"});
    const HostResult r = app.run("set-system-version 6.1\nlaunch\nmail server " + standIn.base() + R"(
write Documents/M/a.txt "alpha"
write Documents/M/b.txt "beta"
write Documents/M/F/x.txt "x"
list local /M
tick 1
multi send
tick 1
multi pick 0 1 2
commit
tick 1
type "jane@home.example"
key Return
mail field from
tick 1
type "me@x.example"
mail tap send
mail wait
tick 1
multi send
tick 1
multi pick 1
commit
tick 1
stack cancel
tick 1
stack cancel
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    // The mail form's own lines are the mail's tests'.
    std::string log;
    std::stringstream lines(app.log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("mail: ", 0) != 0 || line == "mail: dialog shown")
            log += line + "\n";
    for (size_t at = log.find(standIn.base()); at != std::string::npos; at = log.find(standIn.base()))
        log.replace(at, standIn.base().size(), "SERVER");
    EXPECT_EQ(log, R"log(system version: 6.1
push FileListViewController
list: local /M, 3 items
  0 a.txt public.plain-text
  1 b.txt public.plain-text
  2 F/
list: multi send
toolbar "Send" disabled
toolbar "Send (2)" enabled
list: send 2 items
mail: dialog shown
mail send to="jane@home.example" cc="" bcc="" from="me@x.example" subject="See attached files"
progress "Mailing files..." 0 cancel=1
progress-hide
list: multi off
sound MailSentSound
mail wait: done
list: multi send
toolbar "Send" disabled
toolbar "Send (1)" enabled
list: send 1 items
mail: dialog shown
stack: cancel SendFilesOperation
stack: cancel finished
stack: cancel EnterMultiselectModeOperation
list: multi off
stack: cancel finished
process: ended with the script
)log");
    // The relay received both files.
    std::string received;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.dir.path + "/mails"))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            received += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    EXPECT_NE(received.find("a.txt"), std::string::npos);
    EXPECT_NE(received.find("b.txt"), std::string::npos);
}

// Save As through the chooser: the folder opened from the sources, Choose
// asks for the name; a typed extension that differs from the document's
// only in case is refused with the alert and the name prompt stays; the
// shell's cancel ends the prompt, then the screen; the second Save As
// saves into the chosen folder.
TEST(AppRunFileOps, SaveAsThroughTheChooser)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
write Outside/Plan.xls "outside plan"
write Documents/Dest/old.txt "o"
launch
url "file://)" + app.home + R"(/Outside/Plan.xls"
tick 1
viewer edit
close
press "Save"
tick 1
choose-folder local /Dest
chooser choose
tick 1
type "Plan.XLS"
key Return
tick 1
press "OK"
tick 1
stack cancel
tick 1
stack cancel
tick 1
close
press "Save"
tick 1
save-as local /Dest "Plan 2.xls"
tick 2
ls Documents/Dest
)");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = app.log;
    for (size_t at = log.find(app.home); at != std::string::npos; at = log.find(app.home))
        log.replace(at, app.home.size(), "HOME");
    EXPECT_EQ(log, R"log(system version: 6.1
url: file://HOME/Outside/Plan.xls
open: file://HOME/Outside/Plan.xls
open: copied into Documents/Inbox/Plan.xls
present rOza_TabulorViewController com.microsoft.excel.xls Documents/Inbox/Plan.xls
viewer: slid in
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Plan.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
present SaveAsViewController Plan.xls
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Inbox/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 1 items
  0 old.txt public.plain-text
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
chooser choose "Choose \"Dest\"" enabled=1 add-folder=1
alert: "" "You cannot save the file with different extension." buttons "OK"
press: "OK"
stack: cancel AddItemOperation
list: add cancelled
stack: cancel finished
stack: cancel SaveAsOperation
stack: cancel finished
chooser: cancel
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Plan.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
present SaveAsViewController Plan.xls
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Dest/
  2 Inbox/
  3 Welcome.txt public.plain-text
chooser: open /Dest
list: local /Dest, 1 items
  0 old.txt public.plain-text
chooser: save as Plan 2.xls in /Dest
save as: Plan 2.xls com.microsoft.excel.xls
save: com.microsoft.excel.xls
viewer: saved 12 bytes
progress "Uploading..." spin cancel=1
progress-hide
save: completed local /Dest/Plan 2.xls
slide-out
viewer: torn down
viewer: slid out
ls Documents/Dest: 2 entries
  Plan 2.xls 12
  old.txt 1
process: ended with the script
)log");
    EXPECT_EQ(app.read("Documents/Dest/Plan 2.xls"), app.read("Documents/Inbox/Plan.xls"));
    EXPECT_FALSE(std::filesystem::exists(app.home + "/Documents/Dest/Plan.XLS"));
}

// A name typed for a new item that is an existing one's in another Unicode
// form (the decomposed form of Mac-made files) is taken: Save As and Add
// Folder both refuse it with the alert, and the existing file keeps its
// bytes; a save under a free name then goes through.
TEST(AppRunFileOps, NewNameInAnotherUnicodeFormIsTaken)
{
    FileOpsRun app;
    const std::string decomposed = "Pla\xcc\x88n.xls";
    const std::string precomposed = "Pl\xc3\xa4n.xls";
    const HostResult r = app.run(R"(set-system-version 6.1
write Outside/Plan.xls "outside plan"
write "Documents/Dest/)" + decomposed + R"(" "the other plan"
launch
url "file://)" + app.home + R"(/Outside/Plan.xls"
tick 1
viewer edit
close
press "Save"
tick 1
save-as local /Dest ")" + precomposed + R"("
tick 1
press "OK"
tick 1
stack cancel
tick 1
stack cancel
tick 1
close
press "Save"
tick 1
save-as local /Dest "Plan.xls"
tick 2
list local /Dest
tick 1
add-folder ")" + precomposed + R"("
tick 1
press "OK"
tick 1
ls Documents/Dest
)");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string taken =
        "alert: \"The name \"" + precomposed + "\" is already taken. Please choose a different name.\" \"\" buttons \"OK\"\n"
        "press: \"OK\"\n";
    const size_t first = app.log.find(taken);
    EXPECT_NE(first, std::string::npos) << app.log;
    EXPECT_NE(app.log.find(taken, first + 1), std::string::npos) << "add folder: " << app.log;
    EXPECT_NE(app.log.find("save: completed local /Dest/Plan.xls\n"), std::string::npos) << app.log;
    EXPECT_EQ(app.read("Documents/Dest/" + decomposed), "the other plan");
    EXPECT_EQ(app.read("Documents/Dest/Plan.xls"), "outside plan");
    EXPECT_FALSE(std::filesystem::exists(app.home + "/Documents/Dest/" + precomposed));
}

// What cannot be renamed and what fails on the way: the Inbox folder
// shows a disabled field and button; a file removed from disk meanwhile
// gives the repository's alert and keeps its name; a service whose name
// check fails counts the name as free and renames; a service whose rename
// fails shows its error and keeps the old name.
TEST(AppRunFileOps, DetailsRefusedAndFailing)
{
    FileOpsRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Documents/Inbox/in.txt "in"
write Documents/Gone/g.txt "g"
write Served/S/s.txt "s"
disk touch Documents/Inbox 86400
disk touch Documents/Gone/g.txt 86400
disk touch Served/S/s.txt 86400
list local /
tick 1
details 2
tick 1
screen
rename "Other"
back
tick 1
list local /Gone
tick 1
details 0
tick 1
disk rm Documents/Gone/g.txt
rename "h.txt"
tick 1
press "OK"
tick 1
screen
back
tick 1
back
tick 1
list Box /S
tick 1
details 0
tick 1
delay Box 1
rename "t.txt"
tick 0.5
fail Box RVRepositoryErrorDomain 7 1
tick 3
delay Box 1
rename "u.txt"
tick 1.5
fail Box RVRepositoryErrorDomain 9 1
tick 3
press "OK"
tick 1
screen
ls Served/S
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
remote: Box served from Served
push FileListViewController
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Gone/
  2 Inbox/
  3 Welcome.txt public.plain-text
list: resigns top /
push FileDetailsViewController
screen FileDetailsViewController "Inbox"
  name "Inbox"
  size "0 KB"
  kind "Folder"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field disabled, rename button disabled
  right button none, back shown
rename: the rename button is disabled
pop FileDetailsViewController
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Gone/
  2 Inbox/
  3 Welcome.txt public.plain-text
list: resigns top /
push FileListViewController
list: local /Gone, 1 items
  0 g.txt public.plain-text
list: resigns top /Gone
push FileDetailsViewController
disk rm Documents/Gone/g.txt
list: local /Gone, 0 items
details: rename g.txt to h.txt in /Gone
rename failed RVServerConnectErrorDomain -1
alert: "Rename Error" "The item being renamed, "g.txt", is missing." buttons "OK"
press: "OK"
screen FileDetailsViewController "g.txt"
  name "g.txt"
  size "1 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
pop FileDetailsViewController
list: local /Gone, 0 items
list: resigns top /Gone
pop FileListViewController
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Gone/
  2 Inbox/
  3 Welcome.txt public.plain-text
list: resigns top /
push FileListViewController
list: Box /S, 1 items
  0 s.txt public.plain-text
list: resigns top /S
push FileDetailsViewController
delay: 1 s
details: rename s.txt to t.txt in /S
progress "Renaming..." spin cancel=0
fail: RVRepositoryErrorDomain 7, 1 time
progress-hide
rename ok t.txt
delay: 1 s
details: rename t.txt to u.txt in /S
progress "Renaming..." spin cancel=0
fail: RVRepositoryErrorDomain 9, 1 time
progress-hide
rename failed RVRepositoryErrorDomain 9
alert: "Injected failure" "" buttons "OK"
press: "OK"
screen FileDetailsViewController "t.txt"
  name "t.txt"
  size "1 bytes"
  kind "Plain text document"
  created *
  modified "Friday, January 2, 1970 at 12:00\u202FAM"
  field enabled, rename button enabled
  right button none, back shown
ls Served/S: 1 entries
  t.txt 1
process: ended with the script
)log");
    EXPECT_EQ(app.read("Served/S/t.txt"), "s");
    EXPECT_TRUE(std::filesystem::is_directory(app.home + "/Documents/Inbox"));
}

// The chooser's root: with a file picked, the documents and an account can
// be opened; with a document bundle picked the accounts cannot (a bundle
// never goes to a service).
TEST(AppRunFileOps, ChooserRootAndTheServices)
{
    FileOpsRun app;
    ASSERT_EQ(app.writeServiceList(), 0);
    const HostResult r = app.run(R"(set-system-version 6.1
network wifi 10.0.0.5
server answer services list.plist
launch
tick 1
account add box "Alpha" member=a password=p
write Documents/B/a.txt "a"
write Documents/B/Report.pages/x.xml "<x/>"
list local /B
tick 1
multi copy
tick 1
multi pick 0
commit
tick 1
chooser show
chooser cancel
tick 1
multi pick 0 1
commit
tick 1
chooser show
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log, R"log(system version: 6.1
network: status 2
server answer: 1 services
repo added 1 ID
table insert-section 0
table insert-rows 0.0
account 1 ID box member=a password=***
push FileListViewController
list: local /B, 2 items
  0 a.txt public.plain-text
  1 Report.pages com.apple.iwork.pages.pages
list: multi copy
toolbar "Move" disabled
toolbar "Move (1)" enabled
list: choose a folder for 1 items
chooser choose "Choose" enabled=0 add-folder=0
  source "Alpha" selectable=1
  source "On Zelvane Phone" selectable=1
chooser: cancel
chooser choose "Choose" enabled=0 add-folder=0
  source "Alpha" selectable=1
  source "On Zelvane Phone" selectable=1
toolbar "Move (1)" enabled
list: choose a folder for 1 items
chooser choose "Choose" enabled=0 add-folder=0
  source "Alpha" selectable=0
  source "On Zelvane Phone" selectable=1
process: ended with the script
)log");
}

// With a document bundle picked, the accounts the chooser shows first are
// refused as the screen draws them: a tap on one opens nothing. Scrolled
// past twelve of them, the local documents' row reuses a refused account's
// cell and can still be chosen: its tap opens the documents' root.
TEST(AppRunFileOps, ChooserRefusesTheServicesItShows)
{
    FileOpsRun app;
    ASSERT_EQ(app.writeServiceList(), 0);
    std::string script = "set-system-version 6.1\nnetwork wifi 10.0.0.5\nserver answer services list.plist\nlaunch\n"
                         "tick 1\n";
    for (int i = 10; i < 22; ++i)
        script += "account add box \"Acct" + std::to_string(i) + "\" member=a password=p\n";
    script += "write Documents/B/Report.pages/x.xml \"<x/>\"\nlist local /B\ntick 1\nmulti copy\ntick 1\n"
              "multi pick 0\ncommit\ntick 1\ntap 160 134\ntick 2\ndrag 160 400 160 60\ntick 2\n"
              "drag 160 400 160 60\ntick 2\ntap 160 396\ntick 2\n";
    const HostResult r = app.run(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.log.find("alert:"), std::string::npos) << app.log;
    const std::string chosen = "list: choose a folder for 1 items\nchooser: open /\nlist: local /, 3 items\n";
    EXPECT_NE(app.log.find(chosen), std::string::npos) << app.log;
}

} // namespace app_run_file_ops_test
