/*
 * Ties one repository item to its working files on the device: a lock for a local file, a cached
 * copy for a remote one, an autosave file and a viewer-state attribute. The factories take the
 * lock and load the viewer state; release() gives both up once, at the latest from the destructor.
 * A save sends the autosave file through the repository of the target item or folder, and the
 * request's report then deletes the autosave, retries, or ends the save and tells the delegate.
 * Downloads run through a custodian whose reports are passed on to the same delegate.
 * restoreStateInformation() writes down what the restore factory needs to rebuild the warden or,
 * when the item is gone, to recover its autosave.
 */
#include "apps/shell/custody/DocumentWarden.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/WardenRestoreInfo.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "platform/store/PfBundle.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The info object of a save request: which kind of save reports.
class SaveContext : public pf::Object
{
public:
    explicit SaveContext(const char* name) : name(name) {}
    const std::string name;
};

// Without a resource bundle the key itself is returned, so the English text still shows.
std::u16string localized(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

// lstat does not follow links: a symbolic link counts as existing even when its target is gone. An
// empty path does not exist.
bool exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// A name from a display name that stays one path component: "/" reads ":"
// as in an item's base file name, NUL is dropped.
std::string oneComponent(const std::u16string& name)
{
    std::string out;
    // Going byte by byte is correct in UTF-8, where the bytes of "/" and NUL do not occur inside a
    // longer sequence. "a/b" gives "a:b".
    for (char c : shell_text::utf8(name))
    {
        if (c == '/')
            out += ':';
        else if (c != '\0')
            out += c;
    }
    // These three would name the folder itself, its parent or nothing. The prefix turns "" into
    // "_" and ".." into "_..", so the result is never empty.
    if (out.empty() || out == "." || out == "..")
        out = "_" + out;
    return out;
}

// The preferred file name extension of a type, without the dot. It can be empty, so callers test
// it before adding a dot.
std::string extensionOfType(const std::string& uti)
{
    if (uti.empty())
        return std::string();
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    // The shared type table is filled on first need; an empty list of custom types is the sign
    // that this has not happened yet.
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    return types.preferredTagForType(uti, kUTTagClassFilenameExtension);
}

// The name without its last extension ("a.b.xls" -> "a.b"; ".profile" and
// "Notes" stay).
std::string deletingExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// True for "a.xls"; false for ".profile", whose dot comes first, and for "a.", which has nothing
// after the dot.
bool hasExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot != 0 && dot + 1 < name.size();
}

// A path without a slash is returned whole; one that ends in a slash gives an empty string.
std::string lastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The two context names are compared by their text in isSaveReport(), which ignores a report that
// carries neither of them. A new kind of save needs its name added there too.
const char* const DocumentWarden::kSaveOperationContext = "kDocWardenSaveOperationContext";
const char* const DocumentWarden::kSaveAsOperationContext = "kDocWardenSaveAsOperationContext";
// Codes used in this domain here: -1 for a locked file, -3 for a save refused because it would
// overwrite a file of another type.
const char* const DocumentWarden::kFilesErrorDomain = "ZelvaneFilesErrorDomain";

ZVError DocumentWarden::lockError()
{
    return ZVError::errorWithDomain(kFilesErrorDomain, -1, localized(u"File Is Locked"),
                                    localized(u"This file is currently locked.  Please make sure that it is not "
                                              u"open on another device or computer."));
}

// -- Creation ------------------------------------------------------------------

