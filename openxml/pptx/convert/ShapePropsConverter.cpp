/*
 * Converts DrawingML preset shapes and their line and text settings into OfficeArt codes, and can
 * take adjust values back the other way. One static table ties a preset number to a shape type, a
 * name and an adjust rule, and the lookups scan it. Going forward, ConvertShapeProps collects the
 * adjust values, ConvertPreset finds the row and runs its rule, and the results overwrite the
 * caller's list. Going back, PresetAdjustValues has no inverse formulas: it runs the same rule
 * repeatedly and searches for inputs that give the wanted outputs. The rules check nothing
 * themselves, so their callers must first ensure enough values and, where a side is divided by, a
 * size that is not zero. The remaining methods map single codes through small tables or switches.
 */
#include "openxml/pptx/convert/ShapePropsConverter.h"

#include "openxml/pptx/convert/PresetOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "formats/officeart/EshPropVal.h"
#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

// What an adjust rule reads: the DrawingML values and the shape's width,
// height and smaller side in EMU.
struct AdjustInputs
{
    // Held by reference: the vector must outlive this struct and stay unchanged until the rule has
    // returned.
    const std::vector<int32_t>& a;
    double w, h, ss;
    // Widens to double so that divisions such as A(0) / 100000 keep their fraction. The index is
    // not checked; AdjustRule::inputs is what guarantees it.
    double A(size_t i) const { return a[i]; }
};

// A rule writes its outputs in double; they replace the list's first
// entries once all are computed, since later outputs read earlier inputs.
typedef void (*AdjustFunction)(const AdjustInputs& in, std::vector<double>& out);

// One conversion formula with what ConvertPreset must know before calling it.
struct AdjustRule
{
    // Handed out by AdjustRuleName; the conversion itself does not read it.
    const char* name;
    // The number of values the rule reads.
    size_t inputs;
    // Whether it divides by the width, height or smaller side.
    bool dimensions;
    // May return fewer or more values than it reads: CurvedRightArrow gives three whatever it
    // gets, BentArrow reads from a list of three and gives two.
    AdjustFunction convert;
    // The preset's own values where the file gives none (rules with
    // dimensions only): the drawn type's defaults are shares of one side,
    // the preset's of the smaller side, so they part on a shape that is not
    // square.
    int32_t defaults[4];
};

// A DrawingML proportion (1/100000 of a side) over a side scaled by k:
// a / (side x k / ss).
double OverSide(double a, double side, double k, double ss)
{
    // With a = 50000, side = 200, k = 100000 and ss = 100 this is 50000 / 200000 = 0.25: half of
    // the smaller side is a quarter of the longer one.
    return a / (side * k / ss);
}

// Rescales a share of 100000 to the 21600 grid: 25000 becomes 5400.
void Simplest(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) / 100000 * 21600};
}

// An inset given as a share of the smaller side, turned into a share of the width. 25000 gives
// 5400 on a square and 2700 on a shape twice as wide as high.
void Simplest2(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) / (in.w * 50000 / in.ss) * 10800};
}

// Works out to the same value as Simplest2, since the divisor and the multiplier are both doubled.
void Parallelogram(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) / (in.w * 100000 / in.ss) * 21600};
}

// Shifts the range so that its low end, -4653, lands on 15510; 4653 gives 15510 + 9306 x 0.216 =
// 17520.
void Smile(const AdjustInputs& in, std::vector<double>& out)
{
    out = {15510 + (in.A(0) + 4653) * 0.216};
}

// The file's value is measured from the centre with 50000 as the full radius, the result from the
// outer edge: 37500 gives 0.25 x 10800 = 2700.
void Stars(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(0) / 50000) * 10800};
}

// The ring's thickness, a proportion of the smaller side, in the shape's
// 21600 units (both drawings take it from the outer edge).
void NoSmoking(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) / 100000 * 21600};
}

// 50000 stands for half of the grid here, so 25000 gives 5400.
void Can(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) / 50000 * 10800};
}

// Measured from the opposite edge, hence the subtraction. 16667 gives 17999.928, which
// ConvertPreset then truncates to 17999.
void FoldedCorner(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(0) / 100000) * 21600};
}

// The point's length is a share of the smaller side and the result is where the point begins.
// 50000 gives 10800 on a square, and 16200 when the width is twice the height.
void HomePlate(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - OverSide(in.A(0), in.w, 100000, in.ss)) * 21600};
}

// The curve runs along the height, so the height is the side that scales it. 8333 on a square
// gives 0.16666 x 10800, just under 1800.
void Bracket(const AdjustInputs& in, std::vector<double>& out)
{
    out = {OverSide(in.A(0), in.h, 50000, in.ss) * 10800};
}

// The second input is converted first because the first output depends on it: the curl is a share
// of half the longer part on either side of the brace's point. With the point at 50000, p is 10800
// and a curl of 8333 gives 0.16666 x 5400, just under 900.
void Brace(const AdjustInputs& in, std::vector<double>& out)
{
    const double p = in.A(1) / 100000 * 21600;
    out = {in.A(0) / 50000 * (0.5 * std::max(p, 21600 - p)), p};
}

// The second value is signed around the middle, so 0 gives 10800 and 10000 gives 13500.
void Wave(const AdjustInputs& in, std::vector<double>& out)
{
    out = {in.A(0) * 21600 / 100000, in.A(1) * 5400 / 20000 + 10800};
}

// The file gives the tip as an offset from the shape's centre, the result counts from the top left
// corner. -20833 gives about 6300 and 62500 gives 24300; a result beyond 21600 simply means a tip
// outside the shape.
void WedgeCallout(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(in.A(0) / 100000 + 0.5) * 21600, (in.A(1) / 100000 + 0.5) * 21600};
}

// The rounded callout's third value, its corners' radius, is a share of the
// smaller side as the rounded rectangle's is.
void WedgeRoundCallout(const AdjustInputs& in, std::vector<double>& out)
{
    // Must run before the push_back, because it assigns the whole list.
    WedgeCallout(in, out);
    // The rule asks for two values, so the third may be absent and has to be tested for before it
    // is read.
    if (in.a.size() > 2)
        out.push_back(in.A(2) / 100000 * 21600);
}

// The two values change places: the first result comes from the second input. {16667, 50000} gives
// 5400 and about 3600.
void Ribbon(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(1) / 100000) * 10800, in.A(0) / 100000 * 21600};
}

// Like Ribbon, but the second result is measured from the other edge, so 16667 gives about 18000
// instead of 3600.
void Ribbon2(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(1) / 100000) * 10800, (1 - in.A(0) / 100000) * 21600};
}

// Ribbon's two results followed by a third that is mirrored: 12500 gives 0.875 x 21600 = 18900.
void EllipseRibbon(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(1) / 100000) * 10800, in.A(0) / 100000 * 21600, (1 - in.A(2) / 100000) * 21600};
}

// The vertical mirror of EllipseRibbon: the second and third results swap which of them is
// subtracted from 1, so a third input of 12500 gives 2700.
void EllipseRibbon2(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(1) / 100000) * 10800, (1 - in.A(0) / 100000) * 21600, in.A(2) / 100000 * 21600};
}

