#include "apps/shell/neighbours/RVRepository.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfRunLoop.h"

#include <sys/stat.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

const char* const RVFolderRepository::kErrorDomain = "RVRepositoryErrorDomain";

namespace {

namespace fs = std::filesystem;

ZVError repositoryError(int64_t code, const char16_t* description)
{
    return ZVError::errorWithDomain(RVFolderRepository::kErrorDomain, code, std::u16string(description), std::nullopt);
}

// A name a folder can hold: not empty, ".", ".." and without "/" or NUL.
bool validName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string joinURI(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Copies a file's bytes to a new file beside the destination, renamed over
// it when complete.
bool copyInto(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const bool ok = ORX::saveBeside(to, [in](FILE* out) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                return false;
        return !std::ferror(in);
    });
    std::fclose(in);
    return ok;
}

} // namespace

std::u16string RVRepositoryItem::baseFilename() const
{
    std::u16string name = m_displayName;
    std::replace(name.begin(), name.end(), u'/', u':');
    return name;
}

std::u16string RVRepositoryItem::searchFileName() const
{
    const std::u16string base = baseFilename();
    if (!m_local)
        return base;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc)
        return base;
    icu::UnicodeString composed =
        nfc->normalize(icu::UnicodeString(base.data(), int32_t(base.size())), status);
    if (U_FAILURE(status))
        return base;
    return std::u16string(composed.getBuffer(), composed.getBuffer() + composed.length());
}

std::string RVRepositoryItem::parentItemURI() const
{
    if (m_uri == "/" || m_uri.empty())
        return std::string();
    const size_t slash = m_uri.rfind('/');
    return slash == 0 ? "/" : m_uri.substr(0, slash);
}

RVFolderRepository::RVFolderRepository(std::string repositoryID, std::string rootFolder, bool local)
    : m_id(std::move(repositoryID)), m_root(std::move(rootFolder)), m_local(local)
{
}

std::string RVFolderRepository::pathOf(const std::string& uri) const
{
    if (uri.empty() || uri[0] != '/' || uri.find('\0') != std::string::npos || m_root.empty())
        return std::string();
    if (uri == "/")
        return m_root;
    std::stringstream parts(uri.substr(1));
    std::string part;
    while (std::getline(parts, part, '/'))
        if (!validName(part))
            return std::string();
    if (uri.back() == '/')
        return std::string();
    return m_root + uri;
}

std::string RVFolderRepository::absolutePathOfItem(const std::string& uri) const
{
    return pathOf(uri);
}

