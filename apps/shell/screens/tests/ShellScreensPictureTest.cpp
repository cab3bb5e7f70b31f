// Pictures of the settings cells and of the activity panel against the
// references committed under tests/data/snapshots, each row or region held
// closely (ZV_UPDATE_SNAPSHOTS=1 rewrites them for review); and checked
// without the references: where the cells' texts lie by the label width
// rule (fits: its own width plus 10; does not fit: what the field's text
// leaves, the font shrinking), and the panel's inset, radius, fill and
// stroke against python3-cairo's drawing and by pixel probes.
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "apps/shell/screens/ShellTableCells.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

class ShellScreensPictureTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Application::shared().reset();
    }
    void TearDown() override
    {
        ObviousActivityController::resetShared();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    void openScreen(double w, double h, const pf::Color& background)
    {
        pf::Screen::main().configure(pf::Size{w, h}, 1);
        window = pf::Window::create(pg::Rect{0, 0, w, h});
        window->setBackgroundColor(background);
        window->makeKeyAndVisible();
    }
    // Compares the screen with the reference, region by region: a region
    // is small beside the screen, so a missing text or a shape a point off
    // fails its own comparison.
    void matchReference(const std::string& name, const std::vector<pg::Rect>& regions)
    {
        const std::string reference = ZV_SOURCE_DIR "/apps/shell/screens/tests/data/snapshots/" + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, 1));
        }
        pg::ImageRef got = pf::Driver::snapshot(1);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(got);
        ASSERT_TRUE(want) << reference;
        ASSERT_EQ(want->width(), got->width());
        ASSERT_EQ(want->height(), got->height());
        bool same = true;
        for (const pg::Rect& r : regions)
        {
            const pf::test::ImageDifference d = pf::test::compareImages(*got->subImage(r), *want->subImage(r), 24);
            const bool ok = pf::test::withinLimits(d, pf::test::CompareLimits{1, 24, 0.995});
            EXPECT_TRUE(ok) << name << " region " << r.x << "," << r.y << " " << r.w << "x" << r.h << ": mad "
                            << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2] << ", within " << d.within;
            same = same && ok;
        }
        if (!same)
        {
            const std::string kept = std::string(ZV_BINARY_DIR) + "/shell-" + name + ".png";
            pf::Driver::savePng(kept, 1);
            ADD_FAILURE() << "the picture is kept as " << kept;
        }
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

