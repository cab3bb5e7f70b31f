// The renderer's entry, context stack and walk: unit conversion, anchor
// placement and point resolution, which objects get a context, what is
// skipped, the background, recovery after a failing shape, and the placement
// of the shapes of a presentation made by LibreOffice compared with an
// independent reading of its source.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/render/EshRenderDrawings.h"
#include "formats/officeart/render/EshRenderVisitor.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace esh_renderer_test {

using namespace rendertest;

namespace {

EshShape* shapeAt(int32_t l, int32_t t, int32_t r, int32_t b)
{
    EshShape* s = new EshShape();
    s->getContentData().getBounds() = CsRect<int32_t>(l, t, r, b);
    return s;
}

EshGroup* groupOf(const CsRect<int32_t>& bounds, const CsRect<int32_t>& coord, double rotation = 0)
{
    EshGroup* g = new EshGroup();
    g->init();
    g->getGroupProperties().setCoordBounds(coord);
    g->getContentData().getBounds() = bounds;
    if (rotation != 0)
    {
        CsOrientedBounds<int32_t, double> b;
        b.m_rect = bounds;
        b.m_rotation = rotation;
        g->getGroupProperties().setBounds(b);
    }
    return g;
}

std::string rectText(const CsRect<int32_t>& r)
{
    return std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " +
           std::to_string(r[3]);
}

// A context whose parent has the given anchor and coordinate space.
EshRendererContext childOf(const CsRect<int32_t>& parentAnchor, const CsRect<int32_t>& parentCoord)
{
    EshRendererContext parent(true);
    parent.m_anchor = parentAnchor;
    parent.m_coord = parentCoord;
    EshRendererContext ctx(true);
    ctx.setParent(parent);
    return ctx;
}

} // namespace

