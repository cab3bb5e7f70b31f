/*
 * Turns a picture file into a preview image no larger than needed. The file is checked on disk,
 * read whole, measured from its header and only then decoded, so that each cheap test comes before
 * the costlier step. A decoded picture smaller than the target is handed back unchanged; any other
 * is drawn into a new bitmap of the computed size. Failures to read and failures to draw are
 * reported through the optional error with different codes.
 */
#include "apps/shell/preview/ImageFilePreviewHandler.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Picture files above this are not read: no picture the decoders accept
// needs more.
constexpr long long kMaxPictureFileBytes = 256ll << 20;

pf::ImageRef readPictureFile(const std::string& path)
{
    // stat follows links, so a link to a regular file is accepted. Folders, devices, empty files
    // and files above the byte limit end here, before anything is opened or allocated.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > kMaxPictureFileBytes)
        return nullptr;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    std::vector<unsigned char> bytes(size_t(st.st_size));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // A file that shrank after stat gives a short read and is refused rather than decoded with a
    // tail of zero bytes.
    if (got != bytes.size())
        return nullptr;
    // Refused from the header above the pixel limit, before any decoding.
    int w = 0, h = 0;
    // The product is taken in 64 bits: 70000 x 70000 is 4,900,000,000, which would wrap in 32.
    // When no size can be read from the header, the decoder decides.
    if (pg::Image::peekSize(bytes.data(), bytes.size(), w, h) &&
        uint64_t(w > 0 ? w : 0) * uint64_t(h > 0 ? h : 0) > kLocalFilePreviewMaxPixels)
        return nullptr;
    pg::ImageRef bitmap = pg::Image::fromData(bytes.data(), bytes.size());
    return bitmap ? pf::Image::withBitmap(bitmap) : nullptr;
}

} // namespace

LocalFilePreviewHandlerClassRef ImageFilePreviewHandler::handlerClass()
{
    static const LocalFilePreviewHandlerClassRef cls = std::make_shared<LocalFilePreviewHandlerClass>(
        LocalFilePreviewHandlerClass{"ImageFilePreviewHandler", &ImageFilePreviewHandler::createInstance});
    return cls;
}

pf::Ref<LocalFilePreviewHandler> ImageFilePreviewHandler::createInstance()
{
    return pf::make<ImageFilePreviewHandler>();
}

pf::ImageRef ImageFilePreviewHandler::generatePreviewForFileOfSizeError(const std::string& path, float width,
                                                                        float height, ZVError* error)
{
    pf::ImageRef image = readPictureFile(path);
    if (!image)
    {
        if (error)
            *error = LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorLoadingDocument,
                                                  u"Cannot open this image. The file may be corrupt.");
        return nullptr;
    }
    const int pixelWidth = image->bitmap()->width(), pixelHeight = image->bitmap()->height();
    // Both comparisons are strict, so a 200 x 100 picture for a 200 x 100 target is still redrawn.
    // This return resets the caller's error, while a successful redraw leaves it as it was.
    if (width > float(pixelWidth) && float(pixelHeight) < height)
    {
        if (error)
            *error = ZVError();
        return image;
    }
    // A wide picture gets the whole width, any other the whole height.
    const pf::Size points = image->size();
    const float w = float(points.w), h = float(points.h);
    float newWidth, newHeight;
    // 400 x 200 for a 100 x 100 target has the ratio 2 and gives 100 x 50. A square picture takes
    // the second branch. Only the chosen side is bound to the target: 400 x 300 for 100 x 50 gives
    // 100 x 75.
    if (w > h)
        newWidth = width, newHeight = width / (w / h);
    else
        newWidth = height / (h / w), newHeight = height;
    pf::ImageRef result;
    ZVBitmapContext bitmap;
    // A side of zero ends up here as 0 or NaN and fails these tests. They also have to precede the
    // casts, since converting a NaN or an out-of-range float to uint32_t is undefined.
    if (std::isfinite(newWidth) && std::isfinite(newHeight) && newWidth >= 1 && newHeight >= 1 &&
        newWidth <= float(pg::kMaxImageSide) && newHeight <= float(pg::kMaxImageSide) &&
        ZVBitmapContextConstruct(&bitmap, uint32_t(newWidth), uint32_t(newHeight), false) == 0)
    {
        bitmap.context->drawImage(pg::Rect{0, 0, double(newWidth), double(newHeight)}, image->bitmap().get());
        // The image is made while the bitmap still exists; the bitmap is released only in this
        // branch, where its construction succeeded.
        result = ZVBitmapContextCreateUIImageWithScale(&bitmap, UIImageExtensions::compatibleScale(image));
        ZVBitmapContextDestruct(&bitmap);
    }
    if (!result && error)
        *error = LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorRenderingPreview,
                                              u"Cannot generate downscaled image");
    return result;
}
