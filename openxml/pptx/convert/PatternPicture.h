#pragma once
#include <cstdint>
#include <vector>

namespace ORX {
namespace PZEngine { class PZ_ImageList; }
namespace PZX_Engine_Conv {

// A .ppt pattern fill draws an 8 x 8 two-colour picture of the blip store,
// tiled, its set pixels in the fill's colour and the others in its back
// colour. The rows of a DrawingML preset pattern (in the order of its
// preset list; the leftmost pixel in the high bit, a set bit the fore
// colour); false for a number past the list.
bool PatternRows(int32_t preset, uint8_t rows[8]);

// The rows as the device-independent bitmap a .ppt keeps them in: 1 bit a
// pixel, bottom row first, palette entry 0 (the fore colour's pixels)
// white and entry 1 black, as readers recolour a pattern by each pixel's
// colour or its index.
std::vector<uint8_t> PatternBitmap(const uint8_t rows[8]);

// The picture of the preset entered in the list (one picture per preset);
// its id, or 0 for an unknown preset or when no id is left.
uint32_t AddPatternPicture(PZEngine::PZ_ImageList& list, int32_t preset);

class PptFillInfoProviderImpl;
// A pattern fill takes its preset's picture; another fill is left as it is.
void UsePatternPicture(PptFillInfoProviderImpl& fill, PZEngine::PZ_ImageList& list);

} // namespace PZX_Engine_Conv
} // namespace ORX
