// The OfficeArt drawing writer: container bookkeeping, the records each
// drawing object expands into, its errors, and a tree written and read back.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/tests/EshDrawingBytes.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <string>

namespace esh_binary_writer_test {

using namespace eshbytes;

namespace {

EshHeader headerAt(const GrowingStream& s, uint32_t offset)
{
    EshHeader h;
    h.readBytes(s.m_bytes.data() + offset);
    h.m_offset = offset;
    return h;
}

// "depth:type[:kind]" of each record of a written drawing.
std::string listed(const Bytes& bytes, int32_t* code = nullptr)
{
    std::string out;
    const int32_t rc = EshListDrawingBytes(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                           [&](const EshListedRecord& r) {
                                               char buf[32];
                                               std::snprintf(buf, sizeof buf, "%u:%04X", r.depth,
                                                             r.header.m_recordType);
                                               out += buf;
                                               if (r.kind)
                                                   out += ":" + std::to_string(r.kind);
                                               out += " ";
                                           });
    if (code)
        *code = rc;
    return out;
}

// Stores a value for a property with the setter of its type.
void setAny(EshOpt& opt, EshOpt::PID id)
{
    switch (EshOpt::getPropertyType(id))
    {
    case EshOpt::Bool: opt.setBoolProperty(id, true); break;
    case EshOpt::Blip: opt.setBlipProperty(id, 1); break;
    case EshOpt::TableProperties: opt.setTablePropertiesProperty(id, EshTableProperties()); break;
    case EshOpt::Color: opt.setColorProperty(id, EshColor()); break;
    default: opt.setLongProperty(id, 1); break;
    }
}

// Remembers which hooks ran, and places shapes as children on request.
class HookWriter : public EshBinaryWriter
{
public:
    bool isChildShape() override { return child; }
    bool isChildGroup() override { return child; }
    void writeClientAnchor(EshContentBase&) override { seen += "anchor "; }
    void writeClientData(EshContentBase&) override { seen += "data "; }
    void writeClientTextBox(EshShape&) override { seen += "text "; }
    bool child = false;
    std::string seen;
};

} // namespace

TEST(EshBinaryWriter, ContainersCloseWhenTheirChildrenAreWritten)
{
    GrowingStream s;
    EshBinaryWriter w;
    w.start(&s);

    // A container expecting three children, then three atoms.
    EshContainer box3(0xF002);
    for (int i = 0; i < 3; ++i)
        box3.addChild(EshHeader(0, 1, 0xF008, 8, 0));
    w.write(box3);
    EXPECT_EQ(w.getOpenContainerCount(), 1u);
    EshDg dg;
    for (int i = 0; i < 3; ++i)
        w.write(dg);
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    EXPECT_EQ(headerAt(s, 0).m_dataLength, 3 * (8 + 8));
    EXPECT_EQ(headerAt(s, 0).m_version, 0xF);

    // A container without children is closed at once.
    const uint32_t empty = s.getPos();
    EshContainer none(0xF003);
    w.write(none);
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    EXPECT_EQ(headerAt(s, empty).m_dataLength, 0);
    EXPECT_EQ(s.m_bytes.size(), empty + 8u);

    // A group whose second child is a container with one child: writing the
    // grandchild closes both.
    const uint32_t outer = s.getPos();
    EshContainer group(0xF003);
    group.addChild(EshHeader(0, 1, 0xF008, 8, 0));
    group.addChild(EshHeader(0xF, 0, 0xF003, 16, 0));
    EshContainer inner(0xF003);
    inner.addChild(EshHeader(0, 1, 0xF008, 8, 0));
    w.write(group);
    w.write(dg);
    w.write(inner);
    EXPECT_EQ(w.getOpenContainerCount(), 2u);
    w.write(dg);
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    EXPECT_EQ(headerAt(s, outer).m_dataLength, 16 + 8 + 16);
    EXPECT_EQ(headerAt(s, outer + 24).m_dataLength, 16);

    // An end-of-container object closes the innermost container early.
    const uint32_t cut = s.getPos();
    w.write(box3);
    w.write(dg);
    EshObject end(3);
    w.write(end);
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    EXPECT_EQ(headerAt(s, cut).m_dataLength, 16);
    w.finish();
}

TEST(EshBinaryWriter, LifecycleErrors)
{
    GrowingStream s;
    EshBinaryWriter w;
    EshDg dg;
    EXPECT_EQ(codeOf([&] { w.write(dg); }), 1003);
    EXPECT_EQ(codeOf([&] { w.start(nullptr); }), 7001);
    w.start(&s);
    EshObject unknown(2);
    EXPECT_EQ(codeOf([&] { w.write(unknown); }), 1004);
    EXPECT_EQ(codeOf([&] { w.endContainer(); }), 1000);
    w.beginContainer(0xF002, 0, 1);
    EXPECT_EQ(codeOf([&] { w.finish(); }), 7011);
    EXPECT_EQ(codeOf([&] { w.start(&s); }), 7011);
    w.endContainer();
    w.start(&s);
    EXPECT_NE(w.getRecordWriter(), nullptr);
    w.finish();
    EXPECT_EQ(w.getRecordWriter(), nullptr);
}

TEST(EshBinaryWriter, ShapesGetTheirFlagsAndRecords)
{
    struct Case
    {
        int16_t shapeType;
        bool connector;
    } cases[] = {{31, false}, {32, true}, {40, true}, {41, false}};
    for (const Case& c : cases)
    {
        GrowingStream s;
        HookWriter w;
        w.start(&s);
        EshShape shape;
        shape.getContentData().getSp().setInstance(c.shapeType);
        w.write(shape);
        const EshSp& sp = shape.getContentData().getSp();
        EXPECT_EQ(sp.isConnector(), c.connector) << c.shapeType;
        EXPECT_TRUE(sp.hasAnchor());
        // No tables: the container holds the shape record only.
        EXPECT_EQ(listed(s.m_bytes), "0:F004:7 1:F00A ");
        EXPECT_EQ(w.seen, "anchor data text ");
    }

    GrowingStream s;
    HookWriter w;
    w.start(&s);
    w.child = true;
    EshShape shape;
    EshContentData& d = shape.getContentData();
    setAny(d.getPrimary(), 267);
    setAny(d.getPrimary(), 769);
    setAny(d.getTertiary(), 0x39F);
    d.getBounds() = CsRect<int32_t>(1, 2, 3, 4);
    shape.getQuickTimeData().getData().copyBuffer(reinterpret_cast<const unsigned char*>("qt"), 2);
    w.write(shape);
    EXPECT_TRUE(d.getSp().isOleShape());
    EXPECT_TRUE(d.getSp().hasMaster());
    EXPECT_TRUE(d.getSp().isChild());
    // A child shape gets a child anchor in place of the client anchor.
    EXPECT_EQ(listed(s.m_bytes), "0:F004:7 1:F00A 1:F00B 1:F122 1:F121 1:F00F ");
    EXPECT_EQ(w.seen, "data text ");
    EshBinaryReader r;
    void* buffer = s.m_bytes.data();
    SsrwOOMemStream in(&buffer, static_cast<uint32_t>(s.m_bytes.size()));
    r.start(&in);
    EshShape back;
    r.read(back);
    EXPECT_EQ(back.getContentData().getBounds(), CsRect<int32_t>(1, 2, 3, 4));
    EXPECT_EQ(back.getQuickTimeData().getData().m_length, 2u);
    EXPECT_EQ(back.getContentData().getSp().getFlagWord(), d.getSp().getFlagWord());
}

TEST(EshBinaryWriter, PatriarchGroupBackgroundAndShapeDefaults)
{
    GrowingStream s;
    HookWriter w;
    w.start(&s);
    EshContainer drawing(0xF002);
    drawing.addChild(EshHeader(0xF, 0, 0xF003, 0, 0));
    drawing.addChild(EshHeader(0, 0, 12, 0, 0));
    EshContainer top(0xF003);
    top.addChild(EshHeader(0, 0, 5, 0, 0));
    top.addChild(EshHeader(0xF, 0, 0xF003, 0, 0));
    EshContainer nested(0xF003);
    nested.addChild(EshHeader(0, 0, 6, 0, 0));
    EshPatriarch patriarch;
    patriarch.setShapeID(1024);
    EshGroup group;
    group.init();
    group.getGroupRecord()->setBounds(0, 0, 100, 50);
    EshBackground background;
    w.write(drawing);
    w.write(top);
    w.write(patriarch);
    w.write(nested);
    w.write(group);
    EXPECT_EQ(w.getOpenContainerCount(), 1u);
    w.write(background);
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    w.finish();
    EXPECT_EQ(w.seen, "anchor data data ");
    EXPECT_TRUE(group.getContentData().getSp().isGroup());
    EXPECT_TRUE(group.getContentData().getSp().hasAnchor());

    // The background always carries its table, with the line off and the
    // background flag on; the patriarch gets a zero group rectangle.
    EXPECT_EQ(listed(s.m_bytes), "0:F002 1:F003 2:F004:5 3:F009 3:F00A 2:F003 3:F004:6 4:F009 4:F00A 1:F004:12 2:F00A "
                                "2:F00B ");
    const EshSp& bsp = background.getContentData().getSp();
    EXPECT_TRUE(bsp.isBackground());
    EXPECT_TRUE(bsp.hasShapeType());
    EXPECT_EQ(bsp.getInstance(), 1);
    const EshOpt& table = background.getContentData().getPrimary();
    ASSERT_TRUE(table.isPropertySet(508));
    EXPECT_FALSE(table.getProperty(508, EshOpt::Bool)->getBool());
    EXPECT_TRUE(table.getProperty(831, EshOpt::Bool)->getBool());

    void* buffer = s.m_bytes.data();
    SsrwOOMemStream in(&buffer, static_cast<uint32_t>(s.m_bytes.size()));
    EshBinaryReader r;
    r.start(&in);
    EshPatriarch p2;
    r.read(p2);
    EXPECT_EQ(p2.getShapeID(), 1024u);
    EshGroup g2;
    r.read(g2);
    EXPECT_EQ(g2.getGroupRecord()->getBounds(), CsRect<int32_t>(0, 0, 100, 50));

    // Shape defaults are bare tables; empty ones are left out.
    GrowingStream t;
    EshBinaryWriter dw;
    dw.start(&t);
    EshShapeDefaults defaults;
    dw.write(defaults);
    EXPECT_TRUE(t.m_bytes.empty());
    setAny(defaults.getContentData().getTertiary(), 0x39F);
    dw.write(defaults);
    EXPECT_EQ(headerAt(t, 0).m_recordType, 0xF122);
    EXPECT_EQ(t.m_bytes.size(), 8u + 6u);
}

TEST(EshBinaryWriter, DrawingReadAndWrittenBackReadsTheSame)
{
    // The sample drawing read into objects with the listing walk's rules and
    // written again: the same records, less the regroup list and the client
    // anchor the base classes do not keep.
    const Bytes input = sampleDrawing();
    void* buffer = const_cast<unsigned char*>(input.data());
    SsrwOOMemStream in(&buffer, static_cast<uint32_t>(input.size()));
    EshObjectFactory factory(true);
    EshBinaryReader r;
    r.setObjectFactory(&factory);
    r.start(&in);
    EshRoot root;
    r.read(root);

    GrowingStream out;
    HookWriter w;
    w.start(&out);
    // Objects in stream order; containers are read with their child lists.
    const uint16_t order[] = {0xF002, 0xF008, 0xF003, 5, 7, 0xF003, 6, 7, 12};
    for (uint16_t type : order)
    {
        std::unique_ptr<EshObject> o(factory.createObject(type, EshIsRecordType(type) && type != 0xF008 ? 0xF : 0));
        w.child = (type == 6 || type == 7) && r.getDepth() >= 3;
        r.read(*o);
        w.write(*o);
    }
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    EXPECT_EQ(listed(out.m_bytes), "0:F002 1:F008 1:F003 2:F004:5 3:F009 3:F00A 2:F004:7 3:F00A 3:F00B "
                                   "2:F003 3:F004:6 4:F009 4:F00A 4:F00F 3:F004:7 4:F00A 4:F00F 1:F004:12 2:F00A "
                                   "2:F00B ");
    // Every container's length is the sum of its children.
    EXPECT_EQ(headerAt(out, 0).m_dataLength + 8, static_cast<int32_t>(out.m_bytes.size()));
}

}  // namespace esh_binary_writer_test

