#pragma once
// Short names for the little-endian fields of metafile records.
#include <cstdint>

#include "foundation/base/ByteOrder.h"

namespace mfbytes {

inline uint32_t u16(const unsigned char* p)
{
    return CsLeReadUnsignedShort(p);
}
inline int32_t s16(const unsigned char* p)
{
    return CsLeReadShort(p);
}
inline uint32_t u32(const unsigned char* p)
{
    return CsLeReadUnsignedLong(p);
}
inline int32_t s32(const unsigned char* p)
{
    return CsLeReadLong(p);
}
inline double f32(const unsigned char* p)
{
    return CsLeReadFloat(p);
}

} // namespace mfbytes
