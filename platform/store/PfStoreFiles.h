#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// File helpers shared by the stores (defaults, secret store, pasteboard).

enum class ReadResult
{
    Read,
    Missing,
    Failed, // there, but not a regular file or not readable, or larger than the limit
};
// The whole regular file into out (at most limit bytes).
ReadResult readStoreFile(const std::string& path, std::vector<uint8_t>& out, size_t limit);

// Moves a damaged store file aside to "NAME.damaged" (or "NAME.damaged.N"
// when that is taken: an earlier damaged file is never overwritten) and
// writes one line about it to the standard error stream.
void moveDamagedAside(const std::string& path, const std::string& why);

// One line on the standard error stream: "zelvane: MESSAGE".
void logStoreLine(const std::string& message);

} // namespace pf
