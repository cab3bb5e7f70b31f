#include "apps/shell/neighbours/RVLocalPreviewCrasherDatabase.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/custody/ZVMigrationManager.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

const char* const RVLocalPreviewCrasherDatabase::kDatabaseFileName = "PreviewCrasherDatabase.sqlite3";
const char* const RVLocalPreviewCrasherDatabase::kDefaultsKey = "RVLocalPreviewCrasherDatabase";

namespace {

const pf::SqlModel& crasherModel()
{
    static const pf::SqlModel model{
        "RVLocalPreviewCrasherDatabase", 1,
        "CREATE TABLE Crasher (repositoryID TEXT NOT NULL, itemURI TEXT NOT NULL, version TEXT NOT NULL, "
        "UNIQUE (repositoryID, itemURI, version));",
        {}};
    return model;
}

const char16_t* const kRepositoryKey = u"repositoryID";
const char16_t* const kItemKey = u"itemURI";
const char16_t* const kVersionKey = u"version";

} // namespace

RVLocalPreviewCrasherDatabase::RVLocalPreviewCrasherDatabase(const std::string& databasePath,
                                                             const std::string& defaultsKey,
                                                             pf::UserDefaults& defaults)
    : m_key(shell_text::utf16(defaultsKey)), m_defaults(defaults)
{
    ZVError error, recreationError;
    m_store = ZVMigrationManager::managedObjectContextFromStorePath(databasePath, &crasherModel(), &error, true,
                                                                    &recreationError);
    if (!m_store)
        ShellLog::line("preview crash record: cannot open " + databasePath);
    // A start never cleared: the last process ended inside that handler.
    const pf::Value state = m_defaults.objectForKey(m_key);
    if (state.kind() == pf::Value::Kind::Dictionary)
    {
        const pf::Value::Dictionary& d = state.dictionary();
        auto text = [&d](const char16_t* key) {
            const auto it = d.find(key);
            return it != d.end() && it->second.kind() == pf::Value::Kind::String ? shell_text::utf8(it->second.string())
                                                                                  : std::string();
        };
        const std::string repository = text(kRepositoryKey), item = text(kItemKey), version = text(kVersionKey);
        if (!repository.empty() && !item.empty())
        {
            addCrasher(repository, item, version);
            ShellLog::line("preview crash record: " + repository + " " + item + " crashed");
        }
    }
    if (!state.isNull())
    {
        m_defaults.removeObjectForKey(m_key);
        m_defaults.synchronize();
    }
}

RVLocalPreviewCrasherDatabase::~RVLocalPreviewCrasherDatabase() = default;

void RVLocalPreviewCrasherDatabase::addCrasher(const std::string& repositoryID, const std::string& itemURI,
                                               const std::string& version)
{
    if (!m_store)
        return;
    try
    {
        m_store->execute("INSERT OR IGNORE INTO Crasher (repositoryID, itemURI, version) VALUES (?, ?, ?)",
                         {pf::Value(shell_text::utf16(repositoryID)), pf::Value(shell_text::utf16(itemURI)),
                          pf::Value(shell_text::utf16(version))});
    }
    catch (const pf::SqlStoreError& e)
    {
        ShellLog::line(std::string("preview crash record: ") + e.what());
    }
}

bool RVLocalPreviewCrasherDatabase::hasCrashed(const std::string& repositoryID, const std::string& itemURI,
                                               const std::string& version)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_store)
        return false;
    try
    {
        return !m_store
                    ->query("SELECT 1 FROM Crasher WHERE repositoryID = ? AND itemURI = ? AND version = ?",
                            {pf::Value(shell_text::utf16(repositoryID)), pf::Value(shell_text::utf16(itemURI)),
                             pf::Value(shell_text::utf16(version))})
                    .empty();
    }
    catch (const pf::SqlStoreError&)
    {
        return false;
    }
}

void RVLocalPreviewCrasherDatabase::recordStart(const std::string& repositoryID, const std::string& itemURI,
                                                const std::string& version)
{
    std::lock_guard<std::mutex> g(m_mutex);
    pf::Value::Dictionary d;
    d[kRepositoryKey] = pf::Value(shell_text::utf16(repositoryID));
    d[kItemKey] = pf::Value(shell_text::utf16(itemURI));
    d[kVersionKey] = pf::Value(shell_text::utf16(version));
    m_defaults.setObject(pf::Value(d), m_key);
    // On disk before the handler runs: a crash in it leaves the record.
    m_defaults.synchronize();
}

void RVLocalPreviewCrasherDatabase::recordEnd()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_defaults.removeObjectForKey(m_key);
    m_defaults.synchronize();
}

size_t RVLocalPreviewCrasherDatabase::crasherCount()
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_store)
        return 0;
    try
    {
        const auto rows = m_store->query("SELECT COUNT(*) FROM Crasher");
        return rows.empty() ? 0 : size_t(rows[0][0].toInt());
    }
    catch (const pf::SqlStoreError&)
    {
        return 0;
    }
}
