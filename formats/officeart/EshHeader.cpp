/*
 * Converts a record header between its fields and its 8 stored bytes, and compares or clears it.
 * The stream offset counts in comparisons but is never read from or written to the bytes.
 */
#include "formats/officeart/EshHeader.h"

#include "foundation/base/ByteOrder.h"

bool EshHeader::operator==(const EshHeader& other) const
{
    return m_dataLength == other.m_dataLength && m_offset == other.m_offset && m_instance == other.m_instance &&
           m_recordType == other.m_recordType && m_version == other.m_version;
}

bool EshHeader::isDefault() const
{
    return m_dataLength == 0 && m_offset == 0 && m_instance == 0 && m_recordType == 0 && m_version == 0;
}

void EshHeader::makeDefault()
{
    m_dataLength = 0;
    m_offset = 0;
    m_instance = 0;
    m_recordType = 0;
    m_version = 0;
}

void EshHeader::readBytes(const unsigned char* p)
{
    // For example, the word 0x0053 gives version 3 and instance 5.
    const uint16_t word = CsLeReadUnsignedShort(p);
    m_version = static_cast<uint8_t>(word & 0xFu);
    m_instance = static_cast<int16_t>((word >> 4) & 0xFFFu);
    m_recordType = CsLeReadUnsignedShort(p + 2);
    m_dataLength = static_cast<int32_t>(CsLeReadUnsignedLong(p + 4));
}

void EshHeader::writeBytes(unsigned char* p) const
{
    // The cast keeps 12 instance bits, so instance -1 is written as 0xFFF and reads back as 4095.
    const uint16_t word =
        static_cast<uint16_t>((static_cast<uint16_t>(m_instance) << 4) | (m_version & 0xFu));
    CsLeWriteUnsignedShort(word, p);
    CsLeWriteUnsignedShort(m_recordType, p + 2);
    CsLeWriteUnsignedLong(static_cast<uint32_t>(m_dataLength), p + 4);
}
