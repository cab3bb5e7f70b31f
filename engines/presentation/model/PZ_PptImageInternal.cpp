/*
 * Turns a buffer of picture bytes into a shared PZ_Image and builds the blip-store entry for it on
 * first request. For metafiles the constructor also reads the picture's dimensions from the header
 * through metafileSize, which checks the length before each direct read. The entry is kept in the
 * base class, which deletes it.
 */
#include "engines/presentation/model/PZ_PptImageInternal.h"

#include <cstring>
#include <memory>

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "formats/metafile/pict/PictHeader.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshHeader.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint16_t BlipStoreEntryType = 0xF007;
// A blip record's bytes before the picture: the record header and one UID,
// then a tag byte for a bitmap or the 34-byte metafile header.
const uint32_t BitmapOverhead = 8 + 16 + 1;
const uint32_t MetafileOverhead = 8 + 16 + 34;

bool isMetafile(EshBlipTypeEnums type)
{
    return type == EshBlipType_emf || type == EshBlipType_wmf || type == EshBlipType_pict;
}

// memcpy allows any alignment; the bytes are taken in the machine's own order.
int32_t int32At(const unsigned char* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

int16_t int16At(const unsigned char* p)
{
    uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return static_cast<int16_t>(v);
}

// The 64-bit arguments keep the subtraction from overflowing: -2147483648 to 2147483647 gives
// 4294967295, which still fits. Edges 100 and 740 give 640; reversed or equal edges give 0.
uint32_t extent(int64_t low, int64_t high)
{
    return high > low && high - low <= 0xFFFFFFFFll ? static_cast<uint32_t>(high - low) : 0u;
}

} // namespace

PZ_PptImageInternal::PZ_PptImageInternal(PZ_Utils::Buf& buffer, EshBlipTypeEnums type)
{
    m_blipType = type;
    m_size = buffer.m_length;
    if (isMetafile(type))
    {
        // The bytes are held as they are, so the uncompressed count is simply the buffer's length.
        const PZ_Image::MetafileAttributes attributes(buffer.m_length,
                                                      metafileSize(buffer.m_data, buffer.m_length, type));
        m_image = Smart_ptr<PZ_Image>(new PZ_Image(buffer.m_data, buffer.m_length, type,
                                                   ObjectOrNothing<PZ_Image::MetafileAttributes>(attributes)));
    }
    else
        m_image = Smart_ptr<PZ_Image>(new PZ_Image(buffer.m_data, buffer.m_length, type));
    // Emptied only once the image holds the bytes; if building it throws, the buffer still has its
    // pointer and length. The array must come from new[], since PZ_Image frees it with delete[].
    buffer.m_data = nullptr;
    buffer.m_length = 0;
}

PZ_PptImageInternal::~PZ_PptImageInternal() {}

EshBSE* PZ_PptImageInternal::getBSE()
{
    if (!m_bse)
    {
        const EshBlipTypeEnums type = m_image->getType();
        // Held by the unique_ptr while it is filled in, so an exception frees it and m_bse stays
        // null for the next call to try again.
        std::unique_ptr<EshBSE> entry(
            new EshBSE(EshHeader(2, static_cast<int16_t>(type), BlipStoreEntryType, 0, 0)));
        entry->setWin32Type(type);
        entry->setMacOSType(type);
        // A bitmap of 1000 bytes gives 1025, a metafile of 1000 bytes 1058.
        entry->setSize(m_image->getSize() + (isMetafile(type) ? MetafileOverhead : BitmapOverhead));
        entry->setCRef(1);
        entry->setUsage(static_cast<EshBlipUsageEnums>(0));
        entry->setUnused2(0);
        entry->setUnused3(0);
        setBSE(entry.release());
    }
    return m_bse;
}

CsPoint<uint32_t> PZ_PptImageInternal::metafileSize(const unsigned char* data, uint32_t length,
                                                     EshBlipTypeEnums type)
{
    if (!data)
        return CsPoint<uint32_t>(0, 0);
    switch (type)
    {
    case EshBlipType_emf:
        // The header record (type 1) holds the bounds at 8: left, top,
        // right, bottom.
        if (length >= 24 && int32At(data) == 1)
            return CsPoint<uint32_t>(extent(int32At(data + 8), int32At(data + 16)),
                                     extent(int32At(data + 12), int32At(data + 20)));
        break;
    case EshBlipType_wmf:
        // A placeable header (key 0x9AC6CDD7) holds its box at 6.
        if (length >= 14 && static_cast<uint32_t>(int32At(data)) == 0x9AC6CDD7u)
            return CsPoint<uint32_t>(extent(int16At(data + 6), int16At(data + 10)),
                                     extent(int16At(data + 8), int16At(data + 12)));
        break;
    case EshBlipType_pict:
    {
        PictHeader header;
        if (PictHeader::Read(data, length, header))
            return CsPoint<uint32_t>(extent(header.m_frame[0], header.m_frame[2]),
                                     extent(header.m_frame[1], header.m_frame[3]));
        break;
    }
    default:
        break;
    }
    return CsPoint<uint32_t>(0, 0);
}

} // namespace PZEngine
} // namespace ORX
