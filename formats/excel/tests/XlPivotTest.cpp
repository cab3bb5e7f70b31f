// Pivot caches and pivot tables: their records read and written back, the
// external query group, line items across CONTINUE records, and the
// grouping of cache blocks and tables.
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotReader.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/tests/XlRecordTestSupport.h"

#include <gtest/gtest.h>

namespace xl_pivot_test {

using namespace xltest;

namespace {

// A SXVIEW over A1:C5 with the given counts and names (8-bit).
Bytes viewBody(unsigned rows, unsigned columns, const std::string& name, const std::string& dataName,
               unsigned options = 0x0003, unsigned reserved = 0)
{
    // The first four words are the area, rows 0 to 4 and columns 0 to 2. Both name lengths come at
    // the end of the 44 fixed bytes, ahead of either text. The word 0xFFFF is read back as a data
    // position of -1.
    Bytes b = join({le16s({0, 4, 0, 2}), le16s({1, 2, 1, 0, reserved, 1, 0xFFFF, 3, rows, columns, 0, 1, 2, 1}),
                    le16s({options, 0x1234, static_cast<unsigned>(name.size()),
                           static_cast<unsigned>(dataName.size())})});
    // A name is a zero byte, for 8-bit characters, and then its text. An empty name adds neither,
    // so its length of 0 is its whole trace and the reader leaves the pointer null.
    if (!name.empty())
        b = join({b, bytesOf({0}), ascii(name)});
    if (!dataName.empty())
        b = join({b, bytesOf({0}), ascii(dataName)});
    return b;
}

// A line item: repeat, type, max index, options and the indexes.
Bytes lineItem(unsigned options, std::initializer_list<unsigned> indexes)
{
    // Four words and then the indexes, so an item with two indexes takes 12 bytes. The item does
    // not hold its number of indexes; the reader has to be told.
    return join({le16s({0, 1, 2, options}), le16s(indexes)});
}

Bytes eofRecord()
{
    // A header without a body, 4 bytes in all; the tests subtract these 4 when they work out where
    // a reader should stop.
    return record(0x000A, {});
}

struct Stream
{
    // Members are built in the order of their declaration, not of this list. The stream must stay
    // declared above the parser, which takes its address.
    explicit Stream(const Bytes& b) : in(b), parser(&in) { parser.setSkipGenericContents(false); }
    SsrwOOVectorStream in;
    XlParserVisitor parser;
};

// One record read from the start of bytes, with what follows it.
std::unique_ptr<XlRecord> readFirst(Stream& s)
{
    // The header is read first because the factory picks the class from it. The record then hands
    // itself to the parser through accept, which reads the body. The caller owns the result.
    XlHeader h;
    s.parser.getHeader(h, 9);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    r->accept(s.parser);
    return r;
}

} // namespace

TEST(XlPivot, RecordsReadAndWriteBack)
{
    // A row holds a label, the record number, the body to read, the body expected when written,
    // and a check on the record or nullptr. With std::nullopt the written body must equal the one
    // read. Where a second body is given, bits and words that the record does not keep come back
    // as zero: 0xFFFF in SXTBL returns as 0x8001.
    runRoundTrips({
        {"SXIDSTM", 0x00D5, le16s({0xFFFE}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(-2, as<XlSxIDStm>(r).streamId); }},
        {"SXVS", 0x00E3, le16s({2}), std::nullopt, nullptr},
        {"SXDB with a 5-byte creator, reserved word dropped", 0x00C6,
         join({le32s({9}), le16s({1, 0xFFFF, 3, 3, 4, 0x7777, 1, 5}), ascii("Ann\xE9!")}),
         join({le32s({9}), le16s({1, 0x3F, 3, 3, 4, 0, 1, 5}), ascii("Ann\xE9!")}),
         [](std::unique_ptr<XlRecord>& r) {
             // The creator's text starts right after its count, with no byte for the character
             // width in front, so a count of 5 takes exactly five bytes. Of the flags 0xFFFF the
             // low six bits remain, 0x3F.
             XlSxDB& d = as<XlSxDB>(r);
             EXPECT_EQ(9u, d.recordCount);
             EXPECT_EQ(0x3F, d.flags);
             EXPECT_EQ(1, d.dataType);
             ASSERT_NE(nullptr, d.whoString);
             EXPECT_EQ(5u, d.whoString->text.m_length);
         }},
        {"SXDBEX", 0x0122, join({dbl(46000.25), le32s({2})}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(46000.25, as<XlSxDBEx>(r).lastRefresh); }},
        {"SXFDBTYPE", 0x01BB, le16s({12}), std::nullopt, nullptr},
        {"SXTBL keeps bits 0 and 15", 0x00D0, le16s({2, 1, 0xFFFF}), le16s({2, 1, 0x8001}), nullptr},
        {"SXTBRGIITM", 0x00D1, le16s({7}), std::nullopt, nullptr},
        {"SXTBPG of three indices", 0x00D2, le16s({4, 5, 6}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) {
             // The body carries no count of its indices. Six bytes make three 16-bit entries, so
             // index 2 is the last one and index 3 gives 1005.
             XlSxTbPg& p = as<XlSxTbPg>(r);
             EXPECT_EQ(6, p.getPageItemIndex(2));
             EXPECT_EQ(1005, codeOf([&] { p.getPageItemIndex(3); }));
         }},
        {"SXSTRING", 0x00CD, counted("SELECT"), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("SELECT", textOf(as<XlSxString>(r).string)); }},
        {"SXSTRING of no characters", 0x00CD, le16s({0}), Bytes(),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlSxString>(r).string); }},
        {"SXVIEW with names; bit 2, bits 10-15 and the reserved word dropped", 0x00B0,
         viewBody(2, 1, "Pivot", "Data", 0xFC07, 9), viewBody(2, 1, "Pivot", "Data", 0x0003, 0),
         [](std::unique_ptr<XlRecord>& r) {
             // The options 0xFC07 have bits 0 to 2 and 10 to 15 set. Bits 0 and 1 survive, which
             // gives the 0x0003 in the expected body.
             XlSxView& v = as<XlSxView>(r);
             EXPECT_EQ("Pivot", textOf(v.tableName));
             EXPECT_EQ("Data", textOf(v.dataFieldName));
             EXPECT_EQ(2, v.rowFieldCount);
             // The field is a signed 16-bit number, so 0xFFFF is read as -1.
             EXPECT_EQ(-1, v.dataPosition);
             EXPECT_EQ(4, v.area->lastRow);
         }},
        {"SXVIEW without a name", 0x00B0, viewBody(0, 0, "", ""), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlSxView>(r).tableName); }},
        {"SXVD bit 0", 0x00B1, join({le16s({1, 1, 0x0001, 3, 4}), bytesOf({0}), ascii("Name")}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("Name", textOf(as<XlSxVd>(r).name)); }},
        {"SXVD bits above 11 dropped", 0x00B1, le16s({2, 0, 0xF002, 0, 0}), le16s({2, 0, 0x0002, 0, 0}), nullptr},
        {"SXVI without a name (0xFFFF)", 0x00B2, le16s({0xFFFE, 0xFFFF, 3, 0xFFFF}), le16s({0xFFFE, 0xF, 3, 0xFFFF}),
         [](std::unique_ptr<XlRecord>& r) {
             // A name length of 0xFFFF stands for no name and is written back as such, unlike a
             // real length of 65535. The flags 0xFFFF shrink to their low four bits, 0xF, one of
             // which is the formula bit checked here.
             XlSxVi& v = as<XlSxVi>(r);
             EXPECT_EQ(-2, v.itemType);
             EXPECT_EQ(nullptr, v.name);
             EXPECT_EQ(1, v.formula);
         }},
        {"SXVI with a name", 0x00B2, join({le16s({0, 1, 3, 2}), bytesOf({0}), ascii("Q1")}), std::nullopt, nullptr},
        {"SXIVD", 0x00B4, le16s({0xFFFE, 1}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(-2, as<XlSxIVd>(r).fieldIds[0]); }},
        {"SXDI", 0x00C5, join({le16s({2, 0, 0, 0, 0, 0, 7}), bytesOf({0}), ascii("Sum - x")}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("Sum - x", textOf(as<XlSxDI>(r).name)); }},
        {"SXVDEX of 10 bytes", 0x0100, join({le32s({0x0000FFFFu}), le16s({1, 2, 3})}),
         join({le32s({0x3E9Fu}), le16s({1, 2, 3})}), nullptr},
        {"SXVDEX of 20 bytes", 0x0100, join({le32s({0x0A}), bytesOf({7, 10}), le16s({0xFFFF, 0xFFFF, 0}), Bytes(8, 9)}),
         join({le32s({0x0A}), bytesOf({0, 10}), le16s({0xFFFF, 0xFFFF, 0}), Bytes(8, 0)}),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(10, as<XlSxVdEx>(r).itemsToShow); }},
        {"SXEX of 24 bytes keeps no strings", 0x00F1, le16s({0, 3, 2, 1, 1, 0, 0, 0x1F, 0xFF, 4, 4, 4}),
         std::nullopt,
         [](std::unique_ptr<XlRecord>& r) {
             // The string lengths in the 24 fixed bytes are not zero here, yet no text follows.
             // They are kept and written back unchanged while the pointers stay null, so a length
             // alone does not mean that there is a string to read.
             for (const XlString* t : as<XlSxEx>(r).texts)
                 EXPECT_EQ(nullptr, t);
         }},
        {"SXEX with raw strings", 0x00F1,
         join({le16s({0, 3, 0xFFFF, 0, 1, 0, 0, 0x20, 0x100, 2, 0xFFFF, 0}), ascii("#NAab")}),
         join({le16s({0, 3, 0xFFFF, 0, 1, 0, 0, 0, 0, 2, 0xFFFF, 0}), ascii("#NAab")}),
         [](std::unique_ptr<XlRecord>& r) {
             // The texts lie end to end without width bytes and are cut by their lengths: "#NAab"
             // with lengths 3 and 2 gives "#NA" and "ab". A length of 0xFFFF takes no bytes and
             // leaves its pointer null.
             XlSxEx& e = as<XlSxEx>(r);
             EXPECT_EQ("#NA", textOf(e.texts[XlSxEx::kError]));
             EXPECT_EQ("ab", textOf(e.texts[XlSxEx::kFieldStyle]));
             EXPECT_EQ(nullptr, e.texts[XlSxEx::kNull]);
         }},
        {"SXSELECT keeps two values", 0x00F7, join({le16s({1, 2}), Bytes(22, 0x55)}),
         join({le16s({1, 2}), Bytes(22, 0)}), nullptr},
        {"SXRULE drops bit 8 and the reserved word", 0x00F0, join({bytesOf({1, 2}), le16s({0xFFFF, 9, 3})}),
         join({bytesOf({1, 2}), le16s({0xFEFF, 0, 3})}), nullptr},
        {"SXFILT", 0x00F2, le16s({0xFFFF, 0xFFFF, 0xFFFF, 2}), le16s({0xFFCF, 0x03FF, 0x1FFF, 2}), nullptr},
        {"SXNAME", 0x00F6, le16s({0xFFFF, 1, 0x8001, 2}), le16s({0x0002, 1, 0x8001, 2}), nullptr},
        {"SXPAIR", 0x00F8, le16s({1, 0xFFFF, 5, 0xFFFF}), le16s({1, 0xFFFF, 0, 0x19}), nullptr},
        {"SXFMLA with 7 bytes", 0x00F9, join({le16s({7, 1}), bytesOf({0x44, 0, 0, 0, 0xC0, 0x1E, 3})}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(7, as<XlSxFmla>(r).size); }},
        {"SXFMLA empty", 0x00F9, le16s({0, 0}), std::nullopt,
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlSxFmla>(r).tokens); }},
        {"SXFORMULA", 0x0103, le16s({3, 4}), le16s({0, 4}), nullptr},
        {"SXFORMAT keeps bit 0", 0x00FB, le16s({0xFFFF, 12}), le16s({1, 12}), nullptr},
    });
    // Made without a file: the function index defaults to 1.
    XlHeader h(0x00F6, 8, 9);
    // Nothing is read into this record, so the written body shows the constructor's values: three
    // words of 0 and the function index.
    XlSxName name(h);
    EXPECT_EQ(record(0x00F6, le16s({0, 0, 1, 0})), written(name));
}

