#pragma once
// A stand-in for the preset-shape table while it is built elsewhere: the
// adjust values of a preset as written, a plain rectangle for "rect", no
// type for every other preset; anchors and text flow by their plain
// meaning. Same calls as the table's converter.
#include <cstdint>
#include <vector>

#include "formats/officeart/EshShapeType.h"

namespace ORX {
namespace PZX_Engine {
class PZX_ShapeProps;
class PZX_Transform2D;
}
namespace PZX_Engine_Conv {

class ShapePropsStandIn
{
public:
    // True for a preset geometry (shapeType then set), false for a custom
    // one or none (adjustValues left empty).
    static bool ConvertShapeProps(const PZX_Engine::PZX_ShapeProps& props, const PZX_Engine::PZX_Transform2D* inherited,
                                  EshShapeTypeEnums& shapeType, std::vector<int32_t>& adjustValues);
    static int32_t ConvertAnchor(int32_t anchoring, bool centred);
    static int32_t ConvertTextDirection(int32_t vert);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
