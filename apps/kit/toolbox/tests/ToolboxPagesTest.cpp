// The toolbox's font and shape pages in a toolbox: the variants an owner
// makes (highlight and underline or not, no owner), the size and name
// labels, refreshing with and without a selection, the toggles, both colour
// grids and the font picker opened, used and closed, late colour calls, and
// the shape page's fill grid and No Fill with and without a fillable
// selection.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "apps/kit/toolbox/ToolboxShapePage.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfPickerView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace toolbox_pages_test {

// Runs the font and shape pages inside a toolbox in a 320 x 480 window and checks both what the
// controls show and what reaches the owner. A tap travels from the driver through a control to its
// page and on to FontOwner or ShapeOwner, whose setters add a line to this journal and keep the
// value for the page to read back. Host answers whether a text or fillable selection exists, and
// its flags count only once documentSelectionChanged is called. Time comes from a virtual clock,
// so a test has to advance it before an animated opening or closing is finished. The journal is
// shared by the whole file and is cleared in SetUp, so its order and size describe one test.
std::vector<std::string> journal;

// Writes a colour the way the journal lines spell it: six hex digits, plus " clear" when alpha is
// exactly 0, so Color{0, 0, 0, 0} gives "000000 clear". Other alphas leave no trace, and a half
// transparent red reads like an opaque one.
std::string hexOf(const pf::Color& c)
{
    // The longest text fits: even eight hex digits, the six characters of " clear" and the ending
    // zero take 15 bytes.
    char b[16];
    std::snprintf(b, sizeof b, "%06X%s", ToolboxColorPicker::convertColor(c), c.a == 0 ? " clear" : "");
    return b;
}

// A font model held in plain fields. The setters and toggles write to the journal before they
// store, while a test that assigns a field directly leaves no line, so the journal holds just what
// came through the protocol.
class FontOwner : public pf::Object, public ToolboxFontProtocol
{
public:
    std::u16string fontName() override { return name; }
    uint32_t fontSize() override { return size; }
    void setFontNameWithFontSize(const std::u16string& n, uint32_t s) override
    {
        // Each UTF-16 unit is narrowed to one char, which keeps ASCII names such as "Liberation
        // Sans" intact but no others.
        journal.push_back("set font " + std::string(n.begin(), n.end()) + " " + std::to_string(s));
        name = n;
        size = s;
    }
    int isBold() override { return bold; }
    int isItalic() override { return italic; }
    int isUnderline() override { return underline; }
    void toggleBold() override { flip("bold", bold); }
    void toggleItalic() override { flip("italic", italic); }
    void toggleUnderline() override { flip("underline", underline); }
    std::optional<pf::Color> fontColor() override { return colour; }
    void setFontColor(const pf::Color& c) override
    {
        journal.push_back("font colour " + hexOf(c));
        colour = c;
    }
    bool highlightColorSupported() override { return highlightSupported; }
    std::optional<pf::Color> highlightColor() override { return highlight; }
    void setHighlightColor(const pf::Color& c) override
    {
        journal.push_back("highlight " + hexOf(c));
        highlight = c;
    }
    // The two mode queries are optional in the protocol. Turning withModes off makes the page fall
    // back to mode 2 for both grids, which ColourGrids checks.
    bool responds(const char* s) const override { return withModes && (std::string(s) == "fontColorMode" || std::string(s) == "highlightColorMode"); }
    // The two modes differ from each other and from the fallback 2, so a mixed-up or skipped query
    // shows in the grid's pickerMode.
    int fontColorMode() override { return 0; }
    int highlightColorMode() override { return 1; }
    void flip(const char* what, int& v)
    {
        journal.push_back(std::string("toggle ") + what);
        // Any positive state turns off and the rest turn on: 2 and 1 become 0, while 0 and -1
        // become 1.
        v = v > 0 ? 0 : 1;
    }
    std::u16string name = u"Liberation Serif";
    // Sizes are in twentieths of a point: 240 / 20 = 12 points. The top bit is a flag that adds
    // "+" to the label.
    uint32_t size = 240;
    // States are numbers, not booleans. A negative underline tells the page to leave out that
    // toggle, whereas a negative bold keeps its toggle and shows it off.
    int bold = 1, italic = 0, underline = 0;
    std::optional<pf::Color> colour = pf::Color{1, 0, 0, 1}, highlight;
    bool highlightSupported = true, withModes = true;
};

