#pragma once
// prstGeom with its avLst: the preset's number in the model's numbering and
// each guide's name and formula as written.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Filter {

// The model's number of a preset shape (0 to 186); CsException -1 for a
// value without one.
uint32_t PresetGeometryCode(DML::DrawMain::ST_ShapeType::Values value);
// The preset's name by its model number; null past the table.
const wchar_t* PresetGeometryName(uint32_t code);
constexpr unsigned kPresetGeometryCount = 187;

// prstGeom: prst (required, checked at the end, after the children); the
// last avLst is the adjust list, stored at the end.
class CT_PresetGeometry2D_Builder : public DML::DrawMain::iCT_PresetGeometry2D_Builder, public PptxValidateObject
{
public:
    explicit CT_PresetGeometry2D_Builder(PZX_Engine::PZX_PresetGeometry& geometry)
        : PptxValidateObject(1), m_geometry(geometry)
    {
    }
    void set_prst_Attribute(DML::DrawMain::ST_ShapeType::Values value) override;
    DML::DrawMain::iCT_GeomGuideList_Builder* GetavLstBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_PresetGeometry& m_geometry;
    boost::shared_ptr<PZX_Engine::PZX_GeometryGuideList> m_list;
};

// avLst: any number of guides, in document order.
class CT_GeomGuideList_Builder : public DML::DrawMain::iCT_GeomGuideList_Builder
{
public:
    explicit CT_GeomGuideList_Builder(PZX_Engine::PZX_GeometryGuideList& list) : m_list(list) {}
    DML::DrawMain::iCT_GeomGuide_Builder* GetgdBuilder() override;

private:
    PZX_Engine::PZX_GeometryGuideList& m_list;
};

// gd: name (field 0) and fmla (field 1) required; the guide joins the list
// when its attributes are read and checked.
class CT_GeomGuide_Builder : public DML::DrawMain::iCT_GeomGuide_Builder, public PptxValidateObject
{
public:
    explicit CT_GeomGuide_Builder(PZX_Engine::PZX_GeometryGuideList& list);
    void set_name_Attribute(const zvstring& value) override;
    void set_fmla_Attribute(const zvstring& value) override;
    void FinishAttributes() override;

private:
    PZX_Engine::PZX_GeometryGuideList& m_list;
    boost::shared_ptr<PZX_Engine::PZX_GeometryGuide> m_guide;
};

} // namespace PZX_Filter
} // namespace ORX
