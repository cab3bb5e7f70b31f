// Text records, paragraph property sets, rulers and master text styles: the
// defaults, the mask rules of reset and apply, deep copies, and a check of
// ruler-over-master against an independent decoder of a LibreOffice file.
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

namespace ppt_text_records_test {

namespace {

// Runs f and returns the code of the CsException it throws, or 0 if it returns normally.
// Exceptions of other types pass through to the test.
template <class F>
int32_t codeOf(F f)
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

// Lists the tab stops as position:type in index order, so PptTab(2, 720), which takes the type
// first, reads "720:2". The loop ends at the null that getTab returns past the last stop; an empty
// list gives an empty string.
std::string tabList(const PptParaProperty& p)
{
    std::string out;
    for (int16_t i = 0; const PptTab* t = p.getTab(i); ++i)
        out += (out.empty() ? "" : ",") + std::to_string(t->m_position) + ":" + std::to_string(t->m_type);
    return out;
}

} // namespace

TEST(PptTextRecords, HeaderTypesAndDefaults)
{
    EXPECT_EQ(PptTextHeaderAtom().m_textType, -1);
    // Building the record from a header does not set the text type; it stays -1 as with the
    // default constructor.
    EXPECT_EQ(PptTextHeaderAtom(EshHeader(0, 0, 0x0F9F, 4, 10)).m_textType, -1);
    // type -> base type (-1: CsException 1004), derived
    const std::vector<std::tuple<int32_t, int32_t, bool>> types = {
        {0, -1, false}, {1, -1, false}, {2, 4, true},  {3, -1, false}, {4, -1, false},
        {5, 1, true},   {6, 0, true},   {7, 1, true},  {8, 1, true},   {9, -1, false}, {-1, -1, false},
    };
    for (const auto& t : types)
    {
        const PptTextType type = static_cast<PptTextType>(std::get<0>(t));
        EXPECT_EQ(PptTextHeaderAtom::isDerivedType(type), std::get<2>(t)) << std::get<0>(t);
        // A type has a base type exactly where isDerivedType is true. For the others, including
        // values outside the enumeration's range such as -1 and 9, getBaseType throws instead of
        // returning the type itself.
        if (std::get<1>(t) < 0)
            EXPECT_EQ(codeOf([&] { PptTextHeaderAtom::getBaseType(type); }), 1004) << std::get<0>(t);
        else
            EXPECT_EQ(PptTextHeaderAtom::getBaseType(type), std::get<1>(t)) << std::get<0>(t);
    }

    PptRTFDateTimeMCAtom field;
    EXPECT_EQ(field.m_position, 0u);
    EXPECT_EQ(field.m_format[63], 0);
    PptSpecialInfo info;
    // 0xFFFF is the value before a language is set; the separate flags say whether one is present.
    EXPECT_EQ(info.m_language, 0xFFFFu);
    EXPECT_EQ(info.m_altLanguage, 0xFFFFu);
    EXPECT_FALSE(info.m_hasSpelling || info.m_hasLanguage || info.m_hasAltLanguage);
    PptParaFormatAtom format;
    EXPECT_EQ(format.m_colour.m_index, 255);
    EXPECT_EQ(format.m_colour.m_colour.alpha, 255);

    // The file's packed colour, bytes low to high 0x40, 0x80, 0xFF, 0x01.
    PptColor c;
    // Set before the call to show that the fourth byte goes into the index and leaves alpha alone.
    c.m_colour.alpha = 7;
    c.setColor(0x01FF8040u);
    EXPECT_EQ(c.m_colour.red, 0x40);
    EXPECT_EQ(c.m_colour.green, 0x80);
    EXPECT_EQ(c.m_colour.blue, 0xFF);
    EXPECT_EQ(c.m_index, 1);
    EXPECT_EQ(c.m_colour.alpha, 7);
}

TEST(PptParaProperty, DefaultsAndResetWithMask)
{
    PptParaProperty p;
    // The fields have usable defaults, but mask 0 says that none of them is defined. Code that
    // overlays one set on another must look at the mask and not at the values.
    EXPECT_EQ(p.m_mask, 0u);
    EXPECT_EQ(p.m_bulletChar, 0x2022);
    EXPECT_EQ(p.m_bulletSize, 100);
    EXPECT_EQ(p.m_lineSpacing, 100);
    EXPECT_EQ(p.m_indent, 288);
    EXPECT_EQ(p.m_leftMargin, 0);
    EXPECT_EQ(p.m_defaultTab, 576);
    EXPECT_EQ(p.m_bulletColour.m_index, 0);
    EXPECT_EQ(p.m_bulletColour.m_colour.alpha, 255);
    EXPECT_EQ(p.getTabCount(), 0u);
    EXPECT_EQ(p.getWrapFlags(), 0);

    // Holds the mask given to reset and the state expected after it. Stored and returned wrap
    // flags are separate columns because getWrapFlags works from the mask and not from
    // m_wrapFlags.
    struct Case
    {
        uint32_t mask;
        uint32_t expectMask;
        uint16_t bulletFlags;
        int16_t leftMargin;
        int16_t defaultTab;
        int32_t colourIndex;
        uint16_t storedWrap;
        int16_t wrapFlags;
    };
    // Every case starts from a set whose fields are all changed and whose
    // bullet flags are 1, so untouched fields show.
    const std::vector<Case> cases = {
        {0x10, 0x12, 3, 11, 22, 3, 0, 0},
        {0x40, 0x48, 9, 11, 22, 3, 0, 0},
        {0x20, 0x20, 1, 11, 22, 255, 0, 0},
        {0x40000, 0x60000, 1, 11, 22, 3, 7, 3},
        {0x8100, 0x8100, 1, 288, 576, 3, 0, 0},
        {0x80000, 0x80000, 1, 11, 22, 3, 0, 4},
        {0, 0, 1, 11, 22, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        PptParaProperty q;
        // Starting with each bit set shows that reset replaces the mask and does not add to it.
        q.m_mask = 0xFFFFFFFFu;
        q.m_bulletFlags = 1;
        q.m_leftMargin = 11;
        q.m_defaultTab = 22;
        q.m_bulletColour.setColor(0x03112233u);
        q.m_bulletChar = 'x';
        q.reset(c.mask);
        EXPECT_EQ(q.m_mask, c.expectMask) << std::hex << c.mask;
        EXPECT_EQ(q.m_bulletFlags, c.bulletFlags) << std::hex << c.mask;
        EXPECT_EQ(q.m_leftMargin, c.leftMargin) << std::hex << c.mask;
        EXPECT_EQ(q.m_defaultTab, c.defaultTab) << std::hex << c.mask;
        EXPECT_EQ(q.m_bulletColour.m_index, c.colourIndex) << std::hex << c.mask;
        EXPECT_EQ(q.m_wrapFlags, c.storedWrap) << std::hex << c.mask;
        EXPECT_EQ(q.getWrapFlags(), c.wrapFlags) << std::hex << c.mask;
        // No mask in the table concerns the bullet character, so it must keep its changed value.
        EXPECT_EQ(q.m_bulletChar, 'x');
    }
    PptParaProperty black;
    black.m_bulletColour.setColor(0x00112233u);
    black.reset(0x20);
    // Bit 0x20 turns the bullet colour black; the loop above has checked the index alone.
    EXPECT_EQ(black.m_bulletColour.m_colour, CsColour(0u));

    // Wrap flags set from a value only add mask bits.
    PptParaProperty w;
    // The value goes into the mask shifted left by 17: 2 adds 0x40000 and 5 adds 0xA0000, together
    // 0xE0000. The field keeps the last value, 5, but reading back through the mask gives 7.
    w.setWrapFlags(2);
    w.setWrapFlags(5);
    EXPECT_EQ(w.m_mask, 0xE0000u);
    EXPECT_EQ(w.m_wrapFlags, 5);
    EXPECT_EQ(w.getWrapFlags(), 7);
}

TEST(PptParaProperty, ApplySetsAndRulerLevels)
{
    // The source has a value in each field under test, and the cases change just its mask, so what
    // reaches the target depends on the mask alone.
    PptParaProperty src;
    src.reset();
    src.m_bulletFlags = 5;
    src.m_leftMargin = 100;
    src.m_indent = 50;
    src.m_lineSpacing = 80;
    src.m_defaultTab = 300;
    src.m_wrapFlags = 9;
    src.m_flag = 1;
    src.m_bulletColour.setColor(0x06000010u);
    src.addTab(PptTab(2, 720));
    struct Case
    {
        uint32_t mask;
        uint32_t resultMask;
        int16_t leftMargin;
        int16_t indent;
        uint16_t bulletFlags;
        const char* tabs;
    };
    // The bits are joined to the target's own 0x8. Bit 0x1 brings the whole flag word 5 along, not
    // just its lowest bit. Bit 0x100000 replaces the tab list: the old "9:1" is gone, not followed
    // by the new stop. 0x60000 moves the wrap bits in the mask while the wrap field stays 0.
    const std::vector<Case> cases = {
        {0x100, 0x100 | 0x8, 100, 288, 0, "9:1"},
        {0x400 | 0x1, 0x401 | 0x8, 0, 50, 5, "9:1"},
        {0x100000, 0x100000 | 0x8, 0, 288, 0, "720:2"},
        {0x60000, 0x60008, 0, 288, 0, "9:1"},
        {0, 0x8, 0, 288, 0, "9:1"},
    };
    for (const Case& c : cases)
    {
        PptParaProperty dst;
        dst.m_mask = 0x8;
        dst.addTab(PptTab(1, 9));
        src.m_mask = c.mask;
        dst.apply(src);
        EXPECT_EQ(dst.m_mask, c.resultMask) << std::hex << c.mask;
        EXPECT_EQ(dst.m_leftMargin, c.leftMargin) << std::hex << c.mask;
        EXPECT_EQ(dst.m_indent, c.indent) << std::hex << c.mask;
        EXPECT_EQ(dst.m_bulletFlags, c.bulletFlags) << std::hex << c.mask;
        EXPECT_EQ(tabList(dst), c.tabs) << std::hex << c.mask;
        EXPECT_EQ(dst.m_wrapFlags, 0) << std::hex << c.mask;
        // The source's flag is 1, but no case carries it over.
        EXPECT_EQ(dst.m_flag, 0) << std::hex << c.mask;
    }
    // An empty tab list with its bit empties the target's.
    PptParaProperty empty, dst;
    // A defined but empty list means "no tab stops", which is different from an undefined list
    // that leaves the target's stops alone.
    empty.m_mask = 0x100000;
    dst.addTab(PptTab(1, 9));
    dst.apply(empty);
    EXPECT_EQ(dst.getTabCount(), 0u);
    EXPECT_EQ(dst.m_mask, 0x100000u);

    // Ruler levels: levels outside 0-4 take and set nothing.
    PptTextRulerAtom ruler;
    for (int16_t level : {0, 2, 4, 5, -1, 100})
    {
        ruler.setIndent(level, static_cast<uint16_t>(100 + level));
        ruler.setFirstLine(level, static_cast<uint16_t>(200 + level));
    }
    // setIndent marks level n with 0x8 << n and setFirstLine with 0x100 << n. Levels 0, 2 and 4
    // thus give 0x8, 0x20, 0x80 and 0x100, 0x400, 0x1000; levels 5, -1 and 100 add no bits.
    EXPECT_EQ(ruler.m_mask, 0x8u | 0x20 | 0x80 | 0x100 | 0x400 | 0x1000);
    EXPECT_EQ(ruler.m_leftIndent[4], 104);
    EXPECT_EQ(ruler.m_firstLine[2], 202);
    PptTextRulerAtom only2;
    only2.setIndent(2, 720);
    // Written directly, so the mask bit of level 0 is not set, and applying level 0 must ignore
    // the 5. The tab stop added next lacks its bit 0x4 in the same way.
    only2.m_leftIndent[0] = 5;
    only2.addTab(PptTab(0, 1));
    struct RulerCase
    {
        uint16_t level;
        uint32_t mask;
        int16_t leftMargin;
    };
    // Level 2 turns the ruler's bit 0x20 into the paragraph's left margin bit 0x100. Level 0xFFFF
    // is -1 as an unsigned 16-bit value and must be refused like 5 and 100.
    for (const RulerCase& c : std::vector<RulerCase>{{2, 0x100, 720}, {0, 0, 0}, {5, 0, 0}, {0xFFFF, 0, 0}, {100, 0, 0}})
    {
        PptParaProperty p;
        p.apply(only2, c.level);
        EXPECT_EQ(p.m_mask, c.mask) << c.level;
        EXPECT_EQ(p.m_leftMargin, c.leftMargin) << c.level;
        EXPECT_EQ(p.getTabCount(), 0u);
    }
    // Tab stops come with bit 0x4; the tab-list bit only once one was copied.
    ruler.m_mask |= 0x5;
    ruler.m_defaultTab = 144;
    ruler.addTab(PptTab(1, 576));
    ruler.addTab(PptTab(3, 1152));
    PptParaProperty p;
    p.addTab(PptTab(0, 9));
    p.apply(ruler, 4);
    // A ruler numbers its bits differently from a paragraph set. Level 4 has 0x80 and 0x1000,
    // which become 0x100 and 0x400; the default tab's 0x1 becomes 0x8000 and the stops' 0x4
    // becomes 0x100000.
    EXPECT_EQ(p.m_mask, 0x100u | 0x400 | 0x8000 | 0x100000);
    EXPECT_EQ(p.m_leftMargin, 104);
    EXPECT_EQ(p.m_indent, 204);
    EXPECT_EQ(p.m_defaultTab, 144);
    // The ruler's stops take the place of the old one at 9.
    EXPECT_EQ(tabList(p), "576:1,1152:3");
    PptTextRulerAtom noStops;
    noStops.m_mask = 0x4;
    PptParaProperty q;
    q.addTab(PptTab(0, 9));
    q.apply(noStops, 0);
    // Bit 0x4 with no stops still empties the target's list, but leaves its mask at 0, so the
    // result counts as undefined and not as an empty list.
    EXPECT_EQ(q.getTabCount(), 0u);
    EXPECT_EQ(q.m_mask, 0u);
    EXPECT_EQ(ruler.getTab(2), nullptr);
    EXPECT_EQ(ruler.getTab(-1), nullptr);
}

TEST(PptTextRecords, CopiesAreDeep)
{
    // Bytes atom: body length + 1 bytes, zero-ended, never read past the
    // source's array.
    struct Case
    {
        int32_t bodyLength;
        const char* text;
        const char* expect;
    };
    // Length 9 with "abc" claims more than the array's four bytes: the copy takes these and fills
    // the rest with zeros. Length 2 cuts "abcd" to "ab", and length 0 gives no array at all.
    for (const Case& c : std::vector<Case>{{5, "hello", "hello"}, {0, "", nullptr}, {9, "abc", "abc"}, {2, "abcd", "ab"}})
    {
        PptTextBytesAtom src(EshHeader(0, 0, 0x0FA8, c.bodyLength, 0));
        char* text = new char[std::strlen(c.text) + 1];
        std::strcpy(text, c.text);
        // The array is handed over to the record, so the test does not delete it.
        src.takeText(text);
        PptTextBytesAtom dst;
        dst = src;
        EXPECT_EQ(dst.getDataLength(), c.bodyLength);
        if (!c.expect)
        {
            EXPECT_EQ(dst.getText(), nullptr);
            continue;
        }
        ASSERT_NE(dst.getText(), nullptr);
        EXPECT_NE(dst.getText(), src.getText());
        EXPECT_STREQ(dst.getText(), c.expect);
        // Index bodyLength is the extra last byte of the copy, which must be zero even where the
        // text was cut.
        EXPECT_EQ(dst.getText()[c.bodyLength], 0);
        // The size follows the body length and not the end of the text: it is 9 for "abc".
        EXPECT_EQ(dst.getTextSize(), static_cast<uint32_t>(c.bodyLength));
    }

    // Style record: both run lists copied; the text length stays.
    PptStyleTextPropertyAtom style;
    style.m_textLength = 4;
    PptParaRun para;
    para.m_length = 5;
    para.m_level = 2;
    para.m_properties.addTab(PptTab(1, 10));
    para.m_properties.m_mask = 0x100000;
    style.addParaRun(para);
    PptCharRun chars;
    chars.m_length = 5;
    style.addCharRun(chars);
    {
        PptStyleTextPropertyAtom copy;
        // An extra run in the target shows that assignment replaces the list: one run is expected,
        // not two.
        copy.addParaRun(PptParaRun());
        copy = style;
        EXPECT_EQ(copy.m_textLength, 0);
        ASSERT_EQ(copy.getParaRunCount(), 1u);
        EXPECT_EQ(copy.getParaRun(0).m_level, 2);
        EXPECT_EQ(copy.getParaRun(0).m_properties.getTab(0)->m_position, 10);
        // The tab stops inside a run must be copied too; comparing addresses finds a list shared
        // by both records.
        EXPECT_NE(copy.getParaRun(0).m_properties.getTab(0), style.getParaRun(0).m_properties.getTab(0));
        EXPECT_EQ(copy.getCharRunCount(), 1u);
        EXPECT_EQ(codeOf([&] { copy.getParaRun(1); }), 1005);
    }
    // If the two records shared a tab stop, it would have gone with the copy.
    EXPECT_EQ(style.getParaRun(0).m_properties.getTab(0)->m_type, 1);

    PptTextRulerAtom ruler;
    ruler.addTab(PptTab(2, 20));
    ruler.setFirstLine(1, 30);
    ruler.m_defaultTab = 40;
    PptTextRulerAtom rulerCopy;
    rulerCopy.addTab(PptTab(0, 0));
    rulerCopy = ruler;
    EXPECT_EQ(rulerCopy.getTabCount(), 1u);
    EXPECT_EQ(rulerCopy.getTab(0)->m_position, 20);
    EXPECT_EQ(rulerCopy.m_firstLine[1], 30);
    // 0x200 is 0x100 << 1, set by setFirstLine for level 1. The default tab and the stop have no
    // bit here, and yet they are copied: assignment takes the fields as they are, while apply goes
    // by the mask.
    EXPECT_EQ(rulerCopy.m_mask, 0x200u);
    EXPECT_EQ(rulerCopy.m_defaultTab, 40);

    PptTxBulletStyleAtom bullets;
    PptBulletStyle b;
    b.m_pictureIndex = 3;
    bullets.addBulletStyle(b);
    bullets.addBulletStyle(b);
    PptTxBulletStyleAtom bulletCopy;
    bulletCopy = bullets;
    EXPECT_EQ(bulletCopy.getBulletStyleCount(), 2u);
    EXPECT_EQ(bulletCopy.getBulletStyle(1)->m_pictureIndex, 3);
    EXPECT_NE(bulletCopy.getBulletStyle(1), bullets.getBulletStyle(1));
    // Past the end the pointer form returns null, whereas the reference form throws 1005, so a
    // caller of the first has to test the result.
    EXPECT_EQ(bulletCopy.getBulletStyle(2), nullptr);
    EXPECT_EQ(codeOf([&] { bulletCopy.getBulletStyleReference(2); }), 1005);

    PptTextSpecInfoAtom spec;
    PptSpecialInfo run;
    run.m_length = 7;
    run.m_hasLanguage = true;
    run.m_language = 1033;
    spec.m_runs.push_back(run);
    PptTextSpecInfoAtom specCopy;
    specCopy = spec;
    ASSERT_EQ(specCopy.m_runs.m_count, 1u);
    // The flag and the value are copied separately, and a language counts as present only with its
    // flag.
    EXPECT_EQ(specCopy.m_runs[0].m_language, 1033u);
    EXPECT_TRUE(specCopy.m_runs[0].m_hasLanguage);
}

TEST(PptTxMasterStyle, DerivedFlagLevelsAndCopy)
{
    for (int16_t instance = 0; instance <= 9; ++instance)
    {
        PptTxMasterStyleAtom m(EshHeader(0, instance, 0x0FA3, 0, 0));
        // The header's instance decides the flag: 5 to 8 are derived. This is not quite the rule
        // of PptTextHeaderAtom::isDerivedType, which also counts type 2.
        EXPECT_EQ(m.m_derived, instance >= 5 && instance <= 8) << instance;
    }
    PptTxMasterStyleAtom master(EshHeader(0, 6, 0x0FA3, 222, 0));
    PptParaProperty para;
    PptCharProperty chars;
    // The same two objects are refilled for each level, so addLevel must store copies. Level 3 has
    // left margin 300 and size 13.
    for (int i = 0; i < 5; ++i)
    {
        para.m_leftMargin = static_cast<int16_t>(100 * i);
        chars.m_size = static_cast<uint16_t>(10 + i);
        master.addLevel(para, chars);
    }
    master.m_levelCount = 5;
    EXPECT_EQ(master.getParaPropertyReference(3).m_leftMargin, 300);
    EXPECT_EQ(master.getCharPropertyReference(4).m_size, 14);
    // With five levels, 5 is the first index too high; -1 is refused with the same code.
    EXPECT_EQ(codeOf([&] { master.getCharPropertyReference(5); }), 1005);
    EXPECT_EQ(codeOf([&] { master.getParaPropertyReference(-1); }), 1005);

    PptTxMasterStyleAtom copy;
    copy = master;
    EXPECT_TRUE(copy.m_derived);
    EXPECT_EQ(copy.m_levelCount, 5);
    EXPECT_EQ(copy.getInstance(), 6);
    EXPECT_EQ(copy.getParaPropertyReference(4).m_leftMargin, 400);
    EXPECT_NE(&copy.getParaPropertyReference(4), &master.getParaPropertyReference(4));
    // Resetting the source after the copy shows that the copy's levels are its own.
    master.reset();
    EXPECT_FALSE(master.m_derived);
    EXPECT_EQ(master.m_levelCount, 0);
    EXPECT_EQ(copy.getCharPropertyReference(0).m_size, 10);
}

// The decoder's master levels and rulers, rebuilt here by hand: each ruler
// taken over the master level of its text type gives the left margin,
// indent, default tab and tab stops that the decoder found.
TEST(PptParaProperty, RulerOverMasterAgreesWithDecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const PythonOutput out =
        runPythonScript("formats/powerpoint/tests/check_text_records.py", ppttest::kData + "records.ppt");
    ASSERT_EQ(out.status, 0);

    typedef std::map<std::string, std::string> Fields;
    // Reads the rest of a line as name=value words, once the leading numbers are taken. Words
    // without '=' are skipped, and a name that occurs twice keeps its last value.
    auto parseFields = [](std::istringstream& in) {
        Fields f;
        std::string word;
        while (in >> word)
        {
            const size_t eq = word.find('=');
            if (eq != std::string::npos)
                f[word.substr(0, eq)] = word.substr(eq + 1);
        }
        return f;
    };
    // Takes a list like "576:1,1152:3". The position comes first in the text but second in PptTab,
    // hence the swapped order. The callback lets paragraph sets and rulers share the parser.
    auto addTabs = [](const std::string& list, auto add) {
        std::istringstream in(list);
        std::string stop;
        while (std::getline(in, stop, ','))
        {
            const size_t colon = stop.find(':');
            add(PptTab(static_cast<int16_t>(std::stoi(stop.substr(colon + 1))),
                       static_cast<uint16_t>(std::stoi(stop.substr(0, colon)))));
        }
    };

    std::map<std::pair<int, int>, Fields> masters; // (instance, level)
    std::map<int, std::pair<int, Fields>> rulers;  // offset -> (text type, fields)
    // Counts the comparisons made, because output without "applied" lines would otherwise pass
    // unnoticed.
    int applied = 0;
    std::istringstream lines(out.out);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "master")
        {
            int instance, level;
            in >> instance >> level;
            masters[{instance, level}] = parseFields(in);
        }
        else if (kind == "ruler")
        {
            int offset, type;
            in >> offset >> type;
            rulers[offset] = {type, parseFields(in)};
        }
        else if (kind == "applied")
        {
            int offset, level;
            in >> offset >> level;
            const Fields expect = parseFields(in);
            // The ruler must have appeared earlier in the output: at() throws for an unknown
            // offset. A missing master level is accepted and gives an empty field list, so the
            // paragraph set starts with nothing defined.
            const auto& r = rulers.at(offset);
            const Fields& m = masters[{r.first, level}];

            PptParaProperty p;
            // A field that the decoder reports is written together with its mask bit; one that it
            // leaves out stays undefined, whatever default value it holds.
            if (m.count("left"))
            {
                p.m_leftMargin = static_cast<int16_t>(std::stoi(m.at("left")));
                p.m_mask |= 0x100;
            }
            if (m.count("indent"))
            {
                p.m_indent = static_cast<int16_t>(std::stoi(m.at("indent")));
                p.m_mask |= 0x400;
            }
            if (m.count("tab"))
            {
                p.m_defaultTab = static_cast<int16_t>(std::stoi(m.at("tab")));
                p.m_mask |= 0x8000;
            }
            if (m.count("tabs"))
            {
                addTabs(m.at("tabs"), [&p](const PptTab& t) { p.addTab(t); });
                p.m_mask |= 0x100000;
            }

            PptTextRulerAtom ruler;
            const Fields& rf = r.second;
            // The mask is hexadecimal text and goes in as it is. The level fields below are
            // written directly, since setIndent and setFirstLine would add bits of their own.
            ruler.m_mask = static_cast<uint32_t>(std::stoul(rf.at("mask"), nullptr, 16));
            if (rf.count("tab"))
                ruler.m_defaultTab = static_cast<uint16_t>(std::stoi(rf.at("tab")));
            if (rf.count("tabs"))
                addTabs(rf.at("tabs"), [&ruler](const PptTab& t) { ruler.addTab(t); });
            for (int l = 0; l < 5; ++l)
            {
                const std::string n = std::to_string(l);
                if (rf.count("left" + n))
                    ruler.m_leftIndent[l] = static_cast<uint16_t>(std::stoi(rf.at("left" + n)));
                // What the decoder calls the indent of a ruler level is m_firstLine here, and
                // apply turns it into m_indent.
                if (rf.count("indent" + n))
                    ruler.m_firstLine[l] = static_cast<uint16_t>(std::stoi(rf.at("indent" + n)));
            }

            p.apply(ruler, static_cast<uint16_t>(level));
            // Gives "-" for an undefined field, so a leftover default such as indent 288 is not
            // taken for a result.
            auto value = [&](uint32_t bit, int v) { return (p.m_mask & bit) ? std::to_string(v) : "-"; };
            EXPECT_EQ(value(0x100, p.m_leftMargin), expect.at("left")) << line;
            EXPECT_EQ(value(0x400, p.m_indent), expect.at("indent")) << line;
            EXPECT_EQ(value(0x8000, p.m_defaultTab), expect.at("tab")) << line;
            // "-" means that no list is defined, while a defined list without stops gives an empty
            // string.
            EXPECT_EQ((p.m_mask & 0x100000) ? tabList(p) : "-", expect.at("tabs")) << line;
            ++applied;
        }
    }
    EXPECT_GT(applied, 0);
}

}  // namespace ppt_text_records_test
