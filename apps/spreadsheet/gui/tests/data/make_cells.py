#!/usr/bin/python3
"""Makes cells.xlsx with openpyxl and cells.xls with xlwt, the same sheet in
both: a long text in A2 running over B2, which is empty and filled red; a
struck-out text in A4, one struck out and underlined in A5; row 8 merged
across the whole row (A8:XFD8, A8:IV8 in the older kind) and C10 merged to
the last column, both filled. And frozenview.xlsx (openpyxl) and
frozenview.xls (xlwt): a sheet of numbers whose view starts at C10, frozen
there two rows and one column deep (rows 10 and 11, column C), the scrolled
part starting at row 20 and column F."""
import datetime
import os

from openpyxl import Workbook
from openpyxl.styles import Font, PatternFill
from openpyxl.worksheet.views import Pane, Selection

HERE = os.path.dirname(os.path.abspath(__file__))
LONG = "A long text that runs over the red cell beside it"


def fixed(wb):
    """The same file each time: fixed creation and change dates."""
    when = datetime.datetime(2027, 1, 1)
    wb.properties.created = when
    wb.properties.modified = when


def cells_xlsx(path):
    wb = Workbook()
    fixed(wb)
    ws = wb.active
    ws.title = "Cells"
    ws["A2"] = LONG
    ws["B2"].fill = PatternFill("solid", fgColor="FF0000")
    ws["A4"] = "Struck out"
    ws["A4"].font = Font(strike=True)
    ws["A5"] = "Struck and underlined"
    ws["A5"].font = Font(strike=True, underline="single")
    ws["A8"].fill = PatternFill("solid", fgColor="FFFF00")
    ws.merge_cells("A8:XFD8")
    ws["C10"].fill = PatternFill("solid", fgColor="00FF00")
    ws.merge_cells("C10:XFD10")
    wb.save(path)


def cells_xls(path):
    import xlwt
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Cells")
    ws.write(1, 0, LONG)
    ws.write(1, 1, "", xlwt.easyxf("pattern: pattern solid, fore_colour red"))
    ws.write(3, 0, "Struck out", xlwt.easyxf("font: struck_out on"))
    ws.write(4, 0, "Struck and underlined", xlwt.easyxf("font: struck_out on, underline single"))
    ws.write_merge(7, 7, 0, 255, "", xlwt.easyxf("pattern: pattern solid, fore_colour yellow"))
    ws.write_merge(9, 9, 2, 255, "", xlwt.easyxf("pattern: pattern solid, fore_colour bright_green"))
    wb.save(path)


def frozenview_xlsx(path):
    wb = Workbook()
    fixed(wb)
    ws = wb.active
    ws.title = "Frozen"
    for row in range(1, 60):
        for col in range(1, 20):
            ws.cell(row=row, column=col, value=row * 100 + col)
    # As the spreadsheets write a pane frozen while scrolled: the split
    # counted from the view's first row and column, the scrolled part's
    # first cell beside it.
    view = ws.sheet_view
    view.topLeftCell = "C10"
    view.pane = Pane(xSplit=1, ySplit=2, topLeftCell="F20", activePane="bottomRight", state="frozen")
    view.selection = [Selection(pane="topRight"), Selection(pane="bottomLeft"),
                      Selection(pane="bottomRight", activeCell="F20", sqref="F20")]
    wb.save(path)


def frozenview_xls(path):
    import xlwt
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Frozen")
    for row in range(0, 59):
        for col in range(0, 19):
            ws.write(row, col, (row + 1) * 100 + col + 1)
    ws.set_panes_frozen(True)
    ws.set_first_visible_row(9)
    ws.set_first_visible_col(2)
    ws.set_horz_split_pos(2)
    ws.set_vert_split_pos(1)
    ws.set_horz_split_first_visible(19)
    ws.set_vert_split_first_visible(5)
    wb.save(path)


def main():
    os.chdir(HERE)
    cells_xlsx("cells.xlsx")
    cells_xls("cells.xls")
    frozenview_xlsx("frozenview.xlsx")
    frozenview_xls("frozenview.xls")


if __name__ == "__main__":
    main()
