#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/models/ZVKeyValueObserving.h"

// A section filter in front of another file list, its backend: it shows
// all of the backend's sections, or only one of them (the exclusive
// section) as its only, untitled section. It is a file list for the table
// and a filter whose entries are the backend's section titles ("" for an
// untitled one) and whose selected index is the exclusive section, for a
// section selector. Every change of the backend, of the selection and of a
// title is told in the list's own numbering to both kinds of observer.
// Main thread.
class ExclusiveSectionFileList : public FileList,
                                 public FileManagerItemsFilter,
                                 public FileListObserver,
                                 public ZVKeyValueSubject
{
public:
    ExclusiveSectionFileList() = default;
    // Lets the backend go first (both kinds of observer hear everything
    // removed).
    ~ExclusiveSectionFileList() override;
    ExclusiveSectionFileList(const ExclusiveSectionFileList&) = delete;
    ExclusiveSectionFileList& operator=(const ExclusiveSectionFileList&) = delete;

    // Not owned: it must outlive the list or be replaced first.
    FileList* backendFileList() const { return m_backend; }
    void setBackendFileList(FileList* backend);

    // The backend section behind the list's section s.
    size_t backendSectionIndexForSectionIndex(size_t section) const;

    std::vector<pf::Ref<FileListItem>> allItems() const override;
    size_t sectionCount() const override;
    std::optional<std::u16string> titleForSection(size_t section) const override;
    size_t numberOfItemsInSection(size_t section) const override;
    std::vector<pf::Ref<FileListItem>> allItemsInSection(size_t section) const override;
    pf::Ref<FileListItem> itemAtIndexInSection(size_t row, size_t section) const override;
    std::optional<pf::IndexPath> indexPathOfItem(const FileListItem& item) const override;
    void addFileListObserver(FileListObserver* observer) override { m_fileListObservers.addObject(observer); }
    void removeFileListObserver(FileListObserver* observer) override { m_fileListObservers.removeObject(observer); }

    size_t itemsCount() const override { return m_sectionTitles.size(); }
    std::u16string itemAtIndex(size_t index) const override;
    void addObserver(FileManagerItemsFilterObserver* observer) override { m_sectionObservers.addObject(observer); }
    void removeObserver(FileManagerItemsFilterObserver* observer) override { m_sectionObservers.removeObject(observer); }
    // The exclusive section (a backend index), kNotFound when all show.
    size_t indexOfSelectedItem() const override { return m_exclusiveSectionIndex; }
    // kNotFound or a backend section.
    void setIndexOfSelectedItem(size_t index) override;

    void fileListChanged(FileList& list, const FileListChange& change) override;
    void fileListChangedTitleForSection(FileList& list, size_t section) override;

    // Where the exclusive section stands after the backend's change;
    // kNotFound when the change removed it.
    size_t newExclusiveSectionIndexAfterChange(const FileListChange& change) const;

private:
    void handleChangesInSections(const FileListChange& change);
    std::u16string backendTitle(size_t section) const;
    void removeSection(FileListChange& change, size_t backendSection, size_t asSection) const;
    void insertSection(FileListChange& change, size_t backendSection, size_t asSection) const;
    void removeRows(FileListChange& change, size_t backendSection, size_t asSection) const;
    void insertRows(FileListChange& change, size_t backendSection, size_t asSection) const;
    void notifyFileListObserversAboutChange(const FileListChange& change);
    void notifyFileListObserversAboutChangedTitleForSection(size_t section);
    void notifySectionObserversAboutChange(const FileManagerItemsFilterChange& change);
    void notifySectionObserversAboutChangedTitleForSection(size_t section);

    std::vector<std::u16string> m_sectionTitles;
    size_t m_exclusiveSectionIndex = kNotFound;
    ZVObserverSet<FileListObserver> m_fileListObservers;
    ZVObserverSet<FileManagerItemsFilterObserver> m_sectionObservers;
    FileList* m_backend = nullptr;
    FileListRounds m_rounds;
};
