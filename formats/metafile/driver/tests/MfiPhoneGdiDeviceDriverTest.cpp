// The platform drawing driver: sizes, pens, fills, blits, transforms and
// brushes, checked at chosen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/iPhoneBrush.h"
#include "formats/metafile/driver/iPhoneContextScope.h"
#include "formats/metafile/driver/iPhonePath.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsMath.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

namespace mfi_phone_gdi_device_driver_test {

using drivertest::Canvas;

// Fonts come from the pinned folders only, before any test asks for one.
static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

namespace {

const uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000, kGreen = 0x00FF00;

ChVector<CsPoint<double> > pts(std::initializer_list<CsPoint<double> > v)
{
    ChVector<CsPoint<double> > r;
    for (const CsPoint<double>& p : v)
        r.push_back(p);
    return r;
}

// A 4 x 2 image: left half red, right half blue, as an iPhoneBitmap.
MfGdiRasterBitmap* twoColourBitmap()
{
    unsigned char px[4 * 2 * 4];
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t v = x < 2 ? 0xFFFF0000u : 0xFF0000FFu;
            std::memcpy(px + (y * 4 + x) * 4, &v, 4);
        }
    return new iPhoneBitmap(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                            pg::Image::fromArgb32(px, 4, 2, 16));
}

} // namespace

TEST(MfiPhoneGdiDeviceDriver, BitmapSizes)
{
    struct Case
    {
        double w, h;
        int pw, ph;
    } cases[] = {{100, 50, 101, 51}, {3000, 2000, 2508, 1672}, {0, 0, 1, 1}, {2047, 2047, 2048, 2048}};
    for (const Case& c : cases)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> d(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(c.w, c.h)));
        ASSERT_TRUE(d) << c.w;
        EXPECT_EQ(d->GetContext()->width(), c.pw) << c.w;
        EXPECT_EQ(d->GetContext()->height(), c.ph) << c.w;
        EXPECT_EQ(d->GetSize()[0], c.w);
        EXPECT_LE(uint64_t(d->GetContext()->stride()) * d->GetContext()->height(), 4194304u * 4);
        EXPECT_EQ(d->GetContext()->pixel(0, 0), 0u);
        EXPECT_FALSE(d->EmittedGraphics());
    }
    for (double bad : {-1.0, double(NAN), double(INFINITY), 1e300})
        EXPECT_FALSE(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(bad, 10))) << bad;
}

TEST(MfiPhoneGdiDeviceDriver, DashPatternOfAThinPen)
{
    Canvas c(260, 10);
    c.pen(MfGdiPen::PS_DASHDOT, 0, kBlack);
    c.driver->Polyline(c.dc, pts({{0, 5}, {260, 5}}));
    // Width 1 on row 4 or 5; 80 on, 20 off, 20 on, 20 off.
    auto ink = [&](int x) { return (c.at(x, 4) | c.at(x, 5)) >> 24 != 0; };
    for (int x : {2, 40, 78, 102, 118, 142, 178, 182, 218})
        EXPECT_TRUE(ink(x)) << x;
    for (int x : {82, 98, 122, 138, 222, 238})
        EXPECT_FALSE(ink(x)) << x;
    EXPECT_EQ(c.at(40, 1), 0u);
}

