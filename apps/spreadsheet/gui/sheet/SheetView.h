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
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfScrollView.h"

#include <cstdint>
#include <string>

namespace pf {
class Button;
class Timer;
} // namespace pf
namespace ORX {
namespace TB_App {
class TabulorController;
}
} // namespace ORX

class CellEditView;
class DataContentView;
class ColsHeadingView;
class RowsHeadingView;
class SheetFormulaPeer;
class SheetViewOutlet;

class SheetView : public BaseSheetView,
                  public ORX::TB_App::TabulorSheetView,
                  public pf::ScrollViewDelegate,
                  public CustomScrollViewDelegate,
                  public ZVScrollIndicatorSource,
                  public pf::ActionResponder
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
    // The screen's formula bar shows the active cell again.
    void LoadViewSettings();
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
    // The desktop's wheel and page keys anywhere on the sheet, the headings
    // too, move the cells as a drag on them does.
    bool scrollWheel(double dxLines, double dyLines) override;
    bool scrollPage(int direction) override;

    // Touches on the cell area, forwarded by the content scroll view.
    void touchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelledWithEvent(const pf::TouchSet& touches, pf::Event* event) override;

    // The indicators' fractions: size within 0.1-1, offset keeping the
    // indicator inside its track.
    float getScrollSize(ZVScrollIndicator& indicator) override;
    float getScrollOffset(ZVScrollIndicator& indicator) override;

    // The clipboard menu over the selection (copy, cut, paste).
    void showClipboardUI();
    // Hides it at once; with the flag the long press is forgotten too.
    void hideClipboardUI(bool clearLongTouch = false);
    // Closes an open editor before the selection changes (the Done button,
    // the headings, the corner cell); false when the editor refused.
    bool landscapeDoneButtonPressed();
    ORX::TB_App::TabulorController* controller() const { return m_controller; }

    // The formula bar and screen controller's answers while the user types
    // (not retained; null: nothing is typed).
    void setFormulaPeer(SheetFormulaPeer* peer) { m_formulaPeer = peer; }
    SheetFormulaPeer* formulaPeer() const { return m_formulaPeer; }
    // A cell is being edited in place.
    bool isEditing() const { return isInCellEditMode(); }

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
    pf::Size FrozenSize() const override;
    pg::Point FrozenOrigin() const override;
    // The first row and column of the frozen block: the view's first cell
    // as the file keeps it (A1 for a pane frozen at the sheet's start).
    ORX::TB_Engine::TCellRef FrozenFrom() const;
    // The content offset (points) at which the scrolled part starts where
    // the file had it scrolled beside a frozen block; 0, 0 without one.
    pg::Point FrozenScrollStart() const;
    // The least content offset (points): the scrolled part never shows
    // what lies before a frozen block's end, as in the spreadsheet
    // programs; 0, 0 for a block from A1 or none.
    pg::Point MinContentOffset() const;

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
    void resizeCellEditView() override;
    void scrollToActiveCellIfNeeded() override;

    // The screen's row and column commands: before it queues the engine
    // operation (flag 1: before the selection) and when it has finished.
    void InsertColumnsStart(int flag);
    void InsertColumnsComplete();
    void DeleteColumnsStart();
    void DeleteColumnsComplete();
    void InsertingRowsStart(int flag);
    void InsertingRowsComplete();
    void DeleteRowsStart();
    void DeleteRowsComplete();

    // Editing and touches (SheetViewTouches.cpp).
    SheetViewOutlet* viewControllerOutlet() const { return m_outlet; }
    // Also the formula peer (the outlet answers for its formula bar).
    void setViewControllerOutlet(SheetViewOutlet* outlet);
    CellEditView* cellEditView() const { return m_cellEditView.get(); }
    // An editor is open (not removed by someone else) and not closing.
    bool isInCellEditMode() const;
    void startCellEdit();
    // Typing on the selected cell: its edit begins with the typed text in
    // place of the cell's content; false when no editor could open.
    bool startCellEditWithText(const std::u16string& text);
    // Return and Tab in the editor: the text is stored and the next cell
    // down (dRow) or to the right (dCol) becomes the active cell; false
    // when the text was refused (the editor stays).
    bool commitCellEditAndMove(int dRow, int dCol);
    // Escape in the editor: the edit ends and the cell keeps its content.
    void cancelCellEdit();
    void createCellEditView(const pg::Rect& r, SheetView* documentView, pf::ScrollView* parentView,
                            const ORX::TB_Engine::TCellRefEx& referenceCell);
    void refreshCellEditView();
    bool stopCellEdit();
    virtual bool tryStopCellEdit(bool apply);
    void updateLandscapeDoneButton();
    void showDoneButton();
    void hideDoneButton();
    pf::Button* doneButton() const { return m_doneButton.get(); }
    void scrollToActiveCell();
    void scrollToActiveCellIfNeeded(const pg::Rect& area);
    bool isNeedScrollToActiveCell(const pg::Rect& visible) const;
    void scrollToActiveCellAnimated(const pg::Rect& visible, bool animated);
    void touchToSelectCells(pf::Touch& touch);
    void touchToMoveMarker(pf::Touch& touch);
    void startAutoscrollTimer();
    void stopAutoscrollTimer();
    void autoscrollTimerFired();
    // The cell under a point of the data content view.
    ORX::TB_Engine::TCellRef cellAtContentPoint(pg::Point p) const;
    // Where the editor of the cell (its merged area) lies in the content
    // scroll view's points, frozen rows and columns kept where they show.
    pg::Rect editorRect(const ORX::TB_Engine::TCellRefEx& a) const;
    bool touchesShouldBeginInContentView(const pf::TouchSet& touches, pf::Event* event) const;
    // The edit menu's actions: copy, cut and paste of cells.
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;
    // The desktop's Ctrl+A selects the whole sheet, as a tap on the corner
    // cell does (the edit menu itself offers no Select All).
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    // The whole sheet selected, the active cell at A1; false when an open
    // editor refused to close.
    bool selectWholeSheet();
    // The desktop's arrows on a selected cell (not while it is edited): the
    // active cell moves by (dRow, dCol), or with extend the selection grows
    // or shrinks from the active cell, which stays. False while editing.
    bool moveActiveCell(int dRow, int dCol, bool extend);
    // An arrow key's move (Left, Right, Up, Down); false for another key.
    static bool arrowMove(const std::string& key, int& dRow, int& dCol);
    // The cell one step from (row, col) towards (dRow, dCol), passing over
    // hidden rows and columns (no pixels), as a desktop spreadsheet's keys
    // do; (row, col) itself at the sheet's edge or with only hidden ones up
    // to it.
    ORX::TB_Engine::TCellRef nextShownCell(int row, int col, int dRow, int dCol) const;
    // The cell (or merged area) a step from the active cell's area lands
    // in: a merged area is stepped over as one cell.
    ORX::TB_Engine::TCellRange nextShownArea(const ORX::TB_Engine::TCellRefEx& a, int dRow, int dCol) const;
    // The selection handles' positions in the data content view, and
    // whether each shows (top, bottom, left, right); none without an
    // overlay.
    virtual bool selectionMarkers(pg::Point positions[4], bool shown[4]) const;

    pg::Point touchOnSheetLocation() const { return m_touchOnSheetLocation; }
    void setTouchOnSheetLocation(pg::Point p) { m_touchOnSheetLocation = p; }
    pf::Timer* autoscrollTimer() const { return m_autoscrollTimer.get(); }
    bool singleCellLongTouch() const { return m_singleCellLongTouch; }
    bool markerIsCaptured() const { return m_markerIsCaptured; }
    uint8_t capturedMarker() const { return m_capturedMarker; }
    const ORX::TB_Engine::TCellRef& anchorCellForSelection() const { return m_anchorCellForSelection; }
    const ORX::TB_Engine::TCellRef& rangeToInsertAnchor() const { return m_rangeToInsertAnchor; }
    const ORX::TB_Engine::TCellRange& rangeToInsert() const { return m_rangeToInsert; }
    void setRangeToInsert(const ORX::TB_Engine::TCellRange& r) { m_rangeToInsert = r; }
    bool disableClipboardUI() const { return m_disableClipboardUI; }
    void setDisableClipboardUI(bool d) { m_disableClipboardUI = d; }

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

    // Editing and touches.
    bool closeEditorForTap(bool& wasOpen);
    void completeReference();
    SheetViewOutlet* m_outlet = nullptr;
    pf::Ref<CellEditView> m_cellEditView;
    pf::Ref<pf::Button> m_doneButton;
    bool m_cellEditWillClose = false;
    pg::Point m_touchOnSheetLocation{-1, -1};
    pf::Ref<pf::Timer> m_autoscrollTimer;
    double m_touchesBeganTimeStamp = 0;
    double m_touchesEndedTimeStamp = 0;
    bool m_singleCellLongTouch = false;
    uint8_t m_capturedMarker = 0;
    bool m_markerIsCaptured = false;
    ORX::TB_Engine::TCellRef m_anchorCellForSelection{-1, -1};
    ORX::TB_Engine::TCellRef m_rangeToInsertAnchor{-1, -1};
    ORX::TB_Engine::TCellRange m_rangeToInsert{-1, -1, -1, -1};
    bool m_disableClipboardUI = false;
    // The cell the last Shift+arrow step reached, the range it selected and
    // the active cell then: the next step goes on from that cell while the
    // selection is still that range.
    ORX::TB_Engine::TCellRef m_extendCorner{-1, -1};
    ORX::TB_Engine::TCellRange m_extendedRange{-1, -1, -1, -1};
    ORX::TB_Engine::TCellRef m_extendActive{-1, -1};
};
