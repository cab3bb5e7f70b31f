// The protection ranges and a master document's subdocuments of a .doc: each
// range of the main text or of the headers story becomes an opaque run that
// moves with the text of its story, so that the save writes the records at
// the characters they marked. A range whose text is all deleted loses its
// run and is left out of the save. Positions in the other stories keep their
// place in their own story, which moves with the stories before it.
#include <algorithm>
#include <memory>
#include <vector>

#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/filters/WordDocFilterWriter.h"
#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "engines/wordprocessing/filters/WordNoteStories.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "formats/word/WrdWriter.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

// A table that cannot be read is not followed: the document still opens,
// and its save refuses the file as it did before (the record is read again
// there).
template <class Table> bool readTable(WrdReader& reader, Table& table)
{
    try
    {
        reader.read(table);
        return true;
    }
    catch (const CsException&)
    {
        return false;
    }
}

void insertRange(SC_Story& story, ORX_DATATYPE type, uint32_t index, uint32_t first, uint32_t limit)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(type));
    run->SetTextOffsets2(first, limit - first);
    run->SetData(new WordRecordRange(index));
    story.OpaqueList().InsertRun(run);
}

// The end of subdocument i: the next position, the table's last after the
// last entry.
int32_t subdocumentEnd(const WrdWorkBookTable& table, uint32_t i)
{
    return i + 1 < table.getNumberOfWorkBooks() ? table.getCP(i + 1) : table.lastCP;
}

// The current range of each source entry whose run of the type is still in
// the story; entries without a run keep [-1, -1].
std::vector<std::pair<int64_t, int64_t>> runRanges(Scribent_DOM& document, Story_t story, ORX_DATATYPE type,
                                                   uint32_t count)
{
    std::vector<std::pair<int64_t, int64_t>> ranges(count, std::make_pair(-1, -1));
    SC_OpaqueRunList& list = document.GetStory(story).OpaqueList();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const WordRecordRange* data =
            run.DataTypeId() == type ? dynamic_cast<const WordRecordRange*>(run.Data()) : nullptr;
        if (data && data->sourceIndex < count)
            ranges[data->sourceIndex] = std::make_pair(run.Anchor(), run.EndPos());
    }
    return ranges;
}

// Moves a source CP at or past the end of the main text to the saved file:
// the main text's end stays its end; inside another story the CP keeps its
// offset there (moved as a trimmed note story moves it, clipped to a story
// that got shorter); past every story it keeps its distance from their end.
// An end between two stories closes the first. False for a CP in text left
// out.
bool mapOutsideMain(int64_t cp, bool end, const WrdFileInformationBlock& read, const WrdFileInformationBlock& written,
                    const WordNoteStories* notes, int32_t& out)
{
    for (int pass = end ? 0 : 1; pass < 2; ++pass)
    {
        for (int s = pass == 0 ? 0 : 1; s < 8; ++s)
        {
            const TextTypeEnums type = static_cast<TextTypeEnums>(s);
            const int64_t from = read.getCPOffsetOfText(type), count = read.getNumberOfCharInText(type);
            const bool inside = pass == 0 ? cp > from && cp <= from + count : cp >= from && cp < from + count;
            if (count <= 0 || !inside || (s == 0 && cp != from + count))
                continue;
            uint32_t local = static_cast<uint32_t>(cp - from);
            if (s != 0 && notes && !notes->Map(s, local, pass == 0))
                return false;
            const int64_t length = std::max<int64_t>(written.getNumberOfCharInText(type), 0);
            const int64_t offset = s == 0 ? length : std::min<int64_t>(local, length);
            out = static_cast<int32_t>(written.getCPOffsetOfText(type) + offset);
            return true;
        }
    }
    // Past the stories: the closing position of a table.
    const int64_t moved = cp - read.getNumberOfCharInText() + written.getNumberOfCharInText();
    out = static_cast<int32_t>(std::max<int64_t>(moved, 0));
    return true;
}

// The source's headers story, [first, limit) in document CPs, when the
// document follows its ranges: it keeps the story's header positions (and
// so writes the story itself). Empty otherwise.
struct HeaderSpan
{
    int64_t first = 0, limit = 0;
    bool holds(int64_t cp) const { return cp >= first && cp < limit; }
};

HeaderSpan headerSpan(Scribent_DOM& document, const WrdFileInformationBlock& read)
{
    HeaderSpan span;
    const int64_t count = read.getNumberOfCharInText(eHeaderText);
    if (document.HeadersAndFootersStory().PositionTable().cps.m_count == 0 || count <= 0)
        return span;
    span.first = read.getCPOffsetOfText(eHeaderText);
    span.limit = span.first + count;
    return span;
}

