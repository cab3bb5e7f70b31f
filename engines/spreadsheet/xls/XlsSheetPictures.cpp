#include "engines/spreadsheet/xls/XlsSheetPictures.h"

#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetCharts.h"
#include "formats/officeart/EshShapeLib.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ORX {
namespace XlsFilter {

namespace {

typedef std::vector<unsigned char> Bytes;

uint32_t word(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}

uint32_t dword(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
}

void putWord(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void putDword(Bytes& out, uint32_t v)
{
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

// An art record's header at `at` of [0, end): false when no whole header
// is there. A length past the end is cut to it.
struct Header
{
    uint32_t version, instance, type, length;
};

bool header(const Bytes& art, size_t at, size_t end, Header& h)
{
    if (end > art.size() || at + 8 > end)
        return false;
    const unsigned char* p = art.data() + at;
    h.version = word(p) & 0x0F;
    h.instance = word(p) >> 4;
    h.type = word(p + 2);
    h.length = static_cast<uint32_t>(std::min<size_t>(dword(p + 4), end - at - 8));
    return true;
}

// The art bytes of the pieces, joined: the records span them.
Bytes joined(const std::vector<XlBinaryCopyingReader::DrawingPiece>& pieces)
{
    Bytes art;
    for (const XlBinaryCopyingReader::DrawingPiece& p : pieces)
        art.insert(art.end(), p.art.begin(), p.art.end());
    return art;
}

// A compressed metafile's bytes inflated, the size it declares at most;
// empty when they do not inflate whole within it. The output grows as it
// is made, so a size declared and not there costs nothing.
Bytes inflated(const unsigned char* data, size_t length, size_t size)
{
    Bytes out;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return Bytes();
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(length);
    int result = Z_OK;
    unsigned char chunk[16384];
    // One byte past the size lets the stream's end be seen when it ends
    // right there.
    while (result == Z_OK && out.size() <= size)
    {
        z.next_out = chunk;
        z.avail_out = static_cast<uInt>(std::min(sizeof chunk, size + 1 - out.size()));
        result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        const size_t made = static_cast<size_t>(z.next_out - chunk);
        if (made == 0 && result == Z_OK)
            break; // no progress: the input ended
        out.insert(out.end(), chunk, chunk + made);
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END || out.size() > size)
        return Bytes();
    return out;
}

// A blip record's picture as a file of its kind: the bitmaps' bytes as
// they are (a device-independent bitmap with a file header put before
// it), the metafiles' inflated where compressed, a WMF with the placeable
// header that files of its kind begin with.
XlsSheetPictures::Blip pictureOf(const Bytes& art, size_t at, size_t end)
{
    XlsSheetPictures::Blip blip;
    Header h;
    if (!header(art, at, end, h) || h.version == 0x0F)
        return blip;
    const unsigned char* body = art.data() + at + 8;
    const size_t length = h.length;
    // The instance's low bit marks a second identifier.
    const size_t uids = (h.instance & 1) ? 32 : 16;
    const char* kind = nullptr;
    bool metafile = false;
    switch (h.type)
    {
    case 0xF01A:
        kind = "emf", metafile = true;
        break;
    case 0xF01B:
        kind = "wmf", metafile = true;
        break;
    case 0xF01C:
        kind = "pict", metafile = true;
        break;
    case 0xF01D:
    case 0xF02A:
        kind = "jpeg";
        break;
    case 0xF01E:
        kind = "png";
        break;
    case 0xF01F:
        kind = "bmp";
        break;
    case 0xF029:
        kind = "tiff";
        break;
    default:
        return blip;
    }
    Bytes picture;
    if (metafile)
    {
        // The metafile header: its size, bounds (4 longs), size in EMUs (2
        // longs), the stored size, the compression (0 deflate, 0xFE none)
        // and the filter.
        if (length < uids + 34)
            return blip;
        const unsigned char* m = body + uids;
        const uint32_t size = dword(m);
        const uint32_t saved = dword(m + 28);
        const unsigned char* data = m + 34;
        const size_t there = length - uids - 34;
        if (saved > there)
            return blip;
        if (m[32] == 0)
        {
            if (size == 0)
                return blip;
            picture = inflated(data, saved, size);
            if (picture.empty())
                return blip;
        }
        else
            picture.assign(data, data + saved);
        if (h.type == 0xF01B && (picture.size() < 4 || dword(picture.data()) != 0x9AC6CDD7u))
        {
            // The placeable header: key, handle, the bounds as 16-bit
            // words, units an inch (the EMU size gives them), reserved,
            // the checksum of the words before it.
            const int32_t left = static_cast<int32_t>(dword(m + 4)), top = static_cast<int32_t>(dword(m + 8));
            const int32_t right = static_cast<int32_t>(dword(m + 12)), bottom = static_cast<int32_t>(dword(m + 16));
            const int64_t emuWidth = static_cast<int32_t>(dword(m + 20));
            const int64_t width = static_cast<int64_t>(right) - left;
            int64_t inch = emuWidth > 0 && width > 0 ? width * 914400 / emuWidth : 1440;
            if (inch <= 0 || inch > 0xFFFF)
                inch = 1440;
            Bytes head;
            putDword(head, 0x9AC6CDD7u);
            putWord(head, 0);
            putWord(head, static_cast<uint32_t>(left) & 0xFFFF);
            putWord(head, static_cast<uint32_t>(top) & 0xFFFF);
            putWord(head, static_cast<uint32_t>(right) & 0xFFFF);
            putWord(head, static_cast<uint32_t>(bottom) & 0xFFFF);
            putWord(head, static_cast<uint32_t>(inch));
            putDword(head, 0);
            uint32_t sum = 0;
            for (size_t k = 0; k + 1 < head.size(); k += 2)
                sum ^= word(head.data() + k);
            putWord(head, sum);
            picture.insert(picture.begin(), head.begin(), head.end());
        }
    }
    else
    {
        // The identifiers, a tag byte, then the file's bytes.
        if (length <= uids + 1)
            return blip;
        picture.assign(body + uids + 1, body + length);
        if (h.type == 0xF01F)
        {
            // The bitmap's header (its size first) and colour table come
            // before its bits; the file header says where they begin.
            if (picture.size() < 40)
                return blip;
            const uint32_t headerSize = dword(picture.data());
            if (headerSize < 12 || headerSize > picture.size())
                return blip;
            uint32_t colours = 0, bits = 0, compression = 0;
            if (headerSize >= 40)
            {
                bits = word(picture.data() + 14);
                compression = dword(picture.data() + 16);
                colours = dword(picture.data() + 32);
            }
            else
                bits = word(picture.data() + 10);
            if (colours == 0 && bits <= 8)
                colours = 1u << bits;
            uint64_t offset = 14 + static_cast<uint64_t>(headerSize) + static_cast<uint64_t>(colours) * (headerSize >= 40 ? 4 : 3);
            if (headerSize == 40 && compression == 3)
                offset += 12;
            if (offset > 14 + picture.size())
                return blip;
            Bytes head{'B', 'M'};
            putDword(head, static_cast<uint32_t>(14 + picture.size()));
            putDword(head, 0);
            putDword(head, static_cast<uint32_t>(offset));
            picture.insert(picture.begin(), head.begin(), head.end());
        }
    }
    if (picture.empty())
        return blip;
    blip.kind = kind;
    blip.bytes = std::make_shared<const Bytes>(std::move(picture));
    return blip;
}

// A shape's cell anchor: flags, then column, offset, row, offset of each
// corner.
void readAnchor(const unsigned char* a, TB_Engine::SheetFeatures::Anchor& anchor)
{
    // The flags: the shape keeps its place when its cells move (bit 0),
    // its size when they are sized (bit 1).
    anchor.placement = (a[0] & 1)   ? TB_Engine::SheetFeatures::Anchor::EFixed
                       : (a[0] & 2) ? TB_Engine::SheetFeatures::Anchor::EMove
                                    : TB_Engine::SheetFeatures::Anchor::EMoveAndSize;
    anchor.firstColumn = static_cast<int>(word(a + 2));
    anchor.firstColumnOffset = static_cast<int>(std::min<uint32_t>(word(a + 4), 1023));
    anchor.firstRow = static_cast<int>(word(a + 6));
    anchor.firstRowOffset = static_cast<int>(std::min<uint32_t>(word(a + 8), 255));
    anchor.lastColumn = static_cast<int>(word(a + 10));
    anchor.lastColumnOffset = static_cast<int>(std::min<uint32_t>(word(a + 12), 1023));
    anchor.lastRow = static_cast<int>(word(a + 14));
    anchor.lastRowOffset = static_cast<int>(std::min<uint32_t>(word(a + 16), 255));
    // An .xls sheet has 256 columns and 65536 rows.
    anchor.firstColumn = std::min(anchor.firstColumn, 255);
    anchor.lastColumn = std::min(std::max(anchor.lastColumn, anchor.firstColumn), 255);
    anchor.lastRow = std::max(anchor.lastRow, anchor.firstRow);
}

// One shape of the sheet's drawing as the walk finds it.
struct Shape
{
    bool anchored = false, grouped = false, hasObject = false;
    int objectType = -1, objectId = -1;
    size_t object = 0; // its OBJ's place among the drawing's, with hasObject
    uint32_t blip = 0; // from 1; 0 none
    unsigned char anchor[18] = {};
    std::vector<unsigned short> name, description;
    int32_t crops[4] = {}; // from the top, bottom, left, right
    // The drawn look: the shape's type and flags, its turn (16.16
    // degrees), fill and line colours (as stored), the line's width and
    // the two sets of flags saying whether it is filled and outlined.
    uint32_t shapeType = 0, shapeFlags = 0;
    int32_t rotation = 0;
    bool hasFillColour = false, hasLineColour = false, hasLineWidth = false;
    uint32_t fillColour = 0, lineColour = 0, lineWidth = 0;
    uint32_t fillFlags = 0, lineFlags = 0;
    // The adjust values its type's geometry takes (bit k set: value k
    // given), and whether it carries vertices of its own (a free-form, or a
    // type drawn otherwise than by its own geometry).
    int32_t adjust[8] = {};
    uint8_t adjustSet = 0;
    bool ownVertices = false;
    // The text's margins (left, top, right, bottom; bit k of marginsSet
    // says margin k is given) and its wrapping (0 square, 2 none).
    int32_t margins[4] = {};
    uint8_t marginsSet = 0;
    uint32_t wrap = 0;
    // Its text (a TXO record's) where it has a text box of its own.
    const XlBinaryCopyingReader::DrawingPiece* text = nullptr;
};

// A text property's UTF-16 units up to its terminating zero.
std::vector<unsigned short> textProperty(const unsigned char* p, size_t length)
{
    std::vector<unsigned short> text;
    for (size_t k = 0; k + 1 < length; k += 2)
    {
        const unsigned short c = static_cast<unsigned short>(word(p + k));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

class DrawingWalk
{
public:
    DrawingWalk(const Bytes& art, const std::vector<std::pair<int, int>>& objects,
                const std::vector<const XlBinaryCopyingReader::DrawingPiece*>& texts = {})
        : m_art(art), m_objects(objects), m_texts(texts)
    {
    }

    std::vector<Shape> shapes;

    // The records of [at, end), containers entered; groups deeper than the
    // drawing's own top group mark their shapes as grouped.
    void walk(size_t at, size_t end, int groupDepth, int depth)
    {
        if (depth > 64)
            return;
        Header h;
        while (header(m_art, at, end, h))
        {
            const size_t body = at + 8;
            if (h.version == 0x0F)
            {
                if (h.type == 0xF004)
                    shape(body, body + h.length, groupDepth > 1);
                else
                    walk(body, body + h.length, groupDepth + (h.type == 0xF003 ? 1 : 0), depth + 1);
            }
            at = body + h.length;
        }
    }

private:
    void shape(size_t at, size_t end, bool grouped)
    {
        Shape s;
        s.grouped = grouped;
        Header h;
        while (header(m_art, at, end, h))
        {
            const size_t body = at + 8;
            const unsigned char* p = m_art.data() + body;
            if ((h.type == 0xF00B || h.type == 0xF122) && h.version != 0x0F)
            {
                // The property table: id (with the blip and complex flags)
                // and value, six bytes each; the complex ones' data follows
                // the table in their order, each as long as its value says.
                size_t complexAt = std::min<size_t>(6 * static_cast<size_t>(h.instance), h.length);
                for (uint32_t k = 0; k < h.instance && 6 * (k + 1) <= h.length; ++k)
                {
                    const uint32_t id = word(p + 6 * k);
                    const uint32_t value = dword(p + 6 * k + 2);
                    const uint32_t property = id & 0x3FFF;
                    if (property == 0x0104)
                        s.blip = value;
                    else if (property == 0x0004)
                        s.rotation = static_cast<int32_t>(value);
                    else if (property == 0x0181)
                        s.fillColour = value, s.hasFillColour = true;
                    else if (property == 0x01BF)
                        s.fillFlags = value;
                    else if (property == 0x01C0)
                        s.lineColour = value, s.hasLineColour = true;
                    else if (property == 0x01CB)
                        s.lineWidth = value, s.hasLineWidth = true;
                    else if (property == 0x01FF)
                        s.lineFlags = value;
                    else if (property >= 0x0147 && property <= 0x014E)
                    {
                        s.adjust[property - 0x0147] = static_cast<int32_t>(value);
                        s.adjustSet = static_cast<uint8_t>(s.adjustSet | (1u << (property - 0x0147)));
                    }
                    else if (property == 0x0145)
                        s.ownVertices = true;
                    else if (property >= 0x0081 && property <= 0x0084)
                    {
                        s.margins[property - 0x0081] = static_cast<int32_t>(value);
                        s.marginsSet = static_cast<uint8_t>(s.marginsSet | (1u << (property - 0x0081)));
                    }
                    else if (property == 0x0085)
                        s.wrap = value;
                    else if (property >= 0x0100 && property <= 0x0103 && !(id & 0x8000))
                        s.crops[property - 0x0100] = static_cast<int32_t>(value);
                    if (!(id & 0x8000))
                        continue;
                    const size_t length = std::min<size_t>(value, h.length - complexAt);
                    if (property == 0x0380)
                        s.name = textProperty(p + complexAt, length);
                    else if (property == 0x0381)
                        s.description = textProperty(p + complexAt, length);
                    complexAt += length;
                }
            }
            else if (h.type == 0xF00A && h.length >= 8)
            {
                // The shape's type is the record's instance; its flags
                // follow its id.
                s.shapeType = h.instance;
                s.shapeFlags = dword(p + 4);
            }
            else if (h.type == 0xF00D)
            {
                // The client text box: the next TXO record holds its text.
                if (m_nextText < m_texts.size())
                    s.text = m_texts[m_nextText];
                ++m_nextText;
            }
            else if (h.type == 0xF010 && h.length >= 18)
            {
                std::memcpy(s.anchor, p, 18);
                s.anchored = true;
            }
            else if (h.type == 0xF011)
            {
                // The client data: the OBJ record after it names the object.
                s.hasObject = true;
                s.object = m_nextType;
                if (m_nextType < m_objects.size())
                {
                    s.objectType = m_objects[m_nextType].first;
                    s.objectId = m_objects[m_nextType].second;
                }
                ++m_nextType;
            }
            at = body + h.length;
        }
        shapes.push_back(s);
    }

    const Bytes& m_art;
    const std::vector<std::pair<int, int>>& m_objects; // type and id of each OBJ
    size_t m_nextType = 0;
    const std::vector<const XlBinaryCopyingReader::DrawingPiece*> m_texts; // each TXO's piece
    size_t m_nextText = 0;
};

// The pieces that a TXO record follows, in order: the client text boxes
// of the drawing take their texts from them one by one.
std::vector<const XlBinaryCopyingReader::DrawingPiece*>
textsOf(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing)
{
    std::vector<const XlBinaryCopyingReader::DrawingPiece*> texts;
    for (const XlBinaryCopyingReader::DrawingPiece& p : drawing)
        if (p.hasText)
            texts.push_back(&p);
    return texts;
}

// The preset a shape of the drawing is drawn as in the other kind, for the
// OfficeArt types whose default look both kinds share; null for the rest.
const char* presetOf(uint32_t shapeType)
{
    switch (shapeType)
    {
    case 1: return "rect";
    case 2: return "roundRect";
    case 3: return "ellipse";
    case 4: return "diamond";
    case 5: return "triangle";
    case 6: return "rtTriangle";
    case 20: return "line";
    case 202: return "rect"; // a text box
    default: return nullptr;
    }
}

// Whether a drawn shape is drawn by its type's own geometry: one of the
// presets above, or a type of the shape library (not a picture frame)
// without vertices of its own.
bool drawnAlike(const Shape& s)
{
    if (presetOf(s.shapeType))
        return true;
    return !s.ownVertices && s.shapeType != 75 && s.shapeType < 203 && EshShapeLib::hasGeometry(
                                                                             static_cast<uint16_t>(s.shapeType));
}

// A colour as the drawing stores it (0x00BBGGRR) as RGB; false for one
// named by a palette, scheme or system index.
bool rgbOf(uint32_t stored, uint32_t& rgb)
{
    if (stored >> 24)
        return false;
    rgb = ((stored & 0xFF) << 16) | (stored & 0xFF00) | ((stored >> 16) & 0xFF);
    return true;
}

// A flag of a boolean property set: its value where the set says it is
// used (the bit 16 places above it), else the default.
bool flagOf(uint32_t set, unsigned bit, bool byDefault)
{
    return (set & (1u << (bit + 16))) ? (set & (1u << bit)) != 0 : byDefault;
}

} // namespace

// The type and id of each piece's OBJ, in order.
std::vector<std::pair<int, int>> objectsOf(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing)
{
    std::vector<std::pair<int, int>> objects;
    for (const XlBinaryCopyingReader::DrawingPiece& p : drawing)
        if (p.objectType >= 0)
            objects.emplace_back(p.objectType, p.objectId);
    return objects;
}

std::vector<XlsSheetPictures::Blip>
XlsSheetPictures::ReadBlipStore(const std::vector<XlBinaryCopyingReader::DrawingPiece>& group)
{
    std::vector<Blip> blips;
    const Bytes art = joined(group);
    // The drawing group's container, its store, then the store's entries.
    Header h;
    for (size_t at = 0; header(art, at, art.size(), h); at += 8 + h.length)
    {
        if (h.type != 0xF000 || h.version != 0x0F)
            continue;
        const size_t groupEnd = at + 8 + h.length;
        Header g;
        for (size_t in = at + 8; header(art, in, groupEnd, g); in += 8 + g.length)
        {
            if (g.type != 0xF001 || g.version != 0x0F)
                continue;
            const size_t storeEnd = in + 8 + g.length;
            Header e;
            for (size_t entry = in + 8; header(art, entry, storeEnd, e) && blips.size() < 0x10000;
                 entry += 8 + e.length)
            {
                Blip blip;
                // The entry: types, identifier, tag, size, references, the
                // offset of a picture kept elsewhere, then the name's length
                // and the name; its picture record follows within it.
                if (e.type == 0xF007 && e.length >= 36)
                {
                    const unsigned char* p = art.data() + entry + 8;
                    const size_t name = p[33];
                    const size_t pictureAt = entry + 8 + 36 + name;
                    const size_t entryEnd = entry + 8 + e.length;
                    if (dword(p + 20) > 0 && pictureAt < entryEnd)
                        blip = pictureOf(art, pictureAt, entryEnd);
                }
                blips.push_back(blip);
            }
        }
    }
    return blips;
}

void XlsSheetPictures::ReadSheet(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing,
                                 const std::vector<Blip>& blips, TB_Engine::SheetFeatures& layout,
                                 const std::function<int(uint16_t)>& sheetOfEntry)
{
    layout.pictures.clear();
    layout.charts.clear();
    // The drawing records with an OBJ, in order: a chart's keeps its
    // substream.
    std::vector<const XlBinaryCopyingReader::DrawingPiece*> withObject;
    for (const XlBinaryCopyingReader::DrawingPiece& p : drawing)
        if (p.objectType >= 0)
            withObject.push_back(&p);
    layout.shapes.clear();
    layout.chartsLeftOut = 0;
    layout.drawingObjectsLeftOut = 0;
    const Bytes art = joined(drawing);
    const std::vector<std::pair<int, int>> objects = objectsOf(drawing);
    DrawingWalk walk(art, objects, textsOf(drawing));
    walk.walk(0, art.size(), 0, 0);
    for (const Shape& s : walk.shapes)
    {
        // The drawing's own group shape, notes' boxes, autofilter buttons
        // and groups are no objects of their own here.
        if (!s.hasObject || s.objectType == 25 || s.objectType == 20 || s.objectType == 0)
            continue;
        if (s.objectType == 5)
        {
            // A chart in a cell anchor whose substream this form can hold.
            TB_Engine::SheetFeatures::Chart chart;
            const XlBinaryCopyingReader::DrawingPiece* carrier =
                s.object < withObject.size() ? withObject[s.object] : nullptr;
            if (!s.grouped && s.anchored && carrier && !carrier->chart.empty() &&
                XlsSheetCharts::Read(carrier->chart, sheetOfEntry, chart))
            {
                readAnchor(s.anchor, chart);
                chart.name.append(s.name.data(), static_cast<uint32_t>(s.name.size()));
                layout.charts.push_back(std::move(chart));
            }
            else
                ++layout.chartsLeftOut;
            continue;
        }
        // Lines, rectangles, ovals, text boxes and drawn shapes of the
        // kinds both sheets draw alike.
        const bool drawn = s.objectType == 1 || s.objectType == 2 || s.objectType == 3 || s.objectType == 6 ||
                           s.objectType == 0x1E;
        if (drawn && !s.grouped && s.anchored && drawnAlike(s))
        {
            TB_Engine::SheetFeatures::Shape shape;
            readAnchor(s.anchor, shape);
            const char* preset = presetOf(s.shapeType);
            shape.geometry = preset ? preset : "";
            shape.drawnType = s.shapeType;
            std::copy(std::begin(s.adjust), std::end(s.adjust), std::begin(shape.adjust));
            shape.adjustSet = s.adjustSet;
            shape.textBox = s.shapeType == 202;
            shape.filled = flagOf(s.fillFlags, 4, EshShapeLib::isFillOn(static_cast<uint16_t>(s.shapeType), true)) &&
                           shape.geometry != "line";
            shape.outlined = flagOf(s.lineFlags, 3, true);
            uint32_t rgb = 0;
            if (s.hasFillColour && rgbOf(s.fillColour, rgb))
                shape.fillColour = rgb;
            if (s.hasLineColour && rgbOf(s.lineColour, rgb))
                shape.lineColour = rgb;
            if (s.hasLineWidth)
                shape.lineWidth = static_cast<int>(std::min<uint32_t>(s.lineWidth, 20116800));
            shape.flipHorizontal = (s.shapeFlags & 0x40) != 0;
            shape.flipVertical = (s.shapeFlags & 0x80) != 0;
            // 16.16 degrees to 1/60000 of one, within a turn.
            const int64_t turn = static_cast<int64_t>(s.rotation) * 60000 / 65536 % 21600000;
            shape.rotation = static_cast<int>(turn < 0 ? turn + 21600000 : turn);
            shape.name.append(s.name.data(), static_cast<uint32_t>(s.name.size()));
            shape.description.append(s.description.data(), static_cast<uint32_t>(s.description.size()));
            if (s.text)
            {
                // The text's line breaks (CR LF, CR or LF) part paragraphs.
                std::vector<unsigned short> units;
                const std::vector<unsigned short>& t = s.text->text;
                for (size_t k = 0; k < t.size(); ++k)
                {
                    if (t[k] == '\r' && k + 1 < t.size() && t[k + 1] == '\n')
                        continue;
                    units.push_back(t[k] == '\r' ? static_cast<unsigned short>('\n') : t[k]);
                }
                shape.text.append(units.data(), static_cast<uint32_t>(units.size()));
                // Across: 1 left, 2 centred, 3 right, 4 justified; down: 1
                // top, 2 middle, 3 bottom.
                const unsigned across = (s.text->textOptions >> 1) & 7, down = (s.text->textOptions >> 4) & 7;
                shape.textAcross = static_cast<uint8_t>(across >= 2 && across <= 4 ? across - 1 : 0);
                shape.textDown = static_cast<uint8_t>(down == 2 ? 1 : down == 3 ? 2 : 0);
            }
            for (int k = 0; k < 4; ++k)
                if (s.marginsSet & (1u << k))
                    shape.textMargins[k] = std::max(0, std::min(s.margins[k], 20116800));
            shape.textWraps = s.wrap != 2;
            layout.shapes.push_back(std::move(shape));
            continue;
        }
        const Blip* blip = s.blip > 0 && s.blip <= blips.size() ? &blips[s.blip - 1] : nullptr;
        if (s.objectType != 8 || s.grouped || !s.anchored || !blip || !blip->bytes)
        {
            ++layout.drawingObjectsLeftOut;
            continue;
        }
        TB_Engine::SheetFeatures::Picture picture;
        readAnchor(s.anchor, picture);
        picture.kind = blip->kind;
        picture.bytes = blip->bytes;
        picture.name.append(s.name.data(), static_cast<uint32_t>(s.name.size()));
        picture.description.append(s.description.data(), static_cast<uint32_t>(s.description.size()));
        picture.cropTop = s.crops[0];
        picture.cropBottom = s.crops[1];
        picture.cropLeft = s.crops[2];
        picture.cropRight = s.crops[3];
        layout.pictures.push_back(std::move(picture));
    }
}

std::map<int, std::array<int, 8>>
XlsSheetPictures::ReadNoteBoxes(const std::vector<XlBinaryCopyingReader::DrawingPiece>& drawing)
{
    std::map<int, std::array<int, 8>> boxes;
    const Bytes art = joined(drawing);
    const std::vector<std::pair<int, int>> objects = objectsOf(drawing);
    DrawingWalk walk(art, objects);
    walk.walk(0, art.size(), 0, 0);
    for (const Shape& s : walk.shapes)
    {
        if (!s.hasObject || s.objectType != 25 || s.objectId < 0 || !s.anchored || s.grouped)
            continue;
        // Column, offset, row, offset of each corner, after the flags; the
        // far corner not before the near one.
        std::array<int, 8> box;
        for (size_t k = 0; k < 8; ++k)
            box[k] = static_cast<int>(word(s.anchor + 2 + 2 * k));
        const int limits[8] = {255, 1023, 65535, 255, 255, 1023, 65535, 255};
        for (size_t k = 0; k < 8; ++k)
            box[k] = std::min(box[k], limits[k]);
        box[4] = std::max(box[4], box[0]);
        box[6] = std::max(box[6], box[2]);
        boxes[s.objectId] = box;
    }
    return boxes;
}

namespace {

// The bytes a 24-bit bitmap of a 12-byte header takes after it; 0 when its
// sides are none or the header is another.
size_t coreBitmapPixels(const unsigned char* h, size_t n)
{
    if (n < 12 || dword(h) != 12 || word(h + 8) != 1 || word(h + 10) != 24)
        return 0;
    const size_t width = word(h + 4), height = word(h + 6);
    return width && height ? (width * 3 + 3) / 4 * 4 * height : 0;
}

} // namespace

std::vector<unsigned char> XlsSheetPictures::BackgroundFile(const std::vector<unsigned char>& bitmap)
{
    Bytes file;
    const size_t pixels = coreBitmapPixels(bitmap.data(), bitmap.size());
    if (!pixels || bitmap.size() - 12 < pixels)
        return file;
    file.reserve(14 + 12 + pixels);
    file.push_back('B');
    file.push_back('M');
    putDword(file, static_cast<uint32_t>(14 + 12 + pixels));
    putDword(file, 0);
    putDword(file, 14 + 12); // where the pixels start
    file.insert(file.end(), bitmap.begin(), bitmap.begin() + 12 + static_cast<std::ptrdiff_t>(pixels));
    return file;
}

std::vector<unsigned char> XlsSheetPictures::BackgroundBitmap(const std::vector<unsigned char>& file)
{
    Bytes bitmap;
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return bitmap;
    const size_t pixels = coreBitmapPixels(file.data() + 14, file.size() - 14);
    const size_t start = dword(file.data() + 10);
    if (!pixels || start < 14 + 12 || start > file.size() || file.size() - start < pixels)
        return bitmap;
    bitmap.reserve(12 + pixels);
    bitmap.insert(bitmap.end(), file.begin() + 14, file.begin() + 14 + 12);
    bitmap.insert(bitmap.end(), file.begin() + static_cast<std::ptrdiff_t>(start),
                  file.begin() + static_cast<std::ptrdiff_t>(start + pixels));
    return bitmap;
}

} // namespace XlsFilter
} // namespace ORX
