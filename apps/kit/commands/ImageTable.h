#pragma once
#include <cstdint>
#include <vector>

#include "apps/kit/commands/Position2D.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

// An image strip cut into equal cells of itemSize points. A missing source
// or a cell outside the strip gives an opaque white image of the item size.
class ImageTable : public pf::Object
{
public:
    ImageTable(const pf::ImageRef& image, pf::Size itemSize);

    const pf::ImageRef& sourceImage() const { return m_sourceImage; }
    void setSourceImage(const pf::ImageRef& image) { m_sourceImage = image; }
    pf::Size itemSize() const { return m_itemSize; }

    // The cell at the position, at the source's scale and upright.
    pf::ImageRef imageByIndex(_Position2D position);
    // An opaque white image of the item size; a fresh image on every call
    // (null only for a size that cannot be drawn).
    pf::ImageRef emptyImage();

private:
    pf::ImageRef m_sourceImage;
    pf::Size m_itemSize;
    // The white pixels of emptyImage, filled once on first need.
    std::vector<uint32_t> m_emptyPixels;
    int m_emptyWidth = 0;
    int m_emptyHeight = 0;
};
