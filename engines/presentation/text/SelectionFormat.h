#pragma once
// The formatting of a text position or range in the form formatting controls
// use: twelve character and paragraph properties, each collected as one
// value, nothing (not set) or mixed, and written back only where a value was
// chosen. A property a run leaves unset can be flattened: taken from the
// master's text style for the shape's text type.
#include <cstdint>

#include "engines/presentation/commands/AmbiguityCollection.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptTypes.h"
#include "foundation/engine/ObjectOrNothing.h"

// Paragraph alignment as .ppt text stores it.
enum PptAlignmentType : int32_t
{
    PptAlignment_left = 0,
    PptAlignment_center = 1,
    PptAlignment_right = 2,
    PptAlignment_justify = 3,
    PptAlignment_distributed = 4,
    PptAlignment_thaiDistributed = 5,
    PptAlignment_justifyLow = 6
};

namespace ORX {
namespace PZEngine {
class PZ_Presentation;
class PZ_Slide;
} // namespace PZEngine

namespace Core {

template <class T>
using FormatValues = AmbiguityCollection<ObjectOrNothing<T>>;
template <class T>
using FormatChoice = ObjectOrNothing<ObjectOrNothing<T>>;

// What a position (or several, collected one after the other) holds. The
// members after underline and after colour are spare: nothing reads or
// writes them.
struct RetrievedFontFormat
{
    FormatValues<bool> bold;
    FormatValues<bool> italic;
    FormatValues<bool> underline;
    FormatValues<bool> spareFlag;
    FormatValues<unsigned int> baselineOffset;
    FormatValues<unsigned int> fontIndex;
    FormatValues<unsigned int> fontSize;
    FormatValues<EshColor> colour;
    FormatValues<EshColor> spareColour;
    FormatValues<PptAlignmentType> alignment;
    FormatValues<short> lineSpacing;
    FormatValues<unsigned int> spaceBefore;
    FormatValues<unsigned int> spaceAfter;
    FormatValues<EshColor> bulletColour;
};

// What to write: a value only where both levels are present.
struct AppliedFontFormat
{
    FormatChoice<bool> bold;
    FormatChoice<bool> italic;
    FormatChoice<bool> underline;
    FormatChoice<bool> spareFlag;
    FormatChoice<unsigned int> baselineOffset;
    FormatChoice<unsigned int> fontIndex;
    FormatChoice<unsigned int> fontSize;
    FormatChoice<EshColor> colour;
    FormatChoice<EshColor> spareColour;
    FormatChoice<PptAlignmentType> alignment;
    FormatChoice<short> lineSpacing;
    FormatChoice<unsigned int> spaceBefore;
    FormatChoice<unsigned int> spaceAfter;
    FormatChoice<EshColor> bulletColour;
};

} // namespace Core
} // namespace ORX

