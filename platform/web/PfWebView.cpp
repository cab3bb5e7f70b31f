/*
 * Runs the web view's loading, history, layout and scrolling. A load passes through two queued run
 * loop steps: the first asks the delegate and records history, the second calls finish, which
 * fetches the bytes, lays them out through render and reports the result. Each start or stop
 * raises m_generation, and a step holding an older number gives up. The laid-out page is kept in
 * m_page and drawn by a canvas of the view's size that follows the scroll offset. The view must be
 * owned by a shared pointer before it is loaded or laid out, because it takes weak pointers to
 * itself.
 */
#include "platform/web/PfWebView.h"

#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "foundation/base/CsException.h"
#include "platform/web/PfPdfDocument.h"
#include "platform/web/PfWebArchive.h"
#include "platform/web/PfWebFiles.h"

#include <algorithm>
#include <cctype>

namespace pf {

// The page's visible part: a view the size of the web view that follows
// the scroll offset and draws the page under it, so that a long page never
// needs a bitmap of its whole length.
class WebCanvas : public View
{
public:
    const char* className() const override { return "WebCanvas"; }
    std::shared_ptr<WebPage> page;
    // The page point at the canvas's top-left corner. placeCanvas sets it together with the frame,
    // and the two must agree or the page is drawn in the wrong place.
    pg::Point offset;
    // Weak because the web view holds the canvas; a strong pointer back would keep both alive for
    // good.
    Weak<WebView> owner;

    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        if (!c || !page)
            return;
        c->save();
        // Shifts the page up and left by the offset: at offset y 500, page y 520 is drawn at
        // canvas y 20.
        c->translateCTM(-offset.x, -offset.y);
        page->draw(*c, pg::Rect{offset.x, offset.y, bounds().w, bounds().h});
        c->restore();
    }
    void touchesEnded(const TouchSet& touches, Event* event) override
    {
        auto web = owner.lock();
        // The point is taken in the web view's coordinates, not the canvas's, because tapAt adds
        // the scroll offset itself.
        if (web && !touches.empty() && touches.front()->tapCount() >= 1)
            web->tapAt(touches.front()->locationInView(web.get()));
        View::touchesEnded(touches, event);
    }
};

