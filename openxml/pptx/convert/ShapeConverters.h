#pragma once
// The geometry a shape or group converter gives its provider: oriented
// bounds in master units (or, inside a group, in the group's child
// coordinates), a group's extent and the bounds of its children.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "foundation/geometry/CsOrientedBounds.h"
#include "foundation/geometry/CsRect.h"

namespace ORX {
namespace PZX_Engine {
class PZX_CommonSlide;
class PZX_GroupTransform2D;
class PZX_ShapeBase;
class PZX_Transform2D;
}
namespace PZX_Engine_Conv {

typedef CsOrientedBounds<int32_t, double> PptOrientedBounds;

class PptFontInfoProviderBuilder;
class PptGroupInfoProviderImpl;
class PptShapeInfoProviderBaseImpl;
struct PptPhInfo;

class PptShapeConverterBase
{
public:
    // The provider of one shape of the page's tree: a shape, connector or
    // picture gives a shape provider with its geometry, fill, line and
    // text-box properties; a group a group provider with its children
    // converted; anything else (a graphic frame) an empty rectangle at its
    // place. parent is the group holding the shape (null on the page). The
    // provider takes the page's colour map. With a font builder a shape's
    // text body becomes its text and its style's font reference what it
    // lends the text (typefaces numbered by the builder); without one the
    // shape keeps no text.
    static boost::shared_ptr<PptShapeInfoProviderBaseImpl> Convert(const PZX_Engine::PZX_ShapeBase& shape,
                                                                   const PptGroupInfoProviderImpl* parent,
                                                                   const PZX_Engine::PZX_CommonSlide& slide,
                                                                   const PptPhInfo& ph,
                                                                   PptFontInfoProviderBuilder* fontBuilder = nullptr);

    // The bounds of a shape with this transform (none: an empty rectangle,
    // no rotation, no flips): the low 32 bits of each EMU edge, converted
    // edge by edge to master units on a page and kept in EMU inside a group;
    // rotation in degrees; a trapezoid's vertical flip inverted (its
    // DrawingML form mirrors the OfficeArt one). A shape turned by a
    // quarter (45 to 135 or 225 to 315 degrees, after the flips) stores its
    // rectangle turned about its centre with width and height exchanged,
    // and its flips exchanged; the rotation stays as given.
    static PptOrientedBounds OrientedBounds(const PZX_Engine::PZX_Transform2D* xfrm, bool inGroup, bool trapezoid);
    // x - m x (the whole part of x / m): x modulo m for x >= 0.
    static double ModulateNonNegative(double x, double m);

    // A group's extent in EMU: on a page its transform's rectangle; inside
    // a parent group its own bounds scaled by the parent's extent over the
    // parent's children bounds (a zero children width or height scales by
    // 1). Without a transform the empty rectangle.
    static CsRect<int32_t> GroupExtent(const PZX_Engine::PZX_GroupTransform2D* xfrm, const PptOrientedBounds& bounds,
                                       const CsRect<int32_t>* parentExtent, const CsRect<int32_t>* parentChildren);
    // The rectangle of a group's child coordinates: the child offset with
    // the child extent, a zero one taking the size the group's transform
    // gives it in its parent's coordinates (its children then keep the
    // parent's scale, as LibreOffice reads them), not the extent scaled
    // into the page.
    static CsRect<int32_t> ChildrenBounds(const PZX_Engine::PZX_GroupTransform2D& xfrm);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
