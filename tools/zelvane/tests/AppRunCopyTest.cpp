// zelvane app-run's copy and move commands between two storage services
// served from folders and the documents folder: downloads, uploads, local
// moves and a copy between services, each checked with cmp; questions
// answered with press (Replace, Continue, Stop); a locked file neither
// moved nor replaced; a cancelled download over an item leaves the old
// file byte-equal and no temporary file (the folder listed).
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app_run_copy_test {

// Holds one home folder for a test. Each call of run() starts the host anew on that same home, so
// what a test writes first, and what an earlier run left there, is what the next run finds.
struct CopyRun
{
    // Must stay declared before home: members are initialised in order of declaration, and home's
    // initialiser reads dir.path.
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";

    // The last argument 1 overwrites a value already in the environment, and the setting lasts for
    // the rest of the test process.
    CopyRun() { setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1); }
    // Takes a path relative to home and makes the folders above it, so writing an empty file is
    // also the way to put a folder in place.
    void write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = home + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the host or cmp opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The script's log from its first copy line.
    std::string run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        // Both services are set up ahead of the test's own lines, since the tests' scripts name
        // dav and box without registering them.
        std::ofstream(path) << "set-system-version 6.1\nlaunch\nremote dav served\nremote box boxed\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and run() must
        // return a string. The lines below therefore have to cope with a log that lacks the
        // marker.
        EXPECT_EQ(0, r.status) << r.err << r.out;
        const size_t start = r.out.find("remote: box");
        EXPECT_NE(std::string::npos, start) << r.out;
        // Points at the line after "remote: box". Without the marker the whole log is kept, so a
        // failure shows everything; if that line has no line end, npos + 1 wraps to 0 with the
        // same result.
        const size_t from = start == std::string::npos ? 0 : r.out.find('\n', start) + 1;
        // The platform's touch lines are not the custodian's.
        std::string out;
        // getline drops the line ends and the loop puts one back on each kept line, so the result
        // ends in a newline even if the log did not.
        std::istringstream lines(r.out.substr(from));
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("touch: ", 0) != 0)
                out += l + "\n";
        return out;
    }
    // cmp of two files of the root: 0 when byte-equal.
    int cmp(const std::string& a, const std::string& b) const
    {
        // The single quotes let paths with spaces through the shell; a path given here must not
        // itself contain a single quote.
        const std::string command = "cmp -s '" + home + "/" + a + "' '" + home + "/" + b + "'";
        const int status = std::system(command.c_str());
        // system() gives a wait status, not an exit code. Unpacked, it is 0 for equal files, 1 for
        // different ones and 2 when cmp can't open one; -1 stands for a command that did not exit
        // normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Names of files and folders directly in the folder, hidden ones included, each followed by a
    // space. A leftover under whatever name therefore changes the string.
    std::string listing(const std::string& relative) const
    {
        std::string out;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(home + "/" + relative))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted by byte value: capitals come
        // before small letters, as in "Budget.xls Welcome.txt a.xls".
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            out += n + " ";
        return out;
    }
};

