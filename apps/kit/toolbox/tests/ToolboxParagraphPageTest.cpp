// The paragraph page (vertical support or not, extended bullets or not,
// owners with either, both or neither alignment message, no owner, no text
// selection) and the spreadsheet's alignment page (refresh, Default, the
// wrap switch, the long caption).
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxAlignmentPage.h"
#include "apps/kit/toolbox/ToolboxParagraphPage.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace paragraph_page_test {

// A value as the owners' logs show it: numbers, booleans, {key: value}.
std::string show(const pf::Value& v)
{
    // Dictionaries are walked by recursion, so a nested value prints in the same form as a plain
    // one. Integers 2 and 1 under the two alignment keys come out as {HorAlignment:2
    // VertAlignment:1}. The entries follow the dictionary's own iteration order, and the expected
    // strings in the tests rely on it.
    switch (v.kind())
    {
    case pf::Value::Kind::Bool:
        return v.toBool() ? "yes" : "no";
    case pf::Value::Kind::Integer:
        return std::to_string(v.toInt());
    case pf::Value::Kind::Dictionary:
    {
        std::string s = "{";
        // The separator goes in once the string holds more than the opening brace, so an empty
        // dictionary gives {} and no blank leads. Keys are narrowed character by character, which
        // is right for ASCII keys only.
        for (const auto& e : v.dictionary())
            s += (s.size() > 1 ? " " : "") + std::string(e.first.begin(), e.first.end()) + ":" + show(e.second);
        return s + "}";
    }
    // Any other kind becomes a question mark, so a setter handed an unexpected type shows up as a
    // mismatch in the log and not as a crash.
    default:
        return "?";
    }
}

// A recording owner. Its setters only write to the log and leave h, v and bullets as they were, so
// a later read returns what the test put there. Of the readers only the question about vertical
// support is logged, which lets a test count how often it is asked.
class ParagraphOwner : public ToolboxParagraphProtocol
{
public:
    // Answers yes only for names in the set, spelled with their trailing colon. The alignment
    // setters depend on this answer; the indent and bullet messages are expected even from an
    // owner whose set is empty.
    bool responds(const char* s) const override { return implemented.count(s) != 0; }
    int horizontalAlignment() override { return h; }
    int verticalAlignment() override { return v; }
    bool isVerticalAlignSupported() override
    {
        log.push_back("asked vertical");
        return vertical;
    }
    void setHorizontalAlignment(const pf::Value& a) override { log.push_back("horizontal " + show(a)); }
    void setAlignments(const pf::Value& a) override { log.push_back("alignments " + show(a)); }
    void increaseFirstLineIndent() override { log.push_back("first line +"); }
    void decreaseFirstLineIndent() override { log.push_back("first line -"); }
    void increaseParagraphIndent() override { log.push_back("paragraph +"); }
    void decreaseParagraphIndent() override { log.push_back("paragraph -"); }
    void changeBulletType(int t) override { log.push_back("bullets " + std::to_string(t)); }
    int bulletType() override { return bullets; }
    std::set<std::string> implemented;
    bool vertical = false;
    // The bullet type starts at 3 so that it can be told from the 0 a page gives when it has no
    // owner.
    int h = 0, v = 0, bullets = 3;
    std::vector<std::string> log;
};

// The spreadsheet's counterpart takes both alignments and the wrap state in one message, so one
// log entry shows all three, as in {HorAlignment:2 VertAlignment:1 WrapState:no}. As above, the
// setters do not touch the values the readers return.
class AlignmentOwner : public ToolboxAlignmentProtocol
{
public:
    int horizontalAlignment() override { return h; }
    int verticalAlignment() override { return v; }
    bool textWrapped() override { return wrapped; }
    void resetAlignmentToDefault() override { log.push_back("reset"); }
    void setAlignmentsAndWrap(const pf::Value& a) override { log.push_back(show(a)); }
    int h = 0, v = 0;
    bool wrapped = false;
    std::vector<std::string> log;
};