// A shape model with one colour, recorded and kept as in FontOwner. It starts with no colour at
// all, which the page draws differently from a transparent one.
class ShapeOwner : public pf::Object, public ToolboxShapeProtocol
{
public:
    std::optional<pf::Color> shapeColor() override { return colour; }
    void setShapeColor(const pf::Color& c) override
    {
        journal.push_back("shape colour " + hexOf(c));
        colour = c;
    }
    std::optional<pf::Color> colour;
};

// Supplies the toolbox with its selection state. The full-size callbacks do nothing because the
// tests look at toolbox->fullSizeItem() instead.
class Host : public ToolboxDelegateProtocol
{
public:
    void toolboxShowFullSizeItem(pf::View&) override {}
    void toolboxHideFullSizeItem() override {}
    bool responds(const char* s) const override
    {
        // Both availability queries are claimed as implemented, so the text and fill flags decide
        // what the pages enable.
        return std::string(s) == "textableSelectionAvailable" || std::string(s) == "fillableSelectionAvailable";
    }
    bool textableSelectionAvailable() override { return text; }
    bool fillableSelectionAvailable() override { return fill; }
    bool text = true, fill = true;
};

// Compares pixels rather than pointers, so a label matches a second image drawn from the same
// text. A null image equals nothing, not even another null, and a missing label therefore can't
// pass.
bool sameImage(const pf::ImageRef& a, const pf::ImageRef& b)
{
    // Sizes are compared before the loops, which read both bitmaps with the first one's bounds.
    if (!a || !b || a->bitmap()->width() != b->bitmap()->width() || a->bitmap()->height() != b->bitmap()->height())
        return false;
    for (int y = 0; y < a->bitmap()->height(); ++y)
        for (int x = 0; x < a->bitmap()->width(); ++x)
            if (a->bitmap()->pixel(x, y) != b->bitmap()->pixel(x, y))
                return false;
    return true;
}

// The segment's picture at a point of its 30 x 30 icon, centred in it.
uint32_t iconPixel(const pf::ImageRef& image, int x, int y)
{
    // Reads the bitmap itself rather than a context it was drawn into, so the row needs no
    // flipping. The image must not be null.
    return image->bitmap()->pixel(x, y);
}

// An opaque pixel of the colour, each component within one step.
bool opaqueNear(uint32_t px, const pf::Color& c)
{
    // The wanted values stay fractional, so rounding either way passes: a component of 0.5 wants
    // 127.5 and accepts 127 or 128, but not 126 or 129.
    const double want[3] = {c.r * 255, c.g * 255, c.b * 255};
    const int have[3] = {int(px >> 16) & 0xFF, int(px >> 8) & 0xFF, int(px) & 0xFF};
    for (int i = 0; i < 3; ++i)
        if (std::abs(have[i] - want[i]) > 1)
            return false;
    // Alpha gets no tolerance, unlike the colour components.
    return (px >> 24) == 0xFF;
}

