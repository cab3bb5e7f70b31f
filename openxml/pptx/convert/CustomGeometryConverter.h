#pragma once
// A custom geometry as an OfficeArt free-form: its guides evaluated for the
// shape's size, its paths turned into vertices and segments the free-form
// renderer draws.
#include <cstdint>
#include <map>
#include <vector>

#include "foundation/engine/zvstring.h"
#include "foundation/geometry/CsRect.h"

class EshContentData;
class EshPathCommand;

namespace ORX {
namespace PZ_Types {
class PZ_Formula;
template <class T>
class PZ_VarArgument;
} // namespace PZ_Types
namespace PZX_Engine {
class PZX_CustomGeometry;
class PZX_GeometryGuideList;
} // namespace PZX_Engine
namespace PZX_Engine_Conv {

// The values of a shape's guides: the built-in names of the shape's size
// (w, h, l, t, r, b, hc, vc, ss, ls, the fractions wd2 ... ssd32) and the
// angle constants (cd2 ... 7cd8), then each guide in order. A name defined
// later replaces an earlier one; an unknown name reads 0.
class ShapeGuideValues
{
public:
    ShapeGuideValues(double w, double h);
    // Evaluates the list's guides in order, each seeing those before it.
    void Add(const PZX_Engine::PZX_GeometryGuideList& list);
    double Value(const PZ_Types::PZ_VarArgument<int>& argument) const;
    double Value(const zvstring& name) const;
    // A formula's result; a division by zero gives 0.
    double Evaluate(const PZ_Types::PZ_Formula& formula) const;

private:
    std::map<zvstring, double> m_values;
};

// The rectangle a geometry gives its text, as shares of the shape's box
// (0 to 1 from the left and the top).
struct PptTextRect
{
    double left = 0, top = 0, right = 1, bottom = 1;
};

// The free-form geometry: the rectangle of its coordinate space, the
// vertices as x, y pairs and the segments (each path's commands, then its
// no-fill and no-line marks, then an end).
struct PptFreeformGeometry
{
    CsRect<int32_t> rect = CsRect<int32_t>(0, 0, 0, 0);
    std::vector<int32_t> vertices;
    std::vector<EshPathCommand> segments;
};

class CustomGeometryConverter
{
public:
    // Converts the geometry for a shape of w by h EMU. The first path's w and
    // h (the shape's size where it gives none) make the rectangle; the other
    // paths are scaled into it. Arcs become cubic curves of at most a
    // quarter turn each, quadratic curves exact cubic ones; a path that does
    // not start with moveTo starts at its origin; after close a path goes on
    // from the start of its figure. Paths without commands are left out.
    // False when nothing remains.
    static bool Convert(const PZX_Engine::PZX_CustomGeometry& geometry, int32_t w, int32_t h,
                        PptFreeformGeometry& result);
    // Writes the converted geometry into a shape's own property table: its
    // coordinate rectangle, vertices and segments (the table the shape's
    // EshPath and EshShapeProperties read).
    static void Apply(const PptFreeformGeometry& freeform, EshContentData& shape);
    // The geometry's text rectangle for a shape of w by h EMU, its sides
    // over the geometry's guides; false for none, for the whole box or for
    // a shape without extent.
    static bool TextRect(const PZX_Engine::PZX_CustomGeometry& geometry, int32_t w, int32_t h, PptTextRect& result);
    // The rectangle of the sides (left, top, right, bottom) over GUIDES as
    // shares of a box of w by h, each kept within the box, in order; false
    // for the whole box or a box without extent.
    static bool Shares(const ShapeGuideValues& guides, const PZ_Types::PZ_VarArgument<int> sides[4], double w,
                       double h, PptTextRect& result);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
