/*
 * Gives each test a fresh window, clock and temporary folder, with the stores kept inside that
 * folder. A test calls open() to build a screen on a document, acts on it, then calls settle() so
 * that queued work and drawing are finished before it checks anything. Shell stands in for the
 * application and logs the screen's calls, while slidePixels() reads back what was drawn. Holds
 * stop an edit or a save midway, and release() lets a held edit go on.
 */
#pragma once
// The tablet's presentation screen under a recording shell, on the virtual
// clock, opened on a fixture: the fixture the screen's tests share.
#include "apps/kit/commands/CommandList.h"
#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/shell/app/ShellScope.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>


namespace prezmo_screen_test {

using ORX::PZ_App::PrezmoDocumentController;

// Tests count on its content: two slides, with the title "Shapes" as shape 0 of the first.
const std::string kShapes = ZV_SOURCE_DIR "/apps/presentation/gui/tests/data/shapes.ppt";

// Calls are logged as strings in order. Tests clear the log before an action and compare the whole
// of it after, so an unexpected extra call fails too.
struct Shell : ZVApplicationInterfaceProtocol
{
    std::vector<std::string> log;
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override { log.push_back("cancel saving"); }
    void documentViewerSaveDidFinish(ZVViewController&) override { log.push_back("saved"); }
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& d) override
    {
        log.push_back(d ? "restore data" : "no restore data");
    }
    void documentViewerWantsClose(ZVViewController&) override { log.push_back("close"); }
    void documentViewerWantsCancelExporting(ZVViewController&) override { log.push_back("cancel exporting"); }
    // A picker over the photo library when set.
    bool givesPicker = false;
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override
    {
        return givesPicker ? ImagePicker::initWithDataSource(nullptr) : nullptr;
    }
};

// The slide area's pixels on the screen now.
inline std::vector<uint32_t> slidePixels(PrezmoViewController& screen)
{
    // Pending drawing has to finish first, or the snapshot would show the previous picture.
    pf::Driver::runUntilIdle();
    PointView& point = *screen.pointViewOutlet();
    const pg::Rect a = point.convertRectToView(point.slideArea(), nullptr);
    pg::ImageRef shot = pf::Driver::snapshot(1);
    std::vector<uint32_t> out;
    // An empty result means no snapshot. Two empty results compare equal, so a test should first
    // check that one is not empty.
    if (!shot)
        return out;
    // Row by row from the top. The screen has scale 1, so view coordinates serve directly as pixel
    // indices.
    for (int y = int(a.y); y < int(a.y + a.h); ++y)
        for (int x = int(a.x); x < int(a.x + a.w); ++x)
            out.push_back(shot->pixel(x, y));
    return out;
}

class PrezmoScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{768, 1024}, 1);
        pf::Application::shared().reset();
        std::string tmpl = zvtest::tempPattern("zvprezscreen");
        // mkdtemp writes the final name into its argument, so it needs a writable buffer.
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        defaults = std::make_unique<pf::UserDefaults>(dir + "/defaults.zva");
        secrets = std::make_unique<pf::SecretStore>(dir + "/items.zvk", dir + "/store.key");
        scope = std::make_unique<ShellScope>(*defaults, *secrets);
        ASSERT_TRUE(
            ZVLoadPrezmoViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/presentation/resources/PrezmoViewerRes"));
        CommandList::create();
        window = pf::Window::create(pg::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The holds are static, so one left set by a test that stopped early would reach the next
        // test.
        PrezmoViewController::setOperationHold(false);
        PrezmoViewController::setSaveHold(false);
        close();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        // The scope was built on references to both stores, so it goes before them.
        scope.reset();
        secrets.reset();
        defaults.reset();
        // The clock is a member of the fixture and must not stay installed once the fixture is
        // gone.
        pf::Clock::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void open(const std::string& local, std::optional<std::vector<uint8_t>> state = {},
              const std::string& savePath = std::string())
    {
        close();
        pf::Value::Dictionary p;
        // Widened char by char, which is right for ASCII paths only.
        p[u"DocumentViewerLocalFilePathKey"] = pf::Value(std::u16string(local.begin(), local.end()));
        // A file already at the save path is opened in place of `local`. The default lies in the
        // test's new folder, so nothing is there until a save writes it.
        const std::string save = savePath.empty() ? dir + "/save.ppt" : savePath;
        p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(std::u16string(save.begin(), save.end()));
        p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(std::u16string(u"shapes.ppt"));
        if (state)
            p[kDocumentViewerRestoreDataKey] = pf::Value::data(*state);
        // Set `phone` before open() and leave it until close(), which uses it to choose how to
        // detach the view.
        if (phone)
            screen = pf::make<rOza_PrezmoViewController>();
        else
            screen = pf::make<PrezmoViewController>();
        screen->initScreen();
        screen->setApplicationInterfaceObject(&shell);
        screen->setViewerParametersDict(pf::Value(std::move(p)));
        if (phone)
        {
            // The window's root, so that it can present the insert screen.
            pf::ViewController::setRootViewController(*window, screen);
        }
        else
        {
            screen->view().setFrame(pg::Rect{0, 20, 768, 1004});
            window->addSubview(std::static_pointer_cast<pf::View>(screen->view().shared_from_this()));
        }
        screen->restoreState();
        settle();
    }
    void close()
    {
        // open() and TearDown() call this without checking, so having no screen is fine.
        if (!screen)
            return;
        screen->teardownViewer();
        settle();
        if (phone)
            pf::ViewController::setRootViewController(*window, nullptr);
        else
            screen->view().removeFromSuperview();
        screen.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    void settle()
    {
        // With a hold set this still returns, leaving the held edit waiting.
        PrezmoViewController::settle();
        pf::Driver::runUntilIdle();
    }
    void release()
    {
        PrezmoViewController::setOperationHold(false);
        // A held save counts here too, so lift the save hold before calling release(), or this
        // loop won't end.
        while (PrezmoViewController::heldOperations() > 0)
            pf::Thread::sleepFor(0.001);
        settle();
    }
    // Only queues the edit; the caller settles, or deliberately doesn't, to catch it still
    // pending.
    void queueInsert() { screen->withSenderStartOperationByName("onInsertNewSlide"); }

    // The phone's screen class (its insert screen) in place of the tablet's.
    bool phone = false;
    pf::VirtualClock clock;
    std::string dir;
    std::unique_ptr<pf::UserDefaults> defaults;
    std::unique_ptr<pf::SecretStore> secrets;
    std::unique_ptr<ShellScope> scope;
    pf::Ref<pf::Window> window;
    Shell shell;
    // Declared last and so destroyed first, while the shell it points to still exists.
    pf::Ref<PrezmoViewController> screen;
};

} // namespace prezmo_screen_test