// Holds the window, the owners and the toolbox for one test. SetUp leaves the toolbox null; show()
// builds it around a page, and TearDown takes everything down while the virtual clock is still
// installed.
class ToolboxPagesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Points fontconfig at the test's own configuration. It has to be set before fonts are
        // first looked up, since the configuration is read when fontconfig initialises.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        journal.clear();
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        fontOwner = pf::make<FontOwner>();
        shapeOwner = pf::make<ShapeOwner>();
    }
    void TearDown() override
    {
        // A test that never calls show(), such as SizeAndNameLabels, has no toolbox here.
        if (toolbox)
        {
            // Closes an open grid or picker without animation, so nothing has to wait for the
            // clock.
            toolbox->exitFullSizeMode(false);
            toolbox->setToolboxDelegate(nullptr);
            toolbox->removeFromSuperview();
        }
        toolbox.reset();
        window.reset();
        pf::Application::shared().reset();
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        // Work still queued runs while the clock is installed. The clock is a member of the
        // fixture, so it must be uninstalled before the fixture is destroyed.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // A toolbox of the page at the bottom of the window, the page shown and
    // refreshed (as the toolbar does after showing it).
    template <class Page>
    Page& show(const pf::Ref<Page>& page, double pageHeight)
    {
        // Callers often pass a temporary page, so the returned reference relies on the toolbox
        // keeping the page alive. A second call replaces the toolbox and with it the earlier page.
        toolbox = ToolboxMainView::create({page});
        toolbox->setToolboxDelegate(&host);
        // The toolbox needs 70 points beyond the page's own height. A font page of 100 gives h =
        // 170 and a top at 480 - 170 = 310; a shape page of 45 gives 115 and 365.
        const double h = pageHeight + 30 + 14 + 26;
        toolbox->setFrame(pg::Rect{0, 480 - h, 320, h});
        window->addSubview(toolbox);
        toolbox->setSelectedIndex(0);
        pf::Driver::runUntilIdle();
        // The page reads the owner's values here, so a test sets the owner's fields before calling
        // show().
        toolbox->documentSelectionChanged();
        pf::Driver::runUntilIdle();
        return *page;
    }
    // A tap at a point of a view.
    void tapIn(pf::View& v, pg::Point p)
    {
        pf::Driver::tap(v.convertPointToView(p, nullptr));
        clock.advance(0.5); // the next tap counts 1 again
    }
    void tapSegment(pf::SegmentedControl& c, int index)
    {
        // Segment frames are in the control's own coordinates, which tapIn converts. A wrong index
        // throws from at() instead of tapping somewhere else.
        const pg::Rect r = c.segmentFrames().at(size_t(index));
        tapIn(c, pg::Point{r.x + r.w / 2, r.y + r.h / 2});
    }
    // Null when nothing is open and also when the open item is not a colour grid, such as the font
    // picker. The pointer owns nothing and must not be used after the item closes.
    ToolboxColorPicker* openGrid() const { return dynamic_cast<ToolboxColorPicker*>(toolbox->fullSizeItem().get()); }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    Host host;
    pf::Ref<FontOwner> fontOwner;
    pf::Ref<ShapeOwner> shapeOwner;
    pf::Ref<ToolboxMainView> toolbox;
};

