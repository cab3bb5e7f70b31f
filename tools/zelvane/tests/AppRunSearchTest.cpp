// zelvane app-run's search, lists, selector and history: the search over
// the documents folder checked against Python's walk of the same folder,
// a result deleted on disk removing exactly its row, two services served
// from folders batching one folder per delay with accounts added and
// removed during the search, the selector's segment widths checked against
// the text widths python3-pil measures, and the history of folders.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_search_test {

namespace fs = std::filesystem;

// Drives zelvane app-run with small scripts and judges it by the text it logs. Each test writes
// files under a home folder of its own, passes script lines to run() and compares the log that
// comes back, either whole or through documentsRows(), which picks the rows of the documents
// section. Where an independent answer is wanted, runPython() computes it from the same files or
// titles. Files must be written before the run that is to find them, and repeated runs in one test
// share the same home, so what one run changes on disk is there for the next.
struct SearchRun
{
    pgtest::TempDir dir;
    // Built from dir.path, so dir has to stay declared above it: members are initialised in the
    // order of their declaration.
    std::string home = dir.path + "/home";

    // The last argument replaces a value already in the environment. Nothing here puts the old one
    // back, so the setting lasts for the rest of the process.
    SearchRun() { setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1); }
    void write(const std::string& relative, const std::string& bytes = "x")
    {
        const std::string path = home + "/" + relative;
        // An output stream does not create folders, so the parents come first; a name such as
        // "Documents/deep/a/b/c/d/report-deep.ppt" needs the whole chain.
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bytes are on disk before a run starts.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The log from the line after the launch's last one, without the
    // touches and the process's lines.
    std::string run(const std::string& script, int expectStatus = 0)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << "set-system-version 6.1\nlaunch\nsize-text 0\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        EXPECT_EQ(expectStatus, r.status) << r.err << r.out;
        lastErr = r.err;
        const size_t start = r.out.find("size-text 0: ");
        // The marker is expected of failing runs too: a bad script line must be reported after the
        // launch, not instead of it.
        EXPECT_NE(std::string::npos, start) << r.out;
        // Skips the rest of the marker's line. Without a marker the whole output is kept, so that
        // the caller's own failure message still shows it.
        const size_t from = start == std::string::npos ? 0 : r.out.find('\n', start) + 1;
        std::string out;
        std::istringstream lines(r.out.substr(from));
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("touch: ", 0) != 0 && l.rfind("process: ", 0) != 0)
                out += l + "\n";
        return out;
    }
    // The error output of the latest run; each run replaces it.
    std::string lastErr;
};