// OfficeArt takes a callout's coordinates in the reverse order: each point
// x before y (DrawingML gives y first), the points from the other end.
void Reversed(const AdjustInputs& in, std::vector<double>& out, size_t count)
{
    // For four values {y1, x1, y2, x2} the loop below yields x2, y2, x1, y1. The inputs {18750,
    // -8333, 112500, -38333} give about -8280, 24300, -1800 and 4050.
    out.clear();
    for (size_t i = 0; i < count; ++i)
        out.push_back(in.A(count - 1 - i) / 100000 * 21600);
}

void BorderCallout1(const AdjustInputs& in, std::vector<double>& out)
{
    // The count must equal the inputs number in the matching rule below, as Reversed indexes back
    // from it without a check; the same holds for the other two callouts.
    Reversed(in, out, 4);
}

void BorderCallout2(const AdjustInputs& in, std::vector<double>& out)
{
    Reversed(in, out, 6);
}

void BorderCallout3(const AdjustInputs& in, std::vector<double>& out)
{
    Reversed(in, out, 8);
}

// Converts however many values there are, so the result is as long as the input; 50000 gives
// 10800, the middle.
void Connectors(const AdjustInputs& in, std::vector<double>& out)
{
    out.clear();
    for (size_t i = 0; i < in.a.size(); ++i)
        out.push_back(in.A(i) * 0.216);
}

// Ignores its inputs and gives a fixed outline. In PresetAdjustValues no input therefore moves the
// result, and the search ends at once.
void CurvedRightArrow(const AdjustInputs&, std::vector<double>& out)
{
    out = {12960, 19440, 14400};
}

// The second input has no part in the result. With the others at 25000 the results are 16200 and
// 3039.5.
void BentArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(2) / 100000) * 21600, (1 - in.A(0) / 50000) * 6079};
}

void LeftUpArrow(const AdjustInputs& in, std::vector<double>& out)
{
    // The shaft is held to the head's full width, twice the second value, so a wider one is drawn
    // as wide as the head.
    const double d = in.A(0) < 2 * in.A(1) ? in.A(0) / 50000 : 2 * in.A(1) / 50000;
    const double c = (1 - in.A(1) / 50000) * 21600;
    // With all three inputs at 25000, d is 0.5 and c is 10800, giving 10800, 10800 + 16200 x 0.5 =
    // 18900, and 5400.
    out = {c, d * 21600 + (10800 + 0.5 * c) * (1 - d), in.A(2) / 100000 * 21600};
}

// Shared by the three-headed and four-headed arrows, which differ only in the scale of the head's
// length. Inputs of 25000 give 5400 and 8100, then 2700 at a scale of 10800 or 5400 at 21600.
void LeftRightUpArrowScaled(const AdjustInputs& in, std::vector<double>& out, double scale)
{
    // The room that half the head's width leaves up to the middle, 50000 less the second value; a
    // longer head is cut to it.
    const double x = (100000 - 2 * in.A(1)) * 0.5;
    out = {(1 - in.A(1) / 50000) * 10800, (1 - in.A(0) / 100000) * 10800,
           (in.A(2) < x ? in.A(2) / 100000 : x / 100000) * scale};
}

void LeftRightUpArrow(const AdjustInputs& in, std::vector<double>& out)
{
    LeftRightUpArrowScaled(in, out, 10800);
}

void QuadArrow(const AdjustInputs& in, std::vector<double>& out)
{
    LeftRightUpArrowScaled(in, out, 21600);
}

// The arrow head's length: the second value, 50000 when only the shaft's
// width is given.
double HeadLength(const AdjustInputs& in)
{
    return in.a.size() > 1 ? in.A(1) : 50000;
}

// The first result is where the head begins, counted from the left. With both values at 50000 and
// a width twice the height, it is 0.75 x 21600 = 16200; the second, the shaft's upper edge, is
// 5400.
void RightArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - OverSide(HeadLength(in), in.w, 100000, in.ss)) * 21600, 10800 - in.A(0) / 100000 * 10800};
}

// The head lies at the origin, so its length is used without subtraction: the case that gives
// RightArrow 16200 gives 5400 here. The two-headed horizontal arrow uses this function too.
void LeftArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {OverSide(HeadLength(in), in.w, 100000, in.ss) * 21600, (1 - in.A(0) / 100000) * 10800};
}

// LeftArrow turned upright: the head's length is scaled by the height instead of the width.
void UpArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {OverSide(HeadLength(in), in.h, 100000, in.ss) * 21600, (1 - in.A(0) / 100000) * 10800};
}

// The head lies at the far end, so its base is counted back from 21600 as in RightArrow.
void DownArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - OverSide(HeadLength(in), in.h, 100000, in.ss)) * 21600, (1 - in.A(0) / 100000) * 10800};
}

// Gives the shaft first and the head second, the reverse of the other arrows here.
void UpDownArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - in.A(0) / 100000) * 10800, OverSide(HeadLength(in), in.h, 100000, in.ss) * 21600};
}

// Reads the second value directly instead of through HeadLength, so its rule has to ask for two
// values.
void NotchedRightArrow(const AdjustInputs& in, std::vector<double>& out)
{
    out = {(1 - OverSide(in.A(1), in.w, 100000, in.ss)) * 21600, (1 - in.A(0) / 100000) * 10800};
}

void StripedRightArrow(const AdjustInputs& in, std::vector<double>& out)
{
    const double t = OverSide(in.A(1), in.w, 84375, in.ss);
    // Moves from 21600 at t = 0 down to 3375 at t = 1. The stripes keep 3375 of the 21600, which
    // is the 15625 missing from 84375 in the line above. On a square, 50000 gives 21600 - 0.59259
    // x 18225 = 10800.
    out = {(1 - t) * 21600 + t * 3375, (1 - in.A(0) / 100000) * 10800};
}

