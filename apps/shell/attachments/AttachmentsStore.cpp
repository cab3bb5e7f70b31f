/*
 * Keeps attachment records in an SQL table and presents them as a sorted list that reports its
 * changes. The context gathers insertions, deletions and updates in memory and writes them in one
 * transaction on save; only then do its observers hear of them. The fetched results are such an
 * observer: they compare the list before and after a save and turn the difference into row changes
 * for their delegate. One object stands for each row, so records are compared by address
 * throughout.
 */
#include "apps/shell/attachments/AttachmentsStore.h"

#include "platform/store/PfSqlStore.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The order is a contract with recordForRow, which reads the columns by index, and with fetch,
// which expects 11 of them. A new column has to be added in those places, in attributeValues, in
// the table and in both write statements.
const char* const kAttachmentColumns =
    "Z_PK, mailID, date, isLocal, author, subject, fileName, mimeTypeString, uri, owner, size";

// A missing text is stored as NULL and an empty one as an empty string, so the two remain distinct
// when read back.
pf::Value storedText(const std::optional<std::u16string>& s)
{
    return s ? pf::Value(*s) : pf::Value();
}

pf::Value storedInteger(const std::optional<int64_t>& i)
{
    return i ? pf::Value(*i) : pf::Value();
}

std::optional<std::u16string> textColumn(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::String)
        return v.string();
    return std::nullopt;
}

// SQLite does not hold a column to its declared type, so a real number is accepted too; other
// kinds, NULL among them, count as missing.
std::optional<int64_t> integerColumn(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Real)
        return v.toInt();
    return std::nullopt;
}

// Follows the column order without Z_PK, since the values are bound to question marks by position.
// Whether a row is selected is not stored.
std::vector<pf::Value> attributeValues(const AttachmentsListItem& item)
{
    return {storedInteger(item.mailID),
            item.date ? pf::Value(*item.date) : pf::Value(),
            pf::Value(int64_t(item.isLocal() ? 1 : 0)),
            storedText(item.author),
            storedText(item.subject),
            storedText(item.fileName),
            storedText(item.mimeTypeString),
            storedText(item.uri),
            storedText(item.owner),
            storedInteger(item.size)};
}

ZVError storeError(const pf::SqlStoreError& e)
{
    return ZVError::errorWithDomain(pf::SqlStoreError::domain(), e.code(), std::u16string(u"Database Error"),
                                    std::u16string(e.what(), e.what() + std::char_traits<char>::length(e.what())));
}

// Compares addresses, not contents: two records with equal fields are still two records.
void dropFrom(std::vector<pf::Ref<AttachmentsListItem>>& list, const AttachmentsListItem& item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &item; }), list.end());
}

bool holds(const std::vector<pf::Ref<AttachmentsListItem>>& list, const AttachmentsListItem& item)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &item; });
}

} // namespace

const pf::SqlModel& AttachmentsManagedObjectContext::model()
{
    static const pf::SqlModel model{
        "EmailAttachmentsCache",
        1,
        "CREATE TABLE AttachmentsListItem (Z_PK INTEGER PRIMARY KEY, mailID INTEGER, date REAL, isLocal INTEGER, "
        "author TEXT, subject TEXT, fileName TEXT, mimeTypeString TEXT, uri TEXT, owner TEXT, size INTEGER);",
        {}};
    return model;
}

AttachmentsManagedObjectContext::AttachmentsManagedObjectContext(std::unique_ptr<pf::SqlStore> store)
    : m_store(std::move(store))
{
}

// Records are shared and may outlive the context, so their back pointers are cleared here. Saved
// records awaiting deletion are still registered and so are covered by the first loop.
AttachmentsManagedObjectContext::~AttachmentsManagedObjectContext()
{
    for (auto& r : m_registered)
        r.second->m_context = nullptr;
    for (auto& r : m_inserted)
        r->m_context = nullptr;
}

// The new record has row id 0 until a save gives it one. A fetch already returns it, but save
// observers learn of it only with the save.
pf::Ref<AttachmentsListItem> AttachmentsManagedObjectContext::insertNewObject()
{
    auto item = pf::make<AttachmentsListItem>();
    item->m_context = this;
    m_inserted.push_back(item);
    return item;
}

