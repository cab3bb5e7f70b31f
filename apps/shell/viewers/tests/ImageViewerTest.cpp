// The full-screen base and the picture viewer over a stand-in shell: the
// fitting and scaling of pictures, the centring threshold, the full-screen
// mode's taps, moves and the progress alert, the slide show at the end of a
// folder, and a scaling-down overtaken by a newer picture.
#include "apps/shell/app/ZelvaneApplication.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/viewers/ImageViewerController.h"
#include "platform/controls/PfImageView.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace image_viewer_test {

// The shell as the viewer sees it: a folder of files stepped through by
// index, each reloading the viewer in place.
class StandInShell : public ZVApplicationInterfaceProtocol
{
public:
    std::vector<std::string> files;
    size_t current = 0;
    std::vector<std::string> calls;
    ImageViewerController* viewer = nullptr;

    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool step(int by, bool onlyCheck)
    {
        const long next = long(current) + by;
        if (next < 0 || next >= long(files.size()))
            return false;
        if (onlyCheck)
            return true;
        current = size_t(next);
        show();
        return true;
    }
    void show()
    {
        pf::Value::Dictionary p;
        p[kDocumentViewerLocalFilePathKey] = pf::Value(std::u16string(files[current].begin(), files[current].end()));
        const std::string name = std::filesystem::path(files[current]).filename().string();
        p[kDocumentViewerOriginalFilenameKey] = pf::Value(std::u16string(name.begin(), name.end()));
        viewer->setViewerParametersDict(pf::Value(std::move(p)));
        if (viewer->isViewLoaded())
            viewer->reload();
    }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool onlyCheck) override { return step(-1, onlyCheck); }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool onlyCheck) override { return step(1, onlyCheck); }
    void documentViewerWantsCancelSaving(ZVViewController&) override {}
    void documentViewerSaveDidFinish(ZVViewController&) override {}
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>&) override {}
    void documentViewerWantsClose(ZVViewController&) override { calls.push_back("close"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
};

class ImageViewerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        window = pf::make<pf::Window>();
        window->setFrame(pf::Screen::main().bounds());
        window->makeKeyAndVisible();
        viewer = pf::make<ImageViewerController>();
        viewer->setApplicationInterfaceObject(&shell);
        shell.viewer = viewer.get();
    }
    void TearDown() override
    {
        viewer.reset();
        window->setHidden(true);
        window.reset();
        ProgressAlertController::resetShared();
        gStowboxResBundle.reset();
        pf::Application::shared().reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    std::string picture(const std::string& name, int w, int h)
    {
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
        c->setFillColor({0.2, 0.4, 0.8, 1});
        c->fillRect({0, 0, double(w), double(h)});
        const std::string path = home.root + "/" + name;
        EXPECT_TRUE(c->savePng(path));
        return path;
    }
    void open(std::vector<std::string> files)
    {
        shell.files = std::move(files);
        shell.current = 0;
        shell.show();
        window->addSubview(viewer->viewRef());
        viewer->viewDidAppear(false);
        viewer->finishResampling();
    }
    void tapOn(pf::View& v)
    {
        pf::NotificationCenter::defaultCenter().post(kSingleTapTouchNotification, &v);
    }

    ShellHome home;
    pf::VirtualClock clock;
    StandInShell shell;
    pf::Ref<pf::Window> window;
    pf::Ref<ImageViewerController> viewer;
};

