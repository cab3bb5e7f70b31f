#include "apps/wordprocessor/view/PageView.h"

#include "apps/wordprocessor/view/FakeCursor.h"
#include "engines/richtext/DocumentView.h"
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

float PageView::drawingShrink() const
{
    return m_adapter ? kPageScale * m_adapter->documentView().pageGraphics().pageViewFactor : 1.0f;
}

void PageView::createRTEAdapter(RTEngine::SC_DomAdapter& adapter,
                                const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>&)
{
    // The pages are laid out at one pixel per 20 twips, as the headless
    // paginator lays them out, and shrunk when drawn. Laying them out at the
    // preview's own small scale would measure every font at a pixel size
    // rounded down by up to a fifth, and the pages would break elsewhere
    // than on paper. The fonts come from a factory over the same mapper: a
    // font's pixel size follows its factory's mapper, and the rich-text
    // view's factory (at that view's zoom) would make every line several
    // times too wide and too tall here.
    ORX::Smart_ptr<RTEngine::ZV_iTwipsPixelsMapper> mapper(new RTEngine::ZV_iPhoneTwipsPixelsMapper(1.0f));
    ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory> fonts(new RTEngine::ZV_iPhoneFontFactory(mapper));
    const pg::Rect f = frame();
    RTEngine::Rectangle<RTEngine::kViewSpace> area(0, 0, static_cast<int>(f.w), static_cast<int>(f.h));
    m_adapter.reset(new RTEngine::ZV_RichTextViewSCAdapter(adapter, mapper, fonts, area));
    m_adapter->SetPrintLayoutMode(true);
    // The drawing area in the layout's pixels: the view's frame before the
    // shrink. The rectangle orders its corners itself.
    const float shrink = drawingShrink();
    area = RTEngine::Rectangle<RTEngine::kViewSpace>(0, 0, static_cast<int>(f.w / shrink),
                                                     static_cast<int>(f.h / shrink));
    m_adapter->SetDrawingArea(area);
    m_cursor.reset(new FakeCursor());
    m_device.reset(new RTEngine::ZV_iPhoneDevice(nullptr, m_cursor.get(), fonts));
    // Page layout multiplies the scale by the page view factor: this keeps
    // the mapper at 1.
    m_adapter->SetScaleFactor(1.0f / m_adapter->documentView().pageGraphics().pageViewFactor);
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
    // The layout's pixels shrunk to the preview's scale. The device turns y
    // down itself from a context whose y points up over the context's
    // height, so y is turned up over that same height here.
    const float shrink = drawingShrink();
    context->scaleCTM(shrink, shrink);
    context->translateCTM(0, context->height());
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