pf::Ref<RVRepositoryItem> RVFolderRepository::itemAtRelativePath(const std::string& uri, ZVError* error) const
{
    const std::string path = pathOf(uri);
    if (path.empty())
    {
        if (error)
            *error = repositoryError(3, u"The item's address is not valid.");
        return nullptr;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
    {
        if (error)
            *error = repositoryError(1, u"The item does not exist.");
        return nullptr;
    }
    auto item = pf::make<RVRepositoryItem>();
    item->m_repository = const_cast<RVFolderRepository*>(this);
    item->m_uri = uri;
    item->m_path = m_local ? path : std::string();
    item->m_local = m_local;
    item->m_directory = S_ISDIR(st.st_mode);
    const std::string name = uri == "/" ? m_id : uri.substr(uri.rfind('/') + 1);
    item->m_displayName = shell_text::utf16(name);
    if (item->m_directory)
        item->m_uti = kUTTypeFolder;
    else
    {
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        if (types.customTypes().empty())
            types.setupUniversalTypes();
        const size_t dot = name.rfind('.');
        std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        for (char& c : ext)
            c = char(tolower(static_cast<unsigned char>(c)));
        item->m_uti = types.preferredTypeForTag(ext, kUTTagClassFilenameExtension);
    }
    item->m_size = item->m_directory ? 0 : uint64_t(st.st_size);
    item->m_created = double(st.st_ctim.tv_sec);
    item->m_modified = double(st.st_mtim.tv_sec);
    return item;
}

pf::Ref<RVRepositoryItem> RVFolderRepository::listedItem(const ListedItem& entry) const
{
    auto item = pf::make<RVRepositoryItem>();
    if (pf::Ref<RVRepositoryItem> backing = itemAtRelativePath(entry.itemURI, nullptr))
        *item = *backing;
    else
    {
        item->m_repository = const_cast<RVFolderRepository*>(this);
        item->m_local = m_local;
    }
    item->m_uri = entry.itemURI;
    item->m_displayName = entry.displayName;
    return item;
}

pf::Ref<RVRepositoryItem> RVFolderRepository::itemAtURL(const std::string& fileURL) const
{
    const std::string scheme = "file://";
    if (fileURL.compare(0, scheme.size(), scheme) != 0)
        return nullptr;
    const std::string path = fileURL.substr(scheme.size());
    if (path == m_root)
        return itemAtRelativePath("/", nullptr);
    if (path.size() <= m_root.size() || path.compare(0, m_root.size(), m_root) != 0 || path[m_root.size()] != '/')
        return nullptr;
    return itemAtRelativePath(path.substr(m_root.size()), nullptr);
}

pf::Ref<RVRepositoryItem> RVFolderRepository::requestRootItemSyncReturningError(ZVError* error)
{
    return itemAtRelativePath("/", error);
}

pf::Ref<RVRequest> RVFolderRepository::start(const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info,
                                             Work work)
{
    auto request = pf::make<RVRequest>(d, info);
    const Behaviour behaviour = m_behaviour;
    if (m_behaviour.fail && m_behaviour.failuresLeft > 0 && --m_behaviour.failuresLeft == 0)
        m_behaviour.fail = false;
    auto run = [request, behaviour, work]() {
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
        request->notifyDelegateThatRequestBegan();
        for (float step : behaviour.progress)
            request->notifyDelegateThatRequestProgressed(step);
        if (behaviour.fail)
        {
            request->notifyDelegateThatRequestFailedWithError(behaviour.error);
            return;
        }
        ZVError error;
        if (work(*request, error))
            request->notifyDelegateThatRequestSucceeded();
        else
            request->notifyDelegateThatRequestFailedWithError(error);
    };
    if (behaviour.delay > 0)
        pf::RunLoop::main().performAfter(behaviour.delay, run);
    else
        pf::RunLoop::main().perform(run);
    return request;
}

pf::Ref<RVRequest> RVFolderRepository::requestDownloadItem(const pf::Ref<RVRepositoryItem>& item,
                                                           const std::string& targetPath,
                                                           const pf::Weak<RVRequestDelegate>& d,
                                                           const pf::Ref<pf::Object>& info)
{
    const std::string uri = item ? item->itemURI() : std::string();
    return start(d, info, [this, uri, targetPath](RVRequest& r, ZVError& error) {
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now)
            return false;
        if (now->isDirectory())
        {
            error = repositoryError(3, u"A folder cannot be downloaded.");
            return false;
        }
        if (!targetPath.empty() && !copyInto(pathOf(uri), targetPath))
        {
            error = repositoryError(4, u"The file could not be written.");
            return false;
        }
        r.setResponse(now);
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestAddFileAtPath(const std::string& path,
                                                            const pf::Ref<RVRepositoryItem>& folder,
                                                            const std::u16string& name, const std::string&,
                                                            const pf::Weak<RVRequestDelegate>& d,
                                                            const pf::Ref<pf::Object>& info)
{
    const std::string folderURI = folder ? folder->itemURI() : std::string();
    const std::string fileName = shell_text::utf8(name);
    return start(d, info, [this, path, folderURI, fileName](RVRequest& r, ZVError& error) {
        if (!validName(fileName) || pathOf(folderURI).empty())
        {
            error = repositoryError(3, u"The name is not valid.");
            return false;
        }
        const std::string uri = joinURI(folderURI, fileName);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(pathOf(uri), ec)))
        {
            error = repositoryError(2, u"An item with that name already exists.");
            return false;
        }
        if (!copyInto(path, pathOf(uri)))
        {
            error = repositoryError(4, u"The file could not be written.");
            return false;
        }
        r.setResponse(itemAtRelativePath(uri, nullptr));
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestReplaceItem(const pf::Ref<RVRepositoryItem>& item,
                                                          const std::string& path, const std::string&,
                                                          const pf::Weak<RVRequestDelegate>& d,
                                                          const pf::Ref<pf::Object>& info)
{
    const std::string uri = item ? item->itemURI() : std::string();
    return start(d, info, [this, uri, path](RVRequest& r, ZVError& error) {
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now)
            return false;
        if (now->isDirectory() || !copyInto(path, pathOf(uri)))
        {
            error = repositoryError(4, u"The file could not be written.");
            return false;
        }
        r.setResponse(itemAtRelativePath(uri, nullptr));
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                  const pf::Weak<RVRequestDelegate>& d,
                                                                  const pf::Ref<pf::Object>& info)
{
    const std::string uri = folder ? folder->itemURI() : std::string();
    return start(d, info, [this, uri](RVRequest& r, ZVError& error) {
        pf::Ref<RVRepositoryItem> now = itemAtRelativePath(uri, &error);
        if (!now)
            return false;
        if (!now->isDirectory())
        {
            error = repositoryError(3, u"The item is not a folder.");
            return false;
        }
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(pathOf(uri), ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        auto list = pf::make<RVRepositoryItemList>();
        for (const std::string& n : names)
            if (validName(n))
                if (auto child = itemAtRelativePath(joinURI(uri, n), nullptr))
                    list->items.push_back(child);
        for (const ListedItem& entry : m_listedItems)
            if (entry.folderURI == uri)
                list->items.push_back(listedItem(entry));
        r.setResponse(list);
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestMoveItem(const pf::Ref<RVRepositoryItem>& item,
                                                       const pf::Ref<RVRepositoryItem>& folder,
                                                       const pf::Weak<RVRequestDelegate>& d,
                                                       const pf::Ref<pf::Object>& info)
{
    const std::string uri = item ? item->itemURI() : std::string();
    const std::string folderURI = folder ? folder->itemURI() : std::string();
    return start(d, info, [this, uri, folderURI](RVRequest& r, ZVError& error) {
        if (!itemAtRelativePath(uri, &error) || !itemAtRelativePath(folderURI, &error))
            return false;
        const std::string target = joinURI(folderURI, uri.substr(uri.rfind('/') + 1));
        std::error_code ec;
        if (uri == "/" || (folderURI + "/").compare(0, uri.size() + 1, uri + "/") == 0)
        {
            error = repositoryError(3, u"A folder cannot go inside itself.");
            return false;
        }
        if (fs::exists(fs::symlink_status(pathOf(target), ec)))
        {
            error = repositoryError(2, u"An item with that name already exists.");
            return false;
        }
        fs::rename(pathOf(uri), pathOf(target), ec);
        if (ec)
        {
            error = repositoryError(4, u"The item could not be moved.");
            return false;
        }
        r.setResponse(itemAtRelativePath(target, nullptr));
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestCopyItem(const pf::Ref<RVRepositoryItem>& item,
                                                       const pf::Ref<RVRepositoryItem>& folder,
                                                       const pf::Weak<RVRequestDelegate>& d,
                                                       const pf::Ref<pf::Object>& info)
{
    const std::string uri = item ? item->itemURI() : std::string();
    const std::string folderURI = folder ? folder->itemURI() : std::string();
    // A copy into another served folder (another service) lands there.
    RVFolderRepository* into = folder ? dynamic_cast<RVFolderRepository*>(folder->repository()) : nullptr;
    if (!into)
        into = this;
    return start(d, info, [this, into, uri, folderURI](RVRequest& r, ZVError& error) {
        if (!itemAtRelativePath(uri, &error) || !into->itemAtRelativePath(folderURI, &error))
            return false;
        const std::string target = joinURI(folderURI, uri.substr(uri.rfind('/') + 1));
        std::error_code ec;
        if (uri == "/" || (into == this && (folderURI + "/").compare(0, uri.size() + 1, uri + "/") == 0))
        {
            error = repositoryError(3, u"A folder cannot go inside itself.");
            return false;
        }
        const std::string targetPath = into->absolutePathOfItem(target);
        if (targetPath.empty() || fs::exists(fs::symlink_status(targetPath, ec)))
        {
            error = repositoryError(2, u"An item with that name already exists.");
            return false;
        }
        fs::copy(pathOf(uri), targetPath, fs::copy_options::recursive, ec);
        if (ec)
        {
            error = repositoryError(4, u"The item could not be copied.");
            return false;
        }
        r.setResponse(into->itemAtRelativePath(target, nullptr));
        return true;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestItemAtURI(const std::string& uri, const pf::Weak<RVRequestDelegate>& d,
                                                        const pf::Ref<pf::Object>& info)
{
    return start(d, info, [this, uri](RVRequest& r, ZVError& error) {
        pf::Ref<RVRepositoryItem> item = itemAtRelativePath(uri, &error);
        r.setResponse(item);
        return item != nullptr;
    });
}

pf::Ref<RVRequest> RVFolderRepository::requestCreateDirectoryNamed(const std::u16string& name,
                                                                   const pf::Ref<RVRepositoryItem>& parent,
                                                                   const pf::Weak<RVRequestDelegate>& d,
                                                                   const pf::Ref<pf::Object>& info)
{
    const std::string folderURI = parent ? parent->itemURI() : std::string();
    const std::string folderName = shell_text::utf8(name);
    return start(d, info, [this, folderURI, folderName](RVRequest& r, ZVError& error) {
        if (!validName(folderName) || !itemAtRelativePath(folderURI, &error))
        {
            if (!validName(folderName))
                error = repositoryError(3, u"The name is not valid.");
            return false;
        }
        const std::string uri = joinURI(folderURI, folderName);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(pathOf(uri), ec)))
        {
            error = repositoryError(2, u"An item with that name already exists.");
            return false;
        }
        if (!fs::create_directory(pathOf(uri), ec) || ec)
        {
            error = repositoryError(4, u"The folder could not be made.");
            return false;
        }
        r.setResponse(itemAtRelativePath(uri, nullptr));
        return true;
    });
}
