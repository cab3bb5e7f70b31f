/*
 * Paints the moved cells as one layer that is both root and moving layer, and derives its path
 * from the position passed in.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/RowsInsertingLayer.h"

pf::Ref<RowsInsertingLayer> RowsInsertingLayer::create(const pg::Rect& frame, pf::Size insertingSize,
                                                       const pf::Ref<DataContentTile>& contentSource)
{
    pf::Ref<RowsInsertingLayer> o = pf::make<RowsInsertingLayer>(contentSource);
    o->m_insertingSize = insertingSize;
    o->m_moving = o->paintedLayer(frame);
    o->m_root = o->m_moving;
    return o;
}

std::vector<pg::Point> RowsInsertingLayer::keyframes(pg::Point p) const
{
    const double h = m_insertingSize.h;
    const double bounce = h > 12 ? 8 : 0;
    // With h 40 and p.y 100 the stops are 140, 132 and 140.
    return {pg::Point{p.x, p.y + h}, pg::Point{p.x, p.y + h - bounce}, pg::Point{p.x, p.y + h}};
}
