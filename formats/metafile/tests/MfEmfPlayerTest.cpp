// The metafile readers frame and the EMF player on the recording driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "formats/metafile/MfBufferReader.h"
#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfEmfReader.h"
#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfSniffer.h"
#include "formats/metafile/tests/EmfBuilder.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace mf_emf_player_test {

using emftest::Emf;

namespace {

// "Emitted" only by drawing, not by the view box or the description.
class PlayDriver : public RecordingDriver
{
public:
    // Works the answer out from the log at the time of the call. The counts 6, 10 and 11 are the
    // lengths of the literals and must change with them.
    bool EmittedGraphics() override
    {
        for (const std::string& l : log)
            if (l.compare(0, 6, "Create") != 0 && l.compare(0, 10, "SetViewBox") != 0 &&
                l.compare(0, 11, "Description") != 0 && l != "Done")
                return true;
        return false;
    }
};

// Selects the stock black pen so lines reach the driver.
constexpr uint32_t kBlackPen = 0x80000007u;

// Plays a whole file in the constructor and keeps everything alive for the checks. The order of
// the members matters: each of the last three objects is built on the one declared before it.
struct Played
{
    PlayDriver driver;
    MfGdiGraphicsDevice device{driver};
    MfEmfPlayer player{device};
    MfEmfReader reader{player};
    int32_t code = 0;

    explicit Played(const std::vector<unsigned char>& bytes, bool fit = false, double w = 0, double h = 0)
    {
        device.Init();
        ChIStrStream s(bytes.data(), uint32_t(bytes.size()));
        // An exception ends up in code instead of leaving the constructor, so a test can still
        // look at what was drawn before or after the bad record.
        code = codeOf([&] { reader.Play(s, fit, w, h); });
    }
    // The log without object creation lines.
    std::string calls() const
    {
        std::string r;
        for (const std::string& l : driver.log)
            if (l.compare(0, 6, "Create") != 0)
                r += l + "\n";
        return r;
    }
    // The added line end stops "LineTo 7 7" from matching "LineTo 7 70". The start of the line is
    // not anchored.
    bool has(const std::string& line) const { return calls().find(line + "\n") != std::string::npos; }
};

// Flattens 32-bit values, low byte first, into the body that Emf::raw() takes.
std::vector<unsigned char> le32(std::initializer_list<uint32_t> v)
{
    std::vector<unsigned char> r;
    for (uint32_t x : v)
        for (int i = 0; i < 4; ++i)
            r.push_back(static_cast<unsigned char>(x >> (8 * i)));
    return r;
}

} // namespace

