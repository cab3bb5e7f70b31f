#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An alignment rule of the drawing's solver.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshAlignRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF013 };
    enum : uint8_t { DefaultVersion = 0 };

    EshAlignRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshAlignRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
