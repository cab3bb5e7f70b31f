/*
 * Wraps one inner repository request in file locking, temporary files and retries. start() checks
 * names and locks, takes the lock, makes the request hold itself and stores the inner request in
 * m_inner, with a weak delegate leading back here. The inner request's final report moves m_inner
 * and m_self out of the object and calls the matching hook, which cleans up, unlocks and reports
 * to the delegate. Uploads may send again from that hook, and downloads rename a finished
 * temporary file into place. Moves have no inner request: they do one rename from a block on the
 * main loop.
 */
#include "apps/shell/custody/TransferRequests.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/custody/DocumentWarden.h"
#include "apps/shell/helpers/PartFiles.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without a resource bundle the key itself is the text, so keys are written as readable English.
std::u16string transferText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

// lstat does not follow links, so a dangling symbolic link counts as existing. An empty path, or a
// path that lstat fails on for another reason, counts as missing.
bool transferPathExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

ZVError transferPosixError(int code)
{
    return ZVError::errorWithDomain("NSPOSIXErrorDomain", code, shell_text::utf16(std::strerror(code)), std::nullopt);
}

// The item's base file name when it is one plain file name; empty when it
// could name another folder ("", ".", "..", a slash or a NUL).
std::string transferPlainFileName(const RVRepositoryItem& item)
{
    const std::string name = shell_text::utf8(item.baseFilename());
    // The name is later appended to a folder path and passed on through c_str(). A slash or ".."
    // would lead to another folder, and a NUL would cut the path short, so that "a", NUL, "b"
    // would name "a". Callers test for the empty result and fail with invalidFileNameError.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::string();
    return name;
}

// The name a download is written under until it is complete: beside its
// destination, so that one rename puts it in place, and a part file's name,
// so that the folder's listing, searches and the Wi-Fi server leave it out.
std::string hiddenPartName(const std::string& name) { return part_files::kDownloadPrefix + name; }

std::string transferLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/a/b" gives "/a", "/a" gives "/", and a path without a slash gives the empty string, which
// preparePaths treats as having no folder.
std::string transferParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// A URI with "." segments and repeated slashes dropped.
std::string transferStandardizedURI(const std::string& uri)
{
    std::string out;
    size_t i = 0;
    // The bound includes uri.size() so that a trailing slash leads to one last empty segment,
    // which is dropped. "/a//./b/" becomes "/a/b", and "" or "/" becomes "/". A ".." segment is
    // kept as it stands.
    while (i <= uri.size())
    {
        const size_t slash = uri.find('/', i);
        const std::string seg = uri.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        if (!seg.empty() && seg != ".")
            out += "/" + seg;
        if (slash == std::string::npos)
            break;
        i = slash + 1;
    }
    return out.empty() ? std::string("/") : out;
}

std::string transferJoinURI(const std::string& folder, const std::string& name)
{
    const std::string base = transferStandardizedURI(folder);
    // The root already ends in a slash, so it is handled apart: "/" and "x" give "/x", while
    // "/docs/" and "x" give "/docs/x".
    return base == "/" ? "/" + name : base + "/" + name;
}

// The local repository's item at the URI, or none.
pf::Ref<RVRepositoryItem> transferLocalItemAt(RVRepository* repository, const std::string& uri)
{
    auto* folder = dynamic_cast<RVLocalRepository*>(repository);
    return folder ? folder->itemAtRelativePath(uri, nullptr) : nullptr;
}

// Moves from onto to, failing when to exists.
int transferRenameNoReplace(const std::string& from, const std::string& to)
{
    // The kernel tests for the target and renames in one step, so a file created between a test
    // and the rename cannot be overwritten. The result is 0 or the errno value; EEXIST tells
    // callers that the name is taken.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

ZVError ZVLockErrorExtension::lockErrorOnFile(const std::u16string& displayName)
{
    (void)displayName;
    return DocumentWarden::lockError();
}

ZVError ZVLockErrorExtension::invalidFileNameError(const std::u16string& displayName)
{
    // The placeholder is looked for after translation, since it may stand elsewhere in another
    // language. A text without it is used unchanged.
    std::u16string reason = transferText(u"The name \"%@\" cannot be used for a file.");
    const size_t at = reason.find(u"%@");
    if (at != std::u16string::npos)
        reason.replace(at, 2, displayName);
    return ZVError::errorWithDomain(DocumentWarden::kFilesErrorDomain, -2, transferText(u"Invalid File Name"), reason);
}

// -- TransferRequest ---------------------------------------------------------

TransferRequest::TransferRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                 pf::Ref<RVRepositoryItem> item, pf::Ref<RVRepositoryItem> destination)
    : RVRequest(delegate, info), m_item(std::move(item)), m_destination(std::move(destination))
{
}

