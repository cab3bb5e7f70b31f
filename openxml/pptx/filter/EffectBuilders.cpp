/*
 * Turns the effect elements of a blip, and the outer shadow of an effect list, into model objects.
 * For most effects the getter makes the object at the start tag, puts it into the shared container
 * under a fixed slot number and returns a builder that writes the attributes through a reference.
 * Flags go in as true with a null builder, so their content is skipped. clrRepl and duotone
 * instead fill their slot in FinishChildren, once their colours are known. Range checks sit in the
 * attribute setters, required-field checks in the finish calls.
 */
#include "openxml/pptx/filter/EffectBuilders.h"

#include <algorithm>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

// A fraction in thousandths of a percent, 0..100000; a negative value
// compares as a huge unsigned one.
uint32_t Fraction(int value)
{
    // One comparison covers both ends: -1 becomes 4294967295 and is refused, while 0 and 100000
    // pass.
    if (static_cast<unsigned int>(value) > 100000u)
        PptxTypesRangeChecker::Error();
    return static_cast<uint32_t>(value);
}

// A signed fraction in thousandths of a percent, held to -100000..100000:
// lum was once skipped whole, so a value past its range loads as its end
// rather than failing the package.
int32_t SignedFraction(int value)
{
    // 150000 loads as 100000 and -250000 as -100000; values between the ends are unchanged.
    return static_cast<int32_t>(std::max(-100000, std::min(100000, value)));
}

} // namespace

void CT_LuminanceEffect_Builder::set_bright_Attribute(int value)
{
    m_effect.bright = SignedFraction(value);
}

void CT_LuminanceEffect_Builder::set_contrast_Attribute(int value)
{
    m_effect.contrast = SignedFraction(value);
}

template <class I>
void CT_BiLevelEffect_Builder<I>::set_thresh_Attribute(int value)
{
    // Marks the single required field, which FinishAttributes looks for; without the mark a
    // present thresh would count as missing.
    SetValidField(0);
    m_effect.thresh = Fraction(value);
}

// The setter's body is in this source file, so each interface the template is used with needs its
// own instantiation here, or other sources could not link to it.
template class CT_BiLevelEffect_Builder<DM::iCT_AlphaBiLevelEffect_Builder>;
template class CT_BiLevelEffect_Builder<DM::iCT_BiLevelEffect_Builder>;

void CT_AlphaReplaceEffect_Builder::set_a_Attribute(int value)
{
    SetValidField(0);
    m_effect.a = Fraction(value);
}

void CT_AlphaModulateFixedEffect_Builder::set_amt_Attribute(int value)
{
    // Unlike Fraction there is no upper limit: 150000 is kept as it is.
    if (value < 0)
        PptxTypesRangeChecker::Error();
    m_effect.amt = static_cast<uint32_t>(value);
}

void CT_BlurEffect_Builder::set_rad_Attribute(int value)
{
    if (value < 0)
        PptxTypesRangeChecker::Error();
    m_effect.rad = static_cast<uint64_t>(value);
}

DM::iCT_Color_Builder* CT_ColorChangeEffect_Builder::GetclrFromBuilder()
{
    SetValidField(0);
    // The setter object is a member bound to m_from, so the colour builder delivers into this
    // builder and not straight into the effect.
    return new CT_Color_Builder(&m_fromSetter);
}

DM::iCT_Color_Builder* CT_ColorChangeEffect_Builder::GetclrToBuilder()
{
    SetValidField(1);
    return new CT_Color_Builder(&m_toSetter);
}

void CT_ColorChangeEffect_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // Validation comes first, so a missing clrFrom or clrTo is reported before either colour is
    // copied. The effect itself has been in the container since its start tag.
    ValidateRequiredFields();
    m_effect.clrFrom = m_from;
    m_effect.clrTo = m_to;
}

void CT_ColorReplaceEffect_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_container.effects.Put<9>(TakeColor());
}

