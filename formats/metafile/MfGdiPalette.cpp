/*
 * Stores a list of colours that can be filled from fixed tables, overwritten in part, resized or
 * copied whole, and hands a copy to a device context on selection. Range checks come before the
 * first change, so a refused call leaves the entries as they were. Copying empties the target
 * before it reads the source, which is why assignment between palettes tests for self-assignment.
 */
#include "formats/metafile/MfGdiPalette.h"

#include "formats/metafile/MfGdiDeviceContext.h"

namespace {

const uint32_t kFirstTwenty[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF7, 0xA5A2A5, 0x848284, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// Repeated over entries 20 to 245.
const uint32_t kCycle[20] = {
    0x000000, 0x840000, 0x008200, 0x848200, 0x000084, 0x840084, 0x008284, 0xC6C3C6, 0xC6DFC6, 0xA5CBF7,
    0xFFFBF7, 0xA5A2A5, 0x848284, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
const uint32_t kLastTen[10] = {
    0xFFF6F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

MfGdiPalette::MfGdiPalette() : MfGdiObject(KIND_PALETTE), m_tableIndex(-1), m_entries(10), m_scratch(nullptr) {}

// The scratch buffer is not taken over, so each palette deletes only its own.
MfGdiPalette::MfGdiPalette(const MfGdiPalette& other)
    : MfGdiObject(KIND_PALETTE), m_tableIndex(-1), m_entries(10), m_scratch(nullptr)
{
    copy(other);
}

MfGdiPalette::~MfGdiPalette()
{
    clean();
}

void MfGdiPalette::SystemDefaultPalette()
{
    m_entries.resize(256);
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t rgb;
        // Entry 20 takes kCycle[0], entry 245 takes kCycle[5] because 225 % 20 is 5, and entry 246
        // starts kLastTen.
        if (i < 20)
            rgb = kFirstTwenty[i];
        else if (i < 246)
            rgb = kCycle[(i - 20) % 20];
        else
            rgb = kLastTen[i - 246];
        CsColour& c = m_entries.m_vector[i];
        c.alpha = 255;
        // The tables hold red in the high byte: 0xC0DCC0 gives red 192, green 220, blue 192.
        c.red = (rgb >> 16) & 0xFF;
        c.green = (rgb >> 8) & 0xFF;
        c.blue = rgb & 0xFF;
    }
}

void MfGdiPalette::SetPaletteEntries(int32_t start, int32_t count, const CsColour* colours)
{
    // The sum is formed in 64 bits so that a start near the 32-bit maximum cannot wrap to a small
    // or negative end and pass the test below.
    const int64_t end = static_cast<int64_t>(start) + count;
    if (start < 0 || count < 0 || end > kMaxEntries || (count > 0 && !colours))
        throw CsException(9001);
    // The palette only grows here; a write that ends inside it leaves the later entries alone.
    if (m_entries.m_count < end)
        m_entries.resize(static_cast<uint32_t>(end));
    for (int32_t k = 0; k < count; ++k)
        m_entries.m_vector[start + k] = colours[k];
}

void MfGdiPalette::SetPaletteEntries(int32_t start, const ChVector<CsColour>& colours)
{
    if (colours.m_count > static_cast<uint64_t>(kMaxEntries))
        throw CsException(9001);
    const int32_t n = static_cast<int32_t>(colours.m_count);
    // The colours are copied out first, so the source may be this palette's own entries even
    // though the other overload can resize them before reading.
    m_scratch = new CsColour[n ? n : 1];
    try
    {
        for (int32_t i = 0; i < n; ++i)
            m_scratch[i] = colours.m_vector[i];
        SetPaletteEntries(start, n, m_scratch);
    }
    catch (...)
    {
        delete[] m_scratch;
        m_scratch = nullptr;
        throw;
    }
    delete[] m_scratch;
    m_scratch = nullptr;
}

void MfGdiPalette::GetColour(int32_t index, CsColour& colour) const
{
    // The sign is tested before the cast, since -1 would otherwise become a huge unsigned index.
    if (index >= 0 && static_cast<uint32_t>(index) < m_entries.m_count)
    {
        colour = m_entries.m_vector[index];
        return;
    }
    colour.alpha = 255;
    colour.red = colour.green = colour.blue = 0;
}

void MfGdiPalette::ResizePalette(int32_t count)
{
    if (count < 0 || count > kMaxEntries)
        throw CsException(9001);
    m_entries.resize(static_cast<uint32_t>(count));
}

MfGdiPalette& MfGdiPalette::operator=(const ChVector<CsColour>& colours)
{
    // The entries are emptied before the source is read, so colours must not be this palette's own
    // m_entries.
    m_entries.resize(0);
    m_entries = colours;
    return *this;
}

MfGdiPalette& MfGdiPalette::operator=(const MfGdiPalette& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void MfGdiPalette::copy(const MfGdiPalette& other)
{
    m_entries.resize(0);
    m_entries = other.m_entries;
    m_tableIndex = other.m_tableIndex;
}

void MfGdiPalette::SelectInto(MfGdiDeviceContext& dc) const
{
    // The table index travels with the colours, so the device context can tell which slot its
    // palette came from.
    dc.m_palette = *this;
}

void MfGdiPalette::clean()
{
    m_entries.resize(0);
    delete[] m_scratch;
    m_scratch = nullptr;
}
