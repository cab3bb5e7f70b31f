#pragma once
// Theme parts: found through an owner's theme relationship, read once per
// part name and shared by every owner, and the builders that fill the theme
// model (colour scheme, font scheme, format scheme, object defaults, extra
// colour schemes). The content of shape properties, text bodies, list
// styles, shape styles, gradients and picture fills is not read yet: their
// objects are made (so required children validate) and stay empty.
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsSetter.h"

namespace ORX {
struct ProgressDivisor;
namespace OfficeOpenXML { class XmlByteSource; }
namespace PZX_Engine { class PZX_Presentation; }
namespace PZX_Filter {

class PptXArchive;
struct TopLevelParameter;

// The themes of one package read, by part name.
class PptXThemeBuilder : public PZX_Engine::PZX_Base
{
public:
    PptXThemeBuilder(PZX_Engine::PZX_Presentation& presentation, PptXArchive& archive)
        : m_presentation(presentation), m_archive(archive)
    {
    }
    // The theme the owner's first theme relationship names, read on first
    // use and shared after; empty when the owner names none, or names a part
    // the package lacks (with a warning: the owner keeps its default
    // theme). A theme that fails its checks throws (nothing is kept).
    boost::shared_ptr<PZX_Engine::PZX_Theme> Build(const OfficeOpenXML::MsoxRelationshipList& relationships,
                                                   ProgressDivisor& divisor);
    // Reads the part into a new theme and keeps it. A part whose document
    // element is not theme gives a default theme, kept too.
    boost::shared_ptr<PZX_Engine::PZX_Theme> AppendTheme(const zvstring& part, ProgressDivisor& divisor);
    // How many theme parts were parsed.
    unsigned int Parses() const { return m_parses; }
    // The part each theme was read from.
    const std::map<zvstring, boost::shared_ptr<PZX_Engine::PZX_Theme>>& Themes() const { return m_themes; }

protected:
    // The model being read (themes go to their owners).
    PZX_Engine::PZX_Presentation& m_presentation;

private:
    PptXArchive& m_archive;
    std::map<zvstring, boost::shared_ptr<PZX_Engine::PZX_Theme>> m_themes;
    unsigned int m_parses = 0;
};

// Reads one theme part (its document element theme) into the theme; takes
// the source. Throws on the first failure; the theme keeps what was placed
// in it before (the schemes reach it only when themeElements is whole).
void ReadPptxTheme(OfficeOpenXML::XmlByteSource* source, PZX_Engine::PZX_Theme& theme,
                   const TopLevelParameter& parameter);

class theme_Builder : public DML::DrawMain::itheme_Builder
{
public:
    theme_Builder(PZX_Engine::PZX_Theme& theme, const TopLevelParameter& parameter)
        : m_theme(theme), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_OfficeStyleSheet_Builder* GetthemeBuilder() override;

private:
    PZX_Engine::PZX_Theme& m_theme;
    const TopLevelParameter& m_parameter;
};

// theme: themeElements required.
class CT_OfficeStyleSheet_Builder : public DML::DrawMain::iCT_OfficeStyleSheet_Builder, public PptxValidateObject
{
public:
    CT_OfficeStyleSheet_Builder(PZX_Engine::PZX_Theme& theme, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_theme(theme), m_parameter(parameter)
    {
    }
    void set_name_Attribute(const zvstring& value) override { m_theme.name = value; }
    DML::DrawMain::iCT_BaseStyles_Builder* GetthemeElementsBuilder() override;
    DML::DrawMain::iCT_ObjectStyleDefaults_Builder* GetobjectDefaultsBuilder() override;
    DML::DrawMain::iCT_ColorSchemeList_Builder* GetextraClrSchemeLstBuilder() override;
    DML::DrawMain::iCT_CustomColorList_Builder* GetcustClrLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_Theme& m_theme;
    const TopLevelParameter& m_parameter;
};

// themeElements: the three schemes required; they replace the theme's at
// the end only (a failure leaves its defaults), a repeated one the earlier.
class CT_BaseStyles_Builder : public DML::DrawMain::iCT_BaseStyles_Builder, public PptxValidateObject
{
public:
    CT_BaseStyles_Builder(PZX_Engine::PZX_Theme& theme, const TopLevelParameter& parameter)
        : PptxValidateObject(3), m_theme(theme), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_ColorScheme_Builder* GetclrSchemeBuilder() override;
    DML::DrawMain::iCT_FontScheme_Builder* GetfontSchemeBuilder() override;
    DML::DrawMain::iCT_StyleMatrix_Builder* GetfmtSchemeBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_Theme& m_theme;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_ColorScheme> m_clrScheme;
    boost::shared_ptr<PZX_Engine::PZX_FontScheme> m_fontScheme;
    boost::shared_ptr<PZX_Engine::PZX_FormatScheme> m_fmtScheme;
};

// clrScheme: name (field 0) and the twelve colours (field 1 + slot), each
// exactly one colour; copied into the scheme at the end.
class CT_ColorScheme_Builder : public DML::DrawMain::iCT_ColorScheme_Builder, public PptxValidateObject
{
public:
    explicit CT_ColorScheme_Builder(PZX_Engine::PZX_ColorScheme& scheme);
    void set_name_Attribute(const zvstring& value) override;
    DML::DrawMain::iCT_Color_Builder* Getdk1Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::dk1); }
    DML::DrawMain::iCT_Color_Builder* Getlt1Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::lt1); }
    DML::DrawMain::iCT_Color_Builder* Getdk2Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::dk2); }
    DML::DrawMain::iCT_Color_Builder* Getlt2Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::lt2); }
    DML::DrawMain::iCT_Color_Builder* Getaccent1Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent1); }
    DML::DrawMain::iCT_Color_Builder* Getaccent2Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent2); }
    DML::DrawMain::iCT_Color_Builder* Getaccent3Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent3); }
    DML::DrawMain::iCT_Color_Builder* Getaccent4Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent4); }
    DML::DrawMain::iCT_Color_Builder* Getaccent5Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent5); }
    DML::DrawMain::iCT_Color_Builder* Getaccent6Builder() override { return Slot(PZX_Engine::PZX_ColorScheme::accent6); }
    DML::DrawMain::iCT_Color_Builder* GethlinkBuilder() override { return Slot(PZX_Engine::PZX_ColorScheme::hlink); }
    DML::DrawMain::iCT_Color_Builder* GetfolHlinkBuilder() override { return Slot(PZX_Engine::PZX_ColorScheme::folHlink); }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    // Where a slot's colour waits for the scheme's end.
    class Holder final : public PZ_Utils::Setter<PZX_Engine::PZX_ColorSpec>
    {
    public:
        void Set(const boost::shared_ptr<PZX_Engine::PZX_ColorSpec>& value) const override { color = value; }
        mutable boost::shared_ptr<PZX_Engine::PZX_ColorSpec> color;
    };
    DML::DrawMain::iCT_Color_Builder* Slot(PZX_Engine::PZX_ColorScheme::ColorSchemeIndex slot);

    PZX_Engine::PZX_ColorScheme& m_scheme;
    std::vector<Holder> m_holders;
};

