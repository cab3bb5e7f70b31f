// The base viewer: the password step before loading, rotation refused while
// it runs, the restore archive with its state stack, the document's keys
// only on the way to the background, keyboard hooks registered once per
// appearance, and the undo/redo observer fed from a worker thread.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/document/ZVDocument.h"
#include "apps/kit/document/ZVViewController.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfSecretStore.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace viewer_test {

// A document whose filter is two flags and a string, so the base class's whole password path can
// run over a file holding a single byte.
class ViewerDocument : public ZVDocument
{
public:
    bool encrypted = false;
    bool filter = false;
    bool* deleted = nullptr;
    pf::SecretStore* store = nullptr; // null: the user's
    std::u16string given;
    // The file is closed here because closing calls the virtual DocumentReleaseFilter, and once
    // this destructor has ended such a call no longer reaches the override in this class. The flag
    // behind `deleted` is written last and must outlive the document.
    ~ViewerDocument() override
    {
        CloseFile();
        if (deleted)
            *deleted = true;
    }

protected:
    void DocumentCreateFilter(const std::string&) override { filter = true; }
    void DocumentReleaseFilter() override { filter = false; }
    // The answer depends on the password handed over last: with `encrypted` set, an empty `given`
    // yields 1 and "pw" yields 0, while an unencrypted document yields 0 whatever was given. Both
    // bool references keep the values the caller put in them.
    int DocumentFilterCheckRestrictions(FILE**, bool&, bool&) override
    {
        return encrypted && given != u"pw" ? 1 : 0;
    }
    bool DocumentFilterCreated() override { return filter; }
    void FilterSetOpenPassword(const std::u16string& p) override { given = p; }
    // A test that stores passwords has to set `store` before the document is used, or the items go
    // to the base class's store.
    pf::SecretStore& secretStore() override { return store ? *store : ZVDocument::secretStore(); }
    bool FilterModifyAllowed(const std::u16string&) override { return true; }
};

// Saving writes a fixed 150 while loading keeps what it read, so a value such as 200 in `loaded`
// can only have come from an archive.
struct Panel : StateStorable
{
    std::string saved, loaded;
    void saveStateWithCoder(pf::Coder& coder) override { coder.encodeString("PanelZoom", u"150"); }
    void loadStateWithCoder(pf::Coder& coder) override
    {
        const std::u16string z = coder.decodeString("PanelZoom");
        // Each char16_t is narrowed to a char, which keeps the text intact only for ASCII such as
        // the digits used here.
        loaded = std::string(z.begin(), z.end());
    }
};

// Hooks are recorded in call order instead of acted on. Since loadDocument only logs, an open
// never finishes by itself and a test has to call openFileFinished.
class Viewer : public ZVViewController
{
public:
    std::vector<std::string> log;
    Panel panel;
    void loadDocument(ZVDocument*) override { log.push_back("load"); }
    // The method pushes its own name and the name of the object it shows, which is what a later
    // saveState works from. Running it again during a restore therefore rebuilds both stacks
    // without further help.
    void openPanel()
    {
        log.push_back("openPanel");
        stateStackMethods().push_back("openPanel");
        stateStackObjects().push_back("panel");
    }
    void keyboardWillBeShown(const pf::Notification&) override { log.push_back("will show"); }
    void keyboardWasShown(const pf::Notification&) override { log.push_back("shown"); }
    void keyboardWillBeHidden(const pf::Notification&) override { log.push_back("will hide"); }
    void keyboardDidHidden(const pf::Notification&) override { log.push_back("hidden"); }
    void disableAutoSave() override { log.push_back("disable autosave"); }
    void enableAutoSave() override { log.push_back("enable autosave"); }
    void saveStateOnAppWillTerminate() override { log.push_back("save on terminate"); }

protected:
    const pf::SelectorTable<ZVViewController>& stateMethods() const override
    {
        // The cast turns a Viewer member pointer into one of the base class, which is valid to
        // call only on an object that really is a Viewer. The key must equal the string openPanel
        // pushes, or a saved stack could not find its method again.
        static const pf::SelectorTable<ZVViewController> table{
            {"openPanel", static_cast<void (ZVViewController::*)()>(&Viewer::openPanel)}};
        return table;
    }
    // Null stands for a name this viewer does not know; "noSuchPanel" in the restore test ends
    // here.
    StateStorable* stateObjectForName(const std::string& name) override { return name == "panel" ? &panel : nullptr; }
};