pf::Ref<DocumentWarden> DocumentWarden::wardenWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item,
                                                                 ZVError* error)
{
    // No item gives no warden and leaves error untouched, so a null result does not by itself mean
    // that the file is locked.
    if (!item)
        return nullptr;
    auto warden = pf::make<DocumentWarden>(Key());
    warden->m_item = item;
    // Locks are taken for local files alone. For a remote item the path stays empty and the whole
    // lock step is skipped.
    const std::string path = item->isLocalItem() ? warden->pathToLocalFile() : std::string();
    if (!path.empty())
    {
        HTTPWebDavServerReceptionist& receptionist = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
        if (!receptionist.isItemLockedAtAbsolutePath(path, ""))
        {
            // Token and path are kept together because release() needs both to remove the lock.
            // The path is stored rather than worked out again, so the lock is removed under the
            // very path it was added for.
            warden->m_lockToken = receptionist.addResourceLockItemForAbsolutePath(path);
            warden->m_lockedPath = path;
        }
        else if (error)
        {
            *error = lockError();
            // No token was stored, so this does not touch the lock of the other holder; it marks
            // the warden released, which leaves the destructor nothing to do. With a null error
            // pointer this branch is not reached: the caller then gets a warden that holds no
            // lock.
            warden->release();
            return nullptr;
        }
    }
    warden->loadViewerStateData();
    return warden;
}

pf::Ref<DocumentWarden> DocumentWarden::wardenWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item,
                                                                 const std::string& saveFileName,
                                                                 const std::string& cacheFileName)
{
    // The null error pointer means that a locked file still gives a warden here, one without a
    // lock token.
    pf::Ref<DocumentWarden> warden = wardenWithRepositoryItem(item, nullptr);
    if (!warden)
        return nullptr;
    warden->keepSaveFileName(saveFileName);
    // A cache name makes sense for a remote item alone, since a local one is read in place. A name
    // that is not a single path component is dropped, and the item then counts as not yet
    // downloaded.
    if (!item->isLocalItem() && CacheManager::isSingleFileName(cacheFileName))
        warden->m_cacheFileName = cacheFileName;
    return warden;
}

pf::Ref<DocumentWarden> DocumentWarden::documentWardenWithFileListItem(const pf::Ref<RVRepositoryItem>& item,
                                                                       ZVError* error)
{
    return wardenWithRepositoryItem(item, error);
}

pf::Ref<DocumentWarden> DocumentWarden::documentWardenWithExternalURL(const std::string& fileURL)
{
    // Asked with an error pointer (a locked file gives none); the error
    // itself is dropped.
    ZVError dropped;
    RVLocalRepository& documents = RepositoriesManager::sharedRepositoriesManager().localRepository();
    // A URL that yields no item gives no warden either, through the null test in the factory.
    return wardenWithRepositoryItem(documents.itemAtURL(fileURL), &dropped);
}

pf::Ref<DocumentWarden> DocumentWarden::documentWardenForNewDocumentOfType(const std::string& uti,
                                                                           const pf::Ref<RVRepositoryItem>& folder)
{
    return NewDocumentWarden::wardenWithDocumentType(uti, folder);
}

pf::Ref<NewDocumentWarden> NewDocumentWarden::wardenWithDocumentType(const std::string& uti,
                                                                     const pf::Ref<RVRepositoryItem>& folder,
                                                                     const std::string& saveFileName)
{
    auto warden = pf::make<NewDocumentWarden>(Key());
    warden->m_documentUTI = uti;
    // A new document has no item of its own yet. It keeps the folder it was made for, and that
    // folder is what the restore information names.
    warden->m_parentDirectory = folder;
    warden->keepSaveFileName(saveFileName);
    return warden;
}

pf::Ref<RVRepositoryItem> DocumentWarden::repositoryItemFromRestoreInfo(const pf::Value& info)
{
    if (info.kind() != pf::Value::Kind::Dictionary)
        return nullptr;
    return WardenRestoreInfo::fromDictionary(info).repositoryItem();
}

pf::Ref<DocumentWarden> DocumentWarden::documentWardenWithRestoreStateInfo(const pf::Value& info)
{
    if (info.kind() != pf::Value::Kind::Dictionary)
        return nullptr;
    const WardenRestoreInfo restore = WardenRestoreInfo::fromDictionary(info);
    pf::Ref<RVRepositoryItem> item = restore.repositoryItem();
    // The repository or the item can no longer be found. The autosave may hold the user's last
    // changes, so it is recovered and announced before the restore is given up.
    if (!item)
    {
        recoverSaveFileFromRestoreStateInfo(info);
        return nullptr;
    }
    // For a new document the restored item is the parent folder, as restoreStateInformation()
    // wrote it, and so it must not be opened as a document.
    if (restore.isNewDocumentWarden)
        return NewDocumentWarden::wardenWithDocumentType(restore.newDocumentUTI, item, restore.saveFileName);
    pf::Ref<DocumentWarden> warden = wardenWithRepositoryItem(item, restore.saveFileName, restore.cacheFileName);
    // The stamp is carried over unchanged, so that the next restoreStateInformation() writes the
    // same one again.
    if (warden)
        warden->m_localFileStamp = restore.localFileStamp;
    return warden;
}

