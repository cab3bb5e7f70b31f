#pragma once
// A slide's animation in the .ppt's per-shape form: each shape its main
// sequence brings in gets one build (its first entrance), in the order the
// shapes first enter. Effects that form has no build for (exits, emphases,
// motion paths, entrances of no .ppt kind such as a fade) are left out.
#include <cstdint>
#include <string>
#include <vector>

#include "openxml/pptx/convert/ShapeMerger.h"

namespace ORX {
namespace PZX_Engine {
struct PZX_Animation;
}
namespace PZX_Engine_Conv {

// The .ppt effect and direction of an entrance; false when the .ppt has
// none of its kind.
bool PptBuildEffect(const PZX_Engine::PZX_Animation& animation, uint8_t& effect, uint8_t& direction);

// Gives the slide's top-level shapes their builds; returns a note of each
// effect left out ("exit effect (preset 10) of shape 84").
std::vector<std::string> AssignShapeBuilds(const std::vector<PZX_Engine::PZX_Animation>& animations,
                                           const PptShapeInfoProviders& shapes);

} // namespace PZX_Engine_Conv
} // namespace ORX
