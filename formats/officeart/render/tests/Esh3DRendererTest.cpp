// Extruded shapes: the oblique projection and the turn about the shape's
// centre, the shading of faces, the front faces, the bounds on work, the
// space partition's splits and painting order, and the painted solids
// against an independent depth-buffer picture of the same faces.
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshExtrusion.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/Esh3DRenderer.h"
#include "formats/officeart/render/EshBSPTree.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace esh3_drenderer_test {

using namespace rendertest;

namespace {

typedef CsPoint3D<double> P3;

CsPlanarPolygon<double> face(std::initializer_list<P3> points)
{
    CsPlanarPolygon<double> f;
    for (const P3& p : points)
        f.push_back(p);
    return f;
}

void setLong(EshShape& s, uint16_t id, int32_t v)
{
    s.getExtrusion().getTable()->setLongProperty(id, v);
}

// Gives the shape its own path: commands (type, count) and vertex values in
// the context's coordinate space.
void ownPath(EshShape& shape, std::initializer_list<std::pair<int, int>> commands, const std::vector<int32_t>& values)
{
    shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(0));
    EshTablePropVal<EshPathCommand>* c = new EshTablePropVal<EshPathCommand>();
    for (const auto& cmd : commands)
        c->m_table.push_back(EshPathCommand(static_cast<EshPathCommandTypeEnums>(cmd.first), cmd.second));
    shape.getPath().getTable()->setProperty(EshPath::CommandsId, EshOpt::Complex, EshOpt::Value::of<EshPropVal*>(c));
    EshPathParamTable* v = new EshPathParamTable();
    for (int32_t value : values)
        v->m_table.push_back(EshComputedValue(false, value));
    shape.getPath().getTable()->setProperty(EshPath::ParamsId, EshOpt::Complex, EshOpt::Value::of<EshPropVal*>(v));
}

// One extruded shape over the recording device: anchor (100, 100, 500, 300),
// a solid fill of (200, 100, 50), the preset coordinate space.
struct Solid
{
    Device device;
    EshShape shape;
    EshColorScheme scheme;
    EshRendererContext ctx{true};

    explicit Solid(int type = 1)
    {
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type));
        shape.getExtrusion().getTable()->setBoolProperty(EshExtrusion::OnId, true);
        shape.getFill().setOn(true);
        EshColor colour;
        EshColor::rgb(200, 100, 50, colour);
        shape.getFill().setColor(colour);
        shape.getStroke().setOn(false);
        ctx.m_dc = &device.dc;
        ctx.m_anchor = CsRect<int32_t>(100, 100, 500, 300);
        ctx.m_coord = CsRect<int32_t>(0, 0, 21600, 21600);
    }
    // The drawing calls, one word each.
    std::string calls(Esh3DRenderer& r, MfGdiBrush* brush = nullptr)
    {
        device.driver.log.clear();
        r.render(shape, ctx, brush);
        std::string out;
        for (const std::string& l : device.driver.log)
            if (l.rfind("Create", 0) != 0)
                out += l.substr(0, l.find(' ')) + "\n";
        return out;
    }
};

std::string rgb(const CsColour& c)
{
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

} // namespace

