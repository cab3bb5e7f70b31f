#pragma once
// Graphic frames of shape trees: nvGraphicFramePr, xfrm and graphic are
// required (1003 at the end, and the frame is then not added); the frame
// joins its group at its end. Of the graphic data only tables are read
// (under any uri; several give several tables), and an embedded object's
// picture, which turns the frame into a picture; charts and diagrams leave
// the frame with its uri and no object.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "foundation/xml/XmlNode.h"

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/NonVisualBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/presentationml/PmlBuilders.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

class CT_GraphicalObjectFrame_Builder : public PptX::PML::iCT_GraphicalObjectFrame_Builder, public PptxValidateObject
{
public:
    CT_GraphicalObjectFrame_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter)
        : PptxValidateObject(3), m_group(group), m_parameter(parameter), m_frame(new PZX_Engine::PZX_GraphicalObjectFrame)
    {
    }
    PptX::PML::iCT_GraphicalObjectFrameNonVisual_Builder* GetnvGraphicFramePrBuilder() override;
    DML::DrawMain::iCT_Transform2D_Builder* GetxfrmBuilder() override;
    DML::DrawMain::iCT_GraphicalObject_Builder* GetgraphicBuilder() override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_GroupShape& m_group;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_GraphicalObjectFrame> m_frame;
    boost::shared_ptr<PZX_Engine::PZX_Transform2D> m_xfrm;
};

// nvGraphicFramePr: cNvPr, nvPr and cNvGraphicFramePr required; the last
// is noted and skipped (the frame's locks are not kept).
class CT_GraphicalObjectFrameNonVisual_Builder
    : public NonVisual_Builder<PptX::PML::iCT_GraphicalObjectFrameNonVisual_Builder>
{
public:
    explicit CT_GraphicalObjectFrameNonVisual_Builder(PZX_Engine::PZX_GraphicObjectFrameNvProps& props)
        : NonVisual_Builder(props, 3)
    {
    }
    DML::DrawMain::iCT_NonVisualGraphicFrameProperties_Builder* GetcNvGraphicFramePrBuilder() override
    {
        SetValidField(2);
        return nullptr;
    }
};

// graphic: graphicData required (1003 at the end).
class CT_GraphicalObject_Builder : public DML::DrawMain::iCT_GraphicalObject_Builder, public PptxValidateObject
{
public:
    CT_GraphicalObject_Builder(PZX_Engine::PZX_GraphicalObjectData& data, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_data(data), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_GraphicalObjectData_Builder* GetgraphicDataBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_GraphicalObjectData& m_data;
    const TopLevelParameter& m_parameter;
};

// graphicData: uri as written; each tbl a table appended before it is read.
class CT_GraphicalObjectData_Builder : public DML::DrawMain::iCT_GraphicalObjectData_Builder
{
public:
    CT_GraphicalObjectData_Builder(PZX_Engine::PZX_GraphicalObjectData& data, const TopLevelParameter& parameter)
        : m_data(data), m_parameter(parameter)
    {
    }
    void set_uri_Attribute(const zvstring& value) override { m_data.uri = value; }
    DML::Picture::iCT_Picture_Builder* GetpicBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Table_Builder* GettblBuilder() override;
    // A p:oleObj is recorded, to find the picture it shows; a diagram's
    // dgm:relIds, to find the shapes it was drawn as.
    OfficeOpenXML::XmlNode* GetUnknownChildNode(const OfficeOpenXML::XmlName& name) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_GraphicalObjectData& m_data;
    const TopLevelParameter& m_parameter;
    std::unique_ptr<OfficeOpenXML::XmlNode> m_object;
    std::unique_ptr<OfficeOpenXML::XmlNode> m_diagram;
};

} // namespace PZX_Filter
} // namespace ORX
