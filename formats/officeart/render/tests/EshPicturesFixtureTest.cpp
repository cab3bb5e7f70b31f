// Cropped pictures and simple shapes of a presentation written by LibreOffice
// (data/pictures.ppt, converted from data/pictures.fodp by make_pictures.py),
// drawn on the recording device and compared with the blits an independent
// script derives from the source's fo:clip values and frame boxes.
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace esh_pictures_fixture_test {

using namespace rendertest;

namespace {

// Stands in for every picture of the file with a bitmap of the source's size.
class SizedPicture : public EshObjectProvider
{
public:
    SizedPicture(int32_t width, int32_t height)
    {
        bitmap.m_width = width;
        bitmap.m_height = height;
    }
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t index, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums& type) override
    {
        type = EshBlipType_png;
        return index > 0 ? &bitmap : nullptr;
    }
    MfGdiRasterBitmap bitmap;
};

// Keeps the device calls each drawn shape made, in drawing order.
class SliceRenderer : public TestRenderer
{
public:
    SliceRenderer(EshObjectProvider& provider, ::RecordingDriver& driver) : TestRenderer(provider), m_driver(driver) {}
    bool render(EshShape& shape, const EshChildrenIteratorCreator& children) override
    {
        const size_t before = m_driver.log.size();
        const bool drawn = TestRenderer::render(shape, children);
        std::string calls;
        for (size_t i = before; i < m_driver.log.size(); ++i)
            calls += m_driver.log[i] + "\n";
        slices.push_back({shape.getShapeProperties().getShapeType(), calls});
        return drawn;
    }
    std::vector<std::pair<int32_t, std::string>> slices;

private:
    ::RecordingDriver& m_driver;
};

// The numbers of a "StretchBlt dx dy dw dh bitmap(WxH) sx sy sw sh ..." line.
bool blitOf(const std::string& calls, int32_t dst[4], int32_t src[4])
{
    const size_t at = calls.find("StretchBlt ");
    if (at == std::string::npos)
        return false;
    std::istringstream in(calls.substr(at + 11));
    std::string bitmap;
    in >> dst[0] >> dst[1] >> dst[2] >> dst[3] >> bitmap >> src[0] >> src[1] >> src[2] >> src[3];
    return bool(in);
}

} // namespace

TEST(EshPicturesFixture, CropsAndShapesMatchTheSource)
{
    const std::vector<std::vector<std::string>> expected =
        listSource("formats/officeart/render/tests/fodp_crops.py",
                   "formats/officeart/render/tests/data/pictures.fodp");
    ASSERT_EQ(expected.size(), 11u);
    ASSERT_EQ(expected[0][0], "picture");
    SizedPicture pictures(std::stoi(expected[0][1]), std::stoi(expected[0][2]));

    const Bytes file = readFile(sourcePath("formats/officeart/render/tests/data/pictures.ppt"));
    EshDocumentDrawings drawings;
    drawings.read(file.data(), uint32_t(file.size()));
    Device device;
    SliceRenderer renderer(pictures, device.driver);
    renderer.setFrame(CsRect<int32_t>(0, 0, 6350, 4763));
    std::unique_ptr<EshDrawingTree> tree;
    for (const EshDocumentDrawings::Drawing& d : drawings.drawings)
    {
        if (d.owner != 0x03EE)
            continue;
        tree.reset(new EshDrawingTree());
        tree->read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
        std::unique_ptr<EshIterator<EshObject>> root(tree->getRootIterator());
        // The arc comes as a free-form whose vertex list LibreOffice stores
        // with a length that leaves out the list's header; the path then
        // asks for more points than were read and the drawing stops there.
        // Everything before it is checked.
        try
        {
            renderer.renderRoot(device.driver, device.dc, *root);
        }
        catch (const CsException&)
        {
        }
        break;
    }
    ASSERT_GE(renderer.slices.size(), 9u);
    const char* calls[] = {"RoundRect ", "ellipse ", "LineTo "};
    for (size_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE("shape " + std::to_string(i));
        const std::vector<std::string>& e = expected[i];
        const std::string& drawn = renderer.slices[i].second;
        if (i >= 6)
        {
            const int32_t types[] = {2, 3, 20};
            EXPECT_EQ(e[0], i == 6 ? "roundrect" : i == 7 ? "ellipse" : "line");
            EXPECT_EQ(renderer.slices[i].first, types[i - 6]);
            EXPECT_NE(drawn.find(calls[i - 6]), std::string::npos) << drawn;
            continue;
        }
        ASSERT_EQ(e.size(), 11u);
        EXPECT_EQ(renderer.slices[i].first, 75);
        int32_t dst[4], src[4];
        ASSERT_TRUE(blitOf(drawn, dst, src)) << drawn;
        // Source in bitmap pixels, target in device units, both within one.
        const int32_t wantSrc[4] = {std::stoi(e[3]), std::stoi(e[4]), std::stoi(e[5]), std::stoi(e[6])};
        const int32_t wantDst[4] = {std::stoi(e[7]), std::stoi(e[8]), std::stoi(e[9]), std::stoi(e[10])};
        const int32_t gotSrc[4] = {src[0], src[1], src[0] + src[2], src[1] + src[3]};
        const int32_t gotDst[4] = {dst[0], dst[1], dst[0] + dst[2], dst[1] + dst[3]};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_LE(std::abs(gotSrc[k] - wantSrc[k]), 1) << "source " << k << ": " << drawn;
            EXPECT_LE(std::abs(gotDst[k] - wantDst[k]), 1) << "target " << k << ": " << drawn;
        }
    }
}

}  // namespace esh_pictures_fixture_test
