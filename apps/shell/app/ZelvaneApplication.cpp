/*
 * Turns the platform's touch events into a return to the navigation's root, a notification of
 * touch moves and a delayed notification of single taps. install() hooks sendEvent() into the
 * application; sendEvent() sorts events by the tap count of one touch and may start a timer, which
 * ends in sendSingleTap(). The timer and the last phase seen carry state from one event to the
 * next, and uninstall() removes the hook and any pending tap.
 */
#include "apps/shell/app/ZelvaneApplication.h"

#include "apps/shell/app/ShellLog.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfView.h"

const char* const kTouchesMovedNotification = "TouchesMovedNotification";
const char* const kSingleTapTouchNotification = "SingleTapNotification";

ZelvaneApplication::~ZelvaneApplication()
{
    if (m_singleTapReceivedTimer)
        m_singleTapReceivedTimer->invalidate();
}

void ZelvaneApplication::install(std::function<void()> navigateToRoot)
{
    m_navigateToRoot = std::move(navigateToRoot);
    // The hook holds only a weak pointer, so it does not keep this object alive and does nothing
    // once it is gone. shared_from_this() needs the object to be owned by a Ref already.
    pf::Weak<ZelvaneApplication> weak = std::static_pointer_cast<ZelvaneApplication>(shared_from_this());
    pf::Application::shared().setSentTouchesHook([weak](const std::vector<pf::Ref<pf::Touch>>& touches) {
        if (auto self = weak.lock())
            self->sendEvent(touches);
    });
}

void ZelvaneApplication::uninstall()
{
    pf::Application::shared().setSentTouchesHook(nullptr);
    if (m_singleTapReceivedTimer)
        m_singleTapReceivedTimer->invalidate();
    m_singleTapReceivedTimer.reset();
}

void ZelvaneApplication::sendEvent(const std::vector<pf::Ref<pf::Touch>>& touches)
{
    if (touches.empty())
        return;
    // Any one touch of the event.
    const pf::Ref<pf::Touch>& touch = touches.front();
    pf::View* view = touch->view();
    if (touch->tapCount() == 2)
    {
        // The first tap's timer is still waiting here if the second came in time; stopping it
        // keeps a double tap from being published as a single one too.
        if (m_singleTapReceivedTimer)
            m_singleTapReceivedTimer->invalidate();
        m_singleTapReceivedTimer.reset();
        if (view && dynamic_cast<pf::NavigationBar*>(view))
        {
            if (++m_navBarEvents == 2)
            {
                m_navBarEvents = 0;
                ShellLog::line("touch: double tap on the navigation bar");
                if (m_navigateToRoot)
                    m_navigateToRoot();
            }
        }
    }
    else if (touch->tapCount() == 1)
    {
        const int phase = int(touch->phase());
        if (touch->phase() == pf::Touch::Phase::Moved)
            pf::NotificationCenter::defaultCenter().post(kTouchesMovedNotification, view);
        else if (touch->phase() == pf::Touch::Phase::Ended && m_prevTouchPhase == int(pf::Touch::Phase::Began) && view)
        {
            // A strong reference, so the view still exists when the timer fires 0.2 s later.
            pf::Ref<pf::View> tapped = std::static_pointer_cast<pf::View>(view->shared_from_this());
            pf::Weak<ZelvaneApplication> weak = std::static_pointer_cast<ZelvaneApplication>(shared_from_this());
            if (m_singleTapReceivedTimer)
                m_singleTapReceivedTimer->invalidate();
            m_singleTapReceivedTimer = pf::Timer::scheduled(kSingleTapDelay, false, [weak, tapped](pf::Timer&) {
                if (auto self = weak.lock())
                    self->sendSingleTap(tapped);
            });
        }
        // Began then Ended starts the timer above; after Began, Moved the stored phase is Moved,
        // so Ended starts none.
        m_prevTouchPhase = phase;
    }
}

void ZelvaneApplication::sendSingleTap(const pf::Ref<pf::View>& view)
{
    m_singleTapReceivedTimer.reset();
    ShellLog::line(std::string("touch: single tap on ") + view->className());
    pf::NotificationCenter::defaultCenter().post(kSingleTapTouchNotification, view.get());
}
