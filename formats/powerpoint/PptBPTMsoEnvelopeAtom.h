#pragma once
#include <cstdint>

#include "formats/common/OcMsoEnvelope.h"
#include "formats/powerpoint/PptAtom.h"

// The mail-envelope record (type 6021) of a presentation sent as mail. Its
// body is the envelope record of a Word document: the reader reads it into
// the envelope, which keeps the record as read for the writer. Assignment
// copies the header and persist id only.
class PptBPTMsoEnvelopeAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x1785 };

    PptBPTMsoEnvelopeAtom() : PptAtom(RecordType, 0) {}
    explicit PptBPTMsoEnvelopeAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    PptBPTMsoEnvelopeAtom& operator=(const PptBPTMsoEnvelopeAtom& other)
    {
        PptAtom::operator=(other);
        return *this;
    }

    OcMsoEnvelope m_envelope;

private:
    PptBPTMsoEnvelopeAtom(const PptBPTMsoEnvelopeAtom&) = delete;
};