TEST_F(ToolboxPagesTest, FontPageVariants)
{
    // One row for each variant of the page. Every colour segment is 65 wide, so a supported
    // highlight makes 2 x 65 = 130, and a page without underline has two toggles in 100 points
    // instead of three in 148.
    struct Case
    {
        bool owner, highlight;
        int underline;
        int colourSegments;
        double colourWidth;
        size_t toggles;
        double togglesWidth;
    } cases[] = {
        {true, true, 0, 2, 130, 3, 148},
        {true, false, 1, 1, 65, 3, 148},
        {true, true, -1, 2, 130, 2, 100}, // a spreadsheet: no underline
        {false, false, 0, 1, 65, 2, 100},
    };
    for (const Case& c : cases)
    {
        fontOwner->highlightSupported = c.highlight;
        fontOwner->underline = c.underline;
        auto page = ToolboxFontPage::create(c.owner ? fontOwner.get() : nullptr);
        show(page, 100);
        SCOPED_TRACE("owner " + std::to_string(c.owner) + " highlight " + std::to_string(c.highlight) +
                     " underline " + std::to_string(c.underline));
        EXPECT_EQ(page->highlightSupported(), c.highlight);
        // Without an owner underline is unsupported whatever the row says: the last row has
        // underline 0 but expects two toggles.
        EXPECT_EQ(page->underlineSupported(), c.owner && c.underline >= 0);
        EXPECT_EQ(page->title(), u"Font");
        EXPECT_EQ(page->contentHeightForOrientation(false), 100);
        EXPECT_FALSE(page->fullSize());
        const pg::Rect pf = page->frame();
        EXPECT_EQ(pf.w, 292);
        EXPECT_EQ(pf.h, 100);
        EXPECT_EQ(page->colorSegmentedControl()->numberOfSegments(), c.colourSegments);
        EXPECT_EQ(page->colorSegmentedControl()->frame().w, c.colourWidth);
        EXPECT_EQ(page->fontAttrSegmentedControl()->items().size(), c.toggles);
        const pg::Rect t = page->fontAttrSegmentedControl()->frame();
        // The toggles end at the page's right edge: they start at 292 - 148 = 144, or at 292 - 100
        // = 192 when there are two.
        EXPECT_EQ(t.x, 292 - c.togglesWidth);
        EXPECT_EQ(t.w, c.togglesWidth);
        const pg::Rect b = page->fontStyleButton()->frame();
        // The button spans the page's width and ends at its bottom, 56 + 44 = 100. Its two
        // segments add up to the same width, 232 + 60 = 292.
        EXPECT_EQ((std::vector<double>{b.x, b.y, b.w, b.h}), (std::vector<double>{0, 56, 292, 44}));
        const std::vector<pg::Rect> segments = page->fontStyleButton()->segmentFrames();
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].w, 232);
        EXPECT_EQ(segments[1].w, 60);
        EXPECT_TRUE(page->fontStyleButton()->isMomentary());
        // The next round's show() overwrites the toolbox member, so this one is detached first;
        // otherwise the window would still hold it beneath the new one.
        toolbox->setToolboxDelegate(nullptr);
        toolbox->removeFromSuperview();
    }
    // No owner: the picker protocol answers empty values and nothing opens
    // from a page outside a toolbox.
    auto lone = ToolboxFontPage::create(nullptr);
    EXPECT_EQ(lone->fontName(), u"");
    EXPECT_EQ(lone->fontSize(), 0u);
    EXPECT_FALSE(lone->colorPickerCurrentColor());
    // Both presses must return quietly although there is neither an owner nor a toolbox to show
    // anything in.
    lone->fontColorButtonPressed();
    lone->fontStyleOrSizeButtonPressed();
    EXPECT_FALSE(lone->fontPicker());
    EXPECT_EQ(lone->fontStyleButton()->titleForSegmentAtIndex(0), u"Times New Roman");
    EXPECT_EQ(lone->fontStyleButton()->titleForSegmentAtIndex(1), u"14");
}

TEST_F(ToolboxPagesTest, SizeAndNameLabels)
{
    const struct
    {
        uint32_t size;
        const char16_t* label;
    } cases[] = {
        {240, u"12"}, {250, u"12"}, {240 | 0x80000000u, u"12+"}, {19, u"0"}, {0x7FFFFFFFu, u"107374182"},
        {0x80000000u, u"0+"},
    };
    // The flag bit is removed before the division and the fraction is dropped: 250 / 20 = 12.5
    // reads "12", 19 reads "0", and 0x7FFFFFFF, the largest size without the flag, reads
    // "107374182".
    for (const auto& c : cases)
        EXPECT_EQ(ToolboxFontPage::sizeLabel(c.size), c.label) << c.size;
    auto page = ToolboxFontPage::create(fontOwner.get());
    // An empty name stands for a selection with several fonts and is shown as "Multiple". The
    // flagged size is independent of it and still reads "12+".
    page->setFontStyleLabelWithFontSize(u"", 240 | 0x80000000u);
    EXPECT_TRUE(sameImage(page->fontStyleButton()->imageForSegmentAtIndex(0), GuiUtilities::GetImageForString(u"Multiple")));
    EXPECT_TRUE(sameImage(page->fontStyleButton()->imageForSegmentAtIndex(1), GuiUtilities::GetImageForString(u"12+")));
    page->setFontStyleLabelWithFontSize(u"Arial", 250);
    EXPECT_TRUE(sameImage(page->fontStyleButton()->imageForSegmentAtIndex(0), GuiUtilities::GetImageForString(u"Arial")));
    EXPECT_TRUE(sameImage(page->fontStyleButton()->imageForSegmentAtIndex(1), GuiUtilities::GetImageForString(u"12")));
}

