/*
 * Turns OfficeArt shapes and groups into the DrawingML nodes of a .docx: a wps:wsp for a shape, a
 * wpg:wgp with nested wpg:grpSp for a group. DrawnShapeWritable tells beforehand whether anything
 * would come out, AddDrawnShape writes it, and both rest on AddShapeGeometry, which picks a
 * preset, the arc or a custom path. For a custom path, ShapeGeometry collects the tables,
 * CoordinateSpace finds the extent and AddCustomGeometry plays the commands into a PathWriter.
 * Shapes and groups are built in detached nodes and moved into their parent on success, so a
 * failure leaves no half-written child there. The counters ids and leftOut run through the whole
 * recursion.
 */
#include "openxml/docx/pictures/DrawnShapes.h"

#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/render/EshPathRenderer.h"
#include "formats/officeart/render/EshPathRendererData.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "openxml/docx/pictures/DrawingXml.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlNode;
using SCEngine::SC_PictureAccessor;

namespace {

const uint16_t kGroupContainer = 0xF003;
// Groups nest at most this deep (the renderer's bound too).
const int kMaxNesting = 16;
const double kPi = 3.14159265358979323846;

// The shape types the OfficeArt renderer draws by kind, not by a path.
enum : int32_t
{
    kCustom = 0,
    kRoundRectangle = 2,
    kTriangle = 5,
    kRightArrow = 13,
    kArc = 19,
    kLeftArrow = 66,
    kDownArrow = 67,
    kUpArrow = 68,
    kPictureFrame = 75,
    kFreeform = 100,
    kHostControl = 201,
    kNil = 4095,
};

// Widens byte by byte, which is right for ASCII alone; the callers pass guide names, kinds and
// decimal numbers.
ORX::zvstring Ascii(const std::string& text)
{
    return ORX::zvstring(std::wstring(text.begin(), text.end()).c_str());
}

// The ranges include their lower end and exclude the upper: 45 and 90 are quarter turns, 135 and
// 180 are not. Expects an angle from 0 up to 360.
bool InQuarterTurn(double degrees)
{
    return (degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315);
}

// The shape's coordinate space: 21600 units each way unless it sets its
// own; a path of its own with an empty extent takes it from its vertices
// (LibreOffice writes its shapes so), as the renderer does.
CsRect<int32_t> CoordinateSpace(const EshShape& shape, EshGeometryProperties* ownPath)
{
    const EshShapeProperties& p = shape.getShapeProperties();
    CsRect<int32_t> coord(p.isCoordLeftSet() ? p.getCoordLeft() : 0, p.isCoordTopSet() ? p.getCoordTop() : 0,
                          p.isCoordRightSet() ? p.getCoordRight() : 21600,
                          p.isCoordBottomSet() ? p.getCoordBottom() : 21600);
    // The two axes are repaired separately, and one that has an extent keeps it. A space of 0, 0,
    // 0, 0 with vertices spanning 0 to 2540 across and 0 to 1270 down becomes 0, 0, 2540, 1270.
    // The vertices go through the renderer's data, since they may refer to guides that have to be
    // solved first.
    if (ownPath && (coord[0] == coord[2] || coord[1] == coord[3]))
    {
        EshRendererContext ctx(false);
        ctx.m_anchor = coord;
        ctx.m_coord = coord;
        CsRect<int32_t> bounds;
        // A path that cannot be solved here leaves the space as the shape set it;
        // AddCustomGeometry runs init again and decides for itself whether the shape can be
        // written.
        try
        {
            EshPathRendererData data(*ownPath, ctx);
            data.init();
            if (data.getVertexBounds(bounds))
            {
                if (coord[0] == coord[2])
                    coord[0] = bounds[0], coord[2] = bounds[2];
                if (coord[1] == coord[3])
                    coord[1] = bounds[1], coord[3] = bounds[3];
            }
        }
        catch (const CsException&)
        {
        }
    }
    return coord;
}

// Null gives null. The copy belongs to the caller, who passes it to Install.
template <class T>
T* CloneTable(const T* table)
{
    return table ? static_cast<T*>(table->clone()) : nullptr;
}

// Ends the caller's ownership either way: the geometry keeps a table it accepts, and one it
// refuses is deleted here. A null table is skipped, so optional tables need no test before the
// call.
void Install(EshGeometryProperties& g, uint16_t id, EshPropVal* table)
{
    if (table && !g.setComplexProperty(id, table))
        delete table;
}

// The geometry the renderer draws the shape by: its own path (a free form,
// or any type with vertices and segments of its own), else its type's from
// the shape library, with the shape's adjust values over the type's.
// False for a shape drawn otherwise or not at all.
bool ShapeGeometry(const EshShape& shape, EshGeometryProperties& geometry, bool& own)
{
    const int32_t type = shape.getShapeProperties().getShapeType();
    const EshPath& path = shape.getPath();
    // Types 0 and 100 count as having their own path even when commands are missing; any other
    // type needs both commands and vertices for that, and falls back to the library without them.
    own = type == kCustom || type == kFreeform || (path.isCommandsSet() && path.isParamsSet());
    if (own)
    {
        // Vertices are required, while commands and formulas may be absent and are then not
        // installed. The tables are cloned because the shape remains the owner of its own while
        // the geometry takes over what it is given.
        if (!path.isParamsSet() || !path.getParams())
            return false;
        Install(geometry, EshGeometryProperties::SegmentInfo, CloneTable(path.isCommandsSet() ? path.getCommands() : nullptr));
        Install(geometry, EshGeometryProperties::Guides, CloneTable(path.isFormulasSet() ? path.getFormulas() : nullptr));
        Install(geometry, EshGeometryProperties::Vertices, CloneTable(path.getParams()));
        if (path.isLimoXSet())
            geometry.setSimpleProperty(EshGeometryProperties::LimoX, uint32_t(path.getLimoX()));
        if (path.isLimoYSet())
            geometry.setSimpleProperty(EshGeometryProperties::LimoY, uint32_t(path.getLimoY()));
    }
    else if (shape.isWordArt() || !EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(type), geometry))
        return false;
    const EshShapeProperties& props = shape.getShapeProperties();
    // Comes after the library's properties so that the shape's values replace the type's defaults;
    // unset ones leave the default standing. The cast to unsigned keeps the bits of a negative
    // value.
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
    return true;
}

