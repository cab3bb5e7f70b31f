#pragma once
#include <cstdint>
#include <vector>

namespace ORX {
namespace PZEngine { class PZ_ImageList; }
namespace PZX_Engine_Conv {

// A .ppt has no duotone: a picture drawn in two colours is kept as a
// recoloured copy. Each pixel's brightness places it between the dark
// colour (black) and the light one (white), both 0xRRGGBB; the alpha stays.
// The copy is a PNG entered in the list (one copy per picture and pair of
// colours); its id, or 0 when the picture cannot be decoded (a metafile).
uint32_t AddDuotonePicture(PZEngine::PZ_ImageList& list, uint32_t id, uint32_t dark, uint32_t light);

// Enters a picture made in the session (its bytes, of the blip type given:
// a PNG, a DIB) in the list, or finds the same one already there; its id, 0
// when none is left or there are no bytes.
uint32_t AddMadePicture(PZEngine::PZ_ImageList& list, const std::vector<uint8_t>& bytes, int type);

// A shape filled with a picture has no crop of its fill: the part of the
// picture its fill shows is kept as a copy. crops: left, top, right, bottom,
// 16.16 fractions of the picture. The copy's id (one copy per picture and
// crop), or 0 when the picture cannot be decoded or the crops widen it or
// leave nothing.
uint32_t AddCroppedPicture(PZEngine::PZ_ImageList& list, uint32_t id, const int32_t crops[4]);

class PptFillInfoProviderImpl;
// A picture fill with a duotone (its colours resolved) takes the picture's
// recoloured copy instead and loses the duotone. With colour adjustments as
// well the drawing adjusts before it tones, an order a copy would lose: such
// a fill, and one whose picture cannot be decoded, keeps its duotone (drawn,
// not saved).
void UseDuotoneCopy(PptFillInfoProviderImpl& fill, PZEngine::PZ_ImageList& list);
// A shape's (not a picture's) cropped picture fill takes the cropped copy
// and loses its crops; one that cannot be copied keeps them.
void UseCroppedCopy(PptFillInfoProviderImpl& fill, PZEngine::PZ_ImageList& list);

} // namespace PZX_Engine_Conv
} // namespace ORX
