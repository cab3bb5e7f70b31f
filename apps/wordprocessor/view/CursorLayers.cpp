/*
 * Draws a text caret and two selection markers as layers under a parent layer, and handles hit
 * testing, swapping and turning of the markers. CursorProxy owns the layers and their two
 * delegates; the delegates paint the content, and the marker one picks its shading from the
 * layer's current transform, so a change of transform is followed by a redraw. Selection mode
 * decides whether DisplayCursor moves the caret or the cursor marker. The anchor marker is never
 * positioned directly: swapping the two roles makes it the one that DisplayCursor moves.
 */
#include "apps/wordprocessor/view/CursorLayers.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <limits>

namespace ORX {
namespace SC_App {

namespace {

const double kPi = 3.14159265358979323846;

// Widens by dx and dy on both sides, keeping the centre: x 10, w 20 with dx 5 becomes x 5, w 30.
pg::Rect grown(const pg::Rect& r, double dx, double dy)
{
    return pg::Rect{r.x - dx, r.y - dy, r.w + 2 * dx, r.h + 2 * dy};
}

pg::Rect inset(const pg::Rect& r, double d)
{
    return pg::Rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

// Left and top edges count as inside, right and bottom edges do not, so a rectangle of zero width
// or height holds no point.
bool holds(const pg::Rect& r, pg::Point p)
{
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

double squaredDistance(pg::Point a, pg::Point b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

bool CursorLayerDelegate::drawLayer(pf::Layer& layer, pg::Context& context)
{
    // Only the frame's size is used; its origin is in the parent's coordinates, while drawing
    // starts at 0,0.
    const pg::Rect frame = layer.frame();
    context.setFillColor(pg::Rgba{0, 0, 0, 1});
    context.fillRect(pg::Rect{0, 0, frame.w, frame.h});
    return true;
}

bool CursorLayerDelegate::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action = nullptr;
    return true;
}

bool MarkerLayerDelegate::drawLayer(pf::Layer& layer, pg::Context& context)
{
    const pg::Rect bounds = layer.bounds();
    const double w = bounds.w, h = bounds.h;
    const bool upright = CursorProxy::isIdentity(layer.transform());
    // A turned marker is drawn upside down, so the vertical shadow offset is negated to make the
    // shadow fall the same way on screen.
    const pg::Point shadowOffset{shadow.x, upright ? shadow.y : -shadow.y};
    const pg::Rgba stem{0.26, 0.42, 0.95, 1.0}, light{0.11, 0.43, 0.95, 1.0}, dark{0.0, 0.18, 0.5, 1.0};
    const pg::Rect knob = inset(pg::Rect{0, 0, w, w}, 6.25);
    context.setFillColor(stem);
    // Painted before the knob, so that the disc covers the stem's upper end.
    context.fillRect(pg::Rect{(w - 2) * 0.5, knob.y, 2.0, h});
    context.save();
    context.setFillColor(pg::Rgba{1, 1, 1, 1});
    context.setShadow(shadowOffset, 2.5, pg::Rgba{0, 0, 0, 1});
    context.fillEllipseInRect(knob);
    context.restore();
    // The 1.25 inset leaves a white ring of the disc visible around the gradient.
    const pg::Rect inner = inset(knob, 1.25);
    context.save();
    context.addEllipseInRect(inner);
    context.clip();
    const pg::Gradient gradient(std::vector<pg::Gradient::Stop>{{0.25, light}, {1.0, dark}});
    const pg::Point top{0, inner.y}, bottom{0, inner.y + inner.h};
    // The end points trade places on a turned marker, which keeps the light end at the top on
    // screen.
    context.drawLinearGradient(gradient, upright ? top : bottom, upright ? bottom : top, true, true);
    context.restore();
    return true;
}

bool MarkerLayerDelegate::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action = nullptr;
    return true;
}

pg::Affine CursorProxy::halfTurn(double angle)
{
    // Whole values where the angle is a multiple of a quarter turn.
    const auto clean = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    const double c = clean(std::cos(angle)), s = clean(std::sin(angle));
    return pg::Affine{c, s, -s, c, 0, 0};
}

// Exact comparison works because halfTurn removes rounding residue: sin(kPi) is about 1.2e-16 and
// would otherwise remain in b and c.
bool CursorProxy::isIdentity(const pg::Affine& t)
{
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

CursorProxy::CursorProxy(CursorProxyView* view, pf::Layer& parent)
    : m_view(view), m_caret(pf::Layer::create()), m_anchorMarker(pf::Layer::create()),
      m_cursorMarker(pf::Layer::create()), m_caretDelegate(new CursorLayerDelegate()),
      m_markerDelegate(new MarkerLayerDelegate())
{
    const double scale = pf::Screen::main().scale();
    for (const pf::Ref<pf::Layer>& layer : {m_caret, m_anchorMarker, m_cursorMarker})
    {
        layer->setContentsScale(scale);
        // DisplayCursor changes layer heights with the line height, so the content has to be
        // redrawn at the new size.
        layer->setNeedsDisplayOnBoundsChange(true);
    }
    m_markerDelegate->shadow = pg::Point{0, 1.5};
    m_caret->setDelegate(m_caretDelegate.get());
    m_anchorMarker->setDelegate(m_markerDelegate.get());
    m_cursorMarker->setDelegate(m_markerDelegate.get());
    m_caret->setFrame(pg::Rect{0, 0, 2, 10});
    m_anchorMarker->setFrame(pg::Rect{0, 10, kMarkerWidth, 20});
    m_cursorMarker->setFrame(pg::Rect{78, 10, kMarkerWidth, 20});
    m_anchorMarker->setTransform(halfTurn(kPi));
    parent.addSublayer(m_caret);
    parent.addSublayer(m_anchorMarker);
    parent.addSublayer(m_cursorMarker);
    EnableCursorBlinking();
    SetMarkersVisible(false);
}

CursorProxy::~CursorProxy()
{
    for (const pf::Ref<pf::Layer>& layer : {m_caret, m_anchorMarker, m_cursorMarker})
    {
        layer->removeFromSuperlayer();
        // The layers are reference counted and may outlive this object, while their delegates are
        // held here; clearing the pointer stops later calls into a destroyed delegate.
        layer->setDelegate(nullptr);
    }
}

// Takes y as the bottom of the text line. Outside selection mode, x 50, y 120, height 18 and
// border 4 give a caret frame of 53, 102, 2, 18, centred on x.
void CursorProxy::DisplayCursor(int x, int y, unsigned height)
{
    const double bw = m_view ? m_view->borderWidth() : 0;
    if (!m_selectionMode)
    {
        SetCursorVisible(true);
        m_caret->setFrame(pg::Rect{x - 1 + bw, double(y) - double(height), 2, double(height)});
        return;
    }
    pf::Layer& marker = *m_cursorMarker;
    pg::Rect bounds = marker.bounds();
    marker.setHidden(false);
    const double h = double(height);
    // Anchors the layer at the middle of its text-line part, below the knob, so a half turn pivots
    // there and the stem still covers the line. If height and kKnobHeight were both 20, this would
    // be 1 - 10/40 = 0.75.
    marker.setAnchorPoint(pg::Point{0.5, 1.0 - (0.5 * h) / (h + kKnobHeight)});
    bounds.h = h + kKnobHeight;
    marker.setBounds(bounds);
    const int middle = y - static_cast<int>(height / 2);
    if (middle >= 0)
        marker.setPosition(pg::Point{x + bw, double(middle)});
    else
    {
        // Near the top edge the line's middle is negative, as with y 5 and height 20, so the
        // marker is pinned by the line's bottom at y instead. The two markers always have opposite
        // orientation, so an upright anchor marker means this one is turned and its line bottom
        // lies at the knob's edge.
        marker.setAnchorPoint(isIdentity(m_anchorMarker->transform()) ? pg::Point{0.5, kKnobHeight / (h + kKnobHeight)}
                                                                     : pg::Point{0.5, 1.0});
        marker.setPosition(pg::Point{x + bw, double(y)});
    }
}

// Exchanges the roles, not the layers' places on screen. m_markersSwapped records whether the
// roles differ from the initial ones; notifyView also has the view swap its range to match.
void CursorProxy::SwapSelectionMarkers(bool notifyView)
{
    m_markersSwapped = !m_markersSwapped;
    std::swap(m_anchorMarker, m_cursorMarker);
    if (notifyView && m_view)
        m_view->swapSelectedRange();
}

// Not a pure test: a hit stores the grab offset and makes the touched marker the cursor marker. A
// miss changes nothing.
bool CursorProxy::PointIsOnMarkers(pg::Point point)
{
    if (!m_selectionMode)
        return false;
    const pg::Rect c = grown(m_cursorMarker->frame(), kTouchToleranceX, kTouchToleranceY);
    const pg::Rect a = grown(m_anchorMarker->frame(), kTouchToleranceX, kTouchToleranceY);
    bool anchorTaken = false;
    // Where the enlarged areas overlap, the nearer position wins and a tie goes to the cursor
    // marker. Squared distances 100 to the cursor and 36 to the anchor pick the anchor.
    if (holds(c, point) && holds(a, point))
        anchorTaken = squaredDistance(point, m_cursorMarker->position()) >
                      squaredDistance(point, m_anchorMarker->position());
    else if (holds(c, point))
        anchorTaken = false;
    else if (holds(a, point))
        anchorTaken = true;
    else
        return false;
    const pg::Point at = (anchorTaken ? m_anchorMarker : m_cursorMarker)->position();
    // Adding this offset to a later touch point gives the marker position, so the marker need not
    // jump to the finger. A marker at 103,50 touched at 100,48 stores 3,2.
    m_capturedOffset = pg::Point{at.x - point.x, at.y - point.y};
    if (anchorTaken)
        SwapSelectionMarkers(true);
    return true;
}

void CursorProxy::SetSelectionMode(bool on)
{
    // Runs before m_selectionMode is updated, since it must see the change from off to on. The
    // view is not told, so its range stays as it is.
    if (!m_selectionMode && on && m_markersSwapped)
        SwapSelectionMarkers(false);
    m_selectionMode = on;
    if (on)
    {
        m_anchorMarker->setTransform(halfTurn(kPi));
        m_cursorMarker->setTransform(pg::Affine());
        m_anchorMarker->setNeedsDisplay();
        m_cursorMarker->setNeedsDisplay();
    }
    SetCursorVisible(!on);
    SetMarkersVisible(on);
}

bool CursorProxy::IsSelectionVisible() const
{
    return !(m_anchorMarker->isHidden() && m_cursorMarker->isHidden());
}

void CursorProxy::SetMarkersVisible(bool visible)
{
    m_anchorMarker->setHidden(!visible);
    m_cursorMarker->setHidden(!visible);
}

void CursorProxy::SetSelectionMarkerVisible(bool visible)
{
    m_cursorMarker->setHidden(!visible);
}

// Records the wish even during an override, so OverrideCursorVisibility(true) can bring back the
// latest state.
void CursorProxy::SetCursorVisible(bool visible)
{
    m_caretHidden = !visible;
    if (!m_visibilityOverridden)
        m_caret->setHidden(!visible);
}

// Passing false forces the caret hidden until true is passed.
void CursorProxy::OverrideCursorVisibility(bool allow)
{
    m_visibilityOverridden = !allow;
    m_caret->setHidden(allow ? m_caretHidden : true);
}

void CursorProxy::EnableCursorBlinking()
{
    pf::Ref<pf::BasicAnimation> blink = pf::BasicAnimation::withKeyPath("opacity");
    blink->setFromValue(pf::AnimationValue::of(0.0));
    blink->setToValue(pf::AnimationValue::of(1.0));
    blink->setDuration(0.5);
    // Half a second each way makes a full blink last one second. Opacity is separate from the
    // hidden flag, so blinking does not disturb visibility.
    blink->setAutoreverses(true);
    blink->setRepeatCount(std::numeric_limits<double>::infinity());
    blink->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseInEaseOut));
    m_caret->addAnimation(blink, "blinkAnimation");
}

void CursorProxy::DisableCursorBlinking()
{
    m_caret->removeAnimationForKey("blinkAnimation");
}

void CursorProxy::OrientSelectionMarkers(bool cursorIsUpper)
{
    // A turned marker hangs its knob below the caret line.
    m_cursorMarker->setTransform(cursorIsUpper ? halfTurn(kPi) : pg::Affine());
    m_anchorMarker->setTransform(cursorIsUpper ? pg::Affine() : halfTurn(kPi));
    m_anchorMarker->setNeedsDisplay();
    m_cursorMarker->setNeedsDisplay();
}

// Turns both markers over with an animation, taking the current state from the anchor marker
// alone. Both targets are fixed before the loop starts changing transforms.
void CursorProxy::FlipSelectionMarkers(bool direction)
{
    const pg::Affine turn = halfTurn(direction ? -kPi : kPi);
    const bool anchorTurned = !isIdentity(m_anchorMarker->transform());
    const pg::Affine anchorTarget = anchorTurned ? pg::Affine() : turn;
    const pg::Affine cursorTarget = anchorTurned ? turn : pg::Affine();
    const struct
    {
        pf::Layer* layer;
        pg::Affine target;
        const char* key;
    } flips[] = {{m_anchorMarker.get(), anchorTarget, "flipAnchorAnimation"},
                 {m_cursorMarker.get(), cursorTarget, "flipCursorAnimation"}};
    for (const auto& flip : flips)
    {
        pf::Ref<pf::BasicAnimation> animation = pf::BasicAnimation::withKeyPath("transform");
        // Has to be read before setTransform below, which stores the final state so that it
        // remains once the animation ends.
        animation->setFromValue(pf::AnimationValue::of(flip.layer->transform()));
        animation->setToValue(pf::AnimationValue::of(flip.target));
        animation->setDuration(0.25);
        animation->setRepeatCount(1);
        flip.layer->addAnimation(animation, flip.key);
        flip.layer->setTransform(flip.target);
        flip.layer->setNeedsDisplay();
    }
}

} // namespace SC_App
} // namespace ORX