// Writes an OfficeArt path as a:path elements: every value read through
// the geometry's solved guides, arcs and quarter ellipses as cubic curves.
class PathWriter
{
public:
    // The list is held by reference and must outlive the writer. Nothing is added to it until the
    // first segment, so an end without any drawing leaves no empty a:path behind.
    PathWriter(XmlNode& list, const CsRect<int32_t>& coord) : m_list(list), m_coord(coord) {}

    // Remembers its point as the figure's first one, to which close returns the pen.
    void moveTo(double x, double y)
    {
        point(start("moveTo"), x, y);
        m_open = true;
        m_current = m_first = {x, y};
    }
    // Without an open figure there is nothing to draw from, so the line becomes a move: after a
    // close, lineTo(5, 5) starts a figure at (5, 5) and draws no line.
    void lineTo(double x, double y)
    {
        if (!m_open)
            return moveTo(x, y);
        point(add("lnTo"), x, y);
        m_current = {x, y};
    }
    // Unlike lineTo, a curve without an open figure first moves to the current point and is then
    // drawn in full. After a close that is the closed figure's first point, and before any drawing
    // it is (0, 0).
    void curveTo(const double (&p)[6])
    {
        if (!m_open)
            moveTo(m_current.x, m_current.y);
        XmlNode& curve = add("cubicBezTo");
        for (int i = 0; i < 3; ++i)
            point(curve, p[2 * i], p[2 * i + 1]);
        m_current = {p[4], p[5]};
    }
    void quadTo(double qx, double qy, double x, double y)
    {
        if (!m_open)
            moveTo(m_current.x, m_current.y);
        XmlNode& curve = add("quadBezTo");
        point(curve, qx, qy);
        point(curve, x, y);
        m_current = {x, y};
    }
    // A second close in a row does nothing, because the first one leaves no figure open.
    void close()
    {
        if (!m_open)
            return;
        add("close");
        m_current = m_first;
        m_open = false;
    }
    // The elliptical arc of centre (cx, cy) and radii rx, ry from the
    // angle t0 through sweep (radians, y down: a positive sweep turns
    // clockwise on the page), joined to the current point by a line.
    void arc(double cx, double cy, double rx, double ry, double t0, double sweep)
    {
        const double sx = cx + rx * std::cos(t0), sy = cy + ry * std::sin(t0);
        // A gap under half a unit both ways is taken as rounding noise and gets no joining line.
        // With no figure open lineTo acts as a move, so the arc then begins a figure at its own
        // start.
        if (!m_open || std::fabs(sx - m_current.x) >= 0.5 || std::fabs(sy - m_current.y) >= 0.5)
            lineTo(sx, sy);
        // One cubic covers at most a quarter turn. A sweep of 270 degrees gives three pieces, and
        // the small subtraction keeps rounding noise in an exact multiple of 90 from adding a
        // fourth. A sweep of zero still gives one piece.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
        // The length of the control arms relative to the radius, about 0.5523 for a quarter turn.
        // It takes the sign of the sweep, so the arms point the right way for both directions.
        const double step = sweep / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i)
        {
            const double a = t0 + i * step, b = a + step;
            // The control points lie on the tangents at both ends. For a unit circle round (0, 0)
            // from 0 to 90 degrees they are (1, 0.5523) and (0.5523, 1), and the curve ends at (0,
            // 1).
            const double p[6] = {cx + rx * (std::cos(a) - k * std::sin(a)), cy + ry * (std::sin(a) + k * std::cos(a)),
                                 cx + rx * (std::cos(b) + k * std::sin(b)), cy + ry * (std::sin(b) - k * std::cos(b)),
                                 cx + rx * std::cos(b), cy + ry * std::sin(b)};
            curveTo(p);
        }
    }
    // The path ends here: what follows is another a:path.
    void end()
    {
        // Dropping the pointer is enough, since the next segment makes a new a:path in start. The
        // marks are cleared so that this next path is filled and outlined unless told otherwise.
        // The current point is kept.
        m_path = nullptr;
        m_open = false;
        m_noFill = m_noLine = false;
    }
    // May come before the path has any segment, in which case start applies the kept mark, or in
    // the middle of it. Either way it holds for the whole a:path, being one of its attributes.
    void noFill()
    {
        m_noFill = true;
        if (m_path)
            mark();
    }
    void noLine()
    {
        m_noLine = true;
        if (m_path)
            mark();
    }
    double x() const { return m_current.x; }
    double y() const { return m_current.y; }
    // Set by the first point and kept across end, so it answers for the list as a whole.
    bool wroteAny() const { return m_wrote; }

private:
    struct Point
    {
        double x = 0, y = 0;
    };

    // Makes the a:path when there is none and adds the segment to it. The extents are subtracted
    // in 64 bits, because a space from -2000000000 to 2000000000 would overflow 32, and are at
    // least 1 so that an empty side does not give a path of size 0.
    XmlNode& start(const char* local)
    {
        if (!m_path)
        {
            m_path = &AddElement(m_list, kOutA, "path", "a");
            SetAttribute(*m_path, "w", DrawingText(std::max<int64_t>(1, int64_t(m_coord[2]) - m_coord[0])));
            SetAttribute(*m_path, "h", DrawingText(std::max<int64_t>(1, int64_t(m_coord[3]) - m_coord[1])));
            mark();
        }
        return AddElement(*m_path, kOutA, local, "a");
    }
    XmlNode& add(const char* local) { return start(local); }
    // Removes both attributes before writing them again, because it runs once for each mark:
    // noFill followed by noLine would otherwise leave fill on the path twice.
    void mark()
    {
        auto& attributes = m_path->Attributes();
        attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                        [](const std::pair<OfficeOpenXML::XmlName, ORX::zvstring>& a) {
                                            return a.first == DrawingName(nullptr, "fill", nullptr) ||
                                                   a.first == DrawingName(nullptr, "stroke", nullptr);
                                        }),
                         attributes.end());
        if (m_noFill)
            SetAttribute(*m_path, "fill", ORX::zvstring(L"none"));
        if (m_noLine)
            SetAttribute(*m_path, "stroke", ORX::zvstring(L"0"));
    }
    // The values become relative to the corner of the space, as an a:path counts from 0. With a
    // left edge of -100, an x of 50.4 is written as 150.
    void point(XmlNode& parent, double x, double y)
    {
        XmlNode& pt = AddElement(parent, kOutA, "pt", "a");
        SetAttribute(pt, "x", DrawingText(std::llround(x - m_coord[0])));
        SetAttribute(pt, "y", DrawingText(std::llround(y - m_coord[1])));
        m_wrote = true;
    }

    XmlNode& m_list;
    CsRect<int32_t> m_coord;
    // Points at a child of m_list. Another a:path is appended only after end has cleared this
    // pointer, so an append that moves the earlier children cannot leave it dangling.
    XmlNode* m_path = nullptr;
    bool m_open = false, m_noFill = false, m_noLine = false, m_wrote = false;
    Point m_current, m_first;
};

