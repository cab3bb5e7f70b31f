#pragma once
#include <cstddef>

namespace ORX {

// What kind of container a file is, judged from its first bytes.
enum class ContainerKind
{
    Empty,
    CompoundFile,
    ZipArchive,
    Xml,
    Text,
    Binary,
};

ContainerKind IdentifyContainer(const unsigned char* bytes, size_t count);
const char* ContainerKindName(ContainerKind kind);

} // namespace ORX
