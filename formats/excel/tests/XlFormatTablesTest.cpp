// Palette and colour table, fonts, number formats, cell formats, styles,
// the shared string records and the string extractor.
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringExtractor.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace xl_format_tables_test {

using namespace xltest;

namespace {

// Checks the workbook tables in memory, then the same data as record bytes. Tables are filled by
// setDefault or append and asked by index, and failures are compared by number through codeOf.
// Records are serialised with written and, for some, parsed back. For the string extractor,
// sstStream builds a small globals stream and notes where each string starts, readTable parses it
// into an XlSst and an XlExtSst, and only then can setStringExtractor and getString be called on
// that same stream. Strings made by narrow are heap objects handed on to their new holder.
XlString* narrow(const std::string& t)
{
    XlString* s = new XlString();
    s->setString(t.c_str());
    return s;
}

TEST(XlColorTableTest, DefaultsAndLookups)
{
    XlObjectFactory factory;
    std::unique_ptr<XlColorTable> t(static_cast<XlColorTable*>(factory.createObject(kXlColorTable)));
    EXPECT_EQ(0, t->getSize());
    // A low index is answered although the table still reports a size of 0, so lookups must not be
    // refused on the size alone.
    EXPECT_EQ(0x0000FFu, t->getColor(2));
    // A null array does not empty the table: it loads the default set, and the size becomes 64.
    t->setColors(nullptr, 0);
    EXPECT_EQ(64, t->getSize());
    struct Case
    {
        int16_t index;
        uint32_t color;
    } cases[] = {{8, 0x000000},     {10, 0x0000FF},      {47, 0x99CCFF},         {63, 0x333333},
                 {64, 0xFFFFFFFF},  {0x7FFF, 0xFFFFFFFF}, {-32768, 0xFFFFFFFF}, {-1, 0xFFFFFFFF}};
    // Valid entries end at 63. Index 64, 0x7FFF and the negative values all give 0xFFFFFFFF, so a
    // lookup has to check both ends of the range before it reads an entry.
    for (const Case& c : cases)
        EXPECT_EQ(c.color, t->getColor(c.index)) << c.index;
    EXPECT_EQ(255, t->getRed(0x7FFF));
    // The version chooses which default set setDefault loads, and it takes effect at that call.
    // Index 47 was 0x99CCFF before and is 0xE3E3E3 under version 8.
    t->version = 8;
    t->setDefault();
    EXPECT_EQ(0xE3E3E3u, t->getColor(47));
    t->version = 5;
    t->setDefault();
    // The version 5 set has 24 entries, which makes 24 the first index past its end.
    EXPECT_EQ(24, t->getSize());
    EXPECT_EQ(0xFFFFFFFFu, t->getColor(24));

    // A PALETTE record that lends its colours keeps owning nothing.
    int32_t* colors = new int32_t[2]{0x010203, 0x040506};
    {
        // The inner scope destroys the palette before the array is used again. If its destructor
        // freed the colours, the setColors call below would read released memory.
        XlPalette p;
        p.setColors(colors, 2);
    }
    t->setColors(colors, 2);
    // Custom colours start at index 8, so 9 is the second of the two. Index 10 had a default
    // colour before and now has none: the new set replaces the old one whole and is not laid over
    // it.
    EXPECT_EQ(0x040506u, t->getColor(9));
    EXPECT_EQ(0xFFFFFFFFu, t->getColor(10));
}

TEST(XlFontTableTest, IndexFourAndCopies)
{
    XlFont plain;
    EXPECT_EQ(16, plain.getPersistLength());
    plain.setName(narrow("Arial"));
    // The name adds one byte for each narrow character: 16 for a font without a name, plus 5 for
    // "Arial".
    EXPECT_EQ(21, plain.getPersistLength());

    XlFontTable t;
    EXPECT_EQ(1004, codeOf([&] { t.append(nullptr); }));
    t.setDefault();
    EXPECT_EQ(4ul, t.size());
    // Index 4 has no font of its own and answers with the object at index 3, although the table
    // counts only four fonts at this point.
    EXPECT_EQ(t.at(3), t.at(4));
    EXPECT_EQ("Arial", textOf(*t.getName(2)));
    EXPECT_EQ(200, t.getHeight(0));
    XlFont* bold = new XlFont();
    bold->weight = 401;
    t.append(bold);
    // One append takes the size from 4 to 6, because index 4 is now counted as a slot without a
    // font. The new font is therefore reached at 5, and a loop up to size() passes over one index
    // that is not stored.
    EXPECT_EQ(6ul, t.size());
    EXPECT_EQ(bold, t.at(5));
    EXPECT_TRUE(t.isBold(5));
    // The table holds the appended pointer itself, so a change made through bold shows at once.
    // The limit lies between the two weights: 401 is bold, 400 is not.
    bold->weight = 400;
    EXPECT_FALSE(t.isBold(5));
    EXPECT_EQ(1005, codeOf([&] { t.at(6); }));
    EXPECT_EQ(1005, codeOf([&] { t.getColor(70000); }));
    // With two more fonts the table reports 8 for 7 stored fonts. A copy that appended one font
    // per index would count index 4 twice and end up larger than its source.
    for (int i = 0; i < 2; ++i)
        t.append(new XlFont());
    XlFontTable copy;
    copy = t;
    ASSERT_EQ(t.size(), copy.size());
    for (unsigned long i = 0; i < t.size(); ++i)
        EXPECT_EQ(t.getHeight(i), copy.getHeight(i)) << i;
    // Assignment clones the fonts. Shared pointers would leave two tables holding the same
    // objects.
    EXPECT_NE(t.at(0), copy.at(0));

    // The attribute word and the name on the way out: bold from the weight,
    // underline from the style, at most 255 characters of name.
    XlFont f;
    f.weight = 700;
    f.underlineStyle = 2;
    f.setName(narrow(std::string(300, 'n')));
    const Bytes b = written(f);
    // Offset 6 is the 4-byte record header plus 2 bytes of body. The value 0x05 is 0x01 for bold
    // and 0x04 for underline, both worked out while writing, since the test sets only the weight
    // and the underline style.
    EXPECT_EQ(0x05, b[6]);
    EXPECT_EQ(255, b[4 + 14]);
    EXPECT_EQ(4u + 14u + 2u + 255u, b.size()); // fixed part, count, flags, 255 characters
}

TEST(XlFormatTableTest, BuiltInsAndRecords)
{
    XlContentFormatTable t;
    EXPECT_EQ("m/d/yy", textOf(*t.getFormat(14)));
    EXPECT_EQ("d-mmm-yy", textOf(*t.getFormat(15)));
    EXPECT_EQ("mm:ss.0", textOf(*t.getFormat(47)));
    EXPECT_EQ("##0.0E+0", textOf(*t.getFormat(48)));
    // Built-in ids have gaps: 23, 30, 36 and 50 lie near valid ones and are refused with 8003. So
    // is 164 as long as no record with that id has been appended.
    for (long id : {23L, 30L, 36L, 50L, -1L, 164L})
        EXPECT_EQ(8003, codeOf([&] { t.getFormat(id); })) << id;
    t.setDefault();
    // getFormatId takes a position in the table, not an id. These are the default records in
    // stored order, and 8 is the first position past them.
    const int16_t ids[] = {5, 6, 7, 8, 42, 41, 44, 43};
    for (unsigned long i = 0; i < 8; ++i)
        EXPECT_EQ(ids[i], t.getFormatId(i));
    EXPECT_EQ(1005, codeOf([&] { t.getFormatId(8); }));
    // Ids need not ascend: 41 stands after 42 and is still found.
    EXPECT_EQ(5, t.getIndex(41));
    XlFormat* custom = new XlFormat();
    custom->id = 164;
    custom->setString(narrow("0.0"));
    // Five fixed bytes (id, character count, flags) and three characters make 8.
    EXPECT_EQ(8, custom->getPersistLength());
    t.append(custom);
    EXPECT_EQ(8, t.getIndex(164));
    EXPECT_EQ("0.0", textOf(*t.getFormat(164)));
    XlFormat* bare = new XlFormat();
    bare->id = 165;
    t.append(bare);
    // The id is found, but the record has no string, which is failure 1003 and not the 8003 of an
    // unknown id. Such a record can still be written, with a count of 0.
    EXPECT_EQ(1003, codeOf([&] { t.getFormat(165); }));
    EXPECT_EQ(Bytes({0x1E, 0x04, 5, 0, 0xA5, 0, 0, 0, 0}), written(*bare));
}

TEST(XlCellFormatTableTest, DefaultsAndMasking)
{
    XlCellFormatTable t;
    t.setDefault();
    ASSERT_EQ(21u, t.size());
    // Entry 15 is a cell format whose parent is style format 0. Entry 0 is itself a style format
    // and carries 0x0FFF, the value that stands for no parent.
    EXPECT_EQ(0, t.getParentCellFormat(15));
    EXPECT_EQ(0x0FFF, t.getParentCellFormat(0));
    EXPECT_EQ(9, t.getContentFormat(20));
    for (unsigned long i = 0; i < 21; ++i)
    {
        EXPECT_EQ(2, t.getVerticalAlignment(i));
        EXPECT_EQ(64, t.getColorForeground(i));
        EXPECT_EQ(65, t.getColorBackground(i));
    }
    EXPECT_EQ(1005, codeOf([&] { t.getFont(21); }));
    EXPECT_EQ(1004, codeOf([&] { t.append(nullptr); }));
    XlHeader h(0x00E0, 20, 9);
    XlXf read(h);
    EXPECT_EQ(0, read.parent);
    read.indent = 17;
    const Bytes b = written(read);
    // The indent has four bits, and the shrink flag is the bit just above them. 17 is binary
    // 10001, so without a mask its top bit would switch shrink on; masked, it leaves 1.
    EXPECT_EQ(0x01, b[4 + 8] & 0x1F); // indent 1, shrink clear
    // A BIFF8 XF reads back as written.
    XlXf full;
    full.rotation = 90;
    full.fillPattern = 17;
    full.diagonalStyle = 3;
    full.topColor = 12;
    full.pivotButton = 1;
    const Bytes x = written(full);
    SsrwOOVectorStream in(x);
    XlParserVisitor p(&in);
    XlHeader hh;
    p.getHeader(hh, 9);
    XlXf back(hh);
    back.accept(p);
    // Comparing the bytes of a second write covers every field that is written, not just the five
    // set above.
    EXPECT_EQ(x, written(back));
    SsrwOOVectorStream old(record(0x00E0, Bytes(16, 0)));
    XlParserVisitor q(&old);
    q.getHeader(hh, 7);
    XlXf tooOld(hh);
    // The version passed to getHeader travels with the header into the XF. A 16-byte body read as
    // version 7 is refused with 8003 and is not read as if it had the newer layout.
    EXPECT_EQ(8003, codeOf([&] { tooOld.accept(q); }));
}

// An XF's extension: a full colour and a gradient come back from the body
// written; damaged bodies end the list at the damage, keeping what came
// before it.
TEST(XlXfExtTest, BodiesAndDamage)
{
    XlXfExt ext;
    ext.xf = 23;
    ext.others.emplace_back(4, std::vector<uint8_t>(16, 0x11));
    ext.hasGradient = true;
    ext.gradient.type = 1;
    ext.gradient.left = ext.gradient.right = 0.5;
    ext.gradient.stops = {{2, 0xFF0000FFu, 0, 0}, {3, 4, 1, -0.25}};
    const std::vector<uint8_t> body = ext.Body();
    // The sum is a 20-byte header, the colour property (4 bytes of its own header and 16 of data),
    // then the gradient: 4 bytes of header, 48 fixed and 22 for each of two stops, 136 in all.
    ASSERT_EQ(20u + 20 + 4 + 48 + 2 * 22, body.size());
    // The body repeats its record type, 0x087D, low byte first.
    EXPECT_EQ(0x7D, body[0]);
    EXPECT_EQ(0x08, body[1]);
    XlXfExt back;
    ASSERT_TRUE(XlXfExt::Parse(body.data(), body.size(), back));
    EXPECT_EQ(23, back.xf);
    ASSERT_EQ(1u, back.others.size());
    EXPECT_EQ(ext.others[0], back.others[0]);
    ASSERT_TRUE(back.hasGradient);
    EXPECT_EQ(1u, back.gradient.type);
    EXPECT_EQ(0.5, back.gradient.right);
    ASSERT_EQ(2u, back.gradient.stops.size());
    EXPECT_EQ(0xFF0000FFu, back.gradient.stops[0].colorValue);
    EXPECT_EQ(3, back.gradient.stops[1].colorType);
    EXPECT_EQ(-0.25, back.gradient.stops[1].tint);
    EXPECT_EQ(body, back.Body());

    // The colour property is at 20, the gradient's at 40, its stop count at
    // 40 + 4 + 44.
    struct Case
    {
        const char* what;
        size_t length;      // of the body kept
        size_t patchAt;     // 0: none
        uint32_t patch;     // a 16-bit value there (32-bit at the count)
        size_t others;      // properties kept
        bool gradient;
    };
    // A property starts with a 2-byte type and a 2-byte size that includes these four bytes, so
    // sizes lie at 22 and 42. Patching 22 to 3 spoils the first property and nothing is kept;
    // patching 42 spoils only the gradient, and the colour before it survives. A count of 1000
    // stops would need 22000 bytes where 44 are left.
    const Case cases[] = {
        {"shorter than its header", 19, 0, 0, 0, false},
        {"cut inside the gradient", body.size() - 1, 0, 0, 1, false},
        {"a property under its own header's size", body.size(), 22, 3, 0, false},
        {"a property past the body", body.size(), 42, 0xFFFF, 1, false},
        {"more stops than its bytes", body.size(), 88, 1000, 1, false},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged(body.begin(), body.begin() + static_cast<long>(c.length));
        // The stop count is a 32-bit field and needs all four bytes replaced; the size fields take
        // two.
        if (c.patchAt == 88)
            for (int k = 0; k < 4; ++k)
                damaged[c.patchAt + k] = static_cast<uint8_t>(c.patch >> (8 * k));
        else if (c.patchAt)
        {
            damaged[c.patchAt] = static_cast<uint8_t>(c.patch);
            damaged[c.patchAt + 1] = static_cast<uint8_t>(c.patch >> 8);
        }
        XlXfExt read;
        // A false result does not mean an empty one: the properties parsed before the damage stay
        // in read, and the gradient is never left half filled.
        EXPECT_FALSE(XlXfExt::Parse(damaged.data(), damaged.size(), read)) << c.what;
        EXPECT_EQ(c.others, read.others.size()) << c.what;
        EXPECT_EQ(c.gradient, read.hasGradient) << c.what;
    }
    // The checksum record: its type, then the XFs' count.
    const std::vector<uint8_t> crc = XlXfExt::ChecksumBody({std::vector<uint8_t>(20, 0), std::vector<uint8_t>(20, 1)});
    ASSERT_EQ(20u, crc.size());
    EXPECT_EQ(0x7C, crc[0]);
    // The count is the number of XF bodies passed in, here two, stored at offset 14.
    EXPECT_EQ(2, crc[14]);
}

TEST(XlStyleTableTest, DefaultsAndRecords)
{
    XlStyleTable t;
    t.setDefault();
    ASSERT_EQ(6u, t.records.count());
    const XlStyle* normal = static_cast<const XlStyle*>(t.records.at(4));
    EXPECT_EQ(0, normal->builtInId);
    EXPECT_EQ(0, normal->xf);
    // After the type 0x0293 and the length 4 comes the word 0x8010: format index 16 with the top
    // bit marking a built-in style. The built-in id 3 and a level byte of 0xFF follow.
    EXPECT_EQ(Bytes({0x93, 0x02, 4, 0, 0x10, 0x80, 0x03, 0xFF}), written(*t.records.at(0)));
    EXPECT_EQ("Comma[0]", textOf(*t.getBuiltInName(6)));
    XlStyle user;
    user.builtIn = 0;
    user.setName(narrow("Title"));
    // A user style is written with its name: 5 bytes ahead of the text and 5 for "Title".
    EXPECT_EQ(10, user.getPersistLength());
}

TEST(XlStringTableTest, ContainerAndRecords)
{
    XlStringTable t;
    EXPECT_EQ(0ul, t.getDocumentStringCount());
    // A null string is reported as 1003 here, while the font and cell format tables report 1004
    // for a null entry.
    EXPECT_EQ(1003, codeOf([&] { t.append(nullptr); }));
    t.append(narrow("a"));
    EXPECT_EQ(1ul, t.getDocumentStringCount());
    EXPECT_EQ(1005, codeOf([&] { t.getString(1); }));
    t.windowMode = 1;
    t.documentCount = 5000;
    // In window mode the table reports the document's declared count, although it holds a single
    // string itself. Otherwise the count is that of the strings held.
    EXPECT_EQ(5000ul, t.getDocumentStringCount());
    XlExtSst e;
    e.setBuckets(nullptr, 0);
    EXPECT_EQ(0, e.bucketCount);
    EXPECT_EQ(1005, codeOf([&] { e.getBucket(0); }));
    XlLabelSst l;
    l.index = 7;
    // The 4-byte header is followed by row, column and format index of 2 bytes each and a 4-byte
    // string index.
    EXPECT_EQ(14u, written(l).size());
}

// A workbook-globals stream: BOF, an SST of the given strings split at the
// record limit, its EXTSST (when bucketSize is not 0), EOF. The positions of
// the strings come back in starts.
Bytes sstStream(const std::vector<std::unique_ptr<XlString>>& strings, uint16_t bucketSize,
                std::vector<uint32_t>& starts)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlHeader bh(0x0809, 16, 9);
    XlGenericRecord bof(bh);
    bof.takeContents(new unsigned char[16](), 16);
    w.visit(bof);
    XlSst sst;
    // The final length is not known before the strings are written, so the record is opened at the
    // largest body allowed and the strings are split against the limit that follows from it.
    sst.getHeader()->length = XlWriterVisitor::kMaxBody;
    w.beginWrite(sst);
    out.writeLEdword(static_cast<uint32_t>(strings.size()));
    out.writeLEdword(static_cast<uint32_t>(strings.size()));
    unsigned long limit = w.getRecordLimit();
    for (const auto& s : strings)
    {
        // Where the string will start (a header that does not fit opens a
        // CONTINUE first).
        uint32_t at = out.getPos();
        // A string header is 3 bytes (count and flags), or 5 with formatting runs, and is not
        // split across records. With a limit of 1000 and a position of 998, 1001 is too far, so
        // the string starts after a 4-byte CONTINUE header, at 1002.
        if (at + 3 + (s->getRunCount() ? 2 : 0) > limit)
            at += 4;
        starts.push_back(at);
        // The limit goes in by address because it moves on whenever the writer opens a CONTINUE.
        // The next round's start is worked out from the new value.
        w.writeBiffString(s.get(), &limit);
    }
    w.endWrite();
    if (bucketSize)
    {
        XlExtSst ext;
        ext.bucketSize = bucketSize;
        // Rounded up so that a partly filled last bucket counts: 20 strings in eights give 27 / 8
        // = 3 buckets, and bucket i points at string i * bucketSize.
        const uint16_t n = static_cast<uint16_t>((strings.size() + bucketSize - 1) / bucketSize);
        ext.setBucketCount(n);
        for (uint16_t i = 0; i < n; ++i)
            ext.buckets[i].position = starts[static_cast<size_t>(i) * bucketSize];
        w.visit(ext);
    }
    XlHeader eh(0x000A, 0, 9);
    XlGenericRecord eof(eh);
    w.visit(eof);
    return out.bytes();
}

// Reads the stream's SST and EXTSST records.
void readTable(SsrwOOStream& in, XlSst& sst, XlExtSst& ext)
{
    XlParserVisitor p(&in);
    while (true)
    {
        XlHeader h;
        p.getHeader(h, 9);
        // A type of 0 means that no further record was read, which ends the loop after the EOF
        // record.
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        if (h.type == 0x00FC)
        {
            sst.getHeader()->length = h.length;
            *sst.getHeader() = h;
            sst.accept(p);
        }
        else if (h.type == 0x00FF)
        {
            *ext.getHeader() = h;
            ext.accept(p);
        }
        else
        {
            r->accept(p);
        }
    }
}

// Writes each character as its number and a comma, so "ab" becomes "97,98,". Comparing these texts
// shows a wrong character or length without converting the text.
std::string contentOf(const XlString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.text.m_length; ++i)
        out += std::to_string(s.text.getCharacter(i)) + ",";
    return out;
}