// The parametric angle of the ellipse of box on the ray from its centre
// through p.
double RayAngle(double cx, double cy, double rx, double ry, double px, double py)
{
    // Dividing by the radii first turns the ellipse into a unit circle, so the result is the
    // parameter that PathWriter::arc puts into cos and sin, not the angle seen on the page. With
    // radii 200 and 100, a point 200 right of and 100 below the centre gives 45 degrees, though it
    // is seen at about 26.6. Both radii must be above zero.
    return std::atan2((py - cy) / ry, (px - cx) / rx);
}

// The geometry's path as an a:custGeom of spPr, its values in the shape's
// coordinate space; false when the segments need more values than the
// vertices hold, a guide cannot be solved, or nothing would be drawn.
bool AddCustomGeometry(XmlNode& spPr, EshGeometryProperties& geometry, const CsRect<int32_t>& coord)
{
    // An inverted space is refused; one with an empty side goes on, and PathWriter gives that side
    // an extent of 1.
    if (int64_t(coord[2]) < coord[0] || int64_t(coord[3]) < coord[1])
        return false;
    // The paths are collected here rather than in spPr, so that an exception halfway through the
    // commands leaves spPr untouched.
    XmlNode custom;
    XmlNode& pathList = custom;
    try
    {
        EshRendererContext ctx(false);
        ctx.m_anchor = coord;
        ctx.m_coord = coord;
        EshPathRendererData data(geometry, ctx);
        data.init();
        const EshBasicTablePropVal<EshPathCommand>* commands = data.getPathCommandsReference();
        if (!commands || commands->size() == 0)
            return false;
        const uint32_t n = commands->size();
        // Adds up what the commands will read before anything is read, in 64 bits so that large
        // counts cannot wrap. A move counts as 2 whatever its count says, because the loop below
        // reads a single point for it. Both places have to agree if either is changed.
        uint64_t needed = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            const EshPathCommand& c = (*commands)[i];
            needed += c.m_type == EshPathCommand_moveTo ? 2
                                                         : uint64_t(EshPathRenderer::valuesPerRepetition(c.m_type)) * c.m_count;
        }
        if (needed > data.getVertexCount())
            return false;
        PathWriter out(pathList, coord);
        // Reading moves on to the next point, so the calls must follow the order of the values.
        // Several calls within one declaration are safe to rely on, as its declarators are
        // evaluated from left to right.
        const auto next = [&data]() {
            CsPoint<double> p;
            data.getPoint(p);
            return p;
        };
        for (uint32_t i = 0; i < n; ++i)
        {
            const EshPathCommand& command = (*commands)[i];
            const int32_t count = command.m_count;
            switch (command.m_type)
            {
            case EshPathCommand_moveTo:
            {
                const CsPoint<double> p = next();
                out.moveTo(p[0], p[1]);
                break;
            }
            case EshPathCommand_lineTo:
                for (int32_t r = 0; r < count; ++r)
                {
                    const CsPoint<double> p = next();
                    out.lineTo(p[0], p[1]);
                }
                break;
            case EshPathCommand_curveTo:
                for (int32_t r = 0; r < count; ++r)
                {
                    const CsPoint<double> a = next(), b = next(), c = next();
                    const double p[6] = {a[0], a[1], b[0], b[1], c[0], c[1]};
                    out.curveTo(p);
                }
                break;
            case EshPathCommand_close: out.close(); break;
            case EshPathCommand_end: out.end(); break;
            case EshPathCommand_angleEllipseTo:
            case EshPathCommand_angleEllipse:
                for (int32_t r = 0; r < count; ++r)
                {
                    // Centre, radii, then the start and the sweep in whole
                    // degrees counter-clockwise (16.16).
                    const CsPoint<double> m = next();
                    const double rx = data.getParam(), ry = data.getParam();
                    // The fraction of a degree is cut off, and the sign is turned because y grows
                    // downward here. A start of 5898240 is 90 degrees and gives t0 = -90, the top
                    // of the ellipse.
                    const double start = data.getParam() / 65536, sweep = data.getParam() / 65536;
                    const double t0 = -std::trunc(start) * kPi / 180, span = -std::trunc(sweep) * kPi / 180;
                    // Only the first repetition of angleEllipse begins a new figure. Later ones,
                    // and those of angleEllipseTo, are joined to the current point by the line
                    // that arc or lineTo draws.
                    if (command.m_type == EshPathCommand_angleEllipse && r == 0)
                        out.moveTo(m[0] + rx * std::cos(t0), m[1] + ry * std::sin(t0));
                    // An ellipse without width or height is reduced to a straight line to its end
                    // point.
                    if (rx == 0 || ry == 0)
                        out.lineTo(m[0] + rx * std::cos(t0 + span), m[1] + ry * std::sin(t0 + span));
                    else
                        out.arc(m[0], m[1], std::fabs(rx), std::fabs(ry), t0, span);
                }
                break;
            case EshPathCommand_arcTo:
            case EshPathCommand_arc:
            case EshPathCommand_clockwiseArcTo:
            case EshPathCommand_clockwiseArc:
                for (int32_t r = 0; r < count; ++r)
                {
                    // The box of the ellipse, then the rays the arc runs
                    // between: counter-clockwise, or clockwise.
                    CsRect<int32_t> box;
                    data.getBox(box);
                    const CsPoint<double> a = next(), b = next();
                    const bool clockwise = command.m_type == EshPathCommand_clockwiseArcTo ||
                                           command.m_type == EshPathCommand_clockwiseArc;
                    bool newFigure = command.m_type == EshPathCommand_arc || command.m_type == EshPathCommand_clockwiseArc;
                    // This command starts a figure of its own when it holds at least two
                    // repetitions, and continues the current one when it holds just one. The other
                    // three types are settled by the type alone.
                    if (command.m_type == EshPathCommand_arcTo)
                        newFigure = r == 0 && count >= 2;
                    if (newFigure && r == 0)
                        out.moveTo(a[0], a[1]);
                    // A flat box would make RayAngle divide by zero. Both ray points have already
                    // been read at this stage, so going on to the next repetition keeps the values
                    // in step.
                    if (box[2] == box[0] || box[3] == box[1])
                    {
                        out.lineTo(b[0], b[1]);
                        continue;
                    }
                    const double cx = (double(box[0]) + box[2]) / 2, cy = (double(box[1]) + box[3]) / 2;
                    const double rx = std::fabs(double(box[2]) - box[0]) / 2, ry = std::fabs(double(box[3]) - box[1]) / 2;
                    const double t0 = RayAngle(cx, cy, rx, ry, a[0], a[1]), t1 = RayAngle(cx, cy, rx, ry, b[0], b[1]);
                    // The difference of the angles is brought to the direction of the arc: above 0
                    // and up to a full turn when clockwise, the same below 0 otherwise. From 0 to
                    // 90 degrees the clockwise sweep is 90 and the other one -270. Equal rays give
                    // a full turn, not an empty arc.
                    double sweep = t1 - t0;
                    if (clockwise)
                        while (sweep <= 1e-12)
                            sweep += 2 * kPi;
                    else
                        while (sweep >= -1e-12)
                            sweep -= 2 * kPi;
                    out.arc(cx, cy, rx, ry, t0, sweep);
                }
                break;
            case EshPathCommand_ellipticalQuadrantX:
            case EshPathCommand_ellipticalQuadrantY:
                for (int32_t r = 0; r < count; ++r)
                {
                    const CsPoint<double> t = next();
                    const double x0 = out.x(), y0 = out.y();
                    // A quarter that ends where it starts draws nothing, but it still counts as a
                    // turn, since the alternation goes by r.
                    if (t[0] == x0 && t[1] == y0)
                        continue;
                    // A quarter of an ellipse leaving across (or down) and
                    // arriving down (or across), turns alternating.
                    const bool across = command.m_type == EshPathCommand_ellipticalQuadrantX ? r % 2 == 0 : r % 2 == 1;
                    // The factor for a quarter turn, about 0.5523. Going across from (0, 0) to
                    // (100, 50), the control points are about (55.2, 0) and (100, 22.4): the curve
                    // leaves level and arrives upright.
                    const double k = 4.0 / 3.0 * std::tan(kPi / 8);
                    double p[6];
                    if (across)
                        p[0] = x0 + k * (t[0] - x0), p[1] = y0, p[2] = t[0], p[3] = t[1] - k * (t[1] - y0);
                    else
                        p[0] = x0, p[1] = y0 + k * (t[1] - y0), p[2] = t[0] - k * (t[0] - x0), p[3] = t[1];
                    p[4] = t[0], p[5] = t[1];
                    out.curveTo(p);
                }
                break;
            case EshPathCommand_quadraticBezier:
                // The count is of points, not of curves: a control point and an end point make one
                // curve, and an odd point left over is joined by a line. Five points give two
                // curves and one line.
                for (int32_t r = 0; r + 1 < count; r += 2)
                {
                    const CsPoint<double> q = next(), e = next();
                    out.quadTo(q[0], q[1], e[0], e[1]);
                }
                if (count % 2 == 1)
                {
                    const CsPoint<double> e = next();
                    out.lineTo(e[0], e[1]);
                }
                break;
            case EshPathCommand_noFill: out.noFill(); break;
            case EshPathCommand_noLine: out.noLine(); break;
            // The values have to be read although nothing is drawn, or the commands after this one
            // would take their points from the wrong place.
            default:
                // Values of their own that draw nothing (the shading and
                // line-kind escapes).
                for (uint64_t k = 0, total = uint64_t(EshPathRenderer::valuesPerRepetition(command.m_type)) * count;
                     k < total; ++k)
                    data.getParam();
                break;
            }
        }
        // Marks and closes alone add no point, so a path made of them counts as not writable.
        if (!out.wroteAny())
            return false;
    }
    catch (const CsException&)
    {
        return false;
    }
    // The children go in the order the schema asks for: the four lists, which stay empty, then the
    // text rectangle, then the paths. The rectangle names the built-in guides l, t, r and b, which
    // is the whole shape.
    XmlNode& geometryNode = AddElement(spPr, kOutA, "custGeom", "a");
    for (const char* empty : {"avLst", "gdLst", "ahLst", "cxnLst"})
        AddElement(geometryNode, kOutA, empty, "a");
    SetAttribute(AddElement(geometryNode, kOutA, "rect", "a"), "l", ORX::zvstring(L"l"));
    // The rectangle is fetched again as the last child, so this must come before a:pathLst is
    // added.
    XmlNode& rect = geometryNode.Children().back().second;
    SetAttribute(rect, "t", ORX::zvstring(L"t"));
    SetAttribute(rect, "r", ORX::zvstring(L"r"));
    SetAttribute(rect, "b", ORX::zvstring(L"b"));
    XmlNode& list = AddElement(geometryNode, kOutA, "pathLst", "a");
    list.Children() = std::move(pathList.Children());
    return true;
}

