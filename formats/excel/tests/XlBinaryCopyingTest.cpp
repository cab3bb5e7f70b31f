// Carrying record groups from a source workbook into a new one: a drawing
// layer with its objects, text boxes and an embedded chart copied byte for
// byte, once; a sheet without drawings or background copies nothing; the
// drawing group of the globals; CopyRecord and BlindlyRoundtrip.
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlBinaryCopyingWriter.h"

#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordSurvey.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace xl_binary_copying_test {

using namespace xltest;
using ORX::XlsFilter::XlBinaryCopyingReader;
using ORX::XlsFilter::XlBinaryCopyingWriter;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";

struct Rec
{
    uint32_t pos;
    uint16_t id;
    Bytes bytes; // header and body
};

Bytes streamOf(const std::string& path)
{
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    {
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
        uint32_t n = s->getBytesAvailableToRead();
        out.resize(n);
        if (n)
            s->read(out.data(), &n);
        out.resize(n);
        s.reset();
        root.close(true);
    }
    std::fclose(f);
    return out;
}

// The records of each substream (globals first); an embedded chart's
// records stay in the sheet that holds it.
std::vector<std::vector<Rec>> substreams(const Bytes& s)
{
    std::vector<std::vector<Rec>> out;
    size_t pos = 0;
    int depth = 0;
    while (pos + 4 <= s.size())
    {
        const uint16_t id = static_cast<uint16_t>(s[pos] | (s[pos + 1] << 8));
        const size_t length = static_cast<size_t>(s[pos + 2] | (s[pos + 3] << 8));
        if (pos + 4 + length > s.size())
            break;
        if (id == 0x0809 && depth++ == 0)
            out.emplace_back();
        if (!out.empty())
            out.back().push_back(Rec{static_cast<uint32_t>(pos), id,
                                     Bytes(s.begin() + static_cast<long>(pos), s.begin() + static_cast<long>(pos + 4 + length))});
        if (id == 0x000A)
            --depth;
        pos += 4 + length;
    }
    return out;
}

// The bytes of the records from the first of the ids to the last of them.
Bytes span(const std::vector<Rec>& recs, std::initializer_list<uint16_t> ids)
{
    auto is = [&](const Rec& r) { return std::find(ids.begin(), ids.end(), r.id) != ids.end(); };
    auto first = std::find_if(recs.begin(), recs.end(), is);
    auto last = std::find_if(recs.rbegin(), recs.rend(), is);
    Bytes out;
    if (first == recs.end())
        return out;
    for (auto it = first; it <= last.base() - 1; ++it)
        out.insert(out.end(), it->bytes.begin(), it->bytes.end());
    return out;
}

struct Copy
{
    Bytes in;
    Bytes out;
};

// The source opened with the copying reader, a new workbook with its sheet
// list; body writes the rest; the writer's defaults complete it.
Copy copyWith(const std::string& source, const std::function<void(XlBinaryCopyingWriter&, XlBinaryCopyingReader&)>& body)
{
    Copy result;
    const std::string path = zvtest::makeTempDir("xlcopy") + "/out.xls";
    FILE* in = std::fopen(source.c_str(), "rb");
    FILE* out = std::fopen(path.c_str(), "w+b");
    EXPECT_TRUE(in && out);
    {
        XlObjectFactory factory;
        XlBinaryCopyingReader reader(factory);
        EXPECT_EQ(reader.start(in, static_cast<const unsigned char*>(nullptr)), 0);
        XlBinaryCopyingWriter writer;
        writer.start(out);
        ORX::XlsFilter::BlindlyRoundtrip<XlSheetInfoTable, kXlSheetInfoTable>(writer, reader);
        body(writer, reader);
        writer.finish();
        reader.finish();
    }
    std::fclose(in);
    std::fclose(out);
    result.in = streamOf(source);
    result.out = streamOf(path);
    return result;
}

} // namespace

