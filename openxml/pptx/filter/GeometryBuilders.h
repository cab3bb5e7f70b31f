#pragma once
// prstGeom with its avLst: the preset's number in the model's numbering and
// each guide's name and formula as written; custGeom with its guide lists
// and paths, every coordinate, radius and angle as a number or a guide name.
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

// custGeom: the last avLst and gdLst, the last text rectangle, every path
// of its pathLst in document order; handles and connection sites are
// skipped.
class CT_CustomGeometry2D_Builder : public DML::DrawMain::iCT_CustomGeometry2D_Builder
{
public:
    explicit CT_CustomGeometry2D_Builder(PZX_Engine::PZX_CustomGeometry& geometry) : m_geometry(geometry) {}
    DML::DrawMain::iCT_GeomGuideList_Builder* GetavLstBuilder() override;
    DML::DrawMain::iCT_GeomGuideList_Builder* GetgdLstBuilder() override;
    DML::DrawMain::iCT_AdjustHandleList_Builder* GetahLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_ConnectionSiteList_Builder* GetcxnLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_GeomRect_Builder* GetrectBuilder() override;
    DML::DrawMain::iCT_Path2DList_Builder* GetpathLstBuilder() override;

private:
    PZX_Engine::PZX_CustomGeometry& m_geometry;
};

// rect: l, t, r and b required (1003), each as a point's coordinate; the
// geometry takes the rectangle once all four are read.
class CT_GeomRect_Builder : public DML::DrawMain::iCT_GeomRect_Builder, public PptxValidateObject
{
public:
    explicit CT_GeomRect_Builder(PZX_Engine::PZX_CustomGeometry& geometry)
        : PptxValidateObject(4), m_geometry(geometry)
    {
    }
    void set_l_Attribute(const zvstring& value) override { Side(0, value); }
    void set_t_Attribute(const zvstring& value) override { Side(1, value); }
    void set_r_Attribute(const zvstring& value) override { Side(2, value); }
    void set_b_Attribute(const zvstring& value) override { Side(3, value); }
    void FinishAttributes() override;

private:
    void Side(int index, const zvstring& value);
    PZX_Engine::PZX_CustomGeometry& m_geometry;
    PZ_Types::PZ_VarArgument<int> m_sides[4];
};

// pathLst: each path appended when it ends.
class CT_Path2DList_Builder : public DML::DrawMain::iCT_Path2DList_Builder
{
public:
    explicit CT_Path2DList_Builder(std::vector<PZX_Engine::PZX_Path>& paths) : m_paths(paths) {}
    DML::DrawMain::iCT_Path2D_Builder* GetpathBuilder() override;

private:
    std::vector<PZX_Engine::PZX_Path>& m_paths;
};

// path: w and h (not negative: 1004), fill mode, stroke and extrusionOk;
// the commands in document order, each appended when it ends.
class CT_Path2D_Builder : public DML::DrawMain::iCT_Path2D_Builder
{
public:
    explicit CT_Path2D_Builder(std::vector<PZX_Engine::PZX_Path>& paths) : m_paths(paths) {}
    void set_w_Attribute(int value) override;
    void set_h_Attribute(int value) override;
    void set_fill_Attribute(DML::DrawMain::ST_PathFillMode::Values value) override;
    void set_stroke_Attribute(bool value) override { m_path.stroke = value; }
    void set_extrusionOk_Attribute(bool value) override { m_path.extrusionOk = value; }
    DML::DrawMain::iCT_Path2DClose_Builder* GetcloseBuilder() override;
    DML::DrawMain::iCT_Path2DMoveTo_Builder* GetmoveToBuilder() override;
    DML::DrawMain::iCT_Path2DLineTo_Builder* GetlnToBuilder() override;
    DML::DrawMain::iCT_Path2DArcTo_Builder* GetarcToBuilder() override;
    DML::DrawMain::iCT_Path2DQuadBezierTo_Builder* GetquadBezToBuilder() override;
    DML::DrawMain::iCT_Path2DCubicBezierTo_Builder* GetcubicBezToBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_paths.push_back(m_path); }

private:
    std::vector<PZX_Engine::PZX_Path>& m_paths;
    PZX_Engine::PZX_Path m_path;
};

// moveTo, lnTo, quadBezTo and cubicBezTo: their points in order; fewer than
// the command needs is a missing child (1003), later ones are kept unread.
template <class Interface>
class CT_Path2DPoints_Builder : public Interface
{
public:
    CT_Path2DPoints_Builder(std::vector<PZX_Engine::PZX_PathCommand>& commands, int32_t kind, size_t needed)
        : m_commands(commands), m_needed(needed)
    {
        m_command.kind = kind;
    }
    DML::DrawMain::iCT_AdjPoint2D_Builder* GetptBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    std::vector<PZX_Engine::PZX_PathCommand>& m_commands;
    PZX_Engine::PZX_PathCommand m_command;
    size_t m_needed;
};

// pt: x and y required (1003), each a number within 32 bits or a guide name
// (an empty value, a lone sign or a larger number: 1004).
class CT_AdjPoint2D_Builder : public DML::DrawMain::iCT_AdjPoint2D_Builder, public PptxValidateObject
{
public:
    explicit CT_AdjPoint2D_Builder(std::vector<PZX_Engine::PZX_AdjPoint>& points)
        : PptxValidateObject(2), m_points(points)
    {
    }
    void set_x_Attribute(const zvstring& value) override;
    void set_y_Attribute(const zvstring& value) override;
    void FinishAttributes() override;

private:
    std::vector<PZX_Engine::PZX_AdjPoint>& m_points;
    PZX_Engine::PZX_AdjPoint m_point;
};

// arcTo: wR, hR, stAng and swAng required (1003), each as a point's
// coordinate.
class CT_Path2DArcTo_Builder : public DML::DrawMain::iCT_Path2DArcTo_Builder, public PptxValidateObject
{
public:
    explicit CT_Path2DArcTo_Builder(std::vector<PZX_Engine::PZX_PathCommand>& commands)
        : PptxValidateObject(4), m_commands(commands)
    {
        m_command.kind = PZX_Engine::PZX_PathCommand::kArcTo;
    }
    void set_wR_Attribute(const zvstring& value) override;
    void set_hR_Attribute(const zvstring& value) override;
    void set_stAng_Attribute(const zvstring& value) override;
    void set_swAng_Attribute(const zvstring& value) override;
    void FinishAttributes() override;

private:
    std::vector<PZX_Engine::PZX_PathCommand>& m_commands;
    PZX_Engine::PZX_PathCommand m_command;
};

} // namespace PZX_Filter
} // namespace ORX
