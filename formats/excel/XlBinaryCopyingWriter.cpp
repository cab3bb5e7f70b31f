#include "formats/excel/XlBinaryCopyingWriter.h"

#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"

namespace ORX {
namespace XlsFilter {

namespace {

using namespace XlRecordType;

constexpr unsigned char kBiff8 = 9;

// The next record's header without moving; type 0 at the end.
XlHeader peek(XlParserVisitor& parser)
{
    XlHeader h;
    parser.peekAhead(h, kBiff8);
    return h;
}

// The next record's header as it stands in the stream, the stream at its
// body: a wrapped future record is kept whole, wrapper and all.
void physicalHeader(XlParserVisitor& parser, XlHeader& h, unsigned char version)
{
    parser.getHeader(h, version);
    if (h.type == 0 || (parser.getPhysicalType() == h.type && parser.getPhysicalLength() == h.length))
        return;
    h.type = parser.getPhysicalType();
    h.length = parser.getPhysicalLength();
    parser.getStream()->seek(static_cast<int32_t>(parser.getHeaderPosition() + 4), STG_START);
}

// Copies the next record and returns its body (for a look inside).
std::unique_ptr<XlGenericRecord> readNext(XlParserVisitor& parser)
{
    XlHeader h;
    physicalHeader(parser, h, kBiff8);
    if (h.type == 0)
        throw CsException(3002);
    std::unique_ptr<XlGenericRecord> record(new XlGenericRecord(h));
    parser.setSkipGenericContents(false);
    record->accept(parser);
    return record;
}

std::unique_ptr<XlGenericRecord> copyNext(XlParserVisitor& parser, XlWriterVisitor& writer)
{
    std::unique_ptr<XlGenericRecord> record = readNext(parser);
    record->accept(writer);
    return record;
}

// The last cell anchor (an 18-byte client anchor atom) among the drawing
// records' art records, containers entered; null for none.
unsigned char* lastAnchor(const std::vector<std::unique_ptr<XlGenericRecord>>& records)
{
    unsigned char* found = nullptr;
    for (const std::unique_ptr<XlGenericRecord>& r : records)
    {
        if (!r->contents)
            continue;
        const uint32_t n = r->contentsLength;
        for (uint32_t at = 0; at + 8 <= n;)
        {
            const unsigned char* h = r->contents + at;
            const uint16_t version = static_cast<uint16_t>(h[0] | (h[1] << 8));
            const uint16_t type = static_cast<uint16_t>(h[2] | (h[3] << 8));
            const uint32_t length = static_cast<uint32_t>(h[4] | (h[5] << 8) | (h[6] << 16)) | (static_cast<uint32_t>(h[7]) << 24);
            if ((version & 0x0F) == 0x0F)
            {
                at += 8;
                continue;
            }
            if (length > n - at - 8)
                break;
            if (type == 0xF010 && length == 18)
                found = r->contents + at + 8;
            at += 8 + length;
        }
    }
    return found;
}

// The group of the record survey an object kind reads; carried tells
// whether the group goes out as the source's records.
int16_t groupOf(XlObjectEnum kind, bool& carried)
{
    carried = true;
    switch (kind)
    {
    case kXlFileProtection:
        return XlBinaryWriter::kFileProtection;
    case kXlStyleTable:
        return XlBinaryWriter::kStyles;
    case kXlRouting:
        return XlBinaryWriter::kRouting;
    case kXlPivotInfoTable:
        return XlBinaryWriter::kPivotCaches;
    case kXlCustomViewInfoTable:
        return XlBinaryWriter::kCustomViewInfo;
    case kXlPageProperties:
        return XlBinaryWriter::kPageSetup;
    case kXlWorksheetProtection:
        return XlBinaryWriter::kSheetProtection;
    case kXlRangeProtectionTable:
        return XlBinaryWriter::kRangeProtection;
    case kXlSortInfo:
        return XlBinaryWriter::kSort;
    case kXlScenarioTable:
        return XlBinaryWriter::kScenarios;
    case kXlAutoFilterTable:
        return XlRecordSurvey::kAutoFilter;
    case kXlNoteTable:
        return XlBinaryWriter::kNotes;
    case kXlPivotTable:
        return XlBinaryWriter::kPivotTables;
    case kXlDataConsolidationInfo:
        return XlBinaryWriter::kConsolidation;
    case kXlCustomViewTable:
        return XlBinaryWriter::kCustomViews;
    case kXlMergeTable:
        return XlBinaryWriter::kMergedCells;
    case kXlPhoneticTable:
        return XlBinaryWriter::kPhonetic;
    case kXlConditionalFormatTable:
        return XlBinaryWriter::kConditionalFormats;
    case kXlHyperlinkTable:
        return XlBinaryWriter::kHyperlinks;
    case kXlDataValidityTable:
        return XlBinaryWriter::kDataValidation;
    // The BOF records stay the writer's: it notes where each sheet begins
    // and builds them from every field they carry.
    case kXlDocumentInfo:
        carried = false;
        return XlBinaryWriter::kDocumentInfo;
    case kXlSheetInfo:
        carried = false;
        return XlBinaryWriter::kSheetStart;
    default:
        carried = false;
        return XlRecordSurvey::kLoose;
    }
}

} // namespace

void CopyRecord(XlParserVisitor* parser, XlWriterVisitor* writer, unsigned char version)
{
    if (!parser || !writer)
        throw CsException(1003);
    XlHeader h;
    physicalHeader(*parser, h, version);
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
    XlRecordSurvey& survey = reader.survey();
    if (!reader.seekToBackground())
        return;
    XlParserVisitor& parser = *reader.getParser();
    if (typeOf(peek(parser)) != kBitmap)
        return;
    // The picture and the CONTINUE records that carry the rest of it.
    const uint32_t from = parser.getStream()->getPos();
    CopyRecord(&parser, getVisitor(), kBiff8);
    while (typeOf(peek(parser)) == kContinue)
        CopyRecord(&parser, getVisitor(), kBiff8);
    survey.markPlaced(from, parser.getStream()->getPos());
}

void XlBinaryCopyingWriter::copyGraphics(XlBinaryCopyingReader& reader,
                                         const std::function<void(int objectType, unsigned char* anchor)>& moveAnchor)
{
    XlRecordSurvey& survey = reader.survey();
    if (!reader.seekToGraphics())
        return;
    XlParserVisitor& parser = *reader.getParser();
    XlWriterVisitor& writer = *getVisitor();
    const uint32_t from = parser.getStream()->getPos();
    for (uint16_t type = typeOf(peek(parser)); type == kMsoDrawing || type == kMsoDrawingGroup || type == kContinue;
         type = typeOf(peek(parser)))
    {
        // The drawing records wait for the object after them, which tells
        // what their anchor belongs to.
        std::vector<std::unique_ptr<XlGenericRecord>> drawing;
        drawing.push_back(readNext(parser));
        while (typeOf(peek(parser)) == kContinue)
            drawing.push_back(readNext(parser));
        std::unique_ptr<XlGenericRecord> obj;
        if (typeOf(peek(parser)) == kObj)
            obj = readNext(parser);
        // The object goes out as it came; its type is in its first
        // sub-record (ft, cb, ot).
        const int objectType =
            obj && obj->contents && obj->contentsLength >= 6 ? obj->contents[4] | (obj->contents[5] << 8) : -1;
        if (moveAnchor && obj && type == kMsoDrawing)
            if (unsigned char* anchor = lastAnchor(drawing))
                moveAnchor(objectType, anchor);
        for (const std::unique_ptr<XlGenericRecord>& r : drawing)
            r->accept(writer);
        if (!obj)
            continue;
        obj->accept(writer);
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
    survey.markPlaced(from, parser.getStream()->getPos());
    reader.graphicsConsumed();
}

void XlBinaryCopyingWriter::copyAt(uint32_t position, XlBinaryCopyingReader& reader)
{
    reader.getWorkbookStream()->seek(static_cast<int32_t>(position), STG_START);
    CopyRecord(reader.getParser(), getVisitor(), kBiff8);
}

void XlBinaryCopyingWriter::placeAfter(XlBinaryCopyingReader& reader, int16_t group)
{
    XlRecordSurvey& survey = reader.survey();
    for (XlRecordSurvey::Entry& e : survey.entries)
    {
        if (e.after == group && survey.waiting(e))
        {
            e.placed = true;
            copyAt(e.position, reader);
        }
    }
}

bool XlBinaryCopyingWriter::carryGroup(XlBinaryCopyingReader& reader, XlObjectEnum kind)
{
    bool carried = false;
    const int16_t group = groupOf(kind, carried);
    if (!carried)
        return false;
    XlRecordSurvey& survey = reader.survey();
    // The groups without a state of their own go where the writer stands.
    if (group < XlRecordSurvey::kAutoFilter && getState() != group)
        ensureSemanticObjectOrderMaintained(static_cast<unsigned short>(group));
    for (XlRecordSurvey::Entry& e : survey.entries)
    {
        if (e.group == group && !e.placed)
        {
            e.placed = true;
            copyAt(e.position, reader);
        }
    }
    survey.setDone(group);
    placeAfter(reader, group);
    return true;
}

void XlBinaryCopyingWriter::groupWritten(XlBinaryCopyingReader& reader, XlObjectEnum kind)
{
    bool carried = false;
    const int16_t group = groupOf(kind, carried);
    if (group != XlRecordSurvey::kLoose)
        stateWritten(reader, group);
}

void XlBinaryCopyingWriter::stateWritten(XlBinaryCopyingReader& reader, int32_t state)
{
    XlRecordSurvey& survey = reader.survey();
    const int16_t group = static_cast<int16_t>(state);
    survey.setDone(group);
    // Drawing records or a background picture outside the range the copy
    // took (a second drawing run, a chart substream on its own) follow it,
    // in source order, before the records that follow the group.
    if (group == kGraphics || group == XlRecordSurvey::kBackground)
    {
        for (XlRecordSurvey::Entry& e : survey.entries)
        {
            if (e.group == group && !e.placed)
            {
                e.placed = true;
                copyAt(e.position, reader);
            }
        }
    }
    placeAfter(reader, group);
}

std::vector<uint16_t> XlBinaryCopyingWriter::copyUnplaced(XlBinaryCopyingReader& reader)
{
    std::vector<uint16_t> ids;
    XlRecordSurvey& survey = reader.survey();
    for (XlRecordSurvey::Entry& e : survey.entries)
    {
        // Records of groups not written stay with their groups' writers.
        if (!survey.waiting(e))
            continue;
        e.placed = true;
        ids.push_back(e.type);
        copyAt(e.position, reader);
    }
    return ids;
}

} // namespace XlsFilter
} // namespace ORX
