#pragma once
// The footnotes and endnotes of a document read from another format (a
// package's, whose paragraphs the load read into the document's notes
// story) written into a new .doc as Word keeps them: each reference in the
// main text (the auto-number character, or the custom mark that follows the
// reference), the note's paragraphs in the footnote or endnote story (its
// own mark drawn as the auto-number character), their runs, pictures and
// page number fields, and the reference and text tables of each kind. The
// new .doc writer calls the operations in the writer's order.
#include <cstdint>
#include <set>
#include <vector>

#include "engines/wordprocessing/filters/WordSubStories.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

class WrdWriter;

namespace ORX {
namespace SCEngine {

class WordNoteStoryWriter
{
public:
    explicit WordNoteStoryWriter(Scribent_DOM& document) : m_document(document) {}

    // The main story's references whose note text the document holds, at
    // their present offsets: the characters a save keeps (they are no
    // special characters to drop).
    std::set<uint32_t> References() const;
    // Gives the references their .doc form, inside the save's transaction,
    // once the characters were dropped and the fields' codes put in: a
    // numbered note's reference becomes the auto-number character; a custom
    // mark's goes, its reference being the mark's first character. Takes
    // the references' final offsets.
    void Place();
    // Whether a note of the kind (footnotes, else endnotes) is written.
    bool Has(bool endnotes) const { return !m_notes[endnotes ? 1 : 0].empty(); }

    void WriteText(WrdWriter& writer, bool endnotes);
    void WriteCharacterRuns(WrdWriter& writer, bool endnotes);
    void WriteParagraphRuns(WrdWriter& writer, bool endnotes);
    void WritePictures(WrdWriter& writer, bool endnotes);
    void WriteFields(WrdWriter& writer, bool endnotes);
    // The reference and text tables of the kind.
    void WriteTable(WrdWriter& writer, bool endnotes);

private:
    struct Note
    {
        uint32_t cp;
        bool numbered;
        WordSubStoryPiece text;
    };
    std::vector<WordSubStoryPiece> Pieces(bool endnotes) const;

    Scribent_DOM& m_document;
    std::vector<Note> m_notes[2];
};

} // namespace SCEngine
} // namespace ORX