TEST(Esh3DRenderer, ObliqueProjectionAndTurns)
{
    // Defaults: fore depth 0, back depth 288 units, skew -135 degrees at
    // 0.5, no turn: every back point lies 101.8 right of and above its
    // fore point.
    {
        Solid s;
        Esh3DRenderer r(s.device.driver, s.scheme);
        ASSERT_TRUE(r.setUp(s.shape, s.ctx));
        EXPECT_EQ(r.getForeDepth(), 0);
        EXPECT_EQ(r.getBackDepth(), 288);
        const P3 fore = r.project(CsPoint<double>(150, 120), r.getForeDepth());
        const P3 back = r.project(CsPoint<double>(150, 120), r.getBackDepth());
        EXPECT_NEAR(back[0] - fore[0], 101.82, 0.01);
        EXPECT_NEAR(back[1] - fore[1], -101.82, 0.01);
        EXPECT_NEAR(back[2] - fore[2], 288, 1e-9);
        EXPECT_NEAR(r.getFacetTolerance(), 3.662109375, 1e-9);
    }
    // Turns without skew, about the centre (300, 200): rotation X of +30
    // turns by -30 degrees about the horizontal axis (the top goes back);
    // Y of +30 about the vertical axis; angles under 1e-9 turn nothing.
    struct Case
    {
        int32_t x, y;
        P3 in, out;
    } cases[] = {
        {30 << 16, 0, P3(300, 100, 0), P3(300, 200 - 100 * std::cos(M_PI / 6), 50)},
        {0, 30 << 16, P3(400, 200, 0), P3(300 + 100 * std::cos(M_PI / 6), 200, -50)},
        {0, 0, P3(400, 100, 7), P3(400, 100, 7)},
        {90 << 16, 90 << 16, P3(400, 200, 0), P3(300, 100, 0)},
    };
    for (const Case& c : cases)
    {
        Solid s;
        setLong(s.shape, EshExtrusion::SkewAmtId, 0);
        setLong(s.shape, EshExtrusion::RotationAngleXId, c.x);
        setLong(s.shape, EshExtrusion::RotationAngleYId, c.y);
        Esh3DRenderer r(s.device.driver, s.scheme);
        ASSERT_TRUE(r.setUp(s.shape, s.ctx));
        const P3 p = r.getTransform() * c.in;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.out[k], 1e-6) << c.x << " " << c.y << " axis " << k;
    }
    Solid tiny;
    Esh3DRenderer r(tiny.device.driver, tiny.scheme);
    r.rotate(5e-10, -5e-10, tiny.ctx.m_anchor);
    EXPECT_EQ(r.getTransform() * P3(1, 2, 3), P3(1, 2, 3));
}

TEST(Esh3DRenderer, ShadingFromTwoLights)
{
    Solid s;
    Esh3DRenderer r(s.device.driver, s.scheme);
    ASSERT_TRUE(r.setUp(s.shape, s.ctx));
    EXPECT_EQ(rgb(r.getExtrusionColour()), "200 100 50");
    // Head-on (either sense): 0.30518 + 0.57983 x 0.19612 + 0.57983 x
    // (0.19612 + 1) / 2 = 0.7657.
    for (const P3& n : {P3(0, 0, -1), P3(0, 0, 1)})
    {
        CsColour c(0u);
        c.alpha = 77;
        r.getFaceColor(n, c);
        EXPECT_EQ(rgb(c), "153 76 38");
        EXPECT_EQ(c.alpha, 77); // left as the caller set it
    }
    // Facing the first light: 0.30518 + 0.57983 + 0.57983 x (1 - 0.92308) / 2.
    CsColour lit(0u);
    r.getFaceColor(P3(50000, 0, -10000).getUnit(), lit);
    EXPECT_EQ(rgb(lit), "181 90 45");
    // A factor that pushes a component past 255: the colour unshaded.
    Solid bright;
    setLong(bright.shape, EshExtrusion::BrightnessId, 3 << 16);
    Esh3DRenderer b(bright.device.driver, bright.scheme);
    ASSERT_TRUE(b.setUp(bright.shape, bright.ctx));
    CsColour c(0u);
    b.getFaceColor(P3(0, 0, -1), c);
    EXPECT_EQ(rgb(c), "200 100 50");
    // Without a fill, the faces take the line colour; an extrusion colour of
    // its own wins when asked for.
    Solid line;
    line.shape.getFill().setOn(false);
    line.shape.getStroke().setOn(true);
    EshColor blue, green;
    EshColor::rgb(0, 0, 255, blue);
    EshColor::rgb(0, 128, 0, green);
    line.shape.getStroke().setColor(blue);
    Esh3DRenderer l(line.device.driver, line.scheme);
    ASSERT_TRUE(l.setUp(line.shape, line.ctx));
    EXPECT_EQ(rgb(l.getExtrusionColour()), "0 0 255");
    line.shape.getExtrusion().getTable()->setColorProperty(EshExtrusion::ColorId, green);
    line.shape.getExtrusion().getTable()->setBoolProperty(EshExtrusion::UseExtrusionColorId, true);
    ASSERT_TRUE(l.setUp(line.shape, line.ctx));
    EXPECT_EQ(rgb(l.getExtrusionColour()), "0 128 0");
}

