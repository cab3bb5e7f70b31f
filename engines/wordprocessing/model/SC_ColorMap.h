#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_Color.h"

namespace ORX {
namespace SCEngine {

// A Word 97 colour index: 0 automatic, 1 to 16 the fixed colours, 255 none.
typedef uint32_t wrd97Colors_t;

// Conversions between colours and the sixteen Word 97 colour indexes in which
// Word documents keep highlight colours.
class SC_ColorMap
{
public:
    static SC_Color ConvertWord97ToColor(wrd97Colors_t index);
    // The index whose colour has the same red, green and blue (alpha is not
    // compared); 255 when no index has it.
    static wrd97Colors_t ConvertColorToWord97(const SC_Color& color);
};

} // namespace SCEngine
} // namespace ORX
