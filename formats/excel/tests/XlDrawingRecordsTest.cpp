// The drawing-layer records: OfficeArt carriers joined over their
// continuations and split again, header/footer pictures, IMDATA, OBJ with
// its sub-records, TXO with text and runs, NOTE in both layouts, COORDLIST,
// and the malformed bodies each refuses.
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace xl_drawing_records_test {

using namespace xltest;

namespace {

// Multiplying by 7, which is odd, runs through 256 different values before repeating, so a lost,
// swapped or shifted piece shows up unless it moved by a multiple of 256. For example, byte 8224
// with seed 0 is 0xE0, not the 0x00 that byte 0 has.
Bytes pattern(size_t n, unsigned seed = 0)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>((i * 7 + seed) & 0xFF);
    return b;
}

// The first record of the bytes read through the factory and the parser;
// the stream position after it goes to *end.
std::unique_ptr<XlRecord> readFirst(const Bytes& bytes, unsigned char version = 9, uint32_t* end = nullptr)
{
    // The stream lives only as long as this call, so the tests can look only at what the record
    // itself holds afterwards.
    SsrwOOVectorStream in(bytes);
    XlParserVisitor p(&in);
    XlHeader h;
    // The header comes first because the factory picks the record class from it. The version
    // matters too, as NOTE bodies read with 8 and 9 have different layouts.
    p.getHeader(h, version);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    // The body is read here, along with the records that continue it. If this throws, the
    // unique_ptr frees the half-read record and the error reaches codeOf in the calling test.
    r->accept(p);
    if (end)
        *end = in.getPos();
    return r;
}

Bytes writeOut(XlRecord& r)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    r.accept(w);
    return out.takeBytes();
}

// Splits the bytes into (id, body length) pairs.
std::vector<std::pair<unsigned, unsigned>> layout(const Bytes& b)
{
    std::vector<std::pair<unsigned, unsigned>> out;
    // Fewer than 4 trailing bytes end the walk, since they cannot hold a header. The last body
    // length is reported as declared, without checking that the bytes are there.
    for (size_t p = 0; p + 4 <= b.size();)
    {
        const unsigned id = b[p] | (b[p + 1] << 8);
        const unsigned n = b[p + 2] | (b[p + 3] << 8);
        out.emplace_back(id, n);
        p += 4 + n;
    }
    return out;
}

typedef std::vector<std::pair<unsigned, unsigned>> Layout;

// The prefix takes 4 + 4 + 4 + 2 = 14 bytes, with the flags at offset 12. A full 8224-byte record
// body therefore leaves 8210 bytes for the drawing.
Bytes hfBody(uint16_t flags, const Bytes& drawing)
{
    Bytes b;
    put32(b, 0x0866);
    put32(b, 0);
    put32(b, 0);
    put16(b, flags);
    b.insert(b.end(), drawing.begin(), drawing.end());
    return b;
}

// The range is not checked, so from + n must not pass the end of b.
Bytes slice(const Bytes& b, size_t from, size_t n)
{
    return Bytes(b.begin() + from, b.begin() + from + n);
}

