#pragma once
// Line spacing (LSPD): the spacing value and whether it is a multiple of
// single spacing (in 240ths) or a length in twips.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdLineSpaceDescriptor : public WrdObject
{
public:
    WrdLineSpaceDescriptor() { reset(); }
    WrdLineSpaceDescriptor(const WrdLineSpaceDescriptor& other) = default;
    WrdLineSpaceDescriptor& operator=(const WrdLineSpaceDescriptor& other) = default;
    ~WrdLineSpaceDescriptor() override {}
    virtual WrdLineSpaceDescriptor* clone() const { return new WrdLineSpaceDescriptor(*this); }
    // Single spacing: 240, multiple.
    void reset()
    {
        spacing = 240;
        multipleSpacing = 1;
    }
    bool operator==(const WrdLineSpaceDescriptor& other) const
    {
        return spacing == other.spacing && multipleSpacing == other.multipleSpacing;
    }
    bool operator!=(const WrdLineSpaceDescriptor& other) const { return !(*this == other); }

    int16_t spacing;
    uint16_t multipleSpacing;
};
