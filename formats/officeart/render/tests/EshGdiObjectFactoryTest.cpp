// Pens, brushes and line ends made from a shape's line, fill and arrow
// properties, seen through the recording device.
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace esh_gdi_object_factory_test {

using namespace rendertest;

namespace {

EshColor rgb(uint32_t v)
{
    EshColor c;
    EshColor::rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, c);
    return c;
}

// A provider with one picture at blip 1.
class OnePicture : public EshObjectProvider
{
public:
    OnePicture()
    {
        bitmap.m_width = 40;
        bitmap.m_height = 20;
    }
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t index, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums& type) override
    {
        type = blipType;
        return index == 1 ? &bitmap : nullptr;
    }
    MfGdiRasterBitmap bitmap;
    EshBlipTypeEnums blipType = EshBlipType_png;
};

struct BrushRun
{
    std::string log;
    CsColour colour;   // the brush's colour as the recording device keeps it
    CsColour current;  // the context's current fill colour afterwards
    CsPoint<double> origin;
};

BrushRun makeBrush(EshShape& shape, const EshFill* background = nullptr, EshObjectProvider* provider = nullptr)
{
    Device device;
    EshColorScheme scheme;
    OnePicture pictures;
    EshRendererContext ctx(true);
    ctx.m_dc = &device.dc;
    ctx.m_anchor = CsRect<int32_t>(100, 100, 300, 200);
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rect = CsRect<int32_t>(100, 100, 300, 200);
    CsRect<int32_t> view(0, 0, 1000, 500);
    std::unique_ptr<MfGdiBrush> brush(EshGdiObjectFactory::makeBrush(
        device.driver, shape.getFill(), background, shape, scheme, provider ? *provider : pictures, ctx, bounds, view));
    BrushRun run;
    run.log = device.driver.joined();
    if (auto* b = dynamic_cast<rec::RecBrush*>(brush.get()))
        run.colour = b->m_colour;
    run.current = ctx.m_currentFillColour;
    run.origin = device.dc.m_brushOrigin;
    return run;
}

} // namespace

