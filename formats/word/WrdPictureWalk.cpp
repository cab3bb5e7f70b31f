/*
 * Lists or copies a document's pictures, drawings and shape anchors through a binary reader, and
 * finds the page background colour. The report and the copy take the same path: WrdPictureCPs
 * picks the characters that are pictures, WrdPictureReader reads each one, and
 * WrdReadDrawingObjects visits the records of a drawing part in document order. The reader's
 * position is shared state, so a read often depends on the one before it, and several steps read a
 * header again only to return to what follows it. WrdPageBackground stands apart: it loads the
 * drawing data from the table stream and scans the raw bytes itself.
 */
#include "formats/word/WrdPictureWalk.h"

#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshSp.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdMark.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureReader.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Indexed by story number, the same number that is cast to TextTypeEnums, so the order here must
// follow that enum.
const char* const kStories[8] = {"main", "footnotes", "headers", "macro", "annotations", "endnotes", "textboxes",
                                 "headertextboxes"};
// Containers nest at most this deep in a drawing walk.
const uint32_t kMaxDepth = 128;

// Gives a border as type/width/colour/space/shadow/frame, "nil" for the nil border type and "-"
// where there is no border object.
std::string border(const WrdBorder* b)
{
    if (!b)
        return "-";
    if (b->borderType == WrdBorder::kNilBorder)
        return "nil";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%u/%d/%u/%u/%u", b->borderType, b->lineWidth, static_cast<int>(b->colourIndex),
                  b->space, b->shadow, b->frame);
    return buf;
}

std::string headerLine(const EshHeader& h)
{
    char buf[80];
    // The instance is reduced to its low 12 bits, so a stored value of -1 is printed as 4095.
    std::snprintf(buf, sizeof buf, "  record %04X i%u len %d\n", h.m_recordType,
                  static_cast<uint16_t>(h.m_instance) & 0xFFFu, h.m_dataLength);
    return buf;
}

// Tries the three blip classes in turn and copies the primary data of the one that matches. A null
// blip, another class or an empty buffer gives an empty string. The length is passed on, so zero
// bytes in the data are kept.
std::string blipBytes(const EshBlip* blip)
{
    const OcBinaryData* d = nullptr;
    if (auto* b = dynamic_cast<const EshBitmapBlip*>(blip))
        d = &b->getPrimary().getData();
    else if (auto* m = dynamic_cast<const EshMetafileBlip*>(blip))
        d = &m->getPrimary().getData();
    else if (auto* dib = dynamic_cast<const EshDibBlip*>(blip))
        d = &dib->getPrimary().getData();
    if (!d || !d->m_pBuffer)
        return std::string();
    return std::string(reinterpret_cast<const char*>(d->m_pBuffer), d->m_length);
}

// Besides making the line, this appends the blip's bytes to report.blips. The stored blips
// therefore follow the order of the calls, and an entry without a blip adds none.
std::string bseLine(const EshBSE& entry, WrdPicturesReport& report)
{
    const EshBlip* blip = entry.getBlip();
    if (blip)
        report.blips.push_back(blipBytes(blip));
    // An entry whose blip has no bytes prints "blip 0", which differs from "no-blip" for an entry
    // with no blip object.
    return "  bse " + std::to_string(entry.getWin32Type()) + " size " + std::to_string(entry.getSize()) +
           (blip ? " blip " + std::to_string(blipBytes(blip).size()) : std::string(" no-blip")) + "\n";
}

