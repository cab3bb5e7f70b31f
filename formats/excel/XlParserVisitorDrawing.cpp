// Reading the drawing-layer records: the OfficeArt carriers, OBJ, TXO, NOTE,
// IMDATA/BKHIM and COORDLIST.
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlStreamIo.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>

namespace {

using namespace XlRecordType;


// The header at the stream position without moving; false at the end.
bool peekHeader(SsrwOOStream& s, int16_t& type, uint32_t& length)
{
    if (s.getBytesAvailableToRead() < 4)
        return false;
    const uint32_t at = s.getPos();
    type = s.readLEshort();
    length = s.readLEword();
    seekTo(s, at);
    return true;
}

// Skips a body and the records that continue it (CONTINUE or the given
// type), checking each lies in the stream; leaves the stream at the first
// header that does not continue.
void measureJoined(SsrwOOStream& s, uint32_t firstLength, int16_t continuation)
{
    uint32_t current = firstLength;
    while (true)
    {
        if (s.getBytesAvailableToRead() < current)
            throw CsException(3002);
        s.seek(static_cast<int32_t>(current), STG_CUR);
        int16_t type = 0;
        uint32_t next = 0;
        if (!peekHeader(s, type, next) || (type != kContinue && type != continuation))
            return;
        s.seek(4, STG_CUR);
        current = next;
    }
}

XlGenericRecord* subRecord(int16_t type, uint16_t declared)
{
    XlHeader h(type, declared, 9);
    return new XlGenericRecord(h);
}

} // namespace

// Shared by the three carriers: no bytes for a length of 0; otherwise the
// body and its continuations joined, or only measured.
static void readCarrier(XlParserVisitor& parser, XlRecord& record, unsigned char*& bytes, uint32_t& count,
                        bool skip, int16_t continuation, long bodyStart)
{
    SsrwOOStream& s = *parser.getStream();
    XlHeader& h = *record.getHeader();
    if (h.length == 0)
        return;
    if (skip)
    {
        measureJoined(s, h.length, continuation);
    }
    else
    {
        unsigned long length = h.length;
        std::unique_ptr<unsigned char[]> out;
        parser.getDataAndContinues(length, out, continuation);
        delete[] bytes;
        bytes = out.release();
        count = static_cast<uint32_t>(length);
    }
    h.length = static_cast<uint32_t>(static_cast<long>(s.getPos()) - bodyStart);
}

