#pragma once
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "platform/graphics/PgTypes.h"

// A bitmap of the platform driver: a raster bitmap with a ready-to-draw
// platform image of at most 1,048,576 pixels, made once when the bitmap is
// made, or none when the data could not be made into one (such a bitmap draws
// nothing). Its size is the image's, 0 x 0 without one.
class iPhoneBitmap : public MfGdiRasterBitmap
{
public:
    // Makes the image from picture data by kind: 4 JPEG, 5 PNG or other
    // formats told by signature, 6 a WMF or EMF picture, 7 a PICT picture.
    // A non-zero uncompressed size means zlib-compressed data. Width and
    // height are the picture's size in pixels for kinds 6 and 7 (0: its own
    // size). CsException 9005 for kind 6 data that is no metafile; the
    // players' errors pass through, except a malformed record, after which
    // the picture keeps what was drawn.
    iPhoneBitmap(const unsigned char* data, uint32_t size, BitmapCompression kind, Orientation orientation,
                 uint32_t uncompressedSize, uint32_t width, uint32_t height);
    // A bitmap over an image already decoded (scaled down when larger than
    // the limit). monoTable, for a two-colour bitmap, holds the colours the
    // image was drawn with; the device may set others before drawing.
    iPhoneBitmap(BitmapCompression kind, Orientation orientation, const pg::ImageRef& image,
                 const ChVector<CsColour>* monoTable = nullptr);

    // The image in the bitmap's current two colours when it is monochrome,
    // between the duotone's colours while one is set, at the opacity set.
    const pg::ImageRef& GetImage() const;

    // Largest uncompressed picture accepted.
    static constexpr uint32_t kMaxUncompressed = 64u << 20;

private:
    void SetImage(const pg::ImageRef& image);
    void MakeMetafileImage(const unsigned char* data, uint32_t size, uint32_t width, uint32_t height);

    const pg::ImageRef& MonoImage() const;

    mutable pg::ImageRef m_image;
    mutable ChVector<CsColour> m_drawnColours;
    // The last duotone or opacity drawn, of the image it was drawn from,
    // with its colours (or none) and its opacity in 1/255.
    mutable pg::ImageRef m_duotoneImage, m_duotoneSource;
    mutable uint32_t m_duotoneColours[2] = {0, 0};
    mutable bool m_duotoneToned = false;
    mutable uint32_t m_duotoneAlpha = 255;
};
