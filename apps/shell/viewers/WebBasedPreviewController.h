#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "apps/shell/navigation/ProgressAlertController.h"

#include "apps/shell/viewers/FullScreenDocumentViewer.h"
#include "platform/web/PfWebView.h"

class ZVAlertView;

extern const char* const kContentOffsetXKey; // "ContentOffsetX"
extern const char* const kContentOffsetYKey; // "ContentOffsetY"
extern const char16_t* const CancelFileProcessingMessageTitleKey; // "CancelFileProcessingMessageTitleKey"
extern const char16_t* const CancelFileProcessingMessageTextKey;  // "CancelFileProcessingMessageTextKey"

// The read-only preview of a document no viewer of its own shows: the
// document in the platform's web view behind the bars, the progress alert
// while it loads (its Cancel closes the preview), the shell told when the
// file's processing starts and ends, and the scroll position kept across
// closing and relaunch through the shell's restore data (applied once,
// after the first finished load). A copy it made under the web view's path
// is deleted when it goes; a file already there is left alone.
class WebBasedPreviewController : public FullScreenDocumentViewer,
                                  public pf::WebViewDelegate,
                                  public ProgressCancelDelegate
{
public:
    WebBasedPreviewController();
    ~WebBasedPreviewController() override;
    const char* className() const override { return "WebBasedPreviewController"; }
    const char* layoutName() const override { return "WebBasedPreview"; }
    static void defineViewerClass();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;

    pf::WebView* webView() const { return m_webView.get(); }
    bool isTempFileCreated() const { return m_isTempFileCreated; }
    bool operationInProgress() const { return m_operationInProgress; }
    const std::optional<std::vector<uint8_t>>& restoreData() const { return m_restoreData; }

    // The preview's state: the page's offset, saved on Back, termination
    // and entering the background.
    void saveState() override;
    bool answersSavedState() const override { return true; }
    // The shell's call after presenting: the state waits for the page.
    void restoreState() override {}
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void saveStateOnAppWillTerminate() override { saveState(); }
    void backPressed() override;

    void progressDialogWantsCancel() override;
    bool touchInViewShouldToggleFullScreen(pf::View& view) override;
    void enterFullScreenMode() override;
    void leaveFullScreenMode() override;

    bool webViewShouldStartLoad(pf::WebView& v, const std::u16string& url, pf::WebViewNavigationType type) override;
    void webViewDidStartLoad(pf::WebView& v) override;
    void webViewDidFinishLoad(pf::WebView& v) override;
    void webViewDidFailLoad(pf::WebView& v, const pf::WebError& error) override;

private:
    void loadPreviewedFile();
    void restoreStateAfterLoad();
    void webViewLoadDidFailOrCancel();
    void sendProcessingStart();
    void sendProcessingEnd();
    bool copyToWebViewPath(const std::string& from, const std::string& to);

    pf::Ref<pf::WebView> m_webView;
    pf::Ref<ZVAlertView> m_errorAlert; // the load failure's, dismissed when the preview goes
    std::optional<std::vector<uint8_t>> m_restoreData;
    bool m_isTempFileCreated = false;
    bool m_operationInProgress = false;
    std::u16string m_documentURL;
    pg::Rect m_notedBounds;
};
