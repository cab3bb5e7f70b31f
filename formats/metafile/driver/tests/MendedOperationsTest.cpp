// Driver operations drawn for metafiles beyond the basic set: pies, chords,
// Bezier segments, pattern blits and hatch brushes, against pictures drawn
// by python3-pil.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <cstdio>

#include "formats/metafile/driver/iPhoneBitmap.h"
#include "platform/graphics/PgImage.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace mended_operations_test {

using drivertest::Canvas;

TEST(MfiPhoneGdiDeviceDriver, MendedOperationsAgainstPil)
{
    pgtest::TempDir dir;
    const PythonOutput ref = runPythonScript("formats/metafile/driver/tests/mended_scenes.py", dir.path);
    ASSERT_EQ(ref.status, 0) << ref.out;
    struct Scene
    {
        std::string name;
        std::function<void(Canvas&)> draw;
    };
    std::vector<Scene> scenes = {
        {"pie",
         [](Canvas& c) {
             c.dc.TakePen(c.driver->CreatePen());
             c.brush(0xFF0000);
             c.driver->Pie(c.dc, 10, 10, 90, 90, 90, 50, 50, 10);
         }},
        {"chord",
         [](Canvas& c) {
             c.dc.TakePen(c.driver->CreatePen());
             c.brush(0x0000FF);
             c.driver->Chord(c.dc, 10, 10, 90, 90, 90, 50, 10, 50);
         }},
        {"bezier",
         [](Canvas& c) {
             c.pen(MfGdiPen::PS_SOLID, 4, 0x000000);
             c.driver->Bezier(c.dc, 10, 90, 10, 10, 90, 10, 90, 90);
         }},
        {"patblt",
         [](Canvas& c) {
             c.brush(0xFF0000);
             c.driver->PatBlt(c.dc, 20, 30, 60, 40, 0x00F00021);
             c.driver->PatBlt(c.dc, 40, 40, 20, 20, 0x00FF0062);
             c.driver->PatBlt(c.dc, 0, 0, 10, 10, 0x00550009); // DSTINVERT: nothing
         }},
    };
    for (int style = 0; style < 6; ++style)
        scenes.push_back({"hatch" + std::to_string(style), [style](Canvas& c) {
                              c.dc.TakePen(c.driver->CreatePen());
                              c.dc.TakeBrush(c.driver->CreateHatchBrush(
                                  CsColour(0x000000u), static_cast<MfGdiBrush::HATCHSTYLE>(style)));
                              c.driver->Rectangle(c.dc, 0, 0, 100, 100);
                          }});
    for (const Scene& s : scenes)
    {
        const PythonOutput r = drivertest::compareScene(dir.path, s.name, s.draw);
        EXPECT_EQ(r.status, 0) << s.name << ": " << r.out;
    }
}

TEST(MfiPhoneGdiDeviceDriver, AngleArcEndsWhereGdiDoes)
{
    Canvas c(100, 100);
    c.pen(MfGdiPen::PS_SOLID, 2, 0x000000);
    CsPoint<double> cp(10, 50);
    c.driver->AngleArc(c.dc, 50, 50, 30, 0, 90, cp);
    EXPECT_NEAR(cp[0], 50, 1e-9);
    EXPECT_NEAR(cp[1], 20, 1e-9); // counter-clockwise on the page: up
    EXPECT_NE(c.at(30, 50) >> 24, 0u); // the joining line
    EXPECT_NE(c.at(71, 29) >> 24, 0u); // on the arc
    EXPECT_EQ(c.at(71, 71) >> 24, 0u);
    EXPECT_TRUE(c.driver->EmittedGraphics());
}

