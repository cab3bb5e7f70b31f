#!/usr/bin/python3
"""Makes merged.xlsx with openpyxl and merged.xls from it with LibreOffice:
merged areas (a centred title with a fill and a border around it, a tall
area centred down its rows, a wrapped area, a number, an empty area that a
neighbour's long text must not run into), single and double underlines
(plain, wrapped and centred) on the first sheet; and rows 1 and column A
frozen on a sheet of numbers, frozen.xlsx (openpyxl) and frozen.xls
(xlwt)."""
import datetime
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def fixed(wb):
    """The same file each time: fixed creation and change dates."""
    when = datetime.datetime(2027, 1, 1)
    wb.properties.created = when
    wb.properties.modified = when


def merged(path):
    wb = Workbook()
    fixed(wb)
    ws = wb.active
    ws.title = "Merged"
    thin = Side(style="thin", color="000000")
    ws["A1"] = "Quarterly report"
    ws["A1"].font = Font(bold=True)
    ws["A1"].alignment = Alignment(horizontal="center")
    ws["A1"].fill = PatternFill("solid", fgColor="FFFF99")
    ws.merge_cells("A1:C1")
    # The border around the area, on its edge cells as the spreadsheets
    # write it.
    for col in "ABC":
        c = ws[col + "1"]
        c.border = Border(top=thin, bottom=thin, left=thin if col == "A" else None, right=thin if col == "C" else None)
    ws["A3"] = "Region"
    ws["A3"].alignment = Alignment(vertical="center")
    ws.merge_cells("A3:A6")
    ws["B3"] = "A wrapped text in a merged area of two rows and three columns"
    ws["B3"].alignment = Alignment(wrap_text=True, vertical="top")
    ws.merge_cells("B3:D4")
    ws["B6"] = 1234.5
    ws.merge_cells("B6:C6")
    ws["A8"] = "A long text that stops at the merged area"
    ws.merge_cells("B8:C8")
    ws["D8"] = "after"
    ws["A10"] = "single"
    ws["A10"].font = Font(underline="single")
    ws["B10"] = "double"
    ws["B10"].font = Font(underline="double")
    ws["C10"] = 42
    ws["C10"].font = Font(underline="single")
    ws["A12"] = "Underlined wrapped words"
    ws["A12"].font = Font(underline="single")
    ws["A12"].alignment = Alignment(wrap_text=True, horizontal="center")
    ws.row_dimensions[12].height = 40
    wb.save(path)


def frozen(path):
    wb = Workbook()
    fixed(wb)
    ws = wb.active
    ws.title = "Frozen"
    for col in range(2, 30):
        ws.cell(row=1, column=col, value="Col %d" % col)
    for row in range(2, 120):
        ws.cell(row=row, column=1, value="Row %d" % row)
        for col in range(2, 30):
            ws.cell(row=row, column=col, value=row * 100 + col)
    ws.freeze_panes = "B2"
    wb.save(path)


def frozen_xls(path):
    """The same sheet as an .xls by xlwt (LibreOffice's conversion drops
    the panes of a workbook it shows in no window)."""
    import xlwt
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Frozen")
    for col in range(1, 29):
        ws.write(0, col, "Col %d" % (col + 1))
    for row in range(1, 119):
        ws.write(row, 0, "Row %d" % (row + 1))
        for col in range(1, 29):
            ws.write(row, col, (row + 1) * 100 + col + 1)
    ws.set_panes_frozen(True)
    ws.set_horz_split_pos(1)
    ws.set_vert_split_pos(1)
    ws.set_horz_split_first_visible(1)
    ws.set_vert_split_first_visible(1)
    wb.save(path)


def main():
    os.chdir(HERE)
    merged("merged.xlsx")
    frozen("frozen.xlsx")
    zvtools.convert_all(["merged.xlsx"], "xls", ".")
    frozen_xls("frozen.xls")
    if os.path.exists("soffice.log"):
        os.remove("soffice.log")


if __name__ == "__main__":
    zvtools.run_main(main)