TEST(EshGdiObjectFactory, Pens)
{
    struct Case
    {
        int dash;        // -1: not set
        int cap;         // -1: not set
        int join;        // -1: not set
        int32_t weight;  // -1: not set
        double scale;
        bool line;
        std::string expected;
    } cases[] = {
        // Defaults: solid, flat cap (2 → 0x200), the rectangle's miter join
        // from the library, 9525 EMU → 6 units. A preset dash is a user
        // style of lengths in multiples of the width (dash 7, long dash: 8
        // and 3 widths).
        {-1, -1, -1, -1, 1.0, true, "CreatePen 8704 6 #FF102030 {}"},
        {1, 0, 0, 12700, 1.0, true, "CreatePen 4103 8 #FF102030 {24 8}"},
        {2, -1, 2, 12700, 1.0, true, "CreatePen 519 8 #FF102030 {8 8}"},
        {2, 1, 2, 12700, 1.0, true, "CreatePen 263 8 #FF102030 {8 8}"},
        {5, 2, 1, 12700, 1.0, true, "CreatePen 8711 8 #FF102030 {8 24}"},
        {6, 0, 2, 12700, 1.0, true, "CreatePen 7 8 #FF102030 {32 24}"},
        {7, 0, 2, 12700, 0.5, true, "CreatePen 7 4 #FF102030 {32 12}"},
        {9, 0, 2, 12700, 1.0, true, "CreatePen 7 8 #FF102030 {64 24 8 24}"},
        // A line of no width keeps the device's own pattern of the style.
        {6, 0, 2, 0, 1.0, true, "CreatePen 10 0 #FF102030 {}"},
        {10, 0, 2, 12700, 1.0, true, "CreatePen 7 8 #FF102030 {64 24 8 24 8 24}"},
        {11, 0, 2, 12700, 1.0, true, "CreatePen 0 8 #FF102030 {}"},
        // Scale truncates: 8 × 0.1 → 0; huge weights stay bounded.
        {0, 0, 2, 12700, 0.1, true, "CreatePen 0 0 #FF102030 {}"},
        {0, 0, 2, 2147483647, 1000.0, true, "CreatePen 0 100000 #FF102030 {}"},
        // No line: a null pen in the colour.
        {3, 0, 0, 12700, 1.0, false, "CreatePen 5 0 #FF102030 {}"},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        EshStroke& stroke = shape.getStroke();
        stroke.setOn(c.line);
        if (c.dash >= 0)
            stroke.setPredefDashStyle(c.dash);
        if (c.cap >= 0)
            stroke.setCapStyle(c.cap);
        if (c.join >= 0)
            stroke.setJoinStyle(c.join);
        if (c.weight >= 0)
            stroke.setWeight(c.weight);
        Device device;
        EshColorScheme scheme;
        std::unique_ptr<MfGdiPen> pen(
            EshGdiObjectFactory::makePen(device.driver, stroke, shape, CsColour(0x102030u), scheme, c.scale));
        EXPECT_EQ(device.driver.joined(), c.expected + "\n") << c.dash << " " << c.cap << " " << c.join;
    }

    // The line's own colour with its opacity: 0x10000 keeps alpha 256.
    EshShape shape;
    shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    shape.getStroke().setColor(rgb(0x0000FF));
    shape.getStroke().setOpacity(0x10000);
    Device device;
    EshColorScheme scheme;
    std::unique_ptr<MfGdiPen> pen(EshGdiObjectFactory::makePen(device.driver, shape.getStroke(), shape, scheme, 1.0));
    EXPECT_EQ(static_cast<rec::RecPen*>(pen.get())->m_colour.alpha, 256);
    EXPECT_EQ(static_cast<rec::RecPen*>(pen.get())->m_colour.blue, 255);
    // The library's join for a shape type without a join set: a rounded
    // rectangle and a line.
    for (uint16_t type : {2, 20})
    {
        EshShape s;
        s.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type));
        s.getStroke().setOn(true);
        Device d;
        std::unique_ptr<MfGdiPen> p(EshGdiObjectFactory::makePen(d.driver, s.getStroke(), s, CsColour(0u), scheme, 1));
        const uint32_t join = EshShapeLib::joinStyle(type, EshJoinStyle_round);
        const uint32_t bits = join == 0 ? 0x1000 : join == 1 ? 0x2000 : 0;
        EXPECT_EQ(static_cast<rec::RecPen*>(p.get())->m_style, 0x200u | bits) << type;
    }

    // A dash pattern of its own (16.16 multiples of the width, 8 units
    // here): a user style with the lengths in units, over a preset dash
    // given too; a line of no width, or a dash without its space, stays
    // solid.
    const struct
    {
        std::vector<int32_t> dashes;
        int preset;
        double scale;
        const char* expected;
    } customs[] = {
        {{131072, 65536, 32768, 65536}, -1, 1.0, "CreatePen 8711 8 #FF102030 {16 8 4 8}"},
        {{131072, 65536}, 1, 1.0, "CreatePen 8711 8 #FF102030 {16 8}"},
        {{65536, -5, 98304, 65536, 7}, -1, 1.0, "CreatePen 8711 8 #FF102030 {8 0 12 8}"},
        {{131072, 65536}, -1, 0.25, "CreatePen 8711 2 #FF102030 {4 2}"},
        {{131072, 65536}, -1, 0.0, "CreatePen 8704 0 #FF102030 {}"},
        {{65536}, -1, 1.0, "CreatePen 8704 8 #FF102030 {}"},
    };
    for (const auto& c : customs)
    {
        EshShape s;
        s.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        EshStroke& stroke = s.getStroke();
        stroke.setOn(true);
        stroke.setWeight(12700);
        if (c.preset >= 0)
            stroke.setPredefDashStyle(c.preset);
        EshTablePropVal<int32_t>* table = new EshTablePropVal<int32_t>;
        for (int32_t v : c.dashes)
            table->m_table.push_back(v);
        stroke.takeDashStyle(table);
        Device d;
        std::unique_ptr<MfGdiPen> p(
            EshGdiObjectFactory::makePen(d.driver, stroke, s, CsColour(0x102030u), scheme, c.scale));
        EXPECT_EQ(d.driver.joined(), std::string(c.expected) + "\n") << c.dashes.size() << " " << c.scale;
    }
}

