/*
 * Implements a spinner veil, two scroll indicators and a progress panel with its own bar. A scroll
 * indicator owns a sublayer of its parent view and acts as that layer's delegate: update turns the
 * source's fractions into the layer's frame, and when the layer needs display, drawLayer calls the
 * subclass's drawCapsule. The progress panel creates its children once its frame is known,
 * forwards title and progress to them, and passes a press of the cancel button to its delegate.
 */
#include "apps/kit/feedback/ZVFeedbackViews.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfAnimation.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

void arcDegrees(pg::Context& c, double cx, double cy, double r, double from, double to)
{
    c.addArc(cx, cy, r, from * kPi / 180, to * kPi / 180, false);
}

} // namespace

// The spinner.

ZVSpinnerView::ZVSpinnerView()
{
    setBackgroundColor(pf::Color{159.0 / 255, 159.0 / 255, 159.0 / 255, 0.5});
    setOpaque(false);
    m_spinner = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
    // The size is fixed here, because calcSpinnerFrame keeps it and works out only the position.
    m_spinner->sizeToFit();
    addSubview(m_spinner);
    m_spinner->startAnimating();
}

pf::Ref<ZVSpinnerView> ZVSpinnerView::createWithView(pf::View& view)
{
    // The frame is in the coordinates of the view's superview, so the veil covers the view when
    // added beside it, not inside it.
    pf::Ref<ZVSpinnerView> s = createWithFrame(view.frame());
    s->setAutoresizesSubviews(view.autoresizesSubviews());
    s->setAutoresizingMask(view.autoresizingMask());
    return s;
}

pf::Ref<ZVSpinnerView> ZVSpinnerView::createWithFrame(const pg::Rect& frame)
{
    pf::Ref<ZVSpinnerView> s = pf::make<ZVSpinnerView>();
    s->setFrame(frame);
    s->m_spinner->setFrame(s->calcSpinnerFrame());
    return s;
}

pg::Rect ZVSpinnerView::calcSpinnerFrame() const
{
    const pg::Rect own = frame(), sp = m_spinner->frame();
    return pg::Rect{(own.w - sp.w) / 2, (own.h - sp.h) / 2, sp.w, sp.h};
}

void ZVSpinnerView::layoutSubviews()
{
    m_spinner->setFrame(calcSpinnerFrame());
}

// Scroll indicators.

ZVScrollIndicator::ZVScrollIndicator(pf::View& parent) : m_parentView(&parent)
{
    m_layer = pf::Layer::create();
    m_layer->setDelegate(this);
    m_layer->setNeedsDisplayOnBoundsChange(true);
    // Transparent from the start, in step with m_hidden being true until the first show.
    m_layer->setOpacity(0);
    parent.layer().addSublayer(m_layer);
}

ZVScrollIndicator::~ZVScrollIndicator()
{
    // The layer holds a plain pointer to this object and may be referenced elsewhere, so the link
    // is cut before the indicator goes away.
    m_layer->setDelegate(nullptr);
    m_layer->removeFromSuperlayer();
}

pf::Size ZVScrollIndicator::parentSize() const
{
    const pg::Rect f = m_parentView->frame();
    return pf::Size{f.w, f.h};
}

float ZVScrollIndicator::offset()
{
    // Without a source both fractions are 0. That is the case when the subclass constructors call
    // update, so the capsule begins with no length.
    return m_delegate ? m_delegate->getScrollOffset(*this) : 0.0f;
}

float ZVScrollIndicator::size()
{
    return m_delegate ? m_delegate->getScrollSize(*this) : 0.0f;
}

// The key has to be the one hide adds its animation under; a fade left running would cover the
// opacity set here.
void ZVScrollIndicator::show()
{
    // A fade under way ends: the indicator is at half opacity at once.
    m_layer->removeAnimationForKey("opacityAnimation");
    m_layer->setOpacity(0.5);
    m_hidden = false;
}

