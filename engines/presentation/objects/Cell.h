#pragma once
#include <cstdint>

#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "foundation/geometry/CsRect.h"

class EshShape;

namespace ORX {
namespace PZEngine {

// A table cell: a rectangle shape inside the table's group. Its place is its
// shape's own bounds in the table's coordinate space; it is filled and holds
// styled text, but is never moved, resized or turned on its own. Owns its
// shape.
class Cell : public virtual PZ_Object,
             public virtual Visible,
             public Referencable,
             public DefaultFillable,
             public DefaultStyledTextable
{
public:
    explicit Cell(EshShape& shape);
    ~Cell() override;

    static Cell* queryForType(PZ_Object& object);

    uint32_t GetID() const override;
    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    CsPoint<int32_t> GetCenter() const override;
    CsPoint<uint32_t> GetSize() const override;
    // Always 0: a cell turns with its table.
    double GetRotation() const override { return 0; }
    EshShape* getShape() override { return m_shape; }

    // The cell shape's bounds (left, top, right, bottom).
    CsRect<int32_t> getRectangle() const;

private:
    EshShape* m_shape;
};

} // namespace PZEngine
} // namespace ORX
