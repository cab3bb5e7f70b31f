// Device contexts: Init, ownership, clip and meta regions, assignment; the
// transform: map modes, extents, world commands.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/metafile/tests/RecordingDriver.h"

namespace mf_gdi_device_context_test {

namespace {

using Matrix = CsMatrix2D<double>;

// Sends one point through the composed matrix. The point is the right-hand operand, so the
// combined matrix has to apply the world transform first and the view transform last.
CsPoint<double> map(const MfGdiTransform& t, double x, double y)
{
    return t.GetTransformMatrix() * CsPoint<double>(x, y);
}

// The cast is unchecked. It holds because the regions inspected here come from the recording
// driver, or are copies of its RecRegion. A null pointer must not be passed, since the result is
// dereferenced at once.
rec::RecRegion& region(MfGdiRegion* r)
{
    return *static_cast<rec::RecRegion*>(r);
}

} // namespace

// Runs each case on its own transform and checks two things: the result returned by each step, and
// where one point lands at the end. A refused step must leave the earlier state alone, so the
// final point also proves that nothing changed. In "singular world refused" the scale by 2
// survives two refusals, and (1,1) still lands on (2,2).
TEST(MfGdiTransform, MappingCases)
{
    // Each case: a list of steps on a fresh transform, the expected results of
    // the steps, then a point and where it must land.
    struct Step
    {
        // Selects the setter the switch below calls, and with it which of the fields a to d and m
        // are read. The other fields are placeholders.
        enum Op
        {
            MapMode,
            WindowExt,
            ViewportExt,
            WindowOrg,
            ViewportOrg,
            OffsetWindowOrg,
            ScaleWindowExt,
            ScaleViewportExt,
            World,
            Modify,
            View,
            Screen
        } op;
        // For MapMode, a is the mode number; for Modify it is the command. For extents and
        // origins, a and b are x and y. For ScaleViewportExt they are numerator and denominator in
        // x, with c and d the same in y.
        double a, b, c, d;
        Matrix m;
        // What the setter must return. A call that has no effect can still count as success:
        // scaling the extents outside modes 7 and 8 is expected to return true.
        bool expected;
    };
    // In "anisotropic", x goes (60 - 10) * 200 / 100 + 5 = 105 and y goes (35 - 10) * -200 / 50 +
    // 5 = -95. In the last case (1,1) becomes (2,2) by the world scale, (1,2) by the window
    // origin, (101,2) by the screen shift and (303,6) by the view scale. Any other order gives
    // another point.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // x and y are the logical input point, ex and ey the place where it must land after all
        // the steps.
        double x, y, ex, ey;
    } cases[] = {
        {"fresh", {}, 3, 4, 3, 4},
        {"low metric", {{Step::MapMode, 2, 0, 0, 0, {}, true}}, 1000, 1000, 295.5, -295.5},
        {"high metric", {{Step::MapMode, 3, 0, 0, 0, {}, true}}, 1000, 1000, 29.55, -29.55},
        {"low english", {{Step::MapMode, 4, 0, 0, 0, {}, true}}, 100, 100, 75, -75},
        {"high english", {{Step::MapMode, 5, 0, 0, 0, {}, true}}, 1000, 1000, 75, -75},
        {"twips", {{Step::MapMode, 6, 0, 0, 0, {}, true}}, 1000, 1000, 52.05, -52.05},
        {"unknown mode keeps extents",
         {{Step::MapMode, 2, 0, 0, 0, {}, true}, {Step::MapMode, 42, 0, 0, 0, {}, true}},
         1000, 1000, 295.5, -295.5},
        {"text mode refuses zero and ignores extents",
         {{Step::WindowExt, 10, 0, 0, 0, {}, false}, {Step::WindowExt, 10, 20, 0, 0, {}, true},
          {Step::ViewportExt, 0, 5, 0, 0, {}, false}},
         3, 4, 3, 4},
        {"anisotropic",
         {{Step::MapMode, 8, 0, 0, 0, {}, true}, {Step::WindowExt, 100, 50, 0, 0, {}, true},
          {Step::ViewportExt, 200, -200, 0, 0, {}, true}, {Step::WindowOrg, 10, 10, 0, 0, {}, true},
          {Step::ViewportOrg, 5, 5, 0, 0, {}, true}},
         60, 35, 105, -95},
        {"isotropic extents are not equalised",
         {{Step::MapMode, 7, 0, 0, 0, {}, true}, {Step::WindowExt, 10, 20, 0, 0, {}, true},
          {Step::ViewportExt, 10, 10, 0, 0, {}, true}},
         10, 10, 10, 5},
        {"origins in text mode", {{Step::WindowOrg, 5, 6, 0, 0, {}, true}, {Step::OffsetWindowOrg, 1, 1, 0, 0, {}, true}},
         0, 0, -6, -7},
        {"scale extents",
         {{Step::MapMode, 8, 0, 0, 0, {}, true}, {Step::ScaleViewportExt, 3, 1, 2, 1, {}, true},
          {Step::ScaleWindowExt, 0, 1, 1, 1, {}, false}},
         1, 1, 3, 2},
        {"scale refused to infinity",
         {{Step::MapMode, 8, 0, 0, 0, {}, true}, {Step::ViewportExt, 1e300, 1e300, 0, 0, {}, true},
          {Step::ScaleViewportExt, 2147483647, 1, 1, 1, {}, false}},
         1, 1, 1e300, 1e300},
        {"scale refused to zero",
         {{Step::MapMode, 8, 0, 0, 0, {}, true}, {Step::ViewportExt, 5e-324, 5e-324, 0, 0, {}, true},
          {Step::ScaleViewportExt, 1, 2, 1, 2, {}, false}},
         1, 1, 5e-324, 5e-324},
        {"scale ignored outside modes 7 and 8", {{Step::ScaleWindowExt, 2, 1, 2, 1, {}, true}}, 3, 4, 3, 4},
        {"singular world refused",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::World, 0, 0, 0, 0, Matrix(1, 2, 2, 4, 0, 0), false},
          {Step::World, 0, 0, 0, 0, Matrix(1, 0, 0, 1e-10, 0, 0), false}},
         1, 1, 2, 2},
        {"modify left multiply: matrix first",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::Modify, 2, 0, 0, 0, Matrix(1, 0, 0, 1, 10, 0), true}},
         1, 0, 22, 0},
        {"modify right multiply: matrix last",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::Modify, 3, 0, 0, 0, Matrix(1, 0, 0, 1, 10, 0), true}},
         1, 0, 12, 0},
        {"modify identity ignores the matrix",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::Modify, 1, 0, 0, 0, Matrix(0, 0, 0, 0, 0, 0), true}},
         1, 0, 1, 0},
        {"modify refusals",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::Modify, 2, 0, 0, 0, Matrix(0, 0, 0, 0, 0, 0), false},
          {Step::Modify, 3, 0, 0, 0, Matrix(1, 2, 2, 4, 0, 0), false},
          {Step::Modify, 4, 0, 0, 0, Matrix(1, 2, 2, 4, 5, 5), false},
          {Step::Modify, 0, 0, 0, 0, Matrix(1, 0, 0, 1, 5, 5), false},
          {Step::Modify, 5, 0, 0, 0, Matrix(1, 0, 0, 1, 5, 5), false}},
         1, 0, 2, 0},
        {"modify set replaces the world transform",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::Modify, 4, 0, 0, 0, Matrix(1, 0, 0, 1, 10, 5), true}},
         1, 0, 11, 5},
        {"order: world, page, screen, view",
         {{Step::World, 0, 0, 0, 0, Matrix(2, 0, 0, 2, 0, 0), true},
          {Step::WindowOrg, 1, 0, 0, 0, {}, true},
          {Step::Screen, 0, 0, 0, 0, Matrix(1, 0, 0, 1, 100, 0), true},
          {Step::View, 0, 0, 0, 0, Matrix(3, 0, 0, 3, 0, 0), true}},
         1, 1, 303, 6},
    };
    // The extent cases at the limits of double rely on refusal: 1e300 * 2147483647 overflows to
    // infinity, and half of 5e-324 rounds to zero. Either would make the matrix unusable, so the
    // old extents must stay in force.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MfGdiTransform t;
        for (const Step& s : c.steps)
        {
            bool r = false;
            switch (s.op)
            {
            case Step::MapMode:
                // The number is cast without a check so that a value such as 42, which is no known
                // mode, can reach SetMapMode. The table expects true for it, with the low metric
                // scale still in place.
                r = t.SetMapMode(static_cast<MfGdiTransform::MAP_MODE>(int32_t(s.a)));
                break;
            case Step::WindowExt:
                r = t.SetWindowExt(s.a, s.b);
                break;
            case Step::ViewportExt:
                r = t.SetViewportExt(s.a, s.b);
                break;
            case Step::WindowOrg:
                r = t.SetWindowOrg(s.a, s.b);
                break;
            case Step::ViewportOrg:
                r = t.SetViewportOrg(s.a, s.b);
                break;
            case Step::OffsetWindowOrg:
                r = t.OffsetWindowOrg(s.a, s.b);
                break;
            case Step::ScaleWindowExt:
                // Both axes get the same ratio a / b here; c and d are not read. The row with 0, 1
                // therefore asks for a zero factor in x and in y.
                r = t.ScaleWindowExt(int32_t(s.a), int32_t(s.b), int32_t(s.a), int32_t(s.b));
                break;
            case Step::ScaleViewportExt:
                // A zero in c or d means "same as x", so a row can give one ratio for both axes.
                // With 3, 1, 2, 1 the axes differ, and (1,1) lands on (3,2).
                r = t.ScaleViewportExt(int32_t(s.a), int32_t(s.b), int32_t(s.c ? s.c : s.a), int32_t(s.d ? s.d : s.b));
                break;
            case Step::World:
                r = t.SetWorldTransform(s.m);
                break;
            case Step::Modify:
                // For Modify, a carries the command. Command 2 applies the new matrix before the
                // world transform: (1 + 10) * 2 = 22. Command 3 applies it after: 1 * 2 + 10 = 12.
                // Commands 0 and 5 lie outside the accepted range and must be refused.
                r = t.ModifyWorldTransform(s.m, static_cast<MfGdiTransform::MODIFY_WORLD_TRANSFORM_COMMAND>(int32_t(s.a)));
                break;
            case Step::View:
                r = t.SetViewTransform(s.m);
                break;
            case Step::Screen:
                r = t.SetScreenTransform(s.m);
                break;
            }
            // The step number comes from the address of s, which works because s is a reference
            // into the contiguous vector; a copy in the loop would break it.
            EXPECT_EQ(r, s.expected) << "step " << (&s - &c.steps[0]);
        }
        const CsPoint<double> p = map(t, c.x, c.y);
        // The tolerance is relative for large results and never drops below 1e-9. An expected
        // -295.5 allows about 3e-7, while an expected 0 still allows 1e-9 and not an impossible
        // exact match.
        EXPECT_NEAR(p[0], c.ex, 1e-9 * std::max(1.0, std::fabs(c.ex)));
        EXPECT_NEAR(p[1], c.ey, 1e-9 * std::max(1.0, std::fabs(c.ey)));
        // Being an assertion, this ends the whole test, not just the current case, when a
        // coordinate is infinite or not a number.
        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    }
}

