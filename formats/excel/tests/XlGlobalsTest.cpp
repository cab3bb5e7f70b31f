// Workbook-globals records and their tables: names, external references and
// link tables, workbook settings, windows and phonetic settings, read and
// written byte for byte, their defaults and their failures.
#include "formats/excel/XlDocumentPresentation.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xltest;

namespace {

// The characters alone, one byte each, with neither a count nor a flag byte. Fields whose length
// is stored elsewhere in the record use it.
Bytes text8(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A string with a 16-bit count, 8-bit characters.
Bytes str16(const std::string& s)
{
    Bytes b;
    put16(b, static_cast<unsigned>(s.size()));
    // The flag byte 0 says that the characters take one byte each, so "ab" becomes 02 00 00 61 62.
    b.push_back(0);
    Bytes t = text8(s);
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    return join(parts);
}

// Reads one record through the factory and the parser. Errors are left to pass through, so that
// codeOf can pick up their codes.
std::unique_ptr<XlRecord> readOne(const Bytes& bytes, unsigned char version = 9)
{
    SsrwOOVectorStream in(bytes);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, version);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    r->accept(p);
    // Whatever the body held, the parser has to end exactly behind the record, or the next header
    // would be read from the wrong place.
    EXPECT_EQ(4 + r->getHeader()->length, in.getPos());
    return r;
}

// Returns header and body. Where the tests build a record by hand, several set the header's length
// from getPersistLength first, because the length written comes from the header.
Bytes writeOne(XlRecord& r)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    r.accept(w);
    return out.bytes();
}

// Narrows each character to one byte, which is enough for the 8-bit texts used here.
std::string textOf(const OcText& t)
{
    std::string s;
    for (uint32_t i = 0; i < t.m_length; ++i)
        s += static_cast<char>(t.getCharacter(i));
    return s;
}

// The string is made with new for the setters that take it over, and the caller does not delete
// it.
XlString* makeString(const std::string& s)
{
    XlString* x = new XlString();
    x->setString(s.c_str());
    return x;
}

