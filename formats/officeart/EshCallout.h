#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

// A shape's callout settings; no accessors of its own.
class EshCallout : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 22 };

    EshCallout(uint16_t kind, EshOpt* table) : EshPropertyGroup(kind, table) {}
    EshCallout(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
};
