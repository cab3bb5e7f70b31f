// The labelled cells and the token cell: the label width rule (its own
// width plus 10, or what is left beside the field's text with a smaller
// font) measured on a picture with PIL, adjusting off, the Return key's
// answer from the screen's target, reuse letting go of targets and texts;
// the token cell's selection, deletion, refusals, Return and commit, the
// replacement of every token, the restart index of the layout, the field's
// wrapping rule and the cell's height.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/utils/gui/LabelWidthRule.h"
#include "apps/shell/utils/gui/UIButtonView.h"
#include "apps/shell/utils/gui/UILabelledSwitchTableViewCell.h"
#include "apps/shell/utils/gui/UILabelledTextTableViewCell.h"
#include "apps/shell/utils/gui/UILabelledView.h"
#include "apps/shell/utils/gui/UITokenTableViewCell.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs the rule on plain numbers, with no window or font. The field widths 90 and 91 lie on the
// two sides of the limit: the row offers 160, which 60 + 90 + 10 just fills and 60 + 91 + 10
// exceeds by one.
TEST(LabelWidthRuleTest, OwnWidthOrWhatIsLeft)
{
    struct Case
    {
        double label, field, content;
        double width;
        bool shrink;
    } cases[] = {
        {60, 80, 200, 70, false},    // 200 - 40 = 160 >= 60 + 80 + 10
        {60, 120, 200, 30, true},    // 160 - 120 - 10
        {60.9, 80.9, 200.7, 70, false}, // whole points: 60, 80, 160
        {60, 90, 200, 70, false},    // exactly the room
        {60, 91, 200, 59, true},
        {60, 300, 200, 0, true},     // never below 0
    };
    for (const Case& c : cases)
    {
        const LabelWidthFit fit = fitLabelWidth(c.label, c.field, c.content);
        // Exact comparison works because the rule yields whole numbers for these cases.
        EXPECT_EQ(fit.width, c.width) << c.label << " " << c.field << " " << c.content;
        EXPECT_EQ(fit.shrinkFont, c.shrink) << c.label << " " << c.field << " " << c.content;
    }
}

// Gives each test a virtual clock, a reset application and the resource bundle. A test that draws
// calls openWindow itself.
class LabelledCellsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Fontconfig reads this when it loads its configuration, so it must be set before the
        // first text is measured. The widths then come from the test's fonts and not from those of
        // the machine.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Application::shared().reset();
        // The token cell takes its button backgrounds from this bundle.
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
    }
    void TearDown() override
    {
        gStowboxResBundle.reset();
        // Windows are hidden and released first, then the run loop is drained, so that work they
        // left behind runs while the application and the clock are still in place.
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Application::shared().reset();
        // The clock is a member and ends with the fixture, so it must not stay installed.
        pf::Clock::install(nullptr);
    }
    void openWindow()
    {
        // At scale 1 a point is a pixel, so widths counted in the picture compare directly with
        // frames.
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color::white(1));
        window->makeKeyAndVisible();
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

// Digits of Liberation Sans are 0.556 em wide: at 18 points six make 60
// whole points, eight 80 and twelve 120, the Part's measures.
pf::Ref<UILabelledTextTableViewCell> digitsCell(double y, const char16_t* field)
{
    pf::Ref<UILabelledTextTableViewCell> cell = UILabelledTextTableViewCell::create("TextCell");
    // create builds a row 320 wide. At 200 the rule has 200 - 40 = 160 points to share, the figure
    // the expected widths rest on.
    cell->setFrame(pg::Rect{0, y, 200, 44});
    cell->contentView().setFrame(pg::Rect{0, 0, 200, 44});
    cell->uiLabel()->setFont(pf::Font::boldSystemFontOfSize(18));
    // A plain red ground makes the label's extent countable in the picture.
    cell->uiLabel()->setBackgroundColor(pf::Color{1, 0, 0, 1});
    cell->uiLabel()->setText(u"000000");
    cell->uiTextField()->setFont(pf::Font::systemFontOfSize(18));
    cell->uiTextField()->setText(field);
    return cell;
}