// A user style dashes by the pen's own lengths (user units): 30 on, 10
// off, 5 on, 15 off. One that shows no dash, has a bad length or repeats
// within less than a pixel draws solid.
TEST(MfiPhoneGdiDeviceDriver, DashPatternOfAUserStyle)
{
    const auto dashes = [](const std::vector<double>& lengths) {
        ChVector<double> v;
        for (double l : lengths)
            v.push_back(l);
        return v;
    };
    {
        Canvas c(260, 10);
        c.dc.TakePen(c.driver->CreatePen(MfGdiPen::PS_USERSTYLE, 2, CsColour(kBlack), dashes({30, 10, 5, 15})));
        c.driver->Polyline(c.dc, pts({{0, 5}, {260, 5}}));
        auto ink = [&](int x) { return (c.at(x, 4) | c.at(x, 5)) >> 24 != 0; };
        for (int x : {2, 28, 42, 62, 88, 102})
            EXPECT_TRUE(ink(x)) << x;
        for (int x : {32, 38, 48, 58, 92, 108})
            EXPECT_FALSE(ink(x)) << x;
    }
    const std::vector<std::vector<double>> solid = {{}, {0, 10}, {10, -1}, {10, double(NAN)}, {0.1, 0.2}};
    for (const std::vector<double>& lengths : solid)
    {
        Canvas c(100, 10);
        c.dc.TakePen(c.driver->CreatePen(MfGdiPen::PS_USERSTYLE, 2, CsColour(kBlack), dashes(lengths)));
        c.driver->Polyline(c.dc, pts({{0, 5}, {100, 5}}));
        for (int x = 1; x < 99; ++x)
            ASSERT_NE((c.at(x, 4) | c.at(x, 5)) >> 24, 0u) << lengths.size() << " " << x;
    }
}

TEST(MfiPhoneGdiDeviceDriver, NestedSquaresMakeARing)
{
    Canvas c(64, 64);
    c.brush(kRed);
    c.pen(MfGdiPen::PS_SOLID, 2, kBlue);
    ChVector<ChVector<CsPoint<double> > > squares;
    squares.push_back(pts({{8, 8}, {56, 8}, {56, 56}, {8, 56}}));
    squares.push_back(pts({{24, 24}, {40, 24}, {40, 40}, {24, 40}}));
    c.driver->PolyPolygon(c.dc, squares);
    EXPECT_EQ(c.at(16, 32), 0xFFFF0000u); // ring
    EXPECT_EQ(c.at(32, 32), 0u);          // hole
    EXPECT_EQ(c.at(8, 32), 0xFF0000FFu);  // outer outline
    EXPECT_EQ(c.at(24, 32), 0xFF0000FFu); // inner outline
    // No outline along the segment joining the two squares.
    EXPECT_EQ(c.at(16, 16), 0xFFFF0000u);
    EXPECT_TRUE(c.driver->EmittedGraphics());
}

TEST(MfiPhoneGdiDeviceDriver, RectanglesEllipsesAndRoundRects)
{
    struct Case
    {
        const char* name;
        void (*draw)(Canvas&);
        int x, y;
        uint32_t expected;
    } cases[] = {
        {"swapped corners", [](Canvas& c) { c.driver->Rectangle(c.dc, 50, 40, 10, 10); }, 30, 25, 0xFFFF0000u},
        {"swapped corners: outside", [](Canvas& c) { c.driver->Rectangle(c.dc, 50, 40, 10, 10); }, 55, 25, 0u},
        {"round rect without radius is square", [](Canvas& c) { c.driver->RoundRect(c.dc, 10, 10, 50, 50, 0, 8); },
         11, 11, 0xFFFF0000u},
        {"round rect cuts its corner", [](Canvas& c) { c.driver->RoundRect(c.dc, 10, 10, 50, 50, 12, 12); }, 11, 11,
         0u},
        {"round rect fills its middle", [](Canvas& c) { c.driver->RoundRect(c.dc, 10, 10, 50, 50, 12, 12); }, 30,
         12, 0xFFFF0000u},
        {"ellipse inside", [](Canvas& c) { c.driver->ellipse(c.dc, 50, 50, 10, 10); }, 30, 30, 0xFFFF0000u},
        {"ellipse corner", [](Canvas& c) { c.driver->ellipse(c.dc, 10, 10, 50, 50); }, 12, 12, 0u},
        {"null brush fills nothing",
         [](Canvas& c) {
             c.dc.TakeBrush(c.driver->CreateNullBrush());
             c.driver->Rectangle(c.dc, 10, 10, 50, 50);
         },
         30, 30, 0u},
    };
    for (const auto& k : cases)
    {
        Canvas c(64, 64);
        c.brush(kRed);
        k.draw(c);
        EXPECT_EQ(c.at(k.x, k.y), k.expected) << k.name;
    }
}