void ZVScrollIndicator::hide()
{
    // The layer gets its final opacity first and the animation only plays over it. When the
    // animation is removed on completion, the layer shows this 0 and does not jump back. The fade
    // starts from a fixed 0.5, the opacity show sets.
    m_layer->setOpacity(0);
    pf::Ref<pf::BasicAnimation> fade = pf::BasicAnimation::withKeyPath("opacity");
    fade->setFromValue(pf::AnimationValue::of(0.5));
    fade->setToValue(pf::AnimationValue::of(0.0));
    fade->setDuration(0.3);
    fade->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseInEaseOut));
    fade->setRemovedOnCompletion(true);
    m_layer->addAnimation(fade, "opacityAnimation");
    m_hidden = true;
}

bool ZVScrollIndicator::drawLayer(pf::Layer&, pg::Context& context)
{
    drawCapsule(context);
    return true;
}

// Returning true with an empty action answers for every key that no implicit animation is wanted,
// so the capsule follows scrolling without lag. The fade is unaffected, as hide adds it
// explicitly.
bool ZVScrollIndicator::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action.reset();
    return true;
}

void ZVHorsScrollIndicator::update()
{
    const pf::Size p = parentSize();
    const double o = offset(), s = size();
    // The track is 9 shorter than the parent, which leaves the corner free for a vertical
    // indicator. With a parent 109 wide, offset 0.25 and size 0.5, the capsule starts at x = 25
    // and is 50 long; being 5 thick, it stays 2 above the lower edge.
    m_layer->setFrame(pg::Rect{o * (p.w - 9), p.h - 7, s * (p.w - 9), 5});
}

void ZVHorsScrollIndicator::drawCapsule(pg::Context& c)
{
    const pg::Rect b = m_layer->bounds();
    // Half the thickness makes the ends round. The caps stay 1 inside the layer: at 50 by 5 the
    // radius is 2.5 and the shape runs from x = 1 to x = 49.
    const double r = b.h / 2, w = b.w;
    c.setFillColor(pg::Rgba{0, 0, 0, 1});
    c.beginPath();
    arcDegrees(c, w - r - 1, r, r, -90, 90);
    arcDegrees(c, r + 1, r, r, 90, -90);
    c.closePath();
    c.fillPath();
}

void ZVVertScrollIndicator::update()
{
    const pf::Size p = parentSize();
    const double o = offset(), s = size();
    // The horizontal rule turned on its side: the fractions scale the parent's height less 9, and
    // the column sits 2 from the right edge.
    m_layer->setFrame(pg::Rect{p.w - 7, o * (p.h - 9), 5, s * (p.h - 9)});
}

void ZVVertScrollIndicator::drawCapsule(pg::Context& c)
{
    const pg::Rect b = m_layer->bounds();
    const double r = b.w / 2, h = b.h;
    c.setFillColor(pg::Rgba{0, 0, 0, 1});
    c.beginPath();
    arcDegrees(c, r, h - r, r, 0, 180);
    arcDegrees(c, r, r + 1, r, 180, 0);
    c.closePath();
    c.fillPath();
}

// The progress bar and panel.

void ProgressBar::drawRect(const pg::Rect&)
{
    pg::Context* cp = pg::currentContext();
    if (!cp)
        return;
    pg::Context& c = *cp;
    const pg::Rect b = bounds();
    const double x = b.x, y = b.y, w = b.w, h = b.h;
    c.setStrokeColor(pg::Rgba{1, 1, 1, 1});
    c.setFillColor(pg::Rgba{1, 1, 1, 1});
    c.setLineWidth(1);
    // The outline lies 1 inside the bounds, and rounding down keeps the caps within the height: a
    // bar 25 high gets a radius of 11.
    const double x1 = x + 1, y1 = y + 1, r = std::floor((h - 2) / 2);
    c.beginPath();
    c.moveTo(x1 + r, y1);
    arcDegrees(c, x1 + w - 2 - r, y1 + r, r, -90, 90);
    arcDegrees(c, x1 + r, y1 + r, r, 90, 270);
    c.closePath();
    c.strokePath();

    // The fill lies 2 inside the outline, and f is how far it reaches. A bar 260 wide at progress
    // 0.5 has e = 257 and f = 128.5.
    const double x2 = x1 + 2, y2 = y1 + 2, r2 = std::floor((h - 6) / 2);
    const double e = x2 + w - 6, f = e * progress();
    c.save();
    c.beginPath();
    // Three shapes, depending on where f falls. Below the cap radius, the left cap is clipped to a
    // sliver, and to nothing at progress 0. In the middle range the fill ends in a straight
    // vertical edge. Within a radius of the end, the full capsule is drawn and clipped. With the
    // numbers above, r2 is 9 for a height of 25, so the middle range runs from 9 to 248.
    if (r2 > f)
        c.clipToRect(pg::Rect{x2, y2, f, h - 6});
    else if (e - r2 > f)
    {
        c.moveTo(x2 + r2, y2);
        c.lineTo(f, y2);
        c.lineTo(f, y2 + 2 * r2);
    }
    else
    {
        c.clipToRect(pg::Rect{x2, y2, f, h - 6});
        c.moveTo(x2 + r2, y2);
        arcDegrees(c, e - r2, y2 + r2, r2, -90, 90);
    }
    // Shared by all three cases: the left cap, which closePath then joins to whatever was begun
    // above.
    arcDegrees(c, x2 + r2, y2 + r2, r2, 90, 270);
    c.closePath();
    c.fillPath();
    c.restore();
}

