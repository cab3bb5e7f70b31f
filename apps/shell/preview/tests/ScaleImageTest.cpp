// Preview scaling: the fit and fill table, the sides rounded at creation,
// the mask's margin (4 from the left, 7 from the bottom), the band rules of
// the stretchable frame, and the operation's report on the main thread.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/preview/ScaleImageOperation.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"

#include <gtest/gtest.h>

namespace preview_test {

class ScaleImage : public ::testing::Test
{
public:
    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        ScaleImageOperation::setMaskImage(nullptr);
    }
    void TearDown() override
    {
        ScaleImageOperation::setMaskImage(nullptr);
        gStowboxResBundle.reset();
    }
};

TEST_F(ScaleImage, FitAndFillTable)
{
    struct Case
    {
        int iw, ih;
        float w, h;
        bool mask;
        int resizing;
        int expectW, expectH;
    };
    const Case cases[] = {
        {1000, 500, 100, 100, false, 0, 100, 50},  // fit: the width governs
        {1000, 500, 100, 100, false, 1, 100, 100}, // fill: the height governs, cropped
        {40, 30, 100, 100, false, 0, 40, 30},      // never enlarged
        {1000, 500, 100, 100, true, 0, 100, 54},   // content 92 x 46 in the frame
        {500, 1000, 100, 100, false, 0, 50, 100},
        {40, 30, 100, 100, true, 1, 48, 38},
        {1000, 500, 99.6f, 50.4f, false, 0, 100, 50}, // sides rounded first
    };
    pf::make<ScaleImageOperation>(nullptr, 0, 0, true, 0, nullptr); // loads the mask
    ASSERT_TRUE(ScaleImageOperation::maskImage());
    for (const Case& c : cases)
    {
        auto op = pf::make<ScaleImageOperation>(solidImage(c.iw, c.ih), c.w, c.h, c.mask, c.resizing, nullptr);
        pf::ImageRef out = ScaleImageOperation::scaleImage(op->image(), op->width(), op->height(), c.mask, c.resizing);
        ASSERT_TRUE(out);
        EXPECT_EQ(c.expectW, out->bitmap()->width()) << c.iw << "x" << c.ih << " mask " << c.mask;
        EXPECT_EQ(c.expectH, out->bitmap()->height()) << c.iw << "x" << c.ih << " mask " << c.mask;
    }
    EXPECT_FALSE(ScaleImageOperation::scaleImage(solidImage(10, 10), 6, 6, true, 0)) << "no room inside the frame";
    EXPECT_FALSE(ScaleImageOperation::scaleImage(nullptr, 100, 100, false, 0));
}

TEST_F(ScaleImage, FillShowsTheMiddleAndMaskFramesTheContent)
{
    // Left and right quarters red, the middle half blue.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(1000, 500);
    c->setFillColor(pg::Rgba{1, 0, 0, 1});
    c->fillRect(pg::Rect{0, 0, 1000, 500});
    c->setFillColor(pg::Rgba{0, 0, 1, 1});
    c->fillRect(pg::Rect{250, 0, 500, 500});
    pf::ImageRef source = pf::Image::withBitmap(c->snapshot());
    pf::ImageRef fill = ScaleImageOperation::scaleImage(source, 100, 100, false, ScaleImageOperation::kResizingFill);
    ASSERT_TRUE(fill);
    for (int x : {2, 50, 97})
        EXPECT_EQ(0xFF0000FFu, fill->bitmap()->pixel(x, 50)) << x << ": the middle 500 x 500";

    pf::make<ScaleImageOperation>(nullptr, 0, 0, true, 0, nullptr);
    pf::ImageRef framed = ScaleImageOperation::scaleImage(solidImage(1000, 500, pg::Rgba{0, 1, 0, 1}), 100, 100,
                                                          true, ScaleImageOperation::kResizingFit);
    ASSERT_TRUE(framed);
    const pg::Image& b = *framed->bitmap();
    ASSERT_EQ(100, b.width());
    ASSERT_EQ(54, b.height());
    // Content 92 x 46: columns 4..95, rows 1..46 from the top (7 from the bottom).
    EXPECT_EQ(0xFF00FF00u, b.pixel(4, 1));
    EXPECT_EQ(0xFF00FF00u, b.pixel(95, 46));
    EXPECT_EQ(0xFF00FF00u, b.pixel(50, 24));
    EXPECT_NE(0xFF00FF00u, b.pixel(3, 24)) << "the frame's line left of the content";
    EXPECT_NE(0xFF00FF00u, b.pixel(50, 47)) << "the frame's line below it";
    EXPECT_EQ(0u, b.pixel(0, 24) >> 24) << "outside the frame: transparent";
    EXPECT_NE(0u, b.pixel(50, 48) >> 24) << "the shadow below";
}

