// Drawings over host records: the reading stream's runs between OBJ, TXO,
// IMDATA and chart records, the writing stream's record boundaries, and the
// spreadsheet's OfficeArt reader and writer (shape classification, client
// records, container lengths, nesting limits).
#include "formats/excel/XlEshBinaryReader.h"
#include "formats/excel/XlEshBinaryWriter.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlStgStream.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDrawingListing.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshSp.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace xl_drawing_streams_test {

using namespace xltest;

namespace {

// Each record gets its own byte value, so a wrong byte in a joined result tells which record it
// came from.
Bytes fill(size_t n, unsigned char v)
{
    return Bytes(n, v);
}

// An OBJ whose common-object sub-record gives the object type.
Bytes obj(unsigned objectType)
{
    Bytes b;
    put16(b, 0x15);
    put16(b, 18);
    put16(b, objectType);
    // The sub-record is filled up to its 4-byte head and 18 bytes of data. The zero dword after it
    // is the end sub-record, type 0 with size 0.
    b.resize(4 + 18, 0);
    put32(b, 0);
    return record(0x005D, b);
}

Bytes txo(unsigned chars)
{
    Bytes b;
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0);
    put16(b, chars);
    // Two runs of 8 bytes when there is text, otherwise none. The reading stream must then pass
    // over two CONTINUE records, one for the text and one for the runs.
    put16(b, chars ? 16 : 0);
    put16(b, 0);
    put16(b, 0);
    return record(0x01B6, b);
}

