/*
 * Builds small documents for tests and turns document state into strings that tests can compare.
 * DocumentBuilder only queues blocks; Build creates the Scribent_DOM and walks the queue with a
 * Filler, which appends text to the main story and derives the range of each run, paragraph, cell,
 * row and section from the text length before and after. CheckInvariants, DescribeRuns and
 * Snapshot read those lists back. The recording snapshots and the event Describer produce short
 * log entries, so that one log can show the order of snapshots and events.
 */
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <sstream>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"
#include "formats/word/WrdCharacterProperties.h"
#include "foundation/engine/Utf8.h"

using namespace ORX::SCEngine;

namespace zvwp {

namespace {

// A named constant because AppendText takes the address of the units to append.
const unsigned short kParagraphMark = 0x2029;

// Fills the main story while the builder walks its description.
struct Filler
{
    Scribent_DOM& doc;
    SC_Story& story;
    // Start of the section still open; endSection moves it to the end of the text whenever it
    // closes one.
    uint32_t sectionStart = 0;

    uint32_t length() const { return story.GetDocText().GetNumChars(); }

    void append(const std::string& utf8)
    {
        // Offsets count the story's own units, so the length passed is that of the converted text:
        // "é" is two bytes in UTF-8 but one unit here.
        const ORX::zvstring text = ORX::FromUtf8(utf8);
        story.GetDocText().AppendText(text.data(), static_cast<uint32_t>(text.size()));
    }

    uint32_t characterIndex(const Run& run)
    {
        // A fully plain run uses entry 0 and attaches nothing, so entry 0 has to stand for
        // unformatted text. For other runs only the given fields are set, which leaves the rest to
        // the style.
        if (run.flags == kPlain && run.height == 0 && run.color97 == 0)
            return 0;
        SC_CharacterProperties properties;
        if (run.flags & kBold)
            properties.SetBold(kPropsOn);
        if (run.flags & kItalic)
            properties.SetItalic(kPropsOn);
        if (run.height)
            properties.SetFontHeight(run.height);
        if (run.color97)
            properties.getVeltrixObject()->setColor97(static_cast<Word97ColorEnums>(run.color97));
        return story.CharacterPropertiesTable().Attach(properties);
    }

    // A paragraph of runs, its mark formatted as its last run; returns it.
    ORX::Smart_ptr<SC_Paragraph> paragraph(const std::vector<Run>& runs, uint32_t paragraphIndex, uint32_t tableIndex)
    {
        const uint32_t anchor = length();
        std::vector<Run> all = runs;
        // A paragraph without runs still needs one to carry its mark. The default Run adds no
        // text, so the paragraph is one unit long.
        if (all.empty())
            all.push_back(Run());
        for (size_t i = 0; i < all.size(); ++i)
        {
            const uint32_t start = length();
            append(all[i].text);
            // The mark goes in before the run's length is taken, so it belongs to the last run.
            // "ab" and a bold "cd" at offset 0 give attribute runs [0,2) and [2,5) and the
            // paragraph [0,5).
            if (i + 1 == all.size())
                story.GetDocText().AppendText(&kParagraphMark, 1);
            const uint32_t index = characterIndex(all[i]);
            // An empty run before the last one adds no text; recording it would put a zero-length
            // run in the list, which checkTiling reports.
            if (length() > start)
                story.RunList().AddAttributeRun(
                    ORX::Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(start, length() - start, index, index, false)));
        }
        ORX::Smart_ptr<SC_Paragraph> p(new SC_Paragraph(anchor, length() - anchor, paragraphIndex, paragraphIndex,
                                                        tableIndex, tableIndex, false, false));
        story.ParagraphList().AddParagraph(p);
        return p;
    }

