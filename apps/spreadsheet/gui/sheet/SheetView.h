#pragma once
// The sheet view: the geometry of the active worksheet over the
// controller's model (conversions, position tables, hit tests, column
// names, heading sizes), the cell content view inside its content scroll
// view and, once doInit has run, the screen's tree of scroll views with
// scrolling, zoom and scroll indicators. As the core's sheet view it
// rebuilds positions and redraws when the engine reports changes; the
// cell editor, autoscrolling and scrolling to the active cell belong to
// the views still to come and do nothing here yet.
#include "apps/kit/dialogs/CustomScrollView.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/controls/PfScrollView.h"

#include <cstdint>
#include <string>

namespace pf {
class Timer;
}
namespace ORX {
namespace TB_App {
class TabulorController;
}
} // namespace ORX

class DataContentView;
class ColsHeadingView;
class RowsHeadingView;
class SheetFormulaPeer;

class SheetView : public BaseSheetView,
                  public ORX::TB_App::TabulorSheetView,
                  public pf::ScrollViewDelegate,
                  public CustomScrollViewDelegate,
                  public ZVScrollIndicatorSource
{
public:
    explicit SheetView(ORX::TB_App::TabulorController* controller);
    ~SheetView() override;
    const char* className() const override { return "SheetView"; }

    // Makes the content scroll view and the cell content view over the
    // view's bounds; called once the frame is set.
    void setUpContent();
    pf::ScrollView* contentScrollView() const { return m_contentScrollView.get(); }
    DataContentView* dataContentView() const { return m_dataContentView.get(); }
    // Moves the content view to the scroll view's offset (all: redraw even
    // when it does not move).
    void relocateContent(bool all);

    // The screen's view tree over the current frame: the corner cell, the
    // content, heading and transparent scroll views, the zooming view and
    // the two scroll indicators; then the workbook is read. Called once,
    // after the view has its frame and sits in a shared reference.
    void doInit();
    // Re-reads the active worksheet's sizes and the used area; nothing
    // without a spreadsheet controller.
    void ReloadDocument();
    // Sets the frames of the corner cell and the four scroll views.
    void layoutSubviews() override;
    // Rotation: the frames and used area inside the animation, then the
    // content and headings resized to the new scroll views and redrawn.
    void layoutSubviewsWithAnim();
    void layoutSubviewsAnimFinished();
    // The content and headings resized to their scroll views and redrawn
    // (the tile size kept).
    void refreshContent();
    // Restores a saved scroll position.
    void setContentOffset(pg::Point p);
    pg::Point contentOffset() const;
    void calcNonemptyDataSize();
    float getScrollContentWidth() const;
    float getScrollContentHeight() const;
    void updateScrollContentSize();
    void updateDuringZoom(pf::ScrollView& scroll);
    void afterZoomTimerFired() { m_didZoom = false; }
    void hideScrollIndicator();
    void showScrollIndicator();

    // Scrolling and zoom of the transparent scroll view.
    void scrollViewDidScroll(pf::ScrollView& v) override;
    void scrollViewDidZoom(pf::ScrollView& v) override { scrollViewDidScroll(v); }
    pf::View* viewForZoomingInScrollView(pf::ScrollView& v) override;
    void scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView& v, pf::View* view, double scale) override;
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override;
    void scrollViewDidEndScrollingAnimation(pf::ScrollView& v) override;
    bool scrollViewShouldScrollToTop(pf::ScrollView&) override { return false; }

    // Touches on the cell area; selecting and editing by touch are not
    // built yet, so they are heard and dropped.
    void touchesBeganWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesMovedWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesEndedWithEvent(const pf::TouchSet&, pf::Event*) override {}
    void touchesCancelledWithEvent(const pf::TouchSet&, pf::Event*) override {}

    // The indicators' fractions: size within 0.1-1, offset keeping the
    // indicator inside its track.
    float getScrollSize(ZVScrollIndicator& indicator) override;
    float getScrollOffset(ZVScrollIndicator& indicator) override;

    // The clipboard menu is not built yet: nothing to show or hide.
    void showClipboardUI() {}
    void hideClipboardUI() {}
    // Closes an open editor before the selection changes; without an
    // editor (none is built yet) the answer is yes.
    bool landscapeDoneButtonPressed() { return true; }
    ORX::TB_App::TabulorController* controller() const { return m_controller; }

    // The formula bar and screen controller's answers while the user types
    // (not retained; null: nothing is typed).
    void setFormulaPeer(SheetFormulaPeer* peer) { m_formulaPeer = peer; }
    SheetFormulaPeer* formulaPeer() const { return m_formulaPeer; }
    // A cell is being edited in place (no editor yet: never).
    bool isEditing() const { return false; }
    // Autoscroll while a finger drags a selection past the cell area's edge
    // (no autoscrolling yet: these do nothing). A coordinate of -1 turns
    // autoscrolling along that axis off.
    void startAutoscrollTimer() {}
    void stopAutoscrollTimer() {}
    void setTouchOnSheetLocation(pg::Point) {}
    // The range being dragged out for a formula reference, drawn by the
    // selection overlay; all -1 when none.
    const ORX::TB_Engine::TCellRange& rangeToInsert() const { return m_rangeToInsert; }
    void setRangeToInsert(const ORX::TB_Engine::TCellRange& r) { m_rangeToInsert = r; }

    CustomScrollView* transparentScrollView() const { return m_transparentScroll.get(); }
    CustomScrollView* colsHeadingScrollView() const { return m_colsHeadingScroll.get(); }
    CustomScrollView* rowsHeadingScrollView() const { return m_rowsHeadingScroll.get(); }
    pf::View* colsHeading() const { return m_colsHeading.get(); }
    pf::View* rowsHeading() const { return m_rowsHeading.get(); }
    ColsHeadingView* colsHeadingView() const;
    RowsHeadingView* rowsHeadingView() const;
    pf::View* uselessCell() const { return m_uselessCell.get(); }
    pf::View* zoomingView() const { return m_zoomingView.get(); }
    ZVScrollIndicator* vertScrollIndicator() const { return m_vertIndicator.get(); }
    ZVScrollIndicator* horsScrollIndicator() const { return m_horsIndicator.get(); }
    pf::Size tileSize() const { return m_tileSize; }
    pf::Size nonemptyDataSize() const { return m_nonemptyDataSize; }
    pf::Size currentDataContentSize() const { return m_currentDataContentSize; }
    bool didZoom() const { return m_didZoom; }
    float rotationDuration() const { return m_rotationDuration; }
    void setRotationDuration(float d) { m_rotationDuration = d; }

    ORX::TB_App::TabulorModel* model() const override;

    uint16_t PixelsToTwips(uint16_t pixels) const;
    uint16_t PointsToPixels(uint16_t points) const;
    uint16_t PixelsToPoints(uint16_t pixels) const;
    // Widths in 1/256 of the width of "0" and back; 0 while that width is.
    uint16_t CharsToPixels(uint16_t chars) const;
    uint16_t PixelsToChars(uint16_t pixels) const;
    void CalcPixelsRatios();
    void CalcRowsPositions(unsigned short first, unsigned short last) override;
    void CalcColsPositions(unsigned short first) override;
    void CalcRowsPositions() override { CalcRowsPositions(0, 65535); }
    void CalcColsPositions() override { CalcColsPositions(0); }
    void CalcGrid();
    // Embedded drawings are not positioned.
    void CalcDrawingsPositions() {}
    // A hidden row or column has 0 pixels.
    uint16_t GetRowHeightInPixels(int row) const;
    uint16_t GetColWidthInPixels(int col) const;
    // The row (column) under the coordinate: the smallest index whose far
    // edge is at or past it, at most 65,535 (255).
    int GetRowNumber(int v) const;
    int GetColNumber(int v) const;
    // 1 "A", 26 "Z", 27 "AA", 256 "IV"; 0 the empty name.
    static std::string GetColName(unsigned short n);
    void CalcFixedRowSize() { m_fixedRowSize = TwipsToPixels(290); }
    void CalcFixedColSize() { m_fixedColSize = TwipsToPixels(400); }
    float fixedRowSize() const { return m_fixedRowSize; }
    float fixedColSize() const { return m_fixedColSize; }
    // The top-left cell of the area under the content scroll view's offset.
    ORX::TB_Engine::TCellRef GetTopLeftCell() const;
    // Always the empty range.
    ORX::TB_Engine::TCellRange GetTextRange(unsigned short, unsigned short) const;

    uint16_t zeroWidth = 0;
    uint16_t spaceWidth = 0;

    // The core's sheet-view calls.
    void selectionDidChanged() override {}
    void selectionInvalidate() override;
    void invalidateCache() override;
    void invalidate() override;
    void resizeCellEditView() override {}
    void scrollToActiveCellIfNeeded() override {}

