#include "apps/shell/custody/CopyFilesCustodian.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/custody/TransferRequests.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <algorithm>
#include <set>

const char* const CopyFilesRequestInfo::kDestinationContentContext = "RequestDestinationContentContext";
const char* const CopyFilesRequestInfo::kCopyFileContext = "RequestCopyFileContextKey";
const char16_t* const CopyFilesCustodian::kConflictedDirectoryContext = u"ConflictedDirectoryContext";
const char16_t* const CopyFilesCustodian::kSimpleNameConflictContext = u"SimpleNameConflictContext";
const char16_t* const CopyFilesCustodian::kMultipleReplacementsAlertContext = u"MultipleReplacementsAlertContext";

namespace {

std::u16string copyText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

// The text with its "%@" filled.
std::u16string copyWithName(std::u16string text, const std::u16string& name)
{
    const size_t at = text.find(u"%@");
    if (at != std::u16string::npos)
        text.replace(at, 2, name);
    return text;
}

std::u16string copyWithNumber(std::u16string text, int number)
{
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos)
        text.replace(at, 2, shell_text::utf16(std::to_string(number)));
    return text;
}

bool copySameItem(const RVRepositoryItem& a, const RVRepositoryItem& b)
{
    return &a == &b || (a.repository() == b.repository() && a.itemURI() == b.itemURI());
}

} // namespace

void UniqueFilterItemsByFileName(std::vector<pf::Ref<RVRepositoryItem>>& items)
{
    std::vector<pf::Ref<RVRepositoryItem>> kept;
    std::set<std::u16string> names;
    kept.reserve(items.size());
    for (const auto& item : items)
    {
        if (!item)
            continue;
        if (names.insert(item->baseFilename()).second)
        {
            kept.push_back(item);
            continue;
        }
        // Same name: kept only when it is the very item already kept.
        const auto first = std::find_if(kept.begin(), kept.end(),
                                        [&](const auto& k) { return k->baseFilename() == item->baseFilename(); });
        if (first != kept.end() && copySameItem(**first, *item))
            kept.push_back(item);
    }
    items = std::move(kept);
}

CopyFilesCustodian::CopyFilesCustodian(Items itemsToCopy) : m_itemsToCopy(std::move(itemsToCopy))
{
    m_itemsToCopy.erase(std::remove(m_itemsToCopy.begin(), m_itemsToCopy.end(), nullptr), m_itemsToCopy.end());
}

CopyFilesCustodian::~CopyFilesCustodian()
{
    if (m_currentRequest)
        m_currentRequest->terminate();
    m_currentRequest.reset();
    if (m_currentAlert)
        m_currentAlert->setDelegate(pf::Weak<pf::AlertViewDelegate>());
    endBackgroundTask();
}

float CopyFilesCustodian::percentComplete() const
{
    if (m_totalBytesToCopy == 0)
        return 1.0f;
    return float(double(m_bytesFromCopiedFiles + m_bytesFromFileBeingCopied) / double(m_totalBytesToCopy));
}

std::u16string CopyFilesCustodian::verbForTransfer(const RVRepositoryItem& item, const RVRepositoryItem& destination)
{
    if (item.isLocalItem())
        return copyText(destination.isLocalItem() ? u"Moving" : u"Uploading");
    if (destination.isLocalItem())
        return copyText(u"Downloading");
    return copyText(item.repository() == destination.repository() ? u"Moving" : u"Copying");
}

bool CopyFilesCustodian::beginCopyOperation()
{
    m_bytesFromCopiedFiles = 0;
    m_bytesFromFileBeingCopied = 0;
    if (!m_destination || !m_destination->repository() || m_itemsToCopy.empty())
        return false;
    pf::Ref<pf::Object> keep = shared_from_this();
    m_isCancelled = false;
    m_isFinished = false;
    m_isCopyingOperation = m_itemsToCopy.front()->repository() != m_destination->repository();
    beginBackgroundTask();
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianDidBeginCopyOperation(*this);
    auto info = pf::make<CopyFilesRequestInfo>();
    info->context = CopyFilesRequestInfo::kDestinationContentContext;
    m_currentRequest = m_destination->repository()->requestContentsOfDirectory(
        m_destination, pf::Ref<RVRequestDelegate>(std::static_pointer_cast<CopyFilesCustodian>(keep)), info);
    return true;
}

