/*
 * Turns server replies into repository items and streams downloads to disk. The JSON requests
 * parse the body, pass each entry through usableEntry before itemFrom builds an item, and then
 * tell the delegate of success or failure. The download request writes its body to a partial file
 * beside the destination instead, and m_fd, m_lockFd and m_partialPath hold the state of that
 * file. Order matters there: a reply that is an error or was cut short is turned down first, then
 * the file is flushed, closed and renamed, and only then is success reported.
 */
#include "apps/storage-client/server/RVServerItemRequests.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "apps/shell/helpers/PartFiles.h"
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVServer.h"
#include "foundation/base/ChLog.h"
#include "platform/foundation/Utf.h"
#include "platform/network/PfUrlConnection.h"

namespace {

using Kind = pf::Value::Kind;

pf::Ref<RVRemoteRepositoryItem> itemFrom(RVRepository* repository, const pf::Value& attributes)
{
    return pf::make<RVRemoteRepositoryItem>(repository, attributes);
}

// Gate before itemFrom for entries taken from a reply. The kind is tested first, so the URI is
// looked up only in dictionaries; a dictionary with a name but no URI is refused.
bool usableEntry(const pf::Value& entry)
{
    return entry.kind() == Kind::Dictionary && RVServerJSONRepositoryItem::repositoryItemURI(entry).has_value();
}

// The error of a reply of the create, delete and rename requests.
ZVError replyError(const pf::Ref<RVServerJSONResponse>& response, int64_t code, const char16_t* description)
{
    // A null response gives an error without a reason. Otherwise "ctext" is preferred and "desc"
    // is the fallback, so a reply that holds only "desc" still explains itself.
    std::optional<std::u16string> reason;
    if (response)
    {
        reason = response->userErrorMessage();
        if (!reason)
            reason = response->debugErrorMessage();
    }
    return ZVError::errorWithDomain(kRVServerConnectErrorDomain, code, RVLocalizedString(description), reason);
}

ZVError serverPosixError(int code)
{
    return ZVError::errorWithDomain(pf::kPosixErrorDomain, code, RVUtf16(std::strerror(code)), std::nullopt);
}

} // namespace

RVServerDirectoryListingResponse::RVServerDirectoryListingResponse(std::optional<pf::Value::Array> parsedJSON,
                                                                   ZVError* error)
    : RVServerJSONResponse(std::move(parsedJSON), error)
{
    // A missing "list", or one that is not an array, leaves m_items empty without raising an
    // error, so a reply with a good status then reads as an empty folder.
    const pf::Value& list = valueForKey(u"list");
    if (list.kind() == Kind::Array)
        m_items = list.array();
}

std::optional<std::vector<pf::Ref<RVRemoteRepositoryItem>>> RVRemoteItemsFromListingData(
    RVRepository* repository, const std::string& parentURI, const std::vector<uint8_t>& data,
    const std::string& encoding, ZVError* error)
{
    ZVError e;
    RVServerDirectoryListingResponse response(RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, encoding),
                                              &e);
    // The response writes e only on failure, so an empty domain means success. Testing the local e
    // keeps this working when the caller passes a null error pointer.
    if (!e.domain.empty())
    {
        if (error)
            *error = e;
        return std::nullopt;
    }
    std::vector<pf::Ref<RVRemoteRepositoryItem>> items;
    size_t skipped = 0;
    for (const pf::Value& entry : response.itemsInDirectory())
    {
        // A bad entry costs only itself: of five entries with one lacking a URI, four are returned
        // and the log counts 1.
        if (!usableEntry(entry))
        {
            ++skipped;
            continue;
        }
        items.push_back(itemFrom(repository, RVServerJSONRepositoryItem::dictionaryByAddingParentURI(entry, parentURI)));
    }
    if (skipped)
        ChLogF("Listing: %zu entries without an item description skipped", skipped);
    return items;
}

void RVServerDirectoryListingRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    ZVError error;
    auto items = RVRemoteItemsFromListingData(directoryItem ? directoryItem->repository() : nullptr,
                                              directoryItem ? directoryItem->itemURI() : std::string(), networkData(),
                                              currentTextEncoding(), &error);
    // Has to follow the parsing above, which takes the received bytes by reference.
    releaseNetworkData();
    if (!items)
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    auto list = pf::make<RVRepositoryItemList>();
    list->items.assign(items->begin(), items->end());
    setResponse(list);
    notifyDelegateThatRequestSucceeded();
}

// Here the primary object is itself the item, not a member of it as in the create and rename
// replies, and no parent URI is added. Returns null with *error set, if error is given, when the
// reply fails or describes no item.
pf::Ref<RVRemoteRepositoryItem> RVServerItemInfoRequest::repositoryItemInRepository(RVRepository* repository,
                                                                                   const std::vector<uint8_t>& data,
                                                                                   const std::string& encoding,
                                                                                   ZVError* error)
{
    ZVError e;
    RVServerJSONResponse response(RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, encoding), &e);
    if (!e.domain.empty())
    {
        if (error)
            *error = e;
        return nullptr;
    }
    // A reply can have a good status and still lack a URI; without this test an item that cannot
    // be addressed would be built.
    if (!usableEntry(response.primaryJSONObject()))
    {
        if (error)
            *error = RVClientError(-1, u"Server Response Error",
                                   RVLocalizedString(u"A request from the server did not contain the expected information"));
        return nullptr;
    }
    return itemFrom(repository, response.primaryJSONObject());
}

void RVServerItemInfoRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    ZVError error;
    pf::Ref<RVRemoteRepositoryItem> item =
        repositoryItemInRepository(repository, networkData(), currentTextEncoding(), &error);
    releaseNetworkData();
    if (!item)
    {
        setResponse(nullptr);
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    setResponse(item);
    notifyDelegateThatRequestSucceeded();
}

void RVServerNamedItemRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    ZVError error;
    // There is no lookup by name in the reply: the whole folder listing is read and then searched.
    auto items = RVRemoteItemsFromListingData(repository, parentURI, networkData(), currentTextEncoding(), &error);
    releaseNetworkData();
    if (!items)
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    for (const auto& item : *items)
        if (item->storedDisplayName() == nameOfItemToRetrieve)
        {
            setResponse(item);
            notifyDelegateThatRequestSucceeded();
            return;
        }
    std::u16string reason = RVLocalizedString(u"The item named %@ could not be found");
    // The localized text may lack the placeholder, and replace() at npos would throw, so the name
    // is put in only when the two characters are found.
    const size_t at = reason.find(u"%@");
    if (at != std::u16string::npos)
        reason.replace(at, 2, nameOfItemToRetrieve);
    notifyDelegateThatRequestFailedWithError(RVClientError(-1, u"No such file", reason));
}

void RVServerCreateDirectoryRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    // Emptiness is noted before parsing and short-circuits it. An empty body then yields the fixed
    // code with no reason, since there is no response to take one from.
    const bool empty = networkData().empty();
    if (empty || !parseReply(response, error))
    {
        releaseNetworkData();
        notifyDelegateThatRequestFailedWithError(
            replyError(empty ? nullptr : response, -101, u"The Server Reported An Error"));
        return;
    }
    const pf::Value& item = response->valueForKey(u"item");
    // The parent is needed as well as the entry, because the new item takes its repository and
    // parent URI from it.
    if (!usableEntry(item) || !parentDirectory)
    {
        notifyDelegateThatRequestFailedWithError(replyError(response, -101, u"The Server Reported An Error"));
        return;
    }
    setResponse(itemFrom(parentDirectory->repository(),
                         RVServerJSONRepositoryItem::dictionaryByAddingParentURI(item, parentDirectory->itemURI())));
    notifyDelegateThatRequestSucceeded();
}

void RVServerDeleteItemRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    const bool empty = networkData().empty();
    if (empty || !parseReply(response, error))
    {
        releaseNetworkData();
        notifyDelegateThatRequestFailedWithError(
            replyError(empty ? nullptr : response, -1, u"The Server Reported An Error"));
        return;
    }
    // No item is expected back, so a body that is not empty and parses without error is enough,
    // and no response is set.
    notifyDelegateThatRequestSucceeded();
}

void RVServerRenameItemRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    const bool empty = networkData().empty();
    if (empty || !parseReply(response, error))
    {
        releaseNetworkData();
        notifyDelegateThatRequestFailedWithError(replyError(empty ? nullptr : response, -1, u"Server Error"));
        return;
    }
    const pf::Value& item = response->valueForKey(u"item");
    if (!usableEntry(item) || !itemBeingRenamed)
    {
        notifyDelegateThatRequestFailedWithError(replyError(response, -1, u"Server Error"));
        return;
    }
    // The parent URI is carried over from the old item only if it has one; otherwise the entry is
    // used as the reply gave it.
    setResponse(itemFrom(itemBeingRenamed->repository(),
                         itemBeingRenamed->hasParentItemURI()
                             ? RVServerJSONRepositoryItem::dictionaryByAddingParentURI(
                                   item, itemBeingRenamed->parentItemURI())
                             : item));
    notifyDelegateThatRequestSucceeded();
}

void RVServerMoveCopyRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    // Unlike create, delete and rename, the parser's own error goes to the delegate, with its code
    // kept.
    if (!parseReply(response, error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    const pf::Value& item = response->valueForKey(u"item");
    // A reply without a usable entry still counts as success; the delegate then finds no item set
    // here as the response.
    if (usableEntry(item) && destinationFolder)
        setResponse(itemFrom(destinationFolder->repository(), RVServerJSONRepositoryItem::dictionaryByAddingParentURI(
                                                                  item, destinationFolder->itemURI())));
    notifyDelegateThatRequestSucceeded();
}

RVServerDownloadItemRequest::RVServerDownloadItemRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                                         const pf::Ref<RVRequestDelegate>& delegate,
                                                         const pf::Ref<pf::Object>& info,
                                                         const pf::Ref<RVRepositoryItem>& repositoryItem,
                                                         std::string downloadFilePath)
    : RVServerRequest(server, std::move(urlString), delegate, info), m_item(repositoryItem),
      m_path(std::move(downloadFilePath))
{
    // Runs after m_item and m_path are set, since it derives the folder from m_path. A failure
    // does not throw: it stays in m_openError, m_fd remains -1, incoming data is dropped, and the
    // request fails at completion.
    createPartialFile();
}

RVServerDownloadItemRequest::~RVServerDownloadItemRequest()
{
    // After a completed download m_partialPath is empty, so nothing is unlinked and the finished
    // file stays.
    removePartialFile();
}

// Places the partial file in the destination's own folder, because rename() cannot cross file
// systems. On success m_fd, m_lockFd and m_partialPath are set; on failure m_openError tells why.
bool RVServerDownloadItemRequest::createPartialFile()
{
    const size_t slash = m_path.rfind('/');
    // "/docs/a.pdf" gives "/docs", and "a.pdf" gives "."; "/a.pdf" gives an empty folder, which
    // the "/" added below turns into the root.
    const std::string folder = slash == std::string::npos ? std::string(".") : m_path.substr(0, slash);
    if (m_path.empty() || m_path.back() == '/')
    {
        m_openError = serverPosixError(EISDIR);
        return false;
    }
    std::random_device random;
    static const char hex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::string name = folder + "/" + part_files::kDownloadPrefix;
        // Each digit takes the low four bits of a random value, so 0x2b gives 11 and the digit b.
        // Sixteen digits make 64 random bits, and a clash is rare.
        for (int i = 0; i < 16; ++i)
            name += hex[random() & 15];
        const int fd = part_files::createLockedPartFile(name, O_WRONLY, 0600);
        if (fd >= 0)
        {
            // The writer's lock outlives the written descriptor, closed
            // when the body is complete: it is held until the file is
            // renamed into place and whoever hears of the success has moved
            // it on.
            m_lockFd = ::dup(fd);
            m_fd = fd;
            m_partialPath = name;
            return true;
        }
        // Only a name clash is worth another try; errors such as a missing folder or a full disk
        // would come back with any name.
        if (errno != EEXIST)
        {
            m_openError = serverPosixError(errno);
            return false;
        }
    }
    m_openError = serverPosixError(EEXIST);
    return false;
}

