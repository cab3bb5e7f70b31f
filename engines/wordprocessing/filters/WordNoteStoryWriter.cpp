/*
 * Writes footnotes, endnotes and comments whose paragraphs the document holds as Word note stories
 * with their tables. Place() comes first: it edits the main text so that the reference characters
 * are Word's, then fills the note lists and the author list that the writing methods read. Each of
 * those methods rebuilds the same pieces from these lists, so text, runs, fields and tables agree
 * on offsets. Comments are tied to their authors and marked ranges by index, which makes the order
 * of both lists part of the output.
 */
#include "engines/wordprocessing/filters/WordNoteStoryWriter.h"

#include <algorithm>
#include <memory>

#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdWriter.h"

namespace ORX {
namespace SCEngine {

namespace {

// The characters Word marks a numbered note's reference and a comment's by.
const unsigned short kReferenceNumber = 0x02;
const unsigned short kCommentMark = 0x05;
// The initials a comment's descriptor holds.
const size_t kMostInitials = WrdAnnotationReferenceDescriptor::s_unNumberOfCharactersForAuthor - 1;

// A main-text reference whose note's or comment's paragraphs the document
// holds.
struct NoteReference
{
    // Offset in the main text before Place() deletes anything.
    uint32_t cp;
    WordNoteStoryWriter::Kind kind;
    bool numbered;
    SC_NoteTextRange text;
    SC_CommentText comment;
};

// Refuses an empty range or one reaching past its story, so such a reference gets no note and its
// character is left as it is.
bool Readable(const SC_NoteTextRange& text)
{
    return text.document && text.story >= 0 && text.story <= Scribent_DOM::kNotesStory && text.end > text.start &&
           text.end <= text.document->GetStory(text.story).GetDocText().GetNumChars();
}

// Collects in run list order; Place() sorts. Texts and comments are copied out by value, so the
// result does not depend on the runs once editing starts.
std::vector<NoteReference> NoteReferences(Scribent_DOM& document)
{
    std::vector<NoteReference> found;
    for (const SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        const ORX_DATATYPE type = run.DataTypeId();
        const SC_OpaqueData* data = run.Data();
        if (!data || run.NumChars() != 1)
            continue;
        if (type == eOpaqueDocxMarkup)
        {
            // This run type carries other markup too; a run without comment text is no reference.
            const SC_CommentText* comment = data->CommentText();
            if (comment && Readable(comment->text))
                found.push_back({run.Anchor(), WordNoteStoryWriter::eComments, false, comment->text, *comment});
            continue;
        }
        if (type != eOpaqueDocxFootnoteReference && type != eOpaqueDocxEndnoteReference && type != eOpaqueDocNote)
            continue;
        const SC_NoteTextRange text = data->FootnoteTextRange();
        if (!Readable(text))
            continue;
        // A note from a .doc uses one run type for both kinds, so its data has to tell them apart,
        // while the two package types do so by themselves.
        const bool endnote = type == eOpaqueDocxEndnoteReference || (type == eOpaqueDocNote && data->NoteIsEndnote());
        found.push_back({run.Anchor(), endnote ? WordNoteStoryWriter::eEndnotes : WordNoteStoryWriter::eFootnotes,
                         data->NumberedNote() != 0, text, SC_CommentText()});
    }
    return found;
}

} // namespace

TextTypeEnums WordNoteStoryWriter::TextType(Kind kind)
{
    return kind == eComments ? eAnnotationText : kind == eEndnotes ? eEndnoteText : eFootnoteText;
}

// Gives offsets in the document as it stands at the call. Place() may delete characters, so a set
// taken before it no longer fits the text afterwards.
std::set<uint32_t> WordNoteStoryWriter::References() const
{
    std::set<uint32_t> cps;
    for (const NoteReference& reference : NoteReferences(m_document))
        cps.insert(reference.cp);
    return cps;
}

// Works in three passes: replace or collect the reference characters, delete the collected ones,
// then look up the comments' ranges. The ranges come last because the deletions shift them.
void WordNoteStoryWriter::Place()
{
    for (std::vector<Note>& notes : m_notes)
        notes.clear();
    m_authors.clear();
    // Taken whole before the first edit, which may change the run list.
    std::vector<NoteReference> references = NoteReferences(m_document);
    // Document order gives the tables ascending positions, and the count of earlier deletions
    // below relies on it.
    std::sort(references.begin(), references.end(),
              [](const NoteReference& a, const NoteReference& b) { return a.cp < b.cp; });
    const SC_DocumentText& text = m_document.MainTextStory().GetDocText();
    // A custom mark's reference goes where a mark follows it in the
    // paragraph; one without (its mark lost) is numbered instead.
    std::vector<uint32_t> gone;
    for (const NoteReference& reference : references)
    {
        const uint32_t at = reference.cp;
        // Looks one character ahead: at the end of the text, or before a paragraph or line
        // separator, there is no mark to refer to.
        const bool custom = reference.kind != eComments && !reference.numbered && at + 1 < text.GetNumChars() &&
                            text.GetChar(at + 1) != kParagraphSeparator && text.GetChar(at + 1) != kLineSeparator;
        // Deletion waits until the loop is done, as it would shift the offsets still to be
        // visited; replacing one character by another does not.
        if (custom)
            gone.push_back(at);
        else
            SC_SingleCharReplacer()(m_document, 0, at, reference.kind == eComments ? kCommentMark : kReferenceNumber);
        Note note;
        // The final position, less the deletions before it. A custom mark at 5 and a numbered note
        // at 9 give 5 and 8: the first note's position then holds its mark, which moved into the
        // place of the deleted character.
        note.cp = at - static_cast<uint32_t>(gone.size() - (custom ? 1 : 0));
        note.numbered = !custom && reference.kind != eComments;
        note.text.document = reference.text.document;
        note.text.story = reference.text.story;
        note.text.start = reference.text.start;
        note.text.end = reference.text.end;
        // A comment's mark stands where its text holds one of its own (a
        // package's w:annotationRef), else before the text.
        if (reference.kind == eComments)
            note.text.lead = kCommentMark;
        note.text.mark = reference.text.mark;
        note.comment = reference.comment;
        note.hasRange = false;
        note.first = note.limit = 0;
        m_notes[reference.kind].push_back(note);
    }
    // From the last to the first, so that each deletion leaves the remaining offsets valid.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        SC_TextDeleter()(m_document, 0, SC_CursorRange(*it, *it + 1));
    // The ranges the comments mark, at their final offsets: the first range
    // of each comment's id.
    for (Note& comment : m_notes[eComments])
    {
        for (const SC_BaseRunList::RunPtr& base : m_document.MainTextStory().OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            const std::basic_string<unsigned short>* id =
                run.DataTypeId() == eOpaqueDocxCommentRange && run.Data() ? run.Data()->MarkedRangeId() : nullptr;
            // The length is read from the live text, thus after the deletions. A comment without a
            // match keeps hasRange false and gets no bookmark.
            if (!id || *id != comment.comment.id || run.EndPos() > text.GetNumChars())
                continue;
            comment.hasRange = true;
            comment.first = run.Anchor();
            comment.limit = run.EndPos();
            break;
        }
        // Each author is listed once, in order of first comment. The limit keeps the index within
        // the signed 16 bits of the comment table.
        const auto author = std::find(m_authors.begin(), m_authors.end(), comment.comment.author);
        if (author == m_authors.end() && m_authors.size() < 0x7FFF)
            m_authors.push_back(comment.comment.author);
    }
}

// One piece per note in list order, so a piece's index is its note's index. A kind without notes
// gives no pieces at all, not even the closing one.
std::vector<WordSubStoryPiece> WordNoteStoryWriter::Pieces(Kind kind) const
{
    std::vector<WordSubStoryPiece> pieces;
    for (const Note& note : m_notes[kind])
        pieces.push_back(note.text);
    // The story closes with a paragraph mark of its own.
    if (!pieces.empty())
        pieces.push_back(WordSubStoryPiece());
    return pieces;
}

void WordNoteStoryWriter::WriteText(WrdWriter& writer, Kind kind)
{
    WriteSubStoryText(writer, TextType(kind), Pieces(kind));
}

void WordNoteStoryWriter::WriteCharacterRuns(WrdWriter& writer, Kind kind)
{
    WriteSubStoryCharacterRuns(writer, TextType(kind), Pieces(kind));
}

void WordNoteStoryWriter::WriteParagraphRuns(WrdWriter& writer, Kind kind)
{
    WriteSubStoryParagraphRuns(writer, TextType(kind), Pieces(kind));
}

void WordNoteStoryWriter::WritePictures(WrdWriter& writer, Kind kind)
{
    WriteSubStoryPictures(writer, m_document, TextType(kind), Pieces(kind));
}

void WordNoteStoryWriter::WriteFields(WrdWriter& writer, Kind kind)
{
    WriteSubStoryFields(writer, TextType(kind), Pieces(kind));
}

// Texts are laid end to end: lengths 12 and 8 give starts 0 and 12. This is the layout
// WordNoteStories::Init() demands when such a file is the source of a later save.
void WordNoteStoryWriter::WriteNoteTable(WrdWriter& writer, Kind kind)
{
    WrdNoteTable table(kind == eEndnotes ? eEndnote : eFootnote);
    const std::vector<Note>& notes = m_notes[kind];
    const std::vector<uint32_t> lengths = WordSubStoryLengths(Pieces(kind));
    uint32_t at = 0;
    int16_t number = 0;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        WrdNote* note = new WrdNote();
        note->referenceCP = notes[i].cp;
        note->textCP = at;
        // The closing piece has no note, so its length enters neither the table nor the sum.
        note->textLength = static_cast<int32_t>(lengths[i]);
        // Numbered notes count on; a custom mark's is 0.
        if (notes[i].numbered && number < 0x7FFF)
            ++number;
        // For a numbered, a custom and another numbered note this gives 1, 0 and 2: the custom one
        // does not use up a number.
        note->autoNumbered = notes[i].numbered ? number : 0;
        table.append(note);
        at += lengths[i];
    }
    writer.write(table);
}

// The strings go out in the order of m_authors, because the comment table refers to them by index.
void WordNoteStoryWriter::WriteCommentOwners(WrdWriter& writer)
{
    if (m_authors.empty())
        return;
    WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
    // Each string's count takes its terminating unit in.
    for (const std::basic_string<unsigned short>& author : m_authors)
        owners.table->appendString(author.c_str(), static_cast<uint32_t>(author.size() + 1));
    writer.write(owners);
}

void WordNoteStoryWriter::WriteCommentTable(WrdWriter& writer)
{
    WrdAnnotationTable table;
    const std::vector<Note>& comments = m_notes[eComments];
    const std::vector<uint32_t> lengths = WordSubStoryLengths(Pieces(eComments));
    uint32_t at = 0;
    for (size_t i = 0; i < comments.size(); ++i)
    {
        const SC_CommentText& comment = comments[i].comment;
        // Held by unique_ptr until the annotation takes both objects, so an exception while they
        // are being filled leaks neither.
        std::unique_ptr<WrdAnnotationReferenceDescriptor> descriptor(new WrdAnnotationReferenceDescriptor());
        const size_t initials = std::min(comment.initials.size(), kMostInitials);
        descriptor->initials.append(comment.initials.data(), static_cast<uint32_t>(initials));
        const auto author = std::find(m_authors.begin(), m_authors.end(), comment.author);
        descriptor->authorIndex = static_cast<int16_t>(author != m_authors.end() ? author - m_authors.begin() : 0);
        // A comment's range is tagged by the comment's place in the table.
        descriptor->bookmarkTag = comments[i].hasRange ? static_cast<int32_t>(i) : -1;
        std::unique_ptr<WrdDateTime> date(new WrdDateTime());
        // A zero year means the comment has no date, and the fields stay as WrdDateTime constructs
        // them.
        if (comment.year)
        {
            date->year = comment.year;
            date->month = comment.month;
            date->dayOfMonth = comment.day;
            date->hours = comment.hours;
            date->minutes = comment.minutes;
            date->weekday = comment.weekday;
        }
        WrdAnnotation* annotation = new WrdAnnotation(descriptor.release(), date.release());
        annotation->referenceCP = comments[i].cp;
        annotation->textCP = at;
        // Without the text's last paragraph mark.
        annotation->textLength = static_cast<int32_t>(lengths[i]) - 1;
        table.append(annotation);
        at += lengths[i];
    }
    writer.write(table);
}

void WordNoteStoryWriter::AddBookmarks(WrdBookmarkTable& table) const
{
    for (Kind kind : {eFootnotes, eComments, eEndnotes})
        AddSubStoryBookmarks(table, TextType(kind), Pieces(kind));
}

// Bookmarks lie over the main text, although the table itself is the annotation story's.
void WordNoteStoryWriter::WriteCommentRanges(WrdWriter& writer)
{
    WrdBookmarkTable table(eAnnotationText);
    const std::vector<Note>& comments = m_notes[eComments];
    for (size_t i = 0; i < comments.size(); ++i)
    {
        if (!comments[i].hasRange)
            continue;
        WrdBookmark* bookmark = new WrdBookmark();
        bookmark->textType = eMainText;
        bookmark->cpFirst = static_cast<int32_t>(comments[i].first);
        bookmark->cpLim = static_cast<int32_t>(comments[i].limit);
        // The range's extra data: 0x0100, its tag, and no former tag.
        bookmark->setExtraDataLength(10);
        const uint32_t tag = static_cast<uint32_t>(i);
        bookmark->setExtraData(1, 0x01);
        // Tag in bytes 2 to 5, lowest byte first: comment 258 gives 02 01 00 00. Bytes 6 to 9
        // become -1, which stands for no former tag.
        for (uint16_t k = 0; k < 4; ++k)
        {
            bookmark->setExtraData(static_cast<uint16_t>(2 + k), static_cast<unsigned char>(tag >> (8 * k)));
            bookmark->setExtraData(static_cast<uint16_t>(6 + k), 0xFF);
        }
        table.insert(bookmark);
    }
    // Without any marked range the table is not written.
    if (table.getNumberOfBookmarks() != 0)
        writer.write(table);
}

} // namespace SCEngine
} // namespace ORX
