/*
 * Draws the frame, eight resize pins and rotation handle around the selected shape on their own
 * layers, and turns touches on them into resizes. A touch goes through selectMarkerAtPoint, which
 * captures a marker, then moveMarker, which resizes the shape, and resetMarkers, which lets go.
 * The captured marker is shared state: hit testing sets it, resizing reads it, and layout and
 * drawing hide the other parts by it. invalidate places the layers from the shape's current
 * geometry, while invalidateAll just repaints them. initWithView has to run first, on an object
 * already held by a shared pointer.
 */
#include "apps/presentation/gui/slide/ShapeSelection.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <cmath>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;
using ORX::PZ_App::PzSize;

namespace {

// x fraction of marker i at entry i + 2, y fraction at entry i.
const float kPinPositions[10] = {0, 0, 0, 0.5f, 1, 1, 1, 0.5f, 0, 0};

// Shared by the selections of all screens. Layers pick it up in invalidate, so changing it has no
// visible effect until the next one.
bool g_hiddenForPictures = false;

// The box around a marker's centre that catches a touch.
constexpr double kHitBox = 53;

pg::Rect boxAround(pg::Point c, double side)
{
    return pg::Rect{c.x - side / 2, c.y - side / 2, side, side};
}

// Touching edges count as inside, so a rect contains itself.
bool rectContainsRect(const pg::Rect& outer, const pg::Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

pg::Point layerCentre(const pf::Layer& layer)
{
    const pg::Rect f = layer.frame();
    return pg::Point{f.x + f.w / 2, f.y + f.h / 2};
}

} // namespace

void ShapeSelection::setHiddenForPictures(bool hidden)
{
    g_hiddenForPictures = hidden;
}

// The address of m_observer is the key the observer was added under in initWithView, so this takes
// off this object's observation and no one else's.
ShapeSelection::~ShapeSelection()
{
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_rotationMarkerLayer)
        m_rotationMarkerLayer->removeFromSuperlayer();
    for (const pf::Ref<pf::Layer>& pin : m_pinLayers)
        pin->removeFromSuperlayer();
    if (m_mainLayer)
        m_mainLayer->removeFromSuperlayer();
}

// Builds the layer tree: the main layer under the view's layer, with the rotation handle and the
// pins inside it, so that moving or turning the main layer carries them along. Call it once, since
// the pins are appended and are later looked up by index 0 to 7.
void ShapeSelection::initWithView(pf::View* view)
{
    m_superView = view;
    const double scale = pf::Screen::main().scale();
    auto makeLayer = [&] {
        pf::Ref<pf::Layer> l = pf::Layer::create();
        l->setContentsScale(scale);
        l->setDelegate(this);
        return l;
    };
    m_mainLayer = makeLayer();
    m_rotationMarkerLayer = makeLayer();
    m_mainLayer->addSublayer(m_rotationMarkerLayer);
    for (int i = 0; i < 8; ++i)
    {
        m_pinLayers.push_back(makeLayer());
        m_mainLayer->addSublayer(m_pinLayers.back());
    }
    if (view)
        view->layer().addSublayer(m_mainLayer);
    // Editing that a queued edit ends posts on the queue's thread: the
    // layers change on the main thread.
    pf::Weak<ShapeSelection> weak = std::static_pointer_cast<ShapeSelection>(shared_from_this());
    pf::NotificationCenter::defaultCenter().addObserver(
        TextEditModeChangedNotification, nullptr,
        [weak](const pf::Notification& n) {
            const pf::Value& mode = n.userInfo[u"TextEditMode"];
            // A notification without a mode says nothing about editing, so the markers stay as
            // they are.
            if (mode.isNull())
                return;
            // Markers are hidden while text is edited and come back when it ends.
            const bool visible = !mode.toBool();
            auto apply = [weak, visible] {
                // The block may run later from the main run loop, when the selection may be gone;
                // the weak reference neither keeps it alive nor lets the block touch a dead
                // object.
                if (pf::Ref<ShapeSelection> self = weak.lock())
                {
                    self->m_markersVisible = visible;
                    self->invalidateAll();
                }
            };
            if (pf::Thread::isMainThread())
                apply();
            else
                pf::RunLoop::main().perform(apply);
        },
        &m_observer);
}

