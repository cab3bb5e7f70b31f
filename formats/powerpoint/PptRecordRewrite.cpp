/*
 * Checks that a record survives a round trip: it is made from its header, parsed, written to
 * memory and compared with the bytes it came from. The column method drives this, passing the
 * parsed record to writeBody and the result to compare, and returns the outcome as text. Where the
 * parser's stream stands after the parse tells which bytes the record left unread, so that
 * position is what locates the payload.
 */
#include "formats/powerpoint/PptRecordRewrite.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryWriterVisitor.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

std::vector<unsigned char> PptRecordRewrite::writeBody(EshRecord& record, const unsigned char* payload,
                                                       uint32_t payloadSize)
{
    SsrwOOVectorStream stream;
    // The body starts after a header at offset 0, so that the declared end
    // the writer fills up to is header + length.
    EshHeader header = record.getHeader();
    // Only the local copy is changed here; the record takes it over in setHeader below. It keeps
    // these values after the return, so a caller that still needs the real offset or length must
    // hold them itself, as column does with the entry's header.
    header.m_offset = 0;
    const EshAtom* atom = dynamic_cast<const EshAtom*>(&record);
    const bool hasPayload = atom && atom->hasUnreadBinaryData();
    if (hasPayload)
        header.m_dataLength = 0;
    record.setHeader(header);
    // The blank bytes fill the place of the header, so the body's first byte lands at position 8,
    // which is offset 0 plus the header size.
    const unsigned char blank[EshHeader::Size] = {};
    uint32_t n = EshHeader::Size;
    stream.write(blank, &n);
    // The client anchor is tested by its own class because the PptAtom cast does not cover it.
    // Only records that report isAtom reach the else branch, and its cast to EshAtom relies on
    // that.
    const bool powerPoint = dynamic_cast<PptAtom*>(&record) || dynamic_cast<PptEshClientAnchor*>(&record);
    if (powerPoint || !record.isAtom())
    {
        PptBinaryWriterVisitor writer;
        writer.init(&stream);
        record.accept(writer);
        // This has to come before the payload. With a declared length of 0 the end is position 8,
        // so no filler gets between the fields and the payload.
        writer.putRest(record);
        if (hasPayload && payloadSize)
        {
            OcBinaryData data;
            data.setMinimumCapacity(payloadSize);
            std::memcpy(data.m_pBuffer, payload, payloadSize);
            data.m_length = payloadSize;
            writer.visit(data);
        }
    }
    else
    {
        EshRecordWriterVisitor writer(&stream);
        record.accept(writer);
        writer.writeRest(static_cast<EshAtom&>(record));
    }
    std::vector<unsigned char> out = stream.bytes();
    // Without the blank header, index 0 of the result is body offset 0, which is where compare
    // starts counting.
    out.erase(out.begin(), out.begin() + EshHeader::Size);
    return out;
}

std::string PptRecordRewrite::compare(const unsigned char* source, uint32_t sourceSize,
                                      const std::vector<unsigned char>& written)
{
    // Sizes are settled first, so the loop below can index both buffers with one counter. A source
    // of 01 02 03 written as 01 02 FF gives " changed 2 0102ff"; two empty bodies are the same.
    if (written.size() > sourceSize)
        return " grown";
    if (written.size() < sourceSize)
        return " shrunk";
    for (uint32_t i = 0; i < sourceSize; ++i)
        if (source[i] != written[i])
        {
            // The written body follows in hex, for a check that decodes both.
            static const char digits[] = "0123456789abcdef";
            std::string out = " changed " + std::to_string(i) + " ";
            for (unsigned char c : written)
            {
                out += digits[c >> 4];
                out += digits[c & 0xF];
            }
            return out;
        }
    return " same";
}

uint32_t PptRecordRewrite::textLengthOf(const EshHeader& header)
{
    const uint32_t length = header.m_dataLength > 0 ? static_cast<uint32_t>(header.m_dataLength) : 0u;
    // These characters take two bytes each, and an odd last byte is not counted: a length of 9
    // gives 4.
    if (header.m_recordType == PptTextCharsAtom::RecordType)
        return length / 2;
    if (header.m_recordType == PptTextBytesAtom::RecordType)
        return length;
    return 0;
}

std::string PptRecordRewrite::column(const PptObjectFactory& factory, PptParserVisitor& parser,
                                     const PptRecordTree::Entry& entry, const unsigned char* stream, uint32_t size,
                                     uint32_t textLength)
{
    const EshHeader& h = entry.header;
    // The sums are made in 64 bits so that a large offset and length cannot wrap round. A record
    // at offset 100 with length 20 has its body at 108 and its end at 128.
    const uint64_t body = static_cast<uint64_t>(h.m_offset) + EshHeader::Size;
    const uint64_t end = body + static_cast<uint64_t>(h.m_dataLength > 0 ? h.m_dataLength : 0);
    // Tested before any pointer into the body is formed; a stream of 127 bytes would fail here for
    // the record ending at 128.
    if (end > size)
        return " error 15";
    try
    {
        std::unique_ptr<EshObject> made(factory.createObject(h.m_recordType, h.m_version));
        EshRecord* record = dynamic_cast<EshRecord*>(made.get());
        // The cast gives null both when the factory made nothing and when it made an object that
        // is not a record.
        if (!record)
            return " -";
        record->setHeader(h);
        // The count must be in place before the parse below, since the runs are measured against
        // it.
        if (PptStyleTextPropertyAtom* style = dynamic_cast<PptStyleTextPropertyAtom*>(record))
            style->m_textLength = static_cast<uint16_t>(textLength);
        const bool officeArt = h.m_recordType >= 0xF000 && h.m_recordType <= 0xF122;
        if (officeArt && parser.getEshParser())
            record->accept(*parser.getEshParser());
        else
            record->accept(parser);
        // A payload left in the stream runs from where the parse stopped to
        // the body's end.
        const unsigned char* payload = nullptr;
        uint32_t payloadSize = 0;
        const EshAtom* atom = dynamic_cast<const EshAtom*>(record);
        if (atom && atom->hasUnreadBinaryData() && parser.getStream())
        {
            // With the body at 108 and its end at 128, a parse that stopped at 112 leaves a
            // payload of 16 bytes. A position outside the body leaves the payload null and empty,
            // and the record is then written without one.
            const uint64_t at = parser.getStream()->getPos();
            if (at >= body && at <= end)
            {
                payload = stream + at;
                payloadSize = static_cast<uint32_t>(end - at);
            }
        }
        const std::vector<unsigned char> written = writeBody(*record, payload, payloadSize);
        // The bounds come from the entry's header, because writeBody has replaced the record's
        // own.
        return compare(stream + body, static_cast<uint32_t>(end - body), written);
    }
    catch (const CsException& error)
    {
        return " error " + std::to_string(error.m_code);
    }
}
