#include "openxml/pptx/filter/PptxSlideBuilders.h"

#include "foundation/xml/Mapping.h"
#include "openxml/pptx/filter/ListStyleBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using DML::DrawMain::ST_ColorSchemeIndex;

namespace {

// Each schema index names the theme slot of the same name.
typedef Mapping<PZX_ColorScheme::ColorSchemeIndex, ST_ColorSchemeIndex::Values> SchemeIndexMapping;
const SchemeIndexMapping::Pair kSchemeIndices[] = {
    {PZX_ColorScheme::dk1, ST_ColorSchemeIndex::dk1},         {PZX_ColorScheme::lt1, ST_ColorSchemeIndex::lt1},
    {PZX_ColorScheme::dk2, ST_ColorSchemeIndex::dk2},         {PZX_ColorScheme::lt2, ST_ColorSchemeIndex::lt2},
    {PZX_ColorScheme::accent1, ST_ColorSchemeIndex::accent1}, {PZX_ColorScheme::accent2, ST_ColorSchemeIndex::accent2},
    {PZX_ColorScheme::accent3, ST_ColorSchemeIndex::accent3}, {PZX_ColorScheme::accent4, ST_ColorSchemeIndex::accent4},
    {PZX_ColorScheme::accent5, ST_ColorSchemeIndex::accent5}, {PZX_ColorScheme::accent6, ST_ColorSchemeIndex::accent6},
    {PZX_ColorScheme::hlink, ST_ColorSchemeIndex::hlink},     {PZX_ColorScheme::folHlink, ST_ColorSchemeIndex::folHlink},
};

} // namespace

void CT_ColorMapping_Builder::Store(unsigned int field, PZX_ColorMap::ColorMapIndex slot, ST_ColorSchemeIndex::Values v)
{
    m_map.Set(slot, PptxTypesRangeChecker::Check(SchemeIndexMapping(kSchemeIndices).map(v), PZX_ColorScheme::lt1,
                                                 PZX_ColorScheme::folHlink));
    SetValidField(field);
}

void CT_ColorMapping_Builder::set_bg1_Attribute(ST_ColorSchemeIndex::Values v) { Store(0, PZX_ColorMap::bg1, v); }
void CT_ColorMapping_Builder::set_tx1_Attribute(ST_ColorSchemeIndex::Values v) { Store(1, PZX_ColorMap::tx1, v); }
void CT_ColorMapping_Builder::set_bg2_Attribute(ST_ColorSchemeIndex::Values v) { Store(2, PZX_ColorMap::bg2, v); }
void CT_ColorMapping_Builder::set_tx2_Attribute(ST_ColorSchemeIndex::Values v) { Store(3, PZX_ColorMap::tx2, v); }
void CT_ColorMapping_Builder::set_accent1_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(4, PZX_ColorMap::accent1, v);
}
void CT_ColorMapping_Builder::set_accent2_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(5, PZX_ColorMap::accent2, v);
}
void CT_ColorMapping_Builder::set_accent3_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(6, PZX_ColorMap::accent3, v);
}
void CT_ColorMapping_Builder::set_accent4_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(7, PZX_ColorMap::accent4, v);
}
void CT_ColorMapping_Builder::set_accent5_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(8, PZX_ColorMap::accent5, v);
}
void CT_ColorMapping_Builder::set_accent6_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(9, PZX_ColorMap::accent6, v);
}
void CT_ColorMapping_Builder::set_hlink_Attribute(ST_ColorSchemeIndex::Values v) { Store(10, PZX_ColorMap::hlink, v); }
void CT_ColorMapping_Builder::set_folHlink_Attribute(ST_ColorSchemeIndex::Values v)
{
    Store(11, PZX_ColorMap::folHlink, v);
}

DML::DrawMain::iCT_EmptyElement_Builder* CT_ColorMappingOverride_Builder::GetmasterClrMappingBuilder()
{
    m_setter.Set(boost::shared_ptr<PZX_ColorMap>());
    SetValidField(0);
    return nullptr;
}

DML::DrawMain::iCT_ColorMapping_Builder* CT_ColorMappingOverride_Builder::GetoverrideClrMappingBuilder()
{
    boost::shared_ptr<PZX_ColorMap> map(new PZX_ColorMap);
    m_setter.Set(map);
    SetValidField(0);
    return new CT_ColorMapping_Builder(*map);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GettitleStyleBuilder()
{
    m_target.titleStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.titleStyle, m_parameter);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GetbodyStyleBuilder()
{
    m_target.bodyStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.bodyStyle, m_parameter);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_SlideMasterTextStyles_Builder::GetotherStyleBuilder()
{
    m_target.otherStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_target.otherStyle, m_parameter);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_SlideLayout_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

void CT_SlideLayout_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_layout.headerFooter = m_hf;
}

PptX::PML::iCT_CommonSlideData_Builder* CT_SlideMaster_Builder::GetcSldBuilder()
{
    SetValidField(0);
    return new CT_CommonSlideData_Builder(m_master, m_parameter);
}

DML::DrawMain::iCT_ColorMapping_Builder* CT_SlideMaster_Builder::GetclrMapBuilder()
{
    m_colorMap.reset(new PZX_ColorMap);
    SetValidField(1);
    return new CT_ColorMapping_Builder(*m_colorMap);
}

PptX::PML::iCT_SlideLayoutIdList_Builder* CT_SlideMaster_Builder::GetsldLayoutIdLstBuilder()
{
    return new CT_SlideLayoutIdList_Builder(m_layouts);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_SlideMaster_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

PptX::PML::iCT_SlideMasterTextStyles_Builder* CT_SlideMaster_Builder::GettxStylesBuilder()
{
    m_textStyles.reset(new PZX_TextStyles);
    return new CT_SlideMasterTextStyles_Builder(*m_textStyles, m_parameter);
}

void CT_SlideMaster_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_master.SetColorMap(m_colorMap);
    m_master.textStyles = m_textStyles;
    m_master.headerFooter = m_hf;
}

PptX::PML::iCT_CommonSlideData_Builder* CT_NotesMaster_Builder::GetcSldBuilder()
{
    SetValidField(0);
    return new CT_CommonSlideData_Builder(m_master, m_parameter);
}

DML::DrawMain::iCT_ColorMapping_Builder* CT_NotesMaster_Builder::GetclrMapBuilder()
{
    m_colorMap.reset(new PZX_ColorMap);
    SetValidField(1);
    return new CT_ColorMapping_Builder(*m_colorMap);
}

PptX::PML::iCT_HeaderFooter_Builder* CT_NotesMaster_Builder::GethfBuilder()
{
    m_hf.reset(new PZX_HeaderFooter);
    return new CT_HeaderFooter_Builder(*m_hf);
}

DML::DrawMain::iCT_TextListStyle_Builder* CT_NotesMaster_Builder::GetnotesStyleBuilder()
{
    m_notesStyle.reset(new PZX_TextListStyle);
    return new CT_TextListStyle_Builder(*m_notesStyle, m_parameter);
}

void CT_NotesMaster_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_master.SetColorMap(m_colorMap);
    m_master.notesStyle = m_notesStyle;
    m_master.headerFooter = m_hf;
}

} // namespace PZX_Filter
} // namespace ORX