// Three rows with the same label text of 60 points. Beside 80 points of field text the label gets
// 60 + 10 = 70; beside 120 it is left with 160 - 120 - 10 = 30; the third row has the long field
// text too, but adjusting is off.
TEST_F(LabelledCellsTest, TextCellLabelWidthsOnThePicture)
{
    openWindow();
    pf::Ref<UILabelledTextTableViewCell> fits = digitsCell(20, u"00000000");
    pf::Ref<UILabelledTextTableViewCell> narrow = digitsCell(80, u"000000000000");
    pf::Ref<UILabelledTextTableViewCell> fixed = digitsCell(140, u"000000000000");
    // Must follow create, which turns adjusting on, and come before the first layout, which would
    // already narrow the label.
    fixed->setAdjustingEnabled(false);
    const pg::Rect before = fixed->uiLabel()->frame();
    for (const auto& c : {fits, narrow, fixed})
        window->addSubview(c);
    // The label widths are set in the layout pass, so the frames are read after both loops are
    // idle.
    pf::RunLoop::main().runUntilIdle();
    pf::Driver::runUntilIdle();
    EXPECT_EQ(fits->uiLabel()->frame().w, 70);
    EXPECT_FALSE(fits->uiLabel()->adjustsFontSizeToFitWidth());
    EXPECT_EQ(narrow->uiLabel()->frame().w, 30);
    EXPECT_TRUE(narrow->uiLabel()->adjustsFontSizeToFitWidth());
    EXPECT_EQ(fixed->uiLabel()->frame().w, before.w) << "adjusting off: the frame stays";
    EXPECT_EQ(fits->uiLabel()->frame().x, 10) << "the origin stays";

    // The red label measured on the picture, on a row above the digits.
    const std::string png = std::string(ZV_BINARY_DIR) + "/labelled-cells-widths.png";
    ASSERT_TRUE(pf::Driver::savePng(png, 1));
    const std::string command = std::string(ZV_PYTHON) +
                                " -c \"import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                "for y in (32, 92):\n"
                                "    xs = [x for x in range(im.width) if im.getpixel((x, y)) == (255, 0, 0)]\n"
                                "    print(max(xs) - min(xs) + 1 if xs else 0)\n\" " +
                                png;
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    char buffer[256];
    size_t n;
    // Reads until the script closes its output, since one read may return just a part of it.
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    EXPECT_EQ(out, "70\n30\n");
}

// Has no content: the tests need just its identity and its lifetime.
struct ReturnTarget : pf::Object
{
};

