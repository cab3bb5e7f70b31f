// Decoding formula token bytes into tokens and writing them back: every token
// kind's byte form and size, the parser's walk, strings, array constants,
// function tokens, malformed streams and LibreOffice's formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "engines/spreadsheet/formula/FormulaBytesReader.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/TestTools.h"

namespace formula_bytes_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

// Feeds hand-written hex streams to the formula token parser and compares the token names it
// visits, the bytes it writes back and the exception code it ends with. The usual path is reEmit:
// hex() makes the bytes, a Formula holds tokens and extra data apart, ReEmitFormula parses and
// rewrites them, and an Outcome carries the results to the checks. Where values, sizes, array
// shapes or function calls matter, a small visitor goes through Formula::Accept instead. Refused
// input is expected to end with code 22541 and good input with 0. The last test reads its records
// from a Python script's output, then reuses them cut short or with flipped bits.
typedef std::vector<unsigned char> Bytes;

// Keeps only the hex digits, so blanks and joined string literals make no difference: "1E 05 00"
// gives 1E, 05, 00. Digits pair up from the left, and an odd last digit is dropped without an
// error.
Bytes hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string toHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// What one decode and rewrite gave. After a failure, names still holds the tokens visited before
// it, while written stays an empty formula because the assignment never happens; check code before
// trusting written.
struct Outcome
{
    std::vector<std::string> names;
    Formula written;
    int code = 0;
};

// Catches the exception inside codeOf so that a failing stream becomes a code to compare. The
// names are filled through a pointer during the walk, which is why they survive a throw.
Outcome reEmit(const Bytes& tokens, const Bytes& extra, const FunctionRegistry& registry)
{
    Outcome out;
    const Formula formula(tokens, extra);
    out.code = codeOf([&] { out.written = ReEmitFormula(formula, registry, &out.names); });
    return out;
}

// Sums what the tokens say they take.
class SizeVisitor : public CommonActionTokenVisitor
{
public:
    // The parser calls this for the tokens it visits, whatever their kind. Both sizes describe the
    // form a token is written in, not the form it was read from.
    void commonAction(const FormulaToken& token) override
    {
        tokenBytes += token.byteCodeSize();
        extraBytes += token.followingDataSize();
    }
    int tokenBytes = 0;
    int extraBytes = 0;
};

// Shows the 16-bit units as hex with a blank between them, so a text with 0x416 compares as "416"
// and no character encoding gets in the way.
std::string units(const CsString& s)
{
    std::ostringstream out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out << (i ? " " : "") << std::hex << s.m_pBuffer[i];
    return out.str();
}

} // namespace

