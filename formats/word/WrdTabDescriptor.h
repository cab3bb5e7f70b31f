#pragma once
// One tab stop's kind (TBD): its alignment and its leader character code.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdTabDescriptor : public WrdObject
{
public:
    WrdTabDescriptor() : alignment(0), leader(0) {}
    WrdTabDescriptor(const WrdTabDescriptor& other) = default;
    WrdTabDescriptor& operator=(const WrdTabDescriptor& other) = default;
    ~WrdTabDescriptor() override {}
    virtual WrdTabDescriptor* clone() const { return new WrdTabDescriptor(*this); }
    bool operator==(const WrdTabDescriptor& other) const
    {
        return alignment == other.alignment && leader == other.leader;
    }
    bool operator!=(const WrdTabDescriptor& other) const { return !(*this == other); }

    // Justification code 0-7 and leader code 0-7, as stored.
    int32_t alignment;
    int32_t leader;
};
