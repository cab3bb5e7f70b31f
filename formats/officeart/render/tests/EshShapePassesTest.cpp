// A shape drawn in its passes through the renderer, on the recording device:
// the order of shadow, fill, compound outline and arrowheads; hidden shapes;
// the model left as read; the device state given back after each shape;
// extruded shapes handed whole to the solid renderer; drawings written back
// after drawing as they were before; damaged input ending.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshExtrusion.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshRenderDocument.h"
#include "formats/officeart/render/EshRenderDrawings.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace esh_shape_passes_test {

using namespace rendertest;

namespace {

// The drawing calls of a render (object creation left out).
std::string drawCalls(const RecordingDriver& driver)
{
    std::string out;
    for (const std::string& l : driver.log)
        if (l.rfind("Create", 0) != 0)
            out += l.substr(0, l.find(' ')) + "\n";
    return out;
}

} // namespace

TEST(EshShapePasses, OrderOfPasses)
{
    Node root(new EshContainer(0xF000));
    EshShape* line = new EshShape();
    line->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(20));
    line->getContentData().getBounds() = CsRect<int32_t>(0, 0, 400, 0);
    line->getStroke().setOn(true);
    line->getStroke().setLineStyle(1);          // double
    line->getStroke().setWeight(57150);         // 36 units
    line->getStroke().setEndArrow(1);
    line->getFill().setOn(true);                // a line is never filled
    line->getShadow().getTable()->setBoolProperty(EshShadow::OnId, true);
    root.add(line);
    EshShape* hidden = new EshShape();
    hidden->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    hidden->getContentData().getBounds() = CsRect<int32_t>(0, 0, 10, 10);
    hidden->getShapeProperties().getTable()->setBoolProperty(EshShapeProperties::HiddenId, true);
    root.add(hidden);

    NoPictures pictures;
    TestRenderer renderer(pictures);
    renderer.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
    Device device;
    const CsMatrix2D<double> world = device.dc.m_transform.m_world;
    RootWalk walk(root);
    renderer.renderRoot(device.driver, device.dc, walk.walk());

    // Shadow: the line (placing the heads), two component strokes, the end
    // head (the start has none); then the same for the line itself. The
    // hidden shape draws nothing, not even a shadow.
    EXPECT_EQ(drawCalls(device.driver), "MoveTo\nLineTo\nMoveTo\nLineTo\nMoveTo\nLineTo\nPolygon\n"
                                        "MoveTo\nLineTo\nMoveTo\nLineTo\nMoveTo\nLineTo\nPolygon\n");
    ASSERT_EQ(renderer.placed.size(), 2u);
    EXPECT_TRUE(renderer.placed[0].drawn);
    EXPECT_FALSE(renderer.placed[1].drawn);
    // The model keeps the line's fill; the device its transform.
    EXPECT_TRUE(line->getFill().isOnSet() && line->getFill().getOn());
    EXPECT_EQ(device.dc.m_transform.m_world.m02, world.m02);
    EXPECT_EQ(renderer.getContextDepth(), 0u);
}

TEST(EshShapePasses, DocumentsRenderToBitmaps)
{
    for (const char* name : {"groups.ppt", "drawing.ppt", "shapes.xls", "picture.xls", "shape_samples.ppt"})
    {
        const Bytes file = readFile(sourcePath(std::string("formats/officeart/tests/data/") + name));
        uint32_t drawings = 0, failures = 0;
        const int32_t code = EshRenderDocument(
            file.data(), uint32_t(file.size()), 320, [](double, double) { return new RecordingDriver(); },
            [&](uint32_t, MfGdiIDeviceDriver&, int32_t error) {
                ++drawings;
                failures += error != 0;
            });
        EXPECT_EQ(code, 0) << name;
        EXPECT_GT(drawings, 0u) << name;
        EXPECT_EQ(failures, 0u) << name;
    }
    const unsigned char junk[16] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_NE(EshRenderDocument(junk, sizeof junk, 320, [](double, double) { return new RecordingDriver(); },
                                [](uint32_t, MfGdiIDeviceDriver&, int32_t) {}),
              0);
}

namespace {

// Keeps the colour of the solid brush that fills the path.
class FrontFaceDriver : public ::RecordingDriver
{
public:
    void StrokeAndFillPath(MfGdiDeviceContext& dc, bool stroke, bool fill) override
    {
        // A gradient fill selects a gradient brush, which has no single colour.
        if (const auto* solid = dynamic_cast<const rec::RecBrush*>(dc.m_brush))
            front = solid->m_colour;
        RecordingDriver::StrokeAndFillPath(dc, stroke, fill);
    }
    CsColour front;
};

} // namespace

TEST(EshShapePasses, ExtrudedShapesAreDrawnAsSolids)
{
    // A solid fill (type 0) gives the solid no brush: the front is shaded;
    // a gradient (type 7) hands the fill brush over. Neither the shadow nor
    // the outline of the shape itself is drawn.
    for (int32_t fillType : {0, 7})
    {
        SCOPED_TRACE(fillType);
        Node root(new EshContainer(0xF000));
        EshShape* box = new EshShape();
        box->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        box->getContentData().getBounds() = CsRect<int32_t>(100, 100, 500, 300);
        box->getExtrusion().getTable()->setBoolProperty(EshExtrusion::OnId, true);
        box->getShadow().getTable()->setBoolProperty(EshShadow::OnId, true);
        box->getStroke().setOn(true);
        box->getFill().setOn(true);
        box->getFill().setFillType(fillType);
        EshColor a, b;
        EshColor::rgb(200, 100, 50, a);
        EshColor::rgb(10, 20, 30, b);
        box->getFill().setColor(a);
        box->getFill().setColor2(b);
        root.add(box);

        NoPictures pictures;
        TestRenderer renderer(pictures);
        renderer.setFrame(CsRect<int32_t>(0, 0, 1000, 1000));
        FrontFaceDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        driver.log.clear();
        RootWalk walk(root);
        renderer.renderRoot(driver, dc, walk.walk());
        EXPECT_EQ(drawCalls(driver), "Polygon\nPolygon\nPolygon\nPolygon\nMoveTo\nLineTo\nLineTo\nLineTo\n"
                                     "CloseCurrentPath\nStrokeAndFillPath\n");
        const bool shaded = driver.front.red == 153 && driver.front.green == 76 && driver.front.blue == 38;
        EXPECT_EQ(shaded, fillType == 0);
        EXPECT_EQ(driver.joined().find("CreateLinearGradientBrush") != std::string::npos, fillType == 7);
    }
}

