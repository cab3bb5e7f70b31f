// The platform driver's GDI objects: region algebra, font faces and line
// breaking, path states.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "formats/metafile/driver/iPhoneFont.h"
#include "formats/metafile/driver/iPhonePath.h"
#include "formats/metafile/driver/iPhoneRegion.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace i_phone_gdi_objects_test {

namespace {

// The grid has to reach past the shapes under test: the ones sampled here end at 38, and anything
// beyond 40 would be cut off unnoticed.
const int N = 40;
using Mask = std::vector<bool>;

// Samples pixel centres of an N x N grid.
Mask raster(const iPhoneRectRegion& r)
{
    // A pixel is set once however many rectangles cover it, so masks compare areas and ignore the
    // order and the splitting of the list. Edges at whole numbers never fall on a centre: a
    // rectangle from 5 to 25 sets pixels 5 to 24.
    Mask m(N * N, false);
    for (const pg::Rect& q : r.Rects())
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                if (x + 0.5 > q.x && x + 0.5 < q.x + q.w && y + 0.5 > q.y && y + 0.5 < q.y + q.h)
                    m[y * N + x] = true;
    return m;
}

Mask combine(const Mask& a, const Mask& b, const std::function<bool(bool, bool)>& f)
{
    Mask m(N * N);
    for (int i = 0; i < N * N; ++i)
        m[i] = f(a[i], b[i]);
    return m;
}

// CsRect takes two corners, while pg::Rect takes an origin and a size: {30, 30, 38, 38} here is an
// 8 x 8 square.
ChVector<CsRect<double> > rects(std::initializer_list<CsRect<double> > v)
{
    ChVector<CsRect<double> > r;
    for (const CsRect<double>& x : v)
        r.push_back(x);
    return r;
}

CsString str(const char* s)
{
    CsString r;
    r.append(s);
    return r;
}

} // namespace

TEST(iPhoneRegion, AlgebraAgainstMasks)
{
    MfGdiDeviceContext dc;
    struct Shape
    {
        const char* name;
        ChVector<CsRect<double> > rects;
    };
    // The pair shares a 10 x 5 area and the frame's bars overlap in its corners, so an operation
    // has to treat a list as the union of its rectangles. An xor that counted layers would punch
    // holes there.
    const Shape shapes[] = {
        {"square", rects({{5, 5, 25, 25}})},
        {"overlapping pair", rects({{0, 0, 20, 10}, {10, 5, 30, 30}})},
        {"disjoint", rects({{30, 30, 38, 38}})},
        {"frame", rects({{2, 2, 38, 6}, {2, 34, 38, 38}, {2, 2, 6, 38}, {34, 2, 38, 38}})},
        {"empty", rects({})},
    };
    struct Op
    {
        const char* name;
        int32_t mode;
        // The truth table applied to each pixel. Modes 0 and 6 lie outside the operations and
        // return the left operand: Combine must leave the region alone.
        std::function<bool(bool, bool)> f;
    } ops[] = {
        {"and", 1, [](bool a, bool b) { return a && b; }},
        {"or", 2, [](bool a, bool b) { return a || b; }},
        {"xor", 3, [](bool a, bool b) { return a != b; }},
        {"diff", 4, [](bool a, bool b) { return a && !b; }},
        {"copy", 5, [](bool, bool b) { return b; }},
        {"mode 0", 0, [](bool a, bool) { return a; }},
        {"mode 6", 6, [](bool a, bool) { return a; }},
    };
    for (const Shape& a : shapes)
        for (const Shape& b : shapes)
            for (const Op& op : ops)
            {
                // Combine changes its left operand in place, so each operation starts from new
                // regions.
                iPhoneRegion ra(nullptr), rb(nullptr);
                ra.Init(dc, a.rects);
                rb.Init(dc, b.rects);
                // Taken before Combine runs, since afterwards the left operand's old area is gone.
                const Mask expected = combine(raster(ra.Rects()), raster(rb.Rects()), op.f);
                // Cleared so that the flag read below reports Combine alone and not the Init
                // before it.
                ra.SetModified(false);
                ra.Combine(dc, rb, static_cast<MfGdiRegion::CombineMode>(op.mode));
                EXPECT_EQ(raster(ra.Rects()), expected) << a.name << " " << op.name << " " << b.name;
                // The flag follows the mode, not the outcome: a square or-ed with itself still
                // counts as modified.
                EXPECT_EQ(ra.WasModified(), op.mode >= 1 && op.mode <= 5) << op.name;
                // Equality compares areas.
                iPhoneRegion same(nullptr);
                // (a or ra) and ra has the area of ra, but may be cut into other rectangles. The
                // check fails only when the masks agree and the comparison still says unequal.
                same.Init(dc, a.rects);
                same.Or(dc, ra);
                same.And(dc, ra);
                EXPECT_TRUE(same == ra || raster(ra.Rects()) != raster(same.Rects()));
            }
}

