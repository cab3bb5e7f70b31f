// The toolbox's Cell page in a toolbox: its layout and texts, the fill
// segment following the model (no fill shown as none), the colour grid
// opened with the model's mode or 2 and its pick reaching the model, No
// Fill clearing the segment at once, a press without a toolbox doing
// nothing, and the number-format button's caption image shrinking a point
// at a time.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "apps/spreadsheet/panels/ToolboxCellPage.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace toolbox_cell_page_test {

// Coordinates are cut to whole points before they are compared, so frames that differ by a
// fraction, such as 73.4 and 73 wide, give the same text. A failed check prints readable values
// like "0,59 300x44".
std::string rectText(const pg::Rect& r)
{
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h));
}

// The model the page talks to. Calls through the protocol's setters land in the journal in order,
// while tests that assign fill, format or withMode directly leave no entry there.
class CellOwner : public pf::Object, public ToolboxCellProtocol
{
public:
    std::optional<pf::Color> cellColor() override { return fill; }
    void setCellColor(const pf::Color& c) override
    {
        // The colour is journalled as a decimal number: blue, 0x0000FF, becomes "fill 255".
        journal.push_back("fill " + std::to_string(ToolboxColorPicker::convertColor(c)));
        fill = c;
    }
    void setCellTransparent() override
    {
        journal.push_back("no fill");
        fill.reset();
    }
    std::u16string numberFormat() override { return format; }
    void showNumberFormatDialog() override { journal.push_back("number format dialog"); }
    // cellColorMode counts as optional and is announced only while withMode is set. With it off, a
    // page that asked anyway would get 1 and fail the test's expectation of 2.
    bool responds(const char* s) const override { return withMode && std::string(s) == "cellColorMode"; }
    int cellColorMode() override { return 1; }
    std::optional<pf::Color> fill;
    std::u16string format = u"General";
    bool withMode = false;
    std::vector<std::string> journal;
};

class Host : public ToolboxDelegateProtocol
{
public:
    void toolboxShowFullSizeItem(pf::View&) override {}
    void toolboxHideFullSizeItem() override {}
    bool responds(const char* s) const override { return std::string(s) == "textableSelectionAvailable"; }
    bool textableSelectionAvailable() override { return true; }
};

class ToolboxCellPageTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Text is measured with the test's own fonts, so the widths in the caption test do not
        // depend on the machine. The variable has to be set before the first font lookup; the 1
        // replaces a value already in the environment.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        // A failed assertion here ends SetUp, and gtest then skips the test body but still runs
        // TearDown, with the window, owner and toolbox null.
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        owner = pf::make<CellOwner>();
    }
    void TearDown() override
    {
        // The toolbox is null when a test never called show, as in CaptionImage, or has already
        // taken it down, as in ColourGrid.
        if (toolbox)
        {
            toolbox->exitFullSizeMode(false);
            toolbox->setToolboxDelegate(nullptr);
            toolbox->removeFromSuperview();
        }
        toolbox.reset();
        window.reset();
        pf::Application::shared().reset();
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        // Whatever is still queued on the main loop runs while the virtual clock is installed. The
        // clock is a fixture member that dies after TearDown, so the installed pointer is cleared
        // last.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Puts the page into a new toolbox at the bottom of the window and lets it settle. Callers
    // pass a temporary Ref, so the returned reference relies on the toolbox member keeping the
    // page alive.
    ToolboxCellPage& show(const pf::Ref<ToolboxCellPage>& page)
    {
        toolbox = ToolboxMainView::create({page});
        toolbox->setToolboxDelegate(&host);
        // The sum is 170, of which 100 is the page's content height checked below. The toolbox
        // thus starts at y = 310 and ends at the window's bottom edge, 480.
        const double h = 100 + 30 + 14 + 26;
        toolbox->setFrame(pg::Rect{0, 480 - h, 320, h});
        window->addSubview(toolbox);
        toolbox->setSelectedIndex(0);
        pf::Driver::runUntilIdle();
        toolbox->documentSelectionChanged();
        pf::Driver::runUntilIdle();
        return *page;
    }
    // Null both when nothing is open at full size and when the open item is of another kind.
    ToolboxColorPicker* openGrid() const { return dynamic_cast<ToolboxColorPicker*>(toolbox->fullSizeItem().get()); }
    // Members are destroyed in reverse order, so the toolbox goes before the owner and host that
    // were handed over by pointer, and the clock goes last.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    Host host;
    pf::Ref<CellOwner> owner;
    pf::Ref<ToolboxMainView> toolbox;
};

