/*
 * Implements the layering of sparse character properties. The mask words, not the values, tell
 * whether a property is set, so a value may linger in a field whose bit is clear. apply copies
 * what the source defines and updates the masks to match, while the properties held in memory only
 * carry their own flags. capitalOf is a separate, stateless mapping of one UTF-16 unit.
 */
#include "formats/powerpoint/PptCharProperty.h"

PptCharProperty::PptCharProperty()
{
    reset();
}

PptCharProperty& PptCharProperty::operator=(const PptCharProperty& other)
{
    // The fields are listed by hand, so a new one must be added here as well as in reset, and in
    // apply if it takes part in layering.
    m_styleMask = other.m_styleMask;
    m_attributeMask = other.m_attributeMask;
    m_style = other.m_style;
    m_symbolFont = other.m_symbolFont;
    m_ansiFont = other.m_ansiFont;
    m_eastAsianFont = other.m_eastAsianFont;
    m_font = other.m_font;
    m_size = other.m_size;
    m_colour = other.m_colour;
    m_position = other.m_position;
    m_allCapsDefined = other.m_allCapsDefined;
    m_allCaps = other.m_allCaps;
    m_underlineColourDefined = other.m_underlineColourDefined;
    m_underlineColour = other.m_underlineColour;
    m_heavyUnderlineDefined = other.m_heavyUnderlineDefined;
    m_heavyUnderline = other.m_heavyUnderline;
    return *this;
}

void PptCharProperty::reset()
{
    m_styleMask = 0;
    m_attributeMask = 0;
    m_style = 0;
    m_symbolFont = 0;
    m_ansiFont = 0;
    m_eastAsianFont = 0;
    m_font = 0;
    m_size = 0;
    m_colour.m_colour.red = 0;
    m_colour.m_colour.green = 0;
    m_colour.m_colour.blue = 0;
    m_colour.m_index = PptColor::Undefined;
    m_position = 0;
    m_allCapsDefined = false;
    m_allCaps = false;
    m_underlineColourDefined = false;
    m_underlineColour = CsColour(0u);
    m_heavyUnderlineDefined = false;
    m_heavyUnderline = false;
}

void PptCharProperty::apply(const PptCharProperty& src)
{
    const uint16_t defined = src.m_attributeMask;
    // The new mask is built in a local and stored after the attribute values; the setters called
    // next do not touch it.
    uint16_t mask = m_attributeMask;
    if (src.m_allCapsDefined)
        setAllCaps(src.m_allCaps);
    if (src.m_underlineColourDefined)
        setUnderlineColour(src.m_underlineColour);
    if (src.m_heavyUnderlineDefined)
        setHeavyUnderline(src.m_heavyUnderline);
    if (defined & SymbolFontDefined)
    {
        m_symbolFont = src.m_symbolFont;
        // Just the East Asian bit is set here; the font number already in that field is kept.
        mask |= SymbolFontDefined | EastAsianFontDefined;
    }
    if (defined & AnsiFontDefined)
    {
        m_ansiFont = src.m_ansiFont;
        mask |= AnsiFontDefined;
    }
    if (defined & EastAsianFontDefined)
    {
        m_eastAsianFont = src.m_eastAsianFont;
        mask |= EastAsianFontDefined;
    }
    if (defined & FontDefined)
    {
        m_font = src.m_font;
        // A new main font must not leave older derived fonts in force. A set with font and ANSI
        // font (0x41) that receives a font alone (0x01) ends with 0x01.
        if (!(defined & SymbolFontDefined))
            mask &= static_cast<uint16_t>(~(SymbolFontDefined | EastAsianFontDefined));
        if (!(defined & AnsiFontDefined))
            mask &= static_cast<uint16_t>(~AnsiFontDefined);
        if (!(defined & EastAsianFontDefined))
            mask &= static_cast<uint16_t>(~EastAsianFontDefined);
        mask |= FontDefined;
    }
    if (defined & SizeDefined)
    {
        m_size = src.m_size;
        mask |= SizeDefined;
    }
    if (defined & ColourDefined)
    {
        m_colour = src.m_colour;
        mask |= ColourDefined;
    }
    if (defined & PositionDefined)
    {
        m_position = src.m_position;
        mask |= PositionDefined;
    }
    m_attributeMask = mask;

    static const uint16_t order[] = {Bold,      Italic,   Underline,      Shadowed,           Extended,
                                     Condensed, Embossed, ResetNumbering, EnablingNumbering1, EnablingNumbering2};
    // Goes bit by bit so styles src leaves undefined survive. With src mask 0x3 and style 0x1,
    // bold turns on, italic turns off and underline stays as it was.
    for (uint16_t bit : order)
        if (src.m_styleMask & bit)
            setStyle(bit, (src.m_style & bit) != 0);
}

unsigned short PptCharProperty::capitalOf(unsigned short c)
{
    // These ranges have capitals exactly 0x20 below. 0xF7 is the division sign and 0x3C2 the final
    // sigma, which shares its capital with the ordinary sigma, so both are left out.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return static_cast<unsigned short>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c == 0x3C2)
        return 0x3A3;
    // Dotless i has to be caught before the pair rule, which would turn 0x131 into 0x130, the
    // dotted capital.
    if (c == 0x131)
        return 'I';
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<unsigned short>(c - 0x50);
    // Latin Extended-A pairs: capital first, the small letter after it.
    const bool oddSmall = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481);
    const bool evenSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((oddSmall && (c & 1)) || (evenSmall && !(c & 1)))
        return static_cast<unsigned short>(c - 1);
    return c;
}
