#include "openxml/pptx/filter/PptxThemeBuilders.h"

#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/pptx/filter/EffectBuilders.h"
#include "openxml/pptx/filter/ListStyleBuilders.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxSlideBuilders.h"
#include "openxml/pptx/filter/ShapePropertyBuilders.h"
#include "openxml/pptx/filter/TextBodyBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using namespace OfficeOpenXML;
namespace DM = DML::DrawMain;

namespace {

bool IsThemeRelationship(const MsoxRelationship& r)
{
    if (r.getTargetMode() != MsoxRelationship::Internal || !r.getType() || !r.getTarget())
        return false;
    const std::string type = ToUtf8(*r.getType());
    return type == "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" ||
           type == "http://purl.oclc.org/ooxml/officeDocument/relationships/theme";
}

} // namespace

// The themes of a package.

boost::shared_ptr<PZX_Theme> PptXThemeBuilder::Build(const MsoxRelationshipList& relationships,
                                                     ProgressDivisor& divisor)
{
    for (const MsoxRelationshipPtr& r : relationships)
        if (IsThemeRelationship(*r))
        {
            const zvstring& part = *r->getTarget();
            const auto known = m_themes.find(part);
            if (known != m_themes.end())
                return known->second;
            return AppendTheme(part, divisor);
        }
    return boost::shared_ptr<PZX_Theme>();
}

boost::shared_ptr<PZX_Theme> PptXThemeBuilder::AppendTheme(const zvstring& part, ProgressDivisor& divisor)
{
    minizip::ZipInputStream* probe = m_archive.getReaderStream(part, false);
    delete probe;
    if (!probe)
    {
        // The owner keeps its default theme; the slides still read.
        m_archive.Warnings().push_back("theme /" + ToUtf8(part) + " is missing: default theme");
        return boost::shared_ptr<PZX_Theme>();
    }
    // The relationships are read before the theme's stream opens: both use
    // the archive's one shared handle, and opening the relationships part
    // would leave the theme's stream reading from the wrong member.
    MsoxRelationshipList relationships;
    m_archive.ReadRelsFileByXMLFileName(part, relationships);
    minizip::ZipInputStream* stream = m_archive.getReaderStream(part, false);
    if (!stream)
        throw CsException(27649);
    boost::shared_ptr<PZX_Theme> theme(new PZX_Theme);
    const TopLevelParameter parameter = {&m_archive, &relationships, &divisor, &part};
    ++m_parses;
    ReadPptxTheme(new XmlZipMemberSource(stream), *theme, parameter);
    m_themes[part] = theme;
    return theme;
}

void ReadPptxTheme(XmlByteSource* source, PZX_Theme& theme, const TopLevelParameter& parameter)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<DM::itheme_Builder> builder(new theme_Builder(theme, parameter));
    std::unique_ptr<DM::theme_State> state(new DM::theme_State(nullptr, nullptr));
    state->SetBuilder(builder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

// theme.

DM::iCT_OfficeStyleSheet_Builder* theme_Builder::GetthemeBuilder()
{
    return new CT_OfficeStyleSheet_Builder(m_theme, m_parameter);
}

DM::iCT_BaseStyles_Builder* CT_OfficeStyleSheet_Builder::GetthemeElementsBuilder()
{
    SetValidField(0);
    return new CT_BaseStyles_Builder(m_theme, m_parameter);
}

DM::iCT_ObjectStyleDefaults_Builder* CT_OfficeStyleSheet_Builder::GetobjectDefaultsBuilder()
{
    m_theme.objectDefaults.reset(new PZX_ObjectStyleDefaults);
    return new CT_ObjectStyleDefaults_Builder(*m_theme.objectDefaults, m_parameter);
}

DM::iCT_ColorSchemeList_Builder* CT_OfficeStyleSheet_Builder::GetextraClrSchemeLstBuilder()
{
    return new CT_ColorSchemeList_Builder(m_theme);
}

// themeElements.

DM::iCT_ColorScheme_Builder* CT_BaseStyles_Builder::GetclrSchemeBuilder()
{
    m_clrScheme.reset(new PZX_ColorScheme);
    SetValidField(0);
    return new CT_ColorScheme_Builder(*m_clrScheme);
}

DM::iCT_FontScheme_Builder* CT_BaseStyles_Builder::GetfontSchemeBuilder()
{
    m_fontScheme.reset(new PZX_FontScheme);
    SetValidField(1);
    return new CT_FontScheme_Builder(m_fontScheme);
}

DM::iCT_StyleMatrix_Builder* CT_BaseStyles_Builder::GetfmtSchemeBuilder()
{
    m_fmtScheme.reset(new PZX_FormatScheme);
    SetValidField(2);
    return new CT_FormatScheme_Builder(*m_fmtScheme, m_parameter);
}

void CT_BaseStyles_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    m_theme.clrScheme = m_clrScheme;
    m_theme.fontScheme = m_fontScheme;
    m_theme.fmtScheme = m_fmtScheme;
}

