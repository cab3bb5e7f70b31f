// The sheet view's geometry: unit conversions, the pixel ratios of the
// workbook's default font, the row and column position tables, hit tests
// and column names.
#include "apps/kit/drawing/FontCreator.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorModel;

namespace {

// Twips of a row or column information run in pixels: 0 for a hidden one,
// the default for none or a negative size. Sizes are taken as 16-bit
// values, as every conversion is.
uint16_t runPixels(const SheetView& view, const TRowColRuns& runs, int index, int defaultTwips)
{
    const TRowColInfo* info = runs.Find(index);
    if (info && info->hidden)
        return 0;
    // A size of zero counts as a real size; only a negative size, or no run at all, falls back to
    // the default.
    const int twips = info && info->size >= 0 ? info->size : defaultTwips;
    return view.TwipsToPixels(static_cast<uint16_t>(twips));
}

// max(non-empty count, highest index covered by a run + 1): the last
// table index.
int tableEnd(int nonEmpty, const TRowColRuns& runs)
{
    // With 12 non-empty rows and a run reaching index 19 the result is 20, so formatted rows past
    // the data still get positions.
    return std::max(nonEmpty, runs.GetMaxPosition() + 1);
}

std::string fontNameText(const CsString* name)
{
    if (!name || !name->m_pBuffer)
        return std::string();
    return ORX::ToUtf8(name->m_pBuffer, name->m_ulCount);
}

} // namespace

uint16_t SheetView::PixelsToTwips(uint16_t pixels) const
{
    // The product is taken in 32 bits because 16-bit pixels times 1440 would overflow 16. At 160
    // pixels per inch, 16 pixels give 144 twips; the final cast keeps the low 16 bits, so results
    // above 65535 wrap.
    return static_cast<uint16_t>(static_cast<uint32_t>(pixels) * 1440u / logPixelsY);
}

uint16_t SheetView::PointsToPixels(uint16_t points) const
{
    // The division drops the fraction, so a round trip can lose a point: at 160 pixels per inch 10
    // points give 22 pixels, and PixelsToPoints turns 22 back into 9.
    return static_cast<uint16_t>(static_cast<uint32_t>(points) * logPixelsY / 72u);
}

uint16_t SheetView::PixelsToPoints(uint16_t pixels) const
{
    return static_cast<uint16_t>(static_cast<uint32_t>(pixels) * 72u / logPixelsY);
}

uint16_t SheetView::CharsToPixels(uint16_t chars) const
{
    // A char unit is 1/256 of the width of the default font's zero: with a zero 11 pixels wide,
    // 2560 units make 110 pixels.
    return static_cast<uint16_t>(static_cast<uint32_t>(chars) * zeroWidth / 256u);
}

uint16_t SheetView::PixelsToChars(uint16_t pixels) const
{
    // The zero width is the divisor below, so a font that measured as nothing gives 0 instead of a
    // division by zero.
    if (zeroWidth == 0)
        return 0;
    return static_cast<uint16_t>(static_cast<uint32_t>(pixels) * 256u / zeroWidth);
}

void SheetView::CalcPixelsRatios()
{
    // Set before the early return, so the conversions that divide by it have a divisor even when
    // no sheet is active.
    logPixelsY = 160;
    TabulorModel* m = model();
    ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet)
        return;
    const CWorkbook& workbook = sheet->Workbook();
    TCellFont font;
    font.Clear();
    std::string name;
    try
    {
        if (workbook.FontTable().Count() > 0)
            workbook.FontTable().GetL(0, font);
        // If only this lookup throws, the font record has already been read: its height is still
        // used below, with an empty name.
        name = fontNameText(workbook.FontNameTable().GetL(font.nameIndex));
    }
    catch (const CsException&)
    {
        // A font or name index past its table: the platform's default face.
    }
    defaultFontName = name;
    // Heights are in twips, twenty to a point, so the fallback of 200 is 10 points.
    defaultFontTwips = font.height > 0 ? font.height : 200;
    const pf::Font f = FontCreator::Create(name, static_cast<float>(font.height / 10), false, false);
    // Measured widths are cut to whole pixels, so 11.9 becomes 11; every char conversion then
    // builds on that whole number.
    zeroWidth = static_cast<uint16_t>(pf::TextDrawing::width(u"0", f));
    spaceWidth = static_cast<uint16_t>(pf::TextDrawing::width(u" ", f));
}

uint16_t SheetView::GetRowHeightInPixels(int row) const
{
    TabulorModel* m = model();
    const ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    // Without a sheet the answer is the default left by the last CalcRowsPositions that had one.
    if (!sheet)
        return defaultRowSize;
    return runPixels(*this, sheet->Rows(), row, sheet->DefaultRowHeight());
}

uint16_t SheetView::GetColWidthInPixels(int col) const
{
    TabulorModel* m = model();
    const ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet)
        return defaultColSize;
    return runPixels(*this, sheet->Columns(), col, sheet->DefaultColumnWidth());
}

