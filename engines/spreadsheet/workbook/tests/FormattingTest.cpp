// Formatting actions and operations on cells, whole rows, whole columns and
// the whole sheet; row heights and column widths; checked against a model of
// the formatting every position shows, with undo and redo.
#include <gtest/gtest.h>

#include <random>

#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"
#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace formatting_test {

using namespace ORX::TB_Engine;
using namespace zvdoc;

namespace {

// The given sheet is passed twice to each TCellRangeEx, so a range stays on that one sheet. An
// empty list gives an empty collection rather than a null pointer; the misuse test checks the two
// cases separately.
CellRangeCollectionPtr rangesOf(ISpreadSheet* sheet, const std::vector<TCellRange>& list)
{
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    for (const TCellRange& r : list)
        ranges->push_back(TCellRangeEx(r, sheet, sheet));
    return ranges;
}

// A range counts as whole rows only because it runs from column 0 to kMaxCol. The resize test
// shows that a block such as 0,0 to 9,9 is not taken as rows or columns.
TCellRange rows(int top, int bottom)
{
    return TCellRange(top, 0, bottom, kMaxCol);
}

TCellRange columns(int left, int right)
{
    return TCellRange(0, left, kMaxRow, right);
}

// This range satisfies both the whole-row and the whole-column shape, and operations treat it as a
// case of its own: resizing it sets the default size, and formatting it makes no crossing cells.
const TCellRange kWholeSheet(0, 0, kMaxRow, kMaxCol);

// The kinds of the commands of a compound, in order.
std::string kinds(const TB_CompoundCommand& commands)
{
    // An empty compound gives "", which the tests below use to assert that an operation recorded
    // nothing.
    std::string out;
    for (int i = 0; i < commands.Count(); ++i)
    {
        const TB_Command* c = commands.At(i);
        // A command of none of these types prints as "?", so an unexpected kind fails the
        // comparison instead of dropping out of the text.
        const char* name = dynamic_cast<const TB_Command_AddCellFont*>(c)               ? "font"
                           : dynamic_cast<const TB_Command_AddCellFormat*>(c)           ? "format"
                           : dynamic_cast<const TB_Command_SetCellFormat*>(c)           ? "cell"
                           : dynamic_cast<const TB_Command_AddContentFormat*>(c)        ? "code"
                           : dynamic_cast<const TB_Command_AddColor*>(c)                ? "color"
                           : dynamic_cast<const TB_Command_SetRowOrColumnRangeInfo*>(c) ? "info"
                           : dynamic_cast<const TB_Command_SetDefaultRowOrColSize*>(c)  ? "default"
                                                                                        : "?";
        out += (out.empty() ? "" : " ") + std::string(name);
    }
    return out;
}

// Runs the operation outside the document, keeping its commands.
struct Applied
{
    // Executing changes the workbook at once; the commands are kept only so that a test can list,
    // undo or redo them. A temporary Applied therefore leaves its changes in place when it is
    // destroyed, and several tests rely on that. The document's own undo knows nothing of these
    // edits.
    Applied(CWorkbook& wb, TB_Operation& op) { op.Execute(wb, commands); }
    TB_CompoundCommand commands;
};

// The result is an index into the cell format table, resolved for cells that are not stored too,
// through the formats of their row or column.
int effective(const ISpreadSheet& sheet, int row, int col)
{
    return TB_Command_Utils::GetEffectiveCellFormat(sheet, TCellRef(row, col));
}

// Reads sheet 0 of the workbook whatever sheet a test has in hand, and returns a copy of the
// record, so a caller can keep it across later edits.
TCellFormat effectiveFormat(const CWorkbook& wb, int row, int col)
{
    TCellFormat format;
    wb.CellFormatTable().GetL(effective(*wb.Sheet(0), row, col), format);
    return format;
}

TCellFont effectiveFont(const CWorkbook& wb, int row, int col)
{
    TCellFont font;
    wb.FontTable().GetL(effectiveFormat(wb, row, col).fontIndex, font);
    return font;
}

// A cell that holds a format but no value counts as stored. The crossing cells that row and column
// formatting creates are found this way.
bool stored(const ISpreadSheet& sheet, int row, int col)
{
    return !sheet.IsCellEmpty(row, col);
}

// A format of the table with one attribute changed from format 0.
int addFormat(CWorkbook& wb, std::function<void(TCellFormat&)> change)
{
    // Starting from format 0 means that two formats made here differ only in what their callbacks
    // set, font included. The returned index is the one to put into cells or row and column infos.
    TCellFormat format;
    wb.CellFormatTable().GetL(0, format);
    change(format);
    return wb.CellFormatTable().AddL(format);
}

// Prints first-last:size/format with "h" for hidden and a space after each run, so row 6 hidden at
// height 20 without a format is "6-6:20/-1h ". Neighbouring runs are not merged here, so the text
// also shows where an operation cut them.
std::string runsText(const TRowColRuns& runs)
{
    std::string out;
    for (const auto& run : runs)
        out += std::to_string(run.first) + "-" + std::to_string(run.last) + ":" + std::to_string(run.info.size) +
               "/" + std::to_string(run.info.cellFormatIndex) + (run.info.hidden ? "h" : "") + " ";
    return out;
}

} // namespace

TEST(Formatting, AnUnstoredCellMadeBoldIsCreatedAndUndoRemovesIt)
{
    DocFixture f;
    // A new record is appended to the table, so the count taken now is the index that the first
    // added format will get, as checked on the cell below.
    const int formats = f.workbook().CellFormatTable().Count();
    TB_Operation_FontWeight bold(0, rangesOf(&f.sheet(), {TCellRange(2, 2, 2, 2)}), 700);
    // This goes through the document, not through Applied, because the test needs the document's
    // own Undo further down.
    f.dom.Execute(bold, TB_EditContextPtr());
    TCell cell(2, 2);
    ASSERT_TRUE(f.sheet().GetCellCopy(cell));
    EXPECT_TRUE(cell.value.IsEmpty());
    EXPECT_EQ(formats, cell.formatIndex);
    EXPECT_EQ(700, effectiveFont(f.workbook(), 2, 2).weight);
    f.dom.Undo();
    EXPECT_FALSE(stored(f.sheet(), 2, 2));

    // Font commands come in the order font, format, cell; two cells from the
    // same format share the new one.
    TB_Operation_FontWeight twice(0, rangesOf(&f.sheet(), {TCellRange(0, 0, 0, 1)}), 700);
    Applied run(f.workbook(), twice);
    EXPECT_EQ("font format cell font format cell", kinds(run.commands));
    EXPECT_EQ(effective(f.sheet(), 0, 0), effective(f.sheet(), 0, 1));
}

