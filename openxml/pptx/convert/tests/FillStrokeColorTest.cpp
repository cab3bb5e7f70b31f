// Colours, fills, lines and backgrounds of the conversion: model colours
// resolved through a page's colour map and theme, the .ppt colour scheme of
// a page, fill providers written into a shape's fill and picture, a page
// background or a line, their merges along the inheritance chain, line
// providers, and backgrounds from their own fill or a theme style.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "openxml/pptx/convert/BackgroundConverter.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/ColorSchemeProvider.h"
#include "openxml/pptx/convert/DuotonePicture.h"
#include "openxml/pptx/convert/FillConverter.h"
#include "openxml/pptx/convert/FillSetters.h"
#include "openxml/pptx/convert/StrokeConverter.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"
#include "platform/graphics/PgImage.h"

namespace fill_stroke_color_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

typedef boost::shared_ptr<PZX_ColorSpec> ColourRef;

std::string Hex(const CsColour& c)
{
    char text[24]; // four digits a channel: the fields are 16 bits wide
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
    return text;
}

void Add(PZX_ColorSpec& c, PZX_ColorTransformBase* t)
{
    c.GetTransforms().GetList().Append(boost::shared_ptr<PZX_ColorTransformBase>(t));
}

ColourRef Rgb(uint32_t val)
{
    PZX_RgbColorHex* c = new PZX_RgbColorHex;
    c->val = val;
    return ColourRef(c);
}

ColourRef Scheme(PZX_SchemeColor::SchemeColorVal val)
{
    PZX_SchemeColor* c = new PZX_SchemeColor;
    c->val = val;
    return ColourRef(c);
}

ColourRef With(ColourRef c, PZX_ColorTransformBase* t)
{
    Add(*c, t);
    return c;
}

// A theme in the usual shades: dk1 black, lt1 white, dk2 44546A, lt2
// E7E6E6, accents 4472C4 ED7D31 A5A5A5 FFC000 5B9BD5 70AD47, hlink 0563C1,
// folHlink 954F72; accent6 darkened by its own lumMod 50000.
PZX_ColorScheme Theme()
{
    PZX_ColorScheme s;
    const uint32_t rgb[12] = {0xFFFFFF, 0xE7E6E6, 0x000000, 0x44546A, 0x4472C4, 0xED7D31,
                              0xA5A5A5, 0xFFC000, 0x5B9BD5, 0xFF0000, 0x0563C1, 0x954F72};
    for (int i = 0; i < 12; ++i)
        s.colors[i] = Rgb(rgb[i]);
    Add(*s.colors[PZX_ColorScheme::accent6], new PZX_ColorTransformLumMod(50000));
    return s;
}

// bg to dark, tx to light: the map of a dark page.
PZX_ColorMap Inverted()
{
    PZX_ColorMap map;
    map.Set(PZX_ColorMap::bg1, PZX_ColorScheme::dk1);
    map.Set(PZX_ColorMap::tx1, PZX_ColorScheme::lt1);
    map.Set(PZX_ColorMap::bg2, PZX_ColorScheme::dk2);
    map.Set(PZX_ColorMap::tx2, PZX_ColorScheme::lt2);
    return map;
}

TEST(ColorConversion, ColoursThroughMapsAndThemes)
{
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap standard;
    const PZX_ColorMap inverted = Inverted();
    PZX_SystemColor* windowText = new PZX_SystemColor;
    windowText->val = PZX_SystemColor::windowText;
    const struct
    {
        const char* name;
        ColourRef colour;
        const PZX_ColorMap* map;
        const char* expected;
    } rows[] = {
        // RGB colours take their own transforms only: Office's 25 % darker
        // accent 1 and 60 % lighter.
        {"srgb lumMod", With(Rgb(0x4472C4), new PZX_ColorTransformLumMod(75000)), &standard, "FF2F5597"},
        {"srgb lumMod lumOff", With(With(Rgb(0x4472C4), new PZX_ColorTransformLumMod(40000)),
                                    new PZX_ColorTransformLumOff(60000)), &standard, "FFB4C7E7"},
        {"srgb alpha", With(Rgb(0x4472C4), new PZX_ColorTransformAlpha(50000)), &standard, "804472C4"},
        {"sysClr", ColourRef(windowText), &standard, "FF000000"},
        // Scheme colours through the map to the theme's slot.
        {"accent1", Scheme(PZX_SchemeColor::accent1), &standard, "FF4472C4"},
        {"accent1 lighter 60 %", With(With(Scheme(PZX_SchemeColor::accent1), new PZX_ColorTransformLumMod(40000)),
                                      new PZX_ColorTransformLumOff(60000)), &standard, "FFB4C7E7"},
        // A tint mixes with white in linear RGB (LibreOffice's C0C8E4 but for
        // the rounding of green).
        {"accent1 tint", With(Scheme(PZX_SchemeColor::accent1), new PZX_ColorTransformTint(50000)), &standard,
         "FFC0C9E4"},
        {"bg1 standard", Scheme(PZX_SchemeColor::bg1), &standard, "FFFFFFFF"},
        {"bg1 inverted", Scheme(PZX_SchemeColor::bg1), &inverted, "FF000000"},
        {"tx2 standard", Scheme(PZX_SchemeColor::tx2), &standard, "FF44546A"},
        {"tx2 inverted", Scheme(PZX_SchemeColor::tx2), &inverted, "FFE7E6E6"},
        // lt1 and dk1 name their slots whatever the map says.
        {"dk1 inverted", Scheme(PZX_SchemeColor::dk1), &inverted, "FF000000"},
        // The theme's own transforms first (red at half its lightness, then
        // lightened by half): the other order would give red.
        {"accent6 own first", With(Scheme(PZX_SchemeColor::accent6), new PZX_ColorTransformLumOff(50000)),
         &standard, "FFFF8080"},
        {"accent6", Scheme(PZX_SchemeColor::accent6), &standard, "FF800000"},
        // The placeholder colour never replaced: black, its transforms too.
        {"phClr", With(Scheme(PZX_SchemeColor::phClr), new PZX_ColorTransformLumOff(50000)), &standard, "FF000000"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.expected, Hex(ColorConverterUtils::AnyToRGB(theme, *row.map, *row.colour))) << row.name;
        // Without a scheme at hand scheme colours are black, the others the same.
        const bool scheme = bool(PZ_Utils::VisitorCast<PZX_SchemeColor>(*row.colour));
        EXPECT_EQ(scheme ? "FF000000" : row.expected, Hex(ColorConverterUtils::PresToRGB(*row.colour))) << row.name;
    }
    // An empty slot of the theme is black.
    PZX_ColorScheme empty;
    EXPECT_EQ("FF000000", Hex(ColorConverterUtils::AnyToRGB(empty, standard, *Scheme(PZX_SchemeColor::accent2))));
}

TEST(ColorConversion, WrappersResolveOnceTheirPageIsKnown)
{
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap inverted = Inverted();
    const PZX_ColorMapSchemeRefPair pair{inverted, theme};

    PptColorWrapper wrapper(*Scheme(PZX_SchemeColor::bg1));
    EXPECT_FALSE(wrapper.IsResolved());
    EXPECT_EQ("FF000000", Hex(wrapper.GetColor()));
    const PptColorWrapper before(wrapper);
    wrapper.Postprocess(&pair);
    EXPECT_TRUE(wrapper.IsResolved());
    EXPECT_EQ("FF000000", Hex(wrapper.GetColor())); // bg1 is dk1 on this page
    const PZX_ColorMap standard;
    const PZX_ColorMapSchemeRefPair light{standard, theme};
    wrapper.Postprocess(&light);
    EXPECT_EQ("FFFFFFFF", Hex(wrapper.GetColor()));
    // A copy taken before keeps its state; a copy owns its colour.
    EXPECT_FALSE(before.IsResolved());
    EXPECT_NE(wrapper.GetSpec(), before.GetSpec());
    // Without a pair a scheme colour is black.
    PptColorWrapper plain(*Scheme(PZX_SchemeColor::accent1));
    plain.Postprocess(PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair>());
    EXPECT_TRUE(plain.IsResolved());
    EXPECT_EQ("FF000000", Hex(plain.GetColor()));

    // Merge: with override the colour is replaced, without only when none.
    PptColorWrapper empty;
    empty.Postprocess(&light);
    EXPECT_FALSE(empty.IsResolved());
    empty.Merge(*Rgb(0x123456), false);
    empty.Merge(*Rgb(0x654321), false);
    empty.Postprocess(&light);
    EXPECT_EQ("FF123456", Hex(empty.GetColor()));
    empty.Merge(*Rgb(0x654321), true);
    EXPECT_EQ("FF123456", Hex(empty.GetColor())); // until Postprocess
    empty.Postprocess(&light);
    EXPECT_EQ("FF654321", Hex(empty.GetColor()));
}

