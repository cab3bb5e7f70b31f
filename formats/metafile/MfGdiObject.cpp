/*
 * Turns a combination number into a call on the region's own virtual operation, so the derived
 * class does the geometry and this region takes the result.
 */
#include "formats/metafile/MfGdiObject.h"

void MfGdiRegion::CombineByMode(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode)
{
    switch (mode)
    {
    case RGN_AND:
        And(dc, other);
        break;
    case RGN_OR:
        Or(dc, other);
        break;
    case RGN_XOR:
        Xor(dc, other);
        break;
    case RGN_DIFF:
        Diff(dc, other);
        break;
    case RGN_COPY:
        Copy(dc, other);
        break;
    default:
        break;
    }
}
