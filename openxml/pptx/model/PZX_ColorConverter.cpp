/*
 * Turns the model's colours into the engine's PZ_ColorSchemable and settles the colours that
 * depend on a theme or a style. Convert picks the base colour by visitor, then attaches the
 * transforms unapplied; a scheme colour stays an index, as its RGB is not known here. ResolveColor
 * later takes such a name through a slide's colour map to a theme slot. MergeStyleRefColor puts a
 * style's colour where a fill says phClr, which has no slot of its own, so it belongs before
 * ResolveColor.
 */
#include "openxml/pptx/model/PZX_ColorConverter.h"

#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine {

using PZ_Utils::PZ_ColorSchemable;
using PZ_Utils::PZ_ColorConverter;

namespace {

typedef PZ_Utils::Mapping<PZX_SchemeColor::SchemeColorVal, PZ_ColorSchemable::SchemeColorVal> SchemeMapping;

#define PZX_SCHEME_PAIR(n) {PZX_SchemeColor::n, PZ_ColorSchemable::n}
// Pairs members by name, so the two enums need not share an order or values. Each name stands once
// on either side, which lets the same table serve Map and MapBack.
const SchemeMapping::Pair SchemeColorMap[17] = {
    PZX_SCHEME_PAIR(lt1), PZX_SCHEME_PAIR(lt2), PZX_SCHEME_PAIR(dk1), PZX_SCHEME_PAIR(dk2),
    PZX_SCHEME_PAIR(accent1), PZX_SCHEME_PAIR(accent2), PZX_SCHEME_PAIR(accent3), PZX_SCHEME_PAIR(accent4),
    PZX_SCHEME_PAIR(accent5), PZX_SCHEME_PAIR(accent6), PZX_SCHEME_PAIR(phClr), PZX_SCHEME_PAIR(bg1),
    PZX_SCHEME_PAIR(bg2), PZX_SCHEME_PAIR(folHlink), PZX_SCHEME_PAIR(hlink), PZX_SCHEME_PAIR(tx1),
    PZX_SCHEME_PAIR(tx2)};
#undef PZX_SCHEME_PAIR

// Double dispatch: accept calls the visit for the colour's own kind, so Convert needs no type
// tests. Each visit assigns the whole result, transforms included.
class BaseColorVisitor : public PZX_ColorSpecConstVisitor
{
public:
    PZ_ColorSchemable result;
    void visit(const PZX_SystemColor& c) override { result = PZX_ColorConverter::ConvertSysColor(c); }
    void visit(const PZX_SchemeColor& c) override { result = PZX_ColorConverter::ConvertSchemeColor(c); }
    void visit(const PZX_RgbColorHex& c) override { result = PZX_ColorConverter::ConvertRgbHexColor(c); }
    void visit(const PZX_PresetColor& c) override { result = PZX_ColorConverter::ConvertPresetColor(c); }
    void visit(const PZX_RgbColorPercentage& c) override { result = PZX_ColorConverter::ConvertRgbPercentageColor(c); }
    void visit(const PZX_HslColor& c) override { result = PZX_ColorConverter::ConvertHslColor(c); }
};

} // namespace

PZ_ColorSchemable PZX_ColorConverter::Convert(const PZX_ColorSpec& spec)
{
    BaseColorVisitor visitor;
    spec.accept(visitor);
    // Has to follow accept, because the visit replaces the whole result and would drop transforms
    // set earlier.
    visitor.result.SetTransforms(ConvertTransformList(spec.GetTransforms()));
    return visitor.result;
}

// The result is a plain RGB value; which system colour it came from is not kept.
PZ_ColorSchemable PZX_ColorConverter::ConvertSysColor(const PZX_SystemColor& color)
{
    return PZ_ColorSchemable(ZV_PackedRgb{color.Shown()});
}

// Keeps the scheme slot rather than an RGB value, so the result still has to be resolved against a
// theme.
PZ_ColorSchemable PZX_ColorConverter::ConvertSchemeColor(const PZX_SchemeColor& color)
{
    return PZ_ColorSchemable(ConvertSchemeColorIndex(color.val));
}

PZ_ColorSchemable PZX_ColorConverter::ConvertRgbHexColor(const PZX_RgbColorHex& color)
{
    return PZ_ColorSchemable(ZV_PackedRgb{color.val});
}

PZ_ColorSchemable PZX_ColorConverter::ConvertPresetColor(const PZX_PresetColor& color)
{
    // The preset table gives transparent the value 0, the same as black, so without this branch it
    // would come out as black. Here all four components are 0.
    if (color.val == PZX_PresetColor::transparent)
        return PZ_ColorSchemable(ZV_Color{0, 0, 0, 0});
    return PZ_ColorSchemable(ZV_PackedRgb{PZX_PresetColor::Rgb(color.val)});
}

PZ_ColorSchemable PZX_ColorConverter::ConvertRgbPercentageColor(const PZX_RgbColorPercentage& color)
{
    ZV_RgbPercentageColor w{100000, color.r, color.g, color.b};
    ZV_Color out;
    // The percentages are gamma encoded on the way to the final colour, unlike those made from HSL
    // below, so the two paths can't be folded into one.
    PZ_ColorConverter::Convert(out, w, PZ_ColorConverter::GammaEncode);
    return PZ_ColorSchemable(out);
}

