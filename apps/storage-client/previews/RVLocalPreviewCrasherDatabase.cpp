/*
 * Finds out which previews killed the process and remembers them by file version.
 * startProcessingItem and finishProcessingItem bracket a generation; they keep a map in memory and
 * write it whole to the defaults as the marker. In the next process the constructor reads the
 * marker back, turns what is left in it into SQL rows and clears it, and hasRecordedCrashForItem
 * answers from those rows. m_mutex is not recursive: it is taken at the entry points, and the
 * helpers for rows and marker run with it already held.
 */
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"

#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabaseMigrationPolicy2.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <chrono>

const char* const RVLocalPreviewCrasherDatabase::kDatabaseFileName = "PreviewCrasherDatabase.sqlite3";
const char* const RVLocalPreviewCrasherDatabase::kDefaultsKey = "RVLocalPreviewCrasherDatabase";

namespace {

// Without current shell services the marker goes to the standard defaults.
pf::UserDefaults& crasherScopeDefaults()
{
    ShellServices* services = ShellServices::current();
    return services ? services->userDefaults() : pf::UserDefaults::standard();
}

double crasherSystemNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

pf::Value crasherOptionalReal(const std::optional<double>& v)
{
    return v ? pf::Value(*v) : pf::Value();
}

pf::Value crasherOptionalText(const std::optional<std::string>& v)
{
    return v ? pf::Value(RVUtf16(*v)) : pf::Value();
}

std::u16string crasherUtf16(const std::string& s)
{
    return RVUtf16(s);
}

std::string crasherUtf8(const pf::Value& v)
{
    return v.kind() == pf::Value::Kind::String ? zvplatform::utf::Utf16ToUtf8(v.string()) : std::string();
}

// The order is a contract with crasherItemFromRow, which reads the columns by index 0 to 7. rowid
// is named because the table declares no key column of its own, and updates and deletes address a
// row by it.
const char* const kCrasherColumns =
    "rowid, repositoryID, itemURI, fileCreationDate, fileModificationDate, fileSize, fileUTI, lastQueryDate";

RVLocalPreviewCrasherDatabaseItem crasherItemFromRow(const std::vector<pf::Value>& row)
{
    RVLocalPreviewCrasherDatabaseItem item;
    item.rowID = row[0].toInt();
    item.repositoryID = crasherUtf8(row[1]);
    item.itemURI = crasherUtf8(row[2]);
    // A NULL column leaves its optional unset, so an unknown date or size stays distinct from a
    // real 0.
    if (!row[3].isNull())
        item.fileCreationDate = row[3].toReal();
    if (!row[4].isNull())
        item.fileModificationDate = row[4].toReal();
    if (!row[5].isNull())
        item.fileSize = uint64_t(row[5].toInt());
    // Tested here because crasherUtf8 turns a NULL into an empty string, which would make an
    // unknown type look like a known one.
    if (row[6].kind() == pf::Value::Kind::String)
        item.fileUTI = crasherUtf8(row[6]);
    item.lastQueryDate = row[7].toReal();
    return item;
}

} // namespace

const pf::SqlModel& RVLocalPreviewCrasherDatabase::model()
{
    // Built once, on first use. The SQL is the schema of version 2, while a version 1 store gets
    // there through the migration policy, so a change of columns has to be made in both, along
    // with kCrasherColumns and storeItem.
    static const pf::SqlModel m{
        "PreviewCrasherDatabase", 2,
        "CREATE TABLE CrasherDatabaseItem (repositoryID TEXT, itemURI TEXT, fileCreationDate REAL, "
        "fileModificationDate REAL, fileSize INTEGER, fileUTI TEXT, lastQueryDate REAL);",
        {pf::SqlMigrationStep{1, 2, std::string(),
                              [](pf::SqlStore& store) {
                                  RVLocalPreviewCrasherDatabaseMigrationPolicy2::migrateStore(store);
                              }}}};
    return m;
}

// The members must be ready before open runs, since it already uses the key, the clock and the
// history size. Crashes taken over here are thus dated by the system clock and cut to
// kDefaultHistorySize; setClock and setHistorySize come too late for them. defaults is kept by
// reference and has to outlive the record.
RVLocalPreviewCrasherDatabase::RVLocalPreviewCrasherDatabase(const std::string& databasePath,
                                                             const std::string& defaultsKey,
                                                             pf::UserDefaults& defaults)
    : m_defaults(defaults), m_key(crasherUtf16(defaultsKey)), m_now(crasherSystemNow)
{
    open(databasePath);
}