TEST(ColorScheme, PptSchemeThroughThePagesMap)
{
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap standard;
    const PZX_ColorMap inverted = Inverted();
    const struct
    {
        const PZX_ColorMap* map;
        const char* colours;
    } rows[] = {
        // background, text and lines, shadows, title text, fills, accent,
        // hyperlink, followed hyperlink.
        {&standard, "FFFFFFFF FF000000 FFE7E6E6 FF44546A FF4472C4 FFED7D31 FF0563C1 FF954F72"},
        {&inverted, "FF000000 FFFFFFFF FF44546A FFE7E6E6 FF4472C4 FFED7D31 FF0563C1 FF954F72"},
    };
    for (const auto& row : rows)
    {
        PptColorSchemeInfoProviderImpl provider(theme, *row.map);
        std::string got;
        for (uint32_t i = 0; i < 8; ++i)
            got += (i ? " " : "") + Hex(provider.GetColor(i));
        EXPECT_EQ(row.colours, got);
        EXPECT_EQ(Hex(provider.GetBackground()), Hex(provider.GetColor(0)));
        EXPECT_EQ(Hex(provider.GetAccentAndFollowedHyperlink()), Hex(provider.GetColor(7)));
        EXPECT_EQ("FF000000", Hex(provider.GetColor(8)));
        PptColorSchemeAtom atom;
        FillColorSchemeAtom(provider, atom);
        std::string inAtom;
        for (uint32_t i = 0; i < 8; ++i)
            inAtom += (i ? " " : "") + Hex(atom.m_colours[i]);
        EXPECT_EQ(row.colours, inAtom);
    }
    EXPECT_EQ(-1, ColorSchemeConverterUtils::PptToPptx(8));
}

// --- fills -------------------------------------------------------------

std::string Describe(const EshColor& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.getRed(), c.getGreen(), c.getBlue());
    return text;
}

// What a fill, and the shape's picture, say.
std::string Describe(const EshFill& fill, const EshShapeImageData* image = nullptr)
{
    std::string s;
    if (fill.isOnSet())
        s += std::string(" on=") + (fill.getOn() ? "1" : "0");
    if (fill.isFillTypeSet())
        s += " type=" + std::to_string(fill.getFillType());
    if (fill.isColorSet())
        s += " colour=" + Describe(fill.getColor());
    if (fill.isOpacitySet())
        s += " opacity=" + std::to_string(fill.getOpacity());
    if (fill.isAngleSet())
        s += " angle=" + std::to_string(fill.getAngle() / 65536);
    if (fill.isFocusSet())
        s += " focus=" + std::to_string(fill.getFocus());
    if (fill.isColor2Set())
        s += " back=" + Describe(fill.getColor2());
    if (fill.isFocusLeftSet() || fill.isFocusTopSet() || fill.isFocusRightSet() || fill.isFocusBottomSet())
        s += " to=" + std::to_string(fill.getFocusLeft()) + "," + std::to_string(fill.getFocusTop()) + "," +
             std::to_string(fill.getFocusRight()) + "," + std::to_string(fill.getFocusBottom());
    if (fill.isBlipSet())
        s += " blip=" + std::to_string(fill.getBlip());
    if (fill.isWidthSet() || fill.isHeightSet() || fill.isUnitSet())
        s += " tile=" + std::to_string(fill.getWidth()) + "x" + std::to_string(fill.getHeight()) + " unit " +
             std::to_string(fill.getUnit());
    if (fill.isOriginXSet() || fill.isOriginYSet() || fill.isShapeOriginXSet() || fill.isShapeOriginYSet())
        s += " origin=" + std::to_string(fill.getOriginX()) + "," + std::to_string(fill.getOriginY()) + " on " +
             std::to_string(fill.getShapeOriginX()) + "," + std::to_string(fill.getShapeOriginY());
    if (fill.isColorsSet() && fill.getColors())
    {
        const EshTablePropVal<EshGradientStop>& stops = *fill.getColors();
        s += " stops";
        for (uint32_t i = 0; i < stops.size(); ++i)
        {
            char text[32];
            std::snprintf(text, sizeof text, " %g:%s", stops[i].m_position, Hex(stops[i].m_colour).c_str());
            s += text;
        }
    }
    if (fill.hasDuotone())
    {
        char text[32];
        std::snprintf(text, sizeof text, " duotone=%06X/%06X", fill.getDuotoneDark(), fill.getDuotoneLight());
        s += text;
    }
    if (image)
    {
        if (image->isBlipSet())
            s += " pib=" + std::to_string(image->getBlip());
        if (image->isCropLeftSet())
            s += " cropL=" + std::to_string(image->getCropLeft());
        if (image->isCropTopSet())
            s += " cropT=" + std::to_string(image->getCropTop());
        if (image->isCropRightSet())
            s += " cropR=" + std::to_string(image->getCropRight());
        if (image->isCropBottomSet())
            s += " cropB=" + std::to_string(image->getCropBottom());
    }
    return s.empty() ? "-" : s.substr(1);
}

boost::shared_ptr<PZX_FillProperty> Solid(ColourRef color)
{
    PZX_SolidFillProperty* fill = new PZX_SolidFillProperty;
    fill->SetColorSpec(color);
    return boost::shared_ptr<PZX_FillProperty>(fill);
}

// A gradient with stops at the positions, colours in turn from the list;
// shade: -1 none, -2 a circle path (with the fillToRect insets l, t, r, b
// when given), else a linear angle in degrees.
boost::shared_ptr<PZX_FillProperty> Gradient(int shade, std::vector<std::pair<uint32_t, ColourRef>> stops,
                                             std::vector<int32_t> toRect = {})
{
    PZX_GradientFillProperty* fill = new PZX_GradientFillProperty;
    if (shade >= 0)
    {
        PZX_LineShadeProperties* lin = new PZX_LineShadeProperties;
        lin->ang.Set(static_cast<unsigned int>(shade) * 60000u);
        fill->shade.reset(lin);
    }
    else if (shade == -2)
    {
        PZX_PathShadeProperties* path = new PZX_PathShadeProperties;
        path->path.Set(PZX_PathShadeProperties::circle);
        if (toRect.size() == 4)
        {
            path->fillToRect.reset(new PZX_RelativeRect);
            path->fillToRect->l.Set(toRect[0]);
            path->fillToRect->t.Set(toRect[1]);
            path->fillToRect->r.Set(toRect[2]);
            path->fillToRect->b.Set(toRect[3]);
        }
        fill->shade.reset(path);
    }
    for (const auto& stop : stops)
    {
        boost::shared_ptr<PZX_GradientStop> gs(new PZX_GradientStop);
        gs->pos = stop.first;
        gs->SetColorSpec(stop.second);
        fill->gsLst.Append(gs);
    }
    return boost::shared_ptr<PZX_FillProperty>(fill);
}

// A picture fill: picture index (-1 none), source rectangle edges (l, t,
// r, b; INT32_MIN not given), tiled or stretched (or no mode).
boost::shared_ptr<PZX_FillProperty> Picture(int index, std::vector<int32_t> crop, int mode)
{
    PZX_BlipFillProperty* fill = new PZX_BlipFillProperty;
    fill->blip.reset(new PZX_Blip);
    if (index >= 0)
        fill->blip->pictureIndex.Set(static_cast<uint32_t>(index));
    if (!crop.empty())
    {
        fill->srcRect.reset(new PZX_RelativeRect);
        PZ_Utils::OptionalImpl<int32_t>* edges[4] = {&fill->srcRect->l, &fill->srcRect->t, &fill->srcRect->r,
                                                     &fill->srcRect->b};
        for (int i = 0; i < 4; ++i)
            if (crop[i] != INT32_MIN)
                edges[i]->Set(crop[i]);
    }
    if (mode == 1)
        fill->fillMode.reset(new PZX_TileFillModeProperty);
    else if (mode == 2)
        fill->fillMode.reset(new PZX_StretchFillModeProperty);
    return boost::shared_ptr<PZX_FillProperty>(fill);
}

