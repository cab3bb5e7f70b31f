// The shape renderer's choice by shape type and each drawing's device calls
// on the recording device: simple shapes, rounded corners, lines with
// margins, the default arc, WordArt text runs and picture frames.
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshTextPath.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/EshShapeRenderer.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace esh_shape_renderer_test {

using namespace rendertest;

namespace {

class OnePicture : public EshObjectProvider
{
public:
    OnePicture()
    {
        bitmap.m_width = 400;
        bitmap.m_height = 300;
    }
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t index,
                                              MfGdiRasterBitmap::Orientation o, EshBlipTypeEnums& type) override
    {
        type = EshBlipType_png;
        orientation = o;
        return index == 1 ? &bitmap : nullptr;
    }
    MfGdiRasterBitmap bitmap;
    MfGdiRasterBitmap::Orientation orientation;
};

struct ShapeRun
{
    Device device;
    EshRendererContext ctx{true};
    OnePicture pictures;
    EshShape shape;
    std::unique_ptr<EshGdiLinecap> start, end;
    EshColorScheme scheme;

    explicit ShapeRun(int type, const CsRect<int32_t>& anchor = CsRect<int32_t>(100, 100, 300, 200))
    {
        ctx.m_dc = &device.dc;
        ctx.m_anchor = anchor;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type));
        start.reset(EshGdiObjectFactory::makeLinecap(0, 1, 1, 10));
        end.reset(EshGdiObjectFactory::makeLinecap(0, 1, 1, 10));
    }
    std::string draw(bool withScheme = false)
    {
        EshShapeRenderer renderer(device.driver, pictures);
        if (withScheme)
            renderer.setColorScheme(&scheme);
        renderer.render(shape, ctx, *start, *end, false);
        return device.driver.joined();
    }
};

} // namespace

TEST(EshShapeRenderer, ChoiceByShapeType)
{
    struct Case
    {
        int type;
        std::string expected; // the log, or its first line with a trailing "..."
    } cases[] = {
        {1, "Rectangle 100 100 300 200\n"},
        {3, "ellipse 100 100 300 200\n"},
        // No adjust value: 3601 along y (wider than high): 3601 × 100 ÷ 21600 = 16.
        {2, "RoundRect 100 100 300 200 16 16\n"},
        {4095, ""},
        // An empty own path draws nothing.
        {100, ""},
        {0, ""},
        // A preset drawn through the path renderer.
        {4, "MoveTo 100 150\nLineTo 200 100\nLineTo 300 150\nLineTo 200 200\n..."},
        // A type the library does not have: nothing, no exception.
        {250, ""},
        // WordArt without fill and line.
        {136, ""},
    };
    for (const Case& c : cases)
    {
        ShapeRun run(c.type);
        if (c.type == 136)
        {
            run.shape.getFill().setOn(false);
            run.shape.getStroke().setOn(false);
        }
        const std::string drawn = run.draw();
        if (c.expected.size() > 3 && c.expected.compare(c.expected.size() - 3, 3, "...") == 0)
            EXPECT_EQ(drawn.substr(0, c.expected.size() - 3), c.expected.substr(0, c.expected.size() - 3)) << c.type;
        else
            EXPECT_EQ(drawn, c.expected) << c.type;
    }

    // The rounded rectangle of 1000 × 500 in a 21600 space: 3601 × 500 ÷
    // 21600 = 83; an adjust value of 0 gives a plain rectangle.
    ShapeRun wide(2, CsRect<int32_t>(0, 0, 1000, 500));
    EXPECT_EQ(wide.draw(), "RoundRect 0 0 1000 500 83 83\n");
    ShapeRun square(2, CsRect<int32_t>(0, 0, 1000, 500));
    square.shape.getShapeProperties().setAdj(0, 0);
    EXPECT_EQ(square.draw(), "Rectangle 0 0 1000 500\n");

    // A preset type with its own commands and vertices: drawn from them.
    ShapeRun own(5);
    EshTablePropVal<EshPathCommand>* commands = new EshTablePropVal<EshPathCommand>();
    commands->m_table.push_back(EshPathCommand(EshPathCommand_moveTo, 1));
    commands->m_table.push_back(EshPathCommand(EshPathCommand_lineTo, 1));
    commands->m_table.push_back(EshPathCommand(EshPathCommand_end, 1));
    own.shape.getPath().getTable()->setProperty(EshPath::CommandsId, EshOpt::Complex,
                                                 EshOpt::Value::of<EshPropVal*>(commands));
    EshPathParamTable* params = new EshPathParamTable();
    for (int32_t v : {0, 0, 21600, 21600})
        params->m_table.push_back(EshComputedValue(false, v));
    own.shape.getPath().getTable()->setProperty(EshPath::ParamsId, EshOpt::Complex,
                                                 EshOpt::Value::of<EshPropVal*>(params));
    EXPECT_EQ(own.draw().substr(0, 32), "MoveTo 100 100\nLineTo 300 200\nSt");
}

