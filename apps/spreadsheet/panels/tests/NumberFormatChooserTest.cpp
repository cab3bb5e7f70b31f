// The number-format chooser: the type list and its checkmark, the parameter
// screen with its buttons, switch and choice wheel sliding in and out on the
// virtual clock, accepting and cancelling through the presenter's answers,
// and the state a relaunch restores; pictures of the list, the parameter
// screen, the open decimals wheel and the red negative style.
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatAccessoryButton.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatController.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerItem.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerView.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelCancelView.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatSelController.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatTableCell.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "platform/controls/PfSwitch.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The spreadsheet screen's side: applies nothing, counts, answers as told.
class Presenter : public pf::ViewController
{
public:
    int selected = 0, cancelled = 0;
    bool selectAnswer = true, cancelAnswer = true;
    std::u16string appliedCode;
};

class NumberFormatChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        ORX::TB_Engine::SetDefaultLocale("en_US");
        ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(ZVLoadTabulorViewerBundle(ZV_SOURCE_DIR "/apps/spreadsheet/resources/TabulorViewerRes"));
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        presenter = pf::make<Presenter>();
        pf::ViewController::setRootViewController(*window, presenter);
        window->makeKeyAndVisible();
        pf::RunLoop::main().runUntilIdle();
    }
    void TearDown() override
    {
        chooser.reset();
        presenter.reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }

    // Presents the chooser on the format of code, as the spreadsheet
    // screen does, and lets it settle.
    void open(const std::u16string& code)
    {
        chooser = pf::make<NumberFormatController>(NumberFormatManager::CreateWithFormatString(code));
        chooser->setTarget(presenter);
        chooser->setSelectAction([](pf::Object& t, const std::shared_ptr<NumberFormat>& f) {
            Presenter& p = static_cast<Presenter&>(t);
            ++p.selected;
            p.appliedCode = f->ComposeFormatString();
            return p.selectAnswer;
        });
        chooser->setCancelAction([](pf::Object& t) {
            Presenter& p = static_cast<Presenter&>(t);
            ++p.cancelled;
            return p.cancelAnswer;
        });
        ASSERT_TRUE(presenter->presentModalViewController(chooser, true));
        settle();
    }
    void settle() { clock.advance(1); }
    NumberFormatSelController& params()
    {
        return *chooser->selController();
    }
    void tapParamRow(int row)
    {
        params().tableViewDidSelectRowAtIndexPath(params().mainTableView(),
                                                  pf::IndexPath::indexPathForRowInSection(row, 0));
    }
    // Turns the open wheel to row, as a finger would.
    void turnWheel(int row)
    {
        NumberFormatPickerView& picker = *params().selectionPicker();
        picker.picker().selectRowInComponent(row, 0, false);
        picker.pickerViewDidSelectRowInComponent(picker.picker(), row, 0);
    }
    void expectSnapshot(const std::string& name)
    {
        const std::string reference = ZV_SOURCE_DIR "/apps/spreadsheet/panels/tests/data/snapshots/" + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, 1));
        }
        pg::ImageRef got = pf::Driver::snapshot(1);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(want) << reference;
        EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*got, *want, 40), pf::test::CompareLimits()))
            << name;
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Presenter> presenter;
    pf::Ref<NumberFormatController> chooser;
};

TEST_F(NumberFormatChooser, ListChoosesTypes)
{
    open(u"[$£-809]#,##0.0");
    EXPECT_EQ(chooser->checkedRow(), NumberFormat::NFCurrency);
    const std::shared_ptr<NumberFormat> given = chooser->curNumberFormat();
    for (int t = 0; t < NumberFormat::kTypeCount; ++t)
        EXPECT_EQ(chooser->cell(t).accessoryType() == pf::TableViewCell::AccessoryType::DetailDisclosureButton,
                  t != NumberFormat::NFGeneral && t != NumberFormat::NFText)
            << t;
    expectSnapshot("numfmt-list");

    // Number, then Currency again: the cell's parameters come back.
    chooser->SelectRow(NumberFormat::NFNumber);
    EXPECT_EQ(chooser->checkedRow(), NumberFormat::NFNumber);
    chooser->SelectRow(NumberFormat::NFCurrency);
    EXPECT_EQ(chooser->curNumberFormat(), given);
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"[$£-809]#,##0.0");
    // A fresh Percentage has 2 places.
    chooser->SelectRow(NumberFormat::NFPercentage);
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"0.00%");

    // General and Text open no parameter screen.
    chooser->OnCellAccessory(NumberFormat::NFText);
    settle();
    EXPECT_FALSE(chooser->selController());
    EXPECT_EQ(chooser->innerNavigationController().topViewController(), &chooser->innerResourceController());
    EXPECT_EQ(chooser->curNumberFormat()->type(), NumberFormat::NFText);
}

