/*
 * Builds, shows and paints a speech bubble for one hint text. create sizes the box round the text
 * and fixes the pointer's tip in the parent's coordinates; show grows the frame out of that tip,
 * and drawRect turns the tip back into local coordinates. A later setFrame does not move the tip,
 * and the parent is held as a plain pointer, so it must still exist when show runs.
 */
#include "apps/spreadsheet/gui/sheet/HintView.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>
#include <limits>

pf::Ref<HintView> HintView::create(const pg::Rect& frame, const std::u16string& hintText, pf::View* parentView)
{
    pf::Ref<HintView> v = pf::make<HintView>();
    v->m_parentView = parentView;
    v->m_text = hintText;
    const double textWidth = pf::TextDrawing::width(hintText, pf::Font::boldSystemFontOfSize(kFontSize));
    // Text wider than the given frame gets half its width, so that it wraps. A 200 wide text in a
    // frame at x 40, 120 wide, gives width 100 and middle 100: the bubble starts at 42, is 116
    // wide and has its tip at x 100.
    const double width = frame.w < textWidth ? textWidth / 2 : textWidth;
    const double middle = frame.x + frame.w / 2;
    const pg::Rect f{middle - width / 2 - 8, frame.y, width + 16, frame.h};
    v->setFrame(f);
    v->m_pinPoint = pg::Point{f.x + f.w / 2, f.y + f.h};
    v->setBackgroundColor(pf::Color::clear());
    return v;
}

void HintView::show()
{
    // The full frame is read before the view collapses onto the tip; read afterwards, it would
    // leave the animation nothing to grow to.
    const pg::Rect final = frame();
    setFrame(pg::Rect{m_pinPoint.x, m_pinPoint.y, 0, 0});
    if (m_parentView)
        m_parentView->addSubview(std::static_pointer_cast<pf::View>(shared_from_this()));
    pf::View* self = this;
    pf::View::animate(kGrowSeconds, [self, final] { self->setFrame(final); });
}

void HintView::touchesEnded(const pf::TouchSet&, pf::Event*)
{
    // The delegate is never called; it only has to be alive for the selector to run, and any
    // hiding is up to the selector.
    if (m_touchSelector && !m_touchDelegate.expired())
        m_touchSelector();
}

void HintView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const double left = 2, right = b.w - 2, top = 0, bottom = b.h - kPointerHeight;
    const double r = 5;
    // Corners of radius 5 need 10 each way, so a view under 14 wide or 15 high paints nothing, as
    // at the zero-sized start of show.
    if (right - left < 2 * r || bottom - top < 2 * r)
        return;
    const double tipX = m_pinPoint.x - frame().x;
    const double half = kPointerWidth / 2;
    auto outline = [&] {
        c->beginPath();
        c->moveTo(left + r, top);
        c->addArcToPoint(right, top, right, bottom, r);
        c->addArcToPoint(right, bottom, left, bottom, r);
        c->lineTo(tipX + half, bottom);
        c->lineTo(tipX, b.h);
        c->lineTo(tipX - half, bottom);
        c->addArcToPoint(left, bottom, left, top, r);
        c->addArcToPoint(left, top, right, top, r);
        c->closePath();
    };
    c->save();
    outline();
    c->setFillColor(pg::Rgba{0.3, 0.3, 0.3, 0.93});
    c->fillPath();
    outline();
    c->setStrokeColor(pg::Rgba{0.25, 0.25, 0.25, 1});
    c->setLineWidth(1);
    c->strokePath();

    // The gloss over the upper half and the light line along the top.
    const double glossHeight = (b.h - kPointerHeight) / 2;
    c->save();
    c->beginPath();
    c->moveTo(left + r, top);
    c->addArcToPoint(right, top, right, top + glossHeight, r);
    c->addArcToPoint(right, top + glossHeight, left, top + glossHeight, r);
    c->addArcToPoint(left, top + glossHeight, left, top, r);
    c->addArcToPoint(left, top, right, top, r);
    c->closePath();
    c->setFillColor(pg::Rgba{1, 1, 1, 0.13});
    c->fillPath();
    c->restore();
    c->beginPath();
    c->moveTo(left + r, top + 1.5);
    c->lineTo(right - r, top + 1.5);
    c->setStrokeColor(pg::Rgba{1, 1, 1, 0.45});
    c->strokePath();

    const pf::Font font = pf::Font::boldSystemFontOfSize(kFontSize);
    const double textWidth = std::max(1.0, right - left - 8);
    const pf::Size size = pf::TextDrawing::measure(m_text, font, textWidth, pf::LineBreakMode::WordWrap);
    const double area = bottom - top;
    // Set after the shapes are painted so that only the text casts a shadow; the closing restore
    // removes it.
    c->setShadow(pg::Point{0, 1}, 0.1, pg::Rgba{0, 0, 0, 1});
    pf::TextDrawing::draw(*c, m_text, pg::Rect{left + 4, top + (area - size.h) / 2, textWidth, size.h}, font,
                          pf::Color::white(1), pf::LineBreakMode::WordWrap, pf::TextAlignment::Center);
    c->restore();
}
