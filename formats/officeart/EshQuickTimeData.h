#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// Movie data attached to a shape (record instance 1).
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshQuickTimeData : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF121 };
    enum : uint8_t { DefaultVersion = 3 };

    EshQuickTimeData() : EshAtom(RecordType, DefaultVersion) { setInstance(1); }
    explicit EshQuickTimeData(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
