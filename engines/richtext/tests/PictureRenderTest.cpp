// Pictures drawn by the rich-text device: a four-colour PNG whole and cut to
// one quadrant, a null picture, empty targets, bitmaps kept by size in the
// layout context, and damaged picture data of every kind.
#include "engines/richtext/GeneralPictureImpl.h"
#include "engines/richtext/RenderPicture.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/BitmapUtil.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace picture_render_test {

using namespace ORX::RTEngine;
using ORX::SCEngine::SC_PictureData;
using ORX::SCEngine::SC_PictureDataW2003;
using ORX::Smart_ptr;

const uint32_t kQuadrants[4] = {0xFFDC1E1Eu, 0xFF1EA028u, 0xFF1E3CD2u, 0xFFF0C814u};

// The bytes of a PNG of size x size pixels: red, green (top), blue, yellow
// (bottom), made by the platform layer.
std::vector<unsigned char> quadrantPng(int size)
{
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(size, size);
    context->flush();
    unsigned char* data = context->data();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const uint32_t c = kQuadrants[(x >= size / 2) + 2 * (y >= size / 2)];
            std::memcpy(data + size_t(y) * context->stride() + size_t(x) * 4, &c, 4);
        }
    context->markDirty();
    const std::string dir = zvtest::makeTempDir("zvtest-picture");
    const std::string path = dir + "/quad.png";
    EXPECT_TRUE(context->savePng(path));
    const std::string file = zvtest::readFile(path);
    std::remove(path.c_str());
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    return bytes;
}

// Draws the device bitmap of the picture at (10, 10) of a white 120 x 120
// surface and returns the surface.
std::unique_ptr<pg::Context> drawPicture(ZV_PictureBase* picture, const Rectangle<kViewSpace>& target,
                                         const Rectangle<kViewSpace>& crop, bool& made)
{
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(120, 120);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper());
    Smart_ptr<ZV_iPhoneFontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    ZV_iPhoneDevice device(context.get(), nullptr, fonts);
    device.DrawShade(Rectangle<kViewSpace>(0, 0, 120, 120), ZV_Color(255, 255, 255));
    std::unique_ptr<ZV_iDeviceBitmap> bitmap;
    if (picture)
        bitmap.reset(device.makeDeviceBitmap(target, crop, *picture));
    made = bitmap != nullptr;
    if (bitmap)
    {
        EXPECT_EQ(target.Width(), bitmap->getWidthInPixels());
        EXPECT_EQ(target.Height(), bitmap->getHeightInPixels());
        device.DrawDeviceBitmap(*bitmap, Point<kViewSpace>(10, 10), false);
    }
    return context;
}

