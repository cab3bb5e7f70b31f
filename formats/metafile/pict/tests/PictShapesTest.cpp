// PICT shapes and lines on the recording driver.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/metafile/pict/tests/PictPlay.h"

namespace pict_shapes_test {

using pictest::Shapes;

// Plays small PICT pictures, written opcode by opcode with Shapes, through the reader and compares
// the drawing calls the recording driver logs with literal text. Rectangles, arcs, ovals, lines
// and polygons are tried under different pens and clips, then with polygon sizes that do not fit
// and with the range of pen modes. Each picture starts from fresh state, so a pen, clip or last
// rectangle set in one case cannot reach the next. The colour and pattern helpers are static and
// are called directly, without a picture.
TEST(PictShapes, RectanglesLinesAndArcs)
{
    struct Case
    {
        const char* name;
        // Coordinates go in vertical first: the line outside the clip runs from (0,60) to
        // (100,60), below the clip's bottom of 50. The short line ends with two signed bytes,
        // across then down, so 10 and 0xFE (-2) take (5,5) to (15,3).
        Shapes pict;
        // A framed rectangle loses the pen size at right and bottom and shifts by half the pen: 20
        // - 2 = 18, at 1,1. QuickDraw measures arcs clockwise from the top while a GDI arc runs
        // counter-clockwise, so 0 to 90 starts at (100,50) and ends at (50,0).
        const char* calls;
    } cases[] = {
        {"frameRect with a 2 x 2 pen", Shapes().penSize(2, 2).u8(0x30).rect(10, 10, 20, 20),
         "Rectangle (10,10,18,18) at 1,1\n"},
        {"frameRect with a 0 x 0 pen", Shapes().penSize(0, 0).u8(0x30).rect(10, 10, 20, 20), ""},
        {"paintRect under a clip, then paintSameRect", Shapes().clip(10, 10, 50, 50).u8(0x31).rect(0, 0, 100, 100).u8(0x39),
         "Rectangle (10,10,50,50) at 0,0\nRectangle (10,10,49,49) at 0,0\n"},
        {"paintRect outside the clip", Shapes().clip(10, 10, 50, 50).u8(0x31).rect(60, 60, 70, 70), ""},
        {"line cut by the clip", Shapes().clip(10, 10, 50, 50).u8(0x20).u16(0).u16(0).u16(100).u16(100),
         "MoveTo 10 10\nLineTo 50 50\n"},
        {"line outside the clip", Shapes().clip(10, 10, 50, 50).u8(0x20).u16(60).u16(0).u16(60).u16(100), ""},
        {"frameArc start 0, arc 90", Shapes().u8(0x60).rect(0, 0, 100, 100).u16(0).u16(90),
         "Arc 0 0 100 100 100 50 50 0\n"},
        {"paintArc of extent 0", Shapes().u8(0x61).rect(0, 0, 100, 100).u16(0).u16(0), ""},
        {"paintOval, frameSameOval", Shapes().u8(0x51).rect(5, 6, 50, 60).u8(0x58), "ellipse 5 6 50 60\nellipse 5 6 50 60\n"},
        {"paintRoundRect with oval size 10 x 8", Shapes().u8(0x0B).u16(8).u16(10).u8(0x41).rect(0, 0, 40, 30),
         "RoundRect 0 0 40 30 5 4\n"},
        {"pen mode 23 draws no rectangle", Shapes().u8(0x08).u16(23).u8(0x31).rect(0, 0, 10, 10), ""},
        {"short line", Shapes().u8(0x22).u16(5).u16(5).u8(10).u8(0xFE), "MoveTo 5 5\nLineTo 15 3\n"},
    };
    // Opcode 0x39 carries no rectangle, so its case passes only if the reader remembers the one
    // from 0x31 and clips it too.
    for (Case& c : cases)
        EXPECT_EQ(c.pict.play(), c.calls) << c.name;
}

TEST(PictShapes, ColourConstantsAndPatternColours)
{
    // Values are 0xRRGGBB. The last three entries, 100, 0 and -1, are no known constants and must
    // fall back to the grey 0x777777.
    const std::pair<int32_t, uint32_t> constants[] = {{30, 0xFFFFFF}, {33, 0x000000}, {69, 0xFFFF00},
                                                      {137, 0xFF00FF}, {205, 0xFF0000}, {273, 0x00FFFF},
                                                      {341, 0x00FF00}, {409, 0x0000FF}, {100, 0x777777},
                                                      {0, 0x777777},   {-1, 0x777777}};
    for (const auto& c : constants)
        EXPECT_EQ(PictReader::QuickDrawColour(c.first), c.second) << c.first;
    // Solid covers both extremes, all bits set and all bits clear. The temporary vector lives
    // until the end of the full expression, so its data pointer is valid during the call.
    EXPECT_TRUE(PictReader::IsPatternSolid(std::vector<unsigned char>(8, 0xFF).data()));
    EXPECT_TRUE(PictReader::IsPatternSolid(std::vector<unsigned char>(8, 0x00).data()));
    const unsigned char half[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    EXPECT_FALSE(PictReader::IsPatternSolid(half));
}

TEST(PictShapes, Polygons)
{
    typedef std::vector<std::pair<int16_t, int16_t> > P;
    // The repeated first point makes the path closed, which framePoly draws as a Polygon; the open
    // three-point path must come out as a Polyline.
    const P square = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};
    // An outer square and an inner loop reached over a bridge from its first
    // point: each loop is drawn on its own, the inner one first.
    const P holed = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {0, 0},
                     {20, 20}, {20, 80}, {80, 80}, {80, 20}, {20, 20}, {0, 0}};
    struct Case
    {
        const char* name;
        Shapes pict;
        // The size word counts itself, the 8-byte bounds and 4 bytes per point. The hand-written
        // 18 is 2 + 8 + 2 * 4, and 10 means bounds without points, which is valid and draws
        // nothing.
        const char* calls;
    } cases[] = {
        {"framePoly closed", Shapes().poly(0x70, square), "Polygon {(10,10) (50,10) (50,50) (10,50) (10,10)}\n"},
        {"framePoly open", Shapes().poly(0x70, {{0, 0}, {10, 0}, {10, 10}}), "Polyline {(0,0) (10,0) (10,10)}\n"},
        {"paintPoly", Shapes().poly(0x71, square), "Polygon {(10,10) (50,10) (50,50) (10,50) (10,10)}\n"},
        {"paintPoly with a hole",
         Shapes().poly(0x71, holed),
         "Polygon {(20,20) (20,80) (80,80) (80,20) (20,20)}\nPolygon {(0,0) (100,0) (100,100) (0,100) (0,0) (0,0)}\n"},
        // A loop closed by a doubled first point, then a bridge out and back.
        {"paintPoly with a doubled first point",
         Shapes().poly(0x71, {{0, 0}, {20, 0}, {40, 0}, {40, 20}, {40, 40}, {20, 40}, {0, 40}, {0, 0}, {0, 0},
                              {60, 60}, {90, 60}, {90, 90}, {60, 60}}),
         "Polygon {(0,0) (20,0) (40,0) (40,20) (40,40) (20,40) (0,40) (0,0)}\n"
         "Polygon {(60,60) (90,60) (90,90) (60,60)}\n"},
        {"under an empty clip", Shapes().clip(0, 0, 0, 0).poly(0x71, square), ""},
        {"outside the clip", Shapes().clip(100, 100, 150, 150).u8(0x71).u16(18).rect(0, 0, 20, 20).u16(0).u16(0).u16(5).u16(5),
         ""},
        {"no points", Shapes().u8(0x71).u16(10).rect(0, 0, 20, 20), ""},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.pict.play({"Polygon", "Polyline"}), c.calls) << c.name;
}