TEST(EshRenderer, ConvertUnits)
{
    struct Case
    {
        int32_t kind, value, expected;
    } cases[] = {
        {0, 914400, 576}, {1, 914400, 576}, {1, -1588, -1}, {0, 1587, 0}, {1, 3175, 2}, {2, 914400, 5}, {2, -7, 5},
        {7, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EshRenderer::convertUnits(c.kind, c.value), c.expected) << c.kind << " " << c.value;
}

TEST(EshRendererContext, AnchorPlacementTurnsAndResolution)
{
    // Bounds in a parent space of 0..1000 mapped onto a parent anchor of
    // 100..600 x 0..250.
    const CsRect<int32_t> pa(100, 0, 600, 250), pc(0, 0, 1000, 1000);
    struct Case
    {
        CsRect<int32_t> bounds;
        double rotation;
        bool flipH, flipV;
        CsRect<int32_t> anchor;
        double accumulated;
    } cases[] = {
        {{0, 0, 1000, 1000}, 0, false, false, {100, 0, 600, 250}, 0},
        {{100, 200, 300, 600}, 0, false, false, {150, 50, 250, 150}, 0},
        // A quarter turn swaps width and height about the centre (200, 100).
        {{100, 200, 300, 600}, 90, false, false, {150, 50, 250, 150}, 90},
        {{0, 0, 400, 160}, 90, false, false, {180, -80, 220, 120}, 90},
        {{0, 0, 400, 160}, 44.9, false, false, {100, 0, 300, 40}, 44.9},
        {{0, 0, 400, 160}, 135, false, false, {100, 0, 300, 40}, 135},
        {{0, 0, 400, 160}, -90, false, false, {180, -80, 220, 120}, -90},
        {{0, 0, 400, 160}, 270, false, false, {180, -80, 220, 120}, 270},
        // One flip negates the angle; two flips keep it.
        {{0, 0, 400, 160}, 30, true, false, {100, 0, 300, 40}, -30},
        {{0, 0, 400, 160}, 30, false, true, {100, 0, 300, 40}, -30},
        {{0, 0, 400, 160}, 30, true, true, {100, 0, 300, 40}, 30},
        {{0, 0, 400, 160}, 60, true, false, {180, -80, 220, 120}, -60},
    };
    for (const Case& c : cases)
    {
        EshRendererContext ctx = childOf(pa, pc);
        CsOrientedBounds<int32_t, double> b;
        b.m_rect = c.bounds;
        b.m_rotation = c.rotation;
        b.m_flipHorizontal = c.flipH;
        b.m_flipVertical = c.flipV;
        ctx.setAnchor(b);
        const std::string where = rectText(c.bounds) + " rot " + std::to_string(c.rotation);
        EXPECT_EQ(rectText(ctx.m_anchor), rectText(c.anchor)) << where;
        EXPECT_DOUBLE_EQ(ctx.m_rotation, c.accumulated) << where;
        EXPECT_EQ(ctx.m_transformed, c.rotation != 0 || c.flipH || c.flipV) << where;
    }

    // Composition: flip vertical, then horizontal, then the rotation, then
    // the parent's matrix. Anchor (0, 0, 200, 100): centre (100, 50).
    EshRendererContext parent(true);
    parent.m_anchor = CsRect<int32_t>(0, 0, 200, 100);
    parent.m_coord = CsRect<int32_t>(0, 0, 200, 100);
    parent.m_matrix = CsMatrix2D<double>::translationMatrix(1000, 0);
    EshRendererContext ctx(true);
    ctx.setParent(parent);
    CsOrientedBounds<int32_t, double> b;
    b.m_rect = CsRect<int32_t>(0, 0, 200, 100);
    b.m_rotation = 90;
    b.m_flipHorizontal = true;
    b.m_flipVertical = true;
    ctx.setAnchor(b);
    // (0, 0): flipped to (200, 100), turned 90 degrees clockwise about the
    // centre to (50, 150), moved by the parent to (1050, 150).
    const CsPoint<double> p = ctx.m_matrix * CsPoint<double>(0, 0);
    EXPECT_NEAR(p[0], 1050, 1e-9);
    EXPECT_NEAR(p[1], 150, 1e-9);
    // The anchor itself is only quarter-turned, never transformed.
    EXPECT_EQ(rectText(ctx.m_anchor), "50 -50 150 150");

    // Centre in whole units, halves truncated toward zero.
    ctx.m_anchor = CsRect<int32_t>(-5, -5, 0, 2);
    EXPECT_EQ(ctx.getCenter()[0], -3);
    EXPECT_EQ(ctx.getCenter()[1], -2);

    // Resolution with and without a margin.
    EshRendererContext r(true);
    r.m_anchor = CsRect<int32_t>(100, 200, 300, 400);
    r.m_coord = CsRect<int32_t>(0, 0, 21600, 21600);
    EXPECT_EQ(r.resolvePoint(CsPoint<int32_t>(10800, 21600))[0], 200);
    EXPECT_EQ(r.resolvePoint(CsPoint<int32_t>(10800, 21600))[1], 400);
    EXPECT_EQ(r.resolvePoint(CsPoint<double>(7, 7))[0], 100); // 100.06 truncated
    EXPECT_EQ(r.resolveXDist(10800), 100);
    r.m_margin = 10;
    EXPECT_EQ(r.resolvePoint(CsPoint<int32_t>(0, 0))[0], 90);
    EXPECT_EQ(r.resolvePoint(CsPoint<int32_t>(21600, 21600))[1], 410);
    EXPECT_EQ(r.resolveYDist(21600), 220);
    CsOrientedBounds<int32_t, double> box;
    r.m_margin = 0;
    r.getBoundingBox(box);
    EXPECT_EQ(rectText(box.m_rect), "100 200 300 400");

    // An empty space maps everything to the start instead of dividing by 0.
    r.m_coord = CsRect<int32_t>(5, 5, 5, 5);
    EXPECT_FALSE(r.hasDrawableCoord());
    EXPECT_EQ(r.resolvePoint(CsPoint<int32_t>(900, 900))[0], 100);
    EXPECT_EQ(r.resolveXDist(900), 0);
}

TEST(EshRenderer, GroupCoordinateRepairAndWalk)
{
    struct Case
    {
        CsRect<int32_t> coord;
        std::string repaired; // the child's anchor tells the repaired space
        bool drawn;
    } cases[] = {
        // (0, 100, 200, 100) becomes (0, 100, 200, 300): the child spanning
        // it fills the group's anchor.
        {{0, 100, 200, 100}, "0 0 1000 1000", true},
        {{50, 0, 50, 80}, "0 0 1000 1000", true},
        // Empty both ways: the group and its members are skipped.
        {{0, 0, 0, 0}, "", false},
    };
    for (const Case& c : cases)
    {
        Node root(new EshContainer(0xF000));
        Node& patriarchContainer = root.add(new EshContainer(0xF003));
        patriarchContainer.add(new EshPatriarch());
        Node& groupContainer = patriarchContainer.add(new EshContainer(0xF003));
        groupContainer.add(groupOf(CsRect<int32_t>(0, 0, 1000, 1000), c.coord));
        CsRect<int32_t> repaired = c.coord;
        if (repaired[1] == repaired[3])
            repaired[3] = repaired[1] + (repaired[2] - repaired[0]);
        if (repaired[0] == repaired[2])
            repaired[2] = repaired[0] + (repaired[3] - repaired[1]);
        groupContainer.add(shapeAt(repaired[0], repaired[1], repaired[2], repaired[3]));

        NoPictures pictures;
        TestRenderer renderer(pictures);
        renderer.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
        Device device;
        RootWalk walk(root);
        renderer.renderRoot(device.driver, device.dc, walk.walk());
        if (!c.drawn)
        {
            ASSERT_EQ(renderer.placed.size(), 1u);
            EXPECT_FALSE(renderer.placed[0].drawn);
            continue;
        }
        ASSERT_EQ(renderer.placed.size(), 1u);
        EXPECT_EQ(rectText(renderer.placed[0].anchor), c.repaired) << rectText(c.coord);
        // Bottom context, group container, shape.
        EXPECT_EQ(renderer.placed[0].depth, 3u);
        EXPECT_EQ(renderer.getContextDepth(), 0u);
    }
}

TEST(EshRenderer, WalkCases)
{
    // root
    //   container without a group: shapes A (hidden, with a child C) and B
    //   group container: two records, then the group (third child), shape D
    //   background with a child shape E
    //   shape defaults, patriarch
    Node root(new EshContainer(0xF000));
    Node& plain = root.add(new EshContainer(0xF003));
    EshShape* a = shapeAt(0, 0, 100, 100);
    a->getShapeProperties().getTable()->setBoolProperty(EshShapeProperties::HiddenId, true);
    Node& aNode = plain.add(a);
    EshShape* c = shapeAt(0, 0, 10, 10);
    aNode.add(c);
    EshShape* b = shapeAt(100, 100, 200, 300);
    plain.add(b);
    Node& grouped = root.add(new EshContainer(0xF003));
    grouped.add(new EshContainer(0xF005));
    grouped.add(new EshContainer(0xF006));
    grouped.add(groupOf(CsRect<int32_t>(500, 500, 700, 600), CsRect<int32_t>(0, 0, 10, 10)));
    EshShape* d = shapeAt(0, 0, 5, 5);
    grouped.add(d);
    Node& background = root.add(new EshBackground());
    EshShape* e = shapeAt(10, 20, 30, 40);
    background.add(e);
    root.add(new EshShapeDefaults());
    root.add(new EshPatriarch());

    NoPictures pictures;
    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
    Device device;
    RootWalk walk(root);
    renderer.renderRoot(device.driver, device.dc, walk.walk());

    std::ostringstream seen;
    for (const Placed& p : renderer.placed)
        seen << (p.shape == a ? "A" : p.shape == b ? "B" : p.shape == c ? "C" : p.shape == d ? "D" : p.shape == e ? "E" : "?")
             << (p.drawn ? "" : "-") << " " << rectText(p.anchor) << " " << p.depth << "\n";
    // A is hidden: not drawn, its child C not walked. B maps through the
    // bottom context (no group, no context). D gets the group's context
    // although the group is the third child. E, under the background met in
    // the walk, is drawn; the background itself is not.
    EXPECT_EQ(seen.str(), "A- 0 0 1000 1000 2\n"
                          "B 100 100 200 300 2\n"
                          "D 500 500 600 550 3\n"
                          "E 10 20 30 40 2\n");
    // The shapes have no geometry of their own: objects are made, nothing
    // is drawn.
    for (const std::string& line : device.driver.log)
        EXPECT_EQ(line.rfind("Create", 0), 0u) << line;
    EXPECT_EQ(renderer.getContextDepth(), 0u);

    // The visitor gives each kind its render; every other object walks on.
    NullEshChildrenIteratorCreator creator;
    EshShapeDefaults defaults;
    EshPatriarch patriarch;
    EshContainer container(0xF003);
    EXPECT_TRUE(renderer.delegateRendering(defaults, creator));
    EXPECT_TRUE(renderer.delegateRendering(patriarch, creator));
    EXPECT_TRUE(renderer.delegateRendering(container, creator));
    // Outside a render the top context is missing.
    EshShape lone;
    try
    {
        renderer.delegateRendering(lone, creator);
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& ex)
    {
        EXPECT_EQ(ex.m_code, 1000);
    }
    EXPECT_THROW(renderer.currentAnchor(), CsException);
}

TEST(EshRenderer, DeepNestingStopsAndShapesFillTheirParent)
{
    // 70 nested group containers, a shape in the innermost one: nothing below
    // the 64th level is drawn.
    Node root(new EshContainer(0xF000));
    Node* level = &root;
    for (int i = 0; i < 70; ++i)
    {
        level = &level->add(new EshContainer(0xF003));
        level->add(groupOf(CsRect<int32_t>(0, 0, 100, 100), CsRect<int32_t>(0, 0, 100, 100)));
    }
    level->add(shapeAt(0, 0, 10, 10));
    // A shape without bounds fills its parent; with rotation 0 set it is
    // placed at (0, 0, 0, 0) of the parent space.
    EshShape* fills = new EshShape();
    root.add(fills);
    EshShape* placedAtZero = new EshShape();
    CsOrientedBounds<int32_t, double> zero;
    placedAtZero->getShapeProperties().setBounds(zero);
    root.add(placedAtZero);

    NoPictures pictures;
    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(100, 100, 300, 200));
    Device device;
    RootWalk walk(root);
    renderer.renderRoot(device.driver, device.dc, walk.walk());
    ASSERT_EQ(renderer.placed.size(), 2u);
    EXPECT_EQ(renderer.placed[0].shape, fills);
    EXPECT_EQ(rectText(renderer.placed[0].anchor), "100 100 300 200");
    EXPECT_EQ(rectText(renderer.placed[1].anchor), "0 0 0 0");
}

