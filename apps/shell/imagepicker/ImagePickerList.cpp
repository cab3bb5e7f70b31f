/*
 * Keeps the folders and pictures of one directory in two sorted vectors and turns what the
 * directory and its items report into batches of row changes. Contents that come or go enter
 * through directoryRemovedFilesInsertedFiles, which setDirectoryViewItem also calls when the
 * directory is exchanged; a changed property of an item enters through observeValueForKeyPath.
 * Both edit the vectors first and end in notifyObserversAboutChange, so an observer that queries
 * the list during the call sees the new state. m_observed holds the items with a key-value
 * registration and must match those registrations one for one.
 */
#include "apps/shell/imagepicker/ImagePickerList.h"

#include "apps/shell/helpers/ZVAssert.h"

#include <algorithm>
#include <cstring>

namespace {

// The index path takes the section first, the reverse of the parameters here: row 3 of the
// pictures gives IndexPath{1, 3}.
pf::IndexPath pickerListPath(size_t row, size_t section)
{
    return pf::IndexPath{int(section), int(row)};
}

// Linear search by isEqualToFileListItem, not by pointer, so an equal item held through another
// reference is found too. An absent item gives items.size(), which callers must test before they
// use the row.
size_t pickerListRowOf(const std::vector<pf::Ref<FileListItem>>& items, const FileListItem& item)
{
    for (size_t r = 0; r < items.size(); ++r)
        if (items[r]->isEqualToFileListItem(item))
            return r;
    return items.size();
}

} // namespace

std::unique_ptr<ImagePickerList> ImagePickerList::createInstanceWithSortDescriptor(const FileListSortDescriptor& d)
{
    return std::make_unique<ImagePickerList>(d);
}

ImagePickerList::ImagePickerList(const FileListSortDescriptor& descriptor) : m_sortDescriptor(descriptor) {}

ImagePickerList::~ImagePickerList()
{
    // As setting no directory does, without looking items up by their
    // repositories: the repositories may be going too at the end.
    if (m_directoryViewItem)
        m_directoryViewItem->removeObserver(this);
    // Let go before the observers are told, so that directoryViewItem() gives them none.
    m_directoryViewItem.reset();
    // Recorded while the vectors are still full: two folders and one picture give the removed
    // paths (0,0), (0,1) and (1,0), written as section and row.
    FileListChange change;
    for (size_t r = 0; r < m_directories.size(); ++r)
        change.removeObject(m_directories[r], pickerListPath(r, 0));
    for (size_t r = 0; r < m_images.size(); ++r)
        change.removeObject(m_images[r], pickerListPath(r, 1));
    for (const pf::Ref<FileListItem>& item : m_observed)
        unsubscribeFromItem(*item);
    m_observed.clear();
    m_directories.clear();
    m_images.clear();
    notifyObserversAboutChange(change);
}

std::vector<pf::Ref<FileListItem>> ImagePickerList::allItems() const
{
    Items all = m_directories;
    all.insert(all.end(), m_images.begin(), m_images.end());
    return all;
}

std::optional<std::u16string> ImagePickerList::titleForSection(size_t section) const
{
    ZV_ASSERT(section < 2, "Invalid sectionIndex");
    return std::nullopt;
}

size_t ImagePickerList::numberOfItemsInSection(size_t section) const
{
    ZV_ASSERT(section < 2, "Invalid sectionIndex");
    return section == 0 ? m_directories.size() : m_images.size();
}

std::vector<pf::Ref<FileListItem>> ImagePickerList::allItemsInSection(size_t section) const
{
    ZV_ASSERT(section < 2, "Invalid sectionIndex");
    return section == 0 ? m_directories : m_images;
}

// A row past the end gives none, while a wrong section is an assertion.
pf::Ref<FileListItem> ImagePickerList::itemAtIndexInSection(size_t row, size_t section) const
{
    ZV_ASSERT(section < 2, "Invalid sectionIndex");
    const Items& items = section == 0 ? m_directories : m_images;
    return row < items.size() ? items[row] : nullptr;
}

// None for an item of the directory that belongs to neither section, as for a stranger.
std::optional<pf::IndexPath> ImagePickerList::indexPathOfItem(const FileListItem& item) const
{
    size_t r = pickerListRowOf(m_directories, item);
    if (r < m_directories.size())
        return pickerListPath(r, 0);
    r = pickerListRowOf(m_images, item);
    if (r < m_images.size())
        return pickerListPath(r, 1);
    return std::nullopt;
}

size_t ImagePickerList::indexToInsertItem(const FileListItem& item, const Items& items) const
{
    return m_sortDescriptor.indexToInsertObject(items, item);
}

