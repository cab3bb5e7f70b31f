// The rich-text view's drawing through the layout facade, bringing the
// caret into view, the scroll indicators' fractions and the zoom.
#include "apps/wordprocessor/view/RichTextView.h"

#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

#include <algorithm>

namespace ORX {
namespace SC_App {

namespace {
const double kRetrySeconds = 0.1;
}

void RichTextView::drawRect(const pg::Rect&)
{
    pg::Context* context = pg::currentContext();
    if (!context)
        return;
    if (!tryLock())
    {
        // Busy: the drawing is tried again shortly.
        if (!m_drawingTimer)
            m_drawingTimer = pf::Timer::scheduled(kRetrySeconds, false, [this](pf::Timer&) {
                m_drawingTimer = nullptr;
                setNeedsDisplay();
            });
        return;
    }
    if (m_facade && m_device)
    {
        context->save();
        // The bounds: the frame grows with a transform (the magnified view).
        const pg::Rect f = bounds();
        // The view's context has y pointing down; the device turns y down
        // itself from a context whose y points up.
        context->translateCTM(0, f.h);
        context->scaleCTM(1, -1);
        m_device->setGraphicsContext(context);
        m_device->EraseBox(RTEngine::Rectangle<RTEngine::kViewSpace>(0, 0, static_cast<int>(f.w), static_cast<int>(f.h)));
        m_facade->Draw(*m_device);
        ++m_drawCount;
        context->restore();
        m_device->setGraphicsContext(nullptr);
        updateCursor();
        // A table in view wider than the view: the scroll view reaches as
        // far sideways as it does, so that it can be moved from the first
        // drag, not only after a vertical scroll has measured it. Done after
        // the drawing, outside it.
        int span = 0, focus = 0;
        m_facade->GetHScrollSpanAndFocus(span, focus);
        if (m_transparentScroll && double(span) > f.w && m_transparentScroll->contentSize().w != double(span + 4))
        {
            const pf::Weak<RichTextView> weak = self();
            pf::RunLoop::main().perform([weak, span, focus] {
                const pf::Ref<RichTextView> view = weak.lock();
                if (!view || !view->m_transparentScroll || view->m_zoomingState)
                    return;
                const pf::Size size = view->m_transparentScroll->contentSize();
                if (size.w != double(span + 4))
                {
                    view->m_transparentScroll->setContentSize(pf::Size{double(span + 4), size.h});
                    view->followHorizontalFocus(focus);
                }
            });
        }
    }
    unlock();
}

void RichTextView::setNeedsDisplayToCursor()
{
    if (!m_facade)
        return;
    if (m_setNeedsDisplayToCursorTimer)
    {
        m_setNeedsDisplayToCursorTimer->invalidate();
        m_setNeedsDisplayToCursorTimer = nullptr;
    }
    if (!tryLock())
    {
        m_setNeedsDisplayToCursorTimer = pf::Timer::scheduled(kRetrySeconds, false, [this](pf::Timer&) {
            m_setNeedsDisplayToCursorTimer = nullptr;
            setNeedsDisplayToCursor();
        });
        return;
    }
    if (!m_facade->IsCursorInView())
    {
        m_facade->ScrollToCursor();
        // The transparent scroll view follows a horizontal move.
        int span = 0, position = 0;
        m_facade->GetHScrollSpanAndFocus(span, position);
        if (position != 0 && m_transparentScroll)
        {
            m_transparentScroll->setContentOffset(pg::Point{double(position), m_transparentScroll->contentOffset().y});
            if (m_horisontalScrollIndicator)
                m_horisontalScrollIndicator->hide();
        }
    }
    unlock();
    setNeedsDisplay();
}

void RichTextView::invalidateCache()
{
    if (!m_facade)
        return;
    const int first = m_facade->FirstVisibleChar();
    m_facade->Update_FormatChangedInMainText(static_cast<unsigned>(std::max(0, first)),
                                             static_cast<unsigned>(std::max(0, first)));
}

void RichTextView::updateScrollIndicator(float& position, float& length)
{
    if (!m_facade || !m_domAdapter)
    {
        position = 0;
        length = 0.1f;
        return;
    }
    const int documentLength = std::max(1, m_domAdapter->GetDocumentLength());
    length = std::min(1.0f, std::max(0.1f, 1000.0f / static_cast<float>(documentLength)));
    length /= m_facade->GetScaleFactor();
    position = static_cast<float>(m_facade->FirstVisibleChar()) / static_cast<float>(documentLength);
    if (position + length > 1)
        position = 1 - length;
}

void RichTextView::updateHorisontalScrollIndicator(float& position, float& length)
{
    const double content = m_transparentScroll ? m_transparentScroll->contentSize().w : 0;
    if (content <= 0)
    {
        position = 0;
        length = 1.0f;
        return;
    }
    length = static_cast<float>(std::min(1.0, std::max(0.1, frame().w / content)));
    position = static_cast<float>(m_transparentScroll->contentOffset().x / content);
    if (position + length > 1)
        position = 1 - length;
}

void RichTextView::setNewFrame(const pg::Rect& frame, bool reformated)
{
    SetNewFrameRequest request(frame, reformated);
    if (m_setNewFrameTimer)
    {
        if (m_pendingFrame)
            request.mergeWithPreviousRequest(*m_pendingFrame);
        m_setNewFrameTimer->invalidate();
        m_setNewFrameTimer = nullptr;
        m_pendingFrame.reset();
    }
    doSetNewFrame(request);
}

void RichTextView::doSetNewFrame(const SetNewFrameRequest& request)
{
    if (!m_facade)
        return;
    if (!tryLock())
    {
        m_pendingFrame.reset(new SetNewFrameRequest(request));
        m_setNewFrameTimer = pf::Timer::scheduled(kRetrySeconds, false, [this](pf::Timer&) {
            std::unique_ptr<SetNewFrameRequest> pending = std::move(m_pendingFrame);
            m_setNewFrameTimer = nullptr;
            if (pending)
                doSetNewFrame(*pending);
        });
        return;
    }
    // During a pinch the frame is taken when the pinch ends.
    if (m_frameBeforeZoom)
        m_frameBeforeZoom = request.newFrame();
    else
        setFrame(request.newFrame());
    computeViewRectangle();
    m_facade->SetDrawingArea(m_viewRectangle);
    if (request.shouldUpdateDrawArea())
        m_facade->Update_DrawAreaChanged();
    if (request.shouldScroll())
        m_facade->Scroll(0, 0);
    unlock();
}

void RichTextView::rotateToRect(const pg::Rect& rect)
{
    setNewFrame(rect, true);
    setNeedsDisplay();
}

void RichTextView::scrollViewDidScroll(pf::ScrollView& v)
{
    if (!tryLock())
        return;
    if (v.isZooming() && m_zoomingView)
    {
        // The zooming view's growth since the pinch began, shown as a
        // transform of this view until the pinch ends.
        const double growth = m_zoomingView->frame().w / 25.0;
        if (!m_frameBeforeZoom)
        {
            // A pinch begins, maybe before the last one's settling step (a
            // wheel's steps come in quick pinches): that step waits for
            // this pinch's end. The view's frame is the one it has again
            // once the pinch ends.
            m_zoomingState = true;
            m_zoomRate = static_cast<float>(growth * m_initialZoomLevel);
            m_frameBeforeZoom = frame();
            if (m_afterZoomTimer)
            {
                m_afterZoomTimer->invalidate();
                m_afterZoomTimer = nullptr;
            }
        }
        m_zoomRateFloat = static_cast<float>(growth / m_zoomRate * m_initialZoomLevel);
        // Only the picture scales, from the frame's top left corner: the
        // view's own size stays what it is.
        const pg::Rect f = *m_frameBeforeZoom;
        setTransform(pg::Affine::scaling(m_zoomRateFloat, m_zoomRateFloat));
        setCenter(pg::Point{f.x + f.w * m_zoomRateFloat / 2, f.y + f.h * m_zoomRateFloat / 2});
    }
    else if (!m_zoomingState && (v.isDragging() || !v.isDecelerating()))
    {
        const pg::Point offset = v.contentOffset();
        const pg::Point delta{offset.x - m_prevTransparentOffset.x, offset.y - m_prevTransparentOffset.y};
        m_prevTransparentOffset = offset;
        scrollWithOffset(delta);
    }
    unlock();
}

void RichTextView::scrollViewDidEndDraggingWillDecelerate(pf::ScrollView&, bool decelerate)
{
    if (!decelerate)
        resetTransparentScroll();
}

void RichTextView::scrollViewDidEndDecelerating(pf::ScrollView&)
{
    if (!m_zoomingState)
        resetTransparentScroll();
}

void RichTextView::resetTransparentScroll()
{
    if (!m_transparentScroll)
        return;
    // Across, back where the document view stands: a fling's glide past
    // the lift moves the scroll view alone, and the next drag starts from
    // the tables' place, every part of them within its reach.
    double x = m_transparentScroll->contentOffset().x;
    if (m_facade && tryLock())
    {
        int span = 0, focus = 0;
        m_facade->GetHScrollSpanAndFocus(span, focus);
        if (double(span + 4) == m_transparentScroll->contentSize().w)
            x = focus;
        unlock();
    }
    m_prevTransparentOffset = pg::Point{x, m_transparentScroll->contentSize().h * 0.5};
    m_transparentScroll->setContentOffset(m_prevTransparentOffset);
    if (m_scrollIndicator)
        m_scrollIndicator->hide();
    if (m_horisontalScrollIndicator)
        m_horisontalScrollIndicator->hide();
}

void RichTextView::followHorizontalFocus(int focus)
{
    if (!m_transparentScroll)
        return;
    const pg::Point at = m_transparentScroll->contentOffset();
    if (at.x == double(focus))
        return;
    // The offset the next scroll is measured from moves first: the move
    // is no drag to follow.
    m_prevTransparentOffset.x = double(focus);
    m_transparentScroll->setContentOffset(pg::Point{double(focus), at.y});
}

void RichTextView::scrollWithOffset(pg::Point offset)
{
    if (!m_facade || !m_transparentScroll)
        return;
    const double width = frame().w;
    if (offset.x != 0)
    {
        m_facade->SetHScroll(-static_cast<int>(m_transparentScroll->contentOffset().x));
        if (m_transparentScroll->contentSize().w > width)
        {
            m_horisontalScrollIndicator->update();
            if (m_horisontalScrollIndicator->isHidden())
                m_horisontalScrollIndicator->show();
        }
        else
            m_horisontalScrollIndicator->hide();
        setNeedsDisplay();
        return;
    }
    if (offset.y == 0)
        return;
    int span = 0, focus = 0;
    m_facade->GetHScrollSpanAndFocus(span, focus);
    m_transparentScroll->setContentSize(pf::Size{double(span + 4), m_transparentScroll->contentSize().h});
    // A right-to-left table's span begins left of the view: the scroll
    // view stands where the tables stand in it, so that a drag either way
    // reaches every part of them.
    followHorizontalFocus(focus);
    const RTEngine::Point<RTEngine::kViewSpace> moved = m_facade->Scroll(0, -static_cast<int>(offset.y));
    if (moved.x != 0 || moved.y != 0)
    {
        m_scrollIndicator->update();
        if (m_scrollIndicator->isHidden())
            m_scrollIndicator->show();
        setNeedsDisplay();
    }
    if (width >= m_transparentScroll->contentSize().w)
        m_horisontalScrollIndicator->hide();
}

void RichTextView::scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView&, pf::View*, double scale)
{
    zoomAtScale(static_cast<float>(scale));
}

void RichTextView::zoomAtScale(float scale)
{
    if (m_zoomingTimer)
    {
        m_zoomingTimer->invalidate();
        m_zoomingTimer = nullptr;
    }
    if (!tryLock())
    {
        m_zoomingTimer = pf::Timer::scheduled(kRetrySeconds, false, [this, scale](pf::Timer&) {
            m_zoomingTimer = nullptr;
            zoomAtScale(scale);
        });
        return;
    }
    setTransform(pg::Affine());
    // Back in its own frame, below the bars, the text laid out there at
    // the new scale.
    if (m_frameBeforeZoom)
        setFrame(*m_frameBeforeZoom);
    m_frameBeforeZoom.reset();
    const pg::Rect f = frame();
    if (m_facade)
    {
        computeViewRectangle();
        m_facade->SetDrawingArea(m_viewRectangle);
        const int anchor =
            m_facade->XyPosToDocPos_MainTextL(RTEngine::Point<RTEngine::kViewSpace>(0, static_cast<int>(f.h / 2)));
        m_facade->SetScaleFactor(scale * m_initialZoomLevel);
        m_facade->Update_ScaleFactorChanged(static_cast<unsigned>(std::max(0, anchor)));
    }
    setNeedsDisplay();
    if (m_afterZoomTimer)
        m_afterZoomTimer->invalidate();
    m_afterZoomTimer = pf::Timer::scheduled(0.05, false, [this](pf::Timer&) {
        m_afterZoomTimer = nullptr;
        if (m_transparentScroll)
            m_transparentScroll->setContentSize(m_transparentScrollContentSize);
        resetTransparentScroll();
        m_zoomingState = false;
    });
    if (m_viewController)
        m_viewController->updateHiddenView();
    unlock();
}

float RichTextView::zoom() const
{
    return m_facade ? m_facade->GetScaleFactor() : m_zoomRate * m_initialZoomLevel;
}

void RichTextView::setZoom(float zoom)
{
    m_initialZoomLevel = zoom;
    if (m_facade)
        m_facade->SetScaleFactor(zoom);
    if (m_transparentScroll)
    {
        m_transparentScroll->setMaximumZoomScale(2.0 / (zoom / 1.3));
        m_transparentScroll->setMinimumZoomScale(0.5 / (zoom / 1.3));
    }
}

} // namespace SC_App
} // namespace ORX