// The toolbox as the pages see it: whether there is a text selection.
class Toolbox : public ToolboxProtocol
{
public:
    bool fillableSelectionAvailable() override { return false; }
    bool textableSelectionAvailable() override { return text; }
    void drawTopSeparatorInRect(pg::Context&, const pg::Rect&) override {}
    void exitFullSizeMode(bool) override {}
    bool displayFullSizeItem(const pf::Ref<pf::View>&) override { return false; }
    bool isLandscape() override { return false; }
    // Tests switch this to play a selection coming and going. The toolbox belongs to the fixture,
    // so each test starts with a selection.
    bool text = true;
};

std::string text(const pg::Rect& r)
{
    char b[96];
    std::snprintf(b, sizeof b, "%g %g %g %g", r.x, r.y, r.w, r.h);
    return b;
}

// Gives the page tests a 320 x 480 window at scale 1, virtual time, and the shared resource
// bundle. Much of this is global state, so what SetUp installs has to be taken down again for the
// next test.
class PageTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Pins the fonts to the test data, since caption heights and the choice between the two
        // caption sizes depend on text measurement. The last argument makes it replace a value
        // already in the environment.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        // The bundle is a global that TearDown resets. If loading it fails, the ASSERT makes gtest
        // skip the test body, while TearDown still runs.
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
        ASSERT_TRUE(gSharedResBundle);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window and the application's state go first, then the image cache and the bundle.
        // The run loop is drained while the virtual clock is still installed, and the clock is
        // taken out last, because it is a fixture member and must not stay installed after the
        // fixture is gone.
        window.reset();
        pf::Application::shared().reset();
        UIImageExtensions::discardCache();
        gSharedResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Puts a page in the window at y 100, with the height the page itself asks for. The caller has
    // to take it out again before adding another, or the pages would overlap and taps could land
    // on the wrong one.
    pf::Ref<ToolboxParagraphPage> paragraphPage(const std::shared_ptr<ParagraphOwner>& owner, bool extended)
    {
        auto page = ToolboxParagraphPage::create(owner, extended);
        page->setDelegate(&toolbox);
        page->setFrame(pg::Rect{0, 100, 320, page->contentHeightForOrientation(true)});
        window->addSubview(page);
        // Lets the pending layout run, so the caller can read frames and tap controls straight
        // away.
        pf::Driver::runUntilIdle();
        return page;
    }
    // Finds the window point at a fraction fx of the view's width and half its height. For a
    // stepper at 0 120 110 30 in a page at y 100, fx 0.25 gives 27.5, 235, the middle of the left
    // one of its two segments. Only the size of the bounds is used, so their origin is taken to be
    // zero.
    pg::Point centreOf(pf::View& v, double fx = 0.5)
    {
        const pg::Rect b = v.bounds();
        return v.convertPointToView(pg::Point{b.w * fx, b.h / 2}, nullptr);
    }
    // Declared before the window and the toolbox, so it is destroyed after them.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    Toolbox toolbox;
};