// The arc shape as an a:custGeom of two paths, as the renderer draws it:
// the circle of centre (adjust 3, 4) and radius adjust 5 (a quarter of it
// filling the space by default) from the angle adjust 1 clockwise on the
// page to adjust 2 (16.16 degrees), the pie to its centre filled without
// its line, then the arc alone as its outline.
void AddArcGeometry(XmlNode& spPr, const EshShape& shape)
{
    const EshShapeProperties& props = shape.getShapeProperties();
    const auto adj = [&](uint16_t i, int32_t fallback) {
        return double(props.isAdjSet(i) ? props.getAdj(i) : fallback);
    };
    // The angles are already clockwise with y down, so no sign is turned here. With the defaults,
    // -90 to 0 degrees round (0, 21600) with radius 21600, the arc runs from (0, 0) to (21600,
    // 21600).
    const double a0 = adj(0, -90 * 65536) / 65536 * kPi / 180, a1 = adj(1, 0) / 65536 * kPi / 180;
    const double cx = adj(2, 0), cy = adj(3, 21600), r = std::fabs(adj(4, 21600));
    // fmod keeps the sign, so a negative remainder gets one turn added: from 270 to 0 degrees
    // gives -270 and then 90. Equal angles give the full circle.
    double sweep = std::fmod(a1 - a0, 2 * kPi);
    if (sweep <= 1e-9)
        sweep += 2 * kPi;
    const CsRect<int32_t> coord = CoordinateSpace(shape, nullptr);
    XmlNode list;
    PathWriter out(list, coord);
    // Set before the first segment, so that the a:path is created with the mark. Starting at the
    // centre makes arc draw the first radius, and close draws the second one.
    out.noLine();
    out.moveTo(cx, cy);
    out.arc(cx, cy, r, r, a0, sweep);
    out.close();
    out.end();
    // The end before this cleared the earlier mark, so the second path has an outline and no fill.
    // No figure is open now, so the arc begins with a move to its own start instead of a radius.
    out.noFill();
    out.arc(cx, cy, r, r, a0, sweep);
    XmlNode& geometryNode = AddElement(spPr, kOutA, "custGeom", "a");
    for (const char* empty : {"avLst", "gdLst", "ahLst", "cxnLst"})
        AddElement(geometryNode, kOutA, empty, "a");
    XmlNode& rect = AddElement(geometryNode, kOutA, "rect", "a");
    SetAttribute(rect, "l", ORX::zvstring(L"l"));
    SetAttribute(rect, "t", ORX::zvstring(L"t"));
    SetAttribute(rect, "r", ORX::zvstring(L"r"));
    SetAttribute(rect, "b", ORX::zvstring(L"b"));
    AddElement(geometryNode, kOutA, "pathLst", "a").Children() = std::move(list.Children());
}