// With a text selection the controls show the owner's values; without
// one they are disabled at alpha 0.3 and an open grid of the page closes.
TEST_F(ToolboxPagesTest, FontPageRefresh)
{
    // Together the three toggles cover a negative state, 1 and a value above 1; the last two both
    // show as on.
    fontOwner->bold = -1;
    fontOwner->italic = 1;
    fontOwner->underline = 2;
    fontOwner->highlight = pf::Color{0, 0, 1, 1};
    ToolboxFontPage& page = show(ToolboxFontPage::create(fontOwner.get()), 100);
    StickySegmentedControl& toggles = *page.fontAttrSegmentedControl();
    EXPECT_FALSE(toggles.isItemSelected(0)) << "-1 shows off";
    EXPECT_TRUE(toggles.isItemSelected(1));
    EXPECT_TRUE(toggles.isItemSelected(2));
    ToolboxColorControl& colours = *page.colorSegmentedControl();
    // The colour bar of the font icon (below the letter) and the field of
    // the highlight icon show the owner's colours.
    EXPECT_EQ(iconPixel(colours.imageForSegmentAtIndex(0), 15, 25), 0xFFFF0000u);
    EXPECT_EQ(iconPixel(colours.imageForSegmentAtIndex(1), 5, 9), 0xFF0000FFu);
    EXPECT_TRUE(sameImage(page.fontStyleButton()->imageForSegmentAtIndex(0), GuiUtilities::GetImageForString(u"Liberation Serif")));
    // The casts give the list one element type, since its members are pointers to different view
    // classes.
    for (pf::View* v : {static_cast<pf::View*>(&colours), static_cast<pf::View*>(&toggles),
                        static_cast<pf::View*>(page.fontStyleButton().get())})
        EXPECT_EQ(v->alpha(), 1);
    EXPECT_TRUE(toggles.enabled());

    // The font colour grid open, then the selection is lost.
    tapSegment(colours, 0);
    clock.advance(0.3);
    ASSERT_TRUE(openGrid());
    // Changing the flag does nothing by itself; the call after it makes the page ask the host
    // again.
    host.text = false;
    toolbox->documentSelectionChanged();
    for (pf::View* v : {static_cast<pf::View*>(&colours), static_cast<pf::View*>(&toggles),
                        static_cast<pf::View*>(page.fontStyleButton().get())})
        EXPECT_EQ(v->alpha(), 0.3);
    EXPECT_FALSE(toggles.enabled());
    EXPECT_FALSE(colours.isEnabled());
    EXPECT_FALSE(page.fontStyleButton()->isEnabled());
    // Dimming and disabling are immediate, but the grid leaves with an animation, so it is looked
    // for only after the clock has moved.
    clock.advance(0.3);
    EXPECT_FALSE(toolbox->fullSizeItem()) << "closed";
    EXPECT_FALSE(page.fontColorPicker()) << "forgotten";
    // Disabled: taps open nothing.
    tapSegment(colours, 0);
    EXPECT_FALSE(toolbox->fullSizeItem());
    // Another page's item stays open when the selection goes.
    host.text = true;
    toolbox->documentSelectionChanged();
    // This grid is made by the test and not by the page, so the page has no claim on it and must
    // not close it.
    auto other = ToolboxColorPicker::create(nullptr, 2);
    ASSERT_TRUE(toolbox->displayFullSizeItem(other));
    host.text = false;
    toolbox->documentSelectionChanged();
    // The same wait that let the page's own grid close above, so a wrongly started closing would
    // be finished by now.
    clock.advance(0.3);
    EXPECT_EQ(toolbox->fullSizeItem(), other);
}

