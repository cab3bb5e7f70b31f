/*
 * Joins the text capabilities to the shape's property groups. Two macros do most of the work: the
 * first makes four small accessors per value, the second makes the Get and Set methods that hand
 * those accessors to the shared optional-property helpers. The rest forwards capability queries
 * and derives two yes-or-no answers from the virtual GetText and GetOutlineTextIndex, so those
 * answers follow whatever a subclass reads.
 */
#include "engines/presentation/objects/TextCapabilities.h"

#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/CapabilityQueries.h"
#include "formats/officeart/EshShape.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {
namespace {

// Accessors of the five text-box values over a shape.
#define PZ_TEXT_ACCESSORS(Name, Type, Group, Prop)                                                                    \
    bool is##Name##Set(const EshShape& shape) { return shape.Group().is##Prop##Set(); }                               \
    Type get##Name(const EshShape& shape) { return shape.Group().get##Prop(); }                                       \
    void set##Name(EshShape& shape, const Type& value) { shape.Group().set##Prop(value); }                            \
    void unset##Name(EshShape& shape) { shape.Group().unset##Prop(); }
// The first line makes isTextAnchorSet, getTextAnchor, setTextAnchor and unsetTextAnchor over the
// Anchor property of getTextBox(). Bullet differs from the others in that its group is
// getShapeProperties().
PZ_TEXT_ACCESSORS(TextAnchor, EshTextAnchorEnums, getTextBox, Anchor)
PZ_TEXT_ACCESSORS(TextWrap, EshWrapStyleEnums, getTextBox, WrapStyle)
PZ_TEXT_ACCESSORS(FitShapeToText, bool, getTextBox, FitShapeToText)
PZ_TEXT_ACCESSORS(TextRotate90, EshTextRotateEnums, getTextBox, Rotate)
PZ_TEXT_ACCESSORS(Bullet, bool, getShapeProperties, Bullet)
#undef PZ_TEXT_ACCESSORS

} // namespace

Textable* Textable::queryForCapability(PZ_Object& object)
{
    return queryForTextableCapability(object);
}

// Reads the whole text to decide, and counts characters only; a subclass whose text can consist of
// fields has to override it.
bool Textable::IsTextEmpty(const PZ_Slide& slide, const PZ_Presentation& presentation, TTextMode mode) const
{
    CsString text;
    GetText(text, slide, presentation, mode);
    return text.m_ulCount == 0;
}

StyledTextable* StyledTextable::queryForCapability(PZ_Object& object)
{
    return queryForStyledTextableCapability(object);
}

const StyledTextable* StyledTextable::queryForCapability(const PZ_Object& object)
{
    return queryForStyledTextableCapability(object);
}

bool StyledTextable::IsOutlineText() const
{
    // Presence decides, not the number: a reference to index 0 is outline text too.
    return GetOutlineTextIndex().hasValue();
}

// The names pasted here must match those given to the accessor macro, or the generated methods do
// not compile. The const_cast is needed because getShape() is not const; the two accessors passed
// on by the getter take the shape as const.
#define PZ_TEXT_VALUE(Name, Type)                                                                                     \
    ObjectOrNothing<Type> DefaultStyledTextable::Get##Name() const                                                    \
    {                                                                                                                 \
        return Utilities::getOptionalProperty<Type>(*const_cast<DefaultStyledTextable*>(this)->getShape(),            \
                                                    &is##Name##Set, &get##Name);                                      \
    }                                                                                                                 \
    void DefaultStyledTextable::Set##Name(const ObjectOrNothing<Type>& value)                                         \
    {                                                                                                                 \
        Utilities::setOptionalProperty<Type>(value, *getShape(), &set##Name, &unset##Name);                           \
    }
PZ_TEXT_VALUE(TextAnchor, EshTextAnchorEnums)
PZ_TEXT_VALUE(TextWrap, EshWrapStyleEnums)
PZ_TEXT_VALUE(FitShapeToText, bool)
PZ_TEXT_VALUE(TextRotate90, EshTextRotateEnums)
PZ_TEXT_VALUE(Bullet, bool)
#undef PZ_TEXT_VALUE

} // namespace PZEngine
} // namespace ORX
