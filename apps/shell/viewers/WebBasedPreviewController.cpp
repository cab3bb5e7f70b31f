/*
 * Shows a file in a web view and ties its load to the shell, the shared progress alert and the
 * saved scroll offset. viewDidLoad takes over the restore data, attaches itself as the web view's
 * delegate and only then calls loadPreviewedFile, since the delegate callbacks drive the rest. A
 * finished load ends the processing notice and puts the offset back; a failed or cancelled one
 * detaches the delegate and drops the offset. m_operationInProgress pairs the shell's start and
 * finish calls, and m_documentURL decides which loads that are not link taps may go ahead.
 */
#include "apps/shell/viewers/WebBasedPreviewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/shell/viewers/WebViewScrollExt.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/web/PfWebFiles.h"
#include "platform/runtime/PfValue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>

const char* const kContentOffsetXKey = "ContentOffsetX";
const char* const kContentOffsetYKey = "ContentOffsetY";
const char16_t* const CancelFileProcessingMessageTitleKey = u"CancelFileProcessingMessageTitleKey";
const char16_t* const CancelFileProcessingMessageTextKey = u"CancelFileProcessingMessageTextKey";

namespace {

// True for anything stat can reach, directories included; an empty path is false without a system
// call.
bool fileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::u16string fileURL(const std::string& path)
{
    return shell_text::utf16("file://" + path);
}

// Gives the lower-case text after the last dot, or nothing when that dot belongs to a folder.
// "/docs/Report.HTML" gives "html"; in "/docs.v1/readme" the dot at 5 lies before the slash at 8,
// so the result is empty.
std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string e = path.substr(dot + 1);
    for (char& c : e)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Short form for the log, with six significant digits at most: 1234.5678 becomes "1234.57".
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

WebBasedPreviewController::WebBasedPreviewController() = default;

// Takes down what could outlive the preview: the error alert, the copied file, the web view and
// the observers.
WebBasedPreviewController::~WebBasedPreviewController()
{
    if (m_errorAlert)
        m_errorAlert->dismissWithClickedButtonIndex(0, false);
    if (m_isTempFileCreated)
    {
        // The path is asked for again here, not remembered, so pathForOpenWebView must still give
        // the answer it gave when the copy was made.
        const std::string copy = shell_text::utf8(pathForOpenWebView());
        if (!copy.empty())
            ::unlink(copy.c_str());
    }
    if (m_webView)
    {
        m_webView->removeFromSuperview();
        // The delegate goes before the load is stopped and the blank page is loaded, so that
        // neither reports back to an object that is being destroyed.
        m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>());
        m_webView->stopLoading();
        m_webView->loadHTMLString(u"", u"");
        m_webView->stopLoading();
        m_webView.reset();
    }
    stopObservingEverything();
}

void WebBasedPreviewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass(
        "WebBasedPreviewController", [] { return pf::make<WebBasedPreviewController>(); }, true);
}

void WebBasedPreviewController::loadView()
{
    // The layout: the view, a navigation bar and an empty toolbar.
    const pg::Rect screen = pf::Screen::main().bounds();
    pf::Ref<pf::View> root = pf::View::create(pg::Rect{0, 0, screen.w, screen.h});
    root->setBackgroundColor(pf::Color{1, 1, 1, 1});
    root->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    const double bar = pf::NavigationBar::kHeight;
    auto navigationBar = pf::make<pf::NavigationBar>();
    navigationBar->setFrame(pg::Rect{0, 0, screen.w, bar});
    navigationBar->setBarStyle(pf::BarStyle::Black);
    navigationBar->setTranslucent(true);
    navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    auto toolbar = pf::make<pf::Toolbar>();
    toolbar->setFrame(pg::Rect{0, screen.h - bar, screen.w, bar});
    toolbar->setBarStyle(pf::BarStyle::Black);
    toolbar->setTranslucent(true);
    // The flexible top margin keeps the toolbar at the bottom edge when the view's height changes;
    // the navigation bar needs only the width, as it sits at the top.
    toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    setBars(navigationBar, toolbar);
    setView(root);
}

