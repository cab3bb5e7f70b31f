#pragma once
// Reading the mail envelope record of a Word document. The Word parser
// derives from OcParser.
#include "formats/common/OcMsoEnvelope.h"

#include <cstdint>

class SsrwOOStream;

// Reads the value of one mail record from the stream. Byte counts that run
// past the stream's end throw 15 before anything is allocated.
class OcMailRecordParserVisitor : public OcMailRecordVisitor
{
public:
    explicit OcMailRecordParserVisitor(SsrwOOStream* stream) : m_pStream(stream) {}
    void visit(MR_4& r) override;
    void visit(MR_5& r) override;
    void visit(MR_3& r) override;
    void visit(MR_Ascii& r) override;
    void visit(MR_Unicode& r) override;
    void visit(MR_Blob& r) override;
    void visit(MR_1& r) override;
    void visit(MR_2& r) override;

private:
    SsrwOOStream* m_pStream;
};

class OcParser
{
public:
    OcParser() {}
    virtual ~OcParser();

    // Reads the envelope record of size bytes at offset. Size 0 only sets
    // present to false. Otherwise present becomes true and no CsException
    // leaves: a damaged or cut record keeps the fields read before the fault.
    // Nothing is read past the record or the stream.
    void parse(OcMsoEnvelope& e, SsrwOOStream* stream, uint32_t offset, uint32_t size);

    // The pieces of the record; each reads at the stream's position, which
    // ends where the record does, and throws on a count that runs past it.
    void parseFromRecord(uint32_t length, FromRecord& r, SsrwOOStream* stream);
    void parseContactCollection(OcContactCollection& list, SsrwOOStream* stream);
    void parseMailRecord(OcContact& contact, SsrwOOStream* stream);
    // count 0: a 16-bit count is read first (still 0: s unchanged). The
    // string's length is the number of units read, a zero read included.
    void makeStringFromStream(CsString& s, SsrwOOStream* stream, uint16_t count, bool eightBit);

private:
    OcParser(const OcParser&) = delete;
    OcParser& operator=(const OcParser&) = delete;

    void parseRecord(OcMsoEnvelope& e, SsrwOOStream* stream, uint32_t size);
};
