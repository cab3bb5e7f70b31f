/*
 * Holds a break descriptor in unpacked form, two signed numbers beside a column and five flags
 * that getFlagsWord and setFlagsWord turn into the stored word and back. The table is a vector of
 * such descriptors, held by value, that also remembers which story they belong to.
 */
#pragma once
// The text-box break descriptors (6 bytes each on disk).
#include "formats/word/WrdFileInformationBlock.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdBreakDescriptor : public ChAutoPointable
{
public:
    // The members have no initialisers of their own, so reset gives them their first values.
    WrdBreakDescriptor() { reset(); }
    WrdBreakDescriptor(const WrdBreakDescriptor& other) = default;
    WrdBreakDescriptor& operator=(const WrdBreakDescriptor& other) = default;
    void reset();
    // The third 16-bit word as stored: column in bits 0-7, then the flags.
    uint16_t getFlagsWord() const;
    void setFlagsWord(uint16_t word);

    int16_t textBoxStoryIndex;
    int16_t dependentCPCount;
    uint8_t columnIndex;
    bool fTableBreak;
    bool fColumnBreak;
    bool fMarked;
    bool fUnk;
    bool fTextOverflow;
};

class WrdBreakDescriptorTable : public ChVector<WrdBreakDescriptor>
{
public:
    explicit WrdBreakDescriptorTable(TextTypeEnums story = eTextBoxText)
        : ChVector<WrdBreakDescriptor>(10), textType(story)
    {
    }
    ~WrdBreakDescriptorTable() override { resize(0); }
    TextTypeEnums textType;
};
