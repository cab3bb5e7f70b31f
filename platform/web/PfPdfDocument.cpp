/*
 * Reads PDFs through poppler-glib functions bound at run time. Opening from a path loads the bytes
 * and passes them to openData, which moves them into the new object and lets poppler parse them in
 * place. The page methods share one pattern: check m_doc and the page range, fetch the page, and
 * hold it in a PageRef until they return. A locked document has a null m_doc, so those checks turn
 * it away. A non-null m_doc also means the function table was bound, which is why they use
 * poppler() without testing it.
 */
#include "platform/web/PfPdfDocument.h"

#include "foundation/base/SharedLibrary.h"
#include "platform/graphics/PgContext.h"
#include "platform/web/PfWebFiles.h"

#include <cairo.h>
#include <glib.h>
#include <poppler.h>

#include <cstring>

namespace pf {

namespace {

// The functions of poppler-glib, which is opened on the first PDF.
struct PopplerCalls
{
    // decltype takes only the type from poppler's header, so naming the functions here does not
    // link against the library.
    decltype(&poppler_document_new_from_bytes) documentNewFromBytes = nullptr;
    decltype(&poppler_document_get_n_pages) documentGetNPages = nullptr;
    decltype(&poppler_document_get_page) documentGetPage = nullptr;
    decltype(&poppler_page_get_size) pageGetSize = nullptr;
    decltype(&poppler_page_get_crop_box) pageGetCropBox = nullptr;
    decltype(&poppler_page_render) pageRender = nullptr;
    decltype(&poppler_error_quark) errorQuark = nullptr;
};

// Null when the library or one of its functions is missing: no PDF can be
// read then.
const PopplerCalls* poppler()
{
    // Initialised once, on the first call, and the outcome is kept: after a failed load, later
    // calls return null without trying again.
    static const PopplerCalls* const calls = []() -> const PopplerCalls* {
        static PopplerCalls c;
        void* library = ORX::OpenSharedLibrary(ZV_POPPLER_LIBRARY);
        // The chain stops at the first function not found, and a partly filled table is never
        // handed out.
        const bool all = ORX::BindSharedFunction(library, c.documentNewFromBytes, "poppler_document_new_from_bytes") &&
                         ORX::BindSharedFunction(library, c.documentGetNPages, "poppler_document_get_n_pages") &&
                         ORX::BindSharedFunction(library, c.documentGetPage, "poppler_document_get_page") &&
                         ORX::BindSharedFunction(library, c.pageGetSize, "poppler_page_get_size") &&
                         ORX::BindSharedFunction(library, c.pageGetCropBox, "poppler_page_get_crop_box") &&
                         ORX::BindSharedFunction(library, c.pageRender, "poppler_page_render") &&
                         ORX::BindSharedFunction(library, c.errorQuark, "poppler_error_quark");
        return all ? &c : nullptr;
    }();
    return calls;
}

// poppler reports damage through GLib's log; a document we cannot read is
// answered by a null result instead.
void quietPopplerLog()
{
    static const bool done = [] {
        // The two extra flags make the empty handler match fatal and recursive messages as well;
        // other log domains keep their handlers.
        g_log_set_handler("Poppler", GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)done;
}

// Owns the reference that documentGetPage returns and drops it on every return path.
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
    // Runs before the members are destroyed, so m_bytes still exists while poppler lets go of the
    // document.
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
    // The size test comes first so that memcmp cannot read past a short buffer; the marker must
    // stand at offset 0.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "%PDF", 4) != 0)
        return nullptr;
    const PopplerCalls* calls = poppler();
    if (!calls)
        return nullptr;
    quietPopplerLog();
    std::shared_ptr<PdfDocument> d(new PdfDocument);
    d->m_bytes = std::move(bytes);
    // The GBytes neither copies nor frees the buffer, so m_bytes must not change while m_doc
    // lives.
    GBytes* data = g_bytes_new_static(d->m_bytes.data(), d->m_bytes.size());
    GError* error = nullptr;
    d->m_doc = calls->documentNewFromBytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (!d->m_doc)
    {
        // Error codes are unique only within their domain, so both are compared, and before the
        // error is freed.
        const bool locked = error && error->domain == calls->errorQuark() && error->code == POPPLER_ERROR_ENCRYPTED;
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
    return m_doc ? poppler()->documentGetNPages(m_doc) : 0;
}

pg::Rect PdfDocument::mediaBox(int page) const
{
    // Pages count from 0: a document of 3 pages accepts 0 to 2.
    if (!m_doc || page < 0 || page >= pageCount())
        return pg::Rect{};
    PageRef p(poppler()->documentGetPage(m_doc, page));
    if (!p.page)
        return pg::Rect{};
    double w = 0, h = 0;
    poppler()->pageGetSize(p.page, &w, &h);
    return pg::Rect{0, 0, w, h};
}

pg::Rect PdfDocument::cropBox(int page) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return pg::Rect{};
    PageRef p(poppler()->documentGetPage(m_doc, page));
    if (!p.page)
        return pg::Rect{};
    PopplerRectangle r{0, 0, 0, 0};
    poppler()->pageGetCropBox(p.page, &r);
    // Poppler gives two corners, the result wants origin and size: (10, 20) to (110, 220) becomes
    // 10, 20, 100, 200.
    return pg::Rect{r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1};
}

bool PdfDocument::drawPage(int page, pg::Context& context) const
{
    if (!m_doc || page < 0 || page >= pageCount())
        return false;
    PageRef p(poppler()->documentGetPage(m_doc, page));
    if (!p.page)
        return false;
    cairo_t* cr = context.cairo();
    // Rendering changes the cairo state; the save and restore keep the caller's transform and clip
    // as they were.
    cairo_save(cr);
    poppler()->pageRender(p.page, cr);
    cairo_restore(cr);
    return true;
}

} // namespace pf
