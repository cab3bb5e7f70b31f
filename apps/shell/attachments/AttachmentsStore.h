#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/attachments/AttachmentsListItem.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class SqlStore;
struct SqlModel;
} // namespace pf

// The working set of the attachments cache: the records read from the store
// (one object per row), the records inserted, changed and deleted since the
// last save, and the save that writes them in one transaction. Observers hear
// of each save's changes. Main thread.
class AttachmentsManagedObjectContext
{
public:
    struct Changes
    {
        std::vector<pf::Ref<AttachmentsListItem>> inserted, deleted, updated;
    };
    using SaveObserver = std::function<void(const Changes&)>;

    // The model of the store: "EmailAttachmentsCache", version 1, one table
    // "AttachmentsListItem" whose columns are the record's attributes.
    static const pf::SqlModel& model();

    explicit AttachmentsManagedObjectContext(std::unique_ptr<pf::SqlStore> store);
    ~AttachmentsManagedObjectContext();
    AttachmentsManagedObjectContext(const AttachmentsManagedObjectContext&) = delete;
    AttachmentsManagedObjectContext& operator=(const AttachmentsManagedObjectContext&) = delete;

    // A new record, written at the next save.
    pf::Ref<AttachmentsListItem> insertNewObject();
    // The record goes at the next save (an unsaved one is simply dropped).
    void deleteObject(AttachmentsListItem& item);
    // The saved records (with their unsaved changes) and the inserted ones,
    // not the deleted ones; only those with that isLocal when given. False
    // with the error when the store cannot be read.
    bool fetch(std::vector<pf::Ref<AttachmentsListItem>>& out, std::optional<bool> isLocal = std::nullopt,
               ZVError* error = nullptr);
    bool hasChanges() const;
    // Writes the changes in one transaction; on failure nothing is written,
    // the changes stay pending and the error says why.
    bool save(ZVError* error = nullptr);

    int addSaveObserver(SaveObserver observer);
    void removeSaveObserver(int id);

    pf::SqlStore& store() { return *m_store; }

private:
    friend class AttachmentsListItem;
    void objectChanged(AttachmentsListItem& item);
    pf::Ref<AttachmentsListItem> recordForRow(const std::vector<pf::Value>& row);

    std::unique_ptr<pf::SqlStore> m_store;
    std::map<int64_t, pf::Ref<AttachmentsListItem>> m_registered;
    std::vector<pf::Ref<AttachmentsListItem>> m_inserted, m_deleted, m_updated;
    std::vector<std::pair<int, SaveObserver>> m_observers;
    int m_lastObserver = 0;
};

class AttachmentsFetchedResults;

// What the fetched results tell their table after each save.
class AttachmentsFetchedResultsDelegate
{
public:
    enum class ChangeType
    {
        Insert,
        Delete,
        Move,
        Update,
    };
    virtual ~AttachmentsFetchedResultsDelegate() = default;
    virtual void controllerWillChangeContent(AttachmentsFetchedResults& controller) { (void)controller; }
    // Delete: the old index path; Insert: the new one; Move and Update both.
    virtual void controllerDidChangeObject(AttachmentsFetchedResults& controller, AttachmentsListItem& item,
                                           ChangeType type, const pf::IndexPath* oldPath, const pf::IndexPath* newPath)
    {
        (void)controller, (void)item, (void)type, (void)oldPath, (void)newPath;
    }
    virtual void controllerDidChangeContent(AttachmentsFetchedResults& controller) { (void)controller; }
};

// Every record of the context in one section, sorted by date (newest first,
// undated last), then mail part number and row; after each save of the
// context the records are sorted again and the delegate hears the deletions
// (at their old places), then the insertions, moves and updates (at their
// new places), between the will-change and did-change notices. Nothing is
// told before the first performFetch.
class AttachmentsFetchedResults
{
public:
    AttachmentsFetchedResults(AttachmentsManagedObjectContext& context, std::string cacheName);
    ~AttachmentsFetchedResults();
    AttachmentsFetchedResults(const AttachmentsFetchedResults&) = delete;
    AttachmentsFetchedResults& operator=(const AttachmentsFetchedResults&) = delete;

    bool performFetch(ZVError* error = nullptr);
    int numberOfSections() const { return m_fetched ? 1 : 0; }
    int numberOfObjectsInSection(int section) const
    {
        return m_fetched && section == 0 ? int(m_objects.size()) : 0;
    }
    const std::vector<pf::Ref<AttachmentsListItem>>& fetchedObjects() const { return m_objects; }
    pf::Ref<AttachmentsListItem> objectAtIndexPath(const pf::IndexPath& path) const;
    std::optional<pf::IndexPath> indexPathForObject(const AttachmentsListItem& item) const;
    const std::string& cacheName() const { return m_cacheName; }
    void setDelegate(AttachmentsFetchedResultsDelegate* delegate) { m_delegate = delegate; }

    // The order of the records.
    static bool sortsBefore(const AttachmentsListItem& a, const AttachmentsListItem& b);

private:
    void contextSaved(const AttachmentsManagedObjectContext::Changes& changes);

    AttachmentsManagedObjectContext& m_context;
    std::string m_cacheName;
    int m_observer = 0;
    bool m_fetched = false;
    std::vector<pf::Ref<AttachmentsListItem>> m_objects;
    AttachmentsFetchedResultsDelegate* m_delegate = nullptr;
};