// fontScheme: name, majorFont, minorFont required.
class CT_FontScheme_Builder : public DML::DrawMain::iCT_FontScheme_Builder, public PptxValidateObject
{
public:
    explicit CT_FontScheme_Builder(const boost::shared_ptr<PZX_Engine::PZX_FontScheme>& scheme)
        : PptxValidateObject(3), m_scheme(scheme)
    {
    }
    void set_name_Attribute(const zvstring& value) override;
    DML::DrawMain::iCT_FontCollection_Builder* GetmajorFontBuilder() override;
    DML::DrawMain::iCT_FontCollection_Builder* GetminorFontBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    boost::shared_ptr<PZX_Engine::PZX_FontScheme> m_scheme;
};

// majorFont, minorFont (and a table style's font): latin, ea, cs required;
// supplemental fonts in document order.
class CT_FontCollection_Builder : public DML::DrawMain::iCT_FontCollection_Builder, public PptxValidateObject
{
public:
    explicit CT_FontCollection_Builder(PZX_Engine::PZX_FontCollection& collection)
        : PptxValidateObject(3), m_collection(collection)
    {
    }
    DML::DrawMain::iCT_TextFont_Builder* GetlatinBuilder() override;
    DML::DrawMain::iCT_TextFont_Builder* GeteaBuilder() override;
    DML::DrawMain::iCT_TextFont_Builder* GetcsBuilder() override;
    DML::DrawMain::iCT_SupplementalFont_Builder* GetfontBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_FontCollection& m_collection;
};