TEST(XlPivot, QueryGroupReadsItsPiecesAndWritesThemAsRecords)
{
    // Each piece of the group is a record of its own behind the head. The head holds nothing but
    // counts and flags, so the reader relies on the counts to know which kind comes next.
    const Bytes query = record(0x00CD, counted("SELECT *"));
    const Bytes odbc = record(0x00CD, counted("DSN=x"));
    const Bytes param = record(0x00DC, join({le16s({1, 0x0005, 2}), ascii("ab")}));
    const Bytes sql = record(0x00CD, counted("FROM t"));
    // Counts: parameters 1, queries 1, web posts 0, SQL 1, ODBC 1; a string
    // among the parameters is passed over.
    const Bytes head = record(0x00DC, le16s({0x0018 | 7, 1, 1, 0, 1, 1}));
    // The pieces do not follow the order of the counts. The parameter count is the first one in
    // the head, while the parameters come after the query and the ODBC string and before the SQL
    // text.
    const Bytes group = join({head, query, odbc, record(0x00CD, counted("skip")), param, sql});
    Stream s(join({group, eofRecord()}));
    std::unique_ptr<XlRecord> r = readFirst(s);
    // The reader stops right before the closing record, having also consumed the stray string.
    EXPECT_EQ(group.size(), s.in.getPos());
    XlSxExt& e = as<XlSxExt>(r);
    // The head's length grows from its own 12 bytes to cover the whole group, the inner record
    // headers included; just the first 4-byte header is left out.
    EXPECT_EQ(group.size() - 4, e.getHeader()->length);
    EXPECT_EQ(1u, e.sourceType); // 7 with the ODBC and SQL flags
    EXPECT_EQ("SELECT *", textOf(e.getQuery(0)->string));
    EXPECT_EQ("DSN=x", textOf(e.getODBC(0)->string));
    EXPECT_EQ("FROM t", textOf(e.getSQL(0)->string));
    EXPECT_EQ(1u, e.params.m_count);
    // The web post count was 0, so index 0 is already out of range and gives 1005. Appending null
    // is a different error, 1003.
    EXPECT_EQ(1005, codeOf([&] { e.getWebPost(0); }));
    EXPECT_EQ(1003, codeOf([&] { e.appendParam(nullptr); }));
    // The written group is not the one that was read: the stray string is gone and the source kind
    // is the normalised 1, so the flags word is 0x0018 | 1 instead of 0x0018 | 7.
    EXPECT_EQ(join({record(0x00DC, le16s({0x0018 | 1, 1, 1, 0, 1, 1})), query, odbc, param, sql}), written(e));

    // Normalising a source kind above 4.
    struct
    {
        // The low three bits hold the source kind and the higher ones are flags that decide the
        // replacement: 7 | 0x40 becomes 4 and 7 | 0x10 becomes 2. Kinds up to 4 stay as they are,
        // even with flags that would lead elsewhere: 4 | 0x18 remains 4.
        unsigned flags;
        uint32_t source;
    } kinds[] = {{7 | 0x18, 1}, {7 | 0x40, 4}, {7 | 0x10, 2}, {5 | 0x18, 1}, {4 | 0x18, 4}, {0, 0}};
    for (const auto& k : kinds)
    {
        // The counts are zero, so no pieces follow and the length stays at the six words of the
        // head, 12 bytes.
        Stream one(join({record(0x00DC, le16s({k.flags, 0, 0, 0, 0, 0})), eofRecord()}));
        std::unique_ptr<XlRecord> x = readFirst(one);
        EXPECT_EQ(k.source, as<XlSxExt>(x).sourceType) << k.flags;
        EXPECT_EQ(12u, x->getHeader()->length);
    }

    // Another record among the parameters, and counts past the stream.
    const Bytes bad[] = {join({record(0x00DC, le16s({1, 1, 0, 0, 0, 0})), record(0x00D5, le16s({1})), eofRecord()}),
                         record(0x00DC, le16s({1, 0, 60000, 0, 0, 0}))};
    // The first stream promises one parameter and delivers a record of another kind. The second
    // promises 60000 queries and ends at once. Both must stop with 3002, so the count cannot drive
    // a long loop.
    for (const Bytes& b : bad)
    {
        Stream one(b);
        EXPECT_EQ(3002, codeOf([&] { readFirst(one); }));
    }
}

