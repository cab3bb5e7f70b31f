#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pf {

// One DNS-SD service as it is published.
struct ServiceDescription
{
    std::string name;   // the instance name: the host's name when empty
    std::string type;   // "_http._tcp."
    std::string domain; // "local."
    uint16_t port = 0;
};

// Publishes a service on the local network by DNS-SD (our NSNetService)
// while a server runs, and withdraws it. Publishing is best effort: without
// a daemon nothing is published and the owner goes on serving. One
// publisher holds at most one service; publishing again replaces it.
class ServicePublisher
{
public:
    virtual ~ServicePublisher() = default;
    virtual void publish(const ServiceDescription& service) = 0;
    // Withdraws the service; nothing when none is published.
    virtual void withdraw() = 0;

    // The publisher the environment asks for: ZELVANE_DNSSD=record:FILE
    // records every publish and withdraw as a line in FILE; otherwise the
    // system's Avahi daemon over the main run loop.
    static std::unique_ptr<ServicePublisher> createDefault();
    // The name the service is announced under: the host's name.
    static std::string hostName();
};

// Appends one line per publish and withdraw to a file:
// "publish NAME TYPE DOMAIN PORT" and "withdraw NAME TYPE DOMAIN PORT"
// (the name as given, the host's name when empty). A file that cannot be
// written records nothing.
class RecordingServicePublisher : public ServicePublisher
{
public:
    explicit RecordingServicePublisher(std::string path) : m_path(std::move(path)) {}
    ~RecordingServicePublisher() override;
    void publish(const ServiceDescription& service) override;
    void withdraw() override;

private:
    void record(const char* what, const ServiceDescription& service) const;
    std::string m_path;
    bool m_published = false;
    ServiceDescription m_service;
};

// Registers the service with the Avahi daemon through avahi-client, whose
// descriptors and timeouts run as sources and timers of the main run loop
// (an AvahiPoll over pf::RunLoop). A name that collides on the network is
// replaced by Avahi's alternative ("host #2"). No daemon: nothing happens.
class AvahiServicePublisher : public ServicePublisher
{
public:
    AvahiServicePublisher();
    ~AvahiServicePublisher() override;
    void publish(const ServiceDescription& service) override;
    void withdraw() override;
    // Whether the daemon has the service registered (after the run loop has
    // carried the exchange).
    bool isEstablished() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace pf
