// Paragraph formatting: the sub-records and their on-disk forms, the property
// set with its tab lists, resets and merging, the paragraph modifier parser
// and writer, and their round trip.
#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace word_paragraph_test {

namespace {

typedef WrdParagraphProperties Pap;
typedef std::vector<unsigned char> Bytes;
using wordtest::LogCapture;
using wordtest::occurrences;
using wordtest::thrown;

// Two hex digits, a space and the terminator fill the four-byte buffer exactly, so {0x05, 0x24}
// becomes "05 24 " and loses its last space. The empty check matters because pop_back on an empty
// string is undefined; an empty group gives "", which the writer cases compare against.
std::string hex(const Bytes& b)
{
    std::string s;
    char t[4];
    for (unsigned char c : b) {
        std::snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    if (!s.empty())
        s.pop_back();
    return s;
}

// Runs the writer twice, as its callers must: a first pass with no buffer only measures, a second
// fills a buffer of that size. Both passes have to agree, and the checks here are EXPECT rather
// than ASSERT because the function returns a value.
Bytes written(const Pap& p)
{
    const uint16_t size = WrdPapSprmWriter::writeSPRMs(p, nullptr, false);
    // One extra byte past the measured size holds a marker. It shows an overrun by the second
    // pass, and it also keeps data() non-null when the measured size is 0, as for a fresh set.
    Bytes out(size + 1u, 0xEE);
    EXPECT_EQ(WrdPapSprmWriter::writeSPRMs(p, reinterpret_cast<char*>(out.data()), true), size);
    EXPECT_EQ(out[size], 0xEE) << "wrote past the measured size";
    out.resize(size);
    return out;
}

// Feeds a whole group to the parser: each modifier is a little-endian opcode followed by its
// operand, so 05 24 01 is opcode 0x2405 with operand 1. Properties already held by the set stay
// unless a modifier touches them, so tests that compare bytes start from a fresh set.
void applyGroup(Pap& p, const Bytes& group)
{
    WrdPapParser parser;
    EXPECT_TRUE(parser.applyGrpprl(p, group.data(), static_cast<uint32_t>(group.size())));
}

// One modifier given as its opcode and operand bytes (a variable one with
// its length byte first); returns the operand size the parser reports.
unsigned short apply(Pap& p, uint16_t opcode, const Bytes& operand, int32_t* huge = nullptr)
{
    WrdProperty::SPRM sprm;
    WrdPropertyParser::parseSPRM(opcode, sprm);
    const unsigned char* at = operand.data();
    unsigned short size = static_cast<unsigned short>(operand.size());
    // An spra of 6 marks a variable-length operand (the top three bits of the opcode, as in 0xC615
    // >> 13 = 6). Its first byte is the length: it goes into the descriptor, and both the pointer
    // and the available size step past it. Using at(0) makes an empty operand throw instead of
    // reading beyond the vector.
    if (sprm.spra == 6) {
        sprm.operandLength = operand.at(0);
        ++at;
        --size;
    }
    int32_t offset = 0;
    // The size goes in as the bytes available and comes out as the bytes the modifier takes, so
    // the value returned below can differ from what was passed in. The offset is an output as
    // well; it starts at 0 so that a change made by the parser can be seen.
    WrdPapParser().applySprm(p, sprm, at, size, offset);
    if (huge)
        *huge = offset;
    return size;
}

// Returns the positions in the order the set holds them, without sorting, so a comparison also
// checks where each stop was inserted.
std::vector<int16_t> addedTabs(const Pap& p)
{
    std::vector<int16_t> v;
    for (int16_t i = 0; i < p.getNumberOfTabStopsAdded(); ++i)
        v.push_back(p.getTabPositionAdded(i));
    return v;
}

// Asks the set for the insertion index first, which keeps the list ordered by position. The list
// must still have room: with 64 stops held, the index comes back as -1.
void addTab(Pap& p, int16_t position, int32_t alignment = 0)
{
    WrdTabDescriptor d;
    d.alignment = alignment;
    p.insertTabStopInTabsToBeAdded(p.findInsertionIndexForTabsToBeAdded(position), position, d);
}

} // namespace

// The on-disk forms of the sub-records, read and written back.
TEST(WordParagraphRecords, ReadAndWrittenBack)
{
    WrdPapParser parser;
    // LSPD: a negative (exact) spacing.
    const unsigned char lspd[] = {0xF0, 0xFF, 0x00, 0x00};
    WrdLineSpaceDescriptor line;
    ASSERT_TRUE(parser.parseBuffer(line, lspd, 4));
    // The first two bytes are a signed little-endian value: F0 FF is 0xFFF0, which reads as -16.
    // An unsigned read would give 65520 and lose the exact spacing.
    EXPECT_EQ(line.spacing, -16);
    EXPECT_EQ(line.multipleSpacing, 0);
    char out[4];
    EXPECT_EQ(WrdRecordWriter::writeBuffer(line, out, true), 4u);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(lspd, lspd + 4));

    // DCS: the high byte is ignored and written as 0.
    const unsigned char dcs[] = {0x09, 0x02};
    WrdDropCap drop;
    ASSERT_TRUE(parser.parseBuffer(drop, dcs, 2));
    // The low byte 0x09 is binary 00001 001: the low three bits give type 1 and the upper five
    // give one line.
    EXPECT_EQ(drop.dropCapType, 1);
    EXPECT_EQ(drop.numberOfLines, 1);
    EXPECT_EQ(WrdRecordWriter::writeBuffer(drop, out, true), 2u);
    EXPECT_EQ(Bytes(out, out + 2), (Bytes{0x09, 0x00}));

