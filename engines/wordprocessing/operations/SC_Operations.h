#pragma once
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"

class CsString;

namespace ORX {
namespace SCEngine {
class SC_PictureData;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

// The edits of a word-processing document. Each call is one transaction of
// the document with an edit context of its kind, so one undo step (which the
// context may merge with the previous one) and one document event; a call
// that changes nothing leaves no step. Ranges past the story, and removal
// pieces out of order or overlapping, throw CsException(1005) before
// anything changes; an edit that fails half-way is rolled back and its
// exception passed on.
namespace SC_Operations {

// Typing: replaces the range by the text (which takes the formatting of the
// range's first character), or inserts it at the caret with props.
class SC_InsertText
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, const SCEngine::SC_CursorRange& range,
                    SCEngine::SC_CharUpdateProps props, const CsString& text) const;
};

// Enter: replaces the range by a paragraph mark and splits the paragraph.
// Enter in an empty list paragraph takes it out of its list first.
class SC_AddParagraph
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SCEngine::SC_CursorRange range,
                    SCEngine::SC_CharUpdateProps props) const;
};

// An inline picture (placeholder U+0001 with props and the special-character
// flag) at the range's lower end, replacing the range; shown at the scale
// given (thousandths of its natural size across and down).
class SC_AddPicture
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SCEngine::SC_CursorRange range,
                    SCEngine::SC_CharUpdateProps props, SCEngine::SC_PictureData* picture, int32_t scaleX = 1000,
                    int32_t scaleY = 1000) const;
};

// Backspace: one caret removes the character before it; otherwise the
// pieces are removed.
class SC_Backspace_MultiRange
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const std::vector<SCEngine::SC_CursorRange>& ranges) const;
};

class SC_RemoveCharRange
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SCEngine::SC_CursorRange range) const;
};

// Removes the pieces of a selection (sorted, disjoint, in the offsets before
// the call): each later piece moves down by what the earlier ones removed.
class SC_RemoveCharRange_MultiRange
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                    const std::vector<SCEngine::SC_CursorRange>& ranges) const;
};

class SC_UpdateAttrRunProps
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SCEngine::SC_CursorRange range,
                    const SCEngine::SC_CharUpdateProps& props) const;
};

class SC_UpdateParagraphProps
{
public:
    void operator()(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SCEngine::SC_CursorRange range,
                    const SCEngine::SC_ParaUpdateProps& props) const;
};

} // namespace SC_Operations
} // namespace ORX
