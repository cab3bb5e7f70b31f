/*
 * Holds character formatting as values plus override flags, where a flag tells whether this set
 * states the property or merely shows a default. Sets are layered in two directions:
 * applyBaseProperties fills what this set leaves open from a set below it, while
 * accumulateBaseProperties lays another set on top. Toggles can be relative to the set below, so
 * layering them takes arithmetic and not just a copy. Macro lists generate the repeated code;
 * colours, shading, border and dates are handled by hand beside them. Layering looks at the flags
 * first, so a value and its flag must change together.
 */
#include "formats/word/WrdCharacterProperties.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdShading.h"

#include <memory>

WrdCharacterProperties::WrdCharacterPropertiesOverridden::WrdCharacterPropertiesOverridden()
{
    clear();
}

void WrdCharacterProperties::WrdCharacterPropertiesOverridden::clear()
{
// The macro list supplies one statement per flag here, in the comparison and in the count, so a
// flag added to the list is covered in all three.
#define ZV_CLEAR_FLAG(name) name = 0;
    ZV_WRD_CHP_FLAGS(ZV_CLEAR_FLAG)
#undef ZV_CLEAR_FLAG
}

bool WrdCharacterProperties::WrdCharacterPropertiesOverridden::operator==(
    const WrdCharacterPropertiesOverridden& other) const
{
#define ZV_COMPARE_FLAG(name)                                                                                          \
    if (name != other.name)                                                                                            \
        return false;
    ZV_WRD_CHP_FLAGS(ZV_COMPARE_FLAG)
#undef ZV_COMPARE_FLAG
    return true;
}

bool WrdCharacterProperties::WrdCharacterPropertiesOverridden::isAnythingOverridden() const
{
    // The spare flags belong to no property.
    uint32_t set = 0;
// Adds up the flags; the result is then compared with the sum of the spares. With two spares set
// and nothing else, 2 > 2 is false and the set counts as empty.
#define ZV_COUNT_FLAG(name) set += name;
    ZV_WRD_CHP_FLAGS(ZV_COUNT_FLAG)
#undef ZV_COUNT_FLAG
    return set > static_cast<uint32_t>(SpareFlag1 + SpareFlag2 + SpareFlag3 + SpareFlag4);
}

// Takes ownership of the objects passed in and creates a default one for each null, so the
// pointers can be used without a test elsewhere. The reset in the body clears the passed objects
// too: whatever values they came with are lost.
WrdCharacterProperties::WrdCharacterProperties(WrdShading* shading, WrdBorder* border,
                                               WrdDateTime* revisionPropertiesDateTime, WrdDateTime* conflictDateTime,
                                               WrdDateTime* revisionListNumberDateTime, WrdDateTime* revisionEdit,
                                               WrdDateTime* revisionDelete)
    : m_pShading(shading ? shading : new WrdShading()), m_pBorder(border ? border : new WrdBorder()),
      m_pRevisionPropertiesDateTime(revisionPropertiesDateTime ? revisionPropertiesDateTime : new WrdDateTime()),
      m_pConflictDateTime(conflictDateTime ? conflictDateTime : new WrdDateTime()),
      m_pRevisionListNumberDateTime(revisionListNumberDateTime ? revisionListNumberDateTime : new WrdDateTime()),
      m_pRevisionEdit(revisionEdit ? revisionEdit : new WrdDateTime()),
      m_pRevisionDelete(revisionDelete ? revisionDelete : new WrdDateTime())
{
    reset();
}

WrdCharacterProperties::WrdCharacterProperties()
    : WrdCharacterProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

// Builds a full default set with objects of its own before copying. As the delegated constructor
// has finished by then, the destructor frees those objects if copying throws.
WrdCharacterProperties::WrdCharacterProperties(const WrdCharacterProperties& other)
    : WrdCharacterProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
    copyValues(other);
}

WrdCharacterProperties& WrdCharacterProperties::operator=(const WrdCharacterProperties& other)
{
    if (this != &other)
        copyValues(other);
    return *this;
}

