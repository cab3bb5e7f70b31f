/*
 * Checks the presentation model with GoogleTest: colour name tables, fills, lines, text defaults,
 * placeholders, themes and the style colour that replaces a placeholder colour. The helpers in the
 * unnamed namespace build colours and gradient stops, and reduce a result to a number or a yes/no
 * kind test. The copy and merge tests build a source, run the operation, then compare values as
 * well as addresses: differing addresses prove that an object was cloned, an equal one that it was
 * changed in place. Property sets are addressed by member number; Put stores a member and PrvGet
 * gives a pointer to it, null if it was not stored. The tests share no objects, so they can run in
 * any order.
 */
#include <string>

#include <gtest/gtest.h>

#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsMergeHelper.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

using namespace ORX;
using namespace ORX::PZ_Utils;
using namespace ORX::PZX_Engine;

namespace {

// Makes a new object on each call, so two colours of equal value still differ by address. The
// address checks in the copy tests rely on this.
boost::shared_ptr<PZX_ColorSpec> ModelRgb(uint32_t val)
{
    PZX_RgbColorHex* c = new PZX_RgbColorHex;
    c->val = val;
    return boost::shared_ptr<PZX_ColorSpec>(c);
}

// A lumMod of 0 means that no transform is appended, so this helper cannot build a colour carrying
// an explicit 0. With 75000 the list holds exactly one transform.
boost::shared_ptr<PZX_ColorSpec> ModelScheme(PZX_SchemeColor::SchemeColorVal val, int lumMod = 0)
{
    PZX_SchemeColor* c = new PZX_SchemeColor;
    c->val = val;
    if (lumMod)
        c->GetTransforms().GetList().Append(
            boost::shared_ptr<PZX_ColorTransformBase>(new PZX_ColorTransformLumMod(lumMod)));
    return boost::shared_ptr<PZX_ColorSpec>(c);
}

// 0xRRGGBB of an RGB colour; -1 for another kind, -2 for none.
long ModelRgbOf(const boost::shared_ptr<PZX_ColorSpec>& c)
{
    // Has to come before the cast below, which dereferences the pointer.
    if (!c)
        return -2;
    OptionalConst<const PZX_RgbColorHex> rgb = VisitorCast<PZX_RgbColorHex>(static_cast<const PZX_ColorSpec&>(*c));
    // Colours up to 0xFFFFFF stay non-negative in a long, so neither marker can be mistaken for a
    // colour. In particular 0 means black that is really there, not a missing colour.
    return rgb ? long(rgb->val) : -1;
}

// The position is unsigned and stored as given, so values above 0x7FFFFFFF can be used to probe
// the sort order.
boost::shared_ptr<PZX_GradientStop> ModelStop(uint32_t pos, uint32_t rgb)
{
    boost::shared_ptr<PZX_GradientStop> s(new PZX_GradientStop);
    s->pos = pos;
    s->SetColorSpec(ModelRgb(rgb));
    return s;
}

// K comes first because it cannot be deduced and the caller must name it, while B follows from the
// pointer. An empty pointer gives false instead of being dereferenced, so a kind check also proves
// that the object exists.
template <class K, class B>
bool ModelIs(const boost::shared_ptr<B>& p)
{
    return p && VisitorCast<K>(static_cast<const B&>(*p));
}

} // namespace

