// Helpers of the compound-file core: the assertion hook, bounded allocation,
// little-endian bytes, time conversion and result-code texts.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

// Shared by the whole process. While it is null, _DispatchAssert does nothing and execution
// carries on after the call.
void (*g_assertDelegate)(const char* expr, const char* file, int line) = nullptr;

void _DispatchAssert(const char* expr, const char* file, int line)
{
    if (g_assertDelegate)
        g_assertDelegate(expr, file, line);
}

void* safeMalloc(size_t n)
{
    if (n > SSRW_MAX_ALLOC)
        return nullptr;
    // malloc(0) may return null, which a caller would take for a failure, so a zero size asks for
    // one byte.
    return std::malloc(n == 0 ? 1 : n);
}

void* safeCalloc(size_t count, size_t size)
{
    // Dividing the limit avoids computing a product that could wrap to a small, acceptable number.
    // Testing size first keeps the division from being by zero.
    if (size != 0 && count > SSRW_MAX_ALLOC / size)
        return nullptr;
    size_t n = count * size;
    if (n > SSRW_MAX_ALLOC)
        return nullptr;
    return std::calloc(n == 0 ? 1 : n, 1);
}

uint32_t SsrwUINTLog2(uint32_t n)
{
    SSRW_ASSERT(n != 0);
    uint32_t bit = 0;
    // Counts the halvings until n reaches zero, which rounds the logarithm down: 512 and 513 both
    // give 9.
    while (n >>= 1)
        ++bit;
    return bit;
}

uint16_t leReadUnsignedShort(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t leReadShort(const uint8_t* p) { return static_cast<int16_t>(leReadUnsignedShort(p)); }
uint32_t leReadUnsignedLong(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t leReadLong(const uint8_t* p) { return static_cast<int32_t>(leReadUnsignedLong(p)); }
uint64_t leReadUnsignedLongLong(const uint8_t* p)
{
    return static_cast<uint64_t>(leReadUnsignedLong(p)) | (static_cast<uint64_t>(leReadUnsignedLong(p + 4)) << 32);
}
int64_t leReadLongLong(const uint8_t* p) { return static_cast<int64_t>(leReadUnsignedLongLong(p)); }
float leReadFloat(const uint8_t* p)
{
    uint32_t bits = leReadUnsignedLong(p);
    float f;
    // Copies the bit pattern, since reading the integer through a float pointer would break the
    // aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
double leReadDouble(const uint8_t* p)
{
    uint64_t bits = leReadUnsignedLongLong(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
int32_t leReadTime(const uint8_t* p) { return time_tFromWinFileTime(leReadUnsignedLongLong(p)); }

void leWriteTime(int32_t t, uint8_t* p) { leWriteUnsignedLongLong(WinFileTimeFromTime_t(t), p); }

namespace {
constexpr uint64_t kEpochDelta = 116444736000000000ull; // 1601-01-01 to 1970-01-01 in 100 ns
constexpr int64_t kTicksPerSecond = 10000000;
} // namespace

int32_t time_tFromWinFileTime(uint64_t fileTime)
{
    // Zero maps to zero, matching WinFileTimeFromTime_t; without this test it would be converted
    // as a moment in 1601.
    if (fileTime == 0)
        return 0;
    // Signed difference, taken modulo 2^64 so that no value can overflow.
    int64_t ticks = static_cast<int64_t>(fileTime - kEpochDelta);
    // The division drops fractions toward zero: 15000000 ticks after 1970 give 1, and 15000000
    // before it give -1.
    return static_cast<int32_t>(ticks / kTicksPerSecond);
}

uint64_t WinFileTimeFromTime_t(int32_t t)
{
    if (t == 0)
        return 0;
    // Widening t first keeps the product from overflowing 32 bits. A negative product wraps as
    // unsigned and the addition brings it back: t = -1 gives 116444735990000000.
    return static_cast<uint64_t>(static_cast<int64_t>(t) * kTicksPerSecond) + kEpochDelta;
}

// Returns string literals, so the caller must not free the result, and it is not null even for a
// code without a case.
const char* ssrwErrorText(int code)
{
    switch (code)
    {
    case SSTG_OK: return "no error";
    case SSTG_ERROR_OPEN_SOURCE: return "cannot open";
    case SSTG_ERROR_ILLEGAL_ACCESS: return "access not allowed";
    case SSTG_ERROR_NOT_STORAGE_FILE: return "not a compound file";
    case SSTG_ERROR_FILEIO: return "truncated or unreadable file";
    case SSTG_ERROR_MEMORY: return "out of memory";
    case SSTG_ERROR_ILLEGAL_CALL: return "invalid request";
    case SSTG_ERROR_CORRUPT_FAT: return "corrupt FAT";
    case SSTG_ERROR_NOT_STORAGE: return "not a storage";
    case SSTG_ERROR_NOT_STREAM: return "not a stream";
    case SSTG_ERROR_CHILD_NOT_FOUND: return "no such stream or storage";
    case SSTG_ERROR_UNSUPPORTED: return "unsupported";
    case SSTG_ERROR_PROPERTY_NOT_FOUND: return "property not found";
    case SSTG_ERROR_TYPE_MISMATCH: return "property type mismatch";
    case SSTG_ERROR_END_OF_STREAM: return "unexpected end of stream";
    case SSTG_ERROR_CORRUPT_DIRECTORY: return "corrupt directory";
    default: return "unknown error";
    }
}