// A tiled picture (index 1) of w x h pixels (0 unknown) at the scales
// (INT32_MIN not given) and alignment (-1 none), stating px x py pixels
// per inch (0 none).
boost::shared_ptr<PZX_FillProperty> Tiled(int32_t w, int32_t h, int32_t sx, int32_t sy, int algn, double px = 0,
                                          double py = 0)
{
    boost::shared_ptr<PZX_FillProperty> fill = Picture(1, {}, 1);
    PZX_BlipFillProperty& blip = static_cast<PZX_BlipFillProperty&>(*fill);
    blip.blip->pixelWidth = w;
    blip.blip->pixelHeight = h;
    blip.blip->perInchX = px;
    blip.blip->perInchY = py;
    PZX_TileFillModeProperty& tile = static_cast<PZX_TileFillModeProperty&>(*blip.fillMode);
    if (sx != INT32_MIN)
        tile.sx.Set(sx);
    if (sy != INT32_MIN)
        tile.sy.Set(sy);
    if (algn >= 0)
        tile.algn.Set(PZX_TileFillModeProperty::RectAlignmentVal(algn));
    return fill;
}

boost::shared_ptr<PZX_FillProperty> Pattern()
{
    return boost::shared_ptr<PZX_FillProperty>(
        new PZX_PatternFillProperty(PZX_PatternFillProperty::pct50, Rgb(0xFF0000), Rgb(0x00FF00)));
}

// The provider of the fill, resolved on a standard page of Theme().
boost::shared_ptr<PptFillInfoProviderImpl> Provider(const PZX_FillProperty& fill)
{
    static const PZX_ColorScheme theme = Theme();
    static const PZX_ColorMap map;
    boost::shared_ptr<PptFillInfoProviderImpl> provider = PptFillInfoConverter::Convert(fill);
    PptFillInfoConverter::Postprocess(*provider, PZX_ColorMapSchemeRefPair{map, theme});
    EXPECT_TRUE(provider->m_postprocessed);
    return provider;
}

