#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_UpdateRunsPolicies.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

// Inserts text into a story: every run list takes or moves around the new
// characters by its own policy, then the characters enter the text store.
// Returns the attribute-run policy's answer: true when no attribute run took
// the text. An offset past the story's text throws CsException(21504) before
// anything changes.
template <class Sections, class Paragraphs, class Runs, class Bookmarks, class Opaque, class TableRows,
          class TableCells, class Pictures>
class SC_TextInserter
{
public:
    bool operator()(Scribent_DOM& document, Story_t story, const CsString& text, uint32_t offset) const
    {
        SC_Story& s = document.GetStory(story);
        if (offset > s.GetDocText().GetNumChars())
            throw CsException(21504);
        const uint32_t n = text.m_ulCount;
        if (story == 0)
            Sections()(document, document.SectionList(), offset, n);
        Paragraphs()(document, s.ParagraphList(), offset, n);
        const bool untaken = Runs()(document, s.RunList(), offset, n);
        Bookmarks()(document, s.BookmarkList(), offset, n);
        Opaque()(document, s.OpaqueList(), offset, n);
        TableRows()(document, s.TableRowList(), offset, n);
        TableCells()(document, s.TableCellList(), offset, n);
        Pictures()(document, s.PictureList(), offset, n);
        if (story == 1)
            document.GetTransactionManager().AddCommand(
                ORX::Smart_ptr<SC_Command>(new SC_MoveHeaderPositionsCommand(true, offset, n)));
        document.GetTransactionManager().AddCommand(
            ORX::Smart_ptr<SC_Command>(new SC_AddCharactersCommand(story, text, offset)));
        return untaken;
    }
};

// Text at the first offset of a paragraph, and text replacing a selection.
typedef SC_TextInserter<UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront,
                        UpdateRuns_ExpandInside, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront>
    SC_TextInserterAtParagraphStart;
// Text at any other offset of a paragraph.
typedef SC_TextInserter<UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandBackOrFront,
                        UpdateRuns_ExpandBack, UpdateRuns_ExpandBack, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront,
                        UpdateRuns_ExpandBack>
    SC_TextInserterInParagraph;
// Field results, which get runs of their own.
typedef SC_TextInserter<UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandNone, UpdateRuns_ExpandNone,
                        UpdateRuns_ExpandNone, UpdateRuns_ExpandFront, UpdateRuns_ExpandFront, UpdateRuns_ExpandNone>
    SC_TextInserterForFieldResult;

} // namespace SCEngine
} // namespace ORX
