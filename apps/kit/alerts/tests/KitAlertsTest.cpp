// The kit's alerts and action sheets across the application's states, the
// alert panel's look, and the operations stack with its completion alert.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/operations/OperationsStack.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

namespace kit_alerts_test {

// Records each call as "time name index;" so that a test can compare order, moment and button in
// one string. One class serves both delegate roles.
class Delegate : public pf::AlertViewDelegate, public pf::ActionSheetDelegate
{
public:
    std::string log;
    // What responds answers yes to. The sheet's "will" and "did dismiss" and the alert's "will
    // present" are not in the set, yet tests expect them in the log: those come from the platform
    // classes, which do not depend on this answer.
    std::set<std::string> implemented{"alertView:clickedButtonAtIndex:", "alertView:willDismissWithButtonIndex:",
                                      "alertView:didDismissWithButtonIndex:", "actionSheet:clickedButtonAtIndex:"};
    void add(const std::string& what, int index)
    {
        std::ostringstream o;
        // The time is the virtual clock's, so after one advance(1) a cancel click reads "1 clicked
        // 0;".
        o << pf::Clock::current().now() << " " << what << " " << index << ";";
        log += o.str();
    }
    bool responds(const char* selector) const override { return implemented.count(selector) != 0; }
    void alertViewClickedButtonAtIndex(pf::AlertView&, int i) override { add("clicked", i); }
    void willPresentAlertView(pf::AlertView&) override { add("will present", 0); }
    void alertViewWillDismissWithButtonIndex(pf::AlertView&, int i) override { add("will dismiss", i); }
    void alertViewDidDismissWithButtonIndex(pf::AlertView&, int i) override { add("did dismiss", i); }
    void actionSheetClickedButtonAtIndex(pf::ActionSheet&, int i) override { add("sheet clicked", i); }
    void actionSheetWillDismissWithButtonIndex(pf::ActionSheet&, int i) override { add("sheet will dismiss", i); }
    void actionSheetDidDismissWithButtonIndex(pf::ActionSheet&, int i) override { add("sheet did dismiss", i); }
};

// Gives each test a virtual clock, a 320 x 480 screen at scale 1, a key window and a fresh
// delegate. The application and keyboard are process-wide and are reset on both sides of a test.
class KitAlertsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // Installed before anything is shown, so that time moves only when a test advances it.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        delegate = pf::make<Delegate>();
    }
    void TearDown() override
    {
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Runs work still queued on the main loop while the virtual clock is installed; the clock
        // is a member of the fixture and must be uninstalled before it is destroyed.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Counts visible windows by their identifier, so it sees a panel even when the test holds no
    // reference to the alert.
    static size_t shownPanels()
    {
        size_t n = 0;
        for (pf::Window* w : pf::Window::windows())
            if (!w->isHidden() && w->identifier() == "modal panel")
                ++n;
        return n;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Delegate> delegate;
};

// The inner block drops the test's own reference, so the shown alert lives only as long as the
// platform holds it, and the weak reference tells when it is gone.
TEST_F(KitAlertsTest, AlertAnsweredWithCancelOnBackgrounding)
{
    pf::Weak<ZVAlertView> weak;
    {
        auto alert = pf::make<ZVAlertView>(u"Title", u"Message", delegate, u"Cancel",
                                           std::vector<std::u16string>{u"One", u"Two"});
        weak = alert;
        EXPECT_EQ(alert->numberOfButtons(), 3);
        EXPECT_EQ(alert->buttonTitleAtIndex(2), u"Two");
        alert->show();
        EXPECT_TRUE(alert->didShow());
    }
    clock.advance(1);
    // Discards the "will present" record that showing the alert has left.
    delegate->log.clear();
    pf::Driver::enterBackground();
    EXPECT_EQ(delegate->log, "1 clicked 0;1 will dismiss 0;1 did dismiss 0;");
    pf::Driver::enterForeground();
    pf::Driver::becomeActive();
    clock.advance(1);
    EXPECT_EQ(shownPanels(), 0u) << "gone when the application returns";
    EXPECT_TRUE(weak.expired());
    delegate->log.clear();
    // The alert is destroyed by now, so its destructor must have removed the observers; a handler
    // left behind would run on a dead object.
    pf::Driver::enterBackground();
    EXPECT_EQ(delegate->log, "") << "an alert no longer shown ignores backgrounding";
}

TEST_F(KitAlertsTest, OnlyWhatTheDelegateImplements)
{
    // With one selector left in the set, the background handler has to skip "clicked" and "will
    // dismiss" but still dismiss the alert and report the last step.
    delegate->implemented = {"alertView:didDismissWithButtonIndex:"};
    auto alert = pf::make<ZVAlertView>(u"T", u"M", delegate, u"Cancel", std::vector<std::u16string>{});
    alert->show();
    clock.advance(1);
    delegate->log.clear();
    pf::Driver::enterBackground();
    EXPECT_EQ(delegate->log, "1 did dismiss 0;");
    // Never shown: nothing at all.
    auto quiet = pf::make<ZVAlertView>(u"T", u"M", delegate, u"Cancel", std::vector<std::u16string>{});
    // Both alerts are alive and observing from here on: the first was already dismissed and the
    // second was not shown, so m_didShow is false in both and neither may answer.
    pf::Driver::enterForeground();
    pf::Driver::becomeActive();
    delegate->log.clear();
    pf::Driver::enterBackground();
    EXPECT_EQ(delegate->log, "");
}

// Follows one show through the wait: requested in the background at time 0, kept alive by the
// alert's reference to itself, and presented on activation at time 1.
TEST_F(KitAlertsTest, ShowWhileInactiveWaitsForActivation)
{
    pf::Driver::enterBackground();
    pf::Weak<ZVAlertView> weak;
    {
        auto alert = pf::make<ZVAlertView>(u"Later", u"", delegate, u"OK", std::vector<std::u16string>{});
        weak = alert;
        alert->show();
        EXPECT_TRUE(alert->isNeedShowOnActive());
        EXPECT_FALSE(alert->didShow());
    }
    ASSERT_FALSE(weak.expired()) << "kept alive while waiting";
    clock.advance(1);
    EXPECT_EQ(shownPanels(), 0u);
    pf::Driver::enterForeground();
    pf::Driver::becomeActive();
    EXPECT_EQ(delegate->log, "1 will present 0;");
    ASSERT_FALSE(weak.expired()) << "now kept by its window";
    EXPECT_TRUE(weak.lock()->didShow());
    EXPECT_FALSE(weak.lock()->isNeedShowOnActive());
    EXPECT_EQ(shownPanels(), 1u);
    // Sends the activation notification again without a trip to the background, so the alert is
    // not answered; the cleared m_needShowOnActive must stop a second presentation.
    pf::Driver::resignActive();
    pf::Driver::becomeActive();
    EXPECT_EQ(delegate->log, "1 will present 0;") << "shown exactly once";
    // A button's dismissal clears didShow.
    weak.lock()->dismissWithClickedButtonIndex(0, false);
    // The dismissal may have released the last reference. Testing expired first keeps lock() from
    // being dereferenced when it is null.
    EXPECT_TRUE(weak.expired() || !weak.lock()->didShow());
}

TEST_F(KitAlertsTest, ContextAndUserInfoAreCopies)
{
    pf::Value::Dictionary info{{u"file", pf::Value(u"a.doc")}};
    std::u16string context = u"delete";
    auto alert = pf::make<ZVAlertView>(u"T", u"M", delegate, u"Cancel", std::vector<std::u16string>{});
    alert->setContext(context);
    alert->setUserInfo(pf::Value(info));
    // The caller's string and dictionary change after the setters ran; the alert must still return
    // the old values.
    context += u"-all";
    info[u"file"] = pf::Value(u"b.doc");
    EXPECT_EQ(alert->context(), u"delete");
    EXPECT_EQ(alert->userInfo().dictionary().at(u"file").string(), u"a.doc");
}

TEST_F(KitAlertsTest, ActionSheetCancelLastAndBackgrounding)
{
    auto sheet = pf::make<ZVActionSheet>(u"Sheet", delegate, u"Cancel", u"Delete",
                                         std::vector<std::u16string>{u"Copy", u"Move"});
    EXPECT_EQ(sheet->numberOfButtons(), 4);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->buttonTitleAtIndex(3), u"Cancel");
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // The sheet exists and observes but has not been shown, so isVisible is what keeps it silent
    // here.
    pf::Driver::enterBackground();
    EXPECT_EQ(delegate->log, "") << "a sheet not on screen is not answered";
    pf::Driver::enterForeground();
    pf::Driver::becomeActive();
    sheet->showInView(window.get());
    clock.advance(1);
    pf::Driver::enterBackground();
    // The click comes from the sheet's own background handler, the other two records from the
    // platform's dismissal; all carry the cancel index 3.
    EXPECT_EQ(delegate->log, "1 sheet clicked 3;1 sheet will dismiss 3;1 sheet did dismiss 3;");
    EXPECT_FALSE(sheet->isVisible());

    auto noCancel = pf::make<ZVActionSheet>(u"Sheet", delegate, u"", u"", std::vector<std::u16string>{u"A"});
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->numberOfButtons(), 1);
}