    // Appends the rows at the given nesting level and calls itself for a table inside a cell. The
    // cell paragraphs of one call share a single paragraph property entry, while table properties
    // are attached row by row.
    void table(const std::vector<std::vector<Cell>>& rows, uint32_t level)
    {
        SC_ParagraphProperties inTable;
        inTable.SetParagraphInTable(true);
        inTable.SetNestingLevel(level);
        const uint32_t paragraphIndex = story.ParagraphPropertyTable().Attach(inTable);
        for (const std::vector<Cell>& row : rows)
        {
            SC_TableProperties properties;
            for (size_t c = 0; c < row.size(); ++c)
            {
                ORX::Smart_ptr<SC_TableCellDescriptor> d = properties.getTableCellDescriptorPtr(static_cast<uint8_t>(c));
                // kNotMerged sets neither flag, kMergeFirst sets both, and kMergeGoesOn sets only
                // this one.
                d->SetIsVerticallyMergedCell(row[c].merge != kNotMerged);
                d->SetIsFirstInSetOfVerticallyMergedCells(row[c].merge == kMergeFirst);
            }
            // A row of n cells has n + 1 boundaries, hence the <=: two cells give 0, 1000 and
            // 2000. A boundary must fit int16_t, so a row can have at most 32 cells, the last
            // ending at 32000.
            for (size_t c = 0; c <= row.size(); ++c)
                properties.setCellPosition(static_cast<uint8_t>(c), static_cast<int16_t>(1000 * c));
            const uint32_t tableIndex = story.TablePropertiesTable().Attach(properties);
            // The cells below take their descriptors from the entry in the story's table, not from
            // the local properties, which end with this row.
            SC_TableProperties* shared = story.TablePropertiesTable().Retrieve(tableIndex);
            const uint32_t rowStart = length();
            for (size_t c = 0; c < row.size(); ++c)
            {
                // Taken before the nested table is written, so the cell covers that table as well
                // as its own paragraph. With a nested cell "x" and the text "y" from offset 0, the
                // nested cell is [0,2), the paragraph of "y" is [2,4) and the outer cell is [0,4).
                // Inner cells and rows are therefore added before the outer ones.
                const uint32_t cellStart = length();
                if (!row[c].nested.empty())
                    table(row[c].nested, level + 1);
                paragraph({Run{row[c].text}}, paragraphIndex, tableIndex);
                ORX::Smart_ptr<SC_TableCell> cell(
                    new SC_TableCell(shared->getTableCellDescriptorPtr(static_cast<uint8_t>(c))));
                cell->SetTextOffsets2(cellStart, length() - cellStart);
                story.TableCellList().AddTableCell(cell);
            }
            // Only carries the row's range and property indexes to the SC_TableRow constructor. It
            // stays out of the paragraph list, where it would overlap the paragraphs of the cells.
            SC_Paragraph rowParagraph(rowStart, length() - rowStart, paragraphIndex, paragraphIndex, tableIndex,
                                      tableIndex, false, false);
            story.TableRowList().AddTableRow(ORX::Smart_ptr<SC_TableRow>(new SC_TableRow(rowParagraph)));
        }
    }

    void endSection()
    {
        // Section() as the first block, or twice in a row, adds nothing, because an empty section
        // would break the tiling that CheckInvariants expects.
        if (length() == sectionStart)
            return;
        ORX::Smart_ptr<SC_Section> section(new SC_Section());
        section->SetTextOffsets2(sectionStart, length() - sectionStart);
        doc.SectionList().AddSection(section);
        sectionStart = length();
    }
};

} // namespace

DocumentBuilder& DocumentBuilder::Paragraph(const std::string& text)
{
    // Naming the vector type selects the overload for runs, so both forms queue the same kind of
    // block.
    return Paragraph(std::vector<Run>{Run{text}});
}

DocumentBuilder& DocumentBuilder::Paragraph(const std::vector<Run>& runs)
{
    Block block;
    block.runs = runs;
    m_blocks.push_back(block);
    return *this;
}

DocumentBuilder& DocumentBuilder::Table(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<Cell>> cells;
    for (const std::vector<std::string>& row : rows)
    {
        cells.emplace_back();
        for (const std::string& text : row)
            cells.back().push_back(Cell(text));
    }
    return TableOf(cells);
}

// A table without rows leaves its block looking like that of an empty paragraph, and Build makes
// an empty paragraph of it.
DocumentBuilder& DocumentBuilder::TableOf(const std::vector<std::vector<Cell>>& rows)
{
    Block block;
    block.table = rows;
    m_blocks.push_back(block);
    return *this;
}

DocumentBuilder& DocumentBuilder::Section()
{
    Block block;
    block.sectionEnd = true;
    m_blocks.push_back(block);
    return *this;
}

