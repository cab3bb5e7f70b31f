/*
 * Lays the thumbnails out row by row from the current width and relays a tapped one to the opener.
 * The static methods hold the arithmetic, so it can be worked out without a view.
 */
#include "apps/presentation/gui/insert/CommonShapesMainView.h"

#include "apps/presentation/gui/insert/CommonShapeView.h"
#include "platform/controls/PfScrollView.h"

#include <cmath>

double CommonShapesMainView::thumbnailSide(double width)
{
    return std::trunc((width - 2 * kGap - (kColumns - 1) * kGap) / kColumns);
}

pf::Size CommonShapesMainView::calcContentSizeForWidth(double width, size_t count)
{
    // Whole-number division rounded up: 19 shapes give 22 / 4 = 5 rows, and none give 0.
    const double rows = double((count + kColumns - 1) / kColumns);
    // Uses the side before truncation, so the content can be slightly taller than the rows: at
    // width 322 the side counts as 75.5 and the height is 401, while the thumbnails are 75 and
    // end, with the margin, at 399.
    const double height = 2 * kGap + rows * (width - 2 * kGap - (kColumns - 1) * kGap) / kColumns +
                          (rows > 0 ? rows - 1 : 0) * kGap;
    return pf::Size{std::trunc(width), std::trunc(height)};
}

pg::Point CommonShapesMainView::intPoint(pg::Point p)
{
    return pg::Point{std::trunc(p.x), std::trunc(p.y)};
}

void CommonShapesMainView::layoutSubviews()
{
    const pf::Size content = calcContentSizeForWidth(bounds().w, subviews().size());
    if (auto* scroll = dynamic_cast<pf::ScrollView*>(superview()))
        scroll->setContentSize(content);
    setFrame(pg::Rect{0, 0, content.w, content.h});
    const double side = thumbnailSide(content.w);
    double x = kGap;
    double y = kGap;
    int column = 0;
    for (const pf::Ref<pf::View>& thumb : subviews())
    {
        const pg::Point at = intPoint(pg::Point{x, y});
        thumb->setFrame(pg::Rect{at.x, at.y, side, side});
        x += side + kGap;
        if (++column == kColumns)
        {
            column = 0;
            x = kGap;
            y += side + kGap;
        }
    }
}

void CommonShapesMainView::shapeSelected(CommonShapeView& thumbnail)
{
    pf::Ref<InsertObjectProtocol> d = m_insertDelegate.lock();
    if (d && d->responds("insertShape:withColor:"))
        d->insertShapeWithColor(thumbnail.shapeInfo(), thumbnail.shapeColor());
}