TEST(FillConversion, KindsIntoEachTarget)
{
    const int32_t none = INT32_MIN;
    const struct
    {
        const char* name;
        boost::shared_ptr<PZX_FillProperty> fill;
        const char* shape;      // PptShapeFillSetter: fill and picture
        const char* background; // EshFillSetter
        const char* line;       // DefPptFillSetter<EshStroke>
    } rows[] = {
        {"no fill", boost::shared_ptr<PZX_FillProperty>(new PZX_NoFillProperty), "on=0", "on=0", "on=0"},
        // A group fill with no group to take it from fills nothing.
        {"group", boost::shared_ptr<PZX_FillProperty>(new PZX_GroupFillProperty), "on=0", "on=0", "on=0"},
        {"pattern", Pattern(), "on=0", "on=0", "on=0"},
        {"solid scheme", Solid(Scheme(PZX_SchemeColor::accent2)), "type=0 colour=ED7D31", "type=0 colour=ED7D31",
         "type=0 colour=ED7D31"},
        // Alpha becomes the opacity (16.16) of the fill or line.
        {"solid half", Solid(With(Rgb(0x4472C4), new PZX_ColorTransformAlpha(50000))),
         "type=0 colour=4472C4 opacity=32896", "type=0 colour=4472C4 opacity=32896",
         "type=0 colour=4472C4 opacity=32896"},
        {"solid without colour", Solid(ColourRef()), "type=0 colour=000000", "type=0 colour=000000",
         "type=0 colour=000000"},
        // Gradients: stops with all four components, and the first and the
        // last colour by position for a reader that takes no stops; a line
        // takes one solid colour of them as LibreOffice does: the second
        // stop by position when there are more than two, else the first.
        {"gradient 90", Gradient(90, {{0, Rgb(0xFF0000)}, {50000, With(Rgb(0x0000FF), new PZX_ColorTransformAlpha(25000))},
                                       {100000, Scheme(PZX_SchemeColor::accent1)}}),
         "type=7 colour=FF0000 angle=-180 focus=100 back=4472C4 stops 0:FFFF0000 0.5:400000FF 1:FF4472C4",
         "type=7 colour=FF0000 angle=-180 focus=100 back=4472C4 stops 0:FFFF0000 0.5:400000FF 1:FF4472C4", "type=0 colour=0000FF"},
        {"gradient stops out of order", Gradient(0, {{100000, Rgb(0x00FF00)}, {0, Rgb(0xFF0000)}, {40000, Rgb(0x0000FF)}}),
         "type=7 colour=FF0000 angle=-90 focus=100 back=00FF00 stops 1:FF00FF00 0:FFFF0000 0.4:FF0000FF",
         "type=7 colour=FF0000 angle=-90 focus=100 back=00FF00 stops 1:FF00FF00 0:FFFF0000 0.4:FF0000FF", "type=0 colour=0000FF"},
        // Path gradients shade from the box toward their focus (type 6 to
        // a centred one, 5 to any other) as LibreOffice saves them into a
        // .ppt: edge colour, centre colour, focus as fractions of the box;
        // the stops turned to run from the edge (0) to the focus (1). A
        // line takes its colour from them as from a linear one.
        {"gradient path centred",
         Gradient(-2, {{0, Rgb(0xFF0000)}, {100000, Rgb(0x00FF00)}}, {50000, 50000, 50000, 50000}),
         "type=6 colour=00FF00 angle=0 focus=0 back=FF0000 to=32768,32768,32768,32768 stops 0:FF00FF00 1:FFFF0000",
         "type=6 colour=00FF00 angle=0 focus=0 back=FF0000 to=32768,32768,32768,32768 stops 0:FF00FF00 1:FFFF0000",
         "type=0 colour=FF0000"},
        {"gradient path to the top right corner",
         Gradient(-2, {{0, Rgb(0xFF0000)}, {30000, Rgb(0x0000FF)}, {100000, Rgb(0x00FF00)}}, {100000, 0, 0, 100000}),
         "type=5 colour=00FF00 angle=0 focus=0 back=FF0000 to=65536,0,65536,0 stops 0:FF00FF00 0.7:FF0000FF 1:FFFF0000",
         "type=5 colour=00FF00 angle=0 focus=0 back=FF0000 to=65536,0,65536,0 stops 0:FF00FF00 0.7:FF0000FF 1:FFFF0000",
         "type=0 colour=0000FF"},
        // Without a focus rectangle (or beyond the box) the insets are 0 (and
        // 100 %): the whole box, centred.
        {"gradient path without focus", Gradient(-2, {{0, Rgb(0xFF0000)}, {100000, Rgb(0x00FF00)}}),
         "type=6 colour=00FF00 angle=0 focus=0 back=FF0000 to=0,0,65536,65536 stops 0:FF00FF00 1:FFFF0000",
         "type=6 colour=00FF00 angle=0 focus=0 back=FF0000 to=0,0,65536,65536 stops 0:FF00FF00 1:FFFF0000",
         "type=0 colour=FF0000"},
        {"gradient path beyond the box", Gradient(-2, {}, {-20000, 150000, 0, 0}),
         "type=5 angle=0 focus=0 to=0,65536,65536,65536", "type=5 angle=0 focus=0 to=0,65536,65536,65536", "type=7"},
        {"gradient without stops", Gradient(-1, {}), "type=7 angle=-90 focus=100", "type=7 angle=-90 focus=100",
         "type=7"},
        // Pictures: index + 1; crops of the picture only (10 % is 6553).
        {"picture stretched", Picture(0, {10000, none, -5000, 100000}, 2),
         "type=3 blip=1 pib=1 cropL=6553 cropR=-3276 cropB=65536", "type=3 blip=1", "type=3"},
        {"picture tiled", Picture(4, {}, 1), "type=2 blip=5 origin=0,0 on 0,0 pib=5", "type=2 blip=5 origin=0,0 on 0,0", "type=2"},
        // A tile: the picture's pixels at 9525 EMU each, scaled (fills.pptx:
        // 16 pixels at 472.813 %); the point of the alignment laid on the
        // box's; a mirrored tile keeps its size; a picture of unknown size
        // writes no size; a top left alignment writes origins 0 (a tile
        // without origins is centred).
        {"tile scaled and centred", Tiled(16, 16, 472813, 472813, PZX_TileFillModeProperty::ctr),
         "type=2 blip=2 tile=720567x720567 unit 1 origin=32768,32768 on 32768,32768 pib=2",
         "type=2 blip=2 tile=720567x720567 unit 1 origin=32768,32768 on 32768,32768", "type=2"},
        {"tile at its size, bottom right", Tiled(32, 24, INT32_MIN, -50000, PZX_TileFillModeProperty::br),
         "type=2 blip=2 tile=304800x114300 unit 1 origin=65536,65536 on 65536,65536 pib=2",
         "type=2 blip=2 tile=304800x114300 unit 1 origin=65536,65536 on 65536,65536", "type=2"},
        // A picture stating its pixels per inch has them that large (the
        // 128-pixel textures of backgrounds.pptx at 75: 1.7 inch); a
        // stated 0.5 is taken for none.
        {"tile at 75 and 150 per inch", Tiled(128, 128, INT32_MIN, 50000, PZX_TileFillModeProperty::tl, 75, 150),
         "type=2 blip=2 tile=1560576x390144 unit 1 origin=0,0 on 0,0 pib=2", "type=2 blip=2 tile=1560576x390144 unit 1 origin=0,0 on 0,0", "type=2"},
        {"tile at an unlikely resolution", Tiled(32, 24, INT32_MIN, INT32_MIN, PZX_TileFillModeProperty::tl, 0.5, 0.5),
         "type=2 blip=2 tile=304800x228600 unit 1 origin=0,0 on 0,0 pib=2", "type=2 blip=2 tile=304800x228600 unit 1 origin=0,0 on 0,0", "type=2"},
        {"tile right, unknown size", Tiled(0, 0, 200000, 200000, PZX_TileFillModeProperty::r),
         "type=2 blip=2 origin=65536,32768 on 65536,32768 pib=2", "type=2 blip=2 origin=65536,32768 on 65536,32768",
         "type=2"},
        {"tile top left, beyond 32 bits", Tiled(2000000, 1, 2000000000, 100000, PZX_TileFillModeProperty::tl),
         "type=2 blip=2 tile=2147483647x9525 unit 1 origin=0,0 on 0,0 pib=2", "type=2 blip=2 tile=2147483647x9525 unit 1 origin=0,0 on 0,0", "type=2"},
        {"picture without mode", Picture(2, {none, 25000, none, none}, 0), "type=3 blip=3 pib=3 cropT=16384",
         "type=3 blip=3", "type=3"},
        // A picture that could not be found draws no fill.
        {"picture missing", Picture(-1, {10000, 0, 0, 0}, 2), "on=0", "on=0", "on=0"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(std::string(row.name) == "pattern", PptFillInfoConverter::IsPattern(*row.fill)) << row.name;
        const boost::shared_ptr<PptFillInfoProviderImpl> provider = Provider(*row.fill);
        EshShape shape;
        PptShapeFillSetter shapeSetter(shape.getFill(), shape.getImageData());
        provider->Fill(shapeSetter);
        EXPECT_EQ(row.shape, Describe(shape.getFill(), &shape.getImageData())) << row.name;
        EshBackground background;
        EshFillSetter backgroundSetter(background.getFill());
        provider->Fill(backgroundSetter);
        EXPECT_EQ(row.background, Describe(background.getFill())) << row.name;
        EshShape lined;
        DefPptFillSetter<EshStroke> lineSetter(lined.getStroke());
        provider->Fill(lineSetter);
        std::string line;
        const EshStroke& s = lined.getStroke();
        if (s.isOnSet())
            line += std::string(" on=") + (s.getOn() ? "1" : "0");
        if (s.isFillTypeSet())
            line += " type=" + std::to_string(s.getFillType());
        if (s.isColorSet())
            line += " colour=" + Describe(s.getColor());
        if (s.isOpacitySet())
            line += " opacity=" + std::to_string(s.getOpacity());
        EXPECT_EQ(row.line, line.empty() ? "-" : line.substr(1)) << row.name;
    }
    // A plain fill setter keeps no gradient stops, angle, focus or crops (a
    // path gradient is then linear), only the first colour.
    EshShape plain;
    DefPptFillSetter<EshFill> plainSetter(plain.getFill());
    Provider(*Gradient(-2, {{0, Rgb(0xFF0000)}, {100000, Rgb(0x00FF00)}}, {0, 0, 0, 0}))->Fill(plainSetter);
    EXPECT_EQ("type=7 colour=FF0000", Describe(plain.getFill(), &plain.getImageData()));
    Provider(*Gradient(45, {{0, Rgb(0xFF0000)}, {100000, Rgb(0x00FF00)}}))->Fill(plainSetter);
    Provider(*Picture(0, {10000, 0, 0, 0}, 2))->Fill(plainSetter);
    EXPECT_EQ("type=3 colour=FF0000 blip=1", Describe(plain.getFill(), &plain.getImageData()));

    // A circle path shades round (kept with the fill in memory), a
    // rectangle or shape path as the box; a plain setter keeps none.
    const boost::shared_ptr<PZX_FillProperty> circle = Gradient(-2, {}, {50000, 50000, 50000, 50000});
    for (const auto path : {PZX_PathShadeProperties::circle, PZX_PathShadeProperties::rect,
                            PZX_PathShadeProperties::shape})
    {
        boost::shared_ptr<PZX_FillProperty> fill = Gradient(-2, {}, {50000, 50000, 50000, 50000});
        auto* gradient = dynamic_cast<PZX_GradientFillProperty*>(fill.get());
        ASSERT_NE(nullptr, gradient);
        dynamic_cast<PZX_PathShadeProperties*>(gradient->shade.get())->path.Set(path);
        EshShape shape;
        PptShapeFillSetter setter(shape.getFill(), shape.getImageData());
        Provider(*fill)->Fill(setter);
        EXPECT_EQ(path == PZX_PathShadeProperties::circle, shape.getFill().isRoundShade()) << int(path);
    }
    EshShape flat;
    DefPptFillSetter<EshFill> flatSetter(flat.getFill());
    Provider(*circle)->Fill(flatSetter);
    EXPECT_FALSE(flat.getFill().isRoundShade());
}

TEST(FillConversion, GradientDirections)
{
    // DrawingML angles (clockwise from left to right) and the fillAngle and
    // fillFocus the drawing code turns the same way.
    const struct
    {
        int degrees;
        const char* written;
    } rows[] = {
        {0, "angle=-90 focus=100"},  {45, "angle=-135 focus=100"}, {90, "angle=-180 focus=100"},
        {135, "angle=-45 focus=0"},  {180, "angle=-90 focus=0"},   {225, "angle=-135 focus=0"},
        {270, "angle=-180 focus=0"}, {315, "angle=-45 focus=100"}, {359, "angle=-89 focus=100"},
        {360, "angle=-90 focus=100"},
    };
    for (const auto& row : rows)
    {
        EshBackground background;
        EshFillSetter setter(background.getFill());
        Provider(*Gradient(row.degrees, {}))->Fill(setter);
        EXPECT_EQ(std::string("type=7 ") + row.written, Describe(background.getFill())) << row.degrees;
    }
    // Angles are whole degrees, truncated.
    PZX_GradientFillProperty fill;
    PZX_LineShadeProperties* lin = new PZX_LineShadeProperties;
    lin->ang.Set(2699999u);
    fill.shade.reset(lin);
    EXPECT_EQ(44, PptFillInfoConverter::Convert(fill)->m_angle.Get());
}

TEST(FillConversion, MergesWithAndWithoutOverride)
{
    // Merging into a solid red fill: the kind only with override, every
    // other member whole.
    const struct
    {
        const char* name;
        boost::shared_ptr<PZX_FillProperty> other;
        bool override;
        const char* written;
    } rows[] = {
        {"gradient without override", Gradient(90, {{0, Rgb(0x00FF00)}, {100000, Rgb(0x0000FF)}}), false,
         "type=0 colour=FF0000"},
        // The stops come (this fill had none), the colour stays.
        {"gradient with override", Gradient(90, {{0, Rgb(0x00FF00)}, {100000, Rgb(0x0000FF)}}), true,
         "type=7 colour=00FF00 angle=-180 focus=100 back=0000FF stops 0:FF00FF00 1:FF0000FF"},
        {"solid without override", Solid(Rgb(0x00FF00)), false, "type=0 colour=FF0000"},
        {"solid with override", Solid(Rgb(0x00FF00)), true, "type=0 colour=00FF00"},
        {"no fill with override", boost::shared_ptr<PZX_FillProperty>(new PZX_NoFillProperty), true, "on=0"},
        {"no fill without override", boost::shared_ptr<PZX_FillProperty>(new PZX_NoFillProperty), false,
         "type=0 colour=FF0000"},
    };
    for (const auto& row : rows)
    {
        boost::shared_ptr<PptFillInfoProviderImpl> mine = Provider(*Solid(Rgb(0xFF0000)));
        mine->Merge(*Provider(*row.other), row.override);
        EshBackground background;
        EshFillSetter setter(background.getFill());
        mine->Fill(setter);
        EXPECT_EQ(row.written, Describe(background.getFill())) << row.name;
    }
    // The direction and a path's focus merge together, as the shade (a
    // gradient naming none runs at 0 degrees).
    boost::shared_ptr<PptFillInfoProviderImpl> path = Provider(*Gradient(-2, {}, {50000, 50000, 50000, 50000}));
    path->Merge(*Provider(*Gradient(90, {})), false);
    EXPECT_FALSE(path->m_angle.IsSet());
    path->Merge(*Provider(*Solid(Rgb(0x00FF00))), true);
    EXPECT_TRUE(path->m_path.IsSet());
    path->Merge(*Provider(*Gradient(-1, {})), true);
    EXPECT_FALSE(path->m_path.IsSet());
    EXPECT_EQ(0, path->m_angle.Get());
    boost::shared_ptr<PptFillInfoProviderImpl> solid = Provider(*Solid(Rgb(0x00FF00)));
    solid->Merge(*Provider(*Gradient(-2, {}, {0, 0, 100000, 100000})), false);
    ASSERT_TRUE(solid->m_path.IsSet());
    EXPECT_FALSE(solid->m_angle.IsSet());
    EXPECT_EQ(100000, solid->m_path.Get().r);
    PptFillInfoProviderImpl pathCopy(*solid);
    EXPECT_EQ(100000, pathCopy.m_path.Get().b);

    // Stops merge as a whole: a provider without stops keeps the others'.
    boost::shared_ptr<PptFillInfoProviderImpl> stops =
        Provider(*Gradient(0, {{0, Rgb(0x00FF00)}, {100000, Rgb(0x0000FF)}}));
    stops->Merge(*Provider(*Gradient(-1, {})), true);
    ASSERT_TRUE(stops->GetGradientStops());
    EXPECT_EQ(2u, stops->GetGradientStops()->size());
    stops->Merge(*Provider(*Gradient(-1, {{0, Rgb(0x111111)}, {30000, Rgb(0x222222)}, {100000, Rgb(0x333333)}})),
                 false);
    EXPECT_EQ(2u, stops->GetGradientStops()->size());
    // A copy shares nothing: resolving the copy leaves the original.
    PptFillInfoProviderImpl copy(*stops);
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap map;
    (*copy.GetGradientStops())[0]->color->Merge(*Rgb(0xABCDEF), true);
    PptFillInfoConverter::Postprocess(copy, PZX_ColorMapSchemeRefPair{map, theme});
    EXPECT_EQ("FFABCDEF", Hex((*copy.GetGradientStops())[0]->color->GetColor()));
    EXPECT_EQ("FF00FF00", Hex((*stops->GetGradientStops())[0]->color->GetColor()));
}

// --- lines -------------------------------------------------------------

std::string Describe(const EshStroke& s)
{
    std::string out;
    auto add = [&](bool set, const char* name, int32_t value) {
        if (set)
            out += std::string(" ") + name + "=" + std::to_string(value);
    };
    add(s.isOnSet(), "on", s.isOnSet() ? s.getOn() : 0);
    add(s.isFillTypeSet(), "type", s.isFillTypeSet() ? s.getFillType() : 0);
    if (s.isColorSet())
        out += " colour=" + Describe(s.getColor());
    add(s.isOpacitySet(), "opacity", s.isOpacitySet() ? s.getOpacity() : 0);
    add(s.isPredefDashStyleSet(), "dash", s.isPredefDashStyleSet() ? s.getPredefDashStyle() : 0);
    if (s.isDashStyleSet() && s.getDashStyle())
    {
        out += " dashes";
        for (uint32_t i = 0; i < s.getDashStyle()->size(); ++i)
            out += (i ? "/" : "=") + std::to_string((*s.getDashStyle())[i]);
    }
    add(s.isJoinStyleSet(), "join", s.isJoinStyleSet() ? s.getJoinStyle() : 0);
    add(s.isMiterLimitSet(), "miter", s.isMiterLimitSet() ? s.getMiterLimit() : 0);
    add(s.isStartArrowSet(), "start", s.isStartArrowSet() ? s.getStartArrow() : 0);
    add(s.isStartArrowWidthSet(), "startW", s.isStartArrowWidthSet() ? s.getStartArrowWidth() : 0);
    add(s.isStartArrowLengthSet(), "startL", s.isStartArrowLengthSet() ? s.getStartArrowLength() : 0);
    add(s.isEndArrowSet(), "end", s.isEndArrowSet() ? s.getEndArrow() : 0);
    add(s.isEndArrowWidthSet(), "endW", s.isEndArrowWidthSet() ? s.getEndArrowWidth() : 0);
    add(s.isEndArrowLengthSet(), "endL", s.isEndArrowLengthSet() ? s.getEndArrowLength() : 0);
    add(s.isWeightSet(), "w", s.isWeightSet() ? s.getWeight() : 0);
    add(s.isCapStyleSet(), "cap", s.isCapStyleSet() ? s.getCapStyle() : 0);
    add(s.isLineStyleSet(), "style", s.isLineStyleSet() ? s.getLineStyle() : 0);
    return out.empty() ? "-" : out.substr(1);
}

boost::shared_ptr<PZX_LineEndProps> End(int type, int w, int len)
{
    boost::shared_ptr<PZX_LineEndProps> end(new PZX_LineEndProps);
    if (type >= 0)
        end->type.Set(static_cast<PZX_LineEndProps::LineEndTypeVal>(type));
    if (w >= 0)
        end->w.Set(static_cast<PZX_LineEndProps::LineEndWidthVal>(w));
    if (len >= 0)
        end->len.Set(static_cast<PZX_LineEndProps::LineEndLengthVal>(len));
    return end;
}

boost::shared_ptr<PZX_LineDashPropertiesBase> CustomDash(std::vector<std::pair<int32_t, int32_t>> stops)
{
    PZX_CustomLineDashPropertiesList* list = new PZX_CustomLineDashPropertiesList;
    for (const auto& s : stops)
    {
        boost::shared_ptr<PZX_CustomLineDashProperties> stop(new PZX_CustomLineDashProperties);
        stop->d = s.first;
        stop->sp = s.second;
        list->stops.Append(stop);
    }
    return boost::shared_ptr<PZX_LineDashPropertiesBase>(list);
}

boost::shared_ptr<PZX_LineJoinPropertiesBase> Miter(int64_t limit)
{
    PZX_MiterLineJoin* miter = new PZX_MiterLineJoin;
    if (limit >= 0)
        miter->lim.Set(static_cast<unsigned int>(limit));
    return boost::shared_ptr<PZX_LineJoinPropertiesBase>(miter);
}

std::string Applied(const PZX_LineProps& line)
{
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap map;
    boost::shared_ptr<PptStrokeInfoProviderImpl> provider = PptStrokeInfoConverter::Convert(line);
    PptStrokeInfoConverter::Postprocess(*provider, PZX_ColorMapSchemeRefPair{map, theme});
    EXPECT_TRUE(provider->m_postprocessed);
    EshShape shape;
    provider->Apply(shape.getStroke());
    return Describe(shape.getStroke());
}

TEST(StrokeConversion, EachMemberOnce)
{
    typedef PZX_LineProps::OptionalMembers M;
    (void)sizeof(M);
    const struct
    {
        const char* name;
        std::function<void(PZX_LineProps&)> build;
        const char* written;
    } rows[] = {
        {"width only", [](PZX_LineProps& l) { l.members.Put<5>(PZ_Utils::LineWidth(12700u)); }, "w=12700"},
        {"solid scheme fill",
         [](PZX_LineProps& l) {
             boost::shared_ptr<PZX_LineFillProperty> fill(new PZX_SolidFillProperty);
             static_cast<PZX_SolidFillProperty&>(*fill).SetColorSpec(Scheme(PZX_SchemeColor::tx2));
             l.members.Put<0>(fill);
         },
         "type=0 colour=44546A"},
        {"transparent fill",
         [](PZX_LineProps& l) {
             boost::shared_ptr<PZX_LineFillProperty> fill(new PZX_SolidFillProperty);
             static_cast<PZX_SolidFillProperty&>(*fill).SetColorSpec(
                 With(Rgb(0x102030), new PZX_ColorTransformAlpha(20000)));
             l.members.Put<0>(fill);
         },
         "type=0 colour=102030 opacity=13107"},
        {"no fill", [](PZX_LineProps& l) { l.members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty)); },
         "on=0"},
        {"gradient line",
         [](PZX_LineProps& l) {
             boost::shared_ptr<PZX_LineFillProperty> fill(new PZX_GradientFillProperty);
             l.members.Put<0>(fill);
         },
         "type=7"},
        {"empty fill pointer", [](PZX_LineProps& l) { l.members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>()); },
         "-"},
        {"preset sysDot",
         [](PZX_LineProps& l) {
             l.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>(
                 new PZX_PresetLineDashProperties(PZX_PresetLineDashProperties::sysDot)));
         },
         "dash=2"},
        {"preset without value",
         [](PZX_LineProps& l) {
             PZX_PresetLineDashProperties* dash = new PZX_PresetLineDashProperties(PZX_PresetLineDashProperties::dash);
             dash->val.Reset();
             l.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>(dash));
         },
         "-"},
        // Dash before space, thousandths of a per cent as 16.16.
        {"custom dash", [](PZX_LineProps& l) { l.members.Put<1>(CustomDash({{300000, 100000}, {100000, 50000}})); },
         "dashes=196608/65536/65536/32768"},
        {"bevel", [](PZX_LineProps& l) { l.members.Put<2>(boost::shared_ptr<PZX_LineJoinPropertiesBase>(new PZX_BevelLineJoin)); },
         "join=0"},
        {"round", [](PZX_LineProps& l) { l.members.Put<2>(boost::shared_ptr<PZX_LineJoinPropertiesBase>(new PZX_RoundLineJoin)); },
         "join=2"},
        {"miter 800000", [](PZX_LineProps& l) { l.members.Put<2>(Miter(800000)); }, "join=1 miter=524288"},
        {"miter 100000", [](PZX_LineProps& l) { l.members.Put<2>(Miter(100000)); }, "join=1 miter=65536"},
        {"miter without limit", [](PZX_LineProps& l) { l.members.Put<2>(Miter(-1)); }, "join=1"},
        // Head end to the start arrow, tail end to the end arrow.
        {"head triangle sm lg", [](PZX_LineProps& l) { l.members.Put<3>(End(PZX_LineEndProps::triangle, 1, 2)); },
         "start=1 startW=0 startL=2"},
        {"tail stealth", [](PZX_LineProps& l) { l.members.Put<4>(End(PZX_LineEndProps::stealth, -1, -1)); }, "end=2"},
        {"tail arrow med", [](PZX_LineProps& l) { l.members.Put<4>(End(PZX_LineEndProps::arrow, 0, 0)); },
         "end=5 endW=1 endL=1"},
        {"head oval, tail diamond",
         [](PZX_LineProps& l) {
             l.members.Put<3>(End(PZX_LineEndProps::oval, -1, -1));
             l.members.Put<4>(End(PZX_LineEndProps::diamond, -1, -1));
         },
         "start=4 end=3"},
        {"cap rnd", [](PZX_LineProps& l) { l.members.Put<6>(PZX_LineProps::rnd); }, "cap=0"},
        {"cap sq", [](PZX_LineProps& l) { l.members.Put<6>(PZX_LineProps::sq); }, "cap=1"},
        {"cap flat", [](PZX_LineProps& l) { l.members.Put<6>(PZX_LineProps::flat); }, "cap=2"},
        {"compound dbl", [](PZX_LineProps& l) { l.members.Put<7>(PZX_LineProps::dbl); }, "style=1"},
        {"compound tri", [](PZX_LineProps& l) { l.members.Put<7>(PZX_LineProps::tri); }, "style=4"},
        // The pen alignment has no counterpart.
        {"algn in", [](PZX_LineProps& l) { l.members.Put<8>(PZX_LineProps::in); }, "-"},
    };
    for (const auto& row : rows)
    {
        PZX_LineProps line;
        row.build(line);
        EXPECT_EQ(row.written, Applied(line)) << row.name;
    }
}

