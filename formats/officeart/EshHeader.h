#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

// The header of one OfficeArt record as it is kept in memory. On disk it is 8
// little-endian bytes: a 16-bit word with the version in bits 0-3 and the
// instance in bits 4-15, the 16-bit record type, and the 32-bit length of the
// body that follows. A child list may also hold a semantic header, whose
// record type is a semantic object type id (4, 5, 6, 7 or 12).
class EshHeader : public ChAutoPointable
{
public:
    enum : uint8_t { ContainerVersion = 0xF };
    enum : uint32_t { Size = 8 };

    EshHeader() : m_dataLength(0), m_offset(0), m_instance(0), m_recordType(0), m_version(0) {}
    EshHeader(uint8_t version, int16_t instance, uint16_t recordType, int32_t dataLength, uint32_t offset)
        : m_dataLength(dataLength), m_offset(offset), m_instance(instance), m_recordType(recordType),
          m_version(version)
    {
    }
    EshHeader(const EshHeader&) = default;
    EshHeader& operator=(const EshHeader&) = default;

    bool operator==(const EshHeader& other) const;
    bool operator!=(const EshHeader& other) const { return !(*this == other); }
    bool isDefault() const;
    void makeDefault();

    // Splits the 8 header bytes at p into version, instance, record type and
    // data length (the offset is the caller's). The caller has checked that 8
    // bytes are there.
    void readBytes(const unsigned char* p);
    // Packs the header into 8 bytes at p: (instance << 4) | version, record
    // type, data length.
    void writeBytes(unsigned char* p) const;

    int32_t m_dataLength;
    uint32_t m_offset;
    int16_t m_instance;
    uint16_t m_recordType;
    uint8_t m_version;
};

// Whether an object type id is an OfficeArt record type (0xF000 to 0xF122).
inline bool EshIsRecordType(uint16_t type)
{
    return static_cast<uint16_t>(type + 0x1000u) <= 0x122u;
}
