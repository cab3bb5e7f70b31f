#pragma once
#include <cstdint>

#include "formats/officeart/EshPropertyGroup.h"

template <class R, class A>
class CsOrientedBounds;

// The properties every shape-like object has: its shape id, its bounds and
// its orientation (rotation in property 4, flips in the shape record). Bound
// to the object's content data; its table is the primary table.
class EshContentProperties : public EshPropertyGroup
{
public:
    enum : PID
    {
        RotationId = 0x004, // rotation
    };

    EshContentProperties(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}

    uint32_t getShapeID() const;
    void setShapeID(uint32_t id);

    int32_t getLeft() const;
    int32_t getTop() const;
    int32_t getRight() const;
    int32_t getBottom() const;

    ESH_IS(Rotation)
    // Copies the rectangle, both flips into the shape record and the
    // rotation (degrees) as 16.16 property 4, which is written even for 0.
    void setBounds(const CsOrientedBounds<int32_t, double>& bounds);
    // The rectangle, the flips and the rotation in degrees normalised into
    // 0 to 360 (0 when property 4 is absent).
    void getBounds(CsOrientedBounds<int32_t, double>& bounds) const;
};

// The locks of a shape-like object; no accessors of its own.
class EshContentLocks : public EshPropertyGroup
{
public:
    EshContentLocks(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
};

// The locks of a shape.
class EshShapeLocks : public EshContentLocks
{
public:
    enum : uint16_t { Kind = 23 };
    enum : PID
    {
        TextId = 0x07F - 2, // fLockText
    };

    EshShapeLocks(uint16_t kind, EshContentData* owner) : EshContentLocks(kind, owner) {}
    ~EshShapeLocks() override;

    ESH_SET_BOOL(Text)
};
