/*
 * Builds the values that text formatting falls back on when no style level gives a member. Small
 * helpers make the strings, fonts and scheme colours, the single-value getters wrap them, and two
 * builders gather the results into a character set and a paragraph set. The paragraph set holds a
 * whole character set as its default run properties. Theme fonts and scheme colours are stored as
 * names, not resolved here.
 */
#include "openxml/pptx/model/PZX_TextProps.h"

#include "openxml/pptx/model/PZX_FillProperty.h"

namespace ORX {
namespace PZX_Engine {

namespace {

// Appends one element per byte with no UTF-8 decoding, so it suits ASCII literals such as "en-US".
// The pointer must not be null, and an empty literal gives an empty string.
zvstring Text(const char* s)
{
    zvstring out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    return out;
}

// Only the typeface is set: charset and pitchFamily stay 0 and panose stays absent.
boost::shared_ptr<PZX_TextFont> Font(const char* typeface)
{
    boost::shared_ptr<PZX_TextFont> font(new PZX_TextFont);
    font->typeface = Text(typeface);
    return font;
}

boost::shared_ptr<PZX_ColorSpec> Scheme(PZX_SchemeColor::SchemeColorVal val)
{
    PZX_SchemeColor* color = new PZX_SchemeColor;
    boost::shared_ptr<PZX_ColorSpec> held(color);
    color->val = val;
    return held;
}

} // namespace

PZ_Utils::TextPoint PZX_TextCharProps::GetDefaultSpacing() { return PZ_Utils::TextPoint(0); }
PZ_Utils::TextNonNegativePoint PZX_TextCharProps::GetDefaultKerning() { return PZ_Utils::TextNonNegativePoint(0); }
// 18 points: the size PowerPoint and LibreOffice give text that no style in
// its chain sizes (a text box on a presentation whose default style names
// no size drew at 12 points, two thirds of theirs).
PZ_Utils::TextFontSize PZX_TextCharProps::GetDefaultFontSize() { return PZ_Utils::TextFontSize(1800); }
zvstring PZX_TextCharProps::GetDefaultLang() { return Text("en-US"); }
zvstring PZX_TextCharProps::GetDefaultAltLang() { return Text("en-US"); }
boost::shared_ptr<PZX_ColorSpec> PZX_TextCharProps::GetDefaultHighlightColor() { return Scheme(PZX_SchemeColor::lt1); }
boost::shared_ptr<PZX_TextFont> PZX_TextCharProps::GetDefaultLatinFont() { return Font("+mn-lt"); }
boost::shared_ptr<PZX_TextFont> PZX_TextCharProps::GetDefaultEastAsianFont() { return Font("+mn-ea"); }
boost::shared_ptr<PZX_TextFont> PZX_TextCharProps::GetDefaultComplexScriptFont() { return Font("+mn-cs"); }

boost::shared_ptr<PZX_FillProperty> PZX_TextCharProps::GetDefaultFillProps()
{
    PZX_SolidFillProperty* fill = new PZX_SolidFillProperty;
    // Ownership is taken before the colour is allocated, so the fill is freed if that allocation
    // throws.
    boost::shared_ptr<PZX_FillProperty> held(fill);
    fill->SetColorSpec(Scheme(PZX_SchemeColor::tx1));
    return held;
}

// The Put numbers are positions in OptionalMembers, and AnyMapHelper ties each to its type, so
// reordering the enum means renumbering both. Left absent are normalizeH (6), noProof (7), smtId
// (13), bmk (16), sym (22) and shadow (26).
boost::shared_ptr<PZX_TextCharProps> PZX_TextCharProps::GetDefaultTextCharProps()
{
    boost::shared_ptr<PZX_TextCharProps> props(new PZX_TextCharProps);
    Map& m = props->members;
    m.Put<8>(GetDefaultLang());
    m.Put<9>(GetDefaultFontSize());
    m.Put<10>(0);
    // The enumerator matters here: capsNone is 1, while 0 would mean capsSmall. Likewise uNone and
    // noStrike are both 2, not 0.
    m.Put<11>(capsNone);
    m.Put<12>(GetDefaultKerning());
    m.Put<14>(uNone);
    m.Put<15>(GetDefaultAltLang());
    m.Put<17>(noStrike);
    m.Put<18>(GetDefaultSpacing());
    m.Put<20>(GetDefaultEastAsianFont());
    m.Put<21>(GetDefaultLatinFont());
    m.Put<19>(GetDefaultComplexScriptFont());
    m.Put<23>(GetDefaultHighlightColor());
    // Text fill and underline fill get separate objects, so changing one leaves the other alone.
    m.Put<24>(GetDefaultFillProps());
    m.Put<25>(GetDefaultFillProps());
    // False is stored outright for b, err, i, kumimoji, smtClean and dirty, because an absent
    // member would count as not given.
    m.Put<0>(false);
    m.Put<1>(false);
    m.Put<2>(false);
    m.Put<3>(false);
    m.Put<4>(false);
    m.Put<5>(false);
    return props;
}

bool PZX_TextParaProps::GetDefaultIsRightToLeft() { return false; }
bool PZX_TextParaProps::GetDefaultIsHangingPunctuation() { return false; }
// Both line-break flags default to true, unlike the other paragraph flags.
bool PZX_TextParaProps::GetDefaultIsLatinLineBreak() { return true; }
bool PZX_TextParaProps::GetDefaultIsEastAsianLineBreak() { return true; }
PZ_Utils::TextIndentLevel PZX_TextParaProps::GetDefaultLevel() { return PZ_Utils::TextIndentLevel(0); }
PZ_Utils::TextIndent PZX_TextParaProps::GetDefaultIndent() { return PZ_Utils::TextIndent(0); }
PZ_Utils::TextMargin PZX_TextParaProps::GetDefaultLeftMargin() { return PZ_Utils::TextMargin(0); }
PZ_Utils::TextMargin PZX_TextParaProps::GetDefaultRightMargin() { return PZ_Utils::TextMargin(0); }

// An explicit "no bullet" object, which differs from an absent bullet member that would be
// inherited.
boost::shared_ptr<PZX_TextBulletChoice> PZX_TextParaProps::GetDefaultBullet()
{
    return boost::shared_ptr<PZX_TextBulletChoice>(new PZX_TextNoBullet);
}

// The follow-text object returns an empty pointer from GetValue, so callers must then use the
// text's own font.
boost::shared_ptr<PZX_TextBulletPropChoice<PZX_TextFont>> PZX_TextParaProps::GetDefaultBulletFont()
{
    return boost::shared_ptr<PZX_TextBulletPropChoice<PZX_TextFont>>(new PZX_TextBulletPropFollowText<PZX_TextFont>);
}

boost::shared_ptr<PZX_TextBulletPropChoice<PZX_ColorSpec>> PZX_TextParaProps::GetDefaultBulletColor()
{
    return boost::shared_ptr<PZX_TextBulletPropChoice<PZX_ColorSpec>>(
        new PZX_TextBulletPropFollowText<PZX_ColorSpec>);
}

boost::shared_ptr<PZX_TextBulletSizeChoice> PZX_TextParaProps::GetDefaultBulletSize()
{
    return boost::shared_ptr<PZX_TextBulletSizeChoice>(new PZX_TextBulletSizeFollowText);
}

boost::shared_ptr<PZX_TextSpacingChoice> PZX_TextParaProps::GetDefaultSpaceBefore()
{
    return boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPoints(0));
}

boost::shared_ptr<PZX_TextSpacingChoice> PZX_TextParaProps::GetDefaultSpaceAfter()
{
    return boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPoints(0));
}

