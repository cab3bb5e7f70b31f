#pragma once
// Record bounds and flag bits the .ppt parsers share.
#include "formats/officeart/EshRecord.h"

#include <cstdint>

// Seek offsets are signed 32-bit.
const uint64_t kMaxSeek = 0x7FFFFFFFu;

// The offset just past a record's body.
inline uint64_t bodyEnd(const EshRecord& record)
{
    const int32_t length = record.getDataLength();
    return static_cast<uint64_t>(record.getOffset()) + EshHeader::Size +
           (length > 0 ? static_cast<uint64_t>(length) : 0u);
}

// Bit n of a flags field.
inline bool bit(uint32_t flags, uint32_t n)
{
    return ((flags >> n) & 1u) != 0;
}