// The URIs of the rows of the section titled "On Zelvane Phone" in the last
// "results" block of the log.
std::vector<std::string> documentsRows(const std::string& log)
{
    // Only the last block counts. A test that wants an earlier one cuts the log before the later
    // block and passes the front part, as the deletion test does. A log with no block is read from
    // its start.
    const size_t last = log.rfind("results: ");
    std::istringstream lines(log.substr(last == std::string::npos ? 0 : last));
    std::vector<std::string> rows;
    bool inDocuments = false;
    // Captures the path alone: a line with "q1.txt" and then /reports/q1.txt yields
    // "/reports/q1.txt". The path runs to the end of the line, so spaces in it are kept.
    const std::regex row(R"(^    "[^"]*" (/.*)$)");
    for (std::string l; std::getline(lines, l);)
    {
        // Every section header sets the flag anew, so rows of a service's section that follow the
        // documents are left out.
        if (l.rfind("  section ", 0) == 0)
            inDocuments = l.find("\"On Zelvane Phone\"") != std::string::npos;
        std::smatch m;
        if (inDocuments && std::regex_match(l, m, row))
            rows.push_back(m[1]);
    }
    // Sorted because callers compare contents, not the order on the screen; the positions of rows
    // are checked through the "list rows" lines instead.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Returns what the script prints on standard output. The arguments reach a shell as they are, so
// callers put single quotes around each one. Neither the exit status nor the error output is
// returned: a script that fails shows up as empty or short output, which is why callers also check
// how many lines they got.
std::string runPython(const std::string& script, const std::string& args)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zv-search-" +
                             std::to_string(::getpid()) + ".py";
    std::ofstream(path) << script;
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 '" + path + "' " + args).c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    // pclose has waited for Python to end, so the script is no longer needed when it is removed.
    fs::remove(path);
    return out;
}


TEST(AppRunSearch, TheDocumentsSearchEqualsPythonsWalk)
{
    SearchRun app;
    // Beside plain matches in both cases, the names hold a folder that matches while its file does
    // not (reports/q1.txt), hidden files and folders, the accented e once as a letter with a
    // combining mark and once as a single character, a name holding the word twice, which must
    // give one row, and a file outside the documents.
    for (const char* f : {"Documents/Report 2024.doc", "Documents/annual REPORT.xls", "Documents/reports/q1.txt",
                          "Documents/reports/Q1 report.txt", "Documents/deep/a/b/c/d/report-deep.ppt",
                          "Documents/plain.txt", "Documents/.hidden report.txt", "Documents/.secret/report.txt",
                          "Documents/Re\xcc\x81port accented.txt", "Documents/r\xc3\xa9port precomposed.txt",
                          "Documents/x/reportreport.txt", "outside/report outside.txt"})
        app.write(f);
    // Points from deep/a back to deep, a cycle that a search following links would go round in.
    fs::create_directory_symlink("..", app.home + "/Documents/deep/a/loop");
    // Leads to a folder with a matching file, which would appear as a result if the link were
    // followed.
    fs::create_directory_symlink(app.home + "/outside", app.home + "/Documents/outside link");
    // The link's own name matches "report" but its target's does not, so a row for it could only
    // come from the link.
    fs::create_symlink(app.home + "/Documents/plain.txt", app.home + "/Documents/report link.txt");

    // Python's walk of the folder, links not followed, names compared
    // without regard to case (and to the Unicode form, as the file system
    // may keep either); hidden names are not searched, and links are not
    // results, as for the search.
    const std::string walk =
        "import os, sys, unicodedata\n"
        "root, q = sys.argv[1], unicodedata.normalize('NFC', sys.argv[2]).casefold()\n"
        "for top, dirs, files in os.walk(root, followlinks=False):\n"
        "    dirs[:] = [d for d in dirs if not d.startswith('.')]\n"
        "    for f in files:\n"
        "        p = os.path.join(top, f)\n"
        "        if f.startswith('.') or os.path.islink(p): continue\n"
        "        if q in unicodedata.normalize('NFC', f).casefold():\n"
        "            print('/' + os.path.relpath(p, root))\n";
    for (const char* query : {"report", "REPORT", "q1", "\xc3\xa9", "missing", "reportreport"})
    {
        const std::string log = app.run(std::string("search \"") + query + "\"\nresults\n");
        std::vector<std::string> expected;
        // The walk is taken after the app's run, so it sees the folder as the launch left it. It
        // prints paths relative to the documents folder with a leading slash, the form the rows
        // have.
        std::istringstream lines(runPython(walk, "'" + app.home + "/Documents' '" + query + "'"));
        for (std::string l; std::getline(lines, l);)
            expected.push_back(l);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, documentsRows(log)) << query << "\n" << log;
        if (std::string(query) == "report")
        {
            // The five are Report 2024.doc, annual REPORT.xls, Q1 report.txt, report-deep.ppt and
            // reportreport.txt. Without this count, a walk that failed and a search that found
            // nothing would agree. The accented names do not count, since case folding keeps the
            // accent.
            EXPECT_EQ(5u, expected.size()); // the walk found what the fixture holds
        }
    }
}

