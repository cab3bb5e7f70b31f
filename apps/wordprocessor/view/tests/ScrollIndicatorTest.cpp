// The scroll indicators: placed from the view's fractions while hidden,
// shown at half opacity, hidden again, and their capsules drawn.
#include "apps/wordprocessor/view/ScrollIndicator.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfView.h"

#include <gtest/gtest.h>

#include <memory>

namespace wp_scroll_indicator_test {

using namespace ORX::SC_App;

// Drives a vertical and a horizontal indicator from a source whose fractions are set by hand, so
// the expected frames can be worked out exactly. The indicators take a start and a length from it
// as shares of the parent's side. The steps share one parent and build on the state left by the
// one before: placing, showing and hiding, moving, then drawing.
class Fractions : public ScrollIndicatorSource
{
public:
    void updateScrollIndicator(float& position, float& length) override
    {
        position = vertical[0];
        length = vertical[1];
    }
    void updateHorisontalScrollIndicator(float& position, float& length) override
    {
        position = horizontal[0];
        length = horizontal[1];
    }
    float vertical[2] = {0.25f, 0.5f};
    float horizontal[2] = {0.5f, 0.25f};
};

TEST(WpScrollIndicator, PlacedShownAndHidden)
{
    pf::Ref<pf::View> parent = pf::View::create(pg::Rect{0, 0, 320, 400});
    Fractions fractions;
    ScrollIndicator vertical(*parent, fractions);
    HorisontalScrollIndicator horizontal(*parent, fractions);
    EXPECT_TRUE(vertical.isHidden());
    EXPECT_EQ(0.0, vertical.indicatorLayer()->opacity());
    // Vertical: y = 0.25 * 400 = 100, height = 0.5 * 400 = 200, and x = 320 - 5 - 2 = 313, two
    // points in from the edge. Horizontal: x = 0.5 * 320 = 160, width = 0.25 * 320 = 80.
    const pg::Rect v = vertical.indicatorLayer()->frame(), h = horizontal.indicatorLayer()->frame();
    EXPECT_EQ(313.0, v.x);
    EXPECT_EQ(100.0, v.y);
    EXPECT_EQ(5.0, v.w);
    EXPECT_EQ(200.0, v.h);
    EXPECT_EQ(160.0, h.x);
    EXPECT_EQ(393.0, h.y);
    EXPECT_EQ(80.0, h.w);
    EXPECT_EQ(5.0, h.h);
    vertical.show();
    // A repeated show must neither add to the opacity nor toggle it.
    vertical.show();
    EXPECT_EQ(0.5, vertical.indicatorLayer()->opacity());
    EXPECT_FALSE(vertical.isHidden());
    vertical.hide();
    EXPECT_TRUE(vertical.isHidden());
    vertical.show();
    EXPECT_FALSE(vertical.isHidden());
    // The source is asked again on update, even while shown: 0.5 * 400 = 200.
    fractions.vertical[0] = 0.5f;
    vertical.update();
    EXPECT_EQ(200.0, vertical.indicatorLayer()->frame().y);
    pf::Ref<pf::Animation> action;
    // True with an empty action: the question is answered, but no animation is supplied.
    EXPECT_TRUE(vertical.actionForLayer(*vertical.indicatorLayer(), "opacity", action));
    EXPECT_FALSE(action);

    // The capsules: black inside, clear past the rounded ends; the first
    // point row stays clear. A bare bitmap's y axis points up.
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(5, 200);
    ASSERT_TRUE(vertical.drawLayer(*vertical.indicatorLayer(), *c));
    EXPECT_EQ(0xFF000000u, c->pixel(2, 100));
    EXPECT_EQ(0u, c->pixel(2, 199));
    std::unique_ptr<pg::Context> d = pg::Context::createBitmap(80, 5);
    ASSERT_TRUE(horizontal.drawLayer(*horizontal.indicatorLayer(), *d));
    EXPECT_EQ(0xFF000000u, d->pixel(40, 2));
    EXPECT_EQ(0u, d->pixel(0, 2));

    // One layer per indicator; showing, moving and drawing added none.
    EXPECT_EQ(2u, parent->layer().sublayers().size());
}

} // namespace wp_scroll_indicator_test
