#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "platform/graphics/PgContext.h"

#include "apps/presentation/gui/point/ZoomStatusBubble.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfCoder.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

const char* const ChangeScaleFactorNotification = "ChangeScaleFactorNotification";
const char* const BeginScrollDragingNotification = "BeginScrollDragingNotification";

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PzSize;

PointView::PointView() = default;

PointView::~PointView()
{
    m_controller = nullptr;
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    if (m_zoomDelayTimer)
        m_zoomDelayTimer->invalidate();
    if (m_filmstripHideTimer)
        m_filmstripHideTimer->invalidate();
}

void PointView::initWithFrame(const pg::Rect& frame)
{
    setFrame(frame);
    m_realMaxZoomCoef = getMaxZoomScaleFactor();
    setClipsToBounds(true);
    enterToEditMode();
}

pf::Ref<SlideView> PointView::createSlideViewWithRect(const pg::Rect& r)
{
    pf::Ref<SlideView> view = pf::make<SlideView>();
    view->initWithFrame(r);
    return view;
}

void PointView::enterToEditMode()
{
    m_firstLayoutDidOccur = false;
    m_animationEnabled = true;
    const pg::Rect f = frame();
    m_slideView = createSlideViewWithRect(pg::Rect{f.w / 2, f.h / 2, 0, 0});
    m_slideView->setViewController(m_viewControllerOutlet);
    m_zoomingWasOccured = false;
    m_zoomScale = 1.0f;
    m_slideScrollView = pf::make<pf::ScrollView>();
    m_slideScrollView->setFrame(pg::Rect{0, 0, f.w, f.h});
    m_slideScrollView->setShowsHorizontalScrollIndicator(false);
    m_slideScrollView->setShowsVerticalScrollIndicator(false);
    m_slideScrollView->setBackgroundColor(pf::Color::clear());
    // Once the slide view has a touch it keeps it: a zoomed slide must not
    // pan away under a finger that drags, resizes or turns a shape.
    m_slideScrollView->setCanCancelContentTouches(false);
    m_lastScrollFrame = static_cast<pf::View&>(*m_slideScrollView).frame();
    m_zoomBubble = pf::make<ZoomStatusBubble>();
    m_zoomBubble->setHidden(true);
    addSubview(m_slideScrollView);
    m_slideScrollView->addSubview(m_slideView);
    addSubview(m_zoomBubble);
    m_slideView->setMainScrollView(m_slideScrollView.get());
    m_pinch = pf::make<pf::PinchGestureRecognizer>();
    m_pinch->addTarget(pf::Action(shared_from_this(), [](pf::Object& target, pf::Object* sender) {
        if (auto* g = dynamic_cast<pf::PinchGestureRecognizer*>(sender))
            static_cast<PointView&>(target).handlePinchGesture(*g);
    }));
    m_pinch->setCancelsTouchesInView(true);
    m_slideScrollView->addGestureRecognizer(m_pinch);
    setBackgroundColor(pf::Color::clear());
}

void PointView::setViewControllerOutlet(PrezmoViewController* screen)
{
    m_viewControllerOutlet = screen;
    if (m_slideView)
        m_slideView->setViewController(screen);
}

void PointView::viewDidLoad()
{
    createFilmstrip();
}

void PointView::reloadDocument(PrezmoViewController& screen)
{
    m_controller = screen.controller();
    if (m_slideView)
        m_slideView->reloadDocument(m_controller);
    filmstripReloadDocument();
    if (m_controller)
        m_controller->SetState(screen.fileCanBeEdited() ? PrezmoDocumentController::Editable
                                                        : PrezmoDocumentController::ViewOnly);
    // A new document is laid out afresh.
    m_firstLayoutDidOccur = false;
    applySlideArea(true);
    setNeedsLayout();
    redraw();
}

pg::Rect PointView::slideArea() const
{
    if (!m_slideView)
        return pg::Rect{};
    return m_slideView->convertRectToView(m_slideView->slideArea(), this);
}

void PointView::redraw()
{
    setNeedsDisplay();
    if (m_slideView)
        m_slideView->redraw();
}

// -- Layout ---------------------------------------------------------------------------------

