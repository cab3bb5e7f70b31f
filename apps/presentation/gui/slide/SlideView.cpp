/*
 * Draws the selected slide and keeps two overlay views, the edit view and the top shapes view,
 * aligned with it. A drawing pass tries the screen's work lock: when it gets it, the page and the
 * slide go through a metafile driver and the result is kept as a picture; when it doesn't, that
 * picture is shown again and a timer asks for a redraw. While a shape is selected, the slide is
 * drawn in parts: one here, another in the top shapes view, both chosen by the shape's index. The
 * slide area is a centred share of the bounds, and the overlays must be given the same area or the
 * parts won't line up.
 */
#include "apps/presentation/gui/slide/SlideView.h"

#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/textedit/PrezmoTextCursor.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfCoder.h"

#include <algorithm>
#include <atomic>
#include <memory>

// These strings name entries in saved state, so changing their text would leave positions saved
// earlier unfound on loading.
const char* const TextEditCursorPosKey = "TextEditCursorPosKey";
const char* const TextEditSelectionLengthKey = "TextEditSelectionLengtKey";
const char* const SlideIdForShapeDeletion = "slideIdForShapeDeletion";
const char* const ShapeIdForDeletion = "shapeIdForDeletion";

using ORX::PZ_App::PrezmoDocumentController;

namespace {

// Counts the drawing passes that found the work lock taken. It is atomic, so it can be read from
// another thread than the one drawing.
std::atomic<int> g_busyPasses{0};

// Takes the screen's work lock without waiting and gives it back on every
// way out; without a screen there is no lock to take (a view drawing a
// document nobody else uses).
class TryLock
{
public:
    // A null lock counts as held, so drawing without a screen goes ahead.
    explicit TryLock(pf::RecursiveLock* lock) : m_lock(lock), m_held(!lock || lock->tryLock()) {}
    ~TryLock()
    {
        // Both tests are needed: m_held is also true with no lock at all, and a lock that tryLock
        // didn't get must not be released here.
        if (m_lock && m_held)
            m_lock->unlock();
    }
    // A copy would release the same lock a second time.
    TryLock(const TryLock&) = delete;
    TryLock& operator=(const TryLock&) = delete;
    explicit operator bool() const { return m_held; }

private:
    pf::RecursiveLock* m_lock;
    bool m_held;
};

// The graphics state saved for one drawing and put back on every way out.
class SavedState
{
public:
    explicit SavedState(pg::Context& c) : m_c(c) { m_c.save(); }
    ~SavedState() { m_c.restore(); }
    // A copy would restore the context twice for one save.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    pg::Context& m_c;
};

pf::RecursiveLock* workLockOf(PrezmoViewController* screen)
{
    return screen ? &screen->workThreadLock() : nullptr;
}

// The slide's part of a layer's drawing area, whole points.
bool drawableArea(const pg::Rect& a)
{
    // Below one point the driver's size, one less than the area, would turn negative. Comparisons
    // with NaN are false, so such an area is refused too.
    return a.w >= 1 && a.h >= 1;
}

} // namespace

int SlideView::busyPasses()
{
    return g_busyPasses;
}

// The caller must already have moved the context so that the slide's corner is at 0,0; origin is
// only handed on to the driver. No lock is taken here: the callers in this file hold the work lock
// around the call. draw runs before this returns, so it may capture the caller's locals by
// reference.
void SlideView::drawSlidePicture(pg::Context& context, pg::Point origin, double width, double height,
                                 PrezmoDocumentController& controller,
                                 const std::function<void(MfGdiIDeviceDriver&)>& draw)
{
    ORX::PZ_App::PrezmoDocument* document = controller.GetDocument();
    ORX::PZEngine::Prezmo_DOM* dom = document ? document->GetDom() : nullptr;
    // Written as negated comparisons so that a NaN size is refused as well.
    if (!dom || !(width >= 1) || !(height >= 1))
        return;
    // As ppt-render maps the slide onto its bitmap: the driver's size counts
    // pixel centres, one less than the picture, and the view transform
    // stretches it back over the whole picture (y already runs down here).
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateDependentDriver(CsSize<double>(width - 1, height - 1), context));
    if (!driver)
        return;
    driver->m_drawingOrigin = origin;
    // For a width of 101 the driver is 100 wide and the scale is 101 / 100 = 1.01, which brings
    // 100 back to 101. A width of exactly 1 gives a driver of size 0, so the scale stays 1 instead
    // of dividing by zero. The transform is stored in the document's DOM and not put back, so it
    // must be set anew before each drawing.
    dom->SetViewTransform(CsMatrix2D<double>(width > 1 ? width / (width - 1) : 1.0, 0, 0,
                                             height > 1 ? height / (height - 1) : 1.0, 0, 0));
    draw(*driver);
}