// Return ends editing unless both a target and an action exist and the action does not answer
// true. Each case checks the result and whether the action was called at all.
TEST_F(LabelledCellsTest, ReturnAsksTheTarget)
{
    struct Case
    {
        const char* name;
        bool target;
        bool action;
        // std::nullopt is an action that gives no answer, which keeps editing on. That differs
        // from having no action, which ends it.
        std::optional<bool> answer;
        bool ends;
    } cases[] = {
        {"no target", false, true, false, true},
        {"target without action", true, false, false, true},
        {"answers yes", true, true, true, true},
        {"answers no", true, true, false, false},
        {"answers nothing", true, true, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        pf::Ref<UILabelledTextTableViewCell> cell = UILabelledTextTableViewCell::create("TextCell");
        pf::Ref<ReturnTarget> target = pf::make<ReturnTarget>();
        // Stays null when the action is not called, and otherwise shows which cell was passed to
        // it.
        UILabelledTextTableViewCell* asked = nullptr;
        if (c.target)
            cell->setTargetID(target);
        if (c.action)
            cell->setTextFieldShouldReturnAction(
                [&asked, answer = c.answer](pf::Object&, UILabelledTextTableViewCell& from) {
                    asked = &from;
                    return answer;
                });
        EXPECT_EQ(cell->textFieldShouldReturn(*cell->uiTextField()), c.ends) << c.name;
        EXPECT_EQ(asked, c.target && c.action ? cell.get() : nullptr) << c.name;
    }
    // A target gone is no target.
    pf::Ref<UILabelledTextTableViewCell> cell = UILabelledTextTableViewCell::create("TextCell");
    {
        // The one strong reference ends with this block. The cell holds its target weakly, so it
        // finds none afterwards.
        pf::Ref<ReturnTarget> gone = pf::make<ReturnTarget>();
        cell->setTargetID(gone);
    }
    // This action would keep editing on, so a result of true shows that it was not asked.
    cell->setTextFieldShouldReturnAction([](pf::Object&, UILabelledTextTableViewCell&) { return false; });
    EXPECT_TRUE(cell->textFieldShouldReturn(*cell->uiTextField()));
}

// Fills both kinds of cell, readies them for reuse and checks what goes and what stays. The target
// lives through the whole test, so the events vanish because prepareForReuse removed them and not
// because the target died.
TEST_F(LabelledCellsTest, ReuseClearsTargetsAndLabels)
{
    pf::Ref<ReturnTarget> target = pf::make<ReturnTarget>();
    auto action = [](pf::Object&, pf::Control&, pf::Event*) {};
    pf::Ref<UILabelledSwitchTableViewCell> sw = UILabelledSwitchTableViewCell::create("SwitchCell");
    EXPECT_EQ(sw->uiLabel()->text(), u"");
    EXPECT_FALSE(sw->uiSwitch()->isOn());
    // Shows that create woke the cell, since awakeFromNib sets this mask.
    EXPECT_EQ(sw->uiLabel()->autoresizingMask(), unsigned(pf::FlexibleWidth));
    sw->uiLabel()->setText(u"Keep awake");
    sw->uiSwitch()->setOn(true);
    sw->uiSwitch()->addTarget(target, "toggled:", action, pf::ControlEventValueChanged);
    sw->prepareForReuse();
    EXPECT_EQ(sw->uiLabel()->text(), u"");
    // No event is left with a target.
    EXPECT_EQ(sw->uiSwitch()->allControlEvents(), 0u);
    EXPECT_TRUE(sw->uiSwitch()->isOn()) << "the switch's state is the screen's";

    pf::Ref<UILabelledTextTableViewCell> text = UILabelledTextTableViewCell::create("TextCell");
    // create has turned adjusting on; the member itself starts as false.
    EXPECT_TRUE(text->adjustingEnabled());
    text->uiLabel()->setText(u"Name");
    text->uiTextField()->setText(u"Ann");
    text->uiTextField()->addTarget(target, "changed:", action, pf::ControlEventEditingChanged);
    text->prepareForReuse();
    EXPECT_EQ(text->uiLabel()->text(), u"");
    EXPECT_EQ(text->uiTextField()->text(), u"");
    EXPECT_EQ(text->uiTextField()->allControlEvents(), 0u);

    // The two containers keep their outlets.
    pf::Ref<UIButtonView> buttonView = pf::make<UIButtonView>();
    buttonView->setUiButton(pf::Button::buttonWithType(pf::Button::Type::RoundedRect));
    EXPECT_TRUE(buttonView->uiButton());
    pf::Ref<UILabelledView> labelled = pf::make<UILabelledView>();
    labelled->setUiLabel(pf::make<pf::Label>());
    EXPECT_TRUE(labelled->uiLabel());
}

// Records what the token cell tells.
struct TokenDelegate : pf::Object, UITokenTableViewCellDelegate
{
    // The answer to isTockenCellTextValid; a test sets it to false to have texts refused.
    bool accept = true;
    int added = 0, removed = 0, sizes = 0;
    std::u16string lastValidated;
    // Claims every optional method, so that no message is held back by the cell's check.
    bool responds(const char*) const override { return true; }
    void tokenCellSizeDidChange(UITokenTableViewCell&) override { ++sizes; }
    bool isTockenCellTextValid(UITokenTableViewCell&) override { return accept; }
    void textDidAdded(UITokenTableViewCell&) override { ++added; }
    void textDidRemoved(UITokenTableViewCell&) override { ++removed; }
    void tokenCellValidateNewText(UITokenTableViewCell&, const std::u16string& text) override { lastValidated = text; }
};

// Adds a token cell in an open window and a recording delegate to the base fixture.
class TokenCellTest : public LabelledCellsTest
{
public:
    void SetUp() override
    {
        LabelledCellsTest::SetUp();
        openWindow();
        cell = UITokenTableViewCell::create("TokenCell");
        delegate = pf::make<TokenDelegate>();
        // The cell keeps just a weak reference; the fixture's member is what keeps the delegate
        // alive.
        cell->setDelegate(pf::Weak<UITokenTableViewCellDelegate>(std::shared_ptr<UITokenTableViewCellDelegate>(delegate)));
        window->addSubview(cell);
        cell->setFrame(pg::Rect{0, 20, 320, 44});
        // Lets the first layout finish, so that each test starts from a settled frame.
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        // The fixture lets go of the cell before the base class hides the windows and drains the
        // run loop.
        cell.reset();
        LabelledCellsTest::TearDown();
    }
    // Asks the cell as a keyboard's delete would: the last character of the text, or an empty
    // range when there is none. It calls the delegate method directly, so the field's text changes
    // just where the cell itself changes it.
    bool deleteKey()
    {
        pf::TextField& f = *cell->uiTextField();
        const size_t n = f.text().size();
        return cell->textFieldShouldChangeCharactersInRangeReplacementString(f, n ? n - 1 : 0, n ? 1 : 0, u"");
    }
    pf::Ref<UITokenTableViewCell> cell;
    pf::Ref<TokenDelegate> delegate;
};

// Covers a selected token from the tap to its removal, then the restart index for an emptied list,
// the pending entry, and the text reported for edits in the visible field.
TEST_F(TokenCellTest, SelectDeleteAndRefuseTyping)
{
    cell->setNewTextArray({u"a@x.org", u"b@x.org", u"c@x.org"});
    pf::Driver::runUntilIdle();
    EXPECT_EQ(cell->countButtons(), 3u);
    // The last of three: layout restarts at the new last index.
    cell->buttonTouchedAction(*cell->uiButtonsArray()[2]);
    EXPECT_TRUE(cell->uiTextField()->isHidden());
    EXPECT_EQ(cell->uiTextField()->text(), UITokenTableViewCell::WorkTextFieldHiddenString);
    EXPECT_EQ(cell->selectedButton(), 2u);
    // WorkTextFieldHiddenString has 19 characters, so this types at its end. The letter is refused
    // and no token is lost.
    EXPECT_FALSE(cell->textFieldShouldChangeCharactersInRangeReplacementString(*cell->uiTextField(), 19, 0, u"q"))
        << "typing while a token is selected";
    EXPECT_EQ(cell->countButtons(), 3u);
    // False although the deletion worked: the key press went to the token and must not also change
    // the field.
    EXPECT_FALSE(deleteKey());
    EXPECT_EQ(cell->countButtons(), 2u);
    // Index 2 no longer exists, so the restart falls back to 1. It is read before the driver runs,
    // because the layout pass sets it to kNone.
    EXPECT_EQ(cell->currentButton(), 1u);
    EXPECT_EQ(cell->selectedButton(), UITokenTableViewCell::kNone);
    EXPECT_FALSE(cell->uiTextField()->isHidden());
    EXPECT_EQ(cell->uiTextField()->text(), u"");
    EXPECT_EQ(delegate->removed, 1);
    EXPECT_EQ(cell->textArray(), (std::vector<std::u16string>{u"a@x.org", u"b@x.org"}));
    pf::Driver::runUntilIdle();
    // The only token: layout restarts at 0.
    cell->setNewTextArray({u"only@x.org"});
    pf::Driver::runUntilIdle();
    cell->buttonTouchedAction(*cell->uiButtonsArray()[0]);
    deleteKey();
    EXPECT_EQ(cell->countButtons(), 0u);
    // With no token left the restart is 0 and not kNone, so that the field is still placed anew.
    EXPECT_EQ(cell->currentButton(), 0u);
    // A pending entry keeps every character when a token is deleted.
    cell->setNewTextArray({u"a@x.org"});
    cell->uiTextField()->setText(u"pending");
    // The field holds text, so the tap hides it without replacing what it contains.
    cell->buttonTouchedAction(*cell->uiButtonsArray()[0]);
    EXPECT_EQ(cell->uiTextField()->text(), u"pending");
    EXPECT_FALSE(deleteKey());
    EXPECT_EQ(cell->uiTextField()->text(), u"pending");
    // Visible edits are told as the text they make.
    EXPECT_TRUE(cell->textFieldShouldChangeCharactersInRangeReplacementString(*cell->uiTextField(), 7, 0, u"!"));
    // The direct call leaves the field at "pending", so each of these three edits starts from that
    // word. Replacing its first three characters by "s" gives "sding".
    EXPECT_EQ(delegate->lastValidated, u"pending!");
    EXPECT_TRUE(cell->textFieldShouldChangeCharactersInRangeReplacementString(*cell->uiTextField(), 0, 3, u"s"));
    EXPECT_EQ(delegate->lastValidated, u"sding");
    EXPECT_TRUE(cell->textFieldShouldChangeCharactersInRangeReplacementString(*cell->uiTextField(), 0, 0, u""));
    EXPECT_EQ(delegate->lastValidated, u"pending") << "nothing before the caret: nothing removed";
}

// Takes the two ways from text to token through an accepted and a refused entry, and checks when
// the delegate is told.
TEST_F(TokenCellTest, ReturnAndCommit)
{
    pf::TextField& f = *cell->uiTextField();
    f.setText(u"ann@x.org");
    // An accepted text gives false as well, so the token list and the emptied field are what show
    // success.
    EXPECT_FALSE(cell->textFieldShouldReturn(f));
    EXPECT_EQ(cell->textArray(), (std::vector<std::u16string>{u"ann@x.org"}));
    EXPECT_EQ(f.text(), u"");
    EXPECT_EQ(delegate->added, 1);
    delegate->accept = false;
    f.setText(u"not valid");
    EXPECT_FALSE(cell->textFieldShouldReturn(f));
    EXPECT_EQ(cell->countButtons(), 1u);
    // A refused text stays in the field, where it can be corrected.
    EXPECT_EQ(f.text(), u"not valid");
    // Commit: a refused text keeps the keyboard; an empty field only ends
    // editing; an accepted one is added without telling.
    EXPECT_TRUE(f.becomeFirstResponder());
    EXPECT_FALSE(cell->commitTextField());
    EXPECT_TRUE(f.isFirstResponder());
    f.setText(u"");
    EXPECT_TRUE(cell->commitTextField());
    EXPECT_FALSE(f.isFirstResponder());
    delegate->accept = true;
    f.setText(u"bob@x.org");
    EXPECT_TRUE(cell->commitTextField());
    EXPECT_EQ(cell->countButtons(), 2u);
    // Still 1 from the Return above: commit adds the token without sending textDidAdded.
    EXPECT_EQ(delegate->added, 1);
    // Every token replaced, the field and the delegate untouched.
    f.setText(u"typed");
    cell->setNewTextArray({u"x", u"y", u"z"});
    EXPECT_EQ(cell->textArray(), (std::vector<std::u16string>{u"x", u"y", u"z"}));
    EXPECT_EQ(cell->countButtons(), 3u);
    EXPECT_EQ(f.text(), u"typed");
    EXPECT_EQ(delegate->added, 1);
    // The content view also holds the label and the field, so just buttons are counted. Old tokens
    // left in place would raise the count from 3 to 5.
    size_t shown = 0;
    for (const auto& sub : cell->contentView().subviews())
        shown += dynamic_cast<pf::Button*>(sub.get()) != nullptr;
    EXPECT_EQ(shown, 3u) << "the old tokens left the cell";
}

// Checks the placing rule on single frames first, then a whole cell with enough tokens to fill
// several rows.
TEST_F(TokenCellTest, PlacingFramesAndTheHeight)
{
    // Half of this row is 160, the room from which a view that does not fit still stays on its
    // row.
    const pg::Rect B{0, 0, 320, 44};
    struct Case
    {
        pg::Rect frame, previous;
        pg::Rect want;
    } cases[] = {
        // Room on the row.
        {{0, 0, 100, 22}, {10, 11, 40, 21}, {60, 11, 100, 22}},
        // The field (100) after a token ending at 230: 80 left, under half:
        // a new row.
        {{0, 0, 100, 21}, {10, 11, 220, 22}, {10, 37, 100, 21}},
        // 81 left: stays, 81 wide (short by less than 20).
        {{0, 0, 100, 21}, {10, 11, 219, 22}, {239, 11, 81, 21}},
        // Too wide in the left half: stays with the room.
        {{0, 0, 400, 22}, {10, 11, 40, 21}, {60, 11, 260, 22}},
    };
    for (const Case& c : cases)
    {
        // A copy, because recalcViewFrame changes the frame in place.
        pg::Rect f = c.frame;
        UITokenTableViewCell::recalcViewFrame(f, c.previous, B);
        EXPECT_TRUE(f.x == c.want.x && f.y == c.want.y && f.w == c.want.w && f.h == c.want.h)
            << f.x << "," << f.y << " " << f.w << "x" << f.h;
    }
    // The height takes in every row and the field; a size change is told.
    std::vector<std::u16string> many;
    // Twelve addresses that differ in one letter, from a to l, far too many for one row.
    for (int i = 0; i < 12; ++i)
        many.push_back(u"someone" + std::u16string(1, char16_t(u'a' + i)) + u"@example.com");
    cell->setNewTextArray(many);
    pf::Driver::runUntilIdle();
    double bottom = 0;
    for (const auto& b : cell->uiButtonsArray())
    {
        const pg::Rect r = b->frame();
        // Rows begin at 10, and layout ends a token 10 points before the edge, at 310 or less.
        EXPECT_GE(r.x, 10);
        EXPECT_LE(r.x + r.w, 310);
        bottom = std::max(bottom, r.y + r.h);
    }
    const pg::Rect field = cell->uiTextField()->frame();
    // The field may stand on a row below the last token, so the larger of the two bottoms counts.
    EXPECT_GE(cell->frame().h, std::max(bottom, field.y + field.h));
    EXPECT_GT(cell->frame().h, 44);
    // At least one, since the number of layout passes that change the frame is not fixed here.
    EXPECT_GE(delegate->sizes, 1);
}

} // namespace
