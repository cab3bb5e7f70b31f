#pragma once
#include <string>

#include "platform/controllers/PfViewController.h"
#include "platform/web/PfWebView.h"

namespace pf {
class BarButtonItem;
class Toolbar;
} // namespace pf
class ZVSpinnerView;

// A small modal browser of help pages (layout "EmbeddedHelpBrowser"): the
// web view over a toolbar of back, forward and close, a spinner while a
// page loads, the bundle's page "embeddedHelpLoadError" in place of any
// page that fails, and the command link "pq-cmd:close" that closes it.
// Only local pages show: an address of the online guide fails to load (the
// error page links to it), and a tap on a web link hands the address to the
// application. Main thread.
class EmbeddedHelpController : public pf::ViewController, public pf::WebViewDelegate
{
public:
    static const char* const kHelpSite; // "http://help.zelvane.invalid/"

    EmbeddedHelpController();
    ~EmbeddedHelpController() override;
    const char* className() const override { return "EmbeddedHelpController"; }

    // The user guide's address: the help site's "iphone_inapp/user_guide",
    // the web-request parameters, "&show=" and the topic (percent-escaped)
    // when there is one, and for "wifi" the Wi-Fi transfer anchor.
    static std::u16string getZelvaneHelpURL(const std::u16string& topic, const std::u16string& parameters);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }

    // Logs "help: URL" and loads it.
    void loadURL(const std::u16string& url);
    const std::u16string& loadedURL() const { return m_url; }
    void handleGoBack();
    void handleGoForward();
    // Stops a load, lets go of the web view and leaves ("help closed").
    void closeBrowser();
    void handleCommandFromURL(const std::u16string& command);
    void updateToolbarButtons();

    pf::WebView& webView() { return *m_webView; }
    pf::BarButtonItem& backButton() const { return *m_backButton; }
    pf::BarButtonItem& forwardButton() const { return *m_forwardButton; }
    ZVSpinnerView* progressView() const { return m_progressView.get(); }
    // The name of the bundle page shown ("" for none).
    const std::string& shownPage() const { return m_shownPage; }

    bool webViewShouldStartLoad(pf::WebView& v, const std::u16string& url, pf::WebViewNavigationType type) override;
    void webViewDidStartLoad(pf::WebView& v) override;
    void webViewDidFinishLoad(pf::WebView& v) override;
    void webViewDidFailLoad(pf::WebView& v, const pf::WebError& error) override;

private:
    void setButtonEnabled(pf::BarButtonItem& item, bool enabled);

    pf::Ref<pf::WebView> m_webView;
    pf::Ref<pf::Toolbar> m_toolbar;
    pf::Ref<pf::BarButtonItem> m_backButton;
    pf::Ref<pf::BarButtonItem> m_forwardButton;
    pf::Ref<pf::BarButtonItem> m_closeButton;
    pf::Ref<ZVSpinnerView> m_progressView;
    std::u16string m_url;
    std::string m_shownPage;
    bool m_showingErrorPage = false;
    bool m_detached = false;
};
