#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabaseItem.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class SqlStore;
struct SqlModel;
class UserDefaults;
} // namespace pf
class RVRepositoryItemVersionInfo;

// The record of files whose preview crashed the application. Before a
// generation the file is put into the in-progress marker under the defaults
// key (repository ID -> item URI -> version dictionary), which is flushed
// to disk; after it, the file is taken out and the marker flushed again.
// Whatever the marker still lists when the record is opened was being
// previewed when the process died: each becomes a "CrasherDatabaseItem" of
// the store (model "PreviewCrasherDatabase"), and a query for that file in
// that very version answers true from then on. A changed file gets a fresh
// chance (its record is deleted by the query). At most historySize records
// are kept, the least recently made or matched removed first.
//
// Used from the preview generator's worker and from the thread that made
// it: every operation takes the record's own lock.
class RVLocalPreviewCrasherDatabase
{
public:
    static const char* const kDatabaseFileName; // "PreviewCrasherDatabase.sqlite3"
    static const char* const kDefaultsKey;      // "RVLocalPreviewCrasherDatabase"
    static constexpr uint32_t kDefaultHistorySize = 1000;

    // The model of the store: version 2, with the step from version 1
    // (a MIME type in place of the type identifier).
    static const pf::SqlModel& model();

    // A store that cannot be opened or migrated is made anew; one that
    // cannot be made at all leaves the record empty (nothing is skipped).
    // The defaults are the scope's (ShellServices) in the two-argument form.
    RVLocalPreviewCrasherDatabase(const std::string& databasePath, const std::string& defaultsKey,
                                  pf::UserDefaults& defaults);
    RVLocalPreviewCrasherDatabase(const std::string& databasePath, const std::string& defaultsKey);
    ~RVLocalPreviewCrasherDatabase();
    RVLocalPreviewCrasherDatabase(const RVLocalPreviewCrasherDatabase&) = delete;
    RVLocalPreviewCrasherDatabase& operator=(const RVLocalPreviewCrasherDatabase&) = delete;

    void startProcessingItem(const std::string& itemURI, const std::string& repositoryID,
                             const RVRepositoryItemVersionInfo& version);
    void finishProcessingItem(const std::string& itemURI, const std::string& repositoryID);
    bool hasRecordedCrashForItem(const std::string& itemURI, const std::string& repositoryID,
                                 const RVRepositoryItemVersionInfo& version);
    void forgetAllCrashes();

    uint32_t historySize() const;
    void setHistorySize(uint32_t size);
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // The records, oldest query first (for the tests and the host).
    std::vector<RVLocalPreviewCrasherDatabaseItem> allItems();
    bool hasStore() const { return m_store != nullptr; }
    // The clock of lastQueryDate (seconds since 1970; the system's by
    // default).
    void setClock(std::function<double()> now);

private:
    void open(const std::string& databasePath);
    void recordCrashedItems();
    std::optional<RVLocalPreviewCrasherDatabaseItem> itemForRepo(const std::string& repositoryID,
                                                                 const std::string& itemURI);
    void storeItem(RVLocalPreviewCrasherDatabaseItem& item);
    void deleteItem(int64_t rowID);
    void truncateDB();
    void writeMarker();

    mutable std::mutex m_mutex;
    std::unique_ptr<pf::SqlStore> m_store;
    pf::UserDefaults& m_defaults;
    std::u16string m_key;
    bool m_enabled = true;
    uint32_t m_historySize = kDefaultHistorySize;
    std::function<double()> m_now;
    // The marker in memory: repository ID -> (item URI -> version dictionary).
    pf::Value::Dictionary m_itemsBeingProcessed;
};
