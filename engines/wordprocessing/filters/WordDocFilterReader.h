#pragma once
// The .doc import bridge: turns what the Word reader reads (text pieces,
// runs with their property sets, fonts, styles, lists, bookmarks, shape
// anchors, header positions) into the word-processing document. The .doc
// filter makes one bridge per load and calls its public operations in a
// fixed order: Init first, text before the run passes, paragraphs before
// character runs, headers and footers after the main story, lists last,
// then RepairRuns.
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFileInformationBlock.h"

class WrdCharacterTextRun;
class WrdFieldPositionTable;
class WrdReader;

namespace ORX {
namespace SCEngine {

class SC_PictureAccessor;

// Progress of one long pass: a percentage of the pass, 0 to 100.
class WordDocFilterReaderProgress
{
public:
    virtual ~WordDocFilterReaderProgress() {}
    virtual void Update(uint32_t percent) = 0;
};

class WordDocFilterReader
{
public:
    WordDocFilterReader();
    ~WordDocFilterReader();
    WordDocFilterReader(const WordDocFilterReader&) = delete;
    WordDocFilterReader& operator=(const WordDocFilterReader&) = delete;

    // Reads the field position tables of the main text and of the headers.
    void Init(WrdReader& reader);
    // The format record (kind and language), the default tab width and
    // facing pages; an unreadable Word properties record keeps the defaults.
    void ReadDocProperties(Scribent_DOM& document, WrdReader& reader);
    void ReadText(Scribent_DOM& document, WrdReader& reader) { readText(document, 0, eMainText, reader); }
    void ReadFontTable(Scribent_DOM& document, WrdReader& reader);
    void ReadStyleTable(Scribent_DOM& document, WrdReader& reader);
    void ReadSectionRuns(Scribent_DOM& document, WrdReader& reader);
    // Progress may be null.
    void ReadParagraphRuns(Scribent_DOM& document, WrdReader& reader, WordDocFilterReaderProgress* progress)
    {
        readParagraphRuns(document, 0, eMainText, reader, progress);
    }
    // With resolve, each special character gets a run of its own that text
    // typed beside it does not join.
    void ReadCharacterRuns(Scribent_DOM& document, WrdReader& reader, bool resolve,
                           WordDocFilterReaderProgress* progress)
    {
        readCharacterRuns(document, 0, eMainText, reader, resolve, progress);
    }
    void ReadBookmarks(Scribent_DOM& document, WrdReader& reader) { readBookmarks(document, 0, eMainText, reader); }
    void ReadFileShapeTable(Scribent_DOM& document, WrdReader& reader)
    {
        readFileShapeTable(document, 0, eMainText, reader);
    }
    // Footnote and endnote references of the main text: one fixed opaque
    // run (data type 4) per note over its reference character, keeping the
    // note's record. CsException(21506) for a reference past the text.
    void ReadFootnotesAndEndnotes(Scribent_DOM& document, WrdReader& reader);
    // Comment references likewise (data type 4, note type 2), keeping the
    // comment's index in the annotation table.
    void ReadAnnotations(Scribent_DOM& document, WrdReader& reader);
    // The ranges comments mark: one opaque run (data type 3) per main-text
    // annotation bookmark over its range.
    void ReadAnnotationBookmarks(Scribent_DOM& document, WrdReader& reader);
    // Custom XML elements of the main text: one opaque run (data type 5) per
    // element over its range.
    void ReadXmlElementRanges(Scribent_DOM& document, WrdReader& reader);
    // The protection ranges that start in the main text: one opaque run
    // (data type 19) per range over its main-text part.
    void ReadProtectionRanges(Scribent_DOM& document, WrdReader& reader);
    // The subdocuments that start in the main text: one opaque run (data
    // type 20) per entry from its position to the next one's.
    void ReadSubdocuments(Scribent_DOM& document, WrdReader& reader);
    // The whole headers-and-footers story with its position table. Field
    // codes and marks stay as text there.
    void ReadHeadersAndFooters(Scribent_DOM& document, WrdReader& reader);
    void ReadListData(Scribent_DOM& document, WrdReader& reader);
    // The footnote, endnote and comment stories with their paragraphs and
    // runs (fields as text, as in the headers), where each note's text lies
    // and each comment's author, initials, date and range tag, kept as the
    // document's filter data (WordNoteTexts) when the file has any note.
    void ReadNoteTexts(Scribent_DOM& document, WrdReader& reader);
    // The text-box stories of the main text and of the headers, each with
    // its paragraphs and runs in a document of its own, given to the shapes
    // anchored in their story whose text box shows them (by the shape id of
    // the first box of each text's chain), for showing: a save copies the
    // stories from its source as before.
    void ReadTextBoxes(Scribent_DOM& document, WrdReader& reader);
    // The fields of a header or footer that number the pages (PAGE,
    // NUMPAGES) become commands over their results, so that each page shows
    // its own number and the count rather than the numbers stored when the
    // file was saved. Only the layout reads the commands: the text and the
    // file stay.
    static void AddPageNumberCommands(SC_Story& story);
    // The revision author table into the document's author names. A table
    // that cannot be read leaves the names empty: the changes stay, their
    // authors unnamed.
    void ReadRevisionAuthors(Scribent_DOM& document, WrdReader& reader);
    // Turns the main story's in-table paragraphs into table rows and cells:
    // cell marks become paragraph marks, row-end paragraphs leave the text.
    // Runs as commands of the open transaction. CsException(2001) for
    // inconsistent nesting, 21506 for an inconsistent row or cell.
    // The main text shows only field results: each field's code (begin mark
    // to separator, nested fields in it included) and end mark leave the
    // text and are kept by an opaque field run over the result; a field
    // without result shows U+8709 in a run of its own. Marks the field table
    // does not name, and fields still open at its end, stay plain
    // characters. CsException(21506) for a separator or end before its
    // field's begin.
    // With a reader, the check boxes of form fields learn their state and
    // size from their data blocks.
    void RemoveFieldText(Scribent_DOM& document, WrdReader* reader = nullptr);
    void ImportTableRuns(Scribent_DOM& document, WordDocFilterReaderProgress* progress)
    {
        importTableRuns(document, 0, progress);
    }