// A pixel flattened on white as 0xRRGGBB.
uint32_t rgb(const pg::Image& image, int x, int y)
{
    double c[3];
    pf::test::flattenOnWhite(image.pixel(x, y), c);
    return (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
}

bool near(uint32_t got, uint32_t want, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The box of the dark pixels (every channel below 128: text, not the
// separators and field borders) inside [x0, x1) x [y0, y1); empty when
// there are none.
struct Ink
{
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
    bool empty() const { return count == 0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Ink darkInk(const pg::Image& image, int x0, int y0, int x1, int y1)
{
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t p = rgb(image, x, y);
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128)
            {
                ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1), ink.y1 = std::max(ink.y1, y + 1);
                ++ink.count;
            }
        }
    return ink;
}

std::string describe(const Ink& ink)
{
    std::ostringstream o;
    o << ink.x0 << "," << ink.y0 << " to " << ink.x1 << "," << ink.y1 << " (" << ink.count << ")";
    return o.str();
}

TEST_F(ShellScreensPictureTest, SettingsCells)
{
    // One cell of each kind under the other, the text-field cell twice:
    // its label fits, then it shrinks beside a long text.
    openScreen(320, 264, pf::Color{1, 1, 1, 1});
    const std::u16string longLabel = u"Address of the server";
    auto label = PrototypeTableCellWithLabel("labelCell");
    auto toggle = PrototypeTableCellWithLabel("labelledSwitchCell");
    auto fits = PrototypeTableCellWithLabel("labelledTextCell");
    auto shrinks = PrototypeTableCellWithLabel("labelledTextCell");
    auto notes = PrototypeTableCellWithLabel("longTextCell");
    static_cast<LabelTableCell&>(*label).setLabel(longLabel);
    auto& sw = static_cast<LabelledSwitchTableCell&>(*toggle);
    sw.setLabel(u"Use SSL");
    sw.setOn(true);
    auto& fit = static_cast<LabelledTextTableCell&>(*fits);
    fit.setLabel(u"Name");
    fit.setText(u"Ann");
    auto& shrink = static_cast<LabelledTextTableCell&>(*shrinks);
    shrink.setLabel(longLabel);
    shrink.setText(u"dav.example.org");
    auto& text = static_cast<LongTextTableCell&>(*notes);
    text.setLabel(u"Notes");
    text.setText(u"Kept with the account.");
    const double tops[] = {0, 44, 88, 132, 176};
    pf::Ref<pf::TableViewCell> cells[] = {label, toggle, fits, shrinks, notes};
    for (int i = 0; i < 5; ++i)
    {
        pg::Rect f = cells[i]->frame();
        f.y = tops[i];
        cells[i]->setFrame(f);
        window->addSubview(cells[i]);
    }
    pf::Driver::runUntilIdle();

    matchReference("settings-cells", {{0, 0, 320, 44}, {0, 44, 320, 44}, {0, 88, 320, 44}, {0, 132, 320, 44},
                                      {0, 176, 320, 88}});

    // Without the reference: the label rule on the picture itself.
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const pg::Image& p = *shot;
    const double A = std::floor(fit.contentView().frame().w - 40);
    auto whole = [](const std::u16string& s, const pf::Font& f) { return std::floor(pf::TextDrawing::width(s, f)); };

    // The label cell: its text at full size inside the label's frame.
    const Ink full = darkInk(p, 0, 0, 320, 43);
    EXPECT_GE(full.x0, 10) << describe(full);
    EXPECT_LE(full.x1, 10 + whole(longLabel, fit.labelView().font()) + 1) << describe(full);
    EXPECT_GE(full.y0, 11);
    EXPECT_LE(full.y1, 32);

    // The switch cell: the label on the left, the switch (on: blue, its
    // thumb white on the right) at its frame on the right, nothing between.
    const pg::Rect s = sw.switchView().frame();
    EXPECT_EQ(310, s.x + s.w);
    const Ink onLabel = darkInk(p, 0, 44, int(s.x), 87);
    EXPECT_GE(onLabel.x0, 10) << describe(onLabel);
    EXPECT_LE(onLabel.x1, s.x - 10) << describe(onLabel);
    for (int x = onLabel.x1 + 2; x < int(s.x) - 1; ++x)
        EXPECT_TRUE(near(rgb(p, x, 66), 0xFFFFFF, 4)) << "between label and switch at " << x;
    const uint32_t onFill = rgb(p, int(s.x) + 4, 44 + int(s.y) + 4);
    EXPECT_GT(int(onFill & 0xFF), int((onFill >> 16) & 0xFF) + 60) << std::hex << onFill;
    EXPECT_TRUE(near(rgb(p, int(s.x + s.w * 3 / 4), 44 + int(s.y + s.h / 2)), 0xFFFFFF, 8));

    // The text-field cells: the label from the left in its frame, the
    // field's text at the right edge of the row, nothing between them.
    auto textRow = [&](int top, const LabelledTextTableCell& cell, double labelWidth, double textWidth, Ink& label,
                       Ink& field) {
        const int labelEnd = int(10 + labelWidth), textStart = int(310 - textWidth - 2);
        ASSERT_LT(labelEnd, textStart);
        label = darkInk(p, 0, top, labelEnd + 1, top + 43);
        field = darkInk(p, textStart, top, 320, top + 43);
        EXPECT_EQ(labelWidth, cell.labelView().frame().w);
        EXPECT_TRUE(darkInk(p, labelEnd + 1, top, textStart, top + 43).empty()) << "the texts do not meet";
        EXPECT_TRUE(darkInk(p, 0, top, 10, top + 43).empty());
        EXPECT_FALSE(label.empty());
        EXPECT_LE(field.x1, 311) << describe(field);
        EXPECT_GE(field.width(), textWidth - 3) << describe(field) << " for " << textWidth;
    };
    // The label fits: its own width plus 10.
    const double L = whole(u"Name", fit.labelView().font()), T = whole(u"Ann", fit.textField().font());
    ASSERT_GE(A, L + T + 10);
    Ink name, ann;
    textRow(88, fit, L + 10, T, name, ann);
    EXPECT_LE(name.x1, 10 + L + 1) << describe(name);

    // The label does not fit: it is what the text leaves (A - T - 10),
    // drawn smaller than the full-size one and within that width; the
    // field's text stays whole.
    const double T2 = whole(u"dav.example.org", shrink.textField().font());
    const double L2 = whole(longLabel, shrink.labelView().font());
    ASSERT_LT(A, L2 + T2 + 10);
    Ink small, field;
    textRow(132, shrink, A - T2 - 10, T2, small, field);
    EXPECT_LT(small.width(), full.width() * 0.9) << describe(small) << " against " << describe(full);
    EXPECT_LT(small.height(), full.height()) << "the font shrank";

    // The long-text cell: the label in its place, the text in the text
    // view below it.
    const Ink notesLabel = darkInk(p, 0, 176, 320, 176 + 32), notesText = darkInk(p, 0, 176 + 32, 320, 263);
    EXPECT_GE(notesLabel.x0, 10);
    EXPECT_GE(notesLabel.y0, 176 + 11);
    EXPECT_FALSE(notesText.empty());
    EXPECT_GE(notesText.x0, 10);
    EXPECT_LE(notesText.x1, 310);
    EXPECT_GT(notesText.width(), notesLabel.width()) << "the longer text";
}

TEST_F(ShellScreensPictureTest, ActivityPanel)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    // A blue screen under the panel, so that the white stroke and the 10 %
    // the fill lets through show.
    openScreen(140, 140, pf::Color{0, 0, 1, 1});
    ObviousActivityController& a = ObviousActivityController::sharedActivityController();
    a.show();
    clock.advance(1); // the fade-in is over
    pf::Driver::runUntilIdle();
    ASSERT_TRUE(a.floatingWindow());
    const pg::Rect w = a.floatingWindow()->frame();
    ASSERT_EQ(20, w.x);
    ASSERT_EQ(20, w.y);
    const pg::Rect spin = a.activityIndicator().frame();
    const int s0 = int(std::floor(w.x + spin.x)), s1 = int(std::ceil(w.x + spin.x + spin.w));

    matchReference("activity-panel", {{20, 20, 100, 100}});

    // Probes: outside the inset the screen; the 2-point white stroke on
    // the inset edge; the charcoal at 0.9 over blue inside; the corner cut
    // by the radius of 18.
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const pg::Image& p = *shot;
    const uint32_t blue = 0x0000FF, white = 0xFFFFFF;
    const uint32_t fill = (uint32_t(std::lround(0.2 * 0.9 * 255)) * 0x010100) +
                          uint32_t(std::lround(0.2 * 0.9 * 255 + 0.1 * 255));
    struct Probe
    {
        int x, y;
        uint32_t colour;
        const char* what;
    } probes[] = {
        {20, 70, blue, "left of the inset"},   {21, 70, white, "left stroke"},   {22, 70, white, "left stroke"},
        {24, 70, fill, "fill"},                {70, 20, blue, "above the inset"}, {70, 21, white, "top stroke"},
        {70, 22, white, "top stroke"},         {117, 70, white, "right stroke"}, {118, 70, white, "right stroke"},
        {119, 70, blue, "right of the inset"}, {70, 118, white, "bottom stroke"}, {70, 119, blue, "below the inset"},
        {25, 25, blue, "the corner's cut"},    {29, 29, fill, "inside the corner"},
        {114, 114, blue, "the corner's cut"},  {110, 110, fill, "inside the corner"},
        {40, 40, fill, "fill"},                {100, 100, fill, "fill"},
    };
    for (const Probe& pr : probes)
        EXPECT_TRUE(near(rgb(p, pr.x, pr.y), pr.colour, 3))
            << pr.what << " at " << pr.x << "," << pr.y << ": " << std::hex << rgb(p, pr.x, pr.y);
    // The spinner draws in white on the panel.
    bool spinner = false;
    for (int y = s0; y < s1; ++y)
        for (int x = s0; x < s1; ++x)
            spinner = spinner || near(rgb(p, x, y), white, 40);
    EXPECT_TRUE(spinner);

    // python3-cairo's drawing of the definition, the spinner masked.
    const std::string dir = zvtest::makeTempDir("activity-redraw");
    const std::string ours = dir + "/ours.png", ref = dir + "/cairo.png";
    ASSERT_TRUE(pf::Driver::savePng(ours, 1));
    const std::string py = std::string(ZV_PYTHON) + " ";
    ASSERT_EQ(std::system((py + ZV_SOURCE_DIR "/apps/shell/screens/tests/activity_panel_redraw.py " + ref +
                           " 140 140 20 20 100 0 0 1")
                              .c_str()),
              0);
    std::ostringstream cmd;
    cmd << py << ZV_SOURCE_DIR "/tools/imgdiff " << ours << " " << ref << " --crop 20,20,120,120 --mask " << s0 << ","
        << s0 << "," << s1 << "," << s1 << " --mad 0.5 --within 8 --share 0.995";
    if (std::system(cmd.str().c_str()) != 0)
    {
        const std::string kept = std::string(ZV_BINARY_DIR) + "/shell-activity-redraw";
        std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
        ADD_FAILURE() << "differs from python3-cairo's drawing; both kept as " << kept << "*.png";
    }
}

} // namespace