// A record that was never saved is dropped and detached at once, with no notice to observers. A
// saved one is only flagged: fetch hides it from then on, and its row goes with the next save. A
// record of another context, or one already deleted, is ignored.
void AttachmentsManagedObjectContext::deleteObject(AttachmentsListItem& item)
{
    if (item.m_context != this || item.m_deleted)
        return;
    // The lists below may hold the last references, so this one keeps the record alive while its
    // fields are still written.
    pf::Ref<AttachmentsListItem> keep = std::static_pointer_cast<AttachmentsListItem>(item.shared_from_this());
    item.m_deleted = true;
    dropFrom(m_updated, item);
    if (holds(m_inserted, item))
    {
        dropFrom(m_inserted, item);
        item.m_context = nullptr;
        return;
    }
    m_deleted.push_back(keep);
}

// A record without a row needs no entry, because the insertion writes its current values. The last
// check keeps a record changed several times from being written more than once in a save.
void AttachmentsManagedObjectContext::objectChanged(AttachmentsListItem& item)
{
    if (item.m_deleted || item.m_rowId == 0 || holds(m_updated, item))
        return;
    m_updated.push_back(std::static_pointer_cast<AttachmentsListItem>(item.shared_from_this()));
}

pf::Ref<AttachmentsListItem> AttachmentsManagedObjectContext::recordForRow(const std::vector<pf::Value>& row)
{
    const int64_t rowId = row[0].toInt();
    // A known row gives back its existing object and the values just read are ignored, so changes
    // not yet saved survive a fetch and holders of the record keep seeing the same one.
    auto found = m_registered.find(rowId);
    if (found != m_registered.end())
        return found->second;
    auto item = pf::make<AttachmentsListItem>();
    item->m_context = this;
    item->m_rowId = rowId;
    item->mailID = integerColumn(row[1]);
    if (row[2].kind() == pf::Value::Kind::Real || row[2].kind() == pf::Value::Kind::Integer)
        item->date = row[2].toReal();
    item->isLocalProperty.set(row[3].toInt() != 0);
    item->author = textColumn(row[4]);
    item->subject = textColumn(row[5]);
    item->fileName = textColumn(row[6]);
    item->mimeTypeString = textColumn(row[7]);
    item->uri = textColumn(row[8]);
    item->owner = textColumn(row[9]);
    item->size = integerColumn(row[10]);
    m_registered[rowId] = item;
    return item;
}

// Returns the records in no particular order; the fetched results sort them. When the query fails,
// the output is left empty and the result is false.
bool AttachmentsManagedObjectContext::fetch(std::vector<pf::Ref<AttachmentsListItem>>& out,
                                            std::optional<bool> isLocal, ZVError* error)
{
    out.clear();
    std::vector<std::vector<pf::Value>> rows;
    try
    {
        rows = m_store->query(std::string("SELECT ") + kAttachmentColumns + " FROM AttachmentsListItem");
    }
    catch (const pf::SqlStoreError& e)
    {
        if (error)
            *error = storeError(e);
        return false;
    }
    for (const auto& row : rows)
    {
        // recordForRow reads up to index 10, so a shorter row cannot be used.
        if (row.size() < 11)
            continue;
        pf::Ref<AttachmentsListItem> item = recordForRow(row);
        // The row of a pending deletion is still in the table and has to be filtered here.
        if (!item->m_deleted)
            out.push_back(item);
    }
    for (const auto& item : m_inserted)
        out.push_back(item);
    // The filter runs over the objects rather than in the query, because a changed isLocal may not
    // be in the database yet and inserted records are not there at all.
    if (isLocal)
        out.erase(std::remove_if(out.begin(), out.end(), [&](const auto& r) { return r->isLocal() != *isLocal; }),
                  out.end());
    return true;
}

bool AttachmentsManagedObjectContext::hasChanges() const
{
    return !m_inserted.empty() || !m_deleted.empty() || !m_updated.empty();
}

