#pragma once
// What every file list shares: the model between a directory view item and
// a table view that holds the items in sorted sections and tells its
// observers each change as one batch of index-path removals, insertions
// and moves. Lists are made, changed and observed on the main thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVIndexedTreeChange.h"
#include "apps/shell/models/FileListItem.h"

class AbstractDirectoryViewItem;
class FileList;
class FileManagerItemsFilter;

// One batch of a list's changes; an item entry's path is (section, row).
using FileListChange = ZVIndexedTreeChange<pf::Ref<FileListItem>>;

// Two file names in order: <0, 0 or >0. A name comes in either Unicode form
// (a precomposed "é" or "e" and a combining accent, as file systems and
// peers hand names over); both compare as the same text, in their
// decomposed form by code point, after case folding when case-insensitive.
int fileListNameCompare(const std::u16string& x, const std::u16string& y, bool caseInsensitive);

// The order of a list: one observable key of the items ("fileName" or
// "typeCategory"), ascending or descending; names compare as
// fileListNameCompare does, with no further tie-break, so names that fold
// alike are equal.
class FileListSortDescriptor
{
public:
    // An unknown key is a programming error.
    explicit FileListSortDescriptor(std::string key, bool ascending = true, bool caseInsensitive = false);
    const std::string& key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    bool caseInsensitive() const { return m_caseInsensitive; }
    // <0, 0 or >0 in the list's order.
    int compareObjectToObject(const FileListItem& a, const FileListItem& b) const;
    bool operator==(const FileListSortDescriptor& o) const
    {
        return m_key == o.m_key && m_ascending == o.m_ascending && m_caseInsensitive == o.m_caseInsensitive;
    }
    bool operator!=(const FileListSortDescriptor& o) const { return !(*this == o); }
    // Items in order; equal ones keep their order.
    void sort(std::vector<pf::Ref<FileListItem>>& items) const;
    // Where the item goes in the sorted items: after every equal one.
    size_t indexToInsertObject(const std::vector<pf::Ref<FileListItem>>& items, const FileListItem& item) const;

private:
    std::string m_key;
    bool m_ascending;
    bool m_caseInsensitive;
};

// Hears a file list; each message is optional.
class FileListObserver
{
public:
    virtual ~FileListObserver() = default;
    // Only changes with entries are sent.
    virtual void fileListChanged(FileList& list, const FileListChange& change) { (void)list, (void)change; }
    virtual void fileListChangedTitleForSection(FileList& list, size_t section) { (void)list, (void)section; }
};

// Items arranged in sections, each in its order.
class FileList
{
public:
    virtual ~FileList() = default;
    // Section after section.
    virtual std::vector<pf::Ref<FileListItem>> allItems() const = 0;
    virtual size_t sectionCount() const = 0;
    // None for an untitled section.
    virtual std::optional<std::u16string> titleForSection(size_t section) const = 0;
    virtual size_t numberOfItemsInSection(size_t section) const = 0;
    virtual std::vector<pf::Ref<FileListItem>> allItemsInSection(size_t section) const = 0;
    virtual pf::Ref<FileListItem> itemAtIndexInSection(size_t row, size_t section) const = 0;
    pf::Ref<FileListItem> itemAtIndexPath(const pf::IndexPath& path) const
    {
        return itemAtIndexInSection(size_t(path.row), size_t(path.section));
    }
    // None when the list does not hold the item.
    virtual std::optional<pf::IndexPath> indexPathOfItem(const FileListItem& item) const = 0;
    // Observers are not retained.
    virtual void addFileListObserver(FileListObserver* observer) = 0;
    virtual void removeFileListObserver(FileListObserver* observer) = 0;
};

// A file list that takes its items from one directory view item only.
class DirectoryViewItemFilter : public FileList
{
public:
    virtual const FileListSortDescriptor& sortDescriptor() const = 0;
    virtual void setSortDescriptor(const FileListSortDescriptor& descriptor) = 0;
    virtual const pf::Ref<AbstractDirectoryViewItem>& directoryViewItem() const = 0;
    virtual void setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory) = 0;
};

// The key path under which a filter's selected index is observed.
extern const char* const FileManagerItemsFilterIndexOfSelectedItemKeyPath; // "indexOfSelectedItem"

// A filter's entries are texts; an entry's path is (0, index).
using FileManagerItemsFilterChange = ZVIndexedTreeChange<std::u16string>;

// Hears a filter; each message is optional.
class FileManagerItemsFilterObserver
{
public:
    virtual ~FileManagerItemsFilterObserver() = default;
    virtual void filterChanged(FileManagerItemsFilter& filter, const FileManagerItemsFilterChange& change)
    {
        (void)filter, (void)change;
    }
    virtual void filterChangedItemAtIndex(FileManagerItemsFilter& filter, size_t index) { (void)filter, (void)index; }
};

// Selectable entries of which at most one is selected; an implementer is a
// key-value subject that tells FileManagerItemsFilterIndexOfSelectedItemKeyPath.
class FileManagerItemsFilter
{
public:
    static constexpr size_t kNotFound = 0x7FFFFFFF;
    virtual ~FileManagerItemsFilter() = default;
    virtual size_t itemsCount() const = 0;
    virtual std::u16string itemAtIndex(size_t index) const = 0;
    virtual void addObserver(FileManagerItemsFilterObserver* observer) = 0;
    virtual void removeObserver(FileManagerItemsFilterObserver* observer) = 0;
    // kNotFound when none is selected.
    virtual size_t indexOfSelectedItem() const = 0;
    virtual void setIndexOfSelectedItem(size_t index) = 0;
};