TEST(StrokeConversion, MergesAndVisibility)
{
    auto solid = [](uint32_t rgb) {
        PZX_LineProps line;
        boost::shared_ptr<PZX_LineFillProperty> fill(new PZX_SolidFillProperty);
        static_cast<PZX_SolidFillProperty&>(*fill).SetColorSpec(Rgb(rgb));
        line.members.Put<0>(fill);
        return PptStrokeInfoConverter::Convert(line);
    };
    auto line = [](std::function<void(PZX_LineProps&)> build) {
        PZX_LineProps l;
        build(l);
        return PptStrokeInfoConverter::Convert(l);
    };
    auto written = [](const PptStrokeInfoProviderImpl& p) {
        PptStrokeInfoProviderImpl copy(p);
        const PZX_ColorScheme theme = Theme();
        const PZX_ColorMap map;
        PptStrokeInfoConverter::Postprocess(copy, PZX_ColorMapSchemeRefPair{map, theme});
        EshShape shape;
        copy.Apply(shape.getStroke());
        return Describe(shape.getStroke());
    };

    // A parent without a line fill leaves the solid fill.
    boost::shared_ptr<PptStrokeInfoProviderImpl> mine = solid(0xFF0000);
    mine->Merge(*line([](PZX_LineProps& l) { l.members.Put<5>(PZ_Utils::LineWidth(25400u)); }), true);
    EXPECT_EQ("type=0 colour=FF0000 w=25400", written(*mine));
    // Two fills merge member by member: the kind and the colour with override.
    mine->Merge(*solid(0x00FF00), true);
    EXPECT_EQ("type=0 colour=00FF00 w=25400", written(*mine));
    mine->Merge(*solid(0x0000FF), false);
    EXPECT_EQ("type=0 colour=00FF00 w=25400", written(*mine));
    EXPECT_TRUE(mine->IsFillSet());

    // A custom dash stays custom when a parent's preset comes without override.
    boost::shared_ptr<PptStrokeInfoProviderImpl> custom =
        line([](PZX_LineProps& l) { l.members.Put<1>(CustomDash({{100000, 100000}})); });
    custom->Merge(*line([](PZX_LineProps& l) {
        l.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>(
            new PZX_PresetLineDashProperties(PZX_PresetLineDashProperties::dash)));
    }),
                  false);
    EXPECT_EQ("dashes=65536/65536", written(*custom));
    // A round join does not write a merged miter limit.
    boost::shared_ptr<PptStrokeInfoProviderImpl> round = line([](PZX_LineProps& l) {
        l.members.Put<2>(boost::shared_ptr<PZX_LineJoinPropertiesBase>(new PZX_RoundLineJoin));
    });
    round->Merge(*line([](PZX_LineProps& l) { l.members.Put<2>(Miter(400000)); }), false);
    EXPECT_EQ("join=2", written(*round));

    // Visibility: a fill other than no fill.
    EXPECT_FALSE(line([](PZX_LineProps&) {})->IsFillSet());
    EXPECT_FALSE(line([](PZX_LineProps& l) {
                     l.members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty));
                 })->IsFillSet());
    // An unset stroke keeps what the target had.
    EshShape shape;
    shape.getStroke().setWeight(9525);
    shape.getStroke().setPredefDashStyle(6);
    PptStrokeInfoProviderImpl().Apply(shape.getStroke());
    EXPECT_EQ("dash=6 w=9525", Describe(shape.getStroke()));
}

