#pragma once
#include <cstdint>

#include "formats/powerpoint/PptBinaryDataAtom.h"

// An OLE object's storage (type 4113; the reader also reads the document's
// macro storage through it). The payload starts after the first four bytes
// of the body, which the record keeps (the uncompressed size of a compressed
// storage).
class PptExOleObjStg : public PptBinaryDataAtom
{
public:
    enum : uint16_t { RecordType = 0x1011 };
    enum : uint32_t { PayloadStart = 4 };

    PptExOleObjStg() : PptBinaryDataAtom(RecordType, 0), m_uncompressedSize(0) {}
    explicit PptExOleObjStg(const EshHeader& header) : PptBinaryDataAtom(header), m_uncompressedSize(0) {}
    bool accept(EshVisitor& visitor) override;

    // The payload's, then the 32-bit value.
    PptExOleObjStg& operator=(const PptExOleObjStg& other)
    {
        PptBinaryDataAtom::operator=(other);
        m_uncompressedSize = other.m_uncompressedSize;
        return *this;
    }
    using PptBinaryDataAtom::operator=;

    uint32_t m_uncompressedSize;
};