// The three name tables in the model's numbering, entry by entry: the
// colour converter indexes its tables by these numbers, so the order is
// fixed (presets are not alphabetical: transparent 11, white 101).
TEST(PzxColor, NameTablesInModelOrder)
{
    // The place in the array is the expected number. With six names to a row, "red" opens the
    // tenth row and so is 9 * 6 = 54, and "green" closes the last row at 23 * 6 + 2 = 140.
    // Inserting a name shifts all those after it.
    const char* const presets[] = {
        "paleGreen", "indigo", "gold", "dkGoldenrod", "firebrick", "yellow",
        "midnightBlue", "dkOliveGreen", "ltGreen", "dodgerBlue", "medVioletRed", "transparent",
        "chartreuse", "forestGreen", "black", "oldLace", "crimson", "dkSlateBlue",
        "antiqueWhite", "brown", "turquoise", "cornflowerBlue", "cadetBlue", "dimGray",
        "limeGreen", "dkViolet", "cyan", "silver", "gray", "goldenrod",
        "greenYellow", "orange", "lemonChiffon", "sandyBrown", "aliceBlue", "medOrchid",
        "dkSeaGreen", "dkGray", "slateGray", "burlyWood", "saddleBrown", "lavender",
        "papayaWhip", "thistle", "blueViolet", "dkCyan", "medAquamarine", "orchid",
        "blue", "honeydew", "purple", "mistyRose", "ltSalmon", "cornsilk",
        "red", "bisque", "whiteSmoke", "ghostWhite", "khaki", "wheat",
        "teal", "floralWhite", "salmon", "dkSalmon", "deepPink", "ltSeaGreen",
        "gainsboro", "medTurquoise", "coral", "indianRed", "aqua", "medPurple",
        "azure", "navajoWhite", "deepSkyBlue", "sienna", "ltBlue", "lime",
        "dkMagenta", "ltGoldenrodYellow", "dkTurquoise", "dkOrchid", "fuchsia", "ltSlateGray",
        "slateBlue", "dkRed", "dkGreen", "peru", "medSeaGreen", "ltCoral",
        "orangeRed", "mintCream", "ivory", "dkKhaki", "hotPink", "powderBlue",
        "ltCyan", "chocolate", "aquamarine", "springGreen", "olive", "white",
        "ltSkyBlue", "paleVioletRed", "moccasin", "ltSteelBlue", "oliveDrab", "lawnGreen",
        "steelBlue", "yellowGreen", "ltGray", "plum", "rosyBrown", "dkBlue",
        "violet", "maroon", "ltYellow", "navy", "magenta", "peachPuff",
        "tan", "paleTurquoise", "paleGoldenrod", "pink", "dkSlateGray", "snow",
        "medSlateBlue", "seaShell", "medSpringGreen", "beige", "skyBlue", "lavenderBlush",
        "seaGreen", "royalBlue", "blanchedAlmond", "ltPink", "medBlue", "tomato",
        "dkOrange", "linen", "green",
    };
    const char* const schemes[] = {
        "lt1", "lt2", "dk1", "dk2", "accent1", "accent2",
        "accent3", "accent4", "accent5", "accent6", "phClr", "bg1",
        "bg2", "folHlink", "hlink", "tx1", "tx2",
    };
    const char* const systems[] = {
        "activeCaption", "3dDkShadow", "appWorkspace", "windowText", "gradientActiveCaption", "highlightText",
        "inactiveCaption", "3dLight", "infoBk", "menu", "window", "grayText",
        "btnText", "inactiveCaptionText", "captionText", "btnHighlight", "background", "inactiveBorder",
        "windowFrame", "btnFace", "activeBorder", "infoText", "scrollBar", "hotLight",
        "menuText", "highlight", "menuHighlight", "gradientInactiveCaption", "btnShadow", "menuBar",
    };
    // These must stop the test, not just record a failure: the loops below run up to Count, and a
    // Count larger than the array would read past its end.
    ASSERT_EQ(size_t(PZX_PresetColor::Count), sizeof presets / sizeof *presets);
    ASSERT_EQ(size_t(PZX_SchemeColor::Count), sizeof schemes / sizeof *schemes);
    ASSERT_EQ(size_t(PZX_SystemColor::Count), sizeof systems / sizeof *systems);
    for (int i = 0; i < PZX_PresetColor::Count; ++i)
    {
        // Presets are checked in both directions, name to number and number to name. The scheme
        // and system loops below check only name to number.
        EXPECT_EQ(i, PZX_PresetColor::FromName(presets[i])) << presets[i];
        EXPECT_STREQ(presets[i], PZX_PresetColor::Name(PZX_PresetColor::PresetColorVal(i)));
    }
    for (int i = 0; i < PZX_SchemeColor::Count; ++i)
        EXPECT_EQ(i, PZX_SchemeColor::FromName(schemes[i])) << schemes[i];
    for (int i = 0; i < PZX_SystemColor::Count; ++i)
        EXPECT_EQ(i, PZX_SystemColor::FromName(systems[i])) << systems[i];
    // The loop ties numbers to names but never mentions an enumerator. These literals tie the
    // enumerators to the same numbers, so reordering the enum alone is noticed too.
    EXPECT_EQ(11, int(PZX_PresetColor::transparent));
    EXPECT_EQ(14, int(PZX_PresetColor::black));
    EXPECT_EQ(54, int(PZX_PresetColor::red));
    EXPECT_EQ(140, int(PZX_PresetColor::green));
    EXPECT_EQ(0xFF0000u, PZX_PresetColor::Rgb(PZX_PresetColor::red));
    EXPECT_EQ(0x008000u, PZX_PresetColor::Rgb(PZX_PresetColor::green));
    // A new preset colour is white.
    EXPECT_EQ(PZX_PresetColor::white, PZX_PresetColor().val);
    EXPECT_EQ(101, int(PZX_PresetColor().val));
    // An unknown name cannot be reported as 0, since that is a real entry (paleGreen).
    EXPECT_EQ(-1, PZX_PresetColor::FromName("notAColour"));
}

