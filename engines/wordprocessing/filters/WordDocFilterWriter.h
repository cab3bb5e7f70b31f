#pragma once
// The .doc export bridge: hands what the word-processing document models
// (text, runs, sections, styles, fonts, lists, bookmarks, shape anchors, the
// header and footer positions) to the Word writer. The .doc filter makes one
// bridge per save and calls its operations in the writer's order; what the
// document does not model is copied from the source by the save-over writer.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFileInformationBlock.h"

class WrdBookmarkTable;
class WrdCharacterProperties;
class WrdFieldDescriptor;
class WrdFieldPositionTable;
class WrdParagraphProperties;
class WrdReader;
class WrdTableProperties;
class WrdFileShapeAddressTable;
class WrdWriter;

namespace ORX {
namespace SCEngine {

class WordNoteStories;
class WordNoteStoryWriter;
class WordShapeWriter;
class WordFieldData;
class SC_TableRow;
class SC_AttributeRun;

// Story offsets of form fields' data characters, with their fields.
typedef std::vector<std::pair<uint32_t, const WordFieldData*>> FormFieldBlocks;

class WordDocFilterWriter
{
public:
    // The Word text type of a story: the main text or the headers.
    static TextTypeEnums TextTypeOf(Story_t story) { return story == 0 ? eMainText : eHeaderText; }
    // A change of formatting that a .docx tracks shows the run's tracked
    // set, which holds at most the change's own mark (its author and date),
    // over an untracked set that holds at most an insertion's or deletion's
    // mark. A .doc keeps the formatting it shows as the run's own set and
    // writes a revision set only with a mark: the set to write is the
    // tracked one with those marks (the change's mark opening what it
    // shows). Null for every other run (a .doc's own, whose untracked set
    // keeps the formatting before the change, is written as it stands).
    static std::unique_ptr<WrdCharacterProperties> ShownTrackedSet(Scribent_DOM& document, Story_t story,
                                                                   const SC_AttributeRun& run);
    // The insertion's and deletion's marks (flag, author, time) of from.
    static void CopyRevisionMarks(const WrdCharacterProperties& from, WrdCharacterProperties& to);

    // The story's text, chunk by chunk from the store, with U+2028 as the
    // line break (11) and U+2029 as the paragraph mark (13).
    // The characters at the offsets in shapeAnchors are written as the
    // anchor character of a floating shape (8).
    static void WriteText(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                          const std::set<uint32_t>* shapeAnchors = nullptr);
    // One Word run per attribute run with its original and tracked
    // properties; a gap between runs gets a run of default properties.
    static void WriteCharacterRuns(Scribent_DOM& document, WrdWriter& writer, Story_t story);
    // One Word run per paragraph with its paragraph and table properties.
    static void WriteParagraphRuns(Scribent_DOM& document, WrdWriter& writer, Story_t story);
    static void WriteSectionRuns(Scribent_DOM& document, WrdWriter& writer);
    static void WriteStyleTable(Scribent_DOM& document, WrdWriter& writer);
    static void WriteFontTable(Scribent_DOM& document, WrdWriter& writer);
    // The list format and override tables; with a source reader, its list
    // names too, padded with empty names to the number of list formats when
    // it has any.
    static void WriteListData(Scribent_DOM& document, WrdWriter& writer, WrdReader* source);
    // The document's revision author names as the file's author table;
    // nothing when it has none.
    static void WriteRevisionAuthors(Scribent_DOM& document, WrdWriter& writer);
    // The format record (kind and language).
    static void WriteDocProperties(Scribent_DOM& document, WrdWriter& writer);
    // The Word document properties of a new file: the defaults, with the
    // document's default tab width, its tracked changes' view and its
    // different odd and even pages.
    static void WriteDocumentSettings(Scribent_DOM& document, WrdWriter& writer);
    // The bookmarks of the main and header stories from their runs; with a
    // source reader, the source's bookmarks of the other stories too (moved
    // as the note stories are trimmed, those in left-out notes dropped);
    // with the notes and the shapes of a new file, the bookmarks in the
    // notes' and the text boxes' texts.
    static void WriteBookmarks(Scribent_DOM& document, WrdWriter& writer, WrdReader* source,
                               const WordNoteStories* notes = nullptr,
                               const WordNoteStoryWriter* noteStories = nullptr,
                               const WordShapeWriter* shapes = nullptr);
    // Each picture run of the story, in order, as a Word picture at the run's
    // anchor, made from the run's key by the document's picture access or,
    // with a source reader, by an access over that reader (pictures of the
    // file the document was read from and pictures inserted since). Each
    // picture's blip store entry gets the data offset of the pictures before
    // it. A picture that cannot be made is left out (its character stays).
    // With insertedOnly, only the pictures inserted since the source was
    // read (runs without a key into it) are written. The pictures at the
    // offsets in drawn are floating shapes of the file's drawing instead.
    static void WritePictures(Scribent_DOM& document, WrdWriter& writer, Story_t story, WrdReader* source,
                              bool insertedOnly = false, const std::set<uint32_t>* drawn = nullptr);
    // After a save: each picture run of the main and header stories gets a
    // .doc key of its anchor when the document's picture access (or, with a
    // source reader, one over it) serves such keys; other runs keep theirs.
    static void UpdatePicturePositions(Scribent_DOM& document, WrdReader* source);
    // The floating-shape anchors of the story, at their runs' offsets, and
    // those of more (taken over), all in cp order.
    static void WriteShapeAddressTable(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                                       WrdFileShapeAddressTable* more = nullptr);
    // The header and footer positions of the headers story.
    static void WriteHeadersAndFootersTable(Scribent_DOM& document, WrdWriter& writer);
    // The field table of the headers story: the field characters found in its
    // text, at their current offsets. The descriptors are the source's when
    // the kinds of the marks are still those of the source table, in order;
    // otherwise they are made from the text (the field type from the code's
    // first word).
    static void WriteHeaderFieldTable(Scribent_DOM& document, WrdWriter& writer, const WrdFieldPositionTable* source);
    // The field table of a story from the field marks of its text, with the
    // given descriptors when their kinds are those of the marks, in order
    // (otherwise made from the text as for the headers).
    static void WriteFieldTable(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                                const std::vector<const WrdFieldDescriptor*>& descriptors);
    // The field type (the number a .doc's begin mark holds) a field's code
    // names by its first word; unknown when none matches.
    static int32_t FieldTypeOfCode(const std::vector<unsigned short>& code);
    // Puts each field's code and end mark of the story (the main text by
    // default) back around its result (a field without result gets them in
    // place of its placeholder), with their character runs and the bookmarks
    // of the codes. descriptors receives the descriptors of the marks in text
    // order (owned by the fields' data); formFields, when given, the story
    // offset of each form field's data character with the field's data
    // block. Runs as commands of the open transaction.
    static void InsertFieldText(Scribent_DOM& document, std::vector<const WrdFieldDescriptor*>& descriptors,
                                Story_t story = 0, FormFieldBlocks* formFields = nullptr);
    // The table properties the mark closing the row writes: the row's, with
    // the borders of a table that gives them as the table's in its cells,
    // for the row's place in its table (made then holds the copy); null for
    // a row without table properties.
    // The set a tracked change of the paragraph's formatting writes after
    // its mark: tracked, or after made from it, stating again what own (the
    // formatting before the change) sets and tracked leaves open; own
    // becomes former, a copy without marks, where it holds any.
    static WrdParagraphProperties* RestatedChange(Scribent_DOM& document, Story_t story, const SC_Paragraph& paragraph,
                                                  WrdParagraphProperties*& own,
                                                  std::unique_ptr<WrdParagraphProperties>& former,
                                                  WrdParagraphProperties& tracked,
                                                  std::unique_ptr<WrdParagraphProperties>& after);
    static WrdTableProperties* RowEndTableProperties(Scribent_DOM& document, Story_t story, const SC_TableRow& row,
                                                     std::unique_ptr<WrdTableProperties>& made);
    // The form fields' data blocks into "Data" (after the text, before the
    // pictures), each linked from its data character by the character runs.
    static void WriteFormFields(WrdWriter& writer, Story_t story, const FormFieldBlocks& blocks);