TEST(EshShapeRenderer, SimpleShapesFillTheirSpaceWhateverItsUnits)
{
    // A rectangle, rounded rectangle or ellipse fills its box in any
    // coordinate space, not only in 0 to 21600: LibreOffice's shapes come
    // in a space of 1/100 mm of their size.
    struct Case
    {
        int type;
        CsRect<int32_t> coord;
        std::string expected;
    } cases[] = {
        {1, {0, 0, 24000, 2500}, "Rectangle 100 100 300 200\n"},
        {1, {-500, 100, 500, 300}, "Rectangle 100 100 300 200\n"},
        {3, {0, 0, 8000, 5000}, "ellipse 100 100 300 200\n"},
        // The corner radius stays 3601 of the space's units: 3601 x 100 / 50000 = 7.
        {2, {0, 0, 100000, 50000}, "RoundRect 100 100 300 200 7 7\n"},
    };
    for (const Case& c : cases)
    {
        ShapeRun run(c.type);
        run.ctx.m_coord = c.coord;
        EXPECT_EQ(run.draw(), c.expected) << c.type;
    }
}

// LibreOffice's .ppt of its own .pptx (data/pptx_shapes.ppt, from
// make_pptx_shapes.py): every shape comes with geoRight and geoBottom 0 beside
// vertices in 1/100 mm. Each is drawn in its box, none skipped for its empty
// coordinate space.
TEST(EshShapeRenderer, ShapesOfAnEmptySpaceDrawFromTheirPath)
{
    NoPictures none;
    TestRenderer renderer(none);
    renderer.setFrame(CsRect<int32_t>(0, 0, 5760, 3240));
    std::vector<std::unique_ptr<EshDrawingTree>> trees;
    const std::vector<Placed> placed =
        renderSlides("formats/officeart/render/tests/data/pptx_shapes.ppt", renderer, trees);
    ASSERT_EQ(placed.size(), 5u);
    for (const Placed& p : placed)
    {
        const EshShapeProperties& props = p.shape->getShapeProperties();
        ASSERT_TRUE(props.isCoordRightSet());
        EXPECT_EQ(props.getCoordRight(), 0);
        EXPECT_TRUE(p.drawn) << "shape type " << props.getShapeType();
    }

    // The title's rectangle (24 x 2.5 cm at 2, 0.8 cm) outlines its anchor.
    Device device;
    EshRendererContext ctx(true);
    ctx.m_dc = &device.dc;
    ctx.m_anchor = placed[0].anchor;
    ctx.m_coord = CsRect<int32_t>(0, 0, 0, 0);
    CsRect<int32_t> box;
    ASSERT_TRUE(EshShapeRenderer::ownPathBounds(*placed[0].shape, ctx, box));
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 24000);
    EXPECT_EQ(box[3], 2500);
}