TEST(MfiPhoneGdiDeviceDriver, EmittedGraphicsFlag)
{
    Canvas c(16, 16);
    c.brush(kRed);
    c.driver->MoveTo(c.dc, 1, 1);
    c.driver->LineTo(c.dc, 5, 5);
    CsPoint<double> start(0, 0);
    c.driver->CloseCurrentPath(c.dc, true, start);
    c.driver->SetViewBox(c.dc, 0, 0, 16, 16);
    EXPECT_FALSE(c.driver->EmittedGraphics());
    c.driver->Rectangle(c.dc, 1, 1, 4, 4);
    EXPECT_TRUE(c.driver->EmittedGraphics());
    c.driver->Done(c.dc);
    EXPECT_FALSE(c.driver->EmittedGraphics());
    // A blit of a bitmap without image still counts.
    iPhoneBitmap none(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(), nullptr);
    c.driver->BitBlt(c.dc, 0, 0, 4, 4, none, 0, 0, 0xCC0020, CsMatrix2D<double>(), 0);
    EXPECT_TRUE(c.driver->EmittedGraphics());
    // Flow without a started flow does nothing.
    c.driver->Done(c.dc);
    c.driver->Flow(CsString());
    uint32_t count = 7;
    c.driver->EndFlow(count, false);
    EXPECT_FALSE(c.driver->EmittedGraphics());
    EXPECT_EQ(count, 7u);
}

// The context a flow draws in: current and saved while the text is drawn,
// restored and no longer current afterwards, also when the drawing throws.
TEST(MfiPhoneGdiDeviceDriver, FlowContextIsRestoredWhenTheDrawingThrows)
{
    Canvas c(16, 16);
    pg::Context& context = *c.driver->GetContext();
    pg::Context* const before = pg::currentContext();
    const pg::Affine ctm = context.getCTM();
    try
    {
        const iPhoneContextScope scope(context);
        EXPECT_EQ(pg::currentContext(), &context);
        context.translateCTM(5, 7);
        throw CsException(1005);
    }
    catch (const CsException&)
    {
    }
    EXPECT_EQ(pg::currentContext(), before);
    const pg::Affine after = context.getCTM();
    EXPECT_EQ(after.tx, ctm.tx);
    EXPECT_EQ(after.ty, ctm.ty);
    // The driver's flow draws through the same scope: a flow ended without
    // text leaves the thread's current context as it was.
    c.driver->EndFlow();
    EXPECT_EQ(pg::currentContext(), before);
}

TEST(MfiPhoneGdiDeviceDriver, ViewBoxKeepsTheSmallerScale)
{
    struct Case
    {
        double l, t, r, b, sx, sy, tx, ty;
    } cases[] = {
        {0, 0, 200, 100, 2, 2, 0, 0},
        {0, 0, 100, 400, 1, 1, 0, 0},
        {10, 0, 210, -100, 2, -2, -20, 0},
        {0, 0, -200, 800, -0.5, 0.5, 0, 0},
    };
    for (const Case& k : cases)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> d(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(400, 400)));
        MfGdiDeviceContext dc;
        dc.Init(*d);
        d->SetViewBox(dc, k.l, k.t, k.r, k.b);
        const CsMatrix2D<double>& m = dc.m_transform.m_screen;
        EXPECT_EQ(m.m00, k.sx) << k.r;
        EXPECT_EQ(m.m11, k.sy) << k.r;
        EXPECT_EQ(m.m02, k.tx) << k.r;
        EXPECT_EQ(m.m12, k.ty) << k.r;
        EXPECT_EQ(d->GetViewBox()[2], k.r);
    }
    std::unique_ptr<MfiPhoneGdiDeviceDriver> d(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(400, 400)));
    MfGdiDeviceContext dc;
    dc.Init(*d);
    d->SetViewBox(dc, 5, 5, 5, 5); // no extent: the transform stays
    EXPECT_EQ(dc.m_transform.m_screen.m00, 1);
}

