#pragma once
#include <memory>
#include <vector>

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
    // with its colours adjusted and between the duotone's colours while
    // those are set, at the opacity set.
    const pg::ImageRef& GetImage() const;
    // For a metafile or PICT picture, the picture played anew into width x
    // height pixels (the size it is shown at, so that its thin lines and
    // edges fall on the target's own pixels instead of a scaled bitmap's),
    // kept for the next call of that size; otherwise, or when the size is
    // too large or the picture cannot be played again, GetImage().
    const pg::ImageRef& GetImageAt(int32_t width, int32_t height) const;
    // Whether GetImageAt draws the picture at the size asked.
    bool IsScalable() const { return m_picture != nullptr; }

    // Largest uncompressed picture accepted.
    static constexpr uint32_t kMaxUncompressed = 64u << 20;

private:
    void SetImage(const pg::ImageRef& image);
    void MakeMetafileImage(const unsigned char* data, uint32_t size, uint32_t width, uint32_t height);

    const pg::ImageRef& MonoImage() const;
    // image between the duotone's colours while one is set, at the opacity set.
    const pg::ImageRef& Toned(const pg::ImageRef& image) const;

    mutable pg::ImageRef m_image;
    // The picture's bytes (inflated) of a metafile or PICT bitmap, the size
    // it was played at, and its last image drawn at another size.
    std::shared_ptr<const std::vector<unsigned char>> m_picture;
    int32_t m_playWidth = 0, m_playHeight = 0;
    mutable pg::ImageRef m_sized;
    mutable int32_t m_sizedWidth = 0, m_sizedHeight = 0;
    mutable ChVector<CsColour> m_drawnColours;
    // The last duotone or opacity drawn, of the image it was drawn from,
    // with its colours (or none) and its opacity in 1/255.
    mutable pg::ImageRef m_duotoneImage, m_duotoneSource;
    mutable uint32_t m_duotoneColours[2] = {0, 0};
    mutable bool m_duotoneToned = false;
    mutable uint32_t m_duotoneAlpha = 255;
    mutable MfGdiPictureAdjust m_duotoneAdjust;
};
