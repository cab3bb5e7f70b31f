/*
 * Lists the records of one drawing in stream order and hands them to a callback. EshBinaryReader
 * supplies the tree, and a stack of Frames holds the object, the mark and the next child of each
 * container still open. OfficeArt containers are descended into through the reader, while host
 * records and shape containers are expanded by listInside, which parses headers alone.
 * EshListDrawingBytes runs the same walk over a byte block and turns a CsException into a return
 * code. Records handed over before a failure stay reported.
 */
#include "formats/officeart/EshDrawingListing.h"

#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <vector>

namespace {

const uint32_t kMaxDepth = 128;

enum : uint16_t
{
    kShapeRecordType = 0xF00A,
    kOpaqueContainerType = 0x36B3,
};

// The sum is made in 64 bits because a 32-bit offset plus a large length could wrap and pass the
// bounds checks. A negative length counts as 0, so the end never lies before the body.
uint64_t recordEnd(const EshHeader& h)
{
    return static_cast<uint64_t>(h.m_offset) + EshHeader::Size +
           static_cast<uint64_t>(h.m_dataLength < 0 ? 0 : h.m_dataLength);
}

bool entered(const EshHeader& h)
{
    return h.m_version == EshHeader::ContainerVersion && h.m_recordType != kOpaqueContainerType;
}

// The records inside a container, listed from their headers: each must
// have a header's room, a length of 0 or more, and end inside its parent
// leaving nothing or room for another header.
void listInside(EshParserVisitor& parser, const EshHeader& container, uint32_t depth,
                std::vector<EshListedRecord>& out)
{
    // An open container: where its next header starts, where it ends, and the depth its children
    // are listed at.
    struct Level
    {
        uint64_t position;
        uint64_t end;
        uint32_t depth;
    };
    // An explicit stack takes the place of recursion, so deep nesting costs heap memory, not call
    // stack.
    std::vector<Level> levels{{static_cast<uint64_t>(container.m_offset) + EshHeader::Size, recordEnd(container), depth}};
    while (!levels.empty())
    {
        Level& level = levels.back();
        if (level.position >= level.end)
        {
            levels.pop_back();
            continue;
        }
        // The parser takes the offset as a signed 32-bit value, so a position above 0x7FFFFFFF
        // could not be passed on.
        if (level.end - level.position < EshHeader::Size || level.position > 0x7FFFFFFFu)
            throw CsException(7013);
        EshListedRecord r;
        r.depth = level.depth;
        parser.visit(r.header, static_cast<int32_t>(level.position));
        const uint64_t end = recordEnd(r.header);
        // With 8-byte headers and 24 bytes left in the parent, a length of 4 ends the child at 12
        // and leaves 12, which is enough. A length of 12 ends it at 20 and leaves 4, too few for
        // another header, so 7013 is thrown.
        if (r.header.m_dataLength < 0 || end > level.end || (level.end != end && level.end - end < EshHeader::Size))
            throw CsException(7013);
        // The parent is moved past the child before the child's level is pushed: the push may
        // reallocate the vector and leave the reference dangling, and the parent must resume at
        // the next sibling.
        level.position = end;
        out.push_back(r);
        if (entered(r.header))
        {
            // A container at depth 127 already fails here, even when it is empty.
            if (r.depth + 1 >= kMaxDepth)
                throw CsException(7013);
            const uint32_t childDepth = r.depth + 1;
            levels.push_back({static_cast<uint64_t>(r.header.m_offset) + EshHeader::Size, end, childDepth});
        }
    }
}

// One container being walked: the object read for it, the reader's mark
// on its first child, and the next child to visit.
struct Frame
{
    // Owned by the frame, so the container and its child headers live until all its children have
    // been visited.
    std::unique_ptr<EshObject> object; // null for the root frame
    EshMark mark;
    uint32_t next = 0;
    uint32_t depth = 0;
};

} // namespace

void EshListDrawing(SsrwOOStream& stream, EshObjectFactory& factory, const EshListingCallback& onRecord)
{
    // The factory is set and the reader started before the other overload runs, which relies on
    // both.
    EshBinaryReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&stream);
    EshListDrawing(reader, factory, onRecord);
}