// A toggle tap asks the owner to flip the property, then shows what the
// owner reports.
TEST_F(ToolboxPagesTest, Toggles)
{
    ToolboxFontPage& page = show(ToolboxFontPage::create(fontOwner.get()), 100);
    StickySegmentedControl& toggles = *page.fontAttrSegmentedControl();
    EXPECT_TRUE(toggles.isItemSelected(0));
    // The taps go out of index order, so the journal shows that each toggle calls its own action.
    // From bold 1, italic 0 and underline 0, one flip each leaves bold off and the others on.
    for (unsigned i : {0u, 2u, 1u})
    {
        const pg::Rect r = toggles.items()[i]->frame();
        tapIn(toggles, pg::Point{r.x + r.w / 2, 22});
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"toggle bold", "toggle underline", "toggle italic"}));
    EXPECT_FALSE(toggles.isItemSelected(0));
    EXPECT_TRUE(toggles.isItemSelected(1));
    EXPECT_TRUE(toggles.isItemSelected(2));
    page.fontAttrChanged(7); // no such toggle: nothing flips
    EXPECT_EQ(journal.size(), 3u);
}

// Both colour grids: their modes, titles, the colour shown, picks going to
// the owner and tinting the segment, None, and late calls.
TEST_F(ToolboxPagesTest, ColourGrids)
{
    fontOwner->highlight = pf::Color{1, 1, 0, 1};
    ToolboxFontPage& page = show(ToolboxFontPage::create(fontOwner.get()), 100);
    ToolboxColorControl& colours = *page.colorSegmentedControl();
    tapSegment(colours, 0);
    // The grid is the toolbox's item as soon as the tap is handled; the clock is advanced later,
    // before a cell in it is tapped.
    ToolboxColorPicker* grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->pickerMode(), 0) << "the owner's font colour mode";
    EXPECT_EQ(grid->title(), u"Font Color");
    EXPECT_EQ(page.fontColorPicker().get(), grid);
    EXPECT_EQ(grid->selectedItem(), (_Point2D{1, 2})) << "pure red";
    clock.advance(0.3);
    tapIn(*grid, grid->cellCenter({4, 2}));
    // The expected colour is asked from the grid, so the test doesn't depend on the palette's
    // exact value for this cell.
    EXPECT_EQ(journal, std::vector<std::string>{"font colour " + hexOf(grid->colorOfItem({4, 2}))});
    EXPECT_TRUE(opaqueNear(iconPixel(colours.imageForSegmentAtIndex(0), 15, 25), grid->colorOfItem({4, 2})));
    toolbox->exitFullSizeMode(true);
    clock.advance(0.3);
    EXPECT_FALSE(page.fontColorPicker());
    // The page decides from its open grid whether a colour is meant for the font or the highlight.
    // With both closed it has no destination, so the colour is dropped and no current colour is
    // reported.
    page.colorPickerSetColor(pf::Color{0, 1, 0, 1});
    EXPECT_EQ(journal.size(), 1u) << "a late call changes nothing";
    EXPECT_FALSE(page.colorPickerCurrentColor());

    tapSegment(colours, 1);
    grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->pickerMode(), 1);
    EXPECT_EQ(grid->title(), u"Highlight Color");
    EXPECT_EQ(grid->selectedItem(), (_Point2D{0, 0})) << "yellow";
    clock.advance(0.3);
    const pg::Rect none = grid->noneColorButton()->frame();
    tapIn(*grid, pg::Point{none.x + 20, none.y + 20});
    // None is sent as an ordinary colour with alpha 0, through the same setter as a picked cell.
    EXPECT_EQ(journal.back(), "highlight 000000 clear");
    EXPECT_EQ(iconPixel(colours.imageForSegmentAtIndex(1), 5, 9) >> 24, 0u) << "only the icon's own picture";
    // The owner now holds a transparent colour rather than an empty optional, and the grid must
    // treat that as no selection too.
    grid->documentSelectionChanged();
    EXPECT_EQ(grid->selectedItem(), Point2DNull) << "no highlight: no cell";
    // Closed without animation, so the segment can be tapped again without advancing the clock.
    toolbox->exitFullSizeMode(false);

    // Without the optional modes: 2 for both.
    fontOwner->withModes = false;
    tapSegment(colours, 1);
    ASSERT_TRUE(openGrid());
    EXPECT_EQ(openGrid()->pickerMode(), 2);
    toolbox->exitFullSizeMode(false);
}