TEST(FormulaByteCodeParser, EveryTokenKindReadsWritesAndSizesItself)
{
    FunctionRegistry registry;
    // One token kind per row. A row gives writtenTokens where the writer normalises what it read:
    // tStr goes from one byte to two bytes a character, a tBool of 05 becomes 01, the argument
    // count 82 loses its top bit and becomes 2, and tArray's seven unused bytes become zero.
    struct Case
    {
        const char* tokens;
        const char* extra;
        const char* name;
        const char* writtenTokens; // null: the same bytes
    } cases[] = {
        {"01 02 00 03 00", "", "tExp", nullptr},
        {"02 02 00 03 00", "", "tTbl", nullptr},
        {"15", "", "tParen", nullptr},
        {"16", "", "tMissArg", nullptr},
        {"17 02 00 61 E9", "", "tStr", "17 02 01 61 00 E9 00"},
        {"17 01 01 16 04", "", "tStr", nullptr},
        {"17 00 00", "", "tStr", "17 00 01"},
        {"18 01 AA BB CC DD", "", "tExtended", nullptr},
        {"18 0A 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", "", "tExtended", nullptr},
        {"18 05", "", "tExtended", nullptr},
        {"19 01 00 00", "", "tAttrVolatile", nullptr},
        {"19 02 05 00", "", "tAttrIf", nullptr},
        {"19 04 02 00 04 00 08 00 0C 00", "", "tAttrChoose", nullptr},
        {"19 08 03 00", "", "tAttrSkip", nullptr},
        {"19 00 03 00", "", "tAttrSkip", "19 08 03 00"},
        {"19 10 00 00", "", "tAttrSum", nullptr},
        {"19 20 07 00", "", "tAttrAssign", nullptr},
        {"19 40 01 03", "", "tAttrSpace", nullptr},
        {"19 41 00 02", "", "tAttrSpaceVolatile", nullptr},
        {"1C 07", "", "tErr", nullptr},
        {"1D 05", "", "tBool", "1D 01"},
        {"1D 00", "", "tBool", nullptr},
        {"1E 05 00", "", "tInt", nullptr},
        {"1F 00 00 00 00 00 00 F0 3F", "", "tNum", nullptr},
        {"20 01 02 03 04 05 06 07", "01 00 00 01 00 00 00 00 00 00 F0 3F 04 01 00 00 00 00 00 00 00", "tArray",
         "60 00 00 00 00 00 00 00"},
        {"41 04 00", "", "tFunc", nullptr},
        {"22 82 04 00", "", "tFuncVar", "22 02 04 00"},
        {"23 01 00 AA BB", "", "tName", nullptr},
        {"24 01 00 02 C0", "", "tRef", nullptr},
        {"44 01 00 02 C0", "", "tRef", nullptr},
        {"64 01 00 02 3F", "", "tRef", nullptr},
        {"25 00 00 09 00 00 C0 02 C0", "", "tArea", nullptr},
        {"26 01 02 03 04 05 00", "02 00 00 00 01 00 00 00 01 00 05 00 05 00 02 00 03 00", "tMemArea", nullptr},
        {"27 01 02 03 04 05 00", "", "tMemErr", nullptr},
        {"48 01 02 03 04 05 00", "", "tMemNoMem", nullptr},
        {"29 03 00", "", "tMemFunc", nullptr},
        {"2A 01 02 03 04", "", "tRefErr", nullptr},
        {"2B 01 02 03 04 05 06 07 08", "", "tAreaErr", nullptr},
        {"2C FF FF FF FF", "", "tRefN", nullptr},
        {"6D 01 00 02 00 03 C0 04 80", "", "tAreaN", nullptr},
        {"2E 01 00", "", "tMemAreaN", nullptr},
        {"2F 01 00", "", "tMemNoMemN", nullptr},
        {"38 01 02", "", "tFuncCE", nullptr},
        {"39 01 00 02 00 AA BB", "", "tNameX", nullptr},
        {"3A 01 00 05 00 03 C0", "", "tRef3d", nullptr},
        {"5B 01 00 00 00 09 00 00 00 02 00", "", "tArea3d", nullptr},
        {"3C 01 00 01 02 03 04", "", "tRefErr3d", nullptr},
        {"3D 01 00 01 02 03 04 05 06 07 08", "", "tAreaErr3d", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tokens);
        const Bytes tokens = hex(c.tokens);
        const Bytes extra = hex(c.extra);
        // Rows with writtenTokens change on the way through, but the extra data has to come back
        // byte for byte in each row, including the 21 bytes of the array: 3 for the counts and 9
        // for each of two elements.
        const Outcome out = reEmit(tokens, extra, registry);
        ASSERT_EQ(0, out.code);
        EXPECT_EQ(std::vector<std::string>{c.name}, out.names);
        EXPECT_EQ(toHex(c.writtenTokens ? hex(c.writtenTokens) : tokens), toHex(out.written.TokenBytes()));
        EXPECT_EQ(toHex(extra), toHex(out.written.ExtraBytes()));

        SizeVisitor sizes;
        Formula(tokens, extra).Accept(sizes, registry);
        // The sizes are compared with the written bytes, not the input. "17 02 00 61 E9" is 5
        // bytes long, yet its token must report 7, the length of "17 02 01 61 00 E9 00".
        EXPECT_EQ(out.written.TokenBytes().size(), static_cast<size_t>(sizes.tokenBytes));
        EXPECT_EQ(out.written.ExtraBytes().size(), static_cast<size_t>(sizes.extraBytes));

        // Cut short anywhere, the token's data runs past the end.
        for (size_t n = 1; n < tokens.size(); ++n)
            EXPECT_EQ(22541, reEmit(Bytes(tokens.begin(), tokens.begin() + n), extra, registry).code) << n;
        // Starts at 0, unlike the token loop, because a token that needs extra data must fail
        // without any of it. An empty token stream is valid, so that loop begins with one byte.
        // Rows without extra data skip this loop.
        for (size_t n = 0; n < extra.size(); ++n)
            EXPECT_EQ(22541, reEmit(tokens, Bytes(extra.begin(), extra.begin() + n), registry).code) << n;
    }

    // Listed in the order of the type bytes from 0x03 to 0x14, since the loop below takes the name
    // at type - 3: 0x11 gives index 14, tRange. A name moved or left out shifts the ones after it.
    const char* operators[] = {"tAdd", "tSub", "tMul", "tDiv", "tPower", "tConcat", "tLT", "tLE", "tEQ",
                               "tGE", "tGT", "tNE", "tIsect", "tList", "tRange", "tUplus", "tUminus", "tPercent"};
    for (unsigned char type = 0x03; type <= 0x14; ++type)
    {
        const Outcome out = reEmit(Bytes{type}, Bytes(), registry);
        EXPECT_EQ(std::vector<std::string>{operators[type - 3]}, out.names);
        EXPECT_EQ(Bytes{type}, out.written.TokenBytes());
    }
}

