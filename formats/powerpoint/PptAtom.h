#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/powerpoint/PptReferenceable.h"

// Base of every PowerPoint record without children. The data length is the
// one read from the file (0 for a new record); whoever writes the record
// works out the length it writes.
class PptAtom : public EshAtom, public PptReferenceable
{
public:
    // A new record of this type and version: instance, length and offset 0.
    PptAtom(uint16_t type, uint8_t version);
    // A record from a header: the whole header is copied, the object type is
    // the header's record type.
    explicit PptAtom(const EshHeader& header);

    bool hasId() const override { return m_hasId; }
    void setId(int32_t id) override
    {
        m_id = id;
        m_hasId = true;
    }
    int32_t getId() const override { return m_id; }

    // Copies the persist id, the whole header and the bytes after the
    // fields; the object type stays.
    PptAtom& operator=(const PptAtom& other);

protected:
    PptAtom(const PptAtom&) = default;

private:
    int32_t m_id;
    bool m_hasId;
};
