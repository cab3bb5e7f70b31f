#pragma once
#include <memory>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/FileList.h"

// The two sections the picker shows inside a folder: section 0 the
// sub-folders (type category 1), section 1 the pictures (category 6); every
// other file of the directory is left out. Each section keeps the sort
// descriptor's order; an item moves when its sort key changes and changes
// section (or leaves both) when its category does. Every change goes to
// the observers as one batch; a batch without entries is not sent. Main
// thread.
class ImagePickerList : public DirectoryViewItemFilter, public DirectoryViewItemObserver, public ZVKeyValueObserver
{
public:
    static constexpr int32_t kFolderCategory = 1;
    static constexpr int32_t kImageCategory = 6;

    static std::unique_ptr<ImagePickerList> createInstanceWithSortDescriptor(const FileListSortDescriptor& descriptor);
    explicit ImagePickerList(const FileListSortDescriptor& descriptor);
    // Sets the directory to none first (observers hear every item removed).
    ~ImagePickerList() override;
    ImagePickerList(const ImagePickerList&) = delete;
    ImagePickerList& operator=(const ImagePickerList&) = delete;

    // Section 0, then section 1.
    std::vector<pf::Ref<FileListItem>> allItems() const override;
    size_t sectionCount() const override { return 2; }
    std::optional<std::u16string> titleForSection(size_t section) const override;
    // A section other than 0 and 1 is a programming error ("Invalid
    // sectionIndex").
    size_t numberOfItemsInSection(size_t section) const override;
    std::vector<pf::Ref<FileListItem>> allItemsInSection(size_t section) const override;
    pf::Ref<FileListItem> itemAtIndexInSection(size_t row, size_t section) const override;
    std::optional<pf::IndexPath> indexPathOfItem(const FileListItem& item) const override;
    void addFileListObserver(FileListObserver* observer) override { m_fileListObservers.addObject(observer); }
    void removeFileListObserver(FileListObserver* observer) override { m_fileListObservers.removeObject(observer); }

    const FileListSortDescriptor& sortDescriptor() const override { return m_sortDescriptor; }
    void setSortDescriptor(const FileListSortDescriptor& descriptor) override;
    const pf::Ref<AbstractDirectoryViewItem>& directoryViewItem() const override { return m_directoryViewItem; }
    void setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory) override;

    void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem& directory, const FileListItemSet& removed,
                                            const FileListItemSet& inserted) override;
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

private:
    using Items = std::vector<pf::Ref<FileListItem>>;
    Items& sectionItems(size_t section) { return section == 0 ? m_directories : m_images; }
    void removeItems(const Items& items, Items& from, size_t section, FileListChange& changes);
    void insertItems(const Items& items, Items& into, size_t section, FileListChange& changes);
    void subscribeToItem(FileListItem& item) { item.addKeyValueObserver(this); }
    void unsubscribeFromItem(FileListItem& item) { item.removeKeyValueObserver(this); }
    // The new row of an item taken out of the items and put back in order.
    size_t updateItemPosition(const pf::Ref<FileListItem>& item, Items& items);
    size_t indexToInsertItem(const FileListItem& item, const Items& items) const;
    void sortItems(Items& items, size_t section, const FileListSortDescriptor& descriptor, FileListChange& changes);
    void notifyObserversAboutChange(const FileListChange& change);
    // The item of the directory's contents the key-value subject is, or none.
    pf::Ref<FileListItem> contentsItemForObject(const void* object) const;

    FileListSortDescriptor m_sortDescriptor;
    Items m_directories;
    Items m_images;
    ZVObserverSet<FileListObserver> m_fileListObservers;
    pf::Ref<AbstractDirectoryViewItem> m_directoryViewItem;
    // Every item of the directory's contents, in a section or not: those
    // this list observes.
    FileListItemSet m_observed;
};
