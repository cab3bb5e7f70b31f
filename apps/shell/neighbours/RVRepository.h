#pragma once
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "platform/runtime/PfObject.h"

class RVRepository;

// One file or folder of a repository, as it was when it was made: its URI
// inside the repository ("/" for the root, "/Folder/Name.xls"), kind, name,
// type, size and dates.
class RVRepositoryItem : public pf::Object
{
public:
    RVRepository* repository() const { return m_repository; }
    const std::string& itemURI() const { return m_uri; }
    bool isLocalItem() const { return m_local; }
    bool isDirectory() const { return m_directory; }
    const std::u16string& displayName() const { return m_displayName; }
    // The display name with every "/" as ":".
    std::u16string baseFilename() const;
    // The name compared between items: baseFilename, precomposed for local items.
    std::u16string searchFileName() const;
    const std::string& fileUTI() const { return m_uti; }
    uint64_t fileSize() const { return m_size; }
    double fileCreationDate() const { return m_created; }
    double fileModificationDate() const { return m_modified; }
    // The URI of the folder holding it; empty for the root.
    std::string parentItemURI() const;
    // Local items: the file's full path.
    const std::string& absolutePath() const { return m_path; }

private:
    friend class RVFolderRepository;
    RVRepository* m_repository = nullptr;
    std::string m_uri;
    std::string m_path;
    bool m_local = true;
    bool m_directory = false;
    std::u16string m_displayName;
    std::string m_uti;
    uint64_t m_size = 0;
    double m_created = 0;
    double m_modified = 0;
};

// A repository of documents: an identifier stable across launches and the
// requests of the storage-service client, each started at once and
// reporting on later turns of the main loop.
class RVRepository
{
public:
    virtual ~RVRepository() = default;
    virtual const std::string& repositoryID() const = 0;
    // A remote repository's service identifier; empty for local ones.
    virtual std::string serviceID() const { return std::string(); }

    virtual pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& targetPath,
                                                   const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                                    const std::u16string& name, const std::string& type,
                                                    const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                                  const std::string& type, const pf::Weak<RVRequestDelegate>& d,
                                                  const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                          const pf::Weak<RVRequestDelegate>& d,
                                                          const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestMoveItem(const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRepositoryItem>& folder,
                                               const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestCopyItem(const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRepositoryItem>& folder,
                                               const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const pf::Weak<RVRequestDelegate>& d,
                                                const pf::Ref<pf::Object>& info) = 0;
    virtual pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name,
                                                           const pf::Ref<RVRepositoryItem>& parent,
                                                           const pf::Weak<RVRequestDelegate>& d,
                                                           const pf::Ref<pf::Object>& info) = 0;
    // The root folder's item, or none with the error.
    virtual pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error) = 0;
};

// A repository over a folder of this machine: the local repository over
// the documents folder, and (remote) a storage service served from a folder.
// URIs are checked: no "..", "." or empty segment, no NUL; every path stays
// inside the folder. Errors: "RVRepositoryErrorDomain", 1 no such item, 2 an
// item of that name exists, 3 a bad name or URI, 4 an input or output error.
class RVFolderRepository : public RVRepository
{
public:
    static const char* const kErrorDomain;
    RVFolderRepository(std::string repositoryID, std::string rootFolder, bool local);
    const std::string& repositoryID() const override { return m_id; }
    const std::string& rootFolder() const { return m_root; }

    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& targetPath,
                                           const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type,
                                            const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                          const std::string& type, const pf::Weak<RVRequestDelegate>& d,
                                          const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                  const pf::Weak<RVRequestDelegate>& d,
                                                  const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestMoveItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestCopyItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const pf::Weak<RVRequestDelegate>& d,
                                        const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& parent,
                                                   const pf::Weak<RVRequestDelegate>& d,
                                                   const pf::Ref<pf::Object>& info) override;
    pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error) override;

    // The synchronous answers of the local repository.
    std::string absolutePathOfItem(const std::string& uri) const;
    pf::Ref<RVRepositoryItem> itemAtRelativePath(const std::string& uri, ZVError* error) const;
    pf::Ref<RVRepositoryItem> itemAtURL(const std::string& fileURL) const;

protected:
    // How a request runs: began, the progress steps, then the work, after
    // the delay (on the main loop's clock) when there is one. An error set
    // here fails the request instead of the work.
    struct Behaviour
    {
        std::vector<float> progress;
        double delay = 0;
        bool fail = false;
        ZVError error;
        // Requests still to fail; below 0: every one until cleared.
        int failuresLeft = -1;
    };
    Behaviour m_behaviour;

    // Items a listing of a folder shows besides the folder's own entries:
    // named as given, with the kind, size and dates of the item at the URI
    // when there is one (else an empty file whose address every request
    // checks as usual).
    struct ListedItem
    {
        std::string folderURI;
        std::u16string displayName;
        std::string itemURI;
    };
    std::vector<ListedItem> m_listedItems;

private:
    pf::Ref<RVRepositoryItem> listedItem(const ListedItem& entry) const;
    using Work = std::function<bool(RVRequest& request, ZVError& error)>;
    pf::Ref<RVRequest> start(const pf::Weak<RVRequestDelegate>& d, const pf::Ref<pf::Object>& info, Work work);
    // The path of a checked URI; empty for a bad one.
    std::string pathOf(const std::string& uri) const;
    std::string m_id;
    std::string m_root;
    bool m_local;
};

// A "storage service" served from a local folder, for the shell's custody
// and transfers before the real client exists: remote items, with the
// progress steps, the delay and the failure a test sets.
class FolderRemoteRepository : public RVFolderRepository
{
public:
    FolderRemoteRepository(std::string repositoryID, std::string folder, std::string serviceID)
        : RVFolderRepository(std::move(repositoryID), std::move(folder), false), m_serviceID(std::move(serviceID))
    {
    }
    std::string serviceID() const override { return m_serviceID; }
    void setProgressSteps(std::vector<float> steps) { m_behaviour.progress = std::move(steps); }
    void setDelay(double seconds) { m_behaviour.delay = seconds; }
    // The next times requests fail with the error (every later one until
    // cleared when times is below 0); each request sent counts.
    void setFailure(const ZVError& error, int times = -1)
    {
        m_behaviour.fail = times != 0, m_behaviour.error = error, m_behaviour.failuresLeft = times;
    }
    void clearFailure() { m_behaviour.fail = false, m_behaviour.failuresLeft = -1; }
    // The listing of the folder also shows an item of that name backed by
    // the item at itemURI, as a service may list names that no folder of
    // this machine can hold ("..", "a/b", 300 characters).
    void addListedItem(const std::string& folderURI, const std::u16string& displayName, const std::string& itemURI)
    {
        m_listedItems.push_back(ListedItem{folderURI, displayName, itemURI});
    }
    void clearListedItems() { m_listedItems.clear(); }

private:
    std::string m_serviceID;
};