// Returns the name under which the autosave was kept, or an empty string when the information is
// no dictionary or nothing was recovered. The alert is shown only in the first case.
std::string DocumentWarden::recoverSaveFileFromRestoreStateInfo(const pf::Value& info)
{
    if (info.kind() != pf::Value::Kind::Dictionary)
        return std::string();
    const auto name = WardenRestoreInfo::fromDictionary(info).recoverSaveFile();
    if (!name)
        return std::string();
    std::u16string message = localized(u"The application quit while trying to return to a document you were "
                                       u"editing. That document has been saved on your device into a file named %@.");
    // The placeholder is replaced by hand, and only its first occurrence. A translation without it
    // is shown as it stands, without the file name.
    const size_t at = message.find(u"%@");
    if (at != std::u16string::npos)
        message.replace(at, 2, shell_text::utf16(*name));
    auto alert = pf::make<ZVAlertView>(localized(u"Could Not Restore Document"), message,
                                       pf::Weak<pf::AlertViewDelegate>(), localized(u"OK"),
                                       std::vector<std::u16string>());
    // One line for the shell's log, as every alert of the shell.
    std::string line = "alert: \"" + shell_text::utf8(alert->title()) + "\" \"" + shell_text::utf8(alert->message()) +
                       "\" buttons";
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        line += " \"" + shell_text::utf8(alert->buttonTitleAtIndex(i)) + "\"";
    ShellLog::line(line);
    alert->show();
    return *name;
}

DocumentWarden::~DocumentWarden()
{
    release();
}

void DocumentWarden::release()
{
    // Runs once. Later calls, the one from the destructor included, return here, so the lock is
    // not removed twice.
    if (m_released)
        return;
    // Set before the viewer state is cleared below: setViewerStateData() reads this flag and then
    // does not invent an autosave name for a warden on its way out.
    m_released = true;
    m_savedItem.reset();
    if (!m_lockToken.empty() && !m_lockedPath.empty())
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeResourceLockItemForAbsolutePath(
            m_lockedPath, m_lockToken);
    m_lockToken.clear();
    m_lockedPath.clear();
    // Removes the attribute from the file that holds it; the autosave file
    // itself stays.
    if (m_viewerStateData)
        setViewerStateData(nullptr);
    // The delegate is detached before the reference is dropped. A custodian that someone else
    // still holds would otherwise go on reporting to this warden.
    if (m_downloadCustodian)
        m_downloadCustodian->setDelegate({});
    m_downloadCustodian.reset();
    if (m_uploadRequest)
        m_uploadRequest->terminate();
    m_uploadRequest.reset();
    m_uploadBlock = nullptr;
    m_retryCount = 0;
    // The names and the item are cleared last, because clearing the viewer state above still works
    // out the file's path from them.
    m_saveFileName.clear();
    m_cacheFileName.clear();
    m_webViewFileName.clear();
    m_item.reset();
}

void DocumentWarden::endWithProcess()
{
    // Marking the warden released turns the later release() from the destructor into a no-op. The
    // lock entry, the viewer-state attribute and the file names therefore stay as they are, unlike
    // after release().
    m_released = true;
    if (m_downloadCustodian)
        m_downloadCustodian->setDelegate({});
    if (m_uploadRequest)
        m_uploadRequest->terminate();
    m_downloadCustodian.reset();
    m_uploadRequest.reset();
    m_uploadBlock = nullptr;
    m_delegate.reset();
}

