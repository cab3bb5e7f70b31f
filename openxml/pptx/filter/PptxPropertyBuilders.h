#pragma once
// DrawingML property builders that themes and styles share: fill choices
// (the fills a line may have, and those of a shape), a solid fill's colour,
// fonts and line properties.
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/GradientBuilders.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"
#include "openxml/pptx/filter/PictureBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

// solidFill: at most one colour (a second throws 23559); at its end the
// fill takes the colour, or stays black without one.
class CT_SolidColorFillProperties_Builder : public Color_Builder<DML::DrawMain::iCT_SolidColorFillProperties_Builder>
{
public:
    explicit CT_SolidColorFillProperties_Builder(PZX_Engine::PZX_SolidFillProperty& fill)
        : Color_Builder(false), m_fill(fill)
    {
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_fill.SetColorSpec(TakeColor()); }

private:
    PZX_Engine::PZX_SolidFillProperty& m_fill;
};

// pattFill: the preset (in the model's numbering, the schema's order) and
// the fore and back colours.
class CT_PatternFillProperties_Builder : public DML::DrawMain::iCT_PatternFillProperties_Builder
{
public:
    explicit CT_PatternFillProperties_Builder(PZX_Engine::PZX_PatternFillProperty& fill)
        : m_fill(fill), m_fore(fill.fgClr), m_back(fill.bgClr)
    {
    }
    void set_prst_Attribute(DML::DrawMain::ST_PresetPatternVal::Values value) override
    {
        m_fill.prst.Set(static_cast<PZX_Engine::PZX_PatternFillProperty::Type>(value));
    }
    DML::DrawMain::iCT_Color_Builder* GetfgClrBuilder() override { return new CT_Color_Builder(&m_fore); }
    DML::DrawMain::iCT_Color_Builder* GetbgClrBuilder() override { return new CT_Color_Builder(&m_back); }

private:
    PZX_Engine::PZX_PatternFillProperty& m_fill;
    PZ_Utils::SimpleSetterImpl<PZX_Engine::PZX_ColorSpec> m_fore, m_back;
};

// The fills a line may have: each fill element makes its fill object, in
// document order; GetFillProperty answers the first (empty when none).
template <class I, class P>
class LineFillProperties_Builder : public I
{
public:
    explicit LineFillProperties_Builder(const TopLevelParameter* parameter) : m_parameter(parameter) {}

    DML::DrawMain::iCT_NoFillProperties_Builder* GetnoFillBuilder() override
    {
        m_fills.push_back(P(new PZX_Engine::PZX_NoFillProperty));
        return nullptr;
    }
    DML::DrawMain::iCT_SolidColorFillProperties_Builder* GetsolidFillBuilder() override
    {
        PZX_Engine::PZX_SolidFillProperty* fill = new PZX_Engine::PZX_SolidFillProperty;
        m_fills.push_back(P(fill));
        return new CT_SolidColorFillProperties_Builder(*fill);
    }
    DML::DrawMain::iCT_GradientFillProperties_Builder* GetgradFillBuilder() override
    {
        PZX_Engine::PZX_GradientFillProperty* fill = new PZX_Engine::PZX_GradientFillProperty;
        m_fills.push_back(P(fill));
        return new CT_GradientFillProperties_Builder(*fill);
    }
    DML::DrawMain::iCT_PatternFillProperties_Builder* GetpattFillBuilder() override
    {
        PZX_Engine::PZX_PatternFillProperty* fill = new PZX_Engine::PZX_PatternFillProperty(
            PZ_Utils::OptionalImpl<PZX_Engine::PZX_PatternFillProperty::Type>(),
            boost::shared_ptr<PZX_Engine::PZX_ColorSpec>(), boost::shared_ptr<PZX_Engine::PZX_ColorSpec>());
        m_fills.push_back(P(fill));
        return new CT_PatternFillProperties_Builder(*fill);
    }
    P GetFillProperty() const { return m_fills.empty() ? P() : m_fills.front(); }

protected:
    std::vector<P> m_fills;
    const TopLevelParameter* m_parameter;
};

