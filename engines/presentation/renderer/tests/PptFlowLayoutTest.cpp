// The flow layout of slide text: runs handed to a recording device, the
// mapping of .ppt character and paragraph properties to device formats, the
// text passes (first paragraph split, bullets and numbering, private-range
// symbol characters, build hiding) with their runs and lists kept parallel,
// malformed run lists, and a bulleted text drawn by the platform driver
// against a committed picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptFlowLayout.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace ppt_flow_layout_test {

using namespace ORX::PZEngine::Renderer;

std::string utf(const CsString& s)
{
    std::string r;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
    {
        const unsigned short c = s.m_pBuffer[i];
        if (c < 0x80)
            r += static_cast<char>(c);
        else
        {
            char b[12];
            std::snprintf(b, sizeof b, "\\u%04X", c);
            r += b;
        }
    }
    return r;
}

CsString cs(const std::string& s)
{
    CsString r;
    r.append(s.c_str());
    return r;
}

// A scheme whose entry i is 0x1010 * (i + 1) (entry 1 is 0x002020).
struct Scheme
{
    Scheme()
    {
        for (uint32_t i = 0; i < PptColorSchemeAtom::ColourCount; ++i)
            atom.m_colours[i] = CsColour(0x1010u * (i + 1));
        scheme.setHostScheme(atom);
    }
    PptColorSchemeAtom atom;
    EshColorScheme scheme;
};

// A layout over a recording driver with three fonts: "Arial", "Symbol",
// "Wingdings".
struct Layout
{
    Layout()
    {
        const char* names[] = {"Arial", "Symbol", "Wingdings"};
        for (uint32_t i = 0; i < 3; ++i)
        {
            fonts[i].setFaceName(cs(names[i]));
            fonts[i].m_charSet = static_cast<uint8_t>(i == 0 ? 0 : 2);
            fonts[i].m_pitchAndFamily = 0x2F;
            layout.appendFont(&fonts[i]);
        }
        layout.setGraphicsDeviceDriver(driver);
    }
    // Appends a paragraph run with the given bullet data over its character
    // runs (count, property) and returns the paragraph's property.
    void paragraph(uint32_t count, bool bullet, uint16_t level = 0, uint16_t bulletChar = 0x2022,
                   const PptBulletStyle* style = nullptr)
    {
        PptParaProperty p;
        p.m_bulletFlags = bullet ? 1 : 0;
        p.m_bulletChar = bulletChar;
        PptBulletStyle none;
        layout.appendRun(p, style ? *style : none, level, count);
    }
    void characters(uint32_t count, uint16_t style = 0, int16_t symbol = -1)
    {
        PptCharProperty c;
        c.m_style = style;
        c.m_size = 18;
        c.m_symbolFont = static_cast<uint16_t>(symbol);
        layout.appendRun(c, count, scheme.scheme);
    }
    std::vector<uint32_t> charCounts() const
    {
        std::vector<uint32_t> r;
        for (uint32_t i = 0; i < layout.getCharRunCount(); ++i)
            r.push_back(layout.getCharRun(i)->m_count);
        return r;
    }
    std::vector<uint32_t> paraCounts() const
    {
        std::vector<uint32_t> r;
        for (uint32_t i = 0; i < layout.getParaRunCount(); ++i)
            r.push_back(layout.getParaRun(i)->m_count);
        return r;
    }

    PptFontEntityAtom fonts[3];
    Scheme scheme;
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    PptFlowLayout layout;
};

PptBulletStyle numbered(int32_t scheme)
{
    PptBulletStyle s;
    s.m_mask = PptBulletStyle::NumberedDefined | PptBulletStyle::SchemeDefined;
    s.m_numberedFlag = 1;
    s.m_scheme = scheme;
    s.m_startNumber = 1;
    return s;
}

