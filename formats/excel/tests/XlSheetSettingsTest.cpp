// Sheet settings records and their settings objects: calculation, columns
// and sizes, sheet options and page breaks, page setup, merged cells and
// label ranges, the sheet list, views and protection.
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace xl_sheet_settings_test {

using namespace xltest;

namespace {

// Each value is cut to its low 8 bits by the cast, so a number above 255 would lose its upper part
// without a warning.
Bytes bytesOf(std::initializer_list<unsigned> v)
{
    Bytes b;
    for (unsigned x : v)
        b.push_back(static_cast<unsigned char>(x));
    return b;
}

// Lays the values out as 16-bit words, low byte first. A 32-bit field is therefore given as two
// entries, low half first: RECALCID's 0x8DA8, 0x0002 reads back as build 0x28DA8.
Bytes le16s(std::initializer_list<unsigned> v)
{
    Bytes b;
    for (unsigned x : v)
        put16(b, x);
    return b;
}

// Copies the host's own representation of the double, so the expected bytes match the record
// format on a host with little-endian IEEE doubles.
Bytes dbl(double d)
{
    Bytes b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
}

// Reads one record (through the factory) from a stream holding it and an
// EOF; the stream must be left at the EOF.
// A counted 8-bit string: count, option byte 0, characters.
Bytes counted(const std::string& s)
{
    Bytes b;
    // The count is in characters. It equals the byte count here because the 8-bit form spends one
    // byte on each.
    put16(b, static_cast<unsigned>(s.size()));
    // Option byte 0 selects one byte per character; the BOUNDSHEET row with a 16-bit name has 1 in
    // that place and two bytes per character.
    b.push_back(0);
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// One row of the table below: the body is read into a record, the record is checked, and writing
// it must give back the expected bytes. A difference between the two bodies shows what the record
// drops or normalises.
struct RoundTrip
{
    const char* what;
    unsigned id;
    Bytes body;
    // In the rows, {} gives an empty optional and means "same as the body", while Bytes() is a
    // present but empty body. The FOOTER row needs the second form: it reads a two-byte count of 0
    // and writes nothing.
    std::optional<Bytes> written; // none: the body itself
    // May be null when comparing the bytes is enough. It runs before the record is written, so a
    // check that changed the record would also change the bytes compared afterwards.
    std::function<void(std::unique_ptr<XlRecord>&)> check;
};

// Guards both directions of each listed record at once: the body is parsed into fields, and the
// fields are serialised again. Where the written body is given separately, the row fixes which
// bits or words do not survive, such as reserved bits and trailing words.
TEST(XlSheetSettings, RecordsReadTheirFieldsAndWriteBack)
{
    // The longer form with a theme colour (4, tint 0.4).
    Bytes sheetExt = join({le16s({0x0862, 0, 0, 0, 0, 0, 0x28, 0}), le16s({0x00C5, 0}), le32s({0x45, 3, 4}), dbl(0.4)});
    // The tab colour loses bit 7 on the way through: 0xC5 becomes 0x45. The size word 0x28 is the
    // length of the whole body: 16 bytes of header words, 4 for the tab colour, 12 for the three
    // 32-bit values and 8 for the tint make 40.
    Bytes sheetExtOut = join({le16s({0x0862, 0, 0, 0, 0, 0, 0x28, 0}), le16s({0x45, 0}), le32s({0x45, 3, 4}), dbl(0.4)});
    // The short form ends after the tab colour: 16 + 4 bytes, which is the 20 in its size field.
    Bytes shortSheetExt = join({le16s({0x0862, 0, 0, 0, 0, 0, 20, 0}), le16s({0x0C, 0})});
    // PLV: the page layout view shown at 80 %, its ruler hidden.
    Bytes layoutView = join({le16s({0x088B, 0, 0, 0, 0, 0}), le16s({80, 0x0001})});
    // The sixth word holds the options. 0xFF83 has bits 0, 1 and 7 set in its low byte, read as
    // leftToRight, portrait and useFirstPageNumber, plus a full upper byte that must not come
    // back.
    Bytes setup = join({le16s({9, 80, 1, 1, 0, 0xFF83, 600, 600}), dbl(0.3), dbl(0.4), le16s({2})});
    // Same body with the upper option byte cleared, 0xFF83 & 0x00FF = 0x0083; the sizes, margins
    // and copies are unchanged.
    Bytes setupOut = join({le16s({9, 80, 1, 1, 0, 0x0083, 600, 600}), dbl(0.3), dbl(0.4), le16s({2})});
    // The 2 that ends the first group marks the protection kind. In 0x4403 the bits 0 and 1 are
    // set on top of the default 0x4400, so flags[0] and flags[1] read as 1 and flags[2] as 0.
    Bytes featHdr = join({le16s({0x0867, 0, 0, 0, 0, 0, 2}), bytesOf({1}), le16s({0xFFFF, 0xFFFF, 0x4403, 0})});
    // One range is announced, then its words 2, 5, 1, 3 give first row, last row, first column and
    // last column. The password verifier, the counted title and two leftover bytes follow; the
    // leftover bytes are kept as permission data, hence permissionLength 2.
    Bytes featRange = join({le16s({0x0868, 0, 0, 0, 0, 0, 2}), bytesOf({0}), le16s({0, 0, 1, 0, 0, 0}),
                            le16s({2, 5, 1, 3}), le16s({0, 0, 0xCC3D, 0}), counted("Range1"), bytesOf({9, 9})});
    const RoundTrip cases[] = {
        {"CALCMODE -1", 0x000D, le16s({0xFFFF}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(-1, as<XlCalcMode>(r).value); }},
        {"CALCCOUNT", 0x000C, le16s({250}), {}, nullptr},
        {"REFMODE", 0x000F, le16s({0}), {}, nullptr},
        {"ITERATION keeps bit 0", 0x0011, le16s({0x0101}), le16s({1}), nullptr},
        {"DELTA", 0x0010, dbl(0.0005), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(0.0005, as<XlDelta>(r).value); }},
        {"SAVERECALC", 0x005F, le16s({0}), {}, nullptr},
        {"PRECISION", 0x000E, le16s({1}), {}, nullptr},
        {"RECALCID", 0x01C1, le16s({0x01C1, 0, 0x8DA8, 0x0002}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(0x28DA8u, as<XlRecalcID>(r).build); }},
        {"UNCALCED value dropped", 0x005E, le16s({7}), le16s({0}), nullptr},
        {"PLS environment and settings", 0x004D, bytesOf({0x03, 0x00, 1, 2, 3}), bytesOf({0x01, 0x00, 1, 2, 3}),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(3, as<XlPls>(r).settingsLength); }},
        {"PLS without settings", 0x004D, le16s({0}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlPls>(r).settings); }},
        {"FNGROUPNAME", 0x009A, counted("Mine"), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("Mine", textOf(as<XlFnGroupName>(r).categoryName)); }},
        {"GRIDSET", 0x0082, le16s({1}), {}, nullptr},
        {"PRINTSIZE", 0x0033, le16s({3}), {}, nullptr},
        {"COLINFO options and trailing word", 0x007D, le16s({10, 256, 3000, 15, 0xF7FF, 0x1234}),
         le16s({10, 256, 3000, 15, 0x1707, 0}),
         [](std::unique_ptr<XlRecord>& r) {
             // The option word 0xF7FF is reduced to the bits that have a field: 0x1707 is bits 0
             // to 2 (hidden, customWidth, bestFit), bits 8 to 10 (outlineLevel, here 7) and bit 12
             // (collapsed). The trailing word 0x1234 is written as 0, while the last column 256
             // stays as read.
             XlColInfo& c = as<XlColInfo>(r);
             EXPECT_EQ(1, c.hidden);
             EXPECT_EQ(1, c.customWidth);
             EXPECT_EQ(1, c.bestFit);
             EXPECT_EQ(7, c.outlineLevel);
             EXPECT_EQ(1, c.collapsed);
         }},
        {"DEFCOLWIDTH", 0x0055, le16s({10}), {}, nullptr},
        {"STANDARDWIDTH", 0x0099, le16s({2340}), {}, nullptr},
        {"GCW", 0x00AB, join({le16s({4}), bytesOf({1, 2, 3, 4})}), {}, nullptr},
        {"DEFAULTROWHEIGHT", 0x0225, le16s({0x000B, 300}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // 0x000B sets bits 0, 1 and 3 and leaves bit 2 clear, so thickTop is the one flag
             // expected to be 0. This catches two neighbouring bits being swapped.
             XlDefaultRowHeight& d = as<XlDefaultRowHeight>(r);
             EXPECT_EQ(1, d.customHeight);
             EXPECT_EQ(1, d.zeroHeight);
             EXPECT_EQ(0, d.thickTop);
             EXPECT_EQ(1, d.thickBottom);
             EXPECT_EQ(300, d.height);
         }},
        {"WSBOOL keeps its listed bits", 0x0081, le16s({0xFFFF}), le16s({0xC5F1}), nullptr},
        {"GUTS", 0x0080, le16s({29, 0, 2, 0}), {}, nullptr},
        {"SHEETEXT's longer form kept, colour masked", 0x0862, sheetExt, sheetExtOut,
         [](std::unique_ptr<XlRecord>& r) {
             // The size field read from the body tells the two forms apart when writing: 40 brings
             // the colour block back, while the next row's 20 must not grow one.
             const XlSheetTab& t = as<XlSheetTab>(r);
             EXPECT_EQ(0x45, t.tabColour);
             EXPECT_EQ(40u, t.size);
             EXPECT_EQ(3u, t.colour.kind);
             EXPECT_EQ(4u, t.colour.value);
             EXPECT_DOUBLE_EQ(0.4, t.colour.tint);
         }},
        {"SHEETEXT", 0x0862, shortSheetExt, {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(20u, as<XlSheetTab>(r).size); }},
        {"PLV", 0x088B, layoutView, {},
         [](std::unique_ptr<XlRecord>& r) {
             const XlPageLayoutView& v = as<XlPageLayoutView>(r);
             EXPECT_EQ(80, v.zoom);
             EXPECT_EQ(1, v.pageLayout);
             EXPECT_EQ(0, v.rulerShown);
         }},
        {"HORIZONTALPAGEBREAKS", 0x001B, le16s({2, 10, 0, 255, 20, 0, 255}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // After the count, each break takes three words: position, first and last. Index 1 is
             // therefore the triple 20, 0, 255.
             XlHorizPageBreaks& b = as<XlHorizPageBreaks>(r);
             ASSERT_EQ(2u, b.getCount());
             EXPECT_EQ(20, b.getPageBreak(1)->position);
             EXPECT_EQ(255, b.getPageBreak(1)->last);
         }},
        {"VERTICALPAGEBREAKS empty", 0x001A, le16s({0}), {}, nullptr},
        {"PRINTHEADERS", 0x002A, le16s({1}), {}, nullptr},
        {"PRINTGRIDLINES", 0x002B, le16s({0}), {}, nullptr},
        {"HEADER empty body", 0x0014, {}, {},
         [](std::unique_ptr<XlRecord>& r) {
             // A header without a body leaves the text pointer null, and that null is what makes
             // the persisted length 0. Code that uses the text has to allow for null.
             EXPECT_EQ(nullptr, as<XlHdr>(r).text);
             EXPECT_EQ(0, as<XlHdr>(r).getPersistLength());
         }},
        {"HEADER text", 0x0014, counted("&CPage &P"), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ("&CPage &P", textOf(as<XlHdr>(r).text)); }},
        {"FOOTER count 0 holds no text", 0x0015, le16s({0}), Bytes(),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(nullptr, as<XlFooter>(r).text); }},
        {"LEFTMARGIN", 0x0026, dbl(0.5), {}, nullptr},
        {"BOTTOMMARGIN", 0x0029, dbl(1.25), {}, nullptr},
        {"SETUP option bits 8-15 dropped", 0x00A1, setup, setupOut,
         [](std::unique_ptr<XlRecord>& r) {
             // The margins are read from the middle of the body, between the resolutions and the
             // copies word, so a wrong offset would show up in both footerMargin and copies.
             XlSetupFields& f = as<XlSetup>(r).fields;
             EXPECT_EQ(9, f.paperSize);
             EXPECT_EQ(80, f.scale);
             EXPECT_EQ(1, f.leftToRight);
             EXPECT_EQ(1u, f.portrait);
             EXPECT_EQ(1, f.useFirstPageNumber);
             EXPECT_EQ(0.4, f.footerMargin);
             EXPECT_EQ(2, f.copies);
         }},
        {"HCENTER", 0x0083, le16s({1}), {}, nullptr},
        {"VCENTER", 0x0084, le16s({0}), {}, nullptr},
        {"MERGECELLS", 0x00E5, le16s({2, 0, 1, 0, 3, 5, 5, 2, 300}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(300, as<XlMerge>(r).getMergeRegion(1)->lastColumn); }},
        {"LABELRANGES", 0x015F, le16s({0, 2, 0, 9, 1, 1, 2, 3, 4, 4}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // The row ranges come first with their own count, then the column ranges with theirs.
             // Here the row count is 0, so the second word is already the column count and the
             // ranges are (0, 9, 1, 1) and (2, 3, 4, 4).
             XlLabelRanges& l = as<XlLabelRanges>(r);
             EXPECT_EQ(0u, l.rowRanges.m_count);
             ASSERT_EQ(2u, l.columnRanges.m_count);
             EXPECT_EQ(4, l.getColLabelRange(1)->lastColumn);
         }},
        {"BOUNDSHEET", 0x0085, join({le16s({0x1234, 0}), bytesOf({0x06, 2, 4, 0}), Bytes{'D', 'a', 't', 'a'}}),
         join({le16s({0x1234, 0}), bytesOf({2, 2, 4, 0}), Bytes{'D', 'a', 't', 'a'}}),
         [](std::unique_ptr<XlRecord>& r) {
             // The state byte 0x06 keeps its low two bits, 6 & 3 = 2, and is written back as 2.
             // The length is 8 fixed bytes (position 4, state, type, character count, option byte)
             // plus 4 characters, which makes 12.
             XlBoundSheet& b = as<XlBoundSheet>(r);
             EXPECT_EQ(0x1234u, b.streamPosition);
             EXPECT_EQ(2u, b.hiddenState);
             EXPECT_EQ(2u, b.sheetType);
             EXPECT_EQ("Data", textOf(b.name));
             EXPECT_EQ(12, b.getPersistLength());
         }},
        {"BOUNDSHEET 16-bit name", 0x0085, join({le16s({0, 0}), bytesOf({0, 0, 2, 1}), le16s({0x3B1, 0x3B2})}), {},
         nullptr},
        {"WINDOW2 of 18 bytes", 0x023E, join({le16s({0x06B6, 3, 2, 64, 0, 60, 85}), le16s({1, 2})}),
         le16s({0x06B6, 3, 2, 64, 0, 60, 85, 0, 0}),
         [](std::unique_ptr<XlRecord>& r) {
             // In the 18-byte form the page break zoom (60) comes before the normal zoom (85). The
             // last four bytes are not kept: 1, 2 comes back as 0, 0.
             XlWindow2& w = as<XlWindow2>(r);
             EXPECT_EQ(85, w.normalZoom);
             EXPECT_EQ(60, w.pageBreakZoom);
             EXPECT_EQ(3, w.topRow);
         }},
        {"WINDOW2 of 10 bytes", 0x023E, le16s({0x0EB6, 0, 0, 64, 0}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // The 10-byte form has no zoom words, so both zooms read as 100 and the header is
             // marked version 8. Writing must again give 10 bytes, not the longer form. 0x0EB6
             // differs from the usual 0x06B6 by bit 11, the page break preview.
             XlWindow2& w = as<XlWindow2>(r);
             EXPECT_EQ(8, w.getHeader()->version);
             EXPECT_EQ(100, w.normalZoom);
             EXPECT_EQ(100, w.pageBreakZoom);
             EXPECT_EQ(1, w.pageBreakPreview);
         }},
        {"SCL", 0x00A0, le16s({3, 4}), {}, nullptr},
        {"PANE", 0x0041, le16s({0, 5, 5, 0, 2}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(2, as<XlPane>(r).getSplitType()); }},
        {"SELECTION", 0x001D, join({bytesOf({3}), le16s({4, 2, 1, 2}), le16s({0, 1}), bytesOf({0, 1}),
                                     le16s({4, 4}), bytesOf({2, 2})}),
         {},
         [](std::unique_ptr<XlRecord>& r) {
             // An area takes six bytes here: two row words, then two column bytes. The second area
             // is rows 4 to 4 and columns 2 to 2, and byteColumns records the narrow column form.
             XlSelection& s = as<XlSelection>(r);
             ASSERT_EQ(2u, s.areas.m_count);
             EXPECT_TRUE(s.getSelectionArea(1)->byteColumns);
             EXPECT_EQ(4, s.getSelectionArea(1)->firstRow);
         }},
        {"PROTECT", 0x0012, le16s({1}), {}, nullptr},
        {"WINDOWPROTECT", 0x0019, le16s({0}), {}, nullptr},
        {"OBJPROTECT", 0x0063, le16s({1}), {}, nullptr},
        {"SCENPROTECT", 0x00DD, le16s({1}), {}, nullptr},
        {"PROT4REV", 0x01AF, le16s({0}), {}, nullptr},
        {"PASSWORD", 0x0013, le16s({0xCC3D}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(0xCC3D, as<XlPassword>(r).value); }},
        {"PROT4REVPASS", 0x01BC, le16s({0}), {}, nullptr},
        {"WRITEPROT", 0x0086, {}, {}, nullptr},
        {"FILEPASS XOR", 0x002F, le16s({0, 0x1234, 0x5678}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(0x5678, as<XlFilePass>(r).verifier); }},
        {"FILEPASS RC4 written in the XOR form", 0x002F, join({le16s({1, 1, 1}), Bytes(48, 0xAB)}),
         le16s({1, 0xFFFF, 0xFFFF}),
         [](std::unique_ptr<XlRecord>& r) { EXPECT_EQ(0xAB, as<XlFilePass>(r).encryptedVerifierHash[15]); }},
        {"FEATHDR of the protection kind", 0x0867, featHdr, {},
         [](std::unique_ptr<XlRecord>& r) {
             // A null raw pointer shows the body was parsed into flags; the next row, with kind 3
             // in place of 2, must take the raw path instead.
             XlSheetProtection& p = as<XlSheetProtection>(r);
             EXPECT_EQ(nullptr, p.raw);
             EXPECT_EQ(1, p.actions.flags[0]);
             EXPECT_EQ(1, p.actions.flags[1]);
             EXPECT_EQ(0, p.actions.flags[2]);
         }},
        {"FEATHDR of another kind is kept raw", 0x0867,
         join({le16s({0x0867, 0, 0, 0, 0, 0, 3}), bytesOf({1}), le16s({4, 0}), bytesOf({1, 2, 3, 4})}), {},
         [](std::unique_ptr<XlRecord>& r) { EXPECT_NE(nullptr, as<XlSheetProtection>(r).raw); }},
        {"FEAT protected range", 0x0868, featRange, {},
         [](std::unique_ptr<XlRecord>& r) {
             // These values come from both sides of the variable-length title, so they also prove
             // that the title's length was counted correctly.
             XlRangeProtection& p = as<XlRangeProtection>(r);
             EXPECT_EQ(1, p.understood);
             ASSERT_EQ(1u, p.ranges.m_count);
             EXPECT_EQ(3, p.getRange(0)->lastColumn);
             EXPECT_EQ(0xCC3D, p.passwordVerifier);
             EXPECT_EQ("Range1", textOf(p.rangeTitle));
             EXPECT_EQ(2, p.permissionLength);
         }},
        {"FEAT of another id is kept raw", 0x0868,
         join({le16s({0x0999, 0, 0, 0, 0, 0, 2}), bytesOf({0}), le16s({0, 0, 1, 0, 0, 0}), Bytes(20, 1)}), {},
         [](std::unique_ptr<XlRecord>& r) {
             // The first word, 0x0999, is not the record's own id, so nothing is parsed. The full
             // body is held as permission bytes, which is why permissionLength equals the header's
             // length, and it is written back unchanged.
             XlRangeProtection& p = as<XlRangeProtection>(r);
             EXPECT_EQ(0, p.understood);
             EXPECT_EQ(0u, p.ranges.m_count);
             EXPECT_EQ(p.getHeader()->length, p.permissionLength);
         }},
    };
    for (const RoundTrip& c : cases)
    {
        // Puts the row's name into any failure message. An ASSERT inside a check returns from that
        // lambda only, so the write comparison below still runs for the row.
        SCOPED_TRACE(c.what);
        std::unique_ptr<XlRecord> r = readOne(record(c.id, c.body));
        // Unlike an ASSERT inside a check, this one ends the whole test, because the lines after
        // it dereference the record.
        ASSERT_NE(nullptr, r);
        // Rows without a check compare bytes alone, which would not reveal which class was
        // created. This line requires a specific class for the id rather than the generic one.
        EXPECT_STRNE("XlGenericRecord", XlRecordFactory::createdClassName(static_cast<short>(c.id), 0));
        if (c.check)
            c.check(r);
        const Bytes expected = record(c.id, c.written ? *c.written : c.body);
        // The comparison covers the record header as well as the body, so a wrong id or a wrong
        // stored length fails too.
        EXPECT_EQ(expected, written(*r));
    }
}

