#pragma once
#include <memory>
#include <string>

class RegistrationManager;

// The storage service's client as the launch sets it up: a host, a scheme
// and where the sign-in credentials come from. No request is sent at
// launch. The default client belongs to the application scope.
class RVServer
{
public:
    // The default client, made for the suite's own service on first use.
    static RVServer& defaultRVServer();
    static void setDefaultRVServer(std::unique_ptr<RVServer> server);
    // Ends the default client (the process ends).
    static void resetDefault();
    static const char* const kDefaultHostname;

    RVServer(std::u16string hostname, std::u16string scheme)
        : m_hostname(std::move(hostname)), m_scheme(std::move(scheme))
    {
    }
    const std::u16string& hostname() const { return m_hostname; }
    const std::u16string& scheme() const { return m_scheme; }
    void setCredentialsManager(RegistrationManager* manager) { m_credentials = manager; }
    RegistrationManager* credentialsManager() const { return m_credentials; }

private:
    std::u16string m_hostname;
    std::u16string m_scheme;
    RegistrationManager* m_credentials = nullptr;
};