TEST(MfiPhoneGdiDeviceDriver, PaintedRegionsTakeTheContextsBrushTransformAndClip)
{
    // Two units a pixel. The region (5, 5)-(25, 25) and (25, 25)-(40, 40) in
    // logical units, painted with a red brush and a thick blue pen under a
    // clip that leaves out (10, 10)-(15, 15) and everything right of x 35.
    const auto one = [](double l, double t, double r, double b) {
        ChVector<CsRect<double> > rects;
        rects.push_back(CsRect<double>(l, t, r, b));
        return rects;
    };
    Canvas c(100, 100);
    c.dc.m_transform.SetViewTransform(CsMatrix2D<double>(2, 0, 0, -2, 0, 100));
    std::unique_ptr<MfGdiRegion> clip(c.driver->CreateRegion(c.dc, one(0, 0, 35, 50)));
    clip->Exclude(c.dc, CsRect<double>(10, 10, 15, 15));
    c.dc.SetClipRegion(*clip);
    c.pen(MfGdiPen::PS_SOLID, 3, 0x0000FF);
    c.brush(0xFF0000);
    ChVector<CsRect<double> > rects = one(5, 5, 25, 25);
    rects.push_back(CsRect<double>(25, 25, 40, 40));
    std::unique_ptr<MfGdiRegion> region(c.driver->CreateRegion(c.dc, rects));
    region->Paint(c.dc);
    struct Probe
    {
        int x, y;
        uint32_t pixel;
    };
    const Probe probes[] = {
        {12, 12, 0xFFFF0000}, // (6, 6): inside, red
        {48, 48, 0xFFFF0000}, // (24, 24)
        {60, 60, 0xFFFF0000}, // (30, 30): the second rectangle
        {10, 30, 0xFFFF0000}, // (5, 15) on the region's left edge: no outline
        {25, 25, 0x00000000}, // (12.5, 12.5): cut out of the clip
        {74, 74, 0x00000000}, // (37, 37): right of the clip
        {8, 8, 0x00000000},   // (4, 4): outside the region
        {55, 20, 0x00000000}, // (27.5, 10): outside both rectangles
    };
    for (const Probe& p : probes)
        EXPECT_EQ(c.at(p.x, p.y), p.pixel) << p.x << "," << p.y;
    EXPECT_TRUE(c.driver->EmittedGraphics());

    // A null brush paints nothing, whatever the pen.
    Canvas n(40, 40);
    n.pen(MfGdiPen::PS_SOLID, 3, 0x0000FF);
    n.dc.TakeBrush(n.driver->CreateNullBrush());
    std::unique_ptr<MfGdiRegion> box(n.driver->CreateRegion(n.dc, one(5, 5, 35, 35)));
    box->Paint(n.dc);
    EXPECT_EQ(n.at(5, 20), 0u);
    EXPECT_EQ(n.at(20, 20), 0u);
}

TEST(MfiPhoneGdiDeviceDriver, ShapesInAnOpenPathAreItsFigures)
{
    // Each shape drawn while the path is open becomes a closed figure of it
    // and draws nothing by itself; the path filled even-odd afterwards shows
    // each figure, and where two overlap the page.
    struct Case
    {
        const char* name;
        std::function<void(Canvas&)> shape;
        int inX, inY, outX, outY;
    } cases[] = {
        {"rectangle", [](Canvas& c) { c.driver->Rectangle(c.dc, 10, 10, 40, 30); }, 15, 15, 45, 15},
        {"ellipse", [](Canvas& c) { c.driver->ellipse(c.dc, 10, 10, 50, 30); }, 30, 20, 11, 11},
        {"round rectangle", [](Canvas& c) { c.driver->RoundRect(c.dc, 10, 10, 50, 40, 10, 10); }, 30, 12, 11, 11},
        {"pie", [](Canvas& c) { c.driver->Pie(c.dc, 10, 10, 50, 50, 50, 30, 30, 10); }, 40, 20, 20, 40},
        {"arc", [](Canvas& c) { c.driver->Arc(c.dc, 10, 10, 50, 50, 50, 30, 30, 10); }, 42, 19, 47, 35},
        {"polygon", [](Canvas& c) {
             ChVector<CsPoint<double> > p;
             for (const CsPoint<double>& q : {CsPoint<double>(10, 10), CsPoint<double>(50, 10), CsPoint<double>(30, 40)})
                 p.push_back(q);
             c.driver->Polygon(c.dc, p);
         }, 30, 15, 12, 35},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Canvas c(60, 60);
        c.dc.TakePen(c.driver->CreatePen());
        c.brush(0xFF0000);
        c.dc.m_path->Begin(c.dc);
        c.driver->Rectangle(c.dc, 52, 52, 58, 58); // a figure before: not joined to the next
        k.shape(c);
        EXPECT_EQ(c.at(k.inX, k.inY), 0u) << "drawn at once";
        c.dc.m_path->End(c.dc);
        c.brush(0x0000FF);
        c.driver->StrokeAndFillPath(c.dc, false, true);
        EXPECT_EQ(c.at(k.inX, k.inY), 0xFF0000FFu);
        EXPECT_EQ(c.at(k.outX, k.outY), 0u);
        EXPECT_EQ(c.at(55, 55), 0xFF0000FFu);
        EXPECT_EQ(c.at(50, 50), 0u); // no line from the first figure's corner
    }
}

