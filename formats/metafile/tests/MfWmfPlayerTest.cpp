// The WMF reader and player on the recording driver.
#include <gtest/gtest.h>


#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfWmfPlayer.h"
#include "formats/metafile/MfWmfReader.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/metafile/tests/WmfBuilder.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace mf_wmf_player_test {

using wmftest::Wmf;

namespace {

// "Emitted" only by drawing, not by the view box.
class PlayDriver : public RecordingDriver
{
public:
    bool EmittedGraphics() override
    {
        for (const std::string& l : log)
            if (l.compare(0, 6, "Create") != 0 && l.compare(0, 10, "SetViewBox") != 0 && l != "Done")
                return true;
        return false;
    }
};

struct Played
{
    PlayDriver driver;
    MfGdiGraphicsDevice device{driver};
    MfWmfPlayer player{device};
    MfWmfReader reader{player};
    int32_t code = 0;

    explicit Played(const std::vector<unsigned char>& bytes, bool fit = false, double w = 0, double h = 0)
    {
        device.Init();
        ChIStrStream s(bytes.data(), uint32_t(bytes.size()));
        code = codeOf([&] { reader.Play(s, fit, w, h); });
    }
    std::string calls() const
    {
        std::string r;
        for (const std::string& l : driver.log)
            if (l.compare(0, 6, "Create") != 0)
                r += l + "\n";
        return r;
    }
    const MfGdiTransform& t() { return device.Context().m_transform; }
};

// A black pen: style 0, width 1, colour 0, made and selected (object 0).
Wmf& withPen(Wmf& w)
{
    return w.rec(762, {0, 1, 0, 0, 0}).rec(301, {0});
}

} // namespace

TEST(MfWmfPlayer, PlaceableMapping)
{
    struct Case
    {
        int16_t l, t, r, b;
        uint16_t inch;
        double orgX, extX, extY, vx, vy;
    } cases[] = {
        {0, 0, 2000, 1000, 1000, 0, 2000, 1000, 192, 96},
        {100, 0, 0, 50, 96, 0, 100, 50, 100, 50},      // sorted
        {0, 0, 1440, 720, 0, 0, 1440, 720, 96, 48},    // 0 units per inch: 1440
    };
    for (const Case& c : cases)
    {
        Wmf w;
        w.placeable(c.l, c.t, c.r, c.b, c.inch).header().rec(524, {300, 400}).eof();
        Played p(w.finish(), true, 50, 50);
        EXPECT_EQ(p.code, 0);
        EXPECT_EQ(p.t().m_windowOrgX, c.orgX);
        EXPECT_EQ(p.t().m_viewportExtX, c.vx);
        EXPECT_EQ(p.t().m_viewportExtY, c.vy);
        // The later window extent changes only the window extent, even with fit.
        EXPECT_EQ(p.t().m_windowExtX, 400);
        EXPECT_EQ(p.t().m_windowExtY, 300);
        EXPECT_EQ(p.calls().substr(0, p.calls().find('\n')), "SetViewBox 0 0 " + rec::num(c.vx) + " " + rec::num(c.vy));
    }
    // An empty box sets no mapping: the standard sizing applies.
    Wmf empty;
    empty.placeable(5, 0, 5, 100, 1000).header().rec(524, {600, 1200}).eof();
    Played p(empty.finish());
    EXPECT_EQ(p.calls(), "SetViewBox 0 0 600 300\nDone\n");
}

TEST(MfWmfPlayer, SizingWithoutPlaceableHeader)
{
    struct Case
    {
        int32_t x, y;
        bool fit;
        std::string viewBox; // empty: none
    } cases[] = {
        {1200, 600, false, "SetViewBox 0 0 600 300"},
        {1200, -600, false, "SetViewBox 0 0 1200 600"},
        {1200, 600, true, "SetViewBox 0 0 50 40"},
        {0, 600, false, ""},
    };
    for (const Case& c : cases)
    {
        Wmf w;
        w.header().rec(526, {77, 77}).rec(524, {c.y, c.x}).eof();
        Played p(w.finish(), c.fit, 50, 40);
        EXPECT_EQ(p.calls(), (c.viewBox.empty() ? "" : c.viewBox + "\n") + "Done\n") << c.x << " " << c.y;
    }
    // After drawing, a window extent sizes nothing.
    Wmf late;
    withPen(late.header()).rec(531, {5, 5}).rec(524, {600, 1200}).eof();
    Played p(late.finish());
    EXPECT_EQ(p.calls(), "LineTo 5 5\nDone\n");
    // An embedded picture placed in part of the frame: the viewport scaled
    // by a half across and three quarters down keeps that scale through the
    // embedded picture's own window extent (once the extent set the viewport
    // to the whole frame again, and the picture covered it all).
    struct Embedded
    {
        bool fit;
        std::string viewBox;
        double x, y; // where the window's far corner (100, 100) lands
    } embedded[] = {
        {true, "SetViewBox 0 0 500 400", 250, 300},
        {false, "SetViewBox 0 0 600 300", 300, 225},
    };
    for (const Embedded& c : embedded)
    {
        Wmf e;
        withPen(e.header().rec(524, {600, 1200}).rec(1042, {4, 3, 2, 1}).rec(524, {100, 100}))
            .rec(531, {100, 100})
            .eof();
        Played q(e.finish(), c.fit, 500, 400);
        EXPECT_EQ(q.calls(), c.viewBox + "\nLineTo 100 100\nDone\n") << c.fit;
        const CsPoint<double> corner = q.t().GetTransformMatrix() * CsPoint<double>(100, 100);
        EXPECT_NEAR(corner[0], c.x, 1e-9) << c.fit;
        EXPECT_NEAR(corner[1], c.y, 1e-9) << c.fit;
    }
}