// Entry i holds the top of row i, so it depends on the height of row i - 1 and on all entries
// before it. Only rows first to last are measured again; later rows keep their old heights and are
// merely shifted.
void SheetView::CalcRowsPositions(unsigned short first, unsigned short last)
{
    TabulorModel* m = model();
    const ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet)
        return;
    defaultRowSize = TwipsToPixels(static_cast<uint16_t>(sheet->DefaultRowHeight()));
    const size_t oldSize = rowPosition.size();
    // An empty table has nothing to start from but row 0.
    size_t f = first;
    if (f + 1 > oldSize)
        f = oldSize ? oldSize - 1 : 0;
    const size_t n = static_cast<size_t>(tableEnd(sheet->GetNumNonEmptyRows(), sheet->Rows()));
    rowPosition.resize(n + 1, 0);
    rowPosition[0] = 0;
    uint32_t oldPrevious = f < oldSize ? rowPosition[f] : 0;
    for (size_t i = f + 1; i <= n; ++i)
    {
        const uint32_t oldHere = i < oldSize ? rowPosition[i] : 0;
        uint32_t next;
        // Entry i belongs to row i - 1, hence last + 1. With first and last both 2, entry 3 is
        // measured, while entry 4 becomes the new entry 3 plus the old distance from 3 to 4.
        // Entries beyond the old table have no old distance and are measured.
        if (i < oldSize && i > static_cast<size_t>(last) + 1)
            next = rowPosition[i - 1] + (oldHere - oldPrevious);
        else
        {
            const uint16_t h = GetRowHeightInPixels(static_cast<int>(i - 1));
            // Neighbouring rows overlap by one pixel, so rows 20 pixels high start at 0, 19 and
            // 38. A hidden row adds nothing, and the next row starts at the same position.
            next = rowPosition[i - 1] + (h ? h - 1u : 0u);
        }
        rowPosition[i] = next;
        // The old value has to be carried along, because the table entry it came from has just
        // been overwritten.
        oldPrevious = oldHere;
    }
}

// There is no last column here: each column from first to the end of the table is measured again.
void SheetView::CalcColsPositions(unsigned short first)
{
    TabulorModel* m = model();
    const ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    if (!sheet)
        return;
    defaultColSize = TwipsToPixels(static_cast<uint16_t>(sheet->DefaultColumnWidth()));
    const size_t oldSize = colPosition.size();
    size_t f = first;
    if (f + 1 > oldSize)
        f = oldSize ? oldSize - 1 : 0;
    const size_t n = static_cast<size_t>(tableEnd(sheet->GetNumNonEmptyCols(), sheet->Columns()));
    colPosition.resize(n + 1, 0);
    colPosition[0] = 0;
    for (size_t i = f + 1; i <= n; ++i)
    {
        const uint16_t w = GetColWidthInPixels(static_cast<int>(i - 1));
        colPosition[i] = colPosition[i - 1] + (w ? w - 1u : 0u);
    }
}

void SheetView::CalcGrid()
{
    CalcColsPositions();
    CalcRowsPositions();
    CalcDrawingsPositions();
}

// Walks from row 0, so the cost grows with the row number. With rows at 0, 19 and 38, a v of 19
// still gives row 0 and 20 gives row 1. Past the end it stops at kMaxRow.
int SheetView::GetRowNumber(int v) const
{
    int i = 0;
    // The signed 64-bit comparison keeps a negative v at row 0. A hidden row shares its position
    // with the next one, so the walk steps over it.
    while (i < kMaxRow && static_cast<int64_t>(RowPos(i + 1)) < v)
        ++i;
    return i;
}

int SheetView::GetColNumber(int v) const
{
    int i = 0;
    while (i < kMaxCol && static_cast<int64_t>(ColPos(i + 1)) < v)
        ++i;
    return i;
}

std::string SheetView::GetColName(unsigned short n)
{
    if (n == 0)
        return std::string();
    // Columns count from 1 and there is no zero digit, hence the n - 1: 26 is Z, 27 has q = 1 and
    // remainder 0 and gives AA, and 702 gives ZZ.
    const unsigned q = (n - 1u) / 26u;
    std::string name = q ? GetColName(static_cast<unsigned short>(q)) : std::string();
    name += static_cast<char>('A' + (n - 1u) % 26u);
    return name;
}

TCellRef SheetView::GetTopLeftCell() const
{
    pg::Point offset;
    if (m_contentScrollView)
        offset = m_contentScrollView->contentOffset();
    // Scroll offsets are in zoomed points and cell positions are not: an offset of 170 at a zoom
    // of 0.85 lies at 200 on the sheet.
    const double z = zoomRate();
    // A cell whose left or top edge lies at the corner is the top-left one,
    // not the one before it that ends there (a thousandth of a point over the
    // edge takes it).
    constexpr double kOverTheEdge = 1e-3;
    const TCellRange visible = CalcVisibleRange(pg::Rect{offset.x / z + kOverTheEdge, offset.y / z + kOverTheEdge, 0, 0});
    return visible.topLeft;
}

TCellRange SheetView::GetTextRange(unsigned short, unsigned short) const
{
    return TCellRange();
}