namespace iPhone {

// One property of a property set: whether the set defines it, its value and
// how a value is stored (the mask bit is added).
template <class Set, class T>
class PropertyDescriptor
{
public:
    typedef T Type;
    explicit PropertyDescriptor(Set& set) : m_set(set) {}

protected:
    Set& m_set;
};

#define ZV_CHAR_STYLE_PROPERTY(Name, Bit, Setter)                                                                   \
    class Name : public PropertyDescriptor<PptCharProperty, bool>                                                  \
    {                                                                                                              \
    public:                                                                                                        \
        using PropertyDescriptor::PropertyDescriptor;                                                              \
        bool present() const { return (m_set.m_styleMask & (Bit)) != 0; }                                          \
        Type get() const { return (m_set.m_style & (Bit)) != 0; }                                                  \
        void set(Type value) const { m_set.Setter(value); }                                                        \
    };
ZV_CHAR_STYLE_PROPERTY(BoldCharProperty, PptCharProperty::Bold, setBold)
ZV_CHAR_STYLE_PROPERTY(ItalicCharProperty, PptCharProperty::Italic, setItalic)
ZV_CHAR_STYLE_PROPERTY(UnderlineCharProperty, PptCharProperty::Underline, setUnderline)
#undef ZV_CHAR_STYLE_PROPERTY

// A signed 16-bit field, sign-extended into the descriptor's type, with its
// mask bit.
#define ZV_FIELD_PROPERTY(Name, SetType, T, Mask, MaskBit, Field, FieldType)                                          \
    class Name : public PropertyDescriptor<SetType, T>                                                             \
    {                                                                                                              \
    public:                                                                                                        \
        using PropertyDescriptor::PropertyDescriptor;                                                              \
        bool present() const { return (m_set.Mask & (MaskBit)) != 0; }                                             \
        Type get() const { return static_cast<Type>(static_cast<int32_t>(static_cast<FieldType>(m_set.Field))); }  \
        void set(Type value) const                                                                                 \
        {                                                                                                          \
            m_set.Field = static_cast<decltype(m_set.Field)>(value);                                               \
            m_set.Mask = static_cast<decltype(m_set.Mask)>(m_set.Mask | (MaskBit));                                \
        }                                                                                                          \
    };
ZV_FIELD_PROPERTY(CharBaselineOffsetProperty, PptCharProperty, unsigned int, m_attributeMask,
                  PptCharProperty::PositionDefined, m_position, int16_t)
ZV_FIELD_PROPERTY(FontIndexProperty, PptCharProperty, unsigned int, m_attributeMask, PptCharProperty::AnsiFontDefined,
                  m_ansiFont, int16_t)
ZV_FIELD_PROPERTY(FontSizeProperty, PptCharProperty, unsigned int, m_attributeMask, PptCharProperty::SizeDefined,
                  m_size, int16_t)
ZV_FIELD_PROPERTY(ParaAligmentProperty, PptParaProperty, PptAlignmentType, m_mask, PptParaProperty::AlignmentDefined,
                  m_alignment, int32_t)
ZV_FIELD_PROPERTY(ParaLineSpacingProperty, PptParaProperty, short, m_mask, PptParaProperty::LineSpacingDefined,
                  m_lineSpacing, int16_t)
ZV_FIELD_PROPERTY(ParaBeforeSpacingProperty, PptParaProperty, unsigned int, m_mask,
                  PptParaProperty::SpaceBeforeDefined, m_spaceBefore, int16_t)
ZV_FIELD_PROPERTY(ParaAfterSpacingProperty, PptParaProperty, unsigned int, m_mask, PptParaProperty::SpaceAfterDefined,
                  m_spaceAfter, int16_t)
#undef ZV_FIELD_PROPERTY

// A stored colour as an OfficeArt colour: a scheme index below 8, else the
// RGB value; set stores an RGB colour with index 0xFE, a scheme index below
// 8 with black components, anything else as undefined black.
EshColor getPptColour(const PptColor& colour);
void setPptColour(PptColor& colour, const EshColor& value);

class ColorCharProperty : public PropertyDescriptor<PptCharProperty, EshColor>
{
public:
    using PropertyDescriptor::PropertyDescriptor;
    bool present() const { return (m_set.m_attributeMask & PptCharProperty::ColourDefined) != 0; }
    Type get() const { return getPptColour(m_set.m_colour); }
    void set(const Type& value) const;
};

// Writing a bullet colour also says the bullet has a colour of its own.
class ParaBulletColorProperty : public PropertyDescriptor<PptParaProperty, EshColor>
{
public:
    using PropertyDescriptor::PropertyDescriptor;
    bool present() const { return (m_set.m_mask & PptParaProperty::BulletColourDefined) != 0; }
    Type get() const { return getPptColour(m_set.m_bulletColour); }
    void set(const Type& value) const;
};

// The master's style for one text type at one indent level (the paragraph
// properties, then the character properties the text style resolver gives
// under the slide's master).
class FlatteningMaster
{
public:
    FlatteningMaster(const ORX::PZEngine::PZ_Presentation& presentation, const ORX::PZEngine::PZ_Slide& slide,
                     PptTextType type, unsigned short level);
    FlatteningMaster(const FlatteningMaster&) = delete;
    FlatteningMaster& operator=(const FlatteningMaster&) = delete;

    PptParaProperty m_paraProperties;
    PptCharProperty m_charProperties;
};

// The property's own value, or nothing when the set leaves it unset; an
// ambiguous collection is left alone.
template <class P>
void getProperty(ORX::Core::FormatValues<typename P::Type>& out, const P& property)
{
    if (out.isAmbiguous())
        return;
    out.collect(property.present() ? ORX::ObjectOrNothing<typename P::Type>(property.get())
                                   : ORX::ObjectOrNothing<typename P::Type>());
}

// The same, an unset value taken from the master.
template <class P>
void getFlattenedProperty(ORX::Core::FormatValues<typename P::Type>& out, const P& property, const P& master)
{
    if (out.isAmbiguous())
        return;
    if (property.present())
        out.collect(ORX::ObjectOrNothing<typename P::Type>(property.get()));
    else if (master.present())
        out.collect(ORX::ObjectOrNothing<typename P::Type>(master.get()));
    else
        out.collect(ORX::ObjectOrNothing<typename P::Type>());
}

// Writes the value when both levels of the choice are present.
template <class P>
void setProperty(const ORX::Core::FormatChoice<typename P::Type>& value, const P& property)
{
    if (value.hasValue() && value.get()->hasValue())
        property.set(*value.get()->get());
}

// The seven character and the five paragraph properties of a set, each
// flattened against the master when there is one (pos is not used).
void getCharacterFontFormat(PptCharProperty& properties, ORX::Core::RetrievedFontFormat& out, unsigned int pos,
                            FlatteningMaster* master);
void getParagraphFontFormat(PptParaProperty& properties, ORX::Core::RetrievedFontFormat& out, unsigned int pos,
                            FlatteningMaster* master);
// The chosen properties written into a set.
void setCharacterFontFormat(const ORX::Core::AppliedFontFormat& in, PptCharProperty& properties);
void setParagraphFontFormat(const ORX::Core::AppliedFontFormat& in, PptParaProperty& properties);

} // namespace iPhone
