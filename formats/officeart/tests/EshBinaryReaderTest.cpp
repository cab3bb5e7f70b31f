// The OfficeArt binary reader over small drawings built in the test: start,
// the root, child classification, the drawing-object readers, positions and
// marks, and damaged streams.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/tests/EshDrawingBytes.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace esh_binary_reader_test {

using namespace eshbytes;

namespace {

// A reader over a byte block it keeps.
struct Fixture
{
    // Members are initialised in the order they are declared, not the order written here. The
    // bytes are moved in first, so `buffer` takes its pointer from the moved block and `size()`
    // already counts the right bytes. Moving `bytes` below the other members would break both.
    explicit Fixture(Bytes data) : bytes(std::move(data)), buffer(bytes.data()), stream(&buffer, size()) {}
    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }

    Bytes bytes;
    // The stream is given the address of this pointer, not the block itself, so the pointer has to
    // stay in place as long as the stream is used.
    void* buffer;
    SsrwOOMemStream stream;
    // Declared last, so it is destroyed before the stream it was started on.
    EshBinaryReader reader;
};

// "depth:type[:kind]" for each listed record.
std::string listing(const Bytes& bytes, int32_t* code = nullptr)
{
    std::string out;
    // The callback builds the text as records are met. When the walk ends with an error, the text
    // gathered up to then is still returned, and the error shows only through `code`.
    const int32_t rc = EshListDrawingBytes(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                           [&](const EshListedRecord& r) {
                                               char buf[64];
                                               std::snprintf(buf, sizeof buf, "%u:%04X", r.depth,
                                                             r.header.m_recordType);
                                               out += buf;
                                               // Kind 0 marks a record that is no drawing object,
                                               // and then the part is left out. A background shape
                                               // gives "1:F004:12", a plain record "1:F008".
                                               if (r.kind)
                                                   out += ":" + std::to_string(r.kind);
                                               // Adds the shape type and the shape id in decimal,
                                               // so the sample's first shape container becomes
                                               // "2:F004:5/0/1024".
                                               if (r.hasShape)
                                                   out += "/" + std::to_string(r.shapeType) + "/" +
                                                          std::to_string(r.shapeId);
                                               out += " ";
                                           });
    // A caller that passes no pointer compares the text alone and does not see the return code.
    if (code)
        *code = rc;
    return out;
}

// The list mixes two ranges of numbers: a child recognised as a drawing object has its small kind
// number, and the others keep their record type, as in {0xF008, 0xF003, 12}.
std::vector<uint16_t> childTypes(const EshObject& o)
{
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < o.getNumChildren(); ++i)
        out.push_back(o.getChildType(i));
    return out;
}

} // namespace

TEST(EshBinaryReader, StartChecksTheTopLevelRecord)
{
    // In the over-long case the header claims 9 bytes and 8 follow. 0xFFFFFFF8 is -8 as a signed
    // length: added to the 8 header bytes it wraps to 0 in 32 bits, so a test of the sum alone
    // would let it through.
    struct Case
    {
        const char* what;
        Bytes bytes;
        int32_t code;
    } cases[] = {
        {"empty drawing group", rec(0xF, 0, 0xF000, {}), 0},
        {"seven bytes", Bytes(7, 0), 7009},
        {"not an OfficeArt type", rec(0xF, 0, 0x1234, {}), 7009},
        {"longer than the stream", ByteBuilder().header(0xF, 0, 0xF000, 9).fill(8, 0).b, 7009},
        {"negative length", ByteBuilder().header(0xF, 0, 0xF000, 0xFFFFFFF8u).fill(8, 0).b, 7009},
        {"last OfficeArt type", rec(0, 0, 0xF122, {}), 0},
    };
    for (Case& c : cases)
    {
        // A new fixture for each case keeps a reader that failed to start from affecting the next
        // one. A failed start must also leave the reader not started.
        Fixture f(c.bytes);
        EXPECT_EQ(codeOf([&] { f.reader.start(&f.stream); }), c.code) << c.what;
        EXPECT_EQ(f.reader.isStarted(), c.code == 0) << c.what;
    }
    // A null stream has its own code, 7001, apart from the 7009 for bytes that do not form an
    // acceptable top record.
    EshBinaryReader reader;
    EXPECT_EQ(codeOf([&] { reader.start(nullptr); }), 7001);
}

