#pragma once

// Coordinates closer than this compare equal throughout the geometry types.
// A value is "near zero" when it lies strictly inside (-1e-9, 1e-9).
inline bool CsNearZero(double value)
{
    return -1e-9 < value && value < 1e-9;
}
