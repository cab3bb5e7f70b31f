/*
 * Turns a picture id into a bitmap: the lookup goes through the presentation's image list to the
 * stored bytes, and decode then picks a driver call by blip type. A missing picture, an empty
 * buffer, an unhandled type and an exception on the way all reach the caller as null. The
 * presentation is held by reference and has to outlive the provider.
 */
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint32_t kFileHeader = 14; // a DIB file's "BM" header

MfGdiRasterBitmap* decode(MfGdiIDeviceDriver& driver, const PZ_Image& image,
                          MfGdiRasterBitmap::Orientation orientation)
{
    const unsigned char* data = image.getBuffer();
    const uint32_t size = image.getSize();
    switch (image.getType())
    {
    case EshBlipType_emf:
    case EshBlipType_wmf:
    case EshBlipType_pict:
    {
        const PZ_Image::MetafileAttributes* attributes = image.getMetafileAttributes().get();
        if (!attributes)
            return nullptr;
        // The driver inflates only what is compressed: stored bytes as many
        // as the uncompressed count are the metafile itself.
        const uint32_t uncompressed =
            attributes->getUncompressedBytes() == size ? 0 : attributes->getUncompressedBytes();
        // Bounds of a pixel or less (some writers store 0, 0, 1, 1) give no
        // size: the bitmap then takes the picture's own.
        const CsPoint<uint32_t>& d = attributes->getDimensions();
        // Both sides must exceed one pixel: bounds of 1 by 500 are dropped as a pair and passed as
        // 0, 0, so a width never goes to the driver without its height.
        const bool sized = d[0] > 1 && d[1] > 1;
        const uint32_t w = sized ? d[0] : 0, h = sized ? d[1] : 0;
        if (image.getType() == EshBlipType_pict)
            return driver.CreatePICTBitmap(data, size, uncompressed, w, h, orientation);
        return driver.CreateMFBitmap(data, size, uncompressed, w, h, orientation);
    }
    case EshBlipType_jpeg:
    case EshBlipType_cmykJpeg: return driver.CreateJPEGBitmap(data, size, orientation);
    case EshBlipType_png: return driver.CreatePNGBitmap(data, size, orientation);
    case EshBlipType_dib:
    {
        uint32_t skip = 0;
        // The size test comes first so that the two signature bytes can be read, and it keeps skip
        // at or below size, so size - skip cannot wrap.
        if (size >= kFileHeader && data[0] == 'B' && data[1] == 'M')
            skip = kFileHeader;
        const unsigned char* header = data + skip;
        const uint32_t length = size - skip;
        uint32_t offset = 0;
        MfGdiRasterBitmap::GetDIBitmapOffset(header, length, MfGdiRasterBitmap::DIB_RGB_COLORS, offset);
        // An offset at the end leaves no pixel bytes, and one past it would make length - offset
        // wrap: a length of 40 with an offset of 54 stops here.
        if (offset >= length)
            return nullptr;
        MfGdiPalette palette;
        return driver.CreateDIBitmap(header, offset, header + offset, length - offset,
                                     MfGdiRasterBitmap::DIB_RGB_COLORS, palette, true, orientation, false);
    }
    default: return nullptr;
    }
}

} // namespace

MfGdiRasterBitmap* PZ_PptObjectProvider::createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t id,
                                                            MfGdiRasterBitmap::Orientation orientation,
                                                            EshBlipTypeEnums& type)
{
    try
    {
        Smart_ptr<PZ_ImageBase> picture = m_presentation.GetImageList().GetImage(id);
        if (!picture)
            return nullptr;
        Smart_ptr<PZ_Image> image = picture->getImage();
        if (!image || !image->getBuffer() || image->getSize() == 0)
            return nullptr;
        // Set before decoding, so the caller learns the type even when decode returns null or
        // throws.
        type = image->getType();
        return decode(driver, *image, orientation);
    }
    catch (...)
    {
        // A picture that cannot be fetched or decoded is drawn as missing.
        return nullptr;
    }
}

} // namespace PZEngine
} // namespace ORX