TEST(MfiPhoneGdiDeviceDriver, BlitsCombineByTheirRasterOperation)
{
    // The source's red and blue pixels on the white page (the transparent
    // bitmap), once or after a first copy; outside the blit nothing.
    std::unique_ptr<MfGdiRasterBitmap> bmp(twoColourBitmap());
    struct Case
    {
        uint32_t first, rop, left, right;
    } cases[] = {
        {0, 0x00CC0020u, 0xFFFF0000u, 0xFF0000FFu},      // SRCCOPY
        {0, 0x00550009u, 0xFF000000u, 0xFF000000u},      // DSTINVERT: the white page black
        {0, 0x00000042u, 0xFF000000u, 0xFF000000u},      // BLACKNESS
        {0, 0x00FF0062u, 0xFFFFFFFFu, 0xFFFFFFFFu},      // WHITENESS
        {0, 0x008800C6u, 0xFFFF0000u, 0xFF0000FFu},      // SRCAND on white: the source
        {0, 0x00EE0086u, 0u, 0u},                        // SRCPAINT on white: white, left as it was
        {0x00CC0020u, 0x00660046u, 0xFF000000u, 0xFF000000u}, // SRCINVERT onto itself: black
        {0x00CC0020u, 0x00330008u, 0xFF00FFFFu, 0xFFFFFF00u}, // NOTSRCCOPY
        {0x00CC0020u, 0x00AA0029u, 0xFFFF0000u, 0xFF0000FFu}, // the destination as it was
    };
    for (const Case& k : cases)
    {
        Canvas c(8, 4);
        if (k.first)
            c.driver->BitBlt(c.dc, 0, 0, 4, 2, *bmp, 0, 0, k.first, CsMatrix2D<double>(), 0);
        c.driver->BitBlt(c.dc, 0, 0, 4, 2, *bmp, 0, 0, k.rop, CsMatrix2D<double>(), 0);
        EXPECT_EQ(c.at(0, 0), k.left) << std::hex << k.rop;
        EXPECT_EQ(c.at(3, 1), k.right) << std::hex << k.rop;
        EXPECT_EQ(c.at(5, 0), 0u) << std::hex << k.rop;
    }
    // Stretched, whole source then a sub-image offset by two pixels.
    Canvas c(8, 4);
    c.driver->StretchBlt(c.dc, 0, 0, 8, 2, *bmp, 0, 0, 4, 2, 0xCC0020, CsMatrix2D<double>(), 0);
    EXPECT_EQ(c.at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(c.at(6, 1), 0xFF0000FFu);
    c.driver->StretchBlt(c.dc, 0, 2, 8, 2, *bmp, 2, 0, 2, 2, 0xCC0020, CsMatrix2D<double>(), 0);
    EXPECT_EQ(c.at(1, 3), 0xFF0000FFu);
    EXPECT_EQ(c.at(6, 2), 0xFF0000FFu);
}

TEST(MfiPhoneGdiDeviceDriver, TextureBrushCellsFollowTheOrigin)
{
    std::unique_ptr<MfGdiRasterBitmap> bmp(twoColourBitmap());
    std::unique_ptr<MfiPhoneGdiDeviceDriver> d(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(63, 63)));
    d->m_drawingOrigin = {20, 40};
    MfGdiDeviceContext dc;
    dc.Init(*d);
    dc.m_transform.SetWorldTransform(CsMatrix2D<double>(2, 0, 0, 2, 0, 0));
    MfGdiBrush* brush = d->CreateTextureBrush(dc, *bmp, true);
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->getStyle(), MfGdiBrush::BS_PATTERN);
    const iPhoneBrush::TextureData& t = *static_cast<iPhoneBrush*>(brush)->getTextureData();
    EXPECT_EQ(t.getImageRect().x, 20);
    EXPECT_EQ(t.getImageRect().y, 40);
    EXPECT_EQ(t.getImageRect().w, 8);
    EXPECT_EQ(t.getImageRect().h, 4);
    EXPECT_TRUE(t.getColorRef());
    EXPECT_EQ(dc.m_brushOrigin[0], 20);
    EXPECT_EQ(dc.m_brushOrigin[1], 40);

    // Filled: cells of 8 x 4 from (20, 40) in the base space (y up from the
    // bottom-left): red on the left half of each cell, blue on the right.
    dc.TakeBrush(brush);
    dc.m_transform.SetWorldTransform(CsMatrix2D<double>());
    d->Rectangle(dc, 0, 0, 64, 64);
    pg::Context& ctx = *d->GetContext();
    EXPECT_EQ(ctx.pixel(21, 63 - 41), 0xFFFF0000u);
    EXPECT_EQ(ctx.pixel(26, 63 - 41), 0xFF0000FFu);
    EXPECT_EQ(ctx.pixel(29, 63 - 41), 0xFFFF0000u);
    EXPECT_EQ(ctx.pixel(13, 63 - 41), 0xFFFF0000u);

    // A picture stretched twice over a rectangle at (16, 9) of a view that
    // turns y down and moves by (3, 63): the cell's corner is the rectangle's
    // corner through the whole transform, (19, 54), not (16, -9) without its
    // translation (which put red where blue belongs).
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> v(
            MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(63, 63)));
        MfGdiDeviceContext vdc;
        vdc.Init(*v);
        vdc.m_transform.SetWorldTransform(CsMatrix2D<double>(1, 0, 0, -1, 3, 63));
        CsMatrix2D<double> stretch(2, 0, 0, 2, 16, 9);
        MfGdiBrush* placed = v->CreateTextureBrush(vdc, *bmp, false, stretch, 0, 0, 0, 0);
        ASSERT_TRUE(placed);
        const iPhoneBrush::TextureData& p = *static_cast<iPhoneBrush*>(placed)->getTextureData();
        EXPECT_EQ(p.getImageRect().x, 19);
        EXPECT_EQ(p.getImageRect().y, 50);
        EXPECT_EQ(p.getImageRect().w, 8);
        EXPECT_EQ(p.getImageRect().h, 4);
        vdc.TakeBrush(placed);
        vdc.m_transform.SetWorldTransform(CsMatrix2D<double>());
        v->Rectangle(vdc, 0, 0, 64, 64);
        pg::Context& vc = *v->GetContext();
        EXPECT_EQ(vc.pixel(20, 63 - 52), 0xFFFF0000u);
        EXPECT_EQ(vc.pixel(24, 63 - 52), 0xFF0000FFu);
        EXPECT_EQ(vc.pixel(28, 63 - 52), 0xFFFF0000u);
    }

    // A cell too large to tile fills nothing.
    dc.m_transform.SetWorldTransform(CsMatrix2D<double>(5000, 0, 0, 5000, 0, 0));
    MfGdiBrush* huge = d->CreateTextureBrush(dc, *bmp, true);
    EXPECT_FALSE(static_cast<iPhoneBrush*>(huge)->getTextureData()->getColorRef());
    delete huge;
}