namespace esh_binary_writer_test {

// A shape's and a group's child anchors are written in the form they were
// read (the drawings of .doc and .ppt files alike): a short one came back as
// 16 bytes, since the writer made every child anchor anew in the long form.
// One made new keeps the long form.
TEST(EshBinaryWriter, ChildAnchorsKeepTheFormTheyWereRead)
{
    const Bytes shortAnchor = rec(0, 0, 0xF00F, ByteBuilder().u16(20).u16(10).u16(30).u16(40).b);
    const Bytes longAnchor = childAnchor(10, 20, 30, 40);
    for (const Bytes& anchor : {shortAnchor, longAnchor})
    {
        SCOPED_TRACE(anchor.size());
        for (bool group : {false, true})
        {
            // A nested group is the first shape of a group container below
            // the drawing's top group.
            const Bytes groupShape =
                    box(0xF004, {spgr(0, 0, 10, 10), sp(1029, kGroupBit | kChildBit | kAnchorBit, 0), anchor});
            const Bytes source = group ? box(0xF002, {box(0xF003, {box(0xF003, {groupShape})})})
                                       : box(0xF004, {sp(1030, kChildBit | kAnchorBit, 3), anchor});
            void* buffer = const_cast<unsigned char*>(source.data());
            SsrwOOMemStream in(&buffer, static_cast<uint32_t>(source.size()));
            EshBinaryReader r;
            r.start(&in);
            GrowingStream s;
            HookWriter w;
            w.start(&s);
            w.child = true;
            if (group)
            {
                EshGroup read;
                r.read(read);
                EXPECT_EQ(read.getContentData().getBounds(), CsRect<int32_t>(10, 20, 30, 40));
                w.write(read);
            }
            else
            {
                EshShape read;
                r.read(read);
                EXPECT_EQ(read.getContentData().getBounds(), CsRect<int32_t>(10, 20, 30, 40));
                w.write(read);
            }
            // A group's container stays open for its children.
            const std::string bytes(s.m_bytes.begin(), s.m_bytes.end());
            EXPECT_NE(std::string::npos, bytes.find(std::string(anchor.begin(), anchor.end())));
        }
    }
    GrowingStream s;
    HookWriter w;
    w.start(&s);
    w.child = true;
    EshShape made;
    made.getContentData().getBounds() = CsRect<int32_t>(10, 20, 30, 40);
    w.write(made);
    const std::string bytes(s.m_bytes.begin(), s.m_bytes.end());
    EXPECT_NE(std::string::npos, bytes.find(std::string(longAnchor.begin(), longAnchor.end())));
}

} // namespace esh_binary_writer_test

