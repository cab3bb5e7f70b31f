/*
 * Collects the two coordinates of a point or a size in m_value as they are parsed, range-checking
 * each one and marking its field as seen. FinishAttributes has to run last: it checks that both
 * fields came and then copies the pair, so a failed check leaves the target as it was.
 */
#include "openxml/pptx/filter/PptxPointBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;

CT_Point2D_Builder::CT_Point2D_Builder(ST_Point2D& target) : PptxValidateObject(2), m_target(target) {}

// The parser delivers 32-bit coordinates, all within the point's limits.
void CT_Point2D_Builder::set_x_Attribute(int value)
{
    m_value.x = PptxTypesRangeChecker::Check<int64_t>(value, -ST_Point2D::kLimit, ST_Point2D::kLimit);
    SetValidField(0);
}

void CT_Point2D_Builder::set_y_Attribute(int value)
{
    m_value.y = PptxTypesRangeChecker::Check<int64_t>(value, -ST_Point2D::kLimit, ST_Point2D::kLimit);
    SetValidField(1);
}

void CT_Point2D_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    m_target = m_value;
}

CT_PositiveSize2D_Builder::CT_PositiveSize2D_Builder(ST_PositiveSize2D& target) : PptxValidateObject(2), m_target(target)
{
}

void CT_PositiveSize2D_Builder::set_cx_Attribute(int value)
{
    // The check runs on signed values, so -1 is still seen as negative and refused; cast to
    // uint64_t first, it would be a huge number. What passes is at least 0, so the cast loses
    // nothing.
    m_value.cx = uint64_t(PptxTypesRangeChecker::Check<int64_t>(value, 0, int64_t(ST_PositiveSize2D::kLimit)));
    SetValidField(0);
}

void CT_PositiveSize2D_Builder::set_cy_Attribute(int value)
{
    m_value.cy = uint64_t(PptxTypesRangeChecker::Check<int64_t>(value, 0, int64_t(ST_PositiveSize2D::kLimit)));
    SetValidField(1);
}

void CT_PositiveSize2D_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    m_target = m_value;
}

} // namespace PZX_Filter
} // namespace ORX