// Vertical support (asked once, at creation) and extended bullets decide the
// heights, the well's style and sample size, and the layout.
TEST_F(PageTest, ParagraphVariants)
{
    // The numbers hang together: the steppers start 10 below the well and are 30 high, so the page
    // is the well's height plus 40, 70 + 40 = 110 or 110 + 40 = 150. Extended bullets narrow the
    // well from 320 to 230 and stack three buttons at x 240, 40 apart, with the square one on top
    // and the round one in the middle.
    const struct
    {
        bool vertical, extended;
        double height, drag;
        unsigned short style;
        float size, minSize;
        // A dash stands for a button that the page does not have.
        const char* frames; // drag, first line, paragraph, round, square, mark
    } table[] = {
        {false, false, 110, 70, 2, 18, 12, "0 0 320 70|0 80 110 30|120 80 110 30|240 80 50 30|-|-"},
        {true, false, 150, 110, 6, 18, 12, "0 0 320 110|0 120 110 30|120 120 110 30|240 120 50 30|-|-"},
        {false, true, 110, 70, 2, 14, 10, "0 0 230 70|0 80 110 30|120 80 110 30|240 40 50 30|240 0 50 30|240 80 50 30"},
        {true, true, 150, 110, 6, 14, 10,
         "0 0 230 110|0 120 110 30|120 120 110 30|240 40 50 30|240 0 50 30|240 80 50 30"},
    };
    for (const auto& t : table)
    {
        SCOPED_TRACE(std::string(t.vertical ? "vertical" : "horizontal") + (t.extended ? ", extended" : ""));
        auto owner = std::make_shared<ParagraphOwner>();
        owner->vertical = t.vertical;
        auto page = paragraphPage(owner, t.extended);
        // By now the page has been created, asked for its height and laid out, so an exact match
        // shows that none of these steps repeats the question.
        EXPECT_EQ(owner->log, (std::vector<std::string>{"asked vertical"}));
        EXPECT_EQ(page->verticalAlignSupported(), t.vertical);
        EXPECT_EQ(page->contentHeightForOrientation(true), t.height);
        EXPECT_EQ(page->contentHeightForOrientation(false), t.height);
        EXPECT_EQ(page->dragComponentHeight(), t.drag);
        EXPECT_EQ(page->title(), u"Paragraph");
        EXPECT_EQ(page->dragComponent().style(), t.style);
        EXPECT_EQ(page->dragComponent().draggingView()->fontSize(), t.size);
        EXPECT_EQ(page->dragComponent().draggingView()->minFontSize(), t.minSize);
        EXPECT_EQ(page->dragComponent().draggingView()->text(), u"Drag to\nalign");
        EXPECT_TRUE(page->dragComponent().drawGridlines());
        EXPECT_EQ(page->dragComponent().gridlinesOffset(), 10);
        // The square and mark buttons are returned as pointers, null on a page without extended
        // bullets, and need the test before use; the other parts are references and exist in both
        // variants. Joining all six frames lets one failure show the whole layout.
        std::string frames = text(page->dragComponent().frame()) + "|" +
                             text(page->firstLineIndentSegmentedControl().frame()) + "|" +
                             text(page->paragraphIndentSegmentedControl().frame()) + "|" +
                             text(page->roundBulletButton().frame()) + "|" +
                             (page->squareBulletButton() ? text(page->squareBulletButton()->frame()) : "-") + "|" +
                             (page->markBulletButton() ? text(page->markBulletButton()->frame()) : "-");
        EXPECT_EQ(frames, t.frames);
        EXPECT_TRUE(page->firstLineIndentSegmentedControl().isMomentary());
        EXPECT_EQ(page->firstLineIndentSegmentedControl().numberOfSegments(), 2);
        // A refresh reads the owner again, yet vertical support must come from the answer kept at
        // creation. Asking again could change the style and height of a page already laid out.
        page->documentSelectionChanged();
        EXPECT_EQ(owner->log.size(), 1u) << "vertical support is asked once";
        page->removeFromSuperview();
    }
}

