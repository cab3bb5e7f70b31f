// The point view's zoom on the tablet's presentation screen: the limits and
// the fitted band, the pinch's soft limits, the cool-down after a pinch, the
// notifications at its start and end, the bubble's texts and size, and a
// zoom change applied at once without animation.
#include "apps/presentation/gui/point/ZoomStatusBubble.h"
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace prezmo_screen_test {

class PointViewZoom : public PrezmoScreen
{
protected:
    void openShapes()
    {
        open(kShapes);
        ASSERT_TRUE(screen->documentLoaded());
        point = screen->pointViewOutlet();
        ASSERT_TRUE(point);
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            ChangeScaleFactorNotification, nullptr, [this](const pf::Notification&) { ++scaleChanges; }));
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            ChangeUserInteractionStateNotification, nullptr, [this](const pf::Notification&) { ++interactions; }));
    }
    void TearDown() override
    {
        for (auto& t : tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(t);
        PrezmoScreen::TearDown();
    }
    // Two fingers at 384 +- span/2 on the slide, in window points.
    void fingersDown(double span)
    {
        pf::Driver::touchDown(0, pg::Point{384 - span / 2, 500});
        pf::Driver::touchDown(1, pg::Point{384 + span / 2, 500});
        settle();
        m_span = span;
    }
    // Spreads them to span in steps of at most 5 points per finger, one
    // finger at a time (the scroll view's pan then never begins).
    void spreadTo(double span)
    {
        while (std::fabs(span - m_span) > 1e-9)
        {
            const double next = m_span + std::max(-10.0, std::min(10.0, span - m_span));
            pf::Driver::touchMove(0, pg::Point{384 - next / 2, 500});
            pf::Driver::touchMove(1, pg::Point{384 + next / 2, 500});
            m_span = next;
        }
        settle();
    }
    void fingersUp()
    {
        pf::Driver::touchUp(0, pg::Point{384 - m_span / 2, 500});
        pf::Driver::touchUp(1, pg::Point{384 + m_span / 2, 500});
        settle();
    }
    double shownScale() const { return point->slideView()->transform().a; }

    PointView* point = nullptr;
    int scaleChanges = 0;
    int interactions = 0;
    std::vector<pf::NotificationCenter::TokenRef> tokens;
    double m_span = 0;
};

TEST_F(PointViewZoom, TheLimitedMultiplierClampsAndSnapsToTheFittedSize)
{
    openShapes();
    struct Case
    {
        float zoom, multiplier;
        bool fit;
        float result;
    } cases[] = {
        {1.0f, 0.3f, true, 0.5f},   {1.0f, 3.0f, true, 2.0f},  {1.0f, 0.8f, true, 1.0f},
        {1.0f, 1.2f, true, 1.0f},   {1.0f, 0.79f, true, 0.79f}, {1.0f, 1.21f, true, 1.21f},
        {1.0f, 1.1f, false, 1.1f},  {0.5f, 2.0f, true, 1.0f},   {2.0f, 0.45f, true, 1.0f},
        {2.0f, 1.5f, true, 2.0f},
    };
    point->setAnimationEnabled(false);
    for (const Case& k : cases)
    {
        point->setZoom(k.zoom);
        settle();
        ASSERT_FLOAT_EQ(point->getZoom(), k.zoom);
        EXPECT_NEAR(point->getZoom() * point->getLimitedZoomMultiplier(k.multiplier, k.fit), k.result, 1e-5)
            << k.zoom << " x " << k.multiplier << (k.fit ? " fit" : "");
    }
}

TEST_F(PointViewZoom, APinchScalesThePictureThenRedrawsAtTheNewZoomAndPostsItsEnd)
{
    openShapes();
    const pg::Rect before = point->slideArea();
    fingersDown(100);
    spreadTo(150);
    EXPECT_TRUE(point->zoomingStarted());
    EXPECT_TRUE(screen->isUserInteractionInProgress());
    EXPECT_EQ(interactions, 1);
    EXPECT_EQ(scaleChanges, 0);
    // Only the picture is scaled while the fingers move.
    EXPECT_NEAR(shownScale(), 1.5, 1e-9);
    EXPECT_FLOAT_EQ(point->getZoom(), 1.0f);
    ASSERT_TRUE(point->zoomBubble());
    EXPECT_FALSE(point->zoomBubble()->isHidden());
    EXPECT_EQ(point->zoomBubble()->messageString(), u"150%");
    fingersUp();
    EXPECT_FALSE(point->zoomingStarted());
    EXPECT_EQ(interactions, 2);
    EXPECT_EQ(scaleChanges, 1);
    EXPECT_FLOAT_EQ(point->getZoom(), 1.5f);
    EXPECT_TRUE(point->zoomDelayRunning());
    clock.advance(1);
    settle();
    EXPECT_FALSE(point->zoomDelayRunning());
    EXPECT_FALSE(point->isSlideViewTransforming());
    EXPECT_TRUE(point->zoomBubble()->isHidden());
    const pg::Rect after = point->slideArea();
    EXPECT_NEAR(after.w, before.w * 1.5, 3.0);
    EXPECT_EQ(point->slideView()->slideShadowSize().w, 1.5);
    EXPECT_EQ(point->slideView()->slideShadowSize().h, 3.0);
    EXPECT_TRUE(point->zoomingWasOccured());
}

