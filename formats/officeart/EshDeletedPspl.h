#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An entry of the deleted shape list.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshDeletedPspl : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF11D };
    enum : uint8_t { DefaultVersion = 0 };

    EshDeletedPspl() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDeletedPspl(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
