/*
 * Carries character formatting from the presentation model to the record form of a .ppt. Convert
 * reads the properties given at one level into a provider, Merge lays levels over each other,
 * Postprocess adds the inherited values, resolves colours and applies the autofit scale, and
 * FillPptCharProps writes the result into a PptCharProperty. Throughout, a value that is not set
 * differs from one set to false or zero: only the unset one lets another level show through, and
 * only set ones reach the record.
 */
#include "openxml/pptx/convert/CharPropsConverter.h"

#include "formats/powerpoint/PptCharProperty.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_TextCharProps;

namespace {

// An unset source never clears the target, even with override.
template <class T>
void mergeCharValue(PZ_Utils::OptionalImpl<T>& target, const PZ_Utils::OptionalImpl<T>& source, bool override)
{
    if (source.IsSet() && (override || !target.IsSet()))
        target = source;
}

// Postprocess resolves a colour in place, so providers must not share a wrapper; each copy gets
// its own.
boost::shared_ptr<PptColorWrapper> copyCharColor(const boost::shared_ptr<PptColorWrapper>& color)
{
    return color ? boost::shared_ptr<PptColorWrapper>(new PptColorWrapper(*color))
                 : boost::shared_ptr<PptColorWrapper>();
}

// A font member counts only when it holds a font.
template <int N>
PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> charFontMember(const PZX_TextCharProps& props)
{
    const boost::shared_ptr<PZX_Engine::PZX_TextFont>* font = props.members.PrvGet<N>();
    return PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont>(font && *font ? font->get() : nullptr);
}

// Fetches the font scale of an autofit choice. The starting value 100000 is 100 percent, and it
// stands for every kind but a normal autofit that gives a scale.
class CharFontScaleVisitor : public PZX_Engine::PZX_TextAutofitChoiceConstVisitor
{
public:
    void visit(const PZX_Engine::PZX_NoAutofit&) override {}
    void visit(const PZX_Engine::PZX_NormAutofit& fit) override
    {
        if (fit.fontScale.IsSet())
            scale = fit.fontScale.Get().Get();
    }
    void visit(const PZX_Engine::PZX_SpAutofit&) override {}
    unsigned int scale = 100000;
};

} // namespace

PptCharPropsProviderImpl::PptCharPropsProviderImpl() = default;
PptCharPropsProviderImpl::~PptCharPropsProviderImpl() = default;

// Goes through the assignment, so the member list is kept in one place. A new member has to be
// added there, and also to Merge and FillPptCharProps if it is to be inherited and written.
PptCharPropsProviderImpl::PptCharPropsProviderImpl(const PptCharPropsProviderImpl& other) : PptCharPropsProvider()
{
    *this = other;
}

PptCharPropsProviderImpl& PptCharPropsProviderImpl::operator=(const PptCharPropsProviderImpl& other)
{
    if (this == &other)
        return *this;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    shadow = other.shadow;
    strike = other.strike;
    condensed = other.condensed;
    emboss = other.emboss;
    resetNumbering = other.resetNumbering;
    enablingNumbering1 = other.enablingNumbering1;
    enablingNumbering2 = other.enablingNumbering2;
    allCaps = other.allCaps;
    heavyUnderline = other.heavyUnderline;
    symbolTypeface = other.symbolTypeface;
    size = other.size;
    position = other.position;
    fonts = other.fonts;
    color = copyCharColor(other.color);
    underlineColor = copyCharColor(other.underlineColor);
    // Travels with the size: without it, a copy of a reduced size would be reduced again by the
    // next Postprocess.
    scaled = other.scaled;
    return *this;
}

