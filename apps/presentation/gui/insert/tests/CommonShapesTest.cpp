// The insert screen's shape list and grid: the 19 shapes in their order
// with their types, the text box the only text shape, image names from the
// base name, and the grid's thumbnails and content size at 320 points.
#include "apps/presentation/gui/insert/CommonShapeInfo.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"

#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfObject.h"

#include <gtest/gtest.h>

#include <vector>

// The types are written out again here, so reordering the table or changing a number in it fails
// the test.
TEST(CommonShapes, TheNineteenShapesInGridOrder)
{
    const auto shapes = CommonShapePickerInfo::commonShapes();
    const std::vector<int> types{202, 4, 23, 3, 9, 5, 66, 69, 94, 7, 56, 76, 1, 6, 2, 12, 8, 63, 61};
    // Stops the test on a mismatch, as the loop and the index 18 below would otherwise read past
    // the end.
    ASSERT_EQ(shapes.size(), types.size());
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        EXPECT_EQ(shapes[i]->shapeType, types[i]) << i;
        EXPECT_EQ(shapes[i]->textShape, i == 0) << i;
    }
    EXPECT_EQ(shapes[0]->thumbFileName(), "ESH_SPT_TEXT_BOX_iPhone.png");
    EXPECT_EQ(shapes[18]->thumbBorderFileName(), "ESH_SPT_WEDGE_RECT_CALLOUT_iPhone_Border.png");
    EXPECT_EQ(shapes[3]->bigBorderFileName(), "ESH_SPT_ELLIPSE_iPhone_BIG_Border.png");
}

TEST(CommonShapes, GridAt320PointsHasThumbnailsOfTheShapeSize)
{
    // (320 - 8 - 12) / 4 = 75 exactly, so nothing is lost to truncation at this width.
    EXPECT_EQ(CommonShapesMainView::thumbnailSide(320), CommonShapePickerInfo::shapeSize());
    const pf::Size content = CommonShapesMainView::calcContentSizeForWidth(320, 19);
    EXPECT_EQ(content.w, 320);
    // Two margins of 4, five rows of 75 and four gaps of 4: 399.
    EXPECT_EQ(content.h, 8 + 5 * 75 + 16);

    auto scroll = pf::make<pf::ScrollView>();
    scroll->setFrame(pg::Rect{0, 0, 320, 480});
    auto grid = pf::make<CommonShapesMainView>(pg::Rect{0, 0, 320, 0});
    scroll->addSubview(grid);
    // Plain views are enough, because the layout only counts its subviews and sets their frames.
    for (int i = 0; i < 19; ++i)
        grid->addSubview(pf::make<pf::View>());
    // Called directly, so the test needs no window or run loop.
    grid->layoutSubviews();
    EXPECT_EQ(scroll->contentSize().h, 399);
    const pg::Rect first = grid->subviews()[0]->frame();
    const pg::Rect fifth = grid->subviews()[4]->frame();
    const pg::Rect last = grid->subviews()[18]->frame();
    EXPECT_EQ(first.x, 4);
    EXPECT_EQ(first.y, 4);
    EXPECT_EQ(first.w, 75);
    EXPECT_EQ(fifth.x, 4);
    // The fifth thumbnail starts the second row: 4 + 75 + 4 = 83.
    EXPECT_EQ(fifth.y, 83);
    // Index 18 is column 2 of row 4, and each step is 75 + 4 = 79, which puts it at 162, 320.
    EXPECT_EQ(last.x, 4 + 2 * 79);
    EXPECT_EQ(last.y, 4 + 4 * 79);
}
