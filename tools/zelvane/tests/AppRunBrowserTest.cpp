// zelvane app-run's file browser models: the items of the documents folder
// with their texts and icons, directory items over the documents folder
// changed behind the application's back (checked against ls and against
// inotifywait's events) and over a storage service served from a folder
// (shared refresh, cancel, a missing folder), and the small utilities.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace app_run_browser_test {

// Feeds short scripts to the app-run host against a temporary home folder and compares its log as
// exact text. Each test first lays out files with write(), then passes its commands to run(),
// which adds a fixed three-line opening, checks the exit status and returns the log after that
// opening. Parts of the log that vary between runs are replaced by fixed words before comparison.
// The home folder lives as long as the object, so several runs in one test share what is on disk.
struct BrowserRun
{
    pgtest::TempDir dir;
    // Built from dir.path, so dir has to stay declared above it: members are initialised in order
    // of declaration.
    std::string home = dir.path + "/home";

    BrowserRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // The expected texts hold clock times, so the zone must not come from the machine:
        // 1700000000 reads as 10:13 PM only in UTC. The last argument 1 replaces a value that is
        // already set.
        setenv("TZ", "UTC", 1);
    }
    // A file dated 14 November 2023, 22:13:20 UTC.
    void write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = home + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement. The bytes are
        // therefore on file before utimes sets the date; a later flush would move the modification
        // time to now again.
        std::ofstream(path, std::ios::binary) << bytes;
        // Access time first, then modification time, each as seconds and microseconds.
        struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        ::utimes(path.c_str(), times);
    }
    // The log from the line after the launch's last one.
    std::string run(const std::string& script, int expectStatus = 0)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << "set-system-version 6.1\nlaunch\nsize-text 0\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        EXPECT_EQ(expectStatus, r.status) << r.err << r.out;
        lastErr = r.err;
        const size_t start = r.out.find("size-text 0: ");
        EXPECT_NE(std::string::npos, start) << r.out;
        // Starts just past the marker's line. Without a marker the whole output is kept, so a
        // failed launch shows up in the caller's comparison too.
        const size_t from = start == std::string::npos ? 0 : r.out.find('\n', start) + 1;
        std::string out;
        std::istringstream lines(r.out.substr(from));
        // Lines starting with "touch: " or "process: " are dropped, so the expected texts leave
        // them out. Every kept line gets its newline back, so a result that isn't empty always
        // ends in one.
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("touch: ", 0) != 0 && l.rfind("process: ", 0) != 0)
                out += l + "\n";
        return out;
    }
    // Standard error of the latest run only; each call of run() overwrites it.
    std::string lastErr;
};

