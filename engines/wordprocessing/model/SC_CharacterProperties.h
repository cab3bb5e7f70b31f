#pragma once
#include <cstddef>
#include <cstdint>

#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"
#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "foundation/engine/Smart_ptr.h"

class WrdCharacterProperties;

namespace ORX {
namespace SCEngine {

// A Word toggle value, carried unchanged: 0 off, 1 on, 128 the style's value,
// 129 the opposite of the style's value.
typedef uint32_t PropsModifier_t;
const PropsModifier_t kPropsOff = 0;
const PropsModifier_t kPropsOn = 1;
const PropsModifier_t kPropsSameAsBase = 128;
const PropsModifier_t kPropsOppositeOfBase = 129;

// 0 normal, 1 superscript, 2 subscript.
typedef uint32_t superSubscript_t;

// The engine's view of a Word character property set. Every attribute lives
// in the Word set, with its flag telling whether it is set here (overridden)
// or left to the style; the wrapper keeps no value of its own. Font heights
// are twips here and half-points in the Word set. Shared through
// ORX::Smart_ptr; a wrapper that does not own its Word set must not outlive
// the set's owner.
class SC_CharacterProperties : public ORX::RefCount
{
public:
    // A new, empty Word set, owned.
    SC_CharacterProperties();
    SC_CharacterProperties(WrdCharacterProperties* properties, bool owns);
    ~SC_CharacterProperties();
    SC_CharacterProperties(const SC_CharacterProperties&) = delete;
    SC_CharacterProperties& operator=(const SC_CharacterProperties&) = delete;

    // A new wrapper owning a deep copy of the Word set.
    SC_CharacterProperties* Clone() const;
    // Deletes an owned Word set (the pointer is kept) and no longer owns it.
    void clearSchemaPointer();
    WrdCharacterProperties* getVeltrixObject() { return m_properties; }
    const WrdCharacterProperties* getVeltrixObject() const { return m_properties; }

    // Every value and every overridden flag of the Word sets.
    bool operator==(const SC_CharacterProperties& other) const;
    bool operator!=(const SC_CharacterProperties& other) const { return !(*this == other); }
    // A hash of every value, overridden flag and the font colour of the Word
    // set: equal properties hash alike (what it leaves out, such as the
    // border or kept XML, only the comparison tells apart).
    size_t KeyHash() const;
    // Anything set on the Word set, or kept XML.
    bool isAnythingOverridden() const;
    bool doRevisionsExist() const;
    // The properties element as a .docx file held it, for what the engine
    // does not model; copied and compared with the rest.
    const SC_KeptXml& GetKeptXml() const { return m_keptXml; }
    void SetKeptXml(const SC_KeptXml& kept) { m_keptXml = kept; }

    PropsModifier_t GetBold() const;
    bool BoldOverridden() const;
    void SetBold(PropsModifier_t value);
    PropsModifier_t GetItalic() const;
    bool ItalicOverridden() const;
    void SetItalic(PropsModifier_t value);
    PropsModifier_t GetStrikethrough() const;
    bool StrikethroughOverridden() const;
    void SetStrikethrough(PropsModifier_t value);
    // 0 or 1; the setter keeps the lowest bit.
    uint32_t GetDoubleStrikethrough() const;
    bool DoubleStrikethroughOverridden() const;
    void SetDoubleStrikethrough(PropsModifier_t value);
    // True for any underline kind; the setter stores single for 1 and none
    // (still overridden) for anything else.
    bool GetUnderlined() const;
    bool UnderlinedOverridden() const;
    void SetUnderlined(PropsModifier_t value);
    PropsModifier_t GetHidden() const;
    bool HiddenOverridden() const;
    void SetHidden(PropsModifier_t value);
    superSubscript_t GetSuperSubscript() const;
    bool SuperSubscriptOverridden() const;
    void SetSuperSubscript(superSubscript_t value);
    // Twips: half-points × 10; the setter drops the remainder of twips ÷ 10.
    uint32_t GetFontHeight() const;
    bool FontHeightOverridden() const;
    void SetFontHeight(uint32_t twips);
    // The font-table index of ASCII text.
    uint32_t GetFontTableIndex() const;
    bool FontTableIndexOverridden() const;
    void SetFontTableIndex(uint32_t index);
    void ClearFontTableIndex();
    uint32_t GetStyleIndex() const;
    bool StyleIndexOverridden() const;
    void SetStyleIndex(uint32_t index);
    void ClearStyleIndex();
    SC_Color GetFontColor() const;
    bool FontColorOverridden() const;
    void SetFontColor(SC_Color color);
    // Back to the automatic colour (black, alpha 255), not overridden.
    void ClearFontColor();
    bool GetHighlighted() const;
    bool HighlightedOverridden() const;
    void SetHighlighted(bool highlighted);
    void ClearHighlighted();
    wrd97Colors_t GetHighlight() const;
    bool HighlightOverridden() const;
    void SetHighlight(wrd97Colors_t color);
    void ClearHighlight();
    uint32_t GetSpecialChar() const;
    bool SpecialCharOverridden() const;
    void SetSpecialChar(uint16_t value);
    // 0xFFFFFFFF when the character has no picture data.
    uint32_t GetOffsetToPictureData() const;
    bool OffsetToPictureDataOverridden() const;
    void SetOffsetToPictureData(uint32_t offset);
    PropsModifier_t GetRightToLeft() const;
    bool RightToLeftOverridden() const;
    void SetRightToLeft(PropsModifier_t value);
    PropsModifier_t getRevisionMark() const;
    void setRevisionMark(PropsModifier_t value);
    PropsModifier_t getRevisionMarkDelete() const;
    void setRevisionMarkDelete(PropsModifier_t value);

private:
    bool colorByIndexOnly() const;
    WrdCharacterProperties* m_properties;
    bool m_owns;
    SC_KeptXml m_keptXml;
};

} // namespace SCEngine
} // namespace ORX