TEST(EshRenderer, BackgroundPaintsWhiteThenKeepsTheLastFill)
{
    NoPictures pictures;
    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(0, 0, 960, 540));
    Device device;
    for (uint32_t colour : {0x112233u, 0x445566u})
    {
        Node holder;
        EshBackground* background = new EshBackground();
        EshColor c;
        EshColor::rgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, c);
        background->getFill().setColor(c);
        Node& node = holder.add(background);
        EshShape* child = shapeAt(2160, 5400, 10800, 21600);
        node.add(child);
        NodeWalk walk(&holder.children, 0);
        renderer.renderBackground(device.driver, device.dc, walk);
        // The temporary rectangle spans the frame; the child is walked in
        // the bottom context, whose space is 0..21600 over the frame.
        ASSERT_EQ(renderer.placed.size(), 2u);
        EXPECT_EQ(rectText(renderer.placed[0].anchor), "0 0 960 540");
        EXPECT_EQ(renderer.placed[0].depth, 1u);
        EXPECT_EQ(rectText(renderer.placed[1].anchor), "96 135 480 540");
        ASSERT_NE(renderer.getBackgroundFill(), nullptr);
        EXPECT_EQ(renderer.getBackgroundFill()->getColor().getBlue(), colour & 0xFF);
        renderer.placed.clear();
    }
    ASSERT_GE(device.driver.log.size(), 2u);
    // The null pen and brush of the first render start, then the white.
    ASSERT_GE(device.driver.log.size(), 4u);
    EXPECT_EQ(device.driver.log[2], "CreateSolidBrush #FFFFFFFF");
    EXPECT_EQ(device.driver.log[3], "Rectangle 0 0 960 540");
    EXPECT_EQ(renderer.getContextDepth(), 0u);
}