void DocumentWarden::keepSaveFileName(const std::string& name)
{
    // The name is later joined to the autosave folder, so one that is not a single path component
    // is ignored and the current name stays.
    if (CacheManager::isSingleFileName(name))
        m_saveFileName = name;
}

// -- Queries -------------------------------------------------------------------

bool DocumentWarden::needsToDownloadFile() const
{
    // A remote item needs a download until a cache name is known. A failed download clears that
    // name, which makes this true again.
    return m_item && !m_item->isLocalItem() && m_cacheFileName.empty();
}

std::string DocumentWarden::documentUTI() const
{
    // The item is null after release(); this query and the two below then answer with an empty
    // string instead of dereferencing it.
    return m_item ? m_item->fileUTI() : std::string();
}

std::u16string DocumentWarden::documentName() const
{
    return m_item ? m_item->displayName() : std::u16string();
}

std::u16string DocumentWarden::baseDocumentName() const
{
    return m_item ? m_item->baseFilename() : std::u16string();
}

std::u16string NewDocumentWarden::documentName() const
{
    std::u16string name = localized(u"Untitled");
    const std::string extension = extensionOfType(m_documentUTI);
    if (!extension.empty())
        name += u"." + shell_text::utf16(extension);
    return name;
}

std::string DocumentWarden::savedUTI() const
{
    const std::string type = documentUTI();
    // An unknown type stays unknown, and since both sides are then empty, savesAsCopy() answers
    // false.
    if (type.empty())
        return type;
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    return types.savedTypeForType(type);
}

bool DocumentWarden::savesAsCopy() const
{
    return savedUTI() != documentUTI();
}

std::u16string DocumentWarden::copyFileName() const
{
    // The old extension is replaced, not added to: if the saved type's extension is "xls",
    // "list.csv" becomes "list.xls". Without a known extension the bare "list" is returned.
    std::string name = deletingExtension(shell_text::utf8(documentName()));
    const std::string extension = extensionOfType(savedUTI());
    if (!extension.empty())
        name += "." + extension;
    return shell_text::utf16(name);
}

std::string DocumentWarden::utiToSave() const
{
    // A type set for export wins over the type in which the document is normally saved.
    return m_exportUti.empty() ? savedUTI() : m_exportUti;
}

std::string DocumentWarden::pathToLocalFile() const
{
    if (!m_item)
        return std::string();
    // Three outcomes: a local item gives its path in place, a remote one with a cache name gives
    // the path in the cache folder, and a remote one not yet downloaded gives an empty string,
    // which callers take as "no file".
    if (m_item->isLocalItem())
    {
        if (auto* folder = dynamic_cast<RVLocalRepository*>(m_item->repository()))
            return folder->absolutePathOfItem(m_item->itemURI());
        return m_item->absolutePath();
    }
    if (m_cacheFileName.empty() || !CacheManager::isSingleFileName(m_cacheFileName))
        return std::string();
    return InterestingDirectories::cachedFilesFolderPath() + "/" + m_cacheFileName;
}

// -- Paths ---------------------------------------------------------------------

std::string DocumentWarden::tempFilenameForBaseFilename(const std::string& name)
{
    const std::string folder = InterestingDirectories::autoSaveFolderPath();
    if (folder.empty())
        return std::string();
    return createTempFilePathFromName(name, folder);
}

std::string DocumentWarden::pathToSaveFile()
{
    // Once a name exists, the path is rebuilt from the current folder and that name, so repeated
    // calls agree, also after a restore that brought back only the name.
    if (!m_saveFileName.empty())
        return InterestingDirectories::autoSaveFolderPath() + "/" + m_saveFileName;
    // A document saved in another type is autosaved in that type, under its
    // extension: the viewer reopens the autosave by it.
    std::string name = oneComponent(baseDocumentName());
    if (savesAsCopy())
    {
        const std::string extension = extensionOfType(savedUTI());
        if (!extension.empty())
            name = deletingExtension(name) + "." + extension;
    }
    const std::string path = tempFilenameForBaseFilename(name);
    if (path.empty())
        return path;
    // The name is kept from here on: saving, abandoning and the restore information all refer to
    // this same autosave. An empty path returned above leaves the name unset, and the next call
    // tries again.
    m_saveFileName = lastComponent(path);
    return path;
}

