/*
 * Reads story text into the caller's buffer. getText turns a story CP into a document CP, finds
 * its piece, settles encoding and byte budget, then seeks, reads and puts UTF-16 units in native
 * order. The stories and the piece table must be filled in before, and the stream must outlive the
 * reader. As a call stops at the end of a piece, longer text takes repeated calls with an advanced
 * start.
 */
#include "formats/word/WrdRdrText.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdText.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <vector>

WrdRdrText::WrdRdrText(SsrwOOStream& wordDocument) : m_stream(wordDocument)
{
    for (int k = 0; k < 8; ++k)
        m_storyStart[k] = m_storyLength[k] = 0;
}

WrdRdrText::~WrdRdrText() {}

void WrdRdrText::setStory(int story, uint32_t start, uint32_t length)
{
    if (story < 0 || story >= 8)
        throw CsException(1004);
    m_storyStart[story] = start;
    m_storyLength[story] = length;
}

void WrdRdrText::getText(WrdText& text)
{
    if (static_cast<uint32_t>(text.textType) > 7)
        throw CsException(1004);
    const int story = text.textType;
    const uint32_t storyLength = m_storyLength[story];
    if (storyLength == 0)
        return;
    OcText& t = text.text;
    // m_tag carries the requested start, counted from the beginning of the story.
    const uint32_t start = static_cast<uint32_t>(t.m_tag);
    if (start >= storyLength)
        throw CsException(1005);
    const uint32_t cp = m_storyStart[story] + start;
    const uint32_t piece = m_pieceTable.getPcdIdxFromCP(cp);
    const WrdPieceDescr& pcd = m_pieceTable.getPCDAt(piece);
    const bool unicode = pcd.fUnicode != 0;
    const uint32_t width = unicode ? 2u : 1u;
    // Characters left in this piece; the next one may have another width and lie elsewhere in the
    // stream.
    const uint32_t remaining = m_pieceTable.getCPAt(piece + 1) - cp;
    const uint64_t pieceBytes = uint64_t(remaining) * width;
    // Must be taken before the next line replaces the encoding of the earlier read.
    const bool previousSingleByte = t.m_pBuffer && OcText::isSingleByteEncoding(t.m_encoding);
    t.m_encoding = unicode ? CharacterEncoding_utf16 : CharacterEncoding_cp1252Ansi;

    uint64_t budget;
    if (t.m_length == 0 && !t.m_pBuffer) {
        t.allocBuffer(512, true);
        budget = 512;
    } else if (t.m_length == 0) {
        budget = t.m_capacity;
    } else {
        budget = uint64_t(t.m_length) * width;
        // Never more than the piece holds: a large request does not make a
        // large buffer.
        if (budget > pieceBytes)
            budget = pieceBytes;
        // A buffer sized for 8-bit text may be too small for the same number of UTF-16 characters:
        // 100 characters need 200 bytes, so 100 bytes are replaced. In other cases an existing
        // buffer is kept and the budget is cut to its capacity.
        if (!t.m_pBuffer || (previousSingleByte && unicode && t.m_capacity < budget))
            t.allocBuffer(static_cast<uint32_t>(budget ? budget : width), true);
        else if (budget > t.m_capacity)
            budget = t.m_capacity;
    }
    if (budget > pieceBytes)
        budget = pieceBytes;
    // Keeps a UTF-16 unit from being split: 511 bytes become 510, or 255 characters.
    budget -= budget % width;

    const uint64_t position = uint64_t(pcd.fc) + uint64_t(cp - m_pieceTable.getCPAt(piece)) * width;
    // The seek takes a signed 32-bit offset, so a larger position is refused before the cast.
    if (position > 0x7FFFFFFFu)
        throw CsException(2001);
    m_stream.seek(static_cast<int32_t>(position), SsrwOOSeekPos(0));
    uint32_t n = static_cast<uint32_t>(budget);
    if (n) {
        uint32_t got = n;
        m_stream.read(t.m_pBuffer, &got);
        // A short read is an error; no partial text is reported, and m_length keeps its old value.
        if (got != n)
            throw CsException(2001);
        if (unicode) {
            // Little-endian units to native order.
            for (uint32_t k = 0; k < n; k += 2) {
                const unsigned short u = static_cast<unsigned short>(t.m_pBuffer[k] | t.m_pBuffer[k + 1] << 8);
                std::memcpy(t.m_pBuffer + k, &u, 2);
            }
        }
    }
    uint32_t characters = n / width;
    // A piece may run past the end of the story. With a story of 100 characters and start 90, at
    // most 10 are reported, even if more bytes were read into the buffer.
    if (characters > storyLength - start)
        characters = storyLength - start;
    t.m_length = characters;
}
