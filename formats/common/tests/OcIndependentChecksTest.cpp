// Files written by the common-record writers checked with tools that share
// no code with them: python3-olefile, gsf (libgsf-bin) and, where present,
// LibreOffice for comparing what a copied document shows.
#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcSummary.h"
#include "formats/common/tests/CommonTestSupport.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/base/WinTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace oc_independent_checks_test {

namespace {

const std::string kSource = ZV_SOURCE_DIR;
// A command prefix: each caller appends a mode (copy, metadata or hlinks) and its quoted file
// paths.
const std::string kChecker = std::string(ZV_PYTHON) + " " + kSource + "/formats/common/tests/check_common.py";

std::vector<unsigned char> bytesOf(const std::string& path)
{
    const std::string s = readFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Writes a new compound file at path with the writer base.
template <class F>
void writeAt(const std::string& path, F&& write)
{
    // "w+b" creates or empties the file and opens it for reading as well as writing.
    FILE* f = std::fopen(path.c_str(), "w+b");
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_NE(f, nullptr);
    {
        // The inner block destroys the writer before the FILE it was started on is closed. The
        // callback must do all its writing between start and finish.
        TestWriter w;
        w.start(f);
        write(w);
        w.finish();
    }
    std::fclose(f);
}

// LibreOffice's rendering of a document: text, csv or the pdf's page count.
std::string rendered(const std::string& dir, const std::string& path, const std::string& format)
{
    const std::string converted = readFile(zvtest::convertWithLibreOffice(path, format, dir + "/" + format));
    if (format != "pdf")
        return converted;
    // Page objects: "/Type", optional blanks, "/Page" not followed by "s".
    size_t pages = 0;
    // Counts pages without parsing the pdf. In "/Type /Page /Parent" the search stops at 0, p
    // moves from 5 over the blank to 6, "/Page" matches and the next character is a blank, so it
    // counts. "/Type /Pages", the page tree node, is turned down by its "s".
    for (size_t at = converted.find("/Type"); at != std::string::npos; at = converted.find("/Type", at + 1))
    {
        size_t p = at + 5;
        while (p < converted.size() && converted[p] == ' ')
            ++p;
        // The size test comes before the index, so a match ending exactly at the end of the data
        // still counts.
        if (converted.compare(p, 5, "/Page") == 0 && (p + 5 >= converted.size() || converted[p + 5] != 's'))
            ++pages;
    }
    // A missing or unreadable pdf gives "0 pages" and not an empty string, so callers have to rule
    // out both.
    return std::to_string(pages) + " pages";
}

TEST(IndependentChecks, CopyUninterestingOfLibreOfficeDocuments)
{
    const std::string dir = scratchDir("copy");
    ZV_REQUIRE_TOOL("soffice");
    // Text and csv are compared in full, the presentation only by its number of pages.
    const struct
    {
        const char* name;
        const char* format;
    } files[] = {{"tiny.doc", "txt"}, {"tiny.xls", "csv"}, {"tiny.ppt", "pdf"}};
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        const std::string original = kSource + "/formats/storage/tests/data/" + file.name;
        const std::string copy = dir + "/copy_" + file.name;
        TestReader in(bytesOf(original));
        // Nothing but the null pointer, so the list names no entry.
        const unsigned short* keep[] = {nullptr};
        writeAt(copy, [&](TestWriter& w) { w.copyUninteresting(keep, in.reader); });
        int status = 0;
        const std::string problems = runCommand(kChecker + " copy '" + original + "' '" + copy + "'", &status);
        EXPECT_EQ(status, 0) << problems;
        const std::string a = rendered(dir, original, file.format);
        // Two failed conversions would compare equal, so the original's rendering must first prove
        // to hold something.
        EXPECT_FALSE(a.empty());
        EXPECT_NE(a, "0 pages");
        EXPECT_EQ(rendered(dir, copy, file.format), a);
    }
}

// gsf's listing without the time column: kind, size and name.
std::string gsfTree(const std::string& path)
{
    int status = 0;
    std::istringstream in(runCommand("gsf list '" + path + "'", &status));
    std::string line, out;
    // Dropped because it differs between the two files being compared.
    std::getline(in, line); // the file name
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string field;
        while (fields >> field)
            f.push_back(field);
        // Size and name are taken from the end, so the time may span several words: "f", a time,
        // "6", "VBA/Module1" becomes "f 6 VBA/Module1". Names must hold no blanks.
        if (f.size() >= 3)
            out += f.front() + " " + f[f.size() - 2] + " " + f.back() + "\n";
    }
    return out;
}

