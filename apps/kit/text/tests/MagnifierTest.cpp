// The text loupe: offsets and mirroring by angle, the skin chosen by the
// date, Easter Sundays, the key window around the loupe's life, and the
// magnified picture of a test pattern (pixel probes, and python3-cairo's
// drawing of the same loupe compared by tools/imgdiff).
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/text/Magnifier.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace magnifier_test {

// Noon (local time) of the date, as seconds since 1970.
double noonOf(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return double(std::mktime(&t));
}

// What a text view shows: white with small coloured blocks about (150, 200).
// loupe_redraw.py draws the same blocks.
class PatternView : public pf::View
{
public:
    void drawRect(const pg::Rect&) override
    {
        pg::Context& c = *pg::currentContext();
        c.setFillColor(pg::Rgba{1, 1, 1, 1});
        c.fillRect(bounds());
        const struct
        {
            pg::Rect r;
            pg::Rgba colour;
        } blocks[] = {{{148, 198, 4, 4}, {1, 0, 0, 1}},
                      {{158, 198, 4, 4}, {0, 0, 1, 1}},
                      {{140, 210, 20, 2}, {0, 0.6, 0, 1}},
                      {{130, 185, 10, 8}, {0, 0, 0, 1}},
                      {{90, 76, 10, 10}, {0.25, 0.25, 0.25, 1}}};
        for (const auto& b : blocks)
        {
            c.setFillColor(b.colour);
            c.fillRect(b.r);
        }
    }
};

class LoupeBackground : public pf::Object, public MagnifierBackgroundRenderer
{
public:
    int calls = 0;
    void drawBackgroundInLayer(pf::Layer&, pg::Context& context) override
    {
        ++calls;
        context.setFillColor(pg::Rgba{0, 1, 0, 1});
        context.fillRect(pg::Rect{-1000, -1000, 3000, 3000});
    }
};

class MagnifierTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.setWallDate(noonOf(2011, 3, 1));
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{0.5, 0.5, 0.5, 1});
        text = pf::View::create<PatternView>(pg::Rect{0, 0, 320, 480});
        window->addSubview(text);
        window->makeKeyAndVisible();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        gSharedResBundle.reset();
        UIImageExtensions::discardCache();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        text.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::Ref<Magnifier> loupe(bool selection, float angle)
    {
        return Magnifier::createWithViewLayerForSelectionRotateAngle(text->layerRef(), selection, angle);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::View> text;
};

