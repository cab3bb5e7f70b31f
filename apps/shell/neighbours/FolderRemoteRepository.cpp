/*
 * Answers storage requests out of a local folder the way a distant service would. Each download,
 * add, move or copy puts its arguments in a record and hands scheduleRun a work function, which
 * runs later, looks its items up afresh and either succeeds or leaves an error for the delegate.
 * Searches do not go through scheduleRun: the folder is walked during the call and searchStep then
 * hands out the batches one at a time. Both paths copy m_behaviour when the request is made, so
 * later changes to the settings touch only later requests.
 */
#include "apps/shell/neighbours/FolderRemoteRepository.h"

#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/foundation/Utf.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The served folder's own errors, as a service reports them.
ZVError serviceError(int64_t code, const char16_t* description)
{
    // The codes used below: 2 for a name already taken, 3 for a request refused as invalid, 4 for
    // disk work that failed.
    return ZVError::errorWithDomain("RVRepositoryErrorDomain", code, std::u16string(description), std::nullopt);
}

std::string childURI(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash: "/" and "a.xls" give "/a.xls", while "/A" and "a.xls" give
    // "/A/a.xls".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string lastURIComponent(const std::string& uri)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
    return uri.substr(uri.rfind('/') + 1);
}

// Copies a file's bytes to a new file beside the destination, renamed over
// it when complete.
bool copyFileBeside(const std::string& from, const std::string& to)
{
    // The source is opened first, so a missing one fails before anything is written beside the
    // destination.
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const bool ok = ORX::saveBeside(to, [in](FILE* out) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                return false;
        // fread gives 0 both at the end of the file and on a read error. Without this test a
        // source that broke off half way would count as a complete copy.
        return !std::ferror(in);
    });
    std::fclose(in);
    return ok;
}

} // namespace

void FolderRemoteRepository::scheduleRun(const pf::Ref<RVLocalRepositoryRequest>& record, Work work)
{
    // Copied before the count goes down, so the request that uses up the last failure still fails
    // itself. With a count of 2, the first request leaves 1, the second leaves 0 and clears the
    // flag for the third, and both copies say fail. A negative count is never lowered and fails
    // until cleared.
    const Behaviour behaviour = m_behaviour;
    if (m_behaviour.fail && m_behaviour.failuresLeft > 0 && --m_behaviour.failuresLeft == 0)
        m_behaviour.fail = false;
    auto finish = [record, behaviour, work = std::move(work)]() {
        // Abort is looked at before cancel: a request that is both ends silently instead of
        // reporting the cancellation.
        if (record->isAborted())
        {
            record->endSilently();
            return;
        }
        if (record->isCanceled())
        {
            record->notifyDelegateThatRequestCancelled();
            return;
        }
        // With beginsAtOnce the earlier step has already reported the beginning, and a second
        // report here would double it.
        if (!behaviour.beginsAtOnce)
            record->notifyDelegateThatRequestBegan();
        for (float step : behaviour.progress)
            record->notifyDelegateThatRequestProgressed(step);
        // A set failure comes after the progress steps and before the work, so a failing request
        // leaves the folder as it was.
        if (behaviour.fail)
        {
            record->notifyDelegateThatRequestFailedWithError(behaviour.error);
            return;
        }
        ZVError error;
        // The work returns false only after the error is filled in, since that error is what the
        // delegate receives.
        if (work(*record, error))
            record->notifyDelegateThatRequestSucceeded();
        else
            record->notifyDelegateThatRequestFailedWithError(error);
    };
    if (!behaviour.beginsAtOnce)
    {
        scheduleStep(std::move(finish), behaviour.delay);
        return;
    }
    // Two steps: this one reports the beginning, and the rest follows after the delay. The lambda
    // is mutable because it moves finish onward, which is possible only once.
    scheduleStep([this, record, finish = std::move(finish), delay = behaviour.delay]() mutable {
        // The request may have been stopped before its first step. finish makes the same tests
        // again for a stop during the delay.
        if (record->isAborted())
        {
            record->endSilently();
            return;
        }
        if (record->isCanceled())
        {
            record->notifyDelegateThatRequestCancelled();
            return;
        }
        record->notifyDelegateThatRequestBegan();
        // Without a delay the rest runs in this same step, with no further turn between beginning
        // and end.
        if (delay <= 0)
            finish();
        else
            scheduleStep(std::move(finish), delay);
    });
}

