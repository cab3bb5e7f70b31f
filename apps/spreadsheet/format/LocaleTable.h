#pragma once
#include <cstdint>

// A Windows locale id (LCID) for a locale name such as "fr_FR": the entry of
// the locale table that is the last one not greater than the name (byte
// order) when it equals the name, else 1033 (en_US). The length is not
// consulted: the name ends at its NUL.
uint32_t Iso639ToLcid(const char* name, int length);

// The table itself, for checks: 237 entries sorted by name.
struct LocaleTableEntry
{
    char name[24];
    uint32_t primary;
    uint32_t sublanguage;
};
extern const LocaleTableEntry localeTable[237];