// Copies what the pointers refer to, not the pointers, so the two sets stay independent and each
// destructor frees only its own objects. Flags are copied along with the values, so the copy
// states exactly the properties the source states.
void WrdCharacterProperties::copyValues(const WrdCharacterProperties& other)
{
    m_Color = other.m_Color;
    m_UnderlineColor = other.m_UnderlineColor;
    m_RevisionListNumberText = other.m_RevisionListNumberText;
    *m_pShading = *other.m_pShading;
    *m_pBorder = *other.m_pBorder;
    *m_pRevisionPropertiesDateTime = *other.m_pRevisionPropertiesDateTime;
    *m_pConflictDateTime = *other.m_pConflictDateTime;
    *m_pRevisionListNumberDateTime = *other.m_pRevisionListNumberDateTime;
    *m_pRevisionEdit = *other.m_pRevisionEdit;
    *m_pRevisionDelete = *other.m_pRevisionDelete;
#define ZV_COPY(kind, type, name, initial) m_##name = other.m_##name;
    ZV_WRD_CHP_PROPERTIES(ZV_COPY)
#undef ZV_COPY
    m_overridden = other.m_overridden;
    m_OLEObjectDataFromPictureLocation = other.m_OLEObjectDataFromPictureLocation;
}

WrdCharacterProperties::~WrdCharacterProperties()
{
    delete m_pShading;
    delete m_pBorder;
    delete m_pRevisionPropertiesDateTime;
    delete m_pConflictDateTime;
    delete m_pRevisionListNumberDateTime;
    delete m_pRevisionEdit;
    delete m_pRevisionDelete;
}

WrdCharacterProperties* WrdCharacterProperties::clone() const
{
    return new WrdCharacterProperties(*this);
}

void WrdCharacterProperties::reset()
{
    convertWord97ColorEnumToColor(eWord97Auto, m_Color);
    convertWord97ColorEnumToColor(eWord97Auto, m_UnderlineColor);
    m_RevisionListNumberText.clear();
    m_pShading->reset();
    m_pBorder->reset();
    m_pRevisionPropertiesDateTime->reset();
    m_pConflictDateTime->reset();
    m_pRevisionListNumberDateTime->reset();
    m_pRevisionEdit->reset();
    m_pRevisionDelete->reset();
// The list carries the initial value of each property; the cast turns it into the member's own
// type, enumerations included. With the flags cleared below, the set then shows defaults and
// states nothing.
#define ZV_RESET(kind, type, name, initial) m_##name = static_cast<type>(initial);
    ZV_WRD_CHP_PROPERTIES(ZV_RESET)
#undef ZV_RESET
    m_overridden.clear();
    m_OLEObjectDataFromPictureLocation = false;
}

