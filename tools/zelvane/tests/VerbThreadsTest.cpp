// The threads of two verbs, run in-process where they meet: xlsx-parts reads
// and writes back its parts on several threads, one of which fails while the
// others write; xls-save lets the written workbook go on a thread of its own
// while the new file is forced to the disk and renamed into place. Built
// into the host's tests, and on its own into the ThreadSanitizer build.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/Verb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace verb_threads_test {

const std::string kSml = std::string(ZV_SOURCE_DIR) + "/openxml/spreadsheetml/tests/data/";

// Runs the verb in this process with its standard output in the file: its
// exit status.
int RunVerb(const std::vector<std::string>& args, const std::string& into)
{
    const zelvane::Verb* verb = zelvane::findVerb(args.at(0));
    if (!verb)
        return -1;
    std::fflush(stdout);
    const int saved = ::dup(1);
    FILE* out = std::fopen(into.c_str(), "wb");
    if (saved < 0 || !out)
        return -1;
    ::dup2(::fileno(out), 1);
    const int status = verb->run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(out);
    return status;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(VerbThreads, XlsxPartsThreadFailsWhileOthersWrite)
{
    const std::string dir = zvtest::makeTempDir("zv-verb-threads");
    // Every part written back on the threads.
    const std::string good = dir + "/good.xlsx";
    ASSERT_EQ(0, RunVerb({"xlsx-parts", kSml + "sst-rich.xlsx", "--rewrite", good}, dir + "/good.txt"));
    EXPECT_TRUE(Exists(good));

    // The same package with its worksheet cut short: that part's thread
    // fails while the workbook, styles and shared strings are written back.
    const std::string cut = dir + "/cut.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
                                     "    for i in src.infolist():\n"
                                     "        data = src.read(i.filename)\n"
                                     "        if i.filename == 'xl/worksheets/sheet1.xml':\n"
                                     "            data = data[:len(data) // 2]\n"
                                     "        out.writestr(i, data)\n",
                                     kSml + "sst-rich.xlsx", cut}));
    const std::string out = dir + "/cut-out.xlsx";
    for (int run = 0; run < 4; ++run)
    {
        EXPECT_NE(0, RunVerb({"xlsx-parts", cut, "--rewrite", out}, dir + "/cut.txt"));
        EXPECT_FALSE(Exists(out)) << "a failed part left a package";
    }
}

TEST(VerbThreads, XlsSaveLetsTheWorkbookGoWhileSaving)
{
    const std::string dir = zvtest::makeTempDir("zv-verb-threads");
    const std::string first = dir + "/first.xls", second = dir + "/second.xls";
    ASSERT_EQ(0, RunVerb({"xls-save", ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/recalc_stress.xls", first},
                         dir + "/first.txt"));
    // What was saved while the workbook was let go opens and saves again.
    ASSERT_EQ(0, RunVerb({"xls-save", first, second, "--recalc"}, dir + "/second.txt"));
    EXPECT_TRUE(Exists(second));
}

} // namespace verb_threads_test