TEST(AppRunSearch, ADeletedResultRemovesExactlyItsRow)
{
    SearchRun app;
    for (const char* f : {"Documents/alpha note.txt", "Documents/beta note.txt", "Documents/sub/gamma note.txt"})
        app.write(f);
    const std::string log = app.run("search \"note\"\nresults\ndisk rm \"Documents/beta note.txt\"\ntick 0.1\n"
                                    "results\n");
    // The three rows are alpha, beta and gamma at 0, 1 and 2, so beta's removal is (0,1). The
    // list's line has to follow the disk line directly.
    EXPECT_NE(std::string::npos, log.find("disk rm Documents/beta note.txt\nlist rows -(0,1)\n")) << log;
    // Splits the log so that the first "results" block is the last one of its front part.
    const size_t between = log.find("disk rm");
    const std::vector<std::string> before = documentsRows(log.substr(0, between));
    const std::vector<std::string> after = documentsRows(log);
    EXPECT_EQ((std::vector<std::string>{"/alpha note.txt", "/beta note.txt", "/sub/gamma note.txt"}), before);
    EXPECT_EQ((std::vector<std::string>{"/alpha note.txt", "/sub/gamma note.txt"}), after);
}

TEST(AppRunSearch, ServicesBatchByFolderWhileAccountsComeAndGo)
{
    SearchRun app;
    app.write("Documents/doc report.txt");
    // Service one is three folders deep with one match in each, so at one folder per second its
    // results take three ticks: a, then b, then c.
    app.write("one/report a.txt");
    app.write("one/sub/report b.txt");
    app.write("one/sub/deeper/report c.txt");
    app.write("two/report z.txt");
    // Lies in two's second folder. Two is dropped after its first folder was served, so this name
    // must never appear in the log.
    app.write("two/in/report y.txt");
    // Two joins after one's first folder, so the second tick brings both b from one and z from
    // two. After two is dropped, one still has c to deliver, and only then does searching become
    // 0. The move puts one ahead of the documents, and the selector must follow that order. The
    // width of the documents' segment is overwritten with a fixed figure before the comparison;
    // the next test checks widths.
    const std::string log = app.run("remote one one\nremote two two\ndelay one 1\ndelay two 1\n"
                                    "search add one\n"
                                    "search \"report\"\n"
                                    "tick 1\n"
                                    "search add two\n"
                                    "tick 1\n"
                                    "results\n"
                                    "exclusive 2\n"
                                    "search drop two\n"
                                    "results\n"
                                    "tick 1\n"
                                    "tick 1\n"
                                    "search move 1 0\n"
                                    "results\n"
                                    "selector show\n");
    // One service's folder per second (tick prints nothing).
    EXPECT_EQ("remote: one served from one\n"
              "remote: two served from two\n"
              "delay: 1 s\n"
              "delay: 1 s\n"
              "search: added one\n"
              "search: \"report\"\n"
              "search: searching=1\n"
              "list insert-section 0\n"
              "list rows +(0,0)\n"
              "list insert-section 1\n"
              "list rows +(1,0)\n"
              "search: added two\n"
              "list rows +(1,1)\n"
              "list insert-section 2\n"
              "list rows +(2,0)\n"
              "results: 3 sections, 4 results, searching=1 background task held\n"
              "  section 0 \"On Zelvane Phone\": 1 rows\n"
              "    \"doc report.txt\" /doc report.txt\n"
              "  section 1 \"one\": 2 rows\n"
              "    \"report a.txt\" /report a.txt\n"
              "    \"report b.txt\" /sub/report b.txt\n"
              "  section 2 \"two\": 1 rows\n"
              "    \"report z.txt\" /report z.txt\n"
              // Two's section chosen, then two leaves: all sections again.
              "list remove-section 0\n"
              "list remove-section 1\n"
              "list rows -(0,0) -(1,0) -(1,1)\n"
              "title 0 none\n"
              "exclusive: 2, 1 sections shown\n"
              "list remove-section 0\n"
              "list insert-section 0\n"
              "list insert-section 1\n"
              "list rows -(0,0) +(0,0) +(1,0) +(1,1)\n"
              "search: dropped two\n"
              "results: 2 sections, 3 results, searching=1 background task held\n"
              "  section 0 \"On Zelvane Phone\": 1 rows\n"
              "    \"doc report.txt\" /doc report.txt\n"
              "  section 1 \"one\": 2 rows\n"
              "    \"report a.txt\" /report a.txt\n"
              "    \"report b.txt\" /sub/report b.txt\n"
              "list rows +(1,2)\n"
              "search: searching=0\n"
              "list move-section 1 0\n"
              "search: moved 1 0\n"
              "results: 2 sections, 4 results, searching=0 background task none\n"
              "  section 0 \"one\": 3 rows\n"
              "    \"report a.txt\" /report a.txt\n"
              "    \"report b.txt\" /sub/report b.txt\n"
              "    \"report c.txt\" /sub/deeper/report c.txt\n"
              "  section 1 \"On Zelvane Phone\": 1 rows\n"
              "    \"doc report.txt\" /doc report.txt\n"
              "selector: 3 segments, selected 0\n"
              "  0 \"All\" 56\n"
              "  1 \"one\" 56\n"
              "  2 \"On Zelvane Phone\" 126.12\n",
              std::regex_replace(log, std::regex(R"(  2 "On Zelvane Phone" [0-9.]+\n)"),
                                 "  2 \"On Zelvane Phone\" 126.12\n"));
}

