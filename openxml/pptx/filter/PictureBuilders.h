#pragma once
// Picture fills: blipFill of a fill choice or of a picture shape, its blip
// (the picture it names, as the package's picture number), source
// rectangle and stretch or tile mode. The blip's effects are not read yet:
// those children are skipped.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/model/PZX_FillProperty.h"

namespace ORX {
namespace PZX_Engine {
class PZX_Blip;
}
namespace PZX_Filter {

struct TopLevelParameter;

// blipFill: dpi and rotWithShape at once; source rectangle, blip and fill
// mode are kept aside while the element is read and handed to the fill at
// its end (a later child of a kind replaces an earlier one).
class CT_BlipFillProperties_Builder : public DML::DrawMain::iCT_BlipFillProperties_Builder
{
public:
    CT_BlipFillProperties_Builder(PZX_Engine::PZX_BlipFillProperty& fill, const TopLevelParameter& parameter)
        : m_fill(fill), m_parameter(parameter)
    {
    }
    void set_dpi_Attribute(unsigned int value) override { m_fill.dpi = value; }
    void set_rotWithShape_Attribute(bool value) override { m_fill.rotWithShape = value; }
    DML::DrawMain::iCT_Blip_Builder* GetblipBuilder() override;
    DML::DrawMain::iCT_RelativeRect_Builder* GetsrcRectBuilder() override;
    DML::DrawMain::iCT_TileInfoProperties_Builder* GettileBuilder() override;
    DML::DrawMain::iCT_StretchInfoProperties_Builder* GetstretchBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_BlipFillProperty& m_fill;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_RelativeRect> m_srcRect;
    boost::shared_ptr<PZX_Engine::PZX_Blip> m_blip;
    boost::shared_ptr<PZX_Engine::PZX_FillModePropertyBase> m_fillMode;
};

// blip: r:embed names the picture through the part's relationships; the
// blip keeps the number the package's picture registry gives that part. An
// id the part does not list, an external target, or only r:link leave the
// blip without a picture (the load goes on; nothing is drawn there).
class CT_Blip_Builder : public DML::DrawMain::iCT_Blip_Builder
{
public:
    CT_Blip_Builder(PZX_Engine::PZX_Blip& blip, const TopLevelParameter& parameter)
        : m_blip(blip), m_parameter(parameter)
    {
    }
    void set_embed_Attribute(const zvstring& value) override;
    void set_link_Attribute(const zvstring&) override {}
    void set_cstate_Attribute(DML::DrawMain::ST_BlipCompression::Values) override {}
    DML::DrawMain::iCT_AlphaBiLevelEffect_Builder* GetalphaBiLevelBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaCeilingEffect_Builder* GetalphaCeilingBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaFloorEffect_Builder* GetalphaFloorBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaInverseEffect_Builder* GetalphaInvBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaModulateEffect_Builder* GetalphaModBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaModulateFixedEffect_Builder* GetalphaModFixBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AlphaReplaceEffect_Builder* GetalphaReplBuilder() override { return nullptr; }
    DML::DrawMain::iCT_BiLevelEffect_Builder* GetbiLevelBuilder() override { return nullptr; }
    DML::DrawMain::iCT_BlurEffect_Builder* GetblurBuilder() override { return nullptr; }
    DML::DrawMain::iCT_ColorChangeEffect_Builder* GetclrChangeBuilder() override { return nullptr; }
    DML::DrawMain::iCT_ColorReplaceEffect_Builder* GetclrReplBuilder() override { return nullptr; }
    DML::DrawMain::iCT_DuotoneEffect_Builder* GetduotoneBuilder() override { return nullptr; }
    DML::DrawMain::iCT_FillOverlayEffect_Builder* GetfillOverlayBuilder() override { return nullptr; }
    DML::DrawMain::iCT_GrayscaleEffect_Builder* GetgraysclBuilder() override { return nullptr; }
    DML::DrawMain::iCT_HSLEffect_Builder* GethslBuilder() override { return nullptr; }
    DML::DrawMain::iCT_LuminanceEffect_Builder* GetlumBuilder() override { return nullptr; }
    DML::DrawMain::iCT_TintEffect_Builder* GettintBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_Blip& m_blip;
    const TopLevelParameter& m_parameter;
};

// stretch: its fillRect is attached when it starts.
class CT_StretchInfoProperties_Builder : public DML::DrawMain::iCT_StretchInfoProperties_Builder
{
public:
    explicit CT_StretchInfoProperties_Builder(PZX_Engine::PZX_StretchFillModeProperty& stretch) : m_stretch(stretch) {}
    DML::DrawMain::iCT_RelativeRect_Builder* GetfillRectBuilder() override;

private:
    PZX_Engine::PZX_StretchFillModeProperty& m_stretch;
};

} // namespace PZX_Filter
} // namespace ORX