// Reads the queue without changing it, so each call makes a new, separate document from the same
// description.
std::unique_ptr<Scribent_DOM> DocumentBuilder::Build() const
{
    SC_StyleNames* names = new SC_StyleNames();
    names->normalStyleName().append("Normal");
    names->defaultParagraphFontStyleName().append("Default Paragraph Font");
    names->tableNormalStyleName().append("Normal Table");
    names->noListStyleName().append("No List");
    std::unique_ptr<Scribent_DOM> doc(new Scribent_DOM(names, false));
    doc->Reset();
    Filler filler{*doc, doc->MainTextStory()};
    for (const Block& block : m_blocks)
    {
        // The kind of a block follows from what is filled in: the section flag is tested first,
        // then the table, and whatever remains is a paragraph, even one without runs.
        if (block.sectionEnd)
            filler.endSection();
        else if (!block.table.empty())
            filler.table(block.table, 1);
        else
            filler.paragraph(block.runs, 0, 0);
    }
    // A builder with no blocks, or with nothing but Section() calls, still gets one empty
    // paragraph, since checkStory reports a text that does not end with a mark.
    if (filler.length() == 0)
        filler.paragraph(std::vector<Run>(), 0, 0);
    // Closes the section left open, so that the sections reach the end of the text. It adds
    // nothing when the last block was already a Section().
    filler.endSection();
    // CheckInvariants examines this story too and reports an empty text, so it needs its paragraph
    // mark.
    doc->HeadersAndFootersStory().CreateNewStory();
    doc->UpdatePictureAccessor(nullptr);
    return doc;
}

namespace {

// Runs of one list must follow one another without gap or overlap over [0, n).
template <class List>
void checkTiling(List& list, uint32_t n, const char* what, std::ostringstream& faults)
{
    uint32_t expected = 0;
    for (typename List::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_BaseRun& run = **it;
        // expected is the end of the run before. The check stops at the first break, because later
        // runs would be measured from a wrong offset. Runs 0+3 and 4+2 give "run at 4+2 where 3
        // was expected".
        if (run.Anchor() != expected || run.NumChars() == 0)
        {
            faults << what << " run at " << run.Anchor() << "+" << run.NumChars() << " where " << expected
                   << " was expected; ";
            return;
        }
        expected = run.EndPos();
    }
    // Catches a list that stops short of the text or runs past it; an empty list passes only for
    // an empty text.
    if (expected != n)
        faults << what << " runs end at " << expected << ", the text at " << n << "; ";
}

// Rows and cells do not tile: text outside tables belongs to none, and nested ones lie within
// outer ones. So only bounds and a non-zero length are checked, and each entry that fails is
// listed.
template <class List>
void checkInside(List& list, uint32_t n, const char* what, std::ostringstream& faults)
{
    for (typename List::iterator it = list.begin(); it != list.end(); ++it)
        if ((*it)->EndPos() > n || (*it)->NumChars() == 0)
            faults << what << " at " << (*it)->Anchor() << "+" << (*it)->NumChars() << " outside the text; ";
}

void checkStory(SC_Story& story, const char* name, bool paragraphMarks, std::ostringstream& faults)
{
    // Collected apart from faults, so that the story's name is written once, and only if something
    // is wrong.
    std::ostringstream own;
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t n = text.GetNumChars();
    // The test for 0 must come first, as n - 1 would wrap to the largest uint32_t.
    if (n == 0 || text.GetChar(n - 1) != kParagraphMark)
        own << "the text does not end with a paragraph mark; ";
    checkTiling(story.RunList(), n, "attribute", own);
    checkTiling(story.ParagraphList(), n, "paragraph", own);
    for (SC_RunList::iterator it = story.RunList().begin(); it != story.RunList().end(); ++it)
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(**it);
        if (run.PropertiesIndex() >= story.CharacterPropertiesTable().TotalAllocated())
            own << "attribute run at " << run.Anchor() << " names character entry " << run.PropertiesIndex() << "; ";
    }
    for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
        // The range tests keep GetChar inside the text. A list with a paragraph that fails them
        // has already been reported by checkTiling above.
        if (paragraphMarks && p.EndPos() <= n && p.NumChars() > 0 && text.GetChar(p.EndPos() - 1) != kParagraphMark)
            own << "paragraph at " << p.Anchor() << " does not end with a paragraph mark; ";
        if (p.PropertiesIndex() >= story.ParagraphPropertyTable().Count() ||
            p.TablePropertiesIndex() >= story.TablePropertiesTable().Count())
            own << "paragraph at " << p.Anchor() << " names a missing property entry; ";
    }
    checkInside(story.TableRowList(), n, "row", own);
    checkInside(story.TableCellList(), n, "cell", own);
    if (!own.str().empty())
        faults << name << ": " << own.str();
}

} // namespace

