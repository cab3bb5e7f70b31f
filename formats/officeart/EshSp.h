#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The shape record: shape id and shape flags; the record instance is the shape type.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshSp : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF00A };
    enum : uint8_t { DefaultVersion = 2 };

    EshSp() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshSp(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