TEST(AppRunBrowser, ItemsOfTheDocumentsFolder)
{
    BrowserRun app;
    // 2048 bytes give "2.0 KB" in the expected text, while the empty Song.mp3 gives "0 KB" and not
    // "0 bytes".
    app.write("Documents/Work/Budget.xls", std::string(2048, 'x'));
    app.write("Documents/Work/Notes.txt", "12345");
    app.write("Documents/Work/Song.mp3", "");
    app.write("Documents/Work/Clip.mp4", "m");
    app.write("Documents/Work/Old.zip", "z");
    // Made directly and not through write(), so its modification time is the moment of the test.
    // That is why the comparison below masks the modified text of directories.
    std::filesystem::create_directories(app.home + "/Documents/Work/Folder");
    // The created date is the file's change time, which the test cannot set.
    const std::string out = std::regex_replace(app.run("items local /Work\n"), std::regex(R"( created="[^"]*")"),
                                               " created=(ctime)");
    EXPECT_EQ("items /Work: 6\n"
              "  \"Budget.xls\" ext=\"xls\" category=3 icon=SpreadsheetIcon.png small=SmallSpreadsheetIcon.png "
              "size=\"2.0 KB\" kind=\"Microsoft Excel 97-2003 workbook\" viewable=1 directory=0 modified=\"11/14/23, 10:13\\u202FPM\" "
              "created=(ctime)\n"
              "  \"Clip.mp4\" ext=\"mp4\" category=8 icon=VideoIcon.png small=none size=\"1 bytes\" "
              "kind=\"MPEG-4 movie\" viewable=0 directory=0 modified=\"11/14/23, 10:13\\u202FPM\" created=(ctime)\n"
              "  \"Folder\" ext=\"\" category=1 icon=FolderIcon.png small=none size=\"0 KB\" kind=\"Folder\" "
              "viewable=1 directory=1 modified=(mtime) created=(ctime)\n"
              "  \"Notes.txt\" ext=\"txt\" category=2 icon=WordProcessingIcon.png small=SmallWordProcessingIcon.png "
              "size=\"5 bytes\" kind=\"Plain text document\" viewable=1 directory=0 modified=\"11/14/23, 10:13\\u202FPM\" "
              "created=(ctime)\n"
              "  \"Old.zip\" ext=\"zip\" category=11 icon=ZipFileIcon.png small=none size=\"1 bytes\" "
              "kind=\"ZIP archive\" viewable=0 directory=0 modified=\"11/14/23, 10:13\\u202FPM\" created=(ctime)\n"
              "  \"Song.mp3\" ext=\"mp3\" category=7 icon=AudioIcon.png small=none size=\"0 KB\" kind=\"MP3 audio\" "
              "viewable=1 directory=0 modified=\"11/14/23, 10:13\\u202FPM\" created=(ctime)\n",
              std::regex_replace(out, std::regex(R"(directory=1 modified="[^"]*")"), "directory=1 modified=(mtime)"));
}

TEST(AppRunBrowser, UtilitiesAndBadLines)
{
    BrowserRun app;
    // The size unit is chosen before rounding: 1048575 is one byte short of 1024 * 1024, so it
    // stays in KB and rounds up to 1024.0. MB is the largest unit seen here, as 5368709120 /
    // 1048576 gives 5120.0 MB. The ISO time 10:20:30 at +01:00 is 09:20:30 UTC, hence 1709630430
    // and 9:20 AM; a date without a time gives none.
    EXPECT_EQ("valid-name \"Report.doc\": yes\n"
              "valid-name \".hidden\": no\n"
              "valid-name \"a:b\": no\n"
              "valid-name \"   \": no\n"
              "size-text 1023: \"1023 bytes\"\n"
              "size-text 1048575: \"1024.0 KB\"\n"
              "size-text 5368709120: \"5120.0 MB\"\n"
              "iso-date \"2024-03-05T10:20:30+01:00\": 1709630430 \"3/5/24, 9:20\\u202FAM\"\n"
              "iso-date \"2024-03-05\": none\n",
              app.run("valid-name \"Report.doc\"\nvalid-name \".hidden\"\nvalid-name \"a:b\"\nvalid-name \"   \"\n"
                      "size-text 1023\nsize-text 1048575\nsize-text 5368709120\n"
                      "iso-date \"2024-03-05T10:20:30+01:00\"\niso-date \"2024-03-05\"\n"));
    // One bad line per run: a negative size, a number above the 64-bit range, a refresh of a
    // directory that was not opened, a disk path that climbs out with "..", an unknown service and
    // a missing folder.
    for (const char* bad : {"size-text -1\n", "size-text 99999999999999999999\n", "dir local / refresh\n",
                            "disk rm ../outside\n", "dir nowhere / open\n", "items local /Missing\n"})
    {
        app.run(bad, 2);
        EXPECT_NE(std::string::npos, app.lastErr.find("zelvane: ")) << bad << app.lastErr;
        EXPECT_NE(std::string::npos, app.lastErr.find(":4: ")) << bad << app.lastErr;
    }
}

namespace {

// The names of what inotifywait saw created, deleted or moved in the folder.
std::set<std::string> eventNames(const std::string& log, const char* kind)
{
    std::set<std::string> names;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);)
    {
        // A line reads like "CREATE,ISDIR New": the events joined by commas, a space, then the
        // name. Splitting at the first space keeps names with spaces whole, and searching for kind
        // inside the first part also finds events on folders. The set folds repeated events for
        // one name into one.
        const size_t space = l.find(' ');
        if (space != std::string::npos && l.substr(0, space).find(kind) != std::string::npos)
            names.insert(l.substr(space + 1));
    }
    return names;
}

} // namespace

TEST(AppRunBrowser, DocumentsChangedBehindTheApplication)
{
    ZV_REQUIRE_TOOL("inotifywait");
    BrowserRun app;
    app.write("Documents/Work/a.txt", "a");
    app.write("Documents/Work/b.txt", "b");
    // Sub is not empty, so removing it later takes Deeper along. inotifywait runs without its
    // recursive option and reports only Sub.
    std::filesystem::create_directories(app.home + "/Documents/Work/Sub/Deeper");

    // inotifywait watches the same folder while the script runs.
    const std::string events = app.dir.path + "/events.txt";
    const std::string ready = app.dir.path + "/ready.txt";
    // Both outputs of inotifywait go to files, so the pipe carries nothing but the process id
    // echoed by the shell.
    const std::string command = "inotifywait -m -q -e create,delete,moved_from,moved_to --format '%e %f' '" +
                                app.home + "/Documents/Work' > '" + events + "' 2>'" + ready + "' & echo $!";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    char pid[32] = {0};
    ASSERT_TRUE(std::fgets(pid, sizeof pid, p));
    // Waits for the shell only, which ends after the echo; inotifywait goes on in the background
    // until the kill below.
    pclose(p);
    // Its watch is set once it reports a file made for the purpose.
    auto readEvents = [&] {
        std::ifstream in(events);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A watch reports only what happens after it is set, so the probe is made and removed again
    // and again, up to 500 times 20 ms, or about 10 seconds. Once its creation has been seen its
    // removal is seen too, so probe ends up among both made and gone names and cancels out below.
    for (int i = 0; i < 500 && eventNames(readEvents(), "CREATE").count("probe") == 0; ++i)
    {
        std::ofstream(app.home + "/Documents/Work/probe") << "";
        usleep(20000);
        std::filesystem::remove(app.home + "/Documents/Work/probe");
    }

    // Both directories are refreshed by request once, to fill them. After that the script changes
    // the disk without asking for a refresh, and each tick gives the watch time to notice. Sub is
    // opened while Work is held and released before it.
    const std::string out = app.run("dir local /Work open\n"
                                    "dir local /Work refresh\n"
                                    "tick 0.1\n"
                                    "dir local /Work/Sub open\n"
                                    "dir local /Work/Sub refresh\n"
                                    "tick 0.1\n"
                                    "disk mkdir Documents/Work/New\n"
                                    "tick 0.1\n"
                                    "write Documents/Work/c.txt \"c\"\n"
                                    "tick 0.1\n"
                                    "disk rm Documents/Work/a.txt\n"
                                    "tick 0.1\n"
                                    "disk mv Documents/Work/b.txt Documents/Work/renamed.txt\n"
                                    "tick 0.1\n"
                                    "disk rm Documents/Work/Sub\n"
                                    "tick 0.1\n"
                                    "dir local /Work show\n"
                                    "ls Documents/Work\n"
                                    "dir local /Work/Sub release\n"
                                    "dir local /Work release\n");
    usleep(100000); // inotifywait writes the last events
    // The id still ends in the newline that fgets read, which merely ends the shell command. The
    // events are read after this, when the file no longer grows.
    std::system(("kill " + std::string(pid)).c_str());
    const std::string seen = readEvents();

    // A refresh started by the watch prints refreshing=1 and 0 but no "refresh completed", which
    // belongs to requested ones. The rename arrives as one removal and one insertion in the same
    // change. For the removed Sub, its own item reports exists=0 before Work drops it. The regex
    // at the end takes out each tick line together with the newline before it, leaving no blank
    // lines.
    EXPECT_EQ("dir /Work open, 0 items, parent none, watched=1\n"
              "dir /Work refreshing=1\n"
              "dir /Work removed {} inserted {Sub, a.txt, b.txt}\n"
              "dir /Work refreshing=0\n"
              "dir /Work refresh completed\n"
              "dir /Work/Sub open, 0 items, parent /Work, watched=1\n"
              "dir /Work/Sub refreshing=1\n"
              "dir /Work/Sub removed {} inserted {Deeper}\n"
              "dir /Work/Sub refreshing=0\n"
              "dir /Work/Sub refresh completed\n"
              "disk mkdir Documents/Work/New\n"
              "dir /Work refreshing=1\n"
              "dir /Work removed {} inserted {New}\n"
              "dir /Work refreshing=0\n"
              "write: Documents/Work/c.txt 1 bytes\n"
              "dir /Work refreshing=1\n"
              "dir /Work removed {} inserted {c.txt}\n"
              "dir /Work refreshing=0\n"
              "disk rm Documents/Work/a.txt\n"
              "dir /Work refreshing=1\n"
              "dir /Work removed {a.txt} inserted {}\n"
              "dir /Work refreshing=0\n"
              "disk mv Documents/Work/b.txt Documents/Work/renamed.txt\n"
              "dir /Work refreshing=1\n"
              "dir /Work removed {b.txt} inserted {renamed.txt}\n"
              "dir /Work refreshing=0\n"
              "disk rm Documents/Work/Sub\n"
              "dir /Work refreshing=1\n"
              "dir /Work/Sub exists=0\n"
              "dir /Work removed {Sub} inserted {}\n"
              "dir /Work refreshing=0\n"
              "dir /Work holds 3, exists=1, refreshing=0\n"
              "  New/\n"
              "  c.txt\n"
              "  renamed.txt\n"
              "ls Documents/Work: 3 entries\n"
              "  New/\n"
              "  c.txt 1\n"
              "  renamed.txt 1\n"
              "dir /Work/Sub released\n"
              "dir /Work released\n",
              std::regex_replace(out, std::regex(R"(\ntick[^\n]*)"), ""));

    // inotifywait saw the same names come and go as the observers were told
    // after the changes on disk (a name both made and removed, such as the
    // landed write's file beside its destination, is neither).
    std::set<std::string> made = eventNames(seen, "CREATE"), gone = eventNames(seen, "DELETE");
    // A move into a name counts as making it and a move away as removing it: b.txt lands in gone
    // and renamed.txt in made.
    for (const std::string& n : eventNames(seen, "MOVED_TO"))
        made.insert(n);
    for (const std::string& n : eventNames(seen, "MOVED_FROM"))
        gone.insert(n);
    std::set<std::string> appeared, vanished;
    for (const std::string& n : made)
        if (!gone.count(n))
            appeared.insert(n);
    for (const std::string& n : gone)
        if (!made.count(n))
            vanished.insert(n);
    std::set<std::string> inserted, removed;
    // Starting at the first disk change leaves out the initial fill, which would otherwise count
    // Sub, a.txt and b.txt as inserted.
    const std::string changes = out.substr(out.find("disk mkdir"));
    // The space after /Work keeps out the lines of /Work/Sub. Group 1 holds the removed names and
    // group 2 the inserted ones.
    const std::regex told(R"(dir /Work removed \{([^}]*)\} inserted \{([^}]*)\})");
    for (std::sregex_iterator it(changes.begin(), changes.end(), told), end; it != end; ++it)
        for (int side : {1, 2})
        {
            std::istringstream names((*it)[side].str());
            // "Sub, a.txt" splits into "Sub" and " a.txt", and the leading space is cut off. An
            // empty pair of braces yields no name at all, so nothing is added for it.
            for (std::string n; std::getline(names, n, ',');)
                (side == 1 ? removed : inserted).insert(n.substr(n.find_first_not_of(' ')));
        }
    EXPECT_EQ((std::set<std::string>{"New", "c.txt", "renamed.txt"}), appeared) << seen;
    EXPECT_EQ((std::set<std::string>{"Sub", "a.txt", "b.txt"}), vanished) << seen;
    EXPECT_EQ(appeared, inserted);
    EXPECT_EQ(vanished, removed);
}

TEST(AppRunBrowser, StorageServiceSharedRefreshCancelAndMissingFolder)
{
    BrowserRun app;
    app.write("served/x.doc", "x");
    std::filesystem::create_directories(app.home + "/served/Sub");
    app.write("served/Sub/y.doc", "y");
    // Three refreshes are asked for while the first still waits out the 1 s delay, then one is
    // cancelled; tick 2 outlasts the delay. The last number of the fail line limits the failure to
    // one request, so /Sub fails but the refresh of its parent that follows succeeds.
    const std::string out = app.run("remote svc served\n"
                                    "delay svc 1\n"
                                    "dir svc / open\n"
                                    "dir svc / refresh\n"
                                    "dir svc / refresh\n"
                                    "dir svc / refresh\n"
                                    "dir svc / cancel\n"
                                    "tick 0.01\n"
                                    "tick 2\n"
                                    "dir svc /Sub open\n"
                                    "dir svc /Sub refresh\n"
                                    "tick 2\n"
                                    "fail svc RVServerConnectErrorDomain 2 1\n"
                                    "dir svc /Sub refresh\n"
                                    "tick 2\n"
                                    "tick 2\n"
                                    "dir svc /Sub show\n"
                                    "dir svc / show\n");
    // The three requests share one refreshing=1: one ends as cancelled, the other two each report
    // completed, and the items are inserted once. The failed /Sub is marked as gone and taken out
    // of its parent, which then refreshes by itself and finds Sub still in the served folder. The
    // item opened earlier is not revived by this: it stays at exists=0 while / lists Sub again.
    EXPECT_EQ("remote: svc served from served\n"
              "delay: 1 s\n"
              "dir / open, 0 items, parent none, watched=0\n"
              "dir / refreshing=1\n"
              "dir / cancel\n"
              "dir / refresh cancelled\n"
              "dir / removed {} inserted {Sub, x.doc}\n"
              "dir / refreshing=0\n"
              "dir / refresh completed\n"
              "dir / refresh completed\n"
              "dir /Sub open, 0 items, parent /, watched=0\n"
              "dir /Sub refreshing=1\n"
              "dir /Sub removed {} inserted {y.doc}\n"
              "dir /Sub refreshing=0\n"
              "dir /Sub refresh completed\n"
              "fail: RVServerConnectErrorDomain 2, 1 time\n"
              "dir /Sub refreshing=1\n"
              "dir /Sub refreshing=0\n"
              "dir /Sub exists=0\n"
              "dir / removed {Sub} inserted {}\n"
              "dir / refreshing=1\n"
              "dir /Sub refresh failed RVServerConnectErrorDomain 2\n"
              "dir / removed {} inserted {Sub}\n"
              "dir / refreshing=0\n"
              // A folder that stopped existing keeps what it held, each item
              // gone too.
              "dir /Sub holds 1, exists=0, refreshing=0\n"
              "  y.doc\n"
              "dir / holds 2, exists=1, refreshing=0\n"
              "  Sub/\n"
              "  x.doc\n",
              std::regex_replace(out, std::regex(R"(\ntick[^\n]*)"), ""));
}

} // namespace app_run_browser_test