// Writes only what is set; whatever else props already holds stays as it was.
void PptCharPropsProviderImpl::FillPptCharProps(PptCharProperty& props) const
{
    if (bold.IsSet())
        props.setBold(bold.Get());
    if (italic.IsSet())
        props.setItalic(italic.Get());
    if (underline.IsSet())
        props.setUnderline(underline.Get());
    if (shadow.IsSet())
        props.setShadowed(shadow.Get());
    if (strike.IsSet())
        props.setExtended(strike.Get());
    if (condensed.IsSet())
        props.setCondensed(condensed.Get());
    if (emboss.IsSet())
        props.setEmbossed(emboss.Get());
    if (resetNumbering.IsSet())
        props.setResetNumbering(resetNumbering.Get());
    if (enablingNumbering1.IsSet())
        props.setEnablingNumbering1(enablingNumbering1.Get());
    if (enablingNumbering2.IsSet())
        props.setEnablingNumbering2(enablingNumbering2.Get());
    if (allCaps.IsSet())
        props.setAllCaps(allCaps.Get());
    if (heavyUnderline.IsSet())
        props.setHeavyUnderline(heavyUnderline.Get());
    if (underlineColor)
        props.setUnderlineColour(underlineColor->GetColor());
    // Stores the value and raises its mask bit together, since the bit is what marks the field as
    // defined. The cast keeps the 16 bits, so a short of -1 is stored as 65535.
    const auto put = [&props](const PZ_Utils::OptionalImpl<short>& value, uint16_t& field, uint16_t bit) {
        if (!value.IsSet())
            return;
        field = static_cast<uint16_t>(value.Get());
        props.m_attributeMask = static_cast<uint16_t>(props.m_attributeMask | bit);
    };
    put(symbolTypeface, props.m_symbolFont, PptCharProperty::SymbolFontDefined);
    put(fonts.ansiTypeface, props.m_ansiFont, PptCharProperty::AnsiFontDefined);
    put(fonts.typeface, props.m_font, PptCharProperty::FontDefined);
    put(fonts.eastAsianTypeface, props.m_eastAsianFont, PptCharProperty::EastAsianFontDefined);
    put(size, props.m_size, PptCharProperty::SizeDefined);
    if (position.IsSet()) {
        props.m_position = position.Get();
        props.m_attributeMask = static_cast<uint16_t>(props.m_attributeMask | PptCharProperty::PositionDefined);
    }
    if (color) {
        props.m_colour.m_colour = color->GetColor();
        // The index marks the colour as given directly, so it has to be set along with the value.
        props.m_colour.m_index = PptColor::Explicit;
        props.m_attributeMask = static_cast<uint16_t>(props.m_attributeMask | PptCharProperty::ColourDefined);
    }
}

// Starts from a fresh record, so its defined fields are those this provider sets. The caller owns
// the result.
std::unique_ptr<PptCharProperty> PptCharPropsProviderImpl::CreatePptCharProps() const
{
    std::unique_ptr<PptCharProperty> props(new PptCharProperty);
    FillPptCharProps(*props);
    return props;
}

// With a size of 24 here and 18 in other, override false keeps 24 and override true gives 18. If
// this size is unset, both give 18.
void PptCharPropsProviderImpl::Merge(const PptCharPropsProviderImpl& other, bool override)
{
    mergeCharValue(bold, other.bold, override);
    mergeCharValue(italic, other.italic, override);
    mergeCharValue(underline, other.underline, override);
    mergeCharValue(shadow, other.shadow, override);
    mergeCharValue(strike, other.strike, override);
    mergeCharValue(condensed, other.condensed, override);
    mergeCharValue(emboss, other.emboss, override);
    mergeCharValue(resetNumbering, other.resetNumbering, override);
    mergeCharValue(enablingNumbering1, other.enablingNumbering1, override);
    mergeCharValue(enablingNumbering2, other.enablingNumbering2, override);
    mergeCharValue(allCaps, other.allCaps, override);
    mergeCharValue(heavyUnderline, other.heavyUnderline, override);
    mergeCharValue(symbolTypeface, other.symbolTypeface, override);
    fonts.Merge(other.fonts, override);
    mergeCharValue(size, other.size, override);
    mergeCharValue(position, other.position, override);
    if (other.color && (override || !color))
        color = copyCharColor(other.color);
    if (other.underlineColor && (override || !underlineColor))
        underlineColor = copyCharColor(other.underlineColor);
}

void PptCharPropsProviderImpl::Merge(const PptFontStyleRef& ref, bool override)
{
    if (ref.fonts.IsSet())
        fonts.Merge(ref.fonts.Get(), override);
    if (ref.color) {
        // The colour is merged by the wrapper's own rule instead of being replaced, so an empty
        // wrapper is needed first. It also keeps this provider from sharing the reference's
        // object.
        if (!color)
            color.reset(new PptColorWrapper);
        color->Merge(*ref.color, override);
    }
}

