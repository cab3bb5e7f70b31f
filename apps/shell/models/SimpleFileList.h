#pragma once
#include <memory>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/FileList.h"

// All items of one directory view item in one untitled section, in the
// order of the sort descriptor. Follows the directory's changes and each
// item's sort key (an item whose key changes moves to its new row) and
// tells every change as one batch. Main thread.
class SimpleFileList : public DirectoryViewItemFilter, public DirectoryViewItemObserver, public ZVKeyValueObserver
{
public:
    static std::unique_ptr<SimpleFileList> createInstanceWithSortDescriptor(const FileListSortDescriptor& descriptor);
    explicit SimpleFileList(const FileListSortDescriptor& descriptor);
    // Sets the directory to none first (observers hear every row removed).
    ~SimpleFileList() override;
    SimpleFileList(const SimpleFileList&) = delete;
    SimpleFileList& operator=(const SimpleFileList&) = delete;

    std::vector<pf::Ref<FileListItem>> allItems() const override { return m_items; }
    size_t sectionCount() const override { return 1; }
    std::optional<std::u16string> titleForSection(size_t) const override { return std::nullopt; }
    size_t numberOfItemsInSection(size_t) const override { return m_items.size(); }
    // A section other than 0 is a programming error.
    std::vector<pf::Ref<FileListItem>> allItemsInSection(size_t section) const override;
    pf::Ref<FileListItem> itemAtIndexInSection(size_t row, size_t section) const override;
    std::optional<pf::IndexPath> indexPathOfItem(const FileListItem& item) const override;
    void addFileListObserver(FileListObserver* observer) override { m_observers.addObject(observer); }
    void removeFileListObserver(FileListObserver* observer) override { m_observers.removeObject(observer); }

    const FileListSortDescriptor& sortDescriptor() const override { return m_sortDescriptor; }
    void setSortDescriptor(const FileListSortDescriptor& descriptor) override;
    const pf::Ref<AbstractDirectoryViewItem>& directoryViewItem() const override { return m_directoryViewItem; }
    void setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory) override;

    void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem& directory, const FileListItemSet& removed,
                                            const FileListItemSet& inserted) override;
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

private:
    size_t indexToInsertItem(const FileListItem& item) const;
    void subscribeToItem(FileListItem& item) { item.addKeyValueObserver(this); }
    void unsubscribeFromItem(FileListItem& item) { item.removeKeyValueObserver(this); }
    // Row of the first equal item, or the item count.
    size_t rowOfItem(const FileListItem& item) const;
    void notifyObserversAboutChange(const FileListChange& change);

    FileListSortDescriptor m_sortDescriptor;
    std::vector<pf::Ref<FileListItem>> m_items;
    ZVObserverSet<FileListObserver> m_observers;
    pf::Ref<AbstractDirectoryViewItem> m_directoryViewItem;
};
