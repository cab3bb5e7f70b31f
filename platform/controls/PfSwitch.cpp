/*
 * Implements a switch, a slider, a progress bar and a spinner, all of which draw themselves from a
 * few stored values. Setters check or clamp the new value, store it and ask for a redraw; drawRect
 * only reads. For the switch and the slider, the begin, continue and end tracking calls form one
 * gesture sharing the state saved at its start, and only this path sends value changed. The
 * spinner is moved by a repeating timer, whose existence is also what marks it as animating.
 */
#include "platform/controls/PfSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/controls/PfControlDrawing.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"

namespace pf {

namespace {

const pg::Rgba kOnBlue{0.0, 0.5, 0.95, 1};
const pg::Rgba kTrackGray{0.85, 0.85, 0.85, 1};
const pg::Rgba kBorder{0.55, 0.55, 0.55, 1};
// The thumb's diameter when no image is set for it, and the least height the slider asks for.
const double kThumbSide = 23;
const double kTrackHeight = 9;

} // namespace

// Switch

Switch::Switch()
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
    setBounds(pg::Rect{0, 0, kWidth, kHeight});
}

// The animation flag is ignored; the new state shows at the next redraw.
void Switch::setOn(bool on, bool)
{
    if (on == m_on)
        return;
    m_on = on;
    setNeedsDisplay();
}

bool Switch::beginTrackingWithTouch(Touch& touch, Event*)
{
    m_dragged = false;
    m_startX = touch.locationInView(this).x;
    return true;
}

bool Switch::continueTrackingWithTouch(Touch& touch, Event*)
{
    // Moving more than 3 points makes the touch a drag, and it stays one even if the finger
    // returns to its start. From x 20, reaching 23 is still a tap and 24 is a drag.
    if (std::fabs(touch.locationInView(this).x - m_startX) > 3)
        m_dragged = true;
    return true;
}

void Switch::endTrackingWithTouch(Touch* touch, Event*)
{
    // A tap flips the state. A drag picks the side it ends on, split at 47: ending at 60 means on,
    // at 30 off.
    bool on = !m_on;
    if (m_dragged && touch)
        on = touch->locationInView(this).x >= kWidth / 2;
    // A drag that ends on the side already set is no change and sends nothing.
    if (on == m_on)
        return;
    // Stored before the event goes out, so that its receivers read the new state.
    m_on = on;
    setNeedsDisplay();
    sendEvents(ControlEventValueChanged, nullptr);
}

void Switch::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    // Inset by half a point so that the 1-point border, centred on the path, stays within the
    // bounds.
    const pg::Rect box{0.5, 0.5, kWidth - 1, kHeight - 1};
    c->save();
    if (!isEnabled())
        c->setAlpha(0.5);
    c->beginPath();
    controldrawing::addRoundedRect(*c, box, 5);
    c->setFillColor(m_on ? kOnBlue : pg::Rgba{0.97, 0.97, 0.97, 1});
    c->setStrokeColor(kBorder);
    c->setLineWidth(1);
    c->drawPath(pg::DrawMode::FillStroke);
    const Font font = Font::boldSystemFontOfSize(15);
    const double half = kWidth / 2;
    // The label takes the half that the thumb leaves free: 2 to 49 when on, with the thumb from 48
    // to 92.5, and 45 to 92 when off, with the thumb from 1.5 to 46. The thumb is drawn afterwards
    // and covers the small overlap.
    const pg::Rect label{m_on ? 2.0 : half - 2, (kHeight - font.lineHeight()) / 2, half, font.lineHeight()};
    TextDrawing::draw(*c, m_on ? u"ON" : u"OFF", label, font, m_on ? Color{1, 1, 1, 1} : Color::white(0.45),
                      LineBreakMode::Clip, TextAlignment::Center, 1);
    const pg::Rect thumb{m_on ? half + 1 : 1.5, 1.5, half - 2.5, kHeight - 3};
    c->beginPath();
    controldrawing::addRoundedRect(*c, thumb, 4);
    c->setFillColor(isHighlighted() ? pg::Rgba{0.88, 0.88, 0.88, 1} : pg::Rgba{1, 1, 1, 1});
    c->drawPath(pg::DrawMode::FillStroke);
    c->restore();
}

// Slider

Slider::Slider()
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