// Builds a complete new character set on each call, so the result can be changed without touching
// other defaults.
boost::shared_ptr<PZX_TextCharProps> PZX_TextParaProps::GetDefaultDefRunProps()
{
    return PZX_TextCharProps::GetDefaultTextCharProps();
}

// Line spacing stays absent: the paragraph's own or its style's decides.
boost::shared_ptr<PZX_TextParaProps> PZX_TextParaProps::GetDefaultTextParaProps()
{
    // Numbers follow this class's own OptionalMembers, not the character set's: 0 is indent here
    // but b there. Besides lnSpc (16), tabLst (19) is left out.
    boost::shared_ptr<PZX_TextParaProps> props(new PZX_TextParaProps);
    Map& m = props->members;
    // The default tab size in EMU: 914400 to the inch, so one inch.
    m.Put<1>(914400);
    m.Put<0>(GetDefaultIndent());
    m.Put<2>(GetDefaultLeftMargin());
    m.Put<3>(fontBase);
    m.Put<4>(l);
    m.Put<5>(GetDefaultRightMargin());
    m.Put<6>(GetDefaultLevel());
    m.Put<7>(GetDefaultIsRightToLeft());
    m.Put<8>(GetDefaultIsHangingPunctuation());
    m.Put<9>(GetDefaultIsLatinLineBreak());
    m.Put<10>(GetDefaultIsEastAsianLineBreak());
    m.Put<11>(GetDefaultBullet());
    m.Put<12>(GetDefaultBulletFont());
    m.Put<13>(GetDefaultBulletColor());
    m.Put<14>(GetDefaultBulletSize());
    m.Put<15>(GetDefaultDefRunProps());
    // Space after is 17 and space before is 18; both have the same type, so swapping them would
    // still compile.
    m.Put<17>(GetDefaultSpaceAfter());
    m.Put<18>(GetDefaultSpaceBefore());
    return props;
}

} // namespace PZX_Engine
} // namespace ORX
