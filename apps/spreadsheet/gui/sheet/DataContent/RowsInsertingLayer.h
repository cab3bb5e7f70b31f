#pragma once
// Inserting rows: the cells from the insertion point on slide down by the
// inserted height, bouncing 8 points when it is taller than 12 points.
#include "apps/spreadsheet/gui/sheet/DataContent/ContentSlideAnimation.h"

class RowsInsertingLayer : public ContentSlideAnimation
{
public:
    static pf::Ref<RowsInsertingLayer> create(const pg::Rect& frame, pf::Size insertingSize,
                                              const pf::Ref<DataContentTile>& contentSource);
    explicit RowsInsertingLayer(const pf::Ref<DataContentTile>& tile) : ContentSlideAnimation(tile) {}
    pf::Layer* animatedLayer() const { return m_moving.get(); }
    pf::Size insertingSize() const { return m_insertingSize; }

protected:
    std::vector<pg::Point> keyframes(pg::Point p) const override;

private:
    pf::Size m_insertingSize;
};
