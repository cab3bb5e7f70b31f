#pragma once
#include <cstdint>

// One row of a dictionary table: a zero-terminated name and its value.
struct _CsDictEntry
{
    const char* name;
    int32_t value;
};

// Translates between enumeration values and their names over a static table.
// The caller's table must stay valid for the dictionary's life and be sorted
// by name in strcmp order (it is searched, never sorted); the dictionary keeps
// its own copy sorted by value for the reverse direction.
class CsDictionary
{
public:
    CsDictionary(const _CsDictEntry* table, uint16_t count, int32_t noValue);
    virtual ~CsDictionary();

    // The name of an entry with this value, or null when there is none.
    virtual const char* valueToString(int32_t value) const;
    // The value of the entry with this name, or the no value when the name is
    // null or absent.
    virtual int32_t stringToValue(const char* name) const;
    virtual int32_t getNoValue() const;

    int32_t m_noValue;
    uint16_t m_count;
    const _CsDictEntry* m_pTable;
    _CsDictEntry* m_pByValue;

private:
    CsDictionary(const CsDictionary&) = delete;
    CsDictionary& operator=(const CsDictionary&) = delete;
};