pf::Ref<RVRepositoryItem> FolderRemoteRepository::listedItem(const ListedItem& entry) const
{
    // The item takes a non-const repository, while listing is a const operation.
    auto* self = const_cast<FolderRemoteRepository*>(this);
    RVLocalRepositoryItem::FileAttributes attributes;
    std::string uti;
    // A listed name whose backing item is gone is still listed, with default attributes and an
    // empty type.
    if (pf::Ref<RVRepositoryItem> backing = itemAtRelativePath(entry.itemURI, nullptr))
    {
        attributes.size = backing->fileSize();
        attributes.creationDate = backing->fileCreationDate();
        attributes.modificationDate = backing->fileModificationDate();
        uti = backing->fileUTI();
    }
    // The item shows the listed name but carries the backing item's URI, so requests on it reach
    // the real file whatever the name looks like.
    return pf::make<RVLocalRepositoryItem>(self, entry.itemURI, entry.displayName, attributes, uti, std::string(),
                                           false);
}

void FolderRemoteRepository::addListedItems(const std::string& folderURI, RVRepositoryItemList& list) const
{
    // Added after whatever the list already holds, with no test for duplicates, so a listed name
    // can stand beside a real item of the same name.
    for (const ListedItem& entry : m_listedItems)
        if (entry.folderURI == folderURI)
            list.items.push_back(listedItem(entry));
}

pf::Ref<RVRequest> FolderRemoteRepository::requestDownloadItem(const pf::Ref<RVRepositoryItem>& item,
                                                               const std::string& localPath, const Delegate& d,
                                                               const Info& info)
{
    auto record = pf::make<RVRelativePathRequest>(this, d, info);
    // Only the URI is kept. The item is looked up again when the work runs, so a file removed
    // during the delay makes the download fail.
    record->relativePath = item ? item->itemURI() : std::string();
    scheduleRun(record, [this, localPath](RVLocalRepositoryRequest& r, ZVError& error) {
        const std::string uri = static_cast<RVRelativePathRequest&>(r).relativePath;
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now)
            return false;
        if (now->isDirectory())
        {
            error = serviceError(3, u"A folder cannot be downloaded.");
            return false;
        }
        // An empty localPath skips the copy and the request still succeeds with the item as its
        // response.
        if (!localPath.empty() && !copyFileBeside(absolutePathOfItem(now->itemURI()), localPath))
        {
            error = serviceError(4, u"The file could not be written.");
            return false;
        }
        r.setResponse(now);
        return true;
    });
    return record;
}

pf::Ref<RVRequest> FolderRemoteRepository::requestAddFileAtPath(const std::string& path,
                                                                const pf::Ref<RVRepositoryItem>& folder,
                                                                const std::u16string& name, const std::string& type,
                                                                const Delegate& d, const Info& info)
{
    auto record = pf::make<RVCopyLocalItemRequest>(this, d, info);
    record->sourcePath = path;
    // No folder, or one without a URI, leaves the destination empty.
    record->destinationRelativePath =
        folder && !folder->itemURI().empty() ? childURI(folder->itemURI(), zvplatform::utf::Utf16ToUtf8(name)) : "";
    record->documentUTI = type;
    // The name must be a single component: "a/b" would land in a subfolder, ".." would name the
    // parent, and a NUL would end the path early in the system's calls. It is judged here but
    // refused only in the work, so the caller hears of it through the delegate like any other
    // failure.
    const bool plain = !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string::npos &&
                       name.find(u'\0') == std::u16string::npos;
    scheduleRun(record, [this, plain](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& copy = static_cast<RVCopyLocalItemRequest&>(r);
        if (!plain || absolutePathOfItem(copy.destinationRelativePath).empty())
        {
            error = serviceError(3, u"The name is not valid.");
            return false;
        }
        // Tested when the work runs, so a file that took the name during the delay is seen as
        // well.
        if (itemAtRelativePath(copy.destinationRelativePath, nullptr))
        {
            error = serviceError(2, u"An item with that name already exists.");
            return false;
        }
        return copyIn(copy, error);
    });
    return record;
}

