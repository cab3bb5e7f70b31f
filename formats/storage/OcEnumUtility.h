#pragma once
#include <cstdint>

#include "foundation/base/CsDictionary.h"

// A name dictionary over a constant table of (name, value) rows sorted by
// name in strcmp order. A name may occur on several rows (one per value).
// The object is built by a constant expression, so it is usable from any
// static initialiser and any thread; no start-up order applies. "Not found"
// is 0.
class OcEnumDictionary
{
public:
    constexpr OcEnumDictionary(const _CsDictEntry* table, uint16_t count) : m_pTable(table), m_count(count) {}

    // The value of the first row with this name; 0 when there is none.
    int32_t stringToValue(const char* name) const;
    // The name of the first row (in table order) with this value; null when
    // there is none.
    const char* valueToString(int32_t value) const;
    int32_t getNoValue() const { return 0; }

    uint16_t getCount() const { return m_count; }
    const _CsDictEntry* getTable() const { return m_pTable; }
    // A foundation dictionary over the same table, for callers that want one;
    // the caller deletes it.
    CsDictionary* createDictionary() const { return new CsDictionary(m_pTable, m_count, 0); }

private:
    const _CsDictEntry* m_pTable;
    uint16_t m_count;
};

// The reference names of the enumerations that the binary formats share.
// Nothing in the readers and writers consults them.
class OcEnumUtility
{
public:
    static const OcEnumDictionary s_characterEncodingEnumMapper; // CharacterEncodingEnums
    static const OcEnumDictionary s_characterSetEnumMapper;      // CharSetEnums
    static const OcEnumDictionary s_pageOrientationEnumMapper;
    static const OcEnumDictionary s_countryCodeEnumMapper;       // telephone country codes
    static const OcEnumDictionary s_languageIDEnumMapper;        // Windows language identifiers
    static const OcEnumDictionary s_variantTypeEnumMapper;       // property variant types
    static const OcEnumDictionary s_elements;                    // element names of the common records
    static const OcEnumDictionary s_attributes;                  // attribute names of the common records
};