TEST(EshBinaryReader, RootListsTheTopLevelRecordOnlyAtTheStart)
{
    Fixture empty(rec(0xF, 0, 0xF000, {}));
    EshRoot root;
    // Reading needs a started reader, and the same object can be used again after the failure: the
    // next read fills this root.
    EXPECT_EQ(codeOf([&] { empty.reader.read(root); }), 1003);
    empty.reader.start(&empty.stream);
    empty.reader.read(root);
    // A top record of length zero gives the root no child at all, unlike the drawing below, which
    // is listed as one.
    EXPECT_EQ(root.getNumChildren(), 0u);

    // Started at an offset inside a larger stream.
    Fixture f(cat({Bytes(5, 0xEE), sampleDrawing()}));
    // `start` takes the stream's current position as the beginning of the drawing. It looks at the
    // header and puts the stream back, so the position is still 5 afterwards. Offsets in child
    // headers count from the start of the stream, hence 5 and not 0.
    f.stream.seek(5, STG_START);
    f.reader.start(&f.stream);
    EXPECT_EQ(f.reader.getStartPosition(), 5u);
    EXPECT_EQ(f.reader.getEndPosition(), f.size());
    EXPECT_EQ(f.stream.getPos(), 5u);
    f.reader.read(root);
    ASSERT_EQ(root.getNumChildren(), 1u);
    EXPECT_EQ(root.getChildHeader(0)->m_offset, 5u);
    EXPECT_EQ(root.getChildType(0), 0xF002);

    f.reader.seek(root, 0);
    EshContainer drawing(0xF002);
    f.reader.read(drawing);
    // Reading the drawing has moved the reader past its header and opened it, so the root can no
    // longer be read: 7010.
    EXPECT_EQ(codeOf([&] { f.reader.read(root); }), 7010);

    // A new start finishes the old walk.
    f.stream.seek(5, STG_START);
    f.reader.start(&f.stream);
    // One container was still open from the walk before. The second start drops it without a call
    // to `finish`, and the stream had to be moved back to 5 first because `start` reads from where
    // the stream stands.
    EXPECT_EQ(f.reader.getDepth(), 0u);
    EXPECT_EQ(codeOf([&] { f.reader.read(root); }), 0);
    f.reader.finish();
    EXPECT_FALSE(f.reader.isStarted());
    EshMark mark;
    // After `finish`, marks and seeks fail with the same code as on a reader that was never
    // started.
    EXPECT_EQ(codeOf([&] { f.reader.mark(mark); }), 1003);
    EXPECT_EQ(codeOf([&] { f.reader.seek(mark); }), 1003);
}

