/*
 * Runs the document's edits, each as one transaction: the arguments are checked first, then an
 * edit context naming the kind of edit is built, and the work inside the lambda adds its changes
 * to the open transaction. Characters go into the text before the runs that describe them, so a
 * paragraph split or a picture run is made only once its mark or placeholder is there. Removal of
 * one range goes straight to SC_RangeDeleter. A selection of several pieces passes through
 * checkPieces and then removePieces, which rely on the same ascending order.
 */
#include "engines/wordprocessing/operations/SC_Operations.h"

#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TextUtils.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/operations/SC_CharInsertHelper.h"
#include "engines/wordprocessing/operations/SC_OperationSupport.h"
#include "engines/wordprocessing/operations/SC_ParagraphPropsUpdater.h"
#include "engines/wordprocessing/operations/SC_ParagraphRunInserter.h"
#include "engines/wordprocessing/operations/SC_PictureRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SC_Operations {

using namespace SCEngine;
using detail::checkRange;
using detail::transaction;

namespace {

// U+2029, the Unicode paragraph separator. Putting it in the text does not divide the paragraph
// run; that is a separate step after the insertion.
const uint16_t kParagraphMark = 0x2029;
const uint16_t kPicturePlaceholder = 0x0001;


// Pieces must lie inside the story and ascend without overlap. They may touch: 2-5 followed by 5-7
// passes, while 2-5 followed by 4-7 throws. An empty list passes.
void checkPieces(Scribent_DOM& document, Story_t story, const std::vector<SC_CursorRange>& ranges)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        checkRange(document, story, ranges[i]);
        if (i > 0 && ranges[i - 1].Upper() > ranges[i].Lower())
            throw CsException(1005);
    }
}

// The pieces are offsets into the text as it was before the first removal, hence the running
// shift. With 2-4 and 6-9, the first takes out 2 characters and the second is then deleted as 4-7.
// This gives right results only for pieces that checkPieces has accepted.
void removePieces(Scribent_DOM& document, Story_t story, const std::vector<SC_CursorRange>& ranges)
{
    uint32_t removed = 0;
    for (const SC_CursorRange& piece : ranges)
    {
        SC_RangeDeleter()(document, story, piece.Offset(-static_cast<int32_t>(removed)));
        removed += piece.Length();
    }
}

} // namespace

void SC_InsertText::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                               SC_CharUpdateProps props, const CsString& text) const
{
    // Checked before the context is allocated, because the context has no owner until
    // transaction() puts it into a smart pointer.
    checkRange(document, story, range);
    SC_AddCharContext* context = new SC_AddCharContext(range.Lower(), range.Length(), text.m_ulCount);
    // Set before the transaction opens, since the context is handed over there and decides whether
    // this typing may join the previous undo step.
    context->BreakMergeChain(SC_TextUtils::IsUndoChainBreak(text));
    transaction(document, context, [&] {
        if (!range.IsEmpty())
            SC_CharInsertHelper::insertTextOverRange(document, story, range, text);
        else
            SC_CharInsertHelper::insertTextNormal(document, story, range.Lower(), props, text);
    });
}

void SC_AddParagraph::operator()(Scribent_DOM& document, Story_t story, SC_CursorRange range,
                                 SC_CharUpdateProps props) const
{
    checkRange(document, story, range);
    transaction(document, new SC_AddParagraphContext(range.Lower(), range.Length()), [&] {
        SC_TransactionManager& tm = document.GetTransactionManager();
        if (!range.IsEmpty())
            SC_CharInsertHelper::insertCharOverRange(document, story, range, kParagraphMark);
        else
        {
            // At a caret the paragraph is examined before the mark goes in; afterwards it would no
            // longer count as empty.
            const uint32_t p = range.Lower();
            const ORX::Smart_ptr<SC_Paragraph> paragraph =
                document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(p);
            const SC_ParagraphProperties* own =
                paragraph ? SC_ParaPropsRetriever::GetProperties(document, story, *paragraph) : nullptr;
            // A length of 1 means that the paragraph holds nothing but its own mark. A missing
            // paragraph or missing properties simply skips the list handling.
            if (paragraph && paragraph->NumChars() == 1 && own && own->IsInList())
            {
                // Enter in an empty list paragraph ends the list there.
                tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnUndo(story)));
                SC_ParaUpdateProps noList;
                // Index 0 stands for no list. The mark is still inserted below, so the paragraph
                // leaves its list and is split as well.
                noList.SetListFormatOverrideIndex(0);
                SCEngine::SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>()(document, story, noList,
                                                                                      SC_CursorRange(p, p));
                tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnApplyRedo(story)));
            }
            SC_CharInsertHelper::insertCharNormal(document, story, p, props, kParagraphMark);
        }
        // The new mark sits at range.Lower() in both branches, so the second paragraph starts one
        // further on. For a range 4-7 the mark is at 4 and the split at 5.
        SC_ParagraphRunInserter()(document, story, range.Lower() + 1);
    });
}

