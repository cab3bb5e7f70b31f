#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

class OcBinaryData;

// Base of the records whose body ends in an opaque payload that stays in the
// document stream until it is read into the record's binary data (embedded
// fonts, OLE object storages, sounds). It has no dispatch of its own: every
// visitor sees it as an atom.
class PptBinaryDataAtom : public PptAtom
{
public:
    PptBinaryDataAtom(uint16_t type, uint8_t version);
    explicit PptBinaryDataAtom(const EshHeader& header);
    ~PptBinaryDataAtom() override;

    // Tells the OfficeArt reader not to consume the body itself.
    bool hasUnreadBinaryData() const override { return true; }

    // The header, persist id and an own copy of the source's payload; a
    // source without payload leaves the target without one.
    virtual PptBinaryDataAtom& operator=(const PptBinaryDataAtom& other);
    // Notes where the payload starts, counted from the start of the record
    // body; returns the payload.
    virtual OcBinaryData& startAt(uint32_t position);

    // The payload, made empty on first use; the record keeps it.
    OcBinaryData& getBinaryDataReference();
    // Null while nothing asked for the payload.
    const OcBinaryData* getBinaryData() const { return m_data; }

protected:
    PptBinaryDataAtom(const PptBinaryDataAtom&) = delete;

private:
    OcBinaryData* m_data;
};
