#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An atom of a type the factory does not list, kept as uninterpreted bytes.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshRawAtom : public EshAtom
{
public:
    EshRawAtom(uint16_t type, uint8_t version) : EshAtom(type, version) {}
    explicit EshRawAtom(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