TEST(XlStringExtractorTest, FetchesAnyStringWithAndWithoutBuckets)
{
    // A fixed seed gives the same string lengths on each run, so that a failure can be repeated.
    std::mt19937 rng(31);
    std::vector<std::unique_ptr<XlString>> strings;
    for (int i = 0; i < 1500; ++i)
    {
        std::string t = "s" + std::to_string(i) + std::string(rng() % 30, 'x');
        // Picks strings 7, 207 and so on up to 1407. Their characters run on into CONTINUE
        // records, so finding a later string means stepping over record boundaries inside a text.
        if (i % 200 == 7)
            t += std::string(9000, 'L'); // past one record
        strings.emplace_back(narrow(t));
    }
    for (uint16_t bucketSize : {0, 8, 1}) // none, enough, too few
    {
        std::vector<uint32_t> starts;
        const Bytes b = sstStream(strings, bucketSize == 1 ? 1 : bucketSize, starts);
        Bytes stream = b;
        if (bucketSize == 1)
        {
            // One string per bucket but only 1500 / 1 buckets fit: cut the
            // count so that the buckets cover too few strings.
        }
        SsrwOOVectorStream in(stream);
        XlSst sst;
        XlExtSst ext;
        readTable(in, sst, ext);
        if (bucketSize == 1)
            ext.bucketCount = 100; // 100 x 1 < 1500: the walk takes over
        XlStringExtractor x;
        // The extractor shares the stream with its caller. Position 5 is an arbitrary mark, and
        // finding it again after all the lookups shows that both the setup and the fetches put the
        // position back.
        in.seek(5, STG_START);
        x.setStringExtractor(&in, sst, ext);
        EXPECT_EQ(bucketSize == 8, x.usesBuckets()) << bucketSize;
        std::vector<long> order(strings.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<long>(i);
        // Random order makes sure that a fetch does not depend on the one before it, as it would
        // if the extractor could only move forward.
        std::shuffle(order.begin(), order.end(), rng);
        for (long i : order)
        {
            XlString s;
            x.getString(i, s);
            ASSERT_EQ(contentOf(*strings[static_cast<size_t>(i)]), contentOf(s)) << i << " bucket " << bucketSize;
            EXPECT_EQ(i, s.index);
        }
        EXPECT_EQ(5u, in.getPos());
        XlString s;
        EXPECT_EQ(1005, codeOf([&] { x.getString(1500, s); }));
        EXPECT_EQ(1005, codeOf([&] { x.getString(-1, s); }));
    }
}

// Twenty strings in buckets of 8 give three buckets with room for 24. The last one is only partly
// filled, which the checks on the declared count rely on.
TEST(XlStringExtractorTest, BadTablesAndBuckets)
{
    std::vector<std::unique_ptr<XlString>> strings;
    for (int i = 0; i < 20; ++i)
        strings.emplace_back(narrow("text " + std::to_string(i)));
    std::vector<uint32_t> starts;
    const Bytes b = sstStream(strings, 8, starts);
    SsrwOOVectorStream in(b);
    XlSst sst;
    XlExtSst ext;
    readTable(in, sst, ext);
    XlStringExtractor x;

    // Positions shifted by a constant still land on the strings.
    for (uint16_t i = 0; i < ext.bucketCount; ++i)
        ext.buckets[i].position += 1000;
    x.setStringExtractor(&in, sst, ext);
    EXPECT_TRUE(x.usesBuckets());
    XlString s;
    // String 19 is the fourth in the last bucket (19 = 2 * 8 + 3), so the fetch must start from a
    // shifted position and then walk three strings on.
    x.getString(19, s);
    EXPECT_EQ("text 19", textOf(s.text));
    // Positions that do not increase are not used.
    ext.buckets[2].position = ext.buckets[1].position;
    x.setStringExtractor(&in, sst, ext);
    EXPECT_FALSE(x.usesBuckets());
    x.getString(17, s);
    EXPECT_EQ("text 17", textOf(s.text));

    ext.bucketSize = 0;
    // The buckets are still there but hold zero strings each, which is an error and not a reason
    // to walk. The failed call also drops the table set before: the count falls to 0 and string 0
    // is out of range.
    EXPECT_EQ(3002, codeOf([&] { x.setStringExtractor(&in, sst, ext); }));
    EXPECT_EQ(0, x.getUniqueCount());
    EXPECT_EQ(1005, codeOf([&] { x.getString(0, s); }));
    // The declared count is a hint: the table holds the strings its parts
    // hold, with or without buckets; a string past them is 1005 alone.
    for (uint32_t declared : {20u, 5u, 25u, 1000000000u, 0xFFFFFFFFu})
        for (uint16_t bucketSize : {8, 0})
        {
            SCOPED_TRACE(std::to_string(declared) + " " + std::to_string(bucketSize));
            XlSst table;
            XlExtSst buckets, none;
            // readTable starts from the current position, and an earlier pass has left the stream
            // at its end.
            in.seek(0, STG_START);
            readTable(in, table, buckets);
            table.uniqueCount = declared;
            x.setStringExtractor(&in, table, bucketSize ? buckets : none);
            // Buckets serve only if they cover the declared count: 3 * 8 = 24 is enough for 20 and
            // 5 but not for 25 or more.
            EXPECT_EQ(bucketSize && declared <= 24, x.usesBuckets()); // three buckets of 8
            EXPECT_EQ(20, x.getUniqueCount());
            x.getString(19, s);
            EXPECT_EQ("text 19", textOf(s.text));
            x.getString(3, s);
            EXPECT_EQ("text 3", textOf(s.text));
            // 20 and 22 fall inside the last bucket's 24 places, yet no string is stored there.
            // The fetch must notice the end of the table and not take the bytes behind it for
            // text.
            EXPECT_EQ(1005, codeOf([&] { x.getString(20, s); }));
            EXPECT_EQ(1005, codeOf([&] { x.getString(22, s); }));
        }
    XlSst empty;
    EXPECT_EQ(3002, codeOf([&] { x.setStringExtractor(&in, empty, ext); }));
}

TEST(XlFormatRecords, MalformedBodies)
{
    // Each body ends before the fields it needs. The palette declares 3 colours, 12 bytes, and has
    // 4; 0xFFFF is -1 as a signed 16-bit count; the SST has one of its two 4-byte counts; the XF
    // has 12 of 20 bytes.
    struct Case
    {
        const char* what;
        Bytes stream;
        int code;
    } cases[] = {
        {"PALETTE count past the body", record(0x0092, {3, 0, 1, 2, 3, 4}), 3002},
        {"PALETTE negative count", record(0x0092, {0xFF, 0xFF}), 3002},
        {"EXTSST of 1 byte", record(0x00FF, {8}), 3002},
        {"SST shorter than its counts", record(0x00FC, {1, 0, 0, 0}), 3002},
        {"FONT cut short", record(0x0031, {0xC8, 0, 0, 0}), 3002},
        {"XF cut short", record(0x00E0, Bytes(12, 0)), 3002},
        {"STYLE built-in cut short", record(0x0293, {0x10, 0x80, 3}), 3002},
    };
    for (const Case& c : cases)
    {
        SsrwOOVectorStream in(c.stream);
        // The callback does nothing, as only the result counts: a bad body must come back as a
        // status with its code and not as an exception that leaves the walk.
        const XlWalkResult r = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
        EXPECT_EQ(XlWalkResult::kDamaged, r.status) << c.what;
        EXPECT_EQ(c.code, r.code) << c.what;
    }
    // SST unique count 10^9 over a few bytes: a hint only, nothing is
    // allocated for it and the one string there is read.
    Bytes body;
    put32(body, 1000000000);
    put32(body, 1000000000);
    body.insert(body.end(), {3, 0, 0, 'a', 'b', 'c'});
    // The EXTSST names a bucket size of 8 but holds no buckets, which must not count as damage
    // either.
    SsrwOOVectorStream in(join({record(0x00FC, body), record(0x00FF, {8, 0}), record(0x000A, {})}));
    const XlWalkResult r = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
    EXPECT_NE(XlWalkResult::kDamaged, r.status);
    EXPECT_EQ(0, r.code);
}

} // namespace

}  // namespace xl_format_tables_test
