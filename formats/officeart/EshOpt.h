#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A property table: 0xF00B (primary) or 0xF122 (tertiary).
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshOpt : public EshAtom
{
public:
    enum : uint8_t { DefaultVersion = 3 };

    explicit EshOpt(uint16_t type) : EshAtom(type, DefaultVersion) {}
    explicit EshOpt(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