// A NAME body: options, key, name length, cce, two sheet words, four text
// lengths, then the rest.
Bytes nameBody(unsigned options, unsigned nameLength, unsigned cce, unsigned itab, const Bytes& lengths,
               const Bytes& rest)
{
    // The part before the rest is 14 bytes: 2 for the options, 1 for the key, 1 for the name
    // length, 2 for the cce, 4 for the sheet words and 4 for the text lengths.
    Bytes b;
    put16(b, options);
    b.push_back(0);
    b.push_back(static_cast<unsigned char>(nameLength));
    put16(b, cce);
    // The first sheet word stays 0. The second one is what the record gives back as sheetIndex.
    put16(b, 0);
    put16(b, itab);
    b.insert(b.end(), lengths.begin(), lengths.end());
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// The five cached values of a CRN as the published layout has them: a number,
// a string, a boolean, an error and a nil.
Bytes fiveValues()
{
    // Each value is a type byte and 8 bytes of data, except the string, which is as long as its
    // text needs. The number is 1.0 as a little-endian double, and the five values take 9 + 6 + 27
    // = 42 bytes.
    Bytes b = {0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    Bytes s = cat({{0x02}, str16("ab")});
    Bytes rest = {0x04, 1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    return cat({b, s, rest});
}

TEST(XlGlobals, RecordsReadAndWriteBack)
{
    struct Case
    {
        const char* what;
        unsigned id;
        Bytes body;
        Bytes written{}; // empty: the body itself
    };
    // The body of a WRITEACCESS is 112 bytes: 3 for count and flag, 3 for the name, and 106 spaces
    // to fill it.
    const Bytes padding(106, 0x20);
    // The rows with a second body show which bits survive a round trip. The options 0xE001 come
    // back as 0x0001, the BOOKBOOL word 0x010F as 0x000D, and the WINDOW1 flags 0xFFFF as 0x003B.
    // The other rows must come back unchanged.
    const Case cases[] = {
        {"built-in Print_Area", 0x0018,
         nameBody(0x0020, 1, 11, 1, {0, 0, 0, 0}, {0, 6, 0x3B, 0, 0, 0, 0, 5, 0, 0, 0, 2, 0})},
        {"user name with trailing data", 0x0018,
         nameBody(0x0000, 4, 3, 0, {0, 0, 0, 0}, cat({{0}, text8("Rate"), {0x1E, 5, 0, 0xAA, 0xBB}}))},
        {"name with description and status text", 0x0018,
         nameBody(0x0000, 1, 3, 0, {0, 2, 0, 3}, cat({{0}, text8("N"), {0x1E, 1, 0}, {0}, text8("de"), {0},
                                                       text8("sta")}))},
        {"name option bits 13-15 dropped", 0x0018, nameBody(0xE001, 1, 0, 0, {0, 0, 0, 0}, {0, 'x'}),
         nameBody(0x0001, 1, 0, 0, {0, 0, 0, 0}, {0, 'x'})},
        {"SUPBOOK this workbook", 0x01AE, {3, 0, 1, 4}},
        {"SUPBOOK add-in", 0x01AE, {1, 0, 1, 0x3A}},
        {"SUPBOOK DDE", 0x01AE, cat({{0, 0}, str16("dde|topic")})},
        {"SUPBOOK external", 0x01AE, cat({{2, 0}, str16("\x01" "book.xls"), str16("One"), str16("Two")})},
        {"EXTERNSHEET", 0x0017, {2, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0xFE, 0xFF, 0xFE, 0xFF}},
        {"EXTERNNAME defined name", 0x0023, cat({{0, 0, 1, 0, 0, 0, 3, 0}, text8("abc"), {2, 0, 0x1C, 0x17}})},
        {"EXTERNNAME DDE with values", 0x0023,
         cat({{0x02, 0, 0, 0, 0, 0, 1, 0, 'v', 1, 0, 0}, {0x01, 0, 0, 0, 0, 0, 0, 0x00, 0x40},
              {0x04, 1, 0, 0, 0, 0, 0, 0, 0}})},
        {"EXTERNNAME DDE without values", 0x0023, {0x02, 0, 0, 0, 0, 0, 1, 0, 'v'}},
        {"EXTERNNAME bit 15 dropped", 0x0023, {0x02, 0x80, 0, 0, 0, 0, 1, 0, 'v'},
         {0x02, 0, 0, 0, 0, 0, 1, 0, 'v'}},
        {"XCT", 0x0059, {3, 0, 1, 0}},
        {"CRN of five values", 0x005A, cat({{4, 0, 7, 0}, fiveValues()})},
        {"EXTERNCOUNT", 0x0016, {2, 0}},
        {"CODEPAGE", 0x0042, {0xB0, 0x04}},
        {"1904", 0x0022, {1, 0}},
        {"COUNTRY", 0x008C, {1, 0, 49, 0}},
        {"DSF", 0x0161, {0, 0}},
        {"TABID", 0x013D, {1, 0, 3, 0, 2, 0}},
        {"TABIDCONF", 0x00EA, {5, 0}},
        {"WRITEACCESS", 0x005C, cat({{3, 0, 0}, text8("Ann"), padding})},
        {"FILESHARING without a hash", 0x005B, {1, 0, 0, 0, 0, 0}},
        {"FILESHARING with a hash", 0x005B, cat({{0, 0, 0x34, 0x12}, str16("Bob")})},
        {"FILESHARING2", 0x01A5, cat({{1, 0, 0x34, 0x12}, str16("Eve")})},
        {"INTERFACEHDR", 0x00E1, {0xB0, 0x04}},
        {"MMS", 0x00C1, {0, 0}},
        {"INTERFACEEND", 0x00E2, {}},
        {"EXCEL9FILE", 0x01C0, {}},
        {"USESELFS", 0x0160, {1, 0}},
        {"BOOKBOOL bits 0, 2, 3 kept", 0x00DA, {0x0F, 0x01}, {0x0D, 0}},
        {"HIDEOBJ", 0x008D, {2, 0}},
        {"BACKUP", 0x0040, {1, 0}},
        {"REFRESHALL", 0x01B7, {0, 0}},
        {"FNGROUPCOUNT", 0x009C, {14, 0}},
        {"CODENAME", 0x01BA, str16("ThisWorkbook")},
        {"WINDOW1", 0x003D, {0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 2}},
        {"WINDOW1 unknown flag bits dropped", 0x003D,
         {0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 0x58, 2},
         {0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0x3B, 0, 1, 0, 0, 0, 1, 0, 0x58, 2}},
        {"PHONETICINFO default", 0x00EF, {0, 0, 0x37, 0, 1, 0, 1, 0, 2, 0, 0, 0, 3, 0}},
        {"PHONETICINFO bit 6", 0x00EF, {1, 0, 0x40, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Bytes source = record(c.id, c.body);
        // The type has to have a class of its own. A generic record handles a body only as plain
        // bytes, so it would not exercise the fields.
        EXPECT_STRNE("XlGenericRecord", XlRecordFactory::createdClassName(static_cast<short>(c.id)));
        std::unique_ptr<XlRecord> r = readOne(source);
        // An empty second body stands for an unchanged record, so a row cannot say that a filled
        // body is written back empty. For a row whose body is empty both branches give the same
        // bytes.
        const Bytes expected = c.written.empty() && !c.body.empty() ? source : record(c.id, c.written);
        EXPECT_EQ(expected, writeOne(*r));
    }
}

TEST(XlGlobals, RecordFieldsAsRead)
{
    // The leading bytes are last column 4, first column 0 and row 7, so there is one value for
    // each of the five columns.
    std::unique_ptr<XlRecord> r = readOne(record(0x005A, cat({{4, 0, 7, 0}, fiveValues()})));
    XlCrn& crn = static_cast<XlCrn&>(*r);
    // The lines below index the values, so a wrong count stops the test here.
    ASSERT_EQ(5u, crn.getOperandCount());
    EXPECT_EQ(1.0, crn.getOperand(0)->number);
    EXPECT_EQ("ab", textOf(crn.getOperand(1)->string->text));
    EXPECT_EQ(1, crn.getOperand(2)->boolean);
    EXPECT_EQ(7, crn.getOperand(3)->error);
    EXPECT_EQ(XlOper::kNil, crn.getOperand(4)->type);
    EXPECT_EQ(4, crn.lastColumn);
    EXPECT_EQ(7, crn.row);

    // A body of spaces is an uncounted name: the text less its trailing spaces.
    Bytes body = text8("Calc");
    // The first two bytes become spaces as well and read as a count of 0x2020, or 8224, far more
    // than the 112 bytes hold. The whole body is then text, which is why the two leading spaces
    // stay in the result.
    body.resize(112, 0x20);
    body[0] = body[1] = 0x20;
    r = readOne(record(0x005C, body));
    EXPECT_EQ("  lc", textOf(static_cast<XlWriteAccess&>(*r).userName->text));

    // Option bit 0x0020 marks a built-in name, whose single character is an index, 6 here, and not
    // text. The expression is the code 0x3B and 10 bytes, 11 in all.
    r = readOne(record(0x0018, nameBody(0x0020, 1, 11, 1, {0, 0, 0, 0},
                                        {0, 6, 0x3B, 0, 0, 0, 0, 5, 0, 0, 0, 2, 0})));
    XlName& n = static_cast<XlName&>(*r);
    EXPECT_EQ(1, n.builtIn);
    EXPECT_EQ(6, n.builtInIndex);
    EXPECT_EQ(1, n.sheetIndex);
    EXPECT_EQ(11, n.expressionLength);
    // The length worked out from the fields must agree with the length that was read, or writing
    // the record back would give a wrong header.
    EXPECT_EQ(n.getHeader()->length, n.getPersistLength());

    r = readOne(record(0x01AE, cat({{2, 0}, str16("\x01" "b.xls"), str16("One"), str16("Two")})));
    XlSupBook& book = static_cast<XlSupBook&>(*r);
    EXPECT_EQ(XlSupBook::kExternalBook, book.kind);
    ASSERT_EQ(2u, book.getTabNameCount());
    EXPECT_EQ("Two", textOf(book.getTabName(1)->text));
    EXPECT_EQ(book.getHeader()->length, book.getPersistLength());

    // A SUPBOOK whose sheet names are missing while its count is not 0 is
    // an external book without names.
    r = readOne(record(0x01AE, cat({{2, 0}, str16("x.xls")})));
    EXPECT_EQ(XlSupBook::kExternalBook, static_cast<XlSupBook&>(*r).kind);
    // Only the last byte differs from the record for this workbook, {3, 0, 1, 4}, so the kind
    // depends on the whole marker word and not on its first byte.
    r = readOne(record(0x01AE, {3, 0, 1, 5}));
    EXPECT_EQ(XlSupBook::kAddIn, static_cast<XlSupBook&>(*r).kind);
}

TEST(XlGlobals, NameTableAnswersByOneBasedIndex)
{
    XlNameTable table;
    // The table takes over the records, hence the release. The expression length is 7, but 11
    // bytes follow the name, and the last four, 1 to 4, are data behind the definition.
    table.append(readOne(record(0x0018, nameBody(0x0020, 1, 7, 1, {0, 0, 0, 0},
                                                 {0, 6, 0x3B, 0, 0, 0, 0, 5, 0, 1, 2, 3, 4}))).release());
    table.append(readOne(record(0x0018, nameBody(0, 4, 0, 0, {0, 0, 0, 0}, cat({{0}, text8("Rate")})))).release());
    // Built-in index 14 has no name in the list, which ends at 13.
    table.append(readOne(record(0x0018, nameBody(0x0020, 1, 0, 0, {0, 0, 0, 0}, {0, 14}))).release());
    // A user name without text, as a record made by hand.
    XlHeader h(0x0018, 14, 9);
    table.append(new XlName(h));

    OcText* first = table.getName(1);
    EXPECT_EQ("Print_Area", textOf(*first));
    EXPECT_EQ(CharacterEncoding_cp1252Ansi, first->m_encoding);
    // A second call gives the same object, so the text belongs to the table and callers must not
    // delete it.
    EXPECT_EQ(first, table.getName(1));
    EXPECT_EQ("Rate", textOf(*table.getName(2)));
    // The records array counts from 0, while the methods count from 1. The full length of 11
    // splits into 7 for the definition and 4 for the data after it.
    EXPECT_EQ(11, static_cast<XlName*>(table.records[0])->formulaLength);
    EXPECT_EQ(7, table.getDefinitionLength(1));
    EXPECT_EQ(4, table.getFollowingDataLength(1));
    EXPECT_EQ(table.getDefinition(1) + 7, table.getFollowingData(1));
    EXPECT_EQ(1, table.getFollowingData(1)[0]);

    // With four names, 0 and 5 lie just outside the valid indexes 1 to 4.
    EXPECT_EQ(1005, codeOf([&] { table.getName(0); }));
    EXPECT_EQ(1005, codeOf([&] { table.getDefinition(5); }));
    // The index is valid here, but no text can be given: record 3 has an unknown built-in index
    // and record 4 has no name.
    EXPECT_EQ(1003, codeOf([&] { table.getName(3); }));
    EXPECT_EQ(1003, codeOf([&] { table.getName(4); }));
    EXPECT_STREQ("_FilterDatabase", XlNameTable::builtInName(13));
    EXPECT_EQ(nullptr, XlNameTable::builtInName(14));
}

TEST(XlGlobals, NamePersistLengthAndExpressionLengthZero)
{
    XlHeader h(0x0018, 0, 9);
    XlName n(h);
    n.builtIn = 1;
    n.builtInIndex = 6;
    n.expressionLength = 7;
    n.setFormula(new unsigned char[7]{0x3B, 0, 0, 0, 0, 5, 0}, 7);
    // The 14 fixed bytes, 2 for the flag byte and the built-in index, and 7 for the expression.
    EXPECT_EQ(23, n.getPersistLength());
    n.getHeader()->length = n.getPersistLength();
    EXPECT_EQ(4u + 23u, writeOne(n).size());

    // Without an expression no formula byte is written.
    n.expressionLength = 0;
    // The record still holds its 7 formula bytes, but expressionLength decides what is counted,
    // which leaves 14 + 2.
    EXPECT_EQ(16, n.getPersistLength());
    n.getHeader()->length = n.getPersistLength();
    EXPECT_EQ(4u + 16u, writeOne(n).size());

    XlName u(h);
    u.setName(makeString("Total"));
    u.setDescription(makeString("abc"));
    // The texts have a flag byte each and no count, since their lengths are in the fixed part: 1 +
    // 5 for the name and 1 + 3 for the description.
    EXPECT_EQ(14 + 6 + 4, u.getPersistLength());
}

TEST(XlGlobals, ExternalReferenceRecordsInMemory)
{
    XlSupBook self;
    self.kind = XlSupBook::kSelf;
    self.sheetCount = 3;
    // The header made here has no length from a stream, so it is set before writing.
    self.getHeader()->length = self.getPersistLength();
    EXPECT_EQ(4, self.getPersistLength());
    EXPECT_EQ(record(0x01AE, {3, 0, 1, 4}), writeOne(self));
    XlSupBook none;
    // While no kind is set, nothing is written, not even a header.
    EXPECT_TRUE(writeOne(none).empty());

    // Content kinds by option flags: built-in, advise, picture, OLE, OLE
    // link, clipboard format.
    struct Kind
    {
        // The last number is the expected kind. A built-in flag alone gives 0 but turns advise
        // from 1 into 3. An OLE link alone gives 2, and together with the OLE flag 3. A picture or
        // a clipboard format gives 1.
        int builtIn, advise, picture, ole, oleLink, clip, kind;
    } kinds[] = {
        {0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 3}, {0, 1, 0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0, 3, 1}, {0, 0, 0, 0, 1, 0, 2}, {0, 0, 0, 1, 1, 0, 3}, {0, 0, 1, 1, 0, 0, 1},
    };
    XlHeader h(0x0023, 0, 9);
    for (const Kind& k : kinds)
    {
        XlExternName n(h);
        n.builtIn = k.builtIn;
        n.wantAdvise = k.advise;
        n.wantPicture = k.picture;
        n.ole = k.ole;
        n.oleLink = k.oleLink;
        n.clipboardFormat = static_cast<int16_t>(k.clip);
        EXPECT_EQ(k.kind, n.getContentType()) << k.builtIn << k.advise << k.picture << k.ole << k.oleLink;
    }
    XlExternName clear(h);
    // The kind is worked out from the flags, so asking for kind 1 while no flag is set leaves it
    // at 0.
    clear.setContentType(1);
    EXPECT_EQ(0, clear.getContentType());
    clear.wantAdvise = 1;
    // These two flags together mean kind 3, as in the table above. Setting kind 1 therefore has to
    // change the flags and not just record a number.
    clear.builtIn = 1;
    clear.setContentType(1);
    EXPECT_EQ(1, clear.getContentType());
    clear.setContentType(2);
    EXPECT_EQ(2, clear.getContentType());

    // Cached values: sizes and the forms written.
    XlOper empty;
    empty.type = XlOper::kString;
    // An empty string still takes its type byte, a count word of 0 and the flag byte.
    EXPECT_EQ(4u, empty.getDataSize());
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    w.visit(empty);
    EXPECT_EQ(Bytes({2, 0, 0, 0}), out.bytes());
    XlOper filler;
    filler.type = XlOper::kFiller;
    EXPECT_EQ(9u, filler.getDataSize());
    SsrwOOVectorStream out2;
    XlWriterVisitor w2(&out2);
    w2.visit(filler);
    // A filler fills the 9 bytes of a fixed-size value: type 8, then 0xFF in each byte but the
    // third, which is 0.
    EXPECT_EQ(Bytes({8, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), out2.bytes());
    empty.setString(makeString("abc"));
    // Three characters on top of the 4 bytes of an empty string.
    EXPECT_EQ(7u, empty.getDataSize());

    // A table that does not own its entries leaves them alone.
    XlXti a(0, 1, 2), b(1, 0, 0);
    XlExternSheet sheet;
    // The two entries are local variables, so the table must be told that it does not own them
    // before it is cleared or destroyed. Otherwise it would delete objects that were not made with
    // new.
    sheet.ownsEntries = 0;
    sheet.appendExternRef(&a);
    sheet.appendExternRef(&b);
    sheet.clearExternRefTable();
    EXPECT_EQ(0u, sheet.getExternRefCount());
    EXPECT_EQ(2, a.lastSheet);
}

TEST(XlGlobals, LinksLoadAndResolve)
{
    XlLinkTable table;
    std::unique_ptr<XlLink> link(new XlLink());
    // Operand records are then counted but not stored. That is why the table below has size 0
    // while the total is 4, one XCT and three CRN records.
    link->keepOperands = 0;
    std::unique_ptr<XlRecord> sup = readOne(record(0x01AE, cat({{1, 0}, str16("b.xls"), str16("Data")})));
    link->takeSupBook(static_cast<XlSupBook&>(*sup));
    // The SUPBOOK is gone before its names are read through the link, so takeSupBook must have
    // left the link with names of its own.
    sup.reset();
    link->takeOperandRecord(readOne(record(0x0059, {3, 0, 0, 0})).release());
    for (int i = 0; i < 3; ++i)
        link->takeOperandRecord(readOne(record(0x005A, {0, 0, static_cast<unsigned char>(i), 0})).release());
    EXPECT_EQ(0u, link->operandTable.size());
    EXPECT_EQ(4u, link->getTotalOperandCount());
    EXPECT_EQ(XlSupBook::kExternalBook, link->kind);
    EXPECT_EQ("Data", textOf(link->getTabName(0)->text));
    // From here on the table owns the link, and the pointer in this test is empty.
    table.appendLink(link.release());

    XlLink* self = new XlLink();
    self->kind = XlSupBook::kSelf;
    self->sheetCount = 3;
    table.appendLink(self);
    // An entry holds the book, the first sheet and the last sheet. Entry 0 points at link 1, this
    // workbook, and entry 1 at link 0, the external book.
    table.lookupTable.appendExternRef(new XlXti(1, 0, 2));
    table.lookupTable.appendExternRef(new XlXti(0, 0, 0));

    const XlXti* e = table.lookupTable.getExternRef(1);
    // The path from an entry to a sheet name: entry 1 gives book 0, the table gives that link, and
    // the first sheet, 0, is the index into the link's names.
    EXPECT_EQ("Data", textOf(table.getLink(e->supBook)->getTabName(e->firstSheet)->text));
    EXPECT_EQ(XlSupBook::kSelf, table.getLink(table.lookupTable.getExternRefInfo(0)->supBook)->kind);
    EXPECT_EQ(1005, codeOf([&] { table.lookupTable.getExternRef(2); }));
    EXPECT_EQ(1005, codeOf([&] { table.getLink(2); }));

    // A kept operand is found by its index less the base index.
    XlLink kept;
    kept.takeOperandRecord(readOne(record(0x0059, {1, 0, 0, 0})).release());
    kept.takeOperandRecord(readOne(record(0x005A, {0, 0, 9, 0})).release());
    // With base 5 the two records answer to the indexes 5 and 6, so 6 finds the CRN. Index 4 lies
    // before the base and is refused.
    kept.operandTable.baseIndex = 5;
    EXPECT_EQ(0x005A, kept.operandTable.getOperand(6)->getHeader()->type);
    EXPECT_EQ(1005, codeOf([&] { kept.operandTable.getOperand(4); }));
    EXPECT_EQ(2u, kept.getTotalOperandCount());

    // The link writes its SUPBOOK back from its own settings.
    std::unique_ptr<XlSupBook> written(table.getLink(0)->createSupBook());
    // The record must match the one the link was loaded from, byte for byte, although that record
    // no longer exists.
    EXPECT_EQ(record(0x01AE, cat({{1, 0}, str16("b.xls"), str16("Data")})), writeOne(*written));
    written.reset();

    // Clearing keeps kind, sheet count and keep-operands.
    XlLink* l = table.getLink(1);
    // A new link keeps its operands, so the flag is set to 0 here. If clearing brought back the
    // default, the check below would see 1.
    l->keepOperands = 0;
    l->appendTabName(makeString("x"));
    l->clear();
    EXPECT_EQ(XlSupBook::kSelf, l->kind);
    EXPECT_EQ(3, l->sheetCount);
    EXPECT_EQ(0, l->keepOperands);
    EXPECT_EQ(0u, l->getTabNameCount());

    XlXti borrowed(0, 0, 0);
    XlLinkLookupTable lookup;
    // The entry is a local variable, so clearing may drop the pointer but must not delete it.
    lookup.ownsEntries = 0;
    lookup.appendExternRef(&borrowed);
    lookup.clearLookupTable();
    EXPECT_EQ(0u, lookup.size());
    // Clearing empties both halves, the links and the entries that refer to them by index. Entries
    // left behind would point at links that are gone.
    table.clear();
    EXPECT_EQ(0u, table.getLinkCount());
    EXPECT_EQ(0u, table.lookupTable.size());
}

TEST(XlGlobals, SettingsDefaultsAndCopies)
{
    XlDocumentProperties p;
    EXPECT_EQ(1900, p.dateBase);
    EXPECT_EQ(1200, p.codePage);
    EXPECT_EQ(1, p.country);
    EXPECT_EQ(1, p.fullPrecision);
    EXPECT_EQ(0x58787858u, p.calculationBuild);
    EXPECT_EQ(0, p.tabIdCount);
    EXPECT_EQ(nullptr, p.tabIdTable);
    // A new object has no sheet ids at all. Only setDefault makes the table of one sheet with id
    // 1.
    p.setDefault();
    ASSERT_EQ(1, p.tabIdCount);
    EXPECT_EQ(1, p.tabIdTable[0]);

    XlDocumentProperties none;
    none = XlDocumentProperties();
    // p still holds the table from setDefault, and assigning an object without one has to remove
    // it rather than leave the old ids in place.
    p = none;
    EXPECT_EQ(nullptr, p.tabIdTable);
    // The array goes over to the object, and the count must match its size.
    none.takeTabIdTable(new short[3]{3, 1, 2}, 3);
    p = none;
    ASSERT_EQ(3, p.tabIdCount);
    // Changing the source after the assignment must not show in the copy, so each object has an
    // array of its own.
    none.tabIdTable[0] = 9;
    EXPECT_EQ(3, p.tabIdTable[0]);

    XlDocumentInfo info;
    EXPECT_EQ(7902, info.build);
    EXPECT_EQ(1997, info.year);
    EXPECT_EQ(0x0206, info.versionWord);
    // Of the flags, only the first is set in a new object, which gives bit 0.
    EXPECT_EQ(0x00000001u, info.applyHistory(0));
    // Flag 7 is bit 8 and flag 8 bit 6; other bits stay.
    info.historyFlags[6] = 1;
    info.historyFlags[7] = 1;
    // Bit 31 is passed through from the argument. Bit 1 is cleared because the second flag is 0.
    // Bits 0, 8 and 6 come from the first, seventh and eighth flags: 1 + 0x100 + 0x40 = 0x141.
    EXPECT_EQ(0x80000141u, info.applyHistory(0x80000002u));
    XlDocumentInfo back;
    back.takeHistory(0x0000013Fu);
    // 0x13F has bits 0 to 5 and bit 8 set. The seventh flag is therefore 1 and the eighth, bit 6,
    // is 0.
    EXPECT_EQ(Bytes({1, 1, 1, 1, 1, 1, 1, 0}), Bytes(back.historyFlags, back.historyFlags + 8));

    XlInterfaceTable ui;
    ui.setDefault();
    // A second call must replace the records and not add to them, so the count stays at 3.
    ui.setDefault();
    ASSERT_EQ(3u, ui.records.count());
    Bytes all;
    for (uint32_t i = 0; i < 3; ++i)
    {
        Bytes b = writeOne(*ui.records[i]);
        all.insert(all.end(), b.begin(), b.end());
    }
    // The order counts as well, since the bytes are compared as one run: the header record comes
    // first and the end record last.
    EXPECT_EQ(join({record(0x00E1, {0xB0, 0x04}), record(0x00C1, {0, 0}), record(0x00E2, {})}), all);

    // A new workbook's records.
    EXPECT_EQ(record(0x0042, {0xB0, 0x04}), writeOne(*std::make_unique<XlCodePage>()));
    EXPECT_EQ(record(0x009C, {14, 0}), writeOne(*std::make_unique<XlFnGroupCount>()));
    EXPECT_EQ(record(0x0022, {0, 0}), writeOne(*std::make_unique<Xl1904>()));
    EXPECT_EQ(record(0x008C, {1, 0, 1, 0}), writeOne(*std::make_unique<XlCountry>()));
    XlTabId tabs;
    tabs.setTabIdTable(new short[1]{1}, 1);
    // The length depends on the number of sheets, 2 bytes for each id, so it is set once the table
    // is in place.
    tabs.getHeader()->length = tabs.getPersistLength();
    EXPECT_EQ(record(0x013D, {1, 0}), writeOne(tabs));

    XlDocumentPresentationTable windows;
    windows.setDefault();
    ASSERT_EQ(1u, windows.size());
    std::unique_ptr<XlWindow1> w(windows.geDocumentPresentation(0)->createRecord());
    EXPECT_EQ(record(0x003D, {0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 2}),
              writeOne(*w));
    // The arguments are the selected tab and the number of selected tabs, in that order. The
    // record made afterwards carries both.
    windows.geDocumentPresentation(0)->setTabSelectInfo(2, 3);
    w.reset(windows.geDocumentPresentation(0)->createRecord());
    EXPECT_EQ(2, w->selectedTab);
    EXPECT_EQ(3, w->selectedTabCount);
    XlDocumentPresentation copy;
    // The way back, from a record to the settings, must keep the same values.
    copy.takeRecord(*w);
    EXPECT_EQ(3, copy.selectedTabCount);
    EXPECT_EQ(1005, codeOf([&] { windows.geDocumentPresentation(1); }));
    EXPECT_EQ(1003, codeOf([&] { windows.appendDocumentPresentation(nullptr); }));
}

TEST(XlGlobals, UserNamesPadAndCut)
{
    XlWriteAccess ann;
    ann.setUserName(makeString("Ann"));
    Bytes expected = cat({{3, 0, 0}, text8("Ann")});
    // The rest of the fixed 112-byte body is filled with spaces, not zeros.
    expected.resize(112, 0x20);
    EXPECT_EQ(record(0x005C, expected), writeOne(ann));

    // A name longer than the body is cut to the 109 characters that fit.
    XlWriteAccess longName;
    longName.setUserName(makeString(std::string(200, 'n')));
    const Bytes out = writeOne(longName);
    ASSERT_EQ(4u + 112u, out.size());
    // The count word must be cut together with the text: 112 less 3 bytes for count and flag
    // leaves 109.
    EXPECT_EQ(109, out[4] | (out[5] << 8));

    XlFileSharing share;
    share.setUserName(makeString("Bob"));
    // Without a password hash the name is not written. The body is two zero words and a zero
    // count, 6 bytes.
    EXPECT_EQ(record(0x005B, {0, 0, 0, 0, 0, 0}), writeOne(share));
    // The length still counts the name: 4 + 3 + 3 = 10. It is thus not the size of the body
    // written above.
    EXPECT_EQ(10, share.getPersistLength());
    XlCodeName code;
    code.setName(makeString("Wb"));
    // A count word, a flag byte and two characters.
    EXPECT_EQ(5, code.getPersistLength());
}

TEST(XlGlobals, PhoneticSettings)
{
    XlRubi rubi;
    EXPECT_EQ(0x0037, rubi.getSettingsWord());
    // Font 0, the settings word 0x37 and a range count of 0. Bit 6 is not part of the default
    // word.
    EXPECT_EQ(record(0x00EF, {0, 0, 0x37, 0, 0, 0}), writeOne(rubi));
    XlRef outside(false);
    // The range is a local variable, so the record must not delete it when the list is cleared.
    rubi.ownsAreas = 0;
    rubi.appendArea(&outside);
    rubi.clearAreas();
    EXPECT_EQ(0u, rubi.getAreaCount());

    XlPhoneticTable table;
    // This range is made with new and goes over to the table, which has to free it when setDefault
    // empties the list.
    table.appendArea(new XlRef(false));
    table.option6 = 1;
    // Resetting covers the list as well as the single settings, so nothing of an earlier state may
    // remain.
    table.setDefault();
    EXPECT_EQ(0u, table.getAreaCount());
    EXPECT_EQ(0, table.option6);
    EXPECT_EQ(3, table.phoneticType);
}

TEST(XlGlobals, OwnedListsRefuseNullAndBadIndexes)
{
    XlHeader h(0x0023, 0, 9);
    XlExternName name(h);
    XlHeader ch(0x005A, 0, 9);
    XlCrn crn(ch);
    XlSupBook book;
    XlExternSheet sheet;
    XlLink link;
    XlLinkTable links;
    XlRubi rubi;
    XlPhoneticTable phonetic;
    // Each list refuses a null pointer when it is added, with 1003. Code that walks a list later
    // can rely on its entries being there.
    EXPECT_EQ(1003, codeOf([&] { name.appendOperand(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { crn.appendOperand(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { book.appendTabName(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { sheet.appendExternRef(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { link.appendTabName(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { link.appendExternalName(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { links.appendLink(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { links.lookupTable.appendExternRef(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { rubi.appendArea(nullptr); }));
    EXPECT_EQ(1003, codeOf([&] { phonetic.appendArea(nullptr); }));
    // The refused calls must have added nothing, so all lists are still empty and index 0 is
    // already out of range, which is code 1005.
    EXPECT_EQ(1005, codeOf([&] { name.getOperand(0); }));
    EXPECT_EQ(1005, codeOf([&] { crn.getOperand(0); }));
    EXPECT_EQ(1005, codeOf([&] { book.getTabName(0); }));
    EXPECT_EQ(1005, codeOf([&] { sheet.getExternRef(0); }));
    EXPECT_EQ(1005, codeOf([&] { link.getTabName(0); }));
    EXPECT_EQ(1005, codeOf([&] { link.getExternalName(0); }));
    EXPECT_EQ(1005, codeOf([&] { link.operandTable.getOperand(0); }));
    EXPECT_EQ(1005, codeOf([&] { rubi.getArea(0); }));
    EXPECT_EQ(1005, codeOf([&] { phonetic.getArea(0); }));
}

TEST(XlGlobals, MalformedBodiesEndWithTheirCodes)
{
    // The count word says 65535 sheets, but the body holds a book name and a single sheet name.
    Bytes shortSupBook = {0xFF, 0xFF};
    Bytes s = str16("path");
    shortSupBook.insert(shortSupBook.end(), s.begin(), s.end());
    Bytes one = str16("Only");
    shortSupBook.insert(shortSupBook.end(), one.begin(), one.end());
    // The counts claim far more than the bodies hold. The DDE values are stored as columns less 1
    // and rows less 1, so 0xFE and 0xFFFE mean 255 * 65535 = 16,711,425 values, and one follows.
    // The EXTERNSHEET count of 200 would need 1200 bytes and has 6. The two rows with version 8
    // end with 8003, the code for a stream version the record does not support.
    struct Case
    {
        const char* what;
        unsigned id;
        Bytes body;
        unsigned char version;
        int code;
    } cases[] = {
        {"NAME cce past the body", 0x0018, nameBody(0, 1, 40, 0, {0, 0, 0, 1}, {0, 'x', 1, 2, 3}), 9, 3002},
        {"NAME cce past the body without texts", 0x0018, nameBody(0, 1, 40, 0, {0, 0, 0, 0}, {0, 'x', 1, 2}), 9,
         3002},
        {"NAME cut in its header", 0x0018, {0, 0, 0, 1}, 9, 3002},
        {"SUPBOOK of 65535 sheets, short body", 0x01AE, shortSupBook, 9, 1003},
        {"SUPBOOK in an older stream", 0x01AE, {3, 0, 1, 4}, 8, 8003},
        {"EXTERNSHEET in an older stream", 0x0017, {0, 0}, 8, 8003},
        {"EXTERNSHEET past its body", 0x0017, {200, 0, 0, 0, 0, 0, 0, 0}, 9, 3002},
        {"CRN with a value of type 3", 0x005A, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 3002},
        {"CRN with a value cut short", 0x005A, {0, 0, 0, 0, 1, 0, 0, 0}, 9, 3002},
        {"EXTERNNAME 255 x 65535 values in a short body", 0x0023,
         {0x02, 0, 0, 0, 0, 0, 1, 0, 'v', 0xFE, 0xFE, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 3002},
        {"EXTERNNAME definition past the body", 0x0023, {0, 0, 0, 0, 0, 0, 1, 0, 'v', 9, 0, 1}, 9, 3002},
        {"WINDOW1 cut short", 0x003D, {0, 0, 45, 0}, 9, 3002},
        {"PHONETICINFO ranges past the body", 0x00EF, {0, 0, 0x37, 0, 9, 0, 0, 0}, 9, 3002},
        {"CODEPAGE without a body", 0x0042, {}, 9, 3002},
    };
    for (const Case& c : cases)
    {
        // Another record follows, so nothing reads past the end unnoticed.
        const Bytes bytes = join({record(c.id, c.body), record(0x000A, {})});
        // The limit must come from the record's own length. The stream goes on after it, so
        // running out of stream would not stop a read that goes too far.
        EXPECT_EQ(c.code, codeOf([&] { readOne(bytes, c.version); })) << c.what;
    }
}

} // namespace

namespace {

TEST(XlGlobals, ObjectFactoryMakesTheGlobalsTables)
{
    XlObjectFactory f;
    // The factory returns a new object that the caller owns. Each reset below frees the previous
    // one.
    std::unique_ptr<XlObject> o(f.createObject(kXlDocumentProperties));
    ASSERT_NE(nullptr, dynamic_cast<XlDocumentProperties*>(o.get()));
    // The cast needs no check of its own, because the line above has stopped the test if the
    // object has another class.
    EXPECT_EQ(nullptr, static_cast<XlDocumentProperties*>(o.get())->tabIdTable);
    o.reset(f.createObject(kXlDocumentInfo));
    // Casting to a reference throws if the factory made another class, so a wrong class cannot
    // pass unnoticed.
    EXPECT_EQ(7902, dynamic_cast<XlDocumentInfo&>(*o).build);
    o.reset(f.createObject(kXlDocumentPresentation));
    EXPECT_EQ(600, dynamic_cast<XlDocumentPresentation&>(*o).tabRatio);
    o.reset(f.createObject(kXlDocumentPresentationTable));
    // The tables come out empty. Defaults such as the first window or the interface records are
    // added by setDefault, not by the factory.
    EXPECT_EQ(0u, dynamic_cast<XlDocumentPresentationTable&>(*o).size());
    o.reset(f.createObject(kXlInterfaceTable));
    EXPECT_EQ(0u, dynamic_cast<XlInterfaceTable&>(*o).records.count());
    o.reset(f.createObject(kXlLink));
    EXPECT_EQ(1, dynamic_cast<XlLink&>(*o).keepOperands);
    o.reset(f.createObject(kXlLinkLookupTable));
    // A table made this way deletes its entries, so code that adds borrowed ones has to switch the
    // flag off first.
    EXPECT_EQ(1, dynamic_cast<XlLinkLookupTable&>(*o).ownsEntries);
    o.reset(f.createObject(kXlLinkOperandTable));
    EXPECT_EQ(0u, dynamic_cast<XlLinkOperandTable&>(*o).baseIndex);
    o.reset(f.createObject(kXlLinkTable));
    EXPECT_EQ(0u, dynamic_cast<XlLinkTable&>(*o).getLinkCount());
    o.reset(f.createObject(kXlNameTable));
    EXPECT_EQ(0u, dynamic_cast<XlNameTable&>(*o).size());
    o.reset(f.createObject(kXlPhoneticTable));
    EXPECT_EQ(3, dynamic_cast<XlPhoneticTable&>(*o).phoneticType);
}

} // namespace
