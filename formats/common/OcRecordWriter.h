#pragma once
// Writes a mail envelope record: the record the envelope was read from, as
// it was read (with the envelope's header value), so that the sender,
// recipients, body and attachments of a document sent as mail survive a
// save; for an envelope that holds no record, the default record of 144
// bytes in which only the header value comes from the envelope.
#include <cstdint>

class OcMsoEnvelope;
class SsrwOOStream;

class OcRecordWriter
{
public:
    enum : uint32_t { RecordSize = 144 };

    // The default record's bytes for an envelope.
    static void makeRecord(const OcMsoEnvelope& e, unsigned char (&out)[RecordSize]);
    // Writes the envelope's record, or the default one, at the stream's
    // position; a short write throws 1.
    void write(const OcMsoEnvelope& e, SsrwOOStream& stream);
};