// The fills of a shape: a line's and a picture or the group's fill.
template <class I>
class ShapeFillProperties_Builder : public LineFillProperties_Builder<I, boost::shared_ptr<PZX_Engine::PZX_FillProperty>>
{
    typedef LineFillProperties_Builder<I, boost::shared_ptr<PZX_Engine::PZX_FillProperty>> Base;

public:
    explicit ShapeFillProperties_Builder(const TopLevelParameter* parameter) : Base(parameter), m_shapeParameter(parameter)
    {
    }
    DML::DrawMain::iCT_BlipFillProperties_Builder* GetblipFillBuilder() override
    {
        PZX_Engine::PZX_BlipFillProperty* fill = new PZX_Engine::PZX_BlipFillProperty;
        Base::m_fills.push_back(boost::shared_ptr<PZX_Engine::PZX_FillProperty>(fill));
        return new CT_BlipFillProperties_Builder(*fill, *m_shapeParameter);
    }
    DML::DrawMain::iCT_GroupFillProperties_Builder* GetgrpFillBuilder() override
    {
        Base::m_fills.push_back(boost::shared_ptr<PZX_Engine::PZX_FillProperty>(new PZX_Engine::PZX_GroupFillProperty));
        return nullptr;
    }

protected:
    const TopLevelParameter* m_shapeParameter;
};

// A latin, ea, cs or sym font: typeface (required, 1003 once the
// attributes are read; an empty one is accepted), pitch family, panose and
// the charset in the model's numbering.
class CT_TextFont_Builder : public DML::DrawMain::iCT_TextFont_Builder, public PptxValidateObject
{
public:
    explicit CT_TextFont_Builder(PZX_Engine::PZX_TextFont& font) : PptxValidateObject(1), m_font(font) {}
    void set_typeface_Attribute(zvstring value) override
    {
        m_font.typeface = value;
        SetValidField(0);
    }
    void FinishAttributes() override { ValidateRequiredFields(); }
    void set_panose_Attribute(unsigned int value) override { m_font.panose = value; }
    void set_pitchFamily_Attribute(int value) override { m_font.pitchFamily = value; }
    void set_charset_Attribute(int value) override { m_font.charset = Charset(value); }
    // The model's code of the charset's low byte.
    static uint16_t Charset(int value);

private:
    PZX_Engine::PZX_TextFont& m_font;
};

// buAutoNum: the scheme (required, 1003 once the attributes are read) in
// the model's numbering and the start number 1..32767 (1004).
class CT_TextAutonumberBullet_Builder : public DML::DrawMain::iCT_TextAutonumberBullet_Builder,
                                        public PptxValidateObject
{
public:
    explicit CT_TextAutonumberBullet_Builder(PZX_Engine::PZX_TextAutonumberBullet& bullet)
        : PptxValidateObject(1), m_bullet(bullet)
    {
    }
    void FinishAttributes() override { ValidateRequiredFields(); }
    void set_type_Attribute(DML::DrawMain::ST_TextAutonumberScheme::Values value) override;
    void set_startAt_Attribute(int value) override;
    // The model's code of a scheme.
    static PZX_Engine::PZX_TextAutonumberBullet::TextAutonumberScheme Scheme(
        DML::DrawMain::ST_TextAutonumberScheme::Values value);

private:
    PZX_Engine::PZX_TextAutonumberBullet& m_bullet;
};

// headEnd, tailEnd: type, width and length in the model's numbering.
class CT_LineEndProperties_Builder : public DML::DrawMain::iCT_LineEndProperties_Builder
{
public:
    explicit CT_LineEndProperties_Builder(PZX_Engine::PZX_LineEndProps& end) : m_end(end) {}
    void set_type_Attribute(DML::DrawMain::ST_LineEndType::Values value) override;
    void set_w_Attribute(DML::DrawMain::ST_LineEndWidth::Values value) override;
    void set_len_Attribute(DML::DrawMain::ST_LineEndLength::Values value) override;

private:
    PZX_Engine::PZX_LineEndProps& m_end;
};