// A pane record with both split positions at 0xFFFF and active pane 3 carries no information and
// is left out on writing. Changing the active pane alone is enough to make it written again.
TEST(XlSheetSettings, DefaultPaneIsReadButNeverWritten)
{
    std::unique_ptr<XlRecord> r = readOne(record(0x0041, le16s({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3})));
    XlPane& p = as<XlPane>(r);
    EXPECT_EQ(0, p.getSplitType());
    EXPECT_TRUE(written(p).empty());
    p.activePane = 0;
    EXPECT_EQ(record(0x0041, le16s({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0})), written(p));
    const struct
    {
        unsigned x, y;
        // The expected value works like two bits: 1 for a split in x, 2 for a split in y, 3 for
        // both. A position of 0 or 0xFFFF counts as no split, so {0, 400} gives 2 and {0xFFFF,
        // 0xFFFF} gives 0.
        int split;
    } splits[] = {{0xFFFF, 0xFFFF, 0}, {300, 0, 1}, {0, 400, 2}, {300, 400, 3}};
    for (const auto& s : splits)
    {
        p.x = static_cast<uint16_t>(s.x);
        p.y = static_cast<uint16_t>(s.y);
        EXPECT_EQ(s.split, p.getSplitType()) << s.x << "," << s.y;
    }
}

