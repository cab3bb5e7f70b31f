#include "engines/wordprocessing/operations/SC_CharInsertHelper.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SC_Operations {

using namespace SCEngine;

void SC_CharInsertHelper::insertTextNormal(Scribent_DOM& document, Story_t story, uint32_t offset,
                                           SC_CharUpdateProps props, const CsString& text)
{
    const uint32_t n = text.m_ulCount;
    if (n == 0)
        return;
    const ORX::Smart_ptr<SC_Paragraph> paragraph =
        document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(offset);
    if (!paragraph)
        throw CsException(21504);
    bool untaken = false;
    uint32_t check = offset;
    if (paragraph->Anchor() == offset)
    {
        untaken = SC_TextInserterAtParagraphStart()(document, story, text, offset);
        check = offset + n;
    }
    else
        untaken = SC_TextInserterInParagraph()(document, story, text, offset);

    // The formatting at a caret is that of the character before it.
    ORX::Smart_ptr<SC_CharacterProperties> resolved;
    uint32_t length = 0;
    bool inserted = false, deleted = false;
    SC_RunResolver::ResolveChars(document, story, check - 1, resolved, length, inserted, deleted);
    const bool differs = !resolved || drawStateDiffers(props, SC_CharUpdateProps(*resolved));
    if (untaken || differs)
        SC_AttrRunInserter()(document, story, SC_CursorRange(offset, offset + n), props);
}

void SC_CharInsertHelper::insertCharNormal(Scribent_DOM& document, Story_t story, uint32_t offset,
                                           SC_CharUpdateProps props, uint16_t character)
{
    CsString text;
    text.append(static_cast<unsigned short>(character));
    insertTextNormal(document, story, offset, props, text);
}

bool SC_CharInsertHelper::drawStateDiffers(const SC_CharUpdateProps& a, const SC_CharUpdateProps& b)
{
    return a != b;
}

} // namespace SC_Operations
} // namespace ORX