// A stretched picture's crops, each a 16.16 fraction of a side: what they
// leave of the picture fills the cell the whole picture would. The picture:
// quarters red, blue (top), green, white (bottom), 4 x 4 pixels, stretched
// twice at (16, 9) of a view that turns y down and moves by (3, 63), its
// cell (19, 46, 8, 8) in the base space, its top row at y 54.
TEST(MfiPhoneGdiDeviceDriver, TextureBrushCropsThePicture)
{
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, green = 0xFF00FF00u, white = 0xFFFFFFFFu;
    unsigned char px[4 * 4 * 4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t v = y < 2 ? (x < 2 ? red : blue) : (x < 2 ? green : white);
            std::memcpy(px + (y * 4 + x) * 4, &v, 4);
        }
    iPhoneBitmap bmp(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                     pg::Image::fromArgb32(px, 4, 4, 16));
    const struct
    {
        int32_t left, top, right, bottom;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, 0, 0, 0, red, blue, green, white},
        // The top left quarter, then the bottom right one, over the cell.
        {0, 0, 32768, 32768, red, red, red, red},
        {32768, 32768, 0, 0, white, white, white, white},
        // The left half, the bottom half.
        {0, 0, 32768, 0, red, red, green, green},
        {0, 32768, 0, 0, green, white, green, white},
        // Crops leaving nothing are not applied.
        {49152, 0, 32768, 0, red, blue, green, white},
        {0, 65536, 0, 0, red, blue, green, white},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> v(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(63, 63)));
        MfGdiDeviceContext dc;
        dc.Init(*v);
        dc.m_transform.SetWorldTransform(CsMatrix2D<double>(1, 0, 0, -1, 3, 63));
        CsMatrix2D<double> stretch(2, 0, 0, 2, 16, 9);
        MfGdiBrush* brush = v->CreateTextureBrush(dc, bmp, false, stretch, c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(brush);
        dc.TakeBrush(brush);
        dc.m_transform.SetWorldTransform(CsMatrix2D<double>());
        v->Rectangle(dc, 0, 0, 64, 64);
        pg::Context& ctx = *v->GetContext();
        // Pixels inside each quarter of the cell (columns 19 to 26, rows 10
        // to 17 from the top), away from its seams.
        const std::string what = std::to_string(c.left) + " " + std::to_string(c.top) + " " +
                                 std::to_string(c.right) + " " + std::to_string(c.bottom);
        EXPECT_EQ(ctx.pixel(21, 12), c.topLeft) << what;
        EXPECT_EQ(ctx.pixel(24, 12), c.topRight) << what;
        EXPECT_EQ(ctx.pixel(21, 15), c.bottomLeft) << what;
        EXPECT_EQ(ctx.pixel(24, 15), c.bottomRight) << what;
    }
}

