// Fuzz target: a PDF opened through pf::PdfDocument (poppler-glib), its
// boxes read and its first page drawn into a small bitmap.
#include "platform/graphics/PgContext.h"
#include "platform/web/PfPdfDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::shared_ptr<pf::PdfDocument> pdf = pf::PdfDocument::openData(std::vector<unsigned char>(data, data + size));
    if (!pdf || pdf->isLocked() || pdf->pageCount() < 1)
        return 0;
    const pg::Rect box = pdf->mediaBox(0);
    pdf->cropBox(0);
    if (!(box.w > 0 && box.h > 0))
        return 0;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(64, 64);
    if (!c)
        return 0;
    c->translateCTM(0, 64);
    c->scaleCTM(64 / box.w, -64 / box.h);
    pdf->drawPage(0, *c);
    return 0;
}
