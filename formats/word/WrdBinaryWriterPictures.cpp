// Writing pictures (header, file name or raw bytes, then the shape and blip
// store entry into "Data"), the document drawing into DggInfo with the
// drawing group's blips at the end of "WordDocument", and the FSPA tables.
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshWriter.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "foundation/base/CsException.h"

// The order is fixed: the header opens the picture and records its start, and the two parts behind
// it are appended to the same picture. Its final size is filled in later by
// finishPreviousPicture().
void WrdBinaryWriter::write(WrdPicture& picture)
{
    // Every part must be there: a picture without them is refused.
    if (!picture.getWrdPictureProperties() || !picture.getPictureGlobals() || !picture.getPictureBlob())
        throw CsException(1004);
    write(*picture.getWrdPictureProperties());
    write(*picture.getPictureGlobals());
    write(*picture.getPictureBlob());
}

// Opens a picture at the end of "Data" and records where it lies, so that
// write(WrdCharacterTextRun&) can later point the character at the same story and CP to it.
// Pictures must therefore be written before the character runs.
void WrdBinaryWriter::write(WrdPictureProperties& properties)
{
    ensureSemanticObjectOrderMaintained(eOrderPictures);
    // The cast turns a negative text type into a large number, so one comparison keeps the index
    // into the eight location maps within 0 to 7.
    if (properties.cp < 0 || static_cast<uint32_t>(properties.textType) > 7)
        throw CsException(1004);
    // The previous picture ends where "Data" ends now, so its size has to be settled before this
    // header is appended.
    finishPreviousPicture();
    SsrwOOStream& d = data();
    d.seek(0, STG_END);
    const uint32_t start = d.getPos();
    m_pictureStart = static_cast<int32_t>(start);
    // A provisional place, directly behind the header. writePicture() replaces it when the shape
    // container starts later, for instance behind a file name.
    m_pictureShapeStart = start + WrdPictureProperties::kHeaderSize;
    m_pictureLocations[properties.textType][static_cast<uint32_t>(properties.cp)] = start;
    m_pRecordWriter->write(properties, d);
    m_lastOrder = eOrderPictures;
    m_completedOrder = eOrderPictures;
}

// Patches the size of the open picture into the first four bytes of its header. With a start of
// 1000 and a stream end of 1500, the dword 500 goes to offset 1000. A start of -1 means that no
// picture is open, which makes repeated calls harmless.
void WrdBinaryWriter::finishPreviousPicture()
{
    if (m_pictureStart != -1) {
        // Whatever the header said, it carries the picture's true size.
        if (m_pEshWriter)
            m_pEshWriter->finish();
        SsrwOOStream& d = data();
        d.seek(0, STG_END);
        const uint32_t end = d.getPos();
        d.seek(m_pictureStart, STG_START);
        d.writeLEdword(end - static_cast<uint32_t>(m_pictureStart));
        // Back to the end, or the next bytes written would land inside the header just patched.
        d.seek(static_cast<int32_t>(end), STG_START);
    }
    m_pictureStart = -1;
}

// Closes the last picture, which has no following header to close it, and marks the picture step
// as complete even if there was no picture.
void WrdBinaryWriter::finishPicture()
{
    finishPreviousPicture();
    if (m_pEshWriter)
        m_pEshWriter->finish();
    m_completedOrder = eOrderPictures;
}

// Stores the name as a length byte followed by one byte per character, the low half of each. The
// mask keeps n at 255 or less, so length and characters fit the 256-byte buffer.
void WrdBinaryWriter::write(WrdPictureFilename& name)
{
    checkInitialized();
    const uint32_t n = name.name.m_ulCount & 0xFF;
    unsigned char bytes[256];
    bytes[0] = static_cast<unsigned char>(n);
    for (uint32_t i = 0; i < n; ++i)
        bytes[1 + i] = static_cast<unsigned char>(name.name.m_pBuffer[i]);
    SsrwOOStream& d = data();
    d.seek(0, STG_END);
    writeAll(d, bytes, n + 1);
}