TEST_F(KitAlertsTest, AlertPanelLook)
{
    // The panel in charcoal over a blue-grey at scales 1 and 2.
    for (int scale : {1, 2})
    {
        // Set before the window is created, so that the window and its panel are made for this
        // scale.
        pf::Screen::main().configure(pf::Size{320, 480}, scale);
        pf::Ref<pf::Window> w = pf::Window::create({0, 0, 320, 480});
        w->setBackgroundColor(pf::Color{0.45, 0.55, 0.7, 1});
        w->makeKeyAndVisible();
        auto panel = pf::make<ZVModalAlertPanel>();
        panel->setFrame({18, 100, 284, 140});
        panel->setPanelColor(pf::Color{0.2, 0.2, 0.22, 1});
        w->addSubview(panel);
        pf::RunLoop::main().runUntilIdle();
        const std::string name = "alert-panel-" + std::to_string(scale) + "x";
        const std::string reference = ZV_SOURCE_DIR "/apps/kit/alerts/tests/data/snapshots/" + name + ".png";
        // With the variable set to 1 the run writes the reference images and skips comparison and
        // probes; any other value compares.
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, scale));
            continue;
        }
        pg::ImageRef got = pf::Driver::snapshot(scale);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(want) << reference;
        const pf::test::ImageDifference d = pf::test::compareImages(*got, *want, 40);
        EXPECT_TRUE(pf::test::withinLimits(d, pf::test::CompareLimits())) << name;
        // Pixel probes: white border, charcoal body under the gloss, the
        // gloss brighter at the top than the body below it.
        auto px = [&](double x, double y) { return got->pixel(int(x * scale), int(y * scale)); };
        // Probes are in points: y 102.5 becomes row 102 at scale 1 and row 205 at scale 2, both
        // inside the border, which spans 101 to 103. White at 0.9 lets a tenth of what is beneath
        // through: gloss at the top gives about 245, the dark body at the left about 235, so the
        // left limit is lower.
        EXPECT_GT(px(18 + 142, 100 + 2.5) & 0xFF, 0xF0u) << "top border: white at 0.9";
        EXPECT_GT(px(18 + 2.5, 100 + 70) & 0xFF, 0xE0u) << "left border";
        // The body is inset by 2 and the stroke reaches 1 point outside it, so half a point from
        // the edge nothing is painted.
        EXPECT_EQ(px(18 + 0.5, 100 + 70), px(10, 70)) << "outside the inset body: cleared to the window";
        // The gloss ends 29 points below the panel's top. The probe at 100 therefore sees just the
        // fill, and the one at 8 sees fill and gloss.
        const uint32_t body = px(18 + 142, 100 + 100), gloss = px(18 + 142, 100 + 8);
        EXPECT_LT(body & 0xFF, 0x50u);
        EXPECT_GT(gloss & 0xFF, (body & 0xFF) + 0x30);
        w.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    // Puts scale 1 back after the loop's last round at 2.
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
}

