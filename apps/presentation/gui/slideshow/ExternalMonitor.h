#pragma once
// The device's screens as the slide show sees them: how many there are,
// whether an external one is there, and putting a window on a screen in
// the display mode that suits the slide best. Screens are known by their
// index in the platform's list: 0 is the device's own.
#include <cstdint>
#include <vector>

namespace pf {
class Window;
struct ScreenMode;
} // namespace pf

class ExternalMonitor
{
public:
    ExternalMonitor() = delete;
    static void initialize() {}
    static int32_t totalAvailable();
    // More than the device's own screen.
    static bool isAvailable();
    static bool isAvailable(uint32_t index);
    // The best of the modes for a picture of width / height `aspectRatio`,
    // walked in order: a mode larger in both sides than the best so far
    // wins, else one whose ratio is strictly closer to the picture's; ties
    // keep the earlier. -1 for no mode.
    static int bestModeIndex(const std::vector<pf::ScreenMode>& modes, float aspectRatio);
    // Gives screen `index` its best mode, sizes the window to it and puts
    // it there; false (nothing changed) for an index not in the list or a
    // screen without modes.
    static bool presentWindowOnScreenIndexForAspectRatio(pf::Window& window, uint32_t index, float aspectRatio);
};
