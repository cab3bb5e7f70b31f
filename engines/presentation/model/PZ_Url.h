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

// A hyperlink placed in text: its id and the characters from first to end.
struct UrlInfoT
{
    int m_id = 0;
    int m_first = 0;
    int m_end = 0;
    CsString m_text;
};

} // namespace PZEngine
} // namespace ORX
