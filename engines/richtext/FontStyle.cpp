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
    if (m_bits & 0x200)
        return 1;
    if (m_bits & 0x400)
        return 2;
    return 0;
}

} // namespace RTEngine
} // namespace ORX