bool PointView::landscape() const
{
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

pg::Rect PointView::calcScrollViewRect(const pg::Rect& r, bool forceFilmstripVisible) const
{
    double left = 0, bottom = 0;
    if (!m_filmstripHidden || forceFilmstripVisible)
        (landscape() ? left : bottom) = filmstripSize();
    return pg::Rect{left, 0, std::max(0.0, r.w - left), std::max(0.0, r.h - bottom)};
}

pg::Rect PointView::calcFilmstripRect() const
{
    const pg::Rect b = bounds();
    const double s = filmstripSize();
    if (landscape())
        return pg::Rect{b.x, b.y, s, b.h};
    return pg::Rect{b.x, b.h - s, b.w, s};
}

bool PointView::filmstripContainsPoint(pg::Point p) const
{
    const pg::Rect r = calcFilmstripRect();
    return r.w > 0 && r.h > 0 && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

pg::Rect PointView::calcSlideAreaFrame(const pg::Rect& f, double keyboardHeight) const
{
    if (!m_controller)
        return pg::Rect{};
    const PzSize fit = m_controller->GetActualSize(
        PzSize{float(std::max(0.0, f.w - kSlideMargin)), float(std::max(0.0, f.h + keyboardHeight - kSlideMargin))});
    const PzSize slide = m_controller->GetSlideSize();
    // Whole points: the slide's pixels then fall on the screen's, and its
    // height is the one a picture of that width has (rounded as ppt-render
    // rounds it).
    double w = std::floor(double(fit.width) * m_zoomScale + 1e-3);
    double h = 0;
    if (slide.width > 0 && slide.height > 0)
    {
        const double limit = std::floor(double(fit.height) * m_zoomScale + 1e-3);
        for (; w >= 1; --w)
        {
            const int64_t sw = int64_t(slide.width), sh = int64_t(slide.height);
            h = double((int64_t(w) * sh + sw / 2) / std::max<int64_t>(sw, 1));
            if (h <= limit + 1e-9)
                break;
        }
    }
    if (w < 1 || h < 1)
        return pg::Rect{};
    return pg::Rect{std::floor((std::max(f.w, w) - w) / 2), std::floor((std::max(f.h, h) - h) / 2), w, h};
}

void PointView::setSlideViewAreaRatioWithAreaFrame(const pg::Rect& r)
{
    if (!m_slideView || !m_slideScrollView)
        return;
    // The slide view spans the slide and an even margin of whole points on
    // each side, so that the slide lands on whole pixels.
    const double w = r.w + 2 * r.x, h = r.h + 2 * r.y;
    if (w <= 0 || h <= 0)
        return;
    m_slideView->setSlideAreaRatio(pf::Size{std::min(r.w / w, 1.0), std::min(r.h / h, 1.0)});
}

double PointView::layoutKeyboardHeight() const
{
    if (!m_viewControllerOutlet)
        return 0;
    return m_viewControllerOutlet->isKeyboardWillBeShown() ? m_viewControllerOutlet->futureKeyboardHeight()
                                                           : m_viewControllerOutlet->keyboardHeight();
}

void PointView::applySlideArea(bool firstLayout)
{
    if (!m_controller || !m_slideScrollView || !m_slideView)
        return;
    const pg::Rect f = static_cast<pf::View&>(*m_slideScrollView).frame();
    const pg::Rect a = calcSlideAreaFrame(f, layoutKeyboardHeight());
    if (a.w < 1 || a.h < 1)
        return;
    m_slideScrollView->setContentSize(pf::Size{std::max(f.w, a.w + 2 * a.x), std::max(f.h, a.h + 2 * a.y)});
    if (firstLayout || !m_firstLayoutDidOccur)
    {
        setSlideViewAreaRatioWithAreaFrame(a);
        m_firstLayoutDidOccur = true;
    }
    m_slideView->setSlideArea(a);
}

void PointView::layoutSubviews()
{
    if (isSlideShow())
        return;
    pf::View::layoutSubviews();
    if (m_controller && m_filmstripView && !m_filmstripHidden)
        showFilmstripAnimated(false);
    if (m_controller && m_slideScrollView)
        layoutScrollView();
}

void PointView::layoutScrollView()
{
    const pg::Rect old = static_cast<pf::View&>(*m_slideScrollView).frame();
    const pg::Rect now = calcScrollViewRect(frame());
    m_slideScrollView->setFrame(now);
    scrollViewFrameChanged(old, now);
}

void PointView::scrollViewFrameChanged(const pg::Rect& old, const pg::Rect& now)
{
    const bool same = old.x == now.x && old.y == now.y && old.w == now.w && old.h == now.h;
    m_lastScrollFrame = now;
    // A pinch under way keeps its own geometry until it ends.
    if (same || m_zoomingStarted)
        return;
    // A change that keeps the width (the keyboard shortening the view)
    // keeps the slide's size.
    if (old.w == now.w && m_slideView && m_slideView->bounds().w > 0)
    {
        redraw();
        return;
    }
    applySlideArea(false);
    redraw();
}

// -- Rotation -------------------------------------------------------------------------------

void PointView::willRotateToInterfaceOrientation()
{
    // The strip goes out of the way, animated, while the device turns (its
    // rectangles made anew at the end of the slide); the show's slide turns
    // by itself.
    hideFilmstripAnimated(true, true);
    if (isSlideShow())
        return;
    if (m_slideView)
        m_slideView->willRotateToInterfaceOrientation();
}

void PointView::didRotateFromInterfaceOrientation()
{
    if (m_filmstripView)
        m_filmstripView->setNeedsLayout();
    if (isSlideShow())
    {
        hideFilmstripAnimated(false, false);
        return;
    }
    // The strip comes back at its new place only where it may show by
    // itself: not over text being edited, nor where the screen keeps it
    // hidden.
    const bool autoHide = m_viewControllerOutlet ? m_viewControllerOutlet->enableFilmstripAutoHide() : true;
    if (m_filmstripView)
    {
        if (canShowFilmstrip() && !(m_slideView && m_slideView->textEditing()) && autoHide)
        {
            // Its rectangles for the new direction, should the turn have
            // been quicker than the strip's going.
            m_filmstripView->deviceOrientationChanged();
            showFilmstripAnimated(true);
            filmstripScrollToSelection(false);
        }
        else
            hideFilmstripAnimated(false, false);
    }
    if (m_slideScrollView)
        layoutScrollView();
    if (!m_zoomingStarted)
        applySlideArea(true);
    if (m_slideView)
        m_slideView->didRotateFromInterfaceOrientation();
}

// -- State ----------------------------------------------------------------------------------

void PointView::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeDouble("ZoomFactor", double(m_zoomScale));
    const int shape = m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeIndex() : -1;
    coder.encodeInt32("SelectedShapeIndexKey", shape);
    if (m_slideView)
        m_slideView->saveStateWithCoder(coder);
}

void PointView::loadStateWithCoder(pf::Coder& coder)
{
    if (coder.containsValueForKey("ZoomFactor"))
    {
        const double zoom = coder.decodeDouble("ZoomFactor");
        if (std::isfinite(zoom) && zoom > 0)
            setZoom(float(zoom));
    }
    if (coder.containsValueForKey("SelectedShapeIndexKey"))
    {
        const int shape = coder.decodeInt32("SelectedShapeIndexKey");
        // An index outside the slide selects nothing (the controller checks).
        if (m_controller && shape != -1)
            m_controller->SelectObjectByShapeInd(shape, false);
    }
    if (m_slideView)
        m_slideView->loadStateWithCoder(coder);
}

// -- Forwarding -----------------------------------------------------------------------------

void PointView::finishTextEditing()
{
    if (m_slideView)
        m_slideView->finishTextEditing();
}

void PointView::hideClipboardUI()
{
    if (m_slideView)
        m_slideView->hideClipboardUI();
}

void PointView::showClipboardUIIfNeeded()
{
    if (m_slideView)
        m_slideView->showClipboardUIIfNeeded();
}

void PointView::clipboardCut()
{
    if (m_slideView && m_slideView->editView())
        m_slideView->editView()->clipboardCut();
}

void PointView::clipboardCopy()
{
    if (m_slideView && m_slideView->editView())
        m_slideView->editView()->clipboardCopy();
}

void PointView::clipboardPaste()
{
    if (m_slideView && m_slideView->editView())
        m_slideView->editView()->clipboardPaste();
}

void PointView::drawBackgroundInLayer(pf::Layer& layer, pg::Context& context)
{
    // The slide view's last picture (the page and what lies beneath the
    // edited shape) placed as the loupe places the edit view's layer over
    // it: enlarged 1.5 times about the touched point.
    auto* loupe = dynamic_cast<Magnifier*>(&layer);
    if (!m_slideView || !loupe)
        return;
    const pg::Rect b = layer.bounds();
    context.setFillColor(pg::Rgba{1, 1, 1, 1});
    context.fillRect(pg::Rect{-2 * b.w, -2 * b.h, 5 * b.w, 5 * b.h});
    const pg::ImageRef& picture = m_slideView->lastPicture();
    if (!picture)
        return;
    const double w = loupe->magnifierWidth(), h = loupe->magnifierHeight(), a = loupe->magnifierRotateAngle();
    const pg::Point v = loupe->orgPointView();
    const double hx = (w * 0.5) / 1.5;
    const double hy = loupe->shouldBeMirroredByY() ? (h - 30) / 1.5 : (h - 50) / 1.5;
    context.save();
    context.scaleCTM(1.5, 1.5);
    context.translateCTM(hx * std::cos(a) - hy * std::sin(a) - v.x, hx * std::sin(a) + hy * std::cos(a) - v.y);
    // Pictures are drawn upright in the context's unflipped space: turned
    // for the view's y-down one, over the slide view's bounds (the edit
    // view's coordinates).
    const pg::Rect s = m_slideView->bounds();
    context.translateCTM(s.x, s.y + s.h);
    context.scaleCTM(1, -1);
    context.drawImage(pg::Rect{0, 0, s.w, s.h}, picture.get());
    context.restore();
}