// A DrawingML preset drawing the same as a shape type, with its adjust
// values from the type's (the adjust values of the .docx reader's
// conversion, turned back; w and h the shape's size, ss the smaller).
struct PresetOut
{
    const wchar_t* name = nullptr;
    // The name and value of each a:gd, in the order in which they are written.
    std::vector<std::pair<std::string, int64_t>> adjust;
};

// The presets without adjust values that draw as the shape types do.
struct PlainPreset
{
    int32_t type;
    const wchar_t* name;
};
const PlainPreset kPlainPresets[] = {
    {1, L"rect"}, {3, L"ellipse"}, {4, L"diamond"}, {6, L"rtTriangle"}, {20, L"line"}, {73, L"lightningBolt"},
    {74, L"heart"}, {109, L"flowChartProcess"}, {110, L"flowChartDecision"}, {111, L"flowChartInputOutput"},
    {112, L"flowChartPredefinedProcess"}, {113, L"flowChartInternalStorage"}, {114, L"flowChartDocument"},
    {115, L"flowChartMultidocument"}, {116, L"flowChartTerminator"}, {117, L"flowChartPreparation"},
    {118, L"flowChartManualInput"}, {119, L"flowChartManualOperation"}, {120, L"flowChartConnector"},
    {121, L"flowChartPunchedCard"}, {122, L"flowChartPunchedTape"}, {123, L"flowChartSummingJunction"},
    {124, L"flowChartOr"}, {125, L"flowChartCollate"}, {126, L"flowChartSort"}, {127, L"flowChartExtract"},
    {128, L"flowChartMerge"}, {130, L"flowChartOnlineStorage"}, {131, L"flowChartMagneticTape"},
    {132, L"flowChartMagneticDisk"}, {133, L"flowChartMagneticDrum"}, {134, L"flowChartDisplay"},
    {135, L"flowChartDelay"}, {176, L"flowChartAlternateProcess"}, {177, L"flowChartOffpageConnector"},
};

bool PresetOf(const EshShape& shape, int64_t w, int64_t h, PresetOut& out)
{
    const int32_t type = shape.getShapeProperties().getShapeType();
    const EshShapeProperties& props = shape.getShapeProperties();
    // An unset value is the type's default in the binary format (as
    // LibreOffice reads it).
    const auto adj = [&](uint16_t i, int32_t fallback) {
        return double(props.isAdjSet(i) ? props.getAdj(i) : fallback);
    };
    // Sizes are at least 1, since the arrows divide by the smaller one. ShapeWritable relies on
    // this only being a matter of numbers: no size makes a preset fail.
    const double ss = double(std::max<int64_t>(1, std::min(w, h)));
    const double wide = double(std::max<int64_t>(1, w)), high = double(std::max<int64_t>(1, h));
    const auto round = [](double v) { return static_cast<int64_t>(std::llround(v)); };
    // The plain presets return before any adjust value is looked at.
    for (const PlainPreset& plain : kPlainPresets)
        if (plain.type == type)
        {
            out.name = plain.name;
            return true;
        }
    switch (type)
    {
    // Scales the share of 21600 to a share of 100000: the default 3600 becomes 16667.
    case kRoundRectangle:
        out.name = L"roundRect";
        out.adjust = {{"adj", round(adj(0, 3600) * 100000 / 21600)}};
        return true;
    // The default 10800 puts the tip in the middle, at 50000.
    case kTriangle:
        out.name = L"triangle";
        out.adjust = {{"adj", round(adj(0, 10800) * 100000 / 21600)}};
        return true;
    case kRightArrow:
    case kLeftArrow:
    {
        // The head's base across, the shaft's upper edge down.
        const double base = adj(0, type == kRightArrow ? 16200 : 5400), shaft = adj(1, 5400);
        // The base is counted from the left, so a right arrow's head is what lies beyond it and a
        // left arrow's is what lies before it. At 4000 by 2000 with the defaults, the right
        // arrow's base of 16200 leaves a head of 1000. Measured against the smaller side that is
        // an adj2 of 50000, and the shaft at 5400 gives an adj1 of 50000.
        const double head = (type == kRightArrow ? 21600 - base : base) / 21600 * wide;
        out.name = type == kRightArrow ? L"rightArrow" : L"leftArrow";
        out.adjust = {{"adj1", round((10800 - shaft) / 10800 * 100000)}, {"adj2", round(head / ss * 100000)}};
        return true;
    }
    case kUpArrow:
    case kDownArrow:
    {
        const double base = adj(0, type == kDownArrow ? 16200 : 5400), shaft = adj(1, 5400);
        // As for the level arrows, but the head lies along the height; adj2 is still relative to
        // the smaller side.
        const double head = (type == kDownArrow ? 21600 - base : base) / 21600 * high;
        out.name = type == kDownArrow ? L"downArrow" : L"upArrow";
        out.adjust = {{"adj1", round((10800 - shaft) / 10800 * 100000)}, {"adj2", round(head / ss * 100000)}};
        return true;
    }
    default: return false;
    }
}