TEST(ScaleImageBands, ThreeAndTwoBands)
{
    using Band = ScaleImageOperation::Band;
    auto same = [](const std::vector<Band>& got, const std::vector<Band>& want) {
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i)
        {
            EXPECT_EQ(want[i].source, got[i].source) << i;
            EXPECT_EQ(want[i].sourceLength, got[i].sourceLength) << i;
            EXPECT_EQ(want[i].target, got[i].target) << i;
            EXPECT_EQ(want[i].targetLength, got[i].targetLength) << i;
        }
    };
    // 21 over 100 and over 50: caps of 10, the middle pixel over 80 and 30.
    same(ScaleImageOperation::threeBands(21, 100), {{0, 10, 0, 10}, {10, 1, 10, 80}, {11, 10, 90, 10}});
    same(ScaleImageOperation::threeBands(21, 50), {{0, 10, 0, 10}, {10, 1, 10, 30}, {11, 10, 40, 10}});
    // 21 over 16: the mask's first 8 and last 8.
    same(ScaleImageOperation::twoBands(21, 16), {{0, 8, 0, 8}, {13, 8, 8, 8}});
    // Bands longer than the mask are clipped to it.
    same(ScaleImageOperation::twoBands(4, 11), {{0, 4, 0, 5}, {0, 4, 5, 6}});

    // The member chosen by the sizes, seen on a mask of four colours.
    std::unique_ptr<pg::Context> m = pg::Context::createBitmap(21, 21);
    m->setFillColor(pg::Rgba{1, 0, 0, 1});
    m->fillRect(pg::Rect{0, 0, 21, 21});
    m->setFillColor(pg::Rgba{0, 0, 1, 1});
    m->fillRect(pg::Rect{0, 11, 21, 10}); // the top rows blue (y up)
    pg::ImageRef mask = m->snapshot();
    std::unique_ptr<pg::Context> target = pg::Context::createBitmap(100, 50);
    ScaleImageOperation::drawStretchImage(*mask, *target, pg::Rect{0, 0, 100, 50});
    pg::ImageRef drawn = target->snapshot();
    EXPECT_EQ(0xFF0000FFu, drawn->pixel(50, 2)) << "the mask's top stays at the top";
    EXPECT_EQ(0xFFFF0000u, drawn->pixel(50, 47));
}

TEST_F(ScaleImage, OperationReportsOnTheMainThread)
{
    struct Delegate : ScaleImageOperationDelegate
    {
        int calls = 0;
        bool onMain = false;
        pf::ImageRef seen;
        void imageScalingFinished(ScaleImageOperation& op) override
        {
            ++calls;
            onMain = pf::RunLoop::isMainThread();
            seen = op.newImage();
        }
    };
    auto delegate = std::make_shared<Delegate>();
    pf::OperationQueue queue(1);
    auto op = pf::make<ScaleImageOperation>(solidImage(300, 200), 60, 60, false, 0, delegate);
    op->enqueue(queue);
    runMainLoopUntil([&delegate] { return delegate->calls != 0; });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(1, delegate->calls);
    EXPECT_TRUE(delegate->onMain);
    ASSERT_TRUE(delegate->seen);
    EXPECT_EQ(60, delegate->seen->bitmap()->width());
    EXPECT_EQ(40, delegate->seen->bitmap()->height());
}

} // namespace preview_test
