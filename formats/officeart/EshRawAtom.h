#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/storage/OcBinaryData.h"

// An atom of a type the factory does not list, kept as its uninterpreted body
// bytes so that it writes back byte for byte.
class EshRawAtom : public EshAtom
{
public:
    EshRawAtom(uint16_t type, uint8_t version) : EshAtom(type, version) {}
    explicit EshRawAtom(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    OcBinaryData& getData() { return m_data; }
    const OcBinaryData& getData() const { return m_data; }

private:
    OcBinaryData m_data;
};
