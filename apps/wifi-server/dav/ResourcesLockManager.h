#pragma once
// The Wi-Fi server's table of locks on files, keyed by absolute path, and
// the locks themselves (token, owner, scope, type, time-out and its timer).
#include <map>
#include <memory>
#include <string>

#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Timer;
}
class XMLBaseNode;

extern const char* const LockSkopeElementName;
extern const char* const LockSkopeSharedElementName;
extern const char* const LockSkopeExclusiveElementName;
extern const char* const LockTypeElementName;
extern const char* const LockTypeReadElementName;
extern const char* const LockTypeWriteElementName;
extern const char* const LockOwnerElementName;
extern const char* const LockHrefElementName;
// Posted with the lock as object when its time-out has run out.
extern const char* const ResourceLockItemLifeTimeIsUp;
constexpr int32_t InfiniteTimeOut = -1;

class ResourceLockItem
{
public:
    // No timer: the lock stays until removed, whatever its time-out. The
    // application's own lock (a document it works on).
    ResourceLockItem(const std::string& owner, int32_t timeOut, int32_t depth);
    // Scope, type and owner from a LOCK body's root (or none); starts the
    // timer. A network client's lock.
    ResourceLockItem(const XMLBaseNode* lockXmlNode, int32_t timeOut, int32_t depth);
    ~ResourceLockItem();
    ResourceLockItem(const ResourceLockItem&) = delete;
    ResourceLockItem& operator=(const ResourceLockItem&) = delete;

    // Starts the time-out again (unless it is infinite).
    void restartTimer();
    // Another time-out, taking effect at the next restartTimer().
    void setTimeOut(int32_t seconds) { m_timeOut = seconds; }
    void invalidateTimer();
    // Appends "lockdiscovery" in the element's namespace and prefix. An
    // application lock is shown without its token: no network client is to
    // learn it (it would free the document the application works on).
    void appendXmlNodeWithInfo(XMLBaseNode& element) const;
    // Made by the application, not by a LOCK request: no token a client
    // sends matches it.
    bool isApplicationLock() const { return !m_fromLockRequest; }

    const std::string& token() const { return m_token; }
    const std::string& owner() const { return m_owner; }
    bool isOwnerHref() const { return m_isOwnerHref; }
    int32_t scope() const { return m_scope; }
    int32_t type() const { return m_type; }
    int32_t depth() const { return m_depth; }
    int32_t timeOut() const { return m_timeOut; }
    bool hasLifeTimer() const;
    // The whole seconds the lockdiscovery shows: one less than what is left
    // of the time-out (all of it for a lock without a running timer).
    int64_t secondsLeft() const;

private:
    void lifeTimerFired();

    int32_t m_timeOut;
    int32_t m_depth;
    int32_t m_type = 1;
    int32_t m_scope = 1;
    std::string m_owner;
    bool m_isOwnerHref = false;
    std::string m_token;
    bool m_fromLockRequest = false;
    pf::Ref<pf::Timer> m_lifeTimer;
};

class ResourcesLockManager
{
public:
    ResourcesLockManager();
    ~ResourcesLockManager();
    ResourcesLockManager(const ResourcesLockManager&) = delete;
    ResourcesLockManager& operator=(const ResourcesLockManager&) = delete;

    // Registers the lock under the path, replacing any lock there.
    void addResourceLockItem(const std::shared_ptr<ResourceLockItem>& lock, const std::string& path);
    // A lock without a timer: infinite time-out, or 600 s shown.
    std::shared_ptr<ResourceLockItem> addResourceLockItemForAbsolutePath(const std::string& path,
                                                                         const std::string& owner, bool infinite);
    std::shared_ptr<ResourceLockItem> resourceLockItemForAbsolutePath(const std::string& path) const;
    // True when there is no lock or it was removed with its token.
    bool removeResourceLockItemForAbsolutePath(const std::string& path, const std::string& token);
    // A lock on exactly the path under another token (any lock for no token).
    bool isFileLockedAtAbsolutePath(const std::string& path, const std::string* token) const;
    // A lock on the folder or on anything below it, by whole components;
    // the token is not consulted.
    bool isDirectoryAtAbsolutePath(const std::string& folder, const std::string* token) const;
    // The folder rule for an existing folder, else the file rule.
    bool isItemLockedAtAbsolutePath(const std::string& path, const std::string* token) const;
    void resourceLockItemLifeTimeIsUp(const ResourceLockItem* lock);
    void unlockAll();
    size_t count() const { return m_lockedResourcesDictionary.size(); }
    const std::map<std::string, std::shared_ptr<ResourceLockItem>>& locks() const
    {
        return m_lockedResourcesDictionary;
    }

private:
    std::map<std::string, std::shared_ptr<ResourceLockItem>> m_lockedResourcesDictionary;
    pf::NotificationCenter::TokenRef m_observation;
};
