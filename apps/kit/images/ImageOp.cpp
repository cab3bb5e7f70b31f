/*
 * Turns the bytes of a PNG or JPEG into a new picture by one requested operation, and writes
 * pictures out as PNG. runImageOp checks the size in the header and the request's values before it
 * decodes, so an oversized picture is refused without the cost of its pixels. The decoded bitmap
 * then goes to UIImageExtensions for the actual work. Straightening can take its orientation from
 * the Exif data of the same bytes, found by walking the JPEG segments. A refused or failed
 * operation leaves the output empty and a reason in why.
 */
#include "apps/kit/images/ImageOp.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t read16(const unsigned char* p, bool little)
{
    return little ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] << 8 | p[1]);
}

uint32_t read32(const unsigned char* p, bool little)
{
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                  : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The orientation tag of a TIFF block's first directory.
int tiffOrientation(const unsigned char* t, size_t n)
{
    if (n < 8)
        return 0;
    bool little;
    if (t[0] == 'I' && t[1] == 'I')
        little = true;
    else if (t[0] == 'M' && t[1] == 'M')
        little = false;
    else
        return 0;
    if (read16(t + 2, little) != 42)
        return 0;
    const uint32_t ifd = read32(t + 4, little);
    // The offset comes from the picture and counts from t. Subtracting after the first test avoids
    // ifd + 2, which could wrap in 32 bits.
    if (ifd > n || n - ifd < 2)
        return 0;
    const uint32_t count = read16(t + ifd, little);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Entries of 12 bytes follow the 2-byte count: with the directory at 8, the second entry
        // is at 8 + 2 + 12 = 22.
        const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
        if (at > n || n - at < 12)
            return 0;
        const unsigned char* e = t + at;
        // Orientation: tag 0x0112, type SHORT, one value.
        if (read16(e, little) == 0x0112 && read16(e + 2, little) == 3 && read32(e + 4, little) == 1)
        {
            // A SHORT fills the first two bytes of the four-byte value field in either byte order.
            const uint32_t v = read16(e + 8, little);
            return v >= 1 && v <= 8 ? int(v) : 0;
        }
    }
    return 0;
}

} // namespace

