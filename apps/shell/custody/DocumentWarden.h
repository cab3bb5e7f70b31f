#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/kit/document/ZVOpenedFile.h"
#include "apps/shell/custody/DownloadCustodian.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

class DocumentWarden;

// What a warden reports to the shell, in the order of a document's life;
// every report is optional. A delegate may drop the warden during a report.
class DocumentWardenDelegate
{
public:
    virtual ~DocumentWardenDelegate() = default;
    virtual void documentWardenWillBeginDownload(DocumentWarden&) {}
    virtual void documentWardenReceivedFilePercentage(DocumentWarden&, float /*fraction*/) {}
    // The local copy is ready (downloaded or found in the cache); fileURL
    // is its file URL.
    virtual void documentWardenDownloadedItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&,
                                              const std::string& /*fileURL*/)
    {
    }
    virtual void documentWardenFailedToDownloadItem(DocumentWarden&, const pf::Ref<RVRepositoryItem>&, const ZVError&)
    {
    }
    virtual void documentWardenCancelledDownload(DocumentWarden&) {}
    // A save in place or as a new file completed; savedItem() holds the
    // stored item.
    virtual void documentWardenCompletedSave(DocumentWarden&) {}
    virtual void documentWardenFailedDocumentSaveWithError(DocumentWarden&, const ZVError&) {}
    virtual void documentWardenCancelledDocumentSave(DocumentWarden&) {}
};

// The viewer's state as the warden keeps it: shared so that handing the
// same state again is recognised (and not written again). Null: none.
using ViewerStateData = std::shared_ptr<const std::vector<uint8_t>>;

