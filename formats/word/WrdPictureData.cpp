/*
 * Steps through one picture's bytes from header to name to OfficeArt records, listing each
 * top-level record through a callback, and turns a CsException that ends the walk into a return
 * code.
 */
#include "formats/word/WrdPictureData.h"

#include "formats/storage/SsrwOOMemStream.h"
#include "formats/word/WrdEshObjectFactory.h"
#include "formats/word/WrdEshReader.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"

namespace {

void walk(const unsigned char* data, uint32_t size, WrdPictureProperties& properties, WrdPictureDataSummary& summary,
          const EshListingCallback& onRecord)
{
    if (!properties.parseHeader(data, size))
        throw CsException(2001);
    if (properties.mappingMode != 100 && properties.mappingMode != 102)
        return;
    // The picture's bytes end at its data size, or where the block ends.
    uint32_t end = size;
    // A data size of zero or less, or one past the block, leaves the block's own size as the
    // limit.
    if (properties.dataSize > 0 && static_cast<uint32_t>(properties.dataSize) < end)
        end = static_cast<uint32_t>(properties.dataSize);
    uint32_t pos = WrdPictureProperties::kHeaderSize;
    if (properties.mappingMode == 102) {
        // The first test keeps the length byte itself inside the limit before it is read. With a
        // length of 5 after the 68-byte header, the name takes bytes 68 to 73 and the records
        // start at 74.
        if (pos >= end || pos + 1u + data[pos] > end)
            throw CsException(2001);
        summary.nameLength = data[pos];
        pos += 1u + data[pos];
    }
    void* buffer = const_cast<unsigned char*>(data);
    SsrwOOMemStream stream(&buffer, end);
    WrdEshObjectFactory factory;
    // Fewer than 8 bytes cannot hold a record header, so a shorter tail is ignored.
    while (pos + 8u <= end) {
        stream.seek(static_cast<int32_t>(pos), STG_START);
        WrdEshReader reader;
        reader.setObjectFactory(&factory);
        reader.start(&stream);
        const uint32_t recordEnd = reader.getEndPosition();
        EshListDrawing(reader, factory, onRecord);
        ++summary.records;
        // Every record moves the walk forward: start checked its length.
        if (recordEnd <= pos)
            break;
        pos = recordEnd;
    }
}

} // namespace

int32_t WrdWalkPictureData(const unsigned char* data, uint32_t size, WrdPictureProperties& properties,
                           WrdPictureDataSummary& summary, const EshListingCallback& onRecord)
{
    try {
        walk(data, size, properties, summary, onRecord);
    } catch (const CsException& e) {
        return e.m_code ? e.m_code : -1;
    }
    return 0;
}
