// The insert screen on the phone's 320-point screen under a recording
// opener, on the virtual clock: the shapes page's picture against its
// reference, the thumbnails tinted with the opener's colour (the text box
// in its own colours, white without a colour), a tap handing the shape and
// colour to the opener and inserting nothing, "Cancel" closing the screen
// with one notice, the pages switched in place with the segmented control
// as their title, and the images page from the opener's picker (the
// segment disabled without one).
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/insert/CommonShapeInfo.h"
#include "apps/presentation/gui/insert/CommonShapeView.h"
#include "apps/presentation/gui/insert/CommonShapesController.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"
#include "apps/presentation/gui/insert/InsertObjectController.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace insert_screen_test {

// Records what the screen hands over instead of acting on it. Its fields also steer what responds
// answers, so a test can take away an optional method without another class.
struct Opener : InsertObjectProtocol, pf::Object
{
    std::optional<pf::Color> colour;
    // False makes responds refuse the colour, which leads to white. That differs from an empty
    // colour, which is an answer and leads to black.
    bool givesColour = true;
    pf::Ref<pf::Object> picker;
    // The shape type and colour of each tap, in the order of the taps.
    std::vector<std::pair<int, std::optional<pf::Color>>> inserted;
    int closed = 0;
    bool responds(const char* selector) const override
    {
        if (std::strcmp(selector, "insertShapeFillColor") == 0)
            return givesColour;
        // Without a picker the method counts as missing, so the screen is built with no images
        // page.
        if (std::strcmp(selector, "imagePicker") == 0)
            return picker != nullptr;
        return std::strcmp(selector, "insertShape:withColor:") == 0 ||
               std::strcmp(selector, "insertObjectScreenWillClose") == 0;
    }
    pf::Ref<pf::Object> imagePicker() override { return picker; }
    std::optional<pf::Color> insertShapeFillColor() override { return colour; }
    void insertShapeWithColor(const std::shared_ptr<const CommonShapePickerInfo>& info,
                              const std::optional<pf::Color>& c) override
    {
        inserted.emplace_back(info->shapeType, c);
        EXPECT_EQ(info->textShape, info->shapeType == 202);
    }
    void insertObjectScreenWillClose() override { ++closed; }
};

// Gives each test a fresh window, host and opener, but leaves present to the test: the screen
// reads the colour and the picker while it is being built and loaded, so the opener must be set up
// before that.
class InsertScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fonts come from the test's own configuration, so that text in the snapshot does not
        // depend on the fonts of the machine.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // Animations move only when a test advances this clock, so no test waits in real time.
        clock.install();
        // At scale 1 a point is a pixel, which lets the tests add image offsets to view
        // coordinates.
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        // Must come before any thumbnail is made: without the bundle createWithShapeInfo loads no
        // images.
        ASSERT_TRUE(
            ZVLoadPrezmoViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/presentation/resources/PrezmoViewerRes"));
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        host = pf::make<pf::ViewController>();
        pf::ViewController::setRootViewController(*window, host);
        opener = pf::make<Opener>();
        opener->colour = pf::Color{0.8, 0.2, 0.1, 1};
    }
    void TearDown() override
    {
        // The screen goes before the window that shows it; the run loop is then drained while the
        // virtual clock is still installed.
        insert.reset();
        pf::ViewController::setRootViewController(*window, nullptr);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Application::shared().reset();
        // The clock is a member and dies with the fixture, so it must not stay installed after
        // this.
        pf::Clock::install(nullptr);
    }
    void present()
    {
        // The screen holds the opener only weakly; the fixture's reference keeps it alive. A
        // second call replaces the earlier screen.
        insert = InsertObjectController::createWithDelegate(pf::Weak<InsertObjectProtocol>(opener));
        ASSERT_TRUE(host->presentModalViewController(insert->navController(), true));
        // Runs the opening slide to its end, so snapshots and taps meet the thumbnails in their
        // final places.
        pf::Driver::advance(pf::ViewController::kModalDuration);
        pf::Driver::runUntilIdle();
    }
    // In the order of commonShapes, so index 0 is the text box and index 12 the rectangle.
    std::vector<CommonShapeView*> thumbnails() const
    {
        std::vector<CommonShapeView*> out;
        for (const pf::Ref<pf::View>& v : insert->shapesController()->mainView()->subviews())
            out.push_back(dynamic_cast<CommonShapeView*>(v.get()));
        return out;
    }
    // In window coordinates, which match the screen's because the window starts at 0, 0.
    static pg::Point centreOf(pf::View& v)
    {
        const pg::Rect r = v.convertRectToView(v.bounds(), nullptr);
        return pg::Point{r.x + r.w / 2, r.y + r.h / 2};
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::ViewController> host;
    pf::Ref<Opener> opener;
    pf::Ref<InsertObjectController> insert;
};

