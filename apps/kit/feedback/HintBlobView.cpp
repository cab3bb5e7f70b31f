/*
 * Builds, draws and animates a speech bubble whose tail points down. createWithOrigin turns a
 * point into a rect and hands it to create, where frameForText settles the final frame and the pin
 * point is taken from the middle of its lower edge. show grows the view from that pin, and
 * drawRect then paints it from the current bounds, tipX and the text. The bob's state lives in
 * m_dancing, which the two application notifications read to stop the movement in the background
 * and start it again afterwards.
 */
#include "apps/kit/feedback/HintBlobView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>

namespace {

constexpr double kHintPi = 3.14159265358979323846;

pf::Font hintFont()
{
    return pf::Font::boldSystemFontOfSize(13.5);
}

pf::Size oneLine(const std::u16string& text)
{
    return pf::TextDrawing::measure(text, hintFont(), INFINITY, pf::LineBreakMode::WordWrap, 1);
}

} // namespace

// Widens or narrows the rect to the text and grows it upward, one step for each wrapped line
// beyond the second. With a line height of 16 and text wrapped to 64, extra is 64 / 16 - 2 = 2, so
// the top rises by 2 * 20 and the lower edge stays put. One or two lines give no steps.
pg::Rect HintBlobView::frameForText(const pg::Rect& rect, const std::u16string& text, const pf::View* parentView)
{
    const pf::Size one = oneLine(text);
    const double th = one.h;
    double w = one.w;
    if (rect.w < w)
        w /= 2;
    pg::Rect r = rect;
    // The parent's height caps the text height that counts towards growth; a null parent sets no
    // cap.
    const double limit = parentView ? parentView->frame().h : INFINITY;
    const pf::Size wrapped = pf::TextDrawing::measure(text, hintFont(), w, pf::LineBreakMode::WordWrap);
    const double height = std::min(wrapped.h, limit);
    // A zero line height would make the quotient below infinite or NaN, which cannot be converted
    // to int.
    if (th > 0)
    {
        const int extra = int(std::floor(height / th)) - 2;
        for (int i = 0; i < extra; ++i)
        {
            const double grow = std::floor(th + 4);
            r.y -= grow;
            r.h += grow;
        }
    }
    // The rect's centre is kept while its width becomes the text's plus 8 on each side: a rect 114
    // wide around text 100 wide becomes 116 wide and starts 1 further left.
    const double midX = r.x + r.w / 2;
    r.x = midX - w / 2 - 8;
    r.w = w + 16;
    return r;
}

pf::Ref<HintBlobView> HintBlobView::create(const pg::Rect& rect, const std::u16string& text, pf::View* parentView)
{
    pf::Ref<HintBlobView> v = pf::make<HintBlobView>();
    const pg::Rect f = frameForText(rect, text, parentView);
    v->setFrame(f);
    v->m_text = text;
    v->m_parentView = parentView;
    v->m_pinPoint = pg::Point{f.x + f.w / 2, f.y + f.h};
    v->setBackgroundColor(pf::Color::clear());
    v->setOpaque(false);
    // The observers capture a plain pointer, so being registered does not keep the view alive. The
    // same pointer is passed as the last argument, and the destructor must remove the observers
    // under it before the view is gone.
    HintBlobView* raw = v.get();
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    centre.addObserver(pf::ApplicationWillEnterForegroundNotification, nullptr,
                       [raw](const pf::Notification&) { raw->applicationWillEnterForeground(); }, raw);
    centre.addObserver(pf::ApplicationDidEnterBackgroundNotification, nullptr,
                       [raw](const pf::Notification&) { raw->applicationDidEnterBackground(); }, raw);
    return v;
}

// Picks the rect's left edge from the pin type. For text 100 wide the rect is 114 wide and starts
// 57 left of the point for type 1, 92 for type 2 and 22 for type 0; another value leaves the left
// edge at the point. The 22 matches the tail inset in tipX.
pf::Ref<HintBlobView> HintBlobView::createWithOrigin(pg::Point point, const std::u16string& text, int pinType,
                                                     pf::View* parentView)
{
    const pf::Size s = oneLine(text);
    const double width = s.w + 14, height = s.h + 28;
    double x = point.x;
    if (pinType == 1)
        x = point.x - width * 0.5;
    else if (pinType == 2)
        x = point.x - (width - 22);
    else if (pinType == 0)
        x = point.x - 22;
    // Above the point: the tail's tip at the point.
    pf::Ref<HintBlobView> v = create(pg::Rect{x, point.y - height, width, height}, text, parentView);
    v->m_pinType = pinType;
    return v;
}

HintBlobView::~HintBlobView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

// Does nothing without a parent, or when no Ref owns the view, since addSubview needs a shared
// reference.
void HintBlobView::show()
{
    pf::Ref<pf::View> self = std::static_pointer_cast<pf::View>(weak_from_this().lock());
    if (!m_parentView || !self)
        return;
    // Read before the collapse to zero size on the next line, because this is the frame the
    // animation grows back to.
    const pg::Rect full = frame();
    setFrame(pg::Rect{m_pinPoint.x, m_pinPoint.y, 0, 0});
    m_parentView->addSubview(self);
    pf::View::animate(0.15, [this, full] { setFrame(full); });
}