private:
    void relocateHeadings(bool all);
    // The corner cell and the four scroll views' frames for the current size.
    void setScrollFrames();
    void resizeToScrollViews();

    ORX::TB_App::TabulorController* m_controller;
    float m_fixedRowSize = 0;
    float m_fixedColSize = 0;
    pf::Ref<pf::ScrollView> m_contentScrollView;
    pf::Ref<DataContentView> m_dataContentView;
    pf::Ref<CustomScrollView> m_transparentScroll;
    pf::Ref<CustomScrollView> m_colsHeadingScroll;
    pf::Ref<CustomScrollView> m_rowsHeadingScroll;
    pf::Ref<CustomScrollViewDelegate> m_transparentForwarder;
    pf::Ref<pf::View> m_colsHeading;
    pf::Ref<pf::View> m_rowsHeading;
    pf::Ref<pf::View> m_uselessCell;
    pf::Ref<pf::View> m_zoomingView;
    pf::Ref<ZVScrollIndicator> m_vertIndicator;
    pf::Ref<ZVScrollIndicator> m_horsIndicator;
    pf::Ref<pf::Timer> m_afterZoomTimer;
    pf::Size m_tileSize;
    pf::Size m_nonemptyDataSize;
    pf::Size m_currentDataContentSize;
    bool m_didZoom = false;
    float m_rotationDuration = 0;
    SheetFormulaPeer* m_formulaPeer = nullptr;
    ORX::TB_Engine::TCellRange m_rangeToInsert;
};
