#pragma once
#include <functional>
#include <string>

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRepositoryRequest.h"

class RVLocalPreviewGenerator;

// The text in precomposed form (names the file system keeps decomposed
// compare equal to typed ones); the text itself when it cannot be formed.
std::u16string RVPrecomposedForm(const std::u16string& text);
// The text in decomposed form, the form some file systems keep names in;
// the text itself when it cannot be formed.
std::u16string RVDecomposedForm(const std::u16string& text);
// What the local repository matches a name by when asked for an item of
// that name: precomposed and in lower case, so that names differing only in
// letter case or Unicode form are the same name.
std::u16string RVNameMatchKey(const std::u16string& text);

// A file or folder of a local repository as it was when the item was made
// (a snapshot: a fresh listing makes fresh items).
class RVLocalRepositoryItem : public RVRepositoryItem
{
public:
    // What the file system said of the file.
    struct FileAttributes
    {
        uint64_t size = 0;
        double creationDate = 0;
        double modificationDate = 0;
    };
    RVLocalRepositoryItem(RVRepository* repository, std::string itemURI, std::u16string displayName,
                          FileAttributes attributes, std::string fileUTI, std::string absolutePath, bool local)
        : RVRepositoryItem(repository, std::move(itemURI)), m_displayName(std::move(displayName)),
          m_attributes(attributes), m_uti(std::move(fileUTI)), m_path(std::move(absolutePath)), m_local(local)
    {
    }
    const std::u16string& displayName() const override { return m_displayName; }
    const std::string& fileUTI() const override { return m_uti; }
    uint64_t fileSize() const override { return m_attributes.size; }
    bool hasFileSize() const override { return true; }
    double fileCreationDate() const override { return m_attributes.creationDate; }
    double fileModificationDate() const override { return m_attributes.modificationDate; }
    const FileAttributes& fileAttributes() const { return m_attributes; }
    // None for "/", "/" for an item in the root, else the folder's URI.
    std::string parentItemURI() const override;
    // baseFilename in precomposed form (the file system may keep names
    // decomposed).
    std::u16string searchFileName() const override;
    bool isLocalItem() const override { return m_local; }
    const std::string& absolutePath() const override { return m_path; }
    // "/Inbox", where other applications hand documents over, and all in it:
    // no renaming, nothing added; deleting stays allowed.
    bool isInboxFolder() const;
    bool canRename() const override { return !isInboxFolder(); }
    bool canAddItems() const override { return !isInboxFolder(); }
    bool canAddNewFolders() const override { return !isInboxFolder(); }

private:
    std::u16string m_displayName;
    FileAttributes m_attributes;
    std::string m_uti;
    std::string m_path;
    bool m_local;
};

// The request records of the local repository.
class RVRepositoryItemRequest : public RVLocalRepositoryRequest
{
public:
    using RVLocalRepositoryRequest::RVLocalRepositoryRequest;
    pf::Ref<RVRepositoryItem> repositoryItem;
};

class RVRenamePathRequest : public RVRepositoryItemRequest
{
public:
    using RVRepositoryItemRequest::RVRepositoryItemRequest;
    std::u16string newItemName;
};

class RVRelativePathRequest : public RVLocalRepositoryRequest
{
public:
    using RVLocalRepositoryRequest::RVLocalRepositoryRequest;
    std::string relativePath;
};

class RVItemNamedRequest : public RVLocalRepositoryRequest
{
public:
    using RVLocalRepositoryRequest::RVLocalRepositoryRequest;
    std::u16string displayName;
    pf::Ref<RVRepositoryItem> parentDirectory;
};

class RVCopyLocalItemRequest : public RVLocalRepositoryRequest
{
public:
    using RVLocalRepositoryRequest::RVLocalRepositoryRequest;
    std::string sourcePath;
    std::string destinationRelativePath;
    std::string documentUTI;
};

