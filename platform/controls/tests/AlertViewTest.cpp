// Alerts and action sheets: the delegate's calls with their times on the
// virtual clock, button indexes, layout and subclasses.
#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace alert_test {

class Delegate : public pf::AlertViewDelegate, public pf::ActionSheetDelegate
{
public:
    std::string log;
    void add(const std::string& what, int index = -2)
    {
        std::ostringstream o;
        o << pf::Clock::current().now() << " " << what;
        if (index != -2)
            o << " " << index;
        log += o.str() + ";";
    }
    void alertViewClickedButtonAtIndex(pf::AlertView&, int i) override { add("clicked", i); }
    void willPresentAlertView(pf::AlertView&) override { add("will present"); }
    void didPresentAlertView(pf::AlertView&) override { add("did present"); }
    void alertViewWillDismissWithButtonIndex(pf::AlertView&, int i) override { add("will dismiss", i); }
    void alertViewDidDismissWithButtonIndex(pf::AlertView&, int i) override { add("did dismiss", i); }
    void actionSheetClickedButtonAtIndex(pf::ActionSheet&, int i) override { add("clicked", i); }
    void willPresentActionSheet(pf::ActionSheet&) override { add("will present"); }
    void didPresentActionSheet(pf::ActionSheet&) override { add("did present"); }
    void actionSheetWillDismissWithButtonIndex(pf::ActionSheet&, int i) override { add("will dismiss", i); }
    void actionSheetDidDismissWithButtonIndex(pf::ActionSheet&, int i) override { add("did dismiss", i); }
};

class AlertViewTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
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
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Taps the button's centre on the screen.
    static void tapButton(pf::ModalPanel& panel, int index)
    {
        pf::Button& b = *panel.buttons().at(size_t(index));
        const pg::Rect f = b.convertRectToView(b.bounds(), nullptr);
        pf::Driver::tap({f.x + f.w / 2, f.y + f.h / 2});
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Delegate> delegate;
};

