// The record base classes, strings, ranges, BOF version codes and the
// record factory's table.
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlPublishingRecords.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlBof.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

namespace xl_record_base_test {

namespace {

// Runs the callable and returns the code of the CsException it throws, or 0 if it ends normally.
// An exception of another type is not caught and fails the test.
template <class F>
int codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

TEST(XlRecordBase, GenericRecordKeepsItsIdApartAndLengthWidensWithSign)
{
    // The header is given 0x1234 but ends with type 0; the number is found in recordType alone.
    // Code that needs the number of a generic record must look there.
    XlHeader h(0x1234, 3, 9);
    XlGenericRecord g(h);
    EXPECT_EQ(0, g.getHeader()->type);
    EXPECT_EQ(0x1234, g.recordType);
    // A length of -1 widens with its sign to 32 bits and is then read as unsigned, 0xFFFFFFFF.
    XlGenericRecord made(0x55, -1, 9);
    EXPECT_EQ(0xFFFFFFFFu, made.getHeader()->length);
    EXPECT_EQ(0x55, made.recordType);
}

TEST(XlRecordBase, ContinueFreesOnlyWhatItOwns)
{
    // This array lives on the stack, so deleting it would be an error. It outlives the record in
    // the inner block, which is what setContent needs from a borrowed buffer.
    unsigned char borrowed[3] = {1, 2, 3};
    {
        XlHeader h(0x3C, 3, 9);
        XlContinue c(h);
        c.setContent(borrowed, 3);
        EXPECT_EQ(0, c.ownsContent);
    } // must not free borrowed (the sanitizer would report it)
    XlHeader h(0x3C, 3, 9);
    XlContinue c(h);
    // takeContent differs from setContent in ownership alone: the buffer now belongs to the
    // record, which frees it on replacement or at its own end. It has to come from new[].
    c.takeContent(new unsigned char[4], 4);
    EXPECT_EQ(1, c.ownsContent);
    c.takeContent(new unsigned char[2], 2); // frees the first
    // The length follows the new buffer, 2 and not 4.
    EXPECT_EQ(2, c.contentLength);
}

TEST(XlRecordBase, CollectionRefusesNullWith1004)
{
    XlCollection c;
    EXPECT_EQ(1004, codeOf([&] { c.append(nullptr); }));
    // The collection takes over raw pointers made with new; the test does not free them.
    c.append(new XlEof());
    c.append(new XlBof());
    EXPECT_EQ(2u, c.records.count());
    // The records keep the order in which they were added, so the second one is the XlBof.
    EXPECT_NE(nullptr, dynamic_cast<XlBof*>(c.records.at(1)));
    // Two records have the indexes 0 and 1. Index 2 is refused with 1005, a code apart from the
    // 1004 for null.
    EXPECT_EQ(1005, codeOf([&] { c.records.at(2); }));
}

TEST(XlRecordBase, PtgFreesItsBuffers)
{
    XlPtg p;
    EXPECT_EQ(3, p.kind);
    // The array and its two buffers are separate allocations, so the token must free both buffers
    // first and then the array that points to them.
    unsigned char** values = new unsigned char*[2];
    values[0] = new unsigned char[3];
    values[1] = new unsigned char[1];
    p.setValue(values, 2);
    // The single entry of this array is never given a value. The count of 0 has to keep the next
    // cleanup away from it, since deleting an unset pointer is undefined.
    p.setValue(new unsigned char*[1], 0); // frees both buffers and the array; count 0 frees only the array
    // Null with a count of 0 is accepted and clears the token, releasing the array from the call
    // before.
    p.setValue(nullptr, 0);
}

TEST(XlStringTest, SizeInStreamCopyAndReset)
{
    XlString s;
    s.setString("abc");
    EXPECT_EQ(2, static_cast<int>(s.text.m_encoding));
    // Three 8-bit characters and 3 bytes in front of them make 6.
    EXPECT_EQ(6ul, s.getSizeInStream());
    // Four 16-bit units, the last a terminator, make 8 bytes. The call below passes the size of
    // the buffer in bytes and the length in characters, 3, which leaves the terminator out.
    unsigned short* u = new unsigned short[4]{'a', 'b', 'c', 0};
    s.takeString(reinterpret_cast<unsigned char*>(u), 8, 3, static_cast<CharacterEncodingEnums>(1));
    // At two bytes a character the text takes 6 bytes, and with the same 3 in front the size is 9.
    EXPECT_EQ(9ul, s.getSizeInStream());
    s.appendRun(0, 1);
    s.appendRun(2, 3);
    s.setExtendedText(new unsigned char[10](), 10);
    s.setIndex(7);
    // The sum is 9 for the text, 2 runs of 4 bytes each and 10 bytes of extended text: 9 + 8 + 10
    // = 27. The index set just before adds nothing.
    EXPECT_EQ(27ul, s.getSizeInStream());

    XlString copy;
    copy = s;
    // Clearing the source's runs after the copy shows that the copy has runs of its own; shared
    // ones would be gone or freed here.
    s.clearRichText();
    ASSERT_EQ(2u, copy.getRunCount());
    // The second run was appended as (2, 3), so its second value is 3.
    EXPECT_EQ(3, copy.runs[1][1]);
    EXPECT_EQ(7, copy.index);
    // The string s took over u and still holds it, so u can be read here. Six bytes are compared,
    // the three characters without the terminator.
    EXPECT_EQ(0, std::memcmp(copy.text.m_pBuffer, u, 6));

    copy.reset();
    // An index of -1 means that none is set. After a reset the string looks like a new one,
    // without runs, extended text or characters.
    EXPECT_EQ(-1, copy.index);
    EXPECT_EQ(0u, copy.getRunCount());
    EXPECT_EQ(nullptr, copy.extendedText);
    EXPECT_EQ(0u, copy.text.m_length);

    XlString empty;
    empty.setString("");
    EXPECT_EQ(0u, empty.text.m_length);
    // Null is taken like an empty string and the encoding remains 2.
    empty.setString(nullptr);
    EXPECT_EQ(2, static_cast<int>(empty.text.m_encoding));
}

TEST(XlStringTest, RStringReplacesItsText)
{
    XlHeader h(0xD6, 0, 8);
    XlRString r(h);
    // The record owns the string it is given. Replacing it frees the old one, and the last one
    // goes with the record.
    r.setText(new XlString());
    r.setText(new XlString()); // the first is freed once
    // A run is a small array that the record takes over, and clearRuns drops it. A null run is
    // refused with 1003, so the list of runs has no empty entries.
    r.appendRun(new unsigned char[2]{0, 1});
    EXPECT_EQ(1003, codeOf([&] { r.appendRun(nullptr); }));
    r.clearRuns();
    EXPECT_EQ(0u, r.runs.m_count);
}

TEST(XlBofTest, VersionCodesAndPersistLengths)
{
    struct Case
    {
        // The version follows from the record number and the body length together: 0x0809 with 16
        // bytes gives 9, with 8 bytes it gives 8. A pair that is not recognised gives code 0 and a
        // persisted length of 4, whatever length the header claims.
        uint16_t id;
        uint32_t length;
        int code;
        unsigned long persist;
    } cases[] = {
        {0x0809, 16, 9, 16}, {0x0809, 8, 8, 8},   {0x0809, 12, 0, 4}, {0x0209, 6, 2, 6},
        {0x0209, 8, 0, 4},   {0x0409, 6, 4, 6},   {0x0409, 16, 0, 4}, {0x0009, 4, 0, 4},
        {0x0009, 16, 0, 4},
    };
    for (const Case& c : cases)
    {
        // The header starts with version 9 in every case, so a result such as 0 or 8 in the header
        // below must have been put there by verifyExcelVersion.
        XlHeader h(static_cast<short>(c.id), c.length, 9);
        XlBof b(h);
        EXPECT_EQ(c.code, b.verifyExcelVersion()) << std::hex << c.id << " " << c.length;
        // The call above also stores its result in the header, so this check has to come after it.
        EXPECT_EQ(c.code, b.getHeader()->version);
        EXPECT_EQ(c.persist, b.getPersistLength()) << std::hex << c.id << " " << c.length;
    }
    // The records after a BOF follow its version word, whatever the body
    // length (8 bytes from early BIFF8 writers) and the build fields.
    struct Substream
    {
        uint16_t id;
        uint32_t length;
        // The version word outranks the body length: 0x0600 gives 9 with 8 bytes, and even with
        // 12, where the length alone gives 0. A word of 0 with 16 bytes gives 9 as well. The word
        // does not count when the body has just 2 bytes, which gives 0, or for record 0x0409,
        // which stays at 4.
        uint16_t word;
        int code;
    } substreams[] = {
        {0x0809, 16, 0x0600, 9}, {0x0809, 8, 0x0600, 9}, {0x0809, 12, 0x0600, 9}, {0x0809, 8, 0x0500, 8},
        {0x0809, 16, 0x0500, 8}, {0x0809, 16, 0x0000, 9}, {0x0809, 2, 0x0600, 0},  {0x0409, 6, 0x0600, 4},
    };
    for (const Substream& c : substreams)
    {
        XlHeader h(static_cast<short>(c.id), c.length, 9);
        XlBof b(h);
        // The length and number are judged first and leave their result in the header. The version
        // word is then set by hand, as reading the body would do.
        b.verifyExcelVersion();
        b.biffVersion = c.word;
        EXPECT_EQ(c.code, b.substreamVersion()) << std::hex << c.id << " " << c.length << " " << c.word;
    }
    XlBof fresh;
    EXPECT_EQ(9, fresh.getHeader()->version);
    EXPECT_EQ(0u, fresh.getHeader()->length);
    // A new BOF has a header length of 0 but reports 16 bytes to be written, so the header's
    // length is no guide to the size of a record that was not read.
    EXPECT_EQ(16ul, fresh.getPersistLength());
    EXPECT_EQ(0x0600, fresh.biffVersion);
    EXPECT_EQ(5u, fresh.substreamType);
}

TEST(XlRefTest, Defaults)
{
    XlRef r;
    // A row of -1 marks a range that has not been filled in.
    EXPECT_EQ(-1, r.firstRow);
    EXPECT_FALSE(r.byteColumns);
    // Four 16-bit numbers take 8 bytes. With byte columns the two rows keep 16 bits and the two
    // columns take one byte each, 4 + 2 = 6.
    EXPECT_EQ(8u, r.getStoredSize());
    XlRef u(true);
    EXPECT_EQ(6u, u.getStoredSize());
    XlSec s;
    // A section starts at version 1, and -1 means that no section follows.
    EXPECT_EQ(1, s.version);
    EXPECT_EQ(-1, s.nextSection);
}

// Visits that report which overload they reached.
class NameVisitor : public XlDataModelVisitor
{
public:
    using XlDataModelVisitor::visit;
    // The comma expression stores the name and then returns true. The using declaration above is
    // needed because an override hides the base's other overloads of visit. A record whose
    // overload is not in this class reaches the base instead, which leaves the name empty and
    // makes the comparison in the test below fail.
    bool visit(XlBof&) override { return (name = "XlBof"), true; }
    bool visit(XlEof&) override { return (name = "XlEof"), true; }
    bool visit(XlContinue&) override { return (name = "XlContinue"), true; }
    bool visit(XlGenericRecord&) override { return (name = "XlGenericRecord"), true; }
    bool visit(XlMsoDrawingGroup&) override { return (name = "XlMsoDrawingGroup"), true; }
    bool visit(XlMsoDrawing&) override { return (name = "XlMsoDrawing"), true; }
    bool visit(XlMsoDrawingSelection&) override { return (name = "XlMsoDrawingSelection"), true; }
    bool visit(XlHdrFooterDrawing&) override { return (name = "XlHdrFooterDrawing"), true; }
    bool visit(XlImData&) override { return (name = "XlImData"), true; }
    bool visit(XlObjBiff8&) override { return (name = "XlObjBiff8"), true; }
    bool visit(XlTxo&) override { return (name = "XlTxo"), true; }
    bool visit(XlNote&) override { return (name = "XlNote"), true; }
    bool visit(XlCoordList&) override { return (name = "XlCoordList"), true; }
    // Sheet settings.
    bool visit(XlCalcMode&) override { return (name = "XlCalcMode"), true; }
    bool visit(XlColInfo&) override { return (name = "XlColInfo"), true; }
    bool visit(XlDefaultRowHeight&) override { return (name = "XlDefaultRowHeight"), true; }
    bool visit(XlHdr&) override { return (name = "XlHdr"), true; }
    bool visit(XlSetup&) override { return (name = "XlSetup"), true; }
    bool visit(XlMerge&) override { return (name = "XlMerge"), true; }
    bool visit(XlBoundSheet&) override { return (name = "XlBoundSheet"), true; }
    bool visit(XlWindow2&) override { return (name = "XlWindow2"), true; }
    bool visit(XlSelection&) override { return (name = "XlSelection"), true; }
    bool visit(XlPls&) override { return (name = "XlPls"), true; }
    bool visit(XlSheetProtection&) override { return (name = "XlSheetProtection"), true; }
    bool visit(XlRangeProtection&) override { return (name = "XlRangeProtection"), true; }
    bool visit(XlUnCalced&) override { return (name = "XlUnCalced"), true; }
    // Sheet features.
    bool visit(XlCondFmt&) override { return (name = "XlCondFmt"), true; }
    bool visit(XlCf&) override { return (name = "XlCf"), true; }
    bool visit(XlHLink&) override { return (name = "XlHLink"), true; }
    bool visit(XlHLinkToolTip&) override { return (name = "XlHLinkToolTip"), true; }
    bool visit(XlAutoFilter&) override { return (name = "XlAutoFilter"), true; }
    bool visit(XlSort&) override { return (name = "XlSort"), true; }
    bool visit(XlScenario&) override { return (name = "XlScenario"), true; }
    bool visit(XlParamQry&) override { return (name = "XlParamQry"), true; }
    bool visit(XlUsersViewBegin&) override { return (name = "XlUsersViewBegin"), true; }
    bool visit(XlSound&) override { return (name = "XlSound"), true; }
    // Pivot records.
    bool visit(XlSxView&) override { return (name = "XlSxView"), true; }
    bool visit(XlSxExt&) override { return (name = "XlSxExt"), true; }
    // Lists and the revision log.
    bool visit(XlList&) override { return (name = "XlList"), true; }
    bool visit(XlRevisionTabId&) override { return (name = "XlRevisionTabId"), true; }
    bool visit(XlRevisionNote&) override { return (name = "XlRevisionNote"), true; }
    bool visit(XlRevisionDeleteShape&) override { return (name = "XlRevisionDeleteShape"), true; }
    bool visit(XlRevisionLogEntry&) override { return (name = "XlRevisionLogEntry"), true; }
    // Starts empty, and the test makes a new visitor for each row, so a name cannot carry over
    // from the row before.
    std::string name;
};

TEST(XlRecordFactoryTest, MadeClassesFollowTheTableAndTheBuiltClasses)
{
    struct Case
    {
        uint16_t id;
        // Selects the set of records in which the number is looked up, since one number can mean
        // different classes: 0x001C is XlNote with kind 0 and XlRevisionNote with kind 2.
        unsigned short kind;
        const char* tableClass; // null: not in the table
        // The class that is really built, which can differ from the table's answer. A number
        // without an entry becomes XlGenericRecord, except 0x0809 with kind 2, which becomes
        // XlRevisionLogEntry.
        const char* made;
    } cases[] = {
        {0x0809, 0, "XlBof", "XlBof"},
        {0x0009, 0, "XlBof", "XlBof"},
        {0x0209, 0, "XlBof", "XlBof"},
        {0x0409, 0, "XlBof", "XlBof"},
        {0x000A, 0, "XlEof", "XlEof"},
        {0x003C, 0, "XlContinue", "XlContinue"},
        {0x0000, 0, nullptr, "XlGenericRecord"},
        {0x7FFF, 0, nullptr, "XlGenericRecord"},
        {0xFFFF, 0, nullptr, "XlGenericRecord"},
        {0x8001, 0, nullptr, "XlGenericRecord"},
        {0x1066, 0, nullptr, "XlGenericRecord"},
        {0x0801, 0, nullptr, "XlGenericRecord"},
        {0x0872, 0, "XlList", "XlList"},
        {0x00E9, 0, "XlImData", "XlImData"},
        {0x007F, 0, "XlImData", "XlImData"},
        {0x00EB, 0, "XlMsoDrawingGroup", "XlMsoDrawingGroup"},
        {0x00EC, 0, "XlMsoDrawing", "XlMsoDrawing"},
        {0x00ED, 0, "XlMsoDrawingSelection", "XlMsoDrawingSelection"},
        {0x0866, 0, "XlHdrFooterDrawing", "XlHdrFooterDrawing"},
        {0x005D, 0, "XlObjBiff8", "XlObjBiff8"},
        {0x01B6, 0, "XlTxo", "XlTxo"},
        {0x001C, 0, "XlNote", "XlNote"},
        {0x00A9, 0, "XlCoordList", "XlCoordList"},
        {0x00B0, 0, "XlSxView", "XlSxView"},
        {0x00DC, 0, "XlSxExt", "XlSxExt"},
        {0x013D, 2, "XlRevisionTabId", "XlRevisionTabId"},
        {0x001C, 2, "XlRevisionNote", "XlRevisionNote"},
        {0x014C, 2, "XlRevisionDeleteShape", "XlRevisionDeleteShape"},
        {0x0809, 2, nullptr, "XlRevisionLogEntry"},
        {0x0138, 1, nullptr, "XlGenericRecord"},
        // Sheet settings.
        {0x000D, 0, "XlCalcMode", "XlCalcMode"},
        {0x007D, 0, "XlColInfo", "XlColInfo"},
        {0x0025, 0, "XlDefaultRowHeight", "XlDefaultRowHeight"},
        {0x0225, 0, "XlDefaultRowHeight", "XlDefaultRowHeight"},
        {0x0014, 0, "XlHdr", "XlHdr"},
        {0x00A1, 0, "XlSetup", "XlSetup"},
        {0x00E5, 0, "XlMerge", "XlMerge"},
        {0x0085, 0, "XlBoundSheet", "XlBoundSheet"},
        {0x023E, 0, "XlWindow2", "XlWindow2"},
        {0x003E, 0, "XlWindow2", "XlWindow2"},
        {0x001D, 0, "XlSelection", "XlSelection"},
        {0x004D, 0, "XlPls", "XlPls"},
        {0x0867, 0, "XlSheetProtection", "XlSheetProtection"},
        {0x0868, 0, "XlRangeProtection", "XlRangeProtection"},
        {0x005E, 0, "XlUnCalced", "XlUnCalced"},
        // Sheet features.
        {0x01B0, 0, "XlCondFmt", "XlCondFmt"},
        {0x01B1, 0, "XlCf", "XlCf"},
        {0x01B8, 0, "XlHLink", "XlHLink"},
        {0x0800, 0, "XlHLinkToolTip", "XlHLinkToolTip"},
        {0x009E, 0, "XlAutoFilter", "XlAutoFilter"},
        {0x0090, 0, "XlSort", "XlSort"},
        {0x00AF, 0, "XlScenario", "XlScenario"},
        {0x00DB, 0, "XlParamQry", "XlParamQry"},
        {0x01AA, 0, "XlUsersViewBegin", "XlUsersViewBegin"},
        {0x0096, 0, "XlSound", "XlSound"},
    };
    for (const Case& c : cases)
    {
        // Numbers from 0x8000 up turn negative as a short, 0xFFFF into -1. Those rows show that
        // the lookup copes with a negative number.
        const short id = static_cast<short>(c.id);
        const char* t = XlRecordFactory::tableClassName(id, c.kind);
        if (c.tableClass)
            EXPECT_STREQ(c.tableClass, t) << std::hex << c.id;
        else
            EXPECT_EQ(nullptr, t) << std::hex << c.id;
        // The name is asked for without building a record; the object made below then has to agree
        // with it.
        EXPECT_STREQ(c.made, XlRecordFactory::createdClassName(id, c.kind)) << std::hex << c.id;
        // The length of 5 fits no particular record. It does no harm because the body is not read;
        // what counts here is the class.
        XlHeader h(id, 5, 9);
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h, c.kind));
        ASSERT_NE(nullptr, r);
        NameVisitor v;
        // accept picks the overload by the real class of the object, so the stored name shows
        // which class was built and that it passes itself on under its own type.
        EXPECT_TRUE(r->accept(v));
        EXPECT_EQ(c.made, v.name) << std::hex << c.id;
    }
    unsigned n = 0;
    // The tables report their size through the pointer. Adding or removing an entry changes these
    // totals, so they have to be updated together with the tables.
    XlRecordFactory::mainTable(&n);
    EXPECT_EQ(193u, n);
    XlRecordFactory::revisionTable(&n);
    EXPECT_EQ(24u, n);
}

} // namespace

}  // namespace xl_record_base_test
