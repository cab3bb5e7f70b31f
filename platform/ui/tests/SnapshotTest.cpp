/*
 * Renders a small scene and compares it with a committed PNG, and holds the in-process picture
 * measure against the imgdiff tool. The scene test composes a bitmap under a virtual clock and
 * hands it to the reference comparison, which either rewrites the PNG or measures against it and
 * explains a mismatch. The second test reads two committed pictures, measures them in the program,
 * runs the tool on the same files and compares the numbers.
 */
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace pf {
namespace test {

bool matchesSnapshot(const std::string& name, pg::Context& actual, std::string& why, const CompareLimits& limits)
{
    const std::string reference = snapshotPath(name);
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    // Just the value "1" turns rewriting on. A successful write returns true with no comparison,
    // so in this mode the test passes whatever the picture shows.
    if (update && std::string(update) == "1")
    {
        if (!actual.savePng(reference))
        {
            why = "cannot write " + reference;
            return false;
        }
        return true;
    }
    pg::ImageRef want = readPng(reference);
    pg::ImageRef got = actual.snapshot();
    // limits.within is the tolerance per channel, not the share of pixels; that is limits.share,
    // applied in withinLimits.
    const ImageDifference d = want ? compareImages(*got, *want, limits.within) : ImageDifference();
    if (want && withinLimits(d, limits))
        return true;
    const std::string written = std::string(ZV_BINARY_DIR) + "/platform/ui-snapshot-" + name + ".png";
    actual.savePng(written);
    std::ostringstream s;
    // The missing reference is asked about first: its default difference also has sameSize false
    // and would be reported as a wrong size.
    if (!want)
        s << "no reference " << reference;
    else if (!d.sameSize)
        s << "size differs from " << reference;
    else
        s << "differs from " << reference << ": mean " << d.mad[0] << " " << d.mad[1] << " " << d.mad[2]
          << ", within " << limits.within << ": " << d.within * 100 << " %";
    s << "; the picture is " << written;
    why = s.str();
    return false;
}

} // namespace test
} // namespace pf

namespace snapshot_test {

namespace {

class LabelForSnapshot : public pf::View
{
public:
    std::u16string text;
    void drawRect(const pg::Rect&) override
    {
        pf::TextDrawing::draw(*pg::currentContext(), text, bounds(), pf::Font::boldSystemFontOfSize(14),
                              pf::Color{0.1, 0.1, 0.3, 1}, pf::LineBreakMode::WordWrap, pf::TextAlignment::Center);
    }
};

// A small screen of nested, rotated, translucent and clipped views and a
// label, composited at scale 2.
std::unique_ptr<pg::Context> composeScene()
{
    pf::Screen::main().configure(pf::Size{120, 90}, 2);
    auto window = pf::Window::create(pg::Rect{0, 0, 120, 90});
    window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    auto card = pf::View::create(pg::Rect{10, 10, 100, 70});
    card->setBackgroundColor(pf::Color{0.2, 0.4, 0.8, 1});
    card->setClipsToBounds(true);
    auto tilted = pf::View::create(pg::Rect{60, 30, 60, 40});
    tilted->setBackgroundColor(pf::Color{1, 0.8, 0.1, 0.9});
    tilted->setTransform(pf::rotation(0.4));
    tilted->setAlpha(0.7);
    auto label = pf::View::create<LabelForSnapshot>(pg::Rect{5, 5, 90, 40});
    label->text = u"Snapshot of views";
    // The label goes in after the tilted view, so its text lies over it. The tilted view reaches
    // past the card's right edge (60 + 60 of 100 points before turning), which exercises the clip.
    card->addSubview(tilted);
    card->addSubview(label);
    window->addSubview(card);
    pf::Driver::runUntilIdle();
    return pf::Compositor::compose(2);
}

} // namespace

TEST(Snapshot, SceneMatchesItsReference)
{
    // Fontconfig reads this variable when it initialises, so it is set before the scene draws
    // text.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::VirtualClock clock;
    clock.install();
    std::unique_ptr<pg::Context> picture = composeScene();
    ASSERT_TRUE(picture);
    std::string why;
    EXPECT_TRUE(pf::test::matchesSnapshot("scene", *picture, why)) << why;
    pf::Clock::install(nullptr);
}

// The in-process measure and tools/imgdiff agree on a committed pair.
TEST(Snapshot, CompareImagesAgreesWithImgdiff)
{
    const std::string a = pf::test::snapshotPath("scene");
    const std::string b = pf::test::snapshotPath("scene-shifted");
    pg::ImageRef ia = pf::test::readPng(a), ib = pf::test::readPng(b);
    ASSERT_TRUE(ia && ib);
    const pf::test::ImageDifference d = pf::test::compareImages(*ia, *ib, 24);
    ASSERT_TRUE(d.sameSize);
    FILE* p = popen((std::string(ZV_PYTHON) + " " ZV_SOURCE_DIR "/tools/imgdiff " + a + " " + b + " --within 24").c_str(),
                    "r");
    ASSERT_NE(p, nullptr);
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    ASSERT_TRUE(got);
    double r, g, bl, within;
    // The final %% matches a percent sign but stores nothing, hence four conversions.
    ASSERT_EQ(std::sscanf(line, "mean absolute difference r %lf g %lf b %lf; within 24: %lf %%", &r, &g, &bl, &within), 4)
        << line;
    EXPECT_NEAR(d.mad[0], r, 0.002);
    EXPECT_NEAR(d.mad[1], g, 0.002);
    EXPECT_NEAR(d.mad[2], bl, 0.002);
    // The program keeps a share from 0 to 1 and the tool prints a percentage.
    EXPECT_NEAR(d.within * 100, within, 0.006);
    EXPECT_GT(r + g + bl, 0.1); // the pair does differ
}

} // namespace snapshot_test
