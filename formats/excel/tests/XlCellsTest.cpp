// Cells, cell records, RK numbers, formula records, rows, row blocks and
// the model object factory.
#include "formats/excel/XlBof.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace xl_cells_test {

using namespace xltest;

namespace {

// Reads the first record of the stream the way the parser does: header first, then the factory
// picks the class from the header, then accept fills the fields. A class other than R is reported
// as a test failure and gives an empty pointer. The version goes into the header and can change
// the layout read, as the INDEX case with version 8 shows.
template <class R>
std::unique_ptr<R> readAs(const Bytes& stream, unsigned char version = 9)
{
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, version);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    r->accept(p);
    R* typed = dynamic_cast<R*>(r.get());
    EXPECT_NE(nullptr, typed);
    // Ownership moves from the base pointer to the typed one, so the record must be released here
    // or two owners would delete it.
    r.release();
    return std::unique_ptr<R>(typed);
}

// Gives the bit pattern of a double. Comparing patterns tells -0.0 from 0.0, which == calls equal,
// and lets a NaN match itself, which == never does.
uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

TEST(XlRkTest, DecodeAndEncode)
{
    // Bit 0 of an RK means divide by 100 and bit 1 means a signed 30-bit integer in the upper
    // bits; without bit 1 the upper 30 bits are the top of a double. So 0x327 is 807, 807 >> 2 is
    // 201, both flags are set, and the value is 201 / 100 = 2.01.
    struct Decode
    {
        uint32_t rk;
        double value;
    } decodes[] = {{2, 0.0}, {0x3FF00000, 1.0}, {0x3FF00001, 0.01}, {0xFFFFFFFE, -1.0}, {0x327, 2.01}};
    for (const Decode& d : decodes)
        EXPECT_EQ(d.value, XlRk::decode(static_cast<int32_t>(d.rk))) << std::hex << d.rk;

    // The cases sit on the borders between the forms. 536870912 is 2^29, one too large for the
    // signed 30-bit integer, yet it fits as the top of a double. 2097153 has too many significant
    // bits for that, so it goes out as an integer. 536870913 fits neither form and gives 1, the
    // answer for "no RK possible". -0.0 needs the double form because an integer would lose the
    // sign.
    struct Encode
    {
        double value;
        uint32_t rk;
    } encodes[] = {
        {1.0, 0x3FF00000},
        {3.0, 0x40080000},
        {0.0, 0},
        {1.25, 0x3FF40000},
        {536870912.0, 0x41C00000},
        {2097153.0, (2097153u << 2) | 2},
        {-2097153.0, static_cast<uint32_t>(-2097153 * 4) | 2},
        {1.01, 0x40594001},
        {20971.53, 0x00800007},
        {536870913.0, 1},
        {0.29, 0x403D0001}, // 29 / 100, not 28 / 100
        {-0.0, 0x80000000},
    };
    for (const Encode& e : encodes)
        EXPECT_EQ(e.rk, static_cast<uint32_t>(XlRk::encode(e.value))) << e.value;
    EXPECT_EQ(28.0, XlRk::round(28.999));

    // Whatever encode answers decodes to the very same number.
    std::mt19937_64 rng(30);
    // Counts the values that had an RK form, so that the loop can't pass by having encode refuse
    // nearly everything.
    int forms = 0;
    for (int i = 0; i < 200000; ++i)
    {
        double v;
        switch (i % 4)
        {
        // Raw random bits reach NaNs, infinities and denormals; few of these fit an RK, but any
        // that is encoded must come back bit for bit.
        case 0:
        {
            const uint64_t b = rng();
            std::memcpy(&v, &b, 8);
            break;
        }
        // Whole cents between -10000000.00 and 9999999.99, which exercise the divide-by-100 forms
        // and their rounding.
        case 1:
            v = static_cast<double>(static_cast<int64_t>(rng() % 2000000000) - 1000000000) / 100.0;
            break;
        // The arithmetic shift leaves a signed 30-bit integer, exactly the range of the integer
        // form.
        case 2:
            v = static_cast<double>(static_cast<int32_t>(rng()) >> 2);
            break;
        // Short mantissas scaled by powers of two from 2^-20 to 2^19, which suit the truncated
        // double form.
        default:
            v = std::ldexp(static_cast<double>(rng() % 1000), static_cast<int>(rng() % 40) - 20);
            break;
        }
        const long rk = XlRk::encode(v);
        // The answer 1 means that the number has no RK form and must not be decoded: as an RK it
        // would read as 0.0 / 100.
        if (rk == 1)
            continue;
        ++forms;
        ASSERT_EQ(bits(v), bits(XlRk::decode(rk))) << v;
    }
    // The 30-bit integers alone make up 50000 of the 200000 values, so passing needs other kinds
    // to be encoded too.
    EXPECT_GT(forms, 50000);
    // Multiplying such numbers by 100 may land just beside the integer: 0.29 * 100 is slightly
    // below 29. Encode has to round and still return the same double.
    for (double v : {0.29, 0.57, 1.15, 20971.53})
        ASSERT_EQ(bits(v), bits(XlRk::decode(XlRk::encode(v)))) << v;
}

