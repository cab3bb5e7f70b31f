// Image utilities: the bundle image cache, the bitmap-context record, the
// orientation transforms, straightening, fitting, cropping, grey and the
// picker's crop; views captured and searched for the first responder.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controls/PfTextField.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace image_utilities_test {

// A w x h picture of one colour, saved as a PNG.
void savePicture(const std::string& path, int w, int h, const pg::Rgba& colour)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    c->setFillColor(colour);
    c->fillRect({0, 0, double(w), double(h)});
    // A failed ASSERT leaves only this helper; the calling test runs on and fails later, where it
    // misses the picture.
    ASSERT_TRUE(c->savePng(path));
}

// A picture whose four quadrants differ: red, green (top), blue, white.
pg::ImageRef quadrants(int w, int h)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    // Turns the context to y down, so the first two colours fill the top half, where pixel(x, y)
    // has its small y values.
    c->translateCTM(0, h);
    c->scaleCTM(1, -1);
    const pg::Rgba colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        c->setFillColor(colours[i]);
        // i % 2 gives the column and the integer division i / 2 the row: i = 2 is column 0, row 1,
        // so blue fills the bottom left.
        c->fillRect({(i % 2) * w / 2.0, (i / 2) * h / 2.0, w / 2.0, h / 2.0});
    }
    return c->snapshot();
}

// Gives each test an empty image cache and a 320 x 480 screen at scale 1. Both are shared by the
// whole process and changed by the tests, so they are put back afterwards too.
class ImageUtilitiesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        UIImageExtensions::discardCache();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
    }
    // Runs even when an ASSERT ends the test early, so a scale of 2 set halfway does not reach the
    // next test.
    void TearDown() override
    {
        UIImageExtensions::discardCache();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
    }
};

TEST_F(ImageUtilitiesTest, BundleImageCache)
{
    const std::string one = zvtest::makeTempDir("kitbundle1"), two = zvtest::makeTempDir("kitbundle2");
    // The two icon files differ in colour as well as size, so a single pixel tells which one was
    // loaded.
    savePicture(one + "/icon.png", 10, 10, {1, 0, 0, 1});
    savePicture(one + "/icon@2x.png", 20, 20, {0, 0, 1, 1});
    savePicture(one + "/plain.png", 6, 6, {0, 1, 0, 1});
    savePicture(two + "/icon.png", 8, 8, {0, 1, 0, 1});
    auto b1 = pf::Bundle::bundleWithPath(one), b2 = pf::Bundle::bundleWithPath(two);
    ASSERT_TRUE(b1 && b2);

    pf::ImageRef a = UIImageExtensions::imageNamed("icon.png", b1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scale(), 1) << "scale 1: the double-density file is never looked for";
    EXPECT_EQ(UIImageExtensions::imageNamed("icon.png", b1), a) << "the same object from the cache";
    pf::ImageRef b = UIImageExtensions::imageNamed("icon.png", b2);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(UIImageExtensions::cachedImageCount(), 2u) << "one entry per bundle";

    // The missing name fails when its path is looked up; the empty name and the null bundle are
    // turned away before a key is made.
    EXPECT_FALSE(UIImageExtensions::imageNamed("missing.png", b1));
    EXPECT_FALSE(UIImageExtensions::imageNamed("", b1));
    EXPECT_FALSE(UIImageExtensions::imageNamed("icon.png", nullptr));
    EXPECT_EQ(UIImageExtensions::cachedImageCount(), 2u) << "nothing cached for what is missing";

    // Without this the icon cached at scale 1 would be returned again, as the cache key does not
    // include the scale.
    UIImageExtensions::discardCache();
    pf::Screen::main().configure(pf::Size{320, 480}, 2);
    pf::ImageRef doubled = UIImageExtensions::imageNamed("icon.png", b1);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->scale(), 2);
    // pixel() reads as alpha, red, green, blue from the high byte down, so this is opaque blue,
    // the colour of the "@2x" file.
    EXPECT_EQ(doubled->bitmap()->pixel(0, 0), 0xFF0000FFu);
    pf::ImageRef plain = UIImageExtensions::imageNamed("plain.png", b1);
    ASSERT_TRUE(plain) << "no double-density file: the plain one";
    EXPECT_EQ(plain->scale(), 1);
    pf::Screen::main().configure(pf::Size{320, 480}, 1.5);
    UIImageExtensions::discardCache();
    EXPECT_EQ(UIImageExtensions::imageNamed("icon.png", b1)->scale(), 1) << "only at exactly 2";
}

