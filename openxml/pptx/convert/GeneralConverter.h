#pragma once
// Stateless unit conversions the shape, table, stroke and paragraph
// conversions share: EMU (914400 to the inch) into master units (576 to the
// inch), a transform into bounds, thousandths of a per cent into 16.16
// fixed point.
#include <cstdint>

#include "foundation/geometry/CsRect.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"

namespace ORX {
namespace PZX_Engine {
class PZX_Transform2D;
}
namespace PZX_Engine_Conv {

class GeneralConverterUtils
{
public:
    // value x 576 / 914400 in double, truncated toward zero. The ranged
    // kinds keep their range (the conversion only shrinks a value).
    static int32_t EmuToMasterUnit(int32_t value);
    static uint32_t EmuToMasterUnit(uint32_t value);
    static int64_t EmuToMasterUnit(int64_t value);
    static PZ_Utils::TextIndent EmuToMasterUnit(PZ_Utils::TextIndent value);
    static PZ_Utils::TextMargin EmuToMasterUnit(PZ_Utils::TextMargin value);
    static PZ_Utils::LineWidth EmuToMasterUnit(PZ_Utils::LineWidth value);
    static PZ_Utils::Coordinate EmuToMasterUnit(PZ_Utils::Coordinate value);

    // The transform's rectangle in EMU: left x, top y, right x + cx,
    // bottom y + cy, each kept to its low 32 bits.
    static void SetBounds(const PZX_Engine::PZX_Transform2D& xfrm, CsRect<int32_t>& bounds);
    // Each edge converted on its own (left, top, right, bottom): a width is
    // the difference of two truncated edges. in and out may be one rectangle.
    static void ConvertBounds(const CsRect<int32_t>& emu, CsRect<int32_t>& out);
    // SetBounds, then ConvertBounds in place.
    static void ConvertBounds(const PZX_Engine::PZX_Transform2D& xfrm, CsRect<int32_t>& out);

    // Thousandths of a per cent as a 16.16 fixed fraction, truncated:
    // 100000 gives 65536.
    static int32_t PercentageToFixedPoint(PZ_Utils::PositivePercentage value);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
