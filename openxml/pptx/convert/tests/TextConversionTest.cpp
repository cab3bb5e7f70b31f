// Text of converted .pptx shapes: character and paragraph properties in
// .ppt terms with their records, the text styles and their inheritance, and
// text bodies turned into one string with paragraph runs, character runs and
// meta characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/GenericObject.h"
#include "foundation/base/CsException.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/ParaPropsConverter.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace text_conversion_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;
typedef boost::shared_ptr<PZX_ColorSpec> Spec;

// Each byte is widened through unsigned char, so a byte of 0x80 or more becomes a unit of 0x80 to
// 0xFF and is not sign-extended. Nothing is decoded as UTF-8: a test that needs a character beyond
// ASCII pushes its code unit by hand, as the capitals test does with 0xE9.
zvstring Z(const std::string& s)
{
    zvstring out;
    for (unsigned char c : s)
        out.push_back(c);
    return out;
}

// Writes one character per code unit so that positions in the expected strings can be counted: a
// paragraph mark (0x0D) shows as a bar, a line break (0x0B) as a slash and a unit of 128 or more
// as a question mark. A bar or slash typed into a test's text would look the same as a mark, so
// the cases avoid them.
std::string S(const zvstring& s)
{
    std::string out;
    for (unsigned short c : s)
        out += c == 0x0D ? std::string("|") : c == 0x0B ? std::string("/") : c < 128 ? std::string(1, char(c)) : "?";
    return out;
}

// The value is read as 0xRRGGBB: Rgb(0xFF0000) reaches a record as red 255, green 0. Such a colour
// resolves with a null colour map and theme pair, which is why many tests pass nullptr to
// Postprocess.
Spec Rgb(uint32_t val)
{
    PZX_RgbColorHex* c = new PZX_RgbColorHex;
    c->val = val;
    return Spec(c);
}

// Unlike an RGB value, a scheme colour names a theme slot, so the test using it hands Postprocess
// a colour map and theme pair; there accent1 comes out as the theme's 4472C4.
Spec Scheme(PZX_SchemeColor::SchemeColorVal val)
{
    PZX_SchemeColor* c = new PZX_SchemeColor;
    c->val = val;
    return Spec(c);
}

boost::shared_ptr<PZX_TextFont> Font(const char* face)
{
    boost::shared_ptr<PZX_TextFont> f(new PZX_TextFont);
    f->typeface = Z(face);
    return f;
}

boost::shared_ptr<PZX_FillProperty> Solid(Spec color)
{
    PZX_SolidFillProperty* fill = new PZX_SolidFillProperty;
    fill->SetColorSpec(color);
    return boost::shared_ptr<PZX_FillProperty>(fill);
}

// A font table of its own per test.
struct Fonts
{
    PptFontCollectionInfoProviderImpl collection;
    // The builder is initialised from the collection, so the collection has to stay declared above
    // it: members are constructed in the order of declaration. Indices start at 0 in a fresh
    // table, and expectations such as f0/0/1 hold only when the fonts object has not been used for
    // other faces before.
    PptFontInfoProviderBuilderImpl builder{collection};
};

// An unset value prints as a dash and a set zero as 0. The two must stay apart because an unset
// value is inherited from the level below, while a set zero or false replaces what lies there.
std::string Opt(const PZ_Utils::OptionalImpl<short>& v)
{
    return v.IsSet() ? std::to_string(v.Get()) : "-";
}
std::string Opt(const PZ_Utils::OptionalImpl<bool>& v)
{
    return v.IsSet() ? (v.Get() ? "1" : "0") : "-";
}

// The values of a character provider as one line.
std::string Describe(const PptCharPropsProviderImpl& p)
{
    // The colour is shown only as present or absent, and capitals, heavy underline and underline
    // colour do not appear at all. Tests of those values read the provider's fields or the filled
    // record directly. A change to this layout changes the expected strings in several tests.
    return "b" + Opt(p.bold) + " i" + Opt(p.italic) + " u" + Opt(p.underline) + " s" + Opt(p.strike) + " sz" +
           Opt(p.size) + " pos" + Opt(p.position) + " f" + Opt(p.fonts.typeface) + "/" + Opt(p.fonts.ansiTypeface) +
           "/" + Opt(p.fonts.eastAsianTypeface) + (p.color ? " colour" : "");
}

TEST(CharPropsConversion, ModelValuesInPptTerms)
{
    typedef PZX_TextCharProps C;
    // The source counts sizes in hundredths of a point and the fraction is cut: 1050 gives 10 and
    // 42950 gives 429. The baseline is divided by 1000, so 999 gives 0, and 2000000000 would give
    // 2000000, which a short cannot hold and which is therefore held at 32767. A double strike
    // gives a set 0, not an unset value, so it also clears an inherited strike. Gradient and no
    // fill leave the colour unset.
    const struct
    {
        const char* name;
        // The index given to Put selects the property: 0 is bold, 2 italic, 9 size, 10 baseline,
        // 14 underline, 17 strike, 19 to 22 the complex, East Asian, Latin and symbol fonts, 24
        // the fill. The lambdas capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*fill)(C&);
        const char* expected;
    } cases[] = {
        {"nothing", [](C&) {}, "b- i- u- s- sz- pos- f-/-/-"},
        {"sz 1800", [](C& c) { c.members.Put<9>(1800); }, "b- i- u- s- sz18 pos- f-/-/-"},
        {"sz 1050", [](C& c) { c.members.Put<9>(1050); }, "b- i- u- s- sz10 pos- f-/-/-"},
        {"sz 100", [](C& c) { c.members.Put<9>(100); }, "b- i- u- s- sz1 pos- f-/-/-"},
        {"sz 400000", [](C& c) { c.members.Put<9>(400000); }, "b- i- u- s- sz4000 pos- f-/-/-"},
        {"sz 42950", [](C& c) { c.members.Put<9>(42950); }, "b- i- u- s- sz429 pos- f-/-/-"},
        {"b i", [](C& c) { c.members.Put<0>(true); c.members.Put<2>(false); }, "b1 i0 u- s- sz- pos- f-/-/-"},
        {"u dbl", [](C& c) { c.members.Put<14>(C::dbl); }, "b- i- u1 s- sz- pos- f-/-/-"},
        {"u words", [](C& c) { c.members.Put<14>(C::words); }, "b- i- u1 s- sz- pos- f-/-/-"},
        {"u wavyHeavy", [](C& c) { c.members.Put<14>(C::wavyHeavy); }, "b- i- u1 s- sz- pos- f-/-/-"},
        {"u none", [](C& c) { c.members.Put<14>(C::uNone); }, "b- i- u0 s- sz- pos- f-/-/-"},
        {"sngStrike", [](C& c) { c.members.Put<17>(C::sngStrike); }, "b- i- u- s1 sz- pos- f-/-/-"},
        {"dblStrike", [](C& c) { c.members.Put<17>(C::dblStrike); }, "b- i- u- s0 sz- pos- f-/-/-"},
        {"noStrike", [](C& c) { c.members.Put<17>(C::noStrike); }, "b- i- u- s0 sz- pos- f-/-/-"},
        {"baseline 30000", [](C& c) { c.members.Put<10>(30000); }, "b- i- u- s- sz- pos30 f-/-/-"},
        {"baseline -25000", [](C& c) { c.members.Put<10>(-25000); }, "b- i- u- s- sz- pos-25 f-/-/-"},
        {"baseline 999", [](C& c) { c.members.Put<10>(999); }, "b- i- u- s- sz- pos0 f-/-/-"},
        {"baseline huge", [](C& c) { c.members.Put<10>(2000000000); }, "b- i- u- s- sz- pos32767 f-/-/-"},
        {"baseline -huge", [](C& c) { c.members.Put<10>(-2000000000); }, "b- i- u- s- sz- pos-32768 f-/-/-"},
        {"latin", [](C& c) { c.members.Put<21>(Font("Arial")); }, "b- i- u- s- sz- pos- f0/0/-"},
        {"ea cs", [](C& c) { c.members.Put<20>(Font("MS Gothic")); c.members.Put<19>(Font("Mangal")); },
         "b- i- u- s- sz- pos- f-/-/0"},
        {"cs", [](C& c) { c.members.Put<19>(Font("Mangal")); }, "b- i- u- s- sz- pos- f-/-/0"},
        {"sym", [](C& c) { c.members.Put<22>(Font("Symbol")); }, "b- i- u- s- sz- pos- f-/-/-"},
        {"empty latin", [](C& c) { c.members.Put<21>(boost::shared_ptr<PZX_TextFont>()); },
         "b- i- u- s- sz- pos- f-/-/-"},
        {"solid", [](C& c) { c.members.Put<24>(Solid(Rgb(0xFF0000))); }, "b- i- u- s- sz- pos- f-/-/- colour"},
        {"gradient", [](C& c) { c.members.Put<24>(boost::shared_ptr<PZX_FillProperty>(new PZX_GradientFillProperty)); },
         "b- i- u- s- sz- pos- f-/-/-"},
        {"noFill", [](C& c) { c.members.Put<24>(boost::shared_ptr<PZX_FillProperty>(new PZX_NoFillProperty)); },
         "b- i- u- s- sz- pos- f-/-/-"},
    };
    for (const auto& c : cases) {
        // The font table is made inside the loop because every font case expects its first face at
        // index 0; one shared by the cases would number Mangal after Arial.
        Fonts fonts;
        PZX_TextCharProps props;
        c.fill(props);
        PptCharPropsProviderImpl provider;
        CharPropsConverterUtils::Convert(props, fonts.builder, provider);
        EXPECT_EQ(c.expected, Describe(provider)) << c.name;
    }

    // Fonts are always replaced; other values kept when the source is silent.
    Fonts fonts;
    // The Latin face fills both the typeface and the ansi slot with one index, 0, and the East
    // Asian face takes the next, 1, hence f0/0/1 in the first expectation.
    PZX_TextCharProps withFonts;
    withFonts.members.Put<21>(Font("Arial"));
    withFonts.members.Put<20>(Font("MS Gothic"));
    withFonts.members.Put<0>(true);
    PptCharPropsProviderImpl provider;
    CharPropsConverterUtils::Convert(withFonts, fonts.builder, provider);
    EXPECT_EQ("b1 i- u- s- sz- pos- f0/0/1", Describe(provider));
    // The second conversion goes into the provider already filled by the first. The empty source
    // leaves bold at 1 but turns all three font slots back to unset, so fonts already held in a
    // target do not survive a Convert that names none.
    CharPropsConverterUtils::Convert(PZX_TextCharProps(), fonts.builder, provider);
    EXPECT_EQ("b1 i- u- s- sz- pos- f-/-/-", Describe(provider));
}

