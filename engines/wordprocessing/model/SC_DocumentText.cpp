/*
 * Stores a story's text as a list of bounded chunks and turns story offsets into a chunk plus an
 * index within it. Reads, searches and edits start from findChunk, which adds up chunk fills from
 * the front or, for const callers, from a remembered place. Insertion first shifts units towards
 * later chunks to make room, then writes piece by piece; removal shrinks chunks in place. Each
 * edit takes a new revision, which is what makes the remembered place of earlier look-ups
 * unusable. CharIterator walks the same chunks unit by unit, skipping empty ones.
 */
#include "engines/wordprocessing/model/SC_DocumentText.h"

#include <algorithm>
#include <atomic>

#include "engines/wordprocessing/model/SC_TextUtils.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

namespace {
const int32_t kOutOfRange = 1005;
// Find compares in windows of this many units copied onto the stack.
const uint32_t kFindWindow = 1024;

// A linear scan of the set for each unit tested, so the cost of the searches below grows with the
// size of the set.
bool inSet(const CsString& set, unsigned short c)
{
    for (uint32_t i = 0; i < set.m_ulCount; ++i)
        if (set.m_pBuffer[i] == c)
            return true;
    return false;
}

// Revisions come from one counter for all texts, so that a text made where
// another one was freed does not repeat its revision.
uint64_t nextRevision()
{
    static std::atomic<uint64_t> counter(0);
    // The increment comes first, so the lowest revision given out is 1 and the 0 of an unused
    // look-up cursor matches no text.
    return ++counter;
}
} // namespace

SC_DocumentText::SC_DocumentText() : m_numChars(0), m_revision(nextRevision())
{
}

SC_DocumentText::~SC_DocumentText()
{
}

// The look-up for editing methods. It walks from the first chunk and neither reads nor stores the
// cursor of the const overload, so no half-finished edit is ever remembered. An empty chunk adds 0
// and cannot satisfy the test. With fills of 32768, 0 and 100, offset 32770 gives the third chunk
// and start 32768, so index 2. When no chunk holds the offset, start is the sum of all fills.
SC_DocumentText::ChunkList::iterator SC_DocumentText::findChunk(uint32_t offset, uint32_t& start)
{
    uint32_t chunkStart = 0;
    for (ChunkList::iterator it = m_chunks.begin(); it != m_chunks.end(); ++it)
    {
        const uint32_t used = (*it)->CharsInBuffer();
        if (offset < chunkStart + used)
        {
            start = chunkStart;
            return it;
        }
        chunkStart += used;
    }
    start = chunkStart;
    return m_chunks.end();
}

SC_DocumentText::ChunkList::const_iterator SC_DocumentText::findChunk(uint32_t offset, uint32_t& start) const
{
    // Readers mostly go forward through the text (a save asks for every
    // run's text in turn): the walk starts at the chunk of this thread's
    // last look-up when it was into this text at its present revision and
    // not past the offset. Revisions are unique among all texts, and
    // every change makes a new one, so a cursor never outlives its chunks.
    struct Cursor
    {
        const SC_DocumentText* text = nullptr;
        uint64_t revision = 0;
        ChunkList::const_iterator chunk;
        uint32_t start = 0;
    };
    // One cursor per thread, shared by all texts: reading two texts in turn replaces it each time,
    // and those look-ups begin at the front again.
    static thread_local Cursor cursor;
    ChunkList::const_iterator it = m_chunks.begin();
    uint32_t chunkStart = 0;
    if (cursor.text == this && cursor.revision == m_revision && cursor.start <= offset)
    {
        it = cursor.chunk;
        chunkStart = cursor.start;
    }
    for (; it != m_chunks.end(); ++it)
    {
        const uint32_t used = (*it)->CharsInBuffer();
        if (offset < chunkStart + used)
        {
            start = chunkStart;
            // Stored only on success, so a look-up past the end leaves the earlier cursor as it
            // was.
            cursor.text = this;
            cursor.revision = m_revision;
            cursor.chunk = it;
            cursor.start = chunkStart;
            return it;
        }
        chunkStart += used;
    }
    start = chunkStart;
    return m_chunks.end();
}

SC_DocumentText::ChunkList::iterator SC_DocumentText::appendChunk()
{
    // The new chunk borrows m_scratch, a member of this object, so chunks depend on the text
    // staying where it is; copying is deleted in the header.
    m_chunks.push_back(ORX::Smart_ptr<SC_TextBuffer>(new SC_TextBuffer(kChunkCapacity, m_scratch)));
    ChunkList::iterator last = m_chunks.end();
    return --last;
}