TEST(iPhoneRegion, ListOrderAndPieces)
{
    iPhoneRectRegion r;
    r.AddRect({0, 0, 10, 10});
    r.AddRect({20, 0, 10, 10});
    r.AddRect({40, 0, 10, 10});
    // The clip spans x from 5 to 45, so the pieces are 5 to 10, 20 to 30 and 40 to 45. Code that
    // relies on list order has to expect the last one first.
    r.Intersect(pg::Rect{5, 0, 40, 10});
    ASSERT_EQ(r.Rects().size(), 3u);
    // Surviving pieces in reverse order.
    EXPECT_EQ(r.Rects()[0].x, 40);
    EXPECT_EQ(r.Rects()[2].x, 5);

    // A hole in the interior: four pieces (left, right, above, below at the
    // front in that order), which with the hole cover the rectangle exactly.
    iPhoneRectRegion s;
    s.AddRect({0, 0, 30, 30});
    s.SubRect({10, 10, 5, 5});
    ASSERT_EQ(s.Rects().size(), 4u);
    double area = 0;
    for (const pg::Rect& q : s.Rects())
    {
        area += q.w * q.h;
        pg::Rect i;
        // The left piece ends at x = 10, where the hole starts: a shared edge must not count as an
        // intersection.
        EXPECT_FALSE(iPhoneRectRegion::Intersection(q, {10, 10, 5, 5}, i));
    }
    // 30 x 30 less 5 x 5 leaves 875; pieces that overlapped each other would be counted twice and
    // exceed it.
    EXPECT_EQ(area + 25, 900);
    EXPECT_EQ(s.Rects()[0].x, 0);  // left
    EXPECT_EQ(s.Rects()[0].w, 10);
    EXPECT_EQ(s.Rects()[1].x, 15); // right
    EXPECT_EQ(s.Rects()[2].h, 10); // above
    EXPECT_EQ(s.Rects()[3].y, 15); // below

    s.SubRect({-5, -5, 100, 100});
    EXPECT_TRUE(s.IsEmpty());

    iPhoneRectRegion empty, two;
    two.AddRect({1, 1, 2, 2});
    two.AddRect({0, 0, 1, 1});
    // Union into an empty region keeps the order of the other list, unlike Intersect.
    empty.Union(two);
    ASSERT_EQ(empty.Rects().size(), 2u);
    EXPECT_EQ(empty.Rects()[0].x, 1);

    iPhoneRectRegion halves, whole;
    halves.AddRect({0, 0, 5, 10});
    halves.AddRect({5, 0, 5, 10});
    whole.AddRect({0, 0, 10, 10});
    EXPECT_TRUE(iPhoneRectRegion::AreEqualRegions(halves, whole));
}