TEST(MfSniffer, FileTypes)
{
    Emf emf;
    // A comment record: 8 bytes of data that begin with the EMF+ signature. Standing right after
    // the header, it turns the expected kind from 1 to 2.
    emf.header().rec(70, {8, 0x2B464D45u, 0}).eof();
    const std::vector<unsigned char> plus = emf.finish();
    Emf plain;
    plain.header().eof();
    const std::vector<unsigned char> emfBytes = plain.finish();
    std::vector<unsigned char> wmfWithEmfTail = emfBytes;
    // Overwrites the start with that of a standard WMF header, type 1 and 9 words, and leaves the
    // EMF signature at offset 40 in place. The WMF test has to win.
    wmfWithEmfTail[0] = 1, wmfWithEmfTail[1] = 0, wmfWithEmfTail[2] = 9, wmfWithEmfTail[3] = 0;
    std::vector<unsigned char> hugeHeader = emfBytes;
    hugeHeader[4] = 0xF0, hugeHeader[7] = 0xFF; // header size + 16 beyond the block, also in 32 bits
    const unsigned char placeable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    const unsigned char standard[] = {0, 0, 9, 0};
    // The kinds are 0 for WMF, 1 for EMF, 2 for EMF+ and 3 for unknown. The EMF signature fills
    // bytes 40 to 43, so 44 bytes are needed to see it and a block of 43 is unknown. A null
    // pointer gives 3 even with a size of 10.
    struct Case
    {
        const char* name;
        unsigned long size;
        const unsigned char* bytes;
        unsigned long kind;
    } cases[] = {
        {"no bytes", 10, nullptr, 3},
        {"three bytes", 3, standard, 3},
        {"standard WMF header", 4, standard, 0},
        {"placeable key", 4, placeable, 0},
        {"EMF", (unsigned long)emfBytes.size(), emfBytes.data(), 1},
        {"EMF cut to 43 bytes", 43, emfBytes.data(), 3},
        {"EMF header alone", 88, emfBytes.data(), 1},
        {"EMF+ comment first", (unsigned long)plus.size(), plus.data(), 2},
        {"WMF test first", (unsigned long)wmfWithEmfTail.size(), wmfWithEmfTail.data(), 0},
        {"header size beyond block", (unsigned long)hugeHeader.size(), hugeHeader.data(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MfSniffer::FileType(c.size, c.bytes), c.kind) << c.name;
}

TEST(MfBufferReader, AppendGrowsByWhatArrives)
{
    const unsigned char five[] = {1, 2, 3, 4, 5};
    ChIStrStream s(five, 5);
    MfBufferReader b;
    bool eof = false;
    // Asking for nothing must not count as reaching the end.
    b.appendBuffer(s, 0, eof);
    EXPECT_FALSE(eof);
    EXPECT_EQ(b.held(), 0);
    b.appendBuffer(s, 3, eof);
    EXPECT_FALSE(eof);
    // A count far beyond the stream reads what is there and sets eof.
    b.appendBuffer(s, 0x7FFFFFFF, eof);
    EXPECT_TRUE(eof);
    // Stops the test on a wrong length, since the comparison below reads five bytes.
    ASSERT_EQ(b.held(), 5);
    EXPECT_EQ(0, std::memcmp(b.data(), five, 5));
    b.clearBuffer();
    EXPECT_EQ(b.held(), 0);
}

TEST(MfEmfReader, ProgressCallbackAbortAndDeferredErrors)
{
    // 250 records after the header: the callback sees records 100 and 200.
    Emf emf;
    // 252 records are the header, 250 moves and the end record. The callback gets the fraction of
    // this declared count: 100 / 252, then 200 / 252.
    emf.header(0, 0, 2540, 2540, 8, 252);
    for (int i = 0; i < 250; ++i)
        emf.rec(27, {uint32_t(i), 0});
    emf.eof();
    const std::vector<unsigned char> bytes = emf.finish();

    // Static, so that the lambda below can use them without a capture. They outlive a case and are
    // therefore set again at the start of each one.
    static std::vector<double> seen;
    static bool answer;
    struct Case
    {
        // This is what the callback returns: true goes on, false ends the play. The 100 moves
        // logged on an abort show that the header is not counted among the 100 records.
        bool answer;
        std::vector<double> seen;
        size_t moves;
    } cases[] = {
        {true, {100.0 / 252, 200.0 / 252}, 250},
        {false, {100.0 / 252}, 100}, // stops after the 100th record
    };
    for (const Case& c : cases)
    {
        seen.clear();
        answer = c.answer;
        PlayDriver driver;
        MfGdiGraphicsDevice device(driver);
        device.Init();
        MfEmfPlayer player(device);
        MfEmfReader reader(player);
        reader.RegisterProgressCallback(
            [](double p) {
                seen.push_back(p);
                return answer;
            },
            100);
        ChIStrStream s(bytes.data(), uint32_t(bytes.size()));
        reader.Play(s, false, 0, 0);
        EXPECT_EQ(seen, c.seen);
        size_t moves = 0;
        for (const std::string& l : driver.log)
            moves += l.compare(0, 6, "MoveTo") == 0;
        EXPECT_EQ(moves, c.moves);
        // The picture is closed even when the callback stopped it.
        EXPECT_EQ(driver.log.back(), "Done");
    }
}

TEST(MfEmfReader, MalformedRecordIsReportedAfterTheRest)
{
    Emf emf;
    // Both bad records are passed over and the line after them is still drawn. The code comes out
    // once the play is complete, after Done has been logged.
    emf.header().rec(37, {kBlackPen}).rec(4, {0, 0, 0, 0, 0, 1, 5, 5}) // one-point polyline: 9007
        .rec(21, {5})                                                   // stretch mode 5: 9007
        .rec(54, {7, 7})
        .eof();
    Played p(emf.finish());
    EXPECT_EQ(p.code, 9007);
    EXPECT_TRUE(p.has("LineTo 7 7"));
    EXPECT_EQ(p.driver.log.back(), "Done");
}

TEST(MfEmfReader, RecordsThatCannotBePlayedAreSkipped)
{
    // Resizing a palette that does not exist changes nothing.
    Emf emf;
    emf.header().rec(51, {3, 4}).rec(54, {7, 7}).eof();
    Played p(emf.finish());
    EXPECT_EQ(p.code, 0);
    EXPECT_TRUE(p.has("LineTo 7 7"));
    // Scan lines whose bitmap lies outside the record: skipped, reported.
    Emf bits;
    // The header offset 0x7FFFFFF0 plus its 40 bytes passes 2^31, so a signed 32-bit sum would
    // turn negative and seem to lie inside the record.
    bits.header().rec(80, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0x7FFFFFF0u, 40, 100, 16, 0, 0, 4}).rec(54, {7, 7}).eof();
    Played q(bits.finish());
    EXPECT_EQ(q.code, 9007);
    EXPECT_TRUE(q.has("LineTo 7 7"));
    EXPECT_TRUE(q.has("Done"));
}

TEST(MfEmfReader, RecordSizesAndShortStreams)
{
    Emf tiny;
    tiny.header().rec(37, {kBlackPen});
    tiny.put32(54);
    tiny.put32(4); // below 8: its 8 bytes are consumed, nothing played
    tiny.rec(54, {1, 2});
    tiny.put32(54);
    // Such a size ends the play quietly: the code stays 0 and Done is still logged.
    tiny.put32(0x7FFFFFFF); // beyond the file: the play ends there
    tiny.put32(9);
    Played p(tiny.finish());
    EXPECT_EQ(p.code, 0);
    // LineTo 1 2 proves that reading resumed exactly 8 bytes after the start of the undersized
    // record.
    EXPECT_EQ(p.calls(), "SetViewBox 0 0 96 96\nLineTo 1 2\nDone\n");

    // No EOF record and a stream cut inside a record.
    Emf cut;
    cut.header().rec(37, {kBlackPen}).rec(54, {3, 4}).rec(54, {5, 6});
    std::vector<unsigned char> b = cut.finish();
    // The last record has 16 bytes, of which 13 remain. It is dropped whole, so LineTo 5 6 does
    // not appear.
    b.resize(b.size() - 3);
    Played q(b);
    EXPECT_EQ(q.calls(), "SetViewBox 0 0 96 96\nLineTo 3 4\nDone\n");
}

TEST(MfEmfReader, Descriptions)
{
    // Inside the header record: "ab" at offset 88 of a 92-byte header.
    Emf inside;
    inside.header();
    // Changing the low byte is enough, as 88 and 92 both fit into it. The four bytes of text added
    // below make the header really 92 bytes long.
    inside.bytes[4] = 92;
    // Offset 60 holds the length in 16-bit units and 64 the position from the start of the file.
    inside.set32(60, 2);
    inside.set32(64, 88);
    inside.put16('a');
    inside.put16('b');
    inside.rec(54, {1, 1}).eof();
    Played a(inside.finish());
    EXPECT_EQ(a.calls(), "SetViewBox 0 0 96 96\nDescription \"ab\"\nLineTo 1 1\nDone\n");

    // Beyond it: four bytes skipped, then "xy", then the records.
    Emf beyond;
    beyond.header();
    beyond.set32(60, 2);
    // The header ends at 88, so the text at 92 leaves a gap of four bytes, and the records start
    // at 96. Gap and text both have to be consumed, or the next record would be read from the
    // wrong place.
    beyond.set32(64, 92);
    beyond.put32(0xEEEEEEEE);
    beyond.put16('x');
    beyond.put16('y');
    beyond.rec(54, {2, 2}).eof();
    Played b(beyond.finish());
    EXPECT_EQ(b.calls(), "SetViewBox 0 0 96 96\nDescription \"xy\"\nLineTo 2 2\nDone\n");

    // An 80-byte header is taken as text: no view box.
    Emf short80;
    short80.header();
    short80.bytes.resize(80);
    short80.bytes[4] = 80;
    short80.rec(54, {3, 3}).eof();
    Played c(short80.finish());
    EXPECT_EQ(c.calls().compare(0, 12, "Description "), 0) << c.calls();
    EXPECT_FALSE(c.has("SetViewBox 0 0 96 96"));

    // A description that claims 2^32 units in a short stream.
    Emf huge;
    huge.header();
    // 0x7FFFFFFF units of two bytes are 0xFFFFFFFE bytes, just short of 2^32, and the position is
    // as far off. The stream simply ends early, which is not an error.
    huge.set32(60, 0x7FFFFFFF);
    huge.set32(64, 0x7FFFFFF0);
    huge.rec(54, {3, 3}).eof();
    Played d(huge.finish());
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.driver.log.back(), "Done");
}