TEST(MfGdiTransform, MetricModesAgainstPublishedUnits)
{
    // Published sizes of one logical unit in inches, at 75 surface units per
    // inch; logical y grows upward.
    const double inch[] = {0.1 / 25.4, 0.01 / 25.4, 0.01, 0.001, 1.0 / 1440};
    // Mode numbers 2 to 6 are used as indices 0 to 4 into the table of sizes, so the order of that
    // table must follow the mode numbers.
    for (int32_t mode = 2; mode <= 6; ++mode)
    {
        MfGdiTransform t;
        t.SetMapMode(static_cast<MfGdiTransform::MAP_MODE>(mode));
        // With no origins or world transform set, the image of (1,1) is simply the pair of scale
        // factors.
        const CsPoint<double> p = map(t, 1, 1);
        // The table rounds the sizes to three figures.
        const double k = inch[mode - 2] * 75;
        // The margin of 0.2 percent covers the rounding. For mode 2 the exact size is 0.1 / 25.4 *
        // 75 = 0.29528 and the table has 0.2955, a difference of 0.00022 against an allowed
        // 0.00059.
        EXPECT_NEAR(p[0], k, k * 0.002) << mode;
        EXPECT_NEAR(p[1], -k, k * 0.002) << mode;
    }
}

// Splits construction from Init. The constructor alone sets the plain values and leaves the font
// null and the palette empty; Init then obtains the regions, path, font, pen and brush from the
// driver.
TEST(MfGdiDeviceContext, DefaultsAndInit)
{
    MfGdiDeviceContext dc;
    EXPECT_EQ(dc.m_miterLimit, 10.0);
    EXPECT_TRUE(dc.m_textColour == CsColour(0x000000u));
    EXPECT_TRUE(dc.m_bkColour == CsColour(0xFFFFFFu));
    EXPECT_EQ(dc.m_arcDirection, 1);
    EXPECT_EQ(dc.m_polyFillMode, 1);
    EXPECT_EQ(dc.m_rop2, 13);
    EXPECT_EQ(dc.m_bkMode, 2);
    EXPECT_EQ(dc.m_stretchMode, 1);
    EXPECT_EQ(dc.m_palette.Size(), 0u);
    EXPECT_EQ(dc.m_font, nullptr);
    EXPECT_EQ(dc.m_transform.GetMapMode(), 1);

    RecordingDriver driver;
    dc.Init(driver);
    // The comparison covers the whole log, so the order and number of calls count: three regions
    // come first, then the path, font, pen and brush. An additional driver call in Init would fail
    // here.
    EXPECT_EQ(driver.joined(), "CreateRegion\nCreateRegion\nCreateRegion\nCreatePath\nCreateFont 14\nCreatePen\n"
                               "CreateNullBrush\n");
    // The palette goes from 0 to 256 entries although the log above shows no call for it.
    EXPECT_EQ(dc.m_palette.Size(), 256u);
    ASSERT_NE(dc.m_font, nullptr);
    EXPECT_TRUE(dc.m_font->m_faceName == "System");
    // The pen and brush are real objects that draw nothing, not null pointers, so code that runs
    // after Init can ask them about their kind.
    EXPECT_TRUE(dc.m_pen->isNull());
    EXPECT_EQ(dc.m_brush->getStyle(), MfGdiBrush::BS_NULL);
    // An infinite region stands for "no clipping", which is the state before a clip region is set.
    EXPECT_TRUE(dc.m_clipRegion->IsInfinite());
}

