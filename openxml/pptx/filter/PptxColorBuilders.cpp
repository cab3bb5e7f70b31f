/*
 * Turns the colour elements of DrawingML into colour objects of the presentation model. The colour
 * choice creates an empty object for the colour child it meets, keeps ownership of it, and returns
 * a builder that fills that same object by reference. Attribute setters check what they must,
 * store the value and mark required fields as seen. When the children are done, TakeColor hands
 * the finished object on, so the builder of a child must not be used after its colour is gone.
 */
#include "openxml/pptx/filter/PptxColorBuilders.h"

#include <string>

#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PptxColorReader.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

// The model value of the binding's enumeration value, matched by name; a
// name the model lacks throws -1, a value outside the model's list 1004.
template <class Model, class Binding>
int ByName(typename Binding::Values value, int modelCount)
{
    // The value indexes the binding's name table unchecked, so it must be one of that
    // enumeration's own. Narrowing each character keeps the name intact only because the names are
    // plain ASCII.
    std::string name;
    for (const wchar_t* p = Binding::Strings[value]; *p; ++p)
        name += char(*p);
    int v = Model::FromName(name.c_str());
    // Tested before the range check, which would also catch -1 and report it as 1004.
    if (v == -1)
        throw CsException(-1);
    // The count is exclusive: with a count of 10, index 9 passes and 10 throws.
    if (v < 0 || v >= modelCount)
        throw CsException(1004);
    return v;
}

} // namespace

CT_SRgbColor_Builder::CT_SRgbColor_Builder(PZX_RgbColorHex& color)
    : CT_ColorTransform_Builder(color), PptxValidateObject(1)
{
}
void CT_SRgbColor_Builder::set_val_Attribute(unsigned int value)
{
    // The largest value is 24 bits, FFFFFF; 0x1000000 throws before anything is stored or marked.
    if (value > 0xFFFFFF)
        throw ColorRangeError("srgbClr val", value);
    // The base holds the colour as a general PZX_ColorSpec. The cast is unchecked and holds
    // because the constructor accepts this class alone.
    static_cast<PZX_RgbColorHex&>(m_color).val = value;
    SetValidField(0);
}

CT_SchemeColor_Builder::CT_SchemeColor_Builder(PZX_SchemeColor& color)
    : CT_ColorTransform_Builder(color), PptxValidateObject(1)
{
}
void CT_SchemeColor_Builder::set_val_Attribute(DM::ST_SchemeColorVal::Values value)
{
    // Going by name lets the two enumerations number their values differently. A name that fails
    // throws before the field is marked.
    static_cast<PZX_SchemeColor&>(m_color).val =
        PZX_SchemeColor::SchemeColorVal(ByName<PZX_SchemeColor, DM::ST_SchemeColorVal>(value, PZX_SchemeColor::Count));
    SetValidField(0);
}

CT_SystemColor_Builder::CT_SystemColor_Builder(PZX_SystemColor& color)
    : CT_ColorTransform_Builder(color), PptxValidateObject(1)
{
}
void CT_SystemColor_Builder::set_val_Attribute(DM::ST_SystemColorVal::Values value)
{
    static_cast<PZX_SystemColor&>(m_color).val =
        PZX_SystemColor::SystemColorVal(ByName<PZX_SystemColor, DM::ST_SystemColorVal>(value, PZX_SystemColor::Count));
    SetValidField(0);
}
void CT_SystemColor_Builder::set_lastClr_Attribute(unsigned int value)
{
    if (value > 0xFFFFFF)
        throw ColorRangeError("sysClr lastClr", value);
    PZX_SystemColor& color = static_cast<PZX_SystemColor&>(m_color);
    color.lastClr = value;
    // A lastClr of 000000 is a real colour, black, so this flag and not the value tells whether
    // one was given. No required field is marked, as the attribute is optional.
    color.hasLastClr = true;
}

CT_PresetColor_Builder::CT_PresetColor_Builder(PZX_PresetColor& color) : CT_ColorTransform_Builder(color)
{
    // A preset colour without its name is white.
    color.val = PZX_PresetColor::white;
}
void CT_PresetColor_Builder::set_val_Attribute(DM::ST_PresetColorVal::Values value)
{
    // Replaces the white set by the constructor.
    static_cast<PZX_PresetColor&>(m_color).val =
        PZX_PresetColor::PresetColorVal(ByName<PZX_PresetColor, DM::ST_PresetColorVal>(value, PZX_PresetColor::Count));
}

