// Where a shape's text is laid out within its box: preset text rectangles
// (with adjust values), a path's own rectangles over its guides, space and flips, and
// coordinate space, and the whole box where a shape has none or its guides do
// not evaluate.
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshTextFrame.h"
#include "foundation/geometry/CsOrientedBounds.h"

#include <gtest/gtest.h>

namespace esh_text_frame_test {

namespace {

struct Case
{
    const char* what;
    int type;
    int adjust;     // first adjust value, or -1 for the preset's
    bool flipH, flipV;
    double left, top, right, bottom;
};

void flip(EshShape& shape, bool horizontal, bool vertical)
{
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rect = CsRect<int32_t>(0, 0, 1000, 500);
    bounds.m_flipHorizontal = horizontal;
    bounds.m_flipVertical = vertical;
    shape.getShapeProperties().setBounds(bounds);
}

// A path of the shape's own with one text rectangle: left a constant, the
// other sides the results of guides (or of a guide the table lacks).
void ownTextRect(EshShape& shape, int32_t guideIndexForBottom)
{
    shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(0));
    auto* guides = new EshTablePropVal<EshFormula>();
    EshFormula half; // 0: 2000 * 1 / 2 = 1000 (operation 1: a * b / c)
    half.m_operation = 1;
    half.m_args[0].m_kind = 1;
    half.m_args[0].m_value = 2000;
    half.m_args[1].m_kind = 1;
    half.m_args[1].m_value = 1;
    half.m_args[2].m_kind = 1;
    half.m_args[2].m_value = 2;
    guides->m_table.push_back(half);
    EshFormula sum; // 1: guide 0 + 2000 - 0 = 3000
    sum.m_args[0].m_kind = 3;
    sum.m_args[0].m_value = 0;
    sum.m_args[1].m_kind = 1;
    sum.m_args[1].m_value = 2000;
    guides->m_table.push_back(sum);
    shape.getPath().getTable()->setProperty(EshPath::FormulasId, EshOpt::Complex,
                                            EshOpt::Value::of<EshPropVal*>(guides));
    auto* rects = new EshTablePropVal<EshComputedRect>();
    EshComputedRect r;
    r[0] = EshComputedValue(false, 400);
    r[1] = EshComputedValue(true, 0);
    r[2] = EshComputedValue(true, 1);
    r[3] = EshComputedValue(true, guideIndexForBottom);
    rects->m_table.push_back(r);
    shape.getPath().getTable()->setProperty(EshPath::TextBoxRectsId, EshOpt::Complex,
                                            EshOpt::Value::of<EshPropVal*>(rects));
    // The path's own space: 0 to 4000 wide, 0 to 2000 high.
    shape.getShapeProperties().getTable()->setProperty(EshShapeProperties::CoordRightId, EshOpt::Long,
                                                       EshOpt::Value::of<int32_t>(4000));
    shape.getShapeProperties().getTable()->setProperty(EshShapeProperties::CoordBottomId, EshOpt::Long,
                                                       EshOpt::Value::of<int32_t>(2000));
}

void expectFrame(const EshTextFrame& f, double left, double top, double right, double bottom, const char* what)
{
    EXPECT_NEAR(f.left, left, 1e-3) << what;
    EXPECT_NEAR(f.top, top, 1e-3) << what;
    EXPECT_NEAR(f.right, right, 1e-3) << what;
    EXPECT_NEAR(f.bottom, bottom, 1e-3) << what;
}

} // namespace

