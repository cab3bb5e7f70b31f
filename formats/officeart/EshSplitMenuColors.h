#pragma once
#include <cstdint>

#include "formats/officeart/EshColorMRU.h"

// The colours of the split menus (the same body as the recent colours).
class EshSplitMenuColors : public EshColorListAtom
{
public:
    enum : uint16_t { RecordType = 0xF11E };
    enum : uint8_t { DefaultVersion = 0 };

    EshSplitMenuColors() : EshColorListAtom(RecordType, DefaultVersion) {}
    explicit EshSplitMenuColors(const EshHeader& header) : EshColorListAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
