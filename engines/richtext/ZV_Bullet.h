#pragma once
#include <cstdint>

#include "engines/richtext/ZV_Color.h"
#include "engines/richtext/ZV_Formats.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

// The bullet of a list paragraph: its text, font, colour and the gap (twips)
// before the paragraph's text. Made by the provider, owned (shared) by the
// paragraph format.
class ZV_Bullet : public ORX::RefCount
{
public:
    // A black circle in 12-point Times New Roman, gap 240.
    ZV_Bullet();

    CsString text;
    CsString fontName;
    ZV_FontSpec fontSpec;
    ZV_Color color;
    uint32_t gap;
};

} // namespace RTEngine
} // namespace ORX
