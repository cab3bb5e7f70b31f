#include "apps/presentation/gui/slideshow/ExternalMonitor.h"

#include "platform/ui/PfWindow.h"

#include <cmath>

int32_t ExternalMonitor::totalAvailable()
{
    return int32_t(pf::Screen::screens().size());
}

bool ExternalMonitor::isAvailable()
{
    return totalAvailable() > 1;
}

bool ExternalMonitor::isAvailable(uint32_t index)
{
    return int64_t(index) < int64_t(totalAvailable());
}

int ExternalMonitor::bestModeIndex(const std::vector<pf::ScreenMode>& modes, float aspectRatio)
{
    if (modes.empty())
        return -1;
    auto distance = [aspectRatio](const pf::ScreenMode& m) {
        return std::fabs(double(aspectRatio) - (m.size.h > 0 ? m.size.w / m.size.h : 0.0));
    };
    size_t best = 0;
    for (size_t i = 1; i < modes.size(); ++i)
    {
        const pf::ScreenMode& m = modes[i];
        const pf::ScreenMode& b = modes[best];
        if (m.size.w > b.size.w && m.size.h > b.size.h)
            best = i;
        else if (distance(m) < distance(b))
            best = i;
    }
    return int(best);
}

bool ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(pf::Window& window, uint32_t index, float aspectRatio)
{
    if (!isAvailable(index))
        return false;
    const std::vector<pf::Screen*> screens = pf::Screen::screens();
    if (index >= screens.size() || !screens[index])
        return false;
    pf::Screen& screen = *screens[index];
    const int best = bestModeIndex(screen.availableModes(), aspectRatio);
    if (best < 0)
        return false;
    screen.setCurrentMode(screen.availableModes()[size_t(best)]);
    // The mode is in pixels; the window is in the screen's points.
    window.setFrame(screen.bounds());
    window.setScreen(screen);
    return true;
}