TEST(PzxFill, DefaultsSortAndCopies)
{
    PZX_SolidFillProperty solid;
    // A fill whose colour was never set still returns an RGB object with value 0; a null pointer
    // would show as -2 here.
    EXPECT_EQ(0, ModelRgbOf(solid.GetColorSpec()));
    solid.SetColorSpec(ModelRgb(0x112233));
    EXPECT_EQ(0x112233, ModelRgbOf(solid.GetColorSpec()));
    // Setting an empty pointer brings back the default black, so the getter still returns an
    // object afterwards.
    solid.SetColorSpec(boost::shared_ptr<PZX_ColorSpec>());
    EXPECT_EQ(0, ModelRgbOf(solid.GetColorSpec()));
    PZX_GradientStop stop;
    EXPECT_EQ(0u, stop.pos);
    EXPECT_EQ(0, ModelRgbOf(stop.GetColorSpec()));

    // Stable by unsigned position: equal positions keep document order.
    PZX_GradientFillProperty grad;
    // The colours 1 to 5 record the order of appending, so that the sorted list can be read back
    // as a string of digits.
    for (auto s : {ModelStop(50000, 1), ModelStop(0, 2), ModelStop(50000, 3), ModelStop(100000, 4), ModelStop(0x80000000u, 5)})
        grad.gsLst.Append(s);
    grad.SortGradientStops();
    std::string order;
    for (unsigned i = 0; i < grad.gsLst.GetCount(); ++i)
        order += std::to_string(ModelRgbOf(grad.gsLst.Get(i).GetColorSpec()));
    // Position 0 (colour 2) comes first, then the two stops at 50000 in their old order (1, 3),
    // then 100000 (4), and 0x80000000 (5) last. A signed comparison would take that last one for
    // negative and give "52134"; an unstable sort could swap 1 and 3.
    EXPECT_EQ("21345", order);

    // A copy shares no object with its source, through the base's clone.
    grad.tileRect.reset(new PZX_RelativeRect);
    // The shade is set as a derived kind so that the check further down can tell whether the
    // nested clone keeps it.
    grad.shade.reset(new PZX_LineShadeProperties);
    boost::shared_ptr<PZX_FillProperty> src(new PZX_GradientFillProperty(grad));
    boost::shared_ptr<PZX_FillProperty> copy = CopyHelper::CopySharedPtr(*src);
    // Guards the two static_casts below, which are only valid if the copy really is a gradient
    // fill.
    ASSERT_TRUE(ModelIs<PZX_GradientFillProperty>(copy));
    const PZX_GradientFillProperty& a = static_cast<const PZX_GradientFillProperty&>(*src);
    const PZX_GradientFillProperty& b = static_cast<const PZX_GradientFillProperty&>(*copy);
    EXPECT_NE(a.tileRect.get(), b.tileRect.get());
    EXPECT_NE(a.shade.get(), b.shade.get());
    ASSERT_EQ(5u, b.gsLst.GetCount());
    // Checks two levels down: the stops are separate objects, and so are the colours inside them.
    // Copying just the list of pointers would fail here.
    EXPECT_NE(&a.gsLst.Get(0), &b.gsLst.Get(0));
    EXPECT_NE(a.gsLst.Get(0).GetColorSpec().get(), b.gsLst.Get(0).GetColorSpec().get());
    EXPECT_TRUE(ModelIs<PZX_LineShadeProperties>(b.shade));

    // A line fill copies as a line fill through either base.
    boost::shared_ptr<PZX_LineFillProperty> line(new PZX_SolidFillProperty);
    boost::shared_ptr<PZX_LineFillProperty> lineCopy = CopyHelper::CopySharedPtr(*line);
    EXPECT_TRUE(ModelIs<PZX_SolidFillProperty>(lineCopy));
    EXPECT_NE(line.get(), lineCopy.get());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. The clone is made through the general fill base here, not the line fill
    // base as above.
    EXPECT_TRUE((ModelIs<PZX_SolidFillProperty, PZX_FillProperty>(static_cast<const PZX_FillProperty&>(*line).CloneSp())));

    // GetColor: a solid fill's colour, nothing for the other kinds.
    EXPECT_EQ(0, ModelRgbOf(PZX_FillProperty::GetColor(*line)));
    EXPECT_EQ(-2, ModelRgbOf(PZX_FillProperty::GetColor(*src)));
    PZX_PatternFillProperty pattern(OptionalImpl<PZX_PatternFillProperty::Type>(), ModelRgb(1), ModelRgb(2));
    // A pattern has two colours, but neither counts as the fill's colour, so the result is empty
    // and not the first of them.
    EXPECT_EQ(-2, ModelRgbOf(PZX_FillProperty::GetColor(pattern)));
}