    // Makes the model keep its invariants whatever the file said: in each
    // story the paragraph and attribute runs are clipped to the text and tile
    // it (gaps get runs of the default properties), the text ends with a
    // paragraph mark, picture, bookmark and opaque runs beyond the text are
    // dropped; the sections tile the main text; the header and footer
    // positions never decrease and stay within the headers story.
    static void RepairRuns(Scribent_DOM& document);

    const WrdFieldPositionTable* MainFieldPositions() const { return m_mainFields.get(); }
    const WrdFieldPositionTable* HeaderFieldPositions() const { return m_headerFields.get(); }

private:
    // The protection ranges and subdocuments that start in the headers
    // story, as opaque runs of that story (read with its text, before its
    // tables are taken in), when the document keeps its header positions.
    void readHeaderRanges(Scribent_DOM& document, WrdReader& reader);
    // One note story of the type in the main story of a new document with
    // the file's fonts and styles and its pictures; with removed, its tables
    // too (removed gets the stored offsets of the row-end marks they take
    // out of the text; none when the tables cannot be read).
    std::unique_ptr<Scribent_DOM> readNoteStory(TextTypeEnums type, WrdReader& reader, std::vector<uint32_t>* removed);
    void readText(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader);
    void readParagraphRuns(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader,
                           WordDocFilterReaderProgress* progress);
    void readCharacterRuns(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader,
                           bool resolve, WordDocFilterReaderProgress* progress);
    void readBookmarks(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader);
    void readFileShapeTable(Scribent_DOM& document, Story_t story, TextTypeEnums type, WrdReader& reader);
    // removed (when given) gets the offsets, as they were before, of the
    // row-end marks taken out of the text.
    void importTableRuns(Scribent_DOM& document, Story_t story, WordDocFilterReaderProgress* progress,
                         std::vector<uint32_t>* removed = nullptr);
    // Imports the table starting at paragraph position of the list at the
    // given nesting level; returns the position of the first paragraph after
    // it. Its cells go to `found` when given, else into the story's list.
    size_t ScanAndImportTableRuns(const std::vector<ORX::Smart_ptr<SC_Paragraph>>& paragraphs, size_t position,
                                  uint32_t level, Scribent_DOM& document, Story_t story,
                                  std::vector<ORX::Smart_ptr<SC_TableCell>>* found = nullptr);
    // Files number their outermost tables 1 or 0: brings every in-table
    // paragraph property entry of the story to outermost level 1.
    void updateForNestingOffset(Scribent_DOM& document, Story_t story);
    uint32_t getNestingOffset(Scribent_DOM& document, Story_t story) const;
    void updateParaPropsForNestingOffset(Scribent_DOM& document, Story_t story, uint32_t offset);
    // Each special character of the run alone; pictures get picture runs.
    void resolveSpecialCharacterRun(Scribent_DOM& document, Story_t story, WrdCharacterTextRun& run,
                                    SC_PictureAccessor& pictures);
    // A picture character whose picture is held as an OfficeArt shape (mapping
    // mode 100 or 102) gets a picture run keyed by its CP; a picture that
    // cannot be read stays a plain character.
    static bool handlePictureRun(Scribent_DOM& document, Story_t story, WrdCharacterTextRun& run,
                                 SC_PictureAccessor& pictures);

    std::unique_ptr<WrdFieldPositionTable> m_mainFields;
    std::unique_ptr<WrdFieldPositionTable> m_headerFields;
};

} // namespace SCEngine
} // namespace ORX