TEST(AppRunCopy, DownloadsUploadsMovesAndCopiesBetweenServices)
{
    CopyRun app;
    // The lengths matter: this text has 25 bytes and the one of report.doc 13, which gives the
    // progress figures expected below.
    app.write("served/a.xls", "remote a, the longest one");
    app.write("served/report.doc", "remote report");
    app.write("served/keep.doc", "remote keep");
    app.write("Documents/report.doc", "local report");
    app.write("Documents/keep.doc", "local keep");
    app.write("Documents/up.xls", "to upload");
    app.write("Documents/m1.txt", "move one");
    // Puts the folder sub in place as the target of the move.
    app.write("Documents/sub/placeholder", "");
    app.write("boxed/.keep", "");
    // The name questions come in the reverse of the order on the copy line, keep.doc before
    // report.doc, and both before the first transfer. So the first press keeps the local keep.doc
    // and the second replaces report.doc; changing the order of the items means changing the
    // presses too.
    const std::string out = app.run("copy dav:/a.xls dav:/report.doc dav:/keep.doc to local:/\n"
                                    "press \"Continue\"\n"
                                    "press \"Replace\"\n"
                                    "tick 1\n"
                                    "copy local:/up.xls to dav:/\n"
                                    "move local:/m1.txt to local:/sub\n"
                                    "copy dav:/a.xls to box:/\n"
                                    "tick 1\n"
                                    "kill\n");
    // Progress goes by bytes of the items still to copy: after a.xls it is 25 of 25 + 13, or 0.66,
    // and the skipped keep.doc counts neither there nor in "1 of 2 files". The log is cut at the
    // kill line, so what the end of the process prints is not compared.
    EXPECT_EQ("copy begin\n"
              "alert: \"Duplicate Name\" \"A file with the name keep.doc already exists. Continue without copying "
              "this item, Replace the existing item, or Stop without copying anything?\" buttons \"Stop\" "
              "\"Continue\" \"Replace\" context SimpleNameConflictContext\n"
              "press: \"Continue\"\n"
              "alert: \"Duplicate Name\" \"A file with the name report.doc already exists. Continue without copying "
              "this item, Replace the existing item, or Stop without copying anything?\" buttons \"Stop\" "
              "\"Continue\" \"Replace\" context SimpleNameConflictContext\n"
              "press: \"Replace\"\n"
              "copy will dav:/a.xls \"Downloading 1 of 2 files\"\n"
              "copy did dav:/a.xls local:/a.xls replacing=0\n"
              "copy progress 0.66\n"
              "copy will dav:/report.doc \"Downloading 2 of 2 files\"\n"
              "copy did dav:/report.doc local:/report.doc replacing=1\n"
              "copy progress 1.00\n"
              "copy finished\n"
              "copy begin\n"
              "copy will local:/up.xls \"Uploading File\"\n"
              "copy did local:/up.xls dav:/up.xls replacing=0\n"
              "copy progress 1.00\n"
              "copy finished\n"
              "copy begin\n"
              "copy will local:/m1.txt \"Moving File\"\n"
              "copy did local:/m1.txt local:/sub/m1.txt replacing=0\n"
              "copy progress 1.00\n"
              "copy finished\n"
              "copy begin\n"
              "copy will dav:/a.xls \"Copying File\"\n"
              "copy did dav:/a.xls box:/a.xls replacing=0\n"
              "copy progress 1.00\n"
              "copy finished\n",
              out.substr(0, out.find("process: killed")));
    EXPECT_EQ(0, app.cmp("served/a.xls", "Documents/a.xls"));
    EXPECT_EQ(0, app.cmp("served/report.doc", "Documents/report.doc"));
    EXPECT_EQ(0, app.cmp("served/up.xls", "Documents/up.xls"));
    EXPECT_EQ(0, app.cmp("served/a.xls", "boxed/a.xls"));
    // Continue skipped this item alone; the other two of the same command were copied.
    EXPECT_EQ("local keep", zvtest::readFile(app.home + "/Documents/keep.doc"));
    EXPECT_EQ("move one", zvtest::readFile(app.home + "/Documents/sub/m1.txt"));
    // No temporary file anywhere.
    EXPECT_EQ("Budget.xls Welcome.txt a.xls keep.doc report.doc sub up.xls ", app.listing("Documents"));
    // The listing of Documents above has no m1.txt, so together the two show a move and not a
    // copy.
    EXPECT_EQ("m1.txt placeholder ", app.listing("Documents/sub"));
}

