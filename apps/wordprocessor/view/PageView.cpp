#include "apps/wordprocessor/view/PageView.h"

#include "apps/wordprocessor/view/FakeCursor.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

namespace ORX {
namespace SC_App {

PageView::PageView() = default;

PageView::~PageView()
{
    if (m_retry)
        m_retry->invalidate();
    m_adapter.reset();
    m_cursor.reset();
    m_device.reset();
}

void PageView::createRTEAdapter(RTEngine::SC_DomAdapter& adapter,
                                const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& fonts)
{
    ORX::Smart_ptr<RTEngine::ZV_iTwipsPixelsMapper> mapper(new RTEngine::ZV_iPhoneTwipsPixelsMapper(1.0f));
    const pg::Rect f = frame();
    // The rectangle orders its corners itself.
    const RTEngine::Rectangle<RTEngine::kViewSpace> area(0, 0, static_cast<int>(f.w), static_cast<int>(f.h));
    m_adapter.reset(new RTEngine::ZV_RichTextViewSCAdapter(adapter, mapper, fonts, area));
    m_adapter->SetPrintLayoutMode(true);
    m_adapter->SetDrawingArea(area);
    m_cursor.reset(new FakeCursor());
    m_device.reset(new RTEngine::ZV_iPhoneDevice(nullptr, m_cursor.get(), fonts));
    m_adapter->SetScaleFactor(kPageScale);
    m_adapter->Update_ReformatAll();
}

void PageView::drawRect(const pg::Rect&)
{
    pg::Context* context = pg::currentContext();
    if (!context || !m_adapter || !m_device)
        return;
    if (m_lock && !m_lock->tryLock())
    {
        if (!m_retry)
            m_retry = pf::Timer::scheduled(0.1, false, [this](pf::Timer&) {
                m_retry = nullptr;
                setNeedsDisplay();
            });
        return;
    }
    const pg::Rect f = frame();
    context->save();
    // The view's context has y pointing down; the device turns y down
    // itself from a context whose y points up.
    context->translateCTM(0, f.h);
    context->scaleCTM(1, -1);
    m_device->setGraphicsContext(context);
    m_adapter->Draw(*m_device);
    m_device->setGraphicsContext(nullptr);
    context->restore();
    ++m_drawCount;
    if (m_lock)
        m_lock->unlock();
    context->save();
    context->setFillColor(pg::Rgba{1, 0, 0, 1});
    context->beginPath();
    context->addRect(pg::Rect{0, 0, f.w, f.h});
    context->addRect(pg::Rect{2, 2, f.w - 4, f.h - 4});
    context->drawPath(pg::DrawMode::EoFill);
    context->restore();
}

} // namespace SC_App
} // namespace ORX