// Which message a change of the well sends, by vertical support and by what
// the owner implements.
TEST_F(PageTest, ParagraphAlignmentMessages)
{
    // There is no falling back from one message to the other: with vertical support only
    // setAlignments: will do, without it only setHorizontalAlignment:. An owner lacking the one
    // that applies gets nothing, which the empty string stands for.
    const struct
    {
        bool vertical;
        std::set<std::string> implemented;
        const char* want;
    } table[] = {
        {true, {"setAlignments:", "setHorizontalAlignment:"}, "alignments {HorAlignment:2 VertAlignment:1}"},
        {true, {"setAlignments:"}, "alignments {HorAlignment:2 VertAlignment:1}"},
        {true, {"setHorizontalAlignment:"}, ""},
        {true, {}, ""},
        {false, {"setAlignments:", "setHorizontalAlignment:"}, "horizontal 2"},
        {false, {"setHorizontalAlignment:"}, "horizontal 2"},
        {false, {"setAlignments:"}, ""},
        {false, {}, ""},
    };
    for (const auto& t : table)
    {
        auto owner = std::make_shared<ParagraphOwner>();
        owner->vertical = t.vertical;
        owner->implemented = t.implemented;
        auto page = paragraphPage(owner, false);
        // Drops the question asked at creation, so the first entry left is the message under test.
        owner->log.clear();
        // Setting the well from code does not report by itself; the report comes from the
        // changeAlignment call after it. Were both to send, the size check below would find two
        // entries.
        page->dragComponent().setHorizontalAlignmentVerticalAlignment(2, 1);
        page->changeAlignment();
        EXPECT_EQ(owner->log.empty() ? "" : owner->log[0], std::string(t.want))
            << (t.vertical ? "vertical, " : "horizontal, ") << t.implemented.size() << " setters";
        // The comparison above looks at the first entry only, so this catches a second message,
        // such as both setters being called for one change.
        EXPECT_LE(owner->log.size(), 1u);
        page->removeFromSuperview();
    }

    // Through the well itself: the sample dragged to the right edge and
    // let go reports once it has settled.
    auto owner = std::make_shared<ParagraphOwner>();
    owner->implemented = {"setHorizontalAlignment:"};
    auto page = paragraphPage(owner, false);
    // The refresh first places the sample by the owner's code 0, so that the drag is a real change
    // to 2. The log is cleared only afterwards.
    page->documentSelectionChanged();
    owner->log.clear();
    AlignmentDragView& sample = *page->dragComponent().draggingView();
    const pg::Point from = centreOf(sample);
    // The target lies 400 to the right, beyond the 320 wide window, so the sample is pushed
    // against the edge wherever it started.
    pf::Driver::drag(from, pg::Point{from.x + 400, from.y}, 8, 0.2);
    // Moves virtual time past the settling animation without any real waiting. The report is sent
    // at its end, so the log has to be read after this.
    clock.advance(1);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"horizontal 2"}));
}

// The indent steppers, the bullet buttons and the readers, with an owner and
// without one.
TEST_F(PageTest, ParagraphButtonsAndReaders)
{
    auto owner = std::make_shared<ParagraphOwner>();
    owner->vertical = true;
    // 3 and 2 both differ from the 1 that a page without an owner returns, so the readers below
    // can pass only if the owner was really asked.
    owner->h = 3;
    owner->v = 2;
    auto page = paragraphPage(owner, true);
    page->documentSelectionChanged();
    owner->log.clear();
    // Each stepper has its minus on the left and its plus on the right, so 0.25 hits the decrease
    // and 0.75 the increase.
    pf::Driver::tap(centreOf(page->firstLineIndentSegmentedControl(), 0.25));
    pf::Driver::tap(centreOf(page->firstLineIndentSegmentedControl(), 0.75));
    pf::Driver::tap(centreOf(page->paragraphIndentSegmentedControl(), 0.25));
    pf::Driver::tap(centreOf(page->paragraphIndentSegmentedControl(), 0.75));
    pf::Driver::tap(centreOf(page->roundBulletButton()));
    pf::Driver::tap(centreOf(*page->squareBulletButton()));
    pf::Driver::tap(centreOf(*page->markBulletButton()));
    // The round, square and mark buttons send 2, 3 and 4, in this order, which is not their order
    // from top to bottom.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"first line -", "first line +", "paragraph -", "paragraph +",
                                                    "bullets 2", "bullets 3", "bullets 4"}));
    EXPECT_FALSE(page->roundBulletButton().isSelected()) << "bullet buttons never show a state";
    // The steppers are momentary: a tap sends its message and leaves no segment selected, so the
    // same side can be tapped again.
    EXPECT_EQ(page->firstLineIndentSegmentedControl().selectedSegmentIndex(), pf::SegmentedControl::kNoSegment);
    EXPECT_EQ(page->horizontalAlignment(), 3);
    EXPECT_EQ(page->verticalAlignment(), 2);
    // Still 3 although the last tap sent 4: the value comes from the owner, and this one only logs
    // the change.
    EXPECT_EQ(page->bulletType(), 3);
    EXPECT_EQ(page->dragComponent().horizontalAlignment(), 3);
    EXPECT_EQ(page->dragComponent().verticalAlignment(), 2);

    // Without vertical support the owner's vertical code is not read.
    auto flat = std::make_shared<ParagraphOwner>();
    flat->h = 2;
    // Set to 0 so that reading it would show; the page has to give 1 instead.
    flat->v = 0;
    auto flatPage = paragraphPage(flat, false);
    flatPage->documentSelectionChanged();
    EXPECT_EQ(flatPage->verticalAlignment(), 1);
    EXPECT_EQ(flatPage->dragComponent().horizontalAlignment(), 2);

    // No owner: alignment 1 both ways, bullets 0, nothing sent anywhere.
    auto lone = ToolboxParagraphPage::create(std::weak_ptr<ToolboxParagraphProtocol>(), true);
    lone->setDelegate(&toolbox);
    // With nobody to ask, the page counts as having no vertical support, hence the lower height of
    // 110.
    EXPECT_FALSE(lone->verticalAlignSupported());
    EXPECT_EQ(lone->contentHeightForOrientation(true), 110);
    EXPECT_EQ(lone->horizontalAlignment(), 1);
    EXPECT_EQ(lone->verticalAlignment(), 1);
    EXPECT_EQ(lone->bulletType(), 0);
    // These calls would each reach for the owner. They have to return quietly when it is absent,
    // since a page may be used without one.
    lone->changeAlignment();
    lone->buttonMarkBulletPressed();
    lone->increaseParagraphIndent();
    lone->documentSelectionChanged();
    // Enabling follows the toolbox's text selection, not the owner, so the refresh leaves the
    // button usable even here.
    EXPECT_TRUE(lone->roundBulletButton().isEnabled());
}