// Whether a shape's geometry can be written (a preset, or a path).
bool ShapeWritable(const EshShape& shape)
{
    // Runs the real writing into a node that is thrown away, so the answer cannot drift from what
    // AddShapeGeometry does. The size of 1 by 1 is enough, because it affects the adjust values
    // and not whether the geometry can be written.
    XmlNode scratch;
    return AddShapeGeometry(scratch, shape, 1, 1);
}

bool Hidden(const EshShape& shape)
{
    const EshShapeProperties& p = shape.getShapeProperties();
    return p.isHiddenSet() && p.getHidden();
}

void AddTransform(XmlNode& parent, const DrawnPlacement& place, const CsRect<int32_t>* children)
{
    XmlNode& xfrm = AddElement(parent, kOutA, "xfrm", "a");
    // DrawingML counts in 60000ths of a degree: 90 becomes 5400000. The remainder turns a full 360
    // into 0, and a rotation of 0 is left out.
    const int64_t rot = std::llround(place.rotation * 60000) % 21600000;
    if (rot)
        SetAttribute(xfrm, "rot", DrawingText(rot));
    if (place.flipH)
        SetAttribute(xfrm, "flipH", ORX::zvstring(L"1"));
    if (place.flipV)
        SetAttribute(xfrm, "flipV", ORX::zvstring(L"1"));
    XmlNode& off = AddElement(xfrm, kOutA, "off", "a");
    SetAttribute(off, "x", DrawingText(place.left));
    SetAttribute(off, "y", DrawingText(place.top));
    XmlNode& ext = AddElement(xfrm, kOutA, "ext", "a");
    SetAttribute(ext, "cx", DrawingText(std::max<int64_t>(0, place.width)));
    SetAttribute(ext, "cy", DrawingText(std::max<int64_t>(0, place.height)));
    if (!children)
        return;
    // The child offset and extent name the space the members are placed in, which a reader maps
    // onto the offset and extent above. Without them the members' units would be taken
    // differently, so groups pass this rectangle and single shapes pass null.
    const CsRect<int32_t>& c = *children;
    XmlNode& chOff = AddElement(xfrm, kOutA, "chOff", "a");
    SetAttribute(chOff, "x", DrawingText(c[0]));
    SetAttribute(chOff, "y", DrawingText(c[1]));
    XmlNode& chExt = AddElement(xfrm, kOutA, "chExt", "a");
    SetAttribute(chExt, "cx", DrawingText(std::max<int64_t>(0, int64_t(c[2]) - c[0])));
    SetAttribute(chExt, "cy", DrawingText(std::max<int64_t>(0, int64_t(c[3]) - c[1])));
}

// The non-visual name of a member of a group.
void AddName(XmlNode& parent, const char* uri, const char* prefix, uint32_t id, const char* kind)
{
    XmlNode& name = AddElement(parent, uri, "cNvPr", prefix);
    SetAttribute(name, "id", DrawingText(id));
    SetAttribute(name, "name", Ascii(std::string(kind) + " " + std::to_string(id)));
}

// A wps:wsp of the shape at place (EMUs in the frame, or units of its
// group's child space); false when its geometry cannot be written.
bool AddShape(XmlNode& parent, const EshShape& shape, SC_PictureAccessor& access, const DrawnPlacement& place,
              bool member, uint32_t& ids)
{
    XmlNode wsp;
    // The number is used up even if the geometry then fails, so the ids within a group may have
    // gaps but do not repeat.
    if (member)
        AddName(wsp, kOutWps, "wps", ++ids, "Shape");
    AddElement(wsp, kOutWps, "cNvSpPr", "wps");
    XmlNode& spPr = AddElement(wsp, kOutWps, "spPr", "wps");
    AddTransform(spPr, place, nullptr);
    // Adds the geometry straight after the transform, as the schema orders spPr: transform,
    // geometry, fill, line. The calls below have to keep that order.
    if (!AddShapeGeometry(spPr, shape, place.width, place.height))
        return false;
    const SC_PictureAccessor::ShapeLook look = access.readShapeLook(shape.getContentData().getSp().getShapeId());
    // A line has no fill.
    if (shape.isLine())
        ;
    else if (look.fill >= 0)
        AddSolidFill(spPr, look.fill);
    else
        AddElement(spPr, kOutA, "noFill", "a");
    // Written for a shape without a line too, with a:noFill inside, so that the absence is stated
    // and not left to a reader's default. A width that is not positive is left out.
    XmlNode& line = AddElement(spPr, kOutA, "ln", "a");
    if (look.line >= 0)
    {
        if (look.lineWidth > 0)
            SetAttribute(line, "w", DrawingText(look.lineWidth));
        AddSolidFill(line, look.line);
    }
    else
        AddElement(line, kOutA, "noFill", "a");
    // Required in a wps:wsp even when the shape has no text.
    AddElement(wsp, kOutWps, "bodyPr", "wps");
    parent.Children().emplace_back(DrawingName(kOutWps, "wsp", "wps"), std::move(wsp));
    return true;
}

