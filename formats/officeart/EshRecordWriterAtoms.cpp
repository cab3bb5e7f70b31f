// The body writers of the drawing, rule, blip store, picture, QuickTime and
// raw atoms.
#include "formats/officeart/EshRecordWriterVisitor.h"

#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshCalloutRule.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshConnectorRule.h"
#include "formats/officeart/EshDeletedPspl.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ByteOrder.h"

namespace {

// A list longer than the 12 bits of a record instance is written only as far
// as its instance can count, so that the count and the body agree.
const uint32_t kMaxInstanceCount = 0xFFF;

uint32_t instanceCount(uint32_t count)
{
    return count < kMaxInstanceCount ? count : kMaxInstanceCount;
}

// Offsets of the size and delay offset fields in a blip store entry's body.
const uint32_t kBseSizeField = 20;
const uint32_t kBseDelayField = 28;

} // namespace

void EshRecordWriterVisitor::put8(uint32_t value)
{
    const unsigned char b = static_cast<unsigned char>(value);
    writeBytes(&b, 1);
}

void EshRecordWriterVisitor::put16(uint32_t value)
{
    unsigned char b[2];
    CsLeWriteUnsignedShort(static_cast<uint16_t>(value), b);
    writeBytes(b, 2);
}

void EshRecordWriterVisitor::put32(uint32_t value)
{
    unsigned char b[4];
    CsLeWriteUnsignedLong(value, b);
    writeBytes(b, 4);
}

bool EshRecordWriterVisitor::visit(EshDgg& atom)
{
    put32(atom.getMaxShapeId());
    put32(atom.getClusterCount());
    put32(atom.getSavedShapeCount());
    put32(atom.getSavedDrawingCount());
    for (uint32_t i = 0; i < atom.getClusters().m_count; ++i)
    {
        put32(atom.getClusters()[i].m_drawingId);
        put32(atom.getClusters()[i].m_currentShapeId);
    }
    return true;
}

bool EshRecordWriterVisitor::visit(EshDg& atom)
{
    put32(atom.getShapeCount());
    put32(atom.getLastShapeId());
    return true;
}

bool EshRecordWriterVisitor::visit(EshSp& atom)
{
    put32(atom.getShapeId());
    put32(atom.getFlagWord() & 0xFFFu);
    return true;
}

bool EshRecordWriterVisitor::visit(EshRectAtom& atom)
{
    const CsRect<int32_t>& r = atom.getBounds();
    if (!atom.writesRectangle())
        return true;
    if (atom.writesShortForm())
    {
        put16(static_cast<uint32_t>(r[1]));
        put16(static_cast<uint32_t>(r[0]));
        put16(static_cast<uint32_t>(r[2]));
        put16(static_cast<uint32_t>(r[3]));
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            put32(static_cast<uint32_t>(r[i]));
    }
    return true;
}

bool EshRecordWriterVisitor::visit(EshDeletedPspl& atom)
{
    put32(atom.getWord());
    return true;
}