// Limits v to the range from lo to hi, testing the lower bound first. The bounds are expected in
// order.
double Pin(double lo, double v, double hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// The arrow callouts' values as their preset pins them before drawing: the
// head's width to the side across the arrow, the shaft's to the head's, the
// head's length to the side along it (half of it for two heads) and the
// box to what the heads leave, so that a box reaching past a head's base is
// drawn up to that base. along and across: the shape's sides in EMU (0 for
// the four-headed callout, whose values are not scaled by its sides); heads:
// the number of heads along that side.
std::vector<int32_t> PinnedArrowCallout(const AdjustInputs& in, double along, double across, int heads)
{
    // A zero side is the caller's mark for the four-headed callout; the branches below then avoid
    // dividing by along and do not use heads.
    const bool quad = along == 0;
    // The head's width is pinned first because the limits of the shaft and, for four heads, of the
    // head's length are taken from it. Across a side twice the smaller one the limit is 100000.
    const double a2 = Pin(0, in.A(1), quad ? 50000 : 50000 * across / in.ss);
    const double a1 = Pin(0, in.A(0), 2 * a2);
    // Dividing 100000 by one or two heads is exact in integers, and the multiplication by along
    // then makes it a double.
    const double a3 = Pin(0, in.A(2), quad ? 50000 - a2 : 100000 / heads * along / in.ss);
    // The part of the side that all heads take together, as a share of that side. For one head of
    // 25000 on a 200 by 100 shape it is 12500, which leaves the box at most 87500; on a square it
    // leaves 75000.
    const double q2 = quad ? 2 * a3 : a3 * in.ss * heads / along;
    // For four heads the box may not be narrower than the shaft. The bounds stay in order, since
    // a3 is at most 50000 - a2, which leaves at least 2 x a2, and a1 is no more than that.
    const double a4 = Pin(quad ? a1 : 0, in.A(3), 100000 - q2);
    // Rounded to whole numbers because AdjustInputs refers to a vector of integers.
    return {int32_t(std::lround(a1)), int32_t(std::lround(a2)), int32_t(std::lround(a3)), int32_t(std::lround(a4))};
}

// In the arrow callouts the shaft's width (the first value), like the
// head's, is a proportion of the smaller side: across a side that is not the
// smaller one it scales by that side.
void RightArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    // Kept in a named local because AdjustInputs only refers to it; a temporary would be gone
    // before the results are computed.
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.w, given.h, 1);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    // The results are the box's edge, the head's edge, the head's base and the shaft's edge. The
    // defaults on a square give 14035, 5400, 16200 and 8100.
    out = {in.A(3) * 21600 / 100000, (1 - OverSide(in.A(1), in.h, 50000, in.ss)) * 10800,
           (1 - OverSide(in.A(2), in.w, 100000, in.ss)) * 21600, (1 - OverSide(in.A(0), in.h, 100000, in.ss)) * 10800};
}

void LeftArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.w, given.h, 1);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    // The box lies at the far end, so its edge is subtracted from the whole while the head's base
    // is not: the defaults on a square give 7564, 5400, 5400 and 8100.
    out = {(1 - in.A(3) / 100000) * 21600, (1 - OverSide(in.A(1), in.h, 50000, in.ss)) * 10800,
           in.A(2) * 21600 / (in.w * 100000 / in.ss), (1 - OverSide(in.A(0), in.h, 100000, in.ss)) * 10800};
}

void UpArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    // The height comes first here: the arrow runs along it and the head spreads across the width.
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.h, given.w, 1);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    out = {(1 - in.A(3) / 100000) * 21600, (1 - OverSide(in.A(1), in.w, 50000, in.ss)) * 10800,
           in.A(2) * 21600 / (in.h * 100000 / in.ss), (1 - OverSide(in.A(0), in.w, 100000, in.ss)) * 10800};
}

void DownArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.h, given.w, 1);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    // RightArrowCallout turned a quarter: the head's base scales with the height, the head's and
    // shaft's edges with the width.
    out = {in.A(3) / 100000 * 21600, (1 - OverSide(in.A(1), in.w, 50000, in.ss)) * 10800,
           (1 - OverSide(in.A(2), in.h, 100000, in.ss)) * 21600, (1 - OverSide(in.A(0), in.w, 100000, in.ss)) * 10800};
}

// The two-headed callouts' head length (the third value) is a proportion of
// 21600 as in the one-headed ones; of 10800 the heads drew half as long.
void LeftRightArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.w, given.h, 2);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    // The box sits in the middle, so its share is taken off 10800 instead of 21600: 48123 gives
    // 5602. Two heads of 25000 leave the box at most 50000 on a square, so this default passes
    // unpinned.
    out = {(1 - in.A(3) / 100000) * 10800, (1 - OverSide(in.A(1), in.h, 50000, in.ss)) * 10800,
           in.A(2) * 21600 / (in.w * 100000 / in.ss), (1 - OverSide(in.A(0), in.h, 100000, in.ss)) * 10800};
}

void UpDownArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, given.h, given.w, 2);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    out = {(1 - in.A(3) / 100000) * 10800, (1 - OverSide(in.A(1), in.w, 50000, in.ss)) * 10800,
           in.A(2) * 21600 / (in.h * 100000 / in.ss), (1 - OverSide(in.A(0), in.w, 100000, in.ss)) * 10800};
}

void QuadArrowCallout(const AdjustInputs& given, std::vector<double>& out)
{
    // Zero sides choose the four-headed limits. The shape's real sides still scale the results
    // below.
    const std::vector<int32_t> pinned = PinnedArrowCallout(given, 0, 0, 4);
    const AdjustInputs in = {pinned, given.w, given.h, given.ss};
    // On a square the defaults give 5602, 6800, 3999 and 8800.
    out = {(1 - in.A(3) / 100000) * 10800, (1 - OverSide(in.A(1), in.h, 50000, in.ss)) * 10800,
           in.A(2) * 10800 / (in.w * 50000 / in.ss), (1 - OverSide(in.A(0), in.h, 100000, in.ss)) * 10800};
}

