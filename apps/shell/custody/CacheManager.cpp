#include "apps/shell/custody/CacheManager.h"

#include "apps/shell/app/ShellScope.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "apps/shell/helpers/TempFileName.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/zip/MiniZipSupport.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u16string cacheText(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        for (unsigned char c : s)
            out += char16_t(c);
    return out;
}

std::string cacheUtf8(const pf::Value& v)
{
    return v.kind() == pf::Value::Kind::String ? zvplatform::utf::Utf16ToUtf8(v.string()) : std::string();
}

std::optional<double> dateOf(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::Real || v.kind() == pf::Value::Kind::Integer)
        return v.toReal();
    return std::nullopt;
}

std::optional<int64_t> integerOf(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Real)
        return v.toInt();
    return std::nullopt;
}

pf::Value valueOf(const std::optional<double>& d)
{
    return d ? pf::Value(*d) : pf::Value();
}

pf::Value valueOf(const std::optional<int64_t>& i)
{
    return i ? pf::Value(*i) : pf::Value();
}

std::unique_ptr<CacheManager>& sharedInstance()
{
    static std::unique_ptr<CacheManager> instance;
    return instance;
}

const char* const kColumns =
    "Z_PK, cacheContext, remoteItemID, createDate, modifiedDate, fileSize, insertedIntoCacheDate, localFileName";

} // namespace

bool CacheManager::isSingleFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

ZVError CacheManager::invalidFileNameError()
{
    return ZVError::errorWithDomain("ZelvaneFilesErrorDomain", -2, std::u16string(u"Invalid File Name"),
                                    std::nullopt);
}

// Entries.

std::string CacheManagerItem::localFilePath() const
{
    if (!CacheManager::isSingleFileName(localFileName) || m_root.empty())
        return std::string();
    return m_root + "/" + localFileName;
}

void CacheManagerItem::setLocalFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    localFileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CacheManagerItem::localFileExists() const
{
    const std::string path = localFilePath();
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

uint64_t CacheManagerItem::localFileSize() const
{
    const std::string path = localFilePath();
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return uint64_t(st.st_size);
}

// The cache.

const char* const CacheManager::kStoreFileName = "CacheManager.sqlite3";
const char16_t* const CacheManager::kMaxSizeKey = u"kCurrentCacheSizeInMB";
const char* const CacheManager::kErrorDomain = "CacheManagerErrorDomain";

const pf::SqlModel& CacheManager::model()
{
    // Version 1 of the cache's model: one table of entries; the name of each
    // column is the name of the entry's attribute.
    static const pf::SqlModel model{
        "CacheManager",
        1,
        "CREATE TABLE CachedItem (Z_PK INTEGER PRIMARY KEY, cacheContext TEXT, remoteItemID TEXT, createDate REAL, "
        "modifiedDate REAL, fileSize INTEGER, insertedIntoCacheDate REAL, localFileName TEXT);"
        "CREATE INDEX CachedItem_lookup ON CachedItem (cacheContext, remoteItemID);",
        {}};
    return model;
}

CacheManager& CacheManager::sharedCacheManager()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<CacheManager>(InterestingDirectories::cachedFilesFolderPath());
    return *instance;
}

void CacheManager::resetSharedCacheManager()
{
    sharedInstance().reset();
}

CacheManager::CacheManager(std::string root, pf::UserDefaults* defaults)
    : m_root(std::move(root)), m_defaults(defaults)
{
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    std::error_code ec;
    if (!m_root.empty())
        std::filesystem::create_directories(m_root, ec);
    // The copies are only a cache: a store that cannot be migrated or opened
    // is made again, empty.
    ZVError recreation;
    if (!m_root.empty())
        m_store = ZVMigrationManager::managedObjectContextFromStorePath(storePath(), &model(), &m_storeError, true,
                                                                        &recreation);
    if (m_store)
        m_storeError = ZVError();
    else if (!recreation.domain.empty())
        m_storeError = recreation;
}

CacheManager::~CacheManager() = default;

std::shared_ptr<CacheManagerItem> CacheManager::registered(int64_t rowId)
{
    for (const auto& item : m_items)
        if (item->m_rowId == rowId)
            return item;
    return nullptr;
}

