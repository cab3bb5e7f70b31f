#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"

// The shape defaults of a drawing group.
// A semantic object built from a group of records. Its content (property
// tables, shape record, bounds and property groups) comes with the drawing
// object model; until then it carries its type id only.
class EshShapeDefaults : public EshObject
{
public:
    enum : uint16_t { Type = 4 };

    EshShapeDefaults() : EshObject(Type) {}

    bool accept(EshVisitor& visitor) override;
};