// cap="all" is drawn in capitals: the provider and the record carry it
// (small capitals and none clear an inherited all), merges and the
// record's layering keep a level's own value over the one below, and it
// sets no bit of the binary record.
TEST(CharPropsConversion, AllCapitalsCarriedToTheRecord)
{
    typedef PZX_TextCharProps C;
    const struct
    {
        int cap; // -1: unset
        const char* provider;
        bool defined, caps;
    } rows[] = {
        {C::capsAll, "1", true, true},
        {C::capsSmall, "0", true, false},
        {C::capsNone, "0", true, false},
        {-1, "-", false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cap);
        Fonts fonts;
        C props;
        // The enumerator is put only for a row that has one; with -1 the property stays unset,
        // which the provider must report as a dash and the record as not defined. Small capitals
        // and none are both set values and give a defined false.
        if (row.cap >= 0)
            props.members.Put<11>(static_cast<C::TextCapsType>(row.cap));
        PptCharPropsProviderImpl provider;
        CharPropsConverterUtils::Convert(props, fonts.builder, provider);
        EXPECT_EQ(row.provider, Opt(provider.allCaps));
        PptCharProperty record;
        provider.FillPptCharProps(record);
        EXPECT_EQ(row.defined, record.isAllCapsDefined());
        EXPECT_EQ(row.caps, record.isAllCaps());
        // Both masks must remain 0 because the capitals live beside the binary fields of the
        // record. A bit appearing here would mean that the property had been mixed into the data
        // of another one.
        EXPECT_EQ(0, record.m_styleMask);
        EXPECT_EQ(0, record.m_attributeMask);
    }

    // A master level's capitals reach a run that says nothing and give way
    // to one that clears them; a copy keeps them and a reset drops them.
    PptCharProperty master, silent, cleared;
    master.setAllCaps(true);
    cleared.setAllCaps(false);
    // Layering starts from a copy of the lower level and applies the upper ones in turn. Applying
    // the silent level changes nothing, since its capitals are not defined; applying the cleared
    // one gives a defined false, which is not the same state as after reset.
    PptCharProperty run = master;
    run.apply(silent);
    EXPECT_TRUE(run.isAllCaps());
    run.apply(cleared);
    EXPECT_FALSE(run.isAllCaps());
    EXPECT_TRUE(run.isAllCapsDefined());
    PptCharProperty copy;
    copy = master;
    EXPECT_TRUE(copy.isAllCaps());
    copy.reset();
    EXPECT_FALSE(copy.isAllCapsDefined());

    // Traces both directions of Merge on one provider. Unset takes the layout's true even without
    // override; a following false without override is ignored because a value is now held; the
    // same false with override replaces it.
    PptCharPropsProviderImpl own, layout;
    layout.allCaps.Set(true);
    own.Merge(layout, false);
    EXPECT_EQ("1", Opt(own.allCaps));
    PptCharPropsProviderImpl none;
    none.allCaps.Set(false);
    own.Merge(none, false);
    EXPECT_EQ("1", Opt(own.allCaps));
    own.Merge(none, true);
    EXPECT_EQ("0", Opt(own.allCaps));
}