RVLocalPreviewCrasherDatabase::RVLocalPreviewCrasherDatabase(const std::string& databasePath,
                                                             const std::string& defaultsKey)
    : RVLocalPreviewCrasherDatabase(databasePath, defaultsKey, crasherScopeDefaults())
{
}

// Defined here because the unique_ptr needs the complete pf::SqlStore to delete it, and the header
// only declares that class.
RVLocalPreviewCrasherDatabase::~RVLocalPreviewCrasherDatabase() = default;

void RVLocalPreviewCrasherDatabase::open(const std::string& databasePath)
{
    ZVError error, recreationError;
    m_store = ZVMigrationManager::managedObjectContextFromStorePath(databasePath, &model(), &error, true,
                                                                    &recreationError);
    // Failing to open is logged but not fatal: the object stays usable, and the methods that need
    // rows test m_store first.
    if (!m_store)
        if (ShellServices* services = ShellServices::current())
            services->logLine("preview crash record: cannot open " + databasePath);
    std::lock_guard<std::mutex> g(m_mutex);
    recordCrashedItems();
}

void RVLocalPreviewCrasherDatabase::setClock(std::function<double()> now)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // An empty function brings back the system clock; stored as it is, it would throw
    // std::bad_function_call at the next m_now().
    m_now = now ? std::move(now) : std::function<double()>(crasherSystemNow);
}

// The generations the last process did not finish become records.
void RVLocalPreviewCrasherDatabase::recordCrashedItems()
{
    // Read from the defaults and not from m_itemsBeingProcessed, which is still empty at this
    // point.
    const pf::Value marker = m_defaults.objectForKey(m_key);
    if (marker.isNull())
        return;
    // Without a store, or with a marker of another kind, nothing can be recorded and only the
    // removal at the end is done.
    if (marker.kind() == pf::Value::Kind::Dictionary && m_store)
    {
        try
        {
            m_store->transaction([&] {
                for (const auto& repository : marker.dictionary())
                {
                    if (repository.second.kind() != pf::Value::Kind::Dictionary)
                        continue;
                    const std::string repositoryID = zvplatform::utf::Utf16ToUtf8(repository.first);
                    for (const auto& entry : repository.second.dictionary())
                    {
                        // An entry without a version dictionary is still recorded as a crash, with
                        // the version info made from an empty dictionary.
                        const pf::Value::Dictionary stored = entry.second.kind() == pf::Value::Kind::Dictionary
                                                                 ? entry.second.dictionary()
                                                                 : pf::Value::Dictionary();
                        const RVRepositoryItemVersionInfo version(stored);
                        const std::string itemURI = zvplatform::utf::Utf16ToUtf8(entry.first);
                        RVLocalPreviewCrasherDatabaseItem item;
                        // A file that crashed before keeps its rowID, so storeItem updates its row
                        // with the new version instead of adding a second row for the same file.
                        if (std::optional<RVLocalPreviewCrasherDatabaseItem> found = itemForRepo(repositoryID, itemURI))
                            item = *found;
                        item.repositoryID = repositoryID;
                        item.itemURI = itemURI;
                        item.setVersionInfo(version);
                        // Dating the record now puts it among the most recent, so the truncation
                        // below removes older ones first.
                        item.lastQueryDate = m_now();
                        storeItem(item);
                        if (ShellServices* services = ShellServices::current())
                            services->logLine("preview crash record: " + repositoryID + " " + itemURI + " crashed");
                    }
                }
                // Runs once after the whole marker is stored, so the limit applies to old and new
                // records together.
                truncateDB();
            });
        }
        catch (const pf::SqlStoreError& e)
        {
            if (ShellServices* services = ShellServices::current())
                services->logLine(std::string("preview crash record: ") + e.what());
        }
    }
    // The marker goes even when the store failed above; otherwise the next start would take the
    // same entries for new crashes.
    m_defaults.removeObjectForKey(m_key);
    m_defaults.synchronize();
}

