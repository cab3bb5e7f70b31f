/*
 * Declares a stateless set of static colour functions built in layers. Transform is the entry
 * point for a whole list: it checks values as it reads them and calls the single Transform steps,
 * which change a linear RGB colour in place. Those steps rest on the Convert overloads and the
 * clamping helpers at the end.
 */
#pragma once
#include <cstdint>

#include "openxml/pptx/model/PZ_ColorSchemable.h"
#include "openxml/pptx/model/ZV_Color.h"

namespace ORX {
namespace PZ_Utils {

// The colour arithmetic of DrawingML: sRGB gamma, HSL both ways and the 28
// colour transforms, applied on linear RGB in thousandths of a percent.
class PZ_ColorConverter
{
public:
    // Encode goes from linear to sRGB, decode from sRGB to linear, and GammaNone copies the
    // channels unchanged.
    enum GammaCorrectionType { GammaNone = 0, GammaEncode = 1, GammaDecode = 2 };

    // Applies the list to the colour; a value outside its range throws 1004.
    static ZV_Color Transform(const ZV_Color& color, const PZ_ColorTransformList& list);
    // The same; when an entry throws, *failed is its index.
    static ZV_Color Transform(const ZV_Color& color, const PZ_ColorTransformList& list, uint32_t* failed);

    // Gamma is applied on the percentage RGB side: after the conversion when dst is percentage
    // RGB, before it when src is.
    static void Convert(ZV_RgbPercentageColor& dst, const ZV_Color& src, int gamma);
    static void Convert(ZV_Color& dst, const ZV_RgbPercentageColor& src, int gamma);
    static void Convert(ZV_RgbPercentageColor& dst, const ZV_HslPercentageColor& src, int gamma);
    static void Convert(ZV_HslPercentageColor& dst, const ZV_RgbPercentageColor& src, int gamma);

    // 0..255 maps to 0..100000, and the way back clamps first.
    static int32_t Rgb2PercentageRgb(uint8_t v);
    static uint8_t PercentageRgb2Rgb(int32_t p);

    static int32_t Gamma_sRGB(int32_t value, bool encode);
    // The two overloads differ only in the last parameter, bool or int, so the argument's type
    // decides which one runs.
    static void ApplyGamma_sRGB(ZV_RgbPercentageColor& dst, const ZV_RgbPercentageColor& src, bool encode);
    static void ApplyGamma_sRGB(ZV_RgbPercentageColor& dst, const ZV_RgbPercentageColor& src, int gamma);

    // The single steps expect linear RGB and do not throw on a range. Mod values are shares of
    // 100000, so 50000 halves; Off values are added.
    static void TransformAlphaMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformAlphaOff(ZV_RgbPercentageColor& c, int value);
    static void TransformRedMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformRedOff(ZV_RgbPercentageColor& c, int value);
    static void TransformGreenMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformGreenOff(ZV_RgbPercentageColor& c, int value);
    static void TransformBlueMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformBlueOff(ZV_RgbPercentageColor& c, int value);
    // Stores the hue as given; the check for 0..21600000 is made by GetHue in the list form.
    static void TransformHue(ZV_RgbPercentageColor& c, int value);
    static void TransformHueMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformHueOff(ZV_RgbPercentageColor& c, int value);
    static void TransformSat(ZV_RgbPercentageColor& c, int value);
    static void TransformSatMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformSatOff(ZV_RgbPercentageColor& c, int value);
    static void TransformLum(ZV_RgbPercentageColor& c, int value);
    static void TransformLumMod(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformLumOff(ZV_RgbPercentageColor& c, int value);
    // Shade and tint ignore a value above 100000 and leave the colour as it is.
    static void TransformShade(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformTint(ZV_RgbPercentageColor& c, unsigned value);
    static void TransformGray(ZV_RgbPercentageColor& c);
    static void TransformComplement(ZV_RgbPercentageColor& c);
    static void TransformGamma(ZV_RgbPercentageColor& c);
    static void TransformInverse(ZV_RgbPercentageColor& c);
    static void TransformInverseGamma(ZV_RgbPercentageColor& c);

    // Both helpers return a result within 0..100000, whatever the input.
    static int32_t TransformMod(int32_t value, unsigned factor);
    static int32_t TransformOff(int32_t value, int32_t offset);
    static void ValidateSat(ZV_HslPercentageColor& hsl);
};

} // namespace PZ_Utils
} // namespace ORX
