#pragma once
// Deleting columns: the part right of the deleted columns slides over them
// with a 20-point bounce, over a picture of the area as it was.
#include "apps/spreadsheet/gui/sheet/DataContent/ContentSlideAnimation.h"

class ColumnsDeletingLayer : public ContentSlideAnimation
{
public:
    // frame: the container in the content view; deletingRect: the deleted
    // columns' area in the content view.
    static pf::Ref<ColumnsDeletingLayer> create(const pg::Rect& frame, const pg::Rect& deletingRect,
                                                const pf::Ref<DataContentTile>& basicTile);
    explicit ColumnsDeletingLayer(const pf::Ref<DataContentTile>& tile) : ContentSlideAnimation(tile) {}
    pf::Layer* animatedLayer() const { return m_root.get(); }
    pf::Layer* background() const { return m_background.get(); }
    pf::Layer* rightLayer() const { return m_moving.get(); }
    const pg::Rect& selectionFrame() const { return m_selectionFrame; }

protected:
    std::vector<pg::Point> keyframes(pg::Point p) const override;
    pg::Point containerOrigin() const override;

private:
    pf::Ref<pf::Layer> m_background;
    pg::Rect m_selectionFrame;
};
