// The note and comment stories of a .doc, read into documents of their own
// for a save as another format (WordNoteTexts.h).
#include "engines/wordprocessing/filters/WordNoteTexts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdStringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

namespace {

// The range of a note's text, or an empty one when the story does not hold
// it whole. removed: the story's offsets (as stored, ascending) of the
// row-end marks the table import took out of its text.
WordNoteTexts::Range noteRange(uint64_t start, uint64_t end, uint32_t length, const std::vector<uint32_t>& removed)
{
    const auto before = [&](uint64_t at) {
        return static_cast<uint64_t>(std::lower_bound(removed.begin(), removed.end(), at) - removed.begin());
    };
    if (start > end)
        return WordNoteTexts::Range{0, 0};
    start -= before(start);
    end -= before(end);
    if (end > length)
        return WordNoteTexts::Range{0, 0};
    return WordNoteTexts::Range{static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
}

ORX::zvstring ownerName(const WrdStringTable& owners, int16_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= owners.getNumberOfStrings())
        return ORX::zvstring();
    const CsString* name = owners.getString(static_cast<uint16_t>(index));
    if (!name || !name->m_pBuffer)
        return ORX::zvstring();
    ORX::zvstring out(name->m_pBuffer, name->m_pBuffer + name->m_ulCount);
    // The table keeps each name's terminating unit.
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out;
}

// A footnote's text as the page's foot shows it: the characters of its
// range without the auto-number mark it begins with (the foot draws the
// number itself; a space or tab after the mark stays between them), field
// codes left out and their results kept, a paragraph
// or line end (as stored or as the story keeps it) as 0x0D, a tab as a
// space, other control characters left out.
std::basic_string<unsigned short> shownNoteText(const SC_DocumentText& text, WordNoteTexts::Range range)
{
    std::basic_string<unsigned short> out;
    if (range.end <= range.start || range.end > text.GetNumChars())
        return out;
    std::vector<unsigned short> units(range.end - range.start);
    units.resize(text.CopyText(range.start, units.data(), static_cast<uint32_t>(units.size())));
    // Per open field, whether its code is still being read (its result not).
    std::vector<bool> inCode;
    for (const unsigned short u : units)
    {
        if (u == 0x13)
            inCode.push_back(true);
        else if (u == 0x14 && !inCode.empty())
            inCode.back() = false;
        else if (u == 0x15 && !inCode.empty())
            inCode.pop_back();
        else if (!inCode.empty() && inCode.back())
            continue;
        else if (u == 0x0D || u == 0x0B || u == 0x07 || u == 0x2029 || u == 0x2028)
            out.push_back(0x0D);
        else if (u == 0x09)
            out.push_back(0x20);
        else if (u >= 0x20)
            out.push_back(u);
    }
    if (out.empty() || out.back() != 0x0D)
        out.push_back(0x0D);
    return out;
}

// Gives each footnote (or endnote) reference of the main text its note's
// text.
void setShownNotes(Scribent_DOM& document, const WordNoteTexts::Story& story, WordFootnoteData::NoteType type)
{
    if (!story.document)
        return;
    const SC_DocumentText& text = story.document->MainTextStory().GetDocText();
    for (const SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        WordFootnoteData* data =
            run.DataTypeId() == eOpaqueDocNote ? static_cast<WordFootnoteData*>(run.Data()) : nullptr;
        if (!data || data->Type() != type || data->sourceIndex >= story.notes.size())
            continue;
        const WordNoteTexts::Range range = story.notes[data->sourceIndex];
        data->SetFootnoteText(shownNoteText(text, range));
        if (range.end <= range.start || range.end > text.GetNumChars())
            continue;
        // The note's paragraphs as stored, its auto-number character (where
        // it begins with one) drawn as its number.
        SC_NoteTextRange shown;
        shown.start = range.start;
        shown.end = range.end;
        if (text.GetChar(range.start) == 0x02)
            shown.mark = range.start;
        data->SetFootnoteTextRange(story.document, shown);
    }
}

} // namespace