TEST(CharPropsConversion, HeavyAndColouredUnderlinesCarriedToTheRecord)
{
    // The heavy kinds of underline and an underline fill reach the record
    // in memory only (no style or attribute bit beyond the underline's own).
    typedef PZX_TextCharProps C;
    // Weight, underline and colour are independent columns. A single underline with a fill is
    // underlined and coloured but has a set false for heavy; no underline also sets heavy to
    // false, so an inherited heavy line is cleared; the last row has a fill alone and carries a
    // colour without any underline bit.
    const struct
    {
        int kind; // -1: unset
        bool fill;
        const char* heavy;
        bool underlined, colour;
    } rows[] = {
        {C::heavy, true, "1", true, true},   {C::dashLongHeavy, false, "1", true, false},
        {C::wavyHeavy, false, "1", true, false}, {C::sng, true, "0", true, true},
        {C::dbl, false, "0", true, false},   {C::uNone, false, "0", false, false},
        {-1, true, "-", false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        Fonts fonts;
        C props;
        if (row.kind >= 0)
            props.members.Put<14>(static_cast<C::TextUnderlineType>(row.kind));
        if (row.fill)
            props.members.Put<25>(Solid(Rgb(0x1F4E79)));
        PptCharPropsProviderImpl provider;
        CharPropsConverterUtils::Convert(props, fonts.builder, provider);
        EXPECT_EQ(row.heavy, Opt(provider.heavyUnderline));
        // The colour has to be resolved before the record is filled, so Postprocess stands between
        // Convert and FillPptCharProps. An empty provider as the inherited one keeps the row's own
        // values unmixed, and no colour pair is needed for an RGB colour.
        CharPropsConverterUtils::Postprocess(provider, PptCharPropsProviderImpl(), nullptr, nullptr);
        PptCharProperty record;
        provider.FillPptCharProps(record);
        // The record's getter has two answers where the provider has three: both 0 and the dash
        // must read as not heavy here, so only the character 1 counts as true.
        EXPECT_EQ(row.heavy[0] == '1', record.isHeavyUnderline());
        EXPECT_EQ(row.underlined, (record.m_style & PptCharProperty::Underline) != 0);
        EXPECT_EQ(row.colour, record.isUnderlineColourDefined());
        if (row.colour) {
            EXPECT_EQ(CsColour(0x1F4E79u), record.m_underlineColour);
        }
        EXPECT_EQ(0, record.m_attributeMask);
        // The text's own colour is not the underline's.
        EXPECT_EQ(PptColor::Undefined, record.m_colour.m_index);
    }

    // A level's underline colour and weight reach a run that says nothing,
    // a run's own win; a copy keeps them and a reset drops them.
    PptCharProperty master, silent, own;
    master.setUnderlineColour(CsColour(0x0000FFu));
    master.setHeavyUnderline(true);
    // This level sets the weight and says nothing of the colour. After it is applied the run is no
    // longer heavy but still has the master's 0x0000FF, which shows that each property is layered
    // for itself and not the underline as one unit.
    own.setHeavyUnderline(false);
    PptCharProperty run = master;
    run.apply(silent);
    EXPECT_TRUE(run.isHeavyUnderline());
    EXPECT_TRUE(run.isUnderlineColourDefined());
    run.apply(own);
    EXPECT_FALSE(run.isHeavyUnderline());
    EXPECT_EQ(CsColour(0x0000FFu), run.m_underlineColour);
    run.reset();
    EXPECT_FALSE(run.isUnderlineColourDefined());
    EXPECT_FALSE(run.isHeavyUnderline());

    PptCharPropsProviderImpl mine, layout;
    layout.heavyUnderline.Set(true);
    layout.underlineColor.reset(new PptColorWrapper(*Rgb(0xFF0000)));
    mine.Merge(layout, false);
    EXPECT_EQ("1", Opt(mine.heavyUnderline));
    ASSERT_TRUE(mine.underlineColor);
    // The copy must hold a colour object of its own. Postprocess works on the wrapper in place, so
    // with a shared pointer resolving the colour of one provider would also change the provider it
    // was copied from.
    const PptCharPropsProviderImpl copy(mine);
    ASSERT_TRUE(copy.underlineColor);
    EXPECT_NE(copy.underlineColor.get(), mine.underlineColor.get());
}

TEST(CharPropsConversion, RecordsMergesAndPostprocess)
{
    // The default set: ten flags false, size 18, position 0, symbol 0.
    const std::unique_ptr<PptCharProperty> def = CharPropsConverterUtils::CreateDefPptCharProps()->CreatePptCharProps();
    // 0x1F57 has ten bits set, one for each of the ten flags, while the style itself is 0: every
    // flag is defined and switched off. The three bits of 0x8A stand for size, position and
    // symbol; no font or colour is defined at this point.
    EXPECT_EQ(0x1F57, def->m_styleMask);
    EXPECT_EQ(0, def->m_style);
    EXPECT_EQ(0x8A, def->m_attributeMask);
    EXPECT_EQ(18, def->m_size);
    EXPECT_EQ(0, def->m_position);

    // A resolved colour is written as an explicit RGB colour.
    PptCharPropsProviderImpl red;
    red.color.reset(new PptColorWrapper(*Rgb(0xFF0000)));
    // Typeface and ansi typeface get one index, as a converted Latin face would. The East Asian
    // slot stays unset, and the exact comparison of the attribute mask below then proves that an
    // unset slot adds no bit.
    red.fonts.typeface.Set(3);
    red.fonts.ansiTypeface.Set(3);
    CharPropsConverterUtils::Postprocess(red, PptCharPropsProviderImpl(), nullptr, nullptr);
    PptCharProperty record;
    red.FillPptCharProps(record);
    EXPECT_EQ(PptCharProperty::ColourDefined | PptCharProperty::FontDefined | PptCharProperty::AnsiFontDefined,
              record.m_attributeMask);
    EXPECT_EQ(PptColor::Explicit, record.m_colour.m_index);
    EXPECT_EQ(255, record.m_colour.m_colour.red);
    EXPECT_EQ(0, record.m_colour.m_colour.green);
    EXPECT_EQ(3, record.m_font);

    // Merge: override lets a set value win, an unset one never does.
    const struct
    {
        PZ_Utils::OptionalImpl<bool> other;
        bool override;
        const char* expected;
    } merges[] = {
        {PZ_Utils::OptionalImpl<bool>(false), false, "1"},
        {PZ_Utils::OptionalImpl<bool>(false), true, "0"},
        {PZ_Utils::OptionalImpl<bool>(), false, "1"},
        {PZ_Utils::OptionalImpl<bool>(), true, "1"},
    };
    for (const auto& m : merges) {
        PptCharPropsProviderImpl own, other;
        own.bold.Set(true);
        other.bold = m.other;
        own.Merge(other, m.override);
        EXPECT_EQ(m.expected, Opt(own.bold));
    }

    // Autofit scales the size once, inherited sizes included; a scaled size
    // below one point stays one point.
    PZX_NormAutofit scaled;
    // The scale is in thousandths of a per cent, so 62500 is 62.5 per cent: 18 points become 11.25
    // and are cut to 11.
    scaled.fontScale.Set(PZ_Utils::TextFontScalePercent(62500));
    PZX_NormAutofit noScale;
    PZX_SpAutofit shapeFit;
    PptCharPropsProviderImpl inherited;
    inherited.size.Set(18);
    const struct
    {
        const char* name;
        const PZX_TextAutofitChoice* autofit;
        // 0 marks a target without a size, which then takes the inherited 18 before scaling. 0 can
        // serve as the mark because it is not a valid size in points.
        short own;
        const char* expected;
    } fits[] = {
        {"norm 62.5 %", &scaled, 0, "11"},
        {"norm, own size", &scaled, 18, "11"},
        {"norm without scale", &noScale, 0, "18"},
        {"spAutoFit", &shapeFit, 0, "18"},
        {"none", nullptr, 0, "18"},
    };
    for (const auto& f : fits) {
        PptCharPropsProviderImpl target;
        if (f.own)
            target.size.Set(f.own);
        CharPropsConverterUtils::Postprocess(target, inherited, nullptr, f.autofit);
        EXPECT_EQ(f.expected, Opt(target.size)) << f.name;
        // The second pass runs on the target that the first one scaled. It must give 11 again;
        // scaling the result once more would give 6.875 and so 6. Providers do reach Postprocess
        // more than once when completed levels are merged, so the scaling may not depend on being
        // called a single time.
        CharPropsConverterUtils::Postprocess(target, inherited, nullptr, f.autofit);
        EXPECT_EQ(f.expected, Opt(target.size)) << f.name << " again";
    }
    PZX_NormAutofit tiny;
    // 1000 is one per cent: 5 points would shrink to 0.05 and be cut to 0, a size that the range
    // check refuses. The result is therefore raised to 1.
    tiny.fontScale.Set(PZ_Utils::TextFontScalePercent(1000));
    PptCharPropsProviderImpl small;
    small.size.Set(5);
    CharPropsConverterUtils::Postprocess(small, PptCharPropsProviderImpl(), nullptr, &tiny);
    EXPECT_EQ("1", Opt(small.size));

    // A size outside 1..4000 points is refused.
    for (short bad : {short(0), short(-3), short(4001)}) {
        PptCharPropsProviderImpl target;
        target.size.Set(bad);
        try {
            CharPropsConverterUtils::Postprocess(target, PptCharPropsProviderImpl(), nullptr, nullptr);
            // Reached only when Postprocess returns without throwing, so a size that is quietly
            // accepted fails the test as well as one refused with another code.
            ADD_FAILURE() << bad;
        } catch (const CsException& e) {
            EXPECT_EQ(1004, e.m_code) << bad;
        }
    }
}

std::string DescribePara(const PptParaProperty& p)
{
    char text[200];
    // The numeric fields are printed whether or not the mask defines them, so a default such as
    // char 2022 can appear for a property nobody set; read the text together with the mask. The
    // bullet size is cast to a signed 16-bit number because sizes in points are held as negatives,
    // for example -12.
    std::snprintf(text, sizeof text,
                  "mask %X flags %X char %X font %u size %d align %d line %d before %d after %d left %d indent %d tab %d",
                  p.m_mask, p.m_bulletFlags, p.m_bulletChar, p.m_bulletFont, int16_t(p.m_bulletSize), p.m_alignment,
                  p.m_lineSpacing, p.m_spaceBefore, p.m_spaceAfter, p.m_leftMargin, p.m_indent, p.m_defaultTab);
    std::string out = text;
    // The tab stops are appended to the string after the fixed-size buffer has been left, so a
    // long list of them is not cut off at 200 characters. Each stop is written as position, colon,
    // type.
    for (uint32_t i = 0; i < p.getTabCount(); ++i)
        out += (i ? "," : " stops ") + std::to_string(p.getTab(int16_t(i))->m_position) + ":" +
               std::to_string(p.getTab(int16_t(i))->m_type);
    return out;
}

// A null value gives the choice meaning that the bullet follows the text; any other is wrapped as
// the bullet's own value. T is deduced from the argument, so a caller has to pass an empty pointer
// of the right type, as with the font and colour cases, and not a bare nullptr.
template <class T>
boost::shared_ptr<PZX_TextBulletPropChoice<T>> BulletProp(boost::shared_ptr<T> value)
{
    if (!value)
        return boost::shared_ptr<PZX_TextBulletPropChoice<T>>(new PZX_TextBulletPropFollowText<T>);
    PZX_TextBulletProp<T>* p = new PZX_TextBulletProp<T>(value);
    return boost::shared_ptr<PZX_TextBulletPropChoice<T>>(p);
}

boost::shared_ptr<PZX_TextBulletChoice> CharBullet(const char* ch)
{
    // An empty string is allowed and leaves the bullet without a character; the converter then
    // falls back to 2022 and still marks the character as defined.
    PZX_TextCharBullet* b = new PZX_TextCharBullet;
    b->character = Z(ch);
    return boost::shared_ptr<PZX_TextBulletChoice>(b);
}

TEST(ParaPropsConversion, ModelValuesInPptTerms)
{
    typedef PZX_TextParaProps P;
    typedef PptParaProperty R;
    // Lengths go from 914400 to 576 units an inch, so 457200 gives 288 and -228600 gives -144.
    // Spacing in points turns into negative eighths, 600 hundredths being 6 points and -48, while
    // 90 per cent stays a positive 90. A bullet of 1250 hundredths is cut to 12 points and written
    // as -12. Low justification and Thai distribution leave the mask at 0, so the alignment stays
    // inherited.
    const struct
    {
        const char* name;
        void (*fill)(P&);
        // What the converted provider gives over nothing, alone.
        uint32_t mask;
        // A part of the described record that must occur somewhere in it. Alone it would prove
        // little for values equal to the default, such as align 0; the exact mask beside it tells
        // whether the property was set.
        const char* check;
    } cases[] = {
        {"algn l", [](P& p) { p.members.Put<4>(P::l); }, R::AlignmentDefined, "align 0"},
        {"algn ctr", [](P& p) { p.members.Put<4>(P::ctr); }, R::AlignmentDefined, "align 1"},
        {"algn r", [](P& p) { p.members.Put<4>(P::r); }, R::AlignmentDefined, "align 2"},
        {"algn just", [](P& p) { p.members.Put<4>(P::just); }, R::AlignmentDefined, "align 3"},
        {"algn dist", [](P& p) { p.members.Put<4>(P::dist); }, R::AlignmentDefined, "align 4"},
        {"algn justLow", [](P& p) { p.members.Put<4>(P::justLow); }, 0, "align 0"},
        {"algn thaiDist", [](P& p) { p.members.Put<4>(P::thaiDist); }, 0, "align 0"},
        {"spcBef 600 pt", [](P& p) { p.members.Put<18>(boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPoints(600))); },
         R::SpaceBeforeDefined, "before -48"},
        {"spcAft 1200 pt", [](P& p) { p.members.Put<17>(boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPoints(1200))); },
         R::SpaceAfterDefined, "after -96"},
        {"lnSpc 90 %", [](P& p) { p.members.Put<16>(boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPercent(90000))); },
         R::LineSpacingDefined, "line 90"},
        {"marL", [](P& p) { p.members.Put<2>(457200u); }, R::LeftMarginDefined, "left 288"},
        {"indent", [](P& p) { p.members.Put<0>(-228600); }, R::IndentDefined, "indent -144"},
        {"defTabSz", [](P& p) { p.members.Put<1>(914400); }, R::DefaultTabDefined, "tab 576"},
        {"tabLst l r ctr dec", [](P& p) {
             // Positions are converted and type numbers pass unchanged: 2743200 becomes 1728 with
             // type 2, and 5486400 becomes 3456 with type 3. The order of the list is kept.
             p.members.Put<19>({{914400, 0}, {2743200, 2}, {4572000, 1}, {5486400, 3}});
         }, R::TabStopsDefined, "stops 576:0,1728:2,2880:1,3456:3"},
        {"tabLst empty", [](P& p) { p.members.Put<19>({}); }, 0, "mask 0"},
        {"buNone", [](P& p) { p.members.Put<11>(boost::shared_ptr<PZX_TextBulletChoice>(new PZX_TextNoBullet)); },
         R::HasBullet, "flags 0"},
        {"buChar o", [](P& p) { p.members.Put<11>(CharBullet("o")); }, R::HasBullet | R::BulletCharDefined,
         "flags 1 char 6F"},
        {"buChar empty", [](P& p) { p.members.Put<11>(CharBullet("")); }, R::HasBullet | R::BulletCharDefined,
         "flags 1 char 2022"},
        {"buAutoNum", [](P& p) { p.members.Put<11>(boost::shared_ptr<PZX_TextBulletChoice>(new PZX_TextAutonumberBullet)); },
         R::HasBullet | R::BulletCharDefined, "flags 1 char 2022"},
        {"buFont", [](P& p) { p.members.Put<12>(BulletProp(Font("Wingdings"))); },
         R::BulletHasFont | R::BulletFontDefined, "flags 2 char 2022 font 0"},
        {"buFontTx", [](P& p) { p.members.Put<12>(BulletProp(boost::shared_ptr<PZX_TextFont>())); }, 0, "flags 0"},
        {"buSzPct 75000", [](P& p) {
             PZX_TextBulletSizePercentage* s = new PZX_TextBulletSizePercentage;
             s->val = 75000;
             p.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(s));
         }, R::BulletHasSize | R::BulletSizeDefined, "size 75"},
        {"buSzPts 1250", [](P& p) {
             PZX_TextBulletSizePoints* s = new PZX_TextBulletSizePoints;
             s->val = 1250;
             p.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(s));
         }, R::BulletHasSize | R::BulletSizeDefined, "size -12"},
        {"buSzTx", [](P& p) { p.members.Put<14>(boost::shared_ptr<PZX_TextBulletSizeChoice>(new PZX_TextBulletSizeFollowText)); },
         R::BulletHasSize | R::BulletSizeDefined, "size 100"},
        {"buClr red", [](P& p) { p.members.Put<13>(BulletProp(Rgb(0xFF0000))); },
         R::BulletHasColour | R::BulletColourDefined, "flags 4"},
        {"unconverted", [](P& p) { p.members.Put<3>(P::fontB); p.members.Put<5>(9144u); p.members.Put<7>(true); },
         0, "mask 0"},
    };
    for (const auto& c : cases) {
        Fonts fonts;
        P props;
        c.fill(props);
        PptParaPropsProviderImpl provider;
        ParaPropsConverterUtils::Convert(props, provider, fonts.builder, nullptr);
        // The colour is resolved by hand because the paragraph Postprocess is not run here: it
        // would fill in inherited values and the mask would no longer show one property alone. The
        // outer pointer can be set with no colour inside, which is the state of a bullet that
        // follows the text, so both are checked.
        if (provider.bulletColor && provider.bulletColor->color)
            provider.bulletColor->color->Postprocess(nullptr);
        PptParaProperty record;
        provider.FillPptParaProps(record);
        // The masks are compared for equality, so a converter that sets one more bit than the
        // property needs fails here even if the described value is right.
        EXPECT_EQ(c.mask, record.m_mask) << c.name;
        EXPECT_NE(std::string::npos, DescribePara(record).find(c.check)) << c.name << ": " << DescribePara(record);
    }
}

TEST(ParaPropsConversion, SpacingUnderAutofit)
{
    PZX_NormAutofit fit;
    // The reduction is in thousandths of a per cent and is subtracted, not multiplied: 90 less 10
    // gives 80. It applies to percentages only; 600 hundredths of a point stay at -48 under the
    // same autofit. Fitting the shape to its text, or no autofit at all, changes nothing.
    fit.lnSpcReduction.Set(PZ_Utils::PZ_PrimitiveType<unsigned int, 0, 13200000>(10000));
    PZX_NormAutofit large;
    large.lnSpcReduction.Set(PZ_Utils::PZ_PrimitiveType<unsigned int, 0, 13200000>(20000));
    PZX_SpAutofit shapeFit;
    EXPECT_EQ(80, SpacingConverterUtils::Convert(PZX_TextSpacingPercent(90000), &fit));
    EXPECT_EQ(90, SpacingConverterUtils::Convert(PZX_TextSpacingPercent(90000), &shapeFit));
    EXPECT_EQ(90, SpacingConverterUtils::Convert(PZX_TextSpacingPercent(90000), nullptr));
    // Below the reduction: 0 per cent, never a negative (which means points).
    EXPECT_EQ(0, SpacingConverterUtils::Convert(PZX_TextSpacingPercent(10000), &large));
    EXPECT_EQ(-48, SpacingConverterUtils::Convert(PZX_TextSpacingPoints(600), &fit));
    // The two largest spacings pass without clamping: 1584 points times 8 give -12672, and
    // 13200000 thousandths give 13200 per cent.
    EXPECT_EQ(-12672, SpacingConverterUtils::Convert(PZX_TextSpacingPoints(158400), nullptr));
    EXPECT_EQ(13200, SpacingConverterUtils::Convert(PZX_TextSpacingPercent(13200000), nullptr));

    // Only the line spacing takes the reduction.
    Fonts fonts;
    PZX_TextParaProps props;
    // Line spacing and space before get the same 90 per cent, so any difference in the results, 80
    // against 90, comes from the reduction being applied to the one and not to the other.
    props.members.Put<16>(boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPercent(90000)));
    props.members.Put<18>(boost::shared_ptr<PZX_TextSpacingChoice>(new PZX_TextSpacingPercent(90000)));
    PptParaPropsProviderImpl provider;
    ParaPropsConverterUtils::Convert(props, provider, fonts.builder, &fit);
    EXPECT_EQ("80", Opt(provider.lineSpacing));
    EXPECT_EQ("90", Opt(provider.spaceBefore));
}