pf::Ref<RVRequest> FolderRemoteRepository::requestMoveItem(const pf::Ref<RVRepositoryItem>& item,
                                                           const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                           const Info& info)
{
    auto record = pf::make<RVRepositoryItemRequest>(this, d, info);
    record->repositoryItem = item;
    // The target folder's URI is fixed at the call, while the item's own URI is read when the work
    // runs.
    const std::string folderURI = folder ? folder->itemURI() : std::string();
    scheduleRun(record, [this, folderURI](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& move = static_cast<RVRepositoryItemRequest&>(r);
        const std::string uri = move.repositoryItem ? move.repositoryItem->itemURI() : std::string();
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now || !itemAtRelativePath(folderURI, &error))
            return false;
        // Both sides get a slash so that only whole components match. Moving "/A" to "/A/B"
        // compares "/A/" with the start of "/A/B/" and is refused; moving it to "/AB" compares
        // with "/AB" and goes on. The root is tested by itself because its "//" would not match
        // the folders below it.
        if (uri == "/" || (folderURI + "/").compare(0, uri.size() + 1, uri + "/") == 0)
        {
            error = serviceError(3, u"A folder cannot go inside itself.");
            return false;
        }
        const std::string target = childURI(folderURI, lastURIComponent(now->itemURI()));
        // Moving an item to the folder it is already in ends here too, as it finds itself under
        // the target name.
        if (itemAtRelativePath(target, nullptr))
        {
            error = serviceError(2, u"An item with that name already exists.");
            return false;
        }
        if (!moveRepositoryItem(*now, folderURI, nullptr))
        {
            error = serviceError(4, u"The item could not be moved.");
            return false;
        }
        // Looked up at the new place, so the response carries the new URI and not the one the
        // request was sent with.
        r.setResponse(itemAtRelativePath(target, nullptr));
        return true;
    });
    return record;
}

pf::Ref<RVRequest> FolderRemoteRepository::requestCopyItem(const pf::Ref<RVRepositoryItem>& item,
                                                           const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                           const Info& info)
{
    auto record = pf::make<RVRepositoryItemRequest>(this, d, info);
    record->repositoryItem = item;
    const std::string folderURI = folder ? folder->itemURI() : std::string();
    // A copy into another served folder (another service) lands there.
    RVLocalRepository* into = folder ? dynamic_cast<RVLocalRepository*>(folder->repository()) : nullptr;
    // A folder whose repository is not of the local kind, or no folder at all, falls back to this
    // repository.
    if (!into)
        into = this;
    scheduleRun(record, [this, into, folderURI](RVLocalRepositoryRequest& r, ZVError& error) {
        auto& copy = static_cast<RVRepositoryItemRequest&>(r);
        const std::string uri = copy.repositoryItem ? copy.repositoryItem->itemURI() : std::string();
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now || !into->itemAtRelativePath(folderURI, &error))
            return false;
        // The URI comparison has a meaning only within one repository: "/A" here and "/A/B" in
        // another service are unrelated folders, so it is made only when into is this. The root is
        // refused in both cases, having no last component to name the copy.
        if (uri == "/" || (into == this && (folderURI + "/").compare(0, uri.size() + 1, uri + "/") == 0))
        {
            error = serviceError(3, u"A folder cannot go inside itself.");
            return false;
        }
        const std::string target = childURI(folderURI, lastURIComponent(now->itemURI()));
        const std::string targetPath = into->absolutePathOfItem(target);
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link whose target is gone still counts as
        // a taken name. An empty path means that the repository gave no place for the target, and
        // the same error answers it.
        if (targetPath.empty() || fs::exists(fs::symlink_status(targetPath, ec)))
        {
            error = serviceError(2, u"An item with that name already exists.");
            return false;
        }
        // Links inside a folder are copied as links, never followed.
        fs::copy(absolutePathOfItem(now->itemURI()), targetPath,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec)
        {
            error = serviceError(4, u"The item could not be copied.");
            return false;
        }
        // Looked up in the receiving repository, so the response belongs to the service that now
        // holds the copy.
        r.setResponse(into->itemAtRelativePath(target, nullptr));
        return true;
    });
    return record;
}