void WebBasedPreviewController::viewDidLoad()
{
    FullScreenDocumentViewer::viewDidLoad();
    observeStatusBar();
    // Noted before the next line changes the frame: the web view gets the size the view had on
    // loading, not the application frame.
    m_notedBounds = view().bounds();
    view().setFrame(pf::ViewController::applicationFrame());
    // The parameters are checked to be a dictionary before they are indexed, and the entry to be
    // data before its bytes are taken. Otherwise m_restoreData stays empty and the page opens
    // where the web view puts it.
    const pf::Value& params = viewerParametersDict();
    if (params.kind() == pf::Value::Kind::Dictionary && params[kDocumentViewerRestoreDataKey].kind() == pf::Value::Kind::Data)
        m_restoreData = params[kDocumentViewerRestoreDataKey].bytes();
    if (navigationBar() && navigationBar()->topItem())
    {
        navigationBar()->topItem()->setTitle(lastPathComponent(originalFilename()));
        navigationBar()->setItems(std::vector<pf::Ref<pf::NavigationItem>>(navigationBar()->items()), false);
    }
    m_webView = pf::make<pf::WebView>();
    m_webView->setFrame(m_notedBounds);
    m_webView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_webView->setScalesPageToFit(true);
    // The page starts below the bars laid over it and ends above the
    // toolbar.
    const double top = pf::ViewController::kStatusBarHeight + pf::NavigationBar::kHeight;
    m_webView->setContentInset(pf::EdgeInsets{top, 0, pf::NavigationBar::kHeight, 0});
    // The web view holds the preview only weakly, so the two do not keep each other alive.
    m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>(
        std::static_pointer_cast<WebBasedPreviewController>(shared_from_this())));
    view().addSubview(m_webView);
    // Placed behind the bars, which are translucent and let the page show through as it scrolls
    // under them.
    view().sendSubviewToBack(m_webView.get());
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    ZV_ASSERT(shell != nullptr, "Application interface pointer shouldn't be nil");
    // Clears the shell's restore data once m_restoreData has its own copy; the next saveState
    // fills it again.
    if (shell)
        shell->setDocumentViewerRestoreData(std::nullopt);
    loadPreviewedFile();
}

// Returns true only when the whole file has been written and closed. An empty source counts as
// success and gives an empty copy.
bool WebBasedPreviewController::copyToWebViewPath(const std::string& from, const std::string& to)
{
    // A new file only: never over one that is there.
    std::vector<unsigned char> bytes;
    if (to.empty() || !pf::WebFiles::readDocument(from, bytes))
        return false;
    // O_EXCL makes the open fail if the name is taken, which is what lets the caller treat a
    // successful copy as its own to delete. Mode 0600 keeps the copy readable by its owner only.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped: if 4096
    // of 10000 bytes are taken, the next call offers the 5904 from offset 4096.
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // close counts too, since some file systems report a failed write only there.
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    // Removes a partial copy, which a later load would otherwise find and show as the document.
    // This point is reached only after the open created the file, so nothing older is deleted.
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// Picks the file to show: one already at the web view's path, else a fresh copy there, else the
// local file itself. Only a fresh copy sets m_isTempFileCreated, and with it the deletion in the
// destructor.
void WebBasedPreviewController::loadPreviewedFile()
{
    const std::string local = shell_text::utf8(localDocumentFilePath());
    std::string path = shell_text::utf8(pathForOpenWebView());
    if (!fileExists(path))
    {
        if (!local.empty() && copyToWebViewPath(local, path))
        {
            m_isTempFileCreated = true;
            ShellLog::line("web: made the web view's copy");
        }
        else
            path = local;
    }
    // Must be set before either load below, because webViewShouldStartLoad compares the requested
    // address with it.
    m_documentURL = fileURL(path);
    // The extension comes from the local file even when the copy is shown. With a MIME type known
    // for it, the bytes are handed over with that type; without one, the web view is sent to the
    // address and works out the type itself.
    const std::string mime = ZVUniversalTypes::sharedTypes().preferredWebViewMIMETypeForTag(lowerExtension(local));
    if (!mime.empty())
    {
        std::vector<unsigned char> bytes;
        sendProcessingStart();
        // A failed read still loads, with no bytes, so that the web view's finish or failure
        // callback can end the processing announced just above.
        if (!pf::WebFiles::readDocument(path, bytes))
            bytes.clear();
        // The document's folder gives its pictures.
        m_webView->loadData(std::move(bytes), mime, "UTF-8", m_documentURL);
    }
    else if (fileExists(path))
    {
        sendProcessingStart();
        m_webView->loadRequest(m_documentURL);
    }
}

void WebBasedPreviewController::sendProcessingStart()
{
    // The notice's texts, as the shell asks before another file opens.
    const std::u16string title = navText(u"Loading a File");
    ShellLog::line("web: processing starts, \"" + shell_text::utf8(title) + "\"");
    const std::u16string text = navText(u"You are currently loading a file.  Opening a new file will cancel this "
                                        u"process. Would you like to Resume loading a file or Open the new file?");
    // Set before the shell is told, so a cancel made from within that call already finds an
    // operation to end.
    m_operationInProgress = true;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(
            *this, pf::Value(pf::Value::Dictionary{{kCancelFileProcessingMessageTitleKey, pf::Value(title)},
                                                   {kCancelFileProcessingMessageTextKey, pf::Value(text)}}));
}

// Tells the shell at most once for each start. Finish, failure and cancel all come here, and the
// later ones find the flag down and return.
void WebBasedPreviewController::sendProcessingEnd()
{
    if (!m_operationInProgress)
        return;
    // Lowered before the call, so that if the shell cancels or closes from inside it, the nested
    // call does nothing.
    m_operationInProgress = false;
    ShellLog::line("web: processing ends");
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingDidFinish(*this);
}

void WebBasedPreviewController::viewDidAppear(bool animated)
{
    FullScreenDocumentViewer::viewDidAppear(animated);
    pf::Application::shared().setStatusBarStyle(pf::Application::StatusBarStyle::BlackTranslucent, true);
    setTouchesToggleFullScreenMode(true);
}

bool WebBasedPreviewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return o != pf::InterfaceOrientation::PortraitUpsideDown;
}

