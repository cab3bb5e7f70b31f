#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The most-recently-used colours.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshColorMRU : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF11A };
    enum : uint8_t { DefaultVersion = 0 };

    EshColorMRU() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshColorMRU(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