TEST(PzxFill, MergesOverlayTheSource)
{
    // A gradient without stops onto one with three: no stops left.
    boost::shared_ptr<PZX_FillProperty> theme(new PZX_GradientFillProperty), shape(new PZX_GradientFillProperty);
    for (uint32_t p : {0u, 50000u, 100000u})
        static_cast<PZX_GradientFillProperty&>(*theme).gsLst.Append(ModelStop(p, p));
    // Set on the destination only. The merge must leave it alone because the source has no value
    // for it, whereas the stop list is taken over even when it is empty.
    static_cast<PZX_GradientFillProperty&>(*theme).rotWithShape.Set(true);
    // Kept only to compare addresses: it shows whether the merge changed the object in place or
    // put another in its place.
    PZX_FillProperty* kept = theme.get();
    EXPECT_TRUE(MergeHelper::MergeBase(theme, shape));
    EXPECT_EQ(kept, theme.get());
    EXPECT_EQ(0u, static_cast<PZX_GradientFillProperty&>(*theme).gsLst.GetCount());
    EXPECT_TRUE(static_cast<PZX_GradientFillProperty&>(*theme).rotWithShape.Get());

    // Solid onto gradient: a copy of the solid fill; solid onto solid: the colour alone.
    boost::shared_ptr<PZX_FillProperty> solid(new PZX_SolidFillProperty);
    static_cast<PZX_SolidFillProperty&>(*solid).SetColorSpec(ModelRgb(0xABCDEF));
    // The return value is false when the kinds differ and the destination pointer is set to a
    // clone of the source, and true when the existing object was merged into. Any raw pointer to
    // the old fill is stale after a false.
    EXPECT_FALSE(MergeHelper::MergeBase(theme, solid));
    ASSERT_TRUE(ModelIs<PZX_SolidFillProperty>(theme));
    EXPECT_NE(solid.get(), theme.get());
    // Taken again because the previous merge replaced the object.
    kept = theme.get();
    static_cast<PZX_SolidFillProperty&>(*solid).SetColorSpec(ModelRgb(0x000042));
    EXPECT_TRUE(MergeHelper::MergeBase(theme, solid));
    EXPECT_EQ(kept, theme.get());
    EXPECT_EQ(0x42, ModelRgbOf(PZX_FillProperty::GetColor(*theme)));
    // The colour is cloned as well, so a later change to the source's colour object cannot reach
    // the merged fill.
    EXPECT_NE(PZX_FillProperty::GetColor(*solid).get(), PZX_FillProperty::GetColor(*theme).get());

    // Tile modes: only what the source sets.
    PZX_TileFillModeProperty tile, sxOnly;
    tile.sx.Set(1);
    tile.sy.Set(2);
    tile.flip.Set(PZX_TileFillModeProperty::xy);
    sxOnly.sx.Set(7);
    // Traced by field: sx goes from 1 to 7, while sy stays 2 and flip stays xy because sxOnly
    // leaves both unset.
    tile.Merge(sxOnly);
    EXPECT_EQ(7, tile.sx.Get());
    EXPECT_EQ(2, tile.sy.Get());
    EXPECT_EQ(PZX_TileFillModeProperty::xy, tile.flip.Get());

    // A picture fill: stretch onto tile replaces the mode by a copy.
    PZX_BlipFillProperty blipTile, blipStretch;
    blipTile.fillMode.reset(new PZX_TileFillModeProperty);
    blipTile.dpi.Set(96);
    blipStretch.fillMode.reset(new PZX_StretchFillModeProperty);
    blipStretch.blip.reset(new PZX_Blip);
    blipStretch.blip->pictureIndex.Set(3);
    // Three cases in one merge: the fill mode is of another kind and is replaced, the missing blip
    // is created as a clone with its picture index 3, and dpi, unset in the source, stays 96.
    blipTile.Merge(blipStretch);
    EXPECT_TRUE(ModelIs<PZX_StretchFillModeProperty>(blipTile.fillMode));
    EXPECT_NE(blipStretch.fillMode.get(), blipTile.fillMode.get());
    ASSERT_TRUE(blipTile.blip);
    EXPECT_NE(blipStretch.blip.get(), blipTile.blip.get());
    EXPECT_EQ(3u, blipTile.blip->pictureIndex.Get());
    EXPECT_EQ(96u, blipTile.dpi.Get());
}

