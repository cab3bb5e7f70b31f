#pragma once
// A paragraph formatted disk page: n + 1 FCs, n 13-byte entries (offset byte
// and a paragraph height record), lists whose first 16 bits are the style.
#include "formats/word/WrdFormattedDiskPage.h"

class WrdPAPXFKP : public WrdFormattedDiskPage
{
public:
    bool isRoomForGrpprl(uint32_t size) override;
    void appendGrpprl(const unsigned char* grpprl, uint32_t size, uint32_t fcStart, uint32_t fcEnd) override;
    uint16_t getGrpprlOffset(unsigned char run) const override;
    uint16_t getGrpprlSize(unsigned char run) const override;
    uint16_t grpprlSizeLimit() const override { return 486; }
    uint16_t findGrpprlOffset(uint32_t size, const unsigned char* grpprl) const override;
    void setGrpprlOffset(unsigned char run, uint16_t offset);
    void setGrpprlSize(unsigned char run, uint16_t size);
    // The bytes of run i's list as stored: 2cb - 1, or 2cb' when cb is 0
    // (getGrpprlSize answers 2cb for the first form).
    uint16_t getGrpprlLength(unsigned char run) const;
    // The byte offset of run i's modifiers, past its length byte(s).
    uint16_t getGrpprlDataOffset(unsigned char run) const;
    void validate() const override;
};