TEST(EshRenderer, ColourSchemeKeepsACopy)
{
    struct Scheme : EshHostColorScheme
    {
        CsColour c{0x123456u};
        const CsColour* getSchemeColor(uint16_t index) const override { return index == 0 ? &c : nullptr; }
        EshHostColorScheme* clone() const override { return new Scheme(*this); }
    };
    NoPictures pictures;
    TestRenderer renderer(pictures);
    EXPECT_EQ(renderer.getColorScheme(), nullptr);
    {
        Scheme s;
        renderer.setHostColorScheme(s);
    }
    ASSERT_NE(renderer.getColorScheme(), nullptr);
    EXPECT_EQ(renderer.getColorScheme()->getHostSchemeColor(0).red, 0x12);
    EXPECT_NE(renderer.getColorScheme()->getSystemScheme(), nullptr);
    Scheme other;
    other.c = CsColour(0xABCDEFu);
    EshColorScheme* before = renderer.getColorScheme();
    renderer.setHostColorScheme(other);
    EXPECT_EQ(renderer.getColorScheme(), before);
    EXPECT_EQ(renderer.getColorScheme()->getHostSchemeColor(0).red, 0xAB);
}

TEST(EshRenderer, AFailingShapeLeavesNothingBehind)
{
    auto build = [](Node& root, EshShape*& bad) {
        Node& group = root.add(new EshContainer(0xF003));
        group.add(groupOf(CsRect<int32_t>(0, 0, 500, 500), CsRect<int32_t>(0, 0, 100, 100), 30));
        group.add(shapeAt(0, 0, 50, 50));
        bad = shapeAt(50, 50, 100, 100);
        group.add(bad);
        root.add(shapeAt(600, 600, 700, 700));
    };
    Node good(new EshContainer(0xF000));
    EshShape* unused = nullptr;
    build(good, unused);
    Node failing(new EshContainer(0xF000));
    EshShape* bad = nullptr;
    build(failing, bad);

    auto drawGood = [&](TestRenderer& renderer, Device& device) {
        RootWalk walk(good);
        renderer.renderRoot(device.driver, device.dc, walk.walk());
        std::ostringstream out;
        for (const Placed& p : renderer.placed)
            out << rectText(p.anchor) << " " << p.rotation << " " << p.depth << "\n";
        return out.str() + device.driver.joined();
    };

    NoPictures pictures;
    TestRenderer fresh(pictures);
    fresh.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
    Device freshDevice;
    drawGood(fresh, freshDevice); // makes the renderer's null pen and brush
    fresh.placed.clear();
    freshDevice.driver.log.clear();
    const std::string expected = drawGood(fresh, freshDevice);

    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
    Device device;
    const CsMatrix2D<double> world = device.dc.m_transform.m_world;
    renderer.throwOn = bad;
    RootWalk walk(failing);
    try
    {
        renderer.renderRoot(device.driver, device.dc, walk.walk());
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& ex)
    {
        EXPECT_EQ(ex.m_code, 1009);
    }
    EXPECT_EQ(renderer.throws, 1);
    EXPECT_EQ(renderer.getContextDepth(), 0u);
    EXPECT_EQ(device.dc.m_transform.m_world.m00, world.m00);
    EXPECT_EQ(device.dc.m_transform.m_world.m02, world.m02);
    EXPECT_FALSE(device.dc.m_path->IsOpen());
    renderer.placed.clear();
    device.driver.log.clear();
    EXPECT_EQ(drawGood(renderer, device), expected);
}