void SC_AddPicture::operator()(Scribent_DOM& document, Story_t story, SC_CursorRange range, SC_CharUpdateProps props,
                               SC_PictureData* picture, int32_t scaleX, int32_t scaleY) const
{
    checkRange(document, story, range);
    const ORX::Smart_ptr<SC_PictureData> data(picture);
    transaction(document, new SC_AddPictureContext(range.Lower(), range.Length()), [&] {
        // props is this function's own copy, so the flag does not reach the caller's object.
        props.SetSpecialChar(1);
        SC_CharInsertHelper::insertCharNormal(document, story, range.Lower(), props, kPicturePlaceholder);
        // The placeholder always gets a run of its own: beside another
        // picture it would otherwise join the run of the text after it.
        SC_AttrRunInserter()(document, story, SC_CursorRange(range.Lower(), range.Lower() + 1), props);
        // The placeholder went in ahead of the old text and pushed it up by one, so the range to
        // delete is shifted by 1. For a range 4-7 the placeholder is at 4 and the replaced text
        // now lies at 5-8.
        if (!range.IsEmpty())
            SC_RangeDeleter()(document, story, range.Offset(1));
        SC_PictureRunInserter()(document, story, range.Lower(), data, scaleX, scaleY);
    });
}

void SC_Backspace_MultiRange::operator()(Scribent_DOM& document, Story_t story,
                                         const std::vector<SC_CursorRange>& ranges) const
{
    std::vector<SC_CursorRange> pieces = ranges;
    SC_EditContext* context = nullptr;
    // A caret at offset 0 has nothing before it and takes the other branch, where its empty piece
    // removes nothing.
    if (pieces.size() == 1 && pieces[0].IsEmpty() && pieces[0].Second() != 0)
    {
        // The character before the caret.
        pieces[0] = SC_CursorRange(pieces[0].First(), pieces[0].Second() - 1);
        // The check sees the widened piece: a caret at 5 has become the range from 4 to 5, so a
        // caret past the end of the story is still caught.
        checkPieces(document, story, pieces);
        // The context is given the caret as it was before the edit, taken from ranges, because
        // pieces[0] has already been changed.
        context = new SC_RemoveCharContext(ranges[0].Second(), eDirBackward);
    }
    else
    {
        checkPieces(document, story, pieces);
        context = new SC_RemoveCharRangeContext_MultiRange(pieces);
    }
    transaction(document, context, [&] { removePieces(document, story, pieces); });
}

void SC_RemoveCharRange::operator()(Scribent_DOM& document, Story_t story, SC_CursorRange range) const
{
    checkRange(document, story, range);
    transaction(document, new SC_RemoveCharRangeContext(range), [&] { SC_RangeDeleter()(document, story, range); });
}

void SC_RemoveCharRange_MultiRange::operator()(Scribent_DOM& document, Story_t story,
                                               const std::vector<SC_CursorRange>& ranges) const
{
    // The context is built from the pieces as the caller gave them; the shifting is done only
    // while they are removed.
    checkPieces(document, story, ranges);
    transaction(document, new SC_RemoveCharRangeContext_MultiRange(ranges),
                [&] { removePieces(document, story, ranges); });
}

void SC_UpdateAttrRunProps::operator()(Scribent_DOM& document, Story_t story, SC_CursorRange range,
                                       const SC_CharUpdateProps& props) const
{
    checkRange(document, story, range);
    // Formatting moves no text, so the range means the same before and after the edit.
    transaction(document, new SC_UpdateCharPropsContext(range),
                [&] { SC_AttrRunInserter()(document, story, range, props); });
}

void SC_UpdateParagraphProps::operator()(Scribent_DOM& document, Story_t story, SC_CursorRange range,
                                         const SC_ParaUpdateProps& props) const
{
    checkRange(document, story, range);
    transaction(document, new SC_UpdateParaPropsContext(range), [&] {
        SCEngine::SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>()(document, story, props, range);
    });
}

} // namespace SC_Operations
} // namespace ORX
