#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"

#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "apps/presentation/gui/slideshow/SlideShowView.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfEvent.h"

SlideShowBackgroundView::~SlideShowBackgroundView()
{
    if (m_tapCountTimer)
        m_tapCountTimer->invalidate();
}

pf::Ref<SlideShowBackgroundView> SlideShowBackgroundView::initWithFrameAndViewController(const pg::Rect& frame,
                                                                                       PrezmoViewController* screen)
{
    pf::Ref<SlideShowBackgroundView> view = pf::View::create<SlideShowBackgroundView>(frame);
    view->m_viewController = screen;
    view->m_touchEnded = true;
    view->setBackgroundColor(pf::Color{0, 0, 0, 1});
    return view;
}

bool SlideShowBackgroundView::refused() const
{
    return m_slideShowController && !m_slideShowController->showAnimationDidFinished();
}

void SlideShowBackgroundView::resetTapCountTimer()
{
    if (m_tapCountTimer)
        m_tapCountTimer->invalidate();
    m_tapCountTimer.reset();
}

void SlideShowBackgroundView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (refused() || touches.empty())
        return;
    const pf::Touch& touch = *touches.front();
    if (touch.tapCount() == 1)
    {
        resetTapCountTimer();
        m_touchEnded = false;
        if (m_viewController && m_viewController->filmstripContainsPointOfView(touch.locationInView(this), *this))
        {
            pf::Weak<SlideShowBackgroundView> weak = std::static_pointer_cast<SlideShowBackgroundView>(shared_from_this());
            m_tapCountTimer = pf::Timer::scheduled(SlideShowView::singleTapTimerInterval, false, [weak](pf::Timer&) {
                if (pf::Ref<SlideShowBackgroundView> self = weak.lock())
                    self->showFilmstripByTap();
            });
        }
    }
    else if (touch.tapCount() == 2)
    {
        resetTapCountTimer();
        if (m_viewController)
            m_viewController->stopSlideShow();
    }
    pf::View::touchesBegan(touches, event);
}

void SlideShowBackgroundView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (refused())
        return;
    m_touchEnded = true;
    pf::View::touchesEnded(touches, event);
}

void SlideShowBackgroundView::showFilmstripByTap()
{
    if (m_touchEnded && m_slideShowController)
        m_slideShowController->showFilmstripAnimated(true, true);
    m_tapCountTimer.reset();
}
