#pragma once
#include <cstdint>

#include "formats/powerpoint/PptColor.h"
#include "foundation/base/ChAutoPointable.h"

// A sparse set of character properties: the masks say which values the set
// defines. Layered styles are resolved by applying one set over another.
// The reader and the engine write the attribute values directly and set
// their attribute mask bits themselves.
class PptCharProperty : public ChAutoPointable
{
public:
    // Attribute mask bits.
    enum : uint16_t
    {
        FontDefined = 0x01,
        SizeDefined = 0x02,
        ColourDefined = 0x04,
        PositionDefined = 0x08,
        EastAsianFontDefined = 0x20,
        AnsiFontDefined = 0x40,
        SymbolFontDefined = 0x80
    };
    // Style bits (and the style mask bits that define them).
    enum : uint16_t
    {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        Shadowed = 0x10,
        Extended = 0x40,
        Condensed = 0x100,
        Embossed = 0x200,
        ResetNumbering = 0x400,
        EnablingNumbering1 = 0x800,
        EnablingNumbering2 = 0x1000
    };

    PptCharProperty();
    PptCharProperty(const PptCharProperty& other) = default;
    virtual PptCharProperty& operator=(const PptCharProperty& other);

    // Back to an empty set: masks, style, fonts, size and position 0, colour
    // black with index 255 (its alpha kept).
    void reset();
    // An exact copy of other.
    void reset(const PptCharProperty& other) { *this = other; }

    // Each defines its style bit and sets or clears it.
    void setBold(bool on) { setStyle(Bold, on); }
    void setItalic(bool on) { setStyle(Italic, on); }
    void setUnderline(bool on) { setStyle(Underline, on); }
    void setShadowed(bool on) { setStyle(Shadowed, on); }
    void setExtended(bool on) { setStyle(Extended, on); }
    void setCondensed(bool on) { setStyle(Condensed, on); }
    void setEmbossed(bool on) { setStyle(Embossed, on); }
    void setResetNumbering(bool on) { setStyle(ResetNumbering, on); }
    void setEnablingNumbering1(bool on) { setStyle(EnablingNumbering1, on); }
    void setEnablingNumbering2(bool on) { setStyle(EnablingNumbering2, on); }
    // Text drawn in capitals (a .pptx run's cap="all"). Held in memory only:
    // the binary records have no such property and never write it.
    void setAllCaps(bool on)
    {
        m_allCapsDefined = true;
        m_allCaps = on;
    }
    bool isAllCapsDefined() const { return m_allCapsDefined; }
    bool isAllCaps() const { return m_allCapsDefined && m_allCaps; }
    // The capital of a letter of the Latin, Greek and Cyrillic alphabets
    // (one unit for one, so runs keep their lengths); anything else
    // unchanged. What capitals text is drawn and written in.
    static unsigned short capitalOf(unsigned short c);
    // The underline's own colour and a heavy (thick) underline, of a .pptx
    // run's uFill and u="heavy" kinds. In memory only, as capitals are.
    void setUnderlineColour(const CsColour& colour)
    {
        m_underlineColourDefined = true;
        m_underlineColour = colour;
    }
    void setHeavyUnderline(bool on)
    {
        m_heavyUnderlineDefined = true;
        m_heavyUnderline = on;
    }
    bool isUnderlineColourDefined() const { return m_underlineColourDefined; }
    bool isHeavyUnderline() const { return m_heavyUnderlineDefined && m_heavyUnderline; }

    // Overlays src on this set: every value src defines replaces this set's.
    // A main font drops the derived fonts (symbol, East Asian, ANSI) that src
    // does not bring along; a symbol font also marks the East Asian font as
    // defined.
    void apply(const PptCharProperty& src);

    uint16_t m_styleMask;
    uint16_t m_attributeMask;
    uint16_t m_style;
    uint16_t m_symbolFont;
    uint16_t m_ansiFont;
    uint16_t m_eastAsianFont;
    uint16_t m_font;
    uint16_t m_size;
    PptColor m_colour;
    int16_t m_position;
    bool m_allCapsDefined = false;
    bool m_allCaps = false;
    bool m_underlineColourDefined = false;
    CsColour m_underlineColour{0u};
    bool m_heavyUnderlineDefined = false;
    bool m_heavyUnderline = false;

private:
    void setStyle(uint16_t bit, bool on)
    {
        m_styleMask = static_cast<uint16_t>(m_styleMask | bit);
        m_style = static_cast<uint16_t>(on ? (m_style | bit) : (m_style & ~bit));
    }
};
