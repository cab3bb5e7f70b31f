#include "formats/officeart/EshRecordWriterVisitor.h"

#include <vector>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropValWriterVisitor.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsString.h"

EshRecordWriterVisitor::EshRecordWriterVisitor(SsrwOOStream* stream) : m_clientVisitor(nullptr), m_stream(stream) {}

EshRecordWriterVisitor::~EshRecordWriterVisitor()
{
    delete m_clientVisitor;
}

void EshRecordWriterVisitor::takeClientVisitor(EshClientDataModelVisitor* client)
{
    if (client == m_clientVisitor)
        return;
    delete m_clientVisitor;
    m_clientVisitor = client;
}

bool EshRecordWriterVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    if (m_clientVisitor)
    {
        const uint32_t before = m_stream->getPos();
        if (!visitorVisitor.visit(*m_clientVisitor))
            return false;
        if (m_stream->getPos() != before)
            return true;
    }
    return EshDataModelVisitor::accept(visitorVisitor);
}

void EshRecordWriterVisitor::writeBytes(const void* data, uint32_t n)
{
    EshPropValWriterVisitor::writeBytes(m_stream, data, n);
}

void EshRecordWriterVisitor::writeHeader(const EshHeader& header)
{
    m_stream->seek(static_cast<int32_t>(header.m_offset), STG_START);
    unsigned char bytes[EshHeader::Size];
    header.writeBytes(bytes);
    writeBytes(bytes, EshHeader::Size);
}

void EshRecordWriterVisitor::beginRecord(EshHeader& header)
{
    header.m_offset = m_stream->getPos();
    writeHeader(header);
}

void EshRecordWriterVisitor::endRecord(EshHeader& header)
{
    const uint32_t end = m_stream->getPos();
    header.m_dataLength = static_cast<int32_t>(end - (header.m_offset + EshHeader::Size));
    writeHeader(header);
    m_stream->seek(static_cast<int32_t>(end), STG_START);
}

bool EshRecordWriterVisitor::writeAtom(EshAtom& atom)
{
    EshHeader header = atom.getHeader();
    beginRecord(header);
    const bool handled = atom.accept(*this);
    writeRest(atom);
    header.m_instance = atom.getInstance();
    endRecord(header);
    return handled;
}

void EshRecordWriterVisitor::writeRest(const EshAtom& atom)
{
    if (!atom.m_rest.empty())
        writeBytes(atom.m_rest.data(), static_cast<uint32_t>(atom.m_rest.size()));
}

void EshRecordWriterVisitor::writeData(const OcBinaryData& data)
{
    writeBytes(data.m_pBuffer, data.m_length);
}

uint32_t EshRecordWriterVisitor::encodeColor(const EshColor& color)
{
    return EshColor::encodeColor(color);
}

uint32_t EshRecordWriterVisitor::encodeBlipFlags(const EshBlipFlags& flags)
{
    return flags.encode();
}

uint32_t EshRecordWriterVisitor::encodeFillMethod(const EshFillMethod& method)
{
    return method.encode();
}

uint32_t EshRecordWriterVisitor::encodeTableProperties(const EshTableProperties& properties)
{
    return properties.encode();
}

uint32_t EshRecordWriterVisitor::countOptEntries(const EshOpt& opt)
{
    uint32_t count = 0;
    bool boolBlock = false;
    uint32_t lastBoolBlock = 0;
    const EshOpt::Entries& entries = opt.getEntries();
    for (EshOpt::Entries::const_iterator it = entries.begin(); it != entries.end(); ++it)
    {
        const EshOpt::PType type = EshOpt::getPropertyType(it->first);
        if (type == EshOpt::Generic)
            continue;
        if (type != EshOpt::Bool)
        {
            ++count;
            continue;
        }
        // Entries come in ascending order, so a block's booleans are adjacent.
        const uint32_t block = it->first / 64u;
        if (!boolBlock || block != lastBoolBlock)
            ++count;
        boolBlock = true;
        lastBoolBlock = block;
    }
    return count;
}

void EshRecordWriterVisitor::writeOptEntry(uint16_t id, bool blipId, bool complex, uint32_t operand)
{
    unsigned char bytes[6];
    CsLeWriteUnsignedShort(static_cast<uint16_t>(id | (blipId ? 0x4000u : 0u) | (complex ? 0x8000u : 0u)), bytes);
    CsLeWriteUnsignedLong(operand, bytes + 2);
    writeBytes(bytes, 6);
}