// A texture's tile: its own size in EMU when the fill gives one (fillDztype
// 1), whole device pixels at least; the origins lay a point of the tile on
// a point of the 200 x 100 box at (100, 100); without them a tile is
// centred on the box, as LibreOffice lays out a .ppt's tiles.
TEST(EshGdiObjectFactory, TexturesTileAtTheirSizeFromTheirOrigin)
{
    struct Case
    {
        const char* what;
        int32_t width, height, unit; // EMU; unit -1 not set
        int32_t origin, shapeOrigin; // 16.16, both axes; -1 not set
        const char* expected;
    } cases[] = {
        {"own size, centred", 317500, 158750, 1, 0x8000, 0x8000,
         "CreateTextureBrush bitmap(40x20) 0 [5 0 0 5 100 100] 0 0 0 0"},
        {"picture's size, bottom right", 0, 0, -1, 0x10000, 0x10000,
         "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 60 80] 0 0 0 0"},
        {"size in another unit", 317500, 158750, 0, 0, 0,
         "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 100 100] 0 0 0 0"},
        {"no height", 317500, 0, 1, 0, 0, "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 100 100] 0 0 0 0"},
        {"below a pixel", 1000, 1000, 1, 0, 0, "CreateTextureBrush bitmap(40x20) 0 [0.025 0 0 0.05 100 100] 0 0 0 0"},
        // Without origins a tile (240 x 120) is centred on the box.
        {"no origins", 0, 0, -1, -1, -1, "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 80 90] 0 0 0 0"},
        {"no origins, below a pixel", 1000, 1000, 1, -1, -1,
         "CreateTextureBrush bitmap(40x20) 0 [0.025 0 0 0.05 199.5 149.5] 0 0 0 0"},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        EshFill& fill = shape.getFill();
        fill.setOn(true);
        fill.setFillType(2);
        fill.setBlip(1);
        if (c.width)
            fill.setWidth(c.width);
        if (c.height)
            fill.setHeight(c.height);
        if (c.unit >= 0)
            fill.setUnit(c.unit);
        if (c.origin >= 0)
        {
            fill.setOriginX(c.origin);
            fill.setOriginY(c.origin);
        }
        if (c.shapeOrigin >= 0)
        {
            fill.setShapeOriginX(c.shapeOrigin);
            fill.setShapeOriginY(c.shapeOrigin);
        }
        const BrushRun run = makeBrush(shape);
        EXPECT_NE(run.log.find(c.expected), std::string::npos) << c.what << ": " << run.log;
    }
}

