#include "apps/shell/models/ExclusiveSectionFileList.h"

#include "apps/shell/helpers/ZVAssert.h"

ExclusiveSectionFileList::~ExclusiveSectionFileList() { setBackendFileList(nullptr); }

// ---------------------------------------------------------------------------
// Recording whole sections

void ExclusiveSectionFileList::removeSection(FileListChange& change, size_t backendSection, size_t asSection) const
{
    change.removeObject(nullptr, fileListSectionPath(asSection));
    removeRows(change, backendSection, asSection);
}

void ExclusiveSectionFileList::insertSection(FileListChange& change, size_t backendSection, size_t asSection) const
{
    change.insertObject(nullptr, fileListSectionPath(asSection));
    insertRows(change, backendSection, asSection);
}

void ExclusiveSectionFileList::removeRows(FileListChange& change, size_t backendSection, size_t asSection) const
{
    const std::vector<pf::Ref<FileListItem>> rows = m_backend->allItemsInSection(backendSection);
    for (size_t r = 0; r < rows.size(); ++r)
        change.removeObject(rows[r], fileListRowPath(asSection, r));
}

void ExclusiveSectionFileList::insertRows(FileListChange& change, size_t backendSection, size_t asSection) const
{
    const std::vector<pf::Ref<FileListItem>> rows = m_backend->allItemsInSection(backendSection);
    for (size_t r = 0; r < rows.size(); ++r)
        change.insertObject(rows[r], fileListRowPath(asSection, r));
}

std::u16string ExclusiveSectionFileList::backendTitle(size_t section) const
{
    return m_backend->titleForSection(section).value_or(std::u16string());
}

// ---------------------------------------------------------------------------
// The backend

void ExclusiveSectionFileList::setBackendFileList(FileList* backend)
{
    if (backend == m_backend)
        return;
    FileListChange listChange;
    FileManagerItemsFilterChange filterChange;
    if (m_backend)
    {
        m_backend->removeFileListObserver(this);
        const size_t n = m_backend->sectionCount();
        for (size_t s = 0; s < n && s < m_sectionTitles.size(); ++s)
            filterChange.removeObject(m_sectionTitles[s], fileListEntryPath(s));
        m_sectionTitles.clear();
        if (m_exclusiveSectionIndex == kNotFound)
            for (size_t s = 0; s < n; ++s)
                removeSection(listChange, s, s);
        else if (m_exclusiveSectionIndex < n)
            removeSection(listChange, m_exclusiveSectionIndex, 0);
    }
    m_backend = backend;
    m_exclusiveSectionIndex = kNotFound;
    if (m_backend)
    {
        for (size_t s = 0; s < m_backend->sectionCount(); ++s)
        {
            const std::u16string title = backendTitle(s);
            m_sectionTitles.push_back(title);
            filterChange.insertObject(title, fileListEntryPath(s));
            insertSection(listChange, s, s);
        }
        m_backend->addFileListObserver(this);
    }
    notifyFileListObserversAboutChange(listChange);
    notifySectionObserversAboutChange(filterChange);
}

// ---------------------------------------------------------------------------
// The list side

size_t ExclusiveSectionFileList::sectionCount() const
{
    if (!m_backend)
        return 0;
    return m_exclusiveSectionIndex != kNotFound ? 1 : m_backend->sectionCount();
}

size_t ExclusiveSectionFileList::backendSectionIndexForSectionIndex(size_t section) const
{
    ZV_ASSERT(section < sectionCount(), "Section index should be valid");
    return m_exclusiveSectionIndex != kNotFound ? m_exclusiveSectionIndex : section;
}

std::optional<std::u16string> ExclusiveSectionFileList::titleForSection(size_t section) const
{
    ZV_ASSERT(section < sectionCount(), "Section index should be valid");
    if (m_exclusiveSectionIndex != kNotFound)
        return std::nullopt;
    return m_backend->titleForSection(section);
}

size_t ExclusiveSectionFileList::numberOfItemsInSection(size_t section) const
{
    return m_backend->numberOfItemsInSection(backendSectionIndexForSectionIndex(section));
}

std::vector<pf::Ref<FileListItem>> ExclusiveSectionFileList::allItemsInSection(size_t section) const
{
    return m_backend->allItemsInSection(backendSectionIndexForSectionIndex(section));
}

