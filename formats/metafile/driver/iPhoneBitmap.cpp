/*
 * Turns picture data or a decoded image into one platform image and hands out recoloured or
 * replayed variants of it. The constructors set the base image through SetImage; GetImage then
 * passes it through MonoImage, which swaps the two colours of a monochrome bitmap, and Toned,
 * which applies adjustment, duotone and opacity. GetImageAt instead replays a kept metafile at the
 * size asked and tones that result. Results are cached in mutable members, so const getters change
 * shared state, and a returned reference may name a member that a later getter call replaces.
 */
#include "formats/metafile/driver/iPhoneBitmap.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "formats/metafile/MfSniffer.h"
#include "formats/metafile/driver/DibDecode.h"
#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

namespace {

// The image redrawn at its normalized size; unchanged when within it.
pg::ImageRef normalized(const pg::ImageRef& image)
{
    // A failed decode arrives here as null and goes on to SetImage, which makes the bitmap 0 x 0.
    if (!image)
        return nullptr;
    int32_t w = 0, h = 0;
    DibDecode::NormalizeSize(float(image->width()), float(image->height()), w, h);
    if (w == image->width() && h == image->height())
        return image;
    // The floor of 1 keeps a very thin picture, whose short side scales down to 0, from asking for
    // an empty context.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(std::max(1, w), std::max(1, h));
    if (!c)
        return nullptr;
    c->drawImage({0, 0, double(c->width()), double(c->height())}, image.get());
    return c->snapshot();
}

// Packs a colour as opaque 0xAARRGGBB, so that it compares directly with pixel values: red 255,
// green 128, blue 0 gives 0xFFFF8000.
uint32_t plain(const CsColour& c)
{
    return 0xFF000000u | (uint32_t(c.red & 0xFFu) << 16) | (uint32_t(c.green & 0xFFu) << 8) | (c.blue & 0xFFu);
}

} // namespace

iPhoneBitmap::iPhoneBitmap(BitmapCompression kind, Orientation orientation, const pg::ImageRef& image,
                           const ChVector<CsColour>* monoTable)
{
    m_compression = kind;
    m_orientation = orientation;
    // Both tables start equal: m_drawnColours says what the pixels hold now, m_colourTable what
    // they should show. MonoImage redraws only once the two differ.
    if (monoTable && monoTable->m_count == 2)
    {
        m_monochrome = true;
        m_colourTable = *monoTable;
        m_drawnColours = *monoTable;
    }
    SetImage(normalized(image));
}

iPhoneBitmap::iPhoneBitmap(const unsigned char* data, uint32_t size, BitmapCompression kind,
                           Orientation orientation, uint32_t uncompressedSize, uint32_t width, uint32_t height)
{
    m_compression = kind;
    m_orientation = orientation;
    std::vector<unsigned char> inflated;
    if (uncompressedSize != 0)
    {
        // zlib expands at most 1,032 times; a larger claim is no picture.
        uLongf got = uncompressedSize;
        // Tested before the buffer is allocated, so a false size claim costs no memory. The
        // product is taken in 64 bits and cannot wrap; 100 bytes of input may claim at most
        // 103,200.
        bool ok = data && uncompressedSize <= kMaxUncompressed && uint64_t(uncompressedSize) <= 1032ull * size;
        if (ok)
        {
            inflated.resize(uncompressedSize);
            ok = uncompress(inflated.data(), &got, data, size) == Z_OK;
        }
        if (!ok)
        {
            ChLogFunction("Failed to uncompress a (W/E)MF!\n", ChLogAreaDrawing, ChLogLevelWarning, __FILE__,
                          __LINE__);
            return;
        }
        // The stream may inflate to less than was claimed; cutting to the real length keeps the
        // zero padding from the decoders.
        inflated.resize(got);
        // From here data points into a local buffer that ends with the constructor, so whatever
        // must outlive it has to be copied.
        data = inflated.data();
        size = uint32_t(got);
    }
    if (!data)
        return;
    switch (kind)
    {
    case BI_JPEG:
        SetImage(normalized(pg::Image::fromJpeg(data, size)));
        break;
    case BI_PNG:
        // Data beginning with a zero byte is no signature of the general
        // decoder's formats; it goes to the PNG decoder.
        if (size > 2 && data[0] && data[1] && data[2])
            SetImage(normalized(pg::Image::fromData(data, size)));
        else
            SetImage(normalized(pg::Image::fromPng(data, size)));
        break;
    case BI_METAFILE:
        // Only a WMF or EMF is a metafile picture.
        if (MfSniffer::FileType(size < 256 ? size : 256, data) == MfSniffer::NONE)
            throw CsException(9005);
        MakeMetafileImage(data, size, width, height);
        break;
    case BI_PICT:
        MakeMetafileImage(data, size, width, height);
        break;
    default:
        // The raw kinds have no image of their own.
        break;
    }
}