// A stretched picture laid through a transform that mirrors or turns it (a
// flipped or rotated shape's picture fill) turns with it: the picture and
// the view of the test above, the shape's mirror or turn about the
// picture's centre (20, 13) applied first; crops cut the turned picture.
TEST(MfiPhoneGdiDeviceDriver, TextureBrushTurnsWithTheShape)
{
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, green = 0xFF00FF00u, white = 0xFFFFFFFFu;
    unsigned char px[4 * 4 * 4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t v = y < 2 ? (x < 2 ? red : blue) : (x < 2 ? green : white);
            std::memcpy(px + (y * 4 + x) * 4, &v, 4);
        }
    iPhoneBitmap bmp(MfGdiRasterBitmap::BI_PNG, MfGdiRasterBitmap::Orientation(),
                     pg::Image::fromArgb32(px, 4, 4, 16));
    const CsPoint<double> centre(20, 13);
    const double quarter = std::acos(0.0);
    const struct
    {
        const char* name;
        CsMatrix2D<double> shape;
        int32_t cropRight;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"as it is", CsMatrix2D<double>(), 0, red, blue, green, white},
        {"mirrored across", CsMatrix2D<double>::horizontalFlipMatrix(centre), 0, blue, red, white, green},
        {"mirrored upside down", CsMatrix2D<double>::verticalFlipMatrix(centre), 0, green, white, red, blue},
        {"half a turn", CsMatrix2D<double>::rotationMatrix(centre, 2 * quarter), 0, white, green, blue, red},
        // A quarter turn clockwise on the target (the view turns y down).
        {"a quarter turn", CsMatrix2D<double>::rotationMatrix(centre, quarter), 0, green, red, white, blue},
        {"three quarters", CsMatrix2D<double>::rotationMatrix(centre, 3 * quarter), 0, blue, white, red, green},
        // The left half of the picture, mirrored: red and green, swapped.
        {"left half mirrored", CsMatrix2D<double>::horizontalFlipMatrix(centre), 32768, red, red, green, green},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> v(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(63, 63)));
        MfGdiDeviceContext dc;
        dc.Init(*v);
        dc.m_transform.SetWorldTransform(CsMatrix2D<double>(1, 0, 0, -1, 3, 63) * c.shape);
        CsMatrix2D<double> stretch(2, 0, 0, 2, 16, 9);
        MfGdiBrush* brush = v->CreateTextureBrush(dc, bmp, false, stretch, 0, 0, c.cropRight, 0);
        ASSERT_TRUE(brush);
        dc.TakeBrush(brush);
        dc.m_transform.SetWorldTransform(CsMatrix2D<double>());
        v->Rectangle(dc, 0, 0, 64, 64);
        pg::Context& ctx = *v->GetContext();
        EXPECT_EQ(ctx.pixel(21, 12), c.topLeft) << c.name;
        EXPECT_EQ(ctx.pixel(24, 12), c.topRight) << c.name;
        EXPECT_EQ(ctx.pixel(21, 15), c.bottomLeft) << c.name;
        EXPECT_EQ(ctx.pixel(24, 15), c.bottomRight) << c.name;
    }
}