TEST(MfEmfPlayer, FitMapsTheFirstWindowExtentBeforeDrawing)
{
    // Pictures without a frame.
    Emf first;
    // With an empty frame the first window extent stands in for the picture's size. It is mapped
    // to the requested 50 x 25 because nothing has been drawn yet.
    first.header(0, 0, 0, 0).rec(9, {200, 100}).rec(43, {0, 0, 10, 10}).eof();
    Played a(first.finish(), true, 50, 25);
    EXPECT_TRUE(a.has("SetViewBox 0 0 50 25")) << a.calls();
    EXPECT_EQ(a.device.Context().m_transform.GetMapMode(), MfGdiTransform::MM_ANISOTROPIC);

    Emf late;
    // The same records with the rectangle first. Once something is drawn a new mapping would split
    // the picture, so the request is ignored and the map mode stays as it was.
    late.header(0, 0, 0, 0).rec(43, {0, 0, 10, 10}).rec(9, {200, 100}).eof();
    Played b(late.finish(), true, 50, 25);
    EXPECT_FALSE(b.has("SetViewBox 0 0 50 25")) << b.calls();
    EXPECT_EQ(b.device.Context().m_transform.GetMapMode(), MfGdiTransform::MM_TEXT);

    // With a frame, the window extent may be a mere scale (0.01 mm onto 96
    // pixels per inch here): the picture keeps its own mapping.
    Emf scaled;
    // The extent of 2540 belongs to a mapping onto 96 pixels. Fitting it to 50 x 50 would destroy
    // that scale, so the view box from the frame remains.
    scaled.header().rec(17, {8}).rec(11, {96, 96}).rec(9, {2540, 2540}).rec(43, {0, 0, 10, 10}).eof();
    Played c(scaled.finish(), true, 50, 50);
    EXPECT_FALSE(c.has("SetViewBox 0 0 50 50")) << c.calls();
    EXPECT_TRUE(c.has("SetViewBox 0 0 96 96")) << c.calls();
}