pf::Ref<FileListItem> ExclusiveSectionFileList::itemAtIndexInSection(size_t row, size_t section) const
{
    return m_backend->itemAtIndexInSection(row, backendSectionIndexForSectionIndex(section));
}

std::optional<pf::IndexPath> ExclusiveSectionFileList::indexPathOfItem(const FileListItem& item) const
{
    if (!m_backend)
        return std::nullopt;
    const std::optional<pf::IndexPath> path = m_backend->indexPathOfItem(item);
    if (!path || m_exclusiveSectionIndex == kNotFound)
        return path;
    if (size_t(path->section) != m_exclusiveSectionIndex)
        return std::nullopt;
    return fileListRowPath(0, size_t(path->row));
}

std::vector<pf::Ref<FileListItem>> ExclusiveSectionFileList::allItems() const
{
    if (!m_backend)
        return {};
    if (m_exclusiveSectionIndex == kNotFound)
        return m_backend->allItems();
    return m_backend->allItemsInSection(m_exclusiveSectionIndex);
}

// ---------------------------------------------------------------------------
// The filter side

std::u16string ExclusiveSectionFileList::itemAtIndex(size_t index) const
{
    ZV_ASSERT(index < m_sectionTitles.size(), "Section index should be valid");
    return m_sectionTitles[index];
}

void ExclusiveSectionFileList::setIndexOfSelectedItem(size_t index)
{
    const size_t e = m_exclusiveSectionIndex;
    if (index == e)
        return;
    ZV_ASSERT(m_backend && (index == kNotFound || index < m_backend->sectionCount()), "Section index should be valid");
    FileListChange change;
    size_t announce = kNotFound;
    const size_t n = m_backend->sectionCount();
    if (e == kNotFound)
    {
        for (size_t s = 0; s < n; ++s)
            if (s != index)
                removeSection(change, s, s);
        announce = 0;
    }
    else if (index == kNotFound)
    {
        for (size_t s = 0; s < n; ++s)
            if (s != e)
                insertSection(change, s, s);
        announce = e;
    }
    else
    {
        removeSection(change, e, 0);
        insertSection(change, index, 0);
    }
    willChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
    m_exclusiveSectionIndex = index;
    notifyFileListObserversAboutChange(change);
    didChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
    if (announce != kNotFound)
        notifyFileListObserversAboutChangedTitleForSection(announce);
}

// ---------------------------------------------------------------------------
// The backend's changes

size_t ExclusiveSectionFileList::newExclusiveSectionIndexAfterChange(const FileListChange& change) const
{
    const size_t e = m_exclusiveSectionIndex;
    size_t x = e;
    for (const auto& entry : change.removedItems())
    {
        const pf::IndexPath& old = *entry->oldIndexPath();
        if (!fileListIsSectionPath(old))
            continue;
        const size_t s = size_t(old.section);
        if (s > e)
            break;
        if (s < e)
        {
            --x;
            continue;
        }
        if (!entry->newIndexPath())
            return kNotFound;
        ZV_ASSERT(fileListIsSectionPath(*entry->newIndexPath()), "Section index path should have length = 1");
        return size_t(entry->newIndexPath()->section);
    }
    for (const auto& entry : change.insertedItems())
    {
        const pf::IndexPath& path = *entry->newIndexPath();
        if (!fileListIsSectionPath(path))
            continue;
        if (size_t(path.section) > x)
            break;
        ++x;
    }
    return x;
}