TEST(PptFlowLayout, DefaultsFlowTheWholeTextAndRunsAreFound)
{
    Layout l;
    l.layout.appendRectangle(CsRect<int32_t>(0, 0, 100, 50), MfGdiParagraphRun::VA_MIDDLE);
    l.layout.setTextLength(5);
    PptCharProperty c;
    PptParaProperty p;
    l.layout.setDefault(c, l.scheme.scheme);
    l.layout.setDefault(p);
    l.layout.flowText(l.dc, cs("hello"));
    EXPECT_TRUE(l.layout.isFlowing());
    EXPECT_NE(std::string::npos, l.driver.joined().find("StartFlow {(0,0,100,50)} {1} {5} {5}"));
    uint32_t height = 7;
    l.layout.endFlow(height, true);
    EXPECT_FALSE(l.layout.isFlowing());

    // A driver that emitted nothing: height 0, the flow still ends.
    Layout quiet;
    quiet.layout.setDefault(c, quiet.scheme.scheme);
    quiet.layout.setDefault(p);
    quiet.layout.flowText(quiet.dc, cs("x"));
    quiet.driver.emitted = false;
    height = 7;
    quiet.layout.endFlow(height, true);
    EXPECT_EQ(0u, height);
    EXPECT_FALSE(quiet.layout.isFlowing());

    // A device whose drawing of the flow throws: the exception comes out of
    // endFlow once, and the reset that cleans up afterwards does not end
    // the flow a second time (which, from a destructor, would terminate).
    Layout failing;
    failing.layout.setDefault(c, failing.scheme.scheme);
    failing.layout.setDefault(p);
    failing.layout.flowText(failing.dc, cs("x"));
    failing.driver.failEndFlow = true;
    EXPECT_THROW(failing.layout.endFlow(height, true), CsException);
    EXPECT_FALSE(failing.layout.isFlowing());
    EXPECT_NO_THROW(failing.layout.reset());
    const std::string calls = failing.driver.joined();
    EXPECT_EQ(calls.find("EndFlow"), calls.rfind("EndFlow")) << calls;

    // Runs of 3 and 4: the first position of the second run is (1, 0); a
    // position past the end gives (0, 0).
    Layout runs;
    runs.characters(3);
    runs.characters(4);
    const struct
    {
        uint32_t position, index, offset;
    } rows[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {6, 1, 3}, {7, 0, 0}, {1000, 0, 0}};
    for (const auto& row : rows)
    {
        uint32_t index = 9, offset = 9;
        runs.layout.charRunIndex(row.position, index, offset);
        EXPECT_EQ(row.index, index) << row.position;
        EXPECT_EQ(row.offset, offset) << row.position;
    }
}

TEST(PptFlowLayout, CharacterPropertiesMapToDeviceFormats)
{
    Layout l;
    const uint16_t none = 0xFFFF;
    const struct
    {
        const char* name;
        uint16_t mask, ansi, eastAsian, font;
        const char* face;
    } fonts[] = {
        {"ansi wins", PptCharProperty::AnsiFontDefined | PptCharProperty::EastAsianFontDefined, 2, 1, 0, "Wingdings"},
        {"ansi -1 falls to east asian", PptCharProperty::AnsiFontDefined | PptCharProperty::EastAsianFontDefined,
         none, 1, 0, "Symbol"},
        {"both -1 fall to the typeface", PptCharProperty::AnsiFontDefined | PptCharProperty::EastAsianFontDefined,
         none, none, 2, "Wingdings"},
        {"no bits: the typeface", 0, 2, 2, 1, "Symbol"},
        {"typeface -1 is 0", 0, 0, 0, none, "Arial"},
        {"index equal to the table size is 0", 0, 0, 0, 3, "Arial"},
        {"index 0xFFFF from the ansi bit is not used", PptCharProperty::AnsiFontDefined, none, 0, 1, "Symbol"},
    };
    for (const auto& row : fonts)
    {
        PptCharProperty c;
        c.m_attributeMask = row.mask;
        c.m_ansiFont = row.ansi;
        c.m_eastAsianFont = row.eastAsian;
        c.m_font = row.font;
        std::unique_ptr<MfGdiCharacterRun> run(l.layout.map(c, 4, l.scheme.scheme));
        EXPECT_EQ(row.face, utf(run->m_format.m_faceName)) << row.name;
        EXPECT_EQ(0x23, run->m_format.m_pitchAndFamily) << row.name;
        EXPECT_EQ(4u, run->m_count);
    }

    const struct
    {
        uint16_t style;
        int16_t position;
        uint16_t flags;
        uint16_t weight;
    } styles[] = {
        {PptCharProperty::Bold, 0, 0x2, 700},
        {PptCharProperty::Italic, 0, 0x8, 400},
        {PptCharProperty::Underline, 0, 0x40, 400},
        {PptCharProperty::Extended, 0, 0x20, 400},
        {PptCharProperty::Shadowed, 0, 0x10, 400},
        {PptCharProperty::Embossed, 0, 0x10, 400},
        {0, -25, 0x80, 400},
        {0, 30, 0x100, 400},
        {PptCharProperty::Bold | PptCharProperty::Italic | PptCharProperty::Condensed, 0, 0xA, 700},
    };
    for (const auto& row : styles)
    {
        PptCharProperty c;
        c.m_style = row.style;
        c.m_position = row.position;
        c.m_size = 24;
        std::unique_ptr<MfGdiCharacterRun> run(l.layout.map(c, 1, l.scheme.scheme));
        EXPECT_EQ(row.flags, run->m_format.m_styleFlags) << row.style;
        EXPECT_EQ(row.weight, run->m_format.m_weight) << row.style;
        EXPECT_EQ(192u, run->m_format.m_size);
    }

    const struct
    {
        bool colourBit;
        int32_t index;
        uint32_t expected;
    } colours[] = {{true, 254, 0x123456}, {true, 3, 0x4040}, {false, 254, 0x2020}, {true, 77, 0x000000}};
    for (const auto& row : colours)
    {
        PptCharProperty c;
        c.m_attributeMask = row.colourBit ? PptCharProperty::ColourDefined : 0;
        c.m_colour.m_colour = CsColour(0x123456u);
        c.m_colour.m_index = row.index;
        std::unique_ptr<MfGdiCharacterRun> run(l.layout.map(c, 1, l.scheme.scheme));
        EXPECT_EQ(CsColour(row.expected), run->m_format.m_textColour) << row.index;
        EXPECT_EQ(CsColour(0x1010u), run->m_format.m_backgroundColour);
        EXPECT_EQ(CsColour(0x6060u), run->m_format.m_secondColour);
    }

    // An empty font table: an empty face, character set and pitch 0.
    PptFlowLayout empty;
    RecordingDriver driver;
    empty.setGraphicsDeviceDriver(driver);
    PptCharProperty c;
    c.m_font = 5;
    std::unique_ptr<MfGdiCharacterRun> run(empty.map(c, 1, l.scheme.scheme));
    EXPECT_EQ(0u, run->m_format.m_faceName.m_ulCount);
    EXPECT_EQ(0, run->m_format.m_charSet);
    EXPECT_EQ(0, run->m_format.m_pitchAndFamily);
    try
    {
        empty.appendFont(nullptr);
        FAIL() << "a null font was taken";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1004, e.m_code);
    }
}

