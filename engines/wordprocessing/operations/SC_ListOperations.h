#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CursorRange.h"

namespace ORX {
namespace SCEngine {
class SC_ParaUpdateProps;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

namespace SC_Operations {

// Bullets on for the paragraphs of the range (the document's bulleted list,
// made when missing), or off when all of them are in a list already. One
// transaction; a range past the story throws CsException(1005) unchanged.
class SC_ToggleList
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const SCEngine::SC_CursorRange& range) const;
    // The update a toggle applies: list index 0 when every paragraph touching
    // the range is in a list, else the bulleted list's index (creating that
    // list outside the undo record), with level 0 unless the first paragraph
    // is at level 0 of a list already.
    static void SetBullet(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                          const SCEngine::SC_CursorRange& range, SCEngine::SC_ParaUpdateProps& props);
};

// Each list paragraph of the range one level deeper, or 720 twips further
// in when its list has no deeper level; a paragraph at level 8 stays.
class SC_IncrementListLevel
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const SCEngine::SC_CursorRange& range) const;
};

// Each list paragraph of the range one level shallower; a paragraph that was
// indented instead of moved deeper comes back 720 twips (to 0 from 720 or
// less).
class SC_DecrementListLevel
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const SCEngine::SC_CursorRange& range) const;
};

} // namespace SC_Operations
} // namespace ORX
