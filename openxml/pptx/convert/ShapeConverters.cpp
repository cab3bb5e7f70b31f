#include "openxml/pptx/convert/ShapeConverters.h"

#include <cmath>

#include "openxml/pptx/convert/GeneralConverter.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// The low 32 bits, as a signed number: the converters keep 32-bit
// coordinates whatever the model holds.
int32_t LowBitsOf(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// value x scale, truncated toward zero and kept to 32 bits; a value out of
// range (a huge scale) gives its low bits rather than undefined behaviour.
int32_t ScaledEdge(int32_t value, double scale)
{
    const double scaled = std::trunc(value * scale);
    if (!(scaled > -9.2e18 && scaled < 9.2e18))
        return 0;
    return LowBitsOf(static_cast<int64_t>(scaled));
}

} // namespace

double PptShapeConverterBase::ModulateNonNegative(double x, double m)
{
    return x - m * std::trunc(x / m);
}

PptOrientedBounds PptShapeConverterBase::OrientedBounds(const PZX_Engine::PZX_Transform2D* xfrm, bool inGroup,
                                                        bool trapezoid)
{
    PptOrientedBounds bounds;
    bounds.m_rect = CsRect<int32_t>(0, 0, 0, 0);
    if (xfrm)
    {
        GeneralConverterUtils::SetBounds(*xfrm, bounds.m_rect);
        if (!inGroup)
            GeneralConverterUtils::ConvertBounds(bounds.m_rect, bounds.m_rect);
        bounds.m_flipHorizontal = xfrm->flipH;
        bounds.m_flipVertical = xfrm->flipV;
        bounds.m_rotation = xfrm->rot / 60000.0;
    }
    if (trapezoid)
        bounds.m_flipVertical = !bounds.m_flipVertical;

    double a = bounds.m_rotation;
    if (bounds.m_flipHorizontal)
        a = -a;
    if (bounds.m_flipVertical)
        a = 180.0 - a;
    const double b = a < 0 ? 360.0 - ModulateNonNegative(-a, 360.0) : ModulateNonNegative(a, 360.0);
    if ((b >= 45.0 && b < 135.0) || (b >= 225.0 && b < 315.0))
    {
        // In 64 bits: the edges of a 32-bit rectangle may lie 2^32 apart.
        CsRect<int32_t>& r = bounds.m_rect;
        const int64_t w = int64_t(r[2]) - r[0];
        const int64_t h = int64_t(r[3]) - r[1];
        const int64_t cx = (int64_t(r[0]) + r[2]) / 2;
        const int64_t cy = (int64_t(r[1]) + r[3]) / 2;
        r = CsRect<int32_t>(LowBitsOf(cx - h / 2), LowBitsOf(cy - w / 2), LowBitsOf(cx + (h + 1) / 2),
                            LowBitsOf(cy + (w + 1) / 2));
        std::swap(bounds.m_flipHorizontal, bounds.m_flipVertical);
    }
    return bounds;
}

CsRect<int32_t> PptShapeConverterBase::GroupExtent(const PZX_Engine::PZX_GroupTransform2D* xfrm,
                                                   const PptOrientedBounds& bounds,
                                                   const CsRect<int32_t>* parentExtent,
                                                   const CsRect<int32_t>* parentChildren)
{
    CsRect<int32_t> extent(0, 0, 0, 0);
    if (!xfrm)
        return extent;
    if (!parentExtent || !parentChildren)
    {
        GeneralConverterUtils::SetBounds(*xfrm, extent);
        return extent;
    }
    const double childWidth = double(int64_t((*parentChildren)[2]) - (*parentChildren)[0]);
    const double childHeight = double(int64_t((*parentChildren)[3]) - (*parentChildren)[1]);
    const double sx = childWidth != 0 ? double(int64_t((*parentExtent)[2]) - (*parentExtent)[0]) / childWidth : 1.0;
    const double sy = childHeight != 0 ? double(int64_t((*parentExtent)[3]) - (*parentExtent)[1]) / childHeight : 1.0;
    const CsRect<int32_t>& r = bounds.m_rect;
    return CsRect<int32_t>(ScaledEdge(r[0], sx), ScaledEdge(r[1], sy), ScaledEdge(r[2], sx), ScaledEdge(r[3], sy));
}

CsRect<int32_t> PptShapeConverterBase::ChildrenBounds(const PZX_Engine::PZX_GroupTransform2D& xfrm,
                                                      const CsRect<int32_t>& extent)
{
    const int32_t x = LowBitsOf(xfrm.chOff.x);
    const int32_t y = LowBitsOf(xfrm.chOff.y);
    const int64_t cx = xfrm.chExt.cx ? int64_t(LowBitsOf(int64_t(xfrm.chExt.cx))) : int64_t(extent[2]) - extent[0];
    const int64_t cy = xfrm.chExt.cy ? int64_t(LowBitsOf(int64_t(xfrm.chExt.cy))) : int64_t(extent[3]) - extent[1];
    return CsRect<int32_t>(x, y, LowBitsOf(x + cx), LowBitsOf(y + cy));
}

} // namespace PZX_Engine_Conv
} // namespace ORX
