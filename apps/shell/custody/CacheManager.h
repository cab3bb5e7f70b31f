#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"

namespace pf {
class SqlStore;
class UserDefaults;
struct SqlModel;
} // namespace pf

// One cached copy of a remote item: which service and item it belongs to,
// the item's dates and size when the copy was stored, and the copy's file
// name inside the cache folder. Dates are seconds since 1970.
class CacheManagerItem
{
public:
    std::string cacheContext; // the storage service's id
    std::string remoteItemID; // the item's URI on that service
    std::optional<double> createDate;
    std::optional<double> modifiedDate;
    std::optional<int64_t> fileSize;
    std::optional<double> insertedIntoCacheDate;
    std::string localFileName;

    // Set by every lookup, never stored: the item no longer matches the copy.
    bool isDirty = false;

    // The cache folder joined with localFileName; empty when the name is not
    // a single path component (a damaged or altered store).
    std::string localFilePath() const;
    // Keeps only the last path component.
    void setLocalFilePath(const std::string& path);
    const std::string& cacheRelativePath() const { return localFileName; }
    bool localFileExists() const;
    // The copy's size (0 without a copy).
    uint64_t localFileSize() const;

private:
    friend class CacheManager;
    std::string m_root;
    int64_t m_rowId = 0; // 0 until stored
    bool m_deleted = false;
};

// The cache of local copies of remote documents: a store of entries
// ("CacheManager.sqlite3", table CachedItem) in the cache folder beside the
// copies. Lookups make new entries that reach the store with the next
// storeCachedItem. When the store cannot be opened even after recreating it,
// the cache works without it: lookups make unsaved entries and
// storeCachedItem answers false.
class CacheManager
{
public:
    static const char* const kStoreFileName;     // "CacheManager.sqlite3"
    static const char16_t* const kMaxSizeKey;    // "kCurrentCacheSizeInMB"
    static const char* const kErrorDomain;       // "CacheManagerErrorDomain"
    static const int kZipCreationError = 4242;
    static const pf::SqlModel& model();          // "CacheManager"

    // The process's cache over the application's cached-files folder, made
    // on first use.
    static CacheManager& sharedCacheManager();
    // Forgets the shared cache (a new application run makes it again).
    static void resetSharedCacheManager();

    // The cache over root (made when missing) with its size setting in
    // defaults (the standard defaults when null).
    explicit CacheManager(std::string root, pf::UserDefaults* defaults = nullptr);
    ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    const std::string& rootPath() const { return m_root; }
    std::string storePath() const { return m_root + "/" + kStoreFileName; }
    bool hasStore() const { return m_store != nullptr; }
    // What went wrong opening the store (empty domain when it opened).
    const ZVError& storeError() const { return m_storeError; }

    // The entry of the item: the one stored entry, dirty when a date or size
    // given differs from one stored; else a new unsaved dirty entry with a
    // unique file name made from name in the cache folder. Null when name is
    // not a single path component ("ZelvaneFilesErrorDomain", -2).
    std::shared_ptr<CacheManagerItem> cachedItemInContext(const std::string& context, const std::string& name,
                                                          const std::string& remoteIdentifier,
                                                          std::optional<double> createDate,
                                                          std::optional<double> modifiedDate,
                                                          std::optional<int64_t> fileSize, ZVError* error = nullptr);
    // Saves every change of the cache's entries; false when that fails or
    // there is no store.
    bool storeCachedItem(const std::shared_ptr<CacheManagerItem>& item);
    // Removes the copy and the entry (from the store with the next save).
    void deleteCachedItem(const std::shared_ptr<CacheManagerItem>& item);

    // The sizes of the copies of all entries.
    uint64_t size();
    int64_t maxSize();
    void setMaxSize(int64_t megabytes);
    // Removes copies, newest entry first, until the total is at most limit;
    // entries stay. True when it is.
    bool prune(uint64_t limit);
    bool purge() { return prune(0); }
    // Every entry, newest first.
    std::vector<std::shared_ptr<CacheManagerItem>> allCachedItems();

    // Every file and folder below the folder (links not followed), as full
    // paths; none when the folder cannot be listed.
    static std::optional<std::vector<std::string>> recursiveDirectoryContentsAtPath(const std::string& path);
    // A zip of the bundle folder in the process's temporary folder, named
    // UUID + the folder's name + ".zip", entries named from the folder's
    // name down; none on failure.
    static std::optional<std::string> makePreviewableDocumentForBundleAtPath(const std::string& path, ZVError* error);

    // A name from outside that is to become a file inside a folder: one
    // path component, not empty, "." or "..", without NUL.
    static bool isSingleFileName(const std::string& name);
    // "ZelvaneFilesErrorDomain", -2, "Invalid File Name".
    static ZVError invalidFileNameError();

private:
    std::vector<std::shared_ptr<CacheManagerItem>> fetch(const std::string* context, const std::string* remoteID);
    std::shared_ptr<CacheManagerItem> registered(int64_t rowId);

    std::string m_root;
    pf::UserDefaults* m_defaults;
    std::unique_ptr<pf::SqlStore> m_store;
    ZVError m_storeError;
    // Every entry the cache has handed out: the same entry comes back from
    // every lookup.
    std::vector<std::shared_ptr<CacheManagerItem>> m_items;
};
