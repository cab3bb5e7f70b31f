// zelvane doc-sprms: the modifiers of every disk-page run and section equal
// the independent walker's (doc_walk.py --sprms) on LibreOffice documents;
// damaged groups made by make_damaged_groups.py end their line with
// "damaged" after the modifiers read before the damage; protected documents
// need their password.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace doc_sprms_test {


const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

TEST(DocSprms, EqualsTheWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kWordTests + "data/text.doc", kWordTests + "data/stories.doc",
                                    kWordTests + "data/chars.doc", kWordTests + "data/paras.doc",
                                    kWordTests + "data/tables.doc", kWordTests + "data/sections.doc",
                                    std::string(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc")}) {
        const HostResult host = runHost({"doc-sprms", path});
        ASSERT_EQ(host.status, 0) << host.err;
        const HostResult walker = runProgram(ZV_PYTHON, {kWordTests + "doc_walk.py", "--sprms", path});
        ASSERT_EQ(walker.status, 0) << walker.err;
        EXPECT_EQ(host.out, walker.out) << path;
        EXPECT_EQ(host.out.find("damaged"), std::string::npos) << path;

        // Every group comes back the same.
        const HostResult rewrite = runHost({"doc-sprms", path, "--rewrite"});
        ASSERT_EQ(rewrite.status, 0) << rewrite.err;
        std::istringstream plain(host.out), rewritten(rewrite.out);
        std::string a, b;
        while (std::getline(plain, a) && std::getline(rewritten, b))
            EXPECT_EQ(b, a + " same");
    }
}

// Each mark of a LibreOffice fixture (made from its .fodt) lies in a run of
// the kind ("chp " or "pap ") that carries the properties its expected table
// gives; every group of that kind rewrites to the same set.
void checkFixtureMarks(const std::string& doc, const std::string& expectedPath, const std::string& kind,
                       const std::string& markSuffix, int marks)
{
    const HostResult text = runHost({"doc-text", doc});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string header = "== main ";
    ASSERT_EQ(text.out.compare(0, header.size(), header), 0);
    const std::string story = text.out.substr(text.out.find('\n') + 1);
    const HostResult fib = runHost({"doc-fib", doc});
    ASSERT_EQ(fib.status, 0) << fib.err;
    // LibreOffice writes one UTF-16 piece.
    const size_t piece = fib.out.find("piece 0 cp 0-");
    ASSERT_NE(piece, std::string::npos);
    const long pieceFc = std::stol(fib.out.substr(fib.out.find(" fc ", piece) + 4));
    const HostResult sprms = runHost({"doc-sprms", doc, "--rewrite", "--props"});
    ASSERT_EQ(sprms.status, 0) << sprms.err;

    std::ifstream expected(expectedPath);
    std::string line;
    int found = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string mark;
        in >> mark;
        size_t cp = story.find(mark + markSuffix);
        // A dropped first letter stands in a frame paragraph of its own.
        if (cp == std::string::npos)
            cp = story.find(mark.substr(0, 1) + "\n" + mark.substr(1) + markSuffix);
        ASSERT_NE(cp, std::string::npos) << mark;
        const long fc = pieceFc + 2 * static_cast<long>(cp);
        // The run whose FC range holds the mark's first character.
        std::istringstream runs(sprms.out);
        std::string run, props;
        while (std::getline(runs, run)) {
            long a = 0, b = 0;
            if (run.compare(0, kind.size(), kind) == 0 &&
                std::sscanf(run.c_str() + kind.size(), "page %*d fc %ld-%ld", &a, &b) == 2 && a <= fc && fc < b) {
                props = " " + run.substr(run.find(" |") + 2) + " ";
                EXPECT_NE(run.find(" same |"), std::string::npos) << run;
                break;
            }
        }
        ASSERT_FALSE(props.empty()) << mark;
        std::string item;
        while (in >> item) {
            const bool any = item.find('=') == std::string::npos;
            EXPECT_NE(props.find(" " + item + (any ? "=" : " ")), std::string::npos) << mark << ": " << item << " in"
                                                                                     << props;
        }
        ++found;
    }
    EXPECT_EQ(found, marks);
    EXPECT_EQ(sprms.out.find("changed"), std::string::npos);
}

