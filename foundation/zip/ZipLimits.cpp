/*
 * Keeps both limits in process-wide atomics, so threads can read or change either one without a
 * lock.
 */
#include "foundation/zip/ZipLimits.h"

#include <atomic>

namespace ZipLimits {
namespace {

std::atomic<uint64_t> g_inMemory{uint64_t(256) << 20};
// Widened before the shift: 2 << 30 is 2147483648, one more than a 32-bit int holds.
std::atomic<uint64_t> g_extracted{uint64_t(2) << 30};

} // namespace

uint64_t maxInMemoryMemberSize() { return g_inMemory.load(); }
void setMaxInMemoryMemberSize(uint64_t bytes) { g_inMemory.store(bytes); }
uint64_t maxExtractedMemberSize() { return g_extracted.load(); }
void setMaxExtractedMemberSize(uint64_t bytes) { g_extracted.store(bytes); }

} // namespace ZipLimits
