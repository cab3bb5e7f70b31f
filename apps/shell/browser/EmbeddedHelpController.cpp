/*
 * Shows help pages in a web view and steers each load through the web view's delegate methods.
 * loadURL starts a page, webViewShouldStartLoad sorts out command links and links to neighbouring
 * pages, and the start, finish and fail reports move the spinner and refresh the toolbar buttons.
 * A failed load is followed by the bundle's error page, with m_showingErrorPage keeping that from
 * repeating. The views come from loadView, the delegate and buttons from viewDidLoad, and the
 * spinner from viewWillAppear.
 */
#include "apps/shell/browser/EmbeddedHelpController.h"

#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfColor.h"

#include <cctype>

const char* const EmbeddedHelpController::kHelpSite = "http://help.zelvane.invalid/";

namespace {

constexpr double kHelpWidth = 320;
constexpr double kHelpHeight = 460;

// The scheme of an address in lower case ("" for none).
std::string schemeOf(const std::u16string& url)
{
    std::string scheme;
    for (char16_t c : url)
    {
        if (c == u':')
            return scheme;
        // The test against 0x7F comes first because isalnum is defined only for unsigned char
        // values and EOF. A character that no scheme can hold ends the search, so "/a:b" has no
        // scheme although it has a colon.
        if (c > 0x7F || !(std::isalnum(int(c)) || c == u'+' || c == u'-' || c == u'.'))
            return std::string();
        scheme += char(std::tolower(int(c)));
    }
    // No colon was found, as in the relative link "filesharing.html".
    return std::string();
}

// Query text: unreserved characters as they are, every other UTF-8 byte
// as %XX.
std::u16string percentEscaped(const std::u16string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::u16string out;
    // The bytes are read as unsigned char. With a signed char, a byte from 0x80 up would be
    // negative, and the shift below would index outside the hex table.
    for (unsigned char b : shell_text::utf8(text))
    {
        if (std::isalnum(b) || b == '-' || b == '_' || b == '.' || b == '~')
            out += char16_t(b);
        else
        {
            out += u'%';
            // The high half of the byte gives the first digit and the low half the second: "é" is
            // the bytes C3 A9 and becomes "%C3%A9", and a space becomes "%20".
            out += char16_t(hex[b >> 4]);
            out += char16_t(hex[b & 15]);
        }
    }
    return out;
}

// "about" of ".../hlp/about.html"; "" for an address that is no file.
std::string pageNameOf(const std::u16string& url)
{
    if (url.compare(0, 7, u"file://") != 0)
        return std::string();
    std::string path = shell_text::utf8(url.substr(7));
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        path = path.substr(slash + 1);
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// A page name of the same folder: letters, digits, '.', '-' and '_', ending
// in ".html", no folder part.
bool isSiblingPageName(const std::u16string& link)
{
    // Six units are the least that ".html" and one character before it can take. With no slash or
    // colon in the allowed set, the name cannot lead to another folder or carry a scheme.
    if (link.size() < 6 || link.size() > 128 || link.compare(link.size() - 5, 5, u".html") != 0 || link[0] == u'.')
        return false;
    for (char16_t c : link)
        if (c > 0x7F || !(std::isalnum(int(c)) || c == u'.' || c == u'-' || c == u'_'))
            return false;
    return true;
}

} // namespace

EmbeddedHelpController::EmbeddedHelpController() : pf::ViewController("EmbeddedHelpBrowser") {}

EmbeddedHelpController::~EmbeddedHelpController()
{
    // Nothing is fetched from the network here, so the browser never shows
    // the network indicator and never takes away another user's.
    if (m_webView && m_webView->isLoading())
        m_webView->stopLoading();
    // The web view holds its delegate weakly. Clearing it means that a web view kept alive
    // elsewhere has nobody left to report to.
    if (m_webView)
        m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>());
}

