#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A blip store entry: one picture of the document's blip store.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshBSE : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF007 };
    enum : uint8_t { DefaultVersion = 2 };

    EshBSE() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshBSE(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
