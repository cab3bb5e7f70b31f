// Writing the drawing-layer records: the OfficeArt carriers, OBJ, TXO, NOTE,
// IMDATA/BKHIM and COORDLIST.
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace {

using namespace XlRecordType;

constexpr uint32_t kMaxHfDrawing = XlHdrFooterDrawing::MaxDrawingPerRecord;
constexpr uint32_t kMax8BitChars = 8223;
constexpr uint32_t kMax16BitChars = 4111;
constexpr uint32_t kMaxRunsPerRecord = 1028;

void header(SsrwOOStream& s, int16_t type, uint32_t length)
{
    s.writeLEshort(type);
    s.writeLEword(static_cast<uint16_t>(length));
}

} // namespace

void XlWriterVisitor::writeHfPictureHeader(uint32_t dataLength, uint16_t flags)
{
    SsrwOOStream& s = *m_stream;
    header(s, kHfPicture, XlHdrFooterDrawing::PrefixSize + dataLength);
    s.writeLEdword(static_cast<uint32_t>(kHfPicture));
    s.writeLEdword(0);
    s.writeLEdword(0);
    s.writeLEword(flags);
}

// A carrier's bytes: the first record holds min(length, 8224) of them, the
// rest goes into CONTINUE records. Without bytes a bare header is written
// with the length the record declares (at most 8224).
static void writeCarrier(XlWriterVisitor& writer, const XlRecord& record, const unsigned char* bytes,
                         uint32_t count)
{
    SsrwOOStream& s = *writer.getStream();
    const XlHeader& h = *record.getHeader();
    if (h.type == 0)
        throw CsException(15);
    if (!bytes)
    {
        header(s, h.type, std::min<uint32_t>(h.length, kMaxBody));
        return;
    }
    const uint32_t first = std::min(count, kMaxBody);
    header(s, h.type, first);
    writer.writeDataAndContinues(bytes, count, first);
}

bool XlWriterVisitor::visit(XlMsoDrawingGroup& record)
{
    writeCarrier(*this, record, record.drawing, record.drawingLength);
    return true;
}

bool XlWriterVisitor::visit(XlMsoDrawing& record)
{
    writeCarrier(*this, record, record.drawing, record.drawingLength);
    return true;
}

bool XlWriterVisitor::visit(XlMsoDrawingSelection& record)
{
    writeCarrier(*this, record, record.drawing, record.drawingLength);
    return true;
}

bool XlWriterVisitor::visit(XlHdrFooterDrawing& record)
{
    const uint32_t total = record.drawing ? record.drawingLength : 0;
    uint32_t done = std::min(total, kMaxHfDrawing);
    writeHfPictureHeader(done, record.pictureFlags);
    writeBytes(record.drawing, done);
    while (done < total)
    {
        const uint32_t n = std::min(total - done, kMaxHfDrawing);
        writeHfPictureHeader(n, 6);
        writeBytes(record.drawing + done, n);
        done += n;
    }
    return true;
}