TEST(EshTextFrame, PresetTextRectangles)
{
    const double in = 3163.0 / 21600, out = 18437.0 / 21600;
    const Case cases[] = {
        {"rectangle: the whole box", 1, -1, false, false, 0, 0, 1, 1},
        {"text box: the whole box", 202, -1, false, false, 0, 0, 1, 1},
        {"ellipse: the square inside it", 3, -1, false, false, in, in, out, out},
        {"ellipse flipped: the same square", 3, -1, true, true, in, in, out, out},
        // The trapezoid's inset grows with its adjust value: a * 5 / 9 + 1750.
        {"trapezoid", 8, 5400, false, false, 4750.0 / 21600, 4750.0 / 21600, 16850.0 / 21600, 16850.0 / 21600},
        {"trapezoid, adjust 0", 8, 0, false, false, 1750.0 / 21600, 1750.0 / 21600, 19850.0 / 21600,
         19850.0 / 21600},
        {"a type without a drawing: the whole box", 4095, -1, false, false, 0, 0, 1, 1},
        // A rounded rectangle is drawn about its limo point: in the box
        // twice as wide as high its space is 43200 wide, and its text keeps
        // as far from the long sides as from the short ones (the corner's
        // inset, 3600 * 0.2929, of the smaller side).
        {"rounded rectangle, wide", 2, 3600, false, false, 1054.0 / 43200, 1054.0 / 21600, 42146.0 / 43200,
         20546.0 / 21600},
        // The rows written out by hand, against the published definitions
        // of the same shapes at the type's default values: the arrow
        // callouts' text fills their box (left, right, up, down, two and
        // four heads)...
        {"left arrow callout", 77, -1, false, false, 7200.0 / 21600, 0, 1, 1},
        {"right arrow callout", 78, -1, false, false, 0, 0, 14400.0 / 21600, 1},
        {"up arrow callout", 79, -1, false, false, 0, 7200.0 / 21600, 1, 1},
        {"down arrow callout", 80, -1, false, false, 0, 0, 1, 14400.0 / 21600},
        {"left-right arrow callout", 81, -1, false, false, 0.25, 0, 0.75, 1},
        {"up-down arrow callout", 82, -1, false, false, 0, 0.25, 1, 0.75},
        {"four-headed arrow callout", 83, -1, false, false, 0.25, 0.25, 0.75, 0.75},
        // ... the four-headed and the left-right-up arrow's lies in the
        // horizontal shaft (8600 to 13000), out to where the heads' slanted
        // edges cross it: the head's length times the half shaft over the
        // half head (4300 * 2200 / 4300; 4334 * 2200 / 4300) ...
        {"four-headed arrow", 76, -1, false, false, 2200.0 / 21600, 8600.0 / 21600, 19400.0 / 21600,
         13000.0 / 21600},
        {"left-right-up arrow", 182, -1, false, false, 2217.0 / 21600, 8600.0 / 21600, 19383.0 / 21600,
         13000.0 / 21600},
        // ... and the sun's is the square inside its disc (radius 5400).
        {"sun", 183, -1, false, false, 6982.0 / 21600, 6982.0 / 21600, 14618.0 / 21600, 14618.0 / 21600},
    };
    for (const Case& c : cases)
    {
        EshShape shape;
        shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(c.type));
        if (c.adjust >= 0)
            shape.getShapeProperties().setAdj(0, c.adjust);
        flip(shape, c.flipH, c.flipV);
        expectFrame(textFrameOf(shape), c.left, c.top, c.right, c.bottom, c.what);
    }
}

TEST(EshTextFrame, OwnTextRectangleOverItsGuidesAndSpace)
{
    EshShape shape;
    flip(shape, false, false);
    ownTextRect(shape, 1);
    // 400 / 4000, 1000 / 2000, 3000 / 4000, 3000 / 2000 (kept inside the box).
    expectFrame(textFrameOf(shape), 0.1, 0.5, 0.75, 1, "own rectangle");

    // Flipped, the rectangle is mirrored with the shape.
    EshShape flipped;
    flip(flipped, true, true);
    ownTextRect(flipped, 1);
    expectFrame(textFrameOf(flipped), 0.25, 0, 0.9, 0.5, "flipped");

    // A guide index the table lacks stands for 0: the bottom lies above the
    // top, and the two are taken in order.
    EshShape missing;
    flip(missing, false, false);
    ownTextRect(missing, 7);
    expectFrame(textFrameOf(missing), 0.1, 0, 0.75, 0.5, "missing guide");

    // A rounded rectangle's own rectangle lies in its widened space, as its
    // drawing does: the whole 21600 square is the left half of the box.
    EshShape rounded;
    flip(rounded, false, false);
    rounded.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(2));
    auto* square = new EshTablePropVal<EshComputedRect>();
    EshComputedRect whole;
    whole[0] = EshComputedValue(false, 0);
    whole[1] = EshComputedValue(false, 0);
    whole[2] = EshComputedValue(false, 21600);
    whole[3] = EshComputedValue(false, 21600);
    square->m_table.push_back(whole);
    rounded.getPath().getTable()->setProperty(EshPath::TextBoxRectsId, EshOpt::Complex,
                                              EshOpt::Value::of<EshPropVal*>(square));
    expectFrame(textFrameOf(rounded), 0, 0, 0.5, 1, "rounded rectangle's own");

    // An own rectangle of next to no width (1 to 2 of 21600, as some
    // writers store guides without their flag): a preset takes its type's,
    // a freeform the whole box.
    for (int type : {3, 0})
    {
        EshShape sliver;
        flip(sliver, false, false);
        auto* rects = new EshTablePropVal<EshComputedRect>();
        EshComputedRect r;
        r[0] = EshComputedValue(false, 1);
        r[1] = EshComputedValue(false, 10800);
        r[2] = EshComputedValue(false, 2);
        r[3] = EshComputedValue(false, 18000);
        rects->m_table.push_back(r);
        sliver.getPath().getTable()->setProperty(EshPath::TextBoxRectsId, EshOpt::Complex,
                                                 EshOpt::Value::of<EshPropVal*>(rects));
        sliver.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type));
        const double in = type == 3 ? 3163.0 / 21600 : 0, out = type == 3 ? 18437.0 / 21600 : 1;
        expectFrame(textFrameOf(sliver), in, in, out, out,
                    type == 3 ? "sliver of an ellipse" : "sliver of a freeform");
    }
}

} // namespace esh_text_frame_test