bool XlParserVisitor::visit(XlMsoDrawingGroup& record)
{
    beginRead();
    readCarrier(*this, record, record.drawing, record.drawingLength, record.skipContents != 0, kMsoDrawingGroup,
                m_bodyStart);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlMsoDrawing& record)
{
    beginRead();
    readCarrier(*this, record, record.drawing, record.drawingLength, record.skipContents != 0, -1, m_bodyStart);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlMsoDrawingSelection& record)
{
    beginRead();
    readCarrier(*this, record, record.drawing, record.drawingLength, false, -1, m_bodyStart);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlHdrFooterDrawing& record)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    XlHeader& h = *record.getHeader();
    const long start = m_bodyStart;
    if (h.length <= 13)
        throw CsException(3002);
    if (s.readLEdword() != static_cast<uint32_t>(kHfPicture))
        throw CsException(3002);
    s.seek(8, STG_CUR);
    record.pictureFlags = s.readLEword();

    // Measure this record and the HFPICTURE records right after it.
    uint64_t total = 0;
    uint32_t length = h.length;
    seekTo(s, start);
    while (true)
    {
        if (length <= 13 || s.getBytesAvailableToRead() < length)
            throw CsException(3002);
        total += length - kHfPrefix;
        s.seek(static_cast<int32_t>(length), STG_CUR);
        int16_t type = 0;
        if (!peekHeader(s, type, length) || type != kHfPicture)
            break;
        s.seek(4, STG_CUR);
    }
    const long end = static_cast<long>(s.getPos());

    if (!record.skipContents && total != 0)
    {
        std::unique_ptr<unsigned char[]> out(new unsigned char[total]);
        uint64_t filled = 0;
        seekTo(s, start);
        length = h.length;
        while (true)
        {
            s.seek(static_cast<int32_t>(kHfPrefix), STG_CUR);
            readExactly(s, out.get() + filled, length - kHfPrefix);
            filled += length - kHfPrefix;
            if (static_cast<long>(s.getPos()) >= end)
                break;
            int16_t type = 0;
            length = XlReadContinuationHeader(s, type);
        }
        s.MarkEncrypted(0, 0, 0);
        record.setDrawing(out.release(), static_cast<unsigned long>(total));
    }
    h.length = static_cast<uint32_t>(end - start);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlObjBiff8& record)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    record.clearSubRecords();
    record.objectType = 48;
    record.objectId = 0;
    record.objectFlags = 0;
    uint32_t left = record.getHeader()->length;
    if (s.getBytesAvailableToRead() < left)
        throw CsException(3002);
    while (true)
    {
        if (left < 4)
        {
            // Out of bytes without an end sub-record: end the list.
            record.appendSubRecord(subRecord(0, 0));
            break;
        }
        const int16_t type = s.readLEshort();
        const uint16_t size = s.readLEword();
        left -= 4;
        if (type == 0)
        {
            // The end sub-record keeps whatever follows it in the body, so
            // the record comes back as it was.
            std::unique_ptr<XlGenericRecord> end(subRecord(0, size));
            if (left)
            {
                std::unique_ptr<unsigned char[]> rest(new unsigned char[left]);
                readExactly(s, rest.get(), left);
                end->takeContents(rest.release(), left);
            }
            record.appendSubRecord(end.release());
            break;
        }
        const uint32_t take = std::min<uint32_t>(left, size);
        std::unique_ptr<XlGenericRecord> sub(subRecord(type, size));
        if (take)
        {
            std::unique_ptr<unsigned char[]> bytes(new unsigned char[take]);
            readExactly(s, bytes.get(), take);
            sub->takeContents(bytes.release(), take);
        }
        left -= take;
        if (type == 0x0015 && take >= 6)
        {
            const unsigned char* p = sub->contents;
            record.objectType = static_cast<int16_t>(p[0] | (p[1] << 8));
            record.objectId = static_cast<uint16_t>(p[2] | (p[3] << 8));
            record.objectFlags = static_cast<uint16_t>(p[4] | (p[5] << 8));
        }
        record.appendSubRecord(sub.release());
        if (size > take)
        {
            // A sub-record claiming more than is left (a list box does):
            // it keeps its declared size and the list ends.
            record.appendSubRecord(subRecord(0, 0));
            break;
        }
    }
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlTxo& record)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    XlHeader& h = *record.getHeader();
    const long start = m_bodyStart;
    if (h.length < 18)
        throw CsException(3002);
    const uint16_t options = s.readLEword();
    unsigned h1 = (options >> 1) & 7;
    record.horizontalAlignment = h1 == 4 ? 5 : static_cast<int32_t>(h1);
    record.verticalAlignment = static_cast<int32_t>((options >> 4) & 7) - 1;
    record.lockText = (options & 0x0200) ? 1 : 0;
    record.rotation = s.readLEshort();
    record.reserved = s.readLEword();
    s.readLEdword();
    const uint16_t charCount = s.readLEword();
    const uint16_t runsSize = s.readLEword();
    record.emptyTextFont = s.readLEword();
    const uint16_t formulaSize = s.readLEword();
    const uint16_t formulaLength = static_cast<uint16_t>(h.length - 18);
    record.setFormula(nullptr, 0);
    if (formulaLength > 0)
    {
        if (formulaSize != formulaLength)
            throw CsException(3002);
        std::unique_ptr<unsigned char[]> f(new unsigned char[formulaLength]);
        readExactly(s, f.get(), formulaLength);
        record.setFormula(f.release(), formulaLength);
    }
    record.setText(nullptr);
    if (charCount == 0)
    {
        endRead(record);
        return true;
    }

    // The text: a CONTINUE whose first byte is the option byte.
    seekTo(s, start + static_cast<long>(h.length));
    int16_t type = 0;
    uint32_t length = XlReadContinuationHeader(s, type);
    if (type != kContinue || length < 1)
        throw CsException(3002);
    long continueEnd = static_cast<long>(s.getPos()) + static_cast<long>(length);
    const unsigned char flags = s.readByte() & 0x01;
    std::unique_ptr<XlString> text(new XlString());
    m_strings.parse(s, charCount, flags, continueEnd, *text);
    continueEnd = m_strings.getRecordEnd();

    // The runs, 8 bytes each, the last marking the text's end; they may
    // span consecutive CONTINUE records.
    const uint32_t runCount = runsSize / 8u;
    if (runCount <= 1)
        throw CsException(3002);
    seekTo(s, continueEnd);
    length = XlReadContinuationHeader(s, type);
    if (type != kContinue)
        throw CsException(3002);
    continueEnd = static_cast<long>(s.getPos()) + static_cast<long>(length);
    text->clearRichText();
    for (uint32_t i = 0; i < runCount; ++i)
    {
        while (continueEnd - static_cast<long>(s.getPos()) < 8)
        {
            if (continueEnd != static_cast<long>(s.getPos()))
                throw CsException(3002);
            length = XlReadContinuationHeader(s, type);
            if (type != kContinue)
                throw CsException(3002);
            continueEnd = static_cast<long>(s.getPos()) + static_cast<long>(length);
        }
        const uint16_t first = s.readLEword();
        const uint16_t font = s.readLEword();
        s.readLEdword();
        text->appendRun(first, font);
    }
    s.MarkEncrypted(0, 0, 0);
    record.setText(text.release());
    h.length = static_cast<uint32_t>(continueEnd - start);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlNote& record)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    XlHeader& h = *record.getHeader();
    const long start = m_bodyStart;
    const long end = start + static_cast<long>(h.length);
    if (h.length < 6)
        throw CsException(3002);
    record.row = s.readLEword();
    record.column = s.readLEword();
    record.setAuthor(nullptr);
    record.setComment(nullptr);
    if (h.version > 8)
    {
        if (h.length < 8)
            throw CsException(3002);
        record.shown = (s.readLEword() & 0x0002) ? 1 : 0;
        record.objectId = s.readLEword();
        std::unique_ptr<XlString> author(new XlString());
        m_strings.parse(s, end, *author);
        record.setAuthor(author.release());
        // An author continued in CONTINUE records: the record spans them.
        if (m_strings.getRecordEnd() != end)
            h.length = static_cast<uint32_t>(m_strings.getRecordEnd() - start);
        endRead(record);
        return true;
    }

    // The older layout: the text itself, 8-bit, continued in NOTE records
    // whose row is 0xFFFF.
    record.shown = 1;
    record.objectId = 0;
    uint32_t remaining = s.readLEword();
    std::unique_ptr<unsigned char[]> chars(new unsigned char[remaining ? remaining : 1]);
    uint32_t filled = 0;
    long bodyEnd = end;
    while (true)
    {
        const uint32_t here = std::min<uint32_t>(remaining, static_cast<uint32_t>(bodyEnd - s.getPos()));
        readExactly(s, chars.get() + filled, here);
        filled += here;
        remaining -= here;
        seekTo(s, bodyEnd);
        int16_t type = 0;
        uint32_t length = 0;
        if (remaining == 0 || !peekHeader(s, type, length) || type != kNote || length < 6)
            break;
        s.seek(4, STG_CUR);
        if (s.getBytesAvailableToRead() < length)
            throw CsException(3002);
        if (s.readLEword() != 0xFFFF)
        {
            seekTo(s, bodyEnd);
            break;
        }
        s.seek(4, STG_CUR);
        bodyEnd = static_cast<long>(s.getPos()) - 6 + static_cast<long>(length);
    }
    std::unique_ptr<XlString> comment(new XlString());
    unsigned char* bytes = new unsigned char[filled ? filled : 1];
    std::copy(chars.get(), chars.get() + filled, bytes);
    comment->takeString(bytes, filled, filled, static_cast<CharacterEncodingEnums>(1252));
    record.setComment(comment.release());
    h.length = static_cast<uint32_t>(bodyEnd - start);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlImData& record)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    XlHeader& h = *record.getHeader();
    const long start = m_bodyStart;
    if (h.length < 8)
        throw CsException(3002);
    record.format = s.readLEshort();
    record.environment = s.readLEshort();
    const uint32_t declared = s.readLEdword();
    if (record.skipContents)
    {
        // The length stands alone: no bytes are held.
        record.setImageData(nullptr, 0);
        record.imageLength = declared;
        endRead(record);
        return true;
    }
    // Continuations belong to the picture while they fit its declared
    // length; what is held is bounded by the stream.
    uint64_t total = h.length - 8;
    const long firstEnd = start + static_cast<long>(h.length);
    seekTo(s, firstEnd);
    while (true)
    {
        int16_t type = 0;
        uint32_t length = 0;
        if (total >= declared || !peekHeader(s, type, length) || type != kContinue || total + length > declared)
            break;
        s.seek(4, STG_CUR);
        if (s.getBytesAvailableToRead() < length)
            throw CsException(3002);
        s.seek(static_cast<int32_t>(length), STG_CUR);
        total += length;
    }
    const long end = static_cast<long>(s.getPos());
    std::unique_ptr<unsigned char[]> out(new unsigned char[total ? total : 1]);
    seekTo(s, start + 8);
    uint64_t filled = 0;
    uint32_t length = h.length - 8;
    while (true)
    {
        readExactly(s, out.get() + filled, length);
        filled += length;
        if (static_cast<long>(s.getPos()) >= end)
            break;
        int16_t type = 0;
        length = XlReadContinuationHeader(s, type);
    }
    s.MarkEncrypted(0, 0, 0);
    record.setImageData(total ? out.release() : nullptr, static_cast<unsigned long>(total));
    h.length = static_cast<uint32_t>(end - start);
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlCoordList& record)
{
    beginRead();
    record.clearVertices();
    const uint16_t count = static_cast<uint16_t>(record.getHeader()->length / 4);
    if (m_stream->getBytesAvailableToRead() < 4u * count)
        throw CsException(3002);
    for (uint16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlVertex> v(new XlVertex());
        visit(*v);
        record.appendVertex(v.release());
    }
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlVertex& vertex)
{
    vertex.x = m_stream->readLEword();
    vertex.y = m_stream->readLEword();
    return true;
}