void Slider::setValue(double v, bool)
{
    // Not-a-number has to be stopped here, as the clamp below would turn it into the maximum.
    if (!std::isfinite(v))
        return;
    v = std::max(m_min, std::min(m_max, v));
    if (v == m_value)
        return;
    m_value = v;
    setNeedsDisplay();
}

// Keeps minimum <= value <= maximum by pushing the others up. With a range of 0 to 1 and a value
// of 0.3, a minimum of 2 makes all three 2. No event is sent.
void Slider::setMinimumValue(double v)
{
    if (!std::isfinite(v))
        return;
    m_min = v;
    m_max = std::max(m_max, v);
    m_value = std::max(m_value, v);
    setNeedsDisplay();
}

// The mirror case, pushing the others down: a maximum of -1 on a range of 0 to 1 makes minimum,
// maximum and value -1.
void Slider::setMaximumValue(double v)
{
    if (!std::isfinite(v))
        return;
    m_max = v;
    m_min = std::min(m_min, v);
    m_value = std::min(m_value, v);
    setNeedsDisplay();
}

void Slider::setThumbImage(const ImageRef& image, unsigned state)
{
    m_thumbs.set(state, image);
    setNeedsDisplay();
}

void Slider::setMinimumTrackImage(const ImageRef& image, unsigned state)
{
    m_minTracks.set(state, image);
    setNeedsDisplay();
}

void Slider::setMaximumTrackImage(const ImageRef& image, unsigned state)
{
    m_maxTracks.set(state, image);
    setNeedsDisplay();
}

// Null when no image is found for the state; drawRect then paints its own shape.
ImageRef Slider::thumbImageForState(unsigned state) const
{
    const ImageRef* i = m_thumbs.find(state);
    return i ? *i : nullptr;
}

ImageRef Slider::minimumTrackImageForState(unsigned state) const
{
    const ImageRef* i = m_minTracks.find(state);
    return i ? *i : nullptr;
}

ImageRef Slider::maximumTrackImageForState(unsigned state) const
{
    const ImageRef* i = m_maxTracks.find(state);
    return i ? *i : nullptr;
}

// Follows the image of the current state, so images of different sizes also change the thumb's
// travel when the state changes.
Size Slider::thumbSize() const
{
    if (ImageRef t = currentThumbImage())
        return t->size();
    return Size{kThumbSide, kThumbSide};
}

pg::Rect Slider::thumbRectForValue(double value) const
{
    const pg::Rect b = bounds();
    const Size t = thumbSize();
    const double span = m_max - m_min;
    // An empty range puts the thumb at the left end instead of dividing by zero.
    const double share = span > 0 ? (value - m_min) / span : 0;
    // The thumb's left edge travels the width less the thumb. At 200 wide with a 23-point thumb
    // and a range of 0 to 1, the value 0.25 gives 0.25 * 177 = 44.25.
    const double x = b.x + share * std::max(0.0, b.w - t.w);
    return pg::Rect{x, b.y + (b.h - t.h) / 2, t.w, t.h};
}

double Slider::valueAt(double x) const
{
    const pg::Rect b = bounds();
    const Size t = thumbSize();
    const double travel = b.w - t.w;
    if (travel <= 0)
        return m_min;
    const double share = std::max(0.0, std::min(1.0, (x - b.x - t.w / 2) / travel));
    return m_min + share * (m_max - m_min);
}

bool Slider::beginTrackingWithTouch(Touch& touch, Event*)
{
    // The thumb follows the touch from where it was grabbed; a touch beside
    // the thumb moves nothing.
    const pg::Point p = touch.locationInView(this);
    const pg::Rect t = thumbRectForValue(m_value);
    m_changedWhileTracking = false;
    // The thumb can be grabbed up to 10 points beside it: one drawn from 44.25 to 67.25 takes
    // touches from 34.25 to 77.25.
    if (p.x < t.x - 10 || p.x > t.x + t.w + 10)
        return false;
    // Subtracted from each later position, so the thumb does not jump to centre itself under the
    // finger. Grabbed at 60 with its centre at 55.75, it stays 4.25 behind.
    m_grab = p.x - (t.x + t.w / 2);
    return true;
}

