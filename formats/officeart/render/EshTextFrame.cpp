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
// not evaluate or when it has next to no extent.
bool shares(const EshShapeProperties& props, EshGeometryProperties& geometry, const CsRect<int32_t>& coord,
            EshTextFrame& out)
{
    const EshTablePropVal<EshComputedRect>* rects = geometry.getInscribe();
    if (!rects || rects->size() == 0)
        return false;
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));
    const double w = double(coord[2]) - coord[0], h = double(coord[3]) - coord[1];
    if (!(std::fabs(w) > 0) || !(std::fabs(h) > 0))
        return false;
    EshRendererContext ctx(false);
    ctx.m_coord = coord;
    ctx.m_anchor = coord;
    EshPathRendererData data(geometry, ctx);
    try
    {
        data.solveFormulas();
    }
    catch (const CsException&)
    {
        return false;
    }
    const ChVector<int32_t>& results = data.getResults();
    auto value = [&results](const EshComputedValue& v) -> double {
        if (!v.m_isGuide)
            return v.m_value;
        return v.m_value >= 0 && uint32_t(v.m_value) < results.m_count ? results.m_vector[v.m_value] : 0;
    };
    const EshComputedRect& r = (*rects)[0];
    auto share = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    double left = share((value(r[0]) - coord[0]) / w), top = share((value(r[1]) - coord[1]) / h);
    double right = share((value(r[2]) - coord[0]) / w), bottom = share((value(r[3]) - coord[1]) / h);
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