PZ_ColorSchemable PZX_ColorConverter::ConvertHslColor(const PZX_HslColor& color)
{
    ZV_HslPercentageColor hsl{100000, color.hue, color.sat, color.lum};
    ZV_RgbPercentageColor w;
    // HSL goes by way of RGB percentages, with no gamma in either step; encoding in one of them
    // would shift the colour.
    PZ_ColorConverter::Convert(w, hsl, PZ_ColorConverter::GammaNone);
    ZV_Color out;
    PZ_ColorConverter::Convert(out, w, PZ_ColorConverter::GammaNone);
    return PZ_ColorSchemable(out);
}

PZ_Utils::PZ_ColorTransformList PZX_ColorConverter::ConvertTransformList(const PZX_ColorTransformList& list)
{
    PZ_Utils::PZ_ColorTransformList out;
    const PZX_ColorTransformCollection& items = list.GetList();
    // One allocation for the whole list (more than the list can hold throws
    // -4 here, before any copying).
    if (items.GetCount() > 0)
        out.PrepareForModification(items.GetCount());
    // The order is kept, since transforms do not commute: halving 60 and adding 20 gives 50,
    // adding first and then halving gives 40.
    for (unsigned i = 0; i < items.GetCount(); ++i)
        out.Append(items.Get(i).GetTransform());
    return out;
}

PZ_ColorSchemable::SchemeColorVal PZX_ColorConverter::ConvertSchemeColorIndex(PZX_SchemeColor::SchemeColorVal val)
{
    return SchemeMapping(SchemeColorMap, 17).Map(val);
}

PZX_SchemeColor::SchemeColorVal PZX_ColorConverter::ConvertSchemeColorIndex(PZ_ColorSchemable::SchemeColorVal val)
{
    return SchemeMapping(SchemeColorMap, 17).MapBack(val);
}

// The slots are set by name because the two enums are ordered differently: accent3 is 5 in the map
// but 6 in the scheme, so a cast would pick the wrong colour. The vector starts zero-filled and 0
// is lt1, so a slot forgotten here would silently read as lt1.
PZX_ColorMap::PZX_ColorMap() : m_slots(Count)
{
    m_slots[bg1] = PZX_ColorScheme::lt1;
    m_slots[tx1] = PZX_ColorScheme::dk1;
    m_slots[bg2] = PZX_ColorScheme::lt2;
    m_slots[tx2] = PZX_ColorScheme::dk2;
    m_slots[accent1] = PZX_ColorScheme::accent1;
    m_slots[accent2] = PZX_ColorScheme::accent2;
    m_slots[accent3] = PZX_ColorScheme::accent3;
    m_slots[accent4] = PZX_ColorScheme::accent4;
    m_slots[accent5] = PZX_ColorScheme::accent5;
    m_slots[accent6] = PZX_ColorScheme::accent6;
    m_slots[hlink] = PZX_ColorScheme::hlink;
    m_slots[folHlink] = PZX_ColorScheme::folHlink;
}

namespace {

typedef PZ_Utils::Mapping<PZX_SchemeColor::SchemeColorVal, PZX_ColorMap::ColorMapIndex> MapResolve;
// The names that go through the slide's map. With the four of the next table they cover every
// scheme name but phClr.
const MapResolve::Pair colorMapResolveEntry[12] = {
    {PZX_SchemeColor::bg1, PZX_ColorMap::bg1},         {PZX_SchemeColor::bg2, PZX_ColorMap::bg2},
    {PZX_SchemeColor::tx1, PZX_ColorMap::tx1},         {PZX_SchemeColor::tx2, PZX_ColorMap::tx2},
    {PZX_SchemeColor::accent1, PZX_ColorMap::accent1}, {PZX_SchemeColor::accent2, PZX_ColorMap::accent2},
    {PZX_SchemeColor::accent3, PZX_ColorMap::accent3}, {PZX_SchemeColor::accent4, PZX_ColorMap::accent4},
    {PZX_SchemeColor::accent5, PZX_ColorMap::accent5}, {PZX_SchemeColor::accent6, PZX_ColorMap::accent6},
    {PZX_SchemeColor::hlink, PZX_ColorMap::hlink},     {PZX_SchemeColor::folHlink, PZX_ColorMap::folHlink}};

typedef PZ_Utils::Mapping<PZX_SchemeColor::SchemeColorVal, PZX_ColorScheme::ColorSchemeIndex> SchemeResolve;
// The names that mean a theme slot directly, whatever the slide's map says.
const SchemeResolve::Pair colorSchemeResolveEntry[4] = {{PZX_SchemeColor::lt1, PZX_ColorScheme::lt1},
                                                        {PZX_SchemeColor::lt2, PZX_ColorScheme::lt2},
                                                        {PZX_SchemeColor::dk1, PZX_ColorScheme::dk1},
                                                        {PZX_SchemeColor::dk2, PZX_ColorScheme::dk2}};

bool InTable(PZX_SchemeColor::SchemeColorVal val, const MapResolve::Pair* table, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (table[i].first == val)
            return true;
    return false;
}

} // namespace