// Rules without dimensions have empty defaults because ConvertPreset returns before reading them:
// an empty list stays empty.
const AdjustRule kAdjustSimplest = {"AdjustSimplest", 1, false, Simplest, {}};
const AdjustRule kAdjustSimplest2 = {"AdjustSimplest2", 1, true, Simplest2, {25000}};
// The same function and default as AdjustSimplest2; it is a separate rule so that AdjustRuleName
// can tell them apart.
const AdjustRule kAdjustTrapezoid = {"AdjustTrapezoid", 1, true, Simplest2, {25000}};
const AdjustRule kAdjustParallelogram = {"AdjustParallelogram", 1, true, Parallelogram, {25000}};
const AdjustRule kAdjustSmile = {"AdjustSmile", 1, false, Smile, {}};
const AdjustRule kAdjustStars = {"AdjustStars", 1, false, Stars, {}};
const AdjustRule kAdjustNoSmoking = {"AdjustNoSmoking", 1, false, NoSmoking, {}};
const AdjustRule kAdjustCan = {"AdjustCan", 1, false, Can, {}};
const AdjustRule kAdjustFoldedCorner = {"AdjustFoldedCorner", 1, false, FoldedCorner, {}};
const AdjustRule kAdjustHomePlate = {"AdjustHomePlate", 1, true, HomePlate, {50000}};
const AdjustRule kAdjustBracket = {"AdjustBracket", 1, true, Bracket, {8333}};
const AdjustRule kAdjustBrace = {"AdjustBrace", 2, false, Brace, {}};
const AdjustRule kAdjustWave = {"AdjustWave", 2, false, Wave, {}};
const AdjustRule kAdjustWedgeRectCallout = {"AdjustWedgeRectCallout", 2, false, WedgeCallout, {}};
// Asks for two values although the function converts a third when the list has one; asking for
// three would discard a list that gives only the tip.
const AdjustRule kAdjustWedgeRoundRectCallout = {"AdjustWedgeRoundRectCallout", 2, false, WedgeRoundCallout, {}};
const AdjustRule kAdjustRibbon = {"AdjustRibbon", 2, false, Ribbon, {}};
const AdjustRule kAdjustRibbon2 = {"AdjustRibbon2", 2, false, Ribbon2, {}};
const AdjustRule kAdjustEllipseRibbon = {"AdjustEllipseRibbon", 3, false, EllipseRibbon, {}};
const AdjustRule kAdjustEllipseRibbon2 = {"AdjustEllipseRibbon2", 3, false, EllipseRibbon2, {}};
const AdjustRule kAdjustBorderCallout1 = {"AdjustBorderCallout1", 4, false, BorderCallout1, {}};
const AdjustRule kAdjustBorderCallout2 = {"AdjustBorderCallout2", 6, false, BorderCallout2, {}};
const AdjustRule kAdjustBorderCallout3 = {"AdjustBorderCallout3", 8, false, BorderCallout3, {}};
// One is the least it needs; the function converts the whole list, however long.
const AdjustRule kAdjustConnectors = {"AdjustConnectors", 1, false, Connectors, {}};
const AdjustRule kAdjustCurvedRightArrow = {"AdjustCurvedRightArrow", 1, false, CurvedRightArrow, {}};
const AdjustRule kAdjustBentArrow = {"AdjustBentArrow", 3, false, BentArrow, {}};
const AdjustRule kAdjustLeftUpArrow = {"AdjustLeftUpArrow", 3, false, LeftUpArrow, {}};
const AdjustRule kAdjustLeftRightUpArrow = {"AdjustLeftRightUpArrow", 3, false, LeftRightUpArrow, {}};
const AdjustRule kAdjustQuadArrow = {"AdjustQuadArrow", 3, false, QuadArrow, {}};
// Asks for one value, so ConvertPreset copies only the first default and HeadLength supplies 50000
// for the second. A file giving just the shaft's width is accepted the same way.
const AdjustRule kAdjustRightArrow = {"AdjustRightArrow", 1, true, RightArrow, {50000, 50000}};
const AdjustRule kAdjustLeftArrow = {"AdjustLeftArrow", 1, true, LeftArrow, {50000, 50000}};
const AdjustRule kAdjustRightLeftArrow = {"AdjustRightLeftArrow", 1, true, LeftArrow, {50000, 50000}};
const AdjustRule kAdjustUpArrow = {"AdjustUpArrow", 1, true, UpArrow, {50000, 50000}};
const AdjustRule kAdjustDownArrow = {"AdjustDownArrow", 1, true, DownArrow, {50000, 50000}};
const AdjustRule kAdjustUpDownArrow = {"AdjustUpDownArrow", 1, true, UpDownArrow, {50000, 50000}};
const AdjustRule kAdjustNotchedRightArrow = {"AdjustNotchedRightArrow", 2, true, NotchedRightArrow, {50000, 50000}};
const AdjustRule kAdjustStripedRightArrow = {"AdjustStripedRightArrow", 2, true, StripedRightArrow, {50000, 50000}};
const AdjustRule kAdjustRightArrowCallout = {"AdjustRightArrowCallout", 4, true, RightArrowCallout, {25000, 25000, 25000, 64977}};
const AdjustRule kAdjustLeftArrowCallout = {"AdjustLeftArrowCallout", 4, true, LeftArrowCallout, {25000, 25000, 25000, 64977}};
const AdjustRule kAdjustUpArrowCallout = {"AdjustUpArrowCallout", 4, true, UpArrowCallout, {25000, 25000, 25000, 64977}};
const AdjustRule kAdjustDownArrowCallout = {"AdjustDownArrowCallout", 4, true, DownArrowCallout, {25000, 25000, 25000, 64977}};
const AdjustRule kAdjustLeftRightArrowCallout = {"AdjustLeftRightArrowCallout", 4, true, LeftRightArrowCallout, {25000, 25000, 25000, 48123}};
const AdjustRule kAdjustUpDownArrowCallout = {"AdjustUpDownArrowCallout", 4, true, UpDownArrowCallout, {25000, 25000, 25000, 48123}};
const AdjustRule kAdjustQuadArrowCallout = {"AdjustQuadArrowCallout", 4, true, QuadArrowCallout, {18515, 18515, 18515, 48123}};

// A row of the preset table.
struct PresetRow
{
    // FindRow compares this field rather than indexing the table, so the lookup does not depend on
    // the order of the rows.
    uint32_t preset;
    int32_t shapeType;
    // Null where no formula exists; ConvertPreset then empties the list, so that DrawingML values
    // are not written as the other type's.
    const AdjustRule* rule;
    const char* name;
};

