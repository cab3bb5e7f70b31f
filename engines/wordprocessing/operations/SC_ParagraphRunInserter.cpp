/*
 * Keeps the paragraph runs in step with paragraph marks that are already in the text. One operator
 * divides a paragraph after a new mark and adjusts the properties of the two parts; the other cuts
 * a one-character gap into the existing runs and puts a given paragraph there. Offsets, list data
 * and properties change by commands of the caller's open transaction, except for the property
 * index of a part that the split has just created.
 */
#include "engines/wordprocessing/operations/SC_ParagraphRunInserter.h"

#include <memory>

#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

void addInsertCommand(Scribent_DOM& document, SC_Command* command)
{
    document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(command));
}

} // namespace

void SC_ParagraphRunInserter::operator()(Scribent_DOM& document, Story_t story, uint32_t offset) const
{
    SC_ParagraphList& paragraphs = document.GetStory(story).ParagraphList();
    const ORX::Smart_ptr<SC_Paragraph> p = paragraphs.GetParagraphFromTextOffset(offset);
    if (!p)
        throw CsException(21504);
    // Taken before the split, while p still covers both parts.
    const uint32_t last = p->EndPos() - 1;
    // Also read before the split, so that both list commands are added or neither is.
    const bool listed = p->GetListItemData() != nullptr;
    if (listed)
        addInsertCommand(document, new SC_UpdateListItemDataOnUndo(story));
    // The pointer is kept because the new run is asked for after the command has been added; hold
    // keeps the command alive until then.
    SC_SplitRunCommand* split = new SC_SplitRunCommand(paragraphs, p, offset);
    ORX::Smart_ptr<SC_Command> hold(split);
    document.GetTransactionManager().AddCommand(hold);

    const SC_ParagraphProperties* props = SC_ParaPropsRetriever::GetProperties(document, story, *p);
    // True when the second part is only the old mark. In a paragraph 10-16 with the new mark at
    // 14, offset is 15 and so is last: the split happened at the paragraph's end. Index 0 means
    // that it is in no list.
    const bool emptyNewLast = last == offset && props && props->GetListFormatOverrideIndex() == 0;
    const bool innerCellEnd = props && props->GetInnerTableCell();
    ORX::Smart_ptr<SC_Paragraph> second(static_cast<SC_Paragraph*>(split->NewRun().get()));
    if (second && (emptyNewLast || innerCellEnd))
    {
        // Both flags imply that props is not null. The change is made on a clone and attached to
        // the table as an entry for the second part, so the first part's properties stay as they
        // are.
        std::unique_ptr<SC_ParagraphProperties> copy(props->Clone());
        if (emptyNewLast && document.GetStyleTable())
        {
            ORX::Smart_ptr<SC_Style> style = document.GetStyleTable()->GetStyleFromIndex(copy->GetBaseStyleIndex());
            if (style)
                copy->SetBaseStyleIndex(style->GetNextStyleIndex());
        }
        second->SetPropertiesIndex(document.GetStory(story).ParagraphPropertyTable().Attach(*copy));
        // offset - 1 is the new mark, which belongs to the first part. That part gives up the cell
        // end, while the clone given to the second keeps it.
        if (innerCellEnd)
            UpdatePropsForInnerTableCell(document, story, offset - 1);
    }
    if (listed)
        addInsertCommand(document, new SC_UpdateListItemDataOnApplyRedo(story));
}

void SC_ParagraphRunInserter::operator()(Scribent_DOM& document, Story_t story, uint32_t offset,
                                         const ORX::Smart_ptr<SC_Paragraph>& paragraph) const
{
    SC_ParagraphList& paragraphs = document.GetStory(story).ParagraphList();
    const ORX::Smart_ptr<SC_Paragraph> p = paragraphs.GetParagraphFromTextOffset(offset);
    if (p)
    {
        // Three cases make room for the new run: p gives up its first character, its last one, or
        // one in the middle. For p at 10-20 and offset 14, the split at 15 leaves 10-15 and 15-20,
        // then p is cut to 10-14 and the new run fills 14-15.
        const uint32_t anchor = p->Anchor(), length = p->NumChars();
        if (anchor == offset)
            addInsertCommand(document, new SC_ChangeRunOffsetsCommand(p, paragraphs, anchor + 1, static_cast<int32_t>(length - 1)));
        else if (p->EndPos() == offset + 1)
            addInsertCommand(document, new SC_ChangeRunOffsetsCommand(p, paragraphs, anchor, static_cast<int32_t>(length - 1)));
        else
        {
            addInsertCommand(document, new SC_SplitRunCommand(paragraphs, p, offset + 1));
            addInsertCommand(document, new SC_ChangeRunOffsetsCommand(p, paragraphs, anchor, static_cast<int32_t>(offset - anchor)));
        }
    }
    // The run is given its place before it is inserted, and it covers exactly the one character.
    paragraph->SetTextOffsets2(offset, 1);
    addInsertCommand(document, new SC_InsertRunCommand(paragraphs, paragraph));
}

// The paragraph holding offset stops being the end of an inner table cell.
void SC_ParagraphRunInserter::UpdatePropsForInnerTableCell(Scribent_DOM& document, Story_t story,
                                                           uint32_t offset) const
{
    // Finding no paragraph is no error here, unlike in the split above, which throws.
    const ORX::Smart_ptr<SC_Paragraph> p = document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(offset);
    if (!p)
        return;
    SC_ParaUpdateProps update;
    update.SetInnerTableCell(false);
    addInsertCommand(document, new SC_UpdateParagraphPropsCommand(story, update, p));
}

} // namespace SCEngine
} // namespace ORX
