// Record framing of the parser and writer visitors: headers and their two
// wrappers, record boundaries, CONTINUE joining and splitting, length
// patching, deciphering marks, and bad input.
#include "formats/excel/XlBof.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace xl_framing_test {

using namespace xltest;

namespace {

// Reads the next record of the stream through the factory and the parser.
std::unique_ptr<XlRecord> readNext(XlParserVisitor& p, unsigned char version = 9)
{
    XlHeader h;
    p.getHeader(h, version);
    // Type 0 stands for the end of the data, so callers can loop until they get null.
    if (h.type == 0)
        return nullptr;
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    // Reading the body also moves the stream to the next header, which lets the next call start
    // straight away.
    r->accept(p);
    return r;
}

TEST(XlFraming, GenericRecordRoundTripsUnderItsId)
{
    const Bytes source = join({record(0x1234, {1, 2, 3}), record(0x000A, {})});
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    // Without this the parser passes over the bodies of generic records, and there would be no
    // contents to write back.
    p.setSkipGenericContents(false);
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    while (std::unique_ptr<XlRecord> r = readNext(p))
        EXPECT_TRUE(r->accept(w));
    EXPECT_EQ(source, out.bytes());
}

TEST(XlFraming, SkippedBodiesStillLandOnTheNextHeader)
{
    // With the generic switch on, nothing of the body is read.
    SsrwOOVectorStream in(join({record(0x0999, Bytes(40, 7)), record(0x000A, {})}));
    XlParserVisitor p(&in);
    std::unique_ptr<XlRecord> g = readNext(p);
    EXPECT_EQ(nullptr, static_cast<XlGenericRecord&>(*g).contents);
    // The 4 header bytes and the 40 body bytes are behind the stream although no contents were
    // kept.
    EXPECT_EQ(44u, in.getPos());
    XlHeader h;
    p.getHeader(h, 9);
    EXPECT_EQ(0x000A, h.type);
}

TEST(XlFraming, TypeZeroAndTheEndOfTheStreamEndTheData)
{
    SsrwOOVectorStream in(join({record(0x0000, {1, 2}), record(0x000A, {})}));
    XlParserVisitor p(&in);
    // The header starts with values of its own to show what the end of the data changes: type and
    // length become 0, while version stays 7 although 9 was passed.
    XlHeader h(0x55, 99, 7);
    p.getHeader(h, 9);
    EXPECT_EQ(0, h.type);
    EXPECT_EQ(0u, h.length);
    EXPECT_EQ(7, h.version);
    SsrwOOVectorStream empty;
    XlParserVisitor q(&empty);
    q.getHeader(h, 9);
    EXPECT_EQ(0, h.type);
}

TEST(XlFraming, FrtWrapperPresentsItsInnerRecord)
{
    Bytes inner = record(0x0867, {9, 8, 7});
    // The wrapper's body begins with 4 bytes, its own id 0x0851 and a zero word, before the inner
    // record's header.
    Bytes body = {0x51, 0x08, 0, 0};
    body.insert(body.end(), inner.begin(), inner.end());
    body.push_back(0xEE); // trailing byte of the wrapper
    SsrwOOVectorStream in(join({record(0x0851, body), record(0x000A, {})}));
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    EXPECT_EQ(0x0867, h.type);
    EXPECT_EQ(3u, h.length);
    // The inner data starts after the outer header, the 4-byte prefix and the inner header, 4
    // bytes each.
    EXPECT_EQ(12, p.getRecordDataOffset());
    EXPECT_EQ(12u, in.getPos());
    XlGenericRecord g(h);
    g.accept(p);
    // The end is that of the outer record, 4 + 12 = 16. Going by the inner length of 3 would stop
    // at 15, on the trailing byte.
    EXPECT_EQ(4u + body.size(), in.getPos());
}

TEST(XlFraming, StartObjectKeepsItsWords)
{
    Bytes body;
    put32(body, 0x08540000);
    put32(body, 0x11112222);
    put32(body, 0x33334444);
    SsrwOOVectorStream in(record(0x0854, body));
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    EXPECT_EQ(0x0854, h.type);
    // The stream stands at the start of the body, yet the kind and instance words are already
    // known, so a later read of the body still sees all of it.
    EXPECT_EQ(4u, in.getPos());
    EXPECT_EQ(0x11112222u, p.getStartObjectKind());
    EXPECT_EQ(0x33334444u, p.getStartObjectInstance());
}

TEST(XlFraming, JoiningContinuationsCoversTheirHeaders)
{
    const Bytes source = join({record(0x00EB, {1, 2}), record(0x003C, {3}), record(0x003C, {4, 5}),
                               record(0x003C, {6}), record(0x000A, {})});
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    p.beginRead();
    // The length goes in as the first record's 2 bytes and comes out as the joined 6.
    unsigned long length = h.length;
    std::unique_ptr<unsigned char[]> joined;
    const long next = p.getDataAndContinues(length, joined);
    EXPECT_EQ(6ul, length);
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6}), Bytes(joined.get(), joined.get() + 6));
    // The result is the offset of the first header that is not a CONTINUE, 26 - 4 = 22 here.
    EXPECT_EQ(static_cast<long>(source.size() - 4), next);
    XlGenericRecord g(h);
    // endRead goes by the header's length, so the length must span the CONTINUE headers too: 22 -
    // 4 = 18, which is 6 data bytes and three headers. With the joined length of 6 the next header
    // would be looked for at offset 10, inside the continuations.
    g.getHeader()->length = static_cast<uint32_t>(next - p.getBodyStart());
    p.endRead(g);
    p.getHeader(h, 9);
    EXPECT_EQ(0x000A, h.type);
}

