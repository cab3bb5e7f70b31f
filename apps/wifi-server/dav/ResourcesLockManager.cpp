/*
 * Keeps at most one lock per path in memory and drops it when its time runs out. A lock made from
 * a request body starts its own timer; when that fires, the lock posts a notification with itself
 * as the object, and the manager, listening since its construction, finds the entry by address and
 * removes it. Ownership of locks is shared with callers, so a lock can outlive its table entry and
 * its timer is stopped separately.
 */
#include "apps/wifi-server/dav/ResourcesLockManager.h"

#include "apps/wifi-server/dav/XMLNode.h"
#include "platform/foundation/PlatformString.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

const char* const LockSkopeElementName = "lockscope";
const char* const LockSkopeSharedElementName = "shared";
const char* const LockSkopeExclusiveElementName = "exclusive";
const char* const LockTypeElementName = "locktype";
const char* const LockTypeReadElementName = "read";
const char* const LockTypeWriteElementName = "write";
const char* const LockOwnerElementName = "owner";
const char* const LockHrefElementName = "href";
const char* const ResourceLockItemLifeTimeIsUp = "ResourceLockItemLifeTimeIsUp";

namespace {

std::string newLockToken()
{
    return zvplatform::PlatformString::uuid().STLString();
}

// The element of that name found from the root, when it has children.
XMLBaseNode* lockBodyElement(const XMLBaseNode* root, const char* name)
{
    if (!root)
        return nullptr;
    XMLBaseNode* found = const_cast<XMLBaseNode*>(root)->findNodeWithName(name);
    // Null for a missing or empty element, so callers may take children().front() unchecked.
    return found && found->isElement() && found->hasChildren() ? found : nullptr;
}

// Whether path is the folder or lies below it, component by component.
bool lockPathWithin(const std::string& path, std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (path == folder)
        return true;
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    // The character behind the prefix must be a slash: "/a/b" lies in "/a", while "/ab" has "b"
    // there and does not.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

} // namespace

// Starts no timer: until restartTimer is called, secondsLeft works from the full time-out.
ResourceLockItem::ResourceLockItem(const std::string& owner, int32_t timeOut, int32_t depth)
    : m_timeOut(timeOut), m_depth(depth), m_owner(owner), m_token(newLockToken())
{
}

// Scope, type and owner are each read from the first child alone. A null root or a missing element
// leaves the members at their defaults.
ResourceLockItem::ResourceLockItem(const XMLBaseNode* root, int32_t timeOut, int32_t depth)
    : m_timeOut(timeOut), m_depth(depth), m_token(newLockToken()), m_fromLockRequest(true)
{
    if (XMLBaseNode* scope = lockBodyElement(root, LockSkopeElementName)) {
        const XMLNodePtr& first = scope->children().front();
        if (first->isElement() && first->name() == LockSkopeSharedElementName)
            m_scope = 0;
    }
    if (XMLBaseNode* type = lockBodyElement(root, LockTypeElementName)) {
        const XMLNodePtr& first = type->children().front();
        if (first->isElement() && first->name() == LockTypeReadElementName)
            m_type = 0;
    }
    if (XMLBaseNode* owner = lockBodyElement(root, LockOwnerElementName)) {
        const XMLNodePtr& first = owner->children().front();
        if (first->isElement() && first->name() == LockHrefElementName) {
            m_isOwnerHref = true;
            if (first->hasChildren())
                m_owner = first->children().front()->name();
        } else {
            m_owner = first->name();
        }
    }
    restartTimer();
}

ResourceLockItem::~ResourceLockItem()
{
    invalidateTimer();
}

bool ResourceLockItem::hasLifeTimer() const
{
    return m_lifeTimer && m_lifeTimer->isValid();
}

int64_t ResourceLockItem::secondsLeft() const
{
    int64_t left = int64_t(m_timeOut);
    // A running timer says how much of the time-out is left: a discovery
    // long after the LOCK shows what the client still has.
    if (hasLifeTimer())
        left = std::min<int64_t>(left, int64_t(std::ceil(m_lifeTimer->fireDate() - pf::Clock::current().now())));
    // One second less than the rounded-up rest, but not below zero: 10.2 seconds to go round up to
    // 11 and give 10; a fresh 600 gives 599.
    return std::max<int64_t>(left - 1, 0);
}

void ResourceLockItem::restartTimer()
{
    invalidateTimer();
    if (m_timeOut == InfiniteTimeOut)
        return;
    // The callback captures this without owning the item, so the timer must be stopped before the
    // item goes, as the destructor does.
    m_lifeTimer = pf::Timer::scheduled(m_timeOut < 0 ? 0 : m_timeOut, false, [this](pf::Timer&) { lifeTimerFired(); });
}

void ResourceLockItem::invalidateTimer()
{
    if (m_lifeTimer) {
        m_lifeTimer->invalidate();
        m_lifeTimer.reset();
    }
}

void ResourceLockItem::lifeTimerFired()
{
    invalidateTimer();
    // Must stay last: the manager removes the lock in answer, which may release the last reference
    // and destroy this item.
    pf::NotificationCenter::defaultCenter().post(ResourceLockItemLifeTimeIsUp, this);
}

void ResourceLockItem::appendXmlNodeWithInfo(XMLBaseNode& element) const
{
    // The new elements take the namespace and prefix of the element they are added to, so the
    // answer keeps one prefix throughout.
    const std::string& ns = element.namespaceURI();
    const std::string& prefix = element.prefix();
    auto make = [&](const char* name) { return XMLNode::make(name, ns, prefix); };
    auto text = [](const std::string& t) { return std::make_shared<XMLTextNode>(t); };

    auto discovery = make("lockdiscovery");
    auto active = make("activelock");
    auto type = make(LockTypeElementName);
    type->addChild(make(m_type == 0 ? LockTypeReadElementName : LockTypeWriteElementName));
    active->addChild(type);
    auto scope = make(LockSkopeElementName);
    scope->addChild(make(m_scope == 0 ? LockSkopeSharedElementName : LockSkopeExclusiveElementName));
    active->addChild(scope);
    auto depth = make("depth");
    depth->addChild(text(m_depth < 0 ? std::string("Infinite") : std::to_string(m_depth)));
    active->addChild(depth);
    auto owner = make(LockOwnerElementName);
    if (m_isOwnerHref) {
        auto href = make(LockHrefElementName);
        href->addChild(text(m_owner));
        owner->addChild(href);
    } else {
        owner->addChild(text(m_owner));
    }
    active->addChild(owner);
    auto timeout = make("timeout");
    timeout->addChild(text(m_timeOut < 0 ? std::string("Infinite") : "Second-" + std::to_string(secondsLeft())));
    active->addChild(timeout);
    // A lock token is a URI: the client sends it back as it reads it here.
    if (m_fromLockRequest) {
        auto tokenElement = make("locktoken");
        auto href = make(LockHrefElementName);
        // The scheme is added for the answer only; m_token itself stays bare.
        href->addChild(text("opaquelocktoken:" + m_token));
        tokenElement->addChild(href);
        active->addChild(tokenElement);
    }
    discovery->addChild(active);
    element.addChild(discovery);
}

ResourcesLockManager::ResourcesLockManager()
{
    m_observation = pf::NotificationCenter::defaultCenter().addObserver(
        ResourceLockItemLifeTimeIsUp, nullptr,
        [this](const pf::Notification& n) { resourceLockItemLifeTimeIsUp(static_cast<const ResourceLockItem*>(n.object)); },
        this);
}

ResourcesLockManager::~ResourcesLockManager()
{
    unlockAll();
    // The observer's callback captures this and must not outlive the manager.
    pf::NotificationCenter::defaultCenter().removeObserver(m_observation);
}

// A null lock is ignored, and a lock already at this path is replaced. The path is the key exactly
// as given, so a lookup needs the same spelling.
void ResourcesLockManager::addResourceLockItem(const std::shared_ptr<ResourceLockItem>& lock, const std::string& path)
{
    if (lock)
        m_lockedResourcesDictionary[path] = lock;
}

std::shared_ptr<ResourceLockItem> ResourcesLockManager::addResourceLockItemForAbsolutePath(const std::string& path,
                                                                                         const std::string& owner,
                                                                                         bool infinite)
{
    auto lock = std::make_shared<ResourceLockItem>(owner, infinite ? InfiniteTimeOut : 600, 0);
    addResourceLockItem(lock, path);
    return lock;
}

std::shared_ptr<ResourceLockItem> ResourcesLockManager::resourceLockItemForAbsolutePath(const std::string& path) const
{
    const auto it = m_lockedResourcesDictionary.find(path);
    return it == m_lockedResourcesDictionary.end() ? nullptr : it->second;
}

// True means that the path has no lock afterwards, also when there was none before; only a
// differing token gives false. Tokens are compared as exact text, without the tolerance of
// IfHeader::sameLockToken.
bool ResourcesLockManager::removeResourceLockItemForAbsolutePath(const std::string& path, const std::string& token)
{
    const auto it = m_lockedResourcesDictionary.find(path);
    if (it == m_lockedResourcesDictionary.end())
        return true;
    if (it->second->token() != token)
        return false;
    // A caller may still hold the lock, so its destructor cannot be relied on to stop the timer
    // here.
    it->second->invalidateTimer();
    m_lockedResourcesDictionary.erase(it);
    return true;
}

bool ResourcesLockManager::isFileLockedAtAbsolutePath(const std::string& path, const std::string* token) const
{
    const auto lock = resourceLockItemForAbsolutePath(path);
    if (!lock)
        return false;
    // Without a token any lock counts; with the lock's own token the file is not locked for that
    // caller.
    return !token || *token != lock->token();
}

// Looks only at the lock table, not at the disk: a lock on "/a/b/c" makes "/a" locked too.
bool ResourcesLockManager::isDirectoryAtAbsolutePath(const std::string& folder, const std::string*) const
{
    for (const auto& entry : m_lockedResourcesDictionary)
        if (lockPathWithin(entry.first, folder))
            return true;
    return false;
}

bool ResourcesLockManager::isItemLockedAtAbsolutePath(const std::string& path, const std::string* token) const
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder is treated as a folder. A path that does
    // not exist takes the file check, which still finds a lock on that name.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return isDirectoryAtAbsolutePath(path, token);
    return isFileLockedAtAbsolutePath(path, token);
}

// Matching by address means that the expiry of a lock since replaced at its path leaves the new
// lock alone.
void ResourcesLockManager::resourceLockItemLifeTimeIsUp(const ResourceLockItem* lock)
{
    for (const auto& entry : m_lockedResourcesDictionary)
        if (entry.second.get() == lock) {
            // Kept until the removal is done: the table may hold the last reference.
            const std::shared_ptr<ResourceLockItem> keep = entry.second;
            // A copy, because the erase destroys the key in the table while the callee still holds
            // a reference to its path argument.
            const std::string path = entry.first;
            removeResourceLockItemForAbsolutePath(path, keep->token());
            // The erase has invalidated the loop's iterator, so the loop must not go on.
            return;
        }
}

void ResourcesLockManager::unlockAll()
{
    // Clearing the table alone would leave timers running in locks that callers still hold.
    for (auto& entry : m_lockedResourcesDictionary)
        entry.second->invalidateTimer();
    m_lockedResourcesDictionary.clear();
}