TEST(MfEmfPlayer, MetricMapModesCountOnTheReferenceDevice)
{
    // The header's reference device: 1000 x 500 pixels over 127 x 127 mm,
    // 200 pixels per inch across and 100 down. A twip is 1/1440 inch, a
    // low-metric unit 0.1 mm; logical y grows upward.
    struct Case
    {
        uint32_t mode;
        double x, y, ex, ey;
    } cases[] = {
        {6, 1440, 1440, 200, -100},
        {2, 254, 254, 200, -100},
        {4, 100, 100, 200, -100},
        {1, 5, 5, 5, 5},
    };
    // The first three points are one inch each way: 1440 twips, 254 units of 0.1 mm, 100 units of
    // 0.01 inch. They land at 200 across and 100 up, hence -100. Mode 1 is plain pixels, so 5, 5
    // stays as it is.
    for (const Case& c : cases)
    {
        Emf emf;
        emf.header();
        // Offsets 72 and 76 hold the device size in pixels, 80 and 84 in millimetres. 1000 pixels
        // over 127 mm, which is 5 inches, give 200 per inch; 500 give 100.
        emf.set32(72, 1000);
        emf.set32(76, 500);
        emf.set32(80, 127);
        emf.set32(84, 127);
        emf.rec(17, {c.mode}).eof();
        Played p(emf.finish());
        const CsPoint<double> at = p.device.Context().m_transform.GetTransformMatrix() * CsPoint<double>(c.x, c.y);
        // One percent of the expected value is allowed, 2 pixels at 200, for the rounding of the
        // device's scale.
        EXPECT_NEAR(at[0], c.ex, 0.01 * std::fabs(c.ex)) << c.mode;
        EXPECT_NEAR(at[1], c.ey, 0.01 * std::fabs(c.ey)) << c.mode;
    }
}

