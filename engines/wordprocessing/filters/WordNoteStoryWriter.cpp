#include "engines/wordprocessing/filters/WordNoteStoryWriter.h"

#include <algorithm>

#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdWriter.h"

namespace ORX {
namespace SCEngine {

namespace {

const unsigned short kReferenceNumber = 0x02;

// A main-text reference whose note's paragraphs the document holds.
struct NoteReference
{
    uint32_t cp;
    bool endnote;
    bool numbered;
    SC_NoteTextRange text;
};

std::vector<NoteReference> NoteReferences(Scribent_DOM& document)
{
    std::vector<NoteReference> found;
    for (const SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        const ORX_DATATYPE type = run.DataTypeId();
        const SC_OpaqueData* data = run.Data();
        if (!data || run.NumChars() != 1 ||
            (type != eOpaqueDocxFootnoteReference && type != eOpaqueDocxEndnoteReference && type != eOpaqueDocNote))
            continue;
        const SC_NoteTextRange text = data->FootnoteTextRange();
        if (!text.document || text.story < 0 || text.story > Scribent_DOM::kNotesStory || text.end <= text.start ||
            text.end > text.document->GetStory(text.story).GetDocText().GetNumChars())
            continue;
        const bool endnote = type == eOpaqueDocxEndnoteReference || (type == eOpaqueDocNote && data->NoteIsEndnote());
        found.push_back({run.Anchor(), endnote, data->NumberedNote() != 0, text});
    }
    return found;
}

} // namespace

std::set<uint32_t> WordNoteStoryWriter::References() const
{
    std::set<uint32_t> cps;
    for (const NoteReference& reference : NoteReferences(m_document))
        cps.insert(reference.cp);
    return cps;
}

void WordNoteStoryWriter::Place()
{
    m_notes[0].clear();
    m_notes[1].clear();
    // Taken whole before the first edit, which may change the run list.
    std::vector<NoteReference> references = NoteReferences(m_document);
    std::sort(references.begin(), references.end(),
              [](const NoteReference& a, const NoteReference& b) { return a.cp < b.cp; });
    const SC_DocumentText& text = m_document.MainTextStory().GetDocText();
    // A custom mark's reference goes where a mark follows it in the
    // paragraph; one without (its mark lost) is numbered instead.
    std::vector<uint32_t> gone;
    uint32_t dropped = 0;
    for (const NoteReference& reference : references)
    {
        const uint32_t at = reference.cp;
        const bool custom = !reference.numbered && at + 1 < text.GetNumChars() &&
                            text.GetChar(at + 1) != kParagraphSeparator && text.GetChar(at + 1) != kLineSeparator;
        if (custom)
            gone.push_back(at);
        else
            SC_SingleCharReplacer()(m_document, 0, at, kReferenceNumber);
        Note note;
        note.cp = at - dropped;
        note.numbered = !custom;
        note.text.document = reference.text.document;
        note.text.story = reference.text.story;
        note.text.start = reference.text.start;
        note.text.end = reference.text.end;
        note.text.mark = reference.text.mark;
        m_notes[reference.endnote ? 1 : 0].push_back(note);
        if (custom)
            ++dropped;
    }
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        SC_TextDeleter()(m_document, 0, SC_CursorRange(*it, *it + 1));
}

std::vector<WordSubStoryPiece> WordNoteStoryWriter::Pieces(bool endnotes) const
{
    std::vector<WordSubStoryPiece> pieces;
    for (const Note& note : m_notes[endnotes ? 1 : 0])
        pieces.push_back(note.text);
    // The story closes with a paragraph mark of its own.
    if (!pieces.empty())
        pieces.push_back(WordSubStoryPiece());
    return pieces;
}

void WordNoteStoryWriter::WriteText(WrdWriter& writer, bool endnotes)
{
    WriteSubStoryText(writer, endnotes ? eEndnoteText : eFootnoteText, Pieces(endnotes));
}

void WordNoteStoryWriter::WriteCharacterRuns(WrdWriter& writer, bool endnotes)
{
    WriteSubStoryCharacterRuns(writer, endnotes ? eEndnoteText : eFootnoteText, Pieces(endnotes));
}

void WordNoteStoryWriter::WriteParagraphRuns(WrdWriter& writer, bool endnotes)
{
    WriteSubStoryParagraphRuns(writer, endnotes ? eEndnoteText : eFootnoteText, Pieces(endnotes));
}

void WordNoteStoryWriter::WritePictures(WrdWriter& writer, bool endnotes)
{
    WriteSubStoryPictures(writer, m_document, endnotes ? eEndnoteText : eFootnoteText, Pieces(endnotes));
}

void WordNoteStoryWriter::WriteFields(WrdWriter& writer, bool endnotes)
{
    WriteSubStoryFields(writer, endnotes ? eEndnoteText : eFootnoteText, Pieces(endnotes));
}

void WordNoteStoryWriter::WriteTable(WrdWriter& writer, bool endnotes)
{
    WrdNoteTable table(endnotes ? eEndnote : eFootnote);
    const std::vector<Note>& notes = m_notes[endnotes ? 1 : 0];
    const std::vector<uint32_t> lengths = WordSubStoryLengths(Pieces(endnotes));
    uint32_t at = 0;
    int16_t number = 0;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        WrdNote* note = new WrdNote();
        note->referenceCP = notes[i].cp;
        note->textCP = at;
        note->textLength = static_cast<int32_t>(lengths[i]);
        // Numbered notes count on; a custom mark's is 0.
        if (notes[i].numbered && number < 0x7FFF)
            ++number;
        note->autoNumbered = notes[i].numbered ? number : 0;
        table.append(note);
        at += lengths[i];
    }
    writer.write(table);
}

} // namespace SCEngine
} // namespace ORX
