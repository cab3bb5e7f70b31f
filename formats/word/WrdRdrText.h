#pragma once
// Fetches story text through the piece table, one piece per call.
#include "formats/word/WrdPieceTable.h"

#include <cstdint>

class SsrwOOStream;
class WrdText;

class WrdRdrText
{
public:
    explicit WrdRdrText(SsrwOOStream& wordDocument);
    virtual ~WrdRdrText();
    WrdRdrText(const WrdRdrText&) = delete;
    WrdRdrText& operator=(const WrdRdrText&) = delete;

    // The caller sets the story, the start (a story CP) and either a length
    // in characters or a buffer's capacity. Reads from one piece only; the
    // length becomes the number of characters read.
    void getText(WrdText& text);

    WrdPieceTable& getPieceTable() { return m_pieceTable; }
    const WrdPieceTable& getPieceTable() const { return m_pieceTable; }
    uint32_t getStoryStart(int story) const { return story >= 0 && story < 8 ? m_storyStart[story] : 0; }
    uint32_t getStoryLength(int story) const { return story >= 0 && story < 8 ? m_storyLength[story] : 0; }
    void setStory(int story, uint32_t start, uint32_t length);

private:
    uint32_t m_storyStart[8];
    uint32_t m_storyLength[8];
    WrdPieceTable m_pieceTable;
    SsrwOOStream& m_stream;
};