// Without a text selection every control is disabled at alpha 0.3 and the
// well keeps its values; with one they come back at alpha 1.
TEST_F(PageTest, ParagraphWithoutSelection)
{
    for (bool extended : {false, true})
    {
        auto owner = std::make_shared<ParagraphOwner>();
        owner->h = 2;
        auto page = paragraphPage(owner, extended);
        std::vector<pf::View*> controls{&page->firstLineIndentSegmentedControl(), &page->paragraphIndentSegmentedControl(),
                                        &page->roundBulletButton(), &page->dragComponent()};
        // Without extended bullets these two getters return null, so they join the list only when
        // the buttons exist.
        if (extended)
        {
            controls.push_back(page->squareBulletButton());
            controls.push_back(page->markBulletButton());
        }
        // Starts with a selection so that the well takes the owner's 2 before the first refresh
        // without one, then repeats the pair to show that disabling can be undone and done again.
        for (bool selection : {true, false, true, false})
        {
            toolbox.text = selection;
            // Without a selection the owner reports 0. If the refresh still copied it, the well
            // would show 0, and the check for 2 below would fail.
            owner->h = selection ? 2 : 0;
            page->documentSelectionChanged();
            for (pf::View* v : controls)
            {
                EXPECT_EQ(v->alpha(), selection ? 1 : 0.3) << v->className();
                // A view that is not a control has only its alpha checked here; the well is
                // covered by its sample's interaction flag below.
                if (auto* c = dynamic_cast<pf::Control*>(v))
                {
                    EXPECT_EQ(c->isEnabled(), selection) << v->className();
                }
            }
            EXPECT_EQ(page->dragComponent().draggingView()->isUserInteractionEnabled(), selection);
            EXPECT_EQ(page->dragComponent().horizontalAlignment(), 2) << "no selection leaves the well as it was";
            owner->log.clear();
            pf::Driver::tap(centreOf(page->roundBulletButton()));
            // With a selection the tap sends one bullet message; a disabled button swallows it.
            EXPECT_EQ(owner->log.size(), selection ? 1u : 0u);
        }
        // No toolbox: no selection.
        page->setDelegate(nullptr);
        // The refresh must cope with a null toolbox and treat it as having no selection, so the
        // button stays disabled as after the last round above.
        page->documentSelectionChanged();
        EXPECT_FALSE(page->roundBulletButton().isEnabled());
        page->removeFromSuperview();
        // The same toolbox serves the next round's page, so the selection is put back before that
        // page is created.
        toolbox.text = true;
    }
}