// Custody of one open document, from opening until its viewer closes: the
// repository item it came from, the download of a remote item into the
// cache, the Wi-Fi server's lock on a local file (so that a WebDAV client
// cannot change it under the viewer), the paths the viewer reads and writes
// (local file, autosave file, web-view copy), the viewer's state kept as an
// attribute of the file, saves over the item or as a new file (retried on
// the two transient errors), and the restore information with which the
// shell reopens the document after a relaunch. Main thread only; reports
// go to the delegate, the warden never shows progress itself.
//
// release() (also run when the last reference goes) frees the lock and
// removes the viewer-state attribute; the autosave file stays until
// abandonSaveFile().
class DocumentWarden : public pf::Object, public DownloadCustodianDelegate, public RVRequestDelegate
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    // The info objects of save requests (compared by name when a request
    // reports; a report with any other info is ignored).
    static const char* const kSaveOperationContext;   // "kDocWardenSaveOperationContext"
    static const char* const kSaveAsOperationContext; // "kDocWardenSaveAsOperationContext"
    // "ZelvaneFilesErrorDomain"
    static const char* const kFilesErrorDomain;
    // A save over the file of a document saved as a copy (savesAsCopy) is
    // refused: kFilesErrorDomain, -3, "File Not Saved".
    // The file is locked by a WebDAV client: kFilesErrorDomain, -1, "File Is
    // Locked" with its failure reason.
    static ZVError lockError();
    // A viewer-state attribute larger than this is not read.
    static const size_t kMaxViewerStateSize = 1 << 20;

    // -- Creation (each null on failure) ------------------------------------
    // The warden of a file-list item's repository item; a local file locked
    // by a WebDAV client gives null and the lock error in error (when given).
    static pf::Ref<DocumentWarden> documentWardenWithFileListItem(const pf::Ref<RVRepositoryItem>& item,
                                                                  ZVError* error);
    // The warden of the local repository's item for a file URL; null when
    // there is none or the file is locked.
    static pf::Ref<DocumentWarden> documentWardenWithExternalURL(const std::string& fileURL);
    // A NewDocumentWarden for a document of the type to be made in folder.
    static pf::Ref<DocumentWarden> documentWardenForNewDocumentOfType(const std::string& uti,
                                                                      const pf::Ref<RVRepositoryItem>& folder);
    // The warden that restore information names (a dictionary from the
    // settings; anything else counts as none). When its item cannot be
    // found the autosave file is rescued into Documents (with the alert)
    // and the result is null.
    static pf::Ref<DocumentWarden> documentWardenWithRestoreStateInfo(const pf::Value& info);
    static pf::Ref<RVRepositoryItem> repositoryItemFromRestoreInfo(const pf::Value& info);
    // Moves an abandoned autosave file into Documents and tells the user
    // ("Could Not Restore Document"); the name it got, or empty.
    static std::string recoverSaveFileFromRestoreStateInfo(const pf::Value& info);

    // initWithRepositoryItem:error: — null item, or locked file with an
    // error pointer: null. Locked without an error pointer: no lock token.
    static pf::Ref<DocumentWarden> wardenWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item, ZVError* error);
    // initWithRepositoryItem:saveFileName:cacheFileName: (no error pointer;
    // the cache name is kept for a remote item only; names that are not one
    // file name are dropped).
    static pf::Ref<DocumentWarden> wardenWithRepositoryItem(const pf::Ref<RVRepositoryItem>& item,
                                                            const std::string& saveFileName,
                                                            const std::string& cacheFileName);

    ~DocumentWarden() override;
    DocumentWarden(const DocumentWarden&) = delete;
    DocumentWarden& operator=(const DocumentWarden&) = delete;

    void setDelegate(const pf::Weak<DocumentWardenDelegate>& d) { m_delegate = d; }
    const pf::Weak<DocumentWardenDelegate>& delegate() const { return m_delegate; }

    // -- Queries --------------------------------------------------------------
    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    virtual bool isNewDocumentWarden() const { return false; }
    // A remote item whose copy is not known yet.
    virtual bool needsToDownloadFile() const;
    virtual std::string documentUTI() const;
    virtual void setDocumentUTI(const std::string&) {}
    virtual std::u16string documentName() const;
    virtual std::u16string baseDocumentName() const;
    // The type the document is saved in (ZVUniversalTypes::savedTypeForType
    // of documentUTI): another one for a type the suite only reads.
    std::string savedUTI() const;
    // The document is saved in another type than its own: as a copy beside
    // its file (copyFileName), never over it.
    bool savesAsCopy() const;
    // The document's name with the saved type's extension ("Deck.pptx" ->
    // "Deck.ppt").
    std::u16string copyFileName() const;
    // exportUti when set, else savedUTI.
    std::string utiToSave() const;
    const std::string& exportUti() const { return m_exportUti; }
    void setExportUti(const std::string& uti) { m_exportUti = uti; }
    // The file the viewer reads: a local item's file, a remote item's
    // cached copy; empty while there is none.
    virtual std::string pathToLocalFile() const;

    const std::string& saveFileName() const { return m_saveFileName; }
    const std::string& cacheFileName() const { return m_cacheFileName; }
    const std::string& webViewFileName() const { return m_webViewFileName; }
    const std::string& lockToken() const { return m_lockToken; }
    unsigned retryCount() const { return m_retryCount; }
    const pf::Ref<RVRequest>& uploadRequest() const { return m_uploadRequest; }
    const pf::Ref<DownloadCustodian>& downloadCustodian() const { return m_downloadCustodian; }
    const pf::Ref<RVRepositoryItem>& savedItem() const { return m_savedItem; }
    bool isReleased() const { return m_released; }

    // -- Paths ----------------------------------------------------------------
    // The autosave file: one path for the warden's whole life, named on the
    // first ask (empty when no name can be made).
    std::string pathToSaveFile();
    // A fresh unique autosave path named after the document with the type's
    // extension, on every call.
    std::string pathToSaveFileWithUti(const std::string& uti);
    // A unique path in the auto-save folder (made when missing) named after
    // name.
    static std::string tempFilenameForBaseFilename(const std::string& name);
    // The path a web-based viewer loads (always with an extension when the
    // type has one); the caller puts the copy there.
    std::string pathForWebView();
    bool saveFileExists();
    static bool saveFileExistsAtPath(const std::string& path);
    // Removes the autosave file; true when there was none or it went.
    bool abandonSaveFile();

    // -- Viewer state ---------------------------------------------------------
    const ViewerStateData& viewerStateData() const { return m_viewerStateData; }
    // Keeps the state and writes it as the file's viewer-state attribute:
    // the autosave file's when it exists, else the local file's; null
    // removes the attribute. The same object again does nothing.
    void setViewerStateData(const ViewerStateData& data);
    // The local file's attribute (none above kMaxViewerStateSize).
    void loadViewerStateData();

    // -- Download -------------------------------------------------------------
    // Nothing for a local item; else through a DownloadCustodian (a copy in
    // the cache that still matches is reported at once).
    void beginDownloading();
    void cancelDownloading();
    void abortDownloading();

    // -- Save -----------------------------------------------------------------
    // The viewer has written the document at pathToSaveFile() before.
    void saveDocumentToOriginalLocation();
    void saveDocumentReplacingItem(const pf::Ref<RVRepositoryItem>& item);
    void saveDocumentInDirectory(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName);
    void saveFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& replacingItem);
    void saveFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                        const std::u16string& fileName);
    // Runs the operation that sends the save request; kept for a retry.
    void sendUploadRequestWithBlock(std::function<void()> block);
    // The request reports the cancellation.
    void cancelSaveOperation();
    // No report follows.
    void abortSaving();

    // -- Restore --------------------------------------------------------------
    // The local file as the viewer read it (what the question before a save
    // in place compares with), kept with the restore information and handed
    // back to the viewer after a relaunch; none until the viewer tells it.
    const std::optional<ZVFileStamp>& localFileStamp() const { return m_localFileStamp; }
    void setLocalFileStamp(const std::optional<ZVFileStamp>& stamp) { m_localFileStamp = stamp; }
    // The dictionary for the settings (assigns the autosave name when none).
    pf::Value restoreStateInformation();

    // Frees the lock, removes the viewer-state attribute and drops the item,
    // the custodian, the request and the names; once.
    void release();
    // The process ends under the warden: none of its code runs any more, so
    // nothing is freed or removed (the lock table goes with the process, the
    // attribute and the autosave file stay, as after a crash); the warden
    // is inert afterwards.
    void endWithProcess();

    // Custodian and request reports.
    void downloadCustodianWillBeginDownload(DownloadCustodian&) override;
    void downloadCustodianReceivedFilePercentage(DownloadCustodian&, float fraction) override;
    void downloadCustodianDownloadedRepositoryItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                   const std::string& fileURL) override;
    void downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                               const ZVError& error) override;
    void downloadCustodianCancelledDownload(DownloadCustodian&) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

    // Made through the class operations above (public for pf::make).
    struct Key
    {
    };
    explicit DocumentWarden(Key) {}