// clrScheme.

CT_ColorScheme_Builder::CT_ColorScheme_Builder(PZX_ColorScheme& scheme)
    : PptxValidateObject(1 + PZX_ColorScheme::Count), m_scheme(scheme), m_holders(PZX_ColorScheme::Count)
{
}

void CT_ColorScheme_Builder::set_name_Attribute(const zvstring& value)
{
    m_scheme.name = value;
    SetValidField(0);
}

DM::iCT_Color_Builder* CT_ColorScheme_Builder::Slot(PZX_ColorScheme::ColorSchemeIndex slot)
{
    SetValidField(1 + slot);
    return new CT_Color_Builder(&m_holders[slot]);
}

void CT_ColorScheme_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    for (int slot = 0; slot < PZX_ColorScheme::Count; ++slot)
        m_scheme.colors[slot] = m_holders[slot].color;
}

// fontScheme and its collections.

void CT_FontScheme_Builder::set_name_Attribute(const zvstring& value)
{
    m_scheme->name = value;
    SetValidField(0);
}

DM::iCT_FontCollection_Builder* CT_FontScheme_Builder::GetmajorFontBuilder()
{
    SetValidField(1);
    return new CT_FontCollection_Builder(m_scheme->majorFont);
}

DM::iCT_FontCollection_Builder* CT_FontScheme_Builder::GetminorFontBuilder()
{
    SetValidField(2);
    return new CT_FontCollection_Builder(m_scheme->minorFont);
}

DM::iCT_TextFont_Builder* CT_FontCollection_Builder::GetlatinBuilder()
{
    SetValidField(0);
    return new CT_TextFont_Builder(m_collection.latin);
}

DM::iCT_TextFont_Builder* CT_FontCollection_Builder::GeteaBuilder()
{
    SetValidField(1);
    return new CT_TextFont_Builder(m_collection.ea);
}

DM::iCT_TextFont_Builder* CT_FontCollection_Builder::GetcsBuilder()
{
    SetValidField(2);
    return new CT_TextFont_Builder(m_collection.cs);
}

DM::iCT_SupplementalFont_Builder* CT_FontCollection_Builder::GetfontBuilder()
{
    return new CT_SupplementalFont_Builder(m_collection);
}

void CT_SupplementalFont_Builder::set_script_Attribute(const zvstring& value)
{
    m_font->script = value;
    SetValidField(0);
}

void CT_SupplementalFont_Builder::set_typeface_Attribute(zvstring value)
{
    m_font->typeface = value;
    SetValidField(1);
}

void CT_SupplementalFont_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    m_collection.fonts.Append(m_font);
}

// fmtScheme.

DM::iCT_FillStyleList_Builder* CT_FormatScheme_Builder::GetfillStyleLstBuilder()
{
    SetValidField(0);
    return new CT_FillStyleList_Builder(m_scheme, m_parameter);
}

DM::iCT_LineStyleList_Builder* CT_FormatScheme_Builder::GetlnStyleLstBuilder()
{
    SetValidField(1);
    return new CT_LineStyleList_Builder(m_scheme, m_parameter);
}

DM::iCT_EffectStyleList_Builder* CT_FormatScheme_Builder::GeteffectStyleLstBuilder()
{
    // A second list replaces the first.
    m_scheme.effectStyleLst.clear();
    return new CT_EffectStyleList_Builder(m_scheme);
}

DM::iCT_EffectStyleItem_Builder* CT_EffectStyleList_Builder::GeteffectStyleBuilder()
{
    m_scheme.effectStyleLst.push_back(boost::shared_ptr<PZX_EffectProps>(new PZX_EffectProps));
    return new CT_EffectStyleItem_Builder(*m_scheme.effectStyleLst.back());
}

DM::iCT_EffectList_Builder* CT_EffectStyleItem_Builder::GeteffectLstBuilder()
{
    // A later list of the same style replaces the earlier.
    m_effects.outerShdw.reset();
    return new CT_EffectList_Builder(m_effects);
}

