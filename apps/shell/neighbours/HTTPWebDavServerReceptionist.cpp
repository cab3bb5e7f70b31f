/*
 * Holds the one receptionist of the wifi server, which joins the stored transfer settings, the
 * running state, the observers and the locks on documents. The first call for the shared object
 * creates it, starts the server if transfers are enabled and then takes in the observers that were
 * waiting. Later changes of the transfer setting are stored first, then applied to the server,
 * then told to the observers. Locks are kept by path and handed out as tokens, which the holder
 * gives back to release them.
 */
#include "apps/shell/neighbours/HTTPWebDavServerReceptionist.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/settings/FileTransferSettings.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>
#include <cstdio>

namespace {

std::unique_ptr<HTTPWebDavServerReceptionist>& slot()
{
    // Function-local, so it exists from the first use on, whatever the order in which other
    // statics are set up.
    static std::unique_ptr<HTTPWebDavServerReceptionist> s;
    return s;
}

std::vector<pf::Weak<WevDavServerObserver>>& pending()
{
    // Observers that asked before the shared object existed. They are held weakly, so waiting here
    // keeps none of them alive.
    static std::vector<pf::Weak<WevDavServerObserver>> p;
    return p;
}

// The path itself or a path inside it.
bool within(const std::string& path, const std::string& folder)
{
    // The character after the folder's part must be a slash, or "/Docs2/a" would count as inside
    // "/Docs". A folder that is empty or already ends in a slash needs no such test.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (folder.empty() || folder.back() == '/' || path[folder.size()] == '/'));
}

} // namespace

HTTPWebDavServerReceptionist::HTTPWebDavServerReceptionist()
    : m_settings(std::make_unique<FileTransferSettings>()), m_lockManager(std::make_unique<ResourcesLockManager>())
{
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
HTTPWebDavServerReceptionist::~HTTPWebDavServerReceptionist() = default;

HTTPWebDavServerReceptionist& HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist()
{
    if (!slot())
    {
        // The slot is filled before anything else, so an observer that asks for the shared object
        // during its notice gets this one.
        slot().reset(new HTTPWebDavServerReceptionist());
        ShellLog::line("wifi server: serving " + InterestingDirectories::systemDocumentsPath().substr(
                                                       InterestingDirectories::systemDocumentsPath().rfind('/') + 1));
        if (slot()->transfersEnabled())
            slot()->startServer();
        // Taken out of the queue before the calls, so that no notice can change the list being
        // walked. The clear makes the queue surely empty, which a move alone does not promise.
        const std::vector<pf::Weak<WevDavServerObserver>> waiting = std::move(pending());
        pending().clear();
        for (const auto& weak : waiting)
            if (auto o = weak.lock())
            {
                // The observer joins before it is told, so it may already remove itself during the
                // notice.
                slot()->addObserver(weak);
                if (slot()->isRunning())
                    o->webDavServerStarted();
            }
    }
    return *slot();
}

void HTTPWebDavServerReceptionist::addObserverWhenShared(const pf::Weak<WevDavServerObserver>& observer)
{
    // Does not create the shared object, since that could start the server as a side effect.
    if (slot())
        slot()->addObserver(observer);
    else
        pending().push_back(observer);
}

bool HTTPWebDavServerReceptionist::storedTransfersEnabled()
{
    // Without a shared object the setting is read through a temporary, so asking does not start
    // the server.
    return slot() ? slot()->transfersEnabled() : FileTransferSettings().transfersEnabled();
}

bool HTTPWebDavServerReceptionist::exists()
{
    return slot() != nullptr;
}

void HTTPWebDavServerReceptionist::resetShared()
{
    // Observers get no notice of this, and references to the old object end here. The next call
    // for the shared object builds a new one from the stored settings.
    slot().reset();
    pending().clear();
}

bool HTTPWebDavServerReceptionist::transfersEnabled() const
{
    return m_settings->transfersEnabled();
}

bool HTTPWebDavServerReceptionist::authenticationEnabled() const
{
    return m_settings->authenticationEnabled();
}

void HTTPWebDavServerReceptionist::setAuthenticationEnabled(bool enabled)
{
    m_settings->setAuthenticationEnabled(enabled);
}

std::u16string HTTPWebDavServerReceptionist::username() const
{
    return m_settings->username();
}

void HTTPWebDavServerReceptionist::setUsername(const std::u16string& username)
{
    m_settings->setUsername(username);
}

std::u16string HTTPWebDavServerReceptionist::password() const
{
    return m_settings->password();
}

bool HTTPWebDavServerReceptionist::setPassword(const std::u16string& password)
{
    // The result is passed on from the settings, so a caller can tell when the password was not
    // accepted.
    return m_settings->setPassword(password);
}

void HTTPWebDavServerReceptionist::setTransfersEnabled(bool enabled)
{
    // Stored and applied before the observers hear, so one that asks back during its notice sees
    // the new state. They are told on every call, even when the server was already in the wanted
    // state.
    m_settings->setTransfersEnabled(enabled);
    if (enabled)
        startServer();
    else
        stopServer();
    // A copy: an observer may leave (or others join) during the calls.
    const std::vector<pf::Weak<WevDavServerObserver>> observers = m_observers;
    for (const auto& weak : observers)
        if (auto o = weak.lock())
        {
            // The copy may still name an observer that an earlier one removed during this round;
            // it must not be called any more.
            const bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                                [&](const pf::Weak<WevDavServerObserver>& w) { return w.lock() == o; });
            if (!stillThere)
                continue;
            if (enabled)
                o->webDavServerStarted();
            else
                o->webDavServerStopped();
        }
}