// Every sheet's drawing layer (pictures, text boxes, comments' objects, an
// embedded chart's substream) and the drawing group go out byte for byte;
// a second copyGraphics writes nothing.
TEST(XlBinaryCopying, DrawingLayersCopiedOnceByteForByte)
{
    const Copy copy = copyWith(kData + "drawing97.xls", [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
        w.copyGraphics(r); // the globals' drawing group
        for (long sheet = 0; sheet < r.getSheetCount(); ++sheet)
        {
            r.setSheet(sheet);
            XlSheetInfo info;
            r.read(info);
            info.rowBlockCount = -1;
            w.write(info);
            XlCellTableInfo used;
            w.write(used);
            const uint32_t before = w.getStream()->getPos();
            w.copyGraphics(r);
            const uint32_t after = w.getStream()->getPos();
            EXPECT_GT(after, before) << sheet;
            w.copyGraphics(r);
            EXPECT_EQ(w.getStream()->getPos(), after) << "copied twice";
            w.copyBackground(r);
            EXPECT_EQ(w.getStream()->getPos(), after) << "a background that is not there";
        }
    });
    const auto in = substreams(copy.in);
    const auto out = substreams(copy.out);
    ASSERT_EQ(in.size(), out.size());
    EXPECT_EQ(span(in[0], {0x00EB}), span(out[0], {0x00EB}));
    for (size_t s = 1; s < in.size(); ++s)
    {
        const Bytes drawing = span(in[s], {0x00EC, 0x005D, 0x01B6, 0x003C, 0x007F});
        ASSERT_FALSE(drawing.empty()) << s;
        EXPECT_EQ(span(out[s], {0x00EC, 0x005D, 0x01B6, 0x003C, 0x007F}), drawing) << "sheet " << s;
    }
    // The embedded chart's BOF and EOF went with its object.
    size_t bofs = 0;
    for (const auto& part : out)
        for (const Rec& r : part)
            bofs += r.id == 0x0809;
    EXPECT_EQ(bofs, 4u);
}

// A sheet without drawings or background: nothing at all is copied.
TEST(XlBinaryCopying, NothingToCopy)
{
    const Copy copy = copyWith(kData + "xlwt.xls", [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
        r.setSheet(0);
        XlSheetInfo info;
        r.read(info);
        w.write(info);
        const uint32_t before = w.getStream()->getPos();
        w.copyGraphics(r);
        w.copyBackground(r);
        EXPECT_EQ(w.getStream()->getPos(), before);
    });
    EXPECT_FALSE(copy.out.empty());
}

// CopyRecord: the next record with its id and body, CONTINUE or not; the
// end of the stream is an error.
TEST(XlBinaryCopying, CopyRecordKeepsIdAndBody)
{
    const Bytes source = join({record(0x00EC, Bytes(20, 0x41)), record(0x003C, Bytes(3, 0x42)), record(0x1234, {})});
    SsrwOOVectorStream in(source);
    XlParserVisitor parser(&in);
    SsrwOOVectorStream out;
    XlWriterVisitor writer(&out);
    for (int i = 0; i < 3; ++i)
        ORX::XlsFilter::CopyRecord(&parser, &writer, 9);
    EXPECT_EQ(out.bytes(), source);
    EXPECT_EQ(codeOf([&] { ORX::XlsFilter::CopyRecord(&parser, &writer, 9); }), 3002);
}

// A chart sheet goes out whole after its sheet header; the writer then
// stands at its end and completes the workbook.
TEST(XlBinaryCopying, ChartSheetCopiedWhole)
{
    const std::string source = zvtest::makeTempDir("xlcopy") + "/chartsheet.xls";
    FILE* f = std::fopen(source.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        XlBinaryWriter w;
        w.start(f);
        XlSheetInfoTable sheets;
        sheets.setDefault();
        XlBoundSheet* chart = new XlBoundSheet();
        XlString* name = new XlString();
        name->setString("Chart1");
        chart->setName(name);
        chart->sheetType = 2;
        sheets.append(chart);
        w.write(sheets);
        XlSheetInfo worksheet;
        worksheet.rowBlockCount = 0;
        w.write(worksheet);
        XlSheetInfo chartInfo;
        chartInfo.substreamType = 0x0020;
        w.write(chartInfo);
        // CHART, BEGIN, a series' text, END: kept as they are.
        for (const Bytes& r : {record(0x1002, Bytes(16, 1)), record(0x1033, {}), record(0x100D, Bytes(9, 2)),
                               record(0x1034, {})})
        {
            uint32_t n = static_cast<uint32_t>(r.size());
            w.getStream()->write(r.data(), &n);
        }
        w.finish();
    }
    std::fclose(f);

    const Copy copy = copyWith(source, [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
        r.setSheet(0);
        XlSheetInfo info;
        r.read(info);
        w.write(info);
        r.setSheet(1);
        w.copyChart(r);
        EXPECT_EQ(w.getState(), XlBinaryWriter::kSheetEnd);
    });
    const auto in = substreams(copy.in);
    const auto out = substreams(copy.out);
    ASSERT_EQ(in.size(), 3u);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].front().bytes, in[2].front().bytes);
    EXPECT_EQ(span(out[2], {0x1002, 0x000A}), span(in[2], {0x1002, 0x000A}));
    EXPECT_EQ(out[2].back().id, 0x000A);
}

