#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/drawing/StateStorage.h"
#include "platform/runtime/PfObject.h"

class ZVAlertView;
class ZVViewController;
namespace pf {
class Value;
}

// Objects whose state survives a relaunch in the viewer's restore archive.
using StateStorageProtocol = StateStorable;

// What a document viewer answers the shell.
class ZVDocumentViewerProtocol
{
public:
    virtual ~ZVDocumentViewerProtocol() = default;
    virtual int viewerType() const = 0;
    virtual bool isDirty() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual bool hasAutoSaveFile() const = 0;
    virtual void autoSaveIfNeeded(bool force) = 0;
    virtual void enableAutoSave() = 0;
    virtual void disableAutoSave() = 0;
    virtual void teardownViewer() = 0;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual int viewerApp() const = 0;
    // Whether another program saved over the document's file after it was
    // opened (another file put at its path, or the file written into):
    // asked before a save over that file.
    virtual bool fileChangedByAnotherProgram() const { return false; }
};

// The keys of the dictionary a viewer hands over as a load starts.
inline constexpr const char16_t* kCancelFileProcessingMessageTitleKey = u"CancelFileProcessingMessageTitleKey";
inline constexpr const char16_t* kCancelFileProcessingMessageTextKey = u"CancelFileProcessingMessageTextKey";

// What the shell answers a viewer. The base viewer calls only the restore
// data and close requests.
class ZVApplicationInterfaceProtocol
{
public:
    virtual ~ZVApplicationInterfaceProtocol() = default;
    virtual pf::Ref<pf::Object> progressDialog() = 0;
    virtual bool documentViewerWantsPrevFileOnlyCheck(ZVViewController& viewer, bool onlyCheck) = 0;
    virtual bool documentViewerWantsNextFileOnlyCheck(ZVViewController& viewer, bool onlyCheck) = 0;
    virtual void documentViewerWantsCancelSaving(ZVViewController& viewer) = 0;
    virtual void documentViewerSaveDidFinish(ZVViewController& viewer) = 0;
    // Null: no restore data.
    virtual void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& data) = 0;
    virtual void documentViewerWantsClose(ZVViewController& viewer) = 0;
    virtual pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController& viewer) = 0;

    // The stamp (ZVFileStamp::toValue) of the local file that the question
    // before a save in place compares with, once the document is read: the
    // shell keeps it with the restore data and hands it back after a
    // relaunch.
    virtual void documentViewerComparesLocalFileWith(ZVViewController&, const pf::Value& stamp) { (void)stamp; }
    // The document could not be opened (the viewer says why and closes when
    // the user has read it): there is no open document to reopen after a
    // relaunch.
    virtual void documentViewerCannotOpenDocument(ZVViewController&) {}
    virtual void documentViewerWantsCancelExporting(ZVViewController&) {}
    virtual void documentViewerExportDidFinishWithExportUti(ZVViewController&, const std::u16string&) {}
    virtual void documentViewerWantsExportToUti(ZVViewController&, const std::u16string&) {}
    // Before a load, a save or an export. A load's dictionary holds the
    // texts of the prompt the shell shows when another file is opened
    // meanwhile (kCancelFileProcessingMessageTitleKey and ...TextKey); a
    // save's or an export's is empty.
    virtual void documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value& info)
    {
        (void)info;
    }
    virtual bool documentViewerFileProcessingDidFinish(ZVViewController&) { return false; }
    // An alert the base viewer shows (the open password's prompt and its
    // answers), just before it shows.
    virtual void documentViewerShowsAlert(ZVViewController&, ZVAlertView&) {}
    virtual bool documentViewerWantsEnterFullScreenModeAnimated(ZVViewController&, bool) { return false; }
    virtual bool documentViewerWantsLeaveFullScreenModeAnimated(ZVViewController&, bool) { return false; }
};
