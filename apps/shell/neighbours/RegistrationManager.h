#pragma once
#include <string>

// The sign-in credentials of the storage service's client, kept in memory
// only (never written, never logged) and zeroed when replaced or when the
// manager goes. One shared instance per application scope.
class RegistrationManager
{
public:
    static RegistrationManager& sharedRegistrationManager();
    // Ends the shared instance (the process ends); the next request makes a
    // new one with no credentials.
    static void resetShared();
    ~RegistrationManager();

    // Keeps both as the current credentials when both are given (non-empty);
    // answers NO (the sign-in itself happens when a request needs it).
    bool signInWithUserLogin(const std::u16string& login, const std::u16string& password, void* delegate = nullptr);
    bool hasCredentials() const { return !m_login.empty(); }
    const std::u16string& userLogin() const { return m_login; }
    // For the requests that sign in; never shown.
    const std::u16string& userPassword() const { return m_password; }

private:
    void clear();
    std::u16string m_login;
    std::u16string m_password;
};
