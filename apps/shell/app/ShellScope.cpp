/*
 * Keeps a process-wide pointer to the innermost live ShellScope, through which the static
 * accessors find the stores, falling back to the program's own when there is none. The version
 * overrides are separate globals, untouched by a scope's beginning or end, and an empty override
 * counts as unset.
 */
#include "apps/shell/app/ShellScope.h"

#include "foundation/base/CsException.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <sys/utsname.h>

#include <fstream>
#include <iterator>

namespace {

ShellScope* gScope = nullptr;
std::u16string gVersionOverride;
std::u16string gSystemVersionOverride;

const pf::Value& infoDictionary()
{
    // Read once, at the first call, and kept for the process. A reading that throws CsException,
    // or a top level that is no dictionary, ends as an empty dictionary, so callers need no error
    // path.
    static const pf::Value info = [] {
        const std::string path = pf::Bundle::main().pathForResource("Info", "plist");
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try
        {
            pf::Value v = pf::PropertyList::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (v.kind() == pf::Value::Kind::Dictionary)
                return v;
        }
        catch (const CsException&)
        {
        }
        return pf::Value(pf::Value::Dictionary());
    }();
    return info;
}

} // namespace

ShellScope::ShellScope(pf::UserDefaults& defaults, pf::SecretStore& secrets)
    : m_defaults(defaults), m_secrets(secrets), m_previous(gScope)
{
    // Scopes nest as a stack, each remembering the one before, so they must end in the reverse
    // order of their making. The two stores are held by reference and must outlive the scope.
    gScope = this;
}

ShellScope::~ShellScope()
{
    gScope = m_previous;
}

pf::UserDefaults& ShellScope::defaults()
{
    return gScope ? gScope->m_defaults : pf::UserDefaults::standard();
}

pf::SecretStore& ShellScope::secrets()
{
    return gScope ? gScope->m_secrets : pf::SecretStore::shared();
}

std::u16string ShellScope::infoValue(const std::u16string& key)
{
    const pf::Value& v = infoDictionary()[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

std::u16string ShellScope::versionString()
{
    return gVersionOverride.empty() ? infoValue(u"CFBundleVersion") : gVersionOverride;
}

std::u16string ShellScope::systemVersion()
{
    if (!gSystemVersionOverride.empty())
        return gSystemVersionOverride;
    struct utsname u;
    if (uname(&u) != 0)
        return std::u16string();
    std::u16string out;
    // Goes through unsigned char so that a byte above 127 is not sign-extended.
    for (const char* p = u.release; *p; ++p)
        out += char16_t(static_cast<unsigned char>(*p));
    return out;
}

void ShellScope::setVersionOverride(const std::u16string& version)
{
    gVersionOverride = version;
}

void ShellScope::setSystemVersionOverride(const std::u16string& version)
{
    gSystemVersionOverride = version;
}
