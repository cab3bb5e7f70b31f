/*
 * Sets the starting values of character and paragraph formats, which runs then copy.
 */
#include "formats/metafile/MfGdiTextRun.h"

// The size starts at 0, so a format needs one set before its text has a height.
MfGdiCharacterRun::CHARACTER_FORMAT::CHARACTER_FORMAT()
    : m_styleFlags(0), m_size(0), m_reserved1(0), m_textColour(0x000000u), m_charSet(1), m_pitchAndFamily(0),
      m_weight(400), m_reserved2(0), m_backgroundColour(0xFFFFFFu), m_secondColour(0x0000FFu)
{
}

// The first line starts 200 units from the left indent unless changed.
MfGdiParagraphRun::PARAGRAPH_FORMAT::PARAGRAPH_FORMAT()
    : m_flags(16), m_bulletFlags(0), m_rightIndent(0), m_leftIndent(0), m_firstLineOffset(200),
      m_alignment(ALIGN_LEFT), m_tabStops(10), m_spaceBefore(0), m_spaceAfter(0), m_lineSpacingValue(0),
      m_lineSpacingRule(SPACING_SINGLE), m_colour(0xFFFFFFu), m_reserved1(0), m_reserved2(0), m_reserved3(0),
      m_reserved4(0), m_defaultTabWidth(720), m_flagByte(0)
{
}
