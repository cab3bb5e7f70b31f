#pragma once
// Picture fills: blipFill of a fill choice or of a picture shape, its blip
// (the picture it names, as the package's picture number, and its
// effects), source rectangle and stretch or tile mode.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/EffectBuilders.h"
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
// blip keeps the number the package's picture registry gives that part.
// An id the part does not list, an external target, or only r:link leave
// the blip without a picture, with a warning naming the id and the part
// (the load goes on; nothing is drawn there); a blip naming neither is
// read the same way, without a warning. Its effects go into its effect
// container.
class CT_Blip_Builder : public BaseEffectContainer_Builder<DML::DrawMain::iCT_Blip_Builder>, public PptxValidateObject
{
public:
    CT_Blip_Builder(PZX_Engine::PZX_Blip& blip, const TopLevelParameter& parameter)
        : BaseEffectContainer_Builder(blip), PptxValidateObject(1), m_blip(blip), m_parameter(parameter)
    {
    }
    void set_embed_Attribute(const zvstring& value) override;
    void set_link_Attribute(const zvstring& value) override { m_link = value; }
    void set_cstate_Attribute(DML::DrawMain::ST_BlipCompression::Values) override {}
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_Blip& m_blip;
    const TopLevelParameter& m_parameter;
    // The ids given, for the warning.
    zvstring m_embed;
    zvstring m_link;
    bool m_named = false;
    // The embed id named a part of the package (which the registry read, or
    // warned about).
    bool m_targetFound = false;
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
