#include "formats/excel/XlBinaryCopyingReader.h"

#include "foundation/base/CsException.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/storage/SsrwOOStream.h"

namespace ORX {
namespace XlsFilter {

XlBinaryCopyingReader::~XlBinaryCopyingReader() {}

bool XlBinaryCopyingReader::moveTo(int32_t position)
{
    SsrwOOStream* stream = getWorkbookStream();
    if (position < 0 || !stream)
        return false;
    stream->seek(position, STG_START);
    return true;
}

bool XlBinaryCopyingReader::seekToGraphics()
{
    return moveTo(getCurrentSheet() < 0 ? getSlot(kDrawingGroup) : getDrawingPosition());
}

void XlBinaryCopyingReader::graphicsConsumed()
{
    if (getCurrentSheet() >= 0)
        setDrawingPosition(-1);
}

bool XlBinaryCopyingReader::seekToBackground()
{
    return getCurrentSheet() >= 0 && moveTo(getSlot(kBackground));
}

std::vector<XlBinaryCopyingReader::DrawingPiece> XlBinaryCopyingReader::readDrawingLayer()
{
    using namespace XlRecordType;
    std::vector<DrawingPiece> pieces;
    SsrwOOStream* stream = getWorkbookStream();
    XlParserVisitor* parser = getParser();
    if (!stream || !parser)
        return pieces;
    const uint32_t was = stream->getPos();
    const bool group = getCurrentSheet() < 0;
    const int32_t at = group ? getSlot(kDrawingGroup) : getDrawingPosition();
    if (at < 0)
        return pieces;
    struct Restore
    {
        SsrwOOStream* stream;
        uint32_t was;
        ~Restore() { stream->seek(static_cast<int32_t>(was), STG_START); }
    } restore{stream, was};
    stream->seek(at, STG_START);
    // The next record's type and length as they stand in the stream.
    const auto peekType = [parser]() {
        XlHeader h;
        parser->peekAhead(h, 9);
        return typeOf(h);
    };
    const auto next = [parser]() {
        XlHeader h;
        parser->getHeader(h, 9);
        if (h.type == 0)
            throw CsException(3002);
        if (parser->getPhysicalType() != h.type || parser->getPhysicalLength() != h.length)
        {
            h.type = parser->getPhysicalType();
            h.length = parser->getPhysicalLength();
            parser->getStream()->seek(static_cast<int32_t>(parser->getHeaderPosition() + 4), STG_START);
        }
        std::unique_ptr<XlGenericRecord> record(new XlGenericRecord(h));
        parser->setSkipGenericContents(false);
        record->accept(*parser);
        return record;
    };
    const uint16_t artType = group ? kMsoDrawingGroup : kMsoDrawing;
    // Every record read moves the stream on, and the end reads as type 0;
    // the count is bounded besides.
    const uint32_t limit = 1u << 24;
    for (uint32_t step = 0; step < limit; ++step)
    {
        const uint16_t type = peekType();
        if (type == artType)
        {
            DrawingPiece piece;
            std::unique_ptr<XlGenericRecord> r = next();
            if (r->contents)
                piece.art.assign(r->contents, r->contents + r->contentsLength);
            while (peekType() == kContinue)
            {
                r = next();
                if (r->contents)
                    piece.art.insert(piece.art.end(), r->contents, r->contents + r->contentsLength);
            }
            pieces.push_back(std::move(piece));
        }
        else if (!group && type == kObj)
        {
            std::unique_ptr<XlGenericRecord> r = next();
            // The first sub-record: ft, cb, then the object's type and id.
            if (!pieces.empty() && pieces.back().objectType < 0 && r->contents && r->contentsLength >= 6)
            {
                pieces.back().objectType = r->contents[4] | (r->contents[5] << 8);
                if (r->contentsLength >= 8)
                    pieces.back().objectId = r->contents[6] | (r->contents[7] << 8);
            }
        }
        else if (!group && (type == kTxo || type == kImData || type == kContinue))
            next();
        else if (!group && type == kBof)
        {
            // An embedded chart's substream, whole.
            for (; step < limit && peekType() != kEof; ++step)
            {
                if (peekType() == 0)
                    throw CsException(3002);
                next();
            }
            if (peekType() == kEof)
                next();
        }
        else
            break;
    }
    return pieces;
}

XlRecordSurvey& XlBinaryCopyingReader::survey()
{
    const long sheet = getCurrentSheet() < 0 ? -1 : getCurrentSheet();
    if (sheet != m_surveyed)
    {
        XlParserVisitor* parser = getParser();
        if (!parser)
            throw CsException(1003);
        // A chart sheet is copied whole: nothing to place.
        if (sheet >= 0 && getSheetType(sheet) == 2)
            m_survey.clear();
        else
            m_survey.build(*parser, sheet < 0 ? 0 : getSheetPosition(sheet), sheet < 0,
                           sheet < 0 ? nullptr : &cellTableRuns());
        m_surveyed = sheet;
    }
    return m_survey;
}

} // namespace XlsFilter
} // namespace ORX
