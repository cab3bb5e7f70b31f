// The caret and selection markers: construction, placement in caret and
// selection mode, the markers' hit test and swap, visibility and its
// override, blinking and the flip.
#include "apps/wordprocessor/view/CursorLayers.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace wp_cursor_layers_test {

using ORX::SC_App::CursorProxy;

class RecordingView : public ORX::SC_App::CursorProxyView
{
public:
    double borderWidth() override { return 3; }
    void swapSelectedRange() override { ++swaps; }
    int swaps = 0;
};

void expectRect(const pg::Rect& expected, const pg::Rect& got)
{
    EXPECT_DOUBLE_EQ(expected.x, got.x);
    EXPECT_DOUBLE_EQ(expected.y, got.y);
    EXPECT_DOUBLE_EQ(expected.w, got.w);
    EXPECT_DOUBLE_EQ(expected.h, got.h);
}

class WpCursorLayers : public ::testing::Test
{
protected:
    pf::Ref<pf::Layer> parent = pf::Layer::create();
    RecordingView view;
    CursorProxy proxy{&view, *parent};
};

TEST_F(WpCursorLayers, MadeInCaretMode)
{
    ASSERT_EQ(3u, parent->sublayers().size());
    EXPECT_EQ(proxy.caretLayer(), parent->sublayers()[0]);
    EXPECT_EQ(proxy.cursorMarkerLayer(), parent->sublayers()[2]);
    expectRect(pg::Rect{0, 0, 2, 10}, proxy.GetCursorLayerRect());
    EXPECT_FALSE(proxy.caretLayer()->isHidden());
    EXPECT_FALSE(proxy.IsSelectionVisible());
    EXPECT_FALSE(CursorProxy::isIdentity(proxy.anchorMarkerLayer()->transform()));
    EXPECT_TRUE(proxy.caretLayer()->animationForKey("blinkAnimation"));
    proxy.DisableCursorBlinking();
    EXPECT_FALSE(proxy.caretLayer()->animationForKey("blinkAnimation"));
    EXPECT_EQ(26.0, proxy.GetMarkerSize());
    // The caret: 2 points wide, centred on x plus the border, its foot at y.
    proxy.DisplayCursor(40, 100, 18);
    expectRect(pg::Rect{42, 82, 2, 18}, proxy.GetCursorLayerRect());
    // The layout's interface gives the caret's top.
    proxy.Show(40, 82, 18);
    expectRect(pg::Rect{42, 82, 2, 18}, proxy.GetCursorLayerRect());
}

TEST_F(WpCursorLayers, MarkerPlacement)
{
    proxy.SetSelectionMode(true);
    EXPECT_TRUE(proxy.caretLayer()->isHidden());
    EXPECT_TRUE(proxy.IsSelectionVisible());
    struct Case
    {
        int x, y;
        unsigned height;
        pg::Point anchor, position;
    };
    const Case cases[] = {
        {50, 100, 20, {0.5, 1.0 - 10.0 / 46.0}, {53, 90}},
        {50, 100, 0, {0.5, 1.0}, {53, 100}},
        // The caret's middle above the top: the same place, the pivot at the
        // stem's end (the anchor marker is turned).
        {50, 5, 20, {0.5, 1.0}, {53, 5}},
    };
    for (const Case& c : cases)
    {
        proxy.DisplayCursor(c.x, c.y, c.height);
        const pf::Layer& marker = *proxy.cursorMarkerLayer();
        EXPECT_DOUBLE_EQ(c.anchor.x, marker.anchorPoint().x);
        EXPECT_DOUBLE_EQ(c.anchor.y, marker.anchorPoint().y);
        EXPECT_DOUBLE_EQ(c.position.x, marker.position().x);
        EXPECT_DOUBLE_EQ(c.position.y, marker.position().y);
        EXPECT_DOUBLE_EQ(26.0, marker.bounds().w);
        EXPECT_DOUBLE_EQ(c.height + 26.0, marker.bounds().h);
    }
    // An upright anchor marker puts the pivot at the knob's foot instead.
    proxy.anchorMarkerLayer()->setTransform(pg::Affine());
    proxy.DisplayCursor(50, 5, 20);
    EXPECT_DOUBLE_EQ(26.0 / 46.0, proxy.cursorMarkerLayer()->anchorPoint().y);
}