std::string DocumentWarden::pathToSaveFileWithUti(const std::string& uti)
{
    // Unlike pathToSaveFile(), the result is not remembered, so the caller must keep the path; the
    // document's own autosave name is left alone.
    std::string name = deletingExtension(oneComponent(baseDocumentName()));
    const std::string extension = extensionOfType(uti);
    if (!extension.empty())
        name += "." + extension;
    return tempFilenameForBaseFilename(name);
}

std::string DocumentWarden::pathForWebView()
{
    const std::string name = oneComponent(documentName());
    // A name that already has an extension tells the web view the type, so the local file can be
    // used directly; for a remote item not yet downloaded that path is empty.
    if (hasExtension(shell_text::utf8(documentName())))
        return pathToLocalFile();
    const std::string folder = InterestingDirectories::temporaryFolderPath();
    if (folder.empty())
        return std::string();
    // The temporary name is chosen once, so later calls return the path that the first one gave
    // out.
    if (!m_webViewFileName.empty())
        return folder + "/" + m_webViewFileName;
    // The type's extension is added to the bare name: "Notes" with the extension "txt" becomes
    // "Notes.txt". This method only names the path and does not put the document's content there.
    std::string named = name;
    const std::string extension = extensionOfType(documentUTI());
    if (!extension.empty())
        named += "." + extension;
    const std::string path = createTempFilePathFromName(named, folder);
    if (!path.empty())
        m_webViewFileName = lastComponent(path);
    return path;
}

bool DocumentWarden::saveFileExistsAtPath(const std::string& path)
{
    return exists(path);
}

bool DocumentWarden::saveFileExists()
{
    // Asking also fixes the autosave name if there was none yet, because pathToSaveFile() chooses
    // one.
    return saveFileExistsAtPath(pathToSaveFile());
}

bool DocumentWarden::abandonSaveFile()
{
    const std::string path = pathToSaveFile();
    // Nothing to delete counts as success; false means that the file is there and could not be
    // removed.
    if (!exists(path))
        return true;
    return ::unlink(path.c_str()) == 0;
}

// -- Viewer state ----------------------------------------------------------------

void DocumentWarden::setViewerStateData(const ViewerStateData& data)
{
    // This compares pointers, not bytes: equal content in another object is written again.
    if (data == m_viewerStateData)
        return;
    m_viewerStateData = data;
    std::string target;
    // The autosave path is asked for only once one is known or the warden
    // still lives: a released warden names no new autosave file.
    const std::string save = m_released && m_saveFileName.empty() ? std::string() : pathToSaveFile();
    // An existing autosave takes the attribute, as it holds the newer content; otherwise it goes
    // to the local or cached file. With neither, the state is kept in memory only.
    if (saveFileExistsAtPath(save))
        target = save;
    else
        target = pathToLocalFile();
    if (target.empty())
        return;
    const ZVFileAttributes attributes(target);
    // Null data removes the attribute instead of writing an empty one.
    if (data)
        attributes.setViewerStateData(*data);
    else
        attributes.setViewerStateData(std::nullopt);
}

void DocumentWarden::loadViewerStateData()
{
    const std::string path = pathToLocalFile();
    // With no local file there is nothing to read, and the state held in memory is left as it is.
    if (path.empty())
        return;
    // The attribute comes from the file system, which anyone may have
    // written: an oversized one is not read.
    const ssize_t size = ::getxattr(path.c_str(), ZVFileAttributes::kViewerSaveDataAttribute, nullptr, 0);
    // getxattr with a null buffer returns the size alone, and a negative value on failure, such as
    // a missing attribute. The sign is tested first, because -1 cast to size_t would be a huge
    // number.
    if (size <= 0 || size_t(size) > kMaxViewerStateSize)
    {
        m_viewerStateData.reset();
        return;
    }
    const auto data = ZVFileAttributes(path).viewerStateData();
    // The size is tested again on the bytes actually read, since the attribute can change between
    // the two calls.
    if (data && data->size() <= kMaxViewerStateSize)
        m_viewerStateData = std::make_shared<const std::vector<uint8_t>>(*data);
    else
        m_viewerStateData.reset();
}

