/*
 * Makes one painted layer and the path it slides along for an insertion of columns.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/ColumnsInsertingLayer.h"

pf::Ref<ColumnsInsertingLayer> ColumnsInsertingLayer::create(const pg::Rect& frame, pf::Size insertingSize,
                                                             const pf::Ref<DataContentTile>& basicTile)
{
    pf::Ref<ColumnsInsertingLayer> o = pf::make<ColumnsInsertingLayer>(basicTile);
    o->m_insertingSize = insertingSize;
    o->m_moving = o->paintedLayer(frame);
    // The moving layer is its own root, so no container origin has to be added when painting.
    o->m_root = o->m_moving;
    return o;
}

std::vector<pg::Point> ColumnsInsertingLayer::keyframes(pg::Point p) const
{
    // From x = 100 with a width of 60 the stops are 160, 140 and 160.
    const double w = m_insertingSize.w;
    return {pg::Point{p.x + w, p.y}, pg::Point{p.x + w - 20, p.y}, pg::Point{p.x + w, p.y}};
}
