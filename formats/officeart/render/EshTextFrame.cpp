#include "formats/officeart/render/EshTextFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPath.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshPathRendererData.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsOrientedBounds.h"

namespace {

// A text rectangle narrower or lower than this share of its space is taken
// for none: it would set every word on a line of its own.
const double kLeastShare = 0.01;

// Gives the geometry a copy of the table; a refused copy is deleted.
void install(EshGeometryProperties& geometry, uint16_t id, const EshPropVal& table)
{
    std::unique_ptr<EshPropVal> copy(table.clone());
    if (geometry.setComplexProperty(id, copy.get()))
        copy.release();
}

// The first text rectangle of the geometry, with the shape's adjust values,
// as shares of the coordinate space; false without one, when its guides do
// not evaluate or when it has next to no extent. A geometry with a limo
// point is worked out as it is drawn in the shape's box: its space widened
// along the box's longer side (a rounded rectangle's text keeps as far from
// its long sides as from its short ones), the rectangle's values in the
// widened space.
bool shares(const EshShapeProperties& props, EshGeometryProperties& geometry, const CsRect<int32_t>& coord,
            EshTextFrame& out)
{
    const EshTablePropVal<EshComputedRect>* rects = geometry.getInscribe();
    if (!rects || rects->size() == 0)
        return false;
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
    if (!(std::fabs(double(coord[2]) - coord[0]) > 0) || !(std::fabs(double(coord[3]) - coord[1]) > 0))
        return false;
    CsOrientedBounds<int32_t, double> bounds;
    props.getBounds(bounds);
    const CsRect<int32_t>& box = bounds.m_rect;
    EshRendererContext ctx(false);
    ctx.m_coord = coord;
    ctx.m_anchor = int64_t(box[2]) - box[0] != 0 && int64_t(box[3]) - box[1] != 0 ? box : coord;
    EshPathRendererData data(geometry, ctx);
    try
    {
        data.init();
    }
    catch (const CsException&)
    {
        return false;
    }
    const CsRect<int32_t>& space = data.getGeometryRect();
    const double w = double(space[2]) - space[0], h = double(space[3]) - space[1];
    if (!(std::fabs(w) > 0) || !(std::fabs(h) > 0))
        return false;
    const ChVector<int32_t>& results = data.getResults();
    auto value = [&results](const EshComputedValue& v) -> double {
        if (!v.m_isGuide)
            return v.m_value;
        return v.m_value >= 0 && uint32_t(v.m_value) < results.m_count ? results.m_vector[v.m_value] : 0;
    };
    const EshComputedRect& r = (*rects)[0];
    auto share = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    double left = share((value(r[0]) - space[0]) / w), top = share((value(r[1]) - space[1]) / h);
    double right = share((value(r[2]) - space[0]) / w), bottom = share((value(r[3]) - space[1]) / h);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < kLeastShare || bottom - top < kLeastShare)
        return false;
    out.left = left;
    out.top = top;
    out.right = right;
    out.bottom = bottom;
    return true;
}

} // namespace

EshTextFrame textFrameOf(const EshShape& shape)
{
    EshTextFrame frame;
    const EshShapeProperties& props = shape.getShapeProperties();
    const uint16_t type = static_cast<uint16_t>(props.getShapeType());
    // Rectangles, text boxes and pictures take the whole box.
    if (type == 1 || type == 202 || type == 75 || type == 201)
        return frame;
    bool found = false;
    const EshPath& own = shape.getPath();
    if (own.isTextBoxRectsSet() && own.getTextBoxRects())
    {
        EshGeometryProperties geometry;
        install(geometry, EshGeometryProperties::Inscribe, *own.getTextBoxRects());
        if (own.isFormulasSet() && own.getFormulas())
            install(geometry, EshGeometryProperties::Guides, *own.getFormulas());
        // The limo point is the path's own, else its preset type's: a
        // rounded rectangle's own rectangle lies in its widened space too.
        const bool presetLimo = type != 0 && EshShapeLib::hasLimo(type);
        if (own.isLimoXSet() || presetLimo)
            geometry.setSimpleProperty(EshGeometryProperties::LimoX,
                                       uint32_t(own.isLimoXSet() ? own.getLimoX() : 10800));
        if (own.isLimoYSet() || presetLimo)
            geometry.setSimpleProperty(EshGeometryProperties::LimoY,
                                       uint32_t(own.isLimoYSet() ? own.getLimoY() : 10800));
        CsRect<int32_t> coord(0, 0, 21600, 21600);
        if (props.isCoordLeftSet())
            coord[0] = props.getCoordLeft();
        if (props.isCoordTopSet())
            coord[1] = props.getCoordTop();
        if (props.isCoordRightSet())
            coord[2] = props.getCoordRight();
        if (props.isCoordBottomSet())
            coord[3] = props.getCoordBottom();
        found = shares(props, geometry, coord, frame);
    }
    // A preset shape whose own rectangle is missing or unusable takes the
    // preset's.
    if (!found && type != 0 && type != 100)
    {
        EshGeometryProperties geometry;
        found = EshShapeLib::cloneShapeProperties(type, geometry) &&
                shares(props, geometry, CsRect<int32_t>(0, 0, 21600, 21600), frame);
    }
    if (!found)
        return EshTextFrame();
    CsOrientedBounds<int32_t, double> bounds;
    props.getBounds(bounds);
    if (bounds.m_flipHorizontal)
    {
        const double left = frame.left;
        frame.left = 1 - frame.right;
        frame.right = 1 - left;
    }
    if (bounds.m_flipVertical)
    {
        const double top = frame.top;
        frame.top = 1 - frame.bottom;
        frame.bottom = 1 - top;
    }
    return frame;
}
