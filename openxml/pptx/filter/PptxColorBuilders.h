/*
 * Declares the builders that receive the parsed colour elements of DrawingML and write them into
 * the model's colour objects. Color_Builder stands for an element that holds a colour choice: it
 * owns the colour and gives out a builder for the kind found. That builder sets the kind's own
 * values from the attributes, checks that the required ones came, and through the shared transform
 * base appends each transform child to the same colour. The owner of the choice then takes the
 * finished colour once the children are read.
 */
#pragma once
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_UtilsSetter.h"

namespace ORX {
namespace PZX_Filter {

// The 28 colour-transform children of a colour element: each appends a
// transform of its class, holding the element's value, to the colour's list
// in document order (the value-less ones as their child element starts).
template <class I>
class CT_ColorTransform_Builder : public I
{
public:
    // Keeps a reference and owns nothing, so the colour must outlive the builder.
    explicit CT_ColorTransform_Builder(PZX_Engine::PZX_ColorSpec& color) : m_color(color) {}

    // T names the transform's class and must be constructible from an int. Transforms without a
    // value pass the default 0.
    template <class T>
    void AppendXfrm(int value = 0)
    {
        // Nothing is merged or replaced: lumMod 75000 followed by lumOff 25000 gives two entries
        // in that order, and a repeated child gives a repeated entry.
        m_color.GetTransforms().GetList().Append(boost::shared_ptr<PZX_Engine::PZX_ColorTransformBase>(new T(value)));
    }

    // Values go in as received; no range is checked in this class.
    void Set_tint_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformTint>(v); }
    void Set_shade_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformShade>(v); }
    // The element has no value to wait for, so the request for its builder is itself the signal to
    // append. Null is returned as there is nothing below it to build; calling this twice would
    // append twice.
    DML::DrawMain::iCT_ComplementTransform_Builder* GetcompBuilder() override
    {
        AppendXfrm<PZX_Engine::PZX_ColorTransformComplement>();
        return nullptr;
    }
    DML::DrawMain::iCT_InverseTransform_Builder* GetinvBuilder() override
    {
        AppendXfrm<PZX_Engine::PZX_ColorTransformInverse>();
        return nullptr;
    }
    DML::DrawMain::iCT_GrayscaleTransform_Builder* GetgrayBuilder() override
    {
        AppendXfrm<PZX_Engine::PZX_ColorTransformGray>();
        return nullptr;
    }
    // The plain, Off and Mod forms of a channel have classes of their own, so the list keeps which
    // form was meant. They are recorded here and not applied to the colour.
    void Set_alpha_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformAlpha>(v); }
    void Set_alphaOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformAlphaOff>(v); }
    void Set_alphaMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformAlphaMod>(v); }
    void Set_hue_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformHue>(v); }
    void Set_hueOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformHueOff>(v); }
    void Set_hueMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformHueMod>(v); }
    void Set_sat_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformSat>(v); }
    void Set_satOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformSatOff>(v); }
    void Set_satMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformSatMod>(v); }
    void Set_lum_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformLum>(v); }
    void Set_lumOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformLumOff>(v); }
    void Set_lumMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformLumMod>(v); }
    void Set_red_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformRed>(v); }
    void Set_redOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformRedOff>(v); }
    void Set_redMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformRedMod>(v); }
    void Set_green_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformGreen>(v); }
    void Set_greenOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformGreenOff>(v); }
    void Set_greenMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformGreenMod>(v); }
    void Set_blue_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformBlue>(v); }
    void Set_blueOff_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformBlueOff>(v); }
    void Set_blueMod_Leaf(int v) override { AppendXfrm<PZX_Engine::PZX_ColorTransformBlueMod>(v); }
    // Handled as comp is: appended on request, with the value 0 and no builder for the child.
    DML::DrawMain::iCT_GammaTransform_Builder* GetgammaBuilder() override
    {
        AppendXfrm<PZX_Engine::PZX_ColorTransformGamma>();
        return nullptr;
    }
    DML::DrawMain::iCT_InverseGammaTransform_Builder* GetinvGammaBuilder() override
    {
        AppendXfrm<PZX_Engine::PZX_ColorTransformInverseGamma>();
        return nullptr;
    }

protected:
    // Typed as the common base so that the transforms work for each colour kind. Derived builders
    // cast it back to the class their constructor took, so a new kind must pass its own class
    // here.
    PZX_Engine::PZX_ColorSpec& m_color;
};

// The colour kinds' attributes are all required (1003) after the
// attributes are read, except sysClr's lastClr and prstClr's val (white
// without one).
class CT_SRgbColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_SRgbColor_Builder>,
                             public PptxValidateObject
{
public:
    // Registers one required field, number 0, which the val setter marks.
    explicit CT_SRgbColor_Builder(PZX_Engine::PZX_RgbColorHex& color);
    void set_val_Attribute(unsigned int value) override;
    // Runs the check once the attributes are in; a val that was rejected has already thrown by
    // then.
    void FinishAttributes() override { ValidateRequiredFields(); }
};