SlideView::SlideView() = default;

// The overlays are shared references and may outlive this view, so their plain pointers are
// cleared before they are taken out. The text cursor is owned here: the edit view has to let go of
// it before it is destroyed.
SlideView::~SlideView()
{
    // The address of m_observer is the token both observers were registered with, so this one call
    // covers both.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_defferedDrawTimer)
        m_defferedDrawTimer->invalidate();
    if (m_editView)
    {
        m_editView->setTextCursor(nullptr);
        m_editView->setController(nullptr);
        m_editView->removeFromSuperview();
    }
    m_textCursor.reset();
    if (m_topShapesView)
    {
        m_topShapesView->setController(nullptr);
        m_topShapesView->removeFromSuperview();
    }
}

pf::Ref<ShapeEditView> SlideView::createEditViewWithFrame(const pg::Rect& frame)
{
    return pf::View::create<ShapeEditView>(frame);
}

// Must run on a view already owned by a shared pointer, since shared_from_this is used below; a
// constructor couldn't do this. The frame and the ratio are set first because slideArea() reads
// both; with a ratio of 1 the slide fills the bounds.
void SlideView::initWithFrame(const pg::Rect& frame)
{
    setFrame(frame);
    m_slideAreaRatio = pf::Size{1, 1};
    setBackgroundColor(pf::Color::clear());
    const pg::Rect a = slideArea();
    const pg::Rect inside{0, 0, frame.w, frame.h};
    m_editView = createEditViewWithFrame(inside);
    m_editView->doInit();
    m_editView->setViewController(m_viewController);
    m_editView->setSlideDrawArea(a);
    m_editView->setMainScrollView(m_mainScrollView);
    m_textCursor = PrezmoTextCursor::initForView(*m_editView);
    m_editView->setTextCursor(m_textCursor.get());
    m_topShapesView = pf::View::create<TopShapesView>(inside);
    // The top layer takes no touches: they land on the edit view.
    m_topShapesView->doInit();
    m_topShapesView->setSlideDrawArea(a);
    m_topShapesView->setViewController(m_viewController);
    // The order of adding puts the top shapes view above the edit view.
    addSubview(m_editView);
    addSubview(m_topShapesView);
    // The observers hold the view weakly, so being registered doesn't keep it alive, and a
    // notification arriving after its end does nothing.
    pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    nc.addObserver(
        ChangeSelectedSlideNotification, nullptr,
        [weak](const pf::Notification&) {
            if (pf::Ref<SlideView> self = weak.lock())
                self->selectedSlideDidChange();
        },
        &m_observer);
    nc.addObserver(
        ChangeSelectedShapeNotification, nullptr,
        [weak](const pf::Notification&) {
            if (pf::Ref<SlideView> self = weak.lock())
                self->selectedShapeDidChange();
        },
        &m_observer);
}

// May be called before initWithFrame too: the screen is stored, and the overlays get it when they
// are created.
void SlideView::setViewController(PrezmoViewController* screen)
{
    m_viewController = screen;
    if (m_editView)
        m_editView->setViewController(screen);
    if (m_topShapesView)
        m_topShapesView->setViewController(screen);
}

void SlideView::reloadDocument(PrezmoDocumentController* controller)
{
    m_controller = controller;
    if (m_editView)
        m_editView->setController(controller);
    if (m_topShapesView)
        m_topShapesView->setController(controller);
    // The layout pass is what tells a new controller the slide's area, through SetSlideViewArea.
    setNeedsLayout();
    redraw();
}

void SlideView::teardown()
{
    if (m_editView)
    {
        // Text editing is ended first, while the edit view still has its controller and screen.
        m_editView->finishTextEditing(false);
        m_editView->setViewController(nullptr);
        m_editView->setController(nullptr);
    }
}

// -- Geometry -------------------------------------------------------------------------------

