#pragma once
// The model's colour of a colour the .doc records store.
#include "engines/wordprocessing/model/SC_Color.h"
#include "foundation/geometry/CsColour.h"

namespace ORX {
namespace SCEngine {

inline SC_Color colorOf(const CsColour& c)
{
    return SC_Color(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.blue),
                    static_cast<uint8_t>(c.alpha));
}

} // namespace SCEngine
} // namespace ORX