TEST(MfiPhoneGdiDeviceDriver, PathRegionsClipToTheFiguresInside)
{
    // A triangle and a square clip a later fill to their inside (two units a
    // pixel); the square's inner half, covered twice, is out under even-odd
    // filling and in under winding filling.
    for (const bool winding : {false, true})
    {
        SCOPED_TRACE(winding ? "winding" : "alternate");
        Canvas c(100, 100);
        c.dc.m_transform.SetViewTransform(CsMatrix2D<double>(2, 0, 0, -2, 0, 100));
        c.dc.m_polyFillMode = winding ? MfGdiDeviceContext::WINDING : MfGdiDeviceContext::ALTERNATE;
        c.dc.TakePen(c.driver->CreatePen());
        c.dc.m_path->Begin(c.dc);
        ChVector<CsPoint<double> > triangle;
        for (const CsPoint<double>& q : {CsPoint<double>(5, 5), CsPoint<double>(45, 5), CsPoint<double>(5, 45)})
            triangle.push_back(q);
        c.driver->Polygon(c.dc, triangle);
        c.driver->Rectangle(c.dc, 5, 5, 15, 15);
        c.dc.m_path->End(c.dc);
        std::unique_ptr<MfGdiRegion> clip(c.driver->CreateRegion(c.dc, *c.dc.m_path));
        c.dc.SetClipRegion(*clip);
        c.brush(0x00FF00);
        c.driver->Rectangle(c.dc, 0, 0, 50, 50);
        EXPECT_EQ(c.at(40, 40), 0xFF00FF00u);              // (20, 20): in the triangle
        EXPECT_EQ(c.at(70, 70), 0u);                       // (35, 35): past its long side
        EXPECT_EQ(c.at(80, 12), 0xFF00FF00u);              // (40, 6)
        EXPECT_EQ(c.at(20, 20), winding ? 0xFF00FF00u : 0u); // (10, 10): in both figures
        EXPECT_EQ(c.at(4, 4), 0u);                         // (2, 2): outside
    }
}

TEST(MfiPhoneGdiDeviceDriver, AlphaAboveOpaqueIsOpaque)
{
    // Drawing objects hand full opacity over as alpha 256: a brush and a pen
    // of that colour cover what lies beneath, as 255 does; 128 lets half of
    // the white canvas through.
    for (uint16_t alpha : {uint16_t(255), uint16_t(256), uint16_t(0x1FF), uint16_t(128)})
    {
        Canvas c(40, 40);
        CsColour blue(0x0000FFu);
        blue.alpha = alpha;
        CsColour red(0xFF0000u);
        red.alpha = alpha;
        c.dc.TakePen(c.driver->CreatePen(MfGdiPen::PS_SOLID, 4, red, ChVector<double>()));
        c.dc.TakeBrush(c.driver->CreateSolidBrush(blue));
        c.driver->Rectangle(c.dc, 5, 5, 35, 35);
        const uint32_t inside = c.at(20, 20), edge = c.at(4, 20);
        const uint32_t a = alpha > 255 ? 255 : alpha;
        EXPECT_EQ(inside >> 24, a) << alpha;
        EXPECT_EQ(edge >> 24, a) << alpha;
        EXPECT_EQ((inside >> 16) & 0xFF, 0u) << alpha;
        EXPECT_EQ((edge >> 16) & 0xFF, a) << alpha;
    }
}