TEST_F(AlertViewTest, CallbackOrderAndTimes)
{
    auto alert = pf::make<pf::AlertView>(u"Title", u"Message", delegate, u"Cancel",
                                         std::vector<std::u16string>{u"OK"});
    EXPECT_EQ(0, alert->cancelButtonIndex());
    EXPECT_EQ(1, alert->firstOtherButtonIndex());
    alert->show();
    clock.advance(1);
    EXPECT_EQ("0 will present;0.2 did present;", delegate->log);
    // Two buttons side by side, the alert 284 wide in the middle.
    EXPECT_EQ(284, alert->frame().w);
    EXPECT_EQ(18, alert->frame().x);
    EXPECT_EQ(alert->buttons()[0]->frame().y, alert->buttons()[1]->frame().y);
    EXPECT_EQ(44, alert->buttons()[0]->frame().h);
    EXPECT_LT(alert->buttons()[0]->frame().x, alert->buttons()[1]->frame().x);

    delegate->log.clear();
    tapButton(*alert, 1);
    clock.advance(1);
    EXPECT_EQ("1 clicked 1;1 will dismiss 1;1.2 did dismiss 1;", delegate->log);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(nullptr, alert->window());

    // Dismissed by code: no click; at once when not animated.
    delegate->log.clear();
    alert->show();
    clock.advance(0.1);
    alert->dismissWithClickedButtonIndex(0, false);
    clock.advance(1);
    // Cut short while it appears: its did-present comes at the cut.
    EXPECT_EQ("2 will present;2.1 did present;2.1 will dismiss 0;2.1 did dismiss 0;", delegate->log);
    delegate->log.clear();
    alert->show();
    clock.advance(1);
    alert->dismissWithClickedButtonIndex(0, true);
    clock.advance(1);
    EXPECT_EQ("3.1 will present;3.3 did present;4.1 will dismiss 0;4.3 did dismiss 0;", delegate->log);
    // Escape taps the cancel button.
    alert->show();
    clock.advance(1);
    delegate->log.clear();
    pf::Driver::key("Escape", 0);
    clock.advance(1);
    EXPECT_EQ("6.1 clicked 0;6.1 will dismiss 0;6.3 did dismiss 0;", delegate->log);
    EXPECT_EQ(nullptr, pf::Responder::firstResponder());
    // The variant for subclasses calls nobody.
    alert->show();
    clock.advance(1);
    delegate->log.clear();
    alert->dismissWithoutDelegateCall(true);
    clock.advance(1);
    EXPECT_EQ("", delegate->log);
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertViewTest, StackedButtonsAndRoomForTrailingBreaks)
{
    auto none = pf::make<pf::AlertView>(u"T", u"M", delegate, u"", std::vector<std::u16string>{u"A", u"B", u"C"});
    EXPECT_EQ(-1, none->cancelButtonIndex());
    none->show();
    clock.advance(1);
    const auto& b = none->buttons();
    EXPECT_EQ(b[0]->frame().x, b[2]->frame().x);
    EXPECT_LT(b[0]->frame().y, b[1]->frame().y);
    EXPECT_LT(b[1]->frame().y, b[2]->frame().y);
    none->dismissWithClickedButtonIndex(0, false);

    // A subclass places a field in the room two trailing line breaks leave.
    struct WithField : pf::AlertView
    {
        WithField(const pf::Weak<pf::AlertViewDelegate>& d)
            : pf::AlertView(u"Password", u"Enter it\n\n", d, u"Cancel", {u"OK"})
        {
        }
        pf::Ref<pf::View> field;
        void layoutSubviews() override
        {
            pf::AlertView::layoutSubviews();
            if (!field)
            {
                field = pf::View::create(pg::Rect{});
                addSubview(field);
            }
            field->setFrame(pg::Rect{12, buttonsTop() - 40, 260, 31});
        }
    };
    auto plain = pf::make<pf::AlertView>(u"Password", u"Enter it", delegate, u"Cancel",
                                         std::vector<std::u16string>{u"OK"});
    auto with = pf::make<WithField>(delegate);
    plain->show();
    with->show();
    clock.advance(1);
    const double line = with->messageLabel().font().lineHeight();
    EXPECT_NEAR(plain->frame().h + 2 * line, with->frame().h, 1.01);
    // The field lies below the message and above the buttons.
    const pg::Rect field = with->field->frame();
    const pg::Rect message = with->messageLabel().frame();
    EXPECT_GE(field.y, message.y + message.h);
    EXPECT_LE(field.y + field.h, with->buttons()[0]->frame().y);
    plain->dismissWithClickedButtonIndex(0, false);
    with->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertViewTest, ActionSheetIndexesAndOrder)
{
    auto sheet = pf::make<pf::ActionSheet>(u"Choose", delegate, u"Cancel", u"Delete",
                                           std::vector<std::u16string>{u"Copy", u"Move"});
    EXPECT_EQ(0, sheet->destructiveButtonIndex());
    EXPECT_EQ(3, sheet->cancelButtonIndex());
    EXPECT_EQ(1, sheet->firstOtherButtonIndex());
    sheet->showInView(window.get());
    clock.advance(0.5);
    // At the bottom of the screen, the whole width.
    EXPECT_EQ(480, sheet->frame().y + sheet->frame().h);
    EXPECT_EQ(320, sheet->frame().w);
    tapButton(*sheet, 2);
    clock.advance(0.5);
    EXPECT_EQ("0 will present;0.2 did present;0.5 clicked 2;0.5 will dismiss 2;0.7 did dismiss 2;", delegate->log);
    // A tap on the backdrop does nothing.
    delegate->log.clear();
    sheet->showInView(window.get());
    clock.advance(0.5);
    pf::Driver::tap({160, 20});
    EXPECT_EQ("1 will present;1.2 did present;", delegate->log);
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

// An alert shown over a field that has the keyboard up: it stands above the
// keyboard (its buttons take the taps there), takes the keys (Return answers
// with the cancel button, typed text goes nowhere), a screen behind cannot
// take them back while it shows, and once it has gone the field has them
// again.
TEST_F(AlertViewTest, AlertStandsAboveTheKeyboardAndTakesTheKeys)
{
    auto field = pf::View::create<pf::TextField>(pg::Rect{10, 300, 300, 30});
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    clock.advance(1);
    ASSERT_TRUE(pf::Keyboard::shared().isVisible());
    auto alert = pf::make<pf::AlertView>(u"File not saved", u"Resume or open?", delegate, u"Resume",
                                         std::vector<std::u16string>{u"Open"});
    alert->show();
    clock.advance(1);
    const std::vector<pf::Window*> shown = pf::Window::windows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), alert->window()) << "the alert's window is the highest";
    EXPECT_FALSE(field->becomeFirstResponder()) << "a field behind the alert took the keys";
    pf::Driver::text(u"typed");
    EXPECT_EQ(field->text(), u"");
    // Where the keyboard's keys are, the alert's buttons take the tap.
    const pf::Button& open = *alert->buttons().at(1);
    const pg::Rect f = open.convertRectToView(open.bounds(), nullptr);
    const pg::Point centre{f.x + f.w / 2, f.y + f.h / 2};
    ASSERT_GT(centre.y, pf::Keyboard::shared().frame().y) << "the button lies over the keyboard";
    pf::View* hit = nullptr;
    for (pf::Window* w : shown)
        if (pf::View* v = w->hitTest(pg::Point{centre.x - w->frame().x, centre.y - w->frame().y}))
            hit = v;
    EXPECT_TRUE(hit && hit->isDescendantOfView(alert.get())) << "the button is under another window";
    delegate->log.clear();
    pf::Driver::key("Return", 0);
    clock.advance(1);
    EXPECT_NE(delegate->log.find("clicked 0"), std::string::npos) << delegate->log;
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(field->isFirstResponder()) << "the keys went back to the field";
    field->removeFromSuperview();
}

