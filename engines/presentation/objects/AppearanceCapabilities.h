#pragma once
#include <cstdint>

#include "engines/presentation/objects/PZ_Object.h"
#include "foundation/engine/ObjectOrNothing.h"

class EshColor;
class EshShape;

// Property values of the line and fill properties, stored as the 32-bit
// values the property table holds (a value outside the known list is kept).
typedef int32_t EshFillTypeEnums;
typedef int32_t EshLineStyleEnums;
typedef int32_t EshDashStyleEnums;
typedef int32_t EshCapStyleEnums;
typedef int32_t EshArrowTypeEnums;
typedef int32_t EshArrowWidthEnums;
typedef int32_t EshArrowLengthEnums;

namespace ORX {
namespace PZEngine {

// The appearance values of a shape, one list per capability: operation
// name, value type, property group of the shape, the group's name for the
// property, and the name of the is-set accessor function.
#define PZ_FILL_VALUES(X)                                                                                             \
    X(FillOn, bool, Fill, On, isFillSet)                                                                              \
    X(FillType, EshFillTypeEnums, Fill, FillType, isFillTypeSet)                                                      \
    X(PrimaryFillColor, EshColor, Fill, Color, isPrimaryFillColorSet)                                                 \
    X(PrimaryFillOpacity, int32_t, Fill, Opacity, isPrimaryFillOpacitySet)                                            \
    X(SecondaryFillColor, EshColor, Fill, Color2, isSecondaryFillColorSet)                                            \
    X(SecondaryFillOpacity, int32_t, Fill, Opacity2, isSecondaryFillOpacitySet)
#define PZ_LINE_VALUES(X)                                                                                             \
    X(StrokeOn, bool, Stroke, On, isStrokeSet)                                                                        \
    X(PrimaryLineColor, EshColor, Stroke, Color, isPrimaryLineColorSet)                                               \
    X(PrimaryLineOpacity, int32_t, Stroke, Opacity, isPrimaryLineOpacitySet)                                          \
    X(SecondaryLineColor, EshColor, Stroke, Color2, isSecondaryLineColorSet)                                          \
    X(LineWeight, int32_t, Stroke, Weight, isLineWeightSet)                                                           \
    X(LineStyle, EshLineStyleEnums, Stroke, LineStyle, isLineStyleSet)                                                \
    X(LineDashStyle, EshDashStyleEnums, Stroke, PredefDashStyle, isLineDashStyleSet)                                  \
    X(LineCapStyle, EshCapStyleEnums, Stroke, CapStyle, isLineCapStyleSet)
#define PZ_ARROW_VALUES(X)                                                                                            \
    X(StartArrow, EshArrowTypeEnums, Stroke, StartArrow, isStartArrowSet)                                             \
    X(StartArrowWidth, EshArrowWidthEnums, Stroke, StartArrowWidth, isStartArrowWidthSet)                             \
    X(StartArrowLength, EshArrowLengthEnums, Stroke, StartArrowLength, isStartArrowLengthSet)                         \
    X(EndArrow, EshArrowTypeEnums, Stroke, EndArrow, isEndArrowSet)                                                   \
    X(EndArrowWidth, EshArrowWidthEnums, Stroke, EndArrowWidth, isEndArrowWidthSet)                                   \
    X(EndArrowLength, EshArrowLengthEnums, Stroke, EndArrowLength, isEndArrowLengthSet)

// One accessor per property and action over a shape's fill or line group:
// isXSet, getX (only called when set), setX, unsetX.
#define PZ_DECLARE_ACCESSORS(Name, Type, Group, Prop, IsSet)                                                          \
    bool IsSet(const EshShape& shape);                                                                                \
    Type get##Name(const EshShape& shape);                                                                            \
    void set##Name(EshShape& shape, const Type& value);                                                               \
    void unset##Name(EshShape& shape);
PZ_FILL_VALUES(PZ_DECLARE_ACCESSORS)
PZ_LINE_VALUES(PZ_DECLARE_ACCESSORS)
PZ_ARROW_VALUES(PZ_DECLARE_ACCESSORS)
#undef PZ_DECLARE_ACCESSORS

namespace Utilities {

// Empty when the shape's own table lacks the property; the getter is never
// called then, so reading adds nothing to the table.
template <class T>
ObjectOrNothing<T> getOptionalProperty(const EshShape& shape, bool (*isSet)(const EshShape&),
                                       T (*get)(const EshShape&))
{
    if (!isSet(shape))
        return ObjectOrNothing<T>();
    return ObjectOrNothing<T>(get(shape));
}

// A present value is stored; an empty one deletes the property.
template <class T>
void setOptionalProperty(const ObjectOrNothing<T>& value, EshShape& shape, void (*set)(EshShape&, const T&),
                         void (*unset)(EshShape&))
{
    if (value.hasValue())
        set(shape, *value.get());
    else
        unset(shape);
}

} // namespace Utilities

#define PZ_DECLARE_PURE(Name, Type, Group, Prop, IsSet)                                                               \
    virtual void Set##Name(const ObjectOrNothing<Type>& value) = 0;                                                   \
    virtual ObjectOrNothing<Type> Get##Name() const = 0;
#define PZ_DECLARE_DEFAULT(Name, Type, Group, Prop, IsSet)                                                            \
    void Set##Name(const ObjectOrNothing<Type>& value) override;                                                      \
    ObjectOrNothing<Type> Get##Name() const override;

// Fill of the shape's interior. Each value is optional: empty when the
// shape's own table lacks it; an empty value written deletes it.
class Fillable : public virtual PZ_Object
{
public:
    static Fillable* queryForCapability(PZ_Object& object);

    PZ_FILL_VALUES(PZ_DECLARE_PURE)
};

class DefaultFillable : public Fillable
{
public:
    PZ_FILL_VALUES(PZ_DECLARE_DEFAULT)
    virtual EshShape* getShape() = 0;
};

// The outline.
class Lineable : public virtual PZ_Object
{
public:
    PZ_LINE_VALUES(PZ_DECLARE_PURE)
};

class DefaultLineable : public Lineable
{
public:
    PZ_LINE_VALUES(PZ_DECLARE_DEFAULT)
    virtual EshShape* getShape() = 0;
};

// The line ends.
class Arrowable : public virtual PZ_Object
{
public:
    PZ_ARROW_VALUES(PZ_DECLARE_PURE)
};

class DefaultArrowable : public Arrowable
{
public:
    PZ_ARROW_VALUES(PZ_DECLARE_DEFAULT)
    virtual EshShape* getShape() = 0;
};

#undef PZ_DECLARE_PURE
#undef PZ_DECLARE_DEFAULT

} // namespace PZEngine
} // namespace ORX
