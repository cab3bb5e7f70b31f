#include "formats/excel/XlBinaryCopyingWriter.h"

#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlWriterVisitor.h"

namespace ORX {
namespace XlsFilter {

namespace {

constexpr unsigned char kBiff8 = 9;
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kMsoDrawing = 0x00EC;
constexpr uint16_t kMsoDrawingGroup = 0x00EB;
constexpr uint16_t kObj = 0x005D;
constexpr uint16_t kImData = 0x007F;
constexpr uint16_t kTxo = 0x01B6;
constexpr uint16_t kBitmap = 0x00E9;

// The next record's header without moving; type 0 at the end.
XlHeader peek(XlParserVisitor& parser)
{
    XlHeader h;
    parser.peekAhead(h, kBiff8);
    return h;
}

uint16_t typeOf(const XlHeader& h)
{
    return static_cast<uint16_t>(h.type);
}

// Copies the next record and returns its body (for a look inside).
std::unique_ptr<XlGenericRecord> copyNext(XlParserVisitor& parser, XlWriterVisitor& writer)
{
    XlHeader h;
    parser.getHeader(h, kBiff8);
    if (h.type == 0)
        throw CsException(3002);
    std::unique_ptr<XlGenericRecord> record(new XlGenericRecord(h));
    parser.setSkipGenericContents(false);
    record->accept(parser);
    record->accept(writer);
    return record;
}

} // namespace

void CopyRecord(XlParserVisitor* parser, XlWriterVisitor* writer, unsigned char version)
{
    if (!parser || !writer)
        throw CsException(1003);
    XlHeader h;
    parser->getHeader(h, version);
    if (h.type == 0)
        throw CsException(3002);
    XlGenericRecord record(h);
    parser->setSkipGenericContents(false);
    record.accept(*parser);
    record.accept(*writer);
}

void XlBinaryCopyingWriter::copyChart(XlBinaryCopyingReader& reader)
{
    BlindlyRoundtrip<XlSheetInfo, kXlSheetInfo>(*this, reader);
    XlParserVisitor& parser = *reader.getParser();
    for (;;)
    {
        const uint16_t type = typeOf(peek(parser));
        if (type == 0)
            throw CsException(3002);
        CopyRecord(&parser, getVisitor(), kBiff8);
        if (type == kEof)
            break;
    }
    setState(kSheetEnd);
}

void XlBinaryCopyingWriter::copyBackground(XlBinaryCopyingReader& reader)
{
    if (!reader.seekToBackground())
        return;
    XlParserVisitor& parser = *reader.getParser();
    if (typeOf(peek(parser)) != kBitmap)
        return;
    // The picture and the CONTINUE records that carry the rest of it.
    CopyRecord(&parser, getVisitor(), kBiff8);
    while (typeOf(peek(parser)) == kContinue)
        CopyRecord(&parser, getVisitor(), kBiff8);
}

void XlBinaryCopyingWriter::copyGraphics(XlBinaryCopyingReader& reader)
{
    if (!reader.seekToGraphics())
        return;
    XlParserVisitor& parser = *reader.getParser();
    XlWriterVisitor& writer = *getVisitor();
    for (uint16_t type = typeOf(peek(parser)); type == kMsoDrawing || type == kMsoDrawingGroup || type == kContinue;
         type = typeOf(peek(parser)))
    {
        copyNext(parser, writer);
        while (typeOf(peek(parser)) == kContinue)
            copyNext(parser, writer);
        if (typeOf(peek(parser)) != kObj)
            continue;
        // The object goes out as it came; its type is in its first
        // sub-record (ft, cb, ot).
        const std::unique_ptr<XlGenericRecord> obj = copyNext(parser, writer);
        const int objectType = obj->contents && obj->contentsLength >= 6 ? obj->contents[4] | (obj->contents[5] << 8) : -1;
        if (objectType == 5)
        {
            // The embedded chart's substream, whole.
            while (typeOf(peek(parser)) != kBof)
            {
                if (typeOf(peek(parser)) == 0)
                    throw CsException(3002);
                copyNext(parser, writer);
            }
            while (typeOf(peek(parser)) != kEof)
            {
                if (typeOf(peek(parser)) == 0)
                    throw CsException(3002);
                copyNext(parser, writer);
            }
            copyNext(parser, writer);
        }
        else if (objectType == 8)
        {
            if (typeOf(peek(parser)) == kImData)
            {
                copyNext(parser, writer);
                while (typeOf(peek(parser)) == kContinue)
                    copyNext(parser, writer);
            }
        }
        else
        {
            // The text box's 8-byte client record, then its TXO; the TXO's
            // CONTINUE records follow in the next round.
            const XlHeader next = peek(parser);
            if ((typeOf(next) == kMsoDrawing || typeOf(next) == kContinue) && next.length == 8)
            {
                copyNext(parser, writer);
                if (typeOf(peek(parser)) == kTxo)
                    copyNext(parser, writer);
            }
        }
    }
    reader.graphicsConsumed();
}

} // namespace XlsFilter
} // namespace ORX
