/*
 * Turns touch events into a selected state and one action, and draws the button from that state.
 * The control's events call back into the button itself: a toggle does its work on touch-down and
 * ignores the release, while a push button lights up on touch-down and decides on release.
 * Changing the selected or enabled state asks for a redraw, because the picture depends on both.
 */
#include "apps/kit/dialogs/PopupViewButton.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

pf::Ref<PopupViewButton> PopupViewButton::create(const pg::Rect& frame, const pf::ImageRef& image)
{
    pf::Ref<PopupViewButton> b = pf::make<PopupViewButton>();
    b->setFrame(frame);
    b->setBackgroundColor(pf::Color::clear());
    b->setOpaque(false);
    b->m_image = image;
    pf::Ref<pf::Object> self = b;
    b->addTarget(self, "touchDown",
                 [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<PopupViewButton&>(t).touchDown(); },
                 pf::ControlEventTouchDown);
    b->addTarget(self, "touchUpInside",
                 [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<PopupViewButton&>(t).touchUpInside(); },
                 pf::ControlEventTouchUpInside);
    // A cancelled touch is treated like a release outside: a push button goes dark without sending
    // its action, and a toggle keeps the state it took on touch-down.
    b->addTarget(self, "touchUpOutside",
                 [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<PopupViewButton&>(t).touchUpOutside(); },
                 pf::ControlEventTouchUpOutside | pf::ControlEventTouchCancel);
    return b;
}

void PopupViewButton::touchDown()
{
    if (m_isToggle)
    {
        // The state flips before the action goes out, so a target asking isSelected() reads the
        // new value.
        setSelected(!isSelected());
        m_action.send(this);
    }
    else
        setSelected(true);
}

void PopupViewButton::touchUpInside()
{
    if (m_isToggle)
        return;
    setSelected(false);
    m_action.send(this);
}

void PopupViewButton::touchUpOutside()
{
    if (!m_isToggle)
        setSelected(false);
}

void PopupViewButton::setSelected(bool s)
{
    pf::Control::setSelected(s);
    setNeedsDisplay();
}

void PopupViewButton::setEnabled(bool e)
{
    pf::Control::setEnabled(e);
    setNeedsDisplay();
}

void PopupViewButton::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->save();
    c->setAlpha(isEnabled() ? 1.0 : double(0.65f));
    // The layer gathers the image, tint, gloss and caption and applies the 0.65 once to the
    // result; separate alphas would let the image show through what lies over it. It must end
    // before the restore().
    c->beginTransparencyLayer();
    if (m_image)
    {
        const pf::Size s = m_image->size();
        c->save();
        c->setShadow(pg::Point{0, 1}, 0.1, pg::Rgba{0.24, 0.29, 0.35, 0.5});
        // The image keeps its own size and is centred: 20 x 20 in a 60 x 60 button starts at (20,
        // 20).
        m_image->drawInRect(*c, pg::Rect{(b.w - s.w) / 2, (b.h - s.h) / 2, s.w, s.h});
        c->restore();
    }
    if (isSelected())
    {
        c->beginPath();
        GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{1, 1, b.w - 2, b.h - 2}, 6);
        c->setFillColor(pg::Rgba{0.35, 0.35, 0.35, 0.35});
        c->fillPath();
    }
    GuiUtilities::CGContextDrawSystemGloss(*c, pg::Rect{-0.5, -0.5, b.w - 0.5, b.h - 0.5}, 8, 0.5f, 0.1f);
    if (!m_caption.empty())
    {
        const pf::Font font = pf::Font::systemFontOfSize(17);
        const pf::Size t = pf::TextDrawing::measure(m_caption, font, b.w, pf::LineBreakMode::WordWrap);
        // Only the top is shifted by the measured height, so a caption 20 high in a 60 high button
        // starts at 20.
        pf::TextDrawing::draw(*c, m_caption, pg::Rect{0, (b.h - t.h) / 2, b.w, b.h}, font, pf::Color{0, 0, 0, 1},
                              pf::LineBreakMode::WordWrap, pf::TextAlignment::Center);
    }
    c->endTransparencyLayer();
    c->restore();
}
