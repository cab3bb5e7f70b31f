/*
 * Sets up the container, the still picture and the sliding part for a deletion of columns; the
 * base class paints both layers and runs the slide.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsDeletingLayer.h"

pf::Ref<ColumnsDeletingLayer> ColumnsDeletingLayer::create(const pg::Rect& frame, const pg::Rect& deletingRect,
                                                           const pf::Ref<DataContentTile>& basicTile)
{
    pf::Ref<ColumnsDeletingLayer> o = pf::make<ColumnsDeletingLayer>(basicTile);
    // Only x is made relative to the container, whose origin is added back when the layers are
    // painted.
    const pg::Rect sel{deletingRect.x - frame.x, deletingRect.y, deletingRect.w, deletingRect.h};
    o->m_selectionFrame = sel;
    o->m_root = pf::Layer::create();
    o->m_root->setDelegate(o.get());
    o->m_root->setAnchorPoint(pg::Point{0, 0});
    o->m_root->setBounds(pg::Rect{0, 0, frame.w, frame.h});
    o->m_root->setPosition(pg::Point{frame.x, frame.y});
    o->m_background = o->paintedLayer(pg::Rect{0, 0, frame.w, frame.h});
    // One deleted width past the right edge, so that it still covers the
    // visible area after sliding.
    o->m_moving = o->paintedLayer(pg::Rect{sel.x + sel.w, sel.y, frame.x + frame.w - sel.x, sel.h});
    // The background goes in first so that the moving layer lies above it.
    o->m_root->addSublayer(o->m_background);
    o->m_root->addSublayer(o->m_moving);
    return o;
}

pg::Point ColumnsDeletingLayer::containerOrigin() const
{
    return m_root ? m_root->position() : pg::Point{0, 0};
}

std::vector<pg::Point> ColumnsDeletingLayer::keyframes(pg::Point) const
{
    const pg::Rect& s = m_selectionFrame;
    // With s.x = 100 and a deleted width of 60, the layer goes from 160 to 100, back to 120 and
    // again to 100.
    return {pg::Point{s.x, s.y}, pg::Point{s.x + 20, s.y}, pg::Point{s.x, s.y}};
}
