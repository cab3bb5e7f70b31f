/*
 * Keeps the contents of one directory view item as a single sorted section and tells its observers
 * of changes as rows in a FileListChange. Items arrive in bulk through setDirectoryViewItem and
 * later as removed and inserted sets from the directory, while a change of an item's sort key
 * comes in through observeValueForKeyPath and moves one row. m_items is kept in the order of
 * m_sortDescriptor, because insertion rows are worked out from it, and the items in it are
 * subscribed to.
 */
#include "apps/shell/models/SimpleFileList.h"

#include "apps/shell/helpers/ZVAssert.h"

#include <algorithm>
#include <cstring>

namespace {

// The members of a set in the descriptor's order.
std::vector<pf::Ref<FileListItem>> simpleListSorted(const FileListItemSet& set, const FileListSortDescriptor& d)
{
    std::vector<pf::Ref<FileListItem>> items(set.begin(), set.end());
    d.sort(items);
    return items;
}

pf::IndexPath simpleListPath(size_t row)
{
    return pf::IndexPath{0, int(row)};
}

} // namespace

std::unique_ptr<SimpleFileList> SimpleFileList::createInstanceWithSortDescriptor(const FileListSortDescriptor& d)
{
    return std::make_unique<SimpleFileList>(d);
}

SimpleFileList::SimpleFileList(const FileListSortDescriptor& descriptor) : m_sortDescriptor(descriptor) {}

SimpleFileList::~SimpleFileList()
{
    // Leaving the directory also ends the item subscriptions; observers still registered are told
    // of the removed rows.
    setDirectoryViewItem(nullptr);
}

std::vector<pf::Ref<FileListItem>> SimpleFileList::allItemsInSection(size_t section) const
{
    ZV_ASSERT(section == 0, "Section index should be valid");
    return m_items;
}

pf::Ref<FileListItem> SimpleFileList::itemAtIndexInSection(size_t row, size_t section) const
{
    ZV_ASSERT(section == 0, "Section index should be valid");
    return row < m_items.size() ? m_items[row] : nullptr;
}

// Finds the first equal item, not the very object, and gives m_items.size() when there is none.
size_t SimpleFileList::rowOfItem(const FileListItem& item) const
{
    for (size_t r = 0; r < m_items.size(); ++r)
        if (m_items[r]->isEqualToFileListItem(item))
            return r;
    return m_items.size();
}

std::optional<pf::IndexPath> SimpleFileList::indexPathOfItem(const FileListItem& item) const
{
    const size_t row = rowOfItem(item);
    if (row == m_items.size())
        return std::nullopt;
    return simpleListPath(row);
}

size_t SimpleFileList::indexToInsertItem(const FileListItem& item) const
{
    return m_sortDescriptor.indexToInsertObject(m_items, item);
}

void SimpleFileList::setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory)
{
    if (directory == m_directoryViewItem)
        return;
    FileListChange change;
    if (m_directoryViewItem)
    {
        m_directoryViewItem->removeObserver(this);
        // These rows count in the full old list, as m_items is cleared only after the loop: three
        // items go as rows 0, 1 and 2. The inserted rows below count in the new list, and both
        // travel in one change.
        for (size_t r = 0; r < m_items.size(); ++r)
        {
            unsubscribeFromItem(*m_items[r]);
            change.removeObject(m_items[r], simpleListPath(r));
        }
        m_items.clear();
        m_directoryViewItem.reset();
    }
    m_directoryViewItem = directory;
    if (m_directoryViewItem)
    {
        m_items = simpleListSorted(m_directoryViewItem->directoryContents(), m_sortDescriptor);
        for (size_t r = 0; r < m_items.size(); ++r)
        {
            subscribeToItem(*m_items[r]);
            change.insertObject(m_items[r], simpleListPath(r));
        }
        m_directoryViewItem->addObserver(this);
    }
    notifyObserversAboutChange(change);
}