// -- Loading ---------------------------------------------------------------------

bool WebBasedPreviewController::webViewShouldStartLoad(pf::WebView&, const std::u16string& url,
                                                      pf::WebViewNavigationType type)
{
    // The document itself loads; a tapped link goes on to the web view,
    // which hands web links to the application and loads nothing.
    return type == pf::WebViewNavigationType::LinkClicked || url == m_documentURL;
}

// Points the shared progress alert's Cancel at this preview. The selector captures nothing and
// gets the delegate as a plain object, hence the cast back.
void WebBasedPreviewController::webViewDidStartLoad(pf::WebView&)
{
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setIsIndeterminate(true);
    progress.setCancelDelegate(shared_from_this());
    progress.setCancelSelector(
        [](pf::Object& d) { dynamic_cast<WebBasedPreviewController&>(d).progressDialogWantsCancel(); });
    progress.setStatusMessage(navText(u"Loading"));
    progress.show();
}

void WebBasedPreviewController::webViewDidFinishLoad(pf::WebView& v)
{
    ShellLog::line("web: loaded");
    sendProcessingEnd();
    if (navigationBar() && navigationBar()->topItem() && navigationBar()->topItem()->rightBarButtonItem())
        navigationBar()->topItem()->rightBarButtonItem()->setEnabled(true);
    // Asks whether the shared controller exists first, so that it is not created just to be
    // dismissed.
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismissAfterDelay(0.2);
    // Page scaling is off while the saved offset is put back and on again afterwards, so the
    // restore must stay between the two calls.
    v.setScalesPageToFit(false);
    if (m_restoreData)
        restoreStateAfterLoad();
    v.setScalesPageToFit(true);
}

void WebBasedPreviewController::webViewDidFailLoad(pf::WebView& v, const pf::WebError& error)
{
    // The platform's "plug-in handled the load": a finished load. Our view
    // never reports it.
    if (error.domain == "WebKitErrorDomain" && error.code == 204)
    {
        webViewDidFinishLoad(v);
        return;
    }
    ShellLog::line("web: failed " + error.domain + " " + std::to_string(error.code));
    webViewLoadDidFailOrCancel();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    // An earlier alert is dismissed before its reference is replaced; the destructor can reach
    // only the one held in m_errorAlert.
    if (m_errorAlert)
        m_errorAlert->dismissWithClickedButtonIndex(0, false);
    // The alert has no delegate, so its OK button only closes the alert and the preview stays
    // open, unlike after Cancel.
    m_errorAlert = pf::make<ZVAlertView>(navText(u"Web View Error"), error.description,
                                         pf::Weak<pf::AlertViewDelegate>(), navText(u"OK"),
                                         std::vector<std::u16string>());
    ShellLog::line("alert: \"" + shell_text::utf8(navText(u"Web View Error")) + "\" \"" +
                   shell_text::utf8(error.description) + "\"");
    m_errorAlert->show();
}

// Shared end of a failed and a cancelled load. Once the delegate is gone the web view reports
// nothing more here, and the dropped restore data cannot be applied later.
void WebBasedPreviewController::webViewLoadDidFailOrCancel()
{
    if (m_webView)
    {
        if (m_webView->isLoading())
            m_webView->stopLoading();
        m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>());
    }
    m_restoreData.reset();
    sendProcessingEnd();
}

void WebBasedPreviewController::progressDialogWantsCancel()
{
    ShellLog::line("web: cancelled");
    webViewLoadDidFailOrCancel();
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    // Kept last, because the shell may let go of this viewer in response; no member is used after
    // it.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsClose(*this);
}

// Takes the same path as Cancel, whether or not a load is running: the preview asks the shell to
// close it.
void WebBasedPreviewController::didReceiveMemoryWarning()
{
    FullScreenDocumentViewer::didReceiveMemoryWarning();
    progressDialogWantsCancel();
}

