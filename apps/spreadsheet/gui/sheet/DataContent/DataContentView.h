#pragma once
// The container of the cell view inside the sheet's content scroll view:
// it is moved so that it always covers the scroll view's visible frame,
// holds the one cell tile that draws the cells under it, and forwards
// redraws and cache invalidation to it; the selection overlay lies over
// the tile.
#include "platform/ui/PfView.h"

#include <cstdint>
#include <vector>

class BaseSheetView;
class DataContentTile;
class DataContentSel;
namespace pf {
class Layer;
}

class DataContentView : public pf::View
{
public:
    // The tile with the same frame and sheet view as its one subview.
    static pf::Ref<DataContentView> create(const pg::Rect& frame, BaseSheetView* sheetView);
    DataContentView();
    ~DataContentView() override;
    const char* className() const override { return "DataContentView"; }

    // Follows the scroll position p (truncated to whole points, never
    // negative); nothing happens when it does not move and all is false.
    void relocateInvalidateAll(pg::Point p, bool all);
    // The scroll view's offset and frame size.
    pg::Rect getVisibleFrame() const;
    void invalidate();
    // Redraws the selection overlay (selection, copy range, handles).
    void selectionInvalidate();
    DataContentSel* selectionOverlay() const { return m_selection.get(); }
    // The four selection handles: top, bottom, left, right.
    void getMarkerLayers(std::vector<pf::Layer*>& markers) const;
    void invalidateCache();
    int32_t offsetX() const { return m_offsetX; }
    int32_t offsetY() const { return m_offsetY; }
    DataContentTile* contentTile() const { return m_contentTile.get(); }

private:
    BaseSheetView* m_sheetView = nullptr;
    pf::Ref<DataContentTile> m_contentTile;
    pf::Ref<DataContentSel> m_selection;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};