TEST(EshBinaryReader, ChildrenAreClassifiedIntoDrawingObjects)
{
    Fixture f(sampleDrawing());
    f.reader.start(&f.stream);
    EshRoot root;
    f.reader.read(root);
    f.reader.seek(root, 0);
    EshContainer drawing(0xF002);
    f.reader.read(drawing);
    // The regroup list is not listed; the background shape is kind 12.
    EXPECT_EQ(childTypes(drawing), (std::vector<uint16_t>{0xF008, 0xF003, 12}));
    // Depth counts the open containers. The root is not one of them, so the drawing alone makes 1.
    EXPECT_EQ(f.reader.getDepth(), 1u);

    f.reader.seek(drawing, 1);
    EshContainer top(0xF003);
    f.reader.read(top);
    // The first shape of the top group is the patriarch, kind 5. The first shape of the nested
    // group further down is a group, kind 6. The same record type 0xF004 is thus told apart by
    // where it stands.
    EXPECT_EQ(childTypes(top), (std::vector<uint16_t>{5, 7, 0xF003}));
    const EshHeader* patriarch = top.getChildHeader(0);
    // The header of a classified child is rewritten: version and instance are 0 in place of those
    // of the container record. The offset still points at the record itself, 8 bytes past the
    // start of the enclosing container because it is the first child.
    EXPECT_EQ(patriarch->m_version, 0);
    EXPECT_EQ(patriarch->m_instance, 0);
    EXPECT_EQ(patriarch->m_offset, top.getOffset() + 8);

    f.reader.seek(top, 2);
    EshContainer nested(0xF003);
    f.reader.read(nested);
    EXPECT_EQ(childTypes(nested), (std::vector<uint16_t>{6, 7}));
    // The drawing, the top group and the nested group are open.
    EXPECT_EQ(f.reader.getDepth(), 3u);

    // The whole tree as the listing walks it: kinds, shape types and ids.
    EXPECT_EQ(listing(sampleDrawing()),
              "0:F002 1:F008 1:F003 2:F004:5/0/1024 3:F009 3:F00A 2:F004:7/1/1025 3:F00A 3:F00B 3:F010 "
              "2:F003 3:F004:6/0/1029 4:F009 4:F00A 4:F00F 3:F004:7/3/1030 4:F00A 4:F00F "
              "1:F004:12/1/1026 2:F00A 2:F00B ");
}

TEST(EshBinaryReader, DrawingObjectsAreFilledFromTheirRecords)
{
    Fixture f(sampleDrawing());
    f.reader.start(&f.stream);
    EshRoot root;
    f.reader.read(root);

    // Found in stream order from the start.
    EshPatriarch patriarch;
    // No seek is needed: the read goes forward from the current position, entering containers,
    // until it meets an object of the wanted kind. Whatever it passes is not returned to, so the
    // reads below have to follow the order of the stream.
    f.reader.read(patriarch);
    EXPECT_EQ(patriarch.getShapeID(), 1024u);
    EshShape shape;
    f.reader.read(shape);
    EXPECT_EQ(shape.getContentData().getSp().getShapeId(), 1025u);
    EXPECT_EQ(shape.getContentData().getPrimary().getPropertyCount(), 1u);
    EshGroup group;
    f.reader.read(group);
    ASSERT_NE(group.getGroupRecord(), nullptr);
    // The two rectangles come from different records. The first is the group's own 0xF009 record,
    // the second the child anchor that places the group in its parent.
    EXPECT_EQ(group.getGroupRecord()->getBounds(), CsRect<int32_t>(0, 0, 10, 10));
    EXPECT_EQ(group.getContentData().getBounds(), CsRect<int32_t>(1, 2, 3, 4));
    EXPECT_TRUE(group.getContentData().getSp().isGroup());
    EshShape child;
    f.reader.read(child);
    EXPECT_EQ(child.getContentData().getSp().getInstance(), 3);
    EXPECT_EQ(child.getContentData().getBounds(), CsRect<int32_t>(5, 6, 7, 8));
    EshBackground background;
    // The background lies outside the top group, so this read has to leave the nested and the top
    // container before it finds it.
    f.reader.read(background);
    EXPECT_TRUE(background.getContentData().getSp().isBackground());
    EXPECT_EQ(background.getContentData().getPrimary().getPropertyCount(), 1u);
    // Nothing further of that kind: the walk ends at the end.
    EshShape none;
    EXPECT_EQ(codeOf([&] { f.reader.read(none); }), 7000);
    EXPECT_TRUE(f.reader.atEnd());
}

