#pragma once
// The print preview's screen, presented modally by the word-processor
// screen: a navigation bar with a Done button that dismisses it, over the
// page view made from the rich-text view's document adapter and font
// factory (shared references: the preview must not outlive them).
#include "foundation/engine/Smart_ptr.h"
#include "platform/controllers/PfViewController.h"

namespace pf {
class NavigationBar;
class RecursiveLock;
} // namespace pf

namespace ORX {
namespace RTEngine {
class SC_DomAdapter;
class ZV_iPhoneFontFactory;
} // namespace RTEngine
namespace SC_App {

class PageView;

class PageViewController : public pf::ViewController
{
public:
    PageViewController(RTEngine::SC_DomAdapter& adapter, const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& fonts,
                       pf::RecursiveLock* workThreadLock);
    const char* className() const override { return "PageViewController"; }
    void loadView() override;
    // Lays the pages out, then asks for a drawing.
    void viewDidLoad() override;
    PageView* pageView() const { return m_pageView.get(); }
    pf::NavigationBar* navigationBar() const { return m_navigationBar.get(); }
    // What the Done button does.
    void done();

private:
    RTEngine::SC_DomAdapter& m_adapter;
    const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& m_fonts;
    pf::RecursiveLock* m_lock;
    pf::Ref<PageView> m_pageView;
    pf::Ref<pf::NavigationBar> m_navigationBar;
};

} // namespace SC_App
} // namespace ORX
