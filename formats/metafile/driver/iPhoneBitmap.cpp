#include "formats/metafile/driver/iPhoneBitmap.h"

#include "platform/graphics/PgImage.h"

iPhoneBitmap::iPhoneBitmap(BitmapCompression kind, Orientation orientation, const pg::ImageRef& image)
    : m_image(image)
{
    m_compression = kind;
    m_orientation = orientation;
    if (m_image)
    {
        m_width = m_image->width();
        m_height = m_image->height();
    }
}
