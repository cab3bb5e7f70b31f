// zelvane officeart FILE: the OfficeArt record trees of a .ppt, .xls or .doc as the
// OfficeArt reader walks them, one line per record: indentation by depth,
// offset, record type, version, instance and length; a record the reader
// turns into a drawing object adds its kind, a shape container its shape
// type and shape id.
//
// In a .ppt the drawings are the OfficeArt containers inside the
// "PowerPoint Document" stream the reader reads (in PP97_DUALSTORAGE when
// there is one): 0xF000 inside record 0x040B and 0xF002 inside 0x040C, found
// by walking the 8-byte record headers the two formats share (the kinds the
// reader skips whole are not entered).
// In an .xls they are the bodies of the drawing-group records (0x00EB) and of
// each substream's drawing records (0x00EC), each with the CONTINUE records
// that follow it, joined into one block per substream. In a .doc they are
// the OfficeArt data of each picture in "Data" (its shape, then its blips)
// and the parts of DggInfo in the table stream, each found through the Word
// reader's own picture and drawing reads.
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/powerpoint/PptFileVersion.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/StreamRest.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// A document structure the walk cannot follow.
struct Damaged
{
    std::string what;
};

bool readStream(SsrwOORootStorage& root, const char* name, Bytes& out)
{
    if (root.findChild(name) != 1)
        return false;
    std::unique_ptr<SsrwOOStgStream> s(root.openStream(name));
    out = SsrwReadRest(*s);
    s->close(true);
    return true;
}

void listLine(const EshListedRecord& r, std::string& out)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%*s%u %04X v%u i%u len %d", static_cast<int>(2 * r.depth), "",
                  r.header.m_offset, r.header.m_recordType, r.header.m_version,
                  static_cast<uint16_t>(r.header.m_instance) & 0xFFFu, r.header.m_dataLength);
    out += buf;
    if (r.kind)
        out += " kind " + std::to_string(r.kind);
    if (r.hasShape)
        out += " shape-type " + std::to_string(r.shapeType) + " shape-id " + std::to_string(r.shapeId);
    out += '\n';
}

// Lists the drawing whose top-level record starts at offset.
void listDrawing(const Bytes& bytes, uint32_t offset, std::string& out)
{
    void* buffer = const_cast<unsigned char*>(bytes.data());
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    stream.seek(static_cast<int32_t>(offset), STG_START);
    EshObjectFactory factory;
    EshListDrawing(stream, factory, [&](const EshListedRecord& r) { listLine(r, out); });
}

// Walks the PowerPoint records of [start, end) and lists the OfficeArt
// containers inside the two drawing holders.
void walkPowerPoint(const Bytes& doc, std::string& out)
{
    struct Range
    {
        uint64_t position;
        uint64_t end;
    };
    std::vector<Range> ranges{{0, doc.size()}};
    while (!ranges.empty())
    {
        Range& range = ranges.back();
        if (range.end - range.position < EshHeader::Size)
        {
            ranges.pop_back();
            continue;
        }
        EshHeader h;
        h.readBytes(doc.data() + range.position);
        h.m_offset = static_cast<uint32_t>(range.position);
        const uint64_t body = range.position + EshHeader::Size;
        const uint64_t end = body + static_cast<uint32_t>(h.m_dataLength);
        if (h.m_dataLength < 0 || end > range.end)
            throw Damaged{"damaged PowerPoint record at " + std::to_string(range.position)};
        range.position = end;
        const uint16_t wanted = h.m_recordType == 0x040B ? 0xF000 : h.m_recordType == 0x040C ? 0xF002 : 0;
        if (wanted)
        {
            // The OfficeArt records directly inside the holder.
            for (uint64_t p = body; end - p >= EshHeader::Size;)
            {
                EshHeader inner;
                inner.readBytes(doc.data() + p);
                const uint64_t next = p + EshHeader::Size + static_cast<uint32_t>(inner.m_dataLength);
                if (inner.m_dataLength < 0 || next > end)
                    throw Damaged{"damaged PowerPoint record at " + std::to_string(p)};
                if (inner.m_recordType == wanted)
                {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "drawing in \"PowerPoint Document\" record %04X at %u\n",
                                  h.m_recordType, h.m_offset);
                    out += buf;
                    listDrawing(doc, static_cast<uint32_t>(p), out);
                }
                p = next;
            }
        }
        else if (h.m_version == EshHeader::ContainerVersion && !PptRecordTree::isSkippedWhole(h.m_recordType))
        {
            if (ranges.size() >= 64)
                throw Damaged{"PowerPoint records nested too deep at " + std::to_string(h.m_offset)};
            ranges.push_back({body, end});
        }
    }
}

