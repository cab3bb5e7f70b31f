#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_TextBuffer.h"
#include "foundation/containers/ChList.h"

class CsString;

namespace ORX {
namespace SCEngine {

// The UTF-16 text of one story, addressed by zero-based offsets and kept in
// chunks of 32,768 units, so that an edit moves at most one chunk's tail plus
// one transfer per following chunk that has to make room. Empty chunks stay
// in the list and are skipped by look-ups. Every chunk borrows the store's one
// scratch area for its moves, which is why a store is large and must not be
// used from two threads at once.
//
// Offsets passed to GetChar, InsertText and RemoveText must lie in the text;
// one outside throws CsException(1005) rather than touching memory.
class SC_DocumentText
{
public:
    static const uint32_t kChunkCapacity = 0x8000;
    typedef ChList<ORX::Smart_ptr<SC_TextBuffer>> ChunkList;

    // A bidirectional position over the text. The end position sits one past
    // the last unit of the last chunk holding text.
    class CharIterator
    {
    public:
        CharIterator(const SC_DocumentText& text, uint32_t offset);

        CharIterator& operator++();
        CharIterator& operator--();
        // The address of the unit at the position (not at the end).
        const unsigned short* operator*() const;
        bool operator==(const CharIterator& other) const { return m_position == other.m_position; }
        bool operator!=(const CharIterator& other) const { return m_position != other.m_position; }
        int32_t operator-(const CharIterator& other) const
        {
            return static_cast<int32_t>(m_position - other.m_position);
        }
        uint32_t Position() const { return m_position; }

    private:
        const SC_DocumentText* m_text;
        ChunkList::const_iterator m_chunk;
        uint32_t m_index;
        uint32_t m_position;
    };

    SC_DocumentText();
    ~SC_DocumentText();
    SC_DocumentText(const SC_DocumentText&) = delete;
    SC_DocumentText& operator=(const SC_DocumentText&) = delete;

    uint32_t GetNumChars() const { return m_numChars; }
    // A number that changes with every change of the text and is never
    // given to two states of any texts in the process: readers that derive
    // something from the text (an index of its marks) keep it to know when
    // what they derived is out of date.
    uint64_t Revision() const { return m_revision; }
    unsigned short GetChar(uint32_t offset) const;
    // 0 at or past the end; else points into the chunk holding offset and
    // returns the number of units that follow there contiguously.
    uint32_t GetTextPtr(uint32_t offset, const unsigned short*& ptr) const;
    // Copies up to n units from offset across chunks; returns the number copied.
    uint32_t CopyText(uint32_t offset, unsigned short* destination, uint32_t n) const;
    void AppendText(const unsigned short* source, uint32_t n);
    void InsertText(const CsString& text, uint32_t offset);
    void InsertText(const unsigned short* source, uint32_t n, uint32_t offset);
    void RemoveText(uint32_t offset, uint32_t n);
    // Puts c in place of the unit at offset; returns the unit it replaced.
    unsigned short ReplaceChar(uint32_t offset, unsigned short c);
    // The offset of the first occurrence of the whole string at or after
    // offset; -1 when there is none (and for an empty string).
    int32_t Find(const CsString& text, uint32_t offset) const;
    // The nearest unit of set at or before offset (an offset past the end
    // starts at the last unit); the number of characters without a match.
    uint32_t findCharBefore(uint32_t offset, const CsString& set) const;
    // The nearest unit of set at or after offset; the number of characters
    // without a match.
    uint32_t findCharAfter(uint32_t offset, const CsString& set) const;
    // The word around offset, delimited by white space, punctuation and the
    // object placeholder.
    SC_CursorRange doWordFromCharPos(uint32_t offset, bool alwaysWord, bool keepApostrophes,
                                     bool withTrailingSpaces) const;
    SC_CursorRange WordFromCharPosForFormatting(uint32_t offset) const;
    void Clear();

    CharIterator CharBegin() const { return CharIterator(*this, 0); }
    CharIterator CharEnd() const { return CharIterator(*this, m_numChars); }

    // The chunks in text order (for tests and readers of whole chunks).
    const ChunkList& Chunks() const { return m_chunks; }

private:
    // The chunk holding offset and its start; end() when none holds it.
    ChunkList::iterator findChunk(uint32_t offset, uint32_t& start);
    ChunkList::const_iterator findChunk(uint32_t offset, uint32_t& start) const;
    // The last chunk when it has room, else a new empty one appended.
    ChunkList::iterator lastChunk();
    ChunkList::iterator appendChunk();
    // Frees n units in chunk at by moving units after it into the chunks that
    // follow (appending at most one chunk).
    void makeRoom(ChunkList::iterator at, uint32_t n);

    ChunkList m_chunks;
    uint32_t m_numChars;
    uint64_t m_revision;
    unsigned short m_scratch[kChunkCapacity];
};

} // namespace SCEngine
} // namespace ORX