TEST(XlRkTest, DecodeAgreesWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string out = zvtest::makeTempDir("zv-xlrk") + "/rk.bin";
    const std::string log = out + ".log";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_xlrd.py",
                                     "rk", out, "1000000"},
                                    log));
    std::ifstream f(out, std::ios::binary);
    // Each entry is 4 bytes of RK followed by 8 bytes of the expected double, packed without
    // padding, hence the two memcpy calls rather than a struct.
    unsigned char pair[12];
    long n = 0;
    while (f.read(reinterpret_cast<char*>(pair), 12))
    {
        uint32_t rk;
        double want;
        std::memcpy(&rk, pair, 4);
        std::memcpy(&want, pair + 4, 8);
        const double got = XlRk::decode(static_cast<int32_t>(rk));
        // Any two NaNs count as equal here, since their payload bits may differ between the two
        // decoders; everything else must match bit for bit.
        ASSERT_TRUE(bits(got) == bits(want) || (std::isnan(got) && std::isnan(want))) << std::hex << rk;
        ++n;
    }
    // An empty or cut-off file would leave the loop early without a failed comparison, so the
    // number of pairs is checked as well.
    EXPECT_EQ(1000006, n);
}

TEST(XlCellTest, OneKindAtATimeAndTheFormulaApart)
{
    XlCell c;
    EXPECT_EQ(255, c.row);
    EXPECT_EQ(-1, c.column);
    EXPECT_EQ(-1, c.xf);
    EXPECT_EQ(XlErrorNone, c.error);
    // The cell takes over the string and the formula info, so the test never deletes them.
    XlString* s = new XlString();
    s->setString("x");
    c.takeString(s);
    c.takeFormulaInfo(new XlFormulaInfo());
    c.setNumber(2.5); // frees the string
    EXPECT_EQ(XlCell::kNumber, c.kind);
    EXPECT_EQ(nullptr, c.string);
    ASSERT_NE(nullptr, c.formula);
    XlString* t = new XlString();
    c.takeString(t);
    EXPECT_NE(nullptr, c.formula); // the formula stays
    // Switching to another kind clears the value of the former one: number falls back to 0.0 here,
    // and setBoolean below puts the error back to XlErrorNone.
    c.setError(XlErrorRef);
    EXPECT_EQ(XlCell::kError, c.kind);
    EXPECT_EQ(0.0, c.number);
    c.setBoolean(true);
    EXPECT_EQ(1, c.boolean);
    EXPECT_EQ(XlErrorNone, c.error);
    // Dropping the formula leaves the value alone, the reverse of the setters above, which change
    // the value and keep the formula.
    c.resetFormula();
    EXPECT_EQ(nullptr, c.formula);
    EXPECT_EQ(XlCell::kBoolean, c.kind);
}