// An inner request can still be present here, and it is stopped from reporting to an object that
// is going away. unlock() does nothing when an earlier end has already released the lock.
TransferRequest::~TransferRequest()
{
    if (m_inner)
        m_inner->terminate();
    unlock();
}

// Needs an object that a shared pointer already holds, so it cannot be called from a constructor.
pf::Ref<RVRequestDelegate> TransferRequest::weakSelf()
{
    // The inner request must not keep this one alive: released, this one
    // terminates it.
    return RVRequestDelegate::weakly(
        pf::Ref<RVRequestDelegate>(std::static_pointer_cast<TransferRequest>(shared_from_this())));
}

// The empty token names no lock of this request, so start() asks before it calls lock() on the
// same path.
bool TransferRequest::isLocked(const std::string& path)
{
    return HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(path, "");
}

// Holds one lock at a time. The path is kept with the token because removal needs both; a second
// call without unlock() between would lose the first pair.
void TransferRequest::lock(const std::string& path)
{
    m_lockPath = path;
    m_lockToken = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().addResourceLockItemForAbsolutePath(path);
}

void TransferRequest::unlock()
{
    // The empty token marks that no lock is held. This lets the end hooks and the destructor all
    // call unlock() without removing a lock twice.
    if (m_lockToken.empty())
        return;
    HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeResourceLockItemForAbsolutePath(m_lockPath,
                                                                                                           m_lockToken);
    m_lockToken.clear();
    m_lockPath.clear();
}

void TransferRequest::failAtStart(const ZVError& error)
{
    pf::Ref<TransferRequest> self = std::static_pointer_cast<TransferRequest>(shared_from_this());
    // The block holds a strong reference, so the request lives until the report even if its
    // creator lets go. An abort() in the meantime finds no inner request and just marks this one;
    // the block then sees the mark and ends without a report.
    pf::RunLoop::main().perform([self, error]() {
        if (self->isAborted())
            self->endSilently();
        else
            self->notifyDelegateThatRequestFailedWithError(error);
    });
}

// This is a deliberate reference cycle, needed because the inner request knows this one just
// weakly. It is broken when a final report or abort() moves m_self into a local variable, so call
// it only when one of these will follow.
void TransferRequest::retainSelf() { m_self = std::static_pointer_cast<TransferRequest>(shared_from_this()); }

void TransferRequest::releaseSelf() { m_self.reset(); }

void TransferRequest::cancel()
{
    // The own mark is set before the inner request is told. If the inner request then ends with a
    // transient error, the upload's innerFailed sees isCanceled() and does not send again.
    RVRequest::cancel();
    if (m_inner)
        m_inner->cancel();
}

void TransferRequest::abort()
{
    RVRequest::abort();
    // Without an inner request there is nothing to clean up here. A block waiting on the main
    // loop, from failAtStart or a move's start(), finds the abort mark and ends the request.
    if (!m_inner)
        return;
    // Both members are emptied first, and the locals keep the two objects alive to the end of this
    // function. Without the second local, dropping m_self could destroy this object before
    // innerAborted() and endSilently() have run.
    pf::Ref<RVRequest> inner = std::move(m_inner);
    pf::Ref<TransferRequest> keep = std::move(m_self);
    inner->abort();
    inner->terminate();
    innerAborted();
    endSilently();
}

void TransferRequest::terminate() { RVRequest::terminate(); }

void TransferRequest::takeReportOf(RVRequest& request)
{
    // Checks the sender and leaves m_inner in place: progress needs it to stay, and the final
    // reports move it out themselves.
    ZV_ASSERT(&request == m_inner.get(), "Concrete request is expected");
}

void TransferRequest::requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>&)
{
    takeReportOf(request);
    // The fraction is passed on unchanged, so it can fall back when an upload is sent again.
    notifyDelegateThatRequestProgressed(fraction);
}