// --- backgrounds -------------------------------------------------------

// A theme whose style matrix has three background fills: solid phClr,
// a gradient of phClr 25 % darker and phClr itself, and solid 123456.
PZX_FormatScheme Styles()
{
    PZX_FormatScheme styles;
    styles.fillStyleLst.Append(Solid(Scheme(PZX_SchemeColor::phClr)));
    styles.bgFillStyleLst.Append(Solid(Scheme(PZX_SchemeColor::phClr)));
    styles.bgFillStyleLst.Append(Gradient(
        90, {{0, With(Scheme(PZX_SchemeColor::phClr), new PZX_ColorTransformLumMod(75000))},
             {100000, Scheme(PZX_SchemeColor::phClr)}}));
    styles.bgFillStyleLst.Append(Solid(Rgb(0x123456)));
    return styles;
}

std::string Background(const PptBackgroundInfoProviderImpl& provider)
{
    EshBackground background;
    EshFillSetter setter(background.getFill());
    if (!provider.GetFillInfoProvider())
        return "none";
    provider.GetFillInfoProvider()->Fill(setter);
    return Describe(background.getFill());
}

boost::shared_ptr<PZX_SlideBackground> Ref(unsigned int idx, ColourRef color)
{
    boost::shared_ptr<PZX_SlideBackground> bg(new PZX_SlideBackground);
    bg->bgRef.reset(new PZX_FillPropsStyleRef);
    bg->bgRef->idx = idx;
    bg->bgRef->color = color;
    return bg;
}