// On failure the pending lists are left as they were, so a later save tries the same changes
// again. With nothing pending it succeeds without calling the observers.
bool AttachmentsManagedObjectContext::save(ZVError* error)
{
    if (!hasChanges())
        return true;
    // The ids are collected aside and given to the records only after the transaction has
    // succeeded, so a failed save leaves no record with a row that does not exist.
    std::vector<int64_t> newRows;
    try
    {
        m_store->transaction([&] {
            for (const auto& item : m_deleted)
                m_store->execute("DELETE FROM AttachmentsListItem WHERE Z_PK = ?", {pf::Value(item->m_rowId)});
            for (const auto& item : m_updated)
            {
                std::vector<pf::Value> values = attributeValues(*item);
                values.push_back(pf::Value(item->m_rowId));
                m_store->execute("UPDATE AttachmentsListItem SET mailID = ?, date = ?, isLocal = ?, author = ?, "
                                 "subject = ?, fileName = ?, mimeTypeString = ?, uri = ?, owner = ?, size = ? "
                                 "WHERE Z_PK = ?",
                                 values);
            }
            for (const auto& item : m_inserted)
            {
                m_store->execute("INSERT INTO AttachmentsListItem (mailID, date, isLocal, author, subject, fileName, "
                                 "mimeTypeString, uri, owner, size) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 attributeValues(*item));
                // Has to be read straight after each insertion, as the next one replaces the
                // value. Entry i then belongs to inserted record i.
                newRows.push_back(m_store->lastInsertRowId());
            }
        });
    }
    catch (const pf::SqlStoreError& e)
    {
        if (error)
            *error = storeError(e);
        return false;
    }
    Changes changes;
    // Swapping empties the pending lists before any observer runs, so an observer that changes
    // records or saves again works on fresh lists.
    changes.inserted.swap(m_inserted);
    changes.deleted.swap(m_deleted);
    changes.updated.swap(m_updated);
    for (size_t i = 0; i < changes.inserted.size(); ++i)
    {
        changes.inserted[i]->m_rowId = newRows[i];
        m_registered[newRows[i]] = changes.inserted[i];
    }
    for (const auto& item : changes.deleted)
    {
        m_registered.erase(item->m_rowId);
        // Deleted records are cut off from the context, but the Changes object keeps them alive
        // until the observers have seen them.
        item->m_context = nullptr;
    }
    // An observer may add or remove observers while it runs, so the loop walks a copy and checks
    // that each entry is still registered. If the first of three removes the third, the third is
    // not called; one added meanwhile waits for the next save.
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (std::any_of(m_observers.begin(), m_observers.end(), [&](const auto& p) { return p.first == o.first; }))
            o.second(changes);
    return true;
}

int AttachmentsManagedObjectContext::addSaveObserver(SaveObserver observer)
{
    // The counter only goes up, so the id of a removed observer is not given to a later one.
    m_observers.emplace_back(++m_lastObserver, std::move(observer));
    return m_lastObserver;
}

void AttachmentsManagedObjectContext::removeSaveObserver(int id)
{
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(), [&](const auto& p) { return p.first == id; }),
                      m_observers.end());
}

// The fetched results.

AttachmentsFetchedResults::AttachmentsFetchedResults(AttachmentsManagedObjectContext& context, std::string cacheName)
    : m_context(context), m_cacheName(std::move(cacheName))
{
    // The observer captures this and the context is held by reference. The destructor removes it
    // again, which requires the context to outlive these results.
    m_observer = m_context.addSaveObserver([this](const AttachmentsManagedObjectContext::Changes& c) { contextSaved(c); });
}

AttachmentsFetchedResults::~AttachmentsFetchedResults()
{
    m_context.removeSaveObserver(m_observer);
}

// Dated records come before undated ones, newest first. Equal dates fall back to the smaller
// mailID, with a missing one counted as 0, and then to the row id, which separates attachments of
// the same mail.
bool AttachmentsFetchedResults::sortsBefore(const AttachmentsListItem& a, const AttachmentsListItem& b)
{
    if (a.date.has_value() != b.date.has_value())
        return a.date.has_value();
    if (a.date && *a.date != *b.date)
        return *a.date > *b.date;
    const int64_t ma = a.mailID.value_or(0), mb = b.mailID.value_or(0);
    if (ma != mb)
        return ma < mb;
    // Unsaved records (row 0) after the saved ones.
    const uint64_t ra = uint64_t(a.rowId() - 1), rb = uint64_t(b.rowId() - 1);
    // The subtraction wraps in unsigned arithmetic: row 1 becomes 0, row 7 becomes 6, and row 0
    // becomes the largest 64-bit value, which sorts last.
    return ra < rb;
}

