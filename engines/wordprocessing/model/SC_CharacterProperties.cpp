/*
 * Translates between the engine's types and units and a Word character property set. Getters and
 * setters go straight to that set, so two wrappers around the same one see each other's changes.
 * The wrapper itself holds only the pointer, whether it owns it, and the kept XML, which is why
 * copying, comparing and the test for anything set treat that XML separately. KeyHash and
 * operator== serve together as the lookup key of the properties table and have to agree.
 */
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {
typedef WrdCharacterProperties::PropertyModifierEnums Toggle;

// Hands the number over unchanged, so 128 and 129 reach the Word set just as 0 and 1 do; the range
// is not checked.
Toggle toggle(PropsModifier_t value)
{
    return static_cast<Toggle>(static_cast<int32_t>(value));
}

// The caller owns the result. A null from the factory becomes an exception, so the default
// constructor never holds a null set.
WrdCharacterProperties* newWordSet()
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdCharacterProperties);
    if (!made)
        throw CsException(1004);
    // The cast down is valid because the factory was asked for this very kind of object.
    return static_cast<WrdCharacterProperties*>(made);
}
} // namespace

SC_CharacterProperties::SC_CharacterProperties() : m_properties(newWordSet()), m_owns(true)
{
}

// The pointer must not be null, since the methods dereference it without a test. With owns set it
// must come from new, as it is released with delete.
SC_CharacterProperties::SC_CharacterProperties(WrdCharacterProperties* properties, bool owns)
    : m_properties(properties), m_owns(owns)
{
}

SC_CharacterProperties::~SC_CharacterProperties()
{
    clearSchemaPointer();
}

// The copy owns its set even when this wrapper only borrows its own. It is returned as a raw
// pointer, which the caller should put into a Smart_ptr, as the properties table does.
SC_CharacterProperties* SC_CharacterProperties::Clone() const
{
    SC_CharacterProperties* copy = new SC_CharacterProperties(m_properties->clone(), true);
    // The kept XML lives outside the Word set, so cloning the set does not bring it along; without
    // this line a copy could differ from its source.
    copy->m_keptXml = m_keptXml;
    return copy;
}

void SC_CharacterProperties::clearSchemaPointer()
{
    if (m_owns)
        delete m_properties;
    // Makes a second call harmless: the destructor calls this again and must not delete the set
    // twice. After an owned set is gone, the wrapper is fit only for destruction.
    m_owns = false;
}

bool SC_CharacterProperties::operator==(const SC_CharacterProperties& other) const
{
    // Contents are compared, not pointers, and ownership plays no part: a borrowed set can equal
    // an owned one.
    return *m_properties == *other.m_properties && m_keptXml == other.m_keptXml;
}

// Mixes 64-bit words in the manner of FNV-1a. Whatever goes in must also be compared by
// operator==, otherwise equal properties could hash apart and the table would store them twice.
size_t SC_CharacterProperties::KeyHash() const
{
    uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3u; };
// Expanded once for each entry of the property list, so a property added to that list joins the
// hash without a change here.
#define ZV_HASH_VALUE(kind, type, name, initial) mix(static_cast<uint64_t>(m_properties->get##name()));
    ZV_WRD_CHP_PROPERTIES(ZV_HASH_VALUE)
#undef ZV_HASH_VALUE
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& flags = m_properties->getOverridden();
    uint64_t bits = 0;
// Rotates by one before each flag goes in, so its position counts: flags 1, 0, 1 give 1, 2, 5.
// With more than 64 flags the top bit comes round to the bottom instead of falling off.
#define ZV_HASH_FLAG(name) bits = (bits << 1 | (bits >> 63)) ^ static_cast<uint64_t>(flags.name);
    ZV_WRD_CHP_FLAGS(ZV_HASH_FLAG)
#undef ZV_HASH_FLAG
    mix(bits);
    const CsColour& color = m_properties->getColor();
    // Each channel gets 16 bits of its own: alpha 255, red 1, green 2, blue 3 make
    // 0x00FF000100020003.
    mix(uint64_t(color.alpha) << 48 | uint64_t(color.red) << 32 | uint64_t(color.green) << 16 | color.blue);
    // Folds the upper half into the lower, so it still counts where size_t has 32 bits.
    return static_cast<size_t>(h ^ (h >> 32));
}

bool SC_CharacterProperties::isAnythingOverridden() const
{
    // Kept XML counts too, so properties holding only what the engine does not model are not taken
    // for empty.
    return m_properties->isAnythingOverridden() || !m_keptXml.Empty();
}

