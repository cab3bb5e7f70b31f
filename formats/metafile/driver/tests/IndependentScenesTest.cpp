// Ten scenes drawn through the driver, compared with the same scenes drawn
// by an independent renderer (python3-pil and numpy) with tools/imgdiff.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/iPhonePath.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "foundation/base/CsMath.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace independent_scenes_test {

using drivertest::Canvas;

namespace {

// Corners run clockwise on the y-down canvas and the first is not repeated, so a polyline through
// them leaves the left side open.
ChVector<CsPoint<double> > square(double l, double t, double r, double b)
{
    ChVector<CsPoint<double> > v;
    v.push_back(CsPoint<double>(l, t));
    v.push_back(CsPoint<double>(r, t));
    v.push_back(CsPoint<double>(r, b));
    v.push_back(CsPoint<double>(l, b));
    return v;
}

// Premultiplied ARGB pixels, rows from the top.
iPhoneBitmap* bitmap(int w, int h, const std::vector<uint32_t>& px)
{
    // Rows are w * 4 bytes apart and no length is passed, so px must hold at least w * h values.
    // The caller owns the result.
    return new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                            pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), w, h, w * 4));
}

// Fill scenes call this first, so that their edges come from the fill alone and not from an
// outline.
void nullPen(Canvas& c)
{
    c.dc.TakePen(c.driver->CreatePen());
}

} // namespace

