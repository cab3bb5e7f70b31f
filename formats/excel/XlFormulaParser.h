#pragma once
// Walks the token bytes of one BIFF8 formula and hands out one token at a
// time in the order of the bytes, the extra data (array constants, choose
// offsets, memory-area rectangles, extended-token blocks) taken in token
// order. In relocation mode each tRefN and tAreaN is rewritten in place as
// the tRef or tArea its offsets give from a base cell.
#include <cstdint>
#include <deque>

class XlPtg;

class XlFormulaParser
{
public:
    enum Result
    {
        kQueued = 0,
        kEnd = 1,
        kUnknownToken = 3001,
        kMissingData = 3002
    };

    // A token's value: buffers in the order of its fields. Numbers are
    // stored as 32-bit little-endian values (doubles as 8 bytes), texts as
    // string buffers: 16-bit length, version code, options, the characters
    // and a terminating zero of the characters' width.
    explicit XlFormulaParser(unsigned char version);
    ~XlFormulaParser();

    // The bytes stay the caller's; they are written to in relocation mode.
    // Leaves relocation mode and resets.
    void setFormula(unsigned char* bytes, long tokenLength, unsigned long totalLength);
    // Drops the queued tokens and starts again at the first token.
    void reset();
    void setRelocation(bool on, unsigned short baseRow = 0, unsigned short baseColumn = 0);

    // The oldest queued token (the caller owns it), or null when the walk
    // has ended; lastResult then tells why.
    XlPtg* nextToken();
    // Reads the next token (a tMemArea with its group) into the queue.
    int processNextPtg();
    int lastResult() const { return m_result; }
    // Where the token being read began.
    uint32_t tokenPosition() const { return m_current; }

    // A 32-bit field of a token's value, or the double of a tNum.
    static uint32_t field(const XlPtg& ptg, int i);
    static double number(const XlPtg& ptg, int i);

private:
    XlFormulaParser(const XlFormulaParser&) = delete;
    XlFormulaParser& operator=(const XlFormulaParser&) = delete;

    int readToken(int depth);
    void clearQueue();
    void queue(XlPtg* ptg);

    unsigned char m_version;
    unsigned char* m_bytes;
    uint32_t m_tokenLength;
    uint32_t m_total;
    uint32_t m_pos;
    uint32_t m_extra;
    uint32_t m_current;
    int m_result;
    bool m_relocate;
    uint16_t m_baseRow;
    uint16_t m_baseColumn;
    std::deque<XlPtg*> m_queue;
};
