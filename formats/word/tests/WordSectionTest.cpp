// Section formatting: the section property set, the section modifier parser
// and writer, and their round trip.
#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSepParser.h"
#include "formats/word/WrdSepSprmWriter.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace word_section_test {

namespace {

// Checks section formatting in both directions: property sets turned into modifier bytes, and
// modifier bytes applied to property sets. Properties have an override flag beside their value,
// and the writer goes by the flag, so the tests look at flags and values separately. Bytes come
// from a measuring call followed by a writing call, and are then compared with hand-made groups or
// fed back to the parser. The last test joins both directions on random sets and wants the written
// bytes and the getters to agree.
typedef WrdSectionProperties Sep;
typedef std::vector<unsigned char> Bytes;
using wordtest::thrown;

// Gives two upper-case digits per byte with single blanks between, so {0x23, 0x90} becomes "23
// 90", the form of the expected strings in the tests.
std::string hex(const Bytes& b)
{
    std::string s;
    // Two digits, a blank and the terminating zero fill the four characters exactly.
    char t[4];
    for (unsigned char c : b) {
        std::snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    // pop_back on an empty string is undefined, and a set without overrides does produce no bytes.
    if (!s.empty())
        s.pop_back();
    return s;
}

// Measures with a null buffer first, then writes into a buffer made from that size. Both calls
// have to report the same number.
Bytes written(const Sep& s)
{
    const uint16_t size = WrdSepSprmWriter::writeSPRMs(s, nullptr, false);
    // The extra last byte is a marker that must still be 0xEE after writing. It also gives an
    // empty set a real buffer to pass.
    Bytes out(size + 1u, 0xEE);
    EXPECT_EQ(WrdSepSprmWriter::writeSPRMs(s, reinterpret_cast<char*>(out.data()), true), size);
    EXPECT_EQ(out[size], 0xEE) << "wrote past the measured size";
    // Drops the marker, so callers get the modifiers alone.
    out.resize(size);
    return out;
}

// The parser has to report success for the group. Modifiers it does not know and operands it skips
// still count as success, and the tests rely on that too.
void applyGroup(Sep& s, const Bytes& group)
{
    EXPECT_TRUE(WrdSepParser().applyGrpprl(s, group.data(), static_cast<uint32_t>(group.size())));
}

} // namespace

TEST(WordSectionProperties, ResetDefaultsAndCopies)
{
    Sep s;
    EXPECT_EQ(s.getPageWidth(), 12240);
    EXPECT_EQ(s.getPageHeight(), 15840);
    EXPECT_EQ(s.getTopMargin(), 1440);
    EXPECT_EQ(s.getLeftMargin(), 1800);
    EXPECT_EQ(s.getTopPositionOfHeader(), 720);
    EXPECT_EQ(s.getDistanceBetweenColumns(), 720);
    EXPECT_EQ(s.getEvenlySpaced(), 1);
    EXPECT_EQ(s.getNumberOfColumnsMinusOne(), 0);
    EXPECT_EQ(s.getBreak(), eBreakNewPage);
    EXPECT_EQ(s.getEndnoteNumberFormat(), 2);
    EXPECT_EQ(s.getFootnoteStartNumber(), 1);
    EXPECT_EQ(s.getPageOrientation(), 1);
    // The getters answer with defaults while no flag is set, so a fresh set has readable values
    // and still writes nothing.
    EXPECT_FALSE(s.isAnythingOverridden());
    EXPECT_TRUE(written(s).empty());

    // Version-10 defaults fill only what is open.
    s.setFootnoteStartNumber(5);
    // The footnote start number was set to 5 and stays. The endnote number format is 2 before and
    // after, so only its flag shows that the call reached it.
    s.applyVersion10Defaults();
    EXPECT_EQ(s.getFootnoteStartNumber(), 5);
    EXPECT_TRUE(s.isEndnoteNumberFormatOverridden());
    EXPECT_EQ(s.getEndnoteNumberFormat(), 2);

    // The column maps: a column counts when the flag is set and it is held.
    Sep widths;
    // Columns 0 to 2 hold 1000, 1001 and 1002. Column 3 is never set and serves as the
    // counterexample.
    for (unsigned char c = 0; c < 3; ++c)
        widths.setColumnWidthSpacing(c, 1000u + c);
    EXPECT_TRUE(widths.isColumnWidthSpacingOverridden(2));
    EXPECT_FALSE(widths.isColumnWidthSpacingOverridden(3));
    // Assignment makes the maps the source's: no width of the target survives.
    Sep one;
    one.setColumnWidthSpacing(0, 500);
    // The target holds columns 0 to 2 and the source only column 0. A merge would leave column 1
    // behind, so its absence proves replacement.
    widths = one;
    EXPECT_EQ(widths.getColumnWidthSpacing(0), 500u);
    EXPECT_FALSE(widths.isColumnWidthSpacingOverridden(1));

    // The printer data has no flag, survives reset and is copied.
    const unsigned char data[] = {1, 2, 3};
    one.getPrintDataReference().copyBuffer(data, 3);
    // The reset stands between filling and cloning, so the first length check covers survival and
    // the second the copy of what survived.
    one.reset();
    EXPECT_EQ(one.getPrintData().m_length, 3u);
    std::unique_ptr<Sep> copy(one.clone());
    EXPECT_EQ(copy->getPrintData().m_length, 3u);
    // Setting the mark to 0 is enough for revisions to exist: what counts is that it was set, not
    // its value.
    one.setRevisionMark(0);
    EXPECT_TRUE(one.doRevisionsExist());

    // Factory kinds: a section set and a section run owning two.
    WrdObjectFactory factory;
    // The factory returns the base type, so the cast below is valid only because of the kind asked
    // for here. The smart pointer owns the result.
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdSectionTextRun));
    WrdSectionTextRun* run = static_cast<WrdSectionTextRun*>(made.get());
    ASSERT_NE(run->sectionProperties, nullptr);
    // The two sets must be separate objects, or a change to the current properties would show up
    // in the revision properties as well.
    ASSERT_NE(run->sectionProperties, run->sectionRevisionProperties);
    run->sectionProperties->setPageWidth(100);
    std::unique_ptr<WrdSectionTextRun> runCopy(run->clone());
    EXPECT_EQ(runCopy->sectionProperties->getPageWidth(), 100);
    std::unique_ptr<WrdObject> set(factory.createObject(eWrdSectionProperties));
    EXPECT_NE(set, nullptr);
}