// Writes one line for each picture of the eight stories, followed by the headers of its shape
// container and its blip entry where the picture has them.
void pictures(WrdBinaryReader& reader, WrdPicturesReport& report)
{
    WrdPictureReader pictureReader(reader);
    for (int story = 0; story < 8; ++story) {
        for (uint32_t cp : WrdPictureCPs(reader, story)) {
            const uint32_t offset = reader.getPictureLocations(story).at(cp);
            // A new picture for each CP keeps the roots of the previous one from showing up under
            // a mapping mode that reads none.
            WrdPicture picture;
            picture.setCP(static_cast<int32_t>(cp));
            picture.setTextType(static_cast<TextTypeEnums>(story));
            pictureReader.read(picture, true);
            const WrdPictureProperties& p = *picture.getWrdPictureProperties();
            std::string name = "-";
            if (p.mappingMode == 102) {
                // The picture reader has already moved past the file name, so the header is read
                // once more to bring the reader back in front of it. The clone takes this second
                // read and leaves p unchanged; it starts with cp -1, so the CP and story are
                // copied over first.
                std::unique_ptr<WrdPictureProperties> again(p.clone());
                again->cp = p.cp;
                again->textType = p.textType;
                reader.read(*again);
                WrdPictureFilename file;
                reader.read(file);
                name = "\"";
                // Each character is narrowed to one byte, so a character above 0xFF loses its
                // upper bits in the report.
                for (uint32_t i = 0; i < file.name.m_ulCount; ++i)
                    name += static_cast<char>(file.name.m_pBuffer[i]);
                name += "\"";
            }
            char buf[320];
            std::snprintf(buf, sizeof buf,
                          "picture %s %u offset %u size %d mode %d goal %ux%u scale %u,%u crop %d,%d,%d,%d "
                          "borders %s %s %s %s name %s",
                          kStories[story], cp, offset, p.dataSize, p.mappingMode,
                          p.getGoalSize(eCsCoordHorizontal), p.getGoalSize(eCsCoordVertical), p.scaleX, p.scaleY, p.cropLeft, p.cropTop, p.cropRight,
                          p.cropBottom, border(p.topBorder).c_str(), border(p.leftBorder).c_str(),
                          border(p.bottomBorder).c_str(), border(p.rightBorder).c_str(), name.c_str());
            report.text += buf;
            WrdEshRoot* globals = picture.getPictureGlobals();
            // For pictures of other mapping modes the globals root is null, and the shape id is
            // left out of the line.
            const auto* shape = globals ? dynamic_cast<const EshContentBase*>(globals->getChild(0)) : nullptr;
            if (shape)
                report.text += " shape " + std::to_string(shape->getContentData().getSp().getShapeId());
            report.text += "\n";
            if (globals && globals->getNumChildren() != 0) {
                // The reader lists the shape container as the shape it makes.
                EshHeader h = *globals->getChildHeader(0);
                if (h.m_recordType == 7)
                    h.m_recordType = 0xF004;
                report.text += headerLine(h);
            }
            WrdEshRoot* blob = picture.getPictureBlob();
            if (blob && blob->getNumChildren() != 0) {
                report.text += headerLine(*blob->getChildHeader(0));
                if (auto* entry = dynamic_cast<const EshBSE*>(blob->getChild(0)))
                    report.text += bseLine(*entry, report);
            }
        }
    }
}

// Reads every record of the part the reader stands on and notes the shape
// ids and blip store entries met.
void drawingPart(WrdBinaryReader& reader, WrdPicturesReport& report)
{
    // The root is read first because its child headers tell the walk below where the records are.
    EshRoot root;
    reader.read(root);
    if (root.getNumChildren() == 0)
        return;
    report.text += headerLine(*root.getChildHeader(0));
    std::vector<uint32_t> shapeIds;
    // The entry lines are gathered apart from the report so that they come after the list of shape
    // ids, although both are met in the same walk.
    std::string entries;
    WrdReadDrawingObjects(reader, root, [&](EshObject& object) {
        if (auto* entry = dynamic_cast<EshBSE*>(&object))
            entries += bseLine(*entry, report);
        // A patriarch keeps its id in a place of its own; other shapes hold it in their content
        // data.
        if (auto* patriarch = dynamic_cast<EshPatriarch*>(&object))
            shapeIds.push_back(patriarch->getShapeID());
        else if (auto* content = dynamic_cast<EshContentBase*>(&object))
            shapeIds.push_back(content->getContentData().getSp().getShapeId());
    });
    // Sorting makes the list independent of how the shapes are nested; repeated ids stay in it.
    std::sort(shapeIds.begin(), shapeIds.end());
    if (!shapeIds.empty()) {
        report.text += "  shapes";
        for (uint32_t id : shapeIds)
            report.text += " " + std::to_string(id);
        report.text += "\n";
    }
    report.text += entries;
}

