/*
 * Grows the result by at most 1 MiB before each read and trims it to the bytes received; a short
 * read ends the loop, whatever count is still left.
 */
#include "formats/storage/StreamRest.h"

#include "formats/storage/SsrwOOStream.h"

std::vector<uint8_t> SsrwReadRest(SsrwOOStream& stream)
{
    const uint32_t kPiece = 1u << 20;
    std::vector<uint8_t> bytes;
    for (uint32_t left = stream.getBytesAvailableToRead(); left != 0;)
    {
        const uint32_t want = left < kPiece ? left : kPiece;
        const size_t at = bytes.size();
        bytes.resize(at + want);
        uint32_t got = want;
        stream.read(bytes.data() + at, &got);
        bytes.resize(at + got);
        if (got < want)
            break;
        left -= got;
    }
    return bytes;
}