void EshListDrawing(EshBinaryReader& reader, EshObjectFactory& factory, const EshListingCallback& onRecord)
{
    EshParserVisitor& parser = reader.checkStarted();
    EshRoot root;
    reader.read(root);
    // Without children there is nothing to walk; the header is reported at depth 0 with kind 0.
    if (root.getNumChildren() == 0)
    {
        // An empty top-level record.
        EshListedRecord r;
        r.header = reader.getNextHeader();
        onRecord(r);
        return;
    }

    std::vector<Frame> frames(1);
    while (!frames.empty())
    {
        Frame& frame = frames.back();
        EshObject* parentObject = frame.object ? frame.object.get() : &root;
        if (frame.next >= parentObject->getNumChildren())
        {
            frames.pop_back();
            continue;
        }
        // Advanced before the child is handled, so that the walk goes on with the next sibling
        // once a frame pushed for this child is popped. Index and depth are copied because that
        // push can invalidate the frame reference.
        const uint32_t index = frame.next++;
        const uint32_t depth = frame.depth;
        EshHeader child;
        if (frame.object)
        {
            // The cast holds because a frame is pushed only after a dynamic_cast to EshContainer
            // has succeeded.
            EshContainer& container = static_cast<EshContainer&>(*frame.object);
            child = *container.getChildHeader(static_cast<int32_t>(index));
            // Visiting the previous child may have left the reader deep inside it, so the mark
            // first brings it back to this container's first child; the second seek then goes to
            // the wanted one.
            reader.seek(frame.mark);
            reader.seek(container, index);
        }
        else
        {
            child = *root.getChildHeader(static_cast<int32_t>(index));
            reader.seek(root, index);
        }

        EshListedRecord r;
        r.depth = depth;
        r.header = child;
        if (EshIsRecordType(child.m_recordType))
        {
            // An OfficeArt record: read when the factory makes an object
            // for it, and descended into through the reader.
            std::unique_ptr<EshObject> object(factory.createObject(child.m_recordType, child.m_version));
            if (object)
                reader.read(*object);
            onRecord(r);
            // A record the factory makes no object for is still reported, but its children are not
            // walked.
            if (object && entered(child) && dynamic_cast<EshContainer*>(object.get()))
            {
                if (depth + 1 >= kMaxDepth)
                    throw CsException(7013);
                Frame inner;
                inner.object = std::move(object);
                inner.depth = depth + 1;
                // Taken while the reader still stands where reading the container left it, at the
                // first child.
                reader.mark(inner.mark);
                frames.push_back(std::move(inner));
            }
            continue;
        }
        // What remains after this test has a type of at most 28 and no container version; its type
        // is then the kind of a drawing object, not a stored record type.
        if (child.m_version == EshHeader::ContainerVersion || child.m_recordType > 28)
        {
            // A record of the host format: listed from its headers.
            onRecord(r);
            if (entered(child))
            {
                // Collected first and reported afterwards, so a bad length inside reports none of
                // the inner records, though the container itself has been.
                std::vector<EshListedRecord> inside;
                listInside(parser, child, depth + 1, inside);
                for (const EshListedRecord& item : inside)
                    onRecord(item);
            }
            continue;
        }

        // A drawing object: read it, then list the records it was made of.
        std::unique_ptr<EshObject> object(factory.createObject(child.m_recordType, 0));
        if (!object)
            throw CsException(1004);
        reader.read(*object);
        r.kind = child.m_recordType;
        // The child header carries the kind, so the stored header is parsed again from the same
        // offset. Its own length also bounds the inner listing.
        parser.visit(r.header, static_cast<int32_t>(child.m_offset));
        std::vector<EshListedRecord> inside;
        if (r.kind == 4)
        {
            // The child's extent covers both property tables while the stored header covers the
            // first alone. A child ending beyond that header's end therefore means a second table
            // starts right there.
            onRecord(r);
            // The tertiary table joined to the primary one.
            if (recordEnd(child) > recordEnd(r.header))
            {
                EshListedRecord tertiary;
                tertiary.depth = depth;
                parser.visit(tertiary.header, static_cast<int32_t>(recordEnd(r.header)));
                onRecord(tertiary);
            }
            continue;
        }
        // Listed before the shape container is reported, since the patriarch's shape type comes
        // from the inner records.
        listInside(parser, r.header, depth + 1, inside);
        r.hasShape = true;
        if (EshPatriarch* patriarch = dynamic_cast<EshPatriarch*>(object.get()))
        {
            // The patriarch keeps only the shape id; its shape record is
            // the container's second record.
            r.shapeId = patriarch->getShapeID();
            // Only direct children are counted, as the depth test short-circuits the increment.
            // The first raises n to 1 and the second matches; with fewer than two the shape type
            // stays 0.
            uint32_t n = 0;
            for (const EshListedRecord& item : inside)
                if (item.depth == depth + 1 && n++ == 1)
                    r.shapeType = item.header.m_instance;
        }
        else if (EshContentBase* content = dynamic_cast<EshContentBase*>(object.get()))
        {
            r.shapeType = content->getContentData().getSp().getInstance();
            r.shapeId = content->getContentData().getSp().getShapeId();
        }
        onRecord(r);
        for (const EshListedRecord& item : inside)
            onRecord(item);
    }
}

int32_t EshListDrawingBytes(const unsigned char* data, uint32_t size, const EshListingCallback& onRecord)
{
    // The stream is given the address of this pointer, so the variable is declared before the
    // stream and outlives it.
    void* buffer = const_cast<unsigned char*>(data);
    SsrwOOMemStream stream(&buffer, size);
    EshObjectFactory factory(true);
    try
    {
        EshListDrawing(stream, factory, onRecord);
    }
    catch (const CsException& e)
    {
        // A CsException with code 0 becomes -1, so that a failed walk is never taken for success.
        // Exceptions of other types, including those from the callback, pass through to the
        // caller.
        return e.m_code ? e.m_code : -1;
    }
    return 0;
}