TEST(PzxLine, MergeAndCopyByMember)
{
    // The theme line: dashed, gradient fill, 1 pt.
    PZX_LineProps themeLine;
    // The member numbers used in this test are 0 for the fill, 1 for the dash, 2 for the join, 3
    // for the head end and 5 for the width. The pointers are wrapped as their base type because
    // the member holds any kind derived from it.
    themeLine.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>(
        new PZX_PresetLineDashProperties(PZX_PresetLineDashProperties::dash)));
    themeLine.members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_GradientFillProperty));
    themeLine.members.Put<5>(LineWidth(12700));
    boost::shared_ptr<PZX_LineEndProps> head(new PZX_LineEndProps);
    head->type.Set(PZX_LineEndProps::arrow);
    head->w.Set(PZX_LineEndProps::wLg);
    themeLine.members.Put<3>(head);

    // The shape's line: a width, a solid fill, no dash (stored empty), a
    // head end of another length.
    PZX_LineProps shapeLine;
    // 25400 is twice the theme's 12700, so 2 pt.
    shapeLine.members.Put<5>(LineWidth(25400));
    boost::shared_ptr<PZX_LineFillProperty> solid(new PZX_SolidFillProperty);
    static_cast<PZX_SolidFillProperty&>(*solid).SetColorSpec(ModelRgb(0xFF0000));
    shapeLine.members.Put<0>(solid);
    // Storing an empty pointer is not the same as storing nothing: the member counts as present,
    // but its pointer is null. The merge has to treat it as having no value, or it would wipe out
    // the theme's dash.
    shapeLine.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>());
    boost::shared_ptr<PZX_LineEndProps> shapeHead(new PZX_LineEndProps);
    shapeHead->len.Set(PZX_LineEndProps::lenSm);
    shapeLine.members.Put<3>(shapeHead);
    shapeLine.members.Put<2>(boost::shared_ptr<PZX_LineJoinPropertiesBase>(new PZX_RoundLineJoin));

    // The merge works on a copy, which leaves themeLine as it was. This also lets the head end
    // check below prove that the copy constructor cloned that object.
    PZX_LineProps merged(themeLine);
    merged.Merge(shapeLine);
    EXPECT_EQ(25400u, merged.members.PrvGet<5>()->Get());
    ASSERT_TRUE(ModelIs<PZX_PresetLineDashProperties>(*merged.members.PrvGet<1>()));   // the theme's dash kept
    EXPECT_TRUE(ModelIs<PZX_SolidFillProperty>(*merged.members.PrvGet<0>()));
    EXPECT_NE(solid.get(), merged.members.PrvGet<0>()->get());
    EXPECT_TRUE(ModelIs<PZX_RoundLineJoin>(*merged.members.PrvGet<2>()));
    // The first star reaches the stored shared pointer, the second the object. Line ends merge
    // field by field: type arrow and width wLg come from the theme, length lenSm from the shape.
    const PZX_LineEndProps& end = **merged.members.PrvGet<3>();
    EXPECT_EQ(PZX_LineEndProps::arrow, end.type.Get());
    EXPECT_EQ(PZX_LineEndProps::lenSm, end.len.Get());
    EXPECT_EQ(PZX_LineEndProps::wLg, end.w.Get());
    EXPECT_NE(head.get(), merged.members.PrvGet<3>()->get());
    // Neither line stored member 4, and merging does not create it.
    EXPECT_EQ(nullptr, merged.members.PrvGet<4>());

    // A destination member holding an empty pointer takes a copy.
    PZX_LineProps emptyFill;
    emptyFill.members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>());
    emptyFill.Merge(shapeLine);
    EXPECT_TRUE(ModelIs<PZX_SolidFillProperty>(*emptyFill.members.PrvGet<0>()));

    // A copy shares nothing: changing its fill colour leaves the source.
    PZX_LineProps copy(shapeLine);
    static_cast<PZX_SolidFillProperty&>(**copy.members.PrvGet<0>()).SetColorSpec(ModelRgb(0x00FF00));
    EXPECT_EQ(0xFF0000, ModelRgbOf(PZX_FillProperty::GetColor(**shapeLine.members.PrvGet<0>())));

    // Same-kind merges without members of their own.
    PZX_MiterLineJoin miter, other;
    miter.lim.Set(PositivePercentage(800000));
    miter.Merge(other);
    // The outer Get unwraps the optional limit, the inner one the percentage. An unset limit in
    // the source leaves 800000 in place.
    EXPECT_EQ(800000u, miter.lim.Get().Get());
    PZX_CustomLineDashPropertiesList dashes, none;
    dashes.stops.Append(boost::shared_ptr<PZX_CustomLineDashProperties>(new PZX_CustomLineDashProperties));
    // The stop list is replaced as a whole, as with gradient stops, so merging an empty list takes
    // the count from 1 to 0.
    dashes.Merge(none);
    EXPECT_EQ(0u, dashes.stops.GetCount());
}

