/*
 * Draws one of two images over the view's bounds. The setters store their value and ask for a
 * redraw; drawRect() then takes its image from shownImage().
 */
#include "platform/controls/PfImageView.h"

#include "platform/graphics/PgContext.h"

namespace pf {

ImageView::ImageView()
{
    setUserInteractionEnabled(false);
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

ImageView::ImageView(const ImageRef& image) : ImageView()
{
    m_image = image;
}

Ref<ImageView> ImageView::createWithImage(const ImageRef& image)
{
    Ref<ImageView> v = make<ImageView>(image);
    // A null image gives an empty frame.
    const Size s = image ? image->size() : Size{};
    v->setFrame(pg::Rect{0, 0, s.w, s.h});
    return v;
}

void ImageView::setImage(const ImageRef& image)
{
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const ImageRef& image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool h)
{
    m_highlighted = h;
    setNeedsDisplay();
}

const ImageRef& ImageView::shownImage() const
{
    // Highlighted without a highlighted image falls back to the normal one, which may be null.
    return m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
}

void ImageView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (const ImageRef& image = shownImage(); c && image)
        image->drawInRect(*c, bounds());
}

Size ImageView::sizeThatFits(Size) const
{
    // The normal image alone decides the size, so highlighting does not change it.
    return m_image ? m_image->size() : Size{};
}

} // namespace pf
