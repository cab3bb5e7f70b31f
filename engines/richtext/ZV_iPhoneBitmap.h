#pragma once
#include <memory>

#include "engines/richtext/ZV_iDevice.h"

namespace pg {
class Image;
}

namespace ORX {
namespace RTEngine {

// A rendered picture held as a platform image; drawn by the device. Two
// compare equal when their sizes are (every pixel reads white).
class ZV_iPhoneBitmap : public ZV_iDeviceBitmap
{
public:
    explicit ZV_iPhoneBitmap(const std::shared_ptr<const pg::Image>& image);
    ~ZV_iPhoneBitmap() override;

    bool operator==(const ZV_iDeviceBitmap& other) const override;
    int getWidthInPixels() const override;
    int getHeightInPixels() const override;
    ZV_Color getPixel(int, int) const override { return ZV_Color(255, 255, 255, 255); }
    const pg::Image* image() const { return m_image.get(); }

private:
    std::shared_ptr<const pg::Image> m_image;
};

} // namespace RTEngine
} // namespace ORX
