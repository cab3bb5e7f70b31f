#pragma once
#include "platform/graphics/PgTypes.h"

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

// The device turned by quarter turns (+1 clockwise: from portrait the home
// button goes to the left); lying flat or unknown counts as portrait.
inline DeviceOrientation turnedDeviceOrientation(DeviceOrientation from, int quarterTurns)
{
    static const DeviceOrientation clockwise[] = {DeviceOrientation::Portrait, DeviceOrientation::LandscapeRight,
                                                  DeviceOrientation::PortraitUpsideDown,
                                                  DeviceOrientation::LandscapeLeft};
    int at = 0;
    for (int i = 0; i < 4; ++i)
        if (clockwise[i] == from)
            at = i;
    return clockwise[((at + quarterTurns) % 4 + 4) % 4];
}

// The interface orientation a device orientation asks for; false for one
// lying flat or unknown.
inline bool interfaceOrientationFor(DeviceOrientation d, InterfaceOrientation& o)
{
    switch (d)
    {
    case DeviceOrientation::Portrait: o = InterfaceOrientation::Portrait; return true;
    case DeviceOrientation::PortraitUpsideDown: o = InterfaceOrientation::PortraitUpsideDown; return true;
    case DeviceOrientation::LandscapeLeft: o = InterfaceOrientation::LandscapeRight; return true;
    case DeviceOrientation::LandscapeRight: o = InterfaceOrientation::LandscapeLeft; return true;
    default: return false;
    }
}

inline bool isLandscape(InterfaceOrientation o)
{
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

// The interface's turn on the screen, exactly (quarter turns; clockwise
// positive with y down).
inline pg::Affine interfaceRotation(InterfaceOrientation o)
{
    switch (o)
    {
    case InterfaceOrientation::Portrait: return pg::Affine{1, 0, 0, 1, 0, 0};
    case InterfaceOrientation::PortraitUpsideDown: return pg::Affine{-1, 0, 0, -1, 0, 0};
    case InterfaceOrientation::LandscapeRight: return pg::Affine{0, -1, 1, 0, 0, 0};
    case InterfaceOrientation::LandscapeLeft: return pg::Affine{0, 1, -1, 0, 0, 0};
    }
    return pg::Affine{1, 0, 0, 1, 0, 0};
}

} // namespace pf
