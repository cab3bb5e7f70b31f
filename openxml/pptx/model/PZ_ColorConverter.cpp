/*
 * Computes DrawingML colour changes on integer channels where 100000 means 100 %. Transform
 * decodes an 8-bit sRGB colour to linear RGB, runs the list over one working colour in order, and
 * encodes the result back to 8 bits. Channel, shade, tint and inverse steps change the linear
 * colour directly, while hue, saturation and luminance steps go through InHsl, which works on
 * gamma-encoded HSL and hands back linear RGB. No state outlives a call.
 */
#include "openxml/pptx/model/PZ_ColorConverter.h"

#include <algorithm>
#include <cmath>

#include "openxml/pptx/model/PZ_PrimitiveType.h"

namespace ORX {
namespace PZ_Utils {

namespace {

// Channels are whole multiples of 1/100000, so two different ones are about 1e-5 or more apart;
// the limit only absorbs floating-point noise.
bool IsSmallDiff(double x) { return std::fabs(x) < 1e-9; }

// The cast drops the fraction, so adding a half first rounds to nearest for x of zero or more:
// 49999.6 becomes 50000.
int32_t TruncHalf(double x) { return int32_t(0.5 + x); }

// Runs an HSL change: encode to sRGB, to HSL, change, back to linear RGB.
template <class F>
void InHsl(ZV_RgbPercentageColor& c, F change)
{
    ZV_HslPercentageColor hsl;
    PZ_ColorConverter::Convert(hsl, c, PZ_ColorConverter::GammaEncode);
    change(hsl);
    PZ_ColorConverter::Convert(c, hsl, PZ_ColorConverter::GammaDecode);
}

} // namespace

// The division truncates: 128 gives 12800000 / 255 = 50196. The product is at most 25500000 and
// fits an int32.
int32_t PZ_ColorConverter::Rgb2PercentageRgb(uint8_t v) { return int32_t(v) * 100000 / 255; }

// Rounded to nearest, so that every 8-bit value comes back unchanged through
// Rgb2PercentageRgb (truncation would give 127 for 128).
uint8_t PZ_ColorConverter::PercentageRgb2Rgb(int32_t p)
{
    // A channel beyond 0..100 % (a scrgbClr or hslClr value out of range)
    // saturates instead of wrapping round to an unrelated shade.
    int64_t v = std::min<int64_t>(std::max<int64_t>(p, 0), 100000);
    // The 50000 is half the divisor and makes the division round: 50196 * 255 + 50000 = 12849980,
    // which gives 128.
    return uint8_t((v * 255 + 50000) / 100000);
}

int32_t PZ_ColorConverter::Gamma_sRGB(int32_t value, bool encode)
{
    // Both directions are linear near zero and a power curve above. Negative values take the
    // linear branch, so pow never gets a negative base. Encoding 50000 gives about 73536, decoding
    // it about 21404.
    double x = value / 100000.0;
    if (encode)
        x = x <= 0.00304 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
    else
        x = x <= 0.0392768 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    return TruncHalf(x * 100000.0);
}

void PZ_ColorConverter::ApplyGamma_sRGB(ZV_RgbPercentageColor& dst, const ZV_RgbPercentageColor& src, bool encode)
{
    // Gamma concerns the colour channels only; alpha passes through as it is.
    dst.alpha = src.alpha;
    dst.red = Gamma_sRGB(src.red, encode);
    dst.green = Gamma_sRGB(src.green, encode);
    dst.blue = Gamma_sRGB(src.blue, encode);
}

void PZ_ColorConverter::ApplyGamma_sRGB(ZV_RgbPercentageColor& dst, const ZV_RgbPercentageColor& src, int gamma)
{
    switch (gamma) {
    case GammaNone: dst = src; break;
    // The bool literal selects the overload above; passing the int on would call this function
    // again without end.
    case GammaEncode: ApplyGamma_sRGB(dst, src, true); break;
    case GammaDecode: ApplyGamma_sRGB(dst, src, false); break;
    // An unknown gamma leaves dst as it was, so a caller that preset its copy from src goes on
    // with uncorrected channels.
    default: break;
    }
}

void PZ_ColorConverter::Convert(ZV_RgbPercentageColor& dst, const ZV_Color& src, int gamma)
{
    // The braces fill the fields by position, alpha first, then red, green and blue.
    ZV_RgbPercentageColor p{Rgb2PercentageRgb(src.alpha), Rgb2PercentageRgb(src.red), Rgb2PercentageRgb(src.green),
                            Rgb2PercentageRgb(src.blue)};
    ApplyGamma_sRGB(dst, p, gamma);
}

void PZ_ColorConverter::Convert(ZV_Color& dst, const ZV_RgbPercentageColor& src, int gamma)
{
    ZV_RgbPercentageColor p = src;
    ApplyGamma_sRGB(p, src, gamma);
    dst.alpha = PercentageRgb2Rgb(p.alpha);
    dst.red = PercentageRgb2Rgb(p.red);
    dst.green = PercentageRgb2Rgb(p.green);
    dst.blue = PercentageRgb2Rgb(p.blue);
}

void PZ_ColorConverter::Convert(ZV_RgbPercentageColor& dst, const ZV_HslPercentageColor& src, int gamma)
{
    double r, g, b;
    // Without saturation, or at full luminance, hue has no effect and the three channels equal the
    // luminance.
    if (src.sat == 0 || src.lum == 100000) {
        r = g = b = src.lum / 100000.0;
    } else if (src.lum <= 0) {
        r = g = b = 0;
    } else {
        double s = src.sat / 100000.0;
        // Hue counts 60000 to the degree, so a full turn of 21600000 becomes 6 and each unit of h
        // is a sixth of the circle. 7200000, or 120 degrees, gives h = 2, pure green.
        double h = src.hue / 21600000.0 * 6;
        if (h <= 1) { r = 1; g = h; b = 0; }
        else if (h <= 2) { r = 2 - h; g = 1; b = 0; }
        else if (h <= 3) { r = 0; g = 1; b = h - 2; }
        else if (h <= 4) { r = 0; g = 4 - h; b = 1; }
        else if (h <= 5) { r = h - 4; g = 0; b = 1; }
        else { r = 1; g = 0; b = 6 - h; }
        // Saturation pulls the pure hue towards mid grey: at 50000 a channel of 1 becomes 0.75 and
        // a channel of 0 becomes 0.25.
        r = 0.5 + (r - 0.5) * s;
        g = 0.5 + (g - 0.5) * s;
        b = 0.5 + (b - 0.5) * s;
        // For luminance in range, m runs from -1 at black through 0 at half to 1 at white. Below
        // zero the channels scale towards 0, above it towards 1: pure red gives (0.5, 0, 0) at
        // 25000 and (1, 0.5, 0.5) at 75000.
        double m = 2.0 * src.lum / 100000.0 - 1;
        if (m < 0) {
            r *= m + 1; g *= m + 1; b *= m + 1;
        } else if (m > 0) {
            r = 1 - (1 - r) * (1 - m);
            g = 1 - (1 - g) * (1 - m);
            b = 1 - (1 - b) * (1 - m);
        }
    }
    // sat and lum come from the file unchecked: channels stay within 0..1.
    r = std::min(std::max(r, 0.0), 1.0);
    g = std::min(std::max(g, 0.0), 1.0);
    b = std::min(std::max(b, 0.0), 1.0);
    ZV_RgbPercentageColor p{src.alpha, TruncHalf(r * 100000), TruncHalf(g * 100000), TruncHalf(b * 100000)};
    ApplyGamma_sRGB(dst, p, gamma);
}

void PZ_ColorConverter::Convert(ZV_HslPercentageColor& dst, const ZV_RgbPercentageColor& src, int gamma)
{
    ZV_RgbPercentageColor p = src;
    ApplyGamma_sRGB(p, src, gamma);
    double r = p.red / 100000.0, g = p.green / 100000.0, b = p.blue / 100000.0;
    double mn = std::min(r, std::min(g, b)), mx = std::max(r, std::max(g, b));
    double d = mx - mn;
    int32_t hue;
    // Equal channels have no hue, and d would be a zero divisor. With red largest, the added 360
    // keeps the angle positive when blue exceeds green, and the modulo turns a full circle into 0:
    // (1, 0, 0.5) gives 330 degrees, 19800000. The other two cases stay within 60 degrees of 120
    // and 240 and need no modulo.
    if (IsSmallDiff(d))
        hue = 0;
    else if (mx == r)
        hue = TruncHalf((360 + (g - b) / d * 60) * 60000) % 21600000;
    else if (mx == g)
        hue = TruncHalf((120 + (b - r) / d * 60) * 60000);
    else
        hue = TruncHalf((240 + (r - g) / d * 60) * 60000);
    int32_t lum = TruncHalf((mn + mx) / 2 * 100000);
    // Saturation is the spread over the widest spread possible at this luminance, so the divisor
    // changes at half. Black and white come first because their divisor would be zero. Channels
    // (1, 0.5, 0.5) have luminance 75000 and 0.5 / (2 - 1.5), a saturation of 100000.
    int32_t sat;
    if (lum == 0 || lum == 100000)
        sat = 0;
    else if (lum <= 50000)
        sat = TruncHalf(d / (mn + mx) * 100000);
    else
        sat = TruncHalf(d / (2 - mx - mn) * 100000);
    dst.alpha = p.alpha;
    dst.hue = hue;
    dst.sat = sat;
    dst.lum = lum;
}

int32_t PZ_ColorConverter::TransformMod(int32_t value, unsigned factor)
{
    // The product can exceed 32 bits, so it is formed in double and clamped before the cast, which
    // truncates. 80000 by 150000 gives 120000, held at 100000.
    double v = double(value) * double(factor) / 100000.0;
    return int32_t(std::min(std::max(v, 0.0), 100000.0));
}

int32_t PZ_ColorConverter::TransformOff(int32_t value, int32_t offset)
{
    // The 64-bit sum cannot overflow before the clamp: 90000 + 20000 gives 100000, and 10000 -
    // 20000 gives 0.
    int64_t v = int64_t(value) + offset;
    return int32_t(std::min<int64_t>(std::max<int64_t>(v, 0), 100000));
}

void PZ_ColorConverter::ValidateSat(ZV_HslPercentageColor& hsl)
{
    // The same rule as in the conversion to HSL: black and white carry no saturation.
    if (hsl.lum == 0 || hsl.lum == 100000)
        hsl.sat = 0;
}

void PZ_ColorConverter::TransformAlphaMod(ZV_RgbPercentageColor& c, unsigned v) { c.alpha = TransformMod(c.alpha, v); }
void PZ_ColorConverter::TransformAlphaOff(ZV_RgbPercentageColor& c, int v) { c.alpha = TransformOff(c.alpha, v); }
void PZ_ColorConverter::TransformRedMod(ZV_RgbPercentageColor& c, unsigned v) { c.red = TransformMod(c.red, v); }
void PZ_ColorConverter::TransformRedOff(ZV_RgbPercentageColor& c, int v) { c.red = TransformOff(c.red, v); }
void PZ_ColorConverter::TransformGreenMod(ZV_RgbPercentageColor& c, unsigned v) { c.green = TransformMod(c.green, v); }
void PZ_ColorConverter::TransformGreenOff(ZV_RgbPercentageColor& c, int v) { c.green = TransformOff(c.green, v); }
void PZ_ColorConverter::TransformBlueMod(ZV_RgbPercentageColor& c, unsigned v) { c.blue = TransformMod(c.blue, v); }
void PZ_ColorConverter::TransformBlueOff(ZV_RgbPercentageColor& c, int v) { c.blue = TransformOff(c.blue, v); }

void PZ_ColorConverter::TransformHue(ZV_RgbPercentageColor& c, int v)
{
    // A grey stays grey here, since its saturation of 0 makes the conversion back ignore the hue.
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.hue = v; });
}
void PZ_ColorConverter::TransformHueMod(ZV_RgbPercentageColor& c, unsigned v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) {
        double x = double(h.hue) * double(v) / 100000.0;
        // Hue stops at the full turn and does not wrap: 10800000 tripled ends at 21600000, which
        // is red, like 0.
        h.hue = int32_t(std::min(std::max(x, 0.0), 21600000.0));
    });
}
void PZ_ColorConverter::TransformHueOff(ZV_RgbPercentageColor& c, int v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) {
        h.hue = int32_t(std::min<int64_t>(std::max<int64_t>(int64_t(h.hue) + v, 0), 21600000));
    });
}
void PZ_ColorConverter::TransformSat(ZV_RgbPercentageColor& c, int v)
{
    // A grey arrives with hue 0, so giving it saturation turns it reddish.
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.sat = v; });
}
void PZ_ColorConverter::TransformSatMod(ZV_RgbPercentageColor& c, unsigned v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.sat = TransformMod(h.sat, v); });
}
void PZ_ColorConverter::TransformSatOff(ZV_RgbPercentageColor& c, int v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.sat = TransformOff(h.sat, v); });
}
void PZ_ColorConverter::TransformLum(ZV_RgbPercentageColor& c, int v)
{
    // ValidateSat has to follow the change, as it looks at the new luminance.
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.lum = v; ValidateSat(h); });
}
void PZ_ColorConverter::TransformLumMod(ZV_RgbPercentageColor& c, unsigned v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.lum = TransformMod(h.lum, v); ValidateSat(h); });
}
void PZ_ColorConverter::TransformLumOff(ZV_RgbPercentageColor& c, int v)
{
    InHsl(c, [v](ZV_HslPercentageColor& h) { h.lum = TransformOff(h.lum, v); ValidateSat(h); });
}
void PZ_ColorConverter::TransformShade(ZV_RgbPercentageColor& c, unsigned v)
{
    if (v > 100000)
        return;
    // Scales towards black in linear RGB: 50000 turns 80000 into 40000, 100000 changes nothing and
    // 0 gives black.
    double f = v / 100000.0;
    c.red = int32_t(c.red * f);
    c.green = int32_t(c.green * f);
    c.blue = int32_t(c.blue * f);
}
void PZ_ColorConverter::TransformTint(ZV_RgbPercentageColor& c, unsigned v)
{
    if (v > 100000)
        return;
    // Scales the distance to white, so a smaller v is lighter: 50000 turns 20000 into 60000, and 0
    // gives white.
    double f = v / 100000.0;
    c.red = int32_t(100000 - (100000 - c.red) * f);
    c.green = int32_t(100000 - (100000 - c.green) * f);
    c.blue = int32_t(100000 - (100000 - c.blue) * f);
}
void PZ_ColorConverter::TransformGray(ZV_RgbPercentageColor& c)
{
    ZV_Color rgb;
    // The grey is weighed on 8-bit sRGB values. Alpha makes the same round trip and is quantised
    // with them: 50000 comes back as 50196.
    Convert(rgb, c, GammaEncode);
    // The weights add up to 100, so the result fits a byte; pure red gives 22 * 255 / 100 = 56.
    uint8_t gray = uint8_t((22 * rgb.red + 72 * rgb.green + 6 * rgb.blue) / 100);
    rgb.red = rgb.green = rgb.blue = gray;
    Convert(c, rgb, GammaDecode);
}
void PZ_ColorConverter::TransformComplement(ZV_RgbPercentageColor& c)
{
    // Half a turn, wrapped: 300 degrees, 18000000, becomes 7200000, or 120 degrees.
    InHsl(c, [](ZV_HslPercentageColor& h) { h.hue = (h.hue + 10800000) % 21600000; });
}
void PZ_ColorConverter::TransformGamma(ZV_RgbPercentageColor& c)
{
    ZV_RgbPercentageColor src = c;
    ApplyGamma_sRGB(c, src, int(GammaEncode));
}
void PZ_ColorConverter::TransformInverse(ZV_RgbPercentageColor& c)
{
    c.red = 100000 - c.red;
    c.green = 100000 - c.green;
    c.blue = 100000 - c.blue;
}
void PZ_ColorConverter::TransformInverseGamma(ZV_RgbPercentageColor& c)
{
    ZV_RgbPercentageColor src = c;
    // The int overload tells the modes apart; as a bool, GammaDecode would be true and mean
    // encode.
    ApplyGamma_sRGB(c, src, int(GammaDecode));
}

