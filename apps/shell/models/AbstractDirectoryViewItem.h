#pragma once
#include <unordered_set>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/models/ZVKeyValueObserving.h"

class AbstractDirectoryViewItem;

// Items told apart by FileListItem equality.
using FileListItemSet = std::unordered_set<pf::Ref<FileListItem>, FileListItemHash, FileListItemEqual>;

// Hears which items left and which came into a directory; both sets are
// always given, either may be empty.
class DirectoryViewItemObserver
{
public:
    virtual ~DirectoryViewItemObserver() = default;
    virtual void directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem& directory, const FileListItemSet& removed,
                                                    const FileListItemSet& inserted) = 0;
};

// A live container of file items (a folder, search results) with its
// observers. The operations on contents belong to the subclasses: called
// here they are programming errors. Main thread.
class AbstractDirectoryViewItem : public pf::Object, public ZVKeyValueSubject
{
public:
    ~AbstractDirectoryViewItem() override;
    void addObserver(DirectoryViewItemObserver* observer);
    void removeObserver(DirectoryViewItemObserver* observer);
    void nofityObserversThatRemovedItemsInsertedItems(const FileListItemSet& removed, const FileListItemSet& inserted);

    virtual void deleteFile(const pf::Ref<FileListItem>& item);
    virtual void insertFile(const pf::Ref<FileListItem>& item);
    virtual bool isEmpty() const;
    virtual FileListItemSet directoryContents() const;
    virtual std::vector<pf::Ref<AbstractDirectoryViewItem>> directoriesPath();
    // The item of the container itself; none here.
    virtual pf::Ref<FileListItem> parentFileItem() const { return nullptr; }

private:
    ZVObserverSet<DirectoryViewItemObserver> m_observers;
};