void ImagePickerList::setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory)
{
    if (directory == m_directoryViewItem)
        return;
    // What this list holds of the old directory goes, what the new one
    // holds comes, in one batch.
    FileListItemSet removed;
    if (m_directoryViewItem)
    {
        m_directoryViewItem->removeObserver(this);
        // The observed items are used, not the old directory's contents, so that exactly the
        // registrations made here are dropped. It has to be a copy, because the call below erases
        // from m_observed as it goes.
        removed = m_observed;
    }
    // The old reference keeps that directory alive to the end: when the new one is none, it is the
    // argument of the call below. The member is replaced before that call, so observers already
    // read the new directory.
    pf::Ref<AbstractDirectoryViewItem> old = std::move(m_directoryViewItem);
    m_directoryViewItem = directory;
    FileListItemSet inserted;
    if (m_directoryViewItem)
    {
        inserted = m_directoryViewItem->directoryContents();
        m_directoryViewItem->addObserver(this);
    }
    if (old || m_directoryViewItem)
        directoryRemovedFilesInsertedFiles(m_directoryViewItem ? *m_directoryViewItem : *old, removed, inserted);
}

// Works in two passes: the first finds and records the rows with the vector untouched, the second
// erases. Items not in the section are skipped, so callers need not check for them.
void ImagePickerList::removeItems(const Items& items, Items& from, size_t section, FileListChange& changes)
{
    // Rows as they were before any removal of the batch.
    std::vector<size_t> rows;
    for (const pf::Ref<FileListItem>& item : items)
    {
        const size_t r = pickerListRowOf(from, *item);
        if (r == from.size())
            continue;
        changes.removeObject(from[r], pickerListPath(r, section));
        rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    // Two given items that equal the same entry yield its row twice; erasing it twice would take a
    // neighbour along.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the highest row down, so the rows still to be erased stay valid. With rows 1 and 3 of
    // [a, b, c, d], erasing 3 first leaves b at 1; erasing 1 first would move d to 2.
    for (size_t i = rows.size(); i-- > 0;)
        from.erase(from.begin() + std::ptrdiff_t(rows[i]));
}

// Here each row is the one at the moment of its insertion, so the order of the items matters. Into
// [b, d], a and then c are recorded at 0 and 2, which are also their final rows; c first would be
// recorded at 1 and then be pushed to 2 by a.
void ImagePickerList::insertItems(const Items& items, Items& into, size_t section, FileListChange& changes)
{
    for (const pf::Ref<FileListItem>& item : items)
    {
        // An item already in the section is neither doubled nor recorded.
        if (pickerListRowOf(into, *item) < into.size())
            continue;
        const size_t r = indexToInsertItem(*item, into);
        into.insert(into.begin() + std::ptrdiff_t(r), item);
        changes.insertObject(item, pickerListPath(r, section));
    }
}

// Removals are handled before insertions, so removed rows count in the state before the batch and
// inserted rows in the state after the removals. An item in both sets is taken out and put back at
// its current place.
void ImagePickerList::directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem&, const FileListItemSet& removed,
                                                         const FileListItemSet& inserted)
{
    FileListChange change;
    Items gone(removed.begin(), removed.end());
    m_sortDescriptor.sort(gone);
    Items folders, pictures;
    for (const pf::Ref<FileListItem>& item : gone)
    {
        if (item->typeCategory() == kFolderCategory)
            folders.push_back(item);
        else if (item->typeCategory() == kImageCategory)
            pictures.push_back(item);
    }
    removeItems(folders, m_directories, 0, change);
    removeItems(pictures, m_images, 1, change);
    // An item whose category changed unseen may still sit in a section.
    for (const pf::Ref<FileListItem>& item : gone)
        if (item->typeCategory() != kFolderCategory && item->typeCategory() != kImageCategory)
        {
            removeItems({item}, m_directories, 0, change);
            removeItems({item}, m_images, 1, change);
        }
    // Every removed item loses its registration, whether it sat in a section or not; one that was
    // never observed is passed over.
    for (const pf::Ref<FileListItem>& item : gone)
    {
        auto it = m_observed.find(item);
        if (it != m_observed.end())
        {
            unsubscribeFromItem(**it);
            m_observed.erase(it);
        }
    }

    Items come(inserted.begin(), inserted.end());
    m_sortDescriptor.sort(come);
    folders.clear();
    pictures.clear();
    for (const pf::Ref<FileListItem>& item : come)
    {
        if (item->typeCategory() == kFolderCategory)
            folders.push_back(item);
        else if (item->typeCategory() == kImageCategory)
            pictures.push_back(item);
    }
    insertItems(folders, m_directories, 0, change);
    insertItems(pictures, m_images, 1, change);
    // Files of other categories are observed too, since a later change of category can bring them
    // into a section. The insertion succeeds only for an item not yet in the set, which keeps it
    // to one registration.
    for (const pf::Ref<FileListItem>& item : come)
        if (m_observed.insert(item).second)
            subscribeToItem(*item);
    notifyObserversAboutChange(change);
}

