/*
 * Keeps preview pictures as PNG files in one folder, with an SQLite index that maps a repository
 * item to its file. The public request methods wrap an item in a PreviewCacheRequest and queue one
 * Core operation for it; the operation works on the index and the files, then reports to the
 * delegate through the main run loop. activate() has to come before the requests, because the
 * operation it queues opens the index. A store that takes the total above the high watermark
 * queues a prune, which drops the least recently used entries until the total is below the low
 * one. Index and folder can drift apart, so they are reconciled on opening and again within stores
 * and prunes.
 */
#include "apps/shell/preview/PreviewCacheManager.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/storage-client/model/RVRepository.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfSqlStore.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfImagePng.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

const char* const PreviewCacheManager::kEntityName = "PreviewCacheItem";
const char* const PreviewCacheManager::kModelName = "PreviewCacheManager";

namespace {

// The index's model, version 1: one row per cached preview.
const pf::SqlModel& previewCacheModel()
{
    // The index on cacheContext and itemID is not unique, so the database itself does not prevent
    // two rows for one item; lookup() deals with them.
    static const pf::SqlModel model{
        PreviewCacheManager::kModelName, 1,
        "CREATE TABLE PreviewCacheItem (Z_PK INTEGER PRIMARY KEY, cacheContext TEXT, itemID TEXT, fileName TEXT, "
        "fileSize INTEGER, createDate REAL, modifiedDate REAL, lastAccessDate REAL);"
        "CREATE INDEX PreviewCacheItemKey ON PreviewCacheItem (cacheContext, itemID);",
        {}};
    return model;
}

ZVError cacheStoreError(const pf::SqlStoreError& e)
{
    return ZVError::errorWithDomain(pf::SqlStoreError::domain(), e.code(), shell_text::utf16(e.what()),
                                    std::nullopt);
}

ZVError cachePosixError(int code, const std::string& what)
{
    return ZVError::errorWithDomain("NSPOSIXErrorDomain", code,
                                    shell_text::utf16(what + ": " + std::strerror(code)), std::nullopt);
}

// One plain file name: no separator, no NUL, not "." or "..".
bool isPlainFileName(const pf::Value& v, std::string& name)
{
    if (v.kind() != pf::Value::Kind::String)
        return false;
    const std::u16string& s = v.string();
    if (s.empty() || s.size() > 255 || s == u"." || s == u".." || s.find(u'/') != std::u16string::npos ||
        s.find(u'\0') != std::u16string::npos)
        return false;
    name = shell_text::utf8(s);
    return !name.empty() && name.find('/') == std::string::npos;
}

std::optional<double> dateValue(const pf::Value& v)
{
    // Both numeric kinds are taken. Any other kind, and an infinite or NaN number, counts as no
    // date, which fetchCachedPreview then leaves out of its comparison.
    if (v.kind() != pf::Value::Kind::Real && v.kind() != pf::Value::Kind::Integer)
        return std::nullopt;
    const double d = v.toReal();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<int64_t> sizeValue(const pf::Value& v)
{
    if (v.kind() != pf::Value::Kind::Integer || v.toInt() < 0)
        return std::nullopt;
    return v.toInt();
}

pf::Value optionalValue(const std::optional<double>& d)
{
    // An absent date is bound as an empty Value and not as 0, so that it cannot be taken for a
    // real date later.
    return d ? pf::Value(*d) : pf::Value();
}

pf::Value optionalValue(const std::optional<int64_t>& i)
{
    return i ? pf::Value(*i) : pf::Value();
}

// The size of a regular file (links and folders are none); -1 for none.
int64_t regularFileSize(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

} // namespace

PreviewCacheItemKey PreviewCacheItemKey::ofItem(const RVRepositoryItem& item)
{
    // Context and item ID identify the entry; dates and size serve only to tell whether the cached
    // preview is out of date. A date of 0 means unknown and stays unset, so it can never mark a
    // preview as changed.
    PreviewCacheItemKey key;
    key.cacheContext = item.repositoryID();
    key.itemID = item.itemURI();
    if (item.fileCreationDate() != 0)
        key.createDate = item.fileCreationDate();
    if (item.fileModificationDate() != 0)
        key.modifiedDate = item.fileModificationDate();
    if (item.hasFileSize())
        key.fileSize = int64_t(item.fileSize());
    return key;
}

PreviewCacheRequest::PreviewCacheRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                         pf::Ref<RVRepositoryItem> item, pf::ImageRef image)
    : RVRequest(delegate, info), m_item(std::move(item)), m_image(std::move(image))
{
    // The key is computed once, when the request is made, so later changes to the item do not show
    // in it. Without an item it keeps its default values.
    if (m_item)
        m_key = PreviewCacheItemKey::ofItem(*m_item);
}

void PreviewCacheRequest::cancel()
{
    // Has an effect only while the request waits in the queue. Once startOperation has cleared
    // m_queued, the operation runs to its end and reports its real outcome.
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_queued)
        m_cancelled = true;
}