// Builds the new list aside, so a failed fetch leaves the earlier one in place. The delegate is
// not told; the caller has to reload its rows.
bool AttachmentsFetchedResults::performFetch(ZVError* error)
{
    std::vector<pf::Ref<AttachmentsListItem>> objects;
    if (!m_context.fetch(objects, std::nullopt, error))
        return false;
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return sortsBefore(*a, *b); });
    m_objects = std::move(objects);
    m_fetched = true;
    return true;
}

pf::Ref<AttachmentsListItem> AttachmentsFetchedResults::objectAtIndexPath(const pf::IndexPath& path) const
{
    if (path.section != 0 || path.row < 0 || size_t(path.row) >= m_objects.size())
        return nullptr;
    return m_objects[size_t(path.row)];
}

std::optional<pf::IndexPath> AttachmentsFetchedResults::indexPathForObject(const AttachmentsListItem& item) const
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].get() == &item)
            return pf::IndexPath{0, int(i)};
    return std::nullopt;
}

void AttachmentsFetchedResults::contextSaved(const AttachmentsManagedObjectContext::Changes& changes)
{
    // Before the first successful fetch there is no list to compare with, and that fetch will read
    // the saved state anyway.
    if (!m_fetched)
        return;
    using Index = std::unordered_map<const AttachmentsListItem*, int>;
    auto indexOf = [](const std::vector<pf::Ref<AttachmentsListItem>>& list) {
        Index index;
        for (size_t i = 0; i < list.size(); ++i)
            index[list[i].get()] = int(i);
        return index;
    };
    const std::vector<pf::Ref<AttachmentsListItem>> before = m_objects;
    const Index deleted = indexOf(changes.deleted);
    std::vector<pf::Ref<AttachmentsListItem>> after;
    after.reserve(before.size() + changes.inserted.size());
    for (const auto& item : before)
        if (!deleted.count(item.get()))
            after.push_back(item);
    // A fetch made between insertion and save has already listed the record; adding it again would
    // show it twice.
    const Index present = indexOf(after);
    for (const auto& item : changes.inserted)
        if (!present.count(item.get()))
            after.push_back(item);
    // Sorted again in full because an update may have changed a date and the inserted records have
    // just received their row ids.
    std::stable_sort(after.begin(), after.end(), [](const auto& a, const auto& b) { return sortsBefore(*a, *b); });
    // Stored before the delegate is called, so that its questions about rows are answered from the
    // new list.
    m_objects = after;
    if (!m_delegate)
        return;
    const Index oldRows = indexOf(before), newRows = indexOf(after);
    auto rowIn = [](const Index& index, const AttachmentsListItem& item) {
        auto found = index.find(&item);
        return found == index.end() ? -1 : found->second;
    };
    using Type = AttachmentsFetchedResultsDelegate::ChangeType;
    struct Notice
    {
        pf::Ref<AttachmentsListItem> item;
        Type type;
        int oldRow, newRow;
    };
    // Collected first, so that a save without effect on the list opens no group of changes.
    // Deletions carry rows of the old list, insertions rows of the new one.
    std::vector<Notice> notices;
    for (const auto& item : changes.deleted)
    {
        const int old = rowIn(oldRows, *item);
        if (old >= 0)
            notices.push_back({item, Type::Delete, old, -1});
    }
    for (const auto& item : changes.inserted)
        notices.push_back({item, Type::Insert, -1, rowIn(newRows, *item)});
    for (const auto& item : changes.updated)
    {
        const int old = rowIn(oldRows, *item), now = rowIn(newRows, *item);
        // Rows are compared by absolute position: an updated record pushed from row 2 to row 3 by
        // an insertion above it is reported as a move, not an update. Records that shift without
        // being updated get no notice.
        if (old >= 0 && now >= 0)
            notices.push_back({item, old == now ? Type::Update : Type::Move, old, now});
    }
    if (notices.empty())
        return;
    m_delegate->controllerWillChangeContent(*this);
    for (const Notice& n : notices)
    {
        const pf::IndexPath oldPath{0, n.oldRow}, newPath{0, n.newRow};
        // A row of -1 becomes a null path, so the delegate never sees a negative row.
        m_delegate->controllerDidChangeObject(*this, *n.item, n.type, n.oldRow >= 0 ? &oldPath : nullptr,
                                              n.newRow >= 0 ? &newPath : nullptr);
    }
    m_delegate->controllerDidChangeContent(*this);
}
