#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/PfScrollView.h"
#include "platform/web/PfWebPage.h"

namespace pf {

class WebView;
class WebCanvas;
class WebArchive;

enum class WebViewNavigationType
{
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

struct WebError
{
    std::string domain;
    int code = 0;
    std::u16string description;
};

// What a web view tells its delegate, each on a later turn of the run loop
// than the call that caused it.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoad(WebView& v, const std::u16string& url, WebViewNavigationType type)
    {
        (void)v, (void)url, (void)type;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& v) { (void)v; }
    virtual void webViewDidFinishLoad(WebView& v) { (void)v; }
    virtual void webViewDidFailLoad(WebView& v, const WebError& error) { (void)v, (void)error; }
};

// The platform's document web view. No web engine and no scripts: a page
// is one local document drawn by its renderer (HTML and XHTML as a text
// flow, plain text, PDF pages stacked, pictures, web archives as the page
// they saved, its pictures from the archive); any other kind shows a
// page saying it cannot be shown. Only the document's own file loads (and
// the pictures of an HTML page inside its folder, through WebFiles); a tap
// on an http(s) link is handed to the application's openURL, which records
// it. The page scrolls in the view's own scroll view.
class WebView : public View, public ScrollViewDelegate
{
public:
    WebView();
    ~WebView() override;
    const char* className() const override { return "WebView"; }

    void setDelegate(const Weak<WebViewDelegate>& d) { m_delegate = d; }
    // A file URL ("file:///..."); anything else fails to load.
    void loadRequest(const std::u16string& url);
    // Bytes of the MIME type (text encoding: UTF-8 is assumed for text);
    // the base URL names the folder of the document's pictures.
    void loadData(std::vector<unsigned char> data, const std::string& mimeType, const std::string& encoding,
                  const std::u16string& baseURL);
    void loadHTMLString(const std::u16string& html, const std::u16string& baseURL);
    void stopLoading();
    bool isLoading() const { return m_loading; }
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex + 1 < int(m_history.size()); }
    void goBack();
    void goForward();
    void reload();
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool s);

    ScrollView& scrollView() { return *m_scroll; }
    // Room kept around the page (bars laid over the view): the page's top
    // then sits at offset (-left, -top), its end reachable above the
    // bottom inset.
    void setContentInset(const EdgeInsets& inset);
    pg::Point contentOffset() const;
    void setContentOffset(pg::Point p);
    // The page shown; null before the first load finished.
    const WebPage* page() const { return m_page.get(); }
    // The URL of the page shown (or being loaded).
    const std::u16string& url() const { return m_url; }
    // Whether what is shown can be captured as a picture (not the page
    // saying the kind cannot be shown).
    bool showsDocument() const { return m_page && m_page->kind != WebPage::Kind::CannotShow; }

    // A tap on the page at a point of the view.
    void tapAt(pg::Point pointInView);

    void layoutSubviews() override;
    void scrollViewDidScroll(ScrollView& v) override;

    // The one entry of the renderers: the page a document's bytes of a MIME
    // type make in a width ("" MIME: told by the folder's file extension).
    // A saved page's bytes come with its archive, where its pictures are.
    static WebPage render(const std::vector<unsigned char>& bytes, const std::string& mimeType,
                          const std::string& folder, double width, double height, bool fitWidth,
                          const WebArchive* archive = nullptr);

private:
    struct Request
    {
        std::u16string url;
        std::vector<unsigned char> data;
        std::string mimeType;
        bool hasData = false;
        std::u16string baseURL;
    };
    void start(const Request& r, WebViewNavigationType type, bool record);
    void finish(unsigned generation);
    void relayout();
    void placeCanvas();
    void wire();

    Ref<ScrollView> m_scroll;
    Ref<WebCanvas> m_canvas;
    Weak<WebViewDelegate> m_delegate;
    std::shared_ptr<WebPage> m_page;
    std::vector<unsigned char> m_bytes; // of the page shown, laid out again on a change of width
    std::string m_mime;
    std::string m_folder;
    std::shared_ptr<const WebArchive> m_archive; // of the saved page shown
    std::u16string m_url;
    std::vector<Request> m_history;
    int m_historyIndex = -1;
    Request m_pending;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    unsigned m_generation = 0;
    double m_laidOutWidth = 0;
};

} // namespace pf