void iPhoneBitmap::MakeMetafileImage(const unsigned char* data, uint32_t size, uint32_t width, uint32_t height)
{
    // A size that is zero or does not fit an int takes the picture's own.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    {
        // One unusable side replaces both: a width of 0 with a height of 300 takes width and
        // height from the picture, which keeps its proportions.
        uint32_t w = 0, h = 0;
        if (!MfRender::pictureSize(data, size, w, h))
            throw CsException(9005);
        width = w;
        height = h;
    }
    int32_t w = 0, h = 0;
    DibDecode::NormalizeSize(float(width), float(height), w, h);
    if (w < 1 || h < 1 || w > 32767 || h > 32767)
        return;
    MfRender::Result r = MfRender::renderMetafile(data, size, uint32_t(w), uint32_t(h));
    if (r.malformed)
        ChLogFunction("picture drawn up to a malformed record", ChLogAreaDrawing, ChLogLevelWarning,
                      __FILE__, __LINE__);
    if (r.driver && r.driver->GetContext())
    {
        SetImage(r.driver->GetContext()->snapshot());
        if (m_image)
        {
            // The bytes are copied because they belong to the caller or to the constructor's
            // inflate buffer. They are kept only when the first play gave an image, so IsScalable
            // implies that there is one to fall back on.
            m_picture = std::make_shared<const std::vector<unsigned char>>(data, data + size);
            m_playWidth = w;
            m_playHeight = h;
        }
    }
}

const pg::ImageRef& iPhoneBitmap::GetImageAt(int32_t width, int32_t height) const
{
    if (!m_picture || !m_image || (width == m_width && height == m_height))
        return GetImage();
    // The key is the size asked for, not the normalized one, and it is stored after a failure too,
    // so a size that cannot be played is not tried again on each draw.
    if (width != m_sizedWidth || height != m_sizedHeight)
    {
        int32_t w = 0, h = 0;
        if (width > 0 && height > 0)
            DibDecode::NormalizeSize(float(width), float(height), w, h);
        pg::ImageRef sized;
        if (w >= 1 && h >= 1 && w <= 32767 && h <= 32767)
        {
            try
            {
                // The picture is laid out at the size of its first play and drawn into w x h
                // pixels, so only the resolution changes between the two.
                MfRender::Result r = MfRender::renderMetafile(m_picture->data(), m_picture->size(),
                                                              uint32_t(m_playWidth), uint32_t(m_playHeight),
                                                              uint32_t(w), uint32_t(h));
                if (r.driver && r.driver->GetContext())
                    sized = r.driver->GetContext()->snapshot();
            }
            catch (...)
            {
                // Played once already; a second play that fails keeps the
                // first image.
            }
        }
        m_sized = sized;
        m_sizedWidth = width;
        m_sizedHeight = height;
    }
    return m_sized ? Toned(m_sized) : GetImage();
}

void iPhoneBitmap::SetImage(const pg::ImageRef& image)
{
    m_image = image;
    m_width = m_image ? m_image->width() : 0;
    m_height = m_image ? m_image->height() : 0;
}

const pg::ImageRef& iPhoneBitmap::GetImage() const
{
    // The mono step comes first because it may replace m_image; Toned then sees a new source and
    // does not reuse its cached copy.
    return Toned(MonoImage());
}

