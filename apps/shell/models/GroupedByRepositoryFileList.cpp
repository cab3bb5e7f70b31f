/*
 * Splits the items of one directory view item into one section per repository and keeps sections,
 * rows and titles current. Directory reports and a switch of directory both end in processChange,
 * which hands items to their sections, removes, then inserts, and gathers the steps into one
 * FileListChange. A changed sort value, a new descriptor or a moved repository takes a shorter
 * path of its own. Observers are told through tell once m_results holds the new state. Section
 * order comes from the repositories array and row order from the descriptor, and the searches
 * depend on both orders holding.
 */
#include "apps/shell/models/GroupedByRepositoryFileList.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/FileListSections.h"
#include "apps/shell/neighbours/RVRepository.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes the vector by value so that callers can move theirs in. Items that compare equal keep
// their incoming order, and processChange relies on each repository's items coming out as one
// unbroken run.
std::vector<pf::Ref<FileListItem>> groupedSorted(std::vector<pf::Ref<FileListItem>> items,
                                                 const FileListSortDescriptor& d)
{
    std::stable_sort(items.begin(), items.end(), [&d](const pf::Ref<FileListItem>& a, const pf::Ref<FileListItem>& b) {
        return compareByRepositoryPointerAndSortDescriptor(*a, *b, d) < 0;
    });
    return items;
}

} // namespace

int compareByRepositoryPointerAndSortDescriptor(const FileListItem& a, const FileListItem& b,
                                                const FileListSortDescriptor& descriptor)
{
    const RVRepository* ra = a.repository();
    const RVRepository* rb = b.repository();
    if (ra != rb)
    {
        const std::string ida = ra ? ra->repositoryID() : std::string();
        const std::string idb = rb ? rb->repositoryID() : std::string();
        if (const int c = ida.compare(idb))
            return c < 0 ? -1 : 1;
        // Two different repository objects can carry the same ID. Ordering them by address keeps
        // their items in separate runs instead of mixing them by the descriptor, and std::less
        // gives a total order where a plain < on unrelated pointers need not.
        return std::less<const RVRepository*>()(ra, rb) ? -1 : 1;
    }
    return descriptor.compareObjectToObject(a, b);
}

// ---------------------------------------------------------------------------
// Life

GroupedByRepositoryFileList::GroupedByRepositoryFileList(RepositoriesArray* array,
                                                         const FileListSortDescriptor& descriptor)
    : m_repoArray(array), m_sortDescriptor(descriptor), m_self(std::make_shared<GroupedByRepositoryFileList*>(this))
{
    ZV_ASSERT(array != nullptr, "A grouped list needs its repositories");
    // The array now holds the raw address of this list, so the destructor has to take it off again
    // while the array still exists.
    m_repoArray->addRepositoryObserver(this);
}

GroupedByRepositoryFileList::~GroupedByRepositoryFileList()
{
    m_repoArray->removeRepositoryObserver(this);
    // If a directory is set, this runs the ordinary removal path, so items are unsubscribed and
    // observers are told while the members are still intact.
    setDirectoryViewItem(nullptr);
    // Ends the title observation of sections that remain. The null written to m_self afterwards
    // tells a callback that still holds the shared cell that the list is gone.
    for (auto& result : m_results)
        stopObservingDisplayName(*result);
    *m_self = nullptr;
}

// ---------------------------------------------------------------------------
// The list

std::vector<pf::Ref<FileListItem>> GroupedByRepositoryFileList::allItems() const
{
    // The result is a copy of the references, which lets setDirectoryViewItem pass it to
    // processChange while that empties the sections.
    std::vector<pf::Ref<FileListItem>> all;
    for (const auto& result : m_results)
        all.insert(all.end(), result->items.begin(), result->items.end());
    return all;
}

RepositorySearchResult& GroupedByRepositoryFileList::repositoryResultForSectionIndex(size_t section) const
{
    ZV_ASSERT(section < m_results.size(), "Section index should be valid");
    return *m_results[section];
}

RVRepository* GroupedByRepositoryFileList::repositoryForSectionIndex(size_t section) const
{
    return repositoryResultForSectionIndex(section).repository;
}

std::optional<std::u16string> GroupedByRepositoryFileList::titleForSection(size_t section) const
{
    return repositoryResultForSectionIndex(section).repository->displayName();
}