    // TBD: alignment in bits 0-2, leader in 3-5, the top bits dropped.
    WrdTabDescriptor tab;
    tab.alignment = 3;
    tab.leader = 2;
    EXPECT_EQ(WrdRecordWriter::writeBuffer(tab, out, true), 1u);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x13);

    // ANLV: a double underline comes back single, font 0x8001 as 0, colour
    // index 5 kept, indent and space as unsigned 16-bit values.
    const Bytes anlv = {0x04, 0x01, 0x02, 0xF9, 0xA5, 0x2B, 0x01, 0x80, 0x18, 0x00,
                        0x03, 0x00, 0x30, 0xFD, 0xFF, 0xFF};
    WrdAutoNumberLevelDescriptor level;
    ASSERT_TRUE(parser.parseANLV80(level, anlv.data(), 16));
    EXPECT_EQ(level.numberFormat, 4);
    EXPECT_EQ(level.textBefore, 1);
    EXPECT_EQ(level.textAfter, 2);
    // Byte 3, 0xF9, starts the packed flags: its low two bits give justification 1 and its top bit
    // gives setCaps. In byte 4, 0xA5, bit 1 is clear, so setUnderline is 0, and bit 7 is set, so
    // strike is 1.
    EXPECT_EQ(level.justification, 1);
    EXPECT_EQ(level.setCaps, 1);
    EXPECT_EQ(level.setUnderline, 0);
    EXPECT_EQ(level.strike, 1);
    // Byte 5, 0x2B, packs two values: the low three bits are underline kind 3, which is held as a
    // plain 1, and 0x2B >> 3 is colour index 5.
    EXPECT_EQ(level.underline, 1);
    EXPECT_EQ(level.colourIndex, 5);
    EXPECT_EQ(level.fontIndex, 0);
    EXPECT_EQ(level.fontSize, 24);
    EXPECT_EQ(level.startAt, 3);
    EXPECT_EQ(level.indent, 0xFD30);
    EXPECT_EQ(level.space, 0xFFFF);
    char anlvOut[16];
    WrdRecordWriter::writeANLV80(level, anlvOut, true);
    Bytes back = anlv;
    // Writing packs underline 1 and colour index 5 as 1 + (5 << 3) = 0x29, so this byte cannot
    // match the 0x2B that was read. The font bytes differ too, because 0x8001 was read as 0.
    back[5] = 0x29; // kul 3 written as 1
    back[6] = back[7] = 0;
    EXPECT_EQ(hex(Bytes(anlvOut, anlvOut + 16)), hex(back));

    // ANLD: the text is read as all 32 units and written as its units then zeros.
    WrdAutoNumberListDescriptor list(nullptr);
    list.text.append("1.");
    list.number1 = 7;
    list.restartHeading = 1;
    char anld[84];
    // The 84 bytes are the 16-byte level, four single bytes from offset 16, and 32 two-byte text
    // units from offset 20. A text of two units therefore leaves 60 bytes of zeros from offset 24.
    EXPECT_EQ(WrdRecordWriter::writeANLD80(list, anld, true), 84u);
    EXPECT_EQ(anld[16], 7);
    EXPECT_EQ(anld[18], 1);
    EXPECT_EQ(hex(Bytes(anld + 20, anld + 26)), "31 00 2E 00 00 00");
    EXPECT_EQ(Bytes(anld + 24, anld + 84), Bytes(60, 0));
    WrdAutoNumberListDescriptor again(nullptr);
    ASSERT_TRUE(parser.parseANLD80(again, reinterpret_cast<unsigned char*>(anld), 84));
    // The count covers all 32 units, the zeros included, so "1." does not come back with a length
    // of 2. Tests that compare whole sets after a round trip have to use texts of exactly 32
    // units.
    EXPECT_EQ(again.text.m_ulCount, 32u);
    EXPECT_EQ(again.text.m_pBuffer[1], u'.');
    EXPECT_EQ(again.number1, 7);
    EXPECT_FALSE(parser.parseANLD80(again, reinterpret_cast<unsigned char*>(anld), 83));

    // NUMRM: fNumRM 7 reads as 1 and writes back 1.
    Bytes numrm(128, 0);
    // Offsets used below: the flag at 0, the author at 2, nine placeholder indexes from 8, nine
    // number formats from 17 and nine four-byte values from 28. Index 8 is the last of each run,
    // so it checks where the runs end.
    numrm[0] = 7;
    numrm[2] = 0x34;
    numrm[8] = 4;
    numrm[17 + 8] = 3;
    numrm[28 + 4 * 8] = 0xFE;
    numrm[28 + 4 * 8 + 3] = 0xFF;
    std::unique_ptr<WrdNumberRevisionMarkData> n(static_cast<WrdNumberRevisionMarkData*>(
        WrdObjectFactory().createObject(eWrdNumberRevisionMarkData)));
    ASSERT_TRUE(parser.parseBuffer(*n, numrm.data(), 128));
    EXPECT_EQ(n->numberRevisionMark, 1);
    EXPECT_EQ(n->author, 0x34);
    EXPECT_EQ(n->getIndexIntoNumberPlaceHolders(0), 4);
    EXPECT_EQ(n->getNumberFormats(8), 3);
    // The value for index 8 sits at 28 + 4 × 8 = 60 and is little-endian: FE 00 00 FF is
    // 0xFF0000FE, negative as a signed 32-bit number. The top bit must survive in both directions.
    EXPECT_EQ(n->getNumberValue(8), static_cast<int32_t>(0xFF0000FE));
    char numrmOut[128];
    WrdRecordWriter::write(*n, numrmOut, true);
    // The flag was normalised to 1 on reading, so the expected bytes are adjusted before
    // comparing. The other 127 bytes must come back unchanged.
    numrm[0] = 1;
    EXPECT_EQ(hex(Bytes(numrmOut, numrmOut + 128)), hex(numrm));

    // OLST: bytes 145-147 of the destination stay as they were.
    std::unique_ptr<WrdOutlineListData> outline(
        static_cast<WrdOutlineListData*>(WrdObjectFactory().createObject(eWrdOutlineListData)));
    outline->getAutoNumberLevelDescriptorReference(8).startAt = 9;
    outline->restartHeading = 1;
    char olst[212];
    // The known fill makes untouched bytes visible. Nine levels of 16 bytes end at 144, where
    // restartHeading is written; the text starts at 148, and the gap between them still shows 5A.
    std::memset(olst, 0x5A, sizeof olst);
    EXPECT_EQ(WrdRecordWriter::writeOLST80(*outline, olst, true), 212u);
    EXPECT_EQ(olst[144], 1);
    EXPECT_EQ(hex(Bytes(olst + 145, olst + 148)), "5A 5A 5A");
    // Level 8 starts at 8 × 16 = 128, and startAt lies 10 bytes into a level, so the 9 appears at
    // 138.
    EXPECT_EQ(olst[8 * 16 + 10], 9);
    std::unique_ptr<WrdOutlineListData> readOutline(outline->clone());
    // The clone begins with the same 9 and 1 as its source. Without the reset, a parse that
    // changed nothing would still pass the two checks after it.
    readOutline->reset();
    ASSERT_TRUE(parser.parseOLST80(*readOutline, reinterpret_cast<unsigned char*>(olst), 212));
    EXPECT_EQ(readOutline->getAutoNumberLevelDescriptor(8).startAt, 9);
    EXPECT_EQ(readOutline->restartHeading, 1);
    // Valid level indexes run from 0 to 8; the first one past the end raises 1005 instead of
    // returning a neighbouring level.
    EXPECT_EQ(thrown([&] { outline->getAutoNumberLevelDescriptor(9); }), 1005);
}

TEST(WordParagraphRecords, NullPointersAndMeasuring)
{
    WrdPapParser parser;
    WrdDropCap drop;
    WrdLineSpaceDescriptor line;
    WrdAutoNumberListDescriptor list(nullptr);
    WrdNumberRevisionMarkData numrm(nullptr);
    WrdOutlineListData outline(nullptr);
    // This object is built directly and not through the factory, so it is initialised by hand
    // before its levels are read or written.
    outline.init();
    // Each reader gets a null pointer together with the length its record really has, so the error
    // is raised for the pointer and not for a short buffer.
    const std::vector<std::function<void()>> readers = {
        [&] { parser.parseBuffer(drop, nullptr, 2); },          [&] { parser.parseBuffer(line, nullptr, 4); },
        [&] { parser.parseANLV80(list.getLevelDescriptorReference(), nullptr, 16); },
        [&] { parser.parseANLD80(list, nullptr, 84); },         [&] { parser.parseBuffer(numrm, nullptr, 128); },
        [&] { parser.parseOLST80(outline, nullptr, 212); }};
    for (const auto& read : readers)
        EXPECT_EQ(thrown(read), 1004);
    // Pairs each writer with the size of its on-disk form. The lambdas capture the local records
    // by reference, so those records must outlive the array.
    struct Writer
    {
        std::function<uint32_t(char*, bool)> write;
        uint32_t size;
    } writers[] = {
        {[&](char* at, bool w) { return WrdRecordWriter::writeBuffer(drop, at, w); }, 2},
        {[&](char* at, bool w) { return WrdRecordWriter::writeBuffer(line, at, w); }, 4},
        {[&](char* at, bool w) { return WrdRecordWriter::writeANLV80(list.getLevelDescriptor(), at, w); }, 16},
        {[&](char* at, bool w) { return WrdRecordWriter::writeANLD80(list, at, w); }, 84},
        {[&](char* at, bool w) { return WrdRecordWriter::writeOLST80(outline, at, w); }, 212},
        {[&](char* at, bool w) { return WrdRecordWriter::write(numrm, at, w); }, 128},
    };
    for (const Writer& w : writers) {
        // A null destination is allowed only while measuring. The same null with writing switched
        // on must raise 1004, which is what lets callers measure first and allocate afterwards.
        EXPECT_EQ(w.write(nullptr, false), w.size);
        EXPECT_EQ(thrown([&] { w.write(nullptr, true); }), 1004);
    }
    WrdTabDescriptor tab;
    EXPECT_EQ(WrdRecordWriter::writeBuffer(tab, nullptr, false), 1u);
    // A record shorter than its form leaves the target as it was.
    const unsigned char three[] = {1, 2, 3};
    EXPECT_FALSE(parser.parseBuffer(line, three, 3));
    // 240 is the spacing a new descriptor starts with. Had the first two bytes been taken before
    // the length was checked, this would read 0x0201 instead.
    EXPECT_EQ(line.spacing, 240);
}

