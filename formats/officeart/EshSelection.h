#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The selection of a drawing.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshSelection : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF119 };
    enum : uint8_t { DefaultVersion = 0 };

    EshSelection() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshSelection(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
