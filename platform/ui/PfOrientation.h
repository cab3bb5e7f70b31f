#pragma once

namespace pf {

// Where the device's top points, as it lies in the hand.
enum class DeviceOrientation
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,  // turned left: the home button at the right
    LandscapeRight = 4, // turned right: the home button at the left
    FaceUp = 5,
    FaceDown = 6,
};

// Which way the interface is drawn; the landscape values are the device's
// swapped, as the interface turns against the device.
enum class InterfaceOrientation
{
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3,
};

inline bool isLandscape(InterfaceOrientation o)
{
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

} // namespace pf