pg::Rect SlideView::slideArea() const
{
    // The result is in this view's own coordinates. Bounds of 400 x 300 with a ratio of 0.5 both
    // ways give a slide of 200 x 150 at 100,75.
    const pg::Rect b = bounds();
    const double rw = m_slideAreaRatio.w, rh = m_slideAreaRatio.h;
    return pg::Rect{(b.w - b.w * rw) * 0.5, (b.h - b.h * rh) * 0.5, b.w * rw, b.h * rh};
}

// The inverse of slideArea(): finds the frame, in the superview's coordinates, whose centred share
// is r. With a ratio of 0.5, r of 200 x 150 at 100,75 gives a frame of 400 x 300 at 0,0. A ratio
// that isn't positive counts as 1 here, to avoid dividing by zero.
void SlideView::setSlideArea(const pg::Rect& r)
{
    const double rw = m_slideAreaRatio.w > 0 ? m_slideAreaRatio.w : 1;
    const double rh = m_slideAreaRatio.h > 0 ? m_slideAreaRatio.h : 1;
    const double w = r.w / rw, h = r.h / rh;
    setFrame(pg::Rect{r.x + r.w / 2 - w * 0.5, r.y + r.h / 2 - h * 0.5, w, h});
    layoutSubviews();
    redraw();
}

// Changes how much of the view the slide takes without moving the slide in the superview: the
// frame grows or shrinks around it. A slide 200 wide at x 100 gets a frame 400 wide at x 0 for a
// ratio of 0.5, and one 200 wide at x 100 for a ratio of 1.
void SlideView::setSlideAreaRatio(pf::Size k)
{
    if (!(k.w > 0) || !(k.h > 0))
        return;
    // Must be measured before the frame and the ratio change, because slideArea() depends on both.
    const pg::Rect a = convertRectToView(slideArea(), superview());
    const double w = a.w / k.w, h = a.h / k.h;
    setFrame(pg::Rect{a.x + a.w / 2 - w * 0.5, a.y + a.h / 2 - h * 0.5, w, h});
    m_slideAreaRatio = k;
    const pg::Rect area = slideArea();
    if (m_editView)
        m_editView->setSlideDrawArea(area);
    if (m_topShapesView)
        m_topShapesView->setSlideDrawArea(area);
}

void SlideView::layoutSubviews()
{
    const pg::Rect a = slideArea();
    if (m_controller)
        m_controller->SetSlideViewArea(ORX::PZ_App::PzRect{float(a.x), float(a.y), float(a.w), float(a.h)});
    const pg::Rect b = bounds();
    // While a shape is being edited the edit view keeps its frame and area, so its coordinates
    // don't shift in the middle of a gesture. The top shapes view is always updated.
    if (m_editView && !shapeEditing())
    {
        m_editView->setFrame(b);
        m_editView->setSlideDrawArea(a);
    }
    if (m_topShapesView)
    {
        m_topShapesView->setFrame(b);
        m_topShapesView->setSlideDrawArea(a);
    }
}

pg::Point SlideView::getScreenCenter() const
{
    if (!m_mainScrollView)
    {
        const pg::Rect a = slideArea();
        return pg::Point{a.x + a.w / 2, a.y + a.h / 2};
    }
    const pg::Rect f = static_cast<pf::View*>(m_mainScrollView)->frame();
    const pg::Point offset = m_mainScrollView->contentOffset();
    // Half the scroll view's frame plus its offset is the middle of what is visible, in the scroll
    // view's coordinates: 320 wide and scrolled by 100 gives x 260. It is then converted to this
    // view's coordinates.
    const pg::Point p = convertPointFromView(pg::Point{f.w / 2 + offset.x, f.h / 2 + offset.y}, m_mainScrollView);
    return p;
}

// -- Drawing --------------------------------------------------------------------------------

void SlideView::redraw()
{
    setNeedsDisplay();
    if (m_topShapesView)
        m_topShapesView->setNeedsDisplay();
    // The edit view also when no shape is selected any more: it then draws
    // nothing, instead of keeping the shape it showed last.
    if (m_editView)
        m_editView->setNeedsDisplay();
}

