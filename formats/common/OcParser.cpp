/*
 * Reads a mail envelope record into an OcMsoEnvelope. The entry point copies the record from the
 * document stream into memory and keeps the bytes for the writer, then walks the fields in file
 * order through helpers for strings, the sender, the contact lists and their typed records. All of
 * them share one stream position, so each must consume exactly its own bytes or everything after
 * it is misread. A fault is thrown as a CsException and ends the walk at the entry point, leaving
 * the fields read so far in place.
 */
#include "formats/common/OcParser.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/ChWideText.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <vector>

namespace {

// Throws "end of stream" unless n bytes are left; every count is checked so
// before it is used to allocate or to loop.
void need(SsrwOOStream* stream, uint64_t n)
{
    // The 64-bit parameter lets callers pass products of a count from the file, such as contacts
    // times 8, without wrapping.
    if (n > stream->getBytesAvailableToRead())
        throw CsException(SSTG_ERROR_END_OF_STREAM);
}

void skip(SsrwOOStream* stream, uint32_t n)
{
    // Checking first makes a skip fail at the end of the stream just as a read does.
    need(stream, n);
    stream->seek(static_cast<int32_t>(n), STG_CUR);
}

void readExactly(SsrwOOStream* stream, void* out, uint32_t n)
{
    need(stream, n);
    uint32_t count = n;
    if (n)
        stream->read(out, &count);
    // The stream reports in count how many bytes it delivered, and a short read is an error here.
    if (count != n)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
}

} // namespace

// ---- Mail record values ----------------------------------------------------------

void OcMailRecordParserVisitor::visit(MR_1& r)
{
    r.m_value = m_pStream->readLElong();
}

void OcMailRecordParserVisitor::visit(MR_2& r)
{
    r.m_value1 = m_pStream->readLEdword();
    r.m_value2 = m_pStream->readLEdword();
}

void OcMailRecordParserVisitor::visit(MR_3& r)
{
    r.m_value = m_pStream->readLEword();
}

void OcMailRecordParserVisitor::visit(MR_4& r)
{
    readExactly(m_pStream, r.m_first, sizeof r.m_first);
    readExactly(m_pStream, r.m_second, sizeof r.m_second);
}

void OcMailRecordParserVisitor::visit(MR_5& r)
{
    // One read fills all three values, 48 bytes that lie next to each other.
    readExactly(m_pStream, r.m_values, sizeof r.m_values);
    r.m_byte = m_pStream->readByte();
}

void OcMailRecordParserVisitor::visit(MR_Blob& r)
{
    const uint16_t length = m_pStream->readLEword();
    need(m_pStream, length);
    // At least one byte is allocated, so the data pointer is not null even for a length of zero.
    std::unique_ptr<unsigned char[]> data(new unsigned char[length ? length : 1]);
    readExactly(m_pStream, data.get(), length);
    // The old data is freed only once the new bytes have been read, so a fault leaves the record
    // as it was.
    delete[] r.m_pData;
    r.m_pData = data.release();
    r.m_length = length;
}

void OcMailRecordParserVisitor::visit(MR_Unicode& r)
{
    const int16_t b = m_pStream->readLEshort();
    if (b < 0)
        throw CsException(1004);
    // The stored length is in bytes: 8 means 4 units, in an array of 5 with room for the
    // terminator.
    const int32_t units = b / 2;
    need(m_pStream, static_cast<uint32_t>(units) * 2);
    std::unique_ptr<unsigned short[]> text(new unsigned short[units + 1]());
    int32_t count = units;
    if (units)
        m_pStream->readLEwstring(&count, text.get());
    // The read may lower count, and the terminator goes right after the last unit delivered.
    text[count] = 0;
    delete[] r.m_pText;
    r.m_pText = text.release();
}

void OcMailRecordParserVisitor::visit(MR_Ascii& r)
{
    const int16_t b = m_pStream->readLEshort();
    if (b < 0)
        throw CsException(1004);
    // The length is a count of characters of one byte each, so unlike the UTF-16 case it is not
    // halved.
    need(m_pStream, static_cast<uint32_t>(b));
    std::unique_ptr<char[]> text(new char[b + 1]());
    int32_t count = b;
    if (b)
        m_pStream->readString(&count, text.get());
    text[count] = 0;
    delete[] r.m_pText;
    r.m_pText = text.release();
}

// ---- The record --------------------------------------------------------------------

OcParser::~OcParser() {}

