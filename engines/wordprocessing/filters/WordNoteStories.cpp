/*
 * Compares the note and comment references left in the main text with the source's tables and, for
 * a story that lost some, lists the source segments to keep and where each one moves. Init() has
 * to run first, because mapping and writing work from that list. An empty list stands for an
 * unchanged story: Map() then leaves positions alone, while WriteText() and the run writers would
 * write nothing, so those are for stories where Trimmed() is true. Text, runs and fields are cut
 * by the same segments, which keeps their positions in step.
 */
#include "engines/wordprocessing/filters/WordNoteStories.h"

#include <algorithm>
#include <memory>

#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

// Characters per read. WriteText() allocates two bytes for each, the size of a UTF-16 unit, and
// loops, so a note may be longer than this.
const uint32_t kTextPiece = 4096;

// A run object of the source's own kind.
template <class T> T* made(WrdBinaryReader& source, WordObjectEnum kind)
{
    // The cast below is unchecked, so kind must name the class T. The caller owns the result.
    WrdObject* object = source.getObjectFactory()->createObject(kind);
    if (!object)
        throw CsException(1004);
    return static_cast<T*>(object);
}

} // namespace

void WordNoteStories::Init(Scribent_DOM& document, WrdBinaryReader& source)
{
    for (auto& s : m_segments)
        s.clear();
    // The source indices whose references are still in the text, per kind.
    std::vector<uint32_t> kept[3];
    SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        // The data's note type is used as the index into kept, so its values 0, 1 and 2 must stay
        // in the order of the kinds in the loop below.
        const WordFootnoteData* data =
            run.DataTypeId() == eOpaqueDocNote ? dynamic_cast<const WordFootnoteData*>(run.Data()) : nullptr;
        if (data)
            kept[data->Type()].push_back(data->sourceIndex);
    }
    const WrdFileInformationBlock& fib = source.getFib();
    WrdObjectFactory factory;
    for (int kind = 0; kind < 3; ++kind)
    {
        std::vector<uint32_t> starts, ends;
        if (kind < 2)
        {
            std::unique_ptr<WrdNoteTable> notes(makeWrdObject<WrdNoteTable>(&factory, eWrdNoteTable));
            notes->noteType = kind == 0 ? eFootnote : eEndnote;
            source.read(*notes);
            for (uint32_t i = 0; i < notes->getNumberOfNotes(); ++i)
            {
                const WrdNote& note = *notes->getNote(i);
                starts.push_back(note.textCP);
                // A negative length wraps round to an end before the start or past the story, and
                // keep() refuses both.
                ends.push_back(note.textCP + static_cast<uint32_t>(note.textLength));
            }
        }
        else
        {
            std::unique_ptr<WrdAnnotationTable> annotations(
                makeWrdObject<WrdAnnotationTable>(&factory, eWrdAnnotationTable));
            source.read(*annotations);
            for (uint32_t i = 0; i < annotations->getNumberOfAnnotations(); ++i)
            {
                const WrdAnnotation& a = *annotations->getAnnotation(i);
                starts.push_back(a.textCP);
                // A comment's stored length leaves out its last paragraph mark, hence the 1: text
                // at 40 with length 7 ends at 48, where the next comment must start.
                ends.push_back(a.textCP + static_cast<uint32_t>(a.textLength) + 1u);
            }
        }
        std::vector<bool> keptFlags(starts.size(), false);
        // Flags, not a count of references: two references to one note count once, and an index
        // past the table is passed over.
        for (uint32_t i : kept[kind])
            if (i < keptFlags.size())
                keptFlags[i] = true;
        // With nothing lost, or an empty table (0 == 0), the segments stay empty and Trimmed()
        // answers false.
        if (std::count(keptFlags.begin(), keptFlags.end(), true) == static_cast<long>(starts.size()))
            continue;
        const int story = kind == 0 ? eFootnoteText : kind == 1 ? eEndnoteText : eAnnotationText;
        const int32_t length = fib.getNumberOfCharInText(static_cast<TextTypeEnums>(story));
        keep(story, starts, ends, keptFlags, length < 0 ? 0u : static_cast<uint32_t>(length));
    }
}

// Builds the segments of one story. Notes at 0-10, 10-25 and 25-30 in a story of 31, the second
// one gone, give {0,10,0}, {25,30,10} and {30,31,15}: the written story has 16 characters.
void WordNoteStories::keep(int story, const std::vector<uint32_t>& starts, const std::vector<uint32_t>& ends,
                           const std::vector<bool>& kept, uint32_t length)
{
    std::vector<Segment>& out = m_segments[story];
    uint32_t previous = 0, at = 0;
    for (size_t i = 0; i < starts.size(); ++i)
    {
        // Note texts follow one another from the story's start.
        if (starts[i] != previous || ends[i] < starts[i] || ends[i] > length)
            throw CsException(1);
        previous = ends[i];
        // A dropped note moves previous on but not at, which is what closes the gap.
        if (!kept[i] || ends[i] == starts[i])
            continue;
        out.push_back({starts[i], ends[i], at});
        at += ends[i] - starts[i];
    }
    // What follows the last note (the story's closing mark) stays; it also
    // keeps the list non-empty when every note goes.
    out.push_back({previous, length, at});
}