void drawing(WrdBinaryReader& reader, WrdPicturesReport& report)
{
    static const char* const kKinds[] = {"end", "group", "main", "header"};
    WrdEshRoot part;
    // Each part moves the reader forward; the count only guards the loop.
    for (uint32_t guard = 0; guard < 1u << 20; ++guard) {
        // The type is cleared before each read, so a read that sets no kind ends the loop instead
        // of repeating the previous part.
        part.setEshType(eEshNone);
        reader.read(part);
        const EshTypeEnums kind = part.getEshType();
        // This test also keeps the kind inside the range of the kKinds names.
        if (kind == eEshNone || kind > eEshHeaderDocumentDrawing)
            return;
        report.text += std::string("drawing ") + kKinds[kind] + "\n";
        drawingPart(reader, report);
    }
}

void anchors(WrdBinaryReader& reader, WrdPicturesReport& report)
{
    // Only the main text and header stories are asked for an anchor table; the story set in the
    // table selects which one is read.
    for (TextTypeEnums story : {eMainText, eHeaderText}) {
        WrdFileShapeAddressTable table;
        table.textType = story;
        reader.read(table);
        for (uint32_t i = 0; i < table.getNumberOfEntries(); ++i) {
            const WrdFileShapeAddress& a = table[i];
            char buf[256];
            std::snprintf(buf, sizeof buf,
                          "anchor %s %u id %u rect %d,%d,%d,%d hrel %u vrel %u wrap %u kind %u rca %d below %d "
                          "lock %d txbx %u\n",
                          kStories[story], a.cp, a.shapeId, a.left, a.top, a.right, a.bottom, a.horizontalRelation,
                          a.verticalRelation, a.wrapMode, a.wrapKind, a.rcaSimple, a.belowText, a.anchorLock,
                          a.textBoxCount);
            report.text += buf;
        }
    }
}

} // namespace

// Walks the records below a root depth first with a stack of its own instead of recursion. Each
// object is read, handed to onObject and, if it is a container, entered before its next sibling.
// An object lives only until its subtree is done, and a leaf only until the next step, so a
// callback must not keep the reference.
void WrdReadDrawingObjects(WrdBinaryReader& reader, EshRoot& root, const std::function<void(EshObject&)>& onObject)
{
    EshObjectFactory* factory = reader.getEshObjectFactory();
    if (!factory)
        throw CsException(1003);
    struct Frame
    {
        std::unique_ptr<EshObject> object; // null for the root
        std::unique_ptr<OcMark> mark;
        // The index of the next child to visit, so the walk can resume here after a subtree is
        // done.
        uint32_t next = 0;
    };
    std::vector<Frame> frames(1);
    while (!frames.empty()) {
        // The reference is taken anew on each turn, because the push and the pop below can
        // invalidate it.
        Frame& frame = frames.back();
        EshObject* parent = frame.object ? frame.object.get() : &root;
        if (frame.next >= parent->getNumChildren()) {
            frames.pop_back();
            continue;
        }
        const uint32_t index = frame.next++;
        EshHeader child;
        if (frame.object) {
            EshContainer& container = static_cast<EshContainer&>(*frame.object);
            child = *container.getChildHeader(static_cast<int32_t>(index));
            // Visiting earlier children moved the reader, so it first returns to where it stood
            // after this container was read; the second seek then finds the child from there.
            reader.seek(frame.mark.get());
            reader.seek(container, index);
        } else {
            child = *root.getChildHeader(static_cast<int32_t>(index));
            reader.seek(root, index);
        }
        const bool record = EshIsRecordType(child.m_recordType);
        // A number that is not a record type is accepted only up to 28 and only without the
        // container version; it is then created with version 0.
        if (!record && (child.m_version == EshHeader::ContainerVersion || child.m_recordType > 28))
            throw CsException(7009); // not an OfficeArt record
        std::unique_ptr<EshObject> object(factory->createObject(child.m_recordType, record ? child.m_version : 0));
        if (!object)
            throw CsException(1004);
        reader.read(*object);
        // The callback runs before the children are read, so a parent is always seen, or written,
        // ahead of what it contains.
        onObject(*object);
        // Both the header and the created class must say container. That makes the static_cast
        // further up valid; an object that fails either test is treated as a leaf.
        if (record && child.m_version == EshHeader::ContainerVersion && dynamic_cast<EshContainer*>(object.get())) {
            // The root's own frame counts too, so 127 nested containers fit below it and entering
            // one more throws 7013.
            if (frames.size() >= kMaxDepth)
                throw CsException(7013);
            Frame inner;
            inner.object = std::move(object);
            // The mark is taken after the callback, so a callback has to leave the reader where it
            // found it.
            inner.mark.reset(reader.createMark());
            frames.push_back(std::move(inner));
        }
    }
}

