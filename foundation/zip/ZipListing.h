#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ORX {
namespace minizip {

struct ZipListEntry
{
    uint64_t uncompressedSize;
    uint64_t compressedSize;
    std::string name; // the name's bytes as stored
};

// Reads a whole archive from a stream: walks the central directory in order
// and reads every member through ZipInputStream, so that each member's length
// and CRC-32 are checked. An archive with no entries gives an empty list.
// Throws CsException 27648 when the stream is not a zip archive, an entry
// cannot be read, or a member's data is damaged; in the last case
// `damagedMember`, when given, receives that member's name.
// The one entry point shared by zelvane zip-list, the tests and the fuzz target.
std::vector<ZipListEntry> ListZipArchive(FILE* stream, std::string* damagedMember = nullptr);

} // namespace minizip
} // namespace ORX
