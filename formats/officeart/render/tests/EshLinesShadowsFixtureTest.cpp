// The compound borders and offset shadows of a slide written by LibreOffice
// (data/lines_shadows.ppt, converted from data/lines_shadows.fodp by
// make_lines_shadows.py, which also gives the four bordered rectangles line
// styles 1 to 4), against what an independent script reads from the
// source: border widths and shadow offsets in drawing units.
#include "formats/metafile/MfGdiObject.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshStroke.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "formats/officeart/render/EshShadowHandler.h"
#include "formats/officeart/render/EshStrokeHandler.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace esh_lines_shadows_fixture_test {

using namespace rendertest;

namespace {

// The component pens of a border, in pass order: width and margin (the
// pen's middle off the border's middle).
std::vector<std::pair<int32_t, int32_t>> componentPens(const EshShape& shape)
{
    Device device;
    EshColorScheme scheme;
    EshRendererContext ctx(true);
    ctx.m_dc = &device.dc;
    EshStrokeHandler strokes(shape, device.driver, scheme);
    std::vector<std::pair<int32_t, int32_t>> widths;
    while (strokes.hasMore() && widths.size() < 8)
    {
        strokes.setUp(ctx);
        widths.emplace_back(static_cast<rec::RecPen*>(device.dc.m_pen)->m_width, ctx.m_margin);
    }
    return widths;
}

// The offset, along the page axes, that the shadow's only pass adds to the
// world transform of a shape placed and turned as drawn.
CsPoint<double> shadowOffset(const EshShape& shape, const Placed& placed, int& passes)
{
    Device device;
    EshColorScheme scheme;
    EshRendererContext ctx(true);
    ctx.m_dc = &device.dc;
    ctx.m_anchor = placed.anchor;
    ctx.m_rotation = placed.rotation;
    if (placed.rotation != 0)
    {
        const CsPoint<double> centre(0.5 * (placed.anchor[0] + placed.anchor[2]),
                                     0.5 * (placed.anchor[1] + placed.anchor[3]));
        device.dc.m_transform.SetWorldTransform(
            CsMatrix2D<double>::rotationMatrix(centre, placed.rotation * M_PI / 180));
    }
    const CsMatrix2D<double> before = device.dc.m_transform.m_world;
    EshShadowHandler handler(shape, device.driver, scheme);
    handler.init();
    handler.setStrokeAndFill(true, true);
    passes = 0;
    CsPoint<double> offset(0, 0);
    while (handler.hasMore() && passes < 4)
    {
        handler.setUp(ctx);
        ++passes;
        const CsMatrix2D<double>& after = device.dc.m_transform.m_world;
        offset = CsPoint<double>(after.m02 - before.m02, after.m12 - before.m12);
    }
    return offset;
}

} // namespace

TEST(EshLinesShadowsFixture, BordersAndShadowsMatchTheSource)
{
    const std::vector<std::vector<std::string>> expected =
        listSource("formats/officeart/render/tests/fodp_lines_shadows.py",
                   "formats/officeart/render/tests/data/lines_shadows.fodp");
    ASSERT_EQ(expected.size(), 9u);

    NoPictures none;
    TestRenderer renderer(none);
    renderer.setFrame(CsRect<int32_t>(0, 0, 6350, 3572));
    std::vector<std::unique_ptr<EshDrawingTree>> trees;
    const std::vector<Placed> placed =
        renderSlides("formats/officeart/render/tests/data/lines_shadows.ppt", renderer, trees);
    ASSERT_EQ(placed.size(), expected.size());

    // Line styles 1 to 4 in page order: double, thick-thin, thin-thick and
    // triple, drawn as two, two, two and three pens.
    const size_t pensOfStyle[] = {1, 2, 2, 2, 3};
    int32_t nextStyle = 1;
    for (size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE("shape " + std::to_string(i));
        const EshShape& shape = *placed[i].shape;
        const double a = std::stod(expected[i][1]);
        if (expected[i][0] == "line")
        {
            ASSERT_EQ(shape.getStroke().getLineStyle(), nextStyle);
            const std::vector<std::pair<int32_t, int32_t>> pens = componentPens(shape);
            ASSERT_EQ(pens.size(), pensOfStyle[nextStyle]);
            // From the outer edge of the first pen to the outer edge of the
            // last, gaps included: the border's width. Pen widths and
            // margins are cut to whole units, so at 48 units the uneven
            // styles (ninths of the width) lose a unit each side.
            double inner = 1e9, outer = -1e9;
            for (const auto& pen : pens)
            {
                EXPECT_GT(pen.first, 0);
                inner = std::min(inner, pen.second - 0.5 * pen.first);
                outer = std::max(outer, pen.second + 0.5 * pen.first);
            }
            EXPECT_NEAR(outer - inner, a, nextStyle == 2 || nextStyle == 3 ? 2.0 : 1.0);
            ++nextStyle;
        }
        else
        {
            const double b = std::stod(expected[i][2]);
            int passes = 0;
            const CsPoint<double> offset = shadowOffset(shape, placed[i], passes);
            EXPECT_EQ(passes, 1);
            EXPECT_NEAR(offset[0], a, 1.0) << "rotation " << placed[i].rotation;
            EXPECT_NEAR(offset[1], b, 1.0) << "rotation " << placed[i].rotation;
        }
    }
    EXPECT_EQ(nextStyle, 5);
    // Two of the shadowed rectangles are turned by 30 degrees.
    int turned = 0;
    for (const Placed& p : placed)
        turned += std::fabs(std::fabs(std::remainder(p.rotation, 360.0)) - 30) < 0.5;
    EXPECT_EQ(turned, 2);
}

}  // namespace esh_lines_shadows_fixture_test