TEST(EshBinaryReader, ShapeDefaultsJoinThePrimaryAndTertiaryTables)
{
    const Bytes group = box(0xF000, {rec(0, 0, 0xF006, ByteBuilder().u32(1026).u32(2).u32(2).u32(1).u32(1).u32(2).b),
                                     opt({{0x181, 0x08000004}, {0x1C0, 0x08000001}}), opt({{0x39F, 1}}, 0xF122),
                                     rec(0, 1, 0xF11E, ByteBuilder().u32(0x08000004).b)});
    Fixture f(group);
    f.reader.start(&f.stream);
    EshRoot root;
    f.reader.read(root);
    f.reader.seek(root, 0);
    EshContainer container(0xF000);
    f.reader.read(container);
    EXPECT_EQ(childTypes(container), (std::vector<uint16_t>{0xF006, 4, 0xF11E}));
    const EshHeader* defaults = container.getChildHeader(1);
    // The two tables become one child. The first holds two properties of 6 bytes, 12 in all; the
    // second adds its 8-byte header and one property of 6, which makes 26. The header of the first
    // table is not counted, as in any record length.
    EXPECT_EQ(defaults->m_dataLength, 12 + 8 + 6);
    f.reader.seek(container, 1);
    EshShapeDefaults object;
    f.reader.read(object);
    EXPECT_EQ(object.getContentData().getPrimary().getPropertyCount(), 2u);
    EXPECT_EQ(object.getContentData().getTertiary().getPropertyCount(), 1u);
    // The reader stands after both tables.
    EXPECT_EQ(f.reader.getReadPosition(), container.getChildHeader(2)->m_offset);

    // A primary table alone is shape defaults of its own length.
    EXPECT_EQ(listing(box(0xF000, {opt({{0x181, 1}}), rec(0, 0, 0xF11E, {})})), "0:F000 1:F00B:4 1:F11E ");
}

TEST(EshBinaryReader, PositionsMarksAndSeeks)
{
    Fixture f(sampleDrawing());
    f.reader.start(&f.stream);
    EshRoot root;
    f.reader.read(root);
    f.reader.seek(root, 0);
    EshContainer drawing(0xF002);
    // A container can be used for seeking only once it has been read, since its child list is
    // empty until then.
    EXPECT_EQ(codeOf([&] { f.reader.seek(drawing, 0); }), 1000);
    f.reader.read(drawing);
    EshMark mark;
    // The mark is taken while the drawing is open and keeps that state along with the position.
    // That is what allows the return below after another container has been opened.
    f.reader.mark(mark);
    const uint32_t first = f.reader.getReadPosition();
    EXPECT_EQ(first, drawing.getChildHeader(0)->m_offset);

    f.reader.seek(drawing, 1);
    EshContainer top(0xF003);
    f.reader.read(top);
    // The drawing is no longer the innermost open container.
    EXPECT_EQ(codeOf([&] { f.reader.seek(drawing, 0); }), 1004);
    // `top` is the innermost container, so this fails on the index alone: its three children are 0
    // to 2.
    EXPECT_EQ(codeOf([&] { f.reader.seek(top, 3); }), 1005);

    // Back to the mark: the drawing is open again and its first child next.
    f.reader.seek(mark);
    EXPECT_EQ(f.reader.getReadPosition(), first);
    EXPECT_EQ(f.reader.getDepth(), 1u);
    EshDg dg;
    f.reader.read(dg);
    EXPECT_EQ(dg.getLastShapeId(), 1030u);

    // Moving past a header that is not at the read position.
    EXPECT_EQ(codeOf([&] { f.reader.movePastObject(*drawing.getChildHeader(0)); }), 1004);
    // A record read with a header of another type.
    EshSp sp;
    // Child 0 is the 0xF008 record, while the object expects a shape record, 0xF00A.
    EXPECT_EQ(codeOf([&] { f.reader.readRecordData(sp, *drawing.getChildHeader(0)); }), 1004);
}

