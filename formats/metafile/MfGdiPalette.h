#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiObject.h"
#include "foundation/geometry/CsColour.h"

// A colour palette. A device context holds one by value; an object table
// tells a stored palette its slot, which is how the selected one is known.
class MfGdiPalette : public MfGdiObject
{
public:
    // A palette index is 16 bits in both metafile formats.
    static constexpr int64_t kMaxEntries = 65536;

    MfGdiPalette();
    MfGdiPalette(const MfGdiPalette& other);
    ~MfGdiPalette() override;

    // The 256 colours of the system default palette.
    void SystemDefaultPalette();
    // Entries start .. start + count - 1 become the colours, growing the
    // palette as needed. CsException 9001 (nothing changed) for a negative
    // start or count or an end past kMaxEntries.
    void SetPaletteEntries(int32_t start, int32_t count, const CsColour* colours);
    void SetPaletteEntries(int32_t start, const ChVector<CsColour>& colours);
    // The entry, or opaque black for an index outside the palette.
    void GetColour(int32_t index, CsColour& colour) const;
    // CsException 9001 (nothing changed) for a count outside 0 .. kMaxEntries.
    void ResizePalette(int32_t count);

    // The entries become the colours; the table index stays.
    MfGdiPalette& operator=(const ChVector<CsColour>& colours);
    // Entries and table index.
    MfGdiPalette& operator=(const MfGdiPalette& other);

    void SelectInto(MfGdiDeviceContext& dc) const override;
    void AdviseObjectTableId(int32_t id) override { m_tableIndex = id; }

    void clean();
    uint32_t Size() const { return m_entries.m_count; }
    int32_t TableIndex() const { return m_tableIndex; }

    int32_t m_tableIndex;
    ChVector<CsColour> m_entries;

private:
    void copy(const MfGdiPalette& other);

    CsColour* m_scratch;
};
