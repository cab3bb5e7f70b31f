/*
 * Wraps a platform image, sharing its ownership, and reports its size, which is 0 by 0 when the
 * image is null.
 */
#include "engines/richtext/ZV_iPhoneBitmap.h"

#include "platform/graphics/PgImage.h"

namespace ORX {
namespace RTEngine {

ZV_iPhoneBitmap::ZV_iPhoneBitmap(const std::shared_ptr<const pg::Image>& image) : m_image(image) {}

ZV_iPhoneBitmap::~ZV_iPhoneBitmap() {}

bool ZV_iPhoneBitmap::operator==(const ZV_iDeviceBitmap& other) const
{
    // Sizes are read through the base interface, so other may be a different bitmap class.
    return getWidthInPixels() == other.getWidthInPixels() && getHeightInPixels() == other.getHeightInPixels();
}

int ZV_iPhoneBitmap::getWidthInPixels() const
{
    return m_image ? m_image->width() : 0;
}

int ZV_iPhoneBitmap::getHeightInPixels() const
{
    return m_image ? m_image->height() : 0;
}

} // namespace RTEngine
} // namespace ORX
