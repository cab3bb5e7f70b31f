#pragma once
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"

namespace ORX {
namespace PZX_Filter {

// A point: x (field 0) and y (field 1) both required; the point reaches its
// target when the attributes are complete.
class CT_Point2D_Builder : public DML::DrawMain::iCT_Point2D_Builder, public PptxValidateObject
{
public:
    explicit CT_Point2D_Builder(PZX_Engine::ST_Point2D& target);
    void set_x_Attribute(int value) override;
    void set_y_Attribute(int value) override;
    void FinishAttributes() override;

private:
    PZX_Engine::ST_Point2D& m_target;
    PZX_Engine::ST_Point2D m_value;
};

// A size: cx (field 0) and cy (field 1) both required and not negative
// (1004); written to its target when the attributes are complete.
class CT_PositiveSize2D_Builder : public DML::DrawMain::iCT_PositiveSize2D_Builder, public PptxValidateObject
{
public:
    explicit CT_PositiveSize2D_Builder(PZX_Engine::ST_PositiveSize2D& target);
    void set_cx_Attribute(int value) override;
    void set_cy_Attribute(int value) override;
    void FinishAttributes() override;

private:
    PZX_Engine::ST_PositiveSize2D& m_target;
    PZX_Engine::ST_PositiveSize2D m_value;
};

} // namespace PZX_Filter
} // namespace ORX