// Each PrvGet returns null for a property that is not given; the matching field is then left
// alone, so a later Merge can still fill it from another level.
void CharPropsConverterUtils::Convert(const PZX_TextCharProps& props, PptFontInfoProviderBuilder& fontBuilder,
                                      PptCharPropsProviderImpl& provider)
{
    PptFonts fonts;
    // By the parameter order of ConvertFonts, the members are latin 21, ea 20, cs 19 and sym 22.
    ConvertFonts(fonts, charFontMember<21>(props), charFontMember<20>(props), charFontMember<19>(props), charFontMember<22>(props),
                 fontBuilder);
    // Replaces the provider's fonts as a whole, including any set before this call.
    provider.fonts = fonts;

    // At full scale this only turns hundredths of a point into whole points: 1800 gives 18, and
    // 1050 gives 10 because the half is cut off.
    if (const PZ_Utils::TextFontSize* sz = props.members.PrvGet<9>())
        provider.size.Set(static_cast<short>(ConvertFontSize(*sz, TextScale(100000))));
    if (const bool* b = props.members.PrvGet<0>())
        provider.bold.Set(*b);
    if (const bool* i = props.members.PrvGet<2>())
        provider.italic.Set(*i);
    // An explicit "none" sets both flags to false, which stops an inherited underline from showing
    // through. The heavy styles set both to true, and the remaining ones give a plain underline.
    if (const PZX_TextCharProps::TextUnderlineType* u = props.members.PrvGet<14>()) {
        provider.underline.Set(*u != PZX_TextCharProps::uNone);
        provider.heavyUnderline.Set(*u == PZX_TextCharProps::heavy || *u == PZX_TextCharProps::dottedHeavy ||
                                    *u == PZX_TextCharProps::dashHeavy || *u == PZX_TextCharProps::dashLongHeavy ||
                                    *u == PZX_TextCharProps::dotDashHeavy ||
                                    *u == PZX_TextCharProps::dotDotDashHeavy || *u == PZX_TextCharProps::wavyHeavy);
    }
    // Any other caps value is stored as false, which counts as set and blocks inherited capitals.
    if (const PZX_TextCharProps::TextCapsType* cap = props.members.PrvGet<11>())
        provider.allCaps.Set(*cap == PZX_TextCharProps::capsAll);
    if (const PZX_TextCharProps::TextStrikeType* s = props.members.PrvGet<17>())
        provider.strike.Set(*s == PZX_TextCharProps::sngStrike);
    // An effect list with an outer shadow: the text is shadowed, which a
    // .ppt's character properties hold (its offset, colour and blur they
    // do not).
    if (const bool* shadow = props.members.PrvGet<26>())
        provider.shadow.Set(*shadow);
    // Thousandths of a percent become whole percents: 30000 gives 30 and -25000 gives -25. A
    // quotient such as 40000 is cut to 32767 instead of wrapping to a negative position in the
    // cast.
    if (const int* baseline = props.members.PrvGet<10>()) {
        // The reader does not limit the baseline: keep the quotient inside
        // the record's 16-bit field.
        int value = *baseline / 1000;
        if (value > 32767)
            value = 32767;
        if (value < -32768)
            value = -32768;
        provider.position.Set(static_cast<short>(value));
    }
    const boost::shared_ptr<PZX_Engine::PZX_FillProperty>* fill = props.members.PrvGet<24>();
    if (fill && *fill) {
        const boost::shared_ptr<PZX_Engine::PZX_ColorSpec> colour = PZX_Engine::PZX_FillProperty::GetColor(**fill);
        // A fill that yields no colour leaves the field unset, so the inherited colour remains.
        if (colour)
            provider.color.reset(new PptColorWrapper(*colour));
    }
    const boost::shared_ptr<PZX_Engine::PZX_FillProperty>* underlineFill = props.members.PrvGet<25>();
    if (underlineFill && *underlineFill) {
        const boost::shared_ptr<PZX_Engine::PZX_ColorSpec> colour =
            PZX_Engine::PZX_FillProperty::GetColor(**underlineFill);
        if (colour)
            provider.underlineColor.reset(new PptColorWrapper(*colour));
    }
}