TEST(Esh3DRenderer, SideFacesAndFrontFaces)
{
    // A rectangle: four side faces (a convex box never splits), then the
    // front face filled at once; no face is outlined.
    {
        Solid s;
        Esh3DRenderer r(s.device.driver, s.scheme);
        EXPECT_EQ(s.calls(r), "Polygon\nPolygon\nPolygon\nPolygon\nMoveTo\nLineTo\nLineTo\nLineTo\nCloseCurrentPath\n"
                              "StrokeAndFillPath\n");
        EXPECT_EQ(r.getTree().getFaceCount(), 4u);
        ASSERT_EQ(r.getPrimaryFaces().m_count, 1u);
        EXPECT_TRUE(s.device.dc.m_pen->isNull());
        // The front face takes the head-on shade.
        EXPECT_EQ(rgb(static_cast<rec::RecBrush*>(s.device.dc.m_brush)->m_colour), "153 76 38");
    }
    // A brush handed over fills the front face; with a fill opacity and no
    // brush the front face is the unshaded colour with the fill's alpha.
    {
        Solid s;
        Esh3DRenderer r(s.device.driver, s.scheme);
        MfGdiBrush* brush = EshGdiObjectFactory::makeSolidBrush(s.device.driver, CsColour(0x123456u));
        s.calls(r, brush);
        EXPECT_EQ(s.device.dc.m_brush, brush);
        Solid faint;
        faint.shape.getFill().setOpacity(32768);
        Esh3DRenderer f(faint.device.driver, faint.scheme);
        faint.calls(f);
        const CsColour c = static_cast<rec::RecBrush*>(faint.device.dc.m_brush)->m_colour;
        EXPECT_EQ(rgb(c), "200 100 50");
        EXPECT_EQ(c.alpha, 128);
    }
    // Unfilled: side faces only, never the outline; the brush given is
    // released by the renderer.
    {
        Solid s;
        s.shape.getFill().setOn(false);
        s.shape.getStroke().setOn(true);
        Esh3DRenderer r(s.device.driver, s.scheme);
        EXPECT_EQ(s.calls(r, EshGdiObjectFactory::makeSolidBrush(s.device.driver, CsColour(0u))),
                  "Polygon\nPolygon\nPolygon\nPolygon\n");
    }
    // A filled path that ends at its first point with an end command and no
    // close adds no front face; a close does.
    for (int closing : {4, 3})
    {
        Solid s;
        s.ctx.m_coord = CsRect<int32_t>(0, 0, 400, 200);
        ownPath(s.shape, {{2, 1}, {0, 3}, {closing, 1}}, {0, 0, 400, 0, 400, 200, 0, 0});
        Esh3DRenderer r(s.device.driver, s.scheme);
        s.calls(r);
        EXPECT_EQ(r.getTree().getFaceCount(), 3u) << closing;
        EXPECT_EQ(r.getPrimaryFaces().m_count, closing == 4 ? 0u : 1u) << closing;
    }
    // A preset without library geometry draws nothing.
    Solid none(0x0FFF);
    Esh3DRenderer r(none.device.driver, none.scheme);
    EXPECT_EQ(none.calls(r), "");
    // Vertices run out: 1005 passes on, and nothing is left behind.
    Solid cut;
    cut.ctx.m_coord = CsRect<int32_t>(0, 0, 400, 200);
    ownPath(cut.shape, {{2, 1}, {0, 3}, {3, 1}}, {0, 0, 400, 0});
    Esh3DRenderer c(cut.device.driver, cut.scheme);
    try
    {
        cut.calls(c);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 1005);
    }
}

