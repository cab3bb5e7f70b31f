#pragma once
#include <cstdint>

#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"

// How a picture's colours are adjusted where it is drawn: first in greys or
// in black and white (by each pixel's brightness, split at the middle), then
// each channel mapped by the contrast about mid-grey with the brightness
// added half before and half after it, as LibreOffice draws the adjustments
// of an Office picture. The identity leaves the colours as they are.
struct MfGdiPictureAdjust
{
    double contrast = 1.0;   // the slope about mid-grey
    double brightness = 0.0; // -1 to 1 of the whole scale
    bool grey = false;
    bool biLevel = false;

    bool isIdentity() const { return contrast == 1.0 && brightness == 0.0 && !grey && !biLevel; }
    bool operator==(const MfGdiPictureAdjust& o) const
    {
        return contrast == o.contrast && brightness == o.brightness && grey == o.grey && biLevel == o.biLevel;
    }
    // The channel map of the contrast and brightness, 256 entries.
    void channelMap(unsigned char map[256]) const;
};

// Base of every bitmap a drawing device makes: size, kind of picture data,
// drawing orientation and the colour table of monochrome bitmaps. Also reads
// the headers of device-independent bitmaps (DIBs).
class MfGdiRasterBitmap
{
public:
    enum BitmapCompression : int32_t
    {
        BI_RGB = 0,
        BI_RLE8 = 1,
        BI_RLE4 = 2,
        BI_BITFIELDS = 3,
        BI_JPEG = 4,
        BI_PNG = 5,
        // Picture data of a back end: an embedded metafile or PICT picture.
        BI_METAFILE = 6,
        BI_PICT = 7,
    };
    // What a DIB's colour table holds: RGB entries or 16-bit palette indices.
    enum DIBColourUsage : int32_t
    {
        DIB_RGB_COLORS = 0,
        DIB_PAL_COLORS = 1,
    };

    // Quarter turns (0 to 3) in bits 0 and 1, bit 2 set when mirrored.
    class Orientation
    {
    public:
        Orientation() : m_value(0) {}
        Orientation(unsigned char turns, bool mirrored)
            : m_value(static_cast<unsigned char>((turns & 3u) | (mirrored ? 4u : 0u)))
        {
        }
        unsigned char Turns() const { return m_value & 3u; }
        bool Mirrored() const { return (m_value & 4u) != 0; }
        unsigned char m_value;
    };

    MfGdiRasterBitmap();
    MfGdiRasterBitmap(const MfGdiRasterBitmap&) = delete;
    MfGdiRasterBitmap& operator=(const MfGdiRasterBitmap&) = delete;
    virtual ~MfGdiRasterBitmap();

    // The base keeps nothing and answers the flag.
    virtual bool initWithDIBShouldCopy(bool copy, const void* dib);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // A zero width or height; a negative height is a top-down bitmap.
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    bool IsPaletteEmpty() const { return m_colourTable.m_count == 0; }

    // Monochrome bitmaps only: the table becomes foreground, background.
    void SetMonoColours(const CsColour& foreground, const CsColour& background);
    // Monochrome bitmaps only: the table becomes opaque black, opaque white.
    void SetMonoBlackAndWhite();

    // A picture drawn between two colours by its brightness, dark for black
    // and light for white, until cleared: the back end recolours the image it
    // hands out while it is set.
    void SetDuotone(const CsColour& dark, const CsColour& light);
    void ClearDuotone()
    {
        m_duotone.resize(0);
        m_opacity = 1.0;
        m_adjust = MfGdiPictureAdjust();
    }
    // Empty, or the dark and the light colour.
    const ChVector<CsColour>& GetDuotone() const { return m_duotone; }
    // The picture drawn at this opacity (0 to 1) until cleared with the
    // duotone; 1 leaves it as it is.
    void SetOpacity(double opacity) { m_opacity = opacity > 1.0 ? 1.0 : (opacity > 0.0 ? opacity : 0.0); }
    double GetOpacity() const { return m_opacity; }
    // The picture's colours adjusted so (before any duotone) until cleared
    // with the duotone.
    void SetAdjust(const MfGdiPictureAdjust& adjust) { m_adjust = adjust; }
    const MfGdiPictureAdjust& GetAdjust() const { return m_adjust; }

    // Reads a DIB header: false when the header size is neither 12 nor at
    // least 40, claims more than length bytes, or the compression is above 5.
    static bool parseHeader(const unsigned char* data, uint32_t length, uint32_t& headerSize, bool& isCore,
                            int32_t& width, int32_t& height, int32_t& bitsPerPixel, BitmapCompression& compression);
    // The offset of the pixel bits in a packed DIB (header and colour table).
    // CsException 9007 for a malformed header or a colour table that runs past
    // the data; an empty DIB gives 0.
    static void GetDIBitmapOffset(const unsigned char* data, uint32_t length, DIBColourUsage usage,
                                  uint32_t& offset);

    // Back to empty, without releasing the pixel buffer.
    void initNull();

    int32_t m_width;
    int32_t m_height;
    bool m_monochrome;
    BitmapCompression m_compression;
    ChVector<CsColour> m_colourTable;
    unsigned char* m_pixels;
    Orientation m_orientation;

private:
    ChVector<CsColour> m_duotone;
    double m_opacity = 1.0;
    MfGdiPictureAdjust m_adjust;
};

// A bitmap's duotone, opacity and colour adjustment while one picture is drawn or one brush
// made from it: set (or cleared, for none) on entry and cleared on exit,
// since a picture provider hands the same bitmap to every user of the
// picture.
class MfGdiBitmapDuotoneScope
{
public:
    MfGdiBitmapDuotoneScope(MfGdiRasterBitmap& bitmap, bool on, const CsColour& dark, const CsColour& light,
                            double opacity = 1.0, const MfGdiPictureAdjust& adjust = MfGdiPictureAdjust())
        : m_bitmap(bitmap)
    {
        m_bitmap.ClearDuotone();
        if (on)
            m_bitmap.SetDuotone(dark, light);
        m_bitmap.SetOpacity(opacity);
        m_bitmap.SetAdjust(adjust);
    }
    ~MfGdiBitmapDuotoneScope() { m_bitmap.ClearDuotone(); }
    MfGdiBitmapDuotoneScope(const MfGdiBitmapDuotoneScope&) = delete;
    MfGdiBitmapDuotoneScope& operator=(const MfGdiBitmapDuotoneScope&) = delete;

private:
    MfGdiRasterBitmap& m_bitmap;
};

inline bool operator>(const MfGdiRasterBitmap::Orientation& a, const MfGdiRasterBitmap::Orientation& b)
{
    return a.m_value > b.m_value;
}