// Compares addresses only and does not look into the object. The cast matters: the address of the
// subject base can differ from that of the item itself.
pf::Ref<FileListItem> ImagePickerList::contentsItemForObject(const void* object) const
{
    for (const pf::Ref<FileListItem>& item : m_observed)
        if (static_cast<const ZVKeyValueSubject*>(item.get()) == object)
            return item;
    return nullptr;
}

size_t ImagePickerList::updateItemPosition(const pf::Ref<FileListItem>& item, Items& items)
{
    const size_t r0 = pickerListRowOf(items, *item);
    if (r0 < items.size())
        items.erase(items.begin() + std::ptrdiff_t(r0));
    // Searched after the item is taken out, as its old place may no longer fit the order. The row
    // therefore counts without the item: if a in [a, b, c] becomes z, the search runs over [b, c]
    // and gives 2.
    const size_t r1 = indexToInsertItem(*item, items);
    items.insert(items.begin() + std::ptrdiff_t(r1), item);
    return r1;
}

void ImagePickerList::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    if (prior || !keyPath)
        return;
    const pf::Ref<FileListItem> item = contentsItemForObject(object);
    if (!item)
        return;
    // Looked up before any edit, as this is the row a move starts from.
    const std::optional<pf::IndexPath> path = indexPathOfItem(*item);
    if (m_sortDescriptor.key() == keyPath)
    {
        if (!path)
            return;
        const size_t section = size_t(path->section);
        const size_t row = updateItemPosition(item, sectionItems(section));
        if (int(row) == path->row)
            return;
        FileListChange change;
        change.moveObject(item, *path, pickerListPath(row, section));
        notifyObserversAboutChange(change);
    }
    else if (std::strcmp(keyPath, FileListItemFileTypeCategoryKeyPath) == 0)
    {
        FileListChange change;
        // The category is already the new one. A change from 1 to 6 records a removal in section 0
        // and an insertion in section 1 in one batch; a change from 6 to another value only
        // removes; a change between two other values leaves the batch empty.
        const int32_t category = item->typeCategory();
        bool inFolders = path && path->section == 0, inImages = path && path->section == 1;
        if (inFolders && category != kFolderCategory)
        {
            removeItems({item}, m_directories, 0, change);
            inFolders = false;
        }
        if (inImages && category != kImageCategory)
        {
            removeItems({item}, m_images, 1, change);
            inImages = false;
        }
        if (category == kFolderCategory && !inFolders)
            insertItems({item}, m_directories, 0, change);
        if (category == kImageCategory && !inImages)
            insertItems({item}, m_images, 1, change);
        notifyObserversAboutChange(change);
    }
}

// Records a move for each item, also for one whose row stays: reversing [a, b, c] gives 0 to 2, 1
// to 1 and 2 to 0. The copy of the old order supplies the starting rows, and each new row is
// searched for, so the cost grows with the square of the section's size.
void ImagePickerList::sortItems(Items& items, size_t section, const FileListSortDescriptor& descriptor,
                                FileListChange& changes)
{
    const Items old = items;
    descriptor.sort(items);
    for (size_t i = 0; i < old.size(); ++i)
    {
        const size_t r = pickerListRowOf(items, *old[i]);
        ZV_ASSERT(r < items.size(), "Can't find itemIndex after sort");
        changes.moveObject(old[i], pickerListPath(i, section), pickerListPath(r, section));
    }
}

void ImagePickerList::setSortDescriptor(const FileListSortDescriptor& descriptor)
{
    if (descriptor == m_sortDescriptor)
        return;
    // One registration per item hears both keys: the key that matters is
    // read from the descriptor when a change comes.
    FileListChange change;
    sortItems(m_directories, 0, descriptor, change);
    sortItems(m_images, 1, descriptor, change);
    // Replaced before the observers are told, so sortDescriptor() agrees with the rows they read.
    m_sortDescriptor = descriptor;
    notifyObserversAboutChange(change);
}

void ImagePickerList::notifyObserversAboutChange(const FileListChange& change)
{
    if (!change.hasChanges())
        return;
    for (FileListObserver* o : m_fileListObservers.beginEnumeration())
        o->fileListChanged(*this, change);
    m_fileListObservers.endEnumeration();
}