TEST(MfEmfPlayer, RecordCases)
{
    const uint32_t f1 = 0x3F800000u; // 1.0f
    // Code 9007 marks records reported as malformed; those passed over in silence give 0. Points
    // of 16 bits hold x in the low half, so 0xFFFF0003 is (3,-1). A count of 2^30 points of 8
    // bytes would wrap to 0 in 32 bits. The polydraw types are read low byte first as 6, 2, 4, 5,
    // 5: a move, a line and three curve points, the last with the closing bit 1.
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint32_t> > > records;
        std::string expect; // lines that must be logged, in order; empty: nothing drawn
        int32_t code;
    } cases[] = {
        {"polyline", {{4, {0, 0, 0, 0, 2, 1, 2, 3, 4}}}, "Polyline {(1,2) (3,4)}", 0},
        {"polyline16", {{87, {0, 0, 0, 0, 2, 0x00020001u, 0xFFFF0003u}}}, "Polyline {(1,2) (3,-1)}", 0},
        {"one-point polyline", {{4, {0, 0, 0, 0, 1, 1, 2}}}, "", 9007},
        {"polyline points beyond record", {{4, {0, 0, 0, 0, 3, 1, 2, 3, 4}}}, "", 0},
        {"polyline count 2^30", {{4, {0, 0, 0, 0, 0x40000000u, 1, 2}}}, "", 0},
        {"one-point polygon", {{3, {0, 0, 0, 0, 1, 1, 2}}}, "", 0},
        {"polygon", {{3, {0, 0, 0, 0, 3, 0, 0, 9, 0, 9, 9}}}, "Polygon {(0,0) (9,0) (9,9)}", 0},
        {"bezier 4 points", {{2, {0, 0, 0, 0, 4, 0, 0, 1, 1, 2, 2, 3, 3}}}, "Bezier 0 0 1 1 2 2 3 3", 0},
        {"bezier 3 points", {{2, {0, 0, 0, 0, 3, 0, 0, 1, 1, 2, 2}}}, "", 9007},
        {"bezierto 4 points", {{5, {0, 0, 0, 0, 4, 0, 0, 1, 1, 2, 2, 3, 3}}}, "", 9007},
        {"bezierto 3 points", {{5, {0, 0, 0, 0, 3, 1, 1, 2, 2, 3, 3}}}, "BezierTo 1 1 2 2 3 3", 0},
        {"polylineto", {{6, {0, 0, 0, 0, 2, 1, 1, 2, 2}}}, "LineTo 1 1\nLineTo 2 2", 0},
        {"polypolygon",
         {{8, {0, 0, 0, 0, 2, 6, 3, 3, 0, 0, 4, 0, 4, 4, 1, 1, 2, 1, 2, 2}}},
         "PolyPolygon {{(0,0) (4,0) (4,4)} {(1,1) (2,1) (2,2)}}",
         0},
        {"polypolygon counts 2^30",
         {{8, {0, 0, 0, 0, 0x40000000u, 0x40000000u, 3, 3, 0, 0, 4, 0}}},
         "",
         0},
        {"polypolyline with a one-point line",
         {{7, {0, 0, 0, 0, 2, 3, 1, 2, 0, 0, 4, 0, 4, 4}}},
         "",
         9007},
        {"polydraw move line bezier close",
         {{56, {0, 0, 0, 0, 5, 0, 0, 5, 0, 1, 1, 2, 2, 3, 3, 0x05040206u, 0x00000005u}}},
         "MoveTo 0 0\nLineTo 5 0\nBezierTo 1 1 2 2 3 3\nCloseCurrentPath 1",
         0},
        {"polydraw bad type", {{56, {0, 0, 0, 0, 1, 0, 0, 0x00000008u}}}, "", 9007},
        {"map mode 9 ignored", {{17, {9}}}, "", 0},
        {"bk mode 3 ignored", {{18, {3}}}, "", 0},
        {"stretch mode 5", {{21, {5}}}, "", 9007},
        {"stock object by top bit", {{37, {0x80000005u}}, {43, {0, 0, 4, 4}}}, "Rectangle 0 0 4 4", 0},
        {"stock index above 19", {{37, {0x80000020u}}}, "", 0},
        {"object index beyond handles", {{38, {0xFFFFFFF0u, 0, 1, 0, 0}}}, "", 9007},
        {"ext select clip region with no data", {{75, {0, 5}}}, "", 0},
        {"ext select clip region of 8 bytes", {{75, {8, 5, 0, 0}}}, "", 0},
        {"region data beyond record", {{75, {0x7FFFFFFF, 5, 0, 0}}}, "", 0},
        {"brush style 10", {{39, {1, 10, 0, 0}}}, "", 9007},
        {"emf+ comment", {{70, {8, 0x2B464D45u, 0x4001, 0}}}, "", 0},
        {"unknown type", {{200, {1, 2, 3}}}, "", 0},
        {"short rectangle", {{43, {0, 0, 4}}}, "", 0},
        {"world transform", {{35, {f1, 0, 0, f1, 0, 0}}}, "", 0},
        {"ext create pen with dashes beyond record", {{95, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40000000u}}}, "", 0},
    };
    for (const Case& c : cases)
    {
        Emf emf;
        // The pen makes lines visible, and brush 1 with colour 0xFF does so for fills. These
        // records add no drawing lines, so cases that expect nothing can compare with an empty
        // string.
        emf.header().rec(37, {kBlackPen}).rec(39, {1, 0, 0xFF, 0}).rec(37, {1});
        for (const auto& r : c.records)
        {
            emf.put32(r.first);
            // The size is always computed from the fields present. A case with a false count thus
            // has a well-framed record, and it is the handler that has to notice.
            emf.put32(uint32_t(8 + 4 * r.second.size()));
            for (uint32_t v : r.second)
                emf.put32(v);
        }
        emf.eof();
        Played p(emf.finish());
        EXPECT_EQ(p.code, c.code) << c.name;
        const std::string calls = p.calls();
        const std::string prefix = "SetViewBox 0 0 96 96\n";
        ASSERT_EQ(calls.compare(0, prefix.size(), prefix), 0) << c.name << "\n" << calls;
        std::string drawn = calls.substr(prefix.size());
        // Cuts off the closing line, relying on Done being the last one logged.
        drawn = drawn.substr(0, drawn.size() - std::string("Done\n").size());
        if (c.expect.empty())
            EXPECT_EQ(drawn, "") << c.name;
        else
            EXPECT_NE(drawn.find(c.expect), std::string::npos) << c.name << "\n" << drawn;
    }
}