Bytes readAll(XlReadStgStream& s)
{
    Bytes out;
    unsigned char buffer[1000];
    while (true)
    {
        // The count is both input and output: read replaces it with the number of bytes delivered,
        // so it has to be set again for every call. Zero marks the end.
        uint32_t n = sizeof buffer;
        s.read(buffer, &n);
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

const Bytes kEof = record(0x000A, {});

TEST(XlReadStgStream, RunsBetweenObjectRecords)
{
    const Bytes d1 = fill(20, 1), d2 = fill(12, 2), d3 = fill(9, 3), d4 = fill(5, 4);
    Bytes imdata;
    put16(imdata, 9);
    put16(imdata, 1);
    put32(imdata, 100);
    imdata.resize(48, 7);
    // The picture declares 100 bytes: 40 lie in the IMDATA record and 30 in each of two CONTINUE
    // records. The next CONTINUE, d4, is therefore drawing data again and only the declared length
    // tells them apart.
    const Bytes wb = join({record(0x00EC, d1), obj(25), record(0x00EC, fill(8, 8)), txo(3), record(0x003C, {0, 'a', 'b', 'c'}),
                           record(0x003C, fill(16, 0)), record(0x00EC, d2), obj(5), join({record(0x0809, fill(16, 0)),
                           record(0x1001, {1, 2}), kEof}), record(0x00EC, d3), obj(8), record(0x007F, imdata),
                           record(0x003C, fill(30, 7)), record(0x003C, fill(30, 7)), record(0x003C, d4), obj(1), kEof});
    SsrwOOVectorStream in(wb);
    XlReadStgStream s;
    s.start(&in);
    // The first run holds the shape's data and its client-text-box piece.
    EXPECT_EQ(2u, s.getPieceCount());
    EXPECT_TRUE(s.hasTextBoxPiece());
    // The size covers the first piece only, although the 8-byte text box piece has already been
    // found.
    EXPECT_EQ(20u, s.getStreamSize());
    EXPECT_EQ(4u, s.getStart());
    EXPECT_EQ(0u, s.getStreamLocation());
    // The text and its runs, the chart substream, the picture and its
    // continuations are skipped; logical positions run on without a gap.
    EXPECT_EQ(join({d1, fill(8, 8), d2, d3, d4}), readAll(s));
    // Reading on has added the pieces for d2, d3 and d4. The call below finds no further ones
    // before the end record.
    EXPECT_EQ(5u, s.getPieceCount());
    EXPECT_FALSE(s.processNextStreamChunk());
    // A position on a boundary belongs to the earlier record.
    uint16_t room = 9;
    // The stream starts at 4 and the first piece has 20 bytes, so 24 is its end. No room is left
    // there, and the place in the next record is not given instead.
    EXPECT_EQ(24u, s.translateStreamLocation(24, room));
    EXPECT_EQ(0u, room);
    EXPECT_EQ(24u, s.translateStreamFileLocation(24));
    // Position 30 is 26 bytes into the data, past the 20 bytes of d1 and 6 into the text box
    // piece, whose bytes are 8.
    s.seek(30, STG_START);
    EXPECT_EQ(8, s.readByte());
}

TEST(XlReadStgStream, DrawingGroupsAndHeaderFooterPictures)
{
    const Bytes group = join({record(0x00EB, fill(10, 1)), record(0x00EB, fill(10, 2)), record(0x00EB, fill(10, 3)),
                              record(0x003C, fill(10, 4)), kEof});
    SsrwOOVectorStream in(group);
    XlReadStgStream s;
    s.start(&in);
    EXPECT_EQ(kXlHostDrawingGroup, s.getHostType());
    // Further 0x00EB records and the CONTINUE each count as a piece of one drawing, 4 * 10 bytes
    // in all.
    EXPECT_EQ(4u, s.getPieceCount());
    EXPECT_EQ(40u, s.getStreamSize());

    Bytes hf;
    const Bytes data = [] {
        Bytes d(20000);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<unsigned char>(i * 13);
        return d;
    }();
    // Only the record at offset 0 gets flags 1 and the others get 6. The steps give bodies of
    // 8210, 8210 and 3580 drawing bytes, each behind a 14-byte prefix.
    for (size_t at = 0; at < data.size(); at += 8210)
    {
        Bytes body;
        put32(body, 0x0866);
        put32(body, 0);
        put32(body, 0);
        put16(body, at ? 6 : 1);
        const size_t n = std::min<size_t>(8210, data.size() - at);
        body.insert(body.end(), data.begin() + at, data.begin() + at + n);
        hf = join({hf, record(0x0866, body)});
    }
    SsrwOOVectorStream in2(join({hf, kEof}));
    // The same reading object is started again on another stream, so the pieces and host type of
    // the group must not linger.
    s.start(&in2);
    EXPECT_EQ(kXlHostHFPicture, s.getHostType());
    EXPECT_EQ(20000u, s.getStreamSize());
    EXPECT_EQ(data, readAll(s));
    // 4-byte values across a boundary read whole.
    s.seek(static_cast<int32_t>(s.getStart() + 8208), STG_START);
    EXPECT_EQ(static_cast<uint32_t>(data[8208] | data[8209] << 8 | data[8210] << 16 | data[8211] << 24),
              s.readLEdword());
}

TEST(XlReadStgStream, BadStarts)
{
    XlReadStgStream s;
    EXPECT_EQ(3002, codeOf([&] { s.start(nullptr); }));
    // These are a stream that opens with an OBJ instead of a drawing, a drawing record with an
    // empty body, and a header cut off after 2 bytes.
    for (const Bytes& b : {join({record(0x005D, fill(4, 0)), kEof}), join({record(0x00EC, {}), kEof}), Bytes{0xEC, 0}})
    {
        SsrwOOVectorStream in(b);
        EXPECT_EQ(3002, codeOf([&] { s.start(&in); }));
    }
    // After a failed start there is no position to ask for, and this reports the same code.
    EXPECT_EQ(3002, codeOf([&] { s.getStreamLocation(); }));
}

TEST(XlWriteStgStream, BoundariesAndSplitValues)
{
    SsrwOOVectorStream out;
    // The caller writes the host record's header before start, so the drawing begins at position
    // 4.
    out.writeLEword(0x00EC);
    out.writeLEword(8224);
    XlWriteStgStream s;
    s.start(&out, kXlHostDrawing);
    EXPECT_EQ(4u, s.getPos());
    const Bytes head = fill(8222, 1);
    uint32_t n = static_cast<uint32_t>(head.size());
    s.write(head.data(), &n);
    // A 4-byte value that starts 2 bytes before the boundary: 2 + 2 around
    // the CONTINUE header.
    s.writeLEdword(0xA1B2C3D4);
    // Positions count drawing bytes and leave out the CONTINUE header: 4 + 8222 + 4 = 8230, though
    // the stream itself grows to 8234 bytes.
    EXPECT_EQ(8230u, s.getPos());
    s.finish();
    const Bytes b = out.takeBytes();
    ASSERT_EQ(4u + 8224 + 4 + 2, b.size());
    // The low half of the value fills the first record, then comes the CONTINUE header with length
    // 2, then the high half.
    EXPECT_EQ((Bytes{0xD4, 0xC3, 0x3C, 0x00, 0x02, 0x00, 0xB2, 0xA1}), Bytes(b.begin() + 8226, b.end()));

    // Exactly full: no continuation until more bytes follow.
    SsrwOOVectorStream exact;
    exact.writeLEword(0x00EC);
    exact.writeLEword(8224);
    s.start(&exact, kXlHostDrawing);
    const Bytes full = fill(8224, 3);
    n = 8224;
    s.write(full.data(), &n);
    uint16_t room = 1;
    // At the boundary the position still maps to the end of the full record, with no room left.
    EXPECT_EQ(8228u, s.translateObjMemLocation(8228, room));
    EXPECT_EQ(0u, room);
    s.finish();
    // 4 + 8224 bytes: an eager CONTINUE header would have left an empty record behind.
    EXPECT_EQ(8228u, exact.bytes().size());

    EXPECT_EQ(3002, codeOf([&] { s.start(&exact, kXlHostNone); }));
    EXPECT_EQ(3002, codeOf([&] { s.start(nullptr, kXlHostDrawing); }));
    // An empty stream has no host header to continue from, so it is refused, while the 4 bytes
    // written to the next one are enough to start.
    SsrwOOVectorStream empty;
    EXPECT_EQ(3002, codeOf([&] { s.start(&empty, kXlHostDrawing); }));
    SsrwOOVectorStream more;
    more.writeLEdword(0);
    s.start(&more, kXlHostDrawing);
    EXPECT_EQ(3002, codeOf([&] { s.seek(0, STG_END); }));
    // Position 0 lies in the host header, ahead of the first drawing byte at 4.
    EXPECT_EQ(3002, codeOf([&] { s.seek(0, STG_START); }));
}

// OfficeArt records by hand.
Bytes esh(unsigned version, unsigned instance, unsigned type, const Bytes& body)
{
    // The version takes the low 4 bits and the instance the 12 above, so version 2 with instance 1
    // gives 0x0012. The length leaves out the 8-byte header itself.
    Bytes b;
    put16(b, (instance << 4) | version);
    put16(b, type);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes container(unsigned type, std::initializer_list<Bytes> children)
{
    return esh(15, 0, type, join(children));
}

// The shape type travels in the instance field of the header. The body holds just the id and the
// flags.
Bytes sp(unsigned shapeType, uint32_t id, uint32_t flags)
{
    Bytes b;
    put32(b, id);
    put32(b, flags);
    return esh(2, shapeType, 0xF00A, b);
}

Bytes anchor18(std::initializer_list<unsigned> values)
{
    Bytes b;
    for (unsigned v : values)
        put16(b, v);
    return esh(0, 0, 0xF010, b);
}

// After the flags, each edge is followed by its adjustment: left 2 and 128, top 5 and 64, right 4
// and 0, bottom 9 and 255. With its header the record takes 26 bytes.
const Bytes kAnchor = anchor18({2, 2, 128, 5, 64, 4, 0, 9, 255});
const Bytes kData = esh(0, 0, 0xF011, {});

Bytes patriarch()
{
    // The flags 5 combine the group bit 1 with the patriarch bit 4. The ordinary groups in these
    // tests have 0x201, without the 4.
    return container(0xF004, {esh(1, 0, 0xF009, Bytes(16, 0)), sp(0, 1024, 5)});
}

Bytes sheetDrawing(std::initializer_list<Bytes> groups)
{
    // The shape count and last id are fixed and do not follow the groups passed in, so they need
    // not agree with them.
    Bytes dg;
    put32(dg, 3);
    put32(dg, 1027);
    return container(0xF002, {join({esh(0, 1, 0xF008, dg), join(groups)})});
}

// Kinds the reader gives the shape containers, in stream order.
std::vector<uint16_t> kindsOf(const Bytes& drawing, XlEshBinaryReader& reader, EshObjectFactory& factory)
{
    SsrwOOVectorStream in(join({record(0x00EC, drawing), kEof}));
    reader.start(&in);
    std::vector<uint16_t> kinds;
    EshListDrawing(reader, factory, [&](const EshListedRecord& r) {
        // Records with kind 0 are left out, which leaves one entry for each shape container the
        // reader classified.
        if (r.kind)
            kinds.push_back(r.kind);
    });
    // Finishing before the return ends the use of the local stream and lets the same reader be
    // started again for another drawing.
    reader.finish();
    return kinds;
}

TEST(XlEshBinaryReader, ClassifiesSheetShapes)
{
    const Bytes shape = container(0xF004, {sp(1, 1025, 0xA00), kAnchor, kData});
    const Bytes group = container(0xF003, {container(0xF004, {esh(1, 0, 0xF009, Bytes(16, 0)), sp(0, 1026, 0x201), kAnchor, kData}),
                                           container(0xF004, {sp(1, 1027, 0xA02), esh(0, 0, 0xF00F, Bytes(16, 0)), kData})});
    const Bytes drawing = sheetDrawing({container(0xF003, {patriarch(), shape, group})});
    EshObjectFactory factory(false);
    XlEshBinaryReader reader;
    reader.setObjectFactory(&factory);
    // In stream order these are the patriarch 5, the single shape 7, the group's own shape 6 and
    // its child 7. The child has a child anchor instead of a client anchor and is still a 7.
    EXPECT_EQ((std::vector<uint16_t>{5, 7, 6, 7}), kindsOf(drawing, reader, factory));
    EXPECT_TRUE(reader.hasSeenPatriarch());
    // A later sheet's drawing starts afresh: its patriarch is one again.
    EXPECT_EQ((std::vector<uint16_t>{5, 7, 6, 7}), kindsOf(drawing, reader, factory));

    // A second top-level group of the same drawing, after the patriarch.
    const Bytes twoGroups = sheetDrawing({container(0xF003, {patriarch()}),
                                          container(0xF003, {container(0xF004, {esh(1, 0, 0xF009, Bytes(16, 0)), sp(0, 1030, 0x201)})})});
    // The group in the second container must come out as 6, not as another patriarch, though it is
    // the first shape there.
    EXPECT_EQ((std::vector<uint16_t>{5, 6}), kindsOf(twoGroups, reader, factory));
}

TEST(XlEshBinaryReader, ClientRecordsAndRoots)
{
    const Bytes shape = container(0xF004, {sp(1, 1025, 0xA00), kAnchor, kData, esh(0, 0, 0xF00D, {})});
    const Bytes drawing = sheetDrawing({container(0xF003, {patriarch(), shape})});
    // A leading tertiary property table is skipped.
    SsrwOOVectorStream in(join({record(0x00EC, join({esh(3, 0, 0xF122, Bytes(6, 0)), drawing})), kEof}));
    EshObjectFactory factory(false);
    XlEshBinaryReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&in);
    XlEshRoot root(XlEshRoot::kSheetDrawing);
    reader.read(root);
    ASSERT_EQ(1u, root.getNumChildren());
    EXPECT_EQ(0xF002, root.getChildType(0));
    // The root's length includes the skipped table, 8 + 6 = 14 bytes, even though that table is
    // not among its children.
    EXPECT_EQ(drawing.size() + 14, root.dataLength);
    EXPECT_EQ(0u, root.firstRecordPosition);
    XlEshRoot none;
    // A root constructed without a kind cannot be read and gives 7012.
    EXPECT_EQ(7012, codeOf([&] { reader.read(none); }));

    // The shape with its client records.
    reader.seek(root, 0);
    EshContainer top(0xF002);
    reader.read(top);
    XlEshShape shapeObject;
    reader.read(shapeObject);
    // The pointer is dereferenced just below, so a missing anchor has to end the test here.
    ASSERT_NE(nullptr, shapeObject.getClientAnchor());
    const XlEshClientAnchor& a = *shapeObject.getClientAnchor();
    EXPECT_EQ(2, a.flags);
    EXPECT_EQ((CsRect<long>(2, 5, 4, 9)), a.bounds);
    EXPECT_EQ((CsRect<long>(128, 64, 0, 255)), a.adjustments);
    EXPECT_NE(nullptr, shapeObject.getClientData());
    EXPECT_NE(nullptr, shapeObject.getClientTextBox());
    // A root is refused once reading has moved into the drawing, and the finish after it still
    // succeeds: codeOf gives 0 when nothing is thrown.
    EXPECT_EQ(7010, codeOf([&] { reader.read(root); }));
    EXPECT_EQ(0, codeOf([&] { reader.finish(); }));
}

TEST(XlEshBinaryReader, MalformedDrawings)
{
    // An anchor of 12 bytes fits neither the 18-byte layout of kAnchor nor the 8-byte one the
    // writer test uses. The second drawing gives client data a body, where kData has none.
    const Bytes badAnchor = container(0xF004, {sp(1, 1025, 0xA00), esh(0, 0, 0xF010, Bytes(12, 0))});
    const Bytes fullData = container(0xF004, {sp(1, 1025, 0xA00), esh(0, 0, 0xF011, Bytes(4, 0))});
    // Groups nested 1000 deep.
    Bytes nested = container(0xF004, {sp(1, 1, 0xA00)});
    // Each turn wraps one more 8-byte header around the rest, so the 24-byte shape container grows
    // to 8024 bytes.
    for (int i = 0; i < 1000; ++i)
        nested = container(0xF003, {nested});
    struct Case
    {
        Bytes drawing;
        int code;
    } cases[] = {
        {sheetDrawing({container(0xF003, {patriarch(), badAnchor})}), 3002},
        {sheetDrawing({container(0xF003, {patriarch(), fullData})}), 3002},
        {esh(15, 0, 0xF002, nested), 7013},
        // A child that leaves 4 bytes of its container free.
        {container(0xF002, {esh(0, 1, 0xF008, Bytes(8, 0)), Bytes(4, 0)}), 7013},
    };
    for (const Case& c : cases)
    {
        if (c.drawing.size() > 8224)
            continue;
        SsrwOOVectorStream in(join({record(0x00EC, c.drawing), kEof}));
        EshObjectFactory factory(false);
        XlEshBinaryReader reader;
        reader.setObjectFactory(&factory);
        // Starting is inside the checked call as well, because an error may come as early as the
        // first records are scanned.
        EXPECT_EQ(c.code, codeOf([&] {
                      reader.start(&in);
                      EshListDrawing(reader, factory, [](const EshListedRecord&) {});
                  }));
    }
    // The deep nesting spread over CONTINUE records.
    Bytes deep = esh(15, 0, 0xF002, nested);
    Bytes records;
    for (size_t at = 0; at < deep.size(); at += 8224)
        records = join({records, record(at ? 0x003C : 0x00EC, Bytes(deep.begin() + at, deep.begin() + std::min(deep.size(), at + 8224)))});
    SsrwOOVectorStream in(join({records, kEof}));
    EshObjectFactory factory(false);
    XlEshBinaryReader reader;
    reader.setObjectFactory(&factory);
    EXPECT_EQ(7013, codeOf([&] {
                  reader.start(&in);
                  EshListDrawing(reader, factory, [](const EshListedRecord&) {});
              }));
}

// Writes into an MSODRAWING host record; the bytes after its header.
struct Written
{
    // The stream is declared before the writer that points to it, so it is constructed first and
    // destroyed last.
    SsrwOOVectorStream out;
    XlEshBinaryWriter writer;
    Written()
    {
        // The host header has to be in the stream before the writer starts, as the drawing is
        // placed behind it.
        out.writeLEword(0x00EC);
        out.writeLEword(8224);
        writer.start(&out, kXlHostDrawing);
    }
    Bytes body()
    {
        // Finishing comes before the bytes are taken, so call this after the last write. The 4
        // bytes of the host header are cut off, so offsets in the result count from the first
        // drawing byte.
        writer.finish();
        const Bytes& b = out.bytes();
        return Bytes(b.begin() + 4, b.end());
    }
};

TEST(XlEshBinaryWriter, ContainerLengthsAndClientRecords)
{
    {
        // A shape container of an 8-byte and a 16-byte record in a group.
        Written w;
        // The last argument is the number of children to expect. The container closes by itself
        // once they are written, so there is no matching end call.
        w.writer.beginContainer(0xF003, 0, 1);
        EshContainer shapeContainer(0xF004);
        // Two empty headers only tell the writer how many records will follow. The real ones are
        // written separately below.
        shapeContainer.addChild(EshHeader());
        shapeContainer.addChild(EshHeader());
        w.writer.write(shapeContainer);
        XlEshClientData data;
        w.writer.write(data);
        XlEshClientAnchor shortAnchor;
        // Length 8 selects the short form: the four bounds as 16-bit values, without flags or
        // adjustments.
        shortAnchor.setDataLength(8);
        shortAnchor.setBounds(1, 2, 3, 4);
        w.writer.write(shortAnchor);
        // The anchor was the second and last child, so it closes the shape container, and that in
        // turn completes the group, which expected one.
        EXPECT_EQ(0u, w.writer.getOpenContainerCount());
        const Bytes b = w.body();
        EXPECT_EQ(container(0xF003, {container(0xF004, {kData, esh(0, 0, 0xF010, {1, 0, 2, 0, 3, 0, 4, 0})})}), b);
    }
    {
        // A shape with a client text box counts 8 bytes that are not written;
        // a property table of version 0 is written as version 3.
        Written w;
        w.writer.beginContainer(0xF003, 0, 1);
        XlEshShape shape;
        shape.getContentData().getSp().setShapeId(1025);
        XlEshClientAnchor* a = new XlEshClientAnchor();
        a->flags = 2;
        a->setBounds(2, 5, 4, 9);
        a->setAdjustments(128, 64, 0, 255);
        shape.takeClientAnchor(a);
        shape.takeClientData(new XlEshClientData());
        shape.takeClientTextBox(new XlEshClientTextBox());
        w.writer.write(shape);
        const Bytes b = w.body();
        ASSERT_GE(b.size(), 16u);
        const uint32_t shapeLength = b[12] | (b[13] << 8) | (b[14] << 16) | (b[15] << 24);
        // Taking off the two container headers, 16 bytes, leaves what was written inside the
        // shape. The extra 8 are the header of the text box, which the caller has to supply.
        EXPECT_EQ(b.size() - 16 + 8, shapeLength);
        const uint32_t groupLength = b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24);
        // The group must count the same 8 unwritten bytes, or its end would fall short of its
        // child's.
        EXPECT_EQ(shapeLength + 8, groupLength);
        // The anchor's 26 bytes stand just ahead of the last 8, which are the empty client data
        // record.
        EXPECT_EQ(Bytes(kAnchor.begin(), kAnchor.end()), Bytes(b.end() - 34, b.end() - 8));

        Written o;
        EshOpt opt;
        opt.setVersion(0);
        opt.setLongProperty(127, 1);
        o.writer.write(opt);
        EXPECT_EQ(3, o.body()[0] & 0x0F);
    }
}

TEST(XlEshBinaryWriter, ContainerHeaderAcrossAContinuation)
{
    Written w;
    // Filler up to 4 bytes before the first boundary, then a container
    // whose header straddles it.
    const Bytes filler = fill(8220, 0x11);
    uint32_t n = static_cast<uint32_t>(filler.size());
    // The filler goes straight to the drawing stream, past the container bookkeeping, so it is not
    // counted in any length.
    w.writer.getDrawingStream()->write(filler.data(), &n);
    w.writer.beginContainer(0xF004, 0, 1);
    XlEshClientAnchor a;
    w.writer.write(a);
    const Bytes b = w.body();
    // The CONTINUE header stands between the two halves of the container's.
    const Bytes expectedHeader = esh(15, 0, 0xF004, Bytes(26, 0));
    EXPECT_EQ(Bytes(expectedHeader.begin(), expectedHeader.begin() + 4), Bytes(b.begin() + 8220, b.begin() + 8224));
    EXPECT_EQ((Bytes{0x3C, 0x00}), Bytes(b.begin() + 8224, b.begin() + 8226));
    EXPECT_EQ(Bytes(expectedHeader.begin() + 4, expectedHeader.begin() + 8), Bytes(b.begin() + 8228, b.begin() + 8232));
    EXPECT_EQ(8232u + 26, b.size());
    // The CONTINUE holds the last 4 bytes of the container header and the 26 of the anchor.
    EXPECT_EQ(30, b[8226] | (b[8227] << 8));
}

// A generic visitor sees the client records as plain atoms; the typed
// overloads reach them only through the spreadsheet's own visitors.
TEST(XlEshClientRecords, GenericVisitorsSeeAtoms)
{
    // Overriding one visit hides the inherited overloads in C++, so the using declaration is
    // needed to keep them visible.
    class Counter : public EshSemanticVisitor
    {
    public:
        using EshSemanticVisitor::visit;
        bool visit(EshAtom&) override { return ++atoms, true; }
        int atoms = 0;
    } counter;
    class Typed : public XlEshDataModelVisitor
    {
    public:
        using XlEshDataModelVisitor::visit;
        bool visit(EshAtom&) override { return ++atoms, true; }
        // Only the anchor gets a typed overload. Client data and text box are left to the
        // inherited handling, which leads back to the atom overload.
        bool visit(XlEshClientAnchor&) override { return ++anchors, true; }
        int atoms = 0;
        int anchors = 0;
    } typed;
    XlEshClientAnchor anchor;
    XlEshClientData data;
    XlEshClientTextBox textBox;
    // Each record goes through accept for both visitors, then through visitClientRecord for the
    // typed one, so the two routes can be told apart by their counts.
    for (EshAtom* a : std::initializer_list<EshAtom*>{&anchor, &data, &textBox})
    {
        a->accept(counter);
        a->accept(typed);
        typed.visitClientRecord(*a);
    }
    EXPECT_EQ(3, counter.atoms);
    // Three atoms come from accept and two more from visitClientRecord, for the client data and
    // the text box. The anchor's second visit lands in anchors instead.
    EXPECT_EQ(5, typed.atoms);
    EXPECT_EQ(1, typed.anchors);
    EXPECT_EQ(18, anchor.getDataLength());
}

} // namespace

}  // namespace xl_drawing_streams_test