namespace {

// Places shapes and groups as they were read (child anchor or not).
class SameWriter : public EshBinaryWriter
{
public:
    bool isChildShape() override { return child; }
    bool isChildGroup() override { return child; }
    bool child = false;
};

// The drawing as the OfficeArt writer writes it.
Bytes writeBack(const EshDrawingTree& tree)
{
    GrowingStream out;
    SameWriter w;
    w.start(&out);
    for (EshObject* object : tree.objects())
    {
        if (auto* content = dynamic_cast<EshContentBase*>(object))
            w.child = content->getContentData().getSp().isChild();
        w.write(*object);
    }
    w.finish();
    return out.m_bytes;
}

} // namespace

TEST(EshShapePasses, RenderingLeavesTheDrawingAsRead)
{
    // Every drawing of the LibreOffice fixtures, written back after it was
    // drawn, gives the bytes it gave before.
    int drawings = 0;
    for (const char* name : {"slides.ppt", "extrusion.ppt", "fills.ppt", "lines_shadows.ppt", "pictures.ppt"})
    {
        const Bytes file = readFile(sourcePath(std::string("formats/officeart/render/tests/data/") + name));
        EshDocumentDrawings document;
        document.read(file.data(), uint32_t(file.size()));
        for (const EshDocumentDrawings::Drawing& d : document.drawings)
        {
            SCOPED_TRACE(std::string(name) + " drawing at " + std::to_string(d.offset));
            EshDrawingTree tree;
            tree.read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
            const Bytes before = writeBack(tree);
            ASSERT_FALSE(before.empty());
            NoPictures pictures;
            TestRenderer renderer(pictures);
            renderer.setFrame(CsRect<int32_t>(0, 0, 5760, 3240));
            Device device;
            std::unique_ptr<EshIterator<EshObject>> background(tree.find(EshBackground::Type));
            try
            {
                if (!background->isAtEnd())
                    renderer.renderBackground(device.driver, device.dc, *background);
                std::unique_ptr<EshIterator<EshObject>> root(tree.getRootIterator());
                renderer.renderRoot(device.driver, device.dc, *root);
            }
            catch (const CsException&)
            {
                // The free-form arc of pictures.ppt stops its drawing; what
                // was drawn before must still have left the model alone.
            }
            EXPECT_EQ(writeBack(tree), before);
            ++drawings;
        }
    }
    EXPECT_GE(drawings, 20);
}

TEST(EshShapePasses, DamagedInputEnds)
{
    // The drawing seeds of the fuzz targets, whole, cut short and patched,
    // and whole fixtures cut short and patched: each ends with a code or a
    // partial picture (a hang is caught by the test's time limit).
    auto ends = [](const std::function<void()>& draw, const std::string& what) { EXPECT_NO_THROW(draw()) << what; };
    std::vector<std::pair<std::string, Bytes>> trees;
    for (const char* dir : {"fuzz/seeds/officeart_render", "fuzz/seeds/officeart"})
        for (const auto& entry : std::filesystem::directory_iterator(sourcePath(dir)))
            trees.emplace_back(entry.path().filename().string(), readFile(entry.path().string()));
    ASSERT_GE(trees.size(), 10u);
    for (const auto& t : trees)
    {
        const Bytes& input = t.second;
        std::vector<Bytes> variants{input};
        for (size_t cut : {input.size() / 2, input.size() * 9 / 10})
            variants.emplace_back(input.begin(), input.begin() + cut);
        for (size_t at = 8; at < input.size(); at += input.size() / 5 + 1)
        {
            variants.push_back(input);
            variants.back()[at] ^= 0x5A;
        }
        for (const Bytes& v : variants)
            ends(
                [&] {
                    RecordingDriver driver;
                    EshRenderDrawingsBytes(v.data(), uint32_t(v.size()), driver, CsRect<int32_t>(0, 0, 256, 256));
                },
                t.first);
    }
    for (const char* name : {"slides.ppt", "extrusion.ppt"})
    {
        const Bytes file = readFile(sourcePath(std::string("formats/officeart/render/tests/data/") + name));
        std::vector<Bytes> variants;
        for (size_t cut : {file.size() / 4, file.size() - 100})
            variants.emplace_back(file.begin(), file.begin() + cut);
        for (size_t at = 600; at < file.size(); at += 997)
            if (variants.size() < 40)
            {
                variants.push_back(file);
                variants.back()[at] ^= 0xFF;
            }
        for (const Bytes& v : variants)
            ends(
                [&] {
                    EshRenderDocument(
                        v.data(), uint32_t(v.size()), 320, [](double, double) { return new RecordingDriver(); },
                        [](uint32_t, MfGdiIDeviceDriver&, int32_t) {});
                },
                name);
    }
}

}  // namespace esh_shape_passes_test