// Shows the two ways to hand over an object. The Take methods adopt the pointer and own it from
// then on; the Set methods store a copy and leave the argument with the caller.
TEST(MfGdiDeviceContext, Ownership)
{
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    MfGdiPen* pen = driver.CreatePen(0, 1, CsColour(0xFF0000u), ChVector<double>());
    dc.TakePen(pen);
    dc.TakePen(pen); // the same pen again: not deleted (ASan would report)
    EXPECT_EQ(dc.m_pen, pen);
    // Taking null is allowed and leaves the context without a brush, so m_brush can be null even
    // after Init. SetBrush below has to work from that state.
    dc.TakeBrush(nullptr);
    EXPECT_EQ(dc.m_brush, nullptr);

    // This brush lives on the stack and is destroyed before dc. Keeping its address would leave
    // the context with a dangling pointer, hence the check below that the pointers differ.
    rec::RecBrush solid(MfGdiBrush::BS_SOLID, CsColour(0x00FF00u));
    dc.SetBrush(solid);
    ASSERT_NE(dc.m_brush, nullptr);
    EXPECT_NE(dc.m_brush, &solid);
    EXPECT_EQ(dc.m_brush->getStyle(), MfGdiBrush::BS_SOLID);
    rec::RecPen thin(MfGdiPen::PS_DOT, 0, CsColour(0u));
    dc.SetPen(thin);
    EXPECT_EQ(static_cast<rec::RecPen*>(dc.m_pen)->m_style, uint32_t(MfGdiPen::PS_DOT));
}