TEST(EshBinaryReader, OpaqueContainersAreSteppedOverAndWalksFindRecordsInOrder)
{
    // The 0x36B3 container holds bytes that are no records at all.
    const Bytes bytes = box(0xF002, {rec(0xF, 0, 0x36B3, Bytes(12, 0xFF)), dg(7, 2048)});
    Fixture f(bytes);
    f.reader.start(&f.stream);
    EshDg dg;
    // The first child has version 0xF like a container. If the walk entered it, the 0xFF bytes
    // would be taken for a header with length -1, so the walk has to pass it by its own length of
    // 12.
    f.reader.read(dg);
    EXPECT_EQ(dg.getShapeCount(), 7u);
    EXPECT_TRUE(f.reader.atEnd());
    // Reading the last child also closes the drawing that held it.
    EXPECT_EQ(f.reader.getDepth(), 0u);
    EXPECT_EQ(listing(bytes), "0:F002 1:36B3 1:F008 ");
}

namespace {

// Counts the client hooks with the header types they were given.
class HookReader : public EshBinaryReader
{
public:
    // The hooks take nothing from the stream. The records after them are still read correctly, so
    // the reader itself moves past each client record and an override need not consume it.
    void readClientAnchor(EshContentBase&, const EshHeader& h) override { seen += "anchor:" + hex(h) + " "; }
    void readClientData(EshContentBase&, const EshHeader& h) override { seen += "data:" + hex(h) + " "; }
    void readClientTextBox(EshShape&, const EshHeader& h) override { seen += "text:" + hex(h) + " "; }
    static std::string hex(const EshHeader& h)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04X", h.m_recordType);
        return buf;
    }
    std::string seen;
};

} // namespace

TEST(EshBinaryReader, ShapeReaderHandsClientRecordsToTheHooks)
{
    const Bytes shape = box(0xF004, {sp(7, kAnchorBit, 202), opt({{0x80, 5}}), opt({{0x39F, 1}}, 0xF122),
                                     rec(0, 0, 0xF11D, ByteBuilder().u32(3).b),
                                     rec(0, 0, 0xF010, ByteBuilder().u32(1).u32(2).u32(3).u32(4).b),
                                     box(0xF011, {rec(0, 0, 0x0BC3, Bytes(4, 0))}),
                                     box(0xF00D, {rec(0, 0, 0x0F9F, Bytes(4, 0))}),
                                     rec(3, 1, 0xF121, ByteBuilder().u16(0xC112).u32(2).u8(1).u8(2).b)});
    Fixture f(shape);
    HookReader hooks;
    hooks.start(&f.stream);
    EshRoot root;
    hooks.read(root);
    EXPECT_EQ(root.getChildType(0), 7); // a shape container at top level
    EshShape object;
    hooks.read(object);
    // The hooks run in the order of the records in the shape. The 0xF11D record is present too but
    // reaches none of them.
    EXPECT_EQ(hooks.seen, "anchor:F010 data:F011 text:F00D ");
    EXPECT_EQ(object.getContentData().getSp().getInstance(), 202);
    EXPECT_EQ(object.getContentData().getTertiary().getPropertyCount(), 1u);
    // The record's data is 8 bytes: a 16-bit value, a 32-bit length of 2 and the two bytes kept
    // here.
    EXPECT_EQ(object.getQuickTimeData().getData().m_length, 2u);
    EXPECT_TRUE(hooks.atEnd());
}