const CopyFilesRequestInfo& CopyFilesCustodian::checkedInfo(RVRequest& request, const pf::Ref<pf::Object>& info) const
{
    ZV_ASSERT(&request == m_currentRequest.get(), "Concrete request expected");
    const auto* requestInfo = dynamic_cast<const CopyFilesRequestInfo*>(info.get());
    ZV_ASSERT(requestInfo, "Dictionary info expected");
    ZV_ASSERT(requestInfo->context == CopyFilesRequestInfo::kDestinationContentContext ||
                  requestInfo->context == CopyFilesRequestInfo::kCopyFileContext,
              "Unexpected request context");
    return *requestInfo;
}

void CopyFilesCustodian::requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info)
{
    const CopyFilesRequestInfo& i = checkedInfo(request, info);
    if (i.context != CopyFilesRequestInfo::kCopyFileContext || !i.itemBeingCopied)
        return;
    const double f = std::clamp(double(fraction), 0.0, 1.0);
    m_bytesFromFileBeingCopied = uint64_t(double(i.itemBeingCopied->fileSize()) * f);
    sendProgress();
}

void CopyFilesCustodian::sendProgress()
{
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianCopyOperationProgressed(*this, percentComplete());
}

void CopyFilesCustodian::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<pf::Object> infoKeep = info;
    const CopyFilesRequestInfo& i = checkedInfo(request, info);
    pf::Ref<RVRequest> done = std::move(m_currentRequest);
    if (i.context == CopyFilesRequestInfo::kDestinationContentContext)
    {
        m_contentsAtDestination = request.repositoryItemListResponse();
        if (m_contentsAtDestination.empty())
            startCopyingFiles();
        else
            findClashes();
        return;
    }
    pf::Ref<RVRepositoryItem> dstItem = request.repositoryItemResponse();
    ZV_ASSERT(dstItem && !dstItem->parentItemURI().empty(), "Destination repository item should have valid parent URI");
    m_bytesFromCopiedFiles += i.itemBeingCopied->fileSize();
    m_bytesFromFileBeingCopied = 0;
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianDidCopyItem(*this, i.itemBeingCopied, m_destination, i.isReplacing, dstItem);
    sendProgress();
    copyNextFile();
}

void CopyFilesCustodian::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<pf::Object> infoKeep = info;
    const CopyFilesRequestInfo& i = checkedInfo(request, info);
    pf::Ref<RVRequest> done = std::move(m_currentRequest);
    pf::Ref<RVRepositoryItem> item =
        i.context == CopyFilesRequestInfo::kDestinationContentContext ? nullptr : i.itemBeingCopied;
    ZVError reported = error;
    if (error.code == 513)
        reported = ZVError::errorWithDomain(
            error.domain, error.code, copyText(u"Permission Denied"),
            copyWithName(copyText(u"Operation with \"%@\" folder is not permitted"), m_destination->displayName()));
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianFailedToCopyItem(*this, item, reported);
}

void CopyFilesCustodian::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    checkedInfo(request, info);
    m_currentRequest.reset();
}

void CopyFilesCustodian::findClashes()
{
    std::set<std::u16string> names;
    for (const auto& item : m_contentsAtDestination)
        names.insert(item->searchFileName());
    m_uniqueConflictedItems.clear();
    for (const auto& item : m_itemsToCopy)
        if (names.count(item->searchFileName()))
            m_uniqueConflictedItems.push_back(item);
    UniqueFilterItemsByFileName(m_uniqueConflictedItems);
    if (!m_uniqueConflictedItems.empty())
        endBackgroundTask();
    askAboutNextClash();
}

