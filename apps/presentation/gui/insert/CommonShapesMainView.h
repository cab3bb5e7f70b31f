#pragma once
// The insert screen's grid of shape thumbnails: four columns with a margin
// and a gap of 4 points; its content size becomes the enclosing scroll
// view's.
#include "apps/presentation/gui/insert/InsertObjectProtocol.h"
#include "platform/ui/PfView.h"

class CommonShapeView;

class CommonShapesMainView : public pf::View
{
public:
    static constexpr double kGap = 4;
    static constexpr int kColumns = 4;

    CommonShapesMainView() = default;
    explicit CommonShapesMainView(const pg::Rect& frame) : pf::View(frame) {}
    CommonShapesMainView(const pg::Rect& frame, const pf::Weak<InsertObjectProtocol>& delegate)
        : pf::View(frame), m_insertDelegate(delegate)
    {
    }
    const char* className() const override { return "CommonShapesMainView"; }

    // The thumbnail's side for a width: (W - 8 - 12) / 4, whole points.
    static double thumbnailSide(double width);
    // Width whole, height 8 + R (W - 20) / 4 + (R - 1) 4 for R rows of count.
    static pf::Size calcContentSizeForWidth(double width, size_t count);
    static pg::Point intPoint(pg::Point p);
    void layoutSubviews() override;

    // A thumbnail was tapped: the delegate inserts its shape in its colour.
    void shapeSelected(CommonShapeView& thumbnail);

private:
    pf::Weak<InsertObjectProtocol> m_insertDelegate;
};
