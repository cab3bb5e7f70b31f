#pragma once
// Writes the overridden properties of a character property set as a group
// of character modifiers, in a fixed order. Measure with write false (the
// destination may then be null), then write.
#include <cstdint>

class WrdCharacterProperties;

class WrdChpSprmWriter
{
public:
    // Returns the size of the whole group. The last flag has no effect.
    static uint32_t writeSPRMs(const WrdCharacterProperties& properties, char* at, bool write, bool unused = false);
};
