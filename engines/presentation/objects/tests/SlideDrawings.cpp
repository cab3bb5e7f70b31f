/*
 * Loads the shapes of a .ppt file for tests that need real drawings. A walk over the record tree
 * collects the offsets of the slide drawings, then a separate OfficeArt reader is started at each
 * offset and reads the drawing's objects recursively. While the objects are read, the reader notes
 * their client anchors by object address. At the end each shape is moved out of the kept objects
 * and paired with its anchor, and the other objects are freed with their drawing.
 */
#include "engines/presentation/objects/tests/SlideDrawings.h"

#include <gtest/gtest.h>

#include <map>

#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/powerpoint/tests/PptTestSupport.h"

namespace ObjectTestSupport {
namespace {

// Keeps the client anchor of each shape: 8 bytes (top, left, right, bottom,
// 16-bit) as PowerPoint writes it, or 16 (left, top, right, bottom).
class AnchorReader : public EshBinaryReader
{
public:
    void readClientAnchor(EshContentBase& object, const EshHeader& h) override
    {
        unsigned char b[16] = {};
        const uint32_t length = static_cast<uint32_t>(h.m_dataLength);
        // A record of another length leaves no entry, and its shape is then returned with
        // hasAnchor false.
        if (length != 8 && length != 16)
            return;
        // The header's offset is where the record begins, so the 8 bytes of the record header are
        // skipped to reach the data.
        getStream()->seek(static_cast<int32_t>(h.m_offset + 8), STG_START);
        uint32_t n = length;
        // n goes in as the number of bytes wanted and comes back as the number read. A short read
        // is ignored, so no half-filled anchor is stored.
        getStream()->read(b, &n);
        if (n != length)
            return;
        // Bytes are joined low byte first, and the cast to int16_t restores the sign: F0 FF
        // becomes 0xFFF0 and so -16.
        auto s16 = [&](int i) { return int32_t(int16_t(b[2 * i] | b[2 * i + 1] << 8)); };
        auto s32 = [&](int i) {
            return int32_t(uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                           uint32_t(b[4 * i + 3]) << 24);
        };
        // The short form begins with top, but CsRect takes left first, hence the order 1, 0, 2, 3.
        // Stored values 10, 20, 30, 40 give left 20, top 10, right 30, bottom 40.
        anchors[&object] = length == 8 ? CsRect<int32_t>(s16(1), s16(0), s16(2), s16(3))
                                       : CsRect<int32_t>(s32(0), s32(1), s32(2), s32(3));
    }

    std::map<const EshContentBase*, CsRect<int32_t>> anchors;
};

// Reads the children of a container (or the root) in stream order; the
// objects go to kept, shapes also to shapes.
void readChildren(EshBinaryReader& r, const EshObjectFactory& factory, EshObject& parent, bool isRoot,
                  std::vector<std::unique_ptr<EshObject>>& kept, std::vector<EshShape*>& shapes)
{
    EshMark start;
    r.mark(start);
    for (uint32_t i = 0; i < parent.getNumChildren(); ++i)
    {
        // Reading a child and everything below it moves the stream, so each round returns to the
        // mark before seeking to child i.
        r.seek(start);
        if (isRoot)
            r.seek(static_cast<EshRoot&>(parent), i);
        else
            r.seek(static_cast<EshContainer&>(parent), i);
        std::unique_ptr<EshObject> child(factory.createObject(parent.getChildType(i), parent.getChildVersion(i)));
        // ASSERT_NE returns from the function and needs it to return void, which is why the
        // results go out through kept and shapes.
        ASSERT_NE(child, nullptr);
        r.read(*child);
        EshObject* object = child.get();
        kept.push_back(std::move(child));
        if (object->getType() == EshShape::Type)
            shapes.push_back(static_cast<EshShape*>(object));
        // Descending straight after the parent was stored puts a group's shapes before the group's
        // next sibling, which keeps the stream order.
        if (object->isContainer())
            readChildren(r, factory, *object, false, kept, shapes);
    }
}

} // namespace

std::vector<ReadShape> readSlideShapes(const std::string& path)
{
    std::vector<ReadShape> out;
    std::vector<unsigned char> stream = ppttest::documentStream(path);
    // The drawings: 0xF002 inside the drawing record (0x040C) of a slide
    // (0x03EE).
    std::vector<uint32_t> drawings;
    // These hold the type last seen at depths 0 and 1. As a parent is visited before its children,
    // they name the two ancestors of the entry at depth 2.
    uint16_t path0 = 0, path1 = 0;
    PptRecordTree::walk(stream.data(), static_cast<uint32_t>(stream.size()), [&](const PptRecordTree::Entry& e) {
        if (e.depth == 0)
            path0 = e.header.m_recordType;
        else if (e.depth == 1)
            path1 = e.header.m_recordType;
        else if (e.depth == 2 && path0 == 0x03EE && path1 == 0x040C && e.header.m_recordType == 0xF002)
            drawings.push_back(e.header.m_offset);
    });
    PptEshObjectFactory factory;
    for (uint32_t offset : drawings)
    {
        void* buffer = stream.data();
        SsrwOOMemStream s(&buffer, static_cast<uint32_t>(stream.size()));
        s.seek(static_cast<int32_t>(offset), STG_START);
        // One reader for each drawing keeps the anchor map to objects that are still alive in
        // kept. With a shared map, an address reused after a drawing was freed could match an old
        // anchor.
        AnchorReader r;
        r.setObjectFactory(&factory);
        r.start(&s);
        EshRoot root;
        r.read(root);
        std::vector<std::unique_ptr<EshObject>> kept;
        std::vector<EshShape*> shapes;
        readChildren(r, factory, root, true, kept, shapes);
        for (EshShape* shape : shapes)
        {
            ReadShape read;
            auto anchor = r.anchors.find(shape);
            read.hasAnchor = anchor != r.anchors.end();
            if (read.hasAnchor)
                read.anchor = anchor->second;
            for (auto& k : kept)
            {
                // Releasing leaves a null in kept, so the shape now belongs to the result and is
                // not deleted with the rest.
                if (k.get() == shape)
                    read.shape.reset(static_cast<EshShape*>(k.release()));
            }
            out.push_back(std::move(read));
        }
        r.finish();
    }
    return out;
}

} // namespace ObjectTestSupport