namespace {

const char* const kWebArchiveType = "application/x-webarchive";

std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

std::string pathOfFileURL(const std::u16string& url)
{
    const std::string u = utf8(url);
    if (u.compare(0, 7, "file://") != 0)
        return std::string();
    std::string path;
    for (size_t i = 7; i < u.size(); ++i)
    {
        if (u[i] == '%' && i + 2 < u.size() && std::isxdigit(static_cast<unsigned char>(u[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(u[i + 2])))
        {
            // stoi throws on text that is not a number, so both digits are checked first.
            path += char(std::stoi(u.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            path += u[i];
    }
    return path.empty() || path[0] != '/' ? std::string() : path;
}

// "/a/b.html" gives "/a". For "/b.html" the slash is at 0, and the minimum length of 1 keeps the
// root as "/".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, std::max<size_t>(slash, 1));
}

bool isWebLink(const std::u16string& link)
{
    std::string l = utf8(link.substr(0, 8));
    for (char& c : l)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return l.compare(0, 7, "http://") == 0 || l.compare(0, 8, "https://") == 0;
}

} // namespace

WebView::WebView()
{
    m_scroll = make<ScrollView>();
    m_scroll->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_canvas = make<WebCanvas>();
    m_canvas->setBackgroundColor(Color{1, 1, 1, 1});
    addSubview(m_scroll);
    m_scroll->addSubview(m_canvas);
    setBackgroundColor(Color{1, 1, 1, 1});
}

WebView::~WebView()
{
    m_scroll->setDelegate(Weak<ScrollViewDelegate>());
}

// Connects the canvas and the scroll view to this view. The constructor cannot do it, since
// shared_from_this works only once a shared pointer owns the object. The canvas's owner marks the
// work as done, so repeated calls cost little.
void WebView::wire()
{
    if (m_canvas->owner.lock())
        return;
    m_canvas->owner = std::static_pointer_cast<WebView>(shared_from_this());
    m_scroll->setDelegate(Weak<ScrollViewDelegate>(std::static_pointer_cast<WebView>(shared_from_this())));
}

void WebView::layoutSubviews()
{
    wire();
    static_cast<View&>(*m_scroll).setFrame(bounds());
    // Only a new width needs a new layout; otherwise the canvas is just placed again.
    if (m_page && bounds().w != m_laidOutWidth)
        relayout();
    placeCanvas();
}

// Puts the canvas at the scroll offset inside the content, so it keeps covering the view while the
// page moves beneath it. Call this after any change of offset or size.
void WebView::placeCanvas()
{
    const pg::Point o = m_scroll->contentOffset();
    m_canvas->offset = o;
    m_canvas->setFrame(pg::Rect{o.x, o.y, bounds().w, bounds().h});
    m_canvas->setNeedsDisplay();
}

void WebView::scrollViewDidScroll(ScrollView&)
{
    placeCanvas();
}

// Picks the renderer by MIME type. Types without a renderer, and content that its branch cannot
// open, end in the notice page.
WebPage WebView::render(const std::vector<unsigned char>& bytes, const std::string& mimeType,
                        const std::string& folder, double width, double height, bool fitWidth,
                        const WebArchive* archive)
{
    const unsigned char* d = bytes.data();
    const size_t n = bytes.size();
    if (mimeType == kWebArchiveType)
    {
        try
        {
            // The local pointer keeps the archive alive while the nested call uses it as a raw
            // pointer. A main resource that is itself an archive is not opened, so the nesting
            // stops after one level.
            const std::shared_ptr<const WebArchive> saved = WebArchive::read(d, n);
            const WebResource& main = saved->mainResource();
            if (main.mimeType != kWebArchiveType)
                return render(std::vector<unsigned char>(main.data->begin(), main.data->end()), main.mimeType,
                              std::string(), width, height, fitWidth, saved.get());
        }
        catch (const CsException&)
        {
        }
        return web_render::layoutCannotShow(width, height);
    }
    if (mimeType == "text/html" || mimeType == "application/xhtml+xml")
    {
        web_render::HtmlResources sources;
        // A page from an archive takes its pictures from the archive, so it gets no folder on
        // disk.
        sources.folder = archive ? std::string() : folder;
        sources.archive = archive;
        if (archive)
            sources.encoding = archive->mainResource().textEncoding;
        return web_render::layoutHtml(d, n, sources, width);
    }
    if (mimeType == "text/plain")
        return web_render::layoutText(d, n, width);
    if (mimeType == "application/pdf")
    {
        std::shared_ptr<PdfDocument> pdf = PdfDocument::openData(bytes);
        // A locked document or one without pages gets the notice instead of an empty page.
        if (pdf && !pdf->isLocked() && pdf->pageCount() > 0)
            return web_render::layoutPdf(pdf, width, fitWidth);
        return web_render::layoutCannotShow(width, height);
    }
    if (mimeType.compare(0, 6, "image/") == 0)
    {
        WebPage p = web_render::layoutPicture(d, n, width, fitWidth);
        if (p.kind == WebPage::Kind::Picture)
            return p;
    }
    return web_render::layoutCannotShow(width, height);
}

void WebView::relayout()
{
    const EdgeInsets& inset = m_scroll->contentInset();
    // The height left between the insets, at least 1: a view 480 high with a top inset of 64 gives
    // 416. It centres the notice and is the least content height set below.
    const double w = bounds().w, h = std::max(1.0, bounds().h - inset.top - inset.bottom);
    m_laidOutWidth = w;
    std::shared_ptr<PdfDocument> pdf = m_page ? m_page->pdf : nullptr;
    // A PDF is laid out again from its open document, because finish discards the bytes once the
    // page is made. The other kinds are rendered again from m_bytes, which must therefore be kept.
    if (m_page && m_page->kind == WebPage::Kind::Pdf && pdf)
        m_page = std::make_shared<WebPage>(web_render::layoutPdf(pdf, w, m_scalesPageToFit));
    else
        m_page = std::make_shared<WebPage>(render(m_bytes, m_mime, m_folder, w, h, m_scalesPageToFit, m_archive.get()));
    m_canvas->page = m_page;
    m_scroll->setContentSize(Size{std::max(m_page->width, w - inset.left - inset.right), std::max(m_page->height, h)});
    placeCanvas();
}

void WebView::setScalesPageToFit(bool s)
{
    if (s == m_scalesPageToFit)
        return;
    m_scalesPageToFit = s;
    // The text and HTML layouts do not take this setting, so their pages stay as they are.
    if (m_page && (m_page->kind == WebPage::Kind::Pdf || m_page->kind == WebPage::Kind::Picture))
        relayout();
}

void WebView::setContentInset(const EdgeInsets& inset)
{
    m_scroll->setContentInset(inset);
    placeCanvas();
}

pg::Point WebView::contentOffset() const
{
    return m_page ? m_scroll->contentOffset() : pg::Point{0, 0};
}

void WebView::setContentOffset(pg::Point p)
{
    if (!m_page)
        return;
    const Size content = m_scroll->contentSize();
    const EdgeInsets& in = m_scroll->contentInset();
    // With insets the lowest offset is negative: content 1000 high in a view of 480 with a top
    // inset of 64 allows y from -64 to 520. The max calls keep the upper bound from falling below
    // the lower one, which std::clamp requires.
    const double minX = -in.left, minY = -in.top;
    const double maxX = std::max(minX, content.w + in.right - bounds().w);
    const double maxY = std::max(minY, content.h + in.bottom - bounds().h);
    m_scroll->setContentOffset(pg::Point{std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)}, false);
    placeCanvas();
}

void WebView::loadRequest(const std::u16string& url)
{
    Request r;
    r.url = url;
    start(r, WebViewNavigationType::Other, true);
}

void WebView::loadData(std::vector<unsigned char> data, const std::string& mimeType, const std::string&,
                       const std::u16string& baseURL)
{
    Request r;
    // Only the reported address becomes about:blank. baseURL stays empty, so finish finds no
    // folder for pictures.
    r.url = baseURL.empty() ? std::u16string(u"about:blank") : baseURL;
    r.data = std::move(data);
    r.mimeType = mimeType;
    r.hasData = true;
    r.baseURL = baseURL;
    start(r, WebViewNavigationType::Other, true);
}

void WebView::loadHTMLString(const std::u16string& html, const std::u16string& baseURL)
{
    const std::string bytes = utf8(html);
    loadData(std::vector<unsigned char>(bytes.begin(), bytes.end()), "text/html", "UTF-8", baseURL);
}

void WebView::stopLoading()
{
    if (!m_loading)
        return;
    // Makes the queued steps of the current load give up. The page already shown stays.
    ++m_generation;
    m_loading = false;
}

void WebView::reload()
{
    if (m_historyIndex >= 0)
        start(m_history[size_t(m_historyIndex)], WebViewNavigationType::Reload, false);
}

void WebView::goBack()
{
    if (!canGoBack())
        return;
    // The request is started without being recorded, so the later entries remain for goForward.
    --m_historyIndex;
    start(m_history[size_t(m_historyIndex)], WebViewNavigationType::BackForward, false);
}

void WebView::goForward()
{
    if (!canGoForward())
        return;
    ++m_historyIndex;
    start(m_history[size_t(m_historyIndex)], WebViewNavigationType::BackForward, false);
}

void WebView::start(const Request& r, WebViewNavigationType type, bool record)
{
    wire();
    static_cast<View&>(*m_scroll).setFrame(bounds());
    const unsigned generation = ++m_generation;
    // A copy, because r may refer to an entry of m_history and the queued steps run after this
    // call has returned.
    m_pending = r;
    m_loading = true;
    Weak<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    RunLoop::main().performAfter(0, [weak, generation, type, record] {
        auto self = weak.lock();
        if (!self || generation != self->m_generation)
            return;
        auto d = self->m_delegate.lock();
        // A refusal ends the load before m_url or the shown page changes.
        if (d && !d->webViewShouldStartLoad(*self, self->m_pending.url, type))
        {
            self->m_loading = false;
            return;
        }
        if (record)
        {
            // A new load drops the entries ahead of the current one: with A, B, C and the index at
            // B, loading D leaves A, B, D and the index at 2.
            self->m_history.resize(size_t(self->m_historyIndex + 1));
            self->m_history.push_back(self->m_pending);
            self->m_historyIndex = int(self->m_history.size()) - 1;
        }
        self->m_url = self->m_pending.url;
        if (d)
            d->webViewDidStartLoad(*self);
        RunLoop::main().performAfter(0, [weak, generation] {
            if (auto me = weak.lock())
                me->finish(generation);
        });
    });
}

void WebView::finish(unsigned generation)
{
    // Catches a load that was stopped or replaced after the first step, for instance by the
    // delegate in webViewDidStartLoad.
    if (generation != m_generation || !m_loading)
        return;
    m_loading = false;
    std::vector<unsigned char> bytes;
    std::string mime = m_pending.mimeType;
    std::string folder;
    WebError error;
    if (m_pending.hasData)
    {
        bytes = m_pending.data;
        folder = pathOfFileURL(m_pending.baseURL);
        if (!folder.empty() && folder.back() != '/')
            folder = folderOf(folder + "/");
    }
    else
    {
        const std::string path = pathOfFileURL(m_pending.url);
        if (path.empty())
            error = WebError{"NSURLErrorDomain", -1002, u"unsupported URL"};
        else if (!WebFiles::readDocument(path, bytes))
            error = WebError{"NSURLErrorDomain", -1100, u"The requested URL was not found on this server."};
        else
        {
            folder = folderOf(path);
            // A type given with the request wins; the file name's extension decides only when
            // there is none.
            if (mime.empty())
                mime = web_render::mimeTypeForPath(path);
        }
    }
    // A saved page shows its main resource; a damaged archive fails to load.
    std::shared_ptr<const WebArchive> archive;
    if (error.domain.empty() && mime == kWebArchiveType)
    {
        try
        {
            archive = WebArchive::read(bytes.data(), bytes.size());
            // From here on the main resource stands in for the file: its bytes and type replace
            // the archive's, and the folder is cleared so that pictures come from the archive.
            const WebResource& main = archive->mainResource();
            bytes.assign(main.data->begin(), main.data->end());
            mime = main.mimeType;
            folder.clear();
        }
        catch (const CsException&)
        {
            error = WebError{"NSURLErrorDomain", -1016, u"The web archive is damaged and cannot be shown."};
        }
    }
    if (!error.domain.empty())
    {
        // After a failure the earlier page and its bytes stay in place.
        if (auto d = m_delegate.lock())
            d->webViewDidFailLoad(*this, error);
        return;
    }
    m_bytes = std::move(bytes);
    m_mime = mime;
    m_folder = folder;
    // Kept for as long as the page is, since each relayout reads the pictures from it again.
    m_archive = std::move(archive);
    // Without this reset, relayout would find the old page, and if that was a PDF it would lay out
    // the old document again.
    m_page.reset();
    relayout();
    // A PDF page keeps its document; its bytes are not needed twice.
    if (m_page->kind == WebPage::Kind::Pdf)
        std::vector<unsigned char>().swap(m_bytes);
    // The top of the page lies at minus the insets. This comes after relayout, which sets the
    // content size.
    m_scroll->setContentOffset(pg::Point{-m_scroll->contentInset().left, -m_scroll->contentInset().top}, false);
    placeCanvas();
    // The delegate is told last, when page, offset and m_loading are settled, so it can start
    // another load from this call.
    if (auto d = m_delegate.lock())
        d->webViewDidFinishLoad(*this);
}

void WebView::tapAt(pg::Point p)
{
    if (!m_page)
        return;
    const pg::Point o = m_scroll->contentOffset();
    // linkAt wants page coordinates: a tap at y 20 with the offset at 500 looks up y 520.
    const std::u16string link = m_page->linkAt(pg::Point{p.x + o.x, p.y + o.y});
    if (link.empty())
        return;
    // The delegate is asked in a later step, outside the touch handling. The link is copied, as
    // the page may be replaced by then, and the weak pointer lets the view go away meanwhile.
    Weak<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    RunLoop::main().performAfter(0, [weak, link] {
        auto self = weak.lock();
        if (!self)
            return;
        auto d = self->m_delegate.lock();
        if (d && !d->webViewShouldStartLoad(*self, link, WebViewNavigationType::LinkClicked))
            return;
        // Only the document loads here: web links go to the application,
        // which records them; other schemes do nothing.
        if (isWebLink(link))
            Application::shared().openURL(link);
    });
}

} // namespace pf
