/*
 * Collects the bytes of a picture through chained calls, runs them through PictReader and returns
 * the driver's log as text for a test to compare. The constructor writes the header, each further
 * call appends to the same buffer, and play comes last because it adds the closing opcode. The
 * reader draws on a local driver that adds the raster operation and the world translation to the
 * log.
 */
#pragma once
// A version 1 picture built byte by byte for the PICT reader's tests, played
// on the recording driver.
#include <string>
#include <vector>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/pict/PictReader.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/ChIStrStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pictest {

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
        // Keeps the low byte only, which lets u16 pass its value whole: 0x1234 goes out as 0x12,
        // 0x34.
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Shapes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Shapes& rect(int16_t l, int16_t t, int16_t r, int16_t bo)
    {
        return u16(uint16_t(t)).u16(uint16_t(l)).u16(uint16_t(bo)).u16(uint16_t(r));
    }
    // The size 10 counts its own two bytes and the rectangle's eight.
    Shapes& clip(int16_t l, int16_t t, int16_t r, int16_t bo) { return u8(0x01).u16(10).rect(l, t, r, bo); }
    Shapes& penSize(int16_t w, int16_t h) { return u8(0x07).u16(uint16_t(h)).u16(uint16_t(w)); }

    // Writes the count and the characters; the caller puts the opcode and position before them.
    // The count is one byte, so 255 characters is the limit.
    Shapes& text(const std::string& t) { u8(uint32_t(t.size())); for (char c : t) u8(uint8_t(c)); return *this; }
    Shapes& poly(uint32_t op, const std::vector<std::pair<int16_t, int16_t> >& points)
    {
        // The size covers itself, the bounds and four bytes a point: 22 for three points.
        u8(op).u16(uint32_t(10 + 4 * points.size())).rect(0, 0, 200, 200);
        for (const auto& p : points)
            u16(uint16_t(p.second)).u16(uint16_t(p.first));
        return *this;
    }

    // The drawing calls and the world translation in force at each.
    std::string play(std::vector<std::string> kinds = {"Rectangle", "Arc", "Pie", "MoveTo", "LineTo", "ellipse",
                                                       "RoundRect"})
    {
        u8(0xFF);
        struct Driver : RecordingDriver
        {
            MfGdiDeviceContext* dc = nullptr;
            void LineTo(MfGdiDeviceContext& d, double x, double y) override
            {
                RecordingDriver::LineTo(d, x, y);
                log.push_back("rop " + rec::num(d.m_rop2));
            }
            void Rectangle(MfGdiDeviceContext& d, int32_t l, int32_t t, int32_t r, int32_t bo) override
            {
                log.push_back("Rectangle " + rec::rect(CsRect<int32_t>(l, t, r, bo)) + " at " +
                              rec::num(d.m_transform.m_world.m02) + "," + rec::num(d.m_transform.m_world.m12));
            }
        } driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        // Drops whatever Init logged.
        driver.log.clear();
        ChIStrStream s(b.data(), uint32_t(b.size()));
        PictReader reader(s, driver, dc, uint32_t(b.size()));
        const int32_t code = codeOf([&] { reader.Process(nullptr); });
        std::string r = code ? "error " + std::to_string(code) + "\n" : "";
        // Keeps the order of the calls. The space after the kind stops "Arc" from matching a
        // longer name.
        for (const std::string& l : driver.log)
            for (const std::string& k : kinds)
                if (l.compare(0, k.size() + 1, k + " ") == 0)
                    r += l + "\n";
        return r;
    }
};

} // namespace pictest