// Covers endings in which nothing may change: a locked target in a download and in a move, a stop
// during a transfer and a stop while the question is open. Each name exists on both sides with
// different bytes, so a wrong replacement shows in the contents.
TEST(AppRunCopy, LocksCancelAndStop)
{
    CopyRun app;
    app.write("served/locked.xls", "remote locked");
    app.write("served/old.doc", "remote new version");
    app.write("Documents/locked.xls", "local locked");
    app.write("Documents/old.doc", "local old version");
    app.write("Documents/mv.xls", "local mv");
    app.write("Documents/to/mv.xls", "target mv");
    // lock-file takes paths from home, while copy and move take a service and a path. The 30
    // second delay is set only after the lock cases. The stop comes one second into it, and tick
    // 60 then runs well past it, so a late answer would have had time to touch the old file. The
    // last copy is stopped with no press before it.
    const std::string out = app.run("lock-file Documents/locked.xls\n"
                                    "lock-file Documents/to/mv.xls\n"
                                    "copy dav:/locked.xls to local:/\n"
                                    "press \"Replace\"\n"
                                    "continue\n"
                                    "move local:/mv.xls to local:/to\n"
                                    "press \"Replace\"\n"
                                    "tick 1\n"
                                    "delay dav 30\n"
                                    "copy dav:/old.doc to local:/\n"
                                    "press \"Replace\"\n"
                                    "tick 1\n"
                                    "stop\n"
                                    "tick 60\n"
                                    "copy dav:/old.doc to local:/\n"
                                    "stop\n"
                                    "tick 1\n"
                                    "kill\n");
    const std::string locked = "\"This file is currently locked.  Please make sure that it is not open on another "
                               "device or computer.\"";
    // The two lines are sought as one string, so nothing may be logged between the start of the
    // download and its failure.
    EXPECT_NE(std::string::npos, out.find("copy will dav:/locked.xls \"Downloading File\"\n"
                                          "copy failed dav:/locked.xls ZelvaneFilesErrorDomain -1 " + locked + "\n"))
        << out;
    EXPECT_NE(std::string::npos, out.find("copy failed local:/mv.xls ZelvaneFilesErrorDomain -1 " + locked)) << out;
    // "cancelled" directly after "will" means that no "copy did" came between them.
    EXPECT_NE(std::string::npos, out.find("copy will dav:/old.doc \"Downloading File\"\ncopy cancelled\n")) << out;
    // Here the cancellation follows the question itself, with neither a press nor a "copy will"
    // line, so no transfer had begun.
    EXPECT_NE(std::string::npos, out.find("buttons \"Stop\" \"Continue\" \"Replace\" context "
                                          "SimpleNameConflictContext\ncopy cancelled\n"))
        << "stop with the question on screen: " << out;
    // All four local files must keep their first contents, the source of the failed move included.
    EXPECT_EQ("local locked", zvtest::readFile(app.home + "/Documents/locked.xls"));
    EXPECT_EQ("local mv", zvtest::readFile(app.home + "/Documents/mv.xls"));
    EXPECT_EQ("target mv", zvtest::readFile(app.home + "/Documents/to/mv.xls"));
    EXPECT_EQ("local old version", zvtest::readFile(app.home + "/Documents/old.doc"));
    // mv.xls is still at its source, and no partly downloaded file stands beside old.doc or
    // locked.xls.
    EXPECT_EQ("Budget.xls Welcome.txt locked.xls mv.xls old.doc to ", app.listing("Documents"));
    EXPECT_EQ("mv.xls ", app.listing("Documents/to"));
}

// Shows and dismissals are counted in pairs: the panel goes when the count is back at 0, and a
// dismissal too many is logged while the count stays at 0.
TEST(AppRunCopy, ActivityPanelCountsRequestsAndDelaysItsShow)
{
    CopyRun app;
    // "after 1" counts its request at once but shows the panel a second later. The dismissal at
    // 0.5 seconds comes before that, and tick 2 then passes the moment at which the panel would
    // have appeared.
    const std::string out = app.run("activity after 1\n"
                                    "tick 0.5\n"
                                    "activity dismiss\n"
                                    "tick 2\n"
                                    "activity show\n"
                                    "activity show\n"
                                    "activity dismiss\n"
                                    "activity dismiss\n"
                                    "activity dismiss\n"
                                    "kill\n");
    // tick 2 adds no line between "hidden, 0 requests" and the first "shown", which is how the log
    // proves that the pending show was dropped.
    EXPECT_EQ("activity: hidden, 1 requests, show pending\n"
              "activity: hidden, 0 requests\n"
              "activity: shown, 1 requests\n"
              "activity: shown, 2 requests\n"
              "activity: shown, 1 requests\n"
              "activity: hidden, 0 requests\n"
              "assertion: Trying to stop activity indicator without starting it\n"
              "activity: hidden, 0 requests\n",
              out.substr(0, out.find("process: killed")));
}

