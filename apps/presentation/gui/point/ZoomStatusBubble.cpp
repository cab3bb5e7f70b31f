/*
 * Sizes a view to a short text and paints it as white letters centred on a dark rounded panel.
 * setMessageString() measures with the same font that drawRect() draws with, so the frame fits
 * what is painted later. The constructor goes through setMessageString() too, which gives the
 * empty frame its first size.
 */
#include "apps/presentation/gui/point/ZoomStatusBubble.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <limits>

const char16_t* const defaultText = u"Fit";

namespace {

pf::Font bubbleFont()
{
    return pf::Font::boldSystemFontOfSize(ZoomStatusBubble::kFontSize);
}

} // namespace

ZoomStatusBubble::ZoomStatusBubble()
{
    setFrame(pg::Rect{});
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
    setMessageString(defaultText);
}

void ZoomStatusBubble::setMessageString(const std::u16string& text)
{
    m_messageString = text;
    // Infinite width keeps the text from wrapping, so the bubble is as wide as its longest line.
    const pf::Size s = pf::TextDrawing::measure(m_messageString, bubbleFont(),
                                                std::numeric_limits<double>::infinity(), pf::LineBreakMode::WordWrap);
    const pg::Point keep = center();
    setFrame(pg::Rect{-kPadding, -kPadding, s.w + 2 * kPadding, s.h + 2 * kPadding});
    setCenter(keep);
}

void ZoomStatusBubble::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, r, 5);
    c->setFillColor(pg::Rgba{0.3, 0.3, 0.3, 0.93});
    c->fillPath();
    c->restore();

    c->save();
    c->setShadow(pg::Point{0, 1}, 0.1, pg::Rgba{0, 0, 0, 1});
    // Larger than r by the padding on each side but with the same middle: for r.w = 60, t runs
    // from -10 to 70, centred on 30.
    pg::Rect t{-kPadding, -kPadding, r.w + 2 * kPadding, r.h + 2 * kPadding};
    // The height the text takes in t, then the text centred in it.
    const double h =
        pf::TextDrawing::measure(m_messageString, bubbleFont(), t.w, pf::LineBreakMode::WordWrap).h;
    t.y += (t.h - h) / 2;
    t.h = h;
    pf::TextDrawing::draw(*c, m_messageString, t, bubbleFont(), pf::Color{1, 1, 1, 1}, pf::LineBreakMode::WordWrap,
                          pf::TextAlignment::Center);
    c->restore();
}