TEST(MfiPhoneGdiDeviceDriver, ClipRegionsAndGradients)
{
    // A region made from a path is empty: clipped path drawing shows nothing.
    {
        Canvas c(32, 32);
        c.brush(kRed);
        iPhonePath path;
        MfGdiRegion* r = c.driver->CreateRegion(c.dc, path);
        c.dc.SetClipRegion(*r);
        delete r;
        c.driver->Polygon(c.dc, pts({{0, 0}, {32, 0}, {32, 32}, {0, 32}}));
        EXPECT_EQ(c.at(16, 16), 0u);
        // Rectangles, ellipses and lines keep to the clip region too, as GDI
        // and LibreOffice draw them.
        c.driver->Rectangle(c.dc, 0, 0, 8, 8);
        EXPECT_EQ(c.at(4, 4), 0u);
        c.driver->ellipse(c.dc, 8, 8, 24, 24);
        EXPECT_EQ(c.at(16, 16), 0u);
    }
    // A rectangle region clips path drawing.
    {
        Canvas c(32, 32);
        c.brush(kGreen);
        ChVector<CsRect<double> > rs;
        rs.push_back(CsRect<double>(0, 0, 16, 32));
        MfGdiRegion* r = c.driver->CreateRegion(c.dc, rs);
        c.dc.SetClipRegion(*r);
        delete r;
        c.driver->Polygon(c.dc, pts({{0, 0}, {32, 0}, {32, 32}, {0, 32}}));
        EXPECT_EQ(c.at(8, 16), 0xFF00FF00u);
        EXPECT_EQ(c.at(24, 16), 0u);
    }
    // Gradient brushes run from the left edge of the gradient rectangle to
    // its right edge in the brush's transform, for paths, rectangles,
    // ellipses and rounded rectangles alike: a quarter turn makes them run
    // from top to bottom.
    for (const bool turned : {false, true})
        for (const int shape : {0, 1, 2, 3})
        {
            Canvas c(64, 64);
            const CsMatrix2D<double> m =
                turned ? CsMatrix2D<double>::rotationMatrix(CsPoint<double>(32, 32), CsMath::degToRad(90))
                       : CsMatrix2D<double>();
            c.dc.TakeBrush(c.driver->CreateLinearGradientBrush(
                c.dc, CsRect<double>(0, 0, 64, 64), CsColour(kRed), CsColour(kBlue), MfGdiBrush::WRAP_TILE, m, false,
                ChVector<CsColour>(), ChVector<double>(), ChVector<double>(), ChVector<double>()));
            if (shape == 1)
                c.driver->Rectangle(c.dc, 0, 0, 64, 64);
            else if (shape == 2)
                c.driver->ellipse(c.dc, 0, 0, 64, 64);
            else if (shape == 3)
                c.driver->RoundRect(c.dc, 0, 0, 64, 64, 8, 8);
            else
                c.driver->Polygon(c.dc, pts({{0, 0}, {64, 0}, {64, 64}, {0, 64}}));
            const uint32_t first = turned ? c.at(32, 2) : c.at(2, 32), last = turned ? c.at(32, 61) : c.at(61, 32);
            EXPECT_GT((first >> 16) & 0xFF, 200u) << turned << shape;
            EXPECT_GT(last & 0xFF, 200u) << turned << shape;
            EXPECT_EQ(turned ? c.at(2, 32) : c.at(32, 2), turned ? c.at(61, 32) : c.at(32, 61)) << turned << shape;
        }
}