// Only the last chunk in the list is considered. Gaps left in earlier chunks by removals are not
// filled from here, since appended text must follow everything else.
SC_DocumentText::ChunkList::iterator SC_DocumentText::lastChunk()
{
    if (m_chunks.size() != 0)
    {
        ChunkList::iterator last = m_chunks.end();
        --last;
        if (!(*last)->IsFull())
            return last;
    }
    return appendChunk();
}

unsigned short SC_DocumentText::GetChar(uint32_t offset) const
{
    uint32_t start = 0;
    ChunkList::const_iterator it = findChunk(offset, start);
    if (it == m_chunks.end())
        throw CsException(kOutOfRange);
    return (*it)->GetChar(offset - start);
}

// The length and chunk layout stay the same, but the revision still changes because readers may
// have derived data from the old unit.
unsigned short SC_DocumentText::ReplaceChar(uint32_t offset, unsigned short c)
{
    uint32_t start = 0;
    ChunkList::iterator it = findChunk(offset, start);
    if (it == m_chunks.end())
        throw CsException(kOutOfRange);
    const unsigned short old = (*it)->GetChar(offset - start);
    (*it)->SetChar(offset - start, c);
    m_revision = nextRevision();
    return old;
}

// At or past the end, ptr is left untouched, so callers must test the returned count before using
// it.
uint32_t SC_DocumentText::GetTextPtr(uint32_t offset, const unsigned short*& ptr) const
{
    uint32_t start = 0;
    ChunkList::const_iterator it = findChunk(offset, start);
    if (it == m_chunks.end())
        return 0;
    return (*it)->GetTextPtr(offset - start, ptr);
}

uint32_t SC_DocumentText::CopyText(uint32_t offset, unsigned short* destination, uint32_t n) const
{
    uint32_t start = 0;
    ChunkList::const_iterator it = findChunk(offset, start);
    uint32_t copied = 0;
    // Only the first chunk is read from an inner index; the following ones are read from 0. When
    // the offset is past the end the loop does not run and the result is 0.
    uint32_t index = offset - start;
    for (; it != m_chunks.end() && copied < n; ++it)
    {
        copied += (*it)->CopyText(index, destination + copied, n - copied);
        index = 0;
    }
    return copied;
}

void SC_DocumentText::AppendText(const unsigned short* source, uint32_t n)
{
    m_revision = nextRevision();
    while (n > 0)
    {
        // lastChunk() never returns a full chunk, so each pass places at least one unit and the
        // loop ends.
        const uint32_t appended = (*lastChunk())->AppendText(source, n);
        m_numChars += appended;
        source += appended;
        n -= appended;
    }
}

void SC_DocumentText::InsertText(const CsString& text, uint32_t offset)
{
    InsertText(text.m_pBuffer, text.m_ulCount, offset);
}

void SC_DocumentText::InsertText(const unsigned short* source, uint32_t n, uint32_t offset)
{
    // The second test keeps the total within 32 bits; written as a subtraction, it cannot overflow
    // itself. Offset m_numChars is allowed and means appending.
    if (offset > m_numChars || n > 0xFFFFFFFFu - m_numChars)
        throw CsException(kOutOfRange);
    // Taken before the first piece is written, so cursors stored by earlier const look-ups no
    // longer match while chunks are changing.
    m_revision = nextRevision();
    uint32_t inserted = 0;
    while (inserted < n)
    {
        // The chunk is looked up again for each piece, because makeRoom may have moved units
        // between chunks and the next position may lie in another one.
        const uint32_t at = offset + inserted;
        uint32_t start = 0;
        ChunkList::iterator chunk = findChunk(at, start);
        if (chunk == m_chunks.end())
        {
            // The position is the end of the text, which no chunk holds. The last chunk's start is
            // the length less its fill, which for an empty chunk is the length itself.
            chunk = lastChunk();
            start = m_numChars - (*chunk)->CharsInBuffer();
        }
        // A piece never reaches past the chunk's capacity measured from the
        // insertion point, so the units the chunk gives away lie after it.
        const uint32_t room = kChunkCapacity - (at - start);
        // For an insertion at index 32760 of a chunk, room is 8: at most 8 units go in here, and
        // the rest goes to positions from the next chunk's start onwards.
        const uint32_t piece = std::min(n - inserted, room);
        makeRoom(chunk, piece);
        (*chunk)->InsertText(source + inserted, piece, at - start);
        m_numChars += piece;
        inserted += piece;
    }
}

