// Path rendering on the recording device: line-end set-backs, arcs,
// quadrants, angle ellipses, callouts, sub-path fill and line switches,
// the commands whose values the path table holds without drawing, shading,
// and what a short vertex table does.
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshPathRenderer.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace esh_path_renderer_test {

using namespace rendertest;

namespace {

struct Cmd
{
    uint32_t type;
    uint16_t count;
};

// The recording device, with arcs that end where their end radial points
// (as a real device returns the arc's end).
struct ArcDriver : public RecordingDriver
{
    void ArcTo(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
               int32_t ye, CsPoint<double>* cur) override
    {
        RecordingDriver::ArcTo(dc, l, t, r, b, xs, ys, xe, ye, cur);
        if (cur)
            *cur = CsPoint<double>(xe, ye);
    }
};

struct ArcDevice
{
    ArcDriver driver;
    MfGdiDeviceContext dc;
    ArcDevice()
    {
        dc.Init(driver);
        driver.log.clear();
    }
};

// Draws a custom path whose coordinate space equals the shape rectangle
// (0..1000 both ways), so vertex values are device units.
struct PathRun
{
    ArcDevice device;
    EshGeometryProperties geometry;
    EshRendererContext ctx{true};
    EshShape shape;
    std::unique_ptr<EshGdiLinecap> start, end;

    PathRun(std::initializer_list<Cmd> commands, std::initializer_list<int32_t> values)
    {
        EshTablePropVal<EshPathCommand>* c = new EshTablePropVal<EshPathCommand>();
        for (const Cmd& cmd : commands)
            c->m_table.push_back(EshPathCommand(static_cast<EshPathCommandTypeEnums>(cmd.type), cmd.count));
        geometry.setComplexProperty(EshGeometryProperties::SegmentInfo, c);
        EshPathParamTable* v = new EshPathParamTable();
        for (int32_t value : values)
            v->m_table.push_back(EshComputedValue(false, value));
        geometry.setComplexProperty(EshGeometryProperties::Vertices, v);
        ctx.m_dc = &device.dc;
        ctx.m_anchor = CsRect<int32_t>(0, 0, 1000, 1000);
        ctx.m_coord = CsRect<int32_t>(0, 0, 1000, 1000);
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(0));
        shape.getFill().setOn(true);
        shape.getStroke().setOn(true);
        start.reset(EshGdiObjectFactory::makeLinecap(0, 1, 1, 16));
        end.reset(EshGdiObjectFactory::makeLinecap(0, 1, 1, 16));
    }
    std::string draw(bool callout = false)
    {
        EshPathRenderer renderer(geometry, ctx, device.driver);
        renderer.init();
        renderer.render(shape, *start, *end, callout);
        std::string out;
        for (const std::string& l : device.driver.log)
            if (l.rfind("Create", 0) != 0)
                out += l + "\n";
        return out;
    }
};

double angleOf(const EshGdiLinecap& cap)
{
    return cap.getPlacement().second;
}

const double kPi = 3.14159265358979323846;

} // namespace

TEST(EshPathRenderer, LineEndsSetBack)
{
    // Block heads, medium/medium at width 16: set-back 48.
    PathRun run({{2, 1}, {0, 3}, {4, 1}}, {100, 100, 500, 100, 500, 500, 900, 500});
    run.start.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    run.end.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    EXPECT_EQ(run.draw(), "MoveTo 100 100\n"
                          "MoveTo 148 100\n"
                          "LineTo 500 100\n"
                          "LineTo 500 500\n"
                          "LineTo 852 500\n"
                          "StrokeAndFillPath 1 1\n");
    EXPECT_EQ(run.start->getPlacement().first[0], 100);
    EXPECT_NEAR(angleOf(*run.start), kPi, 1e-12);
    EXPECT_EQ(run.end->getPlacement().first[0], 900);
    EXPECT_NEAR(angleOf(*run.end), 0, 1e-12);

    // Vertical lines: drawn downward the end points down (π/2), upward up.
    for (int down : {1, 0})
    {
        PathRun v({{2, 1}, {0, 1}, {4, 1}}, {300, down ? 100 : 900, 300, down ? 900 : 100});
        v.end.reset(EshGdiObjectFactory::makeLinecap(2, 1, 0, 16));
        v.draw();
        EXPECT_NEAR(angleOf(*v.end), down ? kPi / 2 : 3 * kPi / 2, 1e-12);
    }

    // A curve's end pulled back along the curve; a point outside the grown
    // bounds falls back to P0.
    PathRun curve({{2, 1}, {1, 1}, {4, 1}}, {0, 500, 300, 0, 700, 0, 1000, 500});
    curve.end.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    const std::string drawn = curve.draw();
    int x, y;
    ASSERT_EQ(std::sscanf(drawn.c_str() + drawn.find("BezierTo"), "BezierTo 300 0 700 0 %d %d", &x, &y), 2);
    EXPECT_NEAR(std::hypot(1000 - x, 500 - y), 48, 1.5);
    PathRun far({{2, 1}, {1, 1}, {4, 1}}, {0, 0, 0, 0, 0, 0, 5, 0});
    far.ctx.m_anchor = CsRect<int32_t>(0, 0, 2, 2);
    far.ctx.m_coord = CsRect<int32_t>(0, 0, 2, 2);
    far.end.reset(EshGdiObjectFactory::makeLinecap(1, 2, 2, 400));
    EXPECT_NE(far.draw().find("BezierTo 0 0 0 0 0 0"), std::string::npos);

    // A curve whose points coincide gets no set-back and no undefined
    // numbers: the end stays, pointing along the previous line.
    PathRun flat({{2, 1}, {0, 1}, {1, 1}, {4, 1}}, {0, 0, 0, 400, 0, 400, 0, 400, 0, 400});
    flat.end.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    EXPECT_NE(flat.draw().find("BezierTo 0 400 0 400 0 400"), std::string::npos);
    EXPECT_NEAR(angleOf(*flat.end), kPi / 2, 1e-12);
}