// Only the restore data and the close request are logged, so an exact comparison of `log` also
// proves that neither of the two came at another time.
struct Shell : ZVApplicationInterfaceProtocol
{
    std::vector<std::string> log;
    std::optional<std::vector<uint8_t>> data;
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override {}
    void documentViewerSaveDidFinish(ZVViewController&) override {}
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& d) override
    {
        log.push_back(d ? "restore data" : "no restore data");
        data = d;
    }
    void documentViewerWantsClose(ZVViewController&) override { log.push_back("close"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
};

class ViewerTest : public ::testing::Test
{
protected:
    // The clock goes in first, so what is made afterwards runs on virtual time. The application
    // and the keyboard are shared objects and are reset to drop what an earlier test left in them.
    void SetUp() override
    {
        // The final 1 overwrites a value already in the environment, so the fonts do not depend on
        // the machine.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        std::string tmpl = zvtest::tempPattern("zvviewer");
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        std::ofstream(dir + "/doc") << "x";
        viewer = pf::make<Viewer>();
        viewer->setApplicationInterfaceObject(&shell);
        viewer->view(); // loads it
        // The callback compares the sender, so a notification posted for another object shows up
        // as "other;" instead of counting as the viewer's.
        viewDidLoadPosts = pf::NotificationCenter::defaultCenter().addObserver(
            ZVAppViewDidLoadNotification, nullptr, [this](const pf::Notification& n) {
                posted += n.object == viewer.get() ? "posted;" : "other;";
            });
    }
    // The order matters: the observer reads `viewer`, so it goes before the viewer does. The run
    // loop is drained while the virtual clock is still installed, and the clock is uninstalled
    // before the fixture, which owns it, is destroyed.
    void TearDown() override
    {
        pf::NotificationCenter::defaultCenter().removeObserver(viewDidLoadPosts);
        viewer->teardownViewer();
        viewer.reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // The document comes back already opened, as startDocumentPasswordValidation is given it, and
    // the caller owns it until it is moved into the viewer.
    std::unique_ptr<ViewerDocument> document(bool encrypted, bool* deleted = nullptr)
    {
        auto d = std::make_unique<ViewerDocument>();
        d->encrypted = encrypted;
        d->deleted = deleted;
        EXPECT_TRUE(d->OpenFile(dir + "/doc"));
        return d;
    }
    // Draining and advancing alternate because a step of time can queue work, and that work can
    // wait for time again. Six rounds of 0.5 make 3 virtual seconds; what the last advance queues
    // stays for the next drain.
    void settle()
    {
        for (int i = 0; i < 6; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            clock.advance(0.5);
        }
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Viewer> viewer;
    // The viewer was given this object's address, and members are destroyed in reverse order, so
    // the shell would go before `viewer`; TearDown releases the viewer ahead of that.
    Shell shell;
    std::string dir;
    std::string posted;
    pf::NotificationCenter::TokenRef viewDidLoadPosts;
};

TEST_F(ViewerTest, UnprotectedLoadsAtOnceAndRotationWaitsForTheOpen)
{
    const auto any = pf::InterfaceOrientation::LandscapeLeft;
    EXPECT_TRUE(viewer->shouldAutorotateToInterfaceOrientation(any));
    EXPECT_EQ(viewer->viewerType(), 1);
    EXPECT_TRUE(viewer->isReadOnly());
    viewer->startDocumentPasswordValidation(document(false));
    // The load is logged without draining the run loop: an unprotected document goes to
    // loadDocument within the call itself.
    EXPECT_EQ(viewer->log, (std::vector<std::string>{"load"}));
    EXPECT_FALSE(viewer->shouldAutorotateToInterfaceOrientation(any)) << "refused until the open finished";
    // Finishing with null still ends the open, so a failed load does not leave rotation refused.
    viewer->openFileFinished(nullptr);
    EXPECT_EQ(posted, "") << "no document, no notification";
    EXPECT_TRUE(viewer->shouldAutorotateToInterfaceOrientation(any));
    viewer->openFileFinished(viewer->currentDocument());
    EXPECT_EQ(posted, "posted;");
}

TEST_F(ViewerTest, CancelledPasswordClosesTheViewerAndTeardownAllowsRotation)
{
    bool deleted = false;
    viewer->startDocumentPasswordValidation(document(true, &deleted));
    settle();
    EXPECT_FALSE(viewer->shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation::Portrait));
    ZVAlertView* prompt = nullptr;
    // The prompt is not reached through the viewer, so every window is searched, two levels of
    // subviews deep.
    for (pf::Window* w : pf::Window::windows())
        for (const auto& turned : w->subviews()) // the panel's turned view
            for (const auto& v : turned->subviews())
                if (auto* a = dynamic_cast<ZVAlertView*>(v.get()); a && a->isVisible())
                    prompt = a;
    ASSERT_TRUE(prompt);
    // The first button is the cancelling one, as the closed viewer and the deleted document below
    // confirm.
    prompt->buttons()[0]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(viewer->currentDocument(), nullptr);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(viewer->log.empty()) << "nothing loaded";
    // TearDown calls teardownViewer again on this same viewer, so a second call has to be
    // harmless.
    viewer->teardownViewer();
    EXPECT_TRUE(viewer->viewerDestroyed());
    EXPECT_TRUE(viewer->shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation::Portrait));
}

TEST_F(ViewerTest, StateArchiveInTheForegroundAndOnTheWayToTheBackground)
{
    auto doc = document(false);
    // Ownership moves into the viewer further down; the raw pointer serves to show that the same
    // document is still current after the trip to the background.
    ViewerDocument* raw = doc.get();
    viewer->restoreState();
    EXPECT_TRUE(shell.log.empty()) << "no restore data: the shell hears nothing";
    viewer->saveState();
    ASSERT_EQ(shell.log, (std::vector<std::string>{"restore data"})) << "a fresh archive with empty stacks too";
    {
        pf::KeyedUnarchiver u(*shell.data);
        EXPECT_EQ(u.decodeValue(kStateStackMethodsKey).array().size(), 0u);
    }
    viewer->startDocumentPasswordValidation(std::move(doc));
    viewer->openPanel();
    // Dropping "load" and "openPanel" leaves the later comparison with the background hooks alone.
    viewer->log.clear();
    viewer->saveState();
    {
        pf::KeyedUnarchiver u(*shell.data);
        EXPECT_EQ(u.decodeString("PanelZoom"), u"150");
        EXPECT_FALSE(u.containsValueForKey(kDocumentIsProtectedKey)) << "the document's keys stay out in the foreground";
    }
    // The hooks run inside this call: the log is compared without draining the run loop.
    pf::Application::shared().enterBackground();
    EXPECT_TRUE(viewer->appWillTerminate());
    EXPECT_EQ(viewer->log, (std::vector<std::string>{"disable autosave", "save on terminate"}));
    viewer->saveState();
    {
        pf::KeyedUnarchiver u(*shell.data);
        // Presence and value are checked apart, because an unprotected document writes the key
        // too, with false.
        EXPECT_TRUE(u.containsValueForKey(kDocumentIsProtectedKey));
        EXPECT_FALSE(u.decodeBool(kDocumentIsProtectedKey));
    }
    EXPECT_EQ(raw, viewer->currentDocument());
    pf::Application::shared().enterForeground();
    EXPECT_FALSE(viewer->appWillTerminate());
}

TEST_F(ViewerTest, RestoreRunsTheStateStackAndSkipsUnknownNames)
{
    pf::KeyedArchiver a;
    // The unknown names come first in both lists, so a restore that stopped at the first one would
    // never reach "openPanel" or "panel".
    a.encodeValue(kStateStackMethodsKey, pf::Value(pf::Value::Array{pf::Value(u"noSuchMethod"), pf::Value(u"openPanel")}));
    a.encodeValue(kStateStackObjectsKey, pf::Value(pf::Value::Array{pf::Value(u"noSuchPanel"), pf::Value(u"panel")}));
    a.encodeString("PanelZoom", u"200");
    viewer->setViewerParametersDict(
        pf::Value(pf::Value::Dictionary{{kDocumentViewerRestoreDataKey, pf::Value::data(a.finishEncoding())}}));
    viewer->startDocumentPasswordValidation(document(false));
    ASSERT_TRUE(viewer->restoreData());
    viewer->restoreState();
    EXPECT_EQ(viewer->log, (std::vector<std::string>{"load", "openPanel"}));
    EXPECT_EQ(viewer->panel.loaded, "200");
    // The single entry is the one openPanel pushed while it was run; the unknown method is not
    // carried into the next archive.
    EXPECT_EQ(viewer->stateStackMethods(), (std::vector<std::string>{"openPanel"}));
    // A restore uses its data up: the shell is told there is none left, and the viewer's own
    // restoreData turns false.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"no restore data"}));
    EXPECT_FALSE(viewer->restoreData());
}

TEST_F(ViewerTest, RestorePasswordOutlivesAProcessEndingInTheBackground)
{
    // A viewer restored without a prompt saves its state on the way to the
    // background; the process then ends (the viewer and its document go).
    // The item naming the password stays for the next launch, unless the
    // viewer went while the application was in the foreground (the user
    // closed the document).
    pf::SecretStore store(dir + "/items.zvk", dir + "/store.key");
    // The store's files lie in the test's folder, so the count covers this test's items alone.
    auto items = [&] {
        std::vector<pf::SecretStore::Item> found;
        store.copyMatching(pf::Value(pf::Value::Dictionary{{u"class", pf::Value(u"generic-password")}}), found,
                           pf::SecretStore::ReturnAttributes, pf::SecretStore::Limit::All);
        return found.size();
    };
    for (const bool background : {true, false})
    {
        SCOPED_TRACE(background ? "ended in the background" : "closed in the foreground");
        std::vector<uint8_t> archive;
        {
            auto first = document(true);
            first->store = &store;
            ASSERT_TRUE(first->OpenAllowed(u"pw"));
            pf::KeyedArchiver a;
            first->SaveStateWithCoder(a);
            archive = a.finishEncoding();
            // Without this call, closing the file in the destructor at the end of the block would
            // remove the item, and the count below would be 0.
            first->keepStateItemOnClose();
        }
        ASSERT_EQ(items(), 1u);
        auto restored = pf::make<Viewer>();
        restored->setApplicationInterfaceObject(&shell);
        restored->view(); // loads it: it hears the application's notifications
        restored->setViewerParametersDict(
            pf::Value(pf::Value::Dictionary{{kDocumentViewerRestoreDataKey, pf::Value::data(archive)}}));
        auto doc = document(true);
        doc->store = &store;
        restored->startDocumentPasswordValidation(std::move(doc));
        ASSERT_EQ(restored->log, (std::vector<std::string>{"load"})) << "restored without a prompt";
        if (background)
            pf::Application::shared().enterBackground();
        // Both rounds save, but only the background save includes the document's keys. The count
        // of 1 there also shows that saving again does not pile up items.
        restored->saveState();
        restored->teardownViewer();
        // The viewer is gone before the application returns to the foreground, since the state at
        // that moment decides whether the item stays.
        restored.reset();
        EXPECT_EQ(items(), background ? 1u : 0u);
        pf::Application::shared().enterForeground();
        // The background round leaves its item behind; unless it is removed, the next round would
        // count 2 where it asserts 1.
        store.remove(pf::Value(pf::Value::Dictionary{{u"class", pf::Value(u"generic-password")}}));
    }
}

TEST_F(ViewerTest, KeyboardHooksRegisteredOncePerAppearance)
{
    viewer->viewWillAppear(false);
    // The second call has no disappearance in between; a second registration would log each hook
    // twice.
    viewer->viewWillAppear(false);
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    for (const char* n : {pf::KeyboardWillShowNotification, pf::KeyboardDidShowNotification,
                          pf::KeyboardWillHideNotification, pf::KeyboardDidHideNotification})
        centre.post(n);
    EXPECT_EQ(viewer->log, (std::vector<std::string>{"will show", "shown", "will hide", "hidden"}));
    viewer->viewWillDisappear(false);
    // One disappearance undoes both appearances, so registration is a flag and not a count.
    EXPECT_FALSE(viewer->keyboardNotificationsIsInit());
    centre.post(pf::KeyboardWillShowNotification);
    EXPECT_EQ(viewer->log.size(), 4u);
}

TEST(ZVStatusObserverForUndoRedo, CombinedStateFromAWorkerThread)
{
    auto actions = pf::make<CommandController>(CommandController::kTypePlain);
    auto undo = pf::make<CommandController>(CommandController::kTypePlain);
    auto redo = pf::make<CommandController>(CommandController::kTypePlain);
    auto observer = pf::make<ZVStatusObserverForUndoRedo>(actions, undo, redo);
    EXPECT_EQ(actions->state(), 3);
    // The steps build on one another, and 3 results only while both inputs are 3: undo 1 with redo
    // 3 gives 1, undo 3 with redo 1 still gives 1, and redo back to 3 gives 3.
    struct Step
    {
        CommandController* which;
        int state;
        int combined;
    } steps[] = {{undo.get(), 3, 3}, {redo.get(), 3, 3}, {undo.get(), 1, 1},
                 {redo.get(), 1, 1}, {undo.get(), 3, 1}, {redo.get(), 3, 3}};
    for (const Step& s : steps)
    {
        std::thread worker([&] { s.which->setState(s.state); });
        // Joining first makes sure the change has been reported before the main run loop is
        // drained, which is when the combined state is expected to be up to date.
        worker.join();
        pf::RunLoop::main().runUntilIdle();
        EXPECT_EQ(actions->state(), s.combined) << (s.which == undo.get() ? "undo " : "redo ") << s.state;
    }
    // A change told after the observer went does nothing.
    undo->setState(1);
    // The observer goes while the change to 1 has not yet been handled by the loop; had it still
    // been applied, `actions` would read 1 instead of 3.
    observer.reset();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(actions->state(), 3);
}

} // namespace viewer_test