boost::shared_ptr<PZX_SlideBackground> Own(boost::shared_ptr<PZX_FillProperty> fill)
{
    boost::shared_ptr<PZX_SlideBackground> bg(new PZX_SlideBackground);
    bg->bgPr.reset(new PZX_BackgroundProps);
    bg->bgPr->fill = fill;
    return bg;
}

TEST(BackgroundConversion, OwnFillsAndThemeStyles)
{
    const PZX_FormatScheme styles = Styles();
    const PZX_ColorScheme theme = Theme();
    const PZX_ColorMap inverted = Inverted();
    const struct
    {
        const char* name;
        boost::shared_ptr<PZX_SlideBackground> bg;
        const PZX_ColorMap* map;
        const char* written;
    } rows[] = {
        {"no background", boost::shared_ptr<PZX_SlideBackground>(), nullptr, "none"},
        {"bg without children", boost::shared_ptr<PZX_SlideBackground>(new PZX_SlideBackground), nullptr, "none"},
        {"bgPr without fill", Own(boost::shared_ptr<PZX_FillProperty>()), nullptr, "none"},
        // bg1 through the page's map: lt1 on a standard page, dk1 on a dark one.
        {"bgPr bg1", Own(Solid(Scheme(PZX_SchemeColor::bg1))), nullptr, "type=0 colour=FFFFFF"},
        {"bgPr bg1 dark page", Own(Solid(Scheme(PZX_SchemeColor::bg1))), &inverted, "type=0 colour=000000"},
        {"bgRef 1001 accent2", Ref(1001, Scheme(PZX_SchemeColor::accent2)), nullptr, "type=0 colour=ED7D31"},
        // The reference colour stands in for phClr in each stop, the
        // style's transforms after the reference's.
        {"bgRef 1002 accent1", Ref(1002, Scheme(PZX_SchemeColor::accent1)), nullptr,
         "type=7 colour=2F5597 angle=-180 focus=100 back=4472C4 stops 0:FF2F5597 1:FF4472C4"},
        {"bgRef 1003 own colour", Ref(1003, Scheme(PZX_SchemeColor::accent1)), nullptr, "type=0 colour=123456"},
        {"bgRef 1 fill style", Ref(1, Rgb(0x0A0B0C)), nullptr, "type=0 colour=0A0B0C"},
        {"bgRef 1004 past the list", Ref(1004, Scheme(PZX_SchemeColor::accent1)), nullptr, "none"},
        {"bgRef 1000", Ref(1000, Scheme(PZX_SchemeColor::accent1)), nullptr, "none"},
        {"bgRef without colour", Ref(1001, ColourRef()), nullptr, "type=0 colour=000000"},
    };
    for (const auto& row : rows)
    {
        PptBackgroundInfoProviderImpl provider(row.bg.get(), &styles);
        provider.SetColorMap(row.map);
        provider.Postprocess(theme);
        EXPECT_EQ(row.written, Background(provider)) << row.name;
    }
    // A theme without a style matrix gives a reference nothing.
    PptBackgroundInfoProviderImpl noStyles(Ref(1001, Rgb(0xFF0000)).get(), nullptr);
    EXPECT_EQ("none", Background(noStyles));
    // The model's style is not changed by the reference's colour.
    const PZX_SolidFillProperty& first = static_cast<const PZX_SolidFillProperty&>(styles.bgFillStyleLst.Get(0));
    ASSERT_TRUE(PZ_Utils::VisitorCast<PZX_SchemeColor>(*first.GetColorSpec()));
    EXPECT_EQ(PZX_SchemeColor::phClr, PZ_Utils::VisitorCast<PZX_SchemeColor>(*first.GetColorSpec())->val);
}

TEST(BackgroundConversion, MergesWhole)
{
    const PZX_FormatScheme styles = Styles();
    const PZX_ColorScheme theme = Theme();
    const boost::shared_ptr<PZX_SlideBackground> solid = Own(Solid(Rgb(0xFF0000)));
    const boost::shared_ptr<PZX_SlideBackground> gradient =
        Own(Gradient(0, {{0, Rgb(0x00FF00)}, {100000, Rgb(0x0000FF)}}));
    const PZX_ColorMap map;
    const struct
    {
        bool override;
        const char* written;
    } rows[] = {
        {false, "type=0 colour=FF0000"},
        // No member of the solid fill survives (its colour would).
        {true, "type=7 colour=00FF00 angle=-90 focus=100 back=0000FF stops 0:FF00FF00 1:FF0000FF"},
    };
    for (const auto& row : rows)
    {
        PptBackgroundInfoProviderImpl mine(solid.get(), &styles);
        mine.Merge(PptBackgroundInfoProviderImpl(gradient.get(), &styles), row.override);
        mine.Postprocess(theme);
        EXPECT_EQ(row.written, Background(mine)) << row.override;
        EXPECT_FALSE(mine.GetFillInfoProviderImpl()->m_color && row.override);
    }
    // Nothing merged over a fill: the fill stays; a copy is independent.
    PptBackgroundInfoProviderImpl mine(solid.get(), &styles);
    mine.Merge(PptBackgroundInfoProviderImpl(boost::shared_ptr<PZX_SlideBackground>().get(), &styles), true);
    PptBackgroundInfoProviderImpl copy(mine);
    copy.SetColorMap(&map);
    EXPECT_NE(copy.GetFillInfoProviderImpl().get(), mine.GetFillInfoProviderImpl().get());
    mine.Postprocess(theme);
    EXPECT_EQ("type=0 colour=FF0000", Background(mine));
}

// A stretched picture (index 4) drawn in duotone between the colours.
boost::shared_ptr<PZX_FillProperty> Duotone(ColourRef dark, ColourRef light)
{
    boost::shared_ptr<PZX_FillProperty> fill = Picture(4, {}, 2);
    boost::shared_ptr<PZX_DuotoneEffect> effect(new PZX_DuotoneEffect);
    effect->clr1 = dark;
    effect->clr2 = light;
    static_cast<PZX_BlipFillProperty&>(*fill).blip->effects.Put<11>(effect);
    return fill;
}

