/*
 * Runs the package and repack verbs through the host program and judges them by exit status, exact
 * output and the files they leave. Python scripts build the inputs and give the expected listings,
 * so the verbs are compared with a second zip and XML reader. Each test owns a Scratch folder, and
 * its exact contents are part of several checks: a leftover or unexpected file fails them. A
 * package must exist there before a verb or a listing is run on it.
 */
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace package_test {

namespace fs = std::filesystem;

namespace {

std::string source(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/" + relative;
}

const std::string kTests = "foundation/package/tests/";

struct Scratch
{
    std::string path;
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "zv-package-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so pattern must be a
        // writable string and holds the real folder name only after the call.
        path = ::mkdtemp(&pattern[0]) ? pattern : "";
    }
    ~Scratch()
    {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        fs::remove_all(path, ec);
    }
};

// Directory iteration has no fixed order, so the names go into a set that can be compared with a
// literal one. Subfolders appear by name only, without their contents.
std::set<std::string> names(const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

// The ASSERT returns from this helper only, so a failed script marks the test as failed while the
// caller carries on with its next line.
void makePackage(const std::string& path, const char* variant = nullptr)
{
    std::vector<std::string> args = {source(kTests + "make_package.py"), path};
    if (variant)
    {
        args.push_back("--variant");
        args.push_back(variant);
    }
    HostResult r = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(r.status, 0) << r.err;
}

std::string pythonListing(const std::string& path)
{
    HostResult r = runProgram(ZV_PYTHON, {source(kTests + "read_package.py"), path});
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    // After a failure the caller still gets whatever was printed.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// Checks OUT against IN: a sound archive (testzip), the same member names in
// the same order, every member other than the two package parts with the
// same stored bytes, method, CRC and sizes.
void expectSameExceptPackageParts(const std::string& in, const std::string& out)
{
    // The stored bytes are found through the local header: its name and extra lengths sit at
    // offsets 26 and 28 and the fixed part is 30 bytes, so a 17-byte name with no extra field puts
    // the data 47 bytes after the header's start. The lengths are read from each file because the
    // local extra field may differ from the central directory's. The name lists are compared
    // first, since zip() would silently stop at the shorter one. A failed assert gives a non-zero
    // status and its text in r.err.
    HostResult r = runProgram(ZV_PYTHON, {"-c",
        "import sys, zipfile\n"
        "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
        "assert b.testzip() is None, 'testzip'\n"
        "assert a.namelist() == b.namelist(), (a.namelist(), b.namelist())\n"
        "def raw(path, i):\n"
        "    f = open(path, 'rb'); f.seek(i.header_offset + 26)\n"
        "    n, m = int.from_bytes(f.read(2), 'little'), int.from_bytes(f.read(2), 'little')\n"
        "    f.seek(i.header_offset + 30 + n + m); return f.read(i.compress_size)\n"
        "for x, y in zip(a.infolist(), b.infolist()):\n"
        "    if x.filename in ('_rels/.rels', '[Content_Types].xml'):\n"
        "        continue\n"
        "    for f in ('compress_type', 'CRC', 'compress_size', 'file_size', 'date_time'):\n"
        "        assert getattr(x, f) == getattr(y, f), (x.filename, f)\n"
        "    assert raw(sys.argv[1], x) == raw(sys.argv[2], y), x.filename\n",
        in, out});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(PackageVerb, PrintsWhatPythonReads)
{
    Scratch s;
    const std::string pkg = s.path + "/p.docx";
    makePackage(pkg);
    for (const std::string& file : {pkg, source(kTests + "data/small.docx")})
    {
        HostResult r = runHost({"package", file});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, pythonListing(file)) << file;
    }
    // One row is pinned literally, so the two readers agreeing is not the only evidence. The plain
    // & in the target shows that the listing prints the unescaped value, as XML has to store it as
    // an entity.
    HostResult r = runHost({"package", pkg});
    EXPECT_NE(r.out.find("rel\trId4\thttp://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "hyperlink\thttps://example.org/a?b=1&c=2\tExternal\n"),
              std::string::npos);
}

TEST(RepackVerb, LibreOfficeDocumentRepacksToTheSameTables)
{
    Scratch s;
    const std::string in = source(kTests + "data/small.docx");
    const std::string out = s.path + "/out.docx";
    HostResult r = runHost({"repack", in, out});
    ASSERT_EQ(r.status, 0) << r.err;
    // A successful repack is silent on both streams.
    EXPECT_EQ(r.out + r.err, "");
    expectSameExceptPackageParts(in, out);
    EXPECT_EQ(pythonListing(out), pythonListing(in));
    EXPECT_NE(zvtest::readFile(out), zvtest::readFile(in)); // the two parts were written again

    HostResult unzip = runProgram("/usr/bin/unzip", {"-t", out});
    EXPECT_EQ(unzip.status, 0) << unzip.out << unzip.err;

    // IN may be OUT.
    const std::string same = s.path + "/same.docx";
    // Repacking in place overwrites its input, so it works on a copy and the fixture stays intact
    // for the comparison below.
    fs::copy_file(in, same);
    r = runHost({"repack", same, same});
    ASSERT_EQ(r.status, 0) << r.err;
    expectSameExceptPackageParts(in, same);
    EXPECT_EQ(names(s.path), (std::set<std::string>{"out.docx", "same.docx"})); // nothing left beside them
}

TEST(RepackVerb, LibreOfficeOpensTheResult)
{
    ZV_REQUIRE_TOOL("soffice");
    Scratch s;
    const std::string out = s.path + "/out.docx";
    ASSERT_EQ(runHost({"repack", source(kTests + "data/small.docx"), out}).status, 0);
    const std::string pdf = zvtest::convertWithLibreOffice(out, "pdf", s.path + "/pdf");
    EXPECT_FALSE(pdf.empty()) << "see " << s.path << "/pdf/soffice.log";
    // Comparing from position 0 is valid for a string of any length, so a file shorter than five
    // bytes fails the check instead of throwing.
    EXPECT_EQ(zvtest::readFile(pdf).compare(0, 5, "%PDF-"), 0);
}

TEST(RepackVerb, ConcurrentRepacksShareNothingAndLeaveNothing)
{
    Scratch s;
    const std::string tmp = s.path + "/tmp";
    fs::create_directory(tmp);
    makePackage(s.path + "/a.docx");
    fs::copy_file(source(kTests + "data/small.docx"), s.path + "/b.docx");
    makePackage(s.path + "/bad.docx", "bad-xml");
    const std::string zelvane = hostProgram();
    // Each repack is started several times over so that the two runs overlap.
    HostResult r = runProgram("/bin/sh", {"-c",
        "export TMPDIR=\"$1\"; cd \"$2\"; st=0\n"
        "for i in 1 2 3 4 5; do\n"
        "  \"$3\" repack a.docx a.out & p1=$!\n"
        "  \"$3\" repack b.docx b.out & p2=$!\n"
        "  \"$3\" repack bad.docx bad.out 2>/dev/null & p3=$!\n"
        "  wait $p1 || st=1; wait $p2 || st=1; wait $p3 && st=1\n"
        "done\n"
        "exit $st\n",
        "sh", tmp, s.path, zelvane});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    expectSameExceptPackageParts(s.path + "/a.docx", s.path + "/a.out");
    expectSameExceptPackageParts(s.path + "/b.docx", s.path + "/b.out");
    EXPECT_EQ(pythonListing(s.path + "/a.out"), pythonListing(s.path + "/a.docx"));
    EXPECT_EQ(pythonListing(s.path + "/b.out"), pythonListing(s.path + "/b.docx"));
    EXPECT_FALSE(fs::exists(s.path + "/bad.out"));
    // The streamed path is evaluated only when the check fails, which is when the folder has a
    // first entry to name; on an empty folder the iterator could not be dereferenced.
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
}

TEST(PackageVerbs, MalformedInputIsOneLineAndLeavesOutAlone)
{
    Scratch s;
    const std::string notZip = s.path + "/not.zip";
    std::ofstream(notZip) << "plain text, no archive";
    struct Case { std::string path; std::string message; };
    std::vector<Case> cases = {
        {s.path + "/missing.docx", "cannot open"},
        {s.path, "cannot read"},
        {notZip, "not an open-XML package (-20)"},
    };
    // The first of each pair serves as both the --variant argument and the file's base name.
    const std::pair<const char*, const char*> variants[] = {
        {"truncated", "not an open-XML package (-20)"},
        {"bad-xml", "not an open-XML package (1)"},
        {"default-no-type", "not an open-XML package (-1)"},
    };
    for (const auto& v : variants)
    {
        std::string path = s.path + "/" + v.first + ".docx";
        makePackage(path, v.first);
        cases.push_back({path, v.second});
    }
    // out must never come into being, while kept already exists and must keep its content: a
    // failed repack neither creates nor truncates its target.
    const std::string out = s.path + "/out.docx";
    const std::string kept = s.path + "/kept.docx";
    std::ofstream(kept) << "old content";
    for (const Case& c : cases)
    {
        HostResult p = runHost({"package", c.path});
        EXPECT_EQ(p.status, 2) << c.path;
        EXPECT_EQ(p.out, "") << c.path;
        EXPECT_EQ(p.err, "zelvane: " + c.path + ": " + c.message + "\n");

        HostResult r = runHost({"repack", c.path, out});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.out, "") << c.path;
        EXPECT_EQ(r.err, "zelvane: " + c.path + ": " + c.message + "\n");
        EXPECT_FALSE(fs::exists(out)) << c.path;

        r = runHost({"repack", c.path, kept});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(zvtest::readFile(kept), "old content") << c.path;
    }
    // An exact set also catches temporary files left by the failed runs; missing.docx and out.docx
    // are absent from it on purpose.
    EXPECT_EQ(names(s.path), (std::set<std::string>{"not.zip", "truncated.docx", "bad-xml.docx",
                                                     "default-no-type.docx", "kept.docx"}));
    for (const char* verb : {"package", "repack"})
    {
        HostResult usage = runHost({verb});
        EXPECT_EQ(usage.status, 2);
        // Counting line ends keeps the usage error to one line without fixing its wording.
        EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1);
    }
}

} // namespace

}  // namespace package_test