namespace {

// Whether any pixel inside the box (inclusive) is drawn.
bool inked(Canvas& c, int l, int t, int r, int b)
{
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (c.at(x, y) >> 24)
                return true;
    return false;
}

CsString str(const char* s)
{
    CsString r;
    for (; *s; ++s)
        r.append(static_cast<unsigned short>(*s));
    return r;
}

void font(Canvas& c, int32_t escapement, bool underline = false)
{
    std::unique_ptr<MfGdiFont> f(c.driver->CreateFont(-20, 0, escapement, escapement, 400, false, underline, false, CharSet_ansi,
                                       MfGdiFont::OUT_DEFAULT_PRECIS, 0, MfGdiFont::DEFAULT_QUALITY,
                                       MfGdiFont::DEFAULT_PITCH, MfGdiFont::FF_DONTCARE, str("Liberation Sans"),
                                       CsString(), CsString(), 0, 0, 0, 0, 0, 0));
    c.dc.SetFont(*f);
    c.dc.m_bkMode = MfGdiDeviceContext::TRANSPARENT;
}

// Colours equal within 16 in every channel (smoothing of scaled pictures).
bool near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 16)
            return false;
    return true;
}

} // namespace

TEST(MfiPhoneGdiDeviceDriver, TextOutDrawsOneLineByTheAlignment)
{
    pgtest::useTestFonts();
    const CsString text = str("HHHH");
    {
        // Top-left at the point.
        Canvas c(200, 100);
        font(c, 0);
        c.driver->TextOut(c.dc, 20, 20, text);
        EXPECT_TRUE(inked(c, 20, 20, 80, 40));
        EXPECT_FALSE(inked(c, 0, 0, 199, 18));
        EXPECT_FALSE(inked(c, 0, 0, 18, 99));
        EXPECT_TRUE(c.driver->EmittedGraphics());
    }
    {
        // Right and baseline: the text ends at x and stands on y.
        Canvas c(200, 100);
        font(c, 0);
        c.dc.m_textHorizontalAlign = MfGdiDeviceContext::TA_RIGHT;
        c.dc.m_textVerticalAlign = MfGdiDeviceContext::TA_BASELINE;
        c.dc.m_textColour = CsColour(0xFF0000u);
        c.driver->ExtTextOut(c.dc, 180, 60, text, 0, 0, 0, 0, 0, ChVector<int32_t>());
        EXPECT_TRUE(inked(c, 120, 45, 179, 59));
        EXPECT_FALSE(inked(c, 182, 0, 199, 99));
        EXPECT_FALSE(inked(c, 0, 62, 199, 99));
        EXPECT_FALSE(inked(c, 0, 0, 110, 99));
    }
    {
        // Centred, opaque background: the gap inside the first H takes the
        // background colour.
        Canvas c(200, 100);
        font(c, 0, true);
        c.dc.m_textHorizontalAlign = MfGdiDeviceContext::TA_CENTER;
        c.dc.m_bkMode = MfGdiDeviceContext::OPAQUE;
        c.dc.m_bkColour = CsColour(0x00FF00u);
        c.driver->TextOut(c.dc, 100, 20, text);
        EXPECT_FALSE(inked(c, 0, 0, 60, 99));
        EXPECT_FALSE(inked(c, 140, 0, 199, 99));
        EXPECT_EQ(c.at(100, 30) & 0xFFFFFFu, 0x00FF00u);
        EXPECT_EQ(c.at(100, 30) >> 24, 0xFFu);
    }
    {
        // Escapement 900: the line runs up from the point, its glyphs to the
        // right of it.
        Canvas c(100, 120);
        font(c, 900);
        c.driver->TextOut(c.dc, 40, 110, text);
        EXPECT_TRUE(inked(c, 40, 40, 62, 108));
        EXPECT_FALSE(inked(c, 0, 0, 38, 119));
        EXPECT_FALSE(inked(c, 0, 112, 99, 119));
        EXPECT_FALSE(inked(c, 66, 0, 99, 119));
    }
    // No text: nothing drawn, no failure.
    Canvas c(50, 50);
    font(c, 0);
    c.driver->TextOut(c.dc, 10, 10, CsString());
    EXPECT_FALSE(inked(c, 0, 0, 49, 49));
}