template <class I>
DM::iCT_AlphaBiLevelEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaBiLevelBuilder()
{
    // The builder gets a plain reference, so the container's pointer has to keep the effect alive
    // after this local one is gone. The same holds for the other getters that put an effect in at
    // its start.
    boost::shared_ptr<PZX_BiLevelEffect> effect(new PZX_BiLevelEffect);
    m_container.effects.template Put<0>(effect);
    return new CT_BiLevelEffect_Builder<DM::iCT_AlphaBiLevelEffect_Builder>(*effect);
}

template <class I>
DM::iCT_AlphaCeilingEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaCeilingBuilder()
{
    m_container.effects.template Put<1>(true);
    return nullptr;
}

template <class I>
DM::iCT_AlphaFloorEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaFloorBuilder()
{
    m_container.effects.template Put<2>(true);
    return nullptr;
}

template <class I>
DM::iCT_AlphaInverseEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaInvBuilder()
{
    // Nothing is put into the container, yet a builder is returned: a null one would skip the
    // colour without checking it.
    return new CT_AlphaInverseEffect_Builder;
}

template <class I>
DM::iCT_AlphaModulateFixedEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaModFixBuilder()
{
    boost::shared_ptr<PZX_AlphaModulateFixedEffect> effect(new PZX_AlphaModulateFixedEffect);
    m_container.effects.template Put<4>(effect);
    return new CT_AlphaModulateFixedEffect_Builder(*effect);
}

template <class I>
DM::iCT_AlphaReplaceEffect_Builder* BaseEffectContainer_Builder<I>::GetalphaReplBuilder()
{
    boost::shared_ptr<PZX_AlphaReplaceEffect> effect(new PZX_AlphaReplaceEffect);
    m_container.effects.template Put<5>(effect);
    return new CT_AlphaReplaceEffect_Builder(*effect);
}

template <class I>
DM::iCT_BiLevelEffect_Builder* BaseEffectContainer_Builder<I>::GetbiLevelBuilder()
{
    boost::shared_ptr<PZX_BiLevelEffect> effect(new PZX_BiLevelEffect);
    m_container.effects.template Put<6>(effect);
    return new CT_BiLevelEffect_Builder<DM::iCT_BiLevelEffect_Builder>(*effect);
}

template <class I>
DM::iCT_BlurEffect_Builder* BaseEffectContainer_Builder<I>::GetblurBuilder()
{
    boost::shared_ptr<PZX_BlurEffect> effect(new PZX_BlurEffect);
    m_container.effects.template Put<7>(effect);
    return new CT_BlurEffect_Builder(*effect);
}

template <class I>
DM::iCT_ColorChangeEffect_Builder* BaseEffectContainer_Builder<I>::GetclrChangeBuilder()
{
    boost::shared_ptr<PZX_ColorChangeEffect> effect(new PZX_ColorChangeEffect);
    m_container.effects.template Put<8>(effect);
    return new CT_ColorChangeEffect_Builder(*effect);
}

template <class I>
DM::iCT_ColorReplaceEffect_Builder* BaseEffectContainer_Builder<I>::GetclrReplBuilder()
{
    // Passes the container and not an effect, because there is nothing to store until the colour
    // has been read.
    return new CT_ColorReplaceEffect_Builder(m_container);
}

// Makes a colour of the type the element calls for and keeps it in the next free slot, which owns
// it; the caller gets a raw pointer for its builder to fill. C must derive from PZX_ColorSpec for
// the slot to accept it.
template <class C>
C* CT_DuotoneEffect_Builder::NextColor()
{
    if (m_count >= 2)
        return nullptr;
    C* color = new C;
    // The index is the count before the increment: the first colour goes to slot 0, the second to
    // slot 1, and a third call has already returned null above.
    m_colors[m_count++].reset(color);
    return color;
}

DM::iCT_ScRgbColor_Builder* CT_DuotoneEffect_Builder::GetscrgbClrBuilder()
{
    PZX_RgbColorPercentage* color = NextColor<PZX_RgbColorPercentage>();
    // A null colour becomes a null builder, which is how the extra element is skipped; the five
    // getters below follow the same pattern.
    return color ? new CT_ScRgbColor_Builder(*color) : nullptr;
}

