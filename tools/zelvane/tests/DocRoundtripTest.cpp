// zelvane doc-roundtrip: the copy keeps the text and the runs of every
// fixture, follows the writer's layout rules (checked by the independent
// walker) and is a fixed point; its style sheet, fonts and lists match the
// source field by field; LibreOffice reads the same text from every copy;
// bad input and failed writes leave OUT alone.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kWalker = ZV_SOURCE_DIR "/formats/word/tests/doc_walk.py";
const std::string kTablesWalker = ZV_SOURCE_DIR "/formats/word/tests/tables_walk.py";

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Every .doc under a tests/data folder of the source tree (the build tree
// and hidden folders left out), as paths relative to the tree, sorted.
std::vector<std::string> docFixtures()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::weakly_canonical(ZV_SOURCE_DIR);
    const fs::path build = fs::weakly_canonical(ZV_BINARY_DIR);
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory(ec)) {
            const std::string name = path.filename().string();
            if (name.empty() || name[0] == '.' || path == build || (it.depth() == 0 && name == "build"))
                it.disable_recursion_pending();
            continue;
        }
        const std::string relative = path.lexically_relative(root).generic_string();
        if (path.extension() == ".doc" && it->is_regular_file(ec) &&
            relative.find("tests/data/") != std::string::npos)
            found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(DocRoundtripVerb, KeepsTextAndRunsOfEveryFixture)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip");
    for (const char* name : {"text", "stories", "chars", "paras", "tables", "sections"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        for (const char* verb : {"doc-text", "doc-props"}) {
            const HostResult a = runHost({verb, in});
            const HostResult b = runHost({verb, out});
            ASSERT_EQ(0, a.status) << a.err;
            ASSERT_EQ(0, b.status) << b.err;
            EXPECT_EQ(a.out, b.out) << verb;
        }
        const HostResult walked = runProgram(ZV_PYTHON, {kWalker, "--check", out});
        EXPECT_EQ(0, walked.status) << walked.err;
        EXPECT_EQ("ok\n", walked.out);
        // Copying the copy changes nothing.
        const std::string again = dir + "/" + name + ".again.doc";
        ASSERT_EQ(0, runHost({"doc-roundtrip", out, again}).status);
        EXPECT_TRUE(slurp(out) == slurp(again));
    }
}

TEST(DocRoundtripVerb, BadInputAndFailedWritesLeaveOutAlone)
{
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-bad");
    const std::string out = dir + "/kept.doc";
    spit(out, "old contents");
    const std::string whole = slurp(kData + "text.doc");
    spit(dir + "/cut.doc", whole.substr(0, 3000));
    spit(dir + "/plain.doc", "not a document at all");
    for (const std::string& in : {dir + "/cut.doc", dir + "/plain.doc", dir + "/missing.doc"}) {
        SCOPED_TRACE(in);
        const HostResult r = runHost({"doc-roundtrip", in, out});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ("old contents", slurp(out));
    }
    EXPECT_EQ(2, runHost({"doc-roundtrip", kData + "text.doc"}).status);

    // A folder that cannot take the file: the write fails beside OUT, which
    // keeps its bytes, and nothing is left behind.
    const std::string limited = std::string("trap '' XFSZ; ulimit -f 8; exec ") + ZV_ZELVANE + " doc-roundtrip " +
                                kData + "text.doc " + out;
    const HostResult full = runProgram("/bin/bash", {"-c", limited});
    EXPECT_EQ(2, full.status) << full.err;
    EXPECT_NE(std::string::npos, full.err.find("cannot write")) << full.err;
    EXPECT_EQ("old contents", slurp(out));
    if (::geteuid() != 0) {
        const std::string locked = dir + "/locked";
        ASSERT_EQ(0, ::mkdir(locked.c_str(), 0555));
        const HostResult r = runHost({"doc-roundtrip", kData + "text.doc", locked + "/out.doc"});
        EXPECT_EQ(2, r.status);
        EXPECT_FALSE(exists(locked + "/out.doc"));
    }
    const HostResult listed = runProgram("/bin/ls", {"-A", dir});
    EXPECT_EQ("cut.doc\nkept.doc\nplain.doc\n", listed.out);
}

