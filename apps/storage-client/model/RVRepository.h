#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class Image;
}
class RVRepository;
class RVRepositoryItemVersionInfo;

// The storage client's error domain, and its errors: the description (and
// the reason) looked up in the client's string table.
extern const char* const kRVServerConnectErrorDomain; // "RVServerConnectErrorDomain"
// Code of an operation a repository does not implement.
constexpr int64_t kRVUnimplementedErrorCode = -4242;
ZVError RVClientError(int64_t code, const std::u16string& description,
                      const std::optional<std::u16string>& reason = std::nullopt);
// A system error (errno) in the platform's POSIX domain, worded by the system.
ZVError RVPosixError(int code);
// A text of the client's string table (English key).
std::u16string RVLocalizedString(const std::u16string& english);

// UTF-16 of UTF-8 text; empty for malformed text.
std::u16string RVUtf16(const std::string& utf8);

// The key paths of a repository's observable name and icon.
extern const char* const RVRepositoryDisplayNameKeyPath; // "displayName"
extern const char* const RVRepositoryIconKeyPath;        // "icon"

// Raised when the abstract item class itself is to be made.
struct RVAbstractClassCreationException : std::logic_error
{
    RVAbstractClassCreationException()
        : std::logic_error("The application tried to create an instance the abstract RVRepositoryItem class")
    {
    }
    static const char* name() { return "AbstractClassCreationException"; }
};

// A file or folder of a repository: its repository and its URI there (the
// identity, stable across launches with the repository's ID), the rest
// supplied by the concrete item. Items are values made anew at every
// listing: two items are equal when they belong to the very same
// repository object and have equal URIs. The repository outlives its items
// (repositories live as long as the repositories manager, or the test that
// made them).
class RVRepositoryItem : public pf::Object
{
public:
    // Always raises: the abstract class is made only as part of a subclass.
    static pf::Ref<RVRepositoryItem> make(RVRepository* repository, const std::string& itemURI);

    RVRepository* repository() const { return m_repository; }
    void setRepository(RVRepository* r) { m_repository = r; }
    const std::string& itemURI() const { return m_uri; }
    void setItemURI(const std::string& uri) { m_uri = uri; }
    std::string repositoryID() const;

    virtual const std::u16string& displayName() const;
    // The URI of the folder holding it; empty (none) for the root.
    virtual std::string parentItemURI() const { return std::string(); }
    virtual const std::string& fileUTI() const;
    // Bytes; 0 when unknown (hasFileSize false).
    virtual uint64_t fileSize() const { return 0; }
    virtual bool hasFileSize() const { return false; }
    // Seconds since 1970; 0 when unknown.
    virtual double fileCreationDate() const { return 0; }
    virtual double fileModificationDate() const { return 0; }
    // The name that search compares.
    virtual std::u16string searchFileName() const { return baseFilename(); }
    virtual bool isLocalItem() const { return false; }
    // Local items: the file's full path; empty otherwise.
    virtual const std::string& absolutePath() const;
    virtual bool canRename() const { return true; }
    virtual bool canAddItems() const { return true; }
    virtual bool canAddNewFolders() const { return true; }

    // From the type: conforms to public.directory; to com.apple.package
    // (a document bundle: a directory that is one document); a folder the
    // user browses into is a directory that is no bundle.
    bool isDirectory() const;
    bool isDocumentBundle() const;
    bool isFolder() const { return isDirectory() && !isDocumentBundle(); }
    // The display name with every "/" as ":" (one safe path component).
    std::u16string baseFilename() const;
    // Dates, size and type as a value that tells whether the file changed.
    RVRepositoryItemVersionInfo versionInfo() const;

    bool isEqualToItem(const RVRepositoryItem& other) const;
    bool isDirectParentOf(const RVRepositoryItem& other) const;
    size_t hash() const;
    std::string description() const;
    std::string debugDescription() const;

protected:
    RVRepositoryItem(RVRepository* repository, std::string itemURI)
        : m_repository(repository), m_uri(std::move(itemURI))
    {
    }

private:
    RVRepository* m_repository = nullptr;
    std::string m_uri;
};

// An item's version: its dates, size and type in one dictionary (format 1),
// stored with a document's record. A stored format 0 (a MIME type in place
// of the type identifier) is migrated when read.
class RVRepositoryItemVersionInfo
{
public:
    static const char16_t* const kFormatVersionKey;    // "FormatVersionKey"
    static const char16_t* const kCreationDateKey;     // "CreationDateKey"
    static const char16_t* const kModificationDateKey; // "ModificationDateKey"
    static const char16_t* const kFileSizeKey;         // "FileSizeKey"
    static const char16_t* const kFileTypeKey;         // "FileTypeKey"
    static const char16_t* const kMimeTypeKey;         // "MimeTypeKey"

