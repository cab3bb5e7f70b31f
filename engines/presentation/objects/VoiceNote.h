#pragma once
#include <cstdint>

#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"

class EshShape;

namespace ORX {
namespace PZEngine {

// A picture frame that plays a sound: placed, sized, filled and stroked,
// but not rotated, flipped or given text. Owns its shape.
class VoiceNote : public virtual PZ_Object,
                  public DefaultVisible,
                  public DefaultMovable,
                  public DefaultResizable,
                  public DefaultFillable,
                  public DefaultLineable,
                  public Referencable
{
public:
    explicit VoiceNote(EshShape& shape);
    ~VoiceNote() override;

    // The external-object id the object refers to: an ExObjRefAtom among its
    // children, else inside its client data child; empty when there is none.
    static ObjectOrNothing<uint32_t> getExObjID(const PZ_Object& object);

    EshRectAtom* getClientAnchor() override;
    EshContentProperties& getContentProperties() override;
    using DefaultVisible::getClientAnchor;
    using DefaultVisible::getContentProperties;
    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    EshShape* getShape() override;
    uint32_t GetID() const override;

private:
    EshShape* m_shape;
};

} // namespace PZEngine
} // namespace ORX
