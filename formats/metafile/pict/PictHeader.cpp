#include "formats/metafile/pict/PictHeader.h"

#include <algorithm>
#include <cstring>

namespace {

int16_t s16be(const unsigned char* p)
{
    return static_cast<int16_t>((p[0] << 8) | p[1]);
}

int32_t s32be(const unsigned char* p)
{
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
}

// 1 or 2 when the bytes at `at` are the version opcode of a version 1
// (11 01) or version 2 (00 11 02 FF) picture, else 0.
int versionAt(const unsigned char* bytes, size_t size, size_t at)
{
    if (size >= at + 2 && bytes[at] == 0x11 && bytes[at + 1] == 0x01)
        return 1;
    if (size >= at + 4 && bytes[at] == 0 && bytes[at + 1] == 0x11 && bytes[at + 2] == 0x02 && bytes[at + 3] == 0xFF)
        return 2;
    return 0;
}

} // namespace

bool PictHeader::Read(const unsigned char* bytes, size_t size, PictHeader& out)
{
    out = PictHeader();
    if (!bytes)
        return false;
    const bool fileHeader = size >= 4 && (std::memcmp(bytes, "PICT", 4) == 0 ||
                                          (size >= 512 && std::all_of(bytes, bytes + 512,
                                                                      [](unsigned char b) { return b == 0; })));
    const int atZero = versionAt(bytes, size, 10);
    const int atHeader = versionAt(bytes, size, 522);
    // A picture with its file header, whatever that header holds; a block
    // whose opcode stands at both places keeps the file header's reading.
    if (atHeader && (!atZero || fileHeader))
        out.m_start = 512;
    else if (atZero)
        out.m_start = 0;
    else if (fileHeader && size >= 522)
        out.m_start = 512;
    else
        return false;
    const unsigned char* p = bytes + out.m_start;
    const size_t left = size - out.m_start;
    const int version = out.m_start ? atHeader : atZero;
    out.m_versioned = version != 0;
    // The frame: top, left, bottom, right at 72 per inch.
    out.m_frame = CsRect<int16_t>(s16be(p + 4), s16be(p + 2), s16be(p + 8), s16be(p + 6));
    out.m_width = double(out.m_frame[2]) - out.m_frame[0];
    out.m_height = double(out.m_frame[3]) - out.m_frame[1];
    // An extended version 2 header (0C00, version -2) gives the resolution
    // and the source rectangle the drawing's coordinates fill; the picture
    // is that rectangle's size at that resolution.
    if (version == 2 && left >= 36 && p[14] == 0x0C && p[15] == 0x00 && s16be(p + 16) == -2)
    {
        const double hRes = s32be(p + 20) / 65536.0, vRes = s32be(p + 24) / 65536.0;
        const CsRect<int16_t> source(s16be(p + 30), s16be(p + 28), s16be(p + 34), s16be(p + 32));
        const double w = double(source[2]) - source[0], h = double(source[3]) - source[1];
        if (hRes > 0 && vRes > 0 && w >= 1 && h >= 1)
        {
            out.m_frame = source;
            out.m_width = w * 72.0 / hRes;
            out.m_height = h * 72.0 / vRes;
        }
    }
    return true;
}