TEST(Esh3DRenderer, WorkFromAFileIsBounded)
{
    // Coincident points (a chord of no length) and a tolerance of 0: every
    // curve still ends after 256 pieces; past 20,000 side faces the rest of
    // the outline is not extruded.
    Solid s;
    s.ctx.m_coord = CsRect<int32_t>(0, 0, 400, 200);
    setLong(s.shape, EshExtrusion::FacetId, 0);
    std::vector<int32_t> values = {0, 0};
    const int curves = 100;
    for (int k = 0; k < curves; ++k)
        for (int32_t v : {k, 200, k + 1, 0, k + 2, 100})
            values.push_back(v);
    for (int32_t v : {7, 7, 7, 7, 7, 7})
        values.push_back(v);
    ownPath(s.shape, {{2, 1}, {1, curves}, {1, 1}, {3, 1}}, values);
    Esh3DRenderer r(s.device.driver, s.scheme);
    s.calls(r);
    EXPECT_EQ(r.getSideFaceCount(), uint32_t(Esh3DRenderer::MaxSideFaces));
}

TEST(EshBSPTree, SplitsAndPaintingOrder)
{
    const CsPlane plane(0, 0, 1, 10); // z = 10; σ < 0 is nearer
    // V0, V1 in front, V2, V3 behind: [V0, V1, P, Q] and [P, V2, V3, Q], Q
    // on the closing edge V3 -> V0.
    {
        const CsPlanarPolygon<double> quad = face({P3(0, 0, 0), P3(10, 0, 0), P3(10, 0, 20), P3(0, 0, 20)});
        EXPECT_EQ(EshBSPTree::compare(plane, quad), 0);
        CsPlanarPolygon<double> front, back;
        EshBSPTree::split(plane, quad, front, back);
        const CsPlanarPolygon<double> f = face({P3(0, 0, 0), P3(10, 0, 0), P3(10, 0, 10), P3(0, 0, 10)});
        const CsPlanarPolygon<double> b = face({P3(10, 0, 10), P3(10, 0, 20), P3(0, 0, 20), P3(0, 0, 10)});
        EXPECT_TRUE(front == f);
        EXPECT_TRUE(back == b);
    }
    // A first vertex on the plane goes to both pieces, first in each.
    {
        const CsPlanarPolygon<double> tri = face({P3(0, 0, 10), P3(10, 0, 0), P3(10, 0, 20)});
        CsPlanarPolygon<double> front, back;
        EshBSPTree::split(plane, tri, front, back);
        ASSERT_GE(front.m_count, 1u);
        ASSERT_GE(back.m_count, 1u);
        EXPECT_EQ(front.m_vector[0], P3(0, 0, 10));
        EXPECT_EQ(back.m_vector[0], P3(0, 0, 10));
    }
    // Classification: in front, behind, in the plane (either sense: in
    // front), within the tolerance of a plane that is not its own: behind.
    const CsPlanarPolygon<double> node = face({P3(0, 0, 10), P3(10, 0, 10), P3(10, 10, 10)});
    struct Case
    {
        const char* what;
        CsPlanarPolygon<double> f;
        int16_t side;
    } cases[] = {
        {"front", face({P3(0, 0, 1), P3(1, 0, 1), P3(1, 1, 2)}), 1},
        {"behind", face({P3(0, 0, 11), P3(1, 0, 11), P3(1, 1, 12)}), -1},
        {"coplanar", face({P3(5, 5, 10), P3(6, 5, 10), P3(6, 6, 10)}), 1},
        {"coplanar reversed", face({P3(6, 6, 10), P3(6, 5, 10), P3(5, 5, 10)}), 1},
        {"nearly", face({P3(0, 0, 10 - 4e-10), P3(0.1, 0, 10 + 4e-10), P3(0.1, 0.1, 10 + 4e-10)}), -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EshBSPTree::compare(node.getPlane(), c.f), c.side) << c.what;
        // Painting: what classifies behind is painted before the node.
        Solid s;
        Esh3DRenderer owner(s.device.driver, s.scheme);
        EshBSPTree tree(owner);
        tree.insert(node);
        tree.insert(c.f);
        std::vector<const char*> order;
        tree.forEachBackToFront([&](const CsPlanarPolygon<double>& p) { order.push_back(p == node ? "node" : "f"); });
        ASSERT_EQ(order.size(), 2u) << c.what;
        EXPECT_STREQ(order[0], c.side == 1 ? "node" : "f") << c.what;
    }
    // Coincident copies paint in insertion order; a straddling face is
    // split into two; a face with no extent is dropped.
    Solid s;
    Esh3DRenderer owner(s.device.driver, s.scheme);
    EshBSPTree tree(owner);
    CsPlanarPolygon<double> a = node, b = node;
    a.push_back(P3(0, 10, 10));
    b.push_back(P3(0, 10, 10 + 1e-12));
    tree.insert(a);
    tree.insert(b);
    std::vector<const CsPlanarPolygon<double>*> order;
    tree.forEachBackToFront([&](const CsPlanarPolygon<double>& p) { order.push_back(&p); });
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1]->m_vector[3][2], 10 + 1e-12);
    tree.insert(face({P3(5, 5, 0), P3(6, 5, 20), P3(6, 6, 20)}));
    tree.insert(face({P3(1, 1, 1), P3(1, 1, 1), P3(1, 1, 1)}));
    EXPECT_EQ(tree.getFaceCount(), 4u);
}