// Segments are half-open, so a position on a kept note's end belongs to the next note unless end
// is set. With the segments of the example at keep(), 27 becomes 12, while 10 fails as a start,
// its note being gone, and maps to 10 as an end.
bool WordNoteStories::Map(int story, uint32_t& cp, bool end) const
{
    if (!Trimmed(story))
        return true;
    for (const Segment& s : m_segments[story])
    {
        if (cp >= s.from && (cp < s.to || (end && cp == s.to)))
        {
            cp = s.at + (cp - s.from);
            return true;
        }
    }
    // The very end of the story.
    const Segment& last = m_segments[story].back();
    // The position after the closing mark lies in no half-open segment, yet it is valid with or
    // without end: 31 becomes 16 in the same example.
    if (cp == last.to)
    {
        cp = last.at + (last.to - last.from);
        return true;
    }
    return false;
}

bool WordNoteStories::MapRange(int story, int32_t& first, int32_t& limit) const
{
    if (!Trimmed(story))
        return true;
    if (first < 0 || limit < first)
        return false;
    uint32_t a = static_cast<uint32_t>(first), b = static_cast<uint32_t>(limit);
    // The second try takes a start that sits on a kept note's end when the next note is gone, as
    // an empty range there has. A failed Map() leaves a unchanged, so trying again is sound.
    if (!Map(story, a) && !Map(story, a, true))
        return false;
    if (!Map(story, b, true) || b < a)
        return false;
    // Written back after both ends have mapped, so a false result leaves the caller's range as it
    // was.
    first = static_cast<int32_t>(a);
    limit = static_cast<int32_t>(b);
    return true;
}

uint32_t WordNoteStories::WriteText(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const
{
    const TextTypeEnums type = static_cast<TextTypeEnums>(story);
    WrdText in(type, 0, 0);
    in.text.allocBuffer(2 * kTextPiece, true);
    std::vector<unsigned short> units;
    uint32_t written = 0;
    for (const Segment& s : m_segments[story])
    {
        uint32_t cp = s.from;
        while (cp < s.to)
        {
            // The tag carries the story position to read from.
            in.text.m_tag = static_cast<int32_t>(cp);
            in.text.m_length = 0;
            source.read(in);
            uint32_t n = in.text.m_length;
            // A read that brings nothing would loop for ever, so a story shorter than its segments
            // say ends the save here.
            if (n == 0)
                throw CsException(1);
            // A read may run on into a note that is left out; the rest of the piece is discarded
            // and the next segment reads from its own start.
            if (n > s.to - cp)
                n = s.to - cp;
            if (in.text.m_encoding != CharacterEncoding_utf16)
                in.text.convert(CharacterEncoding_utf16);
            const unsigned short* read = reinterpret_cast<const unsigned short*>(in.text.m_pBuffer);
            units.assign(read, read + n);
            WrdText out(type, written, n);
            out.text.setBuffer(units.data(), n, CharacterEncoding_utf16);
            out.text.m_tag = static_cast<int32_t>(written);
            out.text.m_length = n;
            writer.write(out);
            written += n;
            cp += n;
        }
    }
    return written;
}

namespace {

// Each source run of the story cut to the kept segments, at its new place.
template <class Run, class Segments>
void copyRuns(const Segments& segments, Run& run, int story, WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    run.textType = static_cast<TextTypeEnums>(story);
    const uint32_t end = segments.empty() ? 0 : segments.back().to;
    uint32_t cp = 0;
    // The step count ends the loop even if the reader keeps returning a run that does not carry cp
    // forward.
    for (uint32_t step = 0; cp < end && step <= end; ++step)
    {
        run.cp = cp;
        source.read(run);
        if (run.length == 0)
            break;
        // Taken before the inner loop, which reuses run for its output and overwrites both values.
        const uint32_t from = run.cp, to = run.cp + run.length;
        if (to <= from)
            break;
        for (const auto& s : segments)
        {
            // One source run may cover several segments and is written once for each. In the
            // example at keep(), a run over 5-28 becomes 5 characters at 5 and 3 characters at 10.
            const uint32_t a = std::max(from, s.from), b = std::min(to, s.to);
            if (a >= b)
                continue;
            run.cp = s.at + (a - s.from);
            run.length = b - a;
            writer.write(run);
        }
        cp = to;
    }
}

} // namespace

void WordNoteStories::WriteCharacterRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const
{
    std::unique_ptr<WrdCharacterTextRun> run(made<WrdCharacterTextRun>(source, eWrdCharacterTextRun));
    copyRuns(m_segments[story], *run, story, source, writer);
}

void WordNoteStories::WriteParagraphRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const
{
    std::unique_ptr<WrdParagraphTextRun> run(made<WrdParagraphTextRun>(source, eWrdParagraphTextRun));
    copyRuns(m_segments[story], *run, story, source, writer);
}

void WordNoteStories::WriteFields(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const
{
    WrdFieldPositionTable read(static_cast<TextTypeEnums>(story));
    source.read(read);
    WrdFieldPositionTable table(static_cast<TextTypeEnums>(story));
    for (uint32_t i = 0; i < read.getNumberOfFieldPositions(); ++i)
    {
        const WrdFieldPosition* position = read.getFieldPosition(i);
        if (position->cp < 0)
            continue;
        uint32_t cp = static_cast<uint32_t>(position->cp);
        // Field marks inside a dropped note go with its text; the others keep their order, since
        // Map() never reorders positions.
        if (!Map(story, cp))
            continue;
        WrdFieldPosition* copy = position->clone();
        copy->cp = static_cast<int32_t>(cp);
        table.append(copy);
    }
    writer.write(table);
}

} // namespace SCEngine
} // namespace ORX
