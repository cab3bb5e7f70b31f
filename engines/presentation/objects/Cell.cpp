/*
 * Presents a table cell as a thin layer over the OfficeArt shape it owns. Its id and bounds are
 * read from the shape's content properties on each call, and the inherited fill and text defaults
 * reach the same shape through getShape().
 */
#include "engines/presentation/objects/Cell.h"

#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "formats/officeart/EshShape.h"

namespace ORX {
namespace PZEngine {

// The destructor deletes this shape, so the caller must pass one made with new and give up
// ownership.
Cell::Cell(EshShape& shape) : m_shape(&shape) {}

Cell::~Cell()
{
    delete m_shape;
}

Cell* Cell::queryForType(PZ_Object& object)
{
    return queryForCellType(object);
}

uint32_t Cell::GetID() const
{
    return m_shape->getContentProperties().getShapeID();
}

EshObject* Cell::getEshObject()
{
    return m_shape;
}

void Cell::accept(ObjectVisitor& visitor)
{
    visitor.visit(*this);
}

void Cell::accept(ConstObjectVisitor& visitor) const
{
    visitor.visit(*this);
}

CsRect<int32_t> Cell::getRectangle() const
{
    const EshContentProperties& properties = m_shape->getContentProperties();
    return CsRect<int32_t>(properties.getLeft(), properties.getTop(), properties.getRight(), properties.getBottom());
}

CsPoint<int32_t> Cell::GetCenter() const
{
    // Center and size both start from getRectangle(), so they describe the same bounds.
    return Utilities::GetCenter(getRectangle());
}

CsPoint<uint32_t> Cell::GetSize() const
{
    return Utilities::GetSize(getRectangle());
}

} // namespace PZEngine
} // namespace ORX
