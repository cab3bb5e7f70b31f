#pragma once
// The footnotes, endnotes and comments of a document read from another
// format (a package's, whose paragraphs the load read into the document's
// notes story) written into a new .doc as Word keeps them: each reference in
// the main text (the auto-number character, the custom mark that follows the
// reference, or the comment mark), the paragraphs in the footnote, endnote
// or comment story (a note's own mark drawn as the auto-number character, a
// comment's led by the comment mark), their runs, pictures and page number
// fields, the reference and text tables of each kind, and the comments'
// authors, dates and marked ranges. The new .doc writer calls the
// operations in the writer's order.
#include <cstdint>
#include <set>
#include <vector>

#include "engines/wordprocessing/filters/WordSubStories.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

class WrdBookmarkTable;
class WrdWriter;

namespace ORX {
namespace SCEngine {

class WordNoteStoryWriter
{
public:
    enum Kind
    {
        eFootnotes = 0,
        eEndnotes = 1,
        eComments = 2
    };

    explicit WordNoteStoryWriter(Scribent_DOM& document) : m_document(document) {}

    // The main story's references whose note or comment text the document
    // holds, at their present offsets: the characters a save keeps (they
    // are no special characters to drop).
    std::set<uint32_t> References() const;
    // Gives the references their .doc form, inside the save's transaction,
    // once the characters were dropped and the fields' codes put in: a
    // numbered note's reference becomes the auto-number character, a
    // comment's the comment mark; a custom mark's goes, its reference being
    // the mark's first character. Takes the references' final offsets and
    // the comments' ranges.
    void Place();

    void WriteText(WrdWriter& writer, Kind kind);
    void WriteCharacterRuns(WrdWriter& writer, Kind kind);
    void WriteParagraphRuns(WrdWriter& writer, Kind kind);
    void WritePictures(WrdWriter& writer, Kind kind);
    void WriteFields(WrdWriter& writer, Kind kind);
    // The reference and text tables of the footnotes or endnotes.
    void WriteNoteTable(WrdWriter& writer, Kind kind);
    // The comments' authors (the owners table), then the comments' table
    // with each one's initials, author, date and range's tag.
    void WriteCommentOwners(WrdWriter& writer);
    void WriteCommentTable(WrdWriter& writer);
    // The ranges the comments mark (the annotation bookmarks).
    void WriteCommentRanges(WrdWriter& writer);
    // The bookmarks in the notes' and comments' texts, into the document's
    // bookmark table at their places in the footnote, endnote and comment
    // stories.
    void AddBookmarks(WrdBookmarkTable& table) const;

private:
    struct Note
    {
        uint32_t cp;
        bool numbered;
        WordSubStoryPiece text;
        // A comment's author, initials and date, and the range it marks
        // (none: hasRange false).
        SC_CommentText comment;
        bool hasRange;
        uint32_t first, limit;
    };
    std::vector<WordSubStoryPiece> Pieces(Kind kind) const;
    static TextTypeEnums TextType(Kind kind);

    Scribent_DOM& m_document;
    std::vector<Note> m_notes[3];
    std::vector<std::basic_string<unsigned short>> m_authors;
};

} // namespace SCEngine
} // namespace ORX
