#pragma once
// Inserting columns: the cells from the insertion point on slide right by
// the inserted width, overshooting 20 points back.
#include "apps/spreadsheet/gui/sheet/DataContent/ContentSlideAnimation.h"

class ColumnsInsertingLayer : public ContentSlideAnimation
{
public:
    // frame: the moving layer in the content view; insertingSize: the
    // inserted block in points.
    static pf::Ref<ColumnsInsertingLayer> create(const pg::Rect& frame, pf::Size insertingSize,
                                                 const pf::Ref<DataContentTile>& basicTile);
    explicit ColumnsInsertingLayer(const pf::Ref<DataContentTile>& tile) : ContentSlideAnimation(tile) {}
    pf::Layer* animatedLayer() const { return m_moving.get(); }
    pf::Size insertingSize() const { return m_insertingSize; }

protected:
    std::vector<pg::Point> keyframes(pg::Point p) const override;

private:
    pf::Size m_insertingSize;
};