TEST_F(MagnifierTest, OffsetsAndMirroringByAngle)
{
    const float pi = float(M_PI);
    struct Case
    {
        float angle;
        bool mirrored;
        double caretX, caretY; // offset of the caret loupe; the selection
                               // loupe's is 40/65 of it
    } cases[] = {
        {0, false, 0, -65},
        // Just below a quarter turn: not yet mirrored.
        {1.5707f, false, 65 * std::sin(1.5707), -65 * std::cos(double(1.5707f))},
        {pi / 2, true, -65, 0},
        // Upside down: the rotated offset (0, 65), negated.
        {pi, true, 0, -65},
        // Three quarters: the float angle lies above 3π/2, so not mirrored.
        {3 * pi / 2, false, -65, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        for (bool selection : {false, true})
        {
            pf::Ref<Magnifier> m = loupe(selection, c.angle);
            EXPECT_EQ(m->isMagnifierForSelection(), selection);
            EXPECT_FALSE(m->shouldBeMirroredByX());
            EXPECT_EQ(m->shouldBeMirroredByY(), c.mirrored);
            const double k = selection ? 40.0 / 65.0 : 1.0;
            EXPECT_NEAR(m->magnifierXDelta(), c.caretX * k, 1e-4);
            EXPECT_NEAR(m->magnifierYDelta(), c.caretY * k, 1e-4);
            const pg::Point p = m->applyDelta(pg::Point{100, 200});
            EXPECT_NEAR(p.x, 100 + c.caretX * k, 1e-4);
            EXPECT_NEAR(p.y, 200 + c.caretY * k, 1e-4);
            // Only the selection loupe's layer turns with the content.
            const pg::Affine t = m->transform();
            EXPECT_NEAR(t.b, selection ? std::sin(double(c.angle)) : 0.0, 1e-9);
            EXPECT_NEAR(t.a, selection ? std::cos(double(c.angle)) : 1.0, 1e-9);
            m->hideAndRemove();
        }
    }
    // The examples of the caret and selection loupes at angle 0.
    pf::Ref<Magnifier> caret = Magnifier::createWithViewLayer(text->layerRef());
    EXPECT_EQ(caret->applyDelta(pg::Point{100, 200}).y, 135);
    caret->hideAndRemove();
    pf::Ref<Magnifier> sel = loupe(true, 0);
    EXPECT_EQ(sel->applyDelta(pg::Point{100, 200}).y, 160);
    sel->hideAndRemove();
}

TEST_F(MagnifierTest, SkinChosenOnceByTheDate)
{
    struct Case
    {
        int year, month, day;
        bool selection;
        const char* skin;
        float width, height;
    } cases[] = {
        {2011, 2, 14, false, "Valentines_Magnifier", 110, 110},
        {2011, 4, 24, false, "Easter_Magnifier", 110, 110},
        {2010, 4, 4, false, "Easter_Magnifier", 110, 110},
        {2011, 10, 31, false, "Halloween_Magnifier", 110, 110},
        {2011, 12, 25, false, "Christmas_Magnifier", 110, 110},
        {2011, 3, 1, false, "Circle_Magnifier", 110, 110},
        {2011, 4, 25, false, "Circle_Magnifier", 110, 110},
        {2011, 2, 14, true, "Selection_Magnifier", 140, 100},
        {2011, 4, 24, true, "Selection_Magnifier", 140, 100},
        {2011, 12, 25, true, "Selection_Magnifier", 140, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.skin + std::string(" ") + std::to_string(c.month) + "/" + std::to_string(c.day));
        clock.setWallDate(noonOf(c.year, c.month, c.day));
        pf::Ref<Magnifier> m = loupe(c.selection, 0);
        EXPECT_EQ(m->magnifierSkinName(), c.skin);
        ASSERT_TRUE(m->magnifierImg());
        ASSERT_TRUE(m->magnifierImgMask());
        // The skin's size is the loupe's, its window's and its layer's.
        EXPECT_EQ(m->magnifierWidth(), c.width);
        EXPECT_EQ(m->magnifierHeight(), c.height);
        EXPECT_EQ(m->magnifierWindow()->bounds().w, c.width);
        EXPECT_EQ(m->bounds().h, c.height);
        EXPECT_EQ(m->position().x, c.width / 2);
        EXPECT_EQ(m->position().y, c.height / 2);
        m->hideAndRemove();
    }
    // A loupe made just before midnight keeps its skin the next day.
    std::tm t{};
    t.tm_year = 111, t.tm_mon = 1, t.tm_mday = 13, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 59, t.tm_isdst = -1;
    clock.setWallDate(double(std::mktime(&t)));
    pf::Ref<Magnifier> m = loupe(false, 0);
    clock.advance(2);
    m->setNewPosViewPoint(pg::Point{160, 100}, pg::Point{160, 165});
    clock.advance(1);
    EXPECT_EQ(m->magnifierSkinName(), "Circle_Magnifier");
    m->hideAndRemove();
    // Without a resource bundle the loupe has no size and draws nothing,
    // but is made and removed all the same.
    gSharedResBundle.reset();
    UIImageExtensions::discardCache();
    pf::Ref<Magnifier> bare = loupe(false, 0);
    EXPECT_FALSE(bare->magnifierImg());
    EXPECT_EQ(bare->magnifierWidth(), 0);
    pf::Driver::snapshot(1);
    bare->hideAndRemove();
}

TEST(MagnifierEaster, GaussRuleWithItsCorrections)
{
    struct Case
    {
        int day, month, year;
        bool easter;
    } cases[] = {
        {4, 4, 2010, true},   {24, 4, 2011, true},  {8, 4, 2012, true},
        {19, 4, 1981, true},  // D = 57 becomes 50
        {18, 4, 1954, true},  // D = 56 with e = 6 and a > 10 becomes 49
        {26, 4, 1981, false}, // where the rule without correction puts it
        {25, 4, 1954, false}, {22, 3, 1818, true}, // earliest possible
        {25, 4, 1943, true},                       // latest possible
        {23, 3, 1818, false}, {31, 3, 2024, true},  {20, 4, 2025, true},
        {5, 4, 2026, true},   {1, 4, 2026, false},  {4, 3, 2010, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Magnifier::isEasterDayMonthYear(c.day, c.month, c.year), c.easter)
            << c.day << "." << c.month << "." << c.year;
    // Any year gives one day, never a crash: each year has exactly one
    // Easter Sunday between 22 March and 25 April.
    for (int year : {-5000, -1, 0, 1, 1582, 99999, 2147483647, -2147483647 - 1})
    {
        int found = 0;
        for (int month = 3; month <= 4; ++month)
            for (int day = 1; day <= 31; ++day)
                found += Magnifier::isEasterDayMonthYear(day, month, year) ? 1 : 0;
        EXPECT_EQ(found, 1) << year;
    }
}

// python3-dateutil's Easter Sundays (its Western method) for every year from
// 1583 to 4099 against ours.
TEST(MagnifierEaster, AgreesWithDateutilFrom1583To4099)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    const std::string dir = zvtest::makeTempDir("kiteaster");
    const std::string out = dir + "/easter.txt";
    const std::string cmd = std::string(ZV_PYTHON) +
                            " -c 'from dateutil.easter import easter\n"
                            "for y in range(1583, 4100): d = easter(y); print(y, d.month, d.day)' > " +
                            out;
    if (std::system(cmd.c_str()) != 0)
    {
        if (zvtest::underCi())
            FAIL() << "python3-dateutil is not installed (tools/setup installs it)";
        GTEST_SKIP() << "python3-dateutil is not installed (tools/setup installs it)";
    }
    FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_TRUE(f);
    int year, month, day, years = 0, disagreements = 0;
    while (std::fscanf(f, "%d %d %d", &year, &month, &day) == 3)
    {
        ++years;
        bool agrees = Magnifier::isEasterDayMonthYear(day, month, year);
        // and no other day of March or April
        for (int m = 3; m <= 4 && agrees; ++m)
            for (int d = 1; d <= 31 && agrees; ++d)
                if ((m != month || d != day) && Magnifier::isEasterDayMonthYear(d, m, year))
                    agrees = false;
        if (!agrees && ++disagreements <= 5)
            ADD_FAILURE() << "Easter " << year << ": dateutil says " << day << "." << month;
    }
    std::fclose(f);
    EXPECT_EQ(years, 4099 - 1583 + 1);
    EXPECT_EQ(disagreements, 0);
}

TEST_F(MagnifierTest, KeyWindowBeforeDuringAndAfter)
{
    ASSERT_TRUE(window->isKeyWindow());
    {
        pf::Ref<Magnifier> m = loupe(false, 0);
        EXPECT_EQ(m->mainWindow(), window.get());
        pf::Window* own = m->magnifierWindow();
        ASSERT_TRUE(own);
        EXPECT_TRUE(own->isKeyWindow());
        EXPECT_FALSE(own->isHidden());
        EXPECT_EQ(m->superlayer(), m->parentLayer());
        // Above everything else, the keyboard included.
        window->addSubview(pf::View::create({0, 0, 10, 10}));
        EXPECT_GT(own->windowLevel(), 10000);
        EXPECT_EQ(pf::Window::windows().back(), own);
        m->hideAndRemove();
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_EQ(m->magnifierWindow(), nullptr);
        EXPECT_EQ(m->viewController(), nullptr);
        EXPECT_EQ(m->superlayer(), nullptr);
        EXPECT_EQ(pf::Window::windows().size(), 1u);
        // The owner releases it; the key window stays.
    }
    EXPECT_TRUE(window->isKeyWindow());
    // Dropped without hideAndRemove: off the screen all the same, and the
    // key window given back.
    pf::Weak<Magnifier> gone;
    {
        pf::Ref<Magnifier> m = loupe(true, 0);
        gone = m;
        EXPECT_FALSE(window->isKeyWindow());
        EXPECT_EQ(pf::Window::windows().size(), 2u);
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(pf::Window::windows().size(), 1u);
    // A loupe made while no window is key leaves none key.
    window->setHidden(true);
    pf::Ref<pf::Window> other = pf::Window::create({0, 0, 50, 50});
    other->makeKeyAndVisible();
    other.reset();
    ASSERT_EQ(pf::Window::keyWindow(), nullptr);
    {
        pf::Ref<Magnifier> m = loupe(false, 0);
        EXPECT_EQ(m->mainWindow(), nullptr);
        m->hideAndRemove();
        m->hideAndRemove(); // twice: nothing more happens
    }
    window->setHidden(false);
}

TEST_F(MagnifierTest, MovingAnimatesNothing)
{
    pf::Ref<Magnifier> m = loupe(false, 0);
    m->setNewPosViewPoint(pg::Point{150, 135}, pg::Point{150, 200});
    EXPECT_EQ(m->orgPointParent().x, 150);
    EXPECT_EQ(m->orgPointView().y, 200);
    EXPECT_EQ(m->magnifierWindow()->center().x, 150);
    EXPECT_EQ(m->magnifierWindow()->center().y, 135);
    EXPECT_TRUE(m->needsDisplay());
    for (const char* key : {"position", "bounds", "opacity", "transform", "contents"})
        EXPECT_EQ(m->actionForKey(key), nullptr) << key;
    m->setPosition(pg::Point{10, 10});
    m->setOpacity(0.5);
    EXPECT_TRUE(m->animationKeys().empty());
    m->hideAndRemove();
}

// The touched point of the pattern drawn 1.5 times larger at (w / 2, h - 50)
// of the loupe; turned upside down and at (w / 2, h - 30) when mirrored.
TEST_F(MagnifierTest, TouchedPointMagnifiedInTheLens)
{
    const auto red = [](uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80; };
    const auto blue = [](uint32_t p) { return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) > 200; };
    const auto white = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
    {
        pf::Ref<Magnifier> m = loupe(false, 0);
        const pg::Point touch{150, 200};
        m->setNewPosViewPoint(m->applyDelta(touch), touch);
        pf::Driver::runUntilIdle();
        // The window's frame: 110 x 110 centred on (150, 135).
        const pg::Rect f = m->magnifierWindow()->frame();
        ASSERT_NEAR(f.x, 95, 1e-4);
        ASSERT_NEAR(f.y, 80, 1e-9);
        pg::ImageRef shot = pf::Driver::snapshot(1);
        auto px = [&](int x, int y) { return shot->pixel(x, y); };
        // The red 4 x 4 block at (148, 198) covers loupe pixels 52 to 57
        // across and 57 to 62 down: 6 pixels each way.
        for (int x = 147; x <= 152; ++x)
            EXPECT_TRUE(red(px(x, 140))) << x;
        EXPECT_FALSE(red(px(146, 140)));
        EXPECT_FALSE(red(px(153, 140)));
        for (int y = 137; y <= 142; ++y)
            EXPECT_TRUE(red(px(150, y))) << y;
        EXPECT_FALSE(red(px(150, 136)));
        EXPECT_FALSE(red(px(150, 143)));
        // 10 points right of it, 15 pixels right in the lens.
        EXPECT_TRUE(blue(px(165, 140)));
        EXPECT_TRUE(white(px(150, 120))) << "the lens shows the white text view";
        // Outside the lens the window below shows.
        EXPECT_EQ(px(96, 81) & 0xFFFFFF, 0x404040u) << "the text view unmagnified outside the round mask";
        m->hideAndRemove();
    }
    {
        // Upside down: the same offset (the turned one, negated), the
        // touched point at (w / 2, h - 30) and the blue block to its left.
        pf::Ref<Magnifier> m = loupe(false, float(M_PI));
        const pg::Point touch{150, 200};
        m->setNewPosViewPoint(m->applyDelta(touch), touch);
        pf::Driver::runUntilIdle();
        const pg::Rect f = m->magnifierWindow()->frame();
        ASSERT_NEAR(f.x, 95, 1e-4);
        ASSERT_NEAR(f.y, 80, 1e-4);
        pg::ImageRef shot = pf::Driver::snapshot(1);
        auto px = [&](int x, int y) { return shot->pixel(x, y); };
        EXPECT_TRUE(red(px(150, 80 + 80))) << "touched point at (w / 2, h - 30)";
        EXPECT_TRUE(blue(px(135, 80 + 80))) << "content turned upside down";
        EXPECT_FALSE(blue(px(165, 80 + 80)));
        m->hideAndRemove();
    }
    {
        // A background renderer paints first; the opaque text view covers
        // it, so only its call shows.
        pf::Ref<Magnifier> m = loupe(true, 0);
        auto bg = pf::make<LoupeBackground>();
        m->setMagnifierBackgroundRenderer(bg);
        m->setNewPosViewPoint(m->applyDelta(pg::Point{150, 200}), pg::Point{150, 200});
        pf::Driver::snapshot(1);
        EXPECT_GE(bg->calls, 1);
        // Not retained: a renderer gone is not called.
        bg.reset();
        m->setNeedsDisplay();
        pf::Driver::snapshot(1);
        m->hideAndRemove();
    }
}

// The same loupe drawn by python3-cairo from the pattern, the mask and the
// skin (loupe_redraw.py), compared by tools/imgdiff.
TEST_F(MagnifierTest, LoupeAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL(ZV_PYTHON);
    const std::string dir = zvtest::makeTempDir("kitloupe");
    const std::string py = std::string(ZV_PYTHON) + " ";
    struct Case
    {
        const char* name;
        bool selection;
        int month, day;
        const char* skin;
    } cases[] = {{"caret", false, 3, 1, "Circle_Magnifier"},
                 {"valentines", false, 2, 14, "Valentines_Magnifier"},
                 {"selection", true, 3, 1, "Selection_Magnifier"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clock.setWallDate(noonOf(2011, c.month, c.day));
        pf::Ref<Magnifier> m = loupe(c.selection, 0);
        const pg::Point touch{150, 200};
        m->setNewPosViewPoint(m->applyDelta(touch), touch);
        pf::Driver::runUntilIdle();
        const pg::Rect f = m->magnifierWindow()->frame();
        const std::string ours = dir + "/" + c.name + ".png", ref = dir + "/" + c.name + "-ref.png";
        ASSERT_TRUE(pf::Driver::savePng(ours, 1));
        const std::string redraw = py + ZV_SOURCE_DIR "/apps/kit/text/tests/loupe_redraw.py " ZV_SOURCE_DIR
                                        "/apps/kit/resources/SharedRes.bundle " +
                                   c.skin + " " + std::to_string(std::lround(f.x)) + " " + std::to_string(std::lround(f.y)) +
                                   " 150 200 " + ref;
        ASSERT_EQ(std::system(redraw.c_str()), 0) << redraw;
        const std::string cmd = py + ZV_SOURCE_DIR "/tools/imgdiff " + ours + " " + ref +
                                " --mad 1 --within 24 --share 0.995 --crop " + std::to_string(std::lround(f.x)) + "," +
                                std::to_string(std::lround(f.y)) + "," + std::to_string(std::lround(f.x + f.w)) + "," +
                                std::to_string(std::lround(f.y + f.h));
        if (std::system(cmd.c_str()) != 0)
        {
            const std::string kept = std::string(ZV_BINARY_DIR) + "/kit-loupe-" + c.name;
            std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
            ADD_FAILURE() << c.name << " differs from python3-cairo's; both kept as " << kept << "*.png";
        }
        m->hideAndRemove();
    }
}

} // namespace magnifier_test