TEST(DocSprms, CharacterFixtureFragments)
{
    checkFixtureMarks(kWordTests + "data/chars.doc", kWordTests + "data/chars-expected.txt", "chp ", "X", 30);
}

TEST(DocSprms, ParagraphFixtureParagraphs)
{
    checkFixtureMarks(kWordTests + "data/paras.doc", kWordTests + "data/paras-expected.txt", "pap ", "X", 26);
}

// The value of NAME in a props text (" NAME=value "), or "" when absent.
std::string propValue(const std::string& props, const std::string& name)
{
    const size_t at = props.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
    const size_t from = at + name.size() + 2;
    return props.substr(from, props.find(' ', from) - from);
}

std::vector<long> numbers(const std::string& list)
{
    std::vector<long> v;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        v.push_back(std::stol(item));
    return v;
}

// Each marked row of tables.doc (LibreOffice, from tables.fodt) ends with a
// paragraph whose table modifiers carry what tables-expected.txt gives; the
// .docx LibreOffice makes of the same file, read with python3-docx, has the
// same cells per row, and its gridSpan and vMerge agree with the cell
// widths and the vertical merge flags.
TEST(DocSprms, TableFixtureRows)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string doc = kWordTests + "data/tables.doc";
    const HostResult text = runHost({"doc-text", doc});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string story = text.out.substr(text.out.find('\n') + 1);
    const HostResult fib = runHost({"doc-fib", doc});
    ASSERT_EQ(fib.status, 0) << fib.err;
    const size_t piece = fib.out.find("piece 0 cp 0-");
    ASSERT_NE(piece, std::string::npos);
    const long pieceFc = std::stol(fib.out.substr(fib.out.find(" fc ", piece) + 4));
    const HostResult sprms = runHost({"doc-sprms", doc, "--rewrite", "--props"});
    ASSERT_EQ(sprms.status, 0) << sprms.err;
    EXPECT_EQ(sprms.out.find("changed"), std::string::npos);
    const HostResult docx = runProgram(ZV_PYTHON, {kWordTests + "docx_rows.py", kWordTests + "data/tables.docx"});
    ASSERT_EQ(docx.status, 0) << docx.err;

    std::ifstream expected(kWordTests + "data/tables-expected.txt");
    std::string line;
    int rows = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string mark, depth;
        in >> mark >> depth;
        const size_t cp = story.find(mark + " ");
        ASSERT_NE(cp, std::string::npos) << mark;
        const long fc = pieceFc + 2 * static_cast<long>(cp);
        // The first row end of the mark's depth after the mark.
        std::istringstream runs(sprms.out);
        std::string run, props;
        while (std::getline(runs, run)) {
            long a = 0, b = 0;
            if (std::sscanf(run.c_str(), "pap page %*d fc %ld-%ld", &a, &b) == 2 && a > fc &&
                run.find(" tap.NumberOfCells=") != std::string::npos &&
                run.find(" TableNestingLevel=" + depth + " ") != std::string::npos) {
                props = " " + run.substr(run.find(" |") + 2) + " ";
                EXPECT_NE(run.find(" same |"), std::string::npos) << run;
                break;
            }
        }
        ASSERT_FALSE(props.empty()) << mark;
        std::string item;
        while (in >> item) {
            const bool any = item.find('=') == std::string::npos;
            EXPECT_NE(props.find(" " + item + (any ? "=" : " ")), std::string::npos) << mark << ": " << item;
        }
        // The independent reading: RNN CELLS SPANS VMERGES GRID.
        const size_t at = docx.out.find(mark + " ");
        ASSERT_NE(at, std::string::npos) << mark;
        std::istringstream docxRow(docx.out.substr(at, docx.out.find('\n', at) - at));
        std::string dummy, spans, merges, grid;
        int cells = 0;
        docxRow >> dummy >> cells >> spans >> merges >> grid;
        EXPECT_EQ(propValue(props, "tap.NumberOfCells"), std::to_string(cells)) << mark;
        const std::vector<long> bounds = numbers(propValue(props, "tap.Bounds")), span = numbers(spans),
                                columns = numbers(grid);
        std::istringstream mergeList(merges);
        size_t column = 0;
        for (int c = 0; c < cells; ++c) {
            long width = 0;
            for (long k = 0; k < span.at(c); ++k)
                width += columns.at(column++);
            EXPECT_EQ(bounds.at(c + 1) - bounds.at(c), width) << mark << " cell " << c;
            std::string merge;
            std::getline(mergeList, merge, ',');
            const std::string cell = "tap.c" + std::to_string(c) + ".";
            const std::string first = propValue(props, cell + "IsFirstInSetOfVerticallyMergedCells");
            const std::string merged = propValue(props, cell + "IsVerticallyMergedCell");
            EXPECT_EQ(merged == "1", merge != "-") << mark << " cell " << c;
            EXPECT_EQ(first == "1", merge == "restart") << mark << " cell " << c;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 5);
}

