#pragma once
// txBody: body properties with the autofit choice, the list style and the
// paragraphs with their runs, line breaks and fields with their paragraph
// and character properties.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

// bodyPr: every attribute written at once (insets and rot unchecked, numCol
// 1..16, spcCol dropped, enumerations in the model's numbering); the last
// autofit child started is the choice. Fields the element does not name
// keep what they held.
class CT_TextBodyProperties_Builder : public DML::DrawMain::iCT_TextBodyProperties_Builder
{
public:
    explicit CT_TextBodyProperties_Builder(PZX_Engine::PZX_TextBodyProps& props) : m_props(props) {}
    void set_rot_Attribute(int value) override { m_props.rot = value; }
    void set_spcFirstLastPara_Attribute(bool value) override { m_props.spcFirstLastPara = value; }
    void set_vertOverflow_Attribute(DML::DrawMain::ST_TextVertOverflowType::Values value) override;
    void set_horzOverflow_Attribute(DML::DrawMain::ST_TextHorzOverflowType::Values value) override;
    void set_vert_Attribute(DML::DrawMain::ST_TextVerticalType::Values value) override;
    void set_wrap_Attribute(DML::DrawMain::ST_TextWrappingType::Values value) override;
    void set_lIns_Attribute(int value) override { m_props.lIns = value; }
    void set_tIns_Attribute(int value) override { m_props.tIns = value; }
    void set_rIns_Attribute(int value) override { m_props.rIns = value; }
    void set_bIns_Attribute(int value) override { m_props.bIns = value; }
    void set_numCol_Attribute(int value) override;
    void set_spcCol_Attribute(int) override {}
    void set_rtlCol_Attribute(bool value) override { m_props.rtlCol = value; }
    void set_fromWordArt_Attribute(bool value) override { m_props.fromWordArt = value; }
    void set_anchor_Attribute(DML::DrawMain::ST_TextAnchoringType::Values value) override;
    // The model's value of a schema value (the tables cell properties share).
    static PZX_Engine::PZX_TextBodyProps::TextVerticalType MapVertical(DML::DrawMain::ST_TextVerticalType::Values value);
    static PZX_Engine::PZX_TextBodyProps::TextAnchoringType MapAnchor(DML::DrawMain::ST_TextAnchoringType::Values value);
    static PZX_Engine::PZX_TextBodyProps::TextHorzOverflowType MapHorzOverflow(
        DML::DrawMain::ST_TextHorzOverflowType::Values value);
    void set_anchorCtr_Attribute(bool value) override { m_props.anchorCtr = value; }
    void set_forceAA_Attribute(bool value) override { m_props.forceAA = value; }
    void set_upright_Attribute(bool value) override { m_props.upright = value; }
    void set_compatLnSpc_Attribute(bool value) override { m_props.compatLnSpc = value; }
    DML::DrawMain::iCT_PresetTextShape_Builder* GetprstTxWarpBuilder() override { return nullptr; }
    DML::DrawMain::iCT_TextNoAutofit_Builder* GetnoAutofitBuilder() override;
    DML::DrawMain::iCT_TextNormalAutofit_Builder* GetnormAutofitBuilder() override;
    DML::DrawMain::iCT_TextShapeAutofit_Builder* GetspAutoFitBuilder() override;
    DML::DrawMain::iCT_Scene3D_Builder* Getscene3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Shape3D_Builder* Getsp3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_FlatText_Builder* GetflatTxBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_TextBodyProps& m_props;
};

// normAutofit: fontScale 1000..100000, lnSpcReduction 0..13200000 compared
// unsigned (1004).
class CT_TextNormalAutofit_Builder : public DML::DrawMain::iCT_TextNormalAutofit_Builder
{
public:
    explicit CT_TextNormalAutofit_Builder(PZX_Engine::PZX_NormAutofit& autofit) : m_autofit(autofit) {}
    void set_fontScale_Attribute(int value) override;
    void set_lnSpcReduction_Attribute(int value) override;

private:
    PZX_Engine::PZX_NormAutofit& m_autofit;
};