TEST(EshRenderer, GroupsPresentationPlacesShapesAsItsSource)
{
    // The placement an independent script reads from the .fodp source.
    const std::string script = sourcePath("formats/officeart/render/tests/fodp_placement.py");
    const std::string fodp = sourcePath("formats/officeart/tests/data/groups.fodp");
    FILE* pipe = popen((std::string(ZV_PYTHON) + " " + script + " " + fodp).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::vector<int>> expected;
    int l, t, r, b;
    while (std::fscanf(pipe, "%d %d %d %d", &l, &t, &r, &b) == 4)
        expected.push_back({l, t, r, b});
    pclose(pipe);
    ASSERT_EQ(expected.size(), 4u);

    const Bytes file = readFile(sourcePath("formats/officeart/tests/data/groups.ppt"));
    EshDocumentDrawings drawings;
    drawings.read(file.data(), uint32_t(file.size()));
    // The slide's drawing.
    std::vector<Placed> placed;
    NoPictures pictures;
    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
    for (const EshDocumentDrawings::Drawing& d : drawings.drawings)
    {
        if (d.owner != 0x03EE)
            continue;
        EshDrawingTree tree;
        tree.read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
        std::unique_ptr<EshIterator<EshObject>> root(tree.getRootIterator());
        Device device;
        renderer.placed.clear();
        renderer.renderRoot(device.driver, device.dc, *root);
        EXPECT_EQ(renderer.getContextDepth(), 0u);
        placed = renderer.placed;
    }
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(placed[i].anchor[k], expected[i][k], 1) << "shape " << i << " side " << k;
}

TEST(EshRenderer, FixtureDrawingsWalkWithoutError)
{
    for (const char* name : {"groups.ppt", "drawing.ppt", "shapes.xls", "picture.xls", "shape_samples.ppt"})
    {
        const Bytes file = readFile(sourcePath(std::string("formats/officeart/tests/data/") + name));
        EshDocumentDrawings drawings;
        drawings.read(file.data(), uint32_t(file.size()));
        EXPECT_FALSE(drawings.drawings.empty()) << name;
        size_t shapes = 0;
        for (const EshDocumentDrawings::Drawing& d : drawings.drawings)
        {
            EshDrawingTree tree;
            tree.read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
            NoPictures pictures;
            TestRenderer renderer(pictures);
            renderer.setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
            Device device;
            std::unique_ptr<EshIterator<EshObject>> root(tree.getRootIterator());
            try
            {
                renderer.renderRoot(device.driver, device.dc, *root);
                std::unique_ptr<EshIterator<EshObject>> background(tree.find(EshBackground::Type));
                if (!background->isAtEnd())
                    renderer.renderBackground(device.driver, device.dc, *background);
            }
            catch (const CsException& e)
            {
                // One freeform of shape_samples.ppt comes out of the reader
                // with a command table that asks for more points than its
                // vertices hold; the renderer refuses it whole.
                if (std::string(name) != "shape_samples.ppt" || e.m_code != 1005)
                    ADD_FAILURE() << name << " drawing at " << d.offset << ": error " << e.m_code;
            }
            EXPECT_EQ(renderer.getContextDepth(), 0u);
            shapes += renderer.placed.size();
        }
        EXPECT_GT(shapes, 0u) << name;
    }
}

TEST(EshRenderer, DamagedInputEndsWithACode)
{
    // One drawing of the presentation as a record tree, and a whole workbook,
    // cut short and with a byte patched at several places.
    const Bytes ppt = readFile(sourcePath("formats/officeart/tests/data/groups.ppt"));
    EshDocumentDrawings drawings;
    drawings.read(ppt.data(), uint32_t(ppt.size()));
    const EshDocumentDrawings::Drawing& d = drawings.drawings.back();
    EshHeader h;
    h.readBytes(d.bytes->data() + d.offset);
    const Bytes tree(d.bytes->begin() + d.offset, d.bytes->begin() + d.offset + 8 + h.m_dataLength);
    const Bytes xls = readFile(sourcePath("formats/officeart/tests/data/shapes.xls"));
    for (const Bytes* input : {&tree, &xls})
    {
        RecordingDriver driver;
        EXPECT_EQ(EshRenderDrawingsBytes(input->data(), uint32_t(input->size()), driver, CsRect<int32_t>(0, 0, 99, 99)),
                  0);
        for (size_t cut : {size_t(0), size_t(7), input->size() / 3, input->size() - 1})
        {
            Bytes b(input->begin(), input->begin() + cut);
            EXPECT_NO_THROW(EshRenderDrawingsBytes(b.data(), uint32_t(b.size()), driver, CsRect<int32_t>(0, 0, 9, 9)));
        }
        for (size_t at = 0; at < input->size(); at += input->size() / 17 + 1)
        {
            Bytes b(*input);
            b[at] ^= 0xFF;
            EXPECT_NO_THROW(EshRenderDrawingsBytes(b.data(), uint32_t(b.size()), driver, CsRect<int32_t>(0, 0, 9, 9)));
        }
    }
    RecordingDriver driver;
    const unsigned char junk[4] = {1, 2, 3, 4};
    EXPECT_NE(EshRenderDrawingsBytes(junk, 4, driver, CsRect<int32_t>(0, 0, 9, 9)), 0);
}

}  // namespace esh_renderer_test