// Works in two passes: forward to find where the shifted units can end up, then backward to shift
// them. Example: chunk A is full, B has 4 units left, C has 100, and n is 10. Going forward, A
// leaves need at 10, B lowers it to 6, and C can hold 6. Going back, C takes 6 from B, which then
// has 10 left and takes 10 from A, leaving A the room asked for.
void SC_DocumentText::makeRoom(ChunkList::iterator at, uint32_t n)
{
    if ((*at)->CanHold(n))
        return;
    // Walk forward to the first chunk that can take what its predecessors
    // cannot, appending one when the list ends.
    uint32_t need = n;
    ChunkList::iterator stop = at;
    for (;;)
    {
        if ((*stop)->CanHold(need))
            break;
        need -= (*stop)->NumCharsLeft();
        ++stop;
        // A new chunk is empty and need is at most n, which InsertText keeps within one chunk's
        // capacity, so one appended chunk ends the walk.
        if (stop == m_chunks.end())
            stop = appendChunk();
    }
    // Walk back: the stopping chunk takes `need` units from its predecessor,
    // and each earlier chunk fills itself from its own predecessor.
    uint32_t take = need;
    while (stop != at)
    {
        ChunkList::iterator before = stop;
        --before;
        (*stop)->StealChars(**before, take);
        // Read after the chunk has given units away, so it counts both its earlier free space and
        // what was just freed.
        take = (*before)->NumCharsLeft();
        stop = before;
    }
}

void SC_DocumentText::RemoveText(uint32_t offset, uint32_t n)
{
    if (offset > m_numChars || n > m_numChars - offset)
        throw CsException(kOutOfRange);
    m_revision = nextRevision();
    uint32_t removed = 0;
    while (removed < n)
    {
        uint32_t start = 0;
        // The same offset is looked up on every pass, because the units after a removed piece
        // slide down to it. A chunk emptied this way stays in the list and is skipped by the
        // look-up.
        ChunkList::iterator chunk = findChunk(offset, start);
        if (chunk == m_chunks.end())
            throw CsException(kOutOfRange);
        removed += (*chunk)->RemoveText(offset - start, n - removed);
    }
    m_numChars -= n;
}

int32_t SC_DocumentText::Find(const CsString& text, uint32_t offset) const
{
    const uint32_t length = text.m_ulCount;
    // The order matters: offset is known to be below m_numChars before the subtraction, so the
    // difference cannot wrap.
    if (length == 0 || offset >= m_numChars || length > m_numChars - offset)
        return -1;
    const unsigned short* pattern = text.m_pBuffer;
    if (length >= kFindWindow)
    {
        // Longer than a window: compare straight across chunks.
        for (uint32_t at = offset; at <= m_numChars - length; ++at)
        {
            CharIterator it(*this, at);
            uint32_t i = 0;
            for (; i < length && **it == pattern[i]; ++i)
                ++it;
            if (i == length)
                return static_cast<int32_t>(at);
        }
        return -1;
    }
    unsigned short window[kFindWindow];
    for (;;)
    {
        const uint32_t got = CopyText(offset, window, kFindWindow);
        // A match must lie wholly inside the window. With a length of 5 and 1024 units copied,
        // starts 0 to 1019 are tried and the next window begins 1019 further on, so a match across
        // the window's edge is still found.
        for (uint32_t p = 0; p + length <= got; ++p)
            if (std::equal(pattern, pattern + length, window + p))
                return static_cast<int32_t>(offset + p);
        if (offset + got >= m_numChars)
            return -1;
        // Consecutive windows overlap by the string's length.
        offset += std::max<uint32_t>(1, got - length);
    }
}

uint32_t SC_DocumentText::findCharBefore(uint32_t offset, const CsString& set) const
{
    // Zero is also the number of characters here, so an empty text gives the usual no-match
    // result.
    if (m_numChars == 0)
        return 0;
    if (offset >= m_numChars)
        offset = m_numChars - 1;
    uint32_t start = 0;
    ChunkList::const_iterator chunk = findChunk(offset, start);
    uint32_t index = offset - start;
    for (;;)
    {
        const unsigned short* units = nullptr;
        (*chunk)->GetTextPtr(0, units);
        // Counts down from index to 0 inclusive; the test comes before the decrement, so the
        // unsigned counter does not wrap inside the body.
        for (uint32_t i = index + 1; i-- > 0;)
            if (inSet(set, units[i]))
                return start + i;
        // Back to the previous chunk holding text.
        do
        {
            if (chunk == m_chunks.begin())
                return m_numChars;
            --chunk;
        } while ((*chunk)->CharsInBuffer() == 0);
        // Empty chunks passed over on the way back hold nothing, so subtracting this chunk's fill
        // alone gives its start.
        start -= (*chunk)->CharsInBuffer();
        index = (*chunk)->CharsInBuffer() - 1;
    }
}

uint32_t SC_DocumentText::findCharAfter(uint32_t offset, const CsString& set) const
{
    uint32_t start = 0;
    ChunkList::const_iterator chunk = findChunk(offset, start);
    uint32_t index = offset - start;
    for (; chunk != m_chunks.end(); ++chunk)
    {
        const unsigned short* units = nullptr;
        const uint32_t used = (*chunk)->GetTextPtr(index, units);
        for (uint32_t i = 0; i < used; ++i)
            if (inSet(set, units[i]))
                return start + index + i;
        // Adds the whole fill, not just the units scanned, because start is the chunk's own start
        // even when the scan began at index.
        start += (*chunk)->CharsInBuffer();
        index = 0;
    }
    return m_numChars;
}

