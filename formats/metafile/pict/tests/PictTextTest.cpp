// PICT text, fonts and the symbol font on the recording driver.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/metafile/pict/PictSymbols.h"
#include "formats/metafile/pict/tests/PictPlay.h"

namespace pict_text_test {

using pictest::Shapes;

namespace {

// Plays pictures with text opcodes and checks where the text lands, which font is created and when
// the symbol font is drawn as shapes instead of text. This helper appends a text opcode to its own
// copy of a picture, so a case can start from a prepared one and chain further opcodes onto the
// result. Lines drawn from the pen after a text make the otherwise unseen pen position show in the
// log. The symbol lookups and CheckSymbols are also called directly, and the last cases give
// lengths that run past the data.
Shapes textAt(Shapes p, int16_t h, int16_t v, const std::string& t)
{
    // The position is stored vertical first, the reverse of the parameter order.
    return p.u8(0x28).u16(uint16_t(v)).u16(uint16_t(h)).text(t);
}

// A text-begin comment turning the text by the angle (QuickDraw degrees).
Shapes& rotate(Shapes& p, int16_t angle)
{
    // Comment kind 150 with 6 bytes of data: three words, the angle in the middle one. Unlike
    // textAt, this changes the picture passed in.
    return p.u8(0xA1).u16(150).u16(6).u16(0).u16(uint16_t(angle)).u16(0);
}

} // namespace

TEST(PictText, PlacementMetricsAndClipping)
{
    // Filled symbols are logged as PolyPolygon, which is not in this list, so the symbol font case
    // "ab" expects an empty result.
    const std::vector<std::string> kinds = {"TextOut", "ExtTextOut", "MoveTo", "LineTo"};
    // The helper rotate takes a non-const reference, which cannot bind to a temporary, so the
    // picture needs a name before the table is built.
    Shapes rotated;
    rotate(rotated, 90);
    struct Case
    {
        const char* name;
        Shapes pict;
        // One character advances 7 at the default height of 12, so "abc" from 10 leaves the pen at
        // 31. Size 16 advances 10, and the second extra replaces the first: 10 + 3 = 13, not 15.
        // The short text offsets count from the start of the previous text, not from the pen: "b"
        // with 4 lands at 4, though the pen stood at 7. A clip 10 high is below 1.5 * 12 = 18, and
        // the text then moves to the clip's top, 40.
        const char* calls;
    } cases[] = {
        // The pen stands on the baseline: the text is drawn at it.
        {"height 12 at (10, 50)", textAt(Shapes(), 10, 50, "Hi"), "TextOut 10 50 \"Hi\"\n"},
        {"clip lower than 1.5 heights", textAt(Shapes().clip(0, 40, 200, 50), 10, 50, "Hi"), "TextOut 10 40 \"Hi\"\n"},
        {"right of the clip", textAt(Shapes().clip(0, 0, 50, 50), 60, 30, "Hi"), ""},
        {"extra 2 then 3 after size 16",
         textAt(Shapes().u8(0x0D).u16(16).u8(0x16).u16(2).u8(0x16).u16(3), 0, 50, "a").u8(0x21).u16(50).u16(0),
         "TextOut 0 50 \"a\"\nMoveTo 13 50\nLineTo 0 50\n"},
        {"dh, dv and both", textAt(Shapes(), 0, 50, "a").u8(0x29).u8(4).text("b").u8(0x2A).u8(2).text("c")
                                 .u8(0x2B).u8(1).u8(1).text("d"),
         "TextOut 0 50 \"a\"\nTextOut 4 50 \"b\"\nTextOut 4 52 \"c\"\nTextOut 5 53 \"d\"\n"},
        // The pen advances by count x advance: a line from the pen starts there.
        {"pen after text", textAt(Shapes(), 10, 50, "abc").u8(0x21).u16(60).u16(31), "TextOut 10 50 \"abc\"\nMoveTo 31 50\nLineTo 31 60\n"},
        {"origin moves the text only", textAt(Shapes(), 10, 50, "x").u8(0x0C).u16(uint16_t(-5)).u16(0).u8(0x29).u8(0).text("y"),
         "TextOut 10 50 \"x\"\nTextOut 15 50 \"y\"\n"},
        {"an empty clip gives way to the first clip",
         textAt(Shapes().clip(5, 5, 190, 190).clip(0, 0, 0, 0), 20, 50, "x").u8(0x20).u16(60).u16(20).u16(60).u16(40),
         "TextOut 20 50 \"x\"\nMoveTo 20 60\nLineTo 40 60\n"},
        {"height 0 draws nothing", textAt(Shapes().u8(0x10).u16(0).u16(1).u16(1).u16(1), 10, 50, "x"), ""},
        {"rotated by the text-begin comment", textAt(rotated, 100, 100, "ab").u8(0x21).u16(120).u16(100),
         "ExtTextOut 94 98.6 \"ab\" 0 0 0 0 0 {}\nMoveTo 100 114\nLineTo 100 120\n"},
        // Every byte as the character Mac Roman gives it: bullets stay bullets.
        {"Mac Roman", textAt(Shapes(), 0, 50, "\x8E\xD2\xA5\x80\xEB"),
         "TextOut 0 50 \"\\u00E9\\u201C\\u2022\\u00C4\\u00CE\"\n"},
        {"font 2515, \"r \"", textAt(Shapes().u8(0x03).u16(2515), 0, 50, "r x"), "TextOut 0 50 \"_\"\n"},
        {"font 2515, \"r\\x8E\"", textAt(Shapes().u8(0x03).u16(2515), 0, 50, "r\x8E"), "TextOut 0 50 \"re\"\n"},
        {"symbol font, no outline", textAt(Shapes().u8(0x03).u16(23), 0, 50, "\t"), "TextOut 0 50 \"\\u0009\"\n"},
        {"symbol font", textAt(Shapes().u8(0x03).u16(23), 0, 50, "ab"), ""},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.pict.play(kinds), c.calls) << c.name;
}

TEST(PictText, Fonts)
{
    Shapes rotated;
    rotate(rotated, -90);
    struct Case
    {
        const char* name;
        // The font name opcode starts with a data length that counts the number word, the count
        // byte and the name: 2 + 1 + 8 = 11 for "Palatino" and 2 + 1 + 5 = 8 for "TIMES". The
        // ratio holds both numerators before both denominators, vertical first, so 3 2 2 1 is 3/2
        // down and 2/1 across.
        Shapes pict;
        // After height and width comes the angle in tenths of a degree, counter-clockwise, so -90
        // becomes 900. Style 3 gives weight 700 and italic, style 12 underline and strike-out.
        // Font names match without regard to case, and the known spelling "times" is the one used.
        const char* font;
    } cases[] = {
        {"size 0 is 12, standard font 21, bold italic",
         textAt(Shapes().u8(0x0D).u16(0).u8(0x03).u16(21).u8(0x04).u8(3), 0, 50, "x"),
         "CreateFont 12 7 0 0 700 1 0 0 1 0 0 0 0 0 \"helvetica\" \"\" \"\" 0 0 0 0 0 0\n"},
        {"underline and strike-out of an unknown number take the first font",
         textAt(Shapes().u8(0x03).u16(999).u8(0x04).u8(12), 0, 50, "x"),
         "CreateFont 12 7 0 0 400 0 1 1 1 0 0 0 0 0 \"systemFont\" \"\" \"\" 0 0 0 0 0 0\n"},
        {"a named font",
         textAt(Shapes().u8(0x2C).u16(11).u16(300).text("Palatino").u8(0x03).u16(300), 0, 50, "x"),
         "CreateFont 12 7 0 0 400 0 0 0 1 0 0 0 0 0 \"Palatino\" \"\" \"\" 0 0 0 0 0 0\n"},
        {"a known name takes the new number",
         textAt(Shapes().u8(0x2C).u16(8).u16(400).text("TIMES").u8(0x03).u16(400), 0, 50, "x"),
         "CreateFont 12 7 0 0 400 0 0 0 1 0 0 0 0 0 \"times\" \"\" \"\" 0 0 0 0 0 0\n"},
        {"ratio 2/1 across, 3/2 down, size 16",
         textAt(Shapes().u8(0x0D).u16(16).u8(0x10).u16(3).u16(2).u16(2).u16(1), 0, 50, "x"),
         "CreateFont 24 20 0 0 400 0 0 0 1 0 0 0 0 0 \"systemFont\" \"\" \"\" 0 0 0 0 0 0\n"},
        {"rotation -90", textAt(rotated, 0, 50, "x"),
         "CreateFont 12 7 900 0 400 0 0 0 1 0 0 0 0 0 \"systemFont\" \"\" \"\" 0 0 0 0 0 0\n"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.pict.play({"CreateFont"}), c.font) << c.name;
}

TEST(PictText, SymbolFont)
{
    // Lookups: 9, 10 and 13 have no outline; ">" and 179 share their strokes.
    EXPECT_EQ(PictSymbolOutline(9), nullptr);
    EXPECT_EQ(PictSymbolOutline(13), nullptr);
    // One past the byte range: the lookup must return null rather than read beyond its table.
    EXPECT_EQ(PictSymbolOutline(256), nullptr);
    EXPECT_NE(PictSymbolOutline('a'), nullptr);
    EXPECT_NE(PictSymbolOutline('6'), PictSymbolOutline('7'));
    EXPECT_EQ(PictSymbolStrokes('>'), PictSymbolStrokes(179));
    EXPECT_EQ(PictSymbolStrokes('x'), nullptr);

    // The constructor needs a stream, but nothing here plays a picture; CheckSymbols is called
    // directly, so one dummy byte is enough.
    unsigned char none[1] = {0};
    ChIStrStream s(none, 1);
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    PictReader reader(s, driver, dc, 1);
    // Cleared after the set-up so that only calls made by CheckSymbols are counted.
    driver.log.clear();
    EXPECT_EQ(reader.CheckSymbols(reinterpret_cast<const unsigned char*>("ab")), 2);
    // One fill of all contours per glyph; the pen moves on by the advance.
    int glyphs = 0;
    for (const std::string& l : driver.log)
        if (l.compare(0, 12, "PolyPolygon ") == 0)
            ++glyphs;
    EXPECT_EQ(glyphs, 2);
    EXPECT_EQ(reader.PenLocation()[0], 14);
    // A character without an outline is not counted as drawn, yet the pen still advances by 7,
    // from 14 to 21.
    EXPECT_EQ(reader.CheckSymbols(reinterpret_cast<const unsigned char*>("\t")), 0);
    EXPECT_EQ(reader.PenLocation()[0], 21);
}

TEST(PictText, RotatedSymbolsAreStroked)
{
    Shapes p;
    rotate(p, 90);
    const std::string calls = textAt(p.u8(0x03).u16(23), 50, 50, "+").play({"MoveTo", "LineTo", "ExtTextOut", "TextOut"});
    // The search is for a substring, so it rules out ExtTextOut as well as TextOut.
    EXPECT_EQ(calls.find("TextOut"), std::string::npos) << calls;
    EXPECT_NE(calls.find("MoveTo"), std::string::npos) << calls;
}

// Text and font-name lengths that run past the data end the picture at once.
TEST(PictText, MalformedLengths)
{
    struct Case
    {
        const char* name;
        Shapes pict;
        // A count of 0 is valid and ends without an error. Both font cases give the same data
        // length, 300, so it is the count byte, 0 or 255, that decides between a normal end and
        // 6002.
        const char* end;
    } cases[] = {
        {"text count 0 at the end", Shapes().u8(0x28).u16(10).u16(10).u8(0), ""},
        {"text count 255 at the end", Shapes().u8(0x28).u16(10).u16(10).u8(255).u8('a'), "error 6002\n"},
        {"font name of length 0", Shapes().u8(0x2C).u16(300).u16(5).u8(0), ""},
        {"font name of length 255 past the end", Shapes().u8(0x2C).u16(300).u16(5).u8(255).u8('a'), "error 6002\n"},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(c.pict.play({"TextOut"}), c.end) << c.name;
    }
}

}  // namespace pict_text_test
