#pragma once
#include <cstdint>

#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObject.h"

// An OfficeArt record: an object with its record header. The object type id
// is set once at construction; setRecordType changes only the header.
class EshRecord : public EshObject
{
public:
    explicit EshRecord(const EshHeader& header) : EshObject(header.m_recordType), m_header(header) {}
    EshRecord(uint16_t type, uint8_t version) : EshObject(type), m_header(version, 0, type, 0, 0) {}

    bool accept(EshVisitor& visitor) override = 0;
    // The header of child i; null for a record without children.
    virtual EshHeader* getChildHeader(int32_t index);

    uint8_t getVersion() const { return m_header.m_version; }
    void setVersion(uint8_t version) { m_header.m_version = version; }
    int16_t getInstance() const { return m_header.m_instance; }
    void setInstance(int16_t instance) { m_header.m_instance = instance; }
    uint16_t getRecordType() const { return m_header.m_recordType; }
    void setRecordType(uint16_t type) { m_header.m_recordType = type; }
    int32_t getDataLength() const { return m_header.m_dataLength; }
    void setDataLength(int32_t length) { m_header.m_dataLength = length; }
    uint32_t getOffset() const { return m_header.m_offset; }
    const EshHeader& getHeader() const { return m_header; }
    void setHeader(const EshHeader& header) { m_header = header; }
    bool isEscherRecord() const { return EshIsRecordType(m_header.m_recordType); }

    // Copies the header; the type id stays.
    EshRecord& operator=(const EshRecord& other);

protected:
    EshRecord(const EshRecord&) = default;

private:
    EshHeader m_header;
};
