// zelvane app-run's root navigation: file lists of the documents folder
// and of a storage service served from a folder, documents opened in their
// viewers (downloaded with the progress dialog), next and previous steps in
// a previewer, the close sheet, saves in place, under a new name and as
// plain text, new documents and folders, the mail's feedback, and the
// restore protocol across kill and launch; whole logs (the launch's lines
// left out, the random part of temporary names as XXXXXX), with the files,
// the cache store (sqlite3) and the settings (archive-dump) read on their
// own.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_navigation_test {

struct NavigationRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out;

    NavigationRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(home);
    }

    // Runs the script (HOME: the application root) and keeps its log
    // without the launch's lines, the Wi-Fi server's, the toolbar's and the
    // taps' (other scripts check those), HOME for the root and XXXXXX for the random part
    // of temporary names.
    HostResult run(std::string script, const std::vector<std::string>& options = {"--stand-in-viewers"})
    {
        for (size_t at = script.find("HOME"); at != std::string::npos; at = script.find("HOME", at + 1))
            script.replace(at, 4, home);
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        std::vector<std::string> args{"app-run", path, "--home", home};
        args.insert(args.end(), options.begin(), options.end());
        const HostResult r = runHost(args);
        std::stringstream lines(r.out);
        std::string line;
        const std::regex dropped(R"(^(viewer: (rOza|Image)|launch: |storage services|repositories|window: shown|process: start|wifi server: |touch: single tap|toolbar: |home: status bar))");
        out.clear();
        while (std::getline(lines, line))
        {
            if (std::regex_search(line, dropped))
                continue;
            for (size_t at = line.find(home); at != std::string::npos; at = line.find(home, at + 1))
                line.replace(at, home.size(), "HOME");
            out += std::regex_replace(line, std::regex(R"(\.[A-Za-z0-9]{6}\.(xls|txt|png))"), ".XXXXXX.$1") + "\n";
        }
        return r;
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream in(home + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// A storage service's folder listed; a picture opened (downloaded with the
// dialog) and stepped to the next and previous picture in place, the folder
// and the sheets skipped; a download cancelled and one failing; a sheet
// edited and saved back over the served file; a folder added with the
// dialog shown after 0.1 s.
TEST(AppRunNavigation, ServiceListStepsDownloadsAndSavesBack)
{
    NavigationRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Served/Reports/Budget.xls "remote budget"
write Served/Reports/Photo.png "png1"
write Served/Reports/Photo2.png "png2"
write Served/Reports/Sub/x.txt "x"
write Served/Reports/Z.xls "other sheet"
list Box /Reports
open 1
tick 1
next check
next
tick 1
next check
prev
tick 1
prev check
close
tick 1
delay Box 5
open 0
tick 1
cancel
tick 5
tick 1
delay Box 0
fail Box RVRepositoryErrorDomain 4
open 0
tick 1
press "OK"
fail Box off
open 0
tick 1
next check
write Served/Reports/Budget.xls "changed on the server"
viewer edit
close
press "Save"
tick 1
ls Served/Reports
defaults RestoreStateDictionaryDefaultsKey
delay Box 1
add-folder "Archive"
tick 0.2
tick 1
ls Served/Reports
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.out, R"(system version: 6.1
remote: Box served from Served
write: Served/Reports/Budget.xls 13 bytes
write: Served/Reports/Photo.png 4 bytes
write: Served/Reports/Photo2.png 4 bytes
write: Served/Reports/Sub/x.txt 1 bytes
write: Served/Reports/Z.xls 11 bytes
push FileListViewController
list: Box /Reports, 5 items
  0 Budget.xls com.microsoft.excel.xls
  1 Photo.png public.png
  2 Photo2.png public.png
  3 Sub/
  4 Z.xls com.microsoft.excel.xls
progress "Downloading..." 0 cancel=1
present ImageViewerController public.png Library/Application Support/Zelvane/CachedFiles/Photo.XXXXXX.png
progress-hide
viewer: slid in
next check: YES
progress "Downloading..." 0 cancel=1
next: YES
reload 2 ImageViewerController public.png Library/Application Support/Zelvane/CachedFiles/Photo2.XXXXXX.png
progress-hide
next check: NO
progress "Downloading..." 0 cancel=1
reload 1 ImageViewerController public.png Library/Application Support/Zelvane/CachedFiles/Photo.XXXXXX.png
prev: YES
progress-hide
prev check: NO
slide-out
viewer: torn down
viewer: slid out
delay: 5 s
progress "Downloading..." 0 cancel=1
cancel: pressed
progress-hide
delay: 0 s
fail: RVRepositoryErrorDomain 4
progress "Downloading..." 0 cancel=1
alert: "Injected failure" "" buttons "OK"
progress-hide
press: "OK"
alert answered: 0
fail: off
progress "Downloading..." 0 cancel=1
present rOza_TabulorViewController com.microsoft.excel.xls Library/Application Support/Zelvane/CachedFiles/Budget.XXXXXX.xls
progress-hide
viewer: slid in
next check: YES
write: Served/Reports/Budget.xls 21 bytes
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Budget.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
save: com.microsoft.excel.xls
viewer: saved 13 bytes
progress "Uploading..." spin cancel=1
progress-hide
save: completed Box /Reports/Budget.xls
slide-out
list: Box /Reports, 5 items
  0 Budget.xls com.microsoft.excel.xls
  1 Photo.png public.png
  2 Photo2.png public.png
  3 Sub/
  4 Z.xls com.microsoft.excel.xls
viewer: torn down
viewer: slid out
ls Served/Reports: 5 entries
  Budget.xls 13
  Photo.png 4
  Photo2.png 4
  Sub/
  Z.xls 11
defaults RestoreStateDictionaryDefaultsKey = null
delay: 1 s
progress "Adding Folder..." spin cancel=0
list: added Archive
flash 0 x2
progress-hide
ls Served/Reports: 6 entries
  Archive/
  Budget.xls 13
  Photo.png 4
  Photo2.png 4
  Sub/
  Z.xls 11
process: ended with the script
)");
    // The save sent what the viewer wrote (the sheet as it was shown) over
    // the served file changed meanwhile, and its cache entry went.
    EXPECT_EQ(app.read("Served/Reports/Budget.xls"), "remote budget");
    const HostResult rows = runProgram("/usr/bin/sqlite3", {app.home + "/Library/Application Support/Zelvane/CachedFiles/CacheManager.sqlite3",
                                                            "SELECT remoteItemID FROM CachedItem ORDER BY remoteItemID"});
    ASSERT_EQ(rows.status, 0) << rows.err;
    EXPECT_EQ(rows.out, "/Reports/Photo.png\n/Reports/Photo2.png\n");
}

// A file from outside the documents folder lands in its Inbox and is saved
// under a new name (the Save As screen; the extension added); the close
// sheet's Cancel and Don't Save; plain text saved after the warning, not
// after its Cancel; a new spreadsheet saved as "Sums.xls"; folders added
// (a second of the same name answers the folder there); the mail's progress, sound and error.
TEST(AppRunNavigation, ClosingSavingNewDocumentsFoldersAndMail)
{
    NavigationRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
write Outside/Plan.xls "outside plan"
launch
url "file://HOME/Outside/Plan.xls"
tick 1
viewer edit
close
press "Save"
tick 1
save-as local / "Plan copy"
tick 1
ls Documents
ls Documents/Inbox
list local /
open 3
tick 1
viewer edit
close
press "Cancel"
close
press "Don't Save"
tick 1
open 3
tick 1
viewer edit
close
press "Save"
press "Cancel"
close
press "Save"
press "OK"
tick 1
tick 1
new-document
press "Spreadsheet"
tick 1
viewer edit
close
press "Save"
tick 1
save-as local / "Sums"
tick 1
add-folder "Plans"
tick 0.05
tick 1
add-folder "Plans"
tick 1
press "OK"
tick 1
nav-button right
tick 1
open 4
tick 1
mail ok
mail fail
press "OK"
tick 1
mail cancel
close
tick 1
print log
ls Documents
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.out, R"(system version: 6.1
write: Outside/Plan.xls 12 bytes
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
list: local /, 3 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Welcome.txt public.plain-text
chooser: save as Plan copy in /
save as: Plan copy.xls com.microsoft.excel.xls
save: com.microsoft.excel.xls
viewer: saved 12 bytes
progress "Uploading..." spin cancel=1
progress-hide
save: completed local /Plan copy.xls
slide-out
viewer: torn down
viewer: slid out
ls Documents: 4 entries
  Budget.xls 5632
  Inbox/
  Plan copy.xls 12
  Welcome.txt 134
ls Documents/Inbox: 1 entries
  Plan.xls 12
push FileListViewController
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Welcome.txt public.plain-text
present rOza_ScribentViewController public.plain-text Documents/Welcome.txt
viewer: slid in
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Welcome.txt?" "Don't Save" "Save As" "Save" "Cancel"
press: "Cancel"
sheet answered: 3
viewer: autosave on
viewer: arranged YES
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Welcome.txt?" "Don't Save" "Save As" "Save" "Cancel"
press: "Don't Save"
sheet answered: 0
slide-out
viewer: torn down
viewer: slid out
present rOza_ScribentViewController public.plain-text Documents/Welcome.txt
viewer: slid in
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Welcome.txt?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
alert: "File Conversion" "Saving as text file will cause all formatting, pictures, objects etc. in your file to be lost" buttons "Cancel" "OK" context kFileConversionRequired
press: "Cancel"
alert answered: 0
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Welcome.txt?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
alert: "File Conversion" "Saving as text file will cause all formatting, pictures, objects etc. in your file to be lost" buttons "Cancel" "OK" context kFileConversionRequired
press: "OK"
alert answered: 1
save: public.plain-text
viewer: saved 134 bytes
progress "Uploading..." spin cancel=1
progress-hide
save: completed local /Welcome.txt
slide-out
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Welcome.txt public.plain-text
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Welcome.txt public.plain-text
viewer: torn down
viewer: slid out
sheet "Select Document Type" "Presentation" "Spreadsheet" "Document" "Text File" "Cancel"
press: "Spreadsheet"
sheet answered: 1
present rOza_TabulorViewController com.microsoft.excel.xls -
viewer: slid in
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Untitled.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
present SaveAsViewController Untitled.xls
chooser: open /
list: local /, 4 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Welcome.txt public.plain-text
chooser: save as Sums in /
save as: Sums.xls com.microsoft.excel.xls
save: com.microsoft.excel.xls
viewer: saved 13 bytes
progress "Uploading..." spin cancel=1
progress-hide
save: completed local /Sums.xls
slide-out
list: local /, 5 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Sums.xls com.microsoft.excel.xls
  4 Welcome.txt public.plain-text
list: local /, 5 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Sums.xls com.microsoft.excel.xls
  4 Welcome.txt public.plain-text
viewer: torn down
viewer: slid out
list: added Plans
flash 3 x2
list: local /, 6 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Plan copy.xls com.microsoft.excel.xls
  3 Plans/
  4 Sums.xls com.microsoft.excel.xls
  5 Welcome.txt public.plain-text
alert: "The name "Plans" is already taken. Please choose a different name." "" buttons "OK"
press: "OK"
list: add cancelled
present rOza_TabulorViewController com.microsoft.excel.xls Documents/Sums.xls
viewer: slid in
progress "Mailing Sums.xls" 0 cancel=1
progress "Mailing Sums.xls" 50 cancel=1
progress-hide
sound MailSentSound
progress "Mailing Sums.xls" 0 cancel=1
progress "Mailing Sums.xls" 50 cancel=1
progress-hide
alert: "Error while mailing attachment" "An unknown error occurred while trying to send an email attachment." buttons "OK"
press: "OK"
alert answered: 0
progress "Mailing Sums.xls" 0 cancel=1
progress "Mailing Sums.xls" 50 cancel=1
progress-hide
slide-out
viewer: torn down
viewer: slid out
recorded: status bar style 2, idle timer enabled, network indicator hidden
recorded: sounds 4095 1001
ls Documents: 6 entries
  Budget.xls 5632
  Inbox/
  Plan copy.xls 12
  Plans/
  Sums.xls 13
  Welcome.txt 134
process: ended with the script
)");
    EXPECT_EQ(app.read("Outside/Plan.xls"), "outside plan");
    EXPECT_EQ(app.read("Documents/Plan copy.xls"), "outside plan");
    EXPECT_EQ(app.read("Documents/Sums.xls"), "new document\n");
}

