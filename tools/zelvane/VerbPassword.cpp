#include "tools/zelvane/VerbPassword.h"

#include "formats/storage/SecureWipe.h"
#include "tools/zelvane/Verb.h"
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

bool readFilesAndPassword(const std::vector<std::string>& args, size_t count, const std::string& usage,
                          std::vector<std::string>& files, VerbPassword& password, const std::vector<VerbFlag>& flags)
{
    files.clear();
    std::vector<bool> seen(flags.size(), false);
    for (size_t i = 0; i < args.size(); ++i) {
        const VerbPassword::Take took = password.take(args, i);
        if (took == VerbPassword::kTaken)
            continue;
        if (took == VerbPassword::kUsageError) {
            fail(usage);
            return false;
        }
        if (args[i].compare(0, 2, "--") != 0) {
            files.push_back(args[i]);
            continue;
        }
        size_t f = 0;
        while (f < flags.size() && args[i] != flags[f].name)
            ++f;
        if (f == flags.size() || seen[f]) {
            fail(usage);
            return false;
        }
        seen[f] = true;
        *flags[f].set = true;
    }
    if (files.size() != count) {
        fail(usage);
        return false;
    }
    if (!password.convert()) {
        fail(VerbPassword::kNotUtf8);
        return false;
    }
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
