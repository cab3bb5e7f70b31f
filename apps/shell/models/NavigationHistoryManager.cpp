/*
 * Keeps a short list of visited directory view items and an index, m_current, that going back and
 * forward moves along it. Pushing cuts off what lies ahead, and a folder reported as gone is
 * replaced or removed in observeValueForKeyPath. removeDirectoryViewItemsInRange does not touch
 * m_current, so its callers have to correct the index themselves. Public changes are bracketed by
 * willChangeValues and didChangeValues, so observers of the two key paths hear of them.
 */
#include "apps/shell/models/NavigationHistoryManager.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"

#include <algorithm>
#include <cstring>

const char* const NavigationHistoryManagerCanGoBackKeyPath = "canGoBack";
const char* const NavigationHistoryManagerCanGoForwardKeyPath = "canGoForward";

namespace {

// Gives null for items of other kinds, which are kept in the history without being watched.
FileSystemDirectoryViewItem* asFolder(const pf::Ref<AbstractDirectoryViewItem>& item)
{
    return dynamic_cast<FileSystemDirectoryViewItem*>(item.get());
}

} // namespace

// Removing the entries ends their observation, so no folder goes on calling a destroyed manager.
NavigationHistoryManager::~NavigationHistoryManager() { removeDirectoryViewItemsInRange(0, m_items.size()); }

void NavigationHistoryManager::willChangeValues()
{
    willChangeValueForKey(NavigationHistoryManagerCanGoBackKeyPath);
    willChangeValueForKey(NavigationHistoryManagerCanGoForwardKeyPath);
}

// Closes the two keys in the reverse of the order in which willChangeValues opened them.
void NavigationHistoryManager::didChangeValues()
{
    didChangeValueForKey(NavigationHistoryManagerCanGoForwardKeyPath);
    didChangeValueForKey(NavigationHistoryManagerCanGoBackKeyPath);
}

void NavigationHistoryManager::observe(const pf::Ref<AbstractDirectoryViewItem>& item)
{
    if (FileSystemDirectoryViewItem* folder = asFolder(item))
        folder->addKeyValueObserver(this);
}

void NavigationHistoryManager::stopObserving(const pf::Ref<AbstractDirectoryViewItem>& item)
{
    if (FileSystemDirectoryViewItem* folder = asFolder(item))
        folder->removeKeyValueObserver(this);
}

pf::Ref<AbstractDirectoryViewItem> NavigationHistoryManager::currentItem() const
{
    // An empty history has m_current at kNotFound, which is beyond any index, so the answer is
    // null.
    return m_current < m_items.size() ? m_items[m_current] : nullptr;
}

bool NavigationHistoryManager::canGoBack() const
{
    return m_items.size() >= 2 && m_current != 0 && m_current != kNotFound;
}

bool NavigationHistoryManager::canGoForward() const
{
    return m_items.size() >= 2 && m_current != kNotFound && m_current + 1 < m_items.size();
}

void NavigationHistoryManager::pushDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& item)
{
    ZV_ASSERT(item != nullptr, "Valid item is expected");
    if (item == currentItem())
        return;
    if (FileSystemDirectoryViewItem* folder = asFolder(item))
        ZV_ASSERT(folder->exists(), "Non-existing directories should not ne pushed to history");
    willChangeValues();
    // With A, B, C and A current, pushing D drops B and C and leaves A, D.
    if (m_current < m_items.size() && m_current + 1 < m_items.size())
        removeDirectoryViewItemsInRange(m_current + 1, m_items.size() - m_current - 1);
    m_items.push_back(item);
    observe(item);
    // A seventh entry pushes out the oldest one. The index is set afterwards, so it needs no
    // correction for the shift.
    if (m_items.size() > kMaxEntries)
        removeDirectoryViewItemsInRange(0, m_items.size() - kMaxEntries);
    m_current = m_items.size() - 1;
    didChangeValues();
}

pf::Ref<AbstractDirectoryViewItem> NavigationHistoryManager::goBack()
{
    if (m_current != kNotFound && m_current > 0 && m_current < m_items.size())
    {
        willChangeValues();
        --m_current;
        didChangeValues();
    }
    return currentItem();
}

pf::Ref<AbstractDirectoryViewItem> NavigationHistoryManager::goForward()
{
    if (canGoForward())
    {
        willChangeValues();
        ++m_current;
        didChangeValues();
    }
    return currentItem();
}

void NavigationHistoryManager::clearHistory()
{
    willChangeValues();
    removeDirectoryViewItemsInRange(0, m_items.size());
    m_current = kNotFound;
    didChangeValues();
}