TEST(Formatting, AttributeChangesRecordNothingWhenTheValueIsThere)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    const int bordered = addFormat(wb, [](TCellFormat& fmt) {
        // The border style is set while hasBorders stays false, a pair that tells the two outcomes
        // apart: an operation that finds style 2 already there must leave the flag false, and one
        // that really changes the style turns it on.
        fmt.leftBorderStyle = 2;
        fmt.hasBorders = false;
    });
    const int filled = addFormat(wb, [](TCellFormat& fmt) { fmt.SetEffectiveCellColorID(TB_Color::Indexed(10)); });
    TCell a(0, 0);
    a.formatIndex = bordered;
    f.sheet().SetCellL(a);
    TCell b(0, 1);
    b.formatIndex = filled;
    f.sheet().SetCellL(b);
    const CellRangeCollectionPtr first = rangesOf(&f.sheet(), {TCellRange(0, 0, 0, 0)});
    const CellRangeCollectionPtr second = rangesOf(&f.sheet(), {TCellRange(0, 1, 0, 1)});

    TB_Operation_LeftBorderStyle sameBorder(0, first, 2);
    EXPECT_EQ("", kinds(Applied(wb, sameBorder).commands));
    EXPECT_FALSE(effectiveFormat(wb, 0, 0).hasBorders);
    TB_Operation_LeftBorderStyle newBorder(0, first, 5);
    EXPECT_EQ("format cell", kinds(Applied(wb, newBorder).commands));
    EXPECT_TRUE(effectiveFormat(wb, 0, 0).hasBorders);
    EXPECT_EQ(5, effectiveFormat(wb, 0, 0).leftBorderStyle);

    TB_Operation_CellColor sameFill(0, second, TB_Color::Indexed(10));
    EXPECT_EQ("", kinds(Applied(wb, sameFill).commands));
    // Index -1 stands for no fill. Applying it to a filled cell is a real change and must also
    // reset the fill pattern to 0, not just the colour.
    TB_Operation_CellColor noFill(0, second, TB_Color::Indexed(-1));
    EXPECT_EQ("format cell", kinds(Applied(wb, noFill).commands));
    EXPECT_EQ(0, effectiveFormat(wb, 0, 1).fillPattern);

    // Italic is bit 3 alone.
    TCellFont underlined;
    wb.FontTable().GetL(0, underlined);
    // Bit 0 is set beforehand to prove that italic leaves the other bits alone: 1 with bit 3 added
    // is 9, and taking bit 3 away again gives 1, not 0.
    underlined.styleFlags = 1;
    TCellFormat withFont;
    wb.CellFormatTable().GetL(0, withFont);
    withFont.fontIndex = wb.FontTable().AddL(underlined);
    TCell c(0, 2);
    c.formatIndex = wb.CellFormatTable().AddL(withFont);
    f.sheet().SetCellL(c);
    TB_Operation_FontItalic italic(0, rangesOf(&f.sheet(), {TCellRange(0, 2, 0, 2)}), true);
    Applied(wb, italic);
    EXPECT_EQ(9u, effectiveFont(wb, 0, 2).styleFlags);
    TB_Operation_FontItalic upright(0, rangesOf(&f.sheet(), {TCellRange(0, 2, 0, 2)}), false);
    Applied(wb, upright);
    EXPECT_EQ(1u, effectiveFont(wb, 0, 2).styleFlags);

    // The number format adds its code for every visited cell, even one that
    // keeps its format.
    const CsString code = text("0.0%");
    // Neither cell has a format of its own yet, so each one records the full group of code, format
    // and cell. The second run with the same code finds the format in place, and only the two code
    // commands remain.
    TB_Operation_NumberFormat percent(0, rangesOf(&f.sheet(), {TCellRange(1, 0, 1, 1)}), code);
    EXPECT_EQ("code format cell code format cell", kinds(Applied(wb, percent).commands));
    TB_Operation_NumberFormat again(0, rangesOf(&f.sheet(), {TCellRange(1, 0, 1, 1)}), code);
    EXPECT_EQ("code code", kinds(Applied(wb, again).commands));
    EXPECT_TRUE(wb.FormatTable().GetL(effectiveFormat(wb, 1, 1).contentFormatIndex)->GetOriginalFormatCode() ==
                code);
}

