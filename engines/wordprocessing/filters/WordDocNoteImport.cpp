// Note and comment references, comment ranges and custom XML element ranges
// of a .doc's main text: each becomes an opaque run that moves with the text,
// so that the save writes the records at the characters they marked.
#include "engines/wordprocessing/filters/WordDocFilterReader.h"

#include <memory>

#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

// The object owns its note. A comment reference holds none, and deleting null does nothing.
WordFootnoteData::~WordFootnoteData()
{
    delete m_note;
}

// Takes ownership of note and frees the one held before. Null is accepted and leaves the object
// without a record, as comment references use it.
void WordFootnoteData::SetWrdFootnote(WrdNote* note, NoteType type)
{
    // Setting the note already held must only change the type; without this test it would be
    // deleted and then kept as a dangling pointer.
    if (note != m_note)
        delete m_note;
    m_note = note;
    m_type = type;
}

// Gives 1 for an automatically numbered footnote and 2 for such an endnote. The result is 0 for a
// comment, for a note whose autoNumbered is 0 and when no note is set.
int WordFootnoteData::NumberedNote() const
{
    if (!m_note || m_note->autoNumbered == 0 || m_type == eCommentNote)
        return 0;
    return m_type == eFootnoteNote ? 1 : 2;
}

WordAnnotationBookmark::~WordAnnotationBookmark()
{
    delete m_bookmark;
}

// Gives -1 when there is no bookmark or its extra data is shorter than the 6 bytes needed: 2 for
// the word and 4 for the tag.
int32_t WordAnnotationBookmark::Tag() const
{
    // The extra data of a comment's bookmark: a 16-bit word, then the tag.
    if (!m_bookmark || !m_bookmark->extraData || m_bookmark->extraDataLength < 6)
        return -1;
    // The tag is stored low byte first: 05 01 00 00 reads as 261. Each byte is widened to unsigned
    // before its shift, since a high byte of 128 or more shifted by 24 would not fit a signed int.
    const unsigned char* d = m_bookmark->extraData + 2;
    return static_cast<int32_t>(static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 |
                                static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[3]) << 24);
}

namespace {

// A one-character reference run: typing beside it never widens it, so
// deleting its character deletes the run.
void insertReference(SC_Story& story, uint32_t cp, WordFootnoteData* data)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocNote));
    run->SetTextOffsets2(cp, 1);
    run->SetExpandable(false);
    run->SetData(data);
    story.OpaqueList().InsertRun(run);
}

} // namespace

// Footnotes and endnotes come from separate tables, each indexed from 0, so a sourceIndex
// identifies a record only together with the note's type.
void WordDocFilterReader::ReadFootnotesAndEndnotes(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    const uint32_t n = story.GetDocText().GetNumChars();
    WrdObjectFactory factory;
    for (NoteTypeEnums type : {eFootnote, eEndnote})
    {
        std::unique_ptr<WrdNoteTable> notes(makeWrdObject<WrdNoteTable>(&factory, eWrdNoteTable));
        notes->noteType = type;
        reader.read(*notes);
        for (uint32_t i = 0; i < notes->getNumberOfNotes(); ++i)
        {
            const WrdNote* note = notes->getNote(i);
            // A reference has to sit on an existing character: with 100 characters, 99 is accepted
            // and 100 throws. The exception ends the import, with the runs inserted so far already
            // in the story.
            if (note->referenceCP >= n)
                throw CsException(21506);
            WordFootnoteData* data = new WordFootnoteData();
            // The table lives only for this pass of the loop, so the run's data gets its own copy
            // of the note.
            data->SetWrdFootnote(note->clone(), type == eFootnote ? WordFootnoteData::eFootnoteNote
                                                                  : WordFootnoteData::eEndnoteNote);
            data->sourceIndex = i;
            insertReference(story, note->referenceCP, data);
        }
    }
}

void WordDocFilterReader::ReadAnnotations(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    const uint32_t n = story.GetDocText().GetNumChars();
    WrdObjectFactory factory;
    std::unique_ptr<WrdAnnotationTable> annotations(makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
    reader.read(*annotations);
    for (uint32_t i = 0; i < annotations->getNumberOfAnnotations(); ++i)
    {
        const uint32_t cp = annotations->getAnnotation(i)->referenceCP;
        if (cp >= n)
            throw CsException(21506);
        WordFootnoteData* data = new WordFootnoteData();
        // Unlike a note, a comment keeps no copy of its record here, just its type and its index
        // in the source table.
        data->SetWrdFootnote(nullptr, WordFootnoteData::eCommentNote);
        data->sourceIndex = i;
        insertReference(story, cp, data);
    }
}

void WordDocFilterReader::ReadAnnotationBookmarks(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    WrdBookmarkTable table(eAnnotationText);
    reader.read(table);
    for (uint32_t i = 0; i < table.getNumberOfBookmarks(); ++i)
    {
        const WrdBookmark* bookmark = table.getBookmark(i);
        // Ranges of other stories stay as the source has them.
        if (bookmark->textType != eMainText || bookmark->cpFirst < 0 || bookmark->cpLim < bookmark->cpFirst)
            continue;
        Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocAnnotationBookmark));
        // cpLim is exclusive: a range from 10 to 15 becomes a run at 10 of length 5, and equal
        // positions give a run of length 0.
        run->SetTextOffsets2(static_cast<uint32_t>(bookmark->cpFirst),
                             static_cast<uint32_t>(bookmark->cpLim - bookmark->cpFirst));
        run->SetData(new WordAnnotationBookmark(bookmark->clone()));
        story.OpaqueList().InsertRun(run);
    }
}

void WordDocFilterReader::ReadXmlElementRanges(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    WrdObjectFactory factory;
    std::unique_ptr<WrdXmlElementTable> elements(makeWrdObject<WrdXmlElementTable>(&factory, eWrdXmlElementTable));
    reader.read(*elements);
    for (uint32_t i = 0; i < elements->elements.m_count; ++i)
    {
        const WrdXmlElement& element = *elements->elements[i];
        // Skipped elements still count in i. If elements 0 and 2 are in the main text and 1 is in
        // another story, the runs carry 0 and 2, which still match the source table.
        if (element.textType != eMainText || element.endCP < element.startCP)
            continue;
        Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocXmlElement));
        run->SetTextOffsets2(element.startCP, element.endCP - element.startCP);
        run->SetData(new WordXmlElementRange(i));
        story.OpaqueList().InsertRun(run);
    }
}

} // namespace SCEngine
} // namespace ORX
