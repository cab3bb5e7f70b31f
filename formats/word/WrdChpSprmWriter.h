#pragma once
// Writes the overridden properties of a character property set as a group
// of character modifiers, in a fixed order. Measure with write false (the
// destination may then be null), then write.
#include <cstdint>

class WrdCharacterProperties;
class WrdStyle;

class WrdChpSprmWriter
{
public:
    // A style's character group: its set in effect, and for a table style
    // one sprmCCnf per table part with a character set (a part's modifiers
    // past 253 bytes: 2001).
    static uint32_t writeSPRMs(const WrdStyle& style, char* at, bool write);
    // Returns the size of the whole group. The last flag has no effect.
    static uint32_t writeSPRMs(const WrdCharacterProperties& properties, char* at, bool write, bool unused = false);
};