bool Slider::continueTrackingWithTouch(Touch& touch, Event*)
{
    const double v = valueAt(touch.locationInView(this).x - m_grab);
    if (v != m_value)
    {
        m_value = v;
        setNeedsDisplay();
        // Remembered for a slider that is not continuous, which reports only when the touch ends.
        m_changedWhileTracking = true;
        if (m_continuous)
            sendEvents(ControlEventValueChanged, nullptr);
    }
    return true;
}

void Slider::endTrackingWithTouch(Touch* touch, Event* event)
{
    // Applies the last position first. A continuous slider sends any event for it from there, so
    // the send below is left to the other kind and nothing is reported twice.
    if (touch)
        continueTrackingWithTouch(*touch, event);
    if (!m_continuous && m_changedWhileTracking)
        sendEvents(ControlEventValueChanged, nullptr);
    m_changedWhileTracking = false;
}

void Slider::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const pg::Rect thumb = thumbRectForValue(m_value);
    // The two tracks meet under the thumb's centre, so the thumb, drawn last, hides the joint.
    const double mid = thumb.x + thumb.w / 2;
    const pg::Rect minTrack{b.x, b.y + (b.h - kTrackHeight) / 2, mid - b.x, kTrackHeight};
    const pg::Rect maxTrack{mid, minTrack.y, b.x + b.w - mid, kTrackHeight};
    c->save();
    if (!isEnabled())
        c->setAlpha(0.5);
    if (ImageRef i = minimumTrackImageForState(state()))
        i->drawInRect(*c, minTrack);
    else
    {
        c->beginPath();
        controldrawing::addRoundedRect(*c, minTrack, kTrackHeight / 2);
        c->setFillColor(kOnBlue);
        c->fillPath();
    }
    if (ImageRef i = maximumTrackImageForState(state()))
        i->drawInRect(*c, maxTrack);
    else
    {
        c->beginPath();
        controldrawing::addRoundedRect(*c, maxTrack, kTrackHeight / 2);
        c->setFillColor(kTrackGray);
        c->fillPath();
    }
    if (ImageRef i = currentThumbImage())
        i->drawInRect(*c, thumb);
    else
    {
        c->setFillColor(isHighlighted() ? pg::Rgba{0.9, 0.9, 0.9, 1} : pg::Rgba{1, 1, 1, 1});
        c->setStrokeColor(kBorder);
        c->setLineWidth(1);
        c->beginPath();
        c->addEllipseInRect(pg::Rect{thumb.x + 0.5, thumb.y + 0.5, thumb.w - 1, thumb.h - 1});
        c->drawPath(pg::DrawMode::FillStroke);
    }
    c->restore();
}

Size Slider::sizeThatFits(Size size) const
{
    return Size{size.w, std::max(kThumbSide, thumbSize().h)};
}

// ProgressView

ProgressView::ProgressView(Style style) : m_style(style)
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

void ProgressView::setProgressViewStyle(Style s)
{
    m_style = s;
    setNeedsDisplay();
}

void ProgressView::setProgress(double p)
{
    // A value that is not finite leaves the last progress standing; others are clamped, so 1.4
    // becomes 1.
    if (!std::isfinite(p))
        return;
    m_progress = std::max(0.0, std::min(1.0, p));
    setNeedsDisplay();
}

void ProgressView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    // At most 9 points of the height are used, from the top of the bounds. The half-point inset
    // keeps the border inside, so a view 11 high gets a bar 8 high with a corner radius of 4.
    const pg::Rect bar{b.x + 0.5, b.y + 0.5, b.w - 1, std::min(b.h, 9.0) - 1};
    const double r = bar.h / 2;
    c->save();
    c->beginPath();
    controldrawing::addRoundedRect(*c, bar, r);
    c->setFillColor(m_style == Style::Bar ? pg::Rgba{0.75, 0.78, 0.82, 1} : pg::Rgba{1, 1, 1, 1});
    c->setStrokeColor(kBorder);
    c->setLineWidth(1);
    c->drawPath(pg::DrawMode::FillStroke);
    if (m_progress > 0)
    {
        c->beginPath();
        // Never narrower than it is high, so that the rounded ends fit: in a bar 99 by 8, a
        // progress of 0.02 would be 1.98 wide and is drawn 8 wide.
        controldrawing::addRoundedRect(*c, pg::Rect{bar.x, bar.y, std::max(bar.h, bar.w * m_progress), bar.h}, r);
        c->setFillColor(m_style == Style::Bar ? pg::Rgba{0.3, 0.4, 0.55, 1} : kOnBlue);
        c->fillPath();
    }
    c->restore();
}