// The members of the group container the walk stands on: its own group
// shape first, then shapes and groups.
struct Members
{
    // Null when the container is empty or does not begin with a group shape. A set group implies
    // that walk is set as well, so callers test this one before using the iterator.
    const EshGroup* group = nullptr;
    std::unique_ptr<EshIterator<EshObject>> walk;
};

// The children iterator is handed over to the result, which deletes it. Once the group shape is
// found, the walk stands on the first real member.
Members MembersOf(const EshIterator<EshObject>& container)
{
    Members out;
    out.walk.reset(container.getChildrenIterator());
    if (!out.walk || out.walk->isAtEnd())
        return out;
    out.group = dynamic_cast<const EshGroup*>(out.walk->getObject());
    if (out.group)
        out.walk->advance();
    return out;
}

// The group's child space, an empty side taking the other's extent.
CsRect<int32_t> ChildSpace(const EshGroup& group)
{
    CsRect<int32_t> coord = group.getGroupProperties().getCoordBounds();
    // Bounds of 0, 0, 4000, 0 become 0, 0, 4000, 4000, which avoids scaling by an empty side. The
    // sum is made in 64 bits and capped. If both sides are empty they stay so, and SpaceDrawable
    // refuses the group.
    if (coord[1] == coord[3])
        coord[3] = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(coord[1]) + (int64_t(coord[2]) - coord[0])));
    if (coord[0] == coord[2])
        coord[2] = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(coord[0]) + (int64_t(coord[3]) - coord[1])));
    return coord;
}

// A child space members can be placed in: neither side inverted, not
// empty both ways.
bool SpaceDrawable(const CsRect<int32_t>& space)
{
    const int64_t w = int64_t(space[2]) - space[0], h = int64_t(space[3]) - space[1];
    return w >= 0 && h >= 0 && (w > 0 || h > 0);
}

// A member that is a text box: its text is not written here.
bool HoldsText(const EshShape& shape, SC_PictureAccessor& access)
{
    return access.readShapeLook(shape.getContentData().getSp().getShapeId()).textId != 0;
}

// Searches depth first and stops at the first member that can be written. Hidden shapes, text
// boxes and empty slots do not count, matching what AddGroup passes over.
bool GroupWritable(const EshIterator<EshObject>& container, SC_PictureAccessor& access, int depth)
{
    // The outermost group has depth 0, so a group at depth 16 is refused; this bounds the
    // recursion here and, through the check at its start, the one in AddGroup.
    if (depth >= kMaxNesting)
        return false;
    Members members = MembersOf(container);
    if (!members.group || !SpaceDrawable(ChildSpace(*members.group)))
        return false;
    for (; !members.walk->isAtEnd(); members.walk->advance())
    {
        EshObject* object = members.walk->getObject();
        if (!object)
            continue;
        if (object->getType() == kGroupContainer)
        {
            if (GroupWritable(*members.walk, access, depth + 1))
                return true;
        }
        else if (const EshShape* shape = dynamic_cast<const EshShape*>(object))
            if (!Hidden(*shape) && !HoldsText(*shape, access) && ShapeWritable(*shape))
                return true;
    }
    return false;
}

// A wpg:wgp (top) or wpg:grpSp (member) of the group container the walk
// stands on; false when none of its members can be written.
bool AddGroup(XmlNode& parent, const EshIterator<EshObject>& container, SC_PictureAccessor& access,
              const DrawnPlacement& place, bool member, int depth, uint32_t& ids, uint32_t& leftOut)
{
    // Besides ruling out an empty group, this guarantees that the group shape exists and its child
    // space is drawable, so neither is tested again below. Nested groups repeat the check for
    // their own members.
    if (!GroupWritable(container, access, depth))
        return false;
    Members members = MembersOf(container);
    const CsRect<int32_t> space = ChildSpace(*members.group);
    XmlNode group;
    if (member)
        AddName(group, kOutWpg, "wpg", ++ids, "Group");
    AddElement(group, kOutWpg, "cNvGrpSpPr", "wpg");
    AddTransform(AddElement(group, kOutWpg, "grpSpPr", "wpg"), place, &space);
    for (; !members.walk->isAtEnd(); members.walk->advance())
    {
        EshObject* object = members.walk->getObject();
        if (!object)
            continue;
        const bool subgroup = object->getType() == kGroupContainer;
        const EshContentBase* content = nullptr;
        std::unique_ptr<EshIterator<EshObject>> inside;
        // A subgroup has no bounds of its own in the container; they are those of the group shape
        // that stands first inside it.
        if (subgroup)
        {
            inside.reset(members.walk->getChildrenIterator());
            content = inside && !inside->isAtEnd() ? dynamic_cast<const EshGroup*>(inside->getObject()) : nullptr;
        }
        else
            content = dynamic_cast<const EshShape*>(object);
        if (!content)
            continue;
        const EshShape* shape = subgroup ? nullptr : static_cast<const EshShape*>(content);
        // Hidden members are passed over silently, while a text box counts as left out. Both tests
        // are for single shapes, as shape is null for a subgroup.
        if (shape && Hidden(*shape))
            continue;
        if (shape && HoldsText(*shape, access))
        {
            ++leftOut;
            continue;
        }
        const CsRect<int32_t>& b = content->getContentData().getBounds();
        // The bounds are in the units of this group's child space, which the transform written
        // above declares, so they go out without scaling.
        const DrawnPlacement at = PlaceDrawnShape(*content, b[0], b[1], b[2], b[3]);
        const bool written = subgroup ? AddGroup(group, *members.walk, access, at, true, depth + 1, ids, leftOut)
                                      : AddShape(group, *shape, access, at, true, ids);
        // A subgroup that cannot be written counts once, however many members it has, because
        // AddGroup returns false before it visits them.
        if (!written)
            ++leftOut;
    }
    parent.Children().emplace_back(DrawingName(kOutWpg, member ? "grpSp" : "wgp", "wpg"), std::move(group));
    return true;
}

} // namespace

