#pragma once
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "platform/graphics/PgTypes.h"

// A bitmap of the platform driver: a raster bitmap with a ready-to-draw
// platform image, or none when the data could not be made into one (such a
// bitmap draws nothing). Its size is the image's.
class iPhoneBitmap : public MfGdiRasterBitmap
{
public:
    iPhoneBitmap(BitmapCompression kind, Orientation orientation, const pg::ImageRef& image);

    const pg::ImageRef& GetImage() const { return m_image; }

private:
    pg::ImageRef m_image;
};