// Where an entry that starts in the headers story is now, in the CPs of the
// file written: its run's range, the end moved as a position outside the
// main text when it lay past the story. False when its run is gone.
bool mapInHeaders(const std::pair<int64_t, int64_t>& run, int64_t endCP, const HeaderSpan& span,
                  const WrdFileInformationBlock& read, const WrdFileInformationBlock& written,
                  const WordNoteStories* notes, int32_t& first, int32_t& limit)
{
    if (run.first < 0)
        return false;
    const int64_t base = written.getCPOffsetOfText(eHeaderText);
    first = static_cast<int32_t>(base + run.first);
    if (endCP <= span.limit)
        limit = static_cast<int32_t>(base + run.second);
    else if (!mapOutsideMain(endCP, true, read, written, notes, limit))
        return false;
    return true;
}

} // namespace

void WordDocFilterReader::readHeaderRanges(Scribent_DOM& document, WrdReader& reader)
{
    WrdBinaryReader* binary = dynamic_cast<WrdBinaryReader*>(&reader);
    if (!binary)
        return;
    const HeaderSpan span = headerSpan(document, binary->getFib());
    if (span.limit == span.first)
        return;
    SC_Story& story = document.GetStory(1);
    const int64_t n = story.GetDocText().GetNumChars();
    if (n != span.limit - span.first)
        return;
    const auto local = [&](int64_t cp) { return static_cast<uint32_t>(std::min(cp, span.limit) - span.first); };
    WrdObjectFactory factory;
    std::unique_ptr<WrdUserRestrictionTable> ranges(
        makeWrdObject<WrdUserRestrictionTable>(&factory, eWrdUserRestrictionTable));
    if (readTable(reader, *ranges))
        for (uint32_t i = 0; i < ranges->getNumberOfUserRestrictions(); ++i)
        {
            const WrdUserRestriction& r = *ranges->getUserRestriction(i);
            if (r.endCP >= r.startCP && span.holds(r.startCP))
                insertRange(story, eOpaqueDocProtectionRange, i, local(r.startCP), local(r.endCP));
        }
    std::unique_ptr<WrdWorkBookTable> books(makeWrdObject<WrdWorkBookTable>(&factory, eWrdWorkBookTable));
    if (readTable(reader, *books))
        for (uint32_t i = 0; i < books->getNumberOfWorkBooks(); ++i)
        {
            const int32_t first = books->getCP(i), limit = subdocumentEnd(*books, i);
            if (limit >= first && span.holds(first))
                insertRange(story, eOpaqueDocSubdocument, i, local(first), local(limit));
        }
}

void WordDocFilterReader::ReadProtectionRanges(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    const uint32_t n = story.GetDocText().GetNumChars();
    WrdObjectFactory factory;
    std::unique_ptr<WrdUserRestrictionTable> table(
        makeWrdObject<WrdUserRestrictionTable>(&factory, eWrdUserRestrictionTable));
    if (!readTable(reader, *table))
        return;
    for (uint32_t i = 0; i < table->getNumberOfUserRestrictions(); ++i)
    {
        const WrdUserRestriction& r = *table->getUserRestriction(i);
        // A range that starts in the main text follows it; its end follows
        // it too when it lies there.
        if (r.startCP < 0 || r.endCP < r.startCP || static_cast<uint32_t>(r.startCP) >= n)
            continue;
        insertRange(story, eOpaqueDocProtectionRange, i, static_cast<uint32_t>(r.startCP),
                    std::min(static_cast<uint32_t>(r.endCP), n));
    }
}

void WordDocFilterReader::ReadSubdocuments(Scribent_DOM& document, WrdReader& reader)
{
    SC_Story& story = document.MainTextStory();
    const uint32_t n = story.GetDocText().GetNumChars();
    WrdObjectFactory factory;
    std::unique_ptr<WrdWorkBookTable> table(makeWrdObject<WrdWorkBookTable>(&factory, eWrdWorkBookTable));
    if (!readTable(reader, *table))
        return;
    for (uint32_t i = 0; i < table->getNumberOfWorkBooks(); ++i)
    {
        const int32_t first = table->getCP(i), limit = subdocumentEnd(*table, i);
        if (first < 0 || limit < first || static_cast<uint32_t>(first) >= n)
            continue;
        insertRange(story, eOpaqueDocSubdocument, i, static_cast<uint32_t>(first),
                    std::min(static_cast<uint32_t>(limit), n));
    }
}

