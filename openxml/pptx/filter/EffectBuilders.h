#pragma once
// The effects of a blip: each effect element is recorded in the blip's
// effect container under its member, recorded as a flag, or skipped with
// its content. A recorded effect enters the container when its element
// starts; its builder then fills it, checking the ranges.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Filter {

// alphaBiLevel and biLevel: thresh required (1003 once the attributes are
// read), 0..100000 compared unsigned (1004).
template <class I>
class CT_BiLevelEffect_Builder : public I, public PptxValidateObject
{
public:
    explicit CT_BiLevelEffect_Builder(PZX_Engine::PZX_BiLevelEffect& effect) : PptxValidateObject(1), m_effect(effect) {}
    void set_thresh_Attribute(int value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_BiLevelEffect& m_effect;
};

// lum: bright and contrast, each held to -100000..100000, 0 when absent.
class CT_LuminanceEffect_Builder : public DML::DrawMain::iCT_LuminanceEffect_Builder
{
public:
    explicit CT_LuminanceEffect_Builder(PZX_Engine::PZX_LuminanceEffect& effect) : m_effect(effect) {}
    void set_bright_Attribute(int value) override;
    void set_contrast_Attribute(int value) override;

private:
    PZX_Engine::PZX_LuminanceEffect& m_effect;
};

// alphaRepl: a required (1003), 0..100000 compared unsigned (1004).
class CT_AlphaReplaceEffect_Builder : public DML::DrawMain::iCT_AlphaReplaceEffect_Builder, public PptxValidateObject
{
public:
    explicit CT_AlphaReplaceEffect_Builder(PZX_Engine::PZX_AlphaReplaceEffect& effect)
        : PptxValidateObject(1), m_effect(effect)
    {
    }
    void set_a_Attribute(int value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_AlphaReplaceEffect& m_effect;
};

// alphaModFix: amt optional, not negative (1004).
class CT_AlphaModulateFixedEffect_Builder : public DML::DrawMain::iCT_AlphaModulateFixedEffect_Builder
{
public:
    explicit CT_AlphaModulateFixedEffect_Builder(PZX_Engine::PZX_AlphaModulateFixedEffect& effect) : m_effect(effect) {}
    void set_amt_Attribute(int value) override;

private:
    PZX_Engine::PZX_AlphaModulateFixedEffect& m_effect;
};

// blur: rad not negative (1004), grow as given.
class CT_BlurEffect_Builder : public DML::DrawMain::iCT_BlurEffect_Builder
{
public:
    explicit CT_BlurEffect_Builder(PZX_Engine::PZX_BlurEffect& effect) : m_effect(effect) {}
    void set_rad_Attribute(int value) override;
    void set_grow_Attribute(bool value) override { m_effect.grow = value; }

private:
    PZX_Engine::PZX_BlurEffect& m_effect;
};

// clrChange: clrFrom (field 0) and clrTo (field 1) required, marked when
// they start (a colour inside each is required by its own builder); both
// colours reach the effect at the end.
class CT_ColorChangeEffect_Builder : public DML::DrawMain::iCT_ColorChangeEffect_Builder, public PptxValidateObject
{
public:
    explicit CT_ColorChangeEffect_Builder(PZX_Engine::PZX_ColorChangeEffect& effect)
        : PptxValidateObject(2), m_effect(effect), m_fromSetter(m_from), m_toSetter(m_to)
    {
    }
    void set_useA_Attribute(bool value) override { m_effect.useA = value; }
    DML::DrawMain::iCT_Color_Builder* GetclrFromBuilder() override;
    DML::DrawMain::iCT_Color_Builder* GetclrToBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_ColorChangeEffect& m_effect;
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_from;
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_to;
    PZ_Utils::SimpleSetterImpl<PZX_Engine::PZX_ColorSpec> m_fromSetter;
    PZ_Utils::SimpleSetterImpl<PZX_Engine::PZX_ColorSpec> m_toSetter;
};

// alphaInv: its colour (optional) is read and checked, not kept.
class CT_AlphaInverseEffect_Builder : public Color_Builder<DML::DrawMain::iCT_AlphaInverseEffect_Builder>
{
public:
    CT_AlphaInverseEffect_Builder() : Color_Builder(false) {}
    void FinishChildren(const OfficeOpenXML::XmlName&) override { TakeColor(); }
};

// clrRepl: a colour is required (23558); it is kept under member 9.
class CT_ColorReplaceEffect_Builder : public Color_Builder<DML::DrawMain::iCT_ColorReplaceEffect_Builder>
{
public:
    explicit CT_ColorReplaceEffect_Builder(PZX_Engine::PZX_BaseEffectContainer& container)
        : Color_Builder(true), m_container(container)
    {
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_BaseEffectContainer& m_container;
};

// duotone: its two colours, kept under member 11 when both are there (a
// later duotone replaces the earlier); a colour beyond the second is
// skipped with its content, the transfer modes are read and not kept.
class CT_DuotoneEffect_Builder : public DML::DrawMain::iCT_DuotoneEffect_Builder
{
public:
    explicit CT_DuotoneEffect_Builder(PZX_Engine::PZX_BaseEffectContainer& container) : m_container(container) {}
    void set_xfr1_Attribute(DML::DrawMain::ST_DuotoneTransferMode::Values) override {}
    void set_xfr2_Attribute(DML::DrawMain::ST_DuotoneTransferMode::Values) override {}
    DML::DrawMain::iCT_ScRgbColor_Builder* GetscrgbClrBuilder() override;
    DML::DrawMain::iCT_SRgbColor_Builder* GetsrgbClrBuilder() override;
    DML::DrawMain::iCT_HslColor_Builder* GethslClrBuilder() override;
    DML::DrawMain::iCT_SystemColor_Builder* GetsysClrBuilder() override;
    DML::DrawMain::iCT_SchemeColor_Builder* GetschemeClrBuilder() override;
    DML::DrawMain::iCT_PresetColor_Builder* GetprstClrBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    // The next colour to read, null once two are there.
    template <class C>
    C* NextColor();

