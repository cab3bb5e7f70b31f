/*
 * Turns the state a document warden leaves behind into a property dictionary and back, and acts on
 * it after a relaunch. toDictionary writes the fields under fixed keys; read unpacks archived
 * bytes, rejects a root that is no dictionary and hands the rest to fromDictionary, which replaces
 * values of a wrong kind with defaults. The restored fields then feed two separate steps:
 * repositoryItem looks up the repository and waits for the item, and recoverSaveFile moves the
 * autosave file among the user's documents. Failures in both come back as an empty result, without
 * a reason.
 */
#include "apps/shell/custody/WardenRestoreInfo.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u16string restoreText(const std::string& s)
{
    std::u16string out;
    // When the conversion reports failure, whatever it has written is dropped, so the result is
    // the whole text or nothing.
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

// A string value, or none for any other kind.
std::optional<std::string> stringEntry(const pf::Value& dictionary, const char16_t* key)
{
    const pf::Value& v = dictionary[key];
    if (v.kind() != pf::Value::Kind::String)
        return std::nullopt;
    return zvplatform::utf::Utf16ToUtf8(v.string());
}

std::string fileNameEntry(const pf::Value& dictionary, const char16_t* key)
{
    const auto name = stringEntry(dictionary, key);
    return name && CacheManager::isSingleFileName(*name) ? *name : std::string();
}

} // namespace

const char16_t* const WardenRestoreInfo::kIsNewDocumentWardenKey = u"kDocWardenRestore_IsNewDocumentWarden";
const char16_t* const WardenRestoreInfo::kRepositoryIDKey = u"DocWardenRestoreKey_RepositoryID";
const char16_t* const WardenRestoreInfo::kRepositoryItemURIKey = u"DocWardenRestore_RepositoryItemURI";
const char16_t* const WardenRestoreInfo::kNewDocumentUTIKey = u"DocWardenRestore_NewDocumentUTI";
const char16_t* const WardenRestoreInfo::kSaveFileNameKey = u"DocWardenRestore_SaveFileName";
const char16_t* const WardenRestoreInfo::kCacheFileNameKey = u"DocWardenRestore_CacheFileName";
const char16_t* const WardenRestoreInfo::kLocalFileStampKey = u"DocWardenRestore_LocalFileStamp";

pf::Value WardenRestoreInfo::toDictionary() const
{
    pf::Value::Dictionary d;
    d[kIsNewDocumentWardenKey] = pf::Value(isNewDocumentWarden);
    d[kRepositoryIDKey] = pf::Value(restoreText(repositoryID));
    d[kRepositoryItemURIKey] = pf::Value(restoreText(itemURI));
    // Optional entries are left out instead of written empty; fromDictionary gives an absent key
    // the same default, so nothing is lost on the way back.
    if (isNewDocumentWarden)
        d[kNewDocumentUTIKey] = pf::Value(restoreText(newDocumentUTI));
    if (!saveFileName.empty())
        d[kSaveFileNameKey] = pf::Value(restoreText(saveFileName));
    if (!cacheFileName.empty())
        d[kCacheFileNameKey] = pf::Value(restoreText(cacheFileName));
    if (localFileStamp)
        d[kLocalFileStampKey] = localFileStamp->toValue();
    return pf::Value(std::move(d));
}

WardenRestoreInfo WardenRestoreInfo::fromDictionary(const pf::Value& dictionary)
{
    WardenRestoreInfo info;
    if (dictionary.kind() != pf::Value::Kind::Dictionary)
        return info;
    const pf::Value& isNew = dictionary[kIsNewDocumentWardenKey];
    // A number is accepted besides a true Bool, while a string such as "1" reads as false because
    // its kind is checked before toBool is asked.
    info.isNewDocumentWarden = (isNew.kind() == pf::Value::Kind::Bool || isNew.kind() == pf::Value::Kind::Integer) &&
                               isNew.toBool();
    info.repositoryID = stringEntry(dictionary, kRepositoryIDKey).value_or(std::string());
    info.itemURI = stringEntry(dictionary, kRepositoryItemURIKey).value_or(std::string());
    info.newDocumentUTI = stringEntry(dictionary, kNewDocumentUTIKey).value_or(std::string());
    info.saveFileName = fileNameEntry(dictionary, kSaveFileNameKey);
    info.cacheFileName = fileNameEntry(dictionary, kCacheFileNameKey);
    info.localFileStamp = ZVFileStamp::fromValue(dictionary[kLocalFileStampKey]);
    return info;
}

std::optional<WardenRestoreInfo> WardenRestoreInfo::read(const uint8_t* data, size_t size)
{
    pf::Value root;
    try
    {
        root = pf::KeyedUnarchiver::unarchiveValue(std::vector<uint8_t>(data, data + size));
    }
    catch (...)
    {
        return std::nullopt;
    }
    // Checked here because fromDictionary answers a non-dictionary with default fields, which a
    // caller could not tell from real but empty information.
    if (root.kind() != pf::Value::Kind::Dictionary)
        return std::nullopt;
    return fromDictionary(root);
}

pf::Ref<RVRepositoryItem> WardenRestoreInfo::repositoryItem() const
{
    if (repositoryID.empty())
        return nullptr;
    RVRepository* repository = RepositoriesManager::sharedRepositoriesManager().repositoryForID(repositoryID);
    if (!repository)
        return nullptr;
    // The repository checks the URI (no "..", "." or empty segment).
    RVSyncRepositoryItemAccess access(*repository);
    pf::Ref<RVRequest> request = access.requestItemAtURI(itemURI, {}, nullptr);
    if (!request || !access.runUntilComplete() || request->completionError())
        return nullptr;
    return request->repositoryItemResponse();
}

std::optional<std::string> WardenRestoreInfo::recoverSaveFile() const
{
    // The name is checked again because the fields are public and may have been set without
    // fromDictionary. It is joined to folder paths below, where a separator in it would lead out
    // of them.
    if (saveFileName.empty() || !CacheManager::isSingleFileName(saveFileName))
        return std::nullopt;
    const std::string autoSave = InterestingDirectories::autoSaveFolderPath();
    const std::string documents = InterestingDirectories::systemDocumentsPath();
    if (autoSave.empty() || documents.empty())
        return std::nullopt;
    const std::string source = autoSave + "/" + saveFileName;
    struct stat st;
    // Only a file of our own is moved: a link is never carried over.
    if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // The last dot splits the name, but a leading one does not: "a.tar.gz" clashes into
    // "a.tar(autosave 1).gz", and ".notes" into ".notes(autosave 1)".
    const size_t dot = saveFileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string base = hasExtension ? saveFileName.substr(0, dot) : saveFileName;
    const std::string extension = hasExtension ? saveFileName.substr(dot + 1) : std::string();
    std::string name = saveFileName;
    for (int n = 1;; ++n)
    {
        // lstat also finds a dangling link, so such a name counts as taken. ENOENT alone proves a
        // name free.
        if (::lstat((documents + "/" + name).c_str(), &st) != 0)
        {
            if (errno == ENOENT)
                break;
            return std::nullopt; // a name too long, a folder that cannot be read
        }
        if (n > 100000)
            return std::nullopt;
        name = base + "(autosave " + std::to_string(n) + ")" + (hasExtension ? "." + extension : std::string());
    }
    // link + unlink: the move never replaces a file that appeared meanwhile.
    const std::string target = documents + "/" + name;
    // link also fails when the two folders lie on different file systems. The source is unlinked
    // after the new name exists, so the file has a name at every moment.
    if (::link(source.c_str(), target.c_str()) != 0)
        return std::nullopt;
    ::unlink(source.c_str());
    return name;
}