bool PreviewCacheRequest::hasOperation() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_queued;
}

bool PreviewCacheRequest::startOperation()
{
    // Clearing m_queued and reading m_cancelled under one lock leaves no gap: a cancel comes
    // either before this and stops the operation, or after it and is ignored.
    std::lock_guard<std::mutex> g(m_mutex);
    m_queued = false;
    return !m_cancelled;
}

void PreviewCacheRequest::finishReport()
{
    // Needed for requests that never reached startOperation, such as those whose queue was already
    // gone; they would otherwise look queued for good.
    std::lock_guard<std::mutex> g(m_mutex);
    m_queued = false;
}

// What the operations share: the paths, the limits, the store and the
// running total. The store and the files are touched only by operations,
// one at a time (runMutex also keeps the manager's end waiting for the
// running one).
struct PreviewCacheManager::Core : std::enable_shared_from_this<PreviewCacheManager::Core>
{
    // Both paths are set in the manager's constructor, before an operation can exist, and are not
    // changed afterwards, so they are read without a lock.
    std::string databasePath;
    std::string imagesDirectoryPath;
    // Not owned: the last owner of a queue must not be one of its
    // operations.
    std::weak_ptr<pf::OperationQueue> queue;
    // Atomic because the manager's getters read these values on the caller's thread while an
    // operation may be running.
    std::atomic<uint32_t> high{kDefaultHighWatermark};
    std::atomic<uint32_t> low{kDefaultLowWatermark};
    std::atomic<uint32_t> fileMax{kDefaultFileMaxSize};
    std::atomic<uint64_t> total{0};
    std::atomic<bool> pendingPrune{false};
    std::mutex runMutex;
    bool closed = false; // under runMutex
    // Null until initializeDatabase has run, and still null if opening failed; ready() turns that
    // into a failed request.
    std::unique_ptr<pf::SqlStore> store;
    mutable std::mutex errorMutex;
    // Written by the opening operation and read through the manager from other threads, hence the
    // mutex of its own: runMutex would make the reader wait for a whole operation.
    std::optional<ZVError> openError;

    using Work = void (Core::*)(const pf::Ref<PreviewCacheRequest>& request);
    void enqueue(const std::shared_ptr<Core>& self, Work work, const pf::Ref<PreviewCacheRequest>& request);

    void initializeDatabase(const pf::Ref<PreviewCacheRequest>&);
    void fetchCachedPreview(const pf::Ref<PreviewCacheRequest>& request);
    void storePreview(const pf::Ref<PreviewCacheRequest>& request);
    void deletePreview(const pf::Ref<PreviewCacheRequest>& request);
    void pruneDatabase(const pf::Ref<PreviewCacheRequest>&);
    // The true bytes of the cache, with the index and the folder made to
    // agree: entries without a file (or with a name that is not one plain
    // file name) are dropped, files without an entry removed.
    uint64_t totalBytesInCache();
    // After a store or a prune: the running total must be the true one; a
    // difference (files removed by someone else) is logged and mended.
    void checkTotal();