TEST_F(ImageUtilitiesTest, SharedBundleBackground)
{
    // Relies on the global bundle still being null, which makes imageNamed return null before it
    // touches the cache.
    EXPECT_FALSE(UIImageExtensions::genericZVBackgroundImage()) << "no shared bundle yet";
    gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
    ASSERT_TRUE(gSharedResBundle);
    pf::ImageRef back = UIImageExtensions::genericZVBackgroundImage();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size().w, 320);
    EXPECT_EQ(back->size().h, 480);
    EXPECT_EQ(UIImageExtensions::genericZVBackgroundImage(), back) << "from the cache";
    EXPECT_EQ(ZVSharedLocalizedString(u"OK"), u"OK");
    EXPECT_EQ(ZVSharedLocalizedString(u"Not a key"), u"Not a key");
    // The global outlives the test; left set, it would break the first expectation when the test
    // is repeated in the same process.
    gSharedResBundle.reset();
}

TEST_F(ImageUtilitiesTest, BitmapContextRecord)
{
    ZVBitmapContext r;
    ASSERT_EQ(ZVBitmapContextConstruct(&r, 5, 3, true), 0);
    EXPECT_EQ(r.bytesPerRow, 32u) << "4 x 5 rounded up to 16";
    // 32 bytes for each of 3 rows: the padding is counted, and the loop below checks it for zeros
    // too.
    EXPECT_EQ(r.dataSize, 96u);
    EXPECT_EQ(r.data, r.buffer);
    EXPECT_NE(r.colorSpace, nullptr);
    for (uint32_t i = 0; i < r.dataSize; ++i)
        ASSERT_EQ(r.data[i], 0) << "zero-filled";
    // y up from the bottom-left: a fill of the bottom row lands in the last
    // row of the buffer, as blue, green, red, alpha bytes.
    r.context->setFillColor(pg::Rgba{1, 0.5, 0, 1});
    r.context->fillRect({0, 0, 5, 1});
    r.context->flush();
    // Rows are stored from the top down, so the bottom one of three starts at byte 2 x 32 = 64.
    const unsigned char* last = r.data + 2 * r.bytesPerRow;
    EXPECT_EQ(last[0], 0);
    // Half of 255 is 127.5, which comes out as 128.
    EXPECT_EQ(last[1], 128);
    EXPECT_EQ(last[2], 255);
    EXPECT_EQ(last[3], 255);
    // The alpha of the top-left pixel is still 0, so the fill did not spread beyond the bottom
    // row.
    EXPECT_EQ(r.data[3], 0);
    pf::ImageRef image = ZVBitmapContextCreateUIImageWithScale(&r, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    // The same four bytes as above, 0, 128, 255 and 255, read as one value with alpha in the high
    // byte.
    EXPECT_EQ(image->bitmap()->pixel(0, 2), 0xFFFF8000u);
    r.context->fillRect({0, 0, 5, 3});
    EXPECT_TRUE(ZVBitmapContextCreateUIImageWithScale(&r, 1)) << "the context stays usable";
    ZVBitmapContextDestruct(&r);
    EXPECT_EQ(r.buffer, nullptr);
    EXPECT_EQ(r.width, 0u);
    ZVBitmapContextDestruct(&r); // harmless again

    ZVBitmapContext without;
    // Without pixel access the buffer is still allocated and drawn into; only data and dataSize
    // stay unset.
    ASSERT_EQ(ZVBitmapContextConstruct(&without, 4, 4, false), 0);
    EXPECT_EQ(without.data, nullptr);
    EXPECT_EQ(without.dataSize, 0u);
    ZVBitmapContextDestruct(&without);

    // A zero side or 40000 x 2 passes the size checks and is refused by the context, hence 3.
    // 100000 x 100000 has a row of 400000 bytes but 40000000000 in all, and a width of 0x7FFFFFFF
    // needs 8589934592 bytes for its one row; both exceed 32 bits, hence 2.
    struct Failure
    {
        uint32_t w, h;
        int result;
    } failures[] = {{0, 10, 3}, {10, 0, 3}, {40000, 2, 3}, {100000, 100000, 2}, {0x7FFFFFFF, 1, 2}};
    for (const Failure& f : failures)
    {
        ZVBitmapContext bad;
        EXPECT_EQ(ZVBitmapContextConstruct(&bad, f.w, f.h, true), f.result) << f.w << "x" << f.h;
        EXPECT_EQ(bad.buffer, nullptr);
        EXPECT_EQ(bad.context, nullptr);
        EXPECT_EQ(bad.width, 0u) << "already emptied";
        ZVBitmapContextDestruct(&bad);
        // The emptied record has no context, which is what the image call checks for.
        EXPECT_EQ(ZVBitmapContextCreateUIImageWithScale(&bad, 1), nullptr);
    }
}

TEST_F(ImageUtilitiesTest, OrientationTransformsAndStraightening)
{
    // The sides are unequal, so a width used in place of a height shows up in the sizes and
    // corners below.
    const pg::ImageRef bitmap = quadrants(40, 20);
    using O = pf::Image::Orientation;
    // Where the transform puts the bitmap's corners (y up; W 40, H 20).
    struct Case
    {
        O o;
        double width, height;                // orientationSize
        pg::Point origin, farCorner;         // images of (0, 0) and (W, H)
    } cases[] = {
        {O::Up, 40, 20, {0, 0}, {40, 20}},
        {O::Down, 40, 20, {40, 20}, {0, 0}},
        {O::Left, 20, 40, {0, 40}, {20, 0}},
        {O::Right, 20, 40, {20, 0}, {0, 40}},
        {O::UpMirrored, 40, 20, {40, 0}, {0, 20}},
        {O::DownMirrored, 40, 20, {0, 20}, {40, 0}},
        {O::LeftMirrored, 20, 40, {20, 40}, {0, 0}},
        {O::RightMirrored, 20, 40, {0, 0}, {20, 40}},
    };
    for (const Case& c : cases)
    {
        pf::ImageRef image = pf::Image::withBitmap(bitmap, 1, c.o);
        const pf::Size s = UIImageExtensions::orientationSize(image);
        EXPECT_EQ(s.w, c.width) << int(c.o);
        EXPECT_EQ(s.h, c.height) << int(c.o);
        const pg::Affine m = UIImageExtensions::orientationTransform(image);
        // Opposite corners of the 40 x 20 bitmap; their pairs of images differ for all eight
        // orientations, so no two cases can be confused.
        const pg::Point a = m.apply({0, 0}), b = m.apply({40, 20});
        // Compared with a tolerance because the sines and cosines are not exact: cos(kPi / 2) is a
        // tiny number, not 0.
        EXPECT_NEAR(a.x, c.origin.x, 1e-9) << int(c.o);
        EXPECT_NEAR(a.y, c.origin.y, 1e-9) << int(c.o);
        EXPECT_NEAR(b.x, c.farCorner.x, 1e-9) << int(c.o);
        EXPECT_NEAR(b.y, c.farCorner.y, 1e-9) << int(c.o);

        // Within the limit: the upright picture at its pixel size, each
        // quadrant where drawing it upright puts it.
        pf::ImageRef straight = UIImageExtensions::straightenAndScale(image, 100);
        ASSERT_TRUE(straight);
        EXPECT_EQ(straight->bitmap()->width(), int(c.width));
        EXPECT_EQ(straight->bitmap()->height(), int(c.height));
        EXPECT_EQ(straight->scale(), 1);
        // The expected picture is drawn straight into a y-down context, without going through
        // straightenAndScale, and the two are then compared exactly at every third pixel each way.
        std::unique_ptr<pg::Context> ref = pg::Context::createBitmap(int(c.width), int(c.height));
        ref->translateCTM(0, c.height);
        ref->scaleCTM(1, -1);
        image->drawInRect(*ref, {0, 0, c.width, c.height});
        ref->flush();
        for (int y = 0; y < int(c.height); y += 3)
            for (int x = 0; x < int(c.width); x += 3)
                ASSERT_EQ(straight->bitmap()->pixel(x, y), ref->pixel(x, y)) << int(c.o) << " " << x << "," << y;
        // Beyond it: the longer side at the limit, the picture filling it.
        pf::ImageRef small = UIImageExtensions::straightenAndScale(image, 10);
        ASSERT_TRUE(small);
        // The factor is 10 / 40 = 0.25, so the result is 10 x 5, or 5 x 10 for the quarter turns.
        EXPECT_EQ(std::max(small->bitmap()->width(), small->bitmap()->height()), 10);
        // Opaque first and last pixels show that the picture reaches both ends of the canvas, with
        // no transparent margin.
        EXPECT_EQ(small->bitmap()->pixel(0, 0) >> 24, 0xFFu);
        EXPECT_EQ(small->bitmap()->pixel(small->bitmap()->width() - 1, small->bitmap()->height() - 1) >> 24, 0xFFu);
    }
    EXPECT_FALSE(UIImageExtensions::straightenAndScale(nullptr, 10));
    // A limit below 1 is refused even though the picture itself is good.
    EXPECT_FALSE(UIImageExtensions::straightenAndScale(pf::Image::withBitmap(bitmap), 0));
}

TEST_F(ImageUtilitiesTest, GreyFitStretchAndCrop)
{
    const pg::ImageRef bitmap = quadrants(40, 20);
    // Scale 2 and Right both differ from the defaults, so a grey copy that lost either would be
    // noticed.
    pf::ImageRef image = pf::Image::withBitmap(bitmap, 2, pf::Image::Orientation::Right);
    pf::ImageRef grey = UIImageExtensions::convertToGrayscale(image);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->scale(), 2);
    EXPECT_EQ(grey->orientation(), pf::Image::Orientation::Right);
    const struct
    {
        int x, y;
        // One probe for each quadrant. The product is taken before the shift, giving 76, 149, 29
        // and 255; white is 255 and not the sum 254 because the three products are added first and
        // shifted once.
        unsigned value;
    } probes[] = {{5, 5, 306 * 255 >> 10}, {25, 5, 601 * 255 >> 10}, {5, 15, 117 * 255 >> 10}, {25, 15, 1024 * 255 >> 10}};
    for (const auto& p : probes)
    {
        // Read from the stored bitmap, so the probe positions ignore the Right orientation.
        const uint32_t v = grey->bitmap()->pixel(p.x, p.y);
        EXPECT_EQ(v, 0xFF000000u | p.value << 16 | p.value << 8 | p.value) << p.x << "," << p.y;
    }
    EXPECT_FALSE(UIImageExtensions::convertToGrayscale(nullptr));

    pf::ImageRef plain = pf::Image::withBitmap(bitmap);
    // The ratios are 100 / 40 = 2.5 and 100 / 20 = 5; the smaller is at least 1, so with
    // onlyDownscale the very same object comes back, where the next call enlarges it.
    EXPECT_EQ(UIImageExtensions::scaledImageToFitSize(plain, {100, 100}, true), plain) << "fits: itself";
    pf::ImageRef up = UIImageExtensions::scaledImageToFitSize(plain, {100, 100}, false);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->bitmap()->width(), 100);
    EXPECT_EQ(up->bitmap()->height(), 50);
    // The height fits already, but the width ratio of 0.5 is the smaller one and halves both
    // sides.
    pf::ImageRef down = UIImageExtensions::scaledImageToFitSize(plain, {20, 20}, true);
    EXPECT_EQ(down->bitmap()->width(), 20);
    EXPECT_EQ(down->bitmap()->height(), 10);

    pf::Screen::main().configure(pf::Size{320, 480}, 2);
    pf::ImageRef stretched = UIImageExtensions::stretchImageToSize(plain, {100, 30});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->scale(), 2);
    // 100 points at the screen's scale of 2; the height is 60 pixels in the same way, so the
    // second probe below lies near the bottom-right corner.
    EXPECT_EQ(stretched->bitmap()->width(), 200);
    EXPECT_EQ(stretched->bitmap()->pixel(4, 4), 0xFFFF0000u) << "the caps keep the corners";
    EXPECT_EQ(stretched->bitmap()->pixel(196, 56), 0xFFFFFFFFu);
    pf::Screen::main().configure(pf::Size{320, 480}, 1);

    // The crop ignores the orientation: the green quadrant, stretched.
    pf::ImageRef crop = UIImageExtensions::cropImageToRect(image, {20, 0, 20, 10}, {8, 4});
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->bitmap()->width(), 8);
    EXPECT_EQ(crop->bitmap()->pixel(4, 2), 0xFF00FF00u);

    // The picker: the crop widened by 80 points (in the original's pixels)
    // above and below, held inside the picture.
    pf::ImageRef original = pf::Image::withBitmap(quadrants(400, 1000));
    pf::ImageRef edited = pf::Image::withBitmap(quadrants(200, 100));
    // The same picture is passed as edited and original, so the sizes match and the original is
    // returned without a crop.
    EXPECT_EQ(UIImageExtensions::scaleImageWithEditingInfo(original, {original, {0, 0, 10, 10}}), original);
    UIImageExtensions::EditingInfo info{original, {0, 400, 400, 200}};
    pf::ImageRef picked = UIImageExtensions::scaleImageWithEditingInfo(edited, info);
    ASSERT_TRUE(picked);
    // k = 200 / 400 = 0.5, m = 160: (0, 240, 400, 520) at 0.5.
    EXPECT_EQ(picked->bitmap()->width(), 200);
    // 520 original pixels at 0.5.
    EXPECT_EQ(picked->bitmap()->height(), 260);
    // Chosen to overshoot at both ends: widened, the crop runs from -60 to 1110 in a picture 1000
    // high.
    info.cropRect = pg::Rect{0, 100, 400, 850};
    picked = UIImageExtensions::scaleImageWithEditingInfo(edited, info);
    ASSERT_TRUE(picked);
    // y' = -60: the height shrinks by the overshoot to 1110, then to 1000.
    EXPECT_EQ(picked->bitmap()->height(), 500);
}

