#include "platform/web/PfPdfDocument.h"

#include "platform/graphics/PgContext.h"
#include "platform/web/PfWebFiles.h"

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <cstring>

namespace pf {

namespace {

// poppler reports damage through GLib's log; a document we cannot read is
// answered by a null result instead.
void quietPopplerLog()
{
    static const bool done = [] {
        g_log_set_handler("Poppler", GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)done;
}

struct PageRef
{
    PopplerPage* page;
    explicit PageRef(PopplerPage* p) : page(p) {}
    ~PageRef()
    {
        if (page)
            g_object_unref(page);
    }
};

} // namespace

PdfDocument::~PdfDocument()
{
    if (m_doc)
        g_object_unref(m_doc);
}

std::shared_ptr<PdfDocument> PdfDocument::openFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!WebFiles::readDocument(path, bytes))
        return nullptr;
    return openData(std::move(bytes));
}

std::shared_ptr<PdfDocument> PdfDocument::openData(std::vector<unsigned char> bytes)
{
    quietPopplerLog();
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "%PDF", 4) != 0)
        return nullptr;
    std::shared_ptr<PdfDocument> d(new PdfDocument);
    d->m_bytes = std::move(bytes);
    GBytes* data = g_bytes_new_static(d->m_bytes.data(), d->m_bytes.size());
    GError* error = nullptr;
    d->m_doc = poppler_document_new_from_bytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (!d->m_doc)
    {
        const bool locked = error && error->domain == POPPLER_ERROR && error->code == POPPLER_ERROR_ENCRYPTED;
        if (error)
            g_error_free(error);
        if (!locked)
            return nullptr;
        d->m_locked = true;
    }
    return d;
}

int PdfDocument::pageCount() const
{
    return m_doc ? poppler_document_get_n_pages(m_doc) : 0;
}

pg::Rect PdfDocument::mediaBox(int page) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return pg::Rect{};
    PageRef p(poppler_document_get_page(m_doc, page));
    if (!p.page)
        return pg::Rect{};
    double w = 0, h = 0;
    poppler_page_get_size(p.page, &w, &h);
    return pg::Rect{0, 0, w, h};
}

pg::Rect PdfDocument::cropBox(int page) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return pg::Rect{};
    PageRef p(poppler_document_get_page(m_doc, page));
    if (!p.page)
        return pg::Rect{};
    PopplerRectangle r{0, 0, 0, 0};
    poppler_page_get_crop_box(p.page, &r);
    return pg::Rect{r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1};
}

bool PdfDocument::drawPage(int page, pg::Context& context) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return false;
    PageRef p(poppler_document_get_page(m_doc, page));
    if (!p.page)
        return false;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    poppler_page_render(p.page, cr);
    cairo_restore(cr);
    return true;
}

} // namespace pf