DM::iCT_SRgbColor_Builder* CT_DuotoneEffect_Builder::GetsrgbClrBuilder()
{
    PZX_RgbColorHex* color = NextColor<PZX_RgbColorHex>();
    return color ? new CT_SRgbColor_Builder(*color) : nullptr;
}

DM::iCT_HslColor_Builder* CT_DuotoneEffect_Builder::GethslClrBuilder()
{
    PZX_HslColor* color = NextColor<PZX_HslColor>();
    return color ? new CT_HslColor_Builder(*color) : nullptr;
}

DM::iCT_SystemColor_Builder* CT_DuotoneEffect_Builder::GetsysClrBuilder()
{
    PZX_SystemColor* color = NextColor<PZX_SystemColor>();
    return color ? new CT_SystemColor_Builder(*color) : nullptr;
}

DM::iCT_SchemeColor_Builder* CT_DuotoneEffect_Builder::GetschemeClrBuilder()
{
    PZX_SchemeColor* color = NextColor<PZX_SchemeColor>();
    return color ? new CT_SchemeColor_Builder(*color) : nullptr;
}

DM::iCT_PresetColor_Builder* CT_DuotoneEffect_Builder::GetprstClrBuilder()
{
    PZX_PresetColor* color = NextColor<PZX_PresetColor>();
    return color ? new CT_PresetColor_Builder(*color) : nullptr;
}

void CT_DuotoneEffect_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // With fewer than two colours nothing is stored and nothing fails, so a duotone recorded
    // earlier stays in slot 11.
    if (m_count < 2)
        return;
    boost::shared_ptr<PZX_DuotoneEffect> effect(new PZX_DuotoneEffect);
    // Document order decides the roles: the first colour read is clr1, the second clr2, whatever
    // their types.
    effect->clr1 = m_colors[0];
    effect->clr2 = m_colors[1];
    m_container.effects.Put<11>(effect);
}

template <class I>
DM::iCT_LuminanceEffect_Builder* BaseEffectContainer_Builder<I>::GetlumBuilder()
{
    boost::shared_ptr<PZX_LuminanceEffect> effect(new PZX_LuminanceEffect);
    m_container.effects.template Put<12>(effect);
    return new CT_LuminanceEffect_Builder(*effect);
}

template <class I>
DM::iCT_GrayscaleEffect_Builder* BaseEffectContainer_Builder<I>::GetgraysclBuilder()
{
    m_container.effects.template Put<10>(true);
    return nullptr;
}

// Instantiates the getters for blip; using the template with another element's interface needs a
// further line here.
template class BaseEffectContainer_Builder<DM::iCT_Blip_Builder>;

namespace {

// A length that may not be negative.
uint32_t NonNegative(int value)
{
    if (value < 0)
        PptxTypesRangeChecker::Error();
    return static_cast<uint32_t>(value);
}

} // namespace

void CT_OuterShadowEffect_Builder::set_blurRad_Attribute(int value)
{
    m_effect.blurRad = NonNegative(value);
}

void CT_OuterShadowEffect_Builder::set_dist_Attribute(int value)
{
    m_effect.dist = NonNegative(value);
}

void CT_OuterShadowEffect_Builder::set_dir_Attribute(int value)
{
    // The limit itself is out of range: 21599999 passes, 21600000 does not, and a negative value
    // fails as a large unsigned one.
    if (static_cast<unsigned int>(value) >= 21600000u)
        PptxTypesRangeChecker::Error();
    m_effect.dir = static_cast<uint32_t>(value);
}

DM::iCT_OuterShadowEffect_Builder* CT_EffectList_Builder::GetouterShdwBuilder()
{
    // A fresh object is made each time, so no distance or colour of an earlier outerShdw carries
    // over into a later one.
    m_effects.outerShdw.reset(new PZX_OuterShadowEffect);
    return new CT_OuterShadowEffect_Builder(*m_effects.outerShdw);
}

} // namespace PZX_Filter
} // namespace ORX
