// The save writes the records kept with note and comment references,
// comment ranges and custom XML elements at their runs' current offsets in
// the main text.
#include "engines/wordprocessing/filters/WordDocFilterWriter.h"

#include <memory>
#include <set>
#include <vector>

#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "engines/wordprocessing/filters/WordNoteStories.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdWriter.h"
#include "formats/word/WrdXmlElement.h"

namespace ORX {
namespace SCEngine {

namespace {

// The main story's opaque runs of one data type, in text order.
template <class Data, class Visit> void eachRun(Scribent_DOM& document, ORX_DATATYPE type, Visit visit)
{
    SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        // The type id is compared first, and a run whose data is missing or of another class is
        // passed over silently, so visit can use its reference without a null check.
        const Data* data = run.DataTypeId() == type ? dynamic_cast<const Data*>(run.Data()) : nullptr;
        if (data)
            visit(run, *data);
    }
}

} // namespace

// Builds the table from the references still in the main text: a note whose reference run is gone
// is simply never visited and so drops out, and the rest follow in text order. With no note left,
// an empty table is still written.
void WordDocFilterWriter::WriteNotesTable(Scribent_DOM& document, WrdWriter& writer, NoteTypeEnums type,
                                          const WordNoteStories* notes)
{
    const WordFootnoteData::NoteType wanted =
        type == eEndnote ? WordFootnoteData::eEndnoteNote : WordFootnoteData::eFootnoteNote;
    WrdNoteTable table(type);
    // Footnote, endnote and comment references share one data type id, so the note type has to be
    // compared here as well.
    eachRun<WordFootnoteData>(document, eOpaqueDocNote, [&](const SC_OpaqueRun& run, const WordFootnoteData& data) {
        if (data.Type() != wanted || !data.WrdFootnote())
            return;
        // The position changes go into a clone, which leaves the record kept with the document as
        // it was read.
        WrdNote* note = data.WrdFootnote()->clone();
        note->referenceCP = run.Anchor();
        // The two positions count in different stories. If five characters are typed before a
        // reference at 120, it is written at 125, while textCP moves only as the note story's own
        // text did. Without notes it stays as read.
        if (notes)
            notes->Map(type == eEndnote ? eEndnoteText : eFootnoteText, note->textCP, true);
        table.append(note);
    });
    writer.write(table);
}

void WordDocFilterWriter::WriteAnnotationTable(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                               const WordNoteStories* notes)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdAnnotationTable> read(makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
    source.read(*read);
    // The tags of the comment ranges still in the text, and of those of
    // other stories, which the save keeps as read.
    std::set<int32_t> ranges;
    // The tags have to be complete before the annotations are copied, because each comment's tag
    // is looked up in this set below.
    eachRun<WordAnnotationBookmark>(document, eOpaqueDocAnnotationBookmark,
                                    [&](const SC_OpaqueRun&, const WordAnnotationBookmark& data) {
                                        ranges.insert(data.Tag());
                                    });
    WrdBookmarkTable marks(eAnnotationText);
    source.read(marks);
    for (uint32_t i = 0; i < marks.getNumberOfBookmarks(); ++i)
    {
        // A main text mark in the source proves nothing about the present text, where its range
        // may have been deleted; the runs visited above decide for those.
        if (marks.getBookmark(i)->textType == eMainText)
            continue;
        WordAnnotationBookmark other(marks.getBookmark(i)->clone());
        ranges.insert(other.Tag());
    }

    std::unique_ptr<WrdAnnotationTable> table(makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
    eachRun<WordFootnoteData>(document, eOpaqueDocNote, [&](const SC_OpaqueRun& run, const WordFootnoteData& data) {
        // sourceIndex refers to the table just read from the source, so an index beyond its end is
        // skipped before it is used.
        if (data.Type() != WordFootnoteData::eCommentNote || data.sourceIndex >= read->getNumberOfAnnotations())
            return;
        WrdAnnotation* annotation = read->getAnnotation(data.sourceIndex)->clone();
        annotation->referenceCP = run.Anchor();
        if (notes)
            notes->Map(eAnnotationText, annotation->textCP, true);
        // The reference reaches into the clone, so the assignment below changes the record that is
        // written. A comment with tag 7 keeps it while 7 is in ranges; otherwise it gets -1, no
        // range, and does not point to a bookmark that is gone.
        int32_t& tag = annotation->getDescriptor().bookmarkTag;
        if (tag != -1 && ranges.count(tag) == 0)
            tag = -1;
        table->append(annotation);
    });
    writer.write(*table);
}

// Works the other way round from the annotation table: there a lost range clears a comment's tag,
// here a lost comment removes its range. Without a source no comment counts as deleted, and just
// the ranges held by main text runs are written.
void WordDocFilterWriter::WriteAnnotationBookmarks(Scribent_DOM& document, WrdWriter& writer, WrdReader* source,
                                                   const WordNoteStories* notes)
{
    // The tags of the comments whose references are gone.
    std::set<int32_t> deleted;
    if (source)
    {
        WrdObjectFactory factory;
        std::unique_ptr<WrdAnnotationTable> read(
            makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
        source->read(*read);
        // With three annotations and references left for 0 and 2, kept becomes true, false, true,
        // and the tag of annotation 1 goes into deleted unless it is -1.
        std::vector<bool> kept(read->getNumberOfAnnotations(), false);
        eachRun<WordFootnoteData>(document, eOpaqueDocNote, [&](const SC_OpaqueRun&, const WordFootnoteData& data) {
            if (data.Type() == WordFootnoteData::eCommentNote && data.sourceIndex < kept.size())
                kept[data.sourceIndex] = true;
        });
        for (uint32_t i = 0; i < kept.size(); ++i)
        {
            const int32_t tag = read->getAnnotation(i)->getDescriptor().bookmarkTag;
            if (!kept[i] && tag != -1)
                deleted.insert(tag);
        }
    }
    WrdBookmarkTable table(eAnnotationText);
    eachRun<WordAnnotationBookmark>(document, eOpaqueDocAnnotationBookmark,
                                    [&](const SC_OpaqueRun& run, const WordAnnotationBookmark& data) {
                                        if (!data.GetSchemaBookmark() || deleted.count(data.Tag()))
                                            return;
                                        WrdBookmark* bookmark = data.GetSchemaBookmark()->clone();
                                        bookmark->textType = eMainText;
                                        bookmark->cpFirst = static_cast<int32_t>(run.Anchor());
                                        bookmark->cpLim = static_cast<int32_t>(run.EndPos());
                                        table.insert(bookmark);
                                    });
    if (source)
    {
        WrdBookmarkTable kept(eAnnotationText);
        source->read(kept);
        for (uint32_t i = 0; i < kept.getNumberOfBookmarks(); ++i)
        {
            // Main text ranges were inserted above from their runs; taking them from the source
            // too would double them or bring back deleted ones at old offsets.
            if (kept.getBookmark(i)->textType == eMainText)
                continue;
            std::unique_ptr<WrdBookmark> copy(kept.getBookmark(i)->clone());
            // Tag() is read through a wrapper given its own clone, so copy stays free to be
            // adjusted by MapRange and handed to the table. A range that MapRange refuses is left
            // out; without notes the offsets stay as read.
            if (deleted.count(WordAnnotationBookmark(copy->clone()).Tag()) ||
                (notes && !notes->MapRange(copy->textType, copy->cpFirst, copy->cpLim)))
                continue;
            table.insert(copy.release());
        }
    }
    writer.write(table);
}

// Edits the source's table in place: elements with a main text run get its offsets, those of other
// stories are mapped, and what is left over is removed.
void WordDocFilterWriter::WriteXmlElementTable(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                               const WordNoteStories* notes)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdXmlElementTable> table(makeWrdObject<WrdXmlElementTable>(&factory, eWrdXmlElementTable));
    source.read(*table);
    const uint32_t n = table->elements.m_count;
    std::vector<bool> placed(n, false);
    eachRun<WordXmlElementRange>(document, eOpaqueDocXmlElement,
                                 [&](const SC_OpaqueRun& run, const WordXmlElementRange& data) {
                                     if (data.sourceIndex >= n || table->elements[data.sourceIndex]->textType != eMainText)
                                         return;
                                     WrdXmlElement& element = *table->elements[data.sourceIndex];
                                     element.startCP = run.Anchor();
                                     element.endCP = run.EndPos();
                                     placed[data.sourceIndex] = true;
                                 });
    // Runs backwards so that an erase moves just the entries already handled: with four elements,
    // erasing 2 shifts 3 into its place, while 1 and 0 still match their flags in placed.
    for (uint32_t i = n; i-- > 0;)
    {
        WrdXmlElement& element = *table->elements[i];
        if (placed[i])
            continue;
        // A main text element without a run skips this block and is removed below, as is one whose
        // range cannot be mapped.
        if (element.textType != eMainText)
        {
            int32_t first = static_cast<int32_t>(element.startCP), limit = static_cast<int32_t>(element.endCP);
            if (!notes || notes->MapRange(element.textType, first, limit))
            {
                element.startCP = static_cast<uint32_t>(first);
                element.endCP = static_cast<uint32_t>(limit);
                continue;
            }
        }
        // The element is deleted before the erase, since afterwards the slot at i belongs to the
        // element that followed it.
        delete table->elements[i];
        table->elements.erase(i);
    }
    writer.write(*table);
}

} // namespace SCEngine
} // namespace ORX
