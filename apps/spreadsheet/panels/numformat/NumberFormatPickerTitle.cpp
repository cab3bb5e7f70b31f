/*
 * Paints the title band through a layer instead of a view. attach() creates the layer and makes
 * this object its delegate, setText() marks it for redrawing, and drawLayer() paints the gradient,
 * the text and the top lines in that order.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerTitle.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

void NumberFormatPickerTitle::attach(pf::Layer& parent, const pg::Rect& frame)
{
    m_selectionLayer = pf::Layer::create();
    // The layer calls back into this object, so the delegate has to be cleared before the object
    // goes away; NumberFormatPickerView does so in its destructor.
    m_selectionLayer->setDelegate(this);
    m_selectionLayer->setFrame(frame);
    parent.addSublayer(m_selectionLayer);
    m_selectionLayer->setNeedsDisplay();
}

void NumberFormatPickerTitle::setText(const std::u16string& text)
{
    m_text = text;
    // Text may be set before attach(), which asks for the first drawing itself.
    if (m_selectionLayer)
        m_selectionLayer->setNeedsDisplay();
}

bool NumberFormatPickerTitle::drawLayer(pf::Layer& layer, pg::Context& c)
{
    const pg::Rect b = layer.bounds();
    c.save();
    c.drawLinearGradient(pg::Gradient(pg::Rgba{0.835, 0.839, 0.867, 1}, pg::Rgba{0.635, 0.639, 0.667, 1}),
                         pg::Point{0, b.y}, pg::Point{0, b.y + b.h}, false, false);
    const pf::Font font = pf::Font::boldSystemFontOfSize(18);
    const pf::Size size = pf::TextDrawing::measure(m_text, font, b.w, pf::LineBreakMode::WordWrap);
    // Set after the gradient so that only the text casts a shadow; the restore below ends it
    // before the lines are drawn.
    c.setShadow(pg::Point{1, -1}, 1, pg::Rgba{1, 1, 1, 1});
    pf::TextDrawing::draw(c, m_text, pg::Rect{b.x, b.y + (b.h - size.h) / 2, b.w, size.h}, font,
                          pf::Color{0, 0, 0, 1}, pf::LineBreakMode::WordWrap, pf::TextAlignment::Center);
    c.restore();
    // Two hairlines at the top, drawn crisp.
    c.save();
    c.setShouldAntialias(false);
    c.setFillColor(pg::Rgba{0.192, 0.224, 0.271, 1});
    c.fillRect(pg::Rect{b.x, b.y, b.w, 1});
    c.setFillColor(pg::Rgba{0.851, 0.851, 0.863, 1});
    c.fillRect(pg::Rect{b.x, b.y + 1, b.w, 1});
    c.restore();
    return true;
}
