#pragma once
// What every generator of the .docx export is given: the document and the
// story being written, whether the package is new (built on the blank
// package), the save's progress, and the tally of what the package cannot
// take from the document (reported in one warning line after the save).
#include "foundation/engine/zvstring.h"
#include "foundation/xml/WritingState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ORX {
struct ProgressDivisor;
namespace SCEngine { class Scribent_DOM; class SC_Story; class SC_OpaqueRun; class SC_PictureAccessorSet; class WordNoteTexts; }
namespace ZavOFilter {

struct StoryContent;
struct NotePlan;
struct KeptLayout;
struct TextFieldMarks;

// Content of another source the .docx export leaves out, by kind.
struct ExportNotes
{
    uint32_t notes = 0;          // footnote, endnote and comment references
    uint32_t pictures = 0;       // pictures and shape anchors
    uint32_t fields = 0;         // field codes (their results stay as text)
    uint32_t tables = 0;         // tables written as plain paragraphs
    uint32_t sections = 0;       // section breaks inside the document
    uint32_t lists = 0;          // list paragraphs written without numbering
    uint32_t controls = 0;       // other control characters without their object
    uint32_t xmlRanges = 0;      // custom XML ranges of a .doc

    // "zelvane: left out of the .docx: 2 notes, 1 picture"; empty when nothing was.
    std::string Warning() const;
};

// How the save writes a picture of the story: its w:drawing kept as read,
// or a new inline drawing naming the picture part by relationship id.
struct PictureOut
{
    bool kept = false;
    ORX::zvstring id;
    // The picture a drawn shape fills with (stretched, or tiled), not a
    // picture shape's own.
    bool fill = false;
    bool tiled = false;
};

// Stores the pictures of a text box's paragraphs (positions start to end
// of story 0 of the document of their own a .doc's box keeps) as pictures
// of the part the box is written into, named by its relationships, and
// gives how each is written, by offset in that story; null when none can be.
class BoxPictures
{
public:
    virtual const std::map<uint32_t, PictureOut>* Plan(SCEngine::Scribent_DOM& box, uint32_t start,
                                                       uint32_t end) = 0;

protected:
    ~BoxPictures() {}
};

// A header or footer part a section names: its kind (the w:type values:
// 0 even pages, 1 default, 2 first page) and relationship id.
struct HeaderReference
{
    bool footer;
    int type;
    ORX::zvstring id;
};

struct ExportContext
{
    SCEngine::Scribent_DOM* document;
    SCEngine::SC_Story* story;
    bool newDocument;
    ORX::ProgressDivisor* progress;  // may be null
    ExportNotes* notes;
    // The placeholder characters (U+8709) that stand for stored content, by
    // offset, with the opaque run holding it; may be null.
    const std::map<uint32_t, const SCEngine::SC_OpaqueRun*>* placeholders;
    // The markers, kept elements, hyperlinks and simple fields the content
    // walk merges with the text, in order; may be null.
    const StoryContent* content;
    // The last id given to a revision element (w:ins, w:del, w:rPrChange):
    // each takes the next, unique in the part.
    mutable int revisions = 0;
    // Whether a property set still holds the value its kept child of a
    // local name gave, by set and name: decided once per interned set.
    mutable std::map<std::pair<const void*, unsigned int>, bool> keptSame{};
    // Where the kept children of an interned property set go, by set (and,
    // for run properties, whether the run's formatting is tracked).
    mutable std::map<std::pair<const void*, bool>, std::shared_ptr<const KeptLayout>> keptLayouts{};
    // The w:numId of each list, by position (filled on first use).
    mutable std::vector<int32_t> numberingIds{};
    mutable bool numberingIdsKnown = false;
    // The pictures the package stores, by offset (others are left out);
    // may be null.
    const std::map<uint32_t, PictureOut>* pictures = nullptr;
    // What reads the pictures' bytes when the document has no reader of its
    // own (the note stories of a .doc read through the .doc's); null: the
    // document's.
    SCEngine::SC_PictureAccessorSet* pictureAccess = nullptr;
    // Where the pictures in the text of the part's text boxes are stored;
    // null: they are left out.
    BoxPictures* boxPictures = nullptr;
    // The last id given to a new drawing: each takes the next, above every
    // id of the drawings kept.
    mutable uint32_t drawingIds = 0;
    // The next id of a .doc's bookmark, counted across the package's parts
    // (the part's text boxes take theirs from it); null: the bookmarks of
    // the part's text boxes are left out.
    uint32_t* bookmarkIds = nullptr;
    // The field marks the story holds in its text (a .doc's headers and
    // footers), written as field characters; may be null.
    const TextFieldMarks* textFields = nullptr;
    // The header and footer parts each section names, by section; may be
    // null (a section without any inherits those of the one before).
    const std::vector<std::vector<HeaderReference>>* headerReferences = nullptr;
    // The ids the written styles part gives the styles, by style index;
    // null: the ids the style table records. Set for a document of another
    // format whose own style sheet the save writes (one read from a .doc),
    // whose paragraph marks and cell borders are written as that format
    // means them.
    const std::vector<ORX::zvstring>* styleIds = nullptr;
    // The characters of the story written as note and comment marks (their
    // runs stand in the content at those offsets): no text, and not left
    // out; may be null.
    const std::set<uint32_t>* noteMarks = nullptr;
    // The notes of a .doc and the plan that writes them, for the note
    // properties each section's w:sectPr carries (their numbering); may be
    // null.
    const SCEngine::WordNoteTexts* noteTexts = nullptr;
    const NotePlan* notePlan = nullptr;
};

// The placeholders of the story: each U+8709 with an opaque run of one
// character over it holding an object, a reference, a recorded element or
// a .doc field with no result (a check box); and each break character with
// the record of its w:br.
std::map<uint32_t, const SCEngine::SC_OpaqueRun*> FindPlaceholders(SCEngine::SC_Story& story);

} // namespace ZavOFilter
} // namespace ORX
