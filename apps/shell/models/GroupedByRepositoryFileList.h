#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/AbstractDirectoryViewItem.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/models/RepositoriesArray.h"

// One repository's section of a grouped list: its items in order, and
// what one directory change brings and takes while it is processed.
class RepositorySearchResult
{
public:
    explicit RepositorySearchResult(RVRepository* repository) : repository(repository) {}
    RVRepository* repository;
    std::vector<pf::Ref<FileListItem>> items;
    std::vector<pf::Ref<FileListItem>> itemsToInsert;
    std::vector<pf::Ref<FileListItem>> itemsToRemove;
    // The observation of the repository's display name; 0 when none.
    int displayNameToken = 0;
};

// Orders items by their repository (the repository IDs as text, then the
// objects themselves) and within one repository by the descriptor, so that
// sorting brings each repository's items together.
int compareByRepositoryPointerAndSortDescriptor(const FileListItem& a, const FileListItem& b,
                                                const FileListSortDescriptor& descriptor);

// The items of a directory view item from several repositories (a search
// over all of them) in one section per repository, in the order of a
// repositories array, each titled with its repository's display name and
// holding its items in the descriptor's order. A section exists exactly
// while its repository has items. Every change is told as one batch; a
// section's own entry stands at (section, -1) with no item. Main thread.
class GroupedByRepositoryFileList : public DirectoryViewItemFilter,
                                    public DirectoryViewItemObserver,
                                    public ZVKeyValueObserver,
                                    private RepositoriesArrayObserver
{
public:
    // The array is not owned and must outlive the list.
    GroupedByRepositoryFileList(RepositoriesArray* array, const FileListSortDescriptor& descriptor);
    ~GroupedByRepositoryFileList() override;
    GroupedByRepositoryFileList(const GroupedByRepositoryFileList&) = delete;
    GroupedByRepositoryFileList& operator=(const GroupedByRepositoryFileList&) = delete;

    std::vector<pf::Ref<FileListItem>> allItems() const override;
    size_t sectionCount() const override { return m_results.size(); }
    std::optional<std::u16string> titleForSection(size_t section) const override;
    size_t numberOfItemsInSection(size_t section) const override;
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

    // The repository of section s.
    RVRepository* repositoryForSectionIndex(size_t section) const;
    // kNotFound when the repository has no section.
    size_t indexOfRepositoryResultForRepository(const RVRepository* repository) const;
    static constexpr size_t kNotFound = 0x7FFFFFFF;

private:
    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository&, size_t) override {}
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository&, size_t) override {}
    void repositoriesArrayMovedRepository(RepositoriesArray& array, RVRepository& repository, size_t fromIndex,
                                          size_t toIndex) override;

    void processChange(AbstractDirectoryViewItem* directory, std::vector<pf::Ref<FileListItem>> removed,
                       std::vector<pf::Ref<FileListItem>> inserted);
    RepositorySearchResult& repositoryResultForSectionIndex(size_t section) const;
    size_t indexToInsertItem(const FileListItem& item, const std::vector<pf::Ref<FileListItem>>& items) const;
    size_t indexToInsertRepositoryResult(const RepositorySearchResult& result,
                                         const std::vector<std::unique_ptr<RepositorySearchResult>>& results) const;
    // The row of the first item equal to the item, or the row count.
    size_t rowOfItem(const RepositorySearchResult& result, const FileListItem& item) const;
    void subscribeToItem(FileListItem& item) { item.addKeyValueObserver(this); }
    void unsubscribeFromItem(FileListItem& item) { item.removeKeyValueObserver(this); }
    void observeDisplayName(RepositorySearchResult& result);
    void stopObservingDisplayName(RepositorySearchResult& result);
    void repositoryDisplayNameChanged(RVRepository* repository);
    // Observers hear one message at a time: what is told meanwhile waits.
    void tell(std::function<void(FileListObserver&)> message);
    void notifyObserversAboutChange(const FileListChange& change);

    RepositoriesArray* m_repoArray;
    FileListSortDescriptor m_sortDescriptor;
    std::vector<std::unique_ptr<RepositorySearchResult>> m_results;
    ZVObserverSet<FileListObserver> m_observers;
    pf::Ref<AbstractDirectoryViewItem> m_directoryViewItem;
    FileListRounds m_rounds;
    // Lets display-name observations that outlive the list find it gone.
    std::shared_ptr<GroupedByRepositoryFileList*> m_self;
};