namespace esh_binary_writer_test {

// The drawings of .doc files: a shape's and a group's child anchor and a
// group's rectangle of any length hold the longest form their length
// reaches and come back with the bytes after it (a body too short for the
// short form comes back as read); those of other lengths than 8 and 16 read
// as zeros and were written as 16 zero bytes.
TEST(EshBinaryWriter, RectanglesOfEveryLengthComeBackAsRead)
{
    const Bytes tail = {0xa5, 0x5a, 0x01, 0xfe};
    const Bytes shortForm = ByteBuilder().u16(20).u16(10).u16(30).u16(40).b;
    const Bytes longForm = ByteBuilder().u32(10).u32(20).u32(30).u32(40).b;
    const CsRect<int32_t> bounds(10, 20, 30, 40), none(0, 0, 0, 0);
    const struct
    {
        Bytes body;
        CsRect<int32_t> bounds;
    } lengths[] = {
        {{}, none},
        {tail, none},
        {ByteBuilder().bytes(shortForm).bytes(tail).b, bounds},
        {ByteBuilder().bytes(shortForm).bytes(tail).u16(7).b, bounds},
        {ByteBuilder().bytes(longForm).u8(5).b, bounds},
        {ByteBuilder().bytes(longForm).bytes(tail).bytes(tail).b, bounds},
    };
    for (const auto& c : lengths)
        for (bool group : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.body.size()) + (group ? " group" : " shape"));
            const Bytes anchor = rec(0, 0, 0xF00F, c.body);
            // The group's rectangle has the same body as its anchor.
            const Bytes groupShape =
                    box(0xF004, {rec(1, 0, 0xF009, c.body), sp(1029, kGroupBit | kChildBit | kAnchorBit, 0), anchor});
            const Bytes source = group ? box(0xF002, {box(0xF003, {box(0xF003, {groupShape})})})
                                       : box(0xF004, {sp(1030, kChildBit | kAnchorBit, 3), anchor});
            void* buffer = const_cast<unsigned char*>(source.data());
            SsrwOOMemStream in(&buffer, static_cast<uint32_t>(source.size()));
            EshBinaryReader r;
            r.start(&in);
            GrowingStream s;
            HookWriter w;
            w.start(&s);
            w.child = true;
            if (group)
            {
                EshGroup read;
                r.read(read);
                EXPECT_EQ(read.getContentData().getBounds(), c.bounds);
                ASSERT_NE(nullptr, read.getGroupRecord());
                EXPECT_EQ(read.getGroupRecord()->getBounds(), c.bounds);
                w.write(read);
            }
            else
            {
                EshShape read;
                r.read(read);
                EXPECT_EQ(read.getContentData().getBounds(), c.bounds);
                w.write(read);
            }
            const std::string bytes(s.m_bytes.begin(), s.m_bytes.end());
            EXPECT_NE(std::string::npos, bytes.find(std::string(anchor.begin(), anchor.end())));
            if (group)
            {
                const Bytes rectangle = rec(1, 0, 0xF009, c.body);
                EXPECT_NE(std::string::npos, bytes.find(std::string(rectangle.begin(), rectangle.end())));
            }
        }
}

} // namespace esh_binary_writer_test

