#include "apps/shell/models/RegistrationManager.h"

#include "apps/shell/app/SettingsManager.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "formats/storage/EmD5.h"
#include "platform/store/PfUserDefaults.h"

#include <openssl/crypto.h>

namespace {

pf::Ref<RegistrationManager>& registrationSlot()
{
    static pf::Ref<RegistrationManager> manager;
    return manager;
}

void registrationWipe(std::optional<std::u16string>& password)
{
    if (password)
        shell_text::wipe(*password);
    password.reset();
}

} // namespace

const char16_t* const RegistrationManager::kKeychainPasswordKey = u"RegistrationKeychainPassword";

RegistrationManager& RegistrationManager::sharedRegistrationManager()
{
    auto& slot = registrationSlot();
    if (!slot)
        slot = pf::make<RegistrationManager>();
    return *slot;
}

void RegistrationManager::resetShared()
{
    registrationSlot().reset();
}

RegistrationManager::RegistrationManager(Storage storage) : m_storage(storage)
{
    if (m_storage != Storage::Persistent)
        return;
    const pf::Value stored = KeychainUtils::propertiesForKey(kKeychainPasswordKey, serviceNameForKeychain());
    if (stored.kind() == pf::Value::Kind::String)
        m_userPassword = stored.string();
}

RegistrationManager::~RegistrationManager()
{
    registrationWipe(m_userPassword);
    shell_text::wipe(m_login);
    shell_text::wipe(m_token);
}

std::u16string RegistrationManager::userLogin() const
{
    return m_storage == Storage::Persistent ? SettingsManager::userLogin() : m_login;
}

void RegistrationManager::setUserLogin(const std::u16string& login)
{
    if (m_storage != Storage::Persistent)
    {
        m_login = login;
        return;
    }
    if (login.empty())
    {
        ShellScope::defaults().removeObjectForKey(SettingsManager::kUserLoginKey);
        ShellScope::defaults().synchronize();
    }
    else
        SettingsManager::setUserLogin(login);
}

std::u16string RegistrationManager::userToken() const
{
    return m_storage == Storage::Persistent ? SettingsManager::userToken() : m_token;
}

void RegistrationManager::setUserToken(const std::u16string& token)
{
    if (m_storage != Storage::Persistent)
    {
        shell_text::wipe(m_token);
        m_token = token;
        return;
    }
    if (token.empty())
    {
        ShellScope::defaults().removeObjectForKey(SettingsManager::kUserTokenKey);
        ShellScope::defaults().synchronize();
    }
    else
        SettingsManager::setUserToken(token);
}

void RegistrationManager::setUserPassword(const std::optional<std::u16string>& password)
{
    if (password && m_userPassword && *password == *m_userPassword)
        return;
    registrationWipe(m_userPassword);
    m_userPassword = password;
}

std::u16string RegistrationManager::credentialPassword() const
{
    std::string bytes = m_userPassword ? shell_text::utf8(*m_userPassword) : std::string();
    EmD5 md5;
    const unsigned char* digest = md5.Final(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    if (!bytes.empty())
        OPENSSL_cleanse(&bytes[0], bytes.size());
    std::u16string out;
    static const char* const kHex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
    {
        out += char16_t(kHex[digest[i] >> 4]);
        out += char16_t(kHex[digest[i] & 15]);
    }
    return out;
}

bool RegistrationManager::signInWithUserLogin(const std::u16string& login, const std::u16string& password,
                                              RegistrationManagerDelegate*)
{
    if (!login.empty() && !password.empty())
    {
        setUserLogin(login);
        setUserPassword(password);
    }
    return false;
}

pf::Ref<RVRequestDelegate> RegistrationManager::selfAsDelegate()
{
    return RVRequestDelegate::weakly(std::static_pointer_cast<RegistrationManager>(shared_from_this()));
}

bool RegistrationManager::signInWithDelegate(RegistrationManagerDelegate* delegate)
{
    m_credentialsSignInRequest.reset();
    RVServer& server = RVServer::defaultRVServer();
    if (!RVServerAccess::isReachable(server))
        return false;
    m_delegate = delegate;
    const std::u16string login = credentialLogin();
    if (m_userPassword && !login.empty())
    {
        std::u16string digest = credentialPassword();
        m_credentialsSignInRequest = RVServerAccess::requestSignIn(server, login, digest, false, selfAsDelegate(), nullptr);
        shell_text::wipe(digest);
    }
    return m_credentialsSignInRequest != nullptr;
}

bool RegistrationManager::createNewAccountWithUserLogin(const std::u16string& login, const std::u16string& password,
                                                        RegistrationManagerDelegate* delegate)
{
    m_delegate = delegate;
    RVServer& server = RVServer::defaultRVServer();
    if (!RVServerAccess::isReachable(server) || login.empty() || password.empty())
        return false;
    setUserLogin(login);
    setUserPassword(password);
    std::u16string digest = credentialPassword();
    m_createNewAccountRequest = RVServerAccess::requestSignIn(server, credentialLogin(), digest, true, selfAsDelegate(),
                                                              nullptr);
    shell_text::wipe(digest);
    return m_createNewAccountRequest != nullptr;
}

void RegistrationManager::signInAsGuest()
{
    setUserToken(std::u16string());
    setUserPassword(std::nullopt);
    cashePassword();
}

void RegistrationManager::signOut()
{
    setUserPassword(std::nullopt);
    setUserToken(std::u16string());
    cashePassword();
}

bool RegistrationManager::isSignedIn() const
{
    return m_userPassword && !userLogin().empty() && !userToken().empty();
}

void RegistrationManager::cashePassword()
{
    if (m_storage != Storage::Persistent)
        return;
    if (m_userPassword)
        KeychainUtils::storeKey(kKeychainPasswordKey, pf::Value(*m_userPassword), serviceNameForKeychain(), true);
    else
        KeychainUtils::deleteItemForKey(kKeychainPasswordKey, serviceNameForKeychain());
}

std::u16string RegistrationManager::serviceNameForKeychain() const
{
    return u"RegistrationService-" + ShellScope::infoValue(u"CFBundleIdentifier");
}

bool RegistrationManager::responds(const char* selector) const
{
    const std::string s = selector;
    return s == kCompleted || s == kFailed;
}

void RegistrationManager::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    std::optional<std::u16string> message;
    if (&request == m_credentialsSignInRequest.get() || &request == m_createNewAccountRequest.get())
    {
        if (&request == m_credentialsSignInRequest.get())
            m_credentialsSignInRequest.reset();
        else
            m_createNewAccountRequest.reset();
        std::u16string token, text;
        if (RVServerAccess::signInResponse(request, token, text))
        {
            setUserToken(token);
            if (!text.empty())
                message = text;
        }
        shell_text::wipe(token);
    }
    RegistrationManagerDelegate* delegate = m_delegate;
    if (delegate)
        delegate->registrationRequestCompleteWithMessage(message);
    cashePassword();
    m_delegate = nullptr;
}

void RegistrationManager::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    RegistrationManagerDelegate* delegate = m_delegate;
    m_credentialsSignInRequest.reset();
    m_createNewAccountRequest.reset();
    m_delegate = nullptr;
    if (delegate)
        delegate->registrationRequestFailedWithError(error);
}