void CopyFilesCustodian::askAboutNextClash()
{
    if (m_isCancelled)
        return;
    if (m_uniqueConflictedItems.empty())
    {
        startCopyingFiles();
        return;
    }
    pf::Ref<RVRepositoryItem> item = m_uniqueConflictedItems.back();
    m_uniqueConflictedItems.pop_back();
    const std::u16string name = item->searchFileName();
    const bool folder = std::any_of(m_contentsAtDestination.begin(), m_contentsAtDestination.end(),
                                    [&](const auto& d) { return d->isDirectory() && d->searchFileName() == name; });
    if (folder)
        showAlert(kConflictedDirectoryContext, copyText(u"Cannot Overwrite Folders"),
                  copyWithName(copyText(u"The item named %@ cannot replace a folder with the same name. Continue without "
                                    u"copying this item or Stop without copying anything."),
                           item->displayName()),
                  {copyText(u"Continue")}, item);
    else if (!m_destination->isLocalItem() && !item->isLocalItem())
        showAlert(kSimpleNameConflictContext, copyText(u"Duplicate Name"),
                  copyWithName(copyText(u"A file with the name %@ already exists."), item->displayName()),
                  {copyText(u"Continue")}, item);
    else
        showAlert(kSimpleNameConflictContext, copyText(u"Duplicate Name"),
                  copyWithName(copyText(u"A file with the name %@ already exists. Continue without copying this item, "
                                    u"Replace the existing item, or Stop without copying anything?"),
                           item->displayName()),
                  {copyText(u"Continue"), copyText(u"Replace")}, item);
}

void CopyFilesCustodian::showAlert(const std::u16string& context, const std::u16string& title,
                                   const std::u16string& message, const std::vector<std::u16string>& others,
                                   const pf::Ref<RVRepositoryItem>& item)
{
    auto self = std::static_pointer_cast<CopyFilesCustodian>(shared_from_this());
    const std::u16string cancel =
        context == kMultipleReplacementsAlertContext ? copyText(u"OK") : copyText(u"Stop");
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(self), cancel, others);
    alert->setContext(context);
    m_currentAlert = alert;
    m_alertItem = item;
    // One line for the shell's log, as every alert of the shell.
    std::string line = "alert: \"" + shell_text::utf8(title) + "\" \"" + shell_text::utf8(message) + "\" buttons";
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(alert->buttonTitleAtIndex(i)) + "\"";
    line += " context " + shell_text::utf8(context);
    ShellLog::line(line);
    alert->show();
}

pf::Ref<RVRepositoryItem> CopyFilesCustodian::itemOfAlert(const ZVAlertView&) const { return m_alertItem; }

void CopyFilesCustodian::alertViewClickedButtonAtIndex(pf::AlertView& alertView, int index)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    auto* alert = dynamic_cast<ZVAlertView*>(&alertView);
    if (!alert || alert != m_currentAlert.get())
        return;
    const std::u16string context = alert->context();
    pf::Ref<RVRepositoryItem> item = m_alertItem;
    pf::Ref<ZVAlertView> answered = std::move(m_currentAlert);
    m_alertItem.reset();
    if (context == kMultipleReplacementsAlertContext)
    {
        copyNextFile();
        return;
    }
    if (index == 0)
    {
        cancelCopyOperation();
        return;
    }
    if (context == kConflictedDirectoryContext)
    {
        m_itemsToCopy.erase(std::remove(m_itemsToCopy.begin(), m_itemsToCopy.end(), item), m_itemsToCopy.end());
    }
    else if (index == 1)
    {
        const std::u16string name = item->searchFileName();
        m_itemsToCopy.erase(std::remove_if(m_itemsToCopy.begin(), m_itemsToCopy.end(),
                                           [&](const auto& i) { return i->searchFileName() == name; }),
                            m_itemsToCopy.end());
    }
    else if (index == 2)
    {
        const auto at = std::find(m_itemsToCopy.begin(), m_itemsToCopy.end(), item);
        if (at != m_itemsToCopy.end())
        {
            m_itemsToCopy.erase(at);
            m_itemsToReplace.push_back(item);
        }
    }
    askAboutNextClash();
}

