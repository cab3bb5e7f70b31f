#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A white 60 x 60 screen at scale 2 under the virtual clock.
class LayerShadow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        pf::Screen::main().configure(pf::Size{60, 60}, 2);
        window = pf::Window::create(pg::Rect{0, 0, 60, 60});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        pf::Clock::install(nullptr);
    }
    pf::Ref<pf::View> add(pf::View* parent, const pg::Rect& frame, const pf::Color& bg)
    {
        auto v = pf::View::create<pf::View>(frame);
        v->setBackgroundColor(bg);
        (parent ? parent : window.get())->addSubview(v);
        return v;
    }
    static void castRed(pf::View& v, pf::Size offset, double radius = 0, double opacity = 1)
    {
        v.layer().setShadowColor(pf::Color{1, 0, 0, 1});
        v.layer().setShadowOpacity(opacity);
        v.layer().setShadowOffset(offset);
        v.layer().setShadowRadius(radius);
    }
    // The pixel in the middle of the screen point (x, y).
    uint32_t at(const pg::ImageRef& s, int x, int y) { return s->pixel(2 * x + 1, 2 * y + 1); }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

// The shadow comes from everything the layer composites, its sublayers
// too, and falls past its bounds: a blue view at (10, 10, 20, 20) with a
// green sublayer reaching 5 points past its right edge, offset (0, 6)
// screen points down (12 pixels at scale 2).
TEST_F(LayerShadow, CastByTheWholeContentPastTheBounds)
{
    pf::Ref<pf::View> a = add(nullptr, pg::Rect{10, 10, 20, 20}, pf::Color{0, 0, 1, 1});
    add(a.get(), pg::Rect{15, 5, 10, 10}, pf::Color{0, 1, 0, 1});
    castRed(*a, pf::Size{0, 6});
    pg::ImageRef s = pf::Driver::snapshot();
    ASSERT_TRUE(s);
    EXPECT_EQ(at(s, 20, 20), kBlue);
    EXPECT_EQ(at(s, 20, 31), kRed); // below the bounds
    EXPECT_EQ(at(s, 20, 35), kRed);
    EXPECT_EQ(at(s, 20, 36), kWhite);
    EXPECT_EQ(at(s, 20, 15), kBlue); // the shadow lies under the content
    EXPECT_EQ(at(s, 32, 17), kGreen);
    EXPECT_EQ(at(s, 32, 27), kRed);   // the sublayer's, right of the bounds
    EXPECT_EQ(at(s, 32, 31), kWhite); // the sublayer's shadow ends 6 below it
    EXPECT_EQ(at(s, 20, 9), kWhite);  // nothing above
    EXPECT_EQ(at(s, 9, 20), kWhite);  // nor beside

    // Clipping to the bounds cuts the sublayer, and so its shadow, but not
    // the shadow of what is left.
    a->layer().setMasksToBounds(true);
    s = pf::Driver::snapshot();
    EXPECT_EQ(at(s, 32, 17), kWhite);
    EXPECT_EQ(at(s, 32, 22), kWhite);
    EXPECT_EQ(at(s, 20, 33), kRed);

    // A layer that draws nothing of its own casts the shadow of its
    // sublayers only.
    a->layer().setMasksToBounds(false);
    a->setBackgroundColor(pf::Color{0, 0, 0, 0});
    s = pf::Driver::snapshot();
    EXPECT_EQ(at(s, 20, 31), kWhite);
    EXPECT_EQ(at(s, 27, 28), kRed);
    EXPECT_EQ(at(s, 12, 14), kWhite);

    // Content off the screen casts its shadow onto it.
    pf::Ref<pf::View> above = add(nullptr, pg::Rect{10, -20, 20, 20}, pf::Color{0, 0, 1, 1});
    castRed(*above, pf::Size{0, 25}, 2);
    s = pf::Driver::snapshot();
    EXPECT_EQ(at(s, 20, 15), kRed);
}

// What the shadow is cast by is taken as shown: a sublayer in the middle
// of a move casts it where it is drawn, and a replicator's copies each
// cast theirs.
TEST_F(LayerShadow, CastWhereSublayersAreShown)
{
    pf::Ref<pf::View> a = add(nullptr, pg::Rect{2, 2, 10, 10}, pf::Color{0, 0, 1, 1});
    castRed(*a, pf::Size{0, 6});
    auto moving = pf::Layer::create();
    moving->setBounds(pg::Rect{0, 0, 6, 6});
    moving->setPosition(pg::Point{3, 3});
    moving->setBackgroundColor(pf::Color{0, 1, 0, 1});
    a->layer().addSublayer(moving);
    auto move = pf::BasicAnimation::withKeyPath("position");
    move->setFromValue(pf::AnimationValue::of(pg::Point{43, 3}));
    move->setDuration(2);
    moving->addAnimation(move, "move");
    clock.advance(1); // half way: its middle at (23, 3) in a, (25, 5) on the screen
    pg::ImageRef s = pf::Driver::snapshot();
    EXPECT_EQ(at(s, 25, 5), kGreen);
    EXPECT_EQ(at(s, 25, 10), kRed);
    EXPECT_EQ(at(s, 25, 15), kWhite);
    EXPECT_EQ(at(s, 7, 15), kRed);
    a->removeFromSuperview();

    auto copies = pf::ReplicatorLayer::create();
    copies->setFrame(pg::Rect{5, 30, 10, 10});
    copies->setInstanceCount(3);
    copies->setInstanceTransform(pg::Affine::translation(15, 0));
    auto cell = pf::Layer::create();
    cell->setFrame(pg::Rect{0, 0, 10, 10});
    cell->setBackgroundColor(pf::Color{0, 0, 1, 1});
    copies->addSublayer(cell);
    copies->setShadowColor(pf::Color{1, 0, 0, 1});
    copies->setShadowOpacity(1);
    copies->setShadowOffset(pf::Size{0, 5});
    copies->setShadowRadius(0);
    window->layer().addSublayer(copies);
    s = pf::Driver::snapshot();
    for (int x : {10, 25, 40})
    {
        EXPECT_EQ(at(s, x, 35), kBlue) << x;
        EXPECT_EQ(at(s, x, 42), kRed) << x;
        EXPECT_EQ(at(s, x, 46), kWhite) << x;
    }
    copies->removeFromSuperlayer();
}