TEST_F(AlertViewTest, PanelsTurnWithTheInterface)
{
    // Shown in landscape: turned a quarter, in the middle of the 480 x 320
    // interface, the backdrop over all of it.
    pf::Application& app = pf::Application::shared();
    app.setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    auto alert = pf::make<pf::AlertView>(u"Title", u"Message", delegate, u"Cancel",
                                         std::vector<std::u16string>{u"OK"});
    alert->show();
    clock.advance(1);
    const pg::Rect a = alert->frame();
    EXPECT_EQ(284, a.w);
    EXPECT_EQ(std::round((480 - 284) / 2.0), a.x);
    EXPECT_EQ(std::round((320 - a.h) / 2), a.y);
    const pg::Rect s = alert->convertRectToView(alert->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(a.h, s.w); // on the screen: turned
    EXPECT_DOUBLE_EQ(284, s.h);
    // A tap on a turned button still finds it.
    tapButton(*alert, 1);
    clock.advance(1);
    EXPECT_NE(delegate->log.find("clicked 1"), std::string::npos) << delegate->log;

    // Turning while shown turns it along, in the rotation's time.
    app.setStatusBarOrientation(pf::InterfaceOrientation::Portrait);
    auto sheet = pf::make<pf::ActionSheet>(u"Choose", delegate, u"Cancel", u"Delete",
                                           std::vector<std::u16string>{u"Copy"});
    sheet->showInView(window.get());
    clock.advance(1);
    EXPECT_EQ(320, sheet->frame().w);
    app.setStatusBarOrientation(pf::InterfaceOrientation::LandscapeLeft);
    clock.advance(1);
    EXPECT_EQ(480, sheet->frame().w);
    EXPECT_EQ(320, sheet->frame().y + sheet->frame().h);
    const pg::Rect t = sheet->convertRectToView(sheet->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(480, t.h);
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

} // namespace alert_test
