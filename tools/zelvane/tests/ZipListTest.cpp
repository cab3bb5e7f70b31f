/*
 * Runs the zip-list command and checks its exit status, stdout and stderr. Readable archives are
 * compared with a listing that Python's zipfile makes during the test, so no expected listing is
 * stored here. Bad input must give status 2 and a single stderr line.
 */
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zip_list_test {

namespace {

std::string data(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/zip/tests/data/" + name;
}

std::string pythonListing(const std::string& path)
{
    // Each entry ends in a newline, so an archive without entries yields empty output rather than
    // a blank line. Writing bytes through stdout.buffer keeps names in UTF-8 whatever the locale.
    HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "out = '\\n'.join(f'{i.file_size}\\t{i.compress_size}\\t{i.filename}' for i in z.infolist())\n"
        "sys.stdout.buffer.write((out + '\\n' if out else '').encode('utf-8'))\n",
        path});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

TEST(ZipList, MatchesPythonZipfile)
{
    for (const char* name : {"sample.zip", "no_entries.zip"})
    {
        HostResult r = runHost({"zip-list", data(name)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, pythonListing(data(name))) << name;
    }
}

TEST(ZipList, BadInputIsOneLineWithStatus2)
{
    struct Case { std::string path; std::string message; };
    const Case cases[] = {
        {"/nonexistent/file.zip", "cannot open"},
        {"/", "cannot read"},
        {data("empty.zip"), "not a zip archive"},
        {data("truncated.zip"), "not a zip archive"},
        {data("cd_past_end.zip"), "not a zip archive"},
        {data("lying_size.zip"), "damaged member: part.xml"},
        {data("flipped_stored.zip"), "damaged member: b.bin"},
    };
    for (const Case& c : cases)
    {
        HostResult r = runHost({"zip-list", c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.err, "zelvane: " + c.path + ": " + c.message + "\n");
        // A damaged member must not leave a partial listing on stdout.
        EXPECT_EQ(r.out, "") << c.path;
    }
    // With no path given, only the status and line count are fixed, not the wording.
    HostResult usage = runHost({"zip-list"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1);
}

} // namespace

}  // namespace zip_list_test
