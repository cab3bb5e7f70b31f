#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"

// The background shape of a slide or page.
// A semantic object built from a group of records. Its content (property
// tables, shape record, bounds and property groups) comes with the drawing
// object model; until then it carries its type id only.
class EshBackground : public EshObject
{
public:
    enum : uint16_t { Type = 12 };

    EshBackground() : EshObject(Type) {}

    bool accept(EshVisitor& visitor) override;
};
