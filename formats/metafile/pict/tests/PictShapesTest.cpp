// PICT shapes and lines on the recording driver.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/pict/PictReader.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace {

// A version 1 picture behind a 512-byte file header, frame 0, 0, 200, 200.
struct Shapes
{
    std::vector<unsigned char> b;
    Shapes()
    {
        b.assign(512, 0);
        u16(0).rect(0, 0, 200, 200).u8(0x11).u8(0x01);
    }
    Shapes& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Shapes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Shapes& rect(int16_t l, int16_t t, int16_t r, int16_t bo)
    {
        return u16(uint16_t(t)).u16(uint16_t(l)).u16(uint16_t(bo)).u16(uint16_t(r));
    }
    Shapes& clip(int16_t l, int16_t t, int16_t r, int16_t bo) { return u8(0x01).u16(10).rect(l, t, r, bo); }
    Shapes& penSize(int16_t w, int16_t h) { return u8(0x07).u16(uint16_t(h)).u16(uint16_t(w)); }

    // The drawing calls and the world translation in force at each.
    std::string play()
    {
        u8(0xFF);
        struct Driver : RecordingDriver
        {
            MfGdiDeviceContext* dc = nullptr;
            void Rectangle(MfGdiDeviceContext& d, int32_t l, int32_t t, int32_t r, int32_t bo) override
            {
                log.push_back("Rectangle " + rec::rect(CsRect<int32_t>(l, t, r, bo)) + " at " +
                              rec::num(d.m_transform.m_world.m02) + "," + rec::num(d.m_transform.m_world.m12));
            }
        } driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        driver.log.clear();
        ChIStrStream s(b.data(), uint32_t(b.size()));
        PictReader reader(s, driver, dc, uint32_t(b.size()));
        const int32_t code = codeOf([&] { reader.Process(nullptr); });
        std::string r = code ? "error " + std::to_string(code) + "\n" : "";
        for (const std::string& l : driver.log)
            if (l.compare(0, 9, "Rectangle") == 0 || l.compare(0, 3, "Arc") == 0 || l.compare(0, 3, "Pie") == 0 ||
                l.compare(0, 6, "MoveTo") == 0 || l.compare(0, 6, "LineTo") == 0 || l.compare(0, 7, "ellipse") == 0 ||
                l.compare(0, 9, "RoundRect") == 0)
                r += l + "\n";
        return r;
    }
};

} // namespace

TEST(PictShapes, RectanglesLinesAndArcs)
{
    struct Case
    {
        const char* name;
        Shapes pict;
        const char* calls;
    } cases[] = {
        {"frameRect with a 2 x 2 pen", Shapes().penSize(2, 2).u8(0x30).rect(10, 10, 20, 20),
         "Rectangle (10,10,18,18) at 1,1\n"},
        {"frameRect with a 0 x 0 pen", Shapes().penSize(0, 0).u8(0x30).rect(10, 10, 20, 20), ""},
        {"paintRect under a clip, then paintSameRect", Shapes().clip(10, 10, 50, 50).u8(0x31).rect(0, 0, 100, 100).u8(0x39),
         "Rectangle (10,10,50,50) at 0,0\nRectangle (10,10,49,49) at 0,0\n"},
        {"paintRect outside the clip", Shapes().clip(10, 10, 50, 50).u8(0x31).rect(60, 60, 70, 70), ""},
        {"line cut by the clip", Shapes().clip(10, 10, 50, 50).u8(0x20).u16(0).u16(0).u16(100).u16(100),
         "MoveTo 10 10\nLineTo 50 50\n"},
        {"line outside the clip", Shapes().clip(10, 10, 50, 50).u8(0x20).u16(60).u16(0).u16(60).u16(100), ""},
        {"frameArc start 0, arc 90", Shapes().u8(0x60).rect(0, 0, 100, 100).u16(0).u16(90),
         "Arc 0 0 100 100 100 50 50 0\n"},
        {"paintArc of extent 0", Shapes().u8(0x61).rect(0, 0, 100, 100).u16(0).u16(0), ""},
        {"paintOval, frameSameOval", Shapes().u8(0x51).rect(5, 6, 50, 60).u8(0x58), "ellipse 5 6 50 60\nellipse 5 6 50 60\n"},
        {"paintRoundRect with oval size 10 x 8", Shapes().u8(0x0B).u16(8).u16(10).u8(0x41).rect(0, 0, 40, 30),
         "RoundRect 0 0 40 30 5 4\n"},
        {"pen mode 23 draws no rectangle", Shapes().u8(0x08).u16(23).u8(0x31).rect(0, 0, 10, 10), ""},
        {"short line", Shapes().u8(0x22).u16(5).u16(5).u8(10).u8(0xFE), "MoveTo 5 5\nLineTo 15 3\n"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.pict.play(), c.calls) << c.name;
}

TEST(PictShapes, ColourConstantsAndPatternColours)
{
    EXPECT_EQ(PictReader::QuickDrawColour(100), 0x777777u);
    EXPECT_EQ(PictReader::QuickDrawColour(33), 0x000000u);
    EXPECT_EQ(PictReader::QuickDrawColour(205), 0xFF0000u);
    EXPECT_TRUE(PictReader::IsPatternSolid(std::vector<unsigned char>(8, 0xFF).data()));
    EXPECT_TRUE(PictReader::IsPatternSolid(std::vector<unsigned char>(8, 0x00).data()));
    const unsigned char half[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    EXPECT_FALSE(PictReader::IsPatternSolid(half));
}
