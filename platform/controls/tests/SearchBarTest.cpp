// Search bars: the delegate hears editing, changes, search and cancel.
#include "platform/controls/PfButton.h"
#include "platform/controls/PfSearchBar.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace search_bar_test {

// Drives one search bar through a whole session of tap, typing, Return and cancel. Each callback
// appends a word ending in a semicolon to one string, so a single comparison checks which calls
// came, how often and in what order.
class Delegate : public pf::SearchBarDelegate
{
public:
    std::string log;
    void searchBarTextDidBeginEditing(pf::SearchBar&) override { log += "did begin;"; }
    void searchBarTextDidEndEditing(pf::SearchBar&) override { log += "did end;"; }
    void searchBarTextDidChange(pf::SearchBar&, const std::u16string& t) override
    {
        // Narrows each UTF-16 unit to a char, which keeps the text intact only for ASCII such as
        // "re".
        log += "changed " + std::string(t.begin(), t.end()) + ";";
    }
    void searchBarSearchButtonClicked(pf::SearchBar& bar) override
    {
        log += "search;";
        // Gives up focus after logging, so "search;" comes before "did end;" in the expected log.
        bar.resignFirstResponder();
    }
    void searchBarCancelButtonClicked(pf::SearchBar&) override { log += "cancel;"; }
};

TEST(SearchBarTest, DelegateHearsEditingSearchAndCancel)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    pf::Application::shared().reset();
    pf::Keyboard::shared().reset();
    {
        // The inner block drops the window, bar and delegate references before the run loop is
        // drained below.
        auto window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        auto bar = pf::View::create<pf::SearchBar>(pg::Rect{0, 20, 320, 44});
        auto delegate = pf::make<Delegate>();
        bar->setDelegate(delegate);
        bar->setShowsCancelButton(true);
        window->addSubview(bar);
        pf::Driver::runUntilIdle();
        EXPECT_EQ(30, bar->searchField().frame().h);
        // The bar spans y 20 to 64, so 42 is its middle.
        pf::Driver::tap({100, 42});
        pf::Driver::text(u"re");
        pf::Driver::key("Return", 0);
        EXPECT_FALSE(bar->searchField().isEditing());
        clock.advance(1);
        // The button's bounds are in its own coordinates, while the tap needs a point in the
        // window's.
        const pg::Rect c = bar->cancelButton()->convertRectToView(bar->cancelButton()->bounds(), nullptr);
        pf::Driver::tap({c.x + c.w / 2, c.y + c.h / 2});
        EXPECT_EQ("did begin;changed re;search;did end;cancel;", delegate->log);
        bar->setText(u"code"); // no delegate call
        EXPECT_EQ("did begin;changed re;search;did end;cancel;", delegate->log);
        EXPECT_EQ(u"code", bar->text());
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
    }
    pf::RunLoop::main().runUntilIdle();
    // The clock is a local, so it is uninstalled before it goes out of scope.
    pf::Clock::install(nullptr);
}

} // namespace search_bar_test
