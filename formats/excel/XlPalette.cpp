/*
 * Keeps a workbook's colours in heap arrays and resolves colour indexes against them. Indexes 0 to
 * 7 read the fixed array, and those from 8 on read the palette after 8 is subtracted. A palette
 * comes either from the built-in table, cut to fit the version code, or from an array handed in,
 * which the table then frees itself. The record class instead tracks through a flag whether its
 * array is its own to delete.
 */
#include "formats/excel/XlPalette.h"

#include "formats/excel/XlDataModelVisitor.h"

#include <algorithm>

namespace {

const int32_t kFixed[8] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};

// Colour indexes 8 to 63 of a new workbook.
const int32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, //
    0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080, //
    0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, //
    0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000, //
    0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF, //
    0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF, 0x996666, 0x969696, //
    0x663300, 0x669933, 0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333,
};

} // namespace

bool XlPalette::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlPalette::takeColors(int32_t* array, short n)
{
    if (ownsColors && colors != array)
        delete[] colors;
    colors = array;
    count = n;
    ownsColors = 1;
}

void XlPalette::setColors(int32_t* array, short n)
{
    // Handing in the array already held does not free it but returns its ownership to the caller,
    // since the flag is cleared below.
    if (ownsColors && colors != array)
        delete[] colors;
    colors = array;
    count = n;
    ownsColors = 0;
}

XlColorTable::~XlColorTable()
{
    delete[] palette;
    delete[] fixed;
}

void XlColorTable::init()
{
    if (!fixed)
        fixed = new int32_t[8];
    std::copy(kFixed, kFixed + 8, fixed);
}

void XlColorTable::setDefault()
{
    delete[] palette;
    // Cleared before the allocation, so a throwing new leaves no dangling pointer for the
    // destructor to delete again.
    palette = nullptr;
    const uint16_t n = version >= 8 ? 56 : 16;
    palette = new int32_t[n];
    std::copy(kDefaultPalette, kDefaultPalette + n, palette);
    // Entry 39, which is colour index 47, changes from 0x99CCFF to 0xE3E3E3.
    if (version == 8)
        palette[47 - 8] = 0xE3E3E3;
    paletteCount = n;
    isDefault = 1;
}

void XlColorTable::setColors(int32_t* array, unsigned short n)
{
    if (!array)
    {
        setDefault();
        return;
    }
    if (palette != array)
        delete[] palette;
    palette = array;
    paletteCount = n;
    isDefault = 0;
}

int16_t XlColorTable::getSize() const
{
    return palette ? static_cast<int16_t>(paletteCount + 8) : 0;
}

uint32_t XlColorTable::getColor(int16_t index) const
{
    if (index == 0x7FFF || index < 0)
        return 0xFFFFFFFFu;
    // The constant table answers until init has made the array.
    if (index < 8)
        return fixed ? static_cast<uint32_t>(fixed[index]) : static_cast<uint32_t>(kFixed[index]);
    // With 16 entries the last index held is 23, which reads entry 15.
    if (palette && index < paletteCount + 8)
        return static_cast<uint32_t>(palette[index - 8]);
    return 0xFFFFFFFFu;
}