// -- State -----------------------------------------------------------------------

void WebBasedPreviewController::saveStateWithCoder(pf::Coder& coder)
{
    // Without a web view the origin is saved, so the state always has both coordinates.
    const pg::Point o = m_webView ? WebViewScrollExt::contentOffset(*m_webView) : pg::Point{0, 0};
    // Kept as the two floats of the saved state.
    coder.encodeDouble(kContentOffsetXKey, double(float(o.x)));
    coder.encodeDouble(kContentOffsetYKey, double(float(o.y)));
}

void WebBasedPreviewController::loadStateWithCoder(pf::Coder& coder)
{
    const double x = coder.decodeDouble(kContentOffsetXKey), y = coder.decodeDouble(kContentOffsetYKey);
    // Both coordinates must be finite; if either is NaN or infinite, neither is applied and the
    // page keeps its place.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    ShellLog::line("web: restore-data " + number(x) + " " + number(y));
    if (m_webView)
        WebViewScrollExt::setContentOffset(*m_webView, pg::Point{x, y});
}

void WebBasedPreviewController::saveState()
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    ZV_ASSERT(shell != nullptr, "Application interface pointer shouldn't be nil");
    if (!shell)
        return;
    pf::KeyedArchiver archiver;
    saveStateWithCoder(archiver);
    shell->setDocumentViewerRestoreData(archiver.finishEncoding());
}

void WebBasedPreviewController::restoreStateAfterLoad()
{
    if (!m_restoreData)
        return;
    // Unreadable data costs only the scroll position: the exception is logged, and the reset below
    // runs either way, so a second finished load does not move the page again.
    try
    {
        pf::KeyedUnarchiver unarchiver(*m_restoreData);
        loadStateWithCoder(unarchiver);
    }
    catch (const CsException&)
    {
        ShellLog::line("web: restore data not readable");
    }
    m_restoreData.reset();
}

void WebBasedPreviewController::backPressed()
{
    // Saved before the base class handles Back, while the web view still has its offset.
    saveState();
    FullScreenDocumentViewer::backPressed();
}

// -- Full screen and rotation --------------------------------------------------------

bool WebBasedPreviewController::touchInViewShouldToggleFullScreen(pf::View& v)
{
    // Touches on the page or on views inside it toggle full screen; those on the bars do not.
    return m_webView && (&v == m_webView.get() || v.isDescendantOfView(m_webView.get()));
}

void WebBasedPreviewController::enterFullScreenMode()
{
    enterFullScreenLayout();
}

void WebBasedPreviewController::leaveFullScreenMode()
{
    leaveFullScreenLayout(true, "PresentNavBarForWebBased");
}

void WebBasedPreviewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    FullScreenDocumentViewer::willRotateToInterfaceOrientationDuration(o, seconds);
    // Outside a window there is nothing to animate. isViewLoaded is tested first, so view() is
    // asked only for a view that exists.
    if (!isViewLoaded() || !view().window())
        return;
    // The platform turns the viewer's view with the interface (as it turns
    // the window's other root views); the preview moves its bars.
    hideNavigationBar();
    pf::View::beginAnimations("AnimateWebViewController", nullptr);
    pf::View::setAnimationDelegate(shared_from_this());
    // Runs when the animation stops and brings the bar back only if the device is upright then;
    // after a turn to landscape it stays hidden. The static cast holds because the delegate set
    // above is this preview.
    pf::View::setAnimationDidStopSelector([](pf::Object& d, const std::string&, bool, void*) {
        // displayNavigationBarForPortrait
        const pf::DeviceOrientation device = pf::Application::shared().deviceOrientation();
        if (device == pf::DeviceOrientation::Portrait || device == pf::DeviceOrientation::PortraitUpsideDown)
            static_cast<WebBasedPreviewController&>(d).showNavigationBar();
    });
    pf::View::commitAnimations();
    // Landscape always means full screen. The mode is tested first so that a turn from one
    // landscape side to the other does not enter it twice.
    if ((o == pf::InterfaceOrientation::LandscapeRight || o == pf::InterfaceOrientation::LandscapeLeft) &&
        !inFullScreenMode())
        enterFullScreenMode();
}

void WebBasedPreviewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    FullScreenDocumentViewer::didRotateFromInterfaceOrientation(from);
    // The way back waits until the rotation is over and reads the orientation the status bar now
    // has. Upside down needs no case, as shouldAutorotateToInterfaceOrientation refuses it.
    if (pf::Application::shared().statusBarOrientation() == pf::InterfaceOrientation::Portrait && inFullScreenMode())
        leaveFullScreenMode();
}