TEST_F(ImageViewerTest, PicturesAreFittedScaledDownAndZoomLimited)
{
    struct Case
    {
        int w, h;
        int shownW, shownH;
        double scale, zoom;
    } cases[] = {
        {1024, 768, 1024, 768, 0.3125, 4.8}, // not scaled down; the width limits
        {1025, 10, 1024, 10, 0.3125, 4.8},   // scaled down to 1024
        {2048, 1536, 1024, 768, 0.3125, 4.8},
        {100, 60, 100, 60, 1.0, 1.5}, // smaller than the screen: its own size
        {200, 832, 200, 832, 0.5, 3.0}, // the height limits
    };
    std::vector<std::string> files;
    for (const Case& c : cases)
        files.push_back(picture(std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", c.w, c.h));
    open(files);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(files[i]);
        if (i > 0)
        {
            viewer->navigateToNextImage();
            viewer->finishResampling();
        }
        ASSERT_TRUE(viewer->image());
        EXPECT_EQ(viewer->image()->size().w, c.shownW);
        EXPECT_EQ(viewer->image()->size().h, c.shownH);
        EXPECT_EQ(viewer->isResampling(), i >= 1); // from the first scaling-down on
        pf::ScrollView& sv = *viewer->scrollView();
        EXPECT_DOUBLE_EQ(sv.maximumZoomScale(), c.zoom);
        EXPECT_DOUBLE_EQ(sv.minimumZoomScale(), 1.0);
        const pg::Rect f = viewer->imageView()->frame();
        EXPECT_DOUBLE_EQ(f.w, c.shownW * c.scale);
        // Centred: a picture narrower or lower than the scroll view gets a
        // negative offset of half the difference.
        const pg::Rect svf = static_cast<pf::View&>(sv).frame();
        if (f.h < svf.h)
        {
            EXPECT_DOUBLE_EQ(sv.contentOffset().y, -(svf.h - f.h) / 2);
        }
    }
    // A file that is not a picture leaves the previous one on screen.
    const std::string junk = home.root + "/junk.png";
    ShellHome::write(junk, "not a picture");
    const pf::ImageRef before = viewer->image();
    shell.files.push_back(junk);
    viewer->navigateToNextImage();
    EXPECT_EQ(viewer->image(), before);
}

TEST_F(ImageViewerTest, CentringIgnoresTwoPointsOrLess)
{
    open({picture("small.png", 100, 60)});
    pf::ScrollView& sv = *viewer->scrollView();
    const pg::Point centred = sv.contentOffset();
    for (double d : {1.0, 2.0, 2.5})
    {
        sv.setContentOffset(pg::Point{centred.x + d, centred.y - d}, false);
        viewer->centerImageInScrollViewIfNecessary(sv);
        if (d <= 2)
            EXPECT_DOUBLE_EQ(sv.contentOffset().x, centred.x + d) << d;
        else
            EXPECT_DOUBLE_EQ(sv.contentOffset().x, centred.x) << d;
    }
}

TEST_F(ImageViewerTest, TapsMovesAndTheProgressAlert)
{
    open({picture("a.png", 300, 200), picture("b.png", 30, 20)});
    EXPECT_TRUE(viewer->touchesToggleFullScreenMode());
    // A tap outside the document (the toolbar) does not enter the mode.
    tapOn(*viewer->toolbar());
    EXPECT_FALSE(viewer->inFullScreenMode());
    tapOn(*viewer->scrollView());
    EXPECT_TRUE(viewer->inFullScreenMode());
    EXPECT_TRUE(pf::Application::shared().isStatusBarHidden());
    // In full-screen mode any tap brings the bars back.
    tapOn(*viewer->toolbar());
    EXPECT_FALSE(viewer->inFullScreenMode());
    // Any move enters it, wherever it is.
    pf::NotificationCenter::defaultCenter().post(kTouchesMovedNotification, viewer->toolbar());
    EXPECT_TRUE(viewer->inFullScreenMode());
    tapOn(*viewer->scrollView());
    EXPECT_FALSE(viewer->inFullScreenMode());
    // While the progress alert shows, a tap does nothing.
    ProgressAlertController::sharedProgressController().show();
    tapOn(*viewer->scrollView());
    EXPECT_FALSE(viewer->inFullScreenMode());
    ProgressAlertController::sharedProgressController().dismiss();
    // Setting the flag to its value registers nothing twice: one tap
    // toggles once.
    viewer->setTouchesToggleFullScreenMode(true);
    tapOn(*viewer->scrollView());
    EXPECT_TRUE(viewer->inFullScreenMode());
    viewer->setTouchesToggleFullScreenMode(false);
    tapOn(*viewer->scrollView());
    EXPECT_TRUE(viewer->inFullScreenMode());
    // Back asks the shell and never pops the document's item.
    ASSERT_TRUE(viewer->navigationBar()->topItem());
    EXPECT_FALSE(viewer->navigationBar()->popNavigationItemAnimated(false));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"close"});
    EXPECT_EQ(viewer->navigationBar()->topItem()->title(), u"a.png");
}

