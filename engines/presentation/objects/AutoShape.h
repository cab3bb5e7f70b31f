#pragma once
#include <cstdint>

#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"

class EshShape;

namespace ORX {
namespace PZEngine {

// A drawn shape on a slide: it owns its OfficeArt shape; its client records
// (anchor, client data, text box) are its child objects. It can be moved,
// resized, rotated and flipped; the subclasses add appearance and text.
class AutoShape : public virtual PZ_Object,
                  public DefaultVisible,
                  public DefaultMovable,
                  public DefaultResizable,
                  public DefaultRotatable,
                  public DefaultFlippable,
                  public Referencable
{
public:
    // Takes the shape.
    explicit AutoShape(EshShape& shape);
    ~AutoShape() override;

    static AutoShape* queryForType(PZ_Object& object);
    static const AutoShape* queryForType(const PZ_Object& object);

    EshRectAtom* getClientAnchor() override;
    EshContentProperties& getContentProperties() override;
    using DefaultVisible::getClientAnchor;
    using DefaultVisible::getContentProperties;
    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    virtual EshShape* getShape();
    const EshShape* getShape() const { return m_shape; }
    // The shape's spid.
    uint32_t GetID() const override;

    // The shape id of the master shape it inherits from (hspMaster), when
    // the shape's own table holds it; reading adds nothing.
    ObjectOrNothing<uint32_t> GetMasterID() const;

private:
    EshShape* m_shape;
};

// A closed outline: filled, stroked, with styled text.
class ClosedAutoShape : public AutoShape, public DefaultFillable, public DefaultLineable, public DefaultStyledTextable
{
public:
    explicit ClosedAutoShape(EshShape& shape) : AutoShape(shape) {}

    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    using AutoShape::getShape;
    EshShape* getShape() override { return AutoShape::getShape(); }
};

// A line or connector: stroked, with line ends.
class OpenAutoShape : public AutoShape, public DefaultLineable, public DefaultArrowable
{
public:
    explicit OpenAutoShape(EshShape& shape) : AutoShape(shape) {}

    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    using AutoShape::getShape;
    EshShape* getShape() override { return AutoShape::getShape(); }
};

// A picture frame; the picture is the blip its properties name.
class Picture : public AutoShape, public DefaultLineable
{
public:
    explicit Picture(EshShape& shape) : AutoShape(shape) {}

    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    using AutoShape::getShape;
    EshShape* getShape() override { return AutoShape::getShape(); }
};

// A text box: filled, stroked, with styled text.
class Textbox : public AutoShape, public DefaultFillable, public DefaultLineable, public DefaultStyledTextable
{
public:
    explicit Textbox(EshShape& shape) : AutoShape(shape) {}

    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    using AutoShape::getShape;
    EshShape* getShape() override { return AutoShape::getShape(); }
};

} // namespace PZEngine
} // namespace ORX
