#pragma once
// Small steps the readers and writers of .doc files share: little-endian
// fields, damage checks, exact writes and warnings.
#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <cstdint>

// The error of a damaged document.
constexpr int32_t kDamaged = 2001;

inline void damagedUnless(bool ok)
{
    if (!ok)
        throw CsException(kDamaged);
}

inline void seekTo(SsrwOOStream* stream, uint32_t offset)
{
    damagedUnless(offset <= 0x7FFFFFFFu);
    stream->seek(static_cast<int32_t>(offset), STG_START);
}

// Writes n bytes or throws 1 (the stream took fewer).
inline void writeAll(SsrwOOStream& stream, const void* bytes, uint32_t n)
{
    uint32_t count = n;
    stream.write(bytes, &count);
    if (count != n)
        throw CsException(1);
}

inline uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The low 16 bits of a value, as a signed field stores them.
inline int16_t narrow(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

inline void warn(const char* message)
{
    ChLog(message, ChLogAreaWord, ChLogLevelWarning);
}