// -- Download --------------------------------------------------------------------

void DocumentWarden::beginDownloading()
{
    if (!m_item || m_item->isLocalItem())
        return;
    // Starting again replaces a running custodian, whose late reports must not be mistaken for
    // those of the new one.
    if (m_downloadCustodian)
        m_downloadCustodian->setDelegate({});
    m_downloadCustodian = DownloadCustodian::downloadCustodianWithRepositoryItem(m_item);
    m_downloadCustodian->setDelegate(
        pf::Weak<DownloadCustodianDelegate>(std::static_pointer_cast<DocumentWarden>(shared_from_this())));
    // Hold the custodian: a copy found in the cache reports (and may end
    // the custody) before beginDownloading returns.
    const pf::Ref<DownloadCustodian> custodian = m_downloadCustodian;
    custodian->beginDownloading();
}

void DocumentWarden::cancelDownloading()
{
    if (m_downloadCustodian)
        m_downloadCustodian->cancelDownloading();
}

void DocumentWarden::abortDownloading()
{
    if (m_downloadCustodian)
        m_downloadCustodian->abortDownloading();
}

void DocumentWarden::downloadCustodianWillBeginDownload(DownloadCustodian&)
{
    // The delegate may drop the last outside reference to this warden while it handles the report.
    // The local reference keeps the object alive until the method returns; the other report
    // methods do the same. shared_from_this() needs the warden to be owned by a shared reference,
    // as the factories provide.
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenWillBeginDownload(*this); });
}

void DocumentWarden::downloadCustodianReceivedFilePercentage(DownloadCustodian&, float fraction)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenReceivedFilePercentage(*this, fraction); });
}

void DocumentWarden::downloadCustodianDownloadedRepositoryItem(DownloadCustodian& custodian,
                                                               const pf::Ref<RVRepositoryItem>& item,
                                                               const std::string& fileURL)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    // The copy's file name inside the cache folder.
    if (custodian.cacheItem() && CacheManager::isSingleFileName(custodian.cacheItem()->localFileName))
        m_cacheFileName = custodian.cacheItem()->localFileName;
    // Must follow the cache name: for a remote item pathToLocalFile() is empty until that name is
    // set, and no viewer state would be loaded.
    loadViewerStateData();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenDownloadedItem(*this, item, fileURL); });
    // The delegate may have started another download during the report. Only the custodian that
    // made this report is dropped, not a newer one.
    if (m_downloadCustodian.get() == &custodian)
    {
        m_downloadCustodian->setDelegate({});
        m_downloadCustodian.reset();
    }
}

void DocumentWarden::downloadCustodianFailedToDownloadItem(DownloadCustodian& custodian,
                                                           const pf::Ref<RVRepositoryItem>& item,
                                                           const ZVError& error)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (!m_cacheFileName.empty())
    {
        // The path is built from the cache name, so the file is deleted before the name is
        // cleared. Afterwards needsToDownloadFile() is true again for the remote item.
        const std::string path = pathToLocalFile();
        if (!path.empty())
            ::unlink(path.c_str());
        m_cacheFileName.clear();
    }
    pf::sendTo(m_delegate,
               [&](DocumentWardenDelegate& d) { d.documentWardenFailedToDownloadItem(*this, item, error); });
    if (m_downloadCustodian.get() == &custodian)
    {
        m_downloadCustodian->setDelegate({});
        m_downloadCustodian.reset();
    }
}

void DocumentWarden::downloadCustodianCancelledDownload(DownloadCustodian&)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenCancelledDownload(*this); });
}

// -- Save ------------------------------------------------------------------------

void DocumentWarden::saveDocumentToOriginalLocation()
{
    // Goes through the same check as any replacing save, so a document that saves in another type
    // fails here with code -3 and sends no request.
    saveDocumentReplacingItem(m_item);
}

