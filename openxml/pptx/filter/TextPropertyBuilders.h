#pragma once
// Character properties (rPr, endParaRPr, defRPr): attributes written at
// once, fonts, highlight, text fill and underline fill at the end.
// Paragraph properties (pPr, defPPr, lvl1pPr..lvl9pPr): attributes, bullet
// size and spacings written at once, bullet kind, font, colour and default
// run properties at the end.
#include <optional>

#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZ_UtilsSetter.h"

namespace ORX {
namespace PZX_Engine {
class PZX_EffectProps;
}
namespace PZX_Filter {

struct TopLevelParameter;

// rPr and its kin: members 0-18 from the attributes as they are read (sz
// 100..400000, kern 0..400000 compared unsigned, spc -400000..400000: 1004;
// strike, u and cap in the model's numbering); members 19-25 (cs, ea,
// latin, sym, highlight, text fill, underline fill) always written at the
// end, empty pointers for what is absent. The first fill child is the text
// fill; the last font of a kind, highlight and uFill/uFillTx count. A click
// hyperlink keeps the target its r:id names in the part's relationships
// (none when the id names nothing). The outline, effects, underline line,
// mouse-over links and extensions are skipped.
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
    // Of the effects, the outer shadow's presence is kept (text drawn
    // shadowed); the others are skipped.
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override;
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
    DML::DrawMain::iCT_Hyperlink_Builder* GethlinkClickBuilder() override;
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
    // The effect list read, none when the element is not given.
    boost::shared_ptr<PZX_Engine::PZX_EffectProps> m_effects;
};

// lnSpc, spcBef, spcAft: a value is required (1003 at the end); spcPct
// 0..13200000 and spcPts 0..158400 compared unsigned (1004). The value
// goes to the owner's setter at once, the last one counts.
class CT_TextSpacing_Builder : public DML::DrawMain::iCT_TextSpacing_Builder, public PptxValidateObject
{
public:
    explicit CT_TextSpacing_Builder(const PZ_Utils::Setter<PZX_Engine::PZX_TextSpacingChoice>& setter)
        : PptxValidateObject(1), m_setter(setter)
    {
    }
    void Set_spcPct_Leaf(int value) override;
    void Set_spcPts_Leaf(int value) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    const PZ_Utils::Setter<PZX_Engine::PZX_TextSpacingChoice>& m_setter;
};

// buChar: char is required (1003 once the attributes are read); any text,
// an empty one included, is the bullet.
class CT_TextCharBullet_Builder : public DML::DrawMain::iCT_TextCharBullet_Builder, public PptxValidateObject
{
public:
    explicit CT_TextCharBullet_Builder(PZX_Engine::PZX_TextCharBullet& bullet)
        : PptxValidateObject(1), m_bullet(bullet)
    {
    }
    void set_char_Attribute(const zvstring& value) override
    {
        m_bullet.character = value;
        SetValidField(0);
    }
    void FinishAttributes() override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_TextCharBullet& m_bullet;
};

// buBlip: blip is required (1003 at the end); the blip is read into the
// bullet's own blip (its picture number and effects).
class CT_TextBlipBullet_Builder : public DML::DrawMain::iCT_TextBlipBullet_Builder, public PptxValidateObject
{
public:
    CT_TextBlipBullet_Builder(PZX_Engine::PZX_TextBlipBullet& bullet, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_bullet(bullet), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_Blip_Builder* GetblipBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_TextBlipBullet& m_bullet;
    const TopLevelParameter& m_parameter;
};

// tabLst: its tab stops in order, given to the paragraph properties when
// the list ends (an empty list: no tab stops of its own).
class CT_TextTabStopList_Builder : public DML::DrawMain::iCT_TextTabStopList_Builder
{
public:
    explicit CT_TextTabStopList_Builder(PZX_Engine::PZX_TextParaProps& props) : m_props(props) {}
    DML::DrawMain::iCT_TextTabStop_Builder* GettabBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_props.members.Put<19>(m_tabs); }

private:
    PZX_Engine::PZX_TextParaProps& m_props;
    std::vector<PZX_Engine::PZX_TextTab> m_tabs;
};

// pPr and its kin. Members 0-10 from the attributes as they are read
// (marL/marR 0..51206400 and lvl 0..8 compared unsigned, indent
// -51206400..51206400: 1004; defTabSz unchecked; algn and fontAlgn in the
// model's numbering); bullet size (buSzPct 25000..400000, buSzPts
// 100..400000) and the spacings at once, the last one counting; bullet
// kind, font and colour (the last of each group) and defRPr always written
// at the end, empty pointers for what is absent; the tab stops as listed.
// Extensions are skipped.
class CT_TextParagraphProperties_Builder : public DML::DrawMain::iCT_TextParagraphProperties_Builder
{
public:
    CT_TextParagraphProperties_Builder(PZX_Engine::PZX_TextParaProps& props, const TopLevelParameter& parameter);
    void set_marL_Attribute(int value) override;
    void set_marR_Attribute(int value) override;
    void set_lvl_Attribute(int value) override;
    void set_indent_Attribute(int value) override;
    void set_algn_Attribute(DML::DrawMain::ST_TextAlignType::Values value) override;
    void set_defTabSz_Attribute(int value) override { m_props.members.Put<1>(value); }
    void set_rtl_Attribute(bool value) override { m_props.members.Put<7>(value); }
    void set_eaLnBrk_Attribute(bool value) override { m_props.members.Put<10>(value); }
    void set_fontAlgn_Attribute(DML::DrawMain::ST_TextFontAlignType::Values value) override;
    void set_latinLnBrk_Attribute(bool value) override { m_props.members.Put<9>(value); }
    void set_hangingPunct_Attribute(bool value) override { m_props.members.Put<8>(value); }
    DML::DrawMain::iCT_TextSpacing_Builder* GetlnSpcBuilder() override;
    DML::DrawMain::iCT_TextSpacing_Builder* GetspcBefBuilder() override;
    DML::DrawMain::iCT_TextSpacing_Builder* GetspcAftBuilder() override;
    DML::DrawMain::iCT_TextBulletColorFollowText_Builder* GetbuClrTxBuilder() override;
    DML::DrawMain::iCT_Color_Builder* GetbuClrBuilder() override;
    DML::DrawMain::iCT_TextBulletSizeFollowText_Builder* GetbuSzTxBuilder() override;
    void Set_buSzPct_Leaf(int value) override;
    void Set_buSzPts_Leaf(int value) override;
    DML::DrawMain::iCT_TextBulletTypefaceFollowText_Builder* GetbuFontTxBuilder() override;
    DML::DrawMain::iCT_TextFont_Builder* GetbuFontBuilder() override;
    DML::DrawMain::iCT_TextNoBullet_Builder* GetbuNoneBuilder() override;
    DML::DrawMain::iCT_TextAutonumberBullet_Builder* GetbuAutoNumBuilder() override;
    DML::DrawMain::iCT_TextCharBullet_Builder* GetbuCharBuilder() override;
    DML::DrawMain::iCT_TextBlipBullet_Builder* GetbuBlipBuilder() override;
    DML::DrawMain::iCT_TextTabStopList_Builder* GettabLstBuilder() override
    {
        return new CT_TextTabStopList_Builder(m_props);
    }
    DML::DrawMain::iCT_TextCharacterProperties_Builder* GetdefRPrBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    // Stores a spacing into member 16, 17 or 18 of the paragraph properties.
    class SpacingSetter final : public PZ_Utils::Setter<PZX_Engine::PZX_TextSpacingChoice>
    {
    public:
        SpacingSetter(PZX_Engine::PZX_TextParaProps& props, int member) : m_props(props), m_member(member) {}
        void Set(const boost::shared_ptr<PZX_Engine::PZX_TextSpacingChoice>& value) const override;

    private:
        PZX_Engine::PZX_TextParaProps& m_props;
        int m_member;
    };
    DML::DrawMain::iCT_TextSpacing_Builder* NewSpacing(std::optional<SpacingSetter>& setter, int member);
    // Stores the colour of a buClr into its bullet colour.
    class BulletColorSetter final : public PZ_Utils::SimpleSetterImpl<PZX_Engine::PZX_ColorSpec>
    {
    public:
        using SimpleSetterImpl::SimpleSetterImpl;
    };

    PZX_Engine::PZX_TextParaProps& m_props;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TextBulletChoice> m_bullet;
    boost::shared_ptr<PZX_Engine::PZX_TextBulletPropChoice<PZX_Engine::PZX_ColorSpec>> m_bulletColor;
    std::optional<BulletColorSetter> m_bulletColorSetter;
    boost::shared_ptr<PZX_Engine::PZX_TextBulletPropChoice<PZX_Engine::PZX_TextFont>> m_bulletFont;
    boost::shared_ptr<PZX_Engine::PZX_TextCharProps> m_defRPr;
    std::optional<SpacingSetter> m_lineSpacing, m_spaceAfter, m_spaceBefore;
};

} // namespace PZX_Filter
} // namespace ORX
