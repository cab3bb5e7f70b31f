/*
 * Runs address fields inside a simulated phone and records what they send back. The fixture
 * replaces process-wide state (current services, clock, shared application, keyboard), builds a
 * window, and takes all of this down again in a fixed order. A test puts lists into ListSource,
 * whose observers tell the field to read them again, and EventLog turns the field's control events
 * into one string to compare. Work queued on the run loop happens only when the loop is turned, so
 * tests call settle before they look at layout.
 */
#pragma once
// The compose tests: a phone screen on the virtual clock with one window,
// the fonts pinned, the services of a private folder (defaults, the token
// artwork's bundle, the log), and a plain list as an address field's data
// source.
#include "apps/mail/compose/EmailAddressView.h"
#include "apps/mail/tests/MailTestSupport.h"
#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ComposeServices : public MailServices
{
public:
    explicit ComposeServices(const std::string& folder) : MailServices(folder) {}
    std::string fileManagerBundlePath() const override
    {
        // Adjacent literals join at compile time, so the build has to define ZV_SOURCE_DIR as a
        // string literal.
        return ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle";
    }
    void logLine(const std::string& line) const override { log += line + "\n"; }
    mutable std::string log;
};

// Lists by key, observable, as the compose screen keeps them.
class ListSource : public EmailAddressDataSource
{
public:
    using List = std::vector<std::u16string>;
    std::vector<std::u16string> addressesForKey(const std::string& key) const override
    {
        auto it = lists.find(key);
        // A key that was never set reads as an empty list; find is used because this const method
        // cannot create the entry.
        return it == lists.end() ? List() : it->second.get();
    }
    int observeAddressesForKey(const std::string& key, std::function<void()> changed) override
    {
        // Indexing creates the key's list on first use, so a field may observe a key before set is
        // called for it. The callback carries no list: the observer has to fetch the new one
        // through addressesForKey.
        return lists[key].observe([changed](const List&, const List&) { changed(); });
    }
    void removeAddressesObserver(const std::string& key, int token) override { lists[key].removeObserver(token); }
    void set(const std::string& key, const List& list) { lists[key].set(list); }
    std::map<std::string, pf::Observable<List>> lists;
};

// Records the control events a field sends.
class EventLog : public pf::Object
{
public:
    // The log passes itself as the target, so it must already be owned by a shared pointer, as
    // pf::make arranges. The bits must match the ones the control sends; a mismatch shows up only
    // as a missing entry.
    void watch(pf::Control& control)
    {
        control.addTarget(
            shared_from_this(), "accepted",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EventLog&>(t).events += "accepted;"; },
            1u << 24);
        control.addTarget(
            shared_from_this(), "delete",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EventLog&>(t).events += "delete;"; },
            1u << 25);
        control.addTarget(
            shared_from_this(), "contact",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EventLog&>(t).events += "contact;"; },
            1u << 26);
    }
    // Each entry ends in a semicolon, so one comparison checks both count and order: an accepted
    // address followed by a delete reads "accepted;delete;". Nothing here clears it between steps.
    std::string events;
};

class ComposeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Fontconfig reads this variable when it loads its configuration, so it has to be set
        // before any text is measured.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        folder = mailTestFolder();
        setenv("ZELVANE_HOME", folder.c_str(), 1);
        services = std::make_shared<ComposeServices>(folder);
        ShellServices::setCurrent(services);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        root = pf::make<pf::ViewController>();
        pf::ViewController::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        // The first responder resigns while its view and window still exist. A derived fixture
        // detaches its data sources first and calls this method last.
        if (pf::Responder* first = pf::Responder::firstResponder())
            first->resignFirstResponder();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        root.reset();
        window.reset();
        // Runs what the resets above left queued while the virtual clock and the services are
        // still installed.
        pf::RunLoop::main().runUntilIdle();
        // The clock is a member of the fixture, so it has to be uninstalled before the fixture is
        // destroyed.
        pf::Clock::install(nullptr);
        ShellServices::setCurrent(nullptr);
        std::filesystem::remove_all(folder);
        unsetenv("ZELVANE_HOME");
    }
    // Turns the loop and lays out the windows.
    void settle(double seconds = 0)
    {
        // Queued work runs before the clock moves, so timers it starts count from the present
        // time; the second turn runs what has become due. With 0 seconds virtual time stands
        // still.
        pf::Driver::runUntilIdle();
        if (seconds > 0)
            clock.advance(seconds);
        pf::Driver::runUntilIdle();
    }
    // The middle of a view on the screen.
    static pg::Point middle(pf::View& v)
    {
        const pg::Rect b = v.bounds();
        // With bounds {0, 0, 320, 38} in a view placed at y 100 of the window, the local middle
        // (160, 19) becomes (160, 119).
        return v.convertPointToView(pg::Point{b.x + b.w / 2, b.y + b.h / 2}, nullptr);
    }

    std::string folder;
    // Kept by its concrete type so that a test can read the collected log.
    std::shared_ptr<ComposeServices> services;
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::ViewController> root;
};
