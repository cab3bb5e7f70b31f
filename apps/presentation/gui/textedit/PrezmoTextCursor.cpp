/*
 * Shows the caret and the two selection markers of edited text as three sibling layers inside the
 * view's layer. Callers pass caret boxes measured from the shape's centre and not yet turned; the
 * code turns the position itself and leaves the centre to the layer's transform. Selection mode
 * swaps the caret for the markers, and a flipped flag decides which marker gets an extra half
 * turn. The draw methods set transform, geometry and visibility together, while the NoRedraw ones
 * only move a marker that was drawn before. Hit testing then works on the resulting layer frames.
 */
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kCursorPi = 3.14159265358979323846;

// The caret box's height grown by 6 and cut to whole points.
double caretLayerHeight(const pg::Rect& r)
{
    // A box 17.5 high gives trunc(23.5) = 23.
    return std::trunc(r.h + 6);
}

// Where a caret or marker layer's anchor goes: the caret box's left edge
// plus one at mid-height, turned about the shape's centre (the layer's
// transform adds the centre).
pg::Point turnedCaretPoint(const pg::Rect& r, float rotation)
{
    // The turn is about the origin, which is why r must be relative to the shape's centre.
    // Unrotated, a box at x 10, y -8 and 16 high gives (11, 0); with the centre at (100, 50) the
    // layer shows at (111, 50).
    return pf::rotation(rotation).apply(pg::Point{r.x + 1, r.y + r.h * 0.5});
}

pg::Affine centredTurn(pg::Point centre, double angle)
{
    // Turn first, then shift. In the other order the centre itself would be swung around the
    // origin.
    return pf::rotation(angle).then(pg::Affine::translation(centre.x, centre.y));
}

pg::Rect grown(const pg::Rect& r, double by)
{
    return pg::Rect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Shared by all cursors. It is read when a caret or marker is drawn, so changing it leaves layers
// already on screen as they are until their next draw.
bool g_hiddenForPictures = false;

} // namespace

void PrezmoTextCursor::setHiddenForPictures(bool hidden)
{
    g_hiddenForPictures = hidden;
}

bool PrezmoTextCursor::hiddenForPictures()
{
    return g_hiddenForPictures;
}

bool PZSelectionMarkerLayerDelegate::drawLayer(pf::Layer& layer, pg::Context& context)
{
    const pg::Rect f = layer.frame();
    GuiUtilities::CGContextDrawSelectionMarkerHead(context, pf::Size{0, -1.5}, float(layer.bounds().h > 0 ? f.h : 0));
    return true;
}

// Answers with an empty action, so a moved or resized marker jumps to its place instead of gliding
// after the finger.
bool PZSelectionMarkerLayerDelegate::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action.reset();
    return true;
}

PrezmoTextCursor::~PrezmoTextCursor()
{
    // The layers hold plain pointers to this object and its marker delegate, and the view's layer
    // tree may keep them alive longer, so the delegate is cleared before they are detached. The
    // null check covers an object that never went through initForView.
    for (pf::Ref<pf::Layer>* l : {&m_cursorLayer, &m_selectionAnchorLayer, &m_selectionCursorLayer})
        if (*l)
        {
            (*l)->setDelegate(nullptr);
            (*l)->removeFromSuperlayer();
        }
}

pf::Ref<PrezmoTextCursor> PrezmoTextCursor::initForView(pf::View& view)
{
    pf::Ref<PrezmoTextCursor> cursor = pf::make<PrezmoTextCursor>();
    const double scale = pf::Screen::main().scale();
    cursor->m_cursorLayer = pf::Layer::create();
    cursor->m_selectionAnchorLayer = pf::Layer::create();
    cursor->m_selectionCursorLayer = pf::Layer::create();
    cursor->m_cursorLayer->setDelegate(cursor.get());
    cursor->m_cursorLayer->setFrame(pg::Rect{0, 0, 0, 0});
    // The width given here lasts: later placement changes only the height and keeps the width it
    // finds. The other numbers are placeholders until the first draw.
    cursor->m_selectionAnchorLayer->setFrame(pg::Rect{78, 10, kMarkerHead, 20});
    cursor->m_selectionCursorLayer->setFrame(pg::Rect{0, 10, kMarkerHead, 20});
    for (pf::Layer* l : {cursor->m_selectionAnchorLayer.get(), cursor->m_selectionCursorLayer.get()})
    {
        l->setDelegate(&cursor->m_markerDelegate);
        // The NoRedraw setters do not ask for a display, so this is what repaints a marker when
        // its height changes.
        l->setNeedsDisplayOnBoundsChange(true);
    }
    for (pf::Layer* l :
         {cursor->m_cursorLayer.get(), cursor->m_selectionAnchorLayer.get(), cursor->m_selectionCursorLayer.get()})
    {
        l->setContentsScale(scale);
        // All three start hidden; drawing a caret or marker is what reveals it.
        l->setHidden(true);
        view.layer().addSublayer(std::static_pointer_cast<pf::Layer>(l->shared_from_this()));
    }
    return cursor;
}