class Owner : public pf::Object
{
public:
    std::string log;
};

// Works on the process-wide stack, so each part relies on the depth the part before it left. The
// run is: calls on an empty stack, two operations, a finish without a message, one with a message,
// and one from another thread.
TEST_F(KitAlertsTest, OperationsStack)
{
    OperationsStack& stack = OperationsStack::defaultStack();
    ASSERT_FALSE(stack.isOperationInProgress());
    EXPECT_EQ(stack.lastObject(), nullptr);
    // With no operation on the stack these three calls, the first with a null completion, must
    // simply return.
    stack.cancelCurrentOperation(nullptr);
    stack.pauseCurrentOperation();
    stack.resumeCurrentOperation();

    auto owner = pf::make<Owner>();
    // This operation's cancel calls the completion at once, while the one for "save" ignores it;
    // the difference shows that the stack leaves that call to the owner.
    auto copy = pf::make<CancelOperationData>(
        owner, [](pf::Object& o, CancelOperationData::Completion done) {
            static_cast<Owner&>(o).log += "cancel copy;";
            if (done)
                done();
        },
        u"copy");
    EXPECT_FALSE(copy->needsUserPrompt);
    EXPECT_TRUE(copy->canOpenExternalFile);
    copy->userPromptTitle = u"Copying";
    auto save = pf::make<CancelOperationData>(
        owner, [](pf::Object& o, CancelOperationData::Completion) { static_cast<Owner&>(o).log += "cancel save;"; },
        u"save");
    // Set for "save" alone, and no resume counterpart is set, so one pause is logged and the
    // resume adds nothing.
    save->pauseOperationSelector = [](pf::Object& o) { static_cast<Owner&>(o).log += "pause;"; };
    stack.startOperationWithData(copy);
    stack.startOperationWithData(save);
    EXPECT_TRUE(stack.tagMatchesToLastOperation(u"save"));
    EXPECT_FALSE(stack.tagMatchesToLastOperation(u"copy"));
    stack.pauseCurrentOperation();
    stack.resumeCurrentOperation(); // none set: nothing
    bool completed = false;
    stack.cancelCurrentOperation([&completed] { completed = true; });
    EXPECT_EQ(owner->log, "pause;cancel save;");
    EXPECT_FALSE(completed) << "the owner calls the completion when it is done";
    EXPECT_EQ(stack.depth(), 2u) << "cancelling pops nothing";
    stack.finishOperation(nullptr); // pops "save", no message: no alert
    clock.advance(1);
    EXPECT_EQ(shownPanels(), 0u);
    // "copy" is on top again, and its cancel handler runs the completion before returning.
    stack.cancelCurrentOperation([&completed] { completed = true; });
    EXPECT_TRUE(completed);

    // The completion message shows once, at the next finish, titled by the
    // current data; the OK button's title through the shared bundle.
    gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
    // The alert's button title is looked up in this bundle, so the checks below depend on it.
    ASSERT_TRUE(gSharedResBundle);
    stack.setOperationCompletionMessage(u"Copied 3 files");
    stack.finishOperation(nullptr);
    EXPECT_FALSE(stack.isOperationInProgress());
    EXPECT_EQ(stack.operationCompletionMessage(), nullptr);
    clock.advance(1);
    ASSERT_EQ(shownPanels(), 1u);
    // The stack creates the alert itself and returns no reference, so it has to be found among the
    // windows' views.
    ZVAlertView* shown = nullptr;
    // A panel lies in the turned view of its window.
    for (pf::Window* w : pf::Window::windows())
        for (const auto& turned : w->subviews())
            for (const auto& v : turned->subviews())
                if (auto* a = dynamic_cast<ZVAlertView*>(v.get()))
                    shown = a;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), u"Copying");
    EXPECT_EQ(shown->message(), u"Copied 3 files");
    EXPECT_EQ(shown->buttonTitleAtIndex(shown->cancelButtonIndex()), u"OK");
    shown->dismissWithClickedButtonIndex(0, false);
    clock.advance(1);
    // The same data is started again without a new message: the earlier one must have been used up
    // by its own finish.
    stack.startOperationWithData(copy);
    stack.finishOperation(nullptr);
    clock.advance(1);
    EXPECT_EQ(shownPanels(), 0u) << "not for the next operation";
    gSharedResBundle.reset();

    // Finishing from another thread shows the alert on the main thread.
    stack.startOperationWithData(copy);
    stack.setOperationCompletionMessage(u"Done");
    std::thread worker([&stack] { stack.finishOperation(nullptr); });
    // The main run loop has to keep turning until the stack is empty. Joining first could leave
    // both threads waiting if the worker needs work done on the main thread.
    while (stack.isOperationInProgress())
        pf::RunLoop::main().runUntilIdle();
    worker.join();
    clock.advance(1);
    // The clock is advanced after the join, so the alert queued by the worker is on screen when
    // the panels are counted.
    EXPECT_EQ(shownPanels(), 1u);
}

