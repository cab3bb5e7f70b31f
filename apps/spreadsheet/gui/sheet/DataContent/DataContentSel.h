#pragma once
// The selection overlay: a clear view over the cell tile that draws the
// selected range's outline and tint, the copy range's marching dashed
// outline (on a 0.4-second timer while it is on screen) and the outline of
// the range being put into a formula, and owns the four round selection
// handles (layers: 0 top, 1 bottom, 2 left, 3 right) that the sheet view
// hit-tests and drags. A handle whose edge leaves the visible area, or
// that has no use (whole rows or columns, a cell being edited), shrinks
// into the edge it leaves by and hides.
#include "platform/ui/PfView.h"

#include <deque>
#include <memory>
#include <vector>

class BaseSheetView;
class SheetView;
class SelectionMarkerLayerDelegate;
namespace pf {
class Timer;
}

class DataContentSel : public pf::View
{
public:
    static constexpr double kMarkerSize = 26;
    static constexpr double kRedrawInterval = 0.4;
    static constexpr double kSuckDuration = double(0.2f);

    static pf::Ref<DataContentSel> create(const pg::Rect& frame, BaseSheetView* sheetView);
    DataContentSel();
    ~DataContentSel() override;
    const char* className() const override { return "DataContentSel"; }

    void drawRect(const pg::Rect& r) override;
    // The drawing in a context scaled to unzoomed pixels, for the area of
    // the sheet the overlay covers.
    void drawSelection(pg::Context& c, const pg::Rect& area);
    // Places the handles for the selection (run after every drawing).
    void positionMarkers();
    // Shrinks a handle into the edge it leaves by (h, v: -1, 0 or 1) and
    // hides it when that ends.
    void suckMarker(pf::Layer& marker, int h, int v);
    void animationDidStop(bool finished);
    // The handle layers into the first entries of the array (up to four).
    void getMarkerLayers(std::vector<pf::Layer*>& markers) const;
    pf::Layer* markerLayer(int i) const { return i >= 0 && i < 4 ? m_markerLayers[i].get() : nullptr; }

    void startRedrawTimer();
    void stopRedrawTimer();
    void redrawTimerFired();
    bool redrawTimerRunning() const;
    bool evenRedrawCycle() const { return m_evenRedrawCycle; }

    void setSelectionMarkersVisible(bool visible);
    // The sheet view is going: no more calls to it.
    void detach();

private:
    BaseSheetView* m_sheetView = nullptr; // not retained
    SheetView* m_screenSheet = nullptr;   // the same, when it is the screen's sheet view
    pf::Ref<pf::Timer> m_redrawTimer;
    bool m_evenRedrawCycle = false;
    bool m_markersHidden = false;
    std::unique_ptr<SelectionMarkerLayerDelegate> m_markersDelegate;
    pf::Ref<pf::Layer> m_markerLayers[4];
    std::deque<pf::Layer*> m_animatableMarkers;
};