// Needs a store, and leaves a pf::SqlStoreError to the caller. The table has no unique constraint
// on the pair, so the order by rowid makes the choice definite: the earliest row wins.
std::optional<RVLocalPreviewCrasherDatabaseItem> RVLocalPreviewCrasherDatabase::itemForRepo(
    const std::string& repositoryID, const std::string& itemURI)
{
    const auto rows = m_store->query(std::string("SELECT ") + kCrasherColumns +
                                         " FROM CrasherDatabaseItem WHERE repositoryID = ? AND itemURI = ? "
                                         "ORDER BY rowid LIMIT 1",
                                     {pf::Value(crasherUtf16(repositoryID)), pf::Value(crasherUtf16(itemURI))});
    if (rows.empty())
        return std::nullopt;
    return crasherItemFromRow(rows[0]);
}

void RVLocalPreviewCrasherDatabase::storeItem(RVLocalPreviewCrasherDatabaseItem& item)
{
    // The order serves both statements below: the INSERT takes these seven values as they are, and
    // the UPDATE takes the rowid as an eighth.
    const std::vector<pf::Value> values{pf::Value(crasherUtf16(item.repositoryID)),
                                        pf::Value(crasherUtf16(item.itemURI)),
                                        crasherOptionalReal(item.fileCreationDate),
                                        crasherOptionalReal(item.fileModificationDate),
                                        item.fileSize ? pf::Value(int64_t(*item.fileSize)) : pf::Value(),
                                        crasherOptionalText(item.fileUTI),
                                        pf::Value(item.lastQueryDate)};
    // A rowID of 0 marks an item that has no row yet; SQLite numbers rows from 1 by default.
    if (item.rowID)
    {
        std::vector<pf::Value> withRow = values;
        withRow.push_back(pf::Value(item.rowID));
        m_store->execute("UPDATE CrasherDatabaseItem SET repositoryID = ?, itemURI = ?, fileCreationDate = ?, "
                         "fileModificationDate = ?, fileSize = ?, fileUTI = ?, lastQueryDate = ? WHERE rowid = ?",
                         withRow);
        return;
    }
    m_store->execute("INSERT INTO CrasherDatabaseItem (repositoryID, itemURI, fileCreationDate, "
                     "fileModificationDate, fileSize, fileUTI, lastQueryDate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     values);
    // Handed back to the caller's item, so storing it again updates this row.
    item.rowID = m_store->lastInsertRowId();
}

void RVLocalPreviewCrasherDatabase::deleteItem(int64_t rowID)
{
    m_store->execute("DELETE FROM CrasherDatabaseItem WHERE rowid = ?", {pf::Value(rowID)});
}

// Keeps the historySize records made or matched most recently (of equal
// dates, the later made).
void RVLocalPreviewCrasherDatabase::truncateDB()
{
    const auto rows = m_store->query("SELECT COUNT(*) FROM CrasherDatabaseItem");
    const int64_t count = rows.empty() ? 0 : rows[0][0].toInt();
    // The early return also guards the LIMIT, as SQLite reads a negative one as no limit: 5
    // records with a history of 1000 would give -995 and delete them all. With 1003 records the
    // limit is 3, and the three oldest go.
    if (count <= int64_t(m_historySize))
        return;
    m_store->execute("DELETE FROM CrasherDatabaseItem WHERE rowid IN (SELECT rowid FROM CrasherDatabaseItem "
                     "ORDER BY lastQueryDate ASC, rowid ASC LIMIT ?)",
                     {pf::Value(count - int64_t(m_historySize))});
}

void RVLocalPreviewCrasherDatabase::writeMarker()
{
    // An empty map removes the key, so that the next start finds no marker and has nothing to
    // record.
    if (m_itemsBeingProcessed.empty())
        m_defaults.removeObjectForKey(m_key);
    else
        m_defaults.setObject(pf::Value(m_itemsBeingProcessed), m_key);
    // On disk before the generation runs (and after it ends): a crash can
    // come at any moment.
    m_defaults.synchronize();
}

// Call it before the generation starts, and finishProcessingItem with the same URI and repository
// ID after it, whether or not a picture came out; an entry left behind counts as a crash at the
// next start. Neither call depends on m_enabled or on the store.
void RVLocalPreviewCrasherDatabase::startProcessingItem(const std::string& itemURI, const std::string& repositoryID,
                                                        const RVRepositoryItemVersionInfo& version)
{
    std::lock_guard<std::mutex> g(m_mutex);
    pf::Value& repository = m_itemsBeingProcessed[crasherUtf16(repositoryID)];
    // A repository seen for the first time has just been added with a null value, which becomes an
    // empty dictionary here. The copy is edited and put back whole.
    pf::Value::Dictionary items =
        repository.kind() == pf::Value::Kind::Dictionary ? repository.dictionary() : pf::Value::Dictionary();
    // Starting the same file twice overwrites its entry and does not count, so a single finish
    // takes it out.
    items[crasherUtf16(itemURI)] = pf::Value(version.toDictionary());
    repository = pf::Value(items);
    writeMarker();
}

void RVLocalPreviewCrasherDatabase::finishProcessingItem(const std::string& itemURI, const std::string& repositoryID)
{
    std::lock_guard<std::mutex> g(m_mutex);
    const auto it = m_itemsBeingProcessed.find(crasherUtf16(repositoryID));
    if (it != m_itemsBeingProcessed.end() && it->second.kind() == pf::Value::Kind::Dictionary)
    {
        pf::Value::Dictionary items = it->second.dictionary();
        items.erase(crasherUtf16(itemURI));
        // The last file takes its repository's entry along; an empty dictionary left there would
        // keep the map non-empty and the marker on disk.
        if (items.empty())
            m_itemsBeingProcessed.erase(it);
        else
            it->second = pf::Value(items);
    }
    writeMarker();
}

// More than a query: a match renews the record's date, and a mismatch deletes the record. A
// disabled record or one without a store answers false before it touches anything.
bool RVLocalPreviewCrasherDatabase::hasRecordedCrashForItem(const std::string& itemURI,
                                                            const std::string& repositoryID,
                                                            const RVRepositoryItemVersionInfo& version)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_enabled || !m_store)
        return false;
    try
    {
        std::optional<RVLocalPreviewCrasherDatabaseItem> item = itemForRepo(repositoryID, itemURI);
        if (!item)
            return false;
        if (item->hasVersion(version))
        {
            // Renewing the date keeps files that are still asked for from being truncated before
            // forgotten ones. If this write throws, the answer is false despite the match.
            item->lastQueryDate = m_now();
            storeItem(*item);
            return true;
        }
        // The file has changed since it crashed: it gets a fresh chance.
        deleteItem(item->rowID);
    }
    catch (const pf::SqlStoreError&)
    {
        // A store that fails to answer skips nothing.
    }
    return false;
}