TEST(PzxText, DefaultsAreFreshAndPutExactlyTheirMembers)
{
    PZX_TextRun run;
    // A new run stores no properties. The defaults below appear only when asked for, so an absent
    // member can be told from one set to its default value.
    EXPECT_EQ(0u, run.rPr.members.GetEntryCount());

    boost::shared_ptr<PZX_TextCharProps> c = PZX_TextCharProps::GetDefaultTextCharProps();
    EXPECT_EQ(21u, c->members.GetEntryCount());   // all 26 but the five below
    EXPECT_EQ(nullptr, c->members.PrvGet<6>());    // normalizeH
    EXPECT_EQ(nullptr, c->members.PrvGet<7>());    // noProof
    EXPECT_EQ(nullptr, c->members.PrvGet<13>());   // smtId
    EXPECT_EQ(nullptr, c->members.PrvGet<16>());   // bmk
    EXPECT_EQ(nullptr, c->members.PrvGet<22>());   // sym
    EXPECT_EQ(1800u, c->members.PrvGet<9>()->Get());
    // The string is rebuilt from its characters for the comparison, which works because the
    // expected name is plain ASCII. The leading plus marks a reference to a theme font, here the
    // minor Latin one, not a real font name.
    const zvstring latin = (*c->members.PrvGet<21>())->typeface;
    EXPECT_EQ(std::string("+mn-lt"), std::string(latin.begin(), latin.end()));
    // The member is present and holds false, unlike the absent members above, for which PrvGet
    // returns null.
    EXPECT_FALSE(*c->members.PrvGet<0>());
    // Two separate fills of tx1.
    ASSERT_TRUE(*c->members.PrvGet<24>());
    EXPECT_NE(c->members.PrvGet<24>()->get(), c->members.PrvGet<25>()->get());
    boost::shared_ptr<PZX_ColorSpec> tx = PZX_FillProperty::GetColor(**c->members.PrvGet<24>());
    ASSERT_TRUE(VisitorCast<PZX_SchemeColor>(static_cast<const PZX_ColorSpec&>(*tx)));
    EXPECT_EQ(PZX_SchemeColor::tx1, VisitorCast<PZX_SchemeColor>(static_cast<const PZX_ColorSpec&>(*tx))->val);

    // Fresh objects: changing one set leaves the next.
    c->members.Put<9>(TextFontSize(4000));
    (*c->members.PrvGet<21>())->typeface.clear();
    // Two sorts of change come before this call: member 9 was replaced in the set, and the font
    // object was altered through its pointer. The second would show up here if the sets shared one
    // font object.
    boost::shared_ptr<PZX_TextCharProps> again = PZX_TextCharProps::GetDefaultTextCharProps();
    EXPECT_EQ(1800u, again->members.PrvGet<9>()->Get());
    EXPECT_FALSE((*again->members.PrvGet<21>())->typeface.empty());

    boost::shared_ptr<PZX_TextParaProps> p = PZX_TextParaProps::GetDefaultTextParaProps();
    EXPECT_EQ(18u, p->members.GetEntryCount());
    EXPECT_EQ(nullptr, p->members.PrvGet<16>());   // lnSpc
    EXPECT_EQ(914400, *p->members.PrvGet<1>());
    EXPECT_EQ(PZX_TextParaProps::l, *p->members.PrvGet<4>());
    EXPECT_EQ(PZX_TextParaProps::fontBase, *p->members.PrvGet<3>());
    EXPECT_TRUE(*p->members.PrvGet<9>());
    // For the choice members the stored object alone says little; its kind tells which alternative
    // applies. Spacing is given in points, and the bullet size follows the text.
    EXPECT_EQ(PZX_TextSpacingChoice::Points, (*p->members.PrvGet<18>())->GetKind());
    EXPECT_EQ(PZX_TextBulletSizeChoice::FollowText, (*p->members.PrvGet<14>())->GetKind());
    EXPECT_FALSE((*p->members.PrvGet<12>())->GetValue());
    // The paragraph defaults contain a set of character properties with the same 21 members as
    // counted above, so adding a character default would probably change both expectations.
    EXPECT_EQ(21u, (*p->members.PrvGet<15>())->members.GetEntryCount());
    EXPECT_NE(PZX_TextParaProps::GetDefaultTextParaProps().get(), p.get());
}

