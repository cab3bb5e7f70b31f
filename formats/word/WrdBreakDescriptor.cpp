/*
 * Clears a break descriptor and converts its column and five flags to and from one 16-bit word.
 */
#include "formats/word/WrdBreakDescriptor.h"

void WrdBreakDescriptor::reset()
{
    textBoxStoryIndex = 0;
    dependentCPCount = 0;
    columnIndex = 0;
    fTableBreak = fColumnBreak = fMarked = fUnk = fTextOverflow = false;
}

uint16_t WrdBreakDescriptor::getFlagsWord() const
{
    // Column 3 with fTableBreak and fMarked gives 0x03 + 0x100 + 0x400 = 0x503. Bits 13 to 15 stay
    // 0, and setFlagsWord does not keep them either.
    return static_cast<uint16_t>(columnIndex | fTableBreak << 8 | fColumnBreak << 9 | fMarked << 10 | fUnk << 11 |
                                 fTextOverflow << 12);
}

void WrdBreakDescriptor::setFlagsWord(uint16_t word)
{
    columnIndex = static_cast<uint8_t>(word & 0xFF);
    fTableBreak = (word >> 8) & 1;
    fColumnBreak = (word >> 9) & 1;
    fMarked = (word >> 10) & 1;
    fUnk = (word >> 11) & 1;
    fTextOverflow = (word >> 12) & 1;
}