// Can be called repeatedly: each piece of state is reset once handled, so a second call neither
// closes a reused descriptor number nor unlinks again. The name is removed while the lock is still
// held, and m_path is never touched.
void RVServerDownloadItemRequest::removePartialFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_partialPath.empty())
        ::unlink(m_partialPath.c_str());
    m_partialPath.clear();
    releasePartialLock();
}

void RVServerDownloadItemRequest::releasePartialLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

// Empties the partial file but keeps its name, descriptor and lock, so that a new transfer can
// reuse it. Returns false when the file is not open or cannot be reset.
bool RVServerDownloadItemRequest::restartPartialFile()
{
    m_bytes = 0;
    m_writeError = ZVError();
    if (m_fd < 0)
        return false;
    // ftruncate() does not move the write position. After 100 bytes, truncating alone would let
    // the next write start at offset 100 and leave 100 zero bytes in front of it.
    return ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

void RVServerDownloadItemRequest::connectionDidReceiveResponse(pf::UrlConnection& c, const pf::UrlResponse& r)
{
    // A new transfer (also the one after a sign-in) starts at byte 0.
    restartPartialFile();
    RVServerRequest::connectionDidReceiveResponse(c, r);
}

// Sends the body to the partial file and does not call the base class, which is why error replies
// are later read back from that file. After a write error further data is ignored until a restart
// clears it.
void RVServerDownloadItemRequest::connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size)
{
    if (m_fd < 0 || !m_writeError.domain.empty())
        return;
    size_t done = 0;
    // write() may take only part of the buffer: if 10000 of 16384 bytes are taken, the next round
    // writes the remaining 6384 from offset 10000. An interrupted call is repeated.
    while (done < size)
    {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno and would loop forever, so it is treated as a full disk.
        if (n <= 0)
        {
            m_writeError = serverPosixError(n < 0 ? errno : ENOSPC);
            // Holds the request alive through the calls below, which may lead others to drop their
            // references to it.
            const pf::Ref<pf::Object> keep = shared_from_this();
            c.cancel();
            handleConnectionFailure(&c, m_writeError);
            setConnection(nullptr);
            return;
        }
        done += size_t(n);
    }
    m_bytes += size;
    // Error bodies also pass through here, so progress is limited to 2xx statuses. The size test
    // avoids dividing by zero; 512 bytes of a 2048 byte item report 0.25.
    if (m_item && m_item->hasFileSize() && m_item->fileSize() != 0 && m_bytes != 0 &&
        httpResponseStausCode() / 100 == 2)
        notifyDelegateThatRequestProgressed(float(m_bytes) / float(m_item->fileSize()));
}