std::string CheckInvariants(Scribent_DOM& document, bool paragraphMarks)
{
    std::ostringstream faults;
    checkStory(document.MainTextStory(), "main text", paragraphMarks, faults);
    checkStory(document.HeadersAndFootersStory(), "headers and footers", paragraphMarks, faults);
    std::ostringstream sections;
    // Sections belong to the document rather than to a story, and their offsets refer to the main
    // text alone.
    checkTiling(document.SectionList(), document.MainTextStory().GetDocText().GetNumChars(), "section", sections);
    for (SC_SectionList::iterator it = document.SectionList().begin(); it != document.SectionList().end(); ++it)
        if (static_cast<const SC_Section&>(**it).PropertiesIndex() >= document.SectionPropertyTable().Count())
            sections << "section at " << (*it)->Anchor() << " names a missing property entry; ";
    if (!sections.str().empty())
        faults << "sections: " << sections.str();
    return faults.str();
}

std::string StoryText(const SC_Story& story)
{
    const SC_DocumentText& text = story.GetDocText();
    std::vector<unsigned short> units(text.GetNumChars());
    text.CopyText(0, units.data(), static_cast<uint32_t>(units.size()));
    // Replaced before the conversion, while the mark is a single unit; in UTF-8 it would be three
    // bytes.
    for (unsigned short& unit : units)
        if (unit == kParagraphMark)
            unit = '\n';
    return ORX::ToUtf8(units.data(), units.size());
}

std::string DescribeRuns(Scribent_DOM& document, int32_t storyKind)
{
    SC_Story& story = document.GetStory(storyKind);
    const std::string text = StoryText(story);
    std::string out;
    for (SC_RunList::iterator it = story.RunList().begin(); it != story.RunList().end(); ++it)
    {
        SC_AttributeRun& run = static_cast<SC_AttributeRun&>(**it);
        // A run with no properties, or with neither value at kPropsOn, is printed without a
        // suffix; one with both gets ":BI".
        const SC_CharacterProperties* p = SC_CharPropsRetriever::GetProperties(document, storyKind, run);
        std::string flags;
        if (p && p->GetBold() == kPropsOn)
            flags += "B";
        if (p && p->GetItalic() == kPropsOn)
            flags += "I";
        out += (out.empty() ? "" : "|") + text.substr(run.Anchor(), run.NumChars()) + (flags.empty() ? "" : ":" + flags);
    }
    return out;
}

namespace {

template <class List>
void snapList(std::ostringstream& out, List& list)
{
    // The address is part of the output, so replacing a run with an equal copy changes the string.
    for (typename List::iterator it = list.begin(); it != list.end(); ++it)
        out << static_cast<const void*>(it->get()) << "[" << (*it)->Anchor() << "+" << (*it)->NumChars() << "] ";
    out << "\n";
}

} // namespace

// Equal results before an edit and after its undo mean that the same run objects are back in the
// same places. Because of the addresses, compare only strings taken from one document within one
// process.
std::string Snapshot(Scribent_DOM& document)
{
    SC_Story& s = document.MainTextStory();
    std::ostringstream out;
    out << StoryText(s) << "\n" << DescribeRuns(document) << "\n";
    snapList(out, s.RunList());
    snapList(out, s.ParagraphList());
    snapList(out, s.TableRowList());
    snapList(out, s.TableCellList());
    snapList(out, s.BookmarkList());
    snapList(out, s.PictureList());
    snapList(out, s.OpaqueList());
    snapList(out, document.SectionList());
    for (SC_RunList::iterator it = s.RunList().begin(); it != s.RunList().end(); ++it)
        out << static_cast<SC_AttributeRun*>(it->get())->PropertiesIndex() << " ";
    for (SC_ParagraphList::iterator it = s.ParagraphList().begin(); it != s.ParagraphList().end(); ++it)
        out << static_cast<SC_Paragraph*>(it->get())->PropertiesIndex() << "/"
            << static_cast<SC_Paragraph*>(it->get())->TablePropertiesIndex() << " ";
    // Descriptors are compared by address as well, which shows a cell that now refers to a
    // different one.
    for (SC_TableCellList::iterator it = s.TableCellList().begin(); it != s.TableCellList().end(); ++it)
        out << static_cast<const void*>(static_cast<SC_TableCell*>(it->get())->GetTableCellDesc().get()) << " ";
    return out.str();
}