namespace {

// A workbook whose one sheet holds the given records right after its
// used range (a drawing layer written by hand).
std::string workbookWithSheetRecords(const std::string& name, const std::vector<Bytes>& records)
{
    const std::string path = zvtest::makeTempDir("xlcopy") + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w+b");
    {
        XlBinaryWriter w;
        w.start(f);
        XlSheetInfo info;
        w.write(info);
        XlCellTableInfo used;
        w.write(used);
        for (const Bytes& r : records)
        {
            uint32_t n = static_cast<uint32_t>(r.size());
            w.getStream()->write(r.data(), &n);
        }
        w.finish();
    }
    std::fclose(f);
    return path;
}

// An OBJ whose common sub-record names the object type, then the end.
Bytes obj(unsigned type)
{
    Bytes body;
    put16(body, 0x15);
    put16(body, 18);
    put16(body, type);
    put16(body, 1);
    body.insert(body.end(), 14, 0);
    put32(body, 0);
    return record(0x005D, body);
}

} // namespace

// Objects between drawing records: a picture without its IMDATA, a picture
// with one (and a CONTINUE), a text box with its TXO and CONTINUEs; a
// record of another kind ends the layer.
TEST(XlBinaryCopying, ObjectsBetweenDrawingRecords)
{
    const Bytes drawing = record(0x00EC, Bytes(24, 0x0F));
    const Bytes textBox = record(0x00EC, {0x00, 0x00, 0x0D, 0xF0, 0x00, 0x00, 0x00, 0x00});
    const std::vector<Bytes> layer = {drawing,
                                      obj(8),
                                      drawing,
                                      obj(8),
                                      record(0x007F, Bytes(30, 3)),
                                      record(0x003C, Bytes(5, 4)),
                                      drawing,
                                      obj(6),
                                      textBox,
                                      record(0x01B6, Bytes(18, 0)),
                                      record(0x003C, Bytes(5, 5)),
                                      record(0x003C, Bytes(16, 6))};
    std::vector<Bytes> sheet = layer;
    sheet.push_back(record(0x0012, {0, 0})); // not part of the layer
    const Copy copy = copyWith(workbookWithSheetRecords("objects.xls", sheet),
                               [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
                                   r.setSheet(0);
                                   XlSheetInfo info;
                                   r.read(info);
                                   w.write(info);
                                   w.copyGraphics(r);
                               });
    Bytes expected;
    for (const Bytes& r : layer)
        expected.insert(expected.end(), r.begin(), r.end());
    const auto out = substreams(copy.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(span(out[1], {0x00EC, 0x005D, 0x007F, 0x01B6, 0x003C}), expected);
    for (const Rec& r : out[1])
        EXPECT_NE(r.id, 0x0012);
}

// The background picture with its CONTINUE records.
TEST(XlBinaryCopying, BackgroundPicture)
{
    const std::vector<Bytes> picture = {record(0x00E9, Bytes(40, 7)), record(0x003C, Bytes(12, 8))};
    std::vector<Bytes> sheet = picture;
    sheet.push_back(record(0x0012, {0, 0}));
    const Copy copy = copyWith(workbookWithSheetRecords("background.xls", sheet),
                               [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
                                   r.setSheet(0);
                                   XlSheetInfo info;
                                   r.read(info);
                                   w.write(info);
                                   w.copyBackground(r);
                               });
    Bytes expected;
    for (const Bytes& r : picture)
        expected.insert(expected.end(), r.begin(), r.end());
    const auto out = substreams(copy.out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(span(out[1], {0x00E9, 0x003C}), expected);
}

namespace {

// The bytes of consecutive records.
Bytes joined(const std::vector<Bytes>& records)
{
    Bytes out;
    for (const Bytes& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

bool contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Bytes featureHeader(unsigned kind)
{
    Bytes body(12, 0);
    body[0] = 0x67;
    body[1] = 0x08;
    put16(body, kind);
    body.insert(body.end(), {1, 0xFF, 0xFF, 0xFF, 0xFF});
    return record(0x0867, body);
}

} // namespace

// Groups go out as the source's records (bits the record model would not
// keep included), each record no group reads right after the group before
// it; a shared-feature header of the protection kind belongs to the sheet
// protection, one of another kind to no group.
TEST(XlBinaryCopying, GroupsCarriedAsTheSourceRecords)
{
    const Bytes protect = record(0x0012, {1, 0});
    const Bytes password = record(0x0013, {0x34, 0x12});
    const Bytes objects = record(0x0063, {3, 0}); // a value the model keeps as a flag
    const Bytes pls = record(0x004D, Bytes(10, 9));
    const Bytes otherFeature = featureHeader(4);
    const Bytes merged = record(0x00E5, {1, 0, 2, 0, 3, 0, 0, 0, 1, 0});
    const Bytes future = record(0x08C1, Bytes(14, 0x41));
    const Bytes protectionFeature = featureHeader(2);
    const std::string source = workbookWithSheetRecords(
        "groups.xls", {protect, password, objects, pls, otherFeature, merged, future, protectionFeature});
    const Copy copy = copyWith(source, [](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
        r.setSheet(0);
        ORX::XlsFilter::BlindlyRoundtrip<XlSheetInfo, kXlSheetInfo>(w, r);
        ORX::XlsFilter::BlindlyRoundtrip<XlWorksheetProtection, kXlWorksheetProtection>(w, r);
        EXPECT_EQ(w.getState(), XlBinaryWriter::kSheetProtection);
        ORX::XlsFilter::BlindlyRoundtrip<XlMergeTable, kXlMergeTable>(w, r);
        EXPECT_TRUE(w.copyUnplaced(r).empty());
    });
    const auto out = substreams(copy.out);
    ASSERT_EQ(out.size(), 2u);
    Bytes sheet;
    for (const Rec& rec : out[1])
        sheet.insert(sheet.end(), rec.bytes.begin(), rec.bytes.end());
    EXPECT_TRUE(contains(sheet, joined({protect, password, objects, protectionFeature, pls, otherFeature})));
    EXPECT_TRUE(contains(sheet, joined({merged, future})));
    EXPECT_EQ(std::count_if(out[1].begin(), out[1].end(), [](const Rec& rec) { return rec.id == 0x0867; }), 2);
}

// Records no group reads whose group was never written are kept at the end
// and named; the records of that group stay with it. Drawing records left
// out of the copied layer follow it.
TEST(XlBinaryCopying, RecordsWithoutAPlace)
{
    const Bytes drawing = record(0x00EC, Bytes(24, 0x0F));
    const Bytes between = record(0x004D, Bytes(6, 1));
    const Bytes secondRun = record(0x00EC, Bytes(16, 0x1F));
    const Bytes merged = record(0x00E5, {1, 0, 2, 0, 3, 0, 0, 0, 1, 0});
    const Bytes future = record(0x08C1, Bytes(14, 0x41));
    const std::string source =
        workbookWithSheetRecords("unplaced.xls", {drawing, obj(8), between, secondRun, merged, future});
    std::vector<uint16_t> unplaced;
    const Copy copy = copyWith(source, [&](XlBinaryCopyingWriter& w, XlBinaryCopyingReader& r) {
        r.setSheet(0);
        XlSheetInfo info;
        r.read(info);
        w.write(info);
        w.copyGraphics(r);
        w.stateWritten(r, XlBinaryWriter::kGraphics);
        unplaced = w.copyUnplaced(r);
    });
    EXPECT_EQ(unplaced, std::vector<uint16_t>({0x08C1}));
    const auto out = substreams(copy.out);
    ASSERT_EQ(out.size(), 2u);
    Bytes sheet;
    for (const Rec& rec : out[1])
        sheet.insert(sheet.end(), rec.bytes.begin(), rec.bytes.end());
    EXPECT_TRUE(contains(sheet, joined({drawing, obj(8), secondRun, between})));
    EXPECT_TRUE(contains(sheet, future));
    EXPECT_FALSE(contains(sheet, merged));
}

// A sheet's cell table broken by a record of no cell: its scan keeps the
// two long runs of row and cell records, and the survey that goes on at the
// end of each lists the same records as a walk over every one of them.
TEST(XlBinaryCopying, SurveyPassesOverTheScansCellRuns)
{
    auto row = [](unsigned r) {
        Bytes b;
        for (unsigned v : {r, 0u, 12u, 255u, 0u, 0u})
            put16(b, v);
        put32(b, 0x100);
        return record(0x0208, b);
    };
    auto number = [](unsigned r, unsigned c) {
        Bytes b;
        for (unsigned v : {r, c, 15u})
            put16(b, v);
        b.insert(b.end(), 8, static_cast<unsigned char>(r + c));
        return record(0x0203, b);
    };
    const Bytes future = record(0x08C1, Bytes(14, 0x41));
    const Bytes merged = record(0x00E5, {1, 0, 2, 0, 3, 0, 0, 0, 1, 0});
    std::vector<Bytes> sheet;
    for (unsigned block = 0; block < 2; ++block)
    {
        for (unsigned r = 0; r < 32; ++r)
            sheet.push_back(row(block * 32 + r));
        for (unsigned r = 0; r < 32; ++r)
            for (unsigned c = 0; c < 12; ++c)
                sheet.push_back(number(block * 32 + r, c));
        sheet.push_back(block == 0 ? future : merged);
    }
    const std::string source = workbookWithSheetRecords("cellruns.xls", sheet);
    FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_TRUE(in);
    {
        XlObjectFactory factory;
        XlBinaryCopyingReader reader(factory);
        ASSERT_EQ(reader.start(in, static_cast<const unsigned char*>(nullptr)), 0);
        reader.setSheet(0);
        ASSERT_EQ(2u, reader.cellTableRuns().size());
        const std::vector<XlRecordSurvey::Entry> fast = reader.survey().entries;
        XlRecordSurvey slow;
        slow.build(*reader.getParser(), reader.getSheetPosition(0), false);
        ASSERT_EQ(slow.entries.size(), fast.size());
        for (size_t i = 0; i < fast.size(); ++i)
        {
            EXPECT_EQ(slow.entries[i].position, fast[i].position) << i;
            EXPECT_EQ(slow.entries[i].type, fast[i].type) << i;
            EXPECT_EQ(slow.entries[i].group, fast[i].group) << i;
            EXPECT_EQ(slow.entries[i].after, fast[i].after) << i;
        }
        for (uint16_t type : {uint16_t(0x08C1), uint16_t(0x00E5)})
            EXPECT_EQ(1, std::count_if(fast.begin(), fast.end(), [&](const XlRecordSurvey::Entry& e) { return e.type == type; }));
        const std::vector<std::pair<uint32_t, uint32_t>> runs = reader.cellTableRuns();
        reader.finish();

        // A reader given those runs goes from each start to its end, and
        // keeps and surveys the same.
        XlBinaryCopyingReader again(factory);
        ASSERT_EQ(again.start(in, static_cast<const unsigned char*>(nullptr)), 0);
        again.setKnownCellTableRuns({runs});
        again.setSheet(0);
        EXPECT_EQ(runs, again.cellTableRuns());
        const std::vector<XlRecordSurvey::Entry> known = again.survey().entries;
        ASSERT_EQ(known.size(), fast.size());
        for (size_t i = 0; i < fast.size(); ++i)
            EXPECT_EQ(known[i].position, fast[i].position) << i;
        again.finish();

        // It takes a given end as it is (the runs must describe these very
        // bytes): a first run said to end where the second does passes
        // over the record between them.
        XlBinaryCopyingReader trusting(factory);
        ASSERT_EQ(trusting.start(in, static_cast<const unsigned char*>(nullptr)), 0);
        trusting.setKnownCellTableRuns({{{runs[0].first, runs[1].second}}});
        trusting.setSheet(0);
        ASSERT_FALSE(trusting.cellTableRuns().empty());
        EXPECT_EQ(runs[1].second, trusting.cellTableRuns()[0].second);
        trusting.finish();
    }
    std::fclose(in);
}

}  // namespace xl_binary_copying_test