TEST(FormulaByteCodeParser, WalksTheStreamInOrder)
{
    FunctionRegistry registry;
    // Empty bytes visit nothing.
    EXPECT_TRUE(reEmit(Bytes(), Bytes(), registry).names.empty());
    SizeVisitor none;
    Formula().Accept(none, registry);
    EXPECT_EQ(0, none.tokenBytes);

    // Records tInt values and puts -1 for a tAdd, so one list shows both what was visited and in
    // which order. Other token kinds are ignored.
    class IntValues : public IgnoringTokenVisitor
    {
    public:
        void visit(const tInt& token) override { values.push_back(token.value()); }
        void visit(const tAdd&) override { values.push_back(-1); }
        std::vector<int> values;
    } ints;
    Formula(hex("1E 05 00 1E 03 00 03"), Bytes()).Accept(ints, registry);
    EXPECT_EQ((std::vector<int>{5, 3, -1}), ints.values);

    // The tokens before an unknown byte are visited, nothing after it.
    Outcome out = reEmit(hex("1E 05 00 1A 1E 03 00"), Bytes(), registry);
    // The walk is not checked in advance: the visitor has already seen the first tInt when the bad
    // byte throws. A visitor with side effects must expect a partial walk.
    EXPECT_EQ(22541, out.code);
    EXPECT_EQ(std::vector<std::string>{"tInt"}, out.names);

    // An attribute of another kind is skipped whole, unvisited.
    out = reEmit(hex("19 03 AA BB 1E 03 00"), Bytes(), registry);
    EXPECT_EQ(std::vector<std::string>{"tInt"}, out.names);
    EXPECT_EQ(hex("1E 03 00"), out.written.TokenBytes());

    // Two arrays take their constants one after the other; the tokens after
    // a tMem token are parsed like any others.
    const Bytes extra = hex("00 00 00 01 00 00 00 00 00 00 F0 3F"
                            "01 00 00 02 01 00 00 61 02 02 00 01 61 00 62 00");
    // The bytes 10 00 after 29 are 16, the length of the two 8-byte array tokens behind it, and
    // those are still visited one by one. The first constant takes 12 bytes of extra data, so the
    // second starts at offset 12. Its "a" has one byte a character and must stay so, unlike the
    // text of a tStr token.
    out = reEmit(hex("29 10 00 40 00 00 00 00 00 00 00 60 00 00 00 00 00 00 00 03"), extra, registry);
    EXPECT_EQ((std::vector<std::string>{"tMemFunc", "tArray", "tArray", "tAdd"}), out.names);
    EXPECT_EQ(toHex(extra), toHex(out.written.ExtraBytes()));

    // Which type bytes are tokens.
    auto unknown = [](int b) {
        // From 0x20 on, a token has three type bytes, 0x20 apart, so the gaps repeat: 0x30 to 0x37
        // comes back as 0x50 to 0x57 and 0x70 to 0x77, and 0x3E, 0x3F as 0x5E, 0x5F and 0x7E,
        // 0x7F. Bytes from 0x80 up are no tokens either.
        return b == 0x00 || b == 0x1A || b == 0x1B || (b >= 0x30 && b <= 0x37) || b == 0x3E || b == 0x3F ||
               (b >= 0x50 && b <= 0x57) || b == 0x5E || b == 0x5F || (b >= 0x70 && b <= 0x77) || b >= 0x7E;
    };
    for (int b = 0; b < 256; ++b)
    {
        Bytes tokens = {0x1E, 0x01, 0x00, static_cast<unsigned char>(b)};
        // Pads the stream with tAdd bytes so that the token under test does not run out of data.
        // The 12 bytes of extra data given below leave room for a 1 x 1 array constant, 3 for its
        // counts and 9 for an element.
        tokens.resize(40, 0x03);
        tokens[4] = 0x08; // an attribute's kind, a string's option byte
        out = reEmit(tokens, Bytes(12, 0), registry);
        if (unknown(b))
        {
            EXPECT_EQ(22541, out.code) << b;
            // The one name is the leading tInt, which shows that the walk reached the byte under
            // test and stopped there.
            EXPECT_EQ(1u, out.names.size()) << b;
        }
        else
            EXPECT_LE(2u, out.names.size()) << b;
    }
}

