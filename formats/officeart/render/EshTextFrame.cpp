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

EshTextFrame textFrameOf(const EshShape& shape)
{
    EshTextFrame frame;
    const EshShapeProperties& props = shape.getShapeProperties();
    const uint16_t type = static_cast<uint16_t>(props.getShapeType());
    // Rectangles, text boxes and pictures take the whole box.
    if (type == 1 || type == 202 || type == 75 || type == 201)
        return frame;
    EshGeometryProperties geometry;
    CsRect<int32_t> coord(0, 0, 21600, 21600);
    const EshPath& own = shape.getPath();
    if (own.isTextBoxRectsSet() && own.getTextBoxRects() && own.getTextBoxRects()->size() > 0)
    {
        // The geometry owns a table it takes; a refused one is deleted.
        std::unique_ptr<EshPropVal> rects(own.getTextBoxRects()->clone());
        if (geometry.setComplexProperty(EshGeometryProperties::Inscribe, rects.get()))
            rects.release();
        if (own.isFormulasSet() && own.getFormulas())
        {
            std::unique_ptr<EshPropVal> guides(own.getFormulas()->clone());
            if (geometry.setComplexProperty(EshGeometryProperties::Guides, guides.get()))
                guides.release();
        }
        if (props.isCoordLeftSet())
            coord[0] = props.getCoordLeft();
        if (props.isCoordTopSet())
            coord[1] = props.getCoordTop();
        if (props.isCoordRightSet())
            coord[2] = props.getCoordRight();
        if (props.isCoordBottomSet())
            coord[3] = props.getCoordBottom();
    }
    else if (type == 0 || type == 100 || !EshShapeLib::cloneShapeProperties(type, geometry))
        return frame;
    const EshTablePropVal<EshComputedRect>* rects = geometry.getInscribe();
    if (!rects || rects->size() == 0)
        return frame;
    for (uint16_t i = 0; i < 10; ++i)
        if (props.isAdjSet(i))
            geometry.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(props.getAdj(i)));

    const double w = double(coord[2]) - coord[0], h = double(coord[3]) - coord[1];
    if (!(std::fabs(w) > 0) || !(std::fabs(h) > 0))
        return frame;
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
        return frame;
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
    CsOrientedBounds<int32_t, double> bounds;
    props.getBounds(bounds);
    if (bounds.m_flipHorizontal)
    {
        const double l = left;
        left = 1 - right;
        right = 1 - l;
    }
    if (bounds.m_flipVertical)
    {
        const double t = top;
        top = 1 - bottom;
        bottom = 1 - t;
    }
    frame.left = left;
    frame.top = top;
    frame.right = right;
    frame.bottom = bottom;
    return frame;
}