TEST(MfiPhoneGdiDeviceDriver, MaskBltAndPlgBltDrawTheSource)
{
    // 2 x 2: red, blue / green, white.
    const std::vector<uint32_t> px = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu};
    const auto image = [&] {
        return std::unique_ptr<iPhoneBitmap>(
            new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                             pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), 2, 2, 8)));
    };
    const CsMatrix2D<double> identity;
    {
        Canvas c(100, 100);
        std::unique_ptr<iPhoneBitmap> b = image();
        std::unique_ptr<iPhoneBitmap> mask = image();
        c.driver->MaskBlt(c.dc, 20, 20, 40, 40, *b, 0, 0, *mask, 0, 0, 0xCCAA0029u, identity, 0);
        EXPECT_EQ(c.at(25, 25), 0xFFFF0000u);
        EXPECT_EQ(c.at(55, 25), 0xFF0000FFu);
        EXPECT_EQ(c.at(25, 55), 0xFF00FF00u);
        EXPECT_EQ(c.at(10, 10), 0u);
    }
    {
        // A diamond: upper-left corner at the top, upper-right at the right,
        // lower-left at the left.
        Canvas c(100, 100);
        std::unique_ptr<iPhoneBitmap> b = image();
        std::unique_ptr<iPhoneBitmap> mask = image();
        const CsPoint<double> points[3] = {CsPoint<double>(50, 10), CsPoint<double>(90, 50),
                                           CsPoint<double>(10, 50)};
        c.driver->PlgBlt(c.dc, points, *b, 0, 0, 2, 2, *mask, 0, 0, identity, 0);
        EXPECT_TRUE(near(c.at(50, 30), 0xFFFF0000u)) << std::hex << c.at(50, 30);
        EXPECT_TRUE(near(c.at(70, 50), 0xFF0000FFu)) << std::hex << c.at(70, 50);
        EXPECT_TRUE(near(c.at(30, 50), 0xFF00FF00u)) << std::hex << c.at(30, 50);
        EXPECT_TRUE(near(c.at(50, 70), 0xFFFFFFFFu)) << std::hex << c.at(50, 70);
        EXPECT_EQ(c.at(15, 15), 0u);
        EXPECT_EQ(c.at(85, 85), 0u);
        // A flat parallelogram or no points: nothing, no failure.
        const CsPoint<double> flat[3] = {CsPoint<double>(0, 0), CsPoint<double>(10, 10), CsPoint<double>(20, 20)};
        Canvas e(20, 20);
        e.driver->PlgBlt(e.dc, flat, *b, 0, 0, 2, 2, *mask, 0, 0, identity, 0);
        e.driver->PlgBlt(e.dc, nullptr, *b, 0, 0, 2, 2, *mask, 0, 0, identity, 0);
        EXPECT_FALSE(inked(e, 0, 0, 19, 19));
    }
}

}  // namespace mended_operations_test