pg::Rect PrezmoTextCursor::cursorFrame() const
{
    // In selection mode this is the marker of the moving end, as the caret is hidden then.
    return m_selectionMode ? m_selectionCursorLayer->frame() : m_cursorLayer->frame();
}

void PrezmoTextCursor::setSelectionModeIsInitialSelection(bool mode, bool initial)
{
    if (mode)
    {
        // Flipped markers are put back when selection mode is entered or a new selection begins. A
        // repeated call with initial false leaves them flipped, so a drag in progress keeps its
        // orientation.
        if (m_markersFlipped && (initial || !m_selectionMode))
            flipSelectionMarkersAnimated(false, false);
        // The markers are not shown here, since their places may be stale; the draw methods reveal
        // them.
        m_selectionMode = true;
        m_selectionAnchorLayer->setNeedsDisplay();
        m_selectionCursorLayer->setNeedsDisplay();
    }
    else
    {
        m_selectionMode = false;
        setMarkersVisible(false);
    }
    setCursorVisible(!mode);
}

// Releasing stores kNoMarker whatever marker is passed. Capturing the anchor toggles the flipped
// flag, so call this once per grab: a second identical call would toggle it back.
void PrezmoTextCursor::setMarkerCapturedAndMarkerForDragging(bool captured, int marker)
{
    m_markerCaptured = captured;
    m_capturedMarker = captured ? marker : kNoMarker;
    if (captured && marker == kAnchorMarker)
        flipSelectionMarkersAnimated(false, false);
}

void PrezmoTextCursor::setMarkersVisible(bool visible)
{
    // Sets the layers directly, without regard to the hidden-for-pictures flag.
    m_selectionAnchorLayer->setHidden(!visible);
    m_selectionCursorLayer->setHidden(!visible);
}

bool PrezmoTextCursor::isCursorVisible() const
{
    return !m_cursorLayer->isHidden();
}

void PrezmoTextCursor::setCursorVisible(bool visible)
{
    m_cursorLayer->setHidden(!visible);
}

void PrezmoTextCursor::enableCursorBlinking()
{
    pf::Ref<pf::BasicAnimation> blink = pf::BasicAnimation::withKeyPath("opacity");
    blink->setFromValue(pf::AnimationValue::of(1.0));
    blink->setToValue(pf::AnimationValue::of(0.0));
    blink->setDuration(kBlinkDuration);
    // The fade to zero runs back to full before repeating, so one whole blink takes twice
    // kBlinkDuration.
    blink->setAutoreverses(true);
    blink->setRepeatCount(std::numeric_limits<double>::infinity());
    blink->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseInEaseOut));
    // The fixed key makes a new blink replace the running one, and lets disableCursorBlinking find
    // it.
    m_cursorLayer->addAnimation(blink, "blinkAnimation");
}

void PrezmoTextCursor::disableCursorBlinking()
{
    m_cursorLayer->removeAnimationForKey("blinkAnimation");
}

void PrezmoTextCursor::drawCursorInRect(const pg::Rect& r, pg::Point centre, float rotation)
{
    m_cursorLayer->setTransform(centredTurn(centre, rotation));
    // The bar is painted 3 in from each edge, so width 8 leaves a bar 2 wide. For a box 20 high
    // the layer is 26 and the bar 20 again.
    m_cursorLayer->setBounds(pg::Rect{0, 0, 8, caretLayerHeight(r)});
    m_cursorLayer->setPosition(turnedCaretPoint(r, rotation));
    // Added again, so that a placed caret starts fully shown.
    enableCursorBlinking();
    m_cursorLayer->setHidden(g_hiddenForPictures);
    m_cursorLayer->setNeedsDisplay();
}

void PrezmoTextCursor::drawSelectionAnchorInRect(const pg::Rect& r, pg::Point centre, float rotation)
{
    // The anchor takes the half turn when flipped and the cursor marker when not, so the two heads
    // always point opposite ways.
    drawSelectionLayerInRect(r, *m_selectionAnchorLayer, centre, rotation, m_markersFlipped ? float(kCursorPi) : 0.0f);
}

void PrezmoTextCursor::drawSelectionCursorInRect(const pg::Rect& r, pg::Point centre, float rotation)
{
    drawSelectionLayerInRect(r, *m_selectionCursorLayer, centre, rotation, m_markersFlipped ? 0.0f : float(kCursorPi));
}

void PrezmoTextCursor::drawSelectionLayerInRect(const pg::Rect& r, pf::Layer& layer, pg::Point centre,
                                                float rotation, float layerRotation)
{
    // The half turn goes into the transform alone. The position uses just the shape's rotation, so
    // the marker spins in place around the caret's middle and its head changes ends.
    layer.setTransform(centredTurn(centre, double(rotation) + double(layerRotation)));
    setSelectionLayerInRect(r, layer, centre, rotation);
    layer.setHidden(g_hiddenForPictures);
    layer.setNeedsDisplay();
}