// The val attribute is the one required field. It names a scheme slot, which is stored as such and
// not resolved to an actual colour here.
class CT_SchemeColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_SchemeColor_Builder>,
                               public PptxValidateObject
{
public:
    explicit CT_SchemeColor_Builder(PZX_Engine::PZX_SchemeColor& color);
    void set_val_Attribute(DML::DrawMain::ST_SchemeColorVal::Values value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }
};

// Holds a named system colour and, if the file gives it, the RGB value last seen for it. Only val
// takes part in the required check.
class CT_SystemColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_SystemColor_Builder>,
                               public PptxValidateObject
{
public:
    explicit CT_SystemColor_Builder(PZX_Engine::PZX_SystemColor& color);
    void set_val_Attribute(DML::DrawMain::ST_SystemColorVal::Values value) override;
    // Takes a 24-bit RGB value; a larger one throws. It also sets the flag that a last colour is
    // present.
    void set_lastClr_Attribute(unsigned int value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }
};

// Has no PptxValidateObject base and no check after the attributes, because the constructor
// already puts a usable value in place.
class CT_PresetColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_PresetColor_Builder>
{
public:
    explicit CT_PresetColor_Builder(PZX_Engine::PZX_PresetColor& color);
    void set_val_Attribute(DML::DrawMain::ST_PresetColorVal::Values value) override;
};

// Counts three required fields: 0 for hue, 1 for sat, 2 for lum. An element with hue and lum alone
// leaves field 1 unmarked and fails the check.
class CT_HslColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_HslColor_Builder>,
                            public PptxValidateObject
{
public:
    explicit CT_HslColor_Builder(PZX_Engine::PZX_HslColor& color);
    void set_hue_Attribute(int value) override;
    void set_sat_Attribute(int value) override;
    void set_lum_Attribute(int value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }
};

// Same scheme as the HSL builder, with r, g and b as fields 0, 1 and 2. The field numbers must
// stay distinct and below the count given to the constructor, or a missing channel would go
// unnoticed.
class CT_ScRgbColor_Builder : public CT_ColorTransform_Builder<DML::DrawMain::iCT_ScRgbColor_Builder>,
                              public PptxValidateObject
{
public:
    explicit CT_ScRgbColor_Builder(PZX_Engine::PZX_RgbColorPercentage& color);
    void set_r_Attribute(int value) override;
    void set_g_Attribute(int value) override;
    void set_b_Attribute(int value) override;
    void FinishAttributes() override { ValidateRequiredFields(); }
};

// The colour choice of an element: one colour child builds its
// description; a second throws 23559. With the colour required, an element
// without one throws 23558 when the caller takes it.
template <class I>
class Color_Builder : public I
{
public:
    // The flag has no effect while children are read; it matters only in TakeColor.
    explicit Color_Builder(bool required) : m_required(required) {}

    // Each of these getters creates the model colour at once, before its attributes are known, and
    // returns a new builder writing into it. Asking for any second one throws, even for the same
    // kind. This class keeps no pointer to the builder, so its release is up to the caller.
    DML::DrawMain::iCT_ScRgbColor_Builder* GetscrgbClrBuilder() override;
    DML::DrawMain::iCT_SRgbColor_Builder* GetsrgbClrBuilder() override;
    DML::DrawMain::iCT_HslColor_Builder* GethslClrBuilder() override;
    DML::DrawMain::iCT_SystemColor_Builder* GetsysClrBuilder() override;
    DML::DrawMain::iCT_SchemeColor_Builder* GetschemeClrBuilder() override;
    DML::DrawMain::iCT_PresetColor_Builder* GetprstClrBuilder() override;

    // Gives the colour away and leaves none behind, so call it once, after the colour child has
    // been completely read.
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> TakeColor();

private:
    // C must be a default-constructible class derived from PZX_ColorSpec. The body is in the
    // source file, so it can be used only there.
    template <class C>
    C& NewColor();

    bool m_required;
    // Null until a colour child is met; being set is also what reveals a second child.
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_color;
};

// An element that is nothing but a colour choice. The colour is always required, and it is
// delivered through the setter when the children end.
class CT_Color_Builder : public Color_Builder<DML::DrawMain::iCT_Color_Builder>
{
public:
    // The setter may be null. It is not deleted here, and must stay valid until FinishChildren has
    // run.
    explicit CT_Color_Builder(PZ_Utils::Setter<PZX_Engine::PZX_ColorSpec>* setter)
        : Color_Builder(true), m_setter(setter) {}
    // The element's name plays no part; the same steps run for whichever element uses this
    // builder.
    void FinishChildren(const OfficeOpenXML::XmlName& name) override;

private:
    PZ_Utils::Setter<PZX_Engine::PZX_ColorSpec>* m_setter;
};

} // namespace PZX_Filter
} // namespace ORX