    // Absent arguments leave their member out.
    RVRepositoryItemVersionInfo(std::optional<double> creationDate, std::optional<double> modificationDate,
                                std::optional<uint64_t> fileSize, std::optional<std::string> fileUTI);
    explicit RVRepositoryItemVersionInfo(const pf::Value::Dictionary& stored);
    static pf::Value::Dictionary copyMigratedDictionary(const pf::Value::Dictionary& stored);

    const pf::Value::Dictionary& toDictionary() const { return *m_attributes; }
    std::optional<double> creationDate() const;
    std::optional<double> modificationDate() const;
    std::optional<uint64_t> fileSize() const;
    std::optional<std::string> fileUTI() const;

    bool isEqualToVersionInfo(const RVRepositoryItemVersionInfo& other) const;
    bool operator==(const RVRepositoryItemVersionInfo& other) const { return isEqualToVersionInfo(other); }
    size_t hash() const;

private:
    // Never changed once made: copies share it.
    std::shared_ptr<const pf::Value::Dictionary> m_attributes;
};

// A place where documents live: one interface over the local folders and
// the storage services. Every request operation returns at once and
// reports on a later turn of the calling thread's run loop; what a
// repository does not implement fails there with -4242 and the operation's
// reason. The delegate is kept by the request until its last report.
class RVRepository
{
public:
    explicit RVRepository(std::string repositoryID);
    virtual ~RVRepository();
    RVRepository(const RVRepository&) = delete;
    RVRepository& operator=(const RVRepository&) = delete;

    const std::string& repositoryID() const { return m_id; }
    virtual std::u16string displayName() const { return std::u16string(); }
    virtual bool isLocal() const { return false; }
    virtual bool canDeleteItems() const { return false; }
    virtual bool canAddNewFolders() const { return false; }
    // A remote repository's service identifier; empty for local ones.
    virtual std::string serviceID() const { return std::string(); }
    std::string description() const;
    // The picture that stands for it in lists; none by default.
    virtual std::shared_ptr<const pf::Image> icon() const { return nullptr; }

    // Hears the changes of the observable key paths ("displayName",
    // "icon"): (key path, true before the change / false after). Any
    // number of observers; one may go while being told. The token (never
    // 0) ends the observation.
    using KeyPathObserver = std::function<void(const char* keyPath, bool prior)>;
    int addKeyPathObserver(KeyPathObserver observer);
    void removeKeyPathObserver(int token);
    // Expires when the repository ends: an observer that may outlive it
    // checks this before it stops observing.
    std::weak_ptr<const bool> lifeToken() const { return m_alive; }

    using Delegate = pf::Ref<RVRequestDelegate>;
    using Info = pf::Ref<pf::Object>;
    virtual pf::Ref<RVRequest> requestRenameItem(const pf::Ref<RVRepositoryItem>& item, const std::u16string& newName,
                                                 const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d,
                                                 const Info& info);
    virtual pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name,
                                                           const pf::Ref<RVRepositoryItem>& parent, const Delegate& d,
                                                           const Info& info);
    virtual pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                          const Info& info);
    virtual pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                                    const std::u16string& name, const std::string& type,
                                                    const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                                  const std::string& type, const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item,
                                                   const std::string& localPath, const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestItemNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& folder,
                                                const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestRootURI(const Delegate& d, const Info& info);
    virtual pf::Ref<RVRequest> requestRootItem(const Delegate& d, const Info& info);
    // The root item at once, or none with the error.
    virtual pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error);
    virtual pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string& keywords, const Delegate& d,
                                                              const Info& info);
    virtual pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                     float height, const Delegate& d, const Info& info);
    virtual bool canGeneratePreviewForItem(const RVRepositoryItem& item) const
    {
        (void)item;
        return true;
    }
    // Whether the repository is usable now; the reason in error when not.
    virtual bool validateReturningError(ZVError* error);
    // Of remote repositories only.
    virtual pf::Ref<RVRequest> requestMoveItem(const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                               const Info& info);
    virtual pf::Ref<RVRequest> requestCopyItem(const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                               const Info& info);

protected:
    // The answer to an operation this repository does not implement: a
    // request that reports "began" then "failed" (-4242, the reason) on the
    // next turn of the run loop.
    pf::Ref<RVRequest> unimplemented(const Delegate& d, const Info& info, const std::u16string& reason);
    // Runs the step on a later turn of the run loop, unless this repository
    // is gone by then.
    void scheduleStep(std::function<void()> step, double delay = 0);
    // Tells the key-path observers of a change.
    void tellKeyPathObservers(const char* keyPath, bool prior);

private:
    std::string m_id;
    std::shared_ptr<bool> m_alive;
    std::vector<std::pair<int, KeyPathObserver>> m_keyPathObservers;
    int m_lastKeyPathObserver = 0;
};