// The repository over one folder of this machine. Item URIs are paths
// below the root beginning with "/" ("/" is the root). A URI is walked one
// plain component at a time below the root, never following a symbolic
// link (a link is a missing item); new names must be one plain component.
// Every request runs on the next turn of the run loop (a record cancelled
// before then reports "cancelled" and touches nothing). Files come in
// through a copy beside the destination, renamed over it when complete.
// The root itself is never deleted or replaced.
class RVLocalRepository : public RVRepository
{
public:
    RVLocalRepository(std::string repositoryID, const std::string& rootPath,
                      pf::Ref<RVLocalPreviewGenerator> previewGenerator = nullptr);
    ~RVLocalRepository() override;

    std::u16string displayName() const override { return m_displayName; }
    // Both observable ("displayName", "icon").
    void setDisplayName(const std::u16string& name);
    std::shared_ptr<const pf::Image> icon() const override { return m_icon; }
    void setIcon(const std::shared_ptr<const pf::Image>& icon);
    bool isLocal() const override { return true; }
    bool canDeleteItems() const override { return true; }
    bool canAddNewFolders() const override { return true; }
    const std::string& rootDirectoryPath() const { return m_root; }
    // The stand-in's name of the root.
    const std::string& rootFolder() const { return m_root; }
    const pf::Ref<RVLocalPreviewGenerator>& previewGenerator() const { return m_previewGenerator; }

    pf::Ref<RVRequest> requestRenameItem(const pf::Ref<RVRepositoryItem>& item, const std::u16string& newName,
                                         const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d,
                                         const Info& info) override;
    pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& parent,
                                                   const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                  const Info& info) override;
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type, const Delegate& d,
                                            const Info& info) override;
    pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                          const std::string& type, const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                           const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestItemNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& folder,
                                        const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestRootURI(const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestRootItem(const Delegate& d, const Info& info) override;
    pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error) override;
    // A file whose type the preview generator's factory serves; its
    // preview comes from the generator (the response is the picture).
    bool canGeneratePreviewForItem(const RVRepositoryItem& item) const override;
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width, float height,
                                             const Delegate& d, const Info& info) override;
    bool validateReturningError(ZVError* error) override;
    // A search of the tree by name on a thread of its own, started before
    // it is answered (RVLocalSearchRequest).
    pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string& keywords, const Delegate& d,
                                                      const Info& info) override;

    // The root path with the URI appended; empty for a URI that is not a
    // path of plain components below the root. No check that it exists.
    std::string absolutePathOfItem(const std::string& uri) const;
    // The item at once, or none with the error.
    pf::Ref<RVRepositoryItem> itemAtRelativePath(const std::string& uri, ZVError* error) const;
    // The item of a file URL inside the root folder; none otherwise.
    pf::Ref<RVRepositoryItem> itemAtURL(const std::string& url) const;
    // Moves the item's file into the folder at once, under its own name
    // (never over an existing one).
    bool moveRepositoryItem(const RVRepositoryItem& item, const std::string& folderURI, ZVError* error);

    // The file URL of an absolute path.
    static std::string fileURLOfPath(const std::string& path);

protected:
    using Work = std::function<bool(RVLocalRepositoryRequest& record, ZVError& error)>;
    // Schedules a record's run step: cancelled, it reports so and does
    // nothing; otherwise "began", the work, then "succeeded" or "failed".
    virtual void scheduleRun(const pf::Ref<RVLocalRepositoryRequest>& record, Work work);
    // Runs a record's step now (what scheduleRun schedules).
    static void runStep(RVLocalRepositoryRequest& record, const Work& work);
    // The copy step of add and replace: the response is the item made.
    bool copyIn(RVCopyLocalItemRequest& record, ZVError& error);
    // Items a listing of the folder shows besides its entries.
    virtual void addListedItems(const std::string& folderURI, RVRepositoryItemList& list) const
    {
        (void)folderURI, (void)list;
    }

private:
    std::string m_root;
    std::u16string m_displayName;
    std::shared_ptr<const pf::Image> m_icon;
    pf::Ref<RVLocalPreviewGenerator> m_previewGenerator;
    // Searches that may still run: cancelled and waited for at the end.
    std::vector<pf::Weak<class RVLocalSearchRequest>> m_searches;
};
