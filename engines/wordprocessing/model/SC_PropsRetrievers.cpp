/*
 * Turns the property indexes that runs, paragraphs, rows and sections carry into the objects
 * stored under them, and works out which table style, with which conditional parts, applies at a
 * text offset. The plain look-ups pass one index to one table and let its exception through. The
 * style look-ups first find the innermost row holding the offset, then read that row's table
 * properties; they catch the exception and answer 4095 instead. Nothing is remembered between
 * calls: a row's depth and place are counted afresh from the row list, so an answer holds only
 * until the text or its rows change.
 */
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"

#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"

#include <vector>

namespace ORX {
namespace SCEngine {

const SC_CharacterProperties* SC_CharPropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                                   const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.PropertiesIndex());
}

const SC_CharacterProperties* SC_CharPropsRetriever::GetOrig(const Scribent_DOM& document, Story_t story,
                                                             const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
}

// Gives the table's own entry, not a copy: a change made through it shows in whatever else carries
// the same index.
SC_CharacterProperties* SC_CharPropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                             const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.TrackedPropertiesIndex());
}

SC_CharacterProperties* SC_CharPropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                          const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
}

// The reference is to a pointer kept by the table, so a caller that needs the object for longer
// copies the Smart_ptr.
const ORX::Smart_ptr<SC_CharacterProperties>& SC_CharPropsRetriever::GetResolvedProperties(
    const Scribent_DOM& document, Story_t story, const SC_AttributeRun& run, uint32_t paragraphStyleIndex)
{
    return document.GetStory(story).CharacterPropertiesTable().RetrieveResolved(run.PropertiesIndex(),
                                                                                paragraphStyleIndex);
}

const ORX::Smart_ptr<SC_CharacterProperties>& SC_CharPropsRetriever::GetResolvedOrig(const Scribent_DOM& document,
                                                                                   Story_t story,
                                                                                   const SC_AttributeRun& run,
                                                                                   uint32_t paragraphStyleIndex)
{
    return document.GetStory(story).CharacterPropertiesTable().RetrieveResolved(run.OriginalPropertiesIndex(),
                                                                                paragraphStyleIndex);
}

const SC_ParagraphProperties* SC_ParaPropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                                   const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex());
}

SC_ParagraphProperties* SC_ParaPropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                             const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.TrackedPropertiesIndex());
}

SC_ParagraphProperties* SC_ParaPropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                          const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.OriginalPropertiesIndex());
}

// Rows come through here too: the style look-ups below pass the innermost row as the paragraph
// whose table index is read.
const SC_TableProperties* SC_TablePropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                               const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.TablePropertiesIndex());
}

SC_TableProperties* SC_TablePropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                         const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.TrackedTablePropertiesIndex());
}

SC_TableProperties* SC_TablePropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                      const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.OriginalTablePropertiesIndex());
}

