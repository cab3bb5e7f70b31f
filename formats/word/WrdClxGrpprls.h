#pragma once
// The table-stream offsets of the property modifier lists of the complex part,
// each pointing at the list's 16-bit size field.
#include <cstdint>

class WrdClxGrpprls
{
public:
    WrdClxGrpprls() : m_pOffsets(nullptr), m_capacity(0), m_count(0) {}
    ~WrdClxGrpprls() { delete[] m_pOffsets; }
    WrdClxGrpprls(const WrdClxGrpprls&) = delete;
    WrdClxGrpprls& operator=(const WrdClxGrpprls&) = delete;

    void allocGrpprls(uint16_t n);
    // Grows to n entries keeping the old ones; n below the capacity is ignored.
    void reallocGrpprls(uint16_t n);
    // Appends an offset, growing by 8 entries when full; 2001 when the list
    // would pass 65535 entries.
    void append(uint32_t offset);

    uint16_t getCount() const { return m_count; }
    uint16_t getCapacity() const { return m_capacity; }
    // 1005 at or past the count.
    uint32_t getOffset(uint16_t i) const;

private:
    uint32_t* m_pOffsets;
    uint16_t m_capacity;
    uint16_t m_count;
};
