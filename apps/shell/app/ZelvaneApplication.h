#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/PfObject.h"

namespace pf {
class Timer;
class Touch;
class View;
} // namespace pf

extern const char* const kTouchesMovedNotification;   // "TouchesMovedNotification"
extern const char* const kSingleTapTouchNotification; // "SingleTapNotification"

// What the suite adds to the platform's delivery of touches, after it: a
// double tap on a navigation bar returns the navigation to its root (two
// double-tap events make one double tap), touch moves are published, and a
// single tap is published 0.2 s after it ended unless a second tap came.
// Installed on the application by the launch; main thread.
class ZelvaneApplication : public pf::Object
{
public:
    static constexpr double kSingleTapDelay = 0.2;
    // Installs the hook on the platform's application (replacing any other)
    // with the action of a double tap on a navigation bar.
    void install(std::function<void()> navigateToRoot);
    void uninstall();
    ~ZelvaneApplication() override;

    void sendEvent(const std::vector<pf::Ref<pf::Touch>>& touches);
    void sendSingleTap(const pf::Ref<pf::View>& view);
    int numberOfNavBarTouchEventsSeen() const { return m_navBarEvents; }

private:
    int m_navBarEvents = 0;
    pf::Ref<pf::Timer> m_singleTapReceivedTimer;
    int m_prevTouchPhase = 0; // began
    std::function<void()> m_navigateToRoot;
};

// The hook through which framework code reports a non-zero platform status
// (status, source file, line); it does nothing.
namespace OSStatusErrorReporting {
inline void reportOSStatusToConsole(int32_t status, const char* file, int line)
{
    (void)status, (void)file, (void)line;
}
} // namespace OSStatusErrorReporting
