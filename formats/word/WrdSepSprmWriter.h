#pragma once
// Writes the overridden properties of a section property set as the group
// of section modifiers of the section's record, in a fixed order. Measure
// with write false (the destination may then be null), then write.
#include <cstdint>

class WrdSectionProperties;

class WrdSepSprmWriter
{
public:
    static uint16_t writeSPRMs(const WrdSectionProperties& properties, char* at, bool write);
};
