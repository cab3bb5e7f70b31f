#pragma once
#include <cstddef>
#include <vector>

#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/ZVKeyValueObserving.h"

// Proposes what takes the place of a history entry whose folder is gone.
class NavigationHistoryManagerDelegate
{
public:
    virtual ~NavigationHistoryManagerDelegate() = default;
    // None: the entry is removed.
    virtual pf::Ref<AbstractDirectoryViewItem> directoryItemToReplaceInvalidItem(AbstractDirectoryViewItem& item,
                                                                                 bool isCurrent) = 0;
};

// The key paths announced around every change of the history.
extern const char* const NavigationHistoryManagerCanGoBackKeyPath;    // "canGoBack"
extern const char* const NavigationHistoryManagerCanGoForwardKeyPath; // "canGoForward"

// A browser's short back/forward history of the directory view items it
// showed, oldest first, at most kMaxEntries: pushing drops the entries
// ahead of the current one. Folder entries are watched for "exists": a
// folder that is gone is replaced by what the delegate proposes, or
// removed, and neighbouring duplicates that result are merged. In memory
// only. Main thread.
class NavigationHistoryManager : public ZVKeyValueSubject, private ZVKeyValueObserver
{
public:
    static constexpr size_t kMaxEntries = 6;
    static constexpr size_t kNotFound = 0x7FFFFFFF;

    NavigationHistoryManager() = default;
    ~NavigationHistoryManager() override;
    NavigationHistoryManager(const NavigationHistoryManager&) = delete;
    NavigationHistoryManager& operator=(const NavigationHistoryManager&) = delete;

    // Pushing none or a folder that no longer exists is a programming
    // error; pushing the current entry again does nothing.
    void pushDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& item);
    // Move one step when possible; the (new) current entry, none when empty.
    pf::Ref<AbstractDirectoryViewItem> goBack();
    pf::Ref<AbstractDirectoryViewItem> goForward();
    pf::Ref<AbstractDirectoryViewItem> currentItem() const;
    bool isEmpty() const { return m_items.empty(); }
    bool canGoBack() const;
    bool canGoForward() const;
    void clearHistory();

    // kNotFound when there is no entry.
    size_t currentHistoryIndex() const { return m_current; }
    const std::vector<pf::Ref<AbstractDirectoryViewItem>>& historyItems() const { return m_items; }

    // Not owned.
    NavigationHistoryManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationHistoryManagerDelegate* delegate) { m_delegate = delegate; }

private:
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;
    void willChangeValues();
    void didChangeValues();
    void observe(const pf::Ref<AbstractDirectoryViewItem>& item);
    void stopObserving(const pf::Ref<AbstractDirectoryViewItem>& item);
    // Every removal of entries goes through here (ends their observation).
    void removeDirectoryViewItemsInRange(size_t location, size_t length);
    void removeItemAtIndex(size_t index);
    // The current entry's folder is gone with nothing to replace it: the
    // browser steps back to the entry before it (or the one after).
    void removeCurrentItem();
    void mergeWithPreviousAtIndex(size_t index);
    void replaceItemAtIndex(size_t index, const pf::Ref<AbstractDirectoryViewItem>& item);

    std::vector<pf::Ref<AbstractDirectoryViewItem>> m_items;
    size_t m_current = kNotFound;
    NavigationHistoryManagerDelegate* m_delegate = nullptr;
};
