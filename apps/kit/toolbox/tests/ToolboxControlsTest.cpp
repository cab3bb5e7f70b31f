// The toolbox's small controls: the sticky toggles (kinds, on-images, widths,
// states, notices on a later turn, a disabled row) and the tinted colour
// segments (a colour, none, a transparent one, an index past the end).
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolbox_controls_test {

pf::ImageRef solid(int w, int h, uint32_t argb)
{
    std::vector<uint32_t> px(size_t(w * h), argb);
    return pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), w, h, w * 4), 1);
}

// A w x h image clear inside, with an opaque one-pixel frame.
pf::ImageRef frameImage(int w, int h, uint32_t argb)
{
    std::vector<uint32_t> px(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                px[size_t(y * w + x)] = argb;
    return pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), w, h, w * 4), 1);
}

uint32_t pixelOf(const pf::ImageRef& image, int x, int y)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(image->size().w), int(image->size().h));
    c->drawImage(pg::Rect{0, 0, image->size().w, image->size().h}, image->bitmap().get());
    // drawImage puts the first row at the larger y: row y of the image is
    // at height - 1 - y of the context.
    return c->pixel(x, int(image->size().h) - 1 - y);
}

class Target : public pf::Object
{
public:
    std::vector<unsigned> told;
};

class ToolboxControlsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
    }
    void TearDown() override
    {
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
};

TEST_F(ToolboxControlsTest, StickyToggles)
{
    const std::vector<pf::ImageRef> icons{solid(10, 10, 0xFF000000), solid(10, 10, 0xFF0000FF),
                                          solid(10, 10, 0xFFFF0000)};
    auto row = StickySegmentedControl::create(icons, {solid(10, 10, 0xFFFFFFFF), solid(10, 10, 0xFFFFFFFF)});
    ASSERT_EQ(row->items().size(), 3u);
    const int kinds[] = {0, 1, 2};
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(row->items()[i]->elementType(), kinds[i]);
        EXPECT_EQ(row->items()[i]->itemIndex(), i);
        EXPECT_TRUE(row->items()[i]->backgroundImage()) << "segment artwork " << i;
    }
    EXPECT_FALSE(row->items()[2]->selectedForegroundImage()) << "a shorter on-image list";
    EXPECT_EQ(StickySegmentedControl::create({icons[0]})->items()[0]->elementType(), 2) << "a single toggle";

    row->setFrame(pg::Rect{0, 0, 100, 30});
    row->layoutIfNeeded();
    const double xs[] = {0, 34, 66}, ws[] = {34, 32, 34};
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(row->items()[i]->frame().x, xs[i]);
        EXPECT_DOUBLE_EQ(row->items()[i]->frame().w, ws[i]);
    }

    row->selectItemWithValue(1, true);
    row->selectItemWithValue(7, true);
    EXPECT_TRUE(row->isItemSelected(1));
    EXPECT_FALSE(row->isItemSelected(0));
    EXPECT_FALSE(row->isItemSelected(7));

    // A touch tells the target on a later turn, and changes no state.
    auto target = pf::make<Target>();
    row->setTarget(target);
    row->setOnChangeSelector([](pf::Object& t, unsigned index) { static_cast<Target&>(t).told.push_back(index); });
    row->items()[2]->touchesBegan({}, nullptr);
    EXPECT_TRUE(target->told.empty());
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(target->told, (std::vector<unsigned>{2}));
    EXPECT_FALSE(row->isItemSelected(2));
    row->setEnabled(false);
    row->items()[0]->touchesBegan({}, nullptr);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(target->told.size(), 1u) << "disabled";
}

TEST_F(ToolboxControlsTest, TintedColourSegments)
{
    // A 6 x 6 mask (opaque white: all of it lets through) in a 10 x 10
    // shadow frame: the colour fills the middle,
    // the shadow's frame stays.
    auto control = ToolboxColorControl::create({solid(6, 6, 0xFFFFFFFF), solid(6, 6, 0xFFFFFFFF)},
                                               {frameImage(10, 10, 0xFF102030), frameImage(10, 10, 0xFF102030)});
    EXPECT_TRUE(control->isMomentary());
    ASSERT_EQ(control->numberOfSegments(), 2);
    const struct
    {
        std::optional<pf::Color> colour;
        uint32_t middle;
    } cases[] = {
        {pf::Color{1, 0, 0, 1}, 0xFFFF0000},
        {std::nullopt, 0xFFE4E4E4}, // grey 0.894
        {pf::Color{0, 0, 1, 0}, 0},  // only the shadow
    };
    for (const auto& c : cases)
    {
        control->setColorForSegmentAtIndex(c.colour, 1);
        const pf::ImageRef image = control->imageForSegmentAtIndex(1);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().w, 10);
        EXPECT_EQ(pixelOf(image, 5, 5), c.middle);
        EXPECT_EQ(pixelOf(image, 1, 1), 0u) << "outside the mask";
        EXPECT_EQ(pixelOf(image, 0, 5), 0xFF102030u) << "the shadow";
    }
    const pf::ImageRef before = control->imageForSegmentAtIndex(0);
    control->setColorForSegmentAtIndex(pf::Color{1, 0, 0, 1}, 2);
    EXPECT_EQ(control->imageForSegmentAtIndex(0), before) << "an index past the end changes nothing";
}

} // namespace toolbox_controls_test
