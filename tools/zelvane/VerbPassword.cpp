#include "tools/zelvane/VerbPassword.h"

#include "formats/storage/SecureWipe.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

namespace zelvane {

const char* const VerbPassword::kNotUtf8 = "the password is not valid UTF-8";

VerbPassword::~VerbPassword()
{
    if (!m_utf8.empty())
        SecureWipe(&m_utf8[0], m_utf8.size());
    if (!m_units.empty())
        SecureWipe(&m_units[0], m_units.size() * sizeof(unsigned short));
    if (!m_terminated.empty())
        SecureWipe(m_terminated.data(), m_terminated.size() * sizeof(unsigned short));
}

VerbPassword::Take VerbPassword::take(const std::vector<std::string>& args, size_t& i)
{
    if (args[i] != "--password")
        return kNotPassword;
    if (m_given || i + 1 >= args.size())
        return kUsageError;
    m_utf8 = args[++i];
    m_given = true;
    return kTaken;
}

bool VerbPassword::convert()
{
    try {
        m_units = ORX::FromUtf8(m_utf8);
    } catch (const CsException&) {
        return false;
    }
    m_terminated.assign(m_units.begin(), m_units.end());
    m_terminated.push_back(0);
    return true;
}

std::string passwordRefusal(const std::string& path, int result)
{
    if (result == -1)
        return path + ": password needed";
    if (result == -2)
        return path + ": wrong password";
    return std::string();
}

} // namespace zelvane