void SlideView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!m_controller || !c)
        return;
    // Tried, not waited for: waiting would stall the drawing for as long as the lock's owner
    // works.
    TryLock held(workLockOf(m_viewController));
    if (!held)
    {
        ++g_busyPasses;
        // The previous picture stays up, and one redraw is asked for (a
        // second busy pass before it asks for none).
        if (!m_defferedDrawTimer)
        {
            pf::Weak<SlideView> weak = std::static_pointer_cast<SlideView>(shared_from_this());
            m_defferedDrawTimer = pf::Timer::scheduled(kDeferredDrawInterval, false, [weak](pf::Timer&) {
                if (pf::Ref<SlideView> self = weak.lock())
                    self->drawRectTimerFired();
            });
        }
        if (m_lastPicture)
        {
            // Pictures are drawn upright in the context's unflipped space:
            // turned back for this y-down one.
            SavedState state(*c);
            const pg::Rect b = bounds();
            // Moves the origin to the bottom edge and then turns y round: in a view 300 high the
            // picture's y 0 lands at 300 and its y 300 at 0.
            c->translateCTM(b.x, b.y + b.h);
            c->scaleCTM(1, -1);
            c->drawImage(pg::Rect{0, 0, b.w, b.h}, m_lastPicture.get());
        }
        return;
    }
    {
        SavedState state(*c);
        const int slide = m_controller->GetSelectedSlideIndex();
        const pg::Rect a = slideArea();
        if (slide != -1 && m_controller->GetSlidesCount() > 0 && drawableArea(a))
        {
            c->translateCTM(a.x, a.y);
            {
                // The page and its shadow.
                SavedState page(*c);
                // The shadow is set in a saved state of its own; left on, it would also apply to
                // the slide's content drawn afterwards.
                c->setShadow(pg::Point{m_slideShadowSize.w, m_slideShadowSize.h}, 5, pg::Rgba{0, 0, 0, 0.25});
                c->setFillColor(pg::Rgba{1, 1, 1, 1});
                c->fillRect(pg::Rect{0, 0, a.w, a.h});
            }
            // During a rotation both overlays are hidden, so the whole slide is drawn here even
            // with a shape selected.
            const bool part = m_controller->IsShapeSelected() && !m_rotationInProgress;
            PrezmoDocumentController& controller = *m_controller;
            drawSlidePicture(*c, pg::Point{a.x, a.y}, a.w, a.h, controller, [&](MfGdiIDeviceDriver& driver) {
                if (part)
                    controller.GetDocSlidePart(slide, driver, true, unsigned(controller.GetSelectedShapeIndex()),
                                               true);
                else
                    controller.GetDocSlide(slide, driver, true);
            });
        }
    }
    // Drawing still pending has to reach the context before the snapshot. With a shape selected
    // the kept picture holds only this view's part; the overlays aren't in it.
    c->flush();
    m_lastPicture = c->snapshot();
}

void SlideView::drawRectTimerFired()
{
    // The reference marks a retry as pending. Unless it is cleared, a further busy pass would
    // schedule no new one.
    m_defferedDrawTimer.reset();
    redraw();
}

void SlideView::selectedSlideDidChange()
{
    finishTextEditing();
    redraw();
}

void SlideView::selectedShapeDidChange()
{
    finishTextEditing();
    redraw();
}

// -- Rotation -------------------------------------------------------------------------------

void SlideView::willRotateToInterfaceOrientation()
{
    // A gesture under way is recorded, and later moves of its touch are
    // ignored until it ends.
    if (shapeEditing())
        m_ignoreTouchesMovedBeforeCancel = true;
    // Comes after the shapeEditing() test above, which has to see the gesture before it is ended
    // here.
    finishShapeEditingAndShowSelection(false);
    // Makes drawRect draw the whole slide while the overlays are hidden;
    // didRotateFromInterfaceOrientation clears it before asking for the next redraw.
    m_rotationInProgress = true;
    if (m_editView)
        m_editView->setHidden(true);
    if (m_topShapesView)
        m_topShapesView->setHidden(true);
    redraw();
}

void SlideView::didRotateFromInterfaceOrientation()
{
    m_rotationInProgress = false;
    const pg::Rect b = bounds(), a = slideArea();
    for (pf::View* v : {static_cast<pf::View*>(m_editView.get()), static_cast<pf::View*>(m_topShapesView.get())})
        if (v)
        {
            // The overlays are fitted to the new bounds before they are shown again.
            v->setFrame(b);
            v->setHidden(false);
        }
    if (m_editView)
        m_editView->setSlideDrawArea(a);
    if (m_topShapesView)
        m_topShapesView->setSlideDrawArea(a);
    redraw();
}

// -- State ----------------------------------------------------------------------------------

