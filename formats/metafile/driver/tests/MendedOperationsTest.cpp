// Driver operations drawn for metafiles beyond the basic set: pies, chords,
// Bezier segments, pattern blits and hatch brushes, against pictures drawn
// by python3-pil.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/tests/PgTestSupport.h"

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
