/*
 * Draws the cells, gridlines, merged areas and drawings of the active sheet into one tile, and
 * repeats the work for frozen rows and columns through child tiles. drawRect takes the document's
 * work lock, or puts the drawing off if it is busy, and sets currentSheet for the length of the
 * pass. drawCells then brings a window of cell records into line with the visible range, marks
 * cells covered by merges, works out which texts spill into empty neighbours, and paints in three
 * passes. The records survive between drawings, so scrolling requests only the newly exposed
 * cells; invalidateCache drops them.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/SheetDrawings.h"
#include "apps/spreadsheet/gui/sheet/DataContent/TColorContext.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorModel;

namespace {

// Whether a text box reaches (ends at or past) the coordinate.
bool reaches(const CellFacade& source, double x)
{
    return source.textRect.x + source.textRect.w >= x;
}

// A cell that stops a neighbour's overflowing text: one with text of its
// own, or one inside a merged area.
bool blocks(const CellFacade& cell)
{
    return cell.covered || cell.HasText();
}

// 0.5 for an odd line weight: odd lines sit on pixel centres.
double oddHalf(int weight)
{
    return (weight & 1) ? 0.5 : 0.0;
}

void strokeLine(pg::Context& c, double x0, double y0, double x1, double y1)
{
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.strokePath();
}

// Takes the four edges in the order left, top, right, bottom, not an origin and a size.
void fillBox(pg::Context& c, double l, double t, double r, double b)
{
    c.beginPath();
    c.moveTo(l, t);
    c.lineTo(r, t);
    c.lineTo(r, b);
    c.lineTo(l, b);
    c.closePath();
    c.fillPath();
}

// Every line style of the file formats is drawn (none, 0, and the panel's
// "no single style", -1, are not): a dashed, dotted, double or hair border
// that a file holds shows as the spreadsheet programs show it.
bool drawnStyle(int32_t style)
{
    return style >= 1 && style <= 13;
}

// The dash pattern of a line style in device pixels, empty for a solid line.
std::vector<double> dashesOf(int32_t style)
{
    switch (style)
    {
    case 3: // dashed
        return {3, 1};
    case 4: // dotted
        return {1, 1};
    case 8: // medium dashed
        return {6, 2};
    case 9: // dash dot
    case 10: // medium dash dot
        return {6, 2, 2, 2};
    case 11: // dash dot dot
    case 12: // medium dash dot dot
        return {6, 2, 2, 2, 2, 2};
    case 13: // slanted dash dot
        return {6, 1, 2, 1};
    default: // thin, medium, thick, double and hair: solid
        return {};
    }
}

// dashesOf treats this style as solid; the second line comes from the stroke helper in drawCell.
const int32_t kDoubleStyle = 6;

pf::Color modelColor(unsigned color)
{
    return pf::Color{(color & 0xFFu) / 255.0, ((color >> 8) & 0xFFu) / 255.0, ((color >> 16) & 0xFFu) / 255.0, 1};
}

} // namespace

pf::Ref<DataContentTile> DataContentTile::create(const pg::Rect& frame, BaseSheetView* sheetView)
{
    pf::Ref<DataContentTile> tile = pf::make<DataContentTile>();
    tile->setFrame(frame);
    // A null sheet view is accepted: the tile keeps its default background, and drawRect returns
    // before drawing.
    tile->m_sheetView = sheetView;
    if (sheetView)
        if (const pf::Color* c = sheetView->GetColor(GridColors::kViewBackground))
            tile->setBackgroundColor(*c);
    tile->setOpaque(true);
    return tile;
}

DataContentTile::DataContentTile() : m_drawings(std::make_shared<SheetDrawings>()) {}

DataContentTile::~DataContentTile() {}

float DataContentTile::zoomScale() const
{
    return m_sheetView ? m_sheetView->zoomRate() : 1.0f;
}

// A zeroed range and any one-cell range both give true, for example rows 7 to 7 with columns 3 to
// 3, so a true result does not prove that cellsData is empty.
bool DataContentTile::cacheEmpty() const
{
    return m_minRow == m_maxRow && m_minCol == m_maxCol;
}

// The panes hold records of their own and are cleared first, before the early return that looks
// only at this tile's cache.
void DataContentTile::invalidateCache()
{
    for (auto& pane : m_panes)
        if (pane)
            pane->invalidateCache();
    if (cacheEmpty() && cellsData.empty())
        return;
    cellsData.clear();
    m_minRow = m_maxRow = m_minCol = m_maxCol = 0;
}

// Returns null outside the cached range. The record still belongs to the cache, so the pointer
// lasts only until the next drawing or invalidation may drop it.
const CellFacade* DataContentTile::cachedCell(int row, int col) const
{
    if (cellsData.empty() || row < m_minRow || row > m_maxRow || col < m_minCol || col > m_maxCol)
        return nullptr;
    const Row& r = cellsData[static_cast<size_t>(row - m_minRow)];
    const size_t j = static_cast<size_t>(col - m_minCol);
    return j < r.size() ? r[j].get() : nullptr;
}

void DataContentTile::report(const DrawnItem& item)
{
    if (m_listener)
        m_listener(item);
}

void DataContentTile::drawRect(const pg::Rect& r)
{
    pg::Context* cp = pg::currentContext();
    if (!cp || !m_sheetView)
        return;
    const double z = m_sheetView->zoomRate();
    // Written this way round so that a NaN zoom is turned away along with zero and negative ones;
    // z is a divisor below.
    if (!(z > 0))
        return;
    TabulorModel* model = m_sheetView->model();
    ORX::TB_App::TabulorDocument* document = model ? model->Document() : nullptr;
    if (document && !document->WorkLock().tryLock())
    {
        // An edit holds the workbook: draw on a later turn.
        ++m_postponed;
        // A weak reference, so a tile destroyed before the main loop gets to this closure is
        // simply skipped. The return comes before Unlock is built, so a lock that was not obtained
        // is not released.
        pf::Weak<pf::Object> weak = weak_from_this();
        pf::RunLoop::main().perform([weak]() {
            if (pf::Ref<pf::Object> self = weak.lock())
                static_cast<DataContentTile&>(*self).setNeedsDisplay();
        });
        return;
    }
    // Let go of the lock however the pass ends.
    struct Unlock
    {
        ORX::TB_App::TabulorDocument* document;
        ~Unlock()
        {
            if (document)
                document->WorkLock().unlock();
        }
    } unlock{document};
    // Held only while the lock is: it is set to null again before Unlock runs at the end of the
    // function, so the pointer is not kept past the pass.
    currentSheet = model ? model->ActiveSheet() : nullptr;
    pg::Context& c = *cp;
    c.save();
    c.scaleCTM(z, z);
    const pg::Rect tileFrame = frame();
    const pg::Rect origin = DataContentView::placeOf(superview());
    // The tile's corner in unzoomed sheet units, widened to whole units on both sides. With z = 2,
    // an origin at 101 and a width of 640, x is 50.5, so the area runs from 50 to ceil(370.5) =
    // 371 and is 321 wide.
    const double x = (tileFrame.x + origin.x) / z, y = (tileFrame.y + origin.y) / z;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double x1 = std::ceil(x + r.w / z), y1 = std::ceil(y + r.h / z);
    const pg::Rect area{x0, y0, x1 - x0, y1 - y0};
    if (currentSheet)
    {
        // The frozen panes come second because they are painted over the scrolled cells.
        drawCells(c, area);
        drawFrozenPanes(c, area);
    }
    else
        drawWorkspace(c, area);
    currentSheet = nullptr;
    c.restore();
}

void DataContentTile::drawFrozenPanes(pg::Context& c, const pg::Rect& area)
{
    const pf::Size frozen = m_sheetView->FrozenSize();
    if (!(frozen.w > 0) && !(frozen.h > 0))
        return;
    const double z = m_sheetView->zoomRate();
    const pg::Point o = m_sheetView->FrozenOrigin();
    // The frozen rows over the top of the view, the frozen columns down its
    // left, their corner over both: each a stretch of the sheet drawn from
    // the block's first row (column) instead of the scrolled position, by a
    // tile of its own so that each keeps its records. Scrolled to the
    // block's own start, the sheet itself is what they would show.
    const double lineY = frozen.h > 0 ? (std::floor(z * frozen.h) + 1) / z : 0;
    // Moves the pane's edge to the end of a device pixel. With z = 1.5 and a frozen width of 33,
    // floor(49.5) + 1 = 50, so the edge is at 50 / 1.5, and the line drawn half a pixel before it
    // is centred on 49.5.
    const double lineX = frozen.w > 0 ? (std::floor(z * frozen.w) + 1) / z : 0;
    struct Pane
    {
        bool shown;
        pg::Rect sheetArea; // the stretch of the sheet
        pg::Rect clip;      // where it shows in the view
    };
    const bool movedX = area.x != o.x, movedY = area.y != o.y;
    // The row pane follows the horizontal scroll and the column pane the vertical one, so each
    // shows only once the other direction has moved. The corner is last in the array because it
    // must cover both.
    const Pane panes[3] = {
        {frozen.h > 0 && movedY, pg::Rect{area.x, o.y, area.w, frozen.h + 1}, pg::Rect{0, 0, area.w, lineY}},
        {frozen.w > 0 && movedX, pg::Rect{o.x, area.y, frozen.w + 1, area.h}, pg::Rect{0, 0, lineX, area.h}},
        {frozen.w > 0 && frozen.h > 0 && movedX && movedY, pg::Rect{o.x, o.y, frozen.w + 1, frozen.h + 1},
         pg::Rect{0, 0, lineX, lineY}}};
    for (int i = 0; i < 3; ++i)
    {
        if (!panes[i].shown)
            continue;
        // Built on first need and then kept, so the pane's record cache carries over to later
        // drawings. The drawings object is shared with the parent, not copied.
        if (!m_panes[i])
        {
            m_panes[i] = pf::make<DataContentTile>();
            m_panes[i]->m_sheetView = m_sheetView;
            m_panes[i]->m_drawings = m_drawings;
        }
        DataContentTile& pane = *m_panes[i];
        c.save();
        c.clipToRect(panes[i].clip);
        pane.currentSheet = currentSheet;
        // drawCells is called directly because the caller already holds the work lock, which
        // drawRect would try to take again. The pane's sheet pointer is lent only for this call.
        pane.drawCells(c, panes[i].sheetArea);
        pane.currentSheet = nullptr;
        c.restore();
    }
    // The line under the frozen rows and right of the frozen columns.
    c.save();
    c.setShouldAntialias(false);
    c.setStrokeColor(pg::Rgba{0, 0, 0, 1});
    c.setLineWidth(1 / z);
    if (frozen.h > 0)
        strokeLine(c, 0, lineY - 0.5 / z, area.w, lineY - 0.5 / z);
    if (frozen.w > 0)
        strokeLine(c, lineX - 0.5 / z, 0, lineX - 0.5 / z, area.h);
    c.restore();
}

// Draws an area the caller chooses, without applying the zoom scale or the frozen panes. A false
// result means nothing was drawn, either for want of a sheet or because the lock was busy; unlike
// drawRect it does not schedule another try.
bool DataContentTile::drawSheetArea(pg::Context& c, const pg::Rect& area)
{
    TabulorModel* model = m_sheetView ? m_sheetView->model() : nullptr;
    ORX::TB_App::TabulorDocument* document = model ? model->Document() : nullptr;
    // The lock is tried last, so none of the other failures can leave it held.
    if (!model || !model->ActiveSheet() || (document && !document->WorkLock().tryLock()))
        return false;
    struct Unlock
    {
        ORX::TB_App::TabulorDocument* document;
        ~Unlock()
        {
            if (document)
                document->WorkLock().unlock();
        }
    } unlock{document};
    currentSheet = model->ActiveSheet();
    drawCells(c, area);
    currentSheet = nullptr;
    return true;
}

// The order of the steps matters: updateMergedAreas marks the records that updateCache provides,
// and updateOverlappedCells needs those marks to know where a spilling text must stop.
void DataContentTile::drawCells(pg::Context& c, const pg::Rect& area)
{
    const TCellRange visible = m_sheetView->CalcVisibleRange(area);
    c.save();
    drawWorkspace(c, area);
    drawGrid(c, visible, area);
    m_curMinRow = static_cast<uint16_t>(visible.topLeft.row);
    m_curMinCol = static_cast<uint16_t>(visible.topLeft.col);
    m_curMaxRow = static_cast<uint16_t>(visible.bottomRight.row);
    m_curMaxCol = static_cast<uint16_t>(visible.bottomRight.col);
    updateCache(area);
    updateMergedAreas(area);
    updateOverlappedCells(area);
    // Fills, borders and text each go over the whole range before the next kind starts, so the
    // fill of one cell cannot paint over the border or text of its neighbour.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (size_t i = 0; i < cellsData.size(); ++i)
        {
            Row& row = cellsData[i];
            for (size_t j = 0; j < row.size(); ++j)
            {
                const int r = m_curMinRow + static_cast<int>(i), col = m_curMinCol + static_cast<int>(j);
                // Reported once per cached cell, in the first pass and before drawCell can return
                // early, so empty and covered cells are reported as well.
                if (pass == 0 && m_listener)
                {
                    DrawnItem item;
                    item.row = item.sourceRow = r;
                    item.col = item.sourceCol = col;
                    item.rect = row[j]->cellRect;
                    report(item);
                }
                drawCell(c, area, *row[j], r, col, pass == 0, pass == 1, pass == 2);
            }
        }
        for (auto& record : m_mergedRecords)
            drawMergedArea(c, area, *record, pass);
    }
    // After all three passes, so drawings lie on top of the cells.
    drawDrawings(c, visible, area);
    c.restore();
}

void DataContentTile::drawDrawings(pg::Context& c, const TCellRange&, const pg::Rect& area)
{
    if (currentSheet && m_sheetView)
        m_drawings->draw(c, *m_sheetView, *currentSheet, area);
}

void DataContentTile::drawWorkspace(pg::Context& c, const pg::Rect& area)
{
    const pf::Color* white = m_sheetView->GetColor(GridColors::kCellBackground);
    c.setFillColor(white ? white->rgba() : pg::Rgba{1, 1, 1, 1});
    // The fill starts at 0, 0 because the context's origin stands for the corner of the area,
    // wherever the sheet is scrolled to.
    c.fillRect(pg::Rect{0, 0, area.w, area.h});
}

void DataContentTile::drawGrid(pg::Context& c, const TCellRange& v, const pg::Rect& area)
{
    const double z = m_sheetView->zoomRateFloat();
    if (!(z > 0))
        return;
    const pf::Color* line = m_sheetView->GetColor(GridColors::kGridline);
    c.setStrokeColor(line ? line->rgba() : pg::Rgba{0.81, 0.84, 0.89, 1});
    c.setLineWidth(1 / z);
    c.setShouldAntialias(false);
    const double left = std::trunc(m_sheetView->GetColPosition(v.topLeft.col, area));
    const double right = std::trunc(m_sheetView->GetColPosition(v.bottomRight.col + 1, area));
    for (int i = std::max(v.topLeft.row, 1); i <= v.bottomRight.row + 1; ++i)
    {
        // Puts the line on the centre of a device pixel: with z = 1.5 and a position of 20,
        // floor(30) + 0.5 = 30.5, which is 20.33 in sheet units.
        const double y = (std::floor(z * m_sheetView->GetRowPosition(i, area)) + 0.5) / z;
        strokeLine(c, left, y, right, y);
    }
    const double top = std::trunc(m_sheetView->GetRowPosition(v.topLeft.row, area));
    const double bottom = std::trunc(m_sheetView->GetRowPosition(v.bottomRight.row + 1, area));
    for (int j = std::max(v.topLeft.col, 1); j <= v.bottomRight.col + 1; ++j)
    {
        const double x = (std::floor(z * m_sheetView->GetColPosition(j, area)) + 0.5) / z;
        strokeLine(c, x, top, x, bottom);
    }
    c.setShouldAntialias(true);
}

// The record is cleared first, so after a failed request it does not still hold the cell it was
// used for before. makeRecord and the searches for spilling text ignore the result and rely on
// this.
bool DataContentTile::request(int row, int col, CellFacade& record)
{
    record.Clear();
    ++m_requests;
    const TabulorModel* model = m_sheetView->model();
    return model && model->RequestCellData(TCellRefEx(row, col, currentSheet), record);
}

std::unique_ptr<CellFacade> DataContentTile::makeRecord(int row, int col, const pg::Rect& area)
{
    std::unique_ptr<CellFacade> record(new CellFacade());
    request(row, col, *record);
    // Done even when the request found no data, because empty cells need their rectangle too, both
    // to be reported and to receive a neighbour's text.
    record->Init(m_sheetView, area, static_cast<unsigned short>(row), static_cast<unsigned short>(col));
    return record;
}

void DataContentTile::updateCache(const pg::Rect& area)
{
    // An empty cache (a one-cell range counts as one) is built anew first:
    // a one-cell view at A1 would otherwise equal the zeroed range and
    // draw nothing.
    if (cacheEmpty())
    {
        uppdateAllCache(area);
    }
    else if (m_minRow == m_curMinRow && m_maxRow == m_curMaxRow && m_minCol == m_curMinCol && m_maxCol == m_curMaxCol)
    {
        // Same cells as last time, so the records stay; only their placement is renewed, since the
        // area may have moved by less than a cell.
        touchEveryCell(area);
        return;
    }
    else
    {
        // Drops what scrolled out, then adds what scrolled in. Going from rows 10 to 30 to rows 15
        // to 35 removes five at the front and later appends 31 to 35. A jump to rows 50 to 70 asks
        // for 40 removals, empties the cache after 21 and ends in a full rebuild.
        if (m_curMinRow > m_minRow)
            for (int n = m_curMinRow - m_minRow; n > 0 && !cellsData.empty(); --n)
                cellsData.pop_front();
        if (m_curMaxRow < m_maxRow)
            for (int n = m_maxRow - m_curMaxRow; n > 0 && !cellsData.empty(); --n)
                cellsData.pop_back();
        if (m_curMinCol > m_minCol)
            for (Row& row : cellsData)
                for (int n = m_curMinCol - m_minCol; n > 0 && !row.empty(); --n)
                    row.pop_front();
        if (m_curMaxCol < m_maxCol)
            for (Row& row : cellsData)
                for (int n = m_maxCol - m_curMaxCol; n > 0 && !row.empty(); --n)
                    row.pop_back();
        // All rows are trimmed alike, so the first one being empty means that no column is left in
        // any of them.
        if (cellsData.empty() || cellsData.front().empty())
            uppdateAllCache(area);
        else
        {
            // Rows must come first: updateColumns takes a record's row number from its index plus
            // m_curMinRow, which is right only once the missing top rows are in place. The touch
            // comes last to give the kept records the new area.
            updateRows(area);
            updateColumns(area);
            touchEveryCell(area);
        }
    }
    // Stored only now because updateRows and updateColumns compare the old range with the new one.
    m_minRow = m_curMinRow;
    m_maxRow = m_curMaxRow;
    m_minCol = m_curMinCol;
    m_maxCol = m_curMaxCol;
}

// Requests every cell of the current range. The caller stores the new range afterwards.
void DataContentTile::uppdateAllCache(const pg::Rect& area)
{
    cellsData.clear();
    for (int r = m_curMinRow; r <= m_curMaxRow; ++r)
    {
        cellsData.emplace_back();
        Row& row = cellsData.back();
        for (int c = m_curMinCol; c <= m_curMaxCol; ++c)
            row.push_back(makeRecord(r, c, area));
    }
}

void DataContentTile::updateRows(const pg::Rect& area)
{
    // New rows get only the columns that the trimmed rows still have. With columns 0 to 9 cached
    // and 3 to 12 wanted these are 3 to 9, and updateColumns then adds 10 to 12 to old and new
    // rows alike.
    const int first = std::max(m_curMinCol, m_minCol), last = std::min(m_curMaxCol, m_maxCol);
    auto newRow = [&](int r) {
        Row row;
        for (int c = first; c <= last; ++c)
            row.push_back(makeRecord(r, c, area));
        return row;
    };
    if (m_curMinRow < m_minRow)
        for (int r = m_minRow - 1; r >= m_curMinRow; --r)
            cellsData.push_front(newRow(r));
    if (m_curMaxRow > m_maxRow)
        for (int r = m_maxRow + 1; r <= m_curMaxRow; ++r)
            cellsData.push_back(newRow(r));
}

void DataContentTile::updateColumns(const pg::Rect& area)
{
    for (size_t i = 0; i < cellsData.size(); ++i)
    {
        Row& row = cellsData[i];
        const int r = m_curMinRow + static_cast<int>(i);
        if (m_curMinCol < m_minCol)
            for (int c = m_minCol - 1; c >= m_curMinCol; --c)
                row.push_front(makeRecord(r, c, area));
        if (m_curMaxCol > m_maxCol)
            for (int c = m_maxCol + 1; c <= m_curMaxCol; ++c)
                row.push_back(makeRecord(r, c, area));
    }
}

void DataContentTile::touchEveryCell(const pg::Rect& area)
{
    for (size_t i = 0; i < cellsData.size(); ++i)
    {
        Row& row = cellsData[i];
        for (size_t j = 0; j < row.size(); ++j)
            row[j]->ReInit(m_sheetView, area, static_cast<unsigned short>(m_curMinRow + i),
                           static_cast<unsigned short>(m_curMinCol + j));
    }
}

// Good for any column, but only for rows of the current range, since m_rowMerges is fetched for
// those rows.
bool DataContentTile::coveredAt(int row, int col) const
{
    for (const TCellRange& m : m_rowMerges)
        if (m.ContainsCell(TCellRef(row, col)))
            return true;
    return false;
}

void DataContentTile::updateMergedAreas(const pg::Rect& area)
{
    // Asked for across the full width because the search for spilling text calls coveredAt for
    // columns outside the cache.
    m_rowMerges = BaseSheetView::MergedAreas(currentSheet, TCellRange(m_curMinRow, 0, m_curMaxRow, BaseSheetView::kMaxCol));
    m_mergedRecords.clear();
    for (size_t i = 0; i < cellsData.size(); ++i)
        for (size_t j = 0; j < cellsData[i].size(); ++j)
            cellsData[i][j]->covered = coveredAt(m_curMinRow + static_cast<int>(i), m_curMinCol + static_cast<int>(j));
    for (const TCellRange& m : m_rowMerges)
    {
        if (m.bottomRight.col < m_curMinCol || m.topLeft.col > m_curMaxCol)
            continue;
        // A separate record, because the area's top-left cell may lie outside the cached range
        // while another part of it is visible.
        std::unique_ptr<CellFacade> record(new CellFacade());
        request(m.topLeft.row, m.topLeft.col, *record);
        record->Init(m_sheetView, area, static_cast<unsigned short>(m.topLeft.row),
                     static_cast<unsigned short>(m.topLeft.col), &m);
        // The area's right and bottom lines are those of the cells along
        // them, as the file formats keep them; the top-left cell's own stand
        // where those cells have none.
        CellFacade edge;
        // An area one column wide needs no lookup, as its right border is already in the top-left
        // record. Reusing edge is fine because request clears it each time.
        if (m.bottomRight.col != m.topLeft.col && request(m.topLeft.row, m.bottomRight.col, edge) &&
            drawnStyle(edge.rightBorder.style))
        {
            record->rightBorder = edge.rightBorder;
            // Without this, drawCell would pass over an otherwise plain area and lose the border
            // just copied.
            record->isDefault = false;
        }
        if (m.bottomRight.row != m.topLeft.row && request(m.bottomRight.row, m.topLeft.col, edge) &&
            drawnStyle(edge.bottomBorder.style))
        {
            record->bottomBorder = edge.bottomBorder;
            record->isDefault = false;
        }
        m_mergedRecords.push_back(std::move(record));
    }
}

void DataContentTile::drawMergedArea(pg::Context& c, const pg::Rect& area, CellFacade& record, int pass)
{
    const pg::Rect rc = record.cellRect;
    if (rc.w <= 0 || rc.h <= 0)
        return;
    if (pass == 0)
    {
        // The background over the inner gridlines, the outer ones kept.
        const double z = m_sheetView->zoomRate();
        const pf::Color* white = m_sheetView->GetColor(GridColors::kCellBackground);
        c.setFillColor(white ? white->rgba() : pg::Rgba{1, 1, 1, 1});
        c.setShouldAntialias(false);
        // Keeps the fill between the outer gridlines. With z = 1, x = 10 and w = 50 it covers 11
        // to 60, while the gridlines occupy the pixels from 10 to 11 and from 60 to 61.
        const double l = std::floor(z * rc.x) + 1, r = std::floor(z * (rc.x + rc.w));
        const double t = std::floor(z * rc.y) + 1, b = std::floor(z * (rc.y + rc.h));
        if (r > l && b > t)
            fillBox(c, l / z, t / z, r / z, b / z);
        c.setShouldAntialias(true);
    }
    drawCell(c, area, record, record.row, record.col, pass == 0, pass == 1, pass == 2);
}

// Works out afresh, on every drawing, which text shows in which empty cell. A text cell that
// spills names itself as a source, and an empty cell names the cell whose text crosses it.
void DataContentTile::updateOverlappedCells(const pg::Rect& area)
{
    for (Row& row : cellsData)
        for (auto& cell : row)
        {
            // Sources are plain pointers into records that updateCache may have dropped since the
            // last drawing, so all are reset before any is read.
            cell->overlapFlags = 0;
            cell->leftSource = cell->rightSource = nullptr;
        }
    overlapCellsLeft.clear();
    overlapCellsRight.clear();
    for (size_t i = 0; i < cellsData.size(); ++i)
    {
        // One spare record per row and side, for a text that begins outside the cached columns.
        // They are members because cells point at them until the drawing is finished.
        overlapCellsLeft.emplace_back(new CellFacade());
        overlapCellsRight.emplace_back(new CellFacade());
    }
    int bound = 0;
    if (currentSheet)
        bound = std::max(currentSheet->GetNumNonEmptyCols(), currentSheet->Columns().GetMaxPosition() + 1);
    ZV_ASSERT(bound <= BaseSheetView::kMaxCol + 1, "Non empty cols count should be less then maximum col count");
    for (size_t i = 0; i < cellsData.size(); ++i)
        markLeftToRight(i, area);
    for (size_t i = 0; i < cellsData.size(); ++i)
        markRightToLeft(i, area, bound);
}

void DataContentTile::markLeftToRight(size_t i, const pg::Rect& area)
{
    Row& row = cellsData[i];
    const int r = m_curMinRow + static_cast<int>(i);
    const size_t n = row.size();
    for (size_t j = 0; j < n; ++j)
    {
        CellFacade& cell = *row[j];
        const int col = m_curMinCol + static_cast<int>(j);
        const double leftEdge = cell.cellRect.x, rightEdge = cell.cellRect.x + cell.cellRect.w;
        if (cell.covered)
            continue;
        if (cell.HasText())
        {
            // The flag makes drawCell leave out the right border that the text crosses. A filled
            // neighbour, a merged one or wrapped text keeps the text inside its own cell.
            if (j + 1 < n && !cell.wrapText && cell.textRect.x + cell.textRect.w > rightEdge && !blocks(*row[j + 1]))
            {
                cell.overlapFlags |= CellFacade::kOverlapRight;
                cell.rightSource = &cell;
            }
            // A cell with text of its own does not take in a neighbour's.
            continue;
        }
        CellFacade* candidate = nullptr;
        if (j == 0)
        {
            // Text may come from a cell left of the cached range.
            CellFacade& spare = *overlapCellsLeft[i];
            // Walks left over empty cells and stops at the first one with text or at a merged
            // area. Wrapped text ends the search without a candidate, as it does not spill.
            for (int c = col - 1; c >= 0 && !coveredAt(r, c); --c)
            {
                request(r, c, spare);
                if (!spare.HasText())
                    continue;
                if (!spare.wrapText)
                {
                    spare.Init(m_sheetView, area, static_cast<unsigned short>(r), static_cast<unsigned short>(c));
                    candidate = &spare;
                }
                break;
            }
        }
        else
        {
            CellFacade& left = *row[j - 1];
            // Passes a source along from cell to cell. If the text of A ends inside C, B gets A as
            // source with both flags, C takes A from B with only the left flag, and D finds no
            // right flag on C and gets nothing.
            candidate = left.covered     ? nullptr
                        : left.HasText() ? &left
                        : (left.overlapFlags & CellFacade::kOverlapRight) ? left.leftSource
                                                                           : nullptr;
        }
        if (candidate && candidate->HasText() && !candidate->wrapText && reaches(*candidate, leftEdge))
        {
            cell.leftSource = candidate;
            cell.overlapFlags |= CellFacade::kOverlapLeft;
            // The text also covers this cell's right edge, which is what lets the next cell take
            // the source over.
            if (reaches(*candidate, rightEdge))
                cell.overlapFlags |= CellFacade::kOverlapRight;
        }
    }
}

// The mirror of markLeftToRight, for text that runs out on the left, as centred or right-aligned
// text can. An empty cell may end up with a source on each side.
void DataContentTile::markRightToLeft(size_t i, const pg::Rect& area, int bound)
{
    Row& row = cellsData[i];
    const int r = m_curMinRow + static_cast<int>(i);
    const size_t n = row.size();
    // The index is unsigned, so it is tested before it is lowered: three cells are visited as 2,
    // 1, 0 without wrapping below zero.
    for (size_t k = n; k-- > 0;)
    {
        CellFacade& cell = *row[k];
        const int col = m_curMinCol + static_cast<int>(k);
        const double leftEdge = cell.cellRect.x, rightEdge = cell.cellRect.x + cell.cellRect.w;
        if (cell.covered)
            continue;
        if (cell.HasText())
        {
            // Column 0 has no neighbour to test, so text running out there is flagged without one.
            if (!cell.wrapText && cell.textRect.x < leftEdge && ((k > 0 && !blocks(*row[k - 1])) || col == 0))
            {
                cell.overlapFlags |= CellFacade::kOverlapLeft;
                cell.leftSource = &cell;
            }
            continue;
        }
        CellFacade* candidate = nullptr;
        if (k + 1 == n)
        {
            // Text may come from a cell right of the cached range.
            CellFacade& spare = *overlapCellsRight[i];
            // Goes right to the first cell with text or a merged area, but not past bound.
            for (int c = col + 1; c < bound && !coveredAt(r, c); ++c)
            {
                request(r, c, spare);
                if (!spare.HasText())
                    continue;
                if (!spare.wrapText)
                {
                    spare.Init(m_sheetView, area, static_cast<unsigned short>(r), static_cast<unsigned short>(c));
                    candidate = &spare;
                }
                break;
            }
        }
        else
        {
            CellFacade& right = *row[k + 1];
            // The left flag alone is not enough, because markLeftToRight sets it too for text
            // coming from the other side; only a rightSource shows that the text comes from the
            // right.
            candidate = right.covered    ? nullptr
                        : right.HasText() ? &right
                        : (right.overlapFlags & CellFacade::kOverlapLeft) && right.rightSource ? right.rightSource
                                                                                               : nullptr;
        }
        if (candidate && candidate->HasText() && !candidate->wrapText && candidate->textRect.x <= rightEdge)
        {
            cell.rightSource = candidate;
            cell.overlapFlags |= CellFacade::kOverlapRight;
            if (candidate->textRect.x <= leftEdge)
                cell.overlapFlags |= CellFacade::kOverlapLeft;
        }
    }
}

void DataContentTile::drawCell(pg::Context& c, const pg::Rect& area, CellFacade& cell, int row, int col, bool fill,
                               bool borders, bool text)
{
    // Covered cells are painted through the merged record, and a default cell that no text crosses
    // has nothing to show.
    if (cell.covered || (cell.isDefault && cell.overlapFlags == 0))
        return;
    // A merged record keeps its own rectangle, since its row and column name only the top-left
    // cell.
    const pg::Rect rc = cell.merged ? cell.cellRect : m_sheetView->GetCellsRect(TCellRange(row, col, row, col), area);
    const double z = m_sheetView->zoomRate();
    const double x = rc.x, y = rc.y, w = rc.w, h = rc.h;
    // In the first column and row the left and top lines move one device pixel outwards, as no
    // cell lies beyond them.
    const double k = col == 0 ? 1 : 0, k2 = row == 0 ? 1 : 0;
    if (fill)
    {
        c.setShouldAntialias(false);
        // White counts as no fill, so the gridlines around such a cell stay visible.
        if (cell.fillColor != 0x00FFFFFFu)
        {
            CGContextSetTColorFillColor(&c, cell.fillColor, 1);
            // With z = 1 and a cell at x = 64, y = 20, 64 wide and 20 high, the fill spans 64.5 to
            // 128.5 across and 19.5 to 39.5 down.
            const double l = (std::floor(z * x) + 0.5 - k) / z, t = (std::ceil(z * y) - 0.5 - k2) / z;
            const double r = (std::floor(z * (x + w)) + 0.5) / z, b = (std::ceil(z * (y + h)) - 0.5) / z;
            fillBox(c, l, t, r, b);
        }
        else if (cell.overlapFlags & CellFacade::kOverlapLeft)
        {
            // Text crosses the left edge: a white strip hides the gridline.
            CGContextSetTColorFillColor(&c, 0x00FFFFFFu, 1);
            const double l = (std::floor(z * x) - 0.5 - k) / z;
            // At z = 1 and x = 64 the strip runs from 63.5 to 66, over the gridline centred on
            // 64.5. The cell to the right of a crossed gridline is the one that hides it.
            const double r = (std::floor(z * l) + 3) / z;
            const double t = (std::ceil(z * y) + 0.5) / z, b = (std::ceil(z * (y + h)) - 1.5) / z;
            fillBox(c, l, t, r, b);
        }
        c.setShouldAntialias(true);
    }
    if (borders)
    {
        c.setShouldAntialias(false);
        const int wT = cell.topBorder.weight, wR = cell.rightBorder.weight;
        const int wB = cell.bottomBorder.weight, wL = cell.leftBorder.weight;
        const double fx = std::floor(z * x), fx1 = std::floor(z * (x + w));
        const double cy = std::ceil(z * y), cy1 = std::ceil(z * (y + h));
        auto side = [&](const CellDataBorder& b) {
            CGContextSetTColorStrokeColor(&c, b.color, 1);
            c.setLineWidth(b.weight / z);
            std::vector<double> dashes = dashesOf(b.style);
            // The pattern is in device pixels and the context is scaled, so it is divided by the
            // zoom just like the width.
            for (double& d : dashes)
                d /= z;
            c.setLineDash(0, dashes);
        };
        // A double line: the second stroke two device pixels inside the cell
        // from the first (dx, dy: the inward direction).
        auto stroke = [&](const CellDataBorder& b, double x0, double y0, double x1, double y1, double dx, double dy) {
            strokeLine(c, x0, y0, x1, y1);
            if (b.style == kDoubleStyle)
                strokeLine(c, x0 + 2 * dx / z, y0 + 2 * dy / z, x1 + 2 * dx / z, y1 + 2 * dy / z);
        };
        if (drawnStyle(cell.topBorder.style))
        {
            side(cell.topBorder);
            const double ly = (cy - 1 + oddHalf(wT) - k2) / z;
            // Where two borders meet, the heavier one takes the corner. With fx = 64, a left
            // weight of 3 and a top weight of 1, the top line starts at 64 - 1 + 3 = 66; with both
            // at 2 it starts at 63.
            const double x0 = (fx - (wL >= 2 ? 1 : 0) + (wL > wT ? wL : 0)) / z;
            const double x1 = (fx1 + 1 + (wR == 3 ? 1 : 0) - (wT < wR ? wR : 0)) / z;
            stroke(cell.topBorder, x0, ly, x1, ly, 0, 1);
        }
        if (drawnStyle(cell.bottomBorder.style))
        {
            side(cell.bottomBorder);
            const double ly = (cy1 - 1 + oddHalf(wB)) / z;
            const double x0 = (fx - (wL >= 2 ? 1 : 0) + (wL > wB ? wL : 0)) / z;
            const double x1 = (fx1 + 1 + (wR == 3 ? 1 : 0) - (wB < wR ? wR : 0)) / z;
            stroke(cell.bottomBorder, x0, ly, x1, ly, 0, -1);
        }
        // A text crossing this edge would be cut by the border, so the line is left out; the right
        // border below follows the same rule.
        if (drawnStyle(cell.leftBorder.style) && !(cell.overlapFlags & CellFacade::kOverlapLeft))
        {
            side(cell.leftBorder);
            const double lx = (fx + oddHalf(wL) - k) / z;
            // On equal weights the horizontal border wins, hence <= here against > above. With cy
            // = 20 and both weights 1 the line starts at 20; with a left weight of 3 and a top
            // weight of 1 it starts at 19.
            const double y0 = (cy - 1 - (wT >= 2 ? 1 : 0) + (wL <= wT ? wT : 0)) / z;
            const double y1 = (cy1 + (wB == 3 ? 1 : 0) - (wL <= wB ? wB : 0)) / z;
            stroke(cell.leftBorder, lx, y0, lx, y1, 1, 0);
        }
        if (drawnStyle(cell.rightBorder.style) && !(cell.overlapFlags & CellFacade::kOverlapRight))
        {
            side(cell.rightBorder);
            const double lx = (fx1 + oddHalf(wR)) / z;
            const double y0 = (cy - 1 - (wT >= 2 ? 1 : 0) + (wR <= wT ? wT : 0)) / z;
            const double y1 = (cy1 + (wB == 3 ? 1 : 0) - (wR <= wB ? wB : 0)) / z;
            stroke(cell.rightBorder, lx, y0, lx, y1, -1, 0);
        }
        // The dash pattern is not saved and restored here, so it is cleared to keep later strokes
        // solid.
        c.setLineDash(0, {});
        c.setShouldAntialias(true);
    }
    if (text)
    {
        c.setShouldAntialias(true);
        if (cell.HasText())
        {
            drawCellContent(c, cell, cell);
            return;
        }
        if (cell.overlapFlags == 0)
            return;
        // An empty cell draws its own slice of each text that crosses it. The slices join up
        // because every one uses the source's text box and differs only in its clip.
        CellFacade* first = cell.rightSource ? cell.rightSource : cell.leftSource;
        if (first)
            drawCellContent(c, *first, cell);
        // The two sources are compared so that one text is not drawn twice in the same cell.
        if (cell.leftSource && cell.rightSource && cell.leftSource != cell.rightSource)
            drawCellContent(c, *cell.leftSource, cell);
    }
}

// d supplies the text and its place, clip the cell it shows in; they are the same record when a
// cell draws its own text.
void DataContentTile::drawCellContent(pg::Context& c, const CellFacade& d, const CellFacade& clip)
{
    ZV_ASSERT(d.HasText(), "Cell pointer should be initialized");
    // A hidden row or column shows nothing of it.
    if (clip.cellRect.w <= 0 || clip.cellRect.h <= 0)
        return;
    if (m_listener)
    {
        DrawnItem item;
        item.isText = true;
        item.row = clip.row;
        item.col = clip.col;
        item.sourceRow = d.row;
        item.sourceCol = d.col;
        item.rect = d.textRect;
        // Points into the record instead of copying the string. A text spread over three cells is
        // reported three times, with the same source and a different cell.
        item.text = &d.textString;
        item.alignment = d.textAlignment;
        report(item);
    }
    c.save();
    c.clipToRect(clip.cellRect);
    CGContextSetTColorFillColor(&c, d.textColor, 1);
    // Has to be matched by the popContext at the end, so no return may be added in between.
    pg::pushContext(&c);
    const pf::Color colour = modelColor(d.textColor);
    if (d.wrapText)
    {
        // Any alignment other than centre or right is drawn as left.
        const pf::TextAlignment align = d.textAlignment == CellFacade::kAlignCentre  ? pf::TextAlignment::Center
                                        : d.textAlignment == CellFacade::kAlignRight ? pf::TextAlignment::Right
                                                                                     : pf::TextAlignment::Left;
        pf::TextDrawing::draw(c, d.textString, d.textRect, d.font, colour, d.breakMode(), align);
    }
    else
    {
        // One line from the box's origin.
        const pg::Rect at{d.textRect.x, d.textRect.y, std::max(d.textRect.w, 0.0) * 2 + 100, d.font.lineHeight()};
        // Left alignment because the box's x already allows for the cell's alignment. The box is
        // made generous, 260 for a text 80 wide, and the clip to the cell is what limits the text.
        pf::TextDrawing::draw(c, d.textString, at, d.font, colour, pf::LineBreakMode::Clip, pf::TextAlignment::Left, 1);
    }
    if (d.underline || d.strikeout)
        drawTextLines(c, d);
    pg::popContext();
    c.restore();
}

// Paints underline and strikeout as filled boxes on whole device pixels. It repeats the placing
// done in drawCellContent, so a change to the text's layout there has to be made here too.
void DataContentTile::drawTextLines(pg::Context& c, const CellFacade& d)
{
    const double z = zoomScale();
    const double lineHeight = d.font.lineHeight();
    if (d.font.isNull() || !(lineHeight > 0) || !(z > 0))
        return;
    // The lines as the text was drawn: one from the box's origin, or the
    // wrapped lines that fit the box, each placed by the alignment.
    struct Piece
    {
        double x, width;
    };
    std::vector<Piece> pieces;
    if (d.wrapText)
    {
        int fit = 0;
        if (std::isfinite(d.textRect.h) && d.textRect.h > 0)
            fit = std::max(1, int(std::floor(d.textRect.h / lineHeight + 1e-9)));
        for (const pf::TextDrawing::Line& l : pf::TextDrawing::layout(d.textString, d.font, d.textRect.w, d.breakMode(), fit))
        {
            double x = d.textRect.x;
            if (d.textAlignment == CellFacade::kAlignCentre)
                x += (d.textRect.w - l.width) / 2;
            else if (d.textAlignment == CellFacade::kAlignRight)
                x += d.textRect.w - l.width;
            pieces.push_back(Piece{x, l.width});
        }
    }
    else
        pieces.push_back(Piece{d.textRect.x, pf::TextDrawing::width(d.textString, d.font)});
    // In device pixels: a line about a fifteenth of the size thick, a tenth
    // of the size below the baseline; a double underline's second line one
    // line's thickness below the first. The strikeout line stands about a
    // quarter of the size above the baseline, through the middle of the
    // small letters, as the fonts' own tables place it.
    const double size = d.font.pointSize() * z;
    const double thick = std::max(1.0, std::round(size / 15));
    const double below = std::max(1.0, std::round(size / 10));
    const double above = std::max(1.0, std::round(size * 0.26));
    c.setShouldAntialias(false);
    CGContextSetTColorFillColor(&c, d.textColor, 1);
    double baseline = d.textRect.y + d.font.ascender();
    for (const Piece& p : pieces)
    {
        if (p.width > 0)
        {
            const double top = std::floor(baseline * z) + below;
            const double left = std::round(p.x * z), right = std::round((p.x + p.width) * z);
            if (d.underline)
                fillBox(c, left / z, top / z, right / z, (top + thick) / z);
            if (d.underline == 2)
                fillBox(c, left / z, (top + 2 * thick) / z, right / z, (top + 3 * thick) / z);
            if (d.strikeout)
            {
                // Half the thickness is taken off so that the line is centred on its height: with
                // the baseline at 40, above = 6 and thick = 3, it covers 33 to 36.
                const double through = std::floor(baseline * z) - above - std::floor(thick / 2);
                fillBox(c, left / z, through / z, right / z, (through + thick) / z);
            }
        }
        // Outside the width test, so an empty wrapped line gets no rule but still moves the next
        // line down.
        baseline += lineHeight;
    }
    c.setShouldAntialias(true);
}