void CopyFilesCustodian::startCopyingFiles()
{
    beginBackgroundTask();
    m_bytesFromCopiedFiles = 0;
    m_totalBytesToCopy = 0;
    for (const auto& item : m_itemsToCopy)
        m_totalBytesToCopy += item->fileSize();
    for (const auto& item : m_itemsToReplace)
        m_totalBytesToCopy += item->fileSize();
    m_numberOfItemsToCopy = int(m_itemsToCopy.size() + m_itemsToReplace.size());
    m_numberOfItemsCopiedSoFar = 0;
    copyNextFile();
}

void CopyFilesCustodian::copyNextFile()
{
    if (m_isCancelled || m_isPaused || m_isFinished)
        return;
    if (!m_itemsToCopy.empty())
    {
        m_bytesFromFileBeingCopied = 0;
        pf::Ref<RVRepositoryItem> item = m_itemsToCopy.back();
        m_itemsToCopy.pop_back();
        copyItemToDestination(item);
        return;
    }
    if (!m_itemsToReplace.empty())
    {
        pf::Ref<RVRepositoryItem> item = m_itemsToReplace.back();
        m_itemsToReplace.pop_back();
        const std::u16string name = item->searchFileName();
        Items same;
        for (const auto& d : m_contentsAtDestination)
            if (d->searchFileName() == name)
                same.push_back(d);
        if (same.size() == 1)
            copyItemReplacing(item, same.front());
        else
            showAlert(kMultipleReplacementsAlertContext, copyText(u"Replace with Multiple Destinations"),
                      copyWithName(copyText(u"The item named %@ could replace any of several items with the same name in "
                                        u"the desination.  This item will not be copied to the destination."),
                               item->displayName()),
                      {}, item);
        return;
    }
    // Nothing left: finished, once (a continue after it has nothing to do).
    m_isFinished = true;
    pf::Weak<pf::Object> weak = shared_from_this();
    pf::RunLoop::main().perform([weak]() {
        if (auto self = weak.lock())
            static_cast<CopyFilesCustodian&>(*self).finishCopyOperation();
    });
}

void CopyFilesCustodian::finishCopyOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianFinishedCopyOperation(*this);
    endBackgroundTask();
}

void CopyFilesCustodian::willCopyItem(const pf::Ref<RVRepositoryItem>& item)
{
    m_description.clear();
    const std::u16string verb = verbForTransfer(*item, *m_destination);
    if (m_numberOfItemsToCopy == 1)
        m_description = copyWithName(copyText(u"%@ File"), verb);
    else
        m_description = copyWithNumber(
            copyWithNumber(copyWithName(copyText(u"%@ %d of %d files"), verb), m_numberOfItemsCopiedSoFar + 1),
            m_numberOfItemsToCopy);
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianWillCopyItem(*this, item, m_destination);
}

void CopyFilesCustodian::copyItemToDestination(const pf::Ref<RVRepositoryItem>& item)
{
    transfer(item, m_destination, false);
}

void CopyFilesCustodian::copyItemReplacing(const pf::Ref<RVRepositoryItem>& item,
                                           const pf::Ref<RVRepositoryItem>& destinationItem)
{
    transfer(item, destinationItem, true);
}

