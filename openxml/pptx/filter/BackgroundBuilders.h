#pragma once
// bg of a page: its black-and-white mode and one of two alternatives, bgPr
// (a fill of its own, shading into the title or not) or bgRef (an index
// into the theme's background fills with a colour). Each alternative
// replaces the other at its start tag, so the last one read wins.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/presentationml/PmlBuilders.h"

namespace ORX {
namespace PZX_Engine { class PZX_BackgroundProps; class PZX_SlideBackground; }
namespace PZX_Filter {

struct TopLevelParameter;

// bg: no required items; bwMode mapped as a shape's (default white, 8).
class CT_Background_Builder : public PptX::PML::iCT_Background_Builder
{
public:
    CT_Background_Builder(PZX_Engine::PZX_SlideBackground& background, const TopLevelParameter& parameter)
        : m_background(background), m_parameter(parameter)
    {
    }
    void set_bwMode_Attribute(DML::DrawMain::ST_BlackWhiteMode::Values value) override;
    PptX::PML::iCT_BackgroundProperties_Builder* GetbgPrBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetbgRefBuilder() override;

private:
    PZX_Engine::PZX_SlideBackground& m_background;
    const TopLevelParameter& m_parameter;
};

// bgPr: shadeToTitle at once; its fill is the first fill child (later ones
// are read and dropped), empty without one; effects and extLst skipped.
class CT_BackgroundProperties_Builder
    : public ShapeFillProperties_Builder<PptX::PML::iCT_BackgroundProperties_Builder>
{
public:
    CT_BackgroundProperties_Builder(PZX_Engine::PZX_BackgroundProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props)
    {
    }
    void set_shadeToTitle_Attribute(bool value) override;
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_BackgroundProps& m_props;
};

} // namespace PZX_Filter
} // namespace ORX