TEST(FormulaTokens, StringsFromBytes)
{
    // With wideCount the character count takes two bytes instead of one; end is where reading must
    // stop. Option bit 01 means two bytes a character, 04 a four-byte size of data after the text,
    // 08 a two-byte number of four-byte runs. So "02 04 03 00 00 00 61 62 AA BB CC" ends at 1 + 1
    // + 4 + 2 + 3 = 11. With 0C only the four-byte size is read, and a count of 0 ends right after
    // the option byte.
    struct Case
    {
        const char* bytes;
        bool wideCount;
        int code;
        const char* text;
        unsigned end;
    } cases[] = {
        {"03 00 61 E9 62", false, 0, "61 e9 62", 5},
        {"02 01 16 04 2B 05", false, 0, "416 52b", 6},
        {"02 04 03 00 00 00 61 62 AA BB CC", false, 0, "61 62", 11},
        {"02 08 01 00 61 62 01 02 03 04", false, 0, "61 62", 10},
        {"02 0C 01 00 00 00 61 62 AA", false, 0, "61 62", 9},
        {"00 04", false, 0, "", 2},
        {"02 00 01 61 00 62 00", true, 0, "61 62", 7},
        {"05 00 61", false, 22541, "", 0},
        {"02 01 61 00 62", false, 22541, "", 0},
        {"02 04 FF FF FF FF 61 62", false, 22541, "", 0},
        {"01 08 FF FF 61", false, 22541, "", 0},
        {"FF FF 00 61", true, 22541, "", 0},
        {"02", false, 22541, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const Bytes bytes = hex(c.bytes);
        unsigned position = 0;
        ChAutoPtr<CsString> text;
        ASSERT_EQ(c.code, codeOf([&] { tStr::buildString(bytes, position, text, c.wideCount, false); }));
        // The position and text are not looked at after a failure, so the rows that fail leave
        // theirs at 0 and empty.
        if (c.code)
            continue;
        EXPECT_EQ(c.text, units(*text));
        EXPECT_EQ(c.end, position);
        unsigned skipped = 0;
        ChAutoPtr<CsString> none;
        // The last argument asks for skipping: the position must move exactly as far as when
        // reading, but no string is made. A difference between the two modes would put the next
        // token at the wrong place.
        tStr::buildString(bytes, skipped, none, c.wideCount, true);
        EXPECT_EQ(c.end, skipped);
        EXPECT_EQ(nullptr, none.getValue());
    }

    // No token form for a text whose count does not fit its byte.
    CsString longText;
    for (int i = 0; i < 256; ++i)
        longText.append(static_cast<unsigned short>('x'));
    // The token form counts characters in one byte, so 256 is one too many and must throw before a
    // byte is added to tokens. The array form has a two-byte count and takes the same text: 4
    // bytes of header and 512 of characters.
    Bytes tokens, extra;
    EXPECT_EQ(22541, codeOf([&] { tStr(longText).emitByteCode(tokens, extra); }));
    EXPECT_TRUE(tokens.empty());
    tStr(longText).emitArrayByteCode(extra);
    EXPECT_EQ(4u + 512u, extra.size());
    // Leaves 255 characters, the longest text the token form holds: 3 bytes of header, then 510.
    longText.erase(255);
    tStr(longText).emitByteCode(tokens, extra);
    EXPECT_EQ(3u + 510u, tokens.size());
    EXPECT_EQ(0xFF, tokens[1]);

    // Brings the text to 40,255 characters. The token cuts it to kMaxLength when it is made and
    // does not throw.
    for (int i = 0; i < 40000; ++i)
        longText.append(static_cast<unsigned short>('y'));
    EXPECT_EQ(tStr::kMaxLength, tStr(longText).text().m_ulCount);
}

TEST(FormulaTokens, ArrayConstantsKeepTheirBytes)
{
    FunctionRegistry registry;
    // Notes columns and rows per array in visiting order, as real sizes and not as the stored
    // counts less one.
    class Shapes : public IgnoringTokenVisitor
    {
    public:
        void visit(const tArray& token) override { shapes.push_back({token.columns(), token.rows()}); }
        std::vector<std::pair<unsigned, unsigned>> shapes;
    };
    const Bytes arrayToken = hex("60 00 00 00 00 00 00 00");

    // 1 x 1 "ab" as the engine writes it.
    const Bytes ab = hex("00 00 00 02 02 00 01 61 00 62 00");
    Outcome out = reEmit(arrayToken, ab, registry);
    EXPECT_EQ(ab, out.written.ExtraBytes());

    // 256 columns and 65,536 rows widen the counts; the next constant is still
    // read from the right place.
    const Bytes one = hex("00 00 00 01 00 00 00 00 00 00 F0 3F");
    // The stored counts are one less than the real ones: FF 00 00 is 256 columns by 1 row, and 00
    // FF FF is 1 column by 65,536 rows. Kept in a byte or in 16 bits, either size would wrap to 0.
    for (const char* counts : {"FF 00 00", "00 FF FF"})
    {
        SCOPED_TRACE(counts);
        const bool wide = counts[0] == 'F';
        Bytes extra = hex(counts);
        // An element of type 03 is a single byte with no data, so as many bytes as elements fill
        // the array. The constant appended next then starts at 3 + 256 = 259 in the wide case.
        extra.insert(extra.end(), wide ? 256 : 65536, 0x03);
        extra.insert(extra.end(), one.begin(), one.end());
        Bytes tokens = arrayToken;
        tokens.insert(tokens.end(), arrayToken.begin(), arrayToken.end());
        Shapes shapes;
        Formula(tokens, extra).Accept(shapes, registry);
        ASSERT_EQ(2u, shapes.shapes.size());
        EXPECT_EQ(wide ? 256u : 1u, shapes.shapes[0].first);
        EXPECT_EQ(wide ? 1u : 65536u, shapes.shapes[0].second);
        // The second array reads as one column only if the first consumed exactly its own bytes.
        EXPECT_EQ(1u, shapes.shapes[1].first);
        EXPECT_EQ(extra, reEmit(tokens, extra, registry).written.ExtraBytes());
    }
}

TEST(FormulaTokens, FunctionTokensFindTheirFunction)
{
    FunctionRegistry registry;
    class Calls : public IgnoringTokenVisitor
    {
    public:
        void visit(const tFunc& token) override { record(token.code(), token.argCount(), token.function()); }
        void visit(const tFuncVar& token) override { record(token.code(), token.argCount(), token.function()); }
        // The function pointer is used without a null check because even code 255, which has no
        // function, is expected to get an object that answers isSupported with false.
        void record(int code, int count, const BuiltInFunction* function)
        {
            codes.push_back(code);
            counts.push_back(count);
            supported.push_back(function->isSupported());
        }
        std::vector<int> codes, counts;
        std::vector<bool> supported;
    };
    Calls calls;
    // SUM by tFuncVar with flag bits, SUM by tFunc, a code nobody knows.
    Formula(hex("22 82 04 80 41 04 00 21 FF 00"), Bytes()).Accept(calls, registry);
    // The function code 04 80 loses its top bit and becomes 4, and the count 82 becomes 2.
    EXPECT_EQ((std::vector<int>{4, 4, 255}), calls.codes);
    // A tFuncVar brings its argument count along; a tFunc has none in its bytes. That count comes
    // from the registry, here the function's maximum, or kUnknownArgCount when the code is
    // unknown.
    EXPECT_EQ((std::vector<int>{2, registry.find(static_cast<ExcelFunctionCode>(4))->getMaxArgs(), kUnknownArgCount}),
              calls.counts);
    EXPECT_EQ((std::vector<bool>{true, true, false}), calls.supported);

    // Without a calculating function the table gives a fixed count.
    zvsheet::BareRegistryScope bare;
    FunctionRegistry library;
    Calls fixed;
    Formula(hex("21 13 00 21 04 00 21 41 00"), Bytes()).Accept(fixed, library);
    // These checks run only where the registry has no function of its own for the code, as
    // otherwise the count would come from that function. Codes 19 and 65 have fixed counts of 0
    // and 3; code 4 takes a varying number, so its count stays unknown.
    if (!library.find(static_cast<ExcelFunctionCode>(19))->isSupported())
    {
        EXPECT_EQ(0, fixed.counts[0]);
    }
    if (!library.find(static_cast<ExcelFunctionCode>(4))->isSupported())
    {
        EXPECT_EQ(kUnknownArgCount, fixed.counts[1]);
    }
    if (!library.find(static_cast<ExcelFunctionCode>(65))->isSupported())
    {
        EXPECT_EQ(3, fixed.counts[2]);
    }
}

TEST(FormulaByteCodeParser, MalformedStreamsFailFast)
{
    FunctionRegistry registry;
    // Announces 256 columns by 65,536 rows, over 16 million elements, with 17 bytes behind the
    // counts. The first number takes 9 of them and the second no longer fits.
    Bytes hugeArray = hex("FF FF FF");
    hugeArray.resize(20, 0x01);
    // Most rows claim far more data than follows: 65,535 jump offsets, 255 characters, 65,535
    // areas. Reading has to stop at the end of the bytes and not rely on the count.
    struct Case
    {
        Bytes tokens;
        Bytes extra;
    } cases[] = {
        {hex("19 04 FF FF 00 00"), Bytes()},
        {hex("17 FF 00 61"), Bytes()},
        {hex("17 05 01 61 00"), Bytes()},
        {hex("60 00 00 00 00 00 00 00"), hugeArray},
        {hex("1A"), Bytes()},
        {hex("26 00 00 00 00 00 00"), hex("FF FF 00 00")},
        {hex("60 00 00 00 00 00 00 00"), hex("00 00 00 02 FF FF 01")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(22541, reEmit(c.tokens, c.extra, registry).code) << toHex(c.tokens);
}

// Check: LibreOffice's formulas, decoded and written back, equal what a
// walker written from the file format's description makes of them; cut short
// or damaged they decode or fail with 22541.
TEST(FormulaByteCodeParser, LibreOfficeFormulasRoundTrip)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvformula");
    const std::string outPath = dir + "/records.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) +
                                                    "/engines/spreadsheet/formula/tests/formula_records.py",
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/formulas.xls"},
                                    outPath, 120));
    std::ifstream in(outPath);
    std::string line;
    FunctionRegistry registry;
    std::vector<Bytes> streams;
    std::set<std::string> kinds;
    while (std::getline(in, line))
    {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        // The five fields are the record kind, its bytes, the expected names, tokens and extra
        // data. Splitting yields no field after a final tab, so a formula without extra data comes
        // out one short; the resize restores it as empty and keeps fields[4] valid.
        fields.resize(5);
        SCOPED_TRACE(line);
        const Bytes record = hex(fields[1]);
        streams.push_back(record);
        kinds.insert(fields[0]);
        const FormulaBytesReport report = ReadFormulaBytes(record.data(), record.size(), registry);
        std::string names;
        for (const std::string& n : report.tokenNames)
            names += (names.empty() ? "" : ",") + n;
        EXPECT_EQ(fields[2], names);
        EXPECT_EQ(fields[3], toHex(report.written.TokenBytes()));
        EXPECT_EQ(fields[4], toHex(report.written.ExtraBytes()));
    }
    // Also catches a script that wrote nothing, since the loop above would then pass without
    // checking a single record.
    EXPECT_EQ((std::set<std::string>{"ARRAY", "FORMULA", "SHRFMLA"}), kinds);

    // The fixed seed gives the same damaged records in each run, so a failure can be repeated.
    std::mt19937 random(41);
    // Either outcome is fine for damaged bytes, as long as no other code comes out. The bytes go
    // into the message because the loops name no case.
    auto tryBytes = [&](const Bytes& bytes) {
        const int code = codeOf([&] { ReadFormulaBytes(bytes.data(), bytes.size(), registry); });
        EXPECT_TRUE(code == 0 || code == 22541) << toHex(bytes) << " " << code;
    };
    for (const Bytes& stream : streams)
        for (size_t n = 0; n < stream.size(); ++n)
        {
            Bytes cut(stream.begin(), stream.begin() + n);
            tryBytes(cut);
            // The same cut with its token count kept within the bytes.
            if (n >= 2)
            {
                // The record starts with its token length, low byte first. Cut to 5 bytes, a
                // record that claims 11 now claims min(11, 3) = 3, so parsing gets past the length
                // and meets the cut inside a token.
                const unsigned count = std::min<unsigned>(cut[0] | (cut[1] << 8), static_cast<unsigned>(n - 2));
                cut[0] = static_cast<unsigned char>(count);
                cut[1] = static_cast<unsigned char>(count >> 8);
                tryBytes(cut);
            }
        }
    for (int i = 0; i < 10000; ++i)
    {
        Bytes damaged = streams[random() % streams.size()];
        // Flips one to three bits, none in the first two bytes, so the token length stays right
        // and the damage reaches the tokens or extra data. The records must be longer than two
        // bytes, or the remainder below would divide by zero.
        const int flips = 1 + random() % 3;
        for (int f = 0; f < flips; ++f)
            damaged[2 + random() % (damaged.size() - 2)] ^= static_cast<unsigned char>(1u << (random() % 8));
        tryBytes(damaged);
    }
}

}  // namespace formula_bytes_test