TEST(AppRunSearch, SegmentWidthsAgreeWithThePillowMeasure)
{
    ZV_REQUIRE_TOOL("python3");
    SearchRun app;
    // The single letter falls under the minimum width and the last name goes over the maximum. The
    // computed width jumps at both limits, so a name measuring close to 56 or 150 could fail over
    // a tiny difference in measuring.
    const std::vector<std::string> names = {"a", "mid-sized-name", "ABCDEFGHIJ",
                                            "a-storage-service-with-a-name-longer-than-any-segment"};
    std::string script;
    for (size_t i = 0; i < names.size(); ++i)
    {
        app.write("s" + std::to_string(i) + "/found.txt");
        script += "remote " + names[i] + " s" + std::to_string(i) + "\nsearch add " + names[i] + "\n";
    }
    app.write("Documents/found.txt");
    script += "search \"found\"\nselector show\n";
    const std::string log = app.run(script);

    // Every segment: its title and width as the selector shows them.
    struct Segment
    {
        std::string shown;
        double width;
    };
    std::vector<Segment> segments;
    // The raw string needs its own delimiter because the pattern itself contains a closing
    // parenthesis followed by a quote.
    const std::regex seg(R"re(^  \d+ "([^"]*)" ([0-9.]+)$)re");
    std::istringstream lines(log.substr(log.find("selector: ")));
    for (std::string l; std::getline(lines, l);)
    {
        std::smatch m;
        if (std::regex_match(l, m, seg))
            segments.push_back(Segment{m[1], std::stod(m[2])});
    }
    // Two more than the services: "All" and the documents. The loop below indexes this list, so a
    // wrong count has to stop the test here.
    ASSERT_EQ(names.size() + 2, segments.size()) << log;

    // Pillow measures the full titles in the system font at 14 points.
    const std::string measure =
        "import sys\n"
        "from PIL import ImageFont\n"
        "f = ImageFont.truetype('/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf', 14)\n"
        "for t in sys.argv[1:]:\n"
        "    print('%.3f' % f.getlength(t))\n";
    // In the order of the selector's segments, since titles, widths and segments are compared by
    // index.
    std::vector<std::string> titles = {"All", "On Zelvane Phone"};
    titles.insert(titles.end(), names.begin(), names.end());
    std::string args;
    for (const auto& t : titles)
        args += " '" + t + "'";
    std::vector<double> widths;
    std::istringstream measured(runPython(measure, args));
    for (std::string l; std::getline(measured, l);)
        widths.push_back(std::stod(l));
    // Also stops the test when the measuring script failed and printed too little.
    ASSERT_EQ(titles.size(), widths.size());
    for (size_t i = 0; i < titles.size(); ++i)
    {
        const double w = widths[i];
        // The limits apply to the text's width, before the 10 points are added: a text of 55 gives
        // 56, one of 56 gives 66, one of 150 gives 160 and one of 151 gives 150.
        const double rule = w < 56 ? 56 : w <= 150 ? w + 10 : 150;
        EXPECT_NEAR(rule, segments[i].width, 0.5) << titles[i] << " measures " << w;
        if (w > 150)
        {
            // Shortened: a beginning of the title and the ellipsis.
            const std::string& shown = segments[i].shown;
            ASSERT_GE(shown.size(), 3u);
            // The log spells the ellipsis as an escape of six plain characters, hence the 6 here
            // and in the next check.
            EXPECT_EQ("\\u2026", shown.substr(shown.size() - 6)) << shown;
            // Found at position 0 means that what stands before the ellipsis is how the full title
            // begins.
            EXPECT_EQ(0u, titles[i].find(shown.substr(0, shown.size() - 6))) << shown;
        }
        else
            EXPECT_EQ(titles[i], segments[i].shown);
    }
}

TEST(AppRunSearch, HistoryOfFoldersAndBadLines)
{
    SearchRun app;
    app.write("Documents/Work/Old/a.txt");
    app.write("Documents/Work/b.txt");
    // Two steps back and one forward leave the second /Work/Old current, with the first one still
    // behind it. Removing that folder must change both entries to the parent /Work; the three
    // equal neighbours then become one, which leaves /Work current with only the search ahead. The
    // figures after back and forward tell whether a step is possible, not how many: with three
    // entries behind, back is still 1.
    const std::string log = app.run("history push local /Work/Old\nhistory push local /Work\n"
                                    "history push local /Work/Old\nhistory push local search\n"
                                    "history back\nhistory back\nhistory forward\n"
                                    "disk rm Documents/Work/Old\ntick 0.1\nhistory show\nhistory clear\n");
    EXPECT_EQ("history: [local:/Work/Old] back=0 forward=0\n"
              "history: local:/Work/Old [local:/Work] back=1 forward=0\n"
              "history: local:/Work/Old local:/Work [local:/Work/Old] back=1 forward=0\n"
              "history: local:/Work/Old local:/Work local:/Work/Old [search] back=1 forward=0\n"
              "history: local:/Work/Old local:/Work [local:/Work/Old] search back=1 forward=1\n"
              "history: local:/Work/Old [local:/Work] local:/Work/Old search back=1 forward=1\n"
              "history: local:/Work/Old local:/Work [local:/Work/Old] search back=1 forward=1\n"
              "disk rm Documents/Work/Old\n"
              "history: local:/Work/Old gone, replaced by local:/Work\n"
              "history: local:/Work/Old gone (current), replaced by local:/Work\n"
              "history: [local:/Work] search back=0 forward=1\n"
              "history: empty back=0 forward=0\n",
              std::regex_replace(log, std::regex(R"(tick[^\n]*\n)"), ""));

    // Each line gets a run of its own, since the first bad line is expected to end the run with
    // status 2. The last one holds a byte that is not valid UTF-8.
    for (const char* bad : {"search\n", "search add nowhere\n", "search drop local\n", "exclusive 0\n",
                            "history push local /Missing\n", "history sideways\n", "selector tap 3\n",
                            "search \"\xff\"\n"})
    {
        app.run(bad, 2);
        EXPECT_NE(std::string::npos, app.lastErr.find(":4: ")) << bad << app.lastErr;
    }
}

} // namespace app_run_search_test