// ---------------------------------------------------------------------------
// Searching

void FolderRemoteRepository::searchFolder(const std::string& path, const std::string& uri, int depth,
                                          const RVLocalSearchRequest& rule, Batches& batches) const
{
    // A folder that cannot be read simply adds no names, and the search goes on with the others.
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the batches come in the same order every time.
    // The order is by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    std::vector<pf::Ref<RVRepositoryItem>> found;
    std::vector<std::string> folders;
    for (const std::string& name : names)
    {
        // Names with a leading dot are left out, folders included, so nothing below a hidden
        // folder is found.
        if (name.empty() || name[0] == '.')
            continue;
        // Links are never followed, nor found.
        const fs::file_status st = fs::symlink_status(path + "/" + name, ec);
        // An entry that vanished since the names were read is passed over.
        if (ec)
            continue;
        if (fs::is_directory(st))
            folders.push_back(name);
        else if (fs::is_regular_file(st) && rule.fileNameMatches(RVUtf16(name)))
            if (pf::Ref<RVRepositoryItem> item = itemAtRelativePath(childURI(uri, name), nullptr))
                found.push_back(std::move(item));
    }
    // Folders without a match give no batch and so cost no delay. A folder's own matches go in
    // before those of its subfolders: with a.xls in the root and b.xls in "/B", the batches are
    // a.xls, then b.xls.
    if (!found.empty())
        batches.push_back(std::move(found));
    // A folder at the greatest depth has had its files searched by now; only its subfolders are
    // left out.
    if (depth >= RVLocalSearchRequest::kMaxDepth)
        return;
    for (const std::string& name : folders)
        searchFolder(path + "/" + name, childURI(uri, name), depth + 1, rule, batches);
}

void FolderRemoteRepository::searchStep(std::weak_ptr<const bool> alive, pf::Ref<RVRequest> request,
                                        std::shared_ptr<Batches> batches, size_t next, Behaviour behaviour)
{
    // The lambda holds the request and the batches, but not the repository, of which it has only
    // the weak token. Being static, this method touches no member, so a delegate may drop the
    // repository during a notice and the next step then does nothing.
    pf::RunLoop::main().performAfter(behaviour.delay, [alive, request, batches, next, behaviour] {
        if (alive.expired() || request->hasEnded())
            return;
        if (request->isAborted())
        {
            request->endSilently();
            return;
        }
        if (request->isCanceled())
        {
            request->notifyDelegateThatRequestCancelled();
            return;
        }
        // One step for each batch and one more for the end: two batches use next = 0 and 1, and
        // the step with next = 2 reports success. With a delay of 1 second the end comes after
        // about 3.
        if (next < batches->size())
        {
            request->notifyDelegateThatRequestFoundNewItems((*batches)[next]);
            searchStep(alive, request, batches, next + 1, behaviour);
        }
        else if (behaviour.fail)
            request->notifyDelegateThatRequestFailedWithError(behaviour.error);
        else
            request->notifyDelegateThatRequestSucceeded();
    });
}

pf::Ref<RVRequest> FolderRemoteRepository::requestSearchForKeywordsInName(const std::u16string& keywords,
                                                                          const Delegate& d, const Info& info)
{
    // Failures are counted as in scheduleRun, and this request uses up one of them.
    const Behaviour behaviour = m_behaviour;
    if (m_behaviour.fail && m_behaviour.failuresLeft > 0 && --m_behaviour.failuresLeft == 0)
        m_behaviour.fail = false;
    auto request = pf::make<RVLocalRepositoryRequest>(this, d, info);
    // The local search's rule of names, without its thread.
    const auto rule = pf::make<RVLocalSearchRequest>(this, nullptr, nullptr, keywords);
    auto batches = std::make_shared<Batches>();
    // The walk is finished before this call returns, so files added later are not found. A request
    // set to fail gets no batches, and its first step reports the error.
    if (!behaviour.fail)
        searchFolder(rootFolder(), "/", 0, *rule, *batches);
    searchStep(lifeToken(), request, batches, 0, behaviour);
    return request;
}