ZV_Color PZ_ColorConverter::Transform(const ZV_Color& color, const PZ_ColorTransformList& list)
{
    return Transform(color, list, nullptr);
}

ZV_Color PZ_ColorConverter::Transform(const ZV_Color& color, const PZ_ColorTransformList& list, uint32_t* failed)
{
    ZV_RgbPercentageColor w;
    Convert(w, color, GammaDecode);
    // Entries build on each other, so order matters: luminance 40000 with a mod of 75000 then an
    // offset of 25000 gives 55000, the other way round 48750. The index is stored before the entry
    // runs, so it is right when GetVal or GetHue throws; after success it is the last index, and
    // an empty list leaves it unwritten.
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const PZ_ColorTransform& t = list[i];
        if (failed)
            *failed = i;
        switch (t.type) {
        case PZ_ColorTransform::AlphaCode: w.alpha = int32_t(t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::AlphaModCode: TransformAlphaMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::AlphaOffCode: TransformAlphaOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::RedCode: w.red = int32_t(t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::RedModCode: TransformRedMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::RedOffCode: TransformRedOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::GreenCode: w.green = int32_t(t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::GreenModCode: TransformGreenMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::GreenOffCode: TransformGreenOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::BlueCode: w.blue = int32_t(t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::BlueModCode: TransformBlueMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::BlueOffCode: TransformBlueOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::HueCode: TransformHue(w, t.GetHue()); break;
        case PZ_ColorTransform::HueModCode: TransformHueMod(w, t.GetVal<PositivePercentage>()); break;
        // The offset is taken without a range check; TransformHueOff adds it in 64 bits and clamps
        // the sum.
        case PZ_ColorTransform::HueOffCode: TransformHueOff(w, t.value); break;
        case PZ_ColorTransform::SatCode: TransformSat(w, int32_t(t.GetVal<PositiveFixedPercentage>())); break;
        case PZ_ColorTransform::SatModCode: TransformSatMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::SatOffCode: TransformSatOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::LumCode: TransformLum(w, int32_t(t.GetVal<PositiveFixedPercentage>())); break;
        case PZ_ColorTransform::LumModCode: TransformLumMod(w, t.GetVal<PositivePercentage>()); break;
        case PZ_ColorTransform::LumOffCode: TransformLumOff(w, t.GetVal<FixedPercentage>()); break;
        case PZ_ColorTransform::ShadeCode: TransformShade(w, t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::TintCode: TransformTint(w, t.GetVal<PositiveFixedPercentage>()); break;
        case PZ_ColorTransform::GrayCode: TransformGray(w); break;
        case PZ_ColorTransform::ComplementCode: TransformComplement(w); break;
        case PZ_ColorTransform::GammaCode: TransformGamma(w); break;
        case PZ_ColorTransform::InverseCode: TransformInverse(w); break;
        case PZ_ColorTransform::InverseGammaCode: TransformInverseGamma(w); break;
        // An unknown type code is skipped and the colour carries on unchanged.
        default: break;
        }
    }
    ZV_Color out;
    Convert(out, w, GammaEncode);
    return out;
}

} // namespace PZ_Utils
} // namespace ORX
