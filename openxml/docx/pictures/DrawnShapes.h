#pragma once
// DrawingML of the shapes a .doc draws from their own properties (no
// picture, no text): a shape as a wps:wsp whose geometry is the DrawingML
// preset drawing the same where there is one, else its outline as an
// a:custGeom path (its own vertices and segments, or its type's from the
// shape library); a group as a wpg:wgp whose members stand in its child
// coordinates (a:chOff, a:chExt); turns and flips on each a:xfrm.
#include "foundation/xml/XmlNode.h"

#include <cstdint>

class EshContentBase;
class EshObject;
class EshShape;
template <class T>
class EshIterator;

namespace ORX {
namespace SCEngine { class SC_PictureAccessor; }
namespace ZavOFilter {

// A shape's rectangle as DrawingML places it: a quarter turn's (45 to 135
// degrees, and 225 to 315) stands turned in OfficeArt, so its sides are
// swapped about its centre; the turn in degrees (0 to 360) as DrawingML
// says it (clockwise after the flips: a shape mirrored once turns the other
// way in OfficeArt) and as OfficeArt (and VML) stores it, and the flips.
struct DrawnPlacement
{
    int64_t left = 0, top = 0, width = 0, height = 0;
    double rotation = 0;
    double stored = 0;
    bool flipH = false, flipV = false;
};
DrawnPlacement PlaceDrawnShape(const EshContentBase& shape, int64_t left, int64_t top, int64_t right,
                               int64_t bottom);

// The shape's geometry appended to spPr: an a:prstGeom with its adjust
// values where DrawingML has a preset drawing the same as its type (a
// rectangle, a rounded rectangle, an ellipse, a line, a diamond, the
// triangles, the four arrows, a heart, a lightning bolt, the flowchart
// shapes), else its outline as an a:custGeom: its own
// path or its type's from the shape library, guides solved, arcs and
// quarter ellipses as cubic curves, in its coordinate space; an arc as
// the pie and the arc its adjust values make. width and height (of the
// shape) turn adjust values into the preset's. False, with nothing
// appended, for a shape without a geometry it can say (a picture, a path
// whose segments need more values than it holds).
bool AddShapeGeometry(OfficeOpenXML::XmlNode& spPr, const EshShape& shape, int64_t width, int64_t height);

// Whether the shape can be written as DrawingML: a group (in a child space
// that is not empty) with at least one member that can, a shape with a
// geometry this writer knows. A member that is a text box (its look, from
// access, names a text) cannot: its text would be lost.
bool DrawnShapeWritable(const EshContentBase& shape, const EshIterator<EshObject>& walk,
                        SCEngine::SC_PictureAccessor& access);

// The DrawingML of the drawn shape at the top of walk (the walk whose
// children are it, as the picture access hands it out), filling a frame of
// width x height EMUs: a wps:wsp or a wpg:wgp appended to graphicData.
// Drawing ids of the members come from ids on. Members that cannot be
// written are left out and counted in leftOut. False (nothing appended)
// when the shape cannot be written.
bool AddDrawnShape(OfficeOpenXML::XmlNode& graphicData, const EshIterator<EshObject>& walk,
                   SCEngine::SC_PictureAccessor& access, const DrawnPlacement& frame, uint32_t& ids,
                   uint32_t& leftOut);

} // namespace ZavOFilter
} // namespace ORX