std::vector<std::shared_ptr<CacheManagerItem>> CacheManager::fetch(const std::string* context,
                                                                   const std::string* remoteID)
{
    std::vector<std::shared_ptr<CacheManagerItem>> found;
    if (m_store)
    {
        std::vector<std::vector<pf::Value>> rows;
        try
        {
            const std::string select = std::string("SELECT ") + kColumns + " FROM CachedItem";
            if (context)
                rows = m_store->query(select + " WHERE cacheContext = ? AND remoteItemID = ?",
                                      {pf::Value(cacheText(*context)), pf::Value(cacheText(*remoteID))});
            else
                rows = m_store->query(select);
        }
        catch (const pf::SqlStoreError&)
        {
            rows.clear();
        }
        for (const auto& row : rows)
        {
            const int64_t rowId = row[0].toInt();
            auto item = registered(rowId);
            if (!item)
            {
                item = std::make_shared<CacheManagerItem>();
                item->m_root = m_root;
                item->m_rowId = rowId;
                item->cacheContext = cacheUtf8(row[1]);
                item->remoteItemID = cacheUtf8(row[2]);
                item->createDate = dateOf(row[3]);
                item->modifiedDate = dateOf(row[4]);
                item->fileSize = integerOf(row[5]);
                item->insertedIntoCacheDate = dateOf(row[6]);
                item->localFileName = cacheUtf8(row[7]);
                m_items.push_back(item);
            }
            if (!item->m_deleted)
                found.push_back(item);
        }
    }
    // Entries not stored yet are found too, as they would be in the store.
    for (const auto& item : m_items)
        if (item->m_rowId == 0 && !item->m_deleted &&
            (!context || (item->cacheContext == *context && item->remoteItemID == *remoteID)))
            found.push_back(item);
    return found;
}

std::shared_ptr<CacheManagerItem> CacheManager::cachedItemInContext(const std::string& context,
                                                                    const std::string& name,
                                                                    const std::string& remoteIdentifier,
                                                                    std::optional<double> createDate,
                                                                    std::optional<double> modifiedDate,
                                                                    std::optional<int64_t> fileSize, ZVError* error)
{
    const auto found = fetch(&context, &remoteIdentifier);
    if (found.size() == 1)
    {
        const auto& item = found.front();
        // A value missing on either side never makes the copy stale.
        item->isDirty = (createDate && item->createDate && *createDate != *item->createDate) ||
                        (modifiedDate && item->modifiedDate && *modifiedDate != *item->modifiedDate) ||
                        (fileSize && item->fileSize && *fileSize != *item->fileSize);
        return item;
    }
    if (!isSingleFileName(name) || m_root.empty())
    {
        if (error)
            *error = invalidFileNameError();
        return nullptr;
    }
    const std::string path = createTempFilePathFromName(name, m_root);
    if (path.empty())
    {
        if (error)
            *error = invalidFileNameError();
        return nullptr;
    }
    auto item = std::make_shared<CacheManagerItem>();
    item->m_root = m_root;
    item->cacheContext = context;
    item->remoteItemID = remoteIdentifier;
    item->createDate = createDate;
    item->modifiedDate = modifiedDate;
    item->fileSize = fileSize;
    item->insertedIntoCacheDate = pf::Clock::current().wallDate();
    item->setLocalFilePath(path);
    item->isDirty = true;
    m_items.push_back(item);
    return item;
}

bool CacheManager::storeCachedItem(const std::shared_ptr<CacheManagerItem>&)
{
    if (!m_store)
        return false;
    // Saving writes every pending change of the cache, as one transaction.
    std::vector<std::pair<CacheManagerItem*, int64_t>> inserted;
    try
    {
        m_store->transaction([&] {
            for (const auto& item : m_items)
            {
                if (item->m_deleted)
                {
                    if (item->m_rowId)
                        m_store->execute("DELETE FROM CachedItem WHERE Z_PK = ?", {pf::Value(item->m_rowId)});
                    continue;
                }
                const std::vector<pf::Value> values{pf::Value(cacheText(item->cacheContext)),
                                                    pf::Value(cacheText(item->remoteItemID)),
                                                    valueOf(item->createDate),
                                                    valueOf(item->modifiedDate),
                                                    valueOf(item->fileSize),
                                                    valueOf(item->insertedIntoCacheDate),
                                                    pf::Value(cacheText(item->localFileName))};
                if (item->m_rowId)
                {
                    std::vector<pf::Value> update = values;
                    update.push_back(pf::Value(item->m_rowId));
                    m_store->execute("UPDATE CachedItem SET cacheContext = ?, remoteItemID = ?, createDate = ?, "
                                     "modifiedDate = ?, fileSize = ?, insertedIntoCacheDate = ?, localFileName = ? "
                                     "WHERE Z_PK = ?",
                                     update);
                }
                else
                {
                    m_store->execute("INSERT INTO CachedItem (cacheContext, remoteItemID, createDate, modifiedDate, "
                                     "fileSize, insertedIntoCacheDate, localFileName) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                     values);
                    inserted.emplace_back(item.get(), m_store->lastInsertRowId());
                }
            }
        });
    }
    catch (const pf::SqlStoreError&)
    {
        return false;
    }
    for (const auto& [item, rowId] : inserted)
        item->m_rowId = rowId;
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const auto& item) { return item->m_deleted; }),
                  m_items.end());
    return true;
}