    PZX_Engine::PZX_BaseEffectContainer& m_container;
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_colors[2];
    int m_count = 0;
};

// The effect children of an element (blip): alphaBiLevel 0, alphaCeiling 1
// (true), alphaFloor 2 (true), alphaModFix 4, alphaRepl 5, biLevel 6, blur
// 7, clrChange 8, clrRepl's colour 9, grayscl 10 (true), duotone 11, lum
// 12; a later element of a member replaces the earlier. alphaMod,
// fillOverlay, hsl, tint and extLst are skipped with their content.
template <class I>
class BaseEffectContainer_Builder : public I
{
public:
    explicit BaseEffectContainer_Builder(PZX_Engine::PZX_BaseEffectContainer& container) : m_container(container) {}
    DML::DrawMain::iCT_AlphaBiLevelEffect_Builder* GetalphaBiLevelBuilder() override;
    DML::DrawMain::iCT_AlphaCeilingEffect_Builder* GetalphaCeilingBuilder() override;
    DML::DrawMain::iCT_AlphaFloorEffect_Builder* GetalphaFloorBuilder() override;
    DML::DrawMain::iCT_AlphaInverseEffect_Builder* GetalphaInvBuilder() override;
    DML::DrawMain::iCT_AlphaModulateEffect_Builder* GetalphaModBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaModulateFixedEffect_Builder* GetalphaModFixBuilder() override;
    DML::DrawMain::iCT_AlphaReplaceEffect_Builder* GetalphaReplBuilder() override;
    DML::DrawMain::iCT_BiLevelEffect_Builder* GetbiLevelBuilder() override;
    DML::DrawMain::iCT_BlurEffect_Builder* GetblurBuilder() override;
    DML::DrawMain::iCT_ColorChangeEffect_Builder* GetclrChangeBuilder() override;
    DML::DrawMain::iCT_ColorReplaceEffect_Builder* GetclrReplBuilder() override;
    DML::DrawMain::iCT_DuotoneEffect_Builder* GetduotoneBuilder() override
    {
        return new CT_DuotoneEffect_Builder(m_container);
    }
    DML::DrawMain::iCT_FillOverlayEffect_Builder* GetfillOverlayBuilder() override { return nullptr; }
    DML::DrawMain::iCT_GrayscaleEffect_Builder* GetgraysclBuilder() override;
    DML::DrawMain::iCT_HSLEffect_Builder* GethslBuilder() override { return nullptr; }
    DML::DrawMain::iCT_LuminanceEffect_Builder* GetlumBuilder() override;
    DML::DrawMain::iCT_TintEffect_Builder* GettintBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

protected:
    PZX_Engine::PZX_BaseEffectContainer& m_container;
};

// outerShdw: blurRad and dist not negative, dir 0..21599999 (1004); at
// most one colour, taken at the end. Scale, skew and alignment are read and
// not kept.
class CT_OuterShadowEffect_Builder : public Color_Builder<DML::DrawMain::iCT_OuterShadowEffect_Builder>
{
public:
    explicit CT_OuterShadowEffect_Builder(PZX_Engine::PZX_OuterShadowEffect& effect)
        : Color_Builder(false), m_effect(effect)
    {
    }
    void set_blurRad_Attribute(int value) override;
    void set_dist_Attribute(int value) override;
    void set_dir_Attribute(int value) override;
    void set_sx_Attribute(int) override {}
    void set_sy_Attribute(int) override {}
    void set_kx_Attribute(int) override {}
    void set_ky_Attribute(int) override {}
    void set_algn_Attribute(DML::DrawMain::ST_RectAlignment::Values) override {}
    void set_rotWithShape_Attribute(bool) override {}
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_effect.color = TakeColor(); }

private:
    PZX_Engine::PZX_OuterShadowEffect& m_effect;
};

// effectLst: its outer shadow (a later one replaces the earlier); every
// other effect is skipped with its content.
class CT_EffectList_Builder : public DML::DrawMain::iCT_EffectList_Builder
{
public:
    explicit CT_EffectList_Builder(PZX_Engine::PZX_EffectProps& effects) : m_effects(effects) {}
    DML::DrawMain::iCT_BlurEffect_Builder* GetblurBuilder() override { return nullptr; }
    DML::DrawMain::iCT_FillOverlayEffect_Builder* GetfillOverlayBuilder() override { return nullptr; }
    DML::DrawMain::iCT_GlowEffect_Builder* GetglowBuilder() override { return nullptr; }
    DML::DrawMain::iCT_InnerShadowEffect_Builder* GetinnerShdwBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OuterShadowEffect_Builder* GetouterShdwBuilder() override;
    DML::DrawMain::iCT_PresetShadowEffect_Builder* GetprstShdwBuilder() override { return nullptr; }
    DML::DrawMain::iCT_ReflectionEffect_Builder* GetreflectionBuilder() override { return nullptr; }
    DML::DrawMain::iCT_SoftEdgesEffect_Builder* GetsoftEdgeBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_EffectProps& m_effects;
};

} // namespace PZX_Filter
} // namespace ORX