// miter: lim, not negative (1004).
class CT_LineJoinMiterProperties_Builder : public DML::DrawMain::iCT_LineJoinMiterProperties_Builder
{
public:
    explicit CT_LineJoinMiterProperties_Builder(PZX_Engine::PZX_MiterLineJoin& join) : m_join(join) {}
    void set_lim_Attribute(int value) override;

private:
    PZX_Engine::PZX_MiterLineJoin& m_join;
};

// custDash: any number of stops, in document order.
class CT_DashStopList_Builder : public DML::DrawMain::iCT_DashStopList_Builder
{
public:
    explicit CT_DashStopList_Builder(PZX_Engine::PZX_CustomLineDashPropertiesList& list) : m_list(list) {}
    DML::DrawMain::iCT_DashStop_Builder* GetdsBuilder() override;

private:
    PZX_Engine::PZX_CustomLineDashPropertiesList& m_list;
};

// ds: d (field 1) and sp (field 0) required and not negative; the stop
// joins the list when its attributes are read and checked.
class CT_DashStop_Builder : public DML::DrawMain::iCT_DashStop_Builder, public PptxValidateObject
{
public:
    explicit CT_DashStop_Builder(PZX_Engine::PZX_CustomLineDashPropertiesList& list);
    void set_d_Attribute(int value) override;
    void set_sp_Attribute(int value) override;
    void FinishAttributes() override;

private:
    PZX_Engine::PZX_CustomLineDashPropertiesList& m_list;
    boost::shared_ptr<PZX_Engine::PZX_CustomLineDashProperties> m_stop;
};

// ln: width (at most 20116800, else 1004), cap, compound type and pen
// alignment stored at once in the model's numbering; the fill (the first
// fill element), dash, join and line ends (the last of each kind) stored at
// the end, empty pointers for what is absent.
class CT_LineProperties_Builder
    : public LineFillProperties_Builder<DML::DrawMain::iCT_LineProperties_Builder,
                                        boost::shared_ptr<PZX_Engine::PZX_LineFillProperty>>
{
public:
    CT_LineProperties_Builder(PZX_Engine::PZX_LineProps& line, const TopLevelParameter& parameter)
        : LineFillProperties_Builder(&parameter), m_line(line)
    {
    }
    void set_w_Attribute(int value) override;
    void set_cap_Attribute(DML::DrawMain::ST_LineCap::Values value) override;
    void set_cmpd_Attribute(DML::DrawMain::ST_CompoundLine::Values value) override;
    void set_algn_Attribute(DML::DrawMain::ST_PenAlignment::Values value) override;
    void Set_prstDash_Leaf(DML::DrawMain::ST_PresetLineDashVal::Values value) override;
    DML::DrawMain::iCT_DashStopList_Builder* GetcustDashBuilder() override;
    DML::DrawMain::iCT_LineJoinRound_Builder* GetroundBuilder() override;
    DML::DrawMain::iCT_LineJoinBevel_Builder* GetbevelBuilder() override;
    DML::DrawMain::iCT_LineJoinMiterProperties_Builder* GetmiterBuilder() override;
    DML::DrawMain::iCT_LineEndProperties_Builder* GetheadEndBuilder() override;
    DML::DrawMain::iCT_LineEndProperties_Builder* GettailEndBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_LineProps& m_line;
    boost::shared_ptr<PZX_Engine::PZX_LineDashPropertiesBase> m_dash;
    boost::shared_ptr<PZX_Engine::PZX_LineJoinPropertiesBase> m_join;
    boost::shared_ptr<PZX_Engine::PZX_LineEndProps> m_head;
    boost::shared_ptr<PZX_Engine::PZX_LineEndProps> m_tail;
};

} // namespace PZX_Filter
} // namespace ORX