void ExclusiveSectionFileList::fileListChanged(FileList& list, const FileListChange& change)
{
    if (&list != m_backend)
        return;
    if (m_exclusiveSectionIndex == kNotFound)
    {
        notifyFileListObserversAboutChange(change);
        handleChangesInSections(change);
        return;
    }
    const size_t e = m_exclusiveSectionIndex;
    const size_t e2 = newExclusiveSectionIndexAfterChange(change);
    FileListChange own;
    if (e2 == kNotFound)
        own.removeObject(nullptr, fileListSectionPath(0));
    for (const auto& entry : change.removedItems())
    {
        const pf::IndexPath& old = *entry->oldIndexPath();
        if (fileListIsSectionPath(old) || size_t(old.section) != e)
            continue;
        const auto& now = entry->newIndexPath();
        if (e2 != kNotFound && now && !fileListIsSectionPath(*now) && size_t(now->section) == e2)
            own.moveObject(entry->object(), fileListRowPath(0, size_t(old.row)), fileListRowPath(0, size_t(now->row)));
        else
            own.removeObject(entry->object(), fileListRowPath(0, size_t(old.row)));
    }
    if (e2 == kNotFound)
    {
        // The exclusive section is gone: every section shows again.
        for (size_t s = 0; s < m_backend->sectionCount(); ++s)
            insertSection(own, s, s);
    }
    else
        for (const auto& entry : change.insertedItems())
        {
            const pf::IndexPath& now = *entry->newIndexPath();
            if (fileListIsSectionPath(now) || size_t(now.section) != e2)
                continue;
            const auto& old = entry->oldIndexPath();
            if (!old || fileListIsSectionPath(*old) || size_t(old->section) != e)
                own.insertObject(entry->object(), fileListRowPath(0, size_t(now.row)));
        }
    willChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
    m_exclusiveSectionIndex = e2;
    notifyFileListObserversAboutChange(own);
    handleChangesInSections(change);
    didChangeValueForKey(FileManagerItemsFilterIndexOfSelectedItemKeyPath);
}

void ExclusiveSectionFileList::handleChangesInSections(const FileListChange& change)
{
    FileManagerItemsFilterChange titles;
    const auto& removed = change.removedItems();
    for (size_t i = removed.size(); i-- > 0;)
    {
        const pf::IndexPath& old = *removed[i]->oldIndexPath();
        if (!fileListIsSectionPath(old))
            continue;
        const size_t s = size_t(old.section);
        if (s >= m_sectionTitles.size())
            continue;
        const std::u16string t = m_sectionTitles[s];
        if (const auto& now = removed[i]->newIndexPath())
        {
            ZV_ASSERT(fileListIsSectionPath(*now), "Section index path must have length = 1");
            titles.moveObject(t, fileListEntryPath(s), fileListEntryPath(size_t(now->section)));
        }
        else
            titles.removeObject(t, fileListEntryPath(s));
        m_sectionTitles.erase(m_sectionTitles.begin() + std::ptrdiff_t(s));
    }
    for (const auto& entry : change.insertedItems())
    {
        const pf::IndexPath& now = *entry->newIndexPath();
        if (!fileListIsSectionPath(now))
            continue;
        const size_t s = std::min(size_t(now.section), m_sectionTitles.size());
        const std::u16string t = backendTitle(size_t(now.section));
        if (!entry->oldIndexPath())
            titles.insertObject(t, fileListEntryPath(s));
        m_sectionTitles.insert(m_sectionTitles.begin() + std::ptrdiff_t(s), t);
    }
    notifySectionObserversAboutChange(titles);
}

void ExclusiveSectionFileList::fileListChangedTitleForSection(FileList& list, size_t section)
{
    if (&list != m_backend || section >= m_sectionTitles.size())
        return;
    if (m_exclusiveSectionIndex == kNotFound)
        notifyFileListObserversAboutChangedTitleForSection(section);
    m_sectionTitles[section] = backendTitle(section);
    notifySectionObserversAboutChangedTitleForSection(section);
}

// ---------------------------------------------------------------------------
// Telling

void ExclusiveSectionFileList::notifyFileListObserversAboutChange(const FileListChange& change)
{
    if (!change.hasChanges())
        return;
    m_rounds.run([this, change] {
        fileListTellAll(m_fileListObservers, [&](FileListObserver& o) { o.fileListChanged(*this, change); });
    });
}

void ExclusiveSectionFileList::notifyFileListObserversAboutChangedTitleForSection(size_t section)
{
    m_rounds.run([this, section] {
        fileListTellAll(m_fileListObservers, [&](FileListObserver& o) { o.fileListChangedTitleForSection(*this, section); });
    });
}

void ExclusiveSectionFileList::notifySectionObserversAboutChange(const FileManagerItemsFilterChange& change)
{
    if (!change.hasChanges())
        return;
    m_rounds.run([this, change] {
        fileListTellAll(m_sectionObservers, [&](FileManagerItemsFilterObserver& o) { o.filterChanged(*this, change); });
    });
}

void ExclusiveSectionFileList::notifySectionObserversAboutChangedTitleForSection(size_t section)
{
    m_rounds.run([this, section] {
        fileListTellAll(m_sectionObservers,
                        [&](FileManagerItemsFilterObserver& o) { o.filterChangedItemAtIndex(*this, section); });
    });
}