// font: script and typeface required, checked after the attributes; the
// font then joins the collection.
class CT_SupplementalFont_Builder : public DML::DrawMain::iCT_SupplementalFont_Builder, public PptxValidateObject
{
public:
    explicit CT_SupplementalFont_Builder(PZX_Engine::PZX_FontCollection& collection)
        : PptxValidateObject(2), m_collection(collection), m_font(new PZX_Engine::PZX_SupplementalFont)
    {
    }
    void set_script_Attribute(const zvstring& value) override;
    void set_typeface_Attribute(zvstring value) override;
    void FinishAttributes() override;

private:
    PZX_Engine::PZX_FontCollection& m_collection;
    boost::shared_ptr<PZX_Engine::PZX_SupplementalFont> m_font;
};

// fmtScheme: the fill, line and background fill lists required; the
// effect styles are read when given.
class CT_FormatScheme_Builder : public DML::DrawMain::iCT_StyleMatrix_Builder, public PptxValidateObject
{
public:
    CT_FormatScheme_Builder(PZX_Engine::PZX_FormatScheme& scheme, const TopLevelParameter& parameter)
        : PptxValidateObject(3), m_scheme(scheme), m_parameter(parameter)
    {
    }
    void set_name_Attribute(const zvstring& value) override { m_scheme.name = value; }
    DML::DrawMain::iCT_FillStyleList_Builder* GetfillStyleLstBuilder() override;
    DML::DrawMain::iCT_LineStyleList_Builder* GetlnStyleLstBuilder() override;
    DML::DrawMain::iCT_EffectStyleList_Builder* GeteffectStyleLstBuilder() override;
    DML::DrawMain::iCT_BackgroundFillStyleList_Builder* GetbgFillStyleLstBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_FormatScheme& m_scheme;
    const TopLevelParameter& m_parameter;
};

