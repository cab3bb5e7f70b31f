#pragma once
// Deleting rows: the part below the deleted rows slides up over them,
// bouncing 8 points when they are taller than 12 points.
#include "apps/spreadsheet/gui/sheet/DataContent/ContentSlideAnimation.h"

class RowsDeletingLayer : public ContentSlideAnimation
{
public:
    static pf::Ref<RowsDeletingLayer> create(const pg::Rect& frame, const pg::Rect& selectionFrame,
                                             const pf::Ref<DataContentTile>& basicTile);
    explicit RowsDeletingLayer(const pf::Ref<DataContentTile>& tile) : ContentSlideAnimation(tile) {}
    pf::Layer* layer() const { return m_root.get(); }
    pf::Layer* background() const { return m_background.get(); }
    pf::Layer* animatedLayer() const { return m_moving.get(); }
    const pg::Rect& selectionFrame() const { return m_selectionFrame; }

protected:
    std::vector<pg::Point> keyframes(pg::Point p) const override;
    pg::Point containerOrigin() const override;

private:
    pf::Ref<pf::Layer> m_background;
    pg::Rect m_selectionFrame;
};
