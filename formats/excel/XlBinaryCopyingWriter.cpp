#include "formats/excel/XlBinaryCopyingWriter.h"

#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"

#include <algorithm>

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

// The formula of a BRAI record (id, type, flags, number format, then the
// formula's length and tokens) handed to move when it lies whole in the
// body.
void moveLinkFormula(XlGenericRecord& link, const XlBinaryCopyingWriter::ChartFormulaMover& move)
{
    if (!move || !link.contents || link.contentsLength < 8)
        return;
    const uint32_t size = static_cast<uint32_t>(link.contents[6] | (link.contents[7] << 8));
    if (size > 0 && size <= link.contentsLength - 8)
        move(link.contents + 8, size);
}

// The cell formulas of an OBJ record's body, each (its tokens) handed to
// move when it lies whole in the body: a control's linked cell (the
// sub-records of a scroll bar, spinner or list, and of a check box or
// option button), a linked picture's formula and a list's source range
// (its list data, whose length field readers ignore: it is the last
// sub-record read). The walk ends at the end sub-record or at a
// sub-record cut by the body's end.
void moveObjectFormulas(XlGenericRecord& obj, const XlBinaryCopyingWriter::ChartFormulaMover& move)
{
    if (!move || !obj.contents)
        return;
    const unsigned char* b = obj.contents;
    const uint32_t n = obj.contentsLength;
    const auto word = [b](uint32_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); };
    // An object formula at `at` of `room` bytes: a 15-bit token length,
    // four unused bytes, the tokens.
    const auto formula = [&](uint32_t at, uint32_t room) {
        if (room < 6 || at + room > n)
            return;
        const uint32_t size = word(at) & 0x7FFF;
        if (size > 0 && size <= room - 6)
            move(obj.contents + at + 6, size);
    };
    constexpr uint32_t kEnd = 0x00, kPictFormula = 0x09, kLinkFormula = 0x0E, kListData = 0x13, kCheckLink = 0x14;
    for (uint32_t at = 0; at + 4 <= n;)
    {
        const uint32_t ft = word(at), cb = word(at + 2);
        if (ft == kEnd)
            break;
        if (ft == kListData || ft == kPictFormula)
        {
            // A length of its own before the formula.
            if (at + 6 > n)
                break;
            formula(at + 6, word(at + 4));
            if (ft == kListData)
                break;
        }
        else if (ft == kLinkFormula || ft == kCheckLink)
            formula(at + 4, cb);
        at += 4 + cb;
    }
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

