/*
 * Fetches drawings, a sheet's background picture and a record survey from the workbook stream,
 * starting at stored positions where a negative value means there is nothing to read. A negative
 * current sheet selects the workbook level. The readers share one parser and stream: they peek at
 * a record's type, choose a branch, then consume the record. The two bulk reads put the stream
 * back where it was, while the seek methods leave it at the new position.
 */
#include "formats/excel/XlBinaryCopyingReader.h"

#include "foundation/base/CsException.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/storage/SsrwOOStream.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace XlsFilter {

namespace {

// The next record as it stands in the stream, its body read whole (not
// joined with the CONTINUEs that follow it).
std::unique_ptr<XlGenericRecord> nextRecord(XlParserVisitor& parser)
{
    XlHeader h;
    parser.getHeader(h, 9);
    if (h.type == 0)
        throw CsException(3002);
    // The parser's logical header can differ from the one physically in the stream. The physical
    // one wins here, and the stream goes back to just past its four header bytes so that the body
    // is read from its start.
    if (parser.getPhysicalType() != h.type || parser.getPhysicalLength() != h.length)
    {
        h.type = parser.getPhysicalType();
        h.length = parser.getPhysicalLength();
        parser.getStream()->seek(static_cast<int32_t>(parser.getHeaderPosition() + 4), STG_START);
    }
    std::unique_ptr<XlGenericRecord> record(new XlGenericRecord(h));
    // Must come before accept(), which would otherwise be free to pass over the body that callers
    // need in contents.
    parser.setSkipGenericContents(false);
    record->accept(parser);
    return record;
}

uint16_t peekRecordType(XlParserVisitor& parser)
{
    XlHeader h;
    parser.peekAhead(h, 9);
    return XlRecordType::typeOf(h);
}

} // namespace

XlBinaryCopyingReader::~XlBinaryCopyingReader() {}

bool XlBinaryCopyingReader::moveTo(int32_t position)
{
    // On failure the stream has not been moved, so a false result leaves the caller's position
    // intact.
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
    // Makes the next seekToGraphics() for this sheet return false; the workbook's drawing group
    // slot is left as it is.
    if (getCurrentSheet() >= 0)
        setDrawingPosition(-1);
}

bool XlBinaryCopyingReader::seekToBackground()
{
    return getCurrentSheet() >= 0 && moveTo(getSlot(kBackground));
}

// Each drawing record opens a new piece, and the object, text and chart records after it fill in
// the last piece. The walk ends at the first record type that no branch accepts; at workbook level
// only drawing group records and their CONTINUEs are accepted.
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
    // A destructor does the seek so that the position is also restored when nextRecord() throws.
    struct Restore
    {
        SsrwOOStream* stream;
        uint32_t was;
        ~Restore() { stream->seek(static_cast<int32_t>(was), STG_START); }
    } restore{stream, was};
    stream->seek(at, STG_START);
    // The next record's type and length as they stand in the stream.
    const auto peekType = [parser]() { return peekRecordType(*parser); };
    const auto next = [parser]() { return nextRecord(*parser); };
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
            // Art too long for one record goes on in CONTINUEs; joining them here keeps them from
            // reaching the branch below that discards stray ones.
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
                // Little-endian, after the four bytes of ft and cb: 05 00 gives 5, the type the
                // chart branch tests for. Only the first object record after a drawing counts,
                // since objectType is no longer negative afterwards.
                pieces.back().objectType = r->contents[4] | (r->contents[5] << 8);
                if (r->contentsLength >= 8)
                    pieces.back().objectId = r->contents[6] | (r->contents[7] << 8);
            }
        }
        else if (!group && type == kTxo)
        {
            std::unique_ptr<XlGenericRecord> r = next();
            // The options, the turn, six reserved bytes, then the text's
            // length in characters; the characters follow in CONTINUE
            // records, each beginning with a byte that says whether they are
            // one byte or two; the formatting runs after them.
            size_t left = 0;
            DrawingPiece* piece = pieces.empty() ? nullptr : &pieces.back();
            if (piece && r->contents && r->contentsLength >= 12)
            {
                piece->hasText = true;
                piece->textOptions = static_cast<uint16_t>(r->contents[0] | (r->contents[1] << 8));
                left = static_cast<size_t>(r->contents[10] | (r->contents[11] << 8));
            }
            // left is above zero only if piece was set, so the loop body never meets a null piece.
            while (left > 0 && peekType() == kContinue)
            {
                r = next();
                if (!r->contents || r->contentsLength < 1)
                    break;
                const bool wide = r->contents[0] & 1;
                const unsigned char* c = r->contents + 1;
                const size_t bytes = r->contentsLength - 1;
                // With 5 characters left and a two-byte record of 7 bytes, the flag leaves 6
                // bytes, so 3 characters are taken and 2 remain for the next CONTINUE, which has a
                // flag of its own.
                const size_t there = std::min(left, wide ? bytes / 2 : bytes);
                for (size_t k = 0; k < there; ++k)
                    piece->text.push_back(wide ? static_cast<unsigned short>(c[2 * k] | (c[2 * k + 1] << 8)) : c[k]);
                // At zero the loop stops, and the CONTINUEs holding the formatting fall to the
                // outer loop, which reads and drops them.
                left -= there;
            }
        }
        else if (!group && (type == kImData || type == kContinue))
            next();
        else if (!group && type == kBof)
        {
            // An embedded chart's substream, whole, its records kept with the
            // chart's drawing record.
            std::vector<unsigned char>* chart = nullptr;
            // Without a matching piece chart stays null: the substream is still read through, so
            // the walk can go on after it, but nothing is stored. A chart already filled is not
            // added to.
            if (!pieces.empty() && pieces.back().objectType == 5 && pieces.back().chart.empty())
                chart = &pieces.back().chart;
            const auto keep = [chart](const XlGenericRecord& r) {
                if (!chart)
                    return;
                const uint16_t type = static_cast<uint16_t>(r.recordType);
                const uint32_t length = r.contents ? static_cast<uint32_t>(r.contentsLength) : 0;
                // Rebuilds the four-byte record header, low bytes first: type 0x0809 with length
                // 16 becomes 09 08 10 00.
                const unsigned char head[4] = {static_cast<unsigned char>(type & 0xFF),
                                               static_cast<unsigned char>(type >> 8),
                                               static_cast<unsigned char>(length & 0xFF),
                                               static_cast<unsigned char>((length >> 8) & 0xFF)};
                chart->insert(chart->end(), head, head + 4);
                if (length > 0)
                    chart->insert(chart->end(), r.contents, r.contents + length);
            };
            // The BOF was only peeked at, so the first pass keeps it too. step is shared with the
            // outer loop, so one limit bounds both.
            for (; step < limit && peekType() != kEof; ++step)
            {
                // Type 0 means the stream ended before the chart's EOF, so the whole read fails
                // instead of returning half a chart.
                if (peekType() == 0)
                    throw CsException(3002);
                keep(*next());
            }
            // The closing EOF is kept as well; the test matters because the loop can also stop at
            // the limit.
            if (peekType() == kEof)
                keep(*next());
        }
        else
            break;
    }
    return pieces;
}

