#pragma once
#include <cstdint>

// Settings that bound what one archive member may make us produce. A member
// whose declared uncompressed size is above the limit is refused before any
// of it is inflated.
namespace ZipLimits {

// Members read into memory (getBytes); 256 MiB unless set.
uint64_t maxInMemoryMemberSize();
void setMaxInMemoryMemberSize(uint64_t bytes);

// Members extracted to a file or streamed to a delegate; 2 GiB unless set.
uint64_t maxExtractedMemberSize();
void setMaxExtractedMemberSize(uint64_t bytes);

} // namespace ZipLimits
