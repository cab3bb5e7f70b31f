#pragma once
// Character properties (rPr, endParaRPr, defRPr): attributes written at
// once, fonts, highlight, text fill and underline fill at the end.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZ_UtilsSetter.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

// rPr and its kin: members 0-18 from the attributes as they are read (sz
// 100..400000, kern 0..400000 compared unsigned, spc -400000..400000: 1004;
// strike, u and cap in the model's numbering); members 19-25 (cs, ea,
// latin, sym, highlight, text fill, underline fill) always written at the
// end, empty pointers for what is absent. The first fill child is the text
// fill; the last font of a kind, highlight and uFill/uFillTx count. The
// outline, effects, underline line, hyperlinks and extensions are skipped.
class CT_TextCharacterProperties_Builder
    : public ShapeFillProperties_Builder<DML::DrawMain::iCT_TextCharacterProperties_Builder>
{
public:
    CT_TextCharacterProperties_Builder(PZX_Engine::PZX_TextCharProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props), m_highlightSetter(m_highlight)
    {
    }
    void set_kumimoji_Attribute(bool value) override { m_props.members.Put<3>(value); }
    void set_lang_Attribute(zvstring value) override { m_props.members.Put<8>(value); }
    void set_altLang_Attribute(zvstring value) override { m_props.members.Put<15>(value); }
    void set_sz_Attribute(int value) override;
    void set_b_Attribute(bool value) override { m_props.members.Put<0>(value); }
    void set_i_Attribute(bool value) override { m_props.members.Put<2>(value); }
    void set_u_Attribute(DML::DrawMain::ST_TextUnderlineType::Values value) override;
    void set_strike_Attribute(DML::DrawMain::ST_TextStrikeType::Values value) override;
    void set_kern_Attribute(int value) override;
    void set_cap_Attribute(DML::DrawMain::ST_TextCapsType::Values value) override;
    void set_spc_Attribute(int value) override;
    void set_normalizeH_Attribute(bool value) override { m_props.members.Put<6>(value); }
    void set_baseline_Attribute(int value) override { m_props.members.Put<10>(value); }
    void set_noProof_Attribute(bool value) override { m_props.members.Put<7>(value); }
    void set_dirty_Attribute(bool value) override { m_props.members.Put<5>(value); }
    void set_err_Attribute(bool value) override { m_props.members.Put<1>(value); }
    void set_smtClean_Attribute(bool value) override { m_props.members.Put<4>(value); }
    void set_smtId_Attribute(unsigned int value) override { m_props.members.Put<13>(value); }
    void set_bmk_Attribute(const zvstring& value) override { m_props.members.Put<16>(value); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Color_Builder* GethighlightBuilder() override;
    DML::DrawMain::iCT_TextUnderlineLineFollowText_Builder* GetuLnTxBuilder() override { return nullptr; }
    DML::DrawMain::iCT_LineProperties_Builder* GetuLnBuilder() override { return nullptr; }
    DML::DrawMain::iCT_TextUnderlineFillFollowText_Builder* GetuFillTxBuilder() override;
    DML::DrawMain::iCT_TextUnderlineFillGroupWrapper_Builder* GetuFillBuilder() override;
    DML::DrawMain::iCT_TextFont_Builder* GetlatinBuilder() override { return NewFont(m_latin); }
    DML::DrawMain::iCT_TextFont_Builder* GeteaBuilder() override { return NewFont(m_ea); }
    DML::DrawMain::iCT_TextFont_Builder* GetcsBuilder() override { return NewFont(m_cs); }
    DML::DrawMain::iCT_TextFont_Builder* GetsymBuilder() override { return NewFont(m_sym); }
    DML::DrawMain::iCT_Hyperlink_Builder* GethlinkClickBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Hyperlink_Builder* GethlinkMouseOverBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    DML::DrawMain::iCT_TextFont_Builder* NewFont(boost::shared_ptr<PZX_Engine::PZX_TextFont>& slot);

    PZX_Engine::PZX_TextCharProps& m_props;
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_highlight;
    PZ_Utils::SimpleSetterImpl<PZX_Engine::PZX_ColorSpec> m_highlightSetter;
    boost::shared_ptr<PZX_Engine::PZX_TextFont> m_latin, m_sym, m_ea, m_cs;
    boost::shared_ptr<PZX_Engine::PZX_FillProperty> m_underlineFill;
};

} // namespace PZX_Filter
} // namespace ORX