// Counts and lengths inside a body are checked against the bytes that are present. Two ranges in a
// SELECTION need 12 bytes, so the row with 6 ends with 3002, as do counts with the top bit set.
// WINDOW2 is different: a length between its accepted forms of 10 and 18 bytes ends with 8003.
TEST(XlSheetSettings, MalformedBodiesEndWithTheirCode)
{
    const struct
    {
        const char* what;
        unsigned id;
        Bytes body;
        int code;
    } cases[] = {
        {"SELECTION count past the body", 0x001D, join({bytesOf({3}), le16s({0, 0, 0, 2}), Bytes(6, 0)}), 3002},
        {"SELECTION negative count", 0x001D, join({bytesOf({3}), le16s({0, 0, 0, 0xFFFF})}), 3002},
        {"MERGECELLS count past the body", 0x00E5, le16s({3, 0, 0, 0, 0}), 3002},
        {"MERGECELLS negative count", 0x00E5, le16s({0x8000}), 3002},
        {"page breaks past the body", 0x001B, le16s({0x7FFF, 1, 0, 255}), 3002},
        {"LABELRANGES second count missing", 0x015F, le16s({1, 0, 0, 0, 0}), 3002},
        {"LABELRANGES count past the body", 0x015F, le16s({0, 5}), 3002},
        {"GCW length past the body", 0x00AB, le16s({32, 0}), 3002},
        {"WINDOW2 of 12 bytes", 0x023E, le16s({0x06B6, 0, 0, 64, 0, 0}), 8003},
        {"WINDOW2 of 14 bytes", 0x023E, le16s({0x06B6, 0, 0, 64, 0, 0, 0}), 8003},
        {"BOUNDSHEET of 6 bytes", 0x0085, le16s({0, 0, 0}), 3002},
        {"BOUNDSHEET name past the body", 0x0085, join({le16s({0, 0}), bytesOf({0, 0, 9, 0}), Bytes{'a'}}), 3002},
        {"SETUP cut short", 0x00A1, le16s({9, 100}), 3002},
        {"COLINFO cut short", 0x007D, le16s({1, 2}), 3002},
        {"SHEETEXT cut short", 0x0862, le16s({0x0862, 0}), 3002},
        {"flag record without its word", 0x0012, {}, 3002},
        {"DELTA cut short", 0x0010, le16s({1, 2}), 3002},
        {"HEADER count past the body", 0x0014, join({le16s({40}), bytesOf({0, 'a'})}), 3002},
        {"FILEPASS RC4 cut short", 0x002F, le16s({1, 1, 1, 0}), 3002},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, codeOf([&] { readOne(record(c.id, c.body)); })) << c.what;
    // A DEFAULTROWHEIGHT of the oldest layout holds only the height.
    std::unique_ptr<XlRecord> r = readOne(record(0x0225, le16s({330})), 0);
    EXPECT_EQ(330, as<XlDefaultRowHeight>(r).height);
    // With no option word in this layout, the flag keeps its cleared state instead of picking up a
    // bit from the height.
    EXPECT_EQ(0, as<XlDefaultRowHeight>(r).customHeight);
}

