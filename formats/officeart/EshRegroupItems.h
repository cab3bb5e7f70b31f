#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// Regrouping information: pairs of new and old shape ids.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshRegroupItems : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF118 };
    enum : uint8_t { DefaultVersion = 0 };

    EshRegroupItems() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshRegroupItems(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