TEST_F(ImageViewerTest, SlideShowStopsAtTheLastPicture)
{
    open({picture("1.png", 40, 40), picture("2.png", 50, 50), picture("3.png", 60, 60)});
    EXPECT_TRUE(viewer->slideShowButton()->isEnabled());
    viewer->startStopSlideShow();
    EXPECT_TRUE(viewer->isSlideShow());
    EXPECT_TRUE(viewer->inFullScreenMode());
    // During the show Previous and Next are disabled.
    EXPECT_FALSE(viewer->prevButton()->isEnabled());
    EXPECT_FALSE(viewer->nextButton()->isEnabled());
    clock.advance(3.4);
    EXPECT_EQ(shell.current, 0u);
    clock.advance(0.2);
    EXPECT_EQ(shell.current, 1u);
    clock.advance(3.5);
    EXPECT_EQ(shell.current, 2u);
    EXPECT_TRUE(viewer->isSlideShow());
    clock.advance(3.5);
    // No later picture: the show stops and full-screen mode ends.
    EXPECT_FALSE(viewer->isSlideShow());
    EXPECT_FALSE(viewer->inFullScreenMode());
    EXPECT_TRUE(viewer->prevButton()->isEnabled());
    // At the last picture without a show, the show button is disabled.
    EXPECT_FALSE(viewer->slideShowButton()->isEnabled());
}

// A picture scaled down keeps its top at the top.
TEST_F(ImageViewerTest, ScaledDownPicturesStayUpright)
{
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(2000, 1000);
    c->setFillColor({0, 0, 1, 1});
    c->fillRect({0, 0, 2000, 500}); // the lower half: y points up here
    c->setFillColor({1, 0, 0, 1});
    c->fillRect({0, 500, 2000, 500});
    const std::string path = home.root + "/halves.png";
    ASSERT_TRUE(c->savePng(path));
    open({path});
    ASSERT_EQ(viewer->image()->size().w, 1024);
    EXPECT_EQ(viewer->image()->bitmap()->pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(viewer->image()->bitmap()->pixel(10, 500), 0xFF0000FFu);
}

// A quick Next while a large picture is scaled down: the scaled picture of
// the older reload is dropped, the newer picture stays.
TEST_F(ImageViewerTest, AnOvertakenScalingIsDropped)
{
    open({picture("small.png", 30, 20), picture("large.png", 3000, 100), picture("next.png", 40, 30)});
    viewer->navigateToNextImage(); // starts scaling large.png
    viewer->navigateToNextImage(); // next.png shown at once
    EXPECT_EQ(viewer->image()->size().w, 40);
    viewer->finishResampling();
    EXPECT_EQ(viewer->image()->size().w, 40);
    EXPECT_EQ(viewer->navigationBar()->topItem()->title(), u"next.png");
}

// The in-call status bar: a thinner bar is laid out before its change, a
// thicker one after it; only while the interface is and stays portrait.
TEST_F(ImageViewerTest, StatusBarChangesLayOutTheView)
{
    open({picture("a.png", 30, 20)});
    ASSERT_EQ(viewer->prevStatusBarRect().h, 20);
    EXPECT_EQ(viewer->futureInterfaceorientation(), 1);
    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    auto frameInfo = [](const pg::Rect& r) {
        pf::Value::Dictionary d;
        d[pf::ApplicationStatusBarFrameUserInfoKey] = pf::valueWithRect(r);
        return pf::Value(std::move(d));
    };
    // Growing (20 to 40): nothing before the change.
    centre.post(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr, frameInfo({0, 0, 320, 40}));
    EXPECT_EQ(viewer->view().frame().y, 0);
    // Shrinking (20 to 10): laid out before it, below the new bar.
    centre.post(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr, frameInfo({0, 0, 320, 10}));
    EXPECT_EQ(viewer->view().frame().y, 10);
    EXPECT_EQ(viewer->view().frame().h, 470);
    // The changed notice records the bar as it is now.
    centre.post(pf::ApplicationDidChangeStatusBarFrameNotification, nullptr, frameInfo({0, 0, 320, 20}));
    EXPECT_EQ(viewer->prevStatusBarRect().h, 20);
    // An announced landscape interface stops the layout; unknown values are
    // ignored.
    pf::Value::Dictionary o;
    o[pf::ApplicationStatusBarOrientationUserInfoKey] = pf::Value(int64_t(9));
    centre.post(pf::ApplicationWillChangeStatusBarOrientationNotification, nullptr, pf::Value(o));
    EXPECT_EQ(viewer->futureInterfaceorientation(), 1);
    o[pf::ApplicationStatusBarOrientationUserInfoKey] = pf::Value(int64_t(3));
    centre.post(pf::ApplicationWillChangeStatusBarOrientationNotification, nullptr, pf::Value(o));
    EXPECT_EQ(viewer->futureInterfaceorientation(), 3);
    centre.post(pf::ApplicationWillChangeStatusBarFrameNotification, nullptr, frameInfo({0, 0, 320, 5}));
    EXPECT_EQ(viewer->view().frame().y, 10);
}

} // namespace image_viewer_test
