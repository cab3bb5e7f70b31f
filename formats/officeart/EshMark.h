#pragma once
#include <cstdint>

#include "formats/officeart/EshHeader.h"
#include "foundation/containers/ChStack.h"

// A saved read position of the OfficeArt reader: its stack of open container
// headers and the stream position. Copies are deep.
class EshMark
{
public:
    EshMark() : m_containers(10), m_position(0) {}

    ChStack<EshHeader> m_containers;
    uint32_t m_position;
};
