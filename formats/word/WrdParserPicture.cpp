// The picture header and the file shape addresses.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

void readExactly(SsrwOOStream& stream, unsigned char* out, uint32_t count)
{
    uint32_t n = count;
    stream.read(out, &n);
    if (n != count)
        throw CsException(2001);
}

} // namespace

void WrdParser::parse(WrdPictureProperties& properties, int32_t offset)
{
    if (!m_pData || offset < 0)
        throw CsException(2001);
    const uint32_t size = streamSize(m_pData);
    if (uint64_t(uint32_t(offset)) + WrdPictureProperties::kHeaderSize > size)
        throw CsException(2001);
    m_pData->seek(offset, STG_START);
    unsigned char header[WrdPictureProperties::kHeaderSize];
    readExactly(*m_pData, header, sizeof header);
    properties.parseHeader(header, sizeof header);
}

namespace {

// The blip store entries and blips that follow a picture's shape container.
bool isBlipRecord(uint16_t type)
{
    return type == 0xF007 || (type >= 0xF018 && type <= 0xF117);
}

} // namespace

uint32_t WrdParser::wholePictureSize(uint32_t offset, bool keepCut, WrdPictureCuts* cuts)
{
    WrdPictureCuts found;
    if (cuts)
        *cuts = found;
    if (!m_pData)
        return 0;
    const uint32_t size = streamSize(m_pData);
    if (offset > size || size - offset < WrdPictureProperties::kHeaderSize)
        return 0;
    unsigned char bytes[8];
    m_pData->seek(static_cast<int32_t>(offset), STG_START);
    readExactly(*m_pData, bytes, sizeof bytes);
    const uint32_t declared = CsLeReadUnsignedLong(bytes);
    const uint32_t headerSize = CsLeReadUnsignedShort(bytes + 4);
    const uint16_t mappingMode = CsLeReadUnsignedShort(bytes + 6);
    if (headerSize < WrdPictureProperties::kHeaderSize || declared < headerSize)
        return 0;
    if (declared <= size - offset)
        return declared;
    // Only a shape picture (0x64; 0x66 with a file name first) tells by its
    // records where its own bytes end; those of any other kind are the
    // declared size.
    if (mappingMode != 0x64 && mappingMode != 0x66)
        return 0;
    uint64_t at = uint64_t(offset) + headerSize;
    if (mappingMode == 0x66) {
        if (at >= size)
            return 0;
        m_pData->seek(static_cast<int32_t>(at), STG_START);
        at += 1 + m_pData->readByte();
    }
    // A cut record: the picture is not whole; what is there runs to the end.
    const uint32_t toTheEnd = keepCut ? size - offset : 0;
    // Each step moves on by at least a record header.
    bool shape = false;
    while (at + 8 <= size) {
        m_pData->seek(static_cast<int32_t>(at), STG_START);
        readExactly(*m_pData, bytes, sizeof bytes);
        const uint16_t type = CsLeReadUnsignedShort(bytes + 2);
        const uint32_t length = CsLeReadUnsignedLong(bytes + 4);
        const bool expected = shape ? isBlipRecord(type) : type == 0xF004 && (bytes[0] & 0x0F) == 0x0F;
        if (!expected)
            break;
        if (length <= size - at - 8) {
            at += 8 + uint64_t(length);
            shape = true;
            continue;
        }
        if (!keepCut)
            return 0;
        if (shape) {
            found.blip = static_cast<uint32_t>(at);
            found.blipLength = static_cast<uint32_t>(size - at - 8);
            if (cuts)
                *cuts = found;
            return size - offset;
        }
        // The shape container: its own records run up to the first blip
        // entry or blip, each whole; the container ends there.
        uint64_t child = at + 8;
        while (child + 8 <= size) {
            m_pData->seek(static_cast<int32_t>(child), STG_START);
            readExactly(*m_pData, bytes, sizeof bytes);
            const uint32_t childLength = CsLeReadUnsignedLong(bytes + 4);
            if (isBlipRecord(CsLeReadUnsignedShort(bytes + 2)))
                break;
            if (childLength > size - child - 8)
                return toTheEnd;
            child += 8 + uint64_t(childLength);
        }
        if (child == at + 8 || child + 8 > size)
            return toTheEnd;
        found.shape = static_cast<uint32_t>(at);
        found.shapeLength = static_cast<uint32_t>(child - at - 8);
        at = child;
        shape = true;
    }
    if (!shape)
        return 0;
    if (cuts)
        *cuts = found;
    return static_cast<uint32_t>(at - offset);
}

void WrdParser::parse(WrdFileShapeAddress& address)
{
    if (!m_pTable)
        throw CsException(2001);
    const uint32_t pos = m_pTable->getPos();
    if (uint64_t(pos) + WrdFileShapeAddress::kSize > m_tableSize)
        throw CsException(2001);
    unsigned char bytes[WrdFileShapeAddress::kSize];
    readExactly(*m_pTable, bytes, sizeof bytes);
    address.parse(bytes, sizeof bytes);
}

void WrdParser::parse(WrdFileShapeAddressTable& table)
{
    const FCLCBIndexEnums entry = table.textType == eHeaderText ? ePlcSpaHdr : ePlcSpaMom;
    table.clear();
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb))
        return;
    // n CPs and one closing CP, then n addresses: a table of another size is
    // damaged. The count is kept to 16 bits as the table has always been read.
    if (lcb < 4 || (lcb - 4) % 30 != 0)
        throw CsException(2001);
    const uint32_t n = static_cast<uint16_t>((lcb - 4) / 30);
    if (uint64_t(n + 1) * 4 + uint64_t(n) * WrdFileShapeAddress::kSize > lcb)
        throw CsException(2001);
    m_pTable->seek(static_cast<int32_t>(fc + (n + 1) * 4), STG_START);
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<WrdFileShapeAddress> address(
            m_pFactory ? static_cast<WrdFileShapeAddress*>(m_pFactory->createObject(eWrdFileShapeAddress))
                       : new WrdFileShapeAddress());
        parse(*address);
        table.append(address.release());
    }
}