// txBody: bodyPr required (field 0, 1003 at the end; paragraphs read so far
// stay); every bodyPr builds into the one embedded object; a new list style
// per lstStyle; each p appended at its end.
class CT_TextBody_Builder : public DML::DrawMain::iCT_TextBody_Builder, public PptxValidateObject
{
public:
    CT_TextBody_Builder(PZX_Engine::PZX_TextBody& body, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_body(body), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TextBodyProperties_Builder* GetbodyPrBuilder() override;
    DML::DrawMain::iCT_TextListStyle_Builder* GetlstStyleBuilder() override;
    DML::DrawMain::iCT_TextParagraph_Builder* GetpBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_TextBody& m_body;
    const TopLevelParameter& m_parameter;
};

// p: pPr and endParaRPr each make fresh properties (the last one counts);
// runs, breaks and fields appended at their own end; the paragraph joins
// the body at its end.
class CT_TextParagraph_Builder : public DML::DrawMain::iCT_TextParagraph_Builder
{
public:
    CT_TextParagraph_Builder(PZX_Engine::PZX_TextBody& body, const TopLevelParameter& parameter)
        : m_body(body), m_parameter(parameter), m_para(new PZX_Engine::PZX_TextPara)
    {
    }
    DML::DrawMain::iCT_TextParagraphProperties_Builder* GetpPrBuilder() override;
    DML::DrawMain::iCT_RegularTextRun_Builder* GetrBuilder() override;
    DML::DrawMain::iCT_TextLineBreak_Builder* GetbrBuilder() override;
    DML::DrawMain::iCT_TextField_Builder* GetfldBuilder() override;
    DML::DrawMain::iCT_TextCharacterProperties_Builder* GetendParaRPrBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_body.paragraphs.Append(m_para); }

private:
    PZX_Engine::PZX_TextBody& m_body;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextPara> m_para;
};

// r: t required (1003 at the end); the last t is the text, untrimmed.
class CT_RegularTextRun_Builder : public DML::DrawMain::iCT_RegularTextRun_Builder, public PptxValidateObject
{
public:
    CT_RegularTextRun_Builder(PZX_Engine::PZX_TextPara& para, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_para(para), m_parameter(parameter), m_run(new PZX_Engine::PZX_TextRun)
    {
    }
    // Every rPr builds into the run's own properties.
    DML::DrawMain::iCT_TextCharacterProperties_Builder* GetrPrBuilder() override;
    void Set_t_Leaf(const zvstring& value) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_TextPara& m_para;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextRun> m_run;
};

// br: appended at its end.
class CT_TextLineBreak_Builder : public DML::DrawMain::iCT_TextLineBreak_Builder
{
public:
    CT_TextLineBreak_Builder(PZX_Engine::PZX_TextPara& para, const TopLevelParameter& parameter)
        : m_para(para), m_parameter(parameter), m_break(new PZX_Engine::PZX_TextLineBreak)
    {
    }
    // Every rPr builds into the break's own properties.
    DML::DrawMain::iCT_TextCharacterProperties_Builder* GetrPrBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_para.elements.Append(m_break); }

private:
    PZX_Engine::PZX_TextPara& m_para;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextLineBreak> m_break;
};

// fld: id required (1003 at the end), type kept as text; rPr and pPr make
// fresh properties; the text is optional.
class CT_TextField_Builder : public DML::DrawMain::iCT_TextField_Builder, public PptxValidateObject
{
public:
    CT_TextField_Builder(PZX_Engine::PZX_TextPara& para, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_para(para), m_parameter(parameter), m_field(new PZX_Engine::PZX_TextField)
    {
    }
    void set_id_Attribute(const zvstring& value) override;
    void set_type_Attribute(const zvstring& value) override { m_field->SetType(value); }
    DML::DrawMain::iCT_TextCharacterProperties_Builder* GetrPrBuilder() override;
    DML::DrawMain::iCT_TextParagraphProperties_Builder* GetpPrBuilder() override;
    void Set_t_Leaf(const zvstring& value) override { m_field->SetText(value); }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_TextPara& m_para;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextField> m_field;
};

} // namespace PZX_Filter
} // namespace ORX