// The name and size button opens the wheels with the owner's values; a row
// picked goes through the page to the owner and relabels the button.
TEST_F(ToolboxPagesTest, FontPicker)
{
    fontOwner->name = u"Liberation Sans";
    // 280 twentieths are 14 points.
    fontOwner->size = 280;
    ToolboxFontPage& page = show(ToolboxFontPage::create(fontOwner.get()), 100);
    tapSegment(*page.fontStyleButton(), 1);
    auto* picker = dynamic_cast<ToolboxFontPicker*>(toolbox->fullSizeItem().get());
    ASSERT_TRUE(picker);
    EXPECT_EQ(page.fontPicker().get(), picker);
    EXPECT_EQ(picker->title(), u"Font Format");
    EXPECT_TRUE(picker->fullSize());
    EXPECT_EQ(picker->contentHeightForOrientation(true), 216);
    EXPECT_EQ(picker->frame().h, 216);
    EXPECT_EQ(picker->FontName(), u"Liberation Sans");
    EXPECT_EQ(picker->FontSize(), 280u);
    clock.advance(0.3);
    // The picker was filled before the toolbox sized it: its wheels follow
    // the size, so the chosen name and size are shown on the band.
    for (int component : {0, 1})
    {
        pf::PickerView& wheels = *picker->pickerView();
        const pf::View* row = wheels.viewForRowForComponent(wheels.selectedRowInComponent(component), component);
        ASSERT_NE(row, nullptr) << "component " << component;
        const pg::Rect at = row->convertRectToView(row->bounds(), &wheels);
        // The chosen row sits in the middle of the wheel: (216 - 40) / 2 = 88 points above it and
        // as many below.
        EXPECT_EQ(at.y, (216 - 40) / 2) << "component " << component;
        EXPECT_EQ(at.h, 40);
    }
    int told = 0;
    auto counter = pf::make<pf::Object>();
    picker->setSelectionAction(pf::Action(counter, [&told](pf::Object&, pf::Object*) { ++told; }));
    // The size wheel to the row after 14 points.
    int row = picker->selectedRowInComponent(1);
    // The first call moves the wheel and the second reports the pick to the picker as its
    // delegate. Together they must give the owner exactly one change.
    picker->pickerView()->selectRowInComponent(row + 1, 1, false);
    picker->pickerViewDidSelectRowInComponent(*picker->pickerView(), row + 1, 1);
    ASSERT_EQ(journal.size(), 1u);
    // Name and size travel together, so a change on the size wheel sends the current name along.
    EXPECT_EQ(journal[0], "set font Liberation Sans " + std::to_string(picker->FontSize()));
    EXPECT_NE(picker->FontSize(), 280u);
    EXPECT_EQ(told, 0) << "no selection action";
    EXPECT_TRUE(sameImage(page.fontStyleButton()->imageForSegmentAtIndex(1),
                          GuiUtilities::GetImageForString(ToolboxFontPage::sizeLabel(picker->FontSize()))));
    toolbox->exitFullSizeMode(true);
    clock.advance(0.3);
    EXPECT_FALSE(page.fontPicker());
    // With no owner the page answers nothing and passes nothing on.
    page.setModelDelegate(nullptr);
    page.setFontNameWithFontSize(u"X", 100);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ToolboxPagesTest, ShapePage)
{
    ToolboxShapePage& page = show(ToolboxShapePage::create(shapeOwner.get()), 45);
    EXPECT_EQ(page.title(), u"Shape");
    EXPECT_EQ(page.contentHeightForOrientation(true), 45);
    const pg::Rect fill = page.fillSegmentedControl()->frame(), noFill = page.noFillSegmentedControl()->frame();
    EXPECT_EQ((std::vector<double>{fill.x, fill.y, fill.w, fill.h}), (std::vector<double>{0, 0, 73, 44}));
    // No Fill ends at the page's right edge: 140 + 152 = 292.
    EXPECT_EQ((std::vector<double>{noFill.x, noFill.y, noFill.w, noFill.h}), (std::vector<double>{140, 0, 152, 44}));
    EXPECT_TRUE(sameImage(page.noFillSegmentedControl()->imageForSegmentAtIndex(0), GuiUtilities::GetImageForString(u"No Fill")));
    // No colour: the icon is tinted grey 0.894.
    EXPECT_EQ(iconPixel(page.fillSegmentedControl()->imageForSegmentAtIndex(0), 15, 15), 0xFFE4E4E4u);

    // No Fill with the grid closed still reaches the owner.
    tapSegment(*page.noFillSegmentedControl(), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"shape colour 000000 clear"});
    // After No Fill the owner has a transparent colour, so the middle of the icon is clear. That
    // differs from the grey shown when the owner has no colour at all.
    EXPECT_EQ(iconPixel(page.fillSegmentedControl()->imageForSegmentAtIndex(0), 15, 15) >> 24, 0u);

    // Set behind the page's back, so the icon turns blue only after documentSelectionChanged.
    shapeOwner->colour = pf::Color{0, 0, 1, 1};
    toolbox->documentSelectionChanged();
    EXPECT_EQ(iconPixel(page.fillSegmentedControl()->imageForSegmentAtIndex(0), 15, 15), 0xFF0000FFu);
    tapSegment(*page.fillSegmentedControl(), 0);
    ToolboxColorPicker* grid = openGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->pickerMode(), 2);
    EXPECT_EQ(grid->title(), u"Shape Color");
    EXPECT_EQ(grid->selectedItem(), (_Point2D{5, 3}));
    clock.advance(0.3);
    tapIn(*grid, grid->cellCenter({2, 1}));
    EXPECT_EQ(journal.back(), "shape colour FFFF00");
    EXPECT_EQ(iconPixel(page.fillSegmentedControl()->imageForSegmentAtIndex(0), 15, 15), 0xFFFFFF00u);

    // Losing the fillable selection closes the grid and disables the page.
    host.fill = false;
    toolbox->documentSelectionChanged();
    EXPECT_EQ(page.fillSegmentedControl()->alpha(), 0.3);
    EXPECT_EQ(page.noFillSegmentedControl()->alpha(), 0.3);
    EXPECT_FALSE(page.noFillSegmentedControl()->isEnabled());
    clock.advance(0.3);
    EXPECT_FALSE(toolbox->fullSizeItem());
    EXPECT_FALSE(page.fillColorPicker());
    // Taken after the earlier picks, so the checks below measure additions only. It also serves
    // the page without an owner at the end, as nothing is sent in between.
    const size_t before = journal.size();
    tapSegment(*page.noFillSegmentedControl(), 0);
    EXPECT_EQ(journal.size(), before) << "disabled";
    host.fill = true;
    toolbox->documentSelectionChanged();
    EXPECT_EQ(page.fillSegmentedControl()->alpha(), 1);

    // No owner: nothing to show, nothing sent.
    auto lone = ToolboxShapePage::create(nullptr);
    EXPECT_FALSE(lone->colorPickerCurrentColor());
    // Both calls are made directly, since this page is in no toolbox and can't be tapped.
    lone->setShapeTransparentColor();
    lone->setShapeColorPressed();
    EXPECT_EQ(journal.size(), before);
}

} // namespace toolbox_pages_test