// Offset and radius are screen points, y down, whatever the transforms
// above and of the layer: a flipped or quarter-turned parent, a layer
// turned by itself; the shadow still falls 6 points down the screen.
TEST_F(LayerShadow, OffsetInScreenCoordinatesWhateverTheTransform)
{
    const pg::Affine transforms[] = {pg::Affine(), pg::Affine::scaling(1, -1), pf::rotation(M_PI / 2),
                                     pf::rotation(M_PI)};
    for (int own = 0; own < 2; ++own)
        for (const pg::Affine& t : transforms)
        {
            pf::Ref<pf::View> parent = add(nullptr, pg::Rect{10, 10, 40, 40}, pf::Color{1, 1, 1, 1});
            pf::Ref<pf::View> a = add(parent.get(), pg::Rect{10, 10, 20, 20}, pf::Color{0, 0, 1, 1});
            (own ? a : parent)->layer().setTransform(t);
            castRed(*a, pf::Size{0, 6});
            pg::ImageRef s = pf::Driver::snapshot();
            // Every transform keeps the square on (20, 20, 20, 20).
            EXPECT_EQ(at(s, 30, 30), kBlue) << own << " " << t.b;
            EXPECT_EQ(at(s, 30, 43), kRed) << own << " " << t.b;
            EXPECT_EQ(at(s, 30, 47), kWhite) << own << " " << t.b;
            EXPECT_EQ(at(s, 30, 18), kWhite) << own << " " << t.b;
            EXPECT_EQ(at(s, 43, 30), kWhite) << own << " " << t.b;
            EXPECT_EQ(at(s, 17, 30), kWhite) << own << " " << t.b;
            parent->removeFromSuperview();
        }
    // The radius too: under a parent scaled twice as large the blur fades
    // over as many screen pixels as without it (sigma 2 points, 4 pixels).
    auto fading = [&](double parentScale, int fromPixel) {
        pf::Ref<pf::View> parent = add(nullptr, pg::Rect{0, 0, 60, 60}, pf::Color{1, 1, 1, 1});
        pf::Ref<pf::View> a = add(parent.get(), pg::Rect{20, 10, 20, 10}, pf::Color{0, 0, 1, 1});
        parent->layer().setTransform(pg::Affine::scaling(parentScale, parentScale));
        castRed(*a, pf::Size{0, 25}, 4);
        pg::ImageRef s = pf::Driver::snapshot();
        // Pixels of the middle column partly reddened, from the middle of
        // the shadow down: its bottom edge.
        int partial = 0;
        for (int y = fromPixel; y < 120; ++y)
        {
            const int g = int((s->pixel(60, y) >> 8) & 0xFF);
            partial += g > 10 && g < 245;
        }
        parent->removeFromSuperview();
        return partial;
    };
    // The shadow on (20, 35, 20, 10), or under the parent's scale about
    // its centre on (10, 15, 40, 20), cast by content partly above the
    // screen.
    const int plain = fading(1, 80), scaled = fading(2, 50);
    EXPECT_GE(plain, 6);
    EXPECT_LE(plain, 20);
    EXPECT_NEAR(scaled, plain, 2);
}

// The shadow's opacity, its colour's alpha and the layer's opacity
// multiply; a shadow of opacity 0 draws nothing.
TEST_F(LayerShadow, OpacityAndNone)
{
    pf::Ref<pf::View> a = add(nullptr, pg::Rect{10, 10, 20, 20}, pf::Color{0, 0, 1, 1});
    const pg::ImageRef plain = pf::Driver::snapshot();
    a->layer().setShadowOffset(pf::Size{0, 6});
    a->layer().setShadowRadius(0);
    pg::ImageRef s = pf::Driver::snapshot();
    bool same = true;
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x)
            same = same && s->pixel(x, y) == plain->pixel(x, y);
    EXPECT_TRUE(same) << "opacity 0 draws nothing";
    struct Case
    {
        double shadowOpacity, colourAlpha, layerOpacity;
        int green; // the black shadow over white
    } cases[] = {{1, 1, 1, 0}, {0.5, 1, 1, 128}, {1, 0.5, 1, 128}, {0.5, 1, 0.5, 191}, {1, 1, 0.5, 128}};
    for (const Case& c : cases)
    {
        a->layer().setShadowColor(pf::Color{0, 0, 0, c.colourAlpha});
        a->layer().setShadowOpacity(c.shadowOpacity);
        a->setAlpha(c.layerOpacity);
        s = pf::Driver::snapshot();
        const int g = int((at(s, 20, 33) >> 8) & 0xFF);
        EXPECT_NEAR(g, c.green, 2) << c.shadowOpacity << " " << c.colourAlpha << " " << c.layerOpacity;
        // The content over the shadow keeps the layer's own opacity.
        const int blue = int(at(s, 20, 20) & 0xFF), red = int((at(s, 20, 20) >> 16) & 0xFF);
        EXPECT_EQ(blue, 255);
        EXPECT_NEAR(red, c.layerOpacity < 1 ? 128 : 0, 2);
    }
}

} // namespace

} // namespace shadow_mask_test