// Where a thumbnail's picture is solid and its outline absent: there the
// screen shows the fill (or, for the text box, the picture's own colour).
struct Probe
{
    // -1 means that no suitable point was found; check it before reading a pixel.
    int x = -1, y = -1;
    uint32_t picture = 0;
};

// Tries each pixel whose 5 by 5 neighbourhood is fully opaque in the picture and fully clear in
// the outline, and keeps the one nearest the middle. The neighbourhood keeps the point away from
// soft edges, where colours blend. The outline is read at the same positions, so it must be at
// least as large as the picture.
Probe solidPointOf(const CommonShapeView& thumbnail)
{
    Probe p;
    const pg::Image* mask = thumbnail.shapeImage()->bitmap().get();
    const pg::Image* border = thumbnail.shapeBorderImage()->bitmap().get();
    // Nearest to the middle first.
    int best = 1 << 30;
    // Starting and stopping 2 pixels inside the edges keeps every neighbour within the image: for
    // a side of 75, x and y run from 2 to 72.
    for (int y = 2; y < mask->height() - 2; ++y)
        for (int x = 2; x < mask->width() - 2; ++x)
        {
            bool solid = true;
            for (int dy = -2; dy <= 2 && solid; ++dy)
                for (int dx = -2; dx <= 2 && solid; ++dx)
                    solid = (mask->pixel(x + dx, y + dy) >> 24) == 0xFF && (border->pixel(x + dx, y + dy) >> 24) == 0;
            // The squared distance orders points as the true one would and stays in whole numbers:
            // in a 75 by 75 image the middle is 37, 37, and the point 35, 37 scores 4.
            const int d = (x - mask->width() / 2) * (x - mask->width() / 2) + (y - mask->height() / 2) * (y - mask->height() / 2);
            // On a tie the point found first stays, so the result is the same on each run.
            if (solid && d < best)
            {
                best = d;
                p.x = x;
                p.y = y;
                p.picture = mask->pixel(x, y);
            }
        }
    return p;
}

