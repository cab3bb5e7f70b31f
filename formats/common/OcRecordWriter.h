#pragma once
// Writes the default mail envelope record: 144 bytes in which only the
// header value comes from the envelope, so a document keeps a valid record
// without its content being modelled.
#include <cstdint>

class OcMsoEnvelope;
class SsrwOOStream;

class OcRecordWriter
{
public:
    enum : uint32_t { RecordSize = 144 };

    // The record's bytes for an envelope.
    static void makeRecord(const OcMsoEnvelope& e, unsigned char (&out)[RecordSize]);
    // Writes the record at the stream's position; a short write throws 1.
    void write(const OcMsoEnvelope& e, SsrwOOStream& stream);
};