TEST(PptFlowLayout, ParagraphPropertiesMapToDeviceFormats)
{
    Layout l;
    const struct
    {
        int32_t alignment;
        int32_t expected;
    } alignments[] = {{0, 0}, {1, 4}, {2, 1}, {3, 5}, {4, 4}, {9, 4}};
    for (const auto& row : alignments)
    {
        PptParaProperty p;
        p.m_alignment = row.alignment;
        std::unique_ptr<MfGdiParagraphRun> run(l.layout.map(p, 2));
        EXPECT_EQ(row.expected, run->m_format.m_alignment) << row.alignment;
    }

    PptParaProperty p;
    p.m_mask = PptParaProperty::MemoryValueDefined | PptParaProperty::LineSpacingDefined;
    p.m_memoryValue = 33;
    p.m_bulletFlags = 0x7;
    p.m_leftMargin = 300;
    p.m_indent = 100;
    p.m_spaceBefore = -40;
    p.m_spaceAfter = 20;
    p.m_lineSpacing = -90;
    p.m_defaultTab = 576;
    p.m_textDirection = 1;
    p.addTab(PptTab(1, 100));
    p.addTab(PptTab(2, 200));
    p.addTab(PptTab(0, 300));
    p.addTab(PptTab(3, 400));
    std::unique_ptr<MfGdiParagraphRun> run(l.layout.map(p, 9));
    const MfGdiParagraphRun::PARAGRAPH_FORMAT& f = run->m_format;
    EXPECT_EQ(0, f.m_flags);
    EXPECT_EQ(1, f.m_bulletFlags);
    EXPECT_EQ(33, f.m_rightIndent);
    EXPECT_EQ(300, f.m_leftIndent);
    EXPECT_EQ(-200, f.m_firstLineOffset);
    EXPECT_EQ(40, f.m_spaceBefore);
    EXPECT_EQ(20, f.m_spaceAfter);
    // Below zero an exact line height in master units.
    EXPECT_EQ(MfGdiParagraphRun::SPACING_EXACT, f.m_lineSpacingRule);
    EXPECT_EQ(90, f.m_lineSpacingValue);
    EXPECT_EQ(576, f.m_defaultTabWidth);
    EXPECT_EQ(1, f.m_flagByte);
    ASSERT_EQ(4u, f.m_tabStops.m_count);
    const uint8_t kinds[] = {2, 1, 0, 0};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kinds[i], f.m_tabStops[i].m_kind);
        EXPECT_EQ(int16_t(100 * (i + 1)), f.m_tabStops[i].m_position);
    }
    // No line-spacing bit: a single line (100 % of 1.2 times the size); no
    // memory bit: first field 0.
    PptParaProperty plain;
    plain.m_lineSpacing = 80;
    plain.m_memoryValue = 5;
    std::unique_ptr<MfGdiParagraphRun> second(l.layout.map(plain, 1));
    EXPECT_EQ(MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE, second->m_format.m_lineSpacingRule);
    EXPECT_EQ(100, second->m_format.m_lineSpacingValue);
    EXPECT_EQ(0, second->m_format.m_rightIndent);
    plain.m_mask = PptParaProperty::LineSpacingDefined;
    std::unique_ptr<MfGdiParagraphRun> third(l.layout.map(plain, 1));
    EXPECT_EQ(MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE, third->m_format.m_lineSpacingRule);
    EXPECT_EQ(80, third->m_format.m_lineSpacingValue);
}