TEST_F(NumberFormatChooser, ParameterScreenAndWheel)
{
    open(u"#,##0.000_);[Red](#,##0.000)");
    chooser->OnCellAccessory(NumberFormat::NFNumber);
    settle();
    ASSERT_TRUE(chooser->selController());
    EXPECT_EQ(chooser->innerNavigationController().topViewController(), chooser->selController().get());
    // Decimals and negative style on buttons, the separator on a switch.
    ASSERT_TRUE(params().accessoryButton(0));
    EXPECT_EQ(params().accessoryButton(0)->title(), u"3");
    EXPECT_TRUE(params().switchOf(1)->isOn());
    NumberFormatAccessoryButton& negative = *params().accessoryButton(2);
    EXPECT_EQ(negative.title(), u"(1234.5678)");
    EXPECT_TRUE(negative.isRed());
    EXPECT_GE(negative.frame().w, 33);
    EXPECT_GE(negative.frame().h, 35);
    expectSnapshot("numfmt-params");

    // The decimals wheel slides up in 0.3 s; its rows are 44 high.
    tapParamRow(0);
    ASSERT_TRUE(params().selectionPicker());
    pf::Ref<NumberFormatPickerView> kept = params().selectionPicker();
    NumberFormatPickerView& picker = *kept;
    EXPECT_EQ(params().editedRow(), 0);
    const double area = 480 - 20 - 44;
    EXPECT_EQ(picker.frame().h, 216 + 40);
    EXPECT_EQ(picker.layer().presentationValue("position").point().y, area + picker.frame().h / 2);
    clock.advance(0.3);
    EXPECT_EQ(picker.frame().y, area - picker.frame().h);
    EXPECT_EQ(picker.layer().presentationValue("position").point().y, area - picker.frame().h / 2);
    EXPECT_EQ(picker.picker().selectedRowInComponent(0), 3);
    EXPECT_EQ(picker.pickerWidth(), 100);
    settle();
    expectSnapshot("numfmt-picker-decimals");

    // The wheel sets the model at once; a touch off the rows closes it.
    turnWheel(4);
    EXPECT_EQ(chooser->curNumberFormat()->GetValueForParam(0).toInt(), 4);
    EXPECT_EQ(params().accessoryButton(0)->title(), u"4");
    params().CancelEditing();
    EXPECT_FALSE(picker.hasAction());
    clock.advance(0.3);
    EXPECT_FALSE(params().selectionPicker());
    picker.pickerViewDidSelectRowInComponent(picker.picker(), 7, 0);
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"#,##0.0000_);[Red](#,##0.0000)");

    // From the decimals wheel, a tap on the negative-style row closes it and
    // opens that row's wheel; a tap on that row again just closes it.
    tapParamRow(0);
    settle();
    NumberFormatPickerView* decimals = params().selectionPicker().get();
    tapParamRow(2);
    clock.advance(0.3);
    ASSERT_TRUE(params().selectionPicker());
    EXPECT_NE(params().selectionPicker().get(), decimals);
    EXPECT_EQ(params().editedRow(), 2);
    settle();
    // Its red rows are red, the current one italic.
    NumberFormatPickerView& styles = *params().selectionPicker();
    auto item = [&](int row) {
        return dynamic_cast<NumberFormatPickerItem*>(styles.picker().viewForRowForComponent(row, 0));
    };
    // The wheel is as wide as its widest name (bold italic Helvetica 20)
    // and 20 points.
    EXPECT_GT(styles.pickerWidth(), 100);
    ASSERT_TRUE(item(3));
    EXPECT_EQ(item(3)->frame().w, styles.pickerWidth() - 20);
    EXPECT_EQ(item(3)->frame().h, 44);
    EXPECT_EQ(item(3)->text(), u"(1234.5678)");
    EXPECT_EQ(item(3)->color().r, 1);
    ASSERT_TRUE(item(2));
    EXPECT_EQ(item(2)->color().r, 0);
    expectSnapshot("numfmt-negative-red");
    tapParamRow(2);
    settle();
    EXPECT_FALSE(params().selectionPicker());

    // The switch.
    params().switchOf(1)->setOn(false);
    params().OnSwitchChanged(*params().switchOf(1));
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"0.0000_);[Red](0.0000)");
}