// Each section of sections.doc (LibreOffice, from sections.fodt) carries
// what sections-expected.txt gives and comes back the same through the
// writer; the .docx LibreOffice makes of the same file, read with
// python3-docx, has the same page size, orientation, margins, header
// distance and first-page flag.
TEST(DocSprms, SectionFixtureSections)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const HostResult sprms = runHost({"doc-sprms", kWordTests + "data/sections.doc", "--rewrite", "--props"});
    ASSERT_EQ(sprms.status, 0) << sprms.err;
    const HostResult docx =
        runProgram(ZV_PYTHON, {kWordTests + "docx_sections.py", kWordTests + "data/sections.docx"});
    ASSERT_EQ(docx.status, 0) << docx.err;
    std::ifstream expected(kWordTests + "data/sections-expected.txt");
    std::istringstream docxLines(docx.out);
    std::string line;
    int sections = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string mark;
        in >> mark;
        const std::string head = "sep " + std::to_string(std::stoi(mark.substr(1))) + " cp ";
        const size_t at = sprms.out.find(head);
        ASSERT_NE(at, std::string::npos) << mark;
        const std::string run = sprms.out.substr(at, sprms.out.find('\n', at) - at);
        EXPECT_NE(run.find(" same |"), std::string::npos) << run;
        const std::string props = " " + run.substr(run.find(" |") + 2) + " ";
        std::string item;
        while (in >> item)
            EXPECT_NE(props.find(" " + item + " "), std::string::npos) << mark << ": " << item;
        // INDEX WIDTH HEIGHT ORIENTATION TOP BOTTOM LEFT RIGHT HEADER FIRSTPAGE
        std::string index, width, height, orientation, top, bottom, left, right, header, first;
        ASSERT_TRUE(static_cast<bool>(docxLines >> index >> width >> height >> orientation >> top >> bottom >> left >>
                                      right >> header >> first))
            << mark;
        auto value = [&](const std::string& name, const std::string& fallback) {
            const std::string v = propValue(props, name);
            return v.empty() ? fallback : v;
        };
        EXPECT_EQ(value("PageWidth", "12240"), width) << mark;
        EXPECT_EQ(value("PageHeight", "15840"), height) << mark;
        EXPECT_EQ(value("PageOrientation", "1") == "2", orientation == "landscape") << mark;
        EXPECT_EQ(value("TopMargin", "1440"), top) << mark;
        EXPECT_EQ(value("BottomMargin", "1440"), bottom) << mark;
        EXPECT_EQ(value("LeftMargin", "1800"), left) << mark;
        EXPECT_EQ(value("RightMargin", "1800"), right) << mark;
        if (!propValue(props, "TopPositionOfHeader").empty()) {
            EXPECT_EQ(propValue(props, "TopPositionOfHeader"), header) << mark;
        }
        EXPECT_EQ(value("TitlePage", "0"), first) << mark;
        ++sections;
    }
    EXPECT_EQ(sections, 3);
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

