/*
 * Cuts one cell out of a source image, working in points for the bounds and in pixels for the cut.
 * Whatever cannot be cut becomes a white placeholder, whose pixels are filled once and used for
 * each later one.
 */
#include "apps/kit/commands/ImageTable.h"

#include <cmath>

#include "platform/graphics/PgImage.h"

ImageTable::ImageTable(const pf::ImageRef& image, pf::Size itemSize) : m_sourceImage(image), m_itemSize(itemSize)
{
}

pf::ImageRef ImageTable::emptyImage()
{
    if (m_emptyPixels.empty())
    {
        const double w = std::ceil(m_itemSize.w), h = std::ceil(m_itemSize.h);
        // Written as a negated conjunction so that a NaN size fails too. Sizes were rounded up
        // before: 4.5 points need 5 pixels.
        if (!(w >= 1 && h >= 1 && w <= 32767 && h <= 32767))
            return nullptr;
        m_emptyWidth = int(w);
        m_emptyHeight = int(h);
        m_emptyPixels.assign(size_t(m_emptyWidth) * size_t(m_emptyHeight), 0xFFFFFFFFu);
    }
    pg::ImageRef bitmap = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(m_emptyPixels.data()),
                                                m_emptyWidth, m_emptyHeight, m_emptyWidth * 4);
    return pf::Image::withBitmap(bitmap, 1);
}

pf::ImageRef ImageTable::imageByIndex(_Position2D position)
{
    if (!m_sourceImage || !m_sourceImage->bitmap())
        return emptyImage();
    const double scale = m_sourceImage->scale();
    const pf::Size size = m_sourceImage->size();
    // In doubles: positions up to NSNotFound must not wrap around.
    if ((double(position.x) + 1) * m_itemSize.w > size.w || (double(position.y) + 1) * m_itemSize.h > size.h)
        return emptyImage();
    // Points times scale gives pixels: cell 2,1 of 4 x 4 points at scale 2 starts at 16,8 and
    // measures 8 x 8.
    const pg::Rect cell{double(position.x) * m_itemSize.w * scale, double(position.y) * m_itemSize.h * scale,
                        m_itemSize.w * scale, m_itemSize.h * scale};
    pg::ImageRef piece = m_sourceImage->bitmap()->subImage(cell);
    if (!piece)
        return emptyImage();
    return pf::Image::withBitmap(piece, scale, pf::Image::Orientation::Up);
}