// Pins the starting values of the settings objects and of the records beside them. The two sets
// are separate and differ in places, so changing one does not change the other.
TEST(XlSheetSettings, DefaultsOfTheSettingsObjects)
{
    // New workbooks calculate automatically in A1 style.
    XlCalculationProperties calc;
    EXPECT_EQ(1, calc.calculationMode);
    EXPECT_EQ(1, calc.referenceMode);
    EXPECT_EQ(100, calc.iterationCount);
    EXPECT_EQ(0.001, calc.iterationDelta);
    EXPECT_EQ(1, calc.recalculateBeforeSave);
    EXPECT_EQ(1, XlCalcMode().value);
    EXPECT_EQ(1, XlRefMode().value);
    // The record starts with its own id, then a zero word, then the default build with its low
    // word first: 0x7858, 0x5878 stands for 0x58787858.
    EXPECT_EQ(record(0x01C1, le16s({0x01C1, 0, 0x7858, 0x5878})), written(*std::make_unique<XlRecalcID>()));

    EXPECT_EQ(8, XlDefColWidth(9).width);
    EXPECT_EQ(0, XlStandardWidth().width);
    EXPECT_EQ(255, XlDefaultRowHeight(9).height);

    XlWorksheetProperties ws;
    EXPECT_EQ(0x04C1, ws.getWsBoolWord());
    // The sheet's settings use -1 here although the STANDARDWIDTH record above starts at 0, so 0
    // remains distinct from a width that has not been set.
    EXPECT_EQ(-1, ws.standardWidth);
    EXPECT_EQ(-1, ws.tabColour);
    EXPECT_EQ(1, ws.gridSet);

    XlPageProperties page;
    EXPECT_EQ(255, page.setup.scale);
    EXPECT_EQ(0.75, page.leftMargin);
    EXPECT_EQ(1.0, page.bottomMargin);
    EXPECT_EQ(0.5, page.setup.headerMargin);
    // A SETUP record made on its own starts with a scale of 315, while the setup held by the page
    // properties starts with 255. Both values are fixed here on purpose of comparison, so do not
    // expect one from the other.
    EXPECT_EQ(315, XlSetup().fields.scale);
    EXPECT_EQ(nullptr, page.headerText);
    // The header text is made on first request: headerText is null before this call and an empty
    // string after it.
    OcText* header = page.getHeaderString();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(0u, header->m_length);
    XlString s;
    s.setString("Head");
    page.setHeaderString(s.text);
    EXPECT_EQ(4u, page.headerText->m_length);
    page.setDefault();
    // Resetting empties the existing text object instead of deleting it, so the pointer fetched
    // earlier stays valid and now shows length 0.
    EXPECT_EQ(header, page.headerText);
    EXPECT_EQ(0u, page.headerText->m_length);

    XlSubstreamProperties sub;
    // Inside the substream properties the sheet info starts as type 0x0020; a sheet info made on
    // its own starts as 0x0010.
    EXPECT_EQ(0x0020u, sub.sheetInfo.substreamType);
    EXPECT_EQ(-1, sub.sheetInfo.rowBlockCount);
    EXPECT_EQ(-1, sub.nextDrawingPosition);
    EXPECT_EQ(0x0010u, XlSheetInfo().substreamType);

    XlSheetPresentationTable views;
    views.setDefault();
    ASSERT_EQ(1u, views.presentations.m_count);
    const XlWindow2& w = *views.getSheetPresentation(0)->window;
    EXPECT_EQ(0x06B6, w.getOptions());
    EXPECT_EQ(64, w.gridlineColour);
    // A default window holds zoom 0, unlike one read from a 10-byte record, which reports 100.
    EXPECT_EQ(0, w.normalZoom);
    // One view exists, so index 1 is the first one out of range and must end with 1005 rather than
    // return null.
    EXPECT_EQ(1005, codeOf([&] { views.getSheetPresentation(1); }));
    // The table takes ownership of the selection passed in. A second call replaces the first, and
    // setDefault drops the one still held, leaving a null pointer.
    views.takeGraphicsSelection(new XlMsoDrawingSelection());
    views.takeGraphicsSelection(new XlMsoDrawingSelection()); // the first is deleted
    views.setDefault();
    EXPECT_EQ(nullptr, views.drawingSelection);

    EXPECT_EQ(record(0x0867, join({le16s({0x0867, 0, 0, 0, 0, 0, 2}), bytesOf({1}), le16s({0xFFFF, 0xFFFF, 0x4400, 0})})),
              written(*std::make_unique<XlSheetProtection>()));
}