TEST(EshBinaryReader, DamagedDrawingsEndWithAnError)
{
    const Bytes okShape = box(0xF004, {sp(1, kAnchorBit)});
    // The lengths decide the first cases. A drawing of 20 bytes holding a 16-byte child leaves 4,
    // too few for another header. A child of 8 + 12 bytes does not fit in a parent of 16.
    // 0xFFFFFFF0 is -16 and would put the child's end before its start. The two patriarch cases
    // expect other codes than 7013: 1005 when the shape record is missing, 1004 when the records
    // are out of order.
    struct Case
    {
        const char* what;
        Bytes bytes;
        int32_t code;
    } cases[] = {
        {"child ends four bytes before its parent", ByteBuilder().header(0xF, 0, 0xF002, 20).bytes(dg(0, 0)).u32(0).b,
         7013},
        {"child overruns its parent",
         cat({ByteBuilder().header(0xF, 0, 0xF002, 16).header(0, 0, 0xF008, 12).b, Bytes(12, 0)}), 7013},
        {"negative child length", cat({ByteBuilder().header(0xF, 0, 0xF002, 16).header(0, 0, 0xF008, 0xFFFFFFF0u).b,
                                       Bytes(8, 0)}),
         7013},
        {"container too short for a header", cat({ByteBuilder().header(0xF, 0, 0xF002, 4).b, Bytes(4, 0)}), 7013},
        {"property table outside the drawing group", box(0xF002, {opt({{0x181, 1}})}), 7013},
        {"shape in a drawing without a shape record", box(0xF002, {box(0xF004, {opt({{0x181, 1}})})}), 7013},
        {"shape in a drawing neither background nor deleted", box(0xF002, {okShape}), 7013},
        {"deleted shape in a drawing", box(0xF002, {box(0xF004, {sp(1, kDeletedBit)})}), 0},
        {"shape container under a blip store", box(0xF000, {box(0xF001, {okShape})}), 7013},
        {"unknown record in a shape", box(0xF004, {sp(1, 0), rec(0, 0, 0xF005, {})}), 7013},
        {"shape record overrunning its shape",
         cat({ByteBuilder().header(0xF, 0, 0xF004, 12).header(2, 1, 0xF00A, 8).b, Bytes(4, 0)}), 7013},
        {"patriarch without its shape record", box(0xF002, {box(0xF003, {box(0xF004, {spgr(0, 0, 0, 0)})})}), 1005},
        {"patriarch with records in the wrong order",
         box(0xF002, {box(0xF003, {box(0xF004, {sp(1, 5), spgr(0, 0, 0, 0)})})}), 1004},
        {"zero-length records", box(0xF002, {rec(0, 0, 0xF008, {}), box(0xF003, {}), rec(0, 0, 0xF11A, {})}), 0},
    };
    for (Case& c : cases)
    {
        // -1 is no expected result, so a code that was never set fails the comparison.
        int32_t code = -1;
        listing(c.bytes, &code);
        EXPECT_EQ(code, c.code) << c.what;
    }
}

TEST(EshBinaryReader, HostileStreamsEndQuickly)
{
    // Containers nested as deep as the bytes allow, each claiming the rest.
    ByteBuilder deep;
    // Level 0 claims 4999 * 8 = 39992 bytes and the last level 0, so every length agrees with its
    // parent and nothing but a limit on nesting can stop the walk.
    const uint32_t levels = 5000;
    for (uint32_t i = 0; i < levels; ++i)
        deep.header(0xF, 0, 0xF000, (levels - 1 - i) * 8);
    // A container whose only child is a copy of its own header.
    ByteBuilder self;
    // The outer record has room for 8 bytes, which the inner header fills; the 8 bytes the inner
    // one claims lie beyond the end.
    self.header(0xF, 0, 0xF002, 8).header(0xF, 0, 0xF002, 8);
    // A long run of zero-length atoms.
    ByteBuilder flat;
    // The 40000 bytes are exactly 5000 bare headers. A record without data still moves the walk on
    // by 8 bytes, so this run comes to its end and is valid, however many siblings there are.
    flat.header(0xF, 0, 0xF002, 8 * 5000);
    for (uint32_t i = 0; i < 5000; ++i)
        flat.header(0, 0, 0xF11A, 0);

    int32_t code = 0;
    listing(deep.b, &code);
    EXPECT_EQ(code, 7013); // deeper than a listing goes
    {
        // The reader's own walk stops at its nesting limit.
        Fixture f(deep.b);
        f.reader.start(&f.stream);
        EshDg none;
        // There is no such record in the stream, so the search keeps entering containers until the
        // limit is reached.
        EXPECT_EQ(codeOf([&] { f.reader.read(none); }), 7013);
    }
    listing(self.b, &code);
    EXPECT_EQ(code, 7013);
    listing(flat.b, &code);
    EXPECT_EQ(code, 0);
}

}  // namespace esh_binary_reader_test