TEST(XlFraming, NextUniqueHeaderSkipsRecordsOfOneType)
{
    SsrwOOVectorStream in(join({record(0x0208, {1}), record(0x0208, {2}), record(0x0203, {3})}));
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    // The search has to begin at a header, so the first record's body is passed before it.
    p.seekNextRecord();
    p.getNextUniqueHeader(h);
    EXPECT_EQ(0x0203, h.type);
    // The stream is left at the start of the header found, two records of 5 bytes in, unlike
    // getHeader, which leaves it after the header.
    EXPECT_EQ(10u, in.getPos());
    SsrwOOVectorStream tail(join({record(0x0208, {1}), record(0x0208, {2})}));
    XlParserVisitor q(&tail);
    q.getHeader(h, 9);
    q.seekNextRecord();
    // Running out of records before another type turns up is an error, not an end of data.
    EXPECT_EQ(3002, codeOf([&] { q.getNextUniqueHeader(h); }));
}

TEST(XlFraming, WriterSplitsAtTheRecordLimitAndPatchesLengths)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlGenericRecord full(0x0999, 0, 9);
    full.takeContents(new unsigned char[8224](), 8224);
    // The full limit of 8224 bytes fits into one record, so the output is that plus one header and
    // no CONTINUE.
    w.visit(full);
    EXPECT_EQ(8228u, out.bytes().size());

    // 8225 bytes: 8224 in the record, 1 in a CONTINUE.
    SsrwOOVectorStream split;
    XlWriterVisitor s(&split);
    Bytes data(8225, 0x5A);
    // The header declares the first piece only. The rest gets a header of its own from
    // writeDataAndContinues.
    XlHeader h(0x00EB, 8224, 9);
    s.visit(h, 9);
    s.writeDataAndContinues(data.data(), data.size(), 8224);
    ASSERT_EQ(8225u + 8u, split.bytes().size());
    // 8224 is 0x2020, so the low length byte is 0x20. The CONTINUE header starts at 4 + 8224 =
    // 8228, and its length is two bytes further on.
    EXPECT_EQ(0x20, split.bytes()[2]);
    EXPECT_EQ(0x3C, split.bytes()[8228]);
    EXPECT_EQ(1, split.bytes()[8230]);

    // A body 2 bytes longer than declared gets its real length.
    SsrwOOVectorStream patched;
    XlWriterVisitor p(&patched);
    XlEof eof;
    // The record declares 4 bytes, but 6 are written between beginWrite and endWrite.
    eof.getHeader()->length = 4;
    p.beginWrite(eof);
    patched.writeLEdword(1);
    patched.writeLEword(2);
    p.endWrite();
    EXPECT_EQ(6, patched.bytes()[2]);
    // Patching goes back to the header, and the stream must then return to the end, or the next
    // record would overwrite this one.
    EXPECT_EQ(10u, patched.getPos());
}

TEST(XlFraming, TypeZeroIsNeverWritten)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlHeader h(0, 0, 9);
    // A reader takes type 0 as the end of the data, so such a header would hide whatever follows
    // it. Both ways of writing one end with code 15.
    EXPECT_EQ(15, codeOf([&] { w.visit(h, 9); }));
    XlGenericRecord g(0, 0, 9);
    EXPECT_EQ(15, codeOf([&] { w.visit(g); }));
}