TEST_F(PointViewZoom, PastALimitThePinchSlowsWithinAQuarterAndEndsAtTheLimit)
{
    openShapes();
    // Upper: 2.0 at a span of 200; the soft band ends at 2.25.
    fingersDown(100);
    spreadTo(200);
    EXPECT_NEAR(shownScale(), 2.0, 1e-6);
    spreadTo(210);
    const double slowed = shownScale();
    EXPECT_GT(slowed, 2.0);
    EXPECT_LT(slowed, 2.1);
    spreadTo(300);
    EXPECT_LE(shownScale(), 2.25);
    EXPECT_EQ(point->zoomBubble()->messageString(), u"200%");
    fingersUp();
    EXPECT_FLOAT_EQ(point->getZoom(), 2.0f);
    clock.advance(1);
    settle();

    // Lower: from 2, a span shrinking to a fifth is 0.4; the zoom ends at
    // 0.5, shown no smaller than 0.25.
    fingersDown(300);
    spreadTo(60);
    EXPECT_GE(shownScale() * 2.0, 0.25 - 1e-6);
    EXPECT_EQ(point->zoomBubble()->messageString(), u"50%");
    fingersUp();
    EXPECT_FLOAT_EQ(point->getZoom(), 0.5f);
}

TEST_F(PointViewZoom, APinchEndingInTheBandSnapsToFitAndOneDuringTheCoolDownIsIgnored)
{
    openShapes();
    fingersDown(100);
    spreadTo(110);
    EXPECT_EQ(point->zoomBubble()->messageString(), u"Fit");
    fingersUp();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.0f);
    // Within 0.3 s of the end: the whole pinch is ignored.
    clock.advance(0.1);
    settle();
    fingersDown(100);
    spreadTo(180);
    EXPECT_FALSE(point->zoomingStarted());
    fingersUp();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.0f);
    EXPECT_EQ(scaleChanges, 1);
    // After it, a pinch is taken again.
    clock.advance(0.3);
    settle();
    fingersDown(100);
    spreadTo(160);
    fingersUp();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.6f);
}

TEST_F(PointViewZoom, SetZoomAnimatesUnlessAnimationIsOffOrTheStateIsRestored)
{
    openShapes();
    point->setZoom(1.5f);
    settle();
    // Animated: the picture scaled until the animation ends.
    EXPECT_TRUE(point->isSlideViewTransforming());
    clock.advance(1);
    settle();
    EXPECT_FALSE(point->isSlideViewTransforming());
    const pg::Rect zoomed = point->slideArea();
    point->setAnimationEnabled(false);
    point->setZoom(1.0f);
    EXPECT_FALSE(point->isSlideViewTransforming());
    settle();
    EXPECT_LT(point->slideArea().w, zoomed.w);
    point->setAnimationEnabled(true);
    point->setInRestoringState(true);
    point->setZoom(1.5f);
    EXPECT_FALSE(point->isSlideViewTransforming());
    point->setInRestoringState(false);
    settle();
    EXPECT_FLOAT_EQ(float(point->slideArea().w), float(zoomed.w));
}

TEST_F(PointViewZoom, ZoomToTheSelectedShapeAndBackToTheSavedZoom)
{
    openShapes();
    // Nothing without a selected shape.
    point->zoomToSelectedShape();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.0f);
    // The blue square, a quarter of the slide's width: zoomed in as far as
    // the limit allows, drawn anew at that zoom.
    point->saveEditModeState();
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(3, true));
    settle();
    point->zoomToSelectedShape();
    settle();
    EXPECT_FLOAT_EQ(point->getZoom(), 2.0f);
    EXPECT_FALSE(point->isSlideViewTransforming());
    // At 1.5 the title is wider than the view: the zoom stays.
    point->setAnimationEnabled(false);
    point->setZoom(1.5f);
    ASSERT_TRUE(screen->controller()->SelectObjectByShapeInd(0, true));
    settle();
    point->zoomToSelectedShape();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.5f);
    // Back to the zoom saved when editing began, unless a pinch ended since.
    point->restoreEditModeStateIfNeeded();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.0f);
    point->setAnimationEnabled(true);
    fingersDown(100);
    spreadTo(150);
    fingersUp();
    clock.advance(1);
    settle();
    ASSERT_TRUE(point->zoomingWasOccured());
    point->restoreEditModeStateIfNeeded();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.5f);
    point->zoomToSelectedShape();
    EXPECT_FLOAT_EQ(point->getZoom(), 1.5f);
}

TEST(ZoomStatusBubble, StartsWithFitAndGrowsAroundItsCentre)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::Ref<ZoomStatusBubble> bubble = pf::make<ZoomStatusBubble>();
    EXPECT_EQ(bubble->messageString(), u"Fit");
    bubble->setCenter(pg::Point{100, 50});
    bubble->setMessageString(u"150%");
    const pf::Size text = pf::TextDrawing::measure(u"150%", pf::Font::boldSystemFontOfSize(16), 1e9,
                                                   pf::LineBreakMode::WordWrap);
    EXPECT_DOUBLE_EQ(bubble->frame().w, text.w + 20);
    EXPECT_DOUBLE_EQ(bubble->frame().h, text.h + 20);
    EXPECT_DOUBLE_EQ(bubble->center().x, 100);
    EXPECT_DOUBLE_EQ(bubble->center().y, 50);
}

} // namespace prezmo_screen_test
