#pragma once
// The sheet view: the geometry of the active worksheet over the
// controller's model (conversions, position tables, hit tests, column
// names, heading sizes) and the cell content view inside its content
// scroll view. As the core's sheet view it rebuilds positions and redraws
// when the engine reports changes; the selection overlay, the cell editor
// and scrolling to the active cell belong to the views still to come and do
// nothing here yet.
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"

#include <cstdint>
#include <string>

namespace pf {
class ScrollView;
}
namespace ORX {
namespace TB_App {
class TabulorController;
}
} // namespace ORX

class DataContentView;

class SheetView : public BaseSheetView, public ORX::TB_App::TabulorSheetView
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
    ORX::TB_App::TabulorController* m_controller;
    float m_fixedRowSize = 0;
    float m_fixedColSize = 0;
    pf::Ref<pf::ScrollView> m_contentScrollView;
    pf::Ref<DataContentView> m_dataContentView;
};
