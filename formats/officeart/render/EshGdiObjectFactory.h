#pragma once
#include <cstdint>

#include "formats/officeart/EshColor.h"
#include "formats/officeart/render/EshGdiLinecap.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "foundation/geometry/CsRect.h"

class CsColour;
class EshColorScheme;
class EshFill;
class EshObjectProvider;
class EshRendererContext;
class EshShape;
class EshShapeDefaultsImageData;
class EshStroke;
struct MfGdiPictureAdjust;
class MfGdiBrush;
class MfGdiIDeviceDriver;
class MfGdiPen;

// Brush filters of solid brushes: 0 none, 1 and 2 lighten, 3 and 4 darken.
typedef int32_t EshBrushFilterTypeEnums;

// Turns the fill, line and arrow properties of a shape into device objects.
// Every object returned is new and belongs to the caller; nothing is left
// behind when colour resolution throws.
class EshGdiObjectFactory
{
public:
    // The colour adjustment a picture's properties ask for: contrast as a
    // 16.16 slope (1 when absent; at most 0x7FFFFFFF, the file format's
    // infinite contrast), brightness from -0x8000 to 0x8000 of the whole
    // scale, greys, black and white.
    static MfGdiPictureAdjust pictureAdjustOf(const EshShapeDefaultsImageData& image);
    static MfGdiBrush* makeSolidBrush(MfGdiIDeviceDriver& driver, const CsColour& colour);
    static MfGdiBrush* makeNullBrush(MfGdiIDeviceDriver& driver);
    static MfGdiBrush* makeSolidBrushWithAdjustment(MfGdiIDeviceDriver& driver, const CsColour& colour,
                                                    EshColorAdjustTypeEnums type, unsigned char param);
    // Null for a filter above 4.
    static MfGdiBrush* makeSolidBrushWithFilter(MfGdiIDeviceDriver& driver, const CsColour& colour,
                                                EshBrushFilterTypeEnums filter);
    static MfGdiPen* makeNullPen(MfGdiIDeviceDriver& driver);
    // The shape's pen in the colour, its width (device units) times scale.
    static MfGdiPen* makePen(MfGdiIDeviceDriver& driver, const EshStroke& stroke, const EshShape& shape,
                             const CsColour& colour, const EshColorScheme& scheme, double scale);
    // The same in the line's own colour and opacity.
    static MfGdiPen* makePen(MfGdiIDeviceDriver& driver, const EshStroke& stroke, const EshShape& shape,
                             const EshColorScheme& scheme, double scale);
    static EshGdiLinecap* makeLinecap(EshArrowTypeEnums type, EshArrowWidthEnums width, EshArrowLengthEnums length,
                                      int32_t lineWidth);
    // The shape's fill brush laid over bounds; background is the fill that a
    // background-type fill shows (may be null). Stores the primary colour
    // into the context and may set the device context's brush origin.
    static MfGdiBrush* makeBrush(MfGdiIDeviceDriver& driver, const EshFill& fill, const EshFill* background,
                                 const EshShape& shape, const EshColorScheme& scheme, EshObjectProvider& provider,
                                 EshRendererContext& ctx, CsOrientedBounds<int32_t, double>& bounds,
                                 CsRect<int32_t>& viewBounds);

    // A 16.16 opacity as alpha: the raw value shifted right by 8 (full
    // opacity gives 256).
    static uint16_t alphaOf(int32_t opacity) { return static_cast<uint16_t>(opacity >> 8); }
    // The largest pen width handed to the device.
    enum : int32_t { MaxPenWidth = 100000 };
};