TEST(WordSectionModifiers, AppliedAndWritten)
{
    struct Case
    {
        // Opcode with the low byte first, then the operand. Where the operand is of variable
        // length, a length byte stands between them.
        Bytes group;
        std::function<bool(const Sep&)> check;
    } cases[] = {
        {{0x2F, 0x52, 0xA9, 0x00},
         [](const Sep& s) {
             // 0xA9 is 101 01 001 in bits: the low three give 1, the next two give 1 and the top
             // three give 5. One modifier sets all three properties.
             return s.getPageBorderApplyTo() == 1 && s.getPageBorderDepth() == 1 && s.getPageBorderOffsetFrom() == 5 &&
                    s.isPageBorderDepthOverridden();
         }},
        {{0x44, 0x70, 0x70, 0x11, 0x01, 0x00}, [](const Sep& s) { return s.getPageNumberStart() == 70000; }},
        // The top and bottom margins are signed: a negative one is kept.
        {{0x23, 0x90, 0x30, 0xF8}, [](const Sep& s) { return s.getTopMargin() == -2000; }},
        {{0x24, 0x90, 0x60, 0xFA}, [](const Sep& s) { return s.getBottomMargin() == -1440; }},
        {{0x24, 0x90, 0xFF, 0x7F}, [](const Sep& s) { return s.getBottomMargin() == 32767; }},
        {{0x0F, 0xB0, 0x30, 0xF8}, [](const Sep& s) { return s.getPageNumberHorizontalPosition() == -2000; }},
        // The line pitch is signed too.
        {{0x31, 0x90, 0xF4, 0xFF}, [](const Sep& s) { return s.getLinePitch() == -12; }},
        {{0x31, 0x90, 0x68, 0x01}, [](const Sep& s) { return s.getLinePitch() == 360; }},
        // A column past the count is ignored, and sets no flag.
        {{0x03, 0xF2, 0x02, 0xD0, 0x02}, [](const Sep& s) { return !s.isColumnWidthSpacingOverridden(); }},
        {{0x0B, 0x50, 0x02, 0x00, 0x03, 0xF2, 0x02, 0xD0, 0x02},
         [](const Sep& s) { return s.getColumnWidthSpacing(2) == 720 && s.isColumnWidthSpacingOverridden(2); }},
        {{0x04, 0xF2, 0x07, 0xD0, 0x02}, [](const Sep& s) { return s.getColumnGap(7) == 720; }},
        {{0x43, 0xD2, 0x07, 0x01, 0x05, 0x00, 0x0A, 0x00, 0x01, 0x00},
         [](const Sep& s) {
             // The length 7 is one byte of mark, two of author and four of date. The date's first
             // word is 0x000A, whose low six bits are the 10 minutes.
             return s.getRevisionMark() == 1 && s.getIndexToAuthorIDOfRevision() == 5 &&
                    s.getRevisionDateTime().minutes == 10 && s.isRevisionDateTimeOverridden();
         }},
        {{0x2B, 0x70, 0x08, 0x03, 0x06, 0x00}, [](const Sep& s) { return s.getTopBorder().borderType == 3; }},
        // A short revision operand is skipped.
        {{0x27, 0xD2, 0x06, 1, 5, 0, 0, 0, 0}, [](const Sep& s) { return !s.isAnythingOverridden(); }},
        {{0x99, 0x30, 0x01}, [](const Sep& s) { return !s.isAnythingOverridden(); }},
    };
    // A fresh set per case keeps flags raised by an earlier group from satisfying a later check.
    for (const Case& c : cases) {
        Sep s;
        applyGroup(s, c.group);
        EXPECT_TRUE(c.check(s)) << hex(c.group);
    }
    Sep s;
    WrdProperty::SPRM pap;
    // 0x2405 has 1 in its group bits, the paragraph group, so the section parser has to refuse it.
    WrdPropertyParser::parseSPRM(0x2405, pap);
    unsigned short size = 1;
    const unsigned char one = 1;
    EXPECT_EQ(thrown([&] { WrdSepParser().applySprm(s, pap, &one, size); }), 2002);
    // This call has both a foreign modifier and a null operand. Code 1004 instead of 2002 shows
    // that the null check comes first.
    EXPECT_EQ(thrown([&] { WrdSepParser().applySprm(s, pap, nullptr, size); }), 1004);

    // The opposite direction: a setter and the exact bytes expected. 1440 equals the default top
    // margin and is written all the same, because the flag decides. 70000 is 0x11170, and its
    // 16-bit modifier carries 0x1170.
    struct Out
    {
        std::function<void(Sep&)> set;
        std::string bytes;
    } outs[] = {
        {[](Sep& t) { t.setTopMargin(1440); }, "23 90 A0 05"},
        {[](Sep& t) { t.setTopMargin(-2000); }, "23 90 30 F8"},
        {[](Sep& t) { t.setBottomMargin(-1440); }, "24 90 60 FA"},
        {[](Sep& t) { t.setRevisionMark(1); }, "39 32 01 27 D2 07 01 00 00 00 00 00 00"},
        {[](Sep& t) { t.setFootnoteStartNumber(3); }, "3F 50 03 00"},
        {[](Sep& t) { t.setLinePitch(-12); }, "31 90 F4 FF"},
        {[](Sep& t) { t.setPageNumberStart(70000); }, "1C 50 70 11"},
        {[](Sep& t) {
             // Column 1 is set before column 0, but the modifiers come out by rising column, count
             // first and gaps last. 200 is 00C8 and appears as C8 00. Column 1 has no gap, so no
             // gap modifier is written for it.
             t.setNumberOfColumnsMinusOne(1);
             t.setColumnWidthSpacing(1, 300);
             t.setColumnWidthSpacing(0, 200);
             t.setColumnGap(0, 100);
         },
         "0B 50 01 00 03 F2 00 C8 00 03 F2 01 2C 01 04 F2 00 64 00"},
        // Without a count only column 0; without column 0 nothing.
        {[](Sep& t) {
             t.setColumnWidthSpacing(0, 200);
             t.setColumnWidthSpacing(1, 300);
         },
         "03 F2 00 C8 00"},
        {[](Sep& t) { t.setColumnWidthSpacing(1, 300); }, ""},
        {[](Sep& t) {
             // Both values share one word: 5 shifted left by five is 0xA0, and adding 1 gives
             // 0xA1. The depth was not set and contributes 0.
             t.setPageBorderOffsetFrom(5);
             t.setPageBorderApplyTo(1);
         },
         "2F 52 A1 00"},
    };
    for (const Out& o : outs) {
        Sep t;
        o.set(t);
        EXPECT_EQ(hex(written(t)), o.bytes);
    }
}