// With the standard map tx1 gives dk1; after Set(tx1, lt1) it gives lt1, while a plain dk1 still
// gives dk1. The caller should have merged phClr away, as neither table holds it.
PZX_ColorScheme::ColorSchemeIndex PZX_EngineUtils::ResolveColor(PZX_SchemeColor::SchemeColorVal val,
                                                               const PZX_ColorMap& map)
{
    if (InTable(val, colorMapResolveEntry, 12))
        return map.Get(MapResolve(colorMapResolveEntry, 12).Map(val));
    return SchemeResolve(colorSchemeResolveEntry, 4).Map(val);
}

// The base colour comes from the style and the placeholder adds only its transforms, behind the
// style's own: a style with one transform and a placeholder with two give three, the style's
// first. Everything is cloned, so neither argument changes and the result can be altered freely.
boost::shared_ptr<PZX_ColorSpec> PZX_EngineUtils::MergeStyleRefColor(const PZX_SchemeColor& placeholder,
                                                                    const PZX_ColorSpec& style)
{
    boost::shared_ptr<PZX_ColorSpec> merged = style.CloneSp();
    const PZX_ColorTransformCollection& extra = placeholder.GetTransforms().GetList();
    for (unsigned i = 0; i < extra.GetCount(); ++i)
        merged->GetTransforms().GetList().Append(extra.Get(i).CloneSp());
    return merged;
}

namespace {

// The colour's merge with the style colour when it is a phClr; else none.
boost::shared_ptr<PZX_ColorSpec> MergedPlaceholder(const boost::shared_ptr<PZX_ColorSpec>& color,
                                                   const PZX_ColorSpec& style)
{
    // An empty result tells the caller to leave the colour as it is, be it missing or not a
    // placeholder.
    if (!color)
        return boost::shared_ptr<PZX_ColorSpec>();
    PZ_Utils::OptionalConst<const PZX_SchemeColor> scheme = PZ_Utils::VisitorCast<PZX_SchemeColor>(
        static_cast<const PZX_ColorSpec&>(*color));
    if (!scheme || scheme->val != PZX_SchemeColor::phClr)
        return boost::shared_ptr<PZX_ColorSpec>();
    return PZX_EngineUtils::MergeStyleRefColor(*scheme, style);
}

} // namespace

// Changes the fill in place: a solid fill's colour, each gradient stop or a picture's duotone
// pair. Other fills, and colours that are not phClr, stay as they are.
void PZX_EngineUtils::MergeStyleRefColor(PZX_FillProperty& fill, const PZX_ColorSpec& style)
{
    if (PZ_Utils::OptionalConst<PZX_SolidFillProperty> solid = PZ_Utils::VisitorCast<PZX_SolidFillProperty>(fill))
    {
        if (boost::shared_ptr<PZX_ColorSpec> merged = MergedPlaceholder(solid->GetColorSpec(), style))
            solid->SetColorSpec(merged);
        return;
    }
    if (PZ_Utils::OptionalConst<PZX_GradientFillProperty> gradient =
            PZ_Utils::VisitorCast<PZX_GradientFillProperty>(fill))
    {
        for (boost::shared_ptr<PZX_GradientStop>& stop : gradient->gsLst.GetContainer())
            if (stop)
                if (boost::shared_ptr<PZX_ColorSpec> merged = MergedPlaceholder(stop->GetColorSpec(), style))
                    stop->SetColorSpec(merged);
        return;
    }
    // A picture's duotone colours, in a copy of the blip: a fill merged from
    // another may share its blip.
    PZ_Utils::OptionalConst<PZX_BlipFillProperty> blip = PZ_Utils::VisitorCast<PZX_BlipFillProperty>(fill);
    if (!blip || !blip->blip)
        return;
    const boost::shared_ptr<PZX_DuotoneEffect>* duotone = blip->blip->effects.PrvGet<11>();
    // Covers both a blip without a duotone and one whose stored pointer is null.
    if (!duotone || !*duotone)
        return;
    // The duotone pointer leads into the old blip's effects, so its content is copied before the
    // blip is replaced below, which may destroy the old one.
    boost::shared_ptr<PZX_DuotoneEffect> merged(new PZX_DuotoneEffect(**duotone));
    if (boost::shared_ptr<PZX_ColorSpec> c = MergedPlaceholder(merged->clr1, style))
        merged->clr1 = c;
    if (boost::shared_ptr<PZX_ColorSpec> c = MergedPlaceholder(merged->clr2, style))
        merged->clr2 = c;
    // The copy is complete before reset lets go of the old blip, so reading from it here is in
    // order. Other fills holding the old blip keep their unmerged colours.
    blip->blip.reset(new PZX_Blip(*blip->blip));
    // Until this call the new blip still carries the unmerged duotone it was copied with.
    blip->blip->effects.Put<11>(merged);
}

} // namespace PZX_Engine
} // namespace ORX
