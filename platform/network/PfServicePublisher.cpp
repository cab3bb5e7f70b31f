/*
 * Announces one service on the local network, or writes down what would have been announced.
 * createDefault() picks between a recorder that appends lines to a file and a publisher that talks
 * to the Avahi daemon. For the latter, the watch and timeout functions let avahi-client run on the
 * main run loop, and Impl holds the client, its entry group and the current name. Control comes
 * back through clientCallback, which adds the service once the daemon is running, and
 * groupCallback, which notes success or picks another name. Both publishers withdraw the old
 * service before they publish a new one.
 */
#include "platform/network/PfServicePublisher.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/watch.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

// The descriptors and timeouts avahi-client asks its poll adapter for.
struct AvahiWatch
{
    int fd = -1;
    AvahiWatchEvent events = static_cast<AvahiWatchEvent>(0);
    AvahiWatchEvent lastEvents = static_cast<AvahiWatchEvent>(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    // The run loop's id of the source; 0 means the descriptor is not being watched.
    int source = 0;
};

// One timeout held for avahi-client. It outlives its firing: the timer is dropped then, but the
// object stays until timeoutFree(), so it can be armed again.
struct AvahiTimeout
{
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    pf::Ref<pf::Timer> timer;
};

namespace pf {

std::string ServicePublisher::hostName()
{
    char name[256] = {};
    // The buffer is zeroed and its last byte is kept out of the call, so the name ends in a zero
    // even when it is cut short.
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return "zelvane";
    return name;
}

std::unique_ptr<ServicePublisher> ServicePublisher::createDefault()
{
    const char* env = getenv("ZELVANE_DNSSD");
    // The seven characters compared are "record:", so the path starts at env + 7. "record:" with
    // nothing after it does not count and leads to the Avahi publisher.
    if (env && strncmp(env, "record:", 7) == 0 && env[7])
        return std::make_unique<RecordingServicePublisher>(env + 7);
    return std::make_unique<AvahiServicePublisher>();
}

// ---- recording ----

RecordingServicePublisher::~RecordingServicePublisher()
{
    withdraw();
}

void RecordingServicePublisher::record(const char* what, const ServiceDescription& service) const
{
    // Opened and closed for each line, so a line is in the file as soon as the call returns. "a"
    // appends to earlier runs' lines and "e" keeps the descriptor out of child processes.
    FILE* f = fopen(m_path.c_str(), "ae");
    if (!f)
        return;
    fprintf(f, "%s %s %s %s %u\n", what, service.name.empty() ? ServicePublisher::hostName().c_str() : service.name.c_str(),
            service.type.c_str(), service.domain.c_str(), unsigned(service.port));
    fclose(f);
}

void RecordingServicePublisher::publish(const ServiceDescription& service)
{
    // Replacing a service therefore leaves two lines, the withdraw of the old one and then the
    // publish of the new one.
    withdraw();
    m_service = service;
    m_published = true;
    record("publish", service);
}

void RecordingServicePublisher::withdraw()
{
    if (!m_published)
        return;
    // Cleared first, so the withdraw is recorded once even though the destructor calls this again.
    m_published = false;
    record("withdraw", m_service);
}

// ---- Avahi ----

namespace {

// Makes the run loop's source match w->events. The old source is removed first, so a watch has at
// most one; with neither IN nor OUT wanted it is left with none.
void watchArm(AvahiWatch* w)
{
    if (w->source)
        RunLoop::main().removeSource(w->source);
    w->source = 0;
    short events = 0;
    if (w->events & AVAHI_WATCH_IN)
        events |= POLLIN;
    if (w->events & AVAHI_WATCH_OUT)
        events |= POLLOUT;
    if (!events)
        return;
    // The source holds a bare pointer to the watch, so watchFree() has to remove the source before
    // it deletes the watch.
    w->source = RunLoop::main().addSource(w->fd, events, [w](short revents) {
        int e = 0;
        if (revents & POLLIN)
            e |= AVAHI_WATCH_IN;
        if (revents & POLLOUT)
            e |= AVAHI_WATCH_OUT;
        if (revents & POLLERR)
            e |= AVAHI_WATCH_ERR;
        if (revents & POLLHUP)
            e |= AVAHI_WATCH_HUP;
        // Stored before the callback because avahi-client may ask for it through watchGetEvents()
        // while the callback runs. Nothing may touch w after the callback.
        w->lastEvents = static_cast<AvahiWatchEvent>(e);
        w->callback(w, w->fd, w->lastEvents, w->userdata); // may free w
    });
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void* userdata)
{
    auto* w = new AvahiWatch;
    w->fd = fd;
    w->events = event;
    w->callback = callback;
    w->userdata = userdata;
    watchArm(w);
    return w;
}

void watchUpdate(AvahiWatch* w, AvahiWatchEvent event)
{
    w->events = event;
    watchArm(w);
}

AvahiWatchEvent watchGetEvents(AvahiWatch* w)
{
    return w->lastEvents;
}

void watchFree(AvahiWatch* w)
{
    if (w->source)
        RunLoop::main().removeSource(w->source);
    delete w;
}

// Replaces the timer with one for the given time; a null time leaves the timeout disarmed.
void timeoutArm(AvahiTimeout* t, const struct timeval* tv)
{
    if (t->timer)
        t->timer->invalidate();
    t->timer = nullptr;
    if (!tv)
        return;
    // Avahi gives the time as a date on the system's calendar clock.
    timeval now{};
    gettimeofday(&now, nullptr);
    // The microsecond part may be negative and still comes out right: from 100.9 s to 102.1 s
    // gives 2 + (100000 - 900000) / 1e6 = 1.2 s. A time already past becomes 0 and fires as soon
    // as the loop can.
    double delay = double(tv->tv_sec - now.tv_sec) + double(tv->tv_usec - now.tv_usec) / 1e6;
    if (delay < 0)
        delay = 0;
    t->timer = Timer::scheduled(delay, false, [t](Timer&) {
        // Cleared before the callback, since the callback may arm the timeout again and that new
        // timer must stay.
        t->timer = nullptr;
        t->callback(t, t->userdata); // may free t
    });
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback, void* userdata)
{
    auto* t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    timeoutArm(t, tv);
    return t;
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv)
{
    timeoutArm(t, tv);
}

void timeoutFree(AvahiTimeout* t)
{
    if (t->timer)
        t->timer->invalidate();
    delete t;
}

// Avahi names types and domains without the final dot.
std::string withoutFinalDot(std::string s)
{
    // "_http._tcp." becomes "_http._tcp", and "." becomes empty, which addService() passes on as
    // no domain.
    while (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

// The state of one publication. avahi-client keeps pointers to poll and to the Impl itself, so
// both must stay in place until stop() has freed the client.
struct AvahiServicePublisher::Impl
{
    AvahiPoll poll{};
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    ServiceDescription service;
    char* name = nullptr; // avahi_strdup'd, replaced on collisions
    bool established = false;

    Impl()
    {
        poll.userdata = this;
        poll.watch_new = watchNew;
        poll.watch_update = watchUpdate;
        poll.watch_get_events = watchGetEvents;
        poll.watch_free = watchFree;
        poll.timeout_new = timeoutNew;
        poll.timeout_update = timeoutUpdate;
        poll.timeout_free = timeoutFree;
    }

    // Registers the service under the current name. It runs when the client reaches the running
    // state and again after each rename, so it reuses the group and empties it first; otherwise
    // the earlier entry would still be in it.
    void addService(AvahiClient* c)
    {
        if (!group)
            group = avahi_entry_group_new(c, groupCallback, this);
        if (!group)
            return;
        avahi_entry_group_reset(group);
        // A null domain lets the daemon use its default one, and a null host stands for this
        // machine's own name.
        const std::string type = withoutFinalDot(service.type), domain = withoutFinalDot(service.domain);
        // IPv4 only: the server listens on IPv4.
        if (avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, static_cast<AvahiPublishFlags>(0), name,
                                          type.c_str(), domain.empty() ? nullptr : domain.c_str(), nullptr, service.port,
                                          nullptr) == AVAHI_ERR_COLLISION)
        {
            // A clash known to this daemon shows up here at once. One with another machine is
            // reported later through groupCallback(); both end in rename().
            rename();
            return;
        }
        avahi_entry_group_commit(group);
    }

    void rename()
    {
        // The new name is derived from the old one, so the old one is freed afterwards. Repeated
        // clashes count on: "host", "host #2", "host #3".
        char* next = avahi_alternative_service_name(name);
        avahi_free(name);
        name = next;
        if (client)
            addService(client);
    }

    static void groupCallback(AvahiEntryGroup*, AvahiEntryGroupState state, void* userdata)
    {
        auto* self = static_cast<Impl*>(userdata);
        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED)
            self->established = true;
        else if (state == AVAHI_ENTRY_GROUP_COLLISION)
            self->rename();
    }

    static void clientCallback(AvahiClient* c, AvahiClientState state, void* userdata)
    {
        auto* self = static_cast<Impl*>(userdata);
        // avahi_client_new() already calls back before it returns, and rename() needs the client
        // by then.
        self->client = c; // also while avahi_client_new has not returned yet
        if (state == AVAHI_CLIENT_S_RUNNING)
            self->addService(c);
        else if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING)
        {
            // The host's own records are being registered or clash, so the service is taken back.
            // The next running state adds it again.
            if (self->group)
                avahi_entry_group_reset(self->group);
            self->established = false;
        }
    }