// Follows three regions: the clip region, the meta region, and the combined region, which is the
// intersection of the other two.
TEST(MfGdiDeviceContext, ClipAndMetaRegions)
{
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    const rec::RecRegion r(CsRect<double>(0, 0, 100, 100));
    dc.SetClipRegion(r);
    EXPECT_EQ(region(dc.m_clipRegion).describe(), "(0,0,100,100)");
    EXPECT_EQ(region(dc.m_combinedClipRegion).describe(), "(0,0,100,100)");
    // SetMetaRegion turns the combined region into the new meta region and resets the clip region
    // to infinite. Without the reset the old clip would go on limiting later ones.
    dc.SetMetaRegion();
    EXPECT_EQ(region(dc.m_metaRegion).describe(), "(0,0,100,100)");
    EXPECT_TRUE(dc.m_clipRegion->IsInfinite());

    const rec::RecRegion s(CsRect<double>(50, 50, 200, 200));
    dc.SetClipRegion(s);
    EXPECT_EQ(region(dc.m_clipRegion).describe(), "(50,50,200,200)");
    // The meta region still limits the result: (0,0,100,100) and (50,50,200,200) share
    // (50,50,100,100). The clip region itself keeps the full rectangle it was given.
    EXPECT_EQ(region(dc.m_combinedClipRegion).describe(), "(50,50,100,100)");
    dc.SetMetaRegion();
    EXPECT_EQ(region(dc.m_metaRegion).describe(), "(50,50,100,100)");
}