TEST_F(ImageUtilitiesTest, ViewCaptureAndFirstResponder)
{
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 2);
    {
        // The inner block lets go of the window and views before the keyboard and application are
        // reset below.
        pf::Ref<pf::Window> window = pf::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
        // 30.5 points become exactly 61 pixels at scale 2, so the fraction must not be dropped
        // before scaling.
        pf::Ref<pf::View> box = pf::View::create({10, 10, 30.5, 20});
        box->setBackgroundColor(pf::Color{0, 0, 1, 1});
        pf::Ref<pf::View> inner = pf::View::create({0, 0, 10, 10});
        inner->setBackgroundColor(pf::Color{1, 0, 0, 1});
        box->addSubview(inner);
        window->addSubview(box);
        // Lets pending work finish before the view is captured.
        pf::RunLoop::main().runUntilIdle();
        pf::ImageRef shot = UIViewExtensions::captureToImage(*box);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->scale(), 2);
        EXPECT_EQ(shot->bitmap()->width(), 61);
        EXPECT_EQ(shot->bitmap()->height(), 40);
        // The subview covers 20 x 20 pixels from the top left; without the vertical flip in
        // captureToImage it would appear at the bottom, and this probe would be blue.
        EXPECT_EQ(shot->bitmap()->pixel(2, 2), 0xFFFF0000u) << "upright: the red subview at the top-left";
        EXPECT_EQ(shot->bitmap()->pixel(50, 35), 0xFF0000FFu);
        EXPECT_EQ(UIViewExtensions::compatibleScale(*box), 2);
        // Making the window key does not by itself make any view the first responder.
        EXPECT_EQ(UIViewExtensions::findFirstResponder(*window), nullptr);
        // A second branch beside box, so the search has to come back from a subtree without a
        // match before it finds the field.
        pf::Ref<pf::View> other = pf::View::create({0, 100, 50, 50});
        window->addSubview(other);
        pf::Ref<pf::TextField> field = pf::make<pf::TextField>();
        field->setFrame({0, 0, 40, 30});
        other->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(UIViewExtensions::findFirstResponder(*window), field.get()) << "depth first, past the first subview";
        EXPECT_EQ(UIViewExtensions::findFirstResponder(*field), field.get());
        // The search goes down from the view it is given, so a responder in a sibling branch is
        // not found.
        EXPECT_EQ(UIViewExtensions::findFirstResponder(*box), nullptr);
        // Focus is given up while the field and its window still exist, and the loop then runs
        // whatever that leaves pending.
        field->resignFirstResponder();
        pf::RunLoop::main().runUntilIdle();
    }
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    // These objects are shared by the process, so they are cleared for later tests, and the loop
    // is drained while the virtual clock is still installed.
    pf::Keyboard::shared().reset();
    pf::Application::shared().reset();
    pf::RunLoop::main().runUntilIdle();
    // The clock is a local of this test, so it is uninstalled before it is destroyed.
    pf::Clock::install(nullptr);
}

} // namespace image_utilities_test