TEST(WordParagraphRecords, FactoryKindsAndCopies)
{
    WrdObjectFactory factory;
    // Covers the paragraph-related kinds; the kind is streamed into the message because the loop
    // would otherwise not tell which one came back null.
    for (WordObjectEnum kind : {eWrdAutoNumberLevelDescriptor, eWrdAutoNumberListDescriptor, eWrdDropCap,
                                eWrdFrameProperties, eWrdLineSpaceDescriptor, eWrdNumberRevisionMarkData,
                                eWrdOutlineListData, eWrdParagraphProperties, eWrdParagraphTextRun,
                                eWrdTabDescriptor}) {
        std::unique_ptr<WrdObject> made(factory.createObject(kind));
        EXPECT_NE(made, nullptr) << kind;
    }
    // The factory's set is initialised, one from the constructor alone is not.
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdParagraphProperties));
    Pap* p = static_cast<Pap*>(made.get());
    // Index 63 is the last of the 64 descriptor slots, so reaching it shows that the factory has
    // set up the whole array.
    p->getTabDescriptorAddedReference(63).leader = 4;
    // The constructor taking only null pointers allocates no tab descriptors, so asking for slot 0
    // raises 1005 until init has run.
    Pap bare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr);
    EXPECT_EQ(thrown([&] { bare.getTabDescriptorAddedReference(0); }), 1005);
    bare.init();
    // A second init in a row must leave the set usable. The checks after it confirm that slot 63
    // still answers with a cleared leader and that slot 64 is still refused.
    bare.init();
    EXPECT_EQ(thrown([&] { bare.getTabDescriptorAddedReference(64); }), 1005);
    EXPECT_EQ(bare.getTabDescriptorAdded(63).leader, 0);

    // A paragraph run owns two distinct sets; its clone is deep.
    std::unique_ptr<WrdObject> runObject(factory.createObject(eWrdParagraphTextRun));
    WrdParagraphTextRun* run = static_cast<WrdParagraphTextRun*>(runObject.get());
    // This is an ASSERT because the rest of the block relies on it: if both pointers named one
    // set, a change to the current properties would also change the revised ones.
    ASSERT_NE(run->paragraphProperties, run->paragraphRevisionProperties);
    run->paragraphProperties->setLeftIndent(720);
    run->length = 5;
    std::unique_ptr<WrdParagraphTextRun> copy(run->clone());
    // The original is changed after cloning. A clone that shared the set would now report 0
    // instead of 720.
    run->paragraphProperties->setLeftIndent(0);
    EXPECT_EQ(copy->paragraphProperties->getLeftIndent(), 720);
    EXPECT_EQ(copy->length, 5u);

    // Frame properties compare and copy their block.
    WrdFrameProperties frame;
    const unsigned char bytes[] = {1, 2, 3};
    frame.data.copyBuffer(bytes, 3);
    std::unique_ptr<WrdFrameProperties> frameCopy(frame.clone());
    EXPECT_TRUE(*frameCopy == frame);
    // Changing one byte in the copy has to break equality. It also shows that the two objects
    // compare contents and do not share a buffer, since a shared one would still be equal.
    frameCopy->data.m_pBuffer[2] = 9;
    EXPECT_FALSE(*frameCopy == frame);
}

TEST(WordParagraphProperties, FreshSetResetsAndClears)
{
    Pap p;
    EXPECT_FALSE(p.isAnythingOverridden());
    // The defaults are not all zero: widow control starts at 1, the list and outline levels at 9,
    // the column index at 255 and the line spacing at 240/1. A fresh set still reports nothing
    // overridden, so value and override flag have to be read separately.
    EXPECT_EQ(p.getWidowed(), 1);
    EXPECT_EQ(p.getListLevel(), 9);
    EXPECT_EQ(p.getOutlineLevel(), 9);
    EXPECT_EQ(p.getColumnIndex(), 255);
    EXPECT_EQ(p.getLineSpace().spacing, 240);
    EXPECT_EQ(p.getLineSpace().multipleSpacing, 1);
    EXPECT_EQ(p.getLeftIndent(), 0);
    EXPECT_EQ(p.getKeepOnOnePage(), 0);

    // Bit 0 only, and the flag set whatever the value.
    p.setWidowed(2);
    EXPECT_EQ(p.getWidowed(), 0);
    EXPECT_TRUE(p.isWidowedOverridden());
    // clearLineSpacing gives 0/0, unlike reset.
    p.getLineSpaceReference().spacing = 360;
    p.clearLineSpacing();
    EXPECT_EQ(p.getLineSpace().spacing, 0);
    EXPECT_EQ(p.getLineSpace().multipleSpacing, 0);
    EXPECT_FALSE(p.isLineSpaceOverridden());
    p.reset();
    EXPECT_EQ(p.getLineSpace().spacing, 240);
    EXPECT_FALSE(p.isAnythingOverridden());

    // Revisions: the reference sets its flag; existence follows the flag.
    p.getDttmRevisionMarkReference().year = 120;
    EXPECT_TRUE(p.isDttmRevisionMarkOverridden());
    // A revision date alone does not count as a revision. Only the flag of the revision mark
    // decides, and the call below sets that flag even though its value is 0.
    EXPECT_FALSE(p.doRevisionsExist());
    p.setRevisionMark(0);
    EXPECT_TRUE(p.doRevisionsExist());
    p.setAuthorIDForRevision(3);
    p.getNumberRevisionMarkDataReference().author = 4;
    // The sweep takes in the mark, the author, the date and the numbering revision data, values
    // and flags alike. The final check that nothing is overridden would catch a flag left behind.
    p.clearAllRevisionAttributes();
    EXPECT_FALSE(p.doRevisionsExist());
    EXPECT_EQ(p.getDttmRevisionMark().year, 0);
    EXPECT_EQ(p.getNumberRevisionMarkData().author, 0);
    EXPECT_FALSE(p.isAnythingOverridden());

    p.setJustification(eJustifyCenter);
    p.setParagraphStyleIndex(4);
    p.clearJustification();
    // Despite its name, this clears the same paragraph style index that was set to 4 above,
    // together with its flag.
    p.clearBaseStyleIndex();
    EXPECT_EQ(p.getJustification(), 0);
    EXPECT_EQ(p.getParagraphStyleIndex(), 0);
    EXPECT_FALSE(p.isAnythingOverridden());
}

TEST(WordParagraphProperties, PartialResets)
{
    Pap p;
    p.setParagraphInTable(1);
    p.setTableNestingLevel(2);
    p.setRevisionMark(1);
    p.getDttmRevisionMarkReference().year = 110;
    p.setListLevel(3);
    p.setJustification(eJustifyRight);
    // Table membership, nesting level and revision mark survive with both value and flag, since
    // they do not come from a style. The revision date does not survive, and the list level
    // returns to 9, its default, not to 0.
    p.resetStylableProperties();
    EXPECT_EQ(p.getParagraphInTable(), 1);
    EXPECT_TRUE(p.isParagraphInTableOverridden());
    EXPECT_EQ(p.getTableNestingLevel(), 2);
    EXPECT_TRUE(p.isTableNestingLevelOverridden());
    EXPECT_EQ(p.getRevisionMark(), 1);
    EXPECT_FALSE(p.isDttmRevisionMarkOverridden());
    EXPECT_EQ(p.getDttmRevisionMark().year, 0);
    EXPECT_EQ(p.getListLevel(), 9);
    EXPECT_FALSE(p.isJustificationOverridden());
    // Not kept when not overridden.
    EXPECT_FALSE(p.isColumnIndexOverridden());

    Pap list;
    list.setJustification(eJustifyRight);
    list.setSpaceBefore(120);
    list.setLeftIndent(720);
    list.setFirstLineLeftIndent(-360);
    list.setLeftIndentCharacterUnits(200);
    list.setListLevel(2);
    list.setIndexToList(5);
    addTab(list, 1440);
    // Drops what a list supplies: the indents in twips and in character units, the list level, the
    // list index and the tab stops. Justification and spacing before stay.
    list.resetListProperties();
    EXPECT_EQ(list.getJustification(), eJustifyRight);
    EXPECT_EQ(list.getSpaceBefore(), 120u);
    EXPECT_EQ(list.getLeftIndent(), 0);
    EXPECT_FALSE(list.isLeftIndentOverridden());
    EXPECT_FALSE(list.isFirstLineLeftIndentOverridden());
    EXPECT_FALSE(list.isLeftIndentCharacterUnitsOverridden());
    EXPECT_EQ(list.getListLevel(), 9);
    EXPECT_FALSE(list.isIndexToListOverridden());
    EXPECT_EQ(list.getNumberOfTabStopsAdded(), 0);
    EXPECT_FALSE(list.isTabsOverridden());
    // The slot is read although the count is now 0. It has to hold 0, so a reset clears the old
    // 1440 as well as the count.
    EXPECT_EQ(list.getTabPositionAdded(0), 0);
}