DrawnPlacement PlaceDrawnShape(const EshContentBase& shape, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    DrawnPlacement out;
    CsOrientedBounds<int32_t, double> bounds;
    bounds.m_rotation = 0;
    bounds.m_flipHorizontal = bounds.m_flipVertical = false;
    // Content of another kind keeps the zero rotation and the flips set just above.
    if (const EshContent* content = dynamic_cast<const EshContent*>(&shape))
        content->getContentProperties().getBounds(bounds);
    // The angle is kept as read beside the converted one. An angle of 30 with one flip is
    // converted to 330; with both flips or none it stays 30.
    out.stored = bounds.m_rotation;
    // DrawingML mirrors a shape and then turns it clockwise; an OfficeArt
    // shape mirrored once turns the other way (as Word and LibreOffice store
    // and read it): one flip takes the angle negated.
    out.rotation = bounds.m_flipHorizontal != bounds.m_flipVertical && bounds.m_rotation != 0
                       ? 360 - bounds.m_rotation
                       : bounds.m_rotation;
    out.flipH = bounds.m_flipHorizontal;
    out.flipV = bounds.m_flipVertical;
    // The edges may be given in either order; the result has its corner at the top left and a size
    // that is not negative.
    out.left = std::min(left, right);
    out.top = std::min(top, bottom);
    out.width = std::llabs(right - left);
    out.height = std::llabs(bottom - top);
    // For a quarter turn OfficeArt stores the box with its sides exchanged, while DrawingML wants
    // the box before turning, so the sides are swapped about the centre. A box of 400 by 200 at
    // (0, 0) turned by 90 degrees becomes 200 by 400 at (100, -100).
    if (InQuarterTurn(out.rotation))
    {
        const int64_t cx = out.left + out.width / 2, cy = out.top + out.height / 2;
        std::swap(out.width, out.height);
        out.left = cx - out.width / 2;
        out.top = cy - out.height / 2;
    }
    return out;
}

bool AddShapeGeometry(XmlNode& spPr, const EshShape& shape, int64_t width, int64_t height)
{
    const int32_t type = shape.getShapeProperties().getShapeType();
    const bool ownPath = shape.getPath().isCommandsSet() && shape.getPath().isParamsSet();
    // LibreOffice writes its own shapes as the nil type with a path.
    if (type == kPictureFrame || type == kHostControl || (type == kNil && !ownPath) || shape.getImageData().isBlipSet())
        return false;
    // An arc is drawn from its adjust values, whatever path it holds.
    if (type == kArc)
    {
        AddArcGeometry(spPr, shape);
        return true;
    }
    PresetOut preset;
    // A shape with commands and vertices of its own skips the presets even if its type has one,
    // because its path may draw something else. The rest, and types without a preset, go on to the
    // path below.
    if (!ownPath && PresetOf(shape, width, height, preset))
    {
        XmlNode& geometry = AddElement(spPr, kOutA, "prstGeom", "a");
        SetAttribute(geometry, "prst", ORX::zvstring(preset.name));
        XmlNode& list = AddElement(geometry, kOutA, "avLst", "a");
        for (const auto& value : preset.adjust)
        {
            XmlNode& gd = AddElement(list, kOutA, "gd", "a");
            SetAttribute(gd, "name", Ascii(value.first));
            SetAttribute(gd, "fmla", Ascii("val " + std::to_string(value.second)));
        }
        return true;
    }
    EshGeometryProperties geometry;
    bool own = false;
    // ShapeGeometry has to run first: it fills geometry and own, which the second call reads, and
    // the short circuit keeps that order. Only an own path may supply a missing extent from its
    // vertices.
    return ShapeGeometry(shape, geometry, own) &&
           AddCustomGeometry(spPr, geometry, CoordinateSpace(shape, own ? &geometry : nullptr));
}

bool DrawnShapeWritable(const EshContentBase& shape, const EshIterator<EshObject>& walk, SC_PictureAccessor& access)
{
    // A single shape is answered directly, without asking for text as the group members' test
    // does. A group shape falls through to the container, whose members decide.
    if (const EshShape* own = dynamic_cast<const EshShape*>(&shape))
        if (!own->getContentData().getSp().isGroup())
            return !Hidden(*own) && ShapeWritable(*own);
    std::unique_ptr<EshIterator<EshObject>> top(walk.getChildrenIterator());
    return top && !top->isAtEnd() && top->getObject() && top->getObject()->getType() == kGroupContainer &&
           GroupWritable(*top, access, 0);
}

bool AddDrawnShape(XmlNode& graphicData, const EshIterator<EshObject>& walk, SC_PictureAccessor& access,
                   const DrawnPlacement& frame, uint32_t& ids, uint32_t& leftOut)
{
    std::unique_ptr<EshIterator<EshObject>> top(walk.getChildrenIterator());
    if (!top || top->isAtEnd() || !top->getObject())
        return false;
    DrawnPlacement place = frame;
    // The shape fills its frame from the corner, so its offset is 0; the size, rotation and flips
    // are the frame's.
    place.left = place.top = 0;
    if (top->getObject()->getType() == kGroupContainer)
    {
        // The uri tells a reader which kind of content follows and must match the element AddGroup
        // writes. It is set even if AddGroup then returns false, so after a failure the attribute
        // remains although no child was added.
        SetAttribute(graphicData, "uri", ORX::zvstring(L"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"));
        return AddGroup(graphicData, *top, access, place, false, 0, ids, leftOut);
    }
    const EshShape* shape = dynamic_cast<const EshShape*>(top->getObject());
    if (!shape || Hidden(*shape))
        return false;
    SetAttribute(graphicData, "uri", ORX::zvstring(L"http://schemas.microsoft.com/office/word/2010/wordprocessingShape"));
    // Written without a cNvPr, as it is not a member of a group, so ids does not change. A shape
    // that fails here is reported by the result alone and does not add to leftOut.
    return AddShape(graphicData, *shape, access, place, false, ids);
}

} } // namespace ORX::ZavOFilter
