/*
 * Finds the drawings of a presentation or workbook held in memory and lists them as offsets into
 * shared byte blocks. read opens the compound file, copies the main stream out whole and picks the
 * presentation or the workbook walk by which stream exists. The presentation walk notes positions
 * inside the stream itself, while the workbook walk first joins record bodies into new blocks,
 * since a drawing there can be spread over several records. Drawings share ownership of their
 * block, so they stay usable after the storage is closed.
 */
#include "formats/officeart/render/EshDocumentDrawings.h"

#include <cstring>
#include <string>

#include "formats/officeart/EshHeader.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

namespace {

typedef std::vector<unsigned char> Bytes;

bool readStream(SsrwOORootStorage& root, const char* name, Bytes& out)
{
    if (root.findChild(name) != 1)
        return false;
    std::unique_ptr<SsrwOOStgStream> s(root.openStream(name));
    out.resize(s->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(out.size());
    // An empty stream skips the read, as data() of an empty vector may be null, and still counts
    // as found.
    if (n)
        s->read(out.data(), &n);
    // n went in as the room in out and is used again as the final size, so out ends where the read
    // left the count.
    out.resize(n);
    s->close(true);
    return true;
}

// Walks the nested records depth first with an explicit stack. An entry is the unread rest of one
// container plus that container's record type, with type 0 for the stream itself, so the top entry
// always tells which record owns the one being read.
void findInPresentation(const std::shared_ptr<const Bytes>& doc, EshDocumentDrawings& out)
{
    struct Range
    {
        uint64_t position;
        uint64_t end;
        uint16_t type;
    };
    const Bytes& bytes = *doc;
    std::vector<Range> ranges{{0, bytes.size(), 0}};
    while (!ranges.empty())
    {
        Range& range = ranges.back();
        // A remainder too short for a header ends the range quietly; only a record with a bad
        // length is an error.
        if (range.end - range.position < EshHeader::Size)
        {
            ranges.pop_back();
            continue;
        }
        EshHeader h;
        h.readBytes(bytes.data() + range.position);
        const uint64_t at = range.position;
        const uint64_t body = range.position + EshHeader::Size;
        // The sum is made in 64 bits, so a large length cannot wrap round and pass the test
        // against range.end.
        const uint64_t end = body + static_cast<uint32_t>(h.m_dataLength);
        if (h.m_dataLength < 0 || end > range.end)
            throw CsException(1004);
        // The parent moves past the record before the children are pushed, so the walk resumes
        // behind it once they are done. The copy is taken because push_back may move the entries
        // and leave range dangling.
        range.position = end;
        const Range current = range;
        // The first such record with a non-zero width wins; later ones are ignored.
        if (h.m_recordType == 0x03E9 && end - body >= 8 && out.slideWidth == 0)
        {
            out.slideWidth = CsLeReadLong(bytes.data() + body);
            out.slideHeight = CsLeReadLong(bytes.data() + body + 4);
        }
        if (h.m_recordType == 0x07F0 && current.type == 0x03F8 && end - body >= 32 && out.masterScheme.empty())
            for (int i = 0; i < 8; ++i)
                out.masterScheme.push_back(CsLeReadUnsignedLong(bytes.data() + body + 4 * i));
        const uint16_t wanted = h.m_recordType == 0x040B ? 0xF000 : h.m_recordType == 0x040C ? 0xF002 : 0;
        if (wanted)
        {
            // A holder is scanned flat: its children are stepped over whole and those of the
            // wanted type are noted. Because next never passes end, the unsigned end - p cannot
            // wrap.
            for (uint64_t p = body; end - p >= EshHeader::Size;)
            {
                EshHeader inner;
                inner.readBytes(bytes.data() + p);
                const uint64_t next = p + EshHeader::Size + static_cast<uint32_t>(inner.m_dataLength);
                if (inner.m_dataLength < 0 || next > end)
                    throw CsException(1004);
                if (inner.m_recordType == wanted)
                {
                    EshDocumentDrawings::Drawing d;
                    d.bytes = doc;
                    d.offset = static_cast<uint32_t>(p);
                    d.holder = h.m_recordType;
                    d.holderOffset = static_cast<uint32_t>(at);
                    d.owner = current.type;
                    out.drawings.push_back(d);
                }
                p = next;
            }
        }
        else if (h.m_version == EshHeader::ContainerVersion)
        {
            // The stream takes one of the 64 places, so at most 63 containers can be open inside
            // one another.
            if (ranges.size() >= 64)
                throw CsException(1004);
            ranges.push_back({body, end, h.m_recordType});
        }
    }
}

// Workbook records have a 4-byte header: type, then length. Substreams can nest, so open is a
// stack of indexes into blocks. For begin, drawing, begin, drawing, end, drawing, the first and
// third drawing go to block 0 and the second to block 1.
void findInWorkbook(const Bytes& book, EshDocumentDrawings& out)
{
    std::shared_ptr<Bytes> group(new Bytes());
    std::vector<std::shared_ptr<Bytes>> blocks;
    std::vector<size_t> open;
    uint16_t previous = 0;
    for (size_t p = 0; book.size() - p >= 4;)
    {
        const uint16_t id = CsLeReadUnsignedShort(book.data() + p);
        const uint16_t length = CsLeReadUnsignedShort(book.data() + p + 2);
        if (book.size() - p - 4 < length)
            throw CsException(1004);
        const unsigned char* body = book.data() + p + 4;
        // previous is left alone by a continuation, so several in a row all join the drawing
        // record before them. A continuation of another kind of record is left out.
        const bool continues = id == 0x003C && (previous == 0x00EB || previous == 0x00EC);
        if (id == 0x0809)
        {
            blocks.emplace_back(new Bytes());
            open.push_back(blocks.size() - 1);
        }
        else if (id == 0x000A && !open.empty())
            open.pop_back();
        else if (id == 0x00EB || (continues && previous == 0x00EB))
            group->insert(group->end(), body, body + length);
        else if ((id == 0x00EC || continues) && !open.empty())
            blocks[open.back()]->insert(blocks[open.back()]->end(), body, body + length);
        if (!continues)
            previous = id;
        p += 4 + static_cast<size_t>(length);
    }
    // The group block goes first, so its records precede those of the substreams, which follow in
    // file order.
    std::vector<std::pair<std::shared_ptr<Bytes>, uint16_t>> order{{group, 0x00EB}};
    for (const auto& b : blocks)
        order.push_back({b, 0x00EC});
    for (const auto& b : order)
    {
        const Bytes& bytes = *b.first;
        // A last record may claim more than the block holds and carry p past the end; testing p
        // first keeps the unsigned subtraction from wrapping.
        for (uint64_t p = 0; p <= bytes.size() && bytes.size() - p >= EshHeader::Size;)
        {
            EshDocumentDrawings::Drawing d;
            d.bytes = b.first;
            d.offset = static_cast<uint32_t>(p);
            d.holder = b.second;
            out.drawings.push_back(d);
            EshHeader h;
            h.readBytes(bytes.data() + p);
            if (h.m_dataLength < 0)
                break;
            p += EshHeader::Size + static_cast<uint32_t>(h.m_dataLength);
        }
    }
}

} // namespace

void EshDocumentDrawings::read(const unsigned char* data, uint32_t size)
{
    drawings.clear();
    stream.reset();
    pictures.reset();
    slideWidth = slideHeight = 0;
    masterScheme.clear();
    SsrwOORootStorage root;
    const void* buffer = data;
    root.openInBuf(&buffer, size);
    try
    {
        std::shared_ptr<Bytes> bytes(new Bytes());
        // The presentation stream is tried first, so a file that has both streams is read as a
        // presentation.
        if (readStream(root, "PowerPoint Document", *bytes))
        {
            workbook = false;
            stream = bytes;
            std::shared_ptr<Bytes> pictureBytes(new Bytes());
            if (readStream(root, "Pictures", *pictureBytes))
                pictures = pictureBytes;
            findInPresentation(bytes, *this);
        }
        else if (readStream(root, "Workbook", *bytes))
        {
            workbook = true;
            stream = bytes;
            findInWorkbook(*bytes, *this);
        }
        else
            throw CsException(1004);
    }
    catch (...)
    {
        // A CsException from closing is dropped here so that the caller gets the original one.
        try
        {
            root.close(true);
        }
        catch (const CsException&)
        {
        }
        throw;
    }
    // On success a failure to close does reach the caller.
    root.close(true);
}