// The cut-operand variants are many (one host run each): each test takes
// every kCutShards-th variant of the manifest, so that the shards run side by
// side as CTest entries of their own.
constexpr int kCutShards = 4;

class DocSprmsCut : public ::testing::TestWithParam<int>
{
};

// Every character modifier with its operand cut by one byte (a fixed operand
// running past its group, a variable one shorter than it needs) inside a
// list of chars.doc gives its run no property, reading nothing outside.
TEST_P(DocSprmsCut, CharacterOperandsAreSkipped)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docsprms-cut");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_cut_chpx.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        if (cases++ % kCutShards != GetParam())
            continue;
        std::istringstream in(line);
        std::string name, page, start, end;
        in >> name >> page >> start >> end;
        const HostResult r = runHost({"doc-sprms", dir + "/" + name + ".doc", "--rewrite", "--props"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string head = "chp page " + page + " fc " + start + "-" + end + " ";
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string run = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_EQ(run.substr(run.size() - 7), " same |") << name << ": " << run;
    }
    EXPECT_EQ(cases, 94);
    zvtest::runCommand({"rm", "-rf", dir});
}

// Every paragraph modifier with its operand cut by one byte, a tab modifier
// whose counts run past its group and over-long numbering records, in a
// paragraph record of paras.doc: the run gets no property (a shading of the
// wrong size is refused with 2001), reading nothing outside.
TEST_P(DocSprmsCut, ParagraphOperandsAreSkipped)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docsprms-papx");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_cut_papx.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        if (cases++ % kCutShards != GetParam())
            continue;
        std::istringstream in(line);
        std::string name, page, start, end, expected;
        in >> name >> page >> start >> end;
        std::getline(in, expected);
        const HostResult r = runHost({"doc-sprms", dir + "/" + name + ".doc", "--rewrite", "--props"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string head = "pap page " + page + " fc " + start + "-" + end + " ";
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string run = r.out.substr(at, r.out.find('\n', at) - at);
        ASSERT_GE(run.size(), expected.size()) << name;
        EXPECT_EQ(run.substr(run.size() - expected.size()), expected) << name << ": " << run;
    }
    EXPECT_EQ(cases, 106);
    zvtest::runCommand({"rm", "-rf", dir});
}

INSTANTIATE_TEST_SUITE_P(Shards, DocSprmsCut, ::testing::Range(0, kCutShards));

// Damaged table rows in a paragraph record of tables.doc (a table
// definition whose boundaries do not fit its count, a cell record cut
// short, an insertion and a shading past the row, colour, line-type and
// shading lists of odd lengths): each is skipped, read as far as whole
// entries go, or refused with 1005, reading nothing outside.
TEST(DocSprms, DamagedTableRowsAreSkippedOrRefused)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docsprms-tapx");
    const HostResult made = runProgram(ZV_PYTHON, {kWordTests + "make_cut_tapx.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, page, start, end, expected;
        in >> name >> page >> start >> end;
        std::getline(in, expected);
        const HostResult r = runHost({"doc-sprms", dir + "/" + name + ".doc", "--rewrite", "--props"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        const std::string head = "pap page " + page + " fc " + start + "-" + end + " ";
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string run = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(run.find(expected), std::string::npos) << name << ": " << run;
        ++cases;
    }
    EXPECT_EQ(cases, 7);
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


}  // namespace doc_sprms_test