namespace {

// Restore changes no state and only logs. The log is held by reference, so it must outlive every
// snapshot as well as the factory.
class RecordingMomento : public SC_iUiMomento
{
public:
    RecordingMomento(std::vector<std::string>& log, int id) : m_log(log), m_id(id) {}
    void Restore() override { m_log.push_back("restore " + std::to_string(m_id)); }
    int Id() const { return m_id; }

private:
    std::vector<std::string>& m_log;
    int m_id;
};

} // namespace

ORX::Smart_ptr<SC_iUiMomento> RecordingMomentoFactory::TakeSnapshot()
{
    // Counted up before use, so the first snapshot is 1 and 0 stays free for SnapshotId to mean
    // none.
    ++m_taken;
    m_log.push_back("take " + std::to_string(m_taken));
    return ORX::Smart_ptr<SC_iUiMomento>(new RecordingMomento(m_log, m_taken));
}

int SnapshotId(const ORX::Smart_ptr<SC_iUiMomento>& snapshot)
{
    // The cast gives null both for an empty pointer and for a momento of another class, so either
    // yields 0.
    const RecordingMomento* m = dynamic_cast<const RecordingMomento*>(snapshot.get());
    return m ? m->Id() : 0;
}

namespace {

// Writes the ranges as half-open intervals with nothing between them; an empty list gives an empty
// string.
std::string ranges(const std::vector<SC_CursorRange>& list)
{
    std::string s;
    for (const SC_CursorRange& r : list)
        s += "[" + std::to_string(r.Lower()) + "," + std::to_string(r.Upper()) + ")";
    return s;
}

struct Describer : SC_DocEventVisitor
{
    std::string text;
    // Starts text afresh and joins the values with commas. No values give "ReplaceChar()", and an
    // empty value keeps its comma: [5,8) added with nothing removed reads
    // "AddCharRange_MultiRange([5,8),)".
    template <class... T>
    void fields(const char* kind, T... values)
    {
        text = kind;
        text += "(";
        const std::vector<std::string> parts{values...};
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? "," : "") + parts[i];
        text += ")";
    }
    static std::string n(uint32_t v) { return std::to_string(v); }
    void Visit(SC_DocEventAddChar& e) override { fields("AddChar", n(e.Position()), n(e.ReplacedLength())); }
    void Visit(SC_DocEventAddChar_MultiRange& e) override { fields("AddChar_MultiRange", ranges(e.Ranges())); }
    void Visit(SC_DocEventAddCharRange& e) override
    {
        fields("AddCharRange", n(e.Position()), n(e.ReplacedLength()), n(e.InsertedLength()));
    }
    void Visit(SC_DocEventAddCharRange_MultiRange& e) override
    {
        fields("AddCharRange_MultiRange", ranges(e.AddedRanges()), ranges(e.RemovedRanges()));
    }
    void Visit(SC_DocEventAddParagraph& e) override { fields("AddParagraph", n(e.Position()), n(e.ReplacedLength())); }
    void Visit(SC_DocEventRemoveChar& e) override
    {
        // Any direction other than eDirBackward is written as "forward".
        fields("RemoveChar", n(e.Position()), e.Direction() == eDirBackward ? "backward" : "forward");
    }
    void Visit(SC_DocEventRemoveCharRange& e) override { fields("RemoveCharRange", n(e.Start()), n(e.Length())); }
    void Visit(SC_DocEventRemoveCharRange_MultiRange& e) override
    {
        fields("RemoveCharRange_MultiRange", ranges(e.Ranges()));
    }
    void Visit(SC_DocEventParagraphPropsChanged& e) override
    {
        fields("ParagraphPropsChanged", n(e.Lower()), n(e.Upper()));
    }
    void Visit(SC_DocEventReformatDoc& e) override { fields("ReformatDoc", n(e.CursorPosition())); }
    // No fields are written for this kind or the next, so two such events look alike in a log.
    void Visit(SC_DocEventReplaceChar&) override { fields("ReplaceChar"); }
    void Visit(SC_DocEventAdvancedPropsChanged&) override { fields("AdvancedPropsChanged"); }
};

} // namespace

std::string DescribeEvent(SC_DocEvent& event)
{
    // Accept calls back the Visit overload for the event's concrete type, and that overload fills
    // text.
    Describer d;
    event.Accept(d);
    return d.text;
}

} // namespace zvwp