TEST(Formatting, WholeRowsAndColumnsFormatCrossingCellsStoredCellsAndTheirInfo)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    const int red = addFormat(wb, [](TCellFormat& fmt) { fmt.SetEffectiveCellColorID(TB_Color::Indexed(10)); });

    // Column C bold while row 5 has a format of its own: C5 gets row 5's
    // format plus bold, then column C's info gets bold.
    sheet.Rows().Set(5, 5, TRowColInfo(-1, red, 0, false));
    // Row and column numbers count from zero throughout, so the "C5" of the comments is row 5,
    // column 2 in the calls. That position is where the selected column crosses a row that has a
    // format.
    TB_Operation_FontWeight boldC(0, rangesOf(&sheet, {columns(2, 2)}), 700);
    Applied run(wb, boldC);
    EXPECT_EQ("font format cell font format info", kinds(run.commands));
    ASSERT_TRUE(stored(sheet, 5, 2));
    EXPECT_EQ(700, effectiveFont(wb, 5, 2).weight);
    EXPECT_EQ(TB_Color::Indexed(10), effectiveFormat(wb, 5, 2).GetEffectiveCellColorID());
    // Row 40000 has no info of its own, so the bold seen there can only come from column 2's info.
    // The position 5,3 lies outside the selection and must stay at weight 400.
    EXPECT_EQ(700, effectiveFont(wb, 40000, 2).weight);
    EXPECT_EQ(400, effectiveFont(wb, 5, 3).weight);
    // Undo must take away both the crossing cell and the column's run, since neither existed
    // before. The next part also depends on this, because it counts stored cells from zero.
    run.commands.Undo(wb);
    EXPECT_FALSE(stored(sheet, 5, 2));
    EXPECT_EQ("", runsText(sheet.Columns()));

    // Rows 2-4 with a width-only run on column B and a formatted run on D:
    // only D2..D4 become stored cells.
    sheet.Rows().Clear();
    // A run with a size but format -1 contributes nothing to what its cells show. Column 1
    // therefore needs no crossing cells, while column 3, which has a format, does.
    sheet.Columns().Set(1, 1, TRowColInfo(2000, -1, 0, false));
    sheet.Columns().Set(3, 3, TRowColInfo(-1, red, 0, false));
    TB_Operation_WrapText wrap(0, rangesOf(&sheet, {rows(2, 4)}), true);
    Applied wrapRun(wb, wrap);
    // Three rows crossing one formatted column make three cells. Had the width-only column been
    // counted as formatted, there would be six.
    EXPECT_EQ(3, sheet.GetCellCount());
    for (int row = 2; row <= 4; ++row)
    {
        EXPECT_FALSE(stored(sheet, row, 1));
        EXPECT_TRUE(stored(sheet, row, 3));
        // The columns cover each way to get a format here: 0 and 200 have no column info, 1 has
        // only a width, and 3 goes through a crossing cell.
        for (int col : {0, 1, 3, 200})
            EXPECT_TRUE(effectiveFormat(wb, row, col).wrapText) << row << "," << col;
        EXPECT_EQ(TB_Color::Indexed(10), effectiveFormat(wb, row, 3).GetEffectiveCellColorID());
    }
    EXPECT_FALSE(effectiveFormat(wb, 5, 3).wrapText);
    // Wrap off on rows without a format still gives them one (a copy of
    // format 0); below the used area no stored cell is visited.
    // D9, whose format had wrap off already, keeps showing column D's fill
    // under the row's new format.
    TB_Operation_WrapText unwrap(0, rangesOf(&sheet, {rows(9, 9)}), false);
    // The row's info is written first and the crossing cell after it. The cell command is needed
    // although the cell's format does not change: without a stored cell, the row's new format
    // would hide column 3's fill.
    EXPECT_EQ("format info cell", kinds(Applied(wb, unwrap).commands));
    ASSERT_NE(nullptr, sheet.Rows().Find(9));
    EXPECT_NE(-1, sheet.Rows().Find(9)->cellFormatIndex);
    // The crossing cell refers to the column's format record itself, not to a copy, because
    // switching wrap off changed nothing in it.
    EXPECT_EQ(red, effective(sheet, 9, 3));
    EXPECT_FALSE(stored(sheet, 9, 1));
    // A format action and a font action both start such a row from format
    // 0 (a style record): with format 0 filled and centred, a row made
    // italic keeps showing the fill, the alignment and the number format.
    TCellFormat zero;
    // Format 0 is rewritten in place rather than added as a new record, so what is built from
    // format 0 after this point starts with the fill, the alignment and the content format set
    // here.
    wb.CellFormatTable().GetL(0, zero);
    zero.SetEffectiveCellColorID(TB_Color::Indexed(12));
    zero.horAlign = TCellFormat::EHorCentre;
    zero.contentFormatIndex = 2;
    wb.CellFormatTable().SetL(0, zero);
    TB_Operation_FontItalic italic(0, rangesOf(&sheet, {rows(12, 12)}), true);
    Applied(wb, italic);
    TCellFormat rowFormat;
    // Row 9 got its format from a format action and row 12 from a font action. Both records must
    // carry isStyle, which shows that both were started from format 0.
    wb.CellFormatTable().GetL(sheet.Rows().Find(9)->cellFormatIndex, rowFormat);
    EXPECT_TRUE(rowFormat.isStyle);
    wb.CellFormatTable().GetL(sheet.Rows().Find(12)->cellFormatIndex, rowFormat);
    EXPECT_TRUE(rowFormat.isStyle);
    EXPECT_NE(0u, effectiveFont(wb, 12, 4).styleFlags & 8u);
    EXPECT_EQ(TB_Color::Indexed(12), effectiveFormat(wb, 12, 4).GetEffectiveCellColorID());
    EXPECT_EQ(TCellFormat::EHorCentre, effectiveFormat(wb, 12, 4).horAlign);
    EXPECT_EQ(2, effectiveFormat(wb, 12, 4).contentFormatIndex);
}