// The end is the first delimiter at or after offset, and the start is one past the last delimiter
// before it. In "ab cd", offset 4 gives 3 to 5. Offset 2, on the space, gives 0 to 2, the word it
// ends. Without alwaysWord, an offset at either edge of the word gives a caret instead.
SC_CursorRange SC_DocumentText::doWordFromCharPos(uint32_t offset, bool alwaysWord, bool keepApostrophes,
                                                  bool withTrailingSpaces) const
{
    CsString set;
    set.append(SC_TextUtils::Whitespace());
    set.append(SC_TextUtils::Punctuation());
    set.append(SC_TextUtils::Object());
    if (keepApostrophes)
    {
        const uint32_t apostrophe = find(set, 0x0027, 0);
        if (apostrophe != CsStringNotFound)
            replace(set, apostrophe, apostrophe, CsString());
    }
    uint32_t end = findCharAfter(offset, set);
    uint32_t start = 0;
    if (offset != 0)
    {
        const uint32_t d = findCharBefore(offset - 1, set);
        // When there is no delimiter before offset, d is the number of characters, which is never
        // below end, so the word starts at 0.
        start = d < end ? d + 1 : 0;
    }
    if (!alwaysWord && (offset == end || offset == start))
        return SC_CursorRange(offset, offset);
    if (withTrailingSpaces)
        while (end < m_numChars && GetChar(end) == 0x0020)
            ++end;
    return SC_CursorRange(start, end);
}

// Takes the word even when offset is at its edge, does not let an apostrophe end it, and leaves
// trailing spaces out.
SC_CursorRange SC_DocumentText::WordFromCharPosForFormatting(uint32_t offset) const
{
    return doWordFromCharPos(offset, true, true, false);
}

void SC_DocumentText::Clear()
{
    m_revision = nextRevision();
    m_chunks.clear();
    m_numChars = 0;
}

SC_DocumentText::CharIterator::CharIterator(const SC_DocumentText& text, uint32_t offset)
    : m_text(&text), m_chunk(text.m_chunks.end()), m_index(0), m_position(offset)
{
    const uint32_t count = text.m_numChars;
    if (count == 0)
        return;
    if (offset >= count)
    {
        // The end, one past the last unit of the last chunk holding text:
        // found from the back, so that a loop testing against CharEnd()
        // does not walk the chunks at every step.
        for (ChunkList::const_iterator it = text.m_chunks.end(); it != text.m_chunks.begin();)
            if ((*--it)->CharsInBuffer() != 0)
            {
                m_chunk = it;
                m_index = (*it)->CharsInBuffer();
                return;
            }
        return;
    }
    uint32_t start = 0;
    m_chunk = text.findChunk(offset, start);
    m_index = offset - start;
}

// After the last unit the chunk is kept and the index goes one past its fill, so that operator--
// can step back from the end.
SC_DocumentText::CharIterator& SC_DocumentText::CharIterator::operator++()
{
    ++m_position;
    ++m_index;
    if (m_chunk != m_text->m_chunks.end() && m_index >= (*m_chunk)->CharsInBuffer())
    {
        // On to the next chunk holding text; past the last one the position
        // stays one past its last unit.
        ChunkList::const_iterator next = m_chunk;
        for (++next; next != m_text->m_chunks.end(); ++next)
            if ((*next)->CharsInBuffer() != 0)
            {
                m_chunk = next;
                m_index = 0;
                break;
            }
    }
    return *this;
}

SC_DocumentText::CharIterator& SC_DocumentText::CharIterator::operator--()
{
    --m_position;
    if (m_index > 0)
    {
        --m_index;
        return *this;
    }
    ChunkList::const_iterator before = m_chunk;
    while (before != m_text->m_chunks.begin())
    {
        --before;
        if ((*before)->CharsInBuffer() != 0)
        {
            m_chunk = before;
            m_index = (*before)->CharsInBuffer() - 1;
            break;
        }
    }
    return *this;
}

// Throws at the end position: an empty text has no chunk to point to, and otherwise a count of 0
// from the chunk means that no unit stands there.
const unsigned short* SC_DocumentText::CharIterator::operator*() const
{
    if (m_chunk == m_text->m_chunks.end())
        throw CsException(kOutOfRange);
    const unsigned short* units = nullptr;
    if ((*m_chunk)->GetTextPtr(m_index, units) == 0)
        throw CsException(kOutOfRange);
    return units;
}

} // namespace SCEngine
} // namespace ORX