void TransferRequest::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    takeReportOf(request);
    // The local reference keeps the inner request alive while the hook reads its response. The one
    // below does the same for this object, since the delegate may drop its own reference during
    // the report.
    pf::Ref<RVRequest> inner = std::move(m_inner);
    pf::Ref<TransferRequest> keep = std::move(m_self);
    innerCompleted(*inner);
}

void TransferRequest::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>&)
{
    takeReportOf(request);
    // The members must be emptied before the hook runs: an upload's innerFailed may store a new
    // inner request and retain itself again, and clearing them afterwards would throw that retry
    // away.
    pf::Ref<RVRequest> inner = std::move(m_inner);
    pf::Ref<TransferRequest> keep = std::move(m_self);
    innerFailed(error);
}

void TransferRequest::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    takeReportOf(request);
    pf::Ref<RVRequest> inner = std::move(m_inner);
    pf::Ref<TransferRequest> keep = std::move(m_self);
    innerCancelled();
}

void TransferRequest::innerFailed(const ZVError& error)
{
    // Unlocked before the report, so that a delegate starting another transfer of the same file
    // from its callback does not meet this request's lock.
    unlock();
    notifyDelegateThatRequestFailedWithError(error);
}

void TransferRequest::innerCancelled()
{
    unlock();
    notifyDelegateThatRequestCancelled();
}

void TransferRequest::innerAborted() { unlock(); }

// -- Uploads -----------------------------------------------------------------

CopyLocalItemToRemoteDirectoryRequest::CopyLocalItemToRemoteDirectoryRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> localItem,
    pf::Ref<RVRepositoryItem> remoteDirectory)
    : TransferRequest(delegate, info, std::move(localItem), std::move(remoteDirectory))
{
}

void CopyLocalItemToRemoteDirectoryRequest::start()
{
    ZV_ASSERT(m_item && m_destination && m_destination->repository(), "Both items are expected");
    const std::string& path = m_item->absolutePath();
    // Tested before anything is taken or retained, so this failure leaves nothing to undo.
    if (isLocked(path))
    {
        failAtStart(ZVLockErrorExtension::lockErrorOnFile(m_item->displayName()));
        return;
    }
    lock(path);
    m_retryCount = 0;
    // Retained before sending, since the inner request's weak reference would not keep this one
    // alive to receive the report. The lock taken above stays in place across repeated sends.
    retainSelf();
    sendRequest();
}

// Serves the first send and the repeats alike, and replaces m_inner with a new request. A subclass
// changes just this call and inherits the locking and retrying.
void CopyLocalItemToRemoteDirectoryRequest::sendRequest()
{
    m_inner = m_destination->repository()->requestAddFileAtPath(m_item->absolutePath(), m_destination,
                                                                m_item->baseFilename(), m_item->fileUTI(), weakSelf(),
                                                                nullptr);
}

void CopyLocalItemToRemoteDirectoryRequest::terminate()
{
    TransferRequest::terminate();
    m_retryCount = 0;
}

void CopyLocalItemToRemoteDirectoryRequest::innerCompleted(RVRequest& inner)
{
    unlock();
    // The response is copied before the report because the delegate may read it from within the
    // callback.
    setResponse(inner.response());
    m_retryCount = 0;
    notifyDelegateThatRequestSucceeded();
}

void CopyLocalItemToRemoteDirectoryRequest::innerFailed(const ZVError& error)
{
    const bool transient = RVIsTransientUploadError(error);
    // The count is of repeats, not sends. With transient errors throughout, it goes from 0 to 1
    // for the second send and to 2 for the third; the third failure finds 2 < 2 false and is
    // reported. A cancelled request is not sent again, whatever the error.
    if (transient && !isCanceled() && m_retryCount < 2)
    {
        ++m_retryCount;
        // requestFailed has already taken m_self out, so the next send needs a new one. The file
        // stays locked, as unlock() is reached just through the base innerFailed below.
        retainSelf();
        sendRequest();
        return;
    }
    m_retryCount = 0;
    TransferRequest::innerFailed(error);
}

void CopyLocalItemToRemoteDirectoryRequest::innerCancelled()
{
    m_retryCount = 0;
    TransferRequest::innerCancelled();
}

void CopyLocalItemToRemoteDirectoryRequest::innerAborted()
{
    m_retryCount = 0;
    TransferRequest::innerAborted();
}

