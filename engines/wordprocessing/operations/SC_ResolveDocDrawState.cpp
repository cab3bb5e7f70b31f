/*
 * Resolves the character formatting for a caret or a range: the call operator first steps an empty
 * range back one character where needed, then Resolve lets SC_RunResolver fill the result.
 */
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace SC_Operations {

using namespace SCEngine;

ORX::Smart_ptr<SC_CharacterProperties> SC_ResolveDocDrawState::operator()(Scribent_DOM& document, Story_t story,
                                                                          SC_CursorRange range) const
{
    // Leaving 0 out keeps p - 1 below from wrapping around.
    if (range.IsEmpty() && range.Lower() != 0)
    {
        const uint32_t p = range.Lower();
        const ORX::Smart_ptr<SC_Paragraph> paragraph =
            document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(p);
        // In a paragraph anchored at 5, a caret at 7 becomes (6, 6), while a caret at 5 stays,
        // since 4 belongs to the paragraph before.
        if (!paragraph || paragraph->Anchor() != p)
            range = SC_CursorRange(p - 1, p - 1);
    }
    return Resolve(document, story, range);
}

ORX::Smart_ptr<SC_CharacterProperties> SC_ResolveDocDrawState::Resolve(Scribent_DOM& document, Story_t story,
                                                                       const SC_CursorRange& range)
{
    ORX::Smart_ptr<SC_CharacterProperties> properties;
    SC_RunResolver::ResolveChars(document, story, range, properties);
    return properties;
}

} // namespace SC_Operations
} // namespace ORX