void OcParser::makeStringFromStream(CsString& s, SsrwOOStream* stream, uint16_t count, bool eightBit)
{
    // A count of zero asks for the length to be taken from the stream, as a 16-bit word before the
    // text. If that is zero too, the string is left unchanged.
    if (count == 0)
        count = stream->readLEword();
    if (count == 0)
        return;
    // The length counts characters, so UTF-16 text needs twice as many bytes.
    need(stream, eightBit ? count : 2u * count);
    int32_t read = count;
    if (eightBit)
    {
        std::vector<char> bytes(static_cast<size_t>(count) + 1);
        stream->readString(&read, bytes.data());
        s.clear();
        s.reserve(count);
        _ChMbstowcs(s.m_pBuffer, bytes.data(), static_cast<uint32_t>(read));
    }
    else
    {
        std::vector<unsigned short> units(static_cast<size_t>(count) + 1);
        stream->readLEwstring(&read, units.data());
        s.clear();
        s.reserve(count);
        for (int32_t i = 0; i < read; ++i)
            s.m_pBuffer[i] = units[i];
    }
    // The characters were put straight into the reserved buffer, so the count is set by hand, to
    // what was read and not to what was asked for.
    s.setCount(static_cast<uint32_t>(read));
}

void OcParser::parseFromRecord(uint32_t length, FromRecord& r, SsrwOOStream* stream)
{
    skip(stream, 4);
    readExactly(stream, r.identifier, sizeof r.identifier);
    r.flags1 = stream->readLEword();
    r.flags2 = stream->readLEword();
    // The fixed part is four skipped bytes, the 16-byte identifier and two flag words; bit 0 of
    // the first flag word adds four more bytes.
    uint32_t header = 24;
    if (r.flags1 & 1)
    {
        header = 28;
        skip(stream, 4);
    }
    // A length below the header would wrap in the subtraction that follows.
    if (length < header)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    // The rest of the length is the display text. A length of 64 with the extra four bytes leaves
    // 36, which is 18 UTF-16 units or 36 8-bit characters, as bit 0x1000 of the second flag word
    // decides.
    const uint32_t textBytes = length - header;
    if (textBytes)
    {
        if (r.flags2 & 0x1000)
            makeStringFromStream(r.displayText, stream, static_cast<uint16_t>(textBytes / 2), false);
        else
            makeStringFromStream(r.displayText, stream, static_cast<uint16_t>(textBytes), true);
    }
    const uint16_t n = stream->readLEword();
    // A zero must not be passed on, because makeStringFromStream would then read another count.
    // This text is not covered by the sender's length.
    if (n)
        makeStringFromStream(r.secondText, stream, n, false);
}

void OcParser::parseContactCollection(OcContactCollection& list, SsrwOOStream* stream)
{
    const uint32_t contacts = stream->readLEdword();
    // A contact takes at least its record count and one more 32-bit value.
    need(stream, static_cast<uint64_t>(contacts) * 8);
    for (uint32_t i = 0; i < contacts; ++i)
    {
        OcContact* contact = new OcContact();
        try
        {
            // The contact joins the list before its records are parsed, so a later fault keeps the
            // records already read. From here on the list owns it, and the handler covers the
            // append alone.
            list.addContact(contact);
        }
        catch (...)
        {
            delete contact;
            throw;
        }
        const uint32_t records = stream->readLEdword();
        skip(stream, 4);
        // A record takes at least its type, a byte and its id.
        need(stream, static_cast<uint64_t>(records) * 4);
        for (uint32_t j = 0; j < records; ++j)
            parseMailRecord(*contact, stream);
    }
}

void OcParser::parseMailRecord(OcContact& contact, SsrwOOStream* stream)
{
    const unsigned char type = stream->readByte();
    skip(stream, 1);
    const uint16_t id = stream->readLEword();
    if (type == 0)
    {
        // Type 0 has no value, only two more bytes to skip. The null entry keeps its place among
        // the contact's properties.
        contact.push_back(nullptr);
        skip(stream, 2);
        return;
    }
    std::unique_ptr<OcMailRecord> record(OcMailRecord::makeMailRecord(type, id));
    // The length of an unknown type's value cannot be told: the parse stops.
    if (!record)
        throw CsException(1004);
    record->m_id = id;
    // The smart pointer lets go only after the append, so a throw in between does not leak the
    // record. A fault while its value is read leaves the record in the contact with its initial
    // value.
    contact.push_back(record.get());
    OcMailRecord* r = record.release();
    OcMailRecordParserVisitor visitor(stream);
    // The record's class picks the visit overload, and with it the number of bytes read.
    r->accept(&visitor);
}

