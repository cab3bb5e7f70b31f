#pragma once
#include <cstdint>

// The sides of a rectangle and the two axes of the plane, as the property
// sets index their borders and sizes.
enum CsSide : int32_t
{
    eCsSideLeft = 0,
    eCsSideTop = 1,
    eCsSideRight = 2,
    eCsSideBottom = 3,
};

enum CsCoord : int32_t
{
    eCsCoordHorizontal = 0,
    eCsCoordVertical = 1,
};