CopyLocalItemReplacingRemoteItemRequest::CopyLocalItemReplacingRemoteItemRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> localItem,
    pf::Ref<RVRepositoryItem> remoteItem)
    : CopyLocalItemToRemoteDirectoryRequest(delegate, info, std::move(localItem), std::move(remoteItem))
{
}

void CopyLocalItemReplacingRemoteItemRequest::sendRequest()
{
    // m_destination is here the remote item to be replaced, not a folder, so no file name is
    // passed.
    m_inner = m_destination->repository()->requestReplaceItem(m_destination, m_item->absolutePath(),
                                                              m_item->fileUTI(), weakSelf(), nullptr);
}

// -- Downloads ---------------------------------------------------------------

CopyRemoteItemToLocalDirectoryRequest::CopyRemoteItemToLocalDirectoryRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> remoteItem,
    pf::Ref<RVRepositoryItem> localDirectory)
    : TransferRequest(delegate, info, std::move(remoteItem), std::move(localDirectory))
{
}

// Sets m_tempFilePath, m_destinationPath and m_partFd on success. On failure no file has been
// created, so start() can report the error without cleaning up.
bool CopyRemoteItemToLocalDirectoryRequest::preparePaths(ZVError& error)
{
    const std::string folder = m_destination->absolutePath();
    const std::string name = transferPlainFileName(*m_item);
    if (name.empty())
    {
        error = ZVLockErrorExtension::invalidFileNameError(m_item->displayName());
        return false;
    }
    // What a download killed midway left here goes first.
    part_files::removeStalePartFiles(folder);
    // An empty file, held while the download runs, reserves the temporary
    // name.
    std::string temp;
    int fd = -1;
    // This is the error reported when no temporary path can be made at the first try, before any
    // system call has set a code.
    int code = ENAMETOOLONG;
    // Up to eight names are tried. A name that is already taken (EEXIST) leads to another try; a
    // different error, such as a folder without write permission, ends the loop at once.
    for (int tries = 0; tries < 8 && fd < 0; ++tries)
    {
        temp = createTempFilePathFromName(hiddenPartName(name), folder);
        if (temp.empty())
            break;
        fd = part_files::createLockedPartFile(temp, O_WRONLY, 0644);
        code = fd < 0 ? errno : 0;
        if (fd < 0 && code != EEXIST)
            break;
    }
    if (fd < 0)
    {
        error = transferPosixError(code);
        return false;
    }
    // The descriptor stays open while the download runs, because closing it gives up the writer's
    // lock on the part file.
    m_partFd = fd;
    m_tempFilePath = temp;
    m_destinationPath = folder + "/" + name;
    return true;
}

void CopyRemoteItemToLocalDirectoryRequest::start()
{
    ZV_ASSERT(m_item && m_destination && m_item->repository(), "Both items are expected");
    ZVError error;
    if (!preparePaths(error))
    {
        failAtStart(error);
        return;
    }
    // The lock that matters is the one on the final path, where other clients see the file; the
    // temporary file is private to this request.
    if (isLocked(m_destinationPath))
    {
        // The reserved name is given back: nothing is left behind.
        removeTempFile();
        failAtStart(ZVLockErrorExtension::lockErrorOnFile(m_item->displayName()));
        return;
    }
    lock(m_destinationPath);
    retainSelf();
    // The inner request writes to the temporary path, so an unfinished download does not appear
    // under the item's name.
    m_inner = m_item->repository()->requestDownloadItem(m_item, m_tempFilePath, weakSelf(), nullptr);
}

// Closes the descriptor if it is still open; the file itself is not removed here.
CopyRemoteItemToLocalDirectoryRequest::~CopyRemoteItemToLocalDirectoryRequest() { releasePartFile(); }

void CopyRemoteItemToLocalDirectoryRequest::removeTempFile()
{
    // The name is removed before the descriptor is closed, so the part file does not stand in the
    // folder without its writer's lock. A file that does not exist makes unlink fail, which is
    // ignored.
    if (!m_tempFilePath.empty())
        ::unlink(m_tempFilePath.c_str());
    releasePartFile();
}

void CopyRemoteItemToLocalDirectoryRequest::releasePartFile()
{
    if (m_partFd >= 0)
        ::close(m_partFd);
    // The value -1 marks the descriptor as closed. Without it, the destructor's later call could
    // close an unrelated file that had been given the same number.
    m_partFd = -1;
}