TEST(PptFlowLayout, TheFirstParagraphIsSplitOffAlongBothRunKinds)
{
    const struct
    {
        const char* text;
        std::vector<uint32_t> paras, chars;
    } rows[] = {
        {"a\rb\r", {2, 2}, {2, 2}},     // two one-letter paragraphs
        {"abc\r", {4}, {4}},            // a single paragraph: unchanged
        {"abc", {3}, {3}},              // no break at all
        {"ab\rcd\ref\r", {3, 6}, {3, 6}},
    };
    for (const auto& row : rows)
    {
        Layout l;
        const CsString text = cs(row.text);
        l.characters(text.m_ulCount);
        l.paragraph(text.m_ulCount, false);
        l.layout.splitOffFirstParagraph(text);
        EXPECT_EQ(row.paras, l.paraCounts()) << row.text;
        EXPECT_EQ(row.chars, l.charCounts()) << row.text;
        EXPECT_TRUE(l.layout.listsParallel()) << row.text;
    }
}

TEST(PptFlowLayout, BulletsAndNumbersAreInsertedWithTheirOwnRuns)
{
    const PptBulletStyle num = numbered(3); // "1."
    const PptBulletStyle letters = numbered(9); // "a)"
    PptBulletStyle fromFive = numbered(3);
    fromFive.m_startNumber = 5;
    struct Para
    {
        const char* text;
        bool bullet;
        uint16_t level;
        uint16_t bulletChar;
        const PptBulletStyle* style;
    };
    const struct
    {
        const char* name;
        std::vector<Para> paras;
        const char* expected;
    } rows[] = {
        {"three numbered at level 0",
         {{"a\r", true, 0, 0, &num}, {"b\r", true, 0, 0, &num}, {"c\r", true, 0, 0, &num}},
         "1. a\r2. b\r3. c\r"},
        {"an unnumbered bullet restarts the numbers",
         {{"a\r", true, 0, 0, &num}, {"b\r", true, 0, 0x41, nullptr}, {"c\r", true, 0, 0, &num}},
         "1. a\rA b\r1. c\r"},
        {"a deeper level starts at 0, returning continues",
         {{"a\r", true, 0, 0, &num}, {"b\r", true, 1, 0, &letters}, {"c\r", true, 1, 0, &letters},
          {"d\r", true, 0, 0, &num}},
         "1. a\ra) b\rb) c\r2. d\r"},
        // Another scheme or start number at a level begins a new list there.
        {"another scheme starts again",
         {{"a\r", true, 0, 0, &num}, {"b\r", true, 0, 0, &num}, {"c\r", true, 0, 0, &letters},
          {"d\r", true, 0, 0, &letters}},
         "1. a\r2. b\ra) c\rb) d\r"},
        {"another start number starts again",
         {{"a\r", true, 0, 0, &num}, {"b\r", true, 0, 0, &num}, {"c\r", true, 0, 0, &fromFive},
          {"d\r", true, 0, 0, &fromFive}},
         "1. a\r2. b\r5. c\r6. d\r"},
        {"a level of 9 numbers as level 4", {{"a\r", true, 9, 0, &num}, {"b\r", true, 9, 0, &num}}, "1. a\r2. b\r"},
        // The code as stored: the device draws a symbol font's code as the
        // character it stands for; a control code draws the round bullet.
        {"bullet characters as stored",
         {{"a\r", true, 0, 0x6E, nullptr}, {"b\r", true, 0, 0x2D, nullptr}, {"c\r", true, 0, 0x2605, nullptr},
          {"d\r", true, 0, 0xC2A7, nullptr}, {"e\r", true, 0, 0x09, nullptr}},
         "n a\r- b\r\\u2605 c\r\\u25AA d\r\\u2022 e\r"},
        {"an empty paragraph gets none", {{"\ra\r", true, 0, 0x2022, nullptr}}, "\r\\u2022 a\r"},
        {"no bullet flag: nothing", {{"a\r", false, 0, 0x2022, nullptr}}, "a\r"},
        {"two paragraphs in one run", {{"ab\rcd\r", true, 0, 0x2022, nullptr}}, "\\u2022 ab\r\\u2022 cd\r"},
    };
    for (const auto& row : rows)
    {
        Layout l;
        std::string all;
        for (const Para& p : row.paras)
        {
            const uint32_t n = static_cast<uint32_t>(std::string(p.text).size());
            l.characters(n, PptCharProperty::Underline | PptCharProperty::Shadowed);
            l.paragraph(n, p.bullet, p.level, p.bulletChar, p.style);
            all += p.text;
        }
        CsString text = cs(all);
        l.layout.setTextLength(text.m_ulCount);
        l.layout.resolveBullets(text, l.scheme.scheme, 0);
        EXPECT_EQ(row.expected, utf(text)) << row.name;
        EXPECT_TRUE(l.layout.listsParallel()) << row.name;
        uint32_t sum = 0;
        for (uint32_t c : l.charCounts())
            sum += c;
        EXPECT_EQ(text.m_ulCount, sum) << row.name;
        EXPECT_EQ(text.m_ulCount, l.layout.getTextLength()) << row.name;
        // Each inserted bullet is a run of its own, neither underlined nor
        // shadowed; the text after it keeps both.
        for (uint32_t i = 0, at = 0; i < l.layout.getCharRunCount(); ++i)
        {
            // Only bullet runs end in a space here.
            const MfGdiCharacterRun* run = l.layout.getCharRun(i);
            const bool isBullet = run->m_count > 0 && text.m_pBuffer[at + run->m_count - 1] == ' ';
            EXPECT_EQ(isBullet ? 0 : 0x50, run->m_format.m_styleFlags & 0x50) << row.name << " run " << i;
            at += run->m_count;
        }
        // Character bullets are centred on their line (bit 1), numbers are
        // not; paragraphs without bullets keep their flags.
        for (uint32_t i = 0; i < row.paras.size(); ++i)
        {
            const Para& p = row.paras[i];
            const bool centred = p.bullet && p.style == nullptr;
            EXPECT_EQ((p.bullet ? 1 : 0) | (centred ? 2 : 0), l.layout.getParagraphFormat(i).m_bulletFlags)
                << row.name << " paragraph " << i;
        }
    }
}

