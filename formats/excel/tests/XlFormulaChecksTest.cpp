// Formula tokens checked against other readers: a token dumper written from
// [MS-XLS] over every fixture's formula records, and LibreOffice's own
// formula text for each member cell of a shared or array formula.
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaListing.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace xl_formula_checks_test {

namespace {

// Builds plain text from a fixture's formula records and compares it with text printed by
// check_formulas.py. withWorkbook opens a fixture's workbook stream and passes it to a callback,
// which either dumps raw tokens per record or collects the references per cell; runScript supplies
// the other side. The two sides are compared as strings, so a change to the line layout here needs
// the same change in the script.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kScript = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_formulas.py";

// Output goes to a log in a directory made for this call. A failing script is recorded as a test
// failure with its log as the message, but the text is still returned, so the caller's comparison
// also runs.
std::string runScript(const std::vector<std::string>& args)
{
    const std::string dir = zvtest::makeTempDir("zv-xlformulas");
    const std::string log = dir + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kScript};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(0, zvtest::runCommand(argv, log)) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

// Runs f over the workbook stream of a fixture, read through our own
// compound-file reader.
template <class F>
void withWorkbook(const std::string& file, F f)
{
    // On a missing file the assertion leaves this function only. The callback is not run, and the
    // caller goes on with an empty result.
    FILE* in = std::fopen((kData + file).c_str(), "rb");
    ASSERT_NE(nullptr, in) << file;
    SsrwOORootStorage root;
    root.openInStream(in, STG_READ);
    std::unique_ptr<SsrwOOStgStream> stream(root.openStream("Workbook"));
    f(*stream);
    // Closed from the inside out: the stream reads through the storage, and the storage through
    // the FILE, so the FILE has to go last.
    stream->close(true);
    root.close(true);
    std::fclose(in);
}

// Our walk of every FORMULA, SHRFMLA and ARRAY record, without relocation.
std::string dumpFormulaRecords(SsrwOOStream& s)
{
    XlParserVisitor p(&s);
    std::string out;
    while (true)
    {
        // Taken before the header is read, so the offset printed is that of the record's first
        // byte.
        const uint32_t offset = s.getPos();
        XlHeader h;
        p.getHeader(h, 9);
        // Type 0 is the end of the stream. 0x002F is FILEPASS, after which record bodies are
        // encrypted and their tokens could not be read.
        if (h.type == 0 || h.type == 0x002F)
            break;
        if (h.type != 0x0006 && h.type != 0x04BC && h.type != 0x0221)
        {
            p.seekNextRecord();
            continue;
        }
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        std::string tokens;
        if (auto* f = dynamic_cast<XlFormula*>(r.get()))
            tokens = XlDescribeFormula(f->tokens, static_cast<uint16_t>(f->cce), f->tokenLength);
        else if (auto* sh = dynamic_cast<XlShrFmla*>(r.get()))
            tokens = XlDescribeFormula(sh->tokens, static_cast<uint16_t>(sh->cce), sh->tokenLength);
        else if (auto* a = dynamic_cast<XlArray*>(r.get()))
            tokens = XlDescribeFormula(a->tokens, static_cast<uint16_t>(a->cce), a->tokenLength);
        char head[32];
        // The cast keeps the type to four hex digits. The longest head is 18 characters (10
        // digits, 6 for the type, two tabs), which fits the 32 bytes.
        std::snprintf(head, sizeof head, "%u\t0x%04X\t", offset, static_cast<uint16_t>(h.type));
        out += head + tokens + "\n";
    }
    return out;
}

} // namespace

TEST(XlFormulaChecks, EveryFormulaAgreesWithATokenDumper)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const char* fixtures[] = {"book97.xls",    "xlwt.xls",      "gnumeric.xls",  "settings.xls",
                              "settings_xlwt.xls", "views.xls", "hyperlinks.xls", "filters.xls",
                              "filters_gnumeric.xls", "scenarios.xls", "validation.xls", "pivot.xls",
                              "revisions.xls", "names97.xls", "styles97.xls", "links.xls",
                              "external97.xls", "drawing97.xls", "formulas.xls"};
    size_t records = 0;
    for (const char* file : fixtures)
    {
        SCOPED_TRACE(file);
        std::string ours;
        withWorkbook(file, [&](SsrwOOStream& s) { ours = dumpFormulaRecords(s); });
        EXPECT_EQ(runScript({"tokens", kData + file}), ours);
        records += static_cast<size_t>(std::count(ours.begin(), ours.end(), '\n'));
    }
    // Two empty dumps would compare equal, so the total proves that formulas were read at all.
    EXPECT_LT(30u, records);
}

TEST(XlFormulaChecks, MemberCellsReferToWhatLibreOfficeReads)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // formulas.xls: =A2*2+A$1 filled down B2:B5 (SHRFMLA) and {=A1:B2*10}
    // over D1:E2 (ARRAY). Each cell's references, expanded for the cell,
    // equal those of LibreOffice's formula text for that cell.
    std::set<std::string> ours;
    withWorkbook("formulas.xls", [&](SsrwOOStream& s) {
        const XlFormulaListResult r = XlListFormulas(s, [&](const std::string& line) {
            std::istringstream in(line);
            std::string sheet, cell, word, refs;
            std::getline(in, sheet, '\t');
            std::getline(in, cell, '\t');
            std::string name;
            // A line's formula is a run of words. After one of the four reference names the next
            // word is its operand; operands of other tokens come round as names themselves and are
            // passed over.
            while (in >> name)
            {
                // A name that starts with '?' fails the test at once and shows the whole line.
                if (name[0] == '?')
                    ADD_FAILURE() << line;
                if (name != "tRef" && name != "tArea" && name != "tRef3d" && name != "tArea3d")
                    continue;
                in >> word;
                const size_t bang = word.find('!');
                // A sheet prefix is cut off up to the '!', so "Sheet1!A4" counts as "A4".
                // References of one cell are joined by single spaces in token order.
                refs += (refs.empty() ? "" : " ") + (bang == std::string::npos ? word : word.substr(bang + 1));
            }
            // Sets make the order in which the two sides list their cells irrelevant.
            ours.insert(sheet + "\t" + cell + "\t" + refs);
        });
        EXPECT_TRUE(r.complete);
    });
    std::set<std::string> theirs;
    std::istringstream lines(runScript({"references", kData + "formulas_back.fods"}));
    for (std::string line; std::getline(lines, line);)
        theirs.insert(line);
    EXPECT_EQ(theirs, ours);
    // B4 is two rows below B2, where the fill starts, so A2 becomes A4 while the fixed row in A$1
    // stays. In the array each cell keeps the same area, so E2 still refers to A1:B2. Both lines
    // also rule out a match of two empty sets.
    EXPECT_EQ(1u, ours.count("0\tB4\tA4 A$1"));
    EXPECT_EQ(1u, ours.count("0\tE2\tA1:B2"));
}

}  // namespace xl_formula_checks_test