// Returns 1 to 8, or 0 when the data is not a JPEG, is malformed or has no valid orientation. The
// first Exif segment decides.
int jpegExifOrientation(const unsigned char* d, size_t n)
{
    if (!d || n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return 0;
    size_t at = 2;
    while (at + 4 <= n)
    {
        if (d[at] != 0xFF)
            return 0;
        const unsigned char marker = d[at + 1];
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return 0; // image data: no Exif before it
        // The length is big-endian and includes its own two bytes, so less than 2 is malformed.
        // The loop condition keeps n - at - 2 from wrapping.
        const size_t length = size_t(d[at + 2]) << 8 | d[at + 3];
        if (length < 2 || length > n - at - 2)
            return 0;
        const unsigned char* body = d + at + 4;
        const size_t bodyLength = length - 2;
        if (marker == 0xE1 && bodyLength >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
            return tiffOrientation(body + 6, bodyLength - 6);
        at += 2 + length;
    }
    return 0;
}

namespace {

bool sizeUsable(pf::Size s)
{
    // A NaN side fails every comparison and so counts as unusable.
    return s.w >= 1 && s.h >= 1 && s.w <= pg::kMaxImageSide && s.h <= pg::kMaxImageSide;
}

std::string sizeText(pf::Size s)
{
    char t[64];
    std::snprintf(t, sizeof t, "%gx%g", s.w, s.h);
    return t;
}

} // namespace

bool runImageOp(const unsigned char* data, size_t length, const ImageOpRequest& request, pf::ImageRef& out,
                std::string& why)
{
    out.reset();
    int width = 0, height = 0;
    if (!pg::Image::peekSize(data, length, width, height))
    {
        why = "not a PNG or JPEG picture";
        return false;
    }
    // The product is taken in double, since two large sides could overflow an int.
    if (width < 1 || height < 1 || width > pg::kMaxImageSide || height > pg::kMaxImageSide ||
        double(width) * height > kImageOpMaxPixels)
    {
        why = "picture too large: " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    using Kind = ImageOpRequest::Kind;
    if ((request.kind == Kind::Fit || request.kind == Kind::Crop || request.kind == Kind::Stretch) &&
        !sizeUsable(request.size))
    {
        why = "size " + sizeText(request.size) + " is not from 1 to " + std::to_string(pg::kMaxImageSide);
        return false;
    }
    if (request.kind == Kind::Straighten && (request.maxSide < 1 || request.maxSide > pg::kMaxImageSide))
    {
        why = "the longest side is not from 1 to " + std::to_string(pg::kMaxImageSide);
        return false;
    }
    // A negative orientation passes: it asks for the one stored in the file.
    if (request.kind == Kind::Straighten && request.orientation > 7)
    {
        why = "orientation is not from 0 to 7";
        return false;
    }
    pg::ImageRef bitmap = pg::Image::fromData(data, length);
    if (!bitmap)
    {
        why = "damaged picture";
        return false;
    }
    pf::Image::Orientation orientation = pf::Image::Orientation::Up;
    if (request.kind == Kind::Straighten)
    {
        int code = request.orientation;
        if (code < 0)
        {
            // EXIF 1..8 to the platform's orientations.
            static const int kFromExif[9] = {0, 0, 4, 1, 5, 6, 3, 7, 2};
            // The reader returns 0 to 8, which always fits the table. Exif 6 becomes 3, and 0,
            // meaning no tag, becomes 0, upright.
            code = kFromExif[jpegExifOrientation(data, length)];
        }
        orientation = pf::Image::Orientation(code);
    }
    pf::ImageRef image = pf::Image::withBitmap(bitmap, 1, orientation);
    switch (request.kind)
    {
    case Kind::Grey: out = UIImageExtensions::convertToGrayscale(image); break;
    case Kind::Straighten: out = UIImageExtensions::straightenAndScale(image, request.maxSide); break;
    case Kind::Fit:
    {
        // The result must itself be a picture of usable size.
        const pf::Size s = image->size();
        // The smaller ratio keeps both sides within the request: 400x200 into 100x100 gives 0.25,
        // hence 100x50.
        const double f = std::min(request.size.w / s.w, request.size.h / s.h);
        if (!(request.downOnly && f >= 1) && !sizeUsable(pf::Size{std::ceil(f * s.w), std::ceil(f * s.h)}))
        {
            why = "the fitted picture would be empty";
            return false;
        }
        out = UIImageExtensions::scaledImageToFitSize(image, request.size, request.downOnly);
        break;
    }
    case Kind::Crop: out = UIImageExtensions::cropImageToRect(image, request.crop, request.size); break;
    case Kind::Stretch: out = UIImageExtensions::stretchImageToSize(image, request.size); break;
    }
    if (!out)
    {
        why = "cannot make the picture";
        return false;
    }
    return true;
}

bool writeImagePng(const pf::ImageRef& image, const std::string& path, ORX::SaveFailure* failure)
{
    // Failures before savePng return false without filling in failure.
    if (!image || !image->bitmap())
        return false;
    const pf::Size points = image->size();
    const int w = int(std::lround(points.w * image->scale())), h = int(std::lround(points.h * image->scale()));
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(std::max(1, w), std::max(1, h));
    if (!c)
        return false;
    // y down in points, so the picture draws upright.
    c->translateCTM(0, h);
    // The shift is in pixels, so it comes before the scale. A point at y then lands at h - scale *
    // y.
    c->scaleCTM(image->scale(), -image->scale());
    image->drawInRect(*c, pg::Rect{0, 0, points.w, points.h});
    return c->savePng(path, failure);
}
