#pragma once
// Test support shared by the test executables of the word-processing and
// rich-text engines: a builder of documents from a short description and a
// checker of the run invariants every edit must keep.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/undo/SC_DocEvent.h"
#include "engines/wordprocessing/undo/SC_Momento.h"

namespace ORX {
namespace SCEngine {
class SC_Story;
class Scribent_DOM;
} // namespace SCEngine
} // namespace ORX

namespace zvwp {

// Character formatting of a run: flags and a font height in twips (0: the
// style's).
enum RunFlags : uint32_t
{
    kPlain = 0,
    kBold = 1,
    kItalic = 2,
};

struct Run
{
    std::string text; // UTF-8
    uint32_t flags = kPlain;
    uint32_t height = 0;
    uint32_t color97 = 0; // a Word 97 colour index alone, as older writers store a colour (0: none)
};

// A table cell: one paragraph of plain text, its vertical merge and
// optionally a table nested in it (before that paragraph).
enum CellMerge : uint32_t
{
    kNotMerged = 0,
    kMergeFirst = 1, // starts a vertical merge
    kMergeGoesOn = 2 // continues the merge of the cell above
};

struct Cell
{
    Cell(const std::string& t, uint32_t m = kNotMerged, const std::vector<std::vector<Cell>>& n = {})
        : text(t), merge(m), nested(n)
    {
    }
    std::string text;
    uint32_t merge;
    std::vector<std::vector<Cell>> nested;
};

// Describes a document and builds it. The main text is the paragraphs and
// tables in the order given, each paragraph ending with U+2029; Section()
// ends a section after what was given so far. Every paragraph of a table
// cell is in a table (nesting level 1), each row a table row spanning its
// cells, each cell a table cell with its own descriptor. The headers and
// footers story is a single paragraph mark.
class DocumentBuilder
{
public:
    // A paragraph of one plain run.
    DocumentBuilder& Paragraph(const std::string& text);
    // A paragraph of several runs (none: an empty paragraph).
    DocumentBuilder& Paragraph(const std::vector<Run>& runs);
    // A table: rows of cells, each cell one paragraph of plain text.
    DocumentBuilder& Table(const std::vector<std::vector<std::string>>& rows);
    // A table of described cells; cell c of every row lies between the
    // positions 1000 c and 1000 (c + 1) twips.
    DocumentBuilder& TableOf(const std::vector<std::vector<Cell>>& rows);
    DocumentBuilder& Section();
    // The document (new style, font and list tables; a picture access
    // around no accessor).
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> Build() const;

private:
    struct Block
    {
        std::vector<Run> runs;                          // a paragraph
        std::vector<std::vector<Cell>> table;           // or a table
        bool sectionEnd = false;                        // or the end of a section
    };
    std::vector<Block> m_blocks;
};

// Empty when the document keeps its invariants; else what is wrong: in each
// story attribute runs and paragraphs tile the text, every paragraph ends
// with U+2029 (and so does the text), property indexes name entries of the
// story's tables, rows and cells lie in the text; the sections tile the main
// text. Without paragraphMarks, a paragraph may end with any character (a
// .doc's section and cell marks end paragraphs too).
std::string CheckInvariants(ORX::SCEngine::Scribent_DOM& document, bool paragraphMarks = true);

// The story's text in UTF-8 (U+2029 as "\n").
std::string StoryText(const ORX::SCEngine::SC_Story& story);

// The attribute runs of a story as their texts with "B"/"I" for bold and
// italic, e.g. "ab|cd:B|ef\n:I".
std::string DescribeRuns(ORX::SCEngine::Scribent_DOM& document, int32_t story = 0);

// Everything an edit of the main text may change, run objects by identity:
// text, attribute runs with property indexes, paragraphs with property
// indexes, rows, cells, sections, bookmarks, pictures and opaque runs.
std::string Snapshot(ORX::SCEngine::Scribent_DOM& document);

// A momento factory that numbers its snapshots from 1 and writes "take N"
// and "restore N" to a log shared with other recorders, so that tests see
// the order of snapshots and events.
class RecordingMomentoFactory : public ORX::SCEngine::SC_iUiMomentoFactory
{
public:
    explicit RecordingMomentoFactory(std::vector<std::string>& log) : m_log(log) {}
    ORX::Smart_ptr<ORX::SCEngine::SC_iUiMomento> TakeSnapshot() override;
    int Taken() const { return m_taken; }

private:
    std::vector<std::string>& m_log;
    int m_taken = 0;
};

// The number of a snapshot made by a RecordingMomentoFactory; 0 for none.
int SnapshotId(const ORX::Smart_ptr<ORX::SCEngine::SC_iUiMomento>& snapshot);

// An event with its fields, e.g. "AddChar(7,3)", "RemoveChar(9,backward)",
// "RemoveCharRange_MultiRange([5,8)[12,15))", "ReformatDoc(2)".
std::string DescribeEvent(ORX::SCEngine::SC_DocEvent& event);

// Writes every event it is told of, described, to a log (shared with a
// RecordingMomentoFactory to see the order of both).
class RecordingObserver : public ORX::SCEngine::SC_iDocumentObserver
{
public:
    explicit RecordingObserver(std::vector<std::string>& log) : m_log(log) {}
    void EventReceived(ORX::SCEngine::SC_DocEvent& event) override { m_log.push_back(DescribeEvent(event)); }

private:
    std::vector<std::string>& m_log;
};

} // namespace zvwp
