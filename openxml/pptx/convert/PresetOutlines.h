#pragma once
// DrawingML presets whose OfficeArt shape type of the same name draws
// another outline, and those that no OfficeArt shape type draws: such a
// preset is converted as a custom geometry of its own definition, so that it
// keeps the outline the .pptx gives it.
#include <cstdint>
#include <string>
#include <vector>

namespace ORX {
namespace PZX_Engine {
class PZX_CustomGeometry;
class PZX_GeometryGuideList;
} // namespace PZX_Engine
namespace PZX_Engine_Conv {

struct PptTextRect;

// A preset's text rectangle as its definition gives it: the adjust values'
// defaults and the guides it reads ("name op arguments" separated by ';')
// and its four sides. Only presets whose rectangle is not the whole box
// have one (generated from the published definitions, sorted by name).
struct PresetTextRect
{
    const char* name;
    const char* adjust;
    const char* guides;
    const char* sides;
};
extern const PresetTextRect kPresetTextRects[];
extern const unsigned kPresetTextRectCount;

// A preset's whole definition: its adjust values' defaults and guides (as
// above) and its paths, separated by '|', each "P W H FILL STROKE" and its
// commands (M, L, A, C, Q, Z). Generated from the published definitions
// for every preset, sorted by name.
struct PresetOutlineRow
{
    const char* name;
    const char* adjust;
    const char* guides;
    const char* paths;
};
extern const PresetOutlineRow kPresetOutlineRows[];
extern const unsigned kPresetOutlineRowCount;

class PresetOutlines
{
public:
    // Fills GEOMETRY with the definition of preset PRST (the model's number)
    // and the adjust values AVLST gives (null for the defaults). False,
    // geometry untouched, for a preset that its OfficeArt type draws.
    static bool Build(uint32_t prst, const PZX_Engine::PZX_GeometryGuideList* avLst,
                      PZX_Engine::PZX_CustomGeometry& geometry);
    // The text rectangle of preset PRST (the model's number) on a shape of
    // w by h EMU with the adjust values AVLST (null for the defaults),
    // worked out in the shape's own width and height; false for the whole
    // box or a shape without extent.
    static bool TextRect(uint32_t prst, const PZX_Engine::PZX_GeometryGuideList* avLst, int32_t w, int32_t h,
                         PptTextRect& result);
    // The adjust values of preset PRST in the order of its definition: each
    // one AVLST names (the first argument of its formula), the rest at the
    // definition's defaults. False, values untouched, for a preset without
    // adjust values in its definition or a guide naming none of them.
    static bool NamedAdjustValues(uint32_t prst, const PZX_Engine::PZX_GeometryGuideList& avLst,
                                  std::vector<int32_t>& values);
    // The names and defaults of preset PRST's adjust values in the order of
    // its definition ("adj", or "adj1", "adj2" ...); false for a preset
    // whose definition has none.
    static bool AdjustDefinition(uint32_t prst, std::vector<std::string>& names, std::vector<int32_t>& defaults);
    // Fills GEOMETRY with preset PRST's published definition: its guides
    // and paths, its adjust values those given by name (the others at their
    // defaults). False, geometry untouched, for a preset without one.
    static bool Definition(uint32_t prst, const std::vector<std::string>& names, const std::vector<int32_t>& values,
                           PZX_Engine::PZX_CustomGeometry& geometry);
    // Whether preset PRST is drawn from an outline of its own, its OfficeArt
    // shape type of the same name drawing another one.
    static bool OwnOutline(uint32_t prst);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