// Not every stored location belongs to a picture: the character run at each one is read, and only
// runs that say they are a picture are kept. The map is ordered by key, so the CPs come back in
// rising order without duplicates.
std::vector<uint32_t> WrdPictureCPs(WrdBinaryReader& reader, int story)
{
    // A copy: reading runs may link more characters.
    const std::map<uint32_t, uint32_t> locations = reader.getPictureLocations(story);
    std::vector<uint32_t> cps;
    WrdObjectFactory factory;
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdCharacterTextRun));
    WrdCharacterTextRun& run = static_cast<WrdCharacterTextRun&>(*made);
    for (const auto& location : locations) {
        // One run object serves all locations, so story and CP are both set again before each
        // read.
        run.textType = static_cast<TextTypeEnums>(story);
        run.cp = location.first;
        reader.readTextRunCHP(run);
        if (run.isPicture())
            cps.push_back(location.first);
    }
    return cps;
}

void WrdReadPicturesAndDrawings(WrdBinaryReader& reader, WrdPicturesReport& report)
{
    // Done ahead of the pictures, whose lookup reads character runs.
    reader.renewCharacterRuns();
    pictures(reader, report);
    drawing(reader, report);
    anchors(reader, report);
}

// Copies one picture from sourceCP to cp and returns its data size, which the caller adds up to
// get the next offset. How it is written depends on the mapping mode: 100 goes out as one object,
// 102 as header, name and two roots, and others as header and raw bytes.
int32_t WrdCopyPicture(WrdBinaryReader& reader, WrdBinaryWriter& writer, int story, uint32_t sourceCP, uint32_t cp,
                       int64_t offset)
{
    WrdPictureReader pictureReader(reader);
    WrdPicture picture;
    picture.setCP(static_cast<int32_t>(sourceCP));
    picture.setTextType(static_cast<TextTypeEnums>(story));
    pictureReader.read(picture, true);
    WrdPictureProperties& p = *picture.getWrdPictureProperties();
    // Saved now because p is read over again below for modes other than 100.
    const int32_t size = p.dataSize;
    if (p.mappingMode == 100) {
        picture.setCP(static_cast<int32_t>(cp));
        // The offset goes into the blip entry, if there is one, and must be set before the picture
        // is written.
        picture.setOffset(static_cast<int32_t>(offset));
        writer.write(picture);
        return size;
    }
    // Read the header again: the name or the bytes follow it.
    p.cp = static_cast<int32_t>(sourceCP);
    reader.read(p);
    // The reader needed the source CP to find the header; the writer gets the target CP.
    p.cp = static_cast<int32_t>(cp);
    writer.write(p);
    if (p.mappingMode == 102) {
        WrdPictureFilename name;
        // The name follows the header directly, so nothing else may be read in between. The roots
        // written after it come from the first read.
        reader.read(name);
        writer.write(name);
        picture.setOffset(static_cast<int32_t>(offset));
        writer.write(*picture.getPictureGlobals());
        writer.write(*picture.getPictureBlob());
    } else {
        WrdPictureBinary bytes;
        // What follows the header is the data size less the header's own size: 168 bytes of data
        // with a 68-byte header leave 100.
        const uint32_t n = static_cast<uint32_t>(p.dataSize - p.headerSize);
        if (n != 0) {
            bytes.data.allocBuffer(n);
            reader.read(bytes);
            writer.write(bytes);
        }
    }
    return size;
}