// Checks that each listed enumerator yields an object of the matching class, since a wrong entry
// in the factory would still compile.
TEST(XlSheetSettings, ObjectFactoryMakesTheSettingsObjects)
{
    XlObjectFactory f;
    const struct
    {
        XlObjectEnum kind;
        // A dynamic_cast of a null pointer gives null, so a factory that returned nothing fails
        // the row instead of crashing it.
        std::function<bool(XlObject*)> isRight;
    } kinds[] = {
        {kXlCalculationProperties, [](XlObject* o) { return dynamic_cast<XlCalculationProperties*>(o) != nullptr; }},
        {kXlCellTableInfo, [](XlObject* o) { return dynamic_cast<XlCellTableInfo*>(o) != nullptr; }},
        {kXlColumnTable, [](XlObject* o) { return dynamic_cast<XlColumnTable*>(o) != nullptr; }},
        {kXlDocumentProtection, [](XlObject* o) { return dynamic_cast<XlDocumentProtection*>(o) != nullptr; }},
        {kXlFileProtection, [](XlObject* o) { return dynamic_cast<XlFileProtection*>(o) != nullptr; }},
        {kXlMergeTable, [](XlObject* o) { return dynamic_cast<XlMergeTable*>(o) != nullptr; }},
        {kXlPageProperties, [](XlObject* o) { return dynamic_cast<XlPageProperties*>(o) != nullptr; }},
        {kXlRangeProtectionTable, [](XlObject* o) { return dynamic_cast<XlRangeProtectionTable*>(o) != nullptr; }},
        {kXlSheetInfo, [](XlObject* o) { return dynamic_cast<XlSheetInfo*>(o) != nullptr; }},
        {kXlSheetInfoTable,
         [](XlObject* o) {
             // A list fresh from the factory has no sheets; the single default sheet appears only
             // after setDefault.
             auto* t = dynamic_cast<XlSheetInfoTable*>(o);
             return t && t->records.count() == 0;
         }},
        {kXlSheetPresentation, [](XlObject* o) { return dynamic_cast<XlSheetPresentation*>(o) != nullptr; }},
        {kXlSheetPresentationTable,
         [](XlObject* o) { return dynamic_cast<XlSheetPresentationTable*>(o) != nullptr; }},
        {kXlSubstreamProperties, [](XlObject* o) { return dynamic_cast<XlSubstreamProperties*>(o) != nullptr; }},
        {kXlWorksheetProperties, [](XlObject* o) { return dynamic_cast<XlWorksheetProperties*>(o) != nullptr; }},
        {kXlWorksheetProtection, [](XlObject* o) { return dynamic_cast<XlWorksheetProtection*>(o) != nullptr; }},
    };
    for (const auto& k : kinds)
    {
        // The factory hands over a raw pointer that the caller must delete, so it goes straight
        // into a unique_ptr.
        std::unique_ptr<XlObject> o(f.createObject(k.kind));
        EXPECT_TRUE(k.isRight(o.get())) << k.kind;
    }
}

