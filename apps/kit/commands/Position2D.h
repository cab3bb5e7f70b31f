#pragma once
#include <cstdint>

// An icon's cell in an image strip: column x, row y.
struct _Position2D
{
    uint32_t x = 0;
    uint32_t y = 0;
    bool operator==(const _Position2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const _Position2D& o) const { return !(*this == o); }
};

// Both fields NSNotFound: a command without an icon.
constexpr uint32_t kCommandNotFound = 0x7FFFFFFFu;
constexpr _Position2D Position2DNull{kCommandNotFound, kCommandNotFound};

// Command id 0 names no command: a bar asked to show it shows a separator.
constexpr uint32_t SEPARATOR_ID = 0;