const pg::ImageRef& iPhoneBitmap::Toned(const pg::ImageRef& image) const
{
    const ChVector<CsColour>& duotone = GetDuotone();
    const bool toned = duotone.m_count == 2;
    // Rounded to the nearest step: an opacity of 0.5 gives 127.5 + 0.5 = 128.
    const uint32_t opacity = static_cast<uint32_t>(GetOpacity() * 255.0 + 0.5);
    const MfGdiPictureAdjust& adjust = GetAdjust();
    const bool adjusted = !adjust.isIdentity();
    if (!image || (!toned && opacity >= 255 && !adjusted))
        return image;
    // Zero without a duotone, so leftover colours cannot cause a cache miss.
    const uint32_t dark = toned ? plain(duotone[0]) & 0xFFFFFFu : 0, light = toned ? plain(duotone[1]) & 0xFFFFFFu : 0;
    if (m_duotoneImage && m_duotoneSource == image && m_duotoneToned == toned && m_duotoneColours[0] == dark &&
        m_duotoneColours[1] == light && m_duotoneAlpha == opacity && m_duotoneAdjust == adjust)
        return m_duotoneImage;
    unsigned char channel[256];
    adjust.channelMap(channel);
    // The eye's weights of red, green and blue in a brightness of 0 to 255.
    const auto brightnessOf = [](uint32_t r, uint32_t g, uint32_t b) { return (r * 76u + g * 151u + b * 29u) >> 8; };
    // Each pixel's colour is adjusted first; then its brightness places it
    // between the dark and the light colour of a duotone; its alpha stays,
    // times the opacity.
    const int w = image->width(), h = image->height();
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    // Linear blend of one channel, rounded: lum 0 gives a, 255 gives b. From 0 to 200 at lum 128
    // it is (25600 + 127) / 255 = 100.
    const auto mix = [](uint32_t a, uint32_t b, uint32_t shift, uint32_t lum) {
        return ((((a >> shift) & 0xFFu) * (255u - lum) + ((b >> shift) & 0xFFu) * lum + 127u) / 255u);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t v = image->pixel(x, y);
            const uint32_t alpha = v >> 24;
            uint32_t& out = px[size_t(y) * w + x];
            // Clear pixels stay clear, and the divisions by alpha below never meet a zero.
            if (alpha == 0)
            {
                out = 0;
                continue;
            }
            uint32_t r = (v >> 16) & 0xFFu, g = (v >> 8) & 0xFFu, b = v & 0xFFu;
            // With opacity alone this block is skipped, which spares the colours the rounding of
            // dividing by alpha and multiplying back.
            if (adjusted || toned)
            {
                // Premultiplied: the colour itself first.
                r = std::min(255u, r * 255u / alpha);
                // At alpha 128 a stored 64 becomes 127. The cap matters for a channel larger than
                // its alpha: 200 at alpha 100 would give 510, past the end of the channel table.
                g = std::min(255u, g * 255u / alpha);
                b = std::min(255u, b * 255u / alpha);
                if (adjust.grey || adjust.biLevel)
                {
                    uint32_t lum = brightnessOf(r, g, b);
                    if (adjust.biLevel)
                        lum = lum >= 128u ? 255u : 0u;
                    r = g = b = lum;
                }
                // The table is applied after grey and bi-level, so it also shifts the black and
                // white those produce.
                r = channel[r];
                g = channel[g];
                b = channel[b];
                if (toned)
                {
                    // Measured again, since the table may have changed the brightness that places
                    // the pixel in the duotone.
                    const uint32_t lum = brightnessOf(r, g, b);
                    r = mix(dark, light, 16, lum);
                    g = mix(dark, light, 8, lum);
                    b = mix(dark, light, 0, lum);
                }
                r = r * alpha / 255u;
                g = g * alpha / 255u;
                b = b * alpha / 255u;
            }
            // Alpha and colours fade by the same factor, so the pixel stays premultiplied.
            const auto faded = [opacity](uint32_t c) { return (c * opacity + 127u) / 255u; };
            out = (faded(alpha) << 24) | (faded(r) << 16) | (faded(g) << 8) | faded(b);
        }
    pg::ImageRef recoloured = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), w, h, w * 4);
    // The cache is left as it was, so the next call tries again.
    if (!recoloured)
        return image;
    m_duotoneImage = recoloured;
    m_duotoneSource = image;
    m_duotoneToned = toned;
    m_duotoneColours[0] = dark;
    m_duotoneColours[1] = light;
    m_duotoneAlpha = opacity;
    m_duotoneAdjust = adjust;
    return m_duotoneImage;
}

const pg::ImageRef& iPhoneBitmap::MonoImage() const
{
    if (!m_image || !m_monochrome || m_colourTable.m_count != 2 || m_drawnColours.m_count != 2)
        return m_image;
    // These carry full alpha, so only fully opaque pixels can match.
    const uint32_t from[2] = {plain(m_drawnColours[0]), plain(m_drawnColours[1])};
    const uint32_t to[2] = {plain(m_colourTable[0]), plain(m_colourTable[1])};
    if (from[0] == to[0] && from[1] == to[1])
        return m_image;
    // Redraw in the colours the device set: each pixel was one of two.
    const int w = m_image->width(), h = m_image->height();
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t v = m_image->pixel(x, y);
            // One test per pixel against the old value, so swapping black and white works without
            // a pixel being changed twice; a pixel of neither colour is kept.
            px[size_t(y) * w + x] = v == from[0] ? to[0] : (v == from[1] ? to[1] : v);
        }
    pg::ImageRef recoloured =
        pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), w, h, w * 4);
    if (recoloured)
    {
        // Image and drawn colours must change together: after black becomes red, a later change to
        // blue has to look for red. On failure both stay, and the old image is returned.
        m_image = recoloured;
        m_drawnColours = m_colourTable;
    }
    return m_image;
}