// Null when there is no controller or no selected shape. The geometry, hit test and resize methods
// use this as their guard before they touch m_controller.
PrezmoShapeController* ShapeSelection::shapeController() const
{
    if (!m_controller || !m_controller->IsShapeSelected())
        return nullptr;
    return m_controller->GetSelectedShapeController();
}

pf::Layer* ShapeSelection::hostLayer() const
{
    return m_superView ? &m_superView->layer() : nullptr;
}

// Markers run clockwise from the top left: 0 is top left, 2 top right, 4 bottom right, 6 bottom
// left, and odd numbers are side middles. For a rect at 10,20 of size 100 by 40, marker 3 gives x
// 10 + 100 * 1 = 110 and y 20 + 40 * 0.5 = 40.
pg::Point ShapeSelection::markerPoint(int marker, const pg::Rect& r)
{
    if (marker < 0 || marker > 7)
        return pg::Point{0, 0};
    return pg::Point{r.x + r.w * kPinPositions[marker + 2], r.y + r.h * kPinPositions[marker]};
}

// The opposite marker is four steps on: 1 (top) gives 5 (bottom), 6 gives 2. The check for no
// capture is needed because -1 would otherwise come out as 3.
int ShapeSelection::anchorMarker() const
{
    return m_capturedMarker < 0 ? -1 : (m_capturedMarker + 4) % 8;
}

void ShapeSelection::resetMarkers()
{
    m_capturedMarker = -1;
    invalidate();
}

// The rotation handle has no opposite, hence the range check. Nothing is redrawn here; the newly
// captured pin appears at the next invalidate.
void ShapeSelection::swapMarkers()
{
    if (m_capturedMarker >= 0 && m_capturedMarker < 8)
        m_capturedMarker = anchorMarker();
}

// Layout uses just the translation of this transform; the shape's own rotation comes from its
// controller in invalidate.
void ShapeSelection::setTransform(const pg::Affine& t)
{
    m_transform = t;
    invalidate();
}

void ShapeSelection::setMarkersVisible(bool v)
{
    m_markersVisible = v;
    invalidateAll();
}

float ShapeSelection::distanceBetweenTwoPoints(pg::Point a, pg::Point b)
{
    return float(std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)));
}

// -- Geometry -------------------------------------------------------------------------------

pg::Rect ShapeSelection::getSelectedShapeRectScrNormalized() const
{
    // Maps two opposite corners of the unrotated shape to the screen, so the shape's rotation is
    // not in the result. Rounding goes outward: a window rect at x 10.3 with width 50.2 ends at
    // 60.5, and becomes 10 to 61, width 51.
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return pg::Rect{};
    const PzPoint c = shape->GetCenter();
    const PzSize s = shape->GetSize();
    const PzPoint q1 = m_controller->MapSlideToScreen(PzPoint{c.x - s.width / 2, c.y - s.height / 2});
    const PzPoint q2 = m_controller->MapSlideToScreen(PzPoint{c.x + s.width / 2, c.y + s.height / 2});
    pg::Rect r{q1.x, q1.y, double(q2.x) - q1.x, double(q2.y) - q1.y};
    if (!m_superView)
        return r;
    // Whole points of the window: the smallest such rectangle holding it.
    const pg::Rect w = m_superView->convertRectToView(r, nullptr);
    const double x0 = std::floor(w.x), y0 = std::floor(w.y);
    const double x1 = std::ceil(w.x + w.w), y1 = std::ceil(w.y + w.h);
    return m_superView->convertRectFromView(pg::Rect{x0, y0, x1 - x0, y1 - y0}, nullptr);
}

pg::Rect ShapeSelection::getBoundingRectForSelectionPins() const
{
    PrezmoShapeController* shape = shapeController();
    if (!shape)
        return pg::Rect{};
    const PzPoint c = m_controller->MapSlideToScreen(shape->GetCenter());
    const PzSize s = m_controller->MapSlideSizeToScreen(shape->GetSize());
    // Shifted up and left by half a pin, so that the pin boxes below, which start at their marker
    // points, end up centred on the shape's corners and side middles.
    const pg::Rect q{c.x - s.width / 2 - kPinSize / 2, c.y - s.height / 2 - kPinSize / 2, s.width, s.height};
    pg::Rect box;
    for (int i = 0; i < 8; ++i)
    {
        const pg::Point o = markerPoint(i, q);
        box = pf::rectUnion(box, pg::Rect{o.x, o.y, kPinSize, kPinSize});
    }
    return box;
}