TEST(MfiPhoneGdiDeviceDriver, ScenesAgainstAnIndependentRenderer)
{
    pgtest::TempDir dir;
    // The script has to run before the loop, because compareScene reads its reference pictures
    // from the same directory.
    const PythonOutput ref = runPythonScript("formats/metafile/driver/tests/independent_scenes.py", dir.path);
    ASSERT_EQ(ref.status, 0) << ref.out;
    struct Scene
    {
        // Also the file name: "ring" is compared with ring.png, so it must match what the script
        // writes.
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything.
        void (*draw)(Canvas&);
    } scenes[] = {
        {"dashes",
         [](Canvas& c) {
             c.pen(MfGdiPen::PS_DASH, 4, 0x000000);
             // With top equal to bottom the square collapses: the line runs from x 0 to 100 and
             // back over itself, so the dashes of both passes show together.
             c.driver->Polyline(c.dc, square(0, 50, 100, 50));
             c.pen(MfGdiPen::PS_DOT, 4, 0x000000);
             ChVector<CsPoint<double> > line;
             line.push_back(CsPoint<double>(0, 70));
             line.push_back(CsPoint<double>(100, 70));
             c.driver->Polyline(c.dc, line);
         }},
        {"ring",
         [](Canvas& c) {
             nullPen(c);
             c.brush(0xFF0000);
             ChVector<ChVector<CsPoint<double> > > polys;
             polys.push_back(square(10, 10, 90, 90));
             // Both squares turn the same way, so the fill rule decides the middle: even-odd
             // leaves 35 to 65 open, nonzero winding would fill it.
             polys.push_back(square(35, 35, 65, 65));
             c.driver->PolyPolygon(c.dc, polys);
         }},
        {"roundrect",
         [](Canvas& c) {
             nullPen(c);
             c.brush(0x00FF00);
             c.driver->RoundRect(c.dc, 10, 20, 90, 80, 15, 15);
         }},
        {"ellipse",
         [](Canvas& c) {
             nullPen(c);
             c.brush(0x0000FF);
             c.driver->ellipse(c.dc, 10, 20, 90, 80);
         }},
        {"arc",
         [](Canvas& c) {
             c.pen(MfGdiPen::PS_SOLID, 4, 0x000000);
             // The end points lie right and left of the centre (50, 50), so the arc is half a
             // circle of radius 40, and which half appears shows the drawing direction.
             c.driver->Arc(c.dc, 10, 10, 90, 90, 90, 50, 10, 50);
         }},
        {"bezier",
         [](Canvas& c) {
             nullPen(c);
             c.brush(0xFF0000);
             // The figure is recorded between Begin and End and painted afterwards. The curve
             // peaks halfway, at y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30.
             c.dc.m_path->Begin(c.dc);
             c.driver->MoveTo(c.dc, 10, 90);
             c.driver->BezierTo(c.dc, 10, 10, 90, 10, 90, 90);
             CsPoint<double> start;
             c.driver->CloseCurrentPath(c.dc, true, start);
             c.dc.m_path->End(c.dc);
             c.driver->StrokeAndFillPath(c.dc, false, true);
         }},
        {"clipped",
         [](Canvas& c) {
             nullPen(c);
             c.brush(0xFF0000);
             ChVector<CsRect<double> > rs;
             rs.push_back(CsRect<double>(0, 0, 50, 100));
             MfGdiRegion* r = c.driver->CreateRegion(c.dc, rs);
             c.dc.SetClipRegion(*r);
             // The region is the test's own and goes before the polygon is drawn. The polygon
             // spans the canvas, so the clip shows as an edge at x = 50.
             delete r;
             c.driver->Polygon(c.dc, square(0, 0, 100, 100));
         }},
        {"gradient",
         [](Canvas& c) {
             nullPen(c);
             c.dc.TakeBrush(c.driver->CreateLinearGradientBrush(
                 c.dc, CsRect<double>(0, 0, 100, 100), CsColour(0xFF0000u), CsColour(0x0000FFu),
                 MfGdiBrush::WRAP_TILE,
                 CsMatrix2D<double>::rotationMatrix(CsPoint<double>(50, 50), CsMath::degToRad(90)), false,
                 ChVector<CsColour>(), ChVector<double>(), ChVector<double>(), ChVector<double>()));
             c.driver->Polygon(c.dc, square(0, 0, 100, 100));
         }},
        {"texture",
         [](Canvas& c) {
             nullPen(c);
             // Each row is two red and two blue pixels, so tiling gives vertical stripes 2 pixels
             // wide. The bitmap lives until the polygon is drawn.
             std::unique_ptr<iPhoneBitmap> b(bitmap(4, 4, {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                                                           0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                                                           0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                                                           0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}));
             c.dc.TakeBrush(c.driver->CreateTextureBrush(c.dc, *b, true));
             c.driver->Polygon(c.dc, square(0, 0, 100, 100));
         }},
        {"blit",
         [](Canvas& c) {
             // 50 x 50 quadrants: red, green / blue, black.
             std::vector<uint32_t> px(50 * 50);
             for (int y = 0; y < 50; ++y)
                 for (int x = 0; x < 50; ++x)
                     px[y * 50 + x] = y < 25 ? (x < 25 ? 0xFFFF0000u : 0xFF00FF00u)
                                             : (x < 25 ? 0xFF0000FFu : 0xFF000000u);
             std::unique_ptr<iPhoneBitmap> b(bitmap(50, 50, px));
             // Doubles the width and keeps the height, filling the lower half.
             c.driver->StretchBlt(c.dc, 0, 50, 100, 50, *b, 0, 0, 50, 50, 0xCC0020, CsMatrix2D<double>(), 0);
             // Takes just the green quadrant, scaled 3.2 times across and 1.6 down; a source read
             // upside down would give black.
             c.driver->StretchBlt(c.dc, 10, 5, 80, 40, *b, 25, 0, 25, 25, 0xCC0020, CsMatrix2D<double>(), 0);
         }},
    };
    for (const Scene& s : scenes)
    {
        // Each scene gets a fresh canvas, so pens, brushes and clips do not carry over.
        const PythonOutput r = drivertest::compareScene(dir.path, s.name, s.draw);
        EXPECT_EQ(r.status, 0) << s.name << ": " << r.out;
    }
}

}  // namespace independent_scenes_test