void WrdBinaryWriter::write(WrdPictureBinary& picture)
{
    checkInitialized();
    const OcBinaryData& block = picture.data;
    if (block.m_length == 0)
        return;
    // The length may not exceed what the block says it has allocated, or the write would read past
    // the buffer.
    if (!block.m_pBuffer || block.m_length > block.m_capacity)
        throw CsException(1004);
    SsrwOOStream& d = data();
    d.seek(0, STG_END);
    writeAll(d, block.m_pBuffer, block.m_length);
}

void WrdBinaryWriter::write(WrdEshRoot& root)
{
    checkInitialized();
    // Must be set before the root is written: writeEshRoot() picks the target stream by it, and
    // write(EshObject&) decides by it how blip entries are treated.
    m_lastDrawingType = root.getEshType();
    // The cast selects the EshObject overload. Without it this method would call itself without
    // end.
    write(static_cast<EshObject&>(root));
    const ChVector<EshObject*>& children = root.getChildren();
    for (uint32_t i = 0; i < children.m_count; ++i)
        write(*children[i]);
}

// A root, type 1, starts or continues a drawing. Every other record is appended to the drawing in
// progress and is refused if none has been started.
void WrdBinaryWriter::write(EshObject& object)
{
    checkInitialized();
    if (object.getType() == 1) {
        writeEshRoot(static_cast<EshRoot&>(object));
        return;
    }
    if (!m_pEshWriter || !m_pEshWriter->isStarted())
        throw CsException(1003);
    // The blip has to leave for "WordDocument" first, because the entry written below into DggInfo
    // carries the offset and size that saveBlip() sets.
    if (m_lastOrder == eOrderOfficeDrawing && object.getType() == 0xF007)
        saveBlip(dynamic_cast<EshBSE*>(&object));
    // A picture's blip entry names the place of the picture's own records
    // (its shape container), as Word's files do: the record writer puts the
    // place of the blip it carries there, and the place a caller set counts
    // the sizes the source declared, which need not be those written.
    if (m_lastOrder == eOrderPictures && m_lastDrawingType == eEshPictureBlips && object.getType() == 0xF007) {
        SsrwOOStream& d = data();
        d.seek(0, STG_END);
        const uint32_t entry = d.getPos();
        m_pEshWriter->write(object);
        const uint32_t end = d.getPos();
        // Skips the 8-byte record header and 28 bytes of the entry to reach its blip offset. An
        // entry at 2000 is patched at 2036.
        d.seek(static_cast<int32_t>(entry + 8 + 28), STG_START);
        d.writeLEdword(m_pictureShapeStart);
        d.seek(static_cast<int32_t>(end), STG_START);
        return;
    }
    m_pEshWriter->write(object);
}

void WrdBinaryWriter::writeEshRoot(EshRoot& root)
{
    if (m_lastDrawingType == eEshPictureShape || m_lastDrawingType == eEshPictureBlips)
        writePicture(root);
    else
        writeOfficeDrawing(root);
}

void WrdBinaryWriter::writePicture(EshRoot& root)
{
    ensureSemanticObjectOrderMaintained(eOrderPictures);
    if (root.getNumChildren() == 0)
        return;
    if (!m_pEshWriter)
        m_pEshWriter = new WrdEshWriter();
    SsrwOOStream& d = data();
    d.seek(0, STG_END);
    // Blip entries that follow are given this place, so the shape root has to come before the
    // blips root. The blips root leaves the value alone.
    if (m_lastDrawingType == eEshPictureShape)
        m_pictureShapeStart = d.getPos();
    m_pEshWriter->start(&d);
    m_pEshWriter->write(root);
    m_lastOrder = eOrderPictures;
}