TEST(EshGdiObjectFactory, Brushes)
{
    struct Case
    {
        const char* what;
        int type; // -1: not set
        int32_t opacity; // -1: not set
        int32_t angle;   // raw 16.16; INT32_MIN: not set
        int32_t focus;   // INT32_MIN: not set
        bool stops;
        int32_t focusRight;
        bool filled;
        int blip; // 0 none
        std::string expected; // the last line of the log
    } cases[] = {
        {"solid", 0, -1, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateSolidBrush #FF112233"},
        {"off", 4, -1, INT32_MIN, INT32_MIN, false, 0, false, 0, "CreateNullBrush"},
        {"title shade", 8, -1, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateSolidBrush #FF112233"},
        {"unknown", 12, -1, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateSolidBrush #FF112233"},
        {"opacity half", 0, 0x8000, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateSolidBrush #80112233"},
        {"no picture", 3, -1, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateSolidBrush #FF112233"},
        {"missing picture", 2, -1, INT32_MIN, INT32_MIN, false, 0, true, 7, "CreateSolidBrush #FF112233"},
        // A pattern's tile and a texture's: the picture's pixels at 96 per
        // inch, 6 master units each, a tile centred on the box (no origins).
        // A pattern was laid at one unit a pixel, its tiles too small to see.
        {"pattern", 1, -1, INT32_MIN, INT32_MIN, false, 0, true, 1,
         "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 80 90] 0 0 0 0"},
        {"texture", 2, -1, INT32_MIN, INT32_MIN, false, 0, true, 1,
         "CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 80 90] 0 0 0 0"},
        // 200 × 100 bounds from 40 × 20 pixels: scale 5, shift (20, 20).
        {"picture", 3, -1, INT32_MIN, INT32_MIN, false, 0, true, 1,
         "CreateTextureBrush bitmap(40x20) 0 [5 0 0 5 100 100] 0 0 0 0"},
        // Angle 0 turns by 90° about (200, 150) a span as long as the
        // height; focus 0 flips.
        {"linear 0", 4, -1, 0, 0, false, 0, true, 0,
         "CreateLinearGradientBrush (150,50,250,250) #FF112233 #FF445566 0 [-0 -1 -1 0 350 350] 0 {} {} {} {}"},
        {"linear -90 focus 100", 7, -1, -90 * 65536, 100, false, 0, true, 0,
         "CreateLinearGradientBrush (100,100,300,200) #FF112233 #FF445566 0 [1 0 0 1 0 0] 0 {} {} {} {}"},
        // Turned an eighth about (200, 150), a span of (200 + 100) / sqrt 2.
        {"linear -135 focus 50", 4, -1, -135 * 65536, 50, false, 0, true, 0,
         "CreateLinearGradientBrush (93.934,43.934,306.066,256.066) #FF112233 #FF445566 1 [0.707107 0.707107 -0.707107 0.707107 "
         "164.645 -97.4874] 0 {} {} {} {}"},
        // Axial with a negative angle and focus: the second colour in the
        // middle.
        {"linear -45 focus -50", 4, -1, -45 * 65536, -50, false, 0, true, 0,
         "CreateLinearGradientBrush (93.934,43.934,306.066,256.066) #FF445566 #FF112233 1 [-0.707107 0.707107 0.707107 0.707107 "
         "235.355 -97.4874] 0 {} {} {} {}"},
        // −0.5° becomes 0.
        {"linear -0.5", 4, -1, -32768, 100, false, 0, true, 0,
         "CreateLinearGradientBrush (150,50,250,250) #FF112233 #FF445566 0 [0 1 -1 0 350 -50] 0 {} {} {} {}"},
        // Stops keep their own alphas when the opacity's raw value is 255.
        {"stops 255", 4, 255, -90 * 65536, 100, true, 0, true, 0,
         "CreateLinearGradientBrush (100,100,300,200) #10000001 #20000002 0 [1 0 0 1 0 0] 0 {#10000001 #20000002} "
         "{0.25 1} {} {}"},
        {"stops half", 4, 0x8000, -90 * 65536, 100, true, 0, true, 0,
         "CreateLinearGradientBrush (100,100,300,200) #80000001 #80000002 0 [1 0 0 1 0 0] 0 {#80000001 #80000002} "
         "{0.25 1} {} {}"},
        // Shaded fills are rectangular: the bounds' corners as the boundary.
        // From a point: the fill-to fractions place it, the primary colour
        // there whatever the focus.
        {"centre", 5, -1, INT32_MIN, 0, false, 0x8000, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF112233 (0.5,0) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF445566 #FF112233} {0 1} {} {} 0 0"},
        {"centre focus 100", 5, -1, INT32_MIN, 100, false, 0, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF112233 (0,0) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF445566 #FF112233} {0 1} {} {} 0 0"},
        // The shape's shade: 200 x 100 bounds inset by 50 on every side leave
        // a line half as wide; focus 0, 50 and a negative angle each put the
        // second colour at the centre, two of them the primary one again.
        {"shape", 6, -1, INT32_MIN, 100, false, 0x10000, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF112233 (0.5,0.5) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF445566 #FF112233} {0 1} {} {} 0.5 0"},
        {"shape focus 0", 6, -1, INT32_MIN, 0, false, 0, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF445566 (0.5,0.5) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF112233 #FF445566} {0 1} {} {} 0.5 0"},
        {"shape focus -50", 6, -1, INT32_MIN, -50, false, 0, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF112233 (0.5,0.5) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF445566 #FF112233} {0 1} {} {} 0.5 0"},
        {"shape focus 100 angle -90", 6, -1, -90 * 65536, 100, false, 0, true, 0,
         "CreatePathGradientBrush {(100,100) (300,100) (300,200) (100,200)} #FF445566 (0.5,0.5) {} 0 [1 0 0 1 0 0] 0 "
         "{#FF112233 #FF445566} {0 1} {} {} 0.5 0"},
        {"background without one", 9, -1, INT32_MIN, INT32_MIN, false, 0, true, 0, "CreateNullBrush"},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        EshFill& fill = shape.getFill();
        fill.setOn(c.filled);
        if (c.type >= 0)
            fill.setFillType(c.type);
        fill.setColor(rgb(0x112233));
        fill.setColor2(rgb(0x445566));
        if (c.opacity >= 0)
            fill.setOpacity(c.opacity);
        if (c.angle != INT32_MIN)
            fill.setAngle(c.angle);
        if (c.focus != INT32_MIN)
            fill.setFocus(c.focus);
        if (c.focusRight)
            fill.getTable()->setFixedPointProperty(EshFill::FocusRightId, c.focusRight);
        if (c.blip)
            fill.setBlip(uint32_t(c.blip));
        if (c.stops)
        {
            EshTablePropVal<EshGradientStop>* stops = new EshTablePropVal<EshGradientStop>();
            EshGradientStop s;
            s.m_colour.alpha = 0x10;
            s.m_colour.blue = 1;
            s.m_position = 0.25f;
            stops->m_table.push_back(s);
            s.m_colour.alpha = 0x20;
            s.m_colour.blue = 2;
            s.m_position = 1.0f;
            stops->m_table.push_back(s);
            fill.takeColors(stops);
        }
        const BrushRun run = makeBrush(shape);
        const size_t last = run.log.rfind('\n', run.log.size() - 2);
        const std::string line = run.log.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(line, c.expected + "\n") << c.what;
        if (c.filled)
        {
            EXPECT_EQ(run.current.red, 0x11) << c.what;
        }
    }

    // A round shade (a .pptx circle path) has no boundary: the device draws
    // it radial about the same focus; a copy of the fill keeps it round.
    for (const int type : {5, 6})
    {
        EshShape round;
        round.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        round.getFill().setFillType(type);
        round.getFill().setColor(rgb(0x112233));
        round.getFill().setColor2(rgb(0x445566));
        round.getFill().setFocus(100);
        round.getFill().setRoundShade(true);
        EshShape copied;
        copied.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        copied.getFill().copy(round.getFill());
        EXPECT_TRUE(copied.getFill().isRoundShade());
        const BrushRun run = makeBrush(copied);
        EXPECT_NE(std::string::npos, run.log.find("CreatePathGradientBrush {} #FF112233")) << type << run.log;
    }

    // Full opacity gives alpha 256 on the primary colour.
    EshShape full;
    full.getFill().setOn(true);
    full.getFill().setOpacity(0x10000);
    EXPECT_EQ(makeBrush(full).colour.alpha, 256);

    // A background-type fill shows the host's background fill over the view,
    // whose colour also becomes the context's fill colour.
    EshShape shown;
    shown.getFill().setOn(true);
    shown.getFill().setFillType(9);
    shown.getFill().setColor(rgb(0x010203));
    EshShape host;
    host.getFill().setFillType(2);
    host.getFill().setBlip(1);
    host.getFill().setColor(rgb(0x0A0B0C));
    const BrushRun run = makeBrush(shown, &host.getFill());
    // The host's tile (no origins) is centred on the 1000 x 500 view.
    EXPECT_NE(run.log.find("CreateTextureBrush bitmap(40x20) 0 [6 0 0 6 380 190] 0 0 0 0"), std::string::npos);
    EXPECT_EQ(run.current.red, 0x0A);
    EXPECT_EQ(run.origin[0], 380);

    // A picture fill whose blip is a device-independent bitmap is drawn as
    // a picture too.
    OnePicture dib;
    dib.blipType = EshBlipType_dib;
    EshShape picture;
    picture.getFill().setOn(true);
    picture.getFill().setFillType(3);
    picture.getFill().setBlip(1);
    EXPECT_NE(makeBrush(picture, nullptr, &dib).log.find("CreateTextureBrush"), std::string::npos);

    // A colour that cannot be resolved: the exception passes, nothing leaks.
    EshShape bad;
    bad.getFill().setOn(true);
    bad.getFill().setFillType(5);
    EshColor scheme;
    EshColor::schemeIndex(3, scheme);
    bad.getFill().setColor2(scheme);
    EXPECT_THROW(makeBrush(bad), CsException);

    // Filters.
    struct Filter
    {
        int filter;
        const char* expected;
    } filters[] = {{0, "CreateSolidBrush #FF64C832\n"},
                   {1, "CreateSolidBrush #FF83D35B\n"},
                   {2, "CreateSolidBrush #FFA2DE84\n"},
                   {3, "CreateSolidBrush #FF50A028\n"},
                   {4, "CreateSolidBrush #FF3C781E\n"},
                   {5, ""}};
    for (const Filter& f : filters)
    {
        Device device;
        std::unique_ptr<MfGdiBrush> b(
            EshGdiObjectFactory::makeSolidBrushWithFilter(device.driver, CsColour(0x64C832u), f.filter));
        EXPECT_EQ(device.driver.joined(), f.expected) << f.filter;
        EXPECT_EQ(b == nullptr, f.filter > 4);
    }
}

// A linear shade of a shape turned a quarter or three quarters keeps its
// direction on the page (its angle turns back by the shape's own turn,
// flips counted as the drawing counts them): the brush is that of the
// unturned shape at the shifted angle. Half turns and others keep it.
// A picture fill is laid through the transform the shape's outline is drawn
// with: mirrored and turned with a flipped or rotated shape. Seen as where
// the picture's corner and its sides land (the device's transform at the
// brush's making times the picture's own matrix).
TEST(EshGdiObjectFactory, PictureFillsTurnWithTheShape)
{
    struct Placing : ::RecordingDriver
    {
        CsMatrix2D<double> placed;
        MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& b, bool flag,
                                       CsMatrix2D<double>& m, int32_t cl, int32_t ct, int32_t cr, int32_t cb) override
        {
            placed = dc.m_transform.GetTransformMatrix() * m;
            return ::RecordingDriver::CreateTextureBrush(dc, b, flag, m, cl, ct, cr, cb);
        }
    };
    const CsPoint<double> centre(200, 150);
    const double quarter = std::acos(0.0);
    struct Case
    {
        const char* what;
        CsMatrix2D<double> shape;
        double rotation;
        CsPoint<double> corner, across, down; // the picture's (0, 0), and its x and y steps of a pixel
    } cases[] = {
        {"as it is", CsMatrix2D<double>(), 0, {100, 100}, {5, 0}, {0, 5}},
        {"flipped across", CsMatrix2D<double>::horizontalFlipMatrix(centre), 0, {300, 100}, {-5, 0}, {0, 5}},
        {"flipped upside down", CsMatrix2D<double>::verticalFlipMatrix(centre), 0, {100, 200}, {5, 0}, {0, -5}},
        {"turned a quarter and flipped",
         CsMatrix2D<double>::rotationMatrix(centre, quarter) * CsMatrix2D<double>::horizontalFlipMatrix(centre), 90,
         {250, 250}, {0, -5}, {-5, 0}},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        shape.getFill().setOn(true);
        shape.getFill().setFillType(3);
        shape.getFill().setBlip(1);
        Placing driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        EshColorScheme scheme;
        OnePicture pictures;
        EshRendererContext ctx(true);
        ctx.m_dc = &dc;
        ctx.m_anchor = CsRect<int32_t>(100, 100, 300, 200);
        ctx.m_matrix = c.shape;
        ctx.m_rotation = c.rotation;
        ctx.m_transformed = c.rotation != 0 || c.shape.m00 != 1 || c.shape.m11 != 1;
        CsOrientedBounds<int32_t, double> bounds;
        bounds.m_rect = CsRect<int32_t>(100, 100, 300, 200);
        CsRect<int32_t> view(0, 0, 1000, 500);
        std::unique_ptr<MfGdiBrush> brush(
            EshGdiObjectFactory::makeBrush(driver, shape.getFill(), nullptr, shape, scheme, pictures, ctx, bounds, view));
        const CsMatrix2D<double>& p = driver.placed;
        const CsPoint<double> o = p * CsPoint<double>(0, 0), x = p * CsPoint<double>(1, 0), y = p * CsPoint<double>(0, 1);
        EXPECT_NEAR(o[0], c.corner[0], 1e-6) << c.what;
        EXPECT_NEAR(o[1], c.corner[1], 1e-6) << c.what;
        EXPECT_NEAR(x[0] - o[0], c.across[0], 1e-6) << c.what;
        EXPECT_NEAR(x[1] - o[1], c.across[1], 1e-6) << c.what;
        EXPECT_NEAR(y[0] - o[0], c.down[0], 1e-6) << c.what;
        EXPECT_NEAR(y[1] - o[1], c.down[1], 1e-6) << c.what;
        // The device keeps its own transform.
        EXPECT_TRUE(dc.m_transform.GetTransformMatrix().m00 == 1 && dc.m_transform.GetTransformMatrix().m02 == 0)
            << c.what;
    }
}

TEST(EshGdiObjectFactory, LinearShadesOfQuarterTurnedShapes)
{
    struct Case
    {
        const char* what;
        double rotation;
        bool flipH, flipV;
        int32_t angle, same; // degrees: the shape's, and the unturned shape's drawn alike
    } cases[] = {
        {"a bar turned -90, flipped vertically, shaded -90 (read as 270)", -90, false, true, -90, 0},
        {"turned 90", 90, false, false, 0, 90},
        {"turned 90, flipped both ways", 90, true, true, -45, 45},
        {"turned 270, flipped horizontally", 270, true, false, 0, -270},
        {"half a turn keeps the angle", 180, false, true, -90, -90},
        {"an eighth keeps it", 45, false, false, -90, -90},
    };
    auto brushOf = [](double rotation, bool flipH, bool flipV, int32_t angle) {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        CsOrientedBounds<int32_t, double> b;
        b.m_rect = CsRect<int32_t>(100, 100, 300, 200);
        b.m_rotation = rotation;
        b.m_flipHorizontal = flipH;
        b.m_flipVertical = flipV;
        if (rotation != 0 || flipH || flipV)
            shape.getShapeProperties().setBounds(b);
        EshFill& fill = shape.getFill();
        fill.setOn(true);
        fill.setFillType(7);
        fill.setColor(rgb(0x112233));
        fill.setColor2(rgb(0x445566));
        fill.setAngle(angle * 65536);
        const std::string log = makeBrush(shape).log;
        const size_t at = log.rfind("CreateLinearGradientBrush");
        return at == std::string::npos ? log : log.substr(at);
    };
    for (const Case& c : cases)
        EXPECT_EQ(brushOf(c.rotation, c.flipH, c.flipV, c.angle), brushOf(0, false, false, c.same)) << c.what;
}

TEST(EshGdiObjectFactory, LineEnds)
{
    struct Case
    {
        int type, width, length, lineWidth;
        int32_t setBack;
        std::string head; // drawn at the tip (1000, 500) pointing along +x
    } cases[] = {
        {0, 2, 2, 80, 0, ""},
        // Width 3 counts as 16: medium/medium block 48 × 48.
        {1, 1, 1, 3, 48, "Polygon {(1000,500) (952,476) (952,524)}"},
        {2, 1, 0, 16, 16, "Polygon {(1000,500) (968,476) (984,500) (968,524)}"},
        {2, 2, 2, 16, 48, "Polygon {(1000,500) (920,460) (952,500) (920,540)}"},
        {3, 1, 2, 16, 20, "Polygon {(1040,500) (1000,476) (960,500) (1000,524)}"},
        {4, 1, 2, 16, 26, "ellipse 960 476 1040 524"},
        // An open head: a chevron 1.4 line widths larger each way than the
        // block (48 + 22.4), arms 0.65 line widths thick, the line stopping
        // at its back.
        {5, 1, 1, 16, 70,
         "Polygon {(1000,500) (929.6,464.8) (924.949,474.102) (976.745,500) (924.949,525.898) (929.6,535.2)}"},
        {6, 1, 1, 16, 48, "Polygon {(1000,500) (952,476) (952,524)}"},
        // Classes beyond the tables: clamped to 2, a negative one to 0.
        {1, 9, -3, 16, 32, "Polygon {(1000,500) (968,460) (968,540)}"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<EshGdiLinecap> cap(EshGdiObjectFactory::makeLinecap(c.type, c.width, c.length, c.lineWidth));
        EXPECT_EQ(cap->getSetBack(), c.setBack) << c.type;
        cap->setPlacement(CsPoint<double>(1000, 500), 0);
        cap->setColour(CsColour(0xFF0000u));
        Device device;
        const CsMatrix2D<double> before = device.dc.m_transform.m_world;
        cap->renderSelf(device.driver, device.dc);
        std::string drawn;
        for (const std::string& l : device.driver.log)
            if (l.rfind("Polygon", 0) == 0 || l.rfind("ellipse", 0) == 0)
                drawn = l;
        EXPECT_EQ(drawn, c.head) << c.type;
        if (!c.head.empty())
        {
            EXPECT_NE(device.driver.joined().find("CreateSolidBrush #FFFF0000"), std::string::npos);
        }
        // The caller's context is untouched.
        EXPECT_EQ(device.dc.m_transform.m_world.m00, before.m00);
        EXPECT_EQ(device.dc.m_pen->isNull(), true);
    }
    // The null line end of the factory is classes 1 and 1, width 16.
    std::unique_ptr<EshGdiLinecap> none(EshGdiObjectFactory::makeLinecap(0, 2, 2, 400));
    EXPECT_EQ(none->getLineWidth(), 16);
}

}  // namespace esh_gdi_object_factory_test