TEST(PzxShape, PlaceholdersTransformsAndListStyles)
{
    PZX_Placeholder ph;
    EXPECT_EQ(PZX_Placeholder::obj, ph.type);
    EXPECT_EQ(13, int(PZX_Placeholder::obj));
    EXPECT_EQ(15, int(PZX_Placeholder::hdr));
    EXPECT_EQ(0u, ph.idx);
    EXPECT_EQ(PZX_Placeholder::horz, ph.orient);
    EXPECT_EQ(PZX_Placeholder::full, ph.sz);
    EXPECT_FALSE(ph.hasCustomPrompt);
    EXPECT_EQ(10, PZX_CommonShapeProps().bwMode);

    // A slide's top level as optional placeholders: the second shape is none.
    PZX_SlideMaster slide;
    // Gives the children idx 0, no placeholder, and idx 2. Using the loop number as idx lets the
    // checks see that the entries have not moved.
    for (int i = 0; i < 3; ++i) {
        boost::shared_ptr<PZX_GroupShape> g(new PZX_GroupShape);
        if (i != 1) {
            g->nvGrpSpPr.nvPr.ph.reset(new PZX_Placeholder);
            g->nvGrpSpPr.nvPr.ph->idx = i;
        }
        slide.spTree->children.Append(g);
    }
    // The adapter has one entry for each child, and a child that is no placeholder yields an empty
    // one instead of being skipped. An index found in the adapter is therefore also the index of
    // the shape in the tree.
    PZX_CommonSlide::PhCollectionAdapter adapter(slide.spTree->children);
    EXPECT_EQ(3u, adapter.GetCount());
    EXPECT_TRUE(adapter.Get(0));
    EXPECT_FALSE(adapter.Get(1));
    ASSERT_TRUE(adapter.Get(2));
    EXPECT_EQ(2u, adapter.Get(2)->idx);
    EXPECT_FALSE(slide.spTree->GetPh());
    EXPECT_TRUE(slide.spTree->IsShapeTree());
    EXPECT_TRUE(slide.spTree->children.Get(0).GetPh());

    PZX_Transform2D plain;
    PZX_GroupTransform2D group;
    const PZX_Transform2D& asPlain = group;
    EXPECT_FALSE(plain.ToGroupXfrm());
    // Asked through the base type, the group transform returns a reference to itself, not a copy,
    // hence the equal address. A plain transform gives an empty result.
    EXPECT_EQ(&group, asPlain.ToGroupXfrm().get());
    EXPECT_EQ(0u, plain.ext.cx);

    PZX_TextListStyle style;
    // lvlpPr returns the slot itself, so resetting it fills the style's own array.
    style.lvlpPr(3).reset(new PZX_TextParaProps);
    int empty = 0;
    // Adds 1 for each null level. There are ten slots and one was filled, which leaves 9.
    for (const auto& level : style.levels)
        empty += !level;
    EXPECT_EQ(9, empty);
}