TEST(PptFlowLayout, BulletFontAndColourComeFromTheParagraph)
{
    Layout l;
    PptParaProperty p;
    p.m_bulletFlags = 0x7;
    p.m_bulletChar = 0x6E;
    p.m_bulletFont = 2;
    p.m_bulletColour.m_index = 254;
    p.m_bulletColour.m_colour = CsColour(0xFF0000u);
    PptBulletStyle none;
    l.characters(2);
    l.layout.appendRun(p, none, 0, 2);
    // The second paragraph inherits the colour (index 255).
    p.m_bulletColour.m_index = 255;
    l.characters(2);
    l.layout.appendRun(p, none, 0, 2);
    CsString text = cs("a\rb\r");
    l.layout.setTextLength(4);
    l.layout.resolveBullets(text, l.scheme.scheme, 0);
    ASSERT_EQ((std::vector<uint32_t>{2, 2, 2, 2}), l.charCounts());
    for (uint32_t i : {0u, 2u})
    {
        EXPECT_EQ("Wingdings", utf(l.layout.getCharRun(i)->m_format.m_faceName));
        EXPECT_EQ(CsColour(0xFF0000u), l.layout.getCharRun(i)->m_format.m_textColour);
    }
    EXPECT_EQ("Arial", utf(l.layout.getCharRun(1)->m_format.m_faceName));
}