void CopyRemoteItemToLocalDirectoryRequest::failWith(const ZVError& error)
{
    removeTempFile();
    unlock();
    notifyDelegateThatRequestFailedWithError(error);
}

void CopyRemoteItemToLocalDirectoryRequest::innerCompleted(RVRequest&)
{
    // The inner request can report success without a file at the path; that is treated as an
    // internal error rather than left to the rename.
    if (!transferPathExists(m_tempFilePath))
    {
        failWith(ZVError::internalError());
        return;
    }
    // The free variant of the name; taken without replacing a file that
    // appeared meanwhile.
    std::string target;
    // Starting with EEXIST lets the loop run its first round. Each round asks for a free name
    // again, since another file may have taken the last one; after 100 such collisions EEXIST is
    // reported.
    int code = EEXIST;
    for (int tries = 0; tries < 100 && code == EEXIST; ++tries)
    {
        target = getUniquePath(m_destinationPath);
        code = transferRenameNoReplace(m_tempFilePath, target);
    }
    if (code != 0)
    {
        failWith(transferPosixError(code));
        return;
    }
    // Let go after the rename, so the writer's lock covers the file until it has its final name.
    releasePartFile();
    // Looked up by the name actually taken, which differs from the item's own name when that one
    // was in use.
    pf::Ref<RVRepositoryItem> placed =
        transferLocalItemAt(m_destination->repository(), transferJoinURI(m_destination->itemURI(), transferLastComponent(target)));
    if (!placed)
    {
        // Nothing to name: the file stays where it is, reported as failed.
        unlock();
        notifyDelegateThatRequestFailedWithError(ZVError::internalError());
        return;
    }
    setResponse(placed);
    unlock();
    notifyDelegateThatRequestSucceeded();
}

// Replaces the base hook, which would unlock and report but leave the partial file behind.
void CopyRemoteItemToLocalDirectoryRequest::innerFailed(const ZVError& error) { failWith(error); }

void CopyRemoteItemToLocalDirectoryRequest::innerCancelled()
{
    removeTempFile();
    unlock();
    notifyDelegateThatRequestCancelled();
}

void CopyRemoteItemToLocalDirectoryRequest::innerAborted()
{
    removeTempFile();
    unlock();
}

CopyRemoteItemReplacingLocalItemRequest::CopyRemoteItemReplacingLocalItemRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> remoteItem,
    pf::Ref<RVRepositoryItem> localItem)
    : CopyRemoteItemToLocalDirectoryRequest(delegate, info, std::move(remoteItem), std::move(localItem))
{
}

bool CopyRemoteItemReplacingLocalItemRequest::preparePaths(ZVError& error)
{
    // m_destination is the item to be replaced, so the working folder is its parent. A temporary
    // file there is in the same folder as the target, and one rename can put it in place.
    const std::string folder = transferParentFolder(m_destination->absolutePath());
    const std::string name = transferPlainFileName(*m_item);
    if (name.empty())
    {
        error = ZVLockErrorExtension::invalidFileNameError(m_item->displayName());
        return false;
    }
    if (!folder.empty())
        part_files::removeStalePartFiles(folder);
    const std::string temp = createTempFilePathFromName(hiddenPartName(name), folder);
    if (folder.empty() || temp.empty())
    {
        error = transferPosixError(ENAMETOOLONG);
        return false;
    }
    // Just the path is chosen here and no file is created, so m_partFd stays -1 and
    // releasePartFile() has nothing to close.
    m_tempFilePath = temp;
    // The copy takes the place of the item itself, under its stored name:
    // the same name in another Unicode form is that item, not a new one
    // beside it.
    m_destinationPath = m_destination->absolutePath();
    return true;
}