// Every preset by its model number (the row's index), with the OfficeArt
// shape type drawing it (0 where none does), the rule that turns its
// adjust values into that type's and its name in the file.
const PresetRow kPresetRows[] = {
    {0, 96, &kAdjustSmile, "smileyFace"},
    {1, 0, nullptr, "chord"},
    {2, 6, nullptr, "rtTriangle"},
    {3, 39, &kAdjustConnectors, "curvedConnector4"},
    {4, 45, &kAdjustBorderCallout2, "accentCallout2"},
    {5, 46, &kAdjustBorderCallout3, "accentCallout3"},
    {6, 0, nullptr, "mathEqual"},
    {7, 0, nullptr, "leftRightRibbon"},
    {8, 91, &kAdjustBentArrow, "bentArrow"},
    {9, 0, nullptr, "corner"},
    {10, 81, &kAdjustLeftRightArrowCallout, "leftRightArrowCallout"},
    {11, 190, nullptr, "actionButtonHome"},
    {12, 82, &kAdjustUpDownArrowCallout, "upDownArrowCallout"},
    {13, 0, nullptr, "chartStar"},
    {14, 118, nullptr, "flowChartManualInput"},
    {15, 194, nullptr, "actionButtonBackPrevious"},
    {16, 133, nullptr, "flowChartMagneticDrum"},
    {17, 32, &kAdjustConnectors, "straightConnector1"},
    {18, 0, nullptr, "mathNotEqual"},
    {19, 88, &kAdjustBrace, "rightBrace"},
    {20, 0, nullptr, "plaqueTabs"},
    {21, 0, nullptr, "gear6"},
    {22, 104, nullptr, "curvedUpArrow"},
    {23, 44, &kAdjustBorderCallout1, "accentCallout1"},
    {24, 0, nullptr, "decagon"},
    {25, 97, &kAdjustSimplest, "verticalScroll"},
    {26, 16, &kAdjustSimplest, "cube"},
    {27, 5, &kAdjustSimplest, "triangle"},
    {28, 84, &kAdjustSimplest, "bevel"},
    {29, 89, &kAdjustLeftUpArrow, "leftUpArrow"},
    {30, 78, &kAdjustRightArrowCallout, "rightArrowCallout"},
    {31, 64, &kAdjustWave, "wave"},
    {32, 72, nullptr, "irregularSeal2"},
    {33, 94, &kAdjustNotchedRightArrow, "notchedRightArrow"},
    {34, 71, nullptr, "irregularSeal1"},
    {35, 106, &kAdjustWedgeRectCallout, "cloudCallout"},
    {36, 123, nullptr, "flowChartSummingJunction"},
    {37, 0, nullptr, "mathMultiply"},
    {38, 0, nullptr, "round2DiagRect"},
    {39, 188, &kAdjustWave, "doubleWave"},
    {40, 86, &kAdjustBracket, "rightBracket"},
    {41, 110, nullptr, "flowChartDecision"},
    {42, 195, nullptr, "actionButtonEnd"},
    {43, 114, nullptr, "flowChartDocument"},
    {44, 67, &kAdjustDownArrow, "downArrow"},
    {45, 119, nullptr, "flowChartManualOperation"},
    {46, 43, &kAdjustBorderCallout3, "callout3"},
    {47, 121, nullptr, "flowChartPunchedCard"},
    {48, 13, &kAdjustRightArrow, "rightArrow"},
    {49, 70, &kAdjustUpDownArrow, "upDownArrow"},
    {50, 124, nullptr, "flowChartOr"},
    {51, 55, &kAdjustHomePlate, "chevron"},
    {52, 0, nullptr, "mathMinus"},
    {53, 83, &kAdjustQuadArrowCallout, "quadArrowCallout"},
    {54, 0, nullptr, "gear9"},
    {55, 73, nullptr, "lightningBolt"},
    {56, 107, &kAdjustEllipseRibbon, "ellipseRibbon"},
    {57, 193, nullptr, "actionButtonForwardNext"},
    {58, 19, nullptr, "arc"},
    {59, 93, &kAdjustStripedRightArrow, "stripedRightArrow"},
    {60, 53, &kAdjustRibbon, "ribbon"},
    {61, 0, nullptr, "heptagon"},
    {62, 59, &kAdjustStars, "star16"},
    {63, 0, nullptr, "star10"},
    {64, 51, &kAdjustBorderCallout2, "accentBorderCallout2"},
    {65, 0, nullptr, "star12"},
    {66, 183, &kAdjustSimplest, "sun"},
    {67, 37, &kAdjustConnectors, "curvedConnector2"},
    {68, 38, &kAdjustConnectors, "curvedConnector3"},
    {69, 7, &kAdjustParallelogram, "parallelogram"},
    {70, 40, &kAdjustConnectors, "curvedConnector5"},
    {71, 184, &kAdjustSimplest, "moon"},
    {72, 0, nullptr, "teardrop"},
    {73, 0, nullptr, "lineInv"},
    {74, 115, nullptr, "flowChartMultidocument"},
    {75, 127, nullptr, "flowChartExtract"},
    {76, 0, nullptr, "funnel"},
    {77, 41, &kAdjustBorderCallout1, "callout1"},
    {78, 42, &kAdjustBorderCallout2, "callout2"},
    {79, 187, &kAdjustStars, "star4"},
    {80, 199, nullptr, "actionButtonSound"},
    {81, 0, nullptr, "swooshArrow"},
    {82, 0, nullptr, "round1Rect"},
    {83, 66, &kAdjustLeftArrow, "leftArrow"},
    {84, 177, &kAdjustConnectors, "flowChartOffpageConnector"},
    {85, 68, &kAdjustUpArrow, "upArrow"},
    {86, 0, nullptr, "snip1Rect"},
    {87, 0, nullptr, "cornerTabs"},
    {88, 1, nullptr, "rect"},
    {89, 103, nullptr, "curvedLeftArrow"},
    {90, 0, nullptr, "snip2DiagRect"},
    {91, 0, nullptr, "nonIsoscelesTrapezoid"},
    {92, 0, nullptr, "squareTabs"},
    {93, 0, nullptr, "diagStripe"},
    {94, 125, nullptr, "flowChartCollate"},
    {95, 11, &kAdjustSimplest, "plus"},
    {96, 9, &kAdjustSimplest2, "hexagon"},
    {97, 128, nullptr, "flowChartMerge"},
    {98, 182, &kAdjustLeftRightUpArrow, "leftRightUpArrow"},
    {99, 192, nullptr, "actionButtonInformation"},
    {100, 0, nullptr, "chartX"},
    {101, 111, nullptr, "flowChartInputOutput"},
    {102, 0, nullptr, "snip2SameRect"},
    {103, 0, nullptr, "round2SameRect"},
    {104, 0, nullptr, "blockArc"},
    {105, 77, &kAdjustLeftArrowCallout, "leftArrowCallout"},
    {106, 196, nullptr, "actionButtonBeginning"},
    {107, 120, &kAdjustConnectors, "flowChartConnector"},
    {108, 56, nullptr, "pentagon"},
    {109, 3, nullptr, "ellipse"},
    {110, 0, nullptr, "cloud"},
    {111, 131, nullptr, "flowChartMagneticTape"},
    {112, 0, nullptr, "snipRoundRect"},
    {113, 191, nullptr, "actionButtonHelp"},
    {114, 135, nullptr, "flowChartDelay"},
    {115, 60, &kAdjustStars, "star32"},
    {116, 108, &kAdjustEllipseRibbon2, "ellipseRibbon2"},
    {117, 186, &kAdjustSimplest, "bracePair"},
    {118, 129, nullptr, "flowChartOfflineStorage"},
    {119, 0, nullptr, "leftCircularArrow"},
    {120, 69, &kAdjustRightLeftArrow, "leftRightArrow"},
    {121, 0, nullptr, "mathDivide"},
    {122, 0, nullptr, "frame"},
    {123, 90, &kAdjustLeftUpArrow, "bentUpArrow"},
    {124, 4, nullptr, "diamond"},
    {125, 80, &kAdjustDownArrowCallout, "downArrowCallout"},
    {126, 185, &kAdjustSimplest, "bracketPair"},
    {127, 63, &kAdjustWedgeRectCallout, "wedgeEllipseCallout"},
    {128, 65, &kAdjustFoldedCorner, "foldedCorner"},
    {129, 132, nullptr, "flowChartMagneticDisk"},
    {130, 92, &kAdjustStars, "star24"},
    {131, 20, nullptr, "line"},
    {132, 116, nullptr, "flowChartTerminator"},
    {133, 0, nullptr, "pieWedge"},
    {134, 36, &kAdjustConnectors, "bentConnector5"},
    {135, 0, nullptr, "leftRightCircularArrow"},
    {136, 87, &kAdjustBrace, "leftBrace"},
    {137, 113, nullptr, "flowChartInternalStorage"},
    {138, 189, nullptr, "actionButtonBlank"},
    {139, 12, nullptr, "star5"},
    {140, 23, &kAdjustSimplest, "donut"},
    {141, 0, nullptr, "star7"},
    {142, 0, nullptr, "star6"},
    {143, 22, &kAdjustCan, "can"},
    {144, 85, &kAdjustBracket, "leftBracket"},
    {145, 8, &kAdjustTrapezoid, "trapezoid"},
    {146, 102, &kAdjustCurvedRightArrow, "curvedRightArrow"},
    {147, 98, &kAdjustSimplest, "horizontalScroll"},
    {148, 79, &kAdjustUpArrowCallout, "upArrowCallout"},
    {149, 58, &kAdjustStars, "star8"},
    {150, 99, nullptr, "circularArrow"},
    {151, 74, nullptr, "heart"},
    {152, 62, &kAdjustWedgeRoundRectCallout, "wedgeRoundRectCallout"},
    {153, 0, nullptr, "pie"},
    {154, 15, &kAdjustHomePlate, "homePlate"},
    {155, 126, nullptr, "flowChartSort"},
    {156, 47, &kAdjustBorderCallout1, "borderCallout1"},
    {157, 48, &kAdjustBorderCallout2, "borderCallout2"},
    {158, 49, &kAdjustBorderCallout3, "borderCallout3"},
    {159, 0, nullptr, "dodecagon"},
    {160, 57, &kAdjustNoSmoking, "noSmoking"},
    {161, 198, nullptr, "actionButtonDocument"},
    {162, 200, nullptr, "actionButtonMovie"},
    {163, 0, nullptr, "mathPlus"},
    {164, 0, nullptr, "halfFrame"},
    {165, 134, nullptr, "flowChartDisplay"},
    {166, 2, &kAdjustSimplest, "roundRect"},
    {167, 61, &kAdjustWedgeRectCallout, "wedgeRectCallout"},
    {168, 0, nullptr, "chartPlus"},
    {169, 101, nullptr, "uturnArrow"},
    {170, 112, nullptr, "flowChartPredefinedProcess"},
    {171, 10, &kAdjustSimplest, "octagon"},
    {172, 109, nullptr, "flowChartProcess"},
    {173, 176, nullptr, "flowChartAlternateProcess"},
    {174, 105, nullptr, "curvedDownArrow"},
    {175, 50, &kAdjustBorderCallout1, "accentBorderCallout1"},
    {176, 33, &kAdjustConnectors, "bentConnector2"},
    {177, 34, &kAdjustConnectors, "bentConnector3"},
    {178, 35, &kAdjustConnectors, "bentConnector4"},
    {179, 76, &kAdjustQuadArrow, "quadArrow"},
    {180, 197, nullptr, "actionButtonReturn"},
    {181, 122, nullptr, "flowChartPunchedTape"},
    {182, 52, &kAdjustBorderCallout3, "accentBorderCallout3"},
    {183, 130, nullptr, "flowChartOnlineStorage"},
    {184, 117, nullptr, "flowChartPreparation"},
    {185, 54, &kAdjustRibbon2, "ribbon2"},
    {186, 21, &kAdjustSimplest, "plaque"},
};
const uint32_t kPresetRowCount = sizeof(kPresetRows) / sizeof(kPresetRows[0]);

