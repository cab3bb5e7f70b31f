/*
 * Changes the formatting of runs, paragraphs, table rows and table cells so that each change can
 * be undone and redone. Character, paragraph and row commands clone the current property set,
 * write their update record into the clone, attach it to the story's table and store the returned
 * index. The way back differs: runs and paragraphs return to a remembered index, rows write saved
 * flag values into a new set, and cells swap descriptor pointers without using a table. Apply has
 * to run before Undo or Redo, because it captures the state that they use.
 */
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"

#include <memory>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace SCEngine {

namespace {

// A copy of the run's current character properties (the defaults when its
// index names none).
std::unique_ptr<SC_CharacterProperties> charactersOf(const Scribent_DOM& document, Story_t story,
                                                     const SC_AttributeRun& run)
{
    const SC_CharacterProperties* current = SC_CharPropsRetriever::GetProperties(document, story, run);
    // The set found through the index may be shared with other runs, so the caller gets a clone of
    // its own to change.
    return std::unique_ptr<SC_CharacterProperties>(current ? current->Clone() : new SC_CharacterProperties());
}

std::unique_ptr<SC_TableProperties> tableOf(const Scribent_DOM& document, Story_t story, const SC_Paragraph& row)
{
    const SC_TableProperties* current = SC_TablePropsRetriever::GetProperties(document, story, row);
    return std::unique_ptr<SC_TableProperties>(current ? current->Clone() : new SC_TableProperties());
}

} // namespace

// The saved flag and index are only placeholders until Apply fills them.
SC_MergeCharPropsCommand::SC_MergeCharPropsCommand(Story_t story, const SC_CharUpdateProps& update,
                                                   const ORX::Smart_ptr<SC_AttributeRun>& run)
    : m_story(story), m_update(update), m_run(run), m_savedExpandable(true), m_savedIndex(0)
{
}

SC_MergeCharPropsCommand::~SC_MergeCharPropsCommand() {}

void SC_MergeCharPropsCommand::Apply(Scribent_DOM& document)
{
    // The record and the index are taken before setQWProps changes the run; afterwards the run
    // would already name the new set.
    m_saved = SC_CharUpdateProps(*charactersOf(document, m_story, *m_run));
    m_savedIndex = m_run->PropertiesIndex();
    setQWProps(document);
}

void SC_MergeCharPropsCommand::Undo(Scribent_DOM&)
{
    // Only the run is pointed back; the set attached by Apply is not taken out of the table. The
    // remembered index must therefore still name the same set.
    m_run->SetPropertiesIndex(m_savedIndex);
    m_run->SetExpandable(m_savedExpandable);
}

void SC_MergeCharPropsCommand::Redo(Scribent_DOM& document)
{
    // Merges the update again instead of reusing an index, so the result is right only if the run
    // is back in the state Apply found, as it is after Undo.
    setQWProps(document);
}

// A run carrying a special character or picture data never grows by typing.
void SC_MergeCharPropsCommand::setQWProps(Scribent_DOM& document)
{
    // Must be read before the next line overwrites it. Redo passes through here too, so the flag
    // is captured afresh each time.
    m_savedExpandable = m_run->IsExpandable();
    m_run->SetExpandable(!m_update.Has(SC_CharUpdateProps::kSpecialChar | SC_CharUpdateProps::kDataOffset));
    std::unique_ptr<SC_CharacterProperties> properties = charactersOf(document, m_story, *m_run);
    m_update.ApplyTo(*properties);
    // The clone is destroyed when this method returns; what the run keeps is the index, not a
    // pointer to the set.
    m_run->SetPropertiesIndex(document.GetStory(m_story).CharacterPropertiesTable().Attach(*properties));
}

// The old index is read here and not in Apply. If the paragraph moves from index 3 to 5 between
// construction and Apply, Undo goes back to 3, so make the command only after earlier changes to
// the paragraph have been applied.
SC_UpdateParagraphPropsCommand::SC_UpdateParagraphPropsCommand(Story_t story, const SC_ParaUpdateProps& update,
                                                               const ORX::Smart_ptr<SC_Paragraph>& paragraph)
    : m_story(story), m_update(update), m_paragraph(paragraph), m_oldIndex(paragraph->PropertiesIndex()),
      m_newIndex(0)
{
}

SC_UpdateParagraphPropsCommand::~SC_UpdateParagraphPropsCommand() {}

void SC_UpdateParagraphPropsCommand::Apply(Scribent_DOM& document)
{
    const SC_ParagraphProperties* current = SC_ParaPropsRetriever::GetProperties(document, m_story, *m_paragraph);
    // A paragraph whose index names no set starts from the defaults, so the update still has
    // something to write into.
    std::unique_ptr<SC_ParagraphProperties> properties(current ? current->Clone() : new SC_ParagraphProperties());
    m_update.ApplyTo(*properties);
    m_newIndex = document.GetStory(m_story).ParagraphPropertyTable().Attach(*properties);
    m_paragraph->SetPropertiesIndex(m_newIndex);
}

void SC_UpdateParagraphPropsCommand::Undo(Scribent_DOM&)
{
    m_paragraph->SetPropertiesIndex(m_oldIndex);
}

void SC_UpdateParagraphPropsCommand::Redo(Scribent_DOM&)
{
    // Unlike the character command, this reuses the index from Apply and does not merge again, so
    // that entry must still stand at the same place in the table.
    m_paragraph->SetPropertiesIndex(m_newIndex);
}

SC_UpdateTableRowPropsCommand::SC_UpdateTableRowPropsCommand(Story_t story, const SC_TableRowUpdateProps& update,
                                                             const ORX::Smart_ptr<SC_TableRow>& row)
    : m_story(story), m_update(update), m_row(row)
{
}

SC_UpdateTableRowPropsCommand::~SC_UpdateTableRowPropsCommand() {}

// Saves both flags of every named cell as the row holds them now.
void SC_UpdateTableRowPropsCommand::Apply(Scribent_DOM& document)
{
    std::unique_ptr<SC_TableProperties> current = tableOf(document, m_story, *m_row);
    const ChVector<SC_TableRowUpdateProps::CellChange>& changes = m_update.GetCellProps();
    ChVector<SC_TableRowUpdateProps::CellChange> saved(10);
    for (uint32_t i = 0; i < changes.m_count; ++i)
    {
        // Cell indexes are narrowed to eight bits here and in setQWProps, so they must stay below
        // 256.
        const uint8_t cell = static_cast<uint8_t>(changes[i].first);
        ORX::Smart_ptr<SC_TableCellDescriptor> descriptor = current->getTableCellDescriptorPtr(cell);
        SC_TableCellUpdateProps values;
        values.SetIsFirstInSetOfVerticallyMergedCells(descriptor->GetIsFirstInSetOfVerticallyMergedCells());
        values.SetIsVerticallyMergedCell(descriptor->GetIsVerticallyMergedCell());
        // Saved under the same cell index as in the update, which gives both records the same
        // shape and lets setQWProps serve apply, undo and redo alike.
        saved.push_back(SC_TableRowUpdateProps::CellChange(changes[i].first, values));
    }
    m_saved = SC_TableRowUpdateProps();
    m_saved.SetCellProps(saved);
    setQWProps(document, m_update);
}

void SC_UpdateTableRowPropsCommand::Undo(Scribent_DOM& document)
{
    // Restores flag values, not an index. If the update set the merged flag of cell 2 from false
    // to true, this writes false into a clone of the row's present set; properties the record does
    // not name stay as they are now.
    setQWProps(document, m_saved);
}

void SC_UpdateTableRowPropsCommand::Redo(Scribent_DOM& document)
{
    setQWProps(document, m_update);
}

// Both flags of each named cell are written from its update, whichever of
// them the update marks as set.
void SC_UpdateTableRowPropsCommand::setQWProps(Scribent_DOM& document, const SC_TableRowUpdateProps& record)
{
    std::unique_ptr<SC_TableProperties> properties = tableOf(document, m_story, *m_row);
    // A record without this flag changes no cell; the row is still given the index of an attached
    // copy of its set.
    if (record.GetFlags() & SC_TableRowUpdateProps::kCellChanges)
    {
        const ChVector<SC_TableRowUpdateProps::CellChange>& changes = record.GetCellProps();
        for (uint32_t i = 0; i < changes.m_count; ++i)
        {
            const SC_TableCellUpdateProps& update = changes[i].second;
            ORX::Smart_ptr<SC_TableCellDescriptor> cell =
                properties->getTableCellDescriptorPtr(static_cast<uint8_t>(changes[i].first));
            if (update.GetIsVerticallyMergedCell() != cell->GetIsVerticallyMergedCell())
                cell->SetIsVerticallyMergedCell(update.GetIsVerticallyMergedCell());
            if (update.GetIsFirstInSetOfVerticallyMergedCells() != cell->GetIsFirstInSetOfVerticallyMergedCells())
                cell->SetIsFirstInSetOfVerticallyMergedCells(update.GetIsFirstInSetOfVerticallyMergedCells());
        }
    }
    m_row->SetTablePropertiesIndex(document.GetStory(m_story).TablePropertiesTable().Attach(*properties));
}

// Both pointers start at the new descriptor; Apply replaces the old one with what the cell really
// holds.
SC_UpdateTableCellPropsCommand::SC_UpdateTableCellPropsCommand(Story_t story,
                                                               const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor,
                                                               const ORX::Smart_ptr<SC_TableCell>& cell)
    : m_story(story), m_oldDescriptor(descriptor), m_newDescriptor(descriptor), m_cell(cell)
{
}

SC_UpdateTableCellPropsCommand::~SC_UpdateTableCellPropsCommand() {}

void SC_UpdateTableCellPropsCommand::Apply(Scribent_DOM&)
{
    // Has to be read before the next line replaces it. The command's reference keeps the old
    // descriptor alive while the cell uses the new one.
    m_oldDescriptor = m_cell->GetTableCellDesc();
    m_cell->SetTableCellDesc(m_newDescriptor);
}

void SC_UpdateTableCellPropsCommand::Undo(Scribent_DOM&)
{
    m_cell->SetTableCellDesc(m_oldDescriptor);
}

void SC_UpdateTableCellPropsCommand::Redo(Scribent_DOM&)
{
    m_cell->SetTableCellDesc(m_newDescriptor);
}

} // namespace SCEngine
} // namespace ORX
