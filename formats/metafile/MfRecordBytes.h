#pragma once
// Short names for the little-endian fields of metafile records, and the
// checks the record players share.
#include <cstdint>

#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsMatrix2D.h"

// A record too short for the parameters it declares: the walk skips it by
// its size, as readers of these formats do, and goes on without calling the
// picture malformed. Its code is that of a malformed record wherever it is
// not caught as such (in a header).
class MfShortRecord : public CsException
{
public:
    MfShortRecord() : CsException(9007) {}
};

// A record whose size cannot be walked (too small to hold its own header):
// the picture ends there, drawn up to it, and is reported malformed.
class MfUnwalkableRecord : public CsException
{
public:
    MfUnwalkableRecord() : CsException(9007) {}
};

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

// A record of size bytes must hold at least min of them.
inline void need(unsigned long size, uint64_t min)
{
    if (uint64_t(size) < min)
        throw MfShortRecord();
}

// v limited to the 32-bit range (sums of record fields may leave it).
inline int32_t clamp32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// The six floats of an XFORM at p.
inline CsMatrix2D<double> matrixAt(const unsigned char* p)
{
    return CsMatrix2D<double>(f32(p), f32(p + 4), f32(p + 8), f32(p + 12), f32(p + 16), f32(p + 20));
}

} // namespace mfbytes
