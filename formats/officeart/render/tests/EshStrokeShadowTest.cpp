// Compound line components (pens, margins, pass counts) and the shadow
// passes (world transform and colour of each, the brushes and pens drawn
// with) on the recording device.
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/EshShadowHandler.h"
#include "formats/officeart/render/EshShapeRenderer.h"
#include "formats/officeart/render/EshStrokeHandler.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace esh_stroke_shadow_test {

using namespace rendertest;

namespace {

void setLong(EshPropertyGroup& group, uint32_t id, int32_t value)
{
    group.getTable()->setLongProperty(id, value);
}

std::string matrixText(const CsMatrix2D<double>& m)
{
    return rec::mat(m);
}

} // namespace

TEST(EshStrokeHandler, ComponentLines)
{
    struct Case
    {
        int style;
        int32_t weightEmu; // 18 units = 28575 EMU, 36 units = 57150
        std::string expected; // per pass: pen width, margin
    } cases[] = {
        {0, 28575, ""},
        {1, 28575, "6/-6 6/6 "},
        {2, 28575, "10/-4 4/7 "},
        {3, 28575, "4/-7 10/4 "},
        {4, 28575, "3/-7 5/0 3/7 "},
        {1, 57150, "12/-12 12/12 "},
        {2, 57150, "20/-8 8/14 "},
        {3, 57150, "8/-14 20/8 "},
        {4, 57150, "6/-15 10/0 6/15 "},
        // Styles beyond the tables: one line of full width.
        {7, 28575, "18/0 "},
        {-1, 28575, "18/0 "},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        shape.getStroke().setOn(true);
        shape.getStroke().setWeight(c.weightEmu);
        shape.getStroke().setLineStyle(c.style);
        Device device;
        EshColorScheme scheme;
        EshRendererContext ctx(true);
        ctx.m_dc = &device.dc;
        EshStrokeHandler strokes(shape, device.driver, scheme);
        std::string got;
        int passes = 0;
        while (strokes.hasMore() && passes < 10)
        {
            strokes.setUp(ctx);
            ++passes;
            got += std::to_string(static_cast<rec::RecPen*>(device.dc.m_pen)->m_width) + "/" +
                   std::to_string(ctx.m_margin) + " ";
        }
        EXPECT_EQ(got, c.expected) << c.style << " " << c.weightEmu;
        EXPECT_EQ(device.dc.m_miterLimit, passes ? 8.0 : device.dc.m_miterLimit);
    }
    // A shape without a line has no passes.
    EshShape off;
    off.getStroke().setOn(false);
    off.getStroke().setLineStyle(1);
    Device device;
    EshColorScheme scheme;
    EXPECT_FALSE(EshStrokeHandler(off, device.driver, scheme).hasMore());
}

TEST(EshShadowHandler, PassesPerType)
{
    struct Case
    {
        int type; // -1: not set
        double rotation;
        std::vector<std::string> passes; // world matrix and pass colour, in order
    } cases[] = {
        // Offset 25400 EMU = 16 units, applied after the shape's rotation.
        {-1, 0, {"[1 0 0 1 16 16] #80102030"}},
        {0, 90, {"[0 1 -1 0 366 -34] #80102030"}},
        // Double: the secondary colour at the second offset, then the first.
        {1, 0, {"[1 0 0 1 -6 -6] #80A0B0C0", "[1 0 0 1 16 16] #80102030"}},
        // Emboss: secondary at the negated offset, then the offset.
        {5, 0, {"[1 0 0 1 -16 -16] #80A0B0C0", "[1 0 0 1 16 16] #80102030"}},
        // Rich with unit scales and no perspective: a plain offset.
        {2, 0, {"[1 0 0 1 16 16] #80A0B0C0"}},
        // Shape, drawing and unknown shadows: none.
        {3, 0, {}},
        {4, 0, {}},
        {9, 0, {}},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
        EshShadow& shadow = shape.getShadow();
        if (c.type >= 0)
            setLong(shadow, EshShadow::ShadowTypeId, c.type);
        EshColor primary, secondary;
        EshColor::rgb(0x10, 0x20, 0x30, primary);
        EshColor::rgb(0xA0, 0xB0, 0xC0, secondary);
        shadow.getTable()->setColorProperty(EshShadow::ColorId, primary);
        shadow.getTable()->setColorProperty(EshShadow::Color2Id, secondary);
        shadow.getTable()->setFixedPointProperty(EshShadow::OpacityId, 32768);
        setLong(shadow, EshShadow::Offset2XId, -25400 * 6 / 16 - 1);
        setLong(shadow, EshShadow::Offset2YId, -25400 * 6 / 16 - 1);
        Device device;
        EshColorScheme scheme;
        EshRendererContext ctx(true);
        ctx.m_dc = &device.dc;
        ctx.m_anchor = CsRect<int32_t>(100, 100, 300, 200);
        if (c.rotation != 0)
        {
            ctx.m_rotation = c.rotation;
            device.dc.m_transform.SetWorldTransform(
                CsMatrix2D<double>::rotationMatrix(CsPoint<double>(200, 150), 3.14159265358979323846 / 2));
        }
        const CsMatrix2D<double> before = device.dc.m_transform.m_world;
        EshShadowHandler handler(shape, device.driver, scheme);
        handler.init();
        handler.setStrokeAndFill(true, true);
        std::vector<std::string> got;
        int guard = 0;
        while (handler.hasMore() && guard++ < 5)
        {
            const CsColour colour = handler.setUp(ctx);
            got.push_back(matrixText(device.dc.m_transform.m_world) + " " + rec::col(colour));
            if (c.type == 1 || c.type == 5)
                device.dc.m_transform.SetWorldTransform(before);
        }
        EXPECT_EQ(got, c.passes) << c.type << " " << c.rotation;
    }
}

TEST(EshShadowHandler, DrawsWithTheShadowColour)
{
    // A line without fill casts only its outline: null brush, the shape's
    // pen in the shadow colour.
    EshShape shape;
    shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    shape.getStroke().setOn(true);
    shape.getFill().setOn(false);
    Device device;
    EshColorScheme scheme;
    EshRendererContext ctx(true);
    ctx.m_dc = &device.dc;
    ctx.m_anchor = CsRect<int32_t>(0, 0, 100, 50);
    NoPictures pictures;
    EshShapeRenderer renderer(device.driver, pictures);
    EshShadowHandler handler(shape, device.driver, scheme);
    handler.init();
    handler.setStrokeAndFill(true, false);
    device.driver.log.clear();
    int passes = 0;
    while (handler.hasMore())
    {
        handler.render(renderer, ctx, nullptr, nullptr);
        ++passes;
    }
    EXPECT_EQ(passes, 1);
    // The default shadow: grey at full opacity (alpha 256, which the log
    // shows as 00), offset 16; the rectangle's own pen in that colour.
    EXPECT_EQ(device.driver.joined(), "CreateSolidBrush #00808080\nCreatePen 8704 6 #00808080 {}\n"
                                      "Rectangle 0 0 100 50\n");
    EXPECT_EQ(device.dc.m_transform.m_world.m02, 16);
    EXPECT_EQ(device.dc.m_brush->getStyle(), MfGdiBrush::BS_NULL);
}

}  // namespace esh_stroke_shadow_test
