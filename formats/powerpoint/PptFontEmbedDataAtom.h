#pragma once
#include <cstdint>

#include "formats/powerpoint/PptBinaryDataAtom.h"

// A font's embedded data (type 4024): the whole body is the payload.
class PptFontEmbedDataAtom : public PptBinaryDataAtom
{
public:
    enum : uint16_t { RecordType = 0x0FB8 };

    PptFontEmbedDataAtom() : PptBinaryDataAtom(RecordType, 0) {}
    explicit PptFontEmbedDataAtom(const EshHeader& header) : PptBinaryDataAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    using PptBinaryDataAtom::operator=;
};