TEST_F(ToolboxCellPageTest, LayoutTextsAndFill)
{
    ToolboxCellPage& page = show(ToolboxCellPage::create(owner.get()));
    EXPECT_EQ(page.title(), u"Cell");
    EXPECT_EQ(page.contentHeightForOrientation(true), 100);
    EXPECT_EQ(page.contentHeightForOrientation(false), 100);
    EXPECT_FALSE(page.fullSize());
    // The expected frames follow the page's real width: were it 300, the No Fill segment would
    // start at 148.
    const double w = page.bounds().w;
    EXPECT_EQ(rectText(page.fillSegmentedControl()->frame()), rectText({0, 0, 73, 44}));
    EXPECT_EQ(rectText(page.noFillSegmentedControl()->frame()), rectText({w - 152, 0, 152, 44}));
    EXPECT_EQ(rectText(page.numberFormatButton()->frame()), rectText({0, 59, w, 44}));
    EXPECT_TRUE(page.noFillSegmentedControl()->isMomentary());
    EXPECT_TRUE(page.numberFormatButton()->imageForState(pf::ControlStateNormal));
    // A cell without fill shows none; a fill read after a selection change.
    EXPECT_FALSE(page.shownFillColor());
    // Assigned behind the protocol's back, so the journal stays empty and the later check can
    // expect "no fill" as its only entry.
    owner->fill = pf::Color{1, 0, 0, 1};
    page.documentSelectionChanged();
    ASSERT_TRUE(page.shownFillColor());
    EXPECT_EQ(ToolboxColorPicker::convertColor(*page.shownFillColor()), 0xFF0000u);
    // No Fill: the model, then the segment clears at once.
    page.noFillSegmentedControl()->setSelectedSegmentIndex(0);
    page.noFillSegmentedControl()->sendActionsForControlEvents(pf::ControlEventValueChanged);
    EXPECT_EQ(owner->journal, (std::vector<std::string>{"no fill"}));
    // Neither the run loop nor a selection change has run since the press, so the segment must
    // have been cleared by the press itself.
    EXPECT_FALSE(page.shownFillColor());
    // The number-format button opens the model's dialog.
    page.numberFormatButton()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    EXPECT_EQ(owner->journal.back(), "number format dialog");
}

TEST_F(ToolboxCellPageTest, ColourGrid)
{
    for (bool withMode : {false, true})
    {
        SCOPED_TRACE(withMode ? "model with a mode" : "model without a mode");
        owner->withMode = withMode;
        // Both rounds share one owner, and only its journal is emptied. The second round therefore
        // starts with the blue picked in the first, and it is the journal that proves the new pick
        // reached the model.
        owner->journal.clear();
        ToolboxCellPage& page = show(ToolboxCellPage::create(owner.get()));
        page.setCellColorPressed();
        pf::Driver::runUntilIdle();
        // The clock moves one second between two runs of the loop, so that work timed for the
        // grid's opening is done before the grid is looked up.
        clock.advance(1);
        pf::Driver::runUntilIdle();
        ToolboxColorPicker* grid = openGrid();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid, page.colorPicker().get());
        EXPECT_EQ(grid->pickerMode(), withMode ? 1 : 2);
        EXPECT_EQ(grid->title(), u"Cell Color");
        // The grid's pick reaches the model and the segment shows it.
        page.colorPickerSetColor(pf::Color{0, 0, 1, 1});
        EXPECT_EQ(owner->journal, (std::vector<std::string>{"fill " + std::to_string(0x0000FFu)}));
        ASSERT_TRUE(page.shownFillColor());
        EXPECT_EQ(ToolboxColorPicker::convertColor(*page.shownFillColor()), 0x0000FFu);
        // The toolbox is taken apart in full, because the next show overwrites the member and
        // would otherwise leave the old view in the window.
        toolbox->exitFullSizeMode(false);
        pf::Driver::runUntilIdle();
        toolbox->setToolboxDelegate(nullptr);
        toolbox->removeFromSuperview();
        toolbox.reset();
    }
    // Without a toolbox the press does nothing; without a model the grid
    // has no colour to show.
    pf::Ref<ToolboxCellPage> loose = ToolboxCellPage::create(nullptr);
    loose->setCellColorPressed();
    EXPECT_FALSE(loose->colorPicker());
    EXPECT_FALSE(loose->colorPickerCurrentColor());
}

TEST_F(ToolboxCellPageTest, CaptionImage)
{
    const std::u16string caption = u"Number Format:";
    EXPECT_FALSE(ToolboxCellPage::getImageForCaption(caption, u"General", 16, 16, 0));
    EXPECT_FALSE(ToolboxCellPage::getImageForCaption(caption, u"General", 16, 16, -5));
    struct Case
    {
        std::u16string text;
        double maxWidth;
    } cases[] = {{u"General", 300}, {u"Percentage", 150}, {u"Accounting and a much longer name", 120},
                 {u"An extremely long number format name that never fits", 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Brings back the font sizes that were used: w for the caption, h for the text.
        pf::Size sizes{};
        pf::ImageRef image = ToolboxCellPage::getImageForCaption(caption, c.text, 16, 16, c.maxWidth, &sizes);
        ASSERT_TRUE(image);
        // Caption and text shrink together, never to 1 point or below.
        EXPECT_EQ(sizes.w, sizes.h);
        EXPECT_GT(sizes.w, 1);
        EXPECT_LE(sizes.w, 16);
        // An image exactly maxWidth wide counts as not fitting. If it is still too wide, the
        // search must have gone down to 2; if it fits below 16, the next size up must be too wide.
        if (image->size().w >= c.maxWidth)
            EXPECT_EQ(sizes.w, 2); // the smallest size tried
        else if (sizes.w < 16)
        {
            // One point larger would not have fitted.
            pf::Size larger{};
            // The huge width keeps this call from shrinking anything, so it yields the natural
            // width one point up: a result of 12 is checked against the image at 13.
            pf::ImageRef bigger =
                ToolboxCellPage::getImageForCaption(caption, c.text, sizes.w + 1, sizes.h + 1, 100000, &larger);
            ASSERT_TRUE(bigger);
            EXPECT_GE(bigger->size().w, c.maxWidth);
        }
    }
    // The first case fits at once; the last cannot fit.
    pf::Size sizes{};
    ToolboxCellPage::getImageForCaption(caption, u"General", 16, 16, 300, &sizes);
    EXPECT_EQ(sizes.w, 16);
}

} // namespace toolbox_cell_page_test
