#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace shadow_mask_test {

namespace {

// Draws a black bar over rows 5 to 9 with a shadow offset (0, 1) and no
// blur: in this y-down view the shadow lands one row higher on the screen.
class ShadowedBar : public pf::View
{
public:
    double blur = 0;
    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        c->setShadow(pg::Point{0, 1}, blur, pg::Rgba{1, 0, 0, 1});
        c->setFillColor(pg::Rgba{0, 0, 1, 1});
        c->fillRect(pg::Rect{2, 5, 10, 5});
    }
};

} // namespace

TEST(ShadowMask, ShadowOffsetIsInBaseSpaceWhateverTheTransform)
{
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{20, 20}, 1);
    auto window = pf::Window::create(pg::Rect{0, 0, 20, 20});
    window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    auto bar = pf::View::create<ShadowedBar>(pg::Rect{0, 0, 20, 20});
    window->addSubview(bar);
    pg::ImageRef s = pf::Driver::snapshot(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pixel(5, 4), 0xFFFF0000u); // the shadow, on the row above
    EXPECT_EQ(s->pixel(5, 5), 0xFF0000FFu); // the bar over its shadow
    EXPECT_EQ(s->pixel(5, 9), 0xFF0000FFu);
    EXPECT_EQ(s->pixel(5, 10), 0xFFFFFFFFu); // nothing below
    // A blurred shadow spreads around its offset shape and fades.
    bar->blur = 4;
    bar->setNeedsDisplay();
    s = pf::Driver::snapshot(1);
    const uint32_t above = s->pixel(5, 2), further = s->pixel(5, 0);
    EXPECT_NE(above, 0xFFFFFFFFu);
    EXPECT_LT((above >> 8) & 0xFF, 0xFFu);                          // reddened
    EXPECT_GT((further >> 8) & 0xFF, (above >> 8) & 0xFF);           // fading with distance
    EXPECT_EQ(s->pixel(5, 6), 0xFF0000FFu);
    pf::Clock::install(nullptr);
}

TEST(ShadowMask, ClipToMaskUsesAlphaOrLuminance)
{
    // A 4 x 1 mask: its alpha (left half opaque), or, fully opaque, its
    // luminance (white, black, white, black).
    const uint32_t alphaMask[4] = {0xFF000000u, 0xFF000000u, 0, 0};
    const uint32_t lumaMask[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
    struct Case
    {
        const uint32_t* pixels;
        bool drawn[4];
    } cases[] = {{alphaMask, {true, true, false, false}}, {lumaMask, {true, false, true, false}}};
    for (const Case& c : cases)
    {
        pg::ImageRef mask = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(c.pixels), 4, 1, 16);
        auto ctx = pg::Context::createBitmap(40, 10);
        ctx->save();
        ctx->clipToMask(pg::Rect{0, 0, 40, 10}, mask.get());
        ctx->setFillColor(pg::Rgba{0, 0, 0, 1});
        ctx->fillRect(pg::Rect{0, 0, 40, 10});
        ctx->restore();
        // After the restore the mask is gone.
        ctx->setFillColor(pg::Rgba{0, 1, 0, 1});
        ctx->fillRect(pg::Rect{0, 0, 40, 1});
        // The mask is scaled with smoothing: near each cell's centre it is
        // almost its own value.
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t alpha = ctx->pixel(i * 10 + 5, 5) >> 24;
            if (c.drawn[i])
                EXPECT_GE(alpha, 0xE0u) << i;
            else
                EXPECT_LE(alpha, 0x20u) << i;
        }
        EXPECT_EQ(ctx->pixel(35, 9), 0xFF00FF00u);
    }
}

} // namespace shadow_mask_test