TEST(XlDrawingCarriers, JoinOverContinuationsAndSplitAgain)
{
    const Bytes data = pattern(8324);
    // A group of 8224 bytes and one CONTINUE of 100.
    const Bytes group = join({record(0x00EB, slice(data, 0, 8224)), record(0x003C, slice(data, 8224, 100))});
    uint32_t end = 0;
    std::unique_ptr<XlRecord> r = readFirst(join({group, record(0x000A, {})}), 9, &end);
    XlMsoDrawingGroup& g = as<XlMsoDrawingGroup>(r);
    // An ASSERT, because the next line reads drawingLength bytes from the pointer and must not run
    // with a wrong length.
    ASSERT_EQ(8324u, g.drawingLength);
    EXPECT_EQ(data, Bytes(g.drawing, g.drawing + g.drawingLength));
    // The 4-byte record behind the group must stay unread: joining has to look at its header to
    // know that the group is over, then leave the stream in front of it.
    EXPECT_EQ(group.size(), end);
    EXPECT_EQ(group, writeOut(*r));

    // Further MSODRAWINGGROUP records and a CONTINUE in any mix join too;
    // written back they continue in CONTINUE records.
    const Bytes mixed = join({record(0x00EB, slice(data, 0, 3000)), record(0x00EB, slice(data, 3000, 3000)),
                              record(0x00EB, slice(data, 6000, 2000)), record(0x003C, slice(data, 8000, 324))});
    r = readFirst(join({mixed, record(0x000A, {})}));
    EXPECT_EQ(data, Bytes(as<XlMsoDrawingGroup>(r).drawing, as<XlMsoDrawingGroup>(r).drawing + 8324));
    // The four pieces of 3000, 3000, 2000 and 324 bytes add up to 8324, and writing fills the
    // first record to 8224 whatever sizes were read.
    EXPECT_EQ((Layout{{0x00EB, 8224}, {0x003C, 100}}), layout(writeOut(*r)));

    // A drawing is continued by CONTINUE only.
    r = readFirst(join({record(0x00EC, slice(data, 0, 10)), record(0x00EC, slice(data, 10, 10))}));
    // The second 0x00EC record counts as a drawing of its own, so only the first 10 bytes are
    // held.
    EXPECT_EQ(10u, as<XlMsoDrawing>(r).drawingLength);
}

TEST(XlDrawingCarriers, EmptyAndSkippedBodies)
{
    std::unique_ptr<XlRecord> r = readFirst(join({record(0x00EC, {}), record(0x000A, {})}));
    EXPECT_EQ(nullptr, as<XlMsoDrawing>(r).drawing);
    // With no data, writing still gives the 4-byte header with length 0 and no CONTINUE.
    EXPECT_EQ((Bytes{0xEC, 0x00, 0x00, 0x00}), writeOut(*r));

    // Skipping contents measures the record and its continuations.
    const Bytes three = join({record(0x00EC, Bytes(30, 1)), record(0x003C, Bytes(20, 2)), record(0x003C, Bytes(10, 3))});
    SsrwOOVectorStream in(join({three, record(0x000A, {})}));
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    // The record is built directly instead of by the factory, so that skipContents can be set
    // before accept reads the body.
    XlMsoDrawing d(h);
    d.skipContents = 1;
    d.accept(p);
    EXPECT_EQ(nullptr, d.drawing);
    // The header length grows to cover everything skipped: 30 + 4 + 20 + 4 + 10 = 68, which is the
    // bodies plus the two CONTINUE headers but not the record's own header.
    EXPECT_EQ(three.size() - 4, d.getHeader()->length);
    EXPECT_EQ(three.size(), in.getPos());

    // A continuation claiming more than the stream holds.
    Bytes cut = join({record(0x00EC, Bytes(8, 1)), record(0x003C, Bytes(8, 1))});
    // The last CONTINUE still declares 8 bytes but only 5 are left.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(3002, codeOf([&] { readFirst(cut); }));
}

TEST(XlDrawingCarriers, SelectionIsAlwaysRead)
{
    std::unique_ptr<XlRecord> r = readFirst(join({record(0x00ED, {1, 2, 3, 4}), record(0x000A, {})}));
    XlMsoDrawingSelection& s = as<XlMsoDrawingSelection>(r);
    EXPECT_EQ(4u, s.drawingLength);
    EXPECT_EQ(record(0x00ED, {1, 2, 3, 4}), writeOut(*r));
}