TEST(MfWmfReader, WordCountsAndShortStreams)
{
    // Count 1: a size that cannot be walked ends the picture there (9007),
    // drawn up to it; nothing after it is read.
    Wmf one;
    withPen(one.header()).rec(531, {1, 1});
    one.put32(1);
    one.rec(531, {2, 3}).eof();
    Played a(one.finish());
    EXPECT_EQ(a.code, 9007);
    EXPECT_EQ(a.calls(), "LineTo 1 1\nDone\n");

    // Count 0 ends like EOF.
    Wmf zero;
    withPen(zero.header()).rec(531, {1, 1});
    zero.put32(0);
    zero.rec(531, {2, 2}).eof();
    Played b(zero.finish());
    EXPECT_EQ(b.calls(), "LineTo 1 1\nDone\n");

    // A count far beyond the file: the play ends there.
    Wmf huge;
    withPen(huge.header()).rec(531, {1, 1});
    huge.put32(0x7FFFFFFF);
    huge.put16(531);
    Played c(huge.finish());
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.calls(), "LineTo 1 1\nDone\n");
}

// A record too short for its parameters is skipped by its size, as readers
// of the format do; so is one of sound size whose values cannot be played
// (GDI goes on after it); one naming no palette is ignored. The records
// after it are drawn and the picture is not reported malformed.
TEST(MfWmfPlayer, RecordsThatCannotBePlayedAreSkipped)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> raw; // a record as words
        int32_t code;
    } cases[] = {
        {"6-byte SETROP2", {3, 0, 260}, 0},
        {"short INTERSECTCLIPRECT", {5, 0, 1046, 1, 2}, 0},
        {"palette entries without palette", {5, 0, 55, 0, 0}, 0},
        {"resize without palette", {4, 0, 313, 4}, 0},
        {"polypolygon with a count of 1", {10, 0, 1336, 1, 1, 0, 0, 0, 0, 0}, 0},
        {"select of an object past the table", {4, 0, 301, 0x7FF0}, 0},
        {"delete of an object past the table", {4, 0, 496, 0x7FF0}, 0},
        {"brush style 10", {7, 0, 764, 10, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        Wmf w;
        withPen(w.header());
        for (uint16_t v : c.raw)
            w.put16(v);
        w.rec(531, {1, 1}).eof();
        Played p(w.finish());
        EXPECT_EQ(p.code, c.code) << c.name;
        EXPECT_NE(p.calls().find("LineTo 1 1"), std::string::npos) << c.name;
    }
    // An object that cannot be made keeps its slot: brush 1 is the green one.
    Wmf w;
    w.header();
    w.rec(764, {0, 0x00FF, 0, 0}).rec(764, {10, 0, 0, 0}).rec(764, {0, 0xFF00, 0, 0}).rec(301, {2});
    w.rec(1051, {4, 4, 0, 0}).eof();
    Played p(w.finish());
    EXPECT_EQ(p.code, 0);
    const MfGdiBrush* brush = p.device.Context().m_brush;
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(static_cast<const rec::RecBrush*>(brush)->m_colour, CsColour(0x00FF00u));
}

// A header that declares no objects still holds the ones its records make
// (with two declared, the second creation fills the last slot).
TEST(MfWmfPlayer, AHeaderDeclaringNoObjectsHoldsThemAll)
{
    for (uint16_t objects : {0, 2})
    {
        Wmf w;
        w.header(objects);
        w.rec(764, {0, 0x00FF, 0, 0}).rec(764, {0, 0xFF00, 0, 0}).rec(301, {1}).eof();
        Played p(w.finish());
        EXPECT_EQ(p.code, 0) << objects;
        const MfGdiBrush* brush = p.device.Context().m_brush;
        ASSERT_NE(brush, nullptr) << objects;
        EXPECT_EQ(static_cast<const rec::RecBrush*>(brush)->m_colour, CsColour(0x00FF00u)) << objects;
    }
}

TEST(MfWmfPlayer, RecordCases)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> raw; // one record as words
        std::string expect;        // must be logged; empty: nothing drawn
        int32_t code;
    } cases[] = {
        {"rectangle", {7, 0, 1051, 40, 30, 20, 10}, "Rectangle 10 20 30 40", 0},
        {"roundrect 18 bytes", {9, 0, 1564, 4, 6, 40, 30, 20, 10}, "RoundRect 10 20 30 40 3 2", 0},
        {"roundrect 20 bytes", {10, 0, 1564, 4, 6, 40, 30, 20, 10, 0}, "RoundRect 10 20 30 40 3 2", 0},
        {"arc 24 bytes", {12, 0, 2071, 1, 2, 3, 4, 40, 30, 20, 10, 0}, "Arc 10 20 30 40 4 3 2 1", 0},
        {"chord 24 bytes", {12, 0, 2096, 1, 2, 3, 4, 40, 30, 20, 10, 0}, "Chord 10 20 30 40 4 3 2 1", 0},
        {"polyline 10 bytes", {5, 0, 805, 1, 0}, "", 0},
        {"polyline", {9, 0, 805, 2, 1, 2, 3, 0xFFFF}, "Polyline {(1,2) (3,-1)}", 0},
        {"polyline points beyond", {7, 0, 805, 2, 1, 2}, "", 0},
        {"one-point polygon", {6, 0, 804, 1, 1, 2}, "", 0},
        {"polypolygon", {16, 0, 1336, 2, 2, 2, 0, 0, 5, 5, 1, 1, 2, 2}, "PolyPolygon {{(0,0) (5,5)} {(1,1) (2,2)}}", 0},
        {"polypolygon counts beyond", {8, 0, 1336, 1, 0x7FFF, 0, 0}, "", 0},
        {"stretch mode 5", {4, 0, 263, 5}, "", 0},
        {"map mode 9 ignored", {4, 0, 259, 9}, "", 0},
        {"brush style 10", {7, 0, 764, 10, 0, 0, 0}, "", 0},
        {"viewport extent ignored", {5, 0, 526, 10, 10}, "", 0},
        {"unknown function", {4, 0, 0x999, 1}, "", 0},
        {"region with 2^15 scans",
         {19, 0, 1791, 0, 6, 0, 0, 34, 0x8000, 2, 0, 0, 10, 10, 2, 0, 10, 0, 10, 2},
         "",
         0},
        {"region with an odd scan count", {19, 0, 1791, 0, 6, 0, 0, 34, 1, 3, 0, 0, 10, 10, 3, 0, 10, 0, 10, 3}, "", 0},
        {"region of one scan", {19, 0, 1791, 0, 6, 0, 0, 34, 1, 2, 0, 0, 10, 10, 2, 0, 10, 1, 9, 2}, "", 0},
        {"object index beyond the count", {4, 0, 301, 0xFFF0}, "", 0},
    };
    for (const Case& c : cases)
    {
        Wmf w;
        withPen(w.header(2));
        for (uint16_t v : c.raw)
            w.put16(v);
        w.eof();
        Played p(w.finish());
        EXPECT_EQ(p.code, c.code) << c.name;
        std::string drawn = p.calls();
        drawn = drawn.substr(0, drawn.size() - std::string("Done\n").size());
        if (c.expect.empty())
            EXPECT_EQ(drawn, "") << c.name;
        else
            EXPECT_NE(drawn.find(c.expect), std::string::npos) << c.name << "\n" << drawn;
    }
}

