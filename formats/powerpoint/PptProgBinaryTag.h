#pragma once
#include <cstdint>

#include "formats/powerpoint/PptContainer.h"

// A programmable tag (type 5002): named extension data. Visitors see it as a
// container.
class PptProgBinaryTag : public PptContainer
{
public:
    enum : uint16_t { RecordType = 0x138A };
    enum : uint32_t { PPT_97Length = 7 };

    PptProgBinaryTag() : PptContainer(RecordType) {}
    explicit PptProgBinaryTag(const EshHeader& header) : PptContainer(header) {}
    bool accept(EshVisitor& visitor) override;

    // The name of the tag that holds the 97-format extension records:
    // "___PPT9", PPT_97Length UTF-16 units and a terminating zero.
    static const unsigned short* getPPT_97();
};