// Needs no window or clock, so it runs without the fixture. The same small class serves as target
// and as argument.
TEST(Operation, WorkAndCallback)
{
    class Editor : public pf::Object
    {
    public:
        std::string log;
    };
    auto editor = pf::make<Editor>();
    auto arg = pf::make<Editor>();
    arg->log = "page 3";
    auto op = Operation::createWithTarget(
        editor, [](pf::Object& t, const pf::Ref<pf::Object>& a) {
            static_cast<Editor&>(t).log += "work " + static_cast<Editor&>(*a).log + ";";
        },
        arg, [](pf::Object& t) { static_cast<Editor&>(t).log += "done;"; });
    EXPECT_EQ(op->arg(), arg);
    op->start();
    op->performCallback();
    // One "done;" after both calls shows that start does not run the callback itself.
    EXPECT_EQ(editor->log, "work page 3;done;");
    auto quiet = Operation::createWithTarget(editor, [](pf::Object&, const pf::Ref<pf::Object>&) {}, nullptr, nullptr);
    quiet->performCallback();
    EXPECT_EQ(editor->log, "work page 3;done;") << "no completion: nothing";
    // Two operations still name the editor as their target, so expiry here proves that neither
    // owns it.
    pf::Weak<Editor> weak = editor;
    editor.reset();
    EXPECT_TRUE(weak.expired()) << "the target is not retained";
    // The work would write to the destroyed editor, so start must notice that the target is gone
    // and do nothing.
    op->start();
}

} // namespace kit_alerts_test
