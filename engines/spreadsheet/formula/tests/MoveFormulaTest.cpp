// Moving a formula to another cell: relative references follow, absolute
// ones stay, references leaving the sheet become #REF!, and the jumps of IF
// and CHOOSE still land on their tokens; checked on LibreOffice's formulas
// with a token walker written from the file format's description.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/MoveFormulaVisitor.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

namespace move_formula_test {

using namespace ORX::TB_Engine;

namespace {

typedef std::vector<unsigned char> Bytes;

// A tRef (class 0x24) with A1-style flags.
Bytes ref(int row, int col, bool rowAbs = false, bool colAbs = false)
{
    const unsigned word = static_cast<unsigned>(col) | (rowAbs ? 0 : 0x8000u) | (colAbs ? 0 : 0x4000u);
    return {0x24, static_cast<unsigned char>(row & 0xFF), static_cast<unsigned char>(row >> 8),
            static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
}

Bytes area(int top, int left, int bottom, int right)
{
    Bytes b = {0x25};
    for (int v : {top, bottom})
    {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
    for (int c : {left, right})
    {
        const unsigned word = static_cast<unsigned>(c) | 0xC000u;
        b.push_back(static_cast<unsigned char>(word & 0xFF));
        b.push_back(static_cast<unsigned char>(word >> 8));
    }
    return b;
}

Bytes join(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string hexOf(const Bytes& b)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : b)
    {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        out += buffer;
    }
    return out;
}

Bytes moved(const Bytes& tokens, TCellRef from, TCellRef to, const Bytes& extra = {})
{
    FunctionRegistry registry;
    const Formula formula(tokens, extra);
    std::unique_ptr<Formula> result(formula.RewriteFormulaForCell(from, to, registry));
    return result->TokenBytes();
}

const Bytes kAdd = {0x03};
// A reference or area moved off the sheet becomes its #REF! form.
const Bytes kRefError = {0x2A, 0, 0, 0, 0};
const Bytes kAreaError = {0x2B, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

TEST(MoveFormula, RelativePartsFollowAndLeavingTheSheetGivesRef)
{
    struct Case
    {
        const char* name;
        Bytes tokens;
        TCellRef from, to;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"=A1+$B$2+C$3 from D4 to E6", join({ref(0, 0), ref(1, 1, true, true), kAdd, ref(2, 2, true), kAdd}),
         TCellRef(3, 3), TCellRef(5, 4),
         join({ref(2, 1), ref(1, 1, true, true), kAdd, ref(2, 3, true), kAdd})},
        {"=A1 from B2 to A1", ref(0, 0), TCellRef(1, 1), TCellRef(0, 0), kRefError},
        {"the same cell", join({ref(4, 4), area(1, 1, 3, 3), kAdd}), TCellRef(2, 2), TCellRef(2, 2),
         join({ref(4, 4), area(1, 1, 3, 3), kAdd})},
        {"=SUM(A:A) from B1 to C2", join({area(0, 0, kMaxRow, 0), {0x41, 0x04, 0x00}}), TCellRef(0, 1),
         TCellRef(1, 2), join({area(0, 1, kMaxRow, 1), {0x41, 0x04, 0x00}})},
        {"=SUM(1:1) from A1 to B3", join({area(0, 0, 0, kMaxCol), {0x41, 0x04, 0x00}}), TCellRef(0, 0),
         TCellRef(2, 1), join({area(2, 0, 2, kMaxCol), {0x41, 0x04, 0x00}})},
        {"=SUM(A1:B2) one row up", join({area(0, 0, 1, 1), {0x41, 0x04, 0x00}}), TCellRef(1, 0), TCellRef(0, 0),
         join({kAreaError, {0x41, 0x04, 0x00}})},
        {"3-D keeps its link", {0x3A, 0x02, 0x00, 0x00, 0x00, 0x00, 0xC0}, TCellRef(0, 0), TCellRef(1, 1),
         {0x3A, 0x02, 0x00, 0x01, 0x00, 0x01, 0xC0}},
        {"3-D off the sheet keeps its link and class", {0x5A, 0x02, 0x00, 0x00, 0x00, 0x00, 0xC0}, TCellRef(1, 1),
         TCellRef(0, 0), {0x5C, 0x02, 0x00, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexOf(c.expected), hexOf(moved(c.tokens, c.from, c.to))) << c.name;
}

TEST(MoveFormula, JumpsAndLengthsStillSpanTheirTokens)
{
    // =IF(A1, B1, C1): tAttrIf over B1 and its skip, skips to the last byte
    // of the IF call.
    const Bytes call = {0x42, 0x03, 0x01, 0x00};
    const Bytes ifTokens = join({ref(0, 0), {0x19, 0x02, 0x09, 0x00}, ref(0, 1), {0x19, 0x08, 0x0C, 0x00},
                                 ref(0, 2), {0x19, 0x08, 0x03, 0x00}, call});
    // One row up every reference leaves the sheet: its #REF! form is as
    // long, so the jumps stay.
    const Bytes expected = join({kRefError, {0x19, 0x02, 0x09, 0x00}, kRefError, {0x19, 0x08, 0x0C, 0x00},
                                 kRefError, {0x19, 0x08, 0x03, 0x00}, call});
    EXPECT_EQ(hexOf(expected), hexOf(moved(ifTokens, TCellRef(1, 0), TCellRef(0, 0))));

    // A cached area is dropped; the tMemFunc length before it shrinks by its
    // 7 bytes and the references inside move.
    const Bytes memArea = {0x26, 0, 0, 0, 0, 0x05, 0x00};
    const Bytes withMem = join({{0x29, 0x11, 0x00}, memArea, ref(0, 0), ref(1, 1), {0x0F}});
    const Bytes extra = {0x00, 0x00};
    const Bytes expectedMem = join({{0x29, 0x0A, 0x00}, ref(1, 0), ref(2, 1), {0x0F}});
    EXPECT_EQ(hexOf(expectedMem), hexOf(moved(withMem, TCellRef(0, 0), TCellRef(1, 0), extra)));

    // A jump past the end of the stream is dropped with its token.
    const Bytes broken = join({ref(0, 0), {0x19, 0x02, 0x40, 0x00}, ref(0, 1)});
    EXPECT_EQ(hexOf(join({ref(0, 0), ref(0, 1)})), hexOf(moved(broken, TCellRef(0, 0), TCellRef(0, 0))));
}

TEST(MoveFormulaCheck, LibreOfficeJumpsLandOnTokensAfterReferencesLeaveTheSheet)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvmove");
    const std::string outPath = dir + "/records.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/formula_records.py",
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/formulas.xls"},
                                    outPath, 120));
    std::ifstream in(outPath);
    std::string line;
    std::vector<std::string> movedStreams;
    FunctionRegistry registry;
    while (std::getline(in, line))
    {
        std::stringstream split(line);
        std::string kind, record, names;
        std::getline(split, kind, '\t');
        std::getline(split, record, '\t');
        std::getline(split, names, '\t');
        if (names.find("tAttrIf") == std::string::npos && names.find("tAttrChoose") == std::string::npos)
            continue;
        Bytes bytes;
        for (size_t i = 0; i + 2 <= record.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoi(record.substr(i, 2), nullptr, 16)));
        const unsigned count = bytes[0] | (bytes[1] << 8);
        Formula formula;
        formula.Initialize(bytes.data() + 2, count, static_cast<unsigned>(bytes.size() - 2));
        // Far up and left: references of the first rows and columns leave
        // the sheet.
        std::unique_ptr<Formula> result(formula.RewriteFormulaForCell(TCellRef(5, 5), TCellRef(4, 4), registry));
        EXPECT_NE(formula.TokenBytes(), result->TokenBytes()) << line;
        movedStreams.push_back(hexOf(result->TokenBytes()));
    }
    ASSERT_GE(movedStreams.size(), 2u);
    const std::vector<std::string> answers =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/jump_targets.py", movedStreams);
    ASSERT_EQ(movedStreams.size(), answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ("ok", answers[i]) << movedStreams[i];
}

}  // namespace move_formula_test
