/*
 * Keeps one lazily created set of sign-in credentials and answers from it. Signing in here only
 * stores the login and password and drops the old token. The password's digest is worked out on
 * each call, not kept.
 */
#include "apps/shell/app/ShellText.h"
#include "apps/shell/neighbours/RegistrationManager.h"

#include "formats/storage/EmD5.h"
#include "platform/foundation/Utf.h"

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<RegistrationManager>& sharedSlot()
{
    static std::unique_ptr<RegistrationManager> manager;
    return manager;
}


} // namespace

RegistrationManager& RegistrationManager::sharedRegistrationManager()
{
    auto& slot = sharedSlot();
    // After resetShared the slot is empty and the next call builds a new manager, so a reference
    // must not be held across a reset.
    if (!slot)
        slot = std::make_unique<RegistrationManager>();
    return *slot;
}

void RegistrationManager::resetShared()
{
    sharedSlot().reset();
}

RegistrationManager::~RegistrationManager()
{
    clear();
}

void RegistrationManager::clear()
{
    shell_text::wipe(m_login);
    shell_text::wipe(m_password);
    shell_text::wipe(m_token);
}

std::u16string RegistrationManager::credentialPassword() const
{
    // No password gives an empty string, not the digest of zero bytes.
    if (m_password.empty())
        return std::u16string();
    std::string bytes = zvplatform::utf::Utf16ToUtf8(m_password);
    EmD5 md5;
    const unsigned char* digest = md5.Final(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    std::fill(bytes.begin(), bytes.end(), '\0');
    std::u16string out;
    static const char* const kHex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
    {
        // High half first: the byte 0xAF gives 'A', then 'F'.
        out += char16_t(kHex[digest[i] >> 4]);
        out += char16_t(kHex[digest[i] & 15]);
    }
    return out;
}

void RegistrationManager::setCredentialToken(const std::u16string& token)
{
    shell_text::wipe(m_token);
    m_token = token;
}

bool RegistrationManager::signInWithUserLogin(const std::u16string& login, const std::u16string& password, void*)
{
    if (!login.empty() && !password.empty())
    {
        // Also drops the token. With either argument empty, the old credentials stay.
        clear();
        m_login = login;
        m_password = password;
    }
    return false;
}
