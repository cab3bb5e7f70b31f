/*
 * Draws a picker entry as a button, with a square image above a two-line title or the image alone,
 * and forwards a tap to the click's delegate. The touch-up event runs onClick, which sends
 * m_pickerItem through ImagePickerClick. Drawing and layout share the same rectangle methods,
 * which depend on m_titleFont and the button type, so both setters ask for layout and display
 * again.
 */
#include "apps/shell/imagepicker/ImagePickerItemButton.h"

#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>

void ImagePickerClick::send(const pf::Ref<ImagePickerItem>& item) const
{
    // The strong reference keeps the receiver alive during the action; with the receiver, the
    // action or the entry missing, the tap does nothing.
    pf::Ref<pf::Object> d = delegate.lock();
    if (d && action && item)
        action(*d, item);
}

pf::Ref<ImagePickerItemButton> ImagePickerItemButton::initWithFrame(const pg::Rect& frame)
{
    pf::Ref<ImagePickerItemButton> b = pf::make<ImagePickerItemButton>();
    b->setFrame(frame);
    b->setTitleFont(pf::Font::systemFontOfSize(12));
    b->titleLabel().setTextAlignment(pf::TextAlignment::Center);
    b->titleLabel().setNumberOfLines(2);
    b->titleLabel().setLineBreakMode(pf::LineBreakMode::TruncateMiddle);
    b->setTitleColor(pf::Color{0, 0, 0, 1}, pf::ControlStateNormal);
    b->addTarget(b, "onClick:",
                 [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<ImagePickerItemButton&>(t).onClick(); },
                 pf::ControlEventTouchUpInside);
    return b;
}

void ImagePickerItemButton::setCustomButtonType(int type)
{
    m_customButtonType = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void ImagePickerItemButton::setTitleFont(const pf::Font& font)
{
    // The font is kept here as well as in the label because the title band is measured from this
    // copy; a font set on the label alone would not move the band.
    m_titleFont = font;
    titleLabel().setFont(font);
    setNeedsLayout();
    setNeedsDisplay();
}

void ImagePickerItemButton::onClick()
{
    m_click.send(m_pickerItem);
}

pg::Rect ImagePickerItemButton::imageRectForContentRect(const pg::Rect& content) const
{
    if (m_customButtonType == kTypeImageOnly)
        return content;
    const double band = std::floor(2 * m_titleFont.lineHeight());
    // The square takes the height the title leaves. With a line height of 14.3 the band is
    // floor(28.6) = 28, so a height of 103 gives a side of 75, and a width of 85 puts it at x = 5.
    // The maximum with 0 covers a button lower than its band.
    const double side = std::max(0.0, bounds().h - band);
    return pg::Rect{content.x + std::floor((content.w - side) * 0.5), content.y, side, side};
}

pg::Rect ImagePickerItemButton::titleRectForContentRect(const pg::Rect& content) const
{
    // The same band height as in imageRectForContentRect; the two must change together or title
    // and image overlap.
    const double band = std::floor(2 * m_titleFont.lineHeight());
    return pg::Rect{content.x, content.y + content.h - band, content.w, band};
}

void ImagePickerItemButton::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect content = bounds();
    if (pf::ImageRef image = currentImage())
    {
        const pg::Rect r = imageRectForContentRect(content);
        image->drawInRect(*c, r);
        if (isHighlighted())
        {
            // Saving and restoring keeps the shade's fill colour from reaching what is drawn next.
            // The shade covers the image's rectangle, not the title.
            c->save();
            c->setFillColor(pg::Rgba{0, 0, 0, 0.3});
            c->fillRect(r);
            c->restore();
        }
    }
    const std::u16string title = currentTitle();
    if (m_customButtonType != kTypeImageOnly && !title.empty())
        pf::TextDrawing::draw(*c, title, titleRectForContentRect(content), m_titleFont, currentTitleColor(),
                              pf::LineBreakMode::TruncateMiddle, pf::TextAlignment::Center, 2);
    // A picture whose preview failed gets a frame around the whole button, drawn last so it lies
    // on top.
    if (m_pickerItem && m_pickerItem->itemType() == ImagePickerItem::kTypePicture && m_pickerItem->thumbnailFailed())
    {
        c->save();
        c->setStrokeColor(pg::Rgba{0.878, 0.878, 0.878, 1});
        c->setLineWidth(1);
        // A line of width 1 is centred on its path, so the half-unit inset keeps it inside the
        // bounds: at width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
        c->strokeRect(pg::Rect{content.x + 0.5, content.y + 0.5, content.w - 1, content.h - 1});
        c->restore();
    }
}
