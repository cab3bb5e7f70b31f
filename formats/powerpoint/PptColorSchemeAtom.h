#pragma once
#include <cstdint>

#include "formats/officeart/EshColorScheme.h"
#include "formats/powerpoint/PptAtom.h"
#include "foundation/geometry/CsColour.h"

// A slide colour scheme (type 2032): background, text and lines, shadows,
// title text, fills, accent, accent and hyperlink, accent and followed
// hyperlink. It also serves the OfficeArt renderer as its host scheme.
class PptColorSchemeAtom : public PptAtom, public EshHostColorScheme
{
public:
    enum : uint16_t { RecordType = 0x07F0 };
    enum : uint32_t { ColourCount = 8 };

    // Eight opaque black colours.
    PptColorSchemeAtom();
    explicit PptColorSchemeAtom(const EshHeader& header);

    bool accept(EshVisitor& visitor) override;

    // The colour at index 0 to 7; null for any other index.
    const CsColour* getSchemeColor(uint16_t index) const override;
    // A new record with this one's colours, owned by the caller.
    EshHostColorScheme* clone() const override;

    // Copies the eight colours only: header and persist id stay.
    PptColorSchemeAtom& operator=(const PptColorSchemeAtom& other);

    CsColour m_colours[ColourCount];

protected:
    PptColorSchemeAtom(const PptColorSchemeAtom&) = delete;
};