// Painted solids against the depth-buffer picture of the same faces.
TEST(Esh3DRenderer, PaintedFacesMatchADepthBuffer)
{
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-extrusion");
    ASSERT_FALSE(dir.empty());
    const int W = 480, H = 360;
    struct Case
    {
        const char* name;
        int type;
        int32_t rotX, rotY;
    } cases[] = {
        {"box", 1, 0, 0}, {"cylinder", 3, 20 << 16, 0}, {"star", 12, 0, 0},
        {"arrow", 13, -25 * 65536, 35 << 16}, {"bowtie", 0, 10 << 16, -20 * 65536},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
            MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(W - 1, H - 1)));
        ASSERT_TRUE(driver);
        MfGdiDeviceContext dc;
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, H));
        driver->SetViewBox(dc, 0, 0, W, H);
        Solid s(c.type);
        s.ctx.m_dc = &dc;
        s.ctx.m_anchor = CsRect<int32_t>(120, 120, 340, 280);
        if (c.type == 0)
        {
            s.ctx.m_coord = CsRect<int32_t>(0, 0, 220, 160);
            ownPath(s.shape, {{2, 1}, {0, 3}, {3, 1}, {4, 1}}, {0, 0, 220, 160, 220, 0, 0, 160});
        }
        setLong(s.shape, EshExtrusion::RotationAngleXId, c.rotX);
        setLong(s.shape, EshExtrusion::RotationAngleYId, c.rotY);
        Esh3DRenderer r(*driver, s.scheme);
        r.render(s.shape, s.ctx, nullptr);
        ASSERT_GT(r.getTree().getFaceCount(), 3u);
        const std::string faces = dir + "/" + c.name + ".txt";
        {
            std::ofstream out(faces);
            auto dump = [&](const CsPlanarPolygon<double>& f) {
                CsColour colour(0u);
                r.getFaceColor(EshBSPTree::hasExtent(f) ? f.getPlane().getNormal() : P3(1, 1, 1), colour);
                out << colour.red << " " << colour.green << " " << colour.blue;
                for (uint32_t i = 0; i < f.m_count; ++i)
                    out << " " << f.m_vector[i][0] << " " << f.m_vector[i][1] << " " << f.m_vector[i][2];
                out << "\n";
            };
            r.getTree().forEachBackToFront(dump);
            for (uint32_t i = 0; i < r.getPrimaryFaces().m_count; ++i)
                dump(r.getPrimaryFaces().m_vector[i]);
        }
        const std::string ours = dir + "/" + c.name + ".png", theirs = dir + "/" + c.name + "-zbuffer.png";
        ASSERT_TRUE(pg::savePng(*driver->GetContext(), ours));
        const PythonOutput z = runPythonScript("formats/officeart/render/tests/zbuffer_faces.py",
                                               faces + " " + theirs + " " + std::to_string(W) + " " + std::to_string(H));
        ASSERT_EQ(z.status, 0) << z.out;
        const PythonOutput diff = zvtest::imageDiffOutput(theirs + " " + ours + " --mad 4 --within 40 --share 0.98");
        EXPECT_EQ(diff.status, 0) << diff.out;
        std::printf("%s: %s", c.name, diff.out.c_str());
    }
}

