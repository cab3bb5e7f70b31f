#pragma once
#include <cstdint>

#include "formats/officeart/EshRecord.h"

// A record without children.
class EshAtom : public EshRecord
{
public:
    EshAtom(uint16_t type, uint8_t version) : EshRecord(type, version) {}
    explicit EshAtom(const EshHeader& header) : EshRecord(header) {}

    bool accept(EshVisitor& visitor) override;
    virtual bool hasUnreadBinaryData() const { return false; }

    EshAtom& operator=(const EshAtom& other)
    {
        EshRecord::operator=(other);
        return *this;
    }

protected:
    EshAtom(const EshAtom&) = default;
};
