/*
 * Turns a repository item into a file URL the delegate can open, downloading a remote item into
 * the cache when needed. beginDownloading asks the cache first: a clean copy already on disk is
 * reported at once, and anything else becomes a repository request whose reports return to the
 * request methods below. While that request runs, an operation on the default OperationsStack lets
 * other work prompt the user and cancel the download. Completion records the item's dates and size
 * in the cache entry, while failure and cancellation withdraw the entry. Completion, failure,
 * cancellation and abort each end the operation through finishOperation.
 */
#include "apps/shell/custody/DownloadCustodian.h"

#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/foundation/Utf.h"

namespace {

// Every byte but the letters, digits and "-._~!'()*" escaped: the URL's
// reserved characters (";/?:@&=+$,") never act as separators in a name.
std::string escapeFileName(const std::string& name)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte above 127 in a signed char would give a negative index
    // into hex. UTF-8 is escaped byte by byte, so "é" (C3 A9) becomes "%C3%A9".
    for (unsigned char c : name)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '!' || c == '\'' || c == '(' || c == ')' || c == '*')
            out += char(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Escapes each segment between slashes and keeps the slashes themselves, so "/a b/c" becomes
// "/a%20b/c".
std::string escapePath(const std::string& path)
{
    std::string out;
    size_t start = 0;
    // The bound is <= so that a path ending in '/' gets one last, empty segment: for "docs/" start
    // reaches 5, no further slash is found and the loop ends with the slash kept.
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        out += escapeFileName(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

} // namespace

const char16_t* const DownloadCustodian::kOperationTag = u"DownloadFileOperation";

pf::Ref<DownloadCustodian> DownloadCustodian::downloadCustodianWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item)
{
    return pf::make<DownloadCustodian>(item);
}

DownloadCustodian::~DownloadCustodian()
{
    // A request still held must not go on working for a custodian that is being destroyed.
    if (m_request)
        m_request->terminate();
}

std::string DownloadCustodian::copyURL(const std::string& cacheFolder, const std::string& fileName)
{
    if (!CacheManager::isSingleFileName(fileName) || cacheFolder.empty())
        return std::string();
    std::string folder = cacheFolder;
    if (folder.back() != '/')
        folder += '/';
    return "file://" + escapePath(folder) + escapeFileName(fileName);
}

void DownloadCustodian::failWith(const ZVError& error)
{
    pf::sendTo(m_delegate, [&](DownloadCustodianDelegate& d) {
        d.downloadCustodianFailedToDownloadItem(*this, m_item, error);
    });
}

void DownloadCustodian::beginDownloading()
{
    if (!m_item || !m_item->repository())
        return;
    RVRepository& repository = *m_item->repository();
    // Stays empty for a local item, which skips the cache and goes straight to the request.
    std::string target;
    if (!m_item->isLocalItem())
    {
        m_cacheItem.reset();
        CacheManager& cache = CacheManager::sharedCacheManager();
        ZVError error;
        m_cacheItem = cache.cachedItemInContext(
            repository.serviceID(), zvplatform::utf::Utf16ToUtf8(m_item->baseFilename()), m_item->itemURI(),
            m_item->fileCreationDate(), m_item->fileModificationDate(), int64_t(m_item->fileSize()), &error);
        // A name that would leave the cache folder (from the service or a
        // damaged store) is refused before anything is written.
        if (!m_cacheItem || m_cacheItem->localFilePath().empty())
        {
            m_cacheItem.reset();
            failWith(CacheManager::invalidFileNameError());
            return;
        }
        // A dirty entry is downloaded again even though its file exists. A clean one is reported
        // from within this call, with no request, no operation and no report that a download will
        // begin.
        if (m_cacheItem->localFileExists() && !m_cacheItem->isDirty)
        {
            const std::string url = copyURL(cache.rootPath(), m_cacheItem->cacheRelativePath());
            if (!url.empty())
                pf::sendTo(m_delegate, [&](DownloadCustodianDelegate& d) {
                    d.downloadCustodianDownloadedRepositoryItem(*this, m_item, url);
                });
            return;
        }
        target = m_cacheItem->localFilePath();
    }
    // Set before the request is made, as is m_operationStarted below, so that a request reporting
    // at once finds the state it has to clear; set afterwards, the flags would stay on for a
    // finished download.
    m_downloading = true;
    if (m_request)
        m_request->terminate();
    m_request.reset();
    auto data = pf::make<CancelOperationData>(
        shared_from_this(),
        [](pf::Object& owner, CancelOperationData::Completion completion) {
            // The cast holds because the owner handed back is the object given as the first
            // argument, this custodian.
            static_cast<DownloadCustodian&>(owner).cancelDownloadOperation(std::move(completion));
        },
        kOperationTag);
    data->needsUserPrompt = true;
    data->userPromptTitle = u"Downloading Files";
    data->userPromptText = u"You are currently downloading files. Opening a new file will cancel this process. Some "
                           u"files may not be downloaded. Would you like to Resume downloading files or Open the new "
                           u"file?";
    OperationsStack::defaultStack().startOperationWithData(data);
    m_operationStarted = true;
    const pf::Ref<DownloadCustodian> self = std::static_pointer_cast<DownloadCustodian>(shared_from_this());
    m_request = repository.requestDownloadItem(m_item, target, pf::Ref<RVRequestDelegate>(self), nullptr);
}

void DownloadCustodian::finishOperation()
{
    // Several endings lead here, so the flag makes a repeated call harmless. It is cleared before
    // the stack is called, which also covers a call arriving from inside finishOperation.
    if (!m_operationStarted)
        return;
    m_operationStarted = false;
    OperationsStack::defaultStack().finishOperation(this);
}

void DownloadCustodian::requestBegan(RVRequest&, const pf::Ref<pf::Object>&)
{
    pf::sendTo(m_delegate, [&](DownloadCustodianDelegate& d) { d.downloadCustodianWillBeginDownload(*this); });
}

void DownloadCustodian::requestProgressed(RVRequest&, float fraction, const pf::Ref<pf::Object>&)
{
    pf::sendTo(m_delegate,
               [&](DownloadCustodianDelegate& d) { d.downloadCustodianReceivedFilePercentage(*this, fraction); });
}

void DownloadCustodian::requestCompleted(RVRequest&, const pf::Ref<pf::Object>&)
{
    // The delegate may let go of the custodian during its report; this reference keeps the members
    // valid until the method returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_downloading = false;
    finishOperation();
    std::string url;
    if (!m_item->isLocalItem() && m_cacheItem)
    {
        // These are the same three values beginDownloading passes to the cache lookup, so the
        // stored entry describes the version of the item just fetched.
        m_cacheItem->createDate = m_item->fileCreationDate();
        m_cacheItem->modifiedDate = m_item->fileModificationDate();
        m_cacheItem->fileSize = int64_t(m_item->fileSize());
        CacheManager& cache = CacheManager::sharedCacheManager();
        cache.storeCachedItem(m_cacheItem);
        url = copyURL(cache.rootPath(), m_cacheItem->cacheRelativePath());
    }
    else if (m_item->isLocalItem() && !m_item->absolutePath().empty())
        url = "file://" + escapePath(m_item->absolutePath());
    if (url.empty())
        return;
    pf::sendTo(m_delegate, [&](DownloadCustodianDelegate& d) {
        d.downloadCustodianDownloadedRepositoryItem(*this, m_item, url);
    });
}

void DownloadCustodian::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_downloading = false;
    // Null for a local item, whose own file is therefore never touched here. For a remote item the
    // entry is withdrawn, since beginDownloading would otherwise accept a partly written file as a
    // finished copy.
    if (m_cacheItem)
    {
        CacheManager& cache = CacheManager::sharedCacheManager();
        cache.deleteCachedItem(m_cacheItem);
        cache.storeCachedItem(m_cacheItem);
    }
    failWith(error);
    finishOperation();
}

