#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A callout rule: the shape a callout rule applies to.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshCalloutRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF017 };
    enum : uint8_t { DefaultVersion = 0 };

    EshCalloutRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshCalloutRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
