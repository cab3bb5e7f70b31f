#pragma once
// xfrm of shapes and groups: rotation and flips reach the transform at
// once, the offset and extent (and a group's child offset and extent) at
// the end of xfrm, (0, 0) for one not given.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Filter {

template <class I, class T>
class Transform2D_BuilderBase : public I
{
public:
    explicit Transform2D_BuilderBase(T& xfrm) : m_xfrm(xfrm) {}
    void set_rot_Attribute(int value) override { m_xfrm.rot = value; }
    void set_flipH_Attribute(bool value) override { m_xfrm.flipH = value; }
    void set_flipV_Attribute(bool value) override { m_xfrm.flipV = value; }
    DML::DrawMain::iCT_Point2D_Builder* GetoffBuilder() override;
    DML::DrawMain::iCT_PositiveSize2D_Builder* GetextBuilder() override;

protected:
    T& m_xfrm;
    PZX_Engine::ST_Point2D m_off;
    PZX_Engine::ST_PositiveSize2D m_ext;
};

class CT_Transform2D_Builder
    : public Transform2D_BuilderBase<DML::DrawMain::iCT_Transform2D_Builder, PZX_Engine::PZX_Transform2D>
{
public:
    explicit CT_Transform2D_Builder(PZX_Engine::PZX_Transform2D& xfrm) : Transform2D_BuilderBase(xfrm) {}
    void FinishChildren(const OfficeOpenXML::XmlName&) override;
};

class CT_GroupTransform2D_Builder
    : public Transform2D_BuilderBase<DML::DrawMain::iCT_GroupTransform2D_Builder, PZX_Engine::PZX_GroupTransform2D>
{
public:
    explicit CT_GroupTransform2D_Builder(PZX_Engine::PZX_GroupTransform2D& xfrm) : Transform2D_BuilderBase(xfrm) {}
    DML::DrawMain::iCT_Point2D_Builder* GetchOffBuilder() override;
    DML::DrawMain::iCT_PositiveSize2D_Builder* GetchExtBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::ST_Point2D m_chOff;
    PZX_Engine::ST_PositiveSize2D m_chExt;
};

} // namespace PZX_Filter
} // namespace ORX
