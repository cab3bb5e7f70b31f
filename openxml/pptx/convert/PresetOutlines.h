#pragma once
// DrawingML presets whose OfficeArt shape type of the same name draws
// another outline: such a preset is converted as a custom geometry of its
// own definition, so that it keeps the outline the .pptx gives it.
#include <cstdint>

namespace ORX {
namespace PZX_Engine {
class PZX_CustomGeometry;
class PZX_GeometryGuideList;
} // namespace PZX_Engine
namespace PZX_Engine_Conv {

class PresetOutlines
{
public:
    // Fills GEOMETRY with the definition of preset PRST (the model's number)
    // and the adjust values AVLST gives (null for the defaults). False,
    // geometry untouched, for a preset that its OfficeArt type draws.
    static bool Build(uint32_t prst, const PZX_Engine::PZX_GeometryGuideList* avLst,
                      PZX_Engine::PZX_CustomGeometry& geometry);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