std::u16string EmbeddedHelpController::getZelvaneHelpURL(const std::u16string& topic,
                                                        const std::u16string& parameters)
{
    const std::string site = kHelpSite;
    std::u16string url(site.begin(), site.end());
    url += u"iphone_inapp/user_guide";
    // The parameters are added just as they come, without a separator or escaping, so the caller
    // supplies them ready for use, including any leading "?". Only the topic is escaped here.
    url += parameters;
    if (!topic.empty())
        url += u"&show=" + percentEscaped(topic);
    // The anchor has to come last, since everything after "#" belongs to the fragment: the end of
    // the address is "&show=wifi#transfer_files_to_and_from_device".
    if (topic == u"wifi")
        url += u"#transfer_files_to_and_from_device";
    return url;
}

void EmbeddedHelpController::loadView()
{
    // The layout "EmbeddedHelpBrowser": the page over the toolbar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, kHelpWidth, kHelpHeight});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(pf::Color::white(1));
    m_webView = pf::View::create<pf::WebView>(pg::Rect{0, 0, kHelpWidth, kHelpHeight - pf::Toolbar::kHeight});
    m_webView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_webView->setScalesPageToFit(true);
    view->addSubview(m_webView);
    m_toolbar = pf::View::create<pf::Toolbar>(
        pg::Rect{0, kHelpHeight - pf::Toolbar::kHeight, kHelpWidth, pf::Toolbar::kHeight});
    m_toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    view->addSubview(m_toolbar);
    setView(view);
}

void EmbeddedHelpController::viewDidLoad()
{
    // shared_from_this works only once a shared reference owns the controller, so this wiring
    // cannot move to the constructor. The same reference is the buttons' target, which is why
    // their handlers may cast the target to this class.
    const pf::Ref<pf::Object> self = shared_from_this();
    m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>(std::static_pointer_cast<EmbeddedHelpController>(self)));
    m_backButton = pf::make<pf::BarButtonItem>(u"Back", pf::BarButtonItem::Style::Bordered, self,
                                               [](pf::Object& t, pf::BarButtonItem&) {
                                                   static_cast<EmbeddedHelpController&>(t).handleGoBack();
                                               });
    m_forwardButton = pf::make<pf::BarButtonItem>(u"Forward", pf::BarButtonItem::Style::Bordered, self,
                                                  [](pf::Object& t, pf::BarButtonItem&) {
                                                      static_cast<EmbeddedHelpController&>(t).handleGoForward();
                                                  });
    m_closeButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Done, self,
                                                [](pf::Object& t, pf::BarButtonItem&) {
                                                    static_cast<EmbeddedHelpController&>(t).closeBrowser();
                                                });
    // The items are set directly here, as they are not in the toolbar yet and have no views. Later
    // changes go through setButtonEnabled.
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);
    pf::Ref<pf::BarButtonItem> space =
        pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
    m_toolbar->setItems({m_backButton, m_forwardButton, space, m_closeButton});
}

void EmbeddedHelpController::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    // A new spinner over the page at each appearance.
    if (m_progressView)
        m_progressView->removeFromSuperview();
    m_progressView = ZVSpinnerView::createWithView(*m_webView);
}

void EmbeddedHelpController::loadURL(const std::u16string& url)
{
    // Called for its effect: it has the view loaded, so that m_webView exists and has its delegate
    // even when an address is given before the browser is presented.
    view();
    // Only this method sets m_url, so loadedURL keeps the address that was asked for, even after
    // the error page or a neighbouring page has been opened.
    m_url = url;
    m_showingErrorPage = false;
    ShellLog::line("help: " + shell_text::utf8(url));
    m_webView->loadRequest(url);
}

void EmbeddedHelpController::handleGoBack()
{
    m_webView->goBack();
}

void EmbeddedHelpController::handleGoForward()
{
    m_webView->goForward();
}