// Joins the OfficeArt blocks of a workbook stream and lists them: the
// drawing group of the globals first, then each substream's drawing.
void walkWorkbook(const Bytes& book, std::string& out)
{
    struct Block
    {
        std::string name;
        Bytes bytes;
    };
    std::vector<Block> blocks;
    std::vector<size_t> open; // indexes of the blocks of the open substreams
    Block group{"drawing group", {}};
    uint32_t substreams = 0;
    uint16_t previous = 0; // the record a CONTINUE would continue
    for (size_t p = 0; book.size() - p >= 4;)
    {
        const uint16_t id = CsLeReadUnsignedShort(book.data() + p);
        const uint16_t length = CsLeReadUnsignedShort(book.data() + p + 2);
        if (book.size() - p - 4 < length)
            throw Damaged{"damaged workbook record at " + std::to_string(p)};
        const unsigned char* body = book.data() + p + 4;
        const bool continues = id == 0x003C && (previous == 0x00EB || previous == 0x00EC);
        if (id == 0x0809)
        {
            blocks.push_back({substreams == 0 ? std::string("globals") : "substream " + std::to_string(substreams), {}});
            open.push_back(blocks.size() - 1);
            ++substreams;
        }
        else if (id == 0x000A && !open.empty())
            open.pop_back();
        else if (id == 0x00EB || (continues && previous == 0x00EB))
            group.bytes.insert(group.bytes.end(), body, body + length);
        else if ((id == 0x00EC || continues) && !open.empty())
            blocks[open.back()].bytes.insert(blocks[open.back()].bytes.end(), body, body + length);
        if (!continues)
            previous = id;
        p += 4 + static_cast<size_t>(length);
    }
    std::vector<const Block*> order{&group};
    for (const Block& b : blocks)
        order.push_back(&b);
    for (const Block* b : order)
    {
        // Each top-level record of the block, one after another.
        for (uint64_t p = 0; b->bytes.size() - p >= EshHeader::Size;)
        {
            // A record claiming more bytes than its block holds ends the walk
            // before anything past the block is read.
            EshHeader h;
            h.readBytes(b->bytes.data() + p);
            const uint64_t next = p + EshHeader::Size + static_cast<uint32_t>(h.m_dataLength);
            if (h.m_dataLength < 0 || next > b->bytes.size())
                throw Damaged{"damaged drawing in \"Workbook\" " + b->name + " at " + std::to_string(p)};
            out += "drawing in \"Workbook\" " + b->name + " at " + std::to_string(p) + "\n";
            listDrawing(b->bytes, static_cast<uint32_t>(p), out);
            p = next;
        }
    }
}

void listWordPart(WrdBinaryReader& reader, const std::string& title, std::string& out)
{
    EshBinaryReader& officeArt = *reader.getEshReader();
    if (!officeArt.isStarted())
        return;
    out += title + " at " + std::to_string(officeArt.getStartPosition()) + "\n";
    EshListDrawing(officeArt, *reader.getEshObjectFactory(), [&](const EshListedRecord& r) { listLine(r, out); });
}

// The pictures of every story, then the parts of DggInfo.
void walkWordDocument(FILE* f, std::string& out)
{
    static const char* const kStories[8] = {"main", "footnotes", "headers", "macro", "annotations", "endnotes",
                                            "textboxes", "headertextboxes"};
    WrdBinaryReader reader;
    if (reader.start(f, static_cast<const unsigned short*>(nullptr)) != 0)
        throw Damaged{"encrypted document"};
    reader.renewCharacterRuns();
    WrdObjectFactory factory;
    for (int story = 0; story < 8; ++story) {
        for (uint32_t cp : WrdPictureCPs(reader, story)) {
            std::unique_ptr<WrdPictureProperties> p(
                static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
            p->cp = static_cast<int32_t>(cp);
            p->textType = static_cast<TextTypeEnums>(story);
            reader.read(*p);
            if (p->mappingMode != 100 && p->mappingMode != 102)
                continue;
            if (p->mappingMode == 102) {
                WrdPictureFilename name;
                reader.read(name);
            }
            const std::string title = std::string("picture in \"Data\" ") + kStories[story] + " " +
                                      std::to_string(cp);
            for (EshTypeEnums kind : {eEshPictureShape, eEshPictureBlips}) {
                WrdEshRoot root;
                root.setEshType(kind);
                reader.read(root);
                if (root.getNumChildren() == 0)
                    break;
                listWordPart(reader, title, out);
            }
        }
    }
    static const char* const kParts[] = {"", "drawing group", "main text drawing", "header drawing"};
    WrdEshRoot part;
    for (uint32_t guard = 0; guard < 1u << 20; ++guard) {
        part.setEshType(eEshNone);
        reader.read(part);
        if (part.getEshType() == eEshNone || part.getEshType() > eEshHeaderDocumentDrawing)
            break;
        listWordPart(reader, std::string("drawing in DggInfo ") + kParts[part.getEshType()], out);
    }
    reader.finish();
}

int runOfficeArt(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane officeart FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    std::string error;
    bool word = false;
    SsrwOORootStorage root;
    try
    {
        root.openInStream(f, STG_READ);
        Bytes bytes;
        if (root.findChild("WordDocument") == 1)
            word = true;
        else if (PptReadDocumentStream(root, bytes))
            walkPowerPoint(bytes, out);
        else if (readStream(root, "Workbook", bytes))
            walkWorkbook(bytes, out);
        else
            error = path + ": neither a .ppt, an .xls nor a .doc file";
    }
    catch (const CsException& e)
    {
        error = path + ": bad OfficeArt drawing or compound file (error " + std::to_string(e.m_code) + ")";
    }
    catch (const Damaged& d)
    {
        error = path + ": " + d.what;
    }
    try
    {
        root.close(true);
    }
    catch (const CsException&)
    {
    }
    if (word && error.empty())
    {
        try
        {
            std::rewind(f);
            walkWordDocument(f, out);
        }
        catch (const CsException& e)
        {
            error = path + ": bad OfficeArt drawing or Word document (error " + std::to_string(e.m_code) + ")";
        }
        catch (const Damaged& d)
        {
            error = path + ": " + d.what;
        }
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerOfficeArt({"officeart", "FILE", "list the OfficeArt drawings of a .ppt, .xls or .doc file", runOfficeArt});

} // namespace