TEST(iPhoneRegion, InfinityPathsAndTheCap)
{
    MfGdiDeviceContext dc;
    iPhoneRegion r(nullptr);
    r.SetInfinite();
    EXPECT_TRUE(r.IsInfinite());
    iPhoneRegion box(nullptr);
    box.Init(dc, rects({{0, 0, 10, 10}}));
    EXPECT_FALSE(box.IsInfinite());
    // An infinite region is the neutral operand of And: what remains is the box.
    r.And(dc, box);
    EXPECT_EQ(raster(r.Rects()), raster(box.Rects()));
    iPhonePath path;
    // Init replaces what the region held, so the 10 x 10 box must not survive.
    box.Init(dc, path);
    EXPECT_TRUE(box.Rects().IsEmpty()); // the inside of a path without figures: nothing
    iPhoneRegion fromPath(nullptr);
    fromPath.Init(dc, path);
    EXPECT_TRUE(fromPath.Rects().IsEmpty());

    // Many pieces: the list never grows past the cap; the area is kept
    // within the bounding box.
    iPhoneRectRegion stripes;
    for (int i = 0; i < 200; ++i)
        stripes.AddRect({double(2 * i), 0, 1, 1000});
    iPhoneRectRegion bands;
    for (int i = 0; i < 200; ++i)
        bands.AddRect({0, double(2 * i), 1000, 1});
    // Unit stripes at 0, 2, ... 398 crossed with 200 such bands would make 40,000 squares. The
    // result falls back to one bounding rectangle, from 0 to 398 + 1 = 399.
    stripes.Intersect(bands);
    ASSERT_EQ(stripes.Rects().size(), 1u);
    EXPECT_EQ(stripes.Rects()[0].x, 0);
    EXPECT_EQ(stripes.Rects()[0].w, 399);
    // Adding one at a time must respect the cap as well, even when the same rectangle is repeated.
    for (int i = 0; i < 10050; ++i)
        bands.AddRect({0, 0, 1, 1});
    EXPECT_LE(bands.Rects().size(), iPhoneRectRegion::kMaxRects);
}

