/*
 * Turns stored picture data into driver bitmaps by dispatching on the blip kind. The provider
 * method validates a blip index and hands the entry to the free createBitmapFromBlip, which sends
 * metafiles and PICT data to the driver itself and passes JPEG, PNG and DIB bytes on to
 * BitmapUtil. Null means no picture at each level. Exceptions are caught only in the free
 * function, so a direct call of BitmapUtil::createBitmap lets them through.
 */
#include "engines/wordprocessing/model/BitmapUtil.h"

#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"

namespace ORX {
namespace SCEngine {

namespace {

const uint32_t kFileHeader = 14;

} // namespace

MfGdiRasterBitmap* BitmapUtil::createBitmap(MfGdiIDeviceDriver& driver, const unsigned char* bytes, uint32_t n,
                                            int32_t kind, MfGdiRasterBitmap::Orientation orientation)
{
    if (!bytes || n == 0)
        return nullptr;
    switch (kind)
    {
    case EshBlipType_jpeg:
    case EshBlipType_cmykJpeg: return driver.CreateJPEGBitmap(bytes, n, orientation);
    case EshBlipType_png: return driver.CreatePNGBitmap(bytes, n, orientation);
    case EshBlipType_dib:
    {
        // The bytes 0x42 0x4D are "BM", the signature of a BMP file header. The length test comes
        // first so that both reads stay inside the data and the unsigned n cannot wrap when the
        // header is taken off.
        if (n >= kFileHeader && bytes[0] == 0x42 && bytes[1] == 0x4D)
        {
            bytes += kFileHeader;
            n -= kFileHeader;
        }
        // Zero doubles as the failure mark, so an offset the call leaves unset is rejected below.
        uint32_t offset = 0;
        MfGdiRasterBitmap::GetDIBitmapOffset(bytes, n, MfGdiRasterBitmap::DIB_RGB_COLORS, offset);
        // The bits must follow the header inside the bytes.
        if (offset == 0 || offset >= n)
            return nullptr;
        MfGdiPalette palette;
        // The header and the bits are passed as two views of the same bytes. A 154-byte BMP file
        // with a 40-byte info header and no colour table has n = 140 here, offset 40 and 100 bytes
        // of bits.
        return driver.CreateDIBitmap(bytes, offset, bytes + offset, n - offset, MfGdiRasterBitmap::DIB_RGB_COLORS,
                                     palette, true, orientation, false);
    }
    default: return nullptr;
    }
}

MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, SC_PictureData& data,
                                        MfGdiRasterBitmap::Orientation orientation, EshBlipTypeEnums& kind)
{
    try
    {
        // Set before the data is checked, so the caller learns the kind even when the result is
        // null.
        kind = static_cast<EshBlipTypeEnums>(data.getBlipType());
        const unsigned char* bytes = data.getData();
        const uint32_t n = data.getNumBytes();
        if (!bytes || n == 0)
            return nullptr;
        switch (kind)
        {
        case EshBlipType_emf:
        case EshBlipType_wmf:
            return driver.CreateMFBitmap(bytes, n, data.getUncompSize(), data.getWidth(), data.getHeight(),
                                         orientation);
        case EshBlipType_pict:
            return driver.CreatePICTBitmap(bytes, n, data.getUncompSize(), data.getWidth(), data.getHeight(),
                                           orientation);
        case EshBlipType_jpeg:
        case EshBlipType_cmykJpeg:
        case EshBlipType_png:
        case EshBlipType_dib: return BitmapUtil::createBitmap(driver, bytes, n, kind, orientation);
        default: return nullptr;
        }
    }
    catch (...)
    {
        // A picture that cannot be converted is drawn as missing.
        return nullptr;
    }
}

PictureDataBlips::PictureDataBlips(std::vector<ORX::Smart_ptr<SC_PictureData>> entries) : m_entries(std::move(entries))
{
}

PictureDataBlips::~PictureDataBlips() {}

MfGdiRasterBitmap* PictureDataBlips::createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                                          MfGdiRasterBitmap::Orientation orientation,
                                                          EshBlipTypeEnums& type)
{
    // Set first, so that a rejected index does not leave an old value in the caller's variable.
    type = EshBlipType_error;
    // Index 0 must be refused before the subtraction, which would wrap. With three entries, 1 to 3
    // pass and 4 is refused.
    if (index == 0 || index > m_entries.size() || !m_entries[index - 1])
        return nullptr;
    // The qualifier is needed: inside this class the member of the same name hides the free
    // function.
    return SCEngine::createBitmapFromBlip(driver, *m_entries[index - 1], orientation, type);
}

} // namespace SCEngine
} // namespace ORX