void WordDocFilterWriter::WriteProtectionRanges(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                                const WrdFileInformationBlock& read,
                                                const WrdFileInformationBlock& written,
                                                const WordNoteStories* notes)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdUserRestrictionTable> table(
        makeWrdObject<WrdUserRestrictionTable>(&factory, eWrdUserRestrictionTable));
    source.read(*table);
    const uint32_t count = table->getNumberOfUserRestrictions();
    if (count == 0)
        return;
    const int64_t main = read.getNumberOfCharInText(eMainText);
    const std::vector<std::pair<int64_t, int64_t>> runs = runRanges(document, 0, eOpaqueDocProtectionRange, count);
    const HeaderSpan headers = headerSpan(document, read);
    const std::vector<std::pair<int64_t, int64_t>> headerRuns =
        runRanges(document, 1, eOpaqueDocProtectionRange, count);
    std::unique_ptr<WrdUserRestrictionTable> saved(
        makeWrdObject<WrdUserRestrictionTable>(&factory, eWrdUserRestrictionTable));
    int32_t highest = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<WrdUserRestriction> r(table->getUserRestriction(i)->clone());
        const bool inMain = r->startCP >= 0 && r->endCP >= r->startCP && r->startCP < main;
        if (inMain)
        {
            if (runs[i].first < 0)
                continue;
            r->startCP = static_cast<int32_t>(runs[i].first);
            if (r->endCP <= main)
                r->endCP = static_cast<int32_t>(runs[i].second);
            else if (!mapOutsideMain(r->endCP, true, read, written, notes, r->endCP))
                continue;
        }
        else if (r->endCP >= r->startCP && headers.holds(r->startCP))
        {
            if (!mapInHeaders(headerRuns[i], r->endCP, headers, read, written, notes, r->startCP, r->endCP))
                continue;
        }
        else if (r->startCP >= main && r->endCP >= r->startCP)
        {
            int32_t first = 0, limit = 0;
            if (!mapOutsideMain(r->startCP, false, read, written, notes, first) ||
                !mapOutsideMain(r->endCP, true, read, written, notes, limit) || limit < first)
                continue;
            r->startCP = first;
            r->endCP = limit;
        }
        highest = std::max(highest, r->endCP);
        saved->append(r.release());
    }
    if (saved->getNumberOfUserRestrictions() == 0)
        return;
    // The closing position keeps its place past the text and stays behind
    // every range.
    int32_t last = table->lastCP;
    if (last >= main)
        mapOutsideMain(last, true, read, written, notes, last);
    saved->lastCP = std::max(last, highest);
    writer.write(*saved);
}

void WordDocFilterWriter::WriteSubdocuments(Scribent_DOM& document, WrdWriter& writer, WrdReader& source,
                                            const WrdFileInformationBlock& read,
                                            const WrdFileInformationBlock& written, const WordNoteStories* notes)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdWorkBookTable> table(makeWrdObject<WrdWorkBookTable>(&factory, eWrdWorkBookTable));
    source.read(*table);
    const uint32_t count = table->getNumberOfWorkBooks();
    if (count == 0)
        return;
    const int64_t main = read.getNumberOfCharInText(eMainText);
    const std::vector<std::pair<int64_t, int64_t>> runs = runRanges(document, 0, eOpaqueDocSubdocument, count);
    const HeaderSpan headers = headerSpan(document, read);
    const std::vector<std::pair<int64_t, int64_t>> headerRuns = runRanges(document, 1, eOpaqueDocSubdocument, count);
    std::unique_ptr<WrdWorkBookTable> saved(makeWrdObject<WrdWorkBookTable>(&factory, eWrdWorkBookTable));
    int32_t highest = 0;
    int64_t lastEnd = -1; // the end of the last entry kept by its run
    bool lastInHeaders = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t first = table->getCP(i), limit = subdocumentEnd(*table, i);
        int32_t cp = first;
        lastInHeaders = false;
        if (first >= 0 && limit >= first && first < main)
        {
            if (runs[i].first < 0)
                continue;
            cp = static_cast<int32_t>(runs[i].first);
            lastEnd = runs[i].second;
        }
        else if (limit >= first && headers.holds(first))
        {
            int32_t end = 0;
            if (!mapInHeaders(headerRuns[i], limit, headers, read, written, notes, cp, end))
                continue;
            lastEnd = end;
            lastInHeaders = true;
        }
        else
        {
            lastEnd = -1;
            if (first >= main && !mapOutsideMain(first, false, read, written, notes, cp))
                continue;
        }
        highest = std::max(highest, cp);
        saved->setCP(saved->getNumberOfWorkBooks(), cp);
        saved->append(table->getWorkBook(i)->clone());
    }
    if (saved->getNumberOfWorkBooks() == 0)
        return;
    // The last position closes the last entry kept: where its run ends when
    // it followed the main text, else moved as a position outside it.
    int32_t last = table->lastCP;
    if (lastEnd >= 0 && (lastInHeaders ? last > headers.first && last <= headers.limit : last <= main))
        last = static_cast<int32_t>(lastEnd);
    else if (last >= main)
        mapOutsideMain(last, true, read, written, notes, last);
    saved->lastCP = std::max(last, highest);
    writer.write(*saved);
}

} // namespace SCEngine
} // namespace ORX