size_t GroupedByRepositoryFileList::numberOfItemsInSection(size_t section) const
{
    return repositoryResultForSectionIndex(section).items.size();
}

std::vector<pf::Ref<FileListItem>> GroupedByRepositoryFileList::allItemsInSection(size_t section) const
{
    return repositoryResultForSectionIndex(section).items;
}

pf::Ref<FileListItem> GroupedByRepositoryFileList::itemAtIndexInSection(size_t row, size_t section) const
{
    const RepositorySearchResult& result = repositoryResultForSectionIndex(section);
    // Only the row may be out of range, and then the answer is null; a bad section trips the
    // assertion in repositoryResultForSectionIndex.
    return row < result.items.size() ? result.items[row] : nullptr;
}

size_t GroupedByRepositoryFileList::indexOfRepositoryResultForRepository(const RVRepository* repository) const
{
    // Compares addresses, not IDs, so two repository objects with the same ID have separate
    // sections.
    for (size_t s = 0; s < m_results.size(); ++s)
        if (m_results[s]->repository == repository)
            return s;
    return kNotFound;
}

size_t GroupedByRepositoryFileList::rowOfItem(const RepositorySearchResult& result, const FileListItem& item) const
{
    const auto& items = result.items;
    // The items sort: look among those that sort equal first.
    size_t low = 0, high = items.size();
    // Finds the first row that does not sort before the item. With sort values 10, 20, 20, 30 and
    // an item of 20, mid goes 2, 1, 0 and low ends at 1, the first of the two candidates.
    while (low < high)
    {
        const size_t mid = low + (high - low) / 2;
        if (m_sortDescriptor.compareObjectToObject(*items[mid], item) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // Sorting equal does not mean being the same item, so the run of ties is checked for real
    // equality.
    for (size_t r = low; r < items.size() && m_sortDescriptor.compareObjectToObject(*items[r], item) == 0; ++r)
        if (items[r]->isEqualToFileListItem(item))
            return r;
    // The given item may carry another sort value than the equal one held here, and then the
    // binary search lands in the wrong place. This full scan still finds the row, at linear cost.
    for (size_t r = 0; r < items.size(); ++r)
        if (items[r]->isEqualToFileListItem(item))
            return r;
    return items.size();
}

std::optional<pf::IndexPath> GroupedByRepositoryFileList::indexPathOfItem(const FileListItem& item) const
{
    const size_t s = indexOfRepositoryResultForRepository(item.repository());
    if (s == kNotFound)
        return std::nullopt;
    const size_t r = rowOfItem(*m_results[s], item);
    // A row equal to the item count is rowOfItem's way of saying "not found" and must not become a
    // path.
    if (r == m_results[s]->items.size())
        return std::nullopt;
    return fileListRowPath(s, r);
}

size_t GroupedByRepositoryFileList::indexToInsertItem(const FileListItem& item,
                                                      const std::vector<pf::Ref<FileListItem>>& items) const
{
    // The rows passed in have to be in m_sortDescriptor's order already, and the item being placed
    // is not yet among them.
    return m_sortDescriptor.indexToInsertObject(items, item);
}

// Walks the repositories array and the results side by side; k counts the results whose
// repositories were passed. For an array A, B, C, D and results for B and D, placing C passes B,
// so k is 1, then meets C and returns 1. The results must already follow the array's order, or the
// cursor waits for a repository that has gone by.
size_t GroupedByRepositoryFileList::indexToInsertRepositoryResult(
    const RepositorySearchResult& result, const std::vector<std::unique_ptr<RepositorySearchResult>>& results) const
{
    if (results.empty())
        return 0;
    size_t k = 0;
    const RepositorySearchResult* cursor = results[0].get();
    for (size_t i = 0; i < m_repoArray->repositoryCount(); ++i)
    {
        RVRepository* repository = &m_repoArray->repositoryAtIndex(i);
        if (repository == result.repository)
            return k;
        if (repository == cursor->repository)
        {
            ++k;
            // With the last result passed, the new one belongs at the end, and moving the cursor
            // on would read beyond the vector.
            if (k == results.size())
                return k;
            cursor = results[k].get();
        }
    }
    // The array ended before the repository was met, so the place is after the results passed so
    // far.
    return k;
}

// ---------------------------------------------------------------------------
// Changes

void GroupedByRepositoryFileList::directoryRemovedFilesInsertedFiles(AbstractDirectoryViewItem& directory,
                                                                     const FileListItemSet& removed,
                                                                     const FileListItemSet& inserted)
{
    // The sets are copied into vectors because the grouping sort needs random access.
    processChange(&directory, std::vector<pf::Ref<FileListItem>>(removed.begin(), removed.end()),
                  std::vector<pf::Ref<FileListItem>>(inserted.begin(), inserted.end()));
}

// Works in three steps: park items in their sections' itemsToRemove and itemsToInsert, carry out
// the removals, then carry out the insertions. Nothing is told until the end. A null directory
// marks a change made by the list itself, as in setDirectoryViewItem.
void GroupedByRepositoryFileList::processChange(AbstractDirectoryViewItem* directory,
                                                std::vector<pf::Ref<FileListItem>> removed,
                                                std::vector<pf::Ref<FileListItem>> inserted)
{
    ZV_ASSERT(!directory || directory == m_directoryViewItem.get(), "Should not observe other directory view item");

    // Distribution of removals, one look-up per run of one repository.
    RepositorySearchResult* current = nullptr;
    for (const pf::Ref<FileListItem>& item : groupedSorted(std::move(removed), m_sortDescriptor))
    {
        if (!current || current->repository != item->repository())
        {
            const size_t s = indexOfRepositoryResultForRepository(item->repository());
            ZV_ASSERT(s != kNotFound, "Repository result for existing file should be present in repositoryResults");
            current = m_results[s].get();
        }
        // Only parked here: taking rows out now would shift the paths that the removal pass still
        // has to report.
        current->itemsToRemove.push_back(item);
    }

    // Distribution of insertions; new sections wait in array order.
    std::vector<std::unique_ptr<RepositorySearchResult>> newResults;
    // Starts afresh so that the first insertion looks up its own section rather than reusing the
    // last one of the removals.
    current = nullptr;
    for (const pf::Ref<FileListItem>& item : groupedSorted(std::move(inserted), m_sortDescriptor))
    {
        if (!current || current->repository != item->repository())
        {
            // Only m_results is searched, not newResults. That is enough because a repository's
            // items form one run, so a second new section for it cannot arise.
            const size_t s = indexOfRepositoryResultForRepository(item->repository());
            if (s != kNotFound)
                current = m_results[s].get();
            else
            {
                auto fresh = std::make_unique<RepositorySearchResult>(item->repository());
                // The pointer stays good after the move below, since moving a unique_ptr leaves
                // the object where it is.
                current = fresh.get();
                // Keeps newResults in array order, which the insertion pass needs to place them in
                // a single sweep.
                const size_t at = indexToInsertRepositoryResult(*fresh, newResults);
                newResults.insert(newResults.begin() + std::ptrdiff_t(at), std::move(fresh));
            }
        }
        current->itemsToInsert.push_back(item);
    }

    FileListChange change;
    // Removal pass, from the last section up: paths before the change.
    for (size_t s = m_results.size(); s-- > 0;)
    {
        RepositorySearchResult& result = *m_results[s];
        if (result.itemsToRemove.empty())
            continue;
        // Rows looked up before any goes, then removed from the bottom up:
        // items that sort equal need not come in the section's own order.
        std::vector<size_t> rows;
        for (const pf::Ref<FileListItem>& item : result.itemsToRemove)
        {
            const size_t r = rowOfItem(result, *item);
            ZV_ASSERT(r < result.items.size(), "Removed item should be present in old items array");
            rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Going from the highest row down keeps the lower ones valid. For rows 1 and 3, row 3 goes
        // first and row 1 still means the same item, so both reported paths are those before the
        // change.
        for (size_t i = rows.size(); i-- > 0;)
        {
            const size_t r = rows[i];
            // The held object is unsubscribed, not the one from the request, which may be a
            // different object that merely compares equal.
            unsubscribeFromItem(*result.items[r]);
            change.removeObject(result.items[r], fileListRowPath(s, r));
            result.items.erase(result.items.begin() + std::ptrdiff_t(r));
        }
        result.itemsToRemove.clear();
        // A section with insertions waiting is kept even when it has run empty, so replacing a
        // repository's whole contents does not remove and re-create its section.
        if (result.items.empty() && result.itemsToInsert.empty())
        {
            change.removeObject(nullptr, fileListSectionPath(s));
            // Has to come before the erase, because the token needed to end the observation is
            // stored in the result.
            stopObservingDisplayName(result);
            // Sections above s shift down, but they have been handled already; those still to come
            // keep their indices.
            m_results.erase(m_results.begin() + std::ptrdiff_t(s));
        }
    }

    // Insertion pass, from the first section down: paths after the change.
    size_t next = 0;
    // Where the next new section goes among the sections as they stand now.
    size_t target = newResults.empty() ? kNotFound : indexToInsertRepositoryResult(*newResults[0], m_results);
    // The size is read again on each turn because new sections are added on the way. With sections
    // A and C, new ones B and D and an array A, B, C, D, B goes in at 1, the target for D becomes
    // 3, and the loop runs on to 3 although only three sections exist by then.
    for (size_t s = 0; s < m_results.size() || next < newResults.size(); ++s)
    {
        if (next < newResults.size() && s == target)
        {
            // The section's own entry is recorded before its rows, which follow in the same turn.
            change.insertObject(nullptr, fileListSectionPath(s));
            m_results.insert(m_results.begin() + std::ptrdiff_t(s), std::move(newResults[next]));
            observeDisplayName(*m_results[s]);
            ++next;
            // Computed only after the insertion above, since that moved the later sections by one.
            target = next < newResults.size() ? indexToInsertRepositoryResult(*newResults[next], m_results) : kNotFound;
        }
        if (s >= m_results.size())
            break; // a new section placed outside the array's order: never
        RepositorySearchResult& result = *m_results[s];
        for (const pf::Ref<FileListItem>& item : result.itemsToInsert)
        {
            // Searched anew for each item, because the rows inserted just before count towards its
            // place.
            const size_t r = indexToInsertItem(*item, result.items);
            change.insertObject(item, fileListRowPath(s, r));
            result.items.insert(result.items.begin() + std::ptrdiff_t(r), item);
            // From here on a change of the item's sort value reaches observeValueForKeyPath and
            // can move its row.
            subscribeToItem(*item);
        }
        result.itemsToInsert.clear();
    }
    notifyObserversAboutChange(change);
}

void GroupedByRepositoryFileList::setDirectoryViewItem(const pf::Ref<AbstractDirectoryViewItem>& directory)
{
    if (directory == m_directoryViewItem)
        return;
    if (m_directoryViewItem)
    {
        m_directoryViewItem->removeObserver(this);
        m_directoryViewItem.reset();
    }
    m_directoryViewItem = directory;
    std::vector<pf::Ref<FileListItem>> inserted;
    if (m_directoryViewItem)
    {
        // The contents are read once here; later differences arrive through
        // directoryRemovedFilesInsertedFiles. With a null directory nothing is inserted and the
        // list empties.
        const FileListItemSet contents = m_directoryViewItem->directoryContents();
        inserted.assign(contents.begin(), contents.end());
        m_directoryViewItem->addObserver(this);
    }
    // The old directory's contents are what the list holds: the list takes
    // out every row it holds (equal items reported twice included).
    processChange(nullptr, allItems(), std::move(inserted));
}

void GroupedByRepositoryFileList::setSortDescriptor(const FileListSortDescriptor& descriptor)
{
    if (descriptor == m_sortDescriptor)
        return;
    FileListChange change;
    for (size_t s = 0; s < m_results.size(); ++s)
    {
        RepositorySearchResult& result = *m_results[s];
        for (size_t r = 0; r < result.items.size(); ++r)
        {
            unsubscribeFromItem(*result.items[r]);
            // Sections stay where they are. Their rows are reported as removed at the old places
            // and, after the sort, inserted at the new ones.
            change.removeObject(result.items[r], fileListRowPath(s, r));
        }
        descriptor.sort(result.items);
        for (size_t r = 0; r < result.items.size(); ++r)
        {
            change.insertObject(result.items[r], fileListRowPath(s, r));
            subscribeToItem(*result.items[r]);
        }
    }
    // Stored before the observers are told, so one that asks for the descriptor gets the order it
    // is being told about.
    m_sortDescriptor = descriptor;
    notifyObserversAboutChange(change);
}

void GroupedByRepositoryFileList::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    // Only the value the list is sorted by can move a row; other keys and the call before a change
    // are ignored.
    if (prior || !keyPath || m_sortDescriptor.key() != keyPath)
        return;
    // Only items are observed here.
    const auto* item = static_cast<const FileListItem*>(static_cast<const ZVKeyValueSubject*>(object));
    const size_t s = indexOfRepositoryResultForRepository(item->repository());
    if (s == kNotFound)
        return;
    RepositorySearchResult& result = *m_results[s];
    size_t r = result.items.size();
    // Looks for the object itself, row by row: its sort value has just changed, so a binary search
    // over these rows could miss it.
    for (size_t i = 0; i < result.items.size(); ++i)
        if (result.items[i].get() == item)
        {
            r = i;
            break;
        }
    if (r == result.items.size())
        return;
    // Keeps the item alive while its row is erased and put back.
    const pf::Ref<FileListItem> held = result.items[r];
    result.items.erase(result.items.begin() + std::ptrdiff_t(r));
    // The place is sought without the item, so the index is its final row. If the last of a, c, e
    // now sorts as b, it leaves row 2, the search over a, c gives 1, and the move is 2 to 1.
    const size_t r1 = indexToInsertItem(*held, result.items);
    result.items.insert(result.items.begin() + std::ptrdiff_t(r1), held);
    if (r1 == r)
        return;
    FileListChange change;
    change.moveObject(held, fileListRowPath(s, r), fileListRowPath(s, r1));
    notifyObserversAboutChange(change);
}

void GroupedByRepositoryFileList::repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository& repository,
                                                                   size_t, size_t)
{
    const size_t s = indexOfRepositoryResultForRepository(&repository);
    if (s == kNotFound)
        return;
    // The section is lifted out first so that the remaining ones still follow the array's order,
    // as the search for its new place requires. Its rows and its title observation travel with it.
    std::unique_ptr<RepositorySearchResult> result = std::move(m_results[s]);
    m_results.erase(m_results.begin() + std::ptrdiff_t(s));
    const size_t s1 = indexToInsertRepositoryResult(*result, m_results);
    m_results.insert(m_results.begin() + std::ptrdiff_t(s1), std::move(result));
    // A repository can move past others that have no section here, which leaves the visible order
    // as it was.
    if (s1 == s)
        return;
    FileListChange change;
    change.moveObject(nullptr, fileListSectionPath(s), fileListSectionPath(s1));
    notifyObserversAboutChange(change);
}

// ---------------------------------------------------------------------------
// Titles

void GroupedByRepositoryFileList::observeDisplayName(RepositorySearchResult& result)
{
    // A token other than 0 means the observation is running; registering twice would lose the
    // first token.
    if (!result.repository || result.displayNameToken)
        return;
    // The callback gets a weak reference to the shared cell instead of the list's address, so a
    // late call can find out that the list is gone.
    std::weak_ptr<GroupedByRepositoryFileList*> self = m_self;
    RVRepository* repository = result.repository;
    result.displayNameToken = repository->addKeyPathObserver([self, repository](const char* keyPath, bool prior) {
        const auto list = self.lock();
        if (!prior && list && *list && keyPath && std::strcmp(keyPath, RVRepositoryDisplayNameKeyPath) == 0)
            (*list)->repositoryDisplayNameChanged(repository);
    });
}

void GroupedByRepositoryFileList::stopObservingDisplayName(RepositorySearchResult& result)
{
    if (result.repository && result.displayNameToken)
        result.repository->removeKeyPathObserver(result.displayNameToken);
    // Back to 0, so a second call does nothing and observeDisplayName may register again.
    result.displayNameToken = 0;
}

void GroupedByRepositoryFileList::repositoryDisplayNameChanged(RVRepository* repository)
{
    // The section is looked up at the time of the call, as its index may have changed since the
    // observation began.
    const size_t s = indexOfRepositoryResultForRepository(repository);
    if (s == kNotFound)
        return;
    tell([this, s](FileListObserver& o) { o.fileListChangedTitleForSection(*this, s); });
}

// ---------------------------------------------------------------------------
// Telling

void GroupedByRepositoryFileList::notifyObserversAboutChange(const FileListChange& change)
{
    // A change without steps, such as a directory report with both sets empty, is not passed on.
    if (!change.hasChanges())
        return;
    // The change is captured by value because the message may have to wait until after this call
    // has returned.
    tell([this, change](FileListObserver& o) { o.fileListChanged(*this, change); });
}

void GroupedByRepositoryFileList::tell(std::function<void(FileListObserver&)> message)
{
    m_rounds.run([this, message = std::move(message)] { fileListTellAll(m_observers, message); });
}