bool SC_CharacterProperties::doRevisionsExist() const
{
    return m_properties->doRevisionsExist();
}

// Writes the getter, the overridden test and the setter of one toggle. The first argument names
// the engine's methods, the second the Word set's members.
#define ZV_SC_TOGGLE(name, word)                                                                                       \
    PropsModifier_t SC_CharacterProperties::Get##name() const                                                          \
    {                                                                                                                  \
        return static_cast<PropsModifier_t>(m_properties->get##word());                                                \
    }                                                                                                                  \
    bool SC_CharacterProperties::name##Overridden() const { return m_properties->getOverridden().word != 0; }          \
    void SC_CharacterProperties::Set##name(PropsModifier_t value) { m_properties->set##word(toggle(value)); }
ZV_SC_TOGGLE(Bold, Bold)
ZV_SC_TOGGLE(Italic, Italic)
ZV_SC_TOGGLE(Strikethrough, Strikethrough)
ZV_SC_TOGGLE(Hidden, Hidden)
ZV_SC_TOGGLE(RightToLeft, RightToLeft)
#undef ZV_SC_TOGGLE

uint32_t SC_CharacterProperties::GetDoubleStrikethrough() const
{
    return m_properties->getDoubleStrikethrough();
}

bool SC_CharacterProperties::DoubleStrikethroughOverridden() const
{
    return m_properties->getOverridden().DoubleStrikethrough != 0;
}

void SC_CharacterProperties::SetDoubleStrikethrough(PropsModifier_t value)
{
    m_properties->setDoubleStrikethrough(static_cast<unsigned short>(value));
}

bool SC_CharacterProperties::GetUnderlined() const
{
    return m_properties->getUnderline() != eUnderlineNone;
}

bool SC_CharacterProperties::UnderlinedOverridden() const
{
    return m_properties->getOverridden().Underline != 0;
}

void SC_CharacterProperties::SetUnderlined(PropsModifier_t value)
{
    m_properties->setUnderline(value == kPropsOn ? eUnderlineSingle : eUnderlineNone);
}

superSubscript_t SC_CharacterProperties::GetSuperSubscript() const
{
    return static_cast<superSubscript_t>(m_properties->getSuperSubscript());
}

bool SC_CharacterProperties::SuperSubscriptOverridden() const
{
    return m_properties->getOverridden().SuperSubscript != 0;
}

void SC_CharacterProperties::SetSuperSubscript(superSubscript_t value)
{
    m_properties->setSuperSubscript(static_cast<SuperSubscriptEnums>(static_cast<int32_t>(value)));
}

uint32_t SC_CharacterProperties::GetFontHeight() const
{
    // The Word set counts half-points, ten twips each: 24 is 12 points and reads as 240.
    return uint32_t(m_properties->getFontSize()) * 10;
}

bool SC_CharacterProperties::FontHeightOverridden() const
{
    return m_properties->getOverridden().FontSize != 0;
}

void SC_CharacterProperties::SetFontHeight(uint32_t twips)
{
    // Divided before it is narrowed, so heights up to 655359 twips fit the 16 bits; 245 is stored
    // as 24 and reads back as 240.
    m_properties->setFontSize(static_cast<uint16_t>(twips / 10));
}

uint32_t SC_CharacterProperties::GetFontTableIndex() const
{
    return m_properties->getFontIndexForASCIIText();
}

bool SC_CharacterProperties::FontTableIndexOverridden() const
{
    return m_properties->getOverridden().FontIndexForASCIIText != 0;
}

void SC_CharacterProperties::SetFontTableIndex(uint32_t index)
{
    // Only the low 16 bits are kept, so the index must be below 65536; the style index is narrowed
    // the same way.
    m_properties->setFontIndexForASCIIText(static_cast<uint16_t>(index));
}

void SC_CharacterProperties::ClearFontTableIndex()
{
    m_properties->clearFontIndexForASCIIText();
}

uint32_t SC_CharacterProperties::GetStyleIndex() const
{
    return m_properties->getStyleIndex();
}

bool SC_CharacterProperties::StyleIndexOverridden() const
{
    return m_properties->getOverridden().StyleIndex != 0;
}

void SC_CharacterProperties::SetStyleIndex(uint32_t index)
{
    m_properties->setStyleIndex(static_cast<uint16_t>(index));
}

void SC_CharacterProperties::ClearStyleIndex()
{
    m_properties->clearStyleIndex();
}

// A colour given only by its Word 97 index (as Word 97 and older writers
// store it, without the 24-bit colour): the index's colour is the run's.
bool SC_CharacterProperties::colorByIndexOnly() const
{
    // A full colour, once set, wins over the index, and the automatic index counts as no colour at
    // all.
    return !m_properties->getOverridden().Color && m_properties->getOverridden().Color97 &&
           m_properties->getColor97() != eWord97Auto;
}

SC_Color SC_CharacterProperties::GetFontColor() const
{
    if (colorByIndexOnly())
        return SC_ColorMap::ConvertWord97ToColor(static_cast<wrd97Colors_t>(m_properties->getColor97()));
    const CsColour& c = m_properties->getColor();
    return SC_Color(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.blue),
                    static_cast<uint8_t>(c.alpha));
}