TEST(Formatting, TheWholeSheetChangesStoredCellsColumnsAndFormattedRows)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    const int red = addFormat(wb, [](TCellFormat& fmt) { fmt.SetEffectiveCellColorID(TB_Color::Indexed(10)); });
    const int centred = addFormat(wb, [](TCellFormat& fmt) { fmt.horAlign = TCellFormat::EHorCentre; });
    // The setup has one of each case: a row with only a height, rows with a format, a column with
    // a format and one stored cell away from all of them.
    sheet.Rows().Set(3, 3, TRowColInfo(500, -1, 0, false));
    sheet.Rows().Set(7, 8, TRowColInfo(-1, centred, 0, false));
    sheet.Columns().Set(1, 1, TRowColInfo(-1, red, 0, false));
    sheet.SetCellL(numberCell(10, 10, 1));

    TB_Operation_FontItalic italic(0, rangesOf(&sheet, {kWholeSheet}), true);
    Applied run(wb, italic);
    // No crossing cells: only the stored one.
    EXPECT_EQ(1, sheet.GetCellCount());
    // The rows stand for no info, height only, own format, the row of the stored cell and the last
    // row; the columns for the first, the filled one, the column of the stored cell and the last.
    for (int row : {0, 3, 7, 10, 65535})
        for (int col : {0, 1, 10, 255})
            EXPECT_NE(0u, effectiveFont(wb, row, col).styleFlags & 8u) << row << "," << col;
    // The height-only row keeps showing column B's fill; the centred rows
    // keep their alignment.
    EXPECT_EQ(TB_Color::Indexed(10), effectiveFormat(wb, 3, 1).GetEffectiveCellColorID());
    // The height-only row must not receive a format, because a row's format takes precedence over
    // a column's and would cover column 1's fill. Rows 7 and 8 already had one, so theirs is
    // changed instead.
    EXPECT_EQ(-1, sheet.Rows().Find(3)->cellFormatIndex);
    EXPECT_EQ(TCellFormat::EHorCentre, effectiveFormat(wb, 7, 1).horAlign);
    // Column B keeps its fill under the new format; the others share one.
    ASSERT_EQ(3u, sheet.Columns().Count());
    // Three runs that reach column 255 can only be 0-0, 1-1 and 2-255: the filled column stays
    // apart, and the columns on either side of it carry the shared format.
    EXPECT_EQ(255, sheet.Columns().At(2).last);
}

TEST(Formatting, PreparedFormatsColoursAndMisuse)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();

    // A colour already in the table: its index, one colour command first.
    const int at = wb.ColorTable().FindByValue(0x0000FF);
    TB_Operation_AddAndApplyCellColor fill(0, rangesOf(&sheet, {TCellRange(0, 0, 0, 0)}), 0x0000FF);
    EXPECT_EQ("color format cell", kinds(Applied(wb, fill).commands));
    EXPECT_EQ(TB_Color::Indexed(at), effectiveFormat(wb, 0, 0).GetEffectiveCellColorID());
    TB_Operation_AddAndApplyFontColor fontColor(0, rangesOf(&sheet, {TCellRange(0, 0, 0, 0)}), 0x0000FF);
    // A font colour is part of the font record, so this needs a font command between the colour
    // and the format, which the fill above did not.
    EXPECT_EQ("color font format cell", kinds(Applied(wb, fontColor).commands));

    // A prepared format: the whole of it, on cells and rows.
    TCellFont font;
    font.height = 300;
    TCellFormat base;
    base.verAlign = TCellFormat::EVerTop;
    const TB_CellFormatProvider provider(font, text("0.00E+00"), base);
    // The font, code and format are recorded once and shared by both targets; after them comes one
    // cell command for the single cell and one info command for row 4.
    TB_Operation_ApplyCellFormat apply(0, rangesOf(&sheet, {TCellRange(1, 1, 1, 1), rows(4, 4)}), provider);
    EXPECT_EQ("font code format cell info", kinds(Applied(wb, apply).commands));
    for (const TCellRef& pos : {TCellRef(1, 1), TCellRef(4, 100)})
    {
        EXPECT_EQ(TCellFormat::EVerTop, effectiveFormat(wb, pos.row, pos.col).verAlign);
        EXPECT_EQ(300, effectiveFont(wb, pos.row, pos.col).height);
    }

    // Misuse: nothing applied and a defined code.
    const std::string snapshot = sheetSnapshot(sheet);
    const int formats = wb.CellFormatTable().Count();
    const int colors = wb.ColorTable().Count();
    TB_CompoundCommand commands;
    // Font heights are written as int16_t in these tests, and that type ends at 32767, so 40000
    // cannot be held. The selection mixes cells and rows to show that none of them is touched
    // before the refusal.
    TB_Operation_FontSize huge(0, rangesOf(&sheet, {TCellRange(0, 0, 3, 3), rows(1, 2)}), 40000);
    EXPECT_EQ(22541, codeOf([&] { huge.Execute(wb, commands); }));
    TB_Operation_WrapText badSheet(3, rangesOf(&sheet, {TCellRange(0, 0, 3, 3)}), true);
    EXPECT_EQ(22541, codeOf([&] { badSheet.Execute(wb, commands); }));
    // The sheet index has to be rejected before the colour is added; otherwise the colour count
    // would differ at the end although no cell changed.
    TB_Operation_AddAndApplyCellColor badColour(-1, rangesOf(&sheet, {TCellRange(0, 0, 0, 0)}), 0x123456);
    EXPECT_EQ(22541, codeOf([&] { badColour.Execute(wb, commands); }));
    CellRangeCollectionPtr outside = rangesOf(&sheet, {TCellRange(0, 0, 0, 0)});
    // Row 70000 lies beyond the last row, 65535. A range outside the sheet has its own code,
    // 22545, unlike a bad argument or sheet index, which gives 22541.
    outside->push_back(TCellRangeEx(TCellRange(0, 0, 70000, 3), &sheet, &sheet));
    TB_Operation_WrapText beyond(0, outside, true);
    EXPECT_EQ(22545, codeOf([&] { beyond.Execute(wb, commands); }));
    // An empty collection and a null pointer both mean that there is nothing to format. Neither is
    // an error, so codeOf returns 0.
    TB_Operation_WrapText none(0, rangesOf(&sheet, {}), true);
    TB_Operation_WrapText null(0, CellRangeCollectionPtr(), true);
    EXPECT_EQ(0, codeOf([&] {
                  none.Execute(wb, commands);
                  null.Execute(wb, commands);
              }));
    EXPECT_TRUE(commands.IsEmpty());
    EXPECT_EQ(snapshot, sheetSnapshot(sheet));
    EXPECT_EQ(formats, wb.CellFormatTable().Count());
    EXPECT_EQ(colors, wb.ColorTable().Count());
}