// Styles, lists, fonts and marks come through the copy of every fixture but
// the one with pictures: the listings of OUT equal those of IN, but for the
// style sheet's base size, which the writer always gives as 18.
TEST(DocRoundtripVerb, KeepsStylesListsFontsAndMarks)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-lists");
    for (const char* name : {"text", "stories", "chars", "paras", "tables", "sections", "styles", "lists", "marks"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult r = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, r.status) << r.err;
        for (const char* verb : {"doc-lists", "doc-styles", "doc-props", "doc-marks"}) {
            HostResult a = runHost({verb, in});
            HostResult b = runHost({verb, out});
            ASSERT_EQ(0, a.status) << a.err;
            ASSERT_EQ(0, b.status) << b.err;
            if (std::string(verb) == "doc-styles") {
                for (std::string* text : {&a.out, &b.out}) {
                    const size_t at = text->find(" base=");
                    ASSERT_NE(at, std::string::npos);
                    text->erase(at, text->find(' ', at + 1) - at);
                }
            }
            EXPECT_EQ(a.out, b.out) << verb;
        }
        // The style sheet, fonts, lists, overrides and file records field by
        // field, against the source's bytes (the walker lists what the writer
        // regenerates).
        const HostResult walked = runProgram(ZV_PYTHON, {kTablesWalker, in, out});
        EXPECT_EQ(0, walked.status) << walked.err;
        EXPECT_EQ("ok\n", walked.out);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// LibreOffice opens the copy of every committed .doc fixture that
// doc-roundtrip accepts and reads the same text from it as from the source;
// the copy's style sheet, fonts and lists match the source's. One
// LibreOffice process converts them all.
TEST(DocRoundtripVerb, LibreOfficeReadsTheSameTextFromEveryCopy)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docroundtrip-lo");
    std::vector<std::string> args = {"--convert-to", "txt:Text", "--outdir", dir + "/txt"};
    std::vector<std::string> copied;
    for (const std::string& fixture : docFixtures()) {
        std::string name = fixture.substr(0, fixture.size() - 4);
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string in = dir + "/" + name + ".in.doc";
        const std::string out = dir + "/" + name + ".out.doc";
        const std::string source = std::string(ZV_SOURCE_DIR "/") + fixture;
        const HostResult r = runHost({"doc-roundtrip", source, out});
        // Refused (a password needed, no table stream): one line, exit 2.
        if (r.status != 0) {
            EXPECT_EQ(2, r.status) << fixture << ": " << r.err;
            EXPECT_FALSE(exists(out)) << fixture;
            continue;
        }
        const HostResult walked = runProgram(ZV_PYTHON, {kTablesWalker, source, out});
        EXPECT_EQ("ok\n", walked.out) << fixture << "\n" << walked.err;
        spit(in, slurp(source));
        args.push_back(in);
        args.push_back(out);
        copied.push_back(name);
    }
    for (const char* core : {"formats_word_tests_data_text", "formats_word_tests_data_lists",
                             "formats_word_tests_data_styles", "formats_word_tests_data_tables"})
        ASSERT_NE(std::find(copied.begin(), copied.end(), core), copied.end()) << core;
    ASSERT_EQ(0, zvtest::runLibreOffice(args, dir, 900)) << slurp(dir + "/soffice.log");
    for (const std::string& name : copied) {
        SCOPED_TRACE(name);
        const std::string in = dir + "/txt/" + name + ".in.txt";
        const std::string out = dir + "/txt/" + name + ".out.txt";
        ASSERT_TRUE(exists(in)) << slurp(dir + "/soffice.log");
        EXPECT_TRUE(exists(out)) << "LibreOffice did not open the copy\n" << slurp(dir + "/soffice.log");
        EXPECT_EQ(slurp(in), slurp(out));
    }
    zvtest::runCommand({"rm", "-rf", dir});
}