// Checks the page twice: as a whole against the stored picture, then thumbnail by thumbnail at one
// solid point, which shows which shape has the wrong colour.
TEST_F(InsertScreen, ShapesPageMatchesItsReferenceWithThumbnailsInTheFillColour)
{
    present();
    const std::vector<CommonShapeView*> shown = thumbnails();
    ASSERT_EQ(shown.size(), 19u);
    EXPECT_EQ(insert->shapesController()->mainScrollView()->contentSize().h, 399);

    const std::string reference = ZV_SOURCE_DIR "/apps/presentation/gui/insert/tests/data/snapshots/insert-shapes.png";
    // With the variable set to 1 the current picture becomes the reference, so the comparison
    // below is then made against what was just saved.
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef shot = pf::Driver::snapshot(1);
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    const bool same = pf::test::withinLimits(pf::test::compareImages(*shot, *want, 40), pf::test::CompareLimits());
    if (!same)
    {
        // The picture got, for the developer to compare.
        const std::string got = std::string(ZV_BINARY_DIR) + "/apps/insert-shapes-actual.png";
        // The failure is recorded without ending the test, so the checks of the single thumbnails
        // still run.
        pf::Driver::savePng(got, 1);
        ADD_FAILURE() << "the shapes page differs from " << reference << "; got " << got;
    }

    // The fill colour at 0.8, 0.2, 0.1 times 255, opaque.
    const uint32_t fill = 0xFF000000u | (204u << 16) | (51u << 8) | 25u;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        ASSERT_TRUE(shown[i]->shapeImage() && shown[i]->shapeBorderImage()) << i;
        EXPECT_EQ(shown[i]->frame().w, 75) << i;
        const Probe p = solidPointOf(*shown[i]);
        // Without a point the offsets would be -1 and the pixel read would lie outside the
        // thumbnail.
        ASSERT_GE(p.x, 0) << i;
        const pg::Rect f = shown[i]->convertRectToView(shown[i]->bounds(), nullptr);
        // The picture is drawn upright from the view's top left corner, so its pixel offsets can
        // be added directly to the view's place on the screen.
        const uint32_t got = shot->pixel(int(f.x) + p.x, int(f.y) + p.y);
        // The text box is drawn as an image, not used as a mask, so its expected value comes from
        // the picture.
        if (i == 0)
        {
            // The text box's own grey, untinted.
            EXPECT_EQ(got, p.picture) << std::hex << got;
            // Rules out a picture whose own colour equals the fill, in which case the check above
            // would prove nothing.
            EXPECT_NE(got, fill);
        }
        else
        {
            // 0.8 and 0.2 times 255 are 204 and 51, but 0.1 gives 25.5, which may become 25 or 26;
            // a tolerance of 1 accepts either.
            EXPECT_NEAR(int((got >> 16) & 0xFF), 204, 1) << i << " " << std::hex << got;
            EXPECT_NEAR(int((got >> 8) & 0xFF), 51, 1) << i;
            EXPECT_NEAR(int(got & 0xFF), 25, 1) << i;
        }
        // The thumbnail's corner keeps the white background.
        EXPECT_EQ(shot->pixel(int(f.x) + 1, int(f.y) + 1), 0xFFFFFFFFu) << i;
    }
}