void CopyRemoteItemReplacingLocalItemRequest::innerCompleted(RVRequest&)
{
    if (!transferPathExists(m_tempFilePath))
    {
        failWith(ZVError::internalError());
        return;
    }
    // One rename over the old file: it stays whole when the rename fails.
    if (::rename(m_tempFilePath.c_str(), m_destinationPath.c_str()) != 0)
    {
        failWith(transferPosixError(errno));
        return;
    }
    // The item's own URI gives the folder and the stored path gives the name: "/docs/./old.txt" is
    // reduced to "/docs/old.txt", its parent is "/docs", and joining "old.txt" gives
    // "/docs/old.txt".
    const std::string uri = m_destination->itemURI();
    pf::Ref<RVRepositoryItem> placed = transferLocalItemAt(
        m_destination->repository(), transferJoinURI(transferParentFolder(transferStandardizedURI(uri)), transferLastComponent(m_destinationPath)));
    unlock();
    if (!placed)
    {
        notifyDelegateThatRequestFailedWithError(ZVError::internalError());
        return;
    }
    setResponse(placed);
    notifyDelegateThatRequestSucceeded();
}

// -- Moves -------------------------------------------------------------------

MoveLocalItemToLocalDirectoryRequest::MoveLocalItemToLocalDirectoryRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> localItem,
    pf::Ref<RVRepositoryItem> localDirectory)
    : TransferRequest(delegate, info, std::move(localItem), std::move(localDirectory))
{
}

void MoveLocalItemToLocalDirectoryRequest::start()
{
    ZV_ASSERT(m_item && m_destination, "Both items are expected");
    pf::Ref<MoveLocalItemToLocalDirectoryRequest> self =
        std::static_pointer_cast<MoveLocalItemToLocalDirectoryRequest>(shared_from_this());
    // The block's strong reference keeps the request alive, so retainSelf() is not needed.
    // cancel() and abort() called before the block runs just leave marks, which run() reads.
    pf::RunLoop::main().perform([self]() { self->run(); });
}

void MoveLocalItemToLocalDirectoryRequest::run()
{
    // Abort is tested before cancel, so a request that was both cancelled and aborted ends without
    // a report.
    if (isAborted())
    {
        endSilently();
        return;
    }
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    if (isLocked(m_item->absolutePath()))
    {
        notifyDelegateThatRequestFailedWithError(ZVLockErrorExtension::lockErrorOnFile(m_item->displayName()));
        return;
    }
    ZVError error;
    if (!move(error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    notifyDelegateThatRequestSucceeded();
}

bool MoveLocalItemToLocalDirectoryRequest::move(ZVError& error)
{
    const std::string name = transferPlainFileName(*m_item);
    if (name.empty())
    {
        error = ZVLockErrorExtension::invalidFileNameError(m_item->displayName());
        return false;
    }
    const std::string target = m_destination->absolutePath() + "/" + name;
    // A taken name is an error here, not a reason to look for a free variant as a download does:
    // moving "x.txt" into a folder that has an "x.txt" fails with EEXIST and leaves both files as
    // they were.
    if (const int code = transferRenameNoReplace(m_item->absolutePath(), target))
    {
        error = transferPosixError(code);
        return false;
    }
    pf::Ref<RVRepositoryItem> placed = transferLocalItemAt(m_destination->repository(), transferJoinURI(m_destination->itemURI(), name));
    // The rename has already happened at this point, so on this failure the file is at its new
    // place.
    if (!placed)
    {
        error = ZVError::internalError();
        return false;
    }
    setResponse(placed);
    return true;
}

MoveLocalItemReplacingLocalItemRequest::MoveLocalItemReplacingLocalItemRequest(
    const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> localItem,
    pf::Ref<RVRepositoryItem> localItem2)
    : MoveLocalItemToLocalDirectoryRequest(delegate, info, std::move(localItem), std::move(localItem2))
{
}

bool MoveLocalItemReplacingLocalItemRequest::move(ZVError& error)
{
    // run() has tested the lock on the source; replacing also changes the destination, so that
    // file is tested too.
    if (isLocked(m_destination->absolutePath()))
    {
        error = ZVLockErrorExtension::lockErrorOnFile(m_destination->displayName());
        return false;
    }
    // One rename over the old file: it stays whole when the move fails.
    if (::rename(m_item->absolutePath().c_str(), m_destination->absolutePath().c_str()) != 0)
    {
        error = transferPosixError(errno);
        return false;
    }
    // The moved file takes the destination's name, not its own: "new.txt" moved over "old.txt" is
    // found as "old.txt". The destination's URI therefore still names the result.
    pf::Ref<RVRepositoryItem> placed =
        transferLocalItemAt(m_destination->repository(), transferStandardizedURI(m_destination->itemURI()));
    if (!placed)
    {
        error = ZVError::internalError();
        return false;
    }
    setResponse(placed);
    return true;
}