TEST(IndependentChecks, MacroTreeMadeByGsfSurvives)
{
    const std::string dir = scratchDir("macros");
    int status = 0;
    // The tree covers an empty stream, storages nested three deep and a 5000-byte stream. That one
    // is above the usual 4096-byte limit of compound files, so it lies in ordinary sectors while
    // the short ones share the mini stream. The && chain lets any failing step but the head in the
    // pipe show in status.
    runCommand("cd '" + dir + "' && mkdir -p src/VBA/Deep/Deeper && printf 'top' > src/PROJECT && "
               "printf 'module' > src/VBA/Module1 && printf '' > src/VBA/Empty && "
               "head -c 5000 /dev/zero | tr '\\0' 'x' > src/VBA/Deep/Big && printf 'leaf' > src/VBA/Deep/Deeper/Leaf && "
               "cd src && gsf createole ../macros.cfb PROJECT VBA >/dev/null",
               &status);
    ASSERT_EQ(status, 0);
    const std::string made = dir + "/macros.cfb";
    TestReader in(bytesOf(made));
    OcMacros m;
    in.reader.readMacros(m, in.reader.getRootStorage());
    const std::string written = dir + "/written.cfb";
    writeAt(written, [&](TestWriter& w) { w.writeMacrosBinary(m, w.getRootStorage()); });
    const std::string tree = gsfTree(made);
    // Shows that the listing reached the deepest stream, so the comparison below can't pass on two
    // empty listings.
    EXPECT_NE(tree.find("VBA/Deep/Deeper/Leaf"), std::string::npos) << tree;
    EXPECT_EQ(gsfTree(written), tree);
    // The listing proves only names and sizes; the contents are compared here, stream by stream.
    for (const char* stream : {"PROJECT", "VBA/Module1", "VBA/Empty", "VBA/Deep/Big", "VBA/Deep/Deeper/Leaf"})
    {
        SCOPED_TRACE(stream);
        int a = 0, b = 0;
        const std::string original = runCommand("gsf cat '" + made + "' " + stream, &a);
        EXPECT_EQ(runCommand("gsf cat '" + written + "' " + stream, &b), original);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
}

// The buffer gets the closing zero but m_length leaves it out: "Quarterly Report" copies 17 bytes
// and sets a length of 16.
void setText(OcText& t, const char* s)
{
    const uint32_t n = static_cast<uint32_t>(std::strlen(s));
    t.copyBuffer(reinterpret_cast<const unsigned char*>(s), n + 1);
    t.m_length = n;
    t.m_encoding = CharacterEncoding_cp1252Ansi;
}

TEST(IndependentChecks, WrittenSummaryReadByOlefileAndGsf)
{
    const std::string dir = scratchDir("summary");
    const std::string path = dir + "/summary.cfb";
    writeAt(path, [](TestWriter& w) {
        OcSummary s;
        setText(s.m_title, "Quarterly Report");
        setText(s.m_author, "Ada Lovelace");
        setText(s.m_company, "Zelvane Test Works");
        // The same moment as 2021-03-04T05:06:07Z, which the checker must print below.
        ChWindowsTimeFromTime_t(1614834367, &s.m_created);
        // The two links differ in their first number, 1 and 11, and in their strings; the second
        // link's last string is empty, which shows as "||" at the end of its line.
        for (int i = 0; i < 2; ++i)
        {
            OcHyperlink* l = new OcHyperlink();
            l->m_firstI4 = 10 * i + 1;
            l->m_secondI4 = 6;
            l->m_thirdI4 = 0;
            l->m_fourthI4 = -5;
            l->m_firstString.append(i ? "xyz" : "abc");
            l->m_secondString.append(i ? "" : "wxyz");
            s.m_hyperlinks.push_back(l);
        }
        static const unsigned char thumb[] = {3, 0, 0, 0, 1, 2, 3, 4, 5};
        s.m_thumbnail.copyBuffer(thumb, sizeof thumb);
        w.writeSummaryBinary(s);
    });
    int status = 0;
    EXPECT_EQ(runCommand(kChecker + " metadata '" + path + "'", &status),
              "title: Quarterly Report\nauthor: Ada Lovelace\ncompany: Zelvane Test Works\n"
              "created: 2021-03-04T05:06:07Z\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runCommand(kChecker + " hlinks '" + path + "'", &status), "1 6 0 -5 |abc|wxyz|\n11 6 0 -5 |xyz||\n");
    EXPECT_EQ(status, 0);
    const std::string gsf = runCommand("gsf props '" + path + "' dc:title dc:creator dc:publisher", &status);
    EXPECT_EQ(status, 0);
    // The quotes are part of the search, so a value cut short or with extra characters at its end
    // doesn't match.
    EXPECT_NE(gsf.find("\"Quarterly Report\""), std::string::npos) << gsf;
    EXPECT_NE(gsf.find("\"Ada Lovelace\""), std::string::npos) << gsf;
    EXPECT_NE(gsf.find("\"Zelvane Test Works\""), std::string::npos) << gsf;
    // Checks only that the thumbnail property is listed, not its bytes.
    EXPECT_NE(runCommand("gsf listprops '" + path + "'", &status).find("gsf:thumbnail"), std::string::npos);
}

} // namespace

}  // namespace oc_independent_checks_test
