#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// One fixed-capacity chunk of a story's text. The used part is the first
// CharsInBuffer() units. Moves inside the chunk go through a work area that
// the owning store lends (at least as large as the capacity), so editing
// never allocates. Shared through ORX::Smart_ptr.
//
// Callers compute indexes from the model; an index or count that would read
// or write outside the chunk throws CsException(1005) instead.
class SC_TextBuffer : public ORX::RefCount
{
public:
    SC_TextBuffer(uint32_t capacity, unsigned short* scratch);
    ~SC_TextBuffer();
    SC_TextBuffer(const SC_TextBuffer&) = delete;
    SC_TextBuffer& operator=(const SC_TextBuffer&) = delete;

    // The unit at index (below the used count).
    unsigned short GetChar(uint32_t index) const;
    // Overwrites the unit at index (below the used count).
    void SetChar(uint32_t index, unsigned short c);
    uint32_t BufferSize() const { return m_bufferSize; }
    uint32_t CharsInBuffer() const { return m_charsInBuffer; }
    uint32_t NumCharsLeft() const { return m_bufferSize - m_charsInBuffer; }
    bool IsFull() const { return m_charsInBuffer == m_bufferSize; }
    bool CanHold(uint32_t n) const { return n <= m_bufferSize - m_charsInBuffer; }

    // 0 at or past the used count; else points at index and returns the
    // number of used units from there.
    uint32_t GetTextPtr(uint32_t index, const unsigned short*& ptr) const;
    // Copies min(n, used - index) units from index; 0 at or past the used count.
    uint32_t CopyText(uint32_t index, unsigned short* destination, uint32_t n) const;
    // Appends as many of the n units as fit; returns how many.
    uint32_t AppendText(const unsigned short* source, uint32_t n);
    // Inserts n units at index (index <= used, used + n <= capacity).
    void InsertText(const unsigned short* source, uint32_t n, uint32_t index);
    // Removes n units from index; a removal reaching the end cuts the tail
    // and returns the number of units cut.
    uint32_t RemoveText(uint32_t index, uint32_t n);
    // Moves the last n used units of other to the front of this chunk.
    void StealChars(SC_TextBuffer& other, uint32_t n);

private:
    uint32_t m_charsInBuffer;
    uint32_t m_bufferSize;
    unsigned short* m_chars;
    unsigned short* m_scratch;
};

} // namespace SCEngine
} // namespace ORX