TEST_F(NumberFormatChooser, AcceptAndCancel)
{
    // A cancel answered NO keeps the chooser; YES closes it, applying
    // nothing.
    open(u"0.00");
    presenter->cancelAnswer = false;
    chooser->OnCancel();
    settle();
    EXPECT_EQ(presenter->cancelled, 1);
    EXPECT_EQ(presenter->modalViewController(), chooser.get());
    presenter->cancelAnswer = true;
    chooser->OnCancel();
    settle();
    EXPECT_EQ(presenter->modalViewController(), nullptr);
    EXPECT_EQ(presenter->selected, 0);

    // Done on the parameter screen accepts the whole chooser.
    open(u"0.00");
    chooser->OnCellAccessory(NumberFormat::NFScientific);
    settle();
    params().OnSelect();
    settle();
    EXPECT_EQ(presenter->selected, 1);
    EXPECT_EQ(presenter->appliedCode, u"0.00E+00");
    EXPECT_EQ(presenter->modalViewController(), nullptr);

    // Without a target, accepting does nothing and cancelling closes.
    open(u"0");
    chooser->setTarget(nullptr);
    chooser->OnSelect();
    settle();
    EXPECT_EQ(presenter->modalViewController(), chooser.get());
    chooser->OnCancel();
    settle();
    EXPECT_EQ(presenter->modalViewController(), nullptr);
}

TEST_F(NumberFormatChooser, StateRestore)
{
    open(u"0.00");
    chooser->OnCellAccessory(NumberFormat::NFCurrency);
    settle();
    tapParamRow(1);
    settle();
    turnWheel(2);
    pf::KeyedArchiver archiver;
    chooser->saveStateWithCoder(archiver);
    std::vector<uint8_t> bytes = archiver.finishEncoding();
    chooser->OnCancel();
    settle();

    // The chooser comes back first, then its state: Currency with the euro,
    // its parameter screen on top and the currency wheel open.
    open(u"General");
    pf::KeyedUnarchiver unarchiver(bytes);
    chooser->loadStateWithCoder(unarchiver);
    settle();
    EXPECT_EQ(chooser->checkedRow(), NumberFormat::NFCurrency);
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"\"€\"#,##0.00");
    ASSERT_TRUE(chooser->selController());
    ASSERT_TRUE(params().selectionPicker());
    EXPECT_EQ(params().editedRow(), 1);
    chooser->OnCancel();
    settle();

    // Stored state is checked: an index outside the list checks nothing, a
    // code longer than a workbook keeps makes General, a wheel row outside
    // the list opens no wheel.
    auto tampered = [](const std::u16string& code) {
        pf::KeyedArchiver a;
        a.encodeInt32("NumberFormatController_CurrentFormatIndex", 1);
        a.encodeBool("NumberFormatController_IsCurrentControllerActive", false);
        a.encodeString("NumberFormatController_CurrentFormatString", code);
        a.encodeBool("NumberFormatSelControllerShowPickerKey", true);
        a.encodeInt32("NumberFormatSelControllerEditedRowKey", 7);
        return a.finishEncoding();
    };
    open(u"0%");
    pf::KeyedUnarchiver longCode(tampered(std::u16string(300, u'0')));
    chooser->loadStateWithCoder(longCode);
    settle();
    EXPECT_EQ(chooser->curNumberFormat()->type(), NumberFormat::NFGeneral);
    EXPECT_FALSE(chooser->selController());
    pf::KeyedUnarchiver farRow(tampered(u"0.00"));
    chooser->loadStateWithCoder(farRow);
    settle();
    ASSERT_TRUE(chooser->selController());
    EXPECT_FALSE(params().selectionPicker());

    pf::KeyedArchiver outside;
    outside.encodeInt32("NumberFormatController_CurrentFormatIndex", 12);
    outside.encodeString("NumberFormatController_CurrentFormatString", u"0.0");
    bytes = outside.finishEncoding();
    pf::KeyedUnarchiver outsideState(bytes);
    chooser->loadStateWithCoder(outsideState);
    EXPECT_EQ(chooser->checkedRow(), NumberFormat::kTypeCount);
    EXPECT_EQ(chooser->curNumberFormat()->ComposeFormatString(), u"0.0");
}

} // namespace
