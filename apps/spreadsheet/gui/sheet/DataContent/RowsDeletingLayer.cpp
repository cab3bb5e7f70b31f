/*
 * Puts two painted layers into a container placed at the frame: a still background and, above it,
 * the strip that starts under the deleted rows. The keyframes then move that strip in the
 * container's coordinates.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/RowsDeletingLayer.h"

pf::Ref<RowsDeletingLayer> RowsDeletingLayer::create(const pg::Rect& frame, const pg::Rect& selectionFrame,
                                                     const pf::Ref<DataContentTile>& basicTile)
{
    pf::Ref<RowsDeletingLayer> o = pf::make<RowsDeletingLayer>(basicTile);
    const pg::Rect sel{selectionFrame.x, selectionFrame.y - frame.y, selectionFrame.w, selectionFrame.h};
    o->m_selectionFrame = sel;
    o->m_root = pf::Layer::create();
    o->m_root->setDelegate(o.get());
    o->m_root->setAnchorPoint(pg::Point{0, 0});
    o->m_root->setBounds(pg::Rect{0, 0, frame.w, frame.h});
    o->m_root->setPosition(pg::Point{frame.x, frame.y});
    o->m_background = o->paintedLayer(pg::Rect{0, 0, frame.w, frame.h});
    // The strip runs past the frame by the deleted height, so no gap opens below: frame y 100,
    // height 400, selection y 200, height 60 give y 160, height 300, ending at 400 after the
    // slide.
    o->m_moving = o->paintedLayer(pg::Rect{sel.x, sel.y + sel.h, sel.w, frame.y + frame.h - selectionFrame.y});
    o->m_root->addSublayer(o->m_background);
    o->m_root->addSublayer(o->m_moving);
    return o;
}

pg::Point RowsDeletingLayer::containerOrigin() const
{
    return m_root ? m_root->position() : pg::Point{0, 0};
}

std::vector<pg::Point> RowsDeletingLayer::keyframes(pg::Point) const
{
    const pg::Rect& s = m_selectionFrame;
    const double bounce = s.h > 12 ? 8 : 0;
    return {pg::Point{s.x, s.y}, pg::Point{s.x, s.y + bounce}, pg::Point{s.x, s.y}};
}
