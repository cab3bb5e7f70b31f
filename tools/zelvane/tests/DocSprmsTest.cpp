// zelvane doc-sprms: the modifiers of every disk-page run and section equal
// the independent walker's (doc_walk.py --sprms) on LibreOffice documents;
// damaged groups made by make_damaged_groups.py end their line with
// "damaged" after the modifiers read before the damage; protected documents
// need their password.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

TEST(DocSprms, EqualsTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kWordTests + "data/text.doc", kWordTests + "data/stories.doc",
                                    std::string(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc")}) {
        const HostResult host = runHost({"doc-sprms", path});
        ASSERT_EQ(host.status, 0) << host.err;
        const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--sprms", path});
        ASSERT_EQ(walker.status, 0) << walker.err;
        EXPECT_EQ(host.out, walker.out) << path;
        EXPECT_EQ(host.out.find("damaged"), std::string::npos) << path;

        // Character groups come back the same; the other kinds have no
        // parser and writer yet.
        const HostResult rewrite = runHost({"doc-sprms", path, "--rewrite"});
        ASSERT_EQ(rewrite.status, 0) << rewrite.err;
        std::istringstream plain(host.out), rewritten(rewrite.out);
        std::string a, b;
        while (std::getline(plain, a) && std::getline(rewritten, b))
            EXPECT_EQ(b, a + (a.compare(0, 4, "chp ") == 0 ? " same" : " -"));
    }
}

TEST(DocSprms, DamagedGroupsStopAtTheDamage)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docsprms");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_damaged_groups.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, page, start, end, expected;
        in >> name >> page >> start >> end;
        std::getline(in, expected);
        const HostResult r = runHost({"doc-sprms", dir + "/" + name + ".doc"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string head = "chp page " + page + " fc " + start + "-" + end;
        const size_t at = r.out.find(head + " ");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_EQ(r.out.substr(at, r.out.find('\n', at) - at), head + expected) << name;
        ++cases;
    }
    EXPECT_EQ(cases, 5);
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(DocSprms, RefusalsGiveOneLine)
{
    const std::string rc4 = ZV_SOURCE_DIR "/formats/storage/tests/data/office/rc4.doc";
    struct Case
    {
        std::vector<std::string> args;
        std::string error; // empty: exit 0
    } cases[] = {{{"doc-sprms", rc4}, rc4 + ": password needed"},
                 {{"doc-sprms", rc4, "--password", "nope"}, rc4 + ": wrong password"},
                 {{"doc-sprms", rc4, "--password", "Zelvane-RC4"}, ""},
                 {{"doc-sprms", ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.xls"},
                  ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.xls: not a Word 97-2003 document"},
                 {{"doc-sprms"}, "usage: zelvane doc-sprms FILE [--password P] [--rewrite] [--props]"}};
    for (const Case& c : cases) {
        const HostResult r = runHost(c.args);
        if (c.error.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("chp page "), std::string::npos);
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "zelvane: " + c.error + "\n");
            EXPECT_EQ(r.err.find("Zelvane-RC4"), std::string::npos);
        }
    }
}

} // namespace