bool ShapeSelection::isSelectedShapeFullyVisible() const
{
    if (!m_superView)
        return false;
    return rectContainsRect(m_superView->bounds(), getSelectedShapeRectScrNormalized());
}

// A move is allowed while at least one pin would still lie wholly inside the view, so the user
// keeps something to grab.
bool ShapeSelection::isMoveAllowed(double dx, double dy) const
{
    pf::Layer* host = hostLayer();
    if (!host || !m_mainLayer || !m_superView)
        return false;
    const pg::Rect b = m_superView->bounds();
    for (const pf::Ref<pf::Layer>& pin : m_pinLayers)
    {
        pg::Rect r = pin->frame();
        // The offsets are totals, counted like m_transform, and the layer already stands at the
        // current translation. With tx 30 and dx 40, the pin is tested 10 points further on.
        r.x += dx - m_transform.tx;
        r.y += dy - m_transform.ty;
        if (rectContainsRect(b, m_mainLayer->convertRectTo(r, host)))
            return true;
    }
    return false;
}

pg::Point ShapeSelection::markerCentreInView(int marker) const
{
    pf::Layer* host = hostLayer();
    if (!host || !m_mainLayer)
        return pg::Point{};
    if (marker == kRotationMarker)
    {
        // The handle's grip is at the top of its tall frame, so the point is taken half a pin
        // below the top edge and not at the frame's middle.
        const pg::Rect f = m_rotationMarkerLayer->frame();
        return m_mainLayer->convertPointTo(pg::Point{f.x + f.w / 2, f.y + kPinSize / 2}, host);
    }
    if (marker < 0 || marker > 7)
        return pg::Point{};
    return m_mainLayer->convertPointTo(layerCentre(*m_pinLayers[size_t(marker)]), host);
}

// -- Hit tests ------------------------------------------------------------------------------

