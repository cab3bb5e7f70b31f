#pragma once
#include <cstdint>
#include <string>

// The size of a file as the lists show it.
namespace FileSizeFormatters {

// "0 KB"; "N bytes" below 1 KB; "N.N KB" below 1 MB; "N.N MB" above
// (no larger unit).
std::u16string stringWithFileSize(uint64_t size);

} // namespace FileSizeFormatters