// The bullet's size (text of 18 points, 144 in eighths): a share of the
// text's when the size flag is set, whole points when negative (as
// LibreOffice draws them), the text's own otherwise.
TEST(PptFlowLayout, BulletsTakeTheirStoredSize)
{
    const struct
    {
        uint16_t flags;
        int16_t size;
        uint32_t expected;
    } rows[] = {
        {0x9, 45, 65},      // 45 % of 144 = 64.8
        {0x9, 400, 576},    // the largest share
        {0x9, -12, 96},     // 12 points
        {0x9, -4000, 32000}, // the largest size of its own
        {0x1, 45, 144},     // no size flag: as the text
        {0x9, 24, 144},     // below the shares
        {0x9, 401, 144},    // above them
        {0x9, -4001, 144},  // past the largest size of its own
    };
    for (const auto& row : rows)
    {
        Layout l;
        PptParaProperty p;
        p.m_bulletFlags = row.flags;
        p.m_bulletChar = 0x2022;
        p.m_bulletSize = static_cast<uint16_t>(row.size);
        PptBulletStyle none;
        l.characters(2);
        l.layout.appendRun(p, none, 0, 2);
        CsString text = cs("a\r");
        l.layout.setTextLength(2);
        l.layout.resolveBullets(text, l.scheme.scheme, 0);
        ASSERT_EQ((std::vector<uint32_t>{2, 2}), l.charCounts()) << row.size;
        EXPECT_EQ(row.expected, l.layout.getCharRun(0)->m_format.m_size) << row.size;
        EXPECT_EQ(144u, l.layout.getCharRun(1)->m_format.m_size) << row.size;
        EXPECT_TRUE(l.layout.listsParallel());
    }
}

// A picture bullet whose picture the renderer has is laid out as a round
// bullet of the text's font and drawn as the picture, three quarters of
// the bullet's size (so its line is no taller); one without a picture
// keeps the stock character in the bullet's own font.
TEST(PptFlowLayout, PictureBulletsAreDrawnAsTheirPictures)
{
    Layout l;
    std::shared_ptr<const MfGdiRasterBitmap> diamond(new rec::RecBitmap(15, 15));
    std::vector<int16_t> asked;
    l.layout.setPictureBullets([&](int16_t index) {
        asked.push_back(index);
        return index == 0 ? diamond : nullptr;
    });
    PptBulletStyle picture[2];
    for (int16_t i = 0; i < 2; ++i)
    {
        picture[i].m_mask = PptBulletStyle::PictureDefined | PptBulletStyle::NumberedDefined;
        picture[i].m_pictureIndex = i;
    }
    for (int i = 0; i < 2; ++i)
    {
        PptParaProperty p;
        p.m_bulletFlags = 0xF; // with a font (Wingdings) and a size of its own
        p.m_bulletChar = 0x77;
        p.m_bulletFont = 2;
        p.m_bulletSize = 110;
        l.characters(2);
        l.layout.appendRun(p, picture[i], 0, 2);
    }
    CsString text = cs("a\rb\r");
    l.layout.setTextLength(4);
    l.layout.resolveBullets(text, l.scheme.scheme, 0);
    EXPECT_EQ((std::vector<int16_t>{0, 1}), asked);
    ASSERT_EQ((std::vector<uint32_t>{2, 2, 2, 2}), l.charCounts());
    const MfGdiCharacterRun::CHARACTER_FORMAT& drawn = l.layout.getCharRun(0)->m_format;
    EXPECT_EQ(0x2022, text.m_pBuffer[0]);
    EXPECT_EQ(diamond, drawn.m_picture);
    EXPECT_EQ("Arial", utf(drawn.m_faceName));
    EXPECT_EQ(119u, drawn.m_size); // 110 % of 144 is 158, three quarters of it 119
    EXPECT_EQ(-1, l.layout.getSymbolFont(0));
    const MfGdiCharacterRun::CHARACTER_FORMAT& stock = l.layout.getCharRun(2)->m_format;
    uint16_t character = 0;
    picture[1].getGraphicalBulletString(character);
    EXPECT_EQ(character, text.m_pBuffer[4]);
    EXPECT_EQ(nullptr, stock.m_picture);
    EXPECT_EQ("Wingdings", utf(stock.m_faceName));
    EXPECT_EQ(158u, stock.m_size);
    // The text after each bullet is left as it was.
    EXPECT_EQ(nullptr, l.layout.getCharRun(1)->m_format.m_picture);
    EXPECT_EQ(144u, l.layout.getCharRun(1)->m_format.m_size);
    EXPECT_TRUE(l.layout.listsParallel());
}

