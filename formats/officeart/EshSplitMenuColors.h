#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The colours of the split menus.
// The record's fields and body come with the record's reader and writer;
// until then it carries its header only.
class EshSplitMenuColors : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF11E };
    enum : uint8_t { DefaultVersion = 0 };

    EshSplitMenuColors() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshSplitMenuColors(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
