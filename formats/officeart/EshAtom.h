#pragma once
#include <cstdint>
#include <vector>

#include "formats/officeart/EshRecord.h"

// A record without children.
class EshAtom : public EshRecord
{
public:
    EshAtom(uint16_t type, uint8_t version) : EshRecord(type, version) {}
    explicit EshAtom(const EshHeader& header) : EshRecord(header) {}

    bool accept(EshVisitor& visitor) override;
    virtual bool hasUnreadBinaryData() const { return false; }

    // Copies the header and the bytes after the fields.
    EshAtom& operator=(const EshAtom& other)
    {
        EshRecord::operator=(other);
        m_rest = other.m_rest;
        return *this;
    }

    // The bytes of the body after the fields its class reads (a later
    // version's fields, padding), as read: written back after the fields, so
    // that the record comes back whole.
    std::vector<unsigned char> m_rest;

protected:
    EshAtom(const EshAtom&) = default;
};