// Reads the reply body back from the partial file and makes an error of it. Has to run before the
// file is truncated or removed.
ZVError RVServerDownloadItemRequest::serviceErrorFromPartialFile()
{
    std::vector<uint8_t> body;
    if (!m_partialPath.empty())
    {
        // m_fd was opened for writing only, so reading needs a second descriptor, which also
        // starts at offset 0 and leaves the write position alone.
        const int fd = ::open(m_partialPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0)
        {
            uint8_t buffer[65536];
            ssize_t n;
            // The limit is tested before each read, so the body can pass kMaxReplyBytes by less
            // than one buffer.
            while (body.size() < kMaxReplyBytes && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                body.insert(body.end(), buffer, buffer + n);
            ::close(fd);
        }
    }
    ZVError error;
    RVServerJSONResponse response(RVServerJSONResponse::parsedJSONArrayFromNetworkData(body, currentTextEncoding()),
                                  &error);
    // The body may parse as a reply with a good status. The caller already knows that the request
    // failed, so a general error is supplied and the result is never empty.
    if (error.domain.empty())
        error = ZVError::errorWithDomain(kRVServerConnectErrorDomain, -1, RVLocalizedString(u"Server Error"),
                                         std::nullopt);
    return error;
}

// With 500 of 1000 bytes received, the answer depends on the headers; with 1000 or more, or no
// known size, it is false at once.
bool RVServerDownloadItemRequest::bodyEndedShort() const
{
    if (!m_item || !m_item->hasFileSize() || m_bytes >= m_item->fileSize())
        return false;
    // An empty body for a file that is not empty is no download; a body
    // whose length the reply declared (or sent in chunks) was checked
    // whole by the exchange, while one that ends with the connection may
    // have been cut anywhere.
    if (m_bytes == 0)
        return true;
    for (const auto& header : httpResponseHeaders())
        if (strcasecmp(header.first.c_str(), "Content-Length") == 0 ||
            (strcasecmp(header.first.c_str(), "Transfer-Encoding") == 0 &&
             strcasestr(header.second.c_str(), "chunked") != nullptr))
            return false;
    return true;
}

// Decides whether the finished transfer is really the file, then puts it in place. Each failure
// goes through handleConnectionFailure, which deletes the partial file and leaves the destination
// as it was.
void RVServerDownloadItemRequest::handleSuccessfulConnection(pf::UrlConnection* connection)
{
    // A transfer that succeeded may still carry a service error, marked by this header, with the
    // error in the body. Without this test that body would replace the user's file.
    for (const auto& header : httpResponseHeaders())
        if (strcasecmp(header.first.c_str(), "Com.zv.rv.error") == 0)
        {
            handleConnectionFailure(connection, serviceErrorFromPartialFile());
            return;
        }
    if (bodyEndedShort())
    {
        // The old file stays: a cut body is no copy of the document.
        handleConnectionFailure(connection,
                                RVClientError(-1, u"Server Error",
                                              RVLocalizedString(u"The download ended before the whole file arrived")));
        return;
    }
    // The data is flushed before the rename, so that a crash soon afterwards does not leave the
    // destination name on unwritten content. close() is checked too, as it can report a late write
    // error.
    if (m_fd < 0 || ::fsync(m_fd) != 0 || ::close(m_fd) != 0)
    {
        m_fd = -1;
        handleConnectionFailure(connection, serverPosixError(errno ? errno : EIO));
        return;
    }
    // The descriptor is closed, and its number may be reused; keeping it would let
    // removePartialFile close someone else's file.
    m_fd = -1;
    if (::rename(m_partialPath.c_str(), m_path.c_str()) != 0)
    {
        handleConnectionFailure(connection, serverPosixError(errno));
        return;
    }
    // The partial name no longer exists after the rename, so later cleanup must not try to unlink
    // it.
    m_partialPath.clear();
    // The type is set on the file under its final name. If its attributes cannot be had, the
    // download still succeeds.
    if (m_item && !m_item->fileUTI().empty())
        if (auto attributes = ZVFileAttributes::fileAttributesWithPath(m_path))
            attributes->setFileUTI(m_item->fileUTI());
    setResponse(pf::make<RVURLResponse>(RVLocalRepository::fileURLOfPath(m_path)));
    // Whoever hears of the success may let this request go.
    const pf::Ref<pf::Object> keep = shared_from_this();
    notifyDelegateThatRequestSucceeded();
    releasePartialLock();
}

// Reads the error before the file is emptied. Only an expired session leads to a retry, and only
// if the partial file could be reset; once the retry is accepted nothing is reported here, as the
// request goes on.
void RVServerDownloadItemRequest::handleResponseWithServerError(pf::UrlConnection* connection)
{
    const ZVError error = serviceErrorFromPartialFile();
    if (error.code == RVServer::kRVServerSessionExpiredErrorCode && restartPartialFile() && retryAfterSignIn())
        return;
    setConnection(nullptr);
    handleConnectionFailure(connection, error);
}

void RVServerDownloadItemRequest::handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error)
{
    // Comes before the base class call, so the partial file is gone by the time the failure is
    // passed on.
    removePartialFile();
    RVServerRequest::handleConnectionFailure(connection, error);
}

void RVServerDownloadItemRequest::cancel()
{
    RVServerRequest::cancel();
    removePartialFile();
}

void RVServerDownloadItemRequest::abort()
{
    RVServerRequest::abort();
    removePartialFile();
}