// The first root opens DggInfo at the end of the table stream and starts the writer. The writer
// then stays started, so later roots and their children are appended to the same block until
// finishOfficeDrawing().
void WrdBinaryWriter::writeOfficeDrawing(EshRoot& root)
{
    if (root.getNumChildren() == 0)
        return;
    SsrwOOStream& t = table();
    if (m_lastOrder == eOrderOfficeDrawing) {
        // A label byte before each drawing after the drawing group.
        if (m_lastDrawingType != eEshMainDocumentDrawing && m_lastDrawingType != eEshHeaderDocumentDrawing)
            throw CsException(2005);
        if (!m_pEshWriter || !m_pEshWriter->isStarted())
            throw CsException(1003);
        t.seek(0, STG_END);
        t.writeByte(m_lastDrawingType == eEshMainDocumentDrawing ? 0 : 1);
    } else {
        ensureSemanticObjectOrderMaintained(eOrderOfficeDrawing);
        t.seek(0, STG_END);
        WrdFileInformationBlock::FCLCB& entry = m_pFib->getFCLCBReference(eDggInfo);
        entry.fc = static_cast<int32_t>(t.getPos());
        // The length is unknown until all drawings are written; finishOfficeDrawing() fills it in.
        entry.lcb = 0;
        if (!m_pEshWriter)
            m_pEshWriter = new WrdEshWriter();
        m_pEshWriter->start(&t);
    }
    m_pEshWriter->write(root);
    m_lastOrder = eOrderOfficeDrawing;
}

// Moves the blip of a store entry to the end of "WordDocument" and leaves its offset and size in
// the entry. Entries without a blip stay as they are.
void WrdBinaryWriter::saveBlip(EshBSE* entry)
{
    if (!entry || !entry->getBlip())
        return;
    SsrwOOStream& w = wordDocument();
    w.seek(0, STG_END);
    const uint32_t delay = w.getPos();
    EshBlip* blip = entry->getBlip();
    EshRoot root;
    root.appendChild(blip->getType(), blip->getVersion());
    // A writer of its own, since m_pEshWriter is in the middle of the drawing in the table stream.
    EshBinaryWriter writer;
    writer.start(&w);
    writer.write(root);
    writer.write(*blip);
    // Taking no blip deletes the one held.
    entry->takeBlip(nullptr);
    entry->setFoDelay(delay);
    // Relies on the stream still standing behind the blip: from 4096 to 5120 gives a size of 1024.
    entry->setSize(w.getPos() - delay);
    writer.finish();
}

// Sets the length of DggInfo to everything from its start to the end of the table stream: a start
// of 300 and an end of 900 give 600. Nothing unrelated may be appended to that stream in between.
void WrdBinaryWriter::finishOfficeDrawing()
{
    if (m_pEshWriter && m_pEshWriter->isStarted()) {
        SsrwOOStream& t = table();
        t.seek(0, STG_END);
        WrdFileInformationBlock::FCLCB& entry = m_pFib->getFCLCBReference(eDggInfo);
        entry.lcb = t.getPos() - static_cast<uint32_t>(entry.fc);
        m_pEshWriter->finish();
    }
    m_completedOrder = eOrderOfficeDrawing;
}

void WrdBinaryWriter::write(WrdFileShapeAddressTable& shapes)
{
    checkInitialized();
    const uint32_t n = shapes.getNumberOfEntries();
    if (n == 0)
        return;
    const SemanticObjectWriteOrderEnums order = shapes.textType == eMainText ? eOrderMainShapes : eOrderHeaderShapes;
    ensureSemanticObjectOrderMaintained(order);
    WrdCPTable cps;
    // n shapes need n + 1 CPs, one start for each and a closing one that is added below.
    for (uint32_t i = 0; i < n; ++i)
        cps.cps.push_back(static_cast<int32_t>(shapes[i].cp));
    if (shapes.textType == eMainText) {
        // For the main text the closing CP lies one past all eight stories together: 100 main and
        // 20 header characters give 121. Other stories close at their own character count.
        uint32_t total = 0;
        for (int k = 0; k < 8; ++k)
            total += static_cast<uint32_t>(m_pFib->getNumberOfCharInText(static_cast<TextTypeEnums>(k)));
        cps.cps.push_back(static_cast<int32_t>(total + 1));
    } else {
        cps.cps.push_back(m_pFib->getNumberOfCharInText(shapes.textType));
    }
    WrdFileInformationBlock::FCLCB& entry =
        m_pFib->getFCLCBReference(shapes.textType == eHeaderText ? ePlcSpaHdr : ePlcSpaMom);
    SsrwOOStream& t = table();
    t.seek(0, STG_END);
    // Positions first, then the addresses right behind them under the same entry, because a PLC is
    // one block of n + 1 CPs and n records.
    m_pRecordWriter->write(cps, entry, t);
    m_pRecordWriter->write(shapes, entry, t);
    m_lastOrder = order;
    m_completedOrder = order;
}