std::unique_ptr<Scribent_DOM> WordDocFilterReader::readNoteStory(TextTypeEnums type, WrdReader& reader,
                                                                std::vector<uint32_t>* removed)
{
    std::unique_ptr<Scribent_DOM> story = ORX::WrdFilter::NewLoadTarget();
    // The runs name the file's fonts and styles by index: the story's
    // document holds the same tables.
    ReadFontTable(*story, reader);
    ReadStyleTable(*story, reader);
    readText(*story, 0, type, reader);
    readParagraphRuns(*story, 0, type, reader, nullptr);
    // Special characters one by one, as the main text's: a picture's gets
    // its picture.
    readCharacterRuns(*story, 0, type, reader, true, nullptr);
    // The file's bookmarks in this story, at their offsets in it: a save as
    // another format writes them with the story's text, where REF fields
    // find them. A bookmark table that cannot be read leaves them out, not
    // the text.
    try
    {
        readBookmarks(*story, 0, type, reader);
    }
    catch (const CsException&)
    {
        story->MainTextStory().BookmarkList().clear();
    }
    RepairRuns(*story);
    if (!removed)
        return story;
    try
    {
        importTableRuns(*story, 0, nullptr, removed);
    }
    catch (const CsException&)
    {
        // Tables the story cannot hold as they are stored: its text is
        // kept as plain paragraphs.
        removed->clear();
        return readNoteStory(type, reader, nullptr);
    }
    return story;
}

