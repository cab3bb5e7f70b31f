#pragma once
#include "engines/richtext/ZV_Transformation.h"

namespace ORX {
namespace RTEngine {

// Keeps a view's transformation as it was and puts its offsets back when it
// goes out of scope, so a drawing or a probe may move the view for a while.
class transformation_guard
{
public:
    explicit transformation_guard(ZV_Transformation& t) : m_target(t), m_saved(t) {}
    ~transformation_guard()
    {
        m_target.twipsOffsetX = m_saved.twipsOffsetX;
        m_target.twipsOffsetY = m_saved.twipsOffsetY;
        m_target.screenOffsetX = m_saved.screenOffsetX;
        m_target.screenOffsetY = m_saved.screenOffsetY;
    }
    transformation_guard(const transformation_guard&) = delete;
    transformation_guard& operator=(const transformation_guard&) = delete;

private:
    ZV_Transformation& m_target;
    ZV_Transformation m_saved;
};

} // namespace RTEngine
} // namespace ORX
