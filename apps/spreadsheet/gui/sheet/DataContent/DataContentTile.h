#pragma once
// The one view that draws the cells: it has the size of the visible frame
// and draws the part of the active worksheet under it (background,
// gridlines, fills, borders, text with overflow into empty neighbours).
// It keeps the drawing records of the cells under it as a full rectangle of
// rows, moves them when the view scrolls and makes records only for the
// rows and columns that come into view.
//
// The workbook is read only while the document's work lock is free: when an
// edit off the main thread holds it, the pass is put off to the next turn.
#include "apps/spreadsheet/gui/sheet/DataContent/CellFacade.h"
#include "platform/ui/PfView.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseSheetView;
class SheetDrawings;
namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
class TCellRange;
} // namespace TB_Engine
} // namespace ORX

class DataContentTile : public pf::View
{
public:
    // What one pass drew, for listings: every cell rectangle of the
    // visible range, and every text with the cell it comes from and the
    // cell it is drawn in.
    struct DrawnItem
    {
        bool isText = false;
        int row = 0, col = 0;             // the cell drawn
        int sourceRow = 0, sourceCol = 0; // the text's own cell
        pg::Rect rect;                    // cell rectangle, or the text box
        const std::u16string* text = nullptr;
        int32_t alignment = 0;
    };
    using DrawListener = std::function<void(const DrawnItem&)>;

    static pf::Ref<DataContentTile> create(const pg::Rect& frame, BaseSheetView* sheetView);
    DataContentTile();
    ~DataContentTile() override;
    const char* className() const override { return "DataContentTile"; }

    void drawRect(const pg::Rect& r) override;
    void invalidateCache();
    float zoomScale() const;

    void setDrawListener(DrawListener listener) { m_listener = std::move(listener); }
    // Records asked of the model so far (the cache's and the overflow
    // searches'), and passes put off while an edit held the work lock.
    uint64_t requestCount() const { return m_requests; }
    uint64_t postponedPasses() const { return m_postponed; }
    bool cacheEmpty() const;
    int minRowNumber() const { return m_minRow; }
    int maxRowNumber() const { return m_maxRow; }
    int minColNumber() const { return m_minCol; }
    int maxColNumber() const { return m_maxCol; }
    // The cached record of a cell, null outside the cache.
    const CellFacade* cachedCell(int row, int col) const;

    // Draws the sheet area (sheet pixels) from the context's origin, the
    // context already scaled by the zoom, as a pass does (the animations'
    // layers); false when an edit holds the workbook or no sheet is open.
    bool drawSheetArea(pg::Context& c, const pg::Rect& area);

    // Drawing steps (area A in sheet pixels; the context scaled by the zoom).
    void drawCells(pg::Context& c, const pg::Rect& area);
    void drawWorkspace(pg::Context& c, const pg::Rect& area);
    void drawGrid(pg::Context& c, const ORX::TB_Engine::TCellRange& visible, const pg::Rect& area);
    void drawCell(pg::Context& c, const pg::Rect& area, CellFacade& cell, int row, int col, bool fill, bool borders,
                  bool text);
    // One merged area as one cell: the gridlines inside it covered, then
    // its record's fill, borders or text over the whole area.
    void drawMergedArea(pg::Context& c, const pg::Rect& area, CellFacade& record, int pass);
    void drawCellContent(pg::Context& c, const CellFacade& content, const CellFacade& clip);
    // The single or double underline below each drawn line of the text,
    // and the strikeout line through it.
    void drawTextLines(pg::Context& c, const CellFacade& content);
    // The sheet's pictures, shapes and charts over the cells of the area.
    void drawDrawings(pg::Context& c, const ORX::TB_Engine::TCellRange& visible, const pg::Rect& area);
    // What draws them, with its decoded pictures; shared with the frozen
    // panes' tiles so that each picture is decoded once.
    SheetDrawings& drawings() { return *m_drawings; }
    // The sheet's frozen rows and columns kept at the top and left of the
    // view (area: the scrolled stretch drawn), with the line along them.
    void drawFrozenPanes(pg::Context& c, const pg::Rect& area);
    // The tiles of the frozen rows, columns and their corner (null until
    // first drawn).
    DataContentTile* frozenPane(int i) const { return i >= 0 && i < 3 ? m_panes[i].get() : nullptr; }

    // Cache steps.
    void updateCache(const pg::Rect& area);
    void uppdateAllCache(const pg::Rect& area);
    void updateRows(const pg::Rect& area);
    void updateColumns(const pg::Rect& area);
    void touchEveryCell(const pg::Rect& area);
    void updateOverlappedCells(const pg::Rect& area);
    // The merged areas meeting the drawn rows: the cached cells inside one
    // are marked covered, and each area meeting the visible range gets a
    // record of its own.
    void updateMergedAreas(const pg::Rect& area);
    // The records of the merged areas of the last pass.
    const std::vector<std::unique_ptr<CellFacade>>& mergedRecords() const { return m_mergedRecords; }

private:
    using Row = std::deque<std::unique_ptr<CellFacade>>;

    std::unique_ptr<CellFacade> makeRecord(int row, int col, const pg::Rect& area);
    // Fills a cleared record from the model; false when the cell has none.
    bool request(int row, int col, CellFacade& record);
    void markLeftToRight(size_t rowIndex, const pg::Rect& area);
    void markRightToLeft(size_t rowIndex, const pg::Rect& area, int columnBound);
    void report(const DrawnItem& item);
    bool coveredAt(int row, int col) const;

    BaseSheetView* m_sheetView = nullptr;
    ORX::TB_Engine::ISpreadSheet* currentSheet = nullptr;
    std::deque<Row> cellsData;
    std::vector<std::unique_ptr<CellFacade>> overlapCellsLeft;
    std::vector<std::unique_ptr<CellFacade>> overlapCellsRight;
    uint16_t m_minRow = 0, m_maxRow = 0, m_minCol = 0, m_maxCol = 0;
    uint16_t m_curMinRow = 0, m_curMaxRow = 0, m_curMinCol = 0, m_curMaxCol = 0;
    std::vector<ORX::TB_Engine::TCellRange> m_rowMerges; // meeting the drawn rows
    std::vector<std::unique_ptr<CellFacade>> m_mergedRecords;
    uint64_t m_requests = 0;
    uint64_t m_postponed = 0;
    DrawListener m_listener;
    pf::Ref<DataContentTile> m_panes[3];
    std::shared_ptr<SheetDrawings> m_drawings;
};
