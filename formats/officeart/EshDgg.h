#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The drawing group record: shape-id bookkeeping of all drawings of a document.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshDgg : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF006 };
    enum : uint8_t { DefaultVersion = 0 };

    EshDgg() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDgg(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