TEST(ParaPropsConversion, PostprocessAndDefaults)
{
    const boost::shared_ptr<PptParaPropsProviderImpl> defaults = ParaPropsConverterUtils::CreateDefPptParaProps();
    // Filled without Postprocess, so the record shows the default set as created. The mask is
    // checked twice: first that the bits named here are absent, then as a whole together with the
    // values.
    PptParaProperty def;
    defaults->FillPptParaProps(def);
    // No bullet font, colour or tabs; the memory bit never.
    EXPECT_EQ(0u, def.m_mask & (PptParaProperty::BulletHasFont | PptParaProperty::BulletFontDefined |
                                 PptParaProperty::BulletHasColour | PptParaProperty::BulletColourDefined |
                                 PptParaProperty::TabStopsDefined | PptParaProperty::MemoryValueDefined));
    EXPECT_EQ("mask 63FDC9 flags 8 char 2022 font 0 size 100 align 0 line 100 before 0 after 0 left 0 indent 288 tab 576",
              DescribePara(def).substr(0, 200));

    // marL 457200 and indent -228600: the first line at 144 after Postprocess.
    Fonts fonts;
    PZX_TextParaProps props;
    // The source gives the first line relative to the margin, the record wants it as a position of
    // its own: a margin of 288 and an indent of -144 make 144. Without Postprocess the record
    // would keep -144, as the conversion table above shows.
    props.members.Put<2>(457200u);
    props.members.Put<0>(-228600);
    props.members.Put<13>(BulletProp(boost::shared_ptr<PZX_ColorSpec>()));
    props.members.Put<12>(BulletProp(boost::shared_ptr<PZX_TextFont>()));
    PptParaPropsProviderImpl provider;
    ParaPropsConverterUtils::Convert(props, provider, fonts.builder, nullptr);
    PptCharPropsProviderImpl text;
    text.color.reset(new PptColorWrapper(*Scheme(PZX_SchemeColor::accent1)));
    // The index belongs to no face in the font table; it is only a value that no other step here
    // gives, so finding 7 in the bullet font proves that it came from the text's properties.
    text.fonts.typeface.Set(7);
    PZX_ColorScheme theme;
    // All twelve slots get one filler colour before accent1 is given its own. A lookup that ends
    // in the wrong slot then yields 11 and 33 in place of the 44 and C4 expected below.
    for (int i = 0; i < 12; ++i)
        theme.colors[i] = Rgb(0x112233);
    theme.colors[PZX_ColorScheme::accent1] = Rgb(0x4472C4);
    const PZX_ColorMap map;
    const PZX_ColorMapSchemeRefPair pair{map, theme};
    ParaPropsConverterUtils::Postprocess(provider, *defaults, text, &pair);
    PptParaProperty record;
    provider.FillPptParaProps(record);
    EXPECT_EQ(288, record.m_leftMargin);
    EXPECT_EQ(144, record.m_indent);
    // Bullets that follow the text take its colour and font.
    EXPECT_EQ(0x44, record.m_bulletColour.m_colour.red);
    EXPECT_EQ(0xC4, record.m_bulletColour.m_colour.blue);
    EXPECT_EQ(PptColor::Explicit, record.m_bulletColour.m_index);
    EXPECT_EQ(7, record.m_bulletFont);
    // A postprocessed provider merged into another and postprocessed again
    // still places the first line once.
    PptParaPropsProviderImpl copy;
    // The merged copy already holds the absolute 144. Taking that for a relative indent would add
    // the margin again and give 432, so the knowledge that the first line is placed has to travel
    // with Merge.
    copy.Merge(provider, false);
    ParaPropsConverterUtils::Postprocess(copy, *defaults, text, &pair);
    PptParaProperty again;
    copy.FillPptParaProps(again);
    EXPECT_EQ(144, again.m_indent);

    // A paragraph without bullet elements inherits the master's bullet.
    PptParaPropsProviderImpl plain;
    PptParaPropsProviderImpl master(*defaults);
    master.hasBullet.Set(true);
    master.bulletChar.Set(0x2013);
    ParaPropsConverterUtils::Postprocess(plain, master, text, nullptr);
    EXPECT_EQ("1", Opt(plain.hasBullet));
    EXPECT_EQ(0x2013u, plain.bulletChar.Get());
}

// A list style with the given levels (index 0 the default level).
boost::shared_ptr<PZX_TextListStyle> ListStyle(std::initializer_list<std::pair<int, void (*)(PZX_TextParaProps&)>> levels)
{
    boost::shared_ptr<PZX_TextListStyle> style(new PZX_TextListStyle);
    for (const auto& l : levels) {
        // Only the levels listed are created; the others stay null and so give nothing when
        // converted. Index 1 is the first real level and lands at index 0 of the converted style,
        // since the default level in slot 0 is not carried over.
        style->levels[l.first].reset(new PZX_TextParaProps);
        l.second(*style->levels[l.first]);
    }
    return style;
}

// Member 15 holds the default character properties of the paragraph, and this replaces the whole
// object. Used after another of these setters on the same paragraph properties, it would drop the
// size that one had put there.
void SetBold(PZX_TextParaProps& p)
{
    boost::shared_ptr<PZX_TextCharProps> c(new PZX_TextCharProps);
    c->members.Put<0>(true);
    p.members.Put<15>(c);
}

// Sets one character and one paragraph property at once, 28 points and centred, so that a test can
// follow both halves of a level through a merge with a single list style.
void SetSize28(PZX_TextParaProps& p)
{
    boost::shared_ptr<PZX_TextCharProps> c(new PZX_TextCharProps);
    c->members.Put<9>(2800);
    p.members.Put<15>(c);
    p.members.Put<4>(PZX_TextParaProps::ctr);
}

TEST(MasterTextStyles, LevelsAndInheritance)
{
    Fonts fonts;
    const boost::shared_ptr<PptMasterTextStylePairImpl> base = ParaPropsConverterUtils::CreateDefStylePair(fonts.builder);
    const PptMasterTextStyleInfoProviderImpl baseStyle(*base);
    ASSERT_EQ(5, baseStyle.GetLevelsCount());

    // Presentation defaults: its level 1 centred at 28 points, over the base.
    PptMasterTextStyleInfoProviderImpl defaults(baseStyle);
    // The list style is a temporary that dies at the end of this statement, so the raw pointer is
    // good only during the constructor call. Its level 1 appears as level 0 of the provider.
    const PptMasterTextStyleInfoProviderImpl pres(ListStyle({{1, SetSize28}}).get(), fonts.builder);
    // With override the presentation's values win over the base, which is complete and would
    // otherwise keep its 18 points. Level 1, which the presentation does not mention, stays at 18.
    defaults.Merge(pres, true);
    EXPECT_EQ("28", Opt(defaults.GetLevelImpl(0).GetCharPropsImpl().size));
    EXPECT_EQ("18", Opt(defaults.GetLevelImpl(1).GetCharPropsImpl().size));

    // Only lvl1pPr..lvl5pPr count: the default level and levels 6-9 give
    // nothing, and levels do not inherit from each other.
    const PptMasterTextStyleInfoProviderImpl ignored(ListStyle({{0, SetBold}, {6, SetBold}, {9, SetBold}}).get(),
                                                     fonts.builder);
    const PptMasterTextStyleInfoProviderImpl fifth(ListStyle({{5, SetBold}}).get(), fonts.builder);
    // Slot 5 is the last one taken over and shows at index 4 only; slots 0, 6 and 9 leave all five
    // levels unset. That levels 0 to 3 of the second style stay unset as well shows that bold does
    // not spread between levels.
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ("-", Opt(ignored.GetLevelImpl(k).GetCharPropsImpl().bold)) << k;
        EXPECT_EQ(k == 4 ? "1" : "-", Opt(fifth.GetLevelImpl(k).GetCharPropsImpl().bold)) << k;
    }

    // A master without text styles: three styles of five empty levels,
    // each level equal to the defaults after Postprocess.
    PZX_ColorScheme theme;
    for (int i = 0; i < 12; ++i)
        theme.colors[i] = Rgb(0);
    const PZX_ColorMap map;
    const PZX_ColorMapSchemeRefPair pair{map, theme};
    PptMasterSlideTextStyleInfoProviderImpl none;
    // A null source still makes the three styles with their five levels; Init has to come before
    // Postprocess, which then fills the empty levels from the defaults and resolves their colours
    // with the pair.
    none.Init(nullptr, fonts.builder);
    none.Postprocess(defaults, pair);
    for (int t = 0; t < 3; ++t) {
        const auto style = none.GetMasterTextStyleImpl(PptMasterSlideTextStyleInfoProvider::TextTypeIndex(t));
        ASSERT_TRUE(style.IsSet());
        ASSERT_EQ(5, style->GetLevelsCount());
        for (unsigned k = 0; k < 5; ++k)
            EXPECT_EQ(Describe(defaults.GetLevelImpl(k).GetCharPropsImpl()),
                      Describe(style->GetLevelImpl(k).GetCharPropsImpl()))
                << t << " " << k;
        // Describe covers character values only, so the paragraph half is checked by itself: 1 is
        // the centring that came with the 28 points on level 1 of the presentation.
        EXPECT_EQ(1, style->GetLevelImpl(0).GetParaPropsImpl().alignment.Get());
    }

    // A body style bold at level 1 only: bold there, the rest from the
    // defaults of the same level.
    PZX_TextStyles styles;
    styles.bodyStyle = ListStyle({{1, SetBold}});
    PptMasterSlideTextStyleInfoProviderImpl master;
    master.Init(&styles, fonts.builder);
    master.Postprocess(defaults, pair);
    const auto body = master.GetMasterTextStyleImpl(PptMasterSlideTextStyleInfoProvider::Body);
    // Bold comes from the body style, 28 points from level 0 of the defaults. On the next level
    // nothing was given, so bold is 0 and the size is that level's own 18, not the 28 of the level
    // above.
    EXPECT_EQ("b1 i0 u0 s0 sz28 pos0 f0/0/1 colour", Describe(body->GetLevelImpl(0).GetCharPropsImpl()));
    EXPECT_EQ("b0 i0 u0 s0 sz18 pos0 f0/0/1 colour", Describe(body->GetLevelImpl(1).GetCharPropsImpl()));

    // Text types: title 0, body 1, other and no master style 4.
    EXPECT_EQ(0, master.GetPptTextType(PptMasterSlideTextStyleInfoProvider::Title));
    EXPECT_EQ(1, master.GetPptTextType(PptMasterSlideTextStyleInfoProvider::Body));
    EXPECT_EQ(4, master.GetPptTextType(PptMasterSlideTextStyleInfoProvider::Other));
    EXPECT_EQ(4, master.GetPptTextType(PptMasterSlideTextStyleInfoProvider::NoMasterStyle));

    // Which style a shape's text inherits: index 3 the defaults.
    const PptDefShapeTextStyleProviderImpl chooser(defaults, master);
    // Addresses are compared because the chooser hands out references to the styles it was built
    // from and no copies. The defaults and the master therefore have to outlive it and the
    // references. Without a master, index 1 also leads to the defaults.
    EXPECT_EQ(&defaults, &chooser.GetTextStyle(3));
    EXPECT_EQ(body.get(), &chooser.GetTextStyle(1));
    EXPECT_EQ(&defaults, &PptDefShapeTextStyleProviderImpl(defaults).GetTextStyle(1));

    // Merge with and without override; copies share nothing.
    PptMasterTextStyleInfoProviderImpl a(ListStyle({{1, SetBold}}).get(), fonts.builder);
    PptMasterTextStyleInfoProviderImpl copy(a);
    // The base is complete, with bold set to 0. Without override it fills only the gaps and bold
    // stays 1; with override its 0 replaces it. The copy taken before both merges keeps italic
    // unset and bold at 1, so the levels are not shared between copies.
    a.Merge(baseStyle, false);
    EXPECT_EQ("1", Opt(a.GetLevelImpl(0).GetCharPropsImpl().bold));
    EXPECT_EQ("-", Opt(copy.GetLevelImpl(0).GetCharPropsImpl().italic));
    a.Merge(baseStyle, true);
    EXPECT_EQ("0", Opt(a.GetLevelImpl(0).GetCharPropsImpl().bold));
    EXPECT_EQ("1", Opt(copy.GetLevelImpl(0).GetCharPropsImpl().bold));
}