    // One index row as read. The file name stays a raw Value because it has not been checked; it
    // must pass isPlainFileName before it becomes part of a path.
    struct Entry
    {
        int64_t pk = 0;
        pf::Value fileName;
        std::optional<int64_t> fileSize;
        std::optional<double> createDate, modifiedDate;
    };
    // The entry of the key; none when absent. Extra entries of the key
    // (a damaged index) are dropped.
    std::optional<Entry> lookup(const PreviewCacheItemKey& key);
    std::string imagePath(const std::string& name) const { return imagesDirectoryPath + "/" + name; }
    bool ready(const pf::Ref<PreviewCacheRequest>& request);
    static void succeed(const pf::Ref<PreviewCacheRequest>& request, const pf::Ref<pf::Object>& response);
    static void fail(const pf::Ref<PreviewCacheRequest>& request, const ZVError& error);
    static void cancelled(const pf::Ref<PreviewCacheRequest>& request);
};

void PreviewCacheManager::Core::enqueue(const std::shared_ptr<Core>& self, Work work,
                                        const pf::Ref<PreviewCacheRequest>& request)
{
    if (request)
    {
        // Marked as queued before the operation is added. In the other order the operation could
        // start first, and the flag set afterwards would describe a request that is no longer
        // waiting.
        std::lock_guard<std::mutex> g(request->m_mutex);
        request->m_queued = true;
    }
    // The operation holds Core weakly, so waiting operations do not keep it alive after the
    // manager is gone; they find it missing and report cancellation.
    std::weak_ptr<Core> weak = self;
    std::shared_ptr<pf::OperationQueue> q = queue.lock();
    if (!q)
    {
        if (request)
            cancelled(request);
        return;
    }
    // The queue's own lock guards the adding.
    q->addOperation([weak, work, request](pf::Operation&) {
        if (request && !request->startOperation())
        {
            cancelled(request);
            return;
        }
        std::shared_ptr<Core> core = weak.lock();
        if (!core)
        {
            if (request)
                cancelled(request);
            return;
        }
        // Declared after core, so the mutex is unlocked before this reference to Core is dropped.
        // With the opposite order the last reference could destroy a mutex that is still locked.
        std::lock_guard<std::mutex> g(core->runMutex);
        // The manager's destructor may have run between the weak lock above and this point; Core
        // is then still alive but must do no more work.
        if (core->closed)
        {
            if (request)
                cancelled(request);
            return;
        }
        // Last net for what an operation did not handle itself: a request gets exactly one report
        // in these branches, and no standard exception reaches the queue.
        try
        {
            (core.get()->*work)(request);
        }
        catch (const pf::SqlStoreError& e)
        {
            if (request)
                fail(request, cacheStoreError(e));
        }
        catch (const std::exception& e)
        {
            ShellLog::line(std::string("preview cache: ") + e.what());
            if (request)
                fail(request, ZVError::internalError());
        }
    });
}

void PreviewCacheManager::Core::succeed(const pf::Ref<PreviewCacheRequest>& request,
                                        const pf::Ref<pf::Object>& response)
{
    // Delegates are called from the main run loop, not from the queue. finishReport comes first,
    // so a delegate that asks hasOperation() is told false.
    pf::RunLoop::main().perform([request, response]() {
        request->finishReport();
        if (response)
            request->setResponse(response);
        request->notifyDelegateThatRequestSucceeded();
    });
}

void PreviewCacheManager::Core::fail(const pf::Ref<PreviewCacheRequest>& request, const ZVError& error)
{
    pf::RunLoop::main().perform([request, error]() {
        request->finishReport();
        request->notifyDelegateThatRequestFailedWithError(error);
    });
}

void PreviewCacheManager::Core::cancelled(const pf::Ref<PreviewCacheRequest>& request)
{
    pf::RunLoop::main().perform([request]() {
        request->finishReport();
        request->notifyDelegateThatRequestCancelled();
    });
}