bool WrdCharacterProperties::operator==(const WrdCharacterProperties& other) const
{
    // The flags take part, so two sets with the same values still differ if one states a property
    // that the other only shows as a default.
    if (m_overridden != other.m_overridden || m_Color != other.m_Color || m_UnderlineColor != other.m_UnderlineColor ||
        !(m_RevisionListNumberText == other.m_RevisionListNumberText) || *m_pShading != *other.m_pShading ||
        *m_pBorder != *other.m_pBorder || *m_pRevisionPropertiesDateTime != *other.m_pRevisionPropertiesDateTime ||
        *m_pConflictDateTime != *other.m_pConflictDateTime ||
        *m_pRevisionListNumberDateTime != *other.m_pRevisionListNumberDateTime ||
        *m_pRevisionEdit != *other.m_pRevisionEdit || *m_pRevisionDelete != *other.m_pRevisionDelete)
        return false;
#define ZV_EQUAL(kind, type, name, initial)                                                                            \
    if (m_##name != other.m_##name)                                                                                    \
        return false;
    ZV_WRD_CHP_PROPERTIES(ZV_EQUAL)
#undef ZV_EQUAL
    return true;
}

// The flag is set when the reference is handed out, before the caller has written anything.
// Calling this or one of the reference getters below just to read therefore makes the property
// count as stated by this set.
CsColour& WrdCharacterProperties::getColorReference()
{
    m_overridden.Color = 1;
    return m_Color;
}

CsColour& WrdCharacterProperties::getUnderlineColorReference()
{
    m_overridden.UnderlineColor = 1;
    return m_UnderlineColor;
}

WrdShading& WrdCharacterProperties::getShadingReference()
{
    m_overridden.Shading = 1;
    return *m_pShading;
}

WrdBorder& WrdCharacterProperties::getBorderReference()
{
    m_overridden.Border = 1;
    return *m_pBorder;
}

WrdDateTime& WrdCharacterProperties::getRevisionPropertiesDateTimeReference()
{
    m_overridden.RevisionPropertiesDateTime = 1;
    return *m_pRevisionPropertiesDateTime;
}

WrdDateTime& WrdCharacterProperties::getRevisionListNumberDateTimeReference()
{
    m_overridden.RevisionListNumberDateTime = 1;
    return *m_pRevisionListNumberDateTime;
}

WrdDateTime& WrdCharacterProperties::getRevisionEditReference()
{
    m_overridden.RevisionEdit = 1;
    return *m_pRevisionEdit;
}

WrdDateTime& WrdCharacterProperties::getRevisionDeleteReference()
{
    m_overridden.RevisionDelete = 1;
    return *m_pRevisionDelete;
}

// Generates a method that puts the default back and clears the flag, so the property is open again
// and can be filled from a base set. Clearing the flag alone would leave the old value visible to
// readers of the member.
#define ZV_CLEAR(name, value)                                                                                          \
    void WrdCharacterProperties::clear##name()                                                                         \
    {                                                                                                                  \
        m_##name = static_cast<decltype(m_##name)>(value);                                                             \
        m_overridden.name = 0;                                                                                         \
    }
ZV_CLEAR(Bold, 0)
ZV_CLEAR(Italic, 0)
ZV_CLEAR(Strikethrough, 0)
ZV_CLEAR(Outline, 0)
ZV_CLEAR(Shadow, 0)
ZV_CLEAR(SmallCaps, 0)
ZV_CLEAR(Caps, 0)
ZV_CLEAR(FontSize, 20)
ZV_CLEAR(FontIndexForASCIIText, 0)
ZV_CLEAR(FontIndexForOtherText, 0)
ZV_CLEAR(Underline, 0)
ZV_CLEAR(Color97, 0)
ZV_CLEAR(Highlighted, 0)
ZV_CLEAR(HighlightColor97, 0)
ZV_CLEAR(StyleIndex, 10)
#undef ZV_CLEAR

void WrdCharacterProperties::clearColor()
{
    convertWord97ColorEnumToColor(eWord97Auto, m_Color);
    m_overridden.Color = 0;
}

void WrdCharacterProperties::clearDataLink()
{
    // Saved first because the member is set to -1 below, while the three tests after that still
    // need the old location.
    const int32_t location = m_OffsetToPictureData;
    m_SpecialCharacter = 0;
    m_overridden.SpecialCharacter = 0;
    m_Data = 0;
    m_overridden.Data = 0;
    m_EmbeddedObject = 0;
    m_overridden.EmbeddedObject = 0;
    m_OffsetToPictureData = -1;
    m_overridden.OffsetToPictureData = 0;
    m_OffsetToFormFieldData = -1;
    m_overridden.OffsetToFormFieldData = 0;
    // Object data goes only if it hangs on the picture location, by equal value or by its origin
    // mark. With a picture offset of 1200, an object-data offset of 1200 is dropped, and one of
    // 3000 stays unless the mark is set.
    if (m_OffsetToOLEObjectData == location || m_OLEObjectDataFromPictureLocation) {
        m_OffsetToOLEObjectData = -1;
        m_overridden.OffsetToOLEObjectData = 0;
    }
    // The identifier is unsigned and can hold the same number as the location, so the location is
    // cast for the comparison.
    if (m_ObjectIDForOLE2 == static_cast<uint32_t>(location)) {
        m_ObjectIDForOLE2 = 0;
        m_overridden.ObjectIDForOLE2 = 0;
    }
    if (m_OffsetToOLE1Object == location) {
        m_OffsetToOLE1Object = -1;
        m_overridden.OffsetToOLE1Object = 0;
    }
    // Must stay after the test of the object-data offset, which reads this mark.
    m_OLEObjectDataFromPictureLocation = false;
}

// Puts the number revision back to its defaults. The text has no flag cleared with it here, so
// emptying it is all that is needed.
void WrdCharacterProperties::clearListNumberRevisionAttributes()
{
    m_RevisionListNumber = 0;
    m_overridden.RevisionListNumber = 0;
    m_pRevisionListNumberDateTime->reset();
    m_overridden.RevisionListNumberDateTime = 0;
    m_IndexToAuthorIDOfRevisionListNumber = 0;
    m_overridden.IndexToAuthorIDOfRevisionListNumber = 0;
    m_RevisionListNumberText.clear();
}

// Resets values as well as flags. restateOver relies on this to keep revision marks out of what it
// carries over.
void WrdCharacterProperties::clearAllRevisionAttributes()
{
    m_RevisionMarkDelete = eOff;
    m_overridden.RevisionMarkDelete = 0;
    m_pRevisionDelete->reset();
    m_overridden.RevisionDelete = 0;
    m_RevisionMark = eOff;
    m_overridden.RevisionMark = 0;
    m_IndexToAuthorIDOfRevisionDelete = 0;
    m_overridden.IndexToAuthorIDOfRevisionDelete = 0;
    m_pRevisionEdit->reset();
    m_overridden.RevisionEdit = 0;
    m_IndexToAuthorIDOfRevisionEdit = 0;
    m_overridden.IndexToAuthorIDOfRevisionEdit = 0;
    clearListNumberRevisionAttributes();
    m_RevisionProperties = 0;
    m_overridden.RevisionProperties = 0;
    m_pRevisionPropertiesDateTime->reset();
    m_overridden.RevisionPropertiesDateTime = 0;
    m_IndexToAuthorIDOfRevisionProperties = 0;
    m_overridden.IndexToAuthorIDOfRevisionProperties = 0;
}

bool WrdCharacterProperties::doRevisionsExist() const
{
    // Asks whether a revision is stated, not whether it is on: a RevisionMark explicitly set to
    // eOff still counts. Author indexes and the other dates alone do not.
    return m_overridden.RevisionMarkDelete || m_overridden.RevisionEdit || m_overridden.RevisionListNumber ||
           m_overridden.RevisionMark || m_overridden.RevisionProperties;
}

bool WrdCharacterProperties::isPicture() const
{
    // An offset of 0 is a valid location and -1 means none, hence the test for >= 0. This test and
    // the two below exclude one another: a form field needs m_Data set, the other two need it
    // clear, and those two differ in m_EmbeddedObject.
    return m_SpecialCharacter && !m_Data && !m_EmbeddedObject && !m_Ole2 && m_OffsetToPictureData >= 0;
}

bool WrdCharacterProperties::isOle1Object() const
{
    // Either offset will do, as the object may be found through the general object data or through
    // the OLE 1 offset.
    return m_SpecialCharacter && !m_Data && m_EmbeddedObject && !m_Ole2 &&
           (m_OffsetToOLEObjectData >= 0 || m_OffsetToOLE1Object >= 0);
}

bool WrdCharacterProperties::isFormFieldData() const
{
    return m_SpecialCharacter && m_Data && m_OffsetToFormFieldData >= 0;
}

// Works out what a toggle means over a given base without changing either: the opposite of eOn is
// eOff, eSameAsBase yields the base, and an absolute toggle wins outright. If the base is itself
// relative, the opposite cannot be settled and stays eOppositeOfBase.
WrdCharacterProperties::PropertyModifierEnums WrdCharacterProperties::resolveToAbsolute(PropertyModifierEnums base,
                                                                                        PropertyModifierEnums toggle)
{
    if (toggle == eOppositeOfBase) {
        if (base == eOn)
            return eOff;
        if (base == eOff)
            return eOn;
        return eOppositeOfBase;
    }
    if (toggle == eSameAsBase)
        return base;
    return toggle;
}

// Lays a later toggle over an earlier one in place. Without resolve the source simply replaces the
// target, relative or not.
void WrdCharacterProperties::applyImplicitProperty(PropertyModifierEnums& target, PropertyModifierEnums source,
                                                   bool resolve)
{
    if (!resolve) {
        target = source;
        return;
    }
    if (source == eSameAsBase)
        return;
    if (source == eOppositeOfBase) {
        // Turns an absolute target round, so eOn becomes eOff. Two opposites cancel out: a target
        // that was already the opposite of its base ends up the same as the base.
        if (target == eOff)
            target = eOn;
        else if (target == eOn)
            target = eOff;
        else if (target == eOppositeOfBase)
            target = eSameAsBase;
        return;
    }
    target = source;
}

void WrdCharacterProperties::applyImplictProperties(const WrdCharacterProperties& base)
{
// Settles this set's relative toggles against the base: bold stated as the opposite over a base
// with eOn becomes eOff. The base's value is read whether or not its flag is set, so a base that
// states nothing contributes its default. This set's flag stays on, which keeps the settled value
// from being replaced when the open properties are filled afterwards.
#define ZV_IMPLICIT(name)                                                                                              \
    if (m_overridden.name) {                                                                                           \
        if (m_##name == eSameAsBase)                                                                                   \
            m_##name = base.m_##name;                                                                                  \
        else if (m_##name == eOppositeOfBase) {                                                                        \
            if (base.m_##name == eOff)                                                                                 \
                m_##name = eOn;                                                                                        \
            else if (base.m_##name == eOn)                                                                             \
                m_##name = eOff;                                                                                       \
            else if (base.m_##name == eOppositeOfBase)                                                                 \
                m_##name = eSameAsBase;                                                                                \
        }                                                                                                              \
    }
    ZV_IMPLICIT(Bold)
    ZV_IMPLICIT(Italic)
    ZV_IMPLICIT(Outline)
    ZV_IMPLICIT(Embossed)
    ZV_IMPLICIT(Engraved)
    ZV_IMPLICIT(Strikethrough)
    ZV_IMPLICIT(SmallCaps)
    ZV_IMPLICIT(Caps)
    ZV_IMPLICIT(Hidden)
    ZV_IMPLICIT(Shadow)
    ZV_IMPLICIT(BoldBi)
    ZV_IMPLICIT(ItalicBi)
    ZV_IMPLICIT(FieldVanish)
    ZV_IMPLICIT(RevisionMarkDelete)
    ZV_IMPLICIT(RevisionMark)
#undef ZV_IMPLICIT
}

// Drops statements that would make no difference over the other set. Only flags are cleared; the
// values stay and are equal anyway. The other set's flags are not consulted, so a property equal
// to its default is dropped as well.
void WrdCharacterProperties::clearSettingsEqualTo(const WrdCharacterProperties& other)
{
#define ZV_CLEAR_EQUAL(kind, type, name, initial)                                                                      \
    if (m_overridden.name && m_##name == other.m_##name)                                                               \
        m_overridden.name = 0;
    ZV_WRD_CHP_PROPERTIES(ZV_CLEAR_EQUAL)
#undef ZV_CLEAR_EQUAL
    if (m_overridden.Color && m_Color == other.m_Color)
        m_overridden.Color = 0;
    if (m_overridden.UnderlineColor && m_UnderlineColor == other.m_UnderlineColor)
        m_overridden.UnderlineColor = 0;
    if (m_overridden.Shading && *m_pShading == *other.m_pShading)
        m_overridden.Shading = 0;
    if (m_overridden.Border && *m_pBorder == *other.m_pBorder)
        m_overridden.Border = 0;
}

// Leaves open whatever the other set states, regardless of the values on either side.
void WrdCharacterProperties::clearSettingsOf(const WrdCharacterProperties& other)
{
#define ZV_CLEAR_SET(name)                                                                                             \
    if (other.m_overridden.name)                                                                                       \
        m_overridden.name = 0;
    ZV_WRD_CHP_FLAGS(ZV_CLEAR_SET)
#undef ZV_CLEAR_SET
}

// Fills properties that the earlier set stated and this one leaves open, taking the values from
// the third set. If earlier states font size and colour and this set states colour, only the font
// size is taken over from values.
void WrdCharacterProperties::restateOver(const WrdCharacterProperties& earlier, const WrdCharacterProperties& values)
{
    std::unique_ptr<WrdCharacterProperties> taken(values.clone());
    // From here on the clone carries one set's values under another set's flags, which is why it
    // has to be a private copy.
    taken->m_overridden = earlier.m_overridden;
    taken->clearAllRevisionAttributes();
    // Accumulating lets the incoming set win, so properties this set states itself must be struck
    // out of the copy first.
    taken->clearSettingsOf(*this);
    accumulateBaseProperties(*taken);
}

void WrdCharacterProperties::applyBaseProperties(const WrdCharacterProperties& base)
{
    applyOrAccumulateBaseProperties(base, false);
}

void WrdCharacterProperties::accumulateBaseProperties(const WrdCharacterProperties& base)
{
    applyOrAccumulateBaseProperties(base, true);
}

namespace {

// Recursion keeps this a single return statement that can be evaluated at compile time. The
// comparison ends at the first difference: "Bold" and "BoldBi" part where one has its closing zero
// and the other a 'B'.
constexpr bool sameName(const char* a, const char* b)
{
    return *a == *b && (*a == '\0' || sameName(a + 1, b + 1));
}

// The properties that are never taken from a base set.
constexpr bool neverInherited(const char* name)
{
    return sameName(name, "RevisionMarkDelete") || sameName(name, "RevisionMark") ||
           sameName(name, "UsePageSetupLinePitch");
}

// Accumulating: the toggles (but right-to-left) go through the toggle
// arithmetic, everything else is replaced.
template <typename T> void accumulateValue(T& target, const T& source)
{
    target = source;
}

// A non-template function is preferred over an equally good template, so members of the toggle
// type arrive here and other types take the plain assignment above.
void accumulateValue(WrdCharacterProperties::PropertyModifierEnums& target,
                     const WrdCharacterProperties::PropertyModifierEnums& source)
{
    WrdCharacterProperties::applyImplicitProperty(target, source, true);
}

} // namespace

// Serves both directions. When applying, base lies below and only fills gaps; when accumulating,
// base lies on top and its stated properties replace those of this set, toggles being combined. In
// both cases a property that base does not state leaves this set's value alone, except that
// applying first settles this set's own relative toggles.
void WrdCharacterProperties::applyOrAccumulateBaseProperties(const WrdCharacterProperties& base, bool accumulate)
{
    // Has to run before any toggle is taken over. Otherwise an eOppositeOfBase just copied from
    // the base would be measured against that same base and turn into eSameAsBase.
    if (!accumulate)
        applyImplictProperties(base);
    const WrdCharacterPropertiesOverridden& from = base.m_overridden;
    // Apply takes a property only where this set leaves it open.
#define ZV_TAKE(flag) (from.flag && (accumulate || !m_overridden.flag))
    // Value and flag are taken together, so that a set applied later finds the property closed.
    // The same pattern follows for the other properties that are not plain members of the list.
    if (ZV_TAKE(Color)) {
        m_Color = base.m_Color;
        m_overridden.Color = 1;
    }
    if (ZV_TAKE(UnderlineColor)) {
        m_UnderlineColor = base.m_UnderlineColor;
        m_overridden.UnderlineColor = 1;
    }
    if (ZV_TAKE(Shading)) {
        *m_pShading = *base.m_pShading;
        m_overridden.Shading = 1;
    }
    if (ZV_TAKE(Border)) {
        *m_pBorder = *base.m_pBorder;
        m_overridden.Border = 1;
    }
    if (ZV_TAKE(RevisionPropertiesDateTime)) {
        *m_pRevisionPropertiesDateTime = *base.m_pRevisionPropertiesDateTime;
        m_overridden.RevisionPropertiesDateTime = 1;
    }
    if (ZV_TAKE(RevisionListNumberDateTime)) {
        *m_pRevisionListNumberDateTime = *base.m_pRevisionListNumberDateTime;
        m_overridden.RevisionListNumberDateTime = 1;
    }
    if (ZV_TAKE(RevisionEdit)) {
        *m_pRevisionEdit = *base.m_pRevisionEdit;
        m_overridden.RevisionEdit = 1;
    }
    if (ZV_TAKE(RevisionDelete)) {
        *m_pRevisionDelete = *base.m_pRevisionDelete;
        m_overridden.RevisionDelete = 1;
    }
    // The object-data offset comes with its origin.
    if (ZV_TAKE(OffsetToOLEObjectData))
        m_OLEObjectDataFromPictureLocation = base.m_OLEObjectDataFromPictureLocation;
    // The conflict date goes with the conflict text's flag.
    if (ZV_TAKE(IndexToConflictText))
        *m_pConflictDateTime = *base.m_pConflictDateTime;
// Sets the flag as soon as a value is taken. The two tests above, for the object-data origin and
// the conflict date, therefore have to come first: when applying, a flag set here would make
// ZV_TAKE false for them.
#define ZV_INHERIT(kind, type, name, initial)                                                                          \
    if (!neverInherited(#name) && ZV_TAKE(name)) {                                                                     \
        if (accumulate && !sameName(#name, "RightToLeft"))                                                     \
            accumulateValue(m_##name, base.m_##name);                                                                  \
        else                                                                                                           \
            m_##name = base.m_##name;                                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_CHP_PROPERTIES(ZV_INHERIT)
#undef ZV_INHERIT
#undef ZV_TAKE
}
