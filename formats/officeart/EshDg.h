#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The drawing record of one drawing; the drawing id is the record instance.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshDg : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF008 };
    enum : uint8_t { DefaultVersion = 0 };

    EshDg() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDg(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
