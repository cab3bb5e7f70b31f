#pragma once
// The word processor's print preview: the open document laid out in pages
// (where paper breaks them: at one pixel per 20 twips) through a view
// adapter, device and font factory of its own, over the rich-text view's
// document adapter (which must outlive it), drawn at scale 0.7 and framed
// by a red border 2 points wide. The rich-text view's font factory is taken
// but not used: its fonts are sized for that view's zoom. It draws only while the
// screen's work-thread lock is free, else it tries again after 0.1 s.
#include "foundation/engine/Smart_ptr.h"
#include "platform/ui/PfView.h"

#include <memory>

namespace pf {
class RecursiveLock;
class Timer;
} // namespace pf

namespace ORX {
namespace RTEngine {
class SC_DomAdapter;
class ZV_iPhoneDevice;
class ZV_iPhoneFontFactory;
class ZV_RichTextViewSCAdapter;
} // namespace RTEngine
namespace SC_App {

class FakeCursor;

class PageView : public pf::View
{
public:
    static constexpr float kPageScale = 0.7f;

    PageView();
    ~PageView() override;
    const char* className() const override { return "PageView"; }

    // The lock the drawing tries (not owned; none: drawing never waits).
    void setWorkThreadLock(pf::RecursiveLock* lock) { m_lock = lock; }
    // Lays the document out in pages over the view's frame.
    void createRTEAdapter(RTEngine::SC_DomAdapter& adapter,
                          const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& fonts);
    RTEngine::ZV_RichTextViewSCAdapter* adapter() const { return m_adapter.get(); }
    // Points of the view per pixel of the layout: the scale 0.7 of page
    // layout, whose pixels are half those of the normal layout (1 before
    // the adapter exists).
    float drawingShrink() const;
    // Nothing at all before the adapter exists.
    void drawRect(const pg::Rect& r) override;
    int drawCount() const { return m_drawCount; }

private:
    std::unique_ptr<RTEngine::ZV_RichTextViewSCAdapter> m_adapter;
    std::unique_ptr<FakeCursor> m_cursor;
    std::unique_ptr<RTEngine::ZV_iPhoneDevice> m_device;
    pf::RecursiveLock* m_lock = nullptr;
    pf::Ref<pf::Timer> m_retry;
    int m_drawCount = 0;
};

} // namespace SC_App
} // namespace ORX