Size ProgressView::sizeThatFits(Size size) const
{
    return Size{size.w, m_style == Style::Bar ? 11.0 : 9.0};
}

// ActivityIndicatorView

ActivityIndicatorView::ActivityIndicatorView(Style style) : m_style(style)
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(false);
    const double side = style == Style::WhiteLarge ? 37 : 20;
    setBounds(pg::Rect{0, 0, side, side});
    // Matches the initial state, which is stopped and hiding when stopped.
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    // Stops the ticks even if something else still holds the timer.
    if (m_timer)
        m_timer->invalidate();
}

Ref<ActivityIndicatorView> ActivityIndicatorView::createWithStyle(Style style)
{
    return make<ActivityIndicatorView>(style);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(Style s)
{
    m_style = s;
    const double side = s == Style::WhiteLarge ? 37 : 20;
    const pg::Rect b = bounds();
    setBounds(pg::Rect{b.x, b.y, side, side});
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool h)
{
    m_hidesWhenStopped = h;
    // Takes effect at once only while stopped, where false also shows the view; a running spinner
    // applies it in stopAnimating.
    if (!isAnimating())
        setHidden(h);
}

void ActivityIndicatorView::startAnimating()
{
    // A second start keeps the running timer; another one beside it would speed up the turning.
    if (m_timer)
        return;
    setHidden(false);
    // The view owns the timer, so a strong reference in its callback would form a cycle and the
    // destructor would never run.
    Weak<Object> weak = weak_from_this();
    // Twelve steps a second: one turn a second.
    m_timer = Timer::scheduled(1.0 / 12, true, [weak](Timer&) {
        if (Ref<Object> o = weak.lock())
        {
            auto& self = static_cast<ActivityIndicatorView&>(*o);
            self.m_phase = (self.m_phase + 1) % 12;
            self.setNeedsDisplay();
        }
    });
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    // Clearing the pointer is what makes isAnimating false and allows a new start. The phase is
    // kept, so the next start goes on from the same spoke.
    m_timer.reset();
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const double side = std::min(b.w, b.h);
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double outer = side / 2, inner = side / 4;
    const double shade = m_style == Style::Gray ? 0.4 : 1.0;
    c->save();
    // A tenth of the side, but at least 2: the 20-point styles get 2 and the large one 3.7.
    c->setLineWidth(std::max(2.0, side / 10));
    for (int i = 0; i < 12; ++i)
    {
        // The brightest spoke is the phase's; those behind it fade.
        const int age = (m_phase - i + 12) % 12;
        // At phase 0, spoke 0 has age 0 and full opacity, spoke 11 has age 1 and about 0.93, and
        // spoke 1 has age 11 and about 0.21. The 12 added above keeps the remainder from going
        // negative.
        const double a = 1.0 - age / 14.0;
        // Spokes are 30 degrees apart. The quarter turn taken off puts spoke 0 at the smallest y
        // and spoke 3 to the right.
        const double angle = i * M_PI / 6 - M_PI / 2;
        c->setStrokeColor(pg::Rgba{shade, shade, shade, a});
        c->beginPath();
        c->moveTo(cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        c->lineTo(cx + std::cos(angle) * (outer - 1), cy + std::sin(angle) * (outer - 1));
        c->strokePath();
    }
    c->restore();
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    const double side = m_style == Style::WhiteLarge ? 37 : 20;
    return Size{side, side};
}

namespace {
std::string dumpNumber(double v)
{
    char buf[40];
    // Four significant digits, so 1.0 / 3 reads 0.3333 and 0.5 stays 0.5.
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}
} // namespace

std::string Switch::describeState() const
{
    return Control::describeState() + (m_on ? " on" : " off");
}

std::string Slider::describeState() const
{
    return Control::describeState() + " value " + dumpNumber(m_value);
}

std::string ProgressView::describeState() const
{
    return " progress " + dumpNumber(m_progress);
}

std::string ActivityIndicatorView::describeState() const
{
    return isAnimating() ? " animating" : "";
}

} // namespace pf
