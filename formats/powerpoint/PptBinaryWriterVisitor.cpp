/*
 * Turns record fields into bytes on a bound stream. The put overloads choose the written width
 * from the argument's C++ type, and the other helpers and the visits build on them or write to the
 * stream directly. Zero fill goes through the skip visitor made by init, which shares the stream
 * and its position with the direct writes. init must therefore run before anything is written, and
 * a record's fields, its fill and its kept bytes must go out in that order.
 */
#include "formats/powerpoint/PptBinaryWriterVisitor.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptSkipVisitor.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <memory>

PptBinaryWriterVisitor::PptBinaryWriterVisitor() : m_stream(nullptr), m_esh(nullptr), m_skip(nullptr) {}

// The two helpers are owned and freed here; the stream is the caller's and is left alone.
PptBinaryWriterVisitor::~PptBinaryWriterVisitor()
{
    delete m_esh;
    delete m_skip;
}

void PptBinaryWriterVisitor::init(SsrwOOStream* stream)
{
    // Both helpers are built before the old ones are deleted, so if either construction throws,
    // the visitor keeps its previous helpers and stream.
    std::unique_ptr<EshRecordWriterVisitor> esh(new EshRecordWriterVisitor(stream));
    std::unique_ptr<PptSkipVisitor> skip(new PptSkipVisitor(stream, false, false));
    delete m_esh;
    delete m_skip;
    m_esh = esh.release();
    m_skip = skip.release();
    m_stream = stream;
}

void PptBinaryWriterVisitor::put(uint8_t v)
{
    m_stream->writeByte(v);
}

void PptBinaryWriterVisitor::put(int8_t v)
{
    m_stream->writeByte(static_cast<uint8_t>(v));
}

void PptBinaryWriterVisitor::put(uint16_t v)
{
    m_stream->writeLEword(v);
}

void PptBinaryWriterVisitor::put(int16_t v)
{
    m_stream->writeLEshort(v);
}

void PptBinaryWriterVisitor::put(uint32_t v)
{
    m_stream->writeLEdword(v);
}

void PptBinaryWriterVisitor::put(int32_t v)
{
    m_stream->writeLElong(v);
}

void PptBinaryWriterVisitor::put(float v)
{
    m_stream->writeLEfloat(v);
}

void PptBinaryWriterVisitor::putColour(const PptColor& colour)
{
    // Four single bytes in the order red, green, blue, index; the masks drop anything above the
    // low byte.
    put(static_cast<uint8_t>(colour.m_colour.red & 0xFFu));
    put(static_cast<uint8_t>(colour.m_colour.green & 0xFFu));
    put(static_cast<uint8_t>(colour.m_colour.blue & 0xFFu));
    put(static_cast<uint8_t>(colour.m_index & 0xFF));
}

void PptBinaryWriterVisitor::putBig(uint32_t v)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    // n goes in as the size wanted and is compared afterwards as the size written.
    uint32_t n = 4;
    m_stream->write(bytes, &n);
    if (n != 4)
        throw CsException(15);
}

void PptBinaryWriterVisitor::putBig16(uint16_t v)
{
    put(static_cast<uint8_t>(v >> 8));
    put(static_cast<uint8_t>(v & 0xFFu));
}

void PptBinaryWriterVisitor::putBytes(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return;
    // The comparison below uses the full size, so a vector too long for 32 bits throws as well.
    uint32_t n = static_cast<uint32_t>(bytes.size());
    m_stream->write(bytes.data(), &n);
    if (n != bytes.size())
        throw CsException(15);
}

void PptBinaryWriterVisitor::putUnits(const CsString& text, uint32_t n)
{
    // A shorter text is not padded here, so a caller with a fixed-width field must fill the
    // remainder.
    if (n > text.m_ulCount)
        n = text.m_ulCount;
    for (uint32_t i = 0; i < n; ++i)
        m_stream->writeLEwchar(text.m_pBuffer[i]);
}

void PptBinaryWriterVisitor::zeros(EshRecord& record, uint32_t n)
{
    m_skip->skipKnownBytes(record, n);
}

void PptBinaryWriterVisitor::fillToEnd(EshRecord& record)
{
    // The zeros stop where the bytes kept after the fields begin.
    const PptAtom* atom = dynamic_cast<const PptAtom*>(&record);
    if (!atom || atom->m_rest.empty())
    {
        m_skip->skipUnknownToEnd(record);
        return;
    }
    // The kept bytes count as part of the declared length. With the record at 100, length 20 and 4
    // kept bytes, the end is 100 + 8 + 20 - 4 = 124; from position 110, 14 zeros follow.
    const int64_t end = static_cast<int64_t>(record.getOffset()) + EshHeader::Size + record.getDataLength() -
                        static_cast<int64_t>(atom->m_rest.size());
    // Signed arithmetic lets a position past the end give a negative count, which writes nothing
    // instead of wrapping to a huge fill.
    const int64_t left = end - static_cast<int64_t>(m_stream->getPos());
    if (left > 0)
        zeros(record, static_cast<uint32_t>(left));
}

void PptBinaryWriterVisitor::putRest(EshRecord& record)
{
    if (const PptAtom* atom = dynamic_cast<const PptAtom*>(&record))
        putBytes(atom->m_rest);
}

bool PptBinaryWriterVisitor::visit(EshAtom& record)
{
    fillToEnd(record);
    return true;
}

bool PptBinaryWriterVisitor::visit(OcBinaryData& data)
{
    if (data.m_length == 0)
        return true;
    uint32_t n = data.m_length;
    m_stream->write(data.m_pBuffer, &n);
    if (n != data.m_length)
        throw CsException(15);
    return true;
}

bool PptBinaryWriterVisitor::visit(const EshHeader& header)
{
    // The version takes the low 4 bits and the instance the 12 above: version 2 with instance 3
    // gives 0x0032. Instance bits beyond 12 are lost in the cast.
    put(static_cast<uint16_t>((header.m_version & 0xF) | (static_cast<uint16_t>(header.m_instance) << 4)));
    put(static_cast<uint16_t>(header.m_recordType));
    put(static_cast<uint32_t>(header.m_dataLength));
    return true;
}

// A zero fill up to the declared end, as for a plain atom, would take the place of the children.
bool PptBinaryWriterVisitor::visit(PptProgBinaryTag&)
{
    return true;
}

bool PptBinaryWriterVisitor::visit(PptEshClientData&)
{
    return true;
}

bool PptBinaryWriterVisitor::visit(PptEshClientTextBox&)
{
    return true;
}