TEST_F(WpCursorLayers, MarkerHitsAndSwaps)
{
    // Outside selection mode nothing is hit, even on a marker's frame.
    const pg::Rect cursorFrame = proxy.GetSelCursorLayerRect();
    EXPECT_FALSE(proxy.PointIsOnMarkers(pg::Point{cursorFrame.x + 5, cursorFrame.y + 5}));
    proxy.SetSelectionMode(true);
    proxy.anchorMarkerLayer()->setPosition(pg::Point{100, 100});
    proxy.cursorMarkerLayer()->setPosition(pg::Point{140, 100});
    const pf::Ref<pf::Layer> anchor = proxy.anchorMarkerLayer(), cursor = proxy.cursorMarkerLayer();
    struct Case
    {
        pg::Point point;
        bool hit, swapped;
    };
    // Frames 26 wide: the anchor's 87..113, the cursor's 127..153, grown by
    // 20 each side; between them both hold the point.
    const Case cases[] = {
        {{120, 100}, true, false}, // equal distances: the cursor marker
        {{300, 100}, false, false},
        {{150, 100}, true, false},
        {{70, 100}, true, true}, // only the anchor's
    };
    for (const Case& c : cases)
    {
        const int swapsBefore = view.swaps;
        const pg::Point anchorAt = proxy.anchorMarkerLayer()->position();
        EXPECT_EQ(c.hit, proxy.PointIsOnMarkers(c.point)) << c.point.x;
        EXPECT_EQ(c.swapped ? swapsBefore + 1 : swapsBefore, view.swaps) << c.point.x;
        if (c.swapped)
        {
            EXPECT_EQ(anchor, proxy.cursorMarkerLayer());
            EXPECT_TRUE(proxy.MarkersSwapped());
            EXPECT_DOUBLE_EQ(anchorAt.x - c.point.x, proxy.GetMarkerCapturedOffset().x);
        }
    }
    // Selection mode anew puts the layers back without telling the view,
    // the anchor marker turned and the cursor marker upright.
    proxy.SetSelectionMode(false);
    const int swaps = view.swaps;
    proxy.SetSelectionMode(true);
    EXPECT_EQ(swaps, view.swaps);
    EXPECT_EQ(anchor, proxy.anchorMarkerLayer());
    EXPECT_EQ(cursor, proxy.cursorMarkerLayer());
    EXPECT_FALSE(proxy.MarkersSwapped());
    EXPECT_FALSE(CursorProxy::isIdentity(anchor->transform()));
    EXPECT_TRUE(CursorProxy::isIdentity(cursor->transform()));
}

TEST_F(WpCursorLayers, VisibilityAndFlip)
{
    proxy.OverrideCursorVisibility(false);
    proxy.SetCursorVisible(true);
    EXPECT_TRUE(proxy.caretLayer()->isHidden());
    proxy.OverrideCursorVisibility(true);
    EXPECT_FALSE(proxy.caretLayer()->isHidden());

    proxy.SetSelectionMode(true);
    proxy.SetSelectionMarkerVisible(false);
    EXPECT_TRUE(proxy.IsSelectionVisible());
    proxy.SetMarkersVisible(false);
    EXPECT_FALSE(proxy.IsSelectionVisible());

    const bool anchorTurned = !CursorProxy::isIdentity(proxy.anchorMarkerLayer()->transform());
    proxy.FlipSelectionMarkers(true);
    EXPECT_EQ(anchorTurned, CursorProxy::isIdentity(proxy.anchorMarkerLayer()->transform()));
    EXPECT_EQ(anchorTurned, !CursorProxy::isIdentity(proxy.cursorMarkerLayer()->transform()));
    EXPECT_TRUE(proxy.anchorMarkerLayer()->animationForKey("flipAnchorAnimation"));
    EXPECT_TRUE(proxy.cursorMarkerLayer()->animationForKey("flipCursorAnimation"));
    proxy.FlipSelectionMarkers(false);
    EXPECT_EQ(anchorTurned, !CursorProxy::isIdentity(proxy.anchorMarkerLayer()->transform()));
    EXPECT_TRUE(CursorProxy::isIdentity(proxy.cursorMarkerLayer()->transform()));
}

TEST_F(WpCursorLayers, DelegatesDraw)
{
    // The caret fills its layer with black; the marker's knob is blue inside
    // a white rim, its stem blue below the knob.
    std::unique_ptr<pg::Context> caret = pg::Context::createBitmap(2, 10);
    ASSERT_TRUE(caret);
    ASSERT_TRUE(proxy.caretLayer()->delegate()->drawLayer(*proxy.caretLayer(), *caret));
    EXPECT_EQ(0xFF000000u, caret->pixel(1, 5));
    proxy.SetSelectionMode(true);
    proxy.DisplayCursor(50, 100, 20);
    pf::Layer& marker = *proxy.cursorMarkerLayer();
    std::unique_ptr<pg::Context> knob = pg::Context::createBitmap(26, 46);
    ASSERT_TRUE(knob);
    ASSERT_TRUE(marker.delegate()->drawLayer(marker, *knob));
    // A bare bitmap context's y axis points up: the layer's top row is the
    // bitmap's bottom row here.
    const uint32_t centre = knob->pixel(13, 46 - 13), stem = knob->pixel(12, 46 - 40);
    EXPECT_GT(centre & 0xFF, (centre >> 16) & 0xFF) << std::hex << centre;
    EXPECT_GT(stem & 0xFF, (stem >> 16) & 0xFF) << std::hex << stem;
    pf::Ref<pf::Animation> action;
    EXPECT_TRUE(marker.delegate()->actionForLayer(marker, "position", action));
    EXPECT_FALSE(action);
}

TEST(WpCursorLayersLife, LayersLeaveWithTheProxy)
{
    pf::Ref<pf::Layer> host = pf::Layer::create();
    RecordingView view;
    std::unique_ptr<CursorProxy> proxy(new CursorProxy(&view, *host));
    EXPECT_EQ(3u, host->sublayers().size());
    proxy.reset();
    EXPECT_EQ(0u, host->sublayers().size());
}

} // namespace wp_cursor_layers_test
