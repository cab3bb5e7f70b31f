#pragma once
// Table styles of a .pptx load: the registry by GUID, the read of the 74
// predefined styles (from memory) and of a presentation's table-styles part,
// and the builders that fill the table-style model from tblStyleLst and
// tblStyle (also a table's inline style), with the style references
// (fillRef, lnRef, fontRef) that themes and shape styles share.
#include <map>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"

namespace ORX {
struct ProgressDivisor;
namespace OfficeOpenXML { class XmlByteSource; }
namespace PZX_Engine { class PZX_Presentation; class PZX_FillProperty; }
namespace PZX_Filter {

// The table styles of one load by GUID. Keys are whole texts (case, braces
// and spaces count); the first style registered under a GUID stays.
class PptXTableStyleHelper : public PZX_Engine::PZX_Base
{
public:
    // The style registered under exactly the text; empty when none.
    boost::shared_ptr<PZX_Engine::PZX_TableStyle> GetTableStyleByGuid(const zvstring& guid) const;
    // Registers the style under its styleId unless that text is taken.
    void AppendTableStyle(const boost::shared_ptr<PZX_Engine::PZX_TableStyle>& style);
    std::size_t Count() const { return m_styles.size(); }
    const std::map<zvstring, boost::shared_ptr<PZX_Engine::PZX_TableStyle>>& Styles() const { return m_styles; }

private:
    std::map<zvstring, boost::shared_ptr<PZX_Engine::PZX_TableStyle>> m_styles;
};

// The services of the read of the predefined styles: no pictures, no themes,
// the registry.
class PptXTableStyleArchive : public iPptXArchive
{
public:
    explicit PptXTableStyleArchive(const boost::shared_ptr<PptXTableStyleHelper>& registry) : m_registry(registry) {}
    boost::shared_ptr<PptXImageNameProviderBuilder> GetImageNameProviderBuilder() override { return {}; }
    boost::shared_ptr<PptXThemeBuilder> GetThemeBuilder() override { return {}; }
    boost::shared_ptr<PptXTableStyleHelper> GetTableStyleHelper() override { return m_registry; }
    // Reads the predefined styles into a list, registering each; throws
    // as the read of a part does.
    boost::shared_ptr<PZX_Engine::PZX_TableStyleList> Read(ProgressDivisor& divisor);

private:
    boost::shared_ptr<PptXTableStyleHelper> m_registry;
};

// Reads the predefined styles at construction (when asked) and the
// presentation's table-styles part.
class PptXTableStyleListBuilder : public PZX_Engine::PZX_Base
{
public:
    PptXTableStyleListBuilder(PptXArchive& archive,
                              const boost::shared_ptr<PptXTableStyleHelper>& registry, bool predefined,
                              ProgressDivisor& divisor);
    // The list of the part (empty, without default, when the package lacks
    // the member). Throws the part's failures.
    boost::shared_ptr<PZX_Engine::PZX_TableStyleList> Build(const zvstring& part,
                                                            const OfficeOpenXML::MsoxRelationshipList& relationships,
                                                            ProgressDivisor& divisor);
    // The list the predefined styles were read into (empty when not read).
    const boost::shared_ptr<PZX_Engine::PZX_TableStyleList>& Predefined() const { return m_predefined; }

private:
    PptXArchive& m_archive;
    boost::shared_ptr<PptXTableStyleArchive> m_predefinedArchive;
    boost::shared_ptr<PZX_Engine::PZX_TableStyleList> m_predefined;
};

// Reads one table-styles part (document element tblStyleLst; any other is
// skipped and the list stays empty) into the list; takes the source.
void ReadPptxTableStyles(OfficeOpenXML::XmlByteSource* source, PZX_Engine::PZX_TableStyleList& list,
                         const TopLevelParameter& parameter);

class tblStyleLst_Builder : public DML::DrawMain::itblStyleLst_Builder
{
public:
    tblStyleLst_Builder(PZX_Engine::PZX_TableStyleList* list, const TopLevelParameter* parameter)
        : m_list(list), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TableStyleList_Builder* GettblStyleLstBuilder() override;

private:
    PZX_Engine::PZX_TableStyleList* m_list;
    const TopLevelParameter* m_parameter;
};

// tblStyleLst: def required; resolved through the registry at the end.
class CT_TableStyleList_Builder : public DML::DrawMain::iCT_TableStyleList_Builder, public PptxValidateObject
{
public:
    CT_TableStyleList_Builder(PZX_Engine::PZX_TableStyleList& list, const TopLevelParameter* parameter)
        : PptxValidateObject(1), m_list(list), m_parameter(parameter)
    {
    }
    void set_def_Attribute(const zvstring& value) override;
    DML::DrawMain::iCT_TableStyle_Builder* GettblStyleBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_TableStyleList& m_list;
    boost::shared_ptr<PZX_Engine::PZX_TableStyle> m_style;
    zvstring m_def;
    const TopLevelParameter* m_parameter;
};

// tblStyle: styleName (field 0) and styleId (field 1) required; the style
// registers at its end. A repeated part replaces the earlier one.
class CT_TableStyle_Builder : public DML::DrawMain::iCT_TableStyle_Builder, public PptxValidateObject
{
public:
    CT_TableStyle_Builder(boost::shared_ptr<PZX_Engine::PZX_TableStyle>& style, const TopLevelParameter* parameter)
        : PptxValidateObject(2), m_style(style), m_parameter(parameter)
    {
    }
    void set_styleId_Attribute(const zvstring& value) override;
    void set_styleName_Attribute(const zvstring& value) override;
    DML::DrawMain::iCT_TableBackgroundStyle_Builder* GettblBgBuilder() override;
    DML::DrawMain::iCT_TablePartStyle_Builder* GetwholeTblBuilder() override { return Part<12>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* Getband1HBuilder() override { return Part<0>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* Getband2HBuilder() override { return Part<1>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* Getband1VBuilder() override { return Part<2>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* Getband2VBuilder() override { return Part<3>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetlastColBuilder() override { return Part<4>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetfirstColBuilder() override { return Part<5>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetlastRowBuilder() override { return Part<6>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetfirstRowBuilder() override { return Part<7>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetseCellBuilder() override { return Part<8>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetswCellBuilder() override { return Part<9>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetneCellBuilder() override { return Part<10>(); }
    DML::DrawMain::iCT_TablePartStyle_Builder* GetnwCellBuilder() override { return Part<11>(); }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    template <int N>
    DML::DrawMain::iCT_TablePartStyle_Builder* Part();

    boost::shared_ptr<PZX_Engine::PZX_TableStyle>& m_style;
    const TopLevelParameter* m_parameter;
};

// A part style: tcTxStyle and tcStyle, each replacing an earlier one.
class CT_TablePartStyle_Builder : public DML::DrawMain::iCT_TablePartStyle_Builder
{
public:
    CT_TablePartStyle_Builder(PZX_Engine::PZX_TablePartStyle& part, const TopLevelParameter* parameter)
        : m_part(part), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TableStyleTextStyle_Builder* GettcTxStyleBuilder() override;
    DML::DrawMain::iCT_TableStyleCellStyle_Builder* GettcStyleBuilder() override;

private:
    PZX_Engine::PZX_TablePartStyle& m_part;
    const TopLevelParameter* m_parameter;
};

// tblBg: the first fill or any fillRef (a later fillRef replaces, a later
// fill is skipped); effects are not read.
class CT_TableBackgroundStyle_Builder : public DML::DrawMain::iCT_TableBackgroundStyle_Builder
{
public:
    CT_TableBackgroundStyle_Builder(PZX_Engine::PZX_TableBackgroundStyle& background,
                                    const TopLevelParameter* parameter)
        : m_background(background), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_FillProperties_Builder* GetfillBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetfillRefBuilder() override;
    DML::DrawMain::iCT_EffectProperties_Builder* GeteffectBuilder() override { return nullptr; }
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GeteffectRefBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_TableBackgroundStyle& m_background;
    const TopLevelParameter* m_parameter;
    boost::shared_ptr<PZ_Utils::Setter<PZX_Engine::PZX_FillProperty>> m_fillSetter;
};

// tcStyle: tcBdr (a later one replaces), fill and fillRef as in tblBg;
// cell3D is not read.
class CT_TableStyleCellStyle_Builder : public DML::DrawMain::iCT_TableStyleCellStyle_Builder
{
public:
    CT_TableStyleCellStyle_Builder(PZX_Engine::PZX_TableStyleCellStyle& cell, const TopLevelParameter* parameter)
        : m_cell(cell), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TableCellBorderStyle_Builder* GettcBdrBuilder() override;
    DML::DrawMain::iCT_FillProperties_Builder* GetfillBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetfillRefBuilder() override;
    DML::DrawMain::iCT_Cell3D_Builder* Getcell3DBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_TableStyleCellStyle& m_cell;
    const TopLevelParameter* m_parameter;
    boost::shared_ptr<PZ_Utils::Setter<PZX_Engine::PZX_FillProperty>> m_fillSetter;
};

// tcBdr: the first occurrence of each side is read, a later one skipped.
class CT_TableCellBorderStyle_Builder : public DML::DrawMain::iCT_TableCellBorderStyle_Builder
{
public:
    CT_TableCellBorderStyle_Builder(PZX_Engine::PZX_TableCellBorderStyle& border, const TopLevelParameter* parameter)
        : m_border(border), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GetleftBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GetrightBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GettopBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GetbottomBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GetinsideHBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* GetinsideVBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* Gettl2brBuilder() override;
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* Gettr2blBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    struct SideSetter final
        : PZ_Utils::SetterImpl<PZX_Engine::PZX_TableCellBorderStyle, PZX_Engine::PZX_ThemeableLineStyle>
    {
        using SetterImpl::SetterImpl;
    };
    enum Side { left, right, top, bottom, insideH, insideV, tl2br, tr2bl, sideCount };
    DML::DrawMain::iCT_ThemeableLineStyle_Builder* SideBuilder(Side side, SideSetter::Member member);

    PZX_Engine::PZX_TableCellBorderStyle& m_border;
    boost::shared_ptr<SideSetter> m_setters[sideCount];
    const TopLevelParameter* m_parameter;
};

// One side: ln or lnRef, handed to the side at its start; the last stays.
class CT_ThemeableLineStyle_Builder : public DML::DrawMain::iCT_ThemeableLineStyle_Builder
{
public:
    CT_ThemeableLineStyle_Builder(const PZ_Utils::Setter<PZX_Engine::PZX_ThemeableLineStyle>& setter,
                                  const TopLevelParameter* parameter)
        : m_setter(setter), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetlnRefBuilder() override;

private:
    const PZ_Utils::Setter<PZX_Engine::PZX_ThemeableLineStyle>& m_setter;
    const TopLevelParameter* m_parameter;
};

// tcTxStyle: b and i (on, off, def), font or fontRef (the later replaces),
// at most one colour (a second throws 23559), stored at the end.
class CT_TableStyleTextStyle_Builder : public Color_Builder<DML::DrawMain::iCT_TableStyleTextStyle_Builder>
{
public:
    CT_TableStyleTextStyle_Builder(PZX_Engine::PZX_TableStyleTextStyle& text, const TopLevelParameter*)
        : Color_Builder(false), m_text(text)
    {
    }
    void set_b_Attribute(DML::DrawMain::ST_OnOffStyleType::Values value) override;
    void set_i_Attribute(DML::DrawMain::ST_OnOffStyleType::Values value) override;
    DML::DrawMain::iCT_FontCollection_Builder* GetfontBuilder() override;
    DML::DrawMain::iCT_FontReference_Builder* GetfontRefBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_text.color = TakeColor(); }
    // The model's value of on, off, def; 1004 for any other.
    static PZX_Engine::PZX_TableStyleTextStyle::OnOffStyleTypeVal OnOff(DML::DrawMain::ST_OnOffStyleType::Values value);

private:
    PZX_Engine::PZX_TableStyleTextStyle& m_text;
};

// fillRef, lnRef (and effectRef where read): idx required, at most one
// colour, taken at the end.
class CT_StyleMatrixReference_Builder : public Color_Builder<DML::DrawMain::iCT_StyleMatrixReference_Builder>,
                                        public PptxValidateObject
{
public:
    explicit CT_StyleMatrixReference_Builder(PZX_Engine::PZX_StyleReference<unsigned int>& reference)
        : Color_Builder(false), PptxValidateObject(1), m_reference(reference)
    {
    }
    void set_idx_Attribute(unsigned int value) override
    {
        m_reference.idx = value;
        SetValidField(0);
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_StyleReference<unsigned int>& m_reference;
};

// fontRef: idx (major, minor, none) required, at most one colour.
class CT_FontReference_Builder : public Color_Builder<DML::DrawMain::iCT_FontReference_Builder>,
                                 public PptxValidateObject
{
public:
    explicit CT_FontReference_Builder(
        PZX_Engine::PZX_StyleReference<PZX_Engine::ST_FontCollectionIndexVal::Type>& reference)
        : Color_Builder(false), PptxValidateObject(1), m_reference(reference)
    {
    }
    void set_idx_Attribute(DML::DrawMain::ST_FontCollectionIndex::Values value) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_StyleReference<PZX_Engine::ST_FontCollectionIndexVal::Type>& m_reference;
};

} // namespace PZX_Filter
} // namespace ORX
