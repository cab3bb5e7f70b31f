/*
 * Holds a table look as one index and sixteen bits of flags, with reset giving the all-zero state
 * and comparison covering each field.
 */
#pragma once
// The table look (TLP): the autoformat a table was given and which of its
// parts apply.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdTableAutoformatLookSpecifier : public WrdObject
{
public:
    // The fields have no initialisers, so reset is what gives them defined values.
    WrdTableAutoformatLookSpecifier() { reset(); }
    WrdTableAutoformatLookSpecifier(const WrdTableAutoformatLookSpecifier& other) = default;
    WrdTableAutoformatLookSpecifier& operator=(const WrdTableAutoformatLookSpecifier& other) = default;
    ~WrdTableAutoformatLookSpecifier() override {}
    virtual WrdTableAutoformatLookSpecifier* clone() const { return new WrdTableAutoformatLookSpecifier(*this); }
    void reset()
    {
        formatIndex = 0;
        borders = shading = font = colour = bestFit = headerRows = lastRow = headerColumns = lastColumn = 0;
        noRowBands = noColumnBands = 0;
        unused = 0;
    }
    // The unused bits count too: two looks that differ only there are unequal.
    bool operator==(const WrdTableAutoformatLookSpecifier& o) const
    {
        return formatIndex == o.formatIndex && borders == o.borders && shading == o.shading && font == o.font &&
               colour == o.colour && bestFit == o.bestFit && headerRows == o.headerRows && lastRow == o.lastRow &&
               headerColumns == o.headerColumns && lastColumn == o.lastColumn && noRowBands == o.noRowBands &&
               noColumnBands == o.noColumnBands && unused == o.unused;
    }
    bool operator!=(const WrdTableAutoformatLookSpecifier& other) const { return !(*this == other); }

    int32_t formatIndex;
    // Nine part bits, two band bits and five spare ones add up to the 16 bits of one uint16_t, so
    // a further flag has to be taken out of unused to keep that size.
    uint16_t borders : 1;
    uint16_t shading : 1;
    uint16_t font : 1;
    uint16_t colour : 1;
    uint16_t bestFit : 1;
    uint16_t headerRows : 1;
    uint16_t lastRow : 1;
    uint16_t headerColumns : 1;
    uint16_t lastColumn : 1;
    // The table style's row and column bands turned off.
    uint16_t noRowBands : 1;
    uint16_t noColumnBands : 1;
    // The five bits after them, kept as read.
    uint16_t unused : 5;
};