// Leaves transform and visibility alone and does not use the centre. A changed centre or rotation
// needs the draw method to take full effect.
void PrezmoTextCursor::setSelectionAnchorInRectNoRedraw(const pg::Rect& r, pg::Point centre, float rotation)
{
    setSelectionLayerInRect(r, *m_selectionAnchorLayer, centre, rotation);
}

void PrezmoTextCursor::setSelectionCursorInRectNoRedraw(const pg::Rect& r, pg::Point centre, float rotation)
{
    setSelectionLayerInRect(r, *m_selectionCursorLayer, centre, rotation);
}

void PrezmoTextCursor::setSelectionLayerInRect(const pg::Rect& r, pf::Layer& layer, pg::Point, float rotation)
{
    const double k = caretLayerHeight(r);
    const pg::Rect b = layer.bounds();
    layer.setBounds(pg::Rect{b.x, b.y, b.w, k + kMarkerHead});
    // Puts the anchor point at the middle of the caret part, leaving out the head. With k = 26 and
    // a head of 10, say, the layer is 36 high and the anchor is at 1 - 13/36, about 0.64, or 23
    // along: the head's 10 plus half of 26.
    layer.setAnchorPoint(pg::Point{0.5, 1.0 - 0.5 * k / (k + kMarkerHead)});
    layer.setPosition(turnedCaretPoint(r, rotation));
}

// Without animation only the flag changes, and the layers turn at their next draw.
void PrezmoTextCursor::flipSelectionMarkersAnimated(bool animated, bool clockwise)
{
    if (animated)
    {
        const double turn = clockwise ? -kCursorPi : kCursorPi;
        const struct
        {
            pf::Layer* layer;
            const char* key;
        } flips[] = {{m_selectionAnchorLayer.get(), "flipAnchorAnimation"},
                     {m_selectionCursorLayer.get(), "flipCursorAnimation"}};
        for (const auto& f : flips)
        {
            const pg::Affine from = f.layer->transform();
            // The turn is applied before the existing transform, so the marker rotates in its own
            // space and the shape's centre in the old transform is kept.
            const pg::Affine to = pf::rotation(turn).then(from);
            pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("transform");
            a->setFromValue(pf::AnimationValue::of(from));
            a->setToValue(pf::AnimationValue::of(to));
            a->setDuration(kFlipDuration);
            a->setRepeatCount(1);
            f.layer->addAnimation(a, f.key);
            // An animation does not change the layer's own value, so without this the marker would
            // snap back when the flip ends.
            f.layer->setTransform(to);
            f.layer->setNeedsDisplay();
        }
    }
    // Toggled after an animated flip too, so the next draw computes the orientation the layers
    // already have.
    m_markersFlipped = !m_markersFlipped;
}

int PrezmoTextCursor::getMarkerForPoint(pg::Point q) const
{
    if (!m_selectionMode)
        return kNoMarker;
    // The margin makes small markers easier to grab, but on a short selection the two areas can
    // overlap, hence the distance test.
    const bool inA = pf::rectContains(grown(m_selectionAnchorLayer->frame(), kMarkerHitMargin), q);
    const bool inC = pf::rectContains(grown(m_selectionCursorLayer->frame(), kMarkerHitMargin), q);
    if (inA && inC)
    {
        // Distances to where each layer's anchor shows in the view (its
        // position goes through the layer's transform, which carries the
        // shape's centre); the anchor only when strictly nearer.
        auto shown = [](const pf::Layer& l) {
            const pg::Rect b = l.bounds();
            const pg::Point a = l.anchorPoint();
            return l.affineToSuperlayer().apply(pg::Point{b.x + b.w * a.x, b.y + b.h * a.y});
        };
        // Squared distances order the same way as real ones, so no root is needed. At 25 against
        // 25 the test 25 < 24.999999 fails and the cursor marker wins.
        auto d2 = [q](pg::Point p) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); };
        // (Within rounding: the same distance.)
        return d2(shown(*m_selectionAnchorLayer)) < d2(shown(*m_selectionCursorLayer)) - 1e-6 ? kAnchorMarker
                                                                                               : kCursorMarker;
    }
    if (inA)
        return kAnchorMarker;
    if (inC)
        return kCursorMarker;
    return kNoMarker;
}

bool PrezmoTextCursor::drawLayer(pf::Layer& layer, pg::Context& context)
{
    const pg::Rect b = layer.bounds();
    context.setFillColor(pg::Rgba{0, 0, 0, 1});
    // Relies on the bounds starting at 0, 0, as drawCursorInRect sets them.
    context.fillRect(pg::Rect{3, 3, b.w - 6, b.h - 6});
    return true;
}

// Keeps the caret from sliding between positions; the blink is added explicitly and still runs.
bool PrezmoTextCursor::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action.reset();
    return true;
}
