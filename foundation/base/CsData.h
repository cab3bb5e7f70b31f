#pragma once
#include <cstdint>

// An owned block of bytes. Users read and fill the two fields directly; the
// length comes first, then the array (null while the length is 0).
class CsData
{
public:
    CsData() : m_ulLength(0), m_pData(nullptr) {}
    virtual ~CsData();

    // Discards the current bytes and gives the block a new, unfilled array of
    // n bytes. If the allocation fails the block is left empty (length 0, no
    // array) and the failure propagates.
    void setLength(uint32_t n);

    uint32_t m_ulLength;
    unsigned char* m_pData;

private:
    // One owner per array: a copy would free it twice.
    CsData(const CsData&) = delete;
    CsData& operator=(const CsData&) = delete;
};