TEST(BackgroundConversion, PictureEffectsDuotoneAndOpacity)
{
    // A theme's picture background between phClr 25 % darker and phClr:
    // the reference's colour stands in for both, in a copy of the style.
    PZX_FormatScheme styles = Styles();
    styles.bgFillStyleLst.Append(
        Duotone(With(Scheme(PZX_SchemeColor::phClr), new PZX_ColorTransformLumMod(75000)),
                Scheme(PZX_SchemeColor::phClr)));
    const PZX_ColorScheme theme = Theme();
    PptBackgroundInfoProviderImpl themed(Ref(1004, Scheme(PZX_SchemeColor::accent1)).get(), &styles);
    themed.Postprocess(theme);
    EXPECT_EQ("type=3 blip=5 duotone=2F5597/4472C4", Background(themed));
    const PZX_BlipFillProperty& style = static_cast<const PZX_BlipFillProperty&>(styles.bgFillStyleLst.Get(3));
    const PZX_ColorSpec& light = *(*style.blip->effects.PrvGet<11>())->clr2;
    ASSERT_TRUE(PZ_Utils::VisitorCast<PZX_SchemeColor>(light));
    EXPECT_EQ(PZX_SchemeColor::phClr, PZ_Utils::VisitorCast<PZX_SchemeColor>(light)->val);

    // The duotone goes with its picture when fills merge: a picture of its
    // own without one drops it, a merge that keeps the picture keeps it.
    const boost::shared_ptr<PZX_FillProperty> toned = Duotone(Rgb(0x102030), Scheme(PZX_SchemeColor::bg1));
    const struct
    {
        const char* name;
        boost::shared_ptr<PZX_FillProperty> other;
        bool override;
        const char* written;
    } rows[] = {
        {"resolved", boost::shared_ptr<PZX_FillProperty>(new PZX_GroupFillProperty), false,
         "type=3 blip=5 duotone=102030/FFFFFF"},
        {"plain picture over it", Picture(6, {}, 2), true, "type=3 blip=7"},
        {"plain picture under it", Picture(6, {}, 2), false, "type=3 blip=5 duotone=102030/FFFFFF"},
    };
    // alphaModFix below 100 % is the picture's opacity, and goes with it.
    boost::shared_ptr<PZX_FillProperty> faded = Picture(6, {}, 1);
    boost::shared_ptr<PZX_AlphaModulateFixedEffect> alpha(new PZX_AlphaModulateFixedEffect);
    alpha->amt = 60000u;
    static_cast<PZX_BlipFillProperty&>(*faded).blip->effects.Put<4>(alpha);
    {
        EshBackground background;
        EshFillSetter setter(background.getFill());
        Provider(*faded)->Fill(setter);
        EXPECT_EQ("type=2 opacity=39321 blip=7 origin=0,0 on 0,0", Describe(background.getFill()));
        boost::shared_ptr<PptFillInfoProviderImpl> over = Provider(*faded);
        over->Merge(*Provider(*Picture(8, {}, 2)), true);
        EXPECT_FALSE(over->m_pictureOpacity.IsSet());
        alpha->amt = 100000u;
        EXPECT_FALSE(Provider(*faded)->m_pictureOpacity.IsSet());
    }

    for (const auto& row : rows)
    {
        boost::shared_ptr<PptFillInfoProviderImpl> mine = Provider(*toned);
        mine->Merge(*Provider(*row.other), row.override);
        const PptFillInfoProviderImpl copy(*mine);
        EshBackground background;
        EshFillSetter setter(background.getFill());
        copy.Fill(setter);
        EXPECT_EQ(row.written, Describe(background.getFill())) << row.name;
    }
}

// A master with a theme, a layout on it and a slide on the layout.
struct Pages
{
    boost::shared_ptr<PZX_SlideMaster> master{new PZX_SlideMaster};
    boost::shared_ptr<PZX_SlideLayout> layout{new PZX_SlideLayout(master.get())};
    PZX_Slide slide{layout.get()};
    Pages()
    {
        master->theme->clrScheme.reset(new PZX_ColorScheme(Theme()));
        master->theme->fmtScheme.reset(new PZX_FormatScheme(Styles()));
        master->layouts.push_back(layout);
    }
};

TEST(BackgroundConversion, PagesInheritTheirParents)
{
    const struct
    {
        const char* name;
        boost::shared_ptr<PZX_SlideBackground> master, layout, slide;
        bool darkSlide;
        const char* slideWrites;
    } rows[] = {
        // Nothing anywhere: the model's default, bg1 as the standard mapping
        // has it (lt1), also on a slide that maps bg1 to dark.
        {"default", nullptr, nullptr, nullptr, false, "type=0 colour=FFFFFF"},
        {"default on a dark slide", nullptr, nullptr, nullptr, true, "type=0 colour=FFFFFF"},
        {"master's", Own(Solid(Rgb(0xE0F0FF))), nullptr, nullptr, false, "type=0 colour=E0F0FF"},
        {"layout's over master's", Own(Solid(Rgb(0xE0F0FF))), Ref(1001, Scheme(PZX_SchemeColor::accent6)), nullptr,
         false, "type=0 colour=800000"},
        {"slide's own", Own(Solid(Rgb(0xE0F0FF))), nullptr, Own(Picture(1, {}, 2)), false, "type=3 blip=2"},
        // The master's scheme colour through the slide's own map.
        {"master's bg2 on a dark slide", Own(Solid(Scheme(PZX_SchemeColor::bg2))), nullptr, nullptr, true,
         "type=0 colour=44546A"},
    };
    for (const auto& row : rows)
    {
        Pages pages;
        pages.master->bg = row.master;
        pages.layout->bg = row.layout;
        pages.slide.bg = row.slide;
        if (row.darkSlide)
            pages.slide.SetColorMap(boost::shared_ptr<PZX_ColorMap>(new PZX_ColorMap(Inverted())));
        const boost::shared_ptr<PptBackgroundInfoProviderImpl> background =
            BackgroundConverterUtils::GetPageBackground(pages.slide);
        ASSERT_TRUE(background) << row.name;
        EXPECT_EQ(row.slideWrites, Background(*background)) << row.name;
        EXPECT_EQ(bool(row.slide), BackgroundConverterUtils::HasOwnBackground(pages.slide)) << row.name;
    }
}

// A duotone picture's copy for a .ppt: black becomes the dark colour, white
// the light one, a half-transparent pixel keeps its alpha; one copy per
// picture and pair of colours; a picture that is not decoded (a metafile)
// gets none.
TEST(DuotonePictureCopies, RecolouredOncePerPictureAndColours)
{
    // Black, white, half-transparent white (premultiplied).
    const uint32_t pixels[3] = {0xFF000000u, 0xFFFFFFFFu, 0x80808080u};
    const pg::ImageRef source = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(pixels), 3, 1, 12);
    ASSERT_TRUE(source);
    const std::vector<uint8_t> png = source->toPng();
    ASSERT_FALSE(png.empty());
    PZEngine::PZ_ImageList list;
    const auto add = [&list](const std::vector<uint8_t>& bytes, EshBlipTypeEnums type) {
        PZ_Utils::Buf buffer;
        buffer.Copy(bytes.data(), uint32_t(bytes.size()));
        const uint32_t id = list.GetNextID();
        list.SetImage(Smart_ptr<PZEngine::PZ_ImageBase>(new PZEngine::PZ_PptImageInternal(buffer, type)), id);
        return id;
    };
    const uint32_t picture = add(png, EshBlipType_png);
    const uint32_t metafile = add(std::vector<uint8_t>(64, 1), EshBlipType_emf);

    const uint32_t toned = AddDuotonePicture(list, picture, 0x102030, 0xF0E0D0);
    ASSERT_NE(0u, toned);
    EXPECT_NE(picture, toned);
    const Smart_ptr<PZEngine::PZ_Image> copy = list.GetImage(toned)->getImage();
    ASSERT_TRUE(copy);
    EXPECT_EQ(EshBlipType_png, copy->getType());
    const pg::ImageRef drawn = pg::Image::fromData(copy->getBuffer(), copy->getSize());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(0xFF102030u, drawn->pixel(0, 0));
    EXPECT_EQ(0xFFF0E0D0u, drawn->pixel(1, 0));
    EXPECT_EQ(0x80u, drawn->pixel(2, 0) >> 24);
    EXPECT_EQ((0xF0u * 0x80u / 255u), (drawn->pixel(2, 0) >> 16) & 0xFFu);

    EXPECT_EQ(toned, AddDuotonePicture(list, picture, 0x102030, 0xF0E0D0));
    const uint32_t other = AddDuotonePicture(list, picture, 0x000000, 0xFF0000);
    EXPECT_NE(0u, other);
    EXPECT_NE(toned, other);
    EXPECT_EQ(0u, AddDuotonePicture(list, metafile, 0x102030, 0xF0E0D0));
    EXPECT_EQ(0u, AddDuotonePicture(list, 99, 0x102030, 0xF0E0D0));
}

} // namespace fill_stroke_color_test
