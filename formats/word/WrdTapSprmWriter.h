#pragma once
// Writes the overridden properties of a table property set as the table
// modifiers of a row-end paragraph, in a fixed order. Measure with write
// false (the destination may then be null), then write.
#include "formats/word/WrdTableCellDescriptor.h"

#include <cstdint>

class WrdTableAutoformatLookSpecifier;
class WrdTableProperties;
class WrdStyle;

class WrdTapSprmWriter
{
public:
    // A table style's table modifiers, and one sprmTCnf per table part with
    // a table set.
    static uint16_t writeSPRMs(const WrdStyle& style, char* at, bool write);
    // The whole group.
    static uint16_t writeSPRMs(const WrdTableProperties& properties, char* at, bool write);
    // The per-cell modifiers: shadings, merges, diagonals, vertical
    // alignments and merges, border colours and line types, paddings and
    // spacings. Rows longer than the one-byte lengths allow are written as
    // far as they fit; a row without cells gives nothing.
    static uint16_t writeTableCellDescriptor(const WrdTableProperties& properties, char* at, bool write);
    // One TC80 (20 bytes).
    static uint16_t writeBasicTableCellDescriptor(const WrdTableCellDescriptor& cell, char* at, bool write);
    // 0x740A with its TLP (6 bytes).
    static uint16_t writeTableAutoformatLookSpecifier(const WrdTableAutoformatLookSpecifier& look, char* at,
                                                      bool write);
    // One spacing or padding modifier for cell range 0-1 (9 bytes).
    static uint16_t writePaddingOrSpacing(uint16_t opcode, unsigned char sides, UnitEnums unit, int16_t value,
                                          char* at, bool write);
    // A border colour modifier (0xD61A top, 0xD61B left, 0xD61C bottom,
    // 0xD61D right) with every cell's colour of that side.
    static uint16_t writeBorderColorSPRM(uint16_t opcode, const WrdTableProperties& properties, char* at, bool write);
};
