// Text property values: colours, character property sets and their overlay,
// runs, bullet styles with their number texts, and the two text records.
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharFormatAtom.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColor.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace ppt_text_property_test {

namespace {

// Narrows a CsString for comparison with plain literals. Units from 0x80 up become '?', so a wrong
// non-ASCII character still shows as a mismatch.
std::string text(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

// Builds a style from scratch and returns its number text. The default mask 0x200 and flag 1 are
// the pair that makes a style numbered; the calls in NumberTexts that change one of them expect an
// empty text.
std::string numberText(int32_t scheme, int16_t start, int16_t index, uint16_t mask = 0x200, uint16_t flag = 1)
{
    PptBulletStyle style;
    style.m_mask = mask;
    style.m_numberedFlag = flag;
    style.m_scheme = scheme;
    style.m_startNumber = start;
    CsString out;
    // The output starts filled, so a result that was appended, or not cleared when there is no
    // number, would show up as "stale".
    out.append("stale");
    style.getListBulletString(index, out);
    return text(out);
}

} // namespace

TEST(PptTextProperty, ColourFromTheFileValue)
{
    PptColor c;
    EXPECT_EQ(c.m_colour, CsColour(0u));
    EXPECT_EQ(c.m_colour.alpha, 255);
    EXPECT_EQ(c.m_index, 255);
    // An alpha unlike the default 255 shows that setColor leaves alpha alone.
    c.m_colour.alpha = 7;
    // The lowest byte is red: 0x04030201 gives red 1, green 2, blue 3, and the top byte 4 becomes
    // the index, not alpha.
    c.setColor(0x04030201u);
    EXPECT_EQ(c.m_colour.red, 1);
    EXPECT_EQ(c.m_colour.green, 2);
    EXPECT_EQ(c.m_colour.blue, 3);
    EXPECT_EQ(c.m_index, 4);
    EXPECT_EQ(c.m_colour.alpha, 7);
    // The other byte order of a colour built from an integer.
    const CsColour rgb(0x04030201u);
    // Here the lowest byte is blue, so the same integer gives red 3 and blue 1. The top byte 4 is
    // dropped and alpha stays 255.
    EXPECT_EQ(rgb.red, 3);
    EXPECT_EQ(rgb.green, 2);
    EXPECT_EQ(rgb.blue, 1);
    EXPECT_EQ(rgb.alpha, 255);
}

TEST(PptTextProperty, StyleSettersResetAndCopies)
{
    // Pairs a setter with the one bit it owns, which has the same value in m_styleMask and in
    // m_style.
    struct Setter
    {
        void (PptCharProperty::*set)(bool);
        uint16_t bit;
    };
    const Setter setters[] = {
        {&PptCharProperty::setBold, 0x1},          {&PptCharProperty::setItalic, 0x2},
        {&PptCharProperty::setUnderline, 0x4},     {&PptCharProperty::setShadowed, 0x10},
        {&PptCharProperty::setExtended, 0x40},     {&PptCharProperty::setCondensed, 0x100},
        {&PptCharProperty::setEmbossed, 0x200},    {&PptCharProperty::setResetNumbering, 0x400},
        {&PptCharProperty::setEnablingNumbering1, 0x800}, {&PptCharProperty::setEnablingNumbering2, 0x1000}};
    for (const Setter& s : setters)
    {
        PptCharProperty p;
        (p.*s.set)(false);
        // Setting a style to false still marks it as defined. That is how "explicitly not bold"
        // differs from "says nothing about bold", and apply depends on the difference.
        EXPECT_EQ(p.m_styleMask, s.bit);
        EXPECT_EQ(p.m_style, 0);
        p.m_style = 0x2008; // bits without setters stay
        (p.*s.set)(true);
        // Bold, for example, gives 0x2008 | 0x1 = 0x2009, and switching it off again returns to
        // 0x2008.
        EXPECT_EQ(p.m_style, s.bit | 0x2008);
        (p.*s.set)(false);
        EXPECT_EQ(p.m_style, 0x2008);
    }

    PptCharProperty full;
    full.setItalic(true);
    // 0xEF joins the font bits 0xE1 with 0x0E for size, colour and position, so each attribute set
    // below is also marked as defined.
    full.m_attributeMask = 0xEF;
    full.m_symbolFont = 1;
    full.m_ansiFont = 2;
    full.m_eastAsianFont = 3;
    full.m_font = 4;
    full.m_size = 18;
    full.m_colour.setColor(0xFE102030u);
    // Alpha has to be set on its own, because setColor fills just red, green, blue and the index.
    full.m_colour.m_colour.alpha = 9;
    full.m_position = -25;
    // Copy constructor, assignment and reset from another set must give the same result, so the
    // three objects go through the same checks.
    PptCharProperty copy(full), assigned, viaReset;
    assigned = full;
    viaReset.reset(full);
    for (const PptCharProperty* p : {&copy, &assigned, &viaReset})
    {
        EXPECT_EQ(p->m_styleMask, 0x2);
        EXPECT_EQ(p->m_style, 0x2);
        EXPECT_EQ(p->m_attributeMask, 0xEF);
        // The four fonts are 1, 2, 3 and 4, hence 10.
        EXPECT_EQ(p->m_symbolFont + p->m_ansiFont + p->m_eastAsianFont + p->m_font, 10);
        EXPECT_EQ(p->m_size, 18);
        EXPECT_EQ(p->m_colour, full.m_colour);
        EXPECT_EQ(p->m_position, -25);
    }
    full.reset();
    // Values joined with | give 0 only if each of them is 0.
    EXPECT_EQ(full.m_styleMask | full.m_attributeMask | full.m_style | full.m_font | full.m_size, 0);
    EXPECT_EQ(full.m_position, 0);
    EXPECT_EQ(full.m_colour.m_index, 255);
    EXPECT_EQ(full.m_colour.m_colour.red | full.m_colour.m_colour.green | full.m_colour.m_colour.blue, 0);
    // A reset turns the colour black and its index back to 255, but the alpha of 9 survives it.
    EXPECT_EQ(full.m_colour.m_colour.alpha, 9);

    PptCharRun run;
    run.m_length = 12;
    run.m_properties = copy;
    PptCharRun other;
    other = run;
    EXPECT_EQ(other.m_length, 12u);
    EXPECT_EQ(other.m_properties.m_size, 18);
}

TEST(PptTextProperty, ApplyOverlaysWhatTheSourceDefines)
{
    // The target defines every font (values 1 to 4) and is bold.
    auto target = [] {
        PptCharProperty t;
        t.m_attributeMask = 0xE1;
        t.m_symbolFont = 1;
        t.m_ansiFont = 2;
        t.m_eastAsianFont = 3;
        t.m_font = 4;
        t.setBold(true);
        return t;
    };
    // One overlay of a source on the target. The mask and the font values are listed separately
    // because they can part: a bit may be cleared while the font value stays.
    struct Case
    {
        const char* what;
        uint16_t srcMask;
        uint16_t mask;     // the target's attribute mask after
        uint16_t fonts[4]; // symbol, ANSI, East Asian, font after
    };
    // With the main font alone (0x01) the mask falls from 0xE1 to 0x01: the main font step also
    // drops the bits of the other three fonts, as the source lacks them. Their values 1, 2 and 3
    // remain in the fields. Without a main font in the source the target keeps its whole mask.
    const Case cases[] = {
        {"nothing", 0x00, 0xE1, {1, 2, 3, 4}},
        {"symbol font only", 0x80, 0xE1, {11, 2, 3, 4}},
        {"ANSI font only", 0x40, 0xE1, {1, 12, 3, 4}},
        {"East Asian font only", 0x20, 0xE1, {1, 2, 13, 4}},
        {"main font only", 0x01, 0x01, {1, 2, 3, 14}},
        {"main and ANSI font", 0x41, 0x41, {1, 12, 3, 14}},
        // The main font step clears 0xA0 without a symbol font and 0x20
        // without an East Asian font, whatever the earlier steps set.
        {"main and symbol font", 0x81, 0x81, {11, 2, 3, 14}},
        {"main and East Asian font", 0x21, 0x01, {1, 2, 13, 14}},
        {"every font", 0xE1, 0xE1, {11, 12, 13, 14}},
    };
    for (const Case& c : cases)
    {
        PptCharProperty t = target();
        PptCharProperty src;
        src.m_attributeMask = c.srcMask;
        // The source fonts are the target's plus 10, and they are filled in even where the mask
        // leaves them undefined. A value above 10 therefore shows that a font was copied, rightly
        // or not.
        src.m_symbolFont = 11;
        src.m_ansiFont = 12;
        src.m_eastAsianFont = 13;
        src.m_font = 14;
        t.apply(src);
        EXPECT_EQ(t.m_attributeMask, c.mask) << c.what;
        const uint16_t fonts[4] = {t.m_symbolFont, t.m_ansiFont, t.m_eastAsianFont, t.m_font};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fonts[i], c.fonts[i]) << c.what << " font " << i;
        // The source defines no style bit, so the target's bold must come through untouched.
        EXPECT_EQ(t.m_styleMask, 0x1) << c.what;
        EXPECT_EQ(t.m_style, 0x1) << c.what;
    }

    // A symbol font on an empty target marks the East Asian font too.
    PptCharProperty empty, symbol;
    // The table cannot show this, because its target already has 0x20 set before the symbol font
    // arrives.
    symbol.m_attributeMask = 0x80;
    empty.apply(symbol);
    EXPECT_EQ(empty.m_attributeMask, 0xA0);

    // Size, colour (index and alpha too), position; style bits only where
    // defined, bits without setters not carried.
    PptCharProperty t = target();
    PptCharProperty src;
    // 0x0E stands for size, colour and position together; with the target's 0xE1 the result is
    // 0xEF.
    src.m_attributeMask = 0x0E;
    src.m_size = 24;
    src.m_colour.setColor(0x05332211u);
    src.m_colour.m_colour.alpha = 3;
    src.m_position = 33;
    // Bold is defined as off here, so it must remove the target's bold and not be skipped as
    // missing.
    src.setBold(false);
    src.setUnderline(true);
    // Bit 0x2000 is set in both the style and its mask, yet it has no setter, so apply must leave
    // it behind.
    src.m_style |= 0x2000;
    src.m_styleMask |= 0x2000;
    t.apply(src);
    EXPECT_EQ(t.m_attributeMask, 0xEF);
    EXPECT_EQ(t.m_size, 24);
    EXPECT_EQ(t.m_colour, src.m_colour);
    EXPECT_EQ(t.m_position, 33);
    // The mask is bold 0x1 from both sides plus underline 0x4. In the style only underline is
    // left, since the source switched bold off.
    EXPECT_EQ(t.m_styleMask, 0x5);
    EXPECT_EQ(t.m_style, 0x4);
}

TEST(PptTextProperty, BulletMergeCopyAndPictureBullets)
{
    // The target keeps its initial picture index and scheme, so the first merge can be seen to
    // leave them at -1 and 3.
    PptBulletStyle target;
    target.m_lowMask = 0x11;
    target.m_mask = 0x100;
    target.m_further[0] = 1;
    target.m_further[1] = 2;
    PptBulletStyle src;
    // Mask 0 defines nothing, although the fields below are filled in.
    src.m_mask = 0;
    src.m_pictureIndex = 5;
    src.m_scheme = 9;
    src.m_further[0] = 70;
    src.m_further[1] = 71;
    target.merge(src); // mask 0: only the first further value
    EXPECT_EQ(target.m_mask, 0x100);
    EXPECT_EQ(target.m_pictureIndex, -1);
    EXPECT_EQ(target.m_scheme, 3);
    EXPECT_EQ(target.m_further[0], 70);
    EXPECT_EQ(target.m_further[1], 2);
    // The same source now has its bits set, so the values ignored before get through. The target's
    // 0x100 is part of 0x380, which makes the joined mask 0x380.
    src.m_mask = 0x380;
    src.m_numberedFlag = 1;
    src.m_startNumber = 6;
    target.merge(src);
    EXPECT_EQ(target.m_mask, 0x380);
    EXPECT_EQ(target.m_pictureIndex, 5);
    EXPECT_EQ(target.m_numberedFlag, 1);
    EXPECT_EQ(target.m_scheme, 9);
    EXPECT_EQ(target.m_startNumber, 6);
    // Neither merge touches the low mask of the target.
    EXPECT_EQ(target.m_lowMask, 0x11);

    // Assignment differs from merge: it copies the fields without asking the mask, including the
    // second further value, but it does not carry the note that the extension was read.
    src.m_extensionRead = true;
    PptBulletStyle assigned;
    assigned = src;
    EXPECT_FALSE(assigned.m_extensionRead);
    EXPECT_EQ(assigned.m_further[1], 71);
    EXPECT_EQ(assigned.m_startNumber, 6);

    struct Case
    {
        uint16_t mask;
        uint16_t flag;
        int16_t index;
        bool graphical;
        uint16_t character;
    };
    // A graphical bullet needs mask bit 0x080 and a picture index other than -1. The numbered flag
    // counts only if bit 0x200 defines it: flag 1 gives way to numbering under 0x280, but is
    // ignored under 0x080, where index 3 still gives 0x002B.
    const Case cases[] = {{0x280, 0, 21, true, 0x002D}, {0x280, 0, 0, true, 0x00B7}, {0x280, 0, 19, true, 0x25FE},
                          {0x280, 0, -1, false, 0xBEEF}, {0x280, 1, 3, false, 0xBEEF}, {0x080, 0, 3, true, 0x002B},
                          {0x080, 1, 3, true, 0x002B}, {0x280, 1, -1, false, 0xBEEF},
                          {0x200, 0, 3, false, 0xBEEF}};
    for (const Case& c : cases)
    {
        PptBulletStyle s;
        s.m_mask = c.mask;
        s.m_numberedFlag = c.flag;
        s.m_pictureIndex = c.index;
        // A marker value: for a bullet that is not graphical, getGraphicalBulletString must leave
        // the caller's variable as it was.
        uint16_t character = 0xBEEF;
        s.getGraphicalBulletString(character);
        EXPECT_EQ(s.isGraphical(), c.graphical) << c.index;
        EXPECT_EQ(character, c.character) << c.index;
    }
}

TEST(PptTextProperty, NumberTexts)
{
    struct Case
    {
        int32_t scheme;
        int16_t start;
        int16_t index;
        const char* expected;
    };
    // Letters repeat after z: n = 27 gives "aa.". Only the low four bits of the scheme count, so
    // 0x13 acts as 3 and -4 as 12. When n is 0 the placeholder stays, as in "a.", except for
    // decimal, which gives "0". A negative index gives no text at all, even where start 1 and
    // index -1 also add up to 0. Start -1 is 0xFFFF in 16 bits: bits 0-10 are 2047, plus 1 is
    // 2048.
    const Case cases[] = {
        {0, 1, 0, "a."},       {0, 1, 25, "z."},    {0, 1, 26, "aa."},    {7, 4, 0, "IV."},
        {13, 1, 9, "10"},      {12, 1, 0, "(1)"},   {0, 0, 0, "a."},      {0, 0, 1, "a."},
        {4, 0, 0, "(i)"},      {13, 0, 0, "0"},     {0x13, 1, 0, "1."}, {-4, 1, 1, "(2)"},
        // n = start + index as 16 bits; with bit 15 set only bits 0-10 count, plus 1.
        {13, -1, 0, "2048"},   {13, 32767, 1, "1"}, {13, -32768, 2047, "2048"}, {13, 32767, 0, "32767"},
        {0, 1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.scheme, c.start, c.index), c.expected)
            << "scheme " << c.scheme << " start " << c.start << " index " << c.index;
    // Without bit 0x200 in the mask, or with a flag other than 1 such as 2, there is no number
    // text.
    EXPECT_EQ(numberText(3, 1, 0, 0x100), "");
    EXPECT_EQ(numberText(3, 1, 0, 0x200, 2), "");
    // The longest pieces there are.
    EXPECT_EQ(numberText(0, 32767, 0).size(), 1261u + 1u);
    // 32767 is 32 thousands and 767: there is no sign above M, so M is written 32 times before
    // DCCLXVII.
    EXPECT_EQ(numberText(7, 32767, 0), std::string(32, 'M') + "DCCLXVII.");
}

TEST(PptTextProperty, NumberTextsAgreeWithLibreOffice)
{
    // The pieces LibreOffice's numbering provider gives for 1 to 4002 (made
    // by make_numbering_table.py); letter series as letter and count.
    std::ifstream in(ppttest::kData + "numbering_pieces.txt");
    ASSERT_TRUE(in.good());
    std::map<int, std::vector<std::string>> pieces;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int n;
        // The columns are decimal, small Roman, capital Roman, small letters and capital letters,
        // in the order that the column numbers below rely on.
        std::vector<std::string> p(5);
        fields >> n >> p[0] >> p[1] >> p[2] >> p[3] >> p[4];
        // A letter piece is unpacked from letter and count, so "a2" becomes "aa".
        for (int k : {3, 4})
            p[k] = std::string(std::stoul(p[k].substr(1)), p[k][0]);
        pieces[n] = p;
    }
    // 4002 is the largest n used below, from start 4 and index 3998. The lookups do not check for
    // missing numbers, so a short table must end the test here.
    ASSERT_EQ(pieces.size(), 4002u);
    // Schemes giving exactly one piece: "1", "i.", "I.", "a.", "A.".
    const struct
    {
        int32_t scheme;
        int column;
        const char* tail;
    } kinds[] = {{13, 0, ""}, {6, 1, "."}, {7, 2, "."}, {0, 3, "."}, {1, 4, "."}};
    for (const auto& k : kinds)
        for (int n = 1; n <= 3999; ++n)
            ASSERT_EQ(numberText(k.scheme, 1, static_cast<int16_t>(n - 1)), pieces[n][k.column] + k.tail)
                << "scheme " << k.scheme << " n " << n;

    // Every template at indices 0, 1, 25, 26, 3998 with starts 0, 1, 4: the
    // template with its placeholder replaced by the piece of n, or kept for
    // n = 0 (decimal gives "0").
    const char* const templates[16] = {"a.", "A.", "1)", "1.", "(i)", "i)", "i.", "I.",
                                       "(a)", "a)", "(A)", "A)", "(1)", "1", "(I)", "I)"};
    for (int scheme = 0; scheme < 16; ++scheme)
        for (int16_t start : {0, 1, 4})
            for (int16_t index : {0, 1, 25, 26, 3998})
            {
                // Ranges from 0 to 4002. The table starts at 1, which is why n = 0 needs its own
                // branch before the lookup.
                const int n = start + index;
                std::string expected;
                for (const char* p = templates[scheme]; *p; ++p)
                {
                    // Finds the table column for a placeholder character; -1 means a literal such
                    // as a bracket or a full stop, which is copied as it is.
                    const int column = *p == '1' ? 0 : *p == 'i' ? 1 : *p == 'I' ? 2 : *p == 'a' ? 3 : *p == 'A' ? 4 : -1;
                    if (column < 0)
                        expected += *p;
                    else if (n == 0)
                        expected += column == 0 ? std::string("0") : std::string(1, *p);
                    else
                        expected += pieces[n][column];
                }
                EXPECT_EQ(numberText(scheme, start, index), expected)
                    << "scheme " << scheme << " start " << start << " index " << index;
            }
}

