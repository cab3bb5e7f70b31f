#pragma once

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {

// A hyperlink: the first and second text of its record container, in
// record order (usually the shown text and the target).
class PZ_Url : public ChAutoPointable, public RefCount
{
public:
    PZ_Url() {}
    PZ_Url(const CsString& first, const CsString& second) : m_first(first), m_second(second) {}

    CsString m_first;
    CsString m_second;
};

} // namespace PZEngine
} // namespace ORX