namespace {

// A nested table's row lies inside its outer row: the innermost row holding
// the offset is the one that starts last (null outside a table).
ORX::Smart_ptr<SC_TableRow> innermostRow(SC_TableRowList& list, uint32_t offset)
{
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    list.GetAllRowsFromTextOffset(offset, rows);
    ORX::Smart_ptr<SC_TableRow> innermost;
    // An outer and a nested row can start at the same offset, as when a nested table opens the
    // first cell; the shorter is then the inner one. With rows 10 to 50, 10 to 30 and 20 to 25,
    // offset 22 gives 20 to 25 and offset 12 gives 10 to 30.
    for (const ORX::Smart_ptr<SC_TableRow>& row : rows)
        if (row && (!innermost || row->Anchor() > innermost->Anchor() ||
                    (row->Anchor() == innermost->Anchor() && row->NumChars() < innermost->NumChars())))
            innermost = row;
    return innermost;
}

// How many rows hold the offset: a row's nesting depth, counted at its start.
size_t rowsAt(SC_TableRowList& list, uint32_t offset)
{
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    list.GetAllRowsFromTextOffset(offset, rows);
    // An offset held by an outer row and one nested row gives 2, one outside tables 0; null
    // entries are left out.
    size_t n = 0;
    for (const ORX::Smart_ptr<SC_TableRow>& row : rows)
        n += row ? 1 : 0;
    return n;
}

// A row of the same depth as the row ends where it starts (at) or starts
// where it ends (the text after it).
bool neighbourRow(SC_TableRowList& list, uint32_t at, bool before, size_t depth)
{
    // Nothing lies before offset 0, and at - 1 would wrap round to the largest offset.
    if (before && at == 0)
        return false;
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    // End positions are exclusive, so the row before is looked up at its last character and the
    // row after at its first. For a row from 20 to 30 that means offset 19, where a row must end
    // at 20, and offset 30, where one must start. The depth test below keeps out a nested or
    // enclosing row that shares the border.
    list.GetAllRowsFromTextOffset(before ? at - 1 : at, rows);
    for (const ORX::Smart_ptr<SC_TableRow>& row : rows)
        if (row && (before ? row->EndPos() == at : row->Anchor() == at) && rowsAt(list, row->Anchor()) == depth)
            return true;
    return false;
}

// The rows of the same depth before the row that starts at anchor, back to
// its table's first row.
uint32_t rowsBefore(SC_TableRowList& list, uint32_t anchor, size_t depth)
{
    // Each step back needs a row of the same depth that ends exactly where the last one started,
    // so text between two tables ends the count. With rows 0 to 10, 10 to 20 and 20 to 30, anchor
    // 20 steps to 10 and then to 0, which gives 2.
    uint32_t count = 0;
    for (uint32_t at = anchor; at > 0;)
    {
        std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
        list.GetAllRowsFromTextOffset(at - 1, rows);
        // A row found must start before at, so each turn either moves back or leaves previous
        // unchanged and ends the loop.
        uint32_t previous = at;
        for (const ORX::Smart_ptr<SC_TableRow>& row : rows)
            if (row && row->EndPos() == at && row->Anchor() < at && rowsAt(list, row->Anchor()) == depth)
                previous = row->Anchor();
        if (previous == at)
            break;
        at = previous;
        ++count;
    }
    return count;
}

// How many rows or columns a band of the table's style covers: the style's
// own count (a .docx style's tblStyleRowBandSize, tblStyleColBandSize), else 1.
uint32_t bandSize(Scribent_DOM& document, uint32_t style, bool rows)
{
    const SC_StyleTable* styles = document.GetStyleTable();
    const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
    // Without a style sheet, or for an index past its last style, there is no count to read and a
    // band is one row or column.
    if (!sheet || style >= sheet->getNumberOfStyles())
        return 1;
    const WrdTableProperties& t = sheet->getStyle(static_cast<uint16_t>(style)).getTableProps();
    const uint32_t n = rows ? (t.isNumberOfRowsInRowBandOverridden() ? t.getNumberOfRowsInRowBand() : 0)
                            : (t.isNumberOfColumnsInColumnBandOverridden() ? t.getNumberOfColumnsInColumnBand() : 0);
    // A style that sets its count to 0 also gets 1, since the callers divide by the result.
    return n == 0 ? 1 : n;
}

} // namespace

// The first and last row (column) bits are set before the band bits, because a band is given only
// where neither is set. For a cell of style 5 in the second of four rows, with a look of
// kLookFirstRow and kLookNoColumnBands and bands of one row, the result is 5 | kOddRowBandPart, or
// 0x10005.
uint32_t SC_TablePropsRetriever::GetCellStyleAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    const uint32_t none = 4095;
    SC_Story& text = document.GetStory(story);
    const ORX::Smart_ptr<SC_TableRow> innermost = innermostRow(text.TableRowList(), offset);
    if (!innermost)
        return none;
    // Retrieve throws when the row's index is past the story's table; such a row is then treated
    // like one without a style.
    try
    {
        const SC_TableProperties* table = GetProperties(document, story, *innermost);
        // 4095 is the mark for no style, and a larger index would run into the part bits, which
        // begin at 0x1000.
        if (!table || !table->BaseStyleIndexOverridden() || table->GetBaseStyleIndex() >= none)
            return none;
        uint32_t cell = table->GetBaseStyleIndex();
        const uint32_t look = table->getTblLook();
        SC_TableRowList& list = text.TableRowList();
        const size_t depth = rowsAt(list, innermost->Anchor());
        // A first row has no row of its depth ending where it starts, a last row none starting
        // where it ends. The only row of a table is both, and gets both bits if the look asks for
        // them.
        if ((look & SC_TableProperties::kLookFirstRow) && !neighbourRow(list, innermost->Anchor(), true, depth))
            cell |= kFirstRowPart;
        if ((look & SC_TableProperties::kLookLastRow) && !neighbourRow(list, innermost->EndPos(), false, depth))
            cell |= kLastRowPart;
        const uint32_t style = cell;
        // A band counts the rows (columns) under the header row (first
        // column) and leaves out the first and last rows (columns) the look
        // marks; the first band is the odd one.
        if (!(look & kLookNoRowBands) && !(cell & (kFirstRowPart | kLastRowPart)))
        {
            uint32_t index = rowsBefore(list, innermost->Anchor(), depth);
            // The count includes the header row, so it is taken off: the table's second row has
            // index 1 and becomes row 0 of the first band.
            if ((look & SC_TableProperties::kLookFirstRow) && index > 0)
                --index;
            // With bands of two rows, rows 0 and 1 are odd, 2 and 3 even, 4 and 5 odd again.
            cell |= (index / bandSize(document, style, true)) % 2 == 0 ? kOddRowBandPart : kEvenRowBandPart;
        }
        const bool columnBands = !(look & kLookNoColumnBands);
        // Cells are looked up only when the look asks for something that depends on the column.
        if (columnBands || (look & (SC_TableProperties::kLookFirstColumn | SC_TableProperties::kLookLastColumn)))
        {
            // The innermost cell holding the offset: the one that starts last.
            std::vector<ORX::Smart_ptr<SC_TableCell>> cells;
            text.TableCellList().GetAllCellsFromTextOffset(offset, cells);
            // Cells that start before the innermost row belong to an outer row and are passed
            // over. The raw pointer stays valid because cells holds a reference until the end of
            // the block. When no cell is found, no column bits are set.
            const SC_TableCell* own = nullptr;
            for (const ORX::Smart_ptr<SC_TableCell>& c : cells)
                if (c && c->Anchor() >= innermost->Anchor() && (!own || c->Anchor() > own->Anchor()))
                    own = c.get();
            // The first cell starts where its row starts and the last ends where its row ends; a
            // lone cell can be both.
            if (own && (look & SC_TableProperties::kLookFirstColumn) && own->Anchor() == innermost->Anchor())
                cell |= kFirstColumnPart;
            if (own && (look & SC_TableProperties::kLookLastColumn) && own->EndPos() == innermost->EndPos())
                cell |= kLastColumnPart;
            const ORX::Smart_ptr<SC_TableCellDescriptor> d = own ? own->GetTableCellDesc() : nullptr;
            // A cell without a descriptor has no known place in its row and gets no column band.
            if (columnBands && d && !(cell & (kFirstColumnPart | kLastColumnPart)))
            {
                // The grid columns a row leaves out before its first cell
                // (w:gridBefore) count as cells of their own, as LibreOffice
                // lays them out; a cell spanning columns counts once.
                const uint64_t index64 = uint64_t(d->GetCellIndexInRow()) + table->getGridBefore();
                // Adding in 64 bits and capping before the cast keeps a very large count from
                // wrapping round to a small column.
                uint32_t index = static_cast<uint32_t>(index64 > 0xFFFFFFu ? 0xFFFFFFu : index64);
                // Cell 1 of a row with a gridBefore of 1 has index 2; where the look marks the
                // first column it drops to 1, an even band when bands are one column wide.
                if ((look & SC_TableProperties::kLookFirstColumn) && index > 0)
                    --index;
                cell |= (index / bandSize(document, style, false)) % 2 == 0 ? kOddColumnBandPart : kEvenColumnBandPart;
            }
        }
        return cell;
    }
    catch (const CsException&)
    {
        return none;
    }
}

uint32_t SC_TablePropsRetriever::GetTableStyleIndexAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    const uint32_t none = 4095;
    const ORX::Smart_ptr<SC_TableRow> innermost = innermostRow(document.GetStory(story).TableRowList(), offset);
    if (!innermost)
        return none;
    try
    {
        const SC_TableProperties* table = GetProperties(document, story, *innermost);
        // Only an index the row's properties set themselves counts. It is returned as stored, with
        // no part bits added.
        return table && table->BaseStyleIndexOverridden() ? table->GetBaseStyleIndex() : none;
    }
    catch (const CsException&)
    {
        return none;
    }
}

const SC_SectionProperties* SC_SectionPropsRetriever::GetProperties(const Scribent_DOM& document,
                                                                   const SC_Section& section)
{
    return document.SectionPropertyTable().Retrieve(section.PropertiesIndex());
}

} // namespace SCEngine
} // namespace ORX
