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
    // What follows the bullet, as its list level says: kFollowTab, the
    // text at the next tab stop (the paragraph's leading indent counting as
    // one), kFollowSpace, after a space, kFollowNothing, at once;
    // kFollowGap (a bullet of no list level) the gap above.
    enum Follow : int32_t
    {
        kFollowTab = 0,
        kFollowSpace = 1,
        kFollowNothing = 2,
        kFollowGap = 3
    };
    int32_t follow = kFollowGap;
};

} // namespace RTEngine
} // namespace ORX