TEST(RowsAndColumns, ResizingCutsAtRunBoundariesAndUndoRestoresEachSpan)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    // Row 4 has a height and a format, row 6 is hidden, and rows 3 and 5 have no run. This splits
    // the selection 3-5 into three spans with different old infos.
    sheet.Rows().Set(4, 4, TRowColInfo(20, 7, 0, false));
    sheet.Rows().Set(6, 6, TRowColInfo(20, -1, 0, true));
    TB_Operation_ResizeRowsAndOrColumns resize(0, rangesOf(&sheet, {rows(3, 5)}), true, true, 30);
    Applied run(wb, resize);
    // Each span records its own command, so undo can give row 4 its height of 20 back while rows 3
    // and 5 return to having no run at all.
    EXPECT_EQ("info info info", kinds(run.commands));
    // Only the size changes: row 4 keeps format 7, and the hidden row 6 just below the selection
    // is untouched.
    EXPECT_EQ("3-3:30/-1 4-4:30/7 5-5:30/-1 6-6:20/-1h ", runsText(sheet.Rows()));
    run.commands.Undo(wb);
    EXPECT_EQ("4-4:20/7 6-6:20/-1h ", runsText(sheet.Rows()));
    run.commands.Redo(wb);
    EXPECT_EQ("3-3:30/-1 4-4:30/7 5-5:30/-1 6-6:20/-1h ", runsText(sheet.Rows()));

    // A hidden row is shown; size -1 returns to the default.
    TB_Operation_ResizeRowsAndOrColumns show(0, rangesOf(&sheet, {rows(6, 6)}), true, false, -1);
    // Once it is shown again and back at the default size, row 6 has nothing left to record, so
    // its run disappears instead of staying as an empty entry.
    Applied(wb, show);
    EXPECT_EQ("3-3:30/-1 4-4:30/7 5-5:30/-1 ", runsText(sheet.Rows()));

    // Not whole rows or columns, or the other direction: nothing.
    const std::string snapshot = sheetSnapshot(sheet);
    TB_Operation_ResizeRowsAndOrColumns cells(0, rangesOf(&sheet, {TCellRange(0, 0, 9, 9)}), true, true, 50);
    TB_Operation_ResizeRowsAndOrColumns otherWay(0, rangesOf(&sheet, {rows(0, 1)}), false, true, 50);
    // Both texts are joined, so the comparison with "" holds only if neither operation recorded a
    // command.
    EXPECT_EQ("", kinds(Applied(wb, cells).commands) + kinds(Applied(wb, otherWay).commands));
    EXPECT_EQ(snapshot, sheetSnapshot(sheet));

    // Columns the same way.
    TB_Operation_ResizeRowsAndOrColumns widen(0, rangesOf(&sheet, {columns(2, 3)}), false, true, 3000);
    // Columns 2 and 3 both had no run before, so there is no boundary to cut at, and they come out
    // as a single run.
    Applied(wb, widen);
    EXPECT_EQ("2-3:3000/-1 ", runsText(sheet.Columns()));
}

TEST(RowsAndColumns, TheWholeSheetSetsTheDefaultSize)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    sheet.Rows().Set(4, 4, TRowColInfo(20, 7, 0, false));
    sheet.Rows().Set(8, 9, TRowColInfo(20, -1, 0, false));
    const int defaultHeight = sheet.DefaultRowHeight();
    TB_Operation_ResizeRowsAndOrColumns whole(0, rangesOf(&sheet, {kWholeSheet}), true, false, 25);
    Applied run(wb, whole);
    // Both runs with a height of their own are reset first, as one command each, and then the
    // default changes. If they kept their heights, those rows would not follow the new default.
    EXPECT_EQ("info info default", kinds(run.commands));
    EXPECT_EQ(25, sheet.DefaultRowHeight());
    // Row 4 keeps a run for the sake of format 7, with its size now -1. Rows 8-9 carried only a
    // height, so their run is gone.
    EXPECT_EQ("4-4:-1/7 ", runsText(sheet.Rows()));
    TB_Operation_ResizeRowsAndOrColumns again(0, rangesOf(&sheet, {kWholeSheet}), true, false, 25);
    // The default is already 25 and no run has a size any more, so repeating the operation must
    // add nothing to undo.
    EXPECT_EQ("", kinds(Applied(wb, again).commands));
    run.commands.Undo(wb);
    EXPECT_EQ(defaultHeight, sheet.DefaultRowHeight());
    EXPECT_EQ("4-4:20/7 8-9:20/-1 ", runsText(sheet.Rows()));
    // Size -1 on the whole sheet brings back the original default height instead of storing -1 as
    // a height.
    TB_Operation_ResizeRowsAndOrColumns reset(0, rangesOf(&sheet, {kWholeSheet}), true, true, -1);
    Applied(wb, reset);
    EXPECT_EQ(defaultHeight, sheet.DefaultRowHeight());
    EXPECT_EQ("4-4:-1/7 ", runsText(sheet.Rows()));
}

TEST(RowsAndColumns, ClearingFormattingGivesFormatZeroOrNone)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    sheet.Columns().Set(2, 4, TRowColInfo(900, 7, 0, false));
    TB_CompoundCommand commands;
    // With false the cleared columns get format 0 itself, and with true, further down, they get
    // -1, which is no format. Widths survive both.
    InternalModifyRowColInfo(0, wb, 0, 3, commands, false, TB_ModifyRowColInfo_ClearFormatting(false));
    // Columns 0-1 had no run and gain one just to carry format 0. Columns 2-3 keep width 900, and
    // column 4 lies outside the call and keeps format 7.
    EXPECT_EQ("0-1:-1/0 2-3:900/0 4-4:900/7 ", runsText(sheet.Columns()));
    InternalModifyRowColInfo(0, wb, 0, 255, commands, false, TB_ModifyRowColInfo_ClearFormatting(true));
    // Without a format, columns 0-1 have nothing to store and vanish, while 2-3 and 4 now have
    // equal infos and join into one run again.
    EXPECT_EQ("2-4:900/-1 ", runsText(sheet.Columns()));
    // Both calls added to the same compound, so one undo passes back through the two of them to
    // the starting run.
    commands.Undo(wb);
    EXPECT_EQ("2-4:900/7 ", runsText(sheet.Columns()));
    EXPECT_EQ(22545, codeOf([&] {
                  // Column 256 is one past the last valid index, 255, and is refused with the code
                  // used for ranges outside the sheet.
                  InternalModifyRowColInfo(0, wb, 0, 256, commands, false, TB_ModifyRowColInfo_ClearFormatting(true));
              }));
}