void EshRecordWriterVisitor::writeOptFlagsEntry(uint32_t block, uint16_t useMask, uint16_t values)
{
    if (useMask == 0)
        return;
    writeOptEntry(static_cast<uint16_t>(block * 64u + 63u), false, false,
                  static_cast<uint32_t>(useMask) << 16 | values);
}

std::vector<unsigned char> EshRecordWriterVisitor::encodeOpt(EshOpt& opt)
{
    const int16_t instance = opt.getInstance();
    SsrwOOVectorStream memory;
    EshRecordWriterVisitor writer(&memory);
    writer.writeOptBody(opt);
    opt.setInstance(instance);
    return memory.takeBytes();
}

bool EshRecordWriterVisitor::visit(EshOpt& opt)
{
    // A table read from a file and not changed since goes back as it was read.
    if (const EshOpt::AsRead* asRead = opt.getAsRead())
    {
        if (encodeOpt(opt) == asRead->encoding)
        {
            if (!asRead->body.empty())
                writeBytes(asRead->body.data(), static_cast<uint32_t>(asRead->body.size()));
            opt.setInstance(asRead->instance);
            return true;
        }
    }
    writeOptBody(opt);
    return true;
}

void EshRecordWriterVisitor::writeOptBody(EshOpt& opt)
{
    const uint32_t n = countOptEntries(opt);
    opt.setInstance(static_cast<int16_t>(n));
    // Complex data follows the n entries.
    uint32_t complexPos = m_stream->getPos() + 6u * n;

    bool inBlock = false;
    uint32_t block = 0;
    uint16_t useMask = 0;
    uint16_t values = 0;
    const EshOpt::Entries& entries = opt.getEntries();
    for (EshOpt::Entries::const_iterator it = entries.begin(); it != entries.end(); ++it)
    {
        const EshOpt::PID id = it->first;
        const EshOpt::Value& value = it->second;
        const EshOpt::PType type = EshOpt::getPropertyType(id);
        if (type == EshOpt::Generic)
            continue; // properties without a type are not written
        if (!inBlock || id / 64u != block)
        {
            if (inBlock)
                writeOptFlagsEntry(block, useMask, values);
            inBlock = true;
            block = id / 64u;
            useMask = 0;
            values = 0;
        }
        const uint16_t word = static_cast<uint16_t>(id);
        switch (type)
        {
        case EshOpt::Bool:
        {
            const uint16_t bit = static_cast<uint16_t>(1u << (63u - id % 64u));
            useMask = static_cast<uint16_t>(useMask | bit);
            if (value.getBool())
                values = static_cast<uint16_t>(values | bit);
            break;
        }
        case EshOpt::Long:
        case EshOpt::FixedPoint:
            writeOptEntry(word, false, false, static_cast<uint32_t>(value.getLong()));
            break;
        case EshOpt::Blip:
            writeOptEntry(word, true, false, value.getBlip());
            break;
        case EshOpt::Color:
            writeOptEntry(word, false, false, encodeColor(value.getColor()));
            break;
        case EshOpt::BlipFlags:
            writeOptEntry(word, false, false, encodeBlipFlags(value.getBlipFlags()));
            break;
        case EshOpt::FillMethod:
            writeOptEntry(word, false, false, encodeFillMethod(value.getFillMethod()));
            break;
        case EshOpt::TableProperties:
            writeOptEntry(word, false, false, encodeTableProperties(value.getTableProperties()));
            break;
        case EshOpt::String:
        case EshOpt::Complex:
        {
            // The value goes to the complex data area; its entry gives the
            // number of bytes written there.
            const uint32_t entryPos = m_stream->getPos();
            m_stream->seek(static_cast<int32_t>(complexPos), STG_START);
            if (type == EshOpt::String)
            {
                if (const CsString* s = value.getString())
                {
                    std::vector<unsigned char> bytes((static_cast<size_t>(s->m_ulCount) + 1) * 2, 0);
                    if (s->m_ulCount)
                        CsLeWriteUnicodeChars(s->m_pBuffer, static_cast<int32_t>(s->m_ulCount), bytes.data());
                    writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
                }
            }
            else if (EshPropVal* complex = value.getComplex())
            {
                EshPropValWriterVisitor writer(m_stream);
                complex->accept(&writer);
            }
            const uint32_t end = m_stream->getPos();
            const uint32_t written = end - complexPos;
            complexPos = end;
            m_stream->seek(static_cast<int32_t>(entryPos), STG_START);
            writeOptEntry(word, true, true, written);
            break;
        }
        default:
            break;
        }
    }
    if (inBlock)
        writeOptFlagsEntry(block, useMask, values);
    m_stream->seek(static_cast<int32_t>(complexPos), STG_START);
}