void WrdCopyPictures(WrdBinaryReader& reader, WrdBinaryWriter& writer, bool mainTextOnly)
{
    int64_t offset = 0;
    for (int story = 0; story < (mainTextOnly ? 1 : 8); ++story)
        for (uint32_t cp : WrdPictureCPs(reader, story)) {
            // A picture whose data the source does not hold whole fails its
            // first read, before anything of it is written: it is left out
            // (a save over the source writes its character as a plain one).
            try {
                // The total grows only when a copy succeeds, so a picture that is left out takes
                // no space. Sizes of 300 and 200 give the offsets 0 and 300, and 500 for the next
                // picture.
                offset += WrdCopyPicture(reader, writer, story, cp, cp, offset);
            } catch (const CsException& e) {
                // Any other code still ends the whole copy.
                if (e.m_code != 2001)
                    throw;
            }
        }
}

void WrdCopyDrawing(WrdBinaryReader& reader, WrdBinaryWriter& writer)
{
    WrdEshRoot part;
    for (uint32_t guard = 0; guard < 1u << 20; ++guard) {
        // As in the report walk, clearing the type lets a read that finds no further part end the
        // loop.
        part.setEshType(eEshNone);
        reader.read(part);
        const EshTypeEnums kind = part.getEshType();
        if (kind == eEshNone || kind > eEshHeaderDocumentDrawing)
            return;
        // An empty root of the part's kind, then the part's header and
        // records in document order.
        WrdEshRoot marker;
        marker.setEshType(kind);
        writer.write(marker);
        EshRoot root;
        reader.read(root);
        // A part without records leaves just its marker in the output.
        if (root.getNumChildren() == 0)
            continue;
        // The cast selects the writer's overload for OfficeArt objects.
        writer.write(static_cast<EshObject&>(root));
        // Each object is written as soon as it is read, containers ahead of their children, so the
        // tree is never held in memory as a whole.
        WrdReadDrawingObjects(reader, root, [&](EshObject& object) { writer.write(object); });
    }
}

void WrdCopyShapeAnchors(WrdBinaryReader& reader, WrdBinaryWriter& writer)
{
    for (TextTypeEnums story : {eMainText, eHeaderText}) {
        WrdFileShapeAddressTable table;
        table.textType = story;
        reader.read(table);
        writer.write(table);
    }
}