TEST(XlSheetSettings, SheetListDefaultsAndLookups)
{
    XlSheetInfoTable sheets;
    sheets.setDefault();
    ASSERT_EQ(1u, sheets.records.count());
    XlString name;
    // The text is copied into a local XlString because textOf takes one of those, while the list
    // returns the bare text.
    name.text = *sheets.getSheetName(0);
    EXPECT_EQ("Sheet1", textOf(&name));
    EXPECT_EQ(0u, sheets.getSheetType(0));
    EXPECT_EQ(0u, sheets.getSheetHiddenState(0));
    EXPECT_EQ(0u, sheets.getSheetLocation(0));
    EXPECT_EQ(1005, codeOf([&] { sheets.getSheetType(1); }));
    XlHeader h(0x0085, 0, 9);
    sheets.append(new XlBoundSheet(h));
    // Index 1 exists now, but the appended sheet was built from a header alone and has no name.
    // That gives 1003, distinct from the 1005 for an index past the end.
    EXPECT_EQ(1003, codeOf([&] { sheets.getSheetName(1); }));
    sheets.setDefault();
    ChVector<OcText> names;
    // The array starts larger than the result on purpose: after the reset one sheet is left, and
    // the call has to bring the count from 3 to 1, not just fill the front.
    names.resize(3);
    sheets.getSheetNames(names);
    EXPECT_EQ(1u, names.m_count);
}