TEST(XlPivot, TablesTakeTheirLineCountsFromTheView)
{
    // Two row fields, one column field: the first SXLI's items carry two
    // indexes, the second's one. Data field index 255 (bits 1-8) is kept.
    const Bytes rows = record(0x00B5, join({lineItem(0x1FE, {0, 1}), lineItem(0x201, {2, 3}), lineItem(0, {4, 5})}));
    // The view was built with one column field, so an item here is 10 bytes long, against 12 in
    // the row record.
    const Bytes columns = record(0x00B5, join({lineItem(0x1C00, {7}), lineItem(0, {8})}));
    const Bytes sheet = join({record(0x00B0, viewBody(2, 1, "P", "")), record(0x00B1, le16s({1, 1, 1, 0, 0})), rows,
                              columns, record(0x0100, join({le32s({0}), le16s({0, 0, 0})})),
                              record(0x023E, Bytes(18, 0)), eofRecord()});
    Stream s(sheet);
    XlPivotTable table;
    // Nothing but the view tells how many indexes an item has. The first SXLI after it uses the
    // row field count and the second the column field count, so the view has to be read before
    // them and their order matters.
    XlReadPivotTable(s.parser, table);
    // The view, the field, both line item records and the extended field belong to the table; the
    // record 0x023E ends it.
    ASSERT_EQ(5u, table.records.count());
    // WINDOW2 takes 18 + 4 = 22 bytes and the closing record 4. The reader stops at the header of
    // WINDOW2, which is left for whoever reads the rest of the sheet.
    EXPECT_EQ(sheet.size() - 22 - 4, s.in.getPos()); // before WINDOW2
    XlSxLi* first = dynamic_cast<XlSxLi*>(table.records.m_vector[2]);
    XlSxLi* second = dynamic_cast<XlSxLi*>(table.records.m_vector[3]);
    // A failed cast gives null, so this must stop the test before the pointers are used.
    ASSERT_TRUE(first && second);
    ASSERT_EQ(3u, first->items.m_count);
    EXPECT_EQ(2, first->getLineItem(1)->indexCount);
    EXPECT_EQ(3, first->getLineItem(1)->indices[1]);
    // The options 0x1FE shifted right by one and cut to eight bits give 255, which is kept as a
    // plain positive number and not turned into -1.
    EXPECT_EQ(255, first->getLineItem(0)->dataIndex);
    EXPECT_EQ(1, first->getLineItem(1)->subtotal);
    EXPECT_EQ(1005, codeOf([&] { first->getLineItem(3); }));
    ASSERT_EQ(2u, second->items.m_count);
    EXPECT_EQ(1, second->getLineItem(0)->indexCount);
    EXPECT_EQ(1, second->getLineItem(0)->grandTotal);
    EXPECT_EQ(1003, codeOf([&] { second->addLineItem(nullptr); }));

    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlWritePivotTable(w, table);
    // The output equals the input up to WINDOW2, which shows that the line items are written with
    // the right number of indexes for both records.
    EXPECT_EQ(Bytes(sheet.begin(), sheet.end() - 22 - 4), out.bytes());
}