// Returns the main text's page background as 0xRRGGBB, or -1 when there is no solid, filled
// background shape or when the bytes do not parse. Every record's end is checked against the
// record around it before its body is read.
int32_t WrdPageBackground(WrdBinaryReader& reader)
{
    const WrdFileInformationBlock::FCLCB entry = reader.getFib().getFCLCB(eDggInfo);
    WrdParser& parser = reader.getParser();
    SsrwOOStream* table = parser.getTableStream();
    // The sum is made in 64 bits so that it cannot wrap. Checking it here also keeps a wrong
    // length from sizing the buffer below.
    if (!table || entry.lcb < 8 || entry.fc < 0 || uint64_t(uint32_t(entry.fc)) + entry.lcb > parser.getTableSize())
        return -1;
    std::vector<unsigned char> bytes(entry.lcb);
    table->seek(entry.fc, STG_START);
    uint32_t got = entry.lcb;
    table->read(bytes.data(), &got);
    // read reports the count it delivered through got, so a short read is caught here.
    if (got != entry.lcb)
        return -1;
    // Neither of these readers checks bounds; the offset must already have been tested.
    const auto u16 = [&](uint64_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
    const auto u32 = [&](uint64_t at) { return u16(at) | u16(at + 2) << 16; };
    // The end of the record at `at`, 0 where its header or body runs past
    // the bytes.
    const auto recordEnd = [&](uint64_t at, uint64_t limit) -> uint64_t {
        if (at + 8 > limit)
            return 0;
        // The length in bytes 4 to 7 does not count the 8-byte header: a record at 0 with length
        // 100 ends at 108. A valid end is at least 8, so 0 is free to mean failure.
        const uint64_t end = at + 8 + u32(at + 4);
        return end <= limit ? end : 0;
    };
    const uint64_t size = bytes.size();
    // DggInfo: the drawing group, then each drawing after its label byte (0
    // the main text's).
    uint64_t at = recordEnd(0, size);
    // At most two drawings are looked at, and each needs 9 bytes, one for the label and 8 for the
    // record header.
    for (int part = 0; part < 2 && at && at + 9 <= size; ++part) {
        const unsigned char label = bytes[at];
        const uint64_t drawing = at + 1;
        const uint64_t end = recordEnd(drawing, size);
        // The order of the tests matters: the type is read only once the record is known to fit.
        if (label > 1 || !end || u16(drawing + 2) != 0xF002)
            return -1;
        // Moved on before the label is tested, so a drawing that is not the main text's is stepped
        // over.
        at = end;
        if (label != 0)
            continue;
        // The drawing's own shapes: shape containers beside its patriarch.
        for (uint64_t child = drawing + 8; child < end;) {
            const uint64_t childEnd = recordEnd(child, end);
            if (!childEnd)
                return -1;
            // Only direct children of the drawing are compared; shapes inside a group are passed
            // over with the record that holds them.
            if (u16(child + 2) == 0xF004) {
                // These are the values for properties that are not stored: a solid fill that is
                // switched on, and -1 for no colour, which is also what gets returned if none is
                // found.
                bool background = false, solid = true, filled = true;
                int32_t colour = -1;
                for (uint64_t r = child + 8; r < childEnd;) {
                    const uint64_t rEnd = recordEnd(r, childEnd);
                    if (!rEnd)
                        return -1;
                    const uint32_t type = u16(r + 2);
                    // The flags are the second 32-bit value of the body, at offset 12, so the
                    // record needs 16 bytes with its header.
                    if (type == 0xF00A && rEnd - r >= 16)
                        background = (u32(r + 12) & 0x400) != 0;
                    else if (type == 0xF00B) {
                        // Fixed entries of six bytes, as many as the
                        // instance says and the record holds.
                        const uint32_t count = u16(r) >> 4;
                        for (uint64_t k = 0; k < count && r + 8 + 6 * k + 6 <= rEnd; ++k) {
                            const uint64_t p = r + 8 + 6 * k;
                            // The lower 14 bits are the property number; the two above them are
                            // flags and are masked off.
                            const uint32_t id = u16(p) & 0x3FFF;
                            const uint32_t value = u32(p + 2);
                            if (id == 0x180)
                                solid = value == 0;
                            else if (id == 0x181) {
                                // A COLORREF: 0x00BBGGRR, other kinds in the
                                // top byte.
                                if (value >> 24)
                                    solid = false;
                                // Red and blue change places: 0x00CC8040 becomes 0x4080CC.
                                colour = int32_t((value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF));
                            } else if (id == 0x1BF && (value & 0x100000))
                                filled = (value & 0x10) != 0;
                        }
                    }
                    // Each end lies at least 8 bytes past its start, so this loop and the one over
                    // the children always move forward.
                    r = rEnd;
                }
                // LibreOffice writes an unfilled one into every document:
                // a background takes a colour of its own.
                if (background)
                    return solid && filled ? colour : -1;
            }
            child = childEnd;
        }
        // The main text's drawing held no background shape, so a later drawing is not searched.
        return -1;
    }
    return -1;
}