bool XlWriterVisitor::visit(XlObjBiff8& record)
{
    beginWrite(record);
    for (uint32_t i = 0; i < record.getSubRecordCount(); ++i)
    {
        const XlGenericRecord* sub = record.getSubRecord(i);
        if (!sub)
            continue;
        m_stream->writeLEshort(sub->recordType);
        m_stream->writeLEword(static_cast<uint16_t>(sub->getHeader()->length));
        if (sub->contents)
            writeBytes(sub->contents, sub->contentsLength);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlTxo& record)
{
    SsrwOOStream& s = *m_stream;
    const uint16_t formulaLength = record.formula ? record.formulaLength : 0;
    header(s, static_cast<int16_t>(0x01B6), 18u + formulaLength);
    const uint32_t horizontal = record.horizontalAlignment == 5 ? 4u : static_cast<uint32_t>(record.horizontalAlignment);
    uint16_t options = static_cast<uint16_t>((horizontal << 1) & 0x000E);
    options = static_cast<uint16_t>(options | ((static_cast<uint32_t>(record.verticalAlignment + 1) << 4) & 0x0070));
    if (record.lockText)
        options |= 0x0200;
    s.writeLEword(options);
    s.writeLEshort(static_cast<int16_t>(record.rotation));
    s.writeLEword(record.reserved);
    s.writeLEdword(0);

    const XlString* text = record.text;
    const uint32_t count = text ? text->text.m_length : 0;
    const uint32_t runs = text ? text->runs.m_count : 0;
    s.writeLEword(static_cast<uint16_t>(count));
    s.writeLEword(static_cast<uint16_t>(runs * 8));
    s.writeLEword(record.emptyTextFont);
    s.writeLEword(formulaLength);
    writeBytes(record.formula, formulaLength);
    if (count == 0)
        return true;

    // The characters, then the runs, each in CONTINUE records of their own.
    const bool narrow = OcText::isSingleByteEncoding(text->text.m_encoding);
    const unsigned char* chars = text->text.m_pBuffer;
    const uint32_t perRecord = narrow ? kMax8BitChars : kMax16BitChars;
    for (uint32_t done = 0; done < count;)
    {
        const uint32_t n = std::min(count - done, perRecord);
        header(s, kContinue, 1 + n * (narrow ? 1 : 2));
        s.writeByte(narrow ? 0 : 1);
        if (narrow)
            writeBytes(chars ? chars + done : nullptr, chars ? n : 0);
        else
        {
            const unsigned short* units = reinterpret_cast<const unsigned short*>(chars);
            for (uint32_t i = 0; i < n; ++i)
                s.writeLEword(units ? units[done + i] : 0);
        }
        done += n;
    }
    for (uint32_t done = 0; done < runs;)
    {
        const uint32_t n = std::min(runs - done, kMaxRunsPerRecord);
        header(s, kContinue, n * 8);
        for (uint32_t i = 0; i < n; ++i)
        {
            const unsigned short* run = text->runs.at(done + i);
            s.writeLEword(run ? run[0] : 0);
            s.writeLEword(run ? run[1] : 0);
            s.writeLEdword(0);
        }
        done += n;
    }
    return true;
}

bool XlWriterVisitor::visit(XlNote& record)
{
    beginWrite(record);
    unsigned long limit = static_cast<unsigned long>(m_headerPos) + 4 + record.getHeader()->length;
    m_stream->writeLEword(record.row);
    m_stream->writeLEword(record.column);
    m_stream->writeLEword(record.shown ? 2 : 0);
    m_stream->writeLEword(record.objectId);
    if (record.author)
        writeBiffString(record.author, &limit, kCount16);
    else
    {
        // A note needs an author field: an empty one.
        m_stream->writeLEword(0);
        m_stream->writeByte(0);
    }
    if (static_cast<unsigned long>(m_stream->getPos()) + 1 == limit)
        m_stream->writeByte(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlImData& record)
{
    SsrwOOStream& s = *m_stream;
    const XlHeader& h = *record.getHeader();
    if (h.type == 0)
        throw CsException(15);
    const uint32_t total = record.image ? record.imageLength : 0;
    const uint32_t first = record.image ? std::min<uint32_t>(total, kMaxBody - 8) : 0;
    const uint32_t declared = record.image ? first + 8 : std::min<uint32_t>(h.length, kMaxBody);
    header(s, h.type, declared);
    s.writeLEshort(static_cast<int16_t>(record.format));
    s.writeLEshort(static_cast<int16_t>(record.environment));
    s.writeLEdword(record.imageLength);
    if (record.image)
        writeDataAndContinues(record.image, total, first);
    return true;
}

bool XlWriterVisitor::visit(XlCoordList& record)
{
    beginWrite(record);
    for (uint32_t i = 0; i < record.getVertexCount(); ++i)
        visit(*record.getVertex(i));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlVertex& vertex)
{
    m_stream->writeLEword(vertex.x);
    m_stream->writeLEword(vertex.y);
    return true;
}