TEST(PptFlowLayout, PrivateRangeCharactersTakeTheirRunsSymbolFont)
{
    Layout l;
    // "x" + U+F06E U+F06F in run 0 (symbol font 1), U+F041 + "y" in run 1
    // (symbol font 2).
    CsString text;
    const unsigned short units[] = {'x', 0xF06E, 0xF06F, 0xF041, 'y'};
    text.append(units, 5);
    l.characters(3, 0, 1);
    l.characters(2, 0, 2);
    l.paragraph(5, false);
    l.layout.resolveMSUserDefinedUnicodeCharacters(text, 0);
    EXPECT_EQ("xnoAy", utf(text));
    ASSERT_EQ((std::vector<uint32_t>{1, 2, 1, 1}), l.charCounts());
    EXPECT_EQ("Arial", utf(l.layout.getCharRun(0)->m_format.m_faceName));
    EXPECT_EQ("Symbol", utf(l.layout.getCharRun(1)->m_format.m_faceName));
    EXPECT_EQ("Wingdings", utf(l.layout.getCharRun(2)->m_format.m_faceName));
    EXPECT_EQ("Arial", utf(l.layout.getCharRun(3)->m_format.m_faceName));
    EXPECT_TRUE(l.layout.listsParallel());
}

// Hides the paragraphs whose answers are false, in order.
class HidingResolver : public PptAnimationResolver
{
public:
    HidingResolver(PptCache& cache, PptObjectFactory& factory, PptRendererHooks& hooks, std::vector<bool> answers)
        : PptAnimationResolver(cache, factory, hooks), m_answers(answers)
    {
    }
    bool isParagraphRendered(uint16_t level) override
    {
        levels.push_back(level);
        const bool answer = m_next < m_answers.size() ? m_answers[m_next] : true;
        ++m_next;
        return answer;
    }
    std::vector<uint16_t> levels;

private:
    std::vector<bool> m_answers;
    size_t m_next = 0;
};

TEST(PptFlowLayout, HiddenParagraphsKeepTheirLinesAndRunsStayParallel)
{
    Layout l;
    renderertest::FakeHooks hooks;
    PptCache cache;
    PptObjectFactory factory;
    factory.init();
    HidingResolver resolver(cache, factory, hooks, {true, false, false, true});
    CsString text = cs("ab\r\rcd\ref\rgh");
    l.characters(4);
    l.paragraph(4, false, 0);
    l.characters(8);
    l.paragraph(8, false, 2);
    l.layout.resolveParaAnimation(text, resolver, 0);
    EXPECT_EQ("ab\r\r  \r  \rgh", utf(text));
    // The empty paragraph is not asked about.
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 2, 2}), resolver.levels);
    EXPECT_TRUE(l.layout.listsParallel());

    // Runs shrinking to nothing go with their list entries.
    Layout shrink;
    shrink.characters(1);
    shrink.paragraph(1, true);
    shrink.characters(3);
    shrink.paragraph(3, true, 1);
    shrink.layout.setTextLength(4);
    shrink.layout.adjustRunLengths(0, -1);
    EXPECT_EQ((std::vector<uint32_t>{3}), shrink.paraCounts());
    EXPECT_EQ((std::vector<uint32_t>{3}), shrink.charCounts());
    EXPECT_EQ(1, shrink.layout.getLevel(0));
    EXPECT_EQ(3u, shrink.layout.getTextLength());
    EXPECT_TRUE(shrink.layout.listsParallel());
    try
    {
        shrink.layout.getBulletStyle(1);
        FAIL() << "a bullet style past the list";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1005, e.m_code);
    }
}