TEST(PptTextProperty, TextRecords)
{
    PptCharFormatAtom format;
    EXPECT_EQ(format.getRecordType(), 0x0FE2);
    EXPECT_EQ(format.m_colour.m_index, 255);
    EXPECT_EQ(format.m_value1 + format.m_value2 + format.m_value4, 0);
    EXPECT_EQ(format.m_value3 + format.m_value5 + format.m_value6, 0u);
    format.m_value3 = 77;
    format.m_colour.setColor(0x01020304u);
    format.setId(4);
    // The assignment below must carry the record's id along with its own fields.
    PptCharFormatAtom clone;
    clone = format;
    EXPECT_EQ(clone.m_value3, 77u);
    EXPECT_EQ(clone.m_colour, format.m_colour);
    EXPECT_EQ(clone.getId(), 4);

    PptBaseTextPropertyAtom base;
    EXPECT_EQ(base.getRecordType(), 0x0FA2);
    EXPECT_EQ(base.getVersion(), 0);
    EXPECT_EQ(base.getCharRunCount(), 0u);
    EXPECT_FALSE(base.hasId());
    PptCharRun run;
    run.m_length = 5;
    run.m_properties.setBold(true);
    base.addCharRun(run);
    // The same run object is changed and added again. The first entry must still have length 5, so
    // the list holds copies and not references.
    run.m_length = 9;
    base.addCharRun(run);
    base.m_textLength = 13;
    base.setId(2);

    // Through the base's virtual assignment: deep copies, text length kept.
    auto target = std::make_unique<PptBaseTextPropertyAtom>();
    // One run is already there, so an assignment that appended would end with three runs instead
    // of two.
    target->addCharRun(run);
    // The cast picks the operator of the base class; being virtual, it still reaches the version
    // of the derived record.
    static_cast<PptStyleTextPropertyAtom&>(*target) = base;
    EXPECT_EQ(target->getCharRunCount(), 2u);
    EXPECT_EQ(target->getCharRun(0).m_length, 5u);
    EXPECT_NE(&target->getCharRun(0), &base.getCharRun(0));
    // The source has 13, but the target keeps its own 0.
    EXPECT_EQ(target->m_textLength, 0);
    EXPECT_EQ(target->getId(), 2);
    *target = *target;
    // After self-assignment both runs must still be there; clearing the list before copying would
    // lose them.
    EXPECT_EQ(target->getCharRunCount(), 2u);
    EXPECT_EQ(target->getCharRun(1).m_length, 9u);
    // With two runs, 2 is the first index out of range.
    EXPECT_THROW(target->getCharRun(2), CsException);

    ppttest::TraceVisitor trace;
    EXPECT_TRUE(base.accept(trace));
    // A visit starts at the record's own class and moves to a wider one at each step. Since take()
    // empties the trace, the next expected string does not include this one.
    EXPECT_EQ(trace.take(), "PptBaseTextPropertyAtom PptStyleTextPropertyAtom PptAtom EshAtom EshObject");
    PptStyleTextPropertyAtom style;
    EXPECT_EQ(style.getRecordType(), 0x0FA1);
    EXPECT_TRUE(style.accept(trace));
    EXPECT_EQ(trace.take(), "PptStyleTextPropertyAtom PptAtom EshAtom EshObject");
    EXPECT_TRUE(format.accept(trace));
    EXPECT_EQ(trace.take(), "PptCharFormatAtom PptAtom EshAtom EshObject");
}

}  // namespace ppt_text_property_test