    // The footnote or endnote table: one note per reference run of the main
    // story, at the run's offset, with its record as read (its text where
    // the trimmed note story has it).
    static void WriteNotesTable(Scribent_DOM& document, WrdWriter& writer, NoteTypeEnums type,
                                const WordNoteStories* notes = nullptr);
    // The source's comments whose reference runs are in the main story, each
    // at its run's offset; a comment whose marked range is gone keeps no
    // link to a range.
    static void WriteAnnotationTable(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                     const WordNoteStories* notes = nullptr);
    // The ranges the comments mark, from their runs (those of deleted
    // comments left out); with a source reader, the source's ranges of the
    // other stories too.
    static void WriteAnnotationBookmarks(Scribent_DOM& document, WrdWriter& writer, WrdReader* source,
                                         const WordNoteStories* notes = nullptr);
    // The source's custom XML elements: those of the main text at their
    // runs' ranges (an element whose run is gone is left out), the others as
    // read.
    static void WriteXmlElementTable(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                     const WordNoteStories* notes = nullptr);
    // The source's protection ranges and subdocuments: those of the main
    // text, and of the headers story when the document writes it, where
    // their runs are (an entry whose run is gone is left out), positions in
    // the other stories moved with them (read: the source's
    // block, written: the one being written, its stories complete).
    static void WriteProtectionRanges(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                      const WrdFileInformationBlock& read, const WrdFileInformationBlock& written,
                                      const WordNoteStories* notes = nullptr);
    static void WriteSubdocuments(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                  const WrdFileInformationBlock& read, const WrdFileInformationBlock& written,
                                  const WordNoteStories* notes = nullptr);

    // Puts the story's tables back into Word's form: the mark ending each
    // cell of an outermost table becomes the cell mark (7), and each row gets
    // back a one-character row-end paragraph carrying the row's paragraph and
    // table properties (7 for an outermost row, a paragraph mark for a
    // nested one, as Word keeps them). Runs as commands of the open
    // transaction.
    static void ExportTableRuns(Scribent_DOM& document, Story_t story);

    // Full road: deletes the text of every special-character run that
    // carries no picture (field marks, note references, shape anchors), which
    // that road writes no table for. Runs as commands of the open
    // transaction. The characters at the offsets in keep stay (the anchors
    // of the floating shapes the save writes).
    static void RemoveSpecialCharRuns(Scribent_DOM& document, Story_t story,
                                      const std::set<uint32_t>* keep = nullptr);
};

} // namespace SCEngine
} // namespace ORX