namespace {

// What a position shows: its font, fill, borders, alignment, wrap and
// number format, read through its effective format.
struct Shown
{
    // Attributes are compared by what they show, not by table index, so two different records that
    // look alike count as equal. An operation is thus free to add or reuse records.
    int fontName = 0, height = 0, weight = 0, italic = 0;
    TB_Color fontColor, fill;
    int borders[4] = {0, 0, 0, 0};
    int hor = 0, ver = 0, wrap = 0;
    std::string code;

    bool operator==(const Shown& o) const
    {
        return fontName == o.fontName && height == o.height && weight == o.weight && italic == o.italic &&
               fontColor == o.fontColor && fill == o.fill && std::equal(borders, borders + 4, o.borders) &&
               hor == o.hor && ver == o.ver && wrap == o.wrap && code == o.code;
    }
    // Used only in the failure message, to put the expected and the shown formatting side by side.
    std::string text() const
    {
        return "font " + std::to_string(fontName) + "/" + std::to_string(height) + "/" + std::to_string(weight) +
               "/" + std::to_string(italic) + "/" + std::to_string(fontColor.value) + " fill " +
               std::to_string(fill.value) + " borders " + std::to_string(borders[0]) + std::to_string(borders[1]) +
               std::to_string(borders[2]) + std::to_string(borders[3]) + " align " + std::to_string(hor) +
               std::to_string(ver) + " wrap " + std::to_string(wrap) + " code " + code;
    }
};

std::string narrow(const CsString& s)
{
    // Each 16-bit unit is cut down to one char, which keeps the text intact only for ASCII. The
    // codes in kCodes are all ASCII.
    return std::string(s.m_pBuffer, s.m_pBuffer + s.m_ulCount);
}

Shown shownOf(const CWorkbook& wb, const TCellFormat& format)
{
    TCellFont font;
    wb.FontTable().GetL(format.fontIndex, font);
    Shown s;
    s.fontName = font.nameIndex;
    s.height = font.height;
    s.weight = font.weight;
    // Only bit 3 is taken: style flags 9 give 1, and flags 1 give 0.
    s.italic = (font.styleFlags >> 3) & 1;
    s.fontColor = font.color;
    s.fill = format.GetEffectiveCellColorID();
    s.borders[0] = format.leftBorderStyle;
    s.borders[1] = format.rightBorderStyle;
    s.borders[2] = format.topBorderStyle;
    s.borders[3] = format.bottomBorderStyle;
    s.hor = format.horAlign;
    s.ver = format.verAlign;
    s.wrap = format.wrapText;
    // The code is compared as text, because the same code may be reached through different content
    // format indices.
    s.code = narrow(wb.FormatTable().GetL(format.contentFormatIndex)->GetOriginalFormatCode());
    return s;
}

Shown shownAt(const CWorkbook& wb, const TCellRef& pos)
{
    return shownOf(wb, effectiveFormat(wb, pos.row, pos.col));
}

// Runs with adjacent equal runs merged.
std::string normalizedRuns(const TRowColRuns& runs)
{
    // Two neighbouring runs with equal infos mean the same as one, and an undo may leave a span
    // cut in pieces, so states are compared in merged form. For example, 0-1 and 2-3 with the same
    // info become 0-3.
    std::vector<TRowColRuns::Entry> merged;
    for (const auto& run : runs)
    {
        // Runs join only if they touch as well as match; a gap between them means positions
        // without an info, and that must stay visible. This relies on the runs coming in ascending
        // order.
        if (!merged.empty() && merged.back().last + 1 == run.first && merged.back().info == run.info)
            merged.back().last = run.last;
        else
            merged.push_back(run);
    }
    std::string out;
    for (const auto& run : merged)
        out += std::to_string(run.first) + "-" + std::to_string(run.last) + ":" + std::to_string(run.info.size) +
               "/" + std::to_string(run.info.cellFormatIndex) + "/" + std::to_string(run.info.hidden) + " ";
    return out;
}

// Covers the runs and each stored cell's key, format index and value type. The value itself and
// the default sizes are not in the text, so it suits formatting edits, not value edits.
std::string state(const ISpreadSheet& sheet)
{
    std::string out = "rows " + normalizedRuns(sheet.Rows()) + "| cols " + normalizedRuns(sheet.Columns()) + "| ";
    for (const auto& entry : sheet)
        out += std::to_string(entry.first) + ":" + std::to_string(entry.second.formatIndex) + "/" +
               std::to_string(entry.second.value.type) + " ";
    return out;
}

// The index v drawn for each operation goes from 0 to 3, so at least four entries are needed here.
// The same entry feeds the operation and the expected text, so a code must come back exactly as it
// was given.
const char* const kCodes[] = {"General", "0.00", "0%", "#,##0;[Red]-#,##0"};

} // namespace

