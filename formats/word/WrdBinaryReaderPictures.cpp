// Reading pictures (the header in "Data", a file name or raw bytes, the
// shape and blip that follow), the document's OfficeArt content (DggInfo in
// the table stream, with the drawing group's blips in "WordDocument") and
// the file shape address tables.
#include "formats/officeart/EshBSE.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdEshReader.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Reads pictures and OfficeArt drawings as a sequence of calls that share state. Reading the
// picture properties locates the block in "Data" and sets the offset, start and remaining length
// that the file name, raw bytes, shape and blip reads rely on. Reading a WrdEshRoot selects the
// content kind and positions the OfficeArt reader; reading the EshRoot and its objects then
// follows that choice. For the document's drawings, repeated WrdEshRoot reads step from the
// drawing group to one drawing after another, until the kind comes back as eEshNone.
uint32_t sizeOf(SsrwOOStream* stream)
{
    SsrwOOStgInfo* info = stream->getInfo();
    const uint32_t size = info ? info->getSize() : 0;
    // The info object belongs to the caller of getInfo and is deleted here; a null one counts as
    // size 0.
    delete info;
    return size;
}

} // namespace

void WrdBinaryReader::read(WrdPictureProperties& properties)
{
    needStarted();
    // The cast to unsigned turns a negative text type into a huge value, so one comparison covers
    // both ends of the 0 to 7 range that indexes m_pictureLocations.
    if (properties.cp < 0 || static_cast<uint32_t>(properties.textType) > 7)
        throw CsException(1004);
    const uint32_t story = static_cast<uint32_t>(properties.textType);
    const uint32_t cp = static_cast<uint32_t>(properties.cp);
    auto found = m_pictureLocations[story].find(cp);
    if (found == m_pictureLocations[story].end()) {
        // The run there links the character to its data when it is one.
        std::unique_ptr<WrdObject> made(getObjectFactory()->createObject(eWrdCharacterTextRun));
        WrdCharacterTextRun& run = static_cast<WrdCharacterTextRun&>(*made);
        run.textType = properties.textType;
        run.cp = cp;
        read(run);
        found = m_pictureLocations[story].find(cp);
        if (found == m_pictureLocations[story].end())
            throw CsException(1004);
    }
    const uint32_t offset = found->second;
    // Stream positions are signed 32-bit values, so a larger offset could not be passed on to the
    // parser or to seek.
    if (offset > 0x7FFFFFFFu)
        throw CsException(2001);
    m_pParser->parse(properties, static_cast<int32_t>(offset));
    // The whole block must lie inside "Data" and hold its header. A block
    // whose declared size alone runs past the end is read as far as its own
    // records go, when they lie whole inside.
    const uint32_t dataSize = sizeOf(m_pParser->getDataStream());
    // Together these tests keep the remaining data length below from going negative.
    if (properties.headerSize < static_cast<int16_t>(WrdPictureProperties::kHeaderSize) ||
        properties.dataSize < properties.headerSize)
        throw CsException(2001);
    // Cuts found for an earlier picture must not alter this one.
    m_pictureCuts = WrdPictureCuts();
    if (uint64_t(offset) + uint32_t(properties.dataSize) > dataSize) {
        uint32_t whole = m_pParser->wholePictureSize(offset);
        // A shape container, blip entry or blip that the end cuts: the
        // picture is read with what the stream holds of its records.
        if (whole == 0) {
            // The second try accepts cut records and notes where they are. If it reports no cut,
            // its size is dropped and the picture is refused.
            whole = m_pParser->wholePictureSize(offset, true, &m_pictureCuts);
            if (!m_pictureCuts.any())
                whole = 0;
        }
        if (whole == 0 || whole > 0x7FFFFFFFu)
            throw CsException(2001);
        properties.dataSize = static_cast<int32_t>(whole);
        m_pParser->getDataStream()->seek(static_cast<int32_t>(offset + WrdPictureProperties::kHeaderSize), STG_START);
    }
    m_pictureOffset = static_cast<int32_t>(offset);
    // The header's own size decides where the data starts. Offset 1000 with a header of 68 and a
    // block of 500 gives a start of 1068 and 432 bytes left.
    m_pictureDataStart = m_pictureOffset + properties.headerSize;
    m_pictureDataLeft = properties.dataSize - properties.headerSize;
    // Until a shape has been read, the part after it is taken to begin where the data begins.
    m_picturePartEnd = static_cast<uint32_t>(m_pictureDataStart);
    if (m_pParser->getFib().fComplex) {
        const WrdPieceTable& pieces = m_pText->getPieceTable();
        // Piece table lookups use document-wide positions, so the story's start is added to the
        // position within the story. The exceptions of that piece then adjust the properties.
        const uint32_t documentCP = m_pText->getStoryStart(static_cast<int>(story)) + cp;
        m_pParser->applyComplexExceptions(pieces.getPCDAt(pieces.getPcdIdxFromCP(documentCP)), properties);
    }
    // The next picture or drawing read starts the OfficeArt reader afresh.
    m_pEshReader->finish();
    m_officeArtSource = 0;
    // The stream goes before the bytes it was built over. Dropping both makes the next cut picture
    // build its own copy.
    m_cutStream.reset();
    m_cutBytes.clear();
}

