/*
 * Moves one container over the sheet as it scrolls and keeps a cell tile and a selection overlay
 * stretched across it. A scroll position enters through relocateInvalidateAll, which stores it as
 * the offset, moves the container there, resets both children to the container's origin and asks
 * them to redraw. Redraw and cache requests are passed on to whichever child exists, and placeOf
 * reads the stored offset back.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"

#include "apps/spreadsheet/gui/sheet/DataContent/DataContentSel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "platform/controls/PfScrollView.h"

#include <cmath>

pf::Ref<DataContentView> DataContentView::create(const pg::Rect& frame, BaseSheetView* sheetView)
{
    pf::Ref<DataContentView> view = pf::make<DataContentView>();
    view->setFrame(frame);
    view->m_sheetView = sheetView;
    view->setOpaque(true);
    view->setAutoresizesSubviews(true);
    view->m_contentTile = DataContentTile::create(frame, sheetView);
    view->addSubview(view->m_contentTile);
    view->m_selection = DataContentSel::create(pg::Rect{0, 0, frame.w, frame.h}, sheetView);
    // Added after the tile, so that the overlay is stacked above the cells.
    view->addSubview(view->m_selection);
    return view;
}

DataContentView::DataContentView() {}

DataContentView::~DataContentView()
{
    if (m_contentTile)
        m_contentTile->removeFromSuperview();
    if (m_selection)
    {
        m_selection->detach();
        m_selection->removeFromSuperview();
    }
}

void DataContentView::relocateInvalidateAll(pg::Point p, bool all)
{
    const double tx = std::trunc(p.x), ty = std::trunc(p.y);
    // The range test comes before the cast because converting an out-of-range double to int32_t is
    // undefined. NaN fails the test too and gives 0, while 12.9 gives 12.
    const int32_t x = std::fabs(tx) < 2147483647.0 ? static_cast<int32_t>(tx) : 0;
    const int32_t y = std::fabs(ty) < 2147483647.0 ? static_cast<int32_t>(ty) : 0;
    if (x == m_offsetX && !all && y == m_offsetY)
        return;
    m_offsetX = x < 0 ? 0 : x;
    m_offsetY = y < 0 ? 0 : y;
    const pg::Rect f = frame();
    setFrame(pg::Rect{static_cast<double>(m_offsetX), static_cast<double>(m_offsetY), f.w, f.h});
    if (m_contentTile)
        m_contentTile->setFrame(pg::Rect{0, 0, f.w, f.h});
    if (m_selection)
        m_selection->setFrame(pg::Rect{0, 0, f.w, f.h});
    invalidate();
}

pg::Rect DataContentView::getVisibleFrame() const
{
    pf::View* parent = superview();
    const pf::ScrollView* scroll = dynamic_cast<const pf::ScrollView*>(parent);
    // Under a parent that is no scroll view, or with no parent, the view's own frame counts as the
    // visible part.
    if (!scroll)
        return frame();
    const pg::Point o = scroll->contentOffset();
    const pg::Rect f = parent->frame();
    return pg::Rect{o.x, o.y, f.w, f.h};
}

void DataContentView::invalidate()
{
    // Only a redraw is requested here; cached cell records are dropped through invalidateCache.
    if (m_contentTile)
        m_contentTile->setNeedsDisplay();
    selectionInvalidate();
}

void DataContentView::invalidateCache()
{
    if (m_contentTile)
        m_contentTile->invalidateCache();
}

void DataContentView::selectionInvalidate()
{
    if (m_selection)
        m_selection->setNeedsDisplay();
}

void DataContentView::getMarkerLayers(std::vector<pf::Layer*>& markers) const
{
    if (m_selection)
        m_selection->getMarkerLayers(markers);
}

pg::Rect DataContentView::placeOf(const pf::View* container)
{
    if (const auto* view = dynamic_cast<const DataContentView*>(container))
    {
        const pg::Rect b = view->bounds();
        return pg::Rect{double(view->m_offsetX), double(view->m_offsetY), b.w, b.h};
    }
    return container ? container->frame() : pg::Rect{};
}
