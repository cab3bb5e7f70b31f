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
class ColumnsDeletingLayer;
class ColumnsInsertingLayer;
class RowsDeletingLayer;
class RowsInsertingLayer;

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
    // Where the cell area's container lies in the sheet: its offset and its
    // own size, whatever transform a pinch has put on it (its frame is then
    // the scaled box, and drawing from it would shift the cells). Another
    // container gives its frame, none an empty rectangle.
    static pg::Rect placeOf(const pf::View* container);
    DataContentTile* contentTile() const { return m_contentTile.get(); }

    // Insert and delete animations around the screen's row and column
    // commands: a start builds and paints the layers from the sheet before
    // the change (flag 1: inserting before the selection, else after it);
    // the completion slides them and lets them go.
    void DrawColumnsInsertingStart(int flag);
    void DrawColumnsInsertingComplete();
    void DrawColumnsDeletingStart();
    void DrawColumnsDeletingComplete();
    void DrawRowsInsertingStart(int flag);
    void DrawRowsInsertingComplete();
    void DrawRowsDeletingStart();
    void DrawRowsDeletingComplete();
    ColumnsInsertingLayer* colsInsertingLayer() const { return m_colsInsertingLayer.get(); }
    ColumnsDeletingLayer* colsDeletingLayer() const { return m_colsDeletingLayer.get(); }
    RowsInsertingLayer* rowsInsertingLayer() const { return m_rowsInsertingLayer.get(); }
    RowsDeletingLayer* rowsDeletingLayer() const { return m_rowsDeletingLayer.get(); }

private:
    pf::Ref<ColumnsInsertingLayer> m_colsInsertingLayer;
    pf::Ref<ColumnsDeletingLayer> m_colsDeletingLayer;
    pf::Ref<RowsInsertingLayer> m_rowsInsertingLayer;
    pf::Ref<RowsDeletingLayer> m_rowsDeletingLayer;
    BaseSheetView* m_sheetView = nullptr;
    pf::Ref<DataContentTile> m_contentTile;
    pf::Ref<DataContentSel> m_selection;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};