// Builds on the page fixture with one alignment page and its owner ready for each test. gtest
// calls only the most derived SetUp and TearDown, so the base versions have to be called by hand.
class AlignmentPageTest : public PageTest
{
public:
    void SetUp() override
    {
        // The base comes first, because the page needs the window, clock and bundle it prepares.
        PageTest::SetUp();
        owner = std::make_shared<AlignmentOwner>();
        page = ToolboxAlignmentPage::create(owner);
        page->setDelegate(&toolbox);
        page->setFrame(pg::Rect{0, 100, 320, 110});
        window->addSubview(page);
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        // The page is let go before the base takes down the window, image cache and bundle.
        page.reset();
        PageTest::TearDown();
    }
    std::shared_ptr<AlignmentOwner> owner;
    pf::Ref<ToolboxAlignmentPage> page;
};

TEST_F(AlignmentPageTest, LayoutAndTexts)
{
    EXPECT_EQ(page->title(), u"Alignment");
    EXPECT_EQ(ToolboxAlignmentPage::defaultButtonName(), u"Default");
    EXPECT_EQ(ToolboxAlignmentPage::wrapTextLabelTitle(), u"Wrap Text");
    EXPECT_EQ(page->contentHeightForOrientation(true), 110);
    EXPECT_EQ(page->contentHeightForOrientation(false), 110);
    // At a width of 320 the right column starts at 198 and is 95 wide. The switch ends at 84 + 26
    // = 110, the page's lower edge.
    EXPECT_EQ(text(page->dragComponent().frame()), "0 0 185 110");
    EXPECT_EQ(page->dragComponent().style(), 6);
    EXPECT_EQ(page->dragComponent().draggingView()->fontSize(), 14);
    EXPECT_EQ(page->dragComponent().draggingView()->minFontSize(), 10);
    EXPECT_EQ(text(page->resetToDefaultButton().frame()), "198 0 95 44");
    EXPECT_EQ(page->resetToDefaultButton().currentTitle(), u"Default");
    EXPECT_EQ(text(page->wrapControl().frame()), "198 84 95 26");
    // A caption that fits: bold 14, centred, as high as its line.
    pf::Label& label = page->wrapTextLabel();
    EXPECT_EQ(label.text(), u"Wrap Text");
    EXPECT_EQ(label.font().pointSize(), 14);
    EXPECT_EQ(label.textAlignment(), pf::TextAlignment::Center);
    // The line height is read from the label and only bounded, so the test does not fix the font's
    // exact metrics. The frame is then worked out from it: 3 in from the column on both sides, 95
    // - 6 = 89 wide, its bottom 4 above the switch at 84.
    const double h = label.frame().h;
    EXPECT_GT(h, 10);
    EXPECT_LT(h, 20);
    EXPECT_EQ(text(label.frame()), text(pg::Rect{201, 84 - h - 4, 89, h}));

    // In the toolbox's page of 292 the right column ends at its edge (it
    // reached 293).
    page->setFrame(pg::Rect{0, 100, 292, 110});
    pf::Driver::runUntilIdle();
    // The column starts at 198 or at the page width less 95, whichever is smaller: 292 - 95 = 197
    // here, while 320 would allow 225 and so keeps 198. The label moves along, to 197 + 3 = 200.
    EXPECT_EQ(text(page->resetToDefaultButton().frame()), "197 0 95 44");
    EXPECT_EQ(text(page->wrapControl().frame()), "197 84 95 26");
    EXPECT_EQ(text(label.frame()), text(pg::Rect{200, 84 - h - 4, 89, h}));
    // Back to the first width, since the label frames below count on the column at 198.
    page->setFrame(pg::Rect{0, 100, 320, 110});
    pf::Driver::runUntilIdle();

    // Captions too long for (95 - 6) x 32: bold 12, to the left, 30 high.
    for (const char16_t* caption : {u"Zeilenumbruch im Text", u"Retour automatique à la ligne", u"Umbruchstext1234567"})
    {
        // The page's layout, not the label, picks the font and alignment, so a new text has to be
        // followed by a layout request. The third caption is a single word with no space to break
        // at.
        label.setText(caption);
        page->setNeedsLayout();
        pf::Driver::runUntilIdle();
        // Only the first five characters name the failing caption; they are plain ASCII in all
        // three, so narrowing them is harmless.
        EXPECT_EQ(label.font().pointSize(), 12) << std::string(caption, caption + 5);
        EXPECT_EQ(label.textAlignment(), pf::TextAlignment::Left);
        // The bottom stays 4 above the switch: 84 - 4 - 30 = 50.
        EXPECT_EQ(text(label.frame()), "201 50 89 30");
    }
    // And back.
    label.setText(u"Wrap");
    page->setNeedsLayout();
    pf::Driver::runUntilIdle();
    // Font and alignment have to be chosen afresh at each layout; kept from the long caption
    // before, they would still be 12 and left.
    EXPECT_EQ(label.font().pointSize(), 14);
    EXPECT_EQ(label.textAlignment(), pf::TextAlignment::Center);
}

