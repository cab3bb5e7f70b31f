#pragma once
#include <memory>
#include <mutex>
#include <string>

namespace pf {
class SqlStore;
class UserDefaults;
} // namespace pf

// The record of previews that crashed the application. Before a handler
// runs, the item (repository ID, item URI, version) is written under the
// defaults key and the defaults are saved; after it, the key is cleared.
// A key still set when the record is made names an item whose handler
// ended the process: it joins the store of crashed items
// ("PreviewCrasherDatabase.sqlite3", model "RVLocalPreviewCrasherDatabase"),
// and that item in that version is skipped from then on. Only keys are
// kept, never a file's contents. Thread-safe.
class RVLocalPreviewCrasherDatabase
{
public:
    static const char* const kDatabaseFileName; // "PreviewCrasherDatabase.sqlite3"
    static const char* const kDefaultsKey;      // "RVLocalPreviewCrasherDatabase"

    // A store that cannot be opened (even made anew) leaves the record
    // empty: nothing is skipped.
    RVLocalPreviewCrasherDatabase(const std::string& databasePath, const std::string& defaultsKey,
                                  pf::UserDefaults& defaults);
    ~RVLocalPreviewCrasherDatabase();

    bool hasCrashed(const std::string& repositoryID, const std::string& itemURI, const std::string& version);
    void recordStart(const std::string& repositoryID, const std::string& itemURI, const std::string& version);
    void recordEnd();
    // How many items are recorded as crashers.
    size_t crasherCount();

private:
    void addCrasher(const std::string& repositoryID, const std::string& itemURI, const std::string& version);

    std::mutex m_mutex;
    std::unique_ptr<pf::SqlStore> m_store;
    std::u16string m_key;
    pf::UserDefaults& m_defaults;
};