bool PreviewCacheManager::Core::ready(const pf::Ref<PreviewCacheRequest>& request)
{
    // Operations that serve a request call this first and return on false; the failure has then
    // been reported already, so they must not report again.
    if (store)
        return true;
    std::lock_guard<std::mutex> g(errorMutex);
    fail(request, openError ? *openError : ZVError::internalError());
    return false;
}

void PreviewCacheManager::Core::initializeDatabase(const pf::Ref<PreviewCacheRequest>&)
{
    struct stat st;
    // Measured before the store is opened, so the size is that of the file as the last run left
    // it. A missing file means no vacuum.
    const bool vacuum = ::stat(databasePath.c_str(), &st) == 0 && uint64_t(st.st_size) > uint64_t(fileMax.load());
    ZVError error, recreationError;
    recreationError.code = 0;
    store = ZVMigrationManager::managedObjectContextFromStorePath(databasePath, &previewCacheModel(), &error, true,
                                                                  &recreationError);
    if (!store)
    {
        std::lock_guard<std::mutex> g(errorMutex);
        // When recreating the index was tried and failed as well, that later error is the one
        // kept.
        openError = recreationError.domain.empty() ? error : recreationError;
        ShellLog::line("preview cache: cannot open the index (" + openError->domain + " " +
                       std::to_string(openError->code) + ")");
        return;
    }
    // SQLite refuses VACUUM inside a transaction, so it runs before the one below. A failure costs
    // only disk space and is merely logged.
    if (vacuum)
    {
        try
        {
            store->execute("VACUUM");
        }
        catch (const pf::SqlStoreError& e)
        {
            ShellLog::line(std::string("preview cache: vacuum failed: ") + e.what());
        }
    }
    // The count may delete many rows; one transaction makes them go together or not at all. The
    // exception is passed on to the handler in enqueue.
    store->beginTransaction();
    try
    {
        total = totalBytesInCache();
        store->commit();
    }
    catch (...)
    {
        store->rollback();
        throw;
    }
}