void WrdBinaryReader::read(WrdPictureFilename& name)
{
    needStarted();
    // A negative offset means that no picture's properties have been read yet.
    if (m_pictureOffset < 0)
        throw CsException(1004);
    name.name.clear();
    if (m_pictureDataLeft < 1)
        throw CsException(2001);
    SsrwOOStream* data = m_pParser->getDataStream();
    data->seek(m_pictureDataStart, STG_START);
    const uint32_t n = data->readByte();
    // The name never passes the picture's data.
    if (int64_t(n) + 1 > m_pictureDataLeft)
        throw CsException(2001);
    // The length is a single byte, so a name has at most 255 bytes and fits.
    unsigned char bytes[256];
    uint32_t got = n;
    if (n != 0)
        data->read(bytes, &got);
    if (got != n)
        throw CsException(2001);
    // Each byte becomes one 16-bit character unchanged, with no code page conversion.
    for (uint32_t i = 0; i < n; ++i)
        name.name.append(static_cast<unsigned short>(bytes[i]));
    // Moves past the length byte and the name, so the shape or raw bytes start right after. An
    // 8-byte name at 1068 with 432 left gives 1077 and 423. The name must therefore be read once,
    // and before what follows it.
    m_pictureDataStart += static_cast<int32_t>(n + 1);
    m_pictureDataLeft -= static_cast<int32_t>(n + 1);
    m_picturePartEnd = static_cast<uint32_t>(m_pictureDataStart);
}

void WrdBinaryReader::read(WrdPictureBinary& picture)
{
    needStarted();
    if (m_pictureOffset < 0)
        throw CsException(1004);
    OcBinaryData& block = picture.data;
    int64_t count = int64_t(m_pictureDataLeft) - int64_t(block.m_type);
    if (count > int64_t(block.m_capacity))
        count = block.m_capacity;
    // A negative count or a block without a buffer reads nothing, and the length reported is then
    // 0.
    if (count < 0 || !block.m_pBuffer)
        count = 0;
    SsrwOOStream* data = m_pParser->getDataStream();
    data->seek(m_pictureDataStart, STG_START);
    uint32_t got = static_cast<uint32_t>(count);
    if (got != 0)
        data->read(block.m_pBuffer, &got);
    block.m_length = got;
}

void WrdBinaryReader::read(WrdEshRoot& root)
{
    needStarted();
    // The type on the root is a request on entry: a picture kind goes to the picture data, while
    // other kinds ask for the next drawing. It is kept because reading an EshRoot later chooses
    // its path by it.
    m_currentContentKind = root.getEshType();
    if (m_currentContentKind == eEshPictureShape || m_currentContentKind == eEshPictureBlips) {
        readPicture(root);
        return;
    }
    // Set early, so that each return without content reports eEshNone to the caller.
    root.setEshType(eEshNone);
    const WrdFileInformationBlock::FCLCB entry = m_pParser->getFib().getFCLCB(eDggInfo);
    if (entry.lcb == 0)
        return;
    // DggInfo must lie inside the table stream.
    if (entry.fc < 0 || uint64_t(uint32_t(entry.fc)) + entry.lcb > m_pParser->getTableSize())
        throw CsException(2001);
    const uint32_t start = static_cast<uint32_t>(entry.fc);
    const uint32_t end = start + entry.lcb;
    SsrwOOStream* table = m_pParser->getTableStream();
    uint32_t position = start;
    EshTypeEnums kind = eEshDrawingGroup;
    // The value 24 marks that the drawing group has been read from DggInfo, so this call continues
    // after the last part. With DggInfo at 1000 and a group ending at 1200, the label is read at
    // 1200 and the drawing starts at 1201.
    if (m_officeArtSource == 24) {
        // A label byte before each drawing: 0 main text, 1 headers.
        position = m_drawingPartEnd;
        // One byte or less cannot hold a label and a drawing, so the sequence ends here.
        if (position >= end || end - position <= 1) {
            m_pEshReader->finish();
            return;
        }
        table->seek(static_cast<int32_t>(position), STG_START);
        const uint8_t label = table->readByte();
        if (label > 1) {
            m_pEshReader->finish();
            return;
        }
        kind = label == 0 ? eEshMainDocumentDrawing : eEshHeaderDocumentDrawing;
        ++position;
    }
    table->seek(static_cast<int32_t>(position), STG_START);
    m_pEshReader->start(table);
    if (m_pEshReader->getEndPosition() > end) {
        m_pEshReader->finish();
        // Clearing the mark makes a later call begin again with the drawing group instead of
        // continuing from a damaged part.
        m_officeArtSource = 0;
        throw CsException(7009);
    }
    m_officeArtSource = 24;
    // The next call looks for its label byte at this position.
    m_drawingPartEnd = m_pEshReader->getEndPosition();
    root.setEshType(kind);
}

