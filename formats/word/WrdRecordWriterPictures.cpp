// The records of pictures and shape anchors: the picture header and the
// FSPA tables.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "foundation/base/CsException.h"

// The header is assembled in a stack buffer of the fixed size and written in one piece. Picture
// data is not part of it.
void WrdRecordWriter::write(const WrdPictureProperties& properties, SsrwOOStream& stream)
{
    unsigned char header[WrdPictureProperties::kHeaderSize];
    properties.writeHeader(header);
    writeAll(stream, header, sizeof header);
}

void WrdRecordWriter::write(const WrdFileShapeAddress& address, SsrwOOStream& stream)
{
    unsigned char bytes[WrdFileShapeAddress::kSize];
    address.write(bytes);
    writeAll(stream, bytes, sizeof bytes);
}

// Adds the bytes written to the entry's length and leaves fc alone, so the caller must have set
// both beforehand. An empty table writes nothing and leaves the entry as it was.
void WrdRecordWriter::write(const WrdFileShapeAddressTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    for (uint32_t i = 0; i < table.getNumberOfEntries(); ++i)
        write(table[i], stream);
    entry.lcb += stream.getPos() - start;
}
