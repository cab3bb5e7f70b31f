// zelvane xls-from-csv: a large CSV made by a committed script read back by
// xlrd and LibreOffice and walked record by record; the row and column
// limits; a write that fails leaves OUT as it was and no file behind.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xls_from_csv_test {

namespace {

const std::string kTests = ZV_SOURCE_DIR "/tools/zelvane/tests/";
const std::string kExcelTests = ZV_SOURCE_DIR "/formats/excel/tests/";

void spit(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

size_t lineCount(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str()))
    {
        while (dirent* e = ::readdir(d))
        {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

// The host run with a file-size limit (SIGXFSZ ignored, so a write past it
// fails with EFBIG). Returns the exit status; stderr in *err.
int runWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limit, std::string* err)
{
    const std::string errPath = zvtest::makeTempDir("xlsfsize") + "/err.txt";
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        FILE* e = std::freopen(errPath.c_str(), "w", stderr);
        (void)e;
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        std::vector<char*> argv = {const_cast<char*>(hostProgram())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(hostProgram(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    *err = zvtest::readFile(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// 20,000 strings (UTF-16 ones and ones past 8224 bytes), numbers and a value
// at row 65536, column 256: xlrd reads every value, LibreOffice's csv of the
// workbook is the input, and the walker finds the SST, its buckets, the
// INDEX with every DBCELL and the used range as they must be.
TEST(XlsFromCsv, LargeSheetReadsBackEverywhere)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("xlsfromcsv");
    const std::string csv = dir + "/big.csv";
    const std::string xls = dir + "/big.xls";
    ASSERT_EQ(zvtest::runCommand({"/usr/bin/python3", kTests + "make_big_csv.py", csv}), 0);
    const HostResult made = runHost({"xls-from-csv", csv, xls});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");

    const HostResult walk = runProgram("/usr/bin/python3", {kExcelTests + "check_workbook.py", xls});
    ASSERT_EQ(walk.status, 0) << walk.err;
    std::map<std::string, std::string> lines;
    std::istringstream in(walk.out);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t tab = line.find('\t');
        EXPECT_NE(line.substr(0, tab), "error") << line;
        lines[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    // 20,000 strings and "the end"; 1,001 buckets of 20.
    EXPECT_EQ(lines["sst"], "20001\t20001\t20001");
    EXPECT_EQ(lines["extsst"], "20\t1001");
    // Rows 0-9999 in 313 blocks, row 65535 in one more.
    EXPECT_EQ(lines["index0"], "0\t65536\t314\t314");
    EXPECT_EQ(lines["dimensions0"], "0\t65536\t0\t256");

    ZV_REQUIRE_TOOL("python3-xlrd");
    const HostResult values = runProgram("/usr/bin/python3", {kTests + "check_csv_workbook.py", csv, xls});
    EXPECT_EQ(values.out, "ok 33336\n") << values.err;

    ZV_REQUIRE_TOOL("soffice");
    const std::string back =
        zvtest::convertWithLibreOffice(xls, "csv:Text - txt - csv (StarCalc):44,34,76", dir + "/lo");
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(zvtest::readFile(back) == zvtest::readFile(csv)) << "LibreOffice's csv differs from the input";
}

// Values past row 65536 or column 256: one line, exit 2, OUT as it was.
TEST(XlsFromCsv, LimitsAndBadArgumentsLeaveOutAlone)
{
    const std::string dir = zvtest::makeTempDir("xlsfromcsv");
    const std::string out = dir + "/out.xls";
    struct Case
    {
        const char* name;
        std::string csv;
        const char* message;
    };
    std::string tallCsv(65536, '\n');
    tallCsv += "x\n";
    const std::vector<Case> cases = {
        {"tall", tallCsv, "more than 65536 rows"},
        {"wide", std::string(256, ',') + "x\n", "more than 256 columns"},
    };
    for (const Case& c : cases)
    {
        const std::string csv = dir + "/" + c.name + ".csv";
        spit(csv, c.csv);
        spit(out, "old contents");
        const HostResult r = runHost({"xls-from-csv", csv, out});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(lineCount(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(zvtest::readFile(out), "old contents");
    }
    // Exactly at the limits is fine; so is an empty CSV.
    const std::string edge = dir + "/edge.csv";
    spit(edge, std::string(65535, '\n') + std::string(255, ',') + "x\n");
    EXPECT_EQ(runHost({"xls-from-csv", edge, out}).status, 0);
    spit(edge, "");
    EXPECT_EQ(runHost({"xls-from-csv", edge, out}).status, 0);

    EXPECT_EQ(runHost({"xls-from-csv", dir + "/missing.csv", out}).status, 2);
    EXPECT_EQ(runHost({"xls-from-csv", edge}).status, 2);
}

// A file-size limit of 64 KiB in the child: the write fails, one line,
// exit 2, OUT untouched and nothing else left in its folder.
TEST(XlsFromCsv, FailedWriteKeepsTheOldFile)
{
    const std::string dir = zvtest::makeTempDir("xlsfromcsv");
    const std::string source = zvtest::makeTempDir("xlsfromcsv-in") + "/in.csv";
    std::string csv;
    for (int i = 0; i < 8000; ++i)
        csv += "value number " + std::to_string(i) + "," + std::to_string(i) + "\n";
    spit(source, csv);
    const std::string out = dir + "/out.xls";
    spit(out, "old contents");
    std::string err;
    EXPECT_EQ(runWithFileSizeLimit({"xls-from-csv", source, out}, 64 * 1024, &err), 2);
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_EQ(zvtest::readFile(out), "old contents");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"out.xls"});
}

}  // namespace xls_from_csv_test