// Relies on the kind stored by the WrdEshRoot read, which must come first.
void WrdBinaryReader::read(EshRoot& root)
{
    needStarted();
    if (m_currentContentKind == eEshPictureShape || m_currentContentKind == eEshPictureBlips)
        readPicture(root);
    else
        readOfficeDrawing(root);
}

void WrdBinaryReader::readOfficeDrawing(EshRoot& root)
{
    m_pEshReader->read(root);
}

void WrdBinaryReader::readPicture(EshRoot& root)
{
    // The root starts without children, so a picture that has no data or no blips reads as empty.
    root.setNumChildren(0);
    if (m_pictureOffset < 0 || m_pictureDataLeft <= 0)
        return;
    const uint32_t end = static_cast<uint32_t>(m_pictureDataStart) + static_cast<uint32_t>(m_pictureDataLeft);
    uint32_t position = static_cast<uint32_t>(m_pictureDataStart);
    if (m_currentContentKind == eEshPictureBlips) {
        // The blips follow the shape; what is left is too short for a record
        // when the picture has none.
        position = m_picturePartEnd;
        // An OfficeArt record header takes 8 bytes, so a shorter rest holds no blip.
        if (position >= end || end - position < 8)
            return;
    }
    SsrwOOStream* data = m_pParser->getDataStream();
    // The copy has the same offsets as "Data", so position and end hold for either stream.
    if (m_pictureCuts.any())
        data = cutPictureData();
    data->seek(static_cast<int32_t>(position), STG_START);
    m_pEshReader->start(data);
    // The record's declared length must not lead the reader out of this picture's data.
    if (m_pEshReader->getEndPosition() > end) {
        m_pEshReader->finish();
        throw CsException(7009);
    }
    m_officeArtSource = 4;
    // The blips, when asked for next, begin where this part ended.
    m_picturePartEnd = m_pEshReader->getEndPosition();
    m_pEshReader->read(root);
}

SsrwOOStream* WrdBinaryReader::cutPictureData()
{
    // Built once per picture: the shape and blip reads share one copy until the next picture's
    // properties drop it.
    if (!m_cutStream) {
        SsrwOOStream* data = m_pParser->getDataStream();
        const uint32_t size = sizeOf(data);
        const WrdPictureCuts& cuts = m_pictureCuts;
        // A cut at 0 means there is none. Otherwise the 8-byte record header must lie inside the
        // stream, because its length field is overwritten below.
        for (uint32_t at : {cuts.shape, cuts.blip})
            if (at != 0 && (at > size || size - at < 8))
                throw CsException(2001);
        // The whole stream is copied, not just the picture, so that offsets stay the same.
        m_cutBytes.resize(size);
        data->seek(0, STG_START);
        uint32_t got = size;
        data->read(m_cutBytes.data(), &got);
        if (got != size)
            throw CsException(2001);
        // The length is the second half of the 8-byte header, hence the 4. Only the copy gets the
        // shortened length, which lets the record end where the data does.
        if (cuts.shape != 0)
            CsLeWriteUnsignedLong(cuts.shapeLength, m_cutBytes.data() + cuts.shape + 4);
        if (cuts.blip != 0)
            CsLeWriteUnsignedLong(cuts.blipLength, m_cutBytes.data() + cuts.blip + 4);
        // The stream takes the address of this member and outlives the call, so a local pointer
        // would not do.
        m_cutBuffer = m_cutBytes.data();
        m_cutStream.reset(new SsrwOOMemStream(&m_cutBuffer, size));
    }
    return m_cutStream.get();
}

void WrdBinaryReader::read(EshObject& object)
{
    needStarted();
    m_pEshReader->read(object);
    // Blip store entries of the drawing group keep their blip in
    // "WordDocument"; those of picture data carry it inside.
    if (m_officeArtSource == 24 && object.getType() == 0xF007)
        if (EshBSE* entry = dynamic_cast<EshBSE*>(&object))
            loadBlip(*entry, m_pParser->getWordDocumentStream());
}

void WrdBinaryReader::seek(const EshContainer& container, uint32_t index)
{
    needStarted();
    OcBinaryReader::seek(container, index);
}

void WrdBinaryReader::seek(const EshRoot& root, uint32_t index)
{
    needStarted();
    OcBinaryReader::seek(root, index);
}

void WrdBinaryReader::read(WrdFileShapeAddressTable& shapes)
{
    needStarted();
    // Shape addresses exist only for the main text and the headers.
    if (shapes.textType != eMainText && shapes.textType != eHeaderText)
        throw CsException(1004);
    const FCLCBIndexEnums entry = shapes.textType == eHeaderText ? ePlcSpaHdr : ePlcSpaMom;
    WrdCPTable cps;
    m_pParser->parse(cps, entry);
    // The shapes must be parsed before the loop, which writes each position into an entry that
    // already exists.
    m_pParser->parse(shapes);
    // The last CP closes the table.
    for (uint32_t i = 1; i < cps.cps.m_count; ++i)
        shapes[i - 1].cp = static_cast<uint32_t>(cps.cps[i - 1]);
}