void CopyFilesCustodian::transfer(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& target,
                                  bool replacing)
{
    ZV_ASSERT(item && target, "Both items are expected");
    pf::Ref<pf::Object> keep = shared_from_this();
    willCopyItem(item);
    ++m_numberOfItemsCopiedSoFar;
    auto info = pf::make<CopyFilesRequestInfo>();
    info->context = CopyFilesRequestInfo::kCopyFileContext;
    info->itemBeingCopied = item;
    info->isReplacing = replacing;
    pf::Ref<RVRequestDelegate> self(std::static_pointer_cast<CopyFilesCustodian>(keep));
    pf::Ref<TransferRequest> request;
    const bool localItem = item->isLocalItem(), localTarget = target->isLocalItem();
    if (localItem && localTarget)
        request = replacing ? pf::Ref<TransferRequest>(pf::make<MoveLocalItemReplacingLocalItemRequest>(self, info, item, target))
                            : pf::make<MoveLocalItemToLocalDirectoryRequest>(self, info, item, target);
    else if (localItem)
        request = replacing ? pf::Ref<TransferRequest>(pf::make<CopyLocalItemReplacingRemoteItemRequest>(self, info, item, target))
                            : pf::make<CopyLocalItemToRemoteDirectoryRequest>(self, info, item, target);
    else if (localTarget)
        request = replacing ? pf::Ref<TransferRequest>(pf::make<CopyRemoteItemReplacingLocalItemRequest>(self, info, item, target))
                            : pf::make<CopyRemoteItemToLocalDirectoryRequest>(self, info, item, target);
    if (request)
    {
        m_currentRequest = request;
        request->start();
        return;
    }
    ZV_ASSERT(!replacing, "We don't support remote to remote replace yet");
    RVRepository* repository = item->repository();
    m_currentRequest = repository == target->repository()
                           ? repository->requestMoveItem(item, target, self, info)
                           : repository->requestCopyItem(item, target, self, info);
}

void CopyFilesCustodian::pauseCopyOperation() { m_isPaused = true; }

void CopyFilesCustodian::resumeCopyOperation()
{
    m_isPaused = false;
    if (!m_currentRequest && !m_currentAlert)
        copyNextFile();
}

void CopyFilesCustodian::continueCopyOperation()
{
    if (!m_currentRequest && !m_currentAlert)
        copyNextFile();
}

void CopyFilesCustodian::cancelCopyOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    m_isCancelled = true;
    if (m_currentRequest)
        m_currentRequest->cancel();
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianCancelledCopyOperation(*this);
    endBackgroundTask();
}

void CopyFilesCustodian::abortCopyOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    m_isCancelled = true;
    if (m_currentRequest)
    {
        m_currentRequest->abort();
        m_currentRequest->terminate();
    }
    m_currentRequest.reset();
    if (auto d = m_delegate.lock())
        d->copyFilesCustodianCancelledCopyOperation(*this);
    endBackgroundTask();
}

void CopyFilesCustodian::externCancelCopyOperation()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<ZVAlertView> alert = m_currentAlert;
    if (!alert)
    {
        cancelCopyOperation();
        return;
    }
    alert->dismissWithClickedButtonIndex(0, true);
    if (alert->context() == kMultipleReplacementsAlertContext)
    {
        m_currentAlert.reset();
        m_alertItem.reset();
        cancelCopyOperation();
    }
    else
        alertViewClickedButtonAtIndex(*alert, 0);
    if (m_currentRequest)
        m_currentRequest->cancel();
}

void CopyFilesCustodian::beginBackgroundTask()
{
    if (m_bgTask != pf::Application::kInvalidBackgroundTask)
        return;
    pf::Weak<pf::Object> weak = shared_from_this();
    m_bgTask = pf::Application::shared().beginBackgroundTaskWithExpirationHandler([weak]() {
        if (auto self = weak.lock())
            static_cast<CopyFilesCustodian&>(*self).abortCopyOperation();
    });
}

void CopyFilesCustodian::endBackgroundTask()
{
    if (m_bgTask == pf::Application::kInvalidBackgroundTask)
        return;
    pf::Application::shared().endBackgroundTask(m_bgTask);
    m_bgTask = pf::Application::kInvalidBackgroundTask;
}