void EmbeddedHelpController::closeBrowser()
{
    if (m_webView->isLoading())
    {
        m_webView->stopLoading();
        m_webView->setDelegate(pf::Weak<pf::WebViewDelegate>());
        m_detached = true;
    }
    if (m_progressView)
        m_progressView->removeFromSuperview();
    ShellLog::line("help closed");
    // Without a presenter there is nothing to dismiss, and closing ends with the log line.
    if (pf::ViewController* presenter = presentingViewController())
        presenter->dismissModalViewController(true);
}

void EmbeddedHelpController::handleCommandFromURL(const std::u16string& command)
{
    if (command == u"close")
        closeBrowser();
}

// Sets the state on the item and also on the control that the toolbar shows for it. The cast gives
// null where the item has no view or its view is no control, and then only the item changes.
void EmbeddedHelpController::setButtonEnabled(pf::BarButtonItem& item, bool enabled)
{
    item.setEnabled(enabled);
    if (auto* control = dynamic_cast<pf::Control*>(m_toolbar->viewForItem(&item)))
        control->setEnabled(enabled);
}

void EmbeddedHelpController::updateToolbarButtons()
{
    setButtonEnabled(*m_backButton, m_webView->canGoBack());
    setButtonEnabled(*m_forwardButton, m_webView->canGoForward());
}

bool EmbeddedHelpController::webViewShouldStartLoad(pf::WebView& v, const std::u16string& url,
                                                   pf::WebViewNavigationType type)
{
    if (url.empty())
        return true;
    // A command link never loads; only "close" does anything.
    if (schemeOf(url) == "pq-cmd")
    {
        // schemeOf gives a name only when it has met a colon, so find cannot fail here. The scheme
        // is matched in any case but the command is not: "PQ-CMD:close" closes the browser,
        // "pq-cmd:Close" does nothing.
        handleCommandFromURL(url.substr(url.find(u':') + 1));
        return false;
    }
    // A link of a bundle page to a page beside it ("filesharing.html")
    // opens here; the web view itself opens only its own loads.
    if (type == pf::WebViewNavigationType::LinkClicked && isSiblingPageName(url) &&
        v.url().compare(0, 7, u"file://") == 0)
    {
        const std::u16string& current = v.url();
        m_webView->loadRequest(current.substr(0, current.rfind(u'/') + 1) + url);
        return false;
    }
    return true;
}

void EmbeddedHelpController::webViewDidStartLoad(pf::WebView&)
{
    // The spinner is put in only when it is not on show, so repeated start reports do not add it
    // twice. Before the first appearance there is no spinner to show.
    if (m_progressView && !m_progressView->superview())
    {
        view().addSubview(m_progressView);
        m_progressView->spinner().startAnimating();
    }
    updateToolbarButtons();
}

void EmbeddedHelpController::webViewDidFinishLoad(pf::WebView& v)
{
    // The spinner leaves the view but stays in m_progressView, from where the next start report
    // puts it back.
    if (m_progressView)
        m_progressView->removeFromSuperview();
    m_showingErrorPage = false;
    m_shownPage = pageNameOf(v.url());
    ShellLog::line("help page " + (m_shownPage.empty() ? shell_text::utf8(v.url()) : m_shownPage));
    updateToolbarButtons();
}

void EmbeddedHelpController::webViewDidFailLoad(pf::WebView&, const pf::WebError&)
{
    if (m_progressView)
        m_progressView->removeFromSuperview();
    // The error page in place of the page; should the bundle lack it (or it
    // fail itself), nothing more is tried.
    const std::string path = SWPathForResource("embeddedHelpLoadError", "html", "hlp");
    if (!path.empty() && !m_showingErrorPage)
    {
        // Set before the error page is requested, so that a failure of that page takes the other
        // branch. That branch and a finished load both clear the flag, and a later failure can
        // show the error page again.
        m_showingErrorPage = true;
        m_webView->loadRequest(u"file://" + shell_text::utf16(path));
    }
    else
        m_showingErrorPage = false;
    updateToolbarButtons();
}