void NavigationHistoryManager::removeDirectoryViewItemsInRange(size_t location, size_t length)
{
    if (location >= m_items.size())
        return;
    // The length is cut to what is left, so the end stays inside the vector and the sum cannot
    // overflow.
    const size_t end = location + std::min(length, m_items.size() - location);
    for (size_t i = location; i < end; ++i)
        stopObserving(m_items[i]);
    m_items.erase(m_items.begin() + std::ptrdiff_t(location), m_items.begin() + std::ptrdiff_t(end));
}

void NavigationHistoryManager::mergeWithPreviousAtIndex(size_t index)
{
    if (index == 0 || index >= m_items.size() || m_items[index] != m_items[index - 1])
        return;
    removeDirectoryViewItemsInRange(index, 1);
    // Equality counts too: if the duplicate removed was the current entry, the index steps back to
    // its equal neighbour.
    if (index <= m_current && m_current != kNotFound)
        --m_current;
}

void NavigationHistoryManager::removeItemAtIndex(size_t index)
{
    ZV_ASSERT(index != m_current, "Current item cannot be removed, only replaced");
    removeDirectoryViewItemsInRange(index, 1);
    if (index < m_current && m_current != kNotFound)
        --m_current;
    // After a removal its two neighbours touch. With A, B, A and the last one current, removing B
    // leaves A, A at index 1, and the merge leaves one A at index 0.
    mergeWithPreviousAtIndex(index);
}

void NavigationHistoryManager::removeCurrentItem()
{
    // Remembered because m_current changes below, while the merge has to look at the gap left by
    // the removal.
    const size_t index = m_current;
    removeDirectoryViewItemsInRange(index, 1);
    if (m_items.empty())
        m_current = kNotFound;
    else if (index > 0)
        m_current = index - 1;
    else
        m_current = 0;
    mergeWithPreviousAtIndex(index);
}

void NavigationHistoryManager::replaceItemAtIndex(size_t index, const pf::Ref<AbstractDirectoryViewItem>& item)
{
    observe(item);
    // Holds the old entry so that it can still be unsubscribed once its slot is overwritten.
    const pf::Ref<AbstractDirectoryViewItem> old = m_items[index];
    m_items[index] = item;
    stopObserving(old);
    // The earlier twin is dropped and the index follows. Putting A for B in A, B, C with B current
    // gives A, A, C, then A, C with index 0 current.
    if (index > 0 && m_items[index - 1] == item)
    {
        removeDirectoryViewItemsInRange(index - 1, 1);
        if (index - 1 < m_current && m_current != kNotFound)
            --m_current;
        --index;
    }
    // The entry after it can match as well, so A, B, A with B replaced by A shrinks to a single A.
    if (index + 1 < m_items.size() && m_items[index + 1] == item)
    {
        removeDirectoryViewItemsInRange(index + 1, 1);
        if (index + 1 <= m_current && m_current != kNotFound)
            --m_current;
    }
}

void NavigationHistoryManager::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    if (prior || std::strcmp(keyPath, FileSystemDirectoryViewItemExistsKeyPath) != 0)
        return;
    size_t index = 0;
    // The notification carries the address of the subject, so entries are compared after
    // conversion to that base.
    while (index < m_items.size() &&
           static_cast<const ZVKeyValueSubject*>(m_items[index].get()) != object)
        ++index;
    if (index == m_items.size())
        return;
    // Keeps the entry alive through the delegate call and serves to find it again afterwards.
    const pf::Ref<AbstractDirectoryViewItem> gone = m_items[index];
    FileSystemDirectoryViewItem* folder = asFolder(gone);
    // The key also changes when a folder comes to exist, and that needs no action.
    if (!folder || folder->exists())
        return;
    willChangeValues();
    const bool isCurrent = index == m_current;
    pf::Ref<AbstractDirectoryViewItem> replacement =
        m_delegate ? m_delegate->directoryItemToReplaceInvalidItem(*gone, isCurrent) : nullptr;
    // The delegate may have changed the history meanwhile: find the entry
    // again.
    index = 0;
    while (index < m_items.size() && m_items[index] != gone)
        ++index;
    if (index < m_items.size())
    {
        // The index is compared with m_current as it is now, not with isCurrent, since the
        // delegate may have moved it.
        if (replacement)
            replaceItemAtIndex(index, replacement);
        else if (index == m_current)
            removeCurrentItem();
        else
            removeItemAtIndex(index);
    }
    // Reached even when the entry has vanished in the meantime, so that the announcement begun
    // above is closed.
    didChangeValues();
}