// Random sets written and read back come back equal. Left out, as they do
// not survive by design: widths and gaps of columns past the count, values
// beyond what their modifier holds (16 bits for words), texts of the
// outline numbering shorter than 32 units, and a revision flag, author or
// date alone (written and read together).
TEST(WordSectionModifiers, RandomSetsRoundTrip)
{
    // The fixed seed repeats the same sets on every run, so the index in a failure message leads
    // back to the same set.
    std::mt19937 r(66);
    // The casts cut a 32-bit draw to the width the modifier holds. The signed variant is for
    // properties that are read back as signed.
    auto u16 = [&r] { return static_cast<uint16_t>(r()); };
    auto s16 = [&r] { return static_cast<int16_t>(r()); };
    auto u8 = [&r] { return static_cast<uint8_t>(r()); };
    auto border = [&](WrdBorder& b) {
        // Types run from 1 to 25, which stays clear of 26 and 27, since the four-byte border form
        // replaces those.
        b.borderType = static_cast<int32_t>(1 + r() % 25);
        b.lineWidth = u8();
        // The space has five bits, so 31 is the largest value that survives.
        b.space = static_cast<uint8_t>(r() % 32);
        b.colour = CsColour(static_cast<uint32_t>(r()));
        b.colourIndex = static_cast<Word97ColorEnums>(r() % 17);
        b.shadow = r() % 2;
        b.frame = r() % 2;
    };
    // The setters capture the generator by reference and run only inside this test. Properties
    // that share a setter are set together or not at all.
    std::vector<std::function<void(Sep&)>> setters = {
        [&](Sep& s) {
            // Flag, author and date are filled in one setter because any of them alone would not
            // come back unchanged.
            s.setRevisionMark(u8());
            s.setIndexToAuthorIDOfRevision(s16());
            WrdDateTime& d = s.getRevisionDateTimeReference();
            d.minutes = static_cast<uint16_t>(r() % 60);
            d.month = static_cast<uint16_t>(1 + r() % 12);
            d.year = static_cast<uint16_t>(r() % 200);
        },
        [&](Sep& s) { s.setChapterNumberSeparator(u8()); },
        [&](Sep& s) { s.setHeadingLevelForPageNumbers(u8()); },
        [&](Sep& s) { s.setEvenlySpaced(u8()); },
        [&](Sep& s) { s.setProtected(u8()); },
        [&](Sep& s) { s.setBreak(static_cast<SectionBreakEnums>(u8())); },
        [&](Sep& s) { s.setTitlePage(u8()); },
        [&](Sep& s) { s.setAutoPageNumber(u8()); },
        [&](Sep& s) { s.setNumberFormat(u8()); },
        [&](Sep& s) { s.setPageNumberRestart(u8()); },
        [&](Sep& s) { s.setEndnote(u8()); },
        [&](Sep& s) { s.setLineNumberingRestart(u8()); },
        [&](Sep& s) { s.setLineBetweenColumns(u8()); },
        [&](Sep& s) { s.setVerticalJustification(u8()); },
        [&](Sep& s) { s.setPageOrientation(u8()); },
        [&](Sep& s) {
            s.setBiDi(u8());
            s.setFacingColumns(u8());
            s.setRightToLeftGutter(u8());
        },
        [&](Sep& s) {
            s.setFirstPagePaperTray(u16());
            s.setOtherPagesPaperTray(u16());
            s.setPaperSizeCode(u16());
        },
        [&](Sep& s) {
            s.setLineNumberingCountBy(u16());
            s.setLineNumberStart(u16());
            s.setLineNumberDistance(u16());
        },
        [&](Sep& s) { s.setPageNumberStart(u16()); },
        [&](Sep& s) {
            s.setGridDescriptor(static_cast<GridDescriptorEnums>(u16()));
            s.setTextFlow(u16());
            s.setLinePitch(s16());
            s.setCharacterGridUnit(static_cast<int32_t>(r()));
        },
        [&](Sep& s) {
            // The ranges match the 3, 2 and 3 bits that these values have in their common word.
            s.setPageBorderApplyTo(static_cast<int32_t>(r() % 8));
            s.setPageBorderDepth(static_cast<int32_t>(r() % 4));
            s.setPageBorderOffsetFrom(static_cast<int32_t>(r() % 8));
        },
        [&](Sep& s) {
            // Only the top and bottom margins are signed, so the other three draw from the
            // unsigned range.
            s.setTopMargin(s16());
            s.setBottomMargin(s16());
            s.setLeftMargin(u16());
            s.setRightMargin(u16());
            s.setGutterWidth(u16());
        },
        [&](Sep& s) {
            s.setPageWidth(u16());
            s.setPageHeight(u16());
            s.setTopPositionOfHeader(u16());
            s.setBottomPositionOfFooter(u16());
            s.setDistanceBetweenColumns(u16());
        },
        [&](Sep& s) {
            s.setPageNumberHorizontalPosition(s16());
            s.setPageNumberVerticalPosition(s16());
        },
        [&](Sep& s) {
            WrdOutlineListData& o = s.getOutlineListDataReference();
            o.restartHeading = static_cast<uint8_t>(r() % 2);
            // Exactly 32 units are appended afterwards, so old text has to go first. About a third
            // of the units are zero, which checks that a zero does not end the text.
            o.text.clear();
            for (int i = 0; i < 32; ++i)
                o.text.append(static_cast<unsigned short>(r() % 3 ? r() : 0));
            for (uint8_t level = 0; level < 9; ++level) {
                WrdAutoNumberLevelDescriptor& l = o.getAutoNumberLevelDescriptorReference(level);
                l.numberFormat = u8();
                l.startAt = u16();
                l.bold = r() % 2;
                l.colour = CsColour(static_cast<uint32_t>(r()));
                // Replaces whatever alpha the random colour had: only automatic (0) and opaque
                // (255) are used here.
                l.colour.alpha = r() % 2 ? 255 : 0;
            }
        },
        [&](Sep& s) { border(s.getTopBorderReference()); },
        [&](Sep& s) { border(s.getLeftBorderReference()); },
        [&](Sep& s) { border(s.getBottomBorderReference()); },
        [&](Sep& s) { border(s.getRightBorderReference()); },
        [&](Sep& s) {
            s.setFootnotePosition(u8());
            s.setFootnoteNumberingRestart(u8());
            s.setEndnoteNumberingRestart(u8());
        },
        [&](Sep& s) {
            s.setFootnoteStartNumber(u16());
            s.setFootnoteNumberFormat(u16());
            s.setEndnoteStartNumber(u16());
            s.setEndnoteNumberFormat(u16());
        },
        [&](Sep& s) {
            // From 1 to 12 columns. The loop stops at the count, since widths and gaps beyond it
            // are not kept. If column 0 gets no width, no width is written at all, and the set
            // still compares equal because the column widths are judged by written bytes.
            const int16_t last = static_cast<int16_t>(r() % 12);
            s.setNumberOfColumnsMinusOne(last);
            for (int16_t c = 0; c <= last; ++c) {
                if (r() % 2)
                    s.setColumnWidthSpacing(static_cast<unsigned char>(c), u16());
                if (r() % 2)
                    s.setColumnGap(static_cast<unsigned char>(c), u16());
            }
        },
    };
    auto same = [](const Sep& a, const Sep& b) {
        // The set has no comparison of its own: compare what its writer writes.
        return written(a) == written(b);
    };
    // Stops after five failures, so one broken modifier does not flood the output with thousands
    // of groups.
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 5; ++i) {
        Sep original;
        // Each setter runs with a chance of one in four, which mixes set and unset properties in
        // varying combinations.
        for (const auto& set : setters)
            if (r() % 4 == 0)
                set(original);
        Sep back;
        applyGroup(back, written(original));
        bool equal = same(back, original);
// The property list expands this once per property into a comparison of getters, so a property
// added to the list is covered without a change here. Written bytes alone would miss a value that
// the writer drops from both sets.
#define ZV_SAME(type, name, initial) equal = equal && back.get##name() == original.get##name();
        ZV_WRD_SEP_PROPERTIES(ZV_SAME)
#undef ZV_SAME
        equal = equal && back.getTopBorder() == original.getTopBorder() &&
                back.getOutlineListData() == original.getOutlineListData();
        if (!equal) {
            ++failures;
            ADD_FAILURE() << "set " << i << " group " << hex(written(original));
        }
    }
}

}  // namespace word_section_test
