#pragma once

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {

// A hyperlink: the first and second text of its record container, in
// record order (usually the shown text and the target). A link to a slide
// of the presentation has a shown text and a location instead of a target:
// the location ("slide id,slide number,title") is then its second text and
// m_location too.
class PZ_Url : public ChAutoPointable, public RefCount
{
public:
    PZ_Url() {}
    PZ_Url(const CsString& first, const CsString& second) : m_first(first), m_second(second) {}

    CsString m_first;
    CsString m_second;
    CsString m_location;
};

} // namespace PZEngine
} // namespace ORX