TEST(WordParagraphProperties, TabLists)
{
    // An equal position goes after the one held.
    Pap p;
    // Different alignments mark the two stops at 1000, because their positions alone could not
    // show which one came first. The later one lands at index 2, behind the one already held.
    addTab(p, 1000, 1);
    addTab(p, 500);
    addTab(p, 1000, 2);
    EXPECT_EQ(addedTabs(p), (std::vector<int16_t>{500, 1000, 1000}));
    EXPECT_EQ(p.getTabDescriptorAdded(1).alignment, 1);
    EXPECT_EQ(p.getTabDescriptorAdded(2).alignment, 2);

    // Deletion with tolerance: bounds included, the first match only.
    struct Case
    {
        std::vector<int16_t> held;
        int16_t position, tolerance;
        bool removed;
        // The rows with extreme positions need arithmetic wider than 16 bits. For 32767 with
        // tolerance 1, the upper bound 32768 would wrap to -32768; for -32768 with tolerance
        // 32767, the lower bound -65535 would wrap to 1 and the match would be lost.
        std::vector<int16_t> left;
    } cases[] = {{{995}, 1000, 5, true, {}},
                 {{1005}, 1000, 5, true, {}},
                 {{994}, 1000, 5, false, {994}},
                 {{998, 1002}, 1000, 5, true, {1002}},
                 {{-32768, 32767}, 32767, 1, true, {-32768}},
                 {{-32768}, -32768, 32767, true, {}}};
    for (const Case& c : cases) {
        Pap q;
        for (int16_t at : c.held)
            addTab(q, at);
        EXPECT_EQ(q.deleteTabStopFromTabsToBeAdded(c.position, c.tolerance), c.removed) << c.position;
        EXPECT_EQ(addedTabs(q), c.left) << c.position;
    }

    // A full list answers -1 and takes no more.
    Pap full;
    for (int16_t i = 0; i < 64; ++i)
        addTab(full, static_cast<int16_t>(100 * i));
    EXPECT_EQ(full.findInsertionIndexForTabsToBeAdded(50), -1);
    WrdTabDescriptor d;
    // Inserting at a valid index into a full list is ignored, without moving the stops or pushing
    // the last one out: slot 0 still holds 0 and the count is still 64.
    full.insertTabStopInTabsToBeAdded(0, 50, d);
    EXPECT_EQ(full.getNumberOfTabStopsAdded(), 64);
    EXPECT_EQ(full.getTabPositionAdded(0), 0);
    for (int16_t i = 0; i < 64; ++i)
        full.insertTabStopInTabsToBeDeleted(i, i, 1);
    // The deletion list has its own capacity of 64 and gives the same -1 when full, independently
    // of the list of added stops.
    EXPECT_EQ(full.findInsertionIndexForTabsToBeDeleted(0), -1);

    // Two sets that differ only in a deleted position beyond the added count
    // compare equal; one below it does not.
    Pap a, b;
    // The sets delete 700 and 900 but hold no added stops, so the comparison covers no slots at
    // all. One added stop in each set brings index 0 into range, and then the difference counts.
    // Tests that depend on the deletions must compare them separately.
    a.insertTabStopInTabsToBeDeleted(0, 700, 0);
    b.insertTabStopInTabsToBeDeleted(0, 900, 0);
    EXPECT_TRUE(a == b);
    addTab(a, 100);
    addTab(b, 100);
    EXPECT_FALSE(a == b);
}

TEST(WordParagraphProperties, MergingAndCopies)
{
    Pap base;
    base.setJustification(eJustifyCenter);
    base.setLeftIndent(720);
    base.setParagraphStyleIndex(7);
    base.getBorderTopReference().borderType = 3;
    addTab(base, 1440);
    addTab(base, 2880, 2);

    // Apply fills only what is open; the style index is never taken.
    Pap own;
    own.setJustification(eJustifyRight);
    // The set's own justification stays because it is already overridden, while the indent, the
    // border and the tab stops are taken from the base. The style index of 7 stays behind with the
    // base.
    own.applyBaseProperties(base);
    EXPECT_EQ(own.getJustification(), eJustifyRight);
    EXPECT_EQ(own.getLeftIndent(), 720);
    EXPECT_EQ(own.getBorderTop().borderType, 3);
    EXPECT_FALSE(own.isParagraphStyleIndexOverridden());
    EXPECT_EQ(addedTabs(own), (std::vector<int16_t>{1440, 2880}));

    // Accumulate lets the base win, clears the stops the base deletes,
    // inserts the base's stops (duplicates kept) and then applies this
    // set's own deletions.
    Pap acc;
    acc.setJustification(eJustifyRight);
    addTab(acc, 1440);
    acc.insertTabStopInTabsToBeDeleted(0, 2880, 0);
    Pap baseWithDeletion;
    baseWithDeletion = base;
    baseWithDeletion.insertTabStopInTabsToBeDeleted(0, 1440, 10);
    // Traced through: the base deletes 1440 within 10, which removes this set's own stop; the
    // base's 1440 and 2880 are then inserted; this set's deletion of 2880 is applied last. One
    // stop at 1440 remains, and it is the base's. Another order of steps would give another list.
    acc.accumulateBaseProperties(baseWithDeletion);
    EXPECT_EQ(acc.getJustification(), eJustifyCenter);
    EXPECT_EQ(addedTabs(acc), (std::vector<int16_t>{1440}));

    // A chain taken in outermost first, as the style sheet resolves a
    // paragraph: each set clears what it deletes of the stops above it
    // (every stop in reach, duplicates too) and a stop it both deletes and
    // adds is its own.
    struct Layer { std::vector<int16_t> adds; std::vector<std::pair<int16_t, int16_t>> deletes; };
    struct Chain { std::vector<Layer> layers; std::vector<int16_t> stops; } chains[] = {
        {{{{1000, 2000}, {}}, {{4000}, {{1000, 0}, {2000, 0}}}}, {4000}},
        {{{{1000, 2000}, {}}, {{}, {}}, {{}, {{2003, 5}}}}, {1000}},
        {{{{1000}, {}}, {{1000}, {}}, {{}, {{1000, 0}}}}, {}},
        {{{{1000, 2000}, {}}, {{2000}, {{2000, 0}}}}, {1000, 2000}},
        {{{{1000}, {}}, {{}, {{1001, 0}}}}, {1000}},
    };
    for (const Chain& c : chains)
    {
        // The result starts empty and takes in one layer at a time, so the order of the layers
        // decides the outcome. In the fourth chain the inner layer removes the inherited 2000 and
        // then adds its own, which leaves one stop there and not two.
        Pap resolved;
        for (const Layer& layer : c.layers)
        {
            Pap set;
            for (int16_t at : layer.adds)
                addTab(set, at);
            for (size_t i = 0; i < layer.deletes.size(); ++i)
                set.insertTabStopInTabsToBeDeleted(int16_t(i), layer.deletes[i].first, layer.deletes[i].second);
            resolved.accumulateBaseProperties(set);
        }
        EXPECT_EQ(addedTabs(resolved), c.stops) << c.layers.size();
    }

    // Copies are deep and compare equal.
    std::unique_ptr<Pap> copy(base.clone());
    EXPECT_TRUE(*copy == base);
    // The border is changed only in the copy. The original has to keep type 3, which it would not
    // if both sets pointed at one border object.
    copy->getBorderTopReference().borderType = 4;
    EXPECT_EQ(base.getBorderTop().borderType, 3);
    EXPECT_FALSE(*copy == base);
    Pap assigned;
    assigned = base;
    EXPECT_TRUE(assigned == base);
    EXPECT_EQ(assigned.getTabDescriptorAdded(1).alignment, 2);
}

// Paragraph modifiers read from a file come back when the set is written
// again (a .doc saved keeps what it read): each group applied to a fresh
// set, then written.
TEST(WordParagraphModifiers, ReadThenWrittenAgain)
{
    // Opcodes are stored low byte first, so 05 24 is 0x2405. The widow group writes 0 where the
    // default is 1, so a writer that looked for non-zero values would drop it. The last group has
    // two modifiers, which come back in the same order because it matches the writer's own.
    const Bytes groups[] = {
        {0x05, 0x24, 0x01},             // keep the lines together
        {0x31, 0x24, 0x00},             // no widow control
        {0x6D, 0x24, 0x01},             // no space between paragraphs of one style
        {0x14, 0xA4, 0xC8, 0x00, 0x6D, 0x24, 0x01}, // space after, then the above
    };
    for (const Bytes& group : groups) {
        Pap p;
        applyGroup(p, group);
        EXPECT_EQ(hex(written(p)), hex(group));
    }
}

