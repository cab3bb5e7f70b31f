/*
 * Builds the bar and page view in loadView, then lays the document out in viewDidLoad, which needs
 * the page view already made and framed. The font factory is held as a reference to the caller's
 * smart pointer, so that pointer itself must stay alive. Done closes the screen through its
 * presenter.
 */
#include "apps/wordprocessor/view/PageViewController.h"

#include "apps/wordprocessor/view/PageView.h"
#include "platform/controls/PfBars.h"
#include "platform/ui/PfWindow.h"

namespace ORX {
namespace SC_App {

PageViewController::PageViewController(RTEngine::SC_DomAdapter& adapter,
                                       const ORX::Smart_ptr<RTEngine::ZV_iPhoneFontFactory>& fonts,
                                       pf::RecursiveLock* workThreadLock)
    : m_adapter(adapter), m_fonts(fonts), m_lock(workThreadLock)
{
}

void PageViewController::loadView()
{
    pf::ViewController::loadView();
    pf::View& root = view();
    const pg::Rect bounds = root.bounds();
    const double bar = pf::NavigationBar::kHeight;
    m_navigationBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, bounds.w, bar});
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(u"Preview");
    // The controller must already be owned by a shared pointer here, or shared_from_this fails.
    const pf::Ref<pf::Object> self = shared_from_this();
    item->setRightBarButtonItem(pf::make<pf::BarButtonItem>(
        pf::BarButtonItem::SystemItem::Done, self,
        [](pf::Object& target, pf::BarButtonItem&) { static_cast<PageViewController&>(target).done(); }));
    m_navigationBar->pushNavigationItem(item);
    root.addSubview(m_navigationBar);
    // With bounds 320 by 460 and a bar 44 high, this gives (0, 44, 320, 416).
    m_pageView = pf::View::create<PageView>(pg::Rect{0, bar, bounds.w, bounds.h - bar});
    m_pageView->setWorkThreadLock(m_lock);
    root.addSubview(m_pageView);
}

void PageViewController::viewDidLoad()
{
    // The layout takes its size from the page view's frame, and drawRect draws nothing until this
    // adapter exists.
    m_pageView->createRTEAdapter(m_adapter, m_fonts);
    m_pageView->setNeedsDisplay();
    pf::ViewController::viewDidLoad();
}

void PageViewController::done()
{
    if (pf::ViewController* presenter = presentingViewController())
        presenter->dismissModalViewController(true);
}

} // namespace SC_App
} // namespace ORX
