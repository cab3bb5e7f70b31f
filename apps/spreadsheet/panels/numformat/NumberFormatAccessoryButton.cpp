/*
 * Shows the name of a list choice on a button that fits itself to the text. create() builds the
 * label that setTitle() and title() rely on. setTitle() strips the colour prefix through
 * NumberFormatShownName, which the choice wheel uses too, then refits the frame, and drawRect()
 * paints the plate behind the label.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatAccessoryButton.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

#include <algorithm>

namespace {
const pf::Color kAccessoryLabelColor{0.196, 0.310, 0.522, 1};
const pf::Color kAccessoryRedColor{1, 0, 0, 1};
} // namespace

std::u16string NumberFormatShownName(const std::u16string& name, bool* red)
{
    // Case matters: "[red]0.00" gives "0.00" and red, while "[Red]0.00" stays whole. A name
    // shorter than five characters simply compares unequal.
    const bool isRed = name.compare(0, 5, u"[red]") == 0;
    if (red)
        *red = isRed;
    return isRed ? name.substr(5) : name;
}

NumberFormatAccessoryButton::NumberFormatAccessoryButton() = default;

pf::Ref<NumberFormatAccessoryButton> NumberFormatAccessoryButton::create(const pg::Rect& frame)
{
    pf::Ref<NumberFormatAccessoryButton> b = pf::make<NumberFormatAccessoryButton>();
    b->setFrame(frame);
    b->setBackgroundColor(pf::Color::clear());
    b->setOpaque(false);
    b->m_label = pf::make<pf::Label>();
    b->m_label->setBackgroundColor(pf::Color::clear());
    b->m_label->setTextColor(kAccessoryLabelColor);
    // The label lies over the button, so it must leave the touches to the button's own tracking.
    b->m_label->setUserInteractionEnabled(false);
    b->addSubview(b->m_label);
    return b;
}

std::string NumberFormatAccessoryButton::describeState() const
{
    return pf::Control::describeState() + " row=" + std::to_string(m_row) + (m_isRed ? " red" : "");
}

void NumberFormatAccessoryButton::setTitle(const std::u16string& title)
{
    m_label->setText(NumberFormatShownName(title, &m_isRed));
    m_label->setTextColor(m_isRed ? kAccessoryRedColor : kAccessoryLabelColor);
    m_label->sizeToFit();
    const pg::Rect l = m_label->frame();
    const pg::Rect f = frame();
    // A 40 by 20 label gives a 50 by 35 button, the height coming from the minimum, with the label
    // at (5, 7.5). The origin is kept, so the button grows to the right and down.
    const double w = std::max(l.w + 10, 33.0), h = std::max(l.h + 10, 35.0);
    setFrame(pg::Rect{f.x, f.y, w, h});
    m_label->setFrame(pg::Rect{(w - l.w) / 2, (h - l.h) / 2, l.w, l.h});
    setNeedsDisplay();
}

const std::u16string& NumberFormatAccessoryButton::title() const
{
    return m_label->text();
}

void NumberFormatAccessoryButton::drawRect(const pg::Rect&)
{
    pg::Context* context = pg::currentContext();
    if (!context)
        return;
    pg::Context& c = *context;
    const pg::Rect b = bounds();
    // The inset keeps the whole width of the outline inside the bounds.
    const pg::Rect plate{b.x + 1, b.y + 1, b.w - 2, b.h - 2};
    c.setFillColor(pg::Rgba{1, 1, 1, 1});
    c.beginPath();
    GuiUtilities::CGContextAddRoundedRect(c, plate, 16, 16);
    c.fillPath();
    c.setStrokeColor(pg::Rgba{0.624, 0.624, 0.624, 1});
    c.setLineWidth(0.5);
    c.beginPath();
    GuiUtilities::CGContextAddRoundedRect(c, plate, 16, 16);
    c.strokePath();
}

void NumberFormatAccessoryButton::endTrackingWithTouch(pf::Touch* touch, pf::Event* event)
{
    pf::Control::endTrackingWithTouch(touch, event);
    if (touch && pointInside(touch->locationInView(this)))
        m_action.send(this);
}