// The .ppt side has one slot for East Asian text, so the complex script font is used only when ea
// is missing or names nothing. The symbol font is accepted but not used.
void CharPropsConverterUtils::ConvertFonts(PptFonts& fonts, PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> latin,
                                           PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> ea,
                                           PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> cs,
                                           PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextFont> /*sym*/,
                                           PptFontInfoProviderBuilder& fontBuilder)
{
    // A theme font the page's theme leaves empty sets nothing: the level
    // below (and last the default text style) gives the font.
    if (latin && fontBuilder.Names(*latin))
        fonts.typeface.Set(static_cast<short>(fontBuilder.Build(*latin)));
    if (ea && fontBuilder.Names(*ea))
        fonts.eastAsianTypeface.Set(static_cast<short>(fontBuilder.Build(*ea)));
    else if (cs && fontBuilder.Names(*cs))
        fonts.eastAsianTypeface.Set(static_cast<short>(fontBuilder.Build(*cs)));
    // Follows the latin font, so the two are either both given here or both left to inheritance.
    if (fonts.typeface.IsSet())
        fonts.ansiTypeface = fonts.typeface;
}

void CharPropsConverterUtils::ConvertFontCollection(PptFonts& fonts, const PZX_Engine::PZX_FontCollection& collection,
                                                    PptFontInfoProviderBuilder& fontBuilder)
{
    // The addresses of the members are never null, so here only Names decides whether a font
    // counts. A collection passes no symbol font.
    ConvertFonts(fonts, &collection.latin, &collection.ea, &collection.cs, nullptr, fontBuilder);
}

// Hundredths of a point times thousandths of a percent, divided by 10000000, gives whole points,
// rounded down: 1800 at 62500 is 11.25, so 11. The product needs 64 bits, since 400000 times
// 100000 is 40000000000.
unsigned int CharPropsConverterUtils::ConvertFontSize(PZ_Utils::TextFontSize size, TextScale scale)
{
    return static_cast<unsigned int>(uint64_t(size.Get()) * uint64_t(scale.Get()) / 10000000u);
}

// No autofit at all counts as 100 percent.
CharPropsConverterUtils::TextScale CharPropsConverterUtils::GetTextScale(
    PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    CharFontScaleVisitor visitor;
    if (autofit)
        autofit->accept(visitor);
    return TextScale(visitor.scale);
}

// The merge comes first, so that inherited colours are resolved and an inherited size is checked
// and scaled like the target's own. Values the target already has win over inherited ones.
void CharPropsConverterUtils::Postprocess(PptCharPropsProviderImpl& target, const PptCharPropsProviderImpl& inherited,
                                          PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors,
                                          PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    target.Merge(inherited, false);
    if (target.color)
        target.color->Postprocess(colors);
    if (target.underlineColor)
        target.underlineColor->Postprocess(colors);
    if (target.size.IsSet() && !target.scaled) {
        const int hundredths = int(target.size.Get()) * 100;
        // Accepts 1 to 4000 points; a size of 0 or 4001 throws. The check runs even when the scale
        // is 100 percent, and by then the target has already been merged and its colours resolved.
        if (hundredths < 100 || hundredths > 400000)
            throw CsException(1004);
        const TextScale scale = GetTextScale(autofit);
        // At full scale the flag stays false, so a later call with a reducing autofit can still
        // scale the size.
        if (scale.Get() != 100000) {
            // Scaled once only: a provider postprocessed again keeps its
            // size, and a tiny size stays a valid one.
            unsigned int points = ConvertFontSize(PZ_Utils::TextFontSize(unsigned(hundredths)), scale);
            // One point at 50 percent comes out as 0 after rounding down and is raised to 1, which
            // the range check above would accept.
            if (points < 1)
                points = 1;
            target.size.Set(static_cast<short>(points));
            target.scaled = true;
        }
    }
}

// The values to fall back on when no level gives any. The flags are set to false explicitly, so
// they reach the record as defined; allCaps, heavyUnderline, the text fonts and both colours stay
// unset. Each call makes a new object, so a caller may change its own.
boost::shared_ptr<PptCharPropsProviderImpl> CharPropsConverterUtils::CreateDefPptCharProps()
{
    boost::shared_ptr<PptCharPropsProviderImpl> p(new PptCharPropsProviderImpl);
    for (PZ_Utils::OptionalImpl<bool>* flag :
         {&p->bold, &p->italic, &p->underline, &p->shadow, &p->strike, &p->condensed, &p->emboss, &p->resetNumbering,
          &p->enablingNumbering1, &p->enablingNumbering2})
        flag->Set(false);
    p->symbolTypeface.Set(0);
    // The model's default size (PZX_TextCharProps::GetDefaultFontSize).
    p->size.Set(18);
    p->position.Set(0);
    return p;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
