#pragma once
#include <cstdint>
#include <vector>

namespace pf {

// System sounds and the vibration are a phone's: playing one is recorded,
// never heard, and tests read the recording.
class SystemSound
{
public:
    using SoundID = uint32_t;
    static constexpr SoundID kVibrate = 4095;
    static void play(SoundID id);
    // What was played, in order (at most 10,000 kept).
    static const std::vector<SoundID>& played();
    static void reset();
};

} // namespace pf