// Differs from the centred 28 points in both values, so that a size of 40 together with alignment
// 2 can only stem from the master placeholder's list style.
void SetSize40Right(PZX_TextParaProps& p)
{
    boost::shared_ptr<PZX_TextCharProps> c(new PZX_TextCharProps);
    c->members.Put<9>(4000);
    p.members.Put<15>(c);
    p.members.Put<4>(PZX_TextParaProps::r);
}

TEST(MasterTextStyles, ChainOfPresentationMasterAndShape)
{
    Fonts fonts;
    // Presentation defaults from a defaultTextStyle setting 28 points,
    // centred, on level 1; complete on every level.
    const boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> defaults =
        TextStyleChain::PresentationDefaults(ListStyle({{1, SetSize28}}).get(), fonts.builder);
    EXPECT_EQ("28", Opt(defaults->GetLevelImpl(0).GetCharPropsImpl().size));
    EXPECT_EQ(1, defaults->GetLevelImpl(0).GetParaPropsImpl().alignment.Get());
    EXPECT_EQ("18", Opt(defaults->GetLevelImpl(4).GetCharPropsImpl().size));
    const boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> none =
        TextStyleChain::PresentationDefaults(nullptr, fonts.builder);
    EXPECT_EQ("18", Opt(none->GetLevelImpl(0).GetCharPropsImpl().size));

    // Master body bold; then the shape: font references give fonts and a
    // colour, the master placeholder's list style 40 points right, the
    // shape's own list style bold off. Each later step wins.
    PZX_TextStyles styles;
    styles.bodyStyle = ListStyle({{1, SetBold}});
    PptMasterSlideTextStyleInfoProviderImpl master;
    master.Init(&styles, fonts.builder);
    // Merged without override: the body style keeps its own bold and takes all it does not say
    // from the presentation defaults, which gives the first expected row below.
    master.Merge(*defaults, false);
    const PptDefShapeTextStyleProviderImpl chooser(*defaults, master);

    PptFontStyleRef masterRef, ownRef;
    PptFonts f1, f2;
    // The two references overlap in the typeface only. The shape's 9 beats the master's 5, the
    // East Asian 6 is left standing because the shape's reference has none, and the ansi slot
    // keeps the 0 of the inherited style: f9/0/6.
    f1.typeface.Set(5);
    f1.eastAsianTypeface.Set(6);
    f2.typeface.Set(9);
    masterRef.fonts.Set(f1);
    ownRef.fonts.Set(f2);
    // The reference stores a plain pointer to the colour, so the shared pointer is kept in a local
    // variable for as long as the levels are computed; a temporary would leave the reference
    // dangling.
    const Spec red = Rgb(0xFF0000);
    ownRef.color = red.get();
    const PptMasterTextStyleInfoProviderImpl masterList(ListStyle({{1, SetSize40Right}}).get(), fonts.builder);
    boost::shared_ptr<PZX_TextListStyle> notBold = ListStyle({{1, SetBold}});
    // Bold is turned to a set false. Just leaving it out would say nothing, and the body style's
    // bold would come through in the last case.
    notBold->levels[1]->members.PrvGet<15>()->get()->members.Put<0>(false);
    const PptMasterTextStyleInfoProviderImpl ownList(notBold.get(), fonts.builder);

    const struct
    {
        const char* name;
        int textType;
        bool refs, masterLs, ownLs;
        const char* expected;
    } cases[] = {
        {"body, nothing more", 1, false, false, false, "b1 i0 u0 s0 sz28 pos0 f0/0/1 colour"},
        {"no placeholder: defaults", 3, false, false, false, "b0 i0 u0 s0 sz28 pos0 f0/0/1 colour"},
        {"font references", 1, true, false, false, "b1 i0 u0 s0 sz28 pos0 f9/0/6 colour"},
        {"master list style", 1, true, true, false, "b1 i0 u0 s0 sz40 pos0 f9/0/6 colour"},
        {"own list style", 1, true, true, true, "b0 i0 u0 s0 sz40 pos0 f9/0/6 colour"},
    };
    for (const auto& c : cases) {
        // A null argument skips its step, so each row adds one source to the row before it. The
        // order of application is style, font references, master's list style, own list style, and
        // a later step overrides an earlier one: the size goes from 28 to 40 at the third step and
        // bold falls to 0 at the last.
        const PptMasterTextStyleInfoProviderImpl levels = TextStyleChain::ShapeLevels(
            chooser.GetTextStyle(c.textType), c.refs ? &masterRef : nullptr, c.refs ? &ownRef : nullptr,
            c.masterLs ? &masterList : nullptr, c.ownLs ? &ownList : nullptr);
        EXPECT_EQ(c.expected, Describe(levels.GetLevelImpl(0).GetCharPropsImpl())) << c.name;
        EXPECT_EQ(c.masterLs ? 2 : 1, levels.GetLevelImpl(0).GetParaPropsImpl().alignment.Get()) << c.name;
    }
    // The inherited style itself is left as it was.
    EXPECT_EQ("28", Opt(master.GetMasterTextStyleImpl(PptMasterSlideTextStyleInfoProvider::Body)
                            ->GetLevelImpl(0)
                            .GetCharPropsImpl()
                            .size));
}

// Paragraph builders for the text table.
struct Para
{
    // Copies of a builder share this paragraph: the pointer is copied, not the content. That keeps
    // the chained calls and the braced lists of the text table cheap, but a change made through
    // one copy is seen through all of them.
    boost::shared_ptr<PZX_TextPara> p{new PZX_TextPara};
    Para& Run(const std::string& text, bool bold = false)
    {
        boost::shared_ptr<PZX_TextRun> r(new PZX_TextRun);
        r->text = Z(text);
        // Bold is set only when asked for. A run without it stays unset and inherits, which
        // differs from a run that says false.
        if (bold)
            r->rPr.members.Put<0>(true);
        p->elements.Append(r);
        return *this;
    }
    // Takes code units as they are, so a test can put a paragraph mark or line break unit inside a
    // run, where the model would hold ordinary text.
    Para& RawRun(const zvstring& text)
    {
        boost::shared_ptr<PZX_TextRun> r(new PZX_TextRun);
        r->text = text;
        p->elements.Append(r);
        return *this;
    }
    Para& Break(bool italic = false)
    {
        boost::shared_ptr<PZX_TextLineBreak> b(new PZX_TextLineBreak);
        if (italic)
            b->rPr.members.Put<2>(true);
        p->elements.Append(b);
        return *this;
    }
    Para& Field(const char* type, const char* text = nullptr)
    {
        boost::shared_ptr<PZX_TextField> f(new PZX_TextField);
        // Type and text are each left untouched when null, which is how the table makes a field
        // without a type and one without any text.
        if (type)
            f->SetType(Z(type));
        if (text)
            f->SetText(Z(text));
        p->elements.Append(f);
        return *this;
    }
    Para& Level(unsigned lvl)
    {
        // The paragraph properties are created only if absent, so this can be chained with the
        // default bold in either order without one call wiping out the other. Numbers above 4 are
        // accepted here and reduced later by the converter.
        if (!p->pPr)
            p->pPr.reset(new PZX_TextParaProps);
        p->pPr->members.Put<6>(PZ_Utils::TextIndentLevel(lvl));
        return *this;
    }
    Para& DefBold()
    {
        if (!p->pPr)
            p->pPr.reset(new PZX_TextParaProps);
        SetBold(*p->pPr);
        return *this;
    }
    Para& EndSize(unsigned sz)
    {
        p->endParaRPr.reset(new PZX_TextCharProps);
        p->endParaRPr->members.Put<9>(sz);
        return *this;
    }
};

// text, then "P" paragraph runs as length@level, "C" character runs as
// length with b (bold), i (italic) or z (a size), "M" meta as kind@pos.
std::string DescribeText(const PptTextInfoProviderImpl& t)
{
    std::string out = S(t.GetPlainText()) + " P";
    uint64_t paraSum = 0, charSum = 0;
    for (const auto& r : t.text.style.paraRuns) {
        out += " " + std::to_string(r->length) + "@" + std::to_string(r->level);
        paraSum += r->length;
    }
    out += " C";
    for (const auto& r : t.text.style.charRuns) {
        out += " " + std::to_string(r->length);
        // Only a true bold or italic is marked; a set false and an unset value both show as
        // nothing, so this description cannot tell them apart.
        if (r->props.bold.IsSet() && r->props.bold.Get())
            out += "b";
        if (r->props.italic.IsSet() && r->props.italic.Get())
            out += "i";
        if (r->props.size.IsSet())
            out += "z" + std::to_string(r->props.size.Get());
        charSum += r->length;
    }
    if (!t.GetMetaText().empty()) {
        out += " M";
        for (const MetaChar& m : t.GetMetaText())
            out += " " + std::to_string(m.kind) + "@" + std::to_string(m.position);
    }
    // The runs cover one unit more than the text, since the last paragraph's closing mark is
    // counted in the runs but not stored. For the text ab both sums are 3. A body without
    // paragraphs has no runs and is left out of the check.
    const uint64_t expected = t.GetPlainText().size() + 1;
    if (!t.text.style.paraRuns.empty() && (paraSum != expected || charSum != expected))
        out += " MISMATCH";
    return out;
}