// The refresh (never disabled), the switch sending all three values, the
// Default button, and no owner.
TEST_F(AlignmentPageTest, RefreshSwitchAndDefault)
{
    toolbox.text = false; // no text selection: the page stays enabled
    // None of the three values equals the owner's defaults, so the checks below show that the
    // refresh really copied them.
    owner->h = 2;
    owner->v = 1;
    owner->wrapped = true;
    page->documentSelectionChanged();
    EXPECT_EQ(page->dragComponent().horizontalAlignment(), 2);
    EXPECT_EQ(page->dragComponent().verticalAlignment(), 1);
    EXPECT_TRUE(page->wrapControl().isOn());
    EXPECT_TRUE(page->wrapControl().isEnabled());
    EXPECT_TRUE(page->resetToDefaultButton().isEnabled());
    EXPECT_EQ(page->dragComponent().alpha(), 1);
    // Moving the well and the switch from code must not count as a user's change. Otherwise each
    // refresh would write the owner's own values back to it.
    EXPECT_TRUE(owner->log.empty()) << "a refresh reports nothing";

    // The tap turns the switch from on to off, and the message carries the new state together with
    // the well's current 2 and 1.
    pf::Driver::tap(centreOf(page->wrapControl()));
    EXPECT_FALSE(page->wrapControl().isOn());
    pf::Driver::tap(centreOf(page->resetToDefaultButton()));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"{HorAlignment:2 VertAlignment:1 WrapState:no}", "reset"}));
    // The button only tells the owner; the well follows when the owner's new values are read. The
    // three assignments below play an owner that has carried out the reset.
    EXPECT_EQ(page->dragComponent().horizontalAlignment(), 2) << "Default shows at the next refresh";
    owner->h = 0;
    owner->v = 0;
    owner->wrapped = false;
    page->documentSelectionChanged();
    EXPECT_EQ(page->dragComponent().horizontalAlignment(), 0);
    EXPECT_EQ(page->horizontalAlignment(), 0);

    // Through the well: the sample dropped at the left bottom sends the new
    // codes with the wrap state.
    owner->log.clear();
    page->dragComponent().setHorizontalAlignmentVerticalAlignment(1, 2);
    page->changeAlignment();
    // The wrap state comes along as no, because the refresh above switched it off.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"{HorAlignment:1 VertAlignment:2 WrapState:no}"}));

    auto lone = ToolboxAlignmentPage::create(std::weak_ptr<ToolboxAlignmentProtocol>());
    EXPECT_EQ(lone->horizontalAlignment(), 1);
    EXPECT_EQ(lone->verticalAlignment(), 1);
    // Neither an owner nor a toolbox is set on this page, and the three calls have to get by
    // without both.
    lone->changeAlignment();
    lone->buttonDefaultPressed();
    lone->documentSelectionChanged();
    EXPECT_FALSE(lone->wrapControl().isOn());
}

} // namespace paragraph_page_test