TEST(Esh3DRenderer, NeighbouringFacesLeaveNoSeam)
{
    // Inside the painted solid (every pixel within two of it painted) the
    // canvas never shows through by a tenth: smoothing the edges of two faces
    // that meet left a light stripe along each seam of a curved side.
    const int W = 480, H = 360;
    struct Case
    {
        const char* name;
        int type;
        int32_t rotX, rotY;
    } cases[] = {{"cylinder", 3, 20 << 16, 0}, {"turned cylinder", 3, -15 * 65536, 30 << 16}, {"box", 1, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
            MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(W - 1, H - 1)));
        ASSERT_TRUE(driver);
        MfGdiDeviceContext dc;
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, H));
        driver->SetViewBox(dc, 0, 0, W, H);
        Solid s(c.type);
        s.ctx.m_dc = &dc;
        s.ctx.m_anchor = CsRect<int32_t>(120, 120, 340, 280);
        setLong(s.shape, EshExtrusion::RotationAngleXId, c.rotX);
        setLong(s.shape, EshExtrusion::RotationAngleYId, c.rotY);
        Esh3DRenderer r(*driver, s.scheme);
        r.render(s.shape, s.ctx, nullptr);
        const auto alpha = [&](int x, int y) { return driver->GetContext()->pixel(x, y) >> 24; };
        int interior = 0, showing = 0;
        for (int y = 2; y < H - 2; ++y)
            for (int x = 2; x < W - 2; ++x)
            {
                bool inside = true;
                for (int dy = -2; dy <= 2 && inside; ++dy)
                    for (int dx = -2; dx <= 2 && inside; ++dx)
                        inside = alpha(x + dx, y + dy) > 0;
                if (!inside)
                    continue;
                ++interior;
                if (alpha(x, y) < 230)
                    ++showing;
            }
        EXPECT_GT(interior, 20000);
        EXPECT_EQ(showing, 0);
    }
}

// A slide of extruded shapes written by LibreOffice (data/extrusion.ppt from
// data/extrusion.fodp, made by make_extrusion.py): the depth, turns and skew
// that reach the renderer are those the source states.
TEST(Esh3DRenderer, ExtrusionOfAFileMatchesTheSource)
{
    const std::vector<std::vector<std::string>> expected = listSource(
        "formats/officeart/render/tests/fodp_extrusion.py", "formats/officeart/render/tests/data/extrusion.fodp");
    ASSERT_EQ(expected.size(), 5u);
    NoPictures none;
    TestRenderer renderer(none);
    renderer.setFrame(CsRect<int32_t>(0, 0, 6350, 3572));
    std::vector<std::unique_ptr<EshDrawingTree>> trees;
    const std::vector<Placed> placed =
        renderSlides("formats/officeart/render/tests/data/extrusion.ppt", renderer, trees);
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE("shape " + std::to_string(i));
        const std::vector<std::string>& e = expected[i];
        ASSERT_EQ(e.size(), 6u);
        const EshShape& shape = *placed[i].shape;
        ASSERT_TRUE(placed[i].drawn);
        Device device;
        EshColorScheme scheme;
        EshRendererContext ctx(true);
        ctx.m_dc = &device.dc;
        ctx.m_anchor = placed[i].anchor;
        ctx.m_coord = CsRect<int32_t>(0, 0, 21600, 21600);
        Esh3DRenderer r(device.driver, scheme);
        ASSERT_TRUE(r.setUp(shape, ctx));
        EXPECT_NEAR(r.getForeDepth(), std::stod(e[0]), 1.0);
        EXPECT_NEAR(r.getBackDepth(), std::stod(e[1]), 1.0);
        EXPECT_NEAR(r.getRotationX(), std::stod(e[2]) * M_PI / 180, 1e-6);
        EXPECT_NEAR(r.getRotationY(), std::stod(e[3]) * M_PI / 180, 1e-6);
        EXPECT_NEAR(r.getSkewAmount(), std::stod(e[4]) / 100, 1e-6);
        EXPECT_NEAR(r.getSkewAngle(), std::stod(e[5]), 1e-4);
        // The shape reaches the renderer as a solid: side faces, then the
        // filled front.
        r.render(shape, ctx, nullptr);
        EXPECT_GE(r.getSideFaceCount(), 4u);
        EXPECT_EQ(r.getPrimaryFaces().m_count, 1u);
    }
}

}  // namespace esh3_drenderer_test
