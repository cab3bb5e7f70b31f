#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/FileHelpers.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host_test {

namespace {

TEST(Host, HelpAndVersion)
{
    HostResult help = runHost({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("identify FILE"), std::string::npos);

    HostResult version = runHost({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zelvane ", 0), 0u);
}

// The tests' runner says in the error text why a program gave no exit
// status, so that a check failing once on a busy machine names its cause.
TEST(Host, TheRunnerNamesWhyAProgramGaveNoStatus)
{
    const struct
    {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"-c", "echo out; exit 3"}, 3, ""},
        {{"-c", "kill -SEGV $$"}, -1, "(the child ended by signal 11)\n"},
        {{"-c", "kill -KILL $$"}, -1, "(the child ended by signal 9)\n"},
    };
    for (const auto& c : cases)
    {
        const HostResult r = runProgram("/bin/sh", c.args);
        EXPECT_EQ(c.status, r.status) << c.args[1];
        EXPECT_EQ(c.said, r.err) << c.args[1];
    }
    EXPECT_EQ("(/no/such/program not started: No such file or directory)\n", runProgram("/no/such/program", {}).err);
    // No folder for the captured output: neither the program nor the host
    // child runs, and both say so.
    const char* tmp = std::getenv("TMPDIR");
    const std::string kept = tmp ? tmp : "";
    ::setenv("TMPDIR", "/no/such/folder", 1);
    const HostResult program = runProgram("/bin/true", {});
    // (A step in the child keeps the forked child even where the release
    // stage names a host program, which would run as a program.)
    const HostResult child = runHost({"--version"}, nullptr, [] {});
    tmp ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(-1, program.status);
    EXPECT_EQ("(no temporary file for the program's output: No such file or directory)\n", program.err);
    EXPECT_EQ(-1, child.status);
    EXPECT_EQ("(no temporary file for the host child's output: No such file or directory)\n", child.err);
}

TEST(Host, ErrorsAreOneLineWithStatus2)
{
    struct Case { std::vector<std::string> args; const char* expected; };
    const Case cases[] = {
        {{"no-such-verb"}, "zelvane: unknown verb 'no-such-verb'"},
        {{"identify", "/nonexistent/file"}, "zelvane: /nonexistent/file: cannot open"},
        {{"identify", "/"}, "zelvane: /: cannot read"},
        {{"identify"}, "zelvane: usage: zelvane identify FILE"},
        {{}, nullptr},
    };
    for (const Case& c : cases)
    {
        HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2);
        if (c.expected)
        {
            EXPECT_EQ(r.err.rfind(c.expected, 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

// The verbs that take files and "--password P" share one reading of their
// arguments: a wrong count, an unknown or repeated option or a misused
// --password is the usage line; a password that is not UTF-8 says so. Nothing is opened.
TEST(Host, FileAndPasswordArguments)
{
    struct Case { std::vector<std::string> args; const char* expected; };
    const Case cases[] = {
        {{"doc-text"}, "zelvane: usage: zelvane doc-text FILE [--password P]"},
        {{"doc-lists", "a.doc", "b.doc"}, "zelvane: usage: zelvane doc-lists FILE [--password P]"},
        {{"doc-styles", "a.doc", "--password"}, "zelvane: usage: zelvane doc-styles FILE [--password P]"},
        {{"doc-marks", "--password", "x", "a.doc", "--password", "y"},
         "zelvane: usage: zelvane doc-marks FILE [--password P]"},
        {{"xls-cells", "a.xls", "--verbose"}, "zelvane: usage: zelvane xls-cells FILE [--password P]"},
        {{"decrypt", "a.doc"}, "zelvane: usage: zelvane decrypt IN OUT [--password P]"},
        {{"xls-roundtrip", "a", "b", "c"}, "zelvane: usage: zelvane xls-roundtrip IN OUT [--password P]"},
        {{"doc-roundtrip", "a.doc", "b.doc", "--keep"}, "zelvane: usage: zelvane doc-roundtrip IN OUT [--password P]"},
        {{"doc-props", "--resolved", "a.doc", "--resolved"},
         "zelvane: usage: zelvane doc-props FILE [--password P] [--resolved]"},
        {{"xls-save", "a.xls", "--recalc"}, "zelvane: usage: zelvane xls-save IN OUT [--password P] [--recalc]"},
        {{"xls-save", "a", "b", "--recalc", "--resolved"},
         "zelvane: usage: zelvane xls-save IN OUT [--password P] [--recalc]"},
        {{"doc-pictures", "a.doc", "--password", "\xff"}, nullptr}, // not UTF-8
        {{"xls-save", "--recalc", "a", "b", "--password", "\xff"}, nullptr},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        const std::string expected = c.expected ? c.expected : "zelvane: the password is not valid UTF-8";
        EXPECT_EQ(r.err, expected + "\n") << c.args[0];
    }
}

TEST(Host, IdentifyNamesContainers)
{
    struct Case { std::string bytes; const char* kind; };
    const Case cases[] = {
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "compound file"},
        {std::string("PK\x03\x04", 4) + "rest", "zip archive"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", "xml"},
        {"plain words\n", "text"},
        {"", "empty"},
    };
    // In a folder of the test's own, removed when the program ends.
    const std::string dir = zvtest::makeTempDir("zvidentify");
    int i = 0;
    for (const Case& c : cases)
    {
        const std::string path = dir + "/identify" + std::to_string(i++);
        std::ofstream(path, std::ios::binary) << c.bytes;
        HostResult r = runHost({"identify", path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, path + ": " + c.kind + "\n");
    }
}

// A listing that standard output does not take (a full device) is a
// failure: one line and status 2, as for the other listing verbs, not a
// silent success.
TEST(Host, AListingThatCannotBeWrittenFails)
{
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/xlsx/tests/data/";
    const std::vector<std::vector<std::string>> cases = {
        {"xls-open", data + "cells-lo.xls"},
        {"xlsx-open", data + "openpyxl.xlsx"},
        {"xlsx-open", data + "openpyxl.xlsx", "--formats"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        const HostResult full = runHost(args, "/dev/full");
        EXPECT_EQ(2, full.status) << args[1];
        EXPECT_EQ("zelvane: cannot write the listing\n", full.err) << args[1];
        // The same listing written where it fits succeeds.
        const HostResult written = runHost(args);
        EXPECT_EQ(0, written.status) << written.err;
        EXPECT_FALSE(written.out.empty());
    }
}

// Where the program allows it, endVerb ends the process with the verb's
// status, what was printed flushed and the private temporary folder removed
// as a normal exit removes it; elsewhere it hands the status back.
TEST(Host, EndVerbEndsTheProcessLikeExit)
{
    EXPECT_EQ(7, zelvane::endVerb(7)); // the tests free everything themselves

    const std::string dir = zvtest::makeTempDir("zvendverb");
    const std::string outPath = dir + "/out";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || ::dup2(out, 1) < 0)
            ::_exit(100);
        ::setenv("TMPDIR", dir.c_str(), 1);
        zelvane::allowQuickEnd();
        // Buffered output and a temporary folder in use.
        std::printf("%s\n", ORX::TemporaryFolder().c_str());
        zelvane::endVerb(5);
        ::_exit(101); // not reached
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(5, WEXITSTATUS(status));
    std::ifstream in(outPath);
    std::string folder;
    std::getline(in, folder);
    EXPECT_EQ(0u, folder.rfind(dir + "/", 0)) << folder;
    struct stat st;
    EXPECT_NE(0, ::stat(folder.c_str(), &st)) << folder << " is left";
}

} // namespace

}  // namespace host_test