// The header's handle count is not a bound: writers give 0 or too few, and
// other readers draw such pictures with the objects their records make.
TEST(MfEmfPlayer, ObjectsPastTheDeclaredHandleCountAreKept)
{
    // Object 3 lies past the counts 0 and 1 and within 8, and the result must be the same for all
    // three.
    for (uint16_t handles : {0, 1, 8})
    {
        Emf emf;
        emf.header(0, 0, 2540, 2540, handles).rec(39, {3, 0, 0x00FF00u, 0}).rec(37, {3}).eof();
        Played p(emf.finish());
        EXPECT_EQ(p.code, 0) << handles;
        const MfGdiBrush* brush = p.device.Context().m_brush;
        // Has to stop the test here, because the next line reads through the pointer.
        ASSERT_NE(brush, nullptr) << handles;
        // The cast holds because the brushes on this device are made by the recording driver.
        EXPECT_EQ(static_cast<const rec::RecBrush*>(brush)->m_colour, CsColour(0x00FF00u)) << handles;
    }
}

TEST(MfEmfPlayer, ClipRegionWithRectangles)
{
    Emf emf;
    // A region of 48 bytes: a 32-byte header (its size, type 1, one rectangle, 16 bytes of data,
    // bounds 0 0 10 10), then the rectangle 2 3 8 9.
    std::vector<unsigned char> region = le32({32, 1, 1, 16, 0, 0, 10, 10, 2, 3, 8, 9});
    // The record body starts with the length of the region data, 48, and the combine mode 5, which
    // replaces the clip region.
    std::vector<unsigned char> body = le32({uint32_t(region.size()), 5});
    body.insert(body.end(), region.begin(), region.end());
    emf.header().raw(75, body).eof();
    Played p(emf.finish());
    EXPECT_EQ(p.code, 0);
    // Searches the full log, since calls() would hide the rectangle if it stands in a line that
    // begins with Create.
    EXPECT_NE(p.driver.joined().find("(2,3,8,9)"), std::string::npos) << p.driver.joined();
}

}  // namespace mf_emf_player_test
