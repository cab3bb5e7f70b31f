// The point view around a slide show: the scroll and slide views are torn
// down before it and built anew after it (the zoom back to fitted), the
// filmstrip is made read-only and moved out of sight while the show runs.
#include "apps/presentation/gui/point/PointView.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/ZoomStatusBubble.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>

using ORX::PZ_App::PzSize;

// True only once prepareSlideShowMode has dropped the scroll view. While the controller is already
// in show mode but the edit views still exist, this answers false.
bool PointView::isSlideShow() const
{
    return m_viewControllerOutlet && m_viewControllerOutlet->slideShowMode() && !m_slideScrollView;
}

void PointView::prepareSlideShowMode()
{
    if (m_filmstripView)
    {
        m_filmstripView->setReadOnlyMode(true);
        m_filmstripView->cancelDragging();
    }
    if (m_slideView)
    {
        m_slideView->finishTextEditing();
        m_slideView->teardown();
    }
    // Must run before the resets below: it reads the scroll view's frame and offset and the
    // slide's centre. It also clears m_zoomingWasOccured, which lets restoreEditModeStateIfNeeded
    // go back to the zoom saved here.
    saveEditModeState();
    // Recorded only while the edit views exist, so a repeated call during the show keeps the
    // direction from before it, which leaveSlideShowMode compares against.
    if (m_slideScrollView)
        m_landscapeBeforeShow = landscape();
    if (m_slideScrollView)
        m_slideScrollView->removeFromSuperview();
    m_slideScrollView.reset();
    m_slideView.reset();
    m_pinch.reset();
    if (m_zoomBubble)
        m_zoomBubble->removeFromSuperview();
    m_zoomBubble.reset();
    // A cool-down left pending would make handlePinchGesture ignore a new pinch, since it tests
    // this pointer for null.
    if (m_zoomDelayTimer)
        m_zoomDelayTimer->invalidate();
    m_zoomDelayTimer.reset();
    // The slide grows out of the slide area over the whole screen.
    setClipsToBounds(false);
}

void PointView::willEnterSlideShowMode()
{
    // Showing first cancels a pending hide timer and puts the strip in its regular place; the
    // second call then parks it off screen.
    showFilmstripAnimated(false);
    hideFilmstripAnimated(false, false);
}

void PointView::didEnterSlideShowMode()
{
    if (m_filmstripView)
        m_filmstripView->setBackgroundAlpha(1.0f);
}

void PointView::leaveSlideShowMode()
{
    if (m_filmstripView && m_viewControllerOutlet)
        m_filmstripView->setReadOnlyMode(!m_viewControllerOutlet->fileCanBeEdited());
    // Turned during the show: the strip is laid out for the new direction.
    if (m_filmstripView && landscape() != m_landscapeBeforeShow)
    {
        m_filmstripView->deviceOrientationChanged();
        m_filmstripView->setNeedsLayout();
    }
    showFilmstripAnimated(false);
    setClipsToBounds(true);
    if (m_filmstripView)
        m_filmstripView->setBackgroundAlpha(1.0f);
}

void PointView::leaveSlideShowAnimationFinished()
{
    if (m_viewControllerOutlet)
        m_viewControllerOutlet->becomeFirstResponder();
    // With the scroll view still there, nothing was torn down and the rebuild is skipped; the
    // reload and layout below run either way.
    if (!m_slideScrollView)
    {
        // Edit mode comes back on the background the screen gave this view.
        const pf::Color background = backgroundColor();
        enterToEditMode();
        setBackgroundColor(background);
        // The strip stays above the slide's scroll view.
        if (m_filmstripView)
            bringSubviewToFront(m_filmstripView.get());
    }
    if (m_slideView)
        m_slideView->reloadDocument(m_controller);
    if (m_slideScrollView)
        layoutScrollView();
    applySlideArea(true);
    showFilmstripAnimated(false);
    setNeedsLayout();
    redraw();
}

// Fits the slide into the scroll view's area less 15 points a side and centres it. An 800 x 600
// area at the origin leaves 770 x 570 at (15, 15); a fitted size of 760 x 570 then lands at (20,
// 15).
pg::Rect PointView::slideShowLeaveRect(const pg::Rect& r) const
{
    const pg::Rect s = calcScrollViewRect(r, true);
    const pg::Rect inset{s.x + 15, s.y + 15, std::max(0.0, s.w - 30), std::max(0.0, s.h - 30)};
    if (!m_controller)
        return inset;
    const PzSize fit = m_controller->GetActualSize(PzSize{float(inset.w), float(inset.h)});
    const double w = fit.width, h = fit.height;
    return pg::Rect{inset.x + (std::max(w, inset.w) - w) / 2, inset.y + (std::max(h, inset.h) - h) / 2, w, h};
}

void PointView::hideFilmstripAnimated(bool animated, bool withDeviceRotation, float hideDelay)
{
    if (!m_controller || !m_filmstripView)
        return;
    // Set at once, although the view itself may stay visible until the animation or the delay is
    // over.
    m_filmstripView->setFilmstripHidden(true);
    const pg::Rect b = bounds();
    // The shorter and longer sides are used instead of width and height, so the rectangle follows
    // landscape() even if the bounds have not turned yet. With sides 768 and 1024 and a strip of
    // 100, landscape gives (-100, 0, 100, 768) and portrait (0, 1024, 768, 100).
    const double m = std::min(b.w, b.h), big = std::max(b.w, b.h), s = filmstripSize();
    const pg::Rect hidden = landscape() ? pg::Rect{-s, b.y, s, m} : pg::Rect{b.x, big, m, s};
    if (m_filmstripHideTimer)
        m_filmstripHideTimer->invalidate();
    m_filmstripHideTimer.reset();
    // Held weakly, so a pending timer does not keep the point view alive.
    pf::Weak<PointView> weak = std::static_pointer_cast<PointView>(shared_from_this());
    auto later = [weak](double seconds) {
        return pf::Timer::scheduled(seconds, false, [weak](pf::Timer&) {
            if (pf::Ref<PointView> self = weak.lock())
                self->hideFilmstripTimerFired();
        });
    };
    if (animated)
    {
        m_filmstripView->setHidden(false);
        pf::Ref<FilmstripView> strip = m_filmstripView;
        pf::View::animate(0.3, [strip, hidden] { strip->setFrame(hidden); },
                          [weak, withDeviceRotation](bool) {
                              pf::Ref<PointView> self = weak.lock();
                              if (withDeviceRotation && self && self->m_controller && self->m_filmstripView)
                                  self->m_filmstripView->deviceOrientationChanged();
                          });
        // The timer, not the animation's completion, hides the strip: showFilmstripAnimated can
        // cancel it, so a strip shown again meanwhile stays visible.
        m_filmstripHideTimer = later(0.3);
        return;
    }
    if (withDeviceRotation)
        m_filmstripView->deviceOrientationChanged();
    m_filmstripView->setFrame(hidden);
    // Up to a millisecond counts as no delay and hides the strip immediately.
    if (hideDelay > 0.001f)
        m_filmstripHideTimer = later(hideDelay);
    else
        m_filmstripView->setHidden(true);
}

void PointView::hideFilmstripTimerFired()
{
    if (m_filmstripHideTimer)
        m_filmstripHideTimer->invalidate();
    m_filmstripHideTimer.reset();
    if (m_filmstripView)
        m_filmstripView->setHidden(true);
}
