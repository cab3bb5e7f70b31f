#include "formats/common/OcRecordWriter.h"

#include "formats/common/OcMsoEnvelope.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <vector>

void OcRecordWriter::makeRecord(const OcMsoEnvelope& e, unsigned char (&out)[RecordSize])
{
    std::memset(out, 0, sizeof out);
    // Class id {0006F01A-0000-0000-C000-000000000046}.
    out[0] = 0x1A;
    out[1] = 0xF0;
    CsLeWriteUnsignedLong(6, out + 2);
    CsLeWriteUnsignedShort(0, out + 6);
    CsLeWriteUnsignedLong(0xC0, out + 8);
    CsLeWriteUnsignedLong(0x46000000u, out + 12);
    CsLeWriteUnsignedLong(8, out + 16);
    CsLeWriteUnsignedLong(e.m_headerValue, out + 20);
    CsLeWriteUnsignedLong(2, out + 24);
    CsLeWriteUnsignedLong(OcMsoEnvelope::NoDate, out + 28);
    // The flag text "Follow up", counted, without terminator.
    static const char kFlag[] = "Follow up";
    CsLeWriteUnsignedShort(9, out + 32);
    for (int i = 0; i < 9; ++i)
        CsLeWriteUnsignedShort(static_cast<unsigned char>(kFlag[i]), out + 34 + 2 * i);
    CsLeWriteUnsignedLong(OcMsoEnvelope::NoDate, out + 62);
    CsLeWriteUnsignedLong(OcMsoEnvelope::NoDate, out + 66);
    CsLeWriteUnsignedShort(1, out + 92);
    // Three empty recipient lists, each after two 32-bit values.
    static const unsigned char kList[12] = {0x23, 0x01, 0xCA, 0xDC, 0x01, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        std::memcpy(out + 100 + 12 * i, kList, sizeof kList);
}

namespace {

void writeAll(SsrwOOStream& stream, const unsigned char* bytes, uint32_t n)
{
    uint32_t count = n;
    stream.write(bytes, &count);
    if (count != n)
        throw CsException(1);
}

} // namespace

void OcRecordWriter::write(const OcMsoEnvelope& e, SsrwOOStream& stream)
{
    if (!e.m_record.empty())
    {
        // The record as read. Its header value comes from the envelope, as
        // in the default record, where the parse found one (after the class
        // id that begins 1A F0): a record without it is written unchanged.
        std::vector<unsigned char> record(e.m_record);
        if (record.size() >= 24 && record[0] == 0x1A && record[1] == 0xF0)
            CsLeWriteUnsignedLong(e.m_headerValue, record.data() + 20);
        writeAll(stream, record.data(), static_cast<uint32_t>(record.size()));
        return;
    }
    unsigned char record[RecordSize];
    makeRecord(e, record);
    writeAll(stream, record, RecordSize);
}