void SlideView::saveStateWithCoder(pf::Coder& coder)
{
    // The caret and the selection's length while text is edited, -1 and -1
    // otherwise.
    int pos = -1, length = -1;
    if (textEditing())
    {
        const ShapeTextRange r = m_editView->currentTextSelection();
        pos = r.location;
        length = r.length;
    }
    // Both entries are written even when no text is edited; loading takes the negative position as
    // nothing to restore.
    coder.encodeInt32(TextEditCursorPosKey, pos);
    coder.encodeInt32(TextEditSelectionLengthKey, length);
}

// The controller must be set and the shape selected before this is called, otherwise the stored
// position is dropped.
void SlideView::loadStateWithCoder(pf::Coder& coder)
{
    if (!coder.containsValueForKey(TextEditCursorPosKey) || !coder.containsValueForKey(TextEditSelectionLengthKey))
        return;
    int pos = coder.decodeInt32(TextEditCursorPosKey);
    int length = coder.decodeInt32(TextEditSelectionLengthKey);
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (pos < 0 || !m_editView || !shape || !shape->IsStyledTextable())
        return;
    // A stored selection past the text (the archive is outside data) is
    // cut to it.
    const int n = std::max(0, shape->GetTextLength());
    // The position is cut first, so n - pos can't be negative. With 10 characters, a stored
    // position 8 and length 5 become 8 and 2; position 15 becomes 10 with length 0, a caret at the
    // end. A negative length becomes 0.
    pos = std::min(pos, n);
    length = std::max(0, std::min(length, n - pos));
    // Length 0 gives a caret only.
    if (length > 0)
        m_editView->startTextEditingInRange(ShapeTextRange{pos, length});
    else
        m_editView->startTextEditingInPos(pos);
}

void SlideView::startTextEditingInRange(ShapeTextRange range)
{
    if (m_controller && m_controller->IsShapeSelected() && m_editView)
        m_editView->startTextEditingInRange(range);
}

void SlideView::startTextEditingInPosWithoutKeyboard(int position, bool withoutKeyboard)
{
    if (m_controller && m_controller->IsShapeSelected() && m_editView)
        m_editView->startTextEditingInPosWithoutKeyboard(position, withoutKeyboard);
}

void SlideView::toggleKeyboard()
{
    if (!m_editView)
        return;
    // Hiding works by this view taking over as first responder, which takes that role from the
    // edit view.
    if (m_editView->isFirstResponder())
        becomeFirstResponder();
    else
        m_editView->becomeFirstResponder();
}

// -- The two layers -------------------------------------------------------------------------

namespace {

// Draws a part of the selected slide into a layer over the slide view's
// bounds, under the screen's work lock tried without waiting (nothing
// drawn while it is busy: the slide view's retry redraws the layers).
void drawLayerPart(PrezmoDocumentController* controller, PrezmoViewController* screen, const pg::Rect& area,
                   const std::function<void(PrezmoDocumentController&, int, MfGdiIDeviceDriver&)>& draw)
{
    pg::Context* c = pg::currentContext();
    // With no shape selected the layer stays empty, as the slide view then draws the whole slide
    // itself.
    if (!controller || !c || !controller->IsShapeSelected() || !drawableArea(area))
        return;
    TryLock held(workLockOf(screen));
    if (!held)
        return;
    const int slide = controller->GetSelectedSlideIndex();
    if (slide < 0 || controller->GetSlidesCount() == 0)
        return;
    // The state is saved only once the lock is held and a slide is known, and it is restored
    // before the lock is released, since locals are destroyed in reverse order.
    SavedState state(*c);
    c->translateCTM(area.x, area.y);
    SlideView::drawSlidePicture(*c, pg::Point{area.x, area.y}, area.w, area.h, *controller,
                                [&](MfGdiIDeviceDriver& driver) { draw(*controller, slide, driver); });
}

} // namespace

void TopShapesView::drawRect(const pg::Rect&)
{
    drawLayerPart(m_controller, m_viewController, m_slideDrawArea,
                  [](PrezmoDocumentController& controller, int slide, MfGdiIDeviceDriver& driver) {
                      // Passes the same shape index as the slide view but false as the last
                      // argument, where the slide view passes true: that flag tells the two parts
                      // apart, so the calls have to be changed together.
                      controller.GetDocSlidePart(slide, driver, true, unsigned(controller.GetSelectedShapeIndex()),
                                                 false);
                  });
}
