// Formula tokens: the walk over a formula's bytes and the conversion of
// shared and array formulas into one self-contained formula per cell.
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaParser.h"
#include "formats/excel/XlFormulaProcessor.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/OcText.h"

#include <gtest/gtest.h>

namespace xl_formula_tokens_test {


using namespace xltest;

namespace {

// A cell's formula: tExp naming the base cell.
void expFormula(XlFormulaInfo& info, unsigned row, unsigned column)
{
    // The token is five bytes: code 0x01, then the base cell's row and column as 16-bit words, low
    // byte first. Row 1, column 0 gives 01 01 00 00 00.
    const Bytes exp = join({bytesOf({0x01}), le16s({row, column})});
    unsigned char* p = new unsigned char[exp.size()];
    std::memcpy(p, exp.data(), exp.size());
    // The array is handed over and not deleted here. Both lengths are the same because a tExp has
    // no extra data behind its tokens.
    info.takeFormula(p, exp.size(), static_cast<short>(exp.size()));
}

// Copies the bytes into an array made with new[], for the setters that take over a raw buffer. The
// caller must hand the result on, as nothing here frees it.
unsigned char* owned(const Bytes& b)
{
    unsigned char* p = new unsigned char[b.size()];
    std::memcpy(p, b.data(), b.size());
    return p;
}

// Builds a shared block the way a reader would leave it: a range, the token bytes and their
// length. The caller owns the result until takeShareBase gets it.
XlShrFmla* shared(unsigned r1, unsigned r2, unsigned c1, unsigned c2, const Bytes& tokens, unsigned cce)
{
    XlHeader h(0x04BC, 0, 9);
    XlShrFmla* s = new XlShrFmla(h);
    XlRef* area = new XlRef(true);
    // The range holds signed 16-bit values, so rows from 32768 up are stored as negative numbers:
    // 65535 becomes -1. The case with rows 32768 to 65535 depends on their being compared as
    // unsigned again.
    area->firstRow = static_cast<int16_t>(r1);
    area->lastRow = static_cast<int16_t>(r2);
    area->firstColumn = static_cast<int16_t>(c1);
    area->lastColumn = static_cast<int16_t>(c2);
    s->setShrFmlaArea(area);
    s->setFormula(owned(tokens), tokens.size());
    s->cce = static_cast<int16_t>(cce);
    return s;
}

// Copies tokenLength bytes only, so the comparisons cover the tokens and not what may follow them.
Bytes formulaOf(const XlFormulaInfo& info)
{
    return Bytes(info.tokens, info.tokens + info.tokenLength);
}

// The codes a walk hands out, and how it ends.
std::vector<unsigned> codes(const Bytes& bytes, unsigned tokenLength, int& result)
{
    Bytes copy = bytes;
    XlFormulaParser p(9);
    // The two lengths differ when extra data follows the tokens: the walk covers tokenLength
    // bytes, and the extra data lies between there and the full size.
    p.setFormula(copy.data(), tokenLength, copy.size());
    std::vector<unsigned> out;
    // A null pointer ends the walk both at the end and on an error. Each token handed out belongs
    // to the caller, hence the delete.
    while (XlPtg* t = p.nextToken())
    {
        out.push_back(t->tokenId);
        delete t;
    }
    result = p.lastResult();
    return out;
}

// A processor with the tables it is built from. Members are constructed in the order they are
// declared, so the three tables must stay above the processor that receives them.
struct Processor
{
    Processor() : processor(names, sheets, links) { processor.init(9); }
    XlNameTable names;
    ChVector<OcText> sheets;
    XlLinkTable links;
    XlFormulaProcessor processor;
};

} // namespace

TEST(XlFormulaTokens, SharedAndArrayFormulasBecomeOwnFormulas)
{
    // In the column word the top two bits mark the row and column as relative and the low byte is
    // the column offset. 0xFFFF as a row is -1, and 0xFF as a column is -1.
    const Bytes refUp = join({bytesOf({0x2C}), le16s({0xFFFF, 0xC000})});   // one row up, same column
    const Bytes refLeft = join({bytesOf({0x4C}), le16s({0x0000, 0xC0FF})}); // same row, one column left
    const Bytes plus = bytesOf({0x03});
    const Bytes ref3d = join({bytesOf({0x3A}), le16s({1, 4, 0xC002})});
    // Converting takes 8 off the code and keeps its class: 0x2C becomes 0x24, 0x4C becomes 0x44,
    // 0x2D becomes 0x25. Offsets are added to the cell's position: from row 2, row offset -1 gives
    // row 1, and from column 0, offset 0xFF gives 255, modulo 256. In the area case the relative
    // corner moves from 0, 0 to row 4, column 2, while the fixed corner stays at row 5, column 3.
    struct
    {
        const char* what;
        unsigned r1, r2, c1, c2; // the block's range
        Bytes tokens;
        unsigned row, column; // the cell
        bool converted;
        Bytes expected; // the cell's bytes afterwards
    } cases[] = {
        {"A2:A4, A3 takes A2", 1, 3, 0, 0, join({refUp, bytesOf({0x1E, 2, 0, 0x05})}), 2, 0, true,
         join({bytesOf({0x24}), le16s({1, 0xC000}), bytesOf({0x1E, 2, 0, 0x05})})},
        {"column 0 minus 1 wraps to 255", 0, 4, 0, 0, refLeft, 3, 0, true,
         join({bytesOf({0x44}), le16s({3, 0xC0FF})})},
        {"rows 32768 and above", 32768, 65535, 1, 1, refUp, 40000, 1, true,
         join({bytesOf({0x24}), le16s({39999, 0xC001})})},
        {"area with one fixed corner", 0, 9, 2, 2,
         join({bytesOf({0x2D}), le16s({0, 5, 0xC000, 0x0003})}), 4, 2, true,
         join({bytesOf({0x25}), le16s({4, 5, 0xC002, 0x0003})})},
        {"3-D reference unchanged", 0, 2, 0, 0, join({ref3d, refUp, plus}), 1, 0, true,
         join({ref3d, bytesOf({0x24}), le16s({0, 0xC000}), plus})},
        {"tRefN after a tMemFunc", 0, 2, 0, 0, join({bytesOf({0x29}), le16s({5}), refUp}), 2, 0, true,
         join({bytesOf({0x29}), le16s({5}), bytesOf({0x24}), le16s({1, 0xC000})})},
        {"a trailing tMemErr", 0, 2, 0, 0, join({refUp, bytesOf({0x27, 0, 0, 0, 0, 0, 0})}), 1, 0, true,
         join({bytesOf({0x24}), le16s({0, 0xC000}), bytesOf({0x27, 0, 0, 0, 0, 0, 0})})},
        {"an unknown code leaves the copy as it was", 0, 2, 0, 0, join({refUp, bytesOf({0x30}), refUp}), 1, 0, false,
         join({refUp, bytesOf({0x30}), refUp})},
        {"outside the range", 1, 3, 0, 0, refUp, 5, 0, false, join({bytesOf({0x01}), le16s({1, 0})})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A processor keeps blocks from one cell to the next, so each case gets its own. A shared
        // one could answer a case with the block of an earlier one.
        Processor p;
        XlFormulaInfo info;
        // The tExp names the first cell of the block's range, not the cell being converted.
        expFormula(info, c.r1, c.c1);
        info.takeShareBase(shared(c.r1, c.r2, c.c1, c.c2, c.tokens, static_cast<unsigned>(c.tokens.size())));
        EXPECT_EQ(c.converted, p.processor.convertToRegularFormula(info, static_cast<unsigned short>(c.row),
                                                                   static_cast<unsigned short>(c.column)));
        // The block has left the cell's formula even when the conversion fails.
        EXPECT_EQ(nullptr, info.shareBase);
        EXPECT_EQ(c.expected, formulaOf(info));
    }

    // The corner frees the block: a later cell naming it keeps its tExp.
    // A block that never came leaves the tExp too.
    Processor p;
    XlFormulaInfo first;
    expFormula(first, 1, 0);
    first.takeShareBase(shared(1, 2, 0, 0, refUp, 5));
    // The range is rows 1 to 2, so this cell is not the last one and the block must stay with the
    // processor.
    EXPECT_TRUE(p.processor.convertToRegularFormula(first, 1, 0));
    XlFormulaInfo corner;
    expFormula(corner, 1, 0);
    // This cell brings no block and is found through the base cell in its tExp. It is the lower
    // right cell of the range, and its row 2 less 1 gives row 1.
    EXPECT_TRUE(p.processor.convertToRegularFormula(corner, 2, 0));
    EXPECT_EQ(join({bytesOf({0x24}), le16s({1, 0xC000})}), formulaOf(corner));
    XlFormulaInfo late;
    expFormula(late, 1, 0);
    EXPECT_FALSE(p.processor.convertToRegularFormula(late, 2, 0));
    // A failed conversion leaves the kind as it was, so the formula still counts as one that
    // depends on a base.
    EXPECT_EQ(XlFormulaInfo::kSharedOrArray, late.baseKind);
    XlFormulaInfo orphan;
    expFormula(orphan, 7, 7);
    Processor fresh;
    EXPECT_FALSE(fresh.processor.convertToRegularFormula(orphan, 7, 7));

    // A newer block under the same base cell replaces the older one.
    XlFormulaInfo older;
    expFormula(older, 0, 0);
    older.takeShareBase(shared(0, 5, 0, 0, refUp, 5));
    // The result is not checked, since the call is there to leave the older block with the
    // processor. Cell 0, 0 is not the last of the range, so the block is still held when the newer
    // one arrives.
    p.processor.convertToRegularFormula(older, 0, 0);
    XlFormulaInfo newer;
    expFormula(newer, 0, 0);
    newer.takeShareBase(shared(0, 5, 0, 1, refLeft, 5));
    p.processor.convertToRegularFormula(newer, 0, 1);
    // The token code tells which block answered: refLeft turns into 0x44, refUp would have given
    // 0x24.
    EXPECT_EQ(0x44, newer.tokens[0]);

    // An array formula over B1:C2: each cell evaluates the array's tokens.
    Processor a;
    XlHeader h(0x0221, 0, 9);
    XlArray* array = new XlArray(h);
    XlRef* range = new XlRef(true);
    range->firstRow = 0;
    range->lastRow = 1;
    range->firstColumn = 1;
    range->lastColumn = 2;
    array->setCellRange(range);
    // The column words carry no relative bits, so the same area is expected in each of the four
    // cells, with just the code changed from 0x2D to 0x25.
    const Bytes area = join({bytesOf({0x2D}), le16s({0, 1, 0x0000, 0x0001})}); // $A$1:$B$2 held as absolute
    array->setFormula(owned(area), area.size());
    array->cce = static_cast<int16_t>(area.size());
    for (unsigned row = 0; row < 2; ++row)
        for (unsigned column = 1; column < 3; ++column)
        {
            XlFormulaInfo cell;
            expFormula(cell, 0, 1);
            // The block is handed over once, by the base cell, which the loops reach first. The
            // other three bring a tExp alone and rely on the processor holding the array.
            if (row == 0 && column == 1)
                cell.takeArrayBase(array);
            EXPECT_TRUE(a.processor.convertToRegularFormula(cell, static_cast<unsigned short>(row),
                                                            static_cast<unsigned short>(column)));
            EXPECT_EQ(join({bytesOf({0x25}), le16s({0, 1, 0, 1})}), formulaOf(cell));
        }
}

TEST(XlFormulaTokens, WalkValuesAndMalformedTokens)
{
    // Values of the tokens the walk hands out.
    Bytes formula = join({bytesOf({0x17, 3, 0}), ascii("abc"), bytesOf({0x19, 0x04}), le16s({1, 4, 6}),
                          bytesOf({0x42, 0x83}), le16s({0x8004}), bytesOf({0x23}), le32s({3}),
                          bytesOf({0x25}), le16s({0, 65535, 0x00FF, 0x00FF}), bytesOf({0x3B}),
                          le16s({2, 0, 1, 0x3F00 | 0xC001, 2}), bytesOf({0x20}), Bytes(7, 0)});
    // Taken before the extra data is added: the tokens are 51 bytes, and the array constant's 17
    // bytes follow them.
    const unsigned tokenLength = static_cast<unsigned>(formula.size());
    // The array constant's extra data: 2 columns, 1 row: 1.5 and "x".
    formula = join({formula, bytesOf({1}), le16s({0}), bytesOf({1}), dbl(1.5), bytesOf({2}), le16s({1}),
                    bytesOf({0}), ascii("x")});
    XlFormulaParser p(9);
    p.setFormula(formula.data(), tokenLength, formula.size());
    std::vector<std::unique_ptr<XlPtg>> tokens;
    while (XlPtg* t = p.nextToken())
        tokens.emplace_back(t);
    EXPECT_EQ(XlFormulaParser::kEnd, p.lastResult());
    // The checks below index up to tokens[6], so a wrong count has to stop the test here.
    ASSERT_EQ(7u, tokens.size());
    // A string value has its length at the start and its characters from byte 4 on.
    EXPECT_EQ(3, tokens[0]->values[0][0]);
    EXPECT_EQ(std::string("abc"), std::string(reinterpret_cast<char*>(tokens[0]->values[0] + 4), 3));
    EXPECT_EQ(2, tokens[1]->kind);
    EXPECT_EQ(1u, XlFormulaParser::field(*tokens[1], 1)); // choose count
    EXPECT_EQ(6u, XlFormulaParser::field(*tokens[1], 3));
    // Count and prompt share the byte 0x83: the low seven bits are 3 and the top bit is 1. The
    // word 0x8004 splits the same way into function 4 and command 1.
    EXPECT_EQ(3u, XlFormulaParser::field(*tokens[2], 0));  // tFuncVar argument count
    EXPECT_EQ(1u, XlFormulaParser::field(*tokens[2], 1));  // prompt
    EXPECT_EQ(4u, XlFormulaParser::field(*tokens[2], 2));  // function
    EXPECT_EQ(1u, XlFormulaParser::field(*tokens[2], 3));  // command
    EXPECT_EQ(2u, XlFormulaParser::field(*tokens[3], 0));  // name index - 1
    EXPECT_EQ(0xFFFFu, XlFormulaParser::field(*tokens[4], 2));
    EXPECT_EQ(0x00FFu, XlFormulaParser::field(*tokens[4], 4));
    // The word stored was 0xFF01, and clearing bits 8 to 13 leaves 0xC001.
    EXPECT_EQ(0xC001u, XlFormulaParser::field(*tokens[5], 3)); // bits 8-13 cleared
    EXPECT_EQ(1u, XlFormulaParser::field(*tokens[6], 0));      // last column
    EXPECT_EQ(1, tokens[6]->values[2][0]);
    double element = 0;
    // The number starts one byte after the type code, so it is copied out instead of being read
    // through a double pointer.
    std::memcpy(&element, tokens[6]->values[2] + 1, 8);
    EXPECT_EQ(1.5, element);
    EXPECT_EQ(0xFFFE, tokens[6]->values[3][0] | tokens[6]->values[3][1] << 8); // complemented length

    // Bytes a walk must end on quickly, with its result.
    // Appended in place: joining the whole run again for each token copied
    // about 660 MB, most of this program's run under the sanitizers.
    Bytes memFuncs;
    // The run is 63,003 bytes long with the closing tInt. The tMemFunc tokens are stepped over
    // without being handed out, so the walk yields one token.
    for (int i = 0; i < 21000; ++i)
        memFuncs.insert(memFuncs.end(), {0x29, 0, 0});
    memFuncs.insert(memFuncs.end(), {0x1E, 1, 0});
    struct
    {
        const char* what;
        Bytes bytes;
        unsigned tokenLength;
        int result;
        size_t count;
    } cases[] = {
        {"truncated array constant", join({bytesOf({0x20}), Bytes(7, 0), bytesOf({3}), le16s({3}), bytesOf({1})}), 8,
         3002, 0},
        {"string longer than the bytes", join({bytesOf({0x17, 200, 0}), ascii("ab")}), 5, 3002, 0},
        {"21,000 tMemFunc", memFuncs, static_cast<unsigned>(memFuncs.size()), 1, 1},
        {"unknown extended subtype", bytesOf({0x18, 0x55, 0, 0, 0, 0}), 6, 3001, 0},
        {"choose count 65535", join({bytesOf({0x19, 0x04}), le16s({65535, 0, 0})}), 7, 3002, 0},
        {"extended block missing", join({bytesOf({0x18, 0x0C}), Bytes(4, 0)}), 6, 3002, 0},
        {"unknown code", bytesOf({0x1E, 1, 0, 0x38, 0x1E, 2, 0}), 7, 3001, 1},
        {"tokens past the bytes", bytesOf({0x24, 1}), 2, 3002, 0},
        {"nested memory areas", Bytes(), 0, 3002, 0},
    };
    // 20 tMemArea tokens, each holding the next.
    Bytes& nested = cases[8].bytes;
    // Each token is 7 bytes and its length covers everything behind it: 7 * 19 + 3 = 136 for the
    // first, 3 for the last, which holds the tInt alone.
    for (int i = 0; i < 20; ++i)
        nested = join({nested, bytesOf({0x26, 0, 0, 0, 0}), le16s({static_cast<unsigned>(7 * (19 - i) + 3)})});
    nested = join({nested, bytesOf({0x1E, 1, 0})});
    // The length is known only now, 20 * 7 + 3 = 143. The index 8 ties this to the last row of the
    // table, so a new row belongs after it or the index must change.
    cases[8].tokenLength = static_cast<unsigned>(nested.size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int result = 0;
        const std::vector<unsigned> got = codes(c.bytes, c.tokenLength, result);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.count, got.size());
    }
}

}  // namespace xl_formula_tokens_test