// Size fields that do not fit the data end the picture with 6002 at once.
TEST(PictShapes, MalformedPolygons)
{
    // The smallest size is 10, so 0 and 2 are too short even for the bounds. The last two are too
    // long: 10 + 4 * 50 promises 50 points where one is written.
    struct Case
    {
        const char* name;
        Shapes pict;
    } cases[] = {
        {"size 0", Shapes().u8(0x71).u16(0)},
        {"size 2", Shapes().u8(0x71).u16(2)},
        {"size 0xFFFF", Shapes().u8(0x71).u16(0xFFFF).rect(0, 0, 10, 10).u16(1).u16(1)},
        {"points beyond the data", Shapes().u8(0x70).u16(10 + 4 * 50).rect(0, 0, 10, 10).u16(1).u16(1)},
    };
    for (Case& c : cases)
    {
        // The error line has to be the whole result, so a polygon drawn from partial data would
        // fail the case as well.
        EXPECT_EQ(c.pict.play({"Polygon", "Polyline"}), "error 6002\n") << c.name;
    }
}

// Pen modes become the line's binary raster operation.
TEST(PictShapes, PenModes)
{
    // The index is the pen mode. Modes 8 to 15 do not simply repeat 0 to 7: mode 1 gives 15 but
    // mode 9 gives 13, and mode 3 gives 12 but mode 11 gives 11.
    const int32_t rops[16] = {13, 15, 7, 12, 4, 3, 10, 15, 13, 13, 7, 11, 4, 2, 10, 13};
    std::vector<std::pair<int32_t, int32_t> > table;
    for (int32_t m = 0; m < 16; ++m)
        table.push_back({m, rops[m]});
    for (int32_t m : {32, 35, 39})
        table.push_back({m, 11});
    // These lie just outside the two ranges tried above, 0 to 15 and 32 to 39, or far beyond them,
    // and take the same operation as mode 0.
    for (int32_t m : {16, 31, 40, 100})
        table.push_back({m, 13});
    for (const auto& t : table)
    {
        Shapes p;
        p.u8(0x08).u16(uint16_t(t.first)).u8(0x20).u16(0).u16(0).u16(10).u16(10);
        // Exactly one rop line is expected, so setting the operation twice for one line would fail
        // too.
        EXPECT_EQ(p.play({"rop"}), "rop " + std::to_string(t.second) + "\n") << "pen mode " << t.first;
    }
}

}  // namespace pict_shapes_test