void HintBlobView::hide()
{
    removeFromSuperview();
}

void HintBlobView::startDance()
{
    pf::View::beginAnimations(std::string(), nullptr);
    pf::View::setAnimationDuration(0.3);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::EaseInOut);
    // At 0.3 s a pass this count runs for years, so in practice the bob ends only when the
    // animation is removed.
    pf::View::setAnimationRepeatCount(1e9);
    pf::View::setAnimationRepeatAutoreverses(true);
    setTransform(pg::Affine::translation(0, -7));
    pf::View::commitAnimations();
}

void HintBlobView::dance()
{
    m_dancing = true;
    startDance();
}

void HintBlobView::applicationDidEnterBackground()
{
    // m_dancing stays true here, which is how applicationWillEnterForeground knows to start the
    // bob again.
    if (!m_dancing)
        return;
    // The bob stops: the endless animation goes with the transform.
    layer().removeAnimationForKey("transform");
    // With animations off the view drops to its resting place at once, and the next startDance
    // sets out from there.
    pf::View::setAnimationsEnabled(false);
    setTransform(pg::Affine());
    pf::View::setAnimationsEnabled(true);
}

void HintBlobView::applicationWillEnterForeground()
{
    if (m_dancing)
        dance();
}

void HintBlobView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    (void)touches;
    (void)event;
    m_touch.send(this);
}

// For a bubble 116 wide this gives 94 for type 2, 22 for type 0 and 58 for the rest.
double HintBlobView::tipX() const
{
    const pg::Rect f = frame();
    double x = f.x + f.w / 2;
    if (m_pinType == 2)
        x = f.x + f.w - 22;
    else if (m_pinType == 0)
        x = f.x + 22;
    return x - f.x;
}

void HintBlobView::drawRect(const pg::Rect&)
{
    pg::Context* cp = pg::currentContext();
    if (!cp)
        return;
    pg::Context& c = *cp;
    const pg::Rect b = bounds();
    const double tip = tipX();
    const double r = 10;
    const double left = b.x + 2, right = b.x + b.w - 2, top = b.y, bottom = b.y + b.h;
    auto arc = [&c](double cx, double cy, double from, double to) {
        c.addArc(cx, cy, 10, from * kHintPi / 180, to * kHintPi / 180, false);
    };
    // Body and tail form one outline, so fill and stroke show no seam between them. The body stops
    // 12 above the lower edge; the tail fills that strip, 24 wide at its base. The arcs follow one
    // another without lineTo, relying on addArc to join them with straight edges.
    c.beginPath();
    arc(left + r, top + r, 180, 270);
    arc(right - r, top + r, 270, 360);
    arc(right - r, bottom - r - 12, 0, 90);
    c.lineTo(tip + 12, bottom - 12);
    c.lineTo(tip, bottom);
    c.lineTo(tip - 12, bottom - 12);
    arc(left + r, bottom - r - 12, 90, 180);
    c.closePath();
    c.setFillColor(pg::Rgba{0.3, 0.3, 0.3, 0.93});
    c.setStrokeColor(pg::Rgba{0.25, 0.25, 0.25, 1});
    c.setLineWidth(1);
    c.drawPath(pg::DrawMode::FillStroke);

    const pg::Rect body{left, top, right - left, b.h - 12};
    c.beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(c, pg::Rect{body.x, body.y, body.w, body.h * 0.5}, 10);
    c.setFillColor(pg::Rgba{1, 1, 1, 0.13});
    c.fillPath();

    // The two shapes differ only by a 1-unit shift of the top edge. Under the even-odd rule their
    // common area cancels out, so the fill lightens just a thin line along the top.
    c.save();
    c.beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(c, body, 10);
    GuiUtilities::CGContextDrawSmoothedRectPath(c, pg::Rect{body.x, body.y + 1, body.w, body.h - 1}, 10);
    c.eoClip();
    c.setFillColor(pg::Rgba{1, 1, 1, 0.45});
    c.fillRect(body);
    c.restore();

    c.save();
    c.setShadow(pg::Point{0, 1}, 0.1, pg::Rgba{0, 0, 0, 1});
    pg::Rect text{body.x + 4, std::floor(body.y), body.w - 8, body.h};
    // Measured with the width, font and wrapping used for drawing, so the centring fits the drawn
    // lines. Text 16 high in a body 32 high moves down by 8; the tail is not counted.
    const pf::Size measured = pf::TextDrawing::measure(m_text, hintFont(), text.w, pf::LineBreakMode::WordWrap);
    text.y += (text.h - measured.h) * 0.5;
    pf::TextDrawing::draw(c, m_text, text, hintFont(), pf::Color{1, 1, 1, 1}, pf::LineBreakMode::WordWrap,
                          pf::TextAlignment::Center);
    c.restore();
}