TEST(XlCellRecords, RoundTripsAndCounts)
{
    // BLANK, NUMBER, BOOLERR, RK, MULRK, MULBLANK, LABEL read and written
    // back unchanged.
    Bytes mulrk = {3, 0, 1, 0};
    // A MULRK body is row, first column, then 6 bytes per cell (format index and RK), then the
    // last column. Two cells from column 1 must therefore end with last column 2.
    put16(mulrk, 15);
    put32(mulrk, 0x3FF00000);
    put16(mulrk, 16);
    put32(mulrk, 0x327);
    put16(mulrk, 2);
    const Bytes cases[] = {
        record(0x0201, {1, 0, 2, 0, 15, 0}),
        record(0x0203, {1, 0, 2, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
        record(0x0205, {1, 0, 2, 0, 15, 0, 0x17, 1}),
        record(0x027E, {1, 0, 2, 0, 15, 0, 0x27, 3, 0, 0}),
        record(0x00BD, mulrk),
        record(0x00BE, {4, 0, 1, 0, 15, 0, 16, 0, 17, 0, 3, 0}),
        record(0x0204, {1, 0, 2, 0, 15, 0, 3, 0, 0, 'a', 'b', 'c'}),
        record(0x0208, {5, 0, 1, 0, 3, 0, 0x2C, 0x01, 0, 0, 0, 0, 0x62, 0x01, 0x0F, 0x10}),
        record(0x00D7, {0x10, 0, 0, 0, 4, 0, 20, 0}),
        record(0x0200, {0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 3, 0, 0, 0}),
        record(0x0236, {1, 0, 2, 0, 3, 4, 0x0D, 0, 1, 0, 2, 0, 3, 0, 4, 0}),
        // LibreOffice writes TABLE with two more bytes; they come back too.
        record(0x0236, {1, 0, 3, 0, 6, 6, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    for (const Bytes& c : cases)
    {
        SsrwOOVectorStream in(c);
        // The outcome is only checked inside the callback, so the count proves that it ran, and
        // exactly once for the one record.
        int n = 0;
        XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& r) {
            ++n;
            EXPECT_EQ(XlWalkedRecord::kSame, r.outcome) << std::hex << r.id;
        });
        EXPECT_EQ(1, n);
    }
    std::unique_ptr<XlMulRk> m = readAs<XlMulRk>(record(0x00BD, mulrk));
    ASSERT_EQ(2u, m->count);
    EXPECT_EQ(2.01, XlRk::decode(m->rks[1]));
    // Last column 0 is one before first column 1, which is the consistent way to state no cells:
    // the count is 0 and no array is allocated.
    std::unique_ptr<XlMulRk> none = readAs<XlMulRk>(record(0x00BD, {3, 0, 1, 0, 0, 0}));
    EXPECT_EQ(0u, none->count);
    EXPECT_EQ(nullptr, none->rks);
    std::unique_ptr<XlBoolErr> b = readAs<XlBoolErr>(record(0x0205, {1, 0, 2, 0, 15, 0, 1, 2}));
    EXPECT_EQ(0, b->isError); // only 1 marks an error
    std::unique_ptr<XlLabel> l = readAs<XlLabel>(record(0x0204, {1, 0, 2, 0, 15, 0, 3, 0, 0, 'a', 'b', 'c'}));
    ASSERT_NE(nullptr, l->text);
    EXPECT_EQ(3u, l->text->text.m_length);
    // 6 bytes of cell address and format, 2 of character count, 1 flag byte and 3 characters.
    // Without a text the flag byte goes too, which leaves 8.
    EXPECT_EQ(12, l->getPersistLength());
    XlLabel empty;
    EXPECT_EQ(8, empty.getPersistLength());
    // First row 10 with row limit 4 is an impossible range; reading lifts the limit to one past
    // the first row, 11.
    std::unique_ptr<XlDimensions> d =
        readAs<XlDimensions>(record(0x0200, {10, 0, 0, 0, 4, 0, 0, 0, 1, 0, 3, 0, 0, 0}));
    EXPECT_EQ(11, d->rowLimit);
    std::unique_ptr<XlDimensions> last =
        readAs<XlDimensions>(record(0x0200, {0xFE, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0, 3, 0, 0, 0}));
    EXPECT_EQ(65536, last->rowLimit); // the limit after row 65535 stays 32-bit
    EXPECT_EQ(Bytes({0x00, 0x02, 14, 0, 0xFE, 0xFF, 0, 0, 0, 0, 1, 0, 1, 0, 3, 0, 0, 0}), written(*last));
}

TEST(XlCellRecords, NormalisedFields)
{
    // ROW: reserved words written 0, option bit 8 set.
    std::unique_ptr<XlRow> row =
        readAs<XlRow>(record(0x0208, {5, 0, 1, 0, 3, 0, 0x2C, 0x01, 7, 7, 9, 9, 0x42, 0x00, 0x0F, 0x00}));
    // The option byte 0x42 holds the outline level in its low three bits (2) and the custom height
    // flag in bit 6.
    EXPECT_EQ(1, row->customHeight);
    EXPECT_EQ(2, row->outlineLevel);
    EXPECT_EQ(0x012C, row->height);
    Bytes w = written(*row);
    // Offset 12 is the 4-byte record header plus 8 bytes of body; the range covers the two
    // reserved words, read as 7, 7, 9, 9, and the option word, where 0x0042 becomes 0x0142.
    EXPECT_EQ(Bytes({0, 0, 0, 0, 0x42, 0x01}), Bytes(w.begin() + 12, w.begin() + 18));
    // INDEX: 0 where DEFCOLWIDTH stood; the BIFF5 layout reads 16-bit rows.
    Bytes index = {0, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0x33, 0x33, 0, 0};
    put32(index, 0x1234);
    std::unique_ptr<XlIndex> ix = readAs<XlIndex>(record(0x020B, index));
    // The body is 20 bytes: 16 fixed ones and one 4-byte offset, so the count follows from the
    // length.
    ASSERT_EQ(1u, ix->count);
    w = written(*ix);
    EXPECT_EQ(0, w[16]);
    std::unique_ptr<XlIndex> old = readAs<XlIndex>(record(0x020B, {0, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0}), 8);
    EXPECT_EQ(9, old->rowLimit);
    EXPECT_EQ(0u, old->count);
    XlIndex fresh;
    fresh.count = 2;
    w = written(fresh);
    EXPECT_EQ(4u + 16u + 8u, w.size()); // offsets not held are written as 0
}

TEST(XlCellRecords, BadCountsEndWith3002)
{
    // The token size field says 9, but only 3 token bytes follow it in the body.
    Bytes formula = {1, 0, 2, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 9, 0, 0x1E, 1, 0};
    // Each stream is damaged in its length or in a count that disagrees with it. In the second
    // MULRK, for example, one cell from column 2 can only end at column 2, not 9.
    struct Case
    {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"MULRK of length 5", record(0x00BD, {1, 0, 2, 0, 3})},
        {"MULRK with a wrong last column", record(0x00BD, {1, 0, 2, 0, 15, 0, 0, 0, 0xF0, 0x3F, 9, 0})},
        {"MULBLANK with a wrong last column", record(0x00BE, {1, 0, 2, 0, 15, 0, 7, 0})},
        {"FORMULA with cce past the body", record(0x0006, formula)},
        {"FORMULA with a negative cce", record(0x0006, {1, 0, 2, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0,
                                                        0, 0, 0xFF, 0xFF})},
        {"INDEX of 10 bytes", record(0x020B, Bytes(10, 0))},
        {"DBCELL of 2 bytes", record(0x00D7, {1, 2})},
        {"LABEL of 256 characters", record(0x0204, {1, 0, 2, 0, 15, 0, 0, 1, 0})},
        {"BLANK of 4 bytes", record(0x0201, {1, 0, 2, 0})},
    };
    for (const Case& c : cases)
    {
        SsrwOOVectorStream in(c.stream);
        // The callback has nothing to do: damage is reported through the status and code of the
        // walk, not as an exception to the caller.
        const XlWalkResult r = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
        EXPECT_EQ(XlWalkResult::kDamaged, r.status) << c.what;
        EXPECT_EQ(3002, r.code) << c.what;
    }
}

TEST(XlFormulaTest, ResultsAndLongTokens)
{
    // The 8 result bytes are a plain double unless the top 16 bits are 0xFFFF; then the low byte
    // selects the kind: 0 string, 1 boolean, 2 error, 3 empty. An unknown selector such as 5 is
    // taken as boolean.
    struct Result
    {
        uint64_t bytes;
        int32_t kind;
    } results[] = {
        {0x0000000000000000ull, XlFormula::kResultNumber}, {0xFFFF000000000003ull, XlFormula::kResultEmpty},
        {0xFFFF000000170002ull, XlFormula::kResultError},  {0xFFFF000000010001ull, XlFormula::kResultBoolean},
        {0xFFFF000000000005ull, XlFormula::kResultBoolean}, {0xFFFF000000000000ull, XlFormula::kResultString},
    };
    for (const Result& r : results)
    {
        XlFormula f;
        f.setEncodedResult(r.bytes);
        EXPECT_EQ(r.kind, f.resultKind) << std::hex << r.bytes;
    }
    XlFormula f;
    f.setErrorResult(XlErrorRef);
    EXPECT_EQ(XlErrorRef, f.getErrorResult());
    // Setting another kind of result must also hide the earlier error, which getErrorResult then
    // reports as XlErrorNone.
    f.setEmptyResult();
    EXPECT_EQ(XlFormula::kResultEmpty, f.resultKind);
    EXPECT_EQ(XlErrorNone, f.getErrorResult());
    f.setBooleanResult(true);
    EXPECT_TRUE(f.getBooleanResult());

    // 9000 token bytes: FORMULA of 8224 and a CONTINUE; read back whole,
    // the stream left at the next record.
    XlFormula big;
    unsigned char* tokens = new unsigned char[9000];
    for (int i = 0; i < 9000; ++i)
        tokens[i] = static_cast<unsigned char>(i * 7);
    big.setFormula(tokens, 9000);
    // cce is smaller than the 9000 bytes held. The 1000 bytes behind it must survive too, so the
    // length read back has to come from the record bodies and not from cce.
    big.cce = 8000;
    big.row = 4;
    big.setNumberResult(2.5);
    big.clearErrors = 1;
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    big.accept(w);
    XlEof eof;
    eof.accept(w);
    const Bytes b = out.bytes();
    // FORMULA has 22 fixed bytes before its tokens, so 9022 in all, plus a 4-byte header each for
    // FORMULA, CONTINUE and the empty EOF. The CONTINUE header starts at 4 + 8224 = 8228.
    ASSERT_EQ(4u + 9022u + 4u + 4u, b.size());
    EXPECT_EQ(8224, b[2] | b[3] << 8);
    EXPECT_EQ(0x3C, b[8228]);
    EXPECT_EQ(9022 - 8224, b[8230] | b[8231] << 8);
    SsrwOOVectorStream in(b);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    XlFormula back(h);
    back.accept(p);
    ASSERT_EQ(9000u, back.tokenLength);
    EXPECT_EQ(0, std::memcmp(tokens, back.tokens, 9000));
    EXPECT_EQ(2.5, back.getNumberResult());
    EXPECT_EQ(1, back.clearErrors);
    // Reading EOF next proves that the parser consumed the CONTINUE; otherwise this header would
    // be 0x003C.
    p.getHeader(h, 9);
    EXPECT_EQ(0x000A, h.type);

    XlFormulaInfo info;
    // The first token byte decides the base kind: 0x01 points to a shared or array formula, 0x02
    // to a table.
    info.takeFormula(new unsigned char[5]{0x01, 0, 0, 0, 0}, 5, 5);
    EXPECT_EQ(XlFormulaInfo::kSharedOrArray, info.baseKind);
    info.takeFormula(new unsigned char[5]{0x02, 0, 0, 0, 0}, 5, 5);
    EXPECT_EQ(XlFormulaInfo::kTable, info.baseKind);
    info.reset();
    EXPECT_EQ(-1, info.cce);
    // giveUpFormula makes the record let go of the tokens without freeing them, so the pointer is
    // saved first and the test deletes the array itself.
    unsigned char* kept = big.tokens;
    big.giveUpFormula();
    EXPECT_EQ(-1, big.cce);
    delete[] kept;
}

TEST(XlFormulaTest, StringRecords)
{
    XlFmlaString abc;
    XlString* s = new XlString();
    s->setString("abc");
    abc.setString(s);
    // 2 bytes of count, 1 flag byte and 3 characters; with no string only the zero count is
    // written, without a flag byte.
    EXPECT_EQ(6ul, abc.getPersistLength());
    XlFmlaString none;
    EXPECT_EQ(2ul, none.getPersistLength());
    EXPECT_EQ(Bytes({0x07, 0x02, 2, 0, 0, 0}), written(none));

    XlFmlaString big;
    XlString* t = new XlString();
    t->setString(std::string(10000, 'z').c_str());
    big.setString(t);
    const Bytes b = written(big);
    EXPECT_EQ(8224, b[2] | b[3] << 8);
    EXPECT_EQ(0x3C, b[8228]);
    std::unique_ptr<XlFmlaString> back = readAs<XlFmlaString>(b);
    ASSERT_NE(nullptr, back->string);
    EXPECT_EQ(10000u, back->string->text.m_length);
    // After reading, the header length spans everything behind the first header, the CONTINUE
    // header included, and no longer the 8224 stored in the stream.
    EXPECT_EQ(b.size() - 4, back->getHeader()->length);
}

TEST(XlBaseFormulaTableTest, SlotsAreReused)
{
    XlBaseFormulaTable t;
    // Builds a shared formula record for the table to own; cce carries the row number merely to
    // make the records distinct.
    auto shr = [](int row) {
        XlHeader h(0x04BC, 10, 9);
        XlShrFmla* r = new XlShrFmla(h);
        r->cce = static_cast<int16_t>(row);
        return r;
    };
    t.add(shr(0), 0, 0);
    t.add(shr(1), 1, 0);
    t.add(shr(2), 2, 0);
    // Removing the middle entry leaves a hole at slot 1. The next add fills it, and the first free
    // slot then jumps to 3, so the other entries keep their index.
    t.remove(1, 0);
    EXPECT_EQ(1u, t.getFirstFreeSlot());
    t.add(shr(7), 7, 1);
    EXPECT_EQ(1, t.locate(7, 1));
    EXPECT_EQ(3u, t.getFirstFreeSlot());
    EXPECT_EQ(nullptr, t.base(1, 0));
    XlHeader lh(0x0204, 8, 9);
    // This record lives on the stack, so the table must refuse it with 8000 before taking
    // ownership; deleting it would be an error.
    XlLabel label(lh);
    EXPECT_EQ(8000, codeOf([&] { t.add(&label, 0, 0); }));
    EXPECT_EQ(8000, codeOf([&] { t.add(nullptr, 0, 0); }));
}

// Makes a blank cell on the heap. A takeCell that succeeds takes it over; otherwise the caller
// still holds it.
XlCell* cellAt(uint16_t row, int16_t column)
{
    XlCell* c = new XlCell();
    c->row = row;
    c->column = column;
    c->setBlank();
    return c;
}

// Makes a row that is ready for cells. The initialised flag has to be set by hand along with the
// number, because takeCell on a row without it ends with 1003.
XlCellRow* rowNumbered(uint16_t n)
{
    XlObjectFactory f;
    XlCellRow* r = static_cast<XlCellRow*>(f.createObject(kXlCellRow));
    r->properties->row = n;
    r->properties->initialised = 1;
    return r;
}

TEST(XlRowsTest, RowsKeepCellsSortedAndBlocksKeepRows)
{
    XlCellRow uninit;
    EXPECT_EQ(1003, codeOf([&] { uninit.takeCell(cellAt(0, 0)); }));
    std::unique_ptr<XlCellRow> row(rowNumbered(3));
    EXPECT_EQ(-1, row->getMaxColumn());
    EXPECT_EQ(1004, codeOf([&] { row->takeCell(cellAt(4, 0)); }));
    // The second cell for column 2 replaces the first, so four calls leave three cells, in column
    // order 2, 5, 9; the column limit is one past the last, 10.
    for (int16_t c : {5, 2, 9, 2})
        row->takeCell(cellAt(3, c));
    ASSERT_EQ(3u, row->cells.m_count);
    EXPECT_EQ(2, row->cells[0]->column);
    EXPECT_EQ(9, row->cells[2]->column);
    EXPECT_EQ(2, row->properties->firstColumn); // the first cell held
    EXPECT_EQ(10, row->properties->columnLimit);

    XlRowBlock block;
    EXPECT_EQ(1003, codeOf([&] { block.getMinRow(); }));
    EXPECT_EQ(1003, codeOf([&] { block.takeRow(nullptr); }));
    // Rows arrive unordered and 7 comes twice; the block sorts them and keeps one row per number,
    // leaving 3, 5, 7.
    for (uint16_t n : {7, 3, 7, 5})
        block.takeRow(rowNumbered(n));
    ASSERT_EQ(3u, block.getRowCount());
    EXPECT_EQ(3, block.getMinRow());
    EXPECT_EQ(7, block.getMaxRow());

    // Cells outside the block stay with the caller; a row the block lacks
    // inside its range is made.
    std::unique_ptr<XlCell> outside(cellAt(2, 0));
    EXPECT_FALSE(block.takeCell(outside.get()));
    std::unique_ptr<XlCell> after(cellAt(8, 0));
    EXPECT_FALSE(block.takeCell(after.get()));
    EXPECT_TRUE(block.takeCell(cellAt(4, 1)));
    ASSERT_EQ(4u, block.getRowCount());
    EXPECT_EQ(4, block.rows[1]->properties->row);
    EXPECT_EQ(1u, block.rows[1]->cells.m_count);
    // The column is derived from the number of cells already in row 3, so each cell for that row
    // gets a new column (10, 11, 12) and none replaces another.
    for (uint16_t r : {3, 3, 4, 5, 7, 3})
        EXPECT_TRUE(block.takeCell(cellAt(r, static_cast<int16_t>(block.rows[0]->cells.m_count + 10))));
    EXPECT_EQ(3u, block.rows[0]->cells.m_count);
    block.reset();
    EXPECT_EQ(0u, block.getRowCount());
}

TEST(XlObjectFactoryTest, KindsAndTheOfficeArtFactory)
{
    // The table mixes kinds the factory can make with ones it can't; for the latter it answers
    // with a null pointer instead of throwing.
    XlObjectFactory f;
    struct Kind
    {
        unsigned kind;
        bool made;
    } kinds[] = {{1, true}, {3, true}, {5, true}, {25, true}, {26, true}, {35, true}, {43, true}, {44, true}, {46, true}, {51, false}, {58, false},
                 {0xFFFFFFFF, false}};
    for (const Kind& k : kinds)
    {
        std::unique_ptr<XlObject> o(f.createObject(static_cast<XlObjectEnum>(k.kind)));
        EXPECT_EQ(k.made, o != nullptr) << k.kind;
    }
    std::unique_ptr<XlObject> row(f.createObject(kXlCellRow));
    // A row from the factory already has its properties object, which rowNumbered relies on when
    // it sets the number.
    ASSERT_NE(nullptr, static_cast<XlCellRow*>(row.get())->properties);
    std::unique_ptr<XlObject> props(f.createObject(kXlRowProperties));
    EXPECT_EQ(15, static_cast<XlRowProperties*>(props.get())->xf);
    EXPECT_EQ(1, static_cast<XlRowProperties*>(props.get())->defaultHeight);

    // The factory hands out the same drawing object factory on every call and keeps ownership, so
    // the test does not delete it.
    EshObjectFactory* a = f.getEshObjectFactory();
    EXPECT_EQ(a, f.getEshObjectFactory());
    EXPECT_NE(nullptr, dynamic_cast<XlEshObjectFactory*>(a));
}

} // namespace

}  // namespace xl_cells_test