// Returns a pointer into the static table, so it stays valid; a number without a row gives null,
// which callers must test.
const PresetRow* FindRow(uint32_t prst)
{
    for (const PresetRow& row : kPresetRows)
        if (row.preset == prst)
            return &row;
    return nullptr;
}

// Truncated toward zero, saturating at the 32-bit bounds; not a number
// gives 0. A plain conversion of an out-of-range double is undefined.
int32_t TruncateSaturated(double value)
{
    // Tested first because both comparisons below are false for such a value, and it would reach
    // the cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The low 32 bits of an extent, as a signed number.
int32_t LowWord32(uint64_t value)
{
    // Drops the high half: 4294967301 gives 5, and 3000000000 comes out as -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Fills all three, with ss the smaller of the two signed sides.
void DimensionsOf(const PZX_Transform2D& xfrm, int32_t& ss, int32_t& w, int32_t& h)
{
    w = LowWord32(xfrm.ext.cx);
    h = LowWord32(xfrm.ext.cy);
    ss = h < w ? h : w;
}

} // namespace

// Returns false when the geometry is not a preset, a missing one included; the list is then empty
// and shapeType is left as it was. True means only that a preset was found: its type may still be
// 0.
bool ShapePropsConverterUtils::ConvertShapeProps(const PZX_ShapeProps& props, const PZX_Transform2D* inheritedXfrm,
                                                 EshShapeTypeEnums& shapeType, std::vector<int32_t>& adjustValues)
{
    adjustValues.clear();
    const PZX_PresetGeometry* preset = dynamic_cast<const PZX_PresetGeometry*>(props.geometry.get());
    if (!preset)
        return false;
    // Values named as the preset's definition names them keep their places,
    // those left out their defaults (a list naming only adj2 does not move
    // it to the first); other lists are taken in document order.
    if (!preset->avLst || preset->avLst->guides.GetCount() == 0 ||
        !PresetOutlines::NamedAdjustValues(preset->prst, *preset->avLst, adjustValues))
        AppendAdjustValues(preset, adjustValues);
    // The shape's own transform wins over the inherited one. Both may be missing, in which case
    // ConvertPreset takes the sides as 0 and drops values whose rule needs them.
    const PZX_Transform2D* xfrm = props.xfrm ? props.xfrm.get() : inheritedXfrm;
    shapeType = ConvertPreset(preset->prst, xfrm, adjustValues);
    return true;
}

// Adds to the list without clearing it first, and adds nothing for another geometry or a preset
// without a guide list.
void ShapePropsConverterUtils::AppendAdjustValues(const PZX_GeometryBase* geometry, std::vector<int32_t>& adjustValues)
{
    const PZX_PresetGeometry* preset = dynamic_cast<const PZX_PresetGeometry*>(geometry);
    if (!preset || !preset->avLst)
        return;
    const PZX_GeometryGuideList& list = *preset->avLst;
    // Takes the first argument of each guide's formula as the value, whatever the guide's name or
    // operator.
    for (unsigned int i = 0; i < list.guides.GetCount(); ++i)
        adjustValues.push_back(static_cast<int32_t>(list.guides.Get(i).fmla.args[0].value));
}

EshShapeTypeEnums ShapePropsConverterUtils::ShapeTypeOfPreset(uint32_t prst)
{
    const PresetRow* row = FindRow(prst);
    // 0 covers both a preset without a row and one that no OfficeArt type draws.
    return static_cast<EshShapeTypeEnums>(row ? row->shapeType : 0);
}

const char* ShapePropsConverterUtils::PresetName(uint32_t prst)
{
    const PresetRow* row = FindRow(prst);
    return row ? row->name : nullptr;
}

const char* ShapePropsConverterUtils::AdjustRuleName(uint32_t prst)
{
    const PresetRow* row = FindRow(prst);
    // Null covers both an unknown preset and one without a rule.
    return row && row->rule ? row->rule->name : nullptr;
}

EshShapeTypeEnums ShapePropsConverterUtils::ConvertPreset(uint32_t prst, const PZX_Transform2D* xfrm,
                                                          std::vector<int32_t>& adjustValues)
{
    // These zeros stand when there is no transform. The smaller side is not passed on, as the
    // other overload works it out again.
    int32_t ss = 0, w = 0, h = 0;
    if (xfrm)
        DimensionsOf(*xfrm, ss, w, h);
    return ConvertPreset(prst, w, h, adjustValues);
}

// Converts the list in place: DrawingML values go in, the drawn type's values come out. A hexagon
// of 200 by 100 with an empty list first gets its default 25000, then 25000 / 100000 x 10800 =
// 2700.
EshShapeTypeEnums ShapePropsConverterUtils::ConvertPreset(uint32_t prst, int32_t w, int32_t h,
                                                          std::vector<int32_t>& adjustValues)
{
    const PresetRow* row = FindRow(prst);
    // An unknown preset leaves the list untouched, unlike the cases below that empty it.
    if (!row)
        return static_cast<EshShapeTypeEnums>(0);
    const EshShapeTypeEnums type = static_cast<EshShapeTypeEnums>(row->shapeType);
    const AdjustRule* rule = row->rule;
    if (adjustValues.empty())
    {
        // An empty result leaves the drawn type its own defaults, which serve unless the rule
        // scales by a side.
        if (!rule || !rule->dimensions)
            return type;
        adjustValues.assign(rule->defaults, rule->defaults + rule->inputs);
    }
    // A list too short for the rule is dropped whole, since the rule would read past its end.
    if (!rule || adjustValues.size() < rule->inputs)
    {
        adjustValues.clear();
        return type;
    }
    const int32_t ss = h < w ? h : w;
    // Prevents the rule's division by zero; without usable sides the drawn type falls back to its
    // defaults.
    if (rule->dimensions && (w == 0 || h == 0 || ss == 0))
    {
        adjustValues.clear();
        return type;
    }
    const AdjustInputs in = {adjustValues, double(w), double(h), double(ss)};
    std::vector<double> out;
    // Results go to a separate list because the rule is still reading adjustValues through its
    // inputs.
    rule->convert(in, out);
    // Only grows the list, as when the curved arrow turns one value into three. Entries past the
    // rule's results stay as they were.
    if (adjustValues.size() < out.size())
        adjustValues.resize(out.size());
    // Cuts the fraction off instead of rounding, so 17999.928 is stored as 17999.
    for (size_t i = 0; i < out.size(); ++i)
        adjustValues[i] = TruncateSaturated(out[i]);
    return type;
}

// Looks for an exact match, case included. A null or unknown name returns false and leaves prst as
// it was.
bool ShapePropsConverterUtils::PresetNumber(const char* name, uint32_t& prst)
{
    for (const PresetRow& row : kPresetRows)
        if (name && std::strcmp(row.name, name) == 0)
        {
            prst = row.preset;
            return true;
        }
    return false;
}

bool ShapePropsConverterUtils::PresetOfShapeType(uint32_t shapeType, uint32_t& prst)
{
    // Type 0 is refused because the rows that no type draws carry it, and the first of them would
    // match by chance. Among rows sharing a type the first wins.
    for (const PresetRow& row : kPresetRows)
        if (shapeType != 0 && row.shapeType == static_cast<int32_t>(shapeType))
        {
            prst = row.preset;
            return true;
        }
    return false;
}

namespace {

// Solves a x = b for a small square system by elimination with the
// largest pivot; false when it is singular.
bool Solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x)
{
    // The matrix and right side were passed by value, so the elimination can overwrite them
    // without touching the caller's.
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c)
    {
        // Takes the largest entry of the column on or below the diagonal, which keeps the factors
        // at 1 or less and rounding errors small.
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (std::fabs(a[p][c]) < 1e-12)
            return false;
        std::swap(a[p], a[c]);
        // The right side must follow the row swap, or its entries would belong to other equations.
        std::swap(b[p], b[c]);
        for (size_t r = c + 1; r < n; ++r)
        {
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0);
    // Counts from n - 1 down to 0 without an unsigned index wrapping. It runs backwards because
    // each unknown needs the ones after it.
    for (size_t c = n; c-- > 0;)
    {
        double v = b[c];
        for (size_t k = c + 1; k < n; ++k)
            v -= a[c][k] * x[k];
        x[c] = v / a[c][c];
    }
    return true;
}

} // namespace