// Lists the folder, then strikes off each file that a row claims. With files a (10 bytes) and b
// (20) and rows for a, a and c, the first row adds 10, the second a and c are dropped, b is
// unlinked and the result is 10. Callers hold an open transaction around it, and a new file must
// have its row before this runs, or it is removed as unclaimed.
uint64_t PreviewCacheManager::Core::totalBytesInCache()
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(imagesDirectoryPath.c_str()))
    {
        while (struct dirent* e = ::readdir(dir))
        {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st;
            // Links are listed too but never count as previews: regularFileSize refuses them, so
            // their row is dropped and the link itself, not its target, is unlinked below.
            if (::lstat(imagePath(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                names.insert(name);
        }
        ::closedir(dir);
    }
    uint64_t sum = 0;
    std::vector<int64_t> dropped;
    for (const std::vector<pf::Value>& row : store->query("SELECT Z_PK, fileName FROM PreviewCacheItem"))
    {
        std::string name;
        // A name that is not one plain file name is never opened or
        // removed: only its entry goes.
        const auto it = isPlainFileName(row[1], name) ? names.find(name) : names.end();
        const int64_t size = it != names.end() ? regularFileSize(imagePath(name)) : -1;
        if (size < 0)
        {
            dropped.push_back(row[0].toInt());
            continue;
        }
        // Taking the name out means a second row with the same name finds nothing and is dropped,
        // so no file is counted twice.
        names.erase(it);
        sum += uint64_t(size);
    }
    // Deleted only after the query's rows have been gone through, so the table does not change
    // under the loop.
    for (int64_t pk : dropped)
        store->execute("DELETE FROM PreviewCacheItem WHERE Z_PK = ?", {pf::Value(pk)});
    for (const std::string& name : names)
        ::unlink(imagePath(name).c_str());
    return sum;
}

void PreviewCacheManager::Core::checkTotal()
{
    const uint64_t actual = totalBytesInCache();
    if (actual != total.load())
    {
        ShellLog::line("preview cache: total " + std::to_string(total.load()) + " corrected to " +
                       std::to_string(actual));
        total = actual;
    }
}

std::optional<PreviewCacheManager::Core::Entry> PreviewCacheManager::Core::lookup(const PreviewCacheItemKey& key)
{
    const std::vector<std::vector<pf::Value>> rows = store->query(
        "SELECT Z_PK, fileName, fileSize, createDate, modifiedDate FROM PreviewCacheItem WHERE cacheContext = ? AND "
        "itemID = ? ORDER BY Z_PK",
        {pf::Value(shell_text::utf16(key.cacheContext)), pf::Value(shell_text::utf16(key.itemID))});
    if (rows.empty())
        return std::nullopt;
    // Ordered by Z_PK, so the row with the lowest key stays. Files of the dropped rows become
    // unclaimed and go at the next totalBytesInCache.
    if (rows.size() > 1)
    {
        ShellLog::line("preview cache: " + std::to_string(rows.size()) + " entries for one item, the first kept");
        for (size_t i = 1; i < rows.size(); ++i)
            store->execute("DELETE FROM PreviewCacheItem WHERE Z_PK = ?", {rows[i][0]});
    }
    Entry e;
    e.pk = rows[0][0].toInt();
    e.fileName = rows[0][1];
    e.fileSize = sizeValue(rows[0][2]);
    e.createDate = dateValue(rows[0][3]);
    e.modifiedDate = dateValue(rows[0][4]);
    return e;
}

void PreviewCacheManager::Core::fetchCachedPreview(const pf::Ref<PreviewCacheRequest>& request)
{
    if (!ready(request))
        return;
    const PreviewCacheItemKey& key = request->key();
    std::optional<Entry> entry;
    try
    {
        entry = lookup(key);
    }
    catch (const pf::SqlStoreError& e)
    {
        fail(request, cacheStoreError(e));
        return;
    }
    if (!entry)
    {
        // A miss is a success with no image and the dirty flag set, so the delegate can tell it
        // from a failure of the index.
        succeed(request, pf::make<PreviewResponse>(nullptr, true));
        return;
    }
    std::string name;
    pf::ImageRef image;
    const bool plain = isPlainFileName(entry->fileName, name);
    // An empty or missing file, or a link, is not even opened and goes the way of an unreadable
    // one.
    if (plain && regularFileSize(imagePath(name)) > 0)
        image = pf::Image::fromFile(imagePath(name));
    if (!image)
    {
        // Unreadable: the entry and its file go (a bad name's file stays).
        if (plain)
            ::unlink(imagePath(name).c_str());
        try
        {
            // Best effort: the answer is a miss whether or not the row could be deleted.
            store->execute("DELETE FROM PreviewCacheItem WHERE Z_PK = ?", {pf::Value(entry->pk)});
        }
        catch (const pf::SqlStoreError&)
        {
        }
        succeed(request, pf::make<PreviewResponse>(nullptr, true));
        return;
    }
    // A value missing on either side is no change.
    const bool dirty = (key.createDate && entry->createDate && *key.createDate != *entry->createDate) ||
                       (key.modifiedDate && entry->modifiedDate && *key.modifiedDate != *entry->modifiedDate) ||
                       (key.fileSize && entry->fileSize && *key.fileSize != *entry->fileSize);
    try
    {
        // This date decides the order of pruning, so a fetch protects an entry from early removal.
        // If the update fails, the picture is delivered all the same.
        store->execute("UPDATE PreviewCacheItem SET lastAccessDate = ? WHERE Z_PK = ?",
                       {pf::Value(pf::Clock::current().wallDate()), pf::Value(entry->pk)});
    }
    catch (const pf::SqlStoreError&)
    {
    }
    succeed(request, pf::make<PreviewResponse>(image, dirty));
}

void PreviewCacheManager::Core::storePreview(const pf::Ref<PreviewCacheRequest>& request)
{
    if (!ready(request))
        return;
    const PreviewCacheItemKey& key = request->key();
    std::optional<Entry> entry;
    try
    {
        entry = lookup(key);
    }
    catch (const pf::SqlStoreError& e)
    {
        fail(request, cacheStoreError(e));
        return;
    }
    const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(request->image());
    if (png.empty())
    {
        fail(request, cachePosixError(EINVAL, "no picture to store"));
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(imagesDirectoryPath, ec);
    // Each store writes a file of a new name, so the old preview stays whole until the row has
    // been pointed at the new one.
    const std::string path = createTempFilePathFromName("preview.png", imagesDirectoryPath);
    if (path.empty())
    {
        fail(request, cachePosixError(EEXIST, imagesDirectoryPath));
        return;
    }
    // Written beside and renamed: no half file ever carries the name.
    ORX::SaveFailure failure;
    // A short fwrite makes the writer return false, so a full disk ends as a failed request and
    // not as a truncated picture in the index.
    const bool written = ORX::saveBeside(
        path, [&png](FILE* f) { return std::fwrite(png.data(), 1, png.size(), f) == png.size(); }, &failure);
    if (!written)
    {
        fail(request, cachePosixError(failure.error ? failure.error : EIO, path));
        return;
    }
    const std::string newName = path.substr(path.rfind('/') + 1);
    // With a total of 1000, a new file of 300 and an old one of 200, the total goes to 1300 and
    // then to 1100, which is what checkTotal should count.
    total += png.size();
    std::string oldName;
    store->beginTransaction();
    try
    {
        const double now = pf::Clock::current().wallDate();
        if (entry)
        {
            if (isPlainFileName(entry->fileName, oldName))
            {
                const int64_t oldSize = regularFileSize(imagePath(oldName));
                // The subtraction is capped at the total itself: the type is unsigned, and taking
                // 200 from 100 would wrap to a huge number and set off a prune.
                if (oldSize > 0)
                    total -= std::min<uint64_t>(total.load(), uint64_t(oldSize));
            }
            store->execute("UPDATE PreviewCacheItem SET createDate = ?, modifiedDate = ?, fileSize = ?, "
                           "lastAccessDate = ?, fileName = ? WHERE Z_PK = ?",
                           {optionalValue(key.createDate), optionalValue(key.modifiedDate),
                            optionalValue(key.fileSize), pf::Value(now), pf::Value(shell_text::utf16(newName)),
                            pf::Value(entry->pk)});
        }
        else
            store->execute("INSERT INTO PreviewCacheItem (cacheContext, itemID, createDate, modifiedDate, fileSize, "
                           "lastAccessDate, fileName) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {pf::Value(shell_text::utf16(key.cacheContext)), pf::Value(shell_text::utf16(key.itemID)),
                            optionalValue(key.createDate), optionalValue(key.modifiedDate),
                            optionalValue(key.fileSize), pf::Value(now), pf::Value(shell_text::utf16(newName))});
        // The old file, no longer referenced, goes here.
        checkTotal();
        // The row is updated before checkTotal runs and committed after it, so the count already
        // sees the new file as claimed and the old one as not.
        store->commit();
    }
    catch (const pf::SqlStoreError& e)
    {
        try
        {
            store->rollback();
        }
        catch (const pf::SqlStoreError&)
        {
        }
        if (!oldName.empty() && oldName != newName)
            ::unlink(imagePath(oldName).c_str());
        fail(request, cacheStoreError(e));
        return;
    }
    // checkTotal has normally removed the old file by now, and unlinking a missing name does
    // nothing. The comparison keeps the file just written from being removed.
    if (!oldName.empty() && oldName != newName)
        ::unlink(imagePath(oldName).c_str());
    succeed(request, nullptr);
    // exchange returns the previous value, so further stores above the mark do not queue a second
    // prune while one is waiting. It is evaluated only when the total is above the mark.
    if (total.load() > uint64_t(high.load()) && !pendingPrune.exchange(true))
        enqueue(shared_from_this(), &Core::pruneDatabase, nullptr);
}

void PreviewCacheManager::Core::deletePreview(const pf::Ref<PreviewCacheRequest>& request)
{
    if (!ready(request))
        return;
    std::optional<Entry> entry;
    try
    {
        entry = lookup(request->key());
    }
    catch (const pf::SqlStoreError& e)
    {
        fail(request, cacheStoreError(e));
        return;
    }
    if (!entry)
    {
        // Deleting what is not cached counts as success.
        succeed(request, nullptr);
        return;
    }
    std::string name;
    const bool plain = isPlainFileName(entry->fileName, name);
    try
    {
        store->execute("DELETE FROM PreviewCacheItem WHERE Z_PK = ?", {pf::Value(entry->pk)});
    }
    catch (const pf::SqlStoreError& e)
    {
        if (plain)
            ::unlink(imagePath(name).c_str());
        fail(request, cacheStoreError(e));
        return;
    }
    if (plain)
    {
        // The size has to be read before the unlink, as there is nothing left to measure
        // afterwards.
        const int64_t size = regularFileSize(imagePath(name));
        if (size > 0)
            total -= std::min<uint64_t>(total.load(), uint64_t(size));
        ::unlink(imagePath(name).c_str());
    }
    succeed(request, nullptr);
}

void PreviewCacheManager::Core::pruneDatabase(const pf::Ref<PreviewCacheRequest>&)
{
    // Cleared at the start, so that a later store can ask for another prune.
    pendingPrune = false;
    if (!store)
        return;
    // Least recently used first, with Z_PK settling equal dates. The rows are fetched whole before
    // any is deleted.
    const std::vector<std::vector<pf::Value>> rows =
        store->query("SELECT Z_PK, fileName FROM PreviewCacheItem ORDER BY lastAccessDate, Z_PK");
    store->beginTransaction();
    try
    {
        for (const std::vector<pf::Value>& row : rows)
        {
            std::string name;
            const int64_t size = isPlainFileName(row[1], name) ? regularFileSize(imagePath(name)) : -1;
            if (size > 0)
                total -= std::min<uint64_t>(total.load(), uint64_t(size));
            store->execute("DELETE FROM PreviewCacheItem WHERE Z_PK = ?", {row[0]});
            // Tested after each deletion: with 30-byte files, a total of 120 and a low mark of 80,
            // it falls to 90 and then 60, and two entries go. At least one entry is removed if
            // there is any.
            if (total.load() < uint64_t(low.load()))
                break;
        }
        // The loop deletes only rows; their files, now unclaimed, are unlinked in here.
        checkTotal();
        store->commit();
    }
    catch (const pf::SqlStoreError& e)
    {
        ShellLog::line(std::string("preview cache: prune failed: ") + e.what());
        try
        {
            store->rollback();
        }
        catch (const pf::SqlStoreError&)
        {
        }
    }
}

const pf::SqlModel& PreviewCacheManager::storeModel()
{
    return previewCacheModel();
}

PreviewCacheManager::PreviewCacheManager(const std::string& cacheDirectoryPath,
                                         std::shared_ptr<pf::OperationQueue> queue)
    : m_core(std::make_shared<Core>())
{
    // Operations rely on running one after another, in particular on the opening coming before the
    // requests. A queue passed in from outside must therefore have a width of one.
    ZV_ASSERT(queue && queue->maxConcurrentOperationCount() == 1, "PreviewCacheManager requires serial operation queue");
    // Core gets only a weak reference, and the manager's m_queue is the owning one; the copy must
    // be made before the move below empties the parameter.
    m_core->queue = queue;
    m_queue = std::move(queue);
    m_core->databasePath = cacheDirectoryPath + "/index.sqlite3";
    m_core->imagesDirectoryPath = cacheDirectoryPath + "/images";
    std::error_code ec;
    std::filesystem::create_directories(m_core->imagesDirectoryPath, ec);
}

PreviewCacheManager::PreviewCacheManager(const std::string& cacheDirectoryPath)
    : PreviewCacheManager(cacheDirectoryPath, std::make_shared<pf::OperationQueue>(1))
{
}

PreviewCacheManager::~PreviewCacheManager()
{
    // Operations not started yet report cancellation; the running one is
    // waited for.
    std::lock_guard<std::mutex> g(m_core->runMutex);
    m_core->closed = true;
}

void PreviewCacheManager::activate()
{
    if (m_active)
        return;
    m_active = true;
    // The limits are frozen from here on, since the opening operation reads them on the queue.
    // Further calls do nothing, so the index is opened once per manager.
    m_core->enqueue(m_core, &Core::initializeDatabase, nullptr);
}

uint32_t PreviewCacheManager::cacheSizeHighWatermark() const
{
    return m_core->high;
}

uint32_t PreviewCacheManager::cacheSizeLowWatermark() const
{
    return m_core->low;
}

uint32_t PreviewCacheManager::cacheFileMaxSize() const
{
    return m_core->fileMax;
}

void PreviewCacheManager::setCacheSizeHighWatermark(uint32_t bytes)
{
    // Pruning starts above this mark and ends below the low one; the gap between them keeps each
    // single store from causing a prune.
    ZV_ASSERT(!m_active, "Cannot modify parameters of the active preview cache");
    m_core->high = bytes;
}

void PreviewCacheManager::setCacheSizeLowWatermark(uint32_t bytes)
{
    ZV_ASSERT(!m_active, "Cannot modify parameters of the active preview cache");
    m_core->low = bytes;
}

void PreviewCacheManager::setCacheFileMaxSize(uint32_t bytes)
{
    ZV_ASSERT(!m_active, "Cannot modify parameters of the active preview cache");
    m_core->fileMax = bytes;
}

pf::Ref<PreviewCacheRequest> PreviewCacheManager::requestCachedPreviewForItem(
    const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
{
    // Returns at once; the delegate hears the outcome later, and the returned request can be used
    // to cancel while it waits.
    pf::Ref<PreviewCacheRequest> request = pf::make<PreviewCacheRequest>(delegate, info, item, nullptr);
    m_core->enqueue(m_core, &Core::fetchCachedPreview, request);
    return request;
}

pf::Ref<PreviewCacheRequest> PreviewCacheManager::requestStorePreview(const pf::ImageRef& image,
                                                                      const pf::Ref<RVRepositoryItem>& item,
                                                                      const pf::Ref<RVRequestDelegate>& delegate,
                                                                      const pf::Ref<pf::Object>& info)
{
    pf::Ref<PreviewCacheRequest> request = pf::make<PreviewCacheRequest>(delegate, info, item, image);
    m_core->enqueue(m_core, &Core::storePreview, request);
    return request;
}

pf::Ref<PreviewCacheRequest> PreviewCacheManager::requestDeletePreviewForItem(
    const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
{
    pf::Ref<PreviewCacheRequest> request = pf::make<PreviewCacheRequest>(delegate, info, item, nullptr);
    m_core->enqueue(m_core, &Core::deletePreview, request);
    return request;
}

const std::string& PreviewCacheManager::databasePath() const
{
    return m_core->databasePath;
}

const std::string& PreviewCacheManager::imagesDirectoryPath() const
{
    return m_core->imagesDirectoryPath;
}

const std::shared_ptr<pf::OperationQueue>& PreviewCacheManager::operationQueue() const
{
    return m_queue;
}

uint64_t PreviewCacheManager::totalImageDataSize() const
{
    // A snapshot: during a store it may briefly count both the new file and the one it replaces.
    return m_core->total;
}

bool PreviewCacheManager::hasPendingPruneOperation() const
{
    // True from the store that asked for the prune until the prune starts, not until it ends.
    return m_core->pendingPrune;
}

std::optional<ZVError> PreviewCacheManager::openError() const
{
    // Returned as a copy made under the lock, so the caller may keep it. It has no value before
    // the opening has run or when the opening succeeded.
    std::lock_guard<std::mutex> g(m_core->errorMutex);
    return m_core->openError;
}