TEST(EshShapeRenderer, LinesAndArcs)
{
    // A vertical line with margin 4 is drawn 4 units to the left; its start
    // end points up (3π/2).
    ShapeRun vertical(20, CsRect<int32_t>(100, 100, 100, 300));
    vertical.ctx.m_margin = 4;
    EXPECT_EQ(vertical.draw(), "MoveTo 96 100\nLineTo 96 300\n");
    EXPECT_NEAR(vertical.start->getPlacement().second, 3 * 3.14159265358979323846 / 2, 1e-12);
    // With block heads (set-back 48) both ends are pulled in.
    ShapeRun arrows(20, CsRect<int32_t>(0, 0, 400, 0));
    arrows.start.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    arrows.end.reset(EshGdiObjectFactory::makeLinecap(1, 1, 1, 16));
    EXPECT_EQ(arrows.draw(), "MoveTo 48 0\nLineTo 352 0\n");

    // The default arc: a clockwise quarter circle from the top-left to the
    // bottom-right corner around the bottom-left one; the pie is filled
    // before the line is drawn over it (filled after, it hid the line's
    // inner half, which LibreOffice shows).
    ShapeRun arc(19, CsRect<int32_t>(0, 0, 200, 200));
    arc.shape.getFill().setOn(true);
    arc.shape.getStroke().setOn(true);
    const std::string drawn = arc.draw();
    EXPECT_EQ(drawn, "MoveTo 0 200\nLineTo 0 0\nArcTo -200 0 200 400 0 0 200 200 (0,0)\nStrokeAndFillPath 0 1\n"
                     "Arc -200 0 200 400 0 0 200 200\n");
    EXPECT_EQ(arc.device.dc.m_arcDirection, MfGdiDeviceContext::AD_CLOCKWISE);
}

TEST(EshShapeRenderer, WordArt)
{
    ShapeRun run(136);
    run.shape.getFill().setOn(true);
    EshColor red;
    EshColor::rgb(255, 0, 0, red);
    run.shape.getFill().setColor(red);
    run.shape.getFill().setOpacity(0x8000);
    CsString* text = new CsString();
    text->append("Zelvane");
    run.shape.getTextPath().takeString(text);
    run.shape.getTextPath().getTable()->setFixedPointProperty(EshTextPath::SizeId, 18 * 65536 + 32768);
    run.shape.getTextPath().getTable()->setLongProperty(EshTextPath::AlignId, 3);
    EXPECT_EQ(run.draw(true), "CreateCharacterRun 7 152 #80FF0000\n"
                              "CreateParagraphRun 7 1\n"
                              "StartFlow {(100,100,300,200)} {0} {7} {7}\n"
                              "Flow \"Zelvane\"\n"
                              "EndFlow\n");
}

TEST(EshShapeRenderer, PictureFrames)
{
    // Missing picture: a grey box without outline, and the device context
    // keeps the null pen and the grey brush.
    ShapeRun missing(75);
    missing.shape.getImageData().setBlip(7);
    EXPECT_EQ(missing.draw(), "CreatePen 5 0 #FF000000 {}\nCreateSolidBrush #FF808080\nRectangle 100 100 300 200\n");
    EXPECT_TRUE(missing.device.dc.m_pen->isNull());
    EXPECT_EQ(static_cast<rec::RecBrush*>(missing.device.dc.m_brush)->m_colour.red, 128);

    // A frame that names no picture: the rectangle with the pen and brush
    // its own outline and fill chose (none here), no grey box.
    ShapeRun empty(75);
    EXPECT_EQ(empty.draw(), "Rectangle 100 100 300 200\n");

    // A picture cropped by a quarter on the left, over its frame's fill.
    ShapeRun frame(75);
    frame.shape.getImageData().setBlip(1);
    frame.shape.getImageData().setCropLeft(16384);
    EXPECT_EQ(frame.draw(), "CreatePen 5 0 #FF000000 {}\nRectangle 100 100 300 200\n"
                            "StretchBlt 100 100 200 100 bitmap(400x300) 100 0 300 300 13369376 [1 0 0 1 0 0] 0\n");
    // The orientation read from the device transform: the identity of the
    // recording device (y down, no view flip) is three quarter turns,
    // mirrored; a mirrored world turns it back to one quarter, unmirrored.
    EXPECT_EQ(frame.pictures.orientation.Turns(), 3);
    EXPECT_TRUE(frame.pictures.orientation.Mirrored());

    // A host control draws the picture only.
    ShapeRun control(201);
    control.shape.getImageData().setBlip(1);
    control.device.dc.m_transform.SetWorldTransform(CsMatrix2D<double>(-1, 0, 0, 1, 400, 0));
    EXPECT_EQ(control.draw(), "StretchBlt 100 100 200 100 bitmap(400x300) 0 0 400 300 13369376 [1 0 0 1 0 0] 0\n");
    EXPECT_FALSE(control.pictures.orientation.Mirrored());
    EXPECT_EQ(control.pictures.orientation.Turns(), 1);
}

}  // namespace esh_shape_renderer_test
