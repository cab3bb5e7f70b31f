// The revision log of a shared workbook: its records read into the change
// history with the revision-log record table, and never written.
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlDXf.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/tests/XlRecordTestSupport.h"

#include <gtest/gtest.h>

namespace xl_revision_log_test {


using namespace xltest;

namespace {

// The 14-byte revision head: size, id, type, flags, sheet id.
Bytes head(unsigned type = 3)
{
    // The bytes are 4 + 4 for size and id, then three words for type, flags and sheet id. The size
    // field holds 20 whatever body follows, so callers append record fields without adjusting it;
    // the tests read back the id 7 and the sheet id 1.
    return join({le32s({20, 7}), le16s({type, 0, 1})});
}

// Rows come before columns, unlike a "first cell, last cell" order: ref(5, 6, 1, 1) is rows 5 to 6
// of column 1.
Bytes ref(unsigned r1, unsigned r2, unsigned c1, unsigned c2)
{
    return le16s({r1, r2, c1, c2});
}

// The records of a revision-log stream (EOF added) read into a history.
void readLog(const Bytes& records, XlChangeHistory& history)
{
    SsrwOOVectorStream log(join({records, record(0x000A, {})}));
    // The parser is built over an empty workbook stream while the records lie in the separate log
    // stream, so entries can come from the log alone.
    SsrwOOVectorStream workbook(Bytes{});
    XlParserVisitor p(&workbook);
    XlReadChangeHistory(p, log, history);
    // The parser is lent to the log for the read; afterwards it must point at the workbook stream
    // again, or a caller going on with the workbook would read from the wrong place.
    EXPECT_EQ(&workbook, p.getStream());
}

template <class T>
T& entry(XlChangeHistory& h, uint32_t i)
{
    // The cast is itself a check: an entry of another class throws 1004 rather than giving a null
    // reference, so a bare call of entry<T>() is enough to assert the type of a record.
    T* t = dynamic_cast<T*>(h.entries.at(i));
    if (!t)
        throw CsException(1004);
    return *t;
}

} // namespace

// Ten records of different kinds go through one read, and each becomes one entry in stream order,
// so the index used below is the position of the record in the joined bytes.
TEST(XlRevisionLog, LogRecordsReadWithTheirOwnTable)
{
    XlChangeHistory h;
    readLog({}, h);
    // A log holding just its EOF record gives no entries: EOF ends the read and is not kept
    // itself.
    EXPECT_EQ(0u, h.entries.m_count);

    const Bytes bof = le16s({0x0600, 0x0005, 0x1234, 0x07CD, 0, 0, 6, 0});
    // A revision header whose user name is followed by three zero bytes.
    const Bytes header = join({head(0xFFFF), Bytes(16, 0xAB), le16s({2}), counted("Ann"), Bytes(3, 0), le16s({0x0B04}),
                               bytesOf({1, 2, 3, 4, 5, 6}), le16s({9})});
    // Two 16-byte blocks follow each other, filled with 1 and with 2, so that reading guidRoot[15]
    // as 2 shows the second block was taken from its right place.
    const Bytes info = join({le32s({6}), le16s({13}), Bytes(16, 1), Bytes(16, 2), le32s({3, 1}), le16s({0, 30})});
    readLog(join({record(0x0809, bof), record(0x013D, le16s({1, 2})), record(0x0138, header), record(0x0196, info),
                  record(0x0136, le16s({5, 0, 0})), record(0x014E, Bytes(4, 1)), record(0x0141, Bytes(3, 9)),
                  record(0x0195, {}), record(0x01AC, join({head(), Bytes(16, 3), Bytes(2, 0)})),
                  record(0x0152, join({head(), Bytes(6, 1)}))}),
            h);
    // The count is asserted before the entries are used, because the checks below index up to 9.
    ASSERT_EQ(10u, h.entries.m_count);
    XlRevisionLogEntry& first = entry<XlRevisionLogEntry>(h, 0);
    EXPECT_EQ(bof, Bytes(first.content, first.content + first.contentLength));
    XlRevisionTabId& tabs = entry<XlRevisionTabId>(h, 1);
    // The record has no count field: the 4-byte body gives two 16-bit sheet ids.
    ASSERT_EQ(2, tabs.count);
    EXPECT_EQ(2, tabs.table[1]);
    XlRevisionHeader& rh = entry<XlRevisionHeader>(h, 2);
    // The type word 0xFFFF is read as signed, hence -1.
    EXPECT_EQ(-1, rh.dataHeader->revisionType);
    EXPECT_EQ(7, rh.dataHeader->revisionId);
    EXPECT_EQ("Ann", textOf(rh.userName));
    // This value lies behind the three zero bytes after the name. Were they not skipped, the read
    // would start on them and give 0 instead of 0x0B04.
    EXPECT_EQ(0x0B04, rh.value2);
    EXPECT_EQ(6, rh.bytes[5]);
    EXPECT_EQ(9, rh.value3);
    XlRevisionInfo& ri = entry<XlRevisionInfo>(h, 3);
    EXPECT_EQ(2, ri.guidRoot[15]);
    EXPECT_EQ(30, ri.value6);
    EXPECT_EQ(5, entry<XlRevisionVersionNumber>(h, 4).value);
    // The result is dropped on purpose; the call throws if the entry has another class.
    entry<XlRevisionMoveBegin>(h, 5);
    EXPECT_EQ(3u, entry<XlRevisionCopy>(h, 6).contentLength);
    // An empty body leaves the content pointer null, so code using it must not expect a
    // zero-length buffer.
    EXPECT_EQ(nullptr, entry<XlRevisionFileLock>(h, 7).content);
    EXPECT_EQ(3, entry<XlRevisionUserView>(h, 8).guid[0]);
    EXPECT_EQ(1, entry<XlRevisionConflict>(h, 9).dataHeader->tabId);
    // A null entry is refused with 1003 instead of being stored, which keeps the loop over the
    // entries below free of null checks.
    EXPECT_EQ(1003, codeOf([&] { h.appendChangeLogEntry(nullptr); }));

    // The user-exclusive name only in its plain forms; the record is
    // always passed whole.
    struct
    {
        // Behind the option byte lie 153 bytes, "Bob" and 150 spaces. A count of 151 would
        // therefore fit and is still turned down, while 200 runs past the body; option 2 and count
        // 0 give no name either.
        unsigned count;
        unsigned option;
        const char* name;
    } exclusive[] = {{3, 0, "Bob"}, {151, 0, ""}, {200, 0, ""}, {3, 2, ""}, {0, 0, ""}};
    for (const auto& c : exclusive)
    {
        const Bytes body = join({le32s({1}), le16s({2}), Bytes(6, 0), le16s({c.count}), bytesOf({c.option}),
                                 ascii("Bob"), Bytes(150, 0x20)});
        XlChangeHistory one;
        readLog(record(0x0194, body), one);
        // An unusable name does not fail the record: the entry is kept and the EOF after it is
        // still found.
        ASSERT_EQ(1u, one.entries.m_count) << c.count;
        EXPECT_EQ(c.name, textOf(entry<XlRevisionExclusive>(one, 0).userName)) << c.count;
    }

    XlObjectFactory factory;
    std::unique_ptr<XlObject> made(factory.createObject(kXlChangeHistory));
    EXPECT_NE(nullptr, dynamic_cast<XlChangeHistory*>(made.get()));
}

// Changed cells come first, then changes of structure, then a pass of the writer visitor over the
// entries that were read.
TEST(XlRevisionLog, ChangeRecords)
{
    // Changed cells: number to number (RK 1 and 42), no old value, formats
    // announced and not, text to text, formula to number.
    const Bytes rk1 = le32s({0x3FF00000});
    // An RK number with bit 1 set is an integer in its upper 30 bits: 42 << 2 | 2 is 170. The
    // value 1 above has both low bits clear and is the upper part of a double.
    const Bytes rk42 = le32s({42u << 2 | 2});
    const Bytes dxf = bytesOf({0, 0, 0, 0, 0, 0}); // a format of no parts
    // The low flag bits give the kind of the new value and the bits from 3 on that of the old one:
    // 1 number, 3 text, 5 formula. So 1 | 5 << 3 is a formula replaced by a number. The old value
    // stands before the new one in rest.
    auto cell = [&](uint32_t flags, unsigned oldLength, const Bytes& rest) {
        return record(0x013B, join({head(), le32s({flags}), le16s({4, 2, oldLength}), le32s({0}), rest}));
    };
    const Bytes formula = bytesOf({0x1E, 5, 0});
    XlChangeHistory h;
    // In the text case the old length says 8 while counted("old") takes 6 bytes, so the new text
    // is found through the string's own count. In the formula case 6 is the size word, three token
    // bytes and one closing byte.
    readLog(join({cell(1 | 1 << 3, 4, join({rk1, rk42})), cell(1 | 1 << 3, 0, rk42),
                  cell(1 | 1 << 3 | 0x300 | 0x1000, 4, join({dxf, rk1, rk42})),
                  cell(3 | 3 << 3, 8, join({counted("old"), counted("new")})),
                  cell(1 | 5 << 3, 6, join({le16s({3}), formula, bytesOf({0}), rk42})),
                  cell(1 | 2 << 3, 3, join({Bytes(3, 7), rk1}))}),
            h);
    ASSERT_EQ(6u, h.entries.m_count);
    XlRevisionChangeCell& numbers = entry<XlRevisionChangeCell>(h, 0);
    EXPECT_EQ(1.0, numbers.oldNumber);
    EXPECT_EQ(42.0, numbers.newNumber);
    EXPECT_EQ(4, numbers.row);
    EXPECT_EQ(2, numbers.column);
    // An old length of 0 means no old value is stored even though the flags name a number; the old
    // number stays 0 and the four bytes present are the new one.
    EXPECT_EQ(0.0, entry<XlRevisionChangeCell>(h, 1).oldNumber);
    EXPECT_EQ(42.0, entry<XlRevisionChangeCell>(h, 1).newNumber);
    XlRevisionChangeCell& formats = entry<XlRevisionChangeCell>(h, 2);
    EXPECT_EQ(nullptr, formats.oldFormat); // bits 8 and 9 both set
    EXPECT_NE(nullptr, formats.newFormat);
    // The numbers follow the single format. Had the reader looked for two formats, it would have
    // taken the RK bytes for the second and 42 would be lost.
    EXPECT_EQ(42.0, formats.newNumber);
    EXPECT_EQ("old", textOf(entry<XlRevisionChangeCell>(h, 3).oldText));
    EXPECT_EQ("new", textOf(entry<XlRevisionChangeCell>(h, 3).newText));
    XlRevisionChangeCell& fromFormula = entry<XlRevisionChangeCell>(h, 4);
    // The kept formula is the tokens alone, without the size word before them and the byte after
    // them.
    EXPECT_EQ(formula, Bytes(fromFormula.oldFormula, fromFormula.oldFormula + fromFormula.oldFormulaLength));
    EXPECT_EQ(42.0, fromFormula.newNumber);
    EXPECT_EQ(1.0, entry<XlRevisionChangeCell>(h, 5).newNumber); // another old kind: its length skipped

    // Structure changes.
    const Bytes defined = join({head(), le32s({0}), le16s({2}), le32s({1u | 1u << 19 | 1u << 20}), le16s({3}),
                                le32s({0}), bytesOf({0}), counted("Total"), bytesOf({0x1E, 1}), counted("help"),
                                counted("status"), bytesOf({0x1E, 2, 0})});
    // With the byte before the name set to 1, a single index byte takes the place of the counted
    // string.
    const Bytes builtIn = join({head(), le32s({0}), le16s({0}), le32s({0}), le16s({0}), le32s({0}), bytesOf({1, 6})});
    // The history is emptied so that the indexes below start again at 0.
    h.clear();
    readLog(join({record(0x0137, join({head(), le16s({1}), ref(2, 2, 0, 255), le32s({0})})),
                  record(0x0140, join({head(), ref(0, 1, 0, 0), ref(5, 6, 1, 1), le16s({1}), le32s({0})})),
                  record(0x014A, join({head(), le16s({2}), le16s({3}), ref(0, 0, 0, 0), ref(1, 1, 1, 1),
                                       ref(2, 2, 2, 2)})),
                  record(0x014A, join({head(), le16s({0}), le16s({1}), ref(0, 0, 0, 0), dxf})),
                  record(0x014B, join({head(), ref(0, 3, 0, 3), le16s({1, 2})})),
                  record(0x014D, join({head(), le32s({5}), counted("Shape 1")})),
                  record(0x014C, join({head(), le32s({6}), counted("Shape 2")})),
                  record(0x001C, join({head(), le16s({1, 2, 3, 4}), Bytes(16, 5), le32s({1, 2}), counted("Ann"),
                                       le16s({9})})),
                  record(0x0153, defined), record(0x0153, builtIn),
                  record(0x013E, join({head(), counted("New"), Bytes(2, 0), counted("Old"), Bytes(1, 0)}))}),
            h);
    ASSERT_EQ(11u, h.entries.m_count);
    EXPECT_EQ(255, entry<XlRevisionInsertDelete>(h, 0).ref->lastColumn);
    EXPECT_EQ(6, entry<XlRevisionMove>(h, 1).destRef->lastRow);
    EXPECT_EQ(1, entry<XlRevisionMove>(h, 1).sourceTabIndex);
    XlRevisionFormat& three = entry<XlRevisionFormat>(h, 2);
    ASSERT_EQ(3, three.rangeCount);
    EXPECT_EQ(2, three.ranges[2].lastColumn);
    // This record ends after its three ranges, so there is no format; the next one has format
    // bytes after its single range and gets one.
    EXPECT_EQ(nullptr, three.format);
    EXPECT_NE(nullptr, entry<XlRevisionFormat>(h, 3).format);
    EXPECT_EQ(2, entry<XlRevisionAutoFmt>(h, 4).value2);
    EXPECT_EQ("Shape 1", textOf(entry<XlRevisionInsertShape>(h, 5).text));
    XlRevisionDeleteShape& deleted = entry<XlRevisionDeleteShape>(h, 6);
    EXPECT_EQ(6, deleted.value);
    EXPECT_EQ("Shape 2", textOf(deleted.text));
    // Id 0x001C is a cell note in a worksheet stream; here the revision-log table makes it a
    // revision entry.
    EXPECT_EQ("Ann", textOf(entry<XlRevisionNote>(h, 7).userName));
    XlRevisionDefineName& name = entry<XlRevisionDefineName>(h, 8);
    EXPECT_EQ("Total", textOf(name.nameText));
    EXPECT_EQ(2, name.newDefinitionLength);
    EXPECT_EQ(3, name.oldDefinitionLength);
    // The second token byte is 2 in the old definition and 1 in the new one, so this tells the two
    // apart.
    EXPECT_EQ(2, name.oldDefinition[1]);
    EXPECT_EQ("help", textOf(name.newTexts[XlRevisionDefineName::kHelpTopic]));
    EXPECT_EQ("status", textOf(name.newTexts[XlRevisionDefineName::kStatus]));
    // Texts whose flag bits are clear stay null rather than becoming empty strings.
    EXPECT_EQ(nullptr, name.newTexts[XlRevisionDefineName::kCustomMenu]);
    EXPECT_EQ(nullptr, name.newTexts[XlRevisionDefineName::kDescription]);
    XlRevisionDefineName& named = entry<XlRevisionDefineName>(h, 9);
    EXPECT_TRUE(named.builtIn);
    EXPECT_EQ(6u, named.builtInIndex);
    EXPECT_EQ(nullptr, named.nameText);
    EXPECT_EQ("New", textOf(entry<XlRevisionRenameSheet>(h, 10).newName));
    EXPECT_EQ("Old", textOf(entry<XlRevisionRenameSheet>(h, 10).oldName));

    // Nothing of the history is ever written.
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    // Visiting must report success while writing nothing, so a caller that walks the entries with
    // a writer does not stop at them.
    for (uint32_t i = 0; i < h.entries.m_count; ++i)
        EXPECT_TRUE(h.entries[i]->accept(w));
    EXPECT_TRUE(out.bytes().empty());
}

// Each of the four texts of a changed name follows its own flag bit, so the
// old definition after them is read from the right place.
TEST(XlRevisionLog, DefinedNameTextsFollowTheirOwnBits)
{
    struct
    {
        // With bit 0 clear the bits 19 and 20 announce nothing: the last case has both set but no
        // text bytes, and must still find its old definition.
        const char* what;
        uint32_t flags;
        Bytes texts;
        const char* help;
        const char* status;
    } cases[] = {
        {"help topic only", 1u | 1u << 19, counted("help"), "help", ""},
        {"status only", 1u | 1u << 20, counted("status"), "", "status"},
        {"both", 1u | 1u << 19 | 1u << 20, join({counted("help"), counted("status")}), "help", "status"},
        {"bit 0 clear", 1u << 19 | 1u << 20, {}, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Bytes rec = join({head(), le32s({0}), le16s({0}), le32s({c.flags}), le16s({2}), le32s({0}),
                                bytesOf({0}), counted("N"), c.texts, bytesOf({0x1E, 7})});
        XlChangeHistory h;
        ASSERT_EQ(0, codeOf([&] { readLog(record(0x0153, rec), h); }));
        XlRevisionDefineName& n = entry<XlRevisionDefineName>(h, 0);
        EXPECT_EQ(c.help, textOf(n.newTexts[XlRevisionDefineName::kHelpTopic]));
        EXPECT_EQ(c.status, textOf(n.newTexts[XlRevisionDefineName::kStatus]));
        // The old definition is the last two bytes, 0x1E and 7. One text too many or too few would
        // shift it, which the second byte shows.
        ASSERT_EQ(2, n.oldDefinitionLength);
        EXPECT_EQ(7, n.oldDefinition[1]);
    }
}

TEST(XlRevisionLog, SortMapsContinueAndStopAtTheirBytes)
{
    // The count is passed apart from the entries, so a case can announce more than the record
    // holds.
    auto sort = [](uint32_t count, const Bytes& entries) {
        return record(0x013F, join({head(), ref(0, 9, 0, 0), le16s({0}), le32s({count}), entries}));
    };
    struct
    {
        const char* what;
        Bytes records;
        // The entries expected after the read, which may be fewer than announced.
        std::vector<int32_t> map;
    } cases[] = {
        {"in the record", sort(2, le32s({1, 0})), {1, 0}},
        {"continued", join({sort(3, le32s({2})), record(0x003C, le32s({0, 1}))}), {2, 0, 1}},
        // 10^9 entries announced, three there: the map holds three.
        {"announced past its bytes", join({sort(1000000000u, le32s({4, 5})), record(0x003C, le32s({6}))}), {4, 5, 6}},
        {"no continuation", join({sort(3, le32s({7})), record(0x014E, Bytes())}), {7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        XlChangeHistory h;
        ASSERT_EQ(0, codeOf([&] { readLog(c.records, h); }));
        XlRevisionSort& s = entry<XlRevisionSort>(h, 0);
        // mapCount is the number of entries found, not the number announced; a loop up to it stays
        // inside the map when the count was 10^9.
        ASSERT_EQ(c.map.size(), s.mapCount);
        // In the last case the record after the sort is not a CONTINUE, so it must be left in the
        // stream and become the second entry.
        EXPECT_EQ(c.map, std::vector<int32_t>(s.map, s.map + s.mapCount));
        // The stream went on after the last CONTINUE read.
        EXPECT_EQ(std::string(c.what) == "no continuation" ? 2u : 1u, h.entries.m_count);
    }
}

TEST(XlRevisionLog, MalformedRecordsEndWithTheirCode)
{
    // Each body announces more than it holds: 40 characters with none there, 60000 ranges with one
    // there, 500 definition bytes with none there.
    const Bytes cases[] = {
        record(0x013B, head()),                                                   // changed cell cut short
        record(0x013B, join({head(), le32s({3}), le16s({0, 0, 0}), le32s({0}), le16s({40}), bytesOf({0})})),
        record(0x014A, join({head(), le16s({2}), le16s({60000}), ref(0, 0, 0, 0)})), // ranges past the body
        record(0x0153, join({head(), le32s({0}), le16s({500}), le32s({0}), le16s({0}), le32s({0}), bytesOf({1, 0})})),
    };
    for (const Bytes& c : cases)
    {
        XlChangeHistory h;
        EXPECT_EQ(3002, codeOf([&] { readLog(c, h); }));
    }
    // The walker over a revision-log stream reports the same.
    SsrwOOVectorStream log(join({cases[0], record(0x000A, {})}));
    // The walker does not throw for the damaged record; it returns a status together with the code
    // that a direct read throws.
    const XlWalkResult r = XlWalkRecords(log, 2, true, [](const XlWalkedRecord&) {});
    EXPECT_EQ(XlWalkResult::kDamaged, r.status);
    EXPECT_EQ(3002, r.code);
}

}  // namespace xl_revision_log_test