bool EshRecordWriterVisitor::visit(EshRegroupItems& atom)
{
    const uint32_t n = instanceCount(atom.getItems().m_count);
    atom.setInstance(static_cast<int16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
    {
        put16(atom.getItems()[i].m_newId);
        put16(atom.getItems()[i].m_oldId);
    }
    return true;
}

bool EshRecordWriterVisitor::visit(EshSelection& atom)
{
    put32(atom.getShapeIds().m_count);
    put32(atom.getSelectionKind());
    put32(atom.getFocusShapeId());
    for (uint32_t i = 0; i < atom.getShapeIds().m_count; ++i)
        put32(atom.getShapeIds()[i]);
    return true;
}

void EshRecordWriterVisitor::writeColorList(EshColorListAtom& atom)
{
    const uint32_t n = instanceCount(atom.getColors().m_count);
    atom.setInstance(static_cast<int16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        put32(encodeColor(atom.getColors()[i]));
}

bool EshRecordWriterVisitor::visit(EshColorMRU& atom)
{
    writeColorList(atom);
    return true;
}

bool EshRecordWriterVisitor::visit(EshSplitMenuColors& atom)
{
    writeColorList(atom);
    return true;
}

bool EshRecordWriterVisitor::visit(EshConnectorRule& atom)
{
    put32(atom.getRuleId());
    put32(atom.getShapeA());
    put32(atom.getShapeB());
    put32(atom.getConnector());
    put32(atom.getSiteA());
    put32(atom.getSiteB());
    return true;
}

bool EshRecordWriterVisitor::visit(EshAlignRule& atom)
{
    put32(atom.getRuleId());
    put32(atom.getFlagWord());
    put32(atom.getProxies().m_count);
    for (uint32_t i = 0; i < atom.getProxies().m_count; ++i)
        put32(atom.getProxies()[i]);
    return true;
}

bool EshRecordWriterVisitor::visit(EshArcRule& atom)
{
    put32(atom.getRuleId());
    put32(atom.getShapeId());
    return true;
}

bool EshRecordWriterVisitor::visit(EshCalloutRule& atom)
{
    put32(atom.getRuleId());
    put32(atom.getShapeId());
    return true;
}

bool EshRecordWriterVisitor::visit(EshQuickTimeData& atom)
{
    put16(EshQuickTimeData::Marker);
    put32(atom.getData().m_length);
    writeData(atom.getData());
    return true;
}

bool EshRecordWriterVisitor::visit(EshRawAtom& atom)
{
    writeData(atom.getData());
    return true;
}

bool EshRecordWriterVisitor::visit(EshBSE& atom)
{
    SsrwOOStream* stream = getStream();
    const uint32_t body = stream->getPos();
    put8(atom.getWin32Type());
    put8(atom.getMacOSType());
    writeBytes(atom.getUid().m_bytes, sizeof(atom.getUid().m_bytes));
    put16(atom.getTag());
    put32(atom.getSize());
    put32(atom.getRef());
    put32(atom.getFoDelay());
    put8(atom.getUsage());
    // The name's length is stored in bytes.
    const uint32_t maxUnits = EshBSE::MaxNameUnits;
    const uint32_t units = atom.getNameLen() < maxUnits ? atom.getNameLen() : maxUnits;
    put8(2 * units);
    put8(atom.getUnused2());
    put8(atom.getUnused3());
    for (uint32_t i = 0; i < units; ++i)
        put16(atom.getBlipName() ? atom.getBlipName()[i] : 0);

    if (EshBlip* blip = atom.getBlip())
    {
        const uint32_t start = stream->getPos();
        writeAtom(*blip);
        const uint32_t end = stream->getPos();
        stream->seek(static_cast<int32_t>(body + kBseSizeField), STG_START);
        put32(end - start);
        stream->seek(static_cast<int32_t>(body + kBseDelayField), STG_START);
        put32(start);
        stream->seek(static_cast<int32_t>(end), STG_START);
    }
    return true;
}

bool EshRecordWriterVisitor::visit(EshBitmapBlip& atom)
{
    writeBytes(atom.getUid().m_bytes, sizeof(atom.getUid().m_bytes));
    if (atom.getPrimary().hasSecondUid())
        writeBytes(atom.getPrimary().getUid2().m_bytes, sizeof(atom.getPrimary().getUid2().m_bytes));
    put8(atom.getPrimary().m_tag);
    writeData(atom.getPrimary().getData());
    return true;
}

bool EshRecordWriterVisitor::visit(EshDibBlip& atom)
{
    // The decoded bitmap header is never written: the data holds the whole bitmap.
    writeBytes(atom.getUid().m_bytes, sizeof(atom.getUid().m_bytes));
    if (atom.getPrimary().hasSecondUid())
        writeBytes(atom.getPrimary().getUid2().m_bytes, sizeof(atom.getPrimary().getUid2().m_bytes));
    put8(atom.getPrimary().m_tag);
    writeData(atom.getPrimary().getData());
    return true;
}

// The 34-byte metafile header and the stored bytes. The saved size written is
// the number of bytes that follow, so that the part stays readable.
void EshRecordWriterVisitor::writeMetafileBlock(const EshMetafileBlipInfo& info)
{
    put32(info.m_uncompressedSize);
    for (int i = 0; i < 4; ++i)
        put32(static_cast<uint32_t>(info.m_bounds[i]));
    put32(static_cast<uint32_t>(info.m_size[0]));
    put32(static_cast<uint32_t>(info.m_size[1]));
    put32(info.getData().m_length);
    put8(info.m_compression);
    put8(info.m_filter);
    writeData(info.getData());
}

bool EshRecordWriterVisitor::visit(EshMetafileBlip& atom)
{
    writeBytes(atom.getUid().m_bytes, sizeof(atom.getUid().m_bytes));
    if (atom.getPrimary().hasSecondUid())
        writeBytes(atom.getPrimary().getUid2().m_bytes, sizeof(atom.getPrimary().getUid2().m_bytes));
    writeMetafileBlock(atom.getPrimary());
    if (atom.hasSecondary())
    {
        put16(atom.getSecondarySignatureWord());
        if (atom.getSecondary().hasSecondUid())
            writeBytes(atom.getSecondary().getUid2().m_bytes, sizeof(atom.getSecondary().getUid2().m_bytes));
        writeMetafileBlock(atom.getSecondary());
    }
    return true;
}