TEST(XlHeaderFooterPicture, JoinsWithoutPrefixesAndSplitsAt8210)
{
    const Bytes data = pattern(20000, 3);
    const Bytes source = join({record(0x0866, hfBody(1, slice(data, 0, 8210))),
                               record(0x0866, hfBody(6, slice(data, 8210, 8210))),
                               record(0x0866, hfBody(6, slice(data, 16420, 3580))), record(0x000A, {})});
    uint32_t end = 0;
    std::unique_ptr<XlRecord> r = readFirst(source, 9, &end);
    XlHdrFooterDrawing& hf = as<XlHdrFooterDrawing>(r);
    // The flags come from the first record. The 6 in the records that follow does not replace the
    // 1.
    EXPECT_EQ(1, hf.pictureFlags);
    ASSERT_EQ(20000u, hf.drawingLength);
    EXPECT_EQ(data, Bytes(hf.drawing, hf.drawing + 20000));
    EXPECT_EQ(source.size() - 4, end);
    const Bytes written = writeOut(*r);
    // The last record holds 20000 - 2 * 8210 = 3580 drawing bytes, and with its 14-byte prefix
    // that makes 3594.
    EXPECT_EQ((Layout{{0x0866, 8224}, {0x0866, 8224}, {0x0866, 3594}}), layout(written));
    EXPECT_EQ(Bytes(source.begin(), source.end() - 4), written);
}

TEST(XlHeaderFooterPicture, MalformedPrefixes)
{
    Bytes wrongId = hfBody(1, Bytes(4, 0));
    // The prefix repeats the record id, and this turns it into 0x0867, which no longer matches the
    // record's own 0x0866.
    wrongId[0] = 0x67;
    // The first record is good here, so the error must come from the prefix of the one that
    // continues it. Its 13 bytes are one short of the 14 needed.
    Bytes secondShort = join({record(0x0866, hfBody(1, Bytes(4, 0))), record(0x0866, Bytes(13, 0))});
    for (const Bytes& b : {record(0x0866, Bytes(13, 0)), record(0x0866, wrongId), secondShort})
        EXPECT_EQ(3002, codeOf([&] { readFirst(b); }));
}

