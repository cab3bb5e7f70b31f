/*
 * Scales EMU measures to master units and turns a transform's offset and extent into the four
 * edges of a rectangle. The overloads share one formula in double; the typed values are unwrapped,
 * sent through the integer overload that suits their sign and width, and wrapped again.
 */
#include "openxml/pptx/convert/GeneralConverter.h"

#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

double EmuToMasterUnits(double emu)
{
    // One master unit is 1587.5 EMU: 12700 gives exactly 8, while 1587 gives 0.99, which the
    // callers' casts cut to 0.
    return emu * 576.0 / 914400.0;
}

// The low 32 bits of a 64-bit value, as a signed number.
int32_t Low32(uint64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

int32_t GeneralConverterUtils::EmuToMasterUnit(int32_t value)
{
    return static_cast<int32_t>(EmuToMasterUnits(value));
}

uint32_t GeneralConverterUtils::EmuToMasterUnit(uint32_t value)
{
    return static_cast<uint32_t>(EmuToMasterUnits(value));
}

int64_t GeneralConverterUtils::EmuToMasterUnit(int64_t value)
{
    return static_cast<int64_t>(EmuToMasterUnits(static_cast<double>(value)));
}

PZ_Utils::TextIndent GeneralConverterUtils::EmuToMasterUnit(PZ_Utils::TextIndent value)
{
    return PZ_Utils::TextIndent(EmuToMasterUnit(static_cast<int32_t>(value.Get())));
}

PZ_Utils::TextMargin GeneralConverterUtils::EmuToMasterUnit(PZ_Utils::TextMargin value)
{
    return PZ_Utils::TextMargin(EmuToMasterUnit(static_cast<uint32_t>(value.Get())));
}

PZ_Utils::LineWidth GeneralConverterUtils::EmuToMasterUnit(PZ_Utils::LineWidth value)
{
    return PZ_Utils::LineWidth(EmuToMasterUnit(static_cast<uint32_t>(value.Get())));
}

PZ_Utils::Coordinate GeneralConverterUtils::EmuToMasterUnit(PZ_Utils::Coordinate value)
{
    return PZ_Utils::Coordinate(EmuToMasterUnit(static_cast<int64_t>(value.Get())));
}

void GeneralConverterUtils::SetBounds(const PZX_Engine::PZX_Transform2D& xfrm, CsRect<int32_t>& bounds)
{
    // Unsigned sums wrap instead of overflowing; only the low bits count.
    const uint64_t x = static_cast<uint64_t>(xfrm.off.x);
    const uint64_t y = static_cast<uint64_t>(xfrm.off.y);
    // With x = -100 and cx = 300 the sum wraps round to 200, so negative offsets come out right.
    bounds[0] = Low32(x);
    bounds[1] = Low32(y);
    bounds[2] = Low32(x + xfrm.ext.cx);
    bounds[3] = Low32(y + xfrm.ext.cy);
}

void GeneralConverterUtils::ConvertBounds(const CsRect<int32_t>& emu, CsRect<int32_t>& out)
{
    // Each pass reads and writes one index only, which is what lets both arguments be the same
    // rectangle.
    for (int i = 0; i < 4; ++i)
        out[i] = EmuToMasterUnit(static_cast<int32_t>(emu[i]));
}

void GeneralConverterUtils::ConvertBounds(const PZX_Engine::PZX_Transform2D& xfrm, CsRect<int32_t>& out)
{
    SetBounds(xfrm, out);
    ConvertBounds(out, out);
}

int32_t GeneralConverterUtils::PercentageToFixedPoint(PZ_Utils::PositivePercentage value)
{
    // The product needs 64 bits: 100000 x 65536 is 6553600000, past the 32-bit range. 50000 gives
    // 32768.
    return static_cast<int32_t>(static_cast<uint64_t>(value.Get()) * 65536u / 100000u);
}

} // namespace PZX_Engine_Conv
} // namespace ORX