TEST_F(InsertScreen, WithoutAColourTheThumbnailsAreWhiteAndWithoutImagesNothingIsDrawn)
{
    // The opener still holds its red colour, so white also shows that the colour is not read when
    // responds refuses it.
    opener->givesColour = false;
    present();
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const std::vector<CommonShapeView*> shown = thumbnails();
    // Starts at 1 because the text box ignores the fill colour.
    for (size_t i = 1; i < shown.size(); ++i)
    {
        const Probe p = solidPointOf(*shown[i]);
        const pg::Rect f = shown[i]->convertRectToView(shown[i]->bounds(), nullptr);
        EXPECT_EQ(shot->pixel(int(f.x) + p.x, int(f.y) + p.y), 0xFFFFFFFFu) << i;
    }
    // A shape whose artwork is missing shows its white background only.
    auto missing = CommonShapeView::createWithShapeInfo(std::make_shared<CommonShapePickerInfo>("NO_SUCH_SHAPE", 1));
    EXPECT_FALSE(missing->shapeImage());
    missing->setFrame(pg::Rect{0, 0, 75, 75});
    // Blue, so that a fill drawn by mistake would stand out against the white.
    missing->setShapeColor(pf::Color{0, 0, 1, 1});
    window->addSubview(missing);
    shot = pf::Driver::snapshot(1);
    // A sample of every seventh pixel, 0 to 70 in both directions: 121 points.
    for (int y = 0; y < 75; y += 7)
        for (int x = 0; x < 75; x += 7)
            EXPECT_EQ(shot->pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    missing->removeFromSuperview();
}

// Follows a tap from the thumbnail through the grid to the opener, then closes the screen by its
// button and again by code.
TEST_F(InsertScreen, ATapHandsTheShapeAndColourToTheOpenerAndCancelClosesOnce)
{
    present();
    const std::vector<CommonShapeView*> shown = thumbnails();
    pf::Driver::tap(centreOf(*shown[0]));
    pf::Driver::tap(centreOf(*shown[12]));
    ASSERT_EQ(opener->inserted.size(), 2u);
    EXPECT_EQ(opener->inserted[0].first, 202);
    EXPECT_EQ(opener->inserted[1].first, 1);
    // Ends the test here if there is no colour, since the next line reads the optional's value.
    ASSERT_TRUE(opener->inserted[1].second);
    EXPECT_EQ(*opener->inserted[1].second, *opener->colour);
    // The insert screen inserts nothing and stays open until told.
    EXPECT_EQ(host->modalViewController(), insert->navController().get());
    // Taps on shapes must not count as closing.
    EXPECT_EQ(opener->closed, 0);

    pf::NavigationBar& bar = insert->navController()->navigationBar();
    ASSERT_TRUE(bar.rightView());
    pf::Driver::tap(centreOf(*bar.rightView()));
    // The closing slide has to finish before the host stops reporting a modal screen.
    pf::Driver::advance(pf::ViewController::kModalDuration);
    pf::Driver::runUntilIdle();
    EXPECT_EQ(opener->closed, 1);
    EXPECT_EQ(host->modalViewController(), nullptr);
    // Both calls reach a screen that is already dismissed and must return early, leaving the count
    // at 1.
    insert->dismiss();
    insert->onActionCancel();
    EXPECT_EQ(opener->closed, 1);
}

TEST_F(InsertScreen, PagesSwitchInPlaceAndTheImagesPageNeedsAPicker)
{
    // Without a picker: no images page, its segment disabled, choosing it
    // keeps the shapes page.
    present();
    EXPECT_EQ(insert->imagesController(), nullptr);
    EXPECT_FALSE(insert->pageSelectControl().isEnabledForSegmentAtIndex(1));
    // Setting the index by code selects the segment although it is disabled, and the call below
    // then finds no page to show.
    insert->pageSelectControl().setSelectedSegmentIndex(1);
    insert->selectedPageChanged();
    EXPECT_EQ(insert->navController()->topViewController(), insert->shapesController());
    // The first screen is closed and its slide finished before the host is asked to present
    // another.
    insert->dismiss();
    pf::Driver::advance(pf::ViewController::kModalDuration);
    pf::Driver::runUntilIdle();

    // The opener is asked for its picker once per screen, while it is created, so this takes
    // effect only with the new screen below.
    opener->picker = ImagePicker::initWithDataSource(nullptr);
    present();
    ASSERT_TRUE(insert->imagesController());
    pf::SegmentedControl& pages = insert->pageSelectControl();
    EXPECT_TRUE(pages.isEnabledForSegmentAtIndex(1));
    // Starts with 1 because the shapes page is already showing, so each tap changes the selection.
    // Going there, back and there again shows that both pages can be reused.
    for (int segment : {1, 0, 1})
    {
        // segmentFrames are in the control's own coordinates, so they are converted before the
        // tap.
        const pg::Rect r = pages.convertRectToView(pages.segmentFrames()[size_t(segment)], nullptr);
        pf::Driver::tap(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
        // In place: one page, no slide running.
        pf::ViewController* page =
            segment == 0 ? static_cast<pf::ViewController*>(insert->shapesController()) : insert->imagesController();
        ASSERT_EQ(insert->navController()->viewControllers().size(), 1u);
        EXPECT_EQ(insert->navController()->topViewController(), page);
        EXPECT_FALSE(insert->navController()->isInTransition());
        // The same control and Cancel button must be on whichever page is showing, not copies made
        // per page.
        EXPECT_EQ(page->navigationItem().titleView().get(), &pages);
        EXPECT_EQ(page->navigationItem().rightBarButtonItem().get(), &insert->cancelBarItem());
    }
}

} // namespace insert_screen_test