// An empty result covers every case without a usable picture: workbook level, no stored position,
// another record type there, a short body or an unaccepted header.
std::vector<unsigned char> XlBinaryCopyingReader::readBackground()
{
    using namespace XlRecordType;
    std::vector<unsigned char> picture;
    SsrwOOStream* stream = getWorkbookStream();
    XlParserVisitor* parser = getParser();
    if (!stream || !parser || getCurrentSheet() < 0 || getSlot(kBackground) < 0)
        return picture;
    const uint32_t was = stream->getPos();
    struct Restore
    {
        SsrwOOStream* stream;
        uint32_t was;
        ~Restore() { stream->seek(static_cast<int32_t>(was), STG_START); }
    } restore{stream, was};
    stream->seek(getSlot(kBackground), STG_START);
    if (peekRecordType(*parser) != kBitmap)
        return picture;
    // The record's body and its CONTINUEs: the picture's header (format,
    // environment, length), then its bytes. Only what the records hold is
    // taken, whatever length the header states.
    std::unique_ptr<XlGenericRecord> r = nextRecord(*parser);
    std::vector<unsigned char> body;
    if (r->contents)
        body.assign(r->contents, r->contents + r->contentsLength);
    // The body has to be joined before the header is checked, because the stated length spans all
    // the CONTINUEs.
    while (peekRecordType(*parser) == kContinue)
    {
        r = nextRecord(*parser);
        if (r->contents)
            body.insert(body.end(), r->contents, r->contents + r->contentsLength);
    }
    if (body.size() < 8)
        return picture;
    const uint32_t format = static_cast<uint32_t>(body[0] | (body[1] << 8));
    // The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would
    // not fit a signed int.
    const uint32_t length = static_cast<uint32_t>(body[4] | (body[5] << 8) | (body[6] << 16)) |
                            (static_cast<uint32_t>(body[7]) << 24);
    // The size check above keeps the subtraction from wrapping. A 108-byte body may state up to
    // 100 bytes; 101 yields an empty picture.
    if (format != 0x0009 || length > body.size() - 8)
        return picture;
    picture.assign(body.begin() + 8, body.begin() + 8 + length);
    return picture;
}

// The reference is to one shared survey that is refilled when the current sheet changes, so don't
// hold it across sheets.
XlRecordSurvey& XlBinaryCopyingReader::survey()
{
    // All negative sheet numbers become -1, so the workbook level counts as a single cache key.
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
        // Recorded only after the build, so if that throws, the next call for this sheet builds
        // again.
        m_surveyed = sheet;
    }
    return m_survey;
}

} // namespace XlsFilter
} // namespace ORX
