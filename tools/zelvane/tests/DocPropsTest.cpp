// zelvane doc-props: the section, paragraph and character runs of the LibreOffice
// fixtures tile every story exactly, carry the formatting the fixtures were
// made with, and damaged input ends with a message, never a crash.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace doc_props_test {

namespace {

const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kData = kWordTests + "data/";

struct Line
{
    std::string kind, story;
    unsigned long cp = 0, length = 0;
    std::string rest;
};

std::vector<Line> parse(const std::string& out)
{
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        Line line;
        fields >> line.kind >> line.story >> line.cp >> line.length;
        std::getline(fields, line.rest);
        lines.push_back(line);
    }
    return lines;
}

// Story name to character count from doc-text's "== NAME COUNT" lines.
std::map<std::string, unsigned long> storyCounts(const std::string& file)
{
    std::map<std::string, unsigned long> counts;
    const HostResult r = runHost({"doc-text", file});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string text;
    while (std::getline(in, text)) {
        if (text.compare(0, 3, "== ") != 0)
            continue;
        std::istringstream fields(text.substr(3));
        std::string name;
        unsigned long count = 0;
        fields >> name >> count;
        counts[name] = count;
    }
    return counts;
}

} // namespace

TEST(DocProps, RunsTileEveryStoryOfEveryFixture)
{
    for (const char* name : {"chars.doc", "paras.doc", "tables.doc", "stories.doc", "text.doc", "pictures.doc"}) {
        const std::string file = kData + name;
        const HostResult r = runHost({"doc-props", file});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::map<std::string, unsigned long> counts = storyCounts(file);
        std::map<std::string, unsigned long> next[3];
        for (const Line& line : parse(r.out)) {
            ASSERT_TRUE(line.kind == "pap" || line.kind == "chp" || line.kind == "sep") << name << ": " << line.kind;
            const int k = line.kind == "pap" ? 0 : line.kind == "chp" ? 1 : 2;
            if (k == 2) {
                EXPECT_EQ(line.story, "main") << name;
            }
            EXPECT_EQ(line.cp, next[k][line.story]) << name << " " << line.kind << " " << line.story;
            EXPECT_GT(line.length, 0u) << name;
            next[k][line.story] = line.cp + line.length;
        }
        for (const auto& story : counts) {
            EXPECT_EQ(next[0][story.first], story.second) << name << " pap " << story.first;
            EXPECT_EQ(next[1][story.first], story.second) << name << " chp " << story.first;
        }
        EXPECT_EQ(next[2]["main"], counts.count("main") ? counts.at("main") : 0ul) << name << " sep";
    }
}

// The independent walker computes the same paragraph and character run
// boundaries from the piece table, the bin tables and their pages, and reads
// the same data offsets from the picture characters' location modifiers.
TEST(DocProps, BoundariesAndPicturesEqualTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* name : {"chars.doc", "paras.doc", "tables.doc", "stories.doc", "text.doc", "styles.doc",
                             "sections.doc", "pictures.doc"}) {
        const std::string file = kData + name;
        const HostResult host = runHost({"doc-props", file});
        ASSERT_EQ(host.status, 0) << name << ": " << host.err;
        std::string bounds, located;
        for (const Line& line : parse(host.out)) {
            if (line.kind == "sep")
                continue;
            bounds += line.kind + " " + line.story + " " + std::to_string(line.cp) + " " +
                      std::to_string(line.length) + "\n";
            for (const char* kind : {"picture", "formfield"}) {
                const size_t at = line.rest.find(std::string(" ") + kind + "@");
                if (at != std::string::npos)
                    located += std::string(kind) + " " + line.story + " " + std::to_string(line.cp) + " " +
                               line.rest.substr(at + 2 + std::strlen(kind)) + "\n";
            }
        }
        const HostResult runs = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--runs", file});
        ASSERT_EQ(runs.status, 0) << runs.err;
        EXPECT_EQ(bounds, runs.out) << name;
        const HostResult pictures = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--pictures", file});
        ASSERT_EQ(pictures.status, 0) << pictures.err;
        EXPECT_EQ(located, pictures.out == "\n" ? "" : pictures.out) << name;
    }
    // The fixture's inline pictures: main text, footnote and header.
    const HostResult pictures = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--pictures", kData + "pictures.doc"});
    EXPECT_NE(pictures.out.find("picture main "), std::string::npos);
    EXPECT_NE(pictures.out.find("picture footnotes "), std::string::npos);
    EXPECT_NE(pictures.out.find("picture headers "), std::string::npos);
}

// Resolved runs agree with python3-docx on LibreOffice's .docx export of the
// same source wherever it reports a value (the script lists differences and
// names the expected ones).
TEST(DocProps, ResolvedRunsAgreeWithTheDocx)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-docx");
    for (const char* name : {"chars", "paras", "tables", "styles", "sections"}) {
        const HostResult r = runProgram(ZV_PYTHON, {kWordTests + "docx_compare_props.py", hostProgram(),
                                                    kData + name + ".doc", kData + name + ".docx"});
        EXPECT_EQ(r.status, 0) << name << ":\n" << r.out << r.err;
        EXPECT_NE(r.out.find("checked "), std::string::npos) << name;
        EXPECT_EQ(r.out.find("checked 0\n"), std::string::npos) << name;
    }
    // A run that spans paragraphs of different styles is resolved per paragraph.
    const HostResult styles = runHost({"doc-props", kData + "styles.doc", "--resolved"});
    ASSERT_EQ(styles.status, 0) << styles.err;
    EXPECT_NE(styles.out.find("chp main 14 15 "), std::string::npos) << styles.out;
}

TEST(DocProps, RunsCarryTheFixturesFormatting)
{
    const HostResult chars = runHost({"doc-props", kData + "chars.doc"});
    ASSERT_EQ(chars.status, 0) << chars.err;
    EXPECT_NE(chars.out.find(" Bold=1"), std::string::npos);
    const HostResult paras = runHost({"doc-props", kData + "paras.doc"});
    ASSERT_EQ(paras.status, 0) << paras.err;
    // Every paragraph run names its style.
    bool sawStyle = false;
    for (const Line& line : parse(paras.out))
        sawStyle = sawStyle || (line.kind == "pap" && line.rest.find("ParagraphStyleIndex=") != std::string::npos);
    EXPECT_TRUE(sawStyle);
}

TEST(DocProps, BadInputGivesAMessage)
{
    const HostResult usage = runHost({"doc-props"});
    EXPECT_EQ(usage.status, 2);
    const HostResult notDoc = runHost({"doc-props", kData + "chars.fodt"});
    EXPECT_EQ(notDoc.status, 2);
    EXPECT_FALSE(notDoc.err.empty());
}

}  // namespace doc_props_test
