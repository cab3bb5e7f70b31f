/*
 * Records which required fields of an element were seen and throws when one is still clear at the
 * check.
 */
#include "openxml/pptx/filter/PptxValidateObject.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

void PptxValidateObject::SetValidField(unsigned int index)
{
    if (index < m_flags.size())
        m_flags[index] = true;
}

bool PptxValidateObject::IsFieldValid(unsigned int index) const
{
    return index < m_flags.size() && m_flags[index];
}

void PptxValidateObject::ValidateRequiredFields()
{
    // The index is tested before it is decremented, so zero flags pass.
    for (std::size_t i = m_flags.size(); i-- > 0;)
        if (!m_flags[i])
            throw CsException(1003);
}

void PptxTypesRangeChecker::Error() { throw CsException(1004); }

} // namespace PZX_Filter
} // namespace ORX
