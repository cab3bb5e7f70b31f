#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {
class SC_CharacterProperties;
class SC_CursorRange;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

namespace SC_Operations {

// The character formatting shown and used at the cursor: at a caret that of
// the character before it, except at the story's or a paragraph's start,
// where it is that of the character at the caret; over a range what its
// pieces share.
class SC_ResolveDocDrawState
{
public:
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> operator()(SCEngine::Scribent_DOM& document,
                                                                SCEngine::Story_t story,
                                                                SCEngine::SC_CursorRange range) const;
    // Without the caret adjustment.
    static ORX::Smart_ptr<SCEngine::SC_CharacterProperties> Resolve(SCEngine::Scribent_DOM& document,
                                                                    SCEngine::Story_t story,
                                                                    const SCEngine::SC_CursorRange& range);
};

} // namespace SC_Operations
} // namespace ORX
