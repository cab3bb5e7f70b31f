#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An arc rule: the shape an arc rule applies to.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshArcRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF014 };
    enum : uint8_t { DefaultVersion = 0 };

    EshArcRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshArcRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
