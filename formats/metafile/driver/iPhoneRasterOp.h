#pragma once
#include <cstdint>

#include "platform/graphics/PgTypes.h"

namespace pg {
class Context;
}

// GDI's raster operations on a drawing: what is drawn between the
// constructor and the destructor goes into a group, whose pixels are then
// combined with the pixels beneath them by the operation's truth table
// instead of painted over them. The table is that of a ternary operation
// (bit (P << 2 | S << 1 | D) the result for pattern P, source S and
// destination D); ROP2 codes turn into tables where the drawn colour is P.
// Copying tables draw as they are, without a group. Pixels beneath that are
// transparent count as white, the page a metafile is drawn for.
class iPhoneRasterOp
{
public:
    // The table of a binary raster operation (R2_BLACK 1 to R2_WHITE 16);
    // R2_COPYPEN's for a code out of range.
    static uint8_t TableOfRop2(int32_t rop2);
    // The table of a ternary raster operation (its bits 16 to 23).
    static uint8_t TableOfRop3(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
    // Whether the table leaves the destination as it is (R2_NOP, DSTCOPY).
    static bool LeavesDestination(uint8_t table) { return table == 0xAA; }
    // One channel of the result.
    static uint8_t Apply(uint8_t table, uint8_t p, uint8_t s, uint8_t d);

    // Where the drawing can reach: the rectangle r under the transform m
    // (applied after the context's own), grown by margin pixels. The group
    // and the pixels combined are held to it.
    struct Reach
    {
        pg::Affine m;
        pg::Rect r;
        double margin;
    };

    // drawnIsSource: the drawing is the source S of a blit, with pattern as
    // P; else the drawing is the pen or brush P (and S is unused). Without a
    // reach the group covers the clip.
    iPhoneRasterOp(pg::Context& context, uint8_t table, bool drawnIsSource, const pg::Rgba& pattern,
                   const Reach* reach = nullptr);
    ~iPhoneRasterOp();
    iPhoneRasterOp(const iPhoneRasterOp&) = delete;
    iPhoneRasterOp& operator=(const iPhoneRasterOp&) = delete;

private:
    pg::Context& m_context;
    uint8_t m_table;
    bool m_drawnIsSource;
    bool m_grouped;
    bool m_limited;
    uint8_t m_pattern[3];
};
