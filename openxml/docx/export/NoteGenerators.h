#pragma once
// Footnotes, endnotes and comments of the .docx export, for a document whose
// note texts the load kept (a .doc's: WordNoteTexts). The main story's note
// references become runs of w:footnoteReference (with customMarkFollows
// before a mark of its own), w:endnoteReference and w:commentReference, a
// comment's range w:commentRangeStart/End around the text it marks; each
// note's text is written as the body writes blocks, in the footnotes,
// endnotes or comments part, its own mark (characters 2 and 5) as
// w:footnoteRef, w:endnoteRef or w:annotationRef.
#include "openxml/docx/export/ExportContext.h"
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

class WrdSectionProperties;
namespace ZavO { namespace WML { class ifootnotes_Generator; class iendnotes_Generator; class icomments_Generator; } }

namespace ORX {
namespace SCEngine { class WordNoteTexts; }
namespace ZavOFilter {

struct StoryContent;

// One note or comment the save writes: its id in its part, its text in the
// story of its kind; a comment's author, initials and date (empty: none).
struct NoteOut
{
    int id;
    uint32_t start;
    uint32_t end;
    ORX::zvstring author;
    ORX::zvstring initials;
    ORX::zvstring date;
};

// The notes of a save and what their marks add to a story's content.
struct NotePlan
{
    // By kind (footnotes, endnotes, comments), in the order of their
    // references in the text.
    std::vector<NoteOut> notes[3];
    // The elements the content names (they must outlive the writing).
    std::deque<OfficeOpenXML::NamedNode> nodes;
    // The story's characters written as marks: no text of their own.
    std::set<uint32_t> marks;
};

// The main story's references whose notes the texts hold: each kind's notes
// get ids in text order (footnotes and endnotes from 1, after the two
// separators; comments from 0), their reference runs and comment ranges go
// into the content at their offsets.
void PlanNotes(SCEngine::SC_Story& story, const SCEngine::WordNoteTexts& texts, StoryContent& content, NotePlan& plan);

// The marks of a note story of the kind (0 footnotes, 1 endnotes, 2
// comments): the runs of each written note's own mark into the content.
void AddNoteStoryMarks(SCEngine::SC_Story& story, int kind, const std::vector<NoteOut>& notes, StoryContent& content,
                       NotePlan& out);

// The text of the settings' w:footnotePr (kind 0) or w:endnotePr (1): the
// number format, first number and restart of the .doc's notes, and the ids
// of the separator notes.
std::string NoteProperties(int kind, const SCEngine::WordNoteTexts& texts);

// The w:footnotePr and w:endnotePr a section of the document carries for
// the kinds the plan writes, where the .doc numbers them (LibreOffice reads
// a package's note numbering from its sections, Word from either): the
// place, format, first number and restart, the section's own where its
// properties (may be null) give them, else the document's; and their place
// in a w:sectPr (after its header and footer references; none when it has
// its own).
std::vector<OfficeOpenXML::NamedNode> SectionNoteProperties(const SCEngine::WordNoteTexts& texts,
                                                            const NotePlan& plan,
                                                            const WrdSectionProperties* section = nullptr);
void AddSectionNoteProperties(const std::vector<OfficeOpenXML::NamedNode>& elements, OfficeOpenXML::XmlNode& section);

// The parts' root generators over the notes of the context's story (the
// separator and continuation separator first, ids -1 and 0, in a notes
// part). Owned by the root writer that takes them.
ZavO::WML::ifootnotes_Generator* NewFootnotesGenerator(const ExportContext& context, const std::vector<NoteOut>& notes);
ZavO::WML::iendnotes_Generator* NewEndnotesGenerator(const ExportContext& context, const std::vector<NoteOut>& notes);
ZavO::WML::icomments_Generator* NewCommentsGenerator(const ExportContext& context, const std::vector<NoteOut>& notes);

} // namespace ZavOFilter
} // namespace ORX
