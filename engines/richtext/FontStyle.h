#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

// 1 italic, anything else upright.
typedef int32_t FontPosture;
// 1 bold, anything else normal.
typedef int32_t FontStrokeWeight;
// 1 superscript, 2 subscript, anything else on the baseline.
typedef int32_t FontPrintPosition;

// The style bits of a font: posture (0x1 upright, 0x2 italic), weight (0x10
// normal, 0x20 bold) and print position (0x100 baseline, 0x200 superscript,
// 0x400 subscript), 0x1000 for letters drawn as capitals and 0x2000 for text
// set without pair kerning. The setters only add bits: a style is set once.
class FontStyle
{
public:
    FontStyle() : m_bits(0) {}

    void SetPosture(FontPosture posture);
    void SetStrokeWeight(FontStrokeWeight weight);
    void SetPrintPosition(FontPrintPosition position);
    void SetCapitals() { m_bits |= 0x1000u; }
    void SetUnkerned() { m_bits |= 0x2000u; }

    // 1 when the italic bit is set.
    FontPosture Posture() const { return (m_bits & 0x2) ? 1 : 0; }
    // 1 when the weight bits are exactly bold.
    FontStrokeWeight StrokeWeight() const { return (m_bits & 0xF0) == 0x20 ? 1 : 0; }
    // 1 superscript, 2 subscript, 0 otherwise.
    FontPrintPosition PrintPosition() const;
    // Lower-case letters are drawn and measured as capitals.
    bool Capitals() const { return (m_bits & 0x1000u) != 0; }
    // Pairs of letters are set closer or apart as the face's kerning says.
    bool Kerned() const { return (m_bits & 0x2000u) == 0; }
    uint32_t Bits() const { return m_bits; }

    // The capital of a lower-case letter of the Latin, Greek and Cyrillic
    // alphabets (one unit for one: letters without a single capital stay).
    static unsigned short Capital(unsigned short c);

    bool operator==(const FontStyle& other) const { return m_bits == other.m_bits; }
    bool operator!=(const FontStyle& other) const { return m_bits != other.m_bits; }

private:
    uint32_t m_bits;
};

} // namespace RTEngine
} // namespace ORX