TEST(MfiPhoneGdiDeviceDriver, PathsArcsAndCurrentPositions)
{
    Canvas c(64, 64);
    c.brush(kRed);
    c.pen(MfGdiPen::PS_SOLID, 1, kBlack);
    c.dc.m_path->Begin(c.dc);
    c.driver->MoveTo(c.dc, 10, 10);
    c.driver->LineTo(c.dc, 50, 10);
    c.driver->BezierTo(c.dc, 50, 30, 50, 30, 50, 50);
    CsPoint<double> end(0, 0);
    c.driver->ArcTo(c.dc, 10, 30, 50, 70, 50, 50, 10, 50, &end);
    EXPECT_NEAR(end[0], 10, 1e-6);
    EXPECT_NEAR(end[1], 50, 1e-6);
    CsPoint<double> start(-1, -1);
    c.driver->CloseCurrentPath(c.dc, true, start);
    EXPECT_EQ(start[0], 10);
    EXPECT_EQ(start[1], 10);
    EXPECT_EQ(c.at(30, 30), 0u); // nothing drawn while the path is open
    c.dc.m_path->End(c.dc);
    c.driver->StrokeAndFillPath(c.dc, true, true);
    // The arc runs counter-clockwise on the y-down page: over the top of its
    // circle, so the half disc below it stays empty.
    EXPECT_EQ(c.at(30, 20), 0xFFFF0000u);
    EXPECT_EQ(c.at(30, 45), 0u);
    EXPECT_EQ(c.at(30, 60), 0u);
    EXPECT_EQ(c.dc.m_currentPosition[0], 50);

    // ArcTo without an open path draws at once and gives its end, as GDI.
    c.dc.m_path->Abort(c.dc);
    CsPoint<double> arcEnd(3, 4);
    c.driver->ArcTo(c.dc, 0, 0, 10, 10, 10, 5, 0, 5, &arcEnd);
    EXPECT_NEAR(arcEnd[0], 0, 1e-6);
    EXPECT_NEAR(arcEnd[1], 5, 1e-6);

    // Arc outside a path strokes: the top half of a circle, counter-clockwise
    // in the context's default direction from (60, 32) to (4, 32).
    Canvas a(64, 64);
    a.pen(MfGdiPen::PS_SOLID, 2, kBlack);
    a.driver->Arc(a.dc, 4, 4, 60, 60, 60, 32, 4, 32);
    EXPECT_NE(a.at(32, 4) >> 24, 0u);
    EXPECT_EQ(a.at(32, 59) >> 24, 0u);
}

}  // namespace mfi_phone_gdi_device_driver_test
