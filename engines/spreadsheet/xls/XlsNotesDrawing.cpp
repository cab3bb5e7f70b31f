#include "engines/spreadsheet/xls/XlsNotesDrawing.h"

#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsSheetCharts.h"
#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <zlib.h>

namespace ORX {
namespace XlsFilter {

using TB_Engine::SheetFeatures;

namespace {

// OfficeArt records of the drawings.
const uint16_t kBstoreContainer = 0xF001, kBse = 0xF007;
const uint16_t kDggContainer = 0xF000, kFdgg = 0xF006, kFopt = 0xF00B, kDgContainer = 0xF002, kFdg = 0xF008,
               kSpgrContainer = 0xF003, kSpContainer = 0xF004, kFspgr = 0xF009, kFsp = 0xF00A,
               kClientAnchor = 0xF010, kClientData = 0xF011;
// A note shape: its FSP, six properties, anchor and client data, and the
// client text box that follows its OBJ.
const uint32_t kNoteProperties = 6;
const uint32_t kNoteShape = (8 + 8) + (8 + 6 * kNoteProperties) + (8 + 18) + 8 + 8;
// A chart frame's simple properties besides its name.
const uint32_t kChartProperties = 9;
// The group shape that holds the others.
const uint32_t kGroupShape = (8 + 16) + (8 + 8);
const uint32_t kShapesPerDrawing = 1024;

class NoteBytes
{
public:
    void u16(uint32_t v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void header(uint32_t version, uint32_t instance, uint16_t type, uint32_t length)
    {
        u16((version & 0xF) | (instance << 4));
        u16(type);
        u32(length);
    }
    void property(uint16_t id, uint32_t value)
    {
        u16(id);
        u32(value);
    }
    // Writes the bytes as one MSODRAWING or MSODRAWINGGROUP record (with
    // its continuations) and starts over.
    template <class Record>
    void flush(XlBinaryWriter& writer)
    {
        Record record;
        unsigned char* copy = new unsigned char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), copy);
        record.getHeader()->length = static_cast<uint32_t>(bytes.size());
        (record.*setter<Record>())(copy, static_cast<unsigned long>(bytes.size()));
        record.accept(*writer.getVisitor());
        bytes.clear();
    }

