#pragma once
#include <string>

#include "apps/storage-client/server/RVServer.h"

// The sign-in credentials of the storage service's client, kept in memory
// only (never written, never logged) and zeroed when replaced or when the
// manager goes. One shared instance per application scope. It is the
// default server's credentials manager: the login, the password's digest
// that the sign-in sends, and the session token the server keeps here.
class RegistrationManager : public RVServerCredentialsManagerProtocol
{
public:
    static RegistrationManager& sharedRegistrationManager();
    // Ends the shared instance (the process ends); the next request makes a
    // new one with no credentials.
    static void resetShared();
    ~RegistrationManager() override;

    // Keeps both as the current credentials when both are given (non-empty);
    // answers NO (the sign-in itself happens when a request needs it).
    bool signInWithUserLogin(const std::u16string& login, const std::u16string& password, void* delegate = nullptr);
    bool hasCredentials() const { return !m_login.empty(); }
    const std::u16string& userLogin() const { return m_login; }
    // For the requests that sign in; never shown.
    const std::u16string& userPassword() const { return m_password; }

    std::u16string credentialLogin() const override { return m_login; }
    // The 32 upper-case hexadecimal digits of the MD5 of the password's UTF-8.
    std::u16string credentialPassword() const override;
    std::u16string credentialToken() const override { return m_token; }
    // Zeroes the token it replaces.
    void setCredentialToken(const std::u16string& token) override;

private:
    void clear();
    std::u16string m_login;
    std::u16string m_password;
    std::u16string m_token;
};
