/*
 * Declares a value type for a sparse set of character attributes, where a flag word tells which
 * fields count. Callers fill it through setters or from a property set, may merge several records,
 * then apply the result or convert it to new properties. It holds no pointer to the properties it
 * was built from, so later changes to them do not reach it.
 */
#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// A character formatting change: the attributes to apply to a range, each
// carried only when its flag is set.
class SC_CharUpdateProps
{
public:
    // Each attribute has a bit of its own, so flags can be joined with | and one can be cleared
    // without touching the rest.
    enum Flags : uint32_t
    {
        kBold = 0x1,
        kItalic = 0x2,
        kStrikethrough = 0x4,
        kUnderline = 0x8,
        kSuperSubscript = 0x10,
        kFontHeight = 0x20,
        kFontTableIndex = 0x40,
        kStyleIndex = 0x80,
        kFontColor = 0x100,
        kHighlighted = 0x200,
        kHighlight = 0x400,
        kHidden = 0x800,
        kSpecialChar = 0x1000,
        kDataOffset = 0x2000
    };

    SC_CharUpdateProps();
    // Carries every attribute of the table that properties override.
    explicit SC_CharUpdateProps(const SC_CharacterProperties& properties);

    uint32_t GetFlags() const { return m_flags; }
    // With several bits joined this is true when at least one is set: kBold | kItalic passes for a
    // record that carries bold alone.
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }

    void SetBold(PropsModifier_t value);
    void SetItalic(PropsModifier_t value);
    void SetStrikethrough(PropsModifier_t value);
    void SetUnderline(PropsModifier_t value);
    void SetSuperSubscript(superSubscript_t value);
    void SetFontHeight(uint32_t twips);
    void SetFontTableIndex(uint32_t index);
    void SetFontColor(const SC_Color& color);
    void SetHighlighted(bool highlighted);
    void SetHighlight(wrd97Colors_t color);
    void SetHidden(PropsModifier_t value);
    void SetSpecialChar(uint16_t value);
    // Special character and data offset are the two attributes that can be dropped again; the
    // others stay carried once set.
    void ResetSpecialChar();
    void SetDataOffset(uint32_t offset);
    void ResetDataOffset();

    // The getters do not look at the flags. A record without a highlight answers 255 and one
    // without a data offset 0xFFFFFFFF, so ask Has first.
    PropsModifier_t GetBold() const { return m_bold; }
    PropsModifier_t GetItalic() const { return m_italic; }
    PropsModifier_t GetUnderline() const { return m_underline; }
    PropsModifier_t GetHidden() const { return m_hidden; }
    PropsModifier_t GetStrikethrough() const { return m_strikethrough; }
    superSubscript_t GetSuperSubscript() const { return m_superSubscript; }
    uint32_t GetFontHeight() const { return m_fontHeight; }
    uint32_t GetFontTableIndex() const { return m_fontTableIndex; }
    uint32_t GetStyleIndex() const { return m_styleIndex; }
    const SC_Color& GetFontColor() const { return m_fontColor; }
    bool GetHighlighted() const { return m_highlighted != 0; }
    wrd97Colors_t GetHighlight() const { return m_highlight; }
    uint16_t GetSpecialChar() const { return m_specialChar; }
    uint32_t GetDataOffset() const { return m_dataOffset; }

    // Takes every attribute the other record carries.
    void Merge(const SC_CharUpdateProps& other);
    // Equal flags and equal values under them.
    bool operator==(const SC_CharUpdateProps& other) const;
    bool operator!=(const SC_CharUpdateProps& other) const { return !(*this == other); }

    // Sets each carried attribute on properties, in a fixed order.
    void ApplyTo(SC_CharacterProperties& properties) const;
    // New properties carrying exactly the flagged attributes.
    ORX::Smart_ptr<SC_CharacterProperties> ToCharacterProperties() const;
    // Implicit, so a record can be passed where a properties pointer is expected; each conversion
    // allocates a new set.
    operator ORX::Smart_ptr<SC_CharacterProperties>() const { return ToCharacterProperties(); }

private:
    uint32_t m_flags;
    PropsModifier_t m_bold;
    PropsModifier_t m_italic;
    PropsModifier_t m_underline;
    PropsModifier_t m_hidden;
    PropsModifier_t m_strikethrough;
    superSubscript_t m_superSubscript;
    uint32_t m_fontHeight;
    uint32_t m_fontTableIndex;
    // Filled only by the copying constructor and Merge, as there is no public setter.
    uint32_t m_styleIndex;
    SC_Color m_fontColor;
    uint8_t m_highlighted;
    wrd97Colors_t m_highlight;
    uint16_t m_specialChar;
    uint32_t m_dataOffset;
};

} // namespace SCEngine
} // namespace ORX
