/*
 * Checks how a described colour becomes the 8-bit colour that is shown. Shown follows the main
 * path: PZX_ColorConverter::Convert turns a description into a base colour plus a transform list,
 * PZ_ColorConverter::Transform applies that list, and the result is compared as AARRGGBB text. Rgb
 * builds descriptions from plain transform codes so that cases can sit in a table. Two tests read
 * their expected values from helper scripts through a pipe and so depend on outside tools. The
 * last test covers scheme names looked up through a colour map and a placeholder's transforms
 * joined to a style's colour.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/base/tests/TestTools.h"
#include "openxml/pptx/model/PZX_ColorConverter.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"

using namespace ORX;
using namespace ORX::PZ_Utils;
using namespace ORX::PZX_Engine;

namespace {

typedef PZ_ColorTransform T;

// Alpha comes first, so a single string comparison covers all four channels: white at alpha 128
// reads 80FFFFFF.
std::string Hex(const ZV_Color& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
    return text;
}

// The #AARRGGBB of a described colour after its transforms.
std::string Shown(const PZX_ColorSpec& spec)
{
    // The converted colour keeps its base and its transforms apart, so the list still has to be
    // applied before the value can be compared.
    PZ_ColorSchemable c = PZX_ColorConverter::Convert(spec);
    return Hex(PZ_ColorConverter::Transform(c.GetColor(), c.GetTransforms()));
}

// Builds a hex colour whose transform objects stand in the same order as the given codes. Order
// matters to the result, because each transform works on what the previous one left.
PZX_RgbColorHex Rgb(uint32_t val, std::vector<T> transforms = {})
{
    PZX_RgbColorHex c;
    c.val = val;
    for (const T& t : transforms) {
        PZX_ColorTransformBase* x = nullptr;
        switch (t.type) {
        case T::AlphaCode: x = new PZX_ColorTransformAlpha(t.value); break;
        case T::HueOffCode: x = new PZX_ColorTransformHueOff(t.value); break;
        case T::SatModCode: x = new PZX_ColorTransformSatMod(t.value); break;
        case T::LumModCode: x = new PZX_ColorTransformLumMod(t.value); break;
        case T::LumOffCode: x = new PZX_ColorTransformLumOff(t.value); break;
        case T::ShadeCode: x = new PZX_ColorTransformShade(t.value); break;
        case T::TintCode: x = new PZX_ColorTransformTint(t.value); break;
        // Gray, complement and inverse take no amount, so the value in the case is ignored; the
        // tables write 0 there.
        case T::GrayCode: x = new PZX_ColorTransformGray; break;
        case T::ComplementCode: x = new PZX_ColorTransformComplement; break;
        case T::InverseCode: x = new PZX_ColorTransformInverse; break;
        // The continue belongs to the for loop, not to the switch: the test is marked as failed
        // and the Append below is skipped, so no null pointer enters the list.
        default: ADD_FAILURE() << "no class for code " << t.type; continue;
        }
        // The shared pointer takes ownership of the raw object here.
        c.GetTransforms().GetList().Append(boost::shared_ptr<PZX_ColorTransformBase>(x));
    }
    return c;
}

} // namespace

TEST(PzColorConverter, EveryChannelValueComesBackThroughAnEmptyList)
{
    PZ_ColorTransformList empty;
    // The round trip must be exact for each of the 256 values, not just close. Green runs against
    // the other channels, so the loop passes through strong colours as well as near greys such as
    // 128 beside 127.
    for (int v = 0; v < 256; ++v) {
        uint8_t b = uint8_t(v);
        ZV_Color in{b, b, uint8_t(255 - v), b};
        ZV_Color out = PZ_ColorConverter::Transform(in, empty);
        EXPECT_EQ(Hex(in), Hex(out)) << v;
        // Three unrelated channels at once: v = 200 gives red 100, green 200 and blue 157. The
        // exclusive or only reorders 0..255, so blue still takes every value.
        ZV_Color in2{255, uint8_t(v / 2), b, uint8_t(v ^ 0x55)};
        EXPECT_EQ(Hex(in2), Hex(PZ_ColorConverter::Transform(in2, empty))) << v;
    }
}

TEST(PzColorConverter, TransformCases)
{
    // Expected values follow the transform rules by hand: shade and tint work
    // on linear light (half of white encodes to 0.7354, 188 = BC), alpha is
    // never gamma-corrected, hueOff clamps where comp wraps, gray weighs
    // 22/72/6 on 8-bit values (22 x 255 / 100 = 56 = 38).
    struct Case
    {
        // Base colour as 0xRRGGBB; alpha starts at 255. An alpha of 50000 is half of 255, 127.5,
        // and shows as 80 (128).
        uint32_t rgb;
        // Applied from first to last. LumMod 0 followed by LumOff 100000 goes to black and then up
        // to white; the other way round, the factor 0 would come last and leave black.
        std::vector<T> transforms;
        const char* shown;
    } cases[] = {
        {0xFFFFFF, {{T::ShadeCode, 50000}}, "FFBCBCBC"},
        {0x000000, {{T::TintCode, 50000}}, "FFBCBCBC"},
        {0x4F81BD, {{T::AlphaCode, 50000}}, "804F81BD"},
        {0x000000, {{T::InverseCode, 0}}, "FFFFFFFF"},
        {0x123456, {{T::InverseCode, 0}, {T::InverseCode, 0}}, "FF123456"},
        {0xFF0000, {{T::ComplementCode, 0}}, "FF00FFFF"},
        {0xFF0000, {{T::GrayCode, 0}}, "FF383838"},
        {0x0000FF, {{T::HueOffCode, 21600000}}, "FFFF0000"},   // 240 + 360 degrees clamps at 360
        {0x0000FF, {{T::HueOffCode, -21600000}}, "FFFF0000"},  // below 0 clamps at 0
        {0x4F81BD, {{T::LumModCode, 0}}, "FF000000"},
        {0x4F81BD, {{T::LumModCode, 0}, {T::LumOffCode, 100000}}, "FFFFFFFF"},
        {0x808080, {{T::SatModCode, 300000}}, "FF808080"},       // grey has no hue to saturate
        {0xFF0000, {{T::LumModCode, 100000}, {T::LumOffCode, 0}}, "FFFF0000"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.shown, Shown(Rgb(k.rgb, k.transforms))) << std::hex << k.rgb;
}

TEST(PzColorConverter, OutOfRangeValuesThrow1004AndUnknownCodesAreSkipped)
{
    struct Case
    {
        // The limits differ by code: AlphaOff accepts negative amounts down to -100000, while
        // LumMod and Tint refuse -1. HueOff takes even the smallest int, written as -2147483647 -
        // 1 because 2147483648 does not fit an int literal.
        T t;
        // The expected exception code, with 0 for no exception. The codes 28 and -1 name no
        // transform, so their values are not range checked either.
        int code;
    } cases[] = {
        {{T::LumModCode, -1}, 1004},       {{T::AlphaCode, 100001}, 1004}, {{T::AlphaOffCode, 100001}, 1004},
        {{T::AlphaOffCode, -100001}, 1004}, {{T::HueCode, 21600001}, 1004}, {{T::ShadeCode, 100001}, 1004},
        {{T::TintCode, -1}, 1004},         {{T::SatCode, 100001}, 1004},   {{T::HueOffCode, -2147483647 - 1}, 0},
        {{28, 12345}, 0},                  {{-1, 5}, 0},
    };
    for (const Case& k : cases) {
        PZ_ColorTransformList list;
        // A fresh list for each case keeps one rejected transform from affecting the next.
        list.Append(k.t);
        int code = 0;
        try {
            PZ_ColorConverter::Transform(ZV_Color{255, 1, 2, 3}, list);
        } catch (const CsException& e) {
            code = e.m_code;
        }
        EXPECT_EQ(k.code, code) << k.t.type << " " << k.t.value;
    }
}

TEST(PzColorConverter, BaseColoursOfEachKind)
{
    PZX_PresetColor transparent;
    transparent.val = PZX_PresetColor::transparent;
    EXPECT_EQ("00000000", Shown(transparent));
    PZX_PresetColor coral;
    coral.val = PZX_PresetColor::coral;
    EXPECT_EQ("FFFF7F50", Shown(coral));
    // A system colour shows the lastClr the file gives, even black, else
    // the value's fixed colour.
    PZX_SystemColor window;
    window.val = PZX_SystemColor::window;
    EXPECT_EQ("FFFFFFE1", Shown(window));
    window.lastClr = 0x123456;
    window.hasLastClr = true;
    EXPECT_EQ("FF123456", Shown(window));
    // hasLastClr is still true from the step above. That flag, not a non-zero lastClr, decides
    // whether the file's value is used, which is how black can be told from absent.
    window.lastClr = 0;
    EXPECT_EQ("FF000000", Shown(window));
    PZX_SystemColor face;
    face.val = PZX_SystemColor::_3dLight;
    EXPECT_EQ("FFD4D0C8", Shown(face));
    PZX_RgbColorPercentage red;
    // Only red is set; the expected FFFF0000 relies on the other two channels starting at 0.
    red.r = 100000;
    EXPECT_EQ("FFFF0000", Shown(red));
    PZX_RgbColorPercentage half;   // linear 50 % encodes to 0.7354
    half.r = half.g = half.b = 50000;
    EXPECT_EQ("FFBCBCBC", Shown(half));
    PZX_HslColor hsl;               // not gamma-corrected: 50 % grey is 128
    hsl.hue = 0;
    hsl.sat = 0;
    // With no saturation the hue has no effect, and half of 255, 127.5, rounds to 128, which is 80
    // in hex.
    hsl.lum = 50000;
    EXPECT_EQ("FF808080", Shown(hsl));
    PZX_SchemeColor scheme;
    scheme.val = PZX_SchemeColor::accent3;
    // A scheme colour stays symbolic after conversion: it keeps its kind and its index, and no
    // theme is needed to convert it.
    PZ_ColorSchemable s = PZX_ColorConverter::Convert(scheme);
    EXPECT_EQ(PZ_ColorSchemable::SchemeColor, s.GetKind());
    EXPECT_EQ(PZ_ColorSchemable::accent3, s.GetSchemeColor());
    // The inner call maps to the other enum and the outer one maps back, the overload being chosen
    // by the argument's enum type. Each of the 17 values must return to itself, so no two may
    // share a target.
    for (int v = 0; v < 17; ++v)
        EXPECT_EQ(v, int(PZX_ColorConverter::ConvertSchemeColorIndex(
                         PZX_ColorConverter::ConvertSchemeColorIndex(PZX_SchemeColor::SchemeColorVal(v)))));
}

TEST(PzColorConverter, HslColoursMatchPythonColorsys)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/openxml/pptx/model/tests/hsl_expect.py";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int hue, sat, lum, r, g, b, points = 0;
    // Each line holds the three inputs and the three expected channels. Reading stops at the first
    // line that does not give six numbers, so the count after the loop is what exposes short
    // output.
    while (std::fscanf(pipe, "%d %d %d %d %d %d\n", &hue, &sat, &lum, &r, &g, &b) == 6) {
        PZX_HslColor c;
        c.hue = hue;
        c.sat = sat;
        c.lum = lum;
        ZV_Color got = PZX_ColorConverter::Convert(c).GetColor();
        // One step of difference is allowed because the two calculations may round differently.
        EXPECT_NEAR(r, got.red, 1) << hue << " " << sat << " " << lum;
        EXPECT_NEAR(g, got.green, 1) << hue << " " << sat << " " << lum;
        EXPECT_NEAR(b, got.blue, 1) << hue << " " << sat << " " << lum;
        ++points;
    }
    // A non-zero exit status means that the script itself failed, even if it printed usable lines
    // first.
    EXPECT_EQ(0, pclose(pipe));
    EXPECT_EQ(17 * 6 * 7, points);
}

TEST(PzColorConverter, PresetTableMatchesImageMagick)
{
    ZV_REQUIRE_TOOL("convert-im6.q16");
    std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/openxml/pptx/model/tests/im_colors.py";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, std::string> im;
    char name[128], rgb[16];
    // The field widths leave one byte in each buffer for the terminator.
    while (std::fscanf(pipe, "%127s %15s\n", name, rgb) == 2)
        im[name] = rgb;
    EXPECT_EQ(0, pclose(pipe));
    // ImageMagick's SVG gray is 126 (7E7E7E) where CSS and DrawingML have
    // 128; DrawingML's dark sea green is 143,188,139 where CSS has 143,188,143.
    const std::map<std::string, std::string> differences = {{"gray", "7E7E7E"}, {"darkseagreen", "8FBC8F"}};
    for (int v = 0; v < PZX_PresetColor::Count; ++v) {
        std::string ours = PZX_PresetColor::Name(PZX_PresetColor::PresetColorVal(v));
        std::string key;
        // Expands a shortened prefix to match the script's names: dkSeaGreen becomes darkSeaGreen
        // and then darkseagreen. The capital letter after the prefix is required, so a name that
        // merely starts with those letters is left as it is.
        for (const char* prefix : {"dk", "lt", "med"})
            if (ours.rfind(prefix, 0) == 0 && ours.size() > std::strlen(prefix) && isupper(ours[std::strlen(prefix)]))
                key = std::string(prefix[0] == 'd' ? "dark" : prefix[0] == 'l' ? "light" : "medium") +
                      ours.substr(std::strlen(prefix));
        if (key.empty())
            key = ours;
        for (char& ch : key)
            ch = char(tolower(ch));
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", PZX_PresetColor::Rgb(PZX_PresetColor::PresetColorVal(v)));
        auto found = im.find(key);
        // Stops the test here, since found is dereferenced below.
        ASSERT_NE(found, im.end()) << ours;
        auto known = differences.find(key);
        // For a listed difference the other tool's own value is expected, so the entry itself is
        // checked too and cannot go stale unnoticed.
        EXPECT_EQ(known == differences.end() ? std::string(hex) : known->second, found->second) << ours;
    }
}

TEST(PzColorConverter, ResolveColorThroughTheMapAndMergeStyleRef)
{
    PZX_ColorMap map;
    // Only two entries are changed. The others keep the standard mapping, which is why tx2 still
    // leads to dk2 below.
    map.Set(PZX_ColorMap::bg1, PZX_ColorScheme::dk1);
    map.Set(PZX_ColorMap::accent3, PZX_ColorScheme::accent5);
    EXPECT_EQ(PZX_ColorScheme::dk1, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::bg1, map));
    EXPECT_EQ(PZX_ColorScheme::dk2, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::tx2, map));
    EXPECT_EQ(PZX_ColorScheme::accent5, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::accent3, map));
    EXPECT_EQ(PZX_ColorScheme::folHlink, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::folHlink, map));
    // lt1..dk2 name the scheme slot without the map; phClr gives 0.
    EXPECT_EQ(PZX_ColorScheme::lt2, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::lt2, map));
    EXPECT_EQ(PZX_ColorScheme::dk2, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::dk2, map));
    EXPECT_EQ(PZX_ColorScheme::lt1, PZX_EngineUtils::ResolveColor(PZX_SchemeColor::phClr, map));
    PZX_ColorMap standard;
    EXPECT_EQ(PZX_ColorScheme::lt1, standard.Get(PZX_ColorMap::bg1));
    EXPECT_EQ(PZX_ColorScheme::lt2, standard.Get(PZX_ColorMap::bg2));
    EXPECT_EQ(PZX_ColorScheme::dk1, standard.Get(PZX_ColorMap::tx1));
    EXPECT_EQ(PZX_ColorScheme::accent3, standard.Get(PZX_ColorMap::accent3));

    PZX_SchemeColor placeholder;
    placeholder.val = PZX_SchemeColor::phClr;
    placeholder.GetTransforms().GetList().Append(
        boost::shared_ptr<PZX_ColorTransformBase>(new PZX_ColorTransformShade(50000)));
    PZX_RgbColorHex style = Rgb(0xFFFFFF, {{T::AlphaCode, 50000}});
    // The result takes the style's base colour, then the style's transforms, then the
    // placeholder's. Here white gets alpha 50 %, shown as 80, and then shade 50 %, shown as BC in
    // each channel.
    boost::shared_ptr<PZX_ColorSpec> merged = PZX_EngineUtils::MergeStyleRefColor(placeholder, style);
    ASSERT_EQ(2u, merged->GetTransforms().GetList().GetCount());
    EXPECT_EQ(T::AlphaCode, merged->GetTransforms().GetList().Get(0).GetTransform().type);
    EXPECT_EQ(T::ShadeCode, merged->GetTransforms().GetList().Get(1).GetTransform().type);
    EXPECT_EQ("80BCBCBC", Shown(*merged));
    // The merge works on a copy: both inputs still hold their single transform.
    EXPECT_EQ(1u, style.GetTransforms().GetList().GetCount());
    EXPECT_EQ(1u, placeholder.GetTransforms().GetList().GetCount());
}
