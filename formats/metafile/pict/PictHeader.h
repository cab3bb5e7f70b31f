#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/CsRect.h"

// Where a QuickDraw picture starts in a block of bytes (at 0, or after a
// 512-byte file header) and the rectangle its drawing fills, found by the
// version opcode behind the size word and frame.
class PictHeader
{
public:
    // Bytes enough to find the picture and read an extended version 2 header.
    static constexpr size_t kPeek = 512 + 50;

    // False when the bytes hold no picture: neither the version opcode at 10
    // or at 522, nor a file header ("PICT" or 512 zero bytes) before one.
    static bool Read(const unsigned char* bytes, size_t size, PictHeader& out);

    uint32_t m_start = 0;          // 0 or 512
    bool m_versioned = false;      // a version opcode follows the frame
    CsRect<int16_t> m_frame;       // left, top, right, bottom in drawing units
    double m_width = 0;            // the frame's size in points (72 per inch)
    double m_height = 0;
};