// Finds preset values that the rule turns into shapeValues. On entry presetValues holds the
// starting point, normally the defaults; it is replaced only on success. For a rounded rectangle
// starting at 16667 with 5400 wanted, the rule gives 3600.07 with a slope of 0.216, so the step is
// 8333 and the answer 25000.
bool ShapePropsConverterUtils::PresetAdjustValues(uint32_t prst, int32_t w, int32_t h,
                                                  const std::vector<int32_t>& shapeValues,
                                                  std::vector<int32_t>& presetValues)
{
    const PresetRow* row = FindRow(prst);
    const AdjustRule* rule = row ? row->rule : nullptr;
    const int32_t ss = h < w ? h : w;
    // Sides matter only to rules that divide by them, so other presets can be solved without a
    // size.
    if (!rule || shapeValues.empty() || (rule->dimensions && (w <= 0 || h <= 0)))
        return false;
    // As many values as the rule gives back, from the preset's defaults.
    std::vector<int32_t> values = presetValues;
    // The rule reads its inputs unchecked, so a short starting list is padded first.
    if (values.size() < rule->inputs)
        values.resize(rule->inputs, 0);
    const AdjustInputs probe = {values, double(w), double(h), double(ss)};
    std::vector<double> out;
    // Run once just to learn how many results this rule gives for this many inputs; the rounded
    // callout, for one, gives a third only if it has a third input.
    rule->convert(probe, out);
    const size_t n = std::min(out.size(), shapeValues.size());
    if (n == 0)
        return false;
    // Makes room for the n values varied below and for all the rule reads. A longer starting list
    // is cut, so the caller may get back fewer values than it passed.
    values.resize(std::max(n, size_t(rule->inputs)), 0);
    const auto image = [&](const std::vector<int32_t>& a) {
        const AdjustInputs in = {a, double(w), double(h), double(ss)};
        std::vector<double> o;
        rule->convert(in, o);
        // Keeps the results that have a wanted value to be compared with.
        o.resize(n, 0);
        return o;
    };
    // The largest single difference, so that one bad value cannot hide among good ones.
    const auto error = [&](const std::vector<double>& o) {
        double e = 0;
        for (size_t i = 0; i < n; ++i)
            e = std::max(e, std::fabs(o[i] - shapeValues[i]));
        return e;
    };
    // Newton's steps with the slopes measured over a step of each value;
    // a value the results do not follow keeps its default.
    const double step = 500;
    // Stops once each result is within half a unit, or after twelve rounds when the search does
    // not settle.
    for (int iteration = 0; iteration < 12 && error(image(values)) > 0.5; ++iteration)
    {
        const std::vector<double> at = image(values);
        std::vector<std::vector<double>> slopes(n, std::vector<double>(n, 0));
        std::vector<size_t> free;
        for (size_t j = 0; j < n; ++j)
        {
            std::vector<int32_t> moved = values;
            moved[j] = TruncateSaturated(moved[j] + step);
            const std::vector<double> o = image(moved);
            bool follows = false;
            for (size_t i = 0; i < n; ++i)
            {
                // Rows are results and columns are values: the change of result i per unit of
                // value j.
                slopes[i][j] = (o[i] - at[i]) / step;
                follows = follows || std::fabs(slopes[i][j]) > 1e-9;
            }
            // Values without effect are left out, as their zero column would make the matrix
            // singular and Solve would fail.
            if (follows)
                free.push_back(j);
        }
        // The least-squares step over the values the results follow.
        const size_t m = free.size();
        // Nothing moves the results, as for the fixed curved arrow; the test after the loop
        // decides whether they already fit.
        if (m == 0)
            break;
        std::vector<std::vector<double>> normal(m, std::vector<double>(m, 0));
        std::vector<double> rhs(m, 0), delta;
        for (size_t a = 0; a < m; ++a)
        {
            // The slopes' transpose times the slopes, which is square even when fewer values than
            // results are free.
            for (size_t b = 0; b < m; ++b)
                for (size_t i = 0; i < n; ++i)
                    normal[a][b] += slopes[i][free[a]] * slopes[i][free[b]];
            for (size_t i = 0; i < n; ++i)
                rhs[a] += slopes[i][free[a]] * (shapeValues[i] - at[i]);
        }
        // Two values that move the results in the same proportion cannot be told apart; the search
        // then ends with the values reached so far.
        if (!Solve(normal, rhs, delta))
            break;
        // The whole step is applied at once, from slopes all measured at the same point, and
        // rounded because adjust values are whole numbers.
        for (size_t a = 0; a < m; ++a)
            values[free[a]] = TruncateSaturated(std::round(values[free[a]] + delta[a]));
    }
    // Wider than the loop's limit, so a search that ended early still counts if it is within one
    // unit, about what the truncation in ConvertPreset can take off.
    if (error(image(values)) > 1.0)
        return false;
    presetValues.swap(values);
    return true;
}