TEST(iPhoneFont, FaceNames)
{
    // Weights above 500 are bold: 500 gives ArialMT, 501 Arial-BoldMT. Names match whole and by
    // case, so "arial" and "Courier Std" pass through unchanged. The suffixes are irregular and
    // can't be built by one rule: Trebuchet MS drops its "MS" only in bold italic.
    struct Case
    {
        const char* face;
        int32_t weight;
        bool italic;
        const char* expected;
    } cases[] = {
        {"Arial Narrow", 700, true, "Arial Narrow-BoldItalic"},
        {"Arial", 400, false, "ArialMT"},
        {"Arial", 500, false, "ArialMT"},
        {"Arial", 501, false, "Arial-BoldMT"},
        {"Arial", 400, true, "Arial-ItalicMT"},
        {"Courier New", 400, false, "CourierNewPSMT"},
        {"Courier New", 700, true, "CourierNewPS-BoldItalicMT"},
        {"Georgia", 700, true, "Georgia-BoldItalic"},
        {"Times New Roman", 400, true, "TimesNewRomanPS-ItalicMT"},
        {"Trebuchet MS", 700, false, "TrebuchetMS-Bold"},
        {"Trebuchet MS", 700, true, "Trebuchet-BoldItalic"},
        {"Trebuchet MS", 400, true, "TrebuchetMS-Italic"},
        {"Verdana", 700, false, "Verdana-Bold"},
        {"Tahoma", 400, true, "Tahoma-Italic"},
        {"Tahoma", 700, true, "Tahoma-BoldItalic"},
        {"Courier", 400, false, "CourierNewPSMT"},
        {"Courier Std", 400, false, "Courier Std"},
        {"arial", 400, false, "arial"},
        {"Helvetica", 400, true, "Helvetica-Oblique"},
        {"", 400, false, "Helvetica"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iPhoneFont::MapFaceName(str(c.face), c.weight, c.italic), c.expected) << c.face;    // A name with an unpaired surrogate (as a file's font entry may hold) is
    // no family: the fallback, never an error.
    CsString broken = str("Face");
    broken.append(static_cast<unsigned short>(0xD800));
    // The fallback still takes the requested style, hence the bold Helvetica.
    EXPECT_EQ(iPhoneFont::MapFaceName(broken, 700, false), "Helvetica-Bold");
}

TEST(iPhoneFont, RealFacesMetricsAndTextCount)
{
    pgtest::useTestFonts();
    iPhoneFont f;
    f.init(12, false, false, false, false, str("Arial"));
    ASSERT_TRUE(f.getUIFont());
    EXPECT_EQ(f.PlatformFaceName(), "ArialMT");
    EXPECT_EQ(f.getUIFont()->faceName(), "LiberationSans");
    // Weight 0 is what init leaves for a font that isn't bold, and it maps to the regular face.
    EXPECT_EQ(f.m_weight, 0);
    EXPECT_GT(f.GetAscent(), 8);
    EXPECT_GE(f.GetHeight(), 13);
    MfGdiFont* copy = f.clone();
    EXPECT_TRUE(*copy == f);
    EXPECT_TRUE(static_cast<iPhoneFont*>(copy)->getUIFont());
    // The caller owns what clone returns.
    delete copy;

    const CsString hello = str("hello world");
    const unsigned short wide[] = {'m', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm', 'm'};
    // Room for eight characters of "hello world" (the first eight measured).
    const float room = f.MeasureText(hello.m_pBuffer, 8)[0] + 0.01f;
    float rest = 0;
    // Eight characters reach "hello wo"; without breaking inside words the count goes back to just
    // after the space, 6.
    EXPECT_EQ(f.TextCount(hello.m_pBuffer, hello.m_ulCount, room, rest, false), 6u);
    const float four = f.MeasureText(wide, 4)[0] + 0.01f;
    // With no space to go back to the answer is 0, so a caller has to ask again with the last
    // argument true to make progress. That call takes four characters and leaves the spare 0.01 in
    // rest.
    EXPECT_EQ(f.TextCount(wide, 10, four, rest, false), 0u);
    EXPECT_EQ(f.TextCount(wide, 10, four, rest, true), 4u);
    EXPECT_NEAR(rest, 0.01f, 0.001f);
    EXPECT_EQ(f.TextCount(hello.m_pBuffer, hello.m_ulCount, 1e6f, rest, false), 11u);

    iPhoneFont stock;
    stock.init(MfGdiFont::DEFAULT_GUI_FONT);
    EXPECT_EQ(stock.m_height, -11);
    EXPECT_TRUE(stock.getUIFont());
}

TEST(iPhonePath, States)
{
    MfGdiDeviceContext dc;
    iPhonePath p;
    // States seen here: 0 without a path, 1 between Begin and End, 3 once ended.
    EXPECT_EQ(p.State(), 0);
    p.Begin(dc);
    EXPECT_EQ(p.State(), 1);
    EXPECT_TRUE(p.IsOpen());
    p.MoveTo(0, 0);
    p.AddLineTo(10, 0);
    p.End(dc);
    EXPECT_EQ(p.State(), 3);
    EXPECT_FALSE(p.IsOpen());
    MfGdiPath* copy = p.clone();
    EXPECT_EQ(copy->State(), 3);
    // A move on an ended path starts a new one without the old figures.
    p.MoveTo(5, 5);
    EXPECT_EQ(p.State(), 1);
    ASSERT_TRUE(p.getCGPath());
    EXPECT_EQ(p.getCGPath()->elements().size(), 1u);
    // The clone has its own elements: its move and line survive the restart of the original.
    EXPECT_EQ(static_cast<iPhonePath*>(copy)->getCGPath()->elements().size(), 2u);
    // Fork hands the state over: p goes from 1 to 3 and the source drops to 0, though the source
    // object is still the caller's to delete.
    p.Fork(dc, *copy);
    EXPECT_EQ(copy->State(), 0);
    EXPECT_EQ(p.State(), 3);
    p.Abort(dc);
    EXPECT_EQ(p.State(), 0);
    EXPECT_FALSE(p.getCGPath());
    // End without a Begin must change nothing.
    p.End(dc);
    EXPECT_EQ(p.State(), 0);
    iPhonePath empty(p);
    EXPECT_EQ(empty.State(), 0);
    delete copy;

    // An elliptic arc: radius rx, y scaled by ry / rx.
    iPhonePath arc;
    arc.Begin(dc);
    // A quarter turn from angle 0 ends at x = 100 + 20 cos 90° = 100 and y = 50 + 10 sin 90° = 60;
    // without the y scaling it would be 70.
    arc.AddArc(100, 50, 20, 10, 0, 3.141592653589793 / 2, false);
    pg::Point end;
    ASSERT_TRUE(arc.CurrentPoint(end));
    EXPECT_NEAR(end.x, 100, 1e-9);
    EXPECT_NEAR(end.y, 60, 1e-9);
}

}  // namespace i_phone_gdi_objects_test
