// zelvane app-run's previews: the documents' previews through the shared
// provider, a handler call that ends the process as a crash does and the
// item skipped with 1004 at the next launch, hits and dirty hits, a
// cancelled request, and the cache's index against its folder (sqlite3).
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace app_run_previews_test {

// Returns void because ASSERT_TRUE can only be used in such a function; a failed save is recorded
// and returns from this helper alone. The bitmap is one solid colour, so only its size tells one
// picture from another.
void picture(const std::string& path, int w, int h)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(pg::Rgba{0.8, 0.2, 0.1, 1});
    c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    ASSERT_TRUE(c->savePng(path));
}

// The lines of the log that concern previews and the process.
std::string previewLines(const std::string& out)
{
    // rfind with position 0 matches only at the start of a line. The prefix "preview" has no space
    // after it, so it keeps both the lines for single files ("preview a.png ...") and the summary
    // "previews: cache total" that the test cuts at.
    std::string kept;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("preview", 0) == 0 || l.rfind("process: ", 0) == 0 || l.rfind("cache-limits", 0) == 0)
            kept += l + "\n";
    return kept;
}

TEST(AppRunPreviews, CrashRecordAcrossLaunchesHitsAndCancel)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    // The sizes exercise the scaling: c at 300x600 is expected back as 256x512, both sides times
    // 512/600, while b at 100x80 is expected unenlarged. The text file d stands for an item with
    // no preview.
    picture(home + "/Documents/pics/a.png", 600, 300);
    picture(home + "/Documents/pics/b.png", 100, 80);
    picture(home + "/Documents/pics/c.png", 300, 600);
    std::ofstream(home + "/Documents/pics/d.txt") << "words";
    const std::string script = dir.path + "/s.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before runHost reads it. crash-next must come before the first previews, and the second
    // launch is what reports the crash record.
    std::ofstream(script) << "launch\n"
                             "cache-limits 100000000 80000000 150000000\n"
                             "crash-next\n"
                             "previews local /pics\n"
                             "launch\n"
                             "previews local /pics\n"
                             "previews local /pics\n"
                             "cache-limits 1 1 1\n"
                             "disk touch Documents/pics/c.png 100000\n"
                             "preview-cancel 0\n"
                             "previews local /pics\n";
    const HostResult r = runHost({"app-run", script, "--home", home, "--stand-in-viewers"});
    // The status is 0 although a crash is logged: "process: crashed" and the next "process: start"
    // belong to one run of the host.
    ASSERT_EQ(0, r.status) << r.err << r.out;
    const std::string lines = previewLines(r.out);
    const std::string reason = "\"Preview generation terminated in order to avoid application crash\"";
    // Everything before the first total is compared exactly; the total's own figures are not.
    // Later rounds are searched for in pieces.
    const size_t firstTotal = lines.find("previews: cache total");
    ASSERT_NE(std::string::npos, firstTotal) << r.out;
    // The misses are logged before any result. In the first launch no result follows them; in the
    // second, a has its miss logged but then fails with 1004, while b and c are generated.
    EXPECT_EQ("process: start\n"
              "cache-limits: 100000000 80000000 150000000\n"
              "preview a.png cache miss\n"
              "preview b.png cache miss\n"
              "preview c.png cache miss\n"
              "preview d.txt none\n"
              "process: crashed\n"
              "process: start\n"
              "preview crash record: LocalDocumentsRepositoryApplicationID /pics/a.png crashed\n"
              "preview a.png cache miss\n"
              "preview b.png cache miss\n"
              "preview c.png cache miss\n"
              "preview d.txt none\n"
              "preview a.png failed LocalFilePreviewHandlerErrorDomain 1004 " +
                  reason +
                  "\n"
                  "preview b.png 100x80\n"
                  "preview c.png 256x512\n",
              lines.substr(0, firstTotal))
        << r.out;
    // The second round: hits; the third: the touched file's dirty hit, the
    // first request (a) cancelled.
    EXPECT_NE(std::string::npos, lines.find("preview b.png cache hit dirty=0\npreview c.png cache hit dirty=0\n"));
    // The second cache-limits comes after previews have used the cache, so a refusal is expected
    // in place of the new values.
    EXPECT_NE(std::string::npos, lines.find("cache-limits: Cannot modify parameters of the active preview cache"));
    EXPECT_NE(std::string::npos, lines.find("preview c.png cache hit dirty=1\npreview d.txt none\n"
                                            "preview a.png cancelled\npreview c.png 256x512\n"))
        << lines;

    // The index lists exactly the pictures of the cache's folder.
    const std::string cache = home + "/Library/Application Support/Zelvane/CachedFiles/PreviewCache";
    ZV_REQUIRE_TOOL("/usr/bin/sqlite3");
    const HostResult q = runProgram("/usr/bin/sqlite3", {cache + "/index.sqlite3", "select fileName from PreviewCacheItem order by fileName"});
    ASSERT_EQ(0, q.status) << q.err;
    // Sets make the comparison independent of the order in which directory_iterator yields names.
    std::set<std::string> listed, files;
    std::istringstream names(q.out);
    for (std::string n; std::getline(names, n);)
        listed.insert(n);
    for (const auto& e : std::filesystem::directory_iterator(cache + "/images"))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, listed);
    // Two empty sets would also be equal, so the count is checked too: b and c have entries, a
    // failed and d has no preview. Making c again after the touch must not leave a second picture.
    EXPECT_EQ(2u, listed.size());
}

} // namespace app_run_previews_test