// The declared length is independent of the data passed in, so a test can make the two disagree.
// The fields ahead of the data take 8 bytes.
Bytes imBody(uint32_t declared, const Bytes& data)
{
    Bytes b;
    put16(b, 0x0009);
    put16(b, 1);
    put32(b, declared);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(XlImData, PictureOverContinuations)
{
    // Written from memory: 8224 in the first record, the rest continued.
    XlHeader h(0x007F, 8, 9);
    XlImData im(h);
    const Bytes data = pattern(10000, 5);
    unsigned char* p = new unsigned char[10000];
    std::copy(data.begin(), data.end(), p);
    // The array was made with new[] and is not deleted in this test once it has been handed to the
    // record.
    im.setImageData(p, 10000);
    im.format = 9;
    const Bytes written = writeOut(im);
    // The 8 bytes of fields count towards the first record, so it takes 8216 picture bytes. The
    // other 1784 go into the CONTINUE.
    EXPECT_EQ((Layout{{0x007F, 8224}, {0x003C, 1784}}), layout(written));

    std::unique_ptr<XlRecord> r = readFirst(join({written, record(0x000A, {})}));
    XlImData& back = as<XlImData>(r);
    EXPECT_EQ(9, back.format);
    EXPECT_EQ(1, back.environment);
    ASSERT_EQ(10000u, back.imageLength);
    EXPECT_EQ(data, Bytes(back.image, back.image + 10000));
    EXPECT_EQ(written, writeOut(*r));

    // A CONTINUE past the declared length is not picture data.
    const Bytes source = join({record(0x007F, imBody(6, Bytes(6, 1))), record(0x003C, Bytes(4, 2))});
    uint32_t end = 0;
    r = readFirst(source, 9, &end);
    EXPECT_EQ(6u, as<XlImData>(r).imageLength);
    // Reading stops after the first record, 4 + 8 + 6 = 18 bytes, because the declared 6 bytes are
    // complete. The CONTINUE is left in the stream.
    EXPECT_EQ(18u, end);
}

TEST(XlImData, DeclaredLengthDoesNotAllocate)
{
    // 0xFFFFFFFF declared, 4 bytes there: the held length is what is held.
    std::unique_ptr<XlRecord> r = readFirst(join({record(0x00E9, imBody(0xFFFFFFFFu, {1, 2, 3, 4})), record(0x000A, {})}));
    XlImData& im = as<XlImData>(r);
    // The same class reads type 0x00E9, and the header keeps the type that was read.
    EXPECT_EQ(0x00E9, im.getHeader()->type);
    EXPECT_EQ(4u, im.imageLength);

    // Header fields only.
    SsrwOOVectorStream in(join({record(0x007F, imBody(100, Bytes(100, 1))), record(0x000A, {})}));
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    XlImData only(h);
    only.skipContents = 1;
    only.accept(p);
    EXPECT_EQ(nullptr, only.image);
    // The length is known although the bytes were not loaded, so imageLength alone does not tell
    // that image can be read.
    EXPECT_EQ(100u, only.imageLength);
    EXPECT_EQ(9, only.format);
    // The stream still passes the whole record: 4 for the header, 8 for the fields and 100 for the
    // picture.
    EXPECT_EQ(112u, in.getPos());

    // One byte less than the 8 that the fields need.
    EXPECT_EQ(3002, codeOf([] { readFirst(record(0x007F, Bytes(7, 0))); }));
}

// A negative declared size means the true size of the data. Any other value is written as given,
// which lets a test build a sub-record that claims more than it holds.
Bytes sub(unsigned ft, const Bytes& data, int declared = -1)
{
    Bytes b;
    put16(b, ft);
    put16(b, declared < 0 ? static_cast<unsigned>(data.size()) : static_cast<unsigned>(declared));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(XlObj, SubRecordsCommonObjectAndPersistLength)
{
    Bytes cmo;
    put16(cmo, 0x0019); // a note
    put16(cmo, 7);      // id
    put16(cmo, 0x4011); // locked, printable, bit 14
    cmo.resize(18, 0);
    const Bytes source = record(0x005D, join({sub(0x15, cmo), sub(0x0D, Bytes(4, 9)), sub(0, {})}));
    std::unique_ptr<XlRecord> r = readFirst(source);
    XlObjBiff8& obj = as<XlObjBiff8>(r);
    EXPECT_EQ(0x19, obj.objectType);
    EXPECT_EQ(7, obj.objectId);
    EXPECT_EQ(0x4011, obj.objectFlags);
    ASSERT_EQ(3u, obj.getSubRecordCount());
    // Each sub-record counts its 4-byte head: 22 + 8 + 4 = 34. The header of the OBJ record is not
    // included.
    EXPECT_EQ(34, obj.getPersistLength());
    EXPECT_EQ(source, writeOut(*r));

    // Forgetting the bytes leaves the lengths; destruction frees nothing.
    std::vector<unsigned char*> kept;
    // The pointers have to be collected before the release, which sets contents to null and leaves
    // this list as the only way to reach the arrays.
    for (uint32_t i = 0; i < obj.getSubRecordCount(); ++i)
        kept.push_back(obj.getSubRecord(i)->contents);
    obj.releaseSubRecords();
    EXPECT_EQ(nullptr, obj.getSubRecord(0)->contents);
    EXPECT_EQ(18u, obj.getSubRecord(0)->contentsLength);
    // This destroys the record, so obj must not be used below. Had it still owned the arrays, the
    // loop that follows would free them twice.
    r.reset();
    for (unsigned char* p : kept)
        delete[] p;

    XlObjBiff8 empty;
    EXPECT_EQ(48, empty.objectType);
    // Appending null gives 1003, while an index past the last sub-record gives 1005.
    EXPECT_EQ(1003, codeOf([&] { empty.appendSubRecord(nullptr); }));
    EXPECT_EQ(1005, codeOf([&] { empty.getSubRecord(0); }));
}

TEST(XlObj, OverrunsAndMissingEnd)
{
    // No common-object sub-record: type 48. A sub-record claiming 0x1FEE
    // bytes keeps that size, holds the 6 there, and an end is added.
    std::unique_ptr<XlRecord> r = readFirst(record(0x005D, join({sub(0x13, Bytes(6, 4), 0x1FEE)})));
    XlObjBiff8& obj = as<XlObjBiff8>(r);
    EXPECT_EQ(48, obj.objectType);
    ASSERT_EQ(2u, obj.getSubRecordCount());
    // The claimed size and the held size are kept apart. Writing needs the first to reproduce the
    // bytes and the second to know how many there are.
    EXPECT_EQ(0x1FEEu, obj.getSubRecord(0)->getHeader()->length);
    EXPECT_EQ(6u, obj.getSubRecord(0)->contentsLength);
    EXPECT_EQ(0, obj.getSubRecord(1)->recordType);
    EXPECT_EQ(record(0x005D, join({sub(0x13, Bytes(6, 4), 0x1FEE), sub(0, {})})), writeOut(*r));

    // Running out of bytes ends the list the same way; bytes after the end
    // sub-record stay with it.
    r = readFirst(record(0x005D, join({sub(0x0D, Bytes(2, 1)), Bytes{1, 2}})));
    // The two loose bytes are too few for a 4-byte sub-record head, so the count is the 0x0D one
    // plus the added end.
    EXPECT_EQ(2u, as<XlObjBiff8>(r).getSubRecordCount());
    const Bytes padded = record(0x005D, join({sub(0x0D, Bytes(2, 1)), sub(0, {}), Bytes{0, 0}}));
    r = readFirst(padded);
    EXPECT_EQ(padded, writeOut(*r));
}

// A TXO body: options, rotation, reserved, 4 bytes, count, runs size, font,
// formula size.
Bytes txoBody(uint16_t options, uint16_t count, uint16_t runsSize, uint16_t formulaSize, const Bytes& formula = {})
{
    // The fixed part comes to 18 bytes, and the formula bytes follow it directly. The sizes are
    // written as passed, whether or not they match.
    Bytes b;
    put16(b, options);
    put16(b, 0);
    put16(b, 0x1234);
    put32(b, 0);
    put16(b, count);
    put16(b, runsSize);
    put16(b, 3);
    put16(b, formulaSize);
    b.insert(b.end(), formula.begin(), formula.end());
    return b;
}

Bytes runsBody(std::initializer_list<std::pair<unsigned, unsigned>> runs)
{
    Bytes b;
    // A run takes 8 bytes: the first character it covers, its font and 4 zero bytes. Three runs
    // therefore need a runs size of 24 in the TXO body.
    for (auto& r : runs)
    {
        put16(b, r.first);
        put16(b, r.second);
        put32(b, 0);
    }
    return b;
}

TEST(XlTxo, WideTextWithRunsRoundTrips)
{
    // The leading 1 says that characters take two bytes each, so 20 characters make a 41-byte
    // body. The malformed cases below use 0 for one byte each.
    Bytes text{1};
    for (unsigned i = 0; i < 20; ++i)
        put16(text, 0x0410 + i);
    const Bytes source = join({record(0x01B6, txoBody(0x0208 | 0x0010, 20, 24, 0)), record(0x003C, text),
                               record(0x003C, runsBody({{0, 1}, {5, 2}, {20, 0}}))});
    uint32_t end = 0;
    std::unique_ptr<XlRecord> r = readFirst(join({source, record(0x000A, {})}), 9, &end);
    XlTxo& t = as<XlTxo>(r);
    ASSERT_NE(nullptr, t.text);
    EXPECT_EQ(20u, t.text->getCharCount());
    EXPECT_EQ(3u, t.text->getRunCount());
    // The options word is 0x0218: bits 1 to 3 hold 4, bits 4 to 6 hold 1 and bit 9 is the lock.
    // The alignments are renumbered in memory, and writing must map them back to give the same
    // bytes.
    EXPECT_EQ(5, t.horizontalAlignment); // 4 in the file
    EXPECT_EQ(0, t.verticalAlignment);   // 1 in the file
    EXPECT_EQ(1, t.lockText);
    EXPECT_EQ(0x1234, t.reserved);
    EXPECT_EQ(3, t.emptyTextFont);
    EXPECT_EQ(source.size(), end);
    EXPECT_EQ(source, writeOut(*r));
}

TEST(XlTxo, LongTextAndManyRunsSplitAndReadBack)
{
    XlTxo t;
    std::unique_ptr<XlString> s(new XlString());
    unsigned char* chars = new unsigned char[10000];
    std::fill(chars, chars + 10000, 'a');
    s->takeString(chars, 10000, 10000, CharacterEncoding_compressedUTF16);
    // Run starts go up to 1500 * 6 = 9000, which stays inside the 10000 characters. The 1501 runs
    // take 12008 bytes, more than one record can hold.
    for (unsigned i = 0; i <= 1500; ++i)
        s->appendRun(static_cast<unsigned short>(i * 6), 1);
    t.setText(s.release());
    const Bytes written = writeOut(t);
    // Each text CONTINUE opens with its own width byte, so they carry 8223 and 1777 characters.
    // The runs split as 8224 + 3784, and since 8224 is 1028 * 8 no run is cut in two.
    EXPECT_EQ((Layout{{0x01B6, 18}, {0x003C, 8224}, {0x003C, 1778}, {0x003C, 8224}, {0x003C, 3784}}),
              layout(written));
    // Runs over two CONTINUE records read back.
    std::unique_ptr<XlRecord> r = readFirst(join({written, record(0x000A, {})}));
    EXPECT_EQ(10000u, as<XlTxo>(r).text->getCharCount());
    EXPECT_EQ(1501u, as<XlTxo>(r).text->getRunCount());
    EXPECT_EQ(written, writeOut(*r));
}

TEST(XlTxo, FormulaAndMalformedBodies)
{
    const Bytes formula{5, 0, 0, 0, 0x24, 1, 0};
    const Bytes ok = record(0x01B6, txoBody(0, 0, 0, 7, formula));
    std::unique_ptr<XlRecord> r = readFirst(ok);
    EXPECT_EQ(7, as<XlTxo>(r).formulaLength);
    // A character count of 0 means no text object at all, and no CONTINUE is expected after the
    // record.
    EXPECT_EQ(nullptr, as<XlTxo>(r).text);
    EXPECT_EQ(ok, writeOut(*r));

    const Bytes text = join({Bytes{0}, Bytes(3, 'x')});
    // The last three cases concern the runs: a runs size of 8, which is a single run, is refused
    // even though its CONTINUE holds just that, then 16 declared with 8 there, then no CONTINUE
    // for them.
    const Bytes cases[] = {
        record(0x01B6, txoBody(0, 0, 0, 6, formula)), // formula size mismatch
        record(0x01B6, Bytes(17, 0)),                 // short fixed part
        join({record(0x01B6, txoBody(0, 3, 16, 0)), record(0x000A, {})}), // text not in a CONTINUE
        join({record(0x01B6, txoBody(0, 3, 8, 0)), record(0x003C, text), record(0x003C, runsBody({{3, 0}}))}),
        join({record(0x01B6, txoBody(0, 3, 16, 0)), record(0x003C, text), record(0x003C, runsBody({{0, 0}}))}),
        join({record(0x01B6, txoBody(0, 3, 16, 0)), record(0x003C, text), record(0x000A, {})}),
    };
    for (const Bytes& b : cases)
        EXPECT_EQ(3002, codeOf([&] { readFirst(b); }));
}

// Row, column, flags, object id and author length come first, then a zero byte for one-byte
// characters. The flags value 2 is what the test sees as shown being 1.
Bytes noteBody(const Bytes& author, bool pad)
{
    Bytes b;
    put16(b, 4);
    put16(b, 2);
    put16(b, 2);
    put16(b, 9);
    put16(b, static_cast<unsigned>(author.size()));
    b.push_back(0);
    b.insert(b.end(), author.begin(), author.end());
    if (pad)
        b.push_back(0);
    return b;
}

TEST(XlNote, Biff8AuthorPaddingAndPersistLength)
{
    const Bytes author{'A', 'l', 'i', 'c', 'e'};
    for (bool pad : {false, true})
    {
        const Bytes source = record(0x001C, noteBody(author, pad));
        std::unique_ptr<XlRecord> r = readFirst(source);
        XlNote& n = as<XlNote>(r);
        EXPECT_EQ(4, n.row);
        EXPECT_EQ(2, n.column);
        EXPECT_EQ(1, n.shown);
        EXPECT_EQ(9, n.objectId);
        ASSERT_NE(nullptr, n.author);
        EXPECT_EQ(5u, n.author->getCharCount());
        // The sum is 4 * 2 + 2 + 1 + 5 = 16 with or without the pad byte. The pad is still
        // remembered, as the next check wants the same bytes back.
        EXPECT_EQ(16, n.getPersistLength());
        EXPECT_EQ(source, writeOut(*r));
    }
    XlHeader h(0x001C, 10, 9);
    XlNote bare(h);
    // Without an author, only the four 16-bit fields and the author length count, not the width
    // byte.
    EXPECT_EQ(10, bare.getPersistLength());
}

TEST(XlNote, OlderLayoutHoldsTheText)
{
    Bytes first;
    put16(first, 1);
    put16(first, 3);
    // The first record gives the length of the whole text, 7, though it carries only 3 characters.
    // The record that continues it has 0xFFFF in place of the row and gives its own length, 4.
    put16(first, 7);
    first.insert(first.end(), {'H', 'e', 'l'});
    Bytes more;
    put16(more, 0xFFFF);
    put16(more, 0);
    put16(more, 4);
    more.insert(more.end(), {'l', 'o', ' ', 'w'});
    const Bytes source = join({record(0x001C, first), record(0x001C, more), record(0x000A, {})});
    uint32_t end = 0;
    std::unique_ptr<XlRecord> r = readFirst(source, 8, &end);
    XlNote& n = as<XlNote>(r);
    EXPECT_EQ(1, n.shown);
    EXPECT_EQ(0, n.objectId);
    EXPECT_EQ(nullptr, n.author);
    ASSERT_NE(nullptr, n.comment);
    // The length 7 is passed explicitly, so the check does not depend on a terminating zero in the
    // buffer.
    EXPECT_EQ("Hello w", std::string(reinterpret_cast<char*>(n.comment->text.m_pBuffer), 7));
    EXPECT_EQ(source.size() - 4, end);
}

TEST(XlCoordList, VerticesRoundTrip)
{
    const Bytes source = record(0x00A9, {1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 0xFF, 0, 0});
    std::unique_ptr<XlRecord> r = readFirst(source);
    XlCoordList& c = as<XlCoordList>(r);
    ASSERT_EQ(3u, c.getVertexCount());
    EXPECT_EQ(3, c.getVertex(1)->x);
    // The coordinate compares as 65535 and not as -1, so it is held unsigned.
    EXPECT_EQ(0xFFFF, c.getVertex(2)->x);
    EXPECT_EQ(source, writeOut(*r));
    EXPECT_EQ(1003, codeOf([&] { c.appendVertex(nullptr); }));
    EXPECT_EQ(1005, codeOf([&] { c.getVertex(3); }));
}

TEST(XlGraphicsInfo, ClearKeepsTheReservedWord)
{
    XlGraphicsInfo g;
    g.objectType = 5;
    g.pictureEnvironment = 2;
    g.textReserved = 0x55;
    g.appendStateElement(new XlGraphicsInfo::XlObjData());
    g.takeText(new XlString());
    // Clearing has to drop the state element and the text and restore the defaults 48 and 1, while
    // the reserved word stays as set.
    g.clear();
    EXPECT_EQ(48, g.objectType);
    EXPECT_EQ(1, g.pictureEnvironment);
    EXPECT_EQ(0x55, g.textReserved);
    EXPECT_EQ(0u, g.getStateElementCount());
    EXPECT_EQ(nullptr, g.text);
    EXPECT_EQ(1003, codeOf([&] { g.appendStateElement(nullptr); }));
    EXPECT_EQ(1005, codeOf([&] { g.getStateElement(0); }));

    XlSheetBackgroundInfo b;
    b.pictureOffset = 4;
    b.environment = 2;
    b.clear();
    EXPECT_EQ(0, b.pictureOffset);
    EXPECT_EQ(1, b.environment);
}

} // namespace

}  // namespace xl_drawing_records_test