// Runs covering ten times the text, a level of 9, a font index of 0xFFFF and
// an empty font table: every pass runs, the driver gets runs that cover the
// text exactly.
TEST(PptFlowLayout, MalformedRunsAreFittedToTheText)
{
    for (bool emptyTable : {false, true})
    {
        RecordingDriver driver;
        MfGdiDeviceContext dc;
        PptFlowLayout layout;
        PptFontEntityAtom font;
        font.setFaceName(cs("Arial"));
        if (!emptyTable)
            layout.appendFont(&font);
        layout.setGraphicsDeviceDriver(driver);
        Scheme scheme;
        CsString text = cs("one\rtwo\r");
        layout.setTextLength(text.m_ulCount);
        PptCharProperty c;
        c.m_font = 0xFFFF;
        c.m_symbolFont = 7;
        PptParaProperty p;
        p.m_bulletFlags = 1;
        p.m_mask = PptParaProperty::SpaceBeforeDefined;
        p.m_spaceBefore = 20;
        const PptBulletStyle num = numbered(3);
        layout.setDefault(c, scheme.scheme);
        layout.setDefault(p);
        for (int i = 0; i < 4; ++i)
        {
            layout.appendRun(c, 20, scheme.scheme);
            layout.appendRun(p, num, 9, 20);
        }
        layout.appendRectangle(CsRect<int32_t>(0, 0, 1000, 1000), MfGdiParagraphRun::VA_TOP);
        layout.splitOffFirstParagraph(text);
        layout.resolveBullets(text, scheme.scheme, 0);
        layout.resolveMSUserDefinedUnicodeCharacters(text, 0);
        EXPECT_TRUE(layout.listsParallel());
        layout.flowText(dc, text);
        uint32_t height = 0;
        layout.endFlow(height, false);
        EXPECT_EQ("1. one\r2. two\r", utf(text));
        uint32_t chars = 0, paras = 0;
        for (uint32_t i = 0; i < layout.getCharRunCount(); ++i)
            chars += layout.getCharRun(i)->m_count;
        for (uint32_t i = 0; i < layout.getParaRunCount(); ++i)
            paras += layout.getParaRun(i)->m_count;
        EXPECT_EQ(text.m_ulCount, chars);
        EXPECT_EQ(text.m_ulCount, paras);
        layout.reset();
        EXPECT_EQ(0u, layout.getCharRunCount());
        EXPECT_TRUE(layout.listsParallel());
    }
}

// A two-paragraph bulleted text drawn by the platform driver with the pinned
// fonts, against the committed picture of it.
TEST(PptFlowLayout, ABulletedTextDrawsAsItsReferencePicture)
{
    const int width = 320, height = 120;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)));
    MfGdiDeviceContext dc;
    dc.Init(*driver);
    dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
    // Master units: 8 per pixel.
    driver->SetViewBox(dc, 0, 0, width * 8, height * 8);
    PptFlowLayout layout;
    PptFontEntityAtom font;
    font.setFaceName(cs("Liberation Sans"));
    layout.appendFont(&font);
    layout.setGraphicsDeviceDriver(*driver);
    Scheme scheme;
    CsString text = cs("First point\rSecond point, bold\r");
    layout.appendRectangle(CsRect<int32_t>(80, 80, width * 8 - 80, height * 8 - 80), MfGdiParagraphRun::VA_TOP);
    layout.setTextLength(text.m_ulCount);
    PptCharProperty c;
    c.m_size = 24;
    PptParaProperty p;
    p.m_bulletFlags = 1;
    p.m_bulletChar = 0x2022;
    p.m_leftMargin = 200;
    p.m_indent = 0;
    layout.setDefault(c, scheme.scheme);
    layout.setDefault(p);
    layout.appendRun(c, 12, scheme.scheme);
    c.m_style = PptCharProperty::Bold;
    layout.appendRun(c, 19, scheme.scheme);
    PptBulletStyle none;
    layout.appendRun(p, none, 0, 31);
    layout.resolveBullets(text, scheme.scheme, 0);
    layout.flowText(dc, text);
    uint32_t used = 0;
    layout.endFlow(used, false);
    EXPECT_GT(used, 0u);
    // ZV_FLOW_PICTURE=path keeps the picture drawn here (to renew the
    // committed one after a deliberate change of the text flow).
    const char* keep = std::getenv("ZV_FLOW_PICTURE");
    const std::string work = zvtest::makeTempDir("zvtest-ppt-flow");
    const std::string ours = keep && *keep ? std::string(keep) : work + "/bullets-flow.png";
    ASSERT_TRUE(pg::savePng(*driver->GetContext(), ours));
    driver->Done(dc);
    const PythonOutput diff = zvtest::imageDiffOutput(renderertest::kRendererData + "bullets-flow.png " + ours +
                                                      " --mad 2 --within 16 --share 0.99");
    EXPECT_EQ(0, diff.status) << diff.out;
}

} // namespace ppt_flow_layout_test