CT_HslColor_Builder::CT_HslColor_Builder(PZX_HslColor& color) : CT_ColorTransform_Builder(color), PptxValidateObject(3)
{
}
void CT_HslColor_Builder::set_hue_Attribute(int value)
{
    // An angle of the schema's positive fixed angle type.
    if (value < 0 || value > 21600000)
        throw ColorRangeError("hue", value);
    // The angle is in 60000ths of a degree: 10800000 is 180 degrees. Both ends, 0 and 21600000,
    // are accepted.
    static_cast<PZX_HslColor&>(m_color).hue = value;
    SetValidField(0);
}
void CT_HslColor_Builder::set_sat_Attribute(int value)
{
    // Stored as it comes; of the three HSL values the hue alone has its range checked here.
    static_cast<PZX_HslColor&>(m_color).sat = value;
    SetValidField(1);
}
void CT_HslColor_Builder::set_lum_Attribute(int value)
{
    static_cast<PZX_HslColor&>(m_color).lum = value;
    SetValidField(2);
}

CT_ScRgbColor_Builder::CT_ScRgbColor_Builder(PZX_RgbColorPercentage& color)
    : CT_ColorTransform_Builder(color), PptxValidateObject(3)
{
}
void CT_ScRgbColor_Builder::set_r_Attribute(int value)
{
    // A channel of 0 still counts as given, since the mark and not the value records it.
    static_cast<PZX_RgbColorPercentage&>(m_color).r = value;
    SetValidField(0);
}
void CT_ScRgbColor_Builder::set_g_Attribute(int value)
{
    static_cast<PZX_RgbColorPercentage&>(m_color).g = value;
    SetValidField(1);
}
void CT_ScRgbColor_Builder::set_b_Attribute(int value)
{
    static_cast<PZX_RgbColorPercentage&>(m_color).b = value;
    SetValidField(2);
}

template <class I>
template <class C>
C& Color_Builder<I>::NewColor()
{
    // Checked before anything is created, so a second colour child leaves the first colour as it
    // was.
    if (m_color)
        throw CsException(23559);
    C* color = new C;
    // The member owns the object from here on; the reference returned stays good only while that
    // owner, or whoever takes the colour from it, lives.
    m_color.reset(color);
    return *color;
}

template <class I>
DM::iCT_ScRgbColor_Builder* Color_Builder<I>::GetscrgbClrBuilder()
{
    return new CT_ScRgbColor_Builder(NewColor<PZX_RgbColorPercentage>());
}
template <class I>
DM::iCT_SRgbColor_Builder* Color_Builder<I>::GetsrgbClrBuilder()
{
    return new CT_SRgbColor_Builder(NewColor<PZX_RgbColorHex>());
}
template <class I>
DM::iCT_HslColor_Builder* Color_Builder<I>::GethslClrBuilder()
{
    return new CT_HslColor_Builder(NewColor<PZX_HslColor>());
}
template <class I>
DM::iCT_SystemColor_Builder* Color_Builder<I>::GetsysClrBuilder()
{
    return new CT_SystemColor_Builder(NewColor<PZX_SystemColor>());
}
template <class I>
DM::iCT_SchemeColor_Builder* Color_Builder<I>::GetschemeClrBuilder()
{
    return new CT_SchemeColor_Builder(NewColor<PZX_SchemeColor>());
}
template <class I>
DM::iCT_PresetColor_Builder* Color_Builder<I>::GetprstClrBuilder()
{
    return new CT_PresetColor_Builder(NewColor<PZX_PresetColor>());
}

template <class I>
boost::shared_ptr<PZX_ColorSpec> Color_Builder<I>::TakeColor()
{
    // An optional colour that is absent comes back as null instead.
    if (!m_color && m_required)
        throw CsException(23558);
    // Swapping moves the colour out and leaves the member null, so a second call finds no colour:
    // it throws if one is required, else returns null.
    boost::shared_ptr<PZX_ColorSpec> color;
    color.swap(m_color);
    return color;
}

// The colour-choice interfaces this filter builds.
template class Color_Builder<DM::iCT_Color_Builder>;
// The member templates are defined in this source file, so an interface used with Color_Builder
// elsewhere needs its own line here, or the program will not link.
template class Color_Builder<DM::iCT_SolidColorFillProperties_Builder>;
template class Color_Builder<DM::iCT_TableStyleTextStyle_Builder>;
template class Color_Builder<DM::iCT_StyleMatrixReference_Builder>;
template class Color_Builder<DM::iCT_FontReference_Builder>;
template class Color_Builder<DM::iCT_GradientStop_Builder>;
template class Color_Builder<DM::iCT_AlphaInverseEffect_Builder>;
template class Color_Builder<DM::iCT_ColorReplaceEffect_Builder>;
template class Color_Builder<DM::iCT_OuterShadowEffect_Builder>;

void CT_Color_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // Taken even without a setter, so a missing colour throws 23558 in either case; with no setter
    // the colour is then dropped.
    boost::shared_ptr<PZX_ColorSpec> color = TakeColor();
    if (m_setter)
        m_setter->Set(color);
}

} // namespace PZX_Filter
} // namespace ORX