// A name that the service gives in its decomposed form (as a Mac-made
// folder does) is the same name as the precomposed one on the phone: the
// question comes, and Replace puts the download in place of that file,
// under its own name; no second file of the same name is left beside it.
TEST(AppRunCopy, ReplaceTakesThePlaceOfTheSameNameInAnotherForm)
{
    CopyRun app;
    // The accent is a separate character after each e here and part of the letter below, so the
    // names differ in bytes, 14 against 12. A hex escape runs on through any hex digits, so these
    // end properly only because an s or a dot follows.
    const std::string decomposed = "re\xcc\x81sume\xcc\x81.txt";
    const std::string precomposed = "r\xc3\xa9sum\xc3\xa9.txt";
    app.write("served/" + decomposed, "remote new");
    app.write("Documents/" + precomposed, "local old");
    const std::string out = app.run("copy dav:/" + decomposed + " to local:/\n"
                                    "press \"Replace\"\n"
                                    "tick 1\n"
                                    "kill\n");
    EXPECT_NE(std::string::npos, out.find("context SimpleNameConflictContext\npress: \"Replace\"\n")) << out;
    // The source keeps the service's spelling and the target the phone's, so a comparison by bytes
    // anywhere on the way would give replacing=0.
    EXPECT_NE(std::string::npos, out.find("copy did dav:/" + decomposed + " local:/" + precomposed + " replacing=1\n"))
        << out;
    EXPECT_EQ("Budget.xls Welcome.txt " + precomposed + " ", app.listing("Documents"));
    EXPECT_EQ("remote new", zvtest::readFile(app.home + "/Documents/" + precomposed));
}

// An upload that the transport's transient errors stop (its body ran out,
// memory ran short) is sent again, at most three times in all, without a
// report; any other error ends it at once. The failures are set while the
// destination's listing is still on its way (the service's delay), so that
// they fall on the upload's sends, not on the listing.
TEST(AppRunCopy, UploadsSendAgainAfterTransientTransportErrors)
{
    CopyRun app;
    app.write("Documents/up.xls", "to upload");
    app.write("boxed/.keep", "");
    // Each failure is set once per run, with the number of times it strikes. Two strikes leave the
    // third send to succeed, three use up all the sends, and the last case needs only one to end
    // the upload.
    const struct
    {
        // Domain, code and number of times, as the script's fail command takes them.
        const char* failure;
        // The log from the line after "copy will" to the end of the copy.
        const char* outcome;
    } cases[] = {
        {"PfURLErrorDomain -1021 2", "copy did local:/up.xls dav:/up.xls replacing=0\ncopy progress 1.00\ncopy finished\n"},
        {"PfPOSIXErrorDomain 12 2", "copy did local:/up.xls dav:/up.xls replacing=0\ncopy progress 1.00\ncopy finished\n"},
        {"PfURLErrorDomain -1021 3", "copy failed local:/up.xls PfURLErrorDomain -1021 \"Injected failure\"\n"},
        {"PfURLErrorDomain -1005 1", "copy failed local:/up.xls PfURLErrorDomain -1005 \"Injected failure\"\n"},
    };
    for (const auto& c : cases)
    {
        // The cases share one home, so an upload left by an earlier case would bring up the name
        // question and spoil the check for a missing file. With nothing there, remove just returns
        // false.
        std::filesystem::remove(app.home + "/served/up.xls");
        const std::string out = app.run(std::string("delay dav 1\n"
                                                    "copy local:/up.xls to dav:/\n"
                                                    "fail dav ") +
                                        c.failure + "\ntick 5\nkill\n");
        const std::string fail = c.failure;
        // The last space splits off the count: "PfURLErrorDomain -1021 2" becomes
        // "PfURLErrorDomain -1021" and "2", the two parts that the host's own line prints apart.
        const size_t space = fail.rfind(' ');
        const std::string times = fail.substr(space + 1);
        // The copy's lines, before the process's own at its end.
        const std::string lines = out.substr(0, std::min(out.find("recorded: "), out.find("process: ")));
        // The fail line stands before "copy will", so the failure was in place before the first
        // send. The outcome follows at once, which shows that the repeated sends leave no trace in
        // the log. A missing end marker above gives npos, the largest value, so min picks the
        // other one.
        EXPECT_EQ("delay: 1 s\ncopy begin\nfail: " + fail.substr(0, space) + ", " + times +
                      (times == "1" ? " time\n" : " times\n") + "copy will local:/up.xls \"Uploading File\"\n" +
                      c.outcome,
                  lines)
            << c.failure;
        // rfind with position 0 looks only at the start of the string, so this is a prefix test.
        const bool sent = std::string(c.outcome).rfind("copy did", 0) == 0;
        // 2 is cmp's status for a file it can't open: a failed upload must leave no file at all,
        // as a partial one would give 1.
        EXPECT_EQ(sent ? 0 : 2, app.cmp("Documents/up.xls", "served/up.xls")) << c.failure;
    }
}

} // namespace app_run_copy_test