// A column record may end at 256, and the COLINFO row above keeps that value when writing. The
// table's accessor caps it at 255, the last real column, so callers can use it as an index.
TEST(XlSheetSettings, ColumnTableReportsColumnsUpTo255)
{
    XlColumnTable t;
    std::unique_ptr<XlColInfo> c(new XlColInfo());
    c->firstColumn = 10;
    c->lastColumn = 256;
    c->width = 3000;
    c->hidden = 1;
    // The table takes ownership, hence the release; keeping the unique_ptr in charge as well would
    // delete the record twice.
    t.append(c.release());
    EXPECT_EQ(10, t.getColumnFirst(0));
    EXPECT_EQ(255, t.getColumnLast(0));
    EXPECT_EQ(3000, t.getWidth(0));
    EXPECT_TRUE(t.isHidden(0));
    EXPECT_EQ(1005, codeOf([&] { t.getWidth(1); }));
}

// Assignment must duplicate the owned breaks rather than share their pointers. The same ownership
// question is then tested for a record that deliberately borrows regions.
TEST(XlSheetSettings, CopiesOwnTheirBreaksAndRegions)
{
    std::unique_ptr<XlWorksheetProperties> source(new XlWorksheetProperties());
    for (int i = 0; i < 3; ++i)
    {
        XlBrk* b = new XlBrk();
        b->position = static_cast<int16_t>(10 * (i + 1));
        source->appendHorizPageBreak(b);
    }
    source->appendVertPageBreak(new XlBrk());
    source->appendVertPageBreak(new XlBrk());
    source->tabColour = 12;
    // A null break is refused with 1003 and the list is left as it was, which the count of 2
    // further down confirms.
    EXPECT_EQ(1003, codeOf([&] { source->appendVertPageBreak(nullptr); }));
    XlWorksheetProperties copy;
    copy = *source;
    const auto& same = copy;
    // Assigns the object to itself through a reference. An assignment that cleared its own lists
    // before copying would lose the breaks here.
    copy = same;
    // The source is destroyed before the copy is examined, so any break still shared between them
    // would be read after its deletion.
    source.reset();
    ASSERT_EQ(3u, copy.horizontalBreaks.m_count);
    ASSERT_EQ(2u, copy.verticalBreaks.m_count);
    EXPECT_EQ(30, copy.getHorizPageBreak(2)->position);
    EXPECT_EQ(12, copy.tabColour);
    EXPECT_EQ(1005, codeOf([&] { copy.getVertPageBreak(2); }));

    // A MERGECELLS record that borrows the table's regions leaves them alone.
    XlMergeTable table;
    for (int i = 0; i < 3; ++i)
        table.appendMergeRegion(new XlRef());
    {
        XlMerge borrowed;
        // With ownership off, the record's destructor leaves the regions to the table. Left on,
        // both would delete the same objects at the end of this block.
        borrowed.ownsRegions = 0;
        for (uint32_t i = 0; i < table.regions.m_count; ++i)
            borrowed.appendMergeRegion(table.getMergeRegion(i));
        // Two bytes for the count plus eight for each region: 2 + 3 * 8 = 26.
        EXPECT_EQ(26u, borrowed.getPersistLength());
    }
    // Read after the borrowing record is gone; -1 is the untouched first row of a new reference,
    // so the region is still alive.
    EXPECT_EQ(-1, table.getMergeRegion(2)->firstRow);
    EXPECT_EQ(1003, codeOf([&] { table.appendMergeRegion(nullptr); }));

    XlCellTableInfo used;
    // 70000 does not fit in 16 bits, so a limit stored or copied through a narrower type would
    // fail the check below.
    used.setDimensions(1, 70000, 2, 300);
    XlCellTableInfo usedCopy;
    usedCopy = used;
    EXPECT_EQ(70000u, usedCopy.rowLimit);
    EXPECT_EQ(300u, usedCopy.columnLimit);
}