    std::vector<unsigned char> bytes;

private:
    template <class Record>
    static void (Record::*setter())(unsigned char*, unsigned long);
};

template <>
void (XlMsoDrawing::*NoteBytes::setter<XlMsoDrawing>())(unsigned char*, unsigned long)
{
    return &XlMsoDrawing::setDrawing;
}

template <>
void (XlMsoDrawingGroup::*NoteBytes::setter<XlMsoDrawingGroup>())(unsigned char*, unsigned long)
{
    return &XlMsoDrawingGroup::setDrawingGroup;
}

bool noteFits(const SheetFeatures::Note& n)
{
    return n.row >= 0 && n.column >= 0 && n.row <= TB_Engine::kMaxRow && n.column <= TB_Engine::kMaxCol;
}

CsString truncated(const CsString& text, uint32_t most)
{
    CsString out;
    if (text.m_pBuffer && text.m_ulCount > 0)
        out.append(text.m_pBuffer, std::min(text.m_ulCount, most));
    return out;
}

// An OBJ sub-record of the given bytes.
void addSubRecord(XlGraphicsInfo& graphic, int32_t type, const std::vector<unsigned char>& data)
{
    std::unique_ptr<XlGraphicsInfo::XlObjData> element(new XlGraphicsInfo::XlObjData());
    element->subRecordType = type;
    element->declaredLength = static_cast<uint16_t>(data.size());
    element->dataLength = static_cast<uint16_t>(data.size());
    if (!data.empty())
    {
        element->data = new unsigned char[data.size()];
        std::copy(data.begin(), data.end(), element->data);
    }
    graphic.appendStateElement(element.release());
}

} // namespace

namespace {

// The picture kinds a picture store keeps: the blip's record instance and
// type, and its kind number (as the store entry names it).
struct BlipKind
{
    const char* kind;
    uint16_t instance, type;
    uint8_t number;
};
const BlipKind kBlipKinds[] = {{"png", 0x6E0, 0xF01E, 6},  {"jpeg", 0x46A, 0xF01D, 5}, {"bmp", 0x7A8, 0xF01F, 7},
                                {"tiff", 0x6E4, 0xF029, 17}, {"emf", 0x3D4, 0xF01A, 2},  {"wmf", 0x216, 0xF01B, 3}};

bool isMetafile(const std::string& kind)
{
    return kind == "emf" || kind == "wmf";
}

int32_t signedDword(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

int16_t signedWord(const unsigned char* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// What a picture store's record holds of a metafile after its identity:
// the metafile header (its size, bounds, size in EMUs, the stored size,
// deflate, no filter), then the deflated metafile; a WMF without its
// placeable header, whose bounds and units give the header's. Empty when
// the bytes do not deflate.
std::vector<unsigned char> metafileRecordBody(const std::string& kind, const std::vector<unsigned char>& file)
{
    const unsigned char* data = file.data();
    size_t size = file.size();
    int32_t bounds[4] = {0, 0, 0, 0};
    int64_t emus[2] = {0, 0};
    if (kind == "emf" && size >= 40)
    {
        // The header's bounds in device units, its frame in 0.01 mm.
        for (int k = 0; k < 4; ++k)
            bounds[k] = signedDword(data + 8 + 4 * k);
        emus[0] = (static_cast<int64_t>(signedDword(data + 32)) - signedDword(data + 24)) * 360;
        emus[1] = (static_cast<int64_t>(signedDword(data + 36)) - signedDword(data + 28)) * 360;
    }
    else if (kind == "wmf" && size >= 22 && signedDword(data) == static_cast<int32_t>(0x9AC6CDD7u))
    {
        for (int k = 0; k < 4; ++k)
            bounds[k] = signedWord(data + 6 + 2 * k);
        const int inch = data[14] | data[15] << 8;
        if (inch > 0)
        {
            emus[0] = (static_cast<int64_t>(bounds[2]) - bounds[0]) * 914400 / inch;
            emus[1] = (static_cast<int64_t>(bounds[3]) - bounds[1]) * 914400 / inch;
        }
        data += 22;
        size -= 22;
    }
    uLongf packed = compressBound(static_cast<uLong>(size));
    std::vector<unsigned char> out(34 + packed);
    if (compress2(out.data() + 34, &packed, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK)
        return std::vector<unsigned char>();
    out.resize(34 + packed);
    const auto put = [&out](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    put(0, static_cast<uint32_t>(size));
    for (int k = 0; k < 4; ++k)
        put(4 + 4 * k, static_cast<uint32_t>(bounds[k]));
    for (int k = 0; k < 2; ++k)
        put(20 + 4 * k, static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(emus[k], 0x7FFFFFFF))));
    put(28, static_cast<uint32_t>(packed));
    out[32] = 0;    // deflate
    out[33] = 0xFE; // no filter
    return out;
}

const BlipKind* blipKindOf(const std::string& kind)
{
    for (const BlipKind& k : kBlipKinds)
        if (kind == k.kind)
            return &k;
    return nullptr;
}

// Whether the picture goes into a drawing: of a kind the store keeps, with
// bytes, its corners on the sheet.
bool pictureFits(const SheetFeatures::Picture& p)
{
    if (!p.bytes || p.bytes->empty() || p.bytes->size() > 0x7FFFFF00u || !blipKindOf(p.kind))
        return false;
    if (p.kind == "bmp" && p.bytes->size() <= 14)
        return false;
    // A metafile's record counts its bytes in 32 bits, deflated or not.
    if (isMetafile(p.kind) && (p.bytes->size() > 0x3FFFFFFFu || (p.kind == "wmf" && p.bytes->size() <= 22)))
        return false;
    return p.firstColumn >= 0 && p.lastColumn >= p.firstColumn && p.lastColumn <= TB_Engine::kMaxCol &&
           p.firstRow >= 0 && p.lastRow >= p.firstRow && p.lastRow <= TB_Engine::kMaxRow;
}

// A client anchor of the placement flags and the corners (column, offset,
// row, offset, each within its field's range), then the client data.
void anchorAndData(NoteBytes& b, uint16_t flags, const uint32_t (&corners)[8])
{
    const uint32_t limits[8] = {TB_Engine::kMaxCol, 1023, TB_Engine::kMaxRow, 255,
                                TB_Engine::kMaxCol, 1023, TB_Engine::kMaxRow, 255};
    b.header(0, 0, kClientAnchor, 18);
    b.u16(flags);
    for (size_t k = 0; k < 8; ++k)
        b.u16(std::min(corners[k], limits[k]));
    b.header(0, 0, kClientData, 0);
}

// The anchor of an object over the cells: moved and sized with its cells,
// moved only, or fixed on the page; then the client data.
void placedAnchor(NoteBytes& b, const SheetFeatures::Anchor& a)
{
    static const uint16_t kFlags[] = {0x0000, 0x0002, 0x0003};
    const uint32_t corners[8] = {static_cast<uint32_t>(a.firstColumn), static_cast<uint32_t>(a.firstColumnOffset),
                                 static_cast<uint32_t>(a.firstRow),    static_cast<uint32_t>(a.firstRowOffset),
                                 static_cast<uint32_t>(a.lastColumn),  static_cast<uint32_t>(a.lastColumnOffset),
                                 static_cast<uint32_t>(a.lastRow),     static_cast<uint32_t>(a.lastRowOffset)};
    anchorAndData(b, kFlags[a.placement % 3], corners);
}

// An object of the type and id with its common part (the type, the id and
// the flags).
void startObject(XlGraphicsInfo& graphic, uint16_t type, uint32_t id, uint16_t flags)
{
    graphic.objectType = type;
    graphic.objectId = static_cast<uint16_t>(id);
    std::vector<unsigned char> common(18, 0);
    common[0] = static_cast<unsigned char>(type);
    common[1] = static_cast<unsigned char>(type >> 8);
    common[2] = static_cast<unsigned char>(id);
    common[3] = static_cast<unsigned char>(id >> 8);
    common[4] = static_cast<unsigned char>(flags);
    common[5] = static_cast<unsigned char>(flags >> 8);
    addSubRecord(graphic, 0x0015, common);
}

// A picture's 16-byte identity from its bytes.
void pictureId(const std::vector<unsigned char>& bytes, NoteBytes& b)
{
    uint64_t h1 = 0xCBF29CE484222325ull, h2 = 0x84222325CBF29CE4ull;
    for (unsigned char c : bytes)
    {
        h1 = (h1 ^ c) * 0x100000001B3ull;
        h2 = (h2 + c) * 0x9E3779B97F4A7C15ull;
    }
    b.u32(static_cast<uint32_t>(h1));
    b.u32(static_cast<uint32_t>(h1 >> 32));
    b.u32(static_cast<uint32_t>(h2));
    b.u32(static_cast<uint32_t>(h2 >> 32));
}

// The UTF-16 bytes of a complex text property with its terminating zero;
// empty for an empty text.
std::vector<unsigned char> textProperty(const CsString& text)
{
    std::vector<unsigned char> out;
    const uint32_t n = std::min<uint32_t>(text.m_ulCount, 0x7FFF);
    if (!text.m_pBuffer || n == 0)
        return out;
    for (uint32_t i = 0; i < n; ++i)
    {
        out.push_back(static_cast<unsigned char>(text.m_pBuffer[i]));
        out.push_back(static_cast<unsigned char>(text.m_pBuffer[i] >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// The OfficeArt shape type drawing a shape of the engine's form; 0 for a
// geometry none draws as the form says.
uint32_t drawnTypeOf(const SheetFeatures::Shape& s)
{
    if (s.textBox)
        return 202;
    if (s.drawnType > 0 && s.drawnType < 0x0FFF)
        return s.drawnType;
    static const std::pair<const char*, uint32_t> types[] = {{"rect", 1},     {"roundRect", 2}, {"ellipse", 3},
                                                            {"diamond", 4},  {"triangle", 5},  {"rtTriangle", 6},
                                                            {"line", 20}};
    for (const auto& t : types)
        if (s.geometry == t.first)
            return t.second;
    return 0;
}

bool shapeFits(const SheetFeatures::Shape& s)
{
    return drawnTypeOf(s) != 0 && s.firstColumn >= 0 && s.lastColumn >= s.firstColumn &&
           s.lastColumn <= TB_Engine::kMaxCol && s.firstRow >= 0 && s.lastRow >= s.firstRow &&
           s.lastRow <= TB_Engine::kMaxRow;
}

bool chartFits(const SheetFeatures::Chart& c)
{
    return XlsSheetCharts::Fits(c) && c.firstColumn >= 0 && c.lastColumn >= c.firstColumn &&
           c.lastColumn <= TB_Engine::kMaxCol && c.firstRow >= 0 && c.lastRow >= c.firstRow &&
           c.lastRow <= TB_Engine::kMaxRow;
}

// A colour of the engine's form (0xRRGGBB) as OfficeArt stores it.
uint32_t storedColour(uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

} // namespace

size_t XlsNotesDrawing::ShapeCount(const SheetFeatures& layout)
{
    const size_t n = static_cast<size_t>(std::count_if(layout.shapes.begin(), layout.shapes.end(), shapeFits));
    // Shapes are numbered by 16 bits with the pictures and notes.
    return std::min<size_t>(n, 0x7FFF);
}

size_t XlsNotesDrawing::ChartCount(const SheetFeatures& layout)
{
    const size_t n = static_cast<size_t>(std::count_if(layout.charts.begin(), layout.charts.end(), chartFits));
    return std::min<size_t>(n, 0x7FFF);
}

size_t XlsNotesDrawing::NoteCount(const SheetFeatures& layout)
{
    const size_t n = static_cast<size_t>(std::count_if(layout.notes.begin(), layout.notes.end(), noteFits));
    // Note objects are numbered by 16 bits.
    return std::min<size_t>(n, 0xFFFF);
}

int XlsNotesDrawing::Clusters(size_t notes)
{
    // The group shape and the notes, 1024 shape ids a cluster.
    return static_cast<int>((notes + 1 + kShapesPerDrawing - 1) / kShapesPerDrawing);
}

size_t XlsNotesDrawing::AddPictures(const SheetFeatures& layout, PictureStore& store)
{
    size_t n = 0;
    for (const SheetFeatures::Picture& p : layout.pictures)
    {
        // Shapes are numbered by 16 bits with the notes.
        if (!pictureFits(p) || n >= 0x7FFF)
            continue;
        ++n;
        const auto known = store.index.find(p.bytes.get());
        if (known != store.index.end())
        {
            ++store.uses[known->second - 1];
            continue;
        }
        store.files.emplace_back(p.kind, p.bytes);
        store.uses.push_back(1);
        store.index[p.bytes.get()] = static_cast<uint32_t>(store.files.size());
    }
    return n;
}

void XlsNotesDrawing::WriteGroup(const std::vector<size_t>& notesPerDrawing, const PictureStore& store,
                                 XlBinaryWriter& writer)
{
    if (notesPerDrawing.empty())
        return;
    const uint32_t drawings = static_cast<uint32_t>(notesPerDrawing.size());
    uint32_t shapes = 0, clusters = 0;
    for (size_t n : notesPerDrawing)
    {
        shapes += static_cast<uint32_t>(n) + 1;
        clusters += static_cast<uint32_t>(Clusters(n));
    }
    NoteBytes b;
    const uint32_t fdgg = 16 + 8 * clusters;
    const uint32_t options = 6 * 3;
    // The store: an entry a picture (its kinds, identity, size and uses),
    // each holding the picture's record: its identity, then a tag and the
    // bytes of a bitmap (without its file header), the metafile header and
    // the deflated bytes of a metafile.
    std::vector<std::vector<unsigned char>> bodies;
    for (const auto& f : store.files)
    {
        if (isMetafile(f.first))
            bodies.push_back(metafileRecordBody(f.first, *f.second));
        else
        {
            bodies.emplace_back(1, static_cast<unsigned char>(0xFF));
            bodies.back().insert(bodies.back().end(), f.second->begin() + (f.first == "bmp" ? 14 : 0), f.second->end());
        }
    }
    uint32_t storeLength = 0;
    for (const std::vector<unsigned char>& body : bodies)
        storeLength += 8 + 36 + 8 + 16 + static_cast<uint32_t>(body.size());
    b.header(0xF, 0, kDggContainer, (8 + fdgg) + (store.files.empty() ? 0 : 8 + storeLength) + (8 + options));
    b.header(0, 0, kFdgg, fdgg);
    const uint32_t lastUsed = static_cast<uint32_t>((notesPerDrawing.back() + 1) % kShapesPerDrawing);
    b.u32(clusters * kShapesPerDrawing + (lastUsed ? lastUsed : kShapesPerDrawing)); // past the last shape id
    b.u32(clusters + 1); // clusters, plus one
    b.u32(shapes);
    b.u32(drawings);
    // Each cluster: its drawing and the ids it uses.
    for (uint32_t d = 0; d < drawings; ++d)
    {
        uint32_t left = static_cast<uint32_t>(notesPerDrawing[d]) + 1;
        for (int c = 0; c < Clusters(notesPerDrawing[d]); ++c)
        {
            const uint32_t used = std::min(left, kShapesPerDrawing);
            b.u32(d + 1);
            b.u32(used);
            left -= used;
        }
    }
    if (!store.files.empty())
    {
        b.header(0xF, static_cast<uint32_t>(store.files.size()), kBstoreContainer, storeLength);
        for (size_t k = 0; k < store.files.size(); ++k)
        {
            const auto& f = store.files[k];
            const BlipKind* kind = blipKindOf(f.first);
            const uint32_t length = 16 + static_cast<uint32_t>(bodies[k].size());
            b.header(2, kind->number, kBse, 36 + 8 + length);
            b.bytes.push_back(kind->number);
            b.bytes.push_back(kind->number);
            pictureId(*f.second, b);
            b.u16(0x00FF);
            b.u32(8 + length); // the picture's record
            b.u32(store.uses[k]);
            b.u32(0); // no delay stream: the record follows
            b.u32(0);
            b.header(0, kind->instance, kind->type, length);
            pictureId(*f.second, b);
            b.bytes.insert(b.bytes.end(), bodies[k].begin(), bodies[k].end());
        }
    }
    // The defaults of new shapes: text fitted to the shape, and the fill and
    // line colours.
    b.header(3, 3, kFopt, options);
    b.property(0x00BF, 0x00080008);
    b.property(0x0181, 0x08000041);
    b.property(0x01C0, 0x08000040);
    b.flush<XlMsoDrawingGroup>(writer);
}

void XlsNotesDrawing::WriteSheet(const SheetFeatures& layout, int drawing, int firstCluster, const PictureStore& store,
                                 const ChartStream& chartStream, XlBinaryWriter& writer)
{
    // The picture frames: their properties (crops, picture, name,
    // description, in the order of their ids) and their records' lengths.
    struct Frame
    {
        const SheetFeatures::Picture* picture;
        std::vector<std::pair<uint16_t, uint32_t>> properties;
        std::vector<unsigned char> complex;
        uint32_t length;
    };
    std::vector<Frame> frames;
    for (const SheetFeatures::Picture& p : layout.pictures)
    {
        const auto at = store.index.find(p.bytes.get());
        if (!pictureFits(p) || at == store.index.end() || frames.size() >= 0x7FFF)
            continue;
        Frame f{&p, {}, {}, 0};
        const int crops[4] = {p.cropTop, p.cropBottom, p.cropLeft, p.cropRight};
        for (uint16_t k = 0; k < 4; ++k)
            if (crops[k])
                f.properties.emplace_back(static_cast<uint16_t>(0x0100 + k), static_cast<uint32_t>(crops[k]));
        f.properties.emplace_back(0x4104, at->second); // the store's picture
        const std::pair<uint16_t, const CsString*> texts[] = {{0x8380, &p.name}, {0x8381, &p.description}};
        for (const auto& t : texts)
        {
            const std::vector<unsigned char> bytes = textProperty(*t.second);
            if (bytes.empty())
                continue;
            f.properties.emplace_back(t.first, static_cast<uint32_t>(bytes.size()));
            f.complex.insert(f.complex.end(), bytes.begin(), bytes.end());
        }
        f.length = (8 + 8) + (8 + 6 * static_cast<uint32_t>(f.properties.size()) + static_cast<uint32_t>(f.complex.size())) +
                   (8 + 18) + 8;
        frames.push_back(std::move(f));
    }
    // The drawn shapes likewise: their turn, fill, outline, name and
    // description (in the order of their ids), and whether a client text box
    // follows their OBJ.
    struct Drawn
    {
        const SheetFeatures::Shape* shape;
        std::vector<std::pair<uint16_t, uint32_t>> properties;
        std::vector<unsigned char> complex;
        bool text;
        uint32_t length;
    };
    std::vector<Drawn> drawn;
    for (const SheetFeatures::Shape& s : layout.shapes)
    {
        if (!shapeFits(s) || drawn.size() >= ShapeCount(layout))
            continue;
        Drawn d{&s, {}, {}, s.textBox || s.text.m_ulCount > 0, 0};
        if (s.rotation)
            d.properties.emplace_back(0x0004, static_cast<uint32_t>(static_cast<int64_t>(s.rotation) * 65536 / 60000));
        if (d.text)
        {
            d.properties.emplace_back(0x0080, 0); // the text's id
            for (unsigned k = 0; k < 4; ++k)
                d.properties.emplace_back(static_cast<uint16_t>(0x0081 + k), static_cast<uint32_t>(s.textMargins[k]));
            d.properties.emplace_back(0x0085, s.textWraps ? 0u : 2u);
        }
        for (unsigned k = 0; k < 8; ++k)
            if (s.adjustSet & (1u << k))
                d.properties.emplace_back(static_cast<uint16_t>(0x0147 + k), static_cast<uint32_t>(s.adjust[k]));
        d.properties.emplace_back(0x0181, storedColour(s.fillColour));
        d.properties.emplace_back(0x01BF, s.filled ? 0x00100010u : 0x00100000u);
        d.properties.emplace_back(0x01C0, storedColour(s.lineColour));
        d.properties.emplace_back(0x01CB, static_cast<uint32_t>(std::max(s.lineWidth, 0)));
        d.properties.emplace_back(0x01FF, s.outlined ? 0x00080008u : 0x00080000u);
        const std::pair<uint16_t, const CsString*> texts[] = {{0x8380, &s.name}, {0x8381, &s.description}};
        for (const auto& t : texts)
        {
            const std::vector<unsigned char> bytes = textProperty(*t.second);
            if (bytes.empty())
                continue;
            d.properties.emplace_back(t.first, static_cast<uint32_t>(bytes.size()));
            d.complex.insert(d.complex.end(), bytes.begin(), bytes.end());
        }
        d.length = (8 + 8) + (8 + 6 * static_cast<uint32_t>(d.properties.size()) + static_cast<uint32_t>(d.complex.size())) +
                   (8 + 18) + 8 + (d.text ? 8 : 0);
        drawn.push_back(std::move(d));
    }
    // The chart frames likewise: their name, and their records' lengths.
    struct Framed
    {
        const SheetFeatures::Chart* chart;
        std::vector<unsigned char> name;
        uint32_t length;
    };
    std::vector<Framed> charts;
    for (const SheetFeatures::Chart& c : layout.charts)
    {
        if (!chartStream || !chartFits(c) ||
            charts.size() >= std::min<size_t>(ChartCount(layout), 0xFFFF - frames.size() - drawn.size()))
            continue;
        Framed f{&c, textProperty(c.name), 0};
        const uint32_t properties = kChartProperties + (f.name.empty() ? 0 : 1);
        f.length = (8 + 8) + (8 + 6 * properties + static_cast<uint32_t>(f.name.size())) + (8 + 18) + 8;
        charts.push_back(std::move(f));
    }
    const uint32_t pictures = static_cast<uint32_t>(frames.size() + drawn.size() + charts.size());
    // Objects are numbered by 16 bits, the pictures and shapes first.
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(NoteCount(layout), 0xFFFF - pictures));
    if (count + pictures == 0 || drawing <= 0 || firstCluster <= 0)
        return;
    writer.ensureSemanticObjectOrderMaintained(XlBinaryWriter::kGraphics);
    const uint32_t firstId = static_cast<uint32_t>(firstCluster) * kShapesPerDrawing;
    NoteBytes b;
    uint32_t shapes = (8 + kGroupShape) + count * (8 + kNoteShape);
    for (const Frame& f : frames)
        shapes += 8 + f.length;
    for (const Drawn& d : drawn)
        shapes += 8 + d.length;
    for (const Framed& f : charts)
        shapes += 8 + f.length;
    b.header(0xF, 0, kDgContainer, (8 + 8) + (8 + shapes));
    b.header(0, static_cast<uint32_t>(drawing), kFdg, 8);
    b.u32(pictures + count + 1);
    b.u32(firstId + pictures + count);
    b.header(0xF, 0, kSpgrContainer, shapes);
    b.header(0xF, 0, kSpContainer, kGroupShape);
    b.header(1, 0, kFspgr, 16);
    for (int i = 0; i < 4; ++i)
        b.u32(0);
    b.header(2, 0, kFsp, 8);
    b.u32(firstId);
    b.u32(0x0005); // the group that is the drawing's root
    uint32_t placedShapes = 0;
    for (const Frame& f : frames)
    {
        const SheetFeatures::Picture& p = *f.picture;
        ++placedShapes;
        b.header(0xF, 0, kSpContainer, f.length);
        b.header(2, 75, kFsp, 8); // a picture frame
        b.u32(firstId + placedShapes);
        b.u32(0x0A00); // it has an anchor and a shape type
        b.header(3, static_cast<uint32_t>(f.properties.size()), kFopt,
                 6 * static_cast<uint32_t>(f.properties.size()) + static_cast<uint32_t>(f.complex.size()));
        for (const auto& property : f.properties)
            b.property(property.first, property.second);
        b.bytes.insert(b.bytes.end(), f.complex.begin(), f.complex.end());
        placedAnchor(b, p);
        b.flush<XlMsoDrawing>(writer);

        // The picture object: its common part (type 8, id, locked, printed,
        // filled and lined automatically), its clipboard format and its
        // picture flags, and the end.
        XlGraphicsInfo graphic;
        startObject(graphic, 0x08, placedShapes, 0x6011);
        addSubRecord(graphic, 0x0007, {0xFF, 0xFF});
        addSubRecord(graphic, 0x0008, {0x01, 0x00});
        addSubRecord(graphic, 0x0000, {});
        writer.write(graphic);
    }
    for (const Drawn& d : drawn)
    {
        const SheetFeatures::Shape& s = *d.shape;
        ++placedShapes;
        b.header(0xF, 0, kSpContainer, d.length);
        b.header(2, drawnTypeOf(s), kFsp, 8);
        b.u32(firstId + placedShapes);
        // It has an anchor and a shape type; mirrored across or down.
        b.u32(0x0A00 | (s.flipHorizontal ? 0x40 : 0) | (s.flipVertical ? 0x80 : 0));
        b.header(3, static_cast<uint32_t>(d.properties.size()), kFopt,
                 6 * static_cast<uint32_t>(d.properties.size()) + static_cast<uint32_t>(d.complex.size()));
        for (const auto& property : d.properties)
            b.property(property.first, property.second);
        b.bytes.insert(b.bytes.end(), d.complex.begin(), d.complex.end());
        placedAnchor(b, s);
        b.flush<XlMsoDrawing>(writer);

        // The shape's object: a line, rectangle, oval, text box or other
        // drawing (locked, printed, filled and lined automatically), the
        // end, and its text where it holds one.
        const uint32_t type = drawnTypeOf(s);
        const uint16_t objectType = s.textBox ? 0x06 : type == 20 ? 0x01 : type == 1 ? 0x02 : type == 3 ? 0x03 : 0x1E;
        XlGraphicsInfo graphic;
        startObject(graphic, objectType, placedShapes, 0x6011);
        addSubRecord(graphic, 0x0000, {});
        if (d.text)
        {
            // Across: left, centred, right, justified (5 in the record's
            // terms); down from the top.
            static const int32_t across[] = {1, 2, 3, 5};
            graphic.hasText = 1;
            graphic.horizontalAlignment = across[s.textAcross % 4];
            graphic.verticalAlignment = s.textDown % 3;
            graphic.lockText = 1;
            const CsString text = truncated(s.text, 0x7FFF);
            if (text.m_ulCount > 0)
            {
                XlString* t = CreateNonReferenceXlStringFromCsString(text);
                t->clearRichText();
                t->appendRun(0, 0);
                t->appendRun(static_cast<unsigned short>(text.m_ulCount), 0);
                graphic.takeText(t);
            }
        }
        writer.write(graphic);
    }
    for (const Framed& f : charts)
    {
        const SheetFeatures::Chart& c = *f.chart;
        ++placedShapes;
        b.header(0xF, 0, kSpContainer, f.length);
        b.header(2, 201, kFsp, 8); // a host control: the chart's frame
        b.u32(firstId + placedShapes);
        b.u32(0x0A00);
        const uint32_t properties = kChartProperties + (f.name.empty() ? 0 : 1);
        b.header(3, properties, kFopt, 6 * properties + static_cast<uint32_t>(f.name.size()));
        // Locked against grouping, text fitted, filled and lined with the
        // chart's own colours, shadow hidden; its name; printed.
        b.property(0x007F, 0x01040104);
        b.property(0x00BF, 0x00080008);
        b.property(0x0181, 0x0800004E);
        b.property(0x0183, 0x0800004D);
        b.property(0x01BF, 0x00110010);
        b.property(0x01C0, 0x0800004D);
        b.property(0x01FF, 0x00080008);
        b.property(0x023F, 0x00020000);
        if (!f.name.empty())
            b.property(0x8380, static_cast<uint32_t>(f.name.size()));
        b.property(0x03BF, 0x00080000);
        b.bytes.insert(b.bytes.end(), f.name.begin(), f.name.end());
        placedAnchor(b, c);
        b.flush<XlMsoDrawing>(writer);

        // The chart object (type 5, locked, printed, filled and lined
        // automatically) and the end, then the chart's substream.
        XlGraphicsInfo graphic;
        startObject(graphic, 0x05, placedShapes, 0x6011);
        addSubRecord(graphic, 0x0000, {});
        writer.write(graphic);
        const std::vector<unsigned char> records = chartStream(c);
        for (size_t at = 0; at + 4 <= records.size();)
        {
            const uint16_t type = static_cast<uint16_t>(records[at] | (records[at + 1] << 8));
            const size_t length = static_cast<size_t>(records[at + 2] | (records[at + 3] << 8));
            if (at + 4 + length > records.size())
                break;
            XlGenericRecord record(static_cast<short>(type), static_cast<short>(length), 9);
            unsigned char* body = new unsigned char[length ? length : 1];
            std::copy(records.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      records.begin() + static_cast<std::ptrdiff_t>(at + 4 + length), body);
            record.takeContents(body, static_cast<unsigned long>(length));
            record.recordType = static_cast<int16_t>(type);
            record.accept(*writer.getVisitor());
            at += 4 + length;
        }
    }
    XlNoteTable notes;
    uint32_t written = 0;
    for (const SheetFeatures::Note& n : layout.notes)
    {
        if (!noteFits(n) || written == count)
            continue;
        ++written;
        const uint32_t objectId = pictures + written;
        b.header(0xF, 0, kSpContainer, kNoteShape);
        b.header(2, 202, kFsp, 8); // a text box
        b.u32(firstId + objectId);
        b.u32(0x0A00); // it has an anchor and a shape type
        b.header(3, kNoteProperties, kFopt, 6 * kNoteProperties);
        b.property(0x0080, 0);          // the text's id
        b.property(0x0181, 0x08000050); // filled with the tip colour
        b.property(0x0183, 0x08000050);
        b.property(0x0201, 0);          // a black shadow
        b.property(0x023F, 0x00030003);
        b.property(0x03BF, n.shown ? 0x00020000 : 0x00020002); // hidden unless shown
        // Where the file placed its box, else right of the cell, from a row
        // above it, three columns wide and four rows high.
        const uint32_t top = n.row > 0 ? static_cast<uint32_t>(n.row) - 1 : 0;
        const uint32_t left = static_cast<uint32_t>(std::min(n.column + 1, TB_Engine::kMaxCol));
        const uint32_t placed[8] = {left, 0x00F0, top, 0x001E, std::min<uint32_t>(left + 2, TB_Engine::kMaxCol), 0x00F0,
                                    std::min<uint32_t>(top + 4, TB_Engine::kMaxRow), 0x001E};
        uint32_t corners[8];
        for (size_t k = 0; k < 8; ++k)
            corners[k] = n.hasBox ? static_cast<uint32_t>(std::max(n.box[k], 0)) : placed[k];
        anchorAndData(b, 0x0003, corners);
        b.flush<XlMsoDrawing>(writer);

        // The note object: its common part (type 0x19, id, locked and
        // printed), the note's own part and the end.
        XlGraphicsInfo graphic;
        startObject(graphic, 0x19, objectId, 0x4011);
        addSubRecord(graphic, 0x000D, std::vector<unsigned char>(22, 0));
        addSubRecord(graphic, 0x0000, {});
        // The text, left and top aligned, in one run of the default font.
        graphic.hasText = 1;
        graphic.horizontalAlignment = 1;
        graphic.verticalAlignment = 0;
        graphic.lockText = 1;
        // A text box holds at most 32767 characters.
        const CsString text = truncated(n.text, 0x7FFF);
        if (text.m_ulCount > 0)
        {
            XlString* s = CreateNonReferenceXlStringFromCsString(text);
            s->clearRichText();
            s->appendRun(0, 0);
            s->appendRun(static_cast<unsigned short>(text.m_ulCount), 0);
            graphic.takeText(s);
        }
        writer.write(graphic);

        XlHeader header(0x001C, 0, 0);
        std::unique_ptr<XlNote> note(new XlNote(header));
        note->row = static_cast<uint16_t>(n.row);
        note->column = static_cast<uint16_t>(n.column);
        note->shown = n.shown ? 1 : 0;
        note->objectId = static_cast<uint16_t>(objectId);
        note->setAuthor(CreateNonReferenceXlStringFromCsString(truncated(n.author, 0xFF)));
        notes.append(note.release());
    }
    writer.write(notes);
}

} // namespace XlsFilter
} // namespace ORX