TEST(PzxTheme, DefaultsAndDeepCopies)
{
    PZX_Theme theme;
    ASSERT_TRUE(theme.clrScheme);
    // The twelve slots exist from the start, but hold null pointers until a colour is set, so a
    // slot can be indexed at once yet must be tested before it is dereferenced.
    ASSERT_EQ(12u, theme.clrScheme->colors.size());
    for (const auto& c : theme.clrScheme->colors)
        EXPECT_FALSE(c);
    EXPECT_FALSE(theme.fmtScheme);
    EXPECT_TRUE(theme.fontScheme->majorFont.latin.typeface.empty());
    EXPECT_EQ(0u, theme.fontScheme->minorFont.fonts.GetCount());
    EXPECT_EQ(4, int(PZX_ColorScheme::accent1));
    // These slot numbers are not those of PZX_SchemeColor. The two agree on accent1 (4) but not on
    // folHlink, which is 11 here and 13 there, so one cannot be cast to the other.
    EXPECT_EQ(11, int(PZX_ColorScheme::folHlink));

    PZX_FontCollection fonts;
    boost::shared_ptr<PZX_SupplementalFont> jpan(new PZX_SupplementalFont);
    jpan->script.push_back('J');
    jpan->typeface.push_back('M');
    fonts.fonts.Append(jpan);
    fonts.latin.typeface.push_back('C');
    PZX_FontCollection copy(fonts);
    ASSERT_EQ(1u, copy.fonts.GetCount());
    // The entry was cloned: another address, with the same script and typeface.
    EXPECT_NE(jpan.get(), &copy.fonts.Get(0));
    EXPECT_EQ(jpan->script, copy.fonts.Get(0).script);
    EXPECT_EQ(jpan->typeface, copy.fonts.Get(0).typeface);
    EXPECT_EQ(fonts.latin.typeface, copy.latin.typeface);

    PZX_ColorScheme scheme;
    scheme.colors[PZX_ColorScheme::dk1] = ModelRgb(7);
    PZX_ColorScheme schemeCopy(scheme);
    // Slot 2 is dk1, written by name above. A slot lost in copying would also pass this
    // inequality, but then the next check would see -2 instead of 7.
    EXPECT_NE(scheme.colors[2].get(), schemeCopy.colors[2].get());
    EXPECT_EQ(7, ModelRgbOf(schemeCopy.colors[2]));
}

TEST(PzxEngineUtils, MergeStyleRefColorOfAFill)
{
    boost::shared_ptr<PZX_ColorSpec> style = ModelRgb(0x4F81BD);
    // A solid phClr fill takes the style colour with the placeholder's transforms.
    PZX_SolidFillProperty solid;
    solid.SetColorSpec(ModelScheme(PZX_SchemeColor::phClr, 75000));
    // Replaces the placeholder colour by a clone of the style colour and carries the placeholder's
    // transforms over to it. Here 0x4F81BD ends up with the one lumMod of 75000.
    PZX_EngineUtils::MergeStyleRefColor(solid, *style);
    EXPECT_EQ(0x4F81BD, ModelRgbOf(solid.GetColorSpec()));
    ASSERT_EQ(1u, solid.GetColorSpec()->GetTransforms().GetList().GetCount());
    // The style colour itself gains no transform, so the same object can be reused for the fills
    // that follow.
    EXPECT_EQ(0u, style->GetTransforms().GetList().GetCount());
    // A scheme colour that is not phClr stays.
    PZX_SolidFillProperty accent;
    accent.SetColorSpec(ModelScheme(PZX_SchemeColor::accent1));
    PZX_EngineUtils::MergeStyleRefColor(accent, *style);
    // The -1 shows that the colour is still not RGB, so the style colour was not put in.
    EXPECT_EQ(-1, ModelRgbOf(accent.GetColorSpec()));
    // Gradient stops: each phClr one.
    PZX_GradientFillProperty grad;
    grad.gsLst.Append(ModelStop(0, 5));
    boost::shared_ptr<PZX_GradientStop> ph(new PZX_GradientStop);
    ph->SetColorSpec(ModelScheme(PZX_SchemeColor::phClr));
    grad.gsLst.Append(ph);
    // The stops are judged one by one: the first has a fixed RGB colour and keeps 5, the second is
    // phClr and takes the style colour.
    PZX_EngineUtils::MergeStyleRefColor(grad, *style);
    EXPECT_EQ(5, ModelRgbOf(grad.gsLst.Get(0).GetColorSpec()));
    EXPECT_EQ(0x4F81BD, ModelRgbOf(grad.gsLst.Get(1).GetColorSpec()));
}