// Modifiers applied one by one to a fresh set: operand, then the property
// the set must show afterwards.
TEST(WordParagraphModifiers, AppliedOneByOne)
{
    // An operand of 2 is not treated alike by the flag modifiers: 0x2405 ends as 0 with its flag
    // set, 0x2406 ends as 1. Spacing before and width read 10 FF as unsigned 0xFF10, while the
    // left indent and the line spacing after are signed.
    struct Case
    {
        uint16_t opcode;
        Bytes operand;
        std::function<bool(const Pap&)> check;
    } cases[] = {
        {0x2405, {2}, [](const Pap& p) { return p.getKeepOnOnePage() == 0 && p.isKeepOnOnePageOverridden(); }},
        {0x2406, {2}, [](const Pap& p) { return p.getKeepFollowingParagraph() == 1; }},
        {0x2431, {0}, [](const Pap& p) { return p.getWidowed() == 0 && p.isWidowedOverridden(); }},
        {0x2664, {1}, [](const Pap& p) { return p.getRevisionMark() == 1; }},
        {0x2461, {2}, [](const Pap& p) { return p.getJustification() == eJustifyRight; }},
        {0x260A, {3}, [](const Pap& p) { return p.getListLevel() == 3; }},
        {0x4600, {0x0F, 0x01}, [](const Pap& p) { return p.getParagraphStyleIndex() == 0x010F; }},
        {0xA413, {0x10, 0xFF}, [](const Pap& p) { return p.getSpaceBefore() == 0xFF10u; }},
        {0x841A, {0x10, 0xFF}, [](const Pap& p) { return p.getWidth() == 0xFF10; }},
        {0x4622, {0x90, 0x00}, [](const Pap& p) { return p.getHorizontalDistanceFromText() == 144; }},
        {0x840F, {0x30, 0xFD}, [](const Pap& p) { return p.getLeftIndent() == -720; }},
        {0x4459, {0x9C, 0xFF}, [](const Pap& p) { return p.getLineSpaceAfter() == -100; }},
        {0x6412, {0x68, 0x01, 0x01, 0x00},
         [](const Pap& p) { return p.getLineSpace().spacing == 360 && p.isLineSpaceOverridden(); }},
        {0x442C, {0x19, 0x00}, [](const Pap& p) { return p.getDropCap().numberOfLines == 3; }},
        {0x442D, {0xE0, 0x00}, [](const Pap& p) { return p.getShading().backgroundColourIndex == eWord97Yellow; }},
        {0xC64D, {10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}, [](const Pap& p) { return p.getShading().pattern == 1; }},
        {0x461D, {0x40, 0x00}, [](const Pap& p) { return p.getBorderLeft().borderType == 1; }},
        {0x6426, {0x08, 0x03, 0x06, 0x00}, [](const Pap& p) { return p.getBorderBottom().borderType == 3; }},
        {0xC653, {8, 0xFF, 0, 0, 0, 4, 1, 0, 0},
         [](const Pap& p) { return p.getBorderBar().lineWidth == 4 && p.getBorderBar().colour.red == 255; }},
        {0xC64E, {8, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         [](const Pap& p) { return p.getBorderTop().borderType == WrdBorder::kNilBorder; }},
        {0x6654, {0x10, 0x20, 0x30, 0x00},
         [](const Pap& p) {
             // The four operand bytes are red, green, blue and a last byte that is 0 here, so 10
             // 20 30 00 matches the colour 0x102030 with red as its high byte.
             return p.getAutoNumberListDescriptor().getLevelDescriptor().colour == CsColour(0x102030u);
         }},
        {0xC63F, {7, 1, 0x05, 0x00, 0x0A, 0x00, 0x01, 0x00},
         [](const Pap& p) {
             // After the length byte come the mark, a two-byte author and a four-byte date. The
             // date 0A 00 01 00 is 0x0001000A: the low six bits give 10 minutes and bits 16 to 19
             // give month 1.
             return p.getRevisionMark() == 1 && p.getAuthorIDForRevision() == 5 && p.getDttmRevisionMark().minutes == 10 &&
                    p.getDttmRevisionMark().month == 1;
         }},
        {0xC66F, {7, 2, 0x05, 0x00, 0, 0, 0, 0},
         [](const Pap& p) { return p.getRevisionMark() == 0 && p.isRevisionMarkOverridden(); }},
        // Only bytes 0, 1, 4 and 8 are read.
        {0xC66C, {9, 5, 0, 0xEE, 0xEE, 7, 0xEE, 0xEE, 0xEE, 2},
         [](const Pap& p) { return p.getTableStyleIndex() == 5 && p.getColumnIndex() == 7 && p.getTablePart() == 2; }},
        // 0x261B: 3 leaves an anchor alone.
        {0x261B, {0x30},
         [](const Pap& p) {
             // Bits 4-5 carry the vertical anchor and bits 6-7 the horizontal one. 0x30 is
             // vertical 3, which is not applied, and horizontal 0, which is and gets its flag.
             // 0x90 splits into vertical 1 and horizontal 2.
             return !p.isVerticalPositionOverridden() && p.isHorizontalPositionOverridden() &&
                    p.getHorizontalPosition() == 0;
         }},
        {0x261B, {0xF0}, [](const Pap& p) { return !p.isAnythingOverridden(); }},
        {0x261B, {0x90}, [](const Pap& p) { return p.getVerticalPosition() == 1 && p.getHorizontalPosition() == 2; }},
        {0x443A, {0x05, 0x00},
         [](const Pap& p) { return p.getVertical() == 1 && p.getBackward() == 0 && p.getRotateFont() == 1; }},
        {0x6649, {2, 0, 0, 0}, [](const Pap& p) { return p.getTableNestingLevel() == 2 && p.getParagraphInTable() == 1; }},
        {0x4610, {0, 0}, [](const Pap& p) { return !p.isAnythingOverridden(); }},
        {0x465F, {0, 0}, [](const Pap& p) { return p.isLeadingIndentOverridden() && p.getLeadingIndent() == 0; }},
        {0x465F, {0x30, 0xF8}, [](const Pap& p) { return p.getLeadingIndent() == 0; }},
        {0xC601, {7, 0, 0, 1, 0, 2, 0, 3}, [](const Pap& p) { return !p.isAnythingOverridden(); }},
        {0xC63E, {83}, [](const Pap& p) { return !p.isAnythingOverridden(); }},
        {0x2602, {0xFF}, [](const Pap& p) { return !p.isAnythingOverridden(); }},
    };
    for (const Case& c : cases) {
        Pap p;
        Bytes operand = c.operand;
        // The table gives only the length byte, 83, for this modifier. It is padded to 84 bytes so
        // that the operand really holds the 83 bytes it announces, one fewer than the list record
        // needs.
        if (c.opcode == 0xC63E)
            operand.resize(84, 0);
        apply(p, c.opcode, operand);
        EXPECT_TRUE(c.check(p)) << std::hex << c.opcode << " " << hex(c.operand);
    }

    // Adjusting modifiers against what the set holds.
    Pap heading;
    heading.setParagraphStyleIndex(3);
    heading.setOutlineLevel(2);
    // 0xFF counts as -1 here, so style 3 becomes 2 and outline level 2 becomes 1. The modifier
    // needs a style to start from: in the table above it leaves a fresh set, whose style index is
    // 0, untouched.
    apply(heading, 0x2602, {0xFF});
    EXPECT_EQ(heading.getParagraphStyleIndex(), 2);
    EXPECT_EQ(heading.getOutlineLevel(), 1);
    Pap bit4;
    bit4.setParagraphStyleIndex(9);
    bit4.setOutlineLevel(0);
    apply(bit4, 0x2602, {0x10}); // bit 4 makes 0x10 count as -240
    // 9 - 240 is -231, which a 16-bit unsigned index holds as 65305, and the outline level of -240
    // is held in 8 bits as 16. The values wrap; they are not clamped to a valid level.
    EXPECT_EQ(bit4.getParagraphStyleIndex(), static_cast<uint16_t>(9 - 240));
    EXPECT_EQ(bit4.getOutlineLevel(), static_cast<uint8_t>(-240));
    Pap ten;
    ten.setParagraphStyleIndex(10);
    // Style index 10 lies outside the range this modifier adjusts, so it stays at 10 instead of
    // becoming 11.
    apply(ten, 0x2602, {0x01});
    EXPECT_EQ(ten.getParagraphStyleIndex(), 10);
    Pap indent;
    indent.setLeftIndent(720);
    // 720 - 2000 would be -1280; the relative indent stops at 0. The next modifier adds 720 to
    // that 0, so the part cut off is not carried over.
    apply(indent, 0x4610, {0x30, 0xF8}); // -2000
    EXPECT_EQ(indent.getLeftIndent(), 0);
    apply(indent, 0x4610, {0xD0, 0x02});
    EXPECT_EQ(indent.getLeftIndent(), 720);
    Pap nested;
    nested.setTableNestingLevel(1);
    nested.setParagraphInTable(1);
    // The operand is a signed 32-bit change, here -1. When the nesting level reaches 0, the
    // paragraph also stops counting as inside a table.
    apply(nested, 0x664A, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(nested.getTableNestingLevel(), 0);
    EXPECT_EQ(nested.getParagraphInTable(), 0);

    // The huge-list offset is reported and the set left untouched.
    Pap huge;
    int32_t offset = 0;
    EXPECT_EQ(apply(huge, 0x6646, {0x10, 0x20, 0, 0}, &offset), 4);
    EXPECT_EQ(offset, 0x2010);
    EXPECT_FALSE(huge.isAnythingOverridden());
    apply(huge, 0x2405, {1}, &offset);
    // The helper starts its offset at 0, so the -1 is the parser's own way of saying that this
    // modifier carries no offset. A caller can tell it apart from a real offset of 0.
    EXPECT_EQ(offset, -1);
}

TEST(WordParagraphModifiers, TabModifiers)
{
    // 0xC615: delete 1440 (tolerance 10) and 2000 (tolerance 5), add 720, 1440, 3000.
    const Bytes op = {0x12, 0x02, 0xA0, 0x05, 0xD0, 0x07, 0x0A, 0x00, 0x05, 0x00, 0x03,
                      0xD0, 0x02, 0xA0, 0x05, 0xB8, 0x0B, 0x09, 0x01, 0x12};
    Pap p;
    addTab(p, 1450);
    addTab(p, 1000);
    // The reported length is computed: 2 × 4 + 2 + 3 × 3, whatever the length byte says.
    EXPECT_EQ(apply(p, 0xC615, op), 19);
    // 1450 went; 2000 had no match and is kept for deletion with its tolerance.
    EXPECT_EQ(p.getNumberOfTabStopsDeleted(), 1);
    EXPECT_EQ(p.getTabPositionDeleted(0), 2000);
    EXPECT_EQ(p.getTabDeletionTolerance(0), 5);
    // The added stops follow the first one directly, whatever the set holds.
    EXPECT_EQ(addedTabs(p), (std::vector<int16_t>{720, 1440, 3000, 1000}));
    EXPECT_EQ(p.getTabDescriptorAdded(0).alignment, 1);
    EXPECT_EQ(p.getTabDescriptorAdded(0).leader, 1);
    EXPECT_EQ(p.getTabDescriptorAdded(2).leader, 2);

    // 0xC60D: positions only, tolerance 0.
    Pap q;
    const Bytes papx = {0x07, 0x01, 0xD0, 0x07, 0x01, 0xA0, 0x05, 0x00};
    // Each deletion takes two bytes here, against four where a tolerance is stored: 1 + 2 + 1 + 2
    // + 1 = 7.
    EXPECT_EQ(apply(q, 0xC60D, papx), 7);
    EXPECT_EQ(q.getTabPositionDeleted(0), 2000);
    EXPECT_EQ(q.getTabDeletionTolerance(0), 0);
    EXPECT_EQ(addedTabs(q), (std::vector<int16_t>{1440}));

    // Counts that run past the operand change nothing.
    Pap r;
    const Bytes past = {0x04, 0x00, 0x03, 0xD0, 0x02};
    // No deletions and three additions need 2 + 3 × 3 = 11 bytes, while only 4 are there. The
    // needed size is still reported, and the set is left as it was, not partly filled.
    EXPECT_EQ(apply(r, 0xC615, past), 11);
    EXPECT_FALSE(r.isAnythingOverridden());

    // A full list drops further stops.
    Pap full;
    for (int16_t i = 0; i < 63; ++i)
        addTab(full, static_cast<int16_t>(i));
    // One slot is free and two stops arrive: 720 takes index 63 and 1440 is dropped. The stops
    // already held are not displaced.
    apply(full, 0xC615, {0x0A, 0x00, 0x02, 0xD0, 0x02, 0xA0, 0x05, 0x00, 0x00});
    EXPECT_EQ(full.getNumberOfTabStopsAdded(), 64);
    EXPECT_EQ(full.getTabPositionAdded(63), 720);
}

TEST(WordParagraphModifiers, ErrorsAndWarnings)
{
    Pap p;
    WrdProperty::SPRM chp;
    // 0x0835 belongs to the character group: bits 10 to 12 of the opcode are 2, where the
    // paragraph modifiers used here have 1. The paragraph parser refuses it with 2002 and does not
    // ignore it.
    WrdPropertyParser::parseSPRM(0x0835, chp);
    unsigned short size = 1;
    int32_t offset = 0;
    const unsigned char one = 1;
    EXPECT_EQ(thrown([&] { WrdPapParser().applySprm(p, chp, &one, size, offset); }), 2002);
    WrdProperty::SPRM flag;
    WrdPropertyParser::parseSPRM(0x2405, flag);
    EXPECT_EQ(thrown([&] { WrdPapParser().applySprm(p, flag, nullptr, size, offset); }), 1004);
    // A shading of any length but 10 is refused.
    EXPECT_EQ(thrown([&] { apply(p, 0xC64D, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }), 2001);
    EXPECT_EQ(thrown([&] { apply(p, 0xC64D, {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }), 2001);
    // An operand longer than what is available changes nothing.
    size = 1;
    WrdProperty::SPRM word;
    WrdPropertyParser::parseSPRM(0x840F, word);
    const unsigned char two[] = {0x10, 0x10};
    WrdPapParser().applySprm(p, word, two, size, offset);
    // The size needed comes back although nothing was applied. A result above the available size
    // is how a caller notices an operand that was cut short.
    EXPECT_EQ(size, 2);
    EXPECT_FALSE(p.isAnythingOverridden());

    // The capture has to exist before the modifiers are applied, because their messages are what
    // is counted below. These modifiers are logged and passed over without an exception, and the
    // set stays untouched.
    LogCapture log;
    apply(p, 0xC63E, Bytes(101, 0));
    apply(p, 0xC632, {2, 0, 0});
    apply(p, 0x4426, {0, 0});
    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "Unimplemented length for sprm code 0xC63E\n"), 1);
    EXPECT_EQ(occurrences(text, "Unimplemented sprm code 0xC632\n"), 1);
    EXPECT_EQ(occurrences(text, "Unimplemented sprm code 0x4426\n"), 1);
    EXPECT_FALSE(p.isAnythingOverridden());
}

TEST(WordParagraphModifiers, WrittenInOrder)
{
    // Each case fills a fresh set and compares the whole group, so an extra modifier fails as
    // surely as a lost one. Order counts too: whatever order the setters ran in, the writer uses
    // its own fixed sequence.
    struct Case
    {
        std::function<void(Pap&)> set;
        std::string bytes;
    } cases[] = {
        {[](Pap&) {}, ""},
        {[](Pap& p) { p.setWidowed(1); }, "31 24 01"},
        {[](Pap& p) { p.setHorizontalPosition(eHorizontalPositionPage); }, "1B 26 80"},
        {[](Pap& p) {
             // The style index is written as 0x4600 only next to a revision, and after the
             // revision's own modifiers. The case after this one sets the index alone and expects
             // no bytes at all.
             p.setParagraphStyleIndex(4);
             p.setRevisionMark(1);
         },
         "64 26 01 3F C6 07 01 00 00 00 00 00 00 00 46 04 00"},
        {[](Pap& p) { p.setParagraphStyleIndex(4); }, ""},
        {[](Pap& p) {
             // One border gives two modifiers: 0x6425 with the width, the type and colour index 6,
             // then 0xC64F with the full colour FF 00 00. Both colour fields are set here because
             // each form takes its colour from its own field.
             WrdBorder& b = p.getBorderLeftReference();
             b.borderType = 1;
             b.lineWidth = 4;
             b.colourIndex = eWord97Red;
             b.colour = CsColour(0xFF0000u);
         },
         "25 64 04 01 06 00 4F C6 08 FF 00 00 00 04 01 00 00"},
        {[](Pap& p) {
             // The 16-byte operand has the style in its first two bytes, the column at offset 4
             // and the table part at offset 8, the same places the reader takes them from.
             p.setTableStyleIndex(5);
             p.setColumnIndex(255);
             p.setTablePart(3);
         },
         "6C C6 10 05 00 00 00 FF 00 00 00 03 10 00 00 01 00 00 00"},
        {[](Pap& p) {
             p.setLeftIndent(-720);
             p.setJustification(eJustifyBoth);
             // The operand has room for 16 bits, so 0x12345 is written as 0x2345, bytes 45 23.
             // Spacing comes out before the indent and the justification, although it was set
             // last.
             p.setSpaceBefore(0x12345);
         },
         "13 A4 45 23 0F 84 30 FD 61 24 03"},
        {[](Pap& p) {
             // Vertical, backward and rotate share one word in bits 0, 1 and 2, so 1 + 4 gives 05
             // 00. Setting one of the three writes the whole word.
             p.setVertical(1);
             p.setRotateFont(1);
             p.setTableNestingLevel(2);
         },
         "3A 44 05 00 49 66 02 00 00 00"},
        {[](Pap& p) {
             // The short form packs the foreground index in the low bits and the pattern from bit
             // 10: 2 + (1 << 10) = 0x0402. The long form has full colours, which were not set, so
             // those eight bytes are 0 and only the pattern appears.
             p.getShadingReference().pattern = 1;
             p.getShadingReference().foregroundColourIndex = eWord97Blue;
         },
         "2D 44 02 04 4D C6 0A 00 00 00 00 00 00 00 00 01 00"},
    };
    for (const Case& c : cases) {
        Pap p;
        c.set(p);
        EXPECT_EQ(hex(written(p)), c.bytes);
    }

    // Tab modifier: 2 deleted and 3 added stops: 22 bytes, length byte 19.
    Pap tabs;
    tabs.insertTabStopInTabsToBeDeleted(0, 100, 5);
    tabs.insertTabStopInTabsToBeDeleted(1, 200, 0);
    addTab(tabs, 720, 1);
    addTab(tabs, 1440, 2);
    addTab(tabs, 2160, 3);
    tabs.getTabDescriptorAddedReference(2).leader = 1;
    // The first deletion has a tolerance, so the form with tolerances is used for both, and the
    // second stores 00 00. The last descriptor is alignment 3 with leader 1: 3 + (1 << 3) = 0x0B.
    EXPECT_EQ(hex(written(tabs)), "15 C6 13 02 64 00 C8 00 05 00 00 00 03 D0 02 A0 05 70 08 01 02 0B");
    EXPECT_EQ(thrown([&] { WrdPapSprmWriter::writeTabSprm(tabs, nullptr, true); }), 1004);
    // Without a tolerance: 0xC60D, the form other readers take in a
    // paragraph's or a style's properties, each deleted position alone.
    Pap plain;
    plain.insertTabStopInTabsToBeDeleted(0, 100, 0);
    addTab(plain, 720, 1);
    EXPECT_EQ(hex(written(plain)), "0D C6 07 01 64 00 01 D0 02 01");
    Pap plainBack;
    applyGroup(plainBack, written(plain));
    EXPECT_TRUE(plainBack == plain);
    // Stops held out of order (a .docx's, in document order) are written in
    // increasing order of position, each with its descriptor.
    Pap unsorted;
    unsorted.insertTabStopInTabsToBeDeleted(0, 300, 0);
    unsorted.insertTabStopInTabsToBeDeleted(1, 100, 0);
    for (const int16_t at : {5000, 2000, 3000})
    {
        WrdTabDescriptor d;
        // The alignment is taken from the position (5000 gives 5), which lets the expected bytes
        // 02 03 05 show that each descriptor moved together with its stop.
        d.alignment = at / 1000;
        // Inserting at the current count appends the stop and leaves the position lookup out,
        // which is the only way to get an unordered list here.
        unsorted.insertTabStopInTabsToBeAdded(unsorted.getNumberOfTabStopsAdded(), at, d);
    }
    EXPECT_EQ(hex(written(unsorted)), "0D C6 0F 02 64 00 2C 01 03 D0 07 B8 0B 88 13 02 03 05");
    // 64 and 64: 453 bytes whose length byte says 255 (computed by readers).
    Pap most;
    for (int16_t i = 0; i < 64; ++i) {
        addTab(most, static_cast<int16_t>(10 * i));
        // The deleted positions 5, 15, 25 and so on, with tolerance 1, do not reach the added
        // multiples of 10, so the two full lists do not affect each other.
        most.insertTabStopInTabsToBeDeleted(i, static_cast<int16_t>(5 + 10 * i), 1);
    }
    const Bytes big = written(most);
    // Opcode and length byte take 3 bytes, the two counts 2, the deletions 64 × 4 = 256 and the
    // additions 64 × 3 = 192, 453 in all. This is an ASSERT because the next line indexes into the
    // result.
    ASSERT_EQ(big.size(), 453u);
    EXPECT_EQ(big[2], 255);
    Pap back;
    applyGroup(back, big);
    EXPECT_TRUE(back == most);
    EXPECT_EQ(back.getTabPositionDeleted(63), 635);
}

// Random sets written and read back come back equal. Left out, as they do not
// survive by design: the never-written properties (MinimumHeightCode,
// TableCellCharacterNotZeroHeight, the colour of the numbering level),
// the style index without a revision, texts shorter than 32 units (read back
// as 32), a nesting level that disagrees with ParagraphInTable, and a
// revision flag, author or date alone (they are written and read together).
TEST(WordParagraphModifiers, RandomSetsRoundTrip)
{
    // The fixed seed makes each run draw the same sequence, so a failing set can be produced
    // again. Adding, removing or reordering draws anywhere below changes all the sets that follow.
    std::mt19937 r(64);
    auto u16 = [&r] { return static_cast<uint16_t>(r()); };
    auto s16 = [&r] { return static_cast<int16_t>(r()); };
    auto u8 = [&r] { return static_cast<uint8_t>(r()); };
    auto bit = [&r] { return static_cast<unsigned short>(r() % 2); };
    // The ranges fit the packed date fields, and a day no higher than 28 exists in each month.
    // Values beyond the field widths would be cut on writing and fail the comparison for no useful
    // reason.
    auto date = [&r](WrdDateTime& d) {
        d.minutes = static_cast<uint16_t>(r() % 60);
        d.hours = static_cast<uint16_t>(r() % 24);
        d.dayOfMonth = static_cast<uint16_t>(1 + r() % 28);
        d.month = static_cast<uint16_t>(1 + r() % 12);
        d.year = static_cast<uint16_t>(r() % 200);
        d.weekday = static_cast<int32_t>(r() % 7);
    };
    // Exactly 32 units, since that is the length that comes back. About a third of them are 0, so
    // zeros turn up in the middle and a reader that stopped at the first one would be noticed.
    auto text32 = [&r](CsString& text) {
        text.clear();
        for (int i = 0; i < 32; ++i)
            text.append(static_cast<unsigned short>(r() % 3 ? r() : 0));
    };
    // The limits follow the packed form: the spacing stays below 32, which is five bits. The type
    // starts at 1, so a border drawn here is not one of type 0.
    auto border = [&](WrdBorder& b) {
        b.borderType = static_cast<int32_t>(1 + r() % 25);
        b.lineWidth = u8();
        b.space = static_cast<uint8_t>(r() % 32);
        b.colour = CsColour(static_cast<uint32_t>(r()));
        b.colourIndex = static_cast<Word97ColorEnums>(r() % 17);
        b.shadow = bit();
        b.frame = bit();
    };
    // Each entry fills one property, or a group that shares a modifier and has to be filled
    // together. The lambdas capture the generator and the helpers by reference, so the list is
    // usable only inside this test.
    std::vector<std::function<void(Pap&)>> setters = {
        [&](Pap& p) {
            p.setRevisionMark(bit());
            p.setAuthorIDForRevision(u16());
            date(p.getDttmRevisionMarkReference());
            if (r() % 2)
                p.setParagraphStyleIndex(u16());
        },
        [&](Pap& p) { p.setSideBySide(bit()); },
        [&](Pap& p) { p.setKeepOnOnePage(bit()); },
        [&](Pap& p) { p.setKeepFollowingParagraph(bit()); },
        [&](Pap& p) { p.setPageBreakBefore(bit()); },
        [&](Pap& p) { p.setBorderLineStyle(static_cast<BorderLineStyleEnums>(u8())); },
        [&](Pap& p) { p.setBorderCode(static_cast<BorderCodeEnums>(u8())); },
        [&](Pap& p) { p.setListLevel(u8()); },
        [&](Pap& p) { p.setIndexToList(u16()); },
        [&](Pap& p) { p.setNoLineNumbering(bit()); },
        [&](Pap& p) { p.setSpaceBefore(u16()); },
        [&](Pap& p) { p.setSpaceAfter(u16()); },
        [&](Pap& p) {
            p.getLineSpaceReference().spacing = s16();
            p.getLineSpaceReference().multipleSpacing = u16();
        },
        [&](Pap& p) { p.setTableTrailerParagraph(bit()); },
        [&](Pap& p) {
            // The level runs from -1 to 2, and table membership is derived from it, because
            // reading a nesting level also sets membership. Two independent draws could disagree
            // and would not come back equal.
            const int32_t level = static_cast<int32_t>(r() % 4) - 1;
            p.setTableNestingLevel(level);
            p.setParagraphInTable(level > 0);
        },
        [&](Pap& p) { p.setHorizontalPlacement(s16()); },
        [&](Pap& p) { p.setVerticalPlacement(s16()); },
        [&](Pap& p) { p.setWidth(u16()); },
        [&](Pap& p) {
            // Both anchors share one byte and are set together. The draw stops at 2 because 3
            // means that the anchor is to be left alone, and it would not be restored.
            p.setVerticalPosition(static_cast<VerticalPositionEnums>(r() % 3));
            p.setHorizontalPosition(static_cast<HorizontalPositionEnums>(r() % 3));
        },
        [&](Pap& p) { p.setWrapCode(u8()); },
        [&](Pap& p) { p.setNoAutoHyphenate(bit()); },
        [&](Pap& p) { p.setAbsoluteHeight(u16()); },
        [&](Pap& p) { p.setVerticalDistanceFromText(u16()); },
        [&](Pap& p) { p.setHorizontalDistanceFromText(u16()); },
        [&](Pap& p) { p.setLocked(bit()); },
        [&](Pap& p) { p.setWidowed(bit()); },
        [&](Pap& p) { p.setKinsoku(bit()); },
        [&](Pap& p) { p.setWordWrap(bit()); },
        [&](Pap& p) { p.setOverflowPunctuation(bit()); },
        [&](Pap& p) { p.setTopLinePunctuationProcessing(bit()); },
        [&](Pap& p) { p.setAutoSpaceEastAsianAndAlphabeticCharacters(bit()); },
        [&](Pap& p) { p.setAutoSpaceEastAsianAndNumericCharacters(bit()); },
        [&](Pap& p) { p.setFontAlignment(static_cast<FontAlignmentEnums>(u16())); },
        [&](Pap& p) {
            p.setVertical(bit());
            p.setBackward(bit());
            p.setRotateFont(bit());
        },
        [&](Pap& p) { p.setOutlineLevel(u8()); },
        [&](Pap& p) { p.setBiDi(bit()); },
        [&](Pap& p) { p.setParagraphNumberInserted(bit()); },
        [&](Pap& p) { p.setPageSetupLinePitch(bit()); },
        [&](Pap& p) { p.setAdjustRightMargin(bit()); },
        [&](Pap& p) { p.setInnerTableCell(bit()); },
        [&](Pap& p) { p.setInnerTableTrailerParagraph(bit()); },
        [&](Pap& p) { p.setRightIndentCharacterUnits(s16()); },
        [&](Pap& p) { p.setLeftIndentCharacterUnits(s16()); },
        [&](Pap& p) { p.setFirstLineIndentCharacterUnits(s16()); },
        [&](Pap& p) { p.setLineSpaceBefore(s16()); },
        [&](Pap& p) { p.setLineSpaceAfter(s16()); },
        [&](Pap& p) { p.setVerticalSpacingBeforeAutomatic(bit()); },
        [&](Pap& p) { p.setVerticalSpacingAfterAutomatic(bit()); },
        [&](Pap& p) { p.setRightIndent(s16()); },
        [&](Pap& p) { p.setLeftIndent(s16()); },
        [&](Pap& p) { p.setFirstLineLeftIndent(s16()); },
        [&](Pap& p) { p.setTrailingIndent(s16()); },
        [&](Pap& p) { p.setLeadingIndent(s16()); },
        [&](Pap& p) { p.setFirstLineLeadingIndent(s16()); },
        [&](Pap& p) { p.setJustificationV8(static_cast<JustificationEnums>(u8())); },
        [&](Pap& p) { p.setJustification(static_cast<JustificationEnums>(u8())); },
        [&](Pap& p) { p.setNoOverlapAllowed(bit()); },
        [&](Pap& p) {
            // Type below 8 and lines below 32 use up the three and five bits of the single byte
            // that is written, with nothing cut off.
            p.getDropCapReference().dropCapType = static_cast<int32_t>(r() % 8);
            p.getDropCapReference().numberOfLines = static_cast<uint8_t>(r() % 32);
        },
        [&](Pap& p) { border(p.getBorderTopReference()); },
        [&](Pap& p) { border(p.getBorderLeftReference()); },
        [&](Pap& p) { border(p.getBorderBottomReference()); },
        [&](Pap& p) { border(p.getBorderRightReference()); },
        [&](Pap& p) { border(p.getBorderBetweenReference()); },
        [&](Pap& p) {
            // Only the BRC form is written: the colour index stays as reset.
            border(p.getBorderBarReference());
            p.getBorderBarReference().colourIndex = eWord97Auto;
        },
        [&](Pap& p) {
            WrdShading& s = p.getShadingReference();
            // The shading goes out in both forms, so values have to fit the narrower one: the
            // pattern stays below 64 for its six bits, and the colour indexes stay at 16 or less
            // for their five.
            s.pattern = static_cast<int32_t>(r() % 63);
            s.foregroundColour = CsColour(static_cast<uint32_t>(r()));
            s.backgroundColour = CsColour(static_cast<uint32_t>(r()));
            s.foregroundColourIndex = static_cast<Word97ColorEnums>(r() % 17);
            s.backgroundColourIndex = static_cast<Word97ColorEnums>(r() % 17);
        },
        [&](Pap& p) {
            WrdAutoNumberListDescriptor& list = p.getAutoNumberListDescriptorReference();
            WrdAutoNumberLevelDescriptor& l = list.getLevelDescriptorReference();
            l.numberFormat = u8();
            l.textBefore = u8();
            l.textAfter = u8();
            l.justification = static_cast<int32_t>(r() % 4);
            l.previous = bit();
            l.hang = bit();
            l.setBold = bit();
            l.setItalic = bit();
            l.setSmallCaps = bit();
            l.setCaps = bit();
            l.setStrike = bit();
            l.setUnderline = bit();
            l.previousSpace = bit();
            l.bold = bit();
            l.italic = bit();
            l.smallCaps = bit();
            l.caps = bit();
            l.strike = bit();
            l.underline = bit();
            // The colour index shares a byte with the three underline bits, which leaves it five
            // bits, so it stays below 32.
            l.colourIndex = static_cast<int32_t>(r() % 32);
            // Kept from 0 to 0x7FFE, so the top bit is clear; a font value such as 0x8001 is read
            // back as 0 and would break the comparison.
            l.fontIndex = static_cast<int16_t>(r() % 0x7FFF);
            l.fontSize = u16();
            l.startAt = u16();
            l.indent = u16();
            l.space = u16();
            list.number1 = u8();
            list.numberAcross = u8();
            list.restartHeading = bit();
            text32(list.text);
        },
        [&](Pap& p) {
            // In increasing order of position, as the format keeps them
            // (the writer sorts stops held out of order).
            const int na = static_cast<int>(r() % 65), nd = static_cast<int>(r() % 65);
            std::vector<std::pair<int16_t, int16_t>> deletions;
            for (int i = 0; i < nd; ++i) {
                // The position is drawn in its own statement, ahead of the tolerance, which keeps
                // the order of the two draws plain to see.
                const int16_t position = s16();
                deletions.push_back({position, s16()});
            }
            // The sort has to be stable: equal positions may carry different tolerances, and they
            // must stay in one definite order for the comparison by index further down.
            std::stable_sort(deletions.begin(), deletions.end(),
                             [](const std::pair<int16_t, int16_t>& a, const std::pair<int16_t, int16_t>& b) {
                                 return a.first < b.first;
                             });
            for (int i = 0; i < nd; ++i)
                p.insertTabStopInTabsToBeDeleted(static_cast<int16_t>(i), deletions[i].first, deletions[i].second);
            std::vector<std::pair<int16_t, WrdTabDescriptor>> additions;
            for (int i = 0; i < na; ++i) {
                WrdTabDescriptor d;
                d.alignment = static_cast<int32_t>(r() % 8);
                d.leader = static_cast<int32_t>(r() % 8);
                additions.push_back({s16(), d});
            }
            std::stable_sort(additions.begin(), additions.end(),
                             [](const std::pair<int16_t, WrdTabDescriptor>& a,
                                const std::pair<int16_t, WrdTabDescriptor>& b) { return a.first < b.first; });
            for (int i = 0; i < na; ++i)
                p.insertTabStopInTabsToBeAdded(static_cast<int16_t>(i), additions[i].first, additions[i].second);
            // With both counts at 0 no insertion runs and the tab lists would not be touched.
            // Setting the count to 0 explicitly brings in the case of a set whose tab lists are
            // stated but empty.
            if (na == 0 && nd == 0)
                p.setNumberOfTabStopsAdded(0);
        },
        [&](Pap& p) {
            WrdNumberRevisionMarkData& n = p.getNumberRevisionMarkDataReference();
            n.numberRevisionMark = bit();
            n.author = u16();
            date(n.getDateTimeReference());
            // All nine levels are filled, which covers each placeholder index, format and value in
            // the 128-byte record.
            for (uint32_t i = 0; i < 9; ++i) {
                n.setNumberFormats(i, static_cast<NumberFormatEnums>(u8()));
                n.setNumberValue(i, static_cast<int32_t>(r()));
                n.setIndexIntoNumberPlaceHolders(i, u8());
            }
            text32(n.text);
        },
        [&](Pap& p) {
            p.setTableStyleIndex(u16());
            p.setColumnIndex(u8());
            p.setTablePart(u8());
        },
    };
    int failures = 0;
    // Stops after five failures, because a fault in one property would otherwise repeat in a large
    // share of the 5000 sets, each with its long group of bytes.
    for (int i = 0; i < 5000 && failures < 5; ++i) {
        Pap original;
        // Each entry is applied with a chance of one in four, so sets mix stated and unstated
        // properties, and the reader has to cope with many different neighbours in a group.
        for (const auto& set : setters)
            if (r() % 4 == 0)
                set(original);
        Pap back;
        applyGroup(back, written(original));
        bool same = back == original;
        // Equality looks at the deleted stops only below the added count.
        for (int16_t t = 0; t < original.getNumberOfTabStopsDeleted(); ++t)
            same = same && back.getTabPositionDeleted(t) == original.getTabPositionDeleted(t) &&
                   back.getTabDeletionTolerance(t) == original.getTabDeletionTolerance(t);
        if (!same) {
            ++failures;
            // The message carries the whole group in hex, so the failing input can be passed to
            // the parser again without drawing all the sets before it.
            ADD_FAILURE() << "set " << i << " group " << hex(written(original));
        }
    }
}

}  // namespace word_paragraph_test