// Checks that assignment and clone copy the owned objects deeply and carry the plain values
// across, with self-assignment and a null member as the edge cases.
TEST(MfGdiDeviceContext, AssignmentAndClone)
{
    RecordingDriver driver;
    MfGdiDeviceContext a;
    a.Init(driver);
    a.m_textColour = CsColour(0x123456u);
    a.m_transform.SetMapMode(MfGdiTransform::MM_LOMETRIC);
    a.m_palette.AdviseObjectTableId(4);
    a.m_updateCurrentPosition = true;

    const auto& sameA = a;
    // Assigns the object to itself. An operator that freed its members before copying them would
    // lose the font here.
    a = sameA;
    ASSERT_NE(a.m_font, nullptr);
    EXPECT_TRUE(a.m_font->m_faceName == "System");

    MfGdiDeviceContext b;
    b.Init(driver);
    // b still has a font from Init while a has none, so the assignment must drop b's font and
    // store null. The pointer is cleared right after the delete because the assignment reads it.
    delete a.m_font;
    a.m_font = nullptr;
    b = a;
    EXPECT_EQ(b.m_font, nullptr);
    // Sharing a pointer would give two contexts the same pen or path to free, so the copies must
    // be distinct objects.
    EXPECT_NE(b.m_pen, a.m_pen);
    EXPECT_NE(b.m_path, a.m_path);
    EXPECT_TRUE(b.m_textColour == CsColour(0x123456u));
    EXPECT_EQ(b.m_transform.GetMapMode(), 2);
    EXPECT_EQ(b.m_palette.TableIndex(), 4);
    EXPECT_TRUE(b.m_updateCurrentPosition);

    // The clone is made while a.m_font is null, so cloning has to accept missing objects as well.
    // The result is on the heap and belongs to the caller, who deletes it below.
    MfGdiDeviceContext* c = a.clone();
    EXPECT_EQ(c->m_palette.Size(), 256u);
    EXPECT_TRUE(c->m_clipRegion->IsInfinite());
    // The scale of the low metric mode came along: 1000 * 0.2955 = 295.5.
    EXPECT_NEAR((c->m_transform.GetTransformMatrix() * CsPoint<double>(1000, 0))[0], 295.5, 1e-9);
    delete c;
}

}  // namespace mf_gdi_device_context_test