TEST(XlPivot, LineItemsAcrossContinueRecords)
{
    // 800 items of two indexes (9600 bytes) go out as 8224 + 1376 bytes,
    // the item at the boundary split between two 16-bit fields.
    XlHeader h(0x00B5, 0, 9);
    XlSxLi li(h);
    // Each item takes 4 words and 2 indexes, 12 bytes. The first record's 8224 bytes hold 685
    // whole items, 8220 bytes, and 4 bytes of item 685: its repeat count and type. The other four
    // fields begin the CONTINUE record.
    for (int i = 0; i < 800; ++i)
    {
        std::unique_ptr<XlSXLineItem> item(new XlSXLineItem(2));
        item->repeatCount = static_cast<int16_t>(i);
        // The number of indexes is passed along with the array because a bare pointer does not
        // carry it.
        item->setViewItemIndexTable(new short[2]{static_cast<short>(i), 1}, 2);
        // release hands the item over to the record; keeping it in the unique_ptr as well would
        // free it twice.
        li.addLineItem(item.release());
    }
    const Bytes out = written(li);
    // Two records are written, so two 4-byte headers are added to the 9600 bytes of items.
    ASSERT_EQ(9600u + 8u, out.size());
    EXPECT_EQ(le16s({0x00B5, 8224}), Bytes(out.begin(), out.begin() + 4));
    // The second header starts at 4 + 8224 = 8228.
    EXPECT_EQ(le16s({0x003C, 1376}), Bytes(out.begin() + 8228, out.begin() + 8232));

    // Read back with its count set: every item, the span covering both.
    Stream s(join({out, eofRecord()}));
    XlHeader rh;
    s.parser.getHeader(rh, 9);
    XlSxLi back(rh);
    // The count has to be set before accept, as it is not in the record. When a whole table is
    // read it comes from the view; a record read alone needs it from the caller.
    back.fieldsPerLine = 2;
    back.accept(s.parser);
    ASSERT_EQ(800u, back.items.m_count);
    // Item 685 is the split one, with both indexes in the second record, so its value shows that
    // reading went on correctly over the boundary.
    EXPECT_EQ(685, back.getLineItem(685)->indices[0]);
    // The length spans both records: 9608 bytes less the first header gives 9604, which includes
    // the 4 bytes of the CONTINUE header.
    EXPECT_EQ(out.size() - 4, back.getHeader()->length);
    EXPECT_EQ(out.size(), s.in.getPos());

    // Without its count: skipped with its continuations, no items.
    Stream skipped(join({out, eofRecord()}));
    skipped.parser.getHeader(rh, 9);
    XlSxLi none(rh);
    // With the count left unset the items cannot be told apart. The reader passes over the record
    // and its continuation and still ends at the next record, so what follows can be read.
    none.accept(skipped.parser);
    EXPECT_EQ(0u, none.items.m_count);
    EXPECT_EQ(out.size(), skipped.in.getPos());

    struct
    {
        const char* what;
        Bytes bytes;
        int code;
        // The last two fields matter just for rows that are read without an error. An item whose
        // four words are complete but whose indexes are absent counts as an item with 0 indexes,
        // while one that stops within its four words is an error. A CONTINUE record may supply the
        // rest in either place.
        unsigned items;
        int lastIndexCount;
    } cases[] = {
        {"broken mid-item", join({record(0x00B5, le16s({0, 1})), record(0x00EF, le16s({0, 0}))}), 3002, 0, 0},
        {"ending before an item's indexes",
         join({record(0x00B5, join({lineItem(0, {1, 2}), le16s({0, 1, 2, 0})})), record(0x00EF, le16s({0, 0}))}), 0, 2,
         0},
        {"continued mid-item", join({record(0x00B5, le16s({0, 1, 2})), record(0x003C, le16s({0, 5, 6}))}), 0, 1, 2},
        {"odd byte left", record(0x00B5, bytesOf({1, 0, 0})), 3002, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Stream one(join({c.bytes, eofRecord()}));
        one.parser.getHeader(rh, 9);
        XlSxLi r(rh);
        r.fieldsPerLine = 2;
        EXPECT_EQ(c.code, codeOf([&] { r.accept(one.parser); }));
        // After an exception the contents of the record are not part of the test.
        if (c.code)
            continue;
        ASSERT_EQ(c.items, r.items.m_count);
        EXPECT_EQ(c.lastIndexCount, r.getLineItem(c.items - 1)->indexCount);
    }
}

TEST(XlPivot, CacheBlocksEndAtTheNextBlockOrTheSheetList)
{
    // A block starts at each 0x00D5 record and takes in what follows up to the next one. Here the
    // first has four records and the second two.
    const Bytes blocks = join({record(0x00D5, le16s({1})), record(0x00E3, le16s({1})),
                               record(0x00C6, join({le32s({0}), le16s({1, 0, 0, 0, 0, 0, 1, 0})})),
                               record(0x00C7, Bytes(4, 1)), record(0x00D5, le16s({2})), record(0x00E3, le16s({1}))});
    // The record 0x0085 closes the last block. It has to stay unread, since it begins the list of
    // sheets.
    const Bytes stream = join({blocks, record(0x0085, Bytes(8, 0)), eofRecord()});
    Stream s(stream);
    XlPivotInfoTable table;
    XlReadPivotCaches(s.parser, table);
    ASSERT_EQ(2u, table.infos.m_count);
    EXPECT_EQ(4u, table.at(0)->records.count());
    EXPECT_EQ(2u, table.at(1)->records.count());
    EXPECT_EQ(blocks.size(), s.in.getPos());
    // Two blocks were read, so index 2 gives 1005. Appending null gives 1003 and leaves the table
    // as it was for the write below.
    EXPECT_EQ(1005, codeOf([&] { table.at(2); }));
    EXPECT_EQ(1003, codeOf([&] { table.append(nullptr); }));

    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlWritePivotCaches(w, table);
    EXPECT_EQ(blocks, out.bytes());

    XlObjectFactory factory;
    // The object factory must build something for these three kinds. The caller owns what it
    // returns, hence the unique_ptr.
    for (XlObjectEnum kind : {kXlPivotTable, kXlPivotInfo, kXlPivotInfoTable})
    {
        std::unique_ptr<XlObject> o(factory.createObject(kind));
        EXPECT_NE(nullptr, o) << kind;
    }
}

}  // namespace xl_pivot_test
