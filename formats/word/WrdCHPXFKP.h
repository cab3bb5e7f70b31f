#pragma once
// A character formatted disk page: n + 1 FCs, n offset bytes, lists of one
// length byte and the modifiers, byte 511 the run count.
#include "formats/word/WrdFormattedDiskPage.h"

class WrdCHPXFKP : public WrdFormattedDiskPage
{
public:
    bool isRoomForGrpprl(uint32_t size) override;
    void appendGrpprl(const unsigned char* grpprl, uint32_t size, uint32_t fcStart, uint32_t fcEnd) override;
    uint16_t getGrpprlOffset(unsigned char run) const override;
    // 0 for a run without modifiers.
    uint16_t getGrpprlSize(unsigned char run) const override;
    uint16_t grpprlSizeLimit() const override { return 498; }
    void setGrpprlOffset(unsigned char run, uint16_t offset);
    void setGrpprlSize(unsigned char run, unsigned char size);
    void validate() const override;
};