// A fill-style list: its fills reach the scheme's list at its end, each
// marking the field numbered by the count already there (three required).
template <class I>
class FillStyleList_Builder : public ShapeFillProperties_Builder<I>, public PptxValidateObject
{
public:
    typedef PZ_Utils::StlCollectionWrapper<std::vector, PZX_Engine::PZX_FillProperty> List;
    FillStyleList_Builder(List& list, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder<I>(&parameter), PptxValidateObject(3), m_list(list)
    {
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    List& m_list;
};
class CT_FillStyleList_Builder : public FillStyleList_Builder<DML::DrawMain::iCT_FillStyleList_Builder>
{
public:
    CT_FillStyleList_Builder(PZX_Engine::PZX_FormatScheme& scheme, const TopLevelParameter& parameter)
        : FillStyleList_Builder(scheme.fillStyleLst, parameter)
    {
    }
};
class CT_BackgroundFillStyleList_Builder
    : public FillStyleList_Builder<DML::DrawMain::iCT_BackgroundFillStyleList_Builder>
{
public:
    CT_BackgroundFillStyleList_Builder(PZX_Engine::PZX_FormatScheme& scheme, const TopLevelParameter& parameter)
        : FillStyleList_Builder(scheme.bgFillStyleLst, parameter)
    {
    }
};

// lnStyleLst: each line joins the scheme at once; three required.
class CT_LineStyleList_Builder : public DML::DrawMain::iCT_LineStyleList_Builder, public PptxValidateObject
{
public:
    CT_LineStyleList_Builder(PZX_Engine::PZX_FormatScheme& scheme, const TopLevelParameter& parameter)
        : PptxValidateObject(3), m_scheme(scheme), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_FormatScheme& m_scheme;
    const TopLevelParameter& m_parameter;
};

// effectStyleLst: each effect style joins the scheme at its start, with
// the effect list it gives (an effect container, scene and shape 3-D are
// skipped); no count is required.
class CT_EffectStyleList_Builder : public DML::DrawMain::iCT_EffectStyleList_Builder
{
public:
    explicit CT_EffectStyleList_Builder(PZX_Engine::PZX_FormatScheme& scheme) : m_scheme(scheme) {}
    DML::DrawMain::iCT_EffectStyleItem_Builder* GeteffectStyleBuilder() override;

private:
    PZX_Engine::PZX_FormatScheme& m_scheme;
};

class CT_EffectStyleItem_Builder : public DML::DrawMain::iCT_EffectStyleItem_Builder
{
public:
    explicit CT_EffectStyleItem_Builder(PZX_Engine::PZX_EffectProps& effects) : m_effects(effects) {}
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override;
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Scene3D_Builder* Getscene3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Shape3D_Builder* Getsp3dBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_EffectProps& m_effects;
};

// objectDefaults: each definition is set at its start; no checks.
class CT_ObjectStyleDefaults_Builder : public DML::DrawMain::iCT_ObjectStyleDefaults_Builder
{
public:
    CT_ObjectStyleDefaults_Builder(PZX_Engine::PZX_ObjectStyleDefaults& defaults, const TopLevelParameter& parameter)
        : m_defaults(defaults), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_DefaultShapeDefinition_Builder* GetspDefBuilder() override;
    DML::DrawMain::iCT_DefaultShapeDefinition_Builder* GetlnDefBuilder() override;
    DML::DrawMain::iCT_DefaultShapeDefinition_Builder* GettxDefBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_ObjectStyleDefaults& m_defaults;
    const TopLevelParameter& m_parameter;
};

// spDef, lnDef, txDef: spPr, bodyPr and lstStyle required; the shape
// properties, text body properties, list style and shape style read into
// the definition.
class CT_DefaultShapeDefinition_Builder : public DML::DrawMain::iCT_DefaultShapeDefinition_Builder,
                                          public PptxValidateObject
{
public:
    CT_DefaultShapeDefinition_Builder(PZX_Engine::PZX_DefaultShapeDefinition& definition,
                                      const TopLevelParameter& parameter)
        : PptxValidateObject(3), m_definition(definition), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_ShapeProperties_Builder* GetspPrBuilder() override;
    DML::DrawMain::iCT_TextBodyProperties_Builder* GetbodyPrBuilder() override;
    DML::DrawMain::iCT_TextListStyle_Builder* GetlstStyleBuilder() override;
    DML::DrawMain::iCT_ShapeStyle_Builder* GetstyleBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

protected:
    PZX_Engine::PZX_DefaultShapeDefinition& m_definition;
    const TopLevelParameter& m_parameter;
};

class CT_ColorSchemeList_Builder : public DML::DrawMain::iCT_ColorSchemeList_Builder
{
public:
    explicit CT_ColorSchemeList_Builder(PZX_Engine::PZX_Theme& theme) : m_theme(theme) {}
    DML::DrawMain::iCT_ColorSchemeAndMapping_Builder* GetextraClrSchemeBuilder() override;

private:
    PZX_Engine::PZX_Theme& m_theme;
};

// extraClrScheme: clrScheme required, clrMap optional (an empty pointer
// without one); appended to the theme at its end.
class CT_ColorSchemeAndMapping_Builder : public DML::DrawMain::iCT_ColorSchemeAndMapping_Builder,
                                         public PptxValidateObject
{
public:
    explicit CT_ColorSchemeAndMapping_Builder(PZX_Engine::PZX_Theme& theme)
        : PptxValidateObject(1), m_theme(theme), m_scheme(new PZX_Engine::PZX_ExtraColorScheme)
    {
    }
    DML::DrawMain::iCT_ColorScheme_Builder* GetclrSchemeBuilder() override;
    DML::DrawMain::iCT_ColorMapping_Builder* GetclrMapBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_Theme& m_theme;
    boost::shared_ptr<PZX_Engine::PZX_ExtraColorScheme> m_scheme;
};

// A table style's fill: the first fill element goes to the setter at the
// end (an empty pointer when there is none).
class CT_FillProperties_Builder : public ShapeFillProperties_Builder<DML::DrawMain::iCT_FillProperties_Builder>
{
public:
    CT_FillProperties_Builder(const PZ_Utils::Setter<PZX_Engine::PZX_FillProperty>& setter,
                              const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_setter(setter)
    {
    }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_setter.Set(GetFillProperty()); }

private:
    const PZ_Utils::Setter<PZX_Engine::PZX_FillProperty>& m_setter;
};

} // namespace PZX_Filter
} // namespace ORX
