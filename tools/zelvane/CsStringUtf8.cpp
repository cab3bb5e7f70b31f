#include "tools/zelvane/CsStringUtf8.h"

#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace zelvane {

CsString fromUtf8(const std::string& text)
{
    const ORX::zvstring units = ORX::FromUtf8(text);
    CsString out;
    if (!units.empty())
        out.append(reinterpret_cast<const unsigned short*>(units.data()), static_cast<uint32_t>(units.size()));
    return out;
}

std::string toUtf8(const CsString& text)
{
    return ORX::ToUtf8(text.m_pBuffer, text.m_ulCount);
}

} // namespace zelvane