    void stop()
    {
        // The group goes before the client, because freeing the client frees its groups as well.
        // Each pointer is cleared, so stop() may be called repeatedly or with nothing started.
        if (group)
            avahi_entry_group_free(group);
        group = nullptr;
        if (client)
            avahi_client_free(client);
        client = nullptr;
        if (name)
            avahi_free(name);
        name = nullptr;
        established = false;
    }
};

AvahiServicePublisher::AvahiServicePublisher() : m_impl(std::make_unique<Impl>()) {}

AvahiServicePublisher::~AvahiServicePublisher()
{
    // Frees the client while the poll table inside m_impl still exists.
    withdraw();
}

void AvahiServicePublisher::publish(const ServiceDescription& service)
{
    withdraw();
    m_impl->service = service;
    // The temporary host name lives until the end of this statement, long enough to be copied.
    m_impl->name = avahi_strdup(service.name.empty() ? hostName().c_str() : service.name.c_str());
    int error = 0;
    // Without a daemon this fails at once: publishing is best effort.
    m_impl->client = avahi_client_new(&m_impl->poll, static_cast<AvahiClientFlags>(0), Impl::clientCallback, m_impl.get(), &error);
    // With no client there is nothing to call back later, so stop() just clears what publish() has
    // set up.
    if (!m_impl->client)
        m_impl->stop();
}

void AvahiServicePublisher::withdraw()
{
    m_impl->stop();
}

bool AvahiServicePublisher::isEstablished() const
{
    return m_impl->established;
}

} // namespace pf
