#pragma once
// Positioning and exact reads on a record stream, shared by the parsers.
#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/CsException.h"

#include <cstdint>

inline void seekTo(SsrwOOStream& s, long pos)
{
    s.seek(static_cast<int32_t>(pos), STG_START);
}

// Reads n bytes or throws 3002 (the stream ends first).
inline void readExactly(SsrwOOStream& s, unsigned char* out, uint32_t n)
{
    if (n == 0)
        return;
    uint32_t got = n;
    s.read(out, &got);
    if (got != n)
        throw CsException(3002);
}
