#pragma once
#include <cstdint>

#include "engines/presentation/objects/PZ_Object.h"
#include "foundation/geometry/CsPoint.h"

class EshContentProperties;
class EshRectAtom;

namespace ORX {
namespace PZEngine {

// The geometric capabilities of slide objects. Each interface has PZ_Object
// as a virtual base, so an object carries one PZ_Object however many it has.
// The default implementations keep no state: they read and write the
// object's client anchor (the rectangle the slide shows it in, with width and
// height exchanged while the object is turned by about a quarter) and the
// rotation and flips in its content properties, which the object class
// answers through the hooks.

// Centre, size (width and height of the unrotated object) and rotation
// (degrees, 0 to 360) can be read.
class Visible : public virtual PZ_Object
{
public:
    static Visible* queryForCapability(PZ_Object& object);

    virtual CsPoint<int32_t> GetCenter() const = 0;
    virtual CsPoint<uint32_t> GetSize() const = 0;
    virtual double GetRotation() const = 0;
};

class DefaultVisible : public virtual Visible
{
public:
    CsPoint<int32_t> GetCenter() const override { return GetCenterPrv(); }
    CsPoint<uint32_t> GetSize() const override { return GetSizePrv(); }
    double GetRotation() const override { return GetRotationPrv(); }

    // CsException 23553 when the object has no client anchor.
    virtual EshRectAtom* getClientAnchor() = 0;
    virtual EshContentProperties& getContentProperties() = 0;
    const EshRectAtom* getClientAnchor() const { return const_cast<DefaultVisible*>(this)->getClientAnchor(); }
    const EshContentProperties& getContentProperties() const
    {
        return const_cast<DefaultVisible*>(this)->getContentProperties();
    }

    CsPoint<int32_t> GetCenterPrv() const;
    CsPoint<uint32_t> GetSizePrv() const;
    double GetRotationPrv() const;
};

// The centre can be set: the anchor moves without changing its size.
class Movable : public virtual Visible
{
public:
    static Movable* queryForCapability(PZ_Object& object);

    virtual void SetCenter(const CsPoint<int32_t>& center) = 0;
};

class DefaultMovable : public Movable
{
public:
    void SetCenter(const CsPoint<int32_t>& center) override;
    virtual EshRectAtom* getClientAnchor() = 0;
};

// The size can be set (unrotated width and height) about the same centre.
class Resizable : public virtual Visible
{
public:
    static Resizable* queryForCapability(PZ_Object& object);

    virtual void SetSize(const CsPoint<uint32_t>& size) = 0;
};

class DefaultResizable : public Resizable
{
public:
    void SetSize(const CsPoint<uint32_t>& size) override;
    virtual EshRectAtom* getClientAnchor() = 0;
    virtual EshContentProperties& getContentProperties() = 0;
};

// The rotation can be set (degrees as the user sees them).
class Rotatable : public virtual Visible
{
public:
    static Rotatable* queryForCapability(PZ_Object& object);

    virtual void SetRotation(double degrees) = 0;
};

class DefaultRotatable : public Rotatable
{
public:
    // CsException 1004 for an angle that is not a finite number. When the
    // new angle moves the object in or out of the exchanged state the anchor
    // is looked up first, so a missing one (23553) leaves everything as it
    // was.
    void SetRotation(double degrees) override;
    virtual EshRectAtom* getClientAnchor() = 0;
    virtual EshContentProperties& getContentProperties() = 0;
};

// The object can be mirrored. Reached through the object's class.
class Flippable : public virtual PZ_Object
{
public:
    virtual void FlipHorizontal() = 0;
    virtual void FlipVertical() = 0;
};

class DefaultFlippable : public Flippable
{
public:
    void FlipHorizontal() override { Flip(true); }
    void FlipVertical() override { Flip(false); }
    // Toggles one flip flag; the stored rotation stays, the seen one
    // changes, and the anchor's width and height are exchanged when that
    // changes the exchanged state (the anchor is looked up first).
    void Flip(bool horizontal);
    virtual EshRectAtom* getClientAnchor() = 0;
    virtual EshContentProperties& getContentProperties() = 0;
};

// The object has an id (a shape its shape id, a group or table the persist
// id of its container). Every class answers it itself.
class Referencable : public virtual PZ_Object
{
public:
    static const Referencable* queryForCapability(const PZ_Object& object);

    virtual uint32_t GetID() const = 0;
};

} // namespace PZEngine
} // namespace ORX