namespace esh_binary_writer_test {

// The top group's rectangle comes back as the file holds it, in the form it
// was read and with the bytes after it (it was written as 16 zero bytes
// whatever the file held); a patriarch made new gets 16 zero bytes, as the
// writers of these files put there.
TEST(EshBinaryWriter, PatriarchKeepsTheGroupRectangleItWasRead)
{
    const Bytes shortForm = rec(1, 0, 0xF009, ByteBuilder().u16(680).u16(454).u16(3175).u16(1588).b);
    const Bytes withTail = rec(1, 0, 0xF009, ByteBuilder().u32(1).u32(2).u32(3).u32(4).u32(0xA55A).b);
    for (const Bytes& group : {spgr(0, 0, 0, 0), spgr(454, 680, 3175, 1588), spgr(-20, -10, 0, 0), shortForm, withTail})
    {
        SCOPED_TRACE(testing::PrintToString(group));
        const Bytes patriarch = box(0xF004, {group, sp(1024, kGroupBit | kPatriarchBit, 0)});
        const Bytes source = box(0xF002, {box(0xF003, {patriarch})});
        void* buffer = const_cast<unsigned char*>(source.data());
        SsrwOOMemStream in(&buffer, static_cast<uint32_t>(source.size()));
        EshBinaryReader r;
        r.start(&in);
        EshPatriarch read;
        r.read(read);
        EXPECT_EQ(read.getShapeID(), 1024u);
        GrowingStream s;
        EshBinaryWriter w;
        w.start(&s);
        w.write(read);
        w.finish();
        EXPECT_EQ(s.m_bytes, patriarch);
    }
    GrowingStream s;
    EshBinaryWriter w;
    w.start(&s);
    EshPatriarch made;
    made.setShapeID(1024);
    w.write(made);
    w.finish();
    EXPECT_EQ(s.m_bytes, box(0xF004, {spgr(0, 0, 0, 0), sp(1024, kGroupBit | kPatriarchBit, 0)}));
}

} // namespace esh_binary_writer_test
