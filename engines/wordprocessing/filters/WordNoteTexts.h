#pragma once
// The texts of a .doc's footnotes, endnotes and comments, as the load read
// them: each kind's story with its paragraphs and runs in a document of its
// own (its main story; the .doc's fonts and styles), and where each note's
// text lies in it, by the note's index in the file's table of its kind (the
// index a reference run's WordFootnoteData keeps). A save as another format
// writes the notes from here; a .doc save copies the stories from its source
// as before. Kept with the document as the filter data of the .doc filter.
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdDateTime.h"
#include "foundation/engine/zvstring.h"

namespace ORX {
namespace SCEngine {

// The filter data id of a document read from a .doc.
const int kWordNoteTextsId = 0x574E;

class WordNoteTexts : public SC_OpaqueFilterData
{
public:
    enum Kind
    {
        eFootnotes = 0,
        eEndnotes = 1,
        eComments = 2
    };

    struct Range
    {
        uint32_t start;
        uint32_t end;
    };

    // A comment's author (from the file's table of annotation owners; empty
    // when it names none), initials, date as stored (all zero: none) and the
    // tag of the annotation bookmark over its range (-1: none).
    struct Comment
    {
        ORX::zvstring author;
        ORX::zvstring initials;
        WrdDateTime date;
        int32_t tag = -1;
    };

    struct Story
    {
        // Null when the file has no note of the kind.
        std::shared_ptr<Scribent_DOM> document;
        // Each note's text in the story (its paragraph mark included), by
        // index in the file's table; empty ranges for notes whose text lies
        // outside the story.
        std::vector<Range> notes;
    };

    // The numbering of the footnotes or endnotes that the file's document
    // properties give: the number format (the file's value: 0 decimal, 2
    // lower-case roman, 9 symbols, ...), where it restarts (0 never, 1 at
    // each section, 2 on each page) and the first number.
    struct Numbering
    {
        int32_t format = 0;
        int32_t restart = 0;
        uint16_t start = 1;
        // Where the notes stand (footnotes: 1 at the page's bottom, 2
        // beneath the text; endnotes: 0 at the section's end, 3 at the
        // document's); -1 where the file says nothing.
        int32_t position = -1;
    };

    WordNoteTexts() : SC_OpaqueFilterData(kWordNoteTextsId) {}

    Story stories[3];
    // By index in the file's annotation table.
    std::vector<Comment> comments;
    // Footnotes and endnotes; numberingRead false when the document
    // properties could not be read.
    Numbering numbering[2];
    bool numberingRead = false;
};

// The note texts kept with the document, or null (not read from a .doc, or
// the file's notes could not be read).
inline WordNoteTexts* WordNoteTextsOf(Scribent_DOM& document)
{
    return static_cast<WordNoteTexts*>(document.GetOpaqueFilterData(kWordNoteTextsId));
}

} // namespace SCEngine
} // namespace ORX
