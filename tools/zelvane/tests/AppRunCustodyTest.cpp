// zelvane app-run's custody commands against a storage service served from
// a folder: download into the cache and the copy served again while the
// item is unchanged, failure, purge and a new download into the same file,
// cancellation through the operations stack and abort; the copies compared
// with cmp and the bundle zip read by Python's zipfile.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <sys/time.h>

namespace app_run_custody_test {

struct CustodyRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";

    CustodyRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        serve("Budget.xls", "budget v1");
        serve("Q1 & Q2.xls", "quarters");
    }
    // A served file dated 14 November 2023, 22:13:20 UTC.
    void serve(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(home + "/served");
        const std::string path = home + "/served/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        ::utimes(path.c_str(), times);
    }
    // The script's log from the first custody line, the random part of the
    // cache's file names as XXXXXX.
    std::string run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << "set-system-version 6.1\nlaunch\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home});
        EXPECT_EQ(0, r.status) << r.err;
        const size_t start = r.out.find("remote: ");
        EXPECT_NE(std::string::npos, start) << r.out;
        return std::regex_replace(r.out.substr(start == std::string::npos ? 0 : start),
                                  std::regex(R"(\.[A-Za-z0-9]{6}\.xls)"), ".XXXXXX.xls");
    }
};

const char* const kCache = "Library/Application Support/Zelvane/CachedFiles";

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
    const std::string cache = kCache;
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
              "download: no item /Missing.xls RVRepositoryErrorDomain 1\n"
              "process: killed\n",
              out);
    // The copy is the served file's bytes.
    std::string copy;
    for (const auto& e : std::filesystem::directory_iterator(app.home + "/" + kCache))
        if (e.path().filename().string().rfind("Budget.", 0) == 0)
            copy = e.path().string();
    const HostResult same = runProgram("/usr/bin/cmp", {app.home + "/served/Budget.xls", copy});
    EXPECT_EQ(0, same.status) << same.out;
}

TEST(AppRunCustody, CancelThroughTheOperationsStackAbortAndBundleZip)
{
    ZV_REQUIRE_TOOL("python3");
    CustodyRun app;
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
    const std::string listing = app.dir.path + "/zip.txt";
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/python3", "-c",
                                     "import sys, zipfile\n"
                                     "for i in sorted(zipfile.ZipFile(sys.argv[1]).infolist(), key=lambda i: i.filename):\n"
                                     "    print(i.filename, i.date_time)\n",
                                     app.home + "/Bundle/Report.pages.zip"},
                                    listing));
    EXPECT_EQ("Report.pages/Data/b.png (2010, 8, 28, 1, 1, 0)\nReport.pages/a.xml (2010, 8, 28, 1, 1, 0)\n",
              zvtest::readFile(listing));
}

} // namespace app_run_custody_test
