/*
 * Selects a pen into a device context and widens thin strokes to one device pixel: under a scale
 * of 0.5, width 1 becomes 2.
 */
#include "formats/metafile/driver/iPhonePen.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "platform/graphics/PgTypes.h"

void iPhonePen::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetPen(*this);
}

double iPhoneStrokeWidth(const pg::Affine& ctm, double width)
{
    const double scale = std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
    if (!(scale > 0) || !std::isfinite(scale))
        return width;
    return std::max(width, 1.0 / scale);
}