TEST(EshPathRenderer, ArcsQuadrantsAndEllipses)
{
    struct Case
    {
        uint32_t type;
        std::string expected;
    } cases[] = {
        // Arc: new figures, the second joined by a line.
        {9, "MoveTo 200 100\nArcTo 0 0 200 200 200 100 100 0 (0,0)\nLineTo 600 100\n"
            "ArcTo 400 0 600 200 600 100 500 0 (100,0)\nStrokeAndFillPath 1 1\n"},
        // Arc-to with two repetitions begins with a move to the first start.
        {8, "MoveTo 200 100\nArcTo 0 0 200 200 200 100 100 0 (0,0)\n"
            "ArcTo 400 0 600 200 600 100 500 0 (100,0)\nStrokeAndFillPath 1 1\n"},
        {10, "ArcTo 0 0 200 200 200 100 100 0 (0,0)\nArcTo 400 0 600 200 600 100 500 0 (100,0)\n"
             "StrokeAndFillPath 1 1\n"},
    };
    for (const Case& c : cases)
    {
        PathRun run({{c.type, 2}}, {0, 0, 200, 200, 200, 100, 100, 0, 400, 0, 600, 200, 600, 100, 500, 0});
        EXPECT_EQ(run.draw(), c.expected) << c.type;
    }

    // Quadrant x, three repetitions: horizontal, vertical, horizontal first.
    PathRun quads({{2, 1}, {12, 3}, {4, 1}}, {0, 0, 100, 100, 200, 0, 300, 100});
    EXPECT_EQ(quads.draw(), "MoveTo 0 0\n"
                            "ArcTo -100 0 100 200 0 0 100 100 (0,0)\n"
                            "ArcTo 100 0 300 200 100 100 200 0 (100,100)\n"
                            "ArcTo 100 0 300 200 200 0 300 100 (200,0)\n"
                            "StrokeAndFillPath 1 1\n");

    // Angle ellipses: −90° sweeps clockwise; half a degree is no sweep.
    PathRun sweep({{7, 1}, {4, 1}}, {500, 500, 100, 100, 0, -90 * 65536});
    EXPECT_EQ(sweep.draw(), "MoveTo 600 500\nArcTo 400 400 600 600 600 500 500 600 (500,600)\nStrokeAndFillPath 1 1\n");
    EXPECT_EQ(sweep.device.dc.m_arcDirection, MfGdiDeviceContext::AD_CLOCKWISE);
    PathRun half({{7, 1}, {4, 1}}, {500, 500, 100, 100, 0, 32768});
    EXPECT_EQ(half.draw(), "MoveTo 600 500\nArcTo 400 400 600 600 600 500 600 500 (600,500)\nStrokeAndFillPath 1 1\n");
    EXPECT_EQ(half.device.dc.m_arcDirection, MfGdiDeviceContext::AD_COUNTERCLOCKWISE);
    // An empty geometry width gives radius 0: a line, not an arc.
    PathRun flat({{7, 1}, {4, 1}}, {500, 500, 100, 100, 0, 90 * 65536});
    flat.ctx.m_coord = CsRect<int32_t>(0, 0, 0, 1000);
    EXPECT_EQ(flat.draw().find("ArcTo"), std::string::npos);
}