// The restore protocol: a document left in the background reopens after a
// kill with its state and its changes; killed again while reopened, only
// its autosave file is rescued (and the record goes); unreadable viewer
// state of 2 MiB, a record naming a service that is gone, URLs of a folder,
// a device, a missing file and a dangling link, and a download whose
// background time runs out.
TEST(AppRunNavigation, RestoreRescueAndMalformedInput)
{
    NavigationRun app;
    ASSERT_EQ(::symlink("/nonexistent/file", (app.home + "/dangling").c_str()), 0);
    const HostResult r = app.run(R"(set-system-version 6.1
launch
write Documents/Notes.txt "my notes"
list local /
open 1
tick 1
viewer edit
app background
kill
launch
tick 1
defaults RestoreStateIsRestoringKey
kill
launch
tick 1
press "OK"
tick 1
defaults RestoreStateDictionaryDefaultsKey
url "file://HOME/Documents/Budget.xls"
tick 1
app background
kill
set-default DocumentViewerRestoreDataKey bytes 2097152
set-default DocumentViewerIsDirty yes
launch
tick 1
close
tick 1
remote Box Served
write Served/Sheet.xls "sheet"
list Box /
open 0
tick 1
viewer edit
app background
kill
launch
tick 1
press "OK"
tick 1
url "file://HOME/Documents"
url "file:///dev/null"
url "file://HOME/Documents/missing.txt"
url "file://HOME/dangling"
url "https://example.org/a.xls"
tick 1
remote Box2 Served
delay Box2 700
list Box2 /
tick 700
open 0
app background
tick 600
app foreground
tick 1
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.out, R"(system version: 6.1
write: Documents/Notes.txt 8 bytes
push FileListViewController
list: local /, 3 items
  0 Budget.xls com.microsoft.excel.xls
  1 Notes.txt public.plain-text
  2 Welcome.txt public.plain-text
present rOza_ScribentViewController public.plain-text Documents/Notes.txt
viewer: slid in
viewer: edited
viewer: autosave off
viewer: saved 8 bytes
process: killed
restore reopen
present rOza_ScribentViewController public.plain-text Documents/Notes.txt
viewer: restored state of Notes.txt, changed
viewer: slid in
defaults RestoreStateIsRestoringKey = YES
process: killed
alert: "Could Not Restore Document" "The application quit while trying to return to a document you were editing. That document has been saved on your device into a file named Notes.XXXXXX.txt." buttons "OK"
restore rescue Notes.XXXXXX.txt
press: "OK"
defaults RestoreStateDictionaryDefaultsKey = null
url: file://HOME/Documents/Budget.xls
open: file://HOME/Documents/Budget.xls
present rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls
viewer: slid in
viewer: autosave off
process: killed
defaults DocumentViewerRestoreDataKey = <2097152 bytes>
defaults DocumentViewerIsDirty = YES
restore reopen
present rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls
viewer: state of 2097152 bytes not readable
viewer: slid in
slide-out
viewer: torn down
viewer: slid out
remote: Box served from Served
write: Served/Sheet.xls 5 bytes
push FileListViewController
list: Box /, 1 items
  0 Sheet.xls com.microsoft.excel.xls
progress "Downloading..." 0 cancel=1
present rOza_TabulorViewController com.microsoft.excel.xls Library/Application Support/Zelvane/CachedFiles/Sheet.XXXXXX.xls
progress-hide
viewer: slid in
viewer: edited
viewer: autosave off
viewer: saved 5 bytes
process: killed
restore reopen
alert: "Could Not Restore Document" "The application quit while trying to return to a document you were editing. That document has been saved on your device into a file named Sheet.XXXXXX.xls." buttons "OK"
restore rescue
press: "OK"
url: file://HOME/Documents
open: Documents is not a readable file
url: file:///dev/null
open: /dev/null is not a readable file
url: file://HOME/Documents/missing.txt
open: Documents/missing.txt is not a readable file
url: file://HOME/dangling
open: dangling is not a readable file
url: https://example.org/a.xls
remote: Box2 served from Served
delay: 700 s
push FileListViewController
list: Box2 /, 1 items
  0 Sheet.xls com.microsoft.excel.xls
progress "Downloading..." 0 cancel=1
task: download expired
progress-hide
process: ended with the script
)");
    EXPECT_EQ(r.err, "");
    // The two autosave files rescued into Documents under their own names.
    int notes = 0, sheets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(app.home + "/Documents"))
    {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(Notes\.[A-Za-z0-9]{6}\.txt)")))
            notes += app.read("Documents/" + name) == "my notes";
        if (std::regex_match(name, std::regex(R"(Sheet\.[A-Za-z0-9]{6}\.xls)")))
            sheets += app.read("Documents/" + name) == "sheet";
    }
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(sheets, 1);
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// The settings file itself, read by archive-dump, holds the restoring flag
// after a reopen, and the record of the open document.
TEST(AppRunNavigation, RestoringFlagInTheSettingsFile)
{
    NavigationRun app;
    const HostResult r = app.run("set-system-version 6.1\nlaunch\nlist local /\nopen 0\ntick 1\napp background\nkill\n"
                                 "launch\ntick 1\nkill\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::regex flag(R"(RestoreStateIsRestoringKey[^\n]*(true|YES|1))");
    EXPECT_TRUE(std::regex_search(dump.out, flag)) << dump.out;
    EXPECT_NE(dump.out.find("RestoreStateDictionaryDefaultsKey"), std::string::npos) << dump.out;
    EXPECT_NE(app.out.find("restore reopen\npresent rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls\n"),
              std::string::npos)
        << app.out;
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// The close sheet over a changed sheet, against the committed reference.
TEST(AppRunNavigation, PictureOfTheCloseSheet)
{
    NavigationRun app;
    const std::string out = app.dir.path + "/out";
    const std::string script = app.dir.path + "/p.txt";
    std::ofstream(script) << "set-system-version 6.1\nlaunch\nlist local /\nopen 0\ntick 1\nviewer edit\nclose\ntick 1\n"
                             "snapshot close-sheet\n";
    const HostResult r = runHost({"app-run", script, "--home", app.home, "--out", out, "--stand-in-viewers"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string reference = ZV_SOURCE_DIR "/tools/zelvane/tests/data/snapshots/app-close-sheet.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        std::filesystem::copy_file(out + "/close-sheet.png", reference,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const HostResult same = runImageDiff({out + "/close-sheet.png", reference});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// Long operations against a file arriving by URL: cancelling the upload
// keeps the viewer open; during a viewer's load the URL asks first and
// opens once the load has ended; a Save As screen over a changed document
// asks too (the screen's operation has no question of its own, but the
// changes would be lost), and Open cancels the screen for it.
TEST(AppRunNavigation, UploadCancelAndOperationsMeetingAURL)
{
    NavigationRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
write Outside/Other.txt "other"
launch
remote Box Served
write Served/Budget.xls "remote budget"
list Box /
open 0
tick 1
viewer edit
delay Box 5
close
press "Save"
tick 1
cancel
tick 5
close
press "Cancel"
tick 1
viewer load
url "file://HOME/Outside/Other.txt"
press "Open"
tick 1
viewer loaded
tick 1
close
tick 1
list local /
tick 1
open 0
tick 1
viewer edit
close
press "Save As"
tick 1
url "file://HOME/Outside/Other.txt"
press "Open"
tick 1
ls Served
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.out, R"(system version: 6.1
write: Outside/Other.txt 5 bytes
remote: Box served from Served
write: Served/Budget.xls 13 bytes
push FileListViewController
list: Box /, 1 items
  0 Budget.xls com.microsoft.excel.xls
progress "Downloading..." 0 cancel=1
present rOza_TabulorViewController com.microsoft.excel.xls Library/Application Support/Zelvane/CachedFiles/Budget.XXXXXX.xls
progress-hide
viewer: slid in
viewer: edited
delay: 5 s
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Budget.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save"
sheet answered: 2
save: com.microsoft.excel.xls
viewer: saved 13 bytes
progress "Uploading..." spin cancel=1
cancel: pressed
progress-hide
save: cancelled
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Budget.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Cancel"
sheet answered: 3
viewer: autosave on
viewer: arranged YES
viewer: processing starts
url: file://HOME/Outside/Other.txt
alert: "File not saved" "You have a previous file open.  Opening a new file will cause unsaved changes to be lost.  Would you like to Resume with the previous file or Open the new file?" buttons "Resume" "Open" context conflictOpenAlertContext
press: "Open"
alert answered: 1
viewer: processing cancelled
viewer: processing ends
open: file://HOME/Outside/Other.txt
open: copied into Documents/Inbox/Other.txt
viewer: torn down
present rOza_ScribentViewController public.plain-text Documents/Inbox/Other.txt
viewer: slid in
slide-out
viewer: torn down
viewer: slid out
list: resigns top /
push FileListViewController
list: local /, 3 items
  0 Budget.xls com.microsoft.excel.xls
  1 Inbox/
  2 Welcome.txt public.plain-text
present rOza_TabulorViewController com.microsoft.excel.xls Documents/Budget.xls
viewer: slid in
viewer: edited
viewer: autosave off
viewer: arranged NO
sheet "Save changes to Budget.xls?" "Don't Save" "Save As" "Save" "Cancel"
press: "Save As"
sheet answered: 1
present SaveAsViewController Budget.xls
url: file://HOME/Outside/Other.txt
alert: "File not saved" "You have a previous file open.  Opening a new file will cause unsaved changes to be lost.  Would you like to Resume with the previous file or Open the new file?" buttons "Resume" "Open" context conflictOpenAlertContext
press: "Open"
alert answered: 1
open: file://HOME/Outside/Other.txt
open: copied into Documents/Inbox/Other-1.txt
viewer: torn down
present rOza_ScribentViewController public.plain-text Documents/Inbox/Other-1.txt
chooser: cancel
viewer: slid in
ls Served: 1 entries
  Budget.xls 13
process: ended with the script
)");
    EXPECT_EQ(app.read("Served/Budget.xls"), "remote budget");
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// A load that names itself: a file arriving by URL meanwhile asks with the
// load's own texts; Resume keeps the load and the viewer.
TEST(AppRunNavigation, ALoadsOwnTextsInTheURLPrompt)
{
    NavigationRun app;
    app.run(R"(set-system-version 6.1
write Outside/Other.txt "other"
launch
list local /
open 0
tick 1
viewer load texts
url "file://HOME/Outside/Other.txt"
press "Resume"
tick 1
viewer loaded
)");
    EXPECT_NE(app.out.find("viewer: processing starts with the load's texts\n"
                           "url: file://HOME/Outside/Other.txt\n"
                           "alert: \"Loading a File\" \"You are currently loading a file.  Opening a new file will "
                           "cancel this process. Would you like to Resume loading a file or Open the new file?\" "
                           "buttons \"Resume\" \"Open\""),
              std::string::npos)
        << app.out;
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// A repository's root list, file details and back, the attachments list,
// and a double tap on the navigation bar going to the root.
TEST(AppRunNavigation, RepositoryDetailsAttachmentsAndRoot)
{
    NavigationRun app;
    const HostResult r = app.run(R"(set-system-version 6.1
launch
remote Box Served
write Served/Budget.xls "remote budget"
repository Box
tick 1
details 0
tick 1
back
tick 1
back
tick 1
attachments
tick 1
attachments wait
press "OK"
tick 1
tap 160 42 count 2
tick 1

)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(app.out, R"(system version: 6.1
remote: Box served from Served
write: Served/Budget.xls 13 bytes
push FileListViewController
repository: YES
list: Box /, 1 items
  0 Budget.xls com.microsoft.excel.xls
list: resigns top /
push FileDetailsViewController
pop FileDetailsViewController
list: Box /, 1 items
  0 Budget.xls com.microsoft.excel.xls
list: resigns top /
pop FileListViewController
push AttachmentsListViewController
attachments: list requested
alert: "Error" "A server with the specified hostname could not be found." buttons "OK"
attachments wait: done
press: "OK"
touch: double tap on the navigation bar
navigate to root
pop to root
process: ended with the script
)");
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// A URL that names nothing to open leaves the open document as it is.
TEST(AppRunNavigation, UnreadableURLKeepsTheOpenDocument)
{
    NavigationRun app;
    const HostResult r = app.run("set-system-version 6.1\nlaunch\nurl \"file://HOME/Documents/Budget.xls\"\ntick 1\n"
                                 "url \"file:///dev/null\"\npress \"Open\"\ntick 1\nclose\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(app.out.find("press: \"Open\"\nalert answered: 1\nopen: /dev/null is not a readable file\nslide-out\n"),
              std::string::npos)
        << app.out;
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// A document handed over while the editors reopen the document of the last
// run, its load held: with the edits an autosave kept, the prompt is the one
// that says they will be lost; without, the load's own. Open cancels the
// load and the new workbook stays on screen, on the phone and the tablet.
TEST(AppRunNavigation, AURLOverADocumentBeingReopened)
{
    const struct
    {
        const char* device;
        bool edited;
        const char* workbookViewer;
    } cases[] = {
        {"phone", true, "rOza_TabulorViewController"},
        {"phone", false, "rOza_TabulorViewController"},
        {"tablet", true, "TabulorViewController"},
        {"tablet", false, "TabulorViewController"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.device) + (c.edited ? ", edited" : ", unedited"));
        NavigationRun app;
        std::filesystem::create_directories(app.home + "/Documents");
        std::filesystem::copy_file(ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpedit.doc",
                                   app.home + "/Documents/wpedit.doc");
        const HostResult r = app.run(std::string("set-system-version 6.1\n"
                                                 "launch \"file://HOME/Documents/wpedit.doc\"\ntick 1\n") +
                                         (c.edited ? "wp select 0 0\ntype \"Kept \"\n" : "") +
                                         "app terminate\nwp hold\nlaunch \"file://HOME/Documents/Budget.xls\"\n"
                                         "tick 1\npress \"Open\"\nwp release\ntick 2\n"
                                         "ls \"Library/Application Support/Zelvane/AutoSave\"\n",
                                     {"--device", c.device});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string prompt =
            c.edited ? "alert: \"File not saved\" \"You have a previous file open.  Opening a new file will cause "
                       "unsaved changes to be lost.  Would you like to Resume with the previous file or Open the new "
                       "file?\" buttons \"Resume\" \"Open\" context conflictOpenAlertContext\n"
                     : "alert: \"Loading a File\" ";
        const size_t reopened = app.out.find("restore reopen\n");
        const size_t asked = app.out.find("url: file://HOME/Documents/Budget.xls\n" + prompt);
        const std::string present = std::string("present ") + c.workbookViewer + " com.microsoft.excel.xls";
        const size_t shown = app.out.find(present);
        EXPECT_NE(reopened, std::string::npos) << app.out;
        EXPECT_NE(asked, std::string::npos) << app.out;
        ASSERT_NE(shown, std::string::npos) << app.out;
        EXPECT_LT(asked, shown) << app.out;
        // The workbook stays: nothing slides out after it came.
        EXPECT_EQ(app.out.find("slide-out", shown), std::string::npos) << app.out;
        EXPECT_NE(app.out.find("ls Library/Application Support/Zelvane/AutoSave: 0 entries"), std::string::npos)
            << app.out;
    }
}

} // namespace app_run_navigation_test

namespace app_run_navigation_test {

// A .docx renamed .doc and a .doc named .docx open in the word processor by
// what they hold, with their text, as real suites open them.
TEST(AppRunNavigation, WordFilesOpenByWhatTheyHold)
{
    const struct
    {
        const char* fixture;
        const char* name;
    } cases[] = {{"wpdoc.docx", "renamed.doc"}, {"wpdoc.doc", "named.docx"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavigationRun app;
        std::filesystem::create_directories(app.home + "/Documents");
        std::filesystem::copy_file(std::string(ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/") + c.fixture,
                                   app.home + "/Documents/" + c.name);
        const HostResult r = app.run(std::string("launch \"file://HOME/Documents/") + c.name +
                                         "\"\ntick 2\nwp text\n",
                                     {});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("wp: text \"Zelvane word-processor fixture\""), std::string::npos) << app.out;
        EXPECT_NE(r.out.find("wp: text \"The last paragraph.\""), std::string::npos) << app.out;
    }
}

} // namespace app_run_navigation_test
