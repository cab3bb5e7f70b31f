/*
 * Packs a font's posture, weight and print position into bits and maps small letters to their
 * capitals.
 */
#include "engines/richtext/FontStyle.h"

namespace ORX {
namespace RTEngine {

void FontStyle::SetPosture(FontPosture posture)
{
    m_bits |= posture == 1 ? 0x2u : 0x1u;
}

void FontStyle::SetStrokeWeight(FontStrokeWeight weight)
{
    m_bits |= weight == 1 ? 0x20u : 0x10u;
}

void FontStyle::SetPrintPosition(FontPrintPosition position)
{
    m_bits |= position == 1 ? 0x200u : position == 2 ? 0x400u : 0x100u;
}

FontPrintPosition FontStyle::PrintPosition() const
{
    // Superscript wins when both bits have been added.
    if (m_bits & 0x200)
        return 1;
    if (m_bits & 0x400)
        return 2;
    return 0;
}

// Maps by fixed distances: 0x61 gives 0x41, 0x0451 gives 0x0401. 0xF7 is the division sign, not a
// letter, and stays.
unsigned short FontStyle::Capital(unsigned short c)
{
    if (c < 0x61)
        return c;
    if (c <= 0x7A || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) ||
        (c >= 0x0430 && c <= 0x044F))
        return static_cast<unsigned short>(c - 0x20);
    if (c == 0xFF)
        return 0x0178;
    if (c == 0x03C2)
        return 0x03A3;
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<unsigned short>(c - 0x50);
    // Latin Extended-A pairs capital and small letter as even and odd
    // units, but for the stretches where the small letter comes even.
    if (c >= 0x0100 && c <= 0x017F && c != 0x0131 && c != 0x0138 && c != 0x0149 && c != 0x017F)
    {
        // Where small letters are even, 0x013A gives 0x0139; elsewhere 0x0101 gives 0x0100.
        // Capitals fail the parity test and stay.
        const bool evenSmall = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        if ((c & 1) == (evenSmall ? 0 : 1))
            return static_cast<unsigned short>(c - 1);
    }
    return c;
}

} // namespace RTEngine
} // namespace ORX