// Deletes rows only. The marker stays, so a generation running now is still recorded if it brings
// the process down.
void RVLocalPreviewCrasherDatabase::forgetAllCrashes()
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_store)
        return;
    try
    {
        m_store->execute("DELETE FROM CrasherDatabaseItem");
    }
    catch (const pf::SqlStoreError&)
    {
    }
}

uint32_t RVLocalPreviewCrasherDatabase::historySize() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_historySize;
}

void RVLocalPreviewCrasherDatabase::setHistorySize(uint32_t size)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Kept even when there is no store or the cut below fails. A smaller size takes effect at
    // once, and 0 removes the existing records.
    m_historySize = size;
    if (!m_store)
        return;
    try
    {
        truncateDB();
    }
    catch (const pf::SqlStoreError&)
    {
    }
}

bool RVLocalPreviewCrasherDatabase::isEnabled() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_enabled;
}

// Switches the answers of hasRecordedCrashForItem only; markers are still written and crashes
// still recorded, so enabling it again finds them. The flag lives in memory and starts as true in
// a new object.
void RVLocalPreviewCrasherDatabase::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_enabled = enabled;
}

std::vector<RVLocalPreviewCrasherDatabaseItem> RVLocalPreviewCrasherDatabase::allItems()
{
    std::lock_guard<std::mutex> g(m_mutex);
    std::vector<RVLocalPreviewCrasherDatabaseItem> items;
    if (!m_store)
        return items;
    try
    {
        // The same order as in truncateDB, so the first items listed are the next to be removed. A
        // query that throws gives an empty list.
        for (const auto& row : m_store->query(std::string("SELECT ") + kCrasherColumns +
                                              " FROM CrasherDatabaseItem ORDER BY lastQueryDate ASC, rowid ASC"))
            items.push_back(crasherItemFromRow(row));
    }
    catch (const pf::SqlStoreError&)
    {
    }
    return items;
}
