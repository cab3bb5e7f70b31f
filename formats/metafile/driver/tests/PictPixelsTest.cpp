// The PICT generator's pictures drawn through the reader and the driver,
// compared with the pixels they must show and with ImageMagick's reading.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pict_pixels_test {

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/metafile/pict/tests/data/";

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The picture drawn at one pixel per unit of its frame (the size of its
// PNG), saved as PNG.
bool render(const std::string& name, const std::string& out)
{
    const std::vector<unsigned char> pict = readBytes(kData + name + ".pict");
    const std::vector<unsigned char> png = readBytes(kData + name + ".png");
    pg::ImageRef want = pg::Image::fromPng(png.data(), png.size());
    if (!want)
        return false;
    MfRender::Result r =
        MfRender::renderMetafile(pict.data(), pict.size(), uint32_t(want->width()), uint32_t(want->height()));
    return r.driver && pg::savePng(*r.driver->GetContext(), out);
}

} // namespace

TEST(PictPixels, GeneratedPicturesShowTheirPixels)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    pgtest::useTestFonts();
    pgtest::TempDir dir;
    struct Case
    {
        const char* name;
        const char* limits;
    } cases[] = {
        // Axis-aligned shapes, lines and solid fills: every pixel away from
        // a shape edge. The device's pens end flat at the end points, where
        // QuickDraw's square pen reaches the pen size further: the ends of
        // the two lines are left out.
        {"shapes_v2", " --exact --mask 10,60,12,64 --mask 62,60,64,64 --mask 80,50,84,52 --mask 80,86,84,88"},
        {"curves_v2", ""},
        {"text_v2", " --mad 10 --within 64 --share 0.93"},
    };
    for (const Case& c : cases)
    {
        const std::string mine = dir.path + "/" + c.name + ".png";
        ASSERT_TRUE(render(c.name, mine)) << c.name;
        const PythonOutput diff = zvtest::imageDiffOutput(kData + c.name + ".png " + mine + c.limits);
        EXPECT_EQ(diff.status, 0) << c.name << ": " << diff.out;
    }
}

}  // namespace pict_pixels_test