// Taking a second selection for a pane adds its areas to the first instead of replacing it,
// whereas setting a selection replaces what was there. Pane numbers outside the four panes end up
// at the upper left in both.
TEST(XlSheetSettings, SelectionsOfOnePaneMerge)
{
    // Returns a new selection with a single area; the presentation that receives it becomes its
    // owner. The row number serves as a tag to tell the areas apart later.
    auto selection = [](unsigned pane, int16_t row) {
        XlSelection* s = new XlSelection();
        s->pane = pane;
        XlRef* r = new XlRef(true);
        r->firstRow = row;
        s->appendSelectionArea(r);
        return s;
    };
    XlSheetPresentation p;
    p.takeSelection(selection(2, 1));
    p.takeSelection(selection(2, 2));
    // Null is accepted and ignored here, unlike appending a null area, which ends with 1003.
    p.takeSelection(nullptr);
    // A pane byte beyond the four panes stands for the upper left one.
    p.takeSelection(selection(7, 3));
    XlSelection* lowerLeft = p.getSelection(kXlPaneLowerLeft);
    ASSERT_NE(nullptr, lowerLeft);
    ASSERT_EQ(2u, lowerLeft->areas.m_count);
    // Areas keep the order in which they were taken: row 1 at index 0, row 2 at index 1.
    EXPECT_EQ(2, lowerLeft->getSelectionArea(1)->firstRow);
    ASSERT_NE(nullptr, p.getSelection(kXlPaneUpperLeft));
    EXPECT_EQ(3, p.getSelection(static_cast<XlSplitPaneEnum>(9))->getSelectionArea(0)->firstRow);
    // The pane argument decides the slot, not the pane stored in the selection: 5 is out of range
    // and goes to the upper left although the selection says 3. Area 0 then holds row 4 instead of
    // 3, which shows replacement, not merging.
    p.setSelection(static_cast<XlSplitPaneEnum>(5), selection(3, 4));
    EXPECT_EQ(4, p.getSelection(kXlPaneUpperLeft)->getSelectionArea(0)->firstRow);
    EXPECT_EQ(1003, codeOf([&] { p.getSelection(kXlPaneUpperLeft)->appendSelectionArea(nullptr); }));
}

// isDefault must notice a change in any of the settings tried here, and copies must carry the
// changed value over. The three protection objects are separate types, so each is put through the
// copy and reset on its own.
TEST(XlSheetSettings, ProtectionSettingsAndTheirDefaults)
{
    XlWorksheetProtection sheet;
    EXPECT_TRUE(sheet.isDefault());
    EXPECT_EQ(0x4400, sheet.actions.getWord());
    sheet.passwordVerifier = 0xCC3D;
    EXPECT_FALSE(sheet.isDefault());
    XlWorksheetProtection copy;
    copy = sheet;
    EXPECT_EQ(0xCC3D, copy.passwordVerifier);
    copy.setDefault();
    // The password was cleared by the reset, so this single action flag is what makes the copy
    // differ from the default.
    copy.actions.flags[0] = 1;
    EXPECT_FALSE(copy.isDefault());

    XlFileProtection file;
    EXPECT_TRUE(file.isDefault());
    // The default author is a text of seven characters, not an empty one, so isDefault cannot be
    // replaced by a test for an empty author.
    EXPECT_EQ(7u, file.lastAuthor.m_length);
    EXPECT_EQ('V', file.lastAuthor.getCharacter(0));
    file.writeReserved = 1;
    EXPECT_FALSE(file.isDefault());
    XlFileProtection fileCopy;
    fileCopy = file;
    EXPECT_EQ(1, fileCopy.writeReserved);
    // Resetting the copy must clear the flag that came over with the assignment and leave the
    // author at its default, otherwise isDefault would still be false.
    fileCopy.setDefault();
    EXPECT_TRUE(fileCopy.isDefault());

    XlDocumentProtection doc;
    doc.structureLocked = 1;
    // Set to a nonzero value so that the copy can be told from a freshly built object, whose
    // fields would pass unnoticed.
    doc.revisionPasswordVerifier = 9;
    XlDocumentProtection docCopy;
    docCopy = doc;
    EXPECT_EQ(9, docCopy.revisionPasswordVerifier);
    docCopy.setDefault();
    EXPECT_EQ(0, docCopy.structureLocked);
}

} // namespace

}  // namespace xl_sheet_settings_test