TEST(FormattingModelCheck, EveryPositionShowsTheOldFormattingWithTheChangeInsideTheSelection)
{
    // The fixed seed makes a failure repeatable from the book and op numbers in its message. All
    // choices draw from this one sequence, so adding or removing a pick changes everything after
    // it.
    std::mt19937 random(47);
    // Gives 0 to n-1. The cast keeps the remainder unsigned, and n must be above zero.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int undoChecks = 0;
    for (int book = 0; book < 24; ++book)
    {
        DocFixture f;
        CWorkbook& wb = f.workbook();
        ISpreadSheet& sheet = f.sheet();
        int storedEdits = 0;
        // The counter tells whether an operation really stored an edit; the undo check below
        // depends on it.
        f.dom.SetUndoObserver(new StoreCounter(storedEdits));

        // Formats to start from: each with another font and attributes.
        std::vector<int> formats = {0};
        for (int i = 0; i < 4; ++i)
        {
            TCellFont font;
            wb.FontTable().GetL(0, font);
            font.weight = static_cast<uint16_t>(pick(2) ? 700 : 400);
            font.height = static_cast<int16_t>(180 + 20 * pick(4));
            // Gives 0 or 8, that is, italic off or on in bit 3.
            font.styleFlags = static_cast<uint32_t>(pick(2) << 3);
            TCellFormat format;
            wb.CellFormatTable().GetL(0, format);
            format.fontIndex = wb.FontTable().AddL(font);
            format.horAlign = static_cast<TCellFormat::THorAlign>(pick(4));
            format.wrapText = pick(2) != 0;
            format.topBorderStyle = pick(3);
            // Either no fill or one of the indices 10 to 12. The fill operation below draws from
            // the same values, so it sometimes finds its colour already there.
            format.SetEffectiveCellColorID(TB_Color::Indexed(pick(2) ? -1 : 10 + pick(3)));
            format.contentFormatIndex = pick(4);
            formats.push_back(wb.CellFormatTable().AddL(format));
        }
        auto someFormat = [&] { return formats[static_cast<size_t>(pick(static_cast<int>(formats.size())))]; };
        // Runs beforehand, some with a size only; files often carry one
        // width-only run over every column.
        if (pick(2))
            sheet.Columns().Set(0, 255, TRowColInfo(1500, -1, 0, false));
        for (int i = 0; i < 3; ++i)
        {
            const int first = pick(26);
            // A run may get a size, a format, both or neither. Columns reach up to 27 and the rows
            // below up to 52, past the 40 by 20 window, so some runs lie partly or wholly outside
            // it.
            sheet.Columns().Set(first, first + pick(3), TRowColInfo(pick(2) ? 900 : -1, pick(2) ? -1 : someFormat(), 0, false));
            const int top = pick(50);
            sheet.Rows().Set(top, top + pick(4), TRowColInfo(pick(2) ? 400 : -1, pick(2) ? -1 : someFormat(), 0, false));
        }
        for (int i = 0; i < 15; ++i)
        {
            TCell cell(pick(40), pick(20));
            cell.formatIndex = someFormat();
            // About half of the cells have a format but no value, since an operation has to treat
            // those as stored cells too.
            cell.value = pick(2) ? TCellData::Number(i) : TCellData();
            sheet.SetCellL(cell);
        }

        for (int op = 0; op < 14; ++op)
        {
            // The selection.
            std::vector<TCellRange> selection;
            // Two ranges may overlap, so an operation can meet the same position twice.
            const int count = 1 + pick(2);
            for (int i = 0; i < count; ++i)
            {
                // Out of ten draws, four values give a block of cells, three give whole rows, two
                // give whole columns and one gives the whole sheet.
                const int kind = pick(10);
                if (kind < 4)
                {
                    const int top = pick(40), left = pick(20);
                    selection.push_back(TCellRange(top, left, top + pick(4), left + pick(4)));
                }
                else if (kind < 7)
                {
                    const int top = pick(46);
                    selection.push_back(rows(top, top + pick(3)));
                }
                else if (kind < 9)
                {
                    const int left = pick(24);
                    selection.push_back(columns(left, left + pick(2)));
                }
                else
                {
                    selection.push_back(kWholeSheet);
                }
            }
            // A position in two overlapping ranges is still changed just once in the model. That
            // is right because each change sets a fixed value, so applying it again would make no
            // difference.
            auto selected = [&](const TCellRef& p) {
                for (const TCellRange& r : selection)
                    if (r.ContainsCell(p))
                        return true;
                return false;
            };
            const CellRangeCollectionPtr ranges = rangesOf(&sheet, selection);

            // The positions looked at: the window and some far out.
            std::vector<TCellRef> positions;
            for (int row = 0; row < 40; ++row)
                for (int col = 0; col < 20; ++col)
                    positions.push_back(TCellRef(row, col));
            // Random far positions catch a change that leaks into rows or columns well away from
            // the window, where only row and column infos or format 0 are in play.
            for (int i = 0; i < 24; ++i)
                positions.push_back(TCellRef(pick(65536), pick(256)));
            for (const TCellRange& r : selection)
                positions.push_back(TCellRef(r.bottomRight.row, r.bottomRight.col));
            std::vector<Shown> before;
            std::vector<int> beforeIndex;
            for (const TCellRef& p : positions)
            {
                // Shown holds plain copies, so records that the operation adds or changes later do
                // not alter these expectations. The indices are kept as well, because undo has to
                // restore the exact record, not just the look.
                before.push_back(shownAt(wb, p));
                beforeIndex.push_back(effective(sheet, p.row, p.col));
            }
            const std::string beforeState = state(sheet);

            // The operation and what it does to a shown format.
            const int kind = pick(16);
            const int v = pick(4);
            const CsString code = text(kCodes[v]);
            TCellFont providerFont;
            providerFont.height = static_cast<int16_t>(200 + 40 * v);
            providerFont.weight = 700;
            TCellFormat providerBase;
            providerBase.verAlign = TCellFormat::EVerCentre;
            providerBase.rightBorderStyle = v;
            const TB_CellFormatProvider provider(providerFont, code, providerBase);
            // Gives 0x102030 for v = 0 up to 0x4080C0 for v = 3; no byte overflows into the next,
            // so the four colours are distinct.
            const uint32_t rgb = 0x102030u * static_cast<uint32_t>(v + 1);
            std::unique_ptr<TB_Operation> operation;
            // The model's half of the operation. It is called after the switch has ended, so the
            // lambdas capture their locals by value; a reference to fill, side or whole would
            // dangle.
            std::function<void(Shown&)> change;
            switch (kind)
            {
            case 0:
                operation.reset(new TB_Operation_FontName(0, ranges, v + 1));
                change = [=](Shown& s) { s.fontName = v + 1; };
                break;
            case 1:
                operation.reset(new TB_Operation_FontSize(0, ranges, static_cast<unsigned>(160 + 40 * v)));
                change = [=](Shown& s) { s.height = 160 + 40 * v; };
                break;
            case 2:
                operation.reset(new TB_Operation_FontWeight(0, ranges, static_cast<short>(v % 2 ? 700 : 400)));
                change = [=](Shown& s) { s.weight = v % 2 ? 700 : 400; };
                break;
            case 3:
                operation.reset(new TB_Operation_FontItalic(0, ranges, v % 2 != 0));
                change = [=](Shown& s) { s.italic = v % 2; };
                break;
            case 4:
                operation.reset(new TB_Operation_FontColor(0, ranges, TB_Color::Indexed(8 + v)));
                change = [=](Shown& s) { s.fontColor = TB_Color::Indexed(8 + v); };
                break;
            case 5:
            {
                // For v = 0 the operation removes the fill; otherwise it uses 10 to 12, the range
                // of the starting formats.
                const TB_Color fill = v == 0 ? TB_Color::Indexed(-1) : TB_Color::Indexed(9 + v);
                operation.reset(new TB_Operation_CellColor(0, ranges, fill));
                change = [=](Shown& s) { s.fill = fill; };
                break;
            }
            case 6:
                operation.reset(new TB_Operation_HorAlign(0, ranges, static_cast<TCellFormat::THorAlign>(v)));
                change = [=](Shown& s) { s.hor = v; };
                break;
            case 7:
                operation.reset(new TB_Operation_VerAlign(0, ranges, static_cast<TCellFormat::TVerAlign>(v % 3)));
                change = [=](Shown& s) { s.ver = v % 3; };
                break;
            case 8:
                operation.reset(new TB_Operation_WrapText(0, ranges, v % 2 != 0));
                change = [=](Shown& s) { s.wrap = v % 2; };
                break;
            case 9:
                operation.reset(new TB_Operation_NumberFormat(0, ranges, code));
                change = [=](Shown& s) { s.code = kCodes[v]; };
                break;
            case 10:
            case 11:
            case 12:
            case 13:
            {
                // The side numbers follow the order of Shown::borders as shownOf fills it: left,
                // right, top, bottom. Both must change together.
                const int side = kind - 10;
                if (side == 0)
                    operation.reset(new TB_Operation_LeftBorderStyle(0, ranges, v));
                else if (side == 1)
                    operation.reset(new TB_Operation_RightBorderStyle(0, ranges, v));
                else if (side == 2)
                    operation.reset(new TB_Operation_TopBorderStyle(0, ranges, v));
                else
                    operation.reset(new TB_Operation_BottomBorderStyle(0, ranges, v));
                change = [=](Shown& s) { s.borders[side] = v; };
                break;
            }
            case 14:
            {
                operation.reset(new TB_Operation_ApplyCellFormat(0, ranges, provider));
                TCellFormat whole = providerBase;
                // Font 0 only gives shownOf a valid record to read; the font fields it yields are
                // overwritten in the lambda with those of the prepared font.
                whole.fontIndex = 0;
                change = [=, &wb](Shown& s) {
                    // The whole of s is replaced, unlike in the other cases: a prepared format
                    // keeps nothing of what the position showed before.
                    s = shownOf(wb, whole);
                    s.fontName = providerFont.nameIndex;
                    s.height = providerFont.height;
                    s.weight = providerFont.weight;
                    s.italic = 0;
                    s.fontColor = providerFont.color;
                    s.code = kCodes[v];
                };
                break;
            }
            default:
                operation.reset(new TB_Operation_AddAndApplyCellColor(0, ranges, rgb));
                // The colour is looked up when the change is applied, after Execute, because on
                // first use the operation itself adds it to the table and the index is not known
                // earlier.
                change = [=, &wb](Shown& s) { s.fill = TB_Color::Indexed(wb.ColorTable().FindByValue(rgb)); };
                break;
            }

            // Taken just before Execute, so a higher count afterwards means that this operation
            // stored an edit.
            const int storedBefore = storedEdits;
            f.dom.Execute(*operation, new CountingContext(&sheet, TCellRef()));
            std::vector<Shown> after;
            for (size_t i = 0; i < positions.size(); ++i)
            {
                // Positions outside the selection keep their old look as the expectation, so the
                // same comparison finds both missed cells and changes that spread too far.
                Shown expected = before[i];
                if (selected(positions[i]))
                    change(expected);
                after.push_back(shownAt(wb, positions[i]));
                ASSERT_TRUE(expected == after.back())
                    << "book " << book << " op " << op << " kind " << kind << " at " << positions[i].row << ","
                    << positions[i].col << "\nexpected " << expected.text() << "\nshown    " << after.back().text();
            }

            // Undo restores every position's effective format, the stored
            // cells and the runs; redo shows the formatted state again.
            if (pick(3) == 0 && storedEdits > storedBefore)
            {
                // Undo is tried only if this operation stored an edit. Otherwise it would take
                // back an earlier one, and the state would not match the one saved before this
                // operation.
                ++undoChecks;
                const std::string afterState = state(sheet);
                f.dom.Undo();
                ASSERT_EQ(beforeState, state(sheet)) << "book " << book << " op " << op;
                // Comparing indices is stricter than comparing looks: each position must resolve
                // to the very record it had before, also where it gets it from a row or column.
                for (size_t i = 0; i < positions.size(); ++i)
                    ASSERT_EQ(beforeIndex[i], effective(sheet, positions[i].row, positions[i].col));
                // Redo also puts the workbook back in its formatted state, so the next operation
                // continues from there whether or not undo was tried.
                f.dom.Redo();
                ASSERT_EQ(afterState, state(sheet));
                for (size_t i = 0; i < positions.size(); ++i)
                    ASSERT_TRUE(after[i] == shownAt(wb, positions[i]));
            }
        }
    }
    // Guards against the undo part silently not running. There are 24 books with 14 operations
    // each, 336 in all, and about a third are drawn for undo, so more than 20 is a low bar even if
    // many store nothing.
    EXPECT_GT(undoChecks, 20);
}

}  // namespace formatting_test