void ShapePropsConverterUtils::GetDimensions(const PZX_ShapeProps& props, int32_t& ss, int32_t& w, int32_t& h)
{
    // Without a transform of its own the shape leaves all three outputs untouched, so the caller
    // must set them beforehand.
    if (props.xfrm)
        DimensionsOf(*props.xfrm, ss, w, h);
}

namespace {

int32_t FromTable(const int32_t* table, size_t count, int32_t code, int32_t fallback)
{
    // The sign is tested before the cast, which would turn a negative code into a huge index.
    return code >= 0 && static_cast<size_t>(code) < count ? table[code] : fallback;
}

} // namespace

int32_t ShapePropsConverterUtils::ConvertLineEndType(int32_t type)
{
    // none, diamond, triangle, stealth, arrow (open), oval
    static const int32_t kTypes[] = {0, 3, 1, 2, 5, 4};
    return FromTable(kTypes, 6, type, 0);
}

int32_t ShapePropsConverterUtils::ConvertLineEndWidth(int32_t width)
{
    // med, sm, lg
    static const int32_t kWidths[] = {1, 0, 2};
    // A width out of range gives 0, the same as sm, and not the 1 of med.
    return FromTable(kWidths, 3, width, 0);
}

int32_t ShapePropsConverterUtils::ConvertLineEndLength(int32_t length)
{
    // The same order and codes as the widths above.
    static const int32_t kLengths[] = {1, 0, 2};
    return FromTable(kLengths, 3, length, 0);
}

int32_t ShapePropsConverterUtils::ConvertLineCap(int32_t cap)
{
    // flat, square, round
    static const int32_t kCaps[] = {2, 1, 0};
    // The fallback is 2, the code for flat, because 0 would mean round.
    return FromTable(kCaps, 3, cap, 2);
}

int32_t ShapePropsConverterUtils::ConvertCompoundLineType(int32_t compound)
{
    // tri, sng, thinThick, dbl, thickThin
    static const int32_t kCompounds[] = {4, 0, 3, 1, 2};
    // The fallback 0 is the code of sng, a plain single line.
    return FromTable(kCompounds, 5, compound, 0);
}

int32_t ShapePropsConverterUtils::ConvertPresetDashStyle(int32_t dash)
{
    // dashDot, solid, sysDashDotDot, lgDash, sysDashDot, lgDashDotDot, dash,
    // sysDot, sysDash, lgDashDot, dot
    static const int32_t kDashes[] = {8, 0, 4, 7, 3, 10, 6, 2, 1, 9, 5};
    // lgDash, number 3, gives 7; a number outside the table gives 0, a solid line.
    return FromTable(kDashes, 11, dash, 0);
}

// Builds a flat table of pairs, dash length then gap, in the order of the stops. No stops give an
// empty table, not null, and the caller owns the result.
std::unique_ptr<EshTablePropVal<int32_t>> ShapePropsConverterUtils::ConvertCustomDashStyle(
    const PZX_CustomLineDashPropertiesList& stops)
{
    std::unique_ptr<EshTablePropVal<int32_t>> result(new EshTablePropVal<int32_t>);
    for (unsigned int i = 0; i < stops.stops.GetCount(); ++i)
    {
        const PZX_CustomLineDashProperties& stop = stops.stops.Get(i);
        // A negative length is raised to 0 before the cast, since -1 would otherwise become
        // 4294967295.
        result->m_table.push_back(GeneralConverterUtils::PercentageToFixedPoint(
            PZ_Utils::PositivePercentage(static_cast<uint32_t>(std::max<int32_t>(stop.d, 0)))));
        result->m_table.push_back(GeneralConverterUtils::PercentageToFixedPoint(
            PZ_Utils::PositivePercentage(static_cast<uint32_t>(std::max<int32_t>(stop.sp, 0)))));
    }
    return result;
}

// Codes 0 to 2 are top, middle and bottom, and the centred forms follow in the same order three
// higher: bottom and centred gives 2 + 3 = 5.
int32_t ShapePropsConverterUtils::ConvertAnchor(int32_t anchoring, bool centred)
{
    int32_t anchor;
    switch (anchoring)
    {
    case PZX_TextBodyProps::AnchorTop:
        anchor = 0;
        break;
    case PZX_TextBodyProps::AnchorCenter:
    // Justified and distributed text have no code of their own here and are placed in the middle.
    case PZX_TextBodyProps::AnchorJustified:
    case PZX_TextBodyProps::AnchorDistributed:
        anchor = 1;
        break;
    case PZX_TextBodyProps::AnchorBottom:
        anchor = 2;
        break;
    default:
        // Returns at once, so an unknown anchor is plain top even when centred is set.
        return 0;
    }
    return centred ? anchor + 3 : anchor;
}

// Reduces the model's directions to three codes: 2 for text turned by 270 degrees, 1 for the other
// vertical modes listed, and 0 for the rest, unknown values included.
int32_t ShapePropsConverterUtils::ConvertTextDirection(int32_t vertical)
{
    switch (vertical)
    {
    // Turned a quarter the other way, read from the bottom up.
    case PZX_TextBodyProps::VertRotated270: return 2;
    // Stacked, Mongolian and East Asian modes share one code, so the difference between them is
    // lost in the result.
    case PZX_TextBodyProps::VertVertical:
    case PZX_TextBodyProps::VertMongolian:
    case PZX_TextBodyProps::VertWordArtRtl:
    case PZX_TextBodyProps::VertEastAsian:
    case PZX_TextBodyProps::VertWordArt:
        return 1;
    default:
        return 0;
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX
