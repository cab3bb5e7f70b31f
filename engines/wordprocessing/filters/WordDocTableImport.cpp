// Tables of a .doc story: a Word file has no table objects, only paragraphs
// flagged as in a table, cells ending with a cell mark (U+0007) and rows
// ending with a one-character row-end paragraph that carries the row's table
// properties. The import makes the story's table rows and cells from them.
#include "engines/wordprocessing/filters/WordDocFilterReader.h"

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace SCEngine {

namespace {

const unsigned short kCellMark = 0x0007;
const unsigned short kParagraphMark = 0x2029;
// Deeper nesting is refused: the scan and the table layout recurse per
// level, and no real document nests that deep.
const uint32_t kMaximumNesting = 64;
// Cell indexes are kept in 8 bits.
const uint32_t kMaximumCells = 256;

WrdParagraphProperties& wordSet(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph)
{
    SC_ParagraphProperties* properties =
        document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex());
    if (!properties || !properties->getVeltrixObject())
        throw CsException(21506);
    return *properties->getVeltrixObject();
}

bool endsRow(WrdParagraphProperties& word, uint32_t level)
{
    return level == 1 ? word.getTableTrailerParagraph() != 0 : word.getInnerTableTrailerParagraph() != 0;
}

// The level a table paragraph claims, as the scan takes it: a stored 0
// counts as 1 (as the file's first row says), any other level below 1 as 1,
// and a level past the deepest nesting taken as one past it (the stored
// 32 bits whole: cut to 16, a huge level could pass for a small one).
uint32_t levelOf(WrdParagraphProperties& word)
{
    getTableNestingLevel(word);
    const int32_t stored = word.getTableNestingLevel();
    if (stored < 1)
        return 1;
    return static_cast<uint32_t>(stored) > kMaximumNesting ? kMaximumNesting + 1 : static_cast<uint32_t>(stored);
}

// A row end of the outer table is marked as such whatever level it claims;
// one of a nested table by its level.
bool isRowEndOfLevel(WrdParagraphProperties& word, uint32_t level)
{
    return endsRow(word, level) && (level == 1 || levelOf(word) == level);
}

// Whether a table of the level begins at the position: a row end of that
// level follows before the text leaves the level.
bool tableAhead(Scribent_DOM& document, Story_t story, const std::vector<Smart_ptr<SC_Paragraph>>& paragraphs,
                size_t position, uint32_t level)
{
    for (; position < paragraphs.size(); ++position)
    {
        WrdParagraphProperties& word = wordSet(document, story, *paragraphs[position]);
        if (!word.getParagraphInTable() || levelOf(word) < level)
            return false;
        if (isRowEndOfLevel(word, level))
            return true;
    }
    return false;
}

// Gives the paragraph the level the scan put it at, where its properties
// claim another (a deeper table that no row of the file makes, a level
// below 1): the layout then shows it in the cell that holds it, not in a
// table of that level that has no rows and shows nothing.
void settleLevel(Scribent_DOM& document, Story_t story, SC_Paragraph& paragraph, uint32_t level)
{
    PropertyTable<SC_ParagraphProperties>& table = document.GetStory(story).ParagraphPropertyTable();
    const SC_ParagraphProperties* properties = table.Retrieve(paragraph.PropertiesIndex());
    if (!properties)
        throw CsException(21506);
    std::unique_ptr<SC_ParagraphProperties> settled(properties->Clone());
    settled->SetNestingLevel(level);
    paragraph.SetPropertiesIndex(table.Attach(*settled));
}

bool isAnyRowEnd(WrdParagraphProperties& word)
{
    return word.getTableTrailerParagraph() != 0 || word.getInnerTableTrailerParagraph() != 0;
}

// Reports 50 x k / paragraphs after step k of the import's two passes.
class ImportSteps
{
public:
    explicit ImportSteps(WordDocFilterReaderProgress* progress) : m_progress(progress) {}
    void step(size_t paragraphs)
    {
        ++m_steps;
        if (!m_progress || paragraphs == 0)
            return;
        uint64_t percent = 50u * m_steps / paragraphs;
        m_progress->Update(static_cast<uint32_t>(percent > 100 ? 100 : percent));
    }

private:
    WordDocFilterReaderProgress* m_progress;
    uint64_t m_steps = 0;
};

std::vector<Smart_ptr<SC_Paragraph>> paragraphsOf(SC_Story& story)
{
    std::vector<Smart_ptr<SC_Paragraph>> out;
    SC_ParagraphList& list = story.ParagraphList();
    out.reserve(list.size());
    for (SC_ParagraphList::iterator it = list.begin(); it != list.end(); ++it)
        out.push_back(list.RunAt(it));
    return out;
}

} // namespace

uint32_t WordDocFilterReader::getNestingOffset(Scribent_DOM& document, Story_t story) const
{
    const std::vector<Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(document.GetStory(story));
    bool table = false, outsideChecked = false;
    int32_t stored = 0;
    for (size_t i = 0; i < paragraphs.size(); ++i)
    {
        WrdParagraphProperties& word = wordSet(document, story, *paragraphs[i]);
        if (!word.getParagraphInTable())
        {
            if (!outsideChecked && word.getTableNestingLevel() != 0)
                throw CsException(2001);
            outsideChecked = true;
            if (table)
                break;
            continue;
        }
        if (table)
            continue;
        // The first table: its first row end tells how the file counts.
        size_t end = i;
        while (end < paragraphs.size() && !wordSet(document, story, *paragraphs[end]).getTableTrailerParagraph())
            ++end;
        if (end == paragraphs.size())
            throw CsException(2001);
        stored = wordSet(document, story, *paragraphs[end]).getTableNestingLevel();
        table = true;
        if (outsideChecked)
            break;
        i = end;
    }
    if (!table)
        return 0;
    if (stored == 0)
        return 1;
    if (stored == 1)
        return 0;
    throw CsException(2001);
}

void WordDocFilterReader::updateParaPropsForNestingOffset(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    ORX::PropertyTable<SC_ParagraphProperties>& table = document.GetStory(story).ParagraphPropertyTable();
    for (uint32_t i = table.Count(); i-- > 0;)
    {
        SC_ParagraphProperties* properties = table.Retrieve(i);
        if (properties && properties->getVeltrixObject() && properties->IsInTable())
            properties->SetNestingLevel(offset + properties->GetTableNestingLevel());
    }
}

void WordDocFilterReader::updateForNestingOffset(Scribent_DOM& document, Story_t story)
{
    const uint32_t offset = getNestingOffset(document, story);
    if (offset != 0)
        updateParaPropsForNestingOffset(document, story, offset);
}

namespace {

// The row's next cell over [first, end), into `found` when given, else into
// the story's list; more cells than the row's properties describe make the
// table malformed.
void addCell(Scribent_DOM& document, Story_t story, SC_TableProperties& rowProperties, uint32_t& cellIndex,
             uint32_t first, uint32_t end, std::vector<Smart_ptr<SC_TableCell>>* found)
{
    if (cellIndex >= rowProperties.getNumCellsInRow() || cellIndex >= kMaximumCells)
        throw CsException(21506);
    const uint8_t index = static_cast<uint8_t>(cellIndex);
    Smart_ptr<SC_TableCellDescriptor> descriptor(
        new SC_TableCellDescriptor(&rowProperties.getTableCellPropsReference(index), index, false));
    Smart_ptr<SC_TableCell> cell(new SC_TableCell(descriptor));
    cell->SetTextOffsets2(first, end - first);
    if (found)
        found->push_back(cell);
    else
        document.GetStory(story).TableCellList().AddTableCell(cell);
    ++cellIndex;
}

// Puts the cells found into the story's list, which was empty when the scan
// began. Added one by one, each cell would walk the list from its start to
// its place: after the cells of lower anchor and those of the same anchor
// that are not shorter. Sorted once that way, cells of the same place kept
// in the order found, and appended, they stand in the same order.
void addFoundCells(SC_TableCellList& list, std::vector<Smart_ptr<SC_TableCell>>& found)
{
    std::stable_sort(found.begin(), found.end(), [](const Smart_ptr<SC_TableCell>& a, const Smart_ptr<SC_TableCell>& b) {
        return a->Anchor() < b->Anchor() || (a->Anchor() == b->Anchor() && a->NumChars() > b->NumChars());
    });
    for (const Smart_ptr<SC_TableCell>& cell : found)
        list.push_back(cell);
    found.clear();
}

} // namespace

size_t WordDocFilterReader::ScanAndImportTableRuns(const std::vector<Smart_ptr<SC_Paragraph>>& paragraphs,
                                                   size_t position, uint32_t level, Scribent_DOM& document,
                                                   Story_t story, std::vector<Smart_ptr<SC_TableCell>>* found)
{
    if (level > kMaximumNesting)
        throw CsException(2001);
    SC_Story& target = document.GetStory(story);
    const SC_DocumentText& text = target.GetDocText();
    const SC_Paragraph* rowFirst = nullptr;
    const SC_Paragraph* cellFirst = nullptr;
    SC_TableProperties* rowProperties = nullptr;
    uint32_t cellIndex = 0;
    while (position < paragraphs.size())
    {
        SC_Paragraph& paragraph = *paragraphs[position];
        WrdParagraphProperties& word = wordSet(document, story, paragraph);
        if (!word.getParagraphInTable() || levelOf(word) < level)
            return position;
        if (isRowEndOfLevel(word, level))
        {
            if (paragraph.NumChars() != 1 || !rowFirst || rowFirst->Anchor() == paragraph.EndPos())
                throw CsException(21506);
            // Paragraphs of the row after its last cell end (a cell whose
            // end lost its mark) become one more cell, so that their text
            // stays in a cell the layout shows.
            if (cellFirst)
                addCell(document, story, *rowProperties, cellIndex, cellFirst->Anchor(), paragraph.Anchor(), found);
            if (word.getTableNestingLevel() != static_cast<int32_t>(level))
                settleLevel(document, story, paragraph, level);
            Smart_ptr<SC_TableRow> row(new SC_TableRow(paragraph));
            row->SetTextOffsets2(rowFirst->Anchor(), paragraph.EndPos() - rowFirst->Anchor());
            target.TableRowList().AddTableRow(row);
            ++position;
            rowFirst = nullptr;
            cellFirst = nullptr;
            rowProperties = nullptr;
            continue;
        }
        if (!rowFirst)
        {
            // The row's table properties sit on its row end; the search stays
            // within this table.
            size_t end = position;
            for (; end < paragraphs.size(); ++end)
            {
                WrdParagraphProperties& ahead = wordSet(document, story, *paragraphs[end]);
                if (!ahead.getParagraphInTable() || levelOf(ahead) < level)
                    throw CsException(21506);
                if (isRowEndOfLevel(ahead, level))
                    break;
            }
            if (end == paragraphs.size() || paragraphs[end]->TablePropertiesIndex() == 0)
                throw CsException(21506);
            rowProperties = target.TablePropertiesTable().Retrieve(paragraphs[end]->TablePropertiesIndex());
            if (!rowProperties || !rowProperties->getVeltrixObject())
                throw CsException(21506);
            rowFirst = &paragraph;
            cellIndex = 0;
        }
        if (!cellFirst)
            cellFirst = &paragraph;
        if (levelOf(word) > level)
        {
            if (tableAhead(document, story, paragraphs, position, level + 1))
            {
                position = ScanAndImportTableRuns(paragraphs, position, level + 1, document, story, found);
                continue;
            }
        }
        if (word.getTableNestingLevel() != static_cast<int32_t>(level))
        {
            settleLevel(document, story, paragraph, level);
            // A row end that claimed another level ends its row here.
            if (isRowEndOfLevel(wordSet(document, story, paragraph), level))
                continue;
        }
        const uint32_t end = paragraph.EndPos();
        const bool cellMark = paragraph.NumChars() != 0 && text.GetChar(end - 1) == kCellMark;
        if (cellMark || word.getInnerTableCell())
        {
            if (!rowProperties)
                throw CsException(21506);
            addCell(document, story, *rowProperties, cellIndex, cellFirst->Anchor(), end, found);
            if (cellMark)
                SC_SingleCharReplacer()(document, story, end - 1, kParagraphMark);
            cellFirst = nullptr;
        }
        ++position;
    }
    return position;
}

void WordDocFilterReader::importTableRuns(Scribent_DOM& document, Story_t story,
                                          WordDocFilterReaderProgress* progress, std::vector<uint32_t>* removed)
{
    updateForNestingOffset(document, story);
    SC_Story& target = document.GetStory(story);
    ImportSteps steps(progress);
    {
        const std::vector<Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(target);
        // Into an empty list the cells go at once after the scan (also when
        // it fails, leaving the list as cell-by-cell insertion would have).
        std::vector<Smart_ptr<SC_TableCell>> cells;
        std::vector<Smart_ptr<SC_TableCell>>* found = target.TableCellList().size() == 0 ? &cells : nullptr;
        try
        {
            size_t position = 0;
            while (position < paragraphs.size())
            {
                if (wordSet(document, story, *paragraphs[position]).getParagraphInTable())
                {
                    const size_t next = ScanAndImportTableRuns(paragraphs, position, 1, document, story, found);
                    position = next > position ? next : position + 1;
                }
                else
                    ++position;
                steps.step(paragraphs.size());
            }
        }
        catch (...)
        {
            addFoundCells(target.TableCellList(), cells);
            throw;
        }
        addFoundCells(target.TableCellList(), cells);
    }
    // A story whose text ends with a row end (a .doc written from a package
    // whose body ends with a table) gets the empty paragraph after the table
    // that Word's own files end with: the story's last mark is never
    // deleted, and the row end would stay behind as a character of the
    // table, which the next save writes as a row of its own.
    {
        const std::vector<Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(target);
        SC_DocumentText& text = target.GetDocText();
        const uint32_t length = text.GetNumChars();
        if (!paragraphs.empty() && paragraphs.back()->EndPos() == length &&
            isAnyRowEnd(wordSet(document, story, *paragraphs.back())))
        {
            text.AppendText(&kParagraphMark, 1);
            target.ParagraphList().AddParagraph(Smart_ptr<SC_Paragraph>(new SC_Paragraph(length, 1)));
        }
    }
    // Backwards, so that each deletion leaves the paragraphs still to come
    // where they were.
    const std::vector<Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(target);
    size_t remaining = paragraphs.size();
    for (size_t i = paragraphs.size(); i-- > 0;)
    {
        const SC_Paragraph& paragraph = *paragraphs[i];
        if (isAnyRowEnd(wordSet(document, story, paragraph)))
        {
            if (paragraph.NumChars() != 1)
                throw CsException(21506);
            const uint32_t anchor = paragraph.Anchor();
            SC_TextDeleter()(document, story, SC_CursorRange(anchor, anchor + 1));
            if (removed)
                removed->push_back(anchor);
            --remaining;
        }
        steps.step(remaining);
    }
}

} // namespace SCEngine
} // namespace ORX
