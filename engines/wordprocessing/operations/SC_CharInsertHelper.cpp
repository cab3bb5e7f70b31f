/*
 * Puts typed text into a story, either at a caret or over a selected range. At a caret the text
 * goes in first, and the requested properties are applied only if the formatting it picked up does
 * not already match them. Over a range the text goes in at the lower end while the old content is
 * still there to inherit from, and that content is deleted afterwards. The single-character forms
 * wrap their character in a string and take the same paths.
 */
#include "engines/wordprocessing/operations/SC_CharInsertHelper.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/operations/SC_BaseRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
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
    // Empty text returns before the paragraph lookup, so it does not throw even for an offset that
    // no paragraph holds.
    if (n == 0)
        return;
    const ORX::Smart_ptr<SC_Paragraph> paragraph =
        document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(offset);
    if (!paragraph)
        throw CsException(21504);
    bool untaken = false;
    uint32_t check = offset;
    // At a paragraph's first offset the character before the caret lies outside the paragraph, so
    // the check moves behind the new text: 3 characters at offset 10 are checked at 13.
    if (paragraph->Anchor() == offset)
    {
        untaken = SC_TextInserterAtParagraphStart()(document, story, text, offset);
        check = offset + n;
    }
    else
        untaken = SC_TextInserterInParagraph()(document, story, text, offset);

    // The formatting shown at a caret there: after a paragraph's first
    // insertion that of the last inserted character, elsewhere that of the
    // character before the offset.
    const ORX::Smart_ptr<SC_CharacterProperties> resolved =
        SC_ResolveDocDrawState()(document, story, SC_CursorRange(check, check));
    // Formatting that cannot be resolved counts as different, so props are still applied.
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

void SC_CharInsertHelper::insertTextOverRange(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                                              const CsString& text)
{
    const uint32_t n = text.m_ulCount;
    const uint32_t lower = range.Lower();
    if (range.Upper() > document.GetStory(story).GetDocText().GetNumChars())
        throw CsException(1005);
    SC_RunList& runs = document.GetStory(story).RunList();
    SC_TransactionManager& tm = document.GetTransactionManager();
    const ORX::Smart_ptr<SC_AttributeRun> first = runs.GetAttributeRunFromTextOffset(lower);
    const bool ownRun = n > 0 && first && !first->IsExpandable();
    ORX::Smart_ptr<SC_CharacterProperties> resolved;
    // The formatting has to be read before the split and the insertion, because afterwards lower
    // is the offset of the new text.
    if (ownRun)
    {
        uint32_t length = 0;
        bool inserted = false, deleted = false;
        SC_RunResolver::ResolveChars(document, story, lower, resolved, length, inserted, deleted);
        // A run that cannot grow moves away from the new text: only its part
        // from the range on may move.
        if (first->Anchor() < lower)
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_SplitRunCommand(runs, first, lower)));
    }
    // The paragraph-start inserter is used even in mid-paragraph, because it joins the text to
    // what follows, here the range's first character, and not to what precedes.
    if (n > 0)
        SC_TextInserterAtParagraphStart()(document, story, text, lower);
    if (ownRun)
    {
        // The new text lies in no attribute run: it gets one of its own.
        ORX::Smart_ptr<SC_AttributeRun> own(new SC_AttributeRun(lower, n));
        SC_BaseRunInserter()(document, runs, own);
        if (resolved)
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(
                new SC_MergeCharPropsCommand(story, SC_CharUpdateProps(*resolved), own)));
    }
    // The old content now sits n further on: a range of 5 to 9 behind 3 new characters is deleted
    // as 8 to 12. With empty text this is a plain deletion of the range.
    SC_RangeDeleter()(document, story, range.Offset(static_cast<int32_t>(n)));
}

void SC_CharInsertHelper::insertCharOverRange(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                                              uint16_t character)
{
    CsString text;
    text.append(static_cast<unsigned short>(character));
    insertTextOverRange(document, story, range, text);
}

bool SC_CharInsertHelper::drawStateDiffers(const SC_CharUpdateProps& a, const SC_CharUpdateProps& b)
{
    return a != b;
}

} // namespace SC_Operations
} // namespace ORX