void DownloadCustodian::requestCancelled(RVRequest&, const pf::Ref<pf::Object>&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_downloading = false;
    if (m_cacheItem)
    {
        CacheManager& cache = CacheManager::sharedCacheManager();
        cache.deleteCachedItem(m_cacheItem);
        cache.storeCachedItem(m_cacheItem);
    }
    pf::sendTo(m_delegate, [&](DownloadCustodianDelegate& d) { d.downloadCustodianCancelledDownload(*this); });
    finishOperation();
    if (m_finishBlock)
    {
        // Moved out and cleared before the call, so the block runs once and may itself set a new
        // one. The explicit null is needed because a moved-from std::function has an unspecified
        // value.
        auto block = std::move(m_finishBlock);
        m_finishBlock = nullptr;
        block();
    }
}

void DownloadCustodian::cancelDownloading()
{
    if (!m_downloading || !m_request)
        return;
    // m_downloading stays set here; requestCancelled clears it. A second call does nothing, as the
    // request is already dropped.
    m_request->cancel();
    m_request.reset();
}

void DownloadCustodian::cancelDownloadOperation(std::function<void()> completion)
{
    cancelDownloading();
    m_finishBlock = std::move(completion);
}

void DownloadCustodian::abortDownloading()
{
    if (m_downloading && m_request)
    {
        // Unlike cancelDownloading, this clears m_downloading and ends the operation itself
        // instead of leaving both to requestCancelled.
        m_request->abort();
        m_request.reset();
        m_downloading = false;
    }
    // Only the custodian's own operation is finished: the stack pops its top
    // whatever it is.
    finishOperation();
}