TEST(MfWmfPlayer, ObjectsTakeTheLowestFreeSlotUpToTheCount)
{
    // Two objects declared: a third creation is refused (and skipped);
    // deleting the first frees its slot for the next.
    Wmf w;
    w.header(2).rec(762, {0, 1, 0, 0, 0}).rec(762, {0, 2, 0, 0, 0}).rec(762, {0, 3, 0, 0, 0});
    w.rec(496, {0}).rec(762, {0, 4, 0, 0, 0}).eof();
    Played p(w.finish());
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.device.Objects().Size(), 2u);
}

TEST(MfWmfReader, ProgressUsesTheFileSizeEstimate)
{
    Wmf w;
    w.header();
    for (int i = 0; i < 10; ++i)
        w.rec(532, {i, i});
    w.eof();
    Played p(w.finish());
    // (9 + 10 x 5 + 3 - 9) / 3 = 17 records at most; 12 played.
    EXPECT_DOUBLE_EQ(p.reader.Progress(), 12.0 / 17);
    Wmf tiny;
    tiny.header();
    std::vector<unsigned char> b = tiny.finish();
    b[6] = 4; // a file size below the header's
    Played q(b);
    EXPECT_EQ(q.reader.Progress(), -1.0);
}

}  // namespace mf_wmf_player_test
