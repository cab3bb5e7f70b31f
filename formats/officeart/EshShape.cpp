/*
 * Builds a shape's property groups over the content data it inherits and answers questions about
 * the shape from them. The kind tests compare the stored shape type with constants or inclusive
 * ranges. The fill and line tests let an explicit entry win and otherwise ask the shape library by
 * type, with text boxes as the exception; the shadow test does not depend on the type.
 */
#include "formats/officeart/EshShape.h"

#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/EshVisitObject.h"

// The groups are given the address of m_data, which belongs to a base class and so is already
// constructed here and outlives them on destruction.
EshShape::EshShape()
    : EshShapeBase(Type), m_properties(EshShapeProperties::Kind, &m_data), m_locks(EshShapeLocks::Kind, &m_data),
      m_imageData(EshShapeImageData::Kind, &m_data), m_textPath(EshTextPath::Kind, &m_data),
      m_path(EshPath::Kind, &m_data), m_skew(EshSkew::Kind, &m_data)
{
}

// Members go in reverse order; the groups leave the tables alone.
EshShape::~EshShape() {}

bool EshShape::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

bool EshShape::isCallout() const
{
    const int16_t type = m_properties.getShapeType();
    // Callout types lie in two separate ranges, and a type in either one counts.
    return (type >= EshShapeType_firstCallout && type <= EshShapeType_lastCallout) ||
           (type >= EshShapeType_firstBorderCallout && type <= EshShapeType_lastBorderCallout);
}

bool EshShape::isHostControl() const
{
    return m_properties.getShapeType() == EshShapeType_hostControl;
}

bool EshShape::isPictureFrame() const
{
    return m_properties.getShapeType() == EshShapeType_pictureFrame;
}

bool EshShape::isLine() const
{
    return m_properties.getShapeType() == EshShapeType_line;
}

bool EshShape::isWordArt() const
{
    const int16_t type = m_properties.getShapeType();
    return type >= EshShapeType_firstTextEffect && type <= EshShapeType_lastTextEffect;
}

bool EshShape::hasFillOn() const
{
    const EshFill& fill = getFill();
    // An entry that says off is returned as off; the type's default is used only when there is no
    // entry.
    if (fill.isOnSet())
        return fill.getOn();
    const int16_t type = m_properties.getShapeType();
    // The general fill default is handed to the library along with the type.
    const bool libraryDefault = EshShapeLib::isFillOn(static_cast<uint16_t>(type), EshFill::getDefaultOn());
    // The library keeps a text box unfilled; without entries it is filled.
    return type == EshShapeType_textBox ? !libraryDefault : libraryDefault;
}

bool EshShape::hasStrokeOn() const
{
    const EshStroke& stroke = getStroke();
    if (stroke.isOnSet())
        return stroke.getOn();
    const int16_t type = m_properties.getShapeType();
    // For a text box without an entry the library's true is turned into false, while a line shape
    // gets the library's answer unchanged.
    const bool libraryDefault = EshShapeLib::isStrokeOn(static_cast<uint16_t>(type), EshStroke::getDefaultOn());
    // The library strokes a text box; without entries it has no line.
    return type == EshShapeType_textBox ? !libraryDefault : libraryDefault;
}

bool EshShape::hasShadowOn() const
{
    const EshShadow& shadow = getShadow();
    // The shape type plays no part here, so text boxes need no exception.
    return shadow.isOnSet() ? shadow.getOn() : EshShadow::getDefaultOn();
}
