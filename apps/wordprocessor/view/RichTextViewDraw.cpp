// The rich-text view's drawing through the layout facade, bringing the
// caret into view, the scroll indicators' fractions and the zoom.
#include "apps/wordprocessor/view/RichTextView.h"

#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "platform/graphics/PgContext.h"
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
        const pg::Rect f = frame();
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
        m_facade->ScrollToCursor();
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
    // Without the transparent scroll view the content is the view's width.
    position = 0;
    length = 1.0f;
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

float RichTextView::zoom() const
{
    return m_facade ? m_facade->GetScaleFactor() : m_zoomRate * m_initialZoomLevel;
}

void RichTextView::setZoom(float zoom)
{
    m_initialZoomLevel = zoom;
    if (m_facade)
        m_facade->SetScaleFactor(zoom);
}

} // namespace SC_App
} // namespace ORX