ProgressView::ProgressView()
{
    setOpaque(false);
}

// The children are made here and not in the constructor, because build needs the frame's width and
// a Ref already owning the view. SetTitle, SetProgess and SetInfo use the children unchecked, so a
// panel has to be created through this method.
pf::Ref<ProgressView> ProgressView::createWithFrame(const pg::Rect& frame)
{
    pf::Ref<ProgressView> p = pf::make<ProgressView>();
    p->setFrame(frame);
    p->build();
    return p;
}

namespace {

void styleLabel(pf::Label& l, double fontSize)
{
    l.setBackgroundColor(pf::Color::clear());
    l.setOpaque(false);
    l.setTextAlignment(pf::TextAlignment::Center);
    l.setTextColor(pf::Color{1, 1, 1, 1});
    l.setHighlightedTextColor(pf::Color{0, 0, 0, 1});
    l.setFont(pf::Font::boldSystemFontOfSize(fontSize));
}

} // namespace

void ProgressView::build()
{
    // Positions are worked out once from this width: at 320 the button spans x = 275 to 310 and
    // the bar is 260 wide.
    const double w = frame().w;
    m_cancel = pf::Button::buttonWithType(pf::Button::Type::Custom);
    m_cancel->setFrame(pg::Rect{w - 45, 20, 35, 35});
    m_cancel->setBackgroundImage(UIImageExtensions::imageNamed("cancel_button.png", gSharedResBundle),
                                 pf::ControlStateNormal);
    m_cancel->setShowsTouchWhenHighlighted(true);
    m_cancel->addTarget(
        std::static_pointer_cast<pf::Object>(weak_from_this().lock()), "CancelButtonPressed",
        [](pf::Object& target, pf::Control&, pf::Event*) { static_cast<ProgressView&>(target).CancelButtonPressed(); },
        pf::ControlEventTouchUpInside);
    addSubview(m_cancel);
    m_title = pf::make<pf::Label>();
    m_title->setFrame(pg::Rect{0, 180, w, 20});
    styleLabel(*m_title, 14);
    addSubview(m_title);
    m_bar = pf::make<ProgressBar>();
    m_bar->setFrame(pg::Rect{30, 210, w - 60, 25});
    m_bar->setProgress(0);
    addSubview(m_bar);
}

void ProgressView::SetTitle(const std::u16string& text)
{
    m_title->setText(text);
}

void ProgressView::SetProgess(double value)
{
    m_bar->setProgress(float(value));
}

void ProgressView::SetInfo(const std::u16string& text)
{
    // The label is made on the first call and reused afterwards. Its place comes from the bar:
    // with the bar ending at 210 + 25 = 235, the label's top is at 315.
    if (!m_info)
    {
        const pg::Rect bar = m_bar->frame();
        m_info = pf::make<pf::Label>();
        m_info->setFrame(pg::Rect{0, bar.y + bar.h + 80, frame().w, 40});
        styleLabel(*m_info, 10);
        addSubview(m_info);
    }
    m_info->setText(text);
}

void ProgressView::CancelButtonPressed()
{
    // Only reports the press; the panel neither hides itself nor stops anything, and without a
    // delegate nothing happens.
    if (m_delegate)
        m_delegate->progressViewCancel();
}
