#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"

class CsString;

namespace ORX {
namespace SCEngine {
class SC_CursorRange;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

namespace SC_Operations {

// Typing: characters entered at a caret with given character properties.
class SC_CharInsertHelper
{
public:
    // The text joins the runs around the caret (at a paragraph's first
    // offset the following ones, elsewhere the preceding ones); when its
    // inherited formatting differs from props, or no attribute run took it,
    // props are applied to it. CsException(21504) when no paragraph holds
    // the offset.
    static void insertTextNormal(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t offset,
                                 SCEngine::SC_CharUpdateProps props, const CsString& text);
    static void insertCharNormal(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t offset,
                                 SCEngine::SC_CharUpdateProps props, uint16_t character);
    // Typing over a selection: the text goes in at the range's lower end,
    // taking the formatting, paragraph, bookmarks, rows and cells of the
    // range's first character, and the old content behind it is removed
    // (tables cut by it repaired). When that character's attribute run is
    // not expandable the text gets a run of its own with the formatting
    // resolved there. CsException(1005) for a range past the text, before
    // any change.
    static void insertTextOverRange(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                    const SCEngine::SC_CursorRange& range, const CsString& text);
    static void insertCharOverRange(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                    const SCEngine::SC_CursorRange& range, uint16_t character);
    static bool drawStateDiffers(const SCEngine::SC_CharUpdateProps& a, const SCEngine::SC_CharUpdateProps& b);
};

} // namespace SC_Operations
} // namespace ORX