TEST(TextConversion, BodiesToTextAndRuns)
{
    zvstring withMarks = Z("a");
    // These two units would read as a paragraph end and a line break in the converted text. The
    // converter turns each into a space, keeping the length: the four units remain four, and the
    // single run of 5 covers them and the closing mark.
    withMarks.push_back(0x0D);
    withMarks.push_back(0x0B);
    withMarks.push_back('b');
    // A paragraph's last run also takes its mark: abcd gives 2 and 3. The mark after a trailing
    // break is different, as there both the break and the mark take the end properties, 2z14. A
    // slide number or date becomes one star plus an entry of kind and position, and its stored
    // text is dropped, while an unknown field keeps that text. An empty run stays as a run of
    // length 0 without its own bold.
    const struct
    {
        const char* name;
        std::vector<Para> paras;
        const char* expected;
    } cases[] = {
        {"one run of two", {Para().Run("ab")}, "ab P 3@0 C 3"},
        {"two paragraphs", {Para().Run("a"), Para().Run("b")}, "a|b P 2@0 2@0 C 2 2"},
        {"empty paragraph", {Para().DefBold().EndSize(2000)}, " P 1@0 C 1bz20"},
        {"empty among others", {Para().Run("a"), Para(), Para().Run("b")}, "a||b P 2@0 1@0 2@0 C 2 1 2"},
        {"runs", {Para().Run("ab").Run("cd", true)}, "abcd P 5@0 C 2 3b"},
        {"trailing break takes endParaRPr", {Para().Run("a").Break().EndSize(1400)}, "a/ P 3@0 C 1 2z14"},
        {"break in the middle", {Para().Run("a").Break(true).Run("b").EndSize(1400)}, "a/b P 4@0 C 1 1i 2"},
        {"level 7 is 4", {Para().Run("x").Level(7), Para().Run("y").Level(2)}, "x|y P 2@4 2@2 C 2 2"},
        {"empty run carries the default only", {Para().DefBold().Run("").Run("x")}, "x P 2@0 C 0b 2b"},
        {"empty run keeps no own bold", {Para().Run("", true).Run("x")}, "x P 2@0 C 0 2"},
        {"slide number", {Para().Run("n ").Field("slidenum", "7")}, "n * P 4@0 C 2 2 M 0@2"},
        {"date kinds",
         {Para().Field("datetime").Field("DateTimeFigureOut").Field("datetime5").Field("datetime13")},
         "**** P 5@0 C 1 1 1 2 M 1@0 1@1 5@2 13@3"},
        {"datetime14 and datetime0 stay dates", {Para().Field("datetime14").Field("datetime0")},
         "** P 3@0 C 1 2 M 1@0 1@1"},
        {"other field keeps its text", {Para().Run("T: ").Field("title", "Hello")}, "T: Hello P 9@0 C 3 6"},
        {"field without type keeps its text", {Para().Field(nullptr, "x").Field(nullptr)}, "x P 2@0 C 1 1"},
        {"field without any text", {Para().Field("footer")}, " P 1@0 C 1"},
        {"marks inside a run", {Para().RawRun(withMarks)}, "a  b P 5@0 C 5"},
        {"no paragraphs", {}, " P C"},
    };
    for (const auto& c : cases) {
        Fonts fonts;
        PZX_TextBody body;
        for (const Para& p : c.paras)
            body.paragraphs.Append(p.p);
        PptTextInfoConverter converter(fonts.builder);
        const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
        EXPECT_EQ(c.expected, DescribeText(*text)) << c.name;
        // The converted text has a list style of five levels even though none of these bodies
        // brings one, so Postprocess can go through the levels without testing for a missing
        // style.
        EXPECT_EQ(5, text->listStyle->GetLevelsCount()) << c.name;
    }

    // Flags of the fields.
    Fonts fonts;
    PZX_TextBody body;
    body.paragraphs.Append(Para().Field("slidenum").p);
    PptTextInfoConverter converter(fonts.builder);
    auto text = converter.Convert(body);
    EXPECT_TRUE(text->text.hasSlideNumber);
    EXPECT_FALSE(text->text.hasDateTime);

    // A paragraph of 100,000 characters with a field after it: the runs
    // still cover the text; the field past the 16-bit position stays a space.
    PZX_TextBody big;
    // The first paragraph has 100002 units, then come its mark and one more field, 100004 in all.
    // The fields lie at 100000 and 100003, beyond what a 16-bit position can name, so neither gets
    // an entry.
    big.paragraphs.Append(Para().Run(std::string(100000, 'x')).Field("slidenum").Run("y").p);
    big.paragraphs.Append(Para().Field("slidenum").p);
    text = converter.Convert(big);
    EXPECT_EQ(100004u, text->GetPlainText().size());
    EXPECT_EQ(std::string::npos, DescribeText(*text).find("MISMATCH"));
    EXPECT_TRUE(text->GetMetaText().empty());
}