void WordDocFilterReader::ReadNoteTexts(Scribent_DOM& document, WrdReader& reader)
{
    std::unique_ptr<WordNoteTexts> texts(new WordNoteTexts());
    WrdObjectFactory factory;
    bool any = false;
    for (NoteTypeEnums type : {eFootnote, eEndnote})
    {
        std::unique_ptr<WrdNoteTable> notes(makeWrdObject<WrdNoteTable>(&factory, eWrdNoteTable));
        notes->noteType = type;
        reader.read(*notes);
        if (notes->getNumberOfNotes() == 0)
            continue;
        WordNoteTexts::Story& story =
            texts->stories[type == eFootnote ? WordNoteTexts::eFootnotes : WordNoteTexts::eEndnotes];
        std::vector<uint32_t> removed;
        story.document = readNoteStory(type == eFootnote ? eFootnoteText : eEndnoteText, reader, &removed);
        std::sort(removed.begin(), removed.end());
        const uint32_t length = story.document->MainTextStory().GetDocText().GetNumChars();
        for (uint32_t i = 0; i < notes->getNumberOfNotes(); ++i)
        {
            const WrdNote& note = *notes->getNote(i);
            story.notes.push_back(noteRange(note.textCP, uint64_t(note.textCP) + static_cast<uint32_t>(note.textLength),
                                            length, removed));
        }
        any = true;
    }
    std::unique_ptr<WrdAnnotationTable> annotations(makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
    reader.read(*annotations);
    if (annotations->getNumberOfAnnotations() > 0)
    {
        WordNoteTexts::Story& story = texts->stories[WordNoteTexts::eComments];
        std::vector<uint32_t> removed;
        story.document = readNoteStory(eAnnotationText, reader, &removed);
        std::sort(removed.begin(), removed.end());
        const uint32_t length = story.document->MainTextStory().GetDocText().GetNumChars();
        WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
        reader.read(owners);
        for (uint32_t i = 0; i < annotations->getNumberOfAnnotations(); ++i)
        {
            const WrdAnnotation& a = *annotations->getAnnotation(i);
            // A comment's text ends with the character its length leaves out.
            story.notes.push_back(
                noteRange(a.textCP, uint64_t(a.textCP) + static_cast<uint32_t>(a.textLength) + 1u, length, removed));
            WordNoteTexts::Comment comment;
            const WrdAnnotationReferenceDescriptor& d = a.getDescriptor();
            comment.author = ownerName(*owners.table, d.authorIndex);
            if (d.initials.m_pBuffer)
                comment.initials.assign(d.initials.m_pBuffer, d.initials.m_pBuffer + d.initials.m_ulCount);
            while (!comment.initials.empty() && comment.initials.back() == 0)
                comment.initials.pop_back();
            comment.date = a.getDateTime();
            comment.tag = d.bookmarkTag;
            texts->comments.push_back(std::move(comment));
        }
        any = true;
    }
    if (!any)
        return;
    setShownNotes(document, texts->stories[WordNoteTexts::eFootnotes], WordFootnoteData::eFootnoteNote);
    setShownNotes(document, texts->stories[WordNoteTexts::eEndnotes], WordFootnoteData::eEndnoteNote);
    std::unique_ptr<WrdDocumentProperties> properties(
        makeWrdObject<WrdDocumentProperties>(&factory, eWrdDocumentProperties));
    try
    {
        reader.read(*properties);
        texts->numbering[0].format = properties->nfcFtnRef;
        texts->numbering[0].restart = properties->rncFtn;
        texts->numbering[0].start = properties->nFtn;
        texts->numbering[1].format = properties->nfcEdnRef;
        texts->numbering[1].restart = properties->rncEdn;
        texts->numbering[1].start = properties->nEdn;
        texts->numbering[0].position = properties->fpc;
        texts->numbering[1].position = properties->epc;
        texts->numberingRead = true;
    }
    catch (const CsException&)
    {
        // The notes keep Word's default numbering.
    }
    document.SetOpaqueFilterData(texts.release());
}

void WordDocFilterReader::ReadTextBoxes(Scribent_DOM& document, WrdReader& reader)
{
    const struct
    {
        Story_t story;
        TextTypeEnums boxes;
    } kinds[] = {{0, eTextBoxText}, {1, eHeaderTextBoxText}};
    for (const auto& kind : kinds)
    {
        WrdStoryTable table(kind.boxes);
        reader.read(table);
        if (table.getNumberOfStories() == 0)
            continue;
        std::vector<uint32_t> removed;
        std::shared_ptr<Scribent_DOM> boxes(readNoteStory(kind.boxes, reader, &removed));
        std::sort(removed.begin(), removed.end());
        // A header's box numbers each page as the header does.
        if (kind.boxes == eHeaderTextBoxText)
            AddPageNumberCommands(boxes->MainTextStory());
        const SC_DocumentText& text = boxes->MainTextStory().GetDocText();
        const uint32_t length = text.GetNumChars();
        // Each text by the shape id of the first box of its chain: its
        // characters and its closing mark.
        std::map<uint32_t, WordNoteTexts::Range> shown;
        for (uint32_t i = 0; i < table.getNumberOfStories(); ++i)
        {
            const WrdStory& story = *table.getStory(i);
            if (!story.inUse || story.startCP < 0 || story.numberOfCharacters < 0 || story.officeArtShapeID < 0)
                continue;
            WordNoteTexts::Range range = noteRange(
                uint64_t(story.startCP), uint64_t(story.startCP) + uint64_t(story.numberOfCharacters) + 1u, length,
                removed);
            // A text ends with a mark of its own after its last paragraph's,
            // which shows nothing.
            if (range.end >= range.start + 2 && text.GetChar(range.end - 1) == kParagraphSeparator &&
                text.GetChar(range.end - 2) == kParagraphSeparator)
                --range.end;
            if (range.end > range.start)
                shown.emplace(static_cast<uint32_t>(story.officeArtShapeID), range);
        }
        for (const SC_BaseRunList::RunPtr& base : document.GetStory(kind.story).OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            WordShapeAddress* data =
                run.DataTypeId() == eOpaqueDocShapeAnchor ? static_cast<WordShapeAddress*>(run.Data()) : nullptr;
            const WrdFileShapeAddress* address = data ? data->GetSchemaAddress() : nullptr;
            if (!address)
                continue;
            const auto found = shown.find(address->shapeId);
            if (found != shown.end())
                data->SetTextBoxRange(boxes, found->second.start, found->second.end);
        }
    }
}

} // namespace SCEngine
} // namespace ORX