TEST(XlFraming, BofWriterMasksTheFlagsAndSetsItsLength)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlBof bof;
    bof.historyFlags = 0xFFFFFFFF;
    w.visit(bof);
    EXPECT_EQ(16u, bof.getHeader()->length);
    EXPECT_EQ(9, bof.getHeader()->version);
    SsrwOOVectorStream in(out.bytes());
    XlParserVisitor p(&in);
    std::unique_ptr<XlRecord> r = readNext(p, 0);
    XlBof& back = dynamic_cast<XlBof&>(*r);
    // Of the 32 bits set, bits 0 to 6 and bit 8 reach the stream, which is 0x17F.
    EXPECT_EQ(0x17Fu, back.historyFlags);
    EXPECT_EQ(0x0206u, back.lowestVersion);
    EXPECT_EQ(7902, back.build);
    EXPECT_EQ(1997, back.year);

    // A short BOF reads its absent fields as 0.
    SsrwOOVectorStream shortBof(record(0x0809, {0x00, 0x05, 0x10}));
    XlParserVisitor q(&shortBof);
    r = readNext(q, 0);
    XlBof& b = dynamic_cast<XlBof&>(*r);
    EXPECT_EQ(0, b.getHeader()->version);
    EXPECT_EQ(0x0500, b.biffVersion);
    EXPECT_EQ(0u, b.substreamType);
    EXPECT_EQ(7u, shortBof.getPos()); // the next header, whatever was read
}

TEST(XlFraming, RangesAndSectionsInBothForms)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlRef wide;
    // The flag selects the short form, with two row words and two column bytes, 6 bytes instead of
    // 8.
    XlRef narrow(true);
    narrow.firstRow = -1; // row 65535
    narrow.lastRow = 4;
    narrow.firstColumn = 3;
    narrow.lastColumn = 255;
    w.visit(wide);
    w.visit(narrow);
    XlSec sec;
    sec.alias = 0x01020304;
    w.visit(sec);
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 3, 0xFF}),
              Bytes(out.bytes().begin(), out.bytes().begin() + 14));
    ASSERT_EQ(14u + 36u, out.bytes().size());

    // Neither form is marked in the bytes, so the reader must create the same forms in the same
    // order as the writer.
    SsrwOOVectorStream in(out.bytes());
    XlParserVisitor p(&in);
    XlRef a;
    XlRef b(true);
    XlSec s2;
    p.visit(a);
    p.visit(b);
    p.visit(s2);
    EXPECT_EQ(-1, a.lastColumn);
    EXPECT_EQ(65535, static_cast<uint16_t>(b.firstRow));
    EXPECT_EQ(3, b.firstColumn);
    // The column byte 0xFF is read as unsigned. Taken as signed it would turn into -1, the value
    // of an unset range.
    EXPECT_EQ(255, b.lastColumn);
    EXPECT_EQ(0x01020304, s2.alias);
    EXPECT_EQ(-1, s2.nextSection);
    SsrwOOVectorStream again;
    XlWriterVisitor w2(&again);
    w2.visit(s2);
    EXPECT_EQ(Bytes(out.bytes().begin() + 14, out.bytes().end()), again.bytes());
}

TEST(XlFraming, MalformedStreamsEndWithTheirCode)
{
    Bytes frt = {0x51, 0x08, 0, 0};
    const Bytes inner = record(0x0867, Bytes(20, 1));
    // Ten bytes of the inner record remain: its header, which declares 20 bytes, and 6 bytes of
    // data.
    frt.insert(frt.end(), inner.begin(), inner.begin() + 10); // inner length past the wrapper
    struct Case
    {
        const char* what;
        Bytes stream;
        int code;
    } cases[] = {
        {"header cut short", join({record(0x000A, {}), Bytes{0x09, 0x08}}), 3002},
        {"length past the end", join({record(0x0809, Bytes(16, 0)), Bytes{0x0A, 0, 0x10, 0}}), 3002},
        {"FRTWRAPPER inner length too long", record(0x0851, frt), 3002},
        {"FRTWRAPPER shorter than its header", record(0x0851, {1, 2, 3}), 3002},
    };
    for (const Case& c : cases)
    {
        SsrwOOVectorStream in(c.stream);
        // The walk reports an error through its result instead of throwing it. The callback does
        // nothing because only the way the walk ends matters here.
        const XlWalkResult r = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
        EXPECT_EQ(XlWalkResult::kDamaged, r.status) << c.what;
        EXPECT_EQ(c.code, r.code) << c.what;
    }
}

} // namespace

}  // namespace xl_framing_test