int ShapeSelection::markerAtPoint(pg::Point p) const
{
    pf::Layer* host = hostLayer();
    if (!m_markersVisible || !host || !m_mainLayer || !shapeController())
        return -1;
    // In the main layer's own space the shape's rotation is undone, so the plain upright boxes
    // below also fit a turned shape.
    const pg::Point q = m_mainLayer->convertPointFrom(p, host);
    const pg::Rect b = m_mainLayer->bounds();
    // The centre belongs to dragging the shape, however close the pins are.
    pg::Rect centre{b.w / 2 - kPinSize / 2, b.h / 2 - kPinSize / 2, kPinSize, kPinSize};
    // On a small shape this square shrinks, down to zero size, where the half-open test below
    // catches no point and the pins get the touch.
    centre.w = std::max(0.0, std::min(centre.w, b.w - 2 * kPinSize - 1));
    centre.h = std::max(0.0, std::min(centre.h, b.h - 2 * kPinSize - 1));
    if (q.x >= centre.x && q.x < centre.x + centre.w && q.y >= centre.y && q.y < centre.y + centre.h)
        return -1;
    // Tested before the pins, so the handle wins where its box overlaps theirs. A shape that
    // cannot be rotated has it hidden, and it then takes no touches.
    if (!m_rotationMarkerLayer->isHidden())
    {
        const pg::Rect f = m_rotationMarkerLayer->frame();
        if (pf::rectContains(boxAround(pg::Point{m_rotationMarkerLayer->position().x, f.y}, kHitBox), q))
            return kRotationMarker;
    }
    // The boxes reach 26.5 points to either side and overlap on small shapes, so the nearest pin
    // wins; at equal distance the lower index is kept.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < 8; ++i)
    {
        const pg::Point c = m_pinLayers[size_t(i)]->position();
        if (!pf::rectContains(boxAround(c, kHitBox), q))
            continue;
        const float d = distanceBetweenTwoPoints(c, q);
        if (best == -1 || d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// A touch that hits no marker also clears an earlier capture. The layers are not laid out again
// here.
int ShapeSelection::selectMarkerAtPoint(pg::Point p)
{
    m_capturedMarker = markerAtPoint(p);
    return m_capturedMarker;
}

// -- Resizing -------------------------------------------------------------------------------

void ShapeSelection::moveMarker(pg::Point p)
{
    // Works in the unrotated space of the main layer, whose middle is the shape's centre. The
    // rotation handle is not handled here. Dragging pin 4 of a 100 by 60 shape by 20,10 gives 120
    // by 70 and moves the centre by 10,5, which leaves pin 0 where it was.
    PrezmoShapeController* shape = shapeController();
    pf::Layer* host = hostLayer();
    if (!shape || !host || m_capturedMarker < 0 || m_capturedMarker > 7)
        return;
    const pg::Point q = m_mainLayer->convertPointFrom(p, host);
    const pg::Rect b = m_mainLayer->bounds();
    const double cx = b.w / 2, cy = b.h / 2;
    const PzSize ss = m_controller->MapSlideSizeToScreen(shape->GetSize());
    const double w = ss.width, h = ss.height;
    const pg::Rect r{cx - w / 2, cy - h / 2, w, h};
    const pg::Point m = markerPoint(m_capturedMarker, r);
    const pg::Point a = markerPoint(anchorMarker(), r);
    // Turns finger movement into growth: a pin left of or above its opposite makes the shape
    // larger when it moves in the negative direction.
    const double sx = m.x > a.x ? 1 : -1, sy = m.y > a.y ? 1 : -1;
    double dx = isVerticalOnlyMarker() ? 0 : q.x - m.x;
    double dy = isHorizontalOnlyMarker() ? 0 : q.y - m.y;
    double nw = w + dx * sx, nh = h + dy * sy;
    if (nw < 0 || nh < 0)
    {
        // The finger crossed the opposite side: the opposite pin takes over.
        swapMarkers();
        // The shape is not resized for this touch; the next one is measured from the newly
        // captured pin.
        return;
    }
    // Stops a side from shrinking below a pin's size, yet lets a shape that is already smaller
    // grow.
    if ((nw < kPinSize && nw < w) || (nh < kPinSize && nh < h))
        return;
    // Reduces the side that is too long for the old ratio, and its offset with it, so the anchor
    // still holds. For a 100 by 50 shape dragged to 140 by 60, the ratio 2.33 exceeds 2, so the
    // width becomes 120 and dx 20.
    if (shouldKeepAspectRatio() && h > 0 && nh > 0)
    {
        const double k = w / h;
        if (nw / nh != k)
        {
            if (nw / nh > k)
            {
                nw = nh * k;
                dx = sx * (nw - w);
            }
            else
            {
                nh = nw / k;
                dy = sy * (nh - h);
            }
        }
    }
    // The centre moves by half the offset, which keeps the opposite pin fixed. Converting through
    // the layer turns that offset with the shape.
    const pg::Point c = m_mainLayer->convertPointTo(pg::Point{cx + dx / 2, cy + dy / 2}, host);
    const PzPoint centre = m_controller->MapScreenToSlide(PzPoint{float(c.x), float(c.y)});
    const PzSize size = m_controller->MapScreenSizeToSlide(PzSize{float(nw), float(nh)});
    shape->RuntimeResize(centre, size);
}

// -- Layers ---------------------------------------------------------------------------------

void ShapeSelection::showSelection(bool show, bool animated)
{
    if (!m_mainLayer)
        return;
    // The final opacity is set on the layer itself, so it holds once the short fade is over.
    m_mainLayer->setOpacity(show ? 1 : 0);
    if (!animated)
        return;
    pf::Ref<pf::BasicAnimation> fade = pf::BasicAnimation::withKeyPath("opacity");
    fade->setFromValue(pf::AnimationValue::of(show ? 0.0 : 1.0));
    fade->setToValue(pf::AnimationValue::of(show ? 1.0 : 0.0));
    fade->setDuration(0.05);
    m_mainLayer->addAnimation(fade, "animateOpacity");
}

void ShapeSelection::invalidate()
{
    if (!m_mainLayer)
        return;
    PrezmoShapeController* shape = shapeController();
    if (!shape)
    {
        // With nothing selected the main layer collapses to an empty frame.
        m_mainLayer->setFrame(pg::Rect{});
        return;
    }
    m_mainLayer->setHidden(g_hiddenForPictures);
    const pg::Rect r = getSelectedShapeRectScrNormalized();
    const pg::Rect big{r.x - kMargin, r.y - kMargin, r.w + 2 * kMargin, r.h + 2 * kMargin};
    m_mainLayer->setTransform(pg::Affine{});
    // Size and place go in as bounds and position, because the frame of a rotated layer is the box
    // around it and would not give the shape's own size.
    m_mainLayer->setBounds(pg::Rect{0, 0, big.w, big.h});
    // The middle anchor makes the rotation turn about the shape's centre.
    m_mainLayer->setAnchorPoint(pg::Point{0.5, 0.5});
    m_mainLayer->setPosition(pg::Point{big.x + big.w / 2 + m_transform.tx, big.y + big.h / 2 + m_transform.ty});
    m_mainLayer->setTransform(pf::rotation(shape->GetRotation()));
    m_mainLayer->setNeedsDisplay();

    // Starts 30 points above the main layer and ends 25 points inside it, so that the stem reaches
    // down to the frame line.
    m_rotationMarkerLayer->setFrame(pg::Rect{big.w / 2 - kPinSize / 2, -30, kPinSize, 55});
    const bool rotatable = shape->IsStyledRotatable();
    m_rotationMarkerLayer->setHidden(!rotatable);
    if (rotatable)
        m_rotationMarkerLayer->setNeedsDisplay();

    // These are the pins' top left corners, not their centres. For a shape 100 points wide, pins 0
    // and 2 start at 11.5 and 113.5.
    const pg::Rect pins{11.5, 11.5, r.w + 2, r.h + 2};
    for (int i = 0; i < 8; ++i)
    {
        pf::Layer& pin = *m_pinLayers[size_t(i)];
        const pg::Point o = markerPoint(i, pins);
        pin.setFrame(pg::Rect{o.x, o.y, kPinSize, kPinSize});
        // During a drag the other pins go away and the captured one stays.
        const bool shown = m_capturedMarker == -1 || m_capturedMarker == i;
        pin.setHidden(!shown);
        if (shown)
            pin.setNeedsDisplay();
    }
}

// Repaints without moving anything, which is enough for a change of m_markersVisible, since
// drawLayer reads it.
void ShapeSelection::invalidateAll()
{
    if (!m_mainLayer)
        return;
    m_mainLayer->setNeedsDisplay();
    m_rotationMarkerLayer->setNeedsDisplay();
    for (const pf::Ref<pf::Layer>& pin : m_pinLayers)
        pin->setNeedsDisplay();
}

bool ShapeSelection::drawLayer(pf::Layer& layer, pg::Context& c)
{
    if (&layer == m_mainLayer.get())
    {
        // The frame line is left out while a marker is captured.
        if (!m_controller || m_capturedMarker != -1)
            return true;
        const pg::Rect b = layer.bounds();
        c.save();
        c.setStrokeColor(pg::Rgba{0, 0, 1, 1});
        c.setLineWidth(1);
        // The half point puts the one-point line on whole points: drawn at 23.5, it covers 23 to
        // 24.
        c.strokeRect(pg::Rect{b.x + 24 - 0.5, b.y + 24 - 0.5, b.w - 48, b.h - 48});
        c.restore();
        return true;
    }
    // Comes after the main layer's branch, so the frame line stays during text editing while pins
    // and handle turn blank.
    if (!m_markersVisible)
        return true;
    if (&layer == m_rotationMarkerLayer.get())
    {
        // The handle's layer is not hidden while a pin is dragged; it is left empty here instead.
        if (m_capturedMarker != -1 && m_capturedMarker != kRotationMarker)
            return true;
        c.save();
        c.setStrokeColor(pg::Rgba{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
        c.setLineWidth(1);
        c.beginPath();
        c.moveTo(12.5, 12.5);
        c.lineTo(12.5, 55);
        c.strokePath();
        c.restore();
        GuiUtilities::CGContextDrawGreenSelectionMarkerHead(c, pf::Size{0, 1.5});
        return true;
    }
    GuiUtilities::CGContextDrawSelectionMarkerHead(c, pf::Size{0, 1.5}, -1);
    return true;
}

// Layers that are not a view's own animate property changes by default; the pins would then glide
// after the finger at each invalidate.
bool ShapeSelection::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    // No change of a selection layer is animated implicitly.
    action.reset();
    return true;
}
