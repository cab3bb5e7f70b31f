// The host program against the same verbs run inside the test program. The
// program ends a workbook verb as soon as its outputs are complete
// (endVerb: quick_exit, nothing freed), the test program's runs free
// everything; a workbook large enough for every thread of the load, the
// recalculation, the listing and the save must list and save the same either
// way, and the program must leave no temporary folder behind.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace program_end_test {

namespace {

// The program run with its temporary files in `temp`.
HostResult runProgramIn(const std::string& temp, const std::vector<std::string>& args)
{
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    HostResult r = runHostProgram(args);
    if (before)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    return r;
}

std::vector<std::string> entriesOf(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str()))
    {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

} // namespace

TEST(HostProgram, WorkbookVerbsEndAsTheyDoInProcess)
{
    const std::string dir = zvtest::makeTempDir("zv-program-end");
    const std::string big = dir + "/big.xlsx";
    const HostResult made = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/make_threaded_workbook.py", big});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string xls = ZV_SOURCE_DIR "/openxml/xlsx/tests/data/cells-lo.xls";
    const std::string temp = dir + "/temp";
    ASSERT_EQ(0, zvtest::runCommand({"mkdir", temp}));

    struct Case
    {
        std::vector<std::string> args; // OUT, where there is one, is the last
        const char* lister;            // the verb that lists OUT
    };
    const std::vector<Case> cases = {
        {{"xlsx-open", big}, nullptr},
        {{"xls-open", xls}, nullptr},
        {{"xlsx-save", big, "OUT.xlsx"}, "xlsx-open"},
        {{"xls-save", big, "OUT.xls"}, "xls-open"},
        {{"xls-save", xls, "OUT.xls", "--recalc"}, "xls-open"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> program = c.args, inside = c.args;
        for (size_t i = 0; i < c.args.size(); ++i)
            if (c.args[i].rfind("OUT", 0) == 0)
            {
                program[i] = dir + "/program-" + c.args[i];
                inside[i] = dir + "/inside-" + c.args[i];
            }
        const std::string what = c.args[0] + " " + c.args[1];
        const HostResult ended = runProgramIn(temp, program);
        const HostResult freed = runHost(inside);
        ASSERT_EQ(0, freed.status) << what << ": " << freed.err;
        EXPECT_EQ(freed.status, ended.status) << what << ": " << ended.err;
        EXPECT_EQ(freed.err, ended.err) << what;
        EXPECT_TRUE(freed.out == ended.out) << what << ": " << ended.out.size() << " bytes listed by the program, "
                                            << freed.out.size() << " inside";
        EXPECT_EQ(std::vector<std::string>(), entriesOf(temp)) << what << " left its temporary folder";
        if (c.lister)
        {
            const HostResult a = runHost({c.lister, program[2]});
            const HostResult b = runHost({c.lister, inside[2]});
            EXPECT_EQ(0, a.status) << what << ": " << a.err;
            EXPECT_NE(std::string::npos, a.out.find("!A1\t")) << what << ": " << a.out;
            EXPECT_TRUE(a.out == b.out) << what << ": the saved workbooks list differently";
        }
    }
}

} // namespace program_end_test