void OcParser::parse(OcMsoEnvelope& e, SsrwOOStream* stream, uint32_t offset, uint32_t size)
{
    // Bytes kept from an earlier parse are dropped first, so that they cannot be written back for
    // this record.
    e.m_record.clear();
    if (size == 0)
    {
        e.m_present = false;
        return;
    }
    e.m_present = true;
    // Without a stream the envelope still counts as present, but its fields are not filled.
    if (!stream)
        return;
    // Only a CsException is absorbed; any other exception, such as a failed allocation, reaches
    // the caller.
    try
    {
        // The record is read into memory first, as far as the stream holds
        // it; every field is then read from those bytes only.
        stream->seek(static_cast<int32_t>(offset), STG_START);
        const uint32_t available = stream->getBytesAvailableToRead();
        // The size is limited to what the stream holds before it is used to allocate. With a size
        // of 1000 and 600 bytes left, 600 are read and parsed, and m_record stays empty.
        const uint32_t have = size < available ? size : available;
        std::vector<unsigned char> bytes(have ? have : 1);
        uint32_t got = have;
        if (have)
            stream->read(bytes.data(), &got);
        // A record read whole is kept as it is for the writer, whatever its
        // fields turn out to be.
        if (got == size)
            e.m_record.assign(bytes.begin(), bytes.begin() + got);
        void* buffer = bytes.data();
        // The vector is declared before the stream and so outlives it.
        std::unique_ptr<SsrwOOStream> record(SsrwOOStream::openMemStreamForReading(&buffer, got));
        parseRecord(e, record.get(), size);
    }
    catch (const CsException&)
    {
        // A damaged envelope keeps what was read before the fault.
    }
}

void OcParser::parseRecord(OcMsoEnvelope& e, SsrwOOStream* stream, uint32_t size)
{
    if (stream->readLEword() != 0xF01A)
        throw CsException(8010);
    // The memory stream begins at the record, so this is byte 20 of the record and not of the
    // document stream.
    stream->seek(20, STG_START);
    e.m_headerValue = stream->readLEdword();
    skip(stream, 4);
    e.m_firstDate = stream->readLEdword();
    makeStringFromStream(e.m_flagText, stream, 0, false);

    const uint32_t senderLength = stream->readLEdword();
    if (senderLength)
        parseFromRecord(senderLength, e.m_sender, stream);
    else
        skip(stream, 2);
    // This word decides whether two more bytes follow, and so where all later fields begin.
    if (stream->readLEword() == 0)
        skip(stream, 2);

    e.m_secondDate = stream->readLEdword();
    e.m_thirdDate = stream->readLEdword();
    skip(stream, 8);
    // Both values take 32 bits in the stream, but only the low 16 are kept: 0x00010002 becomes 2.
    e.m_shortValue1 = static_cast<uint16_t>(stream->readLEdword());
    e.m_shortValue2 = static_cast<uint16_t>(stream->readLEdword());

    makeStringFromStream(e.m_text1, stream, 0, false);
    skip(stream, 4);
    e.m_intValue = stream->readLEdword();
    makeStringFromStream(e.m_text2, stream, 0, false);
    makeStringFromStream(e.m_text3, stream, 0, true);

    skip(stream, 8);
    parseContactCollection(e.m_contacts1, stream);
    skip(stream, 8);
    // The second list in the stream goes to m_contacts3 and the third to m_contacts2; the order of
    // these calls is the order in the file.
    parseContactCollection(e.m_contacts3, stream);
    skip(stream, 8);
    parseContactCollection(e.m_contacts2, stream);

    const uint32_t attachments = stream->readLEdword();
    // An attachment takes at least 13 bytes: two 32-bit values around its
    // name length byte and its size.
    need(stream, static_cast<uint64_t>(attachments) * 13);
    for (uint32_t i = 0; i < attachments; ++i)
    {
        skip(stream, 4);
        // The envelope owns the attachment from here on, so a fault further down keeps it, with a
        // size of zero until its data has been read.
        OcMsoEnvelope::Attachment* a = e.addAttachment();
        const unsigned char nameLength = stream->readByte();
        makeStringFromStream(a->m_name, stream, nameLength, false);
        const uint32_t attachmentSize = stream->readLEdword();
        skip(stream, 4);
        need(stream, attachmentSize);
        a->m_pData = new unsigned char[attachmentSize ? attachmentSize : 1];
        uint32_t got = attachmentSize;
        if (attachmentSize)
            stream->read(a->m_pData, &got);
        // The size records the bytes delivered, which may be fewer than the record announced.
        a->m_size = got;
    }

    const uint32_t bodyBytes = stream->readLEdword();
    need(stream, bodyBytes);
    if (bodyBytes)
    {
        std::vector<unsigned char> body(bodyBytes);
        readExactly(stream, body.data(), bodyBytes);
        e.m_body.clear();
        e.m_body.reserve(bodyBytes);
        // Each byte becomes one unit without any decoding, so 0xE9 is held as 0x00E9.
        for (uint32_t i = 0; i < bodyBytes; ++i)
            e.m_body.m_pBuffer[i] = body[i];
        e.m_body.setCount(bodyBytes);
    }

    // What the record holds beyond the parsed part is kept as it is.
    const uint32_t consumed = stream->getPos();
    if (consumed < size)
    {
        // The amount comes from the stream and not from size, since the record may be cut short:
        // with a size of 1000, 600 bytes held and 580 consumed, 20 are kept.
        const uint32_t extra = stream->getBytesAvailableToRead();
        e.reserveExtraData(extra);
        readExactly(stream, e.m_pExtraData, extra);
    }
}
