#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A connector rule: which connector joins which two shapes.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshConnectorRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF012 };
    enum : uint8_t { DefaultVersion = 1 };

    EshConnectorRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshConnectorRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
