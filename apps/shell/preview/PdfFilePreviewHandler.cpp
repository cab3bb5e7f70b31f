/*
 * Renders the first page of a PDF file into a bitmap and returns it as the preview. The document
 * is opened, checked for a password and asked for its page box; the box and the target give the
 * bitmap's size, and the page is drawn over a white ground. Each stage that can fail has its own
 * error code, and the error pointer may be null.
 */
#include "apps/shell/preview/PdfFilePreviewHandler.h"

#include "apps/kit/images/ZVBitmapContext.h"
#include "platform/graphics/PgContext.h"
#include "platform/web/PfPdfDocument.h"

#include <algorithm>
#include <cmath>

LocalFilePreviewHandlerClassRef PdfFilePreviewHandler::handlerClass()
{
    // Built on the first call and shared by later ones; initialization of a local static is
    // thread-safe in C++.
    static const LocalFilePreviewHandlerClassRef cls = std::make_shared<LocalFilePreviewHandlerClass>(
        LocalFilePreviewHandlerClass{"PdfFilePreviewHandler", &PdfFilePreviewHandler::createInstance});
    return cls;
}

pf::Ref<LocalFilePreviewHandler> PdfFilePreviewHandler::createInstance()
{
    return pf::make<PdfFilePreviewHandler>();
}

pf::ImageRef PdfFilePreviewHandler::generatePreviewForFileOfSizeError(const std::string& path, float width,
                                                                      float height, ZVError* error)
{
    // The document is closed when this pointer goes, on every path.
    const std::shared_ptr<pf::PdfDocument> document = pf::PdfDocument::openFile(path);
    if (!document)
    {
        if (error)
            *error = LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorLoadingDocument,
                                                  u"Cannot load document from file contents");
        return nullptr;
    }
    // Tested before the page count and page box are asked for, so that a protected file is
    // reported as such and not as a page that cannot be displayed.
    if (document->isLocked())
    {
        if (error)
            *error = LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorPasswordProtected,
                                                  u"Document is password protected");
        return nullptr;
    }
    pf::ImageRef result;
    // A document without pages skips the drawing, leaves the result null and gets the rendering
    // error at the end.
    if (document->pageCount() >= 1)
    {
        const pg::Rect box = document->mediaBox(0);
        const float pw = float(box.w), ph = float(box.h);
        float newWidth = 0, newHeight = 0;
        // A page box of no size or of no finite size draws nothing.
        if (pw > 0 && ph > 0 && std::isfinite(pw) && std::isfinite(ph))
        {
            // A 600 x 800 page for a 300 x 400 target takes the height: 400 / (800 / 600) = 300,
            // so the bitmap is 300 x 400. A square page also goes by height.
            if (pw <= ph)
                newWidth = height / (ph / pw), newHeight = height;
            else
                newWidth = width, newHeight = width / (pw / ph);
        }
        ZVBitmapContext bitmap;
        // Sizes left at 0 by a bad page box stop at the >= 1 tests. The range is settled before
        // the casts to uint32_t, which are undefined for values that do not fit.
        if (std::isfinite(newWidth) && std::isfinite(newHeight) && newWidth >= 1 && newHeight >= 1 &&
            newWidth <= float(pg::kMaxImageSide) && newHeight <= float(pg::kMaxImageSide) &&
            ZVBitmapContextConstruct(&bitmap, uint32_t(newWidth), uint32_t(newHeight), false) == 0)
        {
            pg::Context& c = *bitmap.context;
            // The casts drop fractions, so the drawing uses the bitmap's whole-pixel size and not
            // newWidth and newHeight.
            const double bw = double(uint32_t(newWidth)), bh = double(uint32_t(newHeight));
            c.save();
            c.setFillColor(pg::Rgba{1, 1, 1, 1});
            c.fillRect(pg::Rect{0, 0, bw, bh});
            c.restore();
            // The page's box fitted into the bitmap, centred, its aspect
            // kept; the page draws from its top-left with y down.
            const double s = std::min(bw / box.w, bh / box.h);
            c.save();
            // A 200 x 100 page for a width of 101 gets a 101 x 50 bitmap and s = min(0.505, 0.5) =
            // 0.5. The drawing is 100 x 50, so the origin moves to x = 0.5, y = 50; the flipped
            // scale then takes page y 0 to 50 and page y 100 to 0. The translation must come
            // before the scale, or it would itself be scaled.
            c.translateCTM((bw - box.w * s) / 2, bh - (bh - box.h * s) / 2);
            c.scaleCTM(s, -s);
            const bool drawn = document->drawPage(0, c);
            c.restore();
            // A page that fails to draw leaves the result null, so a blank white bitmap is not
            // passed off as a preview.
            if (drawn)
                result = ZVBitmapContextCreateUIImageWithScale(&bitmap, 1.0);
            ZVBitmapContextDestruct(&bitmap);
        }
    }
    if (!result && error)
        *error = LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorRenderingPreview,
                                              u"Cannot display the PDF page");
    return result;
}
