#pragma once
// A formatted disk page: 512 bytes of the "WordDocument" stream that give the
// modifier list of each run of a range of file offsets. The character and
// paragraph pages differ in their run entries and list layout.
#include <cstdint>

class SsrwOOStream;

class WrdFormattedDiskPage
{
public:
    static const uint16_t s_unPageBufferSize = 512;
    static const uint16_t s_unUndefinedOffset = 0xFFFF;

    WrdFormattedDiskPage();
    virtual ~WrdFormattedDiskPage();
    WrdFormattedDiskPage(const WrdFormattedDiskPage&) = delete;
    WrdFormattedDiskPage& operator=(const WrdFormattedDiskPage&) = delete;

    virtual bool isRoomForGrpprl(uint32_t size) = 0;
    virtual void appendGrpprl(const unsigned char* grpprl, uint32_t size, uint32_t fcStart, uint32_t fcEnd) = 0;
    // 1004 at or past the run count.
    virtual uint16_t getGrpprlOffset(unsigned char run) const = 0;
    virtual uint16_t getGrpprlSize(unsigned char run) const = 0;
    virtual uint16_t grpprlSizeLimit() const = 0;
    virtual uint16_t getSmallestGrpprlOffset();
    // The offset of a run whose list has this size and these bytes; 0xFFFF when none.
    virtual uint16_t findGrpprlOffset(uint32_t size, const unsigned char* grpprl) const;

    // A zero-filled buffer when there is none.
    void init();
    void clear();
    unsigned char getRunCount() const { return m_pBuffer ? m_pBuffer[511] : 0; }
    // Index 0 to the run count; 1004 beyond.
    uint32_t getFC(unsigned char i) const;
    void setFC(unsigned char i, uint32_t fc);
    uint32_t getLastFC() const;
    // A read-only memory stream over the page buffer.
    SsrwOOStream* getStreamInterface();

    // Checks a page read from a file: its runs, entries and lists lie inside
    // the 512 bytes. Throws 2001 otherwise.
    virtual void validate() const = 0;

    // Whether the positions of the runs never decrease: noted for a page
    // read from a file (searches may then halve), forgotten on any change.
    bool positionsAscend() const { return m_positionsAscend; }
    void notePositionOrder();
    void forgetPositionOrder() { m_positionsAscend = false; }

    unsigned char* getBuffer() { return m_pBuffer; }
    const unsigned char* getBuffer() const { return m_pBuffer; }
    uint32_t getPagePosition() const { return m_pagePosition; }
    void setPagePosition(uint32_t position) { m_pagePosition = position; }
    void forgetSmallestGrpprlOffset() { m_smallestOffset = s_unUndefinedOffset; }

protected:
    void setRunCount(unsigned char n)
    {
        m_pBuffer[511] = n;
        m_positionsAscend = false;
    }
    void lowerSmallestOffset(uint16_t offset);
    uint8_t byteAt(uint32_t i) const { return i < s_unPageBufferSize && m_pBuffer ? m_pBuffer[i] : 0; }
    void needBuffer() const;

    uint32_t m_pagePosition;
    unsigned char* m_pBuffer;
    uint16_t m_smallestOffset;
    bool m_positionsAscend;
    SsrwOOStream* m_pStream;
};
