#pragma once
#include <cstdint>

#include "engines/presentation/objects/GeometryCapabilities.h"

class PptContainer;

namespace ORX {
namespace PZEngine {

// An object over a group container: child 0 holds the group's own shape
// (whose children are its client records), children 1 and on are the
// members. Its geometry is that of the group shape: CsException 23553 when
// child 0 is missing, is not a group shape or has no client anchor. Owns the
// container record.
class ContainingObject : public virtual PZ_Object, public DefaultVisible, public DefaultMovable, public DefaultResizable,
                         public Referencable
{
public:
    explicit ContainingObject(PptContainer& container);
    ~ContainingObject() override;

    EshRectAtom* getClientAnchor() override { return getClientAnchorPrv(); }
    EshContentProperties& getContentProperties() override { return getContentPropertiesPrv(); }
    using DefaultVisible::getClientAnchor;
    using DefaultVisible::getContentProperties;
    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    // The container's persist id.
    uint32_t GetID() const override { return GetIDPrv(); }

    uint32_t GetIDPrv() const;
    EshContentProperties& getContentPropertiesPrv();
    EshRectAtom* getClientAnchorPrv();

private:
    PptContainer* m_container;
};

// A group of objects: also rotated and flipped as a whole.
class Group : public ContainingObject, public DefaultRotatable, public DefaultFlippable
{
public:
    explicit Group(PptContainer& container) : ContainingObject(container) {}

    EshRectAtom* getClientAnchor() override { return getClientAnchorPrv(); }
    EshContentProperties& getContentProperties() override { return getContentPropertiesPrv(); }
    using DefaultVisible::getClientAnchor;
    using DefaultVisible::getContentProperties;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
};

// A table: its members are its cells, each placed by its own shape's
// bounds; no row or column structure is kept. Not rotated or flipped.
class Table : public ContainingObject
{
public:
    explicit Table(PptContainer& container) : ContainingObject(container) {}

    static const Table* queryForType(const PZ_Object& object);

    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
};

} // namespace PZEngine
} // namespace ORX