TEST(TextConversion, FieldTypes)
{
    // Kind 0 needs the whole name slidenum, in any case, so slidenumber is an ordinary field and
    // gives 14. A name with datetime anywhere in it is a date: a number from 1 to 13 after it
    // selects the kind, and anything else, such as 0, 05, 14 or x, falls back to 1.
    const struct
    {
        const char* type;
        int kind;
    } cases[] = {
        {"slidenum", 0}, {"SlideNum", 0}, {"datetime", 1}, {"datetimeFigureOut", 1}, {"datetime1", 1},
        {"datetime5", 5}, {"DATETIME9", 9}, {"datetime10", 10}, {"datetime13", 13}, {"datetime14", 1},
        {"datetime0", 1}, {"datetime05", 1}, {"datetimex", 1}, {"mydatetime", 1}, {"title", 14},
        {"footer", 14}, {"", 14}, {"slidenumber", 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, PptTextInfoConverter::ConvertFieldType(Z(c.type))) << c.type;
    // 0 is the answer for a number outside 1 to 13 and for an empty string alike. ConvertFieldType
    // gives such dates kind 1, since 0 as a kind already means the slide number.
    EXPECT_EQ(0, PptTextInfoConverter::ParseDatetimeFormatNumber(Z("0")));
    EXPECT_EQ(13, PptTextInfoConverter::ParseDatetimeFormatNumber(Z("13")));
    EXPECT_EQ(0, PptTextInfoConverter::ParseDatetimeFormatNumber(Z("14")));
    EXPECT_EQ(0, PptTextInfoConverter::ParseDatetimeFormatNumber(Z("")));
}

TEST(TextConversion, PostprocessWalksRunsByLevel)
{
    Fonts fonts;
    // Levels: 0 at 40 points bold, 1 at 20 points, with a bullet at 1.
    PptMasterTextStyleInfoProviderImpl levels(*ParaPropsConverterUtils::CreateDefStylePair(fonts.builder));
    levels.GetLevelImpl(0).GetCharPropsImpl().size.Set(40);
    levels.GetLevelImpl(0).GetCharPropsImpl().bold.Set(true);
    levels.GetLevelImpl(1).GetCharPropsImpl().size.Set(20);
    levels.GetLevelImpl(1).GetParaPropsImpl().hasBullet.Set(true);
    // A bullet colour object without a colour inside means that the bullet follows the text, which
    // is a different state from no object, where the property is simply unset.
    levels.GetLevelImpl(1).GetParaPropsImpl().bulletColor.reset(new BulletColor);

    PZX_TextBody body;
    Para second;
    second.Run("b").Run("c", true).Level(1);
    // The cast holds because element 0 was appended by Run two calls earlier. The green is on the
    // first run only; the bold second run has no fill of its own.
    static_cast<PZX_TextRun&>(second.p->elements.Get(0)).rPr.members.Put<24>(Solid(Rgb(0x00FF00)));
    body.paragraphs.Append(Para().Run("a").p);
    body.paragraphs.Append(second.p);
    body.paragraphs.Append(Para().Run("d").Level(1).p);
    PZX_NormAutofit fit;
    fit.fontScale.Set(PZ_Utils::TextFontScalePercent(50000));
    body.bodyPr.autofit.reset(new PZX_NormAutofit(fit));
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    text->Postprocess(levels, nullptr);
    // Halving gives 20 from level 0's 40 points and 10 from level 1's 20. The first run is bold
    // through its level, the third through its own property. The runs 2, 1, 2 and 2 add up to 7,
    // one more than the six units of text, so each run has been matched with the level of its own
    // paragraph.
    EXPECT_EQ("a|bc|d P 2@0 3@1 2@1 C 2bz20 1z10 2bz10 2z10", DescribeText(*text));
    // The bullet of the second paragraph follows its first run's colour.
    const std::unique_ptr<PptParaRun> run = text->text.style.paraRuns[1]->CreatePptParaRun();
    EXPECT_EQ(1, run->m_level);
    EXPECT_EQ(3u, run->m_length);
    EXPECT_EQ(0xFF, run->m_properties.m_bulletColour.m_colour.green);
    EXPECT_EQ(PptColor::Explicit, run->m_properties.m_bulletColour.m_index);
    const std::unique_ptr<PptCharRun> chars = text->text.style.charRuns[1]->CreatePptCharRun();
    EXPECT_EQ(10, chars->m_properties.m_size);
    EXPECT_EQ(1u, chars->m_length);

    // Copy and merge of text providers.
    PptTextInfoProviderImpl::PptTextInfoProviderMergeParam withText{true}, without{false};
    // The parameter decides whether the text itself is taken along. A copy without it still
    // carries the autofit, so body settings can be inherited from a placeholder without its words.
    PptTextInfoProviderImpl copy(*text, without);
    EXPECT_TRUE(copy.text.IsNull());
    EXPECT_TRUE(copy.autofit != nullptr);
    copy.Merge(*text, false, withText);
    EXPECT_EQ(S(text->GetPlainText()), S(copy.GetPlainText()));
    PptTextInfoProviderImpl empty;
    // The override here comes from a provider that has no text, and an unset text does not replace
    // a set one, just as with single properties.
    copy.Merge(empty, true, withText);
    EXPECT_EQ(S(text->GetPlainText()), S(copy.GetPlainText()));
}

// Bullets that follow the text, as a master's levels inherit them from the
// presentation defaults: on a master level the level's own colour, in a
// paragraph its first run's colour even though the level was completed
// (its bullet filled in) before; an explicit bullet colour stays.
TEST(TextConversion, BulletsFollowTheirOwnText)
{
    Fonts fonts;
    const boost::shared_ptr<PptMasterTextStylePairImpl> pair = ParaPropsConverterUtils::CreateDefStylePair(fonts.builder);
    // Three levels with three outcomes: level 0 keeps this black and its bullet follows it, level
    // 1 has blue text and a following bullet, level 2 has the same blue text but a green bullet of
    // its own.
    pair->GetCharPropsImpl().color.reset(new PptColorWrapper(*Rgb(0x000000)));
    const PptMasterTextStyleInfoProviderImpl defaults(*pair);
    PptMasterTextStyleInfoProviderImpl levels(*pair);
    levels.GetLevelImpl(1).GetCharPropsImpl().color.reset(new PptColorWrapper(*Rgb(0x4F81BD)));
    levels.GetLevelImpl(2).GetCharPropsImpl().color.reset(new PptColorWrapper(*Rgb(0x4F81BD)));
    levels.GetLevelImpl(2).GetParaPropsImpl().bulletColor.reset(new BulletColor);
    levels.GetLevelImpl(2).GetParaPropsImpl().bulletColor->color.reset(new PptColorWrapper(*Rgb(0x00FF00)));
    for (unsigned i = 0; i < 3; ++i)
        levels.GetLevelImpl(i).GetParaPropsImpl().hasBullet.Set(true);
    // Completing the levels fills in a colour for the bullets that follow the text. The level must
    // still remember that such a colour was derived: the red paragraph below stands on level 0,
    // whose bullet is by now black, and has to come out as FF0000.
    levels.Postprocess(defaults, nullptr);
    const auto bullet = [](const PptParaPropsProviderImpl& p) {
        PptParaProperty record;
        p.FillPptParaProps(record);
        char out[16];
        std::snprintf(out, sizeof out, "%02X%02X%02X", record.m_bulletColour.m_colour.red,
                      record.m_bulletColour.m_colour.green, record.m_bulletColour.m_colour.blue);
        return std::string(out);
    };
    EXPECT_EQ("000000", bullet(levels.GetLevelImpl(0).GetParaPropsImpl()));
    EXPECT_EQ("4F81BD", bullet(levels.GetLevelImpl(1).GetParaPropsImpl()));
    EXPECT_EQ("00FF00", bullet(levels.GetLevelImpl(2).GetParaPropsImpl()));

    PZX_TextBody body;
    // In the first paragraph only the first of two runs is red, and the bullet goes by that one.
    // The second has no colour of its own and ends with its level's blue. The third has red text,
    // yet the explicit green of its level stays.
    Para red, plain, explicitLevel;
    red.Run("red").Run(" more");
    static_cast<PZX_TextRun&>(red.p->elements.Get(0)).rPr.members.Put<24>(Solid(Rgb(0xFF0000)));
    plain.Run("level two").Level(1);
    explicitLevel.Run("own green").Level(2);
    static_cast<PZX_TextRun&>(explicitLevel.p->elements.Get(0)).rPr.members.Put<24>(Solid(Rgb(0xFF0000)));
    body.paragraphs.Append(red.p);
    body.paragraphs.Append(plain.p);
    body.paragraphs.Append(explicitLevel.p);
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    text->Postprocess(levels, nullptr);
    const auto& runs = text->text.style.paraRuns;
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ("FF0000", bullet(runs[0]->props));
    EXPECT_EQ("4F81BD", bullet(runs[1]->props));
    EXPECT_EQ("00FF00", bullet(runs[2]->props));
}

TEST(TextConversion, ClientTextBoxRecords)
{
    Fonts fonts;
    PZX_TextBody body;
    body.paragraphs.Append(Para().Run("Page ").Field("slidenum").p);
    body.paragraphs.Append(Para().Field("datetime5").Run("x", true).Level(2).p);
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    const PptMasterTextStyleInfoProviderImpl levels(*ParaPropsConverterUtils::CreateDefStylePair(fonts.builder));
    text->Postprocess(levels, nullptr);

    PZEngine::GenericObject shape(*new PptEshShape);
    // The last argument is the text type and goes unchanged into the header record. The box's
    // first three records are header, characters and styles; one record per field follows, in the
    // order of the fields, which makes five here.
    PptTextInitializer::AppendClientTextBox(shape, *text, 1);
    ASSERT_EQ(1u, shape.NumChildren());
    const PZEngine::PZ_Object& box = *shape.GetChild(0);
    ASSERT_TRUE(dynamic_cast<const PptEshClientTextBox*>(box.getEshObject()));
    ASSERT_EQ(5u, box.NumChildren());
    const auto* header = dynamic_cast<const PptTextHeaderAtom*>(box.GetChild(0)->getEshObject());
    const auto* chars = dynamic_cast<const PptTextCharsAtom*>(box.GetChild(1)->getEshObject());
    const auto* style = dynamic_cast<const PptStyleTextPropertyAtom*>(box.GetChild(2)->getEshObject());
    const auto* number = dynamic_cast<const PptSlideNumberMCAtom*>(box.GetChild(3)->getEshObject());
    const auto* date = dynamic_cast<const PptDateTimeMCAtom*>(box.GetChild(4)->getEshObject());
    ASSERT_TRUE(header && chars && style && number && date);
    EXPECT_EQ(1, header->m_textType);
    // The text is five letters and a space less the count of none: Page with its space takes 5
    // units, the slide number one, the mark one, the date one and x one, 9 in all. The fields
    // therefore stand at 5 and 7, and the paragraph runs of 7 and 3 cover one unit more than the
    // text.
    EXPECT_EQ(9u, chars->m_text.m_ulCount);
    EXPECT_EQ(9, style->m_textLength);
    ASSERT_EQ(2u, style->getParaRunCount());
    EXPECT_EQ(7u, style->getParaRun(0).m_length);
    EXPECT_EQ(3u, style->getParaRun(1).m_length);
    EXPECT_EQ(2, style->getParaRun(1).m_level);
    ASSERT_EQ(4u, style->getCharRunCount());
    EXPECT_EQ(2u, style->getCharRun(3).m_length);
    EXPECT_EQ(PptCharProperty::Bold, style->getCharRun(3).m_properties.m_style & PptCharProperty::Bold);
    EXPECT_EQ(5, number->m_position);
    EXPECT_EQ(7, date->m_position);
    // The record counts date formats from 0, so datetime5 is written as 4.
    EXPECT_EQ(4u, date->m_formatIndex);

    // A paragraph's own tab stops give the box its ruler, the last record
    // (a .ppt reader takes the stops from it); the text without them has
    // none, as above.
    PZX_TextBody tabbed;
    tabbed.paragraphs.Append(Para().Run("plain").p);
    Para stops;
    stops.Run("Name\tValue");
    stops.p->pPr.reset(new PZX_TextParaProps);
    stops.p->pPr->members.Put<19>({{914400, 0}, {2743200, 2}});
    tabbed.paragraphs.Append(stops.p);
    const boost::shared_ptr<PptTextInfoProviderImpl> tabText = converter.Convert(tabbed);
    tabText->Postprocess(levels, nullptr);
    PZEngine::GenericObject tabShape(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(tabShape, *tabText, 4);
    const PZEngine::PZ_Object& tabBox = *tabShape.GetChild(0);
    ASSERT_EQ(4u, tabBox.NumChildren());
    const auto* ruler = dynamic_cast<const PptTextRulerAtom*>(tabBox.GetChild(3)->getEshObject());
    ASSERT_TRUE(ruler);
    // The mask is compared as a whole: the ruler holds the tab stops and claims nothing else. The
    // stops are those of the second paragraph, although the first one has none.
    EXPECT_EQ(uint32_t(PptTextRulerAtom::TabStopsPresent), ruler->m_mask);
    ASSERT_EQ(2u, ruler->getTabCount());
    EXPECT_EQ(576, ruler->getTab(0)->m_position);
    EXPECT_EQ(0, ruler->getTab(0)->m_type);
    EXPECT_EQ(1728, ruler->getTab(1)->m_position);
    EXPECT_EQ(2, ruler->getTab(1)->m_type);

    // An empty text writes no box.
    PZEngine::GenericObject empty(*new PptEshShape);
    // A provider without text must leave the shape with no children at all, not with a box that
    // has empty records.
    PptTextInitializer::AppendClientTextBox(empty, PptTextInfoProviderImpl(), 4);
    EXPECT_EQ(0u, empty.NumChildren());
}

// What a .ppt holds of a run's capitals and shadow: the characters of a
// cap="all" run are written in capitals (one for one; the record has no
// such property), and an effect list with an outer shadow sets the shadow
// bit; an effect list without one, or none, leaves the text unshadowed.
TEST(TextConversion, CapitalsAndShadowsInTheRecords)
{
    typedef PZX_TextCharProps C;
    Fonts fonts;
    PZX_TextBody body;
    boost::shared_ptr<PZX_TextPara> para(new PZX_TextPara);
    const auto run = [&](const zvstring& text) -> PZX_TextCharProps& {
        boost::shared_ptr<PZX_TextRun> r(new PZX_TextRun);
        r->text = text;
        para->elements.Append(r);
        // The reference stays valid after the local pointer is gone because the paragraph holds
        // the run as well. That is what allows the properties to be set on the value returned by
        // the call.
        return r->rPr;
    };
    run(Z("plain "));
    zvstring accented = Z("ca");
    // The accented letter is appended as a code unit, since the helper does not decode text. It
    // shows that capitals go beyond ASCII and that one unit gives one unit, 0xE9 becoming 0xC9;
    // run lengths and field positions would be wrong if the length changed.
    accented.push_back(0xE9);
    accented += Z("ps 1");
    run(accented).members.Put<11>(C::capsAll);
    run(Z("shadowed")).members.Put<26>(true);
    run(Z("flat")).members.Put<26>(false);
    // Small capitals leave the characters as they are; only the run with full capitals is
    // rewritten.
    run(Z("fine")).members.Put<11>(C::capsSmall);
    body.paragraphs.Append(para);
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    const PptMasterTextStyleInfoProviderImpl levels(*ParaPropsConverterUtils::CreateDefStylePair(fonts.builder));
    text->Postprocess(levels, nullptr);
    PZEngine::GenericObject shape(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(shape, *text, 1);
    ASSERT_EQ(1u, shape.NumChildren());
    const PZEngine::PZ_Object& box = *shape.GetChild(0);
    const auto* chars = dynamic_cast<const PptTextCharsAtom*>(box.GetChild(1)->getEshObject());
    const auto* style = dynamic_cast<const PptStyleTextPropertyAtom*>(box.GetChild(2)->getEshObject());
    ASSERT_TRUE(chars && style);
    // The string is built from the buffer and its count, without relying on a terminating zero.
    std::u16string written(chars->m_text.m_pBuffer, chars->m_text.m_pBuffer + chars->m_text.m_ulCount);
    EXPECT_EQ(u"plain CA\u00c9PS 1shadowedflatfine", written);
    ASSERT_EQ(5u, style->getCharRunCount());
    const bool shadowed[] = {false, false, true, false, false};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(shadowed[i], (style->getCharRun(i).m_properties.m_style & PptCharProperty::Shadowed) != 0) << i;
}

// Automatic numbering reaches the records as a .ppt shape carries it: each
// numbered paragraph's character runs name a numbering style (style bits 10
// to 13) of the shape's client data, under a "___PPT9" tag; style 0 is
// plain, equal schemes with equal first numbers share one style, and a
// numbering the master's level gives is taken unless the paragraph names
// another bullet.
TEST(TextConversion, AutomaticNumberingStyles)
{
    typedef PZX_TextAutonumberBullet A;
    auto ascii = [](const CsString& text) {
        std::string out;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            out += static_cast<char>(text.m_pBuffer[i]);
        return out;
    };
    // The builder comes by value but shares its paragraph, so the bullet ends up in the caller's
    // paragraph. Existing properties are kept, as the sub-item has already been given its level. A
    // start of 0 leaves the first number unset.
    auto numbered = [](Para para, A::TextAutonumberScheme type, unsigned start) {
        boost::shared_ptr<A> bullet(new A);
        bullet->type = type;
        if (start)
            bullet->startAt.Set(PZ_Utils::TextBulletStartAt(start));
        if (!para.p->pPr)
            para.p->pPr.reset(new PZX_TextParaProps);
        para.p->pPr->members.Put<11>(boost::shared_ptr<PZX_TextBulletChoice>(bullet));
        return para.p;
    };
    Fonts fonts;
    PZX_TextBody body;
    body.paragraphs.Append(numbered(Para().Run("one ").Run("x", true), A::arabicPeriod, 0));
    body.paragraphs.Append(numbered(Para().Run("two"), A::arabicPeriod, 0));
    Para plain;
    plain.Run("none");
    plain.p->pPr.reset(new PZX_TextParaProps);
    plain.p->pPr->members.Put<11>(boost::shared_ptr<PZX_TextBulletChoice>(new PZX_TextNoBullet));
    body.paragraphs.Append(plain.p);
    body.paragraphs.Append(numbered(Para().Run("sub").Level(1), A::romanLcParenR, 3));
    body.paragraphs.Append(numbered(Para().Run("thai"), A::thaiNumPeriod, 0));
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    const PptMasterTextStyleInfoProviderImpl levels(*ParaPropsConverterUtils::CreateDefStylePair(fonts.builder));
    text->Postprocess(levels, nullptr);

    PZEngine::GenericObject shape(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(shape, *text, 1);
    ASSERT_EQ(2u, shape.NumChildren());
    const auto* style =
        dynamic_cast<const PptStyleTextPropertyAtom*>(shape.GetChild(1)->GetChild(2)->getEshObject());
    ASSERT_TRUE(style);
    std::string bits;
    // The shift by 10 drops the ordinary flags, bold among them, and leaves the number of the
    // numbering style. The comparison would also fail if a bit above the four used were set. Both
    // runs of the first paragraph must name the style, not just the first run.
    for (uint32_t i = 0; i < style->getCharRunCount(); ++i)
        bits += std::to_string(style->getCharRun(i).m_properties.m_style >> 10);
    EXPECT_EQ("111021", bits); // "one ", "x", "two", "none", "sub", "thai" (Arabic, as the first)
    EXPECT_EQ(PptCharProperty::Bold, style->getCharRun(1).m_properties.m_style & PptCharProperty::Bold);

    // The client data stands before the text box, as in a .ppt shape.
    const PZEngine::PZ_Object& data = *shape.GetChild(0);
    ASSERT_TRUE(dynamic_cast<const PptEshClientData*>(data.getEshObject()));
    ASSERT_EQ(1u, data.NumChildren());
    // The tag sits one container below the client data and has two children: its name first, then
    // the data with the list of numbering styles.
    const PZEngine::PZ_Object& tag = *data.GetChild(0)->GetChild(0);
    ASSERT_EQ(2u, tag.NumChildren());
    const auto* name = dynamic_cast<const PptCString*>(tag.GetChild(0)->getEshObject());
    ASSERT_TRUE(name);
    EXPECT_EQ("___PPT9", ascii(name->m_text));
    const auto* styles = dynamic_cast<const PptTxBulletStyleAtom*>(tag.GetChild(1)->GetChild(0)->getEshObject());
    ASSERT_TRUE(styles);
    // Five paragraphs need three styles: the plain one at 0, Arabic with a period at 1, which the
    // first, second and Thai paragraphs share, and lower-case Roman with a parenthesis starting at
    // 3. The paragraph without a bullet uses style 0 and adds none.
    ASSERT_EQ(3u, styles->getBulletStyleCount());
    EXPECT_EQ(0, styles->getBulletStyle(0)->m_mask);
    const std::vector<std::string> numbers = {"1.", "2.", "iii)", "1."};
    const int indices[] = {1, 1, 2, 1};
    for (size_t i = 0; i < numbers.size(); ++i) {
        CsString out;
        // The second argument counts on from the style's first number: style 1 gives 1. at offset
        // 0 and 2. at offset 1, and style 2, starting at 3, gives iii) at offset 0.
        styles->getBulletStyle(uint32_t(indices[i]))->getListBulletString(int16_t(i == 1 ? 1 : 0), out);
        EXPECT_EQ(numbers[i], ascii(out)) << i;
    }

    // A shape's placeholder client data takes the tag beside its atoms; text
    // without numbering adds none.
    PZEngine::GenericObject placeholder(*new PptEshShape);
    // With client data already present, the tag goes into it and no second one is made: the shape
    // still ends with two children, the client data and the text box.
    placeholder.AppendChild(*new PZEngine::GenericObject(*new PptEshClientData));
    PptTextInitializer::AppendClientTextBox(placeholder, *text, 1);
    ASSERT_EQ(2u, placeholder.NumChildren());
    EXPECT_EQ(1u, placeholder.GetChild(0)->NumChildren());
    PZX_TextBody unnumbered;
    unnumbered.paragraphs.Append(Para().Run("a").p);
    PZEngine::GenericObject bare(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(bare, *converter.Convert(unnumbered), 1);
    EXPECT_EQ(1u, bare.NumChildren());
}

// Runs with a click hyperlink become the records a .ppt text holds for a
// link: after the text's own records, per link an interactive-info
// container whose action is a URL hyperlink, then the range it covers.
// Neighbouring runs of one target make one link; another target, or the
// same one after a gap, starts a new one.
TEST(TextConversion, HyperlinksAsLinkRecords)
{
    auto linked = [](Para& para, const char* text, const char* target) {
        boost::shared_ptr<PZX_TextRun> r(new PZX_TextRun);
        r->text = Z(text);
        r->rPr.hyperlink = Z(target);
        para.p->elements.Append(r);
    };
    Fonts fonts;
    PZX_TextBody body;
    Para first;
    first.Run("Visit ");
    linked(first, "site", "https://example.org/");
    first.Run(" now");
    body.paragraphs.Append(first.p);
    Para second;
    linked(second, "x", "mailto:a@example.org");
    linked(second, "y", "mailto:a@example.org");
    linked(second, "z", "https://example.org/");
    body.paragraphs.Append(second.p);
    PptTextInfoConverter converter(fonts.builder);
    const boost::shared_ptr<PptTextInfoProviderImpl> text = converter.Convert(body);
    const PptMasterTextStyleInfoProviderImpl levels(*ParaPropsConverterUtils::CreateDefStylePair(fonts.builder));
    text->Postprocess(levels, nullptr);

    PZEngine::GenericObject shape(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(shape, *text, 1);
    ASSERT_EQ(1u, shape.NumChildren());
    const PZEngine::PZ_Object& box = *shape.GetChild(0);
    ASSERT_EQ(9u, box.NumChildren());
    // Begin is included and end is not. The first link covers units 6 to 9; the paragraph mark
    // stands at 14, so the second paragraph starts at 15. There x and y share a target and become
    // one range from 15 to 17, and z starts another at 17.
    const std::pair<int32_t, int32_t> ranges[] = {{6, 10}, {15, 17}, {17, 18}};
    for (uint32_t k = 0; k < 3; ++k) {
        // Three text records come first, so link k has its container at 3 + 2k and its range
        // directly after it. Three links make nine children.
        const PZEngine::PZ_Object& container = *box.GetChild(3 + 2 * k);
        EXPECT_EQ(0x0FF2, container.GetShapeType()) << k;
        ASSERT_EQ(1u, container.NumChildren()) << k;
        const auto* action = dynamic_cast<const PptInteractiveInfoAtom*>(container.GetChild(0)->getEshObject());
        ASSERT_TRUE(action) << k;
        EXPECT_EQ(4u, action->m_action) << k;
        EXPECT_EQ(8u, action->m_hyperlinkType) << k;
        const auto* range = dynamic_cast<const PptTxInteracInfoAtom*>(box.GetChild(4 + 2 * k)->getEshObject());
        ASSERT_TRUE(range) << k;
        EXPECT_EQ(ranges[k].first, range->m_begin) << k;
        EXPECT_EQ(ranges[k].second, range->m_end) << k;
    }

    // Given the presentation, each target gets one hyperlink entry, its id
    // the next external-object id, in the document's external-object list
    // (which a .ppt save writes).
    PZEngine::PZ_Presentation presentation;
    // The document object has to be set before the text is written, because the list of external
    // objects is looked up and extended under it. Starting the ids at 5 shows that they are taken
    // from the presentation's counter.
    presentation.SetDocument(new PZEngine::GenericObject(*new PptContainer(1000)));
    presentation.GetExObjList().SetNextID(5);
    PZEngine::GenericObject entered(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(entered, *text, 1, &presentation);
    // The third link repeats the first one's target and gets 5 again without drawing a new id. Two
    // targets therefore move the counter from 5 to 7 and leave two entries in the table.
    const uint32_t ids[] = {5, 6, 5};
    for (uint32_t k = 0; k < 3; ++k) {
        const auto* action = dynamic_cast<const PptInteractiveInfoAtom*>(
            entered.GetChild(0)->GetChild(3 + 2 * k)->GetChild(0)->getEshObject());
        ASSERT_TRUE(action) << k;
        EXPECT_EQ(ids[k], action->m_hyperlinkIdRef) << k;
    }
    EXPECT_EQ(7u, presentation.GetExObjList().GetNextID());
    ASSERT_EQ(2u, presentation.UrlTable().size());
    CsString mail;
    mail.append("mailto:a@example.org");
    EXPECT_TRUE(presentation.UrlTable()[6].m_second == mail);
    const PZEngine::PZ_Object* list = presentation.GetDocument()->GetChildByType(0x0409);
    ASSERT_NE(nullptr, list);
    // One child stands before the hyperlinks, so their entries begin at index 1. They follow in
    // the order in which the ids were given, 5 and then 6.
    ASSERT_EQ(3u, list->NumChildren());
    for (uint32_t k = 0; k < 2; ++k) {
        const PZEngine::PZ_Object& link = *list->GetChild(1 + k);
        EXPECT_EQ(0x0FD7, link.GetShapeType()) << k;
        ASSERT_EQ(3u, link.NumChildren()) << k;
        const auto* atom = dynamic_cast<const PptExHyperlinkAtom*>(link.GetChild(0)->getEshObject());
        ASSERT_TRUE(atom) << k;
        EXPECT_EQ(int32_t(5 + k), atom->m_hyperlinkId) << k;
    }

    // A text without links writes none.
    PZX_TextBody plain;
    plain.paragraphs.Append(Para().Run("a").p);
    PZEngine::GenericObject bare(*new PptEshShape);
    PptTextInitializer::AppendClientTextBox(bare, *converter.Convert(plain), 1);
    ASSERT_EQ(1u, bare.NumChildren());
    // Header, characters and styles alone: with no links the box ends after the text's own three
    // records.
    EXPECT_EQ(3u, bare.GetChild(0)->NumChildren());
}

} // namespace text_conversion_test
