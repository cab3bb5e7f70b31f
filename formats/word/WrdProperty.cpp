/*
 * Converts between Word 97 colour indices and RGB through one table, where index i sits in row i -
 * 1, and turns a decoded opcode's size class into an operand size. The functions work on their
 * arguments alone and keep no state.
 */
#include "formats/word/WrdProperty.h"

#include "foundation/geometry/CsColour.h"

namespace {

// Red, green and blue of indices 1 to 16.
// The dark cyan, magenta and yellow are the half-intensity 128s that Word
// and LibreOffice show for these indexes.
const uint8_t kWord97Colours[16][3] = {
    {0, 0, 0},       {0, 0, 255},   {0, 255, 255}, {0, 255, 0},   {255, 0, 255},   {255, 0, 0},
    {255, 255, 0},   {255, 255, 255}, {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
    {128, 0, 0},     {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

} // namespace

WrdProperty::SPRM::~SPRM() {}

WrdProperty::~WrdProperty() {}

void WrdProperty::convertWord97ColorEnumToColor(Word97ColorEnums index, CsColour& colour)
{
    // The unsigned cast makes a negative index large, so it ends in the last branch with the other
    // values above 16.
    const uint32_t i = static_cast<uint32_t>(index);
    if (i == 0) {
        colour.alpha = 255;
        colour.red = colour.green = colour.blue = 0;
    } else if (i <= 16) {
        colour.alpha = 255;
        colour.red = kWord97Colours[i - 1][0];
        colour.green = kWord97Colours[i - 1][1];
        colour.blue = kWord97Colours[i - 1][2];
    } else {
        colour.alpha = 0;
        colour.red = colour.green = colour.blue = 255;
    }
}

Word97ColorEnums WrdProperty::nearestWord97Color(const CsColour& colour)
{
    if (colour.alpha == 0)
        return eWord97Auto;
    // The strict comparison below keeps the lowest index on a tie. For example, (200, 0, 0) is 55
    // * 55 = 3025 from red and 72 * 72 = 5184 from dark red, so the result is 6.
    uint32_t best = 1, bestDistance = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < 16; ++i) {
        const int32_t r = int32_t(colour.red) - kWord97Colours[i][0], g = int32_t(colour.green) - kWord97Colours[i][1],
                      b = int32_t(colour.blue) - kWord97Colours[i][2];
        const uint32_t distance = static_cast<uint32_t>(r * r + g * g + b * b);
        if (distance < bestDistance) {
            best = i + 1;
            bestDistance = distance;
        }
    }
    return static_cast<Word97ColorEnums>(best);
}

uint32_t WrdProperty::getSizeOfSPRMParameter(const SPRM& sprm)
{
    switch (sprm.spra) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    // The size comes from the length byte, so operandLength must have been read from the group; a
    // SPRM decoded from the opcode value alone gives 0 here.
    case 6:
        return sprm.operandLength == 255 ? 0xFFFFu : sprm.operandLength;
    case 7:
        return 3;
    default:
        return 0;
    }
}