DM::iCT_BackgroundFillStyleList_Builder* CT_FormatScheme_Builder::GetbgFillStyleLstBuilder()
{
    SetValidField(2);
    return new CT_BackgroundFillStyleList_Builder(m_scheme, m_parameter);
}

template <class I>
void FillStyleList_Builder<I>::FinishChildren(const XmlName&)
{
    // The scheme's list is untouched when the list fails.
    std::vector<boost::shared_ptr<PZX_FillProperty>> checked;
    unsigned int count = m_list.GetCount();
    for (const boost::shared_ptr<PZX_FillProperty>& fill : this->m_fills)
    {
        SetValidField(count++);
        checked.push_back(fill);
    }
    ValidateRequiredFields();
    for (const boost::shared_ptr<PZX_FillProperty>& fill : checked)
        m_list.Append(fill);
}

template class FillStyleList_Builder<DM::iCT_FillStyleList_Builder>;
template class FillStyleList_Builder<DM::iCT_BackgroundFillStyleList_Builder>;

DM::iCT_LineProperties_Builder* CT_LineStyleList_Builder::GetlnBuilder()
{
    boost::shared_ptr<PZX_LineProps> line(new PZX_LineProps);
    SetValidField(m_scheme.lnStyleLst.GetCount());
    m_scheme.lnStyleLst.Append(line);
    return new CT_LineProperties_Builder(*line, m_parameter);
}

// objectDefaults.

DM::iCT_DefaultShapeDefinition_Builder* CT_ObjectStyleDefaults_Builder::GetspDefBuilder()
{
    m_defaults.spDef.reset(new PZX_DefaultShapeDefinition);
    return new CT_DefaultShapeDefinition_Builder(*m_defaults.spDef, m_parameter);
}

DM::iCT_DefaultShapeDefinition_Builder* CT_ObjectStyleDefaults_Builder::GetlnDefBuilder()
{
    m_defaults.lnDef.reset(new PZX_DefaultShapeDefinition);
    return new CT_DefaultShapeDefinition_Builder(*m_defaults.lnDef, m_parameter);
}

DM::iCT_DefaultShapeDefinition_Builder* CT_ObjectStyleDefaults_Builder::GettxDefBuilder()
{
    m_defaults.txDef.reset(new PZX_DefaultShapeDefinition);
    return new CT_DefaultShapeDefinition_Builder(*m_defaults.txDef, m_parameter);
}

DM::iCT_ShapeProperties_Builder* CT_DefaultShapeDefinition_Builder::GetspPrBuilder()
{
    SetValidField(0);
    return new CT_ShapeProperties_Builder(m_definition.spPr, m_parameter);
}

DM::iCT_TextBodyProperties_Builder* CT_DefaultShapeDefinition_Builder::GetbodyPrBuilder()
{
    SetValidField(1);
    return new CT_TextBodyProperties_Builder(m_definition.bodyPr);
}

DM::iCT_TextListStyle_Builder* CT_DefaultShapeDefinition_Builder::GetlstStyleBuilder()
{
    m_definition.lstStyle.reset(new PZX_TextListStyle);
    SetValidField(2);
    return new CT_TextListStyle_Builder(*m_definition.lstStyle, m_parameter);
}

DM::iCT_ShapeStyle_Builder* CT_DefaultShapeDefinition_Builder::GetstyleBuilder()
{
    m_definition.style.reset(new PZX_ShapeStyle);
    return new CT_ShapeStyle_Builder(*m_definition.style, m_parameter);
}

// Extra colour schemes.

DM::iCT_ColorSchemeAndMapping_Builder* CT_ColorSchemeList_Builder::GetextraClrSchemeBuilder()
{
    return new CT_ColorSchemeAndMapping_Builder(m_theme);
}

DM::iCT_ColorScheme_Builder* CT_ColorSchemeAndMapping_Builder::GetclrSchemeBuilder()
{
    SetValidField(0);
    return new CT_ColorScheme_Builder(m_scheme->clrScheme);
}

DM::iCT_ColorMapping_Builder* CT_ColorSchemeAndMapping_Builder::GetclrMapBuilder()
{
    m_scheme->clrMap.reset(new PZX_ColorMap);
    return new CT_ColorMapping_Builder(*m_scheme->clrMap);
}

void CT_ColorSchemeAndMapping_Builder::FinishChildren(const XmlName&)
{
    ValidateRequiredFields();
    m_theme.extraClrSchemeLst.push_back(m_scheme);
}

} // namespace PZX_Filter
} // namespace ORX