protected:
    // The report belongs to the current save.
    bool isSaveReport(const RVRequest& request, const pf::Ref<pf::Object>& info) const;
    void endSave();
    void keepSaveFileName(const std::string& name);

    pf::Weak<DocumentWardenDelegate> m_delegate;
    pf::Ref<RVRepositoryItem> m_item;
    ViewerStateData m_viewerStateData;
    std::string m_saveFileName;
    std::string m_cacheFileName;
    std::string m_webViewFileName;
    std::string m_lockToken;
    std::string m_lockedPath;
    pf::Ref<RVRequest> m_uploadRequest;
    pf::Ref<DownloadCustodian> m_downloadCustodian;
    pf::Ref<RVRepositoryItem> m_savedItem;
    std::string m_exportUti;
    std::optional<ZVFileStamp> m_localFileStamp;
    unsigned m_retryCount = 0;
    std::function<void()> m_uploadBlock;
    bool m_released = false;
};

// The warden of a document that does not exist yet: its type and the
// folder it is to be made in; no item, no local file, no lock.
class NewDocumentWarden : public DocumentWarden
{
public:
    // initWithDocumentType:inDirectory:(saveFileName:).
    static pf::Ref<NewDocumentWarden> wardenWithDocumentType(const std::string& uti,
                                                             const pf::Ref<RVRepositoryItem>& folder,
                                                             const std::string& saveFileName = std::string());

    bool isNewDocumentWarden() const override { return true; }
    bool needsToDownloadFile() const override { return false; }
    std::string documentUTI() const override { return m_documentUTI; }
    void setDocumentUTI(const std::string& uti) override { m_documentUTI = uti; }
    // "Untitled" (localised) with the type's extension.
    std::u16string documentName() const override;
    std::u16string baseDocumentName() const override { return documentName(); }
    std::string pathToLocalFile() const override { return std::string(); }
    const pf::Ref<RVRepositoryItem>& parentDirectory() const { return m_parentDirectory; }

    explicit NewDocumentWarden(Key k) : DocumentWarden(k) {}

private:
    friend class DocumentWarden;
    pf::Ref<RVRepositoryItem> m_parentDirectory;
    std::string m_documentUTI;
};