TEST(EshPathRenderer, SubPathsAndCallouts)
{
    // Fill off applies to its own sub-path only.
    PathRun twice({{2, 1}, {0, 1}, {15, 1}, {4, 1}, {2, 1}, {0, 1}, {4, 1}}, {0, 0, 10, 10, 20, 20, 30, 30});
    EXPECT_EQ(twice.draw(), "MoveTo 0 0\nLineTo 10 10\nStrokeAndFillPath 1 0\nMoveTo 20 20\nLineTo 30 30\n"
                            "StrokeAndFillPath 1 1\n");
    // An open path is ended and drawn after the last command.
    PathRun open({{2, 1}, {0, 1}, {16, 1}}, {0, 0, 10, 10});
    EXPECT_EQ(open.draw(), "MoveTo 0 0\nLineTo 10 10\nStrokeAndFillPath 0 1\n");

    // A callout drawn with the flag: 12 commands leave out two sub-paths,
    // 11 only one.
    for (int commands : {11, 12})
    {
        std::vector<Cmd> list;
        std::vector<int32_t> values;
        for (int k = 0; k < 4; ++k)
        {
            list.push_back({2, 1});
            list.push_back({0, 1});
            list.push_back({4, 1});
            for (int32_t v : {k * 10, 0, k * 10, 5})
                values.push_back(v);
        }
        list.resize(size_t(commands));
        PathRun run({}, {});
        EshTablePropVal<EshPathCommand>* c = new EshTablePropVal<EshPathCommand>();
        for (const Cmd& cmd : list)
            c->m_table.push_back(EshPathCommand(static_cast<EshPathCommandTypeEnums>(cmd.type), cmd.count));
        run.geometry.setComplexProperty(EshGeometryProperties::SegmentInfo, c);
        EshPathParamTable* v = new EshPathParamTable();
        for (int32_t value : values)
            v->m_table.push_back(EshComputedValue(false, value));
        run.geometry.setComplexProperty(EshGeometryProperties::Vertices, v);
        run.shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(41));
        const std::string drawn = run.draw(true);
        EXPECT_EQ(drawn.find("MoveTo 0 0"), std::string::npos) << commands;
        EXPECT_EQ(drawn.find("MoveTo 10 0") == std::string::npos, commands == 12) << commands;
        EXPECT_NE(drawn.find("MoveTo 20 0"), std::string::npos) << commands;
    }
}

TEST(EshPathRenderer, CommandsThatOnlyHoldValues)
{
    // Quadratic curves take one point per repetition: control and end
    // pairs raised to cubics, a lone point a line. Commands 26 to 28 take
    // 2, 2 and 6 values and draw nothing; the line after them reads its own
    // point.
    PathRun run({{2, 1}, {14, 3}, {26, 1}, {27, 1}, {28, 1}, {0, 1}, {4, 1}},
                {0, 0, 300, 300, 600, 0, 700, 50, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 800, 800});
    EXPECT_EQ(run.draw(), "MoveTo 0 0\nBezierTo 200 200 400 200 600 0\nLineTo 700 50\nLineTo 800 800\n"
                          "StrokeAndFillPath 1 1\n");

    // More values asked for than the table holds: 1005 before anything is
    // drawn.
    PathRun shortTable({{2, 1}, {0, 3}, {4, 1}}, {0, 0, 1, 1, 2, 2});
    EXPECT_THROW(shortTable.draw(), CsException);
    EXPECT_TRUE(shortTable.device.driver.log.empty());
    // A formula argument out of range: 7007 from init.
    PathRun badFormula({{2, 1}, {4, 1}}, {0, 0});
    EshTablePropVal<EshFormula>* f = new EshTablePropVal<EshFormula>();
    EshFormula formula;
    formula.m_args[0] = EshFormulaArgument(2, 12);
    f->m_table.push_back(formula);
    badFormula.geometry.setComplexProperty(EshGeometryProperties::Guides, f);
    EshPathRenderer renderer(badFormula.geometry, badFormula.ctx, badFormula.device.driver);
    try
    {
        renderer.init();
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 7007);
    }
}

TEST(EshPathRenderer, ShadesSwapTheBrush)
{
    // Shade 2 (lighten 153) for the second face, restore, then shade 4 left
    // without a restore: the path gives the brush back at its end.
    PathRun run({{2, 1}, {0, 1}, {4, 1}, {31, 1}, {2, 1}, {0, 1}, {4, 1}, {29, 1}, {33, 1}, {2, 1}, {0, 1}, {4, 1}},
                {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    run.ctx.m_currentFillColour = CsColour(0x64C832u);
    std::unique_ptr<MfGdiBrush> own(run.device.driver.CreateSolidBrush(CsColour(0x010203u)));
    run.device.dc.SetBrush(*own);
    run.device.driver.log.clear();
    EshPathRenderer renderer(run.geometry, run.ctx, run.device.driver);
    renderer.init();
    renderer.render(run.shape, *run.start, *run.end, false);
    EXPECT_EQ(run.device.driver.joined(), "MoveTo 0 0\nLineTo 1 1\nStrokeAndFillPath 1 1\n"
                                          "CreateSolidBrush #FFA2DE84\nMoveTo 2 2\nLineTo 3 3\nStrokeAndFillPath 1 1\n"
                                          "CreateSolidBrush #FF3C781E\nMoveTo 4 4\nLineTo 5 5\nStrokeAndFillPath 1 1\n");
    EXPECT_EQ(static_cast<rec::RecBrush*>(run.device.dc.m_brush)->m_colour.blue, 3);
}

}  // namespace esh_path_renderer_test
