#include "foundation/engine/ContainerKind.h"

#include <cstring>

namespace ORX {

ContainerKind IdentifyContainer(const unsigned char* b, size_t n)
{
    static const unsigned char cfb[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (n == 0 || !b)
        return ContainerKind::Empty;
    if (n >= 8 && std::memcmp(b, cfb, 8) == 0)
        return ContainerKind::CompoundFile;
    // Local file header, or the end record of an archive with no entries.
    if (n >= 4 && b[0] == 'P' && b[1] == 'K' &&
        ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6)))
        return ContainerKind::ZipArchive;
    size_t i = 0;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        i = 3;
    if (n >= i + 5 && std::memcmp(b + i, "<?xml", 5) == 0)
        return ContainerKind::Xml;
    if (std::memchr(b, 0, n))
        return ContainerKind::Binary;
    return ContainerKind::Text;
}

const char* ContainerKindName(ContainerKind kind)
{
    switch (kind)
    {
    case ContainerKind::Empty: return "empty";
    case ContainerKind::CompoundFile: return "compound file";
    case ContainerKind::ZipArchive: return "zip archive";
    case ContainerKind::Xml: return "xml";
    case ContainerKind::Text: return "text";
    case ContainerKind::Binary: return "binary";
    }
    return "binary";
}

} // namespace ORX
