#include "apps/shell/app/ShellText.h"
#include "apps/shell/neighbours/RegistrationManager.h"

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
}

bool RegistrationManager::signInWithUserLogin(const std::u16string& login, const std::u16string& password, void*)
{
    if (!login.empty() && !password.empty())
    {
        clear();
        m_login = login;
        m_password = password;
    }
    return false;
}
