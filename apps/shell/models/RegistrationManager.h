#pragma once
#include <optional>
#include <string>

#include "apps/storage-client/model/RVRequest.h"
#include "apps/storage-client/server/RVServer.h"

// Hears the outcome of a sign-in or an account creation.
class RegistrationManagerDelegate
{
public:
    virtual ~RegistrationManagerDelegate() = default;
    // The server's message; none when it gave none.
    virtual void registrationRequestCompleteWithMessage(const std::optional<std::u16string>& message) = 0;
    virtual void registrationRequestFailedWithError(const ZVError& error) = 0;
};

// The credentials with which the application signs in to the storage
// service, and the server's credentials manager: the login and the session
// token in the user defaults (through SettingsManager), the password in
// the secret store (key "RegistrationKeychainPassword", service
// "RegistrationService-" + the bundle identifier) and in memory. The
// server gets the password only as its MD5 digest (the service's
// protocol). Passwords are never logged and are zeroed when replaced and
// when the manager goes. A memory-only manager (a command-line sign-in)
// writes neither the defaults nor the secret store. Main thread.
class RegistrationManager : public pf::Object,
                            public RVRequestDelegate,
                            public RVServerCredentialsManagerProtocol
{
public:
    enum class Storage
    {
        Persistent,
        MemoryOnly,
    };
    static const char16_t* const kKeychainPasswordKey; // "RegistrationKeychainPassword"

    static RegistrationManager& sharedRegistrationManager();
    // Ends the shared instance (the process ends).
    static void resetShared();
    // A persistent manager reads the password from the secret store.
    explicit RegistrationManager(Storage storage = Storage::Persistent);
    ~RegistrationManager() override;

    std::u16string userLogin() const;
    // An empty value removes the entry.
    void setUserLogin(const std::u16string& login);
    std::u16string userToken() const;
    void setUserToken(const std::u16string& token);
    const std::optional<std::u16string>& userPassword() const { return m_userPassword; }
    void setUserPassword(const std::optional<std::u16string>& password);

    std::u16string credentialLogin() const override { return userLogin(); }
    // 32 upper-case hexadecimal digits: the MD5 of the password's UTF-8
    // (of nothing when there is no password).
    std::u16string credentialPassword() const override;
    std::u16string credentialToken() const override { return userToken(); }
    void setCredentialToken(const std::u16string& token) override { setUserToken(token); }

    // Keeps both when both are given; sends nothing and answers false.
    bool signInWithUserLogin(const std::u16string& login, const std::u16string& password,
                             RegistrationManagerDelegate* delegate = nullptr);
    // Whether a sign-in request was started (never without a network).
    bool signInWithDelegate(RegistrationManagerDelegate* delegate);
    bool createNewAccountWithUserLogin(const std::u16string& login, const std::u16string& password,
                                       RegistrationManagerDelegate* delegate);
    // Both drop the password and the token (the secret store's item too);
    // signing out keeps the login.
    void signInAsGuest();
    void signOut();
    bool isSignedIn() const;
    // The password in memory into the secret store (replacing the item), or
    // the item removed when there is none; errors are ignored.
    void cashePassword();
    std::u16string serviceNameForKeychain() const;
    RegistrationManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(RegistrationManagerDelegate* delegate) { m_delegate = delegate; }

    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;

private:
    pf::Ref<RVRequestDelegate> selfAsDelegate();
    Storage m_storage;
    std::optional<std::u16string> m_userPassword;
    RegistrationManagerDelegate* m_delegate = nullptr;
    pf::Ref<RVRequest> m_credentialsSignInRequest;
    pf::Ref<RVRequest> m_createNewAccountRequest;
    // The memory-only manager's login and token.
    std::u16string m_login;
    std::u16string m_token;
};