void XlBinaryCopyingWriter::copyChart(XlBinaryCopyingReader& reader, const ChartFormulaMover& moveChartFormula)
{
    BlindlyRoundtrip<XlSheetInfo, kXlSheetInfo>(*this, reader);
    XlParserVisitor& parser = *reader.getParser();
    for (;;)
    {
        const uint16_t type = typeOf(peek(parser));
        if (type == 0)
            throw CsException(3002);
        if (type == kBrai && moveChartFormula)
        {
            std::unique_ptr<XlGenericRecord> link = readNext(parser);
            moveLinkFormula(*link, moveChartFormula);
            link->accept(*getVisitor());
        }
        else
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

namespace {

uint32_t get32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
}

void put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The header of the art record at p: version, instance, type, length.
struct ArtHeader
{
    uint16_t version, instance, type;
    uint32_t length;
};

ArtHeader artHeader(const unsigned char* p)
{
    const uint16_t word = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return {static_cast<uint16_t>(word & 0x0F), static_cast<uint16_t>(word >> 4),
            static_cast<uint16_t>(p[2] | (p[3] << 8)), get32(p + 4)};
}

constexpr uint16_t kDgContainer = 0xF002, kSpgrContainer = 0xF003, kSpContainer = 0xF004, kSolverContainer = 0xF005,
                   kFdg = 0xF008, kFsp = 0xF00A, kFdgg = 0xF006;

// Calls f(offset, header) for each art record of the record's body,
// containers entered; an atom cut by the body's end ends the walk.
template <class F>
void eachArtRecord(XlGenericRecord& record, F f)
{
    if (!record.contents)
        return;
    const uint32_t n = record.contentsLength;
    for (uint32_t at = 0; at + 8 <= n;)
    {
        const ArtHeader h = artHeader(record.contents + at);
        f(at, h);
        if (h.version == 0x0F)
        {
            at += 8;
            continue;
        }
        if (h.length > n - at - 8)
            break;
        at += 8 + h.length;
    }
}

// One object of a sheet's drawing layer as read: the drawing records
// before it, its OBJ record, and what belongs to it after that (an
// embedded chart's substream, a picture's IMDATA, a text box's client
// record with its TXO and the TXO's CONTINUE records).
struct DrawingUnit
{
    std::vector<std::unique_ptr<XlGenericRecord>> drawing;
    std::unique_ptr<XlGenericRecord> obj;
    std::vector<std::unique_ptr<XlGenericRecord>> after;
    int objectType = -1, objectId = -1;
    bool textBox = false; // after[0] is the text box's 8-byte client record
    bool dropped = false;
};

// Takes the dropped units' shapes out of the drawing of units, which
// begins with its drawing container: their bytes, the containers' lengths,
// the drawing's shape count and last id, the later shapes' ids moved down
// over the gaps. False (nothing changed) where the drawing is not of the
// simple kind this accounts for. drawing, cluster and count: the drawing's
// id, its cluster of shape ids and the shapes removed.
bool removeShapes(std::vector<DrawingUnit>& units, uint32_t& drawing, uint32_t& cluster, uint32_t& count)
{
    if (units.empty() || units[0].drawing.empty())
        return false;
    XlGenericRecord& first = *units[0].drawing[0];
    if (first.recordType != static_cast<int16_t>(kMsoDrawing) || !first.contents || first.contentsLength < 8)
        return false;
    const ArtHeader dg = artHeader(first.contents);
    if (dg.version != 0x0F || dg.type != kDgContainer)
        return false;
    // The drawing's FDG and its group of shapes, children of the drawing.
    uint32_t fdgAt = 0, spgrAt = 0;
    for (uint32_t at = 8; at + 8 <= first.contentsLength && !spgrAt;)
    {
        const ArtHeader h = artHeader(first.contents + at);
        if (h.type == kFdg && h.length == 8 && at + 16 <= first.contentsLength)
            fdgAt = at;
        if (h.type == kSpgrContainer && h.version == 0x0F)
            spgrAt = at;
        at += 8 + h.length;
    }
    if (!fdgAt || !spgrAt)
        return false;
    // Every shape's FSP, whole in one record; no connector rules.
    struct Fsp
    {
        XlGenericRecord* record;
        uint32_t at;
    };
    std::vector<Fsp> shapes;
    bool rules = false;
    // (An embedded chart's substream after its object has drawings of its
    // own.)
    for (DrawingUnit& u : units)
        for (std::unique_ptr<XlGenericRecord>& r : u.drawing)
                if (r->recordType == static_cast<int16_t>(kMsoDrawing))
                    eachArtRecord(*r, [&](uint32_t at, const ArtHeader& h) {
                        if (h.type == kFsp && h.length == 8 && at + 16 <= r->contentsLength)
                            shapes.push_back({r.get(), at});
                        rules = rules || h.type == kSolverContainer;
                    });
    const uint32_t declared = get32(first.contents + fdgAt + 8);
    if (rules || shapes.size() != declared || shapes.empty())
        return false;
    const uint32_t firstCluster = get32(shapes[0].record->contents + shapes[0].at + 8) >> 10;
    for (const Fsp& f : shapes)
        if ((get32(f.record->contents + f.at + 8) >> 10) != firstCluster)
            return false;
    // Each dropped shape: its container, from its header to the end of its
    // drawing records (and its text box's client record).
    struct Cut
    {
        DrawingUnit* unit;
        size_t record;
        uint32_t at;
        uint32_t spid;
    };
    std::vector<Cut> cuts;
    uint32_t removed = 0;
    for (DrawingUnit& u : units)
    {
        if (!u.dropped)
            continue;
        size_t record = 0;
        uint32_t at = 0, length = 0;
        bool found = false;
        for (size_t i = 0; i < u.drawing.size(); ++i)
            eachArtRecord(*u.drawing[i], [&](uint32_t where, const ArtHeader& h) {
                if (h.type == kSpContainer && h.version == 0x0F)
                {
                    record = i;
                    at = where;
                    length = h.length;
                    found = true;
                }
            });
        if (!found)
            return false;
        uint64_t tail = u.drawing[record]->contentsLength - at;
        for (size_t i = record + 1; i < u.drawing.size(); ++i)
            tail += u.drawing[i]->contentsLength;
        if (u.textBox)
            tail += u.after[0]->contentsLength;
        XlGenericRecord& r = *u.drawing[record];
        // A shape of its own, not the drawing's group.
        if (tail != 8 + uint64_t(length) || at + 24 > r.contentsLength || artHeader(r.contents + at + 8).type != kFsp ||
            (get32(r.contents + at + 20) & 0x5) != 0)
            return false;
        cuts.push_back({&u, record, at, get32(r.contents + at + 16)});
        removed += 8 + length;
    }
    if (cuts.empty() || removed > dg.length || removed > get32(first.contents + spgrAt + 4))
        return false;

    std::vector<uint32_t> gone;
    for (const Cut& c : cuts)
        gone.push_back(c.spid);
    std::sort(gone.begin(), gone.end());
    uint32_t last = 0;
    for (const Fsp& f : shapes)
    {
        unsigned char* p = f.record->contents + f.at + 8;
        const uint32_t spid = get32(p);
        if (std::binary_search(gone.begin(), gone.end(), spid))
            continue;
        const uint32_t moved = spid - static_cast<uint32_t>(std::lower_bound(gone.begin(), gone.end(), spid) - gone.begin());
        put32(p, moved);
        last = std::max(last, moved);
    }
    for (const Cut& c : cuts)
    {
        std::vector<std::unique_ptr<XlGenericRecord>>& list = c.unit->drawing;
        list.resize(c.record + 1);
        list[c.record]->contentsLength = c.at;
        if (c.at == 0)
            list.pop_back();
    }
    put32(first.contents + 4, dg.length - removed);
    put32(first.contents + spgrAt + 4, get32(first.contents + spgrAt + 4) - removed);
    put32(first.contents + fdgAt + 8, declared - static_cast<uint32_t>(cuts.size()));
    put32(first.contents + fdgAt + 12, last);
    drawing = artHeader(first.contents + fdgAt).instance;
    cluster = firstCluster;
    count = static_cast<uint32_t>(cuts.size());
    return true;
}

} // namespace

void XlBinaryCopyingWriter::copyGraphics(
    XlBinaryCopyingReader& reader, const std::function<void(int objectType, unsigned char* anchor)>& moveAnchor,
    const std::function<bool(int objectType, int objectId, const unsigned char* anchor)>& drop,
    const ChartFormulaMover& moveChartFormula, const ChartFormulaMover& moveObjectFormula)
{
    XlRecordSurvey& survey = reader.survey();
    if (!reader.seekToGraphics())
        return;
    XlParserVisitor& parser = *reader.getParser();
    XlWriterVisitor& writer = *getVisitor();
    const uint32_t from = parser.getStream()->getPos();
    // The whole layer is read first: a shape left out changes the counts
    // at its start.
    std::vector<DrawingUnit> units;
    for (uint16_t type = typeOf(peek(parser)); type == kMsoDrawing || type == kMsoDrawingGroup || type == kContinue;
         type = typeOf(peek(parser)))
    {
        DrawingUnit u;
        u.drawing.push_back(readNext(parser));
        while (typeOf(peek(parser)) == kContinue)
            u.drawing.push_back(readNext(parser));
        if (typeOf(peek(parser)) == kObj)
        {
            u.obj = readNext(parser);
            moveObjectFormulas(*u.obj, moveObjectFormula);
        }
        // The object's type and id are in its first sub-record (ft, cb,
        // ot, id).
        const XlGenericRecord* obj = u.obj.get();
        if (obj && obj->contents && obj->contentsLength >= 8)
        {
            u.objectType = obj->contents[4] | (obj->contents[5] << 8);
            u.objectId = obj->contents[6] | (obj->contents[7] << 8);
        }
        else if (obj && obj->contents && obj->contentsLength >= 6)
            u.objectType = obj->contents[4] | (obj->contents[5] << 8);
        if (obj && type == kMsoDrawing)
            if (unsigned char* anchor = lastAnchor(u.drawing))
            {
                u.dropped = drop && drop(u.objectType, u.objectId, anchor);
                if (moveAnchor && !u.dropped)
                    moveAnchor(u.objectType, anchor);
            }
        if (obj && u.objectType == 5)
        {
            // The embedded chart's substream, whole.
            while (typeOf(peek(parser)) != kBof)
            {
                if (typeOf(peek(parser)) == 0)
                    throw CsException(3002);
                u.after.push_back(readNext(parser));
            }
            while (typeOf(peek(parser)) != kEof)
            {
                if (typeOf(peek(parser)) == 0)
                    throw CsException(3002);
                u.after.push_back(readNext(parser));
                if (u.after.back()->recordType == static_cast<int16_t>(kBrai))
                    moveLinkFormula(*u.after.back(), moveChartFormula);
            }
            u.after.push_back(readNext(parser));
        }
        else if (obj && u.objectType == 8)
        {
            if (typeOf(peek(parser)) == kImData)
            {
                u.after.push_back(readNext(parser));
                while (typeOf(peek(parser)) == kContinue)
                    u.after.push_back(readNext(parser));
            }
        }
        else if (obj)
        {
            // The text box's 8-byte client record, then its TXO and the
            // TXO's CONTINUE records.
            const XlHeader next = peek(parser);
            if ((typeOf(next) == kMsoDrawing || typeOf(next) == kContinue) && next.length == 8)
            {
                u.after.push_back(readNext(parser));
                u.textBox = true;
                if (typeOf(peek(parser)) == kTxo)
                {
                    u.after.push_back(readNext(parser));
                    while (typeOf(peek(parser)) == kContinue)
                        u.after.push_back(readNext(parser));
                }
            }
        }
        units.push_back(std::move(u));
    }
    bool anyDropped = false;
    for (const DrawingUnit& u : units)
        anyDropped = anyDropped || u.dropped;
    uint32_t drawing = 0, cluster = 0, count = 0;
    if (anyDropped && !removeShapes(units, drawing, cluster, count))
        for (DrawingUnit& u : units)
            if (u.dropped)
            {
                // Kept after all, moved as the others.
                u.dropped = false;
                if (moveAnchor)
                    if (unsigned char* anchor = lastAnchor(u.drawing))
                        moveAnchor(u.objectType, anchor);
            }
    const bool group = !units.empty() && !units[0].drawing.empty() &&
                       units[0].drawing[0]->recordType == static_cast<int16_t>(kMsoDrawingGroup);
    if (group)
    {
        // The group's first record, where its totals are.
        const XlGenericRecord& r = *units[0].drawing[0];
        m_groupAt = position() + 4;
        m_group.assign(r.contents, r.contents + (r.contents ? r.contentsLength : 0));
    }
    for (DrawingUnit& u : units)
    {
        for (const std::unique_ptr<XlGenericRecord>& r : u.drawing)
            r->accept(writer);
        if (u.dropped)
            continue;
        if (u.obj)
            u.obj->accept(writer);
        for (const std::unique_ptr<XlGenericRecord>& r : u.after)
            r->accept(writer);
    }
    if (count > 0)
        shapesRemoved(drawing, cluster, count);
    survey.markPlaced(from, parser.getStream()->getPos());
    reader.graphicsConsumed();
}

void XlBinaryCopyingWriter::shapesRemoved(uint32_t drawing, uint32_t cluster, uint32_t count)
{
    // The group's FDGG: the largest id, the clusters plus one, the shapes
    // saved and the drawings; then each cluster's drawing and the ids it
    // has used, cluster 1 first.
    if (m_group.size() < 32 || artHeader(m_group.data() + 8).type != kFdgg)
        return;
    const uint32_t fdggLength = artHeader(m_group.data() + 8).length;
    const uint32_t saved = get32(m_group.data() + 24);
    if (saved >= count)
    {
        put32(m_group.data() + 24, saved - count);
        patch32(m_groupAt + 24, saved - count);
    }
    const uint64_t entry = 32 + 8 * (uint64_t(cluster) - 1);
    if (cluster == 0 || entry + 8 > m_group.size() || entry + 8 > 16 + uint64_t(fdggLength))
        return;
    const uint32_t used = get32(m_group.data() + entry + 4);
    if (get32(m_group.data() + entry) != drawing || used < count)
        return;
    put32(m_group.data() + entry + 4, used - count);
    patch32(m_groupAt + static_cast<uint32_t>(entry) + 4, used - count);
}

void XlBinaryCopyingWriter::copyAt(uint32_t position, XlBinaryCopyingReader& reader)
{
    reader.getWorkbookStream()->seek(static_cast<int32_t>(position), STG_START);
    XlParserVisitor& parser = *reader.getParser();
    const uint16_t type = m_moveRecord ? typeOf(peek(parser)) : 0;
    if (type == kList || type == kList12 || type == kAutoFilter12 || type == kSxView || type == kCondFmt12 ||
        type == kCf12 || type == kCfEx)
    {
        std::unique_ptr<XlGenericRecord> record = readNext(parser);
        if (record->contents)
        {
            std::vector<unsigned char> body(record->contents, record->contents + record->contentsLength);
            if (!m_moveRecord(type, body))
                return;
            unsigned char* moved = new unsigned char[body.empty() ? 1 : body.size()];
            std::copy(body.begin(), body.end(), moved);
            record->takeContents(moved, static_cast<unsigned long>(body.size()));
        }
        record->accept(*getVisitor());
        return;
    }
    CopyRecord(&parser, getVisitor(), kBiff8);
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