void SimpleFileList::setSortDescriptor(const FileListSortDescriptor& descriptor)
{
    if (descriptor == m_sortDescriptor)
        return;
    FileListChange change;
    // Every row is reported as removed and inserted again, even one that stays put. Subscriptions
    // end under the old descriptor and are made anew under the new one.
    for (size_t r = 0; r < m_items.size(); ++r)
    {
        change.removeObject(m_items[r], simpleListPath(r));
        unsubscribeFromItem(*m_items[r]);
    }
    m_sortDescriptor = descriptor;
    m_sortDescriptor.sort(m_items);
    for (size_t r = 0; r < m_items.size(); ++r)
    {
        subscribeToItem(*m_items[r]);
        change.insertObject(m_items[r], simpleListPath(r));
    }
    notifyObserversAboutChange(change);
}

void SimpleFileList::directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem&, const FileListItemSet& removed,
                                                        const FileListItemSet& inserted)
{
    FileListChange change;
    if (!removed.empty())
    {
        // Every row is looked up in the items before the change, then the
        // rows go from the bottom up. Items that sort equal (names that
        // differ only in case) need not come in the list's own order, so
        // the descriptor's order of the removed items says nothing of their
        // rows.
        std::vector<size_t> rows;
        for (const pf::Ref<FileListItem>& item : simpleListSorted(removed, m_sortDescriptor))
        {
            const size_t r = rowOfItem(*item);
            ZV_ASSERT(r < m_items.size(), "Removed item should be present in old items array");
            rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end());
        // rowOfItem can give one row for two equal items, and erasing it twice would take out a
        // neighbour.
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (size_t i = rows.size(); i-- > 0;)
        {
            const size_t r = rows[i];
            unsubscribeFromItem(*m_items[r]);
            change.removeObject(m_items[r], simpleListPath(r));
            m_items.erase(m_items.begin() + std::ptrdiff_t(r));
        }
    }
    if (!inserted.empty())
    {
        for (const pf::Ref<FileListItem>& item : simpleListSorted(inserted, m_sortDescriptor))
        {
            // The row takes in what this loop inserted before. With b and d listed and a and c
            // coming in, a goes to row 0, then c, looked up in a, b, d, to row 2.
            const size_t r = indexToInsertItem(*item);
            subscribeToItem(*item);
            change.insertObject(item, simpleListPath(r));
            m_items.insert(m_items.begin() + std::ptrdiff_t(r), item);
        }
    }
    notifyObserversAboutChange(change);
}

void SimpleFileList::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    if (prior || !keyPath || m_sortDescriptor.key() != keyPath)
        return;
    size_t r0 = m_items.size();
    // The subject is a base of the item and may lie at another address than the item itself, so
    // the cast comes before the comparison.
    for (size_t r = 0; r < m_items.size(); ++r)
        if (static_cast<const ZVKeyValueSubject*>(m_items[r].get()) == object)
            r0 = r;
    if (r0 == m_items.size())
        return;
    const pf::Ref<FileListItem> item = m_items[r0];
    // Taken out first, because its new key may break the order that indexToInsertItem relies on.
    // In a, c, e, g with c renamed to f, row 1 is erased, f enters a, e, g at row 2, and the move
    // told is 1 to 2.
    m_items.erase(m_items.begin() + std::ptrdiff_t(r0));
    const size_t r1 = indexToInsertItem(*item);
    m_items.insert(m_items.begin() + std::ptrdiff_t(r1), item);
    if (r1 == r0)
        return;
    FileListChange change;
    change.moveObject(item, simpleListPath(r0), simpleListPath(r1));
    notifyObserversAboutChange(change);
}

void SimpleFileList::notifyObserversAboutChange(const FileListChange& change)
{
    if (!change.hasChanges())
        return;
    for (FileListObserver* o : m_observers.beginEnumeration())
        o->fileListChanged(*this, change);
    m_observers.endEnumeration();
}