void HTTPWebDavServerReceptionist::addObserver(const pf::Weak<WevDavServerObserver>& observer)
{
    // An expired observer is not added, and one added twice is kept once, so it gets a single
    // notice for each change.
    auto o = observer.lock();
    if (!o)
        return;
    for (const auto& w : m_observers)
        if (w.lock() == o)
            return;
    m_observers.push_back(observer);
}

void HTTPWebDavServerReceptionist::removeObserver(const WevDavServerObserver* observer)
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [observer](const pf::Weak<WevDavServerObserver>& w) {
                                         auto o = w.lock();
                                         // Expired entries go out as well. This also covers an
                                         // observer that leaves from its own destructor, when its
                                         // weak reference can no longer be locked to compare the
                                         // pointers.
                                         return !o || o.get() == observer;
                                     }),
                      m_observers.end());
}

bool HTTPWebDavServerReceptionist::startServer()
{
    // Starting a running server changes nothing and logs nothing, and still answers true.
    if (!m_running)
    {
        m_running = true;
        ShellLog::line("wifi server: start, port " + std::to_string(kServerPort));
    }
    return true;
}

void HTTPWebDavServerReceptionist::stopServer()
{
    if (m_running)
    {
        m_running = false;
        ShellLog::line("wifi server: stop");
    }
}

bool HTTPWebDavServerReceptionist::isItemLockedAtAbsolutePath(const std::string& path, const std::string& token) const
{
    // By path alone, so that it answers for files that are not there yet;
    // the holder's token frees the folders around its file too.
    for (const auto& lock : m_lockManager->locks())
        if (within(lock.first, path) && (token.empty() || lock.second->token() != token))
            return true;
    return false;
}

std::string HTTPWebDavServerReceptionist::addResourceLockItemForAbsolutePath(const std::string& path)
{
    // The caller must keep the token: it is needed for the release, and it tells the caller's own
    // lock from others in the test above.
    return m_lockManager->addResourceLockItemForAbsolutePath(path, "DeviceReceptionist", true)->token();
}

bool HTTPWebDavServerReceptionist::removeResourceLockItemForAbsolutePath(const std::string& path,
                                                                        const std::string& token)
{
    return m_lockManager->removeResourceLockItemForAbsolutePath(path, token);
}
