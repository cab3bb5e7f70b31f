/*
 * Converts a DrawingML custom geometry into the absolute free-form data of a .ppt shape. Guide
 * values are computed first, from the shape's size, then the adjust list, then the guide list,
 * because a formula can only read names already stored. With them each path becomes a run of
 * segment commands and x, y vertices, and all paths share one coordinate rectangle. Apply then
 * writes the finished data into the shape's properties, while the text rectangle is worked out
 * separately as shares of the shape's size.
 */
#include "openxml/pptx/convert/CustomGeometryConverter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshPath.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshPropertyGroup.h"
#include "formats/officeart/EshShapeProperties.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;
using PZ_Types::PZ_Formula;

namespace {

const double kPi = 3.14159265358979323846;
// Angles are given in 60000ths of a degree.
const double kAngleUnit = kPi / (180.0 * 60000.0);
const double kFullTurn = 21600000.0;

double Finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and clamps before the cast, since casting a
// double outside the integer range is undefined. An infinite value becomes 0, not the limit,
// because Finite runs first.
int32_t ToCoordinate(double v)
{
    v = std::round(Finite(v));
    if (v > 2147483647.0)
        return INT32_MAX;
    if (v < -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

// Stores the built-in names before any list is added, so a guide of the same name replaces the
// built-in value. The cd names are angles: cd4 is 5400000 / 60000 = 90 degrees.
ShapeGuideValues::ShapeGuideValues(double w, double h)
{
    const double ss = std::min(w, h), ls = std::max(w, h);
    const struct
    {
        const wchar_t* name;
        double value;
    } builtIn[] = {
        {L"w", w},          {L"h", h},          {L"l", 0},          {L"t", 0},          {L"r", w},
        {L"b", h},          {L"hc", w / 2},     {L"vc", h / 2},     {L"ss", ss},        {L"ls", ls},
        {L"wd2", w / 2},    {L"wd3", w / 3},    {L"wd4", w / 4},    {L"wd5", w / 5},    {L"wd6", w / 6},
        {L"wd8", w / 8},    {L"wd10", w / 10},  {L"wd12", w / 12},  {L"wd32", w / 32},  {L"hd2", h / 2},
        {L"hd3", h / 3},    {L"hd4", h / 4},    {L"hd5", h / 5},    {L"hd6", h / 6},    {L"hd8", h / 8},
        {L"hd10", h / 10},  {L"hd12", h / 12},  {L"hd32", h / 32},  {L"ssd2", ss / 2},  {L"ssd4", ss / 4},
        {L"ssd6", ss / 6},  {L"ssd8", ss / 8},  {L"ssd16", ss / 16}, {L"ssd32", ss / 32}, {L"cd2", 10800000},
        {L"cd4", 5400000},  {L"cd8", 2700000},  {L"3cd4", 16200000}, {L"3cd8", 8100000}, {L"5cd8", 13500000},
        {L"7cd8", 18900000},
    };
    for (const auto& v : builtIn)
        m_values[zvstring(v.name)] = v.value;
}

// Evaluates in list order and stores each result at once, so a guide sees the ones before it. A
// name used before its definition reads as 0, and a repeated name replaces the earlier value.
void ShapeGuideValues::Add(const PZX_GeometryGuideList& list)
{
    for (unsigned i = 0; i < list.guides.GetCount(); ++i)
    {
        const PZX_GeometryGuide& guide = list.guides.Get(i);
        m_values[guide.name] = Evaluate(guide.fmla);
    }
}

double ShapeGuideValues::Value(const PZ_Types::PZ_VarArgument<int>& argument) const
{
    return argument.kind == PZ_Types::PZ_VarArgument<int>::kName ? Value(argument.name)
                                                                  : static_cast<double>(argument.value);
}

double ShapeGuideValues::Value(const zvstring& name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? 0.0 : found->second;
}

double ShapeGuideValues::Evaluate(const PZ_Formula& f) const
{
    // Arguments beyond the operator's count are not looked up and count as 0.
    const int count = PZ_Formula::ArgumentCount(f.op);
    const double x = Value(f.args[0]);
    const double y = count > 1 ? Value(f.args[1]) : 0.0;
    const double z = count > 2 ? Value(f.args[2]) : 0.0;
    double r = 0.0;
    switch (f.op)
    {
    // Multiplies before dividing: 200, 1 and 4 give 50. A zero divisor gives 0, here and in
    // kAddDiv.
    case PZ_Formula::kMulDiv: r = z == 0 ? 0.0 : x * y / z; break;
    case PZ_Formula::kAddSub: r = x + y - z; break;
    case PZ_Formula::kAddDiv: r = z == 0 ? 0.0 : (x + y) / z; break;
    case PZ_Formula::kIfElse: r = x > 0 ? y : z; break;
    case PZ_Formula::kAbs: r = std::fabs(x); break;
    // The result is an angle in file units again, so other formulas can use it: x = 1 and y = 1
    // give 45 degrees, 2700000.
    case PZ_Formula::kAt2: r = std::atan2(y, x) / kAngleUnit; break;
    // Scales x by the cosine of the angle whose sides are y and z: 10, 3 and 4 give 6. kSat2 takes
    // the sine and gives 8.
    case PZ_Formula::kCat2: r = x * std::cos(std::atan2(z, y)); break;
    case PZ_Formula::kCos: r = x * std::cos(y * kAngleUnit); break;
    case PZ_Formula::kMax: r = std::max(x, y); break;
    case PZ_Formula::kMin: r = std::min(x, y); break;
    case PZ_Formula::kMod: r = std::sqrt(x * x + y * y + z * z); break;
    // y is the value, x the lower limit and z the upper: 0, 120 and 100 give 100. The lower limit
    // is tested first and wins if the limits cross.
    case PZ_Formula::kPin: r = y < x ? x : (y > z ? z : y); break;
    case PZ_Formula::kSat2: r = x * std::sin(std::atan2(z, y)); break;
    case PZ_Formula::kSin: r = x * std::sin(y * kAngleUnit); break;
    case PZ_Formula::kSqrt: r = x > 0 ? std::sqrt(x) : 0.0; break;
    case PZ_Formula::kTan: r = x * std::tan(y * kAngleUnit); break;
    default: r = x; break;
    }
    return Finite(r);
}

namespace {

// Writes one path's commands into the geometry, scaling path coordinates
// into the rectangle.
class PathWriter
{
public:
    PathWriter(const ShapeGuideValues& guides, double sx, double sy, PptFreeformGeometry& out)
        : m_guides(guides), m_sx(sx), m_sy(sy), m_out(out)
    {
    }

    void Write(const PZX_Path& path)
    {
        for (const PZX_PathCommand& c : path.commands)
        {
            switch (c.kind)
            {
            case PZX_PathCommand::kMoveTo:
                // The start is kept along with the pen because a later close returns the pen to
                // it.
                m_current = m_start = Point(c.pts[0]);
                Segment(EshPathCommand_moveTo);
                Vertex(m_current);
                m_open = true;
                break;
            case PZX_PathCommand::kLineTo:
                Begin();
                m_current = Point(c.pts[0]);
                Segment(EshPathCommand_lineTo);
                Vertex(m_current);
                break;
            case PZX_PathCommand::kCubicBezTo:
                Begin();
                Segment(EshPathCommand_curveTo);
                for (int k = 0; k < 3; ++k)
                    Vertex(Point(c.pts[k]));
                m_current = Point(c.pts[2]);
                break;
            case PZX_PathCommand::kQuadBezTo:
            {
                Begin();
                const P q = Point(c.pts[0]), e = Point(c.pts[1]);
                Segment(EshPathCommand_curveTo);
                // Raises the quadratic curve to an equal cubic by putting each control point two
                // thirds of the way from an end to q. From a pen at (0, 0), with q (30, 60) and e
                // (60, 0), the control points are (20, 40) and (40, 40).
                Vertex({m_current.x + 2.0 / 3.0 * (q.x - m_current.x), m_current.y + 2.0 / 3.0 * (q.y - m_current.y)});
                Vertex({e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)});
                Vertex(e);
                m_current = e;
                break;
            }
            case PZX_PathCommand::kArcTo: Begin(); Arc(c); break;
            case PZX_PathCommand::kClose:
                if (m_open)
                    Segment(EshPathCommand_close);
                // An arc or quadratic curve after the close is computed from this point.
                m_current = m_start;
                break;
            default: break;
            }
        }
        // These marks follow the path's drawing commands and precede its end, so each path in the
        // shared segment list carries its own fill and line choice.
        if (path.fill == PZX_Path::kFillNone)
            Segment(EshPathCommand_noFill);
        if (!path.stroke)
            Segment(EshPathCommand_noLine);
        Segment(EshPathCommand_end);
    }

private:
    struct P
    {
        double x, y;
    };

    P Point(const PZX_AdjPoint& p) const { return {m_guides.Value(p.x), m_guides.Value(p.y)}; }

    // A drawing command before any moveTo starts its figure where the pen is.
    void Begin()
    {
        if (m_open)
            return;
        m_start = m_current;
        Segment(EshPathCommand_moveTo);
        Vertex(m_current);
        m_open = true;
    }

    void Segment(EshPathCommandTypeEnums type) { m_out.segments.push_back(EshPathCommand(type, 1)); }

    // Scaling happens only here; the pen and the arc radii stay in path units. That keeps the arc
    // arithmetic right even when the two scales differ.
    void Vertex(const P& p)
    {
        m_out.vertices.push_back(ToCoordinate(p.x * m_sx));
        m_out.vertices.push_back(ToCoordinate(p.y * m_sy));
    }

    // The angle of the ellipse's parameter at the point seen at a visual
    // angle from its centre, kept within a quarter turn of that angle.
    static double Parameter(double angle, double wR, double hR)
    {
        if (wR == hR)
            return angle;
        // With radii 200 and 100, a visual angle of 45 degrees gives atan2(200, 100), about 63.4
        // degrees, where the ellipse point has equal x and y.
        double t = std::atan2(wR * std::sin(angle), hR * std::cos(angle));
        // atan2 answers within half a turn of zero, so the lost whole turns are added back: 270
        // degrees comes out as -90 and becomes 270 again. Without this the difference of two
        // parameters would not be the sweep.
        t += 2 * kPi * std::round((angle - t) / (2 * kPi));
        return t;
    }

    // The arc starts at the pen on an ellipse of radii wR, hR at stAng and
    // sweeps swAng (a sweep beyond a whole turn draws one whole turn).
    void Arc(const PZX_PathCommand& c)
    {
        const double wR = m_guides.Value(c.wR), hR = m_guides.Value(c.hR);
        const double start = m_guides.Value(c.stAng);
        const double sweep = std::max(-kFullTurn, std::min(kFullTurn, m_guides.Value(c.swAng)));
        if (sweep == 0)
            return;
        const double t0 = Parameter(start * kAngleUnit, wR, hR);
        const double t1 = Parameter((start + sweep) * kAngleUnit, wR, hR);
        // The pen lies on the ellipse at t0, so stepping back by the radii finds the centre: pen
        // (100, 50), radii 50 and a start of 180 degrees give (150, 50).
        const P centre = {m_current.x - wR * std::cos(t0), m_current.y - hR * std::sin(t0)};
        // One cubic curve covers at most a quarter turn, to stay close to the ellipse: 90 degrees
        // take one piece, 100 take two. The small subtraction stops a rounding error from adding a
        // piece to an exact quarter, and the minimum of one protects the division below.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (kPi / 2) - 1e-9)));
        const double step = (t1 - t0) / pieces;
        // The length of the control arms as a share of the radius, about 0.5523 for a quarter
        // turn. It takes the sign of the step, so the same formulas serve sweeps in both
        // directions.
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        double a = t0;
        for (int i = 0; i < pieces; ++i)
        {
            // The last piece ends exactly at t1, so rounding errors from the repeated steps do not
            // move the end of the arc.
            const double b = i + 1 == pieces ? t1 : a + step;
            const P p0 = {centre.x + wR * std::cos(a), centre.y + hR * std::sin(a)};
            const P p3 = {centre.x + wR * std::cos(b), centre.y + hR * std::sin(b)};
            Segment(EshPathCommand_curveTo);
            Vertex({p0.x - k * wR * std::sin(a), p0.y + k * hR * std::cos(a)});
            Vertex({p3.x + k * wR * std::sin(b), p3.y - k * hR * std::cos(b)});
            Vertex(p3);
            m_current = p3;
            a = b;
        }
    }

    const ShapeGuideValues& m_guides;
    const double m_sx, m_sy;
    PptFreeformGeometry& m_out;
    P m_current = {0, 0};
    P m_start = {0, 0};
    bool m_open = false;
};

} // namespace

// Clears the result first and returns false when no path has commands; the result is then empty.
bool CustomGeometryConverter::Convert(const PZX_CustomGeometry& geometry, int32_t w, int32_t h,
                                      PptFreeformGeometry& result)
{
    result = PptFreeformGeometry();
    ShapeGuideValues guides(w, h);
    if (geometry.avLst)
        guides.Add(*geometry.avLst);
    if (geometry.gdLst)
        guides.Add(*geometry.gdLst);

    bool first = true;
    double rectW = 1, rectH = 1;
    for (const PZX_Path& path : geometry.paths)
    {
        if (path.commands.empty())
            continue;
        // A path without a size of its own is measured in the shape's units.
        const double pathW = path.w > 0 ? path.w : w;
        const double pathH = path.h > 0 ? path.h : h;
        if (first)
        {
            // A rectangle without extent would divide by zero in the renderer.
            rectW = pathW > 0 ? pathW : 1;
            rectH = pathH > 0 ? pathH : 1;
            result.rect = CsRect<int32_t>(0, 0, ToCoordinate(rectW), ToCoordinate(rectH));
            first = false;
        }
        // Fits a path to the first one's rectangle: if that is 200 wide and this path 100, x is
        // doubled and 30 becomes 60. A new writer for each path puts the pen back at (0, 0) with
        // no figure open.
        PathWriter(guides, pathW > 0 ? rectW / pathW : 1.0, pathH > 0 ? rectH / pathH : 1.0, result).Write(path);
    }
    return !first;
}

// The sides come in the order left, top, right, bottom. False means there is nothing to set, and
// the result is then left untouched.
bool CustomGeometryConverter::Shares(const ShapeGuideValues& guides, const PZ_Types::PZ_VarArgument<int> sides[4],
                                     double w, double h, PptTextRect& result)
{
    // Written as a negation so that a NaN size is refused too.
    if (!(w > 0) || !(h > 0))
        return false;
    // Keeps the text rectangle inside the shape: at a width of 200, a side at 50 gives 0.25 and
    // one at -20 gives 0.
    auto share = [](double v) { return std::min(1.0, std::max(0.0, Finite(v))); };
    double left = share(guides.Value(sides[0]) / w), top = share(guides.Value(sides[1]) / h);
    double right = share(guides.Value(sides[2]) / w), bottom = share(guides.Value(sides[3]) / h);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // A rectangle covering the whole shape counts as none.
    if (left == 0 && top == 0 && right == 1 && bottom == 1)
        return false;
    result.left = left;
    result.top = top;
    result.right = right;
    result.bottom = bottom;
    return true;
}

bool CustomGeometryConverter::TextRect(const PZX_CustomGeometry& geometry, int32_t w, int32_t h, PptTextRect& result)
{
    if (!geometry.hasRect)
        return false;
    // The guides are built again from the size given here, so this works without a prior Convert.
    ShapeGuideValues guides(w, h);
    if (geometry.avLst)
        guides.Add(*geometry.avLst);
    if (geometry.gdLst)
        guides.Add(*geometry.gdLst);
    return Shares(guides, geometry.rect, w, h, result);
}

namespace {

// Writes free-form geometry properties into a shape's own property table.
class FreeformProperties : public EshPropertyGroup
{
public:
    explicit FreeformProperties(EshContentData& owner) : EshPropertyGroup(EshPath::Kind, &owner) {}
    using EshPropertyGroup::putLong;
    using EshPropertyGroup::takeComplex;
};

} // namespace

void CustomGeometryConverter::Apply(const PptFreeformGeometry& freeform, EshContentData& shape)
{
    FreeformProperties properties(shape);
    properties.putLong(EshShapeProperties::CoordLeftId, freeform.rect[0]);
    properties.putLong(EshShapeProperties::CoordTopId, freeform.rect[1]);
    properties.putLong(EshShapeProperties::CoordRightId, freeform.rect[2]);
    properties.putLong(EshShapeProperties::CoordBottomId, freeform.rect[3]);
    // Each table belongs to its unique_ptr while it is filled, so an exception on the way frees
    // it; release then hands it over to the property table.
    std::unique_ptr<EshPathParamTable> vertices(new EshPathParamTable);
    for (int32_t v : freeform.vertices)
        vertices->m_table.push_back(EshComputedValue(false, v));
    std::unique_ptr<EshTablePropVal<EshPathCommand> > segments(new EshTablePropVal<EshPathCommand>);
    for (const EshPathCommand& c : freeform.segments)
        segments->m_table.push_back(c);
    properties.takeComplex(EshPath::ParamsId, vertices.release());
    properties.takeComplex(EshPath::CommandsId, segments.release());
}

} // namespace PZX_Engine_Conv
} // namespace ORX