bool SC_CharacterProperties::FontColorOverridden() const
{
    // Has to follow the same rule as GetFontColor: without the second test a colour given by index
    // would look unset, and SC_CharUpdateProps would not carry it.
    return m_properties->getOverridden().Color != 0 || colorByIndexOnly();
}

void SC_CharacterProperties::SetFontColor(SC_Color color)
{
    CsColour& c = m_properties->getColorReference();
    c.red = color.Red();
    c.green = color.Green();
    c.blue = color.Blue();
    c.alpha = color.Alpha();
}

void SC_CharacterProperties::ClearFontColor()
{
    m_properties->clearColor();
    // The index must go as well, or colorByIndexOnly could bring the old colour back from it.
    m_properties->clearColor97();
}

bool SC_CharacterProperties::GetHighlighted() const
{
    return m_properties->getHighlighted() != 0;
}

bool SC_CharacterProperties::HighlightedOverridden() const
{
    return m_properties->getOverridden().Highlighted != 0;
}

void SC_CharacterProperties::SetHighlighted(bool highlighted)
{
    m_properties->setHighlighted(highlighted ? 1 : 0);
}

void SC_CharacterProperties::ClearHighlighted()
{
    m_properties->clearHighlighted();
}

wrd97Colors_t SC_CharacterProperties::GetHighlight() const
{
    return static_cast<wrd97Colors_t>(m_properties->getHighlightColor97());
}

bool SC_CharacterProperties::HighlightOverridden() const
{
    return m_properties->getOverridden().HighlightColor97 != 0;
}

void SC_CharacterProperties::SetHighlight(wrd97Colors_t color)
{
    m_properties->setHighlightColor97(static_cast<Word97ColorEnums>(static_cast<int32_t>(color)));
}

void SC_CharacterProperties::ClearHighlight()
{
    m_properties->clearHighlightColor97();
}

uint32_t SC_CharacterProperties::GetSpecialChar() const
{
    return m_properties->getSpecialCharacter();
}

bool SC_CharacterProperties::SpecialCharOverridden() const
{
    return m_properties->getOverridden().SpecialCharacter != 0;
}

void SC_CharacterProperties::SetSpecialChar(uint16_t value)
{
    m_properties->setSpecialCharacter(value);
}

uint32_t SC_CharacterProperties::GetOffsetToPictureData() const
{
    // The Word set holds a signed offset, so its -1 reads here as 0xFFFFFFFF; the setter's cast
    // turns it back.
    return static_cast<uint32_t>(m_properties->getOffsetToPictureData());
}

bool SC_CharacterProperties::OffsetToPictureDataOverridden() const
{
    return m_properties->getOverridden().OffsetToPictureData != 0;
}

void SC_CharacterProperties::SetOffsetToPictureData(uint32_t offset)
{
    m_properties->setOffsetToPictureData(static_cast<int32_t>(offset));
}

PropsModifier_t SC_CharacterProperties::getRevisionMark() const
{
    return static_cast<PropsModifier_t>(m_properties->getRevisionMark());
}

void SC_CharacterProperties::setRevisionMark(PropsModifier_t value)
{
    // Uses the same cast as the toggles, so the number is stored as given.
    m_properties->setRevisionMark(toggle(value));
}

PropsModifier_t SC_CharacterProperties::getRevisionMarkDelete() const
{
    return static_cast<PropsModifier_t>(m_properties->getRevisionMarkDelete());
}

void SC_CharacterProperties::setRevisionMarkDelete(PropsModifier_t value)
{
    m_properties->setRevisionMarkDelete(toggle(value));
}

} // namespace SCEngine
} // namespace ORX