void CacheManager::deleteCachedItem(const std::shared_ptr<CacheManagerItem>& item)
{
    if (!item)
        return;
    const std::string path = item->localFilePath();
    if (!path.empty())
        ::unlink(path.c_str());
    item->m_deleted = true;
    if (item->m_rowId == 0)
        m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

uint64_t CacheManager::size()
{
    uint64_t total = 0;
    for (const auto& item : fetch(nullptr, nullptr))
        total += item->localFileSize();
    return total;
}

int64_t CacheManager::maxSize()
{
    pf::UserDefaults& defaults = m_defaults ? *m_defaults : ShellScope::defaults();
    defaults.registerDefaults({{kMaxSizeKey, pf::Value(100)}});
    // A value that is no number (a damaged or altered file) reads as the
    // default, not as "no cache".
    const pf::Value v = defaults.objectForKey(kMaxSizeKey);
    if (v.kind() != pf::Value::Kind::Integer && v.kind() != pf::Value::Kind::Real)
        return 100;
    return std::max<int64_t>(0, defaults.integerForKey(kMaxSizeKey));
}

void CacheManager::setMaxSize(int64_t megabytes)
{
    pf::UserDefaults& defaults = m_defaults ? *m_defaults : ShellScope::defaults();
    defaults.setInteger(megabytes, kMaxSizeKey);
}

std::vector<std::shared_ptr<CacheManagerItem>> CacheManager::allCachedItems()
{
    auto items = fetch(nullptr, nullptr);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a->insertedIntoCacheDate.value_or(0) > b->insertedIntoCacheDate.value_or(0);
    });
    return items;
}

bool CacheManager::prune(uint64_t limit)
{
    uint64_t total = size();
    if (limit >= total)
        return true;
    for (const auto& item : allCachedItems())
    {
        const uint64_t bytes = item->localFileSize();
        const std::string path = item->localFilePath();
        if (!path.empty() && ::unlink(path.c_str()) == 0)
            total -= std::min(bytes, total);
        if (limit >= total)
            break;
    }
    return limit >= total;
}

std::optional<std::vector<std::string>> CacheManager::recursiveDirectoryContentsAtPath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(path, ec), end;
    if (ec)
        return std::nullopt;
    std::vector<std::string> out;
    for (; it != end; it.increment(ec))
    {
        if (ec)
            return std::nullopt;
        out.push_back(it->path().string());
    }
    if (ec)
        return std::nullopt;
    return out;
}

std::optional<std::string> CacheManager::makePreviewableDocumentForBundleAtPath(const std::string& bundlePath,
                                                                              ZVError* error)
{
    std::string bundle = bundlePath;
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    const size_t slash = bundle.rfind('/');
    const std::string folderName = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    const size_t parentLength = slash == std::string::npos ? 0 : slash + 1;

    const std::string uuid = zvplatform::utf::Utf16ToUtf8(zvplatform::PlatformString::uuid().units());
    const std::string zipPath = ORX::TemporaryFolder() + "/" + uuid + folderName + ".zip";
    const auto fail = [&]() -> std::optional<std::string> {
        if (error)
            *error = ZVError::errorWithDomain(kErrorDomain, kZipCreationError,
                                              std::u16string(u"Failed to create .ZIP file."), std::nullopt);
        return std::nullopt;
    };
    if (uuid.empty() || folderName.empty() || folderName == "." || folderName == "..")
        return fail();
    const int fd = ::open(zipPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail();
    FILE* stream = ::fdopen(fd, "w+b");
    if (!stream)
    {
        ::close(fd);
        ::unlink(zipPath.c_str());
        return fail();
    }
    zlib_filefunc_def functions;
    MiniZipSupport::FillStreamFunctions(functions, stream);
    zipFile zip = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
    {
        std::fclose(stream);
        ::unlink(zipPath.c_str());
        return fail();
    }
    const auto listing = recursiveDirectoryContentsAtPath(bundle);
    if (!listing)
    {
        zipClose(zip, nullptr);
        std::fclose(stream);
        ::unlink(zipPath.c_str());
        return std::nullopt;
    }
    std::vector<char> buffer(4096);
    for (const std::string& path : *listing)
    {
        struct stat st;
        // Folders have no entries of their own; links are never followed
        // out of the bundle.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))
            continue;
        if (path.size() <= parentLength)
            continue;
        const std::string name = path.substr(parentLength);
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2010;
        info.tmz_date.tm_mon = 7;
        info.tmz_date.tm_mday = 28;
        info.tmz_date.tm_hour = 1;
        info.tmz_date.tm_min = 1;
        info.tmz_date.tm_sec = 1;
        if (!MiniZipSupport::OpenNewMember(zip, name, info, false))
            continue;
        // A file that cannot be opened leaves its entry empty.
        const int in = S_ISREG(st.st_mode) ? ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (in >= 0)
        {
            for (;;)
            {
                const ssize_t n = ::read(in, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                if (zipWriteInFileInZip(zip, buffer.data(), unsigned(n)) != ZIP_OK)
                    break;
            }
            ::close(in);
        }
        zipCloseFileInZip(zip);
    }
    const bool closed = zipClose(zip, nullptr) == ZIP_OK;
    const bool flushed = std::fclose(stream) == 0;
    if (!closed || !flushed)
    {
        ::unlink(zipPath.c_str());
        return fail();
    }
    return zipPath;
}