void DocumentWarden::saveDocumentReplacingItem(const pf::Ref<RVRepositoryItem>& item)
{
    // A document saved in another type than its file's never replaces that
    // file (its saves go to a copy beside it): the save fails at once.
    if (item && item == m_item && savesAsCopy())
    {
        const pf::Ref<pf::Object> keep = shared_from_this();
        const ZVError error = ZVError::errorWithDomain(
            kFilesErrorDomain, -3, localized(u"File Not Saved"),
            localized(u"Files of this type are saved as a copy beside them, never over them."));
        pf::sendTo(m_delegate,
                   [&](DocumentWardenDelegate& d) { d.documentWardenFailedDocumentSaveWithError(*this, error); });
        return;
    }
    saveFileAtPath(pathToSaveFile(), item);
}

void DocumentWarden::saveDocumentInDirectory(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName)
{
    saveFileAtPath(pathToSaveFile(), folder, fileName);
}

void DocumentWarden::saveFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& item)
{
    // The type is fixed when the save starts and captured by the block, so a retry sends the same
    // type as the first try.
    const std::string type = utiToSave();
    const pf::Weak<DocumentWarden> weak = std::static_pointer_cast<DocumentWarden>(shared_from_this());
    static const pf::Ref<pf::Object> context = pf::make<SaveContext>(kSaveOperationContext);
    // The block is stored in the warden, so it holds the warden weakly. A strong reference would
    // form a cycle that keeps the warden, and its file lock, alive until the save ends.
    sendUploadRequestWithBlock([weak, path, item, type] {
        const pf::Ref<DocumentWarden> self = weak.lock();
        if (!self || !item || !item->repository())
            return;
        self->m_uploadRequest = item->repository()->requestReplaceItem(
            item, path, type, pf::Ref<RVRequestDelegate>(pf::Ref<RVRequestDelegate>(self)), context);
    });
}

void DocumentWarden::saveFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                    const std::u16string& fileName)
{
    const std::string type = utiToSave();
    const pf::Weak<DocumentWarden> weak = std::static_pointer_cast<DocumentWarden>(shared_from_this());
    static const pf::Ref<pf::Object> context = pf::make<SaveContext>(kSaveAsOperationContext);
    // Kept as a block so that a retry can send the same addition again with the same path, folder
    // and name.
    sendUploadRequestWithBlock([weak, path, folder, fileName, type] {
        const pf::Ref<DocumentWarden> self = weak.lock();
        if (!self || !folder || !folder->repository())
            return;
        self->m_uploadRequest = folder->repository()->requestAddFileAtPath(
            path, folder, fileName, type, pf::Ref<RVRequestDelegate>(pf::Ref<RVRequestDelegate>(self)), context);
    });
}

void DocumentWarden::sendUploadRequestWithBlock(std::function<void()> block)
{
    // A save started while another runs takes over: the older request no
    // longer reports here.
    if (m_uploadRequest)
        m_uploadRequest->terminate();
    m_uploadRequest.reset();
    // Each save starts with its full number of retries, whatever the previous one used up.
    m_retryCount = 0;
    m_uploadBlock = std::move(block);
    if (m_uploadBlock)
        m_uploadBlock();
}

bool DocumentWarden::isSaveReport(const RVRequest& request, const pf::Ref<pf::Object>& info) const
{
    const auto* context = dynamic_cast<const SaveContext*>(info.get());
    if (!context || (context->name != kSaveOperationContext && context->name != kSaveAsOperationContext))
        return false;
    // While no request is stored, a report with a save context is accepted, because a request may
    // report before the call that creates it has returned and been assigned. Once one is stored,
    // reports of other requests are ignored.
    return !m_uploadRequest || m_uploadRequest.get() == &request;
}

void DocumentWarden::endSave()
{
    m_uploadBlock = nullptr;
    m_retryCount = 0;
    m_uploadRequest.reset();
}