// Whether the pixel is within 8 of the colour on every channel.
bool near(uint32_t pixel, uint32_t colour)
{
    for (int shift : {0, 8, 16})
    {
        const int a = (pixel >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
        if (a - b > 8 || b - a > 8)
            return false;
    }
    return true;
}

TEST(RenderPicture, WholeAndCroppedQuadrants)
{
    const std::vector<unsigned char> png = quadrantPng(40);
    ASSERT_GT(png.size(), 8u);
    GeneralPictureImpl picture(
        Smart_ptr<SC_PictureData>(new SC_PictureDataW2003(png.data(), int32_t(png.size()), 40, 40, 6, 0)));

    // Whole, at twice its size: each quadrant where it belongs.
    bool made = false;
    const Rectangle<kViewSpace> whole(200, 300, 280, 380);
    std::unique_ptr<pg::Context> out = drawPicture(&picture, whole, whole, made);
    ASSERT_TRUE(made);
    EXPECT_TRUE(near(out->pixel(15, 15), kQuadrants[0])) << std::hex << out->pixel(15, 15);
    EXPECT_TRUE(near(out->pixel(85, 15), kQuadrants[1])) << std::hex << out->pixel(85, 15);
    EXPECT_TRUE(near(out->pixel(15, 85), kQuadrants[2])) << std::hex << out->pixel(15, 85);
    EXPECT_TRUE(near(out->pixel(85, 85), kQuadrants[3])) << std::hex << out->pixel(85, 85);
    EXPECT_TRUE(near(out->pixel(95, 95), 0xFFFFFFFFu));

    // Cut to the bottom-right quadrant: the whole picture (80 x 80) sits 40
    // pixels up and left of the 40 x 40 target, so only yellow shows (the
    // scaling blends the first pixels along the cut edges a little).
    const Rectangle<kViewSpace> target(200, 300, 240, 340);
    const Rectangle<kViewSpace> crop(160, 260, 240, 340);
    out = drawPicture(&picture, target, crop, made);
    ASSERT_TRUE(made);
    for (int y = 13; y < 49; y += 3)
        for (int x = 13; x < 49; x += 3)
            ASSERT_TRUE(near(out->pixel(x, y), kQuadrants[3])) << x << "," << y << " " << std::hex << out->pixel(x, y);
    EXPECT_TRUE(near(out->pixel(55, 55), 0xFFFFFFFFu));

    // Cut to the top-left quadrant: only red.
    out = drawPicture(&picture, target, Rectangle<kViewSpace>(200, 300, 280, 380), made);
    ASSERT_TRUE(made);
    EXPECT_TRUE(near(out->pixel(13, 13), kQuadrants[0]));
    EXPECT_TRUE(near(out->pixel(47, 47), kQuadrants[0]));

    // Nothing for a target or a crop without extent.
    out = drawPicture(&picture, Rectangle<kViewSpace>(0, 0, 0, 20), whole, made);
    EXPECT_FALSE(made);
    out = drawPicture(&picture, whole, Rectangle<kViewSpace>(0, 0, 20, 0), made);
    EXPECT_FALSE(made);
}

TEST(RenderPicture, NullPictureDrawsNothing)
{
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(30, 20)));
    ASSERT_TRUE(driver);
    MfGdiDeviceContext dc;
    dc.Init(*driver);
    RenderPicture(nullptr, *driver, dc, Rectangle<kViewSpace>(5, 5, 35, 25), Rectangle<kViewSpace>(5, 5, 35, 25));
    driver->Done(dc);
    pg::ImageRef image = driver->GetContext()->snapshot();
    ASSERT_TRUE(image);
    EXPECT_GE(image->width(), 30);
    EXPECT_GE(image->height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(0u, image->pixel(x, y) >> 24) << x << "," << y;
}

// Damaged data of each kind ends with a bitmap of the target (the picture's
// frame grey or nothing) or none from the converter, never a failure.
TEST(RenderPicture, DamagedPictureData)
{
    std::vector<unsigned char> png = quadrantPng(16);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + png.size() / 2);
    // A JPEG start claiming 65,535 x 65,535 pixels, then nothing.
    const unsigned char hugeJpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03,
                                      0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    // A DIB header claiming a colour table past its end, and one of 40 bytes
    // with nothing after it.
    unsigned char dib[54] = {'B', 'M'};
    dib[14] = 40;
    dib[18] = 4;
    dib[22] = 4;
    dib[26] = 1;
    dib[28] = 8;
    dib[46] = 0xFF; // 255 colours used
    unsigned char bareDib[40] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    // Metafile bytes that are no metafile, and a "deflated" one that is not.
    const unsigned char garbage[64] = {1, 2, 3, 4, 5};
    struct Row
    {
        const unsigned char* bytes;
        size_t size;
        int32_t kind;
        uint32_t uncompressed;
    };
    const Row rows[] = {
        {truncated.data(), truncated.size(), 6, 0},
        {hugeJpeg, sizeof hugeJpeg, 5, 0},
        {dib, sizeof dib, 7, 0},
        {bareDib, sizeof bareDib, 7, 0},
        {garbage, sizeof garbage, 2, 0},
        {garbage, sizeof garbage, 3, 1 << 20},
        {garbage, sizeof garbage, 4, 0},
        {garbage, sizeof garbage, 9, 0},
    };
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(8, 8)));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        Smart_ptr<SC_PictureData> data(
            new SC_PictureDataW2003(row.bytes, int32_t(row.size), 40, 40, row.kind, int32_t(row.uncompressed)));
        EshBlipTypeEnums kind = EshBlipType_error;
        std::unique_ptr<MfGdiRasterBitmap> bitmap(ORX::SCEngine::createBitmapFromBlip(
            *driver, *data, MfGdiRasterBitmap::Orientation(0, false), kind));
        EXPECT_EQ(row.kind, int32_t(kind));
        if (row.kind == 9)
        {
            EXPECT_FALSE(bitmap);
        }
        GeneralPictureImpl picture(data);
        bool made = false;
        drawPicture(&picture, Rectangle<kViewSpace>(0, 0, 40, 40), Rectangle<kViewSpace>(0, 0, 40, 40), made);
        EXPECT_TRUE(made);
    }
}

} // namespace picture_render_test
