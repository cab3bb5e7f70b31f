#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

class EshRecord;

// A picture bullet's blip (type 2041). It owns its blip record and cannot be
// copied: assignment (and so cloning) throws CsException 1009.
class PptBinaryTagBlipAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x07F9 };

    PptBinaryTagBlipAtom();
    explicit PptBinaryTagBlipAtom(const EshHeader& header);
    ~PptBinaryTagBlipAtom() override;

    bool accept(EshVisitor& visitor) override;
    virtual PptBinaryTagBlipAtom& operator=(const PptBinaryTagBlipAtom& other);

    // Takes ownership of the blip record, deleting the one held before.
    void takeBlip(EshRecord* blip);
    EshRecord* getBlip() const { return m_blip; }

    uint8_t m_blipType;
    uint8_t m_secondByte;

private:
    PptBinaryTagBlipAtom(const PptBinaryTagBlipAtom&) = delete;

    EshRecord* m_blip;
};