void DocumentWarden::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    if (!isSaveReport(request, info))
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    const std::string save = pathToSaveFile();
    // The stored content now matches the autosave, so the file is removed. Its name is kept, and
    // the next autosave uses the same path.
    if (!save.empty())
        ::unlink(save.c_str());
    if (m_item && !m_item->isLocalItem() && m_item->repository())
    {
        // The cached copy no longer matches what the service stores.
        CacheManager& cache = CacheManager::sharedCacheManager();
        // The entry is looked up with the dates and size still held by m_item, which describe the
        // file as it was before this save and so match the old copy.
        const auto entry = cache.cachedItemInContext(
            m_item->repository()->serviceID(), shell_text::utf8(m_item->baseFilename()), m_item->itemURI(),
            m_item->fileCreationDate(), m_item->fileModificationDate(), int64_t(m_item->fileSize()));
        if (entry)
        {
            cache.deleteCachedItem(entry);
            cache.storeCachedItem(entry);
        }
    }
    // Read before endSave(), which drops the warden's reference to the request.
    const pf::Ref<RVRepositoryItem> response = request.repositoryItemResponse();
    ZV_ASSERT(response || !request.response(), "RVRepositoryItem expected");
    m_savedItem = response;
    // The save is ended before the delegate hears of it. A delegate that starts the next save from
    // its report would otherwise have that save's block and request cleared.
    endSave();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenCompletedSave(*this); });
}

void DocumentWarden::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    if (!isSaveReport(request, info))
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    const bool retryable = RVIsTransientUploadError(error);
    // At most two retries: the counter goes from 0 to 1 to 2, so the third transient failure in a
    // row, like any other error at once, ends the save and reaches the delegate.
    if (retryable && m_retryCount < 2 && m_uploadBlock)
    {
        ++m_retryCount;
        // Emptied first, so that a report the new request makes before it is assigned still passes
        // isSaveReport().
        m_uploadRequest.reset();
        // A copy is run because a report arriving during the call can clear m_uploadBlock, which
        // would destroy the function while it executes.
        const std::function<void()> block = m_uploadBlock;
        block();
        return;
    }
    endSave();
    pf::sendTo(m_delegate,
               [&](DocumentWardenDelegate& d) { d.documentWardenFailedDocumentSaveWithError(*this, error); });
}

void DocumentWarden::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    if (!isSaveReport(request, info))
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    endSave();
    pf::sendTo(m_delegate, [&](DocumentWardenDelegate& d) { d.documentWardenCancelledDocumentSave(*this); });
}

void DocumentWarden::cancelSaveOperation()
{
    // Nothing is cleared here: the save ends when the request reports back through
    // requestCancelled(), which also tells the delegate.
    if (m_uploadRequest)
        m_uploadRequest->cancel();
}

void DocumentWarden::abortSaving()
{
    // The block goes first, so that a failure reported during abort() cannot start a retry. In
    // contrast to cancelling, the state is cleared here without waiting for a report.
    m_uploadBlock = nullptr;
    m_retryCount = 0;
    if (m_uploadRequest)
    {
        m_uploadRequest->abort();
        m_uploadRequest.reset();
    }
}

// -- Restore -----------------------------------------------------------------------

pf::Value DocumentWarden::restoreStateInformation()
{
    WardenRestoreInfo info;
    info.isNewDocumentWarden = isNewDocumentWarden();
    // A new document has no item, so its parent folder is named instead. The flag written above
    // tells the restore factory which of the two it reads.
    const pf::Ref<RVRepositoryItem>& named =
        isNewDocumentWarden() ? static_cast<NewDocumentWarden&>(*this).parentDirectory() : m_item;
    if (named && named->repository())
        info.repositoryID = named->repository()->repositoryID();
    if (named)
        info.itemURI = named->itemURI();
    if (isNewDocumentWarden())
        info.newDocumentUTI = documentUTI();
    // Called for its effect: it chooses an autosave name if there is none yet, so that the name
    // written below is the one later autosaves use.
    pathToSaveFile();
    // Only the bare names are written, not paths; the folders are looked up again when the warden
    // is restored.
    info.saveFileName = m_saveFileName;
    info.cacheFileName = m_cacheFileName;
    info.localFileStamp = m_localFileStamp;
    return info.toDictionary();
}
