#include "formats/metafile/MfSniffer.h"
#include "formats/metafile/MfRecordBytes.h"

using namespace mfbytes;

unsigned long MfSniffer::FileType(unsigned long size, const unsigned char* bytes)
{
    if (!bytes || size < 4)
        return NONE;
    // A WMF standard header (type 0 or 1, header size 9 words) or the
    // placeable key wins over whatever follows.
    if ((u16(bytes) <= 1 && u16(bytes + 2) == 9) || u32(bytes) == 0x9AC6CDD7u)
        return WMF;
    if (size < 44 || u32(bytes + 40) != 0x464D4520u)
        return NONE;
    const uint64_t h = u32(bytes + 4);
    if (uint64_t(size) < h + 16)
        return EMF;
    const uint32_t type = u32(bytes + h);
    const uint32_t value = u32(bytes + h + 12);
    if ((type == 70 && value == 0x2B464D45u) || (type == 105 && value == 4569))
        return EMF_PLUS;
    return EMF;
}
